#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

// One kind of inspected object: for each of its templates, the file names (without folder) of
// the images that are inspected with that template.
struct ovWatcherObjectModel
{
    double calibration = 1.0;
    QString calibrationUnit = QStringLiteral("Pixel");
    QMap<QString, QStringList> templates;
};

// Every option of the watcher's window, kept with the models in "models.dat".
struct ovWatcherOptions
{
    bool isInspectionMode = true;
    int postProcImageCount = 100;
    bool isImageSettings = true;
    bool isImageCalibration = true;
    double calibrationSource = 1;
    double calibrationTarget = 1;
    QString calibrationTargetUnit = QStringLiteral("pixels");
    bool inspectionSettings = false;
    bool captureInspectedImage = false;
    bool captureNGImage = false;
    bool captureGoodImage = false;
    QString pathSaveNGImages;
    QString pathSaveGoodImages;
    bool isPostProcessing = false;
    bool isAutoReport = false;
    QString reportDirectory;
    QString reportFileName;
    bool isReportNamePlusDateTime = true;
    QString reportFileSuffix = QStringLiteral("xls");
    bool isClearImages = false;
    bool isClearDiskPostProc = false;

    void read(const QJsonObject& object);
    void write(QJsonObject* object) const;
};

// The object models and options of the folder watcher and their file.
class ovWatcherModels
{
public:
    enum class LoadResult
    {
        Loaded,
        Missing,    // no file: first start
        Empty,      // a file without content
        Unreadable, // exists but cannot be opened
        Unparsable  // not a JSON object: kept aside as a backup, nothing loaded
    };

    // "<documents>/ORVI/DirectoryWatcher/models.dat".
    static QString defaultPath();

    // Names travel in ";"-separated protocol payloads and in the ";"-joined image lists: a
    // name with ";" or a control character would shift the fields, so it is refused.
    static bool isValidName(const QString& name);
    // "a.png;b.png;" -> {"a.png", "b.png"}; empty parts dropped.
    static QStringList splitImages(const QString& text);
    static QString joinImages(const QStringList& images);

    LoadResult load(const QString& path);
    // Writes through a save file, so a failed write leaves the old file. Refuses (false) to
    // replace an unparsable file that could not be backed up first.
    bool save(const QString& path, QString* error = nullptr) const;
    // Where an unparsable file was copied to (empty when none).
    QString backupPath() const { return m_backupPath; }

    QMap<QString, ovWatcherObjectModel> models;
    QString currentModel;
    ovWatcherOptions options;

    // The model of that name, created with the initial values when absent.
    ovWatcherObjectModel& model(const QString& name) { return models[name]; }

private:
    QString m_backupPath;
    bool m_saveBlocked = false;
};
