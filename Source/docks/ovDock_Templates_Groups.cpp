// Organising the template library: groups, renames, removals and moves. Each operation
// keeps the tree, the index and "RecentTemplateGroupList" in step at once.
#include "docks/ovDock_Templates.h"

#include "core/ovCore_ImageManager.h"
#include "base/ovUserDatabase.h"
#include "docks/ovDock_TemplatesPeers.h"
#include "docks/ovModel_DockTemplate.h"
#include "docks/ovSortModel_DockTemplate.h"
#include "docks/ovTemplateNames.h"
#include "docks/ovTreeView_Templates.h"
#include "image/ovImage.h"
#include "platform/ovTrace.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"

#include <QAction>
#include <QDebug>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardItem>

#include <algorithm>

namespace {
const QString kRecentGroups = QStringLiteral("RecentTemplateGroupList");
// Applied when a group is added; a rename passes 0 instead, which means no limit.
constexpr int kMaxRecentGroups = 15;

// Rows handled from the last to the first, so that earlier positions stay valid.
void sortByPosition(QList<QStandardItem*>& items)
{
    // Tree order: position of the group first, then a group before its own templates, then the row
    // inside the group. Group 2, its template 0 and template 4 of group 1 come out as template 4
    // of group 1, group 2, template 0 of group 2.
    std::sort(items.begin(), items.end(), [](QStandardItem* a, QStandardItem* b) {
        const int pa = a->parent() ? a->parent()->row() : a->row();
        const int pb = b->parent() ? b->parent()->row() : b->row();
        if (pa != pb)
            return pa < pb;
        // With equal positions a missing parent means the group itself. Comparing a group with
        // itself must give false, or std::sort would get an invalid ordering.
        if (!a->parent() || !b->parent())
            return !a->parent() && b->parent();
        return a->row() < b->row();
    });
}
} // namespace

void ovDock_Templates::addGroupToRecent(const QString& name, int limit)
{
    QStringList recent = ovSettings::instance()->value(kRecentGroups).toStringList();
    // Removing before prepending moves a known name to the front instead of listing it twice. With
    // 15 other names and a limit of 15, the new one makes 16 and the oldest at the end is dropped.
    recent.removeAll(name);
    recent.prepend(name);
    while (limit > 0 && recent.size() > limit)
        recent.removeLast();
    storeRecentGroups(recent);
}

void ovDock_Templates::removeGroupFromRecent(const QString& name)
{
    QStringList recent = ovSettings::instance()->value(kRecentGroups).toStringList();
    recent.removeAll(name);
    storeRecentGroups(recent);
}

QString ovDock_Templates::newGroupName() const
{
    const QStringList sections = m_index ? m_index->childGroups() : QStringList();
    // Counting starts at the number of sections and goes up past names in use: with three
    // sections, one of them "NewGroup-3", the result is "NewGroup-4". The sections are finite, so
    // a free number is found. Without an index the result is "NewGroup-0".
    for (int n = sections.size();; ++n)
    {
        const QString name = QStringLiteral("NewGroup-%1").arg(n);
        if (!sections.contains(name))
            return name;
    }
}

void ovDock_Templates::slotAddNewGroup()
{
    if (!m_index || !requireAdministrator(tr("Adding a group")))
        return;
    // Not const, because sigAddGroup takes a non-const reference.
    QString name = newGroupName();
    auto* group = new QStandardItem(name);
    group->setCheckable(true);
    group->setCheckState(Qt::Checked);
    m_model->appendRow(group);
    // These keys also create the section: QSettings keeps no empty groups, and newGroupName finds
    // used names through childGroups. Without them the next new group could get the same name.
    m_index->setValue(name + QStringLiteral("/LoadGroup"), true);
    m_index->setValue(name + QStringLiteral("/Expanded"), true);
    syncIndex();
    addGroupToRecent(name, kMaxRecentGroups);
    emit sigAddGroup(name);
}

void ovDock_Templates::slotRenameGroup()
{
    if (!requireAdministrator(tr("Renaming")))
        return;
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    if (rows.size() != 1)
        return;
    // Opens the editor and changes nothing yet; the files and the index follow in slotEditChanged.
    // The index comes from the view's own selection, so it needs no mapping to the source model.
    m_view->edit(rows.first());
}

void ovDock_Templates::slotEditChanged(const QModelIndex& index, const QVariant& oldValue)
{
    // Expects an index of the source model, not of the proxy. The row already carries the new text
    // at this point, so each refusal below has to put the old one back.
    QStandardItem* item = m_model->itemFromIndex(index);
    if (!item || !m_index)
        return;
    const QString oldName = oldValue.toString();
    const QString newName = item->text();

    // Item changes do not pass through the model's setData, so this emits no edit signal.
    auto restore = [&] { item->setText(oldName); };
    // The edit reached the model through the keyboard gate, but a rename changes files:
    // the right is checked here where it is made.
    if (!ovUserDatabase::instance()->isAdministrator())
    {
        requireAdministrator(tr("Renaming"));
        restore();
        return;
    }

    if (item->parent())
    {
        // A template's name is also its file name, so an unsafe one is refused before any path or
        // index entry is made from it.
        if (!ovTemplateNames::isSafeName(newName))
        {
            restore();
            return;
        }
        const QString group = item->parent()->text();
        const QString folder = ovSettings::instance()->templateDir();
        const bool hasFiles =
            loadedTemplate(oldName) && QFileInfo::exists(ovTemplateNames::templateFilePath(folder, oldName));
        // A clash matters when there are files to rename, since they would meet those of the other
        // template. A row without files changes its name in the tree and the index alone.
        if (hasFiles && loadedTemplate(newName))
        {
            QMessageBox box(QMessageBox::Warning, tr("File Exists"),
                            tr("Template %1 exists, please choose another name").arg(newName), QMessageBox::Ok);
            m_peers->runMessageBox(box);
            restore();
            return;
        }
        const QStringList before = indexTemplates(group);
        QStringList names = before;
        // The renamed entry moves to the front: renaming B to D turns A, B, C into D, A, C. The
        // untouched list stays in "before" for the way back.
        names.removeOne(oldName);
        names.prepend(newName);
        // Written before the files are renamed and undone if that fails. The rename is tried in
        // either case, but its false result counts only with hasFiles set; otherwise the new name
        // stays.
        setIndexTemplates(group, names);
        // Row, index and files stay in step: a template whose files the manager refused to
        // rename keeps its old name everywhere.
        if (!m_peers->renameTemplateFiles(oldName, newName) && hasFiles)
        {
            setIndexTemplates(group, before);
            restore();
        }
        return;
    }

    if (oldName == newName)
        return;
    const QStringList sections = m_index->childGroups();
    // A name already in use must be refused: the keys are written into the section of the new name
    // below, and would overwrite those of the other group.
    if (newName.isEmpty() || sections.contains(newName) || !ovTemplateNames::isSafeName(newName))
    {
        QMessageBox box(QMessageBox::Warning, tr("Group Exists"), tr("Group name exists, please choose another name"),
                        QMessageBox::Ok);
        m_peers->runMessageBox(box);
        restore();
        return;
    }
    // QSettings cannot rename a section, so its keys are copied out, removed and written again.
    // Inside beginGroup the key names are relative: "A/LoadGroup" is read as "LoadGroup" and comes
    // back as "B/LoadGroup".
    m_index->beginGroup(oldName);
    QList<QPair<QString, QVariant>> keys;
    for (const QString& key : m_index->allKeys())
        keys << qMakePair(key, m_index->value(key));
    m_index->endGroup();
    // Has to follow endGroup, as the name would otherwise be looked up inside the old section
    // itself.
    m_index->remove(oldName);
    for (const auto& key : qAsConst(keys))
        m_index->setValue(newName + QLatin1Char('/') + key.first, key.second);
    syncIndex();
    addGroupToRecent(newName, 0);
}

void ovDock_Templates::slotGroupRenamed(const QModelIndex& index, const QVariant& oldValue)
{
    QStandardItem* item = m_model->itemFromIndex(index);
    if (!item || item->parent() || !m_index)
        return;
    QString oldName = oldValue.toString();
    QString newName = item->text();
    // Also ends here when slotEditChanged has already restored a refused name, because the row
    // then shows the old text again.
    if (oldName == newName)
        return;
    m_index->setValue(oldName, newName);
    syncIndex();
    emit sigGroupRenamed(oldName, newName);
}

void ovDock_Templates::slotRemoveGroup()
{
    const QList<QStandardItem*> selected = selectedItems();
    if (selected.isEmpty() || !m_index)
        return;
    if (!requireAdministrator(tr("Removing a group")))
        return;
    QList<QStandardItem*> groups;
    QStringList names;
    for (QStandardItem* item : selected)
    {
        // Templates in the selection are passed over; just the top-level rows are groups.
        if (item->parent())
            continue;
        groups << item;
        names << item->text();
    }
    const QString joined = names.join(QStringLiteral("; "));
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("ORVI"));
    box.setIcon(QMessageBox::Warning);
    box.setText(tr("Choose Remove to remove %1, templates will be moved to ").arg(joined) + QLatin1Char('"') +
                defaultGroupName() + QLatin1Char('"') + QStringLiteral("\n\n") +
                tr("Choose Delete to permanently delete all templates in %1").arg(joined) + QStringLiteral("\n\n\n\n"));
    box.setStyleSheet(QStringLiteral("QLabel{min-width: 600px;}"));
    QPushButton* removeButton = box.addButton(tr("Remove"), QMessageBox::ActionRole);
    QPushButton* deleteButton = box.addButton(tr("Delete"), QMessageBox::ActionRole);
    QPushButton* cancelButton = box.addButton(tr("Cancel"), QMessageBox::ActionRole);
    box.setDefaultButton(cancelButton);
    QAbstractButton* answer = m_peers->runMessageBox(box);
    // Cancel and a box closed without a button, which gives null, both leave everything as it was.
    if (answer != removeButton && answer != deleteButton)
        return;
    const bool deleting = answer == deleteButton;
    // Looked up before anything is changed, because the rows of removed groups need a place to go.
    // Without this group nothing is removed, not even with Delete.
    QStandardItem* defaults = groupItem(defaultGroupName());
    if (!defaults)
        return;

    sortByPosition(groups);
    QStringList failures;
    for (int i = groups.size() - 1; i >= 0; --i)
    {
        QStandardItem* group = groups.at(i);
        // Copied, since removeRow destroys the group item while the recent list and the signal
        // still need its name.
        QString name = group->text();
        // The default group takes in the templates of the others, so it stays even when selected.
        if (name == defaultGroupName())
            continue;
        QList<QStandardItem*> rows;
        QStringList templateNames;
        while (group->rowCount() > 0)
        {
            // takeRow hands the item over to this code, which must append it elsewhere or delete
            // it. Rows left in the group would be destroyed together with it by removeRow.
            const QList<QStandardItem*> taken = group->takeRow(0);
            if (taken.isEmpty())
                continue;
            rows << taken.first();
            templateNames << taken.first()->text();
        }
        // The group's own list also holds the templates it did not load.
        for (const QString& listed : indexTemplates(name))
        {
            if (!templateNames.contains(listed))
                templateNames << listed;
        }
        // Comes after the group's list has been read, as the list goes with the section.
        m_index->remove(name);
        if (deleting)
        {
            failures << m_peers->deleteTemplates(templateNames);
            qDeleteAll(rows);
        }
        else
        {
            QStringList defaultNames = indexTemplates(defaultGroupName());
            for (QStandardItem* row : qAsConst(rows))
                defaults->appendRow(row);
            for (const QString& templ : qAsConst(templateNames))
            {
                // Keeps each name from being added twice: a default list of A, B and a group with
                // B, C give A, B, C.
                if (!defaultNames.contains(templ))
                    defaultNames << templ;
            }
            setIndexTemplates(defaultGroupName(), defaultNames);
        }
        // The row number is asked for here and not stored earlier, as the removal of other groups
        // may shift it.
        m_model->removeRow(group->row());
        syncIndex();
        removeGroupFromRecent(name);
        emit sigDeleteGroup(name);
    }
    if (!failures.isEmpty())
        ovLog::log(tr("These templates could not be deleted: %1").arg(failures.join(QStringLiteral("; "))), 2);
}

void ovDock_Templates::slotRemoveTemplate()
{
    const QList<QStandardItem*> selected = selectedItems();
    if (selected.isEmpty() || !m_index)
        return;
    if (!requireAdministrator(tr("Removing a template")))
        return;
    QList<QStandardItem*> rows;
    QStringList names;
    for (QStandardItem* item : selected)
    {
        if (!item->parent())
            continue;
        rows << item;
        names << item->text();
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("ORVI"),
                    tr("Remove Template File %1 ?").arg(names.join(QStringLiteral("; "))),
                    QMessageBox::Yes | QMessageBox::No);
    box.setDetailedText(tr("Remove template will remove template file from Hard Drive"));
    box.setDefaultButton(QMessageBox::No);
    QAbstractButton* answer = m_peers->runMessageBox(box);
    // Closing the box without an answer counts as No.
    if (!answer || box.standardButton(answer) == QMessageBox::No)
        return;

    sortByPosition(rows);
    QStringList failures;
    for (int i = rows.size() - 1; i >= 0; --i)
    {
        QStandardItem* row = rows.at(i);
        // Name and group are copied first, because removeRow destroys the item they come from.
        const QString name = row->text();
        const QString group = row->parent()->text();
        QStringList listed = indexTemplates(group);
        listed.removeAll(name);
        // The index entry and the row go before the files do, one template at a time. Names whose
        // files remain are collected and logged together after the loop.
        setIndexTemplates(group, listed);
        row->parent()->removeRow(row->row());
        failures << m_peers->deleteTemplates({name});
    }
    if (!failures.isEmpty())
        ovLog::log(tr("These templates could not be deleted: %1").arg(failures.join(QStringLiteral("; "))), 2);
    m_view->viewport()->update();
}

void ovDock_Templates::slotMoveToRecentGroup()
{
    auto* action = qobject_cast<QAction*>(sender());
    // Works when triggered by one of the recent group actions, whose data holds the target group's
    // name; a direct call has no such sender and does nothing.
    if (!action || !m_groupActions.contains(action))
        return;
    if (!requireAdministrator(tr("Moving a template")))
        return;
    const QString target = action->data().toString();
    // The number of passes is fixed at the start, so a row that could not be moved cannot keep the
    // loop running. The selection itself is read again in each pass, because a moved row drops out
    // of it.
    const int passes = selectedItems().size();
    for (int i = 0; i < passes; ++i)
    {
        const QList<QStandardItem*> current = selectedItems();
        if (current.isEmpty())
            break;
        QStandardItem* item = current.first();
        if (!item->parent())
            continue;
        moveTemplateToGroup(item, item->parent()->text(), target);
    }
}

void ovDock_Templates::moveTemplateToGroup(QStandardItem* item, const QString& fromGroup, const QString& toGroup)
{
    QStandardItem* source = groupItem(fromGroup);
    QStandardItem* target = groupItem(toGroup);
    // Nothing is written until both groups are known and the item is really a child of the source;
    // otherwise index and tree would drift apart.
    if (!item || !source || !target || item->parent() != source || !m_index)
        return;
    const QString name = item->text();
    QStringList from = indexTemplates(fromGroup);
    from.removeAll(name);
    setIndexTemplates(fromGroup, from);
    // Read after the source list has been written, which keeps the name single even when both
    // groups are the same: A, B becomes A, is read back as A, and ends as B, A.
    QStringList to = indexTemplates(toGroup);
    to.prepend(name);
    setIndexTemplates(toGroup, to);

    // The same item is handed from one group to the other, so it must not be deleted here.
    const QList<QStandardItem*> taken = source->takeRow(item->row());
    if (!taken.isEmpty())
        target->appendRow(taken.first());
    m_view->expand(proxyIndexOf(target));
    m_view->viewport()->update();
}

void ovDock_Templates::slotCheckStatusChanged(const QModelIndex& index)
{
    QStandardItem* item = m_model->itemFromIndex(index);
    if (!item || !m_index)
        return;
    qCDebug(ovTrace) << "check status changed : group = " << item->text();
    const QString section = item->text();
    const bool checked = item->checkState() == Qt::Checked;
    // The index still holds the previous state, as LoadGroup is written at the end. Loading
    // therefore happens on a change from off to on, and a missing key counts as off.
    if (checked && !m_index->value(section + QStringLiteral("/LoadGroup"), false).toBool())
    {
        QStringList names = indexTemplates(section);
        // Templates the manager already has need no loading. With A, B, C listed, A loaded and B
        // already shown as a row, just C gets a new row and is loaded.
        for (ovImage* templ : ovCore_ImageManager::instance()->templates())
            names.removeAll(templ->name());
        const QModelIndex groupIndex = proxyIndexOf(item);
        // A group that the proxy does not show has no valid index and leaves the selection
        // unchanged.
        if (groupIndex.isValid())
            m_view->selectionModel()->select(groupIndex,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QStringList fresh;
        for (const QString& name : qAsConst(names))
        {
            // A template already shown under this group is not shown twice.
            bool present = false;
            for (int row = 0; row < item->rowCount(); ++row)
                present = present || item->child(row)->text() == name;
            if (present || fresh.contains(name))
                continue;
            fresh << name;
            auto* row = new QStandardItem(name);
            row->setCheckable(false);
            item->appendRow(row);
        }
        loadTemplates(fresh);
    }
    // Clearing the check mark does no more than store the flag; rows and loaded templates are left
    // alone here.
    m_index->setValue(section + QStringLiteral("/LoadGroup"), checked);
    syncIndex();
}

void ovDock_Templates::slotItemExpanded(const QModelIndex& index)
{
    // Takes an index of the view, unlike the edit and check slots. Template rows have a parent and
    // are ignored, and so are changes made while the tree is being built.
    if (m_building || !m_index || !index.isValid() || index.parent().isValid())
        return;
    // A group opened to show the template a remote request chose is not the user's choice, and
    // no request writes into the template folder.
    if (ovCore_ImageManager::instance()->isRemoteTaskRunning())
        return;
    m_index->setValue(index.data().toString() + QStringLiteral("/Expanded"), m_view->isExpanded(index));
    syncIndex();
}

void ovDock_Templates::slotItemCollapse(const QModelIndex& index)
{
    // The state is read from the view and not assumed, so a collapse is stored as false on the
    // same path and under the same conditions.
    slotItemExpanded(index);
}
