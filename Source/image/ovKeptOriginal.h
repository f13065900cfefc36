// The pixels an image was read or made with, kept beside it while the pixels it holds are derived
// from them (a template's preprocessing script, a filter, an alignment). A template's original
// has one home: its file holds it, the image keeps it here beside the scripted copy it works
// with, and template and scene writers store it rather than the copy.
#pragma once

#include <QtGlobal>

#include <opencv2/core.hpp>

class ovImage;

namespace ovKeptOriginal {
// The kept pixels; empty while the pixels the image holds are the original ones.
cv::Mat pixels(const ovImage* image);
bool isKept(const ovImage* image);
// Keeps `pixels` (shared, never written) beside the image, which owns them from now on.
void keep(ovImage* image, const cv::Mat& pixels);
// The image holds its original pixels again (or will read them again from its file).
void drop(ovImage* image);
// The pixels held lie in another frame than the kept ones (an accepted alignment moved them), so
// the kept ones cannot stand in for them under the same tools. False while nothing is kept.
bool isWarped(const ovImage* image);
void setWarped(ovImage* image, bool warped);
// Bytes of pixel data the image holds: its pixels, its 8-bit copy and the kept original, each
// buffer counted once however many of them share it. What the template budget weighs.
qint64 heldPixelBytes(ovImage* image);
} // namespace ovKeptOriginal
