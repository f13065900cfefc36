// The batch tool's runs: judging the pictures of one folder, of several folders in turn or of
// the chosen pictures, their progress and Stop, and the accuracy records each folder's run leaves
// in "BatchRecord.ini".

#include "board/batch/ovbDialog_BatchTool.h"
#include "board/batch/ovbDialog_BatchTool_p.h"

#include "board/batch/ovbBatchRun.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPushButton>
#include <QSettings>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

using namespace ovbBatchToolPrivate;

// --- runs

void ovbDialog_BatchTool::setRunControls(bool running)
{
    // runState 0 stands for a run in progress and 2 for an idle tool; the slots that start a run
    // and slotRecordClicked return early on 0. The tree is disabled too, because the picture rows
    // and the record belong to the folder selected in it.
    runState = running ? 0 : 2;
    for (QWidget* w : std::initializer_list<QWidget*>{tv_dir, cb_changeTmplDir, btn_autoConf, btn_inspect})
        w->setEnabled(!running);
}

// Turns the rows of the picture table into jobs for the selected folder. True means that the run
// has begun and goes on in slotRunFinished; on false the caller has to finish or move on itself.
bool ovbDialog_BatchTool::startFolderRun()
{
    // In a run of several folders, one without a configuration file ends here and is passed over
    // without a record.
    if (!config || selectedDirRowCount() != 1)
        return false;
    const QString folder = selectedFolder();
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
    // Both are kept per folder: writeFolderRecord reads m_counters after the run, so counts left
    // from the folder before would end up in this one's record.
    m_counters.clear();
    m_notJudged.clear();
    QVector<ovbBatchRun::Job> jobs;
    for (int r = 0; r < imageModel->rowCount(); ++r)
    {
        // A picture without a template is read all the same (not judged): one that cannot be
        // read says so.
        const QString templ = imageIndex(r, 1).data().toString();
        if (templ == QLatin1String(ovbBatch::NotDecided))
            setCell(imageModel, r, 2, QString());
        // The row travels with the job and comes back in the slotRunImage... slots as the place to
        // write the result, so rows must not be moved or removed while the run lasts.
        jobs.append({r, QDir(folder).filePath(imageIndex(r, 0).data().toString()), templ});
    }
    if (jobs.isEmpty())
    {
        // A folder without pictures still gets a record, marked complete and with cleared
        // counters. The chip table is emptied because no picture is left for its rows to belong
        // to.
        chipModel->setRowCount(0);
        writeFolderRecord(true);
        return false;
    }
    return m_run->start(jobs, config, &m_counters);
}

void ovbDialog_BatchTool::slotInspectCurrentDir()
{
    if (runState == 0 || isAssigning() || !config || selectedDirRowCount() != 1)
        return;
    // Set before the start, since slotRunFinished chooses its work by m_runKind and does nothing
    // for RunNone.
    m_runKind = RunFolder;
    setRunControls(true);
    if (!startFolderRun())
    {
        // No slotRunFinished follows a run that did not begin, so the kind and the controls are
        // put back here.
        m_runKind = RunNone;
        setRunControls(false);
        emit sigRunFinished(true);
    }
}

void ovbDialog_BatchTool::slotInspectSelectedDirs()
{
    if (runState == 0 || isAssigning())
        return;
    m_pendingFolders.clear();
    // The list is complete before the first folder starts, because startNextFolder changes the
    // selection being read here. It goes two levels down, parents first: choosing A with A/B/C/D
    // inside gives A, A/B and A/B/C, but not D.
    for (const QModelIndex& row : dirSelection->selectedRows(0))
    {
        const QFileInfo info = dirModel->fileInfo(row);
        if (!info.isDir())
            continue;
        const QString top = info.absoluteFilePath();
        m_pendingFolders.append(top);
        const QDir::Filters subFolders = QDir::Dirs | QDir::NoDotAndDotDot;
        for (const QFileInfo& sub : QDir(top).entryInfoList(subFolders, QDir::Name))
        {
            m_pendingFolders.append(sub.absoluteFilePath());
            for (const QFileInfo& subSub : QDir(sub.absoluteFilePath()).entryInfoList(subFolders, QDir::Name))
                m_pendingFolders.append(subSub.absoluteFilePath());
        }
    }
    // Tested before the remote task flag is set: from there on startNextFolder is what clears the
    // flag again.
    if (m_pendingFolders.isEmpty())
        return;
    ovCore_ImageManager::instance()->setRemoteTaskRunning(true);
    m_runKind = RunFolders;
    m_foldersStopped = false;
    setRunControls(true);
    startNextFolder();
}

// Called once by slotInspectSelectedDirs and again by slotRunFinished after a folder is done. The
// loop passes over folders that start no run: with three folders, the second without a
// configuration, the first call starts folder one, the second call starts folder three and the
// third call ends the run.
void ovbDialog_BatchTool::startNextFolder()
{
    while (!m_pendingFolders.isEmpty() && !m_foldersStopped)
    {
        const QString folder = m_pendingFolders.takeFirst();
        logInfo(QStringLiteral("add ") + folder, 0);
        // The tree is disabled during the run; the selection still loads the folder's file.
        selectFolder(folder);
        // Emitted between selecting the folder and starting its run, so a directly connected
        // receiver has finished before the first picture is judged.
        if (changeTemplateDir)
            emit sigChangeTmplDirTestBoard(folder);
        if (startFolderRun())
            return; // continues in slotRunFinished
    }
    // Reached when the list is used up or Stop was pressed. The state is reset before the signal,
    // so that a receiver may start another run at once. Folders left over after Stop are dropped
    // by the next slotInspectSelectedDirs.
    m_runKind = RunNone;
    setRunControls(false);
    ovCore_ImageManager::instance()->setRemoteTaskRunning(false);
    emit sigRunFinished(!m_foldersStopped);
}

void ovbDialog_BatchTool::slotInspectImages()
{
    if (runState == 0 || isAssigning() || !config || selectedDirRowCount() != 1)
        return;
    const QModelIndexList rows = imageSelection->selectedRows(0);
    // Here the pictures already open are kept unless the box is checked, whereas startFolderRun
    // removes them without asking.
    if (cb_clearAllImages->isChecked())
        ovCore_ImageManager::instance()->slotRemoveAllVImages();
    m_counters.clear();
    m_notJudged.clear();
    const QString folder = selectedFolder();
    QVector<ovbBatchRun::Job> jobs;
    for (const QModelIndex& row : rows)
    {
        const QString templ = imageIndex(row.row(), 1).data().toString();
        if (templ == QLatin1String(ovbBatch::NotDecided))
            setCell(imageModel, row.row(), 2, QString());
        jobs.append({row.row(), QDir(folder).filePath(row.data().toString()), templ});
    }
    m_runKind = RunImages;
    setRunControls(true);
    // If the run does not begin, the end is called by hand; otherwise the controls would stay
    // disabled and runState would stay 0.
    if (!m_run->start(jobs, config, &m_counters))
        slotRunFinished(false);
}

void ovbDialog_BatchTool::slotStopInspection()
{
    // An automatic assignment is just asked to stop: the flag is atomic because it is shared with
    // the worker.
    if (m_assign)
        m_assign->stop = true;
    // Set before stop(), so that startNextFolder finds it even if the end of the run is reported
    // from within that call. It matters for a run of several folders, which clears it when it
    // starts.
    m_foldersStopped = true;
    m_run->stop();
}

void ovbDialog_BatchTool::slotRunImageNotRead(int row, const QString& cause)
{
    markUnreadable(row, cause);
}

void ovbDialog_BatchTool::slotRunImageNotJudged(int row, const QString& cause)
{
    const QString name = imageIndex(row, 0).data().toString();
    if (cause.isEmpty())
    {
        // Read, but no template was assigned: the Match cell stays empty.
        m_notJudged.append({name, tr("no template is assigned to it")});
        return;
    }
    // Has to come first: markUnreadable also puts its own tooltip on the Match cell, and the one
    // set below replaces it.
    markUnreadable(row, cause);
    const QString why = tr("it cannot be read: %1").arg(cause);
    m_notJudged.append({name, why});
    setCell(imageModel, row, 2, tr("Not judged"));
    if (QStandardItem* match = imageModel->item(row, 2))
        match->setToolTip(tr("Not judged: %1").arg(why));
    logInfo(tr("Batch: %1 was not judged: %2").arg(name, why), 2);
}

QString ovbDialog_BatchTool::notJudgedSummary() const
{
    if (m_notJudged.isEmpty())
        return QString();
    // The count must stay the first line, because tellNotJudged logs that line alone. Two pictures
    // give three lines: the count, then one line per picture with its reason.
    QStringList lines{tr("Pictures not judged: %1").arg(m_notJudged.size())};
    for (const auto& picture : m_notJudged)
        lines << tr("%1: %2").arg(picture.first, picture.second);
    return lines.join(QLatin1Char('\n'));
}

// To be called after writeFolderRecord, which refills te_statistical through slotRecordClicked and
// would wipe out lines appended earlier.
void ovbDialog_BatchTool::tellNotJudged()
{
    // After the record's report, which counts only what was judged.
    const QString summary = notJudgedSummary();
    if (summary.isEmpty())
        return;
    te_statistical->append(summary);
    logInfo(summary.section(QLatin1Char('\n'), 0, 0), 2);
}

void ovbDialog_BatchTool::slotRunImageStarted(int row, ovImage* image)
{
    // Selecting the row runs slotImageSelectionChanged, which loads the picture's chips for
    // slotRunImageDone to fill in. As runState is 0 it leaves the preview alone, and this method
    // sets it.
    tv_image->selectRow(row);
    tv_image->scrollTo(imageIndex(row, 0));
    const QString unreadable = imageIndex(row, 0).data(UnreadableRole).toString();
    if (image)
        clearUnreadable(row);
    // Without an image the cause stored by markUnreadable is shown, so a picture must be marked
    // before it is reported as started. With neither image nor cause, showPreview(nullptr) just
    // empties the view.
    if (!image && !unreadable.isEmpty())
        showUnreadablePreview(unreadable);
    else
        showPreview(image);
}

void ovbDialog_BatchTool::slotRunImageDone(int row, ovImage* image, const ovbBatch::ImageJudgement& judgement,
                                           qint64 ms)
{
    logInfo(tr("Total inspection time: %1 ms").arg(ms), 1);
    // A file that cannot be read counts as NotMatch for the reader's cause.
    const QString unreadable = image ? QString() : imageIndex(row, 0).data(UnreadableRole).toString();
    if (!judgement.failure.isEmpty())
        logInfo(tr("Batch: %1 counts as NotMatch (%2)")
                    .arg(imageIndex(row, 0).data().toString(), unreadable.isEmpty() ? judgement.failure : unreadable),
                1);
    setCell(imageModel, row, 2, judgement.match ? QStringLiteral("Match") : QStringLiteral("NotMatch"));
    setCell(imageModel, row, 4, QStringLiteral("%1ms").arg(ms));
    // Kept for the picture's next choice.
    if (config)
    {
        // Verdicts are stored by picture name alone, which is unique within one folder. When the
        // configuration file changes they are dropped, or the verdicts of 1.bmp in one folder
        // would be taken for those of 1.bmp in the next.
        if (config->fileName() != m_foundIn)
        {
            m_foundVerdicts.clear();
            m_foundIn = config->fileName();
        }
        QHash<QString, QString>& found = m_foundVerdicts[imageIndex(row, 0).data().toString()];
        // A picture judged again starts afresh, so chips that are no longer part of the judgement
        // leave no old verdict.
        found.clear();
        for (const ovbBatch::ChipOutcome& chip : judgement.chips)
            found.insert(chip.name, chip.verdict);
    }
    // The chip table shows this picture's chips (its row was selected when it began).
    for (const ovbBatch::ChipOutcome& chip : judgement.chips)
    {
        const QList<QStandardItem*> found = chipModel->findItems(chip.name, Qt::MatchExactly, 0);
        if (found.isEmpty())
            continue;
        const int r = found.first()->row();
        setCell(chipModel, r, 3, chip.verdict);
        // Red marks a chip whose verdict differs from the status given with it; when they agree,
        // the mark of an earlier run is taken off.
        paintRow(chipModel, r, chip.verdict != chip.status);
    }
}

void ovbDialog_BatchTool::slotRunFinished(bool complete)
{
    switch (m_runKind)
    {
    case RunFolder:
        // A single run gives the controls back before its record is written. In a run of several
        // folders they stay disabled between folders, and writeFolderRecord deals with the running
        // state itself.
        m_runKind = RunNone;
        setRunControls(false);
        writeFolderRecord(complete);
        tellNotJudged();
        emit sigRunFinished(complete);
        break;
    case RunFolders:
        writeFolderRecord(complete);
        tellNotJudged();
        // A folder that was broken off ends the whole series: startNextFolder then takes no
        // further folder and reports the run as stopped.
        if (!complete)
            m_foldersStopped = true;
        startNextFolder();
        break;
    case RunImages:
        m_runKind = RunNone;
        setRunControls(false);
        // Recorded as incomplete whatever the argument says, since the chosen pictures need not be
        // the whole folder.
        writeFolderRecord(false);
        tellNotJudged();
        emit sigRunFinished(false);
        break;
    case RunNone:
        break;
    }
}

// --- records

void ovbDialog_BatchTool::loadRecords()
{
    const QStringList groups = records->childGroups();
    recordModel->setRowCount(groups.size());
    for (int i = 0; i < groups.size(); ++i)
    {
        const QString& group = groups.at(i);
        records->beginGroup(group);
        const QString time = records->value(QStringLiteral("Time")).toString();
        const QString inspection = records->value(QStringLiteral("Inspection")).toString();
        const QString comments = records->value(QStringLiteral("Comments")).toString();
        // Closed before recordAccuracy, which is given the group by name: QSettings puts an open
        // group in front of the keys it is asked for.
        records->endGroup();
        setCell(recordModel, i, 0, ovbBatch::recordFolder(group));
        recordModel->item(i, 0)->setToolTip(ovbBatch::recordFolder(group));
        setCell(recordModel, i, 1, ovbBatch::accuracyText(ovbBatch::recordAccuracy(*records, group)));
        setCell(recordModel, i, 2, time);
        setCell(recordModel, i, 3, inspection);
        setCell(recordModel, i, 4, comments);
    }
    fitRecordColumns();
}

void ovbDialog_BatchTool::writeFolderRecord(bool complete)
{
    if (selectedDirRowCount() != 1)
        return;
    const QString folder = selectedFolder();
    if (folder.isEmpty())
        return;
    // Taken once, so that the file and the table show the same time.
    const QDateTime now = QDateTime::currentDateTime();
    const double accuracy = ovbBatch::writeFolderRecord(*records, folder, m_counters, complete, now);
    ovbBatch::saveIniFile(*records);
    const QString completion = complete ? QStringLiteral("Complete") : QStringLiteral("Incomplete");
    const QList<QStandardItem*> rows = recordModel->findItems(folder, Qt::MatchExactly, 0);
    // The table's own edits are no comments typed by the user (views must still see them).
    m_fillingRecords = true;
    int row = -1;
    // A folder judged before keeps its row and its comment; otherwise a row with an empty comment
    // is added at the end.
    if (rows.size() == 1)
    {
        row = rows.first()->row();
    }
    else
    {
        row = recordModel->rowCount();
        recordModel->setRowCount(row + 1);
        setCell(recordModel, row, 0, folder);
        recordModel->item(row, 0)->setToolTip(folder);
        setCell(recordModel, row, 4, QString());
    }
    setCell(recordModel, row, 1, ovbBatch::accuracyText(accuracy));
    setCell(recordModel, row, 2, now.toString(Qt::ISODate));
    setCell(recordModel, row, 3, completion);
    m_fillingRecords = false;
    fitRecordColumns();
    recordSelection->select(recordModel->index(row, 0),
                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // slotRecordClicked does nothing while runState is 0, and selecting a row that is already
    // selected sends no signal. Hence the direct call under a borrowed state. The old value is put
    // back because it differs: 0 between folders, 2 after a single run.
    const int state = runState;
    runState = 2; // the record of a finished folder is shown even inside a run of several
    slotRecordClicked(QModelIndex());
    runState = state;
}

void ovbDialog_BatchTool::slotRecordSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    slotRecordClicked(QModelIndex());
}

void ovbDialog_BatchTool::slotRecordClicked(const QModelIndex&)
{
    if (runState == 0)
        return;
    te_statistical->clear();
    const QModelIndexList rows = recordSelection->selectedRows(0);
    QStringList groups;
    for (const QModelIndex& row : rows)
        groups.append(row.data().toString());
    {
        // Filling the box must not count as typing, or slotCommentsChanged would write the text
        // straight back to the file. With several records selected, the comment of the last one
        // remains.
        const QSignalBlocker block(text_comments);
        for (const QString& g : groups)
            text_comments->setPlainText(
                records->value(ovbBatch::recordGroup(g) + QStringLiteral("/Comments")).toString());
    }
    // A single record takes the tree to its folder, if that still exists. slotDirSelectionChanged
    // selects the folder's record in turn, and the comparison with selectedFolder() ends this
    // exchange.
    if (rows.size() == 1 && QFileInfo(groups.first()).isDir() && selectedFolder() != groups.first())
        selectFolder(groups.first());
    te_statistical->setPlainText(ovbBatch::accuracyReport(*records, groups));
}

void ovbDialog_BatchTool::slotRecordItemChanged(QStandardItem* item)
{
    const QModelIndexList rows = recordSelection->selectedRows(0);
    // Column 4 holds the comment, the one cell whose edits are stored. m_fillingRecords shuts out
    // the changes that the tool makes to the table itself.
    if (m_fillingRecords || !item || item->column() != 4 || rows.size() != 1)
        return;
    records->setValue(ovbBatch::recordGroup(rows.first().data().toString()) + QStringLiteral("/Comments"),
                      item->text());
    ovbBatch::saveIniFile(*records);
}

void ovbDialog_BatchTool::slotCommentsChanged()
{
    const QModelIndexList rows = recordSelection->selectedRows(0);
    if (rows.size() != 1)
        return;
    const QString text = text_comments->toPlainText();
    records->setValue(ovbBatch::recordGroup(rows.first().data().toString()) + QStringLiteral("/Comments"), text);
    ovbBatch::saveIniFile(*records);
    // Without the flag, setCell would come back through slotRecordItemChanged and save the same
    // comment a second time.
    m_fillingRecords = true;
    setCell(recordModel, rows.first().row(), 4, text);
    m_fillingRecords = false;
}

void ovbDialog_BatchTool::slotRemoveRecord()
{
    // The selection is read again after each removal because the rows below move up: with rows 1
    // and 3 selected, removing row 1 turns row 3 into row 2. The file's group goes before the
    // table row, whose cell supplies the group's name.
    for (QModelIndexList rows = recordSelection->selectedRows(0); !rows.isEmpty();
         rows = recordSelection->selectedRows(0))
    {
        const int row = rows.first().row();
        records->remove(ovbBatch::recordGroup(rows.first().data().toString()));
        recordModel->removeRow(row);
    }
    ovbBatch::saveIniFile(*records);
}

void ovbDialog_BatchTool::slotSelectAllRecords()
{
    tv_record->selectAll();
}
