#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QUndoCommand>

#include <functional>

#include "mtbase/ovMTBase.h"

// An undo command about some measurement tools of an image. The tools are reached through the
// image manager, which keeps the bookkeeping of tools on images.
class ovUndo_MTBase : public QUndoCommand
{
public:
    explicit ovUndo_MTBase(const QString& text);
    ~ovUndo_MTBase() override;

    QList<ovMTBase*> tools() const;
    void setTools(const QList<ovMTBase*>& tools);
    // Forgets the tools for which `gone` is true (and those deleted already); a tool the command
    // holds off its image is deleted with it. A command left with no tool is obsolete: the
    // stack drops it when undo or redo reaches it, and it changes nothing.
    virtual void forgetTools(const std::function<bool(const ovMTBase*)>& gone);
    QString extraText() const { return m_text; }
    void setExtraText(const QString& text) { m_text = text; }
    bool isArmed() const { return m_armed; }
    void setArmed(bool armed) { m_armed = armed; }

protected:
    // Guarded: a tool deleted elsewhere (with its image) drops out of the command.
    QList<QPointer<ovMTBase>> m_tools;
    QString m_text;
    bool m_armed = false;
};

// The removal of tools from their image. Redo takes the tools off (when armed); undo puts them
// back. While its removal stands the command keeps the tools, and deletes them with itself; a
// command that was undone leaves them to their image (a later removal of the same tools keeps
// them then).
class ovUndo_MTRemoved : public ovUndo_MTBase
{
public:
    explicit ovUndo_MTRemoved(const QString& text);
    ~ovUndo_MTRemoved() override;

    void redo() override;
    void undo() override;
    void forgetTools(const std::function<bool(const ovMTBase*)>& gone) override;

private:
    bool m_removed = false;
};

// A hand edit of tools' geometry (a drag, a handle, a turn or arrow keys), already made when
// the command is pushed: undo puts the geometry from before back, redo the one after. Arrow-key
// steps on the same tools merge into one command.
class ovUndo_MTMoved : public QUndoCommand
{
public:
    struct Change
    {
        QPointer<ovMTBase> tool;
        ovMTBase::Geometry before;
        ovMTBase::Geometry after;
    };
    ovUndo_MTMoved(const QString& text, const QList<Change>& changes, bool mergeable);

    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    void redo() override;
    void undo() override;
    // As ovUndo_MTBase::forgetTools: the changes of the tools gone are dropped.
    void forgetTools(const std::function<bool(const ovMTBase*)>& gone);
    // Whether a tool of the edit still exists.
    bool hasTools() const;

private:
    QList<Change> m_changes;
    bool m_mergeable = false;
    bool m_done = true; // pushed after the edit: the first redo has nothing to do
};

class QUndoStack;

namespace ovUndoTools {
// Tools of an image replaced by others (an inspection maps fresh copies of the template's robots
// onto the image): every step of the image's history that refers to them forgets them, and a
// step left with nothing to do is dropped, so undo never brings a replaced tool back beside the
// one that replaced it, nor moves a tool that is gone.
void forgetReplaced(QUndoStack* stack, const std::function<bool(const ovMTBase*)>& replaced);
// Undo and redo as the keys give them: steps that refer to nothing any more are passed over, so
// one key press always changes something while anything is left to change.
void undo(QUndoStack* stack);
void redo(QUndoStack* stack);
} // namespace ovUndoTools
