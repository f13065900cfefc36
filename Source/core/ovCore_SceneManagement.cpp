/*
 * Keeps one list of scenes behind a single instance made on first use, whose constructor puts in
 * an initialized scene; lookups go by name and deleteAllScenes() empties it.
 */
#include "core/ovCore_SceneManagement.h"

#include "views/ovSceneProcessingBase.h"

ovCore_SceneManagement* ovCore_SceneManagement::instance()
{
    static ovCore_SceneManagement* registry = new ovCore_SceneManagement;
    return registry;
}

ovCore_SceneManagement::ovCore_SceneManagement() : QObject(nullptr), m_sceneList(new QList<ovSceneBase*>)
{
    auto* scene = new ovSceneProcessingBase(QString(), QString());
    scene->initializeScene();
    m_sceneList->append(scene);
}

ovCore_SceneManagement::~ovCore_SceneManagement()
{
    // The scenes are released by deleteAllScenes(); the list goes with the registry.
    delete m_sceneList;
}

ovSceneBase* ovCore_SceneManagement::sceneByName(const QString& name) const
{
    for (ovSceneBase* scene : *m_sceneList)
        if (scene->sceneName() == name)
            return scene;
    return nullptr;
}

void ovCore_SceneManagement::deleteAllScenes()
{
    // The list is emptied before the first delete, so code run by a scene's destructor finds no
    // dangling pointer in it, and a second call has nothing to delete.
    const QList<ovSceneBase*> scenes = *m_sceneList;
    m_sceneList->clear();
    for (ovSceneBase* scene : scenes)
        delete scene;
}
