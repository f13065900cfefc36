#pragma once

#include "base/ovExecutor.h"

#include "image/ovImage.h"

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
} // namespace ovCore_BoardJudging
