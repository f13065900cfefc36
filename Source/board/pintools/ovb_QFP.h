// The inspection robot of a leaded package with leads on up to four sides (type code 106).
// Drawn as a rectangle around the package; on a template it finds its leads by itself and
// keeps one lead record per lead, which the user can correct by hand (drag, resize, add,
// delete, widen with the wheel). On an inspected image it measures every lead inside the
// template's lead rectangle and judges its size, volume, boundary and bridges to its neighbour.
// The segmentation and the judgement are ovSegmentQfpLeads and ovInspectQfpLeads.
#pragma once

#include "board/engine/ovbRobot.h"
#include "board/pintools/imaging/ovLeadInspection.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>

class ovPin_old;
class ovbParameterReader;

class ovb_QFP : public ovbRobot
{
    Q_OBJECT
public:
    ovb_QFP();
    // Geometry, parameters and the other robot's leads with their template values (through
    // their text form); no measured leads.
    ovb_QFP(const ovb_QFP& other);
    ~ovb_QFP() override;

    // --- overrides
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void setHoverPosition(bool inside, QPointF scenePos) override;
    double width() const override;
    double height() const override;
    void geometryChanged() override;
    void setupAt(QPointF pos) override;
    void setRect(double x, double y, double width, double height, bool notify) override;
    void pickPointAt(QPointF pos) override;
    QString infoText() const override { return QString(); }
    bool inspect() override;
    bool makeInspectionJob(ovbInspectionJob& job) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // The robot's frame and every lead it paints, so that the scene repaints where leads were
    // when they change.
    QRectF boundingRect() const override;
    // A whole-robot move carries the leads along, as a drag does.
    void moveItemBy(double dx, double dy) override;
    void moveTopLeftTo(QPointF parentPos) override;
    void moveCenterTo(QPointF parentPos) override;
    void translatePoints(double dx, double dy) override;

    // Rebuilds the lead list on a template image unless the leads are fixed.
    virtual void segment();
    virtual bool reinspect() { return inspect(); }

    bool use2Section() const;
    bool setUse2Section(bool on) override;
    // Only for a finished robot: shows or hides the central-mask handles and segments again.
    bool setUseCentralMask(bool on) override;
    // Rectangle tools on the image that show the leads (on), or none (off).
    void setPinItemsVisible(bool visible);
    void emitUpdateInspectionImage();

    // The central mask rectangle (handles 4 and 6) in image coordinates.
    QRectF maskRectInParent() const;
    // The leads as the imaging routines take them, and back.
    std::vector<ovLead> leadsForImaging() const;
    static ovLead toLead(const ovPin_old* pin);

    QList<ovPin_old*> leads;
    QList<ovPin_old*> measuredLeads;
    ovPin_old* hoveredLead = nullptr;
    QLineF guideLine;
    int hoveredSide = 0;
    int grabbedEdge = 0;
    bool leadsFixed = false;
    bool useCentralMask = false;

    // The most leads a template may ask for; more would only come from a damaged file.
    static constexpr int MaxLeads = ovLeadLimits::MaxLeads;

    // Public for the tests and the views.
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

protected:
    // Changes of a template's leads need an administrator; the refusal is logged.
    bool leadChangeAllowed() const;
    // Deletes every lead (and the hovered one's pointer).
    void clearLeads();
    void clearMeasuredLeads();
    ovPin_old* addLead(const ovLead& lead);
    // Keeps every lead inside the robot rectangle; with sectionRule its section line stays
    // straight and at least 5 px inside the lead's ends.
    void clampLeads(bool sectionRule);
    // Leaves the robot failed with the reason, logged at level 2.
    void fail(const QString& reason);
    // Whether a finished measurement of `measuredCount` leads, asked for `askedCount`, can be
    // written back: the routine succeeded and the leads were not edited meanwhile. Fails the
    // robot otherwise.
    bool measurementStands(ovLeadStatus status, size_t askedCount, size_t measuredCount);
    // Replaces the measured leads with copies of the leads carrying the measurements (`outer`:
    // with the outer section's, else 0) and marks each lead NG as measured. On a template the
    // leads take the measured values as their reference (`outerToTemplate`: the outer section's
    // too). Returns the number of NG leads.
    int storeMeasurements(const std::vector<ovLeadMeasurement>& measured, bool onTemplate, bool outer,
                          bool outerToTemplate);
    // Writes a measurement of the leads back (GUI thread); answers as inspect() does.
    bool writeResult(const ovQfpInspectParameters& p, ovLeadStatus status, const ovQfpInspectResult& result);
    // The thresholding settings; damaged values are recorded in the reader.
    ovLeadThreshold readThreshold(ovbParameterReader& read) const;
    void setCursorShape(Qt::CursorShape shape) const;

private:
    void placeMaskPoints();
    void moveLeadsBy(const QPointF& d);
    void setMaskPointKinds(bool on);
};
