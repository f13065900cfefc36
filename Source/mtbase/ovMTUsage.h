#pragma once

#include <QString>

// What a tool is used for. Stored on the tool as the dynamic property "Enum_MT_Usage"; a
// tool without that property counts as a void-inspection ROI.
enum MT_USAGE
{
    MT_USAGE_NONE = 0x000,
    MT_USAGE_VOID_INSPECTION = 0x001,
    MT_USAGE_MASK_NO_VOID = 0x002,
    MT_USAGE_MASK_VOID = 0x004,
    MT_USAGE_MASK_SEGMENTED_VOID = 0x008,
    MT_USAGE_IMAGE_ALIGNMENT = 0x010,
    MT_USAGE_PCB_INSPECTION = 0x020,
    MT_USAGE_PCB_MASK = 0x040,
    MT_USAGE_VOID_RESULTS_GROUPING = 0x080,
    MT_USAGE_MT_EVALUATION_GROUPING = 0x100,
    MT_USAGE_PCB_EVALUATION_GROUPING = 0x200,
    MT_USAGE_BGA_DETECTION = 0x400
};

// The three mask usages; a tool with any of them is shown with "[mask]".
constexpr int MT_USAGE_ANY_MASK = MT_USAGE_MASK_NO_VOID | MT_USAGE_MASK_VOID | MT_USAGE_MASK_SEGMENTED_VOID;

namespace ovMTUsage {
// The short labels of the usage bits set in `usage` ("Tool1 Mask2 "), in the order the usage
// descriptions show them: Tool1, Tool2, Tool3, Mask1, Mask2, Mask3, Grouping1..3, Tool4.
QString shortLabels(int usage);
// The quoted names of the usage bits set in `usage` ("'Image Alignment' 'Void Inspection' "),
// in the order 0x010, 0x001, 0x400, 0x002, 0x004, 0x008, 0x080, 0x100, 0x200, 0x020.
QString nameTexts(int usage);
} // namespace ovMTUsage
