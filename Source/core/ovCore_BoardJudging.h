#pragma once

#include "image/ovImage.h"

#include <QString>

#include <opencv2/core.hpp>

#include <functional>

class QThreadPool;

// The PCB tab's loading of a line's board without waiting for its verdict: the file read as a new
// image (its pixels `read` already when not empty), listed, and judged with the chosen template
// on worker threads while the window goes on (`shown`, when not null, the picture drawn of
// `read` beside the window, which the new image takes as its own); `done` follows on the window's thread once the
// board is judged (at once when there is no template to judge it with), with the image, or null
// when nothing was read. Installed by the tab, which removes it (empty) before it goes.
namespace ovCore_BoardJudging {
using Judge = std::function<void(const QString& path, const cv::Mat& read, const ovImage::ShownPicture* shown,
                                 std::function<void(ovImage*)> done)>;
Judge& judge();
// The thread a line's board files are read and decoded on, one after another in the order the
// requests came; it ends with the program, a read under way waited for.
QThreadPool* readPool();
} // namespace ovCore_BoardJudging
