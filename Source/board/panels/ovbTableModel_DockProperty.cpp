/*
 * Feeds a view from the image's live tool list and writes cell edits back to the tools. A view's
 * row number is looked up again on each access, so no tool pointer is stored here and changes to
 * the list reach the views through model resets. Display text is translated, while the edit role
 * carries fixed English words. The delegate reads that edit text to preset its GOOD/NG box and
 * sends the chosen code back through setData().
 */
#include "board/panels/ovbTableModel_DockProperty.h"

#include "board/chiptools/ovb_3Sections.h"
#include "board/engine/ovbRobot.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"

#include <QComboBox>

ovbTableModel_DockProperty::ovbTableModel_DockProperty(QObject* parent) : QAbstractTableModel(parent) {}

// Null when there is no image, or when the row lies outside the current list, as with an index a
// view still holds after a tool was removed. The guarded image pointer turns null by itself when
// the image is destroyed.
ovMTBase* ovbTableModel_DockProperty::toolAt(int row) const
{
    if (!m_image || row < 0 || row >= m_image->measurementTools().size())
        return nullptr;
    return m_image->measurementTools().at(row);
}

int ovbTableModel_DockProperty::rowCount(const QModelIndex& parent) const
{
    // A table has rows only under the invisible root; answering for a valid parent would give each
    // cell children.
    if (parent.isValid() || !m_image)
        return 0;
    return m_image->measurementTools().size();
}

int ovbTableModel_DockProperty::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

// QT_TR_NOOP only marks the words for the translation files and leaves them in English, so the
// result can serve as edit text; data() passes it through tr() for display. A new name needs the
// marker too, or its translation is never collected.
QString ovbTableModel_DockProperty::robotTypeName(const ovMTBase* robot)
{
    switch (robot ? robot->typeId() : 0)
    {
    case RobotRect:
        return QString::fromLatin1(QT_TR_NOOP("General(Rect)"));
    case Robot3Sections:
        return QString::fromLatin1(QT_TR_NOOP("Chip"));
    case RobotMLCC: {
        // The chip kind is a member of the robot (saved under its own name), not a dynamic property.
        const auto* chip = qobject_cast<const ovb_3Sections*>(robot);
        return chip && chip->NSection_IsRChip ? QString::fromLatin1(QT_TR_NOOP("R Chip"))
                                              : QString::fromLatin1(QT_TR_NOOP("L Chip"));
    }
    case RobotRing:
        return QString::fromLatin1(QT_TR_NOOP("Ring"));
    case RobotPolygon:
        return QString::fromLatin1(QT_TR_NOOP("General(Poly)"));
    case RobotBGA:
        return QString::fromLatin1(QT_TR_NOOP("BGA/Pins"));
    case RobotQFP:
        return QString::fromLatin1(QT_TR_NOOP("QFP/QFN"));
    case RobotNSections:
        return QString::fromLatin1(QT_TR_NOOP("NSection"));
    case RobotAutoLine:
        return QString::fromLatin1(QT_TR_NOOP("Auto Line"));
    default:
        return QString::fromLatin1(QT_TR_NOOP("Unknown Type"));
    }
}

QVariant ovbTableModel_DockProperty::data(const QModelIndex& index, int role) const
{
    // Other roles, such as fonts, colours and alignment, are left to the view's defaults.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    const ovMTBase* tool = toolAt(index.row());
    if (!tool)
        return QVariant();
    const auto* robot = qobject_cast<const ovbRobot*>(tool);
    switch (index.column())
    {
    case ColumnId:
        return QString::number(tool->id());
    case ColumnName:
        return tool->name();
    case ColumnType:
        // The kind in the interface language; the editor and readers of the cell get its English name.
        if (!robot)
            return role == Qt::EditRole ? tool->typeName() : ovMTBase::shownTypeName(tool->typeName());
        return role == Qt::EditRole ? robotTypeName(robot) : tr(robotTypeName(robot).toUtf8().constData());
    case ColumnResult: {
        // A robot the run could not reach is neither good nor NG: the cell says so in every role.
        if (robot && robot->isNotInspected())
            return role == Qt::EditRole ? ovbRobot::notInspectedText() : tr("Not Inspected");
        // A plain tool has no verdict method, so its "IsDefect" property decides; when that was
        // never set, toBool() gives false and the tool reads good.
        const bool good = robot ? robot->isResultGood() : !tool->property("IsDefect").toBool();
        // The editor and whoever reads the cell get the verdict's own word; the table shows it
        // in the interface language.
        if (role == Qt::EditRole)
            return good ? QStringLiteral("Good") : QStringLiteral("NG");
        return good ? tr("Good") : tr("NG");
    }
    case ColumnNotes: {
        // The editor and whoever reads the cell get the stored words; the table shows them in
        // the interface language.
        const QString stored = robot ? robot->resultText() : tool->property("ngStrType").toString();
        return role == Qt::EditRole ? stored : ovbRobot::shownResultText(stored);
    }
    default:
        return QVariant();
    }
}

QVariant ovbTableModel_DockProperty::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical sections get an empty value, so the rows show no numbers.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section)
    {
    case ColumnId:
        return QStringLiteral("ID");
    case ColumnName:
        return tr("NAME");
    case ColumnType:
        return tr("TYPE");
    case ColumnResult:
        return tr("RESULT");
    case ColumnNotes:
        return tr("NOTES");
    default:
        return QVariant();
    }
}

Qt::ItemFlags ovbTableModel_DockProperty::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Decided by column alone, without looking at the tool: setData() later ignores a result given
    // to a plain tool.
    if (index.column() == ColumnName || index.column() == ColumnResult)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ovbTableModel_DockProperty::setData(const QModelIndex& index, const QVariant& value, int role)
{
    ovMTBase* tool = toolAt(index.row());
    if (!m_image || !tool)
        return false;
    // Other roles are accepted without changing anything. An empty name is ignored in the same
    // way, still returning true.
    if (role != Qt::EditRole)
        return true;
    const QString text = value.toString();
    if (index.column() == ColumnName && !text.isEmpty())
    {
        tool->setName(text);
    }
    else if (index.column() == ColumnResult)
    {
        // The comparison is case-sensitive: the delegate sends the code "GOOD", not the "Good"
        // that data() returns for the edit role.
        if (auto* robot = qobject_cast<ovbRobot*>(tool))
            robot->setResult(text == QLatin1String("GOOD"));
    }
    return true;
}

void ovbTableModel_DockProperty::setImage(ovImage* image)
{
    // The pointer changes between the two reset calls, so views drop their old indexes before they
    // ask for the new image's rows.
    beginResetModel();
    m_image = image;
    endResetModel();
}

void ovbTableModel_DockProperty::removeImage(ovImage* image)
{
    // Closing some other image must not reset the table, which would cost the user the selection.
    if (image && image == m_image)
    {
        beginResetModel();
        m_image = nullptr;
        endResetModel();
    }
}

void ovbTableModel_DockProperty::refresh()
{
    // Nothing is cached, so an empty reset is enough to make the views read again. It also clears
    // selections and persistent indexes.
    beginResetModel();
    endResetModel();
}

// --- delegate

ovbRobotDelegate::ovbRobotDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* ovbRobotDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    // The delegate's image is its own pointer, set apart from the model's; when it is null, the
    // result column gets the default editor.
    if (index.column() == ovbTableModel_DockProperty::ColumnResult && m_image && !m_image->isTemplate())
    {
        auto* box = new QComboBox(parent);
        // Shown in the interface language; the verdict's code goes to the model.
        box->addItem(ovbRobot::shownResultText(QStringLiteral("GOOD")), QStringLiteral("GOOD"));
        box->addItem(QStringLiteral("NG"), QStringLiteral("NG"));
        // Provisional, since the view calls setEditorData() next to choose the entry.
        box->setCurrentIndex(0);
        return box;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void ovbRobotDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor))
    {
        // Upper-casing joins the cell's word to the item codes: "Good" becomes "GOOD" and finds
        // entry 0, "NG" finds entry 1.
        const int i = box->findData(index.data(Qt::EditRole).toString().toUpper());
        box->setCurrentIndex(i < 0 ? 0 : i);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void ovbRobotDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor))
    {
        // The item's code is sent rather than its visible text, which is translated and would not
        // match in setData().
        model->setData(index, box->currentData().toString(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
