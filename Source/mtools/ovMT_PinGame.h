#pragma once

#include "mtbase/ovMTBase.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

class QTimer;

struct ovPinGameLevel
{
    int level = 0;
    int pinsToShoot = 0;
    int pinsOnWheel = 0;
};

struct ovPinGamePin
{
    enum State
    {
        Waiting = 0,
        Shot = 1,
        Placed = 2
    };
    double angle = 0.0; // degrees, counter-clockwise on screen (QLineF::setAngle)
    double x = 0.0;
    double y = 0.0;
    int state = Waiting;
    int number = 0;
};

// A small timed game drawn on an image like a tool: pins turn around a yellow hub at 200 px;
// each click shoots the next waiting pin up to the rim, where it sticks unless it touches a pin
// already there. A level is won when every pin is on the wheel; the next starts a second later.
class ovMT_PinGame : public ovMTBase
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 29;
    static constexpr int kLevels = 49;
    static constexpr double kWheelRadius = 200.0;
    static constexpr double kPinDiameter = 26.0;

    ovMT_PinGame();
    ~ovMT_PinGame() override;

    void setupAt(QPointF pos) override;
    void buildLevels();
    void startLevel();
    bool hitsWheelPin(const ovPinGamePin& pin) const;

    int level() const { return m_level; }
    QList<ovPinGameLevel> levels() const { return m_levels; }
    QList<ovPinGamePin> waitingPins() const { return m_waitingPins; }
    QList<ovPinGamePin> wheelPins() const { return m_wheelPins; }
    QPointF wheelCentre() const { return m_wheelCentre; }
    QString message() const { return m_message; }
    bool isRunning() const { return m_rotationTimer != nullptr; }
    // One pause for every game of the process, as the wheels of all games stop together.
    static bool isPaused() { return s_paused != 0; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override {}
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

public slots:
    void slotUpdateRotation();
    void slotUpdateStandBy();
    void slotStartPinning();

private:
    // Shows the message, pauses every game and, a second later, starts `nextLevel` (without
    // blocking the event loop).
    void endLevel(const QString& message, const QColor& color, int nextLevel);

    QList<ovPinGameLevel> m_levels;
    QList<ovPinGamePin> m_waitingPins;
    QList<ovPinGamePin> m_wheelPins;
    int m_level = 0;
    QPointF m_wheelCentre;
    QTimer* m_rotationTimer = nullptr;
    QTimer* m_standByTimer = nullptr;
    QString m_message;
    QColor m_messageColor;
    bool m_levelEnding = false;
    static int s_paused;
};
