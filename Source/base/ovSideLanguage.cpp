/*
 * Finds the stored interface language and puts matching translations and a default locale in place
 * for the running application. orviLanguage() reads the name from the settings through
 * ovSettingsReader and falls back to English; install() looks that name up in the language table,
 * loads the files and swaps them for the previous ones. The installed translators are shared
 * file-wide state, so a later install() replaces what an earlier one set up. The application
 * object must exist first, since it owns the translators and gives the program folder.
 */
#include "base/ovSideLanguage.h"

#include "base/ovSettingsReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {
// QPointer turns null when the application deletes its child translators, so replace() never
// touches a dead one.
QPointer<QTranslator> s_application;
QPointer<QTranslator> s_qt;

// Never the working directory: the program's folder, then that of an installation.
QTranslator* loadFirst(const QStringList& candidates)
{
    for (const QString& path : candidates)
    {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (QFileInfo::exists(path) && translator->load(path, QString(), QString(), QString()))
            return translator;
        delete translator;
    }
    return nullptr;
}

// A null translator still removes the old one, which is how switching to English clears the
// earlier texts.
void replace(QPointer<QTranslator>& installed, QTranslator* translator)
{
    if (installed)
    {
        QCoreApplication::removeTranslator(installed);
        installed->deleteLater();
    }
    installed = translator;
    if (translator)
        QCoreApplication::installTranslator(translator);
}
} // namespace

const std::vector<ovLanguageFiles>& ovSideLanguage::languages()
{
    // The names are translated in the language menu's context.
    static const std::vector<ovLanguageFiles> table{
        {QT_TRANSLATE_NOOP("ovTopRibbon", "Korean"), "kr", "orvi_ko.qm", "qtbase_ko.qm", "ko_KR"},
        {QT_TRANSLATE_NOOP("ovTopRibbon", "Chinese"), "zh", "orvi_zh.qm", "qtbase_zh_CN.qm", "zh_CN"},
        {QT_TRANSLATE_NOOP("ovTopRibbon", "Japanese"), "jp", "orvi_ja.qm", "qtbase_ja.qm", "ja_JP"},
    };
    return table;
}

const ovLanguageFiles* ovSideLanguage::filesOf(const QString& language)
{
    // The match is exact and case-sensitive; the returned pointer stays valid because the table is
    // static.
    for (const ovLanguageFiles& files : languages())
        if (language == QLatin1String(files.name))
            return &files;
    return nullptr;
}

bool ovSideLanguage::install(const QString& language)
{
    const ovLanguageFiles* files = filesOf(language);
    const QString programDir = QCoreApplication::applicationDirPath();
    QTranslator* application = nullptr;
    QTranslator* qt = nullptr;
    if (files)
    {
        const QString app = QString::fromLatin1(files->appFile);
        application = loadFirst({QDir(programDir).filePath(QStringLiteral("lang/") + app),
                                 QDir::cleanPath(programDir + QStringLiteral("/../share/orvi/lang/") + app)});
        const QString base = QString::fromLatin1(files->qtFile);
        qt = loadFirst({QDir(programDir).filePath(QStringLiteral("lang/") + base),
                        QDir(QLibraryInfo::location(QLibraryInfo::TranslationsPath)).filePath(base)});
    }
    replace(s_application, application);
    replace(s_qt, qt);
    // "Korean" with orvi_ko.qm loaded gives ko_KR; without that file the system locale is used,
    // even if Qt's own texts were loaded.
    QLocale::setDefault(files && application ? QLocale(QLatin1String(files->locale)) : QLocale::system());
    // A missing Qt file does not count as failure.
    return !files || application;
}

QString ovSideLanguage::orviLanguage(QStringList* messages)
{
    const ovSettingsReader::Reading reading =
        ovSettingsReader::read(QStringLiteral("KELM"), QStringLiteral("ORVI"), QStringLiteral("SoftwareLanguage"));
    if (!reading.readable)
    {
        // With no list given, the unreadable setting is not logged either.
        if (messages)
            *messages << ovSettingsReader::tellUnreadable(QStringLiteral("KELM"), QStringLiteral("ORVI"),
                                                          QStringLiteral("SoftwareLanguage"), reading.reason,
                                                          QCoreApplication::translate("ovSideLanguage", "English"));
        return QStringLiteral("English");
    }
    const QString language = reading.value.toString();
    // A key that is absent yields an invalid QVariant, hence an empty string and English.
    return language.isEmpty() ? QStringLiteral("English") : language;
}
