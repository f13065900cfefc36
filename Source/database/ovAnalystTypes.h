#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

// The result type of a recorded image, as stored in the statistics database's
// inspectionResult column and in its result-type table.
enum _ANALYST_INSPECTION_STATUS
{
    ANALYST_GOOD = 1,
    ANALYST_NG = 2,
    ANALYST_OVER_KILL = 3,
    ANALYST_UNDER_KILL = 4,
    ANALYST_ALIGNMENT_ERROR = 5,
    ANALYST_NO_OBJECT = 6,
    ANALYST_ALIGNMENT_TO_GOOD = 7,
    ANALYST_ALIGNMENT_TO_NG = 8,
    ANALYST_UNKNOWN_ERROR = 9
};

// An operator's judgement of one image: the values of the image's manual status bits.
enum IMAGE_READY_FOR_INSPECTION
{
    IMAGE_JUDGED_GOOD = 8,
    IMAGE_JUDGED_NG = 16
};

// The image status bits the statistics read (ovImage::statusFlags).
namespace ovAnalystFlags {
constexpr int NoObject = 0x1;
constexpr int AlignmentError = 0x2;
constexpr int NoTemplate = 0x4;
constexpr int ManualGood = 0x8;
constexpr int ManualNG = 0x10;
} // namespace ovAnalystFlags

struct GroupInfo
{
    int ID = -1;
    QString groupName;
};

struct TemplateInfo
{
    int ID = -1;
    QString templateName;
    int groupID = -1;
};

struct ImageInfo
{
    QString imageID;
    QString imageName;
    int templateID = -1;
    int templateGroupID = -1;
    int trayID = -1;
    int inspectionResult = -1;
    int moduleNumber = -1;
};

struct TrayPeriod
{
    QDateTime startTime;
    QDateTime endTime;
};

// One template group's result counters: per tray, per module number (-1 without one), ten
// counters indexed by result type (0 unused).
struct GroupStatistics
{
    QString groupName;
    QMap<int, QMap<int, QList<int>>> trayModuleCounts;
    QMap<int, TrayPeriod> trayPeriods;
};

Q_DECLARE_METATYPE(_ANALYST_INSPECTION_STATUS)
Q_DECLARE_METATYPE(IMAGE_READY_FOR_INSPECTION)
