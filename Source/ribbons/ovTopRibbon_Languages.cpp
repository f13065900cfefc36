// The language choice of the ribbon container: the Settings menu with its Languages submenu,
// the translators of the three non-English languages and the two language settings.
#include "database/ovAnalyst.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovSettingsDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QToolButton>
#include <QTranslator>

#include "base/ovSettings.h"
#include "base/ovSideLanguage.h"

namespace {
const char* const kEnglish = QT_TRANSLATE_NOOP("ovTopRibbon", "English");

// Dates, times and month names are shown in the interface language: the process's default
// locale follows it (English keeps the system's own). Widgets built earlier take it over when
// they retranslate themselves.
void followLanguageLocale(const char* locale)
{
    QLocale::setDefault(locale ? QLocale(QLatin1String(locale)) : QLocale::system());
}

const char* const kSettings = QT_TRANSLATE_NOOP("ovTopRibbon", "Settings");

// Folders that hold the program's translations: beside the program (the build puts them
// there), then the data folder of an installed program. Never the working directory, which
// is wherever the program happened to be started from.
QStringList translationFolders()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    QStringList folders{QDir(programDir).filePath(QStringLiteral("lang")),
                        QDir::cleanPath(programDir + QStringLiteral("/../share/orvi/lang"))};
#ifdef ORVI_DEV_LANG_DIR
    folders << QStringLiteral(ORVI_DEV_LANG_DIR);
#endif
    return folders;
}

QTranslator* loadFirst(const QStringList& candidates)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& path : candidates)
        if (QFileInfo::exists(path) && translator->load(path, QString(), QString(), QString()))
            return translator;
    // An empty translator changes nothing once installed: that language stays English.
    return translator;
}

// The window's light text would vanish on the light grey of these menus: their texts are dark,
// white on the selected entry, and an entry that cannot be chosen is greyed.
QString menuStyle()
{
    return QStringLiteral("QMenu{background-color:#ABABAB;border:1px solid black;color:#101010;}"
                          "QMenu::item{background-color:transparent;color:#101010;}"
                          "QMenu::item:selected{background-color:#654321;color:#FFFFFF;}"
                          "QMenu::item:disabled{color:#6A6A6A;}"
                          "QMenu::item:disabled:selected{background-color:transparent;color:#6A6A6A;}");
}
} // namespace

QStringList ovTopRibbon::applicationTranslationCandidates(const QString& language)
{
    QStringList paths;
    if (const ovLanguageFiles* files = ovSideLanguage::filesOf(language))
        for (const QString& folder : translationFolders())
            paths << QDir(folder).filePath(QString::fromLatin1(files->appFile));
    return paths;
}

QStringList ovTopRibbon::qtTranslationCandidates(const QString& language)
{
    QStringList paths;
    if (const ovLanguageFiles* files = ovSideLanguage::filesOf(language))
    {
        const QString name = QString::fromLatin1(files->qtFile);
        paths << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lang/") + name)
              << QDir(QLibraryInfo::location(QLibraryInfo::TranslationsPath)).filePath(name);
    }
    return paths;
}

void ovTopRibbon::buildMenus()
{
    m_settingsMenu = new QMenu(tr("Settings"), this);
    m_settingsMenu->setAccessibleName(QStringLiteral("Settings"));
    m_settingsMenu->setStyleSheet(menuStyle());

    m_languagesMenu = new QMenu(tr("Languages"), this);
    m_languagesMenu->setStyleSheet(menuStyle());
    m_languageGroup = new QActionGroup(this);
    m_languageGroup->setExclusive(true);

    QList<const char*> names{kEnglish};
    for (const ovLanguageFiles& files : ovSideLanguage::languages())
        names << files.name;
    for (const char* name : names)
    {
        const QString key = QString::fromLatin1(name);
        auto* action = new QAction(tr(name), this);
        action->setObjectName(key);
        action->setCheckable(true);
        m_languageGroup->addAction(action);
        m_languagesMenu->addAction(action);
        m_actionTexts.insert(key, action);
        m_languageActions.insert(key, action);
        connect(action, &QAction::triggered, this, &ovTopRibbon::slotChangeLanguage);
    }
    m_languageActions.value(QString::fromLatin1(kEnglish))->setChecked(true);

    m_settingsMenu->addMenu(m_languagesMenu);
    tb_language->setMenu(m_settingsMenu);

    m_settingsAction = new QAction(tr(kSettings), this);
    connect(m_settingsAction, &QAction::triggered, this, [] {
        ovSettingsDialog dialog(nullptr);
        // The dialog's record actions reach the statistics collector.
        ovAnalyst* analyst = ovAnalyst::instance();
        connect(&dialog, &ovSettingsDialog::sigClearAllTables, analyst, &ovAnalyst::slotClearAllTables);
        connect(&dialog, &ovSettingsDialog::sigRemoveRecords, analyst,
                [analyst](QDateTime from, QDateTime to) { analyst->slotRemoveRecords(from, to); });
        dialog.exec();
    });
    m_actionTexts.insert(QString::fromLatin1(kSettings), m_settingsAction);
    m_settingsMenu->addSeparator();
    m_settingsMenu->addAction(m_settingsAction);
}

void ovTopRibbon::loadTranslators()
{
    m_installedApp = nullptr;
    m_installedQt = nullptr;
    m_appTranslators.insert(QString::fromLatin1(kEnglish), nullptr);
    m_qtTranslators.insert(QString::fromLatin1(kEnglish), nullptr);
    for (const ovLanguageFiles& files : ovSideLanguage::languages())
    {
        const QString name = QString::fromLatin1(files.name);
        m_appTranslators.insert(name, loadFirst(applicationTranslationCandidates(name)));
        m_qtTranslators.insert(name, loadFirst(qtTranslationCandidates(name)));
    }
    const QString stored = ovSettings::instance()->value(QStringLiteral("SoftwareLanguage"), QString()).toString();
    if (stored.isEmpty())
        return;
    // What is named after the language's code (the TUTORIAL tab's list) follows the stored
    // language, also when a settings file keeps the language without its code.
    if (stored == QLatin1String(kEnglish) || ovSideLanguage::filesOf(stored))
        storeShortCode(stored);
    if (const ovLanguageFiles* files = ovSideLanguage::filesOf(stored))
        followLanguageLocale(files->locale);
    if (QTranslator* app = m_appTranslators.value(stored))
    {
        if (QAction* action = m_languageActions.value(stored))
            action->setChecked(true);
        QCoreApplication::installTranslator(app);
        m_installedApp = app;
    }
    if (QTranslator* qt = m_qtTranslators.value(stored))
    {
        QCoreApplication::installTranslator(qt);
        m_installedQt = qt;
    }
}

void ovTopRibbon::storeShortCode(const QString& language)
{
    const ovLanguageFiles* files = ovSideLanguage::filesOf(language);
    const QString shortCode = language == QLatin1String(kEnglish) ? QStringLiteral("en")
                              : files                             ? QString::fromLatin1(files->shortCode)
                                                                  : language;
    ovSettings::instance()->setValue(QStringLiteral("SoftwareLanguageShort"), shortCode);
}

void ovTopRibbon::slotChangeLanguage()
{
    if (!sender())
        return;
    if (m_installedApp)
        QCoreApplication::removeTranslator(m_installedApp);
    if (m_installedQt)
        QCoreApplication::removeTranslator(m_installedQt);
    m_installedApp = nullptr;
    m_installedQt = nullptr;

    QAction* checked = m_languageGroup->checkedAction();
    const QString language = checked ? checked->objectName() : QString::fromLatin1(kEnglish);
    if (QTranslator* app = m_appTranslators.value(language))
    {
        QCoreApplication::installTranslator(app);
        m_installedApp = app;
    }
    if (QTranslator* qt = m_qtTranslators.value(language))
    {
        QCoreApplication::installTranslator(qt);
        m_installedQt = qt;
    }
    ovSettings::instance()->setValue(QStringLiteral("SoftwareLanguage"), language);
    storeShortCode(language);
    const ovLanguageFiles* files = ovSideLanguage::filesOf(language);
    followLanguageLocale(files ? files->locale : nullptr);
}
