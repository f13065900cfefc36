/*
 * Fills a table with one row per measurement tool of the current image and keeps it in step with
 * the image manager's signals. A rebuild runs from slotUpdateTable through buildHeader to
 * appendRows and fillRow, while later changes touch single rows found through m_rows, which maps a
 * tool to its ID cell. While hidden, the dock notes a new image but adds no rows; showEvent then
 * catches up. Selection travels from the rows to the manager and back, and blocking the table's
 * signals keeps that round from repeating.
 */
#include "docks/ovDock_MTReport.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "reports/ovMTReportFormat.h"
#include "reports/ovReportWidgetManager.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QSet>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {
// Only marked for translation here; tr() looks the text up when it is used, so a language change
// can ask again. The context in the macro must equal the class name or tr() finds nothing.
const char* const kTitle = QT_TRANSLATE_NOOP("ovDock_MTReport", "Measurement Tools");
// One text with the image's name as its argument: a language puts the name where it belongs.
const char* const kTitleOfImage = QT_TRANSLATE_NOOP("ovDock_MTReport", "Measurement Tools (in %1)");
const char* const kExportSetting = QT_TRANSLATE_NOOP("ovDock_MTReport", "Export Setting");
constexpr Qt::Alignment kCellAlignment = Qt::AlignHCenter | Qt::AlignVCenter; // 132

ovMTReportFormat* reportFormat()
{
    return ovReportWidgetManager::instance()->mtReportFormat();
}

QTableWidgetItem* newCell()
{
    auto* item = new QTableWidgetItem;
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(int(kCellAlignment));
    return item;
}

// Sorting is switched off while rows are added and on again afterwards, which sorts once.
class SortingPause
{
public:
    // The former state is restored, not simply switched on, so pauses can nest: slotUpdateTable's
    // pause saves true, the one in appendRows saves false and puts false back, and the table sorts
    // once when the outer pause ends.
    explicit SortingPause(QTableWidget* table) : m_table(table), m_was(table->isSortingEnabled())
    {
        m_table->setSortingEnabled(false);
    }
    ~SortingPause() { m_table->setSortingEnabled(m_was); }

private:
    QTableWidget* m_table;
    bool m_was;
};
} // namespace

ovDock_MTReport::ovDock_MTReport(QWidget* parent) : ovDockBase(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovDock_MTReport"));
    // The dock is still hidden, so Qt holds the resize event back until it is shown; resizeEvent
    // reads m_table, which does not exist yet at this point.
    resize(829, 317);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("dockWidgetContents"));
    auto* layout = new QHBoxLayout(content);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(content);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    layout->addWidget(m_table);
    setWidget(content);
    setWindowTitle(tr(kTitle));

    setDisplayName(tr("MT Info"));
    m_table->setSortingEnabled(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setStretchLastSection(true);

    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(manager, &ovCore_ImageManager::sigSetProcessingImage, this, &ovDock_MTReport::slotSetProcessingImage);
    connect(manager, &ovCore_ImageManager::sigRemoveVImage, this, &ovDock_MTReport::slotRemoveVImage);
    connect(manager, &ovCore_ImageManager::sigMTSelected, this, &ovDock_MTReport::slotMTSelectedFromOutside);
    connect(manager, &ovCore_ImageManager::sigAddMeasurementTool, this, &ovDock_MTReport::slotAddMeasurementTool);
    connect(manager, &ovCore_ImageManager::sigAddMeasurementTools, this, &ovDock_MTReport::slotAddMeasurementTools);
    connect(manager, &ovCore_ImageManager::sigRemoveMeasurementTool, this, &ovDock_MTReport::slotRemoveMeasurementTool);
    connect(manager, &ovCore_ImageManager::sigRemoveMeasurementTools, this,
            &ovDock_MTReport::slotRemoveMeasurementTools);
    connect(manager, &ovCore_ImageManager::sigImageStatusChanged, this, &ovDock_MTReport::slotUpdateTable);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &ovDock_MTReport::slotItemSelectionChanged);

    m_table->setStyleSheet(QStringLiteral("QTableWidget {gridline-color: #303030;border:1px solid #202020;}"));
    m_table->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section {background-color:#303030;color:white;border:1px solid #404040;height:18px;}"));
    m_table->verticalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section {background-color:#404040;color:white;border:1px solid "
                       "#505050;width:20px;height:7px;}"));
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);

    buildHeader(nullptr);

    setContextMenuPolicy(Qt::NoContextMenu);
    auto* action = new QAction(tr(kExportSetting), m_table);
    m_actions.insert(QString::fromLatin1(kExportSetting), action);
    m_table->addAction(action);
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(action, &QAction::triggered, this, &ovDock_MTReport::slotOpenFormatDlg);
}

ovDock_MTReport::~ovDock_MTReport()
{
    // The image manager keeps a plain pointer for the format dialog; it must not outlive us.
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (manager->mtReportDock() == this)
        manager->setMTReportDock(nullptr);
    clearRows();
}

int ovDock_MTReport::rowOf(const ovMTBase* tool) const
{
    // The tool pointer is only compared as a key here, not followed. The row number is asked of
    // the item each time because sorting moves rows.
    QTableWidgetItem* item = m_rows.value(static_cast<const QObject*>(tool));
    return item ? item->row() : -1;
}

void ovDock_MTReport::buildHeader(const ovImage* image)
{
    ovMTReportFormat* format = reportFormat();
    m_columnWidths = format->mtColumnWidths();
    const QStringList titles = format->mtHeaderTitles(image);
    m_table->setColumnCount(titles.size());
    m_table->setHorizontalHeaderLabels(titles);
    // Tools are listed by ID, lowest first, until the user sorts by another column. The header
    // shifts its sort column when columns are put before it, so set it once the columns are there.
    QHeaderView* header = m_table->horizontalHeader();
    // The user's column is kept unless it no longer exists: with the sort on column 5 and only 4
    // titles left, 5 >= 4 sends it back to column 0, the IDs. An empty title list leaves
    // m_sortChosen false, so the next header sets the column again.
    if (!m_sortChosen || header->sortIndicatorSection() < 0 || header->sortIndicatorSection() >= titles.size())
    {
        header->setSortIndicator(0, Qt::AscendingOrder);
        m_sortChosen = !titles.isEmpty();
    }
    for (int c = 0; c < titles.size() && c < m_columnWidths.size(); ++c)
        m_table->setColumnWidth(c, m_columnWidths.at(c));
}

void ovDock_MTReport::clearRows()
{
    // Disconnecting comes before the map is emptied, since its keys tell which tools are
    // connected. The map in turn is emptied before setRowCount(0) deletes the ID items it points
    // to.
    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it)
        disconnect(it.key(), nullptr, this, nullptr);
    m_rows.clear();
    m_table->setRowCount(0);
}

// Throws every row away and builds the table anew from m_image. The rows go even while the dock is
// hidden, so no former tool stays connected; showEvent fills the table again.
void ovDock_MTReport::slotUpdateTable()
{
    const QSignalBlocker blocker(m_table);
    clearRows();
    if (m_image)
    {
        if (!isVisible())
            return;
        const SortingPause pause(m_table);
        buildHeader(m_image);
        appendRows(m_image->measurementTools());
        return;
    }
    if (isVisible())
        buildHeader(nullptr);
}

void ovDock_MTReport::appendRows(const QList<ovMTBase*>& tools)
{
    if (!m_image || !isVisible())
        return;
    const QSignalBlocker blocker(m_table);
    const SortingPause pause(m_table);
    // At least one column, because the ID item in column 0 is what m_rows points to.
    const int columns = qMax(1, reportFormat()->mtColumnCount());
    if (m_table->columnCount() < columns)
        m_table->setColumnCount(columns);
    for (ovMTBase* tool : tools)
    {
        // A null entry, a tool of another image and a tool that already has a row are passed over,
        // so a repeated announcement adds no second row.
        if (!tool || tool->image() != m_image || m_rows.contains(tool))
            continue;
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        QTableWidgetItem* idItem = newCell();
        // Stored as a number, so IDs sort by value: 9 comes before 10, while as text "10" would
        // come first. The other cells hold text and sort as text.
        idItem->setData(Qt::DisplayRole, tool->id());
        m_table->setItem(row, 0, idItem);
        for (int c = 1; c < columns; ++c)
            m_table->setItem(row, c, newCell());
        m_rows.insert(tool, idItem);
        fillRow(tool, idItem);
        connect(tool, &ovMTBase::sigUpdateItemProperty, this, &ovDock_MTReport::slotUpdateMTProperties,
                Qt::UniqueConnection);
        connect(tool, &QObject::destroyed, this, &ovDock_MTReport::slotToolDestroyed, Qt::UniqueConnection);
    }
}

void ovDock_MTReport::slotAddMeasurementTool(ovMTBase* tool)
{
    appendRows({tool});
}

void ovDock_MTReport::slotAddMeasurementTools(QList<ovMTBase*> tools)
{
    appendRows(tools);
}

// Writes the report's texts into one row, touching only cells that differ, so an unchanged value
// causes no item change and no new sort. Column 0 is left out when the cells are collected, which
// shifts the index by one: with 4 texts and 4 columns, cells 0 to 2 take texts 1 to 3.
void ovDock_MTReport::fillRow(ovMTBase* tool, QTableWidgetItem* idItem)
{
    const QStringList texts = reportFormat()->mtRowTexts(tool, nullptr);
    if (texts.isEmpty())
        return;
    // Take the row's items first: with sorting on, a changed text may move the row.
    const int row = idItem->row();
    QList<QTableWidgetItem*> cells;
    for (int c = 1; c < texts.size() && c < m_table->columnCount(); ++c)
        cells.append(m_table->item(row, c));
    if (idItem->data(Qt::DisplayRole).toInt() != tool->id())
        idItem->setData(Qt::DisplayRole, tool->id());
    for (int c = 0; c < cells.size(); ++c)
        if (cells.at(c) && cells.at(c)->text() != texts.at(c + 1))
            cells.at(c)->setText(texts.at(c + 1));
}

void ovDock_MTReport::slotUpdateMTProperties(ovMTBase* tool)
{
    // Only tools with a row are filled: tools of other images have none.
    QTableWidgetItem* idItem = m_rows.value(tool);
    // A tool that has a row but no image at the moment is still refreshed; one that now belongs to
    // another image is left out.
    if (!idItem || (tool->image() && tool->image() != m_image))
        return;
    const QSignalBlocker blocker(m_table);
    fillRow(tool, idItem);
}

// Takes a plain QObject because slotToolDestroyed calls it when the ovMTBase part is already gone:
// the pointer serves as a key and is not followed. Returns false when the tool has no row, so
// callers disconnect only what appendRows connected.
bool ovDock_MTReport::removeRowOf(const QObject* tool)
{
    // The entry leaves the map before removeRow deletes the item it points to; the item's row() is
    // still valid in between.
    QTableWidgetItem* idItem = m_rows.take(tool);
    if (!idItem)
        return false;
    m_table->removeRow(idItem->row());
    return true;
}

void ovDock_MTReport::slotRemoveMeasurementTool(ovMTBase* tool)
{
    // A tool of another image has no row here, even when its ID equals one of ours.
    if (!tool)
        return;
    const QSignalBlocker blocker(m_table);
    if (removeRowOf(tool))
        disconnect(tool, nullptr, this, nullptr);
}

void ovDock_MTReport::slotRemoveMeasurementTools(QList<ovMTBase*> tools)
{
    const QSignalBlocker blocker(m_table);
    for (ovMTBase* tool : qAsConst(tools))
        if (tool && removeRowOf(tool))
            disconnect(tool, nullptr, this, nullptr);
}

void ovDock_MTReport::slotToolDestroyed(QObject* tool)
{
    // A tool deleted without notice (with its image, or by its owner) takes its row along.
    const QSignalBlocker blocker(m_table);
    removeRowOf(tool);
}

// Turns the selected rows into a tool selection on the image. The rows are read before the manager
// is called, because its first announcement makes slotMTSelectedFromOutside replace the table's
// selection; read later, the user's choice would be lost.
void ovDock_MTReport::slotItemSelectionChanged()
{
    if (!m_image)
        return;
    const QSignalBlocker blocker(m_table);
    // selectedItems() lists cells, so a filled row of 6 columns comes up 6 times; the set keeps
    // its number once.
    QSet<int> rows;
    const QList<QTableWidgetItem*> items = m_table->selectedItems();
    for (const QTableWidgetItem* item : items)
        rows.insert(item->row());
    const QList<ovMTBase*> all = m_image->measurementTools();
    QList<ovMTBase*> chosen;
    for (ovMTBase* tool : all)
    {
        QTableWidgetItem* idItem = m_rows.value(tool);
        if (idItem && rows.contains(idItem->row()))
            chosen.append(tool);
    }
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // Both announcements come back to slotMTSelectedFromOutside, which shows the result.
    manager->selectMeasurementTools(all, false, false);
    // m_image is a QPointer, and slots run by the call above may have changed or cleared it.
    if (m_image)
        manager->selectMeasurementTools(chosen, true, false);
}

// Rebuilds the row selection from the manager's whole list, so the tool in the signal is not
// needed. With the table's signals blocked, select() does not set off slotItemSelectionChanged,
// which would announce the selection again. An empty list clears the table's selection.
void ovDock_MTReport::slotMTSelectedFromOutside(ovMTBase* tool)
{
    Q_UNUSED(tool);
    if (!m_image || !isVisible())
        return;
    const QSignalBlocker blocker(m_table);
    QItemSelection selection;
    const int last = m_table->columnCount() - 1;
    for (ovMTBase* selected : ovCore_ImageManager::instance()->selectedMTs())
    {
        QTableWidgetItem* idItem = m_rows.value(selected);
        if (!idItem || last < 0)
            continue;
        const int row = idItem->row();
        selection.select(m_table->model()->index(row, 0), m_table->model()->index(row, last));
    }
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void ovDock_MTReport::setImageTitle()
{
    if (m_image)
        setWindowTitle(tr(kTitleOfImage).arg(m_image->name()));
    else
        setWindowTitle(tr(kTitle));
}

void ovDock_MTReport::slotSetProcessingImage(ovImage* image)
{
    // An image dropped onto the fourth view is shown there beside the current one.
    if (image && image->property("INVIEW").toString() == QLatin1String("2"))
        return;
    // Without this the former image's calibration signal would go on rebuilding the table.
    if (m_image)
        disconnect(m_image, nullptr, this, nullptr);
    m_image = image;
    setImageTitle();
    if (m_image)
        connect(m_image, &ovImage::sigUpdateCalibrationInfo, this, &ovDock_MTReport::slotUpdateTable,
                Qt::UniqueConnection);
    slotUpdateTable();
}

void ovDock_MTReport::slotRemoveVImage(ovImage* image)
{
    if (!m_image || m_image != image)
        return;
    disconnect(m_image, nullptr, this, nullptr);
    m_image = nullptr;
    setImageTitle();
    slotUpdateTable();
}

void ovDock_MTReport::slotOpenFormatDlg()
{
    // On OK with changed columns the dialog rebuilds this table itself.
    reportFormat()->exec();
}

void ovDock_MTReport::mouseReleaseEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
}

void ovDock_MTReport::resizeEvent(QResizeEvent* event)
{
    ovDockBase::resizeEvent(event);
    // The last column stretches with the dock but never below its configured width.
    const int last = m_table->columnCount() - 1;
    if (last >= 0 && last < m_columnWidths.size() && m_table->columnWidth(last) < m_columnWidths.at(last))
        m_table->setColumnWidth(last, m_columnWidths.at(last));
}

void ovDock_MTReport::showEvent(QShowEvent* event)
{
    ovDockBase::showEvent(event);
    // A dock that was hidden catches up with the current image.
    ovImage* processing = ovCore_ImageManager::instance()->processingImage();
    // Qt already counts the dock as visible here, so the rebuild inside this call does add rows.
    slotSetProcessingImage(processing);
    if (m_image != processing)
        slotUpdateTable(); // the processing image was not taken: show the dock's own image again
}

void ovDock_MTReport::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        setImageTitle();
        // The keys are the source texts, so each action gets its text in the new language; the
        // rebuild below asks the report format for its column titles again.
        for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it)
            it.value()->setText(tr(it.key().toLatin1().constData()));
        slotUpdateTable();
    }
    ovDockBase::changeEvent(event);
}
