// The base of every inspection robot: a measurement tool that the inspection engine judges
// automatically. It holds what all robot types share (per-section inspection parameters, the
// switches of the common checks, segmentation settings, the defect flags with the GOOD/NG
// result and its text, the images of the last inspection) and reads and writes them as
// template attributes. The robot types derive from it and supply the inspection itself.
#pragma once

#include "board/engine/ovToolMask.h"
#include "mtbase/ovMTBase.h"

#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QVector>

#include <opencv2/core.hpp>

#include <functional>

// One robot's inspection split so that its work can run on a worker thread: the robot makes
// the job on the GUI thread (it reads its image and parameters then), `compute` may run on any
// thread and touches only what the job itself holds (no Qt object, no robot), and `finish`
// runs on the GUI thread and writes the results into the robot; it answers as inspect() does.
// A job without `compute` ended already while it was made (a damaged parameter, an unusable
// region): `finish` only reports that.
struct ovbInspectionJob
{
    std::function<void()> compute;
    std::function<bool()> finish;
};

// Type codes of the robots (their measurement-tool type id). 105 and 110 are not used.
enum ovbRobotType
{
    RobotBGA = 101,
    RobotRect = 102,
    RobotPolygon = 103,
    RobotRing = 104,
    RobotQFP = 106,
    Robot3Sections = 107,
    RobotMLCC = 108,
    RobotNSections = 109,
    RobotAutoLine = 111
};

// Defect bits of a robot (and of a pin). Bit 0x800 has no name in the result text.
enum ovbDefectFlag
{
    DefectMissing = 0x1,
    DefectTilt = 0x2,
    DefectManhattan = 0x4,
    DefectShort = 0x8,
    DefectLessLead = 0x10,
    DefectOverLead = 0x20,
    DefectNoBridge = 0x40,
    DefectShapeError = 0x80,
    DefectCountError = 0x100,
    DefectDisconnected = 0x200,
    DefectRoundnessError = 0x400,
    DefectUnnamed = 0x800,
    DefectSolderBallRing = 0x1000,
    DefectSideOverhang = 0x2000,
    DefectEndOverhang = 0x4000,
    DefectMoro = 0x8000,
    DefectLength = 0x10000,
    DefectEdge = 0x20000,
    DefectSolderBall = 0x40000,
    DefectVoid = 0x80000,
    DefectBoundary = 0x100000,
    DefectWrongChip = 0x200000
};

class ovbRobot : public ovMTBase
{
    Q_OBJECT
public:
    ovbRobot();
    // Takes the source's stored parameters and section count; the result, the measured values,
    // texts and images start afresh. The robot type's copy constructor then creates its
    // handles (setupAt) and calls copyHandlesFrom.
    ovbRobot(const ovbRobot& other);
    ~ovbRobot() override;

    // --- robot operations
    virtual bool isParameterInitialised() const { return parameterInitialised; }
    bool isInspectionRobot() const override { return true; }
    // Operations of the ring robot that resetting the defaults runs; false where a type has none.
    virtual bool resetFragments() { return false; }
    virtual bool setUseCentralMask(bool /*on*/) { return false; }
    virtual bool setUse2Section(bool /*on*/) { return false; }
    // Places the four corner handles (top left, top right, bottom right, bottom left).
    virtual void setRect(double x, double y, double width, double height, bool notify);
    virtual void setPixmap(const QPixmap& pixmap);
    virtual void setPixmapShown(bool shown) { pixmapShown = shown; }
    virtual bool isPixmapShown() const { return pixmapShown; }
    virtual bool isResultGood() const { return resultGood; }
    virtual bool isResultSetByUser() const { return resultSetByUser; }
    // A result set by hand (robot table, remote command). It holds through evaluation until
    // the next inspection of the robot (clearUserResult).
    virtual void setResult(bool good);
    virtual bool isEvaluated() const { return evaluated; }
    virtual void evaluate();
    virtual void updateResultColour();
    // The robot's text for the information panel (not the label drawn above the tool).
    virtual QString infoText() const { return QString(); }
    virtual int defectFlags() const { return m_defectFlags; }
    virtual QString resultText() const;
    virtual void setSectionCount(int n);
    virtual void setThreshold(int value, int section);
    virtual void setLandArea(int value, int section);
    virtual void setMeasuredLandArea(int value, int section);
    virtual void setLandCount(int value, int section);
    virtual void setMeasuredLandCount(int value, int section);
    virtual QList<QRectF> sectionRects() const;
    virtual int threshold(int section) const;
    // The getters that give 1 instead of 0 serve as divisors of ratios.
    virtual int landArea(int section) const;
    virtual int measuredLandArea(int section) const;
    virtual int landCount(int section) const;
    virtual int measuredLandCount(int section) const;
    virtual int landVolume(int section) const;
    virtual int measuredLandVolume(int section) const;
    // Inspects the robot on its image; true when the inspection ran. The base inspects nothing.
    virtual bool inspect() { return false; }
    // The same inspection as a job for a worker (see ovbInspectionJob); false for a type that
    // is inspected whole on the GUI thread.
    virtual bool makeInspectionJob(ovbInspectionJob& /*job*/) { return false; }
    // Makes the inspection job and runs it at once on this thread: inspect() of the types whose
    // inspection is their job.
    bool runInspectionJob();

    // --- overrides of the measurement tool
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    double width() const override { return 0.0; }
    double height() const override { return 0.0; }
    void setWidth(double w) override;
    void setHeight(double h) override;
    cv::Mat regionMask(cv::Mat image) override;
    void setupAt(QPointF pos) override;

    // --- plain accessors
    int sectionCount() const { return ParaLandArea.size(); }
    // Moves handle i of this robot onto handle i of `other`, for every handle of `other`.
    void copyHandlesFrom(const ovbRobot& other);
    void setDefectFlags(int flags) { m_defectFlags = flags; }
    void addDefectFlags(int flags) { m_defectFlags |= flags; }
    // Ends a hand-set result; the engine calls it before each inspection.
    void clearUserResult() { resultSetByUser = false; }
    int measuredThresholdAt(int section) const { return valueAt(measuredThreshold, section); }
    void setMeasuredThreshold(int value, int section) { setValueAt(measuredThreshold, value, section); }
    void setMeasuredLandVolume(int value, int section) { setValueAt(m_measuredLandVolume, value, section); }
    // The raw measured entries (0 stays 0).
    int measuredLandAreaValue(int section) const { return valueAt(m_measuredLandArea, section); }
    int measuredLandVolumeValue(int section) const { return valueAt(m_measuredLandVolume, section); }

    cv::Mat inspectionImage() const { return m_inspectionImage; }
    void setInspectionImage(const cv::Mat& image) { m_inspectionImage = image; }
    cv::Mat roiImage() const { return m_roiImage; }
    void setRoiImage(const cv::Mat& image) { m_roiImage = image; }

    // The OpenCV error text of the last inspection when it failed; empty otherwise.
    QString inspectionError() const { return m_inspectionError; }
    void setInspectionError(const QString& text) { m_inspectionError = text; }
    // Ends an inspection that could not judge the robot (damaged parameter, unusable region,
    // missing template reference): keeps the reason, leaves the robot NG and not evaluated,
    // with Missing when no other defect was found, so that no stale GOOD survives.
    void failInspection(const QString& reason);
    // failInspection, and the reason to the log hub with the robot's type, id and name.
    void failInspectionLogged(const QString& reason);
    // The robot was left out of its image's last inspection (the board could not be aligned to
    // the template, showed no object, or the run was stopped first): no verdict of an earlier
    // run stays, it is not good and its result text is notInspectedText(), so that no record
    // takes it for GOOD. Its next inspection, or a result set by hand, ends the mark.
    void markNotInspected(const QString& reason);
    bool isNotInspected() const { return m_notInspected; }
    void clearNotInspected() { m_notInspected = false; }
    static QString notInspectedText() { return QStringLiteral("Not Inspected"); }
    // Whether the robot type judges its region when inspected. Types that keep only stored
    // values (polygon, three-section chip) answer false: a failed inspection of them is no
    // defect of the board, and the judgement of a whole image leaves them out.
    virtual bool hasOwnInspection() const { return true; }

    // The result text for a set of defect flags: "GOOD" without flags, else the names of the
    // set flags joined by "|". A robot marked not inspected reads notInspectedText() instead.
    static QString resultTextForFlags(int flags);
    // A stored result text as the interface shows it: each of its words in the interface language.
    static QString shownResultText(const QString& stored);

    // --- tool masks
    // The tool's shape in image coordinates: what the tool base tells (handle rectangle,
    // outline, centre, radii from handles 1..3, rotation), and for two circles and chords
    // what their classes add (both circles; the chord's end points). The one reading of a
    // tool's geometry: the void inspection takes its shapes from here too.
    static ovToolShape toolShape(const ovMTBase* tool);
    // Integer pixel rectangle (inclusive corners) of the tool's handles, clipped to the image.
    static ovPixelRect pixelRectInImage(const ovMTBase* tool, const ovImage* image);
    // White-on-black picture of the tool's inside over the matrix's size; null for an empty
    // pixel rectangle. "UseContourIndent"/"IndentThickness" leave out a band along the border.
    static QImage maskImageForTool(const cv::Mat& matrix, const ovMTBase* tool, const ovImage* image);
    // Skeleton of a 0/255 image, in place.
    static void thinning(cv::Mat& matrix);

    // --- stored parameters (template attributes of the same names)
    QVector<int> ParaThresholdValue;
    QVector<int> ParaLandAreaMin;
    QVector<int> ParaLandAreaMax;
    QVector<int> ParaLandVolumeMin;
    QVector<int> ParaLandVolumeMax;
    QVector<int> ParaLandArea;
    QVector<int> ParaLandVolume;
    QVector<int> LandCount;
    int LandCountMinSize = 0;
    bool IsInspectSize = false;
    bool IsInspectVolume = false;
    bool IsInspectCount = false;
    bool IsInspectRoundness = false;
    bool IsInspectTilt = false;
    bool IsInspectShort = false;
    bool IsInspectSolderBall = false;
    bool CheckFilter = false;
    int FilterMin = 0;
    int FilterMax = 999999;
    int SolderBallMinSize = 0;
    int TiltMaxmimumAngle = 0;
    double ContourBounding[4] = {0.0, 0.0, 0.0, 0.0};
    double LandRoundness = 0.0;
    bool IsUseSmoothing = false;
    int SmoothingIteration = 0;
    int SmoothingKernel = 0;
    bool IsUseAutoThresholding = false;
    double AutoThresholdingSigma = 0.0;
    bool IsUseAreaRatio = false;
    bool IsUseVolumeRatio = false;
    bool NoUseExtraBoundary = false;
    bool IsShowInfo = true;
    bool IsUseSigma = true;
    int ThresholdOffset = 0;

    // --- results and state of the last inspection
    QVector<int> measuredThreshold;
    bool solderBallFound = false;
    double measuredRoundness = 0.0;
    bool resultGood = true;
    bool parameterInitialised = false;
    bool resultSetByUser = false;
    QString evaluationNote;
    QPixmap overlayPixmap;
    bool pixmapShown = false;
    bool evaluated = false;
    QString reportText;
    QList<QPixmap> animationFrames;

    // The robot with its label and leader lines, so that the view repaints where they were when
    // the robot moves or goes; only the robot itself takes clicks and the pointer (shape).
    QRectF boundingRect() const override;
    QPainterPath shape() const override;

protected:
    // A new "AdditionalShowInfo" changes the label, and with it the robot's extent.
    bool event(QEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    // Keeps the first four points a rectangle while `corner` (0-3, clockwise from the top left)
    // is dragged: its two neighbours follow it, one in x and one in y.
    void followDraggedCorner(int corner);

    static int valueAt(const QVector<int>& values, int section);
    static void setValueAt(QVector<int>& values, int value, int section);

    int m_defectFlags = 0;
    QVector<int> m_measuredLandArea;
    QVector<int> m_measuredLandVolume;
    QVector<int> m_measuredLandCount;
    cv::Mat m_inspectionImage;
    cv::Mat m_roiImage;
    QString m_inspectionError;
    bool m_notInspected = false;

private:
    void initRobot();
};
