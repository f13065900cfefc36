/*
 * Checks names and turns them into template paths; templateFilePath repeats the isSafeName check
 * itself, so callers may pass raw text and test for an empty result.
 */
#include "docks/ovTemplateNames.h"

#include <QDir>
#include <QFileInfo>

bool ovTemplateNames::isSafeName(const QString& name)
{
    if (name.isEmpty() || name.trimmed() != name || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name)
    {
        if (c.category() == QChar::Other_Control || forbidden.contains(c))
            return false;
    }
    return true;
}

QString ovTemplateNames::templateFilePath(const QString& folder, const QString& name)
{
    if (!isSafeName(name))
        return QString();
    const QDir dir(folder);
    const QString path = QDir::cleanPath(dir.absoluteFilePath(name + QStringLiteral(".xml")));
    // Both sides are absolute and cleaned, so the file's parent must equal the folder exactly.
    if (QFileInfo(path).absolutePath() != QDir::cleanPath(dir.absolutePath()))
        return QString();
    return path;
}
