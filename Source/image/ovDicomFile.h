#pragma once

#include <QString>

#include <opencv2/core.hpp>

// DICOM pixels through DCMTK's renderer (first frame, DCMTK's default output, no VOI window
// set). Monochrome data of up to 8 bits become CV_8UC1, of 9 to 16 bits CV_16UC1 holding the
// stored value range; colour data become CV_8UC3 in B, G, R order.
namespace ovDicomFile {
enum Status
{
    Ok = 0,
    CannotRead,
    Unsupported
};

Status read(const QString& path, cv::Mat& pixels);
} // namespace ovDicomFile
