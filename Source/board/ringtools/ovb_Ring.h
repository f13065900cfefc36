// The ring robot (type code 104, "KardoRing"): two axis-aligned rectangles whose inscribed
// ellipses bound the solder ring round a through-hole lead. The band is divided into equal
// angular fragments; the inspection (ovInspectRing) counts the solder of each, checks that the
// ring is closed and looks for solder balls in the hole.
#pragma once

#include "board/engine/ovbRobot.h"
#include "board/ringtools/imaging/ovRingInspection.h"

#include <QList>
#include <QMap>
#include <QPointF>

class ovb_Ring : public ovbRobot
{
    Q_OBJECT
public:
    // 0..3 outer rectangle, 4..7 inner rectangle (top-left, top-right, bottom-right, bottom-left).
    static constexpr int PointCount = 8;

    ovb_Ring();
    ovb_Ring(const ovb_Ring& other);
    ~ovb_Ring() override;

    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void geometryChanged() override;
    void setupAt(QPointF pos) override;
    // The outer rectangle's size (the robot base has none of its own to show).
    double width() const override;
    double height() const override;
    QString infoText() const override { return reportText; }
    void setLandCount(int value, int section) override;
    bool inspect() override;
    bool makeInspectionJob(ovbInspectionJob& job) override;
    bool resetFragments() override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- geometry (centres in image coordinates, half-axes in item coordinates)
    QPointF centre() const;
    float radius() const;
    float radiusY() const;
    QPointF outerCentre() const;
    float outerRadiusX() const;
    float outerRadiusY() const;
    bool insideInnerEllipse(int x, int y, int margin) const { return geometry().insideInnerEllipse(x, y, margin); }
    bool outsideOuterEllipse(int x, int y, int margin) const { return geometry().outsideOuterEllipse(x, y, margin); }
    bool inRingBand(int x, int y, int margin) const { return geometry().inRingBand(x, y, margin); }
    ovRingGeometry geometry() const;
    // Two points per fragment (inner, then outer ellipse) at its start angle, item coordinates.
    void computeRingPoints();

    // The parameters of an inspection of the region at `origin`; false, with the reason, when a
    // value is damaged.
    bool readParameters(ovRingParameters& p, const QPoint& origin, QString& problem) const;

    // Public for the tests and the views.
    using ovbRobot::mousePressEvent;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    using ovbRobot::mouseReleaseEvent;

    QList<double> possibleBallSizes;
    QList<double> matchedBallSizes;
    QList<QPointF> ringPoints;
    QList<int> fragmentResults;
    QMap<int, int> fragmentMeanGrey;
    QList<int> fragmentPixelCounts;

private:
    void fail(const QString& reason);
};
