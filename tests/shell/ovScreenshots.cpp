// Takes a picture of the main window with each ribbon tab open, in a chosen language, for
// looking at the layout on a given screen (scripts/screenshots.sh runs it under a virtual
// display). Runs in a throw-away home, like the tests, so no real settings are touched.
//
//   ovScreenshots <output folder> [English|Korean|Chinese|Japanese]
#include "ovTestSupport.h"

#include "board/batch/ovbDialog_BatchTool.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovDialog_Calibration.h"
#include "image/ovImage.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovMainWindow.h"
#include "base/ovSidePrograms.h"

#include <QAction>
#include <QDir>
#include <QScreen>
#include <QTextStream>

namespace {
void settle(int ms)
{
    QTest::qWait(ms);
}

bool save(QWidget* widget, const QString& path)
{
    const bool ok = widget->grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "FAILED ") << path << '\n';
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    ovTest::prepareEnvironment();
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
    {
        QTextStream(stderr) << "usage: ovScreenshots <output folder> [language]\n";
        return 2;
    }
    const QDir out(args.at(1));
    QDir().mkpath(out.absolutePath());
    const QString language = args.value(2, QStringLiteral("English"));

    // No side programs (update checker, crash reporter) from a picture run.
    ovSidePrograms::setStarter([](const QString&, const QStringList&, QObject*) { return true; });
    ovMainWindow* window = ovMainWindow::instance();
    // No window manager runs on a virtual display: the window is given the whole screen itself.
    window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return 1;
    settle(500);
    ovTopRibbon* ribbon = window->topRibbon();
    if (language != QLatin1String("English"))
    {
        QAction* action = ribbon->languageAction(language);
        if (!action)
        {
            QTextStream(stderr) << "unknown language " << language << '\n';
            return 2;
        }
        action->trigger();
        settle(300);
    }
    // A sample board in the view, so that the pictures show the view's bar and tools too.
    const QString sample =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tutorials/pcb/board_good.png"));
    if (QFileInfo::exists(sample))
        ovCore_ImageManager::instance()->importImageFiles({sample});
    settle(500);

    int failures = 0;
    const QStringList tabs = ribbon->tabNames();
    for (int i = 0; i < tabs.size(); ++i)
    {
        ribbon->switchToTab(tabs.at(i));
        settle(400);
        if (!save(window, out.filePath(QStringLiteral("tab%1.png").arg(i, 2, 10, QLatin1Char('0')))))
            ++failures;
    }
    // The panels and dialogs whose texts have been cut on small screens.
    window->slotReportImages();
    settle(400);
    if (!save(window, out.filePath(QStringLiteral("report.png"))))
        ++failures;
    {
        ovbDialog_BatchTool batch;
        batch.show();
        settle(800);
        if (!save(&batch, out.filePath(QStringLiteral("batch.png"))))
            ++failures;
    }
    if (ovImage* image = ovCore_ImageManager::instance()->processingImage())
    {
        ovDialog_Calibration calibration(nullptr);
        calibration.setImage(image);
        calibration.setImageGroupTitle(QStringLiteral("Line"));
        calibration.setSourceValues({{QStringLiteral("Length"), 300.0}});
        calibration.show();
        settle(300);
        if (!save(&calibration, out.filePath(QStringLiteral("calibration_line.png"))))
            ++failures;
    }

    QTextStream(stdout) << "screen " << window->screen()->size().width() << 'x' << window->screen()->size().height()
                        << ", window " << window->width() << 'x' << window->height() << ", tabs: " << tabs.join(", ")
                        << '\n';
    return failures == 0 ? 0 : 1;
}
