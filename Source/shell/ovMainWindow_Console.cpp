// Command lines handed to the main window by the program entry or by a later start.

#include "shell/ovMainWindow.h"

#include "base/ovLog.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_OutsideWrites.h"
#include "docks/ovDock_Templates.h"
#include "image/ovImage.h"
#include "platform/ovSaveFile.h"
#include "ribbons/ovRibbonBase.h"
#include "shell/ovConsoleParameters.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPixmap>
#include <QPointer>
#include <QSaveFile>

#include <cstdio>

int ovMainWindow::slotProcessConsoleParameters(QString parameters)
{
    using namespace ovConsoleParameters;
    const Command command = parse(parameters);
    if (command.action == Action::Raise)
    {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        show();
        raise();
        activateWindow();
        return 0;
    }
    if (m_libraryShown)
        slotSwitchToLibrary(false);
    for (const QString& part : command.parts)
        ovLog::instance()->showLogInfo(QStringLiteral("console parameters : %1").arg(part), 0);

    if (command.action == Action::ShowVersion)
    {
        showNotice(QStringLiteral("ORVI Version : ") + versionText());
        return -1;
    }
    if (command.action == Action::ShowUsage)
    {
        for (const QString& line : usageLines())
        {
            std::fputs(line.toLocal8Bit().constData(), stdout);
            std::fputc('\n', stdout);
        }
        std::fflush(stdout);
        return -1;
    }
    if (m_commandImporting)
    {
        // After the files of the command before it, which are still being read.
        m_pendingCommands.append(command.options);
        return 0;
    }
    if (!isTemplateLibraryReady() || !m_pendingCommands.isEmpty())
    {
        // Kept in arrival order; they run as soon as the library has been built.
        ovLog::instance()->showLogInfo(tr("The command line waits for the template library to be built."), 0);
        m_pendingCommands.append(command.options);
        return 0;
    }
    runCommandOptions(command.options);
    return 0;
}

bool ovMainWindow::isTemplateLibraryReady() const
{
    return !m_templatesDock || m_templatesDock->isLibraryReady();
}

void ovMainWindow::slotRunPendingCommands()
{
    // A command may start another build of the library (a folder change); the rest then waits
    // for that one.
    while (!m_pendingCommands.isEmpty() && isTemplateLibraryReady() && !m_commandImporting)
        runCommandOptions(m_pendingCommands.takeFirst());
}

void ovMainWindow::runCommandOptions(const QList<QPair<QString, QString>>& options)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();

    // Files first, then templates, then the rest in command-line order, whatever the order
    // on the command line was.
    QStringList files;
    QStringList templates;
    QList<QPair<QString, QString>> rest;
    for (const auto& option : options)
    {
        if (option.first == QLatin1String("-f"))
            files.append(option.second);
        else if (option.first == QLatin1String("-t"))
            templates.append(option.second);
        else
            rest.append(option);
    }
    // Paths are only ever read as images, never run. A large picture is read beside the window;
    // the rest of the command follows once it is shown.
    m_commandImporting = true;
    QPointer<ovMainWindow> window(this);
    manager->importImageFiles(files, false, false, ovCore_ImageManager::Reading::BesideWindow,
                              [window, files, templates, rest](const QList<ovImage*>& images, bool read) {
                                  if (!window)
                                      return;
                                  window->m_commandImporting = false;
                                  window->runCommandRest(templates, rest,
                                                         read               ? QString()
                                                         : images.isEmpty() ? files.last()
                                                                            : images.last()->name());
                                  // Commands that came meanwhile, from the event loop rather than inside the import.
                                  if (!window->m_pendingCommands.isEmpty())
                                      QMetaObject::invokeMethod(window, &ovMainWindow::slotRunPendingCommands,
                                                                Qt::QueuedConnection);
                              });
}

void ovMainWindow::runCommandRest(const QStringList& templates, const QList<QPair<QString, QString>>& rest,
                                  const QString& unread)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // Found or not, the current image is inspected by the void inspection tab, when the program
    // has one; without it the template is applied all the same, which is no failure.
    const QPointer<ovMainWindow> self(this);
    const auto inspectVoids = [self](const QString& name) {
        if (!self)
            return;
        auto* voidTab = qobject_cast<ovRibbonBase*>(
            self->m_topRibbon ? self->m_topRibbon->ribbonByName(QStringLiteral("VOID INSPECTION")) : nullptr);
        if (!voidTab || !voidTab->inspectCurrentImage())
            ovLog::instance()->showLogInfo(
                tr("No void inspection tab: %1 was applied without void inspection.").arg(name), 0);
    };
    for (int next = 0; next < templates.size(); ++next)
    {
        const QString& name = templates.at(next);
        // The files were left unread for an image the user chose meanwhile: no template is laid
        // on that one in their place.
        if (!unread.isEmpty())
        {
            ovLog::instance()->showLogInfo(tr("Image %1 was not judged with template %2").arg(unread, name), 2);
            continue;
        }
        if (m_templatesDock && m_templatesDock->selectTemplate(name))
        {
            // With the board inspection installed the board is judged by its road, as a line's
            // board is, and its voids looked at once it is; without it the template is only
            // applied.
            ovCore_BoardInspector* board = manager->boardInspector();
            ovImage* image = manager->processingImage();
            if (board && image && !image->isTemplate() && m_templatesDock->templateNamed(name))
            {
                manager->selectTemplate(name);
                const QString imageName = image->name();
                // What follows on the command line ("-p", "-g", a next template) takes the judged
                // board, and a later command waits for this one as it waits for its files.
                m_commandImporting = true;
                const QStringList after = templates.mid(next + 1);
                board->judgeBoard(image, true, [self, inspectVoids, imageName, name, after, rest](bool judged) {
                    if (!judged)
                        ovLog::instance()->showLogInfo(
                            tr("Image %1 was not judged with template %2").arg(imageName, name), 2);
                    inspectVoids(name);
                    if (!self)
                        return;
                    self->m_commandImporting = false;
                    self->runCommandRest(after, rest, QString());
                    if (!self->m_pendingCommands.isEmpty())
                        QMetaObject::invokeMethod(self, &ovMainWindow::slotRunPendingCommands, Qt::QueuedConnection);
                });
                return;
            }
            m_templatesDock->slotApplyTemplateToCurrentImage();
        }
        else
            ovLog::instance()->showLogInfo(tr("Template %1 is not in the template library").arg(name), 2);
        inspectVoids(name);
    }

    for (const auto& option : rest)
    {
        const QString& key = option.first;
        const QString& value = option.second;
        if (key == QLatin1String("-xp") || key == QLatin1String("-yp") || key == QLatin1String("-c"))
        {
            double size = 0.0;
            // A pixel size of 0 or below would turn every length into 0 or infinity.
            if (!ovConsoleParameters::readPixelSize(value, &size))
            {
                ovLog::instance()->showLogInfo(
                    tr("Calibration refused, not a pixel size above 0: %1 %2").arg(key, value), 2);
                continue;
            }
            manager->setImageCalibrationDefaultUnit(nullptr, size, size);
        }
        else if (key == QLatin1String("-p"))
        {
            saveActiveView(value);
        }
        else if (key == QLatin1String("-g"))
        {
            const int result = manager->generateReport(value, QString());
            if (result != ovCore_ImageManager::ReportWritten)
                ovLog::instance()->showLogInfo(tr("No report written to %1 (result %2).").arg(value).arg(result), 2);
        }
        else if (key == QLatin1String("-r"))
        {
            if (value == QLatin1String("all"))
                manager->slotRemoveAllVImages();
        }
    }
}

bool ovMainWindow::saveActiveView(const QString& path)
{
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (path.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
    {
        ovLog::instance()->showLogInfo(tr("View not saved, unknown picture type [%1]").arg(path), 2);
        return false;
    }
    // The picture the capture makes: the image's own pixels as rendered, at the capture quality,
    // with its visible tools; never a grab of the view's widget with its margins.
    const QPixmap picture = ovCore_ImageManager::instance()->captureActiveView();
    if (picture.isNull())
    {
        ovLog::instance()->showLogInfo(tr("No view to save [%1]").arg(path), 2);
        return false;
    }
    // A command line is no right to the template library's files, whoever handed it over.
    if (!ovOutsideWrites::refuseWrite(tr("Saving the view"), path).isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, format.constData()) || !ovCommitSaveFile(file))
    {
        file.cancelWriting();
        ovLog::instance()->showLogInfo(tr("View not saved [%1]").arg(path), 2);
        return false;
    }
    ovLog::instance()->showLogInfo(tr("View saved [%1]").arg(path), 1);
    return true;
}
