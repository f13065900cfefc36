// The inspection robot of a ball grid array (type code 101). Drawn as a rectangle over the
// balls of one component on a template; it segments the balls inside the rectangle and keeps
// one pin per ball. On an inspected image it finds how far the balls as a whole lie from the
// template, searches each ball near its pin, measures it, checks it against the pin's limits
// and the template, and looks for bridges (shorts), stray solder balls and overhang.
#pragma once

#include "board/engine/ovbRobot.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <opencv2/core.hpp>

#include <memory>
#include <string>
#include <vector>

class ovPin;
class ovImage;
class QDomElement;

struct ovbBallSegmentation;
struct ovbBGAInput;
struct ovbBGAParameters;
struct ovbBGAPin;
struct ovbBGAResult;
struct ovbBGAShort;
struct ovbRectF;
enum class ovbBGAStatus;
using ovbOutline = std::vector<cv::Point2d>;

class ovb_BGA : public ovbRobot
{
    Q_OBJECT
public:
    ovb_BGA();
    // Copies geometry and parameters (and, through the tool base, the pins).
    ovb_BGA(const ovb_BGA& other);
    ~ovb_BGA() override;

    // --- overrides
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void setHoverPosition(bool inside, QPointF scenePos) override;
    double width() const override;
    double height() const override;
    void geometryChanged() override {}
    void resetVoidResults(const QColor& border) override;
    void setupAt(QPointF pos) override;
    bool inspect() override;
    bool makeInspectionJob(ovbInspectionJob& job) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- operations of its own
    void setPinEditing(bool on);
    bool isPinEditing() const { return pinEditing; }
    // The rectangle (image pixels) that is segmented and inspected: the corners' rectangle kept
    // 2 px inside the image; all zero when under 10 px wide or high.
    QRectF inspectionRect(const cv::Mat& image) const;
    // Rebuilds the pins from the balls found on the template.
    void createPins();
    // Segments an 8-bit ROI in place: balls 0, background 255. False, the ROI untouched, for
    // an empty ROI or one of another type, and for damaged parameters (reported as the
    // inspection's error).
    bool segmentBalls(cv::Mat& roi);
    // Whitens the areas excluded from inspection and flattens the balls of BGA robots marked
    // "Segmented Area as Void" in the whole-image working copy.
    void prepareMaskedImage(cv::Mat& working, ovImage* image);
    // Removes the balls that touch the border of a segmented ROI.
    void removeEdgeBalls(cv::Mat& segmented);
    void inspectShorts(cv::Mat image);
    // The short check on a ROI already segmented by segmentBalls (R: its rectangle).
    void checkShorts(const cv::Mat& segmented, const QRectF& R);
    void inspectOverhang();

    QList<ovPin*> pinList() const;
    QPoint globalOffset() const { return globalPinOffset; }

    // Threads of the short check's loop; 0 keeps OpenCV's setting (tests compare 1 and N).
    static void setShortCheckThreads(int threads);
    static int shortCheckThreads();

    QList<QPolygonF> shortOutlines;
    QPointF hoverPos;
    ovPin* hoverPin = nullptr;
    bool pinsFromTemplate = false;
    bool pinEditing = false;
    int nextPinId = 1;
    QPoint globalPinOffset;

    // Public for the tests and the parameter panel's hand-driven editing.
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    // Pixel buffers of the region and its segmentation, two of each: the last run's stay held as
    // the robot's pictures while the next run fills the others (when nobody else holds them).
    cv::Mat m_roiBuffer;
    cv::Mat m_roiSpare;
    cv::Mat m_segBuffer;
    cv::Mat m_segSpare;
    // Changes of a template's pins need an administrator; refused changes are logged once.
    bool templateChangeAllowed() const;
    void rebuildPins();
    // The judgement's view of the robot: its parameters and pins read once, each pin's values
    // as far as the run uses them. False, reported as the inspection's error, when a value of
    // the robot is damaged.
    ovbBallSegmentation readSegmentation();
    // Every value of the pins a run may read, read when the robot is copied (a board's robots
    // are copied while its alignment runs, the inspection then waits for no pin): used by the
    // next run when the pins are still those very ones, unchanged.
    struct PinSnapshot;
    std::shared_ptr<PinSnapshot> m_pinSnapshot;
    void snapshotPins();
    bool readInput(ovbBGAInput& input, const QList<ovPin*>& pins, const QRectF& rect, bool onTemplate,
                   PinSnapshot* snapshot);
    // A pin's template outline as the judgement read it (`outline`) and the pin's points it was
    // read from (`source`, sharing them).
    struct ReadOutline
    {
        QPolygonF source;
        ovbOutline outline;
    };
    // With `kept`: the outline kept there is taken over when the pin still has those very points
    // (else they are copied), and `kept->source` becomes the points read.
    static ovbBGAPin readPin(ovPin* pin, const ovbBGAParameters& parameters, bool onTemplate,
                             ReadOutline* kept = nullptr);
    // Each pin's template outline of the last run, handed back when the run ends: a ball array's
    // outlines are hundreds of kilobytes, the same from run to run on the boards of a template.
    std::vector<ReadOutline> m_readOutlines;
    void reportDamage(const std::string& message);
    // What writing the result takes that can be made beside the judgement, off the GUI thread:
    // each pin's outline and remark, the report's texts (see ovb_BGA_Judging.cpp).
    struct PreparedWrite;
    // Results of the checks written back to the pins and the robot, with what was made of them
    // beforehand for these very pins.
    bool writeResult(ovbBGAStatus status, const ovbBGAResult& result, const ovbBGAInput& input,
                     const QList<ovPin*>& pins, PreparedWrite& prepared);
    void writeShorts(const std::vector<ovbBGAShort>& shorts, const QList<ovPin*>& pins);
    void writeOverhang(const ovbBGAResult& result);
    static ovbRectF toRect(const QRectF& rect);
    static ovbOutline toOutline(const QPolygonF& polygon);
};
