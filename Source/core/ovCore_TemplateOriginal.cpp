#include "core/ovCore_TemplateOriginal.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateFile.h"
#include "image/ovImage.h"
#include "image/ovKeptOriginal.h"
#include "image/ovMemoryManager.h"

#include <QFile>
#include <QFileInfo>

namespace ovTemplateOriginal {
cv::Mat originalPixels(ovImage* image)
{
    if (!image)
        return cv::Mat();
    if (ovKeptOriginal::isKept(image))
        return ovKeptOriginal::pixels(image);
    // Images are read lazily: one that was never shown has no pixels yet, and this first read is
    // the as-loaded state.
    if (image->originalMat().empty())
        image->reloadFromFile();
    return image->originalMat();
}

cv::Mat pixelsToStore(ovImage* image)
{
    if (!image)
        return cv::Mat();
    if (image->originalMat().empty() && !ovKeptOriginal::isKept(image))
        image->refreshDisplay();
    // A template's file holds its original; so does a scene of a board that a template's script
    // changed, as long as the pixels were not moved into the template's frame.
    const bool derivedByTemplate = image->isTemplate() || image->property("TransformedByTemplate").toBool() ||
                                   !image->property("UsingTemplate").toString().isEmpty();
    if (derivedByTemplate && ovKeptOriginal::isKept(image) && !ovKeptOriginal::isWarped(image))
        return ovKeptOriginal::pixels(image);
    return image->originalMat();
}

bool restoreOriginalPixels(ovImage* image)
{
    if (!image)
        return false;
    if (ovKeptOriginal::isKept(image))
    {
        image->setOriginalMat(ovKeptOriginal::pixels(image), false);
        ovKeptOriginal::drop(image);
    }
    else
    {
        // Only a picture file gives the pixels again; an image made in the program (clipboard,
        // capture, blank) or a RAW whose size was typed in has none to give.
        const QFileInfo file(image->fullPath());
        if (image->fullPath().isEmpty() || !file.isFile() ||
            file.suffix().compare(QLatin1String("raw"), Qt::CaseInsensitive) == 0 || !image->reloadFromFile())
            return false;
    }
    if (!image->isTemplate() && image->property("TransformedByTemplate").toBool())
    {
        // Neither scripted nor aligned any more: the next template application starts afresh.
        image->setProperty("TransformedByTemplate", false);
        image->setProperty("AlignedToTemplate", QString());
    }
    return true;
}

bool replacePicture(ovCore_ImageManager* manager, ovImage* templ, const cv::Mat& pixels)
{
    if (!manager || !templ || !templ->isTemplate() || pixels.empty())
        return false;
    if (ovUserDatabase::instance()->userLevel() == USER_LEVEL_NONE)
    {
        ovLog::log(QStringLiteral("Template is Locked."), 2);
        return false;
    }
    if (manager->isTemplateUnread(templ) && !manager->readListedTemplate(templ))
        return false;
    const QString oldPicture = QFileInfo(templ->fullPath()).absoluteFilePath();
    const QString oldType = ovCore_TemplateFile::templatePictureType(templ);
    const cv::Mat oldPixels = templ->originalMat();
    const cv::Mat oldKept = ovKeptOriginal::pixels(templ);
    const bool oldWarped = ovKeptOriginal::isWarped(templ);
    // The writer stores what the template holds as its original: the new pixels, unscripted, and
    // no former original is left to come back through a later run of the script.
    ovKeptOriginal::drop(templ);
    // The display window (and with it the 8-bit copy that inspection reads) is the new picture's,
    // as it is when the file is read again; the file records it.
    const double oldMin = templ->displayMin();
    const double oldMax = templ->displayMax();
    templ->setOriginalMat(pixels, true);
    if (!manager->writeTemplateFile(templ, ovSettings::instance()->templateDir(), templ->name(), true))
    {
        templ->setDisplayWindow(oldMin, oldMax);
        templ->setOriginalMat(oldPixels, false);
        ovKeptOriginal::keep(templ, oldKept);
        ovKeptOriginal::setWarped(templ, oldWarped);
        ovLog::log(ovCore_ImageManager::tr("The picture of template %1 was not replaced.").arg(templ->name()), 2);
        return false;
    }
    const QString type = ovCore_TemplateFile::templatePictureType(templ);
    if (type.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0 ||
        type.compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0)
    {
        // A JPEG does not give back what it was given: the template holds what its file gives,
        // as it will after the next start.
        try
        {
            const cv::Mat stored = ovImage::readPictureFile(templ->fullPath(), ovMemoryManager::allowanceBytes());
            if (!stored.empty())
                templ->setOriginalMat(stored, false);
        }
        catch (const std::exception&)
        {
            // Memory short: the template keeps the pixels as given until it is read again.
        }
    }
    if (type != oldType)
    {
        // The former picture's type could not hold these pixels: the file names the new one, and
        // the former picture is not left behind to be taken for it.
        ovLog::log(
            ovCore_ImageManager::tr("Template %1 keeps its new picture as %2, which holds its pixels as they are.")
                .arg(templ->name(), type.toUpper()),
            1);
        QFile former(oldPicture);
        if (QFileInfo(oldPicture).isFile() && oldPicture != QFileInfo(templ->fullPath()).absoluteFilePath() &&
            !former.remove())
            ovLog::log(QStringLiteral("Cannot delete file (%1): %2").arg(oldPicture, former.errorString()), 2);
    }
    manager->applyAlignmentScript(templ, templ);
    emit manager->sigTemplateUpdated(templ);
    return true;
}
} // namespace ovTemplateOriginal
