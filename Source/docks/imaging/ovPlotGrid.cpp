/*
 * Turns an 8-bit grey image into the column-wise doubles of a surface plot. build() empties the
 * grid, shrinks the image when a side exceeds the sample limit, and fills the values and their
 * column pointers. A region then either points into those values or, when the image was shrunk,
 * gets samples of its own. The pointers refer to the vectors' memory, so they hold only until the
 * next build() or clear().
 */
#include "docks/imaging/ovPlotGrid.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {
// The image scaled, aspect kept, so that neither side exceeds the sample limit; area averaging
// so that no fine detail aliases into the surface.
cv::Mat reduced(const cv::Mat& gray8)
{
    // The 1.0 keeps small images from being enlarged. A 2048 x 1024 image gives min(1, 0.25, 0.5)
    // = 0.25, so 512 x 256 samples.
    const double scale =
        std::min({1.0, double(ovPlotGrid::kMaxSamples) / gray8.cols, double(ovPlotGrid::kMaxSamples) / gray8.rows});
    // This header shares the caller's pixels; nothing is copied here.
    if (scale >= 1.0)
        return gray8;
    // A very thin image must keep one sample: 4000 x 3 scales by 0.128, and int(0.384) would be 0
    // rows.
    const cv::Size size(std::max(1, int(gray8.cols * scale)), std::max(1, int(gray8.rows * scale)));
    cv::Mat out;
    cv::resize(gray8, out, size, 0, 0, cv::INTER_AREA);
    return out;
}

// Column-major doubles of `gray8` into `values`, with one pointer per column.
void fillColumns(const cv::Mat& gray8, std::vector<double>& values, std::vector<double*>& pointers)
{
    // OpenCV stores rows contiguously, so each row of the transposed image is one column of the
    // original.
    cv::Mat transposed;
    cv::transpose(gray8, transposed);
    values.resize(size_t(gray8.cols) * size_t(gray8.rows));
    // The view lies over the vector's memory. Its size and type already match the output, so
    // convertTo writes there instead of allocating.
    cv::Mat view(gray8.cols, gray8.rows, CV_64F, values.data());
    transposed.convertTo(view, CV_64F);
    pointers.resize(size_t(gray8.cols));
    for (int x = 0; x < gray8.cols; ++x)
        pointers[size_t(x)] = values.data() + size_t(x) * size_t(gray8.rows);
}
} // namespace

ovPlotGrid::Status ovPlotGrid::build(const cv::Mat& gray8, const cv::Rect2d* roi)
{
    // Cleared before the checks, so a rejected image leaves an empty grid rather than the previous
    // one.
    clear();
    if (gray8.empty())
        return Status::EmptyInput;
    if (gray8.type() != CV_8UC1)
        return Status::UnsupportedType;
    imageWidth = gray8.cols;
    imageHeight = gray8.rows;
    const cv::Mat samples = reduced(gray8);
    columns = samples.cols;
    rows = samples.rows;
    fillColumns(samples, values, columnPointers);
    const bool fullResolution = columns == imageWidth && rows == imageHeight;

    if (roi)
    {
        const int left = std::max(0, static_cast<int>(roi->x));
        const int top = std::max(0, static_cast<int>(roi->y));
        int width = static_cast<int>(roi->width);
        int height = static_cast<int>(roi->height);
        // With a width of 100, left 90 and width 20, the sum 110 passes 99, so width becomes 9 and
        // columns 90 to 98 remain.
        if (left + width >= imageWidth - 1)
            width = imageWidth - left - 1;
        if (top + height > imageHeight - 1)
            height = imageHeight - top - 1;
        // A region starting beyond the image has a width or height of zero or less by now and is
        // dropped here too.
        if (width >= 5 && height >= 5)
        {
            region = cv::Rect(left, top, width, height);
            if (fullResolution)
            {
                regionColumns = width;
                regionRows = height;
                regionPointers.resize(size_t(width));
                for (int c = 0; c < width; ++c)
                    regionPointers[size_t(c)] = columnPointers[size_t(left + c)] + top;
            }
            else
            {
                // A small region of a large image keeps its detail: sampled from the image itself.
                const cv::Mat regionSamples = reduced(gray8(region));
                regionColumns = regionSamples.cols;
                regionRows = regionSamples.rows;
                fillColumns(regionSamples, regionValues, regionPointers);
            }
        }
    }
    return Status::Ok;
}

void ovPlotGrid::invert()
{
    if (values.empty())
        return;
    // Column by column: a whole image may hold more values than one matrix row can address.
    for (double* column : columnPointers)
    {
        cv::Mat view(1, rows, CV_64F, column);
        cv::subtract(cv::Scalar(255.0), view, view);
    }
    // Filled only when the image was shrunk. At full resolution the region points into `values`,
    // which the loop has already inverted.
    if (!regionValues.empty())
    {
        cv::Mat view(1, int(regionValues.size()), CV_64F, regionValues.data());
        cv::subtract(cv::Scalar(255.0), view, view);
    }
}

void ovPlotGrid::clear()
{
    columns = rows = imageWidth = imageHeight = regionColumns = regionRows = 0;
    // Swapping with a temporary gives the memory back; std::vector::clear() would keep the
    // capacity.
    std::vector<double>().swap(values);
    std::vector<double>().swap(regionValues);
    std::vector<double*>().swap(columnPointers);
    std::vector<double*>().swap(regionPointers);
    region = cv::Rect();
}

size_t ovPlotGrid::bytes() const
{
    return (values.capacity() + regionValues.capacity()) * sizeof(double) +
           (columnPointers.capacity() + regionPointers.capacity()) * sizeof(double*);
}
