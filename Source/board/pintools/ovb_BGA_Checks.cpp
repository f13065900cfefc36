// The BGA robot's checks over the whole ball array run on their own: bridges between balls
// (shorts) on a segmented region and the overhang of the array against the template. The
// inspection runs the same checks inside the judgement.

#include "board/pintools/ovb_BGA.h"

#include "board/engine/ovPin.h"
#include "board/pintools/imaging/ovb_BGA_Judgement.h"

#include <QAtomicInt>

namespace {
// Shared by every BGA robot in the process. Relaxed access keeps the number itself whole between
// threads but orders no other memory.
QAtomicInt g_shortThreads(0);

// The casts cut toward zero, position and size separately: x 10.7 with width 5.6 gives 10 and 5,
// so the right edge is 15, not 16.
cv::Rect truncatedRect(const QRectF& r)
{
    return cv::Rect(static_cast<int>(r.x()), static_cast<int>(r.y()), static_cast<int>(r.width()),
                    static_cast<int>(r.height()));
}
} // namespace

void ovb_BGA::setShortCheckThreads(int threads)
{
    // A negative count is stored as 0.
    g_shortThreads.storeRelaxed(qMax(0, threads));
}

int ovb_BGA::shortCheckThreads()
{
    return g_shortThreads.loadRelaxed();
}

// Each early return comes before writeShorts, so the outlines and flags of an earlier run then
// stay as they were.
void ovb_BGA::inspectShorts(cv::Mat image)
{
    if (image.empty() || image.type() != CV_8UC1)
        return;
    const QRectF R = inspectionRect(image);
    if (R.width() <= 0 || R.height() <= 0)
        return;
    // Clipped to the image because OpenCV throws on a region reaching outside the matrix.
    const cv::Rect cut = truncatedRect(R) & cv::Rect(0, 0, image.cols, image.rows);
    if (cut.empty())
        return;
    // A region of a cv::Mat shares its pixels; the clone lets segmentBalls work in place without
    // altering the caller's image.
    cv::Mat S = image(cut).clone();
    if (!segmentBalls(S))
        return;
    checkShorts(S, R);
}

void ovb_BGA::checkShorts(const cv::Mat& S, const QRectF& R)
{
    std::vector<ovbRunComponent> blobs;
    ovbWindowScratch scratch;
    ovbRunComponents(S, 255, blobs, scratch);
    const QList<ovPin*> pins = pinList();
    std::vector<ovbBGAPin> in;
    in.reserve(static_cast<size_t>(pins.size()));
    ovbBGAParameters parameters;
    // Makes readPin fetch each pin's own checkShort, which otherwise keeps its default.
    parameters.inspectShorts = true;
    // Filled in the order of the pin list, as writeShorts uses the findings' pin numbers as
    // indices into that list.
    for (ovPin* pin : pins)
        in.push_back(readPin(pin, parameters, false));
    writeShorts(ovbFindShorts(S, blobs, toRect(R), cv::Point(globalPinOffset.x(), globalPinOffset.y()), in,
                              shortCheckThreads()),
                pins);
}

void ovb_BGA::writeShorts(const std::vector<ovbBGAShort>& shorts, const QList<ovPin*>& pins)
{
    shortOutlines.clear();
    QList<ovPin*> shortPins;
    for (const ovbBGAShort& finding : shorts)
    {
        QPolygonF outline;
        outline.reserve(static_cast<int>(finding.outline.size()));
        for (const cv::Point2d& p : finding.outline)
            outline.append(QPointF(p.x, p.y));
        // The outline is stored once per pin, so a bridge between pins 3 and 4 adds it twice.
        for (int p : finding.pins)
        {
            ovPin* pin = pins.at(p);
            shortPins.append(pin);
            pin->statusFlags |= DefectShort;
            shortOutlines.append(outline);
        }
        m_defectFlags |= DefectShort;
    }
    // In an inspection this runs after writeResult has set each pin's status, so a pin whose ball
    // passed still ends at 2.
    for (ovPin* pin : qAsConst(shortPins))
        pin->setPinStatus(2);
    update();
}

void ovb_BGA::inspectOverhang()
{
    ovbBGAParameters parameters;
    parameters.checkSideOverhang = property("IsCheckSideOverhang").toBool();
    parameters.checkEndOverhang = property("IsCheckEndOverhang").toBool();
    if (!parameters.checkSideOverhang && !parameters.checkEndOverhang)
        return;
    parameters.sideOverhang = property("SideOverhang").toInt();
    parameters.endOverhang = property("EndOverhang").toInt();
    const QList<ovPin*> pins = pinList();
    std::vector<ovbOutline> current, reference;
    for (ovPin* pin : pins)
    {
        reference.push_back(toOutline(pin->contour(1)));
        current.push_back(toOutline(pin->contour(0)));
    }
    // Pointers are taken only once both vectors are full, since a growing vector moves its
    // elements.
    std::vector<const ovbOutline*> currentRefs, referenceRefs;
    for (size_t i = 0; i < current.size(); ++i)
    {
        currentRefs.push_back(&current[i]);
        referenceRefs.push_back(&reference[i]);
    }
    ovbBGAResult result;
    ovbCheckOverhang(currentRefs, referenceRefs, parameters, result);
    writeOverhang(result);
    m_defectFlags |= result.flags;
}

// A side or end not measured keeps the property's previous value.
void ovb_BGA::writeOverhang(const ovbBGAResult& result)
{
    if (result.sideOverhangMeasured)
        setProperty("BGA_I_SIDEOVERHANG", result.sideOverhang);
    if (result.endOverhangMeasured)
        setProperty("BGA_I_ENDOVERHANG", result.endOverhang);
}
