// The tool base itself: defaults of a fresh and a copied tool, usage and masks, groups and the
// movable switch, control points, and that deleting an image frees its tools exactly once.

#include "ovTestSupport.h"

#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "image/ovVoid.h"
#include "mtTestTools.h"
#include "mtbase/ovDefectCondition.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovTextItem_Annotation.h"

#include <QPointer>
#include <QSignalSpy>

// Each slot builds the tools and images it needs, so slots do not depend on each other's objects;
// Qt Test runs them in declaration order and feeds a slot from the one with the same name plus
// _data. The one setting here that outlives a slot is the static pin copier of ovMTBase, which its
// slot clears again. A failed QCOMPARE or QVERIFY returns from the slot at once, so cleanup placed
// after a check is then skipped.
class tst_mtbase : public QObject
{
    Q_OBJECT

private slots:
    void freshToolDefaults()
    {
        TestRect tool;
        QCOMPARE(tool.id(), 1);
        QCOMPARE(tool.drawState(), int(ovMTBase::StateDrawing));
        QVERIFY(!tool.isFinished());
        QCOMPARE(tool.usage(), 0x001);
        // usage() answers 0x001 while the property does not exist, so code that reads the property
        // directly must expect an invalid QVariant.
        QVERIFY(!tool.property("Enum_MT_Usage").isValid());
        QCOMPARE(tool.property("MT_Movable").toBool(), true);
        QVERIFY(tool.isMovable());
        QCOMPARE(tool.property("VTYPE").toString(), QStringLiteral("VMT"));
        QCOMPARE(tool.infoFont().family(), QStringLiteral("Helvetica [Cronyx]"));
        QCOMPARE(tool.infoFont().pointSize(), 10);
        QCOMPARE(tool.infoColor(), QColor(Qt::cyan));
        QVERIFY(tool.showInfoId());
        QVERIFY(tool.showInfoName());
        QVERIFY(!tool.showInfoCenter());
        QVERIFY(!tool.showInfoBounding());
        QVERIFY(tool.isAnnotationShown());
        QCOMPARE(tool.precision(), 1);
        QCOMPARE(tool.inspectionScore(), 90.0);
        QCOMPARE(tool.annotationOffset(), QPointF(-9999, -9999));
        QCOMPARE(tool.handlePenColor(), QColor(Qt::darkGreen));
        QCOMPARE(tool.handleFillColor(), QColor(Qt::green));
        QVERIFY(tool.flags() & QGraphicsItem::ItemIsMovable);
        QVERIFY(tool.flags() & QGraphicsItem::ItemIsSelectable);
        QCOMPARE(tool.image(), static_cast<ovImage*>(nullptr));
        QCOMPARE(tool.imageKind(), -1);
        QCOMPARE(tool.objectName(), QStringLiteral("TestRect"));
    }

    // The source is first moved away from the defaults, for example to precision 3 instead of 1
    // and score 55 instead of 90, so a copied value can be told from one the copy merely started
    // with.
    void copiedToolTakesStyleButNotIdentity()
    {
        // Declared before the source and so destroyed after it, because the source points to this
        // image.
        ovImage image(mtTest::greyImage(), QStringLiteral("img"));
        TestRect source;
        source.setupAt(QPointF(10, 10));
        source.setImage(&image);
        source.setId(7);
        source.setFinished();
        source.setName(QStringLiteral("Ball"));
        source.setUsage(MT_USAGE_PCB_INSPECTION);
        source.setPenWidth(3.5, false);
        source.setFillColor(QColor(1, 2, 3, 4), false);
        source.setBorderColor(QColor(Qt::magenta), false);
        source.setPenStyle(Qt::DotLine, false);
        source.setShowInfoId(false, false);
        source.setShowInfoCenter(true, false);
        source.setShowInfoBounding(true, false);
        source.setInfoFont(QFont(QStringLiteral("Carlito"), 14), false);
        source.setInfoTextColor(QColor(Qt::red), false);
        source.setPrecision(3, false);
        // QObject does not copy dynamic properties, so the tool's copy constructor has to carry
        // them over itself.
        source.setProperty("DefectUseWidth", true);
        source.slotSetInspectionScore(55.0);
        source.slotSetTransRangeX(4.0);
        source.setRotationAngle(30.0);

        TestRect copy(source);
        QCOMPARE(copy.name(), QStringLiteral("Ball"));
        QCOMPARE(copy.typeName(), QStringLiteral("TestRect"));
        QCOMPARE(copy.typeId(), TestRect::kTypeId);
        QCOMPARE(copy.isRegion(), true);
        QCOMPARE(copy.usage(), int(MT_USAGE_PCB_INSPECTION));
        QCOMPARE(copy.penWidth(), 3.5);
        QCOMPARE(copy.fillColor(), QColor(1, 2, 3, 4));
        QCOMPARE(copy.borderColor(), QColor(Qt::magenta));
        QCOMPARE(copy.penStyle(), int(Qt::DotLine));
        QVERIFY(!copy.showInfoId());
        QVERIFY(copy.showInfoCenter());
        QVERIFY(copy.showInfoBounding());
        QCOMPARE(copy.infoFont().family(), QStringLiteral("Carlito"));
        QCOMPARE(copy.infoFont().pointSize(), 14);
        QCOMPARE(copy.infoColor(), QColor(Qt::red));
        QCOMPARE(copy.precision(), 3);
        QCOMPARE(copy.rotationAngle(), 30.0);
        QCOMPARE(copy.property("DefectUseWidth").toBool(), true);
        // Identity and inspection parameters are the copy's own.
        QCOMPARE(copy.id(), 1);
        QCOMPARE(copy.drawState(), int(ovMTBase::StateDrawing));
        QCOMPARE(copy.image(), static_cast<ovImage*>(nullptr));
        QCOMPARE(copy.inspectionScore(), 90.0);
        QCOMPARE(copy.transRangeX(), 0.0);
        // The source has points from setupAt, but the copy starts without geometry and has no size
        // until it gets its own.
        QVERIFY(copy.points().isEmpty());
        QVERIFY(copy.annotations().isEmpty());
    }

    void usageSideEffects()
    {
        TestRect tool;
        tool.setupAt(QPointF(0, 0));
        QCOMPARE(tool.annotations().size(), 2);
        // Attached after setupAt, so the count of 1 below belongs to setUsage alone.
        QSignalSpy changed(&tool, &ovMTBase::sigUpdateItemProperty);

        tool.setUsage(0);
        QCOMPARE(tool.usage(), 0);
        // The managed annotation goes, the tool's own stays, hidden.
        QCOMPARE(tool.annotations().size(), 1);
        QCOMPARE(tool.annotations().first()->prefix(), QStringLiteral("W = "));
        QVERIFY(!tool.annotations().first()->isVisible());
        QCOMPARE(changed.count(), 1);

        // 0x011 is 0x001 and 0x010 together; both values must force the same style, even over the
        // pen width of 4 set beforehand.
        for (int usage : {0x010, 0x011})
        {
            TestRect aligned;
            aligned.setPenWidth(4.0, false);
            aligned.setUsage(usage);
            QCOMPARE(aligned.fillColor(), QColor(0, 0, 0, 0));
            QCOMPARE(aligned.borderColor(), QColor(Qt::cyan));
            QCOMPARE(aligned.penStyle(), int(Qt::DashDotLine));
            QCOMPARE(aligned.penWidth(), 1.0);
        }
    }

    // The column "which" picks the setter: 0 for setMaskNoVoid, 1 for setMaskVoid, 2 for
    // setMaskSegmentedVoid. Switching off falls back to usage 0x001 for a region and to 0x000 for
    // a tool that is none. In these rows the no-void setter keeps the rotation handle, while the
    // void setter drops it even when switched off.
    void maskSetters_data()
    {
        QTest::addColumn<bool>("region");
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("usage");
        QTest::addColumn<bool>("keepsRotationHandle");
        QTest::newRow("no-void on") << true << 0 << true << 0x002 << true;
        QTest::newRow("void on") << true << 1 << true << 0x004 << false;
        QTest::newRow("segmented on") << true << 2 << true << 0x008 << false;
        QTest::newRow("void off region") << true << 1 << false << 0x001 << false;
        QTest::newRow("void off line") << false << 1 << false << 0x000 << false;
        QTest::newRow("no-void off line") << false << 0 << false << 0x000 << true;
    }

    void maskSetters()
    {
        QFETCH(bool, region);
        QFETCH(int, which);
        QFETCH(bool, on);
        QFETCH(int, usage);
        QFETCH(bool, keepsRotationHandle);
        TestRect tool;
        tool.setupAt(QPointF(0, 0));
        // Set before the mask call, because switching a mask off depends on this flag for its
        // fallback usage.
        tool.setRegionFlag(region);
        if (which == 0)
            tool.setMaskNoVoid(on);
        else if (which == 1)
            tool.setMaskVoid(on);
        else
            tool.setMaskSegmentedVoid(on);
        QCOMPARE(tool.usage(), usage);
        QCOMPARE(tool.rotationHandle() != nullptr, keepsRotationHandle);
        // Alpha 0 makes this red invisible, yet QColor compares all channels, so it does not equal
        // QColor(0, 0, 0, 0).
        if (which == 0)
            QCOMPARE(tool.fillColor(), QColor(255, 0, 0, 0));
    }

    void pinsAreCopiedThroughThePinCopier()
    {
        ovMTBase::setPinCopier([](QObject* pin, ovMTBase* tool) -> QObject* {
            auto* copy = new QObject;
            for (const QByteArray& name : pin->dynamicPropertyNames())
                copy->setProperty(name.constData(), pin->property(name.constData()));
            copy->setProperty("ParentImageType", tool->imageKind());
            // The function lists the new pin itself; the size of 1 checked below means the copy
            // constructor must not append the returned pointer again.
            tool->pins().append(copy);
            return copy;
        });
        TestRect source;
        auto* pin = new QObject;
        pin->setProperty("ID", 3);
        source.pins().append(pin);
        TestRect copy(source);
        // Cleared before the first check, since a failing check would return and leave the static
        // function installed for later slots.
        ovMTBase::setPinCopier(nullptr);
        QCOMPARE(copy.pins().size(), 1);
        QVERIFY(copy.pins().first() != pin);
        QCOMPARE(copy.pins().first()->property("ID").toInt(), 3);
        QCOMPARE(copy.pins().first()->property("ParentImageType").toInt(), -1);
    }

    // The switch skips annotations whose Usage property is VoidAnnotations, so such a label stays
    // hidden when the others are turned on.
    void showAnnotationLeavesVoidInspectionLabels()
    {
        TestRect tool;
        tool.setupAt(QPointF(0, 0));
        ovTextItem_Annotation* marked = tool.addAnnotation(QStringLiteral("v"), false);
        marked->setProperty("Usage", QStringLiteral("VoidAnnotations"));
        marked->hide();
        tool.setShowAnnotation(true, false);
        QVERIFY(!marked->isVisible());
        QVERIFY(tool.annotations().first()->isVisible());
        // With the marked label hidden, this is false right after switching on, so it cannot be
        // read as the last value set.
        QVERIFY(!tool.isAnnotationShown());
        tool.setShowAnnotation(false, false);
        QVERIFY(!tool.annotations().first()->isVisible());
        // New annotations follow the switch.
        QVERIFY(!tool.addAnnotation(QStringLiteral("n"), false)->isVisible());
    }

    // The argument is one integer, 0x015 in the first call, so the order of the labels comes from
    // the function and not from the order the bits are written in. The short labels each end with
    // a space, the last one included.
    void usageDescriptions()
    {
        QCOMPARE(ovMTUsage::shortLabels(0x001 | 0x010 | 0x004), QStringLiteral("Tool1 Tool2 Mask2 "));
        QCOMPARE(ovMTUsage::shortLabels(0x020 | 0x400 | 0x080), QStringLiteral("Tool3 Grouping1 Tool4 "));
        QCOMPARE(ovMTUsage::shortLabels(0x040), QString());
        QCOMPARE(ovMTUsage::nameTexts(0x001 | 0x010), QStringLiteral("'Image Alignment' 'Void Inspection' "));
        QCOMPARE(ovMTUsage::nameTexts(0x008 | 0x100),
                 QStringLiteral("'Segmented Area as Void''MT Evaluation Grouping'"));
    }

    void groupAndMovable()
    {
        TestRect tool;
        tool.setGroup(4, 0x080);
        QCOMPARE(tool.property("GroupID").toInt(), 4);
        QCOMPARE(tool.property("GroupUsage").toInt(), 0x080);
        tool.setMovable(false);
        QVERIFY(!tool.isMovable());
        QCOMPARE(tool.property("MT_Movable").toBool(), false);
    }

    // insertPoint puts a point in front of an existing one and does not append: with two points,
    // both 2 and -1 return null and leave the list alone.
    void insertPointKeepsIndices()
    {
        TestLine tool;
        tool.setupAt(QPointF(0, 0));
        QVERIFY(!tool.insertPoint(2, QPointF(5, 5), ovMTPoint::Vertex));
        QCOMPARE(tool.points().size(), 2);
        QVERIFY(!tool.insertPoint(-1, QPointF(5, 5), ovMTPoint::Vertex));
        ovMTPoint* first = tool.insertPoint(0, QPointF(-3, -3), ovMTPoint::Vertex);
        QVERIFY(first);
        const QList<ovMTPoint*> points = tool.points();
        QCOMPARE(points.size(), 3);
        QCOMPARE(points.first(), first);
        // The old points move from 0 and 1 to 1 and 2, so their stored indices must be renumbered
        // to match the list.
        for (int i = 0; i < points.size(); ++i)
            QCOMPARE(points.at(i)->index(), i);
        QCOMPARE(first->labelRatioX(), 0.5);
        QCOMPARE(first->labelRatioY(), 0.5);
    }

    // A copied point starts again at index 0, here instead of 6, so whoever puts it into a list
    // has to number it.
    void pointCopyKeepsRatiosNotLabel()
    {
        ovMTPoint p(QPointF(3, 4), ovMTPoint::Center);
        p.setIndex(6);
        p.setLabelRatios(0.2, 0.8);
        p.setLabel(QStringLiteral("A"));
        ovMTPoint copy(p);
        QCOMPARE(copy.pos(), QPointF(3, 4));
        QCOMPARE(copy.kind(), int(ovMTPoint::Center));
        QCOMPARE(copy.labelRatioX(), 0.2);
        QCOMPARE(copy.labelRatioY(), 0.8);
        QVERIFY(copy.label().isEmpty());
        QCOMPARE(copy.index(), 0);
    }

    // The rectangle is spanned by the vertices: from (5, 7) they reach (45, 27), which gives 40 by
    // 20. Without points it is null and the width is 0.
    void vertexRectangle()
    {
        TestRect tool;
        QVERIFY(tool.pointsBoundingRect().isNull());
        QCOMPARE(tool.width(), 0.0);
        tool.setupAt(QPointF(5, 7));
        QCOMPARE(tool.pointsBoundingRect(), QRectF(5, 7, 40, 20));
        QCOMPARE(tool.width(), 40.0);
        QCOMPARE(tool.height(), 20.0);

        // Vertices with an extra kind bit do not count.
        TestLine marked;
        marked.addPoint(QPointF(1, 1), 0x024);
        marked.addPoint(QPointF(9, 9), 0x024);
        QVERIFY(marked.pointsBoundingRect().isNull());
        QCOMPARE(marked.width(), 0.0);
        // A tool without a size cannot be resized into a mirrored one.
        marked.setCenterPoint(marked.points().first());
        marked.setWidth(10);
        QCOMPARE(marked.points().first()->pos(), QPointF(1, 1));
    }

    // The objects hang in several places at once: the image's tool list, the graphics tree and the
    // tool's own lists. A QPointer turns null when its object is destroyed, so the last loop finds
    // whatever was left over.
    void deletingAnImageFreesToolsVoidsAnnotationsOnce()
    {
        auto* image = new ovImage(mtTest::greyImage(), QStringLiteral("img"));
        QVERIFY(image->existingPixmapItem());
        QList<QPointer<QObject>> watched;

        auto* parent = new TestRect;
        parent->setupAt(QPointF(10, 10));
        parent->setImage(image);
        parent->setParentItem(image->existingPixmapItem());
        image->measurementTools().append(parent);
        // A tool drawn as part of another one, listed on the image too.
        auto* child = new TestLine;
        child->setupAt(QPointF(0, 0));
        child->setImage(image);
        // A QGraphicsItem deletes its children, so this tool could go with its parent and again
        // through the image's list; only one of the two may happen.
        child->setParentItem(parent);
        image->measurementTools().append(child);

        auto* v = new ovVoid(parent);
        v->setRect(12, 12, 4, 4);
        v->setSelected(true); // frame and label now lie under the pixmap item
        parent->addVoid(v);
        parent->addVoidMark(QPointF(13, 13));
        parent->addDefectCondition(new ovDefectCondition);
        auto* pin = new QObject;
        parent->pins().append(pin);

        // Collected before the deletion, since the tool cannot be asked for its annotations
        // afterwards.
        watched << parent << child << v << pin;
        for (ovTextItem_Annotation* a : parent->annotations())
            watched << a;
        delete image;
        for (const QPointer<QObject>& object : watched)
            QVERIFY(object.isNull());
    }

    void destructionOrderOfABareTool()
    {
        // Voids and pins of a tool on no image go with the tool; ASan catches a double free.
        auto* tool = new TestRect;
        tool->setupAt(QPointF(0, 0));
        auto* v = new ovVoid(tool);
        v->setRect(1, 1, 2, 2);
        tool->addVoid(v);
        // Qt does not delete a QObject without a parent, so the tool has to delete the pins in its
        // list itself.
        tool->pins().append(new QObject);
        QPointer<ovVoid> guard(v);
        delete tool;
        QVERIFY(guard.isNull());
    }
};

OV_TEST_MAIN(tst_mtbase)
#include "tst_mtbase.moc"
