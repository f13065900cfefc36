// The steps the image manager takes alike when it lists a template from its file (the head only)
// and when it reads the template whole. Each tells its failure in the log, so the user learns why
// a template did not open.
#pragma once

#include "core/ovCore_TemplateFile.h"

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
} // namespace ovCore_TemplateReading
