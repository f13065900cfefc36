/*
 * Builds the MEASURE ribbon tab and keeps its controls and the selected measurement tools in step,
 * in both directions. When the selection changes, slotSetMTSelected copies a single tool's values
 * into the controls with their signals blocked, so that showing a value does not write it back.
 * When the user works a control, its slot reads the control and hands the value to the selected
 * tools through forSelected. The controls, with m_infoFont and m_infoColor, also hold the settings
 * that applyInfoSettings gives a tool and that saveSettings and restoreSettings carry between
 * sessions. A locked template as the processing image disables the editing groups.
 */
#include "ribbons/ovRibbon_Measurement.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovVoid.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovMTPoint.h"
#include "ribbons/ovRibbonHelpers.h"
#include "views/ovCore_DisplayFramework.h"

using namespace ovRibbonHelpers;

// Each of these three, when set, takes the place of a modal dialog. The colour and font prompts
// receive the current value by reference, may change it, and return false to cancel; the warning
// prompt receives the title and the text.
std::function<bool(QColor&)> ovRibbon_Measurement::colourPrompt;
std::function<bool(QFont&)> ovRibbon_Measurement::fontPrompt;
std::function<void(const QString&, const QString&)> ovRibbon_Measurement::warningPrompt;

namespace {
// The point kind that slotChangeRotation looks for: a tool without such a point is not turned.
const int kRotationHandleKind = 16;
// The warning text, the replacement "128" and the largest entry of the size list repeat this
// number, so all of them have to change together.
const int kMaxFontSize = 128;

// Gives the stored form red_green_blue_alpha, so opaque red becomes 255_0_0_255. restoreSettings
// splits it at the underscores and accepts exactly four parts.
QString colourKey(const QColor& c)
{
    return QStringLiteral("%1_%2_%3_%4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Decides only what showRotation displays and enables; slotChangeRotation goes by the presence of
// a rotation handle instead.
bool hasRotation(int typeId)
{
    // Circle, rectangle, circle from three points and circle from centre turn.
    return typeId == 3 || typeId == 4 || typeId == 5 || typeId == 14;
}

// The 3-D surface plot covers a rectangular region only.
bool canPlot3D(const ovMTBase* tool)
{
    // The null test lets callers pass a tool they have not checked.
    return tool && tool->typeId() == 4;
}
} // namespace

ovRibbon_Measurement::ovRibbon_Measurement(QWidget* parent) : ovRibbonBase(parent)
{
    // Has to come before setupUi, which ends in retranslateUi, and that writes this font's family
    // on the font button.
    m_infoFont = QFont(QStringLiteral("Helvetica [Cronyx]"), 12);
    setupUi();
    cb_aap->hide();
    gb_parameters->hide();
    showInfoColor(m_infoColor);
    showInfoFont(m_infoFont);

    // The connections follow the setup, so the initial values set there (precision 1, annotations
    // on) do not run any slot.
    connect(le_name, &QLineEdit::returnPressed, this, &ovRibbon_Measurement::slotChangeName);
    // For both editable boxes the text signal only cleans what is being typed; the tools change on
    // activated.
    connect(cb_rotate, &QComboBox::editTextChanged, this, &ovRibbon_Measurement::slotChangeRotationText);
    connect(cb_rotate, QOverload<int>::of(&QComboBox::activated), this, &ovRibbon_Measurement::slotChangeRotation);
    // One signal drives two slots, and Qt calls them in the order of connection: the first sets
    // the flag and may notify, the second sets it again without notifying and then calls
    // followTemplate.
    connect(cb_infoAnnotations, &QCheckBox::stateChanged, this, &ovRibbon_Measurement::slotSetShowAnnotations);
    connect(cb_infoAnnotations, &QCheckBox::stateChanged, this, &ovRibbon_Measurement::slotChangeShowInfoAnnotation);
    connect(cb_infoID, &QCheckBox::stateChanged, this, &ovRibbon_Measurement::slotChangeShowInfoID);
    connect(cb_infoName, &QCheckBox::stateChanged, this, &ovRibbon_Measurement::slotChangeShowInfoName);
    connect(cb_infoCenter, &QCheckBox::stateChanged, this, &ovRibbon_Measurement::slotChangeShowInfoCenter);
    connect(cb_infoBounding, &QCheckBox::stateChanged, this, &ovRibbon_Measurement::slotChangeShowInfoBounding);
    connect(tb_infoFont, &QToolButton::clicked, this, &ovRibbon_Measurement::slotChangeInfoFont);
    connect(tb_infoColor, &QToolButton::clicked, this, &ovRibbon_Measurement::slotChangeInfoColor);
    connect(cb_infoFontSize, &QComboBox::editTextChanged, this, &ovRibbon_Measurement::slotChangeInfoFontSizeText);
    connect(cb_infoFontSize, QOverload<int>::of(&QComboBox::activated), this,
            &ovRibbon_Measurement::slotChangeInfoFontSize);
    connect(spin_infoPrecision, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ovRibbon_Measurement::slotChangeShowInfoPrecision);
    connect(tb_editID, &QToolButton::clicked, this, &ovRibbon_Measurement::slotEditMTID);
    connect(tb_plot3D, &QToolButton::clicked, this, &ovRibbon_Measurement::slotPlotSurface);
    // Both buttons share one slot, which tells them apart by the sender's object name.
    connect(btn_showMTInfo, &QPushButton::clicked, this, &ovRibbon_Measurement::slotShowDockPanel);
    connect(btn_showMTUsage, &QPushButton::clicked, this, &ovRibbon_Measurement::slotShowDockPanel);
    // Nothing is selected yet; slotSetMTSelected enables the groups once there is a tool to edit.
    setEditorsEnabled(false);
}

ovRibbon_Measurement::~ovRibbon_Measurement() = default;

namespace {
// Creates a titled group with its grid and hands the grid back through the reference. The parent
// owns the box and the box owns the grid, but the caller still has to add the box to the ribbon's
// layout. The side margins come from the style, while top and bottom are fixed to keep the ribbon
// low.
QGroupBox* makeGroup(QWidget* parent, const char* name, QGridLayout*& grid, const char* gridName)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    grid = new QGridLayout(box);
    grid->setObjectName(QString::fromLatin1(gridName));
    grid->setSpacing(2);
    const int side = box->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    grid->setContentsMargins(side, 9, side, 2);
    return box;
}
} // namespace

// Creates every control of the tab, to be run once from the constructor. Texts are left to
// retranslateUi, and the object names matter beyond styling, since slotShowDockPanel compares
// them.
void ovRibbon_Measurement::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovRibbon_Measurement"));
    resize(1138, 104);
    setMinimumSize(200, 0);
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(9, 0, 9, 0);

    groupBox_3 = makeGroup(this, "groupBox_3", gridLayout, "gridLayout");
    label_4 = new QLabel(groupBox_3);
    label_4->setObjectName(QStringLiteral("label_4"));
    gridLayout->addWidget(label_4, 0, 0);
    le_id = new QLineEdit(groupBox_3);
    le_id->setObjectName(QStringLiteral("le_id"));
    le_id->setEnabled(false);
    le_id->setFocusPolicy(Qt::NoFocus);
    gridLayout->addWidget(le_id, 0, 1);
    tb_editID = new QToolButton(groupBox_3);
    tb_editID->setObjectName(QStringLiteral("tb_editID"));
    gridLayout->addWidget(tb_editID, 0, 2);
    label = new QLabel(groupBox_3);
    label->setObjectName(QStringLiteral("label"));
    gridLayout->addWidget(label, 1, 0);
    le_type = new QLineEdit(groupBox_3);
    le_type->setObjectName(QStringLiteral("le_type"));
    le_type->setEnabled(false);
    le_type->setFocusPolicy(Qt::NoFocus);
    gridLayout->addWidget(le_type, 1, 1, 1, 4);
    label_5 = new QLabel(groupBox_3);
    label_5->setObjectName(QStringLiteral("label_5"));
    gridLayout->addWidget(label_5, 2, 0);
    le_name = new QLineEdit(groupBox_3);
    le_name->setObjectName(QStringLiteral("le_name"));
    le_name->setFocusPolicy(Qt::ClickFocus);
    gridLayout->addWidget(le_name, 2, 1, 1, 4);
    horizontalLayout->addWidget(groupBox_3);

    groupBox_2 = makeGroup(this, "groupBox_2", gridLayout_4, "gridLayout_4");
    label_2 = new QLabel(groupBox_2);
    label_2->setObjectName(QStringLiteral("label_2"));
    gridLayout_4->addWidget(label_2, 0, 0);
    cb_rotate = new QComboBox(groupBox_2);
    cb_rotate->setObjectName(QStringLiteral("cb_rotate"));
    cb_rotate->setEditable(true);
    cb_rotate->setFixedWidth(80);
    cb_rotate->setMaxVisibleItems(20);
    // Typed angles are not added to the list, and without a completer a partly typed number is not
    // extended to a listed one.
    cb_rotate->setInsertPolicy(QComboBox::NoInsert);
    cb_rotate->setCompleter(nullptr);
    // Gives 13 entries, from -180° to 180° in steps of 30.
    for (int angle = -180; angle <= 180; angle += 30)
        cb_rotate->addItem(QStringLiteral("%1°").arg(angle));
    gridLayout_4->addWidget(cb_rotate, 0, 1);
    cb_aap = new QCheckBox(groupBox_2);
    cb_aap->setObjectName(QStringLiteral("cb_aap"));
    gridLayout_4->addWidget(cb_aap, 1, 0, 1, 2);
    horizontalLayout->addWidget(groupBox_2);

    gb_annotations = makeGroup(this, "gb_annotations", gridLayout_2, "gridLayout_2");
    cb_infoID = new QCheckBox(gb_annotations);
    cb_infoID->setObjectName(QStringLiteral("cb_infoID"));
    gridLayout_2->addWidget(cb_infoID, 1, 0);
    cb_infoCenter = new QCheckBox(gb_annotations);
    cb_infoCenter->setObjectName(QStringLiteral("cb_infoCenter"));
    gridLayout_2->addWidget(cb_infoCenter, 1, 1);
    cb_infoName = new QCheckBox(gb_annotations);
    cb_infoName->setObjectName(QStringLiteral("cb_infoName"));
    gridLayout_2->addWidget(cb_infoName, 2, 0);
    cb_infoBounding = new QCheckBox(gb_annotations);
    cb_infoBounding->setObjectName(QStringLiteral("cb_infoBounding"));
    gridLayout_2->addWidget(cb_infoBounding, 2, 1);
    cb_infoAnnotations = new QCheckBox(gb_annotations);
    cb_infoAnnotations->setObjectName(QStringLiteral("cb_infoAnnotations"));
    cb_infoAnnotations->setChecked(true);
    gridLayout_2->addWidget(cb_infoAnnotations, 3, 0);
    horizontalLayout->addWidget(gb_annotations);

    groupBox_4 = makeGroup(this, "groupBox_4", gridLayout_5, "gridLayout_5");
    tb_infoFont = new QToolButton(groupBox_4);
    tb_infoFont->setObjectName(QStringLiteral("tb_infoFont"));
    tb_infoFont->setMinimumHeight(20);
    tb_infoFont->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    gridLayout_5->addWidget(tb_infoFont, 0, 0, 1, 2);
    cb_infoFontSize = new QComboBox(groupBox_4);
    cb_infoFontSize->setObjectName(QStringLiteral("cb_infoFontSize"));
    cb_infoFontSize->setEditable(true);
    cb_infoFontSize->setMaxVisibleItems(20);
    // Pressing Enter on a typed size puts it at index 0; slotChangeInfoFontSize relies on that to
    // recognise the entry and take it out again.
    cb_infoFontSize->setInsertPolicy(QComboBox::InsertAtTop);
    cb_infoFontSize->setCompleter(nullptr);
    cb_infoFontSize->setToolTip(QString());
    // The order matters in two places: "128 pt" must stay first, because slotChangeInfoFontSize
    // takes any other text at index 0 for a typed one, and "12 pt" must stay at index 8, the
    // fallback of showFontSize.
    for (int size : {128, 72, 48, 36, 24, 20, 16, 14, 12, 10, 8, 6, 5, 4, 3, 2})
        cb_infoFontSize->addItem(QStringLiteral("%1 pt").arg(size));
    gridLayout_5->addWidget(cb_infoFontSize, 1, 0);
    tb_infoColor = new QToolButton(groupBox_4);
    tb_infoColor->setObjectName(QStringLiteral("tb_infoColor"));
    tb_infoColor->setMinimumSize(20, 20);
    tb_infoColor->setCursor(Qt::PointingHandCursor);
    gridLayout_5->addWidget(tb_infoColor, 1, 1);
    horizontalLayout->addWidget(groupBox_4);

    groupBox_5 = makeGroup(this, "groupBox_5", gridLayout_6, "gridLayout_6");
    label_3 = new QLabel(groupBox_5);
    label_3->setObjectName(QStringLiteral("label_3"));
    gridLayout_6->addWidget(label_3, 0, 0);
    spin_infoPrecision = new QSpinBox(groupBox_5);
    spin_infoPrecision->setObjectName(QStringLiteral("spin_infoPrecision"));
    // The spin box clamps to this range, so a value set from a tool or from the settings ends
    // between 0 and 5.
    spin_infoPrecision->setRange(0, 5);
    spin_infoPrecision->setValue(1);
    gridLayout_6->addWidget(spin_infoPrecision, 0, 1);
    horizontalLayout->addWidget(groupBox_5);

    gb_parameters_3 = makeGroup(this, "gb_parameters_3", layout_parameters_3, "layout_parameters_3");
    btn_showMTInfo = new QPushButton(gb_parameters_3);
    btn_showMTInfo->setObjectName(QStringLiteral("btn_showMTInfo"));
    btn_showMTInfo->setMinimumWidth(100);
    layout_parameters_3->addWidget(btn_showMTInfo, 0, 0);
    btn_showMTUsage = new QPushButton(gb_parameters_3);
    btn_showMTUsage->setObjectName(QStringLiteral("btn_showMTUsage"));
    btn_showMTUsage->setMinimumWidth(100);
    layout_parameters_3->addWidget(btn_showMTUsage, 1, 0);
    horizontalLayout->addWidget(gb_parameters_3);

    gb_parameters = makeGroup(this, "gb_parameters", layout_parameters, "layout_parameters");
    horizontalLayout->addWidget(gb_parameters);

    gb_parameters_2 = makeGroup(this, "gb_parameters_2", layout_parameters_2, "layout_parameters_2");
    tb_plot3D = new QToolButton(gb_parameters_2);
    tb_plot3D->setObjectName(QStringLiteral("tb_plot3D"));
    tb_plot3D->setIcon(QIcon(QStringLiteral(":/ORVI/Icons/3D_64.png")));
    tb_plot3D->setIconSize(QSize(42, 42));
    tb_plot3D->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tb_plot3D->setAutoRaise(true);
    // Enabled by slotSetMTSelected while exactly one rectangle is selected. Its group is not among
    // those setEditorsEnabled switches, so the button needs its own state.
    tb_plot3D->setEnabled(false);
    layout_parameters_2->addWidget(tb_plot3D, 0, 0);
    horizontalLayout->addWidget(gb_parameters_2);

    // The expanding spacer takes up the spare width and keeps the groups together at the left.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Comes last because it writes to widgets from every group above.
    retranslateUi();
}

// Runs at the end of setupUi and again on each language change, so it may only set texts that can
// be rebuilt from the present state, such as the edit mode flag and the font.
void ovRibbon_Measurement::retranslateUi()
{
    setWindowTitle(tr("MEASURE"));
    groupBox_3->setTitle(tr("Current MT"));
    label_4->setText(tr("ID :"));
    // The renumbering mode is told by its own flag, so a translated button text never
    // confuses it.
    tb_editID->setText(m_idEditMode ? tr("Finish") : tr("Edit"));
    label->setText(tr("Type : "));
    label_5->setText(tr("Name"));
    groupBox_2->setTitle(tr("Geometry"));
    label_2->setText(tr("Rotation:"));
    cb_aap->setText(tr("Auto Adjust Position"));
    gb_annotations->setTitle(tr("Coordinates"));
    cb_infoID->setText(tr("ID"));
    cb_infoCenter->setText(tr("Center"));
    cb_infoName->setText(tr("Name"));
    cb_infoBounding->setText(tr("Bounding"));
    cb_infoAnnotations->setText(tr("Annotation"));
    groupBox_4->setTitle(tr("Font"));
    // The button names the family new tools write in; a language change must not put a word in
    // its place.
    tb_infoFont->setText(m_infoFont.family());
    groupBox_5->setTitle(tr("Precision"));
    label_3->setText(tr("Precision:"));
    gb_parameters_3->setTitle(tr("View"));
    btn_showMTInfo->setText(tr("Show MT Info"));
    btn_showMTUsage->setText(tr("Show MT Usage"));
    gb_parameters->setTitle(tr("Parameters"));
    gb_parameters_2->setTitle(tr("Plotting"));
    tb_plot3D->setText(tr("Plot 3D Surface"));
    tb_plot3D->setToolTip(tr("Plot 3D Surface, only support Rectangle tool"));
}

void ovRibbon_Measurement::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        retranslateUi();
        // The name box's notes are texts of the interface, not a tool's name: they follow the
        // language too.
        const int selected = selectedTools().size();
        // With a locked template both text boxes are left alone, just as slotSetMTSelected leaves
        // them.
        if (selected != 1 && !isLockedTemplate(processingImage()))
        {
            const QSignalBlocker block(le_name);
            le_name->setText(selected == 0 ? tr("No Selection") : tr("Multiple Selection"));
        }
        // A tool's kind is shown in the language as the tables show it.
        if (selected == 1 && !isLockedTemplate(processingImage()))
        {
            const QSignalBlocker block(le_type);
            le_type->setText(ovMTBase::shownTypeName(selectedTools().first()->typeName()));
        }
    }
    // The base class still receives every event, language changes included.
    ovRibbonBase::changeEvent(event);
}

// --- display helpers

void ovRibbon_Measurement::showInfoColor(const QColor& colour)
{
    // The member is the value that counts, since applyInfoSettings and saveSettings read it; the
    // button only displays it.
    m_infoColor = colour;
    const QSignalBlocker block(tb_infoColor);
    tb_infoColor->setStyleSheet(QStringLiteral("QToolButton{background-color:rgba(%1,%2,%3,%4);border:0px;}")
                                    .arg(colour.red())
                                    .arg(colour.green())
                                    .arg(colour.blue())
                                    .arg(colour.alpha()));
    // A fully transparent fill would leave the button looking empty, so an icon stands for it. The
    // other branch has to clear that icon again when a visible colour follows.
    if (colour.alpha() == 0)
    {
        tb_infoColor->setIcon(QIcon(QStringLiteral(":/ORVI/Icons/transparent.png")));
        tb_infoColor->setIconSize(QSize(32, 32));
    }
    else
    {
        tb_infoColor->setIcon(QIcon());
    }
}

// Keeps the whole font, including bold and italic, but displays only its family and size. A font
// defined in pixels reports a point size of -1, which showFontSize turns into its fallback entry.
void ovRibbon_Measurement::showInfoFont(const QFont& font)
{
    m_infoFont = font;
    {
        const QSignalBlocker block(tb_infoFont);
        tb_infoFont->setText(font.family());
    }
    showFontSize(font.pointSize());
}

// Selects the list entry for a size without running the size slots. Only listed sizes can be
// shown: 14 selects "14 pt", whereas 11 has no entry and selects index 8, "12 pt".
void ovRibbon_Measurement::showFontSize(int points)
{
    const QSignalBlocker block(cb_infoFontSize);
    const int index =
        cb_infoFontSize->findText(QStringLiteral("%1 pt").arg(points), Qt::MatchExactly | Qt::MatchCaseSensitive);
    cb_infoFontSize->setCurrentIndex(index >= 0 ? index : 8);
}

// Reads the number before the first space, so "12 pt" and a bare "12" both give 12, and a fraction
// is cut off. Text that is no number gives 0, which restoreSettings raises to 1 before building a
// font.
int ovRibbon_Measurement::fontSize() const
{
    const QString text = cb_infoFontSize->currentText();
    const QString number = text.section(QLatin1Char(' '), 0, 0);
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? static_cast<int>(value) : 0;
}

// Displays the angle brought into -180 to 180 by whole turns, so 270 appears as -90.00° and -200
// as 160.00°. The tool's own angle is not changed. A tool that cannot turn shows 0.00° in a
// disabled box.
void ovRibbon_Measurement::showRotation(ovMTBase* tool)
{
    const QSignalBlocker block(cb_rotate);
    double angle = tool->rotationAngle();
    while (angle > 180.0)
        angle -= 360.0;
    while (angle < -180.0)
        angle += 360.0;
    const bool turns = hasRotation(tool->typeId());
    cb_rotate->setEnabled(turns);
    cb_rotate->setEditText(QStringLiteral("%1%2").arg(turns ? angle : 0.0, 0, 'f', 2).arg(QChar(0x00B0)));
}

// This getter and those after it read the control directly; there is no second copy of these
// values to keep in step.
bool ovRibbon_Measurement::isShowInfoId() const
{
    return cb_infoID->isChecked();
}
bool ovRibbon_Measurement::isShowInfoName() const
{
    return cb_infoName->isChecked();
}
bool ovRibbon_Measurement::isShowInfoCenter() const
{
    return cb_infoCenter->isChecked();
}
bool ovRibbon_Measurement::isShowInfoBounding() const
{
    return cb_infoBounding->isChecked();
}
bool ovRibbon_Measurement::isShowAnnotation() const
{
    return cb_infoAnnotations->isChecked();
}
int ovRibbon_Measurement::infoPrecision() const
{
    return spin_infoPrecision->value();
}

namespace {
// Sets a value without emitting the widget's signals, so that showing a tool's state does not run
// the slot that would write it to the selection. Callers name both template arguments, because
// setChecked belongs to QAbstractButton while the widget is a QCheckBox, and deduction would find
// two different types.
template <typename W, typename V> void setBlocked(W* widget, void (W::*setter)(V), V value)
{
    const QSignalBlocker block(widget);
    (widget->*setter)(value);
}
} // namespace

void ovRibbon_Measurement::setShowInfoId(bool on)
{
    setBlocked<QAbstractButton, bool>(cb_infoID, &QAbstractButton::setChecked, on);
}
void ovRibbon_Measurement::setShowInfoName(bool on)
{
    setBlocked<QAbstractButton, bool>(cb_infoName, &QAbstractButton::setChecked, on);
}
void ovRibbon_Measurement::setShowInfoCenter(bool on)
{
    setBlocked<QAbstractButton, bool>(cb_infoCenter, &QAbstractButton::setChecked, on);
}
void ovRibbon_Measurement::setShowInfoBounding(bool on)
{
    setBlocked<QAbstractButton, bool>(cb_infoBounding, &QAbstractButton::setChecked, on);
}
void ovRibbon_Measurement::setShowAnnotation(bool on)
{
    setBlocked<QAbstractButton, bool>(cb_infoAnnotations, &QAbstractButton::setChecked, on);
}
void ovRibbon_Measurement::setAutoAdjustPosition(bool on)
{
    setBlocked<QAbstractButton, bool>(cb_aap, &QAbstractButton::setChecked, on);
}
void ovRibbon_Measurement::setInfoPrecision(int precision)
{
    setBlocked<QSpinBox, int>(spin_infoPrecision, &QSpinBox::setValue, precision);
}
// No blocker is needed: the name is applied on returnPressed, which setText does not emit.
void ovRibbon_Measurement::setNameText(const QString& text)
{
    le_name->setText(text);
}
void ovRibbon_Measurement::setTypeText(const QString& text)
{
    le_type->setText(text);
}

// The view and plotting groups are left out, so the dock buttons work without a selection.
void ovRibbon_Measurement::setEditorsEnabled(bool enabled)
{
    for (QGroupBox* box : {groupBox_3, groupBox_2, gb_annotations, groupBox_4, groupBox_5})
        box->setEnabled(enabled);
}

// --- following the selection

void ovRibbon_Measurement::slotSetMTSelected(ovMTBase*)
{
    // The argument is ignored and the selection is read afresh, because the display depends on how
    // many tools are selected and not just on the latest one.
    const QList<ovMTBase*> tools = selectedTools();
    bool enabled = !tools.isEmpty();
    const bool locked = isLockedTemplate(processingImage());
    if (locked)
    {
        ovLog::log(tr("Template is Locked."), 2);
        enabled = false;
    }
    setEditorsEnabled(enabled);
    // The groups are already disabled, and the controls keep showing whatever they showed before.
    if (locked)
        return;

    // Only the text boxes need blocking here; the helpers called further down block their own
    // controls.
    const QSignalBlocker b1(le_id), b2(le_type), b3(le_name);
    if (tools.isEmpty())
    {
        le_id->clear();
        le_type->clear();
        le_name->setText(tr("No Selection"));
        tb_plot3D->setEnabled(false);
        return;
    }
    // The tools may differ, so placeholders stand in the text boxes. The other controls keep their
    // last values and stay enabled, and a change to one of them goes to every selected tool.
    if (tools.size() > 1)
    {
        le_id->setText(QStringLiteral("..."));
        le_type->setText(QStringLiteral("..."));
        le_name->setText(tr("Multiple Selection"));
        tb_plot3D->setEnabled(false);
        return;
    }
    ovMTBase* tool = tools.first();
    le_name->setText(tool->name());
    le_id->setText(QStringLiteral("%1").arg(tool->id()));
    le_type->setText(ovMTBase::shownTypeName(tool->typeName()));
    showRotation(tool);
    setShowInfoId(tool->showInfoId());
    setShowInfoName(tool->showInfoName());
    setShowInfoCenter(tool->showInfoCenter());
    setShowInfoBounding(tool->showInfoBounding());
    // This and showInfoFont below also replace m_infoColor and m_infoFont, so applyInfoSettings
    // afterwards hands on the look of the tool selected last.
    showInfoColor(tool->infoColor());
    showFontSize(tool->font().pointSize());
    showInfoFont(tool->font());
    setInfoPrecision(tool->precision());
    setShowAnnotation(tool->isAnnotationShown());
    // No tool of the program brings a parameter panel of its own, so the group stays hidden.
    gb_parameters->hide();
    renumber(tool);
    tb_plot3D->setEnabled(canPlot3D(tool));
}

// --- applying the controls to the selected tools

template <typename F> void ovRibbon_Measurement::forSelected(F edit)
{
    // Calls edit once for each selected tool; with an empty selection nothing happens, so the
    // slots need no test of their own.
    for (ovMTBase* tool : selectedTools())
        edit(tool);
}

// Gives the same name to every selected tool. The change is announced only on an ordinary image;
// on a template, or without an image, the name is set silently.
void ovRibbon_Measurement::slotChangeName()
{
    const QString name = le_name->text();
    ovImage* image = processingImage();
    forSelected([&](ovMTBase* tool) {
        tool->setName(name);
        if (image && !image->isTemplate())
            tool->notifyChanged();
    });
}

void ovRibbon_Measurement::slotChangeRotation()
{
    QString text = cb_rotate->currentText();
    text.remove(QChar(0x00B0));
    bool ok = false;
    double angle = text.trimmed().toDouble(&ok);
    if (!ok)
        angle = 0.0;
    // A tool is turned only if one of its points is a rotation handle, and the break makes sure
    // the angle is set once even if there are several.
    forSelected([&](ovMTBase* tool) {
        for (ovMTPoint* point : tool->points())
            if (point->kind() == kRotationHandleKind)
            {
                tool->setRotationAngle(angle);
                break;
            }
    });
}

// Cleans the text as it is typed: a leading minus, the digits and the first decimal point stay,
// everything else goes, and the result is limited to -180 to 180. "-4x5.2.1°" becomes "-45.21" and
// "200" becomes "180".
void ovRibbon_Measurement::slotChangeRotationText(const QString& text)
{
    QString result;
    if (text.startsWith(QLatin1Char('-')))
        result = QStringLiteral("-");
    bool point = false;
    for (const QChar c : text)
    {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            result.append(c);
        else if (c == QLatin1Char('.') && !point)
        {
            result.append(c);
            point = true;
        }
    }
    // An unfinished entry such as "-" or an empty text does not parse and therefore skips the
    // limits, so the user can go on typing.
    bool ok = false;
    const double value = result.toDouble(&ok);
    if (ok && value > 180.0)
        result = QStringLiteral("180");
    else if (ok && value < -180.0)
        result = QStringLiteral("-180");
    // Without the blocker, setEditText would emit editTextChanged and enter this slot again.
    // Setting the text only when it differs leaves the cursor where the user is typing.
    const QSignalBlocker block(cb_rotate);
    if (cb_rotate->currentText() != result)
        cb_rotate->setEditText(result);
}

// This slot and the three after it share one pattern: set the flag on each selected tool with
// false as the second argument, then repaint once for the whole selection, then call
// followTemplate for the processing image.
void ovRibbon_Measurement::slotChangeShowInfoID()
{
    const bool on = cb_infoID->isChecked();
    forSelected([&](ovMTBase* tool) { tool->setShowInfoId(on, false); });
    repaintActiveScene();
    followTemplate(processingImage());
}

void ovRibbon_Measurement::slotChangeShowInfoName()
{
    const bool on = cb_infoName->isChecked();
    forSelected([&](ovMTBase* tool) { tool->setShowInfoName(on, false); });
    repaintActiveScene();
    followTemplate(processingImage());
}

void ovRibbon_Measurement::slotChangeShowInfoCenter()
{
    const bool on = cb_infoCenter->isChecked();
    forSelected([&](ovMTBase* tool) { tool->setShowInfoCenter(on, false); });
    repaintActiveScene();
    followTemplate(processingImage());
}

void ovRibbon_Measurement::slotChangeShowInfoBounding()
{
    const bool on = cb_infoBounding->isChecked();
    forSelected([&](ovMTBase* tool) { tool->setShowInfoBounding(on, false); });
    repaintActiveScene();
    followTemplate(processingImage());
}

// First of the two slots on the annotation check box. The second argument is false only for a
// template; an ordinary image, or none, gives true.
void ovRibbon_Measurement::slotSetShowAnnotations()
{
    const bool on = cb_infoAnnotations->isChecked();
    ovImage* image = processingImage();
    const bool notify = !(image && image->isTemplate());
    forSelected([&](ovMTBase* tool) { tool->setShowAnnotation(on, notify); });
}

// Runs after slotSetShowAnnotations and sets the same value again, this time with false, before it
// calls followTemplate.
void ovRibbon_Measurement::slotChangeShowInfoAnnotation()
{
    const bool on = cb_infoAnnotations->isChecked();
    forSelected([&](ovMTBase* tool) { tool->setShowAnnotation(on, false); });
    followTemplate(processingImage());
}

void ovRibbon_Measurement::slotChangeShowInfoPrecision()
{
    const int precision = spin_infoPrecision->value();
    ovImage* image = processingImage();
    const bool ordinary = image && !image->isTemplate();
    // The tool and its voids each hold a precision, so both are set. notifyChanged comes last, so
    // whatever it triggers finds the two in agreement.
    forSelected([&](ovMTBase* tool) {
        tool->setPrecision(precision, false);
        for (ovVoid* v : tool->voids())
            v->setPrecision(precision);
        if (ordinary)
            tool->notifyChanged();
    });
    followTemplate(image);
}

void ovRibbon_Measurement::slotChangeInfoColor()
{
    // Starts from the current colour, so a prompt that changes nothing returns it as it was.
    QColor colour = m_infoColor;
    bool accepted = false;
    if (colourPrompt)
    {
        accepted = colourPrompt(colour);
    }
    else
    {
        // The dialog returns an invalid colour on cancel, and that is how a refusal is recognised.
        const QColor chosen = QColorDialog::getColor(m_infoColor, nullptr, QString(), QColorDialog::ShowAlphaChannel);
        accepted = chosen.isValid();
        colour = chosen;
    }
    if (!accepted)
        return;
    // The ribbon takes the colour even with no tool selected, as the setting for
    // applyInfoSettings.
    showInfoColor(colour);
    ovImage* image = processingImage();
    // The tools are coloured in any case, their voids only while there is a processing image.
    forSelected([&](ovMTBase* tool) {
        tool->setInfoTextColor(colour, false);
        if (image)
            for (ovVoid* v : tool->voids())
                v->setColor(colour);
    });
    followTemplate(image);
}

void ovRibbon_Measurement::slotChangeInfoFont()
{
    // On cancel nothing changes, neither the ribbon's font nor a tool's.
    QFont font = m_infoFont;
    bool accepted = false;
    if (fontPrompt)
        accepted = fontPrompt(font);
    else
        font = QFontDialog::getFont(&accepted, m_infoFont, nullptr, QString());
    if (!accepted)
        return;
    showInfoFont(font);
    ovImage* image = processingImage();
    // Without a processing image only the ribbon's own font changes, and the selected tools keep
    // theirs.
    if (image)
        forSelected([&](ovMTBase* tool) {
            tool->setInfoFont(font, false);
            for (ovVoid* v : tool->voids())
                v->setFont(font);
        });
    followTemplate(image);
}

// Reduces typed text to its digits and caps the number at 128, while text equal to a list entry
// passes unchanged. "1a4" becomes "14", and "200" brings the warning and becomes "128".
void ovRibbon_Measurement::slotChangeInfoFontSizeText(const QString& text)
{
    if (text.isEmpty())
        return;
    // Keeps setEditText below from calling this slot again.
    const QSignalBlocker block(cb_infoFontSize);
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits.append(c);
    // Only the typed number is cleaned; an item's own text (" pt") stays while it is chosen.
    if (cb_infoFontSize->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    if (digits.toLongLong() > kMaxFontSize)
    {
        if (warningPrompt)
            warningPrompt(tr("Font size error"), tr("Font size can't be larger than 128 pt"));
        else
            QMessageBox::warning(this, tr("Font size error"), tr("Font size can't be larger than 128 pt"),
                                 QMessageBox::Ok);
        digits = QStringLiteral("128");
    }
    // Text that is already clean is not set again, which would move the cursor to the end.
    if (digits != text)
        cb_infoFontSize->setEditText(digits);
}

// Applies the chosen or typed size. For a typed "18" the box has inserted "18" at index 0: the
// entry is removed, the text becomes "18 pt", and n is 18. Typed values below 2 end as "1 pt".
// m_infoFont keeps its old size, so the size box is the place to read the current one.
void ovRibbon_Measurement::slotChangeInfoFontSize()
{
    QString s = cb_infoFontSize->currentText();
    if (cb_infoFontSize->findText(s, Qt::MatchExactly | Qt::MatchCaseSensitive) == 0 && s != QLatin1String("128 pt"))
    {
        // A typed entry that the box has just put at the top.
        cb_infoFontSize->removeItem(0);
        const QSignalBlocker block(cb_infoFontSize);
        // Works on the copy in s, because removing the entry makes the box move on to another one.
        const int typed = s.section(QLatin1Char(' '), 0, 0).toInt();
        s = typed > 1 ? QStringLiteral("%1 pt").arg(typed) : QStringLiteral("1 pt");
        cb_infoFontSize->setEditText(s);
    }
    const int n = s.section(QLatin1Char(' '), 0, 0).toInt();
    ovImage* image = processingImage();
    if (image)
    {
        // The size goes to the tool and to its voids, so the texts of both match; without a
        // processing image neither is touched.
        forSelected([&](ovMTBase* tool) {
            tool->setInfoFontSize(n, false);
            for (ovVoid* v : tool->voids())
                v->setFontSize(n);
            tool->update();
        });
        repaintActiveScene();
    }
    followTemplate(image);
}

// Opens the dock that belongs to the clicked button. The choice rests on sender(), so a direct
// call, having no sender, finds no name and does nothing.
void ovRibbon_Measurement::slotShowDockPanel()
{
    const QString name = sender() ? sender()->objectName() : QString();
    QString dock;
    if (name == QLatin1String("btn_showMTInfo"))
        dock = QStringLiteral("ovDock_MTReport");
    else if (name == QLatin1String("btn_showMTUsage"))
        dock = QStringLiteral("ovDock_MTUsage");
    if (!dock.isEmpty())
        ovCore_DisplayFramework::instance()->setDockPanelVisible(dock, true);
}

void ovRibbon_Measurement::slotPlotSurface()
{
    // The selection is checked again here, so the slot does not depend on the button's enabled
    // state. The plot receives a list holding the one rectangle.
    const QList<ovMTBase*> tools = selectedTools();
    if (tools.size() != 1 || !canPlot3D(tools.first()))
        return;
    ovCore_ImageManager::instance()->slotShow3DPlotting(QList<QRectF>{tools.first()->pointsRectInParent()});
}

// Writes the ribbon's present settings into the given tool, selected or not; null is ignored.
// Nothing is repainted here and followTemplate is not called, so that is left to the caller.
void ovRibbon_Measurement::applyInfoSettings(ovMTBase* tool)
{
    if (!tool)
        return;
    tool->setShowInfoId(cb_infoID->isChecked(), false);
    tool->setShowInfoName(cb_infoName->isChecked(), false);
    tool->setShowInfoBounding(cb_infoBounding->isChecked(), false);
    tool->setShowInfoCenter(cb_infoCenter->isChecked(), false);
    tool->setShowAnnotation(cb_infoAnnotations->isChecked(), false);
    tool->setInfoFont(m_infoFont, false);
    // Has to follow setInfoFont: m_infoFont carries a point size of its own, which can lag behind
    // the size box, and the box's value must be the last one set.
    tool->setInfoFontSize(fontSize(), false);
    tool->setPrecision(spin_infoPrecision->value(), false);
    tool->setInfoTextColor(m_infoColor, false);
}

// --- processing image

void ovRibbon_Measurement::slotSetProcessingImage(ovImage* image)
{
    // The editors are only ever disabled here; enabling them again is up to slotSetMTSelected. The
    // ID edit mode ends with every call, since it belongs to the image being left.
    ovRibbonBase::slotSetProcessingImage(image);
    if (isLockedTemplate(image))
        setEditorsEnabled(false);
    leaveIdEditMode();
}

void ovRibbon_Measurement::slotRemoveVImage(ovImage* image)
{
    // Done before the base class handles the removal, while the image is still the processing
    // image. Removing some other image leaves the edit mode alone.
    if (image && image == processingImage())
        leaveIdEditMode();
    ovRibbonBase::slotRemoveVImage(image);
}

// --- settings

void ovRibbon_Measurement::saveSettings()
{
    ovSettings* s = ovSettings::instance();
    // Marks that settings have been stored; restoreSettings does nothing until it finds this flag.
    s->setValue(QStringLiteral("REM_ToolbarMeasurement"), true);
    s->setValue(QStringLiteral("REM_TBMT_InfoID"), cb_infoID->isChecked());
    s->setValue(QStringLiteral("REM_TBMT_InfoName"), cb_infoName->isChecked());
    s->setValue(QStringLiteral("REM_TBMT_InfoCenter"), cb_infoCenter->isChecked());
    s->setValue(QStringLiteral("REM_TBMT_InfoBounding"), cb_infoBounding->isChecked());
    s->setValue(QStringLiteral("REM_TBMT_InfoAnnotation"), cb_infoAnnotations->isChecked());
    // Stored as a plain number, so 12 and not "12 pt".
    s->setValue(QStringLiteral("REM_TBMT_InfoFontSize"), fontSize());
    s->setValue(QStringLiteral("REM_TBMT_InfoPrecision"), spin_infoPrecision->value());
    // Only the family is stored, so bold and italic do not survive a restart.
    s->setValue(QStringLiteral("REM_TBMT_InfoFont"), m_infoFont.family());
    s->setValue(QStringLiteral("REM_TBMT_InfoColor"), colourKey(m_infoColor));
}

void ovRibbon_Measurement::restoreSettings()
{
    ovSettings* s = ovSettings::instance();
    // On a first run there is no flag, which reads as false, and the defaults from the constructor
    // stay.
    if (!s->value(QStringLiteral("REM_ToolbarMeasurement")).toBool())
        return;
    // The setters block signals, so restoring changes the ribbon only and not a selected tool.
    setShowInfoId(s->value(QStringLiteral("REM_TBMT_InfoID")).toBool());
    setShowInfoName(s->value(QStringLiteral("REM_TBMT_InfoName")).toBool());
    setShowInfoCenter(s->value(QStringLiteral("REM_TBMT_InfoCenter")).toBool());
    setShowInfoBounding(s->value(QStringLiteral("REM_TBMT_InfoBounding")).toBool());
    setShowAnnotation(s->value(QStringLiteral("REM_TBMT_InfoAnnotation")).toBool());
    const QStringList parts = s->value(QStringLiteral("REM_TBMT_InfoColor")).toString().split(QLatin1Char('_'));
    // A missing or malformed entry does not give four parts, and the present colour stays.
    if (parts.size() == 4)
        showInfoColor(QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()));
    else
        showInfoColor(m_infoColor);
    const QString family = s->value(QStringLiteral("REM_TBMT_InfoFont")).toString();
    // QFont needs a size above zero, hence the lower limit of 1. The size used here is still the
    // one in the box: with 12 shown and 20 stored, the font starts at 12, the next line moves the
    // box to "20 pt", and the line after that sets the font to 20.
    showInfoFont(QFont(family, qMax(1, fontSize())));
    showFontSize(s->value(QStringLiteral("REM_TBMT_InfoFontSize")).toInt());
    // The stored family keeps the stored size, not the one the box showed before.
    m_infoFont.setPointSize(qMax(1, fontSize()));
    // A missing entry reads as 0, which is within the spin box's range and means no decimals.
    setInfoPrecision(s->value(QStringLiteral("REM_TBMT_InfoPrecision")).toInt());
}
