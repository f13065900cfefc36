// The chip robot that inspects two-terminal chips (type code 108, "R/L Chip"): the three-section
// robot's rectangle with a free body rectangle inside it (handles 4..7) and two land halves.
// Its inspection finds the lands, the chip box and the tombstone and notch shapes
// (ovInspectMlcc); its judgement turns the measurements into defects (ovJudgeMlcc). While it is
// drawn it finds the chip's body by itself.
#pragma once

#include "board/chiptools/imaging/ovMlccInspection.h"
#include "board/chiptools/ovb_3Sections.h"

class ovb_MLCC : public ovb_3Sections
{
    Q_OBJECT
public:
    ovb_MLCC();
    ovb_MLCC(const ovb_MLCC& other);
    ~ovb_MLCC() override;

    void geometryChanged() override;
    void evaluate() override;
    QString infoText() const override { return reportText; }
    // Land 1 and land 3 are the halves of the outer rectangle across the chip axis, the body is
    // handles 4..6; image coordinates.
    QList<QRectF> sectionRects() const override;
    bool inspect() override;
    bool makeInspectionJob(ovbInspectionJob& job) override;
    bool hasOwnInspection() const override { return true; }
    // A change puts the body at the middle thirds and clears Evaluated.
    void setHorizontal(bool horizontal) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Places the body's corners (handles 4..7) on the rectangle given in image coordinates.
    void setBodyRect(const QRectF& rect);

    // The parameters of an inspection; false, with the reason, when a value is damaged.
    // `origin` is the image position of the region's top-left pixel.
    bool readParameters(ovMlccParameters& p, const QPointF& origin, QString& problem) const;

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    // --- the last inspection (not stored in templates)
    bool land1Present = false;
    bool land3Present = false;
    double land1InnerValue = 0.0;
    double land3InnerValue = 0.0;
    double land1OuterValue = 0.0;
    double land3OuterValue = 0.0;

private:
    void placeBodyAtThirds();
    void storeResults(const ovMlccParameters& p, const ovMlccResult& r);
    void fail(const QString& reason);

    // The report of the inspection; evaluate adds its own lines to a copy, so that judging
    // twice does not repeat them.
    QString m_inspectionReport;
};
