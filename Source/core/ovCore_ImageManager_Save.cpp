// Saving images as pictures and as scenes (an image with its tools in the template format),
// and loading scenes.

#include "core/ovCore_ImageManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <opencv2/imgproc.hpp>

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "core/ovCore_FilePrompts.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_MTFactory.h"
#include "core/ovCore_OutsideWrites.h"
#include "core/ovCore_TemplateFile.h"
#include "image/ovImage.h"

namespace {
enum class PictureFormat
{
    None,
    Bmp,
    Jpeg
};

// The choice rests on the object name of the action that fired the slot, compared with case. A
// null trigger, as when a slot is called directly from code, gives None.
PictureFormat formatOf(const QObject* trigger)
{
    const QString name = trigger ? trigger->objectName() : QString();
    if (name == QLatin1String("BMP"))
        return PictureFormat::Bmp;
    if (name == QLatin1String("JPG"))
        return PictureFormat::Jpeg;
    return PictureFormat::None;
}

// The FILE tab's Save menu names no format: its pictures are BMP, which keeps 8-bit grey
// exactly, unless the user types another suffix in the single-image dialog.
PictureFormat formatOrBmp(PictureFormat format)
{
    return format == PictureFormat::None ? PictureFormat::Bmp : format;
}

QString suffixOf(PictureFormat format)
{
    return format == PictureFormat::Jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
}

// The base of the file an image came from (every dot but the last kept), else its name.
QString baseNameOf(const ovImage* image)
{
    // A file "part.01.tif" gives "part.01". An image without a file has an empty file name, which
    // leads on to its own name.
    QString base = QFileInfo(image->fileName()).completeBaseName();
    if (base.isEmpty())
        base = QFileInfo(image->name()).completeBaseName();
    // A name such as ".bmp" has nothing before its last dot, so the whole name is used rather than
    // none.
    if (base.isEmpty())
        base = image->name();
    return base;
}

QString defaultPictureName(const ovImage* image, PictureFormat format)
{
    return baseNameOf(image) + suffixOf(format);
}

// Works from the image's name, not its file, and has no fallback: a name such as ".tif" gives an
// empty base, which saveScenes skips.
QString defaultSceneBase(const ovImage* image)
{
    return QFileInfo(image->name()).completeBaseName();
}

// Compares the full image names, case included, and stops at the first repeat.
bool hasSameNames(const QList<ovImage*>& images)
{
    QStringList seen;
    for (const ovImage* image : images)
    {
        if (seen.contains(image->name()))
            return true;
        seen.append(image->name());
    }
    return false;
}

// True means go on, either because no name repeats or because the user agreed. The callers save
// nothing on false.
bool confirmSameNames(const QList<ovImage*>& images)
{
    if (!hasSameNames(images))
        return true;
    return ovCore_FilePrompts::instance()->askContinue(
        QStringLiteral("ORVI"), QStringLiteral("There are images with same name.\nClick 'continue' to overwrite them "
                                               "with an image loaded recently or Rename them."));
}

// The fallback serves only when the factory has no active image source.
ovImage* activeImage(ovImage* fallback)
{
    ovCore_MTFactory* factory = ovCore_MTFactory::instance();
    return factory->hasActiveImageSource() ? factory->activeImage() : fallback;
}
} // namespace

// --- pictures

cv::Mat ovCore_ImageManager::exportPixels(const cv::Mat& pixels)
{
    // Only one-channel 16-bit pixels are stretched; everything else, empty input included, passes
    // through as it is.
    if (pixels.empty() || (pixels.type() != CV_16UC1 && pixels.type() != CV_16SC1))
        return pixels;
    double minimum = 0.0, maximum = 0.0;
    cv::minMaxLoc(pixels, &minimum, &maximum);
    cv::Mat shifted;
    if (minimum > 0.0)
    {
        // The smallest value moves to 0 and the range is then scaled to 255. With pixels from 1000
        // to 6100 the range is 5100 and the factor 0.05, so 1000 gives 0, 3000 gives 100 and 6100
        // gives 255. A 32-bit float holds each 16-bit value exactly.
        pixels.convertTo(shifted, CV_32F, 1.0, -minimum);
        // From here the maximum is the width of the range. A flat image of 500 ends with 0 and is
        // caught by the test below.
        maximum -= minimum;
    }
    else
    {
        pixels.convertTo(shifted, CV_32F);
    }
    cv::Mat result;
    // A flat image has no range to stretch: it becomes black rather than a division by zero.
    if (maximum <= 0.0)
        return cv::Mat::zeros(pixels.size(), CV_8UC1);
    cv::convertScaleAbs(shifted, result, 255.0 / maximum);
    return result;
}

// True is returned only once the file has been written. The suffix of the path alone decides the
// format, so callers must settle the suffix before they call.
bool ovCore_ImageManager::writeExportPicture(const cv::Mat& pixels, const QString& path)
{
    // Lower case makes "scan.TIF" and "scan.tif" count as the same format in the tests below.
    const QString type = QFileInfo(path).suffix().toLower();
    // TIFF and PNG hold 16-bit grey as it is; other formats get the picture stretched to 8 bits,
    // and the user is told, since the file then no longer holds the measured values.
    const bool deep = pixels.depth() == CV_16U || pixels.depth() == CV_16S;
    const bool keepsDepth =
        pixels.type() == CV_16UC1 &&
        (type == QLatin1String("tif") || type == QLatin1String("tiff") || type == QLatin1String("png"));
    // A picture saved by a dialog is never put among the template library's files.
    if (!ovOutsideWrites::refuseWrite(tr("Image Save"), path).isEmpty())
        return false;
    // The picture is encoded in memory first and the file is written only if that worked, so
    // pixels that cannot be encoded never touch the target. The error text comes from whichever
    // step failed.
    QByteArray bytes;
    QString error;
    if (!ovCore_TemplateFile::encodePicture(keepsDepth ? pixels : exportPixels(pixels), type, &bytes, &error) ||
        !ovCore_TemplateFile::saveBytes(path, bytes, &error))
    {
        ovLog::log(QStringLiteral("[Image Save] Cannot write %1: %2").arg(path, error), 2);
        return false;
    }
    if (deep && !keepsDepth)
        ovLog::log(QStringLiteral("[Image Save] %1 holds 16-bit pixels, which the %2 format cannot keep: it was saved "
                                  "as 8-bit, stretched. Save as TIFF or PNG to keep 16 bits.")
                       .arg(path, type.toUpper()),
                   1);
    return true;
}

void ovCore_ImageManager::slotSaveCurrentImage()
{
    if (!m_processingImage)
    {
        ovLog::log(QStringLiteral("[Image Save] No image selected."), 2);
        return;
    }
    // An image that was never shown has no pixels here, and the slot ends quietly; savePictures
    // copies the file in that case.
    const cv::Mat& pixels = m_processingImage->originalMat();
    if (pixels.empty() || pixels.total() == 0)
        return;
    // slotSaveImage and slotSaveSelectedImages call this directly from within their own slot, so
    // sender() still names the action that started them.
    const PictureFormat asked = formatOf(sender());
    const PictureFormat format = formatOrBmp(asked);
    QString filter = format == PictureFormat::Bmp ? tr("Images (*.bmp)") : tr("Images (*.jpg)");
    // When the action named no format, the user can pick either one, with BMP offered first.
    if (asked == PictureFormat::None)
        filter = tr("Images (*.bmp)") + QStringLiteral(";;") + tr("Images (*.jpg)");
    QString path =
        ovCore_FilePrompts::instance()->saveFileName(tr("Save File"),
                                                     m_settings->lastDir(ovSettings::LastDirImage) + QLatin1Char('/') +
                                                         defaultPictureName(m_processingImage, format),
                                                     filter);
    if (path.isEmpty())
        return;
    QFileInfo chosen(path);
    // The folder is remembered as soon as it is chosen, even if the write fails later.
    m_settings->setLastDir(ovSettings::LastDirImage, chosen.absolutePath());
    // The suffix is settled before writing because it selects the encoder: "scan.raw" is saved as
    // "scan.tif" in the same folder, and a bare "scan" gets the suffix of the chosen format.
    if (chosen.suffix().compare(QLatin1String("raw"), Qt::CaseInsensitive) == 0)
        path = QDir(chosen.absolutePath()).filePath(chosen.completeBaseName() + QStringLiteral(".tif"));
    else if (chosen.suffix().isEmpty())
        path += suffixOf(format);
    if (writeExportPicture(pixels, path))
        ovLog::log(QStringLiteral("[Image Save] Saved %1").arg(path), 1);
}

// With no active image source the null fallback leaves the processing image as it was, and that
// one is saved.
void ovCore_ImageManager::slotSaveImage()
{
    // The image shown in the active view is the one meant; it becomes the processing image
    // quietly, as the panels already follow it.
    if (ovImage* shown = activeImage(nullptr))
        m_processingImage = shown;
    slotSaveCurrentImage();
}

namespace {
// Each image takes one of two routes: pixels in memory are encoded in the given format, and an
// image without pixels has its file copied under its own name and format. One failure does not
// stop the rest, and only successes are counted.
void savePictures(ovSettings* settings, const QList<ovImage*>& images, PictureFormat format)
{
    // The question about repeated names comes before the folder dialog, so declining it leaves the
    // remembered folder alone.
    if (!confirmSameNames(images))
        return;
    const QString folder = ovCore_FilePrompts::instance()->existingDirectory(
        ovCore_ImageManager::tr("Select folder to save images"), settings->lastDir(ovSettings::LastDirImage));
    if (folder.isEmpty())
        return;
    settings->setLastDir(ovSettings::LastDirImage, folder);
    const QDir dir(folder);
    int written = 0;
    for (ovImage* image : images)
    {
        const cv::Mat& pixels = image->originalMat();
        if (!pixels.empty())
        {
            // Failures are logged by the writer; the next image goes on.
            if (ovCore_ImageManager::writeExportPicture(pixels, dir.filePath(defaultPictureName(image, format))))
                ++written;
            continue;
        }
        // Never shown, so never read: the file itself is the picture.
        const QString name = QFileInfo(image->name()).fileName();
        const QString target = dir.filePath(name);
        // The source must exist and the name must pass the safe-name test before the target path
        // is used for anything.
        if (!QFileInfo::exists(image->fullPath()) || !ovCore_TemplateFile::isSafeName(name))
        {
            ovLog::log(QStringLiteral("[Image Save] %1 has no pixels and no file to copy").arg(image->name()), 2);
            continue;
        }
        // QFile::copy does not overwrite and would simply fail; testing first lets the log give
        // the actual reason.
        if (QFileInfo::exists(target))
        {
            ovLog::log(QStringLiteral("[Image Save] %1 exists and was not overwritten").arg(target), 2);
            continue;
        }
        if (!ovOutsideWrites::refuseWrite(ovCore_ImageManager::tr("Image Save"), target).isEmpty())
            continue;
        if (QFile::copy(image->fullPath(), target))
            ++written;
        else
            ovLog::log(QStringLiteral("[Image Save] Cannot copy %1 to %2").arg(image->fullPath(), target), 2);
    }
    // The level is 1 only if every image was saved; 3 of 5 is logged with level 2.
    ovLog::log(QStringLiteral("[Image Save] %1 of %2 images saved in %3").arg(written).arg(images.size()).arg(folder),
               written == images.size() ? 1 : 2);
}
} // namespace

void ovCore_ImageManager::slotSaveSelectedImages()
{
    const QList<ovImage*> images = selectedImages();
    if (images.isEmpty())
    {
        ovLog::log(QStringLiteral("[Image Save] No image selected."), 2);
        return;
    }
    // A single selected image gets the file dialog, where name and suffix can be chosen, instead
    // of the folder dialog. It becomes the processing image because slotSaveCurrentImage works on
    // that one.
    if (images.size() == 1)
    {
        m_processingImage = images.first();
        slotSaveCurrentImage();
        return;
    }
    savePictures(m_settings, images, formatOrBmp(formatOf(sender())));
}

void ovCore_ImageManager::slotSaveAllImages()
{
    if (m_images.isEmpty())
    {
        ovLog::log(QStringLiteral("[Image Save] No image loaded."), 2);
        return;
    }
    savePictures(m_settings, m_images, formatOrBmp(formatOf(sender())));
}

// --- scenes

void ovCore_ImageManager::slotSaveCurrentScene()
{
    // A scene is saved here only from an image whose pixels are in memory; otherwise no dialog
    // opens.
    if (!m_processingImage || m_processingImage->originalMat().empty())
        return;
    // An image named "plate.tif" is offered as "plate_Scene.xml" in the last scene folder.
    const QString path = ovCore_FilePrompts::instance()->saveFileName(
        tr("Save Scene"),
        m_settings->lastDir(ovSettings::LastDirScene) + QLatin1Char('/') + defaultSceneBase(m_processingImage) +
            QStringLiteral("_Scene.xml"),
        tr("Scene (*.xml)"));
    if (path.isEmpty())
        return;
    const QFileInfo chosen(path);
    m_settings->setLastDir(ovSettings::LastDirScene, chosen.absolutePath());
    // A scene in the template folder would be taken for a template.
    if (!ovOutsideWrites::refuseWrite(
             tr("Save Scene"), QDir(chosen.absolutePath()).filePath(chosen.completeBaseName() + QStringLiteral(".xml")))
             .isEmpty())
        return;
    // Folder and base name go in separately, without the suffix: a chosen "a.txt" is passed on as
    // "a", matching the "a.xml" that was checked above.
    writeTemplateFile(m_processingImage, chosen.absolutePath(), chosen.completeBaseName(), true);
}

namespace {
// Saves each image under its own base name in one chosen folder. There is no "_Scene" ending as in
// the single dialog: "plate.tif" is checked as "plate.xml".
void saveScenes(ovCore_ImageManager* manager, ovSettings* settings, const QList<ovImage*>& images)
{
    if (!confirmSameNames(images))
        return;
    const QString folder = ovCore_FilePrompts::instance()->existingDirectory(
        ovCore_ImageManager::tr("Select folder to save scenes"), settings->lastDir(ovSettings::LastDirScene));
    if (folder.isEmpty())
        return;
    settings->setLastDir(ovSettings::LastDirScene, folder);
    for (ovImage* image : images)
    {
        image->refreshDisplay();
        const QString name = defaultSceneBase(image);
        // An empty base would leave a file named only ".xml", so the image is passed over.
        if (name.isEmpty())
            continue;
        // A refusal skips this image alone; the remaining scenes are still saved.
        if (!ovOutsideWrites::refuseWrite(ovCore_ImageManager::tr("Save Scene"),
                                          QDir(folder).filePath(name + QStringLiteral(".xml")))
                 .isEmpty())
            continue;
        manager->writeTemplateFile(image, folder, name, true);
    }
}
} // namespace

void ovCore_ImageManager::slotSaveSelectedScenes()
{
    const QList<ovImage*> images = selectedImages();
    if (images.isEmpty())
        return;
    // As with pictures, one selected image goes through the single dialog, which reads the
    // processing image.
    if (images.size() == 1)
    {
        m_processingImage = images.first();
        slotSaveCurrentScene();
        return;
    }
    saveScenes(this, m_settings, images);
}

void ovCore_ImageManager::slotSaveAllScenes()
{
    if (m_images.isEmpty())
        return;
    saveScenes(this, m_settings, m_images);
}

void ovCore_ImageManager::slotLoadScenes()
{
    // Memory is checked before the dialog opens, so the user does not choose files that could not
    // be loaded.
    if (!checkMemoryForLoading())
        return;
    const QStringList files =
        m_peers->openFileNames(tr("Select one or more files to open"),
                               m_settings->lastDir(ovSettings::LastDirScene) + QLatin1Char('/'), tr("Scene (*.xml)"));
    if (files.isEmpty())
    {
        ovLog::log(QStringLiteral("Image loading canceled."), 1);
        return;
    }
    // A file that fails does not stop the others. Each scene that loads becomes the processing
    // image in turn, so the last good one is made so last.
    for (const QString& file : files)
        loadSceneFile(file);
}

// False means an empty path or a file that gave no image; in both cases nothing is registered and
// the processing image is not set here.
bool ovCore_ImageManager::loadSceneFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    // This signal goes out before the file is read, so receivers also hear of a file that then
    // fails to load.
    emit sigLoadSceneFile(path);
    ovImage* image = readTemplateFile(path);
    if (!image)
        return false;
    // Registration comes before the announcement and the selection, so the image is already
    // registered when receivers of the signal hear of it.
    registerImage(image);
    QList<ovImage*> added{image};
    emit sigAddVImages(added);
    setProcessingImage(image, true);
    return true;
}
