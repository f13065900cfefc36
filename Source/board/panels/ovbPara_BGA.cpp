/*
 * Builds the parameter panel for BGA robots, ties its widgets to robot members and properties, and
 * passes changed values on to the robot's pins. Each write arrives in afterWrite, which notes the
 * key, copies the value to the pins and marks the robot for new segmentation where needed.
 * beforeInspect then rebuilds the marked robots' pins, afterInspect reloads fields whose values
 * the robot may have changed, and the settled signal clears both sets of notes. That order
 * matters, because the two inspection hooks rely on notes that must not be cleared before they
 * run.
 */
#include "board/panels/ovbPara_BGA.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "board/engine/ovPin.h"
#include "board/engine/ovPinManager.h"
#include "board/panels/ovbPanelHost.h"
#include "board/pintools/ovb_BGA.h"
#include "core/ovCore_ImageManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {
// Stored as a double by older templates: shown truncated.
QVariant truncated(ovMTBase* t, const char* key)
{
    // The cast cuts towards zero, so 8.9 is shown as 8. A property the robot does not have stays
    // an invalid value instead of turning into 0, which keeps "not set" apart from a stored zero.
    const QVariant v = t->property(key);
    return v.isValid() ? QVariant(static_cast<int>(v.toDouble())) : QVariant();
}

// Runs the given action on each pin in the robot's list, and does nothing for a robot that is not
// a BGA. The pins are only borrowed for the call, so the action must not add pins to the list or
// remove them while the loop runs.
void forEachPin(ovMTBase* robot, const std::function<void(ovPin*)>& apply)
{
    if (auto* bga = qobject_cast<ovb_BGA*>(robot))
        for (ovPin* pin : bga->pinList())
            apply(pin);
}
} // namespace

// Tells whether a changed key alters how pins are found, as opposed to how found pins are judged.
// afterWrite asks this to decide on a rebuild. A new segmentation setting must be added here as
// well as bound, or its change leaves the existing pins in place.
bool ovbPara_BGA::changesSegmentation(const QString& key)
{
    // Built on the first call and shared by all panels afterwards. The comparison is case
    // sensitive, so the names must match the binding keys in the constructor letter for letter.
    static const QSet<QString> keys{QStringLiteral("PinShape"),
                                    QStringLiteral("IsUseSmoothing"),
                                    QStringLiteral("SmoothingKernel"),
                                    QStringLiteral("SmoothingIteration"),
                                    QStringLiteral("UseGlobalThresholding"),
                                    QStringLiteral("ThresholdOffset"),
                                    QStringLiteral("ThresholdRangeMax"),
                                    QStringLiteral("IBRadius"),
                                    QStringLiteral("IBP1"),
                                    QStringLiteral("FilterRemoveEdgePins"),
                                    QStringLiteral("RemoveBackground"),
                                    QStringLiteral("RemoveBackgroundRadius"),
                                    QStringLiteral("PartialBoard")};
    return keys.contains(key);
}

// Works in a fixed order: create the widgets, hide the ones not offered, bind them to the robot,
// then link switches to the fields they control. The object names are more than labels, since
// other methods look widgets up by these names and use the result without a null check; renaming
// one means changing those lookups too.
ovbPara_BGA::ovbPara_BGA(QWidget* parent) : ovbParaPanel(QStringLiteral("ovbPara_BGA"), parent)
{
    serve({RobotBGA});
    setWindowTitle(tr("BGA"));
    resize(679, 704);

    auto* top = new QGridLayout(this);
    auto* left = new QVBoxLayout();
    auto* right = new QVBoxLayout();
    top->addLayout(left, 0, 0);
    top->addLayout(right, 0, 1);
    // The grid and both columns are kept because fitWidth later measures the columns and moves the
    // right one below the left when the panel is narrow.
    m_top = top;
    m_leftColumn = left;
    m_rightColumn = right;

    // View
    QGroupBox* groupBox_4 = group("groupBox_4", QT_TRANSLATE_NOOP("ovbPara_BGA", "View"));
    auto* gView = new QGridLayout(groupBox_4);
    gView->setSpacing(1);
    // The order of the entries is part of the stored value: index 0 is Circle and index 1 is
    // Contour, and the PinShape binding below writes the index as it stands.
    auto* shape =
        combo("cb_shape", {QT_TRANSLATE_NOOP("ovbPara_BGA", "Circle"), QT_TRANSLATE_NOOP("ovbPara_BGA", "Contour")});
    row(gView, 0, {label("label_5", QT_TRANSLATE_NOOP("ovbPara_BGA", "Pin Shape: ")), shape});
    auto* showID = check("cb_showID", QT_TRANSLATE_NOOP("ovbPara_BGA", "Show Pin ID"));
    auto* showInfo = check("cb_showInfo", QT_TRANSLATE_NOOP("ovbPara_BGA", "Show Area/Volume Info"));
    auto* showPin = check("cb_showPin", QT_TRANSLATE_NOOP("ovbPara_BGA", "Show Pins of Target Image"));
    auto* showPinT = check("cb_showPinT", QT_TRANSLATE_NOOP("ovbPara_BGA", "Show Pins of Template Image"), true);
    gView->addWidget(showID, 1, 0, 1, 2);
    gView->addWidget(showInfo, 2, 0, 1, 2);
    gView->addWidget(showPin, 3, 0, 1, 2);
    gView->addWidget(showPinT, 4, 0, 1, 2);
    left->addWidget(groupBox_4);

    // Smoothing
    QGroupBox* groupBox_5 = group("groupBox_5", QT_TRANSLATE_NOOP("ovbPara_BGA", "Smoothing"));
    auto* gSmooth = new QGridLayout(groupBox_5);
    auto* smoothing = check("cb_smoothing", QT_TRANSLATE_NOOP("ovbPara_BGA", "Use Smoothing:"));
    auto* smKernel = spin("spin_smKernel", 0, 100, 3, "", false);
    auto* smIteration = spin("spin_smIteration", 0, 100, 3, "", false);
    QLabel* label17 = label("label_17", QT_TRANSLATE_NOOP("ovbPara_BGA", "smoothing kernel size = "));
    setTip(label17, QT_TRANSLATE_NOOP("ovbPara_BGA", "Gaussian Kernel Size "));
    row(gSmooth, 0, {smoothing});
    row(gSmooth, 1, {label17, smKernel});
    row(gSmooth, 2, {label("label_19", QT_TRANSLATE_NOOP("ovbPara_BGA", "smoothing iteration = ")), smIteration});
    left->addWidget(groupBox_5);

    // Segmentation
    QGroupBox* groupBox_3 = group("groupBox_3", QT_TRANSLATE_NOOP("ovbPara_BGA", "Pin Segmentation"));
    auto* gSeg = new QGridLayout(groupBox_3);
    gSeg->setSpacing(1);
    // The two thresholding radio buttons show one and the same robot property, this one directly
    // and rb_local inverted, so there is no separate value for the local method.
    auto* global = radio("rb_global", QT_TRANSLATE_NOOP("ovbPara_BGA", "Auto Global Thresholding:"), true);
    auto* rangeMax = spin("spin_thRangeMax", 1, 256, 255, "", false);
    auto* thOffset = spin("spin_thOffset", -255, 255, 0, "", false);
    auto* removeBG = check("cb_removeBG", QT_TRANSLATE_NOOP("ovbPara_BGA", "remove background = "), true);
    auto* spinRemoveBG = spin("spin_removeBG", 1, 255, 8, "", false);
    auto* partial = check("cb_partialBoard", QT_TRANSLATE_NOOP("ovbPara_BGA", "on partial board"), true);
    auto* local = radio("rb_local", QT_TRANSLATE_NOOP("ovbPara_BGA", "Auto Local Thresholding:"));
    auto* ibRadius = spin("spin_ibRadius", -255, 255, 50, "", false);
    auto* ibP1 = dspin("spin_ibP1", -99.0, 100.0, 0.0, 0.5, 1);
    gSeg->addWidget(global, 0, 0, 1, 2);
    gSeg->addWidget(label("label_27", QT_TRANSLATE_NOOP("ovbPara_BGA", "intensity range from 0 ~")), 1, 0, 1, 2);
    gSeg->addWidget(rangeMax, 1, 2);
    row(gSeg, 2, {nullptr, label("label_22", QT_TRANSLATE_NOOP("ovbPara_BGA", "thresholding offset = ")), thOffset});
    row(gSeg, 6, {nullptr, removeBG, spinRemoveBG});
    row(gSeg, 7, {nullptr, partial});
    gSeg->addWidget(local, 9, 0, 1, 2);
    row(gSeg, 10, {nullptr, label("label_23", QT_TRANSLATE_NOOP("ovbPara_BGA", "radius = ")), ibRadius});
    row(gSeg, 11, {nullptr, label("label_24", QT_TRANSLATE_NOOP("ovbPara_BGA", "fine offset = ")), ibP1});
    left->addWidget(groupBox_3);

    QGroupBox* groupBox = group("groupBox", QT_TRANSLATE_NOOP("ovbPara_BGA", "Pin Filter"));
    auto* gFilter = new QVBoxLayout(groupBox);
    auto* removeEdge = check("cb_filterRemoveEdge", QT_TRANSLATE_NOOP("ovbPara_BGA", "Remove Pins on edge"));
    gFilter->addWidget(removeEdge);
    left->addWidget(groupBox);
    left->addStretch(1);

    // Pin inspection
    QGroupBox* groupBox_2 = group("groupBox_2", QT_TRANSLATE_NOOP("ovbPara_BGA", "Pin Inspection"));
    auto* gInspect = new QVBoxLayout(groupBox_2);
    auto* buttons = new QHBoxLayout();
    auto* resetParas = new QToolButton(this);
    resetParas->setObjectName(QStringLiteral("tb_resetParas"));
    setText(resetParas, QT_TRANSLATE_NOOP("ovbPara_BGA", "Reset Paras"));
    setTip(resetParas, QT_TRANSLATE_NOOP("ovbPara_BGA", "Reset Parameters"));
    auto* resetPins = new QToolButton(this);
    resetPins->setObjectName(QStringLiteral("tb_resetPins"));
    setText(resetPins, QT_TRANSLATE_NOOP("ovbPara_BGA", "Reset Pins"));
    auto* editID = new QToolButton(this);
    editID->setObjectName(QStringLiteral("tb_editPinID"));
    // Checkable, so that the button keeps an on or off state, which slotEditPinID reads after each
    // click.
    editID->setCheckable(true);
    setText(editID, QT_TRANSLATE_NOOP("ovbPara_BGA", "Edit ID"));
    setTip(editID, QT_TRANSLATE_NOOP("ovbPara_BGA", "Edit Pin ID"));
    auto* editPins = new QToolButton(this);
    editPins->setObjectName(QStringLiteral("tb_editPins"));
    setText(editPins, QT_TRANSLATE_NOOP("ovbPara_BGA", "Edit Pins"));
    for (QToolButton* b : {resetParas, resetPins, editID, editPins})
        buttons->addWidget(b);
    gInspect->addLayout(buttons);
    // Resetting parameters and editing pins are only announced as signals for a listener outside
    // the panel; resetting pins and editing IDs are carried out by the panel's own slots.
    connect(resetParas, &QToolButton::clicked, this, &ovbPara_BGA::sigResetParameters);
    connect(editPins, &QToolButton::clicked, this, &ovbPara_BGA::sigEditPins);
    connect(resetPins, &QToolButton::clicked, this, &ovbPara_BGA::slotResetPins);
    connect(editID, &QToolButton::clicked, this, &ovbPara_BGA::slotEditPinID);

    QGroupBox* gbArea = group("gb_checkArea", QT_TRANSLATE_NOOP("ovbPara_BGA", "Check Solder Area (2D) :"), true);
    auto* gArea = new QGridLayout(gbArea);
    auto* areaBase = check("cb_areaBase", QT_TRANSLATE_NOOP("ovbPara_BGA", "base size ="));
    auto* spinAreaBase = spin("spin_areaBase", 1, 99999, 1, " px²");
    // Ratio must stay first and Pixel second: refreshDependentWidgets takes index 1 to mean pixels
    // when it picks the unit shown behind the limits.
    auto* evalArea = combo("cb_evaluateArea",
                           {QT_TRANSLATE_NOOP("ovbPara_BGA", "Ratio"), QT_TRANSLATE_NOOP("ovbPara_BGA", "Pixel")});
    // The percent sign is only the starting suffix. refreshDependentWidgets replaces it with px²
    // when the method is Pixel, while the number itself is left as it is: 30% becomes 30px², not a
    // converted area.
    auto* areaMin = spin("spin_areaMin", 0, 999999, 30, "%");
    auto* areaMax = spin("spin_areaMax", 0, 999999, 300, "%");
    auto* areaSigma = check("cb_areaSigma", QT_TRANSLATE_NOOP("ovbPara_BGA", "Statistic Sigma ="));
    auto* spinAreaSigma = dspin("spin_areaSigma", 0.0, 10.0, 0.0, 0.5, 1);
    row(gArea, 0,
        {areaBase, spinAreaBase, label("label_3", QT_TRANSLATE_NOOP("ovbPara_BGA", "method = ")), nullptr, evalArea});
    row(gArea, 1,
        {label("label_7", QT_TRANSLATE_NOOP("ovbPara_BGA", "min  = ")), areaMin,
         label("label_8", QT_TRANSLATE_NOOP("ovbPara_BGA", "max = ")), nullptr, areaMax});
    row(gArea, 2, {nullptr, nullptr, areaSigma, nullptr, spinAreaSigma});
    gInspect->addWidget(gbArea);

    QGroupBox* groupBox_9 = group("groupBox_9", QT_TRANSLATE_NOOP("ovbPara_BGA", "Height && Volume Inspection"));
    auto* g9 = new QGridLayout(groupBox_9);
    QGroupBox* groupBox_6 = group("groupBox_6", "");
    auto* g6 = new QGridLayout(groupBox_6);
    auto* heightOffset = spin("spin_heightOffset", 0, 99999, 0, "", false);
    auto* heightRef = combo("cb_evaluteHeightRef", {QT_TRANSLATE_NOOP("ovbPara_BGA", "Average"),
                                                    QT_TRANSLATE_NOOP("ovbPara_BGA", "Individual")});
    auto* heightBase = check("cb_heightBase", QT_TRANSLATE_NOOP("ovbPara_BGA", "height base="));
    auto* spinHeightBase = spin("spin_heightBase", 0, 99, 0, "", false);
    row(g6, 0,
        {label("label_11", QT_TRANSLATE_NOOP("ovbPara_BGA", "height offset =")), heightOffset,
         label("label_13", QT_TRANSLATE_NOOP("ovbPara_BGA", "height Ref. = ")), heightRef});
    row(g6, 1, {heightBase, spinHeightBase});
    g9->addWidget(groupBox_6, 0, 0, 1, 2);
    QGroupBox* gbHeight = group("gb_checkHeight", QT_TRANSLATE_NOOP("ovbPara_BGA", "Check Height (3D)"), true);
    auto* gH = new QGridLayout(gbHeight);
    auto* heightMethod =
        combo("cb_evaluteHeight", {QT_TRANSLATE_NOOP("ovbPara_BGA", "Median"), QT_TRANSLATE_NOOP("ovbPara_BGA", "Max"),
                                   QT_TRANSLATE_NOOP("ovbPara_BGA", "Mean")});
    auto* avgTarget = new QToolButton(this);
    avgTarget->setObjectName(QStringLiteral("tb_averageHeightAsTarget"));
    setText(avgTarget, QT_TRANSLATE_NOOP("ovbPara_BGA", "Avg"));
    // The button holds no parameter value and has no binding below. Its object name serves as the
    // key in afterWrite and afterInspect, so the name has to be the same in all three places.
    watch(avgTarget);
    QLabel* labelTarget = label("label_heightTarget", QT_TRANSLATE_NOOP("ovbPara_BGA", "height target ="));
    auto* heightTarget = spin("spin_heightTarget", 1, 99999, 1, "", false);
    auto* heightMin = spin("spin_heightMinOffset", 0, 99999, 0, "", false);
    auto* heightMax = spin("spin_heightMaxOffset", 0, 99999, 0, "", false);
    gH->addWidget(label("label_14", QT_TRANSLATE_NOOP("ovbPara_BGA", "method = ")), 0, 0, 1, 2);
    gH->addWidget(heightMethod, 0, 2);
    row(gH, 4, {avgTarget, labelTarget, heightTarget});
    gH->addWidget(label("label_18", QT_TRANSLATE_NOOP("ovbPara_BGA", "min = ")), 6, 0, 1, 2);
    gH->addWidget(heightMin, 6, 2);
    gH->addWidget(label("label_25", QT_TRANSLATE_NOOP("ovbPara_BGA", "max = ")), 7, 0, 1, 2);
    gH->addWidget(heightMax, 7, 2);
    g9->addWidget(gbHeight, 3, 0);
    QGroupBox* gbVolume = group("gb_checkVolume", QT_TRANSLATE_NOOP("ovbPara_BGA", "Check Solder Volume (3D)"), true);
    auto* gV = new QGridLayout(gbVolume);
    // As with the area method, index 1 means pixels and switches the suffix of both volume limits
    // to px³.
    auto* evalVolume = combo("cb_evaluateVolume",
                             {QT_TRANSLATE_NOOP("ovbPara_BGA", "Ratio"), QT_TRANSLATE_NOOP("ovbPara_BGA", "Pixel")});
    auto* volumeBase = check("cb_volumeBase", QT_TRANSLATE_NOOP("ovbPara_BGA", "base volume ="));
    auto* spinVolumeBase = spin("spin_volumeBase", 1, 999999, 1, " px²");
    auto* volumeMin = spin("spin_volumeMin", 0, 999999, 30, "%");
    auto* volumeMax = spin("spin_volumeMax", 0, 999990, 300, "%");
    auto* volSigma = check("cb_volSigma", QT_TRANSLATE_NOOP("ovbPara_BGA", "sigma ="));
    auto* spinVolSigma = dspin("spin_volSigma", 0.3, 5.0, 0.3, 0.1, 2);
    row(gV, 0, {nullptr, label("label_12", QT_TRANSLATE_NOOP("ovbPara_BGA", "method = ")), evalVolume});
    row(gV, 1, {nullptr, volumeBase, spinVolumeBase});
    row(gV, 2, {nullptr, label("label_20", QT_TRANSLATE_NOOP("ovbPara_BGA", "min = ")), volumeMin});
    row(gV, 3, {nullptr, label("label_21", QT_TRANSLATE_NOOP("ovbPara_BGA", "max = ")), volumeMax});
    row(gV, 4, {nullptr, volSigma, spinVolSigma});
    g9->addWidget(gbVolume, 3, 1);
    gInspect->addWidget(groupBox_9);

    QGroupBox* groupBox_8 = group("groupBox_8", "");
    auto* g8 = new QGridLayout(groupBox_8);
    auto* checkVoid = new QCheckBox(this);
    checkVoid->setObjectName(QStringLiteral("cb_checkVoid"));
    checkVoid->setChecked(true);
    setText(checkVoid, QT_TRANSLATE_NOOP("ovbPara_BGA", "Check Void"));
    auto* voidBase = new QComboBox(this);
    voidBase->setObjectName(QStringLiteral("cb_voidRatioBase"));
    voidBase->addItems({tr("Image Pin Area"), tr("Template Pin Area")});
    QLabel* labelVoidBase = label("label_voidRatioBase", QT_TRANSLATE_NOOP("ovbPara_BGA", "void ratio based on = "));
    auto* voidRow = new QHBoxLayout();
    voidRow->addWidget(labelVoidBase);
    voidRow->addWidget(voidBase);
    g8->addWidget(checkVoid, 0, 0);
    g8->addLayout(voidRow, 0, 1, 1, 3);
    auto* shortCheck = check("cb_short", QT_TRANSLATE_NOOP("ovbPara_BGA", "Check Short"), true);
    auto* boundary = check("cb_boundary", QT_TRANSLATE_NOOP("ovbPara_BGA", "Check Boundary"), true);
    auto* boundaryWidth = spin("spin_boundaryWidth", 0, 200, 4, " px");
    auto* boundaryHeight = spin("spin_boundaryHeight", 0, 200, 4, " px");
    auto* side = check("cb_sideOverhang", QT_TRANSLATE_NOOP("ovbPara_BGA", "Check Side Overhang"), true);
    auto* spinSide = spin("spin_sideOverhang", 0, 200, 4, " px");
    auto* end = check("cb_endOverhang", QT_TRANSLATE_NOOP("ovbPara_BGA", "Check End Overhang"), true);
    auto* spinEnd = spin("spin_endOverhang", 0, 200, 4, " px");
    row(g8, 1, {shortCheck});
    row(g8, 2, {boundary, nullptr, label("label_15", QT_TRANSLATE_NOOP("ovbPara_BGA", "width =")), boundaryWidth});
    row(g8, 3, {nullptr, nullptr, label("label_2", QT_TRANSLATE_NOOP("ovbPara_BGA", "height =")), boundaryHeight});
    row(g8, 4, {side, nullptr, label("label_10", QT_TRANSLATE_NOOP("ovbPara_BGA", "max offset = ")), spinSide});
    row(g8, 5, {end, nullptr, label("label_9", QT_TRANSLATE_NOOP("ovbPara_BGA", "max offset = ")), spinEnd});
    gInspect->addWidget(groupBox_8);

    QGroupBox* gbFilter = group("gb_checkFilter", QT_TRANSLATE_NOOP("ovbPara_BGA", "Check Filter (2D) :"), true);
    auto* gF = new QGridLayout(gbFilter);
    auto* filterMin = spin("spin_filterMin", 0, 999999, 0);
    auto* filterMax = spin("spin_filterMax", 0, 999999, 999999);
    row(gF, 0,
        {label("label_35", QT_TRANSLATE_NOOP("ovbPara_BGA", "min  = ")), filterMin,
         label("label_36", QT_TRANSLATE_NOOP("ovbPara_BGA", "max = ")), nullptr, filterMax});
    gInspect->addWidget(gbFilter);
    right->addWidget(groupBox_2);

    QGroupBox* groupBox_7 = group("groupBox_7", "");
    auto* g7 = new QGridLayout(groupBox_7);
    auto* solderBall = check("cb_solderBall", QT_TRANSLATE_NOOP("ovbPara_BGA", "Check Solder Ball:"), true);
    QLabel* ballLabel = label("label", QT_TRANSLATE_NOOP("ovbPara_BGA", "max size = "));
    setTip(ballLabel, QT_TRANSLATE_NOOP("ovbPara_BGA", "Minimum Solder Size    "));
    auto* ballMin = spin("spin_solderBallMin", 0, 10000, 16, "px²");
    auto* maxima = check("cb_maxima", QT_TRANSLATE_NOOP("ovbPara_BGA", "Use Maxima"));
    setTip(maxima, QT_TRANSLATE_NOOP("ovbPara_BGA", "Background is Inhomogenous"));
    auto* maximaTol = spin("spin_maximaTol", -255, 255, 15, "", false);
    g7->addWidget(solderBall, 1, 0, 1, 2);
    row(g7, 1, {nullptr, nullptr, ballLabel, ballMin});
    row(g7, 2, {maxima, nullptr, label("label_26", QT_TRANSLATE_NOOP("ovbPara_BGA", "tolerance = ")), maximaTol});
    right->addWidget(groupBox_7);
    right->addStretch(1);

    // Switches of the settings dialog, read once per run.
    ovSettings* settings = ovSettings::instance();
    // A missing setting counts as off, so the height and volume group appears only where it was
    // switched on. The group is hidden and not left out, because its widgets are still bound below
    // and looked up by name.
    if (!settings->value(QStringLiteral("_KARDO_FUNCTIONS_ENABLE_BGA_HEIGHT_VOLUME"), false).toBool())
        groupBox_9->hide();
    if (!settings->value(QStringLiteral("_KARDO_FUNCTIONS_ENABLE_BGA_SOLDERBALL"), false).toBool())
        groupBox_7->hide();
    // The element type is spelled out because the list mixes check boxes, spin boxes, labels and a
    // button, from which no common type can be deduced. Labels are listed with their fields so
    // that no caption is left standing alone. The hidden widgets stay bound like the visible ones.
    for (QWidget* w : std::initializer_list<QWidget*>{areaSigma, spinAreaSigma, volumeBase, spinVolumeBase, avgTarget,
                                                      heightTarget, labelTarget, checkVoid, voidBase, labelVoidBase})
        w->hide();

    // The key text of a binding is also what afterWrite compares and what changesSegmentation
    // looks up. A key changed here without changing it there still reaches the robot but no longer
    // its pins or the rebuild.
    bindMember(showInfo, "IsShowInfo", &ovbRobot::IsShowInfo);
    bindProperty(showID, "ShowPinID");
    // Read as a yes or no value, so a missing property shows Circle and a non-zero one shows
    // Contour. Written back as the combo index, 0 or 1.
    bindField(
        shape, QStringLiteral("PinShape"),
        [](ovMTBase* t) -> QVariant { return t->property("PinShape").toBool() ? 1 : 0; },
        [](ovMTBase* t, const QVariant& v) { t->setProperty("PinShape", v.toInt()); });
    bindProperty(showPin, "ShowPin");
    bindProperty(showPinT, "ShowPinT");
    bindMember(smoothing, "IsUseSmoothing", &ovbRobot::IsUseSmoothing);
    bindMember(smKernel, "SmoothingKernel", &ovbRobot::SmoothingKernel);
    bindMember(smIteration, "SmoothingIteration", &ovbRobot::SmoothingIteration);
    bindProperty(global, "UseGlobalThresholding");
    // Same key as rb_global but shown inverted: a stored false lights this button and leaves the
    // global one dark. Both therefore lead to the same segmentation check in afterWrite.
    bindProperty(local, "UseGlobalThresholding", QVariant(), Shown::Inverted);
    bindProperty(thOffset, "ThresholdOffset");
    bindProperty(rangeMax, "ThresholdRangeMax");
    bindProperty(ibRadius, "IBRadius");
    bindProperty(ibP1, "IBP1");
    bindProperty(removeBG, "RemoveBackground");
    bindProperty(partial, "PartialBoard");
    bindProperty(spinRemoveBG, "RemoveBackgroundRadius");
    bindProperty(removeEdge, "FilterRemoveEdgePins");
    bindMember(gbArea, "IsInspectSize", &ovbRobot::IsInspectSize);
    bindProperty(areaBase, "UseAreaBase");
    // Read through truncated and written as a whole number: a stored 120.7 is shown as 120, and
    // once the user edits the field the fraction is gone from the robot too. The height base,
    // height target and volume base below work the same way.
    bindField(
        spinAreaBase, QStringLiteral("AreaBaseSize"), [](ovMTBase* t) { return truncated(t, "AreaBaseSize"); },
        [](ovMTBase* t, const QVariant& v) { t->setProperty("AreaBaseSize", v.toInt()); });
    bindMember(evalArea, "IsUseAreaRatio", &ovbRobot::IsUseAreaRatio, Shown::RatioIndex);
    // The area limits are lists in the robot, unlike the single values around them. afterWrite
    // hands the first entry to the pins.
    bindList(areaMin, "ParaLandAreaMin", &ovbRobot::ParaLandAreaMin);
    bindList(areaMax, "ParaLandAreaMax", &ovbRobot::ParaLandAreaMax);
    bindProperty(areaSigma, "CheckAreaSigma");
    bindProperty(spinAreaSigma, "AreaSigma");
    bindProperty(heightOffset, "HeightReference");
    bindProperty(heightRef, "HeightReferenceMethod");
    bindProperty(heightBase, "UseHeightBase");
    bindField(
        spinHeightBase, QStringLiteral("HeightBase"), [](ovMTBase* t) { return truncated(t, "HeightBase"); },
        [](ovMTBase* t, const QVariant& v) { t->setProperty("HeightBase", v.toInt()); });
    bindProperty(gbHeight, "IsCheckHeight");
    bindProperty(heightMethod, "HeightInspectionMethod");
    bindField(
        heightTarget, QStringLiteral("HeightTarget"), [](ovMTBase* t) { return truncated(t, "HeightTarget"); },
        [](ovMTBase* t, const QVariant& v) { t->setProperty("HeightTarget", v.toInt()); });
    bindProperty(heightMin, "MinHeightOffset");
    bindProperty(heightMax, "MaxHeightOffset");
    bindMember(gbVolume, "IsInspectVolume", &ovbRobot::IsInspectVolume);
    bindMember(evalVolume, "IsUseVolumeRatio", &ovbRobot::IsUseVolumeRatio, Shown::RatioIndex);
    bindProperty(volumeBase, "UseVolumeBase");
    bindField(
        spinVolumeBase, QStringLiteral("VolumeBaseSize"), [](ovMTBase* t) { return truncated(t, "VolumeBaseSize"); },
        [](ovMTBase* t, const QVariant& v) { t->setProperty("VolumeBaseSize", v.toInt()); });
    bindList(volumeMin, "ParaLandVolumeMin", &ovbRobot::ParaLandVolumeMin);
    bindList(volumeMax, "ParaLandVolumeMax", &ovbRobot::ParaLandVolumeMax);
    bindProperty(volSigma, "CheckVolumeSigma");
    bindProperty(spinVolSigma, "VolumeSigma");
    // The write function is empty, which makes this binding and the next one display only: the
    // robot's void settings are read into the widgets, and nothing is written back through them.
    bindField(
        checkVoid, QStringLiteral("IsCheckVoid"), [](ovMTBase* t) { return t->property("IsCheckVoid"); },
        [](ovMTBase*, const QVariant&) {});
    bindField(
        voidBase, QStringLiteral("VoidRatioBasedOn"), [](ovMTBase* t) { return t->property("VoidRatioBasedOn"); },
        [](ovMTBase*, const QVariant&) {});
    bindMember(shortCheck, "IsInspectShort", &ovbRobot::IsInspectShort);
    bindProperty(boundary, "IsCheckBoundary");
    // Older robots keep one margin for both directions.
    for (const auto& [widget, key] : {std::pair<QSpinBox*, const char*>{boundaryWidth, "CheckBoundarySizeWidth"},
                                      std::pair<QSpinBox*, const char*>{boundaryHeight, "CheckBoundarySizeHeight"}})
    {
        // Both functions below capture this copy by value, so each of them still has its own
        // property name when it runs long after the loop has ended.
        const QByteArray name(key);
        bindField(
            widget, QString::fromLatin1(key),
            [name](ovMTBase* t) {
                // Falls back to the single margin when the separate one is missing. With only
                // CheckBoundarySize = 6 stored, width and height both show 6; setting the width to
                // 8 writes CheckBoundarySizeWidth alone, and the height goes on showing 6 from the
                // old value.
                const QVariant v = t->property(name.constData());
                return v.isValid() ? v : t->property("CheckBoundarySize");
            },
            [name](ovMTBase* t, const QVariant& v) { t->setProperty(name.constData(), v.toInt()); });
    }
    bindProperty(side, "IsCheckSideOverhang");
    bindProperty(spinSide, "SideOverhang");
    bindProperty(end, "IsCheckEndOverhang");
    bindProperty(spinEnd, "EndOverhang");
    bindMember(gbFilter, "CheckFilter", &ovbRobot::CheckFilter);
    bindMember(filterMin, "FilterMin", &ovbRobot::FilterMin);
    bindMember(filterMax, "FilterMax", &ovbRobot::FilterMax);
    bindMember(solderBall, "IsInspectSolderBall", &ovbRobot::IsInspectSolderBall);
    bindMember(ballMin, "SolderBallMinSize", &ovbRobot::SolderBallMinSize);
    bindProperty(maxima, "UseMaxima");
    bindProperty(maximaTol, "MaximaTol");

    // Only fields that hang on a single switch are linked here. The base size and sigma fields
    // depend on two switches at once and are handled in refreshDependentWidgets.
    enables(global, {thOffset, rangeMax});
    enables(local, {ibRadius, ibP1});
    enables(removeBG, {spinRemoveBG});
    enables(smoothing, {smKernel, smIteration});
    enables(boundary, {boundaryWidth, boundaryHeight});
    enables(heightBase, {spinHeightBase});
    enables(checkVoid, {voidBase});
    // Ends a burst of changes. Clearing the keys keeps afterInspect from reloading fields for
    // changes already dealt with, and clearing the rebuild set drops robots that were marked but
    // not inspected, so no stale pointer or late rebuild is carried into the next burst.
    connect(this, &ovbParaPanel::sigSettled, this, [this] {
        m_settlingKeys.clear();
        m_rebuild.clear();
    });
}

// Shows the background removal and local thresholding controls in debug mode only. The mode is
// read at each call, so switching it takes effect the next time the panel is prepared. Hiding does
// not change the robot's values.
void ovbPara_BGA::prepare(ovMTBase*)
{
    const bool debug = ovCore_ImageManager::instance()->isDebugMode();
    // Each name must belong to a widget made in the constructor, since the lookup result is used
    // directly. The captions label_23 and label_24 are included so that they vanish together with
    // their spin boxes.
    for (const char* name : {"cb_removeBG", "spin_removeBG", "cb_partialBoard", "rb_local", "label_23", "label_24",
                             "spin_ibRadius", "spin_ibP1"})
        findChild<QWidget*>(QString::fromLatin1(name))->setVisible(debug);
}

void ovbPara_BGA::afterLoad(ovMTBase*) {}

// Brings units and enabled states in line with what the widgets show now. It reads the widgets and
// not the robot, so they must already hold the current values when this runs.
void ovbPara_BGA::refreshDependentWidgets()
{
    const auto on = [this](const char* name) { return widgetValue(editor(QString::fromLatin1(name))).toBool(); };
    const bool areaPixels = widgetValue(editor(QStringLiteral("cb_evaluateArea"))).toInt() == 1;
    const bool volumePixels = widgetValue(editor(QStringLiteral("cb_evaluateVolume"))).toInt() == 1;
    // Only the suffix changes with the method. The limits keep their numbers, so a user who
    // switches from ratio to pixels has to enter limits that suit the new unit.
    for (const char* name : {"spin_areaMin", "spin_areaMax"})
        findChild<QSpinBox*>(QString::fromLatin1(name))
            ->setSuffix(areaPixels ? QStringLiteral("px²") : QStringLiteral("%"));
    for (const char* name : {"spin_volumeMin", "spin_volumeMax"})
        findChild<QSpinBox*>(QString::fromLatin1(name))
            ->setSuffix(volumePixels ? QStringLiteral("px³") : QStringLiteral("%"));
    // A base or sigma field can be edited only if its check and its own box are both on. With the
    // area check off and the base box ticked, the result is false and the field stays grey.
    editor(QStringLiteral("spin_areaBase"))->setEnabled(on("gb_checkArea") && on("cb_areaBase"));
    editor(QStringLiteral("spin_volumeBase"))->setEnabled(on("gb_checkVolume") && on("cb_volumeBase"));
    editor(QStringLiteral("spin_areaSigma"))->setEnabled(on("gb_checkArea") && on("cb_areaSigma"));
    editor(QStringLiteral("spin_volSigma"))->setEnabled(on("gb_checkVolume") && on("cb_volSigma"));
}

// Called after a new value has reached the robot; copies it to the pins, which carry their own
// checks and limits. At most one branch runs per call. A key without a branch, such as ShowPin,
// stays a robot setting and touches no pin.
void ovbPara_BGA::afterWrite(ovMTBase* robot, const QString& key)
{
    // Recorded before the type check and whatever the key, because afterInspect later asks which
    // keys were part of this burst.
    m_settlingKeys.insert(key);
    // A set holds each robot once, so ten steps of the threshold offset in one burst leave a
    // single entry and cause a single rebuild. The pointers are not owned here.
    if (changesSegmentation(key))
        m_rebuild.insert(robot);
    auto* bga = qobject_cast<ovb_BGA*>(robot);
    if (!bga)
        return;
    // The checks and limits every pin carries follow the robot's value of the changed key only.
    const QVariant v =
        key.startsWith(QLatin1String("ParaLand")) ? QVariant() : robot->property(key.toLatin1().constData());
    // Values held as plain members are taken from the robot object itself, while the others come
    // from the property read above. The ParaLand keys skip that read because they are lists and
    // their branches fetch the first entry.
    if (key == QLatin1String("IsInspectSize"))
        forEachPin(robot, [&](ovPin* p) { p->setCheckArea(bga->IsInspectSize); });
    else if (key == QLatin1String("UseAreaBase"))
        forEachPin(robot, [&](ovPin* p) {
            // Switching the base on also sets the pin's base size to 0, so an earlier size is not
            // carried over; switching it off leaves the size alone. afterInspect then reloads the
            // base field from the robot, which is why this key is looked for there.
            p->setUseBaseArea(v.toBool());
            if (v.toBool())
                p->setAreaSize(0.0, 2);
        });
    else if (key == QLatin1String("AreaBaseSize"))
        forEachPin(robot, [&](ovPin* p) { p->setAreaSize(v.toDouble(), 2); });
    else if (key == QLatin1String("IsUseAreaRatio"))
        forEachPin(robot, [&](ovPin* p) { p->setAreaCompare(bga->IsUseAreaRatio ? 0 : 1); });
    else if (key == QLatin1String("ParaLandAreaMin"))
        forEachPin(robot, [&](ovPin* p) { p->setAreaMin(bga->ParaLandAreaMin.value(0)); });
    else if (key == QLatin1String("ParaLandAreaMax"))
        forEachPin(robot, [&](ovPin* p) { p->setAreaMax(bga->ParaLandAreaMax.value(0)); });
    else if (key == QLatin1String("IsInspectVolume"))
        forEachPin(robot, [&](ovPin* p) { p->setCheckVolume(bga->IsInspectVolume); });
    else if (key == QLatin1String("UseVolumeBase"))
        forEachPin(robot, [&](ovPin* p) {
            // Follows the same pattern as the area base: the volume is set to 0 only when the base
            // is switched on, and the field is reloaded after the inspection.
            p->setUseBaseVolume(v.toBool());
            if (v.toBool())
                p->setVolumeSize(0.0, 2);
        });
    else if (key == QLatin1String("VolumeBaseSize"))
        forEachPin(robot, [&](ovPin* p) { p->setVolumeSize(v.toDouble(), 2); });
    else if (key == QLatin1String("IsUseVolumeRatio"))
        forEachPin(robot, [&](ovPin* p) { p->setVolumeCompare(bga->IsUseVolumeRatio ? 0 : 1); });
    else if (key == QLatin1String("ParaLandVolumeMin"))
        forEachPin(robot, [&](ovPin* p) { p->setVolumeMin(bga->ParaLandVolumeMin.value(0)); });
    else if (key == QLatin1String("ParaLandVolumeMax"))
        forEachPin(robot, [&](ovPin* p) { p->setVolumeMax(bga->ParaLandVolumeMax.value(0)); });
    else if (key == QLatin1String("IsInspectShort"))
        forEachPin(robot, [&](ovPin* p) { p->setCheckShort(bga->IsInspectShort); });
    else if (key == QLatin1String("IsCheckBoundary"))
        forEachPin(robot, [&](ovPin* p) { p->setCheckBounding(v.toBool()); });
    else if (key == QLatin1String("CheckBoundarySizeHeight"))
        forEachPin(robot, [&](ovPin* p) { p->setBoundingHeight(v.toInt()); });
    else if (key == QLatin1String("CheckBoundarySizeWidth"))
        forEachPin(robot, [&](ovPin* p) { p->setBoundingWidth(v.toInt()); });
    else if (key == QLatin1String("IsCheckSideOverhang"))
        forEachPin(robot, [&](ovPin* p) { p->setCheckSideOverhang(v.toBool()); });
    else if (key == QLatin1String("SideOverhang"))
        forEachPin(robot, [&](ovPin* p) { p->setSideOverhang(v.toInt()); });
    else if (key == QLatin1String("IsCheckEndOverhang"))
        forEachPin(robot, [&](ovPin* p) { p->setCheckEndOverhang(v.toBool()); });
    else if (key == QLatin1String("EndOverhang"))
        forEachPin(robot, [&](ovPin* p) { p->setEndOverhang(v.toInt()); });
    else if (key == QLatin1String("IsCheckHeight"))
        forEachPin(robot, [&](ovPin* p) { p->setCheckSolderHeight(v.toBool()); });
    else if (key == QLatin1String("UseHeightBase"))
        forEachPin(robot, [&](ovPin* p) { p->setUseSolderBaseHeight(v.toBool()); });
    else if (key == QLatin1String("HeightTarget"))
        forEachPin(robot, [&](ovPin* p) { p->setSolderTargetHeight(v.toDouble()); });
    else if (key == QLatin1String("HeightBase"))
        forEachPin(robot, [&](ovPin* p) { p->setSolderHeight(v.toDouble(), 2); });
    else if (key == QLatin1String("HeightReference"))
        forEachPin(robot, [&](ovPin* p) { p->setSolderBKReference(v.toDouble()); });
    else if (key == QLatin1String("MinHeightOffset"))
        forEachPin(robot, [&](ovPin* p) { p->setSolderHeightMin(v.toDouble()); });
    else if (key == QLatin1String("MaxHeightOffset"))
        forEachPin(robot, [&](ovPin* p) { p->setSolderHeightMax(v.toDouble()); });
    else if (key == QLatin1String("tb_averageHeightAsTarget"))
        robot->setProperty("AverageHeightAsTarget", true);
}

// Makes the pins ready before a robot is inspected. It has to run after afterWrite, which fills
// the rebuild set, and before the settled signal, which empties it.
void ovbPara_BGA::beforeInspect(ovbRobot* robot)
{
    auto* bga = qobject_cast<ovb_BGA*>(robot);
    if (!bga)
        return;
    // remove answers true only if the robot was in the set, so this tests and clears the mark in
    // one step. A second inspection in the same burst does not segment again unless another
    // segmentation key was written.
    if (m_rebuild.remove(robot))
    {
        // Pins are segmented anew once per settled burst, not once per step.
        bga->pinsFromTemplate = false;
        // The flag must be cleared before this call, the same order as in slotResetPins, so that
        // pins are created with pinsFromTemplate already false.
        bga->createPins();
    }
    else if (ovPinManager::instance()->isEditorVisible())
    {
        // Without a rebuild the pins are the same, but their limits may just have been changed by
        // afterWrite. Showing the open editor again for this robot gives it the chance to pick
        // them up; a closed editor is not opened.
        ovPinManager::instance()->showEditor(robot);
    }
}

// Reloads the fields whose values can differ after an inspection from what the panel last showed.
// The keys must still be present, so this has to run before the settled signal clears them.
void ovbPara_BGA::afterInspect(ovbRobot* robot)
{
    // Several robots may be inspected in one burst, but the fields show just one of them; results
    // of the others must not overwrite it. The parameter hides the method of the same name, hence
    // the explicit this.
    if (robot == this->robot())
    {
        // Read through truncated like the binding itself, so the field shows the same whole number
        // whether it is filled on loading or here.
        if (m_settlingKeys.contains(QStringLiteral("UseAreaBase")))
            setWidgetValue(editor(QStringLiteral("spin_areaBase")), truncated(robot, "AreaBaseSize"));
        if (m_settlingKeys.contains(QStringLiteral("UseVolumeBase")))
            setWidgetValue(editor(QStringLiteral("spin_volumeBase")), truncated(robot, "VolumeBaseSize"));
        // Pressing the button sets AverageHeightAsTarget on the robot in afterWrite. The target is
        // read back here, once the inspection has run, and not at the moment of the click.
        if (m_settlingKeys.contains(QStringLiteral("tb_averageHeightAsTarget")))
            setWidgetValue(editor(QStringLiteral("spin_heightTarget")), truncated(robot, "HeightTarget"));
    }
}

void ovbPara_BGA::changeEvent(QEvent* event)
{
    // The base class goes first so that its own handling of the event is finished before the
    // columns are measured. A width of 0 means fitWidth has not been given one yet, and there is
    // nothing to fit to.
    ovbParaPanel::changeEvent(event);
    // Texts of another length ask for other widths.
    if (event->type() == QEvent::LanguageChange && m_fitWidth > 0)
        fitWidth(m_fitWidth);
}

// Chooses between columns side by side and the right column below the left one, and moves the
// right column only when the choice changes. It can be called on every resize at little cost.
void ovbPara_BGA::fitWidth(int width)
{
    // Remembered even if the arrangement stays as it is, because changeEvent repeats the decision
    // with this width after a language change.
    m_fitWidth = width;
    // Both columns at their least width, with the spacing and margins between and around them:
    // in the dock's 520 pixels (and in the longer texts of the other languages) they do not fit
    // side by side, and a panel wider than the dock hid its right-hand controls behind a
    // sideways scroll.
    // Measured afresh: texts and shown rows may have changed since the layout last ran.
    m_leftColumn->invalidate();
    m_rightColumn->invalidate();
    const QMargins margins = m_top->contentsMargins();
    // A style may report -1 when it has no uniform spacing; taken as it is, that would make the
    // sum one pixel too small.
    const int spacing = qMax(0, m_top->horizontalSpacing());
    // With margins of 9, columns of 240 and 300 and a spacing of 6 the sum is 9 + 240 + 6 + 300 +
    // 9 = 564. A width of 520 then stacks the columns, and 564 is just enough for both. The sum
    // does not depend on the present arrangement, so the choice cannot flip back and forth at one
    // width.
    const int both = margins.left() + m_leftColumn->minimumSize().width() + spacing +
                     m_rightColumn->minimumSize().width() + margins.right();
    const bool sideBySide = width >= both;
    // The member must mirror where the right column really sits, and the constructor places it
    // beside the left one. If the two disagreed, this early return would leave the column in the
    // wrong place.
    if (sideBySide == m_sideBySide)
        return;
    m_sideBySide = sideBySide;
    // Takes the column out of the grid without deleting it or its widgets. Until it is added again
    // below, no layout owns it, so no return may be put in between.
    m_top->removeItem(m_rightColumn);
    // A layout is adopted again only without a parent.
    m_rightColumn->setParent(nullptr);
    if (sideBySide)
        m_top->addLayout(m_rightColumn, 0, 1);
    else
        m_top->addLayout(m_rightColumn, 1, 0);
}

// Segments the pins of the selected BGA robots anew, inspects them at once and saves them. Unlike
// a parameter change, it does not wait for a burst to settle and does not use the rebuild set.
void ovbPara_BGA::slotResetPins()
{
    // Without a dock there is no selection to work on and nowhere to save to.
    if (!dock())
        return;
    QList<ovMTBase*> reset;
    for (ovbRobot* robot : dock()->selectedRobots())
    {
        // Other robots in a mixed selection are passed over without a message.
        auto* bga = qobject_cast<ovb_BGA*>(robot);
        if (!bga)
            continue;
        // Asked only once a BGA robot is found, so a selection without one gives no message. For a
        // user without the right, the first BGA robot ends the slot before any pin has been
        // touched or saved.
        if (!ovUserDatabase::instance()->isAdministrator())
        {
            ovLog::instance()->showLogInfo(tr("Inspection parameters can be changed by an administrator only."), 2);
            return;
        }
        // The order matters: the flag decides how the pins are created, the inspection needs the
        // new pins, and the redraw needs the result of the inspection.
        bga->pinsFromTemplate = false;
        bga->createPins();
        bga->inspect();
        bga->update();
        ovCore_ImageManager::instance()->updateActiveScene();
        reset.append(bga);
    }
    // The learnt pins are the template's references: a template left with the old pins judges
    // every board against pins that no longer match.
    if (!reset.isEmpty())
    {
        // Saved once for all robots together, after the loop, and the image is refreshed only when
        // the save call has returned. An empty list skips both.
        dock()->saveEditedTools(reset);
        dock()->refreshInspectionImage();
    }
}

// Passes the button's state to the selected BGA robots. It acts on the selection at the moment of
// the click: robots selected later keep their own editing state until the button is clicked again.
// Nothing is inspected or saved here.
void ovbPara_BGA::slotEditPinID()
{
    if (!dock())
        return;
    // By the time the click arrives the button has already changed its state, so this reads the
    // new one: the first click gives true, the second false.
    const bool on = widgetValue(findChild<QWidget*>(QStringLiteral("tb_editPinID"))).toBool();
    for (ovbRobot* robot : dock()->selectedRobots())
        if (auto* bga = qobject_cast<ovb_BGA*>(robot))
            bga->setPinEditing(on);
}
