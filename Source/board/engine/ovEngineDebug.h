// Diagnostics of the image routines. Intermediate images are handed to a viewer that the
// application installs (a Qt window keyed by title); routines never open windows of their
// own, and nothing is shown unless the function debug mode is on. Text meant for a
// developer goes to the logging category below, which is off by default.
#pragma once

#include <QLoggingCategory>
#include <QString>

#include <opencv2/core.hpp>

#include <functional>

Q_DECLARE_LOGGING_CATEGORY(lcEngine)

namespace ovEngineDebug {
using Viewer = std::function<void(const QString& title, const cv::Mat& image)>;

// The image manager mirrors its function debug mode here when it changes.
void setDebugMode(bool on);
bool isDebugMode();

// Installs the viewer (an empty function removes it). Set from the GUI thread.
void setViewer(Viewer viewer);

// Hands a copy of the image to the viewer, only in debug mode and only when one is installed.
void show(const QString& title, const cv::Mat& image);

// Level-0 diagnostic line of the log hub (log panel only).
void logLine(const QString& text);
// A real number in the log's shortest form.
QString number(double value);
} // namespace ovEngineDebug
