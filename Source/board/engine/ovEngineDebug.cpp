#include "board/engine/ovEngineDebug.h"

#include "shell/ovLog.h"

#include <QLocale>

#include <atomic>

Q_LOGGING_CATEGORY(lcEngine, "orvi.engine", QtWarningMsg)

namespace {
std::atomic<bool> g_debugMode{false};

ovEngineDebug::Viewer& viewerSlot()
{
    static ovEngineDebug::Viewer* viewer = new ovEngineDebug::Viewer;
    return *viewer;
}
} // namespace

namespace ovEngineDebug {
void setDebugMode(bool on)
{
    g_debugMode.store(on);
}

bool isDebugMode()
{
    return g_debugMode.load();
}

void setViewer(Viewer viewer)
{
    viewerSlot() = std::move(viewer);
}

void show(const QString& title, const cv::Mat& image)
{
    if (!isDebugMode() || !viewerSlot() || image.empty())
        return;
    viewerSlot()(title, image.clone());
}

void logLine(const QString& text)
{
    ovLog::log(text, 0);
}

QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
} // namespace ovEngineDebug
