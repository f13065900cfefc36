#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QUndoCommand>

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

private:
    QList<Change> m_changes;
    bool m_mergeable = false;
    bool m_done = true; // pushed after the edit: the first redo has nothing to do
};
