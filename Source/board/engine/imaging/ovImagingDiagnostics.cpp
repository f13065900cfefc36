/*
 * Passes images and text from the imaging routines to an installed sink, and holds the debug
 * switch that gates the images. Sink, switch and listener are process-wide atomics, so they can be
 * changed while worker threads read them.
 */
#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "board/engine/imaging/ovImagingDiagnosticsMode.h"

#include <atomic>
#include <charconv>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<bool> g_debugMode{false};
std::atomic<ovImagingDiagnostics::Sink*> g_sink{nullptr};
std::atomic<ovImagingDiagnostics::ModeListener> g_modeListener{nullptr};
} // namespace

namespace ovImagingDiagnostics {
void setSink(Sink* sink)
{
    g_sink.store(sink);
}

void setDebugMode(bool on)
{
    g_debugMode.store(on);
    // The new mode is stored first, so a listener that calls isDebugMode sees it. It runs on the
    // caller's thread.
    if (ModeListener listener = g_modeListener.load())
        listener(on);
}

void setModeListener(ModeListener listener)
{
    g_modeListener.store(listener);
}

bool isDebugMode()
{
    return g_debugMode.load();
}

void show(const std::string& title, const cv::Mat& image)
{
    // The pointer is read once, so a concurrent setSink(nullptr) cannot make it null between test
    // and call.
    Sink* sink = g_sink.load();
    if (!sink || !isDebugMode() || image.empty())
        return;
    sink->showImage(title, image.clone());
}

void logLine(const std::string& text)
{
    if (Sink* sink = g_sink.load())
        sink->logLine(text);
}

bool traceEnabled()
{
    Sink* sink = g_sink.load();
    return sink && sink->traceEnabled();
}

void trace(const std::string& text)
{
    if (Sink* sink = g_sink.load())
        sink->trace(text);
}

std::string number(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
    // to_chars writes no terminating zero, so the end comes from result.ptr.
    return std::string(buffer, result.ptr);
}

std::string textf(const char* pattern, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}
} // namespace ovImagingDiagnostics
