/*
 * Keeps the list of assistant panels and sees each through its life: a request refills the panel
 * already there or creates one over the active view, and the panel's sigQuit leads to its removal.
 */
#include "shell/ovAssistantManager.h"

#include "shell/ovAssistant_ImageLoading.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"

// Allocated once and not deleted, so it lives until the process ends.
ovAssistantManager* ovAssistantManager::instance()
{
    static ovAssistantManager* manager = new ovAssistantManager;
    return manager;
}

QList<ovAssistantBase*> ovAssistantManager::assistants() const
{
    QList<ovAssistantBase*> alive;
    for (const QPointer<ovAssistantBase>& assistant : m_assistants)
        if (assistant)
            alive.append(assistant);
    return alive;
}

void ovAssistantManager::showImageLoadingAssistant(const QString& folder)
{
    // Entries whose panel was destroyed with its view go first; the loop below uses the pointers
    // without a null test.
    m_assistants.removeAll(QPointer<ovAssistantBase>());
    for (const QPointer<ovAssistantBase>& assistant : qAsConst(m_assistants))
    {
        if (assistant->assistantName() != QLatin1String("ImageLoadingAssistant"))
            continue;
        // The cast rests on the name alone, so no other assistant class may use this name.
        auto* loading = static_cast<ovAssistant_ImageLoading*>(assistant.data());
        loading->setFolder(folder);
        place(loading);
        loading->show();
        return;
    }
    // Without an image area there is nowhere to put the assistant.
    if (!ovCore_DisplayFramework::exists() || !ovCore_DisplayFramework::instance()->activeView())
        return;
    auto* loading = new ovAssistant_ImageLoading(ovCore_DisplayFramework::instance()->activeView());
    loading->setFolder(folder);
    place(loading);
    loading->show();
    // Connected only on creation; doing it on reuse too would run the slot several times for one
    // signal.
    connect(loading, &ovAssistantBase::sigQuit, this, &ovAssistantManager::slotAssistantQuit);
    m_assistants.append(loading);
}

void ovAssistantManager::place(ovAssistantBase* assistant)
{
    ovGraphicsView* view = ovCore_DisplayFramework::instance()->activeView();
    if (!view)
        return;
    const int right = view->frameGeometry().right();
    QRect frame = assistant->frameGeometry();
    frame.moveTo(right - frame.width() - 5, 3);
    assistant->move(frame.topLeft());
}

// Works only as a slot: called directly, it finds no sender and does nothing.
void ovAssistantManager::slotAssistantQuit()
{
    auto* assistant = qobject_cast<ovAssistantBase*>(sender());
    if (!assistant)
        return;
    assistant->close();
    m_assistants.removeAll(QPointer<ovAssistantBase>(assistant));
    // The assistant's own signal (and its timer's) is still being delivered.
    assistant->deleteLater();
}
