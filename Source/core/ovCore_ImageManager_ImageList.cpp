// The image list of the image manager: removing and duplicating images, and stepping through
// the list (next, previous and the slide show, which may keep to good or to NG images).

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"

#include <QTimer>

#include "base/ovLog.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"

// --- removal and duplication

void ovCore_ImageManager::slotRemoveVImage(ovImage* image)
{
    if (!image)
        return;
    // Cleared before anything else, so the template path below also leaves no pointer to an image
    // about to go.
    if (image == m_processingImage)
        m_processingImage = nullptr;
    if (image->isTemplate())
    {
        removeTemplate(image);
        return;
    }
    const double m = logMemoryUsage(QString(), -1);
    // Emitted while the image still exists and is still listed, so directly connected slots can
    // read it; after the delete below the pointer is dead.
    emit sigRemoveVImage(image);
    m_images.removeAll(image);
    ovLog::log(QStringLiteral("Image removed [%1]").arg(image->name()), 1);
    // Cut first, so nothing the image emits while being destroyed reaches the manager.
    disconnect(image, nullptr, this, nullptr);
    delete image; // deletes its tools first
    ovMemoryManager::trimFreedMemory();
    logMemoryUsage(QStringLiteral("IM:RemoveImage"), static_cast<int>(m));
}

void ovCore_ImageManager::slotRemoveAllVImages()
{
    const double m = logMemoryUsage(QString(), -1);
    // The loop walks a copy, so a slot of sigRemoveVImage that changes m_images cannot disturb it.
    const QList<ovImage*> images = m_images;
    QList<ovImage*> kept;
    for (ovImage* image : images)
    {
        // A template shown in the image list belongs to the template list, which keeps it.
        if (image->isTemplate() || m_templates.contains(image))
        {
            // A kept template is not announced as removed, and it stays the processing image if it
            // was.
            kept.append(image);
            continue;
        }
        emit sigRemoveVImage(image);
        if (image == m_processingImage)
            m_processingImage = nullptr;
        disconnect(image, nullptr, this, nullptr);
        delete image;
    }
    m_images = kept;
    ovMemoryManager::trimFreedMemory();
    m_peers->clearLogPanel();
    logMemoryUsage(QStringLiteral("IM:RemoveAllImages"), static_cast<int>(m));
}

void ovCore_ImageManager::slotDuplicateImage()
{
    if (!m_processingImage)
        return;
    const QString source = m_processingImage->name();
    const int dot = source.indexOf(QLatin1Char('.'));
    // Cut at the first dot, not the last: "board.v2.png" becomes "board-Copy", and a name without
    // a dot is kept whole.
    const QString name = (dot < 0 ? source : source.left(dot)) + QStringLiteral("-Copy");
    // A cv::Mat copy shares its pixels, so the clone gives the new image a buffer of its own.
    ovImage* copy = newImageFromMat(m_processingImage->originalMat().clone(), name, QString());
    if (copy)
        addImage(copy, false);
}

// --- slide show

bool ovCore_ImageManager::isSlideShowRunning() const
{
    return m_slideShowTimer->isActive();
}

// An image not yet inspected counts as neither good nor NG, so it qualifies in neither filtered
// mode.
bool ovCore_ImageManager::qualifies(const ovImage* image) const
{
    if (m_playMode == 0)
        return image->isInspected() && !image->isNG();
    if (m_playMode == 1)
        return image->isInspected() && image->isNG();
    return true;
}

void ovCore_ImageManager::slotSetTimeInterval(int seconds)
{
    m_slideShowInterval = seconds * 1000;
    // Takes effect on a running show too; the stored value serves the next start.
    m_slideShowTimer->setInterval(m_slideShowInterval);
}

void ovCore_ImageManager::slotChangePlayMode(int index)
{
    // Index 0 gives -1 (every image), 1 gives 0 (good) and 2 gives 1 (NG).
    m_playMode = index - 1;
}

void ovCore_ImageManager::slotPlayPause()
{
    if (!m_slideShowTimer->isActive())
    {
        // An empty list leaves the timer stopped and the button as it was.
        if (m_images.isEmpty())
            return;
        m_slideShowTimer->start(m_slideShowInterval);
        emit sigChangePlayPauseBtn(1);
        return;
    }
    m_slideShowTimer->stop();
    emit sigChangePlayPauseBtn(0);
}

void ovCore_ImageManager::slotNextVImage()
{
    const int n = m_images.size();
    if (n == 0)
        return;
    int s = 0;
    // Counted from the image being shown when one is still being read or drawn: the key pressed
    // again goes on from there.
    ovImage* current = ovCore_PictureShowing::instance()->showingImage();
    if (!current)
        current = m_processingImage;
    if (current)
    {
        // The last image is left out of the search, so it and an unlisted image both end at n - 1
        // instead of wrapping. With five images, index 1 leads to 2, and index 4 stays at 4.
        const int i = m_images.mid(0, n - 1).indexOf(current);
        s = i >= 0 ? i + 1 : n - 1;
    }
    clearImageSelection();
    if (m_playMode != -1)
    {
        int found = -1;
        // The search begins at s itself and only runs towards the end.
        for (int k = 0, pos = s; k < n - 1 && pos <= n - 1; ++k, ++pos)
        {
            if (qualifies(m_images[pos]))
            {
                found = pos;
                break;
            }
        }
        if (found < 0)
        {
            // slotPlayPause is a toggle: without this check, a step by hand would start the show.
            if (m_slideShowTimer->isActive())
                slotPlayPause();
            // The selection was cleared above, so it is put back on the image that stays.
            if (m_processingImage)
                m_processingImage->setSelected(true);
            return;
        }
        s = found;
    }
    ovImage* image = m_images[s];
    image->setSelected(true);
    // A large picture is read and drawn beside the window, as a click in the list does.
    ovCore_PictureShowing::instance()->show(image);
    // Showing the last image ends the show at once, without waiting for another tick.
    if (s == n - 1 && m_slideShowTimer->isActive())
        slotPlayPause();
}

void ovCore_ImageManager::slotPreviousVImage()
{
    const int n = m_images.size();
    if (n == 0)
        return;
    int s = n - 1;
    ovImage* current = ovCore_PictureShowing::instance()->showingImage();
    if (!current)
        current = m_processingImage;
    if (current)
    {
        int i = -1;
        // Index 0 is left out, so the first image and an unlisted one both give 0. With five
        // images, index 3 leads to 2, and index 0 stays at 0.
        for (int k = n - 1; k >= 1; --k)
            if (m_images[k] == current)
            {
                i = k;
                break;
            }
        s = i >= 0 ? i - 1 : 0;
    }
    clearImageSelection();
    if (m_playMode != -1)
    {
        int found = -1;
        for (int k = 0, pos = s; k < n - 1 && pos >= 0; ++k, --pos)
        {
            if (qualifies(m_images[pos]))
            {
                found = pos;
                break;
            }
        }
        if (found < 0)
        {
            // Unlike the forward step, finding nothing here leaves a running slide show going.
            if (m_processingImage)
                m_processingImage->setSelected(true);
            return;
        }
        s = found;
    }
    ovImage* image = m_images[s];
    image->setSelected(true);
    ovCore_PictureShowing::instance()->show(image);
}
