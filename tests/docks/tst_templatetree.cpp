// The pieces of the template tree on their own: the model's signals and refusals, the
// view's keyboard gate for administrators and its building state.
#include "docksTestTools.h"

#include <QSignalSpy>

using namespace dockTest;

// Exercises the template model, the tree view and the name rules without building a dock. Edits go
// in through setData, as a view would send them, and signal spies and a warning handler record
// what comes out. The view is tested on its own with key and mouse events, with the login state
// deciding which of them take effect. That state is shared, so cleanup() logs out and each test
// starts without rights. The methods ending in _data fill the table of rows over which the method
// of the same name is run.
class tst_TemplateTree : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void checkStateEmitsOnce();
    void edits_data();
    void edits();
    void keysOnlyForAdministrators();
    void buildingState();
    void namesThatStayInTheFolder_data();
    void namesThatStayInTheFolder();
};

void tst_TemplateTree::initTestCase()
{
    preparePasswordStore();
}

void tst_TemplateTree::cleanup()
{
    logOut();
}

void tst_TemplateTree::checkStateEmitsOnce()
{
    ovModel_DockTemplate model;
    auto* group = new QStandardItem(QStringLiteral("G"));
    group->setCheckable(true);
    group->setCheckState(Qt::Checked);
    model.appendRow(group);
    // The spies are attached after the group is built, so they count just the changes made from
    // here on.
    QSignalSpy checked(&model, &ovModel_DockTemplate::sigCheckStatusChanged);
    QSignalSpy edited(&model, &ovModel_DockTemplate::sigEditChanged);
    QVERIFY(model.setData(group->index(), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(checked.count(), 1);
    QCOMPARE(checked.first().at(0).toModelIndex(), group->index());
    QCOMPARE(edited.count(), 0);
    // Direct item changes pass no signal.
    group->setCheckState(Qt::Checked);
    group->setText(QStringLiteral("H"));
    QCOMPARE(checked.count(), 1);
    QCOMPARE(edited.count(), 0);
}

void tst_TemplateTree::edits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("emitted");
    QTest::addColumn<QString>("warning");
    // Setting the name it already has is refused silently: setData returns false, but no warning
    // is given.
    QTest::newRow("unchanged") << "t1" << false << "";
    QTest::newRow("new name") << "t9" << true << "";
    // Refused because edits() puts a taken.xml into the template folder first.
    QTest::newRow("existing file") << "taken" << false << "Template taken.xml exists, please choose another name";
    QTest::newRow("separator") << "sub/t" << false << "Invalid Name";
    QTest::newRow("dot dot") << "..evil" << false << "Invalid Name";
    QTest::newRow("control character") << QString("a\tb") << false << "Invalid Name";
    // The blank counts: this is an invalid name with a warning, not the unchanged name t1.
    QTest::newRow("blank at the end") << "t1 " << false << "Invalid Name";
}

void tst_TemplateTree::edits()
{
    QFETCH(QString, text);
    QFETCH(bool, emitted);
    QFETCH(QString, warning);
    // A new folder for each row. The model is not handed a path here; it has to find taken.xml
    // through the settings.
    const QString folder = freshTemplateFolder();
    QVERIFY(ovTest::writeFile(QDir(folder).filePath(QStringLiteral("taken.xml")), "<MK9R7/>"));
    ovModel_DockTemplate model;
    QStringList warnings;
    // Title and body are both kept, so the expected text may appear in either of them.
    model.setWarningHandler([&](const QString& title, const QString& body) { warnings << title << body; });
    auto* group = new QStandardItem(QStringLiteral("G"));
    group->setCheckable(true);
    model.appendRow(group);
    auto* row = new QStandardItem(QStringLiteral("t1"));
    group->appendRow(row);
    QSignalSpy edited(&model, &ovModel_DockTemplate::sigEditChanged);
    const bool result = model.setData(row->index(), text, Qt::EditRole);
    QCOMPARE(result, emitted);
    QCOMPARE(edited.count(), emitted ? 1 : 0);
    if (emitted)
    {
        // The second argument carries the name from before the edit. A receiver needs it, because
        // the row already shows the new one.
        QCOMPARE(edited.first().at(1).value<QVariant>().toString(), QStringLiteral("t1"));
        QCOMPARE(row->text(), text);
    }
    else
    {
        QCOMPARE(row->text(), QStringLiteral("t1"));
    }
    if (warning.isEmpty())
        QVERIFY(warnings.isEmpty());
    else
        QVERIFY2(warnings.join(QLatin1Char('|')).contains(warning), qPrintable(warnings.join(QLatin1Char('|'))));
}

void tst_TemplateTree::keysOnlyForAdministrators()
{
    QStandardItemModel model;
    // A plain item model is enough, as the keyboard gate belongs to the view and not to the
    // template model.
    for (const QString& name : {"a", "b", "c"})
        model.appendRow(new QStandardItem(name));
    ovTreeView_Templates view;
    view.setModel(&model);
    view.resize(200, 200);
    view.show();
    // The clicks and visualRect need a window that is laid out and on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setCurrentIndex(model.index(0, 0));
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(view.currentIndex().row(), 0);
    // The mouse still moves the current row from 0 to 2 without rights; just the keys are held
    // back. After the login, Key_Up goes from 2 to 1.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(model.index(2, 0)).center());
    QCOMPARE(view.currentIndex().row(), 2);

    logIn();
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(view.currentIndex().row(), 1);
}

void tst_TemplateTree::buildingState()
{
    ovTreeView_Templates view;
    const QString normal = view.styleSheet();
    view.setBuilding(true);
    QVERIFY(!view.isEnabled());
    QVERIFY(!view.hasMouseTracking());
    // The progress is static and so shared by the views. The test therefore compares with the
    // value found here and does not assume a start at zero.
    const double before = ovTreeView_Templates::buildingProgress();
    view.slotUpdateBuilding();
    QVERIFY(view.styleSheet().contains(QStringLiteral("#FF0000")));
    // The difference is taken without its sign, because a step that wraps around makes the
    // progress smaller.
    QVERIFY(qAbs(ovTreeView_Templates::buildingProgress() - before) > 0.0);
    // The sweep wraps around instead of running off the end.
    for (int i = 0; i < 60; ++i)
        view.slotUpdateBuilding();
    QVERIFY(ovTreeView_Templates::buildingProgress() <= 1.0);
    view.setBuilding(false);
    QVERIFY(view.isEnabled());
    QVERIFY(view.hasMouseTracking());
    QVERIFY(!view.styleSheet().contains(QStringLiteral("#FF0000")));
    Q_UNUSED(normal);
}

void tst_TemplateTree::namesThatStayInTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "BGA_256" << true;
    QTest::newRow("dotted") << "board.rev" << true;
    QTest::newRow("blank inside") << "Group A" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("slash") << "a/b" << false;
    // Refused on every platform, although the backslash separates folders on Windows alone.
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("colon") << "c:x" << false;
    QTest::newRow("newline") << "a\nb" << false;
}

void tst_TemplateTree::namesThatStayInTheFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(ovTemplateNames::isSafeName(name), safe);
    // The folder need not exist: the path is put together from the two strings.
    const QString path = ovTemplateNames::templateFilePath(QStringLiteral("/lib/templates"), name);
    // An empty path is the sign of a refused name, so callers can test the path alone. For
    // board.rev the suffix is added and replaces nothing: /lib/templates/board.rev.xml.
    QCOMPARE(path.isEmpty(), !safe);
    if (safe)
        QCOMPARE(path, QStringLiteral("/lib/templates/") + name + QStringLiteral(".xml"));
}

OV_TEST_MAIN(tst_TemplateTree)
#include "tst_templatetree.moc"
