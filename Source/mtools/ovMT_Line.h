#pragma once

#include "mtbase/ovMTBase.h"
#include "mtools/ovMToolsLineProfile.h"

#include <QLineF>
#include <QList>
#include <QPolygonF>

class ovTextItem_Annotation;

// The straight line: points 0 and 1 are its ends, points 2 and 3 the ends of the threshold line
// of the profile display (3 is the handle the user drags). A selected line shows the grey-value
// profile under it 55 pixels below its box, with the sections where the profile lies above (or,
// after a double click, at or below) the threshold. The rulers, arrows and axis-aligned lines
// derive from it.
class ovMT_Line : public ovMTBase
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 2;
    // The profile's baseline lies this far below the box of the segment, and the graph is
    // kGraphHeight high.
    static constexpr double kBaseline = 55.0;
    static constexpr double kGraphHeight = 50.0;

    ovMT_Line();
    ovMT_Line(const ovMT_Line& other);

    // Both (0, 0) and the length 0 while the line is being drawn.
    QPointF startPoint() const;
    QPointF endPoint() const;
    double length() const;
    ovTextItem_Annotation* lengthLabel() const { return m_lengthLabel; }

    // Recomputes the profile display from the image's 8-bit working copy.
    void analyzeProfile();
    QPolygonF profileGraph() const { return m_profileGraph; }
    QList<QLineF> sectionLines() const { return m_sectionLines; }
    QList<QLineF> sectionTicks() const { return m_sectionTicks; }
    QList<ovMToolsLineProfile::Statistics> sectionStats() const { return m_sectionStats; }
    ovMToolsLineProfile::Statistics profileStats() const { return m_profileStats; }
    bool sectionsAbove() const { return m_sectionsAbove; }
    bool isManualThreshold() const { return m_manualThreshold; }

    // The drag of a line that was clicked without moving: the end point is put this far from
    // the start, by type.
    QPointF defaultExtent() const;

    void setupAt(QPointF pos) override;
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void setAttributes(QMap<QString, ovAttribute> map) override;
    QMap<QString, double> results() override;
    void setWidth(double w) override;
    void setHeight(double h) override;
    void geometryChanged() override;
    void updateInfoText() override;
    cv::Mat regionMask(cv::Mat image) override;
    QList<double> lineProfile(cv::Mat image) override;
    void pickPointAt(QPointF itemPos) override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

protected:
    // The segment with the line's pen (the members without a profile display draw only this).
    void paintSegment(QPainter* painter);
    // The profile graph, threshold line, texts and section marks of a selected line.
    void paintProfile(QPainter* painter);
    // The length shown in the label: the pixel length, signed by the vertical and horizontal
    // arrows.
    virtual double labelLength() const { return length(); }
    // Keeps the threshold handle no lower than one pixel under the profile's baseline and
    // point 2 level with it.
    void clampThresholdHandle();
    // The lines 0 and 1 along the image of the rulers and vertical/horizontal arrows.
    void paintGuides(QPainter* painter, bool vertical);
    // The axis-constrained drag of the vertical and horizontal members.
    void constrainedMove(QGraphicsSceneMouseEvent* event, bool vertical, bool withProfile);

    ovTextItem_Annotation* m_lengthLabel = nullptr;
    QPolygonF m_profileGraph;
    bool m_profileActive = false;
    bool m_manualThreshold = false;
    bool m_sectionsAbove = true;
    ovMToolsLineProfile::Statistics m_profileStats;
    QList<QLineF> m_sectionLines;
    QList<QLineF> m_sectionTicks;
    QList<ovMToolsLineProfile::Statistics> m_sectionStats;
};
