/*
 * Fits a straight line through clicked points, clips it to their bounding box and shows its angle.
 * Clicks, drags, double clicks, copying and loading change the points from index 2 up, and refit()
 * then derives points 0 and 1 and the label from them. The two derived points have to be added
 * first, because the loops over the data start at index 2. Only the clicked points are written
 * out; the line is computed anew on loading.
 */
#include "mtools/ovMT_FitPoints.h"

#include "core/ovCore_MTFactory.h"
#include "mtbase/ovMTPoint.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/ovMToolsCommon.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
ovMTRegistrar<ovMT_FitPoints> registrar(ovMT_FitPoints::kTypeId, false);

const QString kAngleCaption = QStringLiteral("angle = ");
} // namespace

ovMT_FitPoints::ovMT_FitPoints()
{
    setTypeName(QStringLiteral("FitPoints"));
    setTypeId(kTypeId);
}

ovMT_FitPoints::ovMT_FitPoints(const ovMT_FitPoints& other) : ovMTBase(other)
{
    // Copying positions and kinds in index order keeps points 0 and 1 as the derived ends. A
    // source without points gets no label.
    for (const ovMTPoint* point : other.points())
        addPoint(point->pos(), point->kind());
    if (!m_points.isEmpty())
        m_angleLabel = addAnnotation(kAngleCaption, false);
    setFinished();
    refit();
}

// Leaves out points 0 and 1: they still hold the previous line when refit() asks for this box, and
// would stretch it.
QRectF ovMT_FitPoints::dataRect() const
{
    QPolygonF data;
    for (int i = 2; i < m_points.size(); ++i)
        data << m_points.at(i)->pos();
    return data.boundingRect();
}

double ovMT_FitPoints::angle() const
{
    if (m_points.size() < 2)
        return 0.0;
    // The two directions differ by 180 degrees, so the smaller angle does not depend on the order
    // of the ends. From (0,0) to (10,10), with y pointing down, they are 315 and 135, and the
    // result is 135.
    const double a1 = QLineF(m_points.at(0)->pos(), m_points.at(1)->pos()).angle();
    const double a2 = QLineF(m_points.at(1)->pos(), m_points.at(0)->pos()).angle();
    return std::min(a1, a2);
}

void ovMT_FitPoints::refit()
{
    // Below two data points there is nothing to fit; the line and the label keep their last state.
    if (m_points.size() <= 3)
        return;
    std::vector<cv::Point2f> data;
    for (int i = 2; i < m_points.size(); ++i)
        data.emplace_back(static_cast<float>(m_points.at(i)->x()), static_cast<float>(m_points.at(i)->y()));
    cv::Vec4f line;
    // The result is a unit direction (vx, vy) and a point (x0, y0) on the line, so t below is a
    // signed distance from that point.
    cv::fitLine(data, line, cv::DIST_L12, 0, 0.01, 0.01);
    const double vx = line[0], vy = line[1], x0 = line[2], y0 = line[3];

    // The infinite line clipped to the data points' box: the parameters where it crosses the
    // box's sides, kept when the crossing lies on the box (a flat box keeps its span).
    const QRectF box = dataRect();
    constexpr double eps = 1e-3;
    std::vector<double> ts;
    auto keep = [&](double t) {
        const double x = x0 + t * vx, y = y0 + t * vy;
        if (x >= box.left() - eps && x <= box.right() + eps && y >= box.top() - eps && y <= box.bottom() + eps)
            ts.push_back(t);
    };
    // Skips the sides a level or upright line runs parallel to, which would mean dividing by zero.
    // For a box from (0,0) to (10,5) and a line through (5,2.5) with direction (0.6,0.8), left and
    // right give t = -8.33 and 8.33 with y outside the box; top and bottom give t = -3.125 and
    // 3.125, so the ends become (3.125,0) and (6.875,5).
    if (std::fabs(vx) > 1e-12)
    {
        keep((box.left() - x0) / vx);
        keep((box.right() - x0) / vx);
    }
    if (std::fabs(vy) > 1e-12)
    {
        keep((box.top() - y0) / vy);
        keep((box.bottom() - y0) / vy);
    }
    if (ts.size() >= 2)
    {
        const auto [lo, hi] = std::minmax_element(ts.begin(), ts.end());
        m_points.at(0)->setPos(x0 + *lo * vx, y0 + *lo * vy);
        m_points.at(1)->setPos(x0 + *hi * vx, y0 + *hi * vy);
    }
    if (m_angleLabel)
    {
        m_angleLabel->setPlainText(QString::number(angle(), 'f', precision()));
        const QPointF middle = (m_points.at(0)->pos() + m_points.at(1)->pos()) / 2.0;
        m_angleLabel->setPos(middle + QPointF(10.0, -10.0));
        m_angleLabel->setAnchor(middle);
    }
    prepareGeometryChange();
    update();
}

QRectF ovMT_FitPoints::boundingRect() const
{
    if (isFinished())
        return ovMTBase::boundingRect();
    return ovMToolsCommon::drawingArea(this).united(ovMTBase::boundingRect());
}

void ovMT_FitPoints::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_points.size() > 1)
    {
        applyPenAndBrush(painter);
        painter->drawLine(m_points.at(0)->pos(), m_points.at(1)->pos());
    }
    ovMTBase::paint(painter, option, widget);
}

void ovMT_FitPoints::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished())
    {
        if (m_points.isEmpty())
        {
            // Both ends lie on the first click until a second point allows a fit.
            addPoint(event->pos(), ovMTPoint::Derived);
            addPoint(event->pos(), ovMTPoint::Derived);
            addPoint(event->pos(), ovMTPoint::Vertex);
            m_angleLabel = addAnnotation(kAngleCaption, false);
        }
        else
        {
            addPoint(event->pos(), ovMTPoint::Vertex);
            refit();
        }
    }
    ovMTBase::mousePressEvent(event);
}

void ovMT_FitPoints::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished() || event->buttons() != Qt::LeftButton)
        return;
    if (m_pickedIndex > 1)
        ovMTBase::mouseMoveEvent(event);
    refit();
}

void ovMT_FitPoints::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished())
    {
        // Qt sends this event in place of the second press, so the first press has already added
        // the last point.
        refit();
        setFinished();
        update();
        emit sigDrawingFinished();
        refit();
        ovMTBase::mouseDoubleClickEvent(event);
        return;
    }
    const int picked = m_pickedIndex;
    if (picked > 1 && m_points.size() > 2)
    {
        // takeAt() unlinks the point before it is deleted, so the list holds no dead pointer. The
        // points behind it move down one and need their new index, and the picked index would now
        // name another point or none.
        delete m_points.takeAt(picked);
        for (int i = picked; i < m_points.size(); ++i)
            m_points.at(i)->setIndex(i);
        m_pickedIndex = -1;
        refit();
    }
    else if (picked < 0)
    {
        addPoint(event->pos(), ovMTPoint::Vertex);
        prepareGeometryChange();
        update();
        refit();
    }
    ovMTBase::mouseDoubleClickEvent(event);
}

// Writes the count, then x and y of each data point, with an underscore after every number: (1,2)
// and (3.5,4) give 2_1_2_3.5_4_.
QMap<QString, ovAttribute> ovMT_FitPoints::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMTBase::toAttributes();
    // The clicked points are stored, so the tool comes back with its line.
    QString value = QStringLiteral("%1_").arg(std::max(0, static_cast<int>(m_points.size()) - 2));
    for (int i = 2; i < m_points.size(); ++i)
        value += QStringLiteral("%1_%2_").arg(m_points.at(i)->x()).arg(m_points.at(i)->y());
    const QString key = QStringLiteral("FitPoints");
    map.insert(key, ovAttribute(value, true, false, key));
    return map;
}

void ovMT_FitPoints::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMTBase::fromXml(attributes, element);
    const QStringList parts = attributes.namedItem(QStringLiteral("FitPoints")).nodeValue().split(QLatin1Char('_'));
    // The count is capped by the coordinate pairs present, which keeps the at() calls below in
    // range: 5_1_2_ splits into four parts, and (4 - 1) / 2 allows one point. A missing attribute
    // gives n = 0.
    const int n = qBound(0, parts.value(0).toInt(), (parts.size() - 1) / 2);
    if (n == 0)
        return;
    clearPoints();
    const QPointF first = boundedPoint(parts.at(1).toDouble(), parts.at(2).toDouble());
    addPoint(first, ovMTPoint::Derived);
    addPoint(first, ovMTPoint::Derived);
    for (int k = 0; k < n; ++k)
        addPoint(boundedPoint(parts.at(2 * k + 1).toDouble(), parts.at(2 * k + 2).toDouble()), ovMTPoint::Vertex);
    if (!m_angleLabel)
        m_angleLabel = addAnnotation(kAngleCaption, false);
    setFinished();
    refit();
}
