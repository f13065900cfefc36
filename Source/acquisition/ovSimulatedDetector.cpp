/*
 * Plays an X-ray detector in software: it paints a board scene, lays a fixed dark and gain pattern
 * and noise over it, and later takes that pattern out again. The pattern is made once at
 * construction, so acquisition and calibration work from the same numbers. Both run as jobs on one
 * worker, tracked in m_work, and report through the caller's sink on that worker's thread. The
 * flag m_abort ends a job early; a start clears it once the job before has finished.
 */
#include "acquisition/ovSimulatedDetector.h"

#include "base/ovExecutor.h"

#include <QThread>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {
// The exposure waits in short steps so an abort is seen at once.
bool waitOrAbort(const std::atomic<bool>& abort, int ms)
{
    // 60 ms makes 12 sleeps with a look at the flag before each; zero or a negative time skips the
    // loop and leaves just the final check.
    for (int waited = 0; waited < ms; waited += 5)
    {
        if (abort.load())
            return false;
        QThread::msleep(5);
    }
    return !abort.load();
}
} // namespace

ovSimulatedDetector::ovSimulatedDetector(const Options& options)
    : m_options(options),
      m_pool(ovExecutor::instance()->makePool(QStringLiteral("detector"), 1, ovExecutor::Stage::Work))
{
    // The program's end aborts a frame or a calibration being taken, as closing the panel does.
    std::atomic<bool>* abort = &m_abort;
    m_pool->setCancel([abort] { *abort = true; });
    makePanel();
}

ovSimulatedDetector::ovSimulatedDetector() : ovSimulatedDetector(Options()) {}

ovSimulatedDetector::~ovSimulatedDetector()
{
    // The job holds plain pointers to m_dark, m_gain and m_abort, so it has to end before they go;
    // raising the flag first keeps that wait short.
    m_abort = true;
    m_work.waitForFinished();
}

void ovSimulatedDetector::makePanel()
{
    const int w = m_options.frame.width();
    const int h = m_options.frame.height();
    cv::Mat dark(h, w, CV_32F);
    cv::Mat gain(h, w, CV_32F);
    cv::RNG rng(m_options.seed);
    rng.fill(dark, cv::RNG::NORMAL, 800.0, 25.0);
    // Readout columns with their own offset, and a gain falling towards the panel's corners.
    for (int x = 0; x < w; x += 64)
        dark.colRange(x, std::min(w, x + 32)) += 40.0;
    // Before the wobble the gain is 1.0 at the centre and 0.7 in the first corner: 1.0 - 0.6 *
    // (0.25 + 0.25).
    for (int y = 0; y < h; ++y)
    {
        float* g = gain.ptr<float>(y);
        for (int x = 0; x < w; ++x)
        {
            const double dx = (x - w / 2.0) / w;
            const double dy = (y - h / 2.0) / h;
            g[x] = static_cast<float>(1.0 - 0.6 * (dx * dx + dy * dy));
        }
    }
    cv::Mat wobble(h, w, CV_32F);
    rng.fill(wobble, cv::RNG::NORMAL, 0.0, 0.02);
    gain += wobble;
    m_dark.assign(dark.begin<float>(), dark.end<float>());
    m_gain.assign(gain.begin<float>(), gain.end<float>());
}

int ovSimulatedDetector::prepare(QString& error)
{
    if (m_options.prepareCode <= 0)
        error = QStringLiteral("Simulated detector error %1").arg(m_options.prepareCode);
    return m_options.prepareCode;
}

QString ovSimulatedDetector::profileText(const QString& key)
{
    return key == QLatin1String("IPReIndex") ? m_options.ipEntry : QString();
}

QSize ovSimulatedDetector::frameSize() const
{
    return m_options.frame;
}

QSize ovSimulatedDetector::imageSize() const
{
    return m_options.frame - QSize(2 * m_options.border, 2 * m_options.border);
}

// The frame must hold width times height samples and stay alive until the job has ended. Not to be
// called from the sink, which runs inside the very job this would wait for.
bool ovSimulatedDetector::startAcquisition(uint16_t* frame, const EventSink& sink)
{
    m_work.waitForFinished();
    // Cleared only after the wait, or the earlier job could miss its abort and run on.
    m_abort = false;
    const Options options = m_options;
    const std::vector<float>* dark = &m_dark;
    const std::vector<float>* gain = &m_gain;
    std::atomic<bool>* abort = &m_abort;
    m_work = m_pool->run([options, dark, gain, abort, frame, sink] {
        sink({ovDetector::kEventStatus, ovDetector::kStatusProgress, 0, QString()});
        if (!waitOrAbort(*abort, options.exposureMs))
        {
            if (!options.silentAbort)
                sink({2, 0, 0, QStringLiteral("Acquisition aborted")});
            return;
        }
        sink({ovDetector::kEventStatus, ovDetector::kStatusCapturing, 0, QString()});
        if (options.failAcquisition)
        {
            sink({2, 0, 0, QStringLiteral("Frame transfer failed")});
            return;
        }
        // The scene: a board with a grid of solder balls and a row of pads, X-ray dark where
        // metal absorbs.
        const int w = options.frame.width();
        const int h = options.frame.height();
        cv::Mat scene(h, w, CV_32F, cv::Scalar(30000));
        cv::rectangle(scene, cv::Rect(w / 10, h / 10, w * 8 / 10, h * 8 / 10), cv::Scalar(24000), cv::FILLED);
        for (int gy = 0; gy < 8; ++gy)
            for (int gx = 0; gx < 8; ++gx)
                cv::circle(scene, cv::Point(w / 4 + gx * w / 16, h / 4 + gy * h / 16), w / 60, cv::Scalar(9000),
                           cv::FILLED, cv::LINE_AA);
        // Multiplying before dividing keeps rounding from adding up: at width 1040 the last pad
        // starts 9 * 1040 / 17 = 550 samples after the first, not 9 * 61 = 549.
        for (int i = 0; i < 10; ++i)
            cv::rectangle(scene, cv::Rect(w / 5 + i * w / 17, h * 8 / 10, w / 40, h / 30), cv::Scalar(12000),
                          cv::FILLED);
        cv::GaussianBlur(scene, scene, cv::Size(5, 5), 1.2);
        cv::Mat noise(h, w, CV_32F);
        cv::RNG rng(options.seed + 17);
        rng.fill(noise, cv::RNG::NORMAL, 0.0, 1.0);
        for (int y = 0; y < h; ++y)
        {
            if (abort->load())
                break;
            const float* s = scene.ptr<float>(y);
            const float* n = noise.ptr<float>(y);
            uint16_t* out = frame + size_t(y) * w;
            for (int x = 0; x < w; ++x)
            {
                const size_t i = size_t(y) * w + x;
                // Photon noise grows with the signal's square root.
                const float signal = s[x] * (*gain)[i];
                // With signal 30000, n[x] 1 and dark 800 this gives 30000 + 173.2 + 800, about
                // 30973.
                const float value = signal + std::sqrt(std::max(signal, 1.0f)) * n[x] + (*dark)[i];
                // Clamped first, since converting an out-of-range float to uint16_t is undefined.
                out[x] = static_cast<uint16_t>(std::clamp(value, 0.0f, 65535.0f));
            }
        }
        // The break above also lands here, with the remaining rows unwritten, so such a frame must
        // not be reported as complete.
        if (abort->load())
        {
            if (!options.silentAbort)
                sink({2, 0, 0, QStringLiteral("Acquisition aborted")});
            return;
        }
        sink({ovDetector::kEventStatus, ovDetector::kStatusProgress, 101, QString()});
    });
    // Refused once the program's end began: nothing was started.
    return !m_work.isCanceled();
}

void ovSimulatedDetector::abortAcquisition()
{
    m_abort = true;
}

// Returns once the worker no longer writes to the frame. The flag may stay raised, as the next
// start clears it.
void ovSimulatedDetector::closeAcquisition()
{
    m_abort = true;
    m_work.waitForFinished();
}

// The mode is only kept for lastCalibrationMode() and does not change the correction. One pass per
// frame: a second would subtract the offset again.
bool ovSimulatedDetector::startCalibration(unsigned mode, uint16_t* frame, const EventSink& sink)
{
    m_work.waitForFinished();
    m_abort = false;
    m_mode = mode;
    const Options options = m_options;
    const std::vector<float>* dark = &m_dark;
    const std::vector<float>* gain = &m_gain;
    std::atomic<bool>* abort = &m_abort;
    m_work = m_pool->run([options, dark, gain, abort, frame, sink] {
        sink({ovDetector::kEventStatus, ovDetector::kStatusProgress, 0, QString()});
        if (!waitOrAbort(*abort, options.exposureMs / 2) || options.failCalibration)
        {
            // silentAbort hides a plain abort only; a failure asked for in the options is reported
            // either way.
            if (!options.silentAbort || options.failCalibration)
                sink({2, 0, 0, QStringLiteral("Calibration aborted")});
            return;
        }
        // Offset and gain correction in place.
        const size_t count = size_t(options.frame.width()) * options.frame.height();
        for (size_t i = 0; i < count; ++i)
        {
            // A sample of 30800 with dark 800 and gain 0.75 becomes 40000. The floor of 0.05 keeps
            // the divisor away from zero.
            const float value = (frame[i] - (*dark)[i]) / std::max((*gain)[i], 0.05f);
            frame[i] = static_cast<uint16_t>(std::clamp(value, 0.0f, 65535.0f));
        }
        sink({ovDetector::kEventStatus, ovDetector::kStatusProgress, 101, QString()});
    });
    // Refused once the program's end began: nothing was started.
    return !m_work.isCanceled();
}

void ovSimulatedDetector::abortCalibration()
{
    m_abort = true;
}

void ovSimulatedDetector::closeCalibration()
{
    m_abort = true;
    m_work.waitForFinished();
}

// Copies on the caller's thread without waiting for the worker, so the job must have ended. The
// image rows are packed: with width 1040 and border 8, sample 8 * 1040 + 8 of the frame becomes
// sample 0.
void ovSimulatedDetector::cutImage(const uint16_t* frame, uint16_t* image)
{
    const int w = m_options.frame.width();
    const QSize out = imageSize();
    for (int y = 0; y < out.height(); ++y)
        std::copy_n(frame + size_t(y + m_options.border) * w + m_options.border, out.width(),
                    image + size_t(y) * out.width());
}
