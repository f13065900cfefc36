// The template folder dialog: the recent folders, the file table, the default folder, and
// the dock switching to the folder accepted in it.
#include "docksTestTools.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QTableWidget>
#include <QToolButton>

#include "docks/ovTemplateSettings.h"

using namespace dockTest;

// Drives an ovTemplateSettings dialog through its own widgets and slotAccept, then reads back what
// it left in the dialog and in the shared ovSettings. Path text goes in through the combo box; an
// accepted folder comes out through templatePath() and the RecentTemplatePathsList setting. The
// settings and the image manager are single instances shared by the tests, so init() and cleanup()
// reset them around each one. The last test makes a dock as well, and answers the dialog from a
// callback in place of a user.
class tst_TemplateSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsAtTheTemplateFolder();
    void fileTableListsExactSuffix();
    void acceptedFoldersBecomeRecent();
    void recentListKeepsTen();
    void missingFolderKeepsThePreviousPath();
    void defaultFolder();
    void dockSwitchesToTheAcceptedFolder();
};

void tst_TemplateSettings::initTestCase()
{
    preparePasswordStore();
}

void tst_TemplateSettings::init()
{
    freshTemplateFolder();
    // The list is a stored setting, so entries from an earlier test would otherwise upset the
    // exact counts and orders compared below.
    ovSettings::instance()->setValue(QStringLiteral("RecentTemplatePathsList"), QStringList());
}

void tst_TemplateSettings::cleanup()
{
    logOut();
    ovCore_ImageManager::instance()->clearAllTemplates();
}

void tst_TemplateSettings::startsAtTheTemplateFolder()
{
    const QString missing = ovTest::makeTempFolder(QStringLiteral("gone"));
    const QString kept = ovTest::makeTempFolder(QStringLiteral("kept"));
    // The folder is made and then removed, which gives a path that was valid once. The dialog has
    // to leave it out, so one entry remains of the two stored.
    QDir(missing).removeRecursively();
    ovSettings::instance()->setValue(QStringLiteral("RecentTemplatePathsList"), QStringList{missing, kept});
    ovTemplateSettings dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(dialog.comboBoxPath->count(), 1);
    QCOMPARE(dialog.comboBoxPath->itemText(0), kept);
    QCOMPARE(QDir::cleanPath(dialog.comboBoxPath->currentText()),
             QDir::cleanPath(ovSettings::instance()->templateDir()));
    // The edit field already shows a folder, but templatePath() stays empty until something is
    // accepted.
    QCOMPARE(dialog.templatePath(), QString());
}

void tst_TemplateSettings::fileTableListsExactSuffix()
{
    const QString folder = ovSettings::instance()->templateDir();
    // The base names differ as well as the suffixes, so the four files stay apart on a file system
    // that ignores case.
    for (const char* name : {"a.xml", "B.XML", "c.Xml", "d.bmp"})
        QVERIFY(ovTest::writeFile(QDir(folder).filePath(QString::fromLatin1(name)), "x"));
    // The table goes by the name alone: a folder ending in .xml is listed like a file.
    QVERIFY(QDir(folder).mkdir(QStringLiteral("sub.xml")));
    ovTemplateSettings dialog;
    QStringList shown;
    for (int row = 0; row < dialog.tableWidgetFile->rowCount(); ++row)
        shown << dialog.tableWidgetFile->item(row, 0)->text();
    QCOMPARE(shown, (QStringList{"a.xml", "sub.xml"}));
    QVERIFY(!dialog.tableWidgetFile->item(0, 1)->text().isEmpty());
}

void tst_TemplateSettings::acceptedFoldersBecomeRecent()
{
    const QString other = ovTest::makeTempFolder(QStringLiteral("chosen"));
    ovTemplateSettings dialog;
    // The template folder itself, written with a trailing separator: nothing is recorded.
    dialog.comboBoxPath->setEditText(ovSettings::instance()->templateDir() + QLatin1Char('/'));
    dialog.slotAccept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Here the trailing separator does not matter: the path is recognised as the current template
    // folder. The recent list further down compares plain text instead.
    QVERIFY(ovSettings::instance()->value(QStringLiteral("RecentTemplatePathsList")).toStringList().isEmpty());

    dialog.comboBoxPath->setEditText(other);
    dialog.slotAccept();
    QCOMPARE(dialog.templatePath(), other);
    QCOMPARE(ovSettings::instance()->value(QStringLiteral("RecentTemplatePathsList")).toStringList(),
             QStringList{other});
    // The same text again moves to the front without a second entry; another spelling is new.
    const QString third = ovTest::makeTempFolder(QStringLiteral("third"));
    dialog.comboBoxPath->setEditText(third);
    dialog.slotAccept();
    dialog.comboBoxPath->setEditText(other);
    dialog.slotAccept();
    dialog.comboBoxPath->setEditText(other + QLatin1Char('/'));
    dialog.slotAccept();
    // The list grows as [other], [third, other], [other, third] and then [other/, other, third],
    // newest first.
    QCOMPARE(ovSettings::instance()->value(QStringLiteral("RecentTemplatePathsList")).toStringList(),
             (QStringList{other + QLatin1Char('/'), other, third}));
    // The open dialog's combo box follows the stored list without being built again.
    QCOMPARE(dialog.comboBoxPath->count(), 3);
}

void tst_TemplateSettings::recentListKeepsTen()
{
    ovTemplateSettings dialog;
    QStringList folders;
    // Eleven different folders are one more than the list holds: r10 ends up in front and r0 drops
    // out.
    for (int i = 0; i < 11; ++i)
    {
        folders << ovTest::makeTempFolder(QStringLiteral("r%1").arg(i));
        dialog.comboBoxPath->setEditText(folders.last());
        dialog.slotAccept();
    }
    const QStringList recent = ovSettings::instance()->value(QStringLiteral("RecentTemplatePathsList")).toStringList();
    QCOMPARE(recent.size(), 10);
    QCOMPARE(recent.first(), folders.last());
    QVERIFY(!recent.contains(folders.first()));
}

void tst_TemplateSettings::missingFolderKeepsThePreviousPath()
{
    const QString other = ovTest::makeTempFolder(QStringLiteral("ok"));
    ovTemplateSettings dialog;
    dialog.comboBoxPath->setEditText(other);
    dialog.slotAccept();
    dialog.comboBoxPath->setEditText(other + QStringLiteral("-missing"));
    dialog.slotAccept();
    // A missing folder still closes the dialog as accepted, so a caller cannot tell from the
    // result that the path changed; templatePath() keeps the last good folder.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.templatePath(), other);
}

void tst_TemplateSettings::defaultFolder()
{
    // mkpath also succeeds when the folder is already there, so an earlier run does not matter.
    QDir().mkpath(ovSettings::defaultTemplateDir());
    ovTemplateSettings dialog;
    dialog.toolButtonDefaultPath->click();
    QCOMPARE(dialog.comboBoxPath->currentText(), ovSettings::defaultTemplateDir());
    const int rows = dialog.tableWidgetFile->rowCount();
    dialog.toolButtonDefaultPath->click();
    QCOMPARE(dialog.comboBoxPath->currentText(), ovSettings::defaultTemplateDir());
    // The second click must fill the table anew and not append the same rows again.
    QCOMPARE(dialog.tableWidgetFile->rowCount(), rows);
}

void tst_TemplateSettings::dockSwitchesToTheAcceptedFolder()
{
    const QString folder = ovSettings::instance()->templateDir();
    // Written before the dock is made, because the names are expected to be loaded as soon as
    // makeDock returns.
    QVERIFY(writeTemplate(folder, QStringLiteral("old")));
    const QString other = ovTest::makeTempFolder(QStringLiteral("newlib"));
    QVERIFY(writeTemplate(other, QStringLiteral("fresh")));
    TestPeers* peers = nullptr;
    std::unique_ptr<ovDock_Templates> dock(makeDock(&peers));
    QCOMPARE(loadedTemplateNames(), QStringList{"old"});
    // The callback plays the user and returns the dialog's result code. Both returns must be int,
    // or the lambda's return type cannot be deduced. It holds other by reference, so that string
    // must outlive its use.
    peers->dialogAnswer = [&](QDialog* dialog) {
        auto* settings = qobject_cast<ovTemplateSettings*>(dialog);
        if (!settings)
            return int(QDialog::Rejected);
        settings->comboBoxPath->setEditText(other);
        settings->slotAccept();
        return settings->result();
    };

    // Without administrator rights the dialog is not even shown.
    dock->slotTemplateSettings();
    QCOMPARE(peers->dialogs, 0);

    logIn();
    dock->slotTemplateSettings();
    QCOMPARE(peers->dialogs, 1);
    QCOMPARE(ovSettings::instance()->templateDir(), other);
    // The templates of the old folder are replaced, not joined by the new ones.
    QCOMPARE(loadedTemplateNames(), QStringList{"fresh"});
    QCOMPARE(childNames(dock->groupItem(QStringLiteral("Default Group"))), QStringList{"fresh"});
    QVERIFY(dock->windowTitle().endsWith(QFileInfo(other).fileName()));
    // The dialog is kept for the next time.
    QVERIFY(dock->templateSettingsDialog());
}

// The moc include below must come after the class, since a Q_OBJECT class declared in a .cpp file
// gets its meta-object code from there.
OV_TEST_MAIN(tst_TemplateSettings)
#include "tst_templatesettings.moc"
