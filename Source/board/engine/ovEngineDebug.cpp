#include "board/engine/ovEngineDebug.h"

#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "base/ovLog.h"

#include <QLocale>

Q_LOGGING_CATEGORY(lcEngine, "orvi.engine", QtWarningMsg)

namespace {
ovEngineDebug::Viewer& viewerSlot()
{
    static ovEngineDebug::Viewer* viewer = new ovEngineDebug::Viewer;
    return *viewer;
}

// Carries the image routines' diagnostics to the debug viewer, the log hub and the engine's
// logging category.
class EngineSink final : public ovImagingDiagnostics::Sink
{
public:
    void showImage(const std::string& title, const cv::Mat& image) override
    {
        if (viewerSlot())
            viewerSlot()(QString::fromStdString(title), image);
    }
    void logLine(const std::string& text) override { ovLog::log(QString::fromStdString(text), 0); }
    void trace(const std::string& text) override { qCDebug(lcEngine).noquote() << QString::fromStdString(text); }
    bool traceEnabled() const override { return lcEngine().isDebugEnabled(); }
};

EngineSink g_sink;
// Installed when the engine is loaded, so routines report wherever the engine runs.
const bool g_installed = (ovImagingDiagnostics::setSink(&g_sink), true);
} // namespace

namespace ovEngineDebug {
void setDebugMode(bool on)
{
    ovImagingDiagnostics::setDebugMode(on);
}

bool isDebugMode()
{
    return ovImagingDiagnostics::isDebugMode();
}

void setViewer(Viewer viewer)
{
    viewerSlot() = std::move(viewer);
}

void show(const QString& title, const cv::Mat& image)
{
    ovImagingDiagnostics::show(title.toStdString(), image);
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
