// The VOID INSPECTION tab's form: its widgets built in code the way a Designer form is, their
// texts, the lists of parameter widgets and the connections of their edits.
#include "ribbons/ovRibbonHelpers.h"
#include "ribbons/ovRibbon_VoidInspection.h"
#include "ribbons/ovRibbon_VoidInspection_Helpers.h"

#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ovVoidTabHelpers;

// --- form

void ovRibbon_VoidInspection::setupUi()
{
    // A name given by the code that created the tab is kept; the default is set only when there is
    // none.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovRibbon_VoidInspection"));
    resize(2262, 121);
    setMinimumWidth(200);
    horizontalLayout = new QHBoxLayout(this);
    setNamed(horizontalLayout, "horizontalLayout");
    // The tab has to show every control unclipped on a 1600 pixel wide screen: the groups sit
    // close together and their frames keep only a thin margin around the controls.
    // The last group keeps clear of the screen's right edge, where its frame otherwise fell on
    // the last pixel and read as cut.
    horizontalLayout->setSpacing(1);
    horizontalLayout->setContentsMargins(2, 0, 1, 0);

    // Makes one framed group with its grid and appends it to the tab's row, so the order of the
    // calls below is the order of the groups from left to right. The object names matter:
    // retranslateUi() finds several groups and labels by them.
    auto group = [&](const char* name, const char* layoutName, int spacing) {
        auto* box = new QGroupBox(this);
        setNamed(box, name);
        auto* grid = new QGridLayout(box);
        setNamed(grid, layoutName);
        grid->setSpacing(spacing);
        grid->setContentsMargins(2, 1, 2, 1);
        horizontalLayout->addWidget(box);
        return qMakePair(box, grid);
    };
    auto label = [](QWidget* parent, const char* name) {
        auto* l = new QLabel(parent);
        setNamed(l, name);
        return l;
    };
    // The range has to be set before the value. A new QSpinBox accepts 0 to 99, so a start value
    // of 255, as for spin_bgFlattingTo, would be cut to 99 if it were set first.
    auto spin = [](QWidget* parent, const char* name, int lo, int hi, int value) {
        auto* s = new QSpinBox(parent);
        setNamed(s, name);
        s->setRange(lo, hi);
        s->setValue(value);
        return s;
    };
    // An editable list: the user may pick an entry or type a value, and a typed value confirmed
    // with Return is added at the top. Without the completer, typing the first digits of a listed
    // number does not fill in the rest.
    auto filterBox = [](QWidget* parent, const char* name) {
        auto* c = new QComboBox(parent);
        setNamed(c, name);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::InsertAtTop);
        c->setCompleter(nullptr);
        c->addItems(filterItems());
        return c;
    };
    // The button gets no text here; retranslateUi() sets it, so that a change of language can set
    // it again.
    auto toolButton = [](QWidget* parent, const char* name, const QIcon& i) {
        auto* b = new QToolButton(parent);
        setNamed(b, name);
        b->setIcon(i);
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        return b;
    };
    // The buttons of the command groups stand two to a column, their text beside a smaller icon.
    auto besideIcon = [](QToolButton* b) {
        b->setIconSize(QSize(20, 20));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        return b;
    };

    auto mt = group("gb_mt", "gridLayout_9", 2);
    gb_mt = mt.first;
    // The group is held to 50 pixels, which is narrower than its check box texts may need; the
    // tool tips set in retranslateUi() repeat those texts in full.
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
    // The start values in this method are set without any connection being made here. Connecting
    // the parameter signals earlier would make each of these setters that changes a value start an
    // inspection.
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
    // Two empty entries reserve indexes 0 and 1, and retranslateUi() writes their texts in place.
    // The entries must exist before it runs, because setItemText() does nothing for an index that
    // is not there.
    cb_algorithm->addItems({QString(), QString()});
    spin_bgFlatting = spin(gb_useBGFlatten, "spin_bgFlatting", 0, 255, 25);
    // The lower limit may be negative and the upper one may go past 255, so the two limits can
    // reach beyond the range of an 8-bit grey value.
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
    // Radio buttons with the same parent normally exclude each other. That is turned off for this
    // pair, and the click handlers in connectParameterSignals() keep the two opposite instead.
    // Code that sets one of them with setChecked() therefore has to set the other as well.
    rb_fixedThreshold->setAutoExclusive(false);
    spin_thLower = spin(gb_useGlobalThresholding, "spin_thLower", 0, 255, 15);
    rb_autoThreshold = new QRadioButton(gb_useGlobalThresholding);
    setNamed(rb_autoThreshold, "rb_autoThreshold");
    rb_autoThreshold->setAutoExclusive(false);
    rb_autoThreshold->setChecked(true);
    spin_thresholdOffset = new QDoubleSpinBox(gb_useGlobalThresholding);
    setNamed(spin_thresholdOffset, "spin_thresholdOffset");
    // Decimals and range come before the value. The default range of a QDoubleSpinBox starts at 0,
    // so negative offsets are possible only because of the setRange() call.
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
    // A checkable group box disables the widgets inside it while it is unchecked. The thickness
    // and the Auto box thus start disabled, and the title's check box turns the whole step on or
    // off.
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
    // Both size limits use the same list of entries and accept typed values. The unit labels
    // beside them are kept as members, while the captions are only found by name later.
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
    // This inner group is not kept in a member. retranslateUi() looks it up by the name
    // groupBox_3, so the name must stay the same in both places.
    auto* groupBox_3 = new QGroupBox(gb_verifyROI);
    setNamed(groupBox_3, "groupBox_3");
    auto* gridLayout_13 = new QGridLayout(groupBox_3);
    setNamed(gridLayout_13, "gridLayout_13");
    gridLayout_13->setSpacing(6);
    spin_meanMin = new QDoubleSpinBox(groupBox_3);
    setNamed(spin_meanMin, "spin_meanMin");
    // No range is set for the two mean limits, so Qt's default applies, from 0 to about 100. The
    // start values 7.0 and 50.0 lie inside it.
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
    tb_batch = toolButton(inspection.first, "tb_batch",
                          icon(QStringLiteral(":/ORVI/Icons/board/options32.svg"), QStyle::SP_FileDialogListView));
    // This has to follow toolButton(), which sets a 32 pixel icon with the text under it;
    // besideIcon() replaces both, so that two buttons fit one above the other.
    besideIcon(tb_inspect);
    besideIcon(tb_batch);
    inspection.second->setSpacing(2);
    inspection.second->addWidget(tb_inspect, 0, 0);
    inspection.second->addWidget(tb_batch, 1, 0);

    auto editor = group("groupBox_7", "gridLayout_8", 6);
    tb_clear = toolButton(editor.first, "tb_clear",
                          icon(QStringLiteral(":/ORVI/Icons/clear32.svg"), QStyle::SP_DialogResetButton));
    tb_editor =
        toolButton(editor.first, "tb_editor",
                   icon(QStringLiteral(":/ORVI/Icons/inspection/editor.svg"), QStyle::SP_FileDialogDetailedView));
    tb_eraseRegion =
        toolButton(editor.first, "tb_eraseRegion",
                   icon(QStringLiteral(":/ORVI/Icons/FatCow_Icons32x32/draw_eraser.svg"), QStyle::SP_TrashIcon));
    // Being checkable, the button stays pressed after a click and shows that erasing is switched
    // on.
    tb_eraseRegion->setCheckable(true);
    for (QToolButton* b : {tb_clear, tb_editor, tb_eraseRegion})
        besideIcon(b);
    editor.second->setSpacing(2);
    editor.second->addWidget(tb_clear, 0, 1);
    editor.second->addWidget(tb_editor, 1, 1);
    editor.second->addWidget(tb_eraseRegion, 0, 2);

    auto view = group("groupBox_6", "gridLayout_14", 2);
    // The two colour buttons have neither icon nor text. Their face is the background painted by
    // setDefectColor() and setNonDefectColor(), and the minimum width keeps them from shrinking to
    // a sliver.
    tb_defectColor = new QToolButton(view.first);
    setNamed(tb_defectColor, "tb_defectColor");
    tb_defectColor->setMinimumWidth(24);
    // 128 of 255 is about half transparent, the same value loadLayerColorsFromImage() falls back
    // to when an image holds no alpha.
    spin_defectAlpha = spin(view.first, "spin_defectAlpha", 0, 255, 128);
    tb_nondefectColor = new QToolButton(view.first);
    setNamed(tb_nondefectColor, "tb_nondefectColor");
    tb_nondefectColor->setMinimumWidth(24);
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
    // The check boxes span both rows, beside the two colour rows, and the statistics button does
    // the same in the next column.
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
    besideIcon(tb_defectSettings);
    besideIcon(tb_createTemplate);
    settingsGroup.second->addWidget(tb_defectSettings, 0, 0);
    settingsGroup.second->addWidget(tb_createTemplate, 1, 0);
    settingsGroup.second->addWidget(tb_restore, 0, 1);
    settingsGroup.second->addWidget(tb_settingsAlignment, 1, 1);

    auto results = group("groupBox_5", "gridLayout_12", 2);
    tb_exportExcel = toolButton(results.first, "tb_exportExcel",
                                icon(QStringLiteral(":/ORVI/Icons/board/export.png"), QStyle::SP_DialogSaveButton));
    results.second->addWidget(tb_exportExcel, 0, 0);

    // The stretching spacer takes up the spare width, so the groups stay together on the left. It
    // has to be the last item in the row.
    horizontalLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Every widget must exist by now, because the lookups by name in retranslateUi() use their
    // results without a null test.
    retranslateUi();
    cb_minSize->setCurrentIndex(0);
    cb_maxSize->setCurrentIndex(0);
    cb_blackBoundary->setCurrentIndex(0);
}

// Runs once from setupUi() and again at each change of language, so it may only set texts and
// sizes that can be set repeatedly; creating widgets or connections here would double them. Labels
// without a member are found by object name, and a name changed in setupUi() but not here gives a
// null pointer.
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
    // Changing the text in place keeps the selected index. Clearing and refilling the list would
    // emit currentIndexChanged and so start an inspection on every change of language.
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
    // U+00B2 is the superscript two: the filter limits are areas in square pixels. The unit is the
    // same in every language, so it does not go through tr().
    lb_maxSize_2->setText(QStringLiteral("px") + QChar(0x00B2));
    lb_minSize_2->setText(QStringLiteral("px") + QChar(0x00B2));
    gb_verifyROI->setTitle(tr("Verify ROI"));
    gb_verifyROI->findChild<QGroupBox*>(QStringLiteral("groupBox_3"))->setTitle(tr("Gray Difference"));
    auto* minLabel = gb_verifyROI->findChild<QLabel*>(QStringLiteral("label_13"));
    minLabel->setText(tr("Min"));
    minLabel->setToolTip(tr("Standard Deviation"));
    gb_verifyROI->findChild<QLabel*>(QStringLiteral("label_3"))->setText(tr("Max"));
    gb_useBlackBoundary->setTitle(tr("Black Boundary"));
    // The markup belongs to the source text that tr() looks up, so changing even a tag here loses
    // the existing translation.
    gb_useBlackBoundary->findChild<QLabel*>(QStringLiteral("lb_blackBoundary"))
        ->setText(tr("<html><head/><body><p>Pixel :</p></body></html>"));
    gb_useBlackBoundary->findChild<QLabel*>(QStringLiteral("lb_maxSize_4"))->setText(QStringLiteral("px"));
    findChild<QGroupBox*>(QStringLiteral("groupBox_4"))->setTitle(tr("Inspection"));
    tb_inspect->setText(tr("Inspect"));
    // The menu arrow beside the text takes room that the tab's style sheet leaves out of the
    // button's own size; without it the text is elided.
    ovRibbonHelpers::fitMenuButton(tb_inspect);
    // Once the style sheet is applied (a change of language after the tab was shown), its style
    // gives the arrow's column no width at all: the application's style says how wide it is.
    if (tb_inspect->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, tb_inspect) == 0)
    {
        const int arrow = QApplication::style()->pixelMetric(QStyle::PM_MenuButtonIndicator);
        // The text is measured after setText(), so the width suits the current language. With a 20
        // pixel icon, a text of 50 and an arrow of 16, the minimum becomes 20 + 50 + 16 + 12 = 98
        // pixels. qMax() keeps a larger minimum that is already set, so this step widens the
        // button but does not narrow it.
        const int text = tb_inspect->fontMetrics().horizontalAdvance(tb_inspect->text());
        // The icon, the text and the arrow, with the frame's few pixels on either side.
        tb_inspect->setMinimumWidth(
            qMax(tb_inspect->minimumWidth(), tb_inspect->iconSize().width() + text + arrow + 12));
    }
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
    // One text for both lines: a language puts the words in its own order.
    tb_createTemplate->setText(tr("Create\nTemplate"));
    tb_createTemplate->setToolTip(tr("Create a Template from current displaying image"));
    tb_restore->setText(tr("Restore"));
    tb_restore->setToolTip(tr("Restore Parameters as default"));
    tb_settingsAlignment->setText(tr("Alignment"));
    // The two lines are translated separately and joined with a line break, so each one needs its
    // own entry in a translation.
    tb_settingsAlignment->setToolTip(tr("Alignment settings for Template") + QLatin1Char('\n') +
                                     tr("(Select a Template to enable this option)"));
    findChild<QGroupBox*>(QStringLiteral("groupBox_5"))->setTitle(tr("Results"));
    tb_exportExcel->setText(tr("Export"));
    ovRibbonHelpers::fitMenuButton(tb_exportExcel);
}

void ovRibbon_VoidInspection::changeEvent(QEvent* event)
{
    // Qt delivers LanguageChange when a translator is installed or removed. The texts are renewed
    // first, since the combo boxes below must measure the new words; every event, handled here or
    // not, then goes on to QWidget.
    if (event->type() == QEvent::LanguageChange)
    {
        retranslateUi();
        // The keys of m_actions are the untranslated source texts, which is why they can be
        // translated afresh each time, whatever language the actions show now. A key must consist
        // of Latin-1 characters, as toLatin1() cannot carry others. The temporary byte array lives
        // until the end of the statement, long enough for tr().
        for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it)
            it.value()->setText(tr(it.key().toLatin1().constData()));
        // A combo box keeps the width of the texts it first showed: it measures its items again
        // (the words of another language are longer or shorter).
        for (QComboBox* box : findChildren<QComboBox*>())
        {
            // Setting the policy a box already has does nothing, so it is switched to a different
            // one and back, which drops the remembered size. AdjustToContents goes through
            // AdjustToContentsOnFirstShow, and any other policy goes through AdjustToContents; in
            // both cases the box ends with the policy it had.
            const QComboBox::SizeAdjustPolicy policy = box->sizeAdjustPolicy();
            box->setSizeAdjustPolicy(policy == QComboBox::AdjustToContents ? QComboBox::AdjustToContentsOnFirstShow
                                                                           : QComboBox::AdjustToContents);
            box->setSizeAdjustPolicy(policy);
        }
    }
    QWidget::changeEvent(event);
}

// Escape gives the arrow cursor back to the main view and to the tab itself. The framework is
// asked with exists() before instance() is used, and a missing main view is passed over, so the
// tab's own cursor is reset in either case.
void ovRibbon_VoidInspection::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
    {
        if (ovCore_DisplayFramework::exists() && ovCore_DisplayFramework::instance()->mainView())
            ovCore_DisplayFramework::instance()->mainView()->setCursor(Qt::ArrowCursor);
        setCursor(Qt::ArrowCursor);
    }
}

// The widgets that blockParameterSignals() silences. A new parameter widget has to be added here,
// or loading values into it would emit signals as if the user had edited it. The alpha boxes and
// the contour check box are listed because loadLayerColorsFromImage() sets them. Of the groups,
// only the checkable ones appear, as their check mark is itself a parameter.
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

// These are the groups switched on and off as a whole. Unlike parameterWidgets(), the list also
// holds the two groups without a check box of their own, gb_smooth and gb_useGlobalThresholding.
// gb_mt is not in it, so setParameterGroupsEnabled() leaves that group as it is.
QList<QGroupBox*> ovRibbon_VoidInspection::parameterGroups() const
{
    return {gb_smooth,          gb_useBGFlatten, gb_useGlobalThresholding, gb_useContourIndent,
            gb_useDefectFilter, gb_verifyROI,    gb_useBlackBoundary};
}

// Wrap a batch of setters in a call with true and one with false. blockSignals() is a plain
// switch, not a counter: if two such pairs are nested, the inner false already lets signals
// through for the rest of the outer one. Changes made while blocked are not reported afterwards,
// so the caller has to start whatever should follow them.
void ovRibbon_VoidInspection::blockParameterSignals(bool block)
{
    for (QWidget* w : parameterWidgets())
        w->blockSignals(block);
}

// Disabling a group disables everything inside it. When a checkable group is enabled again while
// unchecked, Qt keeps its contents disabled, so the user's choice of steps survives.
void ovRibbon_VoidInspection::setParameterGroupsEnabled(bool enabled)
{
    for (QGroupBox* g : parameterGroups())
        g->setEnabled(enabled);
}

// Call this once, after setupUi(): the widgets must exist, and a second call would connect each
// lambda again and run the slot twice for each edit.
void ovRibbon_VoidInspection::connectParameterSignals()
{
    // The lambda takes no arguments, and Qt drops those a signal carries, so one handler serves
    // int, double and bool signals alike. With this as the context object, the connections end
    // when the tab is destroyed.
    auto changed = [this] { slotParameterChangedAndInspect(); };
    connect(spin_smoothSize, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    connect(spin_smoothIteration, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    connect(cb_defectIsWhite, &QCheckBox::stateChanged, this, changed);
    // clicked is emitted for the user's action only, not for setChecked(). valueChanged,
    // stateChanged and currentIndexChanged also fire when code changes the value, and for those
    // blockParameterSignals() is needed while values are loaded.
    connect(gb_useBGFlatten, &QGroupBox::clicked, this, changed);
    connect(cb_algorithm, QOverload<int>::of(&QComboBox::currentIndexChanged), this, changed);
    connect(spin_bgFlatting, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    connect(spin_bgFlattingFrom, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    connect(spin_bgFlattingTo, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    // The button already has its new state when clicked arrives, and the other one is set to the
    // opposite. With Auto on, a click on Fixed turns Fixed on and Auto off; a second click on
    // Fixed turns it off and Auto on again. One of the two is thus on after every click. The
    // partner's signals are blocked so that its change is not reported separately, and the
    // inspection slot is called once.
    connect(rb_fixedThreshold, &QRadioButton::clicked, this, [this] {
        rb_autoThreshold->blockSignals(true);
        rb_autoThreshold->setChecked(!rb_fixedThreshold->isChecked());
        rb_autoThreshold->blockSignals(false);
        slotParameterChangedAndInspect();
    });
    // The mirror image of the handler above: a click on Auto decides the state of Fixed.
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
    // textActivated reports an entry the user chose, editTextChanged any change of the text, typed
    // or set by code. Choosing a different entry changes the text too, so a single choice can call
    // both slots.
    for (QComboBox* box : {cb_maxSize, cb_minSize, cb_blackBoundary})
    {
        connect(box, &QComboBox::textActivated, this, &ovRibbon_VoidInspection::slotChangedComboBoxValue);
        connect(box, &QComboBox::editTextChanged, this, &ovRibbon_VoidInspection::slotVoidFilterEditTextChanged);
    }
}

// Searches by object name, not by the map's key, which is the source text shown to the user. The
// result is nullptr when no action has the name, and callers must test for it; if two shared a
// name, the first in the container's order would be returned.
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
    // Replaces the chooser set before. The function is taken by value and moved, so the tab holds
    // its own copy, and anything the function captures by reference must live as long as it is
    // stored here.
    m_chooseFile = std::move(chooser);
}
