/*
 * Builds the settings window in code, fills it from the stored settings and writes them back on
 * OK. The constructor runs setupUi() before load(), because load() works on the widgets and finds
 * some pages by object name. The database keep period takes a path of its own: the combo box only
 * sets m_pendingKeepOption, and the update button stores it, after a question if the period gets
 * shorter. Deleting records is left to whoever receives the dialog's signals. A replaceable
 * question runner, shared by all dialogs, can stand in for the message box.
 */
#include "shell/ovSettingsDialog.h"

#include "base/ovSettings.h"
#include "base/ovUnitNames.h"
#include "base/ovUserDatabase.h"
#include "ribbons/ovRibbon_File.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// These strings are the keys under which values are stored, so their spelling is part of the
// stored data: a key changed here no longer finds what was saved under the old one.
const QString kOpenAfterCapture = QStringLiteral("OVSETTING_General_OpenImageAfterCaptureImage");
const QString kKeyboardHook = QStringLiteral("OVSETTING_GENERAL_KEYBOARD_HOOK");
const QString kShowStatus = QStringLiteral("OVSETTING_General_ShowInspectionStatus");
const QString kCaptureResult = QStringLiteral("OVSETTING_General_CaptureResultingImage");
const QString kClearAll = QStringLiteral("OVSETTING_CLEAR_ALL_FUNC");
const QString kAlignment = QStringLiteral("OVSETTING_UDP_AlignementError");
const QString kNoObject = QStringLiteral("OVSETTING_UDP_NO_OBJECT");
const QString kUnit = QStringLiteral("DefaultCalibrationFromUDPCMD");
const QString kLastCalibration = QStringLiteral("OVSETTINGS_USELASTCALIBRATION");
const QString kTabIndex = QStringLiteral("OVSETTINGS_CurrentTabIndex");
const QString kKeepPeriod = QStringLiteral("_ANALYST_DATA_KEEP_PEROID");
const QString kHeightVolume = QStringLiteral("_KARDO_FUNCTIONS_ENABLE_BGA_HEIGHT_VOLUME");
const QString kSolderBall = QStringLiteral("_KARDO_FUNCTIONS_ENABLE_BGA_SOLDERBALL");
const QString kAstm = QStringLiteral("OVSETTINGS_CASTING_ENABLE_ASTM");

// Returns a reference to one static runner, so setQuestionRunner() can assign through it and the
// choice holds for every dialog. An empty runner, the initial state, makes ask() show the real
// box.
ovSettingsDialog::QuestionRunner& questionRunner()
{
    static ovSettingsDialog::QuestionRunner runner;
    return runner;
}

// Selects the entry that equals the stored text. Without a match the box keeps its current entry,
// which during load() is the first one, "NG" for both result boxes, and accept() then stores that.
void selectText(QComboBox* box, const QString& text)
{
    const int index = box->findText(text, Qt::MatchExactly);
    if (index >= 0)
        box->setCurrentIndex(index);
}
} // namespace

ovSettingsDialog::ovSettingsDialog(QWidget* parent) : QDialog(parent)
{
    setupUi();
    // Takes the "?" button off the title bar. setWindowFlags() hides a window that is already
    // shown, so this belongs in the constructor.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    load();
}

ovSettingsDialog::~ovSettingsDialog() = default;

void ovSettingsDialog::setQuestionRunner(const QuestionRunner& runner)
{
    questionRunner() = runner;
}

// Creates every widget with its starting state and reads no stored value. The pages are made
// without a parent; addTab() hands them to the tab widget, which then owns them. Object names set
// here are also used by load() and slotStatisticsParasChanged(), so a renamed widget must be
// renamed there too.
void ovSettingsDialog::setupUi()
{
    setObjectName(QStringLiteral("ovSettingsDialog"));
    setWindowTitle(tr("ORVI Settings"));
    resize(590, 489);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    grid->addWidget(tabWidget, 0, 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    // OK goes through this class's accept(), which saves; Cancel goes straight to
    // QDialog::reject(), so the edits in the controls are dropped.
    connect(buttons, &QDialogButtonBox::accepted, this, &ovSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 1, 0);

    // The height is reckoned from the line breaks in the translated text plus two: a note with two
    // breaks reserves four line heights, its three lines and one more for wrapping.
    auto wrapNote = [](const QString& text, QWidget* parent) {
        auto* note = new QLabel(text, parent);
        note->setWordWrap(true);
        // A wrapped label asks for one line's height; the notes need all of theirs.
        note->setMinimumHeight(note->fontMetrics().lineSpacing() * (text.count(QLatin1Char('\n')) + 2));
        return note;
    };

    // General
    auto* general = new QWidget;
    general->setObjectName(QStringLiteral("tab_general"));
    auto* generalLayout = new QVBoxLayout(general);
    auto* capture = new QGroupBox(tr("Capture Image"), general);
    auto* captureGrid = new QGridLayout(capture);
    slider_imageQuality = new QSlider(Qt::Horizontal, capture);
    slider_imageQuality->setObjectName(QStringLiteral("slider_imageQuality"));
    slider_imageQuality->setRange(1, 5);
    slider_imageQuality->setTickPosition(QSlider::TicksAbove);
    slider_imageQuality->setValue(1);
    // The label starts with "1" by hand, because the slider reports changes only: if load() sets
    // the value 1 again, no signal comes to fill the label.
    label_qualityValue = new QLabel(QStringLiteral("1"), capture);
    connect(slider_imageQuality, &QSlider::valueChanged, label_qualityValue,
            [this](int value) { label_qualityValue->setNum(value); });
    captureGrid->addWidget(new QLabel(tr("Default image capturing quality : "), capture), 0, 0);
    captureGrid->addWidget(slider_imageQuality, 0, 1);
    captureGrid->addWidget(new QLabel(QStringLiteral("X"), capture), 0, 2);
    captureGrid->addWidget(label_qualityValue, 0, 3);
    cb_openImageAfterCaptureImage = new QCheckBox(tr("Open image after capturing"), capture);
    cb_openImageAfterCaptureImage->setObjectName(QStringLiteral("cb_openImageAfterCaptureImage"));
    cb_openImageAfterCaptureImage->setChecked(true);
    captureGrid->addWidget(cb_openImageAfterCaptureImage, 1, 0, 1, 4);
    generalLayout->addWidget(capture);

    auto* screen = new QGroupBox(tr("Capture Screen"), general);
    auto* screenLayout = new QVBoxLayout(screen);
    cb_keyboardHook = new QCheckBox(tr("Keyboard Hook"), screen);
    cb_keyboardHook->setObjectName(QStringLiteral("cb_keyboardHook"));
    screenLayout->addWidget(cb_keyboardHook);
    generalLayout->addWidget(screen);

    auto* display = new QGroupBox(tr("Display"), general);
    auto* displayGrid = new QGridLayout(display);
    cb_showInspectionStatus = new QCheckBox(tr("Show Image Status"), display);
    cb_showInspectionStatus->setObjectName(QStringLiteral("cb_showInspectionStatus"));
    cb_showInspectionStatus->setChecked(true);
    displayGrid->addWidget(cb_showInspectionStatus, 0, 0, 1, 2);
    displayGrid->addWidget(
        wrapNote(tr("Show the image inspection status on top-left corner. (NG, Good, Alignment Error, No Object etc.)"),
                 display),
        1, 0, 1, 2);
    generalLayout->addWidget(display);

    // The doubled ampersand shows as a single one; a lone "&" would mark a keyboard shortcut.
    auto* memory = new QGroupBox(tr("Memory && Performance"), general);
    auto* memoryGrid = new QGridLayout(memory);
    cb_captureResultingImage = new QCheckBox(tr("Capture Resulting Image After Inspection"), memory);
    cb_captureResultingImage->setObjectName(QStringLiteral("cb_captureResultingImage"));
    cb_captureResultingImage->setChecked(true);
    memoryGrid->addWidget(cb_captureResultingImage, 0, 0, 1, 3);
    memoryGrid->addWidget(wrapNote(tr("If disabled, the excel/pdf report will only show the original image.\nIf "
                                      "disabled, ORVI can load about 1000 images. \nIf enabled, ORVI can load and "
                                      "inspect about 400 images."),
                                   memory),
                          1, 0, 1, 3);
    generalLayout->addWidget(memory);

    auto* clearAll = new QGroupBox(tr("[Clear All] function"), general);
    cb_clearAllFunction = new QCheckBox(
        tr("If checked, [Clear All] button will also clear the inspection result of the image."), clearAll);
    cb_clearAllFunction->setObjectName(QStringLiteral("cb_clearAllFunction"));
    // In a layout, like the other groups: placed by hand it lay on the group's frame under the
    // title, and a longer translation ran past its fixed width. The layout keeps the group more
    // than 41 px high; a fixed minimum would let the tab squeeze it below its title and box.
    auto* clearAllLayout = new QVBoxLayout(clearAll);
    clearAllLayout->addWidget(cb_clearAllFunction);
    generalLayout->addWidget(clearAll);
    generalLayout->addStretch();
    // The order of the addTab() calls fixes the index that is stored as the last tab. A tab put in
    // between shifts those after it, and a stored index then opens a different page.
    tabWidget->addTab(general, tr("General"));

    // UDP
    auto* udp = new QWidget;
    udp->setObjectName(QStringLiteral("tab_udp"));
    auto* udpLayout = new QVBoxLayout(udp);
    auto* returns = new QGroupBox(tr("Return Value Strings"), udp);
    auto* returnsGrid = new QGridLayout(returns);
    comAlignment = new QComboBox(returns);
    comAlignment->setObjectName(QStringLiteral("comAlignment"));
    // These texts are not translated because the text itself is the stored value: accept() writes
    // currentText() and load() looks for the same words.
    comAlignment->addItems({QStringLiteral("NG"), QStringLiteral("GOOD"), QStringLiteral("AlignmentError")});
    comNoObject = new QComboBox(returns);
    comNoObject->setObjectName(QStringLiteral("comNoObject"));
    comNoObject->addItems({QStringLiteral("NG"), QStringLiteral("GOOD"), QStringLiteral("NoObject")});
    returnsGrid->addWidget(new QLabel(tr("if alignement error, return :"), returns), 0, 0);
    returnsGrid->addWidget(comAlignment, 0, 1);
    returnsGrid->addWidget(new QLabel(tr("if no object exists, return :"), returns), 1, 0);
    returnsGrid->addWidget(comNoObject, 1, 1);
    udpLayout->addWidget(returns);
    auto* spacer = new QLabel(udp);
    spacer->setFixedWidth(40);
    udpLayout->addWidget(spacer);
    udpLayout->addStretch();
    tabWidget->addTab(udp, tr("UDP"));

    // Calibration
    auto* calibration = new QWidget;
    calibration->setObjectName(QStringLiteral("tab_calibration"));
    auto* calibrationLayout = new QVBoxLayout(calibration);
    auto* unitGroup = new QGroupBox(tr("Default Calibration Unit "), calibration);
    auto* unitGrid = new QGridLayout(unitGroup);
    cb_targetUnit = new QComboBox(unitGroup);
    cb_targetUnit->setObjectName(QStringLiteral("cb_targetUnit"));
    // As wide as the longest unit name in the language shown.
    cb_targetUnit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The unit names go in, are selected and are read back through ovUnitNames, since the shown
    // text depends on the language and cannot serve as the stored value.
    ovUnitNames::addUnits(cb_targetUnit,
                          {QStringLiteral("pixels"), QStringLiteral("centimeter"), QStringLiteral("millimeter"),
                           QStringLiteral("micrometer"), QStringLiteral("nanometer")});
    unitGrid->addWidget(new QLabel(tr("Set default calibration unit from UDP or Command line :"), unitGroup), 0, 0);
    unitGrid->addWidget(cb_targetUnit, 0, 1);
    cb_useLastCalibration =
        new QCheckBox(tr("Calibrate un-calibrated  image using last calibration information"), unitGroup);
    cb_useLastCalibration->setObjectName(QStringLiteral("cb_useLastCalibration"));
    unitGrid->addWidget(cb_useLastCalibration, 1, 0, 1, 2);
    calibrationLayout->addWidget(unitGroup);
    calibrationLayout->addStretch();
    tabWidget->addTab(calibration, tr("Calibration"));

    // Kardo
    auto* kardo = new QWidget;
    kardo->setObjectName(QStringLiteral("tab_Kardo"));
    auto* kardoLayout = new QVBoxLayout(kardo);
    auto* database = new QGroupBox(tr("Database"), kardo);
    auto* databaseGrid = new QGridLayout(database);
    cbDataKeepOption = new QComboBox(database);
    cbDataKeepOption->setObjectName(QStringLiteral("cbDataKeepOption"));
    // Here the position is stored and not the text, so the entries can be translated. They must
    // stay in this order, shortest first: keptFrom() takes the index as its option, and
    // slotUpdateDatabase() treats a smaller index as a shorter period.
    cbDataKeepOption->addItems({tr("One Day"), tr("One Week"), tr("One Month")});
    pbUpdateDatabase = new QPushButton(tr("Update Database"), database);
    pbUpdateDatabase->setObjectName(QStringLiteral("pbUpdateDatabase"));
    pbDeleteWholeDatabase = new QPushButton(tr("Delete All Records"), database);
    pbDeleteWholeDatabase->setObjectName(QStringLiteral("pbDeleteWholeDatabase"));
    databaseGrid->addWidget(new QLabel(tr("Data Keep Options:"), database), 1, 0);
    databaseGrid->addWidget(cbDataKeepOption, 1, 1);
    databaseGrid->addWidget(pbUpdateDatabase, 2, 0);
    databaseGrid->addWidget(pbDeleteWholeDatabase, 2, 1);
    kardoLayout->addWidget(database);
    kardoLayout->addStretch();
    tabWidget->addTab(kardo, tr("Kardo"));

    // Enable Functions
    auto* testing = new QWidget;
    testing->setObjectName(QStringLiteral("tab_testing"));
    auto* testingGrid = new QGridLayout(testing);
    auto centred = [testing](const QString& text) {
        auto* label = new QLabel(text, testing);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    testingGrid->addWidget(centred(tr("Functions")), 0, 0);
    testingGrid->addWidget(centred(tr("Affected User Interface")), 0, 1);
    cb_enableKardoHVI = new QCheckBox(tr("Enable \"Height && Volume Inspection\""), testing);
    cb_enableKardoHVI->setObjectName(QStringLiteral("cb_enableKardoHVI"));
    cb_enableKardoCSB = new QCheckBox(tr("Enable \"Check Solder Ball\""), testing);
    cb_enableKardoCSB->setObjectName(QStringLiteral("cb_enableKardoCSB"));
    cb_enableASTM = new QCheckBox(tr("Enable \"ASTM Evaluation Approach\""), testing);
    cb_enableASTM->setObjectName(QStringLiteral("cb_enableASTM"));
    testingGrid->addWidget(cb_enableKardoHVI, 1, 0);
    testingGrid->addWidget(centred(tr("ORVI - Kardo (BGA Tool)")), 1, 1);
    testingGrid->addWidget(cb_enableKardoCSB, 2, 0);
    testingGrid->addWidget(centred(tr("ORVI - Kardo (BGA Tool)")), 2, 1);
    testingGrid->addWidget(cb_enableASTM, 3, 0);
    // This label is kept in a member, unlike its neighbours, because load() hides it together with
    // its check box.
    m_astmLabel = centred(tr("ORVI - Casting (Void Evaluation)"));
    testingGrid->addWidget(m_astmLabel, 3, 1);
    // The empty row below the last check box takes the spare height and keeps the rows at the top;
    // another function row would have to move this index down.
    testingGrid->setRowStretch(4, 1);
    tabWidget->addTab(testing, tr("Enable Functions"));
    tabWidget->setCurrentIndex(0);
}

// Copies the stored settings into the widgets and connects the database controls. It also writes
// two settings, the ASTM switch and the tab index, so merely opening the dialog changes them even
// if it is then cancelled.
void ovSettingsDialog::load()
{
    ovSettings* settings = ovSettings::instance();
    // The slider holds whole steps from 1 to 5. A stored 7.5 is limited to 5, 3.7 is cut to 3, and
    // 0.4 becomes 0, which the slider raises to its minimum of 1. OK then passes the whole number
    // back.
    const double quality = std::min(settings->captureImageDefaultQuality(), 5.0);
    slider_imageQuality->setValue(static_cast<int>(quality));
    cb_openImageAfterCaptureImage->setChecked(settings->value(kOpenAfterCapture, true).toBool());
    cb_showInspectionStatus->setChecked(settings->value(kShowStatus, true).toBool());
    cb_captureResultingImage->setChecked(settings->value(kCaptureResult, true).toBool());
    selectText(comAlignment, settings->value(kAlignment).toString());
    selectText(comNoObject, settings->value(kNoObject).toString());
    ovUnitNames::selectUnit(cb_targetUnit, settings->value(kUnit).toString());
    const int tab = settings->value(kTabIndex, 0).toInt();
    // With five tabs the valid indexes are 0 to 4; a stored 5 or -1 opens the first tab.
    tabWidget->setCurrentIndex(tab >= 0 && tab < tabWidget->count() ? tab : 0);
    cb_useLastCalibration->setChecked(settings->value(kLastCalibration, false).toBool());

    connect(cbDataKeepOption, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ovSettingsDialog::slotStatisticsParasChanged);
    connect(pbDeleteWholeDatabase, &QPushButton::clicked, this, &ovSettingsDialog::slotClearAllTables);
    connect(pbUpdateDatabase, &QPushButton::clicked, this, &ovSettingsDialog::slotUpdateDatabase);

    // Assigned directly, because the box already stands at 0 and sends no change for a stored 0.
    // For a stored 2, setCurrentIndex() also runs the slot connected above, which sets the same
    // value again.
    m_pendingKeepOption = settings->value(kKeepPeriod, 0).toInt();
    cbDataKeepOption->setCurrentIndex(m_pendingKeepOption);
    cb_enableKardoHVI->setChecked(settings->value(kHeightVolume, false).toBool());
    cb_enableKardoCSB->setChecked(settings->value(kSolderBall, false).toBool());
    // The ASTM function is switched off each time the dialog is built and its row is hidden.
    // accept() does not write this key, so showing the check box alone would not make its state
    // last.
    settings->setValue(kAstm, false);
    cb_enableASTM->hide();
    m_astmLabel->hide();
    // The rights are read once, while the dialog is built. Without them the pages can still be
    // opened, but their controls are greyed, as disabling a page disables its children. accept()
    // writes the UDP and function values all the same, from what load() put into the controls.
    if (!ovUserDatabase::instance()->isAdministrator())
        for (const char* name : {"tab_udp", "tab_Kardo", "tab_testing"})
            if (QWidget* page = tabWidget->findChild<QWidget*>(QString::fromLatin1(name)))
                page->setEnabled(false);
    cb_keyboardHook->setChecked(settings->value(kKeyboardHook, false).toBool());
    cb_clearAllFunction->setChecked(settings->value(kClearAll, false).toBool());
    // Stores the index after the range check, so one that no longer fits is replaced at once.
    settings->setValue(kTabIndex, tabWidget->currentIndex());
}

// Writes the controls back and closes the dialog. The keep period is left out on purpose of this
// list's counterpart in load(): a new choice in that box counts only after the update button, and
// OK alone drops it.
void ovSettingsDialog::accept()
{
    ovSettings* settings = ovSettings::instance();
    settings->setCaptureImageDefaultQuality(slider_imageQuality->value());
    settings->setValue(kOpenAfterCapture, cb_openImageAfterCaptureImage->isChecked());
    settings->setValue(kShowStatus, cb_showInspectionStatus->isChecked());
    settings->setValue(kCaptureResult, cb_captureResultingImage->isChecked());
    settings->setValue(kAlignment, comAlignment->currentText());
    settings->setValue(kNoObject, comNoObject->currentText());
    settings->setValue(kUnit, ovUnitNames::currentUnit(cb_targetUnit));
    settings->setValue(kLastCalibration, cb_useLastCalibration->isChecked());
    settings->setValue(kTabIndex, tabWidget->currentIndex());
    settings->setValue(kKeyboardHook, cb_keyboardHook->isChecked());
    settings->setValue(kClearAll, cb_clearAllFunction->isChecked());
    settings->setValue(kHeightVolume, cb_enableKardoHVI->isChecked());
    settings->setValue(kSolderBall, cb_enableKardoCSB->isChecked());
    // The keyboard hook is stored and also handed to the File ribbon, so that the ribbon learns of
    // the choice without reading the setting again.
    ovRibbon_File::instance()->setKeyboardHook(cb_keyboardHook->isChecked());
    QDialog::accept();
}

// Returns the button as an int that callers compare with QMessageBox::Ok, so Cancel, Escape or
// closing the box all count as no. A runner gets the finished box unshown and must return a button
// value of the same kind.
int ovSettingsDialog::ask(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, tr("Warning"), text, QMessageBox::Ok | QMessageBox::Cancel);
    if (questionRunner())
        return questionRunner()(box);
    return box.exec();
}

void ovSettingsDialog::slotStatisticsParasChanged()
{
    // sender() is null when the slot is called directly and not through a signal; the pending
    // option then stays as it was.
    auto* box = qobject_cast<QComboBox*>(sender());
    if (box && box->objectName() == QLatin1String("cbDataKeepOption"))
        m_pendingKeepOption = box->currentIndex();
}

// Deletes nothing itself: after an OK it emits the signal, and the receiver does the work. It does
// not wait for the dialog's own OK, and Cancel afterwards does not take it back.
void ovSettingsDialog::slotClearAllTables()
{
    if (ask(tr("Do you want to delete all records in database?")) == QMessageBox::Ok)
        emit sigClearAllTables();
}

QDateTime ovSettingsDialog::keptFrom(int option, const QDate& today)
{
    // Today counts as a kept day, so a week goes back only 6 days: on the 10th, option 1 gives the
    // 4th at local midnight, seven calendar days in all. Option 2 goes back 30 days, and any other
    // value keeps today alone.
    const int days = option == 1 ? 6 : option == 2 ? 30 : 0;
    return QDateTime(today.addDays(-days), QTime(0, 0, 0, 0), Qt::LocalTime);
}

void ovSettingsDialog::slotUpdateDatabase()
{
    ovSettings* settings = ovSettings::instance();
    const int stored = settings->value(kKeepPeriod, 0).toInt();
    // The same or a longer period puts no record out of range, so it is stored without a question
    // or a signal. With a week stored (1), choosing a month (2) ends here, while choosing a day
    // (0) goes on to the question.
    if (m_pendingKeepOption >= stored)
    {
        settings->setValue(kKeepPeriod, m_pendingKeepOption);
        return;
    }
    if (ask(tr("Reducing data keeping period may delete records beyond this period.")) != QMessageBox::Ok)
    {
        // Setting the box back also runs slotStatisticsParasChanged(), which returns
        // m_pendingKeepOption to the stored value. Without this a second click would ask about the
        // refused choice again.
        cbDataKeepOption->setCurrentIndex(stored);
        return;
    }
    // The new period is stored before the signal goes out, so a directly connected receiver that
    // reads the setting finds the new value.
    settings->setValue(kKeepPeriod, m_pendingKeepOption);
    // The first argument is the first moment still kept. The second is a null QDateTime, so a
    // receiver must test it with isValid() before using it as a limit.
    emit sigRemoveRecords(keptFrom(m_pendingKeepOption, QDate::currentDate()), QDateTime());
}

void ovSettingsDialog::slotKardoFunctionParasChanged() {}
