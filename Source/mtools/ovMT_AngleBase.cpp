/*
 * Holds what the two angle tools share: copying points and labels, the bounding box, label
 * placement and the saving of points. The derived tool computes m_arc and sets the angle label's
 * text, then calls placeAngleLabel. The length labels must be placed before that, because the
 * angle label is moved until it no longer covers them.
 */
#include "mtools/ovMT_AngleBase.h"

#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/ovMToolsCommon.h"

#include <algorithm>
#include <cmath>

ovMT_AngleBase::ovMT_AngleBase(const ovMT_AngleBase& other) : ovMTBase(other)
{
    // Order and kind are kept, since the derived tools find their points by index.
    for (const ovMTPoint* point : other.m_points)
        addPoint(point->pos(), point->kind());
    m_angleLabel = addAnnotation(QStringLiteral("ang = "), false);
    m_secondLengthLabel = addAnnotation(QStringLiteral("len = "), false);
    m_firstLengthLabel = addAnnotation(QStringLiteral("len = "), false);
    // The labels are new items, so a label hidden in the source has to be hidden again in the
    // copy.
    if (other.m_angleLabel)
        m_angleLabel->setVisible(other.m_angleLabel->isVisible());
    if (other.m_secondLengthLabel)
        m_secondLengthLabel->setVisible(other.m_secondLengthLabel->isVisible());
    if (other.m_firstLengthLabel)
        m_firstLengthLabel->setVisible(other.m_firstLengthLabel->isVisible());
    m_pickedIndex = -1;
    setFinished();
}

QRectF ovMT_AngleBase::boundingRect() const
{
    if (!isFinished())
    {
        // Every press on the image belongs to the tool being drawn.
        const QRectF area = ovMToolsCommon::drawingArea(this);
        return area.isNull() ? ovMTBase::boundingRect() : area;
    }
    // The arc can reach past the points, and anything painted outside this box could leave traces
    // on the screen.
    return ovMTBase::boundingRect().united(m_arc.rect);
}

void ovMT_AngleBase::placeLengthLabel(ovTextItem_Annotation* label, int a, int b)
{
    const QPointF pa = m_points.at(a)->pos();
    const QPointF pb = m_points.at(b)->pos();
    label->setPlainText(ovMToolsCommon::lengthLabel(image(), QLineF(pa, pb).length(), precision()));
    const QPointF anchor = (pa + pb) / 2.0;
    ovMToolsCommon::placeLabel(label, anchor, isFinished(), anchor);
}

void ovMT_AngleBase::placeAngleLabel(const QPointF& vertex)
{
    if (!m_angleLabel)
        return;
    // The arc's middle lies as far from the vertex as the nearer line's middle, where that
    // line's length label sits, so a label put right there writes over the length. It is moved
    // out along the bisector until it clears both length labels.
    QPointF direction = m_arc.middle - vertex;
    const double distance = std::hypot(direction.x(), direction.y());
    // When the arc's middle falls on the vertex there is no bisector to follow, so the label moves
    // straight up, y growing downwards in Qt.
    direction = distance > 1e-9 ? direction / distance : QPointF(0.0, -1.0);
    const QRectF box = m_angleLabel->boundingRect();
    const double step = std::max(2.0, box.height() / 2.0);
    QPointF at = m_arc.middle;
    // The limit ends the search when no free place is found. A label 20 high moves 10 at a time,
    // so at most 400 from the arc's middle.
    for (int i = 0; i < 40; ++i)
    {
        const QRectF here = box.translated(at);
        bool clear = true;
        for (const ovTextItem_Annotation* length : {m_firstLengthLabel, m_secondLengthLabel})
        {
            // A length label's box is in its own coordinates and is mapped to its parent's before
            // the two are compared.
            if (length && length->mapRectToParent(length->boundingRect()).intersects(here))
                clear = false;
        }
        if (clear)
            break;
        at += direction * step;
    }
    // The arc's middle stays the anchor even when the label itself had to be moved away from it.
    ovMToolsCommon::placeLabel(m_angleLabel, m_arc.middle, isFinished(), at);
}

void ovMT_AngleBase::addPointAttributes(QMap<QString, ovAttribute>& map, int count) const
{
    for (int i = 0; i < count; ++i)
    {
        const QString key = QStringLiteral("P%1").arg(i + 1);
        // A point that does not exist is saved as the origin, so the map holds count keys, P1
        // onwards, in every case.
        const QPointF p = i < m_points.size() ? m_points.at(i)->pos() : QPointF();
        map.insert(key, ovAttribute(ovMToolsCommon::pointText(p), true, false, key));
    }
}
