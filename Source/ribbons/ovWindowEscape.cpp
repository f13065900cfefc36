#include "ribbons/ovWindowEscape.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

ovWindowEscape::ovWindowEscape(QWidget* window, QObject* parent) : QObject(parent), m_window(window) {}

ovWindowEscape::~ovWindowEscape()
{
    setEnabled(false);
}

void ovWindowEscape::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // Watching every event of the application costs a call per event: only while enabled.
    if (enabled)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool ovWindowEscape::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!m_enabled || (type != QEvent::ShortcutOverride && type != QEvent::KeyPress))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !m_window || widget->window() != m_window)
        return false;
    if (type == QEvent::ShortcutOverride)
    {
        // Claimed here, the key fires no shortcut and comes back as the key press below.
        key->accept();
        return true;
    }
    emit sigEscape();
    return true;
}
