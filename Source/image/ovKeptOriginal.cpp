/*
 * Hangs the original pixels on an image as a child QObject and finds them again by searching the
 * image's children on each call. Keeping, dropping and the warped flag all go through that search,
 * so at most one child is made per image.
 */
#include "image/ovKeptOriginal.h"

#include "image/ovImage.h"

#include <QObject>

#include <algorithm>
#include <vector>

namespace {
// A child of the image, so the kept pixels go with it.
class ovKeptPixels : public QObject
{
public:
    ovKeptPixels(QObject* owner, const cv::Mat& pixels) : QObject(owner), m_pixels(pixels)
    {
        setObjectName(QStringLiteral("ovKeptPixels"));
    }
    cv::Mat m_pixels;
    bool m_warped = false;
};

ovKeptPixels* find(const ovImage* image)
{
    if (!image)
        return nullptr;
    for (QObject* child : image->children())
    {
        // The class has no Q_OBJECT macro, so qobject_cast would not work here.
        if (auto* kept = dynamic_cast<ovKeptPixels*>(child))
            return kept;
    }
    return nullptr;
}
} // namespace

namespace ovKeptOriginal {
cv::Mat pixels(const ovImage* image)
{
    const ovKeptPixels* kept = find(image);
    return kept ? kept->m_pixels : cv::Mat();
}

bool isKept(const ovImage* image)
{
    return find(image) != nullptr;
}

void keep(ovImage* image, const cv::Mat& pixels)
{
    // Empty pixels leave an earlier kept original in place.
    if (!image || pixels.empty())
        return;
    if (ovKeptPixels* kept = find(image))
    {
        kept->m_pixels = pixels;
        // The flag described the replaced pixels, so it starts over.
        kept->m_warped = false;
        return;
    }
    new ovKeptPixels(image, pixels);
}

void drop(ovImage* image)
{
    // Deleting null does nothing, and a deleted child leaves the image's list by itself.
    delete find(image);
}

bool isWarped(const ovImage* image)
{
    const ovKeptPixels* kept = find(image);
    return kept && kept->m_warped;
}

void setWarped(ovImage* image, bool warped)
{
    if (ovKeptPixels* kept = find(image))
        kept->m_warped = warped;
}

qint64 heldPixelBytes(ovImage* image)
{
    if (!image)
        return 0;
    std::vector<const cv::UMatData*> counted;
    qint64 bytes = 0;
    const cv::Mat kept = pixels(image);
    for (const cv::Mat* mat :
         {static_cast<const cv::Mat*>(&image->originalMat()), static_cast<const cv::Mat*>(&image->mat8()), &kept})
    {
        if (mat->empty())
            continue;
        // Matrices sharing a buffer have the same u: a 20 MB buffer held as both original and
        // 8-bit copy adds 20 MB, not 40.
        if (mat->u && std::find(counted.begin(), counted.end(), mat->u) != counted.end())
            continue;
        if (mat->u)
            counted.push_back(mat->u);
        // A matrix without allocation data points into memory someone else owns: its view counts.
        bytes += qint64(mat->u ? mat->u->size : mat->total() * mat->elemSize());
    }
    return bytes;
}
} // namespace ovKeptOriginal
