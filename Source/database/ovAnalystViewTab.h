#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QTableView>

#include "database/ovAnalystTypes.h"

class QStandardItemModel;
class ovImage;

// The tray table of one template group in the statistics viewer: a row per tray with its
// period, the modules counted, good and NG, and the images of each result type. Filled from a
// group's counters and adjusted in place after an operator's judgement.
class ovAnalystViewTab : public QTableView
{
    Q_OBJECT
public:
    enum Total
    {
        TotalModules = 0,
        GoodModules,
        NGModules,
        GoodImages,
        NGImages,
        OverKill,
        UnderKill,
        Alignment,
        NoObject,
        TotalCount
    };

    explicit ovAnalystViewTab(QWidget* parent = nullptr);

    // What the table shows of a group: its model with a row per tray and the counters behind it.
    struct Table
    {
        QStandardItemModel* model = nullptr;
        QList<int> rowList;
        QMap<int, int> rowOfTray;
        int nextRow = 0;
        QMap<int, QList<int>> trayTotals;
        QMap<int, QMap<int, QList<int>>> moduleTotals;
    };
    // A group's table made whole on any thread (a worker's), its model without a parent: a
    // large period is laid out beside the window. The model is to be moved to the tab's thread
    // before the tab takes it.
    static Table prepare(const GroupStatistics& statistics);
    // Shows a prepared table in place of what the tab showed; returns the model shown until now,
    // let go of (no parent), for the caller to dismantle.
    QStandardItemModel* takeTable(Table&& table);
    // Deletes a model no view shows any longer, a slice of rows per turn of the event loop, on
    // the thread it lives in; `keeper` deletes what is left should it go first.
    static void dismantle(QStandardItemModel* model, QObject* keeper);

    // One row per tray of the group; a tray already shown gets its row and totals replaced.
    void addGroupStatistics(const GroupStatistics& statistics);
    // An operator's judgement of an image recorded in `trayID` under `moduleNumber`, with its
    // result as stored before the judgement. A tray or module the table does not show, or a
    // judgement the image's state does not allow, changes nothing. May set or clear the
    // image's NG flag where an alignment verdict is judged again.
    void applyManualJudgement(int trayID, int moduleNumber, ovImage* image, int storedResult, int judgement);

    // Drops every row and the header, as a new tab has none.
    void clearTrays();

    // Per tray the nine numbers of its row (Total(M) .. NoObject).
    const QMap<int, QList<int>>& trayTotals() const { return m_t.trayTotals; }
    // The trays the table shows a row of.
    QList<int> shownTrays() const { return m_t.rowOfTray.keys(); }
    QStandardItemModel* tableModel() const { return m_t.model; }
    // A module counts when it holds any image but NO OBJECT; it is good without NG, UNDER
    // KILL, ALIGNMENT ERROR or ALIGNMENT TO NG images.
    static bool isCounted(const QList<int>& p);
    static bool isGood(const QList<int>& p);

protected:
    void changeEvent(QEvent* event) override;

private:
    void watchModel();
    void fitColumnsLater();
    void fitColumns();
    static void dismantleSlice(const QPointer<QStandardItemModel>& model);
    static void fill(Table& table, const GroupStatistics& statistics);
    static void setHeader(Table& table);
    // The column captions in the interface language (the exported table keeps its own).
    static void showHeaderTexts(Table& table);
    static void setCell(Table& table, int row, int column, const QString& text);
    static void showTotals(Table& table, int trayID);

    Table m_t;
    bool m_fitPending = false;
};
