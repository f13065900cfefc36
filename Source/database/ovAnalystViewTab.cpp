#include "database/ovAnalystViewTab.h"

#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QStandardItemModel>
#include <QTimer>

#include "image/ovImage.h"

namespace {
// TrayID, the period, the nine totals.
constexpr int ColumnCount = 12;

QList<int> zeros(int n)
{
    QList<int> list;
    list.reserve(n);
    for (int i = 0; i < n; ++i)
        list.append(0);
    return list;
}
} // namespace

ovAnalystViewTab::ovAnalystViewTab(QWidget* parent) : QTableView(parent)
{
    verticalHeader()->hide();
    // Every column as wide as its caption and cells (fitColumns); a narrow viewer scrolls them
    // rather than squeezing the last one under its caption. Not the header's own sizing to
    // contents: on a tab not in sight it measures every row's text, a month of trays at a time.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(60);
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section {background-color:rgb(64,64,64); border:1px solid "
                       "#202020;color:#808080;}QHeaderView::section:checked{background-color:gray;color:#FFFFFF;}"));
    setStyleSheet(QStringLiteral("QTableView {border:0px;}"));
    m_t.model = new QStandardItemModel(this);
    setModel(m_t.model);
    watchModel();
}

void ovAnalystViewTab::watchModel()
{
    const auto later = [this] { fitColumnsLater(); };
    connect(m_t.model, &QAbstractItemModel::dataChanged, this, later);
    connect(m_t.model, &QAbstractItemModel::headerDataChanged, this, later);
    connect(m_t.model, &QAbstractItemModel::rowsInserted, this, later);
    connect(m_t.model, &QAbstractItemModel::columnsInserted, this, later);
    connect(m_t.model, &QAbstractItemModel::modelReset, this, later);
    connect(m_t.model, &QAbstractItemModel::layoutChanged, this, later);
    fitColumnsLater();
}

void ovAnalystViewTab::fitColumnsLater()
{
    // Cells set one after another are measured once, after the last.
    if (m_fitPending)
        return;
    m_fitPending = true;
    QMetaObject::invokeMethod(this, &ovAnalystViewTab::fitColumns, Qt::QueuedConnection);
}

void ovAnalystViewTab::fitColumns()
{
    m_fitPending = false;
    QAbstractItemModel* m = model();
    if (!m)
        return;
    // The first rows, the last ones (the newest trays, with the longest IDs) and some spread
    // between: the cells are numbers and times of like length, so a sample finds the widest.
    constexpr int Ends = 16;
    constexpr int Between = 16;
    const int rows = m->rowCount();
    QVector<int> sample;
    for (int r = 0; r < qMin(rows, Ends); ++r)
        sample.append(r);
    for (int r = qMax(Ends, rows - Ends); r < rows; ++r)
        sample.append(r);
    if (rows > 2 * Ends)
        for (int k = 1; k <= Between; ++k)
            sample.append(Ends + (rows - 2 * Ends) * k / (Between + 1));
    QHeaderView* header = horizontalHeader();
    const QStyleOptionViewItem option = viewOptions();
    const int grid = showGrid() ? 1 : 0;
    for (int c = 0; c < m->columnCount(); ++c)
    {
        int width = header->sectionSizeHint(c);
        for (int r : sample)
        {
            const QModelIndex index = m->index(r, c);
            if (QAbstractItemDelegate* delegate = itemDelegate(index))
                width = qMax(width, delegate->sizeHint(option, index).width() + grid);
        }
        header->resizeSection(c, qBound(header->minimumSectionSize(), width, header->maximumSectionSize()));
    }
}

ovAnalystViewTab::Table ovAnalystViewTab::prepare(const GroupStatistics& statistics)
{
    Table t;
    t.model = new QStandardItemModel;
    fill(t, statistics);
    return t;
}

QStandardItemModel* ovAnalystViewTab::takeTable(Table&& table)
{
    if (!table.model)
        return nullptr;
    QStandardItemModel* old = m_t.model;
    m_t = std::move(table);
    table.model = nullptr;
    m_t.model->setParent(this);
    setModel(m_t.model);
    watchModel();
    // The table shown until now is no longer watched; its owner lets it go.
    if (old)
    {
        disconnect(old, nullptr, this, nullptr);
        old->setParent(nullptr);
    }
    return old;
}

void ovAnalystViewTab::dismantle(QStandardItemModel* model, QObject* keeper)
{
    if (!model)
        return;
    // A month of trays is thousands of cells: deleted a slice per turn of the event loop, so the
    // window is never held while a large table goes. Kept by `keeper` should it go first.
    model->setParent(keeper);
    QTimer::singleShot(0, model, [guarded = QPointer<QStandardItemModel>(model)] { dismantleSlice(guarded); });
}

void ovAnalystViewTab::dismantleSlice(const QPointer<QStandardItemModel>& model)
{
    constexpr int Slice = 128;
    if (!model)
        return;
    const int rows = model->rowCount();
    if (rows <= Slice)
    {
        delete model.data();
        return;
    }
    model->removeRows(rows - Slice, Slice);
    QTimer::singleShot(0, model.data(), [model] { dismantleSlice(model); });
}

bool ovAnalystViewTab::isCounted(const QList<int>& p)
{
    return p.value(1) > 0 || p.value(2) > 0 || p.value(3) > 0 || p.value(4) > 0 || p.value(5) > 0 || p.value(7) > 0 ||
           p.value(8) > 0;
}

bool ovAnalystViewTab::isGood(const QList<int>& p)
{
    return p.value(2) == 0 && p.value(4) == 0 && p.value(5) == 0 && p.value(8) == 0;
}

void ovAnalystViewTab::setHeader(Table& table)
{
    for (int c = 0; c < ColumnCount; ++c)
    {
        auto* item = new QStandardItem;
        item->setEditable(false);
        item->setTextAlignment(Qt::AlignCenter);
        table.model->setHorizontalHeaderItem(c, item);
    }
    showHeaderTexts(table);
    table.nextRow = 0;
}

void ovAnalystViewTab::showHeaderTexts(Table& table)
{
    static const char* const headers[ColumnCount] = {
        QT_TR_NOOP("TrayID"),   QT_TR_NOOP("Start Time"), QT_TR_NOOP("End Time"),       QT_TR_NOOP("Total(M)"),
        QT_TR_NOOP("Good(M)"),  QT_TR_NOOP("NG(M)"),      QT_TR_NOOP("Good"),           QT_TR_NOOP("NG"),
        QT_TR_NOOP("OverKill"), QT_TR_NOOP("UnderKill"),  QT_TR_NOOP("AlignmentError"), QT_TR_NOOP("NoObject")};
    for (int c = 0; c < ColumnCount; ++c)
        if (QStandardItem* item = table.model->horizontalHeaderItem(c))
            item->setText(tr(headers[c]));
}

void ovAnalystViewTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        showHeaderTexts(m_t);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitColumnsLater();
    QTableView::changeEvent(event);
}

void ovAnalystViewTab::setCell(Table& table, int row, int column, const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setTextAlignment(Qt::AlignCenter);
    table.model->setItem(row, column, item);
}

void ovAnalystViewTab::showTotals(Table& table, int trayID)
{
    const int row = table.rowOfTray.value(trayID, -1);
    if (row < 0)
        return;
    const QList<int>& t = table.trayTotals[trayID];
    for (int k = 0; k < TotalCount; ++k)
        setCell(table, row, 3 + k, QStringLiteral("%1").arg(t.value(k)));
}

void ovAnalystViewTab::addGroupStatistics(const GroupStatistics& statistics)
{
    fill(m_t, statistics);
}

void ovAnalystViewTab::fill(Table& table, const GroupStatistics& statistics)
{
    if (statistics.trayModuleCounts.isEmpty())
        return;
    if (table.rowList.isEmpty())
        setHeader(table);
    const QString format = QStringLiteral("yyyy/M/dd hh:mm:ss");
    for (auto tray = statistics.trayModuleCounts.cbegin(); tray != statistics.trayModuleCounts.cend(); ++tray)
    {
        const int trayID = tray.key();
        // A tray shown already (a reused tray, a refetch) keeps its one row with the new numbers.
        int row = table.rowOfTray.value(trayID, -1);
        if (row < 0)
        {
            row = table.nextRow++;
            table.rowList.append(row);
            table.rowOfTray.insert(trayID, row);
        }
        const TrayPeriod period = statistics.trayPeriods.value(trayID);
        setCell(table, row, 0, QStringLiteral("Tray%1").arg(trayID));
        setCell(table, row, 1, period.startTime.isValid() ? period.startTime.toString(format) : QString());
        setCell(table, row, 2, period.endTime.isValid() ? period.endTime.toString(format) : QString());

        QMap<int, QList<int>> modules;
        QList<int> sums = zeros(9);
        for (auto m = tray.value().cbegin(); m != tray.value().cend(); ++m)
        {
            QList<int>& p = modules[m.key()];
            if (p.isEmpty())
                p = zeros(9);
            for (int k = 1; k <= 8; ++k)
            {
                p[k] += m.value().value(k);
                sums[k] += m.value().value(k);
            }
        }
        table.moduleTotals.insert(trayID, modules);
        QList<int> t = zeros(TotalCount);
        for (const QList<int>& p : qAsConst(modules))
        {
            if (!isCounted(p))
                continue;
            t[TotalModules] += 1;
            t[isGood(p) ? GoodModules : NGModules] += 1;
        }
        t[GoodImages] = sums[1];
        t[NGImages] = sums[2];
        t[OverKill] = sums[3];
        t[UnderKill] = sums[4];
        t[Alignment] = sums[5] + sums[7] + sums[8];
        t[NoObject] = sums[6];
        table.trayTotals.insert(trayID, t);
        showTotals(table, trayID);
    }
}

void ovAnalystViewTab::clearTrays()
{
    m_t.model->clear();
    m_t.rowList.clear();
    m_t.rowOfTray.clear();
    m_t.nextRow = 0;
    m_t.trayTotals.clear();
    m_t.moduleTotals.clear();
}

void ovAnalystViewTab::applyManualJudgement(int trayID, int moduleNumber, ovImage* image, int storedResult,
                                            int judgement)
{
    if (!image || !m_t.moduleTotals.contains(trayID) || !m_t.moduleTotals[trayID].contains(moduleNumber))
        return;
    QList<int>& p = m_t.moduleTotals[trayID][moduleNumber];
    QList<int>& t = m_t.trayTotals[trayID];
    const int flags = image->statusFlags();
    // One image moves from one place to another: of the module counters (from, to) and,
    // where the image columns show it, of the tray's totals.
    int from = 0, to = 0, totalFrom = -1, totalTo = -1;
    int setNG = -1; // 0 clears, 1 sets the image's NG flag
    if (flags & ovAnalystFlags::ManualGood)
    {
        if (judgement != IMAGE_JUDGED_NG)
            return;
        from = ANALYST_OVER_KILL, to = ANALYST_NG, totalFrom = OverKill, totalTo = NGImages;
    }
    else if (flags & ovAnalystFlags::ManualNG)
    {
        if (judgement != IMAGE_JUDGED_GOOD)
            return;
        from = ANALYST_UNDER_KILL, to = ANALYST_GOOD, totalFrom = UnderKill, totalTo = GoodImages;
    }
    else if (flags & ovAnalystFlags::AlignmentError)
    {
        if (judgement == IMAGE_JUDGED_GOOD)
            from = ANALYST_ALIGNMENT_ERROR, to = ANALYST_ALIGNMENT_TO_GOOD;
        else if (judgement == IMAGE_JUDGED_NG)
            from = ANALYST_ALIGNMENT_ERROR, to = ANALYST_ALIGNMENT_TO_NG;
        else
            return;
    }
    else if (flags != 0)
    {
        return;
    }
    else if (image->isNG())
    {
        if (judgement != IMAGE_JUDGED_GOOD)
            return;
        if (storedResult == ANALYST_ALIGNMENT_TO_NG)
            from = ANALYST_ALIGNMENT_TO_NG, to = ANALYST_ALIGNMENT_TO_GOOD, setNG = 0;
        else
            from = ANALYST_NG, to = ANALYST_OVER_KILL, totalFrom = NGImages, totalTo = OverKill;
    }
    else
    {
        if (judgement != IMAGE_JUDGED_NG)
            return;
        if (storedResult == ANALYST_ALIGNMENT_TO_GOOD)
            from = ANALYST_ALIGNMENT_TO_GOOD, to = ANALYST_ALIGNMENT_TO_NG, setNG = 1;
        else
            from = ANALYST_GOOD, to = ANALYST_UNDER_KILL, totalFrom = GoodImages, totalTo = UnderKill;
    }
    // The module must hold the image where its state says it is; otherwise the table shows
    // another recording and is left alone rather than driven below zero.
    if (p.value(from) <= 0)
        return;
    const bool goodBefore = isGood(p);
    p[from] -= 1;
    p[to] += 1;
    const bool goodAfter = isGood(p);
    if (totalFrom >= 0)
    {
        t[totalFrom] -= 1;
        t[totalTo] += 1;
    }
    if (goodBefore != goodAfter)
    {
        t[GoodModules] += goodAfter ? 1 : -1;
        t[NGModules] += goodAfter ? -1 : 1;
    }
    if (setNG >= 0)
        image->setNG(setNG == 1);
    showTotals(m_t, trayID);
}
