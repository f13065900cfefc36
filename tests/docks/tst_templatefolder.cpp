// The template library's folder and index: building the tree from "TemplateManagement.ini"
// and the folder, loading the templates, damaged indexes, unsafe names, switching folders,
// the title, taking over the earlier product's folder, the folder helpers, the sort order,
// the filter and the hover thumbnails.
#include "docksTestTools.h"
#include "ovFifoWatch.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>

#include "base/ovStyles.h"
#include "docks/ThumbnailView.h"
#include "mtbase/ovMTBase.h"
#include "docks/ovTemplateSettings.h"

#include "base/ovLog.h"
#include <QMainWindow>

using namespace dockTest;

class tst_TemplateFolder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void folderWithoutIndexShowsDefaultGroup();
    void templateFilesByExactSuffix();
    void groupsFollowTheIndex();
    void damagedIndexIsSetAsideAndRebuilt_data();
    void damagedIndexIsSetAsideAndRebuilt();
    void indexBehindALinkIsNotWrittenThrough();
    void indexThatIsAPipeIsNeverOpened();
    void indexHoldsNoInvalidMarker_data();
    void indexHoldsNoInvalidMarker();
    void unsafeNamesInTheIndexAreSkipped();
    void unreadableTemplateLosesItsRow();
    void existingFilesWithOddNamesLoad();
    void changeTemplateDir_data();
    void changeTemplateDir();
    void windowTitle_data();
    void windowTitle();
    void earlierProductFolderIsTakenOver();
    void removeDirectoryKeepsLinkTargets();
    void copyDirectoryCopiesTree();
    void sortAndFilter();
    void thumbnails();
    void selectTemplateAndGroupQuestions();
    void addedTemplateJoinsSelectedGroup();
    void rendersReadably();
    void importedTemplateKeepsItsTools();

private:
    QSettings* indexOf(ovDock_Templates* dock) { return dock->index(); }
};

void tst_TemplateFolder::initTestCase()
{
    preparePasswordStore();
}

void tst_TemplateFolder::cleanup()
{
    logOut();
    ovCore_ImageManager::instance()->clearAllTemplates();
}

void tst_TemplateFolder::folderWithoutIndexShowsDefaultGroup()
{
    const QString folder = freshTemplateFolder();
    QVERIFY(writeTemplate(folder, QStringLiteral("bga"), 1));
    QVERIFY(writeTemplate(folder, QStringLiteral("Chip"), 2));
    QVERIFY(writeTemplate(folder, QStringLiteral("qfp"), 3));

    QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
    std::unique_ptr<ovDock_Templates> dock(makeDock());
    QCOMPARE(groupNames(dock.get()), QStringList{QStringLiteral("Default Group")});
    QStandardItem* group = dock->groupItem(QStringLiteral("Default Group"));
    QVERIFY(group->isCheckable());
    QCOMPARE(group->checkState(), Qt::Checked);
    QCOMPARE(childNames(group), (QStringList{"bga", "Chip", "qfp"}));
    QCOMPARE(loadedTemplateNames(), (QStringList{"bga", "Chip", "qfp"}));
    QVERIFY(!dock->treeView()->isBuilding());
    QVERIFY(dock->treeView()->isEnabled());

    // The index now exists with the single section, loaded, and an empty stored list.
    const QString indexPath = QDir(folder).filePath(QStringLiteral("TemplateManagement.ini"));
    QVERIFY(QFileInfo::exists(indexPath));
    QSettings index(indexPath, QSettings::IniFormat);
    QCOMPARE(index.childGroups(), QStringList{QStringLiteral("Default Group")});
    QCOMPARE(index.value(QStringLiteral("Default Group/LoadGroup")).toBool(), true);
    QVERIFY(index.value(QStringLiteral("Default Group/Templates")).toStringList().isEmpty());
    QCOMPARE(ovSettings::instance()->value(QStringLiteral("RecentTemplateGroupList")).toStringList(),
             QStringList{QStringLiteral("Default Group")});

    QStringList lines;
    for (const QList<QVariant>& call : log)
        lines << call.at(0).toString();
    QVERIFY(lines.contains(QStringLiteral("Build template tree %1").arg(indexPath)));
    QVERIFY(lines.contains(QStringLiteral("Loaded template: 3/3")));
}

void tst_TemplateFolder::templateFilesByExactSuffix()
{
    const QString folder = freshTemplateFolder();
    QVERIFY(writeTemplate(folder, QStringLiteral("board.rev"), 1));
    QVERIFY(writeTemplate(folder, QStringLiteral("plain"), 2));
    // Upper-case suffix: no template. A folder named like a template: ignored.
    QVERIFY(QFile::copy(QDir(folder).filePath(QStringLiteral("plain.xml")),
                        QDir(folder).filePath(QStringLiteral("BOARD.XML"))));
    QVERIFY(QDir(folder).mkdir(QStringLiteral("sub.xml")));
    QVERIFY(ovTest::writeFile(QDir(folder).filePath(QStringLiteral("notes.txt")), "x"));

    std::unique_ptr<ovDock_Templates> dock(makeDock());
    // A dotted name is the whole base name, and it loads from the file it was listed from.
    QCOMPARE(childNames(dock->groupItem(QStringLiteral("Default Group"))), (QStringList{"board.rev", "plain"}));
    QCOMPARE(loadedTemplateNames(), (QStringList{"board.rev", "plain"}));
}

void tst_TemplateFolder::groupsFollowTheIndex()
{
    const QString folder = freshTemplateFolder();
    for (const QString& name : {"a1", "a2", "b1", "shared", "handcopied"})
        QVERIFY(writeTemplate(folder, name));
    {
        QSettings index(QDir(folder).filePath(QStringLiteral("TemplateManagement.ini")), QSettings::IniFormat);
        index.setValue(QStringLiteral("Default Group/Templates"), QStringList());
        index.setValue(QStringLiteral("Group A/Templates"), QStringList{"a1", "a2", "shared", "a1", "ghost"});
        index.setValue(QStringLiteral("Group A/Expanded"), true);
        index.setValue(QStringLiteral("Group B/LoadGroup"), false);
        index.setValue(QStringLiteral("Group B/Templates"), QStringList{"b1"});
        index.setValue(QStringLiteral("Group C/Templates"), QStringList{"shared"});
    }
    std::unique_ptr<ovDock_Templates> dock(makeDock());
    QCOMPARE(groupNames(dock.get()), (QStringList{"Default Group", "Group A", "Group B", "Group C"}));
    // Repeats dropped, the missing file's row gone, the name listed twice shown in both groups.
    QCOMPARE(childNames(dock->groupItem(QStringLiteral("Group A"))), (QStringList{"a1", "a2", "shared"}));
    QCOMPARE(childNames(dock->groupItem(QStringLiteral("Group C"))), QStringList{"shared"});
    // Unchecked: no rows, and its names are not taken into the Default Group.
    QStandardItem* groupB = dock->groupItem(QStringLiteral("Group B"));
    QCOMPARE(groupB->checkState(), Qt::Unchecked);
    QCOMPARE(groupB->rowCount(), 0);
    // The hand-copied file joins the Default Group and its stored list.
    QCOMPARE(childNames(dock->groupItem(QStringLiteral("Default Group"))), QStringList{"handcopied"});
    QCOMPARE(dock->index()->value(QStringLiteral("Default Group/Templates")).toStringList(), QStringList{"handcopied"});
    QCOMPARE(dock->index()->value(QStringLiteral("Group A/Templates")).toStringList().count("ghost"), 1);
    QVERIFY(!loadedTemplateNames().contains(QStringLiteral("b1")));
    QCOMPARE(loadedTemplateNames().count(QStringLiteral("shared")), 1);
    // Expansion as stored.
    QVERIFY(dock->treeView()->isExpanded(dock->proxy()->mapFromSource(dock->groupItem("Group A")->index())));
    QVERIFY(!dock->treeView()->isExpanded(dock->proxy()->mapFromSource(dock->groupItem("Group C")->index())));
    QCOMPARE(ovSettings::instance()->value(QStringLiteral("RecentTemplateGroupList")).toStringList(),
             (QStringList{"Default Group", "Group A", "Group B", "Group C"}));
}

void tst_TemplateFolder::damagedIndexIsSetAsideAndRebuilt_data()
{
    QTest::addColumn<QByteArray>("content");
    QByteArray garbage("[Group A\nTemplates=\"unterminated\n\x01\x02=\n[=]\n");
    garbage.append(QByteArray(64, '\0'));
    QTest::newRow("unreadable text") << garbage;
    // A value QSettings decodes through QDataStream as 2^31 - 1 variants, reserved before one
    // is read: the first read of the group aborted the program, and no status showed it before.
    QTest::newRow("value decoded through a stream")
        << QByteArray("[Group A]\nLoadGroup=true\nTemplates=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n");
}

void tst_TemplateFolder::damagedIndexIsSetAsideAndRebuilt()
{
    QFETCH(QByteArray, content);
    const QString folder = freshTemplateFolder();
    QVERIFY(writeTemplate(folder, QStringLiteral("one")));
    const QString indexPath = QDir(folder).filePath(QStringLiteral("TemplateManagement.ini"));
    QVERIFY(ovTest::writeFile(indexPath, content));

    std::unique_ptr<ovDock_Templates> dock(makeDock());
    QFile aside(indexPath + QStringLiteral(".damaged"));
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), content);
    QVERIFY(groupNames(dock.get()).contains(QStringLiteral("Default Group")));
    QVERIFY(childNames(dock->groupItem(QStringLiteral("Default Group"))).contains(QStringLiteral("one")));
    QSettings index(indexPath, QSettings::IniFormat);
    QCOMPARE(index.status(), QSettings::NoError);
    QVERIFY(index.childGroups().contains(QStringLiteral("Default Group")));
}

// Another user who may write the shared template folder puts a pipe in place of the index: the
// build must neither block on it nor open it for reading; it is set aside and the index rebuilt.
void tst_TemplateFolder::indexThatIsAPipeIsNeverOpened()
{
    const QString folder = freshTemplateFolder();
    QVERIFY(writeTemplate(folder, QStringLiteral("one")));
    const QString indexPath = QDir(folder).filePath(QStringLiteral("TemplateManagement.ini"));
    // Watched under a name of its own, outside the folder, wherever the build moves it.
    const QString pipe = ovTest::makeTempFolder(QStringLiteral("pipes")) + QStringLiteral("/index.fifo");
    FifoWatch watch(pipe);
    QVERIFY(watch.isMade());
    QCOMPARE(::link(QFile::encodeName(pipe).constData(), QFile::encodeName(indexPath).constData()), 0);

    QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
    std::unique_ptr<ovDock_Templates> dock(makeDock());
    QTRY_VERIFY_WITH_TIMEOUT(dock->isLibraryReady(), 60000);
    QTRY_VERIFY(watch.looks() > 0);
    QCOMPARE(watch.readersSeen(), 0);
    QVERIFY(childNames(dock->groupItem(QStringLiteral("Default Group"))).contains(QStringLiteral("one")));
    QCOMPARE(loadedTemplateNames(), QStringList{QStringLiteral("one")});
    // The pipe is set aside, the index is a file again.
    QVERIFY(QFileInfo(indexPath).isFile());
    struct stat aside = {};
    QCOMPARE(::stat(QFile::encodeName(indexPath + QStringLiteral(".damaged")).constData(), &aside), 0);
    QVERIFY(S_ISFIFO(aside.st_mode));
    bool told = false;
    for (const QList<QVariant>& call : log)
        told = told || (call.at(0).toString().contains(QStringLiteral("is not a regular file")) && call.at(1) == 2);
    QVERIFY(told);
    // Later saves of the index do not read the pipe either.
    dock->buildTemplateTree();
    QCOMPARE(watch.readersSeen(), 0);
}

// The index holds what its format can say: a group's empty template list is no key at all (a
// missing list reads empty), never QSettings' "@Invalid()"; and every group keeps its section.
void tst_TemplateFolder::indexHoldsNoInvalidMarker_data()
{
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<QStringList>("groups");
    QTest::newRow("no index yet") << QByteArray() << QStringList{"Default Group"};
    QTest::newRow("several groups, nothing unlisted")
        << QByteArray("[Default%20Group]\nLoadGroup=true\n\n[Lines]\nLoadGroup=true\nTemplates=one, two\n")
        << QStringList{"Default Group", "Lines"};
    QTest::newRow("markers of an earlier version")
        << QByteArray("[Default%20Group]\nLoadGroup=true\nTemplates=@Invalid()\n\n[Empty]\nTemplates=@Invalid()\n\n"
                      "[Lines]\nLoadGroup=false\nTemplates=one, two\n")
        << QStringList{"Default Group", "Empty", "Lines"};
}

void tst_TemplateFolder::indexHoldsNoInvalidMarker()
{
    QFETCH(QByteArray, index);
    QFETCH(QStringList, groups);
    const QString folder = freshTemplateFolder();
    QVERIFY(writeTemplate(folder, QStringLiteral("one"), 1));
    QVERIFY(writeTemplate(folder, QStringLiteral("two"), 2));
    const QString indexPath = QDir(folder).filePath(QStringLiteral("TemplateManagement.ini"));
    if (!index.isEmpty())
        QVERIFY(ovTest::writeFile(indexPath, index));

    std::unique_ptr<ovDock_Templates> dock(makeDock());
    QTRY_VERIFY(dock->isLibraryReady());
    QCOMPARE(groupNames(dock.get()), groups);
    // An emptied group is written the same way.
    dock->index()->setValue(QStringLiteral("Lines/Templates"), QStringList());
    dock->buildTemplateTree();
    QTRY_VERIFY(dock->isLibraryReady());
    dock.reset();

    QFile file(indexPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY2(!text.contains("@Invalid"), text.constData());
    QSettings written(indexPath, QSettings::IniFormat);
    QStringList expected = groups;
    if (!expected.contains(QStringLiteral("Lines")))
        expected << QStringLiteral("Lines");
    QCOMPARE(written.childGroups(), expected);
    QVERIFY(!written.contains(QStringLiteral("Lines/Templates")));
    QCOMPARE(written.value(QStringLiteral("Default Group/LoadGroup")).toBool(), true);
    for (const QString& group : expected)
        QVERIFY2(written.contains(group + QStringLiteral("/LoadGroup")), qPrintable(group));
}

// A template folder may be shared: another user who puts a link in place of the index must not
// have ORVI write its groups into the file the link points to, at a start or later.
void tst_TemplateFolder::indexBehindALinkIsNotWrittenThrough()
{
    const QString folder = freshTemplateFolder();
    QVERIFY(writeTemplate(folder, QStringLiteral("one")));
    const QString victim = ovTest::makeTempFolder(QStringLiteral("victim")) + QStringLiteral("/victim.ini");
    const QByteArray kept("[Mine]\nkey=value\n");
    QVERIFY(ovTest::writeFile(victim, kept));
    auto victimBytes = [&victim]() {
        QFile file(victim);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QString indexPath = QDir(folder).filePath(QStringLiteral("TemplateManagement.ini"));
    QVERIFY(QFile::link(victim, indexPath));

    QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
    std::unique_ptr<ovDock_Templates> dock(makeDock());
    QCOMPARE(victimBytes(), kept);
    // The link was set aside and the library built an index of its own.
    QVERIFY(QFileInfo(indexPath + QStringLiteral(".link")).isSymLink());
    QVERIFY(!QFileInfo(indexPath).isSymLink());
    QVERIFY(QFileInfo(indexPath).isFile());
    QCOMPARE(childNames(dock->groupItem(QStringLiteral("Default Group"))), QStringList{"one"});
    bool told = false;
    for (const QList<QVariant>& line : qAsConst(log))
        told = told || (line.at(0).toString().contains(QStringLiteral("is a link to")) && line.at(1).toInt() == 2);
    QVERIFY(told);

    // A link put in place while the library is open: the next write is refused.
    QVERIFY(QFile::remove(indexPath));
    QVERIFY(QFile::link(victim, indexPath));
    dock->index()->setValue(QStringLiteral("Default Group/Expanded"), true);
    dock->index()->sync();
    QCOMPARE(dock->index()->status(), QSettings::AccessError);
    QCOMPARE(victimBytes(), kept);
    QVERIFY(QFileInfo(indexPath).isSymLink());

    // So are the templates the folder holds.
    const QString templatePath = QDir(folder).filePath(QStringLiteral("two.xml"));
    QVERIFY(QFile::link(victim, templatePath));
    QVERIFY(!writeTemplate(folder, QStringLiteral("two")));
    QCOMPARE(victimBytes(), kept);
    QVERIFY(QFileInfo(templatePath).isSymLink());
}

void tst_TemplateFolder::unsafeNamesInTheIndexAreSkipped()
{
    const QString root = ovTest::makeTempFolder(QStringLiteral("outside"));
    QVERIFY(writeTemplate(root, QStringLiteral("secret")));
    const QString folder = freshTemplateFolder();
    QVERIFY(QDir().mkpath(QDir(folder).filePath(QStringLiteral("inner"))));
    QVERIFY(writeTemplate(QDir(folder).filePath(QStringLiteral("inner")), QStringLiteral("deep")));
    {
        QSettings index(QDir(folder).filePath(QStringLiteral("TemplateManagement.ini")), QSettings::IniFormat);
        const QString escape = QStringLiteral("../") + QFileInfo(root).fileName() + QStringLiteral("/secret");
        index.setValue(QStringLiteral("Evil/Templates"), QStringList{escape, "inner/deep", "..", ""});
    }
    std::unique_ptr<ovDock_Templates> dock(makeDock());
    QCOMPARE(childNames(dock->groupItem(QStringLiteral("Evil"))), QStringList());
    QVERIFY(loadedTemplateNames().isEmpty());
}

// Files already in the folder load whatever their names hold (the rule for typed names does
// not apply to them); a link leading out of the folder does not.
void tst_TemplateFolder::existingFilesWithOddNamesLoad()
{
    const QString folder = freshTemplateFolder();
    const QStringList odd = {QStringLiteral(" lead"), QStringLiteral("line:3"), QStringLiteral("trail "),
                             QStringLiteral("v1..2")};
    for (int i = 0; i < odd.size(); ++i)
    {
        const QString made = QStringLiteral("made%1").arg(i);
        QVERIFY(writeTemplate(folder, made, i + 1));
        for (const QFileInfo& file : QDir(folder).entryInfoList({made + QStringLiteral(".*")}, QDir::Files))
            QVERIFY(QFile::rename(file.absoluteFilePath(),
                                  QDir(folder).filePath(odd.at(i) + QLatin1Char('.') + file.suffix())));
    }
    const QString outside = ovTest::makeTempFolder(QStringLiteral("elsewhere"));
    QVERIFY(writeTemplate(outside, QStringLiteral("far"), 7));
    QVERIFY(QFile::link(QDir(outside).filePath(QStringLiteral("far.xml")),
                        QDir(folder).filePath(QStringLiteral("far.xml"))));
    {
        QSettings index(QDir(folder).filePath(QStringLiteral("TemplateManagement.ini")), QSettings::IniFormat);
        index.setValue(QStringLiteral("Odd/LoadGroup"), true);
        index.setValue(QStringLiteral("Odd/Templates"), QStringList(odd) << QStringLiteral("far"));
    }
    std::unique_ptr<ovDock_Templates> dock(makeDock());
    QStringList loaded = loadedTemplateNames();
    loaded.sort();
    QCOMPARE(loaded, odd);
}

void tst_TemplateFolder::unreadableTemplateLosesItsRow()
{
    const QString folder = freshTemplateFolder();
    QVERIFY(writeTemplate(folder, QStringLiteral("good")));
    QVERIFY(ovTest::writeFile(QDir(folder).filePath(QStringLiteral("broken.xml")), "<MK9R7><Template_Info"));
    QVERIFY(ovTest::writeFile(QDir(folder).filePath(QStringLiteral("empty.xml")), ""));
    std::unique_ptr<ovDock_Templates> dock(makeDock());
    QCOMPARE(childNames(dock->groupItem(QStringLiteral("Default Group"))), QStringList{"good"});
    QCOMPARE(loadedTemplateNames(), QStringList{"good"});
    QVERIFY(!dock->isOutOfMemory());
}

void tst_TemplateFolder::changeTemplateDir_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("switches");
    QTest::newRow("trailing separator") << "trailing" << false;
    QTest::newRow("dot parts") << "dots" << false;
    QTest::newRow("missing folder") << "missing" << false;
    QTest::newRow("empty text") << "empty" << false;
    QTest::newRow("other letter case") << "case" << true;
    QTest::newRow("other folder") << "other" << true;
}

void tst_TemplateFolder::changeTemplateDir()
{
    QFETCH(QString, how);
    QFETCH(bool, switches);
    const QString folder = freshTemplateFolder(QStringLiteral("lib"));
    QVERIFY(writeTemplate(folder, QStringLiteral("first")));
    const QString upper = QFileInfo(folder).absolutePath() + QLatin1Char('/') + QFileInfo(folder).fileName().toUpper();
    const QString other = how == QLatin1String("case") ? upper : ovTest::makeTempFolder(QStringLiteral("other"));
    if (how == QLatin1String("case"))
        QVERIFY(QDir().mkpath(upper));
    QVERIFY(writeTemplate(other, QStringLiteral("second")));

    std::unique_ptr<ovDock_Templates> dock(makeDock());
    QCOMPARE(loadedTemplateNames(), QStringList{"first"});
    QString target;
    if (how == QLatin1String("trailing"))
        target = folder + QLatin1Char('/');
    else if (how == QLatin1String("dots"))
        target = folder + QStringLiteral("/./../") + QFileInfo(folder).fileName();
    else if (how == QLatin1String("missing"))
        target = folder + QStringLiteral("-missing");
    else if (how == QLatin1String("empty"))
        target = QString();
    else
        target = other;

    dock->changeTemplateDir(target);
    if (switches)
    {
        QCOMPARE(ovSettings::instance()->templateDir(), target);
        QCOMPARE(loadedTemplateNames(), QStringList{"second"});
        QCOMPARE(childNames(dock->groupItem(QStringLiteral("Default Group"))), QStringList{"second"});
        QCOMPARE(groupNames(dock.get()), QStringList{"Default Group"});
        // The old folder's index is left as it was.
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("TemplateManagement.ini"))));
    }
    else
    {
        QCOMPARE(ovSettings::instance()->templateDir(), folder);
        QCOMPARE(loadedTemplateNames(), QStringList{"first"});
        QCOMPARE(childNames(dock->groupItem(QStringLiteral("Default Group"))), QStringList{"first"});
    }
}

void tst_TemplateFolder::windowTitle_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("title");
    QTest::newRow("three parts") << "C:/Data/Templates"
                                 << "Templates C:/.../Templates";
    QTest::newRow("two parts") << "D:/Lib"
                               << "Templates D:/Lib";
    QTest::newRow("backslashes") << "C:\\Data\\More\\Templates"
                                 << "Templates C:/.../Templates";
    QTest::newRow("absolute unix") << "/home/op/Documents/ORVI/Templates"
                                   << "Templates /home/.../Templates";
    QTest::newRow("short unix") << "/srv/lib"
                                << "Templates /srv/lib";
}

void tst_TemplateFolder::windowTitle()
{
    QFETCH(QString, folder);
    QFETCH(QString, title);
    freshTemplateFolder();
    std::unique_ptr<ovDock_Templates> dock(makeDock());
    ovSettings::instance()->setTemplateDir(folder);
    dock->updateWindowTitle();
    QCOMPARE(dock->windowTitle(), title);
}

void tst_TemplateFolder::earlierProductFolderIsTakenOver()
{
    freshTemplateFolder();
    const QString oldFolder = QDir(QStandardPaths::writableLocation(QStandardPaths::DataLocation))
                                  .filePath(QStringLiteral("MK9R7/Templates"));
    QVERIFY(QDir().mkpath(oldFolder));
    QVERIFY(writeTemplate(oldFolder, QStringLiteral("legacy")));
    const QString defaults = ovSettings::defaultTemplateDir();
    QDir(defaults).removeRecursively();
    ovSettings::instance()->setTemplateDir(oldFolder);

    std::unique_ptr<ovDock_Templates> dock(makeDock());
    QCOMPARE(QDir::cleanPath(ovSettings::instance()->templateDir()),
             QDir::cleanPath(QFileInfo(defaults).absoluteFilePath()));
    QVERIFY(QFileInfo::exists(QDir(defaults).filePath(QStringLiteral("legacy.xml"))));
    QVERIFY(!QFileInfo::exists(oldFolder));
    QCOMPARE(loadedTemplateNames(), QStringList{"legacy"});
}

void tst_TemplateFolder::removeDirectoryKeepsLinkTargets()
{
    const QString outside = ovTest::makeTempFolder(QStringLiteral("keep"));
    QVERIFY(ovTest::writeFile(QDir(outside).filePath(QStringLiteral("precious.txt")), "keep me"));
    const QString doomed = ovTest::makeTempFolder(QStringLiteral("doomed"));
    QVERIFY(ovTest::writeFile(QDir(doomed).filePath(QStringLiteral("a/b/.hidden")), "x"));
    QVERIFY(QFile::link(outside, QDir(doomed).filePath(QStringLiteral("a/link"))));
    QVERIFY(QFile::link(QDir(outside).filePath(QStringLiteral("precious.txt")),
                        QDir(doomed).filePath(QStringLiteral("filelink"))));

    QVERIFY(ovDock_Templates::removeDirectory(doomed));
    QVERIFY(!QFileInfo::exists(doomed));
    QVERIFY(QFileInfo::exists(QDir(outside).filePath(QStringLiteral("precious.txt"))));
    QVERIFY(ovDock_Templates::removeDirectory(doomed)); // already gone
}

void tst_TemplateFolder::copyDirectoryCopiesTree()
{
    const QString source = ovTest::makeTempFolder(QStringLiteral("src"));
    QVERIFY(ovTest::writeFile(QDir(source).filePath(QStringLiteral("t.xml")), "new"));
    QVERIFY(ovTest::writeFile(QDir(source).filePath(QStringLiteral("sub/u.bmp")), "pic"));
    const QString target = ovTest::makeTempFolder(QStringLiteral("dst")) + QStringLiteral("/deep/er");
    QVERIFY(ovDock_Templates::copyDirectory(source, target, false));
    QVERIFY(QFileInfo::exists(QDir(target).filePath(QStringLiteral("sub/u.bmp"))));

    // Without overwrite an existing file makes the copy fail; with it the file is replaced.
    QVERIFY(ovTest::writeFile(QDir(source).filePath(QStringLiteral("t.xml")), "newer"));
    QVERIFY(!ovDock_Templates::copyDirectory(source, target, false));
    QVERIFY(ovDock_Templates::copyDirectory(source, target, true));
    QFile copied(QDir(target).filePath(QStringLiteral("t.xml")));
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("newer"));
}

void tst_TemplateFolder::sortAndFilter()
{
    const QString folder = freshTemplateFolder();
    for (const QString& name : {"beta", "Alpha", "alpha2", "Gamma"})
        QVERIFY(writeTemplate(folder, name));
    {
        QSettings index(QDir(folder).filePath(QStringLiteral("TemplateManagement.ini")), QSettings::IniFormat);
        index.setValue(QStringLiteral("Default Group/Templates"), QStringList());
        index.setValue(QStringLiteral("zeta/Templates"), QStringList{"Gamma"});
        index.setValue(QStringLiteral("Boards/Templates"), QStringList{"beta"});
    }
    std::unique_ptr<ovDock_Templates> dock(makeDock());
    // Case-sensitive order: capitals first.
    QCOMPARE(shownGroups(dock.get()), (QStringList{"Boards", "Default Group", "zeta"}));
    QCOMPARE(shownChildren(dock.get(), "Default Group"), (QStringList{"Alpha", "alpha2"}));

    // A template's name shows it under its group, other templates hidden.
    dock->filterEdit()->setText(QStringLiteral("ALPHA2"));
    QCOMPARE(shownGroups(dock.get()), QStringList{"Default Group"});
    QCOMPARE(shownChildren(dock.get(), "Default Group"), QStringList{"alpha2"});
    // A group's name shows the group with all its templates.
    dock->filterEdit()->setText(QStringLiteral("zet"));
    QCOMPARE(shownGroups(dock.get()), QStringList{"zeta"});
    QCOMPARE(shownChildren(dock.get(), "zeta"), QStringList{"Gamma"});
    // Fixed text, not a pattern.
    dock->filterEdit()->setText(QStringLiteral("a.*"));
    QCOMPARE(shownGroups(dock.get()), QStringList());
    dock->filterEdit()->clear();
    QCOMPARE(shownGroups(dock.get()).size(), 3);
}

void tst_TemplateFolder::thumbnails()
{
    const QString folder = freshTemplateFolder();
    QVERIFY(writeTemplate(folder, QStringLiteral("pictured"), 3));
    std::unique_ptr<ovDock_Templates> dock(makeDock());
    dock->resize(400, 500);
    dock->show();
    QVERIFY(QTest::qWaitForWindowExposed(dock.get()));

    QStandardItem* pictured = dock->findItem(QStringLiteral("pictured"));
    QVERIFY(pictured);
    dock->slotMouseOn(dock->proxy()->mapFromSource(pictured->index()));
    QVERIFY(dock->thumbnailView()->showFlag());
    QCOMPARE(dock->thumbnailView()->pixmap().size(), QSize(100, 100));
    // The thumbnail is the template's picture: bright square on the darker ground.
    const QImage shown = dock->thumbnailView()->pixmap().toImage();
    QVERIFY(qGray(shown.pixel(50, 5)) < 120);

    // A template whose picture cannot be read shows no thumbnail rather than the last one.
    const QString brokenPicture = QDir(folder).filePath(QStringLiteral("corrupt-picture.bmp"));
    QVERIFY(ovTest::writeFile(brokenPicture, QByteArray("BM") + QByteArray(40, '\x7f')));
    auto* corrupt = new ovImage(brokenPicture);
    corrupt->setName(QStringLiteral("unreadable"));
    ovCore_ImageManager::instance()->registerTemplate(corrupt);
    ovCore_ImageManager::instance()->addImage(corrupt, true);
    QStandardItem* unreadable = dock->findItem(QStringLiteral("unreadable"));
    QVERIFY(unreadable);
    dock->slotMouseOn(dock->proxy()->mapFromSource(unreadable->index()));
    QVERIFY(!dock->thumbnailView()->showFlag());

    // Group rows switch it off; the empty part of the tree too.
    dock->slotMouseOn(dock->proxy()->mapFromSource(pictured->index()));
    QVERIFY(dock->thumbnailView()->showFlag());
    dock->slotMouseOn(dock->proxy()->mapFromSource(dock->groupItem(QStringLiteral("Default Group"))->index()));
    QVERIFY(!dock->thumbnailView()->showFlag());
    dock->slotMouseOn(dock->proxy()->mapFromSource(pictured->index()));
    dock->slotMouseOut();
    QVERIFY(!dock->thumbnailView()->showFlag());

    // Placement: near the right edge it goes to the left of the cursor.
    dock->slotMouseOn(dock->proxy()->mapFromSource(pictured->index()));
    const QRect tree = QRect(dock->treeView()->mapTo(dock.get(), QPoint(0, 0)), dock->treeView()->size());
    QCursor::setPos(dock->mapToGlobal(QPoint(tree.right() - 20, tree.center().y())));
    dock->slotDisplayThumbnail();
    if (QCursor::pos() == dock->mapToGlobal(QPoint(tree.right() - 20, tree.center().y())))
    {
        QVERIFY(dock->thumbnailView()->isVisible());
        const QRect placed(dock->thumbnailView()->mapTo(dock.get(), QPoint(0, 0)), dock->thumbnailView()->size());
        QCOMPARE(placed.size(), QSize(102, 102));
        QVERIFY(placed.right() < dock->width());
        QVERIFY(placed.left() < tree.right() - 20);
    }
    dock->slotMouseOut();
    dock->slotDisplayThumbnail();
    QVERIFY(!dock->thumbnailView()->isVisible());
}

void tst_TemplateFolder::selectTemplateAndGroupQuestions()
{
    const QString folder = freshTemplateFolder();
    QVERIFY(writeTemplate(folder, QStringLiteral("t1")));
    QVERIFY(writeTemplate(folder, QStringLiteral("t2")));
    {
        QSettings index(QDir(folder).filePath(QStringLiteral("TemplateManagement.ini")), QSettings::IniFormat);
        index.setValue(QStringLiteral("Default Group/Templates"), QStringList());
        index.setValue(QStringLiteral("Lines/Templates"), QStringList{"t2"});
    }
    std::unique_ptr<ovDock_Templates> dock(makeDock());
    QVERIFY(!dock->selectTemplate(QStringLiteral("nothing")));
    QVERIFY(!dock->selectTemplate(QStringLiteral("Lines"))); // a group is no template
    QCOMPARE(dock->currentGroupName(), QString());
    QVERIFY(dock->selectTemplate(QStringLiteral("t2")));
    QCOMPARE(dock->selectedItems().size(), 1);
    QCOMPARE(dock->selectedItems().first()->text(), QStringLiteral("t2"));
    QVERIFY(dock->treeView()->isExpanded(dock->proxy()->mapFromSource(dock->groupItem("Lines")->index())));
    QCOMPARE(dock->currentGroupName(), QStringLiteral("Lines"));
    QCOMPARE(dock->groupNameOfTemplate(QStringLiteral("t1")), QStringLiteral("Default Group"));
    QCOMPARE(dock->groupNameOfTemplate(QStringLiteral("Lines")), QString());

    // Through the image manager, as the "-t" option and remote commands do.
    TestPeers* peers = static_cast<TestPeers*>(dock->peers());
    QVERIFY(ovCore_ImageManager::instance()->selectTemplate(QStringLiteral("t1")) ||
            dock->selectTemplate(QStringLiteral("t1")));
    dock->slotApplyTemplateToCurrentImage();
    QCOMPARE(peers->applied, QStringList{"t1"});
    selectItems(dock.get(), {dock->findItem("t1"), dock->findItem("t2")});
    dock->slotApplyTemplateToCurrentImage();
    QCOMPARE(peers->applied.size(), 1);
}

void tst_TemplateFolder::addedTemplateJoinsSelectedGroup()
{
    const QString folder = freshTemplateFolder();
    QVERIFY(writeTemplate(folder, QStringLiteral("base")));
    {
        QSettings index(QDir(folder).filePath(QStringLiteral("TemplateManagement.ini")), QSettings::IniFormat);
        index.setValue(QStringLiteral("Default Group/Templates"), QStringList());
        index.setValue(QStringLiteral("Work/Templates"), QStringList{"base"});
        index.setValue(QStringLiteral("Work/LoadGroup"), true);
    }
    std::unique_ptr<ovDock_Templates> dock(makeDock());
    QVERIFY(dock->selectTemplate(QStringLiteral("base")));

    auto* templ = new ovImage(picture(5), QStringLiteral("fresh"));
    templ->setName(QStringLiteral("fresh"));
    ovCore_ImageManager::instance()->registerTemplate(templ);
    ovCore_ImageManager::instance()->addImage(templ, true);
    QCOMPARE(childNames(dock->groupItem(QStringLiteral("Work"))), (QStringList{"base", "fresh"}));
    QCOMPARE(dock->index()->value(QStringLiteral("Work/Templates")).toStringList(), (QStringList{"base", "fresh"}));
    QCOMPARE(dock->selectedItems().first()->text(), QStringLiteral("fresh"));
    // Announced again: no second row.
    QList<ovImage*> again{templ};
    dock->slotAddVImages(again);
    QCOMPARE(childNames(dock->groupItem(QStringLiteral("Work"))).count("fresh"), 1);
}

// Renders the dock as a user sees it. With ORVI_RENDER_DIR set the pictures are kept there
// for a look; the test itself checks that the rows are drawn legibly on the dark ground.
void tst_TemplateFolder::rendersReadably()
{
    const QString folder = freshTemplateFolder();
    int seed = 1;
    for (const QString& name : {"BGA_256", "QFP_100", "Chip_0402", "MLCC_0603", "Board_Top"})
        QVERIFY(writeTemplate(folder, name, seed++));
    {
        QSettings index(QDir(folder).filePath(QStringLiteral("TemplateManagement.ini")), QSettings::IniFormat);
        index.setValue(QStringLiteral("Default Group/Templates"), QStringList());
        index.setValue(QStringLiteral("Packages/Templates"), QStringList{"BGA_256", "QFP_100"});
        index.setValue(QStringLiteral("Packages/Expanded"), true);
        index.setValue(QStringLiteral("Passives/Templates"), QStringList{"Chip_0402", "MLCC_0603"});
        index.setValue(QStringLiteral("Archive/LoadGroup"), false);
    }
    QMainWindow window;
    window.setStyleSheet(ovStyles::windowStyle());
    auto* dock = new ovDock_Templates(&window);
    dock->setPeers(new TestPeers);
    window.addDockWidget(Qt::RightDockWidgetArea, dock);
    window.setCentralWidget(new QWidget);
    window.resize(520, 420);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QVERIFY(dock->selectTemplate(QStringLiteral("QFP_100")));
    dock->slotMouseOn(dock->proxy()->mapFromSource(dock->findItem(QStringLiteral("QFP_100"))->index()));
    const QRect row = dock->treeView()->visualRect(dock->treeView()->currentIndex());
    QCursor::setPos(dock->treeView()->viewport()->mapToGlobal(row.center()));
    dock->slotDisplayThumbnail();
    QCoreApplication::processEvents();

    const QImage shot = dock->grab().toImage();
    const QString keep = qEnvironmentVariable("ORVI_RENDER_DIR");
    if (!keep.isEmpty())
    {
        QDir().mkpath(keep);
        shot.save(QDir(keep).filePath(QStringLiteral("templates-dock.png")));
        logIn();
        ovTemplateSettings dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.grab().save(QDir(keep).filePath(QStringLiteral("template-settings.png")));
        logOut();
    }
    // Text of the rows is drawn light on the dark tree.
    const QImage tree = dock->treeView()->viewport()->grab().toImage();
    int light = 0;
    int dark = 0;
    for (int y = 0; y < tree.height(); y += 2)
        for (int x = 0; x < tree.width(); x += 2)
            (qGray(tree.pixel(x, y)) > 150 ? light : dark)++;
    QVERIFY2(light > 50, qPrintable(QString::number(light)));
    QVERIFY(dark > light);
}

// A template imported from another folder comes in with its tools: the library lists it, and it is
// read whole before its files are written into the template folder.
void tst_TemplateFolder::importedTemplateKeepsItsTools()
{
    const QString folder = freshTemplateFolder();
    const QString outside = ovTest::makeTempFolder(QStringLiteral("outside"));
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QByteArray tag;
    {
        ovImage image(picture(4), QStringLiteral("Brought"));
        for (int i = 0; i < 2; ++i)
        {
            ovMTBase* tool = manager->createMeasurementTool(&image, 4 /* rectangle */, false);
            QVERIFY(tool);
            tag = "<" + tool->typeName().toUtf8() + " ";
            tool->setupAt(QPointF(10 + 20 * i, 12));
            tool->setFinished();
        }
        QVERIFY(manager->writeTemplateFile(&image, outside, QStringLiteral("Brought"), true));
    }
    TestPeers* peers = nullptr;
    std::unique_ptr<ovDock_Templates> dock(makeDock(&peers));
    logIn();
    peers->filesToOpen = QStringList{QDir(outside).filePath(QStringLiteral("Brought.xml"))};
    dock->slotImportTemplate();
    QFile written(QDir(folder).filePath(QStringLiteral("Brought.xml")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QVERIFY(!tag.isEmpty());
    QCOMPARE(bytes.count(tag), 2);
    QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Brought.bmp"))));
}

OV_TEST_MAIN(tst_TemplateFolder)
#include "tst_templatefolder.moc"
