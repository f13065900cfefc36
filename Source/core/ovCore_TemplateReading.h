// The steps the image manager takes alike when it lists a template from its file (the head only)
// and when it reads the template whole. Each tells its failure in the log, so the user learns why
// a template did not open.
#pragma once

#include "core/ovCore_TemplateFile.h"
#include "image/ovImage.h"

#include <QString>

class QFile;
class QFileInfo;

namespace ovCore_TemplateReading {
// Opens the template's XML file for reading; false, without a word, for a file that is no XML
// file. Only a regular file is read: the template folder may be shared, and a pipe put there
// under a template's name would block the reader for good.
bool open(const QFileInfo& xml, QFile& file);

// True when the file was parsed. More tools than an image holds cannot all be read; keeping a
// part would let the template judge boards with robots missing, and a later save would drop the
// others from the file, so such a file is refused whole.
bool parsed(ovCore_TemplateFile::Parsed result, const QFileInfo& xml, const QString& error, int line);

// The picture beside the XML file under the template's name, of the type the file names (bmp
// for a type not known, as the type becomes part of a path); empty when there is no such file.
QString picture(const QFileInfo& xml, QString type);

// A template's picture decoded, and drawn, beside the window before its file is read.
struct PictureAhead
{
    QString path;
    ovImage::FileRead file;
    ovImage::ShownPicture drawn;
};
// The picture a read of a template (into the template listed from that file) takes instead of
// decoding the file; set only while such a read is finished, on the window's thread.
const PictureAhead*& pictureAhead();
} // namespace ovCore_TemplateReading
