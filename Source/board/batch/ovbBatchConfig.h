// The batch tool's files and judgement, free of widgets: a folder's "zoo.ini" (which template
// each image takes and, per chip, the verdict the user expects), the judgement of one inspected
// image against it with the per-type counters, and the record file "BatchRecord.ini" with its
// accuracy report. Everything runs on the GUI thread (robots are read here).
#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QObject;
class QSettings;
class ovImage;
class ovbRobot;

namespace ovbBatch {

constexpr const char* NotDecided = "NotDecided";
constexpr const char* ConfigFileName = "zoo.ini";
constexpr const char* RecordFileName = "BatchRecord.ini";

// The images a configuration covers: picture files of the folder (suffix compared without case),
// by name, less the source pictures of templates kept beside them (an image whose part before
// the first "." equals, without case, that of an ".xml" file). Names are compared literally.
QStringList folderImages(const QString& folder);

// The key of a robot's chip: "Chip_" + its name where the name is set and no other robot of the
// image carries it; otherwise "Chip_" + name + "#" + ID, so unnamed or twin robots never share
// one expected verdict. `robots` are the robots of the image (template or mapped copy).
QString chipKey(const ovbRobot* robot, const QList<ovbRobot*>& robots);
QList<ovbRobot*> robotsOf(const ovImage* image);

// Writes a chip per robot of the template into the current group ("Good", "Unknown"); returns
// the keys in tool order.
QStringList writeTemplateChips(QSettings& config, const ovImage* templ);
void removeChipKeys(QSettings& config);

// A chip value "type;status;inspection" agrees when it has three fields and the last two are
// equal; any other value never agrees.
bool chipValueAgrees(const QString& value);

struct Counters
{
    QMap<QString, int> total, matched, expectedNg, overkill, underkill;
    void clear();
};

struct ChipOutcome
{
    QString name; // the key without "Chip_"
    QString status;
    QString verdict;
};

struct ImageJudgement
{
    bool match = false;
    QString failure; // why the image could not be judged (empty when it was)
    QList<ChipOutcome> chips;
};

// Judges an inspected image (null when it could not be loaded) against its group of the
// configuration and adds it to the counters. An image that is missing, carries a status bit,
// or has no judged robot never matches: it is rejected whole, every chip of its group counted as
// judged NG. Every robot counted is matched, overkill or underkill; one without a chip is
// expected Good.
ImageJudgement judgeImage(const ovImage* image, QSettings& config, const QString& group, Counters& counters);

// Record file: groups hold the folder with "\" for "/" (so one folder is one group); the
// displayed name is the folder path as given.
QString recordGroup(const QString& folder);
QString recordFolder(const QString& group);
// Rewrites the folder's record (comments kept) and returns its accuracy (0..1).
double writeFolderRecord(QSettings& records, const QString& folder, const Counters& counters, bool complete,
                         const QDateTime& now);
// The mean over the group's type lines of matched / total; 0 with no type line.
double recordAccuracy(QSettings& records, const QString& group);
QString accuracyText(double accuracy);
// The "Inspection Status" report of the given record groups; empty when they hold no type line.
QString accuracyReport(QSettings& records, const QStringList& groups);

// The batch tool's INI files (a folder's "zoo.ini", the record file, the tool's own settings) in
// the INI text they always had, written the way every file of ours is: the new text replaces the
// file only when all of it reached the disk, so a full disk never cuts a file to the keys that fit.
QSettings* openIniFile(const QString& path, QObject* parent);
QSettings* openToolSettings(QObject* parent);
// Writes the pending keys. When they could not be written the file keeps its previous contents,
// the keys stay pending, the log says so and false is returned.
bool saveIniFile(QSettings& file);

} // namespace ovbBatch
