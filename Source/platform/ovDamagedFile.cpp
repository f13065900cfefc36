/*
 * Picks a free name beside a damaged file, moves the file there, and judges whether INI text is
 * foreign. The judgement only reads the bytes; moving the file is a separate call.
 */
#include "platform/ovDamagedFile.h"

#include "platform/ovIniFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace ovDamagedFile {
QString asideName(const QString& path)
{
    const QString base =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = base;
    // exists() follows links and is false for a dangling one, so links are asked for separately.
    // The first name taken leads to "-2", then "-3".
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    return aside;
}

QString setAside(const QString& path)
{
    const QString aside = asideName(path);
    // rename() moves whatever lies at the name without opening it.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0)
        return QString();
    return aside;
}

bool isForeignIniText(const QByteArray& bytes, QString* reason)
{
    if (bytes.contains('\0'))
    {
        if (reason)
            *reason = QCoreApplication::translate("ovDamagedFile", "it holds NUL bytes");
        return true;
    }
    // Only the malformed count decides; entries salvage() drops as unsafe don't make the text
    // foreign.
    const ovIniFile::Salvage salvage = ovIniFile::salvage(bytes);
    if (salvage.malformed > 0)
    {
        if (reason)
            *reason =
                QCoreApplication::translate("ovDamagedFile", "%1 line(s) of it are no settings").arg(salvage.malformed);
        return true;
    }
    return false;
}
} // namespace ovDamagedFile
