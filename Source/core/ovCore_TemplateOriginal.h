// A template's original pixels and its alignment script have one owner: the file holds the
// original, the image keeps it beside the scripted copy that alignment and inspection use
// (ovImage::keptOriginal), and the script runs once, on that copy, whichever road read, made or
// changed the template. The image manager's writers and readers go through these.
#pragma once

#include "mtbase/ovMTBase.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QTransform>

#include <opencv2/core.hpp>

class ovImage;
class ovCore_ImageManager;

namespace ovTemplateOriginal {
// The pixels an image was read or made with (read from its file when it was never shown).
cv::Mat originalPixels(ovImage* image);
// What a template or scene file stores of the image: a template's original, and a board's pixels
// as read, before a template's script and alignment; else the pixels it holds (a board's own
// filter steps are the user's).
cv::Mat pixelsToStore(ovImage* image);
// The script that made the pixels a board holds from its original (its template's, copied onto
// it when it was judged); empty when the pixels are the board's as read.
QString scriptOfPixels(const ovImage* image);
// Where a point of the pixels an accepted alignment moved lies on the original the image was read
// with; the identity while the pixels were not moved.
QTransform toOriginalFrame(const ovImage* image);
// Moves the tools by `map` (their control points, seen from the picture), keeping each one's own
// turn; returns their geometry before, for putBack.
using ToolGeometries = QList<QPair<QPointer<ovMTBase>, ovMTBase::Geometry>>;
ToolGeometries moveTools(const QList<ovMTBase*>& tools, const QTransform& map);
void putBack(const ToolGeometries& before);
// Gives the image the pixels it was read or made with: the kept ones, else its picture file read
// again. False, the image unchanged, when it has neither (clipboard, capture, a RAW sized by
// hand). A board is no longer marked as transformed by a template afterwards.
bool restoreOriginalPixels(ovImage* image);
// Replace Image: the pixels become the template's original, written first by the template writer
// in a picture type that holds them (16-bit grey goes to TIFF, and the file's picture type
// follows; a JPEG template then holds what its file gives), then the template's script runs on
// them. On a failed write the template stays as it was. Needs the template rights.
bool replacePicture(ovCore_ImageManager* manager, ovImage* templ, const cv::Mat& pixels);
} // namespace ovTemplateOriginal
