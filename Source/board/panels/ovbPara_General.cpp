/*
 * Builds the panel that edits the segmentation and check settings of rectangle and polygon robots.
 * The constructor creates named widgets in two groups, ties the inputs to robot members, lists or
 * properties, and records which switch enables which inputs. Later, prepare decides whether the
 * debug-only rows show, and afterLoad passes on to refreshDependentWidgets, which derives units
 * and the state of the base-value boxes from what the widgets hold. These later steps find widgets
 * by object name, so a name given in the constructor is a shared key and has to change in both
 * places.
 */
#include "board/panels/ovbPara_General.h"

#include "board/engine/ovbRobot.h"
#include "core/ovCore_ImageManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace {
// Marked for extraction: the panel translates them itself, with every other text, at each
// language change.
const char* kRoundnessTip = QT_TRANSLATE_NOOP(
    "ovbPara_General", "<html><head/><body><p>Check the roundness of segmented area.</p></body></html>");
const char* kWrongPartTip = QT_TRANSLATE_NOOP(
    "ovbPara_General",
    "<html><head/><body><p>Check Wrong Part by solder height.</p><p>C-Chip has lower solder height (intensity "
    "difference)</p><p>Other chips (R,L) have higher solder height.</p></body></html>");
} // namespace

// The steps build on each other: widgets are created, placed in grids, bound to the robot and
// finally linked by enables, and the later calls take pointers made by the earlier ones. A new
// setting needs a unique object name, a grid row, a binding, and an entry in enables if a check
// governs it.
ovbPara_General::ovbPara_General(QWidget* parent) : ovbParaPanel(QStringLiteral("ovbPara_General"), parent)
{
    // Both shapes share this one panel, so a setting added here is offered for rectangles and
    // polygons alike.
    serve({RobotRect, RobotPolygon});
    setWindowTitle(tr("Solder Ball"));
    resize(449, 835);
    setMinimumWidth(300);
    // As tall as its rows ask: the dock scrolls the panel rather than squeezing its rows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setStyleSheet(QStringLiteral("QScrollArea{border:0px};"));

    auto* outer = new QGridLayout(this);
    outer->setSpacing(2);
    outer->setContentsMargins(2, 2, 2, 2);
    // The caption is passed as marked source text with the class name as its context; the literal
    // has to stay inside the macro, or the translation tools do not pick it up.
    QGroupBox* groupBox = group("groupBox", QT_TRANSLATE_NOOP("ovbPara_General", "Parameters"));
    QGroupBox* groupBox_2 = group("groupBox_2", QT_TRANSLATE_NOOP("ovbPara_General", "Inspection"));
    groupBox_2->setMinimumHeight(300);
    outer->addWidget(groupBox, 0, 0);
    outer->addWidget(groupBox_2, 1, 0);

    auto* g2 = new QGridLayout(groupBox);
    auto* removeBG = check("cb_removeBG", QT_TRANSLATE_NOOP("ovbPara_General", "Remove Background"));
    auto* label10 = label("label_10", QT_TRANSLATE_NOOP("ovbPara_General", "size = "));
    auto* spinRemoveBG = spin("spin_removeBG", 0, 255, 70);
    // A row fills the grid columns from left to right. Where a list further down holds nullptr,
    // that column stays empty and the input keeps its place in the third one.
    row(g2, 0, {removeBG, label10, spinRemoveBG});
    // This button and the fixed-threshold one end up in the same group box. Qt makes radio buttons
    // with a common parent exclusive, so choosing one clears the other without code here.
    auto* rbAuto = radio("rb_autoThreshold", QT_TRANSLATE_NOOP("ovbPara_General", "Auto Threshold :"), true);
    auto* autoSigma = dspin("spin_autoSigma", 0, 9999, 5.0);
    row(g2, 1, {rbAuto, label("label_4", QT_TRANSLATE_NOOP("ovbPara_General", "sigma = ")), autoSigma});
    auto* rbFixed = radio("rb_fixedThreshold", QT_TRANSLATE_NOOP("ovbPara_General", "Fixed Threshold :"));
    // Both bounds share one grid row: the nested layout spans columns 1 and 2, beside the radio
    // button in column 0.
    auto* fixedRow = new QHBoxLayout();
    auto* thFrom = spin("spin_thresholdFrom", 0, 255, 0);
    auto* thTo = spin("spin_thresholdTo", 0, 255, 50);
    fixedRow->addWidget(label("label_8", QT_TRANSLATE_NOOP("ovbPara_General", "from :")));
    fixedRow->addWidget(thFrom);
    fixedRow->addWidget(label("label_13", QT_TRANSLATE_NOOP("ovbPara_General", "to:")));
    fixedRow->addWidget(thTo);
    g2->addWidget(rbFixed, 2, 0);
    g2->addLayout(fixedRow, 2, 1, 1, 2);
    // The morphology widgets and their captions are listed by name in prepare, which shows them in
    // debug mode only. A widget added to this row has to be listed there too, or it stays visible
    // alone.
    auto* morphRow = new QHBoxLayout();
    auto* morph = combo("cb_morph",
                        {QT_TRANSLATE_NOOP("ovbPara_General", "None"), QT_TRANSLATE_NOOP("ovbPara_General", "Erosion"),
                         QT_TRANSLATE_NOOP("ovbPara_General", "Dilation"), QT_TRANSLATE_NOOP("ovbPara_General", "Open"),
                         QT_TRANSLATE_NOOP("ovbPara_General", "Close")});
    auto* morphSize = spin("spin_morphSize", 0, 255, 3, "", false);
    morphRow->addWidget(label("label_6", QT_TRANSLATE_NOOP("ovbPara_General", "Morph:")));
    morphRow->addWidget(morph);
    morphRow->addWidget(label("label_18", QT_TRANSLATE_NOOP("ovbPara_General", "size = ")));
    morphRow->addWidget(morphSize);
    g2->addLayout(morphRow, 3, 1, 1, 2);
    auto* noExtra = check("cb_noUseExtraBoundary", QT_TRANSLATE_NOOP("ovbPara_General", "No Use Extra Boundary"));
    g2->addWidget(noExtra, 4, 0);

    // The checks lie in the group itself: the dock scrolls the whole panel, and a scroll area of
    // its own inside the scrolling dock took the wheel from it.
    auto* g3 = new QGridLayout(groupBox_2);
    g3->setSpacing(2);
    g3->setContentsMargins(6, 6, 6, 6);
    auto* checkArea = check("cb_checkArea", QT_TRANSLATE_NOOP("ovbPara_General", "Check Solder Area (2D) :"), true);
    // The order of the entries counts: refreshDependentWidgets takes index 1 as pixels and any
    // other index as a ratio in percent. The volume list below follows the same order.
    auto* evalArea = combo("cb_evaluateArea", {QT_TRANSLATE_NOOP("ovbPara_General", "Ratio"),
                                               QT_TRANSLATE_NOOP("ovbPara_General", "Pixel")});
    evalArea->setMinimumWidth(80);
    row(g3, 0, {checkArea, label("label_11", QT_TRANSLATE_NOOP("ovbPara_General", "check area by")), evalArea});
    auto* baseArea = check("cb_baseArea", QT_TRANSLATE_NOOP("ovbPara_General", "base area = "));
    auto* spinBaseArea = spin("spin_baseArea", 1, 99999, 1, " px²", false);
    row(g3, 1, {baseArea, nullptr, spinBaseArea});
    // The percent sign is only the starting unit. A change of mode swaps the suffix and leaves the
    // number as it is, so a limit of 30% then reads 30px² and has to be set anew by the user.
    auto* areaMin = spin("spin_areaMin", 0, 999999, 30, "%");
    auto* areaMax = spin("spin_areaMax", 0, 999999, 300, "%");
    row(g3, 2, {nullptr, label("label", QT_TRANSLATE_NOOP("ovbPara_General", "minimum  = ")), areaMin});
    row(g3, 3, {nullptr, label("label_2", QT_TRANSLATE_NOOP("ovbPara_General", "maximum = ")), areaMax});
    auto* checkVolume = check("cb_checkVolume", QT_TRANSLATE_NOOP("ovbPara_General", "Check Solder Volume (3D) :"));
    auto* evalVolume = combo("cb_evaluateVolume", {QT_TRANSLATE_NOOP("ovbPara_General", "Ratio"),
                                                   QT_TRANSLATE_NOOP("ovbPara_General", "Pixel")});
    row(g3, 4, {checkVolume, label("label_12", QT_TRANSLATE_NOOP("ovbPara_General", "check volume by")), evalVolume});
    auto* baseVolume = check("cb_baseVolume", QT_TRANSLATE_NOOP("ovbPara_General", "base volume = "));
    auto* spinBaseVolume = spin("spin_baseVolume", 1, 99999, 1, "px³", false);
    row(g3, 5, {baseVolume, nullptr, spinBaseVolume});
    auto* volumeMin = spin("spin_volumeMin", 0, 999999, 30, "%");
    auto* volumeMax = spin("spin_volumeMax", 0, 999999, 300, "%");
    row(g3, 6, {nullptr, label("label_20", QT_TRANSLATE_NOOP("ovbPara_General", "minimum  = ")), volumeMin});
    row(g3, 7, {nullptr, label("label_21", QT_TRANSLATE_NOOP("ovbPara_General", "maximum = ")), volumeMax});
    auto* checkCount = check("cb_checkCount", QT_TRANSLATE_NOOP("ovbPara_General", "Check Count : "));
    auto* count = spin("spin_count", 0, 999, 1);
    auto* countMin = spin("spin_countMinSize", 0, 99999, 10, "px²");
    auto* countLabel = combo("cb_countLabeling", {QT_TRANSLATE_NOOP("ovbPara_General", "Count Error"),
                                                  QT_TRANSLATE_NOOP("ovbPara_General", "Short")});
    row(g3, 8, {checkCount, label("label_3", QT_TRANSLATE_NOOP("ovbPara_General", "valid count = ")), count});
    row(g3, 9, {nullptr, label("label_7", QT_TRANSLATE_NOOP("ovbPara_General", "valid object size >= ")), countMin});
    row(g3, 10, {nullptr, label("label_19", QT_TRANSLATE_NOOP("ovbPara_General", "label as = ")), countLabel});
    auto* checkBoundary = check("cb_checkBoundary", QT_TRANSLATE_NOOP("ovbPara_General", "Check Boundary"), true);
    auto* boundary = spin("spin_boundary", 0, 999, 6, " px");
    row(g3, 11, {checkBoundary, label("label_14", QT_TRANSLATE_NOOP("ovbPara_General", "offset <= ")), boundary});
    auto* checkSide =
        check("cb_checkSideOverhang", QT_TRANSLATE_NOOP("ovbPara_General", "Check Side Overhang :"), true);
    auto* side = spin("spin_sideOverhang", 0, 999, 6, " px");
    row(g3, 12, {checkSide, label("label_9", QT_TRANSLATE_NOOP("ovbPara_General", "offset <= ")), side});
    auto* checkEnd = check("cb_checkEndOverhang", QT_TRANSLATE_NOOP("ovbPara_General", "Check End Overhang :"), true);
    auto* end = spin("spin_endOverhang", 0, 999, 6, " px");
    row(g3, 13, {checkEnd, label("label_15", QT_TRANSLATE_NOOP("ovbPara_General", "offset <= ")), end});
    auto* checkLength = check("cb_checkLength", QT_TRANSLATE_NOOP("ovbPara_General", "Check Length:"), true);
    // Length limits are signed offsets, unlike the overhang limits above, so their range reaches
    // below zero; they start at 6 and -6 px, one on each side of the base length.
    auto* lengthMax = spin("spin_lengthOffsetMax", -999, 999, 6, " px");
    auto* lengthMin = spin("spin_lengthOffsetMin", -999, 999, -6, " px");
    row(g3, 14, {checkLength, label("label_17", QT_TRANSLATE_NOOP("ovbPara_General", "maximum offset = ")), lengthMax});
    row(g3, 15, {nullptr, label("label_32", QT_TRANSLATE_NOOP("ovbPara_General", "minimum offset = ")), lengthMin});
    auto* baseLength = check("cb_baseLength", QT_TRANSLATE_NOOP("ovbPara_General", "base length = "));
    auto* spinBaseLength = spin("spin_baseLength", 0, 999, 50, " px");
    row(g3, 16, {baseLength, nullptr, spinBaseLength});
    auto* checkAngle = check("cb_checkAngle", QT_TRANSLATE_NOOP("ovbPara_General", "Check Direction (angle)"));
    auto* angleOffset = spin("spin_angleOffset", 0, 999, 10, "°");
    row(g3, 17, {checkAngle, label("label_16", QT_TRANSLATE_NOOP("ovbPara_General", "offset <= ")), angleOffset});
    auto* baseAngle = check("cb_baseAngle", QT_TRANSLATE_NOOP("ovbPara_General", "base angle = "));
    auto* spinBaseAngle = spin("spin_baseAngle", 0, 999, 90, "°");
    row(g3, 18, {baseAngle, nullptr, spinBaseAngle});
    auto* checkRound = check("cb_checkRoundness", QT_TRANSLATE_NOOP("ovbPara_General", "Check Roundness :"));
    QLabel* label5 = label("label_5", QT_TRANSLATE_NOOP("ovbPara_General", "roundness >= "));
    auto* minRound = dspin("spin_minRoundness", 0, 1.0, 0.8);
    row(g3, 19, {checkRound, label5, minRound});
    // The check, its caption and its input all carry the tip, so it appears wherever the pointer
    // rests in the row. The casts give the list one common element type, which the loop over
    // differing widget classes needs.
    for (QWidget* w :
         {static_cast<QWidget*>(checkRound), static_cast<QWidget*>(label5), static_cast<QWidget*>(minRound)})
        setTip(w, kRoundnessTip);
    auto* checkWrong = check("cb_checkWrongPart", QT_TRANSLATE_NOOP("ovbPara_General", "Check Wrong Part: "));
    QLabel* labelWrong = label("label_wrongPart", QT_TRANSLATE_NOOP("ovbPara_General", "set max solder height  = "));
    auto* wrong = spin("spin_wrongPart", -999, 999, 15, " px");
    row(g3, 20, {checkWrong, labelWrong, wrong});
    for (QWidget* w :
         {static_cast<QWidget*>(checkWrong), static_cast<QWidget*>(labelWrong), static_cast<QWidget*>(wrong)})
        setTip(w, kWrongPartTip);
    // The empty row after the last check takes up spare height, so the rows above stay packed at
    // the top. A check added at row 21 has to move this stretch further down.
    g3->setRowStretch(21, 1);

    // The background removal is kept as loaded but not offered.
    removeBG->hide();
    label10->hide();
    spinRemoveBG->hide();

    // One boolean drives both radio buttons: true selects the automatic threshold, false the fixed
    // one through the inverted binding. With IsUseAutoThresholding false, rbAuto is off and
    // rbFixed is on, so no second flag can contradict the first.
    bindMember(rbAuto, "IsUseAutoThresholding", &ovbRobot::IsUseAutoThresholding);
    bindMember(rbFixed, "IsUseAutoThresholding", &ovbRobot::IsUseAutoThresholding, Shown::Inverted);
    bindMember(autoSigma, "AutoThresholdingSigma", &ovbRobot::AutoThresholdingSigma);
    bindProperty(thFrom, "ThresholdFrom");
    bindProperty(thTo, "ThresholdTo", 50);
    bindProperty(removeBG, "RemoveBackground");
    bindProperty(spinRemoveBG, "RemoveBackgroundTH", 70);
    bindProperty(morph, "Morph");
    bindProperty(morphSize, "MorphSize", 1);
    // Kept as a property and mirrored into the robot's member of the same name.
    bindField(
        noExtra, QStringLiteral("NoUseExtraBoundary"),
        [](ovMTBase* t) -> QVariant {
            // Reading has a side effect: the stored property overwrites the member, so the two
            // agree once the panel has read the robot. A robot without the property yields an
            // invalid variant, which toBool turns into false, and the member becomes false as
            // well.
            auto* r = qobject_cast<ovbRobot*>(t);
            const bool on = t->property("NoUseExtraBoundary").toBool();
            if (r)
                r->NoUseExtraBoundary = on;
            return on;
        },
        [](ovMTBase* t, const QVariant& v) {
            // The property is written for every tool, the member only where the cast finds an
            // ovbRobot. Both have to be written together, since the next read takes the property
            // and would undo a change made to the member alone.
            t->setProperty("NoUseExtraBoundary", v.toBool());
            if (auto* r = qobject_cast<ovbRobot*>(t))
                r->NoUseExtraBoundary = v.toBool();
        });
    bindMember(checkArea, "IsInspectSize", &ovbRobot::IsInspectSize);
    // The member asks whether a ratio is used, while the list has Ratio at index 0 and Pixel at
    // index 1. A plain bool-to-index conversion would show the wrong entry, hence the special
    // mode: true stands for index 0, false for index 1.
    bindMember(evalArea, "IsUseAreaRatio", &ovbRobot::IsUseAreaRatio, Shown::RatioIndex);
    bindProperty(baseArea, "UseBaseArea");
    bindProperty(spinBaseArea, "BaseArea");
    bindList(areaMin, "ParaLandAreaMin", &ovbRobot::ParaLandAreaMin);
    bindList(areaMax, "ParaLandAreaMax", &ovbRobot::ParaLandAreaMax);
    bindMember(checkVolume, "IsInspectVolume", &ovbRobot::IsInspectVolume);
    bindMember(evalVolume, "IsUseVolumeRatio", &ovbRobot::IsUseVolumeRatio, Shown::RatioIndex);
    bindProperty(baseVolume, "UseBaseVolume");
    bindProperty(spinBaseVolume, "BaseVolume");
    bindList(volumeMin, "ParaLandVolumeMin", &ovbRobot::ParaLandVolumeMin);
    bindList(volumeMax, "ParaLandVolumeMax", &ovbRobot::ParaLandVolumeMax);
    bindMember(checkCount, "IsInspectCount", &ovbRobot::IsInspectCount);
    // The valid count is held in a list, like the area and volume limits, and needs bindList; the
    // minimum object size next to it is a single member.
    bindList(count, "LandCount", &ovbRobot::LandCount);
    bindMember(countMin, "LandCountMinSize", &ovbRobot::LandCountMinSize);
    bindProperty(countLabel, "CountErrorLabeling");
    // These checks live in properties addressed by text. The compiler does not notice a misspelt
    // name: Qt's setProperty simply creates a new dynamic property under it, and the value never
    // reaches the code that reads the right one.
    bindProperty(checkBoundary, "CheckBoundary");
    bindProperty(boundary, "BoundaryOffset", 6);
    bindProperty(checkSide, "CheckSideOverhang");
    bindProperty(side, "SideOverhangOffset", 6);
    bindProperty(checkEnd, "CheckEndOverhang");
    bindProperty(end, "EndOverhangOffset", 6);
    bindProperty(checkLength, "CheckLength");
    bindProperty(baseLength, "UseBaseLength");
    bindProperty(spinBaseLength, "BaseLength");
    bindProperty(lengthMax, "LengthOffsetMax", 6);
    bindProperty(lengthMin, "LengthOffsetMin", -6);
    bindProperty(checkAngle, "CheckAngle");
    bindProperty(baseAngle, "UseBaseAngle");
    bindProperty(spinBaseAngle, "BaseAngle", 90);
    bindProperty(angleOffset, "AngleOffset", 3);
    bindMember(checkRound, "IsInspectRoundness", &ovbRobot::IsInspectRoundness);
    bindMember(minRound, "LandRoundness", &ovbRobot::LandRoundness);
    bindProperty(checkWrong, "CheckWrongPart");
    bindProperty(wrong, "WrongPartValue", 16);

    enables(rbAuto, {autoSigma});
    enables(rbFixed, {thFrom, thTo});
    enables(removeBG, {spinRemoveBG});
    // The base-value switch is listed here, but not its value box, because that box depends on two
    // switches at once. The same goes for volume, length and angle; refreshDependentWidgets sets
    // these four boxes.
    enables(checkArea, {evalArea, baseArea, areaMin, areaMax});
    enables(checkVolume, {evalVolume, baseVolume, volumeMin, volumeMax});
    enables(checkCount, {count, countMin});
    enables(checkBoundary, {boundary});
    enables(checkSide, {side});
    enables(checkEnd, {end});
    enables(checkLength, {lengthMax, lengthMin, baseLength});
    enables(checkAngle, {angleOffset, baseAngle});
    enables(checkRound, {minRound});
    enables(checkWrong, {wrong});
}

// Shows the wrong-part and morphology rows in debug mode and hides them otherwise. Only visibility
// changes: the bindings stay in place, so hidden settings keep their values. Captions are listed
// along with the inputs, since a caption left behind would stand alone in its row.
void ovbPara_General::prepare(ovMTBase*)
{
    // The mode is asked for at each call rather than once in the constructor, so a switch of the
    // mode shows the next time the panel is prepared.
    const bool debug = ovCore_ImageManager::instance()->isDebugMode();
    for (const char* name : {"cb_checkWrongPart", "label_wrongPart", "spin_wrongPart", "label_6", "cb_morph",
                             "label_18", "spin_morphSize"})
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setVisible(debug);
}

// Loading may change the modes and switches, so units and base-value boxes are worked out again
// from the loaded widgets.
void ovbPara_General::afterLoad(ovMTBase*)
{
    refreshDependentWidgets();
}

// Works from the widgets alone, not from the robot, so it gives the same result after a load and
// after an edit. The results of findChild are used unchecked: each name here has to exist in the
// constructor, or a null pointer is dereferenced.
void ovbPara_General::refreshDependentWidgets()
{
    auto* evalArea = findChild<QComboBox*>(QStringLiteral("cb_evaluateArea"));
    auto* evalVolume = findChild<QComboBox*>(QStringLiteral("cb_evaluateVolume"));
    // Index 1 is the Pixel entry. Area and volume are judged separately, so one may show px² while
    // the other still shows percent.
    const bool areaPixels = evalArea->currentIndex() == 1;
    const bool volumePixels = evalVolume->currentIndex() == 1;
    for (const char* name : {"spin_areaMin", "spin_areaMax"})
        findChild<QSpinBox*>(QString::fromLatin1(name))
            ->setSuffix(areaPixels ? QStringLiteral("px²") : QStringLiteral("%"));
    for (const char* name : {"spin_volumeMin", "spin_volumeMax"})
        findChild<QSpinBox*>(QString::fromLatin1(name))
            ->setSuffix(volumePixels ? QStringLiteral("px³") : QStringLiteral("%"));
    // A base value is only used while its check and its own switch are on.
    const auto on = [this](const char* name) {
        // Reads the state of a switch by its object name, with widgetValue hiding which kind of
        // widget it is.
        return widgetValue(findChild<QWidget*>(QString::fromLatin1(name))).toBool();
    };
    // Both switches have to be on. With cb_checkArea on and cb_baseArea off, the box is disabled;
    // with cb_baseArea on but the area check off, it is disabled too, though the inner switch
    // keeps its tick.
    findChild<QWidget*>(QStringLiteral("spin_baseArea"))->setEnabled(on("cb_checkArea") && on("cb_baseArea"));
    findChild<QWidget*>(QStringLiteral("spin_baseVolume"))->setEnabled(on("cb_checkVolume") && on("cb_baseVolume"));
    findChild<QWidget*>(QStringLiteral("spin_baseLength"))->setEnabled(on("cb_checkLength") && on("cb_baseLength"));
    findChild<QWidget*>(QStringLiteral("spin_baseAngle"))->setEnabled(on("cb_checkAngle") && on("cb_baseAngle"));
}
