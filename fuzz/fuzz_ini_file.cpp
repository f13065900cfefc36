// INI files of our own: the check that sets a damaged file aside, and, for every file it
// lets through, QSettings reading every key and group of it, which must never crash.
#include "ovFuzzSupport.h"

#include "platform/ovIniFile.h"

#include <QSettings>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ovFuzz::start();
    const QByteArray text = ovFuzz::bytes(data, size);
    if (!ovIniFile::isSafeText(text))
        return 0;
    const QString path = ovFuzz::writeScratch(QStringLiteral("index.ini"), text);
    QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys())
        (void)settings.value(key).toString();
    for (const QString& group : settings.childGroups())
    {
        settings.beginGroup(group);
        (void)settings.childKeys();
        settings.endGroup();
    }
    return 0;
}
