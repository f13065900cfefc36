// The QFP robot's hand editing of its leads (picking, dragging leads, their edges and section
// lines, adding and deleting by double-click, widening by the wheel) and its drawing.

#include "board/pintools/ovPin_old.h"
#include "board/pintools/ovb_QFP.h"

#include "board/engine/ovbInspection.h"
#include "base/ovUserDatabase.h"
#include "image/ovImage.h"
#include "base/ovLog.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>

#include <cmath>

namespace {
// Grab tolerance in image pixels on either side of a lead's border: a left edge at x = 100 can be
// grabbed from 96 to 104.
constexpr double kBox = 4.0;
// One pixel more than kBox, so in a lead long enough for it a clamped section line lies inside the
// inner rectangle, the only zone where pickPointAt tests for the section line.
constexpr double kSectionInset = 5.0;

// A percentage as the texts show it; a reference never learnt gives an infinite ratio, shown
// as the largest integer instead of an undefined conversion.
int percent(double value, double reference)
{
    const double v = value * 100.0 / reference;
    // Zero over zero is NaN, which compares false with everything, so it has to be answered before
    // the clamp below.
    if (std::isnan(v))
        return 0;
    // The cast cuts towards zero: 45 against a reference of 60 shows 75, and 99.9 percent shows
    // 99.
    return static_cast<int>(qBound(-2147483647.0, v, 2147483647.0));
}

// The single-lead modifier: Alt as described, or Shift where the desktop takes Alt-drags.
bool singleLeadModifier(Qt::KeyboardModifiers mods)
{
    // Compares the whole modifier set instead of testing a bit, so Ctrl+Alt or Alt+Shift does not
    // count as the single-lead modifier.
    return mods == Qt::AltModifier || mods == Qt::ShiftModifier;
}
} // namespace

// --- picking

void ovb_QFP::pickPointAt(QPointF pos)
{
    ovbRobot::pickPointAt(pos);
    // A switch of the pointer, not of the robot: set only where it was on, so that a click adds
    // nothing to the robot's element.
    if (property("DisableWheel").toBool())
        setProperty("DisableWheel", false);
    // The old pick is cleared before any of the early returns below, so a press on a handle,
    // outside the rectangle or without rights cannot go on dragging the lead picked before.
    hoveredSide = 0;
    grabbedEdge = 0;
    guideLine = QLineF();
    hoveredLead = nullptr;
    setCursorShape(Qt::ArrowCursor);
    if (pickedIndex() >= 0)
        return;
    // Without administrator rights a template's leads cannot be grabbed at all.
    if (imageKind() == ovImage::KindTemplate && !ovUserDatabase::instance()->isAdministrator())
        return;
    // Lead rectangles, section lines and the guide line are all kept in parent (image)
    // coordinates, so the point is converted once and compared with them directly.
    const QPointF p = mapToParent(pos);
    const QRectF R = pointsRectInParent();
    if (!R.contains(p))
        return;
    // Each lead has two zones: the inner rectangle grabs the whole lead or its section line, the
    // ring around the border grabs an edge. A lead from (100,50) to (140,60) has the inner zone
    // 104..136 by 54..56 and reaches out to 96..144 by 46..64. The first lead in list order that
    // matches wins, even where a neighbour's zone overlaps it.
    const bool twoSection = use2Section();
    for (ovPin_old* lead : qAsConst(leads))
    {
        const QRectF r = lead->rect;
        const QRectF inner = r.adjusted(kBox, kBox, -kBox, -kBox);
        const QRectF outer = r.adjusted(-kBox, -kBox, kBox, kBox);
        const QLineF& s = lead->sectionLine;
        const QRectF sectionBox =
            QRectF(QPointF(s.x1() - kBox, s.y1() - kBox), QPointF(s.x2() + kBox, s.y2() + kBox)).normalized();
        if (inner.contains(p))
        {
            hoveredLead = lead;
            setProperty("DisableWheel", true);
            if (twoSection && sectionBox.contains(p))
            {
                hoveredSide = lead->side;
                // Value 5 stands for the section line; 1 to 4 are the left, right, top and bottom
                // edges, in the order of the distances compared below.
                grabbedEdge = 5;
                if (lead->side <= 2)
                    guideLine = QLineF(s.x1(), R.top(), s.x1(), R.bottom());
                else
                    guideLine = QLineF(R.left(), s.y1(), R.right(), s.y1());
            }
            break;
        }
        if (outer.contains(p))
        {
            hoveredLead = lead;
            const double d[4] = {qAbs(p.x() - r.left()), qAbs(p.x() - r.right()), qAbs(p.y() - r.top()),
                                 qAbs(p.y() - r.bottom())};
            const double least = qMin(qMin(d[0], d[1]), qMin(d[2], d[3]));
            int edge = 0;
            // The exact comparison always finds a match, because least is a copy of one of the
            // four distances. On a tie, as at a corner, the lower index wins, so a vertical edge
            // goes before a horizontal one.
            while (d[edge] != least)
                ++edge;
            grabbedEdge = edge + 1;
            if (grabbedEdge <= 2)
            {
                const double x = grabbedEdge == 1 ? r.left() : r.right();
                guideLine = QLineF(x, R.top(), x, R.bottom());
                // hoveredSide is set only for an edge at a lead's end, which a drag then moves for
                // the whole side. An edge that changes the lead's width, such as the top of a side
                // 1 lead, leaves it 0, and the drag changes that lead alone.
                if (lead->side == 1 || lead->side == 2)
                    hoveredSide = lead->side;
            }
            else
            {
                const double y = grabbedEdge == 3 ? r.top() : r.bottom();
                guideLine = QLineF(R.left(), y, R.right(), y);
                if (lead->side == 3 || lead->side == 4)
                    hoveredSide = lead->side;
            }
            break;
        }
    }
    if (guideLine.isNull())
        setCursorShape(hoveredLead ? Qt::OpenHandCursor : Qt::ArrowCursor);
    else
        setCursorShape(hoveredSide == 1 || hoveredSide == 2 ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void ovb_QFP::setHoverPosition(bool inside, QPointF scenePos)
{
    ovbRobot::setHoverPosition(inside, scenePos);
    if (!inside)
    {
        // Without a hovered lead wheelEvent does nothing, and without a guide line paint draws no
        // dashed line.
        hoveredLead = nullptr;
        guideLine = QLineF();
        update();
    }
}

// --- dragging

void ovb_QFP::moveLeadsBy(const QPointF& d)
{
    if (d.isNull())
        return;
    // Has to come before the rectangles change, because boundingRect() covers the leads and the
    // scene needs the old area to repaint it.
    prepareGeometryChange();
    for (ovPin_old* lead : qAsConst(leads))
    {
        lead->rect.translate(d);
        if (!lead->sectionLine.isNull())
            lead->sectionLine.translate(d);
    }
}

// Trims the leads instead of shifting them: with the robot's left border at 100, a lead from 95 to
// 120 becomes 100 to 120 and loses 5 px of length. The order matters, as the section limits are
// taken from the already trimmed rectangle.
void ovb_QFP::clampLeads(bool sectionRule)
{
    const QRectF R = pointsRectInParent();
    for (ovPin_old* lead : qAsConst(leads))
    {
        QRectF& r = lead->rect;
        if (r.left() < R.left())
            r.setLeft(R.left());
        if (r.top() < R.top())
            r.setTop(R.top());
        if (r.right() > R.right())
            r.setRight(R.right());
        if (r.bottom() > R.bottom())
            r.setBottom(R.bottom());
        if (!sectionRule || lead->sectionLine.isNull())
            continue;
        QLineF& s = lead->sectionLine;
        if (lead->side <= 2)
        {
            // P1 decides the position and P2 takes it over, which straightens the line after a
            // drag that moved only one end. A lead from 100 to 140 allows 105 to 135. In one from
            // 100 to 106 the upper limit would be 101, so qMax raises it to 105 and the range
            // given to qBound is never reversed.
            const double x =
                qBound(r.left() + kSectionInset, s.x1(), qMax(r.left() + kSectionInset, r.right() - kSectionInset));
            s.setP1(QPointF(x, s.y1()));
            s.setP2(QPointF(x, s.y2()));
        }
        else
        {
            const double y =
                qBound(r.top() + kSectionInset, s.y1(), qMax(r.top() + kSectionInset, r.bottom() - kSectionInset));
            s.setP1(QPointF(s.x1(), y));
            s.setP2(QPointF(s.x2(), y));
        }
    }
}

void ovb_QFP::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    ovbRobot::mousePressEvent(event);
}

void ovb_QFP::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // While the rectangle is still being drawn, the move is treated as a drag of corner 2, the one
    // opposite corner 0, and so ends in the corner branch below.
    if (!isFinished())
        setPickedIndex(2);
    if (!isMovable())
    {
        ovLog::log(tr("MT is not movable. Right click on it to see the \"Movable\" option"), 2);
        return;
    }
    // Compares the whole button set, so nothing is dragged while a second button is held with the
    // left one.
    if (event->buttons() != Qt::LeftButton)
        return;
    // Both positions go through the same mapping, so du and dv are in image pixels like the leads,
    // whatever the zoom of the view.
    const QPointF cur = mapToParent(mapFromScene(event->scenePos()));
    const QPointF last = mapToParent(mapFromScene(event->lastScenePos()));
    const double du = cur.x() - last.x(), dv = cur.y() - last.y();
    const int h = pickedIndex();

    if (h < 0)
    {
        if (!guideLine.isNull() || hoveredLead)
        {
            // The rights are asked before anything changes. Setting leadsFixed afterwards makes
            // later calls of segment() keep the hand-corrected leads instead of rebuilding them.
            if (!leadChangeAllowed())
                return;
            leadsFixed = true;
        }
        if (guideLine.isNull() && hoveredLead)
        {
            setCursorShape(Qt::ClosedHandCursor);
            // A whole lead slides only along its side of the package: sides 1 and 2 up and down,
            // sides 3 and 4 left and right. The other part of the mouse movement is dropped.
            const QPointF d = hoveredLead->side <= 2 ? QPointF(0, dv) : QPointF(du, 0);
            hoveredLead->rect.translate(d);
            if (!hoveredLead->sectionLine.isNull())
                hoveredLead->sectionLine.translate(d);
        }
        else if (guideLine.isNull())
        {
            // The robot moves as the tool base moves it; its leads follow whatever it moved.
            const QPointF before = pointsRectInParent().topLeft();
            ovMTBase::mouseMoveEvent(event);
            const QPointF moved = pointsRectInParent().topLeft() - before;
            if (!moved.isNull())
            {
                leadsFixed = true;
                moveLeadsBy(moved);
            }
        }
        else
        {
            const bool horizontal = grabbedEdge <= 2 || (grabbedEdge == 5 && hoveredSide <= 2);
            guideLine.translate(horizontal ? QPointF(du, 0) : QPointF(0, dv));
            // Without a modifier, dragging the left edge of a side 1 lead by 3 px moves the left
            // edge of every side 1 lead by 3 px. A width edge (hoveredSide 0) or the modifier
            // limits the change to the hovered lead.
            const bool single = hoveredSide == 0 || singleLeadModifier(event->modifiers());
            QList<ovPin_old*> changed;
            if (single && hoveredLead)
                changed << hoveredLead;
            else if (!single)
                for (ovPin_old* lead : qAsConst(leads))
                    if (lead->side == hoveredSide)
                        changed << lead;
            for (ovPin_old* lead : qAsConst(changed))
            {
                QRectF& r = lead->rect;
                QLineF& s = lead->sectionLine;
                // In a single-lead drag the section line's end follows the grabbed edge: pulling
                // the top of a side 1 lead from 50 to 47 also moves P1 up by 3, so the line still
                // spans the lead. A drag of the whole side leaves the section lines to clampLeads.
                const bool moveSection = single && !s.isNull();
                switch (grabbedEdge)
                {
                case 1:
                    r.setLeft(r.left() + du);
                    if (moveSection)
                        s.setP1(s.p1() + QPointF(du, 0));
                    break;
                case 2:
                    r.setRight(r.right() + du);
                    if (moveSection)
                        s.setP2(s.p2() + QPointF(du, 0));
                    break;
                case 3:
                    r.setTop(r.top() + dv);
                    if (moveSection)
                        s.setP1(s.p1() + QPointF(0, dv));
                    break;
                case 4:
                    r.setBottom(r.bottom() + dv);
                    if (moveSection)
                        s.setP2(s.p2() + QPointF(0, dv));
                    break;
                case 5:
                    if (!s.isNull())
                        s.translate(lead->side <= 2 ? QPointF(du, 0) : QPointF(0, dv));
                    break;
                default:
                    break;
                }
            }
        }
        clampLeads(true);
    }
    else if (h >= 4 && h <= 7 && m_points.size() >= 8)
    {
        ovMTBase::mouseMoveEvent(event);
        prepareGeometryChange();
        const QPointF p0 = m_points.at(0)->pos(), p2 = m_points.at(2)->pos();
        QPointF c = m_points.at(h)->pos();
        // Keeps the mask handle between corners 0 and 2: with these at (0,0) and (200,100), a
        // handle pulled to (230,40) lands on (200,40).
        c.setX(qBound(p0.x(), c.x(), p2.x()));
        c.setY(qBound(p0.y(), c.y(), p2.y()));
        m_points.at(h)->setPos(c);
        auto set = [this](int i, double x, double y) { m_points.at(i)->setPos(x, y); };
        // The two neighbours of the dragged handle each take over one of its coordinates and the
        // opposite handle stays, so the mask remains an upright rectangle. All handles have to be
        // in place before segment() runs.
        switch (h)
        {
        case 4:
            set(5, m_points.at(5)->x(), c.y());
            set(7, c.x(), m_points.at(7)->y());
            break;
        case 5:
            set(4, m_points.at(4)->x(), c.y());
            set(6, c.x(), m_points.at(6)->y());
            break;
        case 6:
            set(5, c.x(), m_points.at(5)->y());
            set(7, m_points.at(7)->x(), c.y());
            break;
        default:
            set(4, c.x(), m_points.at(4)->y());
            set(6, m_points.at(6)->x(), c.y());
            break;
        }
        segment();
    }
    else if (h >= 0 && h <= 3 && m_points.size() >= 4)
    {
        ovMTBase::mouseMoveEvent(event);
        prepareGeometryChange();
        followDraggedCorner(h);
        // Robots of another type id that share this handler are not segmented here; their leads
        // are only trimmed to the new rectangle.
        if (typeId() == RobotQFP)
            segment();
        // Still needed after segment(), which leaves fixed leads as they are, possibly outside the
        // smaller rectangle. Section lines are not touched in this call.
        clampLeads(false);
        geometryChanged();
    }
    update();
}

void ovb_QFP::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished())
    {
        // The drawing ends here: the rectangle is complete, and so is the central mask.
        geometryChanged();
        segment();
    }
    // Ends the highlight that a double-click gives to a lead it adds; the release following that
    // double-click arrives here.
    for (ovPin_old* lead : qAsConst(leads))
        lead->highlighted = false;
    ovbRobot::mouseReleaseEvent(event);
}

void ovb_QFP::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // A double-click on the robot edits its leads; the tool base's region plot does not open.
    QGraphicsItem::mouseDoubleClickEvent(event);
    if (!leadChangeAllowed())
        return;
    if (hoveredLead)
    {
        // The lead leaves the list before it is deleted, and the pointer is cleared at once, since
        // paint and the mouse handlers would otherwise use freed memory.
        leads.removeAll(hoveredLead);
        delete hoveredLead;
        hoveredLead = nullptr;
        leadsFixed = true;
        update();
        return;
    }
    const QPointF p = mapToParent(event->pos());
    // The first lead whose extent across its row holds the click serves as the pattern. With a
    // side 1 lead from (100,50) to (140,60), a double-click at (120,90) adds one from (100,90) to
    // (140,100): same size and side, its top at the click.
    for (const ovPin_old* lead : qAsConst(leads))
    {
        const QRectF& r = lead->rect;
        QRectF added;
        if ((lead->side == 1 || lead->side == 2) && r.left() < p.x() && p.x() < r.right())
            added = QRectF(r.left(), p.y(), r.width(), r.height());
        else if ((lead->side == 3 || lead->side == 4) && r.top() < p.y() && p.y() < r.bottom())
            added = QRectF(p.x(), r.top(), r.width(), r.height());
        else
            continue;
        auto* pin = new ovPin_old;
        pin->rect = added;
        pin->side = lead->side;
        pin->sigma = lead->sigma;
        pin->highlighted = true;
        leads.append(pin);
        break;
    }
    update();
}

void ovb_QFP::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    // Works with the pointer inside a lead or on a width edge; on an end edge or the section line
    // hoveredSide is set and the wheel is ignored.
    if (!isSelected() || !hoveredLead || hoveredSide != 0)
        return;
    // Touchpads send turns without a vertical step; they change nothing.
    if (event->orientation() != Qt::Vertical || event->delta() == 0)
        return;
    if (!leadChangeAllowed())
        return;
    // Only the sign of the turn counts: each event moves both width edges by 1 px, so a 10 px wide
    // lead becomes 12 or 8, and its section line grows or shrinks with it.
    const double d = event->delta() > 0 ? 1.0 : -1.0;
    QRectF& r = hoveredLead->rect;
    QLineF& s = hoveredLead->sectionLine;
    if (hoveredLead->side <= 2)
    {
        r.setTop(r.top() - d);
        r.setBottom(r.bottom() + d);
        if (!s.isNull())
        {
            s.setP1(QPointF(s.x1(), s.y1() - d));
            s.setP2(QPointF(s.x2(), s.y2() + d));
        }
    }
    else
    {
        r.setLeft(r.left() - d);
        r.setRight(r.right() + d);
        if (!s.isNull())
        {
            s.setP1(QPointF(s.x1() - d, s.y1()));
            s.setP2(QPointF(s.x2() + d, s.y2()));
        }
    }
    event->accept();
    // Measures again before the two signals go out, so that whatever they refresh finds the values
    // for the new width.
    inspect();
    ovbInspection::instance()->emitUpdateTemplate();
    ovbInspection::instance()->emitUpdateInspectionImage();
    update();
}

// --- drawing

void ovb_QFP::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_points.isEmpty())
        return;
    const double w = penWidth();
    const bool twoSection = use2Section();
    // Leads are kept in image coordinates; the painter draws in item coordinates.
    auto toItem = [this](const QRectF& r) { return mapRectFromParent(r); };
    for (const ovPin_old* lead : qAsConst(leads))
    {
        // Sets the pen and brush anew for each lead, so the cyan or red of the previous one does
        // not carry over.
        applyPenAndBrush(painter);
        const bool marked = lead->highlighted || lead == hoveredLead || (hoveredSide != 0 && lead->side == hoveredSide);
        const Qt::PenStyle style = static_cast<Qt::PenStyle>(painter->pen().style());
        if (marked)
        {
            painter->setPen(QPen(QBrush(Qt::cyan), w + 1, style, Qt::SquareCap, Qt::BevelJoin));
            painter->setBrush(Qt::NoBrush);
        }
        // Comes after the cyan pen, so a lead that is both marked and NG is drawn red.
        if (lead->ng)
            painter->setPen(QPen(QBrush(Qt::red), w + 2, style, Qt::SquareCap, Qt::BevelJoin));
        painter->drawRect(toItem(lead->rect));
        if (twoSection && !lead->sectionLine.isNull())
        {
            applyHandlePen(painter);
            painter->drawLine(QLineF(mapFromParent(lead->sectionLine.p1()), mapFromParent(lead->sectionLine.p2())));
        }
    }

    if (IsShowInfo)
    {
        QFont font = infoFont();
        if (font.pointSizeF() > 3)
            font.setPointSizeF(font.pointSizeF() - 2);
        painter->setFont(font);
        painter->setPen(QPen(Qt::cyan));
        const double fh = QFontMetricsF(font).height();
        const bool onTemplate = imageKind() == ovImage::KindTemplate;
        // Measured leads are paired with the template's by index. After a lead is added or deleted
        // the counts differ, and on an inspected image no values are shown until they match again.
        const bool matched = measuredLeads.size() == leads.size();
        auto g = [](double v) { return QString::number(v, 'g', 6); };
        double offset[5] = {0, 0, 0, 0, 0};
        for (int i = 0; i < leads.size(); ++i)
        {
            const ovPin_old* T = leads.at(i);
            QString size, volume;
            if (onTemplate)
            {
                size = twoSection ? QStringLiteral("I=%1,O=%2").arg(g(T->area), g(T->outerArea)) : g(T->area);
                volume = twoSection ? QStringLiteral("--I=%1,O=%2").arg(g(T->volume), g(T->outerVolume))
                                    : QStringLiteral("--%1").arg(g(T->volume));
            }
            else if (matched)
            {
                const ovPin_old* M = measuredLeads.at(i);
                // Ratios relate the measured lead M to the template lead T. The inner value is cut
                // to a whole percent, while the outer one keeps up to six significant digits.
                if (IsUseAreaRatio)
                    size = twoSection ? QStringLiteral("I%1%,O=%2%")
                                            .arg(percent(M->area, T->area))
                                            .arg(g(M->outerArea * 100 / T->outerArea))
                                      : QStringLiteral("%1%").arg(percent(M->area, T->area));
                else
                    size = twoSection ? QStringLiteral("I=%1,O=%2").arg(int(M->area)).arg(int(M->outerArea))
                                      : QString::number(int(M->area));
                if (IsUseVolumeRatio)
                    volume = twoSection ? QStringLiteral("--I=%1%,O=%2%")
                                              .arg(percent(M->volume, T->volume))
                                              .arg(g(M->outerVolume * 100 / T->outerVolume))
                                        : QStringLiteral("--%1%").arg(percent(M->volume, T->volume));
                else
                    volume = twoSection ? QStringLiteral("--I=%1,O=%2").arg(int(M->volume)).arg(g(M->outerVolume))
                                        : QStringLiteral("--%1").arg(int(M->volume));
            }
            else
            {
                continue;
            }
            QString text;
            if (IsInspectSize)
                text += size;
            if (IsInspectVolume)
                text += volume;
            if (text.isEmpty())
                continue;
            double dy = 0;
            // Texts on sides 3 and 4 step down one line per lead, so that wide texts of
            // neighbouring leads do not overprint each other. With a lead height of 50 and a text
            // height of 12 the offsets are 0, 12, 24 and 36; the next would be 48, beyond 50 - 12
            // = 38, and starts again at 0.
            if (T->side >= 3)
            {
                double& o = offset[T->side];
                if (T->rect.height() - fh <= o)
                    o = 0;
                dy = o;
                o += fh;
            }
            // drawText takes the baseline, so one text height is added to put the text below the
            // lead's top edge.
            painter->drawText(mapFromParent(QPointF(int(T->rect.x() + 4), int(T->rect.y() + fh + dy))), text);
        }
    }

    if (useCentralMask && m_points.size() >= 8)
    {
        applyHandlePen(painter);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(m_points.at(4)->pos(), m_points.at(6)->pos()));
    }

    if (m_points.size() >= 4)
    {
        applyPenAndBrush(painter);
        painter->setPen(QPen(QBrush(Qt::cyan), w));
        painter->setBrush(Qt::NoBrush);
        const QPointF c[4] = {m_points.at(0)->pos(), m_points.at(1)->pos(), m_points.at(2)->pos(),
                              m_points.at(3)->pos()};
        // Draws at most 20 units from each corner towards both neighbours. On an edge of up to 40
        // the two marks meet and the edge looks solid; an edge of zero length has no direction and
        // is skipped.
        for (int i = 0; i < 4; ++i)
        {
            const QPointF prev = c[(i + 3) % 4], next = c[(i + 1) % 4];
            for (const QPointF& other : {prev, next})
            {
                const QLineF edge(c[i], other);
                if (edge.length() <= 0)
                    continue;
                QLineF mark = edge;
                mark.setLength(qMin(20.0, edge.length()));
                painter->drawLine(mark);
            }
        }
    }

    if (!guideLine.isNull())
    {
        painter->setPen(QPen(QBrush(Qt::yellow), 1, Qt::DashLine));
        painter->drawLine(QLineF(mapFromParent(guideLine.p1()), mapFromParent(guideLine.p2())));
    }
    ovbRobot::paint(painter, option, widget);
}
