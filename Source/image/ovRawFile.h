#pragma once

#include <QString>

#include <opencv2/core.hpp>

// Headerless RAW files as X-ray detectors write them: samples only, rows one after another,
// stored byte order kept. Sizes are checked in 64-bit arithmetic against bounded dimensions
// and against the file before anything is allocated.
namespace ovRawFile {
enum Status
{
    Ok = 0,
    CannotOpen,
    BadName,       // the name carries no usable "..._WxH" size
    BadDimensions, // zero, or larger than kMaxDimension
    SizeMismatch,  // the file does not hold the pixels the size asks for
    ReadError
};

constexpr int kMaxDimension = 65535;

// Width and height from a name whose base splits at "_" into more than two parts, the last
// being "<width>x<height>" (lower-case x). False when the name breaks the rule.
bool sizeFromName(const QString& path, int& width, int& height);

// 16-bit unsigned pixels sized by the file name; bytes after the pixels are ignored.
Status readNamed(const QString& path, cv::Mat& pixels, QString* error = nullptr);

// Pixels of a size given by the user: typeIndex 0 is 8-bit, 1 is 16-bit unsigned. The file
// must hold exactly the bytes of that size.
Status readSized(const QString& path, int width, int height, int typeIndex, cv::Mat& pixels);

// Bytes a size needs (0 for a bad type or dimensions); 64-bit so no product overflows.
qint64 expectedBytes(int width, int height, int typeIndex);
} // namespace ovRawFile
