/*
 * Runs one detector exposure as stages linked by signals: prepare the device, take and store the
 * raw frame, calibrate it, store the cut image, announce the end. For the two stage slots the
 * first argument 0 opens the stage and any other value closes it. The detector's events may come
 * on another thread; they only set plain fields and emit, so closing and file writing happen in
 * this object's thread. m_errorCount and m_cancel carry the verdict that the closing steps check
 * before the next stage starts.
 */
#include "acquisition/ovEzSensorP.h"
#include "platform/ovSaveFile.h"

#include "acquisition/ovProgressDialog.h"
#include "acquisition/ovSdkDetector.h"
#include "acquisition/ovSimulatedDetector.h"
#include "platform/ovTrace.h"
#include "base/ovLog.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
constexpr unsigned kModeHighIndex = 0x8000000Fu;
constexpr unsigned kModeDefault = 0x80000007u;
} // namespace

ovEzSensorP* ovEzSensorP::instance()
{
    static ovEzSensorP* sensor = new ovEzSensorP;
    return sensor;
}

ovEzSensorP::ovEzSensorP()
{
    m_saveFolder = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                       .filePath(QStringLiteral("EzSensor/BACKUP"));
    if (ovSdkDetector::isInstalled())
        m_detector = std::make_unique<ovSdkDetector>();
    else
        m_detector = std::make_unique<ovSimulatedDetector>();
    m_dialog = new ovProgressDialog(nullptr);
    // Automatic connections: emitted from a detector's own thread these signals are queued to this
    // object's thread, while emitted from this thread they run the slot before the emit returns.
    connect(this, &ovEzSensorP::sigImgAcquisition, this, &ovEzSensorP::slotAcquisition);
    connect(this, &ovEzSensorP::sigImgCalibration, this, &ovEzSensorP::slotCalibration);
    connect(this, &ovEzSensorP::sigImgProcessing, this, &ovEzSensorP::slotImgProcess);
    connect(this, &ovEzSensorP::sigProcessEnd, this, &ovEzSensorP::slotSignalsEnd);
    connect(this, &ovEzSensorP::sigUpdateAcquistionState, m_dialog, &ovProgressDialog::slotUpDateAcquisitionState,
            Qt::UniqueConnection);
    connect(m_dialog, &ovProgressDialog::sigTerminate, this, &ovEzSensorP::slotCancelAcquisition, Qt::UniqueConnection);
    // Slots run in connection order, so the state is reset and the window closed before receivers
    // connected later, such as ovDectorDriver, hear of the end.
    connect(this, &ovEzSensorP::sigProcessEnd, m_dialog, &ovProgressDialog::slotClose, Qt::UniqueConnection);
}

ovEzSensorP::~ovEzSensorP()
{
    // The event sinks hold a pointer to this object, so the detector goes first, while the dialog
    // and the fields those sinks use still exist.
    m_detector.reset();
    delete m_dialog;
}

void ovEzSensorP::setDetector(std::unique_ptr<ovDetector> detector)
{
    // A null argument keeps the present detector, so the stages can use m_detector without a
    // check.
    if (detector)
        m_detector = std::move(detector);
}

void ovEzSensorP::setSaveFolder(const QString& folder)
{
    m_saveFolder = folder;
}

QString ovEzSensorP::storedPath(int kind) const
{
    // The array has three slots but only 0 and 2 are used; the test also keeps any other number
    // from indexing past it.
    return kind == RawFrame || kind == CalibratedImage ? m_paths[kind] : QString();
}

int ovEzSensorP::parseIpEntry(const QString& entry)
{
    int i = 0;
    while (i < entry.size() && entry.at(i).unicode() <= 32)
        ++i;
    if (i == entry.size())
        return -1;
    // Read as the C library's string-to-long does: an optional sign, then digits as far as
    // they go; no digits read as 0.
    bool negative = false;
    if (entry.at(i) == QLatin1Char('-') || entry.at(i) == QLatin1Char('+'))
        negative = entry.at(i++) == QLatin1Char('-');
    long long value = 0;
    // The bound ends the loop once the value has nine significant digits, at most 999999999, so
    // the cast to int cannot overflow: "1234567890" reads as 123456789.
    while (i < entry.size() && entry.at(i).isDigit() && value < 100000000)
        value = value * 10 + entry.at(i++).digitValue();
    // Any signed-minus entry gives -1, the same answer as an empty one, so callers need a single
    // test. "  512" gives 512 and "abc" gives 0.
    return negative ? -1 : static_cast<int>(value);
}

unsigned ovEzSensorP::calibrationMode(int ipIndex)
{
    // Both ends belong to the range: 500, 512 and 599 take the high mode, 499 and 600 the default.
    return ipIndex >= 500 && ipIndex <= 599 ? kModeHighIndex : kModeDefault;
}

QString ovEzSensorP::frameFileName(const QDateTime& when, const QString& tag, const QSize& size)
{
    // With tag "cap" and a 1200 x 1600 image the name ends in "_cap_1200x1600.raw"; as the file
    // has no header, the name is where a reader finds its dimensions.
    return when.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss")) +
           QStringLiteral("_%1_%2x%3.raw").arg(tag).arg(size.width()).arg(size.height());
}

bool ovEzSensorP::writeFrame(const QString& path, const uint16_t* samples, size_t count, QString* error)
{
    QSaveFile file(path);
    const qint64 bytes = static_cast<qint64>(count * sizeof(uint16_t));
    // Samples are stored little-endian, which is this machine's order.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "frame files are little-endian");
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(samples), bytes) != bytes ||
        !ovCommitSaveFile(file))
    {
        // The error text is read before cancelWriting, which can replace it with its own message.
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool ovEzSensorP::initialise()
{
    QString error;
    const int code = m_detector->prepare(error);
    if (code <= 0)
    {
        // Zero and negative codes both fail. The detector's own text is kept as the last error
        // when it gave one, else the code stands in for it.
        m_lastError = !error.isEmpty() ? error : tr("Initialization error code %1").arg(code);
        if (code < 0)
            ovLog::instance()->showLogInfo(tr("Initialization error code %1").arg(code), 2);
        else
            ovLog::instance()->showLogInfo(tr("X-ray detector library's load error: %1").arg(m_lastError), 2);
        return false;
    }
    m_detector->log(QStringLiteral("SaveDir: \"%1\"").arg(m_saveFolder));
    m_frameSize = m_detector->frameSize();
    m_imageSize = m_detector->imageSize();
    // The image is cut from the frame, so it must be no larger in either direction; isEmpty also
    // rejects zero and negative sides.
    if (m_frameSize.isEmpty() || m_imageSize.isEmpty() || m_imageSize.width() > m_frameSize.width() ||
        m_imageSize.height() > m_frameSize.height())
    {
        m_lastError = tr("The detector reports no usable frame size");
        ovLog::instance()->showLogInfo(m_lastError, 2);
        return false;
    }
    m_lastError.clear();
    // Widened to size_t before multiplying, so a large frame does not overflow int. The stages
    // hand out raw pointers into these buffers, so neither may be resized while a stage is open.
    m_frame.assign(size_t(m_frameSize.width()) * m_frameSize.height(), 0);
    m_image.assign(size_t(m_imageSize.width()) * m_imageSize.height(), 0);
    return true;
}

void ovEzSensorP::slotStartImgAcquistion()
{
    // Cleared before the first step that can fail, so a failed start does not offer the files of
    // the run before.
    m_paths[RawFrame].clear();
    m_paths[CalibratedImage].clear();
    // The reset must precede state 0: the dialog ignores a state it already shows, and ignores 0
    // after a stop.
    m_dialog->reset();
    m_cancel = false;
    m_errorCount = 0;
    m_succeeded = false;
    emit sigUpdateAcquistionState(0);
    if (!QDir().mkpath(m_saveFolder))
    {
        m_lastError = tr("The folder %1 cannot be created").arg(m_saveFolder);
        ovLog::instance()->showLogInfo(m_lastError, 2);
        m_state = -1;
        // State -1 closes the progress window, and endRun still emits sigProcessEnd, so listeners
        // hear of a failed start too.
        emit sigUpdateAcquistionState(-1);
        endRun();
        return;
    }
    if (!initialise())
    {
        m_state = -1;
        emit sigUpdateAcquistionState(-1);
        endRun();
        return;
    }
    m_state = 0;
    qCDebug(ovTrace) << "Device Initialization";
    m_saveFiles = true;
    const QString entry = m_detector->profileText(QStringLiteral("IPReIndex"));
    const int index = parseIpEntry(entry);
    if (index >= 0)
    {
        m_ipIndex = index;
        m_detector->log(QStringLiteral("use [IP%1] (entry %2 in %3=%4, tooth_index %5)")
                            .arg(index)
                            .arg(1)
                            .arg(QStringLiteral("IPReIndex"), entry)
                            .arg(0));
    }
    else
    {
        // A blank or negative entry does not stop the run: the text is noted and index 1 is used,
        // which calibrationMode maps to the default mode.
        m_lastError = QStringLiteral("Can't find entry#%1 in %2=%3").arg(1).arg(QStringLiteral("IPReIndex"), entry);
        m_ipIndex = 1;
        m_detector->log(QString());
    }
    emit sigImgAcquisition(0, 0);
}

void ovEzSensorP::onAcquisitionEvent(const ovDetectorEvent& event)
{
    // May run on the detector's thread: plain fields and queued signals only.
    if (event.kind == 0 || event.kind == 1)
    {
        if (event.status == ovDetector::kStatusProgress && event.progress == 0)
        {
            // A detector may report the same status repeatedly; the comparison lets only a change
            // reach the window.
            if (m_state != 1)
                emit sigUpdateAcquistionState(1);
            m_state = 1;
        }
        else if (event.status == ovDetector::kStatusProgress && event.progress > 100)
        {
            // After a cancel slotCancelAcquisition emits the closing signal itself, so the sink
            // stays quiet.
            if (!m_cancel)
                emit sigImgAcquisition(1, 0);
        }
        else if (event.status == ovDetector::kStatusCapturing)
        {
            if (m_state != 2)
                emit sigUpdateAcquistionState(2);
            m_state = 2;
        }
    }
    else if (event.kind >= 2 && event.kind <= 4)
    {
        ++m_errorCount;
        if (!m_cancel && m_acquisitionOpen)
            emit sigImgAcquisition(1, 0);
    }
}

// Works as onAcquisitionEvent does, with state 3 for the running calibration and progress above
// 100 closing the stage.
void ovEzSensorP::onCalibrationEvent(const ovDetectorEvent& event)
{
    if ((event.kind == 0 || event.kind == 1) && event.status == ovDetector::kStatusProgress)
    {
        if (event.progress == 0)
        {
            if (m_state != 3)
                emit sigUpdateAcquistionState(3);
            m_state = 3;
        }
        else if (event.progress > 100 && !m_cancel)
            emit sigImgCalibration(1, 0);
    }
    else if (event.kind == 2)
    {
        ++m_errorCount;
        if (!m_cancel && m_calibrationOpen)
            emit sigImgCalibration(1, 0);
    }
}

void ovEzSensorP::slotAcquisition(uint iPara1, long)
{
    if (iPara1 == 0)
    {
        qCDebug(ovTrace) << "start Acquisition";
        // Set before the call because events may arrive before startAcquisition returns, and an
        // error event closes the stage only while this flag is set.
        m_acquisitionOpen = true;
        if (!m_detector->startAcquisition(m_frame.data(),
                                          [this](const ovDetectorEvent& event) { onAcquisitionEvent(event); }))
        {
            m_acquisitionOpen = false;
            qCDebug(ovTrace) << "Initialization Failed!";
            ++m_errorCount;
            endRun();
        }
        return;
    }
    if (!m_acquisitionOpen)
        return; // an abort and the detector's own report can both close the stage
    qCDebug(ovTrace) << "close Acquisition";
    // Closing comes before the frame is read, since the detector may write into the buffer until
    // this call returns.
    m_detector->closeAcquisition();
    m_acquisitionOpen = false;
    // A cancelled or failed frame is incomplete: nothing is written and the run ends.
    if (m_errorCount != 0 || m_cancel)
    {
        endRun();
        return;
    }
    if (m_saveFiles)
    {
        const QString path =
            QDir(m_saveFolder)
                .filePath(frameFileName(QDateTime::currentDateTime(), QStringLiteral("raw"), m_frameSize));
        QString error;
        if (!writeFrame(path, m_frame.data(), m_frame.size(), &error))
        {
            ++m_errorCount;
            m_lastError = tr("The frame could not be written to %1: %2").arg(path, error);
            ovLog::instance()->showLogInfo(m_lastError, 2);
            endRun();
            return;
        }
        // Recorded only after the file is complete. It stays set if calibration fails later, so
        // the raw frame can still be found after such a run.
        m_paths[RawFrame] = path;
    }
    emit sigImgCalibration(0, 0);
}

void ovEzSensorP::slotCalibration(uint iPara1, long)
{
    if (iPara1 == 0)
    {
        qCDebug(ovTrace) << "Start Calibration";
        m_calibrationOpen = true;
        // Calibration works on the same buffer the raw frame came in, so the raw file has to be
        // written before this stage opens.
        if (!m_detector->startCalibration(calibrationMode(m_ipIndex), m_frame.data(),
                                          [this](const ovDetectorEvent& event) { onCalibrationEvent(event); }))
        {
            m_calibrationOpen = false;
            m_lastError = QStringLiteral("Can't start calibration. Refer LOG\\VACAL00.log.");
            ++m_errorCount;
            endRun();
        }
        return;
    }
    if (!m_calibrationOpen)
        return;
    qCDebug(ovTrace) << "close Calibration";
    m_detector->closeCalibration();
    m_calibrationOpen = false;
    if (m_errorCount != 0 || m_cancel)
    {
        endRun();
        return;
    }
    // Reached only with the stage closed and no error or cancel, so the image is cut from a
    // finished calibration.
    m_detector->cutImage(m_frame.data(), m_image.data());
    if (m_saveFiles)
    {
        const QString path =
            QDir(m_saveFolder)
                .filePath(frameFileName(QDateTime::currentDateTime(), QStringLiteral("cap"), m_imageSize));
        QString error;
        if (!writeFrame(path, m_image.data(), m_image.size(), &error))
        {
            ++m_errorCount;
            m_lastError = tr("The image could not be written to %1: %2").arg(path, error);
            ovLog::instance()->showLogInfo(m_lastError, 2);
            endRun();
            return;
        }
        m_paths[CalibratedImage] = path;
    }
    if (m_ipIndex >= 0)
        emit sigImgProcessing(0, 0);
    else
        endRun();
}

void ovEzSensorP::slotImgProcess(uint, long)
{
    endRun();
}

void ovEzSensorP::endRun()
{
    // The verdict is settled before the signal, as ovDectorDriver reads it inside its slot. The
    // path test is what fails a run that broke off during preparation, where the error count is
    // still 0.
    m_succeeded = !m_cancel && m_errorCount == 0 && !m_paths[CalibratedImage].isEmpty();
    emit sigProcessEnd(0, 0);
}

void ovEzSensorP::slotSignalsEnd(uint, long)
{
    // Only running states return to 0; the -1 of a failed start stays readable through state().
    if (m_state > 0)
        m_state = 0;
}

void ovEzSensorP::slotCancelAcquisition()
{
    // The flag is set before the abort, so events the abort causes emit no second close, and the
    // closing slot ends the run without writing. With no stage open, only the flag is set.
    m_cancel = true;
    if (m_acquisitionOpen)
    {
        m_detector->abortAcquisition();
        emit sigImgAcquisition(1, 0);
    }
    else if (m_calibrationOpen)
    {
        m_detector->abortCalibration();
        emit sigImgCalibration(1, 0);
    }
}
