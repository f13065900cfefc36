#include "core/ovCore_OutsideWrites.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {
// Far more links in a row than the system itself follows.
constexpr int kMaxLinkHops = 64;

struct Identity
{
    bool known = false;
    quint64 device = 0;
    quint64 inode = 0;
    quint64 links = 0;
};

// What the system finds at the name, every link on the way and at its end followed: the name
// is given to the system as it is spelt, so ".." parts are taken after the links before them, as
// a write would take them.
Identity identityOf(const QString& path)
{
    Identity identity;
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return identity;
    identity.known = true;
    identity.device = quint64(st.st_dev);
    identity.inode = quint64(st.st_ino);
    identity.links = quint64(st.st_nlink);
    return identity;
}

bool isFolder(const Identity& identity, const ovOutsideWrites::TemplateFolder& folder)
{
    return identity.known && folder.known && identity.device == folder.device && identity.inode == folder.inode;
}

// The folder part of a name as it is spelt, nothing cleaned away.
QString speltFolder(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// Every folder a writer may put the file (or the file it writes beside it first) into: the
// folder as the system resolves the spelling, the folder of Qt's cleaned absolute spelling
// (which some writers use, and which takes ".." before the links), and, where links stand at the
// name, the folder of each file they lead to (a saved file replaces the file a link leads to).
QStringList foldersWrittenInto(const QString& path)
{
    QStringList folders{speltFolder(path)};
    QFileInfo file(path);
    folders << file.absolutePath();
    for (int hop = 0; hop < kMaxLinkHops && file.isSymLink(); ++hop)
    {
        file.setFile(file.symLinkTarget());
        folders << file.absolutePath();
    }
    folders.removeDuplicates();
    return folders;
}
} // namespace

namespace ovOutsideWrites {
TemplateFolder templateFolder()
{
    TemplateFolder folder;
    folder.path = ovSettings::instance()->templateDir();
    const Identity identity = identityOf(folder.path);
    folder.known = identity.known && QFileInfo(folder.path).isDir();
    folder.device = identity.device;
    folder.inode = identity.inode;
    return folder;
}

QString templateRefusal(const QString& path, const TemplateFolder& folder)
{
    if (!folder.known || path.isEmpty())
        return QString();
    const QString shown = QDir::toNativeSeparators(folder.path);
    for (const QString& written : foldersWrittenInto(path))
        if (isFolder(identityOf(written), folder))
            return QCoreApplication::translate(
                       "ovOutsideWrites",
                       "lies in the template folder %1, whose files only the template library writes.")
                .arg(shown);
    // A file of the folder may have another name elsewhere (a hard link): writing through that
    // name would change the template's file in place. A file with one name cannot be one.
    for (const QString& name : {path, QFileInfo(path).absoluteFilePath()})
    {
        const Identity target = identityOf(name);
        if (!target.known || target.links < 2)
            continue;
        const QDir templates(folder.path);
        for (const QString& entry : templates.entryList(QDir::Files | QDir::Hidden | QDir::System))
        {
            const Identity file = identityOf(templates.filePath(entry));
            if (file.known && file.device == target.device && file.inode == target.inode)
                return QCoreApplication::translate("ovOutsideWrites",
                                                   "is the same file as %1 in the template folder, whose files only "
                                                   "the template library writes.")
                    .arg(QDir::toNativeSeparators(templates.filePath(entry)));
        }
    }
    return QString();
}

QString templateRefusal(const QString& path)
{
    return templateRefusal(path, templateFolder());
}

QString refuseWrite(const QString& what, const QString& path, const TemplateFolder& folder)
{
    const QString cause = templateRefusal(path, folder);
    if (cause.isEmpty())
        return QString();
    const QString sentence = QCoreApplication::translate("ovOutsideWrites", "%1 refused: %2 %3")
                                 .arg(what, QDir::toNativeSeparators(path), cause);
    ovLog::log(sentence, 2);
    return sentence;
}

QString refuseWrite(const QString& what, const QString& path)
{
    return refuseWrite(what, path, templateFolder());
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
    // A template changes only through the template library: no request writes beside its files.
    return templateRefusal(path);
}
} // namespace ovOutsideWrites
