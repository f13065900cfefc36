#include "ribbons/ovRibbon_VoidInspection.h"
#include "reports/ovMTReportFormat.h"
#include "reports/ovReportWidgetManager.h"
#include "ribbons/ovRibbon_PCBInspection.h"

#include "core/ovCore_ImageManager.h"
#include "database/voidplot/ovPlotting.h"
#include "docks/ovDockBase.h"
#include "base/ovUserDatabase.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "image/ovVoid.h"
#include "mtbase/VAnnotationTextItem2.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "ribbons/ovVoidResultExport.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneProcessingBase.h"
#include "void/ovVoidEditorDialog.h"
#include "void/ovvDialog_VoidDefinition.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRadioButton>
#include <QScreen>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {
const QString kOpen = QStringLiteral("--");

const char* const kMenuStyle = "QMenu {background-color: #ABABAB; border: 1px solid black;}"
                               "QMenu::item {background-color: transparent;}"
                               "QMenu::item:selected {background-color: #654321;}";

ovSettings* settings()
{
    return ovSettings::instance();
}

QIcon icon(const QString& name, QStyle::StandardPixmap fallback)
{
    QIcon found(name);
    if (found.availableSizes().isEmpty())
        return QApplication::style()->standardIcon(fallback);
    return found;
}

QString generalNumber(double v)
{
    return QStringLiteral("%1").arg(v);
}

bool readNumber(const QString& text, double* value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

QColor parseColour(const QString& text, const QColor& fallback)
{
    const QStringList parts = text.split(QLatin1Char('_'));
    if (parts.size() != 3)
        return fallback;
    return QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), 255);
}

QString colourText(const QColor& c)
{
    return QStringLiteral("%1_%2_%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

QStringList filterItems()
{
    return {"10000", "5000", "1000", "500", "100", "50", "10", "5", "1", "--"};
}

void setNamed(QObject* o, const char* name)
{
    o->setObjectName(QLatin1String(name));
}

ovVoidInspector* inspector()
{
    return ovVoidInspector::instance();
}
} // namespace

ovRibbon_VoidInspection::ovRibbon_VoidInspection(QWidget* parent) : ovRibbonBase(parent)
{
    setupUi();
    setDefectColor(QColor(Qt::red));
    setNonDefectColor(QColor(Qt::green));

    m_dialog = std::make_unique<ovvDialog_VoidDefinition>(nullptr);
    tb_eraseRegion->hide();
    connect(tb_eraseRegion, &QToolButton::clicked, this, &ovRibbon_VoidInspection::slotRemoveVoidRegion);
    tb_settingsAlignment->setEnabled(false);

    connect(m_dialog.get(), &ovvDialog_VoidDefinition::sigInspectMTs, this, &ovRibbon_VoidInspection::slotInspect);
    connect(tb_inspect, &QToolButton::clicked, this, &ovRibbon_VoidInspection::slotInspect);
    connect(tb_clear, &QToolButton::clicked, this, QOverload<>::of(&ovRibbon_VoidInspection::slotClear));
    connect(cb_infoSum, &QCheckBox::clicked, this, &ovRibbon_VoidInspection::slotShowSumInfo);

    m_inspectMenu = new QMenu(tb_inspect);
    QAction* apply = m_inspectMenu->addAction(tr("Apply Template && Inspect"));
    connect(apply, &QAction::triggered, this, &ovRibbon_VoidInspection::slotApplyAndInspect);
    m_actions.insert(QStringLiteral("Apply Template && Inspect"), apply);
    m_inspectMenu->setStyleSheet(QLatin1String(kMenuStyle));
    tb_inspect->setMenu(m_inspectMenu);
    tb_inspect->setPopupMode(QToolButton::MenuButtonPopup);
    tb_inspect->setStyleSheet(QStringLiteral("QToolButton[popupMode=\"1\"] {padding-right: 0px;}"));

    connectParameterSignals();
    connect(tb_defectColor, &QToolButton::clicked, this, &ovRibbon_VoidInspection::slotChangeDefectColor);
    connect(tb_nondefectColor, &QToolButton::clicked, this, &ovRibbon_VoidInspection::slotChangeNonDefectColor);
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
        if (ovRibbon_PCBInspection* pcb = ovCore_ImageManager::instance()->pcbInspectionRibbon())
            pcb->slotStartAutoTestingTool();
    });
    connect(tb_statistics, &QToolButton::clicked, ovPlotting::instance(), &ovPlotting::slotSetVoidPlottingVisible);
    connect(ovPlotting::instance(), &ovPlotting::sigDockVisibleChanged, this,
            &ovRibbon_VoidInspection::slotDockVisibleChanged);

    m_exportMenu = new QMenu(tb_exportExcel);
    const QList<QPair<const char*, const char*>> exports = {
        {QT_TR_NOOP("Export to CSV(Selected Image)"), "CSV,Selected"},
        {QT_TR_NOOP("Export to CSV(All Images)"), "CSV,All"},
        {nullptr, nullptr},
        {QT_TR_NOOP("Export to Excel(Selected Image)"), "Excel,Selected"},
        {QT_TR_NOOP("Export to Excel(All Images)"), "Excel,All"},
    };
    for (const auto& entry : exports)
    {
        if (!entry.first)
        {
            m_exportMenu->addSeparator();
            continue;
        }
        QAction* action = m_exportMenu->addAction(tr(entry.first));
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
    tb_exportExcel->setPopupMode(QToolButton::InstantPopup);

    const QString plain = QStringLiteral("Doesn't inspect this area");
    const int width = QFontMetrics(QToolTip::font()).horizontalAdvance(plain) + 15;
    cb_setEntireAsVoidMask->setToolTip(QStringLiteral("<table><tr><td width='%1'>").arg(width) +
                                       tr("Doesn't inspect this area") + QStringLiteral("</td></tr></table>"));

    cb_autoContourIndent->hide();
    gb_verifyROI->hide();
    connect(ovUserDatabase::instance(), &ovUserDatabase::sigAdminPerssionChanged, this,
            &ovRibbon_VoidInspection::slotAdminPermissionChanges);
    tb_settingsAlignment->setEnabled(false);
    tb_createTemplate->setEnabled(false);
    gb_mt->hide();

    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, [this] {
        if (m_run && m_progress)
            m_progress->setValue(ovVoidInspector::runProgress(*m_run));
    });
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, &ovRibbon_VoidInspection::finishInspection);
    m_chooseFile = [](const QString& caption, const QString& start, const QString& filter) {
        return QFileDialog::getSaveFileName(nullptr, caption, start, filter);
    };

    // The inspector follows the processing image; the tab takes over the hand-off from it.
    inspector();
    // An automatic threshold is written into its ROI; the Fixed box of the ROI on show follows,
    // so that switching to Fixed keeps the value the last inspection used.
    connect(inspector(), &ovVoidInspector::sigThresholdComputed, this, [this](ovMTBase* roi, int threshold) {
        if (m_selected.isEmpty() || m_selected.last() != roi)
            return;
        const QSignalBlocker block(spin_thLower);
        spin_thLower->setValue(threshold);
    });
    ovInspectionVoid::instance()->setRibbon(this);
    slotSetMTSelected(nullptr);
    if (ovImage* image = ovCore_ImageManager::instance()->processingImage())
        slotSetProcessingImage(image);
}

ovRibbon_VoidInspection::~ovRibbon_VoidInspection()
{
    if (m_run)
    {
        ovVoidInspector::cancelRun(*m_run);
        m_watcher.waitForFinished();
    }
    // The inspector serves board inspection again once the tab is gone.
    ovInspectionVoid::instance()->setRibbon(inspector());
}

// --- form

void ovRibbon_VoidInspection::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovRibbon_VoidInspection"));
    resize(2262, 121);
    setMinimumWidth(200);
    horizontalLayout = new QHBoxLayout(this);
    setNamed(horizontalLayout, "horizontalLayout");
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(horizontalLayout->contentsMargins().left(), 0, 0, 0);

    auto group = [&](const char* name, const char* layoutName, int spacing) {
        auto* box = new QGroupBox(this);
        setNamed(box, name);
        auto* grid = new QGridLayout(box);
        setNamed(grid, layoutName);
        grid->setSpacing(spacing);
        horizontalLayout->addWidget(box);
        return qMakePair(box, grid);
    };
    auto label = [](QWidget* parent, const char* name) {
        auto* l = new QLabel(parent);
        setNamed(l, name);
        return l;
    };
    auto spin = [](QWidget* parent, const char* name, int lo, int hi, int value) {
        auto* s = new QSpinBox(parent);
        setNamed(s, name);
        s->setRange(lo, hi);
        s->setValue(value);
        return s;
    };
    auto filterBox = [](QWidget* parent, const char* name) {
        auto* c = new QComboBox(parent);
        setNamed(c, name);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::InsertAtTop);
        c->setCompleter(nullptr);
        c->addItems(filterItems());
        return c;
    };
    auto toolButton = [](QWidget* parent, const char* name, const QIcon& i) {
        auto* b = new QToolButton(parent);
        setNamed(b, name);
        b->setIcon(i);
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        return b;
    };

    auto mt = group("gb_mt", "gridLayout_9", 2);
    gb_mt = mt.first;
    gb_mt->setMaximumWidth(50);
    mt.second->addWidget(label(gb_mt, "label_10"), 0, 0);
    label_id = label(gb_mt, "label_id");
    mt.second->addWidget(label_id, 0, 1);
    cb_setEntireAsVoidMask = new QCheckBox(gb_mt);
    setNamed(cb_setEntireAsVoidMask, "cb_setEntireAsVoidMask");
    cb_setEntireAsVoid = new QCheckBox(gb_mt);
    setNamed(cb_setEntireAsVoid, "cb_setEntireAsVoid");
    cb_setSegmentAsVoid = new QCheckBox(gb_mt);
    setNamed(cb_setSegmentAsVoid, "cb_setSegmentAsVoid");
    mt.second->addWidget(cb_setEntireAsVoidMask, 1, 0, 1, 2);
    mt.second->addWidget(cb_setEntireAsVoid, 2, 0, 1, 2);
    mt.second->addWidget(cb_setSegmentAsVoid, 3, 0, 1, 2);

    auto smooth = group("gb_smooth", "gridLayout_5", 2);
    gb_smooth = smooth.first;
    spin_smoothSize = spin(gb_smooth, "spin_smoothSize", 0, 255, 3);
    spin_smoothIteration = spin(gb_smooth, "spin_smoothIteration", 0, 255, 3);
    cb_defectIsWhite = new QCheckBox(gb_smooth);
    setNamed(cb_defectIsWhite, "cb_defectIsWhite");
    cb_defectIsWhite->setChecked(true);
    smooth.second->addWidget(label(gb_smooth, "label_6"), 0, 0);
    smooth.second->addWidget(spin_smoothSize, 0, 1, 1, 2);
    smooth.second->addWidget(label(gb_smooth, "label_5"), 1, 0);
    smooth.second->addWidget(spin_smoothIteration, 1, 1, 1, 2);
    smooth.second->addWidget(cb_defectIsWhite, 2, 0, 1, 2);

    auto flatten = group("gb_useBGFlatten", "gridLayout", 2);
    gb_useBGFlatten = flatten.first;
    gb_useBGFlatten->setCheckable(true);
    gb_useBGFlatten->setChecked(true);
    cb_algorithm = new QComboBox(gb_useBGFlatten);
    setNamed(cb_algorithm, "cb_algorithm");
    cb_algorithm->addItems({QString(), QString()});
    spin_bgFlatting = spin(gb_useBGFlatten, "spin_bgFlatting", 0, 255, 25);
    spin_bgFlattingFrom = spin(gb_useBGFlatten, "spin_bgFlattingFrom", -255, 255, 0);
    spin_bgFlattingTo = spin(gb_useBGFlatten, "spin_bgFlattingTo", 0, 512, 255);
    flatten.second->addWidget(label(gb_useBGFlatten, "label_from_2"), 2, 0);
    flatten.second->addWidget(cb_algorithm, 2, 1);
    flatten.second->addWidget(label(gb_useBGFlatten, "label_bgSize"), 2, 2);
    flatten.second->addWidget(spin_bgFlatting, 2, 3);
    flatten.second->addWidget(label(gb_useBGFlatten, "label_from"), 4, 0);
    flatten.second->addWidget(spin_bgFlattingFrom, 4, 1);
    flatten.second->addWidget(label(gb_useBGFlatten, "label_to"), 4, 2);
    flatten.second->addWidget(spin_bgFlattingTo, 4, 3);

    auto threshold = group("gb_useGlobalThresholding", "gridLayout_6", 2);
    gb_useGlobalThresholding = threshold.first;
    rb_fixedThreshold = new QRadioButton(gb_useGlobalThresholding);
    setNamed(rb_fixedThreshold, "rb_fixedThreshold");
    rb_fixedThreshold->setAutoExclusive(false);
    spin_thLower = spin(gb_useGlobalThresholding, "spin_thLower", 0, 255, 15);
    rb_autoThreshold = new QRadioButton(gb_useGlobalThresholding);
    setNamed(rb_autoThreshold, "rb_autoThreshold");
    rb_autoThreshold->setAutoExclusive(false);
    rb_autoThreshold->setChecked(true);
    spin_thresholdOffset = new QDoubleSpinBox(gb_useGlobalThresholding);
    setNamed(spin_thresholdOffset, "spin_thresholdOffset");
    spin_thresholdOffset->setDecimals(1);
    spin_thresholdOffset->setRange(-99, 99);
    spin_thresholdOffset->setSingleStep(0.1);
    spin_thresholdOffset->setValue(0.5);
    threshold.second->addWidget(rb_fixedThreshold, 0, 5);
    threshold.second->addWidget(spin_thLower, 0, 6);
    threshold.second->addWidget(rb_autoThreshold, 1, 5);
    threshold.second->addWidget(spin_thresholdOffset, 1, 6);

    auto indent = group("gb_useContourIndent", "gridLayout_2", 2);
    gb_useContourIndent = indent.first;
    gb_useContourIndent->setCheckable(true);
    gb_useContourIndent->setChecked(false);
    spin_indentThickness = spin(gb_useContourIndent, "spin_indentThickness", 0, 99, 3);
    cb_autoContourIndent = new QCheckBox(gb_useContourIndent);
    setNamed(cb_autoContourIndent, "cb_autoContourIndent");
    indent.second->addWidget(label(gb_useContourIndent, "label_4"), 2, 1);
    indent.second->addWidget(spin_indentThickness, 2, 2);
    indent.second->addWidget(cb_autoContourIndent, 3, 1);

    auto filter = group("gb_useDefectFilter", "gridLayout_11", 2);
    gb_useDefectFilter = filter.first;
    gb_useDefectFilter->setCheckable(true);
    gb_useDefectFilter->setChecked(false);
    cb_maxSize = filterBox(gb_useDefectFilter, "cb_maxSize");
    cb_minSize = filterBox(gb_useDefectFilter, "cb_minSize");
    lb_maxSize_2 = label(gb_useDefectFilter, "lb_maxSize_2");
    lb_minSize_2 = label(gb_useDefectFilter, "lb_minSize_2");
    filter.second->addWidget(label(gb_useDefectFilter, "lb_maxSize"), 2, 1);
    filter.second->addWidget(cb_maxSize, 2, 2);
    filter.second->addWidget(lb_maxSize_2, 2, 3);
    filter.second->addWidget(label(gb_useDefectFilter, "lb_minSize"), 3, 1);
    filter.second->addWidget(cb_minSize, 3, 2);
    filter.second->addWidget(lb_minSize_2, 3, 3);

    auto verify = group("gb_verifyROI", "gridLayout_10", 2);
    gb_verifyROI = verify.first;
    gb_verifyROI->setCheckable(true);
    gb_verifyROI->setChecked(true);
    auto* groupBox_3 = new QGroupBox(gb_verifyROI);
    setNamed(groupBox_3, "groupBox_3");
    auto* gridLayout_13 = new QGridLayout(groupBox_3);
    setNamed(gridLayout_13, "gridLayout_13");
    gridLayout_13->setSpacing(6);
    spin_meanMin = new QDoubleSpinBox(groupBox_3);
    setNamed(spin_meanMin, "spin_meanMin");
    spin_meanMin->setDecimals(1);
    spin_meanMin->setValue(7.0);
    spin_meanMax = new QDoubleSpinBox(groupBox_3);
    setNamed(spin_meanMax, "spin_meanMax");
    spin_meanMax->setDecimals(1);
    spin_meanMax->setSingleStep(0.5);
    spin_meanMax->setValue(50.0);
    gridLayout_13->addWidget(label(groupBox_3, "label_13"), 0, 0);
    gridLayout_13->addWidget(spin_meanMin, 0, 1);
    gridLayout_13->addWidget(label(groupBox_3, "label_3"), 1, 0);
    gridLayout_13->addWidget(spin_meanMax, 1, 1);
    verify.second->addWidget(groupBox_3, 0, 0);

    auto black = group("gb_useBlackBoundary", "gridLayout_15", 2);
    gb_useBlackBoundary = black.first;
    gb_useBlackBoundary->setCheckable(true);
    gb_useBlackBoundary->setChecked(false);
    cb_blackBoundary = filterBox(gb_useBlackBoundary, "cb_blackBoundary");
    black.second->addWidget(label(gb_useBlackBoundary, "lb_blackBoundary"), 2, 1);
    black.second->addWidget(cb_blackBoundary, 2, 2);
    black.second->addWidget(label(gb_useBlackBoundary, "lb_maxSize_4"), 2, 3);

    auto inspection = group("groupBox_4", "gridLayout_4", 6);
    tb_inspect = toolButton(inspection.first, "tb_inspect",
                            icon(QStringLiteral(":/ORVI/Icons/board/semi32.svg"), QStyle::SP_MediaPlay));
    tb_inspect->setMinimumWidth(80);
    tb_batch = toolButton(inspection.first, "tb_batch",
                          icon(QStringLiteral(":/ORVI/Icons/board/options32.svg"), QStyle::SP_FileDialogListView));
    inspection.second->addWidget(tb_inspect, 1, 0, 2, 1);
    inspection.second->addWidget(tb_batch, 1, 1, 2, 1);

    auto editor = group("groupBox_7", "gridLayout_8", 6);
    tb_clear = toolButton(editor.first, "tb_clear",
                          icon(QStringLiteral(":/ORVI/Icons/clear32.svg"), QStyle::SP_DialogResetButton));
    tb_editor =
        toolButton(editor.first, "tb_editor",
                   icon(QStringLiteral(":/ORVI/Icons/inspection/editor.svg"), QStyle::SP_FileDialogDetailedView));
    tb_eraseRegion =
        toolButton(editor.first, "tb_eraseRegion",
                   icon(QStringLiteral(":/ORVI/Icons/FatCow_Icons32x32/draw_eraser.svg"), QStyle::SP_TrashIcon));
    tb_eraseRegion->setCheckable(true);
    editor.second->addWidget(tb_clear, 0, 1, 2, 1);
    editor.second->addWidget(tb_editor, 0, 2, 2, 1);
    editor.second->addWidget(tb_eraseRegion, 0, 3, 2, 1);

    auto view = group("groupBox_6", "gridLayout_14", 2);
    tb_defectColor = new QToolButton(view.first);
    setNamed(tb_defectColor, "tb_defectColor");
    tb_defectColor->setMinimumWidth(40);
    spin_defectAlpha = spin(view.first, "spin_defectAlpha", 0, 255, 128);
    tb_nondefectColor = new QToolButton(view.first);
    setNamed(tb_nondefectColor, "tb_nondefectColor");
    tb_nondefectColor->setMinimumWidth(40);
    spin_nondefectAlpha = spin(view.first, "spin_nondefectAlpha", 0, 255, 128);
    auto* verticalLayout = new QVBoxLayout();
    setNamed(verticalLayout, "verticalLayout");
    verticalLayout->setSpacing(6);
    cb_infoSum = new QCheckBox(view.first);
    setNamed(cb_infoSum, "cb_infoSum");
    cb_voidLabel = new QCheckBox(view.first);
    setNamed(cb_voidLabel, "cb_voidLabel");
    cb_defectLayerShowEdge = new QCheckBox(view.first);
    setNamed(cb_defectLayerShowEdge, "cb_defectLayerShowEdge");
    verticalLayout->addWidget(cb_infoSum);
    verticalLayout->addWidget(cb_voidLabel);
    verticalLayout->addWidget(cb_defectLayerShowEdge);
    tb_statistics =
        toolButton(view.first, "tb_statistics",
                   icon(QStringLiteral(":/ORVI/Icons/board/statistics_48.svg"), QStyle::SP_FileDialogInfoView));
    tb_statistics->setCheckable(true);
    view.second->addWidget(tb_defectColor, 0, 1);
    view.second->addWidget(spin_defectAlpha, 0, 2);
    view.second->addWidget(tb_nondefectColor, 1, 1);
    view.second->addWidget(spin_nondefectAlpha, 1, 2);
    view.second->addLayout(verticalLayout, 0, 4, 2, 1);
    view.second->addWidget(tb_statistics, 0, 5, 2, 1);

    auto settingsGroup = group("groupBox", "gridLayout_7", 2);
    tb_defectSettings =
        toolButton(settingsGroup.first, "tb_defectSettings",
                   icon(QStringLiteral(":/ORVI/Icons/board/settings_48.svg"), QStyle::SP_FileDialogContentsView));
    tb_createTemplate = toolButton(settingsGroup.first, "tb_createTemplate",
                                   icon(QStringLiteral(":/ORVI/Icons/template.svg"), QStyle::SP_FileIcon));
    tb_restore = new QToolButton(settingsGroup.first);
    setNamed(tb_restore, "tb_restore");
    tb_restore->setIcon(icon(QStringLiteral(":/ORVI/Icons/reset.svg"), QStyle::SP_BrowserReload));
    tb_restore->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tb_restore->setAutoRaise(true);
    tb_settingsAlignment = new QToolButton(settingsGroup.first);
    setNamed(tb_settingsAlignment, "tb_settingsAlignment");
    tb_settingsAlignment->setIcon(
        icon(QStringLiteral(":/ORVI/Icons/FatCow_Icons32x32/images_flickr.svg"), QStyle::SP_ComputerIcon));
    tb_settingsAlignment->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tb_settingsAlignment->setAutoRaise(true);
    settingsGroup.second->addWidget(tb_defectSettings, 0, 0, 7, 1);
    settingsGroup.second->addWidget(tb_createTemplate, 0, 4, 7, 1);
    settingsGroup.second->addWidget(tb_restore, 0, 5, 5, 1);
    settingsGroup.second->addWidget(tb_settingsAlignment, 5, 5);

    auto results = group("groupBox_5", "gridLayout_12", 2);
    tb_exportExcel = toolButton(results.first, "tb_exportExcel",
                                icon(QStringLiteral(":/ORVI/Icons/board/export.png"), QStyle::SP_DialogSaveButton));
    results.second->addWidget(tb_exportExcel, 0, 0);

    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    retranslateUi();
    cb_minSize->setCurrentIndex(0);
    cb_maxSize->setCurrentIndex(0);
    cb_blackBoundary->setCurrentIndex(0);
}

void ovRibbon_VoidInspection::retranslateUi()
{
    gb_mt->setTitle(tr("MT Usage"));
    gb_mt->findChild<QLabel*>(QStringLiteral("label_10"))->setText(tr("MT ID: "));
    cb_setEntireAsVoidMask->setText(tr("Set Entire Area as Mask"));
    cb_setEntireAsVoidMask->setToolTip(tr("Set Entire Area as Mask"));
    cb_setEntireAsVoid->setText(tr("Set Entire Area as Void"));
    cb_setEntireAsVoid->setToolTip(tr("Set Entire Area as Void"));
    cb_setSegmentAsVoid->setText(tr("Set Segmented Area as Void"));
    cb_setSegmentAsVoid->setToolTip(tr("Set Segmented Area as Void"));
    for (QCheckBox* box : {cb_setEntireAsVoidMask, cb_setEntireAsVoid, cb_setSegmentAsVoid, cb_defectIsWhite})
        box->setStatusTip(tr("White Background"));
    gb_smooth->setTitle(tr("Smooth ROI"));
    gb_smooth->findChild<QLabel*>(QStringLiteral("label_6"))->setText(tr("Size: "));
    gb_smooth->findChild<QLabel*>(QStringLiteral("label_5"))->setText(tr("Iteration:"));
    spin_smoothSize->setToolTip(tr("Kernel size of Gaussian smoothing"));
    spin_smoothIteration->setToolTip(tr("Iteration of Gaussian smoothing"));
    cb_defectIsWhite->setText(tr("Void is white"));
    gb_useBGFlatten->setTitle(tr("Flatten BG"));
    gb_useBGFlatten->setToolTip(tr("Flatten  Background"));
    gb_useBGFlatten->findChild<QLabel*>(QStringLiteral("label_from_2"))->setText(tr("Algorithm:"));
    cb_algorithm->setItemText(0, tr("Local"));
    cb_algorithm->setItemText(1, tr("Global"));
    gb_useBGFlatten->findChild<QLabel*>(QStringLiteral("label_bgSize"))->setText(tr("Kenel Size:"));
    spin_bgFlatting->setToolTip(tr("Kernel size of flatten unit"));
    gb_useBGFlatten->findChild<QLabel*>(QStringLiteral("label_from"))->setText(tr("Intensity From:"));
    spin_bgFlattingFrom->setToolTip(tr("Minimum value of BG map"));
    gb_useBGFlatten->findChild<QLabel*>(QStringLiteral("label_to"))->setText(tr("Intensity To:"));
    spin_bgFlattingTo->setToolTip(tr("Maximum value of BG map"));
    gb_useGlobalThresholding->setTitle(tr("Threshold"));
    rb_fixedThreshold->setText(tr("Fixed:"));
    rb_fixedThreshold->setToolTip(tr("Use fixed thresholding"));
    spin_thLower->setToolTip(tr("Fixed thresholding value"));
    rb_autoThreshold->setText(tr("Auto:"));
    rb_autoThreshold->setToolTip(tr("Use auto thresholding"));
    spin_thresholdOffset->setToolTip(tr("Sigma value to control auto thresholding offset"));
    gb_useContourIndent->setTitle(tr("Contour Indent"));
    gb_useContourIndent->findChild<QLabel*>(QStringLiteral("label_4"))->setText(tr("Thickness: "));
    spin_indentThickness->setToolTip(tr("Border size of masking area"));
    cb_autoContourIndent->setText(tr("Auto"));
    gb_useDefectFilter->setTitle(tr("Void Filter"));
    gb_useDefectFilter->findChild<QLabel*>(QStringLiteral("lb_maxSize"))->setText(tr("Max Size:"));
    gb_useDefectFilter->findChild<QLabel*>(QStringLiteral("lb_minSize"))->setText(tr("Min Size:"));
    lb_maxSize_2->setText(QStringLiteral("px") + QChar(0x00B2));
    lb_minSize_2->setText(QStringLiteral("px") + QChar(0x00B2));
    gb_verifyROI->setTitle(tr("Verify ROI"));
    gb_verifyROI->findChild<QGroupBox*>(QStringLiteral("groupBox_3"))->setTitle(tr("Gray Difference"));
    auto* minLabel = gb_verifyROI->findChild<QLabel*>(QStringLiteral("label_13"));
    minLabel->setText(tr("Min"));
    minLabel->setToolTip(tr("Standard Deviation"));
    gb_verifyROI->findChild<QLabel*>(QStringLiteral("label_3"))->setText(tr("Max"));
    gb_useBlackBoundary->setTitle(tr("Black Boundary"));
    gb_useBlackBoundary->findChild<QLabel*>(QStringLiteral("lb_blackBoundary"))
        ->setText(tr("<html><head/><body><p>Pixel :</p></body></html>"));
    gb_useBlackBoundary->findChild<QLabel*>(QStringLiteral("lb_maxSize_4"))->setText(QStringLiteral("px"));
    findChild<QGroupBox*>(QStringLiteral("groupBox_4"))->setTitle(tr("Inspection"));
    tb_inspect->setText(tr("Inspect"));
    tb_batch->setText(tr("Batch"));
    findChild<QGroupBox*>(QStringLiteral("groupBox_7"))->setTitle(tr("Editor"));
    tb_clear->setText(tr("Clear All"));
    tb_editor->setText(tr("Editor"));
    tb_eraseRegion->setText(tr("Erase"));
    findChild<QGroupBox*>(QStringLiteral("groupBox_6"))->setTitle(tr("View"));
    tb_defectColor->setToolTip(tr("Defects Color"));
    spin_defectAlpha->setToolTip(tr("Defects Color"));
    tb_nondefectColor->setToolTip(tr("Non-Defects Color"));
    spin_nondefectAlpha->setToolTip(tr("Non-Defects Alpha"));
    cb_infoSum->setText(tr("Sum Info"));
    cb_voidLabel->setText(tr("Void Label"));
    cb_defectLayerShowEdge->setText(tr("Void Contour"));
    tb_statistics->setText(tr("Statistics"));
    findChild<QGroupBox*>(QStringLiteral("groupBox"))->setTitle(tr("Settings"));
    tb_defectSettings->setText(tr("Evaluation"));
    tb_defectSettings->setToolTip(tr("Void evaluation settings"));
    tb_createTemplate->setText(tr("Create") + QLatin1Char('\n') + tr("Template"));
    tb_createTemplate->setToolTip(tr("Create a Template from current displaying image"));
    tb_restore->setText(tr("Restore"));
    tb_restore->setToolTip(tr("Restore Parameters as default"));
    tb_settingsAlignment->setText(tr("Alignment"));
    tb_settingsAlignment->setToolTip(tr("Alignment settings for Template") + QLatin1Char('\n') +
                                     tr("(Select a Template to enable this option)"));
    findChild<QGroupBox*>(QStringLiteral("groupBox_5"))->setTitle(tr("Results"));
    tb_exportExcel->setText(tr("Export"));
}

void ovRibbon_VoidInspection::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        retranslateUi();
        for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it)
            it.value()->setText(tr(it.key().toLatin1().constData()));
    }
    QWidget::changeEvent(event);
}

void ovRibbon_VoidInspection::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
    {
        if (ovCore_DisplayFramework::exists() && ovCore_DisplayFramework::instance()->mainView())
            ovCore_DisplayFramework::instance()->mainView()->setCursor(Qt::ArrowCursor);
        setCursor(Qt::ArrowCursor);
    }
}

QList<QWidget*> ovRibbon_VoidInspection::parameterWidgets() const
{
    return {spin_smoothSize,        spin_smoothIteration, cb_defectIsWhite,
            gb_useBGFlatten,        cb_algorithm,         spin_bgFlatting,
            spin_bgFlattingFrom,    spin_bgFlattingTo,    rb_fixedThreshold,
            spin_thLower,           rb_autoThreshold,     spin_thresholdOffset,
            gb_useContourIndent,    spin_indentThickness, cb_autoContourIndent,
            gb_useDefectFilter,     cb_minSize,           cb_maxSize,
            gb_verifyROI,           spin_meanMin,         spin_meanMax,
            cb_setEntireAsVoid,     cb_setSegmentAsVoid,  cb_infoSum,
            cb_setEntireAsVoidMask, spin_defectAlpha,     spin_nondefectAlpha,
            cb_defectLayerShowEdge, gb_useBlackBoundary,  cb_blackBoundary};
}

QList<QGroupBox*> ovRibbon_VoidInspection::parameterGroups() const
{
    return {gb_smooth,          gb_useBGFlatten, gb_useGlobalThresholding, gb_useContourIndent,
            gb_useDefectFilter, gb_verifyROI,    gb_useBlackBoundary};
}

void ovRibbon_VoidInspection::blockParameterSignals(bool block)
{
    for (QWidget* w : parameterWidgets())
        w->blockSignals(block);
}

void ovRibbon_VoidInspection::setParameterGroupsEnabled(bool enabled)
{
    for (QGroupBox* g : parameterGroups())
        g->setEnabled(enabled);
}

void ovRibbon_VoidInspection::connectParameterSignals()
{
    auto changed = [this] { slotParameterChangedAndInspect(); };
    connect(spin_smoothSize, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    connect(spin_smoothIteration, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    connect(cb_defectIsWhite, &QCheckBox::stateChanged, this, changed);
    connect(gb_useBGFlatten, &QGroupBox::clicked, this, changed);
    connect(cb_algorithm, QOverload<int>::of(&QComboBox::currentIndexChanged), this, changed);
    connect(spin_bgFlatting, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    connect(spin_bgFlattingFrom, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    connect(spin_bgFlattingTo, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    connect(rb_fixedThreshold, &QRadioButton::clicked, this, [this] {
        rb_autoThreshold->blockSignals(true);
        rb_autoThreshold->setChecked(!rb_fixedThreshold->isChecked());
        rb_autoThreshold->blockSignals(false);
        slotParameterChangedAndInspect();
    });
    connect(rb_autoThreshold, &QRadioButton::clicked, this, [this] {
        rb_fixedThreshold->blockSignals(true);
        rb_fixedThreshold->setChecked(!rb_autoThreshold->isChecked());
        rb_fixedThreshold->blockSignals(false);
        slotParameterChangedAndInspect();
    });
    connect(spin_thLower, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    connect(spin_thresholdOffset, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, changed);
    connect(gb_useContourIndent, &QGroupBox::clicked, this, changed);
    connect(spin_indentThickness, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    connect(cb_autoContourIndent, &QCheckBox::clicked, this, changed);
    connect(gb_useDefectFilter, &QGroupBox::clicked, this, changed);
    connect(gb_verifyROI, &QGroupBox::clicked, this, changed);
    connect(spin_meanMin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, changed);
    connect(spin_meanMax, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, changed);
    connect(gb_useBlackBoundary, &QGroupBox::clicked, this, changed);
    for (QComboBox* box : {cb_maxSize, cb_minSize, cb_blackBoundary})
    {
        connect(box, &QComboBox::textActivated, this, &ovRibbon_VoidInspection::slotChangedComboBoxValue);
        connect(box, &QComboBox::editTextChanged, this, &ovRibbon_VoidInspection::slotVoidFilterEditTextChanged);
    }
}

QAction* ovRibbon_VoidInspection::exportAction(const QString& objectName) const
{
    for (QAction* action : m_actions)
        if (action->objectName() == objectName)
            return action;
    return nullptr;
}

void ovRibbon_VoidInspection::setExportFileChooser(
    std::function<QString(const QString&, const QString&, const QString&)> chooser)
{
    m_chooseFile = std::move(chooser);
}

// --- colours

void ovRibbon_VoidInspection::setDefectColor(const QColor& c)
{
    tb_defectColor->setStyleSheet(QStringLiteral("QToolButton{background-color:rgba(%1,%2,%3,%4);border:0px;}")
                                      .arg(c.red())
                                      .arg(c.green())
                                      .arg(c.blue())
                                      .arg(c.alpha()));
    m_defectColour = c;
}

void ovRibbon_VoidInspection::setNonDefectColor(const QColor& c)
{
    tb_nondefectColor->setStyleSheet(QStringLiteral("QToolButton{background-color:rgba(%1,%2,%3,%4);border:0px;}")
                                         .arg(c.red())
                                         .arg(c.green())
                                         .arg(c.blue())
                                         .arg(c.alpha()));
    m_nonDefectColour = c;
}

bool ovRibbon_VoidInspection::coloursTooClose(const QColor& a, const QColor& b)
{
    const int dr = a.red() - b.red(), dg = a.green() - b.green(), db = a.blue() - b.blue();
    return dr * dr + dg * dg + db * db <= 999;
}

void ovRibbon_VoidInspection::chooseColour(bool defect)
{
    const QColor start = defect ? m_defectColour : m_nonDefectColour;
    const QColor other = defect ? m_nonDefectColour : m_defectColour;
    while (true)
    {
        const QColor chosen = QColorDialog::getColor(start, this, QString(), QColorDialog::ShowAlphaChannel);
        if (!chosen.isValid())
            return;
        if (!coloursTooClose(chosen, other))
        {
            if (defect)
                setDefectColor(chosen);
            else
                setNonDefectColor(chosen);
            slotChangeLayerParameters();
            return;
        }
        QMessageBox::information(nullptr, tr("Color Conflict"),
                                 defect ? tr("You cannot set the similar color with Non-Defect color")
                                        : tr("You cannot set the similar color with Defect color"));
    }
}

void ovRibbon_VoidInspection::slotChangeDefectColor()
{
    chooseColour(true);
}

void ovRibbon_VoidInspection::slotChangeNonDefectColor()
{
    chooseColour(false);
}

void ovRibbon_VoidInspection::syncInspector()
{
    ovVoidLayerColours& c = inspector()->layerColours();
    c.defect = m_defectColour;
    c.defectAlpha = spin_defectAlpha->value();
    c.nonDefect = m_nonDefectColour;
    c.nonDefectAlpha = spin_nondefectAlpha->value();
    c.showEdge = cb_defectLayerShowEdge->isChecked();
    inspector()->settings() = currentSettings();
}

void ovRibbon_VoidInspection::applyLayerColorsToImage(int)
{
    syncInspector();
    if (ovImage* image = processingImage())
        inspector()->layerColours().writeTo(image);
}

void ovRibbon_VoidInspection::slotChangeLayerParameters()
{
    applyLayerColorsToImage();
    updateDefectLayer();
    refreshDisplayedImage();
}

void ovRibbon_VoidInspection::loadLayerColorsFromImage(QObject* image)
{
    if (!image || !image->property("DefectDefined").toBool())
        return;
    blockParameterSignals(true);
    const int alpha = image->property("DefectLayerColorA").toInt();
    spin_defectAlpha->setValue(alpha == 0 ? 128 : alpha);
    QColor d(image->property("DefectLayerColorR").toInt(), image->property("DefectLayerColorG").toInt(),
             image->property("DefectLayerColorB").toInt());
    setDefectColor(d.red() == 0 && d.green() == 0 && d.blue() == 0 ? QColor(255, 0, 0) : d);
    const int nalpha = image->property("NonDefectLayerColorA").toInt();
    spin_nondefectAlpha->setValue(nalpha == 0 ? 128 : nalpha);
    QColor n(image->property("NonDefectLayerColorR").toInt(), image->property("NonDefectLayerColorG").toInt(),
             image->property("NonDefectLayerColorB").toInt());
    setNonDefectColor(n.red() == 0 && n.green() == 0 && n.blue() == 0 ? QColor(0, 255, 0) : n);
    cb_defectLayerShowEdge->setChecked(image->property("DefectLayerShowEdge").toBool());
    blockParameterSignals(false);
}

// --- remembered settings

void ovRibbon_VoidInspection::loadRememberedSettings()
{
    blockParameterSignals(true);
    ovSettings* s = settings();
    spin_smoothSize->setValue(s->value(QStringLiteral("REM_Defect_SmoothSize"), 3).toInt());
    spin_smoothIteration->setValue(s->value(QStringLiteral("REM_Defect_SmoothIteration"), 3).toInt());
    cb_defectIsWhite->setChecked(s->value(QStringLiteral("REM_Defect_IsWhite"), true).toBool());
    gb_useBGFlatten->setChecked(s->value(QStringLiteral("REM_Defect_UseBGFlatten"), true).toBool());
    spin_bgFlatting->setValue(s->value(QStringLiteral("REM_Defect_BGFlatten"), 25).toInt());
    spin_bgFlattingFrom->setValue(s->value(QStringLiteral("REM_Defect_BGFlattenFrom"), 0).toInt());
    spin_bgFlattingTo->setValue(s->value(QStringLiteral("REM_Defect_BGFlattenTo"), 255).toInt());
    spin_thLower->setValue(s->value(QStringLiteral("REM_Defect_Thresholding"), 15).toInt());
    const bool autoThreshold = s->value(QStringLiteral("REM_Defect_UseAutoThresholding"), true).toBool();
    rb_autoThreshold->setChecked(autoThreshold);
    rb_fixedThreshold->setChecked(!autoThreshold);
    spin_thresholdOffset->setValue(s->value(QStringLiteral("REM_Defect_ThresholdOffset"), 0.5).toDouble());
    spin_thLower->setEnabled(!autoThreshold);
    spin_thresholdOffset->setEnabled(autoThreshold);
    gb_useContourIndent->setChecked(s->value(QStringLiteral("REM_Defect_UseContourIndent"), true).toBool());
    spin_indentThickness->setValue(s->value(QStringLiteral("REM_Defect_ContourThickness"), 3).toInt());
    gb_verifyROI->setChecked(s->value(QStringLiteral("REM_Defect_UseVerifyROI"), false).toBool());
    spin_meanMin->setValue(s->value(QStringLiteral("REM_VerifyROI_MeanMin"), 7.0).toDouble());
    spin_meanMax->setValue(s->value(QStringLiteral("REM_VerifyROI_MeanMax"), 50.0).toDouble());
    gb_useDefectFilter->setChecked(s->value(QStringLiteral("REM_Defect_UseDefectFilter"), false).toBool());
    m_calibrationPixels = s->value(QStringLiteral("REM_Defect_CalibrationPixelValue_"), 1.0).toDouble();
    m_calibrationTarget = s->value(QStringLiteral("REM_Defect_CalibrationTargetValue"), 1.0).toDouble();
    m_calibrationUnit = s->value(QStringLiteral("REM_Defect_CalibrationTarget"), QStringLiteral("Pixels")).toString();
    m_filterMin = s->value(QStringLiteral("REM_Defect_FilterMinPixelSize"), QStringLiteral("1")).toString();
    m_filterMax = s->value(QStringLiteral("REM_Defect_FilterMaxPixelSize"), kOpen).toString();
    auto shown = [](const QString& v) { return v == kOpen ? kOpen : generalNumber(v.toDouble()); };
    cb_minSize->setEditText(shown(m_filterMin));
    cb_maxSize->setEditText(shown(m_filterMax));
    lb_minSize_2->setText(QStringLiteral("Pixels") + QChar(0x00B2));
    lb_maxSize_2->setText(QStringLiteral("Pixels") + QChar(0x00B2));
    int alpha = s->value(QStringLiteral("REM_Defect_Alpha"), 128).toInt();
    spin_defectAlpha->setValue(alpha < 10 ? 128 : alpha);
    setDefectColor(parseColour(s->value(QStringLiteral("REM_Defect_Color"), QStringLiteral("255_0_0")).toString(),
                               QColor(255, 0, 0)));
    alpha = s->value(QStringLiteral("REM_NonDefect_Alpha"), 128).toInt();
    spin_nondefectAlpha->setValue(alpha < 10 ? 128 : alpha);
    setNonDefectColor(parseColour(s->value(QStringLiteral("REM_NonDefect_Color"), QStringLiteral("0_255_0")).toString(),
                                  QColor(0, 255, 0)));
    cb_defectLayerShowEdge->setChecked(s->value(QStringLiteral("REM_Defect_ShowEdge"), false).toBool());
    gb_useBlackBoundary->setChecked(s->value(QStringLiteral("REM_Defect_UseBlackBoundary"), false).toBool());
    cb_blackBoundary->setEditText(s->value(QStringLiteral("REM_Defect_BlackBoundaryPixel"), 4).toString());
    blockParameterSignals(false);
    syncInspector();
}

void ovRibbon_VoidInspection::saveRememberedSettings()
{
    ovSettings* s = settings();
    s->setValue(QStringLiteral("REM_Defect_SmoothSize"), spin_smoothSize->value());
    s->setValue(QStringLiteral("REM_Defect_SmoothIteration"), spin_smoothIteration->value());
    s->setValue(QStringLiteral("REM_Defect_IsWhite"), cb_defectIsWhite->isChecked());
    s->setValue(QStringLiteral("REM_Defect_UseBGFlatten"), gb_useBGFlatten->isChecked());
    s->setValue(QStringLiteral("REM_Defect_BGFlatten"), spin_bgFlatting->value());
    s->setValue(QStringLiteral("REM_Defect_BGFlattenFrom"), spin_bgFlattingFrom->value());
    s->setValue(QStringLiteral("REM_Defect_BGFlattenTo"), spin_bgFlattingTo->value());
    s->setValue(QStringLiteral("REM_Defect_Thresholding"), spin_thLower->value());
    s->setValue(QStringLiteral("REM_Defect_UseAutoThresholding"), rb_autoThreshold->isChecked());
    s->setValue(QStringLiteral("REM_Defect_ThresholdOffset"), spin_thresholdOffset->value());
    s->setValue(QStringLiteral("REM_Defect_UseContourIndent"), gb_useContourIndent->isChecked());
    s->setValue(QStringLiteral("REM_Defect_ContourThickness"), spin_indentThickness->value());
    s->setValue(QStringLiteral("REM_Defect_UseDefectFilter"), gb_useDefectFilter->isChecked());
    s->setValue(QStringLiteral("REM_Defect_FilterMinPixelSize"), m_filterMin);
    s->setValue(QStringLiteral("REM_Defect_FilterMaxPixelSize"), m_filterMax);
    s->setValue(QStringLiteral("REM_Defect_CalibrationPixelValue_"), m_calibrationPixels);
    s->setValue(QStringLiteral("REM_Defect_CalibrationTargetValue"), m_calibrationTarget);
    s->setValue(QStringLiteral("REM_Defect_CalibrationTarget"), m_calibrationUnit);
    s->setValue(QStringLiteral("REM_Defect_UseVerifyROI"), gb_verifyROI->isChecked());
    s->setValue(QStringLiteral("REM_VerifyROI_MeanMin"), spin_meanMin->value());
    s->setValue(QStringLiteral("REM_VerifyROI_MeanMax"), spin_meanMax->value());
    s->setValue(QStringLiteral("REM_Defect_Alpha"), spin_defectAlpha->value());
    s->setValue(QStringLiteral("REM_Defect_Color"), colourText(m_defectColour));
    s->setValue(QStringLiteral("REM_NonDefect_Alpha"), spin_nondefectAlpha->value());
    s->setValue(QStringLiteral("REM_NonDefect_Color"), colourText(m_nonDefectColour));
    s->setValue(QStringLiteral("REM_Defect_ShowEdge"), cb_defectLayerShowEdge->isChecked());
    s->setValue(QStringLiteral("REM_Defect_UseBlackBoundary"), gb_useBlackBoundary->isChecked());
    s->setValue(QStringLiteral("REM_Defect_BlackBoundaryPixel"), cb_blackBoundary->currentText());
}

// --- parameters of ROIs

ovVoidSettings ovRibbon_VoidInspection::currentSettings() const
{
    ovVoidSettings s;
    s.smoothSize = spin_smoothSize->value();
    s.smoothIteration = spin_smoothIteration->value();
    s.defectIsWhite = cb_defectIsWhite->isChecked();
    s.useFlattening = gb_useBGFlatten->isChecked();
    s.flattenAlgorithm = cb_algorithm->currentIndex();
    s.flattenRadius = spin_bgFlatting->value();
    s.flattenFrom = spin_bgFlattingFrom->value();
    s.flattenTo = spin_bgFlattingTo->value();
    s.threshold = spin_thLower->value();
    s.thresholdAuto = rb_autoThreshold->isChecked();
    s.thresholdOffset = spin_thresholdOffset->value();
    s.useContourIndent = gb_useContourIndent->isChecked();
    s.indentThickness = spin_indentThickness->value();
    s.useAutoContourIndent = cb_autoContourIndent->isChecked();
    s.useVoidFilter = gb_useDefectFilter->isChecked();
    s.voidFilterMin = m_filterMin;
    s.voidFilterMax = m_filterMax;
    s.useVerifyROI = false;
    s.verifyMeanMin = spin_meanMin->value();
    s.verifyMeanMax = spin_meanMax->value();
    s.useBlackBoundary = gb_useBlackBoundary->isChecked();
    s.blackBoundaryPixel = cb_blackBoundary->currentText();
    return s;
}

void ovRibbon_VoidInspection::applyParametersToROI(QObject* roi)
{
    if (!roi)
        return;
    syncInspector();
    currentSettings().writeTo(roi);
}

void ovRibbon_VoidInspection::showROIParameters(ovMTBase* tool)
{
    if (!tool)
        return;
    blockParameterSignals(true);
    const int usage = tool->usage();
    cb_setEntireAsVoidMask->setChecked(usage & MT_USAGE_MASK_NO_VOID);
    cb_setEntireAsVoid->setChecked(usage & MT_USAGE_MASK_VOID);
    cb_setSegmentAsVoid->setChecked(usage & MT_USAGE_MASK_SEGMENTED_VOID);
    if (!tool->property("HasInspectionParameters").toBool())
    {
        blockParameterSignals(false);
        return;
    }
    spin_smoothSize->setValue(tool->property("SmoothSize").toInt());
    spin_smoothIteration->setValue(tool->property("SmoothIteration").toInt());
    cb_defectIsWhite->setChecked(tool->property("DefectIsWhite").toBool());
    gb_useBGFlatten->setChecked(tool->property("UseBGFlattening").toBool());
    if (!tool->property("BGFlatteningAlgorithm").isValid())
        tool->setProperty("BGFlatteningAlgorithm", 0);
    cb_algorithm->setCurrentIndex(qBound(0, tool->property("BGFlatteningAlgorithm").toInt(), 1));
    spin_bgFlatting->setValue(tool->property("BGFlatteningRadius").toInt());
    if (!tool->property("BGFlatteningFrom").isValid())
        tool->setProperty("BGFlatteningFrom", 0);
    if (!tool->property("BGFlatteningTo").isValid() || tool->property("BGFlatteningTo").toInt() == 0)
        tool->setProperty("BGFlatteningTo", 255);
    spin_bgFlattingFrom->setValue(tool->property("BGFlatteningFrom").toInt());
    spin_bgFlattingTo->setValue(tool->property("BGFlatteningTo").toInt());
    const bool autoThreshold = tool->property("ThresholdAuto").toBool();
    rb_autoThreshold->setChecked(autoThreshold);
    rb_fixedThreshold->setChecked(!autoThreshold);
    spin_thLower->setValue(tool->property("ThresholdLower").toInt());
    const QVariant offset = tool->property("Void_ThresholdOffset").isValid() ? tool->property("Void_ThresholdOffset")
                                                                             : tool->property("ThresholdOffset");
    spin_thresholdOffset->setValue(offset.toDouble());
    spin_thLower->setEnabled(!autoThreshold);
    spin_thresholdOffset->setEnabled(autoThreshold);
    gb_verifyROI->setChecked(tool->property("UseVerifyROI").toBool());
    spin_meanMin->setValue(tool->property("VerifyROIMeanmin").isValid() ? tool->property("VerifyROIMeanmin").toDouble()
                                                                        : 7.0);
    spin_meanMax->setValue(tool->property("VerifyROIMeanmax").isValid() ? tool->property("VerifyROIMeanmax").toDouble()
                                                                        : 50.0);
    gb_useContourIndent->setChecked(tool->property("UseContourIndent").toBool());
    cb_autoContourIndent->setChecked(tool->property("UseAutoContourIndent").toBool());
    spin_indentThickness->setValue(tool->property("IndentThickness").toInt());
    if (!tool->property("VI_VOIDFILTER_Enabled").isValid())
    {
        tool->setProperty("VI_VOIDFILTER_Enabled", false);
        tool->setProperty("VI_VOIDFILTER_MAX", kOpen);
        tool->setProperty("VI_VOIDFILTER_MIN", QStringLiteral("1"));
    }
    gb_useDefectFilter->setChecked(tool->property("VI_VOIDFILTER_Enabled").toBool());
    m_filterMin = tool->property("VI_VOIDFILTER_MIN").toString();
    m_filterMax = tool->property("VI_VOIDFILTER_MAX").toString();
    const ovImage* image = tool->image();
    auto shown = [image](const QString& stored) {
        double v = 0.0;
        if (stored == kOpen || !readNumber(stored, &v))
            return kOpen;
        return image ? generalNumber(image->calibratedArea(v)) : stored;
    };
    cb_maxSize->setEditText(shown(m_filterMax));
    cb_minSize->setEditText(shown(m_filterMin));
    gb_useBlackBoundary->setChecked(tool->property("UseBlackBoundary").toBool());
    if (!tool->property("BlackBoundaryPixel").isValid())
        tool->setProperty("BlackBoundaryPixel", 4);
    cb_blackBoundary->setEditText(tool->property("BlackBoundaryPixel").toString());
    blockParameterSignals(false);
}

void ovRibbon_VoidInspection::restoreDefaultParameters()
{
    blockParameterSignals(true);
    spin_smoothSize->setValue(3);
    spin_smoothIteration->setValue(3);
    cb_defectIsWhite->setChecked(true);
    gb_useBGFlatten->setChecked(true);
    spin_bgFlatting->setValue(25);
    spin_bgFlattingFrom->setValue(0);
    spin_bgFlattingTo->setValue(255);
    spin_thLower->setValue(15);
    spin_thLower->setEnabled(false);
    rb_autoThreshold->setChecked(true);
    rb_fixedThreshold->setChecked(false);
    spin_thresholdOffset->setValue(0.5);
    spin_thresholdOffset->setEnabled(true);
    gb_useContourIndent->setChecked(false);
    spin_indentThickness->setValue(3);
    spin_defectAlpha->setValue(128);
    spin_nondefectAlpha->setValue(128);
    cb_defectLayerShowEdge->setChecked(false);
    gb_useDefectFilter->setChecked(false);
    cb_minSize->setEditText(kOpen);
    cb_maxSize->setEditText(kOpen);
    m_filterMin = kOpen;
    m_filterMax = kOpen;
    gb_verifyROI->setChecked(false);
    spin_meanMin->setValue(7);
    spin_meanMax->setValue(50);
    setDefectColor(QColor(Qt::red));
    setNonDefectColor(QColor(Qt::green));
    gb_useBlackBoundary->setChecked(false);
    cb_blackBoundary->setEditText(QStringLiteral("4"));
    blockParameterSignals(false);
    syncInspector();
}

bool ovRibbon_VoidInspection::isVoidFilterRangeValid() const
{
    if (!gb_useDefectFilter->isChecked() || cb_minSize->currentText() == kOpen || cb_maxSize->currentText() == kOpen)
        return true;
    double lo = 0.0, hi = 0.0;
    if (!readNumber(cb_minSize->currentText(), &lo) || !readNumber(cb_maxSize->currentText(), &hi))
        return true;
    return lo <= hi;
}

bool ovRibbon_VoidInspection::isAdministrator() const
{
    return ovUserDatabase::instance()->isAdministrator();
}

bool ovRibbon_VoidInspection::templateLocked() const
{
    const ovImage* image = processingImage();
    return image && image->isTemplate() && !isAdministrator();
}

void ovRibbon_VoidInspection::rewriteTemplate()
{
    ovImage* image = processingImage();
    if (image && image->isTemplate())
        ovCore_ImageManager::instance()->slotUpdateTemplateFile(image);
}

bool ovRibbon_VoidInspection::applyParametersToSelectedROIs(bool inspectAfter)
{
    // Read again: a tool may have been deleted since the selection last changed.
    m_selected = ovCore_ImageManager::instance()->selectedMTs();
    if (!processingImage() || m_selected.isEmpty())
    {
        ovLog::log(tr("Parameters will only apply to selected ROIs"), 2);
        return false;
    }
    // Nothing of a template changes, not even in memory, without an administrator.
    if (templateLocked())
    {
        ovLog::log(tr("Template is Locked."), 2);
        return false;
    }
    if (spin_smoothIteration->value() > 99 || spin_smoothSize->value() > 99)
        ovLog::log(tr("Smoothing value is too High"), 2);
    if (spin_bgFlatting->value() < 0 || spin_bgFlatting->value() > 99)
        ovLog::log(tr("Flatten BG should be in range 0 ~ 99"), 2);
    if (spin_indentThickness->value() > 10)
        ovLog::log(tr("Contour Indent Thickness is too High"), 2);
    if (spin_bgFlattingFrom->value() > spin_bgFlattingTo->value())
        ovLog::log(tr("Intensity Value Error"), 2);
    spin_thLower->setEnabled(!rb_autoThreshold->isChecked());
    spin_thresholdOffset->setEnabled(rb_autoThreshold->isChecked());

    // The void filter bounds are typed in the image's calibrated area unit and kept in square
    // pixels; they are converted once and the same values go onto every selected ROI. A text
    // that is no number keeps the bound it replaces, and a minimum above the maximum is not
    // taken over: either would silently drop voids.
    ovMTBase* last = m_selected.last();
    const ovImage* image = last->image() ? last->image() : processingImage();
    auto toPixels = [image](const QString& text, const QString& previous) {
        if (text.trimmed() == kOpen)
            return kOpen;
        double v = 0.0;
        if (!readNumber(text, &v))
            return previous;
        return generalNumber(image ? image->toPixelArea(v) : v);
    };
    const QString minimum = toPixels(cb_minSize->currentText(), m_filterMin);
    const QString maximum = toPixels(cb_maxSize->currentText(), m_filterMax);
    double lo = 0.0, hi = 0.0;
    if (minimum != kOpen && maximum != kOpen && readNumber(minimum, &lo) && readNumber(maximum, &hi) && lo > hi)
        ovLog::log(tr("Check Input value. Minimum value can't be higher than Maximum value."), 2);
    else
    {
        m_filterMin = minimum;
        m_filterMax = maximum;
    }
    for (ovMTBase* tool : qAsConst(m_selected))
    {
        if (tool->isOverlayItem() || (tool->usage() & MT_USAGE_IMAGE_ALIGNMENT))
            continue;
        applyParametersToROI(tool);
    }
    ovLog::log(tr("Parameters changed."), 1);
    rewriteTemplate();
    if (inspectAfter)
        slotInspect();
    return true;
}

double ovRibbon_VoidInspection::pixelAreaToCalibrated(double pixels) const
{
    if (m_calibrationUnit.compare(QLatin1String("Pixels"), Qt::CaseInsensitive) == 0)
        return pixels;
    static const QStringList units = {"nanometer", "micrometer", "millimeter", "centimeter", "meter", "inch"};
    if (!units.contains(m_calibrationUnit) || m_calibrationPixels == 0.0)
        return pixels;
    const double scale = m_calibrationTarget / m_calibrationPixels;
    return pixels * scale * scale;
}

void ovRibbon_VoidInspection::refreshVoidFilterBoxes()
{
    ovImage* image = processingImage();
    if (!image)
        return;
    const bool oldMax = cb_maxSize->blockSignals(true);
    const bool oldMin = cb_minSize->blockSignals(true);
    lb_minSize_2->setText(image->caliTargetUnitShort() + QChar(0x00B2));
    lb_maxSize_2->setText(image->caliTargetUnitShort() + QChar(0x00B2));
    const QList<ovMTBase*> selected = ovCore_ImageManager::instance()->selectedMTs();
    QString minimum = m_filterMin, maximum = m_filterMax;
    const ovImage* unitImage = image;
    if (!selected.isEmpty())
    {
        ovMTBase* last = selected.last();
        minimum = last->property("VI_VOIDFILTER_MIN").toString();
        maximum = last->property("VI_VOIDFILTER_MAX").toString();
        if (last->image())
            unitImage = last->image();
    }
    auto shown = [unitImage](const QString& stored) {
        double v = 0.0;
        if (stored == kOpen || !readNumber(stored, &v))
            return kOpen;
        return generalNumber(unitImage->calibratedArea(v));
    };
    cb_maxSize->setEditText(shown(maximum));
    cb_minSize->setEditText(shown(minimum));
    cb_maxSize->blockSignals(oldMax);
    cb_minSize->blockSignals(oldMin);
}

void ovRibbon_VoidInspection::endEraseMode()
{
    if (!tb_eraseRegion->isChecked())
        return;
    tb_eraseRegion->setChecked(false);
    if (ovCore_DisplayFramework::exists() && ovCore_DisplayFramework::instance()->mainView())
        ovCore_DisplayFramework::instance()->mainView()->setCursor(Qt::ArrowCursor);
    setCursor(Qt::ArrowCursor);
}

// --- slots: parameters

void ovRibbon_VoidInspection::slotParameterChangedAndInspect()
{
    const QString changed = sender() ? sender()->objectName() : QString();
    applyParametersToSelectedROIs(true);
    const cv::Mat picture = histogramPreview(changed);
    if (!picture.empty())
        ovCore_ImageManager::instance()->setActiveViewHistogramData(picture);
}

void ovRibbon_VoidInspection::slotParameterChangedNotInspect()
{
    applyParametersToSelectedROIs(false);
}

QString ovRibbon_VoidInspection::filterTypedNumber(const QString& text)
{
    if (text == QLatin1String("-") || text == kOpen)
        return text;
    QString out;
    bool point = false;
    for (const QChar c : text)
    {
        if (c.isDigit())
            out += QChar(QLatin1Char(char('0' + c.digitValue())));
        else if (c == QLatin1Char('.') && !point)
        {
            out += c;
            point = true;
        }
    }
    return out;
}

void ovRibbon_VoidInspection::slotVoidFilterEditTextChanged(const QString& text)
{
    auto* box = qobject_cast<QComboBox*>(sender());
    blockParameterSignals(true);
    const QString filtered = filterTypedNumber(text);
    if (box && filtered != text)
        box->setEditText(filtered);
    if (!m_selected.isEmpty())
        applyParametersToSelectedROIs(false);
    blockParameterSignals(false);
}

void ovRibbon_VoidInspection::slotChangedComboBoxValue()
{
    auto* box = qobject_cast<QComboBox*>(sender());
    if (!box)
        return;
    const QString text = box->currentText();
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    double v = 0.0;
    const bool isNumber = readNumber(text, &v);
    auto refuse = [&] {
        QMessageBox::information(this, tr("Warning"), tr("Invalid value"));
        box->setCurrentIndex(box->findText(kOpen));
    };
    if (box == cb_minSize || box == cb_maxSize)
    {
        if (index == 0 && text != QLatin1String("10000"))
        {
            box->blockSignals(true);
            box->removeItem(0);
            box->blockSignals(false);
            if (text == kOpen || (isNumber && v != 0.0) || text == QLatin1String("0"))
            {
                box->blockSignals(true);
                box->setEditText(text);
                box->blockSignals(false);
            }
            else
            {
                refuse();
            }
        }
    }
    else if (box == cb_blackBoundary)
    {
        if (index == 0 && text != QLatin1String("10000"))
        {
            // A typed width is checked like a listed one and stays as the box's text.
            box->blockSignals(true);
            box->removeItem(0);
            box->setEditText(text);
            box->blockSignals(false);
        }
        const ovImage* image = processingImage();
        if (text != kOpen && !isNumber)
            refuse();
        else if (image && isNumber && (v > image->width() || v > image->height()))
            refuse();
        else
        {
            box->blockSignals(true);
            box->setEditText(text);
            box->blockSignals(false);
        }
    }
    applyParametersToSelectedROIs(false);
}

void ovRibbon_VoidInspection::slotRestoreParameters()
{
    QMessageBox box(QMessageBox::Question, QString(), tr("Restore all parameters ? "),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDetailedText(tr("1. Restore All Parameters in User Interface") + QLatin1Char('\n') +
                        tr("2. Restore All Defect Settings"));
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return;
    restoreDefaultParameters();
    applyLayerColorsToImage();
    slotParameterChangedAndInspect();
}

// --- slots: images, tools and selection

void ovRibbon_VoidInspection::slotSetProcessingImage(ovImage* image)
{
    if (image == m_connectedImage && image)
        return;
    ovRibbonBase::slotSetProcessingImage(image);
    if (m_connectedImage)
        disconnect(m_connectedImage, nullptr, this, nullptr);
    m_connectedImage = image;
    if (!image)
        return;
    if (settings()->value(QStringLiteral("OVSETTINGS_USELASTCALIBRATION"), false).toBool() && !image->isTemplate() &&
        !image->isCalibrated() && m_calibrationUnit.compare(QLatin1String("Pixels"), Qt::CaseInsensitive) != 0)
        image->setCalibration(m_calibrationUnit, m_calibrationPixels, m_calibrationTarget, true);
    slotSetMTSelected(nullptr);
    if (image->property("DefectDefined").toBool())
        loadLayerColorsFromImage(image);
    else
        applyLayerColorsToImage();
    blockParameterSignals(true);
    cb_infoSum->setChecked(image->property("ShowSumInfo").toBool());
    blockParameterSignals(false);
    connect(image, &ovImage::sigUpdateCalibrationInfo, this, &ovRibbon_VoidInspection::slotUpdateCalibrationInfo,
            Qt::UniqueConnection);
    refreshVoidFilterBoxes();
    const QString templ = image->property("UsingTemplate").toString();
    if (!image->isTemplate() && !templ.isEmpty())
        ovCore_ImageManager::instance()->selectTemplate(templ);
    tb_settingsAlignment->setEnabled(isAdministrator());
    tb_createTemplate->setEnabled(isAdministrator());
}

void ovRibbon_VoidInspection::slotRemoveVImage(ovImage* image)
{
    if (image && image == m_connectedImage)
    {
        disconnect(image, nullptr, this, nullptr);
        m_connectedImage = nullptr;
        if (m_run)
            ovVoidInspector::cancelRun(*m_run);
    }
    ovRibbonBase::slotRemoveVImage(image);
    m_selected.clear();
}

void ovRibbon_VoidInspection::slotUpdateCalibrationInfo()
{
    ovImage* image = processingImage();
    if (!image)
        return;
    m_calibrationPixels = image->caliSourceValue();
    m_calibrationTarget = image->caliTargetValue();
    m_calibrationUnit = image->isCalibrated() ? image->caliTargetUnit() : QStringLiteral("Pixels");
    loadLayerColorsFromImage(image);
    refreshVoidFilterBoxes();
}

void ovRibbon_VoidInspection::slotAddMeasurementTools(QList<ovMTBase*> tools)
{
    for (ovMTBase* tool : tools)
        slotAddMeasurementTool(tool);
}

void ovRibbon_VoidInspection::slotAddMeasurementTool(ovMTBase* tool)
{
    if (!tool || !tool->isClosedShape())
        return;
    // A tool of a locked template keeps what the template holds.
    const bool locked = tool->image() && tool->image()->isTemplate() && !isAdministrator();
    if (locked)
        return;
    if (!tool->property("HasInspectionParameters").toBool())
    {
        restoreDefaultParameters();
        applyParametersToROI(tool);
    }
    if (!tool->property("DefectDefined").toBool())
        m_dialog->writeConditionProperties(tool, -1);
}

void ovRibbon_VoidInspection::slotSetMTSelected(ovMTBase*)
{
    m_selected = ovCore_ImageManager::instance()->selectedMTs();
    bool groupsEnabled = true, settingsEnabled = true, changed = false;
    if (m_selected.isEmpty())
    {
        groupsEnabled = false;
        settingsEnabled = false;
        label_id->setText(QString());
    }
    else if (m_selected.size() == 1)
    {
        ovMTBase* tool = m_selected.first();
        const int usage = tool->usage();
        if (usage & (MT_USAGE_MASK_NO_VOID | MT_USAGE_MASK_VOID))
            groupsEnabled = false;
        if (usage & MT_USAGE_IMAGE_ALIGNMENT)
        {
            groupsEnabled = false;
            settingsEnabled = false;
        }
        label_id->setText(QString::number(tool->id()));
        showROIParameters(tool);
    }
    else
    {
        label_id->setText(QStringLiteral("..."));
        showROIParameters(m_selected.last());
    }
    const bool locked = templateLocked();
    if (!locked)
    {
        for (ovMTBase* tool : qAsConst(m_selected))
        {
            if (!tool->property("DefectDefined").toBool())
            {
                m_dialog->writeConditionProperties(tool, -1);
                changed = true;
            }
        }
    }
    if (m_dialog->isVisible())
    {
        m_dialog->initFromSelection();
        m_dialog->slotUpdateDialog();
    }
    if (locked)
    {
        groupsEnabled = false;
        changed = false;
    }
    setParameterGroupsEnabled(groupsEnabled);
    if (changed)
        rewriteTemplate();
    const ovImage* image = processingImage();
    gb_mt->setEnabled((isAdministrator() || (image && !image->isTemplate())) && !m_selected.isEmpty() &&
                      settingsEnabled);
    tb_restore->setEnabled(!locked);
}

void ovRibbon_VoidInspection::slotTemplateSelectionChanged()
{
    tb_settingsAlignment->setEnabled(isAdministrator());
    tb_createTemplate->setEnabled(isAdministrator());
    tb_restore->setEnabled(!templateLocked());
}

void ovRibbon_VoidInspection::slotAdminPermissionChanges(USER_LEVEL)
{
    const bool admin = isAdministrator();
    tb_settingsAlignment->setEnabled(admin);
    tb_createTemplate->setEnabled(admin);
    const ovImage* image = processingImage();
    if (!admin && (!image || image->isTemplate()))
        setParameterGroupsEnabled(false);
    tb_restore->setEnabled(!templateLocked());
}

void ovRibbon_VoidInspection::slotAlignmentSettings()
{
    // The settings of a template are opened only for an administrator.
    if (templateLocked())
    {
        ovLog::log(tr("Template is Locked."), 2);
        return;
    }
    ovCore_ImageManager::instance()->slotAlignmentSettings();
}

void ovRibbon_VoidInspection::slotSceneMouseMoved(ovSceneBase*, QGraphicsSceneMouseEvent* event)
{
    ovImage* image = processingImage();
    if (!event || cb_voidLabel->isChecked() || !image || !image->existingPixmapItem() ||
        event->buttons() != Qt::NoButton)
        return;
    const QPointF pos = image->existingPixmapItem()->mapFromScene(event->scenePos());
    m_lastMousePos = pos;
    for (ovMTBase* tool : image->measurementTools())
    {
        for (ovVoid* v : tool->voids())
        {
            QGraphicsRectItem* frame = v->rectItem();
            VAnnotationTextItem2* label = v->labelItem();
            if (!frame || !label)
                continue;
            if (frame->rect().contains(pos))
            {
                frame->setParentItem(tool->parentItem());
                label->setParentItems(tool->parentItem());
                frame->show();
                label->setVisible(true);
            }
            else if (!v->isSelected() && frame->isVisible())
            {
                if (frame->scene())
                    frame->scene()->removeItem(frame);
                frame->setParentItem(nullptr);
                label->setParentItems(nullptr);
                frame->hide();
                label->setVisible(false);
            }
        }
    }
}

void ovRibbon_VoidInspection::slotSceneMouseReleased(ovSceneBase*, QGraphicsSceneMouseEvent* event)
{
    ovImage* image = processingImage();
    if (!event || event->button() != Qt::LeftButton || !image || !image->existingPixmapItem())
        return;
    const QPointF pos = image->existingPixmapItem()->mapFromScene(event->scenePos());
    m_lastMousePos = pos;
    const bool erasing = tb_eraseRegion->isChecked();
    bool marked = false;
    for (ovMTBase* tool : image->measurementTools())
    {
        if (!tool->pointsRectInParent().contains(pos))
            continue;
        for (ovVoid* v : tool->voids())
        {
            if (!v->rect().adjusted(0, 0, 1, 1).contains(pos))
                continue;
            if (!erasing)
            {
                v->setSelected(!v->isSelected());
                continue;
            }
            // The judgement leaves out every void whose rectangle holds a mark.
            tool->addVoidMark(pos);
            marked = true;
            break;
        }
    }
    if (marked)
        slotInspect();
}

void ovRibbon_VoidInspection::slotRemoveVoidRegion()
{
    const Qt::CursorShape shape = tb_eraseRegion->isChecked() ? Qt::CrossCursor : Qt::ArrowCursor;
    if (ovCore_DisplayFramework::exists() && ovCore_DisplayFramework::instance()->mainView())
        ovCore_DisplayFramework::instance()->mainView()->setCursor(shape);
    setCursor(shape);
}

cv::Mat ovRibbon_VoidInspection::histogramPreview(const QString& changedControl)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (!manager->isActiveViewHistogramVisible())
        return cv::Mat();
    const QList<ovMTBase*> tools = manager->selectedMTs();
    if (tools.size() != 1)
        return cv::Mat();
    bool flatten = false;
    if (changedControl == QLatin1String("spin_bgFlatting"))
        flatten = true;
    else if (changedControl == QLatin1String("gb_useBGFlatten"))
        flatten = gb_useBGFlatten->isChecked();
    else if (changedControl != QLatin1String("spin_smoothSize") &&
             changedControl != QLatin1String("spin_smoothIteration") &&
             changedControl != QLatin1String("cb_defectIsWhite"))
        return cv::Mat();
    syncInspector();
    return inspector()->previewROI(tools.first(), flatten);
}

void ovRibbon_VoidInspection::slotPreviewFlattening()
{
    const QList<ovMTBase*> tools = ovCore_ImageManager::instance()->selectedMTs();
    if (!processingImage() || tools.size() != 1)
        return;
    syncInspector();
    (void)inspector()->previewROI(tools.first(), tools.first()->property("UseBGFlattening").toBool());
}

void ovRibbon_VoidInspection::slotUseImageAlignment()
{
    ovImage* image = processingImage();
    if (!image || !image->isTemplate())
        return;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (!manager->hasAlignmentSettings(image))
        manager->copyAlignmentSettings(image, nullptr);
    manager->updateTemplateInfo(image);
}

void ovRibbon_VoidInspection::slotSceneKeyPressEvent(ovSceneBase*, QKeyEvent* event)
{
    if (event && event->key() == Qt::Key_Escape)
    {
        if (ovCore_DisplayFramework::exists() && ovCore_DisplayFramework::instance()->mainView())
            ovCore_DisplayFramework::instance()->mainView()->setCursor(Qt::ArrowCursor);
        setCursor(Qt::ArrowCursor);
    }
}

// --- mask tools

void ovRibbon_VoidInspection::setMaskUsage(int bit, QCheckBox* box)
{
    const bool on = box->isChecked();
    const int maskBits = MT_USAGE_MASK_NO_VOID | MT_USAGE_MASK_VOID | MT_USAGE_MASK_SEGMENTED_VOID;
    m_selected = ovCore_ImageManager::instance()->selectedMTs();
    if (on)
    {
        blockParameterSignals(true);
        for (QCheckBox* other : {cb_setEntireAsVoidMask, cb_setEntireAsVoid, cb_setSegmentAsVoid})
            if (other != box)
                other->setChecked(false);
        blockParameterSignals(false);
    }
    for (ovMTBase* tool : qAsConst(m_selected))
    {
        int usage = tool->usage();
        usage = on ? ((usage & ~maskBits) | bit) : (usage & ~bit);
        tool->setUsage(usage == 0 ? MT_USAGE_VOID_INSPECTION : usage);
    }
    ovCore_ImageManager::instance()->updateActiveScene();
}

void ovRibbon_VoidInspection::slotSetAsMaskTool()
{
    if (templateLocked())
        return;
    setMaskUsage(MT_USAGE_MASK_NO_VOID, cb_setEntireAsVoidMask);
    setParameterGroupsEnabled(!cb_setEntireAsVoidMask->isChecked());
    rewriteTemplate();
    slotInspect();
}

void ovRibbon_VoidInspection::slotSetEntireAsVoidTool()
{
    if (templateLocked())
        return;
    setMaskUsage(MT_USAGE_MASK_VOID, cb_setEntireAsVoid);
    setParameterGroupsEnabled(!cb_setEntireAsVoid->isChecked());
    rewriteTemplate();
    slotInspect();
}

void ovRibbon_VoidInspection::slotSetSegmentedAsVoidTool()
{
    if (templateLocked())
        return;
    setMaskUsage(MT_USAGE_MASK_SEGMENTED_VOID, cb_setSegmentAsVoid);
    setParameterGroupsEnabled(true);
    slotInspect();
    rewriteTemplate();
}

// --- view

void ovRibbon_VoidInspection::slotShowVoidLabels()
{
    ovImage* image = processingImage();
    if (!image)
        return;
    const bool show = cb_voidLabel->isChecked();
    for (ovMTBase* tool : image->measurementTools())
        for (ovVoid* v : tool->voids())
        {
            v->setProperty("ForceShow", show);
            v->setSelected(show);
        }
}

void ovRibbon_VoidInspection::slotShowSumInfo()
{
    ovImage* image = processingImage();
    if (!image)
        return;
    image->setProperty("ShowSumInfo", cb_infoSum->isChecked());
    ovCore_ImageManager::instance()->emitImageStatusChanged(image);
    if (!templateLocked())
        rewriteTemplate();
}

void ovRibbon_VoidInspection::refreshDisplayedImage()
{
    inspector()->refreshDisplayedImage();
}

void ovRibbon_VoidInspection::updateDefectLayer()
{
    inspector()->updateDefectLayer();
}

// --- the condition dialog

void ovRibbon_VoidInspection::slotSetDefectSettings()
{
    if (m_dialog->isVisible())
    {
        if (!m_dialog->isActiveWindow())
            m_dialog->activateWindow();
    }
    else
    {
        const QList<ovMTBase*> selected = ovCore_ImageManager::instance()->selectedMTs();
        if (selected.isEmpty())
        {
            QMessageBox::warning(nullptr, tr("No Selected MTs"), tr("Please select MT."));
            return;
        }
        const int count = selected.first()->defectConditions().size();
        for (ovMTBase* tool : selected)
        {
            if (tool->defectConditions().size() != count)
            {
                QMessageBox::warning(this, tr("Too much selection"), tr("Please select 1 MT."));
                return;
            }
        }
        m_dialog->initFromSelection();
        m_dialog->slotUpdateDialog();
        m_dialog->show();
    }
    m_dialog->slotUpdateLock();
    const QRect frame = window()->geometry();
    QPoint at(frame.x() + frame.width() / 2, frame.y() + frame.height() / 4);
    // Beside the main window's middle, but never past the screen's edge: on a narrow screen the
    // dialog moves left and up until all of it can be seen.
    if (const QScreen* screen = window()->screen())
    {
        const QRect room = screen->availableGeometry();
        const QSize size = m_dialog->frameGeometry().size();
        at.setX(qMax(room.left(), qMin(at.x(), room.right() + 1 - size.width())));
        at.setY(qMax(room.top(), qMin(at.y(), room.bottom() + 1 - size.height())));
    }
    m_dialog->move(at);
}

// --- inspecting

QList<ovMTBase*> ovRibbon_VoidInspection::toolsToInspect() const
{
    QList<ovMTBase*> tools;
    if (ovImage* image = processingImage())
        for (ovMTBase* tool : image->measurementTools())
            if (!tool->isOverlayItem())
                tools << tool;
    return tools;
}

bool ovRibbon_VoidInspection::inspectCurrentImage()
{
    if (!processingImage())
        return false;
    startInspection(true);
    return true;
}

void ovRibbon_VoidInspection::slotInspect()
{
    startInspection(false);
}

void ovRibbon_VoidInspection::slotCancelInspection()
{
    if (m_run)
        ovVoidInspector::cancelRun(*m_run);
}

void ovRibbon_VoidInspection::startInspection(bool wait)
{
    ovImage* image = processingImage();
    if (!image)
        return;
    if (m_run)
    {
        // A change made while the ROIs are measured is inspected right after.
        m_inspectAgain = true;
        if (!wait)
            return;
        m_watcher.waitForFinished();
        finishInspection();
    }
    cb_voidLabel->blockSignals(true);
    cb_voidLabel->setChecked(false);
    cb_voidLabel->blockSignals(false);
    if (sender() == tb_inspect)
        endEraseMode();
    if (!isVoidFilterRangeValid())
    {
        QMessageBox::warning(nullptr, tr("Invalid Input value"),
                             tr("Check Input value. Minimum value can't be higher than Maximum value."));
        cb_maxSize->setEditText(generalNumber(cb_minSize->currentText().toDouble()));
        return;
    }
    syncInspector();
    if (inspector()->processingImage() != image)
        inspector()->setProcessingImage(image);
    const QList<ovMTBase*> tools = toolsToInspect();
    image->setVoidInspected(true);
    image->setVoidDefective(false);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    m_runStarted = QDateTime::currentMSecsSinceEpoch();
    m_run = tools.isEmpty() ? nullptr : inspector()->beginRun(tools, true);
    if (!m_run)
    {
        manager->emitImageStatusChanged(image);
        manager->emitImageInspected(image);
        emit sigInspectionFinished(true);
        return;
    }
    if (wait)
    {
        ovVoidInspector::measureRun(*m_run);
        finishInspection();
        return;
    }
    std::shared_ptr<ovVoidInspector::Run> run = m_run;
    m_watcher.setFuture(QtConcurrent::run([run] { ovVoidInspector::measureRun(*run); }));
    if (isVisible())
    {
        m_progress =
            new QProgressDialog(tr("Inspecting voids..."), tr("Cancel"), 0, ovVoidInspector::runSize(*m_run), window());
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setMinimumDuration(400);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        connect(m_progress, &QProgressDialog::canceled, this, &ovRibbon_VoidInspection::slotCancelInspection);
        m_progressTimer->start();
    }
}

void ovRibbon_VoidInspection::finishInspection()
{
    if (!m_run)
        return;
    std::shared_ptr<ovVoidInspector::Run> run = std::move(m_run);
    m_run.reset();
    m_progressTimer->stop();
    if (m_progress)
    {
        m_progress->deleteLater();
        m_progress = nullptr;
    }
    ovImage* image = processingImage();
    const bool completed = inspector()->completeRun(*run, false);
    if (completed && image)
    {
        ovLog::log(tr("Void Inspection time: %1 ms").arg(QDateTime::currentMSecsSinceEpoch() - m_runStarted), 0);
        image->setProperty("Time_InspectionFinished",
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        refreshDisplayedImage();
        ovCore_ImageManager::instance()->emitImageInspected(image);
    }
    else if (ovVoidInspector::isCancelled(*run))
    {
        ovLog::log(tr("Void inspection cancelled: the ROIs were left without results."), 1);
    }
    emit sigInspectionFinished(completed);
    if (m_inspectAgain)
    {
        m_inspectAgain = false;
        if (completed)
            QTimer::singleShot(0, this, &ovRibbon_VoidInspection::slotInspect);
    }
}

void ovRibbon_VoidInspection::slotApplyAndInspect()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QList<ovImage*> templates = manager->selectedTemplates();
    if (templates.size() != 1 || !processingImage())
        return;
    QElapsedTimer timer;
    timer.start();
    manager->applyTemplate(templates.first()->name());
    ovLog::log(QStringLiteral("ZuruvazizoZer applyTemplate:: %1 ms").arg(timer.elapsed()), 0);
    timer.restart();
    slotInspect();
    ovLog::log(QStringLiteral("ZuruvazizoZer inspection:: %1 ms").arg(timer.elapsed()), 0);
}

// --- the hand-off: single ROIs and clearing

void ovRibbon_VoidInspection::inspectROI(QObject* roi, bool insidePins)
{
    syncInspector();
    inspector()->inspectROI(roi, insidePins);
}

void ovRibbon_VoidInspection::inspectAllROIs(const QList<QObject*>& rois, int option)
{
    syncInspector();
    inspector()->inspectAllROIs(rois, option);
}

void ovRibbon_VoidInspection::clearVoidResults()
{
    inspector()->clearVoidResults();
}

void ovRibbon_VoidInspection::slotClear()
{
    slotClear(nullptr, false);
}

void ovRibbon_VoidInspection::slotClear(ovSceneProcessingBase* bas)
{
    slotClear(bas, false);
}

void ovRibbon_VoidInspection::slotClear(ovSceneProcessingBase* bas, bool fromPCB)
{
    const bool fromWidget = sender() && sender()->isWidgetType();
    endEraseMode();
    if (m_run)
    {
        ovVoidInspector::cancelRun(*m_run);
        m_watcher.waitForFinished();
        finishInspection();
    }
    ovSceneProcessingBase* scene = bas;
    ovImage* image = processingImage();
    if (!scene && ovCore_DisplayFramework::exists())
        scene = qobject_cast<ovSceneProcessingBase*>(ovCore_DisplayFramework::instance()->mainViewScene());
    if (bas)
        image = bas->image();
    if (scene)
        scene->slotClearDefectLayer();
    if (!image)
        return;
    if (fromWidget || fromPCB)
    {
        image->setVoidInspected(false);
        image->setVoidDefective(false);
        // A tool deleted with its parent must not be visited again.
        QList<QPointer<ovMTBase>> tools;
        for (ovMTBase* tool : image->measurementTools())
            tools << tool;
        for (const QPointer<ovMTBase>& tool : qAsConst(tools))
        {
            if (!tool)
                continue;
            tool->resetVoidResults(m_nonDefectColour);
            const QVariant usage(QStringLiteral("VoidAnnotations"));
            for (ovTextItem_Annotation* annotation : tool->annotations())
                if (annotation->property("Usage") == usage)
                    annotation->setVisible(false);
            tool->setProperty("AdditionalShowInfo", QString());
            tool->setProperty("IsDefect", false);
            if (image->kind() == ovImage::KindImage)
                ovCore_ImageManager::instance()->deleteMeasurementTool(tool);
        }
    }
    m_selected = ovCore_ImageManager::instance()->selectedMTs();
    emit image->sigDefectAreaChanged();
    emit sigClearDefects();
}

// --- export

void ovRibbon_VoidInspection::slotExportToExcel()
{
    m_exportMenu->hide();
    auto* action = qobject_cast<QAction*>(sender());
    const QString N = action ? action->objectName() : QString();
    QString filter, caption, defaultName, extension, debugText, message;
    if (N.contains(QLatin1String("CSV")))
    {
        filter = tr("CSV (*.csv)");
        caption = tr("Save to CSV File");
        defaultName = QStringLiteral("Board0.csv");
        extension = QStringLiteral("csv");
        message = tr("Extension should be CSV.");
    }
    else if (N.contains(QLatin1String("Excel")))
    {
        // The workbook is written in the .xlsx format that every current spreadsheet program
        // and the usual readers open; the old binary .xls is not written.
        filter = tr("XLSX (*.xlsx)");
        caption = tr("Save to XLSX File");
        defaultName = QStringLiteral("Board0.xlsx");
        extension = QStringLiteral("xlsx");
        message = tr("Extension should be XLSX.");
    }
    else
    {
        return;
    }
    ovSettings* s = settings();
    const QString file = m_chooseFile(caption, s->lastDir(0) + QLatin1Char('/') + defaultName, filter);
    if (file.isEmpty())
        return;
    if (!file.endsWith(extension))
    {
        ovLog::log(QStringLiteral("(slotExportToExcel) Extension should be %1.").arg(extension.toUpper()), 0);
        QMessageBox::information(nullptr, QString(), message, QMessageBox::Yes);
        return;
    }
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QList<ovImage*> images;
    if (N.contains(QLatin1String("All")))
        images = manager->allImages();
    else if (N.contains(QLatin1String("Selected")))
    {
        if (ovImage* first = manager->firstSelectedImage())
            images << first;
    }
    else
        return;
    if (images.isEmpty())
    {
        ovLog::log(QStringLiteral("(slotExportToExcel) images count is 0"), 0);
        return;
    }
    s->setLastDir(0, QFileInfo(file).absolutePath());
    const ovVoidResultExport::Table table = ovVoidResultExport::table(images);
    QString error;
    const bool written = extension == QLatin1String("csv") ? ovVoidResultExport::writeCsv(table, file, &error)
                                                           : ovVoidResultExport::writeXlsx(table, file, &error);
    if (written)
        ovLog::log(tr("Void results written: %1").arg(QDir::toNativeSeparators(file)), 1);
    else
    {
        ovLog::log(tr("Unable to save file %1: %2").arg(QDir::toNativeSeparators(file), error), 2);
        QMessageBox::information(nullptr, tr("Unable to save file"), error);
    }
}

void ovRibbon_VoidInspection::slotVoidEditing()
{
    if (!m_voidEditor)
    {
        m_voidEditor = new ovVoidEditor();
        connect(m_voidEditor, &ovVoidEditor::sigFinishVoidEditing, this, &ovRibbon_VoidInspection::slotFinishVoidEditing);
        connect(this, &ovRibbon_VoidInspection::sigClearDefects, m_voidEditor, &ovVoidEditor::slotClearDefect);
    }
    m_voidEditor->setProcessingImage(ovCore_ImageManager::instance()->processingImage());
    m_voidEditor->showEditor();
}

void ovRibbon_VoidInspection::slotFinishVoidEditing(cv::Mat& mask)
{
    ovImage* image = ovCore_ImageManager::instance()->processingImage();
    if (!image || mask.empty())
        return;
    syncInspector();
    if (inspector()->processingImage() != image)
        inspector()->setProcessingImage(image);
    inspector()->reinspectWithEditedVoidMask(mask);
}

void ovRibbon_VoidInspection::slotDockVisibleChanged(ovDockBase* dock, bool visible)
{
    if (!dock || dock->objectName() != QLatin1String("VoidPlotting"))
        return;
    const QSignalBlocker blocker(tb_statistics);
    tb_statistics->setChecked(visible);
}

void ovRibbon_VoidInspection::slotExportSetting()
{
    ovReportWidgetManager::instance()->mtReportFormat()->exec();
}
