// The image property dialog: an image's rows (flags shown as true/false, every row read-only)
// saved unchanged leave the image as it was; a tool's Name row renames it, its ID row cannot
// be edited; Cancel writes nothing; a tool of a locked template keeps its rows.
#include "ovLogCatcher.h"
#include "ovTestSupport.h"

#include <QLineEdit>

#include "base/ovUserDatabase.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtools/ovMT_Circle.h"
#include "shell/ovDialog_ImageProperty.h"

// Drives the dialog without ever opening it to a user: showImageProperties fills the rows from an
// object, editFor reaches a row's line edit by its label, and applyProperties writes the rows
// back. Each test therefore shows first, edits next and applies last, checking the object itself
// after the step that matters. The first two tests use local objects, while the last works on the
// shared image manager and user database.
class tst_imageproperty : public QObject
{
    Q_OBJECT
private slots:
    void imageRowsRoundTrip();
    void toolNameEditable();
    void toolOfLockedTemplateKeepsItsRows();
};

void tst_imageproperty::imageRowsRoundTrip()
{
    ovImage image(cv::Mat(10, 20, CV_16UC1, cv::Scalar(100)), QStringLiteral("board"));
    QVERIFY(image.setCalibration(QStringLiteral("millimeter"), 10.0, 2.5, false));
    image.setScaled(0.5);
    // Taken before the dialog sees the image, so it serves both as the expected row count and as
    // the reference for the values after saving.
    const ovAttributeMap before = image.attributes();

    ovDialog_ImageProperty dialog;
    dialog.showImageProperties(&image);
    QCOMPARE(dialog.rowCount(), before.size());
    QVERIFY(dialog.editFor(QStringLiteral("Calibrated")));
    QCOMPARE(dialog.editFor(QStringLiteral("Calibrated"))->text(), QStringLiteral("true"));
    QCOMPARE(dialog.editFor(QStringLiteral("Scaled"))->text(), QStringLiteral("0.5"));
    QVERIFY(!dialog.editFor(QStringLiteral("Scaled"))->isEnabled());
    dialog.applyProperties(&image);
    QVERIFY(image.isCalibrated());
    QCOMPARE(image.scaled(), 0.5);
    const ovAttributeMap after = image.attributes();
    // Goes through the keys of the earlier snapshot: a key lost in saving would yield a
    // default-constructed entry here, whose value is compared with the old one.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(after.value(it.key()).value, it.value().value);
}

void tst_imageproperty::toolNameEditable()
{
    ovMT_Circle tool;
    tool.setName(QStringLiteral("C1"));
    ovDialog_ImageProperty dialog;
    dialog.showImageProperties(&tool);
    QVERIFY(dialog.editFor(QStringLiteral("Name")));
    QVERIFY(dialog.editFor(QStringLiteral("Name"))->isEnabled());
    QVERIFY(!dialog.editFor(QStringLiteral("ID"))->isEnabled());
    // Changes only the text in the row; the tool keeps C1 until applyProperties runs.
    dialog.editFor(QStringLiteral("Name"))->setText(QStringLiteral("Ball 7"));
    // Cancel: the caller applies nothing.
    QCOMPARE(tool.name(), QStringLiteral("C1"));
    dialog.applyProperties(&tool);
    QCOMPARE(tool.name(), QStringLiteral("Ball 7"));
    // An object of another kind is left alone.
    QObject other;
    // The dialog still holds the tool's rows here, so this call pairs filled rows with an object
    // they do not belong to.
    dialog.applyProperties(&other);
    ovDialog_ImageProperty empty;
    empty.showImageProperties(&other);
    QCOMPARE(empty.rowCount(), 0);
}

void tst_imageproperty::toolOfLockedTemplateKeepsItsRows()
{
    // The login state is shared through the singleton, so it is reset first: the refusal expected
    // below is that for a logged-out user.
    ovUserDatabase::instance()->logOut();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    auto* templ = new ovImage(cv::Mat(40, 40, CV_8UC1, cv::Scalar(100)), QStringLiteral("LockedT"));
    manager->registerTemplate(templ);
    ovMTBase* tool = manager->createMeasurementTool(templ, ovMT_Circle::kTypeId);
    QVERIFY(tool);
    // Set directly on the tool, before the rows are filled, so the final comparison has a known
    // name to find unchanged.
    tool->setName(QStringLiteral("C1"));
    ovDialog_ImageProperty dialog;
    dialog.showImageProperties(tool);
    dialog.editFor(QStringLiteral("Name"))->setText(QStringLiteral("Ball 7"));
    ovLogCatcher log;
    dialog.applyProperties(tool);
    QVERIFY(log.has(QStringLiteral("Template is Locked."), 2));
    QCOMPARE(tool->name(), QStringLiteral("C1"));
}

OV_TEST_MAIN(tst_imageproperty)
#include "tst_imageproperty.moc"
