/*
 * Shows where a detector run stands in a frameless window with a bar that measures nothing: a
 * timer sweeps it over and over. reset() has to come before each run, as it forgets the last state
 * and any stop. State 0 then shows the window and starts the timer, 1 to 3 change the text, and a
 * state outside that range closes it. A double click asks for a stop through sigTerminate.
 */
#include "acquisition/ovProgressDialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

ovProgressDialog::ovProgressDialog(QWidget* parent) : QProgressDialog(parent)
{
    setWindowOpacity(0.6);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_bar = new QProgressBar(this);
    m_bar->setMinimumHeight(80);
    m_bar->setMinimumWidth(340);
    m_bar->setFormat(QString());
    m_bar->setRange(0, 100);
    setMinimumHeight(120);
    setMinimumWidth(380);
    setStyleSheet(QStringLiteral(
        "QProgressBar:horizontal {border: 1px solid gray;border-radius: 3px;background: white;border-width: "
        "2px;padding: 1px;text-align: center;margin-right: 2ex;margin-bottom: 2ex;}QProgressBar::chunk:horizontal "
        "{background: qlineargradient(x1: 0, y1: 0.5, x2: 1, y2: 0.5, stop: 0 gray, stop: 1 lightgray);margin-right: "
        "2px;}"));
    setBar(m_bar);
    auto* cancel = new QPushButton(this);
    setCancelButton(cancel);
    cancel->hide();

    QFont big(QStringLiteral("Arial"), 12);
    big.setWeight(75);
    m_stateLabel = new QLabel(tr("Device Initialization"), this);
    m_stateLabel->setFont(big);
    m_stateLabel->setAlignment(Qt::AlignCenter);
    m_stateLabel->setGeometry(0, 60, 380, 30);
    QFont small(QStringLiteral("Arial"), 8);
    small.setBold(true);
    m_hintLabel = new QLabel(this);
    m_hintLabel->setFont(small);
    m_hintLabel->setAlignment(Qt::AlignCenter);
    m_hintLabel->setGeometry(0, 90, 380, 20);

    m_stateTexts = QStringList{tr("No Device"), tr("Device Initialization"), tr("Please Expose the X-ray"),
                               tr("Image capturing. Please wait for a while."), tr("Optimizing captured image")};
    m_hint = tr("Double click to Stop Acquisition");
    m_timer = new QTimer(this);
    m_timer->setInterval(30);
    connect(m_timer, &QTimer::timeout, this, &ovProgressDialog::slotUpDateBarState, Qt::UniqueConnection);
    setAutoReset(true);
    // A QProgressDialog shows itself after a delay once a value is set; this one shows only
    // when a run starts.
    setMinimumDuration(INT_MAX);
    // Named in full because this class has its own reset(). The base version also stops the timer
    // with which Qt would show the dialog unasked.
    QProgressDialog::reset();
    hide();
}

ovProgressDialog::~ovProgressDialog() = default;

void ovProgressDialog::reset()
{
    m_stopped = false;
    // No accepted state equals -2, so the first update of a run passes the duplicate test.
    m_state = -2;
    m_counter = 0;
    {
        const QSignalBlocker blocker(m_bar);
        m_bar->setValue(0);
    }
    if (m_timer->isActive())
        m_timer->stop();
}

QString ovProgressDialog::stateText() const
{
    return m_stateLabel->text();
}

bool ovProgressDialog::isTimerRunning() const
{
    return m_timer->isActive();
}

void ovProgressDialog::slotClose()
{
    m_timer->stop();
    m_stateLabel->setText(m_stateTexts.at(0));
    m_bar->setValue(0);
    close();
}

void ovProgressDialog::slotUpDateAcquisitionState(int state)
{
    if (state < 0 || state > 3)
    {
        slotClose();
        return;
    }
    // After a double click, state 0 cannot bring the window back until reset() clears the stop.
    if (state == m_state || (state == 0 && m_stopped))
        return;
    m_bar->setValue(0);
    // Text 0 is the idle "No Device", so states are shifted by one: state 0 shows text 1, state 3
    // shows text 4.
    m_stateLabel->setText(m_stateTexts.at(state + 1));
    m_hintLabel->setText(m_hint);
    m_state = state;
    if (state == 0)
    {
        m_timer->start();
        setModal(false);
        show();
        raise();
    }
}

void ovProgressDialog::slotUpDateBarState()
{
    m_bar->setValue(m_counter);
    // After 99 the counter returns to 0; at 30 ms a step, one sweep takes about three seconds.
    m_counter = (m_counter + 1) % 100;
}

void ovProgressDialog::mousePressEvent(QMouseEvent* event)
{
    // Pressed at (500, 300) with the window at (400, 250), the offset is (100, 50); moving to
    // (520, 310) then puts the window at (420, 260).
    m_dragOffset = event->globalPos() - pos();
}

void ovProgressDialog::mouseDoubleClickEvent(QMouseEvent*)
{
    emit sigTerminate();
    m_stopped = true;
}

void ovProgressDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPos() - m_dragOffset);
}

void ovProgressDialog::keyPressEvent(QKeyEvent*)
{
    // No key closes or cancels a run; only the double click stops it.
}
