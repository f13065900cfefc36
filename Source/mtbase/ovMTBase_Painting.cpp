// How the base draws a tool: frame, overlays, handles, the information text and the leader
// lines to the annotations. Pens and handle sizes are divided by the view scale so they keep
// their size on screen at any zoom.

#include "mtbase/ovMTBase.h"

#include "image/ovImage.h"
#include "mtbase/ovTextItem_Annotation.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {
// Paints a measurement tool and works out how much room that painting takes. paint() goes from
// back to front: hover frame, overlays, handles, information text, coordinates, leader lines.
// infoText(), coordinateTexts() and annotationAnchor() supply both paint() and decorationRect(),
// so a change to a text offset or skip condition in one has to be repeated in the other.
// boundingRect() allows for the control points and their handles, not for the texts. The pen
// presets overwrite painter state without restoring it, so whatever is drawn next inherits their
// pen and brush.
QPen scaledPen(const QColor& color, double width, Qt::PenStyle style)
{
    return QPen(QBrush(color), width, style, Qt::SquareCap, Qt::BevelJoin);
}

// An anchor within 1e-12 of the origin on both axes counts as not set; paint() and
// decorationRect() then leave out its leader line.
bool isNullPoint(const QPointF& p)
{
    return qAbs(p.x()) < 1e-12 && qAbs(p.y()) < 1e-12;
}
} // namespace

// --- painter presets

void ovMTBase::applyPenAndBrush(QPainter* painter) const
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    // m_penWidth goes in undivided, in item units, so this line thickens with the zoom, unlike the
    // pens of the other presets. boundingRect() adds the same undivided width.
    painter->setPen(
        QPen(QBrush(m_borderColor), m_penWidth, static_cast<Qt::PenStyle>(m_penStyle), Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(QBrush(m_fillColor, Qt::SolidPattern));
}

void ovMTBase::applyGuidePen(QPainter* painter) const
{
    painter->setRenderHint(QPainter::HighQualityAntialiasing, true);
    painter->setPen(scaledPen(Qt::lightGray, 1.0 / viewScale(), Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
}

void ovMTBase::applyTextPen(QPainter* painter) const
{
    painter->setRenderHint(QPainter::HighQualityAntialiasing, true);
    painter->setPen(scaledPen(m_infoColor, 1.0 / viewScale(), Qt::DashLine));
    painter->setFont(m_infoFont);
    painter->setBrush(Qt::NoBrush);
}

void ovMTBase::applyHandlePen(QPainter* painter) const
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(scaledPen(Qt::yellow, 1.0 / viewScale(), Qt::DashLine));
    painter->setBrush(QBrush(Qt::yellow, Qt::SolidPattern));
}

void ovMTBase::applyVertexHandlePen(QPainter* painter) const
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QGraphicsItem* top = topLevelItem();
    // Divides by the scale of the top-level item rather than by viewScale(); a scale of 0 is
    // replaced by 1 to keep the pen width finite.
    const double scale = top && top->scale() != 0.0 ? top->scale() : 1.0;
    painter->setPen(scaledPen(m_handlePenColor, 1.0 / scale, Qt::SolidLine));
    painter->setBrush(QBrush(m_handleFillColor, Qt::SolidPattern));
}

void ovMTBase::applyCenterHandlePen(QPainter* painter) const
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(scaledPen(Qt::cyan, 0.5 / viewScale(), Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
}

void ovMTBase::applyRotationHandlePen(QPainter* painter) const
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(scaledPen(Qt::yellow, 1.0 / viewScale(), Qt::SolidLine));
    painter->setBrush(QBrush(Qt::darkYellow, Qt::SolidPattern));
}

void ovMTBase::applyMarkerHandlePen(QPainter* painter) const
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(scaledPen(Qt::darkGreen, 1.0 / viewScale(), Qt::SolidLine));
    painter->setBrush(QBrush(Qt::yellow, Qt::SolidPattern));
}

// --- bounding rectangle and painting

QRectF ovMTBase::boundingRect() const
{
    QRectF rect = pointsBoundingRect();
    bool any = !rect.isNull();
    // The rotation handle counts only while the tool is selected, so the rectangle depends on the
    // selection as well as on the view scale. Qt requires prepareGeometryChange() before such a
    // change, or the scene goes on using the old rectangle.
    const bool selected = isSelected();
    for (ovMTPoint* point : m_points)
    {
        const int kind = point->kind();
        if (kind & ovMTPoint::Hidden)
            continue;
        if (kind & ovMTPoint::RotationHandle)
        {
            if (!selected)
                continue;
            if (!m_rotationHandle)
            {
                // A masked tool lost its rotation handle: the point is parked on the first
                // point so that it never widens the tool.
                point->setPos(m_points.first()->pos());
                continue;
            }
        }
        // A rectangle without extent says nothing about where the tool lies, so the first point
        // that counts starts a new one; otherwise the origin could be drawn into the result.
        if (!any)
        {
            rect = QRectF(point->pos(), QSizeF(0.0, 0.0));
            any = true;
            continue;
        }
        // The edges are stretched one by one because QRectF::united() ignores a rectangle of zero
        // size. Starting at (2,3), a point at (8,1) gives left 2, top 1, right 8, bottom 3.
        rect.setLeft(qMin(rect.left(), point->x()));
        rect.setTop(qMin(rect.top(), point->y()));
        rect.setRight(qMax(rect.right(), point->x()));
        rect.setBottom(qMax(rect.bottom(), point->y()));
    }
    // Leaves room for a picked handle centred on the edge, plus the pen: radius 6 at view scale 2
    // with pen width 1 grows each side by 6 / 2 + 1 = 4.
    const double grow = m_pickedHandleRadius / viewScale() + m_penWidth;
    return rect.adjusted(-grow, -grow, grow, grow);
}

// Pairs each text with its baseline start in item coordinates, while the numbers shown are parent
// coordinates. With precision 1 and no calibration, a vertex at (12.34, 5) in the parent reads
// "12.3,5.0 pixels"; the centre text carries no unit.
QList<QPair<QPointF, QString>> ovMTBase::coordinateTexts() const
{
    QList<QPair<QPointF, QString>> texts;
    if (m_showInfoCenter && m_centerPoint)
    {
        const QPointF c = centerPosInParent();
        texts.append({m_centerPoint->pos() + QPointF(2.0, -2.0),
                      QStringLiteral("%1,%2").arg(c.x(), 0, 'f', m_precision).arg(c.y(), 0, 'f', m_precision)});
    }
    if (m_showInfoBounding)
    {
        const QString unit = m_image && m_image->isCalibrated() ? m_image->caliTargetUnit() : QStringLiteral("pixels");
        for (const ovMTPoint* point : qAsConst(m_points))
        {
            if (!(point->kind() & ovMTPoint::Vertex))
                continue;
            const QPointF p = mapToParent(point->pos());
            texts.append(
                {point->pos() + QPointF(2.0, -2.0),
                 QStringLiteral("%1,%2 %3").arg(p.x(), 0, 'f', m_precision).arg(p.y(), 0, 'f', m_precision).arg(unit)});
        }
    }
    return texts;
}

// A "Managed" annotation is tied to the top middle of the vertex rectangle, so x 10, y 5, width 40
// gives (30,5); others keep their own anchor.
QPointF ovMTBase::annotationAnchor(const ovTextItem_Annotation* annotation, const QRectF& vertexRect)
{
    return annotation->property("Managed").toBool() ? QPointF(vertexRect.x() + vertexRect.width() * 0.5, vertexRect.y())
                                                    : annotation->anchor();
}

QRectF ovMTBase::decorationRect() const
{
    // As paint() places them; a pixel of room around them for the antialiased edges.
    const QRectF vertexRect = pointsBoundingRect();
    const QFontMetricsF metrics(m_infoFont);
    const double d = 0.03 * metrics.height();
    // Text is drawn from its baseline, so the box starts one ascent higher: baseline y 50 with
    // ascent 10 and descent 3 spans 40 to 53, plus d for the shadow.
    const auto textAt = [&](const QPointF& baseline, const QString& text) {
        return QRectF(baseline.x(), baseline.y() - metrics.ascent(), metrics.horizontalAdvance(text) + d,
                      metrics.ascent() + metrics.descent() + d);
    };
    QRectF area;
    const QString text = infoText();
    if (!text.isEmpty())
        area |= textAt(QPointF(vertexRect.left(), vertexRect.top() - 5.0), text);
    for (const auto& placed : coordinateTexts())
        area |= textAt(placed.first, placed.second);
    for (const ovTextItem_Annotation* annotation : qAsConst(m_annotations))
    {
        const QPointF a = annotationAnchor(annotation, vertexRect);
        // Has to stay the same test as in paint(), or room is kept for a leader line that is not
        // drawn, or one is drawn outside the area.
        if (!annotation->isVisible() || isNullPoint(a) || annotation->toPlainText().isEmpty())
            continue;
        area |=
            QRectF(a, annotation->pos()).normalized() | QRectF(annotation->pos(), annotation->boundingRect().size());
    }
    // Without any text or annotation the null rectangle goes back as it is; widening it would
    // report a small area around the origin.
    if (area.isNull())
        return area;
    const double scale = viewScale();
    const double edge = scale > 0.0 ? 1.0 / scale : 1.0;
    return area.adjusted(-edge, -edge, edge, edge);
}

// Joins the enabled parts in fixed order: id 7, name "A" and a mask usage give "[7] A [mask]". An
// unset "AdditionalShowInfo" property adds nothing, so the result can be empty.
QString ovMTBase::infoText() const
{
    QString text;
    if (m_showInfoId)
        text += QStringLiteral("[%1] ").arg(m_id);
    if (m_showInfoName)
        text += QStringLiteral("%1 ").arg(m_name);
    if (usage() & MT_USAGE_ANY_MASK)
        text += QStringLiteral("[mask]");
    text += property("AdditionalShowInfo").toString();
    return text;
}

// The order of the tests decides when a point has several kind bits: centre wins over rotation
// handle, and that over marker; the rest look like vertices. The radius is divided by the view
// scale, so radius 4 at scale 2 is drawn as 2 item units.
void ovMTBase::drawHandle(QPainter* painter, ovMTPoint* point, bool picked)
{
    if (!painter || !point)
        return;
    const int kind = point->kind();
    if (kind & ovMTPoint::Center)
        applyCenterHandlePen(painter);
    else if (kind & ovMTPoint::RotationHandle)
        applyRotationHandlePen(painter);
    else if (kind & ovMTPoint::Marker)
        applyMarkerHandlePen(painter);
    else
        applyVertexHandlePen(painter);
    const double r = (picked ? m_pickedHandleRadius : m_handleRadius) / viewScale();
    painter->drawEllipse(QRectF(point->x() - r, point->y() - r, 2.0 * r, 2.0 * r));
}

void ovMTBase::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!(flags() & ItemIsSelectable))
        return;
    const double scale = viewScale();
    const bool selected = isSelected();
    const QRectF vertexRect = pointsBoundingRect();

    if (m_hoverTracking && (m_pointerOver || selected))
    {
        applyGuidePen(painter);
        painter->drawRect(m_points.isEmpty() ? boundingRect() : vertexRect);
    }

    const double dotRadius = m_handleRadius * 0.5 / scale;
    auto drawDots = [&](const QPolygonF& polygon) {
        for (const QPointF& p : polygon)
            painter->drawEllipse(p, dotRadius, dotRadius);
    };
    for (int i = 0; i < m_overlayPolygons2.size(); ++i)
    {
        // value() yields a default colour when a polygon has no colour entry of its own.
        const QColor color = m_overlayColors2.value(i);
        painter->setPen(scaledPen(color, 1.0 / scale, Qt::DashLine));
        painter->setBrush(QBrush(color, Qt::SolidPattern));
        drawDots(m_overlayPolygons2.at(i));
    }
    for (int i = 0; i < m_overlayPolygons.size(); ++i)
    {
        const QColor color = m_overlayColors.value(i);
        painter->setPen(scaledPen(color, 1.0 / scale, Qt::DashLine));
        // The outline is drawn without a brush so that the polygon does not cover what lies
        // beneath; the solid brush set afterwards is for the dots.
        painter->setBrush(Qt::NoBrush);
        painter->drawPolygon(m_overlayPolygons.at(i), Qt::OddEvenFill);
        painter->setBrush(QBrush(color, Qt::SolidPattern));
        drawDots(m_overlayPolygons.at(i));
    }

    // Points with one of these bits get a handle only on a selected tool. Derived and hidden
    // points never get one, which leaves plain points as the kind still drawn on an unselected
    // tool.
    const int selectedOnly =
        ovMTPoint::Vertex | ovMTPoint::RotationHandle | ovMTPoint::Center | ovMTPoint::Marker | ovMTPoint::ToolSpecific;
    for (int i = 0; i < m_points.size(); ++i)
    {
        ovMTPoint* point = m_points.at(i);
        const int kind = point->kind();
        if ((kind & ovMTPoint::Marker) && !selected)
            continue;
        if (kind & (ovMTPoint::Derived | ovMTPoint::Hidden))
            continue;
        if ((kind & selectedOnly) && !selected)
            continue;
        drawHandle(painter, point, i == m_pickedIndex && point != m_centerPoint);
    }

    const QString text = infoText();
    const double d = 0.03 * QFontMetricsF(painter->font()).height();
    const QPointF corner = vertexRect.topLeft();
    applyTextPen(painter);
    QPen shadow = painter->pen();
    shadow.setColor(Qt::black);
    painter->setPen(shadow);
    painter->drawText(QPointF(corner.x() + d, corner.y() - 5.0 + d), text);
    // Brings back the information colour after the black shadow. The coordinate texts and leader
    // lines below use this pen and font too, hence the dashed leaders.
    applyTextPen(painter);
    painter->drawText(QPointF(corner.x(), corner.y() - 5.0), text);

    for (const auto& placed : coordinateTexts())
        painter->drawText(placed.first, placed.second);

    for (const ovTextItem_Annotation* annotation : qAsConst(m_annotations))
    {
        const QPointF a = annotationAnchor(annotation, vertexRect);
        if (!annotation->isVisible() || isNullPoint(a) || annotation->toPlainText().isEmpty())
            continue;
        const QPointF p = annotation->pos();
        const QSizeF size = annotation->boundingRect().size();
        // The leader ends at the side of the text box nearer to the anchor. For a box from x 100
        // to 140, an anchor at x 80 ends at 100, one at 150 ends at 140, and one at 120, between
        // the sides, ends at the middle, 120.
        QPointF e;
        if (a.x() < p.x())
            e.setX(p.x());
        else if (a.x() > p.x() + size.width())
            e.setX(p.x() + size.width());
        else
            e.setX(p.x() + size.width() * 0.5);
        if (a.y() > p.y() + size.height())
            e.setY(p.y() + size.height());
        else if (a.y() < p.y() - size.height())
            e.setY(p.y());
        else
            e.setY(p.y() + size.height() * 0.5);
        painter->drawLine(a, e);
    }
}

// Measures to the endless line through a and b, as t is not limited to 0..1. The foot is cut to
// whole coordinates first: for a (0,0), b (10,0), p (3.5,4), t is 0.35, the foot (3.5,0) becomes
// (3,0) and the distance about 4.03 instead of 4. A null out is accepted and nothing is written;
// the return value is true in either case.
bool ovMTBase::distanceToLine(QPointF p, QPointF a, QPointF b, double* out)
{
    if (!out)
        return true;
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    // A line of two equal points has no direction: the distance to that point.
    const double t = len2 > 0.0 ? QPointF::dotProduct(p - a, ab) / len2 : 0.0;
    const QPointF foot(std::trunc(a.x() + t * ab.x()), std::trunc(a.y() + t * ab.y()));
    *out = QLineF(foot, p).length();
    return true;
}
