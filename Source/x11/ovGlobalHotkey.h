#pragma once

#include <QObject>

class QSocketNotifier;

// One desktop-wide shortcut, Ctrl+1 of the main keyboard block, also while another program has
// the focus. On X11 it is a passive grab of exactly that key combination on the root window
// (with the Caps Lock and Num Lock variants), so no other keystroke ever reaches the program.
// Where there is no X11 display (Wayland, offscreen) install() reports false and the shortcut is
// not available.
class ovGlobalHotkey : public QObject
{
    Q_OBJECT
public:
    explicit ovGlobalHotkey(QObject* parent = nullptr);
    ~ovGlobalHotkey() override;

    // True when the grab is in place after the call (also when it already was).
    bool install();
    void remove();
    bool isInstalled() const { return m_installed; }

signals:
    void activated();

private:
    void readEvents();

    struct Connection;
    Connection* m_connection = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    bool m_installed = false;
};
