/*
 * Shows the images as top-level rows with their measurement tools as child rows, and keeps both in
 * step with ovCore_ImageManager. Each top-level row belongs to one VTreeRootItem in m_records, and
 * the lookups between rows and objects go through that list. Changes arrive as manager signals
 * whose slots add, remove or redraw rows; removals asked for by the user go the other way, as
 * requests to the manager or as undo commands on the image. Mouse and key handlers combine the
 * tree's own selection with the manager's and start the drag of an image.
 */
#include "docks/ovTreeWidget_DockImages.h"

#include "base/ovStyles.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "docks/VTreeRootItem.h"
#include "docks/ovDock_Images.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovUndo_MTBase.h"
#include "shell/ovDialog_ImageProperty.h"
#include "views/ovCore_DisplayFramework.h"

#include <QDesktopServices>
#include <QDrag>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QUndoStack>
#include <QUrl>

namespace {
// These English texts serve twice: as source for tr() and as keys in m_keyedActions, from which
// changeEvent translates the menu again.
const char* const kRename = QT_TRANSLATE_NOOP("ovTreeWidget_DockImages", "Rename");
const char* const kRemove = QT_TRANSLATE_NOOP("ovTreeWidget_DockImages", "Remove");
const char* const kRemoveAll = QT_TRANSLATE_NOOP("ovTreeWidget_DockImages", "Remove All");
const char* const kShowInExplorer = QT_TRANSLATE_NOOP("ovTreeWidget_DockImages", "Show in Explorer");
const char* const kProperties = QT_TRANSLATE_NOOP("ovTreeWidget_DockImages", "Properties");

// Judgements set by hand (the statistics collector's values), shown instead of an error icon
// only when no error bit is set alongside.
constexpr int kManualGood = 8;
constexpr int kManualNG = 16;

// A static inside the function is made on first use and shared by all lists of the program; while
// it is empty, askYesNo runs a real message box.
ovTreeWidget_DockImages::QuestionRunner& questionRunner()
{
    static ovTreeWidget_DockImages::QuestionRunner runner;
    return runner;
}
} // namespace

ovTreeWidget_DockImages::ovTreeWidget_DockImages(ovDock_Images* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderHidden(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The pixel kind column is as wide as its longest text ("rgba32f" of a held picture).
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The tree's own drag and drop is off because mouseMoveEvent starts its own drag.
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setStyleSheet(ovStyles::treeListStyle());
    m_contextMenu = new QMenu(this);

    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(this, &QWidget::customContextMenuRequested, this, &ovTreeWidget_DockImages::slotShowContextMenu);
    connect(manager, &ovCore_ImageManager::sigRemoveVImage, this, &ovTreeWidget_DockImages::slotRemoveVImage);
    connect(manager, &ovCore_ImageManager::sigSetProcessingImage, this,
            &ovTreeWidget_DockImages::slotSetProcessingImage);
    connect(manager, &ovCore_ImageManager::sigImageNotShown, this, &ovTreeWidget_DockImages::slotImageNotShown);
    connect(manager, &ovCore_ImageManager::sigImageRenamed, this, &ovTreeWidget_DockImages::slotImageRenamed);
    connect(manager, &ovCore_ImageManager::sigImageStatusChanged, this,
            &ovTreeWidget_DockImages::slotImageStatusChanged);
    // A removal only asks the manager here; the row goes when its sigRemoveVImage reaches
    // slotRemoveVImage.
    connect(this, &ovTreeWidget_DockImages::sigPreRemoveImage, manager, &ovCore_ImageManager::slotRemoveVImage);
    connect(manager, &ovCore_ImageManager::sigAddMeasurementTool, this,
            &ovTreeWidget_DockImages::slotAddMeasurementTool);
    connect(manager, &ovCore_ImageManager::sigAddMeasurementTools, this,
            &ovTreeWidget_DockImages::slotAddMeasurementTools);
    connect(manager, &ovCore_ImageManager::sigRemoveMeasurementTool, this,
            &ovTreeWidget_DockImages::slotRemoveMeasurementTool);
    connect(manager, &ovCore_ImageManager::sigRemoveMeasurementTools, this,
            &ovTreeWidget_DockImages::slotRemoveMeasurementTools);
}

ovTreeWidget_DockImages::~ovTreeWidget_DockImages()
{
    qDeleteAll(m_records);
}

void ovTreeWidget_DockImages::setQuestionRunner(const QuestionRunner& runner)
{
    questionRunner() = runner;
}

// Returns the chosen button's value, with No as the default so that Enter alone removes nothing. A
// runner set through setQuestionRunner gets the finished box and answers in its place.
int ovTreeWidget_DockImages::askYesNo(const QString& text, const QString& detail)
{
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    if (!detail.isEmpty())
        box.setDetailedText(detail);
    if (questionRunner())
        return questionRunner()(box);
    return box.exec();
}

QString ovTreeWidget_DockImages::dragText(const ovImage* image)
{
    // The views look the text up by the same identity (ordinary images and templates alike).
    return QStringLiteral("VImage,%1").arg(image ? image->id() : QString());
}

void ovTreeWidget_DockImages::createActions()
{
    auto add = [this](const char* key, void (ovTreeWidget_DockImages::*slot)()) {
        QAction* action = m_contextMenu->addAction(tr(key));
        connect(action, &QAction::triggered, this, slot);
        m_keyedActions.insert(QString::fromLatin1(key), action);
    };
    add(kRename, &ovTreeWidget_DockImages::slotRenameImage);
    m_contextMenu->addSeparator();
    add(kRemove, &ovTreeWidget_DockImages::slotRemoveSelectedItems);
    add(kRemoveAll, &ovTreeWidget_DockImages::slotRemoveAllItems);
    m_contextMenu->addSeparator();
    add(kShowInExplorer, &ovTreeWidget_DockImages::slotShowCurrentImageInExplorer);
    m_contextMenu->addSeparator();
    add(kProperties, &ovTreeWidget_DockImages::slotShowProperties);
}

// Answers nullptr for a tool's row, which is how the callers tell image rows from tool rows.
VTreeRootItem* ovTreeWidget_DockImages::recordForRow(QTreeWidgetItem* item) const
{
    for (VTreeRootItem* record : m_records)
        if (record->rootItem() == item)
            return record;
    return nullptr;
}

QTreeWidgetItem* ovTreeWidget_DockImages::rootItemForImage(ovImage* image) const
{
    for (VTreeRootItem* record : m_records)
        if (record->image() == image)
            return record->rootItem();
    return nullptr;
}

QList<QTreeWidgetItem*> ovTreeWidget_DockImages::selectedRootRows() const
{
    QList<QTreeWidgetItem*> rows;
    for (QTreeWidgetItem* item : selectedItems())
        if (recordForRow(item))
            rows.append(item);
    return rows;
}

// Images not yet inspected count in the total only: 5 images with 2 uninspected and 1 NG give
// total 5, ng 1 and good 2.
ovTreeWidget_DockImages::Counts ovTreeWidget_DockImages::imageCounts() const
{
    Counts counts;
    counts.total = m_records.size();
    for (VTreeRootItem* record : m_records)
    {
        ovImage* image = record->image();
        if (!image || !image->isInspected())
            continue;
        if (image->isNG())
            ++counts.ng;
        else
            ++counts.good;
    }
    return counts;
}

QObject* ovTreeWidget_DockImages::objectForItem(QTreeWidgetItem* item) const
{
    for (VTreeRootItem* record : m_records)
        if (QObject* object = record->objectForItem(item))
            return object;
    return nullptr;
}

// Follows the order of m_records, not the order of selection; an image whose tool row alone is
// selected is left out.
QList<ovImage*> ovTreeWidget_DockImages::selectedImages() const
{
    QList<ovImage*> images;
    for (VTreeRootItem* record : m_records)
        if (record->rootItem()->isSelected() && record->image())
            images.append(record->image());
    return images;
}

void ovTreeWidget_DockImages::slotAddVImage(ovImage* image)
{
    if (!image)
        return;
    auto* record = new VTreeRootItem(image);
    addTopLevelItem(record->rootItem());
    scrollToItem(record->rootItem());
    clearSelection();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // Templates and ordinary images have separate selections, and only the one the new image
    // belongs to is cleared before it is selected.
    if (image->isTemplate())
        manager->clearTemplateSelection();
    else
        manager->clearImageSelection();
    image->setSelected(true);
    record->rootItem()->setSelected(true);
    // The record must be in m_records before the next two calls: both look the image up there, and
    // without it no tool row would be added and no icon set.
    m_records.append(record);
    syncToolRows(record);
    slotImageStatusChanged(image);
}

// An image can be a top-level row or a child of another record, and both places are tried. For a
// top-level row the tree item is deleted first, as its position is asked from the record, and its
// child rows go with it.
void ovTreeWidget_DockImages::slotRemoveVImage(ovImage* image)
{
    if (!image)
        return;
    for (int i = 0; i < m_records.size(); ++i)
    {
        VTreeRootItem* record = m_records.at(i);
        if (record->image() == image)
        {
            delete takeTopLevelItem(indexOfTopLevelItem(record->rootItem()));
            m_records.removeAt(i);
            delete record;
            break;
        }
        if (QTreeWidgetItem* child = record->childItemForObject(image))
        {
            record->removeChildItem(child);
            break;
        }
    }
    // A later Alt drag would otherwise use the removed image.
    if (m_dragImage == image)
        m_dragImage = nullptr;
    resizeColumnToContents(0);
}

void ovTreeWidget_DockImages::slotSetProcessingImage(ovImage* image)
{
    if (!image || image->kind() != m_imageKind)
        return;
    // The tree's signals stay silent while the selection is replaced, so listeners do not see the
    // empty state in between.
    const QSignalBlocker blocker(this);
    clearSelection();
    // Matching goes by id, not by pointer, so another object with the same id finds the row too.
    for (VTreeRootItem* record : m_records)
        if (record->image() && record->image()->id() == image->id())
        {
            syncToolRows(record);
            record->rootItem()->setSelected(true);
            setCurrentItem(record->rootItem());
        }
}

// When the manager's current image is of this list's kind and is not the one passed in, the
// selection falls back to it; otherwise nothing stays selected or current.
void ovTreeWidget_DockImages::slotImageNotShown(ovImage* image)
{
    if (!image || image->kind() != m_imageKind)
        return;
    image->setSelected(false);
    ovImage* shown = ovCore_ImageManager::instance()->processingImage();
    if (shown && shown != image && shown->kind() == m_imageKind)
    {
        shown->setSelected(true);
        slotSetProcessingImage(shown);
        return;
    }
    const QSignalBlocker blocker(this);
    clearSelection();
    setCurrentItem(nullptr);
}

// Picks icon and tooltip from the status flags first and from the inspection result only when no
// flag is set. An image without a row here is ignored.
void ovTreeWidget_DockImages::slotImageStatusChanged(ovImage* image)
{
    QTreeWidgetItem* row = rootItemForImage(image);
    if (!row)
        return;
    const int flags = image->statusFlags();
    QString icon;
    QString tip;
    if (flags != 0)
    {
        // Several bits can be set at once; the first match in this order wins, and a bit none of
        // the tests knows ends as an unknown error.
        if (flags & ovImage::StatusAlignmentError)
        {
            icon = QStringLiteral(":/ORVI/Icons/image_status/warning_alignmenterror.png");
            tip = tr("Alignment Error");
        }
        else if (flags & ovImage::StatusNoTemplate)
        {
            icon = QStringLiteral(":/ORVI/Icons/image_status/warning_notemplate.png");
            tip = tr("No Template");
        }
        else if (flags & ovImage::StatusDarkOrWhite)
        {
            icon = QStringLiteral(":/ORVI/Icons/image_status/warning_noobject.png");
            tip = tr("No Object");
        }
        else
        {
            icon = QStringLiteral(":/ORVI/Icons/board/warning.png");
            tip = tr("Unknown Error");
        }
        // Compared for equality, not as bits: flags of exactly 8 replace the icon chosen above,
        // while 8 together with another bit leaves it.
        if (flags == kManualGood)
        {
            icon = QStringLiteral(":/ORVI/Icons/board/Manual_Good.png");
            tip = tr("Manually set GOOD");
        }
        else if (flags == kManualNG)
        {
            icon = QStringLiteral(":/ORVI/Icons/board/Manual_NG.png");
            tip = tr("Manually set NG");
        }
    }
    else if (!image->isInspected())
        icon = QStringLiteral(":/ORVI/Icons/image1.png");
    else if (image->isNG())
    {
        icon = QStringLiteral(":/ORVI/Icons/board/NG.png");
        tip = QStringLiteral("NG");
    }
    else
    {
        icon = QStringLiteral(":/ORVI/Icons/board/Good1.png");
        tip = QStringLiteral("GOOD");
    }
    row->setIcon(0, QIcon(icon));
    if (!tip.isEmpty())
        row->setToolTip(0, tip);
}

void ovTreeWidget_DockImages::slotImageRenamed(ovImage* image)
{
    if (QTreeWidgetItem* row = rootItemForImage(image))
        row->setText(0, image->name());
}

// Needs exactly one selected row, and that row must be an image: one image plus one of its tools
// does nothing. The row text changes when slotImageRenamed is called.
void ovTreeWidget_DockImages::slotRenameImage()
{
    const QList<QTreeWidgetItem*> rows = selectedRootRows();
    if (rows.size() != 1 || selectedItems().size() != 1)
        return;
    ovImage* image = recordForRow(rows.first())->image();
    if (!image)
        return;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (image->isTemplate())
        manager->renameTemplate(image);
    else
        manager->renameImage(image);
}

// Gives the question and the detail text. Up to three names are written out; with five names a to
// e the question reads "[a; b; c ...]" and the detail text lists all five.
QPair<QString, QString> ovTreeWidget_DockImages::removalQuestion(const QStringList& names)
{
    const QString separator = QStringLiteral("; ");
    if (names.size() == 1)
        return {tr("Remove Image [%1]? ").arg(names.first()), tr("Remove Image")};
    if (names.size() <= 3)
        return {tr("Remove Images [%1]? ").arg(names.join(separator)), tr("Remove Images")};
    return {tr("Remove Images [%1 ...]? ").arg(names.mid(0, 3).join(separator)),
            tr("Remove Images: ") + names.join(separator)};
}

void ovTreeWidget_DockImages::slotRemoveSelectedItems()
{
    const QList<QTreeWidgetItem*> rows = selectedItems();
    if (rows.isEmpty())
        return;
    QStringList names;
    for (QTreeWidgetItem* row : rows)
        names.append(row->text(0));
    const QPair<QString, QString> question = removalQuestion(names);
    if (askYesNo(question.first, question.second) != QMessageBox::Yes)
        return;
    // Each removal deletes rows; the objects are collected first so no deleted row is read.
    QList<QPointer<QObject>> objects;
    // A QPointer turns null when its object is deleted, so an object that went along with an
    // earlier one is skipped below.
    for (QTreeWidgetItem* row : rows)
        objects.append(objectForItem(row));
    for (const QPointer<QObject>& object : objects)
    {
        if (!object)
            continue;
        if (QTreeWidgetItem* row = findRowOf(object))
            slotPreRemoveItem(row);
        resizeColumnToContents(0);
    }
}

QTreeWidgetItem* ovTreeWidget_DockImages::findRowOf(QObject* object) const
{
    for (VTreeRootItem* record : m_records)
    {
        if (record->image() == object)
            return record->rootItem();
        if (QTreeWidgetItem* child = record->childItemForObject(object))
            return child;
    }
    return nullptr;
}

void ovTreeWidget_DockImages::slotRemoveAllItems()
{
    if (askYesNo(tr("Remove All Images ? "), QString()) != QMessageBox::Yes)
        return;
    selectAll();
    QList<QPointer<QObject>> objects;
    for (QTreeWidgetItem* row : selectedItems())
        objects.append(objectForItem(row));
    for (const QPointer<QObject>& object : objects)
    {
        if (!object)
            continue;
        if (QTreeWidgetItem* row = findRowOf(object))
            slotPreRemoveItem(row);
        resizeColumnToContents(0);
    }
}

// Chooses the way of removal by the object's VTYPE property; a type other than these two is left
// alone. No row is deleted here directly.
void ovTreeWidget_DockImages::slotPreRemoveItem(QTreeWidgetItem* item)
{
    QObject* object = objectForItem(item);
    if (!object)
        return;
    const QString type = object->property("VTYPE").toString();
    if (type == QLatin1String("VIMAGE"))
    {
        if (auto* image = qobject_cast<ovImage*>(object))
            emit sigPreRemoveImage(image);
    }
    else if (type == QLatin1String("VMT"))
    {
        // Taken off the image by an undo command, as the view's Delete does: the command keeps
        // the tool for Ctrl+Z and deletes it when it is dropped with the image's undo history.
        auto* tool = qobject_cast<ovMTBase*>(object);
        ovImage* image = tool ? tool->image() : nullptr;
        if (!image || !image->undoStack())
            return;
        auto* removal = new ovUndo_MTRemoved(QCoreApplication::translate("ovSceneProcessingBase", "Delete MT"));
        removal->setTools({tool});
        // The command is filled before it is pushed, because push() runs its redo() at once; from
        // then on the stack owns it.
        removal->setArmed(true);
        image->undoStack()->push(removal);
        ovCore_ImageManager::instance()->updateActiveScene();
    }
}

void ovTreeWidget_DockImages::slotShowContextMenu(const QPoint& pos)
{
    m_contextMenu->exec(viewport()->mapToGlobal(pos));
}

// Like renaming, this needs a single selected image row; an image without a path has no folder to
// open.
void ovTreeWidget_DockImages::slotShowCurrentImageInExplorer()
{
    const QList<QTreeWidgetItem*> rows = selectedRootRows();
    if (rows.size() != 1 || selectedItems().size() != 1)
        return;
    ovImage* image = recordForRow(rows.first())->image();
    if (!image || image->fullPath().isEmpty())
        return;
    // The desktop's file manager opens the image's folder from a URL; no command line is
    // built from the path.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(image->fullPath()).absolutePath()));
}

// Remembers the image under a left press for a later Alt drag; a tool row leaves no drag image.
// With Alt held the base class does not see the press, so the selection is still as it was when
// the drag starts.
void ovTreeWidget_DockImages::mousePressEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::LeftButton)
    {
        QObject* object = objectForItem(itemAt(event->pos()));
        // A left press on empty space ends here, so it does not clear the selection.
        if (!object)
            return;
        m_dragImage = qobject_cast<ovImage*>(object);
        if (event->modifiers() == Qt::AltModifier)
            return;
    }
    QTreeWidget::mousePressEvent(event);
}

void ovTreeWidget_DockImages::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::LeftButton && m_dragImage && event->modifiers() == Qt::AltModifier)
    {
        ovImage* image = m_dragImage;
        image->refreshDisplay();
        if (selectedItems().size() == 1 && image->existingPixmapItem() && !image->pixmap().isNull())
        {
            auto* mime = new QMimeData;
            mime->setText(dragText(image));
            m_drag = new QDrag(this);
            m_drag->setMimeData(mime);
            // The drag picture is 80 pixels high with the width in proportion: 1600 x 800 becomes
            // 160 x 80.
            m_drag->setPixmap(QPixmap::fromImage(image->pixmap()
                                                     .toImage()
                                                     .convertToFormat(QImage::Format_ARGB32)
                                                     .scaledToHeight(80, Qt::FastTransformation)));
            // exec() returns only when the drag has ended, so the handler waits here until then.
            m_drag->exec(Qt::CopyAction);
            delete m_drag;
            m_drag = nullptr;
        }
        // Left also when no drag was possible, so that an Alt movement does not extend the
        // selection.
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

// The base class runs first so that selectedItems() is up to date. A plain left click on an image
// clears the manager's image selection before the selected rows are handed over; with Ctrl or
// Shift held nothing is cleared, and the rows are only passed on.
void ovTreeWidget_DockImages::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier)
    {
        m_dragImage = nullptr;
        if (auto* image = qobject_cast<ovImage*>(objectForItem(itemAt(event->pos()))))
        {
            manager->clearImageSelection();
            // A large picture is drawn beside the window: the list keeps answering meanwhile.
            if (selectedItems().size() == 1)
                ovCore_PictureShowing::instance()->show(image);
        }
    }
    for (QTreeWidgetItem* row : selectedItems())
        manager->selectObject(objectForItem(row));
}

// Makes a template the processing image; ordinary images are not opened this way.
void ovTreeWidget_DockImages::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    auto* image = qobject_cast<ovImage*>(objectForItem(itemAt(event->pos())));
    if (image && image->isTemplate())
    {
        ovCore_ImageManager::instance()->clearTemplateSelection();
        ovCore_ImageManager::instance()->setProcessingImage(image, true);
    }
}

// The tree handles the key first, so with the arrows its own selection has moved before the
// manager is told to step as well.
void ovTreeWidget_DockImages::keyPressEvent(QKeyEvent* event)
{
    QTreeWidget::keyPressEvent(event);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    switch (event->key())
    {
    case Qt::Key_Down:
        manager->slotNextVImage();
        break;
    case Qt::Key_Up:
        manager->slotPreviousVImage();
        break;
    case Qt::Key_Shift:
        // Switched on for as long as Shift is held; keyReleaseEvent switches it off.
        ovCore_DisplayFramework::instance()->slotSwitchMTVisible(true);
        break;
    case Qt::Key_A:
        if (event->modifiers() == Qt::ControlModifier)
        {
            selectAll();
            // The tree's selection alone does not reach the manager, so each image is passed on;
            // tool rows are not.
            for (VTreeRootItem* record : m_records)
                manager->selectObject(record->image());
        }
        break;
    case Qt::Key_Delete:
        slotRemoveSelectedItems();
        break;
    default:
        break;
    }
}

void ovTreeWidget_DockImages::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift)
        ovCore_DisplayFramework::instance()->slotSwitchMTVisible(false);
}

// The map keys are the English source texts, so tr() finds the new language's words whatever the
// menu showed before.
void ovTreeWidget_DockImages::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        for (auto it = m_keyedActions.cbegin(); it != m_keyedActions.cend(); ++it)
            it.value()->setText(tr(it.key().toLatin1().constData()));
    QTreeWidget::changeEvent(event);
}

void ovTreeWidget_DockImages::slotShowProperties()
{
    QObject* object = objectForItem(currentItem());
    if (!object)
        return;
    // A tool opens the dialog its own way, so that every place showing a tool's properties agrees.
    if (auto* tool = qobject_cast<ovMTBase*>(object))
    {
        tool->slotShowPropertyWindow();
        return;
    }
    // The image dialog works in two steps: it is filled from the object and writes back only when
    // accepted.
    ovDialog_ImageProperty dialog(window());
    dialog.showImageProperties(object);
    if (dialog.exec() == QDialog::Accepted)
        dialog.applyProperties(object);
}

// Other code here allows for records whose image is null; without this check a null argument would
// match one of them.
VTreeRootItem* ovTreeWidget_DockImages::recordForImage(ovImage* image) const
{
    if (!image)
        return nullptr;
    for (VTreeRootItem* record : m_records)
        if (record->image() == image)
            return record;
    return nullptr;
}

// Can be called again for a tool already listed: the row check and the unique connection keep it
// to one row and one call per change. A tool whose image has no row here is ignored.
void ovTreeWidget_DockImages::slotAddMeasurementTool(ovMTBase* tool)
{
    VTreeRootItem* record = tool ? recordForImage(tool->image()) : nullptr;
    if (!record || record->childItemForObject(tool))
        return;
    record->addChildItem(tool);
    slotUpdateToolRow(tool);
    connect(tool, &ovMTBase::sigUpdateItemProperty, this, &ovTreeWidget_DockImages::slotUpdateToolRow,
            Qt::UniqueConnection);
}

void ovTreeWidget_DockImages::slotAddMeasurementTools(const QList<ovMTBase*>& tools)
{
    for (ovMTBase* tool : tools)
        slotAddMeasurementTool(tool);
}

void ovTreeWidget_DockImages::slotRemoveMeasurementTool(ovMTBase* tool)
{
    if (!tool)
        return;
    disconnect(tool, &ovMTBase::sigUpdateItemProperty, this, &ovTreeWidget_DockImages::slotUpdateToolRow);
    // All records are searched, not just that of tool->image(), so the row is found even if the
    // tool has left its image.
    for (VTreeRootItem* record : m_records)
        if (QTreeWidgetItem* row = record->childItemForObject(tool))
        {
            record->removeChildItem(row);
            break;
        }
}

void ovTreeWidget_DockImages::slotRemoveMeasurementTools(const QList<ovMTBase*>& tools)
{
    for (ovMTBase* tool : tools)
        slotRemoveMeasurementTool(tool);
}

void ovTreeWidget_DockImages::slotUpdateToolRow(ovMTBase* tool)
{
    QTreeWidgetItem* row = findRowOf(tool);
    if (!row || !tool)
        return;
    // The tool's own name when it has one, else its kind; the ID beside it tells equal names
    // apart.
    const QString text = tool->name().isEmpty() ? tool->typeName() : tool->name();
    if (row->text(0) != text)
        row->setText(0, text);
    const QString id = QString::number(tool->id());
    if (row->text(1) != id)
        row->setText(1, id);
}

// Brings the child rows in line with the image's tool list in three steps: rows the record reports
// as orphaned go first, then rows of tools no longer on the image, and missing tools are added
// last. With rows A and B and tools B and C, A is removed, B stays and C is added.
void ovTreeWidget_DockImages::syncToolRows(VTreeRootItem* record)
{
    ovImage* image = record ? record->image() : nullptr;
    if (!image)
        return;
    const QList<ovMTBase*>& tools = image->measurementTools();
    for (QTreeWidgetItem* row : record->orphanedChildItems())
        record->removeChildItem(row);
    for (QObject* shown : record->childObjects())
    {
        auto* tool = qobject_cast<ovMTBase*>(shown);
        if (tool && !tools.contains(tool))
            slotRemoveMeasurementTool(tool);
    }
    for (ovMTBase* tool : tools)
        slotAddMeasurementTool(tool);
}
