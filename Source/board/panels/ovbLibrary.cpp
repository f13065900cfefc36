/*
 * Keeps copies of configured robots as groups of an INI store and places them again on the current
 * image. The tree has two levels: a fixed row per robot family and, under it, a leaf per stored
 * robot, whose visible and accessible texts both carry the name of its group. Adding a robot
 * writes its attributes into a new group; placing one reads the selected leaf's group back into an
 * XML element and loads a newly created tool from it. Store and tree are changed side by side, and
 * each change of the store is followed by a save.
 */
#include "board/panels/ovbLibrary.h"

#include "base/ovStyles.h"
#include "board/engine/ovbRobot.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateLock.h"
#include "image/ovAttribute.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "platform/ovIniFile.h"
#include "platform/ovTrace.h"

#include <QApplication>
#include <QDomDocument>
#include <QDrag>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {
// Ties the type text of a robot to the code it is created with and the picture shown while it is
// dragged.
struct Family
{
    // Serves both as the caption of the family row and as the value stored under TypeName, so
    // changing it would leave robots stored under the old text without a row and without a type
    // code.
    const char* typeName;
    int typeCode;
    const char* icon;
};

// The order here is the order of the top rows in the tree. A type that is not listed gets no row,
// and typeCodeOf answers 0 for it.
const Family kFamilies[] = {
    {"KardoRectangle", RobotRect, ":/VUDEriridazod/Icons/board/robot_rectangle.svg"},
    {"KardoPolygon", RobotPolygon, ":/VUDEriridazod/Icons/board/robot_polygon.svg"},
    {"KardoMLCC", RobotMLCC, ":/VUDEriridazod/Icons/board/robot_mlcch.svg"},
    {"KardoRing", RobotRing, ":/VUDEriridazod/Icons/board/robot_ring.svg"},
    {"KardoBGA", RobotBGA, ":/VUDEriridazod/Icons/board/robot_bga.svg"},
    {"KardoQFP", RobotQFP, ":/VUDEriridazod/Icons/board/robot_qfp.svg"},
};

// Keys of a stored robot that are not its own attributes.
const QString kTypeName = QStringLiteral("TypeName");
// Stored for information only as far as placing goes: slotAddRobot looks the code up again from
// the type text.
const QString kType = QStringLiteral("Type");
} // namespace

// --- tree

ovbTreeView_Library::ovbTreeView_Library(QWidget* parent) : QTreeView(parent)
{
    header()->hide();
    setExpandsOnDoubleClick(true);
    // A click on an already selected leaf or the edit key starts a rename. Double-click is left
    // out of the triggers because it places the robot.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

void ovbTreeView_Library::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class goes first, so a double-click still expands a family. The signal is sent for
    // a family row too, where slotAddRobot stops because that row has no parent.
    QTreeView::mouseDoubleClickEvent(event);
    emit sigAddRobot();
}

void ovbTreeView_Library::mousePressEvent(QMouseEvent* event)
{
    // Kept so that mouseMoveEvent can tell a drag from the small shake of a click.
    m_pressPos = event->pos();
    QTreeView::mousePressEvent(event);
}

void ovbTreeView_Library::mouseMoveEvent(QMouseEvent* event)
{
    // A drag starts only with the left button alone held, one leaf selected and the start distance
    // covered. A family row has an invalid parent, whose data reads as an empty string, so it is
    // not draggable.
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (event->buttons() != Qt::LeftButton || selected.size() != 1 ||
        selected.first().parent().data().toString().isEmpty() ||
        (event->pos() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
    {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    const QString familyName = selected.first().parent().data().toString();
    const char* icon = nullptr;
    for (const Family& f : kFamilies)
        if (familyName == QLatin1String(f.typeName))
            icon = f.icon;
    if (!icon)
    {
        qCDebug(ovTrace) << "(vboardlibraryview::mousemoveevent) unknown group name";
        QTreeView::mouseMoveEvent(event);
        return;
    }
    // The drop target only reads "VRobot"; the robot placed is the one selected here.
    auto* mime = new QMimeData;
    mime->setText(QStringLiteral("VRobot"));
    QDrag drag(this);
    // The drag takes ownership of the mime data, so it is not deleted here.
    drag.setMimeData(mime);
    drag.setPixmap(QPixmap(QString::fromLatin1(icon)).scaled(50, 50));
    drag.exec(Qt::CopyAction);
}

// --- panel

ovbLibrary::ovbLibrary(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ovbLibrary"));
    resize(400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* row = new QHBoxLayout(frame);
    row->setSpacing(6);
    row->setContentsMargins(2, 2, 2, 2);
    label = new QLabel(frame);
    label->setObjectName(QStringLiteral("label"));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    label_2 = new QLabel(frame);
    label_2->setObjectName(QStringLiteral("label_2"));
    tb_addToLibrary = new QPushButton(frame);
    tb_addToLibrary->setObjectName(QStringLiteral("tb_addToLibrary"));
    tb_addToLibrary->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(label);
    row->addWidget(label_2);
    row->addWidget(tb_addToLibrary);
    layout->addWidget(frame);
    m_tree = new ovbTreeView_Library(this);
    m_tree->setObjectName(QStringLiteral("treeView"));
    m_tree->setStyleSheet(ovStyles::treeListStyle());
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_tree);

    // The library's file keeps the name and place QSettings gives an INI store of ("ORVI",
    // "KardoLibrary"), and is written whole or not at all.
    const QString file =
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ORVI"), QStringLiteral("KardoLibrary"))
            .fileName();
    // The temporary QSettings above serves only to work out the path; reading and writing go
    // through this one, in the format that ovIniFile::save goes with.
    m_store = std::make_unique<QSettings>(file, ovIniFile::savedFormat());
    m_model = new QStandardItemModel(this);
    m_tree->setModel(m_model);
    m_menu = new QMenu(this);
    m_menu->setStyleSheet(QStringLiteral(
        "QMenu {background-color: rgb(64,64,64); color : rgb(255,255,255);}QMenu::item {padding:2px 25px 2px 20px; "
        "border:1px solid transparent;}QMenu::item:selected{background-color:#646464}"));
    // Needs the labels, the button and the menu to exist already, since it sets their texts and
    // fills the menu.
    retranslateUi();

    // The family rows must be in the model before the stored groups are read, because family()
    // finds the parent of each leaf among them.
    for (const Family& f : kFamilies)
    {
        auto* item = new QStandardItem(QString::fromLatin1(f.typeName));
        item->setEditable(false);
        m_model->appendRow(item);
    }
    for (const QString& group : m_store->childGroups())
    {
        const QString typeName = m_store->value(group + QLatin1Char('/') + kTypeName).toString();
        // A group whose TypeName matches no family stays in the file untouched and is just not
        // shown.
        if (QStandardItem* parentItem = family(typeName))
        {
            auto* leaf = new QStandardItem(group);
            // Remembers the group name apart from the editable text, so that slotItemChanged still
            // knows the old name after the user has typed a new one.
            leaf->setAccessibleText(group);
            parentItem->appendRow(leaf);
        }
    }

    connect(m_tree, &QTreeView::customContextMenuRequested, this, &ovbLibrary::slotShowContextMenu);
    connect(m_model, &QStandardItemModel::itemChanged, this, &ovbLibrary::slotItemChanged);
    connect(tb_addToLibrary, &QPushButton::clicked, this, &ovbLibrary::slotAddToLibrary);
    // The slot has two forms. Tree and menu use the one without arguments, which gives a fixed
    // shift; the manager's signal below carries a position as well.
    connect(m_tree, &ovbTreeView_Library::sigAddRobot, this, QOverload<>::of(&ovbLibrary::slotAddRobot));
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(manager, &ovCore_ImageManager::sigAddRobot, this,
            QOverload<CalledBy, int, int>::of(&ovbLibrary::slotAddRobot));
    connect(manager, &ovCore_ImageManager::sigSetProcessingImage, this, &ovbLibrary::slotSetProcessingImage);
    connect(manager, &ovCore_ImageManager::sigRemoveVImage, this, &ovbLibrary::slotRemoveVImage);
}

// Defined here, where QSettings is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete the store.
ovbLibrary::~ovbLibrary() = default;

void ovbLibrary::retranslateUi()
{
    setWindowTitle(tr("Kardo Library"));
    label->setText(tr("Current : "));
    tb_addToLibrary->setText(tr("Add to Library"));
    // The actions are built again with their new texts; without the clear a language change would
    // append a second set.
    m_menu->clear();
    m_menu->addAction(tr("Add to Image"), this, QOverload<>::of(&ovbLibrary::slotAddRobot));
    m_menu->addSeparator();
    m_menu->addAction(tr("Rename"), this, &ovbLibrary::slotRenameItem);
    m_menu->addSeparator();
    m_menu->addAction(tr("Remove"), this, &ovbLibrary::slotRemoveItem);
}

void ovbLibrary::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

bool ovbLibrary::isValidName(const QString& name)
{
    // A name of spaces only is refused, but spaces around other text are kept as typed. The
    // backslash is refused with the slash because QSettings can treat both as separators of nested
    // groups.
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

int ovbLibrary::typeCodeOf(const QString& typeName)
{
    for (const Family& f : kFamilies)
        if (typeName == QLatin1String(f.typeName))
            return f.typeCode;
    return 0;
}

QString ovbLibrary::currentText() const
{
    return label_2->text();
}

bool ovbLibrary::isFree(const QString& name) const
{
    // childGroups answers relative to the open group, so this must be called with no beginGroup
    // pending. Case counts: "Ring" is free while "ring" is stored.
    return isValidName(name) && !m_store->childGroups().contains(name, Qt::CaseSensitive);
}

QStandardItem* ovbLibrary::family(const QString& typeName) const
{
    // Searches the top rows only, as the match is not recursive. Callers must be ready for null,
    // which stands for an unknown type.
    const QList<QStandardItem*> items = m_model->findItems(typeName, Qt::MatchExactly, 0);
    return items.size() == 1 ? items.first() : nullptr;
}

QModelIndex ovbLibrary::singleSelection() const
{
    // Family rows are returned as well, so callers that want a stored robot also check that the
    // parent is valid.
    const QModelIndexList rows = m_tree->selectionModel()->selectedRows(0);
    return rows.size() == 1 ? rows.first() : QModelIndex();
}

bool ovbLibrary::selectStored(const QString& name)
{
    for (int f = 0; f < m_model->rowCount(); ++f)
    {
        QStandardItem* parentItem = m_model->item(f);
        for (int r = 0; r < parentItem->rowCount(); ++r)
            if (parentItem->child(r)->text() == name)
            {
                // The old selection is cleared first, because singleSelection accepts exactly one
                // row.
                m_tree->selectionModel()->select(parentItem->child(r)->index(),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                return true;
            }
    }
    return false;
}

void ovbLibrary::setSelectedRobot(ovMTBase* robot)
{
    m_selectedRobot = robot;
    if (robot)
        label_2->setText(robot->typeName() + robot->name() + QStringLiteral(", id=%1").arg(robot->id()));
}

void ovbLibrary::slotSetProcessingImage(ovImage* image)
{
    m_image = image;
    // The selected robot belonged to the image shown before, so adding to the library does nothing
    // until a robot is selected again.
    m_selectedRobot = nullptr;
}

void ovbLibrary::slotRemoveVImage(ovImage* image)
{
    // Removing some other image leaves the current target alone.
    if (m_image == image)
        m_image = nullptr;
}

void ovbLibrary::slotAddToLibrary()
{
    ovMTBase* robot = m_selectedRobot.data();
    if (!robot || robot->typeName() == QLatin1String("KardoAlignment"))
        return;
    QString name = robot->name();
    const QStringList groups = m_store->childGroups();
    qCDebug(ovTrace) << "group count : " << groups.size();
    for (const QString& g : groups)
        qCDebug(ovTrace) << "name : " << g;
    if (!isFree(name))
    {
        // Counting starts at the number of groups and goes on until a name is free. With 5 groups
        // and a taken name, a KardoBGA robot tries KardoBGA-5, then KardoBGA-6. A name that isFree
        // refuses for its slash ends up here too.
        int n = groups.size();
        do
            name = QStringLiteral("%1-%2").arg(robot->typeName()).arg(n++);
        while (!isFree(name));
    }
    qCDebug(ovTrace) << "Group name: " << name;
    m_store->beginGroup(name);
    const ovAttributeMap attributes = robot->toAttributes();
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it)
        m_store->setValue(it.key(), it.value().value);
    // Written after the attributes, so an attribute of the same key cannot replace the type that
    // placing relies on.
    m_store->setValue(kTypeName, robot->typeName());
    m_store->setValue(kType, robot->typeId());
    m_store->endGroup();
    ovIniFile::save(*m_store);
    if (QStandardItem* parentItem = family(robot->typeName()))
    {
        auto* leaf = new QStandardItem(name);
        leaf->setAccessibleText(name);
        const bool blocked = m_model->blockSignals(true);
        parentItem->appendRow(leaf);
        m_model->blockSignals(blocked);
        m_tree->expand(parentItem->index());
    }
}

void ovbLibrary::slotShowContextMenu(const QPoint& pos)
{
    m_menu->popup(m_tree->viewport()->mapToGlobal(pos));
}

void ovbLibrary::slotAddRobot(CalledBy calledBy, int xPos, int yPos)
{
    // A robot placed on a template is inspected from then on: only with the template unlocked.
    if (!m_image || ovTemplateLock::refuse(m_image.data()))
        return;
    const QModelIndex index = singleSelection();
    // A valid index without a valid parent is a family row, which has nothing to place.
    if (!index.isValid() || !index.parent().isValid())
        return;
    const QString key = index.data().toString();
    if (!isValidName(key) || !m_store->childGroups().contains(key))
        return;
    m_store->beginGroup(key);
    const QString typeName = m_store->value(kTypeName).toString();
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("HELLO"));
    // The group becomes the attributes of a throwaway element, each value as text, because a tool
    // is loaded through fromXml.
    for (const QString& k : m_store->childKeys())
        element.setAttribute(k, m_store->value(k).toString());
    // Has to be read before endGroup, while keys still resolve inside the robot's group.
    const QString anchor = m_store->value(QStringLiteral("RP_0")).toString();
    m_store->endGroup();
    const int type = typeCodeOf(typeName);
    if (type == 0)
        return;
    ovMTBase* tool = ovCore_ImageManager::instance()->createMeasurementTool(m_image.data(), type);
    if (!tool)
        return;
    // The placed robot is a new tool: it keeps the identity the image gave it, not the stored one.
    const int id = tool->id();
    tool->fromXml(element.attributes(), element);
    tool->setId(id);
    // Placed from the library, the robot lies 10 to the right of and 10 below its stored position.
    QPointF offset(10, 10);
    if (calledBy == CalledByDrop)
    {
        const QPointF p = tool->mapFromScene(QPointF(xPos, yPos));
        const QStringList q = anchor.split(QLatin1Char('_'));
        // Shifts the robot so that its stored RP_0 point comes to the drop position. With RP_0
        // "120_45" and a drop at (300, 200) in the tool's coordinates, the shift is (180, 155). A
        // missing RP_0 counts as (0, 0).
        offset = p - QPointF(q.value(0).toDouble(), q.value(1).toDouble());
    }
    tool->translatePoints(offset.x(), offset.y());
    // Sent last, so receivers see the robot with its final identity and position.
    emit sigRobotPlaced(tool);
}

void ovbLibrary::slotRemoveItem()
{
    const QModelIndex index = singleSelection();
    if (!index.isValid() || !index.parent().isValid())
        return;
    const QString name = index.data(Qt::AccessibleTextRole).toString();
    // QSettings::remove with an empty key clears everything in the current group, here the whole
    // store, so an empty name must not get through.
    if (isValidName(name))
    {
        m_store->remove(name);
        ovIniFile::save(*m_store);
    }
    m_model->removeRow(index.row(), index.parent());
}

void ovbLibrary::slotRenameItem()
{
    const QModelIndex index = singleSelection();
    // Only opens the editor; the store is changed in slotItemChanged once the new text is
    // committed.
    if (index.isValid() && index.parent().isValid())
        m_tree->edit(index);
}

void ovbLibrary::slotItemChanged(QStandardItem* item)
{
    const QString oldName = item->accessibleText();
    const QString newName = item->text();
    // Family rows carry no accessible text and leave here. So does the nested call that
    // setAccessibleText sets off below, when both names are already equal.
    if (oldName == newName || oldName.isEmpty())
        return;
    if (isFree(newName) && isValidName(oldName))
    {
        m_store->beginGroup(oldName);
        // QSettings cannot rename a group, so the values are held in memory while the old group is
        // removed and then written under the new name.
        QList<QPair<QString, QVariant>> values;
        for (const QString& k : m_store->childKeys())
            values.append({k, m_store->value(k)});
        m_store->endGroup();
        m_store->remove(oldName);
        m_store->beginGroup(newName);
        for (const auto& [k, v] : values)
            m_store->setValue(k, v);
        m_store->endGroup();
        ovIniFile::save(*m_store);
        item->setAccessibleText(newName);
    }
    // A refused name (empty, with "/", or already used) springs back to the stored one.
    const bool blocked = m_model->blockSignals(true);
    item->setText(item->accessibleText());
    m_model->blockSignals(blocked);
}
