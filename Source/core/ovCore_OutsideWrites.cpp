#include "core/ovCore_OutsideWrites.h"

#include "base/ovSettings.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The path with every link resolved as far as it exists: the part that does not exist yet is
// put back as it is spelt.
QString resolved(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!existing.isEmpty() && !QFileInfo::exists(existing))
    {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return QDir::cleanPath(path);
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest);
}
} // namespace

namespace ovOutsideWrites {
bool isInsideTemplateFolder(const QString& path)
{
    const QString folder = ovSettings::instance()->templateDir();
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString templates = resolved(folder);
    const QString target = resolved(path);
    return target == templates || target.startsWith(templates + QLatin1Char('/'));
}

QString refusal(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return QStringLiteral("not an absolute path");
    if (QDir::fromNativeSeparators(path).split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QStringLiteral("contains \"..\"");
    const QFileInfo target(path);
    if (target.fileName().isEmpty())
        return QStringLiteral("names no file");
    if (!QFileInfo(target.absolutePath()).isDir())
        return QStringLiteral("its folder does not exist");
    // A linked folder would lead the write anywhere its owner points it.
    if (QFileInfo(target.absolutePath()).canonicalFilePath() != QDir::cleanPath(target.absolutePath()))
        return QStringLiteral("its folder is reached through a symbolic link");
    if (target.isSymLink())
        return QStringLiteral("is a symbolic link");
    if (target.exists() && !target.isFile())
        return QStringLiteral("is not a file");
    // A template changes only through its editor: no request writes beside its files.
    if (isInsideTemplateFolder(path))
        return QStringLiteral("lies inside the template folder");
    return QString();
}
} // namespace ovOutsideWrites
