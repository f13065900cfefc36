// The Recent Images menu of the FILE tab: the most recently loaded image files, then their
// folders, then "Clear History". The image manager adds to both lists whenever it adds an
// image; this menu shows, opens, prunes and clears them.
#include "ribbons/ovRibbon_File.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSet>
#include <QToolButton>

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "image/ovImage.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovStyles.h"

namespace {
const char* const kRecentFileList = "RecentFileList";
const char* const kRecentDirList = "RecentDirList";
const char* const kRecentImages = QT_TRANSLATE_NOOP("ovRibbon_File", "Recent Images");
const char* const kClearHistory = QT_TRANSLATE_NOOP("ovRibbon_File", "Clear History");

QStringList storedList(const char* key)
{
    return ovSettings::instance()->value(QString::fromLatin1(key)).toStringList();
}

// Fills the actions from the list, "&<position> <absolute path>", the stored path as data;
// the actions past the list are hidden.
template <typename AbsolutePath>
void showEntries(const QList<QAction*>& actions, const QStringList& entries, AbsolutePath absolute)
{
    for (int i = 0; i < actions.size(); ++i)
    {
        QAction* action = actions.at(i);
        if (i < entries.size())
        {
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(absolute(entries.at(i))));
            action->setData(entries.at(i));
            action->setVisible(true);
        }
        else
        {
            action->setVisible(false);
        }
    }
}
} // namespace

QStringList ovRibbon_File::recentEntries(const QStringList& stored, int limit)
{
    // The lists are settings that a user may have edited by hand: repeats and blanks are not
    // shown, and no more than the menu's places.
    QStringList entries;
    QSet<QString> seen;
    for (const QString& entry : stored)
    {
        if (entries.size() >= limit)
            break;
        if (entry.trimmed().isEmpty() || seen.contains(entry))
            continue;
        seen.insert(entry);
        entries << entry;
    }
    return entries;
}

void ovRibbon_File::buildRecentMenu()
{
    m_recentMenu = new QMenu(tr(kRecentImages), this);
    m_recentMenu->setStyleSheet(ovStyles::treeListStyle());
    m_menus.insert(QString::fromLatin1(kRecentImages), m_recentMenu);
    tb_recentImages->setMenu(m_recentMenu);
    for (int i = 0; i < kRecentFileCount; ++i)
    {
        auto* action = new QAction(this);
        action->setVisible(false);
        connect(action, &QAction::triggered, this, &ovRibbon_File::slotOpenRecentFile);
        m_recentFileActions << action;
        m_recentMenu->addAction(action);
    }
    m_recentMenu->addSeparator();
    for (int i = 0; i < kRecentDirCount; ++i)
    {
        auto* action = new QAction(this);
        action->setVisible(false);
        connect(action, &QAction::triggered, this, &ovRibbon_File::slotOpenRecentDir);
        m_recentDirActions << action;
        m_recentMenu->addAction(action);
    }
    m_recentMenu->addSeparator();
    QAction* clear = m_recentMenu->addAction(tr(kClearHistory));
    m_actions.insert(QString::fromLatin1(kClearHistory), clear);
    connect(clear, &QAction::triggered, this, &ovRibbon_File::slotClearHistory);
    tb_recentImages->setPopupMode(QToolButton::InstantPopup);
    // Read afresh at every opening: the image manager writes the lists behind the menu's back.
    connect(m_recentMenu, &QMenu::aboutToShow, this, &ovRibbon_File::slotUpdateRecentFileActions);
}

void ovRibbon_File::slotUpdateRecentFileActions()
{
    showEntries(m_recentFileActions, recentEntries(storedList(kRecentFileList), kRecentFileCount),
                [](const QString& path) { return QFileInfo(path).absoluteFilePath(); });
    showEntries(m_recentDirActions, recentEntries(storedList(kRecentDirList), kRecentDirCount),
                [](const QString& path) { return QDir(path).absolutePath(); });
}

void ovRibbon_File::slotOpenRecentFile()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const QString path = action->data().toString();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QList<ovImage*> loaded = manager->importImageFiles(QStringList{path}, false, false);
    if (loaded.isEmpty())
    {
        // A file that is open already was only made the current image and stays in the list;
        // one that could not be loaded leaves it.
        bool open = false;
        for (ovImage* image : manager->allImages())
            open = open || image->fullPath() == path;
        if (!open)
        {
            QStringList files = storedList(kRecentFileList);
            files.removeAll(path);
            ovSettings::instance()->setValue(QString::fromLatin1(kRecentFileList), files);
            ovLog::log(tr("Recent file [%1] could not be opened and was removed from the recent files.").arg(path), 2);
        }
    }
    else
    {
        manager->peers()->showImageLoadingAssistant(QFileInfo(path).absolutePath());
    }
    slotUpdateRecentFileActions();
}

void ovRibbon_File::slotOpenRecentDir()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    ovCore_ImageManager::instance()->slotImportImages(action->data().toString());
    slotUpdateRecentFileActions();
}

void ovRibbon_File::slotClearHistory()
{
    ovSettings::instance()->setValue(QString::fromLatin1(kRecentFileList), QStringList());
    ovSettings::instance()->setValue(QString::fromLatin1(kRecentDirList), QStringList());
    slotUpdateRecentFileActions();
}
