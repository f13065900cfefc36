// The picture thread of the window held at a gate, and large picture files to give it: what is
// given to the thread after the gate waits in its queue until the gate opens, however fast or
// slow the machine is, so a test sees the window while a picture is read without any timing.
#pragma once

#include "ovPoolGate.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"

#include <QString>
#include <QTest>
#include <QTimer>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

namespace ovTest {

class PictureGate : public QueueGate
{
public:
    // One more job waiting at the gate on the picture thread; false when the thread is not the
    // single one the pictures queue behind (then nothing is held).
    bool hold()
    {
        ovWorkPool* pool = ovCore_PictureShowing::instance()->pool();
        if (pool->maxThreadCount() != 1)
            return false;
        holdOn(pool);
        return true;
    }
};

// Random pixels of `type` (8 or 16 bits), the same for the same seed; 16-bit ones keep off both
// ends of their range, as a detector's do.
inline cv::Mat largePixels(int side, int type, quint64 seed)
{
    cv::Mat pixels(side, side, type);
    cv::theRNG().state = seed;
    if (CV_MAT_DEPTH(type) == CV_16U)
        cv::randu(pixels, 1000, 60000);
    else
        cv::randu(pixels, 0, 256);
    return pixels;
}

// Writes `pixels` as `folder`/`name` (its kind by the suffix); the path, or empty when it was not
// written.
inline QString writePictureFile(const QString& folder, const QString& name, const cv::Mat& pixels)
{
    const QString path = folder + QLatin1Char('/') + name;
    return cv::imwrite(path.toStdString(), pixels) ? path : QString();
}

inline QString writeLargePicture(const QString& folder, const QString& name, int side, int type, quint64 seed)
{
    return writePictureFile(folder, name, largePixels(side, type, seed));
}

// A small 8-bit image listed and shown, the one a test keeps on screen while a large one is read.
inline ovImage* showSmallImage(const QString& name)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    cv::Mat pixels(300, 300, CV_8UC1, cv::Scalar(40));
    ovImage* image = manager->newImageFromMat(pixels, name, QString());
    manager->addImage(image, true);
    manager->setProcessingImage(image, true);
    return image;
}

// The window's event loop still turns: a timer started now fires again and again.
inline void windowKeepsTurning()
{
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(1);
    QTRY_VERIFY(ticks >= 5);
}

} // namespace ovTest
