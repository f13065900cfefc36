#pragma once

#include "base/ovExecutor.h"

#include "image/ovImage.h"
#include "image/ovImageRendering.h"

#include <QString>

#include <opencv2/core.hpp>

#include <functional>

// What a line's boards need beside the window before the board inspection judges them (the one
// road, ovCore_BoardInspector): the thread their files are read on, their templates' pictures
// read there, and their first picture drawn off the window's thread.
namespace ovCore_BoardJudging {
// The thread a line's board files are read and decoded on (and the files of a request's import
// looked through), one after another in the order the requests came; it ends with the program, a
// read under way waited for. The one way to it: whoever owns the program's pools answers here.
ovWorkPool* readPool();

// A template the library only listed made ready to judge boards, the window decoding nothing:
// its picture is decoded, and drawn, on the read thread (after what was given to it before), and
// its file's tools are read on the window's thread once the picture has come (the image
// manager's readListedTemplate with that picture). `then` follows on the window's thread with
// whether the template is ready; one removed meanwhile is not. The template is held while its
// picture is read. A template read already answers before the call returns; a second request for
// a template whose picture is being read waits for that read. Window's thread only.
void readTemplatePicture(ovImage* templ, std::function<void(bool ready)> then);

// The pixels of a listed board that has none (its showing was given up, or it was listed unread)
// read from its file on the read thread, after what was given to it before, and taken in on the
// window's thread; the window decodes nothing. `then` follows on the window's thread with
// whether the board has its pixels; a board closed meanwhile has none. Window's thread only.
void readBoardPicture(ovImage* board, std::function<void(bool read)> then);

// The picture a new image of grey `pixels` first shows (the window 0 to 255 for 8-bit samples,
// the data range for deeper ones), drawn on any thread; nothing when the pixels are of another
// kind or the memory for it is short (the image then draws it itself).
void drawNewPicture(const cv::Mat& pixels, const ovImageRender::Adjustment& adjustment, ovImage::ShownPicture& shown);
} // namespace ovCore_BoardJudging
