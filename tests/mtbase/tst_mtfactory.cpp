// The tool lifecycle of the image manager: the factories by type id, IDs and z order, copies
// onto the same and another image, the per-image limit, removal with undo, deletion and
// selection.

#include "ovTestSupport.h"

#include "core/ovCore_DrawnTools.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_MTFactory.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "mtTestTools.h"
#include "mtbase/ovDefectCondition.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovUndo_MTBase.h"

#include <QPointer>
#include <QSignalSpy>
#include <QUndoStack>

namespace {
// Records warning boxes instead of showing them.
class RecordingPeers : public ovCore_ImageManagerPeers
{
public:
    // Both pointers lead to members of the test object and are not owned here, so that object has
    // to outlive the use of these peers.
    QStringList* boxes;
    int* repaints;
    RecordingPeers(QStringList* list, int* count) : boxes(list), repaints(count) {}
    // Title and text are joined by a bar, so a single string comparison checks both.
    void warningBox(const QString& title, const QString& text) override { boxes->append(title + "|" + text); }
    void updateActiveScene() override { ++*repaints; }
};

// The manager is one object for the whole run, so images and hooks set in one test would reach the
// next; init, cleanup and the resets inside the tests prevent that.
ovCore_ImageManager* manager()
{
    return ovCore_ImageManager::instance();
}
} // namespace

class tst_mtfactory : public QObject
{
    Q_OBJECT

    QStringList m_boxes;
    // Not reset in init(), so a test must compare it with a value read beforehand, as
    // relaysOfTheTool does.
    int m_repaints = 0;
    ovImage* m_image = nullptr;
    ovImage* m_other = nullptr;

private slots:
    void initTestCase()
    {
        // The type ids of TestRect and TestLine must be known to the factory before a test creates
        // tools by id.
        mtTest::registerTestTools();
        manager()->setPeers(new RecordingPeers(&m_boxes, &m_repaints));
    }

    void init()
    {
        m_boxes.clear();
        m_image = new ovImage(mtTest::greyImage(), QStringLiteral("a"));
        m_other = new ovImage(mtTest::greyImage(), QStringLiteral("b"));
        // The order matters: the image added last becomes the processing image, which the check
        // below confirms for m_image.
        manager()->addImage(m_other, false);
        manager()->addImage(m_image, false);
        QCOMPARE(manager()->processingImage(), m_image);
    }

    void cleanup()
    {
        manager()->slotRemoveAllVImages();
        // The images left with the manager's list, and init() makes new ones for the next test.
        m_image = m_other = nullptr;
    }

    void factoryByTypeId()
    {
        ovCore_MTFactory* factory = ovCore_MTFactory::instance();
        ovMTBase* generic = factory->create(ovCore_MTFactory::kGenericTypeId);
        QVERIFY(generic);
        QCOMPARE(generic->typeName(), QStringLiteral("MTBase"));
        ovMTBase* copy = factory->copy(*generic);
        QVERIFY(copy);
        QCOMPARE(copy->typeId(), ovCore_MTFactory::kGenericTypeId);
        // Tools straight from the factory belong to no image, so the caller deletes them.
        delete copy;
        delete generic;
        // An unknown type id gives null and, as the last check of this test shows, no warning box.
        QVERIFY(!factory->create(12));
        QVERIFY(!factory->create(105));
        TestLine line;
        QVERIFY(!factory->copy(line)); // registered without copying

        // Robots come from the robot factory once it is installed.
        factory->setRobotFactory([](int id) -> ovMTBase* { return id == 101 ? new TestRect : nullptr; },
                                 [](const ovMTBase&) -> ovMTBase* { return nullptr; });
        ovMTBase* robot = factory->create(101);
        QVERIFY(robot);
        delete robot;
        QVERIFY(!factory->create(103));
        // The factory is shared by all tests here, so the robot functions are taken out again.
        factory->setRobotFactory(nullptr, nullptr);
        QVERIFY(m_boxes.isEmpty());
    }

    void idsAndZOrder()
    {
        QSignalSpy added(manager(), &ovCore_ImageManager::sigAddMeasurementTool);
        ovMTBase* first = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        ovMTBase* second = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        QVERIFY(first && second);
        // A new tool gets the smallest free ID, counted from 1, and the z values rise from 101 in
        // the order of creation.
        QCOMPARE(first->id(), 1);
        QCOMPARE(first->zValue(), 101.0);
        QCOMPARE(second->id(), 2);
        QCOMPARE(second->zValue(), 102.0);
        QCOMPARE(first->image(), m_image);
        QCOMPARE(first->parentItem(), static_cast<QGraphicsItem*>(m_image->existingPixmapItem()));
        QCOMPARE(m_image->measurementTools(), (QList<ovMTBase*>{first, second}));
        QCOMPARE(added.count(), 2);

        // With 1, 2 and 4 taken, the next are 3 and 5.
        ovMTBase* third = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        // It was created with ID 3; changing it to 4 leaves a gap that the next tool fills.
        third->setId(4);
        QCOMPARE(manager()->createMeasurementTool(m_image, TestRect::kTypeId)->id(), 3);
        QCOMPARE(manager()->createMeasurementTool(m_image, TestRect::kTypeId)->id(), 5);

        // With true as the last argument the tool joins the image's list but gets no parent item.
        ovMTBase* detached = manager()->createMeasurementTool(m_image, TestRect::kTypeId, true);
        QVERIFY(!detached->parentItem());
        QVERIFY(m_image->measurementTools().contains(detached));

        // An unknown type and a missing image both give null.
        QVERIFY(!manager()->createMeasurementTool(m_image, 12));
        QVERIFY(!manager()->createMeasurementTool(nullptr, TestRect::kTypeId));
    }

    void styleComesFromTheStyleSource()
    {
        // Called while a tool is created; it fills in the style and returns true to have it used.
        ovCore_MTFactory::instance()->setStyleSource([](ovMTStyle& style) {
            style.fillColor = QColor(1, 2, 3, 4);
            style.borderColor = QColor(Qt::yellow);
            style.penSize = 0.0; // unreadable: 2
            style.penStyle = Qt::DotLine;
            return true;
        });
        ovMTBase* mt = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        // Taken away right after the creation: the tool keeps the style it was given, and later
        // tools no longer ask this source.
        ovCore_MTFactory::instance()->setStyleSource(nullptr);
        QCOMPARE(mt->fillColor(), QColor(1, 2, 3, 4));
        QCOMPARE(mt->borderColor(), QColor(Qt::yellow));
        // A pen size of 0 is replaced by 2, while the other style values are taken over as given.
        QCOMPARE(mt->penWidth(), 2.0);
        QCOMPARE(mt->penStyle(), int(Qt::DotLine));
    }

    void copiesKeepOrTakeIds()
    {
        ovMTBase* source = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        source->setupAt(QPointF(0, 0));
        source->setFinished();
        source->setName(QStringLiteral("S"));
        auto* condition = new ovDefectCondition;
        condition->use[ovDefectCondition::Area] = true;
        source->addDefectCondition(condition);
        // Makes the source's ID 1 already taken on the other image, which tells keeping an ID from
        // looking for a free one.
        manager()->createMeasurementTool(m_other, TestRect::kTypeId); // ID 1 on the other image

        // A null target means the source's own image. There ID 1 is taken by the source itself, so
        // the copy gets 2.
        ovMTBase* sameImage = manager()->duplicateMeasurementTool(source, nullptr);
        QVERIFY(sameImage);
        QCOMPARE(sameImage->id(), 2);
        QCOMPARE(sameImage->image(), m_image);
        QCOMPARE(sameImage->zValue(), 102.0);
        QCOMPARE(sameImage->name(), QStringLiteral("S"));

        ovMTBase* otherImage = manager()->duplicateMeasurementTool(source, m_other);
        QVERIFY(otherImage);
        QCOMPARE(otherImage->id(), 1); // the source's ID, though the other image has an ID 1
        QCOMPARE(otherImage->image(), m_other);
        QCOMPARE(otherImage->parentItem(), static_cast<QGraphicsItem*>(m_other->existingPixmapItem()));
        // Here the ID is 1 but the z value is 102, so z does not follow from the ID: the copy
        // simply lies above the tool already there, at 101.
        QCOMPARE(otherImage->zValue(), 102.0);

        // Each copy owns its own condition records.
        QCOMPARE(otherImage->defectConditions().size(), 1);
        QVERIFY(otherImage->defectConditions().first() != condition);
        QVERIFY(*otherImage->defectConditions().first() == *condition);
        // With the source gone, the next check would read a dead record if the copy shared it.
        manager()->deleteMeasurementTool(source);
        QVERIFY(otherImage->defectConditions().first()->use[ovDefectCondition::Area]);

        // Types without copying yield nothing.
        ovMTBase* line = manager()->createMeasurementTool(m_image, TestLine::kTypeId);
        QVERIFY(!manager()->duplicateMeasurementTool(line, nullptr));
    }

    void toolLimit()
    {
        QList<ovMTBase*>& list = m_image->measurementTools();
        // Fill up to 2559 with bare tools, then the 2560th is still accepted.
        for (int i = 0; i < ovCore_MTFactory::kMaxToolsPerImage - 1; ++i)
        {
            auto* mt = new TestRect;
            mt->setId(i + 1);
            mt->setImage(m_image);
            list.append(mt);
        }
        ovMTBase* last = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        QVERIFY(last);
        QCOMPARE(last->id(), 2560);
        QVERIFY(m_boxes.isEmpty());
        // Created after the last accepted tool, so the count of 0 covers just the two refused
        // calls.
        QSignalSpy added(manager(), &ovCore_ImageManager::sigAddMeasurementTool);
        QVERIFY(!manager()->createMeasurementTool(m_image, TestRect::kTypeId));
        QVERIFY(!manager()->duplicateMeasurementTool(last, nullptr));
        // One box for the refused creation and one for the refused copy.
        QCOMPARE(m_boxes.size(), 2);
        QCOMPARE(m_boxes.first(), QStringLiteral("Measurement Tools|Too many measurement tools in a image.\nORVI "
                                                 "supports maximum 2560 measurement tools in an image"));
        QCOMPARE(list.size(), 2560);
        QCOMPARE(added.count(), 0);
        // Another image is not full.
        QVERIFY(manager()->duplicateMeasurementTool(last, m_other));
    }

    void removeAndUndo()
    {
        ovMTBase* a = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        ovMTBase* b = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        ovMTBase* part = manager()->createMeasurementTool(m_image, TestLine::kTypeId);
        // As a child item of a, the line must leave the image together with it, though only a is
        // given to the command.
        part->setParentItem(a);
        QSignalSpy removed(manager(), &ovCore_ImageManager::sigRemoveMeasurementTool);

        auto* command = new ovUndo_MTRemoved(QStringLiteral("remove"));
        command->setTools({a});
        // Before it is armed, redo does nothing. This matters because QUndoStack::push calls redo
        // at once.
        command->redo(); // not armed
        QVERIFY(m_image->measurementTools().contains(a));
        command->setArmed(true);
        command->redo();
        // Both a and its part are gone from the list, yet only one removal signal is sent.
        QCOMPARE(m_image->measurementTools(), QList<ovMTBase*>{b});
        QCOMPARE(removed.count(), 1);
        QVERIFY(!a->parentItem());

        // Another tool takes the freed ID meanwhile; undo gives the smallest free one.
        manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        command->undo();
        QVERIFY(m_image->measurementTools().contains(a));
        // The new tool took 1 and b has 2, so a comes back with 3 and not with its old ID 1.
        QCOMPARE(a->id(), 3);
        QCOMPARE(a->parentItem(), static_cast<QGraphicsItem*>(m_image->existingPixmapItem()));
        delete command; // the tool is back on its image: the command leaves it alone
        QVERIFY(m_image->measurementTools().contains(a));

        // A command deleted while its tools are off their image takes them along.
        QPointer<ovMTBase> gone = b;
        auto* second = new ovUndo_MTRemoved(QStringLiteral("remove"));
        second->setTools({b});
        second->setArmed(true);
        second->redo();
        delete second;
        QVERIFY(gone.isNull());

        // A command without tools must get through redo and undo without effect.
        ovUndo_MTRemoved empty(QStringLiteral("nothing"));
        empty.setArmed(true);
        empty.redo();
        empty.undo();
    }

    // Inspection replaces some tools of an image: the history forgets them (a removed one it held
    // is deleted), steps left with nothing to do are passed over by the keys' undo and redo, and
    // the other steps (another tool's, a filter's) stay.
    void historyForgetsReplacedTools()
    {
        QUndoStack* stack = m_image->undoStack();
        stack->clear();
        // Stands for a step that has nothing to do with tools. Its redo is the empty one of
        // QUndoCommand; undo only counts.
        struct Plain : QUndoCommand
        {
            int* undone;
            explicit Plain(int* counter) : undone(counter) {}
            void undo() override { ++*undone; }
        };
        int plainUndone = 0;
        stack->push(new Plain(&plainUndone));
        ovMTBase* a = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        ovMTBase* b = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        ovMTBase* kept = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        const auto removal = [stack](ovMTBase* tool) {
            auto* command = new ovUndo_MTRemoved(QStringLiteral("remove"));
            command->setTools({tool});
            // Must come before the push, whose immediate redo does the actual removal.
            command->setArmed(true);
            stack->push(command);
        };
        removal(a);
        // The geometry is taken before the move, so that the step holds both the old and the new
        // state.
        ovMTBase::Geometry before = b->geometry();
        b->moveBy(5, 0);
        stack->push(new ovUndo_MTMoved(QStringLiteral("move"), {{b, before, b->geometry()}}, false));
        removal(kept);
        // From the bottom: the plain step, removal of a, move of b, removal of kept. Only b is on
        // the image now.
        QCOMPARE(stack->count(), 4);
        QPointer<ovMTBase> held = a;
        QPointer<ovMTBase> moved = b;

        // Deletes b, which leaves its move step with nothing to do. The tool a is off the image
        // and held by its removal step, so it goes through forgetReplaced instead, which deletes
        // it.
        manager()->removeMeasurementTools({b});
        ovUndoTools::forgetReplaced(stack, [a](const ovMTBase* tool) { return tool == a; });
        QVERIFY(held.isNull());
        QVERIFY(moved.isNull());

        // Takes back the top step, the removal of kept.
        ovUndoTools::undo(stack);
        QCOMPARE(m_image->measurementTools(), QList<ovMTBase*>{kept});
        // The next step back is the plain one: the two steps about replaced tools are gone.
        ovUndoTools::undo(stack);
        QCOMPARE(plainUndone, 1);
        // Of the four steps, the plain one and the removal of kept are left.
        QCOMPARE(stack->count(), 2);
        QCOMPARE(m_image->measurementTools(), QList<ovMTBase*>{kept});
        // The first redo is the plain step, the second removes kept again.
        ovUndoTools::redo(stack);
        ovUndoTools::redo(stack);
        QVERIFY(m_image->measurementTools().isEmpty());
        ovUndoTools::undo(stack);
        QCOMPARE(m_image->measurementTools(), QList<ovMTBase*>{kept});
        // The removal step is undone at this point, so clearing the stack leaves kept on its
        // image.
        stack->clear();
    }

    // A tool being drawn lies on the image's item but is no tool of the image until drawn; then
    // it is announced, with an ID no other tool took meanwhile.
    void drawnToolJoinsWhenDrawn()
    {
        QSignalSpy added(manager(), &ovCore_ImageManager::sigAddMeasurementTool);
        ovMTBase* drawn = ovDrawnTools::begin(m_image, TestRect::kTypeId);
        QVERIFY(drawn);
        QCOMPARE(drawn->image(), m_image);
        QCOMPARE(drawn->parentItem(), static_cast<QGraphicsItem*>(m_image->existingPixmapItem()));
        QVERIFY(m_image->measurementTools().isEmpty());
        QCOMPARE(added.count(), 0);
        // The tool being drawn already shows an ID but does not reserve it, so the tool created
        // next gets the same one.
        const int shown = drawn->id();
        ovMTBase* other = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        QCOMPARE(other->id(), shown);
        // Drops the signal of the other tool; the count of 1 below is then that of admit alone.
        added.clear();
        ovDrawnTools::admit(drawn);
        QCOMPARE(m_image->measurementTools(), (QList<ovMTBase*>{other, drawn}));
        QCOMPARE(added.count(), 1);
        // On admission the taken ID is exchanged for another one, while the tool created meanwhile
        // keeps its own.
        QVERIFY(drawn->id() != other->id());
        // Admitting a tool twice must neither list it nor announce it again.
        ovDrawnTools::admit(drawn);
        QCOMPARE(m_image->measurementTools().size(), 2);
        QCOMPARE(added.count(), 1);
    }

    void removeSeveralAndDelete()
    {
        ovMTBase* a = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        ovMTBase* b = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        ovMTBase* part = manager()->createMeasurementTool(m_image, TestLine::kTypeId);
        part->setParentItem(a);
        ovMTBase* c = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        QSignalSpy many(manager(), &ovCore_ImageManager::sigRemoveMeasurementTools);
        QPointer<ovMTBase> guardA = a, guardPart = part;
        // The part is named in the list and is also a child item of a, which would delete it
        // anyway. It must be deleted just once, and one signal covers both tools.
        manager()->removeMeasurementTools({a, part});
        QCOMPARE(many.count(), 1);
        QVERIFY(guardA.isNull() && guardPart.isNull());
        QCOMPARE(m_image->measurementTools(), (QList<ovMTBase*>{b, c}));

        ovMTBase* sub = manager()->createMeasurementTool(m_image, TestLine::kTypeId);
        sub->setParentItem(b);
        QPointer<ovMTBase> guardSub = sub;
        // Deleting b deletes its child too, and the child must also disappear from the image's
        // list, where only c remains.
        manager()->deleteMeasurementTool(b);
        QVERIFY(guardSub.isNull());
        QCOMPARE(m_image->measurementTools(), QList<ovMTBase*>{c});
        // Null and an empty list are accepted and do nothing.
        manager()->deleteMeasurementTool(nullptr);
        manager()->removeMeasurementTools({});
    }

    void selection()
    {
        ovMTBase* a = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        ovMTBase* b = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        // Only finished tools can be selected, so both are finished first.
        a->setFinished();
        b->setFinished();
        QSignalSpy selected(manager(), &ovCore_ImageManager::sigMTSelected);
        manager()->selectMeasurementTool(b, true, false);
        QVERIFY(b->isSelected());
        QCOMPARE(selected.count(), 1);
        QCOMPARE(manager()->selectedMTs(), QList<ovMTBase*>{b});
        // Selecting null is announced as well, with a null pointer as the argument.
        manager()->selectMeasurementTool(nullptr, true, false);
        QCOMPARE(selected.count(), 2);
        QCOMPARE(selected.last().first().value<ovMTBase*>(), static_cast<ovMTBase*>(nullptr));
        // With true as the last argument the selection changes without sigMTSelected, so the count
        // stays at 2.
        manager()->selectMeasurementTools({a, b}, true, true);
        QCOMPARE(selected.count(), 2);
        QCOMPARE(manager()->selectedMTs(), (QList<ovMTBase*>{a, b}));

        // The image of the active view becomes the processing image, silently.
        ovMTBase* onOther = manager()->createMeasurementTool(m_other, TestRect::kTypeId);
        onOther->setFinished();
        onOther->setItemSelected(true);
        ovImage* shown = m_other;
        // The source now names the other image, so selectedMTs answers from there and leaves out a
        // and b, although they are still selected on m_image.
        ovCore_MTFactory::instance()->setActiveImageSource([shown] { return shown; });
        QSignalSpy processing(manager(), &ovCore_ImageManager::sigSetProcessingImage);
        QCOMPARE(manager()->selectedMTs(), QList<ovMTBase*>{onOther});
        // Reset before the checks below, so the processing image they see is the one selectedMTs
        // has set.
        ovCore_MTFactory::instance()->setActiveImageSource(nullptr);
        QCOMPARE(manager()->processingImage(), m_other);
        QCOMPARE(processing.count(), 0);
    }

    void relaysOfTheTool()
    {
        ovMTBase* mt = manager()->createMeasurementTool(m_image, TestRect::kTypeId);
        QSignalSpy relay(manager(), &ovCore_ImageManager::sigUpdateItemProperty);
        QSignalSpy preview(manager(), &ovCore_ImageManager::sigTempShowPixelPreview);
        // Read after the creation, so only the repaint caused by renaming is counted.
        const int repaints = m_repaints;
        mt->setName(QStringLiteral("x"));
        QCOMPARE(relay.count(), 1);
        // Renaming repaints the active view's scene.
        QCOMPARE(m_repaints, repaints + 1);
        // Emitted by hand on the tool, to check the connection to the manager without a drag.
        emit mt->sigTempShowPixelPreview(true);
        QCOMPARE(preview.count(), 1);
    }
};

OV_TEST_MAIN(tst_mtfactory)
#include "tst_mtfactory.moc"
