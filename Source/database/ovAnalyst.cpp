#include "database/ovAnalyst.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QMultiMap>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "base/ovLog.h"
#include "base/ovStoreFaults.h"
#include "core/ovCore_ImageManager.h"
#include "database/ovAnalystDataBase.h"
#include "database/ovStoreFile.h"
#include "docks/ovDock_Templates.h"
#include "image/ovImage.h"
#include "platform/ovKeeper.h"
#include "platform/ovKeptJournal.h"

ovAnalyst* ovAnalyst::instance()
{
    // Kept until the process ends: the remote control, the settings dialog and the viewer
    // reach it here at any time.
    static ovAnalyst* collector = [] {
        qRegisterMetaType<_ANALYST_INSPECTION_STATUS>("_ANALYST_INSPECTION_STATUS");
        qRegisterMetaType<IMAGE_READY_FOR_INSPECTION>("IMAGE_READY_FOR_INSPECTION");
        return new ovAnalyst(ovAnalystDataBase::instance());
    }();
    return collector;
}

void ovAnalyst::installHandOffs()
{
    ovCore_ImageManager::HandOffs& h = ovCore_ImageManager::handOffs();
    h.setManualGoodOrNG = [](ovImage* image, int judgement) {
        if (judgement == IMAGE_JUDGED_GOOD || judgement == IMAGE_JUDGED_NG)
            instance()->slotSetManualGoodOrNG(image, static_cast<IMAGE_READY_FOR_INSPECTION>(judgement));
    };
    h.updateStatisticsTables = [] { instance()->slotUpdateTables(); };
    // A board the line has counted already is counted again under its new verdict, in its row.
    // The collector is made when first needed, as for the hand-offs above; installed once per
    // image manager.
    static QPointer<ovCore_ImageManager> connected;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (connected == manager)
        return;
    connected = manager;
    QObject::connect(manager, &ovCore_ImageManager::sigBoardVerdictChanged, manager,
                     [](ovImage* image) { instance()->slotBoardVerdictChanged(image); });
}

ovAnalyst::ovAnalyst(ovAnalystDataBase* store, QObject* parent) : QObject(parent), m_store(store)
{
    m_groupOfTemplate = [](const QString& templateName) {
        auto* dock = qobject_cast<ovDock_Templates*>(ovCore_ImageManager::instance()->templateDock());
        return dock ? dock->groupNameOfTemplate(templateName) : QString();
    };
    m_imageSource = [] { return ovCore_ImageManager::instance()->allImages(); };
    m_warn = [](const QString& title, const QString& text) {
        QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
    };
    if (!m_store)
        return;
    connect(m_store, &ovAnalystDataBase::sigStartedAnew, this, &ovAnalyst::writeAgainIntoNewFile);
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &ovAnalyst::tellUnwrittenAtQuit);
    ovStoreFile::addUnwrittenTeller(this, [this] { return unwrittenText(); });
    const QString path = m_store->filePath();
    m_journal = std::make_unique<ovKeptJournal>(
        QStringList{ovStoreFile::pendingFile(path), ovStoreFile::fallbackPendingFile(path)});
    ovKeeper::instance()->add(
        this, [this] { return !m_kept.isEmpty(); }, [this] { writeKept(); }, [this] { return holdsUnkept(); });
    takeUpKeptOfLastRun();
}

ovAnalyst::~ovAnalyst()
{
    // What waits is in the journal; the fault is this collector's no longer.
    ovStoreFaults::clear(QStringLiteral("statistics:") + m_store->filePath());
}

QString ovAnalyst::keptFile() const
{
    return m_journal->file();
}

int ovAnalyst::moduleNumberOf(const QString& displayName)
{
    const QStringList parts = displayName.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    if (parts.size() != 2 || parts.first().size() < 7)
        return -1;
    const QString digits = parts.first().mid(6);
    bool ok = false;
    const int value = digits.toInt(&ok, 10);
    if (ok && value > 0)
        return value;
    return digits == QLatin1String("0") ? 0 : -1;
}

int ovAnalyst::resultAtRecording(int statusFlags, bool isNG)
{
    using namespace ovAnalystFlags;
    if (statusFlags == 0)
        return isNG ? ANALYST_NG : ANALYST_GOOD;
    if (statusFlags & ManualGood)
        return ANALYST_OVER_KILL;
    if (statusFlags & ManualNG)
        return ANALYST_UNDER_KILL;
    if (statusFlags & AlignmentError)
        return ANALYST_ALIGNMENT_ERROR;
    if (statusFlags & NoObject)
        return ANALYST_NO_OBJECT;
    // No Template alone or bits this table does not know: not an alignment verdict.
    return ANALYST_UNKNOWN_ERROR;
}

int ovAnalyst::resultAfterJudgement(int statusFlags, bool isNG, int storedResult, int judgement)
{
    using namespace ovAnalystFlags;
    const bool good = judgement == IMAGE_JUDGED_GOOD;
    const bool ng = judgement == IMAGE_JUDGED_NG;
    if (statusFlags & ManualGood)
        return ng ? ANALYST_NG : 0;
    if (statusFlags & ManualNG)
        return good ? ANALYST_GOOD : 0;
    if (statusFlags & AlignmentError)
        return good ? ANALYST_ALIGNMENT_TO_GOOD : ng ? ANALYST_ALIGNMENT_TO_NG : 0;
    if (statusFlags != 0)
        return 0;
    // An earlier judged alignment error stays among the alignment results.
    if (isNG)
        return good ? (storedResult == ANALYST_ALIGNMENT_TO_NG ? ANALYST_ALIGNMENT_TO_GOOD : ANALYST_OVER_KILL) : 0;
    return ng ? (storedResult == ANALYST_ALIGNMENT_TO_GOOD ? ANALYST_ALIGNMENT_TO_NG : ANALYST_UNDER_KILL) : 0;
}

int ovAnalyst::recordTray(const QList<ovImage*>& images)
{
    if (images.isEmpty() || !m_store)
        return -1;
    // Names met in this batch, by their case-folded form, to the form recorded first: the
    // database then receives one spelling and every image finds its template's IDs by it.
    QHash<QString, QString> templateForm, groupForm;
    QMap<QString, QString> groupOfTemplate; // recorded template form -> recorded group form
    QList<TemplateInfo> templates;
    QList<GroupInfo> groups;
    QList<ImageInfo> rows;
    QStringList templateOfRow;
    QDateTime start, end;
    for (ovImage* image : images)
    {
        if (!image || !image->isInspected())
            continue;
        const QString templ = image->templateState().usingTemplate;
        if (templ.isEmpty())
            continue;
        const QString group = m_groupOfTemplate ? m_groupOfTemplate(templ) : QString();
        // A template outside every group of the template library is not counted.
        if (group.isEmpty())
            continue;
        m_lastGroupName = group;
        QDateTime t = image->property("Time_InspectionFinished").toDateTime();
        if (!t.isValid())
            t = QDateTime::currentDateTime(); // an image judged without a finish time enters now
        if (!start.isValid() || t < start)
            start = t;
        if (!end.isValid() || end < t)
            end = t;
        const QString tKey = templ.toCaseFolded();
        if (!templateForm.contains(tKey))
        {
            templateForm.insert(tKey, templ);
            templates.append(TemplateInfo{-1, templ, -1});
        }
        const QString gKey = group.toCaseFolded();
        if (!groupForm.contains(gKey))
        {
            groupForm.insert(gKey, group);
            groups.append(GroupInfo{-1, group});
        }
        const QString recordedTemplate = templateForm.value(tKey);
        if (!groupOfTemplate.contains(recordedTemplate))
            groupOfTemplate.insert(recordedTemplate, groupForm.value(gKey));
        ImageInfo row;
        row.imageID = image->id();
        row.imageName = image->name();
        row.inspectionResult = resultAtRecording(image->statusFlags(), image->isNG());
        row.moduleNumber = moduleNumberOf(image->name());
        rows.append(row);
        templateOfRow.append(recordedTemplate);
    }
    // Nothing qualified: no tray row without images and without a valid period.
    if (rows.isEmpty())
        return -1;

    // Values only: a batch kept for later must not reach images removed meanwhile.
    Write w;
    w.start = start;
    w.end = end;
    w.groups = groups;
    w.templates = templates;
    w.rows = rows;
    w.templateOfRow = templateOfRow;
    w.groupOfTemplate = groupOfTemplate;
    return runOrKeep(w) == WriteOutcome::Written ? m_writtenTrayID : -1;
}

ovAnalyst::WriteOutcome ovAnalyst::perform(const Write& w)
{
    if (!w.isTray)
        return writeJudgement(w);
    const int trayID = writeTray(w);
    // Written by an earlier start already (kept in a journal that could not be removed).
    if (trayID == kAlreadyWritten)
        return WriteOutcome::Written;
    // Whatever stopped it, the tray is kept: the store sets aside a file that can no longer take
    // it, and the kept write goes to the new one.
    if (trayID < 0)
        return WriteOutcome::Busy;
    m_writtenTrayID = trayID;
    // Written later: the viewer learns of it now.
    if (m_writingKept)
    {
        m_lastTrayID = trayID;
        emit sigUpdateViewer(false);
    }
    return WriteOutcome::Written;
}

int ovAnalyst::writeTray(const Write& w)
{
    if (!m_store->beginRecording())
        return -1;
    if (m_store->holdsKeptWrite(w.keptId))
    {
        m_store->endRecording(false);
        return kAlreadyWritten;
    }
    QList<TemplateInfo> templates = w.templates;
    QList<ImageInfo> rows = w.rows;
    int trayID = -1;
    bool ok =
        m_store->updateTrayInfoTable(TrayPeriod{w.start, w.end}, trayID) && m_store->updateGroupInfoTable(w.groups);
    if (ok)
    {
        QMap<QString, int> groupIDs;
        m_store->groupNameIDInfo(groupIDs, QString());
        for (TemplateInfo& t : templates)
            t.groupID = groupIDs.value(w.groupOfTemplate.value(t.templateName), -1);
        ok = m_store->updateTemplateInfoTable(templates);
    }
    if (ok)
    {
        QMultiMap<QString, int> templateIDs;
        m_store->templateNameIDInfo(templateIDs, QString());
        for (int i = 0; i < rows.size(); ++i)
        {
            // Newest first: the group ID, then the template's ID.
            const QList<int> ids = templateIDs.values(w.templateOfRow.value(i));
            if (ids.size() >= 2)
            {
                rows[i].templateGroupID = ids.at(0);
                rows[i].templateID = ids.at(1);
            }
            rows[i].trayID = trayID;
        }
        ok = m_store->updateImageInfoTable(rows);
    }
    // In the same transaction: the tray and the note that its kept write is taken in.
    ok = ok && m_store->noteKeptWrite(w.keptId);
    return m_store->endRecording(ok) ? trayID : -1;
}

void ovAnalyst::recordImages(const QList<ovImage*>& images)
{
    m_lastTrayID = recordTray(images);
    emit sigUpdateViewer(false);
}

void ovAnalyst::slotUpdateTables()
{
    recordImages(m_imageSource ? m_imageSource() : QList<ovImage*>());
}

void ovAnalyst::recordBoardState(ovImage* image, int judgement, bool tellImage)
{
    if (!image || !m_store)
        return;
    // Kept with the image's state of this moment.
    Write w;
    w.isTray = false;
    w.imageID = image->id();
    w.flags = image->statusFlags();
    w.isNG = image->isNG();
    w.judgement = judgement;
    if (tellImage)
        w.target = image;
    runOrKeep(w);
}

void ovAnalyst::slotSetManualGoodOrNG(ovImage* image, IMAGE_READY_FOR_INSPECTION judgement)
{
    // The judgement as the operator gave it.
    recordBoardState(image, judgement, true);
}

void ovAnalyst::slotBoardVerdictChanged(ovImage* image)
{
    recordBoardState(image, 0, false);
}

int ovAnalyst::resultAfterVerdictChange(int statusFlags, bool isNG, int storedResult)
{
    // Only an inspection's own GOOD or NG follows the board: an operator's judgement and the
    // alignment results stand as they were stored.
    if (storedResult != ANALYST_GOOD && storedResult != ANALYST_NG)
        return 0;
    const int now = resultAtRecording(statusFlags, isNG);
    return (now == ANALYST_GOOD || now == ANALYST_NG) && now != storedResult ? now : 0;
}

ovAnalyst::WriteOutcome ovAnalyst::writeJudgement(const Write& w)
{
    if (!m_store->beginRecording())
        return WriteOutcome::Busy;
    if (m_store->holdsKeptWrite(w.keptId))
    {
        m_store->endRecording(false);
        return WriteOutcome::Written;
    }
    ImageInfo row;
    // An image that was never recorded takes no judgement; one not recorded yet is recorded
    // with its verdict of that time. A row that could not be read is not a row that is missing:
    // the judgement is kept and written once it can be read.
    bool readFailed = false;
    if (!m_store->imageTableInfo(row, w.imageID, &readFailed))
    {
        m_store->endRecording(false);
        return readFailed ? WriteOutcome::Busy : WriteOutcome::Written;
    }
    const bool verdict = w.judgement == 0;
    const int result = verdict ? resultAfterVerdictChange(w.flags, w.isNG, row.inspectionResult)
                               : resultAfterJudgement(w.flags, w.isNG, row.inspectionResult, w.judgement);
    if (result == 0)
    {
        m_store->endRecording(false);
        return WriteOutcome::Written;
    }
    const bool updated = m_store->updateInspectionResult(w.imageID, result) && m_store->noteKeptWrite(w.keptId);
    if (!m_store->endRecording(updated))
        return WriteOutcome::Busy;
    if (verdict)
    {
        // The row keeps its tray: the viewer reads the trays it shows again.
        emit sigUpdateViewer(false);
    }
    else if (m_writingKept)
    {
        // Written later, while the image has moved on (the remote control set its status to
        // the judgement at once, or it was inspected again or closed): the viewer reads the
        // stored numbers instead of applying the judgement to the image as it is now.
        emit sigUpdateViewer(false);
    }
    else if (w.target)
    {
        emit sigSetManualGoodOrNG(w.target, static_cast<_ANALYST_INSPECTION_STATUS>(row.inspectionResult),
                                  static_cast<IMAGE_READY_FOR_INSPECTION>(w.judgement));
    }
    return WriteOutcome::Written;
}

ovAnalyst::WriteOutcome ovAnalyst::runOrKeep(const Write& write)
{
    // Kept writes go first, tried again now rather than only at the next retry; later writes wait
    // behind what is still kept: a judgement must follow the tray that holds its image.
    if (!m_kept.isEmpty() && !m_writingKept)
        writeKept();
    if (m_kept.isEmpty())
    {
        const WriteOutcome outcome = perform(write);
        if (outcome == WriteOutcome::Written)
        {
            rememberWritten(write);
            return outcome;
        }
    }
    keep(write);
    return WriteOutcome::Busy;
}

void ovAnalyst::keep(const Write& write)
{
    Write kept = write;
    if (kept.keptId.isEmpty())
        kept.keptId = ovKeptJournal::newId();
    m_kept.append(kept);
    m_journal->keep(kept.keptId, QJsonDocument(toJson(kept)).toJson(QJsonDocument::Compact));
    tellKept();
    ovKeeper::instance()->wake();
}

void ovAnalyst::tellKept()
{
    const QString text = m_store->wasBusy()
                             ? tr("The statistics database is in use by another program; the results are kept and "
                                  "written once it is free.")
                             : tr("The statistics database %1 cannot be written (%2); the results are kept and "
                                  "written once it can be.")
                                   .arg(m_store->filePath(), m_store->lastFailure());
    // In sight until the results are written, whatever the status line shows meanwhile; the count
    // stands apart from the words, which then read right for one result as for many.
    const int count = m_kept.size();
    const bool unkept = !m_journal->isKept();
    const bool busy = m_store->wasBusy();
    const QString path = m_store->filePath();
    ovStoreFaults::set(QStringLiteral("statistics:") + m_store->filePath(),
                       ovStoreFault{[count, unkept] {
                                        return (unkept ? tr("Statistics results not written and not kept in a file: "
                                                            "%1")
                                                       : tr("Statistics results not written yet: %1 (kept until they "
                                                            "can be written)"))
                                            .arg(count);
                                    },
                                    [busy, path] {
                                        return (busy ? tr("The statistics database %1 is in use by another program.")
                                                     : tr("The statistics database %1 cannot be written."))
                                            .arg(path);
                                    },
                                    m_store->lastFailure()});
    if (m_toldKept)
        return;
    m_toldKept = true;
    ovLog::log(text, m_store->wasBusy() ? 1 : 2);
}

void ovAnalyst::rememberWritten(const Write& write)
{
    m_written.append(write);
    if (m_written.size() > kWrittenRemembered)
        m_written.removeFirst();
}

void ovAnalyst::writeKept()
{
    if (m_writingKept)
        return;
    m_writingKept = true;
    const int before = m_kept.size();
    if (before > 0)
        ++m_keptTries;
    int written = 0;
    while (!m_kept.isEmpty())
    {
        // A copy: a box the write shows may let a request keep another write meanwhile.
        const Write write = m_kept.first();
        if (perform(write) == WriteOutcome::Busy)
            break;
        rememberWritten(write);
        m_kept.removeFirst();
        ++written;
        ++m_writtenNotInJournal;
    }
    m_writingKept = false;
    // One line for the whole run of writes; a journal made anew meanwhile no longer holds them.
    m_journal->done(m_writtenNotInJournal);
    m_writtenNotInJournal = 0;
    if (m_kept.isEmpty())
    {
        ovStoreFaults::clear(QStringLiteral("statistics:") + m_store->filePath());
        if (before > 0)
            ovLog::log(tr("The kept statistics results were written to the database."), 1);
        m_toldKept = false;
    }
    else if (written > 0 || !m_journal->isKept())
    {
        // What waits and was in no file is kept once a place can take it.
        m_journal->keepAgain();
        tellKept();
    }
}

void ovAnalyst::writeAgainIntoNewFile()
{
    // The new file starts with this run's results, in their order, before anything kept.
    QList<Write> again = m_written;
    m_written.clear();
    for (Write& w : again)
        w.target = nullptr;
    m_kept = again + m_kept;
    if (m_kept.isEmpty())
        return;
    // Only here is the journal written whole: what waits now starts with writes it never held.
    QList<QByteArray> ids, entries;
    for (Write& w : m_kept)
    {
        if (w.keptId.isEmpty())
            w.keptId = ovKeptJournal::newId();
        ids << w.keptId;
        entries << QJsonDocument(toJson(w)).toJson(QJsonDocument::Compact);
    }
    m_journal->replace(ids, entries);
    m_writtenNotInJournal = 0;
    tellKept();
    ovKeeper::instance()->wake();
    // Written from the event loop: the damage was found inside a write of the collector's own.
    QTimer::singleShot(0, this, &ovAnalyst::writeKept);
}

QJsonObject ovAnalyst::toJson(const Write& w)
{
    QJsonObject o;
    if (!w.isTray)
    {
        o.insert(QStringLiteral("judgement"), w.judgement);
        o.insert(QStringLiteral("image"), w.imageID);
        o.insert(QStringLiteral("flags"), w.flags);
        o.insert(QStringLiteral("ng"), w.isNG);
        return o;
    }
    o.insert(QStringLiteral("start"), QString::number(w.start.toMSecsSinceEpoch()));
    o.insert(QStringLiteral("end"), QString::number(w.end.toMSecsSinceEpoch()));
    QJsonArray groups, templates, rows;
    for (const GroupInfo& g : w.groups)
        groups.append(g.groupName);
    for (const TemplateInfo& t : w.templates)
        templates.append(QJsonArray{t.templateName, w.groupOfTemplate.value(t.templateName)});
    for (int i = 0; i < w.rows.size(); ++i)
    {
        const ImageInfo& r = w.rows.at(i);
        rows.append(QJsonArray{r.imageID, r.imageName, r.inspectionResult, r.moduleNumber, w.templateOfRow.value(i)});
    }
    o.insert(QStringLiteral("groups"), groups);
    o.insert(QStringLiteral("templates"), templates);
    o.insert(QStringLiteral("rows"), rows);
    return o;
}

bool ovAnalyst::fromJson(const QJsonObject& o, Write* w)
{
    if (o.contains(QStringLiteral("judgement")))
    {
        w->isTray = false;
        w->judgement = o.value(QStringLiteral("judgement")).toInt();
        w->imageID = o.value(QStringLiteral("image")).toString();
        w->flags = o.value(QStringLiteral("flags")).toInt();
        w->isNG = o.value(QStringLiteral("ng")).toBool();
        return !w->imageID.isEmpty() &&
               (w->judgement == 0 || w->judgement == IMAGE_JUDGED_GOOD || w->judgement == IMAGE_JUDGED_NG);
    }
    w->start = QDateTime::fromMSecsSinceEpoch(o.value(QStringLiteral("start")).toString().toLongLong());
    w->end = QDateTime::fromMSecsSinceEpoch(o.value(QStringLiteral("end")).toString().toLongLong());
    for (const QJsonValue& g : o.value(QStringLiteral("groups")).toArray())
        w->groups.append(GroupInfo{-1, g.toString()});
    for (const QJsonValue& t : o.value(QStringLiteral("templates")).toArray())
    {
        const QJsonArray pair = t.toArray();
        w->templates.append(TemplateInfo{-1, pair.at(0).toString(), -1});
        w->groupOfTemplate.insert(pair.at(0).toString(), pair.at(1).toString());
    }
    for (const QJsonValue& v : o.value(QStringLiteral("rows")).toArray())
    {
        const QJsonArray r = v.toArray();
        ImageInfo row;
        row.imageID = r.at(0).toString();
        row.imageName = r.at(1).toString();
        row.inspectionResult = r.at(2).toInt(-1);
        row.moduleNumber = r.at(3).toInt(-1);
        w->rows.append(row);
        w->templateOfRow.append(r.at(4).toString());
    }
    return w->start.isValid() && w->end.isValid() && !w->rows.isEmpty();
}

void ovAnalyst::takeUpKeptOfLastRun()
{
    ovKeptJournal::Words words;
    words.damaged = tr("The statistics results kept by the last run were damaged (%1); the file was kept as %2 and "
                       "the %3 results that could be read are written.");
    words.cannotSetAside =
        tr("The statistics results kept by the last run in %1 are damaged and it cannot be set aside.");
    const ovKeptJournal::TakenUp taken = m_journal->takeUpInto(
        [](const QByteArray& entry) {
            Write w;
            return fromJson(QJsonDocument::fromJson(entry).object(), &w);
        },
        [this](const QByteArray& id) { return m_store->holdsKeptWrite(id); },
        [this](const QByteArray& id, const QByteArray& entry) {
            Write w;
            fromJson(QJsonDocument::fromJson(entry).object(), &w);
            w.keptId = id;
            m_kept.append(w);
        },
        words);
    // No journal is left that could bring a kept write back: their identities are not needed.
    if (taken.noneLeft)
        m_store->forgetKeptWrites();
    if (m_kept.isEmpty())
        return;
    ovLog::log(tr("%1 statistics results kept by the last run are written to the database now.").arg(m_kept.size()), 1);
    writeKept();
    if (!m_kept.isEmpty())
    {
        m_toldKept = true;
        ovLog::log(tr("The statistics database %1 cannot be written yet (%2); the results kept by the last run are "
                      "written once it can be.")
                       .arg(m_store->filePath(), m_store->lastFailure()),
                   2);
        tellKept();
        ovKeeper::instance()->wake();
    }
}

bool ovAnalyst::holdsUnkept() const
{
    return !m_kept.isEmpty() && !m_journal->isKept();
}

QString ovAnalyst::unwrittenText() const
{
    if (m_kept.isEmpty())
        return QString();
    const QString keptFile = m_journal->file();
    return !m_journal->isKept()
               ? tr("%1 statistics results could not be written to the database %2 and are lost at quit: neither "
                    "the database nor a file to keep them can be written.")
                     .arg(m_kept.size())
                     .arg(m_store->filePath())
               : tr("%1 statistics results are not yet written to the database %2; they are kept in %3 and written "
                    "at the next start.")
                     .arg(m_kept.size())
                     .arg(m_store->filePath(), keptFile);
}

void ovAnalyst::tellUnwrittenAtQuit()
{
    const QString text = unwrittenText();
    if (!text.isEmpty())
        ovLog::log(text, 2);
}

void ovAnalyst::slotRemoveRecords(QDateTime dateTime1, QDateTime dateTime2)
{
    if ((dateTime1.isValid() || dateTime2.isValid()) && m_store)
        m_store->removeRecords(dateTime1, dateTime2);
}

void ovAnalyst::slotClearAllTables()
{
    if (m_store)
        m_store->clearAllTables();
    // Nothing cleared comes back should the file have to be written again.
    m_written.clear();
    emit sigUpdateViewer(true);
}

void ovAnalyst::removeRecordsAndRefresh(const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() && !to.isValid())
        return;
    if (m_store)
        m_store->removeRecords(from, to);
    emit sigUpdateViewer(true);
}

void ovAnalyst::clearAllTablesAndRefresh()
{
    slotClearAllTables();
}

void ovAnalyst::statisticsOfPeriod(QList<GroupStatistics>& out, const QDateTime& from, const QDateTime& to)
{
    if (m_store)
        m_store->statisticsOfPeriod(out, from, to);
}

void ovAnalyst::statisticsFromTray(QList<GroupStatistics>& out, int firstTrayID)
{
    if (m_store)
        m_store->statisticsFromTray(out, firstTrayID);
}

void ovAnalyst::allTrayPeriods(QMap<int, TrayPeriod>& out)
{
    if (m_store)
        m_store->trayTableInfo(out, -1);
}

void ovAnalyst::groupNamesByID(QMap<int, QString>& out)
{
    if (m_store)
        m_store->groupNameIDInfo(out, QString());
}

bool ovAnalyst::recordOfImage(const ovImage* image, ImageInfo& row, QString& groupName)
{
    if (!image || !m_store || !m_store->imageTableInfo(row, image->id()))
        return false;
    QMap<int, QString> groups;
    m_store->groupNameIDInfo(groups, QString());
    groupName = groups.value(row.templateGroupID);
    return true;
}

ovImage* ovAnalyst::findImageByName(const QString& name) const
{
    const QList<ovImage*> images = m_imageSource ? m_imageSource() : QList<ovImage*>();
    for (ovImage* image : images)
    {
        if (image && image->name().compare(name, Qt::CaseInsensitive) == 0)
            return image;
    }
    return nullptr;
}
