// The window on the small screens it is used on (a laptop's 1366x768, 1280x720 and 1024x768):
// the Batch Inspection dialog opens with its whole frame on the screen, its lists' scroll bars
// and its size grip in reach, and (there and on the line's 1600x900) its record table shows
// every caption, accuracy, date and completion whole; and VIEW's "MT Info" tells whether the
// Measurement Tools dock is shown while FILE > Report takes the work area and after.
#include "windowLayout.h"
#include "windowRoad.h"

#include "base/ovScreenFit.h"
#include "base/ovSettings.h"
#include "board/batch/ovbBatchConfig.h"
#include "board/batch/ovbDialog_BatchTool.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"

#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

Q_DECLARE_METATYPE(QMargins)

namespace {
QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

ovbDialog_BatchTool* batchDialog()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<ovbDialog_BatchTool*>(top))
            return dialog;
    return nullptr;
}
} // namespace

class tst_smallscreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fitIntoRoom_data();
    void fitIntoRoom();
    void batchDialogOnTheScreen_data();
    void batchDialogOnTheScreen();
    void batchRecordsReadWhole_data();
    void batchRecordsReadWhole();
    void mtInfoFollowsTheReport();

private:
    ovMainWindow* m_window = nullptr;
};

void tst_smallscreens::initTestCase()
{
    // Records of earlier runs, as the batch tool finds them when it opens: a folder of a line's
    // long path and a short one, one complete and one stopped.
    {
        std::unique_ptr<QSettings> records(ovbBatch::openIniFile(
            QDir(ovSettings::dataDir()).filePath(QLatin1String(ovbBatch::RecordFileName)), nullptr));
        ovbBatch::Counters counters;
        counters.total = {{QStringLiteral("KardoBGA"), 189}, {QStringLiteral("KardoRect"), 60}};
        counters.matched = {{QStringLiteral("KardoBGA"), 188}, {QStringLiteral("KardoRect"), 59}};
        counters.overkill = {{QStringLiteral("KardoBGA"), 1}, {QStringLiteral("KardoRect"), 1}};
        const QDateTime when(QDate(2026, 12, 17), QTime(22, 53, 24));
        ovbBatch::writeFolderRecord(*records, QStringLiteral("/home/operator/production/line B/2026-12/lot 0042 night"),
                                    counters, true, when);
        ovbBatch::writeFolderRecord(*records, QStringLiteral("/lots/lot1"), counters, false, when.addSecs(3600));
        QVERIFY(ovbBatch::saveIniFile(*records));
    }
    m_window = road::startWindowWithDocks();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_smallscreens::fitIntoRoom_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("room");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("fitted");
    // The batch dialog's own size, framed by a window manager's 19 px title bar and 1 px borders.
    const QMargins openbox(1, 19, 1, 1);
    QTest::newRow("1366x768") << QRect(0, 0, 1693, 844) << openbox << QRect(0, 0, 1366, 768) << QSize(400, 300)
                              << QRect(1, 19, 1364, 748);
    QTest::newRow("1280x720") << QRect(0, 0, 1693, 844) << openbox << QRect(0, 0, 1280, 720) << QSize(400, 300)
                              << QRect(1, 19, 1278, 700);
    QTest::newRow("1024x768") << QRect(0, 0, 1693, 844) << openbox << QRect(0, 0, 1024, 768) << QSize(400, 300)
                              << QRect(1, 19, 1022, 748);
    // A panel of the desktop above: the room starts below it.
    QTest::newRow("1366x768 under a panel")
        << QRect(0, 0, 1366, 768) << openbox << QRect(0, 28, 1366, 740) << QSize(400, 300) << QRect(1, 47, 1364, 720);
    // Small enough already: only moved until its frame is on the screen.
    QTest::newRow("past the right edge") << QRect(1200, 500, 400, 300) << openbox << QRect(0, 0, 1366, 768)
                                         << QSize(100, 100) << QRect(965, 467, 400, 300);
    QTest::newRow("fits as it is") << QRect(100, 100, 400, 300) << openbox << QRect(0, 0, 1366, 768) << QSize(100, 100)
                                   << QRect(100, 100, 400, 300);
    // Larger than the room can take: its title bar stays on the screen.
    QTest::newRow("minimum larger than the room") << QRect(300, 300, 1500, 900) << openbox << QRect(0, 0, 1024, 768)
                                                  << QSize(1200, 800) << QRect(1, 19, 1200, 800);
}

void tst_smallscreens::fitIntoRoom()
{
    QFETCH(QRect, geometry);
    QFETCH(QMargins, frame);
    QFETCH(QRect, room);
    QFETCH(QSize, minimum);
    QTEST(ovFitIntoRoom(geometry, frame, room, minimum), "fitted");
}

void tst_smallscreens::batchDialogOnTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    for (const QSize& size : {QSize(1366, 768), QSize(1280, 720), QSize(1024, 768)})
        QTest::addRow("%dx%d", size.width(), size.height()) << size;
}

// Opened from the PCB INSPECTION tab's batch button: the dialog, with room for the title bar a
// window manager puts above it, lies on the screen, and so do its lists' scroll bars and its size
// grip (the platform of the test draws no frame; where one is known it is counted).
void tst_smallscreens::batchDialogOnTheScreen()
{
    QFETCH(QSize, screen);
    QVERIFY(layout::fillScreen(m_window, screen));
    auto* batch = road::named<QToolButton>(QStringLiteral("tb_batch"));
    QVERIFY(batch);
    // A click on the tab shown already would close the ribbon.
    if (!batch->isVisible())
        QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    QTRY_VERIFY(batch->isVisible());
    if (ovbDialog_BatchTool* open = batchDialog())
        open->hide();
    QTest::mouseClick(batch, Qt::LeftButton);
    ovbDialog_BatchTool* dialog = batchDialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    // The test platform's screen (800x600) may be narrower than the dialog can be: across, its
    // left edge is then kept on the screen; up and down it always fits.
    const QRect room = dialog->screen()->availableGeometry() & QRect(QPoint(0, 0), screen);
    const bool fitsAcross = dialog->minimumSizeHint().width() + 2 <= room.width();
    const auto onScreen = [&room, fitsAcross](const QRect& r) {
        return r.top() >= room.top() && r.bottom() <= room.bottom() &&
               (fitsAcross ? r.left() >= room.left() && r.right() <= room.right() : r.left() >= room.left());
    };
    // Where no frame is drawn, a title bar's room is left above the dialog all the same.
    const auto placed = [dialog, &room, &onScreen] {
        return onScreen(dialog->frameGeometry()) &&
               (dialog->frameGeometry() != dialog->geometry() || dialog->geometry().top() - room.top() >= 19);
    };
    QTest::qWaitFor(placed, 5000);
    const QRect frame = dialog->frameGeometry();
    QStringList off;
    if (!placed())
        off << QStringLiteral("the frame %1 (the dialog %2) on the room %3")
                   .arg(rectText(frame), rectText(dialog->geometry()), rectText(room));
    QList<QWidget*> parts;
    for (QAbstractScrollArea* list : dialog->findChildren<QAbstractScrollArea*>())
        if (list->isVisible() && (qobject_cast<QTableView*>(list) || qobject_cast<QTreeView*>(list)))
            parts << list->horizontalScrollBar() << list;
    for (QSizeGrip* grip : dialog->findChildren<QSizeGrip*>())
        if (grip->isVisible())
            parts << grip;
    QVERIFY(!dialog->findChildren<QSizeGrip*>().isEmpty());
    for (QWidget* part : qAsConst(parts))
    {
        if (!part->isVisible())
            continue;
        const QRect global(part->mapToGlobal(QPoint(0, 0)), part->size());
        if (!onScreen(global))
            off << QStringLiteral("%1 at %2 on the room %3")
                       .arg(layout::describe(part), rectText(global), rectText(room));
    }
    dialog->hide();
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
}

void tst_smallscreens::batchRecordsReadWhole_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("language");
    for (const char* language : {"English", "Korean"})
        for (const QSize& size : {QSize(1600, 900), QSize(1366, 768)})
            QTest::addRow("%s %dx%d", language, size.width(), size.height()) << size << QString::fromLatin1(language);
}

// The Batch Inspection dialog as the PCB tab's batch button opens it on the screen (at the size
// it takes there under a window manager's title bar), in English and in Korean after a live
// switch: every caption of the record table is as wide as its text; the accuracy, the final
// date and the completion of every record read whole and lie in the table's sight when the
// table has room for them beside the captions (else once it is scrolled to them); a folder's
// path shortened to fit is whole in its tool tip and whole once the user drags its column wider.
void tst_smallscreens::batchRecordsReadWhole()
{
    QFETCH(QSize, screen);
    QFETCH(QString, language);
    QAction* choice = m_window->topRibbon()->languageAction(language);
    QVERIFY(choice);
    if (!choice->isChecked())
        choice->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QVERIFY(layout::fillScreen(m_window, screen));
    auto* batch = road::named<QToolButton>(QStringLiteral("tb_batch"));
    QVERIFY(batch);
    // A click on the tab shown already would close the ribbon.
    ovTopRibbon* ribbon = m_window->topRibbon();
    if (!batch->isVisible())
        QTest::mouseClick(ribbon->tabButton(QStringLiteral("PCB INSPECTION")), Qt::LeftButton);
    QTRY_VERIFY(batch->isVisible());
    if (ovbDialog_BatchTool* open = batchDialog())
        open->hide();
    QTest::mouseClick(batch, Qt::LeftButton);
    ovbDialog_BatchTool* dialog = batchDialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    // Placed on the test platform's own screen first.
    QTest::qWait(20);
    // The size it takes on that screen, framed by a 19 px title bar and 1 px borders.
    const QRect placed = ovFitIntoRoom(QRect(QPoint(0, 0), QSize(1693, 844)), QMargins(1, 19, 1, 1),
                                       QRect(QPoint(0, 0), screen), dialog->minimumSizeHint());
    // The dialog fits itself into the test platform's smaller screen once it is framed there:
    // placed again until it stays.
    QTest::qWaitFor([dialog, &placed] {
        if (dialog->geometry() != placed)
            dialog->setGeometry(placed);
        QTest::qWait(20);
        return dialog->geometry() == placed;
    });
    QCOMPARE(dialog->geometry(), placed);
    auto* table = dialog->findChild<QTableView*>(QStringLiteral("tv_record"));
    QVERIFY(table);
    QTRY_VERIFY(table->isVisible());
    QAbstractItemModel* model = table->model();
    QCOMPARE(model->rowCount(), 2);
    QHeaderView* header = table->horizontalHeader();
    table->horizontalScrollBar()->setValue(0);
    // The accuracy, the date and the completion fit beside the folder's and the comments'
    // captions when the table is wide enough for them: they are then all in sight.
    int together = header->sectionSizeHint(0) + header->sectionSizeHint(4);
    for (int c = 1; c <= 3; ++c)
        together += static_cast<QAbstractItemView*>(table)->sizeHintForColumn(c);
    const bool fits = together <= table->viewport()->width();
    QStringList cut;
    // Where they fit, the table is not scrolled sideways at all.
    if (fits && table->horizontalScrollBar()->isVisible())
        cut << QStringLiteral("scrolled sideways: %1 px of columns in a table %2 px wide")
                   .arg(header->length())
                   .arg(table->viewport()->width());
    const int margin = table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = 0; c < model->columnCount(); ++c)
    {
        const QString caption = model->headerData(c, Qt::Horizontal).toString();
        // The caption's text and the margins the style draws at its sides; the sort mark too.
        int needed = header->fontMetrics().horizontalAdvance(caption) + 2 * margin;
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == c)
            needed += table->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
        if (header->sectionSize(c) < needed)
            cut << QStringLiteral("caption \"%1\": %2 px wide, its text needs %3")
                       .arg(caption)
                       .arg(header->sectionSize(c))
                       .arg(needed);
    }
    for (int c = 1; c <= 3; ++c)
    {
        // In sight where they fit, else once the table is scrolled to them.
        if (!fits && header->sectionViewportPosition(c) + header->sectionSize(c) > table->viewport()->width())
        {
            if (!table->horizontalScrollBar()->isVisible())
                cut << QStringLiteral("no scroll bar to column \"%1\"")
                           .arg(model->headerData(c, Qt::Horizontal).toString());
            table->scrollTo(model->index(0, c));
        }
        const int at = header->sectionViewportPosition(c);
        if (at < 0 || at + header->sectionSize(c) > table->viewport()->width())
            cut << QStringLiteral("column \"%1\" at %2..%3 of a table %4 px wide")
                       .arg(model->headerData(c, Qt::Horizontal).toString())
                       .arg(at)
                       .arg(at + header->sectionSize(c))
                       .arg(table->viewport()->width());
        for (int r = 0; r < model->rowCount(); ++r)
        {
            const QModelIndex cell = model->index(r, c);
            const int needed = table->sizeHintForIndex(cell).width();
            if (header->sectionSize(c) < needed)
                cut << QStringLiteral("cell \"%1\": %2 px wide, its text needs %3")
                           .arg(cell.data().toString())
                           .arg(header->sectionSize(c))
                           .arg(needed);
        }
    }
    // The folders: whole, or shortened with the whole path in the tool tip.
    int longest = 0;
    for (int r = 0; r < model->rowCount(); ++r)
    {
        const QModelIndex cell = model->index(r, 0);
        const int needed = table->sizeHintForIndex(cell).width();
        longest = std::max(longest, needed);
        if (header->sectionSize(0) < needed && cell.data(Qt::ToolTipRole).toString() != cell.data().toString())
            cut << QStringLiteral("folder \"%1\" shortened, its tool tip \"%2\"")
                       .arg(cell.data().toString(), cell.data(Qt::ToolTipRole).toString());
    }
    if (!cut.isEmpty())
    {
        QStringList sizes;
        for (int c = 0; c < model->columnCount(); ++c)
            sizes << QString::number(header->sectionSize(c));
        cut << QStringLiteral("dialog %1x%2, table %3 px, columns %4")
                   .arg(dialog->width())
                   .arg(dialog->height())
                   .arg(table->width())
                   .arg(sizes.join(QLatin1Char(',')));
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

    // The folder column's edge dragged by hand to the longest path's width.
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Interactive);
    if (header->sectionSize(0) < longest)
    {
        const int y = header->height() / 2;
        const QPoint edge(header->sectionViewportPosition(0) + header->sectionSize(0) - 1, y);
        const QPoint to(edge.x() + longest - header->sectionSize(0) + 2, y);
        road::moveHeld(header->viewport(), edge, Qt::NoButton);
        QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, edge);
        for (int step = 1; step <= 4; ++step)
            road::moveHeld(header->viewport(), edge + (to - edge) * step / 4, Qt::LeftButton);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, to);
        QVERIFY2(
            header->sectionSize(0) >= longest,
            qPrintable(QStringLiteral("%1 px after the drag, %2 needed").arg(header->sectionSize(0)).arg(longest)));
        // The user's width stays while the table is laid out again.
        dialog->resize(dialog->size() - QSize(10, 0));
        QTRY_VERIFY(header->sectionSize(0) >= longest);
    }
    dialog->hide();
}

// FILE > Report takes the work area and hides the Measurement Tools dock: VIEW's "MT Info" is
// unticked with it, and both come back when the report is closed again; ticked meanwhile, the
// box shows the dock at once.
void tst_smallscreens::mtInfoFollowsTheReport()
{
    QVERIFY(layout::fillScreen(m_window, QSize(1366, 768)));
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    cv::Mat pixels(300, 400, CV_8UC1, cv::Scalar(90));
    ovImage* image = manager->newImageFromMat(pixels, QStringLiteral("reported.png"), QString());
    manager->addImage(image, true);
    manager->setProcessingImage(image, true);
    QVERIFY(road::showDock(QStringLiteral("cb_showMTs"), QStringLiteral("ovDock_MTReport")));
    auto* box = road::named<QCheckBox>(QStringLiteral("cb_showMTs"));
    auto* dock = road::named<QDockWidget>(QStringLiteral("ovDock_MTReport"));
    QVERIFY(box && dock);
    QVERIFY(box->isChecked());

    QToolButton* report = layout::showReportPanel(m_window);
    QVERIFY(report);
    QTRY_VERIFY(!dock->isVisible());
    QVERIFY(!box->isChecked());

    // Closed again by its button: the dock and the tick are back.
    QTest::mouseClick(report, Qt::LeftButton);
    QTRY_VERIFY(dock->isVisible());
    QVERIFY(box->isChecked());

    // The report again, and the box ticked while it is shown: the dock shows, ticked.
    report = layout::showReportPanel(m_window);
    QVERIFY(report);
    QTRY_VERIFY(!dock->isVisible());
    QVERIFY(road::showDock(QStringLiteral("cb_showMTs"), QStringLiteral("ovDock_MTReport")));
    QVERIFY(box->isChecked());
    QTest::mouseClick(report, Qt::LeftButton);
    QTRY_VERIFY(dock->isVisible());
    QVERIFY(box->isChecked());
}

OV_TEST_MAIN(tst_smallscreens)
#include "tst_smallscreens.moc"
