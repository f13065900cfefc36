// The general rectangle robot (type code 102): an axis-parallel rectangle drawn around one
// solder land. Its inspection segments the land in the rectangle grown by 20 px and judges it
// (area, volume, count, boundary, overhang, length, angle, roundness, wrong part) against the
// references an inspection of the template learnt; the work itself is ovInspectLand.
#pragma once

#include "board/chiptools/imaging/ovLandInspection.h"
#include "board/engine/ovbRobot.h"

#include <QLineF>
#include <QList>
#include <QString>

class ovb_Rect : public ovbRobot
{
    Q_OBJECT
public:
    ovb_Rect();
    // Geometry and parameters of the other robot; no result, no direction lines.
    ovb_Rect(const ovb_Rect& other);
    ~ovb_Rect() override;

    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    double width() const override;
    double height() const override;
    void setupAt(QPointF pos) override;
    QString infoText() const override { return reportText; }
    bool inspect() override;
    bool makeInspectionJob(ovbInspectionJob& job) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The parameters of an inspection; false, with the reason, when a value is damaged.
    // `roiTopLeft` places the robot's corners in region coordinates.
    bool readParameters(ovLandParameters& p, const QPointF& roiTopLeft, QString& problem) const;

    // Direction lines of the last angle check, in item coordinates.
    QList<QLineF> angleLines;

    // Public for the tests and the views.
    using ovbRobot::mousePressEvent;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    using ovMTBase::mouseDoubleClickEvent;

private:
    void storeResults(const ovLandParameters& p, const ovLandResult& r, const QPointF& roiTopLeft);
    // The report of a land's judgement; reads nothing else, so that a worker can write it.
    static QString reportOf(const ovLandParameters& p, const ovLandResult& r);
    // Leaves the robot failed (ovbRobot::failInspection) with the reason in its report, after
    // what the inspection could still tell, and logs the reason.
    void fail(const QString& reason, const QString& report = QString());

    // Why the corners read from a template cannot be trusted; empty when they can.
    QString m_geometryProblem;
};
