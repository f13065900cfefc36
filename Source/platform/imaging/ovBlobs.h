// Blob analysis of segmented images: every 8-connected region of pixels that differ from
// the background value is one blob. Built over OpenCV's contour tracing (outer contours with
// their holes); a label image for pixel-exact filling and grey statistics is counted only when
// one of those is asked for.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

struct ovBlob
{
    // Outer contour area minus the areas of the holes (polygon areas, as the contours give them).
    double area = 0.0;
    double m00 = 0.0;
    double m10 = 0.0;
    double m01 = 0.0;
    cv::Rect boundingBox;
    std::vector<cv::Point> outerContour;
    std::vector<std::vector<cv::Point>> holes;
    // Raster-first pixel of the blob (top-most row, then left-most column); blobs are ordered by it.
    cv::Point firstPixel;
};

class ovBlobResult
{
public:
    ovBlobResult() = default;
    ~ovBlobResult();
    ovBlobResult(const ovBlobResult&);
    ovBlobResult(ovBlobResult&&) noexcept;
    ovBlobResult& operator=(const ovBlobResult&);
    ovBlobResult& operator=(ovBlobResult&&) noexcept;

    // Labels an 8-bit single-channel image. Returns false (and holds no blob) for any other
    // image type; an empty image gives a valid result without blobs.
    bool build(const cv::Mat& image, int background = 255);

    int count() const { return static_cast<int>(m_blobs.size()); }
    // Null for an index outside the result: asking never throws.
    const ovBlob* blob(int index) const;
    const std::vector<ovBlob>& blobs() const { return m_blobs; }

    // Index of the blob with the largest area (the first of equal areas); -1 without blobs.
    int largestBlob() const;

    // Mean of `grey` over the blob's own pixels; false for a bad index or a grey image of
    // another size or not 8/16-bit/float single-channel.
    bool meanGrey(int index, const cv::Mat& grey, double& mean) const;

    // Paints the blob into `target` with `value`, shifted by `offset`; pixels falling outside
    // the target are skipped. With outerContour true the whole outer contour is filled (holes
    // included), else only the blob's own pixels.
    bool fill(int index, cv::Mat& target, const cv::Scalar& value, cv::Point offset = cv::Point(),
              bool outerContour = false) const;

private:
    const cv::Mat& labels() const;
    // The blob's own pixels over its bounding box (255 in, 0 out); empty when it cannot be made.
    cv::Mat blobLabels(int index) const;
    cv::Size imageSize() const;

    std::vector<ovBlob> m_blobs;
    // The foreground (non-zero) with a frame of one background pixel, as the contour tracing left it.
    cv::Mat m_framed;
    mutable cv::Mat m_labels; // CV_32S, 0 for background; empty until needed
};
