#pragma once

#include <QDateTime>
#include <QDockWidget>
#include <QList>
#include <QMap>
#include <functional>
#include <memory>

#include "base/ovExecutor.h"

#include "database/ovAnalystTypes.h"

class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpacerItem;
class QTabWidget;
class QTextEdit;
class ovAnalyst;
class ovAnalystViewTab;
class ovImage;

// The statistics viewer "Analyst Viewer": per template group a tray table of the chosen period
// with a summary beside it, preset periods, a free range and CSV export. It follows the
// collector's signals and prunes the database to the keep period when it is created.
class ovAnalystViewer : public QDockWidget
{
    Q_OBJECT
public:
    // On the program's collector, or on another one (tests).
    explicit ovAnalystViewer(QWidget* parent = nullptr, ovAnalyst* collector = nullptr);
    ~ovAnalystViewer() override;

    // The From time of a period of the combo ("Today", "Last 7 Days", "Last 30 Days", "This
    // Week", "This Month") and the cut-off of a keep period ("One Day", "One Week", "One Month").
    static QDateTime periodStart(int periodIndex, const QDate& today);
    static QDateTime keepCutOff(int keepIndex, const QDate& today);
    // The summary of a tab's tray totals, and the CSV text of tabs (nothing is quoted but what
    // needs it for a spreadsheet: commas, quotes, line breaks, formula-leading text).
    // A group's name as the viewer shows it (the default group in the interface language).
    static QString shownGroupName(const QString& groupName);
    static QString summaryText(const QString& groupName, const QMap<int, QList<int>>& trayTotals);
    static QString csvBlock(const QString& groupName, const QMap<int, QList<int>>& trayTotals,
                            const QMap<int, TrayPeriod>& periods);
    static QString csvField(const QString& text);

    // Writes the current tab, or every tab, to the file; false with the reason in `error`.
    bool exportToFile(const QString& path, bool currentOnly, QString* error);

    QTabWidget* tabWidget() const { return m_tabWidget; }
    QTextEdit* summary() const { return m_textEdit; }
    ovAnalystViewTab* tabOfGroup(const QString& groupName) const { return m_groupTabs.value(groupName); }
    QDateTimeEdit* fromEditor() const { return m_from; }
    QDateTimeEdit* toEditor() const { return m_to; }
    QComboBox* periodCombo() const { return m_period; }
    QPushButton* updateButton() const { return m_update; }
    // Whether "Update Statistics" is still reading its period beside the window.
    bool isUpdating() const { return m_reading.generation != 0; }
    // Where the period is read and its tables laid out (one thread).
    ovWorkPool* readPool() { return m_readPool.get(); }

    // Modal boxes go through here so tests need no user.
    void setWarningSink(std::function<void(const QString&, const QString&)> sink) { m_warn = std::move(sink); }
    void setQuestionSink(std::function<bool(const QString&, const QString&)> ask) { m_ask = std::move(ask); }
    void setSaveFileSink(std::function<QString(const QString&, const QString&, const QString&)> sink)
    {
        m_saveFile = std::move(sink);
    }

public slots:
    void slotUpdateView(bool isDeleteAll = false);
    void slotApplieChangedStatisticsParams();
    void slotStatisticsParasChanged();
    void slotClearAllTables();
    void slotUpdateDatabase();
    void slotlSetManuaGoodOrNG(ovImage* image, _ANALYST_INSPECTION_STATUS curStatus,
                               IMAGE_READY_FOR_INSPECTION targetStatus);
    void slotExportAllStatistics();
    void slotExportCurModel();
    void slotUpdateStatisticData(int index = -1);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void setPeriodRange();
    void initFromSettings();
    void addToTableView();
    void refreshShownTrays();
    void exportTabs(bool currentOnly);
    // "Update Statistics": the period of the editors read and laid out beside the window, and
    // shown when ready; a full refresh meanwhile makes the read moot.
    void updateAside(const QDateTime& from, const QDateTime& to);
    // Deletes a tab no longer shown, its table dismantled a slice at a time.
    void retireTab(ovAnalystViewTab* tab);
    void showBusy(bool busy);
    struct PreparedGroup;
    void showRead(quint64 generation, QList<PreparedGroup>* groups);

    ovAnalyst* m_collector = nullptr;
    QMap<QString, ovAnalystViewTab*> m_groupTabs;
    QList<GroupStatistics> m_fetchedStatistics;
    int m_keepPeriodIndex = 0;
    int m_periodIndex = 0;
    std::function<void(const QString&, const QString&)> m_warn;
    std::function<bool(const QString&, const QString&)> m_ask;
    std::function<QString(const QString&, const QString&, const QString&)> m_saveFile;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_widget = nullptr;
    QGridLayout* m_gridLayout7 = nullptr;
    QGridLayout* m_gridLayout6 = nullptr;
    QLabel* m_label2 = nullptr;
    QComboBox* m_period = nullptr;
    QLabel* m_label3 = nullptr;
    QDateTimeEdit* m_from = nullptr;
    QLabel* m_label4 = nullptr;
    QDateTimeEdit* m_to = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_exportCurrent = nullptr;
    QPushButton* m_exportAll = nullptr;
    QTabWidget* m_tabWidget = nullptr;
    QTextEdit* m_textEdit = nullptr;

    // The read in flight (generation 0: none) and what changed in the tables while it ran.
    struct Reading
    {
        quint64 generation = 0;
        QDateTime from;
        QDateTime to;
        bool changedMeanwhile = false;
    } m_reading;
    quint64 m_lastGeneration = 0;
    // Declared last: destroyed first, so a read in flight ends before the rest of the viewer goes.
    // One period read at a time; the executor ends it at quit.
    std::shared_ptr<ovWorkPool> m_readPool =
        ovExecutor::instance()->makePool(QStringLiteral("statistics reads"), 1, ovExecutor::Stage::Stores);
};
