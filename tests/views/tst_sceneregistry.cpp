// The scene registry: one processing scene with an empty name, looked up by exact name, and
// deleted with everything it owns.

#include "ovTestSupport.h"

#include "core/ovCore_SceneManagement.h"
#include "views/ovSceneProcessingBase.h"

#include <QSignalSpy>

class tst_SceneRegistry : public QObject
{
    Q_OBJECT

private slots:
    void lookUpAndDelete()
    {
        ovCore_SceneManagement* registry = ovCore_SceneManagement::instance();
        QCOMPARE(ovCore_SceneManagement::instance(), registry);
        QCOMPARE(registry->parent(), static_cast<QObject*>(nullptr));
        QList<ovSceneBase*>* list = registry->scenes();
        QCOMPARE(registry->scenes(), list); // the list itself, not a copy
        QCOMPARE(list->size(), 1);
        ovSceneBase* scene = list->first();
        QVERIFY(qobject_cast<ovSceneProcessingBase*>(scene));
        QCOMPARE(scene->sceneName(), QString());
        QCOMPARE(scene->sceneLabel(), QString());

        QCOMPARE(registry->sceneByName(QString()), scene);
        QCOMPARE(registry->sceneByName(QStringLiteral("")), scene);
        for (const QString& name : {QStringLiteral("main"), QStringLiteral(" "), QStringLiteral("View0")})
            QCOMPARE(registry->sceneByName(name), static_cast<ovSceneBase*>(nullptr));

        QSignalSpy destroyed(scene, &QObject::destroyed);
        registry->deleteAllScenes();
        QCOMPARE(destroyed.count(), 1);
        QVERIFY(list->isEmpty());
        QCOMPARE(registry->sceneByName(QString()), static_cast<ovSceneBase*>(nullptr));
        // A second call finds nothing to do.
        registry->deleteAllScenes();
        QVERIFY(registry->scenes()->isEmpty());
    }
};

OV_TEST_MAIN(tst_SceneRegistry)
#include "tst_sceneregistry.moc"
