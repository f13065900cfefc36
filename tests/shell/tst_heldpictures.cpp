// Pictures whose pixels ORVI holds but does not draw (floating point, 16-bit colour, deep JPEG
// 2000), opened in the main window as a person opens them: the image is listed and shown as a
// frame without a picture, the view's line says the pixels are held but not drawn and gives the
// value under the pointer, and every filter and robot that meets them leaves them as they are.
// Pictures whose data are damaged are refused, with the reason, and never listed.
#include "ovLogCatcher.h"
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovMTUsage.h"
#include "views/ovCore_DisplayFramework.h"
#include "shell/ovMainWindow.h"
#include "views/ovGraphicsView.h"

#include <QLabel>
#include <QTextDocument>
#include <QToolButton>

namespace {
// The view's line as the user reads it (it is rich text).
QString viewLine(ovGraphicsView* view)
{
    auto* label = view ? view->findChild<QLabel*>(QStringLiteral("lb_imageInfo")) : nullptr;
    if (!label)
        return QString();
    QTextDocument text;
    text.setHtml(label->text());
    return text.toPlainText();
}

// Closes whatever dialog a button opened, so the next one starts from the window.
void closeDialogs()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            dialog->reject();
    QApplication::processEvents();
}

const char* const kFilterButtons[] = {"tb_crop",     "tb_rescale",   "tb_straighten", "tb_affine",  "tb_rotateACW",
                                      "tb_rotateCW", "tb_flipver",   "tb_fliphor",    "tb_curves",  "tb_invert",
                                      "tb_contrast", "tb_threshold", "tb_gaussian",   "tb_sharpen", "tb_edge",
                                      "tb_gamma",    "tb_hdr"};
// Measurement tools drawn by a drag: points, lines, rulers, shapes, and those that measure the
// pixels under them (automatic rectangle, LED, filling ratio).
const int kMeasurementTools[] = {1, 2, 3, 4, 6, 18, 19, 20, 21, 23, 24, 25, 26, 27};
const char* const kRobots[] = {"General (Rectangle)", "R/L Chip", "N-Section Chip", "Ring", "BGA/Pins", "QFP/QFN"};
} // namespace

class tst_heldpictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void heldPicturesInTheWindow_data();
    void heldPicturesInTheWindow();
    void damagedPicturesAreRefusedInTheWindow_data();
    void damagedPicturesAreRefusedInTheWindow();

private:
    ovImage* open(const QString& name, const QByteArray& bytes);
    QString m_folder;
};

void tst_heldpictures::initTestCase()
{
    QVERIFY(QTest::qWaitForWindowExposed(road::startWindow()));
    m_folder = ovTest::makeTempFolder(QStringLiteral("held"));
}

ovImage* tst_heldpictures::open(const QString& name, const QByteArray& bytes)
{
    const QString path = m_folder + QLatin1Char('/') + name;
    if (!ovTest::writeFile(path, bytes))
        return nullptr;
    road::importImage(path);
    ovImage* image = ovCore_ImageManager::instance()->processingImage();
    return image && image->fullPath() == path ? image : nullptr;
}

void tst_heldpictures::heldPicturesInTheWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("value");
    for (const ovTest::HeldPicture& picture : ovTest::heldPictures())
        QTest::newRow(qPrintable(picture.name)) << picture.name << picture.bytes << picture.value;
}

void tst_heldpictures::heldPicturesInTheWindow()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, value);
    ovImage* image = open(name, bytes);
    QVERIFY(image);
    const cv::Mat pixels = image->originalMat().clone();
    ovGraphicsView* view = road::mainView();
    QVERIFY(view);
    QTRY_VERIFY(road::shownImageItem(view) == image->existingPixmapItem());
    QVERIFY(image->existingPixmapItem()->pixmap().isNull());

    // The pointer over column 3, row 2: the line names the kind and gives the value there.
    road::moveHeld(view->viewport(), road::viewportPoint(view, QPointF(3.5, 2.5)), Qt::NoButton);
    QTRY_VERIFY2(viewLine(view).contains(QStringLiteral("pixels are held but not drawn")), qPrintable(viewLine(view)));
    QVERIFY2(viewLine(view).endsWith(QStringLiteral("value=") + value), qPrintable(viewLine(view)));

    // Every filter of the FILTERS tab says why it leaves the pixels as they are.
    QVERIFY(road::openTab(QStringLiteral("FILTERS")));
    for (const char* button : kFilterButtons)
    {
        auto* tool = road::named<QToolButton>(QLatin1String(button));
        QVERIFY2(tool, button);
        ovLogCatcher log;
        QTest::mouseClick(tool, Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY2(log.hasPrefix(QStringLiteral("The filter \""), 2), button);
        closeDialogs();
        QCOMPARE(ovCore_ImageManager::instance()->processingImage(), image);
        QVERIFY2(ovTest::sameMat(image->originalMat(), pixels), button);
    }

    // Every measurement tool drawn on them: the pixels stay as they are.
    for (const int type : kMeasurementTools)
    {
        ovLogCatcher log;
        ovCore_DisplayFramework::instance()->slotDrawMeasurementTool(type, MT_USAGE_NONE);
        QVERIFY2(log.hasPrefix(QStringLiteral("%1 gives no grey values to tools").arg(image->name()), 2),
                 qPrintable(log.texts.join(QLatin1Char('|'))));
        road::dragOnImage(view, QPointF(4, 4), QPointF(20, 16));
        closeDialogs();
        QVERIFY2(ovTest::sameMat(image->originalMat(), pixels), qPrintable(QString::number(type)));
    }
    QVERIFY(!image->measurementTools().isEmpty());

    // Every robot drawn on the pixels and inspected: nothing breaks and nothing changes them.
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    for (const char* robot : kRobots)
    {
        road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_addTool")), QLatin1String(robot));
        road::dragOnImage(view, QPointF(4, 4), QPointF(20, 16));
        closeDialogs();
    }
    ovLogCatcher log;
    QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_inspection")), Qt::LeftButton);
    QApplication::processEvents();
    closeDialogs();
    QVERIFY2(log.hasPrefix(QStringLiteral("[Inspection] %1 is not inspected").arg(name), 2),
             qPrintable(log.texts.join(QLatin1Char('|'))));
    QCOMPARE(ovCore_ImageManager::instance()->processingImage(), image);
    QVERIFY(ovTest::sameMat(image->originalMat(), pixels));
    QVERIFY(image->mat8().empty());
}

// Damaged pictures opened with FILE > Load Images: the window says why, and lists and shows
// nothing of them.
void tst_heldpictures::damagedPicturesAreRefusedInTheWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    for (const ovTest::DamagedPicture& picture : ovTest::damagedPictures())
        QTest::newRow(qPrintable(picture.name)) << picture.name << picture.bytes << picture.reason;
}

void tst_heldpictures::damagedPicturesAreRefusedInTheWindow()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QList<ovImage*> before = manager->allImages();
    ovImage* shown = manager->processingImage();
    const QString path = m_folder + QStringLiteral("/damaged-") + name;
    QVERIFY(ovTest::writeFile(path, bytes));
    ovLogCatcher log;
    road::importImage(path);
    const QString told = QStringLiteral("Image not loaded [%1]: the file is damaged: %2").arg(path, reason);
    QTRY_VERIFY2(log.has(told, 2), qPrintable(log.texts.join(QLatin1Char('|'))));
    QCOMPARE(manager->allImages(), before);
    QCOMPARE(manager->processingImage(), shown);
}

OV_TEST_MAIN(tst_heldpictures)
#include "tst_heldpictures.moc"
