/*
 * Turns matrices from the engine's debug hook into pictures and keeps one window per name in
 * m_windows. toPicture() runs on the calling thread; slotShow(), slotCloseAll() and the map belong
 * to the thread that owns the singleton. Turning the mode off closes the windows, and slotShow()
 * checks the mode again because an image may still be queued by then.
 */
#include "shell/ovDebugImageWindows.h"

#include "board/engine/imaging/ovImagingDiagnosticsMode.h"
#include "board/engine/ovEngineDebug.h"
#include "core/ovCore_ImageManager.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>

#include <opencv2/imgproc.hpp>

// Never deleted, so the pointers captured by the hooks stay valid. The first call has to come from
// the GUI thread, because queued calls run on the thread that created the object.
ovDebugImageWindows* ovDebugImageWindows::instance()
{
    static auto* windows = new ovDebugImageWindows;
    return windows;
}

void ovDebugImageWindows::install()
{
    ovEngineDebug::setViewer([](const QString& title, const cv::Mat& image) {
        // Called on whatever thread the routine runs on: the picture is made there, the window
        // is touched only on the GUI thread.
        const QImage picture = toPicture(image);
        if (picture.isNull())
            return;
        ovDebugImageWindows* windows = instance();
        // Runs at once when already on the window object's thread, otherwise queued. The lambda
        // holds its own QImage, so the routine may reuse its matrix straight away.
        QMetaObject::invokeMethod(windows, [windows, title, picture] { windows->slotShow(title, picture); });
    });
    ovImagingDiagnostics::setModeListener([](bool on) {
        ovDebugImageWindows* windows = instance();
        QMetaObject::invokeMethod(windows, [windows, on] { windows->slotDebugModeChanged(on); });
    });
}

QImage ovDebugImageWindows::toPicture(const cv::Mat& image)
{
    if (image.empty() || image.channels() == 2 || image.channels() > 4)
        return QImage();
    cv::Mat eight;
    switch (image.depth())
    {
    case CV_8U:
        eight = image;
        break;
    case CV_8S:
        // Shifts the signed range: -128 becomes 0, 0 becomes 128, 127 becomes 255.
        image.convertTo(eight, CV_8U, 1.0, 128.0);
        break;
    case CV_16U:
        image.convertTo(eight, CV_8U, 1.0 / 256.0);
        break;
    case CV_16S:
        image.convertTo(eight, CV_8U, 1.0 / 256.0, 128.0);
        break;
    case CV_32S:
        // The divisor is 2 to the 24th, so the lowest int gives -128 + 128 = 0 and zero gives
        // mid-grey 128.
        image.convertTo(eight, CV_8U, 1.0 / 16777216.0, 128.0);
        break;
    default: // real values show 0..1 as black to white
        image.convertTo(eight, CV_8U, 255.0);
        break;
    }
    cv::Mat rgba;
    if (eight.channels() == 1)
    {
        // This QImage only borrows the matrix memory, so the copy must be made before the matrix
        // goes. The step is passed because rows may be padded.
        const QImage grey(eight.data, eight.cols, eight.rows, static_cast<int>(eight.step), QImage::Format_Grayscale8);
        return grey.copy();
    }
    if (eight.channels() == 3)
        cv::cvtColor(eight, rgba, cv::COLOR_BGR2BGRA);
    else
        rgba = eight;
    // OpenCV's B, G, R, A bytes are the memory order of a 32-bit Qt pixel on little-endian hosts.
    const QImage colour(rgba.data, rgba.cols, rgba.rows, static_cast<int>(rgba.step), QImage::Format_ARGB32);
    return colour.copy();
}

QStringList ovDebugImageWindows::titles() const
{
    QStringList names;
    // A window the user closed leaves its entry behind with a null frame.
    for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it)
        if (it.value().frame)
            names.append(it.key());
    return names;
}

QWidget* ovDebugImageWindows::window(const QString& title) const
{
    return m_windows.value(title).frame.data();
}

QImage ovDebugImageWindows::picture(const QString& title) const
{
    const Window w = m_windows.value(title);
    if (!w.frame || !w.label)
        return QImage();
    return w.label->pixmap(Qt::ReturnByValue).toImage();
}

void ovDebugImageWindows::slotShow(const QString& title, const QImage& picture)
{
    // An image that arrives after the mode ended (queued from a worker) opens nothing.
    if (!ovCore_ImageManager::instance()->isDebugMode() || picture.isNull())
        return;
    Window& w = m_windows[title];
    if (!w.frame)
    {
        auto* frame = new QScrollArea;
        // Closing destroys the frame together with its label, so the label pointer may be used
        // only while the frame is non-null.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setObjectName(QStringLiteral("ovDebugImageWindow"));
        frame->setWindowTitle(title);
        frame->setAlignment(Qt::AlignCenter);
        w.label = new QLabel;
        frame->setWidget(w.label);
        w.frame = frame;
        const QSize screen =
            QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableSize() : QSize(1024, 768);
        const QSize wanted = picture.size() + QSize(4, 4);
        // Sized on creation only, so later pictures keep the user's size. With 1920x1080
        // available, a 4000x3000 picture opens at 1280x720 and a 50x50 one at 160x120.
        frame->resize(wanted.boundedTo(screen * 2 / 3).expandedTo(QSize(160, 120)));
    }
    w.label->setPixmap(QPixmap::fromImage(picture));
    // The scroll area does not resize its widget, so the label must follow each new picture size
    // itself.
    w.label->resize(picture.size());
    w.frame->show();
}

void ovDebugImageWindows::slotCloseAll()
{
    // The map is emptied first because a closed frame is deleted later: an image arriving in
    // between gets a new window, not a dying one.
    const QMap<QString, Window> windows = m_windows;
    m_windows.clear();
    for (const Window& w : windows)
        if (w.frame)
            w.frame->close();
}

void ovDebugImageWindows::slotDebugModeChanged(bool on)
{
    if (!on)
        slotCloseAll();
}
