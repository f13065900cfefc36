#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Escape pressed anywhere in one window, taken before the Escape shortcuts of the window's own
// widgets: while enabled, stopping the work under way is the only thing Escape does there.
// A window shortcut cannot do this: a view of the window carries an Escape shortcut of its own
// (it cancels a tool half drawn), and while the view has the focus the two share the key and Qt
// fires neither. Disabled, Escape reaches the widgets as before.
class ovWindowEscape : public QObject
{
    Q_OBJECT
public:
    explicit ovWindowEscape(QWidget* window, QObject* parent = nullptr);
    ~ovWindowEscape() override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

signals:
    // Escape was pressed in the window while enabled (GUI thread).
    void sigEscape();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    bool m_enabled = false;
};
