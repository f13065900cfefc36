/*
 * Keeps two one-column tables, the files to merge and the error lines, and drives a worker thread
 * that does the merging. A load goes through slotLoadFiles to addFiles, a save through
 * slotSaveFile to startIntegration; integrate and integrateAndWait share listAndStart, which fills
 * the same tables before it calls startIntegration. The worker gets its job there, and its signals
 * come back to move the bar, append error lines and end the busy state. setIdle keeps m_busy and
 * the enabled buttons in step, and m_listKind stays empty until files are loaded, which blocks a
 * save before then.
 */
#include "reports/ovDialog_MrgReport.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "reports/ovThread_ReportIntegrator.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QSpacerItem>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// With an empty active path the normal picture serves for hovering too. The parent owns the
// button, so callers keep a plain pointer.
QToolButton* makeButton(QWidget* parent, const char* name, const QString& normal, const QString& active)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    QIcon icon(normal);
    if (!active.isEmpty())
        icon.addFile(active, QSize(), QIcon::Active);
    button->setIcon(icon);
    button->setIconSize(QSize(64, 64));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Qt's common style draws the Active picture under the pointer for auto-raise buttons, so the
    // second icon file depends on this flag.
    button->setAutoRaise(true);
    button->setStyleSheet(QStringLiteral("background:transparent"));
    return button;
}

// The group comes with a horizontal layout already installed; callers add their widgets through
// group->layout(), in the order they should appear from left to right.
QGroupBox* makeGroup(QWidget* parent, const char* name, bool centred)
{
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    if (centred)
        group->setAlignment(Qt::AlignHCenter);
    auto* layout = new QHBoxLayout(group);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    return group;
}

// Cells cannot be edited because their text is the data: fileList() reads the paths to merge
// straight back from the table.
QTableWidget* makeTable(QWidget* parent, const char* name)
{
    auto* table = new QTableWidget(0, 1, parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setVisible(true);
    return table;
}

// Rows enter both tables through here, and the cell is filled at once. That is why fileList() and
// errorList() can use item(row, 0) without a null check; a row inserted without an item would
// crash them. The table owns the new item.
void appendRow(QTableWidget* table, const QString& text)
{
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem(text));
}
} // namespace

// The widgets are built first because retranslateUi and setIdle use them without checks. The load
// menu and the worker are created without a parent, so the destructor has to delete them.
ovDialog_MrgReport::ovDialog_MrgReport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ovDialog_MrgReport"));
    setWindowModality(Qt::WindowModal);
    resize(869, 531);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(9, 9, 9, 9);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("widget"));
    // As high as its buttons ask: a 64-pixel icon with its caption under it in a titled group
    // does not fit in less, and a lower strip cut the captions.
    strip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setSpacing(6);
    stripLayout->setContentsMargins(11, 0, 11, 0);
    gb_IO = makeGroup(strip, "gb_IO", true);
    tb_load = makeButton(gb_IO, "tb_load", QStringLiteral(":/ORVI/Icons/load_gray.svg"),
                         QStringLiteral(":/ORVI/Icons/load.svg"));
    tb_load->setStyleSheet(QStringLiteral("background:transparent;"));
    tb_save = makeButton(gb_IO, "tb_save", QStringLiteral(":/ORVI/Icons/save_gray.svg"),
                         QStringLiteral(":/ORVI/Icons/save.svg"));
    tb_load->setPopupMode(QToolButton::InstantPopup);
    tb_save->setPopupMode(QToolButton::InstantPopup);
    gb_IO->layout()->addWidget(tb_load);
    gb_IO->layout()->addWidget(tb_save);
    gb_edit = makeGroup(strip, "gb_edit", true);
    tb_up = makeButton(gb_edit, "tb_up", QStringLiteral(":/ORVI/Icons/arrow_up.svg"), QString());
    tb_down = makeButton(gb_edit, "tb_down", QStringLiteral(":/ORVI/Icons/arrow_down.svg"), QString());
    tb_remove = makeButton(gb_edit, "tb_remove", QStringLiteral(":/ORVI/Icons/remove_gray.svg"),
                           QStringLiteral(":/ORVI/Icons/remove.svg"));
    tb_clear = makeButton(gb_edit, "tb_clear", QStringLiteral(":/ORVI/Icons/clear32_gray.svg"),
                          QStringLiteral(":/ORVI/Icons/clear32.svg"));
    for (QToolButton* b : {tb_up, tb_down, tb_remove, tb_clear})
        gb_edit->layout()->addWidget(b);
    gb_progress = makeGroup(strip, "gb_progress", false);
    progressBar = new QProgressBar(gb_progress);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    gb_progress->layout()->addWidget(progressBar);
    stripLayout->addWidget(gb_IO);
    stripLayout->addWidget(gb_edit);
    stripLayout->addWidget(gb_progress);
    stripLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(strip);

    auto* lower = new QWidget(this);
    lower->setObjectName(QStringLiteral("widget_3"));
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setSpacing(6);
    lowerLayout->setContentsMargins(11, 11, 11, 11);
    tw_fileList = makeTable(lower, "tw_fileList");
    tw_errorList = makeTable(lower, "tw_errorList");
    // Stretch factors 2 and 1 share the spare width so that the file table gets about twice as
    // much as the error table.
    lowerLayout->addWidget(tw_fileList, 2);
    lowerLayout->addWidget(tw_errorList, 1);
    layout->addWidget(lower);
    retranslateUi();

    m_loadMenu = new QMenu();
    // slotLoadFiles looks for "xlsx" in this text to accept the action, so the text is not passed
    // through tr() and must keep that word.
    connect(m_loadMenu->addAction(QStringLiteral("Load Excel file(*.xlsx)")), &QAction::triggered, this,
            &ovDialog_MrgReport::slotLoadFiles);
    tb_load->setMenu(m_loadMenu);
    connect(tb_save, &QToolButton::clicked, this, &ovDialog_MrgReport::slotSaveFile);
    // Up and down share one slot, which tells them apart by sender(); calling it directly, without
    // a button, would count as down.
    connect(tb_up, &QToolButton::clicked, this, &ovDialog_MrgReport::slotShiftItems);
    connect(tb_down, &QToolButton::clicked, this, &ovDialog_MrgReport::slotShiftItems);
    connect(tb_remove, &QToolButton::clicked, this, &ovDialog_MrgReport::slotRemoveItems);
    connect(tb_clear, &QToolButton::clicked, this, &ovDialog_MrgReport::slotClearFiles);

    m_worker = new ovThread_ReportIntegrator();
    // The dialog lives in the thread that created it, so signals emitted from the worker's run are
    // queued and handled there; the slots may touch widgets without a lock.
    connect(m_worker, &ovThread_ReportIntegrator::sigProcessNext, this, &ovDialog_MrgReport::slotProcessNext);
    connect(m_worker, &ovThread_ReportIntegrator::sigError, this, &ovDialog_MrgReport::slotAddErrorLog);
    connect(m_worker, &ovThread_ReportIntegrator::sigFinished, this, &ovDialog_MrgReport::slotThreadFinished);
    setIdle(true);
}

// Deleting a QThread that is still running aborts the program, hence the fixed order: ask for the
// stop, wait, delete. The wait blocks this thread until the worker's run has returned.
ovDialog_MrgReport::~ovDialog_MrgReport()
{
    // The worker's run must have returned before the worker goes.
    m_worker->requestStop();
    m_worker->wait();
    delete m_worker;
    delete m_loadMenu;
}

void ovDialog_MrgReport::changeEvent(QEvent* event)
{
    // The dialog is kept between showings: a live switch of language reaches it here.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Called by the constructor and again on a language change, so it sets only texts and leaves the
// rows of both tables alone.
void ovDialog_MrgReport::retranslateUi()
{
    setWindowTitle(tr("Report integrator"));
    gb_IO->setTitle(tr("IO"));
    tb_load->setText(tr("Load"));
    tb_save->setText(tr("Save"));
    gb_edit->setTitle(tr("Edit"));
    tb_up->setText(tr("Up"));
    tb_down->setText(tr("Down"));
    tb_remove->setText(tr("Remove"));
    tb_clear->setText(tr("Clear"));
    gb_progress->setTitle(tr("Progress"));
    tw_fileList->setHorizontalHeaderLabels({tr("File")});
    tw_errorList->setHorizontalHeaderLabels({tr("Error")});
}

// The one place that changes m_busy. During a merge the load, save and edit groups are disabled,
// so the user cannot start a second one or reorder the list, and the progress group is shown. The
// calls from code are held back by m_busy instead, which listAndStart and integrateAndWait test.
void ovDialog_MrgReport::setIdle(bool idle)
{
    gb_IO->setEnabled(idle);
    gb_edit->setEnabled(idle);
    gb_progress->setVisible(!idle);
    m_busy = !idle;
}

// The row order of the table is the order in which the paths are handed to the worker.
QStringList ovDialog_MrgReport::fileList() const
{
    QStringList out;
    for (int row = 0; row < tw_fileList->rowCount(); ++row)
        out << tw_fileList->item(row, 0)->text();
    return out;
}

QStringList ovDialog_MrgReport::errorList() const
{
    QStringList out;
    for (int row = 0; row < tw_errorList->rowCount(); ++row)
        out << tw_errorList->item(row, 0)->text();
    return out;
}

// The order matters to the callers: they change the table while walking the rows, and take the end
// that keeps the remaining numbers valid. With rows 3 and 1 selected, ascending gives 1, 3 and
// descending 3, 1. An empty selection gives an empty list.
QList<int> ovDialog_MrgReport::selectedRows(bool ascending) const
{
    QList<int> rows;
    for (const QTableWidgetItem* item : tw_fileList->selectedItems())
        if (!rows.contains(item->row()))
            rows << item->row();
    std::sort(rows.begin(), rows.end());
    if (!ascending)
        std::reverse(rows.begin(), rows.end());
    return rows;
}

// Appends to the list as long as the kind stays the same, so several loads add up, and a path
// given twice is listed twice. Another kind empties the list first. The suffix is compared without
// regard to case: "a.XLSX" is accepted for "xlsx", while "a.xls" goes to the error table.
void ovDialog_MrgReport::addFiles(const QString& kind, const QStringList& paths)
{
    if (m_listKind != kind)
    {
        tw_fileList->setRowCount(0);
        m_listKind = kind;
    }
    for (const QString& path : paths)
    {
        if (QFileInfo(path).suffix().compare(m_listKind, Qt::CaseInsensitive) == 0)
            appendRow(tw_fileList, path);
        else
            appendRow(tw_errorList, QStringLiteral("Different format : ") + path);
    }
}

// Needs to be triggered by the menu action, since it checks the sender; a direct call returns
// without doing anything.
void ovDialog_MrgReport::slotLoadFiles()
{
    const auto* action = qobject_cast<QAction*>(sender());
    if (!action || !action->text().contains(QLatin1String("xlsx")))
        return;
    const QStringList paths =
        QFileDialog::getOpenFileNames(nullptr, QStringLiteral("Select one or more files to open"),
                                      ovSettings::instance()->lastDir(0), QStringLiteral("Excel files (*.xlsx)"));
    if (paths.isEmpty())
        return;
    // Cleared only after files were picked, so a cancelled file dialog leaves the earlier errors
    // readable.
    tw_errorList->setRowCount(0);
    addFiles(QStringLiteral("xlsx"), paths);
}

void ovDialog_MrgReport::slotSaveFile()
{
    // The kind is empty before the first load and after the list was cleared or its last row
    // removed.
    if (m_listKind.isEmpty())
        return;
    const QString target =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save to %1 File").arg(m_listKind),
                                     ovSettings::instance()->lastDir(0) + QStringLiteral("/board0.") + m_listKind,
                                     QStringLiteral("Excel file (*.xlsx)"));
    if (target.isEmpty())
        return;
    tw_errorList->setRowCount(0);
    startIntegration(target, ovThread_ReportIntegrator::OnFailure::MergeTheRest);
}

// Runs its checks in order and returns false at the first failure, with the reason added to the
// error table; nothing is marked busy until they have passed. True means only that the worker was
// started. The outcome comes later through slotThreadFinished.
bool ovDialog_MrgReport::startIntegration(const QString& targetPath, ovThread_ReportIntegrator::OnFailure onFailure)
{
    const QStringList paths = fileList();
    // Whoever names the target (the dialog, the remote line), no workbook lands among the template
    // library's files; not even the trial below touches the folder.
    const ovOutsideWrites::TemplateFolder templates = ovOutsideWrites::templateFolder();
    // An empty string means the write is allowed. The same folder data goes to the worker with the
    // job.
    if (const QString refusal = ovOutsideWrites::refuseWrite(tr("Report integration"), targetPath, templates);
        !refusal.isEmpty())
    {
        appendRow(tw_errorList, refusal);
        return false;
    }
    // The target is checked for writing without touching it: the worker replaces it only once the
    // merge is complete, so a failed or stopped merge keeps what was there.
    QFile target(targetPath);
    const bool existed = target.exists();
    // Append opens an existing file without truncating it, which WriteOnly alone would do. For a
    // new path NewOnly makes the open fail if a file has appeared since exists() was asked, so the
    // removal below can only hit the empty file made by this trial.
    if (!target.open(existed ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::NewOnly))
    {
        appendRow(tw_errorList, QStringLiteral("Failed to open file : ") + target.errorString());
        return false;
    }
    target.close();
    if (!existed)
        target.remove();
    // Canonical paths resolve links and relative parts, so one file reached by two spellings still
    // matches. A missing file has an empty canonical path; without the test of existed, a new
    // target would equal a listed file that is gone.
    const QString canonicalTarget = QFileInfo(targetPath).canonicalFilePath();
    for (const QString& path : paths)
        if (existed && QFileInfo(path).canonicalFilePath() == canonicalTarget)
        {
            appendRow(tw_errorList, QStringLiteral("Failed to open file : the target is one of the files to merge"));
            return false;
        }

    setIdle(false);
    // One step for each listed file and one more: three files give a maximum of 4.
    progressBar->setMaximum(paths.size() + 1);
    progressBar->setValue(0);
    // A run that has just sent its end may not have returned yet.
    m_worker->wait();
    m_target = targetPath;
    m_worker->setJob(paths, targetPath, onFailure, templates);
    m_worker->start();
    return true;
}

// Returns as soon as the merge has started; later failures show in the error list and do not
// change the returned value.
bool ovDialog_MrgReport::integrate(const QString& targetPath, const QStringList& files)
{
    return listAndStart(targetPath, files, ovThread_ReportIntegrator::OnFailure::MergeTheRest);
}

// Replaces both tables, so lines left from an earlier load do not mix with this merge. The busy
// test comes first, because a running merge still reports into those tables.
bool ovDialog_MrgReport::listAndStart(const QString& targetPath, const QStringList& files,
                                      ovThread_ReportIntegrator::OnFailure onFailure)
{
    if (m_busy)
        return false;
    tw_fileList->setRowCount(0);
    m_listKind.clear();
    tw_errorList->setRowCount(0);
    addFiles(QStringLiteral("xlsx"), files);
    if (tw_fileList->rowCount() == 0)
    {
        appendRow(tw_errorList, QStringLiteral("No file to merge"));
        return false;
    }
    // A file of another kind was left out: the merge would not be the one asked for.
    if (onFailure == ovThread_ReportIntegrator::OnFailure::KeepTarget && tw_errorList->rowCount() > 0)
        return false;
    return startIntegration(targetPath, onFailure);
}

// Blocks its caller but keeps events flowing through a local loop, which the queued worker signals
// need to arrive. The connections use the loop as their context, so they end with it and the
// captured locals are not touched after the return.
bool ovDialog_MrgReport::integrateAndWait(const QString& targetPath, const QStringList& files)
{
    if (m_busy)
        return false;
    QEventLoop loop;
    bool ended = false;
    int errors = 0;
    connect(m_worker, &ovThread_ReportIntegrator::sigError, &loop, [&errors] { ++errors; });
    connect(m_worker, &ovThread_ReportIntegrator::sigFinished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    const QPointer<ovDialog_MrgReport> self(this);
    // The caller's answer says whether the target holds the merge of every file, so a merge
    // that cannot take them all leaves the target as it was.
    const bool started = listAndStart(targetPath, files, ovThread_ReportIntegrator::OnFailure::KeepTarget);
    // If the end was already reported, quit() has been spent on a loop that was not running, and
    // exec() would then wait for a second end.
    if (started && !ended)
        loop.exec();
    // Events handled in the loop may have deleted the dialog, whose destroyed signal also quits
    // the loop. From here on members may be used only if the guard still holds.
    if (!self)
        return false;
    // Every condition is needed: a target that was saved while an error was reported still counts
    // as not merged.
    const bool merged = started && ended && m_worker->wasSaved() && errors == 0;
    // The form is not shown: its error lines go to the log.
    if (!merged)
        for (const QString& line : errorList())
            ovLog::log(QStringLiteral("Integrate Report: ") + line, 2);
    return merged;
}

// Relies on startIntegration having reset the bar to 0 and set its maximum for this run.
void ovDialog_MrgReport::slotProcessNext()
{
    progressBar->setValue(progressBar->value() + 1);
}

void ovDialog_MrgReport::slotAddErrorLog(QString text)
{
    appendRow(tw_errorList, text);
}

// The dialog becomes usable again before the message appears. A target that was not written gives
// a warning even with an empty error list.
void ovDialog_MrgReport::slotThreadFinished()
{
    setIdle(true);
    // Someone who started the merge here is told it has ended; a merge on remote command (the
    // dialog not shown) answers its caller instead.
    if (!isVisible())
        return;
    const int failures = tw_errorList->rowCount();
    QString text;
    if (!m_worker->wasSaved())
        text = tr("The merge ended without writing %1. The error list says why.").arg(m_target);
    else if (failures > 0)
        text = tr("The reports were merged into %1, with %2 error(s) in the error list.").arg(m_target).arg(failures);
    else
        text = tr("The reports were merged into %1.").arg(m_target);
    auto* box = new QMessageBox(failures > 0 || !m_worker->wasSaved() ? QMessageBox::Warning : QMessageBox::Information,
                                windowTitle(), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("mergeEnded"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the slot does not hold up the event loop; the box deletes itself
    // when closed.
    box->open();
}

// Moves the selected rows one place by swapping texts with the neighbour, and moves the selection
// along. Rows are taken from the side they move towards: in A, B, C, D with B and C selected, up
// gives B, A, C, D and then B, C, A, D. The other order would carry C two places and leave B
// behind.
void ovDialog_MrgReport::slotShiftItems()
{
    const bool up = sender() == tb_up;
    const QList<int> rows = selectedRows(up);
    // The first row in walking order is the one nearest the edge. If it is already there, the
    // whole move is dropped, so a selection keeps its shape.
    if (rows.isEmpty() || (up && rows.first() == 0) || (!up && rows.first() == tw_fileList->rowCount() - 1))
        return;
    const int step = up ? -1 : 1;
    for (int row : rows)
    {
        QTableWidgetItem* a = tw_fileList->item(row, 0);
        QTableWidgetItem* b = tw_fileList->item(row + step, 0);
        const QString text = a->text();
        a->setText(b->text());
        b->setText(text);
        b->setSelected(true);
        a->setSelected(false);
    }
}

// Removes from the bottom up, because removing a row renumbers those below it: with rows 1 and 3
// selected, removing 1 first would turn row 3 into row 2.
void ovDialog_MrgReport::slotRemoveItems()
{
    for (int row : selectedRows(false))
        tw_fileList->removeRow(row);
    if (tw_fileList->rowCount() == 0)
        m_listKind.clear();
}

void ovDialog_MrgReport::slotClearFiles()
{
    tw_fileList->setRowCount(0);
    m_listKind.clear();
}

// The file list starts empty at the next showing, while the error lines stay. Closing does not
// stop a running merge; slotThreadFinished then ends it without a message, as the dialog is
// hidden.
void ovDialog_MrgReport::closeEvent(QCloseEvent* event)
{
    tw_fileList->setRowCount(0);
    m_listKind.clear();
    QDialog::closeEvent(event);
}
