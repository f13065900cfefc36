// The measurement-tool report dock: rows follow the current image's tools (added, changed,
// removed), columns follow the report format, the selection follows both ways, and switching or
// removing images leaves nothing behind.
#include "ovTestSupport.h"

#include "core/ovCore_ImageManager.h"
#include "docks/ovDock_MTReport.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "reports/ovMTReportFormat.h"
#include "reports/ovReportWidgetManager.h"
#include "base/ovSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QPointer>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>

namespace {
// Type numbers as createMeasurementTool() takes them.
constexpr int kRectangle = 4;
constexpr int kLine = 2;

// The one format dialog the report manager holds. The dock and these tests share it, so the
// columns chosen in one test stay until they are chosen again.
ovMTReportFormat* format()
{
    return ovReportWidgetManager::instance()->mtReportFormat();
}

QStringList headerTitles(const QTableWidget* table)
{
    QStringList titles;
    for (int c = 0; c < table->columnCount(); ++c)
        titles << table->horizontalHeaderItem(c)->text();
    return titles;
}

QStringList rowTexts(const QTableWidget* table, int row)
{
    QStringList texts;
    for (int c = 0; c < table->columnCount(); ++c)
        texts << (table->item(row, c) ? table->item(row, c)->text() : QStringLiteral("<none>"));
    return texts;
}

// Relies on the ID being in column 0, which the dock keeps under every choice of columns.
QList<int> idColumn(const QTableWidget* table)
{
    QList<int> ids;
    for (int r = 0; r < table->rowCount(); ++r)
        ids << table->item(r, 0)->text().toInt();
    return ids;
}

// selectedRows() returns rows that are selected across their whole width, in no promised order,
// hence the sorting.
QList<int> selectedRows(const QTableWidget* table)
{
    QList<int> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Ticks the chosen measurement-tool boxes of the format dialog and presses OK.
void chooseColumns(const QStringList& boxes)
{
    // The dialog may hold check boxes for other settings too, so boxes not named here are left
    // untouched. The ID box is ticked whatever the caller asks for.
    for (QCheckBox* box : format()->findChildren<QCheckBox*>())
    {
        const QString name = box->objectName();
        static const QStringList columns{"cb_id",    "cb_type",   "cb_name",   "cb_x",   "cb_y",
                                         "cb_width", "cb_height", "cb_length", "cb_area"};
        if (columns.contains(name))
            box->setChecked(name == QLatin1String("cb_id") || boxes.contains(name));
    }
    // The boxes take effect only here: accepting the dialog applies the choice and has the dock
    // refreshed.
    format()->slotOK();
}

// The ID is left out because chooseColumns() ticks it anyway.
const QStringList kAllColumns{"cb_type", "cb_name", "cb_x", "cb_y", "cb_width", "cb_height", "cb_length", "cb_area"};
} // namespace

// Each test gets a new dock, but the image manager and the format dialog live on from one test to
// the next. init() and cleanup() put those back to a known state. Images made through newImage()
// are noted in m_images for removal; a test that builds one itself has to add it there.
class tst_mtreport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void headerWithoutTools();
    void rowsFollowAddChangeRemove();
    void changeTouchesOneRow();
    void idsSortAsNumbers();
    void columnsFollowFormat_data();
    void columnsFollowFormat();
    void storedChoiceWithoutIdKeepsIdColumn();
    void calibrationRebuildsTable();
    void selectionFromTableToImage();
    void selectionFromImageToTable();
    void imageSwitchIgnoresOtherImages();
    void imageRemovalLeavesNothing();
    void hiddenDockCatchesUp();
    void fourthViewImageIsNotTaken();
    void contextMenuOpensFormat();
    void lastColumnKeepsWidth();
    void languageChangeRebuilds();

private:
    ovImage* newImage(const QString& name);
    ovMTBase* draw(ovImage* image, int typeId, const QList<QPointF>& points);

    ovDock_MTReport* m_dock = nullptr;
    // Guarded pointers, because some tests make an image disappear themselves; those entries turn
    // null and are skipped.
    QList<QPointer<ovImage>> m_images;
};

// QtTest runs this before each test function. The columns are reset first, so the dock starts out
// with all nine even after a test that chose fewer. The manager must know the dock before any
// image is made current, or the dock would not hear of it.
void tst_mtreport::init()
{
    chooseColumns(kAllColumns);
    m_dock = new ovDock_MTReport;
    ovCore_ImageManager::instance()->setMTReportDock(m_dock);
    m_dock->show();
}

void tst_mtreport::cleanup()
{
    // Deleted first, so the images leaving below find no dock to update; the manager must have
    // forgotten it by itself.
    delete m_dock;
    QVERIFY(!ovCore_ImageManager::instance()->mtReportDock());
    for (const QPointer<ovImage>& image : qAsConst(m_images))
        if (image)
            ovCore_ImageManager::instance()->slotRemoveVImage(image);
    m_images.clear();
}

// Makes the image current, which is what brings it into the dock. It is created on the heap, since
// it must outlive the calling function until cleanup() removes it.
ovImage* tst_mtreport::newImage(const QString& name)
{
    auto* image = new ovImage(cv::Mat(200, 300, CV_8UC1, cv::Scalar(90)), name);
    m_images << image;
    ovCore_ImageManager::instance()->setProcessingImage(image);
    return image;
}

// A tool drawn as the user does: created on the image, its points placed, then finished.
ovMTBase* tst_mtreport::draw(ovImage* image, int typeId, const QList<QPointF>& points)
{
    // Creating a tool does not make its image current, so tools can also be drawn on an image the
    // dock is not showing.
    ovMTBase* tool = ovCore_ImageManager::instance()->createMeasurementTool(image, typeId);
    // Two decimals, as in the "10.00" that the expected cell texts contain.
    tool->setPrecision(2, false);
    for (const QPointF& p : points)
        tool->addPoint(p, 0x004);
    // The tool is finished only after its points are placed; the notification then lets the table
    // pick up the final geometry.
    tool->setFinished();
    tool->notifyChanged();
    return tool;
}

// The header must stand complete without an image and with an image that has no tools, as it
// depends on the format and not on the rows.
void tst_mtreport::headerWithoutTools()
{
    QTableWidget* table = m_dock->table();
    QCOMPARE(m_dock->windowTitle(), QStringLiteral("Measurement Tools"));
    QCOMPARE(headerTitles(table), (QStringList{"ID", "Type", "Name", "X(px)", "Y(px)", "W(px)", "H(px)", "Len(px)",
                                               QStringLiteral("Area(px\u00b2)")}));
    QCOMPARE(table->rowCount(), 0);

    newImage(QStringLiteral("board1.png"));
    QCOMPARE(m_dock->windowTitle(), QStringLiteral("Measurement Tools (in board1.png)"));
    QCOMPARE(table->columnCount(), 9);
    QCOMPARE(table->rowCount(), 0);
}

void tst_mtreport::rowsFollowAddChangeRemove()
{
    ovImage* image = newImage(QStringLiteral("a.png"));
    QTableWidget* table = m_dock->table();
    // The third decimal shows the rounding: 10.004 prints as 10.00, and the width is 110.504 -
    // 10.004 = 100.50.
    ovMTBase* rect = draw(image, kRectangle, {{10.004, 20}, {110.504, 60}});
    // Sides of 30 and 40 give a length of exactly 50.
    ovMTBase* line = draw(image, kLine, {{0, 0}, {30, 40}});
    QCOMPARE(table->rowCount(), 2);
    // The cells hold what the reports print for the tool.
    const QStringList rectRow = rowTexts(table, m_dock->rowOf(rect));
    QCOMPARE(rectRow, format()->mtRowTexts(rect, nullptr));
    QCOMPARE(rectRow.mid(3, 4), (QStringList{"10.00", "20.00", "100.50", "40.00"}));
    QCOMPARE(rowTexts(table, m_dock->rowOf(line)).at(7), QStringLiteral("50"));

    // Moving and renaming change the row in place.
    rect->moveItemBy(5, 7);
    // No notifyChanged() follows here: moving and renaming have to reach the table by themselves.
    rect->setName(QStringLiteral("pad A"));
    const QStringList moved = rowTexts(table, m_dock->rowOf(rect));
    QCOMPARE(moved, format()->mtRowTexts(rect, nullptr));
    // Guards against a comparison of two equally stale texts.
    QVERIFY(moved != rectRow);
    QCOMPARE(moved.at(2), QStringLiteral("pad A"));
    QCOMPARE(moved.at(0), rectRow.at(0));

    // Removal for undo (the tool lives on), undo, and deletion.
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->removeMeasurementTool(line);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(m_dock->rowOf(line), -1);
    line->notifyChanged(); // a removed tool no longer reaches the table
    QCOMPARE(table->rowCount(), 1);
    manager->restoreMeasurementTool(line);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(rowTexts(table, m_dock->rowOf(line)), format()->mtRowTexts(line, nullptr));
    // Unlike the removal above this one is final, so the pointer is not used again.
    manager->deleteMeasurementTool(line);
    QCOMPARE(idColumn(table), QList<int>{rect->id()});

    // Several at once, and tools created together.
    const QList<ovMTBase*> batch = manager->createMeasurementTools(image, kRectangle, 3);
    QCOMPARE(table->rowCount(), 4);
    // Taking out two rows that are not neighbours shows that the first removal does not shift the
    // second onto the wrong row.
    manager->removeMeasurementTools({rect, batch.at(1)});
    QCOMPARE(idColumn(table), (QList<int>{batch.at(0)->id(), batch.at(2)->id()}));
}

void tst_mtreport::changeTouchesOneRow()
{
    // A move must not rebuild the table: every other row keeps its items, the moved one its ID item.
    ovImage* image = newImage(QStringLiteral("many.png"));
    QList<ovMTBase*> tools;
    for (int i = 0; i < 300; ++i)
        tools << draw(image, kRectangle, {{double(i), 1}, {double(i) + 10, 20}});
    QTableWidget* table = m_dock->table();
    QCOMPARE(table->rowCount(), 300);
    // The addresses of the items, row by row: the cell in row r and column c is at index r *
    // columns + c. A rebuilt table would hold new items at other addresses, even with equal texts.
    QList<QTableWidgetItem*> before;
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
            before << table->item(r, c);
    ovMTBase* moved = tools.at(150);
    const int row = m_dock->rowOf(moved);
    moved->moveItemBy(3, 0);
    moved->notifyChanged();
    QCOMPARE(m_dock->rowOf(moved), row);
    // The moved row is compared too, so its items stay and just their texts change.
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount(); ++c)
            QCOMPARE(table->item(r, c), before.at(r * table->columnCount() + c));
    QCOMPARE(rowTexts(table, row), format()->mtRowTexts(moved, nullptr));
}

// Compared as text, 10 would come before 2; the IDs are given in falling order, so the order of
// creation cannot pass for sorting either.
void tst_mtreport::idsSortAsNumbers()
{
    ovImage* image = newImage(QStringLiteral("ids.png"));
    for (int id : {10, 2, 1})
        draw(image, kRectangle, {{1, 1}, {5, 5}})->setId(id);
    QCOMPARE(idColumn(m_dock->table()), (QList<int>{1, 2, 10}));
    // A tool whose ID changes keeps its row and shows the new ID.
    image->measurementTools().first()->setId(7);
    QCOMPARE(idColumn(m_dock->table()), (QList<int>{1, 2, 7}));
}

// Titles and widths must drop the same columns. Were the widths taken by position instead, the
// first case would give Name the width of Type and shift those behind it.
void tst_mtreport::columnsFollowFormat_data()
{
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<int>>("widths");
    QTest::newRow("without type and x")
        << QStringList{"cb_name", "cb_y", "cb_width", "cb_height", "cb_length", "cb_area"}
        << QStringList{"ID", "Name", "Y(px)", "W(px)", "H(px)", "Len(px)", QStringLiteral("Area(px\u00b2)")}
        << QList<int>{30, 80, 60, 60, 60, 60, 80};
    // chooseColumns() ticks the ID itself, so an empty list leaves that single column.
    QTest::newRow("id only") << QStringList{} << QStringList{"ID"} << QList<int>{30};
    QTest::newRow("name and area") << QStringList{"cb_name", "cb_area"}
                                   << QStringList{"ID", "Name", QStringLiteral("Area(px\u00b2)")}
                                   << QList<int>{30, 80, 80};
}

void tst_mtreport::columnsFollowFormat()
{
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, titles);
    QFETCH(QList<int>, widths);
    ovImage* image = newImage(QStringLiteral("cols.png"));
    // Drawn before the choice changes, so its row has to be made again with the new cells.
    ovMTBase* tool = draw(image, kRectangle, {{2, 3}, {12, 23}});
    tool->setName(QStringLiteral("R1"));

    // The dialog's OK refreshes the dock through the image manager.
    chooseColumns(boxes);
    QTableWidget* table = m_dock->table();
    QCOMPARE(headerTitles(table), titles);
    QCOMPARE(m_dock->columnWidths(), widths);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(rowTexts(table, 0), format()->mtRowTexts(tool, nullptr));
    // The first cell is the ID under every choice; it ties the row to its tool.
    QCOMPARE(rowTexts(table, 0).first(), QString::number(tool->id()));

    // A tool added under the new choice gets exactly the chosen cells.
    ovMTBase* second = draw(image, kRectangle, {{4, 4}, {8, 8}});
    QCOMPARE(rowTexts(table, m_dock->rowOf(second)), format()->mtRowTexts(second, nullptr));

    // Widening again must fill the columns that were gone, not leave them without items.
    chooseColumns(kAllColumns);
    QCOMPARE(table->columnCount(), 9);
    QCOMPARE(rowTexts(table, m_dock->rowOf(tool)), format()->mtRowTexts(tool, nullptr));
}

void tst_mtreport::storedChoiceWithoutIdKeepsIdColumn()
{
    // Rows are tied to tools by the first column, so a stored choice without ID keeps it.
    ovSettings::instance()->setValue(QStringLiteral("MT_Report_Format_Check_ID"), false);
    ovSettings::instance()->setValue(QStringLiteral("MT_Report_Format_Check_Type"), false);
    // A dialog of its own reads the stored values when it is constructed, leaving the shared one
    // as it is. The settings are put back at once, before the checks, so a failing check cannot
    // pass the altered choice on to later tests.
    ovMTReportFormat dialog;
    ovSettings::instance()->setValue(QStringLiteral("MT_Report_Format_Check_ID"), true);
    ovSettings::instance()->setValue(QStringLiteral("MT_Report_Format_Check_Type"), true);
    QCOMPARE(dialog.mtHeaderTitles(nullptr).mid(0, 2), (QStringList{"ID", "Name"}));
    // Nine columns less Type; the ID is counted although its stored value was false.
    QCOMPARE(dialog.mtColumnCount(), 8);
}

void tst_mtreport::calibrationRebuildsTable()
{
    ovImage* image = newImage(QStringLiteral("cal.png"));
    ovMTBase* tool = draw(image, kRectangle, {{10, 10}, {30, 50}});
    // Ten pixels to one millimetre: the rectangle runs from x 10 to 30, so its width of 20 pixels
    // becomes 2.00. The dock is not called here, it has to follow the calibration by itself.
    QVERIFY(image->setCalibration(QStringLiteral("millimeter"), 10.0, 1.0, true));
    const QStringList titles = headerTitles(m_dock->table());
    QCOMPARE(titles.at(3), QStringLiteral("X(mm)"));
    QCOMPARE(titles.at(8), QStringLiteral("Area(mm\u00b2)"));
    QCOMPARE(rowTexts(m_dock->table(), m_dock->rowOf(tool)).at(5), QStringLiteral("2.00"));
}

void tst_mtreport::selectionFromTableToImage()
{
    ovImage* image = newImage(QStringLiteral("sel.png"));
    QList<ovMTBase*> tools;
    for (int i = 0; i < 4; ++i)
        tools << draw(image, kRectangle, {{10.0 * i, 1}, {10.0 * i + 5, 9}});
    QTableWidget* table = m_dock->table();
    // QSignalSpy can record a pointer argument only if its type is known to the meta-type system.
    qRegisterMetaType<ovMTBase*>("ovMTBase*");
    QSignalSpy announced(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigMTSelected);

    // The user picks two rows.
    table->selectionModel()->select(QItemSelection(table->model()->index(m_dock->rowOf(tools[1]), 0),
                                                   table->model()->index(m_dock->rowOf(tools[1]), 8)),
                                    QItemSelectionModel::ClearAndSelect);
    // Select without Clear adds to the first row, as a click with the control key does. The range
    // spans columns 0 to 8, because a partly selected row does not count as selected.
    table->selectionModel()->select(QItemSelection(table->model()->index(m_dock->rowOf(tools[3]), 0),
                                                   table->model()->index(m_dock->rowOf(tools[3]), 8)),
                                    QItemSelectionModel::Select);
    QCOMPARE(ovCore_ImageManager::instance()->selectedMTs(), (QList<ovMTBase*>{tools[1], tools[3]}));
    // The image announces its new selection back to the dock. This echo must not change what the
    // user has just picked.
    QCOMPARE(selectedRows(table), (QList<int>{m_dock->rowOf(tools[1]), m_dock->rowOf(tools[3])}));
    // At least one announcement; how many the two steps cause is left open.
    QVERIFY(!announced.isEmpty());

    // Clearing the table's selection deselects every tool.
    table->clearSelection();
    QVERIFY(ovCore_ImageManager::instance()->selectedMTs().isEmpty());
    QVERIFY(selectedRows(table).isEmpty());
}

void tst_mtreport::selectionFromImageToTable()
{
    ovImage* image = newImage(QStringLiteral("sel2.png"));
    QList<ovMTBase*> tools;
    for (int i = 0; i < 4; ++i)
        tools << draw(image, kRectangle, {{10.0 * i, 1}, {10.0 * i + 5, 9}});
    QTableWidget* table = m_dock->table();
    // Counts what the table reports as a change of its own selection. If the dock let such signals
    // out while copying the image's selection, it would send that selection back to the image and
    // start a loop.
    QSignalSpy userSelection(table, &QTableWidget::itemSelectionChanged);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();

    // Given in reverse order: the expected rows follow the table, not the list passed in. The flag
    // tells selecting from deselecting.
    manager->selectMeasurementTools({tools[2], tools[0]}, true);
    QCOMPARE(selectedRows(table), (QList<int>{m_dock->rowOf(tools[0]), m_dock->rowOf(tools[2])}));
    manager->selectMeasurementTools({tools[0]}, false);
    QCOMPARE(selectedRows(table), QList<int>{m_dock->rowOf(tools[2])});
    // The announcement without a tool after the scene dropped its selection.
    manager->selectMeasurementTools({tools[2]}, false, true);
    manager->clearMTSelection();
    QVERIFY(selectedRows(table).isEmpty());
    // None of this looks like the user's selection to the table.
    QCOMPARE(userSelection.count(), 0);
}

void tst_mtreport::imageSwitchIgnoresOtherImages()
{
    ovImage* first = newImage(QStringLiteral("first.png"));
    ovMTBase* old1 = draw(first, kRectangle, {{1, 1}, {9, 9}});
    ovMTBase* old2 = draw(first, kRectangle, {{1, 1}, {19, 19}});
    ovImage* second = newImage(QStringLiteral("second.png"));
    QCOMPARE(m_dock->currentImage(), second);
    QCOMPARE(m_dock->windowTitle(), QStringLiteral("Measurement Tools (in second.png)"));
    QCOMPARE(m_dock->table()->rowCount(), 0);
    ovMTBase* mine = draw(second, kRectangle, {{5, 5}, {50, 50}});
    // IDs are counted per image, so this tool and one of the other image share theirs. A dock that
    // matched tools by ID alone would change or remove the wrong row below.
    QCOMPARE(mine->id(), old1->id());
    const QStringList row = rowTexts(m_dock->table(), 0);

    // Tools of the other image: a change, a new tool, and the removal of one with the same ID.
    old1->moveItemBy(20, 20);
    old1->notifyChanged();
    draw(first, kRectangle, {{2, 2}, {4, 4}});
    ovCore_ImageManager::instance()->deleteMeasurementTool(old1);
    ovCore_ImageManager::instance()->removeMeasurementTools({old2});
    QCOMPARE(m_dock->table()->rowCount(), 1);
    QCOMPARE(rowTexts(m_dock->table(), 0), row);

    ovCore_ImageManager::instance()->setProcessingImage(first);
    // Three tools were drawn on the first image; one was deleted and one removed, which leaves
    // one.
    QCOMPARE(m_dock->table()->rowCount(), 1);
    QCOMPARE(m_dock->windowTitle(), QStringLiteral("Measurement Tools (in first.png)"));
}

void tst_mtreport::imageRemovalLeavesNothing()
{
    ovImage* image = newImage(QStringLiteral("gone.png"));
    for (int i = 0; i < 3; ++i)
        draw(image, kRectangle, {{1, 1}, {9, 9}});
    QCOMPARE(m_dock->table()->rowCount(), 3);
    ovCore_ImageManager::instance()->slotRemoveVImage(image);
    QVERIFY(!m_dock->currentImage());
    QCOMPARE(m_dock->table()->rowCount(), 0);
    QCOMPARE(m_dock->windowTitle(), QStringLiteral("Measurement Tools"));
    // The columns belong to the format and stay when the image goes.
    QCOMPARE(m_dock->table()->columnCount(), 9);

    // An image deleted without notice takes its rows along; later signals find nothing stale.
    ovImage* quiet = newImage(QStringLiteral("quiet.png"));
    draw(quiet, kRectangle, {{1, 1}, {9, 9}});
    QCOMPARE(m_dock->table()->rowCount(), 1);
    // The manager moves on without telling the dock, then the image goes.
    auto* other = new ovImage(cv::Mat(20, 20, CV_8UC1, cv::Scalar(3)), QStringLiteral("other.png"));
    m_images << other;
    // With false the manager does not announce the change, so the dock still shows the image that
    // is deleted next.
    ovCore_ImageManager::instance()->setProcessingImage(other, false);
    delete quiet;
    QVERIFY(!m_dock->currentImage());
    QCOMPARE(m_dock->table()->rowCount(), 0);
    // Both calls arrive without a current image, the second with a null tool as well, and must
    // leave the table empty.
    m_dock->slotUpdateTable();
    m_dock->slotMTSelectedFromOutside(nullptr);
    QCOMPARE(m_dock->table()->rowCount(), 0);
}

void tst_mtreport::hiddenDockCatchesUp()
{
    ovImage* image = newImage(QStringLiteral("hidden.png"));
    ovMTBase* kept = draw(image, kRectangle, {{1, 1}, {9, 9}});
    // While hidden the dock is expected to hold no rows and to ignore changes; showing it builds
    // the table afresh from the image.
    m_dock->hide();
    ovMTBase* added = draw(image, kRectangle, {{3, 3}, {9, 9}});
    kept->setName(QStringLiteral("renamed"));
    // Even a direct status signal must not fill the hidden table.
    ovCore_ImageManager::instance()->emitImageStatusChanged(image);
    QCOMPARE(m_dock->table()->rowCount(), 0);
    m_dock->show();
    QCOMPARE(m_dock->table()->rowCount(), 2);
    QCOMPARE(rowTexts(m_dock->table(), m_dock->rowOf(kept)).at(2), QStringLiteral("renamed"));
    QVERIFY(m_dock->rowOf(added) >= 0);
}

void tst_mtreport::fourthViewImageIsNotTaken()
{
    ovImage* image = newImage(QStringLiteral("main.png"));
    draw(image, kRectangle, {{1, 1}, {9, 9}});
    auto* dropped = new ovImage(cv::Mat(20, 20, CV_8UC1, cv::Scalar(3)), QStringLiteral("dropped.png"));
    m_images << dropped;
    // Set before the image is made current, since that is when the dock decides whether to take
    // it.
    dropped->setProperty("INVIEW", QStringLiteral("2"));
    ovCore_ImageManager::instance()->setProcessingImage(dropped);
    QCOMPARE(m_dock->currentImage(), image);
    QCOMPARE(m_dock->windowTitle(), QStringLiteral("Measurement Tools (in main.png)"));
    // Showing the dock again keeps its own image and its rows.
    m_dock->hide();
    // The manager's current image is now the dropped one, so a refresh on showing must go by the
    // image the dock kept.
    m_dock->show();
    QCOMPARE(m_dock->currentImage(), image);
    QCOMPARE(m_dock->table()->rowCount(), 1);
}

void tst_mtreport::contextMenuOpensFormat()
{
    QTableWidget* table = m_dock->table();
    // Under this policy Qt builds the context menu from the widget's own actions, so triggering
    // the action tests the entry without opening a menu.
    QCOMPARE(table->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(table->actions().size(), 1);
    QAction* action = table->actions().first();
    QCOMPARE(action->text(), QStringLiteral("Export Setting"));
    bool shown = false;
    // The action opens the dialog modally and trigger() returns only after it closes, so the look
    // at it and the closing are queued first. It is rejected, not accepted, to leave the columns
    // as they are.
    QTimer::singleShot(0, [&shown] {
        shown = format()->isVisible();
        format()->reject();
    });
    action->trigger();
    QVERIFY(shown);
    QVERIFY(!format()->isVisible());
}

void tst_mtreport::lastColumnKeepsWidth()
{
    newImage(QStringLiteral("narrow.png"));
    // Much narrower than the nine columns together, which would tempt a stretched last section to
    // shrink.
    m_dock->resize(200, 200);
    // Lets the resize and the layout of the header take place before the width is read.
    QCoreApplication::processEvents();
    QTableWidget* table = m_dock->table();
    // The last column may be wider than asked for, never narrower.
    QVERIFY(table->columnWidth(table->columnCount() - 1) >= m_dock->columnWidths().last());
}

void tst_mtreport::languageChangeRebuilds()
{
    ovImage* image = newImage(QStringLiteral("lang.png"));
    ovMTBase* tool = draw(image, kRectangle, {{1, 1}, {9, 9}});
    // No translator is installed, so the texts must come out the same; what is tested is that
    // rebuilding neither loses nor doubles anything.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(m_dock, &change);
    // The title keeps naming the image; the rows are made again.
    QCOMPARE(m_dock->windowTitle(), QStringLiteral("Measurement Tools (in lang.png)"));
    QCOMPARE(m_dock->table()->actions().first()->text(), QStringLiteral("Export Setting"));
    QCOMPARE(m_dock->table()->rowCount(), 1);
    QCOMPARE(rowTexts(m_dock->table(), 0), format()->mtRowTexts(tool, nullptr));
}

OV_TEST_MAIN(tst_mtreport)
#include "tst_mtreport.moc"
