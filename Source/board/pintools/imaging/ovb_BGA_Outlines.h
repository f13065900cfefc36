// Outer outlines of the blobs of a segmented image, for the BGA checks that only read a blob's
// outline, area and box: the same blobs, areas and order as ovBlobResult, without the label
// image that its filling and grey statistics need.
#pragma once

#include <opencv2/core.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

struct ovbBallOutline
{
    // Outer contour area minus the areas of its holes (polygon areas).
    double area = 0.0;
    cv::Rect boundingBox;
    std::vector<cv::Point> outerContour;
    // Raster-first pixel; the outlines are ordered by it.
    cv::Point firstPixel;
};

// Every 8-connected region of pixels other than `background` in an 8-bit single-channel
// image. False for another type or when OpenCV refuses the image (no outlines then).
bool ovbBallOutlines(const cv::Mat& image, int background, std::vector<ovbBallOutline>& outlines);

// Index of the outline of the largest area (the first of equal areas); -1 without outlines.
int ovbLargestOutline(const std::vector<ovbBallOutline>& outlines);

// Buffers of the single-blob search, kept by the caller from one window to the next so that
// a ball array of hundreds of windows allocates them once.
struct ovbWindowScratch
{
    struct Run
    {
        int row;
        int begin; // first column
        int end;   // last column (inclusive)
    };
    std::vector<Run> runs;
    std::vector<int> rowStart;    // index of each row's first run, one extra entry at the end
    std::vector<int> parent;      // union-find over the runs
    std::vector<int> componentOf; // after ovbRunComponents: the blob of each run
    std::vector<unsigned char> padded;
    std::vector<std::uint64_t> masks; // foreground of one row, 64 columns a word
};

enum class ovbWindowBlobs
{
    None,
    One,
    Several,
    Refused // not an 8-bit single-channel image
};

// Counts the 8-connected blobs (pixels other than `background`) of a window; when there is
// exactly one, `contour` receives its outer border as ovbBallOutlines gives it: the point
// sequence of cv::findContours (CHAIN_APPROX_NONE) with the same start pixel and direction.
// With several blobs the caller needs their areas to choose, and `contour` is left empty.
// Afterwards `scratch.runs` holds every run of pixels other than the background of the window
// (row, first and last column, in raster order), for callers that visit the blob pixels.
ovbWindowBlobs ovbSingleOutline(const cv::Mat& window, int background, std::vector<cv::Point>& contour,
                                ovbWindowScratch& scratch);

// A blob of a whole segmented image found by its runs: its box and raster-first pixel.
struct ovbRunComponent
{
    cv::Rect box;
    cv::Point firstPixel;
};

// The blobs (8-connected pixels other than `background`) of an 8-bit single-channel image in
// the order of ovbBallOutlines (by raster-first pixel), with their boxes; no outline or area.
// False for another image type.
bool ovbRunComponents(const cv::Mat& image, int background, std::vector<ovbRunComponent>& components,
                      ovbWindowScratch& scratch);

// The blobs of a whole segmented image labelled once, for the windows of the per-ball search.
// A window that holds one blob whole and meets no other gets that blob's outline, traced once
// and shared by every window that holds it; any other window is searched on its own
// (ovbSingleOutline), so the answer is always the one the window alone gives. The image must
// stay unchanged while it is queried.
class ovbRoiBlobs
{
public:
    bool build(const cv::Mat& image, int background);
    // As ovbSingleOutline on image(window); `runs` receives the window's runs of pixels other
    // than the background, in image coordinates.
    ovbWindowBlobs find(const cv::Rect& window, std::vector<cv::Point>& contour,
                        std::vector<ovbWindowScratch::Run>& runs);
    // The same, safe to call from several threads at once as long as each passes its own
    // `scratch`: the shared outlines are traced once, by whichever thread meets the blob first.
    ovbWindowBlobs find(const cv::Rect& window, std::vector<cv::Point>& contour,
                        std::vector<ovbWindowScratch::Run>& runs, ovbWindowScratch& scratch);
    // When the window holds one blob whole and meets no other (the case in which find gives that
    // blob's shared outline): the box of the outline in window coordinates and its number of
    // points, without copying it. False for any other window, which find then has to search.
    // Safe on several threads as find is.
    bool findWhole(const cv::Rect& window, cv::Rect& box, size_t& points, ovbWindowScratch& scratch);
    // The blobs, as ovbRunComponents gives them.
    const std::vector<ovbRunComponent>& components() const { return m_components; }

private:
    static constexpr int CellSize = 32;
    // The blobs whose boxes meet the window (already cut to the image): none (0), one (1, its
    // index in `found`) or more (2).
    int meeting(const cv::Rect& win, int& found) const;
    // The shared outline of blob c, traced by the first caller; `own` receives it when another
    // thread is tracing it at this moment.
    const std::vector<cv::Point>& sharedOutline(size_t c, ovbWindowScratch& scratch, std::vector<cv::Point>& own);
    cv::Mat m_image;
    int m_background = 255;
    ovbWindowScratch m_scratch;
    ovbWindowScratch m_windowScratch;
    std::vector<ovbRunComponent> m_components;
    std::vector<int> m_first;                  // first run of each blob in m_runs, one extra entry
    std::vector<ovbWindowScratch::Run> m_runs; // the runs grouped by blob
    std::vector<std::vector<cv::Point>> m_contours;
    // Per blob: 0 not traced, 1 being traced, 2 m_contours holds its outline.
    std::unique_ptr<std::atomic<unsigned char>[]> m_traced;
    int m_gridCols = 0;
    int m_gridRows = 0;
    std::vector<int> m_cellFirst;
    std::vector<int> m_cellBlobs;
};
