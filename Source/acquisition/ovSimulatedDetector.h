#pragma once

#include "acquisition/ovDetector.h"

class ovWorkPool;

#include <QFuture>

#include <atomic>
#include <memory>
#include <vector>

// A detector without hardware, for tests and machines without one: a board with solder balls
// and pads under X-ray, with the panel's dark offset and gain pattern and photon noise, taken
// and calibrated on a worker thread that reports as the maker's SDK does.
class ovSimulatedDetector : public ovDetector
{
public:
    struct Options
    {
        QSize frame{1040, 1040};
        int border = 8;
        int exposureMs = 60;
        int prepareCode = 1;
        QString ipEntry = QStringLiteral("  1");
        bool failAcquisition = false; // the frame reports an error instead of completing
        bool failCalibration = false; // calibration reports an error instead of completing
        bool silentAbort = false;     // an abort ends the stage without an error event
        unsigned seed = 1;
    };
    explicit ovSimulatedDetector(const Options& options);
    ovSimulatedDetector();
    ~ovSimulatedDetector() override;

    int prepare(QString& error) override;
    QString profileText(const QString& key) override;
    QSize frameSize() const override;
    QSize imageSize() const override;
    bool startAcquisition(uint16_t* frame, const EventSink& sink) override;
    void abortAcquisition() override;
    void closeAcquisition() override;
    bool startCalibration(unsigned mode, uint16_t* frame, const EventSink& sink) override;
    void abortCalibration() override;
    void closeCalibration() override;
    void cutImage(const uint16_t* frame, uint16_t* image) override;

    unsigned lastCalibrationMode() const { return m_mode; }
    // The panel's offset and gain per sample, as the calibration removes them.
    const std::vector<float>& dark() const { return m_dark; }
    const std::vector<float>& gain() const { return m_gain; }

private:
    void makePanel();

    Options m_options;
    std::vector<float> m_dark;
    std::vector<float> m_gain;
    std::atomic<bool> m_abort{false};
    // The panel's one worker, ended by the executor at quit like every other.
    std::shared_ptr<ovWorkPool> m_pool;
    QFuture<void> m_work;
    unsigned m_mode = 0;
};
