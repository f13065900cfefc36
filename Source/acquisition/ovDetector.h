#pragma once

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

// What a detector reports while a stage runs: kind 0 message, 1 status, 2 to 4 error; status
// 21 progress (0 waiting, above 100 done), 22 capturing.
struct ovDetectorEvent
{
    int kind = 0;
    int status = 0;
    int progress = 0;
    QString text;
};

// A flat-panel detector as the acquisition run drives it: prepare the device, take a raw frame,
// calibrate it into the corrected image. Stages run asynchronously; their events may arrive
// on any thread, so a sink only records plain values and emits signals.
class ovDetector
{
public:
    using EventSink = std::function<void(const ovDetectorEvent&)>;
    static constexpr int kEventStatus = 1;
    static constexpr int kStatusProgress = 21;
    static constexpr int kStatusCapturing = 22;

    virtual ~ovDetector() = default;

    // Above 0 when one detector is ready; 0 or below is an error code, with its text in `error`.
    virtual int prepare(QString& error) = 0;
    // A text of the detector's settings profile ("IPReIndex").
    virtual QString profileText(const QString& key) = 0;
    virtual QSize frameSize() const = 0;
    virtual QSize imageSize() const = 0;
    // Starts taking a frame into `frame` (frameSize samples); false when it cannot start.
    virtual bool startAcquisition(uint16_t* frame, const EventSink& sink) = 0;
    virtual void abortAcquisition() = 0;
    // Ends the stage; the frame buffer is no longer written after it returns.
    virtual void closeAcquisition() = 0;
    virtual bool startCalibration(unsigned mode, uint16_t* frame, const EventSink& sink) = 0;
    virtual void abortCalibration() = 0;
    virtual void closeCalibration() = 0;
    // The corrected image (imageSize samples) cut from the calibrated frame.
    virtual void cutImage(const uint16_t* frame, uint16_t* image) = 0;
    virtual void log(const QString&) {}
};
