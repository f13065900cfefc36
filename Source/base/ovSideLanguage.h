#pragma once

#include <QString>
#include <QStringList>

// The side programs (the folder watcher, the test client) speak ORVI's interface language: its
// "SoftwareLanguage" is read (never written) from ORVI's settings, and the translations built
// beside the programs, which ORVI and the side programs share, are installed into the
// application, with Qt's own texts and the dates of that language.
namespace ovSideLanguage {
// Installs the translations of `language` ("Korean", "Chinese", "Japanese"; anything else is
// English), in place of those an earlier call installed. Returns false when the program's own
// file of that language was not found (the texts then stay English).
bool install(const QString& language);

// ORVI's chosen language; when it cannot be read, a line saying so is appended to `messages`
// and English is used.
QString orviLanguage(QStringList* messages = nullptr);
} // namespace ovSideLanguage
