#include "platform/ovUpdateDescription.h"

#include <QCryptographicHash>
#include <QStringList>
#include <QXmlStreamReader>

namespace {
// Deeper nesting is no description of ours; the limit holds for every element, also those read
// as the text of an element.
constexpr int kMaxDepth = 32;

// The text of the element just started together with that of its children, as
// readElementText(IncludeChildElements) gives it, read in a loop that counts the depth: Qt's
// reader recurses once per nested element there, and a description of nested elements inside a
// text element overflowed the stack. False for nesting beyond the limit or a reader error; on
// success `depth` is back at the element's own depth, its end element read.
bool readElementText(QXmlStreamReader& reader, int& depth, QString& text)
{
    const int own = depth;
    while (!reader.atEnd())
    {
        switch (reader.readNext())
        {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxDepth)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            if (depth == own)
                return true;
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += reader.text();
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    }
    return false;
}

bool readVersion(const QString& text, ovUpdateOffer& offer)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 3)
        return false;
    offer.major = parts.at(0).toInt();
    offer.minor = parts.at(1).toInt();
    offer.build = parts.at(2).toInt();
    return true;
}
} // namespace

bool ovParseUpdateDescription(const QByteArray& xml, const QString& application, ovUpdateOffer& offer, QString& warning)
{
    offer = ovUpdateOffer();
    QXmlStreamReader reader(xml);
    int depth = 0;
    bool inApplication = false;
    int applicationDepth = 0;
    while (!reader.atEnd())
    {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::DTD)
        {
            warning = QStringLiteral("[AutoUpdater]: XML file error");
            return false;
        }
        if (token == QXmlStreamReader::EndElement)
        {
            if (inApplication && depth == applicationDepth)
                inApplication = false;
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        if (depth > kMaxDepth)
        {
            warning = QStringLiteral("[AutoUpdater]: XML file error");
            return false;
        }
        const QStringRef name = reader.name();
        if (depth == 1)
        {
            // Another root is said and read all the same: the application's element still names
            // what is offered, and the installer is still taken only with its published SHA-256.
            if (name != QLatin1String("ORVI"))
                warning = QStringLiteral("[AutoUpdater]: Root tag name error. Not ORVI");
            continue;
        }
        if (depth == 2 && name == application)
        {
            offer.found = true;
            inApplication = true;
            applicationDepth = depth;
            continue;
        }
        if (!inApplication || depth != applicationDepth + 1)
            continue;
        const QString nameText = name.toString();
        QString text;
        if (!readElementText(reader, depth, text))
        {
            warning = QStringLiteral("[AutoUpdater]: XML file error");
            return false;
        }
        --depth; // the end element of the text element was read
        if (nameText == QLatin1String("Publish"))
            offer.publish = text.trimmed().toInt();
        else if (nameText == QLatin1String("AppVersion"))
        {
            ovUpdateOffer version = offer;
            if (readVersion(text, version))
            {
                offer.major = version.major;
                offer.minor = version.minor;
                offer.build = version.build;
            }
        }
        else if (nameText == QLatin1String("ChangeLogs"))
            offer.changeLogs = text;
        else if (nameText == QLatin1String("Filename"))
            offer.fileName = text.trimmed();
        else if (nameText == QLatin1String("SHA256"))
            offer.sha256 = text.trimmed().toLower().toLatin1();
    }
    if (reader.hasError())
    {
        warning = QStringLiteral("[AutoUpdater]: XML file error");
        return false;
    }
    return true;
}

bool ovIsNewerVersion(const ovUpdateOffer& offer, int major, int minor, int build)
{
    if (offer.major != major)
        return offer.major > major;
    if (offer.minor != minor)
        return offer.minor > minor;
    return offer.build > build;
}

bool ovIsOfferUsable(const ovUpdateOffer& offer, int major, int minor, int build)
{
    static const QByteArray hexDigits("0123456789abcdef");
    bool hashOk = offer.sha256.size() == 64;
    for (char c : offer.sha256)
        hashOk = hashOk && hexDigits.contains(c);
    return offer.found && offer.publish != 0 && ovIsNewerVersion(offer, major, minor, build) &&
           !ovSafeInstallerName(offer.fileName).isEmpty() && hashOk;
}

QString ovSafeInstallerName(const QString& published)
{
    const QString name = published.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")) ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QString();
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QString();
    return name;
}

bool ovInstallerMatches(const QByteArray& bytes, const QByteArray& sha256Hex)
{
    if (sha256Hex.size() != 64)
        return false;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() == sha256Hex.toLower();
}
