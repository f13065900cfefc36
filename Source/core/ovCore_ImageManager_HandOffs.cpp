// Where the print, report, export, 3-D plot and manual commands arrive: the image manager checks
// that there is something to hand over, collects the images and passes them to the subsystem
// that does the work (installed in handOffs() or connected to the signals).

#include "core/ovCore_ImageLookup.h"
#include "core/ovCore_ImageManager.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_OutsideWrites.h"
#include "image/ovImage.h"
#include "views/ovViewsHooks.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QOpenGLContext>
#include <algorithm>

namespace {
// Probes by creating a context with the default format. It is destroyed on return, so each call
// repeats the attempt.
bool platformHasOpenGL()
{
    QOpenGLContext context;
    return context.create();
}

// Only builds the path: whether the file exists is for the caller to test. The code goes into the
// name unchanged, so it must already be free of separators and dots.
QString manualIn(const QString& folder, const QString& code)
{
    return QDir(folder).filePath(QStringLiteral("ORVI-KardoDocument-") + code + QStringLiteral(".pdf"));
}
} // namespace

ovCore_ImageManager::HandOffs& ovCore_ImageManager::handOffs()
{
    // One set of hooks for the whole process, built on the first call. It is returned by
    // reference, so assigning to a member installs it; a hook left empty has to be tested before
    // it is called.
    static HandOffs hooks;
    return hooks;
}

void ovCore_ImageManager::slotPrintImages()
{
    // The signal carries no images. A template being processed does not make printing possible, it
    // only changes which message is logged.
    if (!m_images.isEmpty())
    {
        emit sigPrintImages();
        return;
    }
    if (m_processingImage && m_processingImage->isTemplate())
        ovLog::instance()->showLogInfo(tr("Template is not printable."), 2);
    else
        ovLog::instance()->showLogInfo(tr("No image(s) loaded, please load image(s) first."), 2);
}

void ovCore_ImageManager::slotReportImages()
{
    QList<ovImage*> images;
    if (!m_images.isEmpty())
        images = m_images;
    else if (m_processingImage && m_processingImage->isTemplate())
        images << m_processingImage; // a template can be reported, not printed
    if (images.isEmpty())
    {
        ovLog::instance()->showLogInfo(tr("No image(s) loaded, please load image(s) first."), 2);
        return;
    }
    // The list is handed over before the signal, which carries none, so whoever answers the signal
    // finds the images already set.
    if (handOffs().setReportImages)
        handOffs().setReportImages(images);
    emit sigReportImages();
}

QList<ovImage*> ovCore_ImageManager::reportedImages(const QString& which) const
{
    // The keywords are compared before names and with case: an image named "all" or "selected"
    // cannot be asked for by name, while "All" is looked up as a name. An unknown name ends as an
    // empty list.
    if (which.isEmpty() || which == QLatin1String("all"))
        return m_images;
    if (which == QLatin1String("selected"))
        return selectedImages();
    if (ovImage* image = ovNewestImageByName(*this, which))
        return {image};
    return {};
}

// The checks run from images to file type, writer and path, and the first that fails decides the
// result: with no image, even a wrong suffix gives ReportNoImage. Nothing is handed to a hook
// until all have passed.
int ovCore_ImageManager::generateReport(const QString& filePath, const QString& which)
{
    const QList<ovImage*> images = reportedImages(which);
    if (images.isEmpty())
        return ReportNoImage;

    // The file's own suffix, exactly: an output path is only written when it names that kind of
    // file ("report.PDF" and "reportpdf" are refused).
    const QString type = QFileInfo(filePath).suffix();
    std::function<bool(const QList<ovImage*>&, const QString&)> writer;
    if (type == QLatin1String("pdf"))
        writer = handOffs().exportPdf;
    else if (type == QLatin1String("xls"))
        writer = handOffs().exportExcel;
    else if (type == QLatin1String("csv"))
        writer = handOffs().exportCsv;
    else
        return ReportWrongFileType;
    // Calling an empty std::function throws, so a type without an installed writer ends here as
    // ReportFailed.
    if (!writer)
    {
        ovLog::instance()->showLogInfo(tr("No report writer for %1 files is installed.").arg(type), 2);
        return ReportFailed;
    }
    // Whoever names the file (the remote line, a command line), a report never lands among the
    // template library's files.
    if (!ovOutsideWrites::refuseWrite(tr("Report"), filePath).isEmpty())
        return ReportFailed;
    // Only the PDF route sets the shared report list first; the xls and csv writers get the images
    // just as their argument.
    if (type == QLatin1String("pdf") && handOffs().setReportImages)
        handOffs().setReportImages(images);
    return writer(images, filePath) ? ReportWritten : ReportFailed;
}

void ovCore_ImageManager::generateReportAside(const QString& filePath, const QString& which,
                                              std::function<void(int)> done)
{
    // Other file types, or a missing aside hook, take the direct route: the report is written
    // during this call and `done` has run before it returns.
    if (QFileInfo(filePath).suffix() != QLatin1String("pdf") || !handOffs().exportPdfAside)
        return done(generateReport(filePath, which));
    const QList<ovImage*> images = reportedImages(which);
    if (images.isEmpty())
        return done(ReportNoImage);
    if (handOffs().setReportImages)
        handOffs().setReportImages(images);
    // `done` is captured by value, so it stays valid when the hook calls it after this method has
    // returned. The hook's bool becomes the same result codes generateReport gives.
    handOffs().exportPdfAside(images, filePath, [done](bool written) { done(written ? ReportWritten : ReportFailed); });
}

bool ovCore_ImageManager::integrateReports(const QString& targetFile, const QStringList& files)
{
    // False means either that no hook is installed or that the hook itself failed; the caller
    // cannot tell them apart.
    if (!handOffs().integrateReports)
        return false;
    return handOffs().integrateReports(targetFile, files);
}

void ovCore_ImageManager::slotShow3DPlotting()
{
    slotShow3DPlotting(QList<QRectF>());
}

void ovCore_ImageManager::slotShow3DPlotting(QList<QRectF> regions)
{
    // Tested before anything else, so a remote task never reaches the modal box below, which would
    // wait for a user.
    if (isRemoteTaskRunning())
        return;
    // An installed hook replaces the platform probe entirely, so no context is created then.
    const bool openGL = handOffs().hasOpenGL ? handOffs().hasOpenGL() : platformHasOpenGL();
    if (openGL)
    {
        emit sigShow3DPlotting(regions);
        return;
    }
    m_peers->warningBox(QStringLiteral("OpenGL Issue"), QStringLiteral("This system has no OpenGL support"));
}

void ovCore_ImageManager::slotHide3DPlotting()
{
    emit sigHide3DPlotting();
}

// Turns the language setting into a file code, then returns the first manual found, or an empty
// string when there is none.
QString ovCore_ImageManager::helpFilePath()
{
    const QString language =
        ovSettings::instance()->value(QStringLiteral("SoftwareLanguage"), QStringLiteral("English")).toString();
    // A language not listed below keeps its own text as the code: "German" looks for a manual
    // ending in "-German.pdf" before the English one.
    QString code = language;
    if (language == QLatin1String("English") || language == QLatin1String("Japanese"))
        code = QStringLiteral("en");
    else if (language == QLatin1String("Chinese"))
        code = QStringLiteral("zh");
    else if (language == QLatin1String("Korean"))
        code = QStringLiteral("kr");
    // A language code from the settings is part of a file name: nothing but letters and digits.
    const bool plain = std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isLetterOrNumber(); });
    // all_of is true for an empty string, hence the separate test. A value such as "../x" fails on
    // its dots and slash and becomes "en", so the setting cannot lead out of the folders searched.
    if (code.isEmpty() || !plain)
        code = QStringLiteral("en");
    const QStringList folders{QCoreApplication::applicationDirPath(), QStringLiteral("/usr/share/doc/orvi")};
    // Language is the outer loop, so a manual in the wanted language wins from either folder
    // before English is tried. For "zh" the order is zh beside the program, zh in the shared
    // folder, then en in both.
    for (const QString& wanted : {code, QStringLiteral("en")})
        for (const QString& folder : folders)
        {
            const QString path = manualIn(folder, wanted);
            if (QFileInfo(path).isFile())
                return path;
        }
    return QString();
}

void ovCore_ImageManager::slotShowHelpFile()
{
    const QString path = helpFilePath();
    if (path.isEmpty())
    {
        // Only a manual that ships with the program is opened.
        ovLog::instance()->showLogInfo(tr("[Help] The user manual is not installed."), 2);
        // Returning here keeps an empty path from reaching openFile.
        return;
    }
    ovLog::instance()->showLogInfo(QStringLiteral("[Help] %1").arg(path), 0);
    if (ovViewsHooks::openFile(path))
        return;
    // Reached only when a manual was found but openFile reported failure.
    m_peers->warningBox(QStringLiteral("Help"), tr("There is no PDF Reader installed.") + QStringLiteral(" <p>") +
                                                    tr("Please go to ") +
                                                    QStringLiteral("<a href=\"https://okular.kde.org/download/\">"
                                                                   "a PDF reader</a>") +
                                                    tr(" to download one."));
}
