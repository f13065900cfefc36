// The three-section chip robot (type code 107): a rectangle over a two-terminal chip, divided
// by two divider lines into land 1, body and land 3. It holds the chip's geometry, orientation
// and parameters, keeps them in templates and draws them; it inspects nothing itself (the MLCC
// robot derives from it and does).
#pragma once

#include "board/engine/ovbRobot.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

class ovb_3Sections : public ovbRobot
{
    Q_OBJECT
    // Written by the type defaults through these names.
    Q_PROPERTY(bool IsCheckEdge MEMBER IsCheckEdge)
    Q_PROPERTY(int EdgeWeight MEMBER EdgeWeight)
    Q_PROPERTY(bool isUseAreaBase MEMBER isUseAreaBase)
    Q_PROPERTY(int AreaBase MEMBER AreaBase)
    Q_PROPERTY(bool isUseVolumeBase MEMBER isUseVolumeBase)
    Q_PROPERTY(int VolumeBase MEMBER VolumeBase)
public:
    // Control points: 0..3 the outer rectangle (top-left, top-right, bottom-right,
    // bottom-left), 4-5 the first divider, 6-7 the second.
    static constexpr int PointCount = 8;

    ovb_3Sections();
    ovb_3Sections(const ovb_3Sections& other);
    ~ovb_3Sections() override;

    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    double width() const override;
    double height() const override;
    void setupAt(QPointF pos) override;
    QString infoText() const override;
    // Land 1 (point 0 to 5), body (4 to 7), land 3 (6 to 2), in image coordinates, not
    // normalised.
    QList<QRectF> sectionRects() const override;
    // A robot deriving from this one that inspects its chip (MLCC) answers true again.
    bool hasOwnInspection() const override { return false; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Sets the orientation; a change puts the dividers at the thirds and clears Evaluated.
    virtual void setHorizontal(bool horizontal);
    bool isHorizontal() const { return NSection_Horizontal; }

    // Why the positions read from a template cannot be trusted; empty when they can.
    QString geometryProblem() const { return m_geometryProblem; }

    // Public for the tests and the views.
    using ovbRobot::mousePressEvent;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    using ovbRobot::mouseReleaseEvent;
    using ovMTBase::mouseDoubleClickEvent;

    // --- stored parameters (template attributes of the same names)
    bool NSection_Horizontal = true;
    bool NSection_IsRChip = false;
    double Side1_Offset = 0.0;
    double Side2_Offset = 0.0;
    double SolderDistance = 1.0;
    QPointF SolderEdgePoint0;
    QPointF SolderEdgePoint2;
    int SolderThickness0 = 1;
    int SolderThickness2 = 1;
    bool IsCheckLength = false;
    int LengthDifference = 4;
    bool IsCheckEdge = false;
    int EdgeWeight = 1;
    bool isUseAreaBase = false;
    int AreaBase = 0;
    bool isUseVolumeBase = false;
    int VolumeBase = 0;

protected:
    QString m_geometryProblem;
};
