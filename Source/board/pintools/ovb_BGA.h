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

#include <vector>

class ovPin;
class ovImage;
class QDomElement;

// The blobs of a segmented image as the ball operations use them.
class ovBlobResult;
struct ovbRunComponent;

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
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- operations of its own
    void setPinEditing(bool on);
    bool isPinEditing() const { return pinEditing; }
    // The rectangle (image pixels) that is segmented and inspected: the corners' rectangle kept
    // 2 px inside the image; all zero when under 10 px wide or high.
    QRectF inspectionRect(const cv::Mat& image) const;
    // Rebuilds the pins from the balls found on the template.
    void createPins();
    // Segments an 8-bit ROI in place: balls 0, background 255.
    void segmentBalls(cv::Mat& roi);
    // Whitens the areas excluded from inspection and flattens the balls of BGA robots marked
    // "Segmented Area as Void" in the whole-image working copy.
    void prepareMaskedImage(cv::Mat& working, ovImage* image);
    // Removes the balls that touch the border of a segmented ROI.
    void removeEdgeBalls(cv::Mat& segmented);
    void inspectShorts(cv::Mat image);
    // The short check on a ROI already segmented by segmentBalls (R: its rectangle).
    void checkShorts(const cv::Mat& segmented, const QRectF& R);
    void inspectOverhang();
    QString inspectSolderBalls(const cv::Mat& roi, const QRectF& rect);
    // Displacement of one pin's ball from its reference; the smallest normal float in both
    // coordinates when the ball cannot be found.
    QPointF measurePinOffset(ovPin* pin, const cv::Mat& segmented, const QRectF& rect);

    QList<ovPin*> pinList() const;
    QPoint globalOffset() const { return globalPinOffset; }

    // Threads of the short check's loop; 0 keeps OpenCV's setting (tests compare 1 and N).
    static void setShortCheckThreads(int threads);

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
    // Pixel buffers of the last inspection, filled again when nobody else holds them.
    cv::Mat m_roiBuffer;
    cv::Mat m_segBuffer;
    // Changes of a template's pins need an administrator; refused changes are logged once.
    bool templateChangeAllowed() const;
    void rebuildPins();
    // Window of a pin in ROI coordinates (see the inspection); empty when w or h < 1.
    cv::Rect pinWindow(ovPin* pin, const QRectF& rect, const QPoint& offset, int roiCols, int roiRows) const;
    // The short check with the blobs of the segmented ROI already found (by runs, in order).
    void checkShorts(const cv::Mat& segmented, const QRectF& rect, const std::vector<ovbRunComponent>& blobs);
    // The same from the pin's search rectangle, read once by the caller.
    static cv::Rect pinWindow(const QRectF& box, const QRectF& rect, const QPoint& offset, int roiCols, int roiRows);
};
