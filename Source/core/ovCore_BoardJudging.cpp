#include "core/ovCore_BoardJudging.h"

#include "base/ovExecutor.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateReading.h"
#include "image/ovMemoryManager.h"
#include "image/ovPictureReader.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QThread>

#include <memory>
#include <vector>

ovWorkPool* ovCore_BoardJudging::readPool()
{
    // One file at a time; the executor ends it with the program.
    static const std::shared_ptr<ovWorkPool> reads =
        ovExecutor::instance()->makePool(QStringLiteral("board reads"), 1, ovExecutor::Stage::Work);
    return reads.get();
}

namespace {
// A template whose picture is being read, with its hold and whoever waits for it.
struct TemplateRead
{
    QPointer<ovImage> templ;
    std::shared_ptr<void> hold;
    std::vector<std::function<void(bool)>> waiting;
};

// The window's thread alone reads and writes them. Never destroyed: a hold let go at the exit
// would reach the image manager, which lives as long as the process.
QHash<quint64, TemplateRead>& templateReads()
{
    static auto* reads = new QHash<quint64, TemplateRead>;
    return *reads;
}

void finishTemplateRead(quint64 ticket, const ovCore_TemplateReading::PictureAhead& ahead)
{
    TemplateRead read = templateReads().take(ticket);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    bool ready = false;
    if (ovImage* templ = read.templ.data())
    {
        // Removed, switched or read meanwhile: the template as it is now is asked. The picture
        // is taken only for the file it was read from.
        ovCore_TemplateReading::pictureAhead() = &ahead;
        ready = manager->readListedTemplate(templ);
        ovCore_TemplateReading::pictureAhead() = nullptr;
    }
    read.hold.reset();
    for (const std::function<void(bool)>& waiting : read.waiting)
        waiting(ready && read.templ);
}
} // namespace

void ovCore_BoardJudging::readTemplatePicture(ovImage* templ, std::function<void(bool)> then)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    Q_ASSERT(QThread::currentThread() == manager->thread());
    if (!templ || !templ->isTemplate())
        return then(false);
    // Read already (its tools, if they went, are read again from its file: that is quick), or
    // with no picture file to read beside the window.
    if (!manager->isTemplateUnread(templ) || templ->fullPath().isEmpty())
        return then(manager->readListedTemplate(templ));
    // A template whose files went behind the library's back is let go, as every use lets it go;
    // nothing is decoded for that.
    const QFileInfo picture(templ->fullPath());
    if (!picture.isFile() || !QFileInfo(ovCore_TemplateFile::xmlPath(picture.absolutePath(), templ->name())).isFile())
    {
        const QPointer<ovImage> asked(templ);
        ovImage* usable = manager->usableTemplate(templ->name());
        return then(asked && usable == asked.data());
    }
    for (TemplateRead& reading : templateReads())
    {
        if (reading.templ == templ)
        {
            reading.waiting.push_back(std::move(then));
            return;
        }
    }
    static quint64 lastTicket = 0;
    const quint64 ticket = ++lastTicket;
    TemplateRead& reading = templateReads()[ticket];
    reading.templ = templ;
    // Nothing lets go of the template while its picture is read for the boards that wait for it.
    reading.hold = manager->holdTemplate(templ);
    reading.waiting.push_back(std::move(then));
    // The read holds plain data only; the memory left is weighed here, where settings are read.
    auto ahead = std::make_shared<ovCore_TemplateReading::PictureAhead>();
    ahead->path = templ->fullPath();
    const qint64 allowance = ovMemoryManager::allowanceBytes();
    // The image manager lives as long as the process: what follows the read is queued to it.
    if (readPool()->start([manager, ahead, allowance, ticket] {
            ahead->file = ovImage::readFileForImage({ahead->path, allowance});
            drawNewPicture(ahead->file.pixels, ovImageRender::Adjustment(), ahead->drawn);
            QMetaObject::invokeMethod(
                manager, [ahead, ticket] { finishTemplateRead(ticket, *ahead); }, Qt::QueuedConnection);
        }))
        return;
    // Refused once the program ends: the template is not read, and whoever waits is told so.
    TemplateRead refused = templateReads().take(ticket);
    refused.hold.reset();
    for (const std::function<void(bool)>& waiting : refused.waiting)
        waiting(false);
}

void ovCore_BoardJudging::readBoardPicture(ovImage* board, std::function<void(bool)> then)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    Q_ASSERT(QThread::currentThread() == manager->thread());
    if (!board || !board->originalMat().empty() || board->fullPath().isEmpty())
        return then(board && !board->originalMat().empty());
    // Weighed here, where settings are read: a picture the memory left refuses is not decoded,
    // and the board stays without pixels, said in the log.
    if (!board->startFileRead(ovMemoryManager::allowanceBytes()))
        return then(false);
    // The read holds plain data only; the board is taken up again on the window's thread.
    struct Read
    {
        ovPictureReader::Request request;
        ovImage::FileRead file;
        ovImage::ShownPicture drawn;
    };
    auto read = std::make_shared<Read>();
    read->request.path = board->fullPath();
    read->request.allowance = ovMemoryManager::allowanceBytes();
    const QPointer<ovImage> target(board);
    manager->readBesideWindow(
        [read] {
            read->file = ovImage::readFileForImage(read->request);
            drawNewPicture(read->file.pixels, ovImageRender::Adjustment(), read->drawn);
        },
        [read, target, then] {
            ovImage* image = target.data();
            // Read meanwhile another way (shown by the user): those pixels stand.
            if (image && image->originalMat().empty())
                image->finishFileRead(read->file, read->drawn.bgra.empty() ? nullptr : &read->drawn);
            then(image && !image->originalMat().empty());
        });
}

void ovCore_BoardJudging::drawNewPicture(const cv::Mat& pixels, const ovImageRender::Adjustment& adjustment,
                                         ovImage::ShownPicture& shown)
{
    if (pixels.empty() || pixels.channels() != 1 || !ovImage::isDrawnType(pixels.type()))
        return;
    try
    {
        double min = 0.0;
        double max = 255.0;
        if (pixels.depth() != CV_8U)
            cv::minMaxLoc(pixels, &min, &max);
        const std::vector<int> lookup = ovImageRender::windowLookup(min, max);
        cv::Mat bgra;
        cv::Mat grey;
        if (ovImageRender::renderShown(pixels, adjustment, min, max, lookup, bgra,
                                       pixels.type() == CV_16UC1 ? &grey : nullptr) != ovImageRender::Ok)
            return;
        shown.min = min;
        shown.max = max;
        shown.brightness = adjustment.brightness;
        shown.contrast = adjustment.contrast;
        shown.gamma = adjustment.gamma;
        shown.bgra = bgra;
        shown.grey = grey;
    }
    catch (const std::exception&)
    {
        shown = ovImage::ShownPicture();
    }
}
