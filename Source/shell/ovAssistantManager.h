#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class ovAssistantBase;

// Creates, places, reuses and removes the assistants. An assistant is a child of the image
// view that was active when it was first asked for; it sits over the view's top-right corner.
class ovAssistantManager : public QObject
{
    Q_OBJECT
public:
    static ovAssistantManager* instance();

    // Shows the image-loading assistant for a folder: the existing one is refilled and placed
    // again, otherwise a new one is made over the active view.
    void showImageLoadingAssistant(const QString& folder);

    // The assistants alive, in creation order.
    QList<ovAssistantBase*> assistants() const;

public slots:
    void slotAssistantQuit();

private:
    ovAssistantManager() = default;
    void place(ovAssistantBase* assistant);

    // Guarded: an assistant also goes when its view goes.
    QList<QPointer<ovAssistantBase>> m_assistants;
};
