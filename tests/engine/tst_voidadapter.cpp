// The adapter between the robots' parameter panels and the void-inspection ribbon: every
// request reaches the connected ribbon unchanged, and without a ribbon nothing is forwarded
// and the refusal is logged.
#include "ovLogCatcher.h"
#include "ovTestSupport.h"

#include "board/engine/ovVoidAdapter.h"
#include "mtbase/ovHelper_ImageLayer.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovSceneProcessingBase.h"

#include <QGraphicsRectItem>

namespace {
// Stands in for the ribbon tab: records each call as text.
class FakeRibbon : public QObject, public ovVoidInspectionTarget
{
    Q_OBJECT
public:
    // One entry per call in order of arrival, so comparing the list checks arguments and sequence
    // together.
    QStringList calls;
    void applyParametersToROI(QObject* roi) override
    {
        // Leaves a mark on the robot itself, which shows that the very object given to the adapter
        // arrived here. The refusal test looks for the same mark to show that no ribbon was
        // reached.
        roi->setProperty("HasInspectionParameters", true);
        calls << QStringLiteral("parameters %1").arg(roi->objectName());
    }
    void applyLayerColorsToImage(int option) override { calls << QStringLiteral("colours %1").arg(option); }
    void inspectROI(QObject* roi, bool insidePins) override
    {
        // The flag is written as a number, so true reads 1 and false reads 0 in the expected
        // texts.
        calls << QStringLiteral("inspect %1 %2").arg(roi->objectName()).arg(insidePins);
    }
    void inspectAllROIs(const QList<QObject*>& rois, int option) override
    {
        // The pointers are used without a null check, so this relies on the adapter dropping null
        // entries before it forwards the list.
        QStringList names;
        for (QObject* roi : rois)
            names << roi->objectName();
        calls << QStringLiteral("inspect all %1 %2").arg(names.join(QLatin1Char(','))).arg(option);
    }
    void clearVoidResults() override { calls << QStringLiteral("clear"); }
    void refreshDisplayedImage() override { calls << QStringLiteral("refresh"); }
    void updateDefectLayer() override { calls << QStringLiteral("layer"); }
};

// A robot whose panel asks for its voids to be inspected.
class Requester : public QObject
{
    Q_OBJECT
public:
    void request() { emit sigInspect(); }
signals:
    // Carries no arguments, so the receiving slot can only learn which robot asked from the
    // signal's sender.
    void sigInspect();
};
} // namespace

// All tests share the one adapter that instance() returns, so a ribbon set in one test would still
// be known in the next without cleanup(). Most tests connect a FakeRibbon, send requests and
// compare its recorded calls or the caught log lines. The last one works without a ribbon on a
// real scene and needs to start before any display framework exists.
class tst_voidadapter : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function and data row, also when a check has failed and
    // the function returned early.
    void cleanup() { ovInspectionVoid::instance()->setRibbon(nullptr); }

    void forwardsEveryRequestToTheRibbon()
    {
        FakeRibbon ribbon;
        ovInspectionVoid* adapter = ovInspectionVoid::instance();
        QCOMPARE(adapter, ovInspectionVoid::instance());
        QVERIFY(adapter->setRibbon(&ribbon));
        QVERIFY(adapter->hasRibbon());

        QObject a, b;
        a.setObjectName(QStringLiteral("A"));
        b.setObjectName(QStringLiteral("B"));
        ovLogCatcher log;
        QVERIFY(adapter->writeVoidParameters(&a));
        QVERIFY(a.property("HasInspectionParameters").toBool());
        QVERIFY(adapter->applyLayerColors(7));
        QVERIFY(adapter->updateDefectLayer());
        QVERIFY(adapter->inspectROI(&b, true));
        // The null entry is dropped and the order kept, so the ribbon sees "A,B".
        QVERIFY(adapter->inspectAllROIs({&a, nullptr, &b}, 3));
        QVERIFY(adapter->clearVoidResults());
        QVERIFY(adapter->refreshDisplayedImage());
        const QStringList expected = {
            QStringLiteral("parameters A"), QStringLiteral("colours 7"),         QStringLiteral("layer"),
            QStringLiteral("inspect B 1"),  QStringLiteral("inspect all A,B 3"), QStringLiteral("clear"),
            QStringLiteral("refresh")};
        QCOMPARE(ribbon.calls, expected);
        // Requests that reach the ribbon must log nothing.
        QVERIFY(log.texts.isEmpty());
    }

    void refusesWithoutARibbon()
    {
        // Before the ribbon is built, after it is gone, or when given something that is no
        // ribbon: each request is refused with a log line instead of reaching a null ribbon.
        ovInspectionVoid* adapter = ovInspectionVoid::instance();
        QObject notARibbon;
        // A plain QObject does not implement ovVoidInspectionTarget, so it is turned down and the
        // adapter stays without a ribbon.
        QVERIFY(!adapter->setRibbon(&notARibbon));
        QVERIFY(!adapter->hasRibbon());

        auto* ribbon = new FakeRibbon;
        QVERIFY(adapter->setRibbon(ribbon));
        // Nobody tells the adapter about the deletion; it has to notice by itself that the ribbon
        // is gone, or the requests below would use a dangling pointer.
        delete ribbon;
        QVERIFY(!adapter->hasRibbon());

        QObject roi;
        // Created only after the setRibbon calls, so the count below covers the requests alone.
        ovLogCatcher log;
        QVERIFY(!adapter->writeVoidParameters(&roi));
        // An invalid value means the property was never set, which is stricter than checking that
        // it is false.
        QVERIFY(!roi.property("HasInspectionParameters").isValid());
        QVERIFY(!adapter->applyLayerColors(0));
        QVERIFY(!adapter->updateDefectLayer());
        QVERIFY(!adapter->inspectROI(&roi, false));
        QVERIFY(!adapter->inspectAllROIs({&roi}, 0));
        QVERIFY(!adapter->clearVoidResults());
        QVERIFY(!adapter->refreshDisplayedImage());
        // Seven requests give seven lines, one each, all at level 2.
        QCOMPARE(log.texts.size(), 7);
        QCOMPARE(log.levels, QList<int>({2, 2, 2, 2, 2, 2, 2}));
        QVERIFY(log.hasPrefix(QStringLiteral("Void inspection is not available"), 2));
    }

    void refusesAMissingRobot()
    {
        FakeRibbon ribbon;
        // A ribbon is connected here, so the refusals can only come from the null robot.
        ovInspectionVoid::instance()->setRibbon(&ribbon);
        ovLogCatcher log;
        QVERIFY(!ovInspectionVoid::instance()->writeVoidParameters(nullptr));
        QVERIFY(!ovInspectionVoid::instance()->inspectROI(nullptr, true));
        QVERIFY(ribbon.calls.isEmpty());
        QCOMPARE(log.levels, QList<int>({2, 2}));
    }

    void inspectsTheSenderWithItsInsidePinsFlag_data()
    {
        QTest::addColumn<QVariant>("insidePins");
        QTest::addColumn<QString>("call");
        QTest::newRow("inside") << QVariant(true) << QStringLiteral("inspect R 1");
        QTest::newRow("outside") << QVariant(false) << QStringLiteral("inspect R 0");
        // Setting a dynamic property to an invalid QVariant removes it, so this row stands for a
        // robot that never set the flag; it must count as outside.
        QTest::newRow("not set") << QVariant() << QStringLiteral("inspect R 0");
    }

    void inspectsTheSenderWithItsInsidePinsFlag()
    {
        QFETCH(QVariant, insidePins);
        QFETCH(QString, call);
        FakeRibbon ribbon;
        ovInspectionVoid* adapter = ovInspectionVoid::instance();
        adapter->setRibbon(&ribbon);
        Requester robot;
        robot.setObjectName(QStringLiteral("R"));
        robot.setProperty("IsInspectVoidsInsidePins", insidePins);
        // Sender and adapter live in the same thread, so the slot runs inside request() and the
        // call is recorded before it returns.
        connect(&robot, &Requester::sigInspect, adapter, &ovInspectionVoid::slotProcessVoidInspection);
        robot.request();
        // A direct call has no sender and does nothing.
        adapter->slotProcessVoidInspection();
        // A single entry shows that the signal was forwarded once and the direct call added
        // nothing.
        QCOMPARE(ribbon.calls, QStringList{call});
    }

    void clearsTheMainViewsDefectLayer()
    {
        // No display framework yet: nothing to clear, and none is built for the request.
        QVERIFY(!ovCore_DisplayFramework::exists());
        QVERIFY(!ovInspectionVoid::instance()->clearDefectLayer());
        // Checked again because asking through instance() would have built the framework as a side
        // effect.
        QVERIFY(!ovCore_DisplayFramework::exists());

        ovCore_DisplayFramework* fw = ovCore_DisplayFramework::instance();
        fw->resize(640, 480);
        // The guarded pointer turns null if the scene is deleted elsewhere, which the cleanup at
        // the end depends on.
        QPointer<ovSceneProcessingBase> scene =
            new ovSceneProcessingBase(QStringLiteral("voids"), QStringLiteral("Voids"));
        fw->showScene(scene);
        // The adapter clears the layer of the scene in the main view, so the scene must really be
        // there first.
        QVERIFY(fw->mainViewScene() == scene.data());
        // The layer lies on the picture, as after an inspection.
        QGraphicsRectItem* picture = scene->addRect(0, 0, 80, 60);
        ovHelper_ImageLayer* layer = scene->defectLayer();
        layer->setParentItem(picture);
        layer->show();
        // An item counts as visible only if its parents are too, so this also confirms that the
        // layer is properly attached before it is cleared.
        QVERIFY(layer->isVisible());

        QVERIFY(ovInspectionVoid::instance()->clearDefectLayer());
        // Clearing must hide the layer and also detach it from picture and scene, but not delete
        // it. A layer still attached as a child would be destroyed together with the picture.
        QVERIFY(!layer->isVisible());
        QVERIFY(!layer->scene());
        QVERIFY(!layer->parentItem());

        delete fw;
        // If the framework has already deleted the scene, the pointer is null here and deleting
        // null does nothing; otherwise the scene is freed now.
        delete scene.data();
    }
};

OV_TEST_MAIN(tst_voidadapter)
#include "tst_voidadapter.moc"
