// The TUTORIAL tab: the tutorial list of the interface language (English when that language has
// none), the entries it leaves out, names from the list that would leave the tutorials folder,
// and loading a tutorial's images.
#include "ovTestSupport.h"

#include <QComboBox>
#include <QCommandLinkButton>
#include <QDir>
#include <QScopeGuard>
#include <QSettings>

#include <opencv2/imgcodecs.hpp>

#include "base/ovSettings.h"
#include "board/engine/ovbRobot.h"
#include "board/pcb/ovbBoardInspection.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "ribbonTestTools.h"
#include "ribbons/ovRibbon_Tutorials.h"

using ribbonTest::RecordingPeers;

// Runs the tutorials tab against two folders: a small temporary one written in initTestCase, and
// the one beside the program, which is selected by setting an empty folder name. The folder, the
// SoftwareLanguageShort setting and the single image manager are shared by the tests. A test
// therefore sets folder and language before it creates its tab, clicks the tab's buttons, and
// reads the outcome from the manager. Tests that change the folder put the temporary one back, and
// cleanup empties the image list after each run.
class tst_tutorials : public QObject
{
    Q_OBJECT
private:
    QString folder;
    ovCore_ImageManager* manager = nullptr;

    // The list is written as UTF-8. A failing QVERIFY here leaves only this helper: the failure is
    // recorded, but the calling test function carries on.
    void writeList(const QString& code, const QString& body)
    {
        QVERIFY(ovTest::writeFile(QDir(folder).filePath(QStringLiteral("tutorials-%1.ini").arg(code)), body.toUtf8()));
    }
    // Writes a small 8-bit image. The folder is made first because imwrite does not create missing
    // folders.
    void writeImage(const QString& relative)
    {
        const QString path = QDir(folder).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY(cv::imwrite(path.toStdString(), ovTest::makeRamp(8, 8, CV_8UC1, 0, 255)));
    }

private slots:
    void initTestCase();
    void cleanup();
    void englishListWhenLanguageHasNone();
    void noListShowsMouseGroupOnly();
    void clickingLoadsImages();
    void namesLeavingTheFolderRefused();
    void shippedTutorialsBesideTheProgram();
    void translatedListsOpenTheirOwnGuides_data();
    void translatedListsOpenTheirOwnGuides();
    void pcbTutorialBringsItsTemplate();
    void templateGuideOpensTheLockFirst_data();
    void templateGuideOpensTheLockFirst();
};

void tst_tutorials::initTestCase()
{
    manager = ovCore_ImageManager::instance();
    manager->setPeers(new RecordingPeers);
    folder = ovTest::makeTempFolder(QStringLiteral("tutorials"));
    ovRibbon_Tutorials::setTutorialsFolder(folder);
    // Only an English list is written, which the fallback test depends on. The click tests pick
    // buttons by position, so Board has to stay the first button shown and Escape the second.
    writeList(QStringLiteral("en"), QStringLiteral("[Global]\nGroups=Board, Voids, Bga, Escape\n"
                                                   "[Board]\nName=Board Basics\nDir=board\nFiles=a.png, b.png\n"
                                                   "[Voids]\nName=Void Inspection Steps\nDir=voids\nFiles=v.png\n"
                                                   "[Bga]\nName=The BGA Detection\nDir=bga\nFiles=g.png\n"
                                                   "[Escape]\nName=Escape\nDir=../outside\nFiles=../x.png, a.png\n"));
    writeImage(QStringLiteral("board/a.png"));
    writeImage(QStringLiteral("board/b.png"));
    writeImage(QStringLiteral("x.png"));
}

void tst_tutorials::cleanup()
{
    // Runs after each test function and each data row. The tests count images from zero, so
    // leftovers of an earlier test would break their numbers.
    manager->slotRemoveAllVImages();
}

void tst_tutorials::englishListWhenLanguageHasNone()
{
    ovSettings::instance()->setValue("SoftwareLanguageShort", "kr");
    // The folder holds no tutorials-kr.ini, so the lookup has to come back with the English file.
    QCOMPARE(ovRibbon_Tutorials::tutorialListFile("kr"), QDir(folder).filePath("tutorials-en.ini"));
    ovRibbon_Tutorials tab;
    QStringList texts;
    for (QWidget* w : tab.tutorialButtons())
        texts << static_cast<QCommandLinkButton*>(w)->text();
    // Of the four groups in the list, Voids and Bga must not get a button; the order of the
    // remaining two follows the list.
    QCOMPARE(texts, QStringList({"Board Basics", "Escape"}));
    QCOMPARE(tab.cb_mouse->count(), 2);
    QCOMPARE(tab.cb_mouse->itemText(1), QStringLiteral("Switch Images"));
}

void tst_tutorials::noListShowsMouseGroupOnly()
{
    // A new empty folder lacks even the English list, so there is nothing to fall back to.
    ovRibbon_Tutorials::setTutorialsFolder(ovTest::makeTempFolder(QStringLiteral("empty")));
    ovRibbon_Tutorials tab;
    QVERIFY(tab.tutorialButtons().isEmpty());
    // The folder setting outlives the tab, and later tests expect the temporary lists again.
    ovRibbon_Tutorials::setTutorialsFolder(folder);
}

void tst_tutorials::clickingLoadsImages()
{
    ovRibbon_Tutorials tab;
    auto* board = static_cast<QCommandLinkButton*>(tab.tutorialButtons().at(0));
    board->click();
    // Two images for the two names in the Files line of Board; the next check wants the first of
    // them on display.
    QCOMPARE(manager->allImages().size(), 2);
    QCOMPARE(manager->processingImage(), manager->allImages().first());
    // Only the presence of the property is checked, not its value.
    QVERIFY(manager->allImages().first()->property("_bUpdateSceneSize").isValid());
    // Opened again: the images it opened before are shown, not listed a second time.
    manager->setProcessingImage(manager->allImages().last());
    // The last image was made current just before, so finding the first one current afterwards
    // proves that this click selected it.
    board->click();
    QCOMPARE(manager->allImages().size(), 2);
    QCOMPARE(manager->processingImage(), manager->allImages().first());
}

void tst_tutorials::namesLeavingTheFolderRefused()
{
    ovRibbon_Tutorials tab;
    // Index 1 is the Escape group, whose Dir and first file both climb out with "..". The button
    // is offered all the same; the refusal shows in the click adding no image.
    auto* escape = static_cast<QCommandLinkButton*>(tab.tutorialButtons().at(1));
    escape->click();
    QVERIFY(manager->allImages().isEmpty());
}

void tst_tutorials::shippedTutorialsBesideTheProgram()
{
    // The list the build puts beside the programs, read the way the tab reads it.
    ovRibbon_Tutorials::setTutorialsFolder(QString());
    // A failing check returns from the function at once, so the temporary folder is put back by a
    // guard and not by a last statement that might be skipped.
    const auto restore = qScopeGuard([this] { ovRibbon_Tutorials::setTutorialsFolder(folder); });
    const QString shipped = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tutorials"));
    // No list is expected for "de", so this is the fallback again, now in the shipped folder.
    QCOMPARE(ovRibbon_Tutorials::tutorialListFile(QStringLiteral("de")), QDir(shipped).filePath("tutorials-en.ini"));
    // The translated lists name the same tutorials in their own script.
    for (const char* code : {"kr", "zh", "jp"})
    {
        const QString file = ovRibbon_Tutorials::tutorialListFile(QLatin1String(code));
        QCOMPARE(file, QDir(shipped).filePath(QStringLiteral("tutorials-%1.ini").arg(QLatin1String(code))));
        QSettings translated(file, QSettings::IniFormat);
        // Needed before the first value is read: without a codec Qt 5 does not decode plain UTF-8
        // text in an INI file, and the name check below would see wrong characters.
        translated.setIniCodec("UTF-8");
        // The group keys must be the same and in the same order as in the English list; only what
        // is shown to the user may differ.
        QCOMPARE(translated.value(QStringLiteral("Global/Groups")),
                 QSettings(QDir(shipped).filePath("tutorials-en.ini"), QSettings::IniFormat).value("Global/Groups"));
        const QString name = translated.value(QStringLiteral("Measure/Name")).toString();
        // Hangul syllables, kana and Chinese characters lie above 0x2E80, Latin letters far below
        // it (M is 0x4D), so a name left in English fails here.
        QVERIFY2(!name.isEmpty() && name.at(0).unicode() > 0x2E80, qPrintable(name));
    }
    QSettings list(ovRibbon_Tutorials::tutorialListFile(QStringLiteral("en")), QSettings::IniFormat);
    const QStringList groups = list.value(QStringLiteral("Global/Groups")).toStringList();
    QVERIFY(groups.size() >= 6);
    for (const QString& group : groups)
    {
        // Each beginGroup needs its endGroup before the next round; otherwise the groups would
        // nest and the keys of the second tutorial would be looked up below the first.
        list.beginGroup(group);
        const QDir dir(QDir(shipped).filePath(list.value(QStringLiteral("Dir")).toString()));
        const QStringList files = list.value(QStringLiteral("Files")).toStringList();
        list.endGroup();
        // An empty list would pass the loop below without checking a single file.
        QVERIFY2(!files.isEmpty(), qPrintable(group));
        for (const QString& file : files)
            QVERIFY2(QFileInfo(dir.filePath(file)).isFile(), qPrintable(dir.filePath(file)));
    }

    // The button texts compared below are the English ones, so the language is set before the tab
    // is created.
    ovSettings::instance()->setValue("SoftwareLanguageShort", "en");
    ovRibbon_Tutorials tab;
    QStringList texts;
    for (QWidget* w : tab.tutorialButtons())
        texts << static_cast<QCommandLinkButton*>(w)->text();
    QCOMPARE(texts, QStringList({"Measuring and Calibrating", "Templates and Robots", "PCB Inspection",
                                 "Voids in Solder Joints", "Batch and Folder Watcher", "Remote Control"}));
    // Every tutorial opens its guide first, then its sample images.
    for (QWidget* w : tab.tutorialButtons())
    {
        // The list is emptied before each click, so the first image can only come from the
        // tutorial just opened.
        manager->slotRemoveAllVImages();
        static_cast<QCommandLinkButton*>(w)->click();
        QVERIFY2(!manager->allImages().isEmpty(), qPrintable(static_cast<QCommandLinkButton*>(w)->text()));
        QCOMPARE(manager->processingImage(), manager->allImages().first());
        QCOMPARE(QFileInfo(manager->allImages().first()->fullPath()).fileName(), QStringLiteral("guide.png"));
    }
}

void tst_tutorials::translatedListsOpenTheirOwnGuides_data()
{
    QTest::addColumn<QString>("code");
    // These codes are the suffixes of the tutorial lists and guide pictures; the .ts and .qm files
    // use ko and ja for the same languages.
    QTest::newRow("Korean") << QStringLiteral("kr");
    QTest::newRow("Chinese") << QStringLiteral("zh");
    QTest::newRow("Japanese") << QStringLiteral("jp");
}

// Each translated list opens guide pages written in its own language: its own picture, not the
// English page under another list's name.
void tst_tutorials::translatedListsOpenTheirOwnGuides()
{
    QFETCH(QString, code);
    ovRibbon_Tutorials::setTutorialsFolder(QString());
    // The language is put back along with the folder, because the setting is shared and would
    // otherwise carry over into the next test.
    const auto restore = qScopeGuard([this] {
        ovRibbon_Tutorials::setTutorialsFolder(folder);
        ovSettings::instance()->setValue("SoftwareLanguageShort", "en");
    });
    ovSettings::instance()->setValue("SoftwareLanguageShort", code);
    ovRibbon_Tutorials tab;
    // The same number of tutorials as the English list shows.
    QCOMPARE(tab.tutorialButtons().size(), 6);
    // For "kr" the page must be guide_kr.png.
    const QString guide = QStringLiteral("guide_%1.png").arg(code);
    for (QWidget* w : tab.tutorialButtons())
    {
        manager->slotRemoveAllVImages();
        static_cast<QCommandLinkButton*>(w)->click();
        QVERIFY2(!manager->allImages().isEmpty(), qPrintable(static_cast<QCommandLinkButton*>(w)->text()));
        const QFileInfo shown(manager->processingImage()->fullPath());
        QCOMPARE(shown.fileName(), guide);
        QFile page(shown.absoluteFilePath());
        // The English page is expected in the same folder as the translated one.
        QFile english(shown.dir().filePath(QStringLiteral("guide.png")));
        QVERIFY(page.open(QIODevice::ReadOnly) && english.open(QIODevice::ReadOnly));
        // The files are compared byte by byte, so a copy of the English page under the translated
        // name is caught.
        QVERIFY2(page.readAll() != english.readAll(), qPrintable(shown.absoluteFilePath()));
    }
}

// The PCB tutorial puts its own template, made from its clean board, into the template list
// (once, however often it is opened); with it the first step works: the clean board inspects
// GOOD and the bad one NG.
void tst_tutorials::pcbTutorialBringsItsTemplate()
{
    ovRibbon_Tutorials::setTutorialsFolder(QString());
    // Templates are cleared here because cleanup removes only images; the tutorial's template
    // would otherwise stay in the manager for later tests.
    const auto restore = qScopeGuard([this] {
        ovRibbon_Tutorials::setTutorialsFolder(folder);
        manager->clearAllTemplates();
    });
    ovSettings::instance()->setValue("SoftwareLanguageShort", "en");
    ovRibbon_Tutorials tab;
    QWidget* pcb = nullptr;
    // The button is found by its English text, so a change in the order of the list does not
    // matter.
    for (QWidget* w : tab.tutorialButtons())
        if (static_cast<QCommandLinkButton*>(w)->text() == QLatin1String("PCB Inspection"))
            pcb = w;
    QVERIFY(pcb);
    static_cast<QCommandLinkButton*>(pcb)->click();
    // The second click must add nothing: the counts below stay at three images (the guide and the
    // two boards) and one template.
    static_cast<QCommandLinkButton*>(pcb)->click();
    QCOMPARE(manager->allImages().size(), 3);
    QCOMPARE(manager->templates().size(), 1);
    ovImage* templ = manager->templates().first();
    QCOMPARE(templ->name(), QStringLiteral("PCB_Tutorial"));
    QVERIFY(templ->isTemplate());
    QVERIFY(templ->measurementTools().size() >= 2);

    ovImage* good = nullptr;
    ovImage* bad = nullptr;
    // The boards are told apart by file name, which keeps the test independent of their place in
    // the list.
    for (ovImage* image : manager->allImages())
    {
        const QString name = QFileInfo(image->fullPath()).fileName();
        if (name == QLatin1String("board_good.png"))
            good = image;
        else if (name == QLatin1String("board_bad.png"))
            bad = image;
    }
    QVERIFY(good && bad);
    ovbBoardInspection inspection;
    // The inspection is given its template before either board is inspected.
    inspection.setTemplate(templ);
    // Picked in the image list, as the first step says, then inspected.
    manager->setProcessingImage(good);
    // Pixels may arrive only after the image has been picked, so this keeps the event loop running
    // until they are there or the wait times out. Inspecting earlier would work on an empty image.
    QTRY_VERIFY(!good->mat8().empty());
    QVERIFY(inspection.inspectNow(good, true));
    QCOMPARE(good->statusFlags(), 0);
    // Not being NG does not by itself show that an inspection took place, so this is checked
    // before the verdict.
    QVERIFY(good->isInspected());
    QVERIFY(!good->isNG());
    manager->setProcessingImage(bad);
    QTRY_VERIFY(!bad->mat8().empty());
    QVERIFY(inspection.inspectNow(bad, true));
    QCOMPARE(bad->statusFlags(), 0);
    QVERIFY(bad->isNG());
    // Each fault of the bad board is found by its own robot: the missing QFP lead, the broken
    // ring, the shorted balls; and every robot of the clean board is GOOD.
    const auto verdicts = [](ovImage* image) {
        // Groups the robots of an image by type, with one flag for each robot. A flag is true only
        // if the robot was evaluated and its result is good. Tools that are not robots fail the
        // cast and are left out.
        QMap<int, QList<bool>> byType;
        for (ovMTBase* tool : image->measurementTools())
            if (auto* robot = qobject_cast<ovbRobot*>(tool))
                byType[robot->typeId()].append(robot->isEvaluated() && robot->isResultGood());
        return byType;
    };
    const QMap<int, QList<bool>> goodVerdicts = verdicts(good);
    const QMap<int, QList<bool>> badVerdicts = verdicts(bad);
    for (int type : {int(RobotQFP), int(RobotRing), int(RobotBGA), int(RobotRect)})
    {
        // A type without robots gives an empty list, which contains no false either, so the list
        // must also be non-empty.
        QVERIFY2(!goodVerdicts.value(type).isEmpty() && !goodVerdicts.value(type).contains(false),
                 qPrintable(QString::number(type)));
        // One failing robot of the type is enough. An empty list fails this check without further
        // help.
        QVERIFY2(badVerdicts.value(type).contains(false), qPrintable(QString::number(type)));
    }
}

void tst_tutorials::templateGuideOpensTheLockFirst_data()
{
    // The lock and command words are searched for literally, so each row must use the exact
    // wording of its guide file.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("lock");
    QTest::addColumn<QString>("fromCurrentImage");
    QTest::newRow("English") << "guides.txt" << QStringLiteral("padlock") << QStringLiteral("From Current Image");
    QTest::newRow("Korean") << "guides-kr.txt" << QStringLiteral("자물쇠") << QStringLiteral("현재 이미지로부터");
    QTest::newRow("Chinese") << "guides-zh.txt" << QStringLiteral("锁") << QStringLiteral("从当前图像");
    QTest::newRow("Japanese") << "guides-jp.txt" << QStringLiteral("錠") << QStringLiteral("現在の画像から");
}

// The guide of the Templates tutorial, as shipped beside the program in every language: New
// Template > From Current Image works only with the Templates dock's editing lock open, so the
// lock comes before the command, and the last step closes that lock again.
void tst_tutorials::templateGuideOpensTheLockFirst()
{
    QFETCH(QString, file);
    QFETCH(QString, lock);
    QFETCH(QString, fromCurrentImage);
    const QString shipped = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tutorials"));
    QFile guides(QDir(shipped).filePath(file));
    QVERIFY(guides.open(QIODevice::ReadOnly));
    // Decoded before searching, so the positions below count characters and not UTF-8 bytes.
    const QString text = QString::fromUtf8(guides.readAll());
    // A page starts at its "@" header and runs up to the next line that begins with "@".
    const int start = text.indexOf(QStringLiteral("@template|"));
    QVERIFY(start >= 0);
    const int end = text.indexOf(QStringLiteral("\n@"), start);
    // Without a following header the page is the last one, and a length of -1 takes everything to
    // the end. With start 100 and end 340 it is 240 characters.
    const QString page = text.mid(start, end < 0 ? -1 : end - start);
    // The first mention of the command is what counts; position 0 is the "@" of the header, and -1
    // means that the words do not occur.
    const int command = page.indexOf(fromCurrentImage);
    QVERIFY2(command > 0, qPrintable(page));
    const int firstLock = page.indexOf(lock);
    // The lower bound matters: a missing lock word gives -1, which would otherwise count as
    // standing before the command.
    QVERIFY2(firstLock > 0 && firstLock < command, qPrintable(page));
    // Looks from the last line that starts with "7." to the end of the page for the word of the
    // lock.
    QVERIFY2(page.mid(page.lastIndexOf(QStringLiteral("\n7."))).contains(lock), qPrintable(page));
}

OV_TEST_MAIN(tst_tutorials)
#include "tst_tutorials.moc"
