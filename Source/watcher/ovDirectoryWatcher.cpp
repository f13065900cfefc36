/*
 * Keeps named models, each a set of templates with image lists, and watches a folder with the
 * current model in inspection or view mode. The editing slots change m_models together with the
 * tables, and the tables are filled with their signals blocked, so that the program's own changes
 * do not come back as edits. Options live in the widgets and are gathered at each start and each
 * save. A start hands folder, mode, options and the image-to-template map to m_run, whose signals
 * then fill the image table and the status line.
 */
#include "watcher/ovDirectoryWatcher.h"

#include "base/ovSettingsReader.h"
#include "base/ovUnitNames.h"
#include "platform/ovTrace.h"
#include "watcher/ovWatcherRun.h"
#include "watcher/ovWatcherTableWidget.h"
#include "watcher/ovWatcherUDP.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMovie>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

namespace {
// Holds for reading and for writing alike. New folders go in front, so a list that is too long
// loses its oldest entries at the end.
constexpr int kMaxRecentFolders = 10;
const char* const kRecentKey = "RecentWatchingDirectoriesList";

// The name a row stands for in the models, kept on its name cell: a typed edit changes the
// text first, and the row must still find what it renames or lists images for.
constexpr int kStoredName = Qt::UserRole;

// Text and stored name start equal. The cell-changed slot later compares them to notice a rename,
// and moves the stored name on only after the models have taken the new one. A name cell made
// without this role would have an empty stored name and could not be matched to its template.
QTableWidgetItem* nameCell(const QString& name)
{
    auto* item = new QTableWidgetItem(name);
    item->setData(kStoredName, name);
    return item;
}

// Sets no stored name: a caller that puts the cell into an editable table has to add it, as
// addModelRow does.
QTableWidgetItem* centred(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// Selecting whole rows is more than looks: slotRemoveTemplate finds the template to remove in the
// column 0 cell of the selection, which is there even if the user clicked on the images column.
void configureTable(QTableWidget* table)
{
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setMinimumSectionSize(60);
    table->verticalHeader()->hide();
}

// Made without a parent, like most widgets of setupUi; the layout it is added to hands it to the
// widget that layout belongs to, which then owns it.
QToolButton* dots(const char* name)
{
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setText(QStringLiteral("..."));
    return button;
}

// Selects the first entry equal to the text apart from case, so "XLS" finds "xls". Without a match
// the index becomes -1, and a box that is not editable then has an empty current text.
void selectText(QComboBox* box, const QString& text)
{
    int found = -1;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
        {
            found = i;
            break;
        }
    box->setCurrentIndex(found);
}
} // namespace

// The order of the steps counts. The widgets come first, since loadLanguage writes texts into them
// and the connections need them. The client comes before the run that is given its pointer, and
// the settings before loadModels, which reads the recent folders from them. An empty modelsFile
// stands for the default path.
ovDirectoryWatcher::ovDirectoryWatcher(QWidget* parent, const QString& modelsFile, quint16 serverPort,
                                       quint16 replyPort)
    : QDialog(parent), m_modelsFile(modelsFile.isEmpty() ? ovWatcherModels::defaultPath() : modelsFile)
{
    setupUi();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Runs before m_run is made. retranslateUi tests for that and then writes "Start" and a
    // waiting count of zero. What could not be read about the language is collected in
    // m_settingsMessages and shown at the end of the constructor.
    loadLanguage();

    m_movie = new QMovie(QStringLiteral(":/Watch/Icons/animated/loader.gif"), QByteArray(), this);
    label_working->setMovie(m_movie);
    // Started and stopped at once, so that the label has a frame to show, standing still, until a
    // watch starts the movie.
    m_movie->start();
    m_movie->stop();

    connect(lbtn_inspection, &QAbstractButton::clicked, this, &ovDirectoryWatcher::slotStartInspectionMode);
    connect(lbtn_view, &QAbstractButton::clicked, this, &ovDirectoryWatcher::slotStartViewMode);
    connect(lbtn_startStop, &QAbstractButton::clicked, this, &ovDirectoryWatcher::slotStartOrStopWatching);
    connect(pb_clearORVI, &QAbstractButton::clicked, this, &ovDirectoryWatcher::slotRemoveORVIImages);
    connect(pb_clearDisk, &QAbstractButton::clicked, this, &ovDirectoryWatcher::slotRemoveDiskImages);
    connect(pb_directory, &QAbstractButton::clicked, this, &ovDirectoryWatcher::slotDirectoryBrowser);
    connect(pb_addModel, &QAbstractButton::clicked, this, &ovDirectoryWatcher::slotAddModel);
    connect(pb_deleteModel, &QAbstractButton::clicked, this, &ovDirectoryWatcher::slotRemoveModel);
    connect(pb_copyModel, &QAbstractButton::clicked, this, &ovDirectoryWatcher::slotcopyModel);
    connect(pb_addTemplate, &QAbstractButton::clicked, this, &ovDirectoryWatcher::slotAddTemplate);
    connect(pb_deleteTemplate, &QAbstractButton::clicked, this, &ovDirectoryWatcher::slotRemoveTemplate);
    connect(pb_saveModel, &QAbstractButton::clicked, this, &ovDirectoryWatcher::slotSaveAll);
    connect(tbw_models, &QTableWidget::cellClicked, this, &ovDirectoryWatcher::slotCellClickModelView);
    connect(tbw_models, &QTableWidget::cellDoubleClicked, this, &ovDirectoryWatcher::slotDoubleClickModelView);
    connect(tbw_models, &QTableWidget::cellChanged, this, &ovDirectoryWatcher::slotCellChangedModelView);
    connect(tbw_moduleAndFrames, &QTableWidget::cellChanged, this, &ovDirectoryWatcher::slotCellChangedModuleView);
    connect(tbw_moduleAndFrames, &QTableWidget::cellDoubleClicked, this,
            &ovDirectoryWatcher::slotDoubleClickModulelView);
    connect(tbw_moduleAndFrames, &ovWatcherTableWidget::sigImageListChanged, this,
            &ovDirectoryWatcher::slotImageListChanged);
    connect(pb_NGImageSavePath, &QAbstractButton::clicked, this, &ovDirectoryWatcher::slotChooseCaptureImageSavePath);
    connect(pb_reportPath, &QAbstractButton::clicked, this, &ovDirectoryWatcher::slotChooseReportPath);
    for (QGroupBox* box :
         {gb_imageSettings, gb_inspectionSettings, gb_postInspectionSettings, gb_autoReport, gb_clearImages})
        connect(box, &QGroupBox::toggled, this, &ovDirectoryWatcher::slotOptionalSettingChanged);
    // While this is set both cell-changed slots return at once. loadModels clears it after a load,
    // and the last line of the constructor clears it when there was nothing to load.
    m_suppressCellChange = true;

    // The path for good images has no visible field, but its line edit still carries the value:
    // setOptionsToWidgets puts the loaded path in and optionsFromWidgets takes it out again, so a
    // save does not lose it.
    label_goodPath->hide();
    lineEdit_pathGoodImage->hide();
    pb_goodImageSavePath->hide();

    m_client = new ovWatcherUDP(this, serverPort, replyPort);
    m_run = new ovWatcherRun(m_client, this);
    // An arrival has no verdict yet, so the row shows the file's time alone. When the image is
    // done, the same function is called with the verdict and finds the row by its file name.
    connect(m_run, &ovWatcherRun::sigImageArrived, this, [this](const QString& path) { updateImageRow(path, {}); });
    connect(m_run, &ovWatcherRun::sigImageDone, this, &ovDirectoryWatcher::updateImageRow);
    connect(m_run, &ovWatcherRun::sigImageRenamed, this, &ovDirectoryWatcher::renameImageRow);
    // Two places tell of a skipped image: the row keeps the mark "skipped", while the reason goes
    // to the status line, where the next message replaces it.
    connect(m_run, &ovWatcherRun::sigImageSkipped, this, [this](const QString& path, const QString& why) {
        updateImageRow(path, tr("skipped"));
        showStatus(QFileInfo(path).fileName() + QStringLiteral(": ") + why);
    });
    connect(m_run, &ovWatcherRun::sigOrviUnreachable, this, [this](int waiting) {
        showStatus(tr("ORVI has not answered yet; its answer is still awaited. %1 image(s) wait.").arg(waiting));
    });
    connect(m_run, &ovWatcherRun::sigOrviAnswering, this, [this] { showStatus(tr("ORVI answers again.")); });
    connect(m_run, &ovWatcherRun::sigMessage, this, &ovDirectoryWatcher::showStatus);
    connect(m_run, &ovWatcherRun::sigWaitingForRoom, this, &ovDirectoryWatcher::showWaitingForRoom);
    if (!m_client->isReceiving())
        showStatus(tr("The reply port is in use by another program: ORVI's answers cannot be received."));

    // Written whole or not at all: a full disk keeps the earlier list of folders. Read through
    // the checked reader: a crafted value in it crashed the watcher at every start.
    QString message;
    m_settings =
        ovSettingsReader::open(QStringLiteral("ORVI"), QStringLiteral("ORVI_DirectoryWatcher"), this, &message);
    m_settingsMessages << message << m_client->settingsMessage();
    // Comparing with QString() also catches texts that are empty but not null. Without this an
    // empty entry would keep the list from being empty, and a blank status would be shown below.
    m_settingsMessages.removeAll(QString());
    // loadModels sizes the boxes again after it has set the options, but it returns earlier when
    // no models file was loaded, and the closed boxes then get their height from here.
    slotOptionalSettingChanged();
    loadModels();
    if (!m_settingsMessages.isEmpty())
        showStatus(m_settingsMessages.join(QLatin1Char(' ')));
    // From here on every change of a cell is the user's (the program's own are made with the
    // table's signals blocked), also when no models file was there to load.
    m_suppressCellChange = false;
}

// Saves models and options as the dialog goes, without the Save button. The save has to happen
// here, while the widgets still exist, because saveModels reads the options from them.
ovDirectoryWatcher::~ovDirectoryWatcher()
{
    // A cell still being edited is taken before the models are saved: leaving the current cell
    // commits it. Later the tables no longer reach this object, which is then only a QDialog.
    tbw_models->setCurrentIndex(QModelIndex());
    tbw_moduleAndFrames->setCurrentIndex(QModelIndex());
    disconnect(tbw_models, nullptr, this, nullptr);
    disconnect(tbw_moduleAndFrames, nullptr, this, nullptr);
    saveModels();
}

// Builds the widgets with hardly any texts; retranslateUi, called last, writes those, so a change
// of language only needs that one function. It must run after each labelled widget exists, since
// it uses their pointers untested.
void ovDirectoryWatcher::setupUi()
{
    setObjectName(QStringLiteral("ovDirectoryWatcherClass"));
    resize(1519, 801);
    auto* top = new QVBoxLayout(this);

    auto* row1 = new QHBoxLayout;
    label_working = new QLabel;
    label_working->setObjectName(QStringLiteral("label_working"));
    label_working->setFixedSize(32, 32);
    label_working->setScaledContents(true);
    lbtn_inspection = new QCommandLinkButton;
    lbtn_inspection->setObjectName(QStringLiteral("lbtn_inspection"));
    lbtn_inspection->setIcon(QIcon(QStringLiteral(":/Watch/Icons/Watcher/workflow-48.png")));
    lbtn_inspection->setCheckable(true);
    lbtn_inspection->setChecked(true);
    lbtn_view = new QCommandLinkButton;
    lbtn_view->setObjectName(QStringLiteral("lbtn_view"));
    lbtn_view->setIcon(QIcon(QStringLiteral(":/Watch/Icons/Watcher/images.png")));
    lbtn_view->setCheckable(true);
    buttonGroup = new QButtonGroup(this);
    buttonGroup->addButton(lbtn_inspection);
    buttonGroup->addButton(lbtn_view);
    // One of the two mode buttons is checked at a time. optionsFromWidgets therefore looks only at
    // the inspection button, and setOptionsToWidgets only checks the one it wants, which unchecks
    // the other.
    buttonGroup->setExclusive(true);
    lbtn_startStop = new QCommandLinkButton;
    lbtn_startStop->setObjectName(QStringLiteral("lbtn_startStop"));
    lbtn_startStop->setIcon(QIcon(QStringLiteral(":/Watch/Icons/Watcher/start64.png")));
    label_status = new QLabel;
    label_status->setObjectName(QStringLiteral("label_status"));
    label_status->setWordWrap(true);
    label_waitingForRoom = new QLabel;
    label_waitingForRoom->setObjectName(QStringLiteral("label_waitingForRoom"));
    label_waitingForRoom->hide();
    row1->addWidget(label_working);
    row1->addWidget(lbtn_inspection);
    row1->addWidget(lbtn_view);
    row1->addWidget(lbtn_startStop);
    row1->addWidget(label_status, 1);
    row1->addWidget(label_waitingForRoom);
    top->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    pb_clearORVI = new QPushButton;
    pb_clearORVI->setObjectName(QStringLiteral("pb_clearORVI"));
    pb_clearDisk = new QPushButton;
    pb_clearDisk->setObjectName(QStringLiteral("pb_clearDisk"));
    label_path = new QLabel;
    cb_watchingDirectory = new QComboBox;
    cb_watchingDirectory->setObjectName(QStringLiteral("cb_watchingDirectory"));
    // A typed path counts as much as a listed one: the folder is read with currentText, and
    // slotStartWatching checks that it exists.
    cb_watchingDirectory->setEditable(true);
    pb_directory = dots("pb_directory");
    row2->addWidget(pb_clearORVI);
    row2->addWidget(pb_clearDisk);
    row2->addWidget(label_path);
    row2->addWidget(cb_watchingDirectory, 1);
    row2->addWidget(pb_directory);
    top->addLayout(row2);

    auto* grid = new QGridLayout;
    auto button = [](const char* name) {
        auto* b = new QPushButton;
        b->setObjectName(QLatin1String(name));
        return b;
    };
    pb_addModel = button("pb_addModel");
    pb_deleteModel = button("pb_deleteModel");
    pb_copyModel = button("pb_copyModel");
    pb_addTemplate = button("pb_addTemplate");
    pb_deleteTemplate = button("pb_deleteTemplate");
    pb_saveModel = button("pb_saveModel");
    pb_saveModel->setMaximumWidth(350);
    auto* modelButtons = new QHBoxLayout;
    modelButtons->addWidget(pb_addModel);
    modelButtons->addWidget(pb_deleteModel);
    modelButtons->addWidget(pb_copyModel);
    auto* templateButtons = new QHBoxLayout;
    templateButtons->addWidget(pb_addTemplate);
    templateButtons->addWidget(pb_deleteTemplate);
    grid->addLayout(modelButtons, 0, 0);
    grid->addLayout(templateButtons, 0, 1);
    grid->addWidget(pb_saveModel, 0, 2);

    tbw_models = new QTableWidget(0, 1);
    tbw_models->setObjectName(QStringLiteral("tbw_models"));
    configureTable(tbw_models);
    tbw_models->setFocusPolicy(Qt::StrongFocus);
    tbw_models->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Besides cells typed by the user, this table reports changed image lists through its own
    // signal, sigImageListChanged, which slotImageListChanged stores in the current model.
    tbw_moduleAndFrames = new ovWatcherTableWidget(this);
    tbw_moduleAndFrames->setObjectName(QStringLiteral("tbw_moduleAndFrames"));
    tbw_moduleAndFrames->setColumnCount(2);
    configureTable(tbw_moduleAndFrames);
    tbw_moduleAndFrames->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tbw_moduleAndFrames->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tbw_moduleAndFrames->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tbw_images = new QTableWidget(0, 2);
    tbw_images->setObjectName(QStringLiteral("tbw_images"));
    configureTable(tbw_images);
    // Not editable, because updateImageRow and renameImageRow find a row by the file name it
    // shows. A typed change would make them miss the row and add a second one.
    tbw_images->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->addWidget(tbw_models, 1, 0);
    grid->addWidget(tbw_images, 2, 0);
    grid->addWidget(tbw_moduleAndFrames, 1, 1, 2, 1);

    auto* options = new QVBoxLayout;
    groupBox_2 = new QGroupBox;
    groupBox_2->setStyleSheet(QStringLiteral("QGroupBox { background: #eeeeee; }"));
    groupBox_2->setMaximumWidth(350);
    auto* postRow = new QHBoxLayout(groupBox_2);
    label_postProc = new QLabel;
    // The box is at most 350 pixels wide: the sentence wraps instead of being cut.
    label_postProc->setWordWrap(true);
    sb_postProcImageCount = new QSpinBox;
    sb_postProcImageCount->setObjectName(QStringLiteral("sb_postProcImageCount"));
    // The range also holds for loaded options, since setValue brings a value into it: 0 becomes 1
    // and 5000 becomes 999.
    sb_postProcImageCount->setRange(1, 999);
    sb_postProcImageCount->setAlignment(Qt::AlignCenter);
    sb_postProcImageCount->setButtonSymbols(QAbstractSpinBox::NoButtons);
    label_images = new QLabel;
    postRow->addWidget(label_postProc);
    postRow->addWidget(sb_postProcImageCount);
    postRow->addWidget(label_images);
    options->addWidget(groupBox_2);

    gb_imageSettings = new QGroupBox;
    gb_imageSettings->setObjectName(QStringLiteral("gb_imageSettings"));
    gb_imageSettings->setCheckable(true);
    gb_imageSettings->setChecked(false);
    gb_imageSettings->setMaximumWidth(350);
    gb_calibration = new QGroupBox;
    gb_calibration->setObjectName(QStringLiteral("gb_calibration"));
    gb_calibration->setCheckable(true);
    gb_calibration->setChecked(true);
    auto* calibration = new QHBoxLayout(gb_calibration);
    spin_sourceValue = new QSpinBox;
    spin_sourceValue->setObjectName(QStringLiteral("spin_sourceValue"));
    spin_sourceValue->setRange(0, 1000000000);
    spin_sourceValue->setValue(1);
    spin_sourceValue->setAlignment(Qt::AlignCenter);
    spin_sourceValue->setButtonSymbols(QAbstractSpinBox::NoButtons);
    label_pixels = new QLabel;
    spin_targetValue = new QDoubleSpinBox;
    spin_targetValue->setObjectName(QStringLiteral("spin_targetValue"));
    // Values are rounded to four decimals, loaded ones too: 0.01234 is shown as 0.0123, and that
    // is what the next start or save gets.
    spin_targetValue->setDecimals(4);
    spin_targetValue->setRange(0, 1000000000);
    spin_targetValue->setValue(1);
    spin_targetValue->setAlignment(Qt::AlignCenter);
    cb_targetUnit = new QComboBox;
    cb_targetUnit->setObjectName(QStringLiteral("cb_targetUnit"));
    ovUnitNames::addUnits(cb_targetUnit,
                          {QStringLiteral("pixels"), QStringLiteral("centimeter"), QStringLiteral("millimeter"),
                           QStringLiteral("micrometer"), QStringLiteral("nanometer")});
    calibration->addWidget(spin_sourceValue);
    calibration->addWidget(label_pixels);
    calibration->addWidget(new QLabel(QStringLiteral(" = ")));
    calibration->addWidget(spin_targetValue);
    calibration->addWidget(cb_targetUnit);
    (new QVBoxLayout(gb_imageSettings))->addWidget(gb_calibration);
    options->addWidget(gb_imageSettings);

    gb_inspectionSettings = new QGroupBox;
    gb_inspectionSettings->setObjectName(QStringLiteral("gb_inspectionSettings"));
    gb_inspectionSettings->setCheckable(true);
    gb_inspectionSettings->setChecked(false);
    gb_inspectionSettings->setMaximumWidth(350);
    gb_captureImage = new QGroupBox;
    gb_captureImage->setObjectName(QStringLiteral("gb_captureImage"));
    gb_captureImage->setCheckable(true);
    gb_captureImage->setChecked(true);
    auto* capture = new QGridLayout(gb_captureImage);
    gb_captureNGImage = new QCheckBox;
    gb_captureNGImage->setObjectName(QStringLiteral("gb_captureNGImage"));
    gb_captureGoodImage = new QCheckBox;
    gb_captureGoodImage->setObjectName(QStringLiteral("gb_captureGoodImage"));
    label_ngPath = new QLabel;
    lineEdit_pathNGImage = new QLineEdit;
    lineEdit_pathNGImage->setObjectName(QStringLiteral("lineEdit_pathNGImage"));
    pb_NGImageSavePath = dots("pb_NGImageSavePath");
    label_goodPath = new QLabel;
    lineEdit_pathGoodImage = new QLineEdit;
    lineEdit_pathGoodImage->setObjectName(QStringLiteral("lineEdit_pathGoodImage"));
    pb_goodImageSavePath = dots("pb_goodImageSavePath");
    capture->addWidget(gb_captureNGImage, 0, 0, 1, 3);
    capture->addWidget(gb_captureGoodImage, 1, 0, 1, 3);
    capture->addWidget(label_ngPath, 2, 0);
    capture->addWidget(lineEdit_pathNGImage, 2, 1);
    capture->addWidget(pb_NGImageSavePath, 2, 2);
    capture->addWidget(label_goodPath, 3, 0);
    capture->addWidget(lineEdit_pathGoodImage, 3, 1);
    capture->addWidget(pb_goodImageSavePath, 3, 2);
    (new QVBoxLayout(gb_inspectionSettings))->addWidget(gb_captureImage);
    options->addWidget(gb_inspectionSettings);

    gb_postInspectionSettings = new QGroupBox;
    gb_postInspectionSettings->setObjectName(QStringLiteral("gb_postInspectionSettings"));
    gb_postInspectionSettings->setCheckable(true);
    gb_postInspectionSettings->setChecked(false);
    gb_postInspectionSettings->setMaximumWidth(350);
    auto* post = new QVBoxLayout(gb_postInspectionSettings);
    gb_autoReport = new QGroupBox;
    gb_autoReport->setObjectName(QStringLiteral("gb_autoReport"));
    gb_autoReport->setCheckable(true);
    gb_autoReport->setChecked(false);
    auto* report = new QGridLayout(gb_autoReport);
    label_reportPath = new QLabel;
    lineEdit_reportPath = new QLineEdit;
    lineEdit_reportPath->setObjectName(QStringLiteral("lineEdit_reportPath"));
    pb_reportPath = dots("pb_reportPath");
    label_reportName = new QLabel;
    lineEdit_reportFileName = new QLineEdit;
    lineEdit_reportFileName->setObjectName(QStringLiteral("lineEdit_reportFileName"));
    cb_reportFileNamePlusDateTime = new QCheckBox;
    cb_reportFileNamePlusDateTime->setObjectName(QStringLiteral("cb_reportFileNamePlusDateTime"));
    cmb_suffix = new QComboBox;
    cmb_suffix->setObjectName(QStringLiteral("cmb_suffix"));
    // These texts are also the values kept in the options: optionsFromWidgets stores the current
    // text as the suffix and selectText looks for it here after a load.
    cmb_suffix->addItems({QStringLiteral("xls"), QStringLiteral("csv"), QStringLiteral("pdf")});
    report->addWidget(label_reportPath, 0, 0);
    report->addWidget(lineEdit_reportPath, 0, 1, 1, 4);
    report->addWidget(pb_reportPath, 0, 5);
    report->addWidget(label_reportName, 1, 0);
    report->addWidget(lineEdit_reportFileName, 1, 1);
    report->addWidget(new QLabel(QStringLiteral("+ ")), 1, 2);
    report->addWidget(cb_reportFileNamePlusDateTime, 1, 3);
    report->addWidget(new QLabel(QStringLiteral("+ ")), 1, 4);
    report->addWidget(cmb_suffix, 1, 5);
    gb_clearImages = new QGroupBox;
    gb_clearImages->setObjectName(QStringLiteral("gb_clearImages"));
    gb_clearImages->setCheckable(true);
    gb_clearImages->setChecked(false);
    cb_clearDiskPostProc = new QCheckBox;
    cb_clearDiskPostProc->setObjectName(QStringLiteral("cb_clearDiskPostProc"));
    (new QVBoxLayout(gb_clearImages))->addWidget(cb_clearDiskPostProc);
    post->addWidget(gb_autoReport);
    post->addWidget(gb_clearImages);
    options->addWidget(gb_postInspectionSettings);
    options->addStretch(1);
    grid->addLayout(options, 1, 2, 2, 1);
    top->addLayout(grid, 1);

    setTabOrder(pb_saveModel, tbw_moduleAndFrames);
    setTabOrder(tbw_moduleAndFrames, lineEdit_reportPath);
    retranslateUi();
}

// Writes the texts for the installed language and can be called again at any time. It keeps the
// state of a run, so that a change of language does not put the button back to "Start" during a
// watch or lose the waiting count.
void ovDirectoryWatcher::retranslateUi()
{
    // Translates in the context "ovDirectoryWatcherClass", while the plain tr() calls use the
    // context of this class. A text moved from one kind to the other would no longer find its
    // translation. The NOOP macro marks each text for the translation tools, which could not see
    // it through the lambda's parameter.
    auto t = [](const char* text) { return QCoreApplication::translate("ovDirectoryWatcherClass", text); };
    setWindowTitle(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "ORVI - Auto Inspection Assistant")));
    lbtn_inspection->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Inspection Mode")));
    lbtn_view->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "View Mode")));
    lbtn_startStop->setText(m_run && m_run->mode() != ovWatcherRun::Stopped ? tr("Stop") : tr("Start"));
    pb_clearORVI->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Clear ORVI")));
    pb_clearDisk->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Clear Images in Path")));
    label_path->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Path : ")));
    ovUnitNames::retranslate(cb_targetUnit);
    showWaitingForRoom(m_run ? m_run->waitingForRoom() : 0);
    pb_addModel->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "New Model")));
    pb_deleteModel->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Delete")));
    pb_copyModel->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Duplicate")));
    pb_addTemplate->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "New Template")));
    pb_deleteTemplate->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Delete")));
    pb_saveModel->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Save ")));
    label_postProc->setText(
        t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Turn to Post Inspection After Inspected ")));
    label_images->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Images")));
    gb_imageSettings->setTitle(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Image Settings")));
    gb_calibration->setTitle(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Calibrate Each Image")));
    label_pixels->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "pixel(s)")));
    gb_inspectionSettings->setTitle(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Inspection Settings")));
    gb_captureImage->setTitle(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Capture Inspected Image")));
    gb_captureNGImage->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Capture NG Image")));
    gb_captureGoodImage->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Capture Good Image")));
    label_ngPath->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Saving Path:")));
    label_goodPath->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Saving Path:")));
    gb_postInspectionSettings->setTitle(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Post Inspection Settings")));
    gb_autoReport->setTitle(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Generate Report")));
    label_reportPath->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Saving Path:")));
    label_reportName->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "File Name:")));
    cb_reportFileNamePlusDateTime->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "DateTime")));
    gb_clearImages->setTitle(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Clear Operation")));
    cb_clearDiskPostProc->setText(t(QT_TRANSLATE_NOOP("ovDirectoryWatcherClass", "Delete All Images In Folder")));
    tbw_models->setHorizontalHeaderLabels({tr("Model Name")});
    tbw_images->setHorizontalHeaderLabels({tr("Image"), tr("Modified")});
    tbw_moduleAndFrames->setHorizontalHeaderLabels({tr("Template"), tr("Images")});
    // The option boxes keep their 350 pixels where the texts fit, and grow where a font or a
    // language needs more, instead of cutting the labels.
    for (QGroupBox* box : {groupBox_2, gb_imageSettings, gb_inspectionSettings, gb_postInspectionSettings})
    {
        // The old limit is lifted before the new one is worked out, so that an earlier language
        // leaves nothing behind. A box whose contents need 310 pixels gets the limit 350, one
        // whose contents need 420 gets 420.
        box->setMaximumWidth(QWIDGETSIZE_MAX);
        box->setMaximumWidth(qMax(350, box->minimumSizeHint().width()));
    }
}

// Prepares one translator per language and installs the one whose key equals the language name in
// ORVI's settings. English is entered with a null translator, and an unknown name gives null as
// well, so in both cases the source texts stay.
void ovDirectoryWatcher::loadLanguage()
{
    m_translator = nullptr;
    // ORVI's file is only read here; a language that cannot be read is said, not guessed at.
    const ovSettingsReader::Reading reading =
        ovSettingsReader::read(QStringLiteral("KELM"), QStringLiteral("ORVI"), QStringLiteral("SoftwareLanguage"));
    const QString language = reading.value.toString();
    if (!reading.readable)
        m_settingsMessages << ovSettingsReader::tellUnreadable(QStringLiteral("KELM"), QStringLiteral("ORVI"),
                                                               QStringLiteral("SoftwareLanguage"), reading.reason,
                                                               tr("English"));
    m_translators.insert(QStringLiteral("English"), nullptr);
    const struct
    {
        const char* name;
        const char* file;
    } languages[] = {{"Korean", "orvi_ko.qm"}, {"Chinese", "orvi_zh.qm"}, {"Japanese", "orvi_ja.qm"}};
    for (const auto& l : languages)
    {
        // The application is the parent, not the dialog, so an installed translator is not deleted
        // together with the dialog's children.
        auto* translator = new QTranslator(qApp);
        const QString file = QLatin1String(l.file);
        // The lang folder beside the program comes first, the system's folder second. If neither
        // has the file, the translator is entered empty and the source texts are shown for that
        // language.
        if (!translator->load(QCoreApplication::applicationDirPath() + QStringLiteral("/lang/") + file))
            (void)translator->load(QStringLiteral("/usr/share/orvi/lang/") + file);
        m_translators.insert(QLatin1String(l.name), translator);
    }
    if (!language.isEmpty())
    {
        m_translator = m_translators.value(language, nullptr);
        if (m_translator)
            QCoreApplication::installTranslator(m_translator);
    }
    // setupUi wrote its texts before a translator was installed, so they have to be written once
    // more here.
    retranslateUi();
}

// Takes the widgets as they stand, without checking paths or names. slotStartWatching completes
// the report folder in its own copy, so what a save writes is what the user typed.
ovWatcherOptions ovDirectoryWatcher::optionsFromWidgets() const
{
    ovWatcherOptions o;
    o.isInspectionMode = lbtn_inspection->isChecked();
    o.postProcImageCount = sb_postProcImageCount->value();
    o.isImageSettings = gb_imageSettings->isChecked();
    o.isImageCalibration = gb_calibration->isChecked();
    o.calibrationSource = spin_sourceValue->value();
    o.calibrationTarget = spin_targetValue->value();
    // The unit is read through ovUnitNames and not as the shown text, because retranslateUi has
    // the same helper rewrite the entries of this box.
    o.calibrationTargetUnit = ovUnitNames::currentUnit(cb_targetUnit);
    o.inspectionSettings = gb_inspectionSettings->isChecked();
    o.captureInspectedImage = gb_captureImage->isChecked();
    o.captureNGImage = gb_captureNGImage->isChecked();
    o.captureGoodImage = gb_captureGoodImage->isChecked();
    o.pathSaveNGImages = lineEdit_pathNGImage->text();
    o.pathSaveGoodImages = lineEdit_pathGoodImage->text();
    o.isPostProcessing = gb_postInspectionSettings->isChecked();
    o.isAutoReport = gb_autoReport->isChecked();
    o.reportDirectory = lineEdit_reportPath->text();
    o.reportFileName = lineEdit_reportFileName->text();
    o.isReportNamePlusDateTime = cb_reportFileNamePlusDateTime->isChecked();
    o.reportFileSuffix = cmb_suffix->currentText();
    o.isClearImages = gb_clearImages->isChecked();
    o.isClearDiskPostProc = cb_clearDiskPostProc->isChecked();
    return o;
}

// The reverse of optionsFromWidgets: a new option has to be added to both, or a save after a load
// puts the widget's default in place of the loaded value.
void ovDirectoryWatcher::setOptionsToWidgets(const ovWatcherOptions& o)
{
    sb_postProcImageCount->setValue(o.postProcImageCount);
    gb_imageSettings->setChecked(o.isImageSettings);
    gb_calibration->setChecked(o.isImageCalibration);
    // The box takes whole pixels only: a loaded 2.4 becomes 2 and 2.5 becomes 3, and the next save
    // writes the rounded number.
    spin_sourceValue->setValue(qRound(o.calibrationSource));
    spin_targetValue->setValue(o.calibrationTarget);
    ovUnitNames::selectUnit(cb_targetUnit, o.calibrationTargetUnit);
    gb_inspectionSettings->setChecked(o.inspectionSettings);
    gb_captureImage->setChecked(o.captureInspectedImage);
    gb_captureNGImage->setChecked(o.captureNGImage);
    gb_captureGoodImage->setChecked(o.captureGoodImage);
    lineEdit_pathNGImage->setText(o.pathSaveNGImages);
    lineEdit_pathGoodImage->setText(o.pathSaveGoodImages);
    gb_postInspectionSettings->setChecked(o.isPostProcessing);
    gb_autoReport->setChecked(o.isAutoReport);
    lineEdit_reportPath->setText(o.reportDirectory);
    lineEdit_reportFileName->setText(o.reportFileName);
    cb_reportFileNamePlusDateTime->setChecked(o.isReportNamePlusDateTime);
    selectText(cmb_suffix, o.reportFileSuffix);
    gb_clearImages->setChecked(o.isClearImages);
    cb_clearDiskPostProc->setChecked(o.isClearDiskPostProc);
    // Set by hand because setChecked does not emit clicked, so the slots that normally follow the
    // mode buttons do not run.
    m_inspectionMode = o.isInspectionMode;
    (o.isInspectionMode ? lbtn_inspection : lbtn_view)->setChecked(true);
    gb_imageSettings->setEnabled(o.isImageSettings && !m_inspectionMode);
    gb_inspectionSettings->setEnabled(o.inspectionSettings && m_inspectionMode);
    gb_postInspectionSettings->setEnabled(o.isPostProcessing && m_inspectionMode);
}

// Goes on to fill the dialog in two cases: the file was loaded, or it could not be parsed and was
// kept under another name. Otherwise it returns false and leaves tables, recent folders and
// options as they are. The settings must be open before this is called.
bool ovDirectoryWatcher::loadModels()
{
    const ovWatcherModels::LoadResult result = m_models.load(m_modelsFile);
    if (result == ovWatcherModels::LoadResult::Unparsable)
        showStatus(tr("%1 could not be read; it was kept as %2.").arg(m_modelsFile, m_models.backupPath()));
    else if (result == ovWatcherModels::LoadResult::Unreadable)
        showStatus(tr("%1 cannot be opened; it will not be overwritten.").arg(m_modelsFile));
    if (result != ovWatcherModels::LoadResult::Loaded && result != ovWatcherModels::LoadResult::Unparsable)
        return false;
    {
        const QSignalBlocker blocker(tbw_models);
        tbw_models->setRowCount(0);
    }
    for (auto it = m_models.models.cbegin(); it != m_models.models.cend(); ++it)
        addModelRow(it.key());
    // The rows have to be there first, since showModel looks for the model's row to select it.
    showModel(m_models.currentModel);
    m_suppressCellChange = false;

    // A folder that does not exist now, say on a drive that is not connected, is left out of the
    // box but stays in the settings, from which rememberWatchFolder reads the list afresh.
    const QStringList recent = m_settings->value(QLatin1String(kRecentKey)).toStringList().mid(0, kMaxRecentFolders);
    for (const QString& folder : recent)
        if (QFileInfo(folder).isDir())
            cb_watchingDirectory->addItem(folder);
    if (cb_watchingDirectory->count() > 0)
        cb_watchingDirectory->setCurrentIndex(0);
    setOptionsToWidgets(m_models.options);
    slotOptionalSettingChanged();
    return true;
}

// m_models.options still holds the options of the last load or save, so the widgets are read
// first. The Save button and the destructor both come through here; a failure is told in the
// status line and by the return value.
bool ovDirectoryWatcher::saveModels()
{
    m_models.options = optionsFromWidgets();
    QString error;
    if (!m_models.save(m_modelsFile, &error))
    {
        showStatus(tr("The models could not be saved: %1").arg(error));
        return false;
    }
    return true;
}

void ovDirectoryWatcher::slotSaveAll()
{
    if (saveModels())
        showStatus(tr("Saved to %1.").arg(m_modelsFile));
}

void ovDirectoryWatcher::showWaitingForRoom(int images)
{
    // Beside the status line, which later messages replace: the count stays while any wait.
    label_waitingForRoom->setText(tr("Waiting for room in ORVI: %1").arg(images));
    label_waitingForRoom->setVisible(images > 0);
}

// The line shows the latest message only, each with its time; the trace keeps the earlier ones.
void ovDirectoryWatcher::showStatus(const QString& text)
{
    label_status->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss ")) + text);
    qCInfo(ovTrace) << "watcher:" << text;
}

void ovDirectoryWatcher::slotProcessConsoleParameters(const QString& message)
{
    if (message == QLatin1String("raise"))
    {
        // raise() alone would leave a minimized window minimized, so the window is brought back to
        // its normal state first.
        showNormal();
        raise();
        activateWindow();
    }
}

// Adds the row only; the model itself has to be put into m_models by the caller. The signals are
// blocked because setItem emits cellChanged, which would take the new cell for an edit.
void ovDirectoryWatcher::addModelRow(const QString& name)
{
    const QSignalBlocker blocker(tbw_models);
    const int row = tbw_models->rowCount();
    tbw_models->insertRow(row);
    QTableWidgetItem* item = centred(name);
    item->setData(kStoredName, name);
    tbw_models->setItem(row, 0, item);
}

// Selects the model's row and rebuilds the template table from the models. It does not make the
// model current: callers set m_models.currentModel themselves, because later edits of the template
// table go to that model. An empty or unknown name leaves the template table empty.
void ovDirectoryWatcher::showModel(const QString& name)
{
    const QList<QTableWidgetItem*> found = tbw_models->findItems(name, Qt::MatchFixedString);
    // This adds to the selection instead of replacing it, which is why slotAddModel and
    // slotcopyModel clear the selection before they come here.
    if (!found.isEmpty() && !name.isEmpty())
        found.first()->setSelected(true);
    const QSignalBlocker blocker(tbw_moduleAndFrames);
    tbw_moduleAndFrames->setRowCount(0);
    // Tested before the [] below, which would otherwise insert an empty model under an unknown
    // name. The other functions that use [] on the models test first for the same reason.
    if (!name.isEmpty() && m_models.models.contains(name))
    {
        const ovWatcherObjectModel& model = m_models.models[name];
        for (auto it = model.templates.cbegin(); it != model.templates.cend(); ++it)
        {
            const int row = tbw_moduleAndFrames->rowCount();
            tbw_moduleAndFrames->insertRow(row);
            tbw_moduleAndFrames->setItem(row, 0, nameCell(it.key()));
            tbw_moduleAndFrames->setItem(row, 1, new QTableWidgetItem(ovWatcherModels::joinImages(it.value())));
        }
    }
    tbw_moduleAndFrames->resizeRowsToContents();
}

// Tries 0, 1, 2 and so on and returns the first name not taken; this ends because the list is
// finite. Case is ignored: with "Model0" and "model1" taken the result is "Model2". A number freed
// by a removal is used again.
QString ovDirectoryWatcher::nextFreeName(const QString& word, const QStringList& taken) const
{
    for (int i = 0;; ++i)
    {
        const QString name = word + QString::number(i);
        if (!taken.contains(name, Qt::CaseInsensitive))
            return name;
    }
}

void ovDirectoryWatcher::slotAddModel()
{
    const QString name = nextFreeName(QStringLiteral("Model"), m_models.models.keys());
    // Without this the row selected before would stay selected beside the new one, and Delete
    // would then remove both models.
    tbw_models->clearSelection();
    m_models.models.insert(name, ovWatcherObjectModel());
    addModelRow(name);
    m_models.currentModel = name;
    showModel(name);
}

// Copies all templates with their image lists under a new name. It refuses an unknown source, an
// empty target and a target that exists, since the insert would replace that model. Table and
// current model are left to the caller.
bool ovDirectoryWatcher::copyModel(const QString& source, const QString& target)
{
    if (!m_models.models.contains(source) || target.isEmpty() || m_models.models.contains(target))
        return false;
    m_models.models.insert(target, m_models.models.value(source));
    return true;
}

void ovDirectoryWatcher::slotcopyModel()
{
    const QList<QTableWidgetItem*> selected = tbw_models->selectedItems();
    if (selected.isEmpty())
        return;
    // With several rows selected, only the first selected item is duplicated.
    const QString source = selected.first()->text();
    const QString name = nextFreeName(QStringLiteral("Model"), m_models.models.keys());
    tbw_models->clearSelection();
    if (!copyModel(source, name))
        return;
    addModelRow(name);
    m_models.currentModel = name;
    showModel(name);
}

void ovDirectoryWatcher::slotRemoveModel()
{
    // The models are removed first, while the selected cells can still tell their names; the rows
    // follow below.
    for (QTableWidgetItem* item : tbw_models->selectedItems())
        m_models.models.remove(item->text());
    {
        const QSignalBlocker blocker(tbw_models);
        // Removing a row deletes its item and moves the rows after it up, so the selection is
        // asked anew each time round instead of using a list of items taken before.
        // slotRemoveTemplate does the same.
        while (!tbw_models->selectedItems().isEmpty())
            tbw_models->removeRow(tbw_models->selectedItems().first()->row());
    }
    if (!m_models.models.isEmpty() && tbw_models->rowCount() > 0)
    {
        // The last row left becomes the current model, so that the template table again shows a
        // model that exists.
        m_models.currentModel = tbw_models->item(tbw_models->rowCount() - 1, 0)->text();
        showModel(m_models.currentModel);
    }
    else
    {
        const QSignalBlocker blocker(tbw_moduleAndFrames);
        tbw_moduleAndFrames->setRowCount(0);
    }
}

// Adds to the current model in m_models, not to the table. An existing template keeps its images:
// the call then changes nothing.
void ovDirectoryWatcher::addTemplate(const QString& name, const QString& images)
{
    if (name.isEmpty() || !m_models.models.contains(m_models.currentModel))
        return;
    ovWatcherObjectModel& model = m_models.models[m_models.currentModel];
    if (!model.templates.contains(name))
        model.templates.insert(name, ovWatcherModels::splitImages(images));
}

void ovDirectoryWatcher::slotAddTemplate()
{
    // A model must be selected as well as current, so that the new template goes to a model the
    // user sees marked.
    if (m_models.currentModel.isEmpty() || !m_models.models.contains(m_models.currentModel) ||
        tbw_models->selectedItems().isEmpty())
        return;
    const QString name =
        nextFreeName(QStringLiteral("Template"), m_models.models[m_models.currentModel].templates.keys());
    addTemplate(name, QString());
    const QSignalBlocker blocker(tbw_moduleAndFrames);
    const int row = tbw_moduleAndFrames->rowCount();
    // The new row goes to the end of the table. The next showModel builds the rows in the order of
    // the model's container, so the row may then stand elsewhere.
    tbw_moduleAndFrames->insertRow(row);
    tbw_moduleAndFrames->setItem(row, 0, nameCell(name));
    tbw_moduleAndFrames->setItem(row, 1, new QTableWidgetItem(QString()));
}

void ovDirectoryWatcher::slotRemoveTemplate()
{
    if (!m_models.models.contains(m_models.currentModel))
        return;
    ovWatcherObjectModel& model = m_models.models[m_models.currentModel];
    for (QTableWidgetItem* item : tbw_moduleAndFrames->selectedItems())
        if (item->column() == 0)
            model.templates.remove(item->text());
    const QSignalBlocker blocker(tbw_moduleAndFrames);
    while (!tbw_moduleAndFrames->selectedItems().isEmpty())
        tbw_moduleAndFrames->removeRow(tbw_moduleAndFrames->selectedItems().first()->row());
}

void ovDirectoryWatcher::slotDoubleClickModelView(int row, int column)
{
    if (QTableWidgetItem* item = tbw_models->item(row, column))
        m_modelBeforeEdit = item->text();
}

void ovDirectoryWatcher::slotDoubleClickModulelView(int row, int)
{
    if (QTableWidgetItem* item = tbw_moduleAndFrames->item(row, 0))
        m_templateBeforeEdit = item->text();
}

// Renames a model once its cell was edited. The cell's text is the new name and the stored name
// the old one: when "Model0" is typed over with "Part", the templates move to "Part", "Model0" is
// removed, and only then does the stored name become "Part". A refused name puts the old text
// back.
void ovDirectoryWatcher::slotCellChangedModelView(int row, int column)
{
    if (m_suppressCellChange)
        return;
    QTableWidgetItem* item = tbw_models->item(row, column);
    if (!item)
        return;
    const QString stored = item->data(kStoredName).toString();
    if (!m_models.models.contains(stored))
        return;
    const QString name = item->text();
    auto restore = [&] {
        // setText emits cellChanged, which would enter this slot again from within itself.
        const QSignalBlocker blocker(tbw_models);
        item->setText(stored);
    };
    // The signal also comes when other data of the cell changes, or when the user ends an edit
    // with the old text; neither is a rename.
    if (name == stored)
        return;
    if (name.isEmpty())
        return restore();
    if (m_models.models.contains(name) || !ovWatcherModels::isValidName(name))
    {
        QMessageBox::warning(this, tr("Warning"),
                             m_models.models.contains(name)
                                 ? tr("Model name already exist, please choose another one.")
                                 : tr("A name may not contain \";\" or control characters."));
        return restore();
    }
    // The copy is made before the old entry goes, since its value is read from that entry.
    m_models.models.insert(name, m_models.models.value(stored));
    m_models.models.remove(stored);
    {
        const QSignalBlocker blocker(tbw_models);
        // Setting the role emits cellChanged too, hence the blocker.
        item->setData(kStoredName, name);
    }
    // If the renamed model was the current one, its old name no longer exists, and later template
    // edits would find no model to go to.
    m_models.currentModel = name;
}

// Column 1 replaces the image list of the row's template, column 0 renames the template. Both find
// the template by the name stored on the row's name cell, because in column 0 the visible text has
// already changed.
void ovDirectoryWatcher::slotCellChangedModuleView(int row, int column)
{
    if (m_suppressCellChange || !m_models.models.contains(m_models.currentModel))
        return;
    ovWatcherObjectModel& model = m_models.models[m_models.currentModel];
    QTableWidgetItem* item = tbw_moduleAndFrames->item(row, column);
    QTableWidgetItem* nameItem = tbw_moduleAndFrames->item(row, 0);
    if (!item || !nameItem)
        return;
    // The row's template as the models know it, whether the cell was typed into, entered with
    // a double click or with a key.
    const QString stored = nameItem->data(kStoredName).toString();
    if (!model.templates.contains(stored))
        return;
    auto restore = [&](const QString& text) {
        const QSignalBlocker blocker(tbw_moduleAndFrames);
        item->setText(text);
    };
    if (column == 1)
    {
        // Names that are not valid are dropped without a message and the others kept. The cell is
        // rewritten only if something was dropped, so that it shows what was really stored.
        QStringList images = ovWatcherModels::splitImages(item->text());
        QStringList refused;
        for (const QString& image : images)
            if (!ovWatcherModels::isValidName(image))
                refused << image;
        // A second loop, because removing from the list while the first one walks through it would
        // upset that walk.
        for (const QString& image : refused)
            images.removeAll(image);
        if (!refused.isEmpty())
            restore(ovWatcherModels::joinImages(images));
        // Replaces the list that was stored under this name. An emptied cell is accepted: the
        // template stays.
        model.templates.insert(stored, images);
        return;
    }
    const QString name = item->text();
    if (name == stored)
        return;
    if (name.isEmpty())
        return restore(stored);
    // An empty name was put back above without a message; a name that is taken or not valid is
    // explained to the user first. Taken means within this model: other models may have a template
    // of the same name.
    if (model.templates.contains(name) || !ovWatcherModels::isValidName(name))
    {
        QMessageBox::warning(this, tr("Warning"),
                             model.templates.contains(name)
                                 ? tr("Template name already exist, please choose another one.")
                                 : tr("A name may not contain \";\" or control characters."));
        return restore(stored);
    }
    // The image list moves to the new name before the old entry is removed. The stored name
    // follows last, so the next edit of this row finds the renamed template.
    model.templates.insert(name, model.templates.value(stored));
    model.templates.remove(stored);
    const QSignalBlocker blocker(tbw_moduleAndFrames);
    item->setData(kStoredName, name);
}

void ovDirectoryWatcher::slotCellClickModelView(int row, int)
{
    // Keeps the cell-changed slots quiet while the current model and the template table change, so
    // that no cell is written to the wrong model. There is no return in between, so the flag is
    // cleared on every path.
    m_suppressCellChange = true;
    QTableWidgetItem* item = tbw_models->item(row, 0);
    const QString name = item ? item->text() : QString();
    // A click on the model already shown does nothing, which keeps the selection in the template
    // table.
    if (!name.isEmpty() && name.compare(m_models.currentModel, Qt::CaseInsensitive) != 0)
    {
        m_models.currentModel = name;
        showModel(name);
    }
    m_suppressCellChange = false;
}

// Reads the list from the cell, so the table has to have written the new text before it emits the
// signal. The list given under this template name replaces the one stored before.
void ovDirectoryWatcher::slotImageListChanged(int row, const QString& strTemplateName)
{
    QTableWidgetItem* images = tbw_moduleAndFrames->item(row, 1);
    if (!images || !m_models.models.contains(m_models.currentModel))
        return;
    m_models.models[m_models.currentModel].templates.insert(strTemplateName,
                                                            ovWatcherModels::splitImages(images->text()));
    tbw_moduleAndFrames->resizeRowsToContents();
}

// Opens at the watched folder, whatever the path is wanted for. A cancelled dialog returns an
// empty string, which the three callers take as "keep the present path".
QString ovDirectoryWatcher::chooseFolder() const
{
    return QFileDialog::getExistingDirectory(nullptr, tr("Select folder to save images"),
                                             cb_watchingDirectory->currentText(),
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

void ovDirectoryWatcher::slotDirectoryBrowser()
{
    const QString folder = chooseFolder();
    // Only the box's text changes here; the folder enters the list of recent folders once a watch
    // of it has started.
    if (!folder.isEmpty())
        cb_watchingDirectory->setEditText(folder);
}

void ovDirectoryWatcher::slotChooseCaptureImageSavePath()
{
    const QString folder = chooseFolder();
    if (!folder.isEmpty())
        lineEdit_pathNGImage->setText(folder);
}

void ovDirectoryWatcher::slotChooseReportPath()
{
    const QString folder = chooseFolder();
    if (!folder.isEmpty())
        lineEdit_reportPath->setText(folder);
}

void ovDirectoryWatcher::slotOptionalSettingChanged()
{
    // An open group takes what its contents need (at least its classic height), a closed one
    // shrinks to its title.
    const auto size = [](QGroupBox* box, int open) {
        if (box->isChecked())
        {
            // The given height is a lower limit: for the image settings, contents that need 80
            // pixels get 95, and contents that need 120 get 120.
            box->setMinimumHeight(qMax(open, box->layout()->minimumSize().height()));
            // setFixedHeight in the closed state set the maximum as well, and a reopened box could
            // not grow if that were left.
            box->setMaximumHeight(QWIDGETSIZE_MAX);
        }
        else
            box->setFixedHeight(35);
    };
    size(gb_imageSettings, 95);
    size(gb_inspectionSettings, 135);
    size(gb_postInspectionSettings, 195);
}

// The mode buttons are disabled during a watch, so a click comes only while nothing is running and
// the controls can be enabled without asking the run.
void ovDirectoryWatcher::slotStartInspectionMode()
{
    m_inspectionMode = true;
    setControlsEnabled(true);
}

void ovDirectoryWatcher::slotStartViewMode()
{
    m_inspectionMode = false;
    setControlsEnabled(true);
}

// Locks the dialog during a watch and opens it afterwards. The start/stop button is left out on
// purpose, or a watch could not be ended. The option boxes follow the mode too: image settings
// belong to view mode, inspection and post-inspection settings to inspection mode, so
// m_inspectionMode must be set before the call.
void ovDirectoryWatcher::setControlsEnabled(bool enable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             sb_postProcImageCount, cb_watchingDirectory, pb_directory, tbw_models, tbw_moduleAndFrames, tbw_images,
             pb_addModel, pb_copyModel, pb_deleteModel, pb_addTemplate, pb_saveModel, pb_deleteTemplate,
             spin_sourceValue, spin_targetValue, lbtn_inspection, lbtn_view, pb_clearORVI, pb_clearDisk})
        w->setEnabled(enable);
    gb_imageSettings->setEnabled(enable && !m_inspectionMode);
    gb_inspectionSettings->setEnabled(enable && m_inspectionMode);
    gb_postInspectionSettings->setEnabled(enable && m_inspectionMode);
}

void ovDirectoryWatcher::slotStartOrStopWatching()
{
    // Disabled mode buttons count as running as well. If slotStartWatching turned back, for
    // example because the folder does not exist, the run is still stopped but the controls are
    // already locked; the next click then comes in here and unlocks them.
    if (m_run->mode() != ovWatcherRun::Stopped || !lbtn_inspection->isEnabled())
    {
        m_movie->stop();
        m_run->stop();
        setControlsEnabled(true);
        lbtn_startStop->setText(tr("Start"));
        lbtn_startStop->setIcon(QIcon(QStringLiteral(":/Watch/Icons/Watcher/start64.png")));
        return;
    }
    // Taken from the button itself, because setControlsEnabled and slotStartWatching both go by
    // this member.
    m_inspectionMode = lbtn_inspection->isChecked();
    setControlsEnabled(false);
    slotStartWatching();
    lbtn_startStop->setText(tr("Stop"));
    lbtn_startStop->setIcon(QIcon(QStringLiteral(":/Watch/Icons/Watcher/stop64.png")));
}

// Checks the folder, completes the options, builds the map and hands all of it to m_run. It
// returns without a watch when the folder is missing or the run refuses to start; only a started
// watch changes the recent folders.
void ovDirectoryWatcher::slotStartWatching()
{
    const QString folder = cb_watchingDirectory->currentText();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
    {
        QMessageBox::warning(this, tr("Warning"), tr("Directory does not exist, please choose another one."));
        return;
    }
    m_movie->start();
    // Rows of an earlier watch go, since images are matched by file name alone and could be mixed
    // up with those of another folder.
    tbw_images->setRowCount(0);
    ovWatcherOptions options = optionsFromWidgets();
    // An empty report folder means the current directory, and a relative one is made absolute from
    // there: with /data as the current directory, "reports" becomes /data/reports. The text in the
    // dialog is left alone.
    options.reportDirectory =
        QFileInfo(options.reportDirectory.isEmpty() ? QDir::currentPath() : options.reportDirectory).absoluteFilePath();
    // Creating the folder is part of the test: mkpath runs only when the folder is missing, and
    // the warning follows if that fails or the file name is empty. It only warns; the watch goes
    // on.
    if (m_inspectionMode && options.isAutoReport &&
        ((!QFileInfo(options.reportDirectory).isDir() && !QDir().mkpath(options.reportDirectory)) ||
         options.reportFileName.isEmpty()))
        QMessageBox::warning(this, tr("Warning"), tr("Report file path is not correct, please check it."));

    // Stays empty in view mode, where images are shown without a template. In inspection mode
    // value() gives an empty model when the current one is not found.
    QHash<QString, QString> map;
    if (m_inspectionMode)
    {
        QStringList ambiguous;
        map = ovWatcherRun::imageTemplateMap(m_models.models.value(m_models.currentModel), &ambiguous);
        if (!ambiguous.isEmpty())
            showStatus(tr("Images listed by more than one template (the last template is used): %1")
                           .arg(ambiguous.join(QStringLiteral(", "))));
    }
    if (!m_run->start(folder, m_inspectionMode ? ovWatcherRun::Inspection : ovWatcherRun::View, options, map))
        return;
    // The start has succeeded at this point. A list that cannot be saved is only mentioned in the
    // message and does not stop the watch.
    if (rememberWatchFolder(folder))
        showStatus(tr("Watching %1.").arg(folder));
    else
        showStatus(tr("Watching %1. The list of recent folders could not be saved to %2.")
                       .arg(folder, m_settings->fileName()));
}

// Puts the folder in front of the stored list and shows the list in the box. With A, B, C stored,
// watching C gives C, A, B: removing it first prevents a duplicate. Returns false when the
// settings could not be written.
bool ovDirectoryWatcher::rememberWatchFolder(const QString& folder)
{
    QStringList list = m_settings->value(QLatin1String(kRecentKey)).toStringList();
    list.removeAll(folder);
    list.prepend(folder);
    while (list.size() > kMaxRecentFolders)
        list.removeLast();
    // Clearing also drops the text the user had typed, so the folder is set again after the list
    // is filled. The caller therefore must pass its own copy of the path.
    cb_watchingDirectory->clear();
    cb_watchingDirectory->addItems(list);
    cb_watchingDirectory->setEditText(folder);
    m_settings->setValue(QLatin1String(kRecentKey), list);
    // setValue reports no failure by itself; writing at once with sync makes the status below tell
    // whether the list reached the disk.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

// Adds a row for the image or updates the one with the same file name; the folder part of the path
// is not compared. An empty verdict leaves the time alone, so an image that arrives again loses
// its earlier verdict until the new one comes.
void ovDirectoryWatcher::updateImageRow(const QString& path, const QString& verdict)
{
    const QFileInfo info(path);
    int row = -1;
    for (int r = 0; r < tbw_images->rowCount(); ++r)
        if (tbw_images->item(r, 0) && tbw_images->item(r, 0)->text() == info.fileName())
            row = r;
    if (row < 0)
    {
        row = tbw_images->rowCount();
        tbw_images->insertRow(row);
        tbw_images->setItem(row, 0, new QTableWidgetItem(info.fileName()));
    }
    // The time is read from the disk at each call. If the file is gone by then, the time is empty
    // and only the verdict is shown.
    QString text = info.lastModified().toString(QStringLiteral("yyyyMMdd hh:mm:ss"));
    if (!verdict.isEmpty())
        text += QStringLiteral("  ") + verdict;
    // The table deletes the item it held here before and owns the new one.
    tbw_images->setItem(row, 1, new QTableWidgetItem(text));
    tbw_images->scrollToItem(tbw_images->item(row, 0));
}

void ovDirectoryWatcher::renameImageRow(const QString& oldPath, const QString& newPath)
{
    // The row goes with the board to its new name and keeps its verdict; a row of an image that
    // the renamed one replaced goes.
    const QString oldName = QFileInfo(oldPath).fileName();
    const QString newName = QFileInfo(newPath).fileName();
    int row = -1;
    // Goes from the last row to the first, because removing a row moves only the rows after it,
    // which have been looked at already.
    for (int r = tbw_images->rowCount() - 1; r >= 0; --r)
    {
        const QTableWidgetItem* item = tbw_images->item(r, 0);
        if (item && item->text() == newName)
            tbw_images->removeRow(r);
    }
    // Searched after the removal: a row number found earlier could have moved up. With the
    // replaced image in row 2 and the renamed one in row 5, the latter is now row 4.
    for (int r = 0; r < tbw_images->rowCount(); ++r)
        if (tbw_images->item(r, 0) && tbw_images->item(r, 0)->text() == oldName)
            row = r;
    // An image that has no row under its old name gets a new one, without a verdict.
    if (row < 0)
        return updateImageRow(newPath, QString());
    tbw_images->item(row, 0)->setText(newName);
}

// Sent through the client directly, not through the run. The button is locked while a watch is on.
void ovDirectoryWatcher::slotRemoveORVIImages()
{
    m_client->commandCode(QStringLiteral("Remove All Image"), QString());
}

// Deletes the files that listImages names in the folder shown in the box. The button is locked
// during a watch, so images are not taken from under a run. An empty or missing folder does
// nothing.
void ovDirectoryWatcher::slotRemoveDiskImages()
{
    const QString folder = cb_watchingDirectory->currentText();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    int failed = 0;
    // The list is complete before the first file goes. The names are joined to the folder for the
    // removal, and a file that cannot be deleted is counted without stopping the others.
    for (const QString& name : ovWatcherRun::listImages(folder))
        if (!QFile::remove(QDir(folder).filePath(name)))
            ++failed;
    if (failed)
        showStatus(tr("%1 image(s) could not be deleted.").arg(failed));
}
