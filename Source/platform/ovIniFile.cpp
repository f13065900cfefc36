#include "platform/ovIniFile.h"

#include <QFile>
#include <QFileInfo>

namespace ovIniFile {
namespace {
bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// The text with the INI format's escapes resolved as QSettings resolves them in values:
// "\x" and octal escapes of any length (kept to 16 bits), the named escapes, a backslash
// before a line end joining the lines, any other escaped character dropped, and quotes
// removed. Separators (line ends, "=", ",", ";") stay, so a value never runs into another.
QString unescaped(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    const int n = bytes.size();
    int i = 0;
    while (i < n)
    {
        const char c = bytes.at(i++);
        if (c == '"')
            continue;
        if (c != '\\')
        {
            out.append(QChar(ushort(uchar(c))));
            continue;
        }
        if (i >= n)
            break;
        const char e = bytes.at(i++);
        switch (e)
        {
        case 'a': out.append(QChar('\a')); continue;
        case 'b': out.append(QChar('\b')); continue;
        case 'f': out.append(QChar('\f')); continue;
        case 'n': out.append(QChar('\n')); continue;
        case 'r': out.append(QChar('\r')); continue;
        case 't': out.append(QChar('\t')); continue;
        case 'v': out.append(QChar('\v')); continue;
        case '"':
        case '?':
        case '\'':
        case '\\': out.append(QChar(ushort(uchar(e)))); continue;
        default: break;
        }
        if (e == 'x')
        {
            if (i >= n || !isHex(bytes.at(i)))
                continue;
            quint32 value = 0;
            while (i < n && isHex(bytes.at(i)))
                value = (value << 4) + quint32(hexValue(bytes.at(i++)));
            out.append(QChar(ushort(value & 0xffff)));
        }
        else if (isOctal(e))
        {
            quint32 value = quint32(e - '0');
            while (i < n && isOctal(bytes.at(i)))
                value = (value << 3) + quint32(bytes.at(i++) - '0');
            out.append(QChar(ushort(value & 0xffff)));
        }
        else if (e == '\n' || e == '\r')
        {
            if (i < n && (bytes.at(i) == '\n' || bytes.at(i) == '\r') && bytes.at(i) != e)
                ++i;
        }
        // Any other escaped character is dropped, as QSettings drops it.
    }
    return out;
}
} // namespace

bool isSafeText(const QByteArray& bytes, QString* reason)
{
    if (bytes.size() > kMaxBytes)
    {
        if (reason)
            *reason = QStringLiteral("larger than %1 bytes").arg(kMaxBytes);
        return false;
    }
    // Looked for anywhere, not only at the start of a value: keys and comments never hold
    // these words either, and a wider search cannot be fooled by a subtle split of values.
    const QString text = unescaped(bytes);
    for (const QLatin1String marker : {QLatin1String("@Variant("), QLatin1String("@DateTime(")})
    {
        if (text.contains(marker))
        {
            if (reason)
                *reason = QStringLiteral("holds a value of the form %1...)").arg(marker);
            return false;
        }
    }
    return true;
}

bool isSafeFile(const QString& path, QString* reason)
{
    QFile file(path);
    if (!file.exists())
        return true;
    if (file.size() > kMaxBytes)
    {
        if (reason)
            *reason = QStringLiteral("larger than %1 bytes").arg(kMaxBytes);
        return false;
    }
    // A file that cannot be opened is read by QSettings as empty: nothing in it can harm.
    if (!file.open(QIODevice::ReadOnly))
        return true;
    return isSafeText(file.read(kMaxBytes + 1), reason);
}

bool setAsideIfDamaged(const QString& path, QString* reason, QString* asidePath)
{
    QString why;
    if (!QFileInfo(path).isFile() || isSafeFile(path, &why))
        return false;
    const QString aside = path + QStringLiteral(".damaged");
    QFile::remove(aside);
    const bool moved = QFile::rename(path, aside);
    if (!moved)
        QFile::remove(path);
    if (reason)
        *reason = why;
    if (asidePath)
        *asidePath = moved ? aside : QString();
    return true;
}
} // namespace ovIniFile
