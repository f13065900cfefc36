/*
 * Keeps the geometry, figures and look of one void, and builds its frame and label only on demand.
 * setRect stores the place; rectItem, labelItem and setSelected(true) go through ensureItems,
 * which has placeItems create what is missing. Setters store their value and pass it to items that
 * already exist. releaseItems deletes both items and bars new ones until the next setRect.
 */
#include "image/ovVoid.h"

#include "image/ovImage.h"
#include "mtbase/VAnnotationTextItem2.h"
#include "mtbase/ovMTBase.h"

#include <QCoreApplication>
#include <QDynamicPropertyChangeEvent>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPen>

ovVoid::ovVoid(ovMTBase* owner) : QObject(nullptr), m_owner(owner)
{
    if (owner)
        m_precision = owner->precision();
}

ovVoid::~ovVoid()
{
    if (m_owner)
        disconnect();
    releaseItems();
}

// pinId() caches the "PinID" property. A change to it, by setPinId or a plain setProperty, arrives
// here and drops the cached value; the event still goes on to QObject.
bool ovVoid::event(QEvent* e)
{
    if (e->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName() == QByteArrayLiteral("PinID"))
        m_pinIdKnown = false;
    return QObject::event(e);
}

int ovVoid::pinId()
{
    if (m_pinIdKnown)
        return m_pinId;
    int id = -1;
    const QVariant value = property("PinID");
    if (value.isValid())
        id = value.toInt();
    else
        setProperty("PinID", -1);
    // Changes are seen through their events, which need the application object.
    if (QCoreApplication::instance())
    {
        // Filled only after the setProperty above, whose event arrives at once and would clear the
        // flag again.
        m_pinId = id;
        m_pinIdKnown = true;
    }
    return id;
}

void ovVoid::setPinId(int id)
{
    setProperty("PinID", id);
}

QString ovVoid::labelText() const
{
    if (!m_owner || !m_owner->image())
        return QString();
    const ovImage* image = m_owner->image();
    const double area = image->calibratedArea(m_area);
    // The ratio is a fraction shown as percent: area 12.5, unit text "mm", ratio 0.25 and
    // precision 1 give "a:12.5mm²,v:25.0%".
    QString text = QStringLiteral("a:%1%2%3,v:%4%")
                       .arg(QString::number(area, 'g', 6), ovImage::unitAbbreviation(image->caliTargetUnit()),
                            QString(QChar(0x00B2)), QString::number(m_areaRatio * 100.0, 'f', m_precision));
    // An owner without this property counts as switched off.
    if (m_owner->property("DefectUseVoidDiameterRatioInROI").toBool())
        text += QStringLiteral(",d:%1%").arg(QString::number(m_diameterRatio * 100.0, 'f', m_precision));
    return text;
}

void ovVoid::setRect(double x, double y, double w, double h)
{
    m_x = x;
    m_y = y;
    m_w = w;
    m_h = h;
    m_released = false;
    if (m_owner && m_owner->image())
    {
        m_font = m_owner->infoFont();
        m_color = QColor(255, 255, 0, 255);
    }
    // The frame and label are made when first shown or asked for: an inspection creates
    // thousands of voids of which few are ever looked at one by one.
    if (m_rectItem || m_labelItem)
        placeItems(false);
}

void ovVoid::ensureItems() const
{
    // Released items stay released until the void is placed again.
    if (!m_released && (!m_rectItem || !m_labelItem))
        const_cast<ovVoid*>(this)->placeItems(true);
}

// May return null: after releaseItems() nothing is made until setRect is called.
QGraphicsRectItem* ovVoid::rectItem() const
{
    ensureItems();
    return m_rectItem;
}

VAnnotationTextItem2* ovVoid::labelItem() const
{
    ensureItems();
    return m_labelItem;
}

void ovVoid::placeItems(bool create)
{
    if (!m_rectItem && create)
        m_rectItem = new QGraphicsRectItem();
    if (m_rectItem)
    {
        // The frame starts one before the corner and ends two past x + w and y + h: x = 10, y =
        // 20, w = 5, h = 4 gives 9 to 17 across and 19 to 26 down.
        m_rectItem->setRect(m_x - 1.0, m_y - 1.0, m_w + 3.0, m_h + 3.0);
        m_rectItem->setPen(QPen(QColor(255, 255, 0, 255)));
        m_rectItem->setZValue(3000);
        if (!m_selected)
            m_rectItem->hide();
    }
    if (!m_labelItem && create)
    {
        m_labelItem = new VAnnotationTextItem2(nullptr);
        // The middle of the frame's top edge: with the same numbers, 10 + 6 * 0.5 = 13 and 19.
        m_labelItem->setAnchor(QPointF(m_x + (m_w + 1.0) * 0.5, m_y - 1.0));
        m_labelItem->setFlags(QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable);
    }
    if (m_owner && m_owner->image())
    {
        if (m_rectItem)
            m_rectItem->setPen(QPen(m_color));
        if (m_labelItem)
        {
            m_labelItem->setColor(m_color);
            m_labelItem->setFont(m_font);
            m_labelItem->setZValue(3000);
            m_labelItem->setPlainText(labelText());
            // Comes after font and text are set, so that the height is measured on what will be
            // shown.
            m_labelItem->setPosition(m_x, m_y - m_labelItem->boundingRect().height());
            if (!m_selected)
                m_labelItem->setVisible(false);
        }
    }
}

void ovVoid::setPrecision(int precision)
{
    m_precision = precision;
    if (m_labelItem && m_owner && m_owner->image())
        m_labelItem->setPlainText(labelText());
}

void ovVoid::setSelected(bool selected)
{
    // Set before ensureItems, because placeItems hides the items of a void that is not selected.
    m_selected = selected;
    if (selected)
        ensureItems();
    if (m_rectItem && m_labelItem && m_owner)
    {
        if (selected)
        {
            QGraphicsItem* parent = m_owner->parentItem();
            m_rectItem->setParentItem(parent);
            m_labelItem->setParentItems(parent);
            m_rectItem->show();
            m_labelItem->setVisible(true);
        }
        else
        {
            // Clearing the parent alone would leave the frame in the scene as a top-level item.
            if (m_rectItem->scene())
                m_rectItem->scene()->removeItem(m_rectItem);
            m_rectItem->setParentItem(nullptr);
            m_labelItem->setParentItems(nullptr);
            m_rectItem->hide();
            m_labelItem->setVisible(false);
        }
    }
    // Sent on every call, even when the state did not change.
    emit sigSelectionChanged(this);
}

void ovVoid::setFont(const QFont& font)
{
    m_font = font;
    if (m_labelItem)
        m_labelItem->setFont(m_font);
}

void ovVoid::setColor(const QColor& color)
{
    m_color = color;
    if (m_rectItem)
        m_rectItem->setPen(QPen(m_color));
    if (m_labelItem)
        m_labelItem->setColor(m_color);
}

void ovVoid::setFontSize(int size)
{
    m_fontSize = size;
    // QFont takes only point sizes above 0; any other size is stored but leaves the font as it is.
    if (size > 0)
        m_font.setPointSize(size);
    if (m_labelItem)
        m_labelItem->setFont(m_font);
}

void ovVoid::releaseItems()
{
    m_released = true;
    // Deleting a graphics item also takes it out of its scene. The pointers are cleared so that a
    // later call, such as the destructor's, deletes nothing twice.
    delete m_labelItem;
    m_labelItem = nullptr;
    delete m_rectItem;
    m_rectItem = nullptr;
    m_mask.release();
}
