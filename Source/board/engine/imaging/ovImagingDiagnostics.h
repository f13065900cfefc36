// Diagnostics of the image routines, without Qt. The routines hand intermediate images and
// developer lines to a sink that the application installs (the inspection engine forwards them
// to its debug viewer, the log hub and its logging category); without a sink nothing happens.
// Images are shown only in the function debug mode.
#pragma once

#include <opencv2/core.hpp>

#include <string>

namespace ovImagingDiagnostics {

class Sink
{
public:
    virtual ~Sink() = default;
    // An intermediate image (a copy the sink may keep), only in debug mode.
    virtual void showImage(const std::string& title, const cv::Mat& image) = 0;
    // A level-0 diagnostic line of the log panel.
    virtual void logLine(const std::string& text) = 0;
    // A developer trace, off unless the engine's logging category is enabled.
    virtual void trace(const std::string& text) = 0;
    // Whether traces are wanted at all, so routines skip building their text.
    virtual bool traceEnabled() const = 0;
};

// Installed once by the application before inspections run; null removes it. The sink must
// outlive every routine that may call it and be callable from worker threads.
void setSink(Sink* sink);

void setDebugMode(bool on);
bool isDebugMode();

void show(const std::string& title, const cv::Mat& image);
void logLine(const std::string& text);
bool traceEnabled();
void trace(const std::string& text);

// A real number in the shortest form that reads back to the same value.
std::string number(double value);

// printf-style text for diagnostic lines, cut at 511 bytes.
__attribute__((format(printf, 1, 2))) std::string textf(const char* pattern, ...);
} // namespace ovImagingDiagnostics
