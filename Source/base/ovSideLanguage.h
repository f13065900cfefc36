#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// An interface language besides English and the files that carry it.
struct ovLanguageFiles
{
    const char* name;      // as stored in "SoftwareLanguage" and shown (translated) in the menu
    const char* shortCode; // a stored format read by the tutorials tab and the folder watcher
    const char* appFile;
    const char* qtFile;
    const char* locale; // dates, times and month names in this language
};

// The side programs (the folder watcher, the test client) speak ORVI's interface language: its
// "SoftwareLanguage" is read (never written) from ORVI's settings, and the translations built
// beside the programs, which ORVI and the side programs share, are installed into the
// application, with Qt's own texts and the dates of that language.
namespace ovSideLanguage {
// The languages besides English, one table for ORVI's language menu and the side programs.
const std::vector<ovLanguageFiles>& languages();
// The files of `language` (its stored name); null for English or an unknown name.
const ovLanguageFiles* filesOf(const QString& language);

// Installs the translations of `language` ("Korean", "Chinese", "Japanese"; anything else is
// English), in place of those an earlier call installed. Returns false when the program's own
// file of that language was not found (the texts then stay English).
bool install(const QString& language);

// ORVI's chosen language; when it cannot be read, a line saying so is appended to `messages`
// and English is used.
QString orviLanguage(QStringList* messages = nullptr);
} // namespace ovSideLanguage
