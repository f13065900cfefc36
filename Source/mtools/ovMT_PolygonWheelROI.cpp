/*
 * Searches the image under a drawn polygon for flaws and tints the result over the picture. Every
 * setter stores its value and, except when the preview is switched off, goes through
 * parameterChanged to detectDefects, which cuts the polygon's box out of the original pixels and
 * hands it to ovFindWheelDefects. A completed search replaces the mask, the two areas, the region
 * origin and the overlay together; paint and the mask getters read that shared state. A search
 * that stops early leaves the earlier results in place. The settings are stored and read back as
 * attributes by way of one key table.
 */
#include "mtools/ovMT_PolygonWheelROI.h"

#include "core/ovCore_MTFactory.h"
#include "image/ovImage.h"
#include "image/ovImage_Wheel.h"
#include "mtbase/ovMTPoint.h"
#include "mtools/imaging/ovWheelDefects.h"
#include "base/ovLog.h"

#include <QPainter>

#include <cmath>

namespace {
ovMTRegistrar<ovMT_PolygonWheelROI> registrar(ovMT_PolygonWheelROI::kTypeId, false);

// toAttributes and fromXml pair these keys with their own arrays by position, so a change of order
// here must be made in both. The upper threshold stands before the lower one, and index 6 is the
// preview flag.
const char* const kParameterKeys[] = {"EdgePaddingThickness", "EdgePaddingIntensity", "Gaussian",
                                      "BackgroundRestraint",  "ThresholdUpper",       "ThresholdLower",
                                      "DefectPreview",        "DefectTransparent"};
} // namespace

ovMT_PolygonWheelROI::ovMT_PolygonWheelROI()
{
    setTypeName(QStringLiteral("WPolygon"));
    setTypeId(kTypeId);
}

// Only the settings are copied. Mask, overlay, areas and origin start empty, so a copy with the
// preview on shows no tint until its own detectDefects has completed.
ovMT_PolygonWheelROI::ovMT_PolygonWheelROI(const ovMT_PolygonWheelROI& other)
    : ovMT_Polygon(other), m_edgePaddingThickness(other.m_edgePaddingThickness),
      m_edgePaddingIntensity(other.m_edgePaddingIntensity), m_gaussian(other.m_gaussian),
      m_backgroundRestraint(other.m_backgroundRestraint), m_thresholdLower(other.m_thresholdLower),
      m_thresholdUpper(other.m_thresholdUpper), m_defectPreview(other.m_defectPreview),
      m_defectTransparent(other.m_defectTransparent)
{
    setTypeName(QStringLiteral("WPolygon"));
}

void ovMT_PolygonWheelROI::parameterChanged()
{
    // The search runs before the notification so that the stored areas are already up to date.
    // With the preview off it returns at once, yet the change is still announced.
    detectDefects();
    notifyChanged();
}

void ovMT_PolygonWheelROI::setEdgePaddingThickness(int value)
{
    m_edgePaddingThickness = value;
    parameterChanged();
}
void ovMT_PolygonWheelROI::setEdgePaddingIntensity(int value)
{
    m_edgePaddingIntensity = value;
    parameterChanged();
}
void ovMT_PolygonWheelROI::setGaussian(int value)
{
    m_gaussian = value;
    parameterChanged();
}
void ovMT_PolygonWheelROI::setBackgroundRestraint(int value)
{
    m_backgroundRestraint = value;
    parameterChanged();
}
void ovMT_PolygonWheelROI::setDefectTransparent(int value)
{
    // The alpha is written into the overlay's pixels, not applied while painting, so a new value
    // needs a new run to become visible.
    m_defectTransparent = value;
    parameterChanged();
}
void ovMT_PolygonWheelROI::setThresholds(int lower, int upper)
{
    // Both limits are stored before the single run; two separate setters would search once with a
    // new lower and an old upper limit.
    m_thresholdLower = lower;
    m_thresholdUpper = upper;
    parameterChanged();
}

void ovMT_PolygonWheelROI::setDefectPreview(bool on)
{
    m_defectPreview = on;
    // Switching on searches at once, since settings may have changed while the preview was off.
    // Switching off only repaints: the last mask and areas stay available through the getters, and
    // no notification is sent.
    if (on)
        parameterChanged();
    else
        update();
}

void ovMT_PolygonWheelROI::detectDefects()
{
    ovImage* img = image();
    if (!img || !m_defectPreview)
        return;
    const cv::Mat& pixels = img->originalMat();
    const QRectF box =
        QRectF(mapToParent(pointsBoundingRect().topLeft()), mapToParent(pointsBoundingRect().bottomRight()));
    const double x = box.x(), y = box.y(), w = box.width(), h = box.height();
    // The box must lie strictly inside the image, otherwise pixels(cut) would throw; a box
    // starting at x = 0 is refused too. Writing the test as a negated conjunction also turns away
    // NaN coordinates and an empty image.
    if (!(x > 0 && y > 0 && w > 0 && h > 0 && x + w < pixels.cols && y + h < pixels.rows))
    {
        ovLog::log(tr("ROI is out of range"), 2);
        return;
    }
    // The size is the difference of the truncated edges, not the truncated width. For x = 10.6 and
    // w = 5.5 the edges fall on 10 and 16, giving 6 columns where truncating w would give 5.
    const cv::Rect cut(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + w) - static_cast<int>(x),
                       static_cast<int>(y + h) - static_cast<int>(y));
    std::vector<cv::Point2f> polygon;
    // The search sees only the cut, so the corners are shifted from image coordinates to the box's
    // corner.
    for (const QPointF& p : polygonInParent())
        polygon.emplace_back(static_cast<float>(p.x() - x), static_cast<float>(p.y() - y));

    ovWheelDefectParams params;
    params.edgePaddingThickness = m_edgePaddingThickness;
    params.edgePaddingIntensity = m_edgePaddingIntensity;
    params.gaussian = m_gaussian;
    params.backgroundRestraint = m_backgroundRestraint;
    params.thresholdLower = m_thresholdLower;
    params.thresholdUpper = m_thresholdUpper;
    // On a wheel image in wheel mode 1 the bright metal is never a flaw.
    if (const auto* wheel = qobject_cast<const ovImage_Wheel*>(img))
        params.hideBright = wheel->wheelMode() == 1;
    ovWheelDefectResult result;
    const ovWheelDefectStatus status = ovFindWheelDefects(pixels(cut), polygon, params, result);
    if (status != ovWheelDefectStatus::Ok)
    {
        ovLog::log(tr("[WPolygon] The flaws cannot be searched (%1).").arg(int(status)), 1);
        return;
    }
    // The assignment of a cv::Mat shares its buffer by reference count, so the mask outlives the
    // local result without a pixel copy.
    m_defectArea = result.defectArea;
    m_roiArea = result.roiArea;
    m_defects = result.defects;
    // The origin is kept in whole image pixels; paint and defectMaskInImage need it to put the
    // region back in its place.
    m_regionOrigin = QPoint(cut.x, cut.y);
    // Every pixel where a flaw may show is tinted: flaws red, the rest black, both at the
    // chosen alpha; outside the polygon, on the edge band and on hidden bright pixels the image
    // shows through untouched.
    m_overlay = QImage(m_defects.cols, m_defects.rows, QImage::Format_ARGB32);
    // A new QImage has undefined pixels and the loop below writes only the tinted ones, so the
    // rest must be cleared first.
    m_overlay.fill(Qt::transparent);
    // Only the local alpha is limited: a setting of 300 paints as 255 but is stored and saved as
    // 300.
    const int alpha = qBound(0, m_defectTransparent, 255);
    const QRgb red = qRgba(255, 0, 0, alpha);
    const QRgb black = qRgba(0, 0, 0, alpha);
    // Without a hidden mask of matching size no black is painted, only the red flaws.
    const bool masked = result.hidden.size() == m_defects.size();
    for (int r = 0; r < m_defects.rows; ++r)
    {
        const uchar* d = m_defects.ptr<uchar>(r);
        const uchar* hidden = masked ? result.hidden.ptr<uchar>(r) : nullptr;
        QRgb* line = reinterpret_cast<QRgb*>(m_overlay.scanLine(r));
        for (int c = 0; c < m_defects.cols; ++c)
        {
            // The flaw test comes first, so a flaw pixel is red whatever the hidden mask says
            // there.
            if (d[c])
                line[c] = red;
            else if (hidden && !hidden[c])
                line[c] = black;
        }
    }
    update();
    if (parentItem())
        parentItem()->update();
    // Sent last, so a directly connected slot can already read the new mask, overlay and areas.
    emit sigDefectChanged(m_defectArea, m_roiArea);
}

cv::Mat ovMT_PolygonWheelROI::defectMask() const
{
    // The clone lets a caller write into the mask without changing the stored one.
    return m_defects.empty() ? cv::Mat() : m_defects.clone();
}

cv::Mat ovMT_PolygonWheelROI::defectMaskInImage(cv::Size size) const
{
    cv::Mat mask = cv::Mat::zeros(size, CV_8UC1);
    if (m_defects.empty())
        return mask;
    const cv::Rect target(m_regionOrigin.x(), m_regionOrigin.y(), m_defects.cols, m_defects.rows);
    // The given size may differ from the searched image, so the region is clipped. With origin
    // (90, 10), a 20 x 20 mask and a 100 x 100 size, the left 10 columns of the mask are copied
    // and the rest is dropped.
    const cv::Rect inside = target & cv::Rect(0, 0, size.width, size.height);
    if (inside.area() > 0)
        m_defects(inside - target.tl()).copyTo(mask(inside));
    return mask;
}

void ovMT_PolygonWheelROI::bakeTransform(const QTransform& transform, bool combine)
{
    // The points must be mapped while the transform is in force. With combine on, the inverse then
    // cancels it and the item's earlier transform is back; with combine off, the inverse itself
    // remains as the item's transform.
    prepareGeometryChange();
    setTransform(transform, combine);
    for (ovMTPoint* point : points())
        point->setPos(mapToParent(point->pos()));
    setTransform(transform.inverted(), combine);
    update();
}

void ovMT_PolygonWheelROI::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // The base draws first, so the tint lies over the polygon.
    ovMT_Polygon::paint(painter, option, widget);
    if (m_defectPreview && !m_overlay.isNull())
    {
        // The overlay was cut in image pixels; it is drawn where that region lies in the item.
        painter->drawImage(mapFromParent(QPointF(m_regionOrigin)), m_overlay);
    }
}

QMap<QString, ovAttribute> ovMT_PolygonWheelROI::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMT_Polygon::toAttributes();
    // Same order as kParameterKeys; the flag is written as 1 or 0 so that all values are integers
    // in text form.
    const int values[] = {m_edgePaddingThickness,  m_edgePaddingIntensity, m_gaussian,
                          m_backgroundRestraint,   m_thresholdUpper,       m_thresholdLower,
                          m_defectPreview ? 1 : 0, m_defectTransparent};
    for (int i = 0; i < 8; ++i)
    {
        const QString key = QLatin1String(kParameterKeys[i]);
        map.insert(key, ovAttribute(QStringLiteral("%1").arg(values[i]), true, false, key));
    }
    return map;
}

void ovMT_PolygonWheelROI::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMT_Polygon::fromXml(attributes, element);
    // A missing parameter reads as 0, as stored templates expect.
    int* fields[] = {&m_edgePaddingThickness, &m_edgePaddingIntensity, &m_gaussian, &m_backgroundRestraint,
                     &m_thresholdUpper,       &m_thresholdLower,       nullptr,     &m_defectTransparent};
    for (int i = 0; i < 8; ++i)
    {
        const int value = attributes.namedItem(QLatin1String(kParameterKeys[i])).nodeValue().toInt();
        if (fields[i])
            *fields[i] = value;
        else
            m_defectPreview = value != 0;
    }
}
