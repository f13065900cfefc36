/*
 * Turns the watcher's models and options into one JSON file and back. The typed read helpers feed
 * ovWatcherOptions::read, which shares its key names with write, so a key has to change in both.
 * Loading also decides whether a later save may go ahead: a file that could not be opened, or was
 * unparsable and could not be copied aside, sets a flag that save checks first. Each template's
 * image list is stored as one ";"-joined string, so the split and join functions must stay
 * inverses of each other.
 */
#include "watcher/ovWatcherModels.h"

#include "platform/ovSaveFile.h"
#include "platform/ovTrace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// The fallback covers a missing key, a null and a value of another type: toBool(fallback) does not
// convert, so a stored 1 or "true" also yields the fallback.
bool readBool(const QJsonObject& o, const char* key, bool fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isNull() || v.isUndefined() ? fallback : v.toBool(fallback);
}
double readNumber(const QJsonObject& o, const char* key, double fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isNull() || v.isUndefined() ? fallback : v.toDouble(fallback);
}
QString readText(const QJsonObject& o, const char* key, const QString& fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isNull() || v.isUndefined() ? fallback : v.toString(fallback);
}
} // namespace

// Sets every option, so a key absent from the object puts that option back to its default instead
// of leaving its current value.
void ovWatcherOptions::read(const QJsonObject& o)
{
    // A default-constructed instance supplies the fallbacks, which keeps the initialisers in the
    // struct as the single place for defaults.
    const ovWatcherOptions d;
    isInspectionMode = readBool(o, "IsInspectionMode", d.isInspectionMode);
    // JSON numbers are doubles, so the count is rounded to the nearest integer: 99.6 becomes 100.
    postProcImageCount = qRound(readNumber(o, "DirectoryWatcher_postProcImageCount", d.postProcImageCount));
    isImageSettings = readBool(o, "DirectoryWatcher_isImageSettings", d.isImageSettings);
    isImageCalibration = readBool(o, "DirectoryWatcher_isImageCalibration", d.isImageCalibration);
    calibrationSource = readNumber(o, "DirectoryWatcher_calibrationSource", d.calibrationSource);
    calibrationTarget = readNumber(o, "DirectoryWatcher_calibrationTarget", d.calibrationTarget);
    // The last part of this key is spelled the same way in write; changing it in one place would
    // make the stored unit fall back to the default.
    calibrationTargetUnit = readText(o, "DirectoryWatcher_calibrationTargetUint", d.calibrationTargetUnit);
    inspectionSettings = readBool(o, "DirectoryWatcher_inspectionSettings", d.inspectionSettings);
    captureInspectedImage = readBool(o, "DirectoryWatcher_captureInspectedImage", d.captureInspectedImage);
    captureNGImage = readBool(o, "DirectoryWatcher_captureNGImage", d.captureNGImage);
    captureGoodImage = readBool(o, "DirectoryWatcher_captureGoodImage", d.captureGoodImage);
    pathSaveNGImages = readText(o, "DirectoryWatcher_pathSaveNGImages", d.pathSaveNGImages);
    pathSaveGoodImages = readText(o, "DirectoryWatcher_pathSaveGoodImages", d.pathSaveGoodImages);
    isPostProcessing = readBool(o, "DirectoryWatcher_isPostProcessing", d.isPostProcessing);
    isAutoReport = readBool(o, "DirectoryWatcher_isAutoReport", d.isAutoReport);
    reportDirectory = readText(o, "DirectoryWatcher_reportDirectory", d.reportDirectory);
    reportFileName = readText(o, "DirectoryWatcher_reportFileName", d.reportFileName);
    isReportNamePlusDateTime = readBool(o, "DirectoryWatcher_isReportNamePlusDateTime", d.isReportNamePlusDateTime);
    reportFileSuffix = readText(o, "DirectoryWatcher_reportFileSuffix", d.reportFileSuffix);
    isClearImages = readBool(o, "DirectoryWatcher_isClearImages", d.isClearImages);
    isClearDiskPostProc = readBool(o, "DirectoryWatcher_isClearDiskPostProc", d.isClearDiskPostProc);
}

// Adds the options beside whatever the object already holds; only keys of the same name are
// replaced.
void ovWatcherOptions::write(QJsonObject* o) const
{
    o->insert(QStringLiteral("IsInspectionMode"), isInspectionMode);
    o->insert(QStringLiteral("DirectoryWatcher_postProcImageCount"), postProcImageCount);
    o->insert(QStringLiteral("DirectoryWatcher_isImageSettings"), isImageSettings);
    o->insert(QStringLiteral("DirectoryWatcher_isImageCalibration"), isImageCalibration);
    o->insert(QStringLiteral("DirectoryWatcher_calibrationSource"), calibrationSource);
    o->insert(QStringLiteral("DirectoryWatcher_calibrationTarget"), calibrationTarget);
    o->insert(QStringLiteral("DirectoryWatcher_calibrationTargetUint"), calibrationTargetUnit);
    o->insert(QStringLiteral("DirectoryWatcher_inspectionSettings"), inspectionSettings);
    o->insert(QStringLiteral("DirectoryWatcher_captureInspectedImage"), captureInspectedImage);
    o->insert(QStringLiteral("DirectoryWatcher_captureNGImage"), captureNGImage);
    o->insert(QStringLiteral("DirectoryWatcher_captureGoodImage"), captureGoodImage);
    o->insert(QStringLiteral("DirectoryWatcher_pathSaveNGImages"), pathSaveNGImages);
    o->insert(QStringLiteral("DirectoryWatcher_pathSaveGoodImages"), pathSaveGoodImages);
    o->insert(QStringLiteral("DirectoryWatcher_isPostProcessing"), isPostProcessing);
    o->insert(QStringLiteral("DirectoryWatcher_isAutoReport"), isAutoReport);
    o->insert(QStringLiteral("DirectoryWatcher_reportDirectory"), reportDirectory);
    o->insert(QStringLiteral("DirectoryWatcher_reportFileName"), reportFileName);
    o->insert(QStringLiteral("DirectoryWatcher_isReportNamePlusDateTime"), isReportNamePlusDateTime);
    o->insert(QStringLiteral("DirectoryWatcher_reportFileSuffix"), reportFileSuffix);
    o->insert(QStringLiteral("DirectoryWatcher_isClearImages"), isClearImages);
    o->insert(QStringLiteral("DirectoryWatcher_isClearDiskPostProc"), isClearDiskPostProc);
}

// The folder need not exist yet, because save creates it.
QString ovWatcherModels::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
           QStringLiteral("/ORVI/DirectoryWatcher/models.dat");
}

bool ovWatcherModels::isValidName(const QString& name)
{
    if (name.isEmpty())
        return false;
    // Other_Control covers characters such as tab and line feed; spaces and letters of any script
    // pass.
    for (const QChar c : name)
        if (c == QLatin1Char(';') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QStringList ovWatcherModels::splitImages(const QString& text)
{
    // Dropping empty parts absorbs the trailing ";" that joinImages writes, and makes an empty
    // text an empty list.
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Ends each name with ";", the last one too: a.png and b.png give "a.png;b.png;". A name that
// itself contains ";" would come back as two.
QString ovWatcherModels::joinImages(const QStringList& images)
{
    QString text;
    for (const QString& name : images)
        text += name + QLatin1Char(';');
    return text;
}

// The models, current model and options are replaced only when a JSON object was parsed; with
// every other result they keep their previous values.
ovWatcherModels::LoadResult ovWatcherModels::load(const QString& path)
{
    // The outcome of an earlier load must not carry over, or save could stay blocked after a good
    // load.
    m_backupPath.clear();
    m_saveBlocked = false;
    QFile file(path);
    if (!file.exists())
        return LoadResult::Missing;
    if (!file.open(QIODevice::ReadOnly))
    {
        // Saving would replace a file we never saw.
        m_saveBlocked = true;
        qCWarning(ovTrace) << "cannot read" << path << file.errorString();
        return LoadResult::Unreadable;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // Checked before parsing, since empty input is a parse error and would otherwise be backed up
    // as a damaged file.
    if (bytes.isEmpty())
        return LoadResult::Empty;

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
    {
        // Keep what the user had: a copy beside it, and no save over it unless the copy exists.
        QString backup = path + QStringLiteral(".bak");
        // QFile::copy does not overwrite, so when the plain ".bak" is taken the copy gets a name
        // with the current date and time, and the earlier backup survives.
        if (QFileInfo::exists(backup))
            backup = path + QDateTime::currentDateTime().toString(QStringLiteral("'.'yyyyMMdd_hhmmss'.bak'"));
        if (QFile::copy(path, backup))
            m_backupPath = backup;
        else
            m_saveBlocked = true;
        qCWarning(ovTrace) << path << "is not a valid model file:" << parseError.errorString() << "kept as"
                           << m_backupPath;
        return LoadResult::Unparsable;
    }

    const QJsonObject root = doc.object();
    models.clear();
    currentModel = root.value(QStringLiteral("CurrentModel")).toString();
    options = ovWatcherOptions();
    options.read(root);
    // A missing or wrongly typed entry gives an empty array: the load still succeeds, with no
    // models.
    const QJsonArray array = root.value(QStringLiteral("ObjectModels")).toArray();
    for (const QJsonValue& value : array)
    {
        const QJsonObject o = value.toObject();
        const QString name = o.value(QStringLiteral("ModelName")).toString();
        // Also skips array entries that are not objects, as those turn into an empty object
        // without a name.
        if (name.isEmpty())
            continue;
        ovWatcherObjectModel record;
        // An absent calibration reads as 0, not as the 1.0 a new record starts with.
        record.calibration = o.value(QStringLiteral("Calibration")).toDouble(0);
        record.calibrationUnit = o.value(QStringLiteral("CalibrationUnit")).toString();
        for (const QJsonValue& t : o.value(QStringLiteral("TemplateImages")).toArray())
        {
            const QJsonObject to = t.toObject();
            record.templates.insert(to.value(QStringLiteral("Template")).toString(),
                                    splitImages(to.value(QStringLiteral("Images")).toString()));
        }
        // The first of two models with the same name wins, whereas a template repeated within one
        // model takes its last image list.
        if (!models.contains(name))
            models.insert(name, record);
    }
    return LoadResult::Loaded;
}

bool ovWatcherModels::save(const QString& path, QString* error) const
{
    // Shared failure exit: logs the reason, hands it to the caller if a string was given, and
    // returns false. On success the caller's string is left untouched.
    auto fail = [error](const QString& why) {
        qCWarning(ovTrace) << "Couldn't open save file." << why;
        if (error)
            *error = why;
        return false;
    };
    // The flag belongs to this object, not to a path, so saving anywhere is refused until another
    // load clears it.
    if (m_saveBlocked)
        return fail(QStringLiteral("%1 could not be read or backed up; it is left as it is").arg(path));
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("cannot create %1").arg(info.absolutePath()));

    QJsonArray array;
    // QMap iterates in key order, so models and templates are written sorted by name.
    for (auto it = models.cbegin(); it != models.cend(); ++it)
    {
        QJsonArray templates;
        for (auto t = it->templates.cbegin(); t != it->templates.cend(); ++t)
            templates.append(
                QJsonObject{{QStringLiteral("Template"), t.key()}, {QStringLiteral("Images"), joinImages(t.value())}});
        array.append(QJsonObject{{QStringLiteral("ModelName"), it.key()},
                                 {QStringLiteral("Calibration"), 1},
                                 {QStringLiteral("CalibrationUnit"), QStringLiteral("Pixel")},
                                 {QStringLiteral("TemplateImages"), templates}});
    }
    QJsonObject root;
    root.insert(QStringLiteral("ObjectModels"), array);
    root.insert(QStringLiteral("CurrentModel"), currentModel);
    // Works on a copy: save is const, and the options in memory keep the directory as it was
    // entered.
    ovWatcherOptions written = options;
    // Stored as an absolute path so that it does not depend on the folder the program is next
    // started from: with /work as current folder, "reports" becomes /work/reports and an empty
    // entry becomes /work.
    written.reportDirectory =
        QFileInfo(options.reportDirectory.isEmpty() ? QDir::currentPath() : options.reportDirectory).absoluteFilePath();
    written.write(&root);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // The result is not tested here because QSaveFile remembers a write error and its commit()
    // then fails.
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    if (!ovCommitSaveFile(file))
        return fail(QStringLiteral("writing %1 failed").arg(path));
    return true;
}
