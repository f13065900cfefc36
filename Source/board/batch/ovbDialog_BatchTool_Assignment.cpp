// The batch tool's configuration: the "zoo.ini" of a folder made by hand or by the automatic
// assignment (on a worker), loaded into the tables, and each picture's template and chip verdicts
// edited there.

#include "board/batch/ovbDialog_BatchTool.h"

#include "base/ovExecutor.h"
#include "board/batch/ovbDialog_BatchTool_p.h"

#include "board/batch/imaging/ovBatchAutoAssign.h"
#include "board/batch/ovbBatchRun.h"
#include "board/engine/ovbRobot.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <memory>

using namespace ovbBatchToolPrivate;

namespace {
// Prefix of the keys that hold a chip inside a picture's group. The name follows it, so "Chip_R12"
// names the chip "R12", and the value is three parts joined by semicolons: type, expected verdict,
// found verdict.
const QString kChip = QStringLiteral("Chip_");
} // namespace

// --- configuration

void ovbDialog_BatchTool::createConfiguration(bool autoAssign)
{
    // Needs exactly one selected folder, and neither an assignment nor a run under way, since both
    // work on the folder's configuration and the same controls.
    if (selectedDirRowCount() != 1 || isAssigning() || runState == 0)
        return;
    const QString folder = selectedFolder();
    if (folder.isEmpty())
        return;
    // The table is emptied before the settings object is replaced, so no row is left that belongs
    // to the old configuration.
    loadConfiguration(nullptr);
    delete config;
    config = ovbBatch::openIniFile(QDir(folder).filePath(QLatin1String(ovbBatch::ConfigFileName)), this);
    // A new configuration: no run has judged its chips yet.
    m_foundVerdicts.clear();

    // Shared, because the worker's lambda keeps its own reference: the folder, pictures and
    // results stay alive until the job ends, even after the dialog has let go of m_assign.
    auto assign = std::make_shared<Assign>();
    assign->folder = folder;
    assign->images = ovbBatch::folderImages(folder);
    // One slot per picture, sized before any worker starts. The reading callback writes its cause
    // by picture index, so the vector must not grow while the job runs.
    assign->causes.resize(size_t(assign->images.size()));
    if (!autoAssign)
    {
        // A configuration made by hand takes the same closing path without a worker. The future is
        // marked finished because slotAutoAssignFinished returns early on an unfinished one once a
        // watcher exists. The result stays empty, so each picture is written as undecided.
        assign->future.reportStarted();
        assign->future.reportFinished();
        m_assign = assign;
        slotAutoAssignFinished();
        return;
    }
    // The templates' small copies are made here (their pixels belong to the GUI thread); the
    // pictures are read and registered on the workers.
    const ovBatchAssignParams params;
    for (ovImage* t : ovCore_ImageManager::instance()->templates())
    {
        // Names and thumbnails are appended in step, an empty thumbnail included, so that a
        // result's templateIndex points at the right name later. Skipping a template that gave no
        // pixels would shift the names after it.
        assign->templateNames.append(t->name());
        // The template's own pixels, reduced exactly as the boards read from the folder are, so a
        // 16-bit template and its 16-bit boards land on the same grey scale (its display window,
        // which the boards know nothing of, plays no part).
        // A template the library has only listed is not read for it: its picture file gives the
        // pixels, which stay here only as long as the small copy is made.
        cv::Mat thumbnail;
        if (ovCore_ImageManager::instance()->isTemplateUnread(t))
        {
            try
            {
                thumbnail = ovBatchAssignThumbnail(
                    ovImage::readPictureFile(t->fullPath(), ovMemoryManager::allowanceBytes()), params.side);
            }
            catch (const std::exception&)
            {
                // A listed template whose file cannot be read keeps an empty thumbnail instead of
                // ending the whole assignment.
                thumbnail.release();
            }
        }
        else
            thumbnail = ovBatchAssignThumbnail(t->originalMat(), params.side);
        // The 8-bit picture stands in when the original pixels of a loaded template gave nothing.
        // A template that is still unread is left out here, so its pixels are not asked for.
        if (thumbnail.empty() && !ovCore_ImageManager::instance()->isTemplateUnread(t))
            thumbnail = ovBatchAssignThumbnail(t->mat8(), params.side);
        assign->templates.push_back(thumbnail);
    }
    m_assign = assign;
    if (!m_assignWatcher)
    {
        // Created once and reused for later assignments, so the signals are connected a single
        // time and one finish does not call the slot twice.
        m_assignWatcher = new QFutureWatcher<void>(this);
        connect(m_assignWatcher, &QFutureWatcher<void>::finished, this, &ovbDialog_BatchTool::slotAutoAssignFinished);
        connect(m_assignWatcher, &QFutureWatcher<void>::progressValueChanged, this,
                [this](int value) { pb_run->setValue(value); });
    }
    setConfigStatus(QT_TR_NOOP("Assigning templates..."));
    // At least 1, because a Qt progress bar whose minimum and maximum are both 0 shows a busy
    // animation. A folder with 0 pictures therefore gets a maximum of 1.
    pb_run->setMaximum(std::max(1, int(assign->images.size())));
    pb_run->setValue(0);
    // The folder stays chosen until its file is written.
    for (QWidget* w : std::initializer_list<QWidget*>{tv_dir, btn_autoConf, btn_inspect})
        w->setEnabled(false);
    assign->future.setProgressRange(0, assign->images.size());
    // Reported as started before the watcher gets it and before the job is queued, so
    // isAssigning() is true at once and a second createConfiguration is refused even while the job
    // still waits for a thread.
    assign->future.reportStarted();
    m_assignWatcher->setFuture(assign->future.future());
    const bool started = ovExecutor::instance()->shared()->start([assign, params] {
        const QString folder = assign->folder;
        const QStringList images = assign->images;
        // Runs on the worker and returns when the assignment is over. The result is stored before
        // reportFinished, and the GUI thread reads it after that, so the two do not touch it at
        // the same time.
        assign->result = ovBatchAssignAll(
            images.size(),
            [&](int i) {
                return ovbBatchRun::readGreyPicture(QDir(folder).filePath(images.at(i)), &assign->causes[size_t(i)]);
            },
            assign->templates, params, &assign->stop, [&](int done) { assign->future.setProgressValue(done); });
        assign->future.reportFinished();
    });
    // Refused once the program ends: nothing is assigned.
    if (!started)
        assign->future.reportFinished();
}

void ovbDialog_BatchTool::waitForAutoAssign()
{
    if (m_assignWatcher && m_assign)
    {
        m_assignWatcher->waitForFinished();
        // The finished signal arrives through the event loop, which does not turn during the wait,
        // so the closing step is called directly. The signal that comes later finds m_assign empty
        // and writes nothing.
        if (m_assign)
            slotAutoAssignFinished();
    }
}

void ovbDialog_BatchTool::slotAutoAssignFinished()
{
    // A late signal of an earlier assignment must not end the one under way.
    if (m_assign && m_assignWatcher && !m_assign->future.isFinished())
        return;
    // Ownership moves to a local, which makes the closing step run once per assignment: a repeated
    // call finds nothing and returns before it touches the file.
    const std::shared_ptr<Assign> assign = std::move(m_assign);
    m_assign.reset();
    const bool idle = runState != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{tv_dir, btn_autoConf, btn_inspect})
        w->setEnabled(idle);
    if (!assign)
        return;
    const QString file = QDir(assign->folder).filePath(QLatin1String(ovbBatch::ConfigFileName));
    if (assign->stop)
    {
        // A stopped assignment writes nothing.
        setConfigStatus(QFileInfo(file).isFile() ? QT_TR_NOOP("Found configure file")
                                                 : QT_TR_NOOP("No configure file"));
        return;
    }
    // The settings object may have been replaced or dropped since the assignment began. The result
    // belongs to the assignment's own folder, so that folder's file is opened again when config is
    // empty or points elsewhere.
    if (!config || config->fileName() != file)
    {
        delete config;
        config = ovbBatch::openIniFile(file, this);
    }
    for (int i = 0; i < assign->images.size(); ++i)
    {
        config->beginGroup(assign->images.at(i));
        const size_t k = static_cast<size_t>(i);
        // The result may be shorter than the picture list, and is empty after a configuration made
        // by hand or a refused job. A missing entry counts as -1, the same as no fitting template.
        const int best = k < assign->result.size() ? assign->result[k].templateIndex : -1;
        if (best >= 0)
        {
            const QString name = assign->templateNames.at(best);
            config->setValue(QStringLiteral("Template"), name);
            // Must stay between beginGroup and endGroup: the chip keys are written relative to the
            // group open at that moment, here the picture's own.
            assignTemplateChips(name);
        }
        else
        {
            config->setValue(QStringLiteral("Template"), QLatin1String(ovbBatch::NotDecided));
        }
        config->setValue(QStringLiteral("Path"), assign->folder);
        config->setValue(QStringLiteral("Chips"), QString());
        config->endGroup();
    }
    ovbBatch::saveIniFile(*config);
    setConfigStatus(QT_TR_NOOP("Found configure file"));
    // Rebuilds the rows, so the warning marks have to be set after it.
    loadConfiguration(config);
    // A picture that could not be read is left undecided, and its row says why at once.
    for (int r = 0; r < imageModel->rowCount(); ++r)
    {
        // Rows follow the file's groups, whose order need not be that of the folder listing, so
        // the cause is looked up by picture name. A group with no picture in the list gives -1 and
        // is passed over.
        const int i = int(assign->images.indexOf(imageIndex(r, 0).data().toString()));
        if (i >= 0 && size_t(i) < assign->causes.size() && !assign->causes[size_t(i)].isEmpty())
            markUnreadable(r, assign->causes[size_t(i)]);
    }
}

void ovbDialog_BatchTool::loadConfiguration(QSettings* configuration)
{
    imageModel->setRowCount(0);
    if (!configuration)
        return;
    // Lists the groups below the current one, so the settings must have no group open when this is
    // called. Each top-level group is one picture, named by its file name.
    const QStringList groups = configuration->childGroups();
    imageModel->setRowCount(groups.size());
    const QString base = selectedFolder();
    for (int i = 0; i < groups.size(); ++i)
    {
        const QString& group = groups.at(i);
        const QString templ = configuration->value(group + QStringLiteral("/Template")).toString();
        const QFileInfo file(QDir(base).filePath(group));
        setCell(imageModel, i, 0, group);
        setCell(imageModel, i, 1, templ);
        // An undecided picture has nothing to match: its cell stays empty, never "Match".
        setCell(imageModel, i, 2,
                templ == QLatin1String(ovbBatch::NotDecided) ? QString() : matchText(*configuration, group));
        setCell(imageModel, i, 3, file.exists() ? file.lastModified().time().toString(Qt::TextDate) : QString());
        setCell(imageModel, i, 4, QString());
    }
}

// Writes the template of one picture to the file and makes its chips again. It reads the picture's
// name from column 0 of the row and does not set the template cell, which slotApplyTemplate fills
// itself.
void ovbDialog_BatchTool::setImageTemplate(const QModelIndex& index, const QString& templateName)
{
    if (!config || index.column() != 1)
        return;
    const QString image = imageModel->index(index.row(), 0).data().toString();
    if (!config->childGroups().contains(image))
        return;
    // Its chips are made anew: what a run found for the old ones is no verdict of theirs.
    m_foundVerdicts.remove(image);
    config->beginGroup(image);
    // The old chips go first; otherwise chips that the new template lacks would stay in the group
    // and still count in matchText.
    ovbBatch::removeChipKeys(*config);
    config->setValue(QStringLiteral("Template"), templateName);
    logInfo(QStringLiteral("Set Template ") + templateName, 0);
    assignTemplateChips(templateName);
    config->endGroup();
    ovbBatch::saveIniFile(*config);
}

// Writes the template's chips into the group the caller has open and shows them in the chip table,
// expected "Good" and not judged yet. When the template cannot be opened, neither the file nor the
// table is changed.
void ovbDialog_BatchTool::assignTemplateChips(const QString& templateName)
{
    ovImage* templ = openTemplate(templateName);
    if (!templ || !config)
        return;
    const QStringList keys = ovbBatch::writeTemplateChips(*config, templ);
    const QList<ovbRobot*> robots = ovbBatch::robotsOf(templ);
    chipModel->setRowCount(keys.size());
    for (int k = 0; k < keys.size(); ++k)
    {
        setCell(chipModel, k, 0, keys.at(k).mid(kChip.size()));
        // Keys and robots are paired by position, so both lists must come from the same template
        // in the same order.
        setCell(chipModel, k, 1, robots.at(k)->typeName());
        setCell(chipModel, k, 2, QStringLiteral("Good"));
        setCell(chipModel, k, 3, QStringLiteral("Unknown"));
        paintRow(chipModel, k, false);
    }
}

void ovbDialog_BatchTool::slotApplyTemplate(const QString& templateName)
{
    for (const QModelIndex& row : imageSelection->selectedRows(0))
    {
        setCell(imageModel, row.row(), 1, templateName);
        setImageTemplate(imageIndex(row.row(), 1), templateName);
    }
}

void ovbDialog_BatchTool::slotResetTemplate()
{
    if (!config)
        return;
    // Works on the file directly, not through setImageTemplate, and saves once after the loop
    // instead of once per picture.
    for (const QModelIndex& row : imageSelection->selectedRows(0))
    {
        setCell(imageModel, row.row(), 1, QLatin1String(ovbBatch::NotDecided));
        config->beginGroup(row.data().toString());
        config->setValue(QStringLiteral("Template"), QLatin1String(ovbBatch::NotDecided));
        ovbBatch::removeChipKeys(*config);
        chipModel->setRowCount(0);
        config->endGroup();
    }
    ovbBatch::saveIniFile(*config);
}

void ovbDialog_BatchTool::slotUpdateMTsFromTemplate()
{
    // Gives each picture its own template again, which rebuilds the chips from the template as it
    // is now. Expected verdicts set by hand on the old chips are lost with their keys.
    for (int row = 0; row < imageModel->rowCount(); ++row)
        setImageTemplate(imageIndex(row, 1), imageIndex(row, 1).data().toString());
}

QString ovbDialog_BatchTool::matchText(QSettings& configuration, const QString& group) const
{
    // Verdicts of the last run count only for the file they were found in, since two folders may
    // hold pictures of the same name.
    const QHash<QString, QString> found =
        configuration.fileName() == m_foundIn ? m_foundVerdicts.value(group) : QHash<QString, QString>();
    configuration.beginGroup(group);
    bool judgedAll = true;
    bool disagrees = false;
    for (const QString& key : configuration.childKeys())
    {
        if (!key.startsWith(kChip))
            continue;
        const QStringList f = configuration.value(key).toString().split(QLatin1Char(';'));
        if (f.size() != 3)
            continue;
        // The run's verdict comes before the stored one. A value "T;Good;NG" alone gives
        // "NotMatch"; if the last run found "Good" for that chip, it agrees and gives "Match".
        const QString verdict = found.value(key.mid(kChip.size()), f.at(2));
        if (verdict != QLatin1String("Good") && verdict != QLatin1String("NG"))
            judgedAll = false;
        else if (verdict != f.at(1))
            disagrees = true;
    }
    configuration.endGroup();
    // One disagreement outweighs chips not judged yet. A group without chip keys leaves both flags
    // as they began and gives "Match", which is why loadConfiguration handles undecided pictures
    // itself.
    if (disagrees)
        return QStringLiteral("NotMatch");
    return judgedAll ? QStringLiteral("Match") : QString();
}

void ovbDialog_BatchTool::loadImageChips(const QString& imageName)
{
    if (!config)
        return;
    config->beginGroup(imageName);
    QStringList keys;
    for (const QString& key : config->childKeys())
    {
        if (key.startsWith(kChip))
            keys.append(key);
    }
    // Going through zero rows drops the old items with their texts and colours, so nothing of the
    // picture shown before remains.
    chipModel->setRowCount(0);
    chipModel->setRowCount(keys.size());
    const QHash<QString, QString> found =
        config->fileName() == m_foundIn ? m_foundVerdicts.value(imageName) : QHash<QString, QString>();
    // Counts the rows filled, not the keys read, so a value without exactly three parts leaves no
    // gap between the chips shown.
    int r = 0;
    for (const QString& key : keys)
    {
        const QStringList f = config->value(key).toString().split(QLatin1Char(';'));
        if (f.size() != 3)
            continue;
        const QString name = key.mid(kChip.size());
        // The verdict the last run found, else the one kept in the file ("Unknown" until one is
        // set by hand). Only a verdict can disagree with what the user expects.
        const QString verdict = found.value(name, f.at(2));
        const bool judged = verdict == QLatin1String("Good") || verdict == QLatin1String("NG");
        setCell(chipModel, r, 0, name);
        setCell(chipModel, r, 1, f.at(0));
        setCell(chipModel, r, 2, f.at(1));
        setCell(chipModel, r, 3, verdict);
        paintRow(chipModel, r, judged && f.at(1) != verdict);
        ++r;
    }
    config->endGroup();
}

// Stores one chip row of the single selected picture. Column 2 takes the value as the expected
// verdict, column 3 as the found one; with another column the value is ignored and the row is
// stored as the table shows it.
void ovbDialog_BatchTool::setChipValue(const QModelIndex& index, const QString& value)
{
    const QModelIndexList rows = imageSelection->selectedRows(0);
    if (!config || rows.size() != 1)
        return;
    const QString image = rows.first().data().toString();
    // Setting a value in an unknown group would create it, and a picture that is not part of the
    // configuration would appear in the file.
    if (!config->childGroups().contains(image))
        return;
    config->beginGroup(image);
    const int r = index.row();
    const QString name = chipModel->index(r, 0).data().toString();
    const QString type = chipModel->index(r, 1).data().toString();
    QString status = chipModel->index(r, 2).data().toString();
    QString inspection = chipModel->index(r, 3).data().toString();
    if (index.column() == 2)
    {
        status = value;
        logInfo(QStringLiteral("Set Chip status ") + value, 0);
    }
    else if (index.column() == 3)
    {
        inspection = value;
        logInfo(QStringLiteral("Set Inspection status ") + value, 0);
    }
    config->setValue(kChip + name, type + QLatin1Char(';') + status + QLatin1Char(';') + inspection);
    config->endGroup();
    ovbBatch::saveIniFile(*config);
}

void ovbDialog_BatchTool::slotSetChipAsNG()
{
    for (const QModelIndex& row : chipSelection->selectedRows(0))
    {
        // The cell must change before setChipValue runs: the index passed there is in column 0, so
        // the "NG" that reaches the file is read back from this cell.
        chipModel->setData(chipModel->index(row.row(), 2), QStringLiteral("NG"), Qt::EditRole);
        setChipValue(row, QStringLiteral("NG"));
    }
}

void ovbDialog_BatchTool::slotNewConfiguration()
{
    createConfiguration(false);
}

void ovbDialog_BatchTool::slotAutoConfig()
{
    createConfiguration(true);
}

void ovbDialog_BatchTool::slotRemoveConfiguration()
{
    if (selectedDirRowCount() != 1 || runState == 0)
        return;
    const QString folder = selectedFolder();
    if (folder.isEmpty())
        return;
    QFile::remove(QDir(folder).filePath(QLatin1String(ovbBatch::ConfigFileName)));
    // A kept settings object would write a partial file again at the next edit.
    delete config;
    // The methods that edit or load chips test this pointer, so they do nothing until another
    // configuration is opened.
    config = nullptr;
    m_foundVerdicts.clear();
    imageModel->setRowCount(0);
    chipModel->setRowCount(0);
    setConfigStatus(QT_TR_NOOP("No configure file"));
}
