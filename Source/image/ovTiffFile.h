#pragma once

#include <QByteArray>

#include <opencv2/core.hpp>

// 16-bit grey TIFF pictures that carry extra samples (a grey channel with an alpha channel, as
// some detector programs write them). OpenCV's reader turns these into 8-bit RGBA and so loses
// the depth; this reader keeps the grey samples at 16 bits.
namespace ovTiffFile
{
// Reads uncompressed, interleaved 16-bit grey data (one to four samples per pixel, the first
// one grey) of the first picture of a TIFF held in `bytes`. `out` becomes CV_16UC1 (CV_16SC1
// for signed samples). False, with `out` empty, for anything else or a damaged file: a tag
// given twice, or strips that the file does not hold whole. Nothing is allocated before the
// strips are known to be there, and never more than `maxPixelBytes` for the grey picture.
bool readGrey16(const QByteArray& bytes, cv::Mat& out, qint64 maxPixelBytes = qint64(1) << 31);
} // namespace ovTiffFile
