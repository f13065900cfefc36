// Detector acquisition with the simulated detector: a whole run writes the raw frame and the
// calibrated image (opened again as a 16-bit image, the panel's gain removed), a cancel in
// each stage ends the run and writes nothing for that stage, a failed stage or an unwritable
// folder reports failure and keeps no path; the file names, the image-processing entry, the
// progress window and the loader's refusal of anything outside the program's folder.
#include "ovLogCatcher.h"
#include "ovTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSignalSpy>

#include "acquisition/ovDectorDriver.h"
#include "acquisition/ovEzSensorP.h"
#include "acquisition/ovProgressDialog.h"
#include "acquisition/ovSdkDetector.h"
#include "acquisition/ovSimulatedDetector.h"
#include "image/ovRawFile.h"

#include <opencv2/core.hpp>

namespace {
// A small frame keeps the runs short. The border is cut from each side for the calibrated image:
// 208 - 2 * 4 = 200 wide and 168 - 2 * 4 = 160 high, the sizes wholeRunWritesAndOpens() expects.
ovSimulatedDetector::Options smallPanel()
{
    ovSimulatedDetector::Options options;
    options.frame = QSize(208, 168);
    options.border = 4;
    options.exposureMs = 40;
    return options;
}

// The sensor takes ownership; the returned pointer only observes and must not be used after
// another detector has been set.
ovSimulatedDetector* useDetector(const ovSimulatedDetector::Options& options)
{
    auto detector = std::make_unique<ovSimulatedDetector>(options);
    ovSimulatedDetector* raw = detector.get();
    ovEzSensorP::instance()->setDetector(std::move(detector));
    return raw;
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files);
}
} // namespace

class tst_acquisition : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void ipEntry_data();
    void ipEntry();
    void frameFileName();
    void writeFrameReportsFailure();
    void wholeRunWritesAndOpens();
    void cancelInEachStage_data();
    void cancelInEachStage();
    void failuresReportFalse_data();
    void failuresReportFalse();
    void blockedDriverDoesNothing();
    void progressDialogStates();
    void loaderStaysInProgramFolder();

private:
    // The save folder of the current test row, replaced by init().
    QString m_folder;
};

// Runs before each test function and each data row. The fresh folder lets the tests count files
// exactly, and the driver is a singleton, so a block left by a test that failed halfway has to be
// lifted here.
void tst_acquisition::init()
{
    m_folder = ovTest::makeTempFolder(QStringLiteral("acq"));
    ovEzSensorP::instance()->setSaveFolder(m_folder);
    ovDectorDriver::instance()->setBlocked(false);
}

// Each row gives the index parsed from the entry and the calibration mode that follows. The modes
// differ in bit 0x8: it is set for 512 and 599 and clear for 0, 1 and 600. An entry without any
// text gives -1, unlike text without digits, which gives 0.
void tst_acquisition::ipEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("index");
    QTest::addColumn<uint>("mode");
    QTest::newRow("512 after blanks") << "  512" << 512 << 0x8000000Fu;
    QTest::newRow("empty") << "" << -1 << 0x80000007u;
    QTest::newRow("blanks only") << " \t " << -1 << 0x80000007u;
    QTest::newRow("1") << "1" << 1 << 0x80000007u;
    QTest::newRow("599 with tail") << "599x" << 599 << 0x8000000Fu;
    QTest::newRow("600") << "600" << 600 << 0x80000007u;
    QTest::newRow("no digits reads 0") << "abc" << 0 << 0x80000007u;
}

void tst_acquisition::ipEntry()
{
    QFETCH(QString, entry);
    QFETCH(int, index);
    QFETCH(uint, mode);
    QCOMPARE(ovEzSensorP::parseIpEntry(entry), index);
    // An empty entry has no index of its own, so the mode is checked for index 1 instead: -1
    // becomes 1, which gives 0x80000007.
    QCOMPARE(ovEzSensorP::calibrationMode(index < 0 ? 1 : index), mode);
}

void tst_acquisition::frameFileName()
{
    const QDateTime when(QDate(2024, 1, 2), QTime(3, 4, 5));
    QCOMPARE(ovEzSensorP::frameFileName(when, QStringLiteral("raw"), QSize(1000, 800)),
             QStringLiteral("2024-01-02_03-04-05_raw_1000x800.raw"));
}

void tst_acquisition::writeFrameReportsFailure()
{
    // 800,000 samples of two bytes each make the 1,600,000 bytes expected below.
    std::vector<uint16_t> samples(1000 * 800, 0x1234);
    const QString good = QDir(m_folder).filePath(QStringLiteral("f_1000x800.raw"));
    QVERIFY(ovEzSensorP::writeFrame(good, samples.data(), samples.size()));
    QCOMPARE(QFileInfo(good).size(), qint64(1600000));
    // A folder in the way of the file: failure, and no partial file left.
    const QString blocked = QDir(m_folder).filePath(QStringLiteral("dir_1x1.raw"));
    QVERIFY(QDir().mkpath(blocked));
    QString error;
    QVERIFY(!ovEzSensorP::writeFrame(blocked, samples.data(), 1, &error));
    QVERIFY(!error.isEmpty());
    // The parent folder does not exist and is not created for the caller. This call also leaves
    // out the error text, which is optional.
    QVERIFY(!ovEzSensorP::writeFrame(QDir(m_folder).filePath(QStringLiteral("missing/x.raw")), samples.data(), 1));
}

void tst_acquisition::wholeRunWritesAndOpens()
{
    const ovSimulatedDetector::Options options = smallPanel();
    ovSimulatedDetector* detector = useDetector(options);
    ovDectorDriver* driver = ovDectorDriver::instance();
    ovEzSensorP* sensor = ovEzSensorP::instance();
    // Both spies exist before the start, because the first states may be signalled while the start
    // slot is still running.
    QSignalSpy finished(driver, &ovDectorDriver::sigImgAcquisitionFinished);
    QSignalSpy states(sensor, &ovEzSensorP::sigUpdateAcquistionState);
    driver->slotStartImgAcquisition();
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.first().first().toBool(), true);
    QList<int> seen;
    for (const QList<QVariant>& s : states)
        seen << s.first().toInt();
    QCOMPARE(seen, (QList<int>{0, 1, 2, 3}));
    // The state is back at 0 after the run, yet the list above holds no second 0: the return to
    // idle is not announced as a state.
    QCOMPARE(sensor->state(), 0);
    QVERIFY(!sensor->progressDialog()->isVisible());
    QCOMPARE(detector->lastCalibrationMode(), 0x80000007u);

    // Slot 0 holds the raw frame and slot 2 the calibrated image; slot 1 stays empty after a
    // normal run.
    const QString raw = driver->imagePath(0);
    const QString cap = driver->imagePath(2);
    QVERIFY(raw.endsWith(QStringLiteral("_raw_208x168.raw")));
    QVERIFY(cap.endsWith(QStringLiteral("_cap_200x160.raw")));
    QCOMPARE(QFileInfo(raw).size(), qint64(208 * 168 * 2));
    QCOMPARE(QFileInfo(cap).size(), qint64(200 * 160 * 2));
    QCOMPARE(driver->imagePath(1), QString());

    // Opened as the program opens RAW files: the size from the name, 16-bit samples.
    int w = 0, h = 0;
    QVERIFY(ovRawFile::sizeFromName(cap, w, h));
    cv::Mat image;
    QCOMPARE(ovRawFile::readNamed(cap, image), ovRawFile::Ok);
    QCOMPARE(image.size(), cv::Size(w, h));
    QCOMPARE(image.type(), CV_16UC1);
    cv::Mat frame;
    QCOMPARE(ovRawFile::readSized(raw, 208, 168, 1, frame), ovRawFile::Ok);
    // The panel's gain falls towards the corners: the raw background is darker there, the
    // calibrated one is not.
    auto ratio = [](const cv::Mat& m, int inset) {
        const double corner = cv::mean(m(cv::Rect(inset, inset, 6, 6)))[0];
        const double middle = cv::mean(m(cv::Rect(m.cols / 2 - 3, 4 + inset, 6, 6)))[0];
        return corner / middle;
    };
    // The raw corner must be at least 5% darker than the middle, while the calibrated one may
    // differ by less than 3% either way.
    QVERIFY(ratio(frame, 4) < 0.95);
    QVERIFY(std::abs(ratio(image, 0) - 1.0) < 0.03);
    // Solder balls absorb: the board shows dark discs against it.
    double lo = 0, hi = 0;
    cv::minMaxIdx(image, &lo, &hi);
    QVERIFY(hi - lo > 10000);
}

// State 1 comes before the raw frame is stored and state 3 after it, so only the rows that cancel
// at 3 expect a raw file. The silent rows repeat both cases with a detector that does not answer
// the abort.
void tst_acquisition::cancelInEachStage_data()
{
    QTest::addColumn<int>("stateToCancelAt");
    QTest::addColumn<bool>("silentAbort");
    QTest::addColumn<bool>("rawWritten");
    QTest::newRow("waiting for exposure") << 1 << false << false;
    QTest::newRow("calibrating") << 3 << false << true;
    QTest::newRow("exposure, detector silent on abort") << 1 << true << false;
    QTest::newRow("calibrating, detector silent on abort") << 3 << true << true;
}

void tst_acquisition::cancelInEachStage()
{
    QFETCH(int, stateToCancelAt);
    QFETCH(bool, silentAbort);
    QFETCH(bool, rawWritten);
    ovSimulatedDetector::Options options = smallPanel();
    // Ten times the exposure of smallPanel(), so that the queued cancel arrives while the exposure
    // is still going on.
    options.exposureMs = 400;
    options.silentAbort = silentAbort;
    useDetector(options);
    ovDectorDriver* driver = ovDectorDriver::instance();
    ovEzSensorP* sensor = ovEzSensorP::instance();
    QSignalSpy finished(driver, &ovDectorDriver::sigImgAcquisitionFinished);
    QSignalSpy ended(sensor, &ovEzSensorP::sigProcessEnd);
    // Queued, so the click is delivered from the event loop once the code that signalled the state
    // has returned, not in the middle of it. The lambda holds the test's locals by reference and
    // must not outlive them.
    QMetaObject::Connection hook = connect(
        sensor, &ovEzSensorP::sigUpdateAcquistionState, sensor,
        [&](int state) {
            if (state == stateToCancelAt)
            {
                // The operator's double click on the progress window.
                QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                                  Qt::NoModifier);
                QCoreApplication::sendEvent(sensor->progressDialog(), &click);
            }
        },
        Qt::QueuedConnection);
    driver->slotStartImgAcquisition();
    QVERIFY(finished.wait(30000));
    // The next run passes through the same state and would be cancelled too if the hook were still
    // connected.
    disconnect(hook);
    QCOMPARE(finished.first().first().toBool(), false);
    // Exactly one end per run, also when the detector stays silent and the end cannot come from
    // its answer.
    QCOMPARE(ended.count(), 1);
    QVERIFY(sensor->isCancelled());
    QCOMPARE(driver->imagePath(2), QString());
    QCOMPARE(!driver->imagePath(0).isEmpty(), rawWritten);
    QCOMPARE(filesIn(m_folder).size(), rawWritten ? 1 : 0);
    QVERIFY(!sensor->progressDialog()->isVisible());

    // A cancelled run does not keep the next one from completing.
    useDetector(smallPanel());
    // Without this, first() would still return the false of the cancelled run.
    finished.clear();
    driver->slotStartImgAcquisition();
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.first().first().toBool(), true);
}

void tst_acquisition::failuresReportFalse_data()
{
    QTest::addColumn<int>("what");
    QTest::newRow("frame error") << 0;
    QTest::newRow("calibration error") << 1;
    QTest::newRow("two detectors") << 2;
    QTest::newRow("save folder unusable") << 3;
}

// Row 2 fails while preparing, row 0 while acquiring, row 1 while calibrating and row 3 when the
// files are to be written. Each must end in one false report, with no calibrated path kept and the
// window closed.
void tst_acquisition::failuresReportFalse()
{
    QFETCH(int, what);
    ovSimulatedDetector::Options options = smallPanel();
    options.failAcquisition = what == 0;
    options.failCalibration = what == 1;
    if (what == 2)
        options.prepareCode = -2;
    useDetector(options);
    if (what == 3)
    {
        // A file where the folder should be.
        const QString path = QDir(m_folder).filePath(QStringLiteral("blocked"));
        QVERIFY(ovTest::writeFile(path, "x"));
        ovEzSensorP::instance()->setSaveFolder(path);
    }
    ovLogCatcher log;
    ovDectorDriver* driver = ovDectorDriver::instance();
    QSignalSpy finished(driver, &ovDectorDriver::sigImgAcquisitionFinished);
    driver->slotStartImgAcquisition();
    // An early failure can be reported from within the start slot. wait() counts only signals that
    // arrive after it is called, so without the first test such a run would time out after 30
    // seconds.
    QVERIFY(finished.count() == 1 || finished.wait(30000));
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(driver->imagePath(2), QString());
    if (what == 2)
        QVERIFY(log.has(QStringLiteral("Initialization error code -2"), 2));
    // The other rows may leave a file: row 3 put the blocking file there itself, and calibration
    // starts only after the raw frame has been stored.
    if (what == 0 || what == 2)
        QVERIFY(filesIn(m_folder).isEmpty());
    QVERIFY(!ovEzSensorP::instance()->progressDialog()->isVisible());
}

void tst_acquisition::blockedDriverDoesNothing()
{
    useDetector(smallPanel());
    ovDectorDriver* driver = ovDectorDriver::instance();
    driver->slotStartImgAcquisition();
    QSignalSpy finished(driver, &ovDectorDriver::sigImgAcquisitionFinished);
    QVERIFY(finished.wait(30000));
    QVERIFY(!driver->imagePath(2).isEmpty());
    // Blocking also drops the paths of the finished run, so no caller can open an image through a
    // blocked driver.
    driver->setBlocked(true);
    QCOMPARE(driver->imagePath(0), QString());
    QCOMPARE(driver->imagePath(2), QString());
    QSignalSpy started(driver, &ovDectorDriver::sigStartImgAcquistion);
    driver->slotStartImgAcquisition();
    QCOMPARE(started.count(), 0);
    driver->setBlocked(false);
    // Repeated starts keep one connection to the run's end: one report per run.
    finished.clear();
    driver->slotStartImgAcquisition();
    QVERIFY(finished.wait(30000));
    // Leaves time for a second report to arrive; counting right after wait() could miss it.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 1);
}

void tst_acquisition::progressDialogStates()
{
    ovProgressDialog dialog;
    QVERIFY(!dialog.isVisible());
    dialog.reset();
    dialog.slotUpDateAcquisitionState(0);
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.isTimerRunning());
    QCOMPARE(dialog.stateText(), QStringLiteral("Device Initialization"));
    dialog.slotUpDateAcquisitionState(2);
    QCOMPARE(dialog.stateText(), QStringLiteral("Image capturing. Please wait for a while."));
    // Escape would close an ordinary dialog. Here the window must stay while the acquisition runs,
    // since the double click is the way to stop it.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    // A negative state ends the display: the window hides and its timer stops, but the text
    // remains to be read.
    dialog.slotUpDateAcquisitionState(-1);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.stateText(), QStringLiteral("No Device"));
    QVERIFY(!dialog.isTimerRunning());

    dialog.reset();
    QSignalSpy stop(&dialog, &ovProgressDialog::sigTerminate);
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // After a stop request the window ignores later states, so a state still on its way cannot
    // bring it back. Only reset() lifts this, as the next lines show.
    QCoreApplication::sendEvent(&dialog, &click);
    QCOMPARE(stop.count(), 1);
    dialog.slotUpDateAcquisitionState(0);
    QVERIFY(!dialog.isVisible());
    dialog.reset();
    dialog.slotUpDateAcquisitionState(0);
    QVERIFY(dialog.isVisible());
    dialog.slotClose();
}

void tst_acquisition::loaderStaysInProgramFolder()
{
    QCOMPARE(ovSdkDetector::acquisitionFunctions().size(), 47);
    // A parent folder, an absolute path, a subfolder, a drive path and an empty name are each
    // refused with an empty result.
    for (const char* name : {"../VADAV", "/usr/lib/VADAV", "sub/VADAV", "C:\\EzSensor\\VADAV", ""})
        QCOMPARE(ovSdkDetector::libraryInProgramFolder(QString::fromLatin1(name)), QString());
    // No SDK beside the test program: preparing fails with a reason and no library is loaded.
    QVERIFY(!ovSdkDetector::isInstalled());
    ovSdkDetector sdk;
    QString error;
    // Preparing reports failure as 0 with the reason in error; the text must name the library that
    // could not be found.
    QCOMPARE(sdk.prepare(error), 0);
    QVERIFY(error.contains(QStringLiteral("EzSensorEnu")));
}

OV_TEST_MAIN(tst_acquisition)
#include "tst_acquisition.moc"
