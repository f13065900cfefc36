/*
 * Keeps the expected verdict of each chip in INI groups, compares inspected images with them and
 * turns the counts into stored records and a text report. writeTemplateChips creates the chip
 * keys, judgeImage finds them again through the same chipKey and fills the Counters, and
 * writeFolderRecord stores those as five-field lines that recordAccuracy and accuracyReport parse.
 * The QSettings objects carry the state between these steps, so each beginGroup needs its endGroup
 * on every way out. Changes reach the file reliably only through saveIniFile.
 */
#include "board/batch/ovbBatchConfig.h"

#include "base/ovLog.h"
#include "board/engine/ovbRobot.h"
#include "board/pcb/ovbBoardInspection.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "platform/ovIniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

namespace ovbBatch {

namespace {
// Tells chip keys apart from the other keys of an image's group. Existing files hold this text, so
// changing it would orphan their chips.
const QString kChip = QStringLiteral("Chip_");

// Cuts at the first dot, not the last: "board.left.tif" gives "board". A name without a dot is
// returned whole.
QString beforeFirstDot(const QString& name)
{
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// Matched, total, expected NG, overkill and underkill, in the order of the fields of a record
// line. They are wider than the int fields they are summed from, so adding up many folders does
// not overflow.
struct TypeSums
{
    long long m = 0, t = 0, n = 0, o = 0, u = 0;
};

// Numbers of a hand-edited record that are not numbers read as 0.
int number(const QString& text)
{
    bool ok = false;
    // Text such as "12a" or a value beyond the range of int clears ok and gives 0; blanks around a
    // number are accepted.
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

QString typeLine(const QString& type, const TypeSums& s)
{
    const double accuracy = double(s.m) * 100.0 / double(s.t);
    return QStringLiteral("%1: matched=%2, total=%3, NG=%4, accuracy=%5%")
        .arg(type.leftJustified(15, QLatin1Char(' ')))
        .arg(s.m, 4)
        .arg(s.t, 4)
        .arg(s.n, 3)
        .arg(accuracy, 6, 'g', 4);
}
} // namespace

QStringList folderImages(const QString& folder)
{
    static const QSet<QString> pictures{QStringLiteral("bmp"),  QStringLiteral("jpg"), QStringLiteral("tif"),
                                        QStringLiteral("tiff"), QStringLiteral("png"), QStringLiteral("gif")};
    const QDir dir(folder);
    // The template names are collected in a first pass, because a picture may be listed before the
    // ".xml" that excludes it. "Board.v2.xml" excludes both "board.png" and "BOARD.left.tif".
    QSet<QString> templateBases;
    for (const QFileInfo& xml : dir.entryInfoList(QDir::Files | QDir::NoSymLinks))
    {
        if (xml.suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
            templateBases.insert(beforeFirstDot(xml.fileName()).toLower());
    }
    QStringList out;
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name))
    {
        if (!pictures.contains(file.suffix().toLower()))
            continue;
        if (templateBases.contains(beforeFirstDot(file.fileName()).toLower()))
            continue;
        out.append(file.fileName());
    }
    return out;
}

// Keeps the order of the image's tools and drops those that are not robots. A null image gives an
// empty list, which judgeImage relies on when it calls this before its own null test.
QList<ovbRobot*> robotsOf(const ovImage* image)
{
    QList<ovbRobot*> out;
    if (!image)
        return out;
    for (ovMTBase* tool : image->measurementTools())
    {
        if (auto* robot = qobject_cast<ovbRobot*>(tool))
            out.append(robot);
    }
    return out;
}

// The count includes the robot itself, so 1 means the name is unique. Two robots "U1" with IDs 4
// and 9 become "Chip_U1#4" and "Chip_U1#9", and an unnamed one with ID 7 becomes "Chip_#7". The
// list must hold all robots of the image, or a twin goes unnoticed and the key changes.
QString chipKey(const ovbRobot* robot, const QList<ovbRobot*>& robots)
{
    const QString name = robot->name();
    int sameName = 0;
    for (const ovbRobot* other : robots)
        sameName += other->name() == name ? 1 : 0;
    if (!name.isEmpty() && sameName <= 1)
        return kChip + name;
    return kChip + name + QLatin1Char('#') + QString::number(robot->id());
}

QStringList writeTemplateChips(QSettings& config, const ovImage* templ)
{
    QStringList keys;
    const QList<ovbRobot*> robots = robotsOf(templ);
    for (const ovbRobot* robot : robots)
    {
        const QString key = chipKey(robot, robots);
        // The caller must have opened the image's group. An existing chip with the same key loses
        // its expected verdict, and chips of robots the template lacks stay until removeChipKeys
        // is called.
        config.setValue(key, robot->typeName() + QStringLiteral(";Good;Unknown"));
        keys.append(key);
    }
    return keys;
}

void removeChipKeys(QSettings& config)
{
    // childKeys returns a list of its own, so removing keys inside the loop does not disturb it.
    // Keys without the prefix stay in the group.
    for (const QString& key : config.childKeys())
    {
        if (key.startsWith(kChip))
            config.remove(key);
    }
}

bool chipValueAgrees(const QString& value)
{
    const QStringList fields = value.split(QLatin1Char(';'));
    // "IC;Good;Good" agrees, while the freshly written "IC;Good;Unknown" does not. The comparison
    // is case-sensitive.
    return fields.size() == 3 && fields.at(1) == fields.at(2);
}

void Counters::clear()
{
    total.clear();
    matched.clear();
    expectedNg.clear();
    overkill.clear();
    underkill.clear();
}

ImageJudgement judgeImage(const ovImage* image, QSettings& config, const QString& group, Counters& counters)
{
    ImageJudgement out;
    QList<ovbRobot*> judged;
    for (ovbRobot* robot : robotsOf(image))
    {
        if (ovbBoardInspection::isJudged(robot))
            judged.append(robot);
    }
    // The null test must come first, since the later branches read the image. The first reason
    // that applies is the one reported.
    if (!image)
        out.failure = QStringLiteral("not loaded");
    else if (image->statusFlags() != 0)
        out.failure = QStringLiteral("status %1").arg(image->statusFlags());
    else if (!image->isInspected())
        out.failure = QStringLiteral("not inspected");
    else if (judged.isEmpty())
        out.failure = QStringLiteral("no robot");

    const QString ng = QStringLiteral("NG");
    const QString good = QStringLiteral("Good");
    // Every chip counted falls into exactly one of matched, overkill and underkill, so the three
    // rates of a record add up to the whole.
    auto count = [&counters, &ng, &good](const QString& type, const QString& status, const QString& verdict) {
        // A chip expected Good but judged NG is overkill; one expected NG but judged Good is
        // underkill. expectedNg is counted beside these three and overlaps them.
        counters.total[type] += 1;
        if (status == ng)
            counters.expectedNg[type] += 1;
        if (status == verdict)
            counters.matched[type] += 1;
        else if (verdict == ng)
            counters.overkill[type] += 1;
        else
            counters.underkill[type] += 1;
    };

    config.beginGroup(group);
    if (!out.failure.isEmpty())
    {
        // A board that could not be judged (an alignment error, a picture not read) is rejected
        // whole, as a line is told: each chip the user expects counts as judged NG. The image
        // itself never matches.
        for (const QString& key : config.childKeys())
        {
            // The chips come from the configuration, not from the robots, because there may be no
            // image to ask. With the verdict fixed at NG, a chip expected NG counts as matched and
            // any other as overkill.
            if (!key.startsWith(kChip))
                continue;
            const QStringList fields = config.value(key).toString().split(QLatin1Char(';'));
            if (fields.size() != 3)
                continue;
            const QString status = fields.at(1) == ng ? ng : good;
            count(fields.at(0), status, ng);
            out.chips.append({key.mid(kChip.size()), fields.at(1), ng});
        }
        config.endGroup();
        return out;
    }

    // Names are compared over all robots, as when the chips were written. With the judged ones
    // alone, a robot whose twin is not judged would look for "Chip_U1" instead of "Chip_U1#4".
    const QList<ovbRobot*> all = robotsOf(image);
    out.match = true;
    for (const ovbRobot* robot : judged)
    {
        const QString type = robot->typeName();
        QString key = chipKey(robot, all);
        // Files written before chips carried the ID name them by the robot's name alone.
        if (!config.contains(key) && config.contains(kChip + robot->name()))
            key = kChip + robot->name();
        const QStringList fields = config.value(key).toString().split(QLatin1Char(';'));
        const QString verdict = ovbBoardInspection::isRobotNG(robot) ? ng : good;
        // A robot the configuration holds no chip for (one added to the template later) is
        // expected Good, as every chip is when it is first written; it never turns the image
        // to "NotMatch".
        if (fields.size() != 3)
        {
            // Such a robot enters the counters but not out.chips. A chip whose value does not have
            // three fields is handled the same way.
            count(type, good, verdict);
            continue;
        }
        // Any status other than exactly "NG" is taken as Good for counting, while out.chips keeps
        // the text as it was stored.
        const QString status = fields.at(1) == ng ? ng : good;
        count(type, status, verdict);
        // The loop goes on after a mismatch, so the remaining robots are still counted.
        if (status != verdict)
            out.match = false;
        out.chips.append({key.mid(kChip.size()), fields.at(1), verdict});
    }
    config.endGroup();
    return out;
}

QString recordGroup(const QString& folder)
{
    QString g = QDir::fromNativeSeparators(folder);
    // QSettings treats "/" as a separator between groups, so "C:/a/b" would become three nested
    // groups; as "C:\a\b" it is a single one.
    g.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return g;
}

QString recordFolder(const QString& group)
{
    QString f = group;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return f;
}

double writeFolderRecord(QSettings& records, const QString& folder, const Counters& counters, bool complete,
                         const QDateTime& now)
{
    records.beginGroup(recordGroup(folder));
    // Must be read before the next line: remove with an empty key deletes everything in the
    // current group, including types that no longer occur.
    const QString comments = records.value(QStringLiteral("Comments")).toString();
    records.remove(QString());
    records.setValue(QStringLiteral("Comments"), comments);
    records.setValue(QStringLiteral("Time"), now.toString(Qt::ISODate));
    double sum = 0.0;
    for (auto it = counters.total.constBegin(); it != counters.total.constEnd(); ++it)
    {
        const QString& type = it.key();
        const int matched = counters.matched.value(type);
        // The readers recognise a type line by its five fields, so their number and order must
        // stay in step with recordAccuracy and accuracyReport.
        records.setValue(type, QStringLiteral("%1;%2;%3;%4;%5")
                                   .arg(matched)
                                   .arg(it.value())
                                   .arg(counters.expectedNg.value(type))
                                   .arg(counters.overkill.value(type))
                                   .arg(counters.underkill.value(type)));
        sum += it.value() > 0 ? double(matched) / double(it.value()) : 0.0;
    }
    records.setValue(QStringLiteral("Inspection"),
                     complete ? QStringLiteral("Complete") : QStringLiteral("Incomplete"));
    records.endGroup();
    // Each type weighs the same however many chips it has: 9 of 10 and 1 of 2 give (0.9 + 0.5) / 2
    // = 0.7, not 10 / 12.
    return counters.total.isEmpty() ? 0.0 : sum / double(counters.total.size());
}

double recordAccuracy(QSettings& records, const QString& group)
{
    // The group is used as given, so a folder path must pass through recordGroup first;
    // accuracyReport does that conversion itself.
    records.beginGroup(group);
    double sum = 0.0;
    int count = 0;
    for (const QString& key : records.childKeys())
    {
        if (key.isEmpty())
            continue;
        const QStringList f = records.value(key).toString().split(QLatin1Char(';'));
        // Passes over entries such as "Time" and "Inspection", which are not type lines.
        if (f.size() != 5)
            continue;
        sum += double(number(f.at(0))) / double(number(f.at(1)));
        ++count;
    }
    records.endGroup();
    return count > 0 ? sum / count : 0.0;
}

QString accuracyText(double accuracy)
{
    // Six significant digits without trailing zeros: 0.5 gives "50%" and 0.87512345 gives
    // "87.5123%".
    return QStringLiteral("%1%").arg(QString::number(accuracy * 100.0, 'g', 6));
}

QString accuracyReport(QSettings& records, const QStringList& groups)
{
    QString text;
    QMap<QString, TypeSums> sums;
    for (const QString& shown : groups)
    {
        text += shown + QLatin1Char('\n');
        records.beginGroup(recordGroup(shown));
        for (const QString& key : records.childKeys())
        {
            const QStringList f = records.value(key).toString().split(QLatin1Char(';'));
            if (f.size() != 5)
                continue;
            TypeSums one;
            one.m = number(f.at(0));
            one.t = number(f.at(1));
            one.n = number(f.at(2));
            one.o = number(f.at(3));
            one.u = number(f.at(4));
            text += typeLine(key, one) + QLatin1Char('\n');
            // Counts are added across folders before any rate is formed, so 9 of 10 in one folder
            // and 1 of 2 in another give 10 of 12, or 83.33%. A group listed twice is counted
            // twice.
            TypeSums& s = sums[key];
            s.m += one.m;
            s.t += one.t;
            s.n += one.n;
            s.o += one.o;
            s.u += one.u;
        }
        records.endGroup();
    }
    // The folder names are already in the text, so the sums, not the text, show whether a type
    // line was found.
    if (sums.isEmpty())
        return QString();
    text += QStringLiteral("\n\n") + QString(61, QLatin1Char('-')) + QStringLiteral("\n\n");
    double total = 0.0;
    for (auto it = sums.constBegin(); it != sums.constEnd(); ++it)
    {
        const TypeSums& s = it.value();
        text += typeLine(it.key(), s) +
                QStringLiteral("\n                overkill=%1%, underkill=%2%")
                    .arg(double(s.o) * 100.0 / double(s.t), 6, 'g', 4)
                    .arg(double(s.u) * 100.0 / double(s.t), 6, 'g', 4) +
                QStringLiteral("\n\n");
        // The closing figure is the plain mean of the summed rates: types at 80% and 100% give
        // 90%, whatever their chip counts.
        total += double(s.m) * 100.0 / double(s.t);
    }
    text += QStringLiteral("\n------------- total accuracy %1%-----------------\n\n\n")
                .arg(QString::number(total / sums.size(), 'g', 6));
    return text;
}

QSettings* openIniFile(const QString& path, QObject* parent)
{
    // The parent deletes the object; with a null parent the caller must.
    return new QSettings(path, ovIniFile::savedFormat(), parent);
}

QSettings* openToolSettings(QObject* parent)
{
    // QSettings derives the file's place from the scope and these two names, so changing either
    // would leave the user's stored settings behind.
    return new QSettings(ovIniFile::savedFormat(), QSettings::UserScope, QStringLiteral("ORVI"),
                         QStringLiteral("KardoTesting"), parent);
}

bool saveIniFile(QSettings& file)
{
    return ovIniFile::save(file);
}

} // namespace ovbBatch
