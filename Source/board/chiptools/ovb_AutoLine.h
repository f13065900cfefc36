// The auto-line robot (type code 111): a scan line across the image whose grey profile is
// binarised (Otsu's level, or a level the user drags on the profile plot) and split into
// sections; the inspection judges the longest section against "PI_minLength" and
// "PI_maxLength". A selected robot shows the profile plot, the threshold line and a label per
// section below the line. Robots of this type are only copied from existing ones.
#pragma once

#include "board/engine/ovbRobot.h"
#include "mtools/ovMToolsLineProfile.h"

#include <QLineF>
#include <QList>
#include <QPolygonF>

class ovb_AutoLine : public ovbRobot
{
    Q_OBJECT
public:
    // The profile plot's base line lies this far below the scan line's box; the plot is this
    // high for the profile's range.
    static constexpr double PlotBaseline = 55.0;
    static constexpr double PlotHeight = 50.0;

    ovb_AutoLine();
    // The line and parameters of the other robot and its choice of dark or bright sections; no
    // analysis yet.
    ovb_AutoLine(const ovb_AutoLine& other);
    ~ovb_AutoLine() override;

    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    // The grey values along the scan line (8-connected, both ends included); empty while the
    // line is drawn or when an end lies outside the image.
    QList<double> lineProfile(cv::Mat image) override;
    void setupAt(QPointF pos) override;
    QString infoText() const override { return reportText; }
    // Analyses the profile itself (binarised even before any drag), then judges the longest
    // section: out of ["PI_minLength", "PI_maxLength"] sets Length. False only when the robot
    // cannot be inspected (no image, line not drawn, damaged limits).
    bool inspect() override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The analysis of the drag and double-click handlers: binarises only after a drag.
    void findSections();
    void setParametersChanged(bool changed) { parametersChanged = changed; }

    // Public for the tests and the views.
    using ovbRobot::mousePressEvent;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

    QPolygonF profilePolygon;
    bool dragged = false;
    QList<QLineF> sectionLines;
    QList<QLineF> sectionTicks;
    QList<ovMToolsLineProfile::Statistics> sectionStats;
    float profileMin = 0.0f;
    float profileMax = 0.0f;
    float profileMean = 0.0f;
    float profileStdDev = 0.0f;
    bool manualThreshold = false;
    bool darkSections = true;
    double longestLength = 0.0;
    int longestIndex = 0;
    bool parametersChanged = false;

private:
    // binarise: the profile is thresholded (by the dragged level when the last drag moved the
    // threshold handle, else by Otsu's); otherwise only exact 0/255 steps make sections.
    void analyse(bool binarise);
    void fail(const QString& reason);

    QString m_geometryProblem;
};
