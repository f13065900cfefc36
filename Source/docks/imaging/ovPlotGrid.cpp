#include "docks/imaging/ovPlotGrid.h"

ovPlotGrid::Status ovPlotGrid::build(const cv::Mat& gray8, const cv::Rect2d* roi)
{
    clear();
    if (gray8.empty())
        return Status::EmptyInput;
    if (gray8.type() != CV_8UC1)
        return Status::UnsupportedType;
    columns = gray8.cols;
    rows = gray8.rows;
    // Transposed once into doubles: row x of the transpose is column x of the image.
    cv::Mat transposed;
    cv::transpose(gray8, transposed);
    values.resize(size_t(columns) * size_t(rows));
    cv::Mat view(columns, rows, CV_64F, values.data());
    transposed.convertTo(view, CV_64F);
    columnPointers.resize(size_t(columns));
    for (int x = 0; x < columns; ++x)
        columnPointers[size_t(x)] = values.data() + size_t(x) * size_t(rows);

    if (roi)
    {
        const int left = std::max(0, static_cast<int>(roi->x));
        const int top = std::max(0, static_cast<int>(roi->y));
        int width = static_cast<int>(roi->width);
        int height = static_cast<int>(roi->height);
        if (left + width >= columns - 1)
            width = columns - left - 1;
        if (top + height > rows - 1)
            height = rows - top - 1;
        if (width >= 5 && height >= 5)
        {
            region = cv::Rect(left, top, width, height);
            regionPointers.resize(size_t(width));
            for (int c = 0; c < width; ++c)
                regionPointers[size_t(c)] = columnPointers[size_t(left + c)] + top;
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
}

void ovPlotGrid::clear()
{
    columns = rows = 0;
    std::vector<double>().swap(values);
    std::vector<double*>().swap(columnPointers);
    std::vector<double*>().swap(regionPointers);
    region = cv::Rect();
}

size_t ovPlotGrid::bytes() const
{
    return values.capacity() * sizeof(double) +
           (columnPointers.capacity() + regionPointers.capacity()) * sizeof(double*);
}
