/*
 * Stores an edit first and judges it afterwards. setData lets the base class write the value,
 * compares the text before and after, checks the new name through ovTemplateNames and the disk,
 * and then either emits sigEditChanged with the old value or warns and puts the old text back
 * through restoreText. Check-state changes skip these checks and are announced directly.
 */
#include "docks/ovModel_DockTemplate.h"

#include "docks/ovTemplateNames.h"
#include "platform/ovTrace.h"
#include "base/ovSettings.h"

#include <QDebug>
#include <QFileInfo>
#include <QMessageBox>

ovModel_DockTemplate::ovModel_DockTemplate(QObject* parent) : QStandardItemModel(parent) {}

ovModel_DockTemplate::~ovModel_DockTemplate() = default;

bool ovModel_DockTemplate::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Read before the base class writes, because index gives the new text from then on.
    const QVariant oldValue = index.data(Qt::EditRole);
    const bool stored = QStandardItemModel::setData(index, value, role);

    if (role == Qt::CheckStateRole)
    {
        qCDebug(ovTrace) << "VTemplateModel::setData CheckStateRole = " << value.toBool();
        emit sigCheckStatusChanged(index);
        return stored;
    }
    if (role != Qt::EditRole)
        return stored;

    qCDebug(ovTrace) << "VTemplateModel::setData EditRole = " << value.toString();
    const QString newText = index.data(Qt::DisplayRole).toString();
    if (newText == oldValue.toString())
        return false;

    // An empty group name is the dock's to refuse (it answers "Group Exists"); every other
    // name must be usable as a file name inside the template folder.
    const bool isGroup = !index.parent().isValid();
    if (!(isGroup && newText.isEmpty()) && !ovTemplateNames::isSafeName(newText))
    {
        warn(tr("Invalid Name"), tr("%1 cannot be used as a name: it must not be empty and must not hold "
                                    "path separators, \"..\" or any of : * ? \" < > |")
                                     .arg(newText));
        restoreText(index, oldValue);
        return false;
    }

    const QString path = ovTemplateNames::templateFilePath(ovSettings::instance()->templateDir(), newText);
    // path is empty for an empty group name, the one unsafe name that gets this far, so the disk
    // check is skipped and the edit is passed on.
    if (!path.isEmpty() && QFileInfo::exists(path))
    {
        warn(tr("File Exists"),
             tr("Template %1 exists, please choose another name").arg(newText + QStringLiteral(".xml")));
        restoreText(index, oldValue);
        return false;
    }
    emit sigEditChanged(index, oldValue);
    return stored;
}

void ovModel_DockTemplate::restoreText(const QModelIndex& index, const QVariant& oldValue)
{
    // Writing the old text with signals on would announce it as one more item change. Afterwards
    // the earlier blocking state is put back, whatever it was.
    const bool blocked = blockSignals(true);
    QStandardItemModel::setData(index, oldValue, Qt::EditRole);
    blockSignals(blocked);
    // The views were not told while the signals were blocked.
    emit dataChanged(index, index);
}

void ovModel_DockTemplate::warn(const QString& title, const QString& text)
{
    if (m_warning)
    {
        m_warning(title, text);
        return;
    }
    QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
}
