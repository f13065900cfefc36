// Construction of the VOID INSPECTION tab: the form, its menus and the connections to the image
// manager, the void inspector and the board inspection hand-off.
#include "ribbons/ovRibbon_VoidInspection.h"
#include "ribbons/ovRibbonHelpers.h"
#include "ribbons/ovRibbon_VoidInspection_Helpers.h"

#include "base/ovExecutor.h"
#include "base/ovUserDatabase.h"
#include "core/ovCore_ImageManager.h"
#include "database/voidplot/ovPlotting.h"
#include "docks/ovDockBase.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "void/ovvDialog_VoidDefinition.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QMenu>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

using namespace ovVoidTabHelpers;

// Builds the form, connects it, and only then attaches the tab to the inspector, the board
// inspection hand-off and the image already open, since those last steps work on finished
// controls.
ovRibbon_VoidInspection::ovRibbon_VoidInspection(QWidget* parent) : ovRibbonBase(parent)
{
    setupUi();
    setDefectColor(QColor(Qt::red));
    setNonDefectColor(QColor(Qt::green));

    // Created without a Qt parent, so the unique_ptr is its only owner and it is deleted with the
    // tab.
    m_dialog = std::make_unique<ovvDialog_VoidDefinition>(nullptr);
    tb_eraseRegion->hide();
    connect(tb_eraseRegion, &QToolButton::clicked, this, &ovRibbon_VoidInspection::slotRemoveVoidRegion);
    tb_settingsAlignment->setEnabled(false);

    // The definition dialog's request to inspect takes the same path as the Inspect button.
    connect(m_dialog.get(), &ovvDialog_VoidDefinition::sigInspectMTs, this, &ovRibbon_VoidInspection::slotInspect);
    connect(tb_inspect, &QToolButton::clicked, this, &ovRibbon_VoidInspection::slotInspect);
    // slotClear has three overloads; QOverload<>::of picks the one without arguments, as the plain
    // name would be ambiguous.
    connect(tb_clear, &QToolButton::clicked, this, QOverload<>::of(&ovRibbon_VoidInspection::slotClear));
    connect(cb_infoSum, &QCheckBox::clicked, this, &ovRibbon_VoidInspection::slotShowSumInfo);

    m_inspectMenu = new QMenu(tb_inspect);
    QAction* apply = m_inspectMenu->addAction(tr("Apply Template && Inspect"));
    connect(apply, &QAction::triggered, this, &ovRibbon_VoidInspection::slotApplyAndInspect);
    // The actions are filed under their untranslated text, so the key stays the same whatever
    // language the menu shows. The doubled ampersand displays as a single one; one alone would
    // mark a shortcut letter.
    m_actions.insert(QStringLiteral("Apply Template && Inspect"), apply);
    m_inspectMenu->setStyleSheet(QLatin1String(kMenuStyle));
    tb_inspect->setMenu(m_inspectMenu);
    ovRibbonHelpers::fitMenuButton(tb_inspect);
    // With MenuButtonPopup a click on the button itself inspects and only the arrow opens the
    // menu, unlike the export button below, where any press opens it.
    tb_inspect->setPopupMode(QToolButton::MenuButtonPopup);
    // The selector's value 1 is MenuButtonPopup, so the mode is set first: a style sheet does not
    // follow a property that changes after it has been applied.
    tb_inspect->setStyleSheet(QStringLiteral("QToolButton[popupMode=\"1\"] {padding-right: 0px;}"));

    connectParameterSignals();
    connect(tb_defectColor, &QToolButton::clicked, this, &ovRibbon_VoidInspection::slotChangeDefectColor);
    connect(tb_nondefectColor, &QToolButton::clicked, this, &ovRibbon_VoidInspection::slotChangeNonDefectColor);
    // valueChanged is also sent when code sets the value, unlike the clicked signals of the check
    // boxes, so code filling the alpha boxes has to block them if the layer should not be updated.
    connect(spin_defectAlpha, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ovRibbon_VoidInspection::slotChangeLayerParameters);
    connect(spin_nondefectAlpha, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ovRibbon_VoidInspection::slotChangeLayerParameters);
    connect(cb_voidLabel, &QCheckBox::clicked, this, &ovRibbon_VoidInspection::slotShowVoidLabels);
    connect(cb_defectLayerShowEdge, &QCheckBox::clicked, this, &ovRibbon_VoidInspection::slotChangeLayerParameters);
    connect(tb_defectSettings, &QToolButton::clicked, this, &ovRibbon_VoidInspection::slotSetDefectSettings);
    connect(tb_restore, &QToolButton::clicked, this, &ovRibbon_VoidInspection::slotRestoreParameters);
    connect(tb_settingsAlignment, &QToolButton::clicked, this, &ovRibbon_VoidInspection::slotAlignmentSettings);
    connect(cb_setEntireAsVoidMask, &QCheckBox::clicked, this, &ovRibbon_VoidInspection::slotSetAsMaskTool);
    connect(cb_setEntireAsVoid, &QCheckBox::clicked, this, &ovRibbon_VoidInspection::slotSetEntireAsVoidTool);
    connect(cb_setSegmentAsVoid, &QCheckBox::clicked, this, &ovRibbon_VoidInspection::slotSetSegmentedAsVoidTool);
    connect(tb_createTemplate, &QToolButton::clicked, ovCore_ImageManager::instance(),
            &ovCore_ImageManager::slotNewTemplateFromCurrent);
    connect(tb_editor, &QToolButton::clicked, this, &ovRibbon_VoidInspection::slotVoidEditing);
    // The batch tool is the PCB tab's one window.
    connect(tb_batch, &QToolButton::clicked, this, [] {
        // The PCB tab is looked up at the click, not here, so the order in which the tabs are
        // created does not matter; without that tab the click does nothing.
        if (ovRibbon_PCBInspection* pcb = ovCore_ImageManager::instance()->pcbInspectionRibbon())
            pcb->slotStartAutoTestingTool();
    });
    connect(tb_statistics, &QToolButton::clicked, ovPlotting::instance(), &ovPlotting::slotSetVoidPlottingVisible);
    connect(ovPlotting::instance(), &ovPlotting::sigDockVisibleChanged, this,
            &ovRibbon_VoidInspection::slotDockVisibleChanged);

    m_exportMenu = new QMenu(tb_exportExcel);
    // Each pair holds a menu text and the object name of its action, format first and then scope,
    // such as "CSV,All". QT_TR_NOOP only marks the text for translation; tr() in the loop
    // translates it. A null pair stands for a separator.
    const QList<QPair<const char*, const char*>> exports = {
        {QT_TR_NOOP("Export to CSV(Selected Image)"), "CSV,Selected"},
        {QT_TR_NOOP("Export to CSV(All Images)"), "CSV,All"},
        {nullptr, nullptr},
        {QT_TR_NOOP("Export to Excel(Selected Image)"), "Excel,Selected"},
        {QT_TR_NOOP("Export to Excel(All Images)"), "Excel,All"},
    };
    for (const auto& entry : exports)
    {
        // Tested before the entry is used, because a separator has no text to translate or to
        // file.
        if (!entry.first)
        {
            m_exportMenu->addSeparator();
            continue;
        }
        QAction* action = m_exportMenu->addAction(tr(entry.first));
        // The four export actions share one slot, and the object name is what distinguishes them;
        // exportAction takes such a name as well.
        action->setObjectName(QLatin1String(entry.second));
        connect(action, &QAction::triggered, this, &ovRibbon_VoidInspection::slotExportToExcel);
        m_actions.insert(QLatin1String(entry.first), action);
    }
    // The columns the exports write: the report manager's measurement report column dialog.
    m_exportMenu->addSeparator();
    QAction* settings = m_exportMenu->addAction(tr("Export Settings"));
    connect(settings, &QAction::triggered, this, &ovRibbon_VoidInspection::slotExportSetting);
    m_actions.insert(QStringLiteral("Export Settings"), settings);
    m_exportMenu->setStyleSheet(QLatin1String(kMenuStyle));
    tb_exportExcel->setMenu(m_exportMenu);
    ovRibbonHelpers::fitMenuButton(tb_exportExcel);
    tb_exportExcel->setPopupMode(QToolButton::InstantPopup);

    const QString plain = QStringLiteral("Doesn't inspect this area");
    // The tip's cell gets the width of the English sentence in the tooltip font plus 15 pixels, so
    // 140 measured pixels would give 155. A longer translation wraps inside that width.
    const int width = QFontMetrics(QToolTip::font()).horizontalAdvance(plain) + 15;
    cb_setEntireAsVoidMask->setToolTip(QStringLiteral("<table><tr><td width='%1'>").arg(width) +
                                       tr("Doesn't inspect this area") + QStringLiteral("</td></tr></table>"));

    cb_autoContourIndent->hide();
    gb_verifyROI->hide();
    connect(ovUserDatabase::instance(), &ovUserDatabase::sigAdminPerssionChanged, this,
            &ovRibbon_VoidInspection::slotAdminPermissionChanges);
    // Both buttons are already connected, but while disabled they pass on no click.
    tb_settingsAlignment->setEnabled(false);
    tb_createTemplate->setEnabled(false);
    gb_mt->hide();

    // Only prepared here, not started. While it runs it moves the progress box ten times a second.
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, [this] {
        // Both are checked because they end separately: m_run is empty when no inspection is
        // running, and m_progress becomes null by itself once its box is deleted, or is not there
        // for a quiet run.
        if (m_run && m_progress)
            m_progress->setValue(ovVoidInspector::runProgress(*m_run));
    });
    // The watcher belongs to the tab, so finishInspection runs on the window's thread through the
    // event loop, not on the worker that measured.
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, &ovRibbon_VoidInspection::finishInspection);
    // The default chooser opens the save dialog and returns an empty text when the user cancels;
    // setExportFileChooser replaces it.
    m_chooseFile = [](const QString& caption, const QString& start, const QString& filter) {
        return QFileDialog::getSaveFileName(nullptr, caption, start, filter);
    };

    // The inspector follows the processing image; the tab takes over the hand-off from it.
    inspector();
    // An automatic threshold is written into its ROI; the Fixed box of the ROI on show follows,
    // so that switching to Fixed keeps the value the last inspection used.
    connect(inspector(), &ovVoidInspector::sigThresholdComputed, this, [this](ovMTBase* roi, int threshold) {
        // The last selected ROI is the one compared, and the empty check has to come first because
        // last() needs an element. Thresholds of other ROIs leave the box alone.
        if (m_selected.isEmpty() || m_selected.last() != roi)
            return;
        // Holds back the box's signals until the lambda ends, so that showing the computed
        // threshold is not taken for an edit of the panel.
        const QSignalBlocker block(spin_thLower);
        spin_thLower->setValue(threshold);
    });
    ovInspectionVoid::instance()->setRibbon(this);
    // Starts the panel in its state for no selected ROI.
    slotSetMTSelected(nullptr);
    // An image may have been open before this tab existed, so it is taken over directly instead of
    // waiting for the next change of image.
    if (ovImage* image = ovCore_ImageManager::instance()->processingImage())
        slotSetProcessingImage(image);
}

// Ends a running inspection before the members it works with are destroyed, then gives the
// hand-off back.
ovRibbon_VoidInspection::~ovRibbon_VoidInspection()
{
    if (m_run)
    {
        // Cancelling only asks the run to stop; the wait that follows is what ensures the worker
        // has finished, and it can last as long as the ROI being measured.
        ovVoidInspector::cancelRun(*m_run);
        m_watcher.waitForFinished();
        ovWorkPool::takenBack(m_watcher.future());
    }
    // The inspector serves board inspection again once the tab is gone.
    ovInspectionVoid::instance()->setRibbon(inspector());
}
