// Files a request from outside (the remote line) names for ORVI to write: one check for every
// such write, so that no request reaches a template's files, whatever it is meant to write.
#pragma once

#include <QString>

namespace ovOutsideWrites {
// Why ORVI may not write the file: spelt as an absolute path without "..", in an existing folder
// reached through no symbolic link, not itself a link or other than a regular file, and, with
// every link resolved, not inside the template folder. Empty when it may.
QString refusal(const QString& path);
// The path, its links resolved as far as it exists, lies in the template folder or below it.
bool isInsideTemplateFolder(const QString& path);
} // namespace ovOutsideWrites
