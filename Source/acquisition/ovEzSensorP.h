#pragma once

#include "acquisition/ovDetector.h"

#include <QDateTime>
#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class ovProgressDialog;

// One detector run: initialise the detector, take a raw frame, calibrate it, and leave both as
// headerless 16-bit RAW files whose paths the caller reads. The stages follow each other
// through signals; a detector's events may come from its own thread and reach the stages
// queued in the GUI thread.
class ovEzSensorP : public QObject
{
    Q_OBJECT
public:
    enum PathKind
    {
        RawFrame = 0,
        CalibratedImage = 2
    };

    static ovEzSensorP* instance();
    ~ovEzSensorP() override;

    // The detector the next run uses: the maker's SDK when its libraries are installed beside
    // the program, else the simulated one.
    void setDetector(std::unique_ptr<ovDetector> detector);
    ovDetector* detector() const { return m_detector.get(); }
    void setSaveFolder(const QString& folder);
    QString saveFolder() const { return m_saveFolder; }

    QString storedPath(int kind) const;
    int state() const { return m_state; }
    int errorCount() const { return m_errorCount; }
    QString lastError() const { return m_lastError; }
    int ipIndex() const { return m_ipIndex; }
    bool isCancelled() const { return m_cancel; }
    // The last run ended with its calibrated image written and was not cancelled.
    bool lastRunSucceeded() const { return m_succeeded; }
    ovProgressDialog* progressDialog() const { return m_dialog; }

    // The index of an image-processing entry such as "  512": leading blanks and control
    // characters skipped, the decimal number read as far as it goes; -1 when nothing is left.
    static int parseIpEntry(const QString& entry);
    static unsigned calibrationMode(int ipIndex);
    // "yyyy-MM-dd_hh-mm-ss_<tag>_<w>x<h>.raw".
    static QString frameFileName(const QDateTime& when, const QString& tag, const QSize& size);
    // Writes the samples through a temporary file renamed only when every byte is written.
    static bool writeFrame(const QString& path, const uint16_t* samples, size_t count, QString* error = nullptr);

signals:
    void sigImgAcquisition(uint iPara1, long lPara2);
    void sigImgCalibration(uint iPara1, long lPara2);
    void sigImgProcessing(uint iPara1, long lPara2);
    void sigProcessEnd(uint iPara1, long lPara2);
    void sigUpdateAcquistionState(int state);

public slots:
    void slotStartImgAcquistion();
    void slotAcquisition(uint iPara1, long lPara2);
    void slotCalibration(uint iPara1, long lPara2);
    void slotImgProcess(uint iPara1, long lPara2);
    void slotSignalsEnd(uint iPara1, long lPara2);
    void slotCancelAcquisition();

private:
    ovEzSensorP();
    bool initialise();
    void onAcquisitionEvent(const ovDetectorEvent& event);
    void onCalibrationEvent(const ovDetectorEvent& event);
    void endRun();

    std::unique_ptr<ovDetector> m_detector;
    ovProgressDialog* m_dialog = nullptr;
    QString m_saveFolder;
    QString m_paths[3];
    std::vector<uint16_t> m_frame;
    std::vector<uint16_t> m_image;
    QSize m_frameSize;
    QSize m_imageSize;
    std::atomic<int> m_state{0};
    std::atomic<int> m_errorCount{0};
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_acquisitionOpen{false};
    std::atomic<bool> m_calibrationOpen{false};
    QString m_lastError;
    int m_ipIndex = 1;
    bool m_saveFiles = true;
    bool m_succeeded = false;
};
