/*
 * Installs one filter step's pixels, and its script text where that differs, for redo or undo.
 * QUndoStack::push() calls redo() immediately, so pushing a step already puts its new pixels on
 * the image.
 */
#include "filters/ovIFUndoCommand.h"

#include "image/ovImage.h"

#include <QCoreApplication>

namespace {
const char* const kScriptProperty = "REM_Alignment_Script";
}

ovIFUndoCommand::ovIFUndoCommand(ovImage* image, const cv::Mat& before, const cv::Mat& after, const QString& name,
                                 const QString& scriptBefore, const QString& scriptAfter)
    : m_image(image), m_before(before), m_after(after), m_name(name), m_scriptBefore(scriptBefore),
      m_scriptAfter(scriptAfter)
{}

void ovIFUndoCommand::install(const cv::Mat& pixels, const QString& script)
{
    if (!m_image || pixels.empty())
        return;
    m_image->setOriginalMat(pixels, false);
    // A step with equal scripts, such as a flip, leaves the property alone.
    if (changesScript())
        m_image->setProperty(kScriptProperty, script);
}

void ovIFUndoCommand::redo()
{
    install(m_after, m_scriptAfter);
    setText(QCoreApplication::translate("ovIFUndoCommand", "%1").arg(m_name));
}

void ovIFUndoCommand::undo()
{
    install(m_before, m_scriptBefore);
    setText(QCoreApplication::translate("ovIFUndoCommand", "Undo %1").arg(m_name));
}

ovImage* ovIFUndoCommand::image() const
{
    return m_image;
}
