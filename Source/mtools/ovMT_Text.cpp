/*
 * Places an editable text on the image, framed by four corner points that follow the size of the
 * text. setupAt creates the points and the child text item, and later changes of text, font or
 * parent end in slotUpdateBounding, which measures the text again from corner 0. A fifth, hidden
 * point serves as a drag anchor and does not count towards the box. While the text is being
 * edited, mouse events bypass the tool's own handling. Saving and loading carry the text in an
 * encoded form and its place as the item position.
 */
#include "mtools/ovMT_Text.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_MTFactory.h"
#include "image/ovImage.h"
#include "mtools/ovMToolsCommon.h"
#include "mtools/ovTextItem_Text.h"
#include "base/ovLog.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QMetaObject>

#include <cmath>

namespace {
ovMTRegistrar<ovMT_Text> registrar(ovMT_Text::kTypeId, true);
// Index of the hidden point; it depends on setupAt adding the four corners first.
constexpr int kAnchor = 4;
} // namespace

ovMT_Text::ovMT_Text()
{
    setTypeName(QStringLiteral("Text"));
    setTypeId(kTypeId);
    setShowInfoId(false, false);
    setFlags(flags() | ItemIsFocusable | ItemAcceptsInputMethod);
}

ovMT_Text::ovMT_Text(const ovMT_Text& other) : ovMTBase(other)
{
    setupAt(other.pos());
    for (int i = 0; i < m_points.size() && i < other.m_points.size(); ++i)
        m_points.at(i)->setPos(other.m_points.at(i)->pos());
    // Must come after setupAt, which does nothing on a finished tool.
    setFinished();
    setShowInfoId(other.showInfoId(), false);
    setFlags(flags() | ItemIsFocusable | ItemAcceptsInputMethod);
    m_anchorCorner = m_points.isEmpty() ? nullptr : m_points.first();
    if (m_textItem)
        m_textItem->setPlainText(other.text());
    slotUpdateBounding();
}

QString ovMT_Text::encodeText(const QString& text)
{
    // The percent sign has to be replaced first; the other way round, the "%20" made from a blank
    // would become "%2520". "5% a" turns into "5%25%20a".
    QString value = text;
    value.replace(QLatin1Char('%'), QLatin1String("%25"));
    value.replace(QLatin1Char(' '), QLatin1String("%20"));
    return value;
}

// "%2520" gives "%20": the first three characters become a percent sign and the scan resumes
// behind them. Any other sequence starting with a percent sign is kept as it stands.
QString ovMT_Text::decodeText(const QString& value)
{
    // One pass from the left, so that an encoded "%" is never read as the start of a blank.
    QString text;
    text.reserve(value.size());
    for (int i = 0; i < value.size(); ++i)
    {
        if (value.at(i) == QLatin1Char('%') && i + 2 < value.size() && value.at(i + 1) == QLatin1Char('2'))
        {
            if (value.at(i + 2) == QLatin1Char('0'))
            {
                text += QLatin1Char(' ');
                i += 2;
                continue;
            }
            if (value.at(i + 2) == QLatin1Char('5'))
            {
                text += QLatin1Char('%');
                i += 2;
                continue;
            }
        }
        text += value.at(i);
    }
    return text;
}

QString ovMT_Text::text() const
{
    return m_textItem ? m_textItem->toPlainText() : QString();
}

void ovMT_Text::setText(const QString& text)
{
    // Kept so that a text set before the text item exists is still shown once setupAt creates it.
    m_storedText = text;
    if (m_textItem)
        m_textItem->setPlainText(text);
    slotUpdateBounding();
}

void ovMT_Text::setFontPointSize(int size)
{
    if (m_textItem && size > 0)
    {
        QFont f = m_textItem->font();
        f.setPointSize(size);
        m_textItem->setFont(f);
    }
    slotUpdateBounding();
}

void ovMT_Text::setupAt(QPointF pos)
{
    if (isFinished() || !m_points.isEmpty())
        return;
    prepareGeometryChange();
    for (int i = 0; i < 4; ++i)
        addPoint(pos, ovMTPoint::Derived);
    // Hidden rather than Derived, so pointsBoundingRect passes over it.
    addPoint(pos, ovMTPoint::Hidden);
    if (!m_textItem)
    {
        m_textItem = new ovTextItem_Text(QStringLiteral("Text"), this);
        connect(m_textItem, &ovTextItem_Text::sigKeyPressed, this, &ovMT_Text::slotUpdateBounding);
        connect(m_textItem, &ovTextItem_Text::sigEditFinished, this, &ovMT_Text::slotUpdateTemplate);
    }
    m_textItem->setPos(pos);
    m_textItem->setFont(infoFont());
    m_textItem->setDefaultTextColor(infoColor());
    m_textItem->setPlainText(m_storedText);
    slotUpdateBounding();
    update();
}

// Corner 0 is the fixed one and the others are derived from it. With corner 0 at (10,20) and a
// text of 80 x 25, they go to (90,20), (90,45) and (10,45). Before setupAt it returns at once, so
// the setters can call it at any time.
void ovMT_Text::slotUpdateBounding()
{
    if (!m_textItem || m_points.size() < 4)
        return;
    const QRectF box = m_textItem->boundingRect();
    const QPointF p = m_points.at(0)->pos();
    m_points.at(1)->setPos(p.x() + box.width(), p.y());
    m_points.at(2)->setPos(p.x() + box.width(), p.y() + box.height());
    m_points.at(3)->setPos(p.x(), p.y() + box.height());
    m_textItem->setPos(p);
    if (scene())
    {
        prepareGeometryChange();
        update();
    }
}

void ovMT_Text::slotUpdateTemplate()
{
    // Only a text on a template image is passed on; without an image nothing happens.
    ovImage* img = image();
    if (img && img->isTemplate())
        ovCore_ImageManager::instance()->slotUpdateTemplateFile(static_cast<ovMTBase*>(this));
}

bool ovMT_Text::isEditingText() const
{
    return m_textItem && m_textItem->isEditing();
}

ovMTPoint* ovMT_Text::anchorPoint() const
{
    return m_points.size() > kAnchor ? m_points.at(kAnchor) : nullptr;
}

// Takes in the corners alone, so an anchor dragged far off does not stretch the box.
QRectF ovMT_Text::pointsBoundingRect() const
{
    double minX = 999999.0, minY = 999999.0, maxX = -99999.0, maxY = -99999.0;
    bool any = false;
    for (const ovMTPoint* point : m_points)
    {
        if (point->kind() != ovMTPoint::Derived)
            continue;
        any = true;
        minX = std::min(minX, point->x());
        minY = std::min(minY, point->y());
        maxX = std::max(maxX, point->x());
        maxY = std::max(maxY, point->y());
    }
    // Without its box the tool has no size (rather than a rectangle of negative size).
    if (!any)
        return QRectF();
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

QRectF ovMT_Text::boundingRect() const
{
    const QRectF box = pointsBoundingRect();
    if (isFinished())
        return box;
    // Until the drawing is finished the item also spans the drawing area; afterwards it shrinks to
    // the text box.
    return box.united(ovMToolsCommon::drawingArea(this));
}

void ovMT_Text::setParentItem(QGraphicsItem* parent)
{
    ovMTBase::setParentItem(parent);
    slotUpdateBounding();
}

void ovMT_Text::setInfoFont(QFont font, bool notify)
{
    ovMTBase::setInfoFont(font, notify);
    if (m_textItem)
        m_textItem->setFont(font);
    // A new font changes the size of the text, so the corners must be measured again; a new colour
    // does not.
    slotUpdateBounding();
}

void ovMT_Text::setInfoTextColor(QColor color, bool notify)
{
    ovMTBase::setInfoTextColor(color, notify);
    if (m_textItem)
        m_textItem->setDefaultTextColor(color);
}

void ovMT_Text::setInfoFontSize(int points, bool notify)
{
    ovMTBase::setInfoFontSize(points, notify);
    setFontPointSize(points);
}

void ovMT_Text::setAttributes(QMap<QString, ovAttribute> map)
{
    ovMTBase::setAttributes(map);
}

void ovMT_Text::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovMTBase::fromXml(attributes, element);
    const QDomNode textNode = attributes.namedItem(QStringLiteral("Text"));
    if (m_textItem && !textNode.isNull())
        m_textItem->setPlainText(decodeText(textNode.nodeValue()));
    // The text's place is the item's position; its points stay at the item's origin. A missing
    // or malformed place keeps the item where it is.
    QPointF at;
    if (ovMToolsCommon::readPoint(attributes.namedItem(QStringLiteral("LeftTop")).nodeValue(), &at))
        setPos(at);
    if (m_textItem)
    {
        m_textItem->setDefaultTextColor(infoColor());
        m_textItem->setFont(infoFont());
    }
    // Measured last, when text and font are both final; measuring earlier would leave corners that
    // fit the old font.
    slotUpdateBounding();
    update();
}

QMap<QString, ovAttribute> ovMT_Text::toAttributes()
{
    QMap<QString, ovAttribute> map = ovMTBase::toAttributes();
    map.insert(QStringLiteral("Text"), ovAttribute(encodeText(text()), true, false, QStringLiteral("Text")));
    // "LeftTop" is the text's place on the image and the item's own offset is written as none,
    // so that a text read back (placed by its item position, its points at the origin) writes
    // the same values again; files whose offset is not zero still add it when read.
    const QPointF leftTop = mapToParent(m_points.isEmpty() ? QPointF() : m_points.first()->pos());
    map.insert(QStringLiteral("LeftTop"),
               ovAttribute(ovMToolsCommon::pointText(leftTop), true, false, QStringLiteral("LeftTop")));
    // Inserting after the base call replaces any value the base stored under this key.
    map.insert(QStringLiteral("PositionToParent"),
               ovAttribute(ovMToolsCommon::pointText(QPointF()), true, false, QStringLiteral("PositionToParent")));
    return map;
}

void ovMT_Text::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    ovMTBase::paint(painter, option, widget);
}

void ovMT_Text::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (isEditingText())
    {
        QGraphicsItem::mousePressEvent(event);
        return;
    }
    if (!isFinished())
        setupAt(event->pos());
    ovMTBase::mousePressEvent(event);
}

void ovMT_Text::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (isEditingText())
    {
        QGraphicsItem::mouseReleaseEvent(event);
        return;
    }
    if (!isFinished())
    {
        // Finished before the signal goes out, so its receivers already see a completed tool. A
        // plain click is enough to place a text.
        setFinished();
        emit sigDrawingFinished();
    }
    ovMTBase::mouseReleaseEvent(event);
}

void ovMT_Text::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->buttons() != Qt::LeftButton)
        return;
    if (isEditingText())
    {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    if (m_points.size() <= kAnchor)
        return;
    if (isFinished() && (!isMovable() || ovMToolsCommon::templateLocked(this)))
    {
        // The base reports the refusal.
        ovMTBase::mouseMoveEvent(event);
        return;
    }
    const QPointF last = mapFromScene(event->lastScenePos());
    const QPointF now = mapFromScene(event->scenePos());
    // Each end is rounded before subtracting: from 10.4 to 11.6 the step is 12 - 10 = 2. As long
    // as one move starts where the previous one ended, the roundings cancel and the corners do not
    // drift from the pointer.
    const QPointF step(std::round(now.x()) - std::round(last.x()), std::round(now.y()) - std::round(last.y()));
    // Picking corner 2 on each drawing move leads into the first branch below, which only puts the
    // anchor back on that corner, so the text neither moves nor grows while it is drawn.
    if (!isFinished())
        m_pickedIndex = 2;
    prepareGeometryChange();
    if (m_pickedIndex >= 0 && m_pickedIndex < kAnchor)
    {
        // The first move on a grabbed corner hands the drag over to the anchor; later moves shift
        // the anchor by the exact pointer distance and leave the corners where they are.
        m_anchorCorner = m_points.at(m_pickedIndex);
        m_pickedIndex = kAnchor;
        m_dragStarted = true;
        m_points.at(kAnchor)->setPos(m_anchorCorner->pos());
    }
    else if (m_pickedIndex == kAnchor)
    {
        m_dragStarted = true;
        if (!m_anchorCorner)
            m_anchorCorner = m_points.first();
        m_points.at(kAnchor)->moveBy(now.x() - last.x(), now.y() - last.y());
    }
    else if (isFinished())
    {
        // No point was grabbed, so the whole box moves. The anchor stays behind and is placed
        // again when a corner is next grabbed.
        for (int i = 0; i < kAnchor; ++i)
            m_points.at(i)->moveBy(step.x(), step.y());
    }
    if (m_textItem)
        m_textItem->setPos(m_points.first()->pos());
    updateScene();
}

void ovMT_Text::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseDoubleClickEvent(event);
    if (!m_textItem)
        return;
    m_textItem->setSelected(true);
    // Must precede setFocus, because Qt makes a text item focusable when it receives interaction
    // flags.
    m_textItem->setTextInteractionFlags(Qt::TextEditorInteraction);
    m_textItem->setCursor(Qt::IBeamCursor);
    m_textItem->setFocus();
    ovLog::instance()->showLogInfo(tr("Double Click Again to Enable Multiline Editor"), 2);
}
