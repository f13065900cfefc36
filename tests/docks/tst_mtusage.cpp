// The MT usage dock: the selected tools' IDs (cut after 15 characters), the option of the first
// tool's usage checked, writing a usage into every selected tool, and the alignment usage given
// to one tool per image only.
#include "ovTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include "core/ovCore_ImageManager.h"
#include "docks/ovDock_MTUsage.h"
#include "image/ovImage.h"
#include "mtools/ovMT_Circle.h"

// Qt Test runs init and cleanup around every test function and every data row, so each case starts
// with an image that holds no tools. Tools are added before the dock is built, and the tests then
// call slotMTSelectionChanged themselves to make it read the selection.
class tst_mtusage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void idsShown_data();
    void idsShown();
    void optionFollowsUsage_data();
    void optionFollowsUsage();
    void writesSelectedTools();
    void oneAlignmentToolPerImage();

private:
    ovMT_Circle* addTool(int id, bool selected);
    ovImage* m_image = nullptr;
};

void tst_mtusage::init()
{
    m_image = new ovImage(cv::Mat(50, 50, CV_8UC1, cv::Scalar(1)), QStringLiteral("u"));
    // The dock is never handed an image, so the tools reach it through the manager's processing
    // image.
    ovCore_ImageManager::instance()->setProcessingImage(m_image, false);
}

void tst_mtusage::cleanup()
{
    // The manager lets go of its processing image and deletes it.
    ovCore_ImageManager::instance()->slotRemoveVImage(m_image);
    m_image = nullptr;
}

// Appends a circle to the image's tool list and returns it for later checks; the tests never
// delete it themselves.
ovMT_Circle* tst_mtusage::addTool(int id, bool selected)
{
    auto* tool = new ovMT_Circle;
    tool->setId(id);
    // Must come before setSelected, because Qt ignores selecting an item that is not selectable.
    tool->setFlag(QGraphicsItem::ItemIsSelectable, true);
    tool->setSelected(selected);
    m_image->measurementTools().append(tool);
    return tool;
}

void tst_mtusage::idsShown_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("tip");
    QTest::newRow("three") << QList<int>{3, 17, 125} << "3 17 125 "
                           << "3 17 125 ";
    // Each ID is followed by a blank, giving 20 characters here. The first 15 are "1001 1002 1003
    // ", and the appended " ..." brings the second blank; the tooltip keeps the full text.
    QTest::newRow("four long") << QList<int>{1001, 1002, 1003, 1004} << "1001 1002 1003  ..."
                               << "1001 1002 1003 1004 ";
    QTest::newRow("none") << QList<int>{} << "Please Select One MT"
                          << "";
}

void tst_mtusage::idsShown()
{
    QFETCH(QList<int>, ids);
    QFETCH(QString, shown);
    QFETCH(QString, tip);
    for (int id : ids)
        addTool(id, true);
    ovDock_MTUsage dock;
    dock.slotMTSelectionChanged();
    QCOMPARE(dock.idLabel()->text(), shown);
    QCOMPARE(dock.idLabel()->toolTip(), tip);
    // Without a selection rb_noUsage is disabled, while rb_maskXRayAttenuation stays enabled in
    // every row.
    QCOMPARE(dock.option(QStringLiteral("rb_noUsage"))->isEnabled(), !ids.isEmpty());
    QVERIFY(dock.option(QStringLiteral("rb_maskXRayAttenuation"))->isEnabled());
}

void tst_mtusage::optionFollowsUsage_data()
{
    QTest::addColumn<int>("usage");
    QTest::addColumn<QString>("option");
    QTest::newRow("mask6") << 0x1000 << "rb_maskSegmentedAsMask";
    // The -1 stands for no setUsage call, so the tool keeps its initial usage of 1.
    QTest::newRow("never set reads void inspection") << -1 << "rb_toolVoidInspection";
    QTest::newRow("alignment") << 0x10 << "rb_alignmentTool";
}

void tst_mtusage::optionFollowsUsage()
{
    QFETCH(int, usage);
    QFETCH(QString, option);
    ovMT_Circle* tool = addTool(5, true);
    if (usage >= 0)
        tool->setUsage(usage);
    ovDock_MTUsage dock;
    dock.slotMTSelectionChanged();
    QVERIFY(dock.option(option)->isChecked());
    // Showing the selection writes nothing back.
    QCOMPARE(tool->usage(), usage >= 0 ? usage : 1);
}

void tst_mtusage::writesSelectedTools()
{
    ovMT_Circle* a = addTool(1, true);
    ovMT_Circle* b = addTool(2, true);
    ovMT_Circle* c = addTool(3, false);
    c->setUsage(0x40);
    // Set to true first, since a missing property also reads as false and would prove nothing
    // after the click.
    a->setProperty("IsDefect", true);
    ovDock_MTUsage dock;
    dock.slotMTSelectionChanged();
    dock.option(QStringLiteral("rb_noUsage"))->click();
    QCOMPARE(a->usage(), 0);
    QCOMPARE(b->usage(), 0);
    QCOMPARE(c->usage(), 0x40);
    QCOMPARE(a->property("IsDefect").toBool(), false);
    dock.option(QStringLiteral("rb_maskXRayAttenuation"))->click();
    QCOMPARE(a->usage(), 0x40);
    QCOMPARE(b->usage(), 0x40);
}

// Of the two selected tools only the first in the list takes 0x10, and the unselected tool that
// held it drops to 0.
void tst_mtusage::oneAlignmentToolPerImage()
{
    ovMT_Circle* old = addTool(1, false);
    old->setUsage(0x10);
    ovMT_Circle* first = addTool(2, true);
    ovMT_Circle* second = addTool(3, true);
    // A value other than 0, 0x10 and the initial 1 shows that this tool was left untouched.
    second->setUsage(0x2);
    ovDock_MTUsage dock;
    dock.slotMTSelectionChanged();
    dock.option(QStringLiteral("rb_alignmentTool"))->click();
    QCOMPARE(first->usage(), 0x10);
    QCOMPARE(second->usage(), 0x2);
    QCOMPARE(old->usage(), 0);
}

OV_TEST_MAIN(tst_mtusage)
#include "tst_mtusage.moc"
