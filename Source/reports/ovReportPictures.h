// The picture of an image as the user sees it, for printed pages.
#pragma once

#include <QPixmap>
#include <QSize>

class ovImage;

namespace ovReportPictures {
// The image's displayed pixels at most `bound` large (its full size for an empty bound), with
// its tools drawn over it when it is on show. What the views show is left as it is.
QPixmap render(ovImage* image, const QSize& bound = QSize());
} // namespace ovReportPictures
