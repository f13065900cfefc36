// One solder ball of a BGA robot: its rectangle, fitted circle and contours, the switches and
// limits of every per-ball check, the measured values and the outcome.
//
// Nearly everything a pin knows is a Qt dynamic property whose name is also the attribute
// name of the pin's "Pin" element in a template file, so that values other parts of the
// system put on a pin travel with it. An absent property reads as 0, false or an empty text.
// Indexed values ("AreaSize%1" and the like) use index 0 for the image being inspected, 1 for
// the template's reference and 2 for the base value.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVector>

#include <opencv2/core/types.hpp>

#include <string_view>
#include <vector>

// The names of the pin properties the inspection and the drawing read for every pin, each with
// its place among a pin's remembered values (see ovPin::value).
namespace ovPinSlots {
inline constexpr std::string_view Names[] = {"ID",
                                             "Name",
                                             "PinStatus",
                                             "Precision",
                                             "X",
                                             "Y",
                                             "W",
                                             "H",
                                             "Bounding",
                                             "BoundingWidth",
                                             "BoundingHeight",
                                             "CheckArea",
                                             "CheckBounding",
                                             "CheckShort",
                                             "CheckSolderHeight",
                                             "CheckVolume",
                                             "CheckVoid",
                                             "IsCheckSideOverhang",
                                             "IsCheckEndOverhang",
                                             "AreaCompare",
                                             "AreaMin",
                                             "AreaMax",
                                             "AreaSize0",
                                             "AreaSize1",
                                             "AreaSize2",
                                             "UseBaseArea",
                                             "VolumeCompare",
                                             "VolumeMin",
                                             "VolumeMax",
                                             "VolumeSize0",
                                             "VolumeSize1",
                                             "VolumeSize2",
                                             "SolderHeight0",
                                             "SolderHeight1",
                                             "SolderHeight2",
                                             "SolderHeightMin",
                                             "SolderHeightMax",
                                             "SolderBKReference",
                                             "UseSolderBaseHeight",
                                             "CircleX0",
                                             "CircleY0",
                                             "CircleR0",
                                             "CircleRY0",
                                             "CircleX1",
                                             "CircleY1",
                                             "CircleR1",
                                             "CircleRY1",
                                             "Contour0Offset",
                                             "Contour1Offset"};
inline constexpr int Count = static_cast<int>(sizeof(Names) / sizeof(Names[0]));
// The place of a remembered name, -1 for any other.
constexpr int of(std::string_view name)
{
    for (int i = 0; i < Count; ++i)
        if (Names[i] == name)
            return i;
    return -1;
}
} // namespace ovPinSlots

class ovPin : public QObject
{
    Q_OBJECT
public:
    // Pins never get a QObject parent: the robot's pin list holds them and the pin manager
    // deletes them.
    ovPin();
    // Copies every dynamic property of the source (any object), then clears the edit marks.
    // Remark and status flags start empty. A source pin's remembered values and those of its
    // contour caches that are its stored texts read back come along: they are what reading the
    // copied properties would give.
    explicit ovPin(const QObject* source);

    // --- identity
    int id() const { return intAt<ovPinSlots::of("ID")>(); }
    void setId(int id) { putAt<ovPinSlots::of("ID")>(id); }
    QString name() const { return textAt<ovPinSlots::of("Name")>(); }
    void setName(const QString& name) { putAt<ovPinSlots::of("Name")>(name); }
    int parentImageType() const { return intValue("ParentImageType"); }
    int precision() const { return intAt<ovPinSlots::of("Precision")>(); }
    void setPrecision(int decimals) { putAt<ovPinSlots::of("Precision")>(decimals); }
    int pinStatus() const { return intAt<ovPinSlots::of("PinStatus")>(); }
    void setPinStatus(int status) { putAt<ovPinSlots::of("PinStatus")>(status); }

    // --- rectangle and search margins
    int bounding() const { return intAt<ovPinSlots::of("Bounding")>(); }
    void setBounding(int margin) { putAt<ovPinSlots::of("Bounding")>(margin); }
    // The stored width (height) margin when one was ever set, 0 included; else Bounding.
    int boundingWidth() const;
    int boundingHeight() const;
    void setBoundingWidth(int margin) { putAt<ovPinSlots::of("BoundingWidth")>(margin); }
    void setBoundingHeight(int margin) { putAt<ovPinSlots::of("BoundingHeight")>(margin); }
    // The pin's rectangle grown by its margins: the window the ball is searched in.
    QRectF boundingRect() const;
    void setBoundingRect(double x, double y, double w, double h);

    // --- check switches
    bool checkArea() const { return boolAt<ovPinSlots::of("CheckArea")>(); }
    void setCheckArea(bool on) { putAt<ovPinSlots::of("CheckArea")>(on); }
    bool checkBounding() const { return boolAt<ovPinSlots::of("CheckBounding")>(); }
    void setCheckBounding(bool on) { putAt<ovPinSlots::of("CheckBounding")>(on); }
    bool checkShort() const { return boolAt<ovPinSlots::of("CheckShort")>(); }
    void setCheckShort(bool on) { putAt<ovPinSlots::of("CheckShort")>(on); }
    bool checkSolderHeight() const { return boolAt<ovPinSlots::of("CheckSolderHeight")>(); }
    void setCheckSolderHeight(bool on) { putAt<ovPinSlots::of("CheckSolderHeight")>(on); }
    bool checkVoid() const { return boolAt<ovPinSlots::of("CheckVoid")>(); }
    void setCheckVoid(bool on) { putAt<ovPinSlots::of("CheckVoid")>(on); }
    bool checkVolume() const { return boolAt<ovPinSlots::of("CheckVolume")>(); }
    void setCheckVolume(bool on) { putAt<ovPinSlots::of("CheckVolume")>(on); }
    bool isCheckSideOverhang() const { return boolAt<ovPinSlots::of("IsCheckSideOverhang")>(); }
    void setCheckSideOverhang(bool on) { putAt<ovPinSlots::of("IsCheckSideOverhang")>(on); }
    bool isCheckEndOverhang() const { return boolAt<ovPinSlots::of("IsCheckEndOverhang")>(); }
    void setCheckEndOverhang(bool on) { putAt<ovPinSlots::of("IsCheckEndOverhang")>(on); }
    int sideOverhang() const { return intValue("SideOverhang"); }
    void setSideOverhang(int pixels) { put("SideOverhang", pixels); }
    int endOverhang() const { return intValue("EndOverhang"); }
    void setEndOverhang(int pixels) { put("EndOverhang", pixels); }

    // --- area
    int areaCompare() const { return intAt<ovPinSlots::of("AreaCompare")>(); }
    void setAreaCompare(int unit) { putAt<ovPinSlots::of("AreaCompare")>(unit); }
    double areaMin() const { return realAt<ovPinSlots::of("AreaMin")>(); }
    void setAreaMin(double v) { putAt<ovPinSlots::of("AreaMin")>(v); }
    double areaMax() const { return realAt<ovPinSlots::of("AreaMax")>(); }
    void setAreaMax(double v) { putAt<ovPinSlots::of("AreaMax")>(v); }
    double areaSize(int index) const { return realIndexed(AreaSizes, index); }
    void setAreaSize(double v, int index) { putIndexed(AreaSizes, index, v); }
    bool useBaseArea() const { return boolAt<ovPinSlots::of("UseBaseArea")>(); }
    void setUseBaseArea(bool on) { putAt<ovPinSlots::of("UseBaseArea")>(on); }

    // --- volume
    int volumeCompare() const { return intAt<ovPinSlots::of("VolumeCompare")>(); }
    void setVolumeCompare(int unit) { putAt<ovPinSlots::of("VolumeCompare")>(unit); }
    double volumeMin() const { return realAt<ovPinSlots::of("VolumeMin")>(); }
    void setVolumeMin(double v) { putAt<ovPinSlots::of("VolumeMin")>(v); }
    double volumeMax() const { return realAt<ovPinSlots::of("VolumeMax")>(); }
    void setVolumeMax(double v) { putAt<ovPinSlots::of("VolumeMax")>(v); }
    double volumeSize(int index) const { return realIndexed(VolumeSizes, index); }
    void setVolumeSize(double v, int index) { putIndexed(VolumeSizes, index, v); }
    bool useBaseVolume() const { return boolValue("UseBaseVolume"); }
    void setUseBaseVolume(bool on) { put("UseBaseVolume", on); }

    // --- height
    double solderHeight(int index) const { return realIndexed(SolderHeights, index); }
    void setSolderHeight(double v, int index) { putIndexed(SolderHeights, index, v); }
    double solderHeightMin() const { return realAt<ovPinSlots::of("SolderHeightMin")>(); }
    void setSolderHeightMin(double v) { putAt<ovPinSlots::of("SolderHeightMin")>(v); }
    double solderHeightMax() const { return realAt<ovPinSlots::of("SolderHeightMax")>(); }
    void setSolderHeightMax(double v) { putAt<ovPinSlots::of("SolderHeightMax")>(v); }
    double solderBKReference() const { return realAt<ovPinSlots::of("SolderBKReference")>(); }
    void setSolderBKReference(double v) { putAt<ovPinSlots::of("SolderBKReference")>(v); }
    double solderTargetHeight() const { return realValue("SolderTargetHeight"); }
    void setSolderTargetHeight(double v) { put("SolderTargetHeight", v); }
    int solderHeightCompare() const { return intValue("SolderHeightCompare"); }
    void setSolderHeightCompare(int mode) { put("SolderHeightCompare", mode); }
    bool useSolderBaseHeight() const { return boolAt<ovPinSlots::of("UseSolderBaseHeight")>(); }
    void setUseSolderBaseHeight(bool on) { putAt<ovPinSlots::of("UseSolderBaseHeight")>(on); }

    // --- voids
    int voidCompare() const { return intValue("VoidCompare"); }
    void setVoidCompare(int mode) { put("VoidCompare", mode); }
    int voidRatioBasedOn() const { return intValue("VoidRatioBasedOn"); }
    void setVoidRatioBasedOn(int basis) { put("VoidRatioBasedOn", basis); }
    double voidSize() const { return realValue("VoidSize"); }
    void setVoidSize(double v) { put("VoidSize", v); }
    double voidTotalMin() const { return realValue("VoidTotalMin"); }
    void setVoidTotalMin(double v) { put("VoidTotalMin", v); }

    // --- fitted circle (index 0 current, 1 reference)
    void circle(int index, double& x, double& y, double& r, double& ry) const;
    QPointF circleCenter(int index) const;
    double circleRadius(int index) const;
    void setCircle(double x, double y, double r, double ry, int index);

    // --- contours, stored as text "x,y " per point
    // Index 0 and 1 are parsed once and cached; only setContour replaces the cache.
    QPolygonF contour(int index);
    QPointF contourOffset(int index) const;
    // Stores the points shifted by the offset and records the offset.
    void setContour(const QVector<QPoint>& points, int index, const QPointF& offset);
    void setContour(const std::vector<cv::Point>& points, int index, const QPointF& offset);
    // The same with the text outlineText gave for these points and offset (made beforehand,
    // e.g. on the thread that found the outline).
    void setContour(const std::vector<cv::Point>& points, int index, const QPointF& offset, const QString& text,
                    bool exact);
    // The stored text of the points shifted by the offset; true when it reads back as their very
    // values. Touches no pin: any thread may call it.
    static bool outlineText(const std::vector<cv::Point>& points, const QPointF& offset, QString& text);
    // An outline made ready to be stored, off the GUI thread: its points shifted by the offset,
    // their text (outlineText) and the offset's.
    struct PreparedOutline
    {
        QPolygonF points;
        QString text;
        bool exact = false;
        QPointF offset;
        QString offsetText;
    };
    // Touches no pin: any thread may call it.
    static void prepareOutline(const std::vector<cv::Point>& points, const QPointF& offset, PreparedOutline& out);
    // What setContour(points, index, offset) does for the points prepareOutline was given; the
    // prepared points are taken over.
    void setContour(PreparedOutline& outline, int index);
    // The points (already shifted) whose text is stored for index 0 or 1 as written from them,
    // unchanged since; false when there are none. The same points again keep that text.
    bool writtenContour(int index, QPolygonF& polygon) const;
    static bool samePoints(const QPolygonF& a, const QPolygonF& b);
    // For an outline found to have the very points `written` that writtenContour gave: when the
    // pin still holds that outline as written then, only the offset is recorded, as setContour
    // would for these points. False, and nothing done, when the outline has been replaced since.
    bool keepWrittenContour(int index, const QPolygonF& written, const QPointF& offset);
    void writeContour(const QPolygonF& polygon, int index, const QPointF& offset);
    // Fills the caches of index 0 and 1 so that later reads only read (the short check reads
    // them from worker threads).
    void primeContourCaches();

    // --- derived values
    double areaRatio(int index) const;
    double volumeRatio(int index) const;
    QString areaText(int index) const;
    QString volumeText(int index) const;
    // What areaText(0) and volumeText(0) read, taken at once so that the texts can be made on
    // another thread: the figure of the image as stored (writing an equal number leaves it), the
    // others as they read.
    struct FigureValues
    {
        bool checkArea = false;
        bool checkVolume = false;
        int areaCompare = 0;
        int volumeCompare = 0;
        int precision = 0;
        bool useBaseArea = false;
        QVariant area0;
        double area1 = 0.0;
        double area2 = 0.0;
        QVariant volume0;
        double volume1 = 0.0;
    };
    // Only the area's values (`area`) and the volume's (`volume`) are read.
    FigureValues figureValues(bool area, bool volume) const;
    // areaText(0) (volumeText(0)) of a pin that held `values` once setAreaSize(area, 0)
    // (setVolumeSize(volume, 0)) is done. Any thread.
    static QString areaTextAfter(const FigureValues& values, double area);
    static QString volumeTextAfter(const FigureValues& values, double volume);
    // "GOOD" without status flags, else the names of the set flags joined by "|".
    QString statusText() const;
    void clearEditMarks();

    // --- polygon list (held for other parts; not used by the inspection)
    QList<QPolygonF> polygons() const { return m_polygons; }
    void setPolygons(const QList<QPolygonF>& polygons) { m_polygons = polygons; }
    void clearPolygons() { m_polygons.clear(); }

    static QString contourText(const QPolygonF& polygon);
    // Room for the values remembered between changes (the often read properties).
    static constexpr int RememberedCount = 50;
    static_assert(ovPinSlots::Count <= RememberedCount, "room for every remembered value");
    static QPolygonF parseContour(const QString& text);

    // Counts the changes of the pin's dynamic properties: values read from it stand while it
    // stays the same.
    quint32 changeCount() const { return m_changeCount; }

    // Findings of the last inspection, one fragment per finding, each beginning with a blank.
    QString remark;
    // Defect bits (the robot's defect-flag values) of this pin.
    int statusFlags = 0;

protected:
    // Every change of a dynamic property, by whatever caller, passes here.
    bool event(QEvent* event) override;

private:
    // The property as QObject::property gives it. The values the inspection reads over and
    // over are remembered until the property changes.
    QVariant value(const char* name) const;
    QVariant value(const QByteArray& name) const;

private:
    // The accessors of remembered names find their place when compiled, not on every call.
    template <int Slot> const char* slotName() const
    {
        static_assert(Slot >= 0 && Slot < ovPinSlots::Count, "a remembered name");
        return ovPinSlots::Names[Slot].data();
    }
    template <int Slot> int intAt() const
    {
        QVariant spare;
        return read(Slot, slotName<Slot>(), spare).toInt();
    }
    template <int Slot> bool boolAt() const
    {
        QVariant spare;
        return read(Slot, slotName<Slot>(), spare).toBool();
    }
    template <int Slot> double realAt() const
    {
        QVariant spare;
        return read(Slot, slotName<Slot>(), spare).toDouble();
    }
    template <int Slot> QString textAt() const
    {
        QVariant spare;
        return read(Slot, slotName<Slot>(), spare).toString();
    }
    template <int Slot> void putAt(const QVariant& value) { put(Slot, slotName<Slot>(), value); }
    // The typed reads convert the remembered value in place: reports read every pin's getters.
    int intValue(const char* name) const
    {
        QVariant spare;
        return read(name, spare).toInt();
    }
    bool boolValue(const char* name) const
    {
        QVariant spare;
        return read(name, spare).toBool();
    }
    double realValue(const char* name) const
    {
        QVariant spare;
        return read(name, spare).toDouble();
    }
    int intValue(const QByteArray& name) const { return intValue(name.constData()); }
    double realValue(const QByteArray& name) const { return realValue(name.constData()); }
    // The property: the remembered value when the name is an often read one, else `spare`
    // filled from QObject::property.
    const QVariant& read(const char* name, QVariant& spare) const;
    const QVariant& read(int remembered, const char* name, QVariant& spare) const;
    // The families of indexed names, in the order of the table in the source.
    enum IndexedFamily
    {
        AreaSizes,
        VolumeSizes,
        SolderHeights,
        CircleXs,
        CircleYs,
        CircleRs,
        CircleRYs,
        Contours,
        ContourOffsets
    };
    double realIndexed(IndexedFamily family, int index) const;
    void put(const QByteArray& name, const QVariant& value) { put(name.constData(), value); }
    void put(const char* name, const QVariant& value);
    void put(int remembered, const char* name, const QVariant& value);
    void putIndexed(IndexedFamily family, int index, const QVariant& value);
    static QByteArray indexed(const char* format, int index);
    // `exact`: the text reads back as the polygon's very values.
    void storeContour(QPolygonF& polygon, const QString& text, bool exact, int index, const QPointF& offset);
    // The points (already shifted) are those whose text was last written for the index.
    bool isWrittenContour(const QPolygonF& polygon, int index) const;

    QList<QPolygonF> m_polygons;
    QPolygonF m_contourCache[2];
    // Whether a contour cache holds exactly what its stored text reads as (the text has not been
    // changed since; a direct change of the text is not seen by the cache).
    bool m_contourCacheExact[2] = {false, false};
    // A cache that came with a copy: it stands for the text only while the text is unchanged
    // (the copy would otherwise have read the changed text first).
    bool m_contourCacheInherited[2] = {false, false};
    // A cache whose stored text was written from it here, unchanged since: the same points
    // again would give the very same text.
    bool m_contourCacheWritten[2] = {false, false};
    // Remembered values (see value()), one per entry of the list of often read names, valid
    // while their bit is set. Reads fill them: one thread at a time, as for every pin access.
    mutable QVariant m_remembered[RememberedCount];
    mutable quint64 m_rememberedValid = 0;
    // The remembered value whose property last changed (its change event seen), -1 for others.
    int m_lastChanged = -1;
    quint32 m_changeCount = 0;
};
