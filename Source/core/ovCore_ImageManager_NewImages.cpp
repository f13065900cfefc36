// Images that do not come from files (blank, clipboard, screen and view captures) and the
// calibration commands of the ribbon, the command line and the remote control.

#include "core/ovCore_ImageLookup.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateLock.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_OutsideWrites.h"
#include "image/ovDialog_NewImage.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "platform/ovSaveFile.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneProcessingBase.h"
#include "views/ovViewsHooks.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSaveFile>
#include <QScreen>
#include <QUrl>

namespace {
// Null covers two cases: no view is active, or the active view shows some other kind of scene, for
// which qobject_cast yields null. The callers test for it and then do nothing or return an empty
// picture.
ovSceneProcessingBase* activeProcessingScene()
{
    ovGraphicsView* view = ovCore_DisplayFramework::instance()->activeView();
    return view ? qobject_cast<ovSceneProcessingBase*>(view->viewScene()) : nullptr;
}

// The image document takes 8-bit indexed, RGB and ARGB pictures; anything else (grey, 16-bit,
// premultiplied ...) is brought to RGB first so that no picture is refused for its format.
QImage importable(const QImage& picture)
{
    switch (picture.format())
    {
    case QImage::Format_ARGB32:
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_Indexed8:
        // QImage shares its pixel data implicitly, so handing the picture back copies no pixels.
        return picture;
    default:
        // Transparency is kept only where the source format has it: premultiplied ARGB becomes
        // ARGB32, while 16-bit grey becomes RGB32 and so drops to 8 bits per channel.
        return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
}

// A path the clipboard holds as text: a plain path, or a file address ("file:///...") as file
// managers copy it. Only the first line counts.
QString clipboardPath(const QString& text)
{
    // Trimming also removes the carriage return that a Windows line end leaves after the split at
    // the newline.
    QString path = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    // Testing for an existing file first keeps a real path from being parsed as an address.
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QUrl url(path);
    if (url.isLocalFile())
        return url.toLocalFile();
    // Text that is neither comes back unchanged, so the caller has to test again whether such a
    // file exists.
    return path;
}
} // namespace

// Builds the pixels, wraps them in an image, announces it and makes it the processing image. Null
// means that the size or type was refused or that no image could be made; nothing has been
// announced in that case.
ovImage* ovCore_ImageManager::newBlankImage(const QString& name, int rows, int columns, int cvType, int fillValue)
{
    if (rows <= 0 || columns <= 0 || (cvType != CV_8UC1 && cvType != CV_16UC1 && cvType != CV_8UC3))
    {
        ovLog::log(tr("Cannot create an image of %1 x %2").arg(columns).arg(rows), 2);
        return nullptr;
    }
    // OpenCV saturates the fill to the pixel type, so 300 becomes 255 in an 8-bit image. A
    // one-channel image uses only the first value; with three equal values a colour image starts
    // as a neutral grey.
    cv::Mat pixels(rows, columns, cvType, cv::Scalar(fillValue, fillValue, fillValue, 0));
    ovImage* image = newImageFromMat(pixels, name, QString());
    if (!image)
        return nullptr;
    QList<ovImage*> list{image};
    // The image is announced before it becomes the processing image, the same order loadSceneFile
    // keeps.
    emit sigAddVImages(list);
    setProcessingImage(image, true);
    return image;
}

void ovCore_ImageManager::slotNewImage()
{
    ovDialog_NewImage dialog;
    if (!m_peers->execDialog(&dialog))
        return;
    // Height goes in as rows and width as columns; swapping them would turn a 640 x 480 request
    // into an image 480 wide.
    newBlankImage(dialog.imageName(), dialog.imageHeight(), dialog.imageWidth(), dialog.imageType(),
                  dialog.fillValue());
}

ovImage* ovCore_ImageManager::createBlankImage(const QString& name, int height, int width, int cvType, int fillValue)
{
    return newBlankImage(name, height, width, cvType, fillValue);
}

// Tries the clipboard's picture first, then its text as a path. The warning box appears only when
// neither is there; a file that is found but cannot be loaded is logged instead.
void ovCore_ImageManager::slotNewImageFromClipboard()
{
    // The object needs a name: it then lives until the slot returns and spans both the picture and
    // the file branch, where an unnamed temporary would be gone at the end of this line.
    const MemoryRefusalBox refusals(this);
    QClipboard* clipboard = QApplication::clipboard();
    const QPixmap pixmap = clipboard->pixmap(QClipboard::Clipboard);
    if (!pixmap.isNull())
    {
        if (ovImage* image = newImageFromQImage(importable(pixmap.toImage()), tr("Clipboard-Image")))
            addImage(image, false);
        // A picture on the clipboard settles the matter even if no image could be made from it;
        // the text is not tried afterwards.
        return;
    }
    const QString path = clipboardPath(clipboard->text(QClipboard::Clipboard));
    if (!path.isEmpty() && QFileInfo::exists(path))
    {
        // Read as a file given any other way is read (a pipe at the name is refused, 16-bit
        // pixels stay 16-bit); a file that is no sound picture is refused in the same words.
        QString refusal;
        const cv::Mat pixels = readPictureToShow(path, &refusal);
        ovImage* image = pixels.empty() ? nullptr : newImageFromMat(pixels, tr("Clipboard-Image"), QString());
        // Pixels that were read can still fail to give a pixmap item. Such an image is deleted
        // before addImage sees it, and the refusal text is set for the log line below.
        if (image && !image->existingPixmapItem())
        {
            delete image;
            image = nullptr;
            refusal = ovImage::tr("its pixels cannot be read");
        }
        if (image)
            addImage(image, false);
        else
            ovLog::log(tr("Image not loaded [%1]: %2").arg(path, refusal), 2);
        return;
    }
    m_peers->warningBox(QStringLiteral("Clipboard"), QStringLiteral("No Image Found in Clipboard"));
}

// A null picture means that the clipboard's picture is to be used, under its own name prefix. Null
// is returned when there is no picture in either place or no image can be made.
ovImage* ovCore_ImageManager::addCapturedImage(const QImage& picture)
{
    // The stamp resolves to one second, so two captures within the same second get the same one.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    QImage source = picture;
    QString name = QStringLiteral("capture_") + stamp;
    if (source.isNull())
    {
        source = QApplication::clipboard()->image(QClipboard::Clipboard);
        name = QStringLiteral("clickboard_") + stamp;
    }
    if (source.isNull())
        return nullptr;
    ovImage* image = newImageFromQImage(importable(source), name);
    if (image)
        addImage(image, false);
    return image;
}

void ovCore_ImageManager::slotCaptureScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // The grab comes before the file dialog opens, so the dialog is not in the picture. Window 0
    // stands for the whole screen.
    const QPixmap desktop = screen ? screen->grabWindow(0) : QPixmap();
    if (desktop.isNull())
    {
        // Wayland and headless sessions give no picture of the desktop.
        ovLog::instance()->showLogInfo(tr("The desktop cannot be captured on this display."), 2);
        return;
    }
    const QString folder = m_settings->lastDir(ovSettings::LastDirCapture);
    const QString file = ovViewsHooks::saveFileName(tr("Save Captured Image"), folder + QStringLiteral("/Untitled.png"),
                                                    tr("Images (*.png *.xpm *.jpg *.bmp *.tif)"));
    if (file.isEmpty())
        return;
    if (const QString refusal = ovOutsideWrites::refuseWrite(tr("Save Captured Image"), file); !refusal.isEmpty())
    {
        m_peers->warningBox(tr("Save Captured Image"), refusal);
        return;
    }
    // QSaveFile replaces the target only on commit, so a failure while opening or encoding leaves
    // an existing file as it was.
    QSaveFile out(file);
    // Saving to a device gives Qt no file name to derive the format from, so the suffix is passed
    // on, with PNG when there is none.
    const QByteArray format = QFileInfo(file).suffix().toLatin1();
    if (!out.open(QIODevice::WriteOnly) || !desktop.save(&out, format.isEmpty() ? "PNG" : format.constData()) ||
        !ovCommitSaveFile(out))
    {
        ovLog::instance()->showLogInfo(tr("Cannot save the captured desktop to %1").arg(file), 2);
        return;
    }
    m_settings->setLastDir(ovSettings::LastDirCapture, QFileInfo(file).absolutePath());
    ovViewsHooks::openFile(file);
}

void ovCore_ImageManager::slotCaptureScene()
{
    if (ovSceneProcessingBase* scene = activeProcessingScene())
        scene->slotCaptureImage();
}

QPixmap ovCore_ImageManager::captureActiveView()
{
    if (ovSceneProcessingBase* scene = activeProcessingScene())
        return scene->capturePixmap();
    return QPixmap();
}

// Looks for the newest image of that name, then for a match by name or key. The picture itself is
// taken from the active view, so the capture path and the processing image are set before the
// capture.
QPixmap ovCore_ImageManager::captureImageByName(const QString& name, const QString& targetPath)
{
    ovImage* image = ovNewestImageByName(*this, name);
    if (!image)
        image = findImageByNameOrKey(name);
    if (!image)
        return QPixmap();
    image->setCapturePath(targetPath);
    setProcessingImage(image, true);
    return captureActiveView();
}

// A null image means the processing image. False is returned when there is no image at all, when
// the template lock refuses the change, or when setCalibration itself reports false.
bool ovCore_ImageManager::setImageCalibration(ovImage* image, double sourcePixels, double targetValue,
                                              const QString& unit)
{
    ovImage* target = image ? image : m_processingImage;
    if (!target || ovTemplateLock::refuse(target))
        return false;
    return target->setCalibration(unit, sourcePixels, targetValue, true);
}

void ovCore_ImageManager::slotCalibration()
{
    if (ovSceneProcessingBase* scene = activeProcessingScene())
        scene->slotRecalibrate();
}

// For a template the file is updated first; then every measurement tool on the image is asked to
// renew its text.
void ovCore_ImageManager::refreshAfterCalibration(ovImage* image)
{
    if (!image)
        return;
    if (image->isTemplate())
        updateTemplateCalibration(image);
    const QList<ovMTBase*> tools = image->measurementTools();
    for (ovMTBase* tool : tools)
        tool->updateInfoText();
}

// Tests for null and for a template itself, so a direct call with an ordinary image writes
// nothing.
void ovCore_ImageManager::updateTemplateCalibration(ovImage* templ)
{
    // The file holds the calibration the template has now (the lock and failures are logged).
    if (templ && templ->isTemplate())
        updateTemplateInfo(templ);
}
