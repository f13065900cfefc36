// Images that come from no file: blank images, the clipboard, screen and view captures; and the
// calibration commands that reach an image through the image manager.

#include "ovTestSupport.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_MTFactory.h"
#include "image/ovDialog_Calibration.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneProcessingBase.h"
#include "views/ovViewsHooks.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QUrl>

namespace {
// Answers the manager's message boxes and dialogs without showing them, so no test waits for a
// click. A box is kept as "title|text", which lets a test compare title and text in one string.
class RecordingPeers : public ovCore_ImageManagerPeers
{
public:
    QStringList warnings;
    void warningBox(const QString& title, const QString& text) override { warnings << title + QLatin1Char('|') + text; }
    // 0 is QDialog::Rejected, so a dialog run through the peers looks cancelled. The calibration
    // test answers its dialog through ovViewsHooks::execDialogHook instead.
    int execDialog(QDialog*) override { return 0; }
};

// A tool that counts how often it was asked to renew its texts.
class CountingTool : public ovMTBase
{
public:
    // The registrar, the constructor and createMeasurementTool() must agree on this number,
    // otherwise the casts to CountingTool further down would not hold.
    static constexpr int kTypeId = 9301;
    // Tests compare this with a value read after the tool was created, so renewals during creation
    // do not disturb the count.
    int infoUpdates = 0;
    CountingTool()
    {
        setTypeId(kTypeId);
        setTypeName(QStringLiteral("Counting"));
    }
    void updateInfoText() override { ++infoUpdates; }
    QMap<QString, double> results() override { return {{QStringLiteral("Width"), 40.0}}; }
};
} // namespace

// The tests share one image manager and one display framework, both reached through instance().
// initTestCase() prepares them once, and cleanup() empties the manager after each test so that the
// image counts start at zero again.
class tst_NewImages : public QObject
{
    Q_OBJECT

    RecordingPeers* m_peers = nullptr;
    ovCore_ImageManager* manager() { return ovCore_ImageManager::instance(); }
    ovCore_DisplayFramework* fw() { return ovCore_DisplayFramework::instance(); }

private slots:
    void initTestCase()
    {
        // Static, so that the registrar outlives this function: the tool type is needed later,
        // when calibrationRenewsToolTexts() asks the manager for it by number.
        static ovMTRegistrar<CountingTool> registrar(CountingTool::kTypeId, false);
        // The pointer is kept as well as handed over, because the tests read the recorded warnings
        // through it.
        m_peers = new RecordingPeers;
        manager()->setPeers(m_peers);
        fw()->resize(800, 600);
        fw()->show();
        // Several tests look at fw()->activeView(), so one view has to be active before the first
        // image arrives.
        fw()->slotSetActiveView(fw()->viewByName(QStringLiteral("View1")));
        fw()->setDisplayLayout(1);
    }
    void cleanupTestCase()
    {
        manager()->slotRemoveAllVImages();
        // The images are removed first, while the framework and its views still exist.
        delete ovCore_DisplayFramework::instance();
        // A failed check leaves a test function at once and skips the reset at its end. Clearing
        // the hooks here covers that case too.
        ovViewsHooks::saveFileNameHook = nullptr;
        ovViewsHooks::openFileHook = nullptr;
        ovViewsHooks::execDialogHook = nullptr;
    }
    void cleanup()
    {
        // Runs after every test function and every data row, also after a failed one. The
        // clipboard must be emptied as well, because a picture left in it would change what the
        // next clipboard or capture test finds.
        manager()->slotRemoveAllVImages();
        m_peers->warnings.clear();
        QApplication::clipboard()->clear();
    }

    // --- blank images

    void blankImages_data()
    {
        QTest::addColumn<int>("cvType");
        QTest::addColumn<int>("fill");
        QTest::addColumn<QString>("pixel");
        QTest::newRow("8-bit black") << int(CV_8UC1) << 0 << QStringLiteral("0");
        // The fill is taken as it stands and not stretched to the 16-bit range: white gives 255
        // here, not 65535.
        QTest::newRow("16-bit white stays 255") << int(CV_16UC1) << 255 << QStringLiteral("255");
        // One fill value goes into all three channels, hence the same number three times in the
        // pixel text.
        QTest::newRow("RGB gray") << int(CV_8UC3) << 128 << QStringLiteral("128,128,128");
    }
    void blankImages()
    {
        QFETCH(int, cvType);
        QFETCH(int, fill);
        QFETCH(QString, pixel);
        QSignalSpy added(manager(), &ovCore_ImageManager::sigAddVImages);
        // Height comes before width: 30, 50 makes 30 rows and 50 columns, as the checks on cols
        // and rows confirm.
        ovImage* img = manager()->createBlankImage(QStringLiteral("Untitled"), 30, 50, cvType, fill);
        QVERIFY(img);
        QCOMPARE(added.count(), 1);
        QCOMPARE(manager()->allImages(), QList<ovImage*>{img});
        QCOMPARE(manager()->processingImage(), img);
        QCOMPARE(img->originalMat().type(), cvType);
        QCOMPARE(img->originalMat().cols, 50);
        QCOMPARE(img->originalMat().rows, 30);
        // countNonZero() takes a single channel only, so reshape(1) lays the channels side by
        // side: the 30x50 RGB image becomes 30x150 samples. Each sample that differs from the fill
        // would count, so 0 means that every channel of every pixel has it.
        QCOMPARE(cv::countNonZero(img->originalMat().reshape(1) != fill), 0);
        // Column 49 and row 29 are the last pixel of the 50x30 image, counted from 0. Swapped
        // coordinates would fall outside it.
        QCOMPARE(img->pixelValueText(49, 29), pixel);
        QCOMPARE(fw()->activeView()->image(), img);
        // Sizes and types the dialog cannot give are refused.
        QCOMPARE(manager()->createBlankImage(QStringLiteral("x"), 0, 50, cvType, fill), static_cast<ovImage*>(nullptr));
        QCOMPARE(manager()->createBlankImage(QStringLiteral("x"), 5, 5, CV_32FC1, fill),
                 static_cast<ovImage*>(nullptr));
        // The refused calls must not leave a half-made image in the list, so the first image is
        // still the only one.
        QCOMPARE(manager()->allImages().size(), 1);
    }

    // --- clipboard

    void clipboardPicture()
    {
        // Width and height differ on purpose, so that an exchange of columns and rows in the
        // conversion would show in the size checks below.
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(qRgb(10, 20, 30));
        QApplication::clipboard()->setPixmap(QPixmap::fromImage(picture));
        QSignalSpy added(manager(), &ovCore_ImageManager::sigAddVImages);
        manager()->slotNewImageFromClipboard();
        QCOMPARE(added.count(), 1);
        QCOMPARE(manager()->allImages().size(), 1);
        ovImage* img = manager()->allImages().first();
        QCOMPARE(img->name(), QStringLiteral("Clipboard-Image"));
        QCOMPARE(manager()->processingImage(), img);
        QCOMPARE(img->originalMat().cols, 20);
        QCOMPARE(img->originalMat().rows, 10);
        QVERIFY(m_peers->warnings.isEmpty());
    }

    // The prefix serves only as a switch: any text in it makes clipboardPath() copy the path as a
    // file URL, an empty one copies the bare path. The prefix itself is never put in front of the
    // path.
    void clipboardPath_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("grey");
        QTest::newRow("file address") << QStringLiteral("file://") << false;
        QTest::newRow("plain path") << QString() << false;
        QTest::newRow("grey picture") << QStringLiteral("file://") << true;
    }
    void clipboardPath()
    {
        QFETCH(QString, prefix);
        QFETCH(bool, grey);
        // The name contains a space, so a path cut or altered at the blank would not be found
        // again.
        const QString path = ovTest::makeTempFolder() + QStringLiteral("/copied picture.png");
        QImage picture(16, 12, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        // The fill colour depends on the format: for the 8-bit grey picture it is the plain pixel
        // value 77, for RGB32 a packed colour.
        picture.fill(grey ? 77 : qRgb(200, 100, 50));
        QVERIFY(picture.save(path));
        const QString text = prefix.isEmpty() ? path : QUrl::fromLocalFile(path).toString();
        QApplication::clipboard()->setText(text);
        manager()->slotNewImageFromClipboard();
        QCOMPARE(manager()->allImages().size(), 1);
        ovImage* img = manager()->allImages().first();
        // The image gets the fixed clipboard name even though it was read from a file with a name
        // of its own.
        QCOMPARE(img->name(), QStringLiteral("Clipboard-Image"));
        QCOMPARE(img->originalMat().cols, 16);
        QCOMPARE(manager()->processingImage(), img);
    }

    void clipboardWithoutPicture()
    {
        // A file that is no picture does nothing.
        const QString path = ovTest::makeTempFolder() + QStringLiteral("/notes.txt");
        QVERIFY(ovTest::writeFile(path, "no picture"));
        // The file exists but cannot be read as a picture. This case stays silent, unlike a text
        // that leads to no file, which brings the warning checked below.
        QApplication::clipboard()->setText(QUrl::fromLocalFile(path).toString());
        manager()->slotNewImageFromClipboard();
        QVERIFY(manager()->allImages().isEmpty());
        QVERIFY(m_peers->warnings.isEmpty());
        // Neither a picture nor an existing file.
        for (const QString& text : {QStringLiteral("file:///no/such/file.png"), QString()})
        {
            // The first text is a well-formed address of a file that does not exist, the second is
            // empty. Each pass adds one warning, which is why the expected list holds the same
            // line twice.
            QApplication::clipboard()->setText(text);
            manager()->slotNewImageFromClipboard();
        }
        QCOMPARE(m_peers->warnings, (QStringList{QStringLiteral("Clipboard|No Image Found in Clipboard"),
                                                 QStringLiteral("Clipboard|No Image Found in Clipboard")}));
        QVERIFY(manager()->allImages().isEmpty());
    }

    // --- captures

    void capturedImages()
    {
        QImage shot(30, 20, QImage::Format_RGB32);
        shot.fill(qRgb(1, 2, 3));
        ovImage* first = manager()->addCapturedImage(shot);
        ovImage* second = manager()->addCapturedImage(shot);
        QVERIFY(first && second && first != second);
        QVERIFY(first->name().startsWith(QStringLiteral("capture_")));
        // The name ends with the time to the second. Two captures in quick succession can
        // therefore have equal names, so the test tells them apart by pointer.
        QVERIFY(QRegularExpression(QStringLiteral("^capture_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d$"))
                    .match(first->name())
                    .hasMatch());
        QCOMPARE(manager()->allImages().size(), 2);
        QCOMPARE(manager()->processingImage(), second);
        // A null picture takes the clipboard's.
        QApplication::clipboard()->setImage(shot);
        // A null QImage is a request to use the clipboard, and the different name prefix shows
        // which source was taken.
        ovImage* third = manager()->addCapturedImage(QImage());
        QVERIFY(third);
        QVERIFY(third->name().startsWith(QStringLiteral("clickboard_")));
        QApplication::clipboard()->clear();
        // With the clipboard empty as well there is nothing to add: the result is null and the
        // count stays at three.
        QCOMPARE(manager()->addCapturedImage(QImage()), static_cast<ovImage*>(nullptr));
        QCOMPARE(manager()->allImages().size(), 3);
    }

    void captureOfAnImageByName()
    {
        // The capture size is the image size times this factor, read before any capture is made.
        const double quality = ovSettings::instance()->captureImageDefaultQuality();
        ovImage* a =
            manager()->newImageFromMat(cv::Mat(40, 60, CV_8UC1, cv::Scalar(10)), QStringLiteral("a.png"), QString());
        ovImage* b =
            manager()->newImageFromMat(cv::Mat(20, 30, CV_8UC1, cv::Scalar(90)), QStringLiteral("b.png"), QString());
        // Starting from b makes the effect visible: an unknown name must leave b as the processing
        // image, while a found name moves it to a.
        manager()->setProcessingImage(b, true);
        const QPixmap none = manager()->captureImageByName(QStringLiteral("missing"), QStringLiteral("/tmp/x.png"));
        QVERIFY(none.isNull());
        QCOMPARE(manager()->processingImage(), b);
        const QPixmap shot = manager()->captureImageByName(QStringLiteral("a.png"), QStringLiteral("/tmp/a-shot.png"));
        QCOMPARE(manager()->processingImage(), a);
        QCOMPARE(a->capturePath(), QStringLiteral("/tmp/a-shot.png"));
        // The 60 columns give the width and the 40 rows the height. With a quality of 2 the
        // picture would be 120x80. The cast drops any fraction of the factor.
        QCOMPARE(shot.size(), QSize(60, 40) * static_cast<int>(quality));
        // The capture by name has made a the processing image, so capturing the active view now
        // gives a picture of the same size.
        QCOMPARE(manager()->captureActiveView().size(), shot.size());
    }

    void captureScreen()
    {
        const QString folder = ovTest::makeTempFolder(QStringLiteral("captures"));
        QString asked;
        QStringList opened;
        // Takes the place of the desktop's file opener: it notes the path and reports success, so
        // no viewer starts during the test.
        ovViewsHooks::openFileHook = [&](const QString& path) {
            opened << path;
            return true;
        };
        // Cancelled: nothing saved.
        ovViewsHooks::saveFileNameHook = [&](const QString&, const QString& suggested, const QString&) {
            // An empty name is also what Qt's save dialog returns when it is cancelled. The
            // suggestion is kept to check that it is the capture folder plus "Untitled.png".
            asked = suggested;
            return QString();
        };
        ovSettings::instance()->setLastDir(ovSettings::LastDirCapture, folder);
        // The test grabs the screen itself first, to learn whether this platform can do it. The
        // result decides which behaviour is expected.
        if (QGuiApplication::primaryScreen()->grabWindow(0).isNull())
        {
            // No picture of the desktop here (headless or Wayland): refused, nothing asked.
            QSignalSpy refusal(ovLog::instance(), &ovLog::sigShowLogInfo);
            manager()->slotCaptureScreen();
            QVERIFY(asked.isEmpty());
            QCOMPARE(refusal.size(), 1);
            QCOMPARE(refusal.first().at(1).toInt(), 2);
            // The hooks hold references to local variables and QSKIP leaves the function, so they
            // have to be cleared before it.
            ovViewsHooks::saveFileNameHook = nullptr;
            ovViewsHooks::openFileHook = nullptr;
            QSKIP("This display gives no picture of the desktop.");
        }
        manager()->slotCaptureScreen();
        QCOMPARE(asked, folder + QStringLiteral("/Untitled.png"));
        QVERIFY(opened.isEmpty());
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
        // Saved into another folder, which becomes the capture folder, and opened.
        const QString other = ovTest::makeTempFolder(QStringLiteral("elsewhere"));
        const QString target = other + QStringLiteral("/desk.png");
        ovViewsHooks::saveFileNameHook = [&](const QString&, const QString&, const QString&) { return target; };
        manager()->slotCaptureScreen();
        QVERIFY(!QImage(target).isNull());
        QCOMPARE(opened, QStringList{target});
        // The folder of the saved file replaces the one set at the start, so the next capture
        // would be suggested there.
        QCOMPARE(ovSettings::instance()->lastDir(ovSettings::LastDirCapture), other);
        // A file that cannot be written is reported and not opened.
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        // The parent folder does not exist, so writing the file fails although a name was chosen.
        ovViewsHooks::saveFileNameHook = [&](const QString&, const QString&, const QString&) {
            return other + QStringLiteral("/no/such/folder/desk.png");
        };
        manager()->slotCaptureScreen();
        // Still the one entry from the successful save: the failed one added nothing.
        QCOMPARE(opened.size(), 1);
        QVERIFY(!log.isEmpty());
        QCOMPARE(log.last().at(1).toInt(), 2);
        ovViewsHooks::saveFileNameHook = nullptr;
        ovViewsHooks::openFileHook = nullptr;
    }

    // --- calibration

    void calibrationCommands()
    {
        // No image is loaded yet, so a null image has no processing image to fall back on and both
        // commands are refused.
        QVERIFY(!manager()->setImageCalibration(nullptr, 100, 2.5, QStringLiteral("millimeter")));
        QVERIFY(!manager()->setImageCalibrationDefaultUnit(nullptr, 0.05, 0.07));
        ovImage* img =
            manager()->newImageFromMat(cv::Mat(40, 60, CV_8UC1, cv::Scalar(10)), QStringLiteral("c"), QString());
        manager()->setProcessingImage(img, true);
        // Without an image the processing image is meant.
        QVERIFY(manager()->setImageCalibration(nullptr, 100, 2.5, QStringLiteral("micrometer")));
        QCOMPARE(img->caliTargetUnit(), QStringLiteral("micrometer"));
        // 100 pixels were declared to be 2.5 micrometers long, so measuring 100 pixels must give
        // 2.5 back.
        QCOMPARE(img->calibratedLength(100), 2.5);
        // Values the image refuses leave its calibration.
        QVERIFY(!manager()->setImageCalibration(img, 0, 2.5, QStringLiteral("millimeter")));
        QCOMPARE(img->caliTargetUnit(), QStringLiteral("micrometer"));
        // The default unit: an empty setting means millimetres; one pixel measures the x pitch.
        ovSettings::instance()->setValue(QStringLiteral("DefaultCalibrationFromUDPCMD"), QString());
        QVERIFY(manager()->setImageCalibrationDefaultUnit(img, 0.05, 0.07));
        QCOMPARE(img->caliTargetUnit(), QStringLiteral("millimeter"));
        // One pixel gives 0.05, the first pitch. The second one, 0.07, does not show in this
        // length.
        QCOMPARE(img->calibratedLength(1.0), 0.05);
        ovSettings::instance()->setValue(QStringLiteral("DefaultCalibrationFromUDPCMD"), QStringLiteral("micrometer"));
        QVERIFY(manager()->setImageCalibrationDefaultUnit(nullptr, 20, 20));
        QCOMPARE(img->caliTargetUnit(), QStringLiteral("micrometer"));
        // At 20 micrometers per pixel, 3 pixels measure 60.
        QCOMPARE(img->calibratedLength(3.0), 60.0);
    }

    void calibrationRenewsToolTexts()
    {
        ovImage* img =
            manager()->newImageFromMat(cv::Mat(40, 60, CV_8UC1, cv::Scalar(10)), QStringLiteral("t"), QString());
        // The cast holds because the registrar in initTestCase() ties this type number to
        // CountingTool.
        auto* tool = static_cast<CountingTool*>(manager()->createMeasurementTool(img, CountingTool::kTypeId));
        QVERIFY(tool);
        const int before = tool->infoUpdates;
        // The last argument asks for the announcement. Exactly one renewal is expected, so a
        // connection made twice would fail here too.
        img->setCalibration(QStringLiteral("millimeter"), 10, 1, true);
        QCOMPARE(tool->infoUpdates, before + 1);
        // A calibration without announcement renews nothing.
        img->setCalibration(QStringLiteral("millimeter"), 10, 2, false);
        QCOMPARE(tool->infoUpdates, before + 1);

        // A template enters through registerTemplate() and not through newImageFromMat(), so its
        // link from calibration to tools is checked separately.
        auto* templ = new ovImage(cv::Mat(40, 60, CV_8UC1, cv::Scalar(10)), QStringLiteral("T1"));
        manager()->registerTemplate(templ);
        auto* templTool = static_cast<CountingTool*>(manager()->createMeasurementTool(templ, CountingTool::kTypeId));
        QVERIFY(templTool);
        const int templBefore = templTool->infoUpdates;
        templ->setCalibration(QStringLiteral("micrometer"), 1, 5, true);
        QCOMPARE(templTool->infoUpdates, templBefore + 1);
    }

    void calibrateCommandOpensTheDialogForTheActiveView()
    {
        ovImage* img =
            manager()->newImageFromMat(cv::Mat(40, 60, CV_8UC1, cv::Scalar(10)), QStringLiteral("d"), QString());
        manager()->setProcessingImage(img, true);
        QStringList seen;
        // Plays the user: it fills in the fields and confirms. Any dialog of another kind is
        // answered with 0, as if cancelled, and leaves no entry in seen.
        ovViewsHooks::execDialogHook = [&](QDialog* dialog) {
            auto* calibration = qobject_cast<ovDialog_Calibration*>(dialog);
            if (!calibration)
                return 0;
            seen << calibration->imageNameLabel()->text();
            calibration->targetUnitCombo()->setCurrentText(QStringLiteral("millimeter"));
            calibration->sourceSpin()->setValue(60);
            calibration->targetSpin()->setValue(3);
            // accept() runs the dialog's own confirmation, while the returned value is what the
            // caller gets as the result of the dialog. Both are needed to imitate a click on OK.
            calibration->accept();
            return int(QDialog::Accepted);
        };
        manager()->slotCalibration();
        // Cleared before the checks, because a failed one returns at once and the hook refers to
        // the local list.
        ovViewsHooks::execDialogHook = nullptr;
        QCOMPARE(seen, QStringList{QStringLiteral("d")});
        QVERIFY(img->isCalibrated());
        QCOMPARE(img->caliTargetUnit(), QStringLiteral("millimeter"));
        // 60 pixels are 3 mm, or 0.05 mm each. The image of 60x40 pixels thus measures 3x2 mm, the
        // size looked for in the view's line.
        QCOMPARE(img->calibratedLength(60), 3.0);
        // The view's information line follows.
        QVERIFY(fw()->activeView()->infoText().contains(QStringLiteral("3x2mm")));
    }
};

OV_TEST_MAIN(tst_NewImages)
#include "tst_newimages.moc"
