/*
 * Builds the panels for QFP and N-section robots, which share the helper that switches limit units
 * between percent and pixels. Each constructor creates named widgets, binds them to the robot and
 * links checks to their inputs; refreshDependentWidgets then finds the limits by those names. The
 * QFP panel holds separate inner and outer limits, and its reset detects, inspects and saves at
 * once. The N-section panel has one pair of limits per check, and its reset only releases the
 * fixed leads.
 */
#include "board/panels/ovbPara_QFP.h"

#include "board/panels/ovbPanelHost.h"
#include "board/pintools/ovb_NSections.h"
#include "board/pintools/ovb_QFP.h"
#include "core/ovCore_TemplateLock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Gives all listed limits the unit chosen in the mode list: index 1 means the given pixel unit,
// anything else percent. Only the suffix changes, so 300% becomes 300px² with the same number. The
// lookups are not checked for null, so each name has to match one given in the calling panel's
// constructor.
void setUnits(ovbParaPanel* panel, const char* combo, std::initializer_list<const char*> spins, const QString& pixels)
{
    auto* box = panel->findChild<QComboBox*>(QString::fromLatin1(combo));
    const QString suffix = box->currentIndex() == 1 ? pixels : QStringLiteral("%");
    for (const char* name : spins)
        panel->findChild<QSpinBox*>(QString::fromLatin1(name))->setSuffix(suffix);
}
} // namespace

// Creates and places the widgets first, then binds them and links the checks, since the later
// calls need the pointers. Object names have to be unique within the panel because findChild
// searches all levels, including the boxes nested in the inspection group.
ovbPara_QFP::ovbPara_QFP(QWidget* parent) : ovbParaPanel(QStringLiteral("ovbPara_QFP"), parent)
{
    serve({RobotQFP});
    setWindowTitle(tr("VParaUIQFP"));
    resize(557, 350);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(2);
    outer->setContentsMargins(0, 2, 0, 2);

    QGroupBox* groupBox = group("groupBox", QT_TRANSLATE_NOOP("ovbPara_QFP", "Parameters"));
    auto* g = new QGridLayout(groupBox);
    g->setHorizontalSpacing(2);
    g->setVerticalSpacing(0);
    g->setContentsMargins(2, 2, 2, 2);
    auto* centralMask = check("cb_centralMask", QT_TRANSLATE_NOOP("ovbPara_QFP", "Use Central Mask"));
    // Made by hand instead of through a helper, so its object name, its translatable text and its
    // connection are each set here.
    auto* reset = new QToolButton(this);
    reset->setObjectName(QStringLiteral("tb_reset"));
    setText(reset, QT_TRANSLATE_NOOP("ovbPara_QFP", "Reset Pins"));
    connect(reset, &QToolButton::clicked, this, &ovbPara_QFP::slotReset);
    auto* twoSection = check("cb_2section", QT_TRANSLATE_NOOP("ovbPara_QFP", "Use 2-Section Pin"));
    auto* showInfo = check("cb_showInfo", QT_TRANSLATE_NOOP("ovbPara_QFP", "Show Information"), true);
    auto* thOffset = spin("spin_thOffset", -200, 200, 0, "", false);
    auto* useLocal = check("cb_useLocal", QT_TRANSLATE_NOOP("ovbPara_QFP", "Use Local Thresholding"));
    QLabel* label11 = label("label_11", QT_TRANSLATE_NOOP("ovbPara_QFP", "radius = "));
    auto* localRadius = spin("spin_localRadius", 1, 9999, 15, "", false);
    QLabel* label12 = label("label_12", QT_TRANSLATE_NOOP("ovbPara_QFP", "fragments = "));
    auto* localFragments = spin("spin_localFragments", 0, 9999, 12, "", false);
    g->addWidget(centralMask, 1, 0);
    // Spans grid rows 1 and 2, so the button stands beside both the central mask and the
    // two-section switch.
    g->addWidget(reset, 1, 1, 2, 1);
    g->addWidget(twoSection, 2, 0);
    g->addWidget(showInfo, 3, 0);
    row(g, 4, {label("label_2", QT_TRANSLATE_NOOP("ovbPara_QFP", "Auto Thresholding Offset:")), thOffset});
    row(g, 5, {useLocal});
    row(g, 6, {label11, localRadius});
    row(g, 7, {label12, localFragments});
    outer->addWidget(groupBox);

    QGroupBox* groupBox_2 = group("groupBox_2", QT_TRANSLATE_NOOP("ovbPara_QFP", "Inspection"));
    auto* g2 = new QGridLayout(groupBox_2);
    g2->setSpacing(2);
    g2->setContentsMargins(2, 9, 2, 2);
    // Builds one framed pair of limits and hands the two spin boxes back through the pointer
    // arguments. It is called four times, for inner and outer area and volume, so that range,
    // starting values and layout stay alike; only names and titles differ. The title has to be
    // marked for translation by the caller, since the lambda sees it just as a variable.
    const auto limitBox = [this](const char* name, const char* title, const char* minLabel, const char* minName,
                                 const char* maxLabel, const char* maxName, QSpinBox** minSpin, QSpinBox** maxSpin) {
        QGroupBox* box = group(name, title);
        auto* grid = new QGridLayout(box);
        *minSpin = spin(minName, 0, 999999, 30, "%", false);
        *maxSpin = spin(maxName, 0, 999999, 300, "%", false);
        (*minSpin)->setFrame(false);
        (*maxSpin)->setFrame(false);
        row(grid, 0, {label(minLabel, QT_TRANSLATE_NOOP("ovbPara_QFP", "min  = ")), *minSpin});
        row(grid, 1, {label(maxLabel, QT_TRANSLATE_NOOP("ovbPara_QFP", "max = ")), *maxSpin});
        return box;
    };
    // These pointers hold no valid value until the matching limitBox call has filled them, so the
    // bindings have to come after all four calls.
    QSpinBox *areaMin, *areaMax, *areaMin2, *areaMax2, *volMin, *volMax, *volMin2, *volMax2;
    auto* checkArea = check("cb_checkArea", QT_TRANSLATE_NOOP("ovbPara_QFP", "Check Solder Area:"), true);
    auto* evalArea = combo("cb_evaluateArea",
                           {QT_TRANSLATE_NOOP("ovbPara_QFP", "Ratio"), QT_TRANSLATE_NOOP("ovbPara_QFP", "Pixel")});
    QGroupBox* areaInner = limitBox("gb_areaInner", QT_TRANSLATE_NOOP("ovbPara_QFP", "inner"), "label_7",
                                    "spin_areaMin", "label_8", "spin_areaMax", &areaMin, &areaMax);
    QGroupBox* areaOuter = limitBox("gb_areaOuter", QT_TRANSLATE_NOOP("ovbPara_QFP", "outer"), "label_9",
                                    "spin_areaMin_2", "label_10", "spin_areaMax_2", &areaMin2, &areaMax2);
    // The inner and outer limits stand under their check, not beside it: in one row with the
    // check and the mode the group was wider than the dock.
    g2->addWidget(checkArea, 0, 0, 1, 2);
    g2->addWidget(evalArea, 0, 2, 1, 2);
    g2->addWidget(areaInner, 1, 0, 1, 2);
    g2->addWidget(areaOuter, 1, 2, 1, 2);
    auto* checkVolume = check("cb_checkVolume", QT_TRANSLATE_NOOP("ovbPara_QFP", "Check Solder Volume:"));
    auto* evalVolume = combo("cb_evaluateVolume",
                             {QT_TRANSLATE_NOOP("ovbPara_QFP", "Ratio"), QT_TRANSLATE_NOOP("ovbPara_QFP", "Pixel")});
    QGroupBox* volInner = limitBox("gb_volumeInner", QT_TRANSLATE_NOOP("ovbPara_QFP", "inner"), "label_20",
                                   "spin_volumeMin", "label_21", "spin_volumeMax", &volMin, &volMax);
    QGroupBox* volOuter = limitBox("gb_volumeOuter", QT_TRANSLATE_NOOP("ovbPara_QFP", "outer"), "label_22",
                                   "spin_volumeMin_2", "label_23", "spin_volumeMax_2", &volMin2, &volMax2);
    // The volume block repeats the area block's pattern: check and mode share one row, with the
    // two limit boxes side by side below, each two columns wide.
    g2->addWidget(checkVolume, 4, 0, 1, 2);
    g2->addWidget(evalVolume, 4, 2, 1, 2);
    g2->addWidget(volInner, 5, 0, 1, 2);
    g2->addWidget(volOuter, 5, 2, 1, 2);
    auto* shortCheck = check("cb_short", QT_TRANSLATE_NOOP("ovbPara_QFP", "Check Short"), true);
    row(g2, 6, {shortCheck});
    auto* boundary = check("cb_boundary", QT_TRANSLATE_NOOP("ovbPara_QFP", "Check Boundary"), true);
    auto* spinBoundary = spin("spin_boundary", 0, 200, 4, " px");
    g2->addWidget(boundary, 7, 0, 1, 2);
    g2->addWidget(label("label", QT_TRANSLATE_NOOP("ovbPara_QFP", "bounding = ")), 7, 2);
    g2->addWidget(spinBoundary, 7, 3);
    outer->addWidget(groupBox_2);
    outer->addStretch(1);

    // The local thresholding inputs are hidden together with their captions, yet they are still
    // bound and linked below, so their properties stay attached to the panel.
    for (QWidget* w : std::initializer_list<QWidget*>{useLocal, localRadius, localFragments, label11, label12})
        w->hide();

    // The key has to stay the same as the one compared in afterWrite, which starts a new
    // segmentation when this setting changes.
    bindMember(centralMask, "UseCentralMask", &ovb_QFP::useCentralMask);
    bindField(
        twoSection, QStringLiteral("Use2Section"),
        [](ovMTBase* t) -> QVariant {
            // The two-section state is reached through a getter and a setter, not a public member,
            // so it needs its own pair of functions. A tool of another class gives an invalid
            // variant when read.
            auto* r = qobject_cast<ovb_QFP*>(t);
            return r ? QVariant(r->use2Section()) : QVariant();
        },
        [](ovMTBase* t, const QVariant& v) {
            // Goes through the setter, so the robot itself handles the change; a tool that is not
            // an ovb_QFP is left untouched.
            if (auto* r = qobject_cast<ovb_QFP*>(t))
                r->setUse2Section(v.toBool());
        });
    bindMember(showInfo, "IsShowInfo", &ovbRobot::IsShowInfo);
    bindProperty(thOffset, "AutoThresholdOffset");
    bindMember(checkArea, "IsInspectSize", &ovbRobot::IsInspectSize);
    bindMember(evalArea, "IsUseAreaRatio", &ovbRobot::IsUseAreaRatio, Shown::RatioIndex);
    // Inner and outer limits are entries 0 and 1 of the same list: spin_areaMin edits
    // ParaLandAreaMin[0] and spin_areaMin_2 edits ParaLandAreaMin[1]. Both boxes carry the same
    // key, so code that gets only the key cannot tell which of the two was edited. The volume
    // limits follow the same scheme.
    bindEntry(areaMin, "ParaLandAreaMin", &ovbRobot::ParaLandAreaMin, 0);
    bindEntry(areaMax, "ParaLandAreaMax", &ovbRobot::ParaLandAreaMax, 0);
    bindEntry(areaMin2, "ParaLandAreaMin", &ovbRobot::ParaLandAreaMin, 1);
    bindEntry(areaMax2, "ParaLandAreaMax", &ovbRobot::ParaLandAreaMax, 1);
    bindMember(checkVolume, "IsInspectVolume", &ovbRobot::IsInspectVolume);
    bindMember(evalVolume, "IsUseVolumeRatio", &ovbRobot::IsUseVolumeRatio, Shown::RatioIndex);
    bindEntry(volMin, "ParaLandVolumeMin", &ovbRobot::ParaLandVolumeMin, 0);
    bindEntry(volMax, "ParaLandVolumeMax", &ovbRobot::ParaLandVolumeMax, 0);
    bindEntry(volMin2, "ParaLandVolumeMin", &ovbRobot::ParaLandVolumeMin, 1);
    bindEntry(volMax2, "ParaLandVolumeMax", &ovbRobot::ParaLandVolumeMax, 1);
    bindMember(shortCheck, "IsInspectShort", &ovbRobot::IsInspectShort);
    bindProperty(boundary, "IsCheckBoundary");
    bindProperty(spinBoundary, "CheckBoundaryOffset");
    bindProperty(useLocal, "UseLocalThresholding");
    bindProperty(localRadius, "LocalRadius");
    bindProperty(localFragments, "LocalFragments");

    // One check governs both pairs of limits; switching it off disables the mode list as well,
    // since a unit means nothing without limits in use.
    enables(checkArea, {evalArea, areaMin, areaMax, areaOuter, areaMin2, areaMax2});
    enables(checkVolume, {evalVolume, volMin, volMax, volOuter, volMin2, volMax2});
    enables(useLocal, {localRadius, localFragments});
}

// Reacts to one key only; a change of any other setting passes through without a new segmentation.
void ovbPara_QFP::afterWrite(ovMTBase* tool, const QString& key)
{
    // The central mask changes which leads are found: the robot segments again.
    if (key == QLatin1String("UseCentralMask"))
        if (auto* robot = qobject_cast<ovb_QFP*>(tool))
        {
            // The binding has already stored the new value, so calling the setter directly would
            // hand it the value the member holds. The member is first put back: after ticking the
            // box, on is true, the member goes to false, and setUseCentralMask(true) sees a real
            // change from false to true.
            const bool on = robot->useCentralMask;
            robot->useCentralMask = !on;
            robot->setUseCentralMask(on);
        }
}

// Inner and outer limits follow the same mode list, so all four boxes of a check change their unit
// together.
void ovbPara_QFP::refreshDependentWidgets()
{
    setUnits(this, "cb_evaluateArea", {"spin_areaMin", "spin_areaMax", "spin_areaMin_2", "spin_areaMax_2"},
             QStringLiteral("px²"));
    setUnits(this, "cb_evaluateVolume", {"spin_volumeMin", "spin_volumeMax", "spin_volumeMin_2", "spin_volumeMax_2"},
             QStringLiteral("px³"));
}

// Releases the fixed leads of the selected QFP robots, finds them anew and inspects with the
// result. Robots of other types in the selection are passed over, and the template is saved once
// for all reset robots rather than once for each.
void ovbPara_QFP::slotReset()
{
    if (!dock())
        return;
    QList<ovMTBase*> reset;
    for (ovbRobot* robot : dock()->selectedRobots())
    {
        // The cast alone would also accept classes derived from ovb_QFP, so the type id is
        // compared as well; the null test has to come first, as typeId is called on the result.
        auto* qfp = qobject_cast<ovb_QFP*>(robot);
        if (!qfp || qfp->typeId() != RobotQFP)
            continue;
        // The lock is asked before anything is changed, so a robot whose image is refused keeps
        // its present leads.
        if (ovTemplateLock::refuse(qfp->image()))
            return;
        // The order counts: the flag is cleared before segment so that the leads are free to be
        // detected, and inspect comes after segment so that it judges the new leads, not the old
        // ones.
        qfp->leadsFixed = false;
        qfp->segment();
        qfp->inspect();
        qfp->update();
        reset.append(qfp);
    }
    // The leads found anew are the template's references: its file takes them.
    if (!reset.isEmpty())
        dock()->saveEditedTools(reset);
}

// Follows the same steps as the QFP panel but with one minimum and one maximum for each check.
// Object names such as spin_areaMin appear in both panels; that causes no clash, because each
// panel searches only its own children.
ovbPara_NSections::ovbPara_NSections(QWidget* parent) : ovbParaPanel(QStringLiteral("ovbPara_NSections"), parent)
{
    serve({RobotNSections});
    setWindowTitle(tr("VParaUINSections"));
    resize(366, 298);
    auto* outer = new QVBoxLayout(this);
    QGroupBox* groupBox = group("groupBox", QT_TRANSLATE_NOOP("ovbPara_NSections", "Parameters"));
    auto* g = new QGridLayout(groupBox);
    auto* showInfo =
        check("cb_showInfo", QT_TRANSLATE_NOOP("ovbPara_NSections", "Show Information (area, volume, sigma)"));
    g->addWidget(showInfo, 0, 0, 1, 3);
    auto* offset = dspin("spin_offset", 0, 1024, 128, 3, 0);
    offset->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    auto* reset = new QToolButton(this);
    reset->setObjectName(QStringLiteral("tb_reset"));
    setText(reset, QT_TRANSLATE_NOOP("ovbPara_NSections", "Reset"));
    connect(reset, &QToolButton::clicked, this, &ovbPara_NSections::slotReset);
    QLabel* label2 = label("label_2", QT_TRANSLATE_NOOP("ovbPara_NSections", "Thresholding: "));
    label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row(g, 1, {label2, label("label", QT_TRANSLATE_NOOP("ovbPara_NSections", "offset = ")), offset, reset});
    outer->addWidget(groupBox);

    QGroupBox* groupBox_2 = group("groupBox_2", QT_TRANSLATE_NOOP("ovbPara_NSections", "Inspection"));
    auto* g3 = new QGridLayout(groupBox_2);
    auto* checkArea = check("cb_checkArea", QT_TRANSLATE_NOOP("ovbPara_NSections", "Check Solder Area (2D) :"));
    auto* evalArea = combo("cb_evaluateArea", {QT_TRANSLATE_NOOP("ovbPara_NSections", "Ratio"),
                                               QT_TRANSLATE_NOOP("ovbPara_NSections", "Pixel")});
    auto* areaMin = spin("spin_areaMin", 0, 1000, 30, "%", false);
    // A click moves a minimum by 10 and a maximum by 100, in keeping with their size: 30 goes to
    // 40, while 300 goes to 400. The volume limits step likewise.
    areaMin->setSingleStep(10);
    areaMin->setMinimumWidth(80);
    auto* areaMax = spin("spin_areaMax", 0, 99999, 300, "%", false);
    areaMax->setSingleStep(100);
    row(g3, 0, {checkArea, label("label_6", QT_TRANSLATE_NOOP("ovbPara_NSections", "check area by ")), evalArea});
    row(g3, 1, {nullptr, label("label_7", QT_TRANSLATE_NOOP("ovbPara_NSections", "minimum = ")), areaMin});
    row(g3, 2, {nullptr, label("label_9", QT_TRANSLATE_NOOP("ovbPara_NSections", "maximum = ")), areaMax});
    auto* checkVolume = check("cb_checkVolume", QT_TRANSLATE_NOOP("ovbPara_NSections", "Check Solder Volume (3D) :"));
    auto* evalVolume = combo("cb_evaluateVolume", {QT_TRANSLATE_NOOP("ovbPara_NSections", "Ratio"),
                                                   QT_TRANSLATE_NOOP("ovbPara_NSections", "Pixel")});
    auto* volMin = spin("spin_volumeMin", 0, 1000, 30, "%", false);
    volMin->setSingleStep(10);
    auto* volMax = spin("spin_volumeMax", 0, 99999, 300, "%", false);
    volMax->setSingleStep(100);
    row(g3, 3, {checkVolume, label("label_8", QT_TRANSLATE_NOOP("ovbPara_NSections", "check volume by ")), evalVolume});
    row(g3, 4, {nullptr, label("label_10", QT_TRANSLATE_NOOP("ovbPara_NSections", "minimum = ")), volMin});
    row(g3, 5, {nullptr, label("label_11", QT_TRANSLATE_NOOP("ovbPara_NSections", "maximum = ")), volMax});
    auto* shortCheck = check("cb_short", QT_TRANSLATE_NOOP("ovbPara_NSections", "Check Short"));
    row(g3, 6, {shortCheck});
    outer->addWidget(groupBox_2);
    outer->addStretch(1);
    for (QSpinBox* s : {areaMin, areaMax, volMin, volMax})
        s->setFrame(false);

    // The box is captioned as an offset and its key is ThresholdOffset, but the value it edits is
    // the robot's sauvolaRange. Look for that member when tracing what the setting affects.
    bindMember(offset, "ThresholdOffset", &ovb_NSections::sauvolaRange);
    bindMember(showInfo, "IsShowInfo", &ovbRobot::IsShowInfo);
    bindMember(checkArea, "IsInspectSize", &ovbRobot::IsInspectSize);
    bindMember(evalArea, "IsUseAreaRatio", &ovbRobot::IsUseAreaRatio, Shown::RatioIndex);
    // The limits are bound as lists here, not entry by entry as in the QFP panel, since there is
    // no inner and outer pair to keep apart.
    bindList(areaMin, "ParaLandAreaMin", &ovbRobot::ParaLandAreaMin);
    bindList(areaMax, "ParaLandAreaMax", &ovbRobot::ParaLandAreaMax);
    bindMember(checkVolume, "IsInspectVolume", &ovbRobot::IsInspectVolume);
    bindMember(evalVolume, "IsUseVolumeRatio", &ovbRobot::IsUseVolumeRatio, Shown::RatioIndex);
    bindList(volMin, "ParaLandVolumeMin", &ovbRobot::ParaLandVolumeMin);
    bindList(volMax, "ParaLandVolumeMax", &ovbRobot::ParaLandVolumeMax);
    bindMember(shortCheck, "IsInspectShort", &ovbRobot::IsInspectShort);

    enables(checkArea, {evalArea, areaMin, areaMax});
    enables(checkVolume, {evalVolume, volMin, volMax});
}

// Uses the same helper as the QFP panel with two names per check; a limit box added to the
// constructor has to be listed here, or it keeps its percent sign in pixel mode.
void ovbPara_NSections::refreshDependentWidgets()
{
    setUnits(this, "cb_evaluateArea", {"spin_areaMin", "spin_areaMax"}, QStringLiteral("px²"));
    setUnits(this, "cb_evaluateVolume", {"spin_volumeMin", "spin_volumeMax"}, QStringLiteral("px³"));
}

// Clears only the flag that holds the sections in place. Unlike the QFP reset, it neither segments
// nor inspects nor saves, so the sections shown do not change by this call itself.
void ovbPara_NSections::slotReset()
{
    // The hand-placed sections give way to detected ones at the robot's next detection.
    if (!dock())
        return;
    // A mixed selection is allowed: the type id picks out the N-section robots, and the cast then
    // gives access to leadsFixed.
    for (ovbRobot* robot : dock()->selectedRobots())
        if (robot->typeId() == RobotNSections)
            if (auto* nsection = qobject_cast<ovb_NSections*>(robot))
                nsection->leadsFixed = false;
}
