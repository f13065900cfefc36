#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <opencv2/core.hpp>

// The image filters that a template's preprocessing script names, and the interpreter of that
// script. Each filter works on OpenCV matrices, keeps the type of its input, and returns false
// (writing nothing) when it cannot take the input or its parameters.
namespace ovImageFilters {
// Every value becomes round(a * v + b) (halves to even), saturated to the type's range.
// 8-bit (1, 3 or 4 channels), 16-bit unsigned and 16-bit signed images.
bool contrast(cv::Mat& image, double a, double b);

// Natural cubic spline second derivatives of control points sorted by x.
QVector<double> splineSecondDerivatives(const QVector<QPointF>& sorted);
// The tone curve sampled at every integer input from 0 up to the type's maximum (exclusive).
QVector<QPointF> curvePoints(QVector<QPointF> points, int cvType);
// A tone curve through the control points applied as a lookup table (8-bit and 16-bit
// unsigned images); fewer than two points or an empty source write nothing.
bool curves(const cv::Mat& source, cv::Mat& destination, const QVector<QPointF>& points);

// Canny edge image (aperture 3, L1 norm); 16-bit input is saturated to 8 bits first.
bool edgeDetection(const cv::Mat& source, cv::Mat& destination, int low, int high);
// Square Gaussian kernel; an even size or sigma is made odd.
bool gaussianBlur(const cv::Mat& source, cv::Mat& destination, int size, int sigma);
// Bitwise inversion of an integer image.
bool invert(const cv::Mat& source, cv::Mat& destination);
// Unsharp masking: source * (1 + amount) - blur(radius) * amount. Where |source - blur| is
// below `threshold` the source value is kept, so flat noise is not amplified.
bool sharpen(const cv::Mat& source, cv::Mat& destination, double amount, double radius, int threshold);
// Fixed threshold of OpenCV type 0 (binary), 1 (inverted binary), 3 (to zero) or 4 (inverted
// to zero); any other type writes nothing.
bool threshold(const cv::Mat& source, cv::Mat& destination, int value, int maximum, int type);
// Rotation clockwise on screen by `angle` degrees about (cols / 2, rows / 2), same size,
// bilinear, uncovered pixels black.
bool rotate(cv::Mat& image, int angle);
// Gaussian blur with size and sigma made odd; vertical sigma follows the horizontal one.
bool smooth(cv::Mat& image, int size, int sigma);

// What a script run did: lines applied, and lines recognised but refused (values out of range,
// or a filter that failed on this image), each with the reason.
struct ScriptReport
{
    int applied = 0;
    QStringList refused;
};

// Runs the script's lines in order on `pixels` (changed in place). Empty lines, unknown names
// and lines with the wrong number of parts are skipped silently, as the script format says;
// recognised lines whose values are out of range are skipped and listed in the report.
ScriptReport runScript(cv::Mat& pixels, const QString& script);
} // namespace ovImageFilters
