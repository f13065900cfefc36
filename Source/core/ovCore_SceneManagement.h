#pragma once

#include <QList>
#include <QObject>
#include <QString>

class ovSceneBase;

// The scenes the main window can put into the main view by name (apart from the per-view
// scenes of the display framework). It holds one processing scene with an empty name, owns
// its scenes and deletes them in deleteAllScenes().
class ovCore_SceneManagement : public QObject
{
    Q_OBJECT
public:
    static ovCore_SceneManagement* instance();
    ~ovCore_SceneManagement() override;

    // The list itself, not a copy.
    QList<ovSceneBase*>* scenes() { return m_sceneList; }
    ovSceneBase* sceneByName(const QString& name) const;
    void deleteAllScenes();

private:
    ovCore_SceneManagement();

    QList<ovSceneBase*>* m_sceneList = nullptr;
};
