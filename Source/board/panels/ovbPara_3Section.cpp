/*
 * Builds the parameter form for robots of the types Robot3Sections and RobotMLCC, and adds the
 * reactions that a plain table of bindings cannot express. The constructor creates the widgets,
 * ties them to robot fields or dynamic properties, and lists which check boxes enable which
 * editors. When a robot is loaded, prepare sets what debug mode allows to be seen, the base class
 * fills the widgets, and afterLoad narrows that visibility to suit the robot. When a widget is
 * edited, its binding writes the value first and afterWrite then follows up on that robot. The
 * hooks find widgets by object name, so the names given in the constructor are shared by all of
 * them.
 */
#include "board/panels/ovbPara_3Section.h"

#include "board/chiptools/ovb_3Sections.h"
#include "core/ovCore_ImageManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

// Runs in three stages that depend on each other: the widgets are created and laid out, then bound
// to parameters, then linked by enables(). The later stages use the pointers from the first, so a
// new parameter needs its widget, its binding and, where a check box governs it, an entry in the
// enables() list.
ovbPara_3Section::ovbPara_3Section(QWidget* parent) : ovbParaPanel(QStringLiteral("ovbPara_3Section"), parent)
{
    serve({Robot3Sections, RobotMLCC});
    setWindowTitle(tr("3Section"));
    resize(528, 504);
    setMinimumWidth(300);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    auto* outer = new QGridLayout(this);
    outer->setSpacing(6);
    outer->setHorizontalSpacing(8);
    outer->setContentsMargins(2, 2, 2, 2);
    // QT_TRANSLATE_NOOP only marks the literal for translation and passes the source text on
    // unchanged. Its context has to match the one handed to the base class above, or a lookup
    // under that context would not find the text.
    QGroupBox* groupBox = group("groupBox", QT_TRANSLATE_NOOP("ovbPara_3Section", "Parameters"));
    QGroupBox* groupBox_2 = group("groupBox_2", QT_TRANSLATE_NOOP("ovbPara_3Section", "Inspection"));
    outer->addWidget(groupBox, 0, 1, 1, 2);
    outer->addWidget(groupBox_2, 1, 1, 1, 2);
    // Row 2 holds no widget; it takes up spare height so that the two groups stay packed at the
    // top.
    outer->setRowStretch(2, 1);

    auto* g2 = new QGridLayout(groupBox);
    g2->setHorizontalSpacing(6);
    g2->setVerticalSpacing(2);
    auto* vertical = check("cb_isVertical", QT_TRANSLATE_NOOP("ovbPara_3Section", "Vertical"));
    auto* rChip = check("cb_isRChip", QT_TRANSLATE_NOOP("ovbPara_3Section", "R-Chip"));
    auto* thOffset = spin("spin_thresholdOffset", -100, 100, 0, "", false);
    auto* thRow = new QHBoxLayout();
    thRow->addWidget(label("label_5", ""));
    thRow->addWidget(label("label", QT_TRANSLATE_NOOP("ovbPara_3Section", "Threshold Offset:")));
    thRow->addWidget(thOffset);
    g2->addWidget(vertical, 0, 0);
    g2->addWidget(rChip, 0, 1);
    g2->addLayout(thRow, 0, 2);

    auto* g4 = new QGridLayout(groupBox_2);
    g4->setSpacing(2);
    auto* checkArea = check("cb_checkArea", QT_TRANSLATE_NOOP("ovbPara_3Section", "Check Solder Area (2D) :"));
    // The order of the entries matters: the RatioIndex binding stores true for index 0, and
    // refreshDependentWidgets treats index 1 as pixels. The volume combo follows the same order.
    auto* evalArea = combo("cb_evaluateArea", {QT_TRANSLATE_NOOP("ovbPara_3Section", "Ratio"),
                                               QT_TRANSLATE_NOOP("ovbPara_3Section", "Pixel")});
    row(g4, 1, {checkArea, label("label_6", QT_TRANSLATE_NOOP("ovbPara_3Section", "check area by ")), evalArea});
    auto* areaBase = check("cb_areaBase", QT_TRANSLATE_NOOP("ovbPara_3Section", "base size ="));
    // The range starts at 1, so a stored 0 cannot be shown here; it stays in the robot until this
    // box itself is edited.
    auto* spinAreaBase = spin("spin_areaBase", 1, 99999, 1, " px²", false);
    row(g4, 2, {nullptr, areaBase, spinAreaBase});
    // This suffix is only the starting text; refreshDependentWidgets replaces it to match the unit
    // chosen in the combo.
    auto* areaMin = spin("spin_areaMin", 0, 1000, 30, "%");
    areaMin->setSingleStep(10);
    auto* areaMax = spin("spin_areaMax", 0, 99999, 300, "%");
    areaMax->setSingleStep(100);
    row(g4, 4, {nullptr, label("label_7", QT_TRANSLATE_NOOP("ovbPara_3Section", "minimum = ")), areaMin});
    row(g4, 5, {nullptr, label("label_9", QT_TRANSLATE_NOOP("ovbPara_3Section", "maximum = ")), areaMax});
    auto* checkVolume = check("cb_checkVolume", QT_TRANSLATE_NOOP("ovbPara_3Section", "Check Solder Volume (3D) :"));
    auto* evalVolume = combo("cb_evaluateVolume", {QT_TRANSLATE_NOOP("ovbPara_3Section", "Ratio"),
                                                   QT_TRANSLATE_NOOP("ovbPara_3Section", "Pixel")});
    row(g4, 6, {checkVolume, label("label_8", QT_TRANSLATE_NOOP("ovbPara_3Section", "check volume by ")), evalVolume});
    auto* volumeBase = check("cb_volumeBase", QT_TRANSLATE_NOOP("ovbPara_3Section", "base size = "));
    auto* spinVolumeBase = spin("spin_volumeBase", 1, 99999, 1, " px²", false);
    row(g4, 7, {nullptr, volumeBase, spinVolumeBase});
    auto* volumeMin = spin("spin_volumeMin", 0, 1000, 30, " px²");
    volumeMin->setSingleStep(10);
    auto* volumeMax = spin("spin_volumeMax", 0, 99999, 300, "%");
    volumeMax->setSingleStep(100);
    row(g4, 9, {nullptr, label("label_10", QT_TRANSLATE_NOOP("ovbPara_3Section", "minimum = ")), volumeMin});
    row(g4, 10, {nullptr, label("label_11", QT_TRANSLATE_NOOP("ovbPara_3Section", "maximum = ")), volumeMax});
    auto* checkBoundary = check("cb_checkBoundary", QT_TRANSLATE_NOOP("ovbPara_3Section", "Check Boundary"), true);
    auto* boundary = spin("spin_boundary", 0, 999, 6, " px");
    row(g4, 11, {checkBoundary, label("label_14", QT_TRANSLATE_NOOP("ovbPara_3Section", "offset <= ")), boundary});
    auto* checkSide =
        check("cb_checkSideOverhang", QT_TRANSLATE_NOOP("ovbPara_3Section", "Check Side OverHang :"), true);
    auto* side = spin("spin_sideOverhang", 0, 999, 6, " px");
    row(g4, 12, {checkSide, label("label_13", QT_TRANSLATE_NOOP("ovbPara_3Section", "offset <= ")), side});
    auto* checkEnd = check("cb_checkEndOverhang", QT_TRANSLATE_NOOP("ovbPara_3Section", "Check End OverHang :"), true);
    auto* end = spin("spin_endOverhang", 0, 999, 6, " px");
    row(g4, 13, {checkEnd, label("label_15", QT_TRANSLATE_NOOP("ovbPara_3Section", "offset <= ")), end});
    auto* checkLength = check("cb_checkLength", QT_TRANSLATE_NOOP("ovbPara_3Section", "Check Length : "), true);
    auto* lengthMax = spin("spin_lengthOffsetMax", -999, 999, 6, " px");
    auto* lengthMin = spin("spin_lengthOffsetMin", -999, 999, -6, " px");
    row(g4, 14,
        {checkLength, label("label_17", QT_TRANSLATE_NOOP("ovbPara_3Section", "maximum offset <= ")), lengthMax});
    row(g4, 15, {nullptr, label("label_32", QT_TRANSLATE_NOOP("ovbPara_3Section", "minimum offset >= ")), lengthMin});
    auto* baseLength = check("cb_baseLength", QT_TRANSLATE_NOOP("ovbPara_3Section", "base length = "), true);
    auto* spinBaseLength = spin("spin_baseLength", 0, 9999, 50, " px");
    // Added directly instead of through row(), because the check box spans columns 0 and 1.
    g4->addWidget(baseLength, 16, 0, 1, 2, Qt::AlignRight);
    g4->addWidget(spinBaseLength, 16, 2);
    auto* checkEdge = check("cb_checkEdge", QT_TRANSLATE_NOOP("ovbPara_3Section", "Check Solder Edge :"), true);
    auto* edge = spin("spin_edgeWeight", 0, 99, 1);
    row(g4, 18, {checkEdge, label("label_4", QT_TRANSLATE_NOOP("ovbPara_3Section", "max edge weight = ")), edge});
    auto* checkMoro = check("cb_checkMoro", QT_TRANSLATE_NOOP("ovbPara_3Section", "Check Moro :"), true);
    row(g4, 19, {checkMoro});
    auto* checkManhattan = check("cb_checkManhattan", QT_TRANSLATE_NOOP("ovbPara_3Section", "Check Manhattan :"), true);
    auto* manhattan = spin("spin_manhattan", 0, 9, 5, "", false);
    row(g4, 20,
        {checkManhattan, label("label_12", QT_TRANSLATE_NOOP("ovbPara_3Section", "sensitivity = ")), manhattan});
    auto* checkWrong = check("cb_checkWrongPart", QT_TRANSLATE_NOOP("ovbPara_3Section", "Check Wrong Chip"));
    auto* cwWidth = spin("spin_cwWidth", 0, 999, 6, " px");
    auto* cwRadius = spin("spin_cwRadius", 0, 999, 7);
    row(g4, 21,
        {checkWrong, label("label_cwWidth", QT_TRANSLATE_NOOP("ovbPara_3Section", "single solder width  <= ")),
         cwWidth});
    row(g4, 22,
        {nullptr, label("label_cwRadius", QT_TRANSLATE_NOOP("ovbPara_3Section", "segmentation radius = ")), cwRadius});

    // The box says vertical while the field stores horizontal, hence Inverted: ticking it stores
    // false. The change also needs the extra step in afterWrite, which recognises it by this key,
    // so the two strings must stay equal.
    bindMember(vertical, "NSection_Horizontal", &ovb_3Sections::NSection_Horizontal, Shown::Inverted);
    bindMember(rChip, "NSection_IsRChip", &ovb_3Sections::NSection_IsRChip);
    bindMember(thOffset, "ThresholdOffset", &ovbRobot::ThresholdOffset);
    bindMember(checkArea, "IsInspectSize", &ovbRobot::IsInspectSize);
    bindMember(evalArea, "IsUseAreaRatio", &ovbRobot::IsUseAreaRatio, Shown::RatioIndex);
    bindMember(areaBase, "isUseAreaBase", &ovb_3Sections::isUseAreaBase);
    bindMember(spinAreaBase, "AreaBase", &ovb_3Sections::AreaBase);
    // One spin box serves two list entries: entering 40 puts 40 into entries 0 and 2. Entry 1 is
    // not part of this binding.
    bindList(areaMin, "ParaLandAreaMin", &ovbRobot::ParaLandAreaMin, Shown::LandEntries);
    bindList(areaMax, "ParaLandAreaMax", &ovbRobot::ParaLandAreaMax, Shown::LandEntries);
    bindMember(checkVolume, "IsInspectVolume", &ovbRobot::IsInspectVolume);
    bindMember(evalVolume, "IsUseVolumeRatio", &ovbRobot::IsUseVolumeRatio, Shown::RatioIndex);
    bindMember(volumeBase, "isUseVolumeBase", &ovb_3Sections::isUseVolumeBase);
    bindMember(spinVolumeBase, "VolumeBase", &ovb_3Sections::VolumeBase);
    bindList(volumeMin, "ParaLandVolumeMin", &ovbRobot::ParaLandVolumeMin, Shown::LandEntries);
    bindList(volumeMax, "ParaLandVolumeMax", &ovbRobot::ParaLandVolumeMax, Shown::LandEntries);
    bindProperty(checkBoundary, "CheckBoundary");
    // The third argument is written onto a robot that lacks the property before it is shown, so
    // merely loading such a robot gives it a BoundaryOffset of 6. Bindings without that argument,
    // such as CheckBoundary, supply no default.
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
    bindMember(checkEdge, "IsCheckEdge", &ovb_3Sections::IsCheckEdge);
    bindMember(edge, "EdgeWeight", &ovb_3Sections::EdgeWeight);
    bindProperty(checkMoro, "CheckMoro");
    bindProperty(checkManhattan, "CheckManhattan", true);
    bindProperty(manhattan, "ManhattanSensitivity", 5);
    bindProperty(checkWrong, "CheckWrongPart", false);
    // For a robot lacking the property, the default here decides what is shown: 10, not the 6 the
    // spin box was created with. The radius likewise shows 5 rather than 7.
    bindProperty(cwWidth, "CheckWrongPartMaxWidth", 10);
    bindProperty(cwRadius, "CheckWrongPartSegRadius", 5);

    // Links only switch editors on and off; a disabled spin box keeps its number, so ticking the
    // check box again brings back the same limit.
    enables(checkArea, {evalArea, areaMin, areaMax});
    enables(checkVolume, {evalVolume, volumeMin, volumeMax});
    enables(areaBase, {spinAreaBase});
    enables(volumeBase, {spinVolumeBase});
    enables(checkBoundary, {boundary});
    enables(checkSide, {side});
    enables(checkEnd, {end});
    enables(checkLength, {lengthMax, lengthMin, baseLength});
    enables(checkEdge, {edge});
    enables(checkManhattan, {manhattan});
}

// Runs before the type check, so it must not rely on the tool and leaves the parameter unnamed. It
// sets the visibility that afterLoad may narrow further.
void ovbPara_3Section::prepare(ovMTBase*)
{
    const bool debug = ovCore_ImageManager::instance()->isDebugMode();
    // Each name must match one given in the constructor, since the result of findChild is used
    // without a null check.
    for (const char* name : {"cb_checkWrongPart", "label_cwWidth", "spin_cwWidth", "label_cwRadius", "spin_cwRadius"})
        findChild<QWidget*>(QString::fromLatin1(name))->setVisible(debug);
}

void ovbPara_3Section::afterLoad(ovMTBase* tool)
{
    auto* robot = qobject_cast<ovb_3Sections*>(tool);
    if (!robot)
        return;
    // The wrong-chip segmentation preview runs only right after its radius was changed.
    robot->setProperty("Processing_CheckWrongPart", false);
    // Within debug mode the width and radius rows appear only for an R-Chip, while the check box
    // itself stays visible. Outside debug mode nothing is done, which leaves all five widgets
    // hidden as prepare set them.
    if (ovCore_ImageManager::instance()->isDebugMode())
        for (const char* name : {"label_cwWidth", "spin_cwWidth", "label_cwRadius", "spin_cwRadius"})
            findChild<QWidget*>(QString::fromLatin1(name))->setVisible(robot->NSection_IsRChip);
    if (robot->typeId() == RobotMLCC)
        findChild<QWidget*>(QStringLiteral("cb_checkBoundary"))->setVisible(!robot->NSection_IsRChip);
}

// Called for each robot written, after its binding has stored the value, so the fields read here
// already hold the new state.
void ovbPara_3Section::afterWrite(ovMTBase* tool, const QString& key)
{
    auto* robot = qobject_cast<ovb_3Sections*>(tool);
    if (!robot)
        return;
    if (key == QLatin1String("NSection_Horizontal"))
    {
        // The binding stored the new orientation already; put it back so the robot sees the
        // change and re-places its sections.
        const bool horizontal = robot->NSection_Horizontal;
        // For example, clearing the Vertical box stores true; this line turns the field back to
        // false, and setHorizontal(true) then meets a real difference. The local copy is needed
        // because the field no longer holds the wanted value at that point.
        robot->NSection_Horizontal = !horizontal;
        robot->setHorizontal(horizontal);
    }
    // Any other key clears the flag again. Re-inspection waits until the edits settle, so if the
    // radius is changed and another parameter follows within that delay, the flag is already false
    // when the robot is inspected.
    robot->setProperty("Processing_CheckWrongPart", key == QLatin1String("CheckWrongPartSegRadius"));
}

// Reads the combos rather than a robot, so it works the same after a load and after an edit. Only
// the unit text changes and the number is not converted: a limit of 30% becomes 30px² when the
// area combo switches to Pixel.
void ovbPara_3Section::refreshDependentWidgets()
{
    // Any index other than 1, including -1 for no selection, counts as ratio and gives the percent
    // suffix.
    const bool areaPixels = findChild<QComboBox*>(QStringLiteral("cb_evaluateArea"))->currentIndex() == 1;
    const bool volumePixels = findChild<QComboBox*>(QStringLiteral("cb_evaluateVolume"))->currentIndex() == 1;
    for (const char* name : {"spin_areaMin", "spin_areaMax"})
        findChild<QSpinBox*>(QString::fromLatin1(name))
            ->setSuffix(areaPixels ? QStringLiteral("px²") : QStringLiteral("%"));
    for (const char* name : {"spin_volumeMin", "spin_volumeMax"})
        findChild<QSpinBox*>(QString::fromLatin1(name))
            ->setSuffix(volumePixels ? QStringLiteral("px³") : QStringLiteral("%"));
}
