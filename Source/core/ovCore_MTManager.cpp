/*
 * Moves and resizes the selected tools, and turns usage bits into text. Each action asks
 * ovCore_ImageManager for the selection afresh. Aligning and sizing also resolve a reference tool
 * through getReferenceMT, read its rectangle once and fit the selected tools to it. Distributing
 * uses no reference: the first and last tool in position order stay put and those between are
 * spaced out. The align, size and distribute slots just pass an edge, a dimension or a direction
 * to the three shared workers.
 */
#include "core/ovCore_MTManager.h"

#include "core/ovCore_ImageManager.h"
#include "mtbase/ovMTBase.h"

#include <algorithm>

ovCore_MTManager* ovCore_MTManager::instance()
{
    static ovCore_MTManager* manager = new ovCore_MTManager();
    return manager;
}

ovCore_MTManager::ovCore_MTManager() = default;

void ovCore_MTManager::setReferenceMT(ovMTBase* mt)
{
    // Null clears the choice, so the next getReferenceMT call with a selection takes the first
    // selected tool.
    m_referenceMT = mt;
}

ovMTBase* ovCore_MTManager::getReferenceMT()
{
    const QList<ovMTBase*> tools = ovCore_ImageManager::instance()->selectedMTs();
    if (tools.isEmpty())
        return nullptr;
    // The QPointer also turns null when its tool is deleted. The tool picked here is stored, so
    // later calls keep returning it while anything is selected, even if the selection has changed.
    if (!m_referenceMT)
        m_referenceMT = tools.first();
    return m_referenceMT.data();
}

QRectF ovCore_MTManager::getReferenceMTRect()
{
    ovMTBase* reference = getReferenceMT();
    return reference ? reference->pointsRectInParent() : QRectF();
}

void ovCore_MTManager::align(Edge edge)
{
    ovMTBase* reference = getReferenceMT();
    if (!reference)
        return;
    const QRectF R = reference->pointsRectInParent();
    // The negated comparisons turn away a NaN size as well as an empty one.
    if (!(R.width() > 0.0) || !(R.height() > 0.0))
        return;
    // R is a copy taken before the loop, so moving tools cannot shift the target; the reference,
    // if selected, gets a zero shift.
    for (ovMTBase* tool : ovCore_ImageManager::instance()->selectedMTs())
    {
        const QRectF r = tool->pointsRectInParent();
        double dx = 0.0, dy = 0.0;
        switch (edge)
        {
        case Edge::Left:
            dx = R.left() - r.left();
            break;
        case Edge::Center:
            dx = (R.left() + 0.5 * R.width()) - (r.left() + 0.5 * r.width());
            break;
        case Edge::Right:
            // With R spanning 100 to 150 and r spanning 20 to 50, dx is 150 - 50 = 100.
            dx = (R.left() + R.width()) - (r.left() + r.width());
            break;
        case Edge::Top:
            dy = R.top() - r.top();
            break;
        case Edge::Middle:
            dy = (R.top() + 0.5 * R.height()) - (r.top() + 0.5 * r.height());
            break;
        case Edge::Bottom:
            dy = (R.top() + R.height()) - (r.top() + r.height());
            break;
        }
        tool->translatePoints(dx, dy);
    }
}

void ovCore_MTManager::slotMTAlignLeft()
{
    align(Edge::Left);
}
void ovCore_MTManager::slotMTAlignCenter()
{
    align(Edge::Center);
}
void ovCore_MTManager::slotMTAlignRight()
{
    align(Edge::Right);
}
void ovCore_MTManager::slotMTAlignTop()
{
    align(Edge::Top);
}
void ovCore_MTManager::slotMTAlignMiddle()
{
    align(Edge::Middle);
}
void ovCore_MTManager::slotMTAlignBottom()
{
    align(Edge::Bottom);
}

void ovCore_MTManager::setSameSize(bool width, bool height)
{
    ovMTBase* reference = getReferenceMT();
    if (!reference)
        return;
    const QRectF R = reference->pointsRectInParent();
    // A reference lacking either dimension stops the action, even when just the other one is
    // wanted.
    if (!(R.width() > 0.0) || !(R.height() > 0.0))
        return;
    for (ovMTBase* tool : ovCore_ImageManager::instance()->selectedMTs())
    {
        if (height)
            tool->setHeight(R.height());
        if (width)
            tool->setWidth(R.width());
    }
}

void ovCore_MTManager::slotMTSetSameHeight()
{
    setSameSize(false, true);
}
void ovCore_MTManager::slotMTSetSameWidth()
{
    setSameSize(true, false);
}
void ovCore_MTManager::slotMTSetSameSize()
{
    setSameSize(true, true);
}

void ovCore_MTManager::distribute(bool horizontally)
{
    QList<ovMTBase*> tools = ovCore_ImageManager::instance()->selectedMTs();
    if (tools.isEmpty())
        return;
    auto lead = [horizontally](const QRectF& r) { return horizontally ? r.left() : r.top(); };
    auto extent = [horizontally](const QRectF& r) { return horizontally ? r.width() : r.height(); };
    double minLead = 999999.0, maxTrail = 0.0, total = 0.0;
    for (ovMTBase* tool : qAsConst(tools))
    {
        const QRectF r = tool->pointsRectInParent();
        minLead = std::min(minLead, lead(r));
        maxTrail = std::max(maxTrail, lead(r) + extent(r));
        total += horizontally ? tool->width() : tool->height();
    }
    // Position order decides which tools are the fixed ends; tools with equal positions keep their
    // selection order.
    std::stable_sort(tools.begin(), tools.end(), [&](ovMTBase* a, ovMTBase* b) {
        return lead(a->pointsRectInParent()) < lead(b->pointsRectInParent());
    });
    // Two tools have none between them, and a single one would make the division below one by
    // zero.
    if (tools.size() <= 2)
        return;
    // Three tools 10 wide at 0, 20 and 90 span 100 and fill 30, so the gap is 70 / 2 = 35 and the
    // middle one moves to 45. Overlapping tools can give a negative gap, which spreads the
    // overlap.
    const double gap = (maxTrail - minLead - total) / (tools.size() - 1);
    for (int i = 1; i < tools.size() - 1; ++i)
    {
        // Read after the previous tool has moved, so each position builds on the one before.
        const QRectF previous = tools.at(i - 1)->pointsRectInParent();
        const double wanted = lead(previous) + extent(previous) + gap;
        const double shift = wanted - lead(tools.at(i)->pointsRectInParent());
        if (horizontally)
            tools.at(i)->translatePoints(shift, 0.0);
        else
            tools.at(i)->translatePoints(0.0, shift);
    }
}

void ovCore_MTManager::slotMTDistributeHorizontally()
{
    distribute(true);
}
void ovCore_MTManager::slotMTDistributeVertically()
{
    distribute(false);
}

namespace {
// Any blank between two texts belongs to the strings themselves, because the functions below add
// none.
struct UsageText
{
    int bit;
    const char* flag;
    const char* name;
};
// The order in which the texts follow one another.
constexpr UsageText kUsageTexts[] = {
    {0x10, "Tool1 ", "'Image Alignment' "},
    {0x1, "Tool2 ", "'Void Inspection' "},
    {0x400, "Tool3 ", "'BGA Detection' "},
    {0x2, "Mask1 ", "'Entire Area as No Void' "},
    {0x4, "Mask2 ", "'Entire Area as Void' "},
    {0x8, "Mask3 ", "'Segmented Area as Void'"},
    {0x80, "Grouping1 ", "'Void Results Grouping'"},
    {0x100, "Grouping2 ", "'MT Evaluation Grouping'"},
    {0x200, "Grouping3 ", "'PCB Evaluation Grouping' "},
    {0x20, "Tool4 ", "'PCB Inspection' "},
};
} // namespace

// Table order counts, not bit order: 0x402 gives "Tool3 Mask1 ". Bits without an entry add
// nothing, and 0 gives an empty text.
QString ovCore_MTManager::usageFlagsText(int flags)
{
    QString text;
    for (const UsageText& entry : kUsageTexts)
    {
        if (flags & entry.bit)
            text += QLatin1String(entry.flag);
    }
    return text;
}

QString ovCore_MTManager::usageNamesText(int flags)
{
    QString text;
    for (const UsageText& entry : kUsageTexts)
    {
        if (flags & entry.bit)
            text += QLatin1String(entry.name);
    }
    return text;
}
