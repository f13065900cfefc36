// What this process has read so far, counted by the kernel (/proc/self/io): every thread's reads,
// whatever reader made them, so a test can tell how often a file was read.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace ovTest {
// The bytes read so far (read calls included that the page cache served); -1 when the kernel does
// not say.
inline qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}
} // namespace ovTest
