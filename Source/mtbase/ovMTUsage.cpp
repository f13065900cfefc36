/*
 * Turns a set of usage bits into one text. Both public functions pass their own table to join(),
 * and the row order, not the bit value, decides the order of the parts.
 */
#include "mtbase/ovMTUsage.h"

namespace {
struct UsageText
{
    int bit;
    const char* text;
};

// Bits without a text (none, PCB mask) never show.
const UsageText kLabels[] = {
    {MT_USAGE_IMAGE_ALIGNMENT, "Tool1 "},
    {MT_USAGE_VOID_INSPECTION, "Tool2 "},
    {MT_USAGE_BGA_DETECTION, "Tool3 "},
    {MT_USAGE_MASK_NO_VOID, "Mask1 "},
    {MT_USAGE_MASK_VOID, "Mask2 "},
    {MT_USAGE_MASK_SEGMENTED_VOID, "Mask3 "},
    {MT_USAGE_VOID_RESULTS_GROUPING, "Grouping1 "},
    {MT_USAGE_MT_EVALUATION_GROUPING, "Grouping2 "},
    {MT_USAGE_PCB_EVALUATION_GROUPING, "Grouping3 "},
    {MT_USAGE_PCB_INSPECTION, "Tool4 "},
};

// Same bits in the same order as kLabels; a new usage needs a row in both tables to show up in
// both texts.
const UsageText kNames[] = {
    {MT_USAGE_IMAGE_ALIGNMENT, "'Image Alignment' "},
    {MT_USAGE_VOID_INSPECTION, "'Void Inspection' "},
    {MT_USAGE_BGA_DETECTION, "'BGA Detection' "},
    {MT_USAGE_MASK_NO_VOID, "'Entire Area as No Void' "},
    {MT_USAGE_MASK_VOID, "'Entire Area as Void' "},
    {MT_USAGE_MASK_SEGMENTED_VOID, "'Segmented Area as Void'"},
    {MT_USAGE_VOID_RESULTS_GROUPING, "'Void Results Grouping'"},
    {MT_USAGE_MT_EVALUATION_GROUPING, "'MT Evaluation Grouping'"},
    {MT_USAGE_PCB_EVALUATION_GROUPING, "'PCB Evaluation Grouping' "},
    {MT_USAGE_PCB_INSPECTION, "'PCB Inspection' "},
};

// Appends each matching text exactly as it stands in the table. With kLabels, 0x011 gives "Tool1
// Tool2 ", as 0x010 has the earlier row; 0 gives an empty string.
template <size_t N> QString join(const UsageText (&table)[N], int usage)
{
    QString text;
    for (const UsageText& entry : table)
    {
        if (usage & entry.bit)
            text += QLatin1String(entry.text);
    }
    return text;
}
} // namespace

QString ovMTUsage::shortLabels(int usage)
{
    return join(kLabels, usage);
}

QString ovMTUsage::nameTexts(int usage)
{
    return join(kNames, usage);
}
