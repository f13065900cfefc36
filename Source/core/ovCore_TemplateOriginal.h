// A template's original pixels and its alignment script have one owner: the file holds the
// original, the image keeps it beside the scripted copy that alignment and inspection use
// (image/ovKeptOriginal.h), and the script runs once, on that copy, whichever road read, made or
// changed the template. The image manager's writers and readers go through these.
#pragma once

#include <opencv2/core.hpp>

class ovImage;
class ovCore_ImageManager;

namespace ovTemplateOriginal {
// The pixels an image was read or made with (read from its file when it was never shown).
cv::Mat originalPixels(ovImage* image);
// What a template or scene file stores of the image: a template's original, and a board's pixels
// before a template's script (unless an alignment moved them); else the pixels it holds.
cv::Mat pixelsToStore(ovImage* image);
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
