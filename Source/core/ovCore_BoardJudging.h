#pragma once

#include "base/ovExecutor.h"

#include "image/ovImage.h"
#include "image/ovImageRendering.h"

#include <QString>

#include <opencv2/core.hpp>

#include <functional>

// The PCB tab's judging of a line's boards without waiting for the verdict, the one road every
// request that judges a board takes. Installed by the tab, which removes both (empty) before it
// goes.
namespace ovCore_BoardJudging {
// A board loaded and judged: the file read as a new image (its pixels `read` already when not
// empty), listed, and judged with the chosen template on worker threads while the window goes
// on (`shown`, when not null, the picture drawn of `read` beside the window, which the new image
// takes as its own); with `templateFound` false it gets the verdict of a board no template
// judged. `done` follows on the window's thread once the board is judged, in the order the
// boards came, with the image, or null when nothing was read.
using Judge = std::function<void(const QString& path, const cv::Mat& read, const ovImage::ShownPicture* shown,
                                 bool templateFound, std::function<void(ovImage*)> done)>;
Judge& judge();

// A board listed already judged the same way with the chosen template (mapped afresh). `done`
// follows on the window's thread with true once a template's judgement is on the board; false
// when none could be given (no template chosen, the board or its template closed meanwhile, the
// judging stopped, the board not aligned to the template), said in the log.
using JudgeListed = std::function<void(ovImage* image, std::function<void(bool judged)> done)>;
JudgeListed& judgeListed();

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
void readTemplateAside(ovImage* templ, std::function<void(bool ready)> then);

// The picture a new image of grey `pixels` first shows (the window 0 to 255 for 8-bit samples,
// the data range for deeper ones), drawn on any thread; nothing when the pixels are of another
// kind or the memory for it is short (the image then draws it itself).
void drawNewPicture(const cv::Mat& pixels, const ovImageRender::Adjustment& adjustment, ovImage::ShownPicture& shown);
} // namespace ovCore_BoardJudging
