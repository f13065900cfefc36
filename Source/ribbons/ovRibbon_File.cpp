/*
 * Builds the FILE tab and routes its buttons and menu entries, mostly straight to the image
 * manager's slots. Imports and exports pass through slots here first, which find out from sender()
 * which entry was chosen. The tab also runs the screen capture, started by its button or a global
 * hotkey through a starter function registered from outside, and offers the report merge to other
 * code through the manager's hand-offs. Menu entries are kept in a map under their untranslated
 * text, which serves both to look them up and to translate them again when the language changes.
 */
#include "ribbons/ovRibbon_File.h"

#include "remote/VUDPServer.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QToolButton>

#include "core/ovCore_ImageManager.h"
#include "reports/ovDialog_MrgReport.h"
#include "base/ovLog.h"
#include "platform/ovTrace.h"
#include "x11/ovGlobalHotkey.h"
#include "shell/ovAbout.h"
#include "base/ovSettings.h"
#include "reports/ovMTReportFormat.h"
#include "reports/ovReportWidgetManager.h"
#include "reports/ovStatistics.h"
#include "ribbons/ovRibbonButton.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovStyles.h"

namespace {
const int kButtonMinimumWidth = 48;
// Each of these texts does three jobs: it is the source text for tr(), the key of its action in
// m_actions, and, for some entries, an identity compared by pointer. Use the constants themselves
// and not a repeated literal, since an equal text at another address would fail the pointer
// comparison.
const char* const kLoadImages = QT_TRANSLATE_NOOP("ovRibbon_File", "Load Images");
const char* const kLoadRaw = QT_TRANSLATE_NOOP("ovRibbon_File", "Load Raw Image");
const char* const kLoadDicom = QT_TRANSLATE_NOOP("ovRibbon_File", "Load Dicom Images");
const char* const kLoadScenes = QT_TRANSLATE_NOOP("ovRibbon_File", "Load Scenes");
const char* const kNewImage = QT_TRANSLATE_NOOP("ovRibbon_File", "New Image");
const char* const kNewFromClipboard = QT_TRANSLATE_NOOP("ovRibbon_File", "New Image from Clipboard");
const char* const kSaveSelectedImages = QT_TRANSLATE_NOOP("ovRibbon_File", "Save Selected Images");
const char* const kSaveSelectedScenes = QT_TRANSLATE_NOOP("ovRibbon_File", "Save Selected Scenes");
const char* const kSaveAllImages = QT_TRANSLATE_NOOP("ovRibbon_File", "Save All Images");
const char* const kSaveAllScenes = QT_TRANSLATE_NOOP("ovRibbon_File", "Save All Scenes");
const char* const kCsvSelected = QT_TRANSLATE_NOOP("ovRibbon_File", "Export to CSV(Selected Image)");
const char* const kCsvAll = QT_TRANSLATE_NOOP("ovRibbon_File", "Export to CSV(All Images)");
const char* const kExcelSelected = QT_TRANSLATE_NOOP("ovRibbon_File", "Export to Excel(Selected Image)");
const char* const kExcelAll = QT_TRANSLATE_NOOP("ovRibbon_File", "Export to Excel(All Images)");
const char* const kExportSettings = QT_TRANSLATE_NOOP("ovRibbon_File", "Export Settings");
const char* const kIntegrateReport = QT_TRANSLATE_NOOP("ovRibbon_File", "Integrate Report");

// Lives outside the ribbon, so a starter can be registered before the first ribbon exists and is
// still there for one built later.
ovRibbon_File::CaptureStarter& captureStarter()
{
    static ovRibbon_File::CaptureStarter starter;
    return starter;
}

// The QPointer turns null by itself when the ribbon is destroyed, which is how instance() and
// setScreenCaptureStarter() notice that it is gone.
QPointer<ovRibbon_File>& theRibbon()
{
    static QPointer<ovRibbon_File> ribbon;
    return ribbon;
}
} // namespace

ovRibbon_File* ovRibbon_File::instance()
{
    // The container owns the ribbon once it took it; a later call after the container is gone
    // builds a fresh one instead of handing out a destroyed object.
    QPointer<ovRibbon_File>& ribbon = theRibbon();
    // The pointer is assigned only after the constructor has returned, so code running inside the
    // constructor must not call instance(): it would still find null and start building another
    // ribbon.
    if (!ribbon)
        ribbon = new ovRibbon_File(nullptr);
    return ribbon;
}

// setupUi() has to come first, because the connections and the menus below need the buttons it
// creates.
ovRibbon_File::ovRibbon_File(QWidget* parent) : ovRibbonBase(parent)
{
    setupUi();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(tb_captureScene, &QToolButton::clicked, manager, &ovCore_ImageManager::slotCaptureScene);
    connect(tb_calibration, &QToolButton::clicked, manager, &ovCore_ImageManager::slotCalibration);
    connect(tb_help, &QToolButton::clicked, manager, &ovCore_ImageManager::slotShowHelpFile);
    connect(tb_printImages, &QToolButton::clicked, manager, &ovCore_ImageManager::slotPrintImages);
    connect(tb_report, &QToolButton::clicked, manager, &ovCore_ImageManager::slotReportImages);
    connect(tb_about, &QToolButton::clicked, this, [] {
        ovAbout about(nullptr);
        about.exec();
    });
    buildRecentMenu();
    buildLoadSaveExportMenus();

    m_hotkey = new ovGlobalHotkey(this);
    connect(m_hotkey, &ovGlobalHotkey::activated, this, &ovRibbon_File::sigCaptureScreen);
    // The hotkey emits the signal and the signal runs the slot. The direct connection makes the
    // capture start inside the emit, before control returns to the emitter, while the button
    // reaches the same slot without the signal.
    connect(this, &ovRibbon_File::sigCaptureScreen, this, &ovRibbon_File::slotCaptureScreen, Qt::DirectConnection);
    connect(tb_captureScreen, &QToolButton::clicked, this, &ovRibbon_File::slotCaptureScreen);
    // Without a starter the button would do nothing, so it starts disabled;
    // setScreenCaptureStarter() enables it if the starter arrives later.
    tb_captureScreen->setEnabled(static_cast<bool>(captureStarter()));
    // The hotkey is taken only when the setting asks for it, and the default is off. A failure is
    // merely traced: the ribbon is built all the same and the button remains as the way to
    // capture.
    if (ovSettings::instance()->value(QStringLiteral("OVSETTING_GENERAL_KEYBOARD_HOOK"), false).toBool() &&
        !setKeyboardHook(true))
        qCDebug(ovTrace) << "Capture shortcut Ctrl+1 not available on this desktop";

    m_udpServer = new VUDPServer(this);
    m_udpServer->start();
}

// The result tells whether the hotkey is in place afterwards, not whether the call succeeded, so
// switching it off returns false as well.
bool ovRibbon_File::setKeyboardHook(bool on)
{
    if (!on)
    {
        m_hotkey->remove();
        return false;
    }
    return m_hotkey->install();
}

bool ovRibbon_File::isKeyboardHookInstalled() const
{
    return m_hotkey->isInstalled();
}

// May be called before or after the ribbon is built: the starter is stored either way, and an
// existing ribbon has its button updated at once. An empty starter disables the button again.
void ovRibbon_File::setScreenCaptureStarter(const CaptureStarter& starter)
{
    captureStarter() = starter;
    if (theRibbon())
        theRibbon()->tb_captureScreen->setEnabled(static_cast<bool>(starter));
}

void ovRibbon_File::slotCaptureScreen()
{
    // The overlay ignores a second request while it shows (the key's release, a repeat).
    if (captureStarter())
        captureStarter()();
}

// A null image is dropped here, so the manager is handed only images with content.
void ovRibbon_File::slotSendImgToORVI(QImage image)
{
    if (!image.isNull())
        ovCore_ImageManager::instance()->addCapturedImage(image);
}

// The hand-off captured this object, so it is cleared before the dialog it uses is deleted; a
// later call would otherwise run on a destroyed ribbon. The dialog was created without a parent,
// so nothing else deletes it.
ovRibbon_File::~ovRibbon_File()
{
    ovCore_ImageManager::handOffs().integrateReports = nullptr;
    delete m_reportIntegrator;
}

// Shows the same dialog object that integrateReports() uses, so the menu entry and the hand-off
// share whatever state it holds.
void ovRibbon_File::slotReportIntegrator()
{
    m_reportIntegrator->exec();
}

bool ovRibbon_File::integrateReports(const QString& targetPath, const QStringList& files)
{
    // A remote caller names the target: only a workbook, and never through a link to elsewhere.
    const QFileInfo target(targetPath);
    // Only the last suffix counts, in either case: "out.XLSX" passes, while "out.xls" and
    // "out.xlsx.txt" are refused. A target that does not exist yet passes too, being neither a
    // link nor a directory. A refusal is logged and answered with false before the merge starts.
    if (target.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0 || target.isSymLink() ||
        target.isDir())
    {
        ovLog::log(QStringLiteral("Integrate Report: refused target %1").arg(targetPath), 2);
        return false;
    }
    // The caller is answered with what the merge did, so it is awaited.
    return m_reportIntegrator->integrateAndWait(targetPath, files);
}

// Gives the buttons of this tab their common look. The caller still has to put the button into a
// layout and set its text, which retranslateUi() does.
QToolButton* ovRibbon_File::makeButton(QWidget* parent, const char* objectName, const char* icon)
{
    auto* button = new ovRibbonButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Sized to their labels (long ones go onto two lines) rather than to a common 60 pixels, so
    // the whole tab fits the window's first width of 700 pixels without cutting a label.
    button->setMinimumWidth(kButtonMinimumWidth);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    return button;
}

// Creates four group boxes side by side, each with its own layout, and leaves the texts to
// retranslateUi(). The menus are attached later by buildLoadSaveExportMenus().
void ovRibbon_File::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovRibbon_File"));
    resize(1000, 99);
    horizontalLayout_2 = new QHBoxLayout(this);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(9);
    horizontalLayout_2->setContentsMargins(9, 0, 9, 0);

    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    horizontalLayout = new QHBoxLayout(groupBox);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(2);
    horizontalLayout->setContentsMargins(2, 4, 2, 2);
    tb_importImages = makeButton(groupBox, "tb_importImages", ":/ORVI/Icons/import_files.png");
    // With the instant pop-up a click opens the menu instead of triggering the button, so the work
    // hangs on the menu's actions and not on clicked().
    tb_importImages->setPopupMode(QToolButton::InstantPopup);
    tb_saveImage = makeButton(groupBox, "tb_saveImage", ":/ORVI/Icons/save_32.png");
    tb_saveImage->setPopupMode(QToolButton::InstantPopup);
    tb_recentImages = makeButton(groupBox, "tb_recentImages", ":/ORVI/Icons/recent_32.png");
    tb_printImages = makeButton(groupBox, "tb_printImages", ":/ORVI/Icons/printer.png");
    tb_report = makeButton(groupBox, "tb_report", ":/ORVI/Icons/report.png");
    tb_exportExcel = makeButton(groupBox, "tb_exportExcel", ":/ORVI/Icons/board/export.png");
    tb_exportExcel->setPopupMode(QToolButton::InstantPopup);
    for (QToolButton* button :
         {tb_importImages, tb_saveImage, tb_recentImages, tb_printImages, tb_report, tb_exportExcel})
        horizontalLayout->addWidget(button);
    horizontalLayout_2->addWidget(groupBox);

    groupBox_2 = new QGroupBox(this);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    gridLayout = new QGridLayout(groupBox_2);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(2);
    gridLayout->setContentsMargins(2, 4, 2, 2);
    tb_captureScene = makeButton(groupBox_2, "tb_captureScene", ":/ORVI/Icons/camera_32.png");
    tb_captureScreen = makeButton(groupBox_2, "tb_captureScreen", ":/ORVI/Icons/screen_32.png");
    gridLayout->addWidget(tb_captureScene, 0, 0);
    gridLayout->addWidget(tb_captureScreen, 0, 1);
    horizontalLayout_2->addWidget(groupBox_2);

    groupBox_3 = new QGroupBox(this);
    groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
    gridLayout_2 = new QGridLayout(groupBox_3);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(2);
    gridLayout_2->setContentsMargins(2, 4, 2, 2);
    tb_calibration = makeButton(groupBox_3, "tb_calibration", ":/ORVI/Icons/calibration.png");
    gridLayout_2->addWidget(tb_calibration, 0, 0);
    horizontalLayout_2->addWidget(groupBox_3);

    groupBox_4 = new QGroupBox(this);
    groupBox_4->setObjectName(QStringLiteral("groupBox_4"));
    gridLayout_3 = new QGridLayout(groupBox_4);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setSpacing(2);
    gridLayout_3->setContentsMargins(2, 4, 2, 2);
    tb_help = makeButton(groupBox_4, "tb_help", ":/ORVI/Icons/help.png");
    tb_about = makeButton(groupBox_4, "tb_about", ":/ORVI/Icons/about64.png");
    gridLayout_3->addWidget(tb_help, 0, 0);
    gridLayout_3->addWidget(tb_about, 0, 1);
    horizontalLayout_2->addWidget(groupBox_4);

    // Takes up the spare width, so the groups stay together at the left when the window grows.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_2->addItem(horizontalSpacer);
    // Must stay last, since it writes to every group box and button created above.
    retranslateUi();
}

// Runs once from setupUi() and again at each language change, so it may only set texts. The menu
// entries are not covered here; changeEvent() renews them from their keys.
void ovRibbon_File::retranslateUi()
{
    setWindowTitle(tr("FILE"));
    groupBox->setTitle(tr("IO"));
    tb_importImages->setText(tr("Load File"));
    tb_saveImage->setText(tr("Save File"));
    tb_recentImages->setText(tr("Recent"));
    tb_printImages->setText(tr("Print"));
    tb_report->setText(tr("Report"));
    tb_exportExcel->setText(tr("Export"));
    groupBox_2->setTitle(tr("Capture"));
    tb_captureScene->setText(tr("Capture Image"));
    tb_captureScreen->setText(tr("Capture Screen"));
    groupBox_3->setTitle(tr("Calibration"));
    tb_calibration->setText(tr("Calibration"));
    groupBox_4->setTitle(tr("Help"));
    tb_help->setText(tr("Help"));
    tb_about->setText(tr("About"));
}

// Stores the action under its untranslated text. A second entry with the same text would replace
// the first in the map, and the first would then no longer be found or translated again, so the
// texts must be unique across all menus that use this method.
QAction* ovRibbon_File::addMenuAction(QMenu* menu, const char* text)
{
    QAction* action = menu->addAction(tr(text));
    m_actions.insert(QString::fromLatin1(text), action);
    return action;
}

void ovRibbon_File::buildLoadSaveExportMenus()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();

    // The ribbon is the menu's parent because setMenu() does not take ownership; the same holds
    // for the two menus below.
    m_loadMenu = new QMenu(this);
    m_loadMenu->setStyleSheet(ovStyles::treeListStyle());
    tb_importImages->setMenu(m_loadMenu);
    // These three share one slot, which tells them apart by their action and refreshes the recent
    // files afterwards. The remaining entries of this menu go directly to the manager.
    for (const char* text : {kLoadImages, kLoadRaw, kLoadDicom})
    {
        connect(addMenuAction(m_loadMenu, text), &QAction::triggered, this, &ovRibbon_File::slotImportImages);
        m_loadMenu->addSeparator();
    }
    connect(addMenuAction(m_loadMenu, kLoadScenes), &QAction::triggered, manager, &ovCore_ImageManager::slotLoadScenes);
    m_loadMenu->addSeparator();
    connect(addMenuAction(m_loadMenu, kNewImage), &QAction::triggered, manager, &ovCore_ImageManager::slotNewImage);
    m_loadMenu->addSeparator();
    connect(addMenuAction(m_loadMenu, kNewFromClipboard), &QAction::triggered, manager,
            &ovCore_ImageManager::slotNewImageFromClipboard);

    m_saveMenu = new QMenu(this);
    m_saveMenu->setStyleSheet(ovStyles::treeListStyle());
    tb_saveImage->setMenu(m_saveMenu);
    // The Save button itself only opens this menu (instant pop-up).
    const QList<QPair<const char*, void (ovCore_ImageManager::*)()>> saves = {
        {kSaveSelectedImages, &ovCore_ImageManager::slotSaveSelectedImages},
        {kSaveSelectedScenes, &ovCore_ImageManager::slotSaveSelectedScenes},
        {kSaveAllImages, &ovCore_ImageManager::slotSaveAllImages},
        {kSaveAllScenes, &ovCore_ImageManager::slotSaveAllScenes}};
    bool first = true;
    for (const auto& entry : saves)
    {
        // Puts separators only between entries: four entries get three, with none at the top.
        if (!first)
            m_saveMenu->addSeparator();
        first = false;
        connect(addMenuAction(m_saveMenu, entry.first), &QAction::triggered, manager, entry.second);
    }

    m_exportMenu = new QMenu(this);
    m_exportMenu->setStyleSheet(ovStyles::treeListStyle());
    tb_exportExcel->setMenu(m_exportMenu);
    // A row with a null text is a separator. The second text, where present, becomes the action's
    // object name and tells slotExportToExcel() the format and the scope; rows without one are
    // connected on their own.
    const QList<QPair<const char*, const char*>> exports = {
        {kCsvSelected, "CSV,Selected"},     {kCsvAll, "CSV,All"},     {nullptr, nullptr},
        {kExcelSelected, "Excel,Selected"}, {kExcelAll, "Excel,All"}, {nullptr, nullptr},
        {kExportSettings, nullptr},         {nullptr, nullptr},       {kIntegrateReport, nullptr}};
    for (const auto& entry : exports)
    {
        if (!entry.first)
        {
            m_exportMenu->addSeparator();
            continue;
        }
        QAction* action = addMenuAction(m_exportMenu, entry.first);
        if (entry.second)
        {
            // Not a label but data that slotExportToExcel() reads back, so it must keep the words
            // CSV or Excel, and All for the whole set; it is not translated.
            action->setObjectName(QString::fromLatin1(entry.second));
            connect(action, &QAction::triggered, this, &ovRibbon_File::slotExportToExcel);
        }
        else if (entry.first == kExportSettings)
            connect(action, &QAction::triggered, this,
                    [] { ovReportWidgetManager::instance()->mtReportFormat()->exec(); });
        else
            action->setEnabled(entry.first == kIntegrateReport);
    }
    // Created without a parent, so the destructor has to delete it. It must exist before the
    // hand-off below is set, because integrateReports() uses it without a null check.
    m_reportIntegrator = new ovDialog_MrgReport();
    // The lookup finds the action only because the loop above has already added it under this key;
    // run earlier, it would yield null and the connection would fail.
    connect(m_actions.value(QString::fromLatin1(kIntegrateReport)), &QAction::triggered, this,
            &ovRibbon_File::slotReportIntegrator);
    // Captures this object, which is why the destructor resets the hand-off.
    ovCore_ImageManager::handOffs().integrateReports = [this](const QString& target, const QStringList& files)
    { return integrateReports(target, files); };
}

// Asks for the file first, then gathers the images and writes them. The format and scope come from
// the sender's object name: "Excel,All" gives the suffix xls and every image the manager holds.
// Called directly, without an action as sender, it does nothing beyond hiding the menu.
void ovRibbon_File::slotExportToExcel()
{
    m_exportMenu->hide();
    const auto* action = qobject_cast<const QAction*>(sender());
    if (!action)
        return;
    const QString name = action->objectName();
    const bool csv = name.contains(QLatin1String("CSV"));
    if (!csv && !name.contains(QLatin1String("Excel")))
        return;
    ovSettings* settings = ovSettings::instance();
    QString folder = settings->lastDir(ovSettings::LastDirImage);
    // The remembered folder may be unset or may have been removed since, so the documents folder
    // stands in for it.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suffix = csv ? QStringLiteral("csv") : QStringLiteral("xls");
    const QString file = QFileDialog::getSaveFileName(this, csv ? tr("Save to CSV File") : tr("Save to XLS File"),
                                                      QDir(folder).filePath(QStringLiteral("Board0.") + suffix),
                                                      csv ? tr("CSV (*.csv)") : tr("XLS (*.xls)"));
    if (file.isEmpty())
        return;
    // The file dialog does not guarantee the suffix: a typed name such as "Board0.txt" comes back
    // as it is. The export then stops with a message, and the user has to start again from the
    // menu.
    if (!file.endsWith(suffix))
    {
        QMessageBox::information(this, QString(), csv ? tr("Extension should be CSV.") : tr("Extension should be XLS."),
                                 QMessageBox::Yes);
        return;
    }
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QList<ovImage*> images;
    // For the selected scope only the first selected image is exported, even when several are
    // selected. With nothing selected the list stays empty and the check below ends the export.
    if (name.contains(QLatin1String("All")))
        images = manager->allImages();
    else if (!manager->selectedImages().isEmpty())
        images << manager->selectedImages().first();
    if (images.isEmpty())
    {
        ovLog::instance()->showLogInfo(tr("No image(s) loaded, please load image(s) first."), 2);
        return;
    }
    // Remembered only once there is something to export, so a cancelled or refused attempt leaves
    // the last folder as it was.
    settings->setLastDir(ovSettings::LastDirImage, QFileInfo(file).absolutePath());
    if (csv)
        ovStatistics::instance()->exportToCSV(images, file);
    else
        ovStatistics::instance()->exportToExcel(images, file);
}

void ovRibbon_File::slotImportImages()
{
    QObject* source = sender();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // The null check on the sender matters: value() returns null for a key that is not in the map,
    // and a missing sender would then match it.
    if (source && source == m_actions.value(QString::fromLatin1(kLoadImages)))
        manager->slotImportImages();
    else if (source && source == m_actions.value(QString::fromLatin1(kLoadRaw)))
        manager->slotImportRawImages();
    else if (source && source == m_actions.value(QString::fromLatin1(kLoadDicom)))
        manager->slotImportDicomImages();
    // Runs whichever entry was chosen, and also when the sender matches none of them, so a direct
    // call only refreshes the recent file entries.
    slotUpdateRecentFileActions();
}

void ovRibbon_File::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        retranslateUi();
        // The map keys are the untranslated texts, so each language is looked up from the source
        // text and not from the previous translation, and switching back and forth loses nothing.
        // The keys pass through Latin-1 here, so they must stay within that character set.
        for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it)
            it.value()->setText(tr(it.key().toLatin1().constData()));
        for (auto it = m_menus.constBegin(); it != m_menus.constEnd(); ++it)
            it.value()->setTitle(tr(it.key().toLatin1().constData()));
    }
    // The base class sees every change event, including the language change handled above.
    ovRibbonBase::changeEvent(event);
}
