// The item and defect tables of the board report, built as lines of cells.
#include "base/ovSettings.h"
#include "board/chiptools/ovb_3Sections.h"
#include "board/engine/ovPin.h"
#include "board/engine/ovbRobot.h"
#include "board/pintools/ovPin_old.h"
#include "board/pintools/ovb_QFP.h"
#include "board/ringtools/ovb_Ring.h"
#include "image/ovImage.h"
#include "image/ovVoid.h"
#include "reports/ovMTBoardReportFormat.h"

#include <QHash>

#include <array>
#include <initializer_list>

namespace {
// One column of the item table. The same entry supplies the header title, the settings key that
// turns the column on, and the column width. Two entries with the same key are switched together,
// which is how a value column and its tolerance column appear or disappear as a pair.
struct Position
{
    const char* title;
    const char* key;
    int width;
};

// The index into this table is the position used in the rest of the code: the Group numbers, the 0
// to 8 tests of the identity cells, 9 for the pin ID and 41 for the image path. Inserting or
// moving an entry means changing those numbers too, or values land under the wrong title.
const Position kPositions[ovMTBoardReportFormat::ItemPositions] = {
    {"NAME", "MT_Board_Report_Format_Check_Name", 3000},
    {"ID", "MT_Board_Report_Format_Check_ID", 2000},
    {"TYPE", "MT_Board_Report_Format_Check_Type", 3600},
    {"X(px)", "MT_Board_Report_Format_Check_X", 3000},
    {"Y(px)", "MT_Board_Report_Format_Check_Y", 3000},
    {"W(px)", "MT_Board_Report_Format_Check_W", 3000},
    {"H(px)", "MT_Board_Report_Format_Check_H", 3000},
    {"RESULT", "MT_Board_Report_Format_Check_Result", 2800},
    {"DEFECT", "MT_Board_Report_Format_Check_Defect", 4600},
    {"PIN_ID", "MT_Board_Report_Format_Check_Pin_ID", 3600},
    {"OVERHANG(Side)", "Evaluation_Report_Format_Check_OverhangSide", 2800},
    {"Tolerance", "Evaluation_Report_Format_Check_OverhangSide", 3600},
    {"OVERHANG(End)", "Evaluation_Report_Format_Check_OverhangEnd", 2800},
    {"Tolerance", "Evaluation_Report_Format_Check_OverhangEnd", 2800},
    {"LENGTH", "Evaluation_Report_Format_Check_Length", 2800},
    {"Tolerance", "Evaluation_Report_Format_Check_Length", 2800},
    {"ANGLE", "Evaluation_Report_Format_Check_Angle", 2800},
    {"Tolerance", "Evaluation_Report_Format_Check_Angle", 2000},
    {"AREA", "Evaluation_Report_Format_Check_Area", 3000},
    {"AREA(%)", "Evaluation_Report_Format_Check_AreaRatio", 4600},
    {"AREA(target)", "Evaluation_Report_Format_Check_AreaTarget", 4600},
    {"AREA(tolerance)", "Evaluation_Report_Format_Check_AreaTarget", 4600},
    {"VOLUME", "Evaluation_Report_Format_Check_Volume", 2800},
    {"VOLUME(%)", "Evaluation_Report_Format_Check_VolumeRatio", 3300},
    {"VOLUME(target)", "Evaluation_Report_Format_Check_VolumeTarget", 4300},
    {"VOLUME(tolerance)", "Evaluation_Report_Format_Check_VolumeTarget", 5000},
    {"SHORT", "Evaluation_Report_Format_Check_Short", 4600},
    {"SOLDER EDGE", "Evaluation_Report_Format_Check_SolderEdge", 4600},
    {"HEIGHT", "Evaluation_Report_Format_Check_Height", 4600},
    // Kept as earlier reports wrote it: tools that read these files match the exact title.
    {"HEIGHT(tolerance", "Evaluation_Report_Format_Check_Height", 4600},
    {"ROUNDNESS", "Evaluation_Report_Format_Check_Roundness", 4600},
    {"ROUNDNESS(tolerance)", "Evaluation_Report_Format_Check_Roundness", 4600},
    {"SOLDER BALLS", "Evaluation_Report_Format_Check_SolderBall", 4600},
    {"SIZE", "Evaluation_Report_Format_Check_Size", 4600},
    {"SIZE(tolerance)", "Evaluation_Report_Format_Check_Size", 4600},
    {"MORO", "Evaluation_Report_Format_Check_Moro", 4600},
    {"MANHATTAN", "Evaluation_Report_Format_Check_Manhattan", 4600},
    {"COUNT", "Evaluation_Report_Format_Check_Count", 4600},
    {"COUNT(tolerance)", "Evaluation_Report_Format_Check_Count", 4600},
    {"BOUNDARY", "Evaluation_Report_Format_Check_Boundary", 4600},
    {"VOID", "Evaluation_Report_Format_Check_Void", 4600},
    {"Image Path", "MT_Board_Report_Format_Check_ImagePath", 5500},
};

// Ordered by defect column, in step with the titles in defectHeaderTitles and the cases in
// forEachDefectRow. The three must change together because they share nothing but the index.
const char* const kDefectKeys[ovMTBoardReportFormat::DefectColumns] = {
    "MT_Board_Defect_Report_Format_Check_ID",       "MT_Board_Defect_Report_Format_Check_PinID",
    "MT_Board_Defect_Report_Format_Check_x",        "MT_Board_Defect_Report_Format_Check_y",
    "MT_Board_Defect_Report_Format_Check_Width",    "MT_Board_Defect_Report_Format_Check_Height",
    "MT_Board_Defect_Report_Format_Check_Area",     "MT_Board_Defect_Report_Format_Check_Diameter",
    "MT_Board_Defect_Report_Format_Check_VoidArea", "MT_Board_Defect_Report_Format_Check_VoidDiameter",
    "MT_Board_Defect_Report_Format_Check_Status",   "MT_Board_Defect_Report_Format_Check_NGReason",
};

// Evaluation groups: first position and number of cells.
enum Group
{
    // Each value is an index into kPositions, and the gap to the next one leaves room for the
    // cells of the group. OverhangSide takes 10 and 11, the value and its tolerance, so
    // OverhangEnd starts at 12.
    OverhangSide = 10,
    OverhangEnd = 12,
    Length = 14,
    Angle = 16,
    Area = 18,
    AreaRatio = 19,
    // Takes 20 and 21, the reference area and its limits. The measured area and the ratio are
    // groups of their own because they have separate settings keys.
    AreaTarget = 20,
    Volume = 22,
    VolumeRatio = 23,
    VolumeTarget = 24,
    Short = 26,
    SolderEdge = 27,
    Height = 28,
    Roundness = 30,
    SolderBall = 32,
    Size = 33,
    Moro = 35,
    Manhattan = 36,
    Count = 37,
    Boundary = 39,
    Void = 40
};

using Ticks = std::array<bool, ovMTBoardReportFormat::ItemPositions>;

// Reads the column choice from the settings in one pass. Callers take one copy per table, so the
// lines of a table agree on their columns even when the settings change later.
Ticks readTicks()
{
    Ticks t{};
    ovSettings* s = ovSettings::instance();
    for (int p = 0; p < ovMTBoardReportFormat::ItemPositions; ++p)
        t[size_t(p)] = s->value(QString::fromLatin1(kPositions[p].key), true).toBool();
    return t;
}

QString num(double v)
{
    return ovReportCells::general(v);
}

QString num(int v)
{
    return ovReportCells::number(v);
}

// "(a~b)", the range of a target, written in one go: every pin has two.
QString range(int from, int to)
{
    // 32 characters are enough: two ints of up to 11 characters each, sign included, plus the
    // brackets and the tilde make 25.
    char16_t buffer[32];
    // The text is built backwards from the end of the buffer because digits come out lowest first.
    // That is why the closing bracket is written first and "to" comes before "from".
    char16_t* at = buffer + 32;
    auto digits = [&at](int value) {
        // Negating in unsigned arithmetic keeps the smallest int valid: -2147483648 has no
        // positive int counterpart, but its magnitude 2147483648 fits in a quint32.
        quint32 magnitude = value < 0 ? 0u - quint32(value) : quint32(value);
        // The digit is written before the test, so a value of 0 still gives "0" and not an empty
        // text.
        do
        {
            *--at = char16_t(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (value < 0)
            *--at = u'-';
    };
    *--at = u')';
    digits(to);
    *--at = u'~';
    digits(from);
    *--at = u'(';
    // The length is what lies between the write position and the buffer end. For (80~120) that is
    // 8 characters. This constructor copies them, so the local buffer may go out of scope.
    return QString(reinterpret_cast<const QChar*>(at), int(buffer + 32 - at));
}

// A property that may be stored as an integer or a real: integers stay integers.
QString num(const QVariant& v)
{
    bool isInt = false;
    const int i = v.toInt(&isInt);
    // toInt also succeeds on a real and rounds it, so the type has to be checked as well. A stored
    // double 2.7 would otherwise print as 3.
    if (isInt && v.type() != QVariant::Double)
        return ovReportCells::number(i);
    return num(v.toDouble());
}

// Reads a per-section list that may be shorter than the section number. A missing entry counts as
// 0, which robotSection then turns into 1 where the value serves as a divisor.
int at(const QVector<int>& values, int i)
{
    return (i >= 0 && i < values.size()) ? values.at(i) : 0;
}

// The evaluation cells of one line: values by group; a ticked group without values is fillers.
// Every pin of a ball array has its own, so the values are kept in place, one string per
// position, and moved into the line.
class EvalCells
{
public:
    // Stores the cells from the first position of the group onwards and remembers how many there
    // are. For Length with two cells, positions 14 and 15 are filled and the count at 14 becomes
    // 2. Setting a group again replaces its earlier values.
    void set(Group g, std::initializer_list<QString> cells)
    {
        int i = int(g);
        for (const QString& cell : cells)
            if (i < ovMTBoardReportFormat::ItemPositions)
                m_cells[size_t(i++)] = cell;
        m_count[size_t(g)] = quint8(i - int(g));
    }
    // Turns the robot's result text into a yes or no cell. The word is searched for anywhere in
    // the text and with its exact case, so a result naming several defects answers yes for each of
    // them.
    void status(Group g, const QString& resultText, const QString& word, const QString& yes, const QString& no)
    {
        // A robot that was not inspected passed no check: its cell stays empty.
        if (resultText == ovbRobot::notInspectedText())
            set(g, {ovReportCells::filler()});
        else
            set(g, {resultText.contains(word) ? yes : no});
    }
    // Writes positions from..to (inclusive) in order; the values are moved out.
    void write(ovReportLine& line, const Ticks& ticks, int from, int to)
    {
        // Fillers keep the line aligned with the header: a column that is ticked but has no value
        // for this robot must still take up its cell, or the cells after it would shift to the
        // left.
        const QString filler = ovReportCells::filler();
        for (int p = from; p <= to;)
        {
            int width = 1;
            while (p + width <= to && kPositions[p + width].key == kPositions[p].key)
                ++width;
            if (ticks[size_t(p)])
            {
                // Counts are stored at the first position of a group and start at 0, so a group
                // that was not set comes out as fillers. Since the strings are moved out here, an
                // EvalCells object is meant to be written once for a given range.
                const int count = m_count[size_t(p)];
                for (int i = 0; i < width; ++i)
                    line << (i < count ? std::move(m_cells[size_t(p + i)]) : filler);
            }
            p += width;
        }
    }

private:
    // Indexed by position like kPositions, so the order of the set calls does not matter; write
    // alone decides the order of the cells.
    std::array<QString, ovMTBoardReportFormat::ItemPositions> m_cells;
    std::array<quint8, ovMTBoardReportFormat::ItemPositions> m_count{};
};

// Measured area and volume with their reference values and limits, for one section, pin or set of
// leads. The functions that fill it keep both bases different from 0, because the ratios divide by
// them.
struct SectionValues
{
    int area = 0, areaBase = 1, areaMin = 0, areaMax = 0;
    int volume = 0, volumeBase = 1, volumeMin = 0, volumeMax = 0;
    // The ratio is a percentage of the reference: an area of 450 against a base of 600 gives 75.
    // Starting with 100.0 makes the whole expression a double, so neither integer division nor int
    // overflow can spoil it.
    double areaRatio() const { return 100.0 * area / areaBase; }
    double volumeRatio() const { return 100.0 * volume / volumeBase; }
};

// Collects the values of section s of a robot. The base comes from a fixed property when the
// matching switch is on, otherwise from the robot's own list for that section. The mlcc flag is
// needed because those robots keep the switches and bases under different property names.
SectionValues robotSection(const ovbRobot* r, int s, bool mlcc)
{
    SectionValues v;
    v.area = r->measuredLandAreaValue(s);
    v.volume = r->measuredLandVolumeValue(s);
    if (mlcc)
    {
        v.areaBase = r->property("isUseAreaBase").toBool() ? r->property("AreaBase").toInt() : at(r->ParaLandArea, s);
        v.volumeBase =
            r->property("isUseVolumeBase").toBool() ? r->property("VolumeBase").toInt() : at(r->ParaLandVolume, s);
    }
    else
    {
        v.areaBase = r->property("UseBaseArea").toBool() ? r->property("BaseArea").toInt() : at(r->ParaLandArea, s);
        v.volumeBase =
            r->property("UseBaseVolume").toBool() ? r->property("BaseVolume").toInt() : at(r->ParaLandVolume, s);
    }
    // A missing list entry or an unset property yields 0. The base becomes 1 so that the ratio
    // stays finite, and the report then shows 1 as the target as well.
    if (v.areaBase == 0)
        v.areaBase = 1;
    if (v.volumeBase == 0)
        v.volumeBase = 1;
    v.areaMin = at(r->ParaLandAreaMin, s);
    v.areaMax = at(r->ParaLandAreaMax, s);
    v.volumeMin = at(r->ParaLandVolumeMin, s);
    v.volumeMax = at(r->ParaLandVolumeMax, s);
    return v;
}

// The counterpart of robotSection for a single pin. Index 0 is the measured value, index 2 the
// base used when the pin's switch is on, and index 1 the reference used otherwise.
SectionValues pinSection(const ovPin* pin)
{
    SectionValues v;
    v.area = int(pin->areaSize(0));
    v.areaBase = int(pin->useBaseArea() ? pin->areaSize(2) : pin->areaSize(1));
    v.volume = int(pin->volumeSize(0));
    v.volumeBase = int(pin->useBaseVolume() ? pin->volumeSize(2) : pin->volumeSize(1));
    // The test comes after the conversion to int on purpose: a base of 0.6 is cut to 0 there and
    // would still be a division by zero.
    if (v.areaBase == 0)
        v.areaBase = 1;
    if (v.volumeBase == 0)
        v.volumeBase = 1;
    v.areaMin = int(pin->areaMin());
    v.areaMax = int(pin->areaMax());
    v.volumeMin = int(pin->volumeMin());
    v.volumeMax = int(pin->volumeMax());
    return v;
}

// A QFP robot measures and judges each of its leads and never its own land area, which stays
// 0: its area cells give the leads' area together (measured, and the reference areas the
// template's leads carry) and its volume cells the leads' darkness over all their pixels (a
// lead's volume is its darkness per pixel). The limits are the ones every lead is held to.
SectionValues leadSection(const ovb_QFP* q)
{
    // Taken for the limits of section 0. The area, the volume and both bases are replaced below
    // with the sums over the leads.
    SectionValues v = robotSection(q, 0, false);
    const auto sum = [](const QList<ovPin_old*>& leads, double* area, double* volume) {
        *area = 0;
        *volume = 0;
        for (const ovPin_old* lead : leads)
        {
            // The lists may hold null entries; these add nothing to the sums.
            if (!lead)
                continue;
            *area += lead->area;
            *volume += lead->volume * lead->area;
        }
    };
    double area = 0, volume = 0, refArea = 0, refVolume = 0;
    sum(q->measuredLeads, &area, &volume);
    sum(q->leads, &refArea, &refVolume);
    v.area = int(area);
    // With no measured lead the area is 0 and the volume is reported as 0 instead of being
    // divided.
    v.volume = area > 0 ? int(volume / area) : 0;
    // Tests for at least 1, not just above 0, since the conversion to int would cut a smaller
    // reference to 0 and leave the ratio without a valid divisor.
    v.areaBase = refArea >= 1 ? int(refArea) : 1;
    v.volumeBase = refArea > 0 && refVolume / refArea >= 1 ? int(refVolume / refArea) : 1;
    return v;
}

// The rectangle, polygon and QFP robots: their section 0.
EvalCells landCells(const ovbRobot* r, int type)
{
    // Groups are set only when their check is switched on. What is left unset here shows up as
    // fillers if its column is ticked, so the line has the same width whatever the robot checks.
    EvalCells e;
    const QString result = r->resultText();
    auto prop = [r](const char* name) { return r->property(name); };
    const bool polygon = type == RobotPolygon;
    if (type != RobotQFP)
    {
        // Polygon robots write some limits differently from the rectangle: a side overhang limit
        // of 5 reads "5" for a polygon and "(~5)" for a rectangle. The roundness and area limits
        // below differ in the same way.
        const QString tol = polygon ? QStringLiteral("%1") : QStringLiteral("(~%1)");
        if (prop("CheckSideOverhang").toBool())
            e.set(OverhangSide, {num(prop("SideOverhang")), tol.arg(num(prop("SideOverhangOffset")))});
        if (prop("CheckEndOverhang").toBool())
            e.set(OverhangEnd, {num(prop("EndOverhang")), tol.arg(num(prop("EndOverhangOffset")))});
        if (prop("CheckLength").toBool())
        {
            // The reference length is either the fixed base or the stored chip length. Both
            // offsets are added to it, so a lower limit below the reference needs a negative
            // minimum: 120 with -5 and 8 gives (115~128).
            const double l = prop(prop("UseBaseLength").toBool() ? "BaseLength" : "ChipsetLength_Temp").toDouble();
            e.set(Length, {num(prop("ChipsetLength")), QStringLiteral("(%1~%2)")
                                                           .arg(num(l + prop("LengthOffsetMin").toDouble()))
                                                           .arg(num(l + prop("LengthOffsetMax").toDouble()))});
        }
        if (prop("CheckAngle").toBool())
        {
            // The angle has one offset for both directions, unlike the length: a reference of 90
            // with an offset of 5 gives (85~95).
            const double g = prop(prop("UseBaseAngle").toBool() ? "BaseAngle" : "AngleInTemplate").toDouble();
            const double off = prop("AngleOffset").toDouble();
            e.set(Angle, {num(prop("AngleInImage")), QStringLiteral("(%1~%2)").arg(num(g - off)).arg(num(g + off))});
        }
        if (r->IsInspectRoundness)
            e.set(Roundness, {num(r->measuredRoundness),
                              (polygon ? QStringLiteral("%1~") : QStringLiteral("(%1~)")).arg(num(r->LandRoundness))});
        if (r->IsInspectCount)
            e.set(Count, {num(r->measuredLandCount(0)), QStringLiteral("(%1~)").arg(r->LandCountMinSize)});
    }
    // Stays null for the other types and also when the cast fails; the robot's own section 0 is
    // then reported in place of the leads.
    const auto* qfp = type == RobotQFP ? qobject_cast<const ovb_QFP*>(r) : nullptr;
    const SectionValues v = qfp ? leadSection(qfp) : robotSection(r, 0, false);
    if (r->IsInspectSize)
    {
        e.set(Area, {num(v.area)});
        e.set(AreaTarget,
              {num(v.areaBase),
               (polygon ? QStringLiteral("(%1~%2)") : QStringLiteral("(%1%~%2%)")).arg(v.areaMin).arg(v.areaMax)});
    }
    // The ratio has a switch of its own, so it can be filled while AREA and its target stay empty,
    // and the other way round.
    if (r->IsUseAreaRatio)
        e.set(AreaRatio, {num(v.areaRatio())});
    if (r->IsInspectVolume)
    {
        e.set(Volume, {num(v.volume)});
        e.set(VolumeTarget, {num(v.volumeBase), QStringLiteral("(%1%~%2%)").arg(v.volumeMin).arg(v.volumeMax)});
    }
    if (r->IsUseVolumeRatio)
        e.set(VolumeRatio, {num(v.volumeRatio())});
    // The short check is reported here for QFP robots alone; the rectangle and the polygon leave
    // that cell to the filler.
    if (type == RobotQFP && r->IsInspectShort)
        e.status(Short, result, QStringLiteral("Short"), QStringLiteral("Short"), QStringLiteral("No Short"));
    if (prop("CheckBoundary").toBool())
        e.status(Boundary, result, QStringLiteral("Boundary"), QStringLiteral("Boundary"),
                 QStringLiteral("No Boundary"));
    return e;
}

// Cells for one land of a chip robot. The measured values belong to the given section, but the
// edge, Moro, Manhattan and boundary cells come from the result text of the whole robot, so both
// land lines show the same verdict there.
EvalCells mlccCells(const ovbRobot* r, int section)
{
    EvalCells e;
    const QString result = r->resultText();
    const SectionValues v = robotSection(r, section, true);
    if (r->IsInspectSize)
    {
        e.set(Area, {num(v.area)});
        e.set(AreaTarget, {num(v.areaBase), QStringLiteral("(%1%~%2%)").arg(v.areaMin).arg(v.areaMax)});
    }
    if (r->IsUseAreaRatio)
        e.set(AreaRatio, {num(v.areaRatio()) + QLatin1Char('%')});
    if (r->IsInspectVolume)
    {
        e.set(Volume, {num(v.volume)});
        e.set(VolumeTarget, {num(v.volumeBase), QStringLiteral("(%1%~%2%)").arg(v.volumeMin).arg(v.volumeMax)});
    }
    if (r->IsUseVolumeRatio)
        e.set(VolumeRatio, {num(v.volumeRatio()) + QLatin1Char('%')});
    if (r->property("IsCheckEdge").toBool())
        e.status(SolderEdge, result, QStringLiteral("Edge"), QStringLiteral("Edge"), QStringLiteral("No Edge"));
    if (r->property("CheckMoro").toBool())
        e.status(Moro, result, QStringLiteral("Moro"), QStringLiteral("Moro"), QStringLiteral("No Moro"));
    if (r->property("CheckManhattan").toBool())
        e.status(Manhattan, result, QStringLiteral("Manhattan"), QStringLiteral("Manhattan"),
                 QStringLiteral("No Manhattan"));
    if (r->property("CheckBoundary").toBool())
        e.status(Boundary, result, QStringLiteral("Boundary"), QStringLiteral("Boundary"),
                 QStringLiteral("No Boundary"));
    return e;
}

// What the pin lines read of their robot, read once per robot rather than once per pin.
struct PinRobot
{
    // Resolves the result text and the two property lookups, which go by name, ahead of the pin
    // loop. The object keeps a plain pointer to the robot and must not outlive it.
    explicit PinRobot(const ovbRobot* robot)
        : r(robot), result(robot->resultText()), checkShort(robot->property("IsCheckShort").toBool()),
          checkBoundary(robot->property("IsCheckBoundary").toBool())
    {}
    const ovbRobot* r;
    QString result;
    bool checkShort;
    bool checkBoundary;
};

// Cells for one pin. Area, volume, height and void come from the pin, but the switches for the
// ratios and the short and boundary verdicts belong to the robot and are the same on each of its
// pin lines.
EvalCells pinCells(const PinRobot& robot, const ovPin* pin, bool bga)
{
    EvalCells e;
    const ovbRobot* r = robot.r;
    const QString& result = robot.result;
    const SectionValues v = pinSection(pin);
    if (pin->checkArea())
        e.set(Area, {num(v.area)});
    if (r->IsUseAreaRatio)
        e.set(AreaRatio, {num(v.areaRatio())});
    if (bga ? r->IsUseAreaRatio : pin->checkArea())
        e.set(AreaTarget, {num(v.areaBase), range(v.areaMin, v.areaMax)});
    if (pin->checkVolume())
    {
        e.set(Volume, {num(v.volume)});
        e.set(VolumeTarget, {num(v.volumeBase), range(v.volumeMin, v.volumeMax)});
    }
    if (r->IsUseVolumeRatio)
        e.set(VolumeRatio, {num(v.volumeRatio())});
    // Section robots end here: short is the last cell they can fill. The overhang, height,
    // boundary and void cells below are for ball arrays.
    if (!bga)
    {
        if (robot.checkShort)
            e.status(Short, result, QStringLiteral("Short"), QStringLiteral("Short"), QStringLiteral("No Short"));
        return e;
    }
    // No inspection measures a pin's own overhang yet: the value cell stays empty (a filler)
    // under its tolerance instead of showing a number nobody measured.
    if (pin->isCheckSideOverhang())
        e.set(OverhangSide, {ovReportCells::filler(), QStringLiteral("(~%1)").arg(pin->sideOverhang())});
    if (pin->isCheckEndOverhang())
        e.set(OverhangEnd, {ovReportCells::filler(), QStringLiteral("(~%1)").arg(pin->endOverhang())});
    if (pin->checkSolderHeight())
        e.set(Height, {num(pin->solderHeight(0)),
                       QStringLiteral("(%1~%2)").arg(num(pin->solderHeightMin())).arg(num(pin->solderHeightMax()))});
    if (robot.checkBoundary)
        e.status(Boundary, result, QStringLiteral("Boundary"), QStringLiteral("Boundary"),
                 QStringLiteral("No Boundary"));
    if (pin->checkVoid())
        e.set(Void, {num(100.0 * pin->property("DefectTotalRatio").toDouble())});
    return e;
}

// Builds the cells of positions 0 to 8 that are ticked. They must be appended in position order,
// because a line holds no positions, just cells in sequence. The line is reserved for the full
// width as the callers go on appending to it.
ovReportLine identityCells(const ovbRobot* r, const Ticks& t)
{
    ovReportLine line;
    line.reserve(ovMTBoardReportFormat::ItemPositions);
    if (t[0])
        line << r->name();
    if (t[1])
        line << ovReportCells::number(r->id());
    if (t[2])
    {
        const auto* chip = qobject_cast<const ovb_3Sections*>(r);
        // Chip robots are named after their kind and not by typeName. If the cast fails, the cell
        // says L Chip.
        if (r->typeId() == RobotMLCC)
            line << (chip && chip->NSection_IsRChip ? QStringLiteral("R Chip") : QStringLiteral("L Chip"));
        else
            line << r->typeName();
    }
    const QRectF box = r->pointsBoundingRect();
    const double geometry[4] = {box.x(), box.y(), box.width(), box.height()};
    // The four geometry values match positions 3 to 6, X, Y, W and H, so the index into the array
    // plus 3 is the position to test.
    for (int i = 0; i < 4; ++i)
        if (t[size_t(3 + i)])
            line << ovReportCells::general(geometry[i]);
    if (t[7])
    {
        // Not inspected is tested first because such a robot has no verdict that could be read as
        // Good or NG.
        if (r->isNotInspected())
            line << ovbRobot::notInspectedText();
        else if (r->isResultSetByUser())
            line << (r->isResultGood() ? QStringLiteral("Overkill") : QStringLiteral("Underkill"));
        else
            line << (r->isResultGood() ? QStringLiteral("Good") : QStringLiteral("NG"));
    }
    if (t[8])
        line << r->resultText();
    return line;
}

// Keeps the entries that really are ovPin objects. Both forEachItemRow and itemLineCount go
// through this function, which keeps the number of pin lines and the announced count equal.
QList<const ovPin*> pinsOf(ovbRobot* r)
{
    QList<const ovPin*> pins;
    for (QObject* o : r->pins())
        if (const auto* pin = qobject_cast<const ovPin*>(o))
            pins << pin;
    return pins;
}
} // namespace

QString ovMTBoardReportFormat::itemKey(int position)
{
    return (position >= 0 && position < ItemPositions) ? QString::fromLatin1(kPositions[position].key) : QString();
}

// Returns the title without looking at the settings, so it also answers for columns that are not
// ticked. A position outside the table gives a null string, as in the other lookups by index.
QString ovMTBoardReportFormat::itemTitle(int position)
{
    return (position >= 0 && position < ItemPositions) ? QString::fromLatin1(kPositions[position].title) : QString();
}

int ovMTBoardReportFormat::itemWidth(int position)
{
    return (position >= 0 && position < ItemPositions) ? kPositions[position].width : 0;
}

QString ovMTBoardReportFormat::defectKey(int column)
{
    return (column >= 0 && column < DefectColumns) ? QString::fromLatin1(kDefectKeys[column]) : QString();
}

// The number of ticked columns, which is also the number of titles itemHeaderTitles returns under
// the same settings.
int ovMTBoardReportFormat::itemCount()
{
    const Ticks t = readTicks();
    return int(std::count(t.begin(), t.end(), true));
}

QStringList ovMTBoardReportFormat::itemHeaderTitles()
{
    const Ticks t = readTicks();
    QStringList titles;
    // The widths are collected along with the titles. Clearing them first keeps a column that has
    // since been unticked from leaving its width behind.
    m_itemWidths.clear();
    for (int p = 0; p < ItemPositions; ++p)
        if (t[size_t(p)])
        {
            titles << QString::fromLatin1(kPositions[p].title);
            m_itemWidths.insert(p, kPositions[p].width);
        }
    return titles;
}

// Returns what the last call of itemHeaderTitles stored, so the header has to be requested first;
// before that there are no widths here.
QList<int> ovMTBoardReportFormat::itemColumnWidths() const
{
    return m_itemWidths.values();
}

// Walks through the robots of the image and hands over the finished lines of one robot per call,
// so the caller need not hold the whole table. Simple robots give one line, rings one per ball,
// and pin and chip robots a summary line followed by detail lines.
void ovMTBoardReportFormat::forEachItemRow(const ovImage* image, const std::function<void(const ovReportLines&)>& take)
{
    if (!image)
        return;
    const Ticks t = readTicks();
    // The full width of a line in cells. The summary line is padded by it and the detail lines
    // reserve room for it.
    const int n = int(std::count(t.begin(), t.end(), true));
    const QString path = image->fullPath();
    const bool pathTicked = t[41];
    const QString filler = ovReportCells::filler();

    for (ovMTBase* tool : image->measurementTools())
    {
        auto* r = qobject_cast<ovbRobot*>(tool);
        // Tools that are not robots, and robots with usage 64, get no lines. itemLineCount makes
        // the same test, and the two have to stay alike.
        if (!r || r->usage() == 64)
            continue;
        const int type = r->typeId();
        ovReportLines lines;
        ovReportLine first = identityCells(r, t);
        const int k = int(first.size());
        auto summary = [&](bool mlcc) {
            // Pads the columns between the identity cells and the last one, which is left for the
            // path. With all 42 columns ticked there are 9 identity cells, so 32 fillers follow
            // and the path becomes cell 42.
            for (int i = 0; i < n - k - 1; ++i)
                first << filler;
            if (pathTicked)
                first << path;
            else if (mlcc)
                first << filler;
            lines << first;
        };
        auto detailStart = [&](const ovPin* pin) {
            ovReportLine line;
            line.reserve(n);
            // A pin line shows the pin's own result and defect under RESULT and DEFECT when those
            // columns are chosen; every other identity column is empty.
            for (int p = 0; p <= 8; ++p)
            {
                if (!t[size_t(p)])
                    continue;
                // The pins of a robot that was not inspected keep no verdict of their own.
                if (pin && (p == 7 || p == 8) && r->isNotInspected())
                    line << ovbRobot::notInspectedText();
                else if (pin && p == 7)
                    line << (pin->pinStatus() == 2 ? QStringLiteral("NG") : QStringLiteral("Good"));
                else if (pin && p == 8)
                    line << pin->statusText();
                else
                    line << filler;
            }
            return line;
        };

        switch (type)
        {
        case RobotRect:
        case RobotPolygon:
        case RobotQFP: {
            if (t[9])
                first << QStringLiteral("1");
            // Covers the evaluation positions 10 to 40; 9 was handled just above and 41, the path,
            // follows.
            landCells(r, type).write(first, t, 10, 40);
            if (pathTicked)
                first << path;
            lines << first;
            break;
        }
        case RobotRing: {
            const auto* ring = qobject_cast<const ovb_Ring*>(r);
            const QList<double> balls = ring ? ring->matchedBallSizes : QList<double>();
            if (t[9])
                first << QStringLiteral("1");
            // A ring has no values in these columns, so an empty set of cells is written purely
            // for the fillers up to roundness.
            EvalCells none;
            none.write(first, t, 10, 31);
            // The number of cells in front of the ball columns. With everything ticked that is 9
            // identity cells, the pin ID and 22 evaluation cells, 32 in total. The lines of the
            // further balls start with that many fillers.
            const int before = int(first.size());
            auto ballCells = [&](ovReportLine& line, int i) {
                EvalCells e;
                // A negative index stands for a ring without matched balls and must be caught
                // before balls.at(i) is reached.
                if (i >= 0 && r->IsInspectSolderBall)
                {
                    e.set(SolderBall, {num(i)});
                    e.set(Size, {num(balls.at(i)), QStringLiteral("(~%1)").arg(r->SolderBallMinSize)});
                }
                e.write(line, t, 32, 40);
                if (pathTicked)
                    line << path;
            };
            // The first ball shares the line with the identity cells, so a ring gives one line
            // even when it has no balls. The loop below therefore starts at 1.
            ballCells(first, balls.isEmpty() ? -1 : 0);
            lines << first;
            for (int i = 1; i < balls.size(); ++i)
            {
                ovReportLine line;
                for (int j = 0; j < before; ++j)
                    line << filler;
                ballCells(line, i);
                lines << line;
            }
            break;
        }
        case RobotNSections:
        case RobotBGA: {
            const bool bga = type == RobotBGA;
            summary(false);
            const PinRobot facts(r);
            for (const ovPin* pin : pinsOf(r))
            {
                // For a ball array the pin's own result and defect go into the line. For a section
                // robot no pin is passed and these cells stay empty.
                ovReportLine line = detailStart(bga ? pin : nullptr);
                if (t[9])
                    line << ovReportCells::number(pin->id());
                pinCells(facts, pin, bga).write(line, t, 10, 40);
                if (pathTicked)
                    line << filler;
                lines << line;
            }
            break;
        }
        case RobotMLCC: {
            summary(true);
            for (int land = 1; land <= 2; ++land)
            {
                ovReportLine line = detailStart(nullptr);
                if (t[9])
                    line << ovReportCells::number(land);
                // The two lands are sections 0 and 2 of the robot; section 1 is not reported.
                mlccCells(r, land == 1 ? 0 : 2).write(line, t, 10, 40);
                if (pathTicked)
                    line << filler;
                lines << line;
            }
            break;
        }
        default:
            // Goes on with the next tool, not just out of the switch, so take is not called with
            // an empty set of lines for a type that has no layout.
            continue;
        }
        take(lines);
    }
}

QStringList ovMTBoardReportFormat::defectHeaderTitles(const ovImage* image)
{
    // Lengths carry the calibrated unit only if the image has a calibration; without an image or a
    // calibration they are labelled as pixels.
    const QString unit = (image && image->isCalibrated()) ? image->caliTargetUnitShort() : QStringLiteral("px");
    const QStringList all = {QStringLiteral("ID"),
                             QStringLiteral("PIN ID"),
                             QStringLiteral("X(%1)").arg(unit),
                             QStringLiteral("Y(%1)").arg(unit),
                             QStringLiteral("W(%1)").arg(unit),
                             QStringLiteral("H(%1)").arg(unit),
                             tr("Area(%1%2)").arg(unit).arg(QChar(0x00B2)),
                             QStringLiteral("Dia.(%1)").arg(unit),
                             QStringLiteral("V. Area(%)"),
                             QStringLiteral("V. Dia.(%)"),
                             QStringLiteral("Status"),
                             QStringLiteral("NG Reason")};
    QStringList titles;
    ovSettings* s = ovSettings::instance();
    for (int c = 0; c < DefectColumns; ++c)
        if (s->value(QString::fromLatin1(kDefectKeys[c]), true).toBool())
            titles << all.at(c);
    return titles;
}

// Produces one row per void of a ball array, in the order of the robot's list, and passes it on at
// once. Other robot types have no defect table and give no rows.
void ovMTBoardReportFormat::forEachDefectRow(const ovbRobot* robot, const std::function<void(const QStringList&)>& take)
{

    if (!robot || robot->typeId() != RobotBGA)
        return;
    ovSettings* s = ovSettings::instance();
    bool on[DefectColumns];
    // The settings are read once ahead of the loop, since looking up twelve keys for each void
    // would be slow on a large array.
    for (int c = 0; c < DefectColumns; ++c)
        on[c] = s->value(QString::fromLatin1(kDefectKeys[c]), true).toBool();
    // A negative precision is raised to 0, so the numbers are then written without decimals.
    const int p = std::max(0, robot->precision());
    const ovImage* image = robot->image();
    // Without an image there is no calibration to apply, and the value is passed through
    // unchanged.
    auto length = [image](double v) { return image ? image->calibratedLength(v) : v; };
    auto fixed = [p](double v) { return ovReportCells::fixed(v, p); };
    const QString good = tr("Good");
    const QList<ovVoid*> voids = robot->voids();

    for (ovVoid* v : voids)
    {
        if (!v)
            continue;
        // Only the chosen columns are formatted: a ball array has thousands of voids.
        QStringList row;
        row.reserve(DefectColumns);
        for (int c = 0; c < DefectColumns; ++c)
        {
            if (!on[c])
                continue;
            switch (c)
            {
            case 0:
                row << ovReportCells::number(v->number());
                break;
            case 1:
                row << ovReportCells::number(v->pinId());
                break;
            case 2:
                // Reports the centre of the void and not its corner: x 100 with a width of 20
                // gives 110. The centre is worked out first and then converted to the calibrated
                // unit.
                row << fixed(length(v->x() + v->w() * 0.5));
                break;
            case 3:
                row << fixed(length(v->y() + v->h() * 0.5));
                break;
            case 4:
                row << fixed(length(v->w()));
                break;
            case 5:
                row << fixed(length(v->h()));
                break;
            case 6:
                // An area needs its own conversion because it scales with the square of the length
                // factor; length() would be wrong here.
                row << fixed(image ? image->calibratedArea(v->area()) : v->area());
                break;
            case 7:
                row << fixed(length(v->diameter()));
                break;
            case 8:
                // The ratios are stored as fractions: 0.25 is written as 25, matching the percent
                // sign in the column title.
                row << fixed(v->areaRatio() * 100.0);
                break;
            case 9:
                row << fixed(v->diameterRatio() * 100.0);
                break;
            case 10:
                row << (v->isNG() ? QStringLiteral("NG") : QStringLiteral("Good"));
                break;
            default:
                // Column 11, the reason. A void without a text of its own shows the translated
                // word for good, whereas the status column before it keeps fixed English words.
                row << (v->ngText().isEmpty() ? good : v->ngText());
                break;
            }
        }
        take(row);
    }
}

// Gathers the lines of the whole image in memory, one entry per robot. Use forEachItemRow directly
// where the lines can be written out as they come.
QList<ovReportLines> ovMTBoardReportFormat::itemRows(const ovImage* image)
{
    QList<ovReportLines> rows;
    forEachItemRow(image, [&rows](const ovReportLines& lines) { rows << lines; });
    return rows;
}

QList<QStringList> ovMTBoardReportFormat::defectRows(const ovbRobot* robot)
{
    QList<QStringList> rows;
    // The size is an upper bound, as null voids are counted here but give no row.
    if (robot)
        rows.reserve(robot->voids().size());
    forEachDefectRow(robot, [&rows](const QStringList& row) { rows << row; });
    return rows;
}

// Gives the number of rows forEachDefectRow will produce without formatting any. Null entries are
// taken off because that function skips them.
int ovMTBoardReportFormat::defectRowCount(const ovbRobot* robot)
{
    if (!robot || robot->typeId() != RobotBGA)
        return 0;
    const QList<ovVoid*> voids = robot->voids();
    return int(voids.size() - voids.count(nullptr));
}

int ovMTBoardReportFormat::itemLineCount(const ovImage* image)
{
    // Follows the layouts of forEachItemRow line for line.
    int count = 0;
    if (!image)
        return count;
    for (ovMTBase* tool : image->measurementTools())
    {
        auto* r = qobject_cast<ovbRobot*>(tool);
        if (!r || r->usage() == 64)
            continue;
        switch (r->typeId())
        {
        case RobotRect:
        case RobotPolygon:
        case RobotQFP:
            count += 1;
            break;
        case RobotRing: {
            const auto* ring = qobject_cast<const ovb_Ring*>(r);
            // The first line is there with or without balls, and further balls add one line each:
            // 0 or 1 ball gives 1, 4 balls give 4.
            count += ring ? std::max(1, int(ring->matchedBallSizes.size())) : 1;
            break;
        }
        case RobotNSections:
        case RobotBGA:
            // The summary line plus one line per pin.
            count += 1 + int(pinsOf(r).size());
            break;
        case RobotMLCC:
            // The summary line and the two land lines.
            count += 3;
            break;
        default:
            break;
        }
    }
    return count;
}
