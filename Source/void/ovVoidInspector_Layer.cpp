// The defect layer of the processing image and the mask tools that fill the defect mask.

#include "void/ovVoidInspector.h"

#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "image/ovImage.h"
#include "image/ovVoid.h"
#include "mtbase/ovMTBase.h"
#include "mtools/ovMT_Rectangle.h"
#include "void/imaging/ovVoidLayer.h"
#include "void/imaging/ovVoidMaskTools.h"
#include "void/imaging/ovVoidZeroed.h"

#include <cstdlib>

namespace {
uchar channel(const QObject* image, const char* name)
{
    return static_cast<uchar>(qBound(0, image->property(name).toInt(), 255));
}
// A transparent picture of the image's size, its memory zeroed by the system as it is first
// touched: a new layer is not cleared whole (a pass over four bytes a pixel of a large board) to
// show the few voids drawn into it.
QImage transparentPicture(int width, int height)
{
    const size_t line = static_cast<size_t>(width) * 4;
    void* zeroed = ovVoidZeroed::bytes(line * static_cast<size_t>(height));
    if (!zeroed)
        return QImage();
    return QImage(
        static_cast<uchar*>(zeroed), width, height, static_cast<int>(line), QImage::Format_ARGB32,
        [](void* bytes) { std::free(bytes); }, zeroed);
}
} // namespace

void ovVoidInspector::updateDefectLayer()
{
    if (!m_image || !ensureWorkingImages())
        return;
    const cv::Size size = m_image->mat8().size();
    std::vector<ovVoidLayer::Piece> pieces;
    // Held as constants: looping over a returned list would copy it.
    const QList<ovMTBase*> tools = toolsOfImage();
    for (ovMTBase* tool : tools)
    {
        const QList<ovVoid*> voids = tool->voids();
        for (ovVoid* v : voids)
            pieces.push_back(ovVoidLayer::Piece{cv::Point(qRound(v->x()), qRound(v->y())), v->mask()});
    }
    ovVoidLayer::Colours colours;
    colours.defect = cv::Vec4b(channel(m_image, "DefectLayerColorR"), channel(m_image, "DefectLayerColorG"),
                               channel(m_image, "DefectLayerColorB"), channel(m_image, "DefectLayerColorA"));
    colours.nonDefect = cv::Vec4b(channel(m_image, "NonDefectLayerColorR"), channel(m_image, "NonDefectLayerColorG"),
                                  channel(m_image, "NonDefectLayerColorB"), channel(m_image, "NonDefectLayerColorA"));
    const bool edges = m_image->property("DefectLayerShowEdge").toBool();
    if (ovImagingDiagnostics::isDebugMode())
        ovImagingDiagnostics::show("filteredDefects_1", ovVoidLayer::voidLayer(size, pieces, edges));
    // Two pictures take turns: the image keeps the one it was handed while the other is drawn,
    // so neither is copied nor allocated again for the next rendering.
    QImage& overlay = m_overlayBuffers[m_nextOverlay];
    std::vector<cv::Rect>& painted = m_overlayPainted[m_nextOverlay];
    m_nextOverlay = 1 - m_nextOverlay;
    if (overlay.width() != size.width || overlay.height() != size.height)
    {
        overlay = transparentPicture(size.width, size.height);
        if (overlay.isNull())
            return;
        painted.clear();
    }
    cv::Mat bgra(size, CV_8UC4, overlay.bits(), static_cast<size_t>(overlay.bytesPerLine()));
    if (!ovVoidLayer::render(pieces, m_defectMask, edges, colours, bgra, &painted))
        return;
    m_overlay = overlay;
    m_image->setDefectImage(overlay);
}

// --- mask tools

void ovVoidInspector::markEntireAreaAsVoid(ovMTBase* tool)
{
    if (!tool || m_defectMask.empty())
        return;
    QRectF box;
    if (const auto* rectangle = qobject_cast<const ovMT_Rectangle*>(tool))
        box = rectangle->rect();
    ovVoidMaskTools::markEntireArea(m_defectMask, ovVoidParameters::shapeOf(tool),
                                    cv::Rect2d(box.x(), box.y(), box.width(), box.height()));
}

namespace {
bool segmentTool(ovVoidInspector* inspector, ovImage* image, ovMTBase* tool, ovVoidMaskTools::Segmentation& s)
{
    if (!image || !tool)
        return false;
    if (!ovVoidMaskTools::segment(image->mat8(), ovVoidParameters::shapeOf(tool), ovVoidParameters::preparationOf(tool),
                                  s))
        return false;
    if (s.thresholdComputed)
    {
        tool->setProperty("ThresholdLower", s.threshold);
        emit inspector->sigThresholdComputed(tool, s.threshold);
    }
    return true;
}
} // namespace

void ovVoidInspector::markSegmentedAreaAsVoid(ovMTBase* tool)
{
    ovVoidMaskTools::Segmentation s;
    if (!m_defectMask.empty() && segmentTool(this, m_image, tool, s))
        ovVoidMaskTools::markSegmentedVoid(m_defectMask, s);
}

void ovVoidInspector::markSegmentedAreaAsNoVoid(ovMTBase* tool)
{
    ovVoidMaskTools::Segmentation s;
    if (!m_defectMask.empty() && segmentTool(this, m_image, tool, s))
        ovVoidMaskTools::markSegmentedNoVoid(m_defectMask, s);
}

void ovVoidInspector::markNoVoidAreas(cv::Mat& defectMask)
{
    if (defectMask.empty())
        return;
    const QList<ovMTBase*> tools = toolsOfImage();
    for (ovMTBase* tool : tools)
    {
        const int usage = tool->usage();
        if (!(usage & (MT_USAGE_MASK_NO_VOID | MT_USAGE_MASK_SEGMENTED_VOID)))
            continue;
        const bool whole = usage & MT_USAGE_MASK_NO_VOID;
        // A tool that keeps its whole shape out of the search has no indent band, for good.
        if (whole)
            tool->setProperty("UseContourIndent", false);
        ovVoidMaskTools::markExcluded(defectMask, ovVoidParameters::shapeOf(tool), ovVoidParameters::indentOf(tool),
                                      !whole);
    }
}
