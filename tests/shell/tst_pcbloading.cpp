// The PCB tab's Load Image of a large picture: the file is read beside the window, which keeps
// answering with the busy bar shown; once read, the picture is listed and shown with the chosen
// template's tools, calibration and single-side settings on it, its pixels those the tab has
// always given (colour made grey, 16 bits kept). A user who shows another image, removes the
// images or picks another template meanwhile gives the reading up: nothing is listed, and nothing
// is laid on any image.
#include "windowRoad.h"

#include "ovPictureGate.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"

#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <opencv2/imgproc.hpp>

namespace {
// Read beside the window (above 2000 x 2000 pixels), small enough for a sanitizer build.
constexpr int kSide = 2100;
// Bounds that only end a test that would otherwise wait for ever on a busy machine.
constexpr int kReadMs = 180000;

// What the template lays on an image: each tool's kind and place.
QStringList toolsOf(const ovImage* image)
{
    QStringList tools;
    for (ovMTBase* tool : image->measurementTools())
    {
        const QRectF r = tool->pointsRectInParent();
        tools << QStringLiteral("%1 %2 %3,%4 %5x%6")
                     .arg(QLatin1String(tool->metaObject()->className()))
                     .arg(tool->typeId())
                     .arg(r.x(), 0, 'f', 2)
                     .arg(r.y(), 0, 'f', 2)
                     .arg(r.width(), 0, 'f', 2)
                     .arg(r.height(), 0, 'f', 2);
    }
    return tools;
}

ovImage* imageOfFile(const QString& path)
{
    for (ovImage* image : ovCore_ImageManager::instance()->allImages())
        if (image->fullPath() == path)
            return image;
    return nullptr;
}

bool samePixels(const cv::Mat& a, const cv::Mat& b)
{
    return a.type() == b.type() && a.size == b.size && a.channels() == 1 && cv::countNonZero(a != b) == 0;
}

// The tab's Load Image pressed, its file dialog answered with `path` (opened on its folder, the
// name in its name line, accepted as its Open button does).
void pressLoadImage(ovRibbon_PCBInspection* tab, const QString& path)
{
    road::whenShown([path](QWidget* shown) {
        auto* dialog = qobject_cast<QFileDialog*>(shown);
        auto* edit = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!edit)
            return false;
        dialog->setDirectory(QFileInfo(path).absolutePath());
        edit->setText(QFileInfo(path).fileName());
        static_cast<QDialog*>(dialog)->accept();
        return true;
    });
    QTest::mouseClick(tab->findChild<QToolButton*>(QStringLiteral("tb_semi")), Qt::LeftButton);
}
} // namespace

class tst_pcbloading : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void largePictureIsReadBesideTheWindow_data();
    void largePictureIsReadBesideTheWindow();

private:
    cv::Mat sheetOf(int type) const;
    // The window turns its event loop: a timer of it fires again and again.

    ovMainWindow* m_window = nullptr;
    ovRibbon_PCBInspection* m_tab = nullptr;
    ovTest::PictureGate m_gate;
    QTemporaryDir m_folder;
    cv::Mat m_board;
    ovImage* m_template = nullptr;
    // What the tab lays on the tutorial's board read at once, as it always has been.
    QStringList m_boardTools;
    double m_calibratedLength = 0.0;
    int m_serial = 0;
};

void tst_pcbloading::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_tab = road::startWithTutorials({QStringLiteral("PCB Inspection")});
    QVERIFY(m_tab);
    m_window = ovMainWindow::instance();
    QVERIFY(road::pickImage(QStringLiteral("board_good")));
    const QString boardFile = ovCore_ImageManager::instance()->processingImage()->fullPath();
    m_board = cv::imread(boardFile.toStdString(), cv::IMREAD_UNCHANGED);
    QVERIFY(!m_board.empty() && m_board.type() == CV_8UC1 && m_board.cols <= kSide && m_board.rows <= kSide);
    QVERIFY(road::pickTemplate(m_tab, QStringLiteral("PCB_Tutorial")));
    ovImage* tutorial = m_tab->currentTemplate();
    QVERIFY(!toolsOf(tutorial).isEmpty());
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();

    // The tutorial's board itself, small: read at once, as the tab always has, with the
    // tutorial's template laid on it.
    const QString small = ovTest::writePictureFile(m_folder.path(), QStringLiteral("smallsheet.png"), m_board);
    QVERIFY(!small.isEmpty());
    manager->slotRemoveAllVImages();
    pressLoadImage(m_tab, small);
    QTRY_VERIFY_WITH_TIMEOUT(imageOfFile(small) && m_tab->currentImage() == imageOfFile(small), kReadMs);
    m_boardTools = toolsOf(imageOfFile(small));
    QCOMPARE(m_boardTools.size(), tutorial->measurementTools().size());

    // A template of the board on a larger sheet (a template lays its tools only on pictures of its
    // own size), with the tutorial's tools where they are on the tutorial's template, a
    // calibration and single-side settings to be copied to what is loaded.
    m_template = new ovImage(sheetOf(CV_8UC1), QStringLiteral("LargeSheet"));
    m_template->setId(manager->uuidForPath(QString()));
    manager->registerTemplate(m_template);
    for (ovMTBase* tool : tutorial->measurementTools())
        QVERIFY(manager->duplicateMeasurementTool(tool, m_template));
    QVERIFY(m_template->setCalibration(QStringLiteral("mm"), 200.0, 10.0, false));
    m_calibratedLength = m_template->calibratedLength(100.0);
    m_template->setProperty("HasSingleSideSettings", true);
    m_template->setProperty("SS_Voltage", 70);
    m_template->setProperty("SS_ShieldHeight", 12);
    m_template->setProperty("SS_ShieldBorder", 3);
}

// The tutorial's board on a sheet read beside the window, of the kind asked for.
cv::Mat tst_pcbloading::sheetOf(int type) const
{
    cv::Mat sheet;
    cv::copyMakeBorder(m_board, sheet, 0, kSide - m_board.rows, 0, kSide - m_board.cols, cv::BORDER_REPLICATE);
    if (type == CV_16UC1)
        sheet.convertTo(sheet, CV_16UC1, 257.0);
    else if (type == CV_8UC3)
        cv::cvtColor(sheet, sheet, cv::COLOR_GRAY2BGR);
    return sheet;
}

void tst_pcbloading::init()
{
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
    // Chosen as the Templates dock chooses it: shown, the tab takes it for its template.
    ovCore_ImageManager::instance()->setProcessingImage(m_template, true);
    QCOMPARE(m_tab->currentTemplate(), m_template);
}

void tst_pcbloading::cleanup()
{
    m_gate.release();
    QTRY_VERIFY_WITH_TIMEOUT(!ovCore_PictureShowing::instance()->isShowing(), kReadMs);
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
}

void tst_pcbloading::largePictureIsReadBesideTheWindow_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("8-bit grey") << int(CV_8UC1) << QStringLiteral("png") << QString();
    QTest::newRow("16-bit grey") << int(CV_16UC1) << QStringLiteral("tif") << QString();
    QTest::newRow("8-bit colour, made grey") << int(CV_8UC3) << QStringLiteral("png") << QString();
    QTest::newRow("another image shown meanwhile") << int(CV_8UC1) << QStringLiteral("png") << QStringLiteral("image");
    QTest::newRow("every image removed meanwhile")
        << int(CV_16UC1) << QStringLiteral("tif") << QStringLiteral("remove");
    QTest::newRow("another template picked meanwhile")
        << int(CV_8UC1) << QStringLiteral("png") << QStringLiteral("template");
}

void tst_pcbloading::largePictureIsReadBesideTheWindow()
{
    QFETCH(int, type);
    QFETCH(QString, suffix);
    QFETCH(QString, meanwhile);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const cv::Mat sheet = sheetOf(type);
    const QString path =
        ovTest::writePictureFile(m_folder.path(), QStringLiteral("sheet%1.%2").arg(++m_serial).arg(suffix), sheet);
    QVERIFY(!path.isEmpty());
    // What the tab has always made of such a file: its grey, 16 bits kept.
    const cv::Mat read = cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED);
    cv::Mat expected = read;
    if (read.channels() == 3)
        cv::cvtColor(read, expected, cv::COLOR_BGR2GRAY);
    QCOMPARE(expected.type(), type == CV_16UC1 ? CV_16UC1 : CV_8UC1);

    ovImage* small = ovTest::showSmallImage(QStringLiteral("smallboard"));
    auto* busy = m_window->statusBar()->findChild<QProgressBar*>(QStringLiteral("pictureBusy"));
    QVERIFY(busy);
    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    QVERIFY(m_gate.hold());
    pressLoadImage(m_tab, path);
    QTRY_VERIFY_WITH_TIMEOUT(showing->isShowing(), kReadMs);

    // While the file is read: the window answers, the busy bar is up, nothing is listed or laid.
    ovTest::windowKeepsTurning();
    QVERIFY(showing->isShowing());
    QVERIFY(!busy->isHidden());
    QVERIFY(!imageOfFile(path));
    QCOMPARE(manager->processingImage(), small);
    QCOMPARE(m_tab->currentImage(), small);
    QVERIFY(small->measurementTools().isEmpty());

    if (meanwhile == QLatin1String("image"))
        QVERIFY(road::clickImageRow(QStringLiteral("smallboard")));
    else if (meanwhile == QLatin1String("remove"))
        manager->slotRemoveAllVImages();
    else if (meanwhile == QLatin1String("template"))
        QVERIFY(road::pickTemplate(m_tab, QStringLiteral("PCB_Tutorial")));
    const QStringList templateTools = toolsOf(m_tab->currentTemplate());
    m_gate.release();
    QTRY_VERIFY_WITH_TIMEOUT(!showing->isShowing(), kReadMs);
    QTRY_VERIFY_WITH_TIMEOUT(busy->isHidden(), kReadMs);

    if (!meanwhile.isEmpty())
    {
        // Given up: nothing listed, nothing laid on what is shown, the template as it was.
        QVERIFY(!imageOfFile(path));
        QCOMPARE(toolsOf(m_tab->currentTemplate()), templateTools);
        for (ovImage* image : manager->allImages())
            QVERIFY2(image->measurementTools().isEmpty(), qPrintable(image->name()));
        if (meanwhile == QLatin1String("remove"))
        {
            QVERIFY(manager->allImages().isEmpty());
            return;
        }
        // The picture shown stays the one shown, the tab's image and template those chosen.
        QCOMPARE(manager->processingImage(), small);
        QCOMPARE(m_tab->currentImage(), small);
        QCOMPARE(m_tab->currentTemplate()->name(),
                 meanwhile == QLatin1String("template") ? QStringLiteral("PCB_Tutorial") : m_template->name());
        return;
    }

    // Read: listed, shown and the tab's current image, with what the template gives.
    ovImage* loaded = imageOfFile(path);
    QVERIFY(loaded);
    QCOMPARE(manager->processingImage(), loaded);
    QCOMPARE(m_tab->currentImage(), loaded);
    QCOMPARE(loaded->name(), QFileInfo(path).fileName());
    QVERIFY(samePixels(loaded->originalMat(), expected));
    QVERIFY(loaded->isDisplayReady());
    QVERIFY(road::shownImageItem(road::mainView()));
    QCOMPARE(road::shownImageItem(road::mainView())->pixmap().width(), kSide);
    QCOMPARE(toolsOf(loaded), m_boardTools);
    QVERIFY(loaded->isCalibrated());
    QCOMPARE(loaded->calibratedLength(100.0), m_calibratedLength);
    QCOMPARE(loaded->property("HasSingleSideSettings").toBool(), true);
    for (const char* key : {"SS_Voltage", "SS_ShieldHeight", "SS_ShieldBorder"})
        QCOMPARE(loaded->property(key), m_template->property(key));
    QVERIFY(small->measurementTools().isEmpty());
    QVERIFY(!loaded->isInspected());
}

OV_TEST_MAIN(tst_pcbloading)
#include "tst_pcbloading.moc"
