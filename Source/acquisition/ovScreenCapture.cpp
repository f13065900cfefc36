/*
 * Freezes the desktop into a screenshot and lays it dimmed over the screens, where the user picks
 * a window or drags a rectangle, adjusts it, and saves, sends or copies it. Mouse events lead from
 * choosing (m_selecting) to adjusting; finishing a choice or a drag cuts m_result from the
 * screenshot, and the menu's actions work on that pixmap alone. The region is in overlay
 * coordinates, which also index the screenshot, while an unfinished move waits in m_offset.
 * startCapture resets this state, since the shared overlay is reused.
 */
#include "acquisition/ovScreenCapture.h"

#include "acquisition/ovScreenCaptureGeometry.h"
#include "acquisition/ovScreenCaptureMenu.h"
#include "base/ovLog.h"
#include "core/ovCore_OutsideWrites.h"
#include "platform/ovSaveFile.h"
#include "ribbons/ovRibbon_File.h"
#include "x11/ovWindowList.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QDateTime>
#include <QFileDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>

namespace geo = ovScreenCaptureGeometry;

namespace {
// While no asker is set the function is empty, and slotSaveToFile falls back to the file dialog.
ovScreenCapture::SaveNameAsker& saveNameAsker()
{
    static ovScreenCapture::SaveNameAsker asker;
    return asker;
}

// The QPointer turns null when the overlay is deleted, so startShared can tell that it must build
// a new one.
QPointer<ovScreenCapture>& sharedOverlay()
{
    static QPointer<ovScreenCapture> overlay;
    return overlay;
}
} // namespace

ovScreenCapture::ovScreenCapture(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    m_menu = new ovScreenCaptureMenu(this);
    connect(m_menu->tb_close, &QToolButton::clicked, this, &ovScreenCapture::slotClose);
    connect(m_menu->tb_save, &QToolButton::clicked, this, &ovScreenCapture::slotSaveToFile);
    connect(m_menu->tb_sendToORVI, &QToolButton::clicked, this, &ovScreenCapture::slotSendToORVI);
    connect(m_menu->tb_finish, &QToolButton::clicked, this, &ovScreenCapture::slotCopyToClipboard);
    // The application-wide context lets Esc work while the menu, rather than the overlay, has the
    // focus.
    m_escape = new QShortcut(QKeySequence(tr("ESC")), this, nullptr, nullptr, Qt::ApplicationShortcut);
    connect(m_escape, &QShortcut::activated, this, &ovScreenCapture::slotClose);
}

ovScreenCapture::~ovScreenCapture()
{
    setMouseTracking(false);
}

void ovScreenCapture::setSaveNameAsker(const SaveNameAsker& asker)
{
    saveNameAsker() = asker;
}

void ovScreenCapture::startShared()
{
    QPointer<ovScreenCapture>& overlay = sharedOverlay();
    if (!overlay)
    {
        overlay = new ovScreenCapture(nullptr);
        // finish() closes the overlay after each capture; it must survive that to serve the next
        // one.
        overlay->setAttribute(Qt::WA_DeleteOnClose, false);
        QObject::connect(overlay, &ovScreenCapture::sigSendToORVI, ovRibbon_File::instance(),
                         &ovRibbon_File::slotSendImgToORVI);
        // The overlay has no parent to delete it, so the end of the program does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, overlay, &QObject::deleteLater);
    }
    // The key's release or a repeat while the overlay shows must not restart it.
    if (overlay->isVisible() || overlay->isActiveWindow())
        return;
    overlay->startCapture();
}

void ovScreenCapture::startCapture()
{
    QRect desktop;
    const QList<QScreen*> screens = QGuiApplication::screens();
    // With a second 1920 x 1080 screen left of the first, the box starts at (-1920, 0) and
    // measures 3840 x 1080. Subtracting its corner when drawing brings that screen to x 0 and the
    // first to x 1920.
    for (QScreen* screen : screens)
        desktop = desktop.united(screen->geometry());
    QPixmap shot(desktop.size());
    // Screens of different sizes leave parts of the box uncovered; those stay black.
    shot.fill(Qt::black);
    {
        // Each screen grabbed on its own and composed into the bounding box of all of them.
        QPainter painter(&shot);
        for (QScreen* screen : screens)
            painter.drawPixmap(screen->geometry().topLeft() - desktop.topLeft(), screen->grabWindow(0));
    }
    startCapture(shot, desktop, ovWindowList::visibleWindows());
}

void ovScreenCapture::startCapture(const QPixmap& screenshot, const QRect& desktop, const QList<QRect>& windows)
{
    m_result = QPixmap();
    m_region = QRect();
    m_resizeStart = QRect();
    m_hover = QRect();
    m_press = m_current = m_dragStart = QPoint();
    m_offset = QPoint();
    m_windows.clear();
    m_desktop = desktop;
    m_screenshot = screenshot;
    setFixedSize(desktop.size());
    m_selecting = true;
    m_onHandle = true;
    m_pressed = m_dragged = m_dragging = false;
    m_handle = -1;
    setMouseTracking(true);
    // Window rectangles arrive in desktop coordinates and are shifted to the overlay's, whose
    // origin is the desktop's top left corner.
    for (const QRect& window : windows)
        m_windows.append(window.translated(-desktop.topLeft()));

    m_background = QPixmap(m_screenshot.size());
    m_background.fill(Qt::transparent);
    {
        QPainter painter(&m_background);
        // Source mode copies the screenshot as it is; DestinationIn then keeps it at the fill's
        // alpha, 120 of 255 or about 47 percent. The fill's colour itself plays no part.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(0, 0, m_screenshot);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(m_background.rect(), QColor(50, 50, 50, 120));
    }
    move(desktop.topLeft());
    setGeometry(desktop);
    m_menu->hide();
    updateMenuButtons();
    show();
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    // A made-up move without buttons highlights the window under the pointer and places the
    // magnifier before the user first moves the mouse.
    QMouseEvent move(QEvent::MouseMove, pointer, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    mouseMoveEvent(&move);
    update();
}

QRect ovScreenCapture::shownRegion() const
{
    // Adds the move still in progress, so painting, hit tests and the menu follow the drag before
    // the region itself changes.
    return m_region.translated(m_offset);
}

void ovScreenCapture::updateMenuButtons()
{
    // Nothing chosen yet (a click beside every window): nothing to save, send or copy.
    const bool any = !m_result.isNull();
    for (QToolButton* button : {m_menu->tb_save, m_menu->tb_sendToORVI, m_menu->tb_finish})
        button->setEnabled(any);
}

void ovScreenCapture::placeMenu()
{
    m_menu->move(geo::menuPosition(shownRegion(), m_menu->size(), size()));
    updateMenuButtons();
    m_menu->show();
}

bool ovScreenCapture::event(QEvent* event)
{
    if (event->type() == QEvent::MouseMove)
    {
        mouseMoveEvent(static_cast<QMouseEvent*>(event));
        return true;
    }
    return QWidget::event(event);
}

// While choosing, a move without the button looks for a window and one with it marks a drag.
// Afterwards the spot under the pointer sets the cursor and decides whether a pressed button
// starts a move or a resize.
void ovScreenCapture::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    const bool down = event->buttons() & Qt::LeftButton;
    if (m_selecting)
    {
        if (!down)
        {
            m_hover = QRect();
            for (const QRect& window : qAsConst(m_windows))
                if (window.contains(pos))
                {
                    // The first match wins, so the order of the list decides between overlapping
                    // windows.
                    m_hover = window;
                    break;
                }
        }
        else
            m_dragged = true;
        m_current = pos;
    }
    else if (!m_dragging)
    {
        const int handle = geo::handleAt(shownRegion(), pos);
        if (handle == geo::Inside)
        {
            setCursor(down ? Qt::SizeAllCursor : Qt::ArrowCursor);
            if (down && m_pressed)
            {
                m_dragging = true;
                m_resizeStart = m_region;
            }
        }
        else if (handle == geo::Outside)
        {
            setCursor(Qt::ArrowCursor);
            // Drops a press made outside the region, so dragging it inside later starts nothing.
            m_pressed = false;
        }
        else
        {
            // Indexed by the handle number, so the order must match the numbering of
            // ovScreenCaptureGeometry.
            static const Qt::CursorShape shapes[] = {Qt::SizeHorCursor,   Qt::SizeHorCursor,   Qt::SizeVerCursor,
                                                     Qt::SizeVerCursor,   Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
                                                     Qt::SizeBDiagCursor, Qt::SizeFDiagCursor};
            setCursor(shapes[handle]);
            m_handle = handle;
            m_onHandle = true;
            if (down && m_pressed)
            {
                m_dragging = true;
                m_resizeStart = m_region;
            }
        }
    }
    if (m_dragging)
    {
        // Both results are worked out from the start of the drag, not from the last step, so
        // errors do not add up. Pressed at (300, 200) and now at (340, 190), the offset is (40,
        // -10) before clamping.
        if (m_onHandle)
            m_region = geo::resized(m_resizeStart, m_handle, pos);
        else
            m_offset = geo::clampedOffset(m_region, pos - m_dragStart, size());
    }
    update();
}

void ovScreenCapture::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
    {
        if (event->buttons() & Qt::LeftButton)
            return;
        // A right press goes back to choosing; its release then clears the region or ends the
        // capture. While the left button is held, both are ignored.
        m_selecting = true;
        m_onHandle = true;
        m_pressed = m_dragged = false;
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (m_selecting)
        m_press = event->pos();
    else
    {
        m_dragStart = event->pos();
        const QRect shown = shownRegion();
        // Only a press at least 5 pixels inside the edge starts a move: with the left edge at 100,
        // from x 105 on. Nearer the edge m_onHandle keeps its value, so a handle is dragged.
        if (shown.adjusted(5, 5, -5, -5).contains(event->pos()))
        {
            m_onHandle = false;
            setCursor(Qt::SizeAllCursor);
        }
    }
    m_pressed = true;
}

void ovScreenCapture::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
    {
        if (event->buttons() & Qt::LeftButton)
            return;
        // With no region left to drop, the right click gives up the whole capture; otherwise it
        // only clears the selection.
        if (m_region.width() == 0)
        {
            reject();
            finish();
            return;
        }
        m_region = QRect();
        m_offset = QPoint();
        m_result = QPixmap();
        m_menu->hide();
        update();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Kept in a local because the flag is cleared before the branches below need it.
    const bool wasDragging = m_dragging;
    m_dragging = false;
    m_pressed = false;
    if (m_selecting)
    {
        // A drag gives the rectangle from press to release; a plain click takes the highlighted
        // window, or an empty region when there is none.
        m_region = m_dragged ? geo::selection(m_press, event->pos()) : m_hover;
        m_dragged = false;
        m_selecting = false;
        // QPixmap::copy takes the whole pixmap when given an empty rectangle, so an empty region
        // must yield a null result instead.
        m_result = m_region.isEmpty() ? QPixmap() : m_screenshot.copy(m_region);
        placeMenu();
    }
    else if (wasDragging)
    {
        if (!m_onHandle)
        {
            // The move is folded into the region before the copy below; otherwise the picture
            // would be cut from the old place.
            m_region.translate(m_offset);
            m_offset = QPoint();
        }
        m_result = m_region.isEmpty() ? QPixmap() : m_screenshot.copy(m_region);
        placeMenu();
    }
    update();
}

void ovScreenCapture::mouseDoubleClickEvent(QMouseEvent*)
{
    // The release of the first click has already set m_result, so double-clicking a window copies
    // it at once.
    if (!m_result.isNull())
        slotCopyToClipboard();
}

void ovScreenCapture::drawSizeLabel(QPainter& painter, const QPoint& corner, int w, int h)
{
    QPixmap label(70, 30);
    label.fill(QColor(0, 0, 0, 120));
    {
        QPainter text(&label);
        text.setPen(Qt::white);
        text.drawText(5, 20, tr("%1 x %2").arg(w).arg(h));
    }
    // The label is 30 high and starts 35 above the corner, which leaves a gap of 5 pixels.
    painter.drawPixmap(corner.x(), corner.y() - 35, label);
}

void ovScreenCapture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
    const QColor outline(0, 174, 255, 127);
    painter.setPen(QPen(outline, 1));
    if (m_selecting && !m_dragged)
    {
        if (!m_hover.isNull())
        {
            painter.drawPixmap(m_hover.topLeft(), m_screenshot, m_hover);
            // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so it is
            // shrunk to stay on the window's own edge.
            painter.drawRect(m_hover.adjusted(0, 0, -1, -1));
            drawSizeLabel(painter, m_hover.topLeft(), m_hover.width(), m_hover.height());
        }
    }
    else if (m_selecting)
    {
        const QRect drag = geo::selection(m_press, m_current);
        painter.drawPixmap(drag.topLeft(), m_screenshot, drag);
        painter.drawRect(drag);
        drawSizeLabel(painter, m_press, m_current.x() - m_press.x(), m_current.y() - m_press.y());
    }
    else
    {
        const QRect shown = shownRegion();
        if (shown.width() > 0 && shown.height() > 0)
            painter.drawPixmap(shown.topLeft(), m_screenshot, QRect(shown.topLeft(), shown.size()));
        painter.drawRect(shown);
        drawSizeLabel(painter, shown.topLeft(), shown.width(), shown.height());
        // The menu is hidden during a resize and comes back on release; during a move it follows
        // the region.
        if (m_dragging && m_onHandle)
            m_menu->hide();
        else if (!m_region.isNull())
            placeMenu();
        painter.setPen(QPen(QColor(0, 174, 255, 255), 5));
        const int l = shown.left();
        const int t = shown.top();
        // QRect::right() is one less than left plus width. For left 10 and width 100 the outline
        // runs at 110, and this sum puts the handles on it.
        const int r = l + shown.width();
        const int b = t + shown.height();
        for (const QPoint& p : {QPoint(l, t), QPoint(r, t), QPoint(l, b), QPoint(r, b), QPoint((l + r) / 2, t),
                                QPoint((l + r) / 2, b), QPoint(l, (t + b) / 2), QPoint(r, (t + b) / 2)})
            painter.drawPoint(p);
    }
    if (!m_menu->isVisible() && !m_screenshot.isNull())
    {
        // The magnifier: 21 x 21 pixels around the pointer, four times enlarged, with the colour
        // of the pixel under it.
        const QPoint p = m_current;
        // Ten pixels on each side of the pointer keep its own pixel in the middle; 21 pixels
        // scaled to 84 make each one 4 wide.
        const QPixmap source = m_screenshot.copy(p.x() - 10, p.y() - 10, 21, 21);
        // For a pointer at (100, 100) the corner is (98, 138). The middle pixel then starts 40
        // further on, at (138, 178), where the small square below is drawn.
        const QPoint corner(std::max(p.x() - 42, 0) + 40, std::max(p.y() - 42, 0) + 80);
        painter.setPen(QPen(outline, 1));
        painter.drawPixmap(QRect(corner, QSize(84, 84)), source.scaled(84, 84));
        painter.drawRect(QRect(corner, QSize(84, 84)));
        painter.drawRect(p.x() + 38, p.y() + 78, 4, 4);
        // The position is clamped to the picture, so a pointer beyond its edge reads the nearest
        // border pixel.
        const QColor colour = QColor(m_screenshot.toImage().pixel(qBound(0, p.x(), m_screenshot.width() - 1),
                                                                  qBound(0, p.y(), m_screenshot.height() - 1)));
        const QString text =
            QStringLiteral("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).toUpper();
        QRect box = painter.fontMetrics().boundingRect(text);
        box.moveTopLeft(QPoint(corner.x(), corner.y() + 86));
        painter.fillRect(box.adjusted(-2, -2, 2, 2), Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(box, text);
    }
}

void ovScreenCapture::finish()
{
    emit beVisible();
    m_menu->hide();
    close();
}

void ovScreenCapture::slotSaveToFile()
{
    if (m_result.isNull())
        return;
    const QString proposed = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    const QString chosen = saveNameAsker() ? saveNameAsker()(this, proposed)
                                           : QFileDialog::getSaveFileName(this, tr("Save Image"), proposed, tr(".PNG"));
    // An empty name writes nothing, yet the overlay still closes.
    if (!chosen.isEmpty())
    {
        // Encoded first (the PNG writer leaks what it holds when its file fails), then written
        // beside the file and put in its place only whole: a failed save keeps an earlier picture
        // of that name as it was.
        const QString path = geo::pngFileName(chosen);
        // Asked before the file is opened, so a refused path is not touched.
        if (const QString refusal = ovOutsideWrites::refuseWrite(tr("Save Image"), path); !refusal.isEmpty())
        {
            finish();
            return;
        }
        QByteArray png;
        QBuffer encoded(&png);
        const bool ready = encoded.open(QIODevice::WriteOnly) && m_result.save(&encoded, "PNG");
        QSaveFile file(path);
        if (!ready || !file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !ovCommitSaveFile(file))
            ovLog::instance()->showLogInfo(tr("The capture could not be written to %1").arg(path), 2);
    }
    finish();
}

void ovScreenCapture::slotSendToORVI()
{
    if (m_result.isNull())
        return;
    emit sigSendToORVI(m_result.toImage());
    finish();
}

void ovScreenCapture::slotCopyToClipboard()
{
    if (m_result.isNull())
        return;
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setPixmap(m_result);
    finish();
}

void ovScreenCapture::slotClose()
{
    finish();
}
