#include "platform/imaging/ovBlobs.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/imgproc/imgproc_c.h>

#include <algorithm>
#include <memory>

namespace {
// Polygon moments of a contour; OpenCV already returns them for the positive orientation.
cv::Moments contourMoments(const std::vector<cv::Point>& contour)
{
    return cv::moments(contour, false);
}

std::vector<cv::Point> pointsOf(const CvSeq* contour)
{
    std::vector<cv::Point> points(static_cast<size_t>(contour->total));
    if (!points.empty())
        cvCvtSeqToArray(contour, points.data());
    return points;
}

struct StorageRelease
{
    void operator()(CvMemStorage* storage) const { cvReleaseMemStorage(&storage); }
};

// A robot judged again after each key or drag of a large box traces a region of the same size
// each time, and a buffer written before costs none of the first touches of fresh pages that
// make up most of the time on a large box. Each thread keeps the framed buffer of the last
// result it let go, and none above kSpareBytes, so that what stays is one box as judged.
constexpr size_t kSpareBytes = size_t(16) << 20;
thread_local cv::Mat t_spare;

cv::Mat takeFramed(int rows, int cols)
{
    cv::Mat spare = std::move(t_spare);
    t_spare.release();
    const size_t wanted = size_t(rows) * size_t(cols);
    if (!spare.empty() && spare.rows >= rows && spare.cols >= cols && spare.total() <= 2 * wanted)
        return spare(cv::Rect(0, 0, cols, rows));
    t_spare = std::move(spare);
    return cv::Mat(rows, cols, CV_8UC1);
}

void giveBack(cv::Mat& framed)
{
    // Only a buffer nobody else holds: a copy of the result still reads it.
    if (!framed.empty() && framed.u && framed.u->refcount == 1)
    {
        cv::Size whole;
        cv::Point offset;
        framed.locateROI(whole, offset);
        framed.adjustROI(offset.y, whole.height - framed.rows - offset.y, offset.x,
                         whole.width - framed.cols - offset.x);
        if (framed.total() <= kSpareBytes && framed.total() > t_spare.total())
            t_spare = std::move(framed);
    }
    framed.release();
}
} // namespace

ovBlobResult::~ovBlobResult()
{
    giveBack(m_framed);
}

ovBlobResult::ovBlobResult(const ovBlobResult&) = default;
ovBlobResult::ovBlobResult(ovBlobResult&& other) noexcept
    : m_blobs(std::move(other.m_blobs)), m_framed(std::move(other.m_framed)), m_labels(std::move(other.m_labels))
{}
ovBlobResult& ovBlobResult::operator=(const ovBlobResult& other)
{
    if (this != &other)
    {
        giveBack(m_framed);
        m_blobs = other.m_blobs;
        m_framed = other.m_framed;
        m_labels = other.m_labels;
    }
    return *this;
}
ovBlobResult& ovBlobResult::operator=(ovBlobResult&& other) noexcept
{
    if (this != &other)
    {
        giveBack(m_framed);
        m_blobs = std::move(other.m_blobs);
        m_framed = std::move(other.m_framed);
        m_labels = std::move(other.m_labels);
    }
    return *this;
}

bool ovBlobResult::build(const cv::Mat& image, int background)
{
    m_blobs.clear();
    giveBack(m_framed);
    m_labels.release();
    if (image.empty())
        return true;
    if (image.type() != CV_8UC1)
        return false;

    try
    {
        // The foreground is written once, into a buffer of the result's own framed by one pixel of
        // background on every side: the contour tracer works on it in place (it needs the frame,
        // and would otherwise copy the whole region to add it), and it only re-marks foreground
        // pixels, so the same buffer still tells foreground from background for the labels.
        m_framed = takeFramed(image.rows + 2, image.cols + 2);
        m_framed.row(0).setTo(0);
        m_framed.row(m_framed.rows - 1).setTo(0);
        m_framed.col(0).setTo(0);
        m_framed.col(m_framed.cols - 1).setTo(0);
        cv::Mat foreground = m_framed(cv::Rect(1, 1, image.cols, image.rows));
        cv::compare(image, cv::Scalar(background), foreground, cv::CMP_NE);

        std::unique_ptr<CvMemStorage, StorageRelease> storage(cvCreateMemStorage(0));
        CvMat framed = cvMat(m_framed);
        CvSeq* first = nullptr;
        // Two levels: outer borders of the 8-connected objects and the borders of their holes;
        // points in the image's coordinates.
        cvFindContours(&framed, storage.get(), &first, sizeof(CvContour), CV_RETR_CCOMP, CV_CHAIN_APPROX_NONE,
                       cvPoint(-1, -1));

        for (const CvSeq* outerSeq = first; outerSeq; outerSeq = outerSeq->h_next)
        {
            ovBlob b;
            b.outerContour = pointsOf(outerSeq);
            const cv::Moments outer = contourMoments(b.outerContour);
            b.m00 = outer.m00;
            b.m10 = outer.m10;
            b.m01 = outer.m01;
            for (const CvSeq* holeSeq = outerSeq->v_next; holeSeq; holeSeq = holeSeq->h_next)
            {
                b.holes.push_back(pointsOf(holeSeq));
                const cv::Moments hole = contourMoments(b.holes.back());
                b.m00 -= hole.m00;
                b.m10 -= hole.m10;
                b.m01 -= hole.m01;
            }
            b.area = b.m00;
            b.boundingBox = cv::boundingRect(b.outerContour);
            // The outer border starts at the raster-first pixel of its blob.
            b.firstPixel = *std::min_element(
                b.outerContour.begin(), b.outerContour.end(),
                [](const cv::Point& p, const cv::Point& q) { return p.y < q.y || (p.y == q.y && p.x < q.x); });
            m_blobs.push_back(std::move(b));
        }
        std::sort(m_blobs.begin(), m_blobs.end(), [](const ovBlob& a, const ovBlob& b) {
            return a.firstPixel.y < b.firstPixel.y ||
                   (a.firstPixel.y == b.firstPixel.y && a.firstPixel.x < b.firstPixel.x);
        });
    }
    catch (const cv::Exception&)
    {
        m_blobs.clear();
        giveBack(m_framed);
        m_labels.release();
        return false;
    }
    return true;
}

const cv::Mat& ovBlobResult::labels() const
{
    // Counted on first need only: most callers read contours, boxes and areas, and a label image
    // of 32-bit integers is four times the region.
    if (m_labels.empty() && !m_framed.empty())
        cv::connectedComponents(m_framed(cv::Rect(1, 1, m_framed.cols - 2, m_framed.rows - 2)), m_labels, 8, CV_32S);
    return m_labels;
}

cv::Size ovBlobResult::imageSize() const
{
    return m_framed.empty() ? cv::Size() : cv::Size(m_framed.cols - 2, m_framed.rows - 2);
}

const ovBlob* ovBlobResult::blob(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return &m_blobs[static_cast<size_t>(index)];
}

int ovBlobResult::largestBlob() const
{
    int best = -1;
    for (int i = 0; i < count(); ++i)
        if (best < 0 || m_blobs[i].area > m_blobs[best].area)
            best = i;
    return best;
}

cv::Mat ovBlobResult::blobLabels(int index) const
{
    const ovBlob* b = blob(index);
    if (!b)
        return cv::Mat();
    try
    {
        const cv::Mat& all = labels();
        return all(b->boundingBox) == all.at<int>(b->firstPixel);
    }
    catch (const cv::Exception&)
    {
        return cv::Mat();
    }
}

bool ovBlobResult::meanGrey(int index, const cv::Mat& grey, double& mean) const
{
    const ovBlob* b = blob(index);
    if (!b || grey.size() != imageSize() || grey.channels() != 1 ||
        (grey.depth() != CV_8U && grey.depth() != CV_16U && grey.depth() != CV_32F))
        return false;
    const cv::Mat mask = blobLabels(index);
    if (mask.empty())
        return false;
    mean = cv::mean(grey(b->boundingBox), mask)[0];
    return true;
}

bool ovBlobResult::fill(int index, cv::Mat& target, const cv::Scalar& value, cv::Point offset, bool outerContour) const
{
    const ovBlob* b = blob(index);
    if (!b || target.empty() || target.dims != 2)
        return false;
    try
    {
        if (outerContour)
        {
            std::vector<std::vector<cv::Point>> polys{b->outerContour};
            cv::drawContours(target, polys, 0, value, cv::FILLED, cv::LINE_8, cv::noArray(), 0, offset);
            return true;
        }
        const cv::Rect box = b->boundingBox;
        const cv::Rect shifted = (box + offset) & cv::Rect(0, 0, target.cols, target.rows);
        if (shifted.empty())
            return true;
        const cv::Mat own = blobLabels(index);
        if (own.empty())
            return false;
        const cv::Mat mask = own(shifted - offset - box.tl());
        target(shifted).setTo(value, mask);
    }
    catch (const cv::Exception&)
    {
        return false;
    }
    return true;
}
