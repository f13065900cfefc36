#pragma once

#include "mtools/ovMT_Polygon.h"

#include <QImage>

// A polygon region of a wheel's X-ray image with a preview of its flaws: while the preview is
// on, pixels between two thresholds after blurring and background subtraction, away from the
// part's strong edges, are shown as a translucent red overlay. Every parameter change through
// a setter runs the detection again and reports the flaw and region areas.
class ovMT_PolygonWheelROI : public ovMT_Polygon
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 10002;

    ovMT_PolygonWheelROI();
    ovMT_PolygonWheelROI(const ovMT_PolygonWheelROI& other);

    void setEdgePaddingThickness(int value);
    void setEdgePaddingIntensity(int value);
    void setGaussian(int value);
    void setBackgroundRestraint(int value);
    void setDefectTransparent(int value);
    void setThresholds(int lower, int upper);
    void setDefectPreview(bool on);

    int edgePaddingThickness() const { return m_edgePaddingThickness; }
    int edgePaddingIntensity() const { return m_edgePaddingIntensity; }
    int gaussian() const { return m_gaussian; }
    int backgroundRestraint() const { return m_backgroundRestraint; }
    int thresholdLower() const { return m_thresholdLower; }
    int thresholdUpper() const { return m_thresholdUpper; }
    bool defectPreview() const { return m_defectPreview; }
    int defectTransparent() const { return m_defectTransparent; }

    int defectArea() const { return m_defectArea; }
    // The tint drawn over the region by the last detection (region size).
    QImage defectOverlay() const { return m_overlay; }
    int roiArea() const { return m_roiArea; }

    // Runs the detection on the tool's image when the preview is on.
    void detectDefects();
    // 255 where the last detection shows a flaw, in region coordinates (at least region size).
    cv::Mat defectMask() const;
    // The same in image coordinates, for an image of `size`.
    cv::Mat defectMaskInImage(cv::Size size) const;

    // Moves the control points by an item transform: the transform is set (combined or not),
    // every point replaced by its position in the parent, then the inverse is set the same way.
    void bakeTransform(const QTransform& transform, bool combine);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;

signals:
    void sigDefectChanged(int defectArea, int roiArea);

private:
    void parameterChanged();

    int m_edgePaddingThickness = 3;
    int m_edgePaddingIntensity = 100;
    int m_gaussian = 3;
    int m_backgroundRestraint = 25;
    int m_thresholdLower = 20;
    int m_thresholdUpper = 255;
    bool m_defectPreview = false;
    int m_defectTransparent = 128;

    int m_defectArea = 0;
    int m_roiArea = 0;
    cv::Mat m_defects;
    QPoint m_regionOrigin;
    QImage m_overlay;
};
