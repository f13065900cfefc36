#pragma once

#include "mtools/ovMT_Polygon.h"

class ovWorkPool;

#include <QFuture>
#include <QPoint>
#include <QPointer>
#include <QPolygonF>

#include <memory>

class ovImage;
class ovLiveWireSearch;

// A closed contour traced along the image's edges: the first click sets a seed, a segment then
// follows the pointer along the cheapest edge path from the last seed (searched on a worker
// thread), each click fixes the segment and seeds anew, a double click closes the contour into
// the corners of a polygon. A right click while tracing discards the contour for good. Once
// closed the tool is a polygon in every respect (editing, region, file attributes).
class ovMT_LiveWire : public ovMT_Polygon
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 28;

    enum TraceState
    {
        NoSeed = 0,
        Tracing = 1,
        Stopped = 3
    };

    // Takes the image shown in the active view and prepares the search on its 8-bit pixels.
    ovMT_LiveWire();
    // A finished polygon of the source's corners, without image or search.
    ovMT_LiveWire(const ovMT_LiveWire& other);
    ~ovMT_LiveWire() override;

    // Prepares a new search on `mat8` (the tool's image's 8-bit pixels); without an image, or
    // for pixels that are not 8-bit single-channel, the tool never traces.
    void startOnImage(const cv::Mat& mat8);
    // Ends tracing for good and finishes the drawing state; waits for the worker to stop.
    virtual void stopSearch();
    // Stops a remaining search and frees it.
    void releaseBuffers();

    int traceState() const { return m_traceState; }
    QPolygonF committedPath() const { return m_committedPath; }
    QPolygonF liveSegment() const { return m_liveSegment; }
    bool hasSearch() const { return bool(m_search); }
    // Whether the worker still expands the current run (tests wait on it).
    bool isSearching() const;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // The image pixel under a scene position and that pixel's position in item coordinates;
    // false outside the image.
    bool pixelAt(const QPointF& scenePos, QPoint& pixel, QPointF& itemPos) const;
    QPointF itemPosOfPixel(int x, int y) const;
    void restartSearch(const QPoint& seed);
    // Cancels (or, with `forGood`, stops) the run and waits for the worker; the worker checks
    // the flags at every pixel, so the bounded wait only guards against a stuck machine, after
    // which it keeps waiting rather than killing the thread.
    void endWorker(bool forGood, int waitMs);

    QPointer<ovImage> m_image;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    std::unique_ptr<ovLiveWireSearch> m_search;
    // The pixels the search is prepared on with the first seed.
    cv::Mat m_pixels;
    // The search's worker, made with the first search; the executor stops the search and
    // waits for it at quit.
    std::shared_ptr<ovWorkPool> m_pool;
    QFuture<void> m_run;
    int m_traceState = NoSeed;
    QPolygonF m_committedPath;
    QPolygonF m_liveSegment;
    int m_segmentLength = 0;
    QPoint m_segmentEnd{-1, -1};
};
