#include "platform/ovIniFile.h"
#include "platform/ovRegularFile.h"
#include "platform/ovSaveFile.h"
#include "platform/ovSharedFolderFiles.h"

#include "base/ovLog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QRect>
#include <QSaveFile>
#include <QSize>
#include <QTemporaryDir>

#include <cstdio>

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
        case 'a':
            out.append(QChar('\a'));
            continue;
        case 'b':
            out.append(QChar('\b'));
            continue;
        case 'f':
            out.append(QChar('\f'));
            continue;
        case 'n':
            out.append(QChar('\n'));
            continue;
        case 'r':
            out.append(QChar('\r'));
            continue;
        case 't':
            out.append(QChar('\t'));
            continue;
        case 'v':
            out.append(QChar('\v'));
            continue;
        case '"':
        case '?':
        case '\'':
        case '\\':
            out.append(QChar(ushort(uchar(e))));
            continue;
        default:
            break;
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
    QByteArray bytes;
    ovRegularFile::Error error = ovRegularFile::Error::None;
    if (ovRegularFile::read(path, &bytes, kMaxBytes, &error))
        return isSafeText(bytes, reason);
    switch (error)
    {
    case ovRegularFile::Error::NotRegular:
        // A pipe would block QSettings in open() or read() for good.
        if (reason)
            *reason = QStringLiteral("not a regular file");
        return false;
    case ovRegularFile::Error::TooLarge:
        if (reason)
            *reason = QStringLiteral("larger than %1 bytes").arg(kMaxBytes);
        return false;
    default:
        // Missing or unreadable: QSettings reads it as empty, nothing in it can harm.
        return true;
    }
}

namespace {
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A key or section name as QSettings decodes it: "%XX" and "%UXXXX" escapes, "\\" for "/".
QString decodedKey(const QByteArray& raw)
{
    QString out;
    const QByteArray key = raw.trimmed();
    for (int i = 0; i < key.size(); ++i)
    {
        const char c = key.at(i);
        if (c == '\\')
            out += QLatin1Char('/');
        else if (c == '%' && i + 5 < key.size() && key.at(i + 1) == 'U')
        {
            bool ok = false;
            const ushort code = key.mid(i + 2, 4).toUShort(&ok, 16);
            out += ok ? QChar(code) : QLatin1Char('%');
            if (ok)
                i += 5;
        }
        else if (c == '%' && i + 2 < key.size())
        {
            bool ok = false;
            const ushort code = key.mid(i + 1, 2).toUShort(&ok, 16);
            out += ok ? QChar(code) : QLatin1Char('%');
            if (ok)
                i += 2;
        }
        else
            out += QChar(ushort(uchar(c)));
    }
    return out;
}

// The entries of INI text: each a section line, a comment or a "key=value" entry with its
// continuation lines, split where QSettings ends a line (a line end outside quotes that no
// backslash escapes; a comment runs to its line end).
QList<QByteArray> entriesOf(const QByteArray& bytes)
{
    QList<QByteArray> entries;
    const int n = bytes.size();
    int i = 0;
    while (i < n)
    {
        while (i < n && isBlank(bytes.at(i)))
            ++i;
        if (i >= n)
            break;
        const int start = i;
        if (bytes.at(i) == ';')
        {
            while (i < n && bytes.at(i) != '\n' && bytes.at(i) != '\r')
                ++i;
        }
        else
        {
            bool inQuotes = false;
            while (i < n)
            {
                const char c = bytes.at(i);
                if (c == '\\')
                {
                    // Escapes the next character; a line end of two characters joins whole.
                    i += 2;
                    if (i < n && i >= 2 && (bytes.at(i - 1) == '\n' || bytes.at(i - 1) == '\r') &&
                        (bytes.at(i) == '\n' || bytes.at(i) == '\r') && bytes.at(i) != bytes.at(i - 1))
                        ++i;
                    continue;
                }
                if (c == '"')
                    inQuotes = !inQuotes;
                else if ((c == '\n' || c == '\r') && !inQuotes)
                    break;
                ++i;
            }
            i = qMin(i, n);
        }
        entries << bytes.mid(start, i - start);
    }
    return entries;
}

// Where the "=" of an entry is: the first one outside quotes; -1 when there is none.
int equalsOf(const QByteArray& entry)
{
    bool inQuotes = false;
    for (int i = 0; i < entry.size(); ++i)
    {
        const char c = entry.at(i);
        if (c == '\\')
            ++i;
        else if (c == '"')
            inQuotes = !inQuotes;
        else if (c == '=' && !inQuotes)
            return i;
    }
    return -1;
}
} // namespace

Salvage salvage(const QByteArray& bytes)
{
    Salvage result;
    if (bytes.size() > kMaxBytes)
    {
        result.reason = QStringLiteral("larger than %1 bytes").arg(kMaxBytes);
        return result;
    }
    QString section;       // decoded, empty for [General]
    bool sectionOk = true; // false under a section line that is itself damaged
    QStringList allKeys;
    QByteArray kept;
    for (const QByteArray& entry : entriesOf(bytes))
    {
        const bool safe = isSafeText(entry);
        if (entry.startsWith(';'))
        {
            if (safe)
                kept += entry + '\n';
            continue;
        }
        if (entry.startsWith('['))
        {
            const int close = entry.indexOf(']');
            sectionOk = close > 0 && safe;
            section = close > 0 ? decodedKey(entry.mid(1, close - 1)) : QString();
            if (section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
                section.clear();
            if (close < 0)
                ++result.malformed;
            if (sectionOk)
                kept += entry + '\n';
            continue;
        }
        const int equals = equalsOf(entry);
        if (equals <= 0)
        {
            ++result.malformed;
            continue;
        }
        const QString key = section.isEmpty() ? decodedKey(entry.left(equals))
                                              : section + QLatin1Char('/') + decodedKey(entry.left(equals));
        allKeys << key;
        if (safe && sectionOk)
            kept += entry + '\n';
        else if (!result.dropped.contains(key))
            result.dropped << key;
    }
    // The entries were told apart as QSettings tells them; should the kept ones still read as a
    // value of the refused kind together, nothing is kept.
    if (!isSafeText(kept))
    {
        result.dropped = allKeys;
        result.dropped.removeDuplicates();
        result.reason = QStringLiteral("its entries cannot be told apart");
        return result;
    }
    result.text = kept;
    return result;
}

bool setAsideIfDamaged(const QString& path, QString* reason, QString* asidePath)
{
    QString why;
    if (ovRegularFile::check(path) == ovRegularFile::Error::Missing || isSafeFile(path, &why))
        return false;
    const QString aside = path + QStringLiteral(".damaged");
    QFile::remove(aside);
    // rename() moves whatever lies at the name without opening it.
    const bool moved = std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0;
    if (!moved)
        std::remove(QFile::encodeName(path).constData());
    if (reason)
        *reason = why;
    if (asidePath)
        *asidePath = moved ? aside : QString();
    return true;
}
} // namespace ovIniFile

namespace ovIniFile {
namespace {
const char kHexDigits[] = "0123456789ABCDEF";

// Keys and section names: letters, digits and "_-." as they are, "/" as "\\", the rest
// percent-encoded ("%XX" or "%UXXXX"), as QSettings writes them.
void appendEscapedKey(const QString& key, QByteArray& out)
{
    for (const QChar c : key)
    {
        uint ch = c.unicode();
        if (ch == '/')
            out += '\\';
        else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                 ch == '-' || ch == '.')
            out += char(ch);
        else if (ch <= 0xFF)
        {
            out += '%';
            out += kHexDigits[ch / 16];
            out += kHexDigits[ch % 16];
        }
        else
        {
            out += "%U";
            char code[4];
            for (int i = 3; i >= 0; --i, ch >>= 4)
                code[i] = kHexDigits[ch % 16];
            out.append(code, 4);
        }
    }
}

// A value: C escapes for control characters, \\x escapes for anything outside ASCII, quoted
// when it holds ";,=" or starts or ends with a blank.
void appendEscapedString(const QString& text, QByteArray& out)
{
    const int start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (const QChar c : text)
    {
        const uint ch = c.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        if (escapeNextIfDigit && ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F')))
        {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch)
        {
        case '\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F || ch >= 0x7F)
            {
                out += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            }
            else
                out += char(ch);
        }
    }
    if (needsQuotes || (start < out.size() && (out.at(start) == ' ' || out.at(out.size() - 1) == ' ')))
    {
        out.insert(start, '"');
        out += '"';
    }
}

QString variantText(const QVariant& value)
{
    switch (value.userType())
    {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return QLatin1String("@ByteArray(") + QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::QKeySequence: {
        QString text = value.toString();
        if (text.contains(QChar::Null))
            text = QLatin1String("@String(") + text + QLatin1Char(')');
        else if (text.startsWith(QLatin1Char('@')))
            text.prepend(QLatin1Char('@'));
        return text;
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QString::asprintf("@Rect(%d %d %d %d)", r.x(), r.y(), r.width(), r.height());
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QString::asprintf("@Size(%d %d)", s.width(), s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QString::asprintf("@Point(%d %d)", p.x(), p.y());
    }
    default: {
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream.setVersion(QDataStream::Qt_4_0);
            stream << value;
        }
        return QLatin1String("@Variant(") + QLatin1String(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
    }
}

void appendValue(const QVariant& value, QByteArray& out)
{
    // A list of one entry is written as that entry, as QSettings writes it.
    const bool list = value.userType() == QMetaType::QStringList ||
                      (value.userType() == QMetaType::QVariantList && value.toList().size() != 1);
    if (!list)
    {
        appendEscapedString(variantText(value), out);
        return;
    }
    const QVariantList entries = value.toList();
    if (entries.isEmpty())
    {
        out += "@Invalid()";
        return;
    }
    for (int i = 0; i < entries.size(); ++i)
    {
        if (i != 0)
            out += ", ";
        appendEscapedString(variantText(entries.at(i)), out);
    }
}

bool readSaved(QIODevice& device, QSettings::SettingsMap& keys)
{
    // QSettings parses INI text only from a file: it is handed the very file opened here through
    // a link of a name of its own, so nothing is copied and nothing is cached under the store's
    // name while the store itself is being read.
    QTemporaryDir dir;
    auto* file = qobject_cast<QFile*>(&device);
    if (!dir.isValid())
        return false;
    const QString link = dir.filePath(QStringLiteral("store.ini"));
    if (!file || file->handle() < 0 || !QFile::link(QStringLiteral("/proc/self/fd/%1").arg(file->handle()), link))
    {
        const QByteArray bytes = device.readAll();
        QFile copy(link);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush())
            return false;
    }
    QSettings parsed(link, QSettings::IniFormat);
    const QStringList all = parsed.allKeys();
    for (const QString& key : all)
        keys.insert(key, parsed.value(key));
    return parsed.status() == QSettings::NoError;
}

bool writeSaved(QIODevice& device, const QSettings::SettingsMap& keys)
{
    const QByteArray text = iniText(keys);
    if (device.write(text) != text.size())
        return false;
    // The store's save file is committed after this returns true: its last bytes are still in
    // the buffer, and only a flush that succeeds says they are on the disk.
    auto* file = qobject_cast<QFileDevice*>(&device);
    return !file || file->flush();
}
} // namespace

QByteArray iniText(const QSettings::SettingsMap& keys)
{
    // Sections in name order, the root keys first as "[General]".
    QMap<QString, QSettings::SettingsMap> sections;
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
    {
        const int slash = it.key().indexOf(QLatin1Char('/'));
        if (slash < 0)
            sections[QString()].insert(it.key(), it.value());
        else
            sections[it.key().left(slash)].insert(it.key().mid(slash + 1), it.value());
    }
    QByteArray out;
    bool first = true;
    for (auto section = sections.constBegin(); section != sections.constEnd(); ++section)
    {
        QByteArray name;
        appendEscapedKey(section.key(), name);
        if (name.isEmpty())
            name = "[General]";
        else if (qstricmp(name.constData(), "general") == 0)
            name = "[%General]";
        else
            name = '[' + name + ']';
        if (!first)
            out += '\n';
        first = false;
        out += name + '\n';
        for (auto it = section.value().constBegin(); it != section.value().constEnd(); ++it)
        {
            appendEscapedKey(it.key(), out);
            out += '=';
            appendValue(it.value(), out);
            out += '\n';
        }
    }
    return out;
}

QSettings::SettingsMap parseText(const QByteArray& text)
{
    QSettings::SettingsMap keys;
    QByteArray copy = text;
    QBuffer buffer(&copy);
    // A line QSettings does not take costs only that line: what it read is kept.
    if (buffer.open(QIODevice::ReadOnly))
        (void)readSaved(buffer, keys);
    return keys;
}

QSettings::Format savedFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("conf"), readSaved, writeSaved);
    return format;
}

namespace {
bool writeSavedInPlace(QIODevice& device, const QSettings::SettingsMap& keys)
{
    // QSettings writes through a QSaveFile, which has followed a link at the name when it opened.
    auto* file = qobject_cast<QSaveFile*>(&device);
    if (!file || !ovSaveFileWritesInPlace(*file))
        return false;
    return writeSaved(device, keys);
}
} // namespace

QSettings::SettingsMap storedKeys(const QString& path)
{
    QSettings::SettingsMap keys;
    QByteArray bytes;
    if (!ovRegularFile::read(path, &bytes, kMaxBytes) || !isSafeText(bytes) || !parse(bytes, keys))
        keys.clear();
    return keys;
}

QSettings::Format sharedFolderFormat()
{
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("ini"), readSaved, writeSavedInPlace);
    return format;
}
bool save(QSettings& store)
{
    store.sync();
    if (store.status() == QSettings::NoError)
        return true;
    ovLog::log(QCoreApplication::translate("ovIniFile", "%1 could not be saved; the file keeps its previous contents.")
                   .arg(store.fileName()),
               2);
    return false;
}

} // namespace ovIniFile
