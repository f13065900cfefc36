// Ways to make a store's file fail under a running program, as a test makes them: damaged in
// place, cut short, removed, replaced, a folder that cannot be written (a file where the folder
// should be, which the administrator cannot bypass either) and a full disk (ovFileSizeLimit.h).
#pragma once

#include "ovFileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace storeFaults {
// Bytes that are no database and no settings file.
inline QByteArray garbage()
{
    return QByteArray("\x13\x37 this is not what was stored here \xff\xfe\x00\x01", 40).repeated(300);
}

// Overwrites the file where it is (the same file, new contents).
inline bool overwriteInPlace(const QString& path, const QByteArray& bytes = garbage())
{
    QFile file(path);
    return file.exists() && file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Puts another file in its place (a copy from elsewhere renamed over it).
inline bool replace(const QString& path, const QByteArray& bytes = garbage())
{
    const QString other = path + QStringLiteral(".other");
    QFile file(other);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return ::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0;
}

// Cuts the file to half its size.
inline bool cutShort(const QString& path)
{
    QFile file(path);
    return file.size() > 1 && file.resize(file.size() / 2);
}

// The files set aside beside `path` as damaged ("<name>.damaged-<time>").
inline QStringList damagedBeside(const QString& path)
{
    const QFileInfo info(path);
    QStringList out;
    for (const QString& name :
         QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files))
        if (!name.endsWith(QLatin1String("-journal")))
            out << info.absolutePath() + QLatin1Char('/') + name;
    return out;
}

inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder nothing can be written into while it lives: the folder is moved away and a file put
// in its place; unblock() (or the end of its life) brings the folder back as it was.
class BlockedFolder
{
public:
    explicit BlockedFolder(const QString& folder)
        : m_folder(QDir::cleanPath(folder)), m_away(m_folder + QStringLiteral(".away"))
    {}
    ~BlockedFolder() { unblock(); }
    BlockedFolder(const BlockedFolder&) = delete;
    BlockedFolder& operator=(const BlockedFolder&) = delete;

    bool block()
    {
        if (m_blocked || !QDir().rename(m_folder, m_away))
            return false;
        QFile file(m_folder);
        m_blocked = file.open(QIODevice::WriteOnly) && file.write("not a folder") > 0;
        return m_blocked;
    }
    bool unblock()
    {
        if (!m_blocked)
            return true;
        m_blocked = false;
        return QFile::remove(m_folder) && QDir().rename(m_away, m_folder);
    }
    // Where the folder's files are while it is blocked.
    QString away() const { return m_away; }

private:
    QString m_folder;
    QString m_away;
    bool m_blocked = false;
};
} // namespace storeFaults
