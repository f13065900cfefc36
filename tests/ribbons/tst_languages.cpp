// Languages: the translators built by the program's build, switching at run time with the
// LanguageChange that every panel follows, the two language settings, the start in the
// stored language, and translation files looked up beside the program, never through the
// working directory.
#include "ovTestSupport.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTranslator>

#include "ribbons/ovRibbon_File.h"
#include "ribbons/ovTopRibbon.h"
#include "base/ovSettings.h"
#include "base/ovStyles.h"

namespace {
// A panel that only counts the language changes it receives.
class Listener : public QWidget
{
public:
    int changes = 0;

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++changes;
        QWidget::changeEvent(event);
    }
};
} // namespace

class tst_languages : public QObject
{
    Q_OBJECT
private:
    QMainWindow* window = nullptr;
    ovTopRibbon* ribbon = nullptr;
    Listener* listener = nullptr;

    void build()
    {
        window = new QMainWindow;
        ribbon = new ovTopRibbon(window);
        window->addDockWidget(Qt::TopDockWidgetArea, ribbon);
        listener = new Listener;
        listener->setParent(window);
    }
    void choose(const QString& language)
    {
        ribbon->languageAction(language)->trigger();
        // Qt posts the change to the top-level widgets, which pass it to their children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
    QString fileTabText() const { return ovRibbon_File::instance()->tb_importImages->text(); }

private slots:
    void init();
    void cleanup();
    void translationsBuiltBesideProgram();
    void menusAndDefault();
    void menuTextsReadable();
    void switchingLanguage_data();
    void switchingLanguage();
    void englishRemovesTranslators();
    void storedLanguageAtStart();
    void unknownStoredLanguageStaysEnglish();
    void filesNeverFromWorkingDirectory();
};

void tst_languages::init()
{
    ovSettings::instance()->remove(QStringLiteral("SoftwareLanguage"));
    ovSettings::instance()->remove(QStringLiteral("SoftwareLanguageShort"));
    build();
}

void tst_languages::cleanup()
{
    delete window;
    window = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

void tst_languages::translationsBuiltBesideProgram()
{
    for (const QString& language : {"Korean", "Chinese", "Japanese"})
    {
        const QString built = ovTopRibbon::applicationTranslationCandidates(language).value(0);
        QVERIFY2(QFileInfo(built).isFile(), qPrintable(built));
        QTranslator translator;
        QVERIFY(translator.load(built));
        QVERIFY(!translator.isEmpty());
    }
}

void tst_languages::menusAndDefault()
{
    QMenu* settings = ribbon->settingsButton()->menu();
    QVERIFY(settings);
    QCOMPARE(ribbon->settingsButton()->popupMode(), QToolButton::InstantPopup);
    QCOMPARE(ribbon->settingsButton()->text(), QStringLiteral("Settings"));
    const QList<QAction*> entries = settings->actions();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0)->menu(), ribbon->languagesMenu());
    QVERIFY(entries.at(1)->isSeparator());
    QCOMPARE(entries.at(2)->text(), QStringLiteral("Settings"));

    QStringList names;
    for (QAction* action : ribbon->languagesMenu()->actions())
    {
        names << action->objectName();
        QVERIFY(action->isCheckable());
    }
    QCOMPARE(names, QStringList({"English", "Korean", "Chinese", "Japanese"}));
    QVERIFY(ribbon->languageAction("English")->isChecked());
    QVERIFY(ribbon->languageAction("English")->actionGroup()->isExclusive());
}

namespace {
// How far the text of a menu entry stands out from the menu's ground: the largest difference of
// grey between any pixel of the entry and the entry's most common grey.
int textContrast(const QImage& shot, const QRect& entry)
{
    QHash<int, int> counts;
    for (int y = entry.top(); y <= entry.bottom(); ++y)
        for (int x = entry.left(); x <= entry.right(); ++x)
            ++counts[qGray(shot.pixel(x, y))];
    int ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(ground))
            ground = it.key();
    int contrast = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        contrast = qMax(contrast, qAbs(it.key() - ground));
    return contrast;
}
} // namespace

void tst_languages::menuTextsReadable()
{
    // Under the main window's style sheet (light grey text on dark grey) the menus of the
    // settings button must still be readable, and an entry that cannot be chosen must look so.
    window->setStyleSheet(ovStyles::windowStyle());
    QMenu* settings = ribbon->settingsButton()->menu();
    QAction* languages = settings->actions().at(0);
    // The Settings entry is part of the program; switched off here to see how an entry that
    // cannot be chosen looks.
    QAction* unavailable = settings->actions().at(2);
    QVERIFY(languages->isEnabled());
    QVERIFY(unavailable->isEnabled());
    unavailable->setEnabled(false);
    for (QMenu* menu : {settings, ribbon->languagesMenu()})
    {
        menu->ensurePolished();
        menu->resize(menu->sizeHint());
    }
    const QImage shot = settings->grab().toImage();
    const int enabled = textContrast(shot, settings->actionGeometry(languages));
    const int disabled = textContrast(shot, settings->actionGeometry(unavailable));
    QVERIFY2(enabled >= 100, qPrintable(QString::number(enabled)));
    QVERIFY2(disabled >= 25 && disabled <= enabled - 40,
             qPrintable(QStringLiteral("%1 %2").arg(disabled).arg(enabled)));
    unavailable->setEnabled(true);
    const QImage names = ribbon->languagesMenu()->grab().toImage();
    for (QAction* action : ribbon->languagesMenu()->actions())
        QVERIFY2(textContrast(names, ribbon->languagesMenu()->actionGeometry(action)) >= 100,
                 qPrintable(action->objectName()));
}

void tst_languages::switchingLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shortCode");
    QTest::addColumn<QString>("fileTab");
    QTest::addColumn<QString>("loadFile");
    QTest::newRow("Korean") << "Korean"
                            << "kr" << QStringLiteral("파일") << QStringLiteral("파일 열기");
    QTest::newRow("Chinese") << "Chinese"
                             << "zh" << QStringLiteral("文件") << QStringLiteral("加载文件");
    QTest::newRow("Japanese") << "Japanese"
                              << "jp" << QStringLiteral("ファイル") << QStringLiteral("ファイルを開く");
}

void tst_languages::switchingLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, shortCode);
    QFETCH(QString, fileTab);
    QFETCH(QString, loadFile);
    choose(language);
    QVERIFY(ribbon->languageAction(language)->isChecked());
    QCOMPARE(ovSettings::instance()->value("SoftwareLanguage").toString(), language);
    QCOMPARE(ovSettings::instance()->value("SoftwareLanguageShort").toString(), shortCode);
    QVERIFY(listener->changes >= 1);
    // The container renames its own tabs, the FILE tab retranslates itself.
    QCOMPARE(ribbon->tabButton("FILE")->text(), fileTab);
    QCOMPARE(fileTabText(), loadFile);
    // Tabs keep their keys: look-ups and the stored tab survive the new names.
    QCOMPARE(ribbon->ribbonByName("FILE"), static_cast<QWidget*>(ovRibbon_File::instance()));
    ribbon->switchToTab("FILE");
    QCOMPARE(ovSettings::instance()->value("StartupTab").toString(), QStringLiteral("FILE"));

    // Choosing the language already checked installs the same translators again.
    choose(language);
    QCOMPARE(ribbon->tabButton("FILE")->text(), fileTab);
    choose("English");
}

void tst_languages::englishRemovesTranslators()
{
    choose("Korean");
    const int before = listener->changes;
    choose("English");
    QVERIFY(listener->changes > before);
    QCOMPARE(ovSettings::instance()->value("SoftwareLanguage").toString(), QStringLiteral("English"));
    QCOMPARE(ovSettings::instance()->value("SoftwareLanguageShort").toString(), QStringLiteral("en"));
    QCOMPARE(ribbon->tabButton("FILE")->text(), QStringLiteral("FILE"));
    QCOMPARE(fileTabText(), QStringLiteral("Load File"));
    QCOMPARE(ribbon->settingsButton()->text(), QStringLiteral("Settings"));
    QCOMPARE(QCoreApplication::translate("ovTopRibbon", "FILE"), QStringLiteral("FILE"));
}

void tst_languages::storedLanguageAtStart()
{
    choose("Korean");
    cleanup();
    // A later start builds its tabs in the stored language and checks it in the menu.
    build();
    QVERIFY(ribbon->languageAction("Korean")->isChecked());
    QCOMPARE(ribbon->tabButton("FILE")->text(), QStringLiteral("파일"));
    QCOMPARE(fileTabText(), QStringLiteral("파일 열기"));
    choose("English");
    QCOMPARE(ribbon->tabButton("FILE")->text(), QStringLiteral("FILE"));
}

void tst_languages::unknownStoredLanguageStaysEnglish()
{
    cleanup();
    ovSettings::instance()->setValue("SoftwareLanguage", "Klingon");
    build();
    QVERIFY(ribbon->languageAction("English")->isChecked());
    QCOMPARE(ribbon->tabButton("FILE")->text(), QStringLiteral("FILE"));
    QCOMPARE(ovSettings::instance()->value("SoftwareLanguage").toString(), QStringLiteral("Klingon"));
}

void tst_languages::filesNeverFromWorkingDirectory()
{
    // Started from a folder that holds a planted translation, the program still takes its own.
    const QString planted = ovTest::makeTempFolder(QStringLiteral("cwd"));
    QVERIFY(ovTest::writeFile(planted + "/Source/ovLanguages/orvi_ko.qm", QByteArray("not a translation")));
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(planted + "/Source/ovLanguages"));
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString qtDir = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    for (const QString& language : {"Korean", "Chinese", "Japanese"})
    {
        const QStringList app = ovTopRibbon::applicationTranslationCandidates(language);
        const QStringList qt = ovTopRibbon::qtTranslationCandidates(language);
        QVERIFY(!app.isEmpty() && !qt.isEmpty());
        for (const QString& path : app + qt)
        {
            QVERIFY2(QDir::isAbsolutePath(path), qPrintable(path));
            QVERIFY2(path.startsWith(QDir::cleanPath(programDir + "/..")) || path.startsWith(qtDir), qPrintable(path));
        }
    }
    QVERIFY(ovTopRibbon::qtTranslationCandidates("Chinese").last().endsWith("/qtbase_zh_CN.qm"));
    QVERIFY(ovTopRibbon::applicationTranslationCandidates("Chinese").first().endsWith("/lang/orvi_zh.qm"));
    QVERIFY(ovTopRibbon::applicationTranslationCandidates("English").isEmpty());
    choose("Korean");
    QCOMPARE(ribbon->tabButton("FILE")->text(), QStringLiteral("파일"));
    choose("English");
    QVERIFY(QDir::setCurrent(previous));
}

OV_TEST_MAIN(tst_languages)
#include "tst_languages.moc"
