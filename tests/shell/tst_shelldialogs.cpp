// The shell's dialogs: the settings dialog reads its keys (limits and defaults), writes them
// only on OK, handles the keep period's questions and locks the administrator's tabs; the
// about box shows the stored version and logs the install folder once per opening.
#include "ovLogCatcher.h"
#include "ovTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>

#include "shell/ovAbout.h"
#include "base/ovSettings.h"
#include "shell/ovSettingsDialog.h"

// The tests work on the shared ovSettings::instance(), so they depend on init() for a known state.
// A slot named like a test with _data appended supplies that test's rows.
class tst_shelldialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void qualityLimits_data();
    void qualityLimits();
    void cancelWritesOnlyTabAndAstm();
    void okWritesShownValues();
    void keepPeriod_data();
    void keepPeriod();
    void deleteAllAsks();
    void adminTabsLocked();
    void keptFrom();
    void aboutShowsVersion();
};

namespace {
// Serves two purposes: init() removes these keys, and the cancel test checks that none of them was
// written unexpectedly. A key that a test stores but that is absent here would carry over into the
// following tests.
const QStringList kKeys = {"CaptureImage_DefaultQuality",
                           "OVSETTING_General_OpenImageAfterCaptureImage",
                           "OVSETTING_GENERAL_KEYBOARD_HOOK",
                           "OVSETTING_General_ShowInspectionStatus",
                           "OVSETTING_General_CaptureResultingImage",
                           "OVSETTING_CLEAR_ALL_FUNC",
                           "OVSETTING_UDP_AlignementError",
                           "OVSETTING_UDP_NO_OBJECT",
                           "DefaultCalibrationFromUDPCMD",
                           "OVSETTINGS_USELASTCALIBRATION",
                           "OVSETTINGS_CurrentTabIndex",
                           "_ANALYST_DATA_KEEP_PEROID",
                           "_KARDO_FUNCTIONS_ENABLE_BGA_HEIGHT_VOLUME",
                           "_KARDO_FUNCTIONS_ENABLE_BGA_SOLDERBALL",
                           "OVSETTINGS_CASTING_ENABLE_ASTM",
                           "ORVI_Version"};
} // namespace

// Qt Test calls this before each test function and again before each data row, so every run starts
// with these keys unset and the dialog falls back to its defaults.
void tst_shelldialogs::init()
{
    for (const QString& key : kKeys)
        ovSettings::instance()->remove(key);
    // The runner is set on the class, not on a dialog, and the tests install lambdas that capture
    // their local variables by reference. Dropping it here keeps a later test from calling one
    // whose variables are gone.
    ovSettingsDialog::setQuestionRunner({});
}

void tst_shelldialogs::qualityLimits_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("above five") << 7.5 << 5;
    QTest::newRow("below one") << 0.4 << 1;
    QTest::newRow("fraction dropped") << 3.9 << 3;
}

void tst_shelldialogs::qualityLimits()
{
    QFETCH(double, stored);
    QFETCH(int, shown);
    ovSettings::instance()->setCaptureImageDefaultQuality(stored);
    ovSettingsDialog dialog;
    QCOMPARE(dialog.slider_imageQuality->value(), shown);
    dialog.accept();
    // OK stores what the slider shows, so a stored 3.9 is replaced by 3.0 even though the user
    // changed nothing.
    QCOMPARE(ovSettings::instance()->captureImageDefaultQuality(), double(shown));
}

// Cancel still writes two keys, the current tab and the ASTM switch. The loop at the end leaves
// them out by the prefix OVSETTINGS_C, which no other key in kKeys has; OVSETTING_CLEAR_ALL_FUNC
// lacks the S and is still checked.
void tst_shelldialogs::cancelWritesOnlyTabAndAstm()
{
    ovSettings* settings = ovSettings::instance();
    settings->setValue(QStringLiteral("OVSETTING_UDP_NO_OBJECT"), QStringLiteral("NoObject"));
    settings->setValue(QStringLiteral("OVSETTINGS_CurrentTabIndex"), 9);
    settings->setValue(QStringLiteral("OVSETTINGS_CASTING_ENABLE_ASTM"), true);
    {
        ovSettingsDialog dialog;
        QCOMPARE(dialog.comNoObject->currentText(), QStringLiteral("NoObject"));
        // A change that Cancel has to discard: the loop below requires that the keyboard hook key
        // is still absent.
        dialog.cb_keyboardHook->setChecked(true);
        dialog.reject();
    }
    // A stored tab outside the tabs shows the first and is replaced by it.
    QCOMPARE(settings->value(QStringLiteral("OVSETTINGS_CurrentTabIndex")).toInt(), 0);
    // Stored as true above, so this proves that reject() wrote the key and did not merely leave it
    // alone.
    QCOMPARE(settings->value(QStringLiteral("OVSETTINGS_CASTING_ENABLE_ASTM")).toBool(), false);
    // Nothing else was written.
    for (const QString& key : kKeys)
        if (!key.startsWith(QLatin1String("OVSETTINGS_C")) && key != QLatin1String("OVSETTING_UDP_NO_OBJECT"))
            QVERIFY2(!settings->contains(key), qPrintable(key));
    QCOMPARE(settings->value(QStringLiteral("OVSETTING_UDP_NO_OBJECT")).toString(), QStringLiteral("NoObject"));
}

void tst_shelldialogs::okWritesShownValues()
{
    ovSettings* settings = ovSettings::instance();
    // A stored text that is no item: the first item is shown and written on OK.
    settings->setValue(QStringLiteral("OVSETTING_UDP_AlignementError"), QStringLiteral("Weird"));
    settings->setValue(QStringLiteral("DefaultCalibrationFromUDPCMD"), QStringLiteral("micrometer"));
    ovSettingsDialog dialog;
    // init() removed this key, so the checked box shows that the default is on.
    QVERIFY(dialog.cb_showInspectionStatus->isChecked());
    QCOMPARE(dialog.cb_targetUnit->currentText(), QStringLiteral("micrometer"));
    dialog.cb_clearAllFunction->setChecked(true);
    dialog.cb_openImageAfterCaptureImage->setChecked(false);
    dialog.accept();
    // "Weird" matches no item, so the box showed its first item, "NG", and OK replaced the stored
    // text with it.
    QCOMPARE(settings->value(QStringLiteral("OVSETTING_UDP_AlignementError")).toString(), QStringLiteral("NG"));
    QCOMPARE(settings->value(QStringLiteral("DefaultCalibrationFromUDPCMD")).toString(), QStringLiteral("micrometer"));
    QCOMPARE(settings->value(QStringLiteral("OVSETTING_CLEAR_ALL_FUNC")).toBool(), true);
    QCOMPARE(settings->value(QStringLiteral("OVSETTING_General_OpenImageAfterCaptureImage")).toBool(), false);
    QCOMPARE(settings->value(QStringLiteral("OVSETTING_GENERAL_KEYBOARD_HOOK")).toBool(), false);
    // OK never writes the keep period.
    QVERIFY(!settings->contains(QStringLiteral("_ANALYST_DATA_KEEP_PEROID")));
}

// A lower index means a shorter period. Only going down asks: from 2 to 1, OK stores 1 and
// requests the removal, while Cancel leaves 2 and removes nothing. Going from 0 to 2 is stored
// without a question, and an unchanged choice does nothing further.
void tst_shelldialogs::keepPeriod_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("removed");
    QTest::newRow("shorter, OK") << 2 << 1 << int(QMessageBox::Ok) << true << 1 << true;
    QTest::newRow("shorter, Cancel") << 2 << 1 << int(QMessageBox::Cancel) << true << 2 << false;
    QTest::newRow("longer") << 0 << 2 << int(QMessageBox::Ok) << false << 2 << false;
    QTest::newRow("unchanged") << 1 << 1 << int(QMessageBox::Ok) << false << 1 << false;
}

void tst_shelldialogs::keepPeriod()
{
    QFETCH(int, stored);
    QFETCH(int, chosen);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(int, after);
    QFETCH(bool, removed);
    ovSettings::instance()->setValue(QStringLiteral("_ANALYST_DATA_KEEP_PEROID"), stored);
    bool wasAsked = false;
    // Stands in for the message box, so no window waits for a user. Only the question beginning
    // with "Reducing" gets the row's answer; any other is cancelled, so an unexpected question
    // cannot be confirmed by accident.
    ovSettingsDialog::setQuestionRunner([&](QMessageBox& box) {
        wasAsked = true;
        return box.text().startsWith(QStringLiteral("Reducing")) ? answer : int(QMessageBox::Cancel);
    });
    ovSettingsDialog dialog;
    // A spy records only what is emitted after its creation, so it has to exist before the slot
    // runs.
    QSignalSpy removals(&dialog, &ovSettingsDialog::sigRemoveRecords);
    dialog.cbDataKeepOption->setCurrentIndex(chosen);
    // The Kardo tab is locked without an administrator; its button runs this slot.
    dialog.slotUpdateDatabase();
    QCOMPARE(wasAsked, asked);
    QCOMPARE(ovSettings::instance()->value(QStringLiteral("_ANALYST_DATA_KEEP_PEROID")).toInt(), after);
    QCOMPARE(removals.count(), removed ? 1 : 0);
    // After Cancel the box must return to the stored period; otherwise it would show a choice that
    // was never saved.
    QCOMPARE(dialog.cbDataKeepOption->currentIndex(), after);
    if (removed)
    {
        // The signal carries the start of the period that is kept, counted from today for the new
        // choice. Its second date is left invalid.
        QCOMPARE(removals.first().at(0).toDateTime(), ovSettingsDialog::keptFrom(chosen, QDate::currentDate()));
        QVERIFY(!removals.first().at(1).toDateTime().isValid());
    }
}

void tst_shelldialogs::deleteAllAsks()
{
    int answer = QMessageBox::Cancel;
    // The answer is captured by reference, so changing the variable below changes the reply to the
    // next question without installing a new runner.
    ovSettingsDialog::setQuestionRunner([&](QMessageBox&) { return answer; });
    ovSettingsDialog dialog;
    QSignalSpy cleared(&dialog, &ovSettingsDialog::sigClearAllTables);
    dialog.slotClearAllTables();
    QCOMPARE(cleared.count(), 0);
    answer = QMessageBox::Ok;
    dialog.slotClearAllTables();
    QCOMPARE(cleared.count(), 1);
}

void tst_shelldialogs::adminTabsLocked()
{
    // Stored as true so that a locked tab has a value to lose: the box must show it, and OK must
    // not reset it.
    ovSettings::instance()->setValue(QStringLiteral("_KARDO_FUNCTIONS_ENABLE_BGA_SOLDERBALL"), true);
    ovSettingsDialog dialog;
    // Nobody logged in: the tabs show their values but cannot be changed; OK keeps them.
    for (const char* name : {"tab_udp", "tab_Kardo", "tab_testing"})
        QVERIFY2(!dialog.tabWidget->findChild<QWidget*>(QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(dialog.tabWidget->findChild<QWidget*>(QStringLiteral("tab_general"))->isEnabled());
    QVERIFY(dialog.cb_enableKardoCSB->isChecked());
    // The dialog is never shown, so isVisible() would be false for any widget. isHidden() tells
    // whether this one was hidden explicitly.
    QVERIFY(dialog.cb_enableASTM->isHidden());
    dialog.accept();
    QCOMPARE(ovSettings::instance()->value(QStringLiteral("_KARDO_FUNCTIONS_ENABLE_BGA_SOLDERBALL")).toBool(), true);
}

// Periods start at midnight and include today. For 10 March 2026, choice 0 keeps today only,
// choice 1 goes back 6 days to 4 March, and choice 2 goes back 30 days, across the end of
// February, to 8 February. An unknown choice such as 7 is treated like 0.
void tst_shelldialogs::keptFrom()
{
    const QDate today(2026, 3, 10);
    QCOMPARE(ovSettingsDialog::keptFrom(0, today), QDateTime(today, QTime(0, 0)));
    QCOMPARE(ovSettingsDialog::keptFrom(1, today), QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    QCOMPARE(ovSettingsDialog::keptFrom(2, today), QDateTime(QDate(2026, 2, 8), QTime(0, 0)));
    QCOMPARE(ovSettingsDialog::keptFrom(7, today), QDateTime(today, QTime(0, 0)));
}

void tst_shelldialogs::aboutShowsVersion()
{
    {
        ovLogCatcher log;
        ovAbout about;
        // init() removed the stored version, so the label stays empty instead of showing a
        // substitute text.
        QCOMPARE(about.label_version->text(), QString());
        // Constructing the box is enough to log, and it logs exactly one message.
        QCOMPARE(log.texts.size(), 1);
        QCOMPARE(log.levels.first(), 7);
        QVERIFY(log.texts.first().startsWith(QStringLiteral("  : file://")));
    }
    ovSettings::instance()->setValue(QStringLiteral("ORVI_Version"), QStringLiteral("ORVI 2.7.123"));
    // A new box is needed, since this test checks the text that construction takes from the store.
    ovAbout about;
    QCOMPARE(about.label_version->text(), QStringLiteral("ORVI 2.7.123"));
    // With this property set, QLabel opens a clicked link itself instead of emitting
    // linkActivated().
    QVERIFY(about.label_download->openExternalLinks());
}

OV_TEST_MAIN(tst_shelldialogs)
#include "tst_shelldialogs.moc"
