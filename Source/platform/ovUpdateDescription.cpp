#include "platform/ovUpdateDescription.h"

#include <QCryptographicHash>
#include <QStringList>
#include <QXmlStreamReader>

namespace {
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
        if (depth > 32)
        {
            warning = QStringLiteral("[AutoUpdater]: XML file error");
            return false;
        }
        const QStringRef name = reader.name();
        if (depth == 1)
        {
            if (name != QLatin1String("ORVI"))
            {
                warning = QStringLiteral("[AutoUpdater]: Root tag name error. Not ORVI");
                return false;
            }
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
        const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        --depth; // readElementText consumed the end element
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
