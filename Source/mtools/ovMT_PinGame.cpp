#include "mtools/ovMT_PinGame.h"

#include "core/ovCore_MTFactory.h"
#include "mtbase/ovMTPoint.h"
#include "mtools/ovMToolsCommon.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {
ovMTRegistrar<ovMT_PinGame> registrar(ovMT_PinGame::kTypeId, false);

constexpr double kTurnStep = 1.6;
constexpr double kFlightStep = 5.0;
constexpr int kPauseMs = 1000;
} // namespace

int ovMT_PinGame::s_paused = 0;

ovMT_PinGame::ovMT_PinGame()
{
    setTypeName(QStringLiteral("PinGame"));
    setTypeId(kTypeId);
    setRegion(false);
}

ovMT_PinGame::~ovMT_PinGame()
{
    // The timers are children of the game; stopping them ends the rounds at once.
    if (m_rotationTimer)
        m_rotationTimer->stop();
    if (m_standByTimer)
        m_standByTimer->stop();
}

void ovMT_PinGame::setupAt(QPointF pos)
{
    if (!m_points.isEmpty())
        return;
    prepareGeometryChange();
    addPoint(pos, ovMTPoint::Vertex);
    addPoint(pos + QPointF(500, 0), ovMTPoint::Vertex);
    addPoint(pos + QPointF(500, 800), ovMTPoint::Vertex);
    addPoint(pos + QPointF(0, 800), ovMTPoint::Vertex);
    m_wheelCentre = pos + QPointF(250, 250);
}

void ovMT_PinGame::buildLevels()
{
    m_levels.clear();
    const int onWheel[] = {3, 5, 6, 7, 8};
    for (int level = 1; level <= kLevels; ++level)
    {
        ovPinGameLevel record;
        record.level = level;
        record.pinsOnWheel = level <= 5 ? onWheel[level - 1] : 8;
        if (level <= 2)
            record.pinsToShoot = 6;
        else if (level <= 5)
            record.pinsToShoot = 7;
        else if (level == 6)
            record.pinsToShoot = 9;
        else
            record.pinsToShoot = level + 5;
        m_levels << record;
    }
    m_level = 1;
}

void ovMT_PinGame::startLevel()
{
    m_waitingPins.clear();
    m_wheelPins.clear();
    for (const ovPinGameLevel& record : qAsConst(m_levels))
    {
        if (record.level != m_level)
            continue;
        for (int k = 0; k < record.pinsToShoot; ++k)
        {
            ovPinGamePin pin;
            pin.x = m_wheelCentre.x();
            pin.y = m_wheelCentre.y() + 250 + 26 * k;
            m_waitingPins << pin;
        }
        for (int k = 0; k < record.pinsOnWheel; ++k)
        {
            ovPinGamePin pin;
            pin.state = ovPinGamePin::Placed;
            pin.angle = 360.0 * k / record.pinsOnWheel;
            pin.x = m_wheelCentre.x();
            pin.y = m_wheelCentre.y();
            m_wheelPins << pin;
        }
    }
    s_paused = 0;
}

bool ovMT_PinGame::hitsWheelPin(const ovPinGamePin& pin) const
{
    for (const ovPinGamePin& other : m_wheelPins)
    {
        if (std::hypot(pin.x - other.x, pin.y - other.y) <= kPinDiameter)
            return true;
    }
    return false;
}

void ovMT_PinGame::endLevel(const QString& message, const QColor& color, int nextLevel)
{
    if (m_levelEnding)
        return;
    m_levelEnding = true;
    m_message = message;
    m_messageColor = color;
    s_paused = 1;
    update();
    QTimer::singleShot(kPauseMs, this, [this, nextLevel] {
        if (scene())
            scene()->update();
        m_level = nextLevel;
        startLevel();
        m_message.clear();
        m_levelEnding = false;
        update();
    });
}

void ovMT_PinGame::slotStartPinning()
{
    for (ovPinGamePin& pin : m_waitingPins)
    {
        if (pin.state == ovPinGamePin::Waiting)
        {
            pin.state = ovPinGamePin::Shot;
            pin.angle = -90.0;
            return;
        }
    }
}

void ovMT_PinGame::slotUpdateRotation()
{
    if (s_paused == 1 || m_levelEnding)
        return;
    const double step = m_level % 2 == 0 ? -kTurnStep : kTurnStep;
    for (ovPinGamePin& pin : m_wheelPins)
    {
        pin.angle += step;
        QLineF arm(m_wheelCentre, m_wheelCentre + QPointF(1, 0));
        arm.setAngle(pin.angle);
        arm.setLength(kWheelRadius);
        pin.x = arm.p2().x();
        pin.y = arm.p2().y();
    }
    if (m_waitingPins.isEmpty())
    {
        endLevel(QStringLiteral("Congratulations, Next level will be start after 1 Seconds"), Qt::green, m_level + 1);
        return;
    }
    int number = m_waitingPins.size();
    for (ovPinGamePin& pin : m_waitingPins)
        pin.number = number--;
    update();
}

void ovMT_PinGame::slotUpdateStandBy()
{
    if (m_levelEnding)
        return;
    int k = 0;
    for (int i = 0; i < m_waitingPins.size();)
    {
        ovPinGamePin& pin = m_waitingPins[i];
        if (pin.state == ovPinGamePin::Shot)
        {
            pin.y -= kFlightStep;
            update();
            if (hitsWheelPin(pin))
            {
                endLevel(QStringLiteral("Faild, Will be start after 1 Seconds"), Qt::red, m_level);
                return;
            }
            if (pin.y <= m_wheelCentre.y() + kWheelRadius)
            {
                m_wheelPins << pin;
                m_waitingPins.removeAt(i);
                continue;
            }
        }
        else
        {
            pin.x = m_wheelCentre.x();
            pin.y = m_wheelCentre.y() + 300 + 39 * k;
            ++k;
        }
        ++i;
    }
}

void ovMT_PinGame::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!isFinished())
    {
        setupAt(QPointF(400, 50));
        setFinished();
        buildLevels();
        startLevel();
        if (!m_rotationTimer)
        {
            m_rotationTimer = new QTimer(this);
            m_standByTimer = new QTimer(this);
            connect(m_rotationTimer, &QTimer::timeout, this, &ovMT_PinGame::slotUpdateRotation);
            connect(m_standByTimer, &QTimer::timeout, this, &ovMT_PinGame::slotUpdateStandBy);
        }
        m_rotationTimer->start(30);
        m_standByTimer->start(2);
        emit sigDrawingFinished();
    }
    else if (m_rotationTimer)
    {
        QTimer::singleShot(0, this, &ovMT_PinGame::slotStartPinning);
    }
    else
    {
        m_message = QStringLiteral("Disabled, please add a new one");
        update();
    }
    ovMTBase::mousePressEvent(event);
}

void ovMT_PinGame::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    emit sigTempShowPixelPreview(false);
    QGraphicsItem::mouseReleaseEvent(event);
}

QRectF ovMT_PinGame::boundingRect() const
{
    QRectF rect = ovMTBase::boundingRect();
    // Until it starts, the game takes a click anywhere on the image.
    if (!isFinished())
        return rect.united(ovMToolsCommon::drawingArea(this));
    // The message is written under the board.
    if (!m_points.isEmpty())
        rect = rect.adjusted(0, 0, 300, 60);
    return rect;
}

void ovMT_PinGame::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_points.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QPen green(Qt::green, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter->setPen(green);
    painter->setBrush(Qt::green);
    const double r = kPinDiameter / 2.0;
    for (const ovPinGamePin& pin : qAsConst(m_wheelPins))
    {
        painter->drawLine(m_wheelCentre, QPointF(pin.x, pin.y));
        painter->drawEllipse(QPointF(pin.x, pin.y), r, r);
    }
    painter->setPen(QPen(Qt::yellow, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::yellow);
    painter->drawEllipse(m_wheelCentre, 80, 80);

    QFont font(QStringLiteral("Arial"), 60, QFont::Bold);
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(m_wheelCentre + QPointF(-30, 25), QStringLiteral("%1").arg(m_level));

    font.setPointSize(14);
    painter->setFont(font);
    for (const ovPinGamePin& pin : qAsConst(m_waitingPins))
    {
        if (!(pin.y < m_wheelCentre.y() + 500))
            continue;
        painter->setPen(Qt::yellow);
        painter->drawEllipse(QPointF(pin.x, pin.y), r, r);
        painter->setPen(Qt::black);
        painter->drawText(QRectF(pin.x - r + 7, pin.y - r + 1, kPinDiameter, kPinDiameter),
                          QStringLiteral("%1").arg(pin.number));
    }

    font.setPointSize(20);
    painter->setFont(font);
    const double d = 0.02 * QFontMetricsF(font).height();
    const QRectF board = ovMTBase::pointsBoundingRect();
    painter->setPen(Qt::black);
    painter->drawText(board.bottomLeft() + QPointF(d, d), m_message);
    painter->setPen(m_messageColor.isValid() ? m_messageColor : QColor(Qt::black));
    painter->drawText(board.bottomLeft(), m_message);
    ovMTBase::paint(painter, option, widget);
}
