// Renumbering the tools of the processing image in the order they are clicked.
#include <QToolButton>

#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "ribbons/ovRibbon_Measurement.h"

namespace {
const char* const kEditText = QT_TRANSLATE_NOOP("ovRibbon_Measurement", "Edit");
const char* const kFinishText = QT_TRANSLATE_NOOP("ovRibbon_Measurement", "Finish");
} // namespace

bool ovRibbon_Measurement::isIdEditMode() const
{
    return m_idEditMode;
}

void ovRibbon_Measurement::slotEditMTID()
{
    if (m_idEditMode)
    {
        leaveIdEditMode();
        return;
    }
    ovImage* image = processingImage();
    if (image && !image->measurementTools().isEmpty())
        enterIdEditMode();
}

void ovRibbon_Measurement::enterIdEditMode()
{
    ovImage* image = processingImage();
    m_idEditMode = true;
    tb_editID->setText(tr(kFinishText));
    for (ovMTBase* tool : image->measurementTools())
    {
        m_savedColours.insert(tool, qMakePair(QPointer<ovMTBase>(tool), tool->borderColor()));
        tool->setBorderColor(Qt::red, true);
    }
    m_remaining = m_savedColours.size();
    m_nextId = 1;
}

void ovRibbon_Measurement::leaveIdEditMode()
{
    m_idEditMode = false;
    tb_editID->setText(tr(kEditText));
    const auto saved = m_savedColours;
    m_savedColours.clear();
    for (const auto& entry : saved)
        if (entry.first)
            entry.first->setBorderColor(entry.second, true);
}

void ovRibbon_Measurement::renumber(ovMTBase* tool)
{
    ovImage* image = processingImage();
    if (!m_idEditMode || !image || tool->id() < m_nextId)
        return;
    // The tool that holds the number given away takes the clicked tool's old one, so IDs stay
    // unique.
    for (ovMTBase* other : image->measurementTools())
        if (other->id() == m_nextId)
        {
            other->setId(tool->id());
            break;
        }
    if (!m_savedColours.contains(tool))
        m_savedColours.insert(tool, qMakePair(QPointer<ovMTBase>(tool), tool->borderColor()));
    else
        --m_remaining;
    tool->setId(m_nextId);
    ++m_nextId;
    tool->setBorderColor(Qt::blue, true);
    if (m_remaining <= 0)
        leaveIdEditMode();
}

// A removed tool that still waited for its number (its ID not below the next one) no longer
// counts, so the mode still ends by itself once the last waiting tool is numbered.
void ovRibbon_Measurement::slotRemoveMeasurementTool(ovMTBase* tool)
{
    if (!m_idEditMode || !tool)
        return;
    m_savedColours.remove(tool);
    if (tool->id() >= m_nextId)
    {
        --m_remaining;
        if (m_remaining <= 0)
            leaveIdEditMode();
    }
}

void ovRibbon_Measurement::slotRemoveMeasurementTools(QList<ovMTBase*> tools)
{
    if (!m_idEditMode)
        return;
    for (ovMTBase* tool : tools)
    {
        if (!tool)
            continue;
        if (tool->id() >= m_nextId)
            --m_remaining;
        m_savedColours.remove(tool);
    }
    if (m_remaining <= 0)
        leaveIdEditMode();
}
