#include "database/ovAnalystViewer.h"
#include "core/ovCore_OutsideWrites.h"
#include "platform/ovSaveFile.h"

#include "base/ovFlowLayout.h"
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>

#include "base/ovFlowLayout.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovStyles.h"
#include "database/ovAnalyst.h"
#include "database/ovAnalystDataBase.h"
#include "database/ovAnalystViewTab.h"
#include "image/ovImage.h"

#include <limits>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcStatistics)

namespace {
const char* const kDisplayPeriodKey = "_ANALYST_STATISTIC_DISPLAY_PEROID";
const char* const kKeepPeriodKey = "_ANALYST_DATA_KEEP_PEROID";

QList<int> sumTotals(const QMap<int, QList<int>>& trayTotals)
{
    QList<int> sum{0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const QList<int>& t : trayTotals)
    {
        for (int k = 0; k < 9; ++k)
            sum[k] += t.value(k);
    }
    return sum;
}

// The summary asks for room for its longest lines, and where the dock is narrow (beside the docks
// at both sides of a laptop's screen) it gives way down to its shortest: its lines then wrap,
// rather than the whole viewer scrolling its commands out of sight.
class SummaryEdit : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;
    QSize sizeHint() const override { return QSize(columns(48), QTextEdit::sizeHint().height()); }
    QSize minimumSizeHint() const override { return QSize(columns(24), QTextEdit::minimumSizeHint().height()); }

private:
    int columns(int count) const
    {
        return fontMetrics().horizontalAdvance(QLatin1Char('x')) * count + 2 * frameWidth() +
               verticalScrollBar()->sizeHint().width();
    }
};
} // namespace

ovAnalystViewer::ovAnalystViewer(QWidget* parent, ovAnalyst* collector)
    : QDockWidget(parent), m_collector(collector ? collector : ovAnalyst::instance())
{
    m_warn = [](const QString& title, const QString& text) {
        QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
    };
    m_ask = [](const QString& title, const QString& text) {
        return QMessageBox::warning(nullptr, title, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    m_saveFile = [](const QString& caption, const QString& path, const QString& filter) {
        return QFileDialog::getSaveFileName(nullptr, caption, path, filter);
    };
    setupUi();
    for (QWidget* top : QApplication::topLevelWidgets())
    {
        if (auto* window = qobject_cast<QMainWindow*>(top))
        {
            window->addDockWidget(Qt::BottomDockWidgetArea, this);
            window->setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
        }
    }
    m_tabWidget->setStyleSheet(ovStyles::windowStyle());
    m_textEdit->setStyleSheet(ovStyles::windowStyle());
    hide();

    connect(m_collector, &ovAnalyst::sigUpdateViewer, this, &ovAnalystViewer::slotUpdateView);
    connect(m_collector, &ovAnalyst::sigSetManualGoodOrNG, this, &ovAnalystViewer::slotlSetManuaGoodOrNG);
    connect(m_update, &QPushButton::clicked, this, &ovAnalystViewer::slotApplieChangedStatisticsParams);
    connect(m_period, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ovAnalystViewer::slotStatisticsParasChanged);
    connect(m_exportAll, &QPushButton::clicked, this, &ovAnalystViewer::slotExportAllStatistics);
    connect(m_exportCurrent, &QPushButton::clicked, this, &ovAnalystViewer::slotExportCurModel);
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &ovAnalystViewer::slotUpdateStatisticData);
    initFromSettings();
}

// The collector and the store stay: the remote control and the settings dialog reach them
// through their accessors for as long as the program runs. A read in flight ends before the
// viewer's members go (the pool is destroyed first and waits for it); its result is dropped.
ovAnalystViewer::~ovAnalystViewer()
{
    m_reading.generation = 0;
    m_readPool->clear();
    m_readPool->waitForDone();
}

void ovAnalystViewer::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovAnalystViewer"));
    resize(1123, 336);
    m_widget = new QWidget(this);
    m_widget->setObjectName(QStringLiteral("widget"));
    m_gridLayout7 = new QGridLayout(m_widget);
    m_gridLayout7->setObjectName(QStringLiteral("gridLayout_7"));
    m_gridLayout7->setSpacing(6);
    m_gridLayout7->setContentsMargins(0, 0, 0, 0);
    m_gridLayout6 = new QGridLayout();
    m_gridLayout6->setObjectName(QStringLiteral("gridLayout_6"));
    m_gridLayout6->setSpacing(6);
    m_gridLayout6->setHorizontalSpacing(3);
    m_gridLayout6->setContentsMargins(3, 3, 3, 3);
    m_label2 = new QLabel(m_widget);
    m_label2->setObjectName(QStringLiteral("label_2"));
    m_period = new QComboBox(m_widget);
    m_period->setObjectName(QStringLiteral("cbStatisticsPeroid"));
    // Measured again when the periods are named in another language.
    m_period->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_label3 = new QLabel(m_widget);
    m_label3->setObjectName(QStringLiteral("label_3"));
    m_label3->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    m_from = new QDateTimeEdit(m_widget);
    m_from->setObjectName(QStringLiteral("dateTimeEditFrom"));
    m_label4 = new QLabel(m_widget);
    m_label4->setObjectName(QStringLiteral("label_4"));
    m_label4->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    m_to = new QDateTimeEdit(m_widget);
    m_to->setObjectName(QStringLiteral("dateTimeEditTo"));
    m_update = new QPushButton(m_widget);
    m_update->setObjectName(QStringLiteral("pbUpdateStatistics"));
    m_exportCurrent = new QPushButton(m_widget);
    m_exportCurrent->setObjectName(QStringLiteral("pbExportCurModel"));
    m_exportAll = new QPushButton(m_widget);
    m_exportAll->setObjectName(QStringLiteral("pbExport"));
    // The period and the commands run on into a second row where the dock is too narrow for one
    // (beside the tool properties dock of a 1600 px screen): one row of all of them was wider
    // than the dock, and its commands lay out of sight. Each caption stays with its box.
    auto* bar = new QWidget(m_widget);
    bar->setObjectName(QStringLiteral("commandsBar"));
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto* flow = new ovFlowLayout(bar, 6, 3);
    flow->setContentsMargins(3, 3, 3, 3);
    const auto pair = [bar](QWidget* caption, QWidget* box) {
        auto* both = new QWidget(bar);
        auto* row = new QHBoxLayout(both);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        caption->setParent(both);
        box->setParent(both);
        row->addWidget(caption);
        row->addWidget(box);
        return both;
    };
    flow->addWidget(pair(m_label2, m_period));
    flow->addWidget(pair(m_label3, m_from));
    flow->addWidget(pair(m_label4, m_to));
    for (QWidget* w : std::initializer_list<QWidget*>{m_update, m_exportCurrent, m_exportAll})
        flow->addWidget(w);
    m_gridLayout6->addWidget(bar, 0, 0, 1, 2);
    m_tabWidget = new QTabWidget(m_widget);
    m_tabWidget->setObjectName(QStringLiteral("tabWidget"));
    m_tabWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_gridLayout6->addWidget(m_tabWidget, 1, 0);
    m_textEdit = new SummaryEdit(m_widget);
    m_textEdit->setObjectName(QStringLiteral("textEdit"));
    m_textEdit->setReadOnly(true);
    m_textEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_gridLayout6->addWidget(m_textEdit, 1, 1);
    m_gridLayout6->setColumnStretch(0, 3);
    m_gridLayout6->setColumnStretch(1, 1);
    m_gridLayout7->addLayout(m_gridLayout6, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_widget);
    setWidget(m_scroll);
    retranslateUi();
    m_tabWidget->setCurrentIndex(-1);
}

void ovAnalystViewer::retranslateUi()
{
    setWindowTitle(tr("Analyst Viewer"));
    m_label2->setText(tr("Statistical  Period :"));
    {
        // Refilling returns the combo to "Today"; the editors follow through the slot.
        const QSignalBlocker block(m_period);
        m_period->clear();
        m_period->addItems({tr("Today"), tr("Last 7 Days"), tr("Last 30 Days"), tr("This Week"), tr("This Month")});
        m_period->setCurrentIndex(0);
    }
    m_periodIndex = 0;
    m_label3->setText(tr("From:"));
    m_label4->setText(tr("To:"));
    showBusy(isUpdating());
    m_exportCurrent->setText(tr("Export Current"));
    m_exportAll->setText(tr("Export All"));
    // Dates and month names as the interface language writes them.
    for (QDateTimeEdit* edit : {m_from, m_to})
    {
        edit->setLocale(QLocale());
        edit->setDisplayFormat(QLocale().dateTimeFormat(QLocale::ShortFormat));
        // An editor keeps the width it measured for the format it showed first: a longer format
        // (English after Korean or Japanese) was cut at its end. Setting the special text again
        // makes it measure the new one.
        edit->setSpecialValueText(edit->specialValueText());
        edit->updateGeometry();
    }
    for (auto it = m_groupTabs.cbegin(); it != m_groupTabs.cend(); ++it)
    {
        const int index = m_tabWidget->indexOf(it.value());
        if (index >= 0)
            m_tabWidget->setTabText(index, shownGroupName(it.key()));
    }
    if (m_tabWidget->currentIndex() >= 0)
        slotUpdateStatisticData(m_tabWidget->currentIndex());
    setPeriodRange();
}

void ovAnalystViewer::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDockWidget::changeEvent(event);
}

QDateTime ovAnalystViewer::periodStart(int periodIndex, const QDate& today)
{
    QDate from = today;
    switch (periodIndex)
    {
    case 1:
        from = today.addDays(-6);
        break;
    case 2:
        from = today.addDays(-29);
        break;
    case 3:
        from = today.addDays(1 - today.dayOfWeek());
        break;
    case 4:
        from = QDate(today.year(), today.month(), 1);
        break;
    default:
        break;
    }
    return QDateTime(from, QTime(0, 0));
}

QDateTime ovAnalystViewer::keepCutOff(int keepIndex, const QDate& today)
{
    switch (keepIndex)
    {
    case 1:
        return QDateTime(today.addDays(-6), QTime(0, 0));
    case 2:
        return QDateTime(today.addDays(-30), QTime(0, 0));
    default:
        return QDateTime(today, QTime(0, 0));
    }
}

void ovAnalystViewer::setPeriodRange()
{
    const QDate today = QDate::currentDate();
    m_from->setDateTime(periodStart(m_period->currentIndex(), today));
    m_to->setDateTime(QDateTime(today, QTime(23, 59, 59, 999)));
}

void ovAnalystViewer::initFromSettings()
{
    ovSettings* settings = ovSettings::instance();
    m_keepPeriodIndex = settings->value(QLatin1String(kKeepPeriodKey), 0).toInt();
    if (settings->contains(QLatin1String(kDisplayPeriodKey)))
    {
        m_period->setCurrentIndex(settings->value(QLatin1String(kDisplayPeriodKey)).toInt());
        m_periodIndex = m_period->currentIndex();
    }
    setPeriodRange();
    // Every start prunes to the keep period and fills the view through the collector's signal.
    m_collector->removeRecordsAndRefresh(keepCutOff(m_keepPeriodIndex, QDate::currentDate()), QDateTime());
}

void ovAnalystViewer::slotStatisticsParasChanged()
{
    if (!sender() || sender()->objectName() != QLatin1String("cbStatisticsPeroid"))
        return;
    m_periodIndex = m_period->currentIndex();
    setPeriodRange();
}

void ovAnalystViewer::slotUpdateView(bool isDeleteAll)
{
    ovLog::log(QStringLiteral("slotUpdateView"), 0);
    if (isDeleteAll)
    {
        const QDateTime from = m_from->dateTime();
        const QDateTime to = m_to->dateTime();
        if (to < from)
        {
            m_warn(tr("Warning"), tr("Start date time is larger than end date time, please check it."));
            return;
        }
        // What this refresh reads is newer than a read of "Update Statistics" still in flight.
        if (isUpdating())
        {
            m_reading = Reading();
            showBusy(false);
        }
        m_tabWidget->clear();
        for (ovAnalystViewTab* tab : qAsConst(m_groupTabs))
            retireTab(tab);
        m_groupTabs.clear();
        m_fetchedStatistics.clear();
        m_collector->statisticsOfPeriod(m_fetchedStatistics, from, to);
        qCDebug(lcStatistics) << "startDateTime:" << from << "  EndDateTime: " << to;
        ovLog::log(QStringLiteral("%1,%2").arg(from.toString(Qt::TextDate), to.toString(Qt::TextDate)), 0);
        addToTableView();
        m_fetchedStatistics.clear();
    }
    else
    {
        ovLog::log(QStringLiteral("last Insert ID is %1").arg(m_collector->lastTrayID()), 0);
        refreshShownTrays();
        // The period being read may have been read before this change: it is shown again once
        // the read is in.
        if (isUpdating())
            m_reading.changedMeanwhile = true;
    }
    slotUpdateStatisticData(m_tabWidget->currentIndex());
}

void ovAnalystViewer::refreshShownTrays()
{
    // A recording moves the images it records again out of the trays that held them, and a
    // judgement kept while the database was busy is written later: the rows already shown are
    // read again with the trays recorded since, so that the tables (and the CSV exports made
    // from them) always count what the database holds.
    const int last = m_collector->lastTrayID();
    QSet<int> shown;
    for (ovAnalystViewTab* tab : qAsConst(m_groupTabs))
    {
        for (int tray : tab->shownTrays())
            shown.insert(tray);
    }
    if (shown.isEmpty() && last < 1)
        return;
    int first = last >= 1 ? last : std::numeric_limits<int>::max();
    for (int tray : qAsConst(shown))
        first = qMin(first, tray);
    m_fetchedStatistics.clear();
    m_collector->statisticsFromTray(m_fetchedStatistics, first);
    // Of what was read, the trays shown and those from the new one on.
    for (GroupStatistics& g : m_fetchedStatistics)
    {
        for (auto tray = g.trayModuleCounts.begin(); tray != g.trayModuleCounts.end();)
        {
            if (shown.contains(tray.key()) || (last >= 1 && tray.key() >= last))
            {
                ++tray;
                continue;
            }
            g.trayPeriods.remove(tray.key());
            tray = g.trayModuleCounts.erase(tray);
        }
    }
    const QString current = m_tabWidget->tabText(m_tabWidget->currentIndex());
    for (ovAnalystViewTab* tab : qAsConst(m_groupTabs))
        tab->clearTrays();
    addToTableView();
    m_fetchedStatistics.clear();
    // A group whose images all moved to another group's tray has nothing left to show.
    for (auto tab = m_groupTabs.begin(); tab != m_groupTabs.end();)
    {
        if (!tab.value()->shownTrays().isEmpty())
        {
            ++tab;
            continue;
        }
        m_tabWidget->removeTab(m_tabWidget->indexOf(tab.value()));
        retireTab(tab.value());
        tab = m_groupTabs.erase(tab);
    }
    // The tab of the new tray comes to the front; otherwise the one in front stays there.
    ovAnalystViewTab* front = m_groupTabs.value(current);
    for (ovAnalystViewTab* tab : qAsConst(m_groupTabs))
    {
        if (last >= 1 && tab->shownTrays().contains(last))
            front = tab;
    }
    if (front)
        m_tabWidget->setCurrentWidget(front);
}

void ovAnalystViewer::addToTableView()
{
    for (const GroupStatistics& g : qAsConst(m_fetchedStatistics))
    {
        ovAnalystViewTab* tab = m_groupTabs.value(g.groupName);
        if (!tab)
        {
            ovLog::log(QStringLiteral("addToTableView in"), 0);
            tab = new ovAnalystViewTab(this);
            m_groupTabs.insert(g.groupName, tab);
            m_tabWidget->addTab(tab, shownGroupName(g.groupName));
        }
        if (!g.trayModuleCounts.isEmpty())
        {
            tab->addGroupStatistics(g);
            m_tabWidget->setCurrentWidget(tab);
        }
    }
}

void ovAnalystViewer::slotApplieChangedStatisticsParams()
{
    if (m_to->dateTime() < m_from->dateTime())
    {
        m_warn(tr("Warning"), tr("Start date time is larger than end date time, please check it."));
        return;
    }
    ovSettings::instance()->setValue(QLatin1String(kDisplayPeriodKey), m_period->currentIndex());
    updateAside(m_from->dateTime(), m_to->dateTime());
}

// One group's table, laid out beside the window.
struct ovAnalystViewer::PreparedGroup
{
    QString groupName;
    ovAnalystViewTab::Table table;
    bool hasTrays = false;
};

void ovAnalystViewer::updateAside(const QDateTime& from, const QDateTime& to)
{
    ovAnalystDataBase* store = m_collector ? m_collector->store() : nullptr;
    // Without a file of its own (or an event loop to come back to) the period is read at once.
    if (!store || store->filePath().isEmpty() || !QCoreApplication::instance())
    {
        slotUpdateView(true);
        return;
    }
    // A second click while the same period is read: it is coming already. Another period
    // replaces the one being read, whose result is then dropped.
    if (isUpdating() && m_reading.from == from && m_reading.to == to)
        return;
    ovLog::log(QStringLiteral("slotUpdateView"), 0);
    m_reading = Reading();
    m_reading.generation = ++m_lastGeneration;
    m_reading.from = from;
    m_reading.to = to;
    showBusy(true);
    const quint64 generation = m_reading.generation;
    const QString file = store->filePath();
    QThread* window = thread();
    QPointer<ovAnalystViewer> self(this);
    m_readPool->start([self, generation, file, from, to, window] {
        bool read = false;
        const QList<GroupStatistics> statistics = ovAnalystDataBase::readStatisticsOfPeriod(file, from, to, &read);
        auto* groups = new QList<PreparedGroup>;
        for (const GroupStatistics& g : statistics)
        {
            PreparedGroup p;
            p.groupName = g.groupName;
            p.hasTrays = !g.trayModuleCounts.isEmpty();
            p.table = ovAnalystViewTab::prepare(g);
            // The window's thread takes the model over.
            p.table.model->moveToThread(window);
            groups->append(std::move(p));
        }
        if (!read)
            qCDebug(lcStatistics) << "the period could not be read" << file;
        const bool queued = self && QMetaObject::invokeMethod(
                                        self.data(),
                                        [self, generation, groups] {
                                            if (self)
                                                self->showRead(generation, groups);
                                            else
                                                delete groups;
                                        },
                                        Qt::QueuedConnection);
        if (!queued)
        {
            for (PreparedGroup& p : *groups)
                delete p.table.model;
            delete groups;
        }
    });
}

void ovAnalystViewer::showRead(quint64 generation, QList<PreparedGroup>* groups)
{
    const std::unique_ptr<QList<PreparedGroup>> owned(groups);
    if (generation != m_reading.generation)
    {
        // Superseded (another period asked for, or a full refresh made it moot).
        for (PreparedGroup& p : *owned)
            delete p.table.model;
        return;
    }
    const bool changedMeanwhile = m_reading.changedMeanwhile;
    m_reading = Reading();
    showBusy(false);
    qCDebug(lcStatistics) << "startDateTime:" << m_from->dateTime() << "  EndDateTime: " << m_to->dateTime();
    // The tab of a group read again stays and takes its new table whole; the tables shown until
    // now go a slice at a time once this is shown. As addToTableView hands the groups to the
    // tabs: in the order they came, the last group with trays in front.
    QMap<QString, ovAnalystViewTab*> before;
    before.swap(m_groupTabs);
    m_tabWidget->setUpdatesEnabled(false);
    m_tabWidget->clear();
    for (PreparedGroup& p : *owned)
    {
        ovAnalystViewTab* tab = before.take(p.groupName);
        if (!tab)
            tab = new ovAnalystViewTab(this);
        m_groupTabs.insert(p.groupName, tab);
        ovAnalystViewTab::dismantle(tab->takeTable(std::move(p.table)), this);
        m_tabWidget->addTab(tab, shownGroupName(p.groupName));
        if (p.hasTrays)
            m_tabWidget->setCurrentWidget(tab);
    }
    for (ovAnalystViewTab* tab : qAsConst(before))
        retireTab(tab);
    m_tabWidget->setUpdatesEnabled(true);
    // A recording or a judgement since the read began is shown over what was read.
    if (changedMeanwhile)
        refreshShownTrays();
    slotUpdateStatisticData(m_tabWidget->currentIndex());
}

void ovAnalystViewer::retireTab(ovAnalystViewTab* tab)
{
    // The tab itself is light once its table is out; the table goes in slices.
    ovAnalystViewTab::Table empty;
    empty.model = new QStandardItemModel;
    ovAnalystViewTab::dismantle(tab->takeTable(std::move(empty)), this);
    delete tab;
}

void ovAnalystViewer::showBusy(bool busy)
{
    m_update->setText(busy ? tr("Updating...") : tr("Update Statistics"));
    if (busy)
        m_update->setCursor(Qt::BusyCursor);
    else
        m_update->unsetCursor();
}

void ovAnalystViewer::slotlSetManuaGoodOrNG(ovImage* image, _ANALYST_INSPECTION_STATUS curStatus,
                                            IMAGE_READY_FOR_INSPECTION targetStatus)
{
    if (isUpdating())
        m_reading.changedMeanwhile = true;
    // The image's own tray and group, as stored, whichever tray was recorded last.
    ImageInfo row;
    QString groupName;
    if (!m_collector->recordOfImage(image, row, groupName))
        return;
    ovAnalystViewTab* tab = m_groupTabs.value(groupName);
    if (!tab)
        return;
    tab->applyManualJudgement(row.trayID, row.moduleNumber, image, curStatus, targetStatus);
    m_tabWidget->setCurrentWidget(tab);
    slotUpdateStatisticData(m_tabWidget->currentIndex());
}

QString ovAnalystViewer::shownGroupName(const QString& groupName)
{
    // The group every template starts in is stored under its English name and shown as the
    // Templates dock shows it.
    if (groupName == QLatin1String("Default Group"))
        return QCoreApplication::translate("ovDock_Templates", "Default Group");
    return groupName;
}

QString ovAnalystViewer::summaryText(const QString& groupName, const QMap<int, QList<int>>& trayTotals)
{
    const QList<int> s = sumTotals(trayTotals);
    QString text = QStringLiteral("%1\n").arg(shownGroupName(groupName));
    if (s[0] == 0)
    {
        text += QStringLiteral("%1     %2\n").arg(tr("Total(M)")).arg(0);
        text += QStringLiteral("%1    %2 (%3)\n").arg(tr("Good(M)")).arg(s[1]).arg(0);
        text += QStringLiteral("%1      %2 (%3)\n").arg(tr("NG(M)")).arg(s[2]).arg(0);
    }
    else
    {
        text += QStringLiteral("%1     %2\n").arg(tr("Total(M)")).arg(s[0]);
        text += QStringLiteral("%1    %2 (%3%)\n").arg(tr("Good(M)")).arg(s[1]).arg(s[1] * 100.0 / s[0]);
        text += QStringLiteral("%1        %2 (%3%)\n").arg(tr("Ng(M)")).arg(s[2]).arg(s[2] * 100.0 / s[0]);
    }
    text += tr("Total Images:") + QLatin1Char('\n');
    const QStringList counts = {QStringLiteral("%1 [%2]").arg(tr("Good")).arg(s[3]),
                                QStringLiteral("%1 [%2]").arg(tr("NG")).arg(s[4]),
                                QStringLiteral("%1 [%2]").arg(tr("Overkill")).arg(s[5]),
                                QStringLiteral("%1 [%2]").arg(tr("Underkill")).arg(s[6]),
                                QStringLiteral("%1 [%2]").arg(tr("Alignment")).arg(s[7]),
                                QStringLiteral("%1 [%2]").arg(tr("NoObject")).arg(s[8])};
    text += counts.join(QStringLiteral(",  ")) + QLatin1Char('\n');
    return text;
}

void ovAnalystViewer::slotUpdateStatisticData(int index)
{
    if (index < 0)
        return;
    m_textEdit->clear();
    auto* tab = qobject_cast<ovAnalystViewTab*>(m_tabWidget->widget(index));
    if (!tab)
        return;
    // Plain text: a group name is shown as it is, never read as markup.
    m_textEdit->setPlainText(summaryText(m_groupTabs.key(tab), tab->trayTotals()));
}

void ovAnalystViewer::slotClearAllTables()
{
    if (m_ask(tr("Warning"), tr("Do you want to delete all records in database?")))
        m_collector->clearAllTablesAndRefresh();
}

void ovAnalystViewer::slotUpdateDatabase()
{
    ovSettings* settings = ovSettings::instance();
    const int stored = settings->value(QLatin1String(kKeepPeriodKey), 0).toInt();
    if (m_keepPeriodIndex >= stored)
    {
        settings->setValue(QLatin1String(kKeepPeriodKey), m_keepPeriodIndex);
        return;
    }
    if (!m_ask(tr("Warning"), tr("Reducing data keeping period may delete records beyond this period.")))
        return;
    settings->setValue(QLatin1String(kKeepPeriodKey), m_keepPeriodIndex);
    m_collector->removeRecordsAndRefresh(keepCutOff(m_keepPeriodIndex, QDate::currentDate()), QDateTime());
}

// --- CSV export

QString ovAnalystViewer::csvField(const QString& text)
{
    // A spreadsheet must neither run a name as a formula nor split it into columns; a plain
    // name stays exactly as it is.
    QString field = text;
    if (!field.isEmpty() && QStringLiteral("=+-@").contains(field.at(0)))
        field.prepend(QLatin1Char('\''));
    if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n')) ||
        field.contains(QLatin1Char('\r')))
        field = QLatin1Char('"') + field.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return field;
}

QString ovAnalystViewer::csvBlock(const QString& groupName, const QMap<int, QList<int>>& trayTotals,
                                  const QMap<int, TrayPeriod>& periods)
{
    const QString format = QStringLiteral("yyyy-MM-dd hh-mm-ss");
    QString text = QStringLiteral("%1\n").arg(csvField(groupName));
    text += QStringLiteral("TrayID, Start Time, EndTime, Total(M), Good(M), NG(M), Good, NG, Overkill, Underkill, "
                           "AlignmentError, No Object\n");
    for (auto it = trayTotals.cbegin(); it != trayTotals.cend(); ++it)
    {
        const TrayPeriod p = periods.value(it.key());
        QStringList fields;
        fields << QString::number(it.key()) << (p.startTime.isValid() ? p.startTime.toString(format) : QString())
               << (p.endTime.isValid() ? p.endTime.toString(format) : QString());
        for (int k = 0; k < 9; ++k)
            fields << QString::number(it.value().value(k));
        text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    const QList<int> s = sumTotals(trayTotals);
    if (s[0] != 0)
    {
        text += QStringLiteral("Total(M)     %1\n").arg(s[0]);
        text += QStringLiteral("Good(M)    %1 (%2%)\n").arg(s[1]).arg(s[1] * 100.0 / s[0]);
        text += QStringLiteral("NG(M)        %1 (%2%)\n").arg(s[2]).arg(s[2] * 100.0 / s[0]);
    }
    else
    {
        text += QStringLiteral("Total(M)     %1\n").arg(0);
        text += QStringLiteral("Good(M)    %1 (%2)\n").arg(s[1]).arg(0);
        text += QStringLiteral("NG(M)      %1 (%2)\n").arg(s[2]).arg(0);
    }
    text += QStringLiteral("\n\n\n");
    return text;
}

bool ovAnalystViewer::exportToFile(const QString& path, bool currentOnly, QString* error)
{
    QList<ovAnalystViewTab*> tabs;
    if (currentOnly)
    {
        auto* tab = qobject_cast<ovAnalystViewTab*>(m_tabWidget->currentWidget());
        if (!tab)
        {
            if (error)
                *error = tr("There is no statistics table to export.");
            return false;
        }
        tabs << tab;
    }
    else
    {
        for (int i = 0; i < m_tabWidget->count(); ++i)
        {
            if (auto* tab = qobject_cast<ovAnalystViewTab*>(m_tabWidget->widget(i)))
                tabs << tab;
        }
    }
    QMap<int, TrayPeriod> periods;
    m_collector->allTrayPeriods(periods);
    QString text;
    for (ovAnalystViewTab* tab : qAsConst(tabs))
        text += csvBlock(m_groupTabs.key(tab), tab->trayTotals(), periods);
    if (const QString refusal = ovOutsideWrites::templateRefusal(path); !refusal.isEmpty())
    {
        if (error)
            *error = tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), refusal);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 ||
        !ovCommitSaveFile(file))
    {
        if (error)
            *error = tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

void ovAnalystViewer::exportTabs(bool currentOnly)
{
    ovSettings* settings = ovSettings::instance();
    const QString defaultName =
        QStringLiteral("%1.csv").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")));
    const QString chosen =
        m_saveFile(tr("Save to CSV File"), settings->lastDir(ovSettings::LastDirImage) + QLatin1Char('/') + defaultName,
                   tr("CSV (*.csv)"));
    if (chosen.isEmpty())
        return;
    if (!chosen.endsWith(QLatin1String("csv"), Qt::CaseSensitive))
    {
        qCDebug(lcStatistics) << "(slotExportToExcel) Extension should be CSV.";
        m_warn(QString(), tr("Extension should be CSV."));
        return;
    }
    settings->setLastDir(ovSettings::LastDirImage, QFileInfo(chosen).absolutePath());
    if (currentOnly && m_tabWidget->count() == 0)
        return;
    QString error;
    if (!exportToFile(chosen, currentOnly, &error))
    {
        ovLog::log(error, 2);
        m_warn(tr("Warning"), error);
    }
}

void ovAnalystViewer::slotExportAllStatistics()
{
    exportTabs(false);
}

void ovAnalystViewer::slotExportCurModel()
{
    exportTabs(true);
}
