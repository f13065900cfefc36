/*
 * Traces a contour over an image with a search on a worker thread and turns it into polygon
 * corners. A press fixes the live segment and restarts the search from the clicked pixel, pointer
 * moves read a path from that search, and a double click simplifies the committed path into
 * vertices. The tool owns the search while the worker's task holds only a bare pointer to it, so
 * endWorker has to return before the search is freed or given a new task.
 */
#include "mtools/ovMT_LiveWire.h"

#include "base/ovExecutor.h"
#include "base/ovLog.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_MTFactory.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "mtools/imaging/ovLiveWire.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

namespace {
ovMTRegistrar<ovMT_LiveWire> registrar(ovMT_LiveWire::kTypeId, true);

constexpr int kCancelWaitMs = 1000;
constexpr int kCloseWaitMs = 5000;
} // namespace

ovMT_LiveWire::ovMT_LiveWire()
{
    setTypeName(QStringLiteral("LiveWire"));
    setTypeId(kTypeId);
    ovCore_MTFactory* factory = ovCore_MTFactory::instance();
    ovImage* shown =
        factory->hasActiveImageSource() ? factory->activeImage() : ovCore_ImageManager::instance()->processingImage();
    if (shown && !shown->mat8().empty())
    {
        // Set before the call, because startOnImage returns at once without an image.
        m_image = shown;
        startOnImage(shown->mat8());
    }
}

ovMT_LiveWire::ovMT_LiveWire(const ovMT_LiveWire& other) : ovMT_Polygon(other)
{
    m_traceState = Stopped;
}

ovMT_LiveWire::~ovMT_LiveWire()
{
    releaseBuffers();
}

void ovMT_LiveWire::startOnImage(const cv::Mat& mat8)
{
    if (!m_image)
        return;
    // The previous task must have ended before m_search is reset below, since it still points at
    // that search.
    endWorker(false, kCancelWaitMs);
    m_imageWidth = mat8.cols;
    m_imageHeight = mat8.rows;
    // Pixel coordinates are never negative, so (-1, -1) matches no click.
    m_segmentEnd = QPoint(-1, -1);
    m_segmentLength = 0;
    m_traceState = NoSeed;
    m_search.reset();
    if (mat8.empty() || mat8.type() != CV_8UC1)
    {
        ovLog::log(tr("[LiveWire] Only 8-bit grey pixels can be traced."), 1);
        return;
    }
    // The step terms are built on the worker with the first seed, so that choosing the tool
    // on a large image does not hold up the window.
    m_search.reset(new ovLiveWireSearch());
    // A deep copy, so later writes to the image's own buffer do not reach the pixels the worker
    // reads.
    m_pixels = mat8.clone();
    m_committedPath.clear();
    m_liveSegment.clear();
    clearPoints();
}

bool ovMT_LiveWire::isSearching() const
{
    return m_run.isStarted() && !m_run.isFinished();
}

void ovMT_LiveWire::endWorker(bool forGood, int waitMs)
{
    if (!m_search)
        return;
    if (forGood)
        m_search->stop();
    else
        m_search->cancel();
    if (!m_pool)
        return;
    // The time limit only decides when the log line is written. The second wait has no limit,
    // because returning with the task still running would let the callers free a search in use.
    if (!m_pool->waitForDone(waitMs))
    {
        ovLog::log(tr("[LiveWire] The path search is slow to stop; waiting for it."), 0);
        m_pool->waitForDone();
    }
    m_run = QFuture<void>();
}

void ovMT_LiveWire::restartSearch(const QPoint& seed)
{
    if (!m_search)
        return;
    endWorker(false, kCancelWaitMs);
    if (!m_pool)
    {
        m_pool = ovExecutor::instance()->makePool(QStringLiteral("live wire"), 1, ovExecutor::Stage::Work);
        // Called on the window's thread, where the tool lives and its search is replaced.
        m_pool->setCancel([this] {
            if (m_search)
                m_search->stop();
        });
    }
    // The task captures this pointer instead of the tool. That holds because startOnImage,
    // stopSearch and releaseBuffers each call endWorker before they reset m_search.
    ovLiveWireSearch* search = m_search.get();
    const cv::Point start(seed.x(), seed.y());
    if (search->isPrepared())
    {
        // A new generation at once: the next move no longer traces the previous run.
        search->beginRun(start);
        m_run = m_pool->run([search] { (void)search->run(); });
    }
    else
    {
        const cv::Mat pixels = m_pixels;
        m_pixels.release();
        // Clears the cancel that ended the previous wait; the seed is set again once prepared.
        search->beginRun(start);
        m_run = m_pool->run([search, pixels, start] {
            // A click or close during the preparation ends this run before it starts.
            if (search->prepare(pixels) != ovLiveWireStatus::Ok || search->isCancelled() || search->isStopped())
                return;
            search->beginRun(start);
            (void)search->run();
        });
    }
}

void ovMT_LiveWire::stopSearch()
{
    m_traceState = Stopped;
    endWorker(true, kCloseWaitMs);
    m_search.reset();
    setFinished();
}

void ovMT_LiveWire::releaseBuffers()
{
    endWorker(true, kCloseWaitMs);
    m_search.reset();
}

QPointF ovMT_LiveWire::itemPosOfPixel(int x, int y) const
{
    ovPixmapItem_Image* item = m_image ? m_image->existingPixmapItem() : nullptr;
    // The pixel's index serves as its position, without a half-pixel shift. With no pixmap item,
    // image coordinates are taken as the parent's coordinates.
    const QPointF p(x, y);
    return item ? mapFromScene(item->mapToScene(p)) : mapFromParent(p);
}

bool ovMT_LiveWire::pixelAt(const QPointF& scenePos, QPoint& pixel, QPointF& itemPos) const
{
    if (!m_image)
        return false;
    ovPixmapItem_Image* item = m_image->existingPixmapItem();
    const QPointF p = item ? item->mapFromScene(scenePos) : scenePos;
    // Positions above n and up to n + 1 belong to pixel n: 12.3 gives 12, 12.0 gives 11, and 0.0
    // gives -1, which the range check rejects.
    const int x = static_cast<int>(std::ceil(p.x())) - 1;
    const int y = static_cast<int>(std::ceil(p.y())) - 1;
    if (x < 0 || y < 0 || x >= m_imageWidth || y >= m_imageHeight)
        return false;
    pixel = QPoint(x, y);
    itemPos = itemPosOfPixel(x, y);
    return true;
}

void ovMT_LiveWire::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    ovMTBase::mousePressEvent(event);
    if (event->button() == Qt::RightButton && event->buttons() == Qt::RightButton)
    {
        if (m_image && m_search && !isFinished())
        {
            // The contour is discarded and the search stays stopped for good.
            m_liveSegment.clear();
            m_committedPath.clear();
            endWorker(true, kCancelWaitMs);
            prepareGeometryChange();
            clearPoints();
            // The search object is kept after a discard; it is this state that makes later presses
            // return early.
            m_traceState = Stopped;
            if (parentItem())
                parentItem()->update();
        }
        return;
    }
    if (isFinished() || !m_image || !m_search || m_traceState == Stopped)
        return;
    QPoint pixel;
    QPointF itemPos;
    if (!pixelAt(event->scenePos(), pixel, itemPos))
        return;
    prepareGeometryChange();
    // The first press on the image creates the centre point. It remains the only point until the
    // contour is closed, which paint relies on.
    if (!m_centerPoint)
        setCenterPoint(addPoint(itemPos, ovMTPoint::Center));
    if (m_traceState == NoSeed)
        m_traceState = Tracing;
    // A click where the live segment does not end yet fixes nothing.
    if ((!m_committedPath.isEmpty() || !m_liveSegment.isEmpty()) && pixel != m_segmentEnd)
        return;
    // The live segment ends one pixel before the click, and the clicked pixel seeds the next
    // segment, so the join is not doubled when the path has two or more pixels.
    m_committedPath += m_liveSegment;
    m_liveSegment.clear();
    m_segmentLength = 0;
    restartSearch(pixel);
    update();
}

void ovMT_LiveWire::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    ovMT_Polygon::mouseMoveEvent(event);
    QPoint pixel;
    QPointF itemPos;
    if (!m_image || !pixelAt(event->scenePos(), pixel, itemPos))
        return;
    if (m_traceState == Tracing && m_search)
    {
        std::vector<cv::Point> path;
        const int n = m_search->tracePath(cv::Point(pixel.x(), pixel.y()), path);
        // Without a path the segment stays empty and m_segmentEnd keeps its old value, so once
        // something is committed a press on a different pixel is refused.
        m_liveSegment.clear();
        m_segmentLength = 0;
        if (n > 0)
        {
            m_segmentEnd = pixel;
            // From the seed up to the pixel before the pointer's; the seed alone when the
            // pointer is on it.
            const int k = std::max(1, n - 1);
            // A path of 5 pixels gives k = 4 and leaves out the pointer's pixel; a path of 1 gives
            // k = 1 and keeps the seed.
            for (int i = 0; i < k; ++i)
                m_liveSegment << itemPosOfPixel(path[i].x, path[i].y);
            m_segmentLength = k;
        }
    }
    prepareGeometryChange();
    update();
}

void ovMT_LiveWire::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    ovMTBase::mouseReleaseEvent(event);
}

void ovMT_LiveWire::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (isFinished())
    {
        ovMT_Polygon::mouseDoubleClickEvent(event);
        return;
    }
    ovMTBase::mouseDoubleClickEvent(event);
    prepareGeometryChange();
    QPolygonF corners;
    // Only fixed segments enter the contour; a live segment that no press has committed is left
    // out.
    if (!m_committedPath.isEmpty())
    {
        std::vector<cv::Point2f> contour;
        contour.reserve(m_committedPath.size());
        for (const QPointF& p : qAsConst(m_committedPath))
            contour.emplace_back(static_cast<float>(p.x()), static_cast<float>(p.y()));
        // Only points lying exactly on the line of their neighbours go; the corners are
        // otherwise the traced pixels.
        std::vector<cv::Point2f> simplified;
        // The contour is treated as closed: (0,0), (1,0), (2,0), (2,1) loses (1,0) and keeps the
        // other three.
        cv::approxPolyDP(contour, simplified, 0.001, true);
        for (const cv::Point2f& p : simplified)
            corners << QPointF(p.x, p.y);
    }
    else if (m_centerPoint)
    {
        // With a seed but no committed path, three corners coincide at the centre point, so the
        // polygon still gets three vertices.
        corners << m_centerPoint->pos() << m_centerPoint->pos() << m_centerPoint->pos();
    }
    for (const QPointF& corner : qAsConst(corners))
        addPoint(corner, ovMTPoint::Vertex);
    // Also sets the finished state, after which paint and double clicks go to ovMT_Polygon.
    stopSearch();
    updateCenterPoint();
    update();
    releaseBuffers();
    emit sigDrawingFinished();
}

void ovMT_LiveWire::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    // Holds while tracing, when the centre is at most the only point; with vertices present the
    // polygon paints itself.
    if (!isFinished() && m_points.size() <= 1)
    {
        applyPenAndBrush(painter);
        painter->setBrush(Qt::NoBrush);
        if (m_traceState != Stopped)
        {
            painter->drawPolyline(m_committedPath);
            QPolygonF live;
            // Starting at the last committed point closes the one-pixel gap between the fixed path
            // and the seed of the live segment.
            if (!m_committedPath.isEmpty())
                live << m_committedPath.last();
            live += m_liveSegment;
            painter->drawPolyline(live);
        }
        ovMTBase::paint(painter, option, widget);
        return;
    }
    ovMT_Polygon::paint(painter, option, widget);
}
