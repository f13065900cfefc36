#include "remote/VTask.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovThreadAffinity.h"
#include "board/engine/ovbRobot.h"
#include "board/pcb/ovbBoardInspection.h"
#include "core/ovCore_BoardJudging.h"
#include "core/ovCore_ImageLookup.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_OutsideWrites.h"
#include "core/ovCore_PictureShowing.h"
#include "docks/ovDock_Templates.h"
#include "image/ovImage.h"
#include "image/ovImageFileStamp.h"
#include "image/ovMemoryManager.h"
#include "platform/ovKeeper.h"
#include "platform/ovRegularFile.h"
#include "platform/ovSaveFile.h"
#include "ribbons/ovRibbonBase.h"
#include "ribbons/ovRibbon_VoidInspection.h"
#include "ribbons/ovTopRibbon.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageWriter>
#include <QLocale>
#include <QPixmap>
#include <QPointer>
#include <QSaveFile>
#include <QThread>

#include <cmath>

using namespace ovRemote;

namespace {
constexpr int kStatusNoObject = ovImage::StatusDarkOrWhite;
constexpr int kStatusAlignmentError = ovImage::StatusAlignmentError;
constexpr int kStatusManualGood = 8;
constexpr int kStatusManualNG = 16;

QString trTask(const char* text)
{
    return QCoreApplication::translate("VTask", text);
}

ovCore_ImageManager* manager()
{
    return ovCore_ImageManager::instance();
}

// A length or pixel count from a request: a plain decimal number above 0. Anything else would
// calibrate a pixel as 0 (every later length divides by it) or as a negative size.
bool positiveNumber(const QString& text, double* value)
{
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(*value) && *value > 0.0;
}

QString robotList(const ovImage* image, bool withName)
{
    QString text;
    for (ovMTBase* tool : image->measurementTools())
    {
        auto* robot = dynamic_cast<ovbRobot*>(tool);
        if (!robot || tool->typeName() == QLatin1String("KardoAlignment"))
            continue;
        const QString first = withName ? tool->name() : QString::number(tool->id());
        text += QStringLiteral("%1:%2:%3;").arg(first, tool->typeName(), robot->resultText());
    }
    return text;
}

// A board the template could not be mapped onto, or inspected with no template chosen (its
// robots of an earlier judgement went), carries none of its robots: an empty list with success
// would read as a board without a fault, while the image is NG for that reason.
bool unmapped(const ovImage* image, const QString& robots)
{
    return robots.isEmpty() && (image->statusFlags() & (ovImage::StatusAlignmentError | ovImage::StatusNoTemplate));
}

ovRibbonBase* voidTab()
{
    ovTopRibbon* top = manager()->topRibbon();
    return top ? qobject_cast<ovRibbonBase*>(top->ribbonByName(QStringLiteral("VOID INSPECTION"))) : nullptr;
}
} // namespace

// A request, its reply and whatever waits for them belong to the window's thread: workers hand
// their results back there, never a task.
VTask::VTask(const Request& request) : m_request(request)
{
    ovAssertWindowThread("a line's request made off the window's thread");
}

VTask::~VTask()
{
    // Its reply and what it waits for (closures holding pictures) go with it: on the window's thread.
    ovAssertWindowThread("a line's request destroyed off the window's thread");
    // A verdict that comes after the task went (the program quit) wakes no one.
    if (m_arrival)
        m_arrival->wake = nullptr;
}

void VTask::parse()
{
    m_id = m_request.id;
    m_command = m_request.command;
    m_length = m_request.length;
    m_payload = decodePayload(m_request.payload);
    ovLog::log(QStringLiteral("[UDP]: Received new package...[%1] [%2] [%3]").arg(m_id).arg(m_command).arg(m_payload),
               0);
}

void VTask::execute()
{
    parse();
    manager()->setRemoteTaskRunning(true);
    m_result = Success;
    m_text.clear();
    m_templateUnreadable = false;
    m_templateReadFailed = false;
    m_imagesAdded = false;
    m_refusalsBefore = ovMemoryManager::refusals();
    m_refusals.reset();
    run();
    manager()->setRemoteTaskRunning(false);
    if (!m_resume)
        closeReply();
}

bool VTask::resume()
{
    if (!m_resume)
        return true;
    const std::function<void()> next = std::move(m_resume);
    m_resume = nullptr;
    m_waitsForShowing = false;
    m_waitsForVerdict = false;
    manager()->setRemoteTaskRunning(true);
    next();
    manager()->setRemoteTaskRunning(false);
    if (m_resume)
        return false;
    closeReply();
    return true;
}

void VTask::abandon()
{
    if (m_arrival)
        m_arrival->wake = nullptr;
    m_resume = nullptr;
    m_waitsForShowing = false;
    m_waitsForVerdict = false;
    ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] Request %1 (command %2) was not carried out to its end: "
                                                 "ORVI is closing."))
                   .arg(m_id)
                   .arg(m_command),
               2);
    // The void result picture is asked for during 210 only.
    if (m_command == InspectRois)
        ovSettings::instance()->setProperty("Save_VoidBinaryImage", false);
    m_result = Failure;
    m_text.clear();
    m_refusals.reset();
    buildReply(m_result, m_text);
}

void VTask::awaitArrival(const std::shared_ptr<Arrival>& arrival, std::function<void()> next)
{
    if (arrival->came)
        return next();
    m_waitsForVerdict = true;
    m_arrival = arrival;
    m_resume = std::move(next);
    arrival->wake = [this] {
        if (m_onReady)
            m_onReady();
    };
}

void VTask::closeReply()
{
    // A picture or import refused for lack of memory on the way is a shortage, whatever the
    // command made of the empty result (an empty list, a missing image); 114 reports its own.
    if (ovMemoryManager::refusals() != m_refusalsBefore && m_command != LoadTemplates && m_result != ErrParameter &&
        !m_templateUnreadable && !m_imagesAdded)
        m_result = ErrMemory;
    // Every failure answers with an empty text; 114's memory shortage is the one that explains.
    if (m_result != Success && m_command != LoadTemplates)
        m_text.clear();
    m_refusals.reset();
    buildReply(m_result, m_text);
}

void VTask::buildReply(quint16 result, const QString& text)
{
    m_reply = encodeReply(m_id, result, text);
    if (m_reply.size() > kMaxDatagramSize)
    {
        ovLog::log(trTask("[UDP] The reply to request %1 (command %2) is %3 bytes, more than one datagram holds; "
                          "answered as a failure.")
                       .arg(m_id)
                       .arg(m_command)
                       .arg(m_reply.size()),
                   2);
        m_result = Failure;
        m_text.clear();
        m_reply = encodeReply(m_id, Failure, QString());
    }
}

void VTask::answer(quint16 result, const QString& text)
{
    m_result = result;
    m_text = text;
}

void VTask::watchRefusals(const QStringList& paths)
{
    m_refusals = std::make_unique<ovCore_ImageManager::RefusalWatch>(manager(), paths);
}

bool VTask::anyRefused() const
{
    return m_refusals && !m_refusals->paths().isEmpty();
}

QString VTask::refusalCause(const QString& path) const
{
    // What lies at the name comes first: a reader opening by name sees a missing file as one
    // whose data it cannot read.
    const QString kind = ovCore_ImageManager::fileKindCause(path);
    if (!kind.isEmpty())
        return kind;
    return m_refusals ? m_refusals->causeOf(path) : QString();
}

void VTask::answerRefused(quint16 failure, const QStringList& paths)
{
    logRefused(paths);
    answer(failure);
}

void VTask::logRefused(const QStringList& paths)
{
    QStringList told;
    for (const QString& path : paths)
    {
        const QString cause = refusalCause(path);
        if (!cause.isEmpty())
            told << trTask(QT_TRANSLATE_NOOP("VTask", "%1: %2")).arg(path, cause);
    }
    if (!told.isEmpty())
        ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] Request %1 (command %2) added no image: %3"))
                       .arg(m_id)
                       .arg(m_command)
                       .arg(told.join(QStringLiteral("; "))),
                   2);
}

namespace {
// Why a path named by a request is spelt unsafely (relative, or with ".." parts, and with "."
// parts where `singleDotsToo`); empty when it is not.
QString spellingFault(const QString& path, bool singleDotsToo)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return QStringLiteral("not an absolute path");
    const QStringList parts = QDir::fromNativeSeparators(path).split(QLatin1Char('/'));
    if (parts.contains(QStringLiteral("..")) || (singleDotsToo && parts.contains(QStringLiteral("."))))
        return singleDotsToo ? QStringLiteral("contains \".\" or \"..\"") : QStringLiteral("contains \"..\"");
    return QString();
}
} // namespace

bool VTask::isSafeOutputPath(const QString& path, QString* why)
{
    const QString refusal = ovOutsideWrites::refusal(path);
    if (why)
        *why = refusal;
    return refusal.isEmpty();
}

bool VTask::isSafeFolder(const QString& path, QString* why)
{
    auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (const QString fault = spellingFault(path, true); !fault.isEmpty())
        return refuse(fault);
    const QFileInfo folder(path);
    if (!folder.isDir())
        return refuse(QStringLiteral("is not an existing folder"));
    if (folder.canonicalFilePath() != QDir::cleanPath(path))
        return refuse(QStringLiteral("is reached through a symbolic link"));
    return true;
}

QString VTask::verdictOf(const ovImage* image)
{
    const int status = image->statusFlags();
    ovSettings* settings = ovSettings::instance();
    if (status == 0)
        return image->isNG() ? QStringLiteral("NG") : QStringLiteral("GOOD");
    if (status == kStatusNoObject)
        return settings->value(QStringLiteral("OVSETTING_UDP_NO_OBJECT"), QStringLiteral("GOOD")).toString();
    if (status == kStatusAlignmentError)
        return settings->value(QStringLiteral("OVSETTING_UDP_AlignementError"), QStringLiteral("NG")).toString();
    return QStringLiteral("NG");
}

bool VTask::refusesTemplate(const ovImage* image)
{
    if (!image || !image->isTemplate())
        return false;
    // A request works on boards: a template changes only through its editor, so none is judged,
    // calibrated or given a verdict by a line, and none of its files is written.
    ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] Refused: %1 is a template, which a request does not change."))
                   .arg(image->name()),
               2);
    return true;
}

bool VTask::templateLoaded(const QString& name)
{
    return manager()->hasTemplate(name);
}

void VTask::readTemplateFirst(const QString& name, std::function<void()> then)
{
    ovImage* listed = nullptr;
    for (ovImage* templ : manager()->templates())
    {
        if (!name.isEmpty() && templ->name() == name)
        {
            listed = templ;
            break;
        }
    }
    if (!listed || !manager()->isTemplateUnread(listed))
        return then();
    // Its picture decoded beside the window; the window answers meanwhile and the request waits.
    const QPointer<ovImage> templ = listed;
    auto arrival = std::make_shared<Arrival>();
    auto ready = std::make_shared<bool>(false);
    ovCore_BoardJudging::readTemplatePicture(listed, [arrival, ready](bool read) {
        *ready = read;
        arrival->arrive();
    });
    awaitArrival(arrival, [this, templ, ready, then] {
        // Still listed and unread: its file cannot be read now, and is not read again here.
        m_templateReadFailed = !*ready && templ && manager()->isTemplateUnread(templ);
        then();
    });
}

bool VTask::templateUnreadable(const QString& name)
{
    // The library lists it, but its files cannot be read now (or are gone, and the library let
    // it go): judging a board against it would judge against nothing.
    if (name.isEmpty())
        return false;
    if (!m_templateReadFailed && !manager()->isLostTemplate(name) &&
        (!manager()->hasTemplate(name) || manager()->usableTemplate(name)))
        return false;
    ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] Template %1 cannot be read: the request is not carried out."))
                   .arg(name),
               2);
    m_templateUnreadable = true;
    return true;
}

ovImage* VTask::loadedUnchanged(const QString& path)
{
    const QList<ovImage*> images = manager()->allImages();
    for (int i = images.size() - 1; i >= 0; --i)
    {
        ovImage* image = images.at(i);
        if (!image->isTemplate() && image->fullPath() == path)
            return ovImageFileStamp::changedSinceRead(image) ? nullptr : image;
    }
    return nullptr;
}

ovImage* VTask::latestImageNamed(const QString& name)
{
    ovImage* image = ovNewestImageByName(*manager(), name);
    return image ? image : manager()->findImageByNameOrKey(name);
}

void VTask::importWithTemplate(const QString& path, const QString& templateName, std::function<void(ovImage*)> then)
{
    ovCore_ImageManager* m = manager();
    auto got = std::make_shared<QPointer<ovImage>>();
    auto arrival = std::make_shared<Arrival>();
    // The picture read beside the window, the board listed and judged by the board inspection's
    // road on workers; the request is answered once it is judged.
    if (m->boardInspector())
    {
        m->importWithTemplate(path, templateName, [arrival, got](ovImage* image) {
            *got = image;
            arrival->arrive();
        });
        return awaitArrival(arrival, [got, then] { then(*got); });
    }
    // A program without board inspection lists the board all the same; nothing judges it.
    m->importImageFiles({path}, false, false, ovCore_ImageManager::Reading::BesideWindow,
                        [arrival, got](const QList<ovImage*>& loaded, bool) {
                            *got = loaded.isEmpty() ? nullptr : loaded.first();
                            arrival->arrive();
                        });
    awaitArrival(arrival, [m, got, templateName, then] {
        ovImage* image = *got;
        // Asked for once the picture is read: the template may have been removed meanwhile.
        const bool present = templateLoaded(templateName);
        m->selectTemplate(templateName);
        if (image && present)
            ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "Image %1 was not judged with template %2"))
                           .arg(image->name(), templateName),
                       2);
        if (image && !present)
            ovbBoardInspection::judgeWithoutTemplate(image);
        then(image);
    });
}

void VTask::run()
{
    switch (m_command)
    {
    case AddImage:
        return addImages();
    case AddImageWithTemplate:
        return addWithTemplate(false);
    case InspectRois:
        return addWithTemplate(true);
    case AddImageWithTemplateAndRois:
        return addWithTemplateAndRois();
    case AddAndInspectImage:
        return addAndInspect();
    case InspectImage:
        return inspect();
    case AddImageWithCalibration:
        return addWithCalibration();
    case Calibration:
        return calibrate();
    case RemoveImage:
        return removeImage();
    case RemoveAllImages:
        manager()->slotRemoveAllVImages();
        return answer(Success);
    case ShowImage:
        return showImage();
    case ShowWindow:
        manager()->emitSetWindowState(Qt::WindowMaximized);
        return answer(Success);
    case HideWindow:
        manager()->emitSetWindowState(Qt::WindowMinimized);
        return answer(Success);
    case GenerateReport:
        return generateReport();
    case CaptureImage:
        return captureImage();
    case IntegrateReport:
        return integrateReport();
    case LoadTemplates:
        return loadTemplates();
    case GetVersion: {
        // The running program's build: its file's date, read once (a line polls the version).
        static const QString version = QStringLiteral("%1.%2.%3")
                                           .arg(ovCore_ImageManager::versionMajor())
                                           .arg(ovCore_ImageManager::versionMinor())
                                           .arg(ovCore_ImageManager::buildNumber());
        return answer(Success, version);
    }
    case GetAllTemplateNames:
        return templateNames();
    case GetAllImageIds:
        return imageIds();
    case GetDefectInfo:
        return defectInfo();
    case GetRoiList:
        return roiList();
    case AutoInspectionStarted:
        return answer(Success);
    case AutoInspectionStopped:
        return autoInspectionStopped();
    case Feedback:
        return feedback();
    default:
        return answer(ErrCommandNotSupported);
    }
}

// --- loading and inspecting

void VTask::addImages()
{
    const QStringList paths = splitFields(m_payload, false);
    if (paths.isEmpty())
        return answer(ErrParameter);
    // Decided before loading: a reply that cannot be sent would tell failure for boards all taken.
    if (const QString refusal = addImagesRefusal(int(paths.size())); !refusal.isEmpty())
    {
        ovLog::log(refusal, 2);
        return answer(ErrParameter);
    }
    watchRefusals(paths);
    // A name that holds something other than a regular file (a pipe, a device, a folder) is
    // refused before anything is read: reading it could block the program for good.
    for (const QString& path : paths)
    {
        const ovRegularFile::Error kind = ovRegularFile::check(path);
        if (ovRegularFile::holdsNoFile(kind))
        {
            ovLog::log(ovRegularFile::message(path, kind), 2);
            return answerRefused(Failure, {path});
        }
    }
    // The files are read and checked beside the window, which answers meanwhile: the reply
    // waits until the images are listed.
    auto arrival = std::make_shared<Arrival>();
    auto added = std::make_shared<QList<QPointer<ovImage>>>();
    manager()->importImageFiles(paths, false, false, ovCore_ImageManager::Reading::BesideWindow,
                                [arrival, added](const QList<ovImage*>& images, bool) {
                                    for (ovImage* image : images)
                                        added->append(image);
                                    arrival->arrive();
                                });
    awaitArrival(arrival, [this, added] {
        QStringList ids;
        for (const QPointer<ovImage>& image : qAsConst(*added))
            if (image)
                ids << image->id();
        m_imagesAdded = !ids.isEmpty();
        // Lines answer an empty list of IDs with success and read the empty text as "nothing
        // added"; the log names each refused file with its cause. A file loaded already and
        // shown again is no refusal.
        if (ids.isEmpty() && anyRefused())
            logRefused(m_refusals->paths());
        answer(Success, ids.join(QLatin1Char(';')));
    });
}

void VTask::addWithTemplate(bool withVoids)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    ovSettings* settings = ovSettings::instance();
    if (withVoids)
        settings->setProperty("Save_VoidBinaryImage", true);
    const auto closing = [clock, settings, withVoids] {
        ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "Total inspection time: %1 ms")).arg(clock->elapsed()), 1);
        if (withVoids)
            settings->setProperty("Save_VoidBinaryImage", false);
    };
    const QStringList fields = splitFields(m_payload, false);
    if (fields.size() != 2)
    {
        answer(ErrParameter);
        return closing();
    }
    const QString path = fields.at(0);
    const QString templateName = fields.at(1);
    QString why;
    // The void result picture goes beside the image as "<name>_R0.png".
    const QFileInfo file(path);
    const QString binaryPath = QDir(file.path()).filePath(file.completeBaseName() + QStringLiteral("_R0.png"));
    if (withVoids && !isSafeOutputPath(binaryPath, &why))
    {
        ovLog::log(
            trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] Refused: the void result picture %1 %2")).arg(binaryPath, why), 2);
        {
            answer(ErrParameter);
            return closing();
        }
    }
    readTemplateFirst(templateName, [this, path, withVoids, templateName, closing] {
        if (templateUnreadable(templateName))
        {
            answer(ErrNoTemplate);
            return closing();
        }
        watchRefusals({path});
        // The picture read beside the window, the board judged on workers (and its voids, for
        // 210): the request is answered once the verdict is known.
        importWithTemplate(path, templateName, [this, path, withVoids, templateName, closing](ovImage* image) {
            judged(image, path, templateName, withVoids, closing);
        });
    });
}

void VTask::judged(ovImage* image, const QString& path, const QString& templateName, bool withVoids,
                   const std::function<void()>& closing)
{
    if (!image)
    {
        answerRefused(templateLoaded(templateName) ? ErrNoImage : ErrNoTemplate, {path});
        return closing();
    }
    // A board is GOOD only when a template judged it: one added but not judged (its template
    // went while it was read, its judging failed or was stopped) is no verdict to give the line.
    if (!image->isInspected())
    {
        ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] %1 was added but not judged with template %2"))
                       .arg(image->name(), templateName),
                   2);
        answer(Failure);
        return closing();
    }
    // The board's records (the image library's row, its tray record) that could be neither
    // written nor kept for the next start: the line is not told they were taken.
    if (!resultsKept())
    {
        answer(Failure);
        return closing();
    }
    if (!withVoids)
    {
        answer(Success, image->id() + QLatin1Char(';') + verdictOf(image));
        return closing();
    }
    auto* tab = qobject_cast<ovRibbon_VoidInspection*>(voidTab());
    if (!templateLoaded(templateName) || !tab)
    {
        if (!tab)
            ovLog::log(
                trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] No void inspection: the voids of %1 were not inspected."))
                    .arg(image->name()),
                2);
        answer(Success, voidReply(image, false));
        return closing();
    }
    if (manager()->processingImage() != image)
        manager()->setProcessingImage(image, true);
    // The voids are measured on a worker as well; the reply waits for them.
    const QPointer<ovImage> board = image;
    auto arrival = std::make_shared<Arrival>();
    auto completed = std::make_shared<bool>(false);
    tab->inspectImageAside(image, [arrival, completed](bool done) {
        *completed = done;
        arrival->arrive();
    });
    awaitArrival(arrival, [this, board, completed, templateName, closing] {
        // Closed, or its voids not measured to the end: no verdict of them to give the line.
        if (!board || !*completed)
        {
            ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] The voids of %1 were not inspected to the end."))
                           .arg(board ? board->name() : templateName),
                       2);
            answer(Failure);
            return closing();
        }
        answer(Success, voidReply(board, board->isVoidDefective()));
        closing();
    });
}

QString VTask::voidReply(const ovImage* image, bool voidDefective)
{
    QString verdict = verdictOf(image);
    if (voidDefective && image->statusFlags() == 0)
        verdict = QStringLiteral("NG");
    QString text = image->id() + QLatin1Char(';');
    text += QStringLiteral("%1;").arg(static_cast<int>(InspectRois));
    text += verdict + QLatin1Char(';');
    text += QStringLiteral("%1").arg(1) + QLatin1Char(';');
    if (image->isCalibrated())
        text += QStringLiteral("%1 ").arg(
                    QString::number(image->calibratedLength(1.0), 'g', QLocale::FloatingPointShortest)) +
                image->caliTargetUnit();
    else
        text += QStringLiteral("1 Pixel");
    return text;
}

void VTask::addWithTemplateAndRois()
{
    const QStringList fields = splitFields(m_payload, false);
    if (fields.size() != 2)
        return answer(ErrParameter);
    const QString templateName = fields.at(1);
    const QString path = fields.at(0);
    readTemplateFirst(templateName, [this, path, templateName] {
        if (templateUnreadable(templateName))
            return answer(ErrNoTemplate);
        watchRefusals({path});
        importWithTemplate(path, templateName, [this, path, templateName](ovImage* image) {
            if (!image)
                return answerRefused(templateLoaded(templateName) ? ErrNoImage : ErrNoTemplate, {path});
            if (!image->isInspected())
            {
                ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] %1 was added but not judged with template %2"))
                               .arg(image->name(), templateName),
                           2);
                return answer(Failure);
            }
            const QString robots = robotList(image, false);
            if (unmapped(image, robots))
                return answer(Failure);
            answer(Success, robots);
        });
    });
}
void VTask::addAndInspect()
{
    const QStringList fields = splitFields(m_payload, false);
    if (fields.size() != 2)
        return answer(ErrParameter);
    const QString path = fields.at(0);
    const QString templateName = fields.at(1);
    readTemplateFirst(templateName, [this, path, templateName] {
        if (templateUnreadable(templateName))
            return answer(ErrNoTemplate);
        watchRefusals({path});
        // The picture is read beside the window: the board is judged once it is listed.
        auto arrival = std::make_shared<Arrival>();
        auto added = std::make_shared<QPointer<ovImage>>();
        manager()->importImageFiles({path}, false, false, ovCore_ImageManager::Reading::BesideWindow,
                                    [arrival, added](const QList<ovImage*>& images, bool) {
                                        if (!images.isEmpty())
                                            *added = images.first();
                                        arrival->arrive();
                                    });
        awaitArrival(arrival, [this, added, path, templateName] { inspectAdded(added->data(), path, templateName); });
    });
}

void VTask::inspectAdded(ovImage* added, const QString& path, const QString& templateName)
{
    // The image just imported, not the first loaded namesake of it; a file loaded already and
    // unchanged since is not loaded twice: the loaded image is the one judged.
    ovImage* image = added ? added : loadedUnchanged(path);
    if (!image)
        return answerRefused(ErrNoImage, {path});
    if (!templateLoaded(templateName) || !manager()->boardInspector())
    {
        ovLog::log(
            trTask(QT_TRANSLATE_NOOP(
                       "VTask", "[UDP] %1 was not inspected: template %2 is not loaded or no inspection is available"))
                .arg(image->name(), templateName),
            2);
        return answer(Failure);
    }
    manager()->selectTemplate(templateName);
    const QPointer<ovImage> board = image;
    awaitJudging([image](std::function<void(bool)> told) { manager()->judgeListedBoard(image, std::move(told)); },
                 [this, board](bool judged) {
                     // Closed while it was judged, or not judged to the end: no verdict to give.
                     if (!judged || !board)
                         return answer(Failure);
                     answer(Success, board->isNG() ? QStringLiteral("NG") : QStringLiteral("GOOD"));
                 });
}

void VTask::awaitJudging(const std::function<void(std::function<void(bool)>)>& start, std::function<void(bool)> then)
{
    auto arrival = std::make_shared<Arrival>();
    auto judged = std::make_shared<bool>(false);
    start([arrival, judged](bool done) {
        *judged = done;
        arrival->arrive();
    });
    awaitArrival(arrival, [judged, then] { then(*judged); });
}

void VTask::inspect()
{
    const QStringList fields = splitFields(m_payload, true);
    if (fields.size() != 1 && fields.size() != 2)
        return answer(ErrParameter);
    const QString name = fields.at(0);
    const QString templateName = fields.size() == 2 ? fields.at(1) : QString();
    readTemplateFirst(templateName, [this, name, templateName] {
        if (!templateName.isEmpty() && templateUnreadable(templateName))
            return answer(ErrNoTemplate);
        if (refusesTemplate(ovNewestImageByName(*manager(), name)))
            return answer(Failure);
        awaitJudging(
            [name, templateName](std::function<void(bool)> told) {
                manager()->judgeImageNamed(name, templateName, std::move(told));
            },
            [this](bool judged) { answer(judged ? Success : Failure); });
    });
}

void VTask::addWithCalibration()
{
    const QStringList fields = splitFields(m_payload, false);
    if (fields.size() != 3 && fields.size() != 4)
        return answer(ErrParameter);
    double first = 0.0;
    double second = 0.0;
    if (!positiveNumber(fields.at(1), &first) || (fields.size() == 4 && !positiveNumber(fields.at(2), &second)))
        return answer(ErrParameter);
    const QString path = fields.at(0);
    watchRefusals({path});
    // Nothing at the name is "no image"; anything there that cannot be read (no regular file,
    // empty, damaged) is a failure to add it, as it is for a file refused by its reader.
    const ovRegularFile::Error kind = ovRegularFile::check(path);
    if (kind == ovRegularFile::Error::Missing)
        return answerRefused(ErrNoImage, {path});
    if (ovRegularFile::holdsNoFile(kind))
    {
        ovLog::log(ovRegularFile::message(path, kind), 2);
        return answerRefused(Failure, {path});
    }
    const QList<ovImage*> loaded = manager()->importImageFiles({path});
    if (loaded.isEmpty())
        return answerRefused(Failure, {path});
    ovImage* image = loaded.first();
    const bool calibrated = fields.size() == 3 ? manager()->setImageCalibrationDefaultUnit(image, first, first)
                                               : manager()->setImageCalibration(image, first, second, fields.at(3));
    if (!calibrated)
        return answer(Failure);
    answer(Success, image->id());
}

void VTask::calibrate()
{
    const QStringList fields = splitFields(m_payload, true);
    if (fields.size() != 3)
        return answer(ErrParameter);
    ovImage* image = ovNewestImageByName(*manager(), fields.at(0));
    if (!image)
        return answer(ErrNoImage);
    if (refusesTemplate(image))
        return answer(Failure);
    double size = 0.0;
    if (!positiveNumber(fields.at(1), &size))
        return answer(ErrParameter);
    if (!manager()->setImageCalibrationDefaultUnit(image, size, size))
        return answer(Failure);
    manager()->setProcessingImage(image, true);
    answer(Success);
}

// --- images, windows and templates

void VTask::removeImage()
{
    // A line removes the boards it gave, and nothing else: a template is never unloaded or
    // deleted by a request, whatever the editing lock, so neither an empty name nor a
    // template's name or key names an image here.
    ovImage* image = nullptr;
    if (!m_payload.isEmpty())
    {
        const QList<ovImage*> images = manager()->allImages();
        for (int i = images.size() - 1; i >= 0 && !image; --i)
            if (!images.at(i)->isTemplate() && images.at(i)->fileName() == m_payload)
                image = images.at(i);
    }
    if (!image)
        return answer(ErrNoImage);
    manager()->slotRemoveVImage(image);
    answer(Success);
}

void VTask::showImage()
{
    ovImage* image = ovNewestImageByName(*manager(), m_payload);
    if (!image)
        return answer(Failure);
    // A large picture is drawn beside the window: the reply waits until it is shown, and says
    // whether it was (a showing given up for another image, or the image removed, is not).
    ovCore_PictureShowing::instance()->show(image);
    answer(Success);
    if (!ovCore_PictureShowing::instance()->isShowing())
        return;
    m_waitsForShowing = true;
    const QPointer<ovImage> asked = image;
    m_resume = [this, asked] {
        if (!asked || manager()->processingImage() != asked.data())
            answer(Failure);
    };
}

void VTask::captureImage()
{
    const QStringList fields = splitFields(m_payload, true);
    if (fields.size() != 2)
        return answer(ErrParameter);
    const QString& out = fields.at(1);
    QString why;
    const QByteArray format = QFileInfo(out).suffix().toLower().toLatin1();
    if (!isSafeOutputPath(out, &why))
    {
        ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] Capture refused: %1 %2")).arg(out, why), 2);
        return answer(ErrParameter);
    }
    if (!QImageWriter::supportedImageFormats().contains(format))
    {
        ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] Capture refused: no picture type for %1")).arg(out), 2);
        return answer(ErrParameter);
    }
    // The latest image of that name: a line's watcher captures the image it has just added.
    ovImage* image = latestImageNamed(fields.at(0));
    if (!image)
        return answer(ErrNoImage);
    image->setCapturePath(out);
    manager()->setProcessingImage(image, true);
    const QPixmap picture = manager()->captureActiveView();
    if (picture.isNull())
        return answer(ErrNoImage);
    // Asked again right before the write: showing the image let other events run.
    if (!ovOutsideWrites::refuseWrite(trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] Capture")), out).isEmpty())
        return answer(ErrParameter);
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, format.constData()) || !ovCommitSaveFile(file))
    {
        file.cancelWriting();
        ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] Capture not written [%1]")).arg(out), 2);
        return answer(Failure);
    }
    answer(Success);
}

void VTask::loadTemplates()
{
    const QStringList fields = splitFields(m_payload, false);
    if (fields.isEmpty())
        return answer(ErrParameter);
    // The folder is kept in the settings and the library writes its index into it.
    QString why;
    if (!isSafeFolder(fields.at(0), &why))
    {
        ovLog::log(
            trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] Template folder refused: %1 %2. The folder stays as it was."))
                .arg(fields.at(0), why),
            2);
        return answer(Failure);
    }
    const QString folder = QDir::cleanPath(fields.at(0));
    const QFileInfo index(QDir(folder).filePath(ovDock_Templates::indexFileName()));
    if (index.isSymLink() || (index.exists() && !index.isFile()))
    {
        ovLog::log(
            trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] Template folder refused: its library index %1 is not a plain "
                                              "file. The folder stays as it was."))
                .arg(index.filePath()),
            2);
        return answer(Failure);
    }
    auto* dock = qobject_cast<ovDock_Templates*>(manager()->templateDock());
    if (!dock)
    {
        ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] No template library: the folder stays as it was.")), 2);
        return answer(Failure);
    }
    // A build in progress lets requests in while it waits for events; it would keep its own
    // folder, so the switch is refused rather than reported as done.
    if (dock->isBuilding())
    {
        ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask",
                                            "[UDP] The template library is being built: the folder stays as it was.")),
                   2);
        return answer(Failure);
    }
    dock->changeTemplateDir(folder);
    if (dock->isOutOfMemory())
        return answer(ErrMemory, QStringLiteral(";Insufficient memory error occurred"));
    if (QFileInfo(ovSettings::instance()->templateDir()).canonicalFilePath() != folder)
        return answer(Failure);
    answer(Success, QLatin1Char(';') + folder);
}

// --- queries

void VTask::templateNames()
{
    // Until the library has been built its list is empty or partial: a line would take that for
    // the folder's templates. The same wait answers "Load Templates". The image manager's own
    // word counts as well as the dock's: templates are listed one by one with the event loop
    // running in between, whoever lists them.
    auto* dock = qobject_cast<ovDock_Templates*>(manager()->templateDock());
    if ((dock && !dock->isLibraryReady()) || !manager()->isTemplateListComplete())
    {
        ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] The template library is being built: its templates "
                                                     "are not listed yet.")),
                   1);
        // The status bar keeps that line until another comes: once the library is whole, the
        // line is told so instead.
        static QMetaObject::Connection built;
        if (dock && !built)
            built = QObject::connect(dock, &ovDock_Templates::sigTemplateLibraryBuilt, dock, [] {
                QObject::disconnect(built);
                built = QMetaObject::Connection();
                if (manager()->isTemplateListComplete())
                    ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] The template library is built: its %1 "
                                                                 "templates are listed."))
                                   .arg(manager()->templates().size()),
                               1);
            });
        return answer(Failure);
    }
    QString text;
    for (const ovImage* templ : manager()->templates())
        text += templ->name() + QLatin1Char(';');
    if (text.isEmpty())
        return answer(ErrNoImage);
    answer(Success, text);
}

void VTask::imageIds()
{
    QString text;
    for (const ovImage* image : manager()->allImages())
        if (!image->isTemplate())
            text += image->id() + QLatin1Char(';');
    if (text.isEmpty())
        return answer(ErrNoImage);
    answer(Success, text);
}

void VTask::defectInfo()
{
    const ovImage* image = ovNewestImageByName(*manager(), m_payload);
    if (!image)
        return answer(ErrNoImage);
    if (!image->isInspected())
        return answer(ErrNotInspected);
    answer(Success, image->isNG() ? QStringLiteral("NG") : QStringLiteral("GOOD"));
}

void VTask::roiList()
{
    const ovImage* image = ovNewestImageByName(*manager(), m_payload);
    if (!image)
        return answer(ErrNoImage);
    if (!image->isInspected())
        return answer(ErrNotInspected);
    const QString robots = robotList(image, true);
    if (unmapped(image, robots))
        return answer(Failure);
    answer(Success, robots);
}

// --- reports

void VTask::generateReport()
{
    const QStringList fields = splitFields(m_payload, true);
    if (fields.size() != 1 && fields.size() != 2)
        return answer(ErrParameter);
    const QString file = fields.last();
    QString why;
    if (!isSafeOutputPath(file, &why))
    {
        ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] Report refused: %1 %2")).arg(file, why), 2);
        return answer(ErrParameter);
    }
    const QString which = fields.size() == 2 ? fields.at(0) : QString();
    // The writers answer with the outcome of putting the finished file in place. The file's time
    // stamp is no proof either way: a report rewritten within the file system's resolution (or
    // over one stamped ahead of the clock) keeps its time. A PDF is painted and written beside
    // the window: the reply waits until it is in place.
    auto arrival = std::make_shared<Arrival>();
    auto result = std::make_shared<int>(ovCore_ImageManager::ReportFailed);
    manager()->generateReportAside(file, which, [arrival, result](int outcome) {
        *result = outcome;
        arrival->arrive();
    });
    awaitArrival(arrival, [this, file, result] {
        if (*result == ovCore_ImageManager::ReportWritten && !QFileInfo(file).isFile())
            return answer(Failure);
        answer(static_cast<quint16>(*result));
    });
}

void VTask::integrateReport()
{
    const QStringList fields = splitFields(m_payload, true);
    if (fields.size() < 2)
        return answer(ErrParameter);
    QString why;
    if (!isSafeOutputPath(fields.at(0), &why))
    {
        ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] Report integration refused: %1 %2")).arg(fields.at(0), why),
                   2);
        return answer(ErrParameter);
    }
    answer(manager()->integrateReports(fields.at(0), fields.mid(1)) ? Success : Failure);
}

// --- automatic inspection and feedback

bool VTask::resultsKept()
{
    if (!ovKeeper::instance()->holdsUnkept())
        return true;
    ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] Results could be neither written nor kept for the next "
                                                 "start: the request is answered as failed.")),
               2);
    return false;
}

void VTask::autoInspectionStopped()
{
    const auto& hooks = ovCore_ImageManager::handOffs();
    if (hooks.updateStatisticsTables)
        hooks.updateStatisticsTables();
    else
        ovLog::log(trTask(QT_TRANSLATE_NOOP("VTask",
                                            "[UDP] No statistics database: the statistics tables were not refreshed.")),
                   0);
    ovLog::log(QStringLiteral("VUDP_AUTOINSPECTION_STOP"), 0);
    // Results that could be neither written nor kept for the next start are not acknowledged.
    answer(resultsKept() ? Success : Failure);
}

void VTask::feedback()
{
    const QStringList fields = splitFields(m_payload, true);
    if (fields.size() != 2)
        return answer(ErrParameter);
    ovCore_ImageManager* m = manager();
    ovImage* image = ovNewestImageByName(*m, fields.at(0));
    if (!image)
        image = m->findImageByNameOrKey(fields.at(0));
    if (!image)
        return answer(ErrNoImage);
    if (refusesTemplate(image))
        return answer(Failure);
    const QString verdict = fields.at(1);
    const bool good = verdict.compare(QLatin1String("GOOD"), Qt::CaseInsensitive) == 0;
    const bool ng = !good && verdict.compare(QLatin1String("NG"), Qt::CaseInsensitive) == 0;
    if (!good && !ng)
    {
        ovLog::log(
            trTask(QT_TRANSLATE_NOOP("VTask", "[UDP] Feedback %1 for %2 is neither GOOD nor NG: nothing changed."))
                .arg(verdict, image->name()),
            2);
        // Nothing changed: the line is told, not answered as if its verdict was taken.
        return answer(ErrParameter);
    }
    const auto& hooks = ovCore_ImageManager::handOffs();
    if (hooks.setManualGoodOrNG)
        hooks.setManualGoodOrNG(image, good ? kStatusManualGood : kStatusManualNG);
    else
        ovLog::log(
            trTask(QT_TRANSLATE_NOOP(
                       "VTask", "[UDP] No statistics database: the judgement of %1 is not recorded in the statistics."))
                .arg(image->name()),
            0);
    const int status = image->statusFlags();
    if (good)
    {
        if (status == 0 && image->isNG())
            image->setStatusFlags(kStatusManualGood);
        else if (status != 0 && (status & (kStatusAlignmentError | kStatusManualNG)))
            image->setStatusFlags(0);
        image->setNG(false);
    }
    else
    {
        if (status == 0 && !image->isNG())
            image->setStatusFlags(kStatusManualNG);
        else if (status != 0 && (status & (kStatusAlignmentError | kStatusManualGood)))
            image->setStatusFlags(0);
        image->setNG(true);
    }
    for (ovMTBase* tool : image->measurementTools())
        if (auto* robot = dynamic_cast<ovbRobot*>(tool))
            if (!good || !robot->isResultGood())
                robot->setResult(good);
    m->setProcessingImage(image, true);
    m->emitImageStatusChanged(image);
    m->updateActiveScene();
    answer(Success);
}
