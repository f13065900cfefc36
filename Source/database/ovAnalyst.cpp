#include "database/ovAnalyst.h"

#include <QHash>
#include <QMessageBox>
#include <QMultiMap>
#include <QStringList>
#include <QTimer>

#include "core/ovCore_ImageManager.h"
#include "database/ovAnalystDataBase.h"
#include "docks/ovDock_Templates.h"
#include "image/ovImage.h"
#include "base/ovLog.h"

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
        const QString templ = image->property("UsingTemplate").toString();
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
    const WriteOutcome outcome = runOrKeep([this, start, end, groups, templates, rows, templateOfRow, groupOfTemplate] {
        const int trayID = writeTray(start, end, groups, templates, rows, templateOfRow, groupOfTemplate);
        if (trayID < 0)
            return m_store->wasBusy() ? WriteOutcome::Busy : WriteOutcome::Failed;
        m_writtenTrayID = trayID;
        // Written later: the viewer learns of it now.
        if (m_writingKept)
        {
            m_lastTrayID = trayID;
            emit sigUpdateViewer(false);
        }
        return WriteOutcome::Written;
    });
    return outcome == WriteOutcome::Written ? m_writtenTrayID : -1;
}

int ovAnalyst::writeTray(const QDateTime& start, const QDateTime& end, const QList<GroupInfo>& groups,
                         QList<TemplateInfo> templates, QList<ImageInfo> rows, const QStringList& templateOfRow,
                         const QMap<QString, QString>& groupOfTemplate)
{
    if (!m_store->beginRecording())
        return -1;
    int trayID = -1;
    bool ok = m_store->updateTrayInfoTable(TrayPeriod{start, end}, trayID) && m_store->updateGroupInfoTable(groups);
    if (ok)
    {
        QMap<QString, int> groupIDs;
        m_store->groupNameIDInfo(groupIDs, QString());
        for (TemplateInfo& t : templates)
            t.groupID = groupIDs.value(groupOfTemplate.value(t.templateName), -1);
        ok = m_store->updateTemplateInfoTable(templates);
    }
    if (ok)
    {
        QMultiMap<QString, int> templateIDs;
        m_store->templateNameIDInfo(templateIDs, QString());
        for (int i = 0; i < rows.size(); ++i)
        {
            // Newest first: the group ID, then the template's ID.
            const QList<int> ids = templateIDs.values(templateOfRow.at(i));
            if (ids.size() >= 2)
            {
                rows[i].templateGroupID = ids.at(0);
                rows[i].templateID = ids.at(1);
            }
            rows[i].trayID = trayID;
        }
        ok = m_store->updateImageInfoTable(rows);
    }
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

void ovAnalyst::slotSetManualGoodOrNG(ovImage* image, IMAGE_READY_FOR_INSPECTION judgement)
{
    if (!image || !m_store)
        return;
    // The judgement as the operator gave it, kept with the image's state of that moment.
    const QString id = image->id();
    const int flags = image->statusFlags();
    const bool isNG = image->isNG();
    const QPointer<ovImage> target(image);
    runOrKeep([this, id, flags, isNG, target, judgement] {
        if (!m_store->beginRecording())
            return m_store->wasBusy() ? WriteOutcome::Busy : WriteOutcome::Failed;
        ImageInfo row;
        // An image that was never recorded takes no judgement.
        if (!m_store->imageTableInfo(row, id))
        {
            m_store->endRecording(false);
            return WriteOutcome::Written;
        }
        const int result = resultAfterJudgement(flags, isNG, row.inspectionResult, judgement);
        if (result == 0)
        {
            m_store->endRecording(false);
            return WriteOutcome::Written;
        }
        const bool updated = m_store->updateInspectionResult(id, result);
        if (!m_store->endRecording(updated))
        {
            if (updated && m_store->wasBusy())
                return WriteOutcome::Busy;
            if (m_warn)
                m_warn(tr("Warning"), tr("Database update error!"));
            return WriteOutcome::Failed;
        }
        if (m_writingKept)
        {
            // Written later, while the image has moved on (the remote control set its status to
            // the judgement at once, or it was inspected again or closed): the viewer reads the
            // stored numbers instead of applying the judgement to the image as it is now.
            emit sigUpdateViewer(false);
        }
        else if (target)
        {
            emit sigSetManualGoodOrNG(target, static_cast<_ANALYST_INSPECTION_STATUS>(row.inspectionResult), judgement);
        }
        return WriteOutcome::Written;
    });
}

ovAnalyst::WriteOutcome ovAnalyst::runOrKeep(std::function<WriteOutcome()> write)
{
    // Kept writes go first, tried again now rather than only at the next retry; later writes wait
    // behind what is still kept: a judgement must follow the tray that holds its image.
    if (!m_kept.isEmpty() && !m_writingKept)
        writeKept();
    if (m_kept.isEmpty())
    {
        const WriteOutcome outcome = write();
        if (outcome != WriteOutcome::Busy)
            return outcome;
    }
    m_kept.append(std::move(write));
    if (m_kept.size() == 1)
        ovLog::log(tr("The statistics database is in use by another program; the results are kept and written "
                      "once it is free."),
                   1);
    if (!m_retry)
    {
        m_retry = new QTimer(this);
        m_retry->setInterval(kRetryMs);
        connect(m_retry, &QTimer::timeout, this, &ovAnalyst::writeKept);
    }
    m_retry->start();
    return WriteOutcome::Busy;
}

void ovAnalyst::writeKept()
{
    m_writingKept = true;
    while (!m_kept.isEmpty())
    {
        // A copy: a box the write shows may let a request keep another write meanwhile.
        const std::function<WriteOutcome()> write = m_kept.first();
        if (write() == WriteOutcome::Busy)
            break;
        m_kept.removeFirst();
    }
    m_writingKept = false;
    if (m_kept.isEmpty())
    {
        if (m_retry)
            m_retry->stop();
        ovLog::log(tr("The kept statistics results were written to the database."), 1);
    }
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
