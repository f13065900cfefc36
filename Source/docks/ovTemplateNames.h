#pragma once

#include <QString>

// Names that become file names in the template folder (template names, group names typed
// by the user, names read from the library index). The folder may be shared between
// machines, so a name must never reach outside it.
namespace ovTemplateNames {
// Not empty, no path separator, no "..", no character that a file name cannot hold on
// either of the systems that share template folders, no control character, no blank at
// either end.
bool isSafeName(const QString& name);

// The path of `<name>.xml` inside `folder`, or an empty text when the name is not safe or
// the result would lie outside the folder.
QString templateFilePath(const QString& folder, const QString& name);
} // namespace ovTemplateNames
