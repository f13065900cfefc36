// The windows of the function debug mode. The image routines show their intermediate images
// under a name ("mat_roi3", "mat_foreground_1", ...); each name gets one resizable top-level
// window, the next image of the same name replaces the picture in it, and every window closes
// when the debug mode ends. Routines may run on worker threads: their images are copied there
// and handed to the GUI thread.
#pragma once

#include <QImage>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <opencv2/core.hpp>

class QLabel;
class QScrollArea;

class ovDebugImageWindows : public QObject
{
    Q_OBJECT
public:
    static ovDebugImageWindows* instance();

    // Makes this the engine's debug viewer and follows the image manager's debug mode.
    void install();

    // The names of the open windows, in name order.
    QStringList titles() const;
    // The open window of that name, null when there is none.
    QWidget* window(const QString& title) const;
    // The picture the window of that name shows.
    QImage picture(const QString& title) const;

    // An 8-bit picture of a matrix as the routines mean it to be seen: 16-bit values scaled by
    // 1/256, real values from 0..1, colour matrices in OpenCV's channel order. A deep copy.
    static QImage toPicture(const cv::Mat& image);

public slots:
    void slotShow(const QString& title, const QImage& picture);
    void slotCloseAll();

private:
    ovDebugImageWindows() = default;
    void slotDebugModeChanged(bool on);

    struct Window
    {
        QPointer<QScrollArea> frame;
        QLabel* label = nullptr;
    };
    QMap<QString, Window> m_windows;
};
