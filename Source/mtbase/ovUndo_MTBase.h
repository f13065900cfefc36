#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QUndoCommand>

class ovMTBase;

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
// back. While the tools are off their image the command keeps them, and deletes them with
// itself if they never went back.
class ovUndo_MTRemoved : public ovUndo_MTBase
{
public:
    explicit ovUndo_MTRemoved(const QString& text);
    ~ovUndo_MTRemoved() override;

    void redo() override;
    void undo() override;
};
