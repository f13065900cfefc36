// The template folder and its index: building the tree, loading the templates, switching
// folders and taking over the earlier product's folder.
#include "docks/ovDock_Templates.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "docks/ovDock_TemplatesPeers.h"
#include "docks/ovModel_DockTemplate.h"
#include "docks/ovSortModel_DockTemplate.h"
#include "docks/ovTemplateNames.h"
#include "docks/ovTreeView_Templates.h"
#include "image/ovImage.h"
#include "platform/ovIniFile.h"
#include "platform/ovRegularFile.h"
#include "platform/ovSharedFolderFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardItem>
#include <QStandardPaths>

#include <opencv2/core.hpp>

#include <cstdio>

#include <memory>
#include <new>

namespace {
QString absoluteFolder(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The template files of a folder in folder order: files whose suffix is exactly "xml".
// A template's name is everything before the final ".xml", so "board.rev.xml" is the
// template "board.rev" and loads from the same file it was listed from.
QStringList templateFileNames(const QString& folder, QFileInfoList* entries = nullptr)
{
    QStringList names;
    const QFileInfoList list = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : list)
    {
        if (entry.suffix() != QLatin1String("xml"))
            continue;
        names << entry.completeBaseName();
        if (entries)
            entries->append(entry);
    }
    return names;
}

// Saves the chosen template folder in the settings at once. False (the log hub is told) when the
// file cannot be written: the store then names the previous folder again, as the file still does,
// or the running program would work in a folder that the next start no longer knows.
bool saveTemplateDir(const QString& folder)
{
    QSettings* store = ovSettings::instance()->store();
    const QString key = QStringLiteral("setTemplateDirName");
    const QVariant previous = store->value(key);
    store->setValue(key, folder);
    store->sync();
    if (ovIniFile::storedKeys(store->fileName()).value(key).toString() == folder)
        return true;
    if (previous.isNull())
        store->remove(key);
    else
        store->setValue(key, previous);
    return false;
}

QStandardItem* newGroupRow(const QString& name)
{
    auto* item = new QStandardItem(name);
    item->setCheckable(true);
    return item;
}

QStandardItem* newTemplateRow(const QString& name)
{
    auto* item = new QStandardItem(name);
    item->setCheckable(false);
    return item;
}

QStringList withoutRepeats(const QStringList& names)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& name : names)
    {
        if (seen.contains(name))
            continue;
        seen.insert(name);
        result << name;
    }
    return result;
}
} // namespace

QStringList ovDock_Templates::indexTemplates(const QString& group) const
{
    if (!m_index)
        return QStringList();
    return m_index->value(group + QStringLiteral("/Templates")).toStringList();
}

void ovDock_Templates::setIndexTemplates(const QString& group, const QStringList& names)
{
    if (!m_index)
        return;
    m_index->setValue(group + QStringLiteral("/Templates"), names);
    syncIndex();
}

bool ovDock_Templates::syncIndex()
{
    if (!m_index)
        return false;
    // An empty list has no text of its own in an INI file (QSettings would write "@Invalid()"),
    // and a missing "Templates" reads as the empty list: such keys are left out. The group keeps
    // its section through "LoadGroup", whose missing value reads true as well.
    for (const QString& group : m_index->childGroups())
    {
        const QString templates = group + QStringLiteral("/Templates");
        if (!m_index->contains(templates) || !m_index->value(templates).toStringList().isEmpty())
            continue;
        const QString load = group + QStringLiteral("/LoadGroup");
        if (!m_index->contains(load))
            m_index->setValue(load, true);
        m_index->remove(templates);
    }
    if (m_index->save())
        return true;
    if (QFileInfo(m_index->path()).isSymLink())
    {
        ovLog::log(tr("The template library index %1 has been replaced by a link; ORVI does not write through links, "
                      "so the index was not saved.")
                       .arg(m_index->path()),
                   2);
        return false;
    }
    ovLog::log(
        tr("The template library index %1 could not be saved; it keeps its previous contents.").arg(m_index->path()),
        2);
    return false;
}

void ovDock_Templates::openIndex()
{
    const QString folder = ovSettings::instance()->templateDir();
    const QString path = QDir(folder).filePath(indexFileName());
    ovLog::instance()->showLogInfo(QStringLiteral("Build template tree %1").arg(path), 0);

    // The index is rewritten at every build. A link in its place (the folder may be shared with
    // other users) would have ORVI read the file it points to and write the groups into it: the
    // link is set aside, never followed, and the index rebuilt from the folder.
    if (QFileInfo(path).isSymLink())
    {
        const QString target = QFileInfo(path).symLinkTarget();
        const QString aside = path + QStringLiteral(".link");
        QFile::remove(aside);
        const bool moved = std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0;
        if (!moved)
            std::remove(QFile::encodeName(path).constData());
        ovLog::log(tr("The template library index %1 is a link to %2; ORVI does not write through links. The link "
                      "was set aside as %3 and the index is rebuilt.")
                       .arg(path, target, moved ? aside : tr("(could not be moved)")),
                   2);
    }
    if (!QFileInfo::exists(path))
    {
        QSettings earlier(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ORVI"),
                          QStringLiteral("TemplateManagement"));
        const QString earlierFile = earlier.fileName();
        if (QFileInfo(earlierFile).isFile() && QFile::copy(earlierFile, path))
            QFile::remove(earlierFile);
    }

    if (m_index)
    {
        syncIndex();
        m_index->deleteLater();
        m_index = nullptr;
    }

    // A damaged index is set aside (never read half, never overwritten blindly) and a new
    // one is built from the folder, so the library still opens. Damage is also anything but a
    // regular file (a pipe would block the reader for good: it is never opened), and a value
    // that QSettings would decode through QDataStream (see ovIniFile): it would crash the first
    // read of its section, which no status shows beforehand.
    {
        QByteArray bytes;
        ovRegularFile::Error error = ovRegularFile::Error::None;
        QSettings::SettingsMap keys;
        const bool damaged = ovRegularFile::read(path, &bytes, ovIniFile::kMaxBytes, &error)
                                 ? !ovIniFile::isSafeText(bytes) || !ovIniFile::parse(bytes, keys)
                                 : error == ovRegularFile::Error::NotRegular || error == ovRegularFile::Error::TooLarge;
        if (damaged)
        {
            const QString aside = path + QStringLiteral(".damaged");
            QFile::remove(aside);
            // rename() moves whatever lies at the name without opening it.
            const bool moved =
                std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0;
            if (error == ovRegularFile::Error::NotRegular)
                ovLog::log(tr("The template library index %1 is not a regular file; it was set aside as %2 and is "
                              "rebuilt.")
                               .arg(path, moved ? aside : tr("(could not be moved)")),
                           2);
            else
                ovLog::log(tr("The template library index %1 is damaged; it was set aside as %2 and is rebuilt.")
                               .arg(path, moved ? aside : tr("(could not be moved)")),
                           2);
            if (!moved)
                std::remove(QFile::encodeName(path).constData());
        }
    }
    // Reads and writes never open the file at its name (see ovSharedFolderSettings); writes go
    // through a temporary file that replaces the index only when all of it is on the disk.
    m_index = new ovSharedFolderSettings(path, this);
    m_index->setAtomicSyncRequired(true);
}

void ovDock_Templates::buildTemplateTree()
{
    if (m_building)
    {
        // Pending events run during a build; a second build there would load everything twice.
        ovLog::log(tr("The template library is being built; the request is ignored."), 0);
        return;
    }
    m_building = true;
    ovCore_ImageManager::instance()->setTemplateListComplete(false);
    m_outOfMemory = false;
    m_view->setBuilding(true);
    m_rowsCreated = 0;
    m_filesFound = 0;

    openIndex();
    const QString folder = ovSettings::instance()->templateDir();
    m_index->setValue(defaultGroupName() + QStringLiteral("/LoadGroup"), true);

    const QStringList files = templateFileNames(folder);
    QStringList listed;
    QStringList loaded;
    const QStringList sections = m_index->childGroups();

    if (sections.size() == 1)
    {
        const QString name = sections.first();
        QStandardItem* group = newGroupRow(name);
        if (m_index->value(name + QStringLiteral("/LoadGroup"), true).toBool())
        {
            group->setCheckState(Qt::Checked);
            for (const QString& file : files)
                group->appendRow(newTemplateRow(file));
            m_rowsCreated += files.size();
            loaded << files;
        }
        listed << files;
        m_model->appendRow(group);
        QCoreApplication::processEvents();
    }
    else
    {
        for (const QString& name : sections)
        {
            QStandardItem* group = newGroupRow(name);
            const QStringList names = withoutRepeats(indexTemplates(name));
            if (m_index->value(name + QStringLiteral("/LoadGroup"), true).toBool())
            {
                group->setCheckState(Qt::Checked);
                for (const QString& templ : names)
                    group->appendRow(newTemplateRow(templ));
                m_rowsCreated += names.size();
                loaded << names;
            }
            listed << names;
            m_model->appendRow(group);
            QCoreApplication::processEvents();
        }
    }

    QStringList unlisted = files;
    m_filesFound = files.size();
    for (const QString& name : qAsConst(listed))
        unlisted.removeOne(name);
    setIndexTemplates(defaultGroupName(), unlisted);
    const QList<QStandardItem*> defaults = m_model->findItems(defaultGroupName(), Qt::MatchExactly);
    if (defaults.size() == 1)
    {
        for (const QString& name : qAsConst(unlisted))
            defaults.first()->appendRow(newTemplateRow(name));
        m_rowsCreated += unlisted.size();
        loaded << unlisted;
    }
    syncIndex();

    bool failed = false;
    try
    {
        loadTemplates(loaded);
    }
    catch (const cv::Exception&)
    {
        failed = true;
    }
    catch (const std::bad_alloc&)
    {
        failed = true;
    }
    if (failed)
    {
        m_building = false;
        m_built = true;
        handleOutOfMemory();
        emit sigTemplateLibraryBuilt();
        return;
    }

    ovLog::instance()->showLogInfo(QStringLiteral("Loaded template: %1/%2").arg(m_rowsCreated).arg(m_filesFound), 0);
    restoreExpansion();
    storeRecentGroups(m_index->childGroups());
    m_view->setBuilding(false);
    m_view->sortByColumn(0, Qt::AscendingOrder);
    m_building = false;
    m_built = true;
    // Only a build that listed the whole folder makes the list whole (one cut short by a
    // shortage of memory leaves it partial).
    ovCore_ImageManager::instance()->setTemplateListComplete(true);
    emit sigTemplateLibraryBuilt();
}

void ovDock_Templates::handleOutOfMemory()
{
    ovLog::instance()->showLogInfo(QStringLiteral("OpenCV Error: Insufficient memory"), 0);
    m_outOfMemory = true;
    m_view->setBuilding(false);
    QMessageBox box(QMessageBox::Warning, tr("Change Template Folder"), tr("OpenCV Error: Insufficient memory"),
                    QMessageBox::Ok);
    m_peers->runMessageBox(box);
    runTemplateSettingsDialog();
}

void ovDock_Templates::loadTemplates(const QStringList& names)
{
    const QString folder = ovSettings::instance()->templateDir();
    QFileInfoList entries;
    templateFileNames(folder, &entries);

    // A file found in the folder is loaded whatever its name: the rule for names that become
    // paths is for typed names, and the file's own path lies inside the folder. Only a link
    // that leads out of the folder is refused.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    QSet<QString> present;
    for (const QFileInfo& entry : qAsConst(entries))
    {
        if (entry.isSymLink() && QFileInfo(entry.canonicalFilePath()).absolutePath() != canonicalFolder)
        {
            ovLog::log(tr("The template file %1 leads out of the template folder; it is skipped.")
                           .arg(entry.absoluteFilePath()),
                       2);
            continue;
        }
        present.insert(entry.completeBaseName());
    }

    // Names whose file is missing lose their row (the index keeps them).
    QSet<QString> wanted;
    for (const QString& name : names)
    {
        QCoreApplication::processEvents();
        if (!present.contains(name))
        {
            if (ovTemplateNames::templateFilePath(folder, name).isEmpty())
                ovLog::log(tr("The template name %1 in the library index is not a file name; it is skipped.").arg(name),
                           2);
            if (QStandardItem* item = findTemplateItem(name))
                item->parent()->removeRow(item->row());
            continue;
        }
        wanted.insert(name);
    }

    // Folder order; each file is read at most once. The templates listed are announced together
    // at the end (also when the loop is left by an exception).
    struct HeldAnnouncements
    {
        HeldAnnouncements() { ovCore_ImageManager::instance()->holdTemplateAnnouncements(true); }
        ~HeldAnnouncements() { ovCore_ImageManager::instance()->holdTemplateAnnouncements(false); }
    };
    std::unique_ptr<HeldAnnouncements> held(new HeldAnnouncements);
    for (const QFileInfo& entry : qAsConst(entries))
    {
        QCoreApplication::processEvents();
        const QString name = entry.completeBaseName();
        if (!wanted.contains(name))
            continue;
        if (!m_peers->loadTemplate(entry))
        {
            if (QStandardItem* item = findTemplateItem(name))
                item->parent()->removeRow(item->row());
        }
    }

    held.reset();
    // A template listed but not read yet runs its script when it is read.
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    for (ovImage* templ : manager->templates())
    {
        if (!manager->isTemplateUnread(templ))
            m_peers->applyAlignmentScript(templ, templ);
    }
}

void ovDock_Templates::clearTemplates()
{
    if (m_model->rowCount() == 0)
        return;
    m_model->removeRows(0, m_model->rowCount());
    m_peers->clearAllTemplates();
}

void ovDock_Templates::changeTemplateDir(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    if (absoluteFolder(folder) == absoluteFolder(ovSettings::instance()->templateDir()))
        return;
    if (m_building)
    {
        ovLog::log(
            tr("The template library is being built; the folder stays %1.").arg(ovSettings::instance()->templateDir()),
            2);
        return;
    }
    // The folder is saved before anything changes: when the settings cannot be written the
    // library stays as it is, in the folder the settings still name.
    const QString previous = ovSettings::instance()->templateDir();
    if (!saveTemplateDir(folder))
    {
        ovLog::log(tr("The template folder %1 could not be saved in the settings; the library stays in %2.")
                       .arg(folder, previous),
                   2);
        return;
    }
    clearTemplates();
    ovLog::instance()->showLogInfo(QStringLiteral("change template dir to %1").arg(folder), 0);
    buildTemplateTree();
    updateWindowTitle();
}

void ovDock_Templates::updateWindowTitle()
{
    const QString folder = ovSettings::instance()->templateDir();
    const QStringList parts = folder.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
    if (parts.size() < 3)
    {
        setWindowTitle(tr("Templates") + QLatin1Char(' ') + folder);
        return;
    }
    // An absolute folder keeps its leading slash, so the title reads as a path.
    const QString first = folder.startsWith(QLatin1Char('/')) ? QLatin1Char('/') + parts.first() : parts.first();
    setWindowTitle(tr("Templates") + QLatin1Char(' ') + first + QStringLiteral("/.../") + parts.last());
}

void ovDock_Templates::migrateOldTemplateFolder()
{
    ovSettings* settings = ovSettings::instance();
    const QString dataLocation = QStandardPaths::writableLocation(QStandardPaths::DataLocation);
    const QString oldFolder = absoluteFolder(QDir(dataLocation).filePath(QStringLiteral("MK9R7/Templates")));
    const QString current = absoluteFolder(settings->templateDir());
    const QString defaults = absoluteFolder(ovSettings::defaultTemplateDir());
    ovLog::instance()->showLogInfo(QStringLiteral("Current Path ") + current, 0);
    ovLog::instance()->showLogInfo(QStringLiteral("old orgin Path ") + oldFolder, 0);

    auto holdsTemplates = [](const QString& folder) {
        return !QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::NoSymLinks).isEmpty();
    };
    // Folders are compared exactly: the file systems here tell letter case apart.
    if (current == oldFolder)
    {
        // The earlier folder goes only once the settings name the new one.
        if (holdsTemplates(current) && copyDirectory(oldFolder, defaults, false) && saveTemplateDir(defaults))
            removeDirectory(oldFolder);
    }
    else if (current == defaults)
    {
        if (!holdsTemplates(defaults) && holdsTemplates(oldFolder))
        {
            ovLog::instance()->showLogInfo(QStringLiteral("org template dir have template images"), 0);
            if (copyDirectory(oldFolder, defaults, false) && saveTemplateDir(defaults))
                removeDirectory(oldFolder);
        }
    }
}

bool ovDock_Templates::copyDirectory(const QString& source, const QString& target, bool overwrite)
{
    QDir targetDir(target);
    if (!targetDir.exists())
    {
        ovLog::instance()->showLogInfo(QStringLiteral("start to create dir"), 0);
        if (!QDir().mkpath(targetDir.absolutePath()))
            return false;
        ovLog::instance()->showLogInfo(QStringLiteral("create dir successfully"), 0);
    }
    const QFileInfoList entries = QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries)
    {
        const QString destination = targetDir.filePath(entry.fileName());
        if (entry.isDir())
        {
            // A link to a folder could lead outside the tree or back into it.
            if (entry.isSymLink())
                continue;
            if (!copyDirectory(entry.filePath(), destination, overwrite))
                return false;
            continue;
        }
        if (overwrite && QFileInfo::exists(destination))
            QFile::remove(destination);
        if (!QFile::copy(entry.filePath(), destination))
            return false;
    }
    return true;
}

bool ovDock_Templates::removeDirectory(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return true;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst);
    for (const QFileInfo& entry : entries)
    {
        // A link is removed as a link; what it points to is never touched.
        const bool ok = entry.isDir() && !entry.isSymLink() ? removeDirectory(entry.absoluteFilePath())
                                                            : QFile::remove(entry.absoluteFilePath());
        if (!ok)
            return false;
    }
    return dir.rmdir(dir.absolutePath());
}

void ovDock_Templates::storeRecentGroups(QStringList groups)
{
    ovSettings::instance()->setValue(QStringLiteral("RecentTemplateGroupList"), groups);
    updateRecentGroupActions();
}

void ovDock_Templates::updateRecentGroupActions()
{
    const QStringList names = ovSettings::instance()->value(QStringLiteral("RecentTemplateGroupList")).toStringList();
    for (int i = 0; i < m_groupActions.size(); ++i)
    {
        QAction* action = m_groupActions.at(i);
        if (i < names.size())
        {
            action->setText(tr("%1").arg(QFileInfo(names.at(i)).fileName()));
            action->setData(names.at(i));
            action->setVisible(true);
        }
        else
        {
            action->setVisible(false);
        }
    }
}
