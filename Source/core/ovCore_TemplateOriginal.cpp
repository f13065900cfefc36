#include "core/ovCore_TemplateOriginal.h"
#include "core/ovCore_TemplateLock.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateFile.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"

#include <QFile>
#include <QFileInfo>

namespace {
// The pixels the image holds are what a template made of its original: its own script, or a
// template's script and alignment on a board.
bool derivedByTemplate(const ovImage* image)
{
    return image->isTemplate() || image->templateState().isTransformed() ||
           !image->templateState().usingTemplate.isEmpty();
}
} // namespace

namespace ovTemplateOriginal {
cv::Mat originalPixels(ovImage* image)
{
    if (!image)
        return cv::Mat();
    if (image->hasKeptOriginal())
        return image->keptOriginal();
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
    if (image->originalMat().empty() && !image->hasKeptOriginal())
        image->refreshDisplay();
    // A template's file holds its original; so does a scene of a board that a template's script
    // or alignment changed: what a script or an alignment made is made again from it.
    if (derivedByTemplate(image) && image->hasKeptOriginal())
        return image->keptOriginal();
    return image->originalMat();
}

QString scriptOfPixels(const ovImage* image)
{
    if (!image || image->isTemplate() || !derivedByTemplate(image) || !image->hasKeptOriginal())
        return QString();
    return image->property(ovAlignmentKeys::Script).toString();
}

QTransform toOriginalFrame(const ovImage* image)
{
    if (!image || !image->isMovedFromOriginal())
        return QTransform();
    const cv::Mat& m = image->registration();
    if (m.rows != 2 || m.cols != 3 || m.type() != CV_64F)
        return QTransform();
    // The warp of image to template coordinates is undone by its inverse; one given the other
    // way round already maps the template's frame onto the image.
    const QTransform map(m.at<double>(0, 0), m.at<double>(1, 0), m.at<double>(0, 1), m.at<double>(1, 1),
                         m.at<double>(0, 2), m.at<double>(1, 2));
    if (!image->isRegistrationValid())
        return map;
    bool invertible = false;
    const QTransform back = map.inverted(&invertible);
    return invertible ? back : QTransform();
}

ToolGeometries moveTools(const QList<ovMTBase*>& tools, const QTransform& map)
{
    ToolGeometries before;
    if (map.isIdentity())
        return before;
    for (ovMTBase* tool : tools)
    {
        if (!tool)
            continue;
        const ovMTBase::Geometry was = tool->geometry();
        ovMTBase::Geometry moved = was;
        for (QPointF& point : moved.points)
            point = tool->mapFromParent(map.map(tool->mapToParent(point)));
        for (QPointF& point : moved.linked)
            point = tool->mapFromParent(map.map(tool->mapToParent(point)));
        before.append({tool, was});
        tool->restoreGeometry(moved);
    }
    return before;
}

void putBack(const ToolGeometries& before)
{
    for (const auto& entry : before)
        if (entry.first)
            entry.first->restoreGeometry(entry.second);
}

bool restoreOriginalPixels(ovImage* image)
{
    if (!image)
        return false;
    if (image->hasKeptOriginal())
    {
        image->setOriginalMat(image->keptOriginal(), false);
        image->dropKeptOriginal();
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
    if (!image->isTemplate() && image->templateState().isTransformed())
    {
        // Neither scripted nor aligned any more: the next template application starts afresh.
        image->templateState().transformed = false;
        image->templateState().alignedTo = QString();
    }
    return true;
}

bool replacePicture(ovCore_ImageManager* manager, ovImage* templ, const cv::Mat& pixels)
{
    if (!manager || !templ || !templ->isTemplate() || pixels.empty())
        return false;
    if (ovTemplateLock::refuse(templ))
        return false;
    if (manager->isTemplateUnread(templ) && !manager->readListedTemplate(templ))
        return false;
    const QString oldPicture = QFileInfo(templ->fullPath()).absoluteFilePath();
    const QString oldType = ovCore_TemplateFile::templatePictureType(templ);
    const cv::Mat oldPixels = templ->originalMat();
    const cv::Mat oldKept = templ->keptOriginal();
    const bool oldWarped = templ->isMovedFromOriginal();
    // The writer stores what the template holds as its original: the new pixels, unscripted, and
    // no former original is left to come back through a later run of the script.
    templ->dropKeptOriginal();
    // The display window (and with it the 8-bit copy that inspection reads) is the new picture's,
    // as it is when the file is read again; the file records it.
    const double oldMin = templ->displayMin();
    const double oldMax = templ->displayMax();
    templ->setOriginalMat(pixels, true);
    if (!manager->writeTemplateFile(templ, ovSettings::instance()->templateDir(), templ->name(), true))
    {
        templ->setDisplayWindow(oldMin, oldMax);
        templ->setOriginalMat(oldPixels, false);
        templ->keepOriginal(oldKept);
        templ->setMovedFromOriginal(oldWarped);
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
