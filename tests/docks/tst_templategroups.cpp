// Organising the template library: new groups, renames of groups and templates, removing
// and deleting groups and templates, moving templates, loading a group by its check box,
// remembered expansion, and the administrator right that every file change needs.
#include "docksTestTools.h"

#include <QMenu>
#include <QSignalSpy>

using namespace dockTest;

// Drives an ovDock_Templates dock over a template folder on disk and compares what the tree shows
// with the index, the files and the loaded templates. A test usually builds its dock with
// makeLibrary(), queues the answers for coming message boxes in m_peers, calls a slot or edits the
// model, and then checks the outcome. Several tests destroy the dock and build a second one over
// the same folder, to see what was really stored. The image manager and ovSettings are shared
// objects that outlive a dock, so cleanup() has to empty the former between tests.
class tst_TemplateGroups : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds these three by name: initTestCase() runs once, while init() and cleanup() run
    // around each test function and again around each row of a data-driven one.
    void initTestCase();
    void init();
    void cleanup();

    // Private slots run as tests in the order declared here. A slot ending in _data is not a test
    // itself: it fills the table for the slot of the same name without the suffix.
    void newGroupNames();
    void renameGroup_data();
    void renameGroup();
    void renameTemplate_data();
    void renameTemplate();
    void removeGroupMovesTemplatesToDefault();
    void deleteGroupDeletesEveryListedTemplate();
    void defaultGroupCannotBeRemoved();
    void removeTemplateDeletesItsFiles();
    void moveTemplates();
    void checkingAGroupLoadsItOnce();
    void uncheckedDefaultGroupComesBack();
    void expansionIsRemembered();
    void operatorCannotChangeTheLibrary();
    void contextMenuFollowsRightsAndRow();
    void lockButton();
    void templateComesBackIntoItsIndexedGroup();

private:
    // Folder: Default Group (d1), "Lines" (l1, l2, l3), "Off" unchecked (o1).
    std::unique_ptr<ovDock_Templates> makeLibrary();
    // Set by init() before a test starts. The templates and TemplateManagement.ini of that test
    // are written here, and a rebuilt dock reads them again.
    QString m_folder;
    // Filled in by makeDock() through its address, so it can be used only after a dock has been
    // built. A test that builds a second dock passes it again. It holds the queued answers and the
    // record of boxes, dialogs and logins.
    TestPeers* m_peers = nullptr;
};

// Runs before the first init(), so the password store is ready when logIn() is called there.
void tst_TemplateGroups::initTestCase()
{
    preparePasswordStore();
}

// Tests start logged in, because most library changes need the administrator right. A test about
// missing rights calls logOut() itself, after its library is built.
void tst_TemplateGroups::init()
{
    m_folder = freshTemplateFolder();
    logIn();
}

// Runs after a failed check too, since a failing QCOMPARE or QVERIFY just returns from the test
// function. Without clearAllTemplates() the names loaded by one test would still be counted by
// loadedTemplateNames() in the next.
void tst_TemplateGroups::cleanup()
{
    logOut();
    ovCore_ImageManager::instance()->clearAllTemplates();
}

// Writes the files and the index first and builds the dock last, because the dock takes its groups
// and rows from them when it is built.
std::unique_ptr<ovDock_Templates> tst_TemplateGroups::makeLibrary()
{
    // The seed rises with each name, so d1 is written with 1 and o1 with 5.
    int seed = 1;
    for (const QString& name : {"d1", "l1", "l2", "l3", "o1"})
        writeTemplate(m_folder, name, seed++);
    {
        // The inner block matters: QSettings writes its pending values at the latest when it is
        // destroyed, so the index is on disk before makeDock() reads it.
        QSettings index(QDir(m_folder).filePath(QStringLiteral("TemplateManagement.ini")), QSettings::IniFormat);
        // The list is empty although d1.xml exists. The tests still expect d1 under Default Group,
        // so this also covers a template file that no group names.
        index.setValue(QStringLiteral("Default Group/Templates"), QStringList());
        index.setValue(QStringLiteral("Lines/Templates"), QStringList{"l1", "l2", "l3"});
        // An unchecked group is shown without rows and its templates are not loaded, so o1 is
        // missing from the tree at first. Lines has no LoadGroup value and is loaded all the same.
        index.setValue(QStringLiteral("Off/LoadGroup"), false);
        index.setValue(QStringLiteral("Off/Templates"), QStringList{"o1"});
    }
    std::unique_ptr<ovDock_Templates> dock(makeDock(&m_peers));
    return dock;
}

// Works without makeLibrary(): even with no templates and no index written, the tree is expected
// to hold Default Group, and new groups are numbered after it.
void tst_TemplateGroups::newGroupNames()
{
    std::unique_ptr<ovDock_Templates> dock(makeDock(&m_peers));
    QStringList added;
    // The signal hands over a non-const QString reference, so the lambda takes the same type. The
    // names are collected in order and compared below.
    connect(dock.get(), &ovDock_Templates::sigAddGroup, this, [&](QString& name) { added << name; });
    dock->slotAddNewGroup();
    dock->slotAddNewGroup();
    QCOMPARE(groupNames(dock.get()), (QStringList{"Default Group", "NewGroup-1", "NewGroup-2"}));
    for (const QString& name : {"NewGroup-1", "NewGroup-2"})
    {
        QCOMPARE(dock->index()->value(name + QStringLiteral("/LoadGroup")).toBool(), true);
        QCOMPARE(dock->index()->value(name + QStringLiteral("/Expanded")).toBool(), true);
    }
    // Newest comes first. Only the first two entries are compared, because this list lives in the
    // shared settings and may hold older names behind them.
    QCOMPARE(ovSettings::instance()->value(QStringLiteral("RecentTemplateGroupList")).toStringList().mid(0, 2),
             (QStringList{"NewGroup-2", "NewGroup-1"}));
    QCOMPARE(added, (QStringList{"NewGroup-1", "NewGroup-2"}));
    // The submenu offers the groups, newest first.
    QCOMPARE(dock->groupActions().first()->text(), QStringLiteral("NewGroup-2"));
    QVERIFY(dock->groupActions().first()->isVisible());

    // The list keeps at most 15 names after an addition.
    for (int i = 0; i < 16; ++i)
        dock->slotAddNewGroup();
    // Two groups were added above and 16 in the loop, 18 in all, so the limit of 15 must have cut
    // the list.
    QCOMPARE(ovSettings::instance()->value(QStringLiteral("RecentTemplateGroupList")).toStringList().size(), 15);
}

// The warning column holds the expected title of the message box and is empty for the accepted
// name. A refused name must leave the group, its list and the signal count untouched.
void tst_TemplateGroups::renameGroup_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("warning");
    QTest::newRow("free name") << "Boards" << true << "";
    QTest::newRow("existing group") << "Default Group" << false << "Group Exists";
    QTest::newRow("empty") << "" << false << "Group Exists";
    // d1 is no group but a template with a file in the folder, and a group may not take that name
    // either.
    QTest::newRow("template file") << "d1" << false << "File Exists";
    // QSettings uses the slash to separate the parts of a key, so a group stored as "a/b" would
    // end up as b inside a.
    QTest::newRow("separator") << "a/b" << false << "Invalid Name";
    QTest::newRow("parent") << ".." << false << "Invalid Name";
    QTest::newRow("backslash") << "x\\y" << false << "Invalid Name";
}

void tst_TemplateGroups::renameGroup()
{
    QFETCH(QString, newName);
    QFETCH(bool, accepted);
    QFETCH(QString, warning);
    std::unique_ptr<ovDock_Templates> dock = makeLibrary();
    QList<QStringList> renamed;
    connect(dock.get(), &ovDock_Templates::sigGroupRenamed, this, [&](QString& from, QString& to) {
        renamed << QStringList{from, to};
    });
    QStandardItem* lines = dock->groupItem(QStringLiteral("Lines"));
    // Setting the EditRole on the model is what the tree's in-place editor does when an edit is
    // finished, so this takes the same path as a user's rename.
    const bool stored = dock->model()->setData(lines->index(), newName, Qt::EditRole);
    // value(0) gives an empty string when no box was shown, so one comparison serves both the
    // accepted row and the refused ones.
    QCOMPARE(m_peers->boxTitles.value(0), warning);
    if (accepted)
    {
        QVERIFY(stored);
        QCOMPARE(lines->text(), newName);
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(renamed.first(), (QStringList{"Lines", newName}));
        // childGroups() lists names that have keys below them. The plain key "Lines" checked
        // further down does not count as a group, so both checks can hold together.
        QVERIFY(!dock->index()->childGroups().contains(QStringLiteral("Lines")));
        QCOMPARE(dock->index()->value(newName + QStringLiteral("/Templates")).toStringList(),
                 (QStringList{"l1", "l2", "l3"}));
        // The old name stays in the index as a plain key whose value is the new name, for example
        // Lines = Boards.
        QCOMPARE(dock->index()->value(QStringLiteral("Lines")).toString(), newName);
        QCOMPARE(ovSettings::instance()->value(QStringLiteral("RecentTemplateGroupList")).toStringList().first(),
                 newName);
    }
    else
    {
        QCOMPARE(lines->text(), QStringLiteral("Lines"));
        QCOMPARE(renamed.count(), 0);
        QVERIFY(dock->index()->childGroups().contains(QStringLiteral("Lines")));
        QCOMPARE(dock->index()->value(QStringLiteral("Lines/Templates")).toStringList(),
                 (QStringList{"l1", "l2", "l3"}));
    }
}

// The refused names stand for three different cases: a file that already belongs to another
// template, a path that leads out of the folder, and no name at all.
void tst_TemplateGroups::renameTemplate_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("free name") << "l1-new" << true;
    QTest::newRow("other template's file") << "l2" << false;
    QTest::newRow("escaping name") << "../l1" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_TemplateGroups::renameTemplate()
{
    QFETCH(QString, newName);
    QFETCH(bool, renamed);
    std::unique_ptr<ovDock_Templates> dock = makeLibrary();
    const QDir folder(m_folder);
    // The lambda closes l2.xml again before the rename starts, so an open handle cannot get in its
    // way. The bytes are compared at the end for every row, above all for the one that tries to
    // take the name l2.
    const QByteArray otherBefore = [&] {
        QFile f(folder.filePath(QStringLiteral("l2.xml")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QStandardItem* row = dock->findItem(QStringLiteral("l1"));
    dock->model()->setData(row->index(), newName, Qt::EditRole);
    if (renamed)
    {
        QCOMPARE(row->text(), newName);
        QVERIFY(QFileInfo::exists(folder.filePath(newName + QStringLiteral(".xml"))));
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("l1.xml"))));
        QVERIFY(loadedTemplateNames().contains(newName));
        // The new name takes the old one's place in the list, so l1, l2, l3 becomes l1-new, l2, l3
        // and the order of the group is kept.
        QCOMPARE(dock->index()->value(QStringLiteral("Lines/Templates")).toStringList(),
                 (QStringList{newName, "l2", "l3"}));
    }
    else
    {
        QCOMPARE(row->text(), QStringLiteral("l1"));
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("l1.xml"))));
        QCOMPARE(dock->index()->value(QStringLiteral("Lines/Templates")).toStringList(),
                 (QStringList{"l1", "l2", "l3"}));
        // A refusal must not be silent, but the title of the box is left open here.
        QVERIFY(!m_peers->boxTitles.isEmpty());
    }
    // Another template is never overwritten.
    QFile other(folder.filePath(QStringLiteral("l2.xml")));
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), otherBefore);
}

void tst_TemplateGroups::removeGroupMovesTemplatesToDefault()
{
    std::unique_ptr<ovDock_Templates> dock = makeLibrary();
    QStringList removed;
    connect(dock.get(), &ovDock_Templates::sigDeleteGroup, this, [&](QString& name) { removed << name; });
    selectItems(dock.get(), {dock->groupItem(QStringLiteral("Lines"))});
    // The answer is the caption of the button to press. It has to be queued before the slot is
    // called, because the box opens and closes inside that call.
    m_peers->answers << QStringLiteral("Remove");
    dock->slotRemoveGroup();
    QVERIFY(m_peers->boxTexts.first().contains(QStringLiteral("Choose Remove to remove Lines")));
    QCOMPARE(groupNames(dock.get()), (QStringList{"Default Group", "Off"}));
    QCOMPARE(childNames(dock->groupItem(QStringLiteral("Default Group"))), (QStringList{"d1", "l1", "l2", "l3"}));
    QVERIFY(!dock->index()->childGroups().contains(QStringLiteral("Lines")));
    // Default Group started with an empty list in the index. The check skips the first entry and
    // asks that the three moved names follow in their old order.
    QCOMPARE(dock->index()->value(QStringLiteral("Default Group/Templates")).toStringList().mid(1),
             (QStringList{"l1", "l2", "l3"}));
    QVERIFY(QFileInfo::exists(QDir(m_folder).filePath(QStringLiteral("l1.xml"))));
    QCOMPARE(removed, QStringList{"Lines"});
    // A removed group must also leave the recent list, or the submenu could go on offering it as a
    // target.
    QVERIFY(!ovSettings::instance()->value(QStringLiteral("RecentTemplateGroupList")).toStringList().contains("Lines"));

    // Cancel changes nothing.
    selectItems(dock.get(), {dock->groupItem(QStringLiteral("Off"))});
    m_peers->answers << QStringLiteral("Cancel");
    dock->slotRemoveGroup();
    QCOMPARE(groupNames(dock.get()), (QStringList{"Default Group", "Off"}));
    // Cancel deletes no file and keeps the group's list.
    QVERIFY(m_peers->deleted.isEmpty());
    QVERIFY(QFileInfo::exists(QDir(m_folder).filePath(QStringLiteral("o1.xml"))));
    QCOMPARE(dock->index()->value(QStringLiteral("Off/Templates")).toStringList(), QStringList{"o1"});
}

void tst_TemplateGroups::deleteGroupDeletesEveryListedTemplate()
{
    std::unique_ptr<ovDock_Templates> dock = makeLibrary();
    // "Off" is not loaded: its template's files must go too, not come back at the next build.
    selectItems(dock.get(), {dock->groupItem(QStringLiteral("Lines")), dock->groupItem(QStringLiteral("Off"))});
    // One answer serves both selected groups, so a single box covers the whole selection.
    m_peers->answers << QStringLiteral("Delete");
    dock->slotRemoveGroup();
    QCOMPARE(groupNames(dock.get()), QStringList{"Default Group"});
    const QDir folder(m_folder);
    for (const QString& name : {"l1", "l2", "l3", "o1"})
    {
        QVERIFY2(!QFileInfo::exists(folder.filePath(name + QStringLiteral(".xml"))), qPrintable(name));
        // The pattern l1.* also catches files that share the template's base name but have another
        // extension. Looking for the .xml alone would miss those left behind.
        QVERIFY2(folder.entryList({name + QStringLiteral(".*")}, QDir::Files).isEmpty(), qPrintable(name));
        QVERIFY(!loadedTemplateNames().contains(name));
    }
    QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("d1.xml"))));
    // The next build shows only what is left.
    dock.reset();
    // The old dock is destroyed in a separate step first. With reset(makeDock(...)) alone the new
    // dock would be built while the old one was still alive, and both would work on the same
    // index.
    dock.reset(makeDock(&m_peers));
    QCOMPARE(childNames(dock->groupItem(QStringLiteral("Default Group"))), QStringList{"d1"});
}

void tst_TemplateGroups::defaultGroupCannotBeRemoved()
{
    std::unique_ptr<ovDock_Templates> dock = makeLibrary();
    selectItems(dock.get(), {dock->groupItem(QStringLiteral("Default Group"))});
    // Delete is queued on purpose: even with that answer waiting, the group and d1.xml must stay,
    // and exactly one box may appear.
    m_peers->answers << QStringLiteral("Delete");
    dock->slotRemoveGroup();
    QCOMPARE(m_peers->boxTexts.size(), 1);
    QCOMPARE(groupNames(dock.get()), (QStringList{"Default Group", "Lines", "Off"}));
    QVERIFY(QFileInfo::exists(QDir(m_folder).filePath(QStringLiteral("d1.xml"))));
}

void tst_TemplateGroups::removeTemplateDeletesItsFiles()
{
    std::unique_ptr<ovDock_Templates> dock = makeLibrary();
    selectItems(dock.get(), {dock->findItem(QStringLiteral("l2"))});
    m_peers->answers << QStringLiteral("No");
    dock->slotRemoveTemplate();
    QCOMPARE(m_peers->boxTexts.first(), QStringLiteral("Remove Template File l2 ?"));
    QVERIFY(dock->findItem(QStringLiteral("l2")));
    // "No" leaves the files, the index and the loaded template as they were.
    QVERIFY(QFileInfo::exists(QDir(m_folder).filePath(QStringLiteral("l2.xml"))));
    // Each template written here has two files with the same base name, so both must still be
    // there after No.
    QCOMPARE(QDir(m_folder).entryList({QStringLiteral("l2.*")}, QDir::Files).size(), 2);
    QVERIFY(m_peers->deleted.isEmpty());
    QVERIFY(loadedTemplateNames().contains(QStringLiteral("l2")));
    QCOMPARE(dock->index()->value(QStringLiteral("Lines/Templates")).toStringList(), (QStringList{"l1", "l2", "l3"}));

    // The row is still selected from before, so the second call asks about l2 again without a new
    // selection.
    m_peers->answers << QStringLiteral("Yes");
    dock->slotRemoveTemplate();
    QVERIFY(!dock->findItem(QStringLiteral("l2")));
    QCOMPARE(dock->index()->value(QStringLiteral("Lines/Templates")).toStringList(), (QStringList{"l1", "l3"}));
    QVERIFY(!loadedTemplateNames().contains(QStringLiteral("l2")));
    QVERIFY(!QFileInfo::exists(QDir(m_folder).filePath(QStringLiteral("l2.xml"))));

    dock.reset();
    // A file or an index entry left behind would bring l2 back in this second build.
    dock.reset(makeDock(&m_peers));
    QVERIFY(!dock->findItem(QStringLiteral("l2")));
}

void tst_TemplateGroups::moveTemplates()
{
    std::unique_ptr<ovDock_Templates> dock = makeLibrary();
    // The submenu actions have to be refreshed first, since the loop below looks for Off by the
    // group name stored in an action's data and skips the hidden ones.
    dock->updateRecentGroupActions();
    QAction* toOff = nullptr;
    for (QAction* action : dock->groupActions())
        if (action->isVisible() && action->data().toString() == QLatin1String("Off"))
            toOff = action;
    QVERIFY(toOff);

    // Into an unchecked group: it gets rows although it stays unchecked and nothing loads.
    selectItems(dock.get(), {dock->findItem(QStringLiteral("l1")), dock->findItem(QStringLiteral("l3"))});
    toOff->trigger();
    QCOMPARE(childNames(dock->groupItem(QStringLiteral("Lines"))), QStringList{"l2"});
    // Only the moved templates get rows. o1 is in the index list but has no row, because its group
    // has not been loaded.
    QCOMPARE(childNames(dock->groupItem(QStringLiteral("Off"))), (QStringList{"l1", "l3"}));
    QCOMPARE(dock->groupItem(QStringLiteral("Off"))->checkState(), Qt::Unchecked);
    // The index puts moved names in front one at a time: l1 gives l1, o1 and then l3 gives l3, l1,
    // o1. The rows above are in the opposite order, l1 before l3.
    QCOMPARE(dock->index()->value(QStringLiteral("Off/Templates")).toStringList(), (QStringList{"l3", "l1", "o1"}));
    QCOMPARE(dock->index()->value(QStringLiteral("Lines/Templates")).toStringList(), QStringList{"l2"});

    // A group row first in the selection: nothing moves.
    selectItems(dock.get(), {dock->groupItem(QStringLiteral("Lines")), dock->findItem(QStringLiteral("d1"))});
    toOff->trigger();
    QCOMPARE(childNames(dock->groupItem(QStringLiteral("Default Group"))), QStringList{"d1"});
}

void tst_TemplateGroups::checkingAGroupLoadsItOnce()
{
    std::unique_ptr<ovDock_Templates> dock = makeLibrary();
    // "o1" is also listed in Lines here and loaded there already.
    dock->index()->setValue(QStringLiteral("Off/Templates"), QStringList{"o1", "l2"});
    QVERIFY(!loadedTemplateNames().contains(QStringLiteral("o1")));
    QStandardItem* off = dock->groupItem(QStringLiteral("Off"));
    // The spy must exist before the box is checked. A count of one shows that loading the group
    // does not change the check state a second time.
    QSignalSpy checked(dock->model(), &ovModel_DockTemplate::sigCheckStatusChanged);
    QVERIFY(dock->model()->setData(off->index(), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(checked.count(), 1);
    // Off lists o1 and l2, but l2 already has its row under Lines, so only o1 is added here.
    QCOMPARE(childNames(off), QStringList{"o1"});
    QCOMPARE(loadedTemplateNames().count(QStringLiteral("o1")), 1);
    // l2 was loaded with Lines. A count of 2 would mean that checking Off had loaded it again.
    QCOMPARE(loadedTemplateNames().count(QStringLiteral("l2")), 1);
    QCOMPARE(dock->index()->value(QStringLiteral("Off/LoadGroup")).toBool(), true);

    // Unchecking only records it; rows and templates stay until the next build.
    QVERIFY(dock->model()->setData(off->index(), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(dock->index()->value(QStringLiteral("Off/LoadGroup")).toBool(), false);
    QCOMPARE(childNames(off), QStringList{"o1"});
}

void tst_TemplateGroups::uncheckedDefaultGroupComesBack()
{
    std::unique_ptr<ovDock_Templates> dock = makeLibrary();
    QStandardItem* defaults = dock->groupItem(QStringLiteral("Default Group"));
    dock->model()->setData(defaults->index(), Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(dock->index()->value(QStringLiteral("Default Group/LoadGroup")).toBool(), false);
    dock.reset();
    // Without this, d1 could still be loaded from the first dock, and the last check would pass
    // even if the second one had loaded nothing.
    ovCore_ImageManager::instance()->clearAllTemplates();
    dock.reset(makeDock(&m_peers));
    QCOMPARE(dock->groupItem(QStringLiteral("Default Group"))->checkState(), Qt::Checked);
    QVERIFY(loadedTemplateNames().contains(QStringLiteral("d1")));
}

void tst_TemplateGroups::expansionIsRemembered()
{
    std::unique_ptr<ovDock_Templates> dock = makeLibrary();
    // The tree shows the proxy model, so an index of the source model has to be mapped before the
    // view can use it.
    const QModelIndex lines = dock->proxy()->mapFromSource(dock->groupItem(QStringLiteral("Lines"))->index());
    dock->treeView()->expand(lines);
    QCOMPARE(dock->index()->value(QStringLiteral("Lines/Expanded")).toBool(), true);
    dock.reset();
    ovCore_ImageManager::instance()->clearAllTemplates();
    dock.reset(makeDock(&m_peers));
    // Indexes belong to the model that made them. The new dock has new models, so the row is
    // looked up and mapped again instead of reusing the first index.
    const QModelIndex again = dock->proxy()->mapFromSource(dock->groupItem(QStringLiteral("Lines"))->index());
    QVERIFY(dock->treeView()->isExpanded(again));
    dock->treeView()->collapse(again);
    QCOMPARE(dock->index()->value(QStringLiteral("Lines/Expanded")).toBool(), false);
}

void tst_TemplateGroups::operatorCannotChangeTheLibrary()
{
    std::unique_ptr<ovDock_Templates> dock = makeLibrary();
    // The right is taken away only after the library is built, so the tests below meet a full tree
    // without being allowed to change it.
    logOut();
    const QStringList files = QDir(m_folder).entryList(QDir::Files, QDir::Name);
    const QStringList groups = groupNames(dock.get());

    selectItems(dock.get(), {dock->groupItem(QStringLiteral("Lines"))});
    // No box is expected here. If one did open, the queued answer would go on to delete the group,
    // and the comparisons at the end would show it.
    m_peers->answers << QStringLiteral("Delete");
    dock->slotRemoveGroup();
    selectItems(dock.get(), {dock->findItem(QStringLiteral("l1"))});
    m_peers->answers << QStringLiteral("Yes");
    dock->slotRemoveTemplate();
    dock->slotAddNewGroup();
    dock->model()->setData(dock->findItem(QStringLiteral("l1"))->index(), QStringLiteral("renamed"), Qt::EditRole);
    dock->model()->setData(dock->groupItem(QStringLiteral("Lines"))->index(), QStringLiteral("G2"), Qt::EditRole);
    dock->updateRecentGroupActions();
    selectItems(dock.get(), {dock->findItem(QStringLiteral("l1"))});
    dock->groupActions().first()->trigger();
    dock->slotTemplateSettings();

    // The sorted file names are compared with the list taken before the attempts, so a deleted,
    // renamed or added file shows up.
    QCOMPARE(QDir(m_folder).entryList(QDir::Files, QDir::Name), files);
    QCOMPARE(groupNames(dock.get()), groups);
    QVERIFY(dock->findItem(QStringLiteral("l1")));
    QCOMPARE(childNames(dock->groupItem(QStringLiteral("Lines"))), (QStringList{"l1", "l2", "l3"}));
    // Only the gear says anything: why the folder dialog does not open and what to do.
    QCOMPARE(m_peers->boxTexts.size(), 1);
    QVERIFY2(
        m_peers->boxTexts.first().startsWith(QStringLiteral("Only an administrator can change the template folder.")),
        qPrintable(m_peers->boxTexts.first()));
    QCOMPARE(m_peers->dialogs, 0);
}

void tst_TemplateGroups::contextMenuFollowsRightsAndRow()
{
    std::unique_ptr<ovDock_Templates> dock = makeLibrary();
    auto enabled = [&](const char* name) { return dock->action(QString::fromLatin1(name))->isEnabled(); };
    // Before any press every entry is off.
    logOut();
    QVERIFY(!enabled("Remove Group") && !enabled("Remove Template") && !enabled("Replace Image"));

    const QModelIndex templ = dock->proxy()->mapFromSource(dock->findItem(QStringLiteral("l1"))->index());
    const QModelIndex group = dock->proxy()->mapFromSource(dock->groupItem(QStringLiteral("Lines"))->index());
    // The slot is called directly with a proxy index, as a press on the row would do. It sets the
    // entries by the current rights and the kind of row, so it is called again after logIn().
    dock->slotItemPressed(templ);
    QVERIFY(enabled("Apply Template"));
    for (const char* name : {"New Group", "Rename", "Remove Group", "Remove Template", "Import Template",
                             "Replace Image", "Show in Explorer"})
        QVERIFY2(!enabled(name), name);
    QVERIFY(!dock->moveToGroupMenu()->isEnabled());

    logIn();
    dock->slotItemPressed(group);
    QVERIFY(enabled("Remove Group") && enabled("Rename") && enabled("New Group"));
    for (const char* name : {"Apply Template", "Remove Template", "Replace Image", "Show in Explorer"})
        QVERIFY2(!enabled(name), name);
    QVERIFY(!dock->moveToGroupMenu()->isEnabled());
    dock->slotItemPressed(templ);
    QVERIFY(enabled("Remove Template") && enabled("Apply Template") && dock->moveToGroupMenu()->isEnabled());
    QVERIFY(!enabled("Remove Group"));

    // Opening the menu over empty space keeps only what needs no row.
    dock->treeView()->selectionModel()->clearSelection();
    // The signal is sent by hand, because really opening the menu would wait for a user. The
    // selection is cleared first, so the handler finds no row.
    emit dock->treeView()->contextMenu()->aboutToShow();
    QVERIFY(!enabled("Apply Template") && !enabled("Remove Template") && enabled("New Group"));
}

void tst_TemplateGroups::lockButton()
{
    std::unique_ptr<ovDock_Templates> dock = makeLibrary();
    logOut();
    // The gear stays clickable whatever the rights: without them its click tells why.
    QVERIFY(dock->gearButton()->isEnabled());
    // Makes the login fail. The counter must still go up by one: the slot asked for a login and
    // left the lock closed.
    m_peers->logInAnswer = false;
    dock->slotTemplateLockSettings();
    QCOMPARE(m_peers->logIns, 1);
    QVERIFY(!dock->isUnlocked());

    m_peers->logInAnswer = true;
    dock->slotTemplateLockSettings();
    QVERIFY(dock->isUnlocked());
    QVERIFY(dock->gearButton()->isEnabled());
    QVERIFY(ovUserDatabase::instance()->isAdministrator());

    // While unlocked, the Delete key removes the selected template.
    selectItems(dock.get(), {dock->findItem(QStringLiteral("d1"))});
    m_peers->answers << QStringLiteral("Yes");
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent() delivers the key before it returns and does not take over the event, so an event
    // on the stack is fine and the row must be gone on the next line.
    QCoreApplication::sendEvent(dock.get(), &press);
    QVERIFY(!dock->findItem(QStringLiteral("d1")));

    // The same slot closes the lock when it is open, and doing so also ends the administrator
    // right.
    dock->slotTemplateLockSettings();
    QVERIFY(!dock->isUnlocked());
    QVERIFY(!ovUserDatabase::instance()->isAdministrator());
    QVERIFY(dock->gearButton()->isEnabled());

    // The plain settings key alone does not open the lock without a password.
    ovSettings::instance()->setValue(QStringLiteral("NoPassword"), true);
    m_peers->logInAnswer = false;
    dock->slotTemplateLockSettings();
    QVERIFY(!dock->isUnlocked());
    // ovSettings is shared by all tests, so the value is put back for those that follow.
    ovSettings::instance()->setValue(QStringLiteral("NoPassword"), false);
}

// A template whose file was missing when the library was built keeps its place in the index;
// once its file is written and it is loaded again (as a tutorial does with its template), its
// row comes back into that group, not into the selected one, and the index names it once.
void tst_TemplateGroups::templateComesBackIntoItsIndexedGroup()
{
    // Builds its own library because makeLibrary() has no entry without a file: ghost is listed in
    // Lines, but ghost.xml is not written yet.
    std::unique_ptr<ovDock_Templates> dock = [this] {
        int seed = 1;
        for (const QString& name : {"d1", "l1"})
            writeTemplate(m_folder, name, seed++);
        QSettings index(QDir(m_folder).filePath(QStringLiteral("TemplateManagement.ini")), QSettings::IniFormat);
        index.setValue(QStringLiteral("Default Group/Templates"), QStringList{"d1"});
        index.setValue(QStringLiteral("Lines/Templates"), QStringList{"l1", "ghost"});
        // Needed because this QSettings is still alive while makeDock() runs in the return
        // statement. Unlike in makeLibrary(), its destructor would write the index too late.
        index.sync();
        return std::unique_ptr<ovDock_Templates>(makeDock(&m_peers));
    }();
    QVERIFY(!dock->findTemplateItem(QStringLiteral("ghost")));
    // Selects a row of Default Group, so a template placed by the selection would land there and
    // not in Lines.
    selectItems(dock.get(), {dock->findItem(QStringLiteral("d1"))});

    QVERIFY(writeTemplate(m_folder, QStringLiteral("ghost"), 7));
    // The template is loaded through the image manager and not through the dock, so the row found
    // below shows that the dock follows loads it did not start.
    QVERIFY(ovCore_ImageManager::instance()->loadTemplate(QDir(m_folder).filePath(QStringLiteral("ghost.xml"))));
    QStandardItem* row = dock->findTemplateItem(QStringLiteral("ghost"));
    QVERIFY(row);
    QCOMPARE(row->parent()->text(), QStringLiteral("Lines"));
    QSettings index(QDir(m_folder).filePath(QStringLiteral("TemplateManagement.ini")), QSettings::IniFormat);
    QCOMPARE(index.value(QStringLiteral("Lines/Templates")).toStringList(), (QStringList{"l1", "ghost"}));
    QVERIFY(!index.value(QStringLiteral("Default Group/Templates")).toStringList().contains(QStringLiteral("ghost")));

    // A template the index does not know goes into the group of the selection, as before.
    selectItems(dock.get(), {dock->findItem(QStringLiteral("d1"))});
    // Neither group lists fresh, so the selected d1 decides and the row goes into Default Group.
    QVERIFY(writeTemplate(m_folder, QStringLiteral("fresh"), 8));
    QVERIFY(ovCore_ImageManager::instance()->loadTemplate(QDir(m_folder).filePath(QStringLiteral("fresh.xml"))));
    QVERIFY(dock->findTemplateItem(QStringLiteral("fresh")));
    QCOMPARE(dock->findTemplateItem(QStringLiteral("fresh"))->parent()->text(), QStringLiteral("Default Group"));
}

// The .moc file is included below because the Q_OBJECT class is declared in a .cpp file. Without
// it the class would lack its meta-object code and the program would not link.
OV_TEST_MAIN(tst_TemplateGroups)
#include "tst_templategroups.moc"
