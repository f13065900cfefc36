#pragma once

#include <QSettings>
#include <QString>

class QObject;

// How every program of ours opens a settings store of (organisation, application): ORVI its own
// store, the folder watcher and the test client their own ones and ORVI's (ports, language).
// QSettings decodes "@Variant(...)" values through QDataStream when it first parses a section,
// and a crafted one makes it allocate without bound and crash; so the file is checked before
// QSettings sees it (see ovIniFile), and a damaged one is set aside as "<file>.damaged" with a
// message to the log hub, the store starting afresh with its defaults. Only the store's own
// file is read: QSettings' fallbacks (the organisation's file, the system folders) are off, as
// they hold nothing of ours and are not checked.
namespace ovSettingsReader {
// The file of the user-scope store, found without parsing it.
QString storeFile(const QString& organisation, const QString& application);

// Sets the store's file aside when it is damaged: true when it was, with the message that was
// also given to the log hub (`what` names the store in it, e.g. "settings").
bool setAsideIfDamaged(const QString& organisation, const QString& application, const QString& what,
                       QString* message = nullptr);

// The store, opened after the check, in the format that keeps the previous file when a save
// fails (ovIniFile::savedFormat). `message` receives the set-aside message, if any.
QSettings* open(const QString& organisation, const QString& application, QObject* parent = nullptr,
                QString* message = nullptr);

// One value of another program's store (ORVI's ports and language for the side programs), read
// through the check above.
QVariant value(const QString& organisation, const QString& application, const QString& key,
               const QVariant& defaultValue = QVariant(), QString* message = nullptr);
} // namespace ovSettingsReader
