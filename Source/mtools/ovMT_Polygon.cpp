#include "mtools/ovMT_Polygon.h"

#include "base/ovLog.h"
#include "core/ovCore_MTFactory.h"
#include "image/ovImage.h"
#include "mtools/ovMToolsCommon.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
ovMTRegistrar<ovMT_Polygon> registrar(ovMT_Polygon::kTypeId, true);
}

ovMT_Polygon::ovMT_Polygon()
{
    setTypeName(QStringLiteral("Polygon"));
    setTypeId(kTypeId);
    setRegion(true);
}

ovMT_Polygon::ovMT_Polygon(const ovMT_Polygon& other) : ovMTBase(other)
{
    for (const ovMTPoint* point : other.points())
        addPoint(other.mapToParent(point->pos()), point->kind());
    if (!points().isEmpty())
        setCenterPoint(points().first());
    setFinished();
}

QPolygonF ovMT_Polygon::polygonInParent() const
{
    QPolygonF polygon;
    for (const ovMTPoint* point : m_points)
    {
        if (point->kind() & ovMTPoint::Vertex)
            polygon << mapToParent(point->pos());
    }
    return polygon;
}

void ovMT_Polygon::updateCenterPoint()
{
    if (!m_centerPoint)
        return;
    // The shape's own rectangle: the whole-image area claimed while drawing is no shape.
    const QRectF rect = ovMTBase::boundingRect();
    m_centerPoint->setPos(rect.x() + rect.width() * 0.5, rect.y() + rect.height() * 0.5);
}

QRectF ovMT_Polygon::pointsBoundingRect() const
{
    QRectF rect = ovMTBase::pointsBoundingRect();
    if (isFinished() || rect.isNull())
        return rect;
    const QPointF p = m_pressPos;
    if (p.x() < rect.left())
        rect.setLeft(p.x());
    if (p.y() < rect.top())
        rect.setTop(p.y());
    if (p.x() > rect.right())
        rect.setRight(p.x());
    if (p.y() > rect.bottom())
        rect.setBottom(p.y());
    return rect;
}

QRectF ovMT_Polygon::boundingRect() const
{
    const QRectF rect = ovMTBase::boundingRect();
    if (isFinished())
        return rect;
    return rect.united(ovMToolsCommon::drawingArea(this));
}

cv::Mat ovMT_Polygon::regionMask(cv::Mat image)
{
    if (image.empty() || image.total() == 0 || !isFinished())
        return cv::Mat();
    cv::Mat mask = cv::Mat::zeros(image.rows, image.cols, CV_8UC1);
    cv::Rect box;
    const cv::Mat inside = regionMaskInBox(image, &box);
    if (!inside.empty())
        inside.copyTo(mask(box));
    return mask;
}

cv::Mat ovMT_Polygon::regionMaskInBox(const cv::Mat& image, cv::Rect* box)
{
    if (box)
        *box = cv::Rect();
    if (image.empty() || image.total() == 0 || !isFinished())
        return cv::Mat();
    // The corners in image coordinates decide, so a moved or rotated tool masks where it lies;
    // shifted by whole pixels into the box, they fill the same pixels.
    const QPolygonF corners = polygonInParent();
    if (corners.isEmpty())
        return cv::Mat();
    const QRectF bounds = corners.boundingRect();
    const int x0 = std::max(0, static_cast<int>(std::floor(bounds.left())) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(bounds.top())) - 1);
    const int x1 = static_cast<int>(std::min<double>(image.cols, std::ceil(bounds.right()) + 2));
    const int y1 = static_cast<int>(std::min<double>(image.rows, std::ceil(bounds.bottom()) + 2));
    if (x1 <= x0 || y1 <= y0)
        return cv::Mat();
    cv::Mat mask = cv::Mat::zeros(y1 - y0, x1 - x0, CV_8UC1);
    ovMToolsCommon::fillPolygonMask(corners.translated(-x0, -y0), mask);
    if (box)
        *box = cv::Rect(x0, y0, x1 - x0, y1 - y0);
    return mask;
}

double ovMT_Polygon::area() const
{
    QPolygonF corners;
    for (const ovMTPoint* point : m_points)
    {
        if (point->kind() & ovMTPoint::Vertex)
            corners << point->pos();
    }
    const int n = corners.size();
    if (n < 3)
        return 0.0;
    // Shoelace sum taken relative to the first corner, so the area of a shape does not depend on
    // where it lies; whole square pixels, truncated as for corners on whole pixels.
    const QPointF origin = corners.first();
    double sum = 0.0;
    for (int k = 0; k < n; ++k)
    {
        const QPointF a = corners.at(k) - origin;
        const QPointF b = corners.at((k + 1) % n) - origin;
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return std::trunc(std::fabs(sum) / 2.0 + 1e-9);
}

bool ovMT_Polygon::setPolygon(const QPolygonF& corners)
{
    prepareGeometryChange();
    clearPoints();
    ovMTPoint* centre = addPoint(QPointF(0.0, 0.0), ovMTPoint::Center);
    setCenterPoint(centre);
    if (!corners.isEmpty())
        centre->setPos(corners.first());
    for (const QPointF& corner : corners)
        addPoint(corner, ovMTPoint::Vertex);
    setFinished();
    update();
    notifyChanged();
    return true;
}

void ovMT_Polygon::removePointAt(int index)
{
    if (index < 0 || index >= m_points.size())
        return;
    ovMTPoint* point = m_points.takeAt(index);
    if (point == m_centerPoint)
        m_centerPoint = nullptr;
    if (point == m_rotationHandle)
        m_rotationHandle = nullptr;
    delete point;
    for (int i = index; i < m_points.size(); ++i)
        m_points.at(i)->setIndex(i);
    m_pickedIndex = -1;
}

void ovMT_Polygon::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    ovMTBase::mousePressEvent(event);
    if (isFinished())
        return;
    prepareGeometryChange();
    const QPointF p = event->pos();
    if (!m_centerPoint)
        setCenterPoint(addPoint(p, ovMTPoint::Center));
    addPoint(p, ovMTPoint::Vertex);
    updateCenterPoint();
    update();
}

void ovMT_Polygon::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    ovMTBase::mouseMoveEvent(event);
    if (isFinished())
        updateCenterPoint();
    prepareGeometryChange();
    update();
}

void ovMT_Polygon::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished())
    {
        // The first click of the double click has placed the last corner already.
        prepareGeometryChange();
        setFinished();
        updateCenterPoint();
        update();
        emit sigDrawingFinished();
        return;
    }
    const int picked = m_pickedIndex;
    if (picked < 1)
    {
        const QPointF p = event->pos();
        const int n = m_points.size() - 1;
        for (int i = 1; i <= n; ++i)
        {
            const bool closing = i == n;
            const int next = closing ? 1 : i + 1;
            if (next >= m_points.size() || next == i)
                continue;
            const QPointF a = m_points.at(i)->pos();
            const QPointF b = m_points.at(next)->pos();
            if (a == b)
                continue;
            double d = 0.0;
            distanceToLine(p, a, b, &d);
            if (!(d < 10.0))
                continue;
            const bool betweenX = (a.x() < p.x() && p.x() < b.x()) || (b.x() < p.x() && p.x() < a.x());
            const bool betweenY = (a.y() < p.y() && p.y() < b.y()) || (b.y() < p.y() && p.y() < a.y());
            if (!betweenX && !betweenY)
                continue;
            prepareGeometryChange();
            insertPoint(closing ? 1 : i + 1, p, ovMTPoint::Vertex);
            update();
            notifyChanged();
            return;
        }
        return;
    }
    ovLog::instance()->showLogInfo(tr("[Polygon] Double clicked on %1").arg(picked), 1);
    if (m_points.size() >= 3)
    {
        prepareGeometryChange();
        removePointAt(picked);
        updateCenterPoint();
        if (parentItem())
            parentItem()->update();
        update();
        notifyChanged();
    }
}

void ovMT_Polygon::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    applyPenAndBrush(painter);
    if (!m_points.isEmpty())
    {
        QPolygonF corners;
        for (const ovMTPoint* point : qAsConst(m_points))
        {
            if (point->kind() & ovMTPoint::Vertex)
                corners << point->pos();
        }
        if (isFinished())
            painter->drawPolygon(corners, Qt::OddEvenFill);
        else
            painter->drawPolyline(corners);
    }
    if (!isFinished() && !m_points.isEmpty())
    {
        // The rubber band to the pointer.
        applyHandlePen(painter);
        painter->drawLine(m_points.last()->pos(), m_pressPos);
    }
    ovMTBase::paint(painter, option, widget);
}

QMap<QString, ovAttribute> ovMT_Polygon::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMTBase::toAttributes();
    int n = 0;
    QString corners;
    for (const ovMTPoint* point : qAsConst(m_points))
    {
        if (!(point->kind() & ovMTPoint::Vertex))
            continue;
        corners += QStringLiteral("%1_%2_").arg(point->x()).arg(point->y());
        ++n;
    }
    const QString key = QStringLiteral("PolygonPoints");
    map.insert(key, ovAttribute(QStringLiteral("%1_").arg(n) + corners, true, false, key));
    return map;
}

void ovMT_Polygon::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMTBase::fromXml(attributes, element);
    clearPoints();
    const QStringList parts = attributes.namedItem(QStringLiteral("PolygonPoints")).nodeValue().split(QLatin1Char('_'));
    // A count larger than the stored pairs (or not a number) reads only the pairs there are.
    const int stored = (parts.size() - 1) / 2;
    const int n = qBound(0, parts.value(0).toInt(), stored);
    setCenterPoint(addPoint(QPointF(0.0, 0.0), ovMTPoint::Center));
    for (int k = 0; k < n; ++k)
        addPoint(boundedPoint(parts.at(1 + 2 * k).toDouble(), parts.at(2 + 2 * k).toDouble()), ovMTPoint::Vertex);
    if (n > 0)
        m_centerPoint->setPos(m_points.at(1)->pos());
    setFinished();
    prepareGeometryChange();
    update();
}

void ovMT_Polygon::setAttributes(QMap<QString, ovAttribute> map)
{
    ovMTBase::setAttributes(map);
}
