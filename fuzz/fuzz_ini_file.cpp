// INI files of our own: the check that sets a damaged file aside, and, for every file it
// lets through, QSettings reading every key and group of it, which must never crash.
#include "ovFuzzSupport.h"

#include "platform/ovIniFile.h"

#include <QFile>
#include <QSettings>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ovFuzz::start();
    const QByteArray text = ovFuzz::bytes(data, size);
    if (!ovIniFile::isSafeText(text))
        return 0;
    // A new name for every input: QSettings keeps parsed files by name and would not notice a
    // rewrite of the same size within its clock's resolution.
    static quint64 count = 0;
    const QString path = ovFuzz::writeScratch(QStringLiteral("index-%1.ini").arg(++count), text);
    QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys())
        (void)settings.value(key).toString();
    for (const QString& group : settings.childGroups())
    {
        settings.beginGroup(group);
        (void)settings.childKeys();
        settings.endGroup();
    }
    QFile::remove(path);
    return 0;
}
