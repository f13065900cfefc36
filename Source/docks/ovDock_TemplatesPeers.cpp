/*
 * Carries the dock's requests to the image manager singleton and shows the real message boxes,
 * dialogs and file pickers. Most methods pass their arguments straight on and return what comes
 * back. deleteTemplates does more: it brings listed but unloaded templates into the manager, lets
 * the manager delete, removes unreadable leftovers itself and then checks the disk. No state is
 * kept here and the methods do not call one another, so a subclass can replace one without
 * affecting the rest.
 */
#include "docks/ovDock_TemplatesPeers.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateFile.h"
#include "base/ovUserDatabase.h"
#include "image/ovImage.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "shell/ovUserManagerment.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

ovImage* ovDock_TemplatesPeers::loadTemplate(const QFileInfo& file)
{
    // Listed now, read when first used: a library of any size opens at once.
    return ovCore_ImageManager::instance()->listTemplate(file.absoluteFilePath());
}

ovImage* ovDock_TemplatesPeers::readTemplate(const QFileInfo& file)
{
    return ovCore_ImageManager::instance()->readTemplateFile(file.absoluteFilePath());
}

void ovDock_TemplatesPeers::addTemplate(ovImage* templ)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // Registered first, announced second. deleteTemplates uses registerTemplate alone, as its
    // templates are about to go and need no announcement.
    manager->registerTemplate(templ);
    manager->addImage(templ, true);
}

void ovDock_TemplatesPeers::clearAllTemplates()
{
    ovCore_ImageManager::instance()->clearAllTemplates();
}

bool ovDock_TemplatesPeers::removeTemplate(ovImage* templ)
{
    return ovCore_ImageManager::instance()->removeTemplate(templ);
}

bool ovDock_TemplatesPeers::renameTemplateFiles(const QString& oldName, const QString& newName)
{
    return ovCore_ImageManager::instance()->renameTemplateFiles(oldName, newName);
}

QStringList ovDock_TemplatesPeers::deleteTemplates(const QStringList& names)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString folder = ovSettings::instance()->templateDir();
    // Templates that are not loaded lose their files too: they are read (for the name of
    // their picture) and handed to the manager with the loaded ones.
    QStringList loaded;
    for (ovImage* templ : manager->templates())
        loaded << templ->name();
    QStringList unreadable;
    for (const QString& name : names)
    {
        // The name is checked before a path is built from it, so an unsafe one touches no file
        // here.
        if (loaded.contains(name) || !ovCore_TemplateFile::isSafeName(name))
            continue;
        const QString xml = ovCore_TemplateFile::xmlPath(folder, name);
        if (!QFileInfo::exists(xml))
            continue;
        if (ovImage* templ = manager->readTemplateFile(xml))
        {
            manager->registerTemplate(templ);
            // Noted so that a name listed twice is read and registered once.
            loaded << name;
        }
        else
        {
            unreadable << name;
        }
    }
    // Gets the full list; the templates read above are registered by now, so the manager can find
    // them.
    manager->deleteTemplates(names);

    // A file that is no readable template is still a file of the library; its picture is
    // whichever known picture type carries its name.
    if (ovUserDatabase::instance()->isAdministrator())
    {
        // These files are removed directly and not through the manager, so the right is checked
        // here. For a user without it they stay on disk, and the last loop returns their names.
        for (const QString& name : qAsConst(unreadable))
        {
            QFile::remove(ovCore_TemplateFile::xmlPath(folder, name));
            for (const QString& type :
                 {QStringLiteral("bmp"), QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                  QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("gif"), QStringLiteral("xpm")})
            {
                // The loop does not stop at the first hit: a name with both a png and a tif
                // picture loses both.
                const QString picture = ovCore_TemplateFile::picturePath(folder, name, type);
                if (QFileInfo(picture).isFile())
                    QFile::remove(picture);
            }
        }
    }

    QStringList failed;
    for (const QString& name : names)
    {
        if (!ovCore_TemplateFile::isSafeName(name))
            continue;
        // Failure is read from the disk, not from return values: a name counts as failed while its
        // XML file still exists, whichever step was meant to remove it.
        if (QFileInfo::exists(ovCore_TemplateFile::xmlPath(folder, name)))
            failed << name;
    }
    return failed;
}

void ovDock_TemplatesPeers::applyTemplate(const QString& name)
{
    ovCore_ImageManager::instance()->applyTemplate(name);
}

void ovDock_TemplatesPeers::applyAlignmentScript(ovImage* image, ovImage* templ)
{
    ovCore_ImageManager::instance()->applyAlignmentScript(image, templ);
}

void ovDock_TemplatesPeers::writeTemplateFiles(ovImage* templ)
{
    ovCore_ImageManager::instance()->slotUpdateTemplateFileWithImage(templ);
}

void ovDock_TemplatesPeers::newTemplates()
{
    ovCore_ImageManager::instance()->slotNewTemplates();
}

void ovDock_TemplatesPeers::newTemplateFromCurrent()
{
    ovCore_ImageManager::instance()->slotNewTemplateFromCurrent();
}

QAbstractButton* ovDock_TemplatesPeers::runMessageBox(QMessageBox& box)
{
    box.exec();
    return box.clickedButton();
}

int ovDock_TemplatesPeers::execDialog(QDialog* dialog)
{
    // A null dialog counts as cancelled.
    return dialog ? dialog->exec() : QDialog::Rejected;
}

bool ovDock_TemplatesPeers::runLogIn()
{
    ovUserManagerment dialog;
    // Accepting the dialog is not enough: logging in without administrator rights gives false as
    // well.
    return dialog.execLogIn() == QDialog::Accepted && ovUserDatabase::instance()->isAdministrator();
}

QStringList ovDock_TemplatesPeers::openFileNames(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileNames(nullptr, caption, folder, filter);
}

QString ovDock_TemplatesPeers::existingDirectory(const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(nullptr, caption, folder,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

void ovDock_TemplatesPeers::revealFile(const QString& path)
{
    // The file manager opens the folder; no command line is built from the path.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}
