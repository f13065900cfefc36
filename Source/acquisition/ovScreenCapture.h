#pragma once

#include <QDialog>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>

#include <functional>

class QShortcut;
class ovScreenCaptureMenu;

// The full-screen capture overlay: a frozen, dimmed picture of every screen in which the
// operator clicks a window or drags a region, moves or resizes it, and saves it as PNG, sends
// it into the program as a new image or copies it to the clipboard.
class ovScreenCapture : public QDialog
{
    Q_OBJECT
public:
    explicit ovScreenCapture(QWidget* parent = nullptr);
    ~ovScreenCapture() override;

    // Grabs every screen and the window list, then shows the overlay.
    void startCapture();
    // The same with a given desktop picture and window frames (global coordinates).
    void startCapture(const QPixmap& screenshot, const QRect& desktop, const QList<QRect>& windows);

    // The overlay shared by the FILE ribbon's button and shortcut: made on the first call, its
    // pictures sent to the image manager; a call while it shows does nothing.
    static void startShared();

    QRect region() const { return m_region; }
    QRect hoverRect() const { return m_hover; }
    QPixmap result() const { return m_result; }
    ovScreenCaptureMenu* menu() const { return m_menu; }

    // Asks for the save name; replaced by tests so that no file dialog waits for a user.
    using SaveNameAsker = std::function<QString(QWidget*, const QString& proposed)>;
    static void setSaveNameAsker(const SaveNameAsker& asker);

signals:
    void sigSendToORVI(QImage image);
    void beVisible();

public slots:
    void slotSaveToFile();
    void slotSendToORVI();
    void slotCopyToClipboard();
    void slotClose();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void finish();
    void placeMenu();
    void updateMenuButtons();
    QRect shownRegion() const;
    void drawSizeLabel(QPainter& painter, const QPoint& corner, int w, int h);

    QPixmap m_screenshot;
    QPixmap m_background;
    QPixmap m_result;
    QRect m_desktop;
    QList<QRect> m_windows;
    QRect m_hover;
    QRect m_region;
    QRect m_resizeStart;
    QPoint m_press;
    QPoint m_current;
    QPoint m_dragStart;
    QPoint m_offset;
    int m_handle = -1;
    bool m_pressed = false;
    bool m_dragged = false;
    bool m_selecting = true;
    bool m_onHandle = true;
    bool m_dragging = false;
    ovScreenCaptureMenu* m_menu = nullptr;
    QShortcut* m_escape = nullptr;
};
