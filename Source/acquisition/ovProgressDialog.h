/*
 * Declares the run's progress window, driven from outside by reset() and the state slot and from
 * inside by its timer.
 */
#pragma once

#include <QPoint>
#include <QProgressDialog>
#include <QStringList>

class QLabel;
class QProgressBar;
class QTimer;

// The small floating window of a detector run: where the run stands, a moving bar, and a
// double click to stop it.
class ovProgressDialog : public QProgressDialog
{
    Q_OBJECT
public:
    explicit ovProgressDialog(QWidget* parent = nullptr);
    ~ovProgressDialog() override;

    // Hides the base class's non-virtual reset(): a call through a QProgressDialog pointer runs
    // Qt's version instead.
    void reset();
    int currentState() const { return m_state; }
    bool isStopped() const { return m_stopped; }
    QString stateText() const;
    bool isTimerRunning() const;

signals:
    void sigTerminate();

public slots:
    void slotClose();
    void slotUpDateAcquisitionState(int state);
    void slotUpDateBarState();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPoint m_dragOffset;
    QStringList m_stateTexts;
    QString m_hint;
    QTimer* m_timer = nullptr;
    // The value the next timer step shows, 0 to 99.
    int m_counter = 0;
    QLabel* m_stateLabel = nullptr;
    QLabel* m_hintLabel = nullptr;
    // -2 from reset() until the first accepted update, then 0 to 3.
    int m_state = -2;
    bool m_stopped = false;
    QProgressBar* m_bar = nullptr;
};
