// Default parameters of the robots per type and of the mask tools: the tuning with which a
// new or reset robot inspects sensibly without further work.
//
// Members that belong to a robot type's own class (the chip's IsCheckEdge, the N-section
// robot's sauvolaRange...) are written through the Qt properties that class declares, and the
// type's own operations (resetFragments, setUseCentralMask, setUse2Section) are called as
// invokable methods. A robot class that lacks one is left as it is there: writing an
// undeclared name would create a dynamic property that the template would then store.

#include "board/engine/ovbInspection.h"

#include "board/engine/ovbRobot.h"
#include "base/ovLog.h"

#include <QMetaObject>

namespace {
// Sections beyond the vector are dropped and the vector is not grown. The section count therefore
// has to be set before defaults are applied: a robot with one section takes only the value for
// section 0, and sections added later start at 0 instead of the type's default.
void setAt(QVector<int>& values, int section, int value)
{
    if (section >= 0 && section < values.size())
        values[section] = value;
}

// A member of the robot type's own class, through its declared property.
void setClassMember(ovbRobot* robot, const char* name, const QVariant& value)
{
    // The lookup goes through the virtual metaObject(), so it finds properties declared by the
    // robot's own class even though the pointer is to the base. A name that is not declared costs
    // one log line and changes nothing.
    if (robot->metaObject()->indexOfProperty(name) >= 0)
        robot->setProperty(name, value);
    else
        ovLog::log(QStringLiteral("%1 has no member %2").arg(robot->typeName(), QLatin1String(name)), 0);
}

// A type-specific operation that this robot's type does not have is noted in the log.
void noteOperation(ovbRobot* robot, bool done, const char* name)
{
    // The operation has already run, or was found missing, while the arguments were evaluated;
    // only that outcome arrives here.
    if (!done)
        ovLog::log(QStringLiteral("%1 has no operation %2").arg(robot->typeName(), QLatin1String(name)), 0);
}

void smoothing(ovbRobot* r, bool on, int iterations, int kernel)
{
    r->IsUseSmoothing = on;
    r->SmoothingIteration = iterations;
    r->SmoothingKernel = kernel;
}

// Serves rectangle and polygon robots alike, so a value changed here changes both types.
void rectangleDefaults(ovbRobot* r)
{
    smoothing(r, true, 3, 3);
    r->IsUseAutoThresholding = true;
    r->AutoThresholdingSigma = 6.0;
    setAt(r->ParaThresholdValue, 0, 50);
    r->IsInspectSize = true;
    r->IsUseAreaRatio = true;
    setAt(r->ParaLandAreaMin, 0, 50);
    setAt(r->ParaLandAreaMax, 0, 200);
    // Volume inspection is off, yet its limits are still written: switching it on later finds 50
    // and 200 instead of the 0 that a new section starts with.
    r->IsInspectVolume = false;
    r->IsUseVolumeRatio = true;
    setAt(r->ParaLandVolumeMin, 0, 50);
    setAt(r->ParaLandVolumeMax, 0, 200);
    r->IsInspectCount = false;
    setAt(r->LandCount, 0, 1);
    r->LandCountMinSize = 10;
    r->IsInspectRoundness = false;
    r->LandRoundness = 0.8;
    // From here on the names go through setProperty without the check in setClassMember. Where the
    // class does not declare a name, Qt keeps the value as a dynamic property under exactly this
    // spelling, so renaming one here leaves readers of the old name without a value.
    r->setProperty("RemoveBackground", false);
    r->setProperty("RemoveBackgroundTH", 70);
    r->setProperty("CheckLength", true);
    r->setProperty("UseBaseLength", false);
    r->setProperty("LengthOffsetMax", 6);
    // The lower limit carries its own sign: the two offsets span -6 to 6, and a positive value
    // here would move the whole range above zero.
    r->setProperty("LengthOffsetMin", -6);
    r->setProperty("CheckAngle", true);
    r->setProperty("BaseAngle", 90);
    r->setProperty("AngleOffset", 4);
    r->setProperty("CheckBoundary", true);
    r->setProperty("BoundaryOffset", 6);
    r->setProperty("CheckSideOverhang", true);
    r->setProperty("SideOverhangOffset", 6);
    r->setProperty("CheckEndOverhang", true);
    r->setProperty("EndOverhangOffset", 6);
}

// Unlike the other types that set smoothing, the ring leaves the flag on with 0 iterations and a
// kernel of 0, and its fixed threshold is 0 while automatic thresholding is on.
void ringDefaults(ovbRobot* r)
{
    setAt(r->LandCount, 0, 120);
    r->IsUseAutoThresholding = true;
    r->AutoThresholdingSigma = 10.0;
    smoothing(r, true, 0, 0);
    setAt(r->ParaThresholdValue, 0, 0);
    r->IsInspectSolderBall = false;
    r->SolderBallMinSize = 16;
    setAt(r->ParaLandAreaMin, 0, 120);
    // Takes effect only on a robot that already has a second section; with one section setAt drops
    // it.
    setAt(r->ParaLandAreaMin, 1, 10);
    r->setProperty("ThicknessAuto", true);
    r->setProperty("FragmentsAuto", true);
    r->setProperty("FineOffset", 0);
    // The returned bool says whether this robot's type has the operation at all. A type without it
    // gets a log line and the remaining defaults are still applied.
    noteOperation(r, r->resetFragments(), "resetFragments");
    r->setProperty("CheckContinuity", false);
    r->setProperty("ContinuityWindow", 3);
    r->setProperty("ContinuityDiff", 6);
    r->setProperty("IgnoreVoids", false);
    r->setProperty("PreviewVoidFill", false);
}

// Shared by the three-section and MLCC types. The loops address sections 0 to 2; on a robot with
// fewer sections the surplus writes are dropped by setAt.
void chipDefaults(ovbRobot* r)
{
    smoothing(r, true, 3, 3);
    r->IsUseAutoThresholding = true;
    r->AutoThresholdingSigma = 6.0;
    r->IsInspectSize = true;
    r->IsUseAreaRatio = true;
    for (int i = 0; i < 3; ++i)
    {
        setAt(r->ParaLandAreaMin, i, 30);
        setAt(r->ParaLandAreaMax, i, 200);
    }
    r->IsInspectVolume = false;
    r->IsUseVolumeRatio = true;
    for (int i = 0; i < 3; ++i)
    {
        setAt(r->ParaLandVolumeMin, i, 30);
        setAt(r->ParaLandVolumeMax, i, 200);
    }
    r->IsInspectTilt = true;
    r->TiltMaxmimumAngle = 6;
    for (int i = 0; i < 3; ++i)
        setAt(r->ParaThresholdValue, i, 50);
    // Two robot types reach this function, so these members go through the checked setter: a class
    // that declares only some of them gets those, and a log line for each of the others.
    setClassMember(r, "IsCheckEdge", false);
    setClassMember(r, "EdgeWeight", 1);
    setClassMember(r, "isUseAreaBase", false);
    setClassMember(r, "isUseVolumeBase", false);
    setClassMember(r, "AreaBase", 0);
    setClassMember(r, "VolumeBase", 0);
    r->setProperty("CheckBoundary", true);
    r->setProperty("BoundaryOffset", 6);
    r->setProperty("CheckSideOverhang", true);
    r->setProperty("SideOverhangOffset", 6);
    r->setProperty("CheckEndOverhang", true);
    r->setProperty("EndOverhangOffset", 6);
    r->setProperty("CheckLength", true);
    r->setProperty("UseBaseLength", false);
    r->setProperty("LengthOffsetMax", 6);
    r->setProperty("LengthOffsetMin", -6);
    r->setProperty("CheckMoro", false);
    r->setProperty("CheckManhattan", true);
    r->setProperty("ManhattanSensitivity", 5);
}

// Only section 0 receives limits. Size and short inspection are on, while volume, solder ball,
// boundary, overhang and void checks start switched off with their limits already filled in.
void bgaDefaults(ovbRobot* r)
{
    smoothing(r, true, 3, 3);
    r->IsUseAutoThresholding = true;
    r->AutoThresholdingSigma = 10.0;
    setAt(r->ParaLandAreaMin, 0, 50);
    setAt(r->ParaLandAreaMax, 0, 200);
    r->IsInspectSize = true;
    r->IsInspectVolume = false;
    r->IsUseAreaRatio = true;
    setAt(r->ParaLandVolumeMin, 0, 50);
    setAt(r->ParaLandVolumeMax, 0, 200);
    r->IsUseVolumeRatio = true;
    r->IsInspectShort = true;
    r->IsInspectSolderBall = false;
    r->SolderBallMinSize = 16;
    // Property names are matched letter by letter: IsCheckBoundary here and CheckBoundary on the
    // rectangle and chip types are separate properties, so code shared between the types cannot
    // read one for the other.
    r->setProperty("IsCheckBoundary", false);
    r->setProperty("CheckBoundarySizeWidth", 7);
    r->setProperty("CheckBoundarySizeHeight", 7);
    r->setProperty("IsCheckSideOverhang", false);
    r->setProperty("SideOverhang", 8);
    r->setProperty("IsCheckEndOverhang", false);
    r->setProperty("EndOverhang", 8);
    r->setProperty("UseGlobalThresholding", true);
    r->setProperty("ThresholdRangeMax", 200);
    r->setProperty("IBRadius", 50);
    r->setProperty("IBP1", 0);
    r->setProperty("UseMaxima", false);
    r->setProperty("MaximaTol", 15);
    r->setProperty("ShowPinID", true);
    r->IsShowInfo = false;
    r->setProperty("PinShape", 1);
    r->setProperty("ShowPin", true);
    r->setProperty("ShowPinT", true);
    r->setProperty("IsCheckVoid", false);
    r->setProperty("RemoveBackground", false);
    r->setProperty("RemoveBackgroundRadius", 8);
}

// Limits are written for section 0 alone; on a robot with four sections, sections 1 to 3 keep what
// they had. The automatic thresholding switch and its sigma are not touched either, so a reset
// robot keeps its earlier setting for them.
void nSectionDefaults(ovbRobot* r)
{
    smoothing(r, true, 3, 3);
    setClassMember(r, "sauvolaRange", 250.0);
    r->IsShowInfo = false;
    r->IsInspectSize = false;
    setAt(r->ParaLandAreaMin, 0, 30);
    setAt(r->ParaLandAreaMax, 0, 300);
    r->IsUseAreaRatio = true;
    r->IsInspectVolume = false;
    setAt(r->ParaLandVolumeMin, 0, 30);
    setAt(r->ParaLandVolumeMax, 0, 300);
    r->IsUseVolumeRatio = true;
    r->IsInspectShort = true;
}

// Both sections get the same limits, 30 and 300. The write for section 1 is dropped while the
// robot has only one section.
void qfpDefaults(ovbRobot* r)
{
    smoothing(r, true, 3, 3);
    r->IsUseAutoThresholding = true;
    r->AutoThresholdingSigma = 8.0;
    r->IsShowInfo = true;
    r->IsInspectSize = true;
    for (int i = 0; i < 2; ++i)
    {
        setAt(r->ParaLandAreaMin, i, 30);
        setAt(r->ParaLandAreaMax, i, 300);
    }
    r->IsUseAreaRatio = true;
    r->IsInspectVolume = false;
    for (int i = 0; i < 2; ++i)
    {
        setAt(r->ParaLandVolumeMin, i, 30);
        setAt(r->ParaLandVolumeMax, i, 300);
    }
    r->IsUseVolumeRatio = true;
    r->IsInspectShort = true;
    r->IsUseSigma = false;
    r->setProperty("IsFlattenBG", false);
    r->setProperty("FlattenBG", 70);
    r->setProperty("IsSmooth", false);
    r->setProperty("SmoothIteration", 3);
    r->setProperty("CheckBoundaryOffset", 5);
    r->setProperty("UseLocalThresholding", false);
    r->setProperty("LocalRadius", 25);
    r->setProperty("LocalFragments", 15);
    // The false passed in is the setting to apply, whereas the returned bool only tells whether
    // the type has the operation. Switching the mask off successfully therefore still has to
    // return true, or it would be logged as missing.
    noteOperation(r, r->setUseCentralMask(false), "setUseCentralMask");
    noteOperation(r, r->setUse2Section(false), "setUse2Section");
}

// No area, volume or count values are set for this type; those fields stay as they were before the
// call.
void autoLineDefaults(ovbRobot* r)
{
    smoothing(r, true, 3, 3);
    r->IsUseAutoThresholding = true;
    r->AutoThresholdingSigma = 5.0;
    r->IsShowInfo = true;
    r->setProperty("PI_minLength", 10);
    r->setProperty("PI_maxLength", 20);
}
} // namespace

// Overwrites the current tuning without asking, so it suits a new robot or a deliberate reset. A
// null robot is ignored. Fields that the type's function does not mention keep their values, which
// means a reset is not the same as a newly made robot.
void ovbInspection::applyDefaultParameters(ovbRobot* robot)
{
    if (!robot)
        return;
    ovLog::log(QStringLiteral("apply default parameter for %1").arg(robot->typeName()), 0);
    // Set ahead of the switch so that types without a table are marked too.
    robot->parameterInitialised = true;
    switch (robot->typeId())
    {
    case RobotRect:
    case RobotPolygon:
        rectangleDefaults(robot);
        break;
    case RobotRing:
        ringDefaults(robot);
        break;
    case Robot3Sections:
    case RobotMLCC:
        chipDefaults(robot);
        break;
    case RobotBGA:
        bgaDefaults(robot);
        break;
    case RobotNSections:
        nSectionDefaults(robot);
        break;
    case RobotQFP:
        qfpDefaults(robot);
        break;
    case RobotAutoLine:
        autoLineDefaults(robot);
        break;
    default:
        break;
    }
}

void ovbInspection::applyDefaultMaskParameters(ovMTBase* tool)
{
    // An equality test and not a bit test: a usage of 192, which contains the bit 64, is left
    // alone.
    if (!tool || tool->usage() != 64)
        return;
    tool->setProperty("MaskAutoThreshold", true);
    tool->setProperty("MaskThreshold", 100);
    tool->setProperty("MaskThresholdSigma", 15);
    tool->setProperty("MaskAutoShape", true);
    tool->setProperty("MaskConvexEstimation", true);
    tool->setProperty("MaskBlackObject", false);
    tool->setProperty("MaskBrightness", 2);
    tool->setProperty("MaskBorder", 4);
    tool->setProperty("MaskContrast", 6);
    // Written as a floating-point number while the inside border is a whole number. If the tool
    // does not declare the property, the stored value keeps the type given here.
    tool->setProperty("MaskOutsideBorder", 1.0);
    tool->setProperty("MaskInsideBorder", 2);
    tool->setProperty("MaskOutsideBorderRatio", 0.25);
    tool->setProperty("MaskInsideBorderRatio", 0.25);
    tool->setShowAnnotation(false, true);
    tool->setProperty("MaskAttachLeft", false);
    tool->setProperty("MaskAttachRight", false);
    tool->setProperty("MaskAttachTop", false);
    tool->setProperty("MaskAttachBottom", false);
    // The centre is the only attachment switched on; the four sides are cleared explicitly so that
    // a reset tool does not keep an old side together with it.
    tool->setProperty("MaskAttachCenter", true);
    tool->setProperty("MaskOffsetTop", 0);
    tool->setProperty("MaskOffsetLeft", 0);
    tool->setProperty("MaskOffsetBottom", 0);
    tool->setProperty("MaskOffsetRight", 0);
}
