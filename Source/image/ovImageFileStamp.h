#pragma once

#include <QString>
#include <QVariantList>

class ovImage;

// When an image last read its file (header or pixels): the file's size and modification time
// then, kept with the image. A file written over since, with another size or time, holds another
// picture than the one the image shows.
namespace ovImageFileStamp {
// Called at each read of the image's file.
void note(ovImage* image);
// False for an image without a file or never read from one, and for a file that is gone.
bool changedSinceRead(const ovImage* image);
// What the file at `path` is now (its size and time) as an image's stamps hold it: taken before
// a read made for an image that is built afterwards, and handed to it with what was read.
QVariantList of(const QString& path);
} // namespace ovImageFileStamp
