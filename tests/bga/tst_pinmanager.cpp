// The pin manager: free numbers, creating, copying and renumbering pins, the "Pin" elements of
// template files, and keeping the editor away from deleted pins.

#include "board/engine/ovPin.h"
#include "board/engine/ovPinEditor.h"
#include "board/engine/ovPinManager.h"
#include "board/pintools/ovb_BGA.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "ovTestSupport.h"

#include <QDomDocument>
#include <QXmlStreamWriter>
#include <QtTest>

#include <memory>

namespace {
// Replaces the robot's pins by one pin for each given number, in the given order. createPin()
// first hands out a free number, which setId() then overwrites without a check, so duplicates such
// as {1, 1} can be set up.
void setIds(ovMTBase* robot, const QList<int>& ids)
{
    ovPinManager::instance()->removeAllPins(robot);
    for (int id : ids)
    {
        ovPin* pin = ovPinManager::instance()->createPin(robot);
        pin->setId(id);
    }
}

// Gives the numbers in list order, unsorted, so a comparison also shows whether pins changed
// places.
QList<int> idsOf(ovMTBase* robot)
{
    QList<int> ids;
    for (ovPin* pin : ovPinManager::pinsOf(robot))
        ids.append(pin->id());
    return ids;
}
} // namespace

// The manager is a singleton, and its editor outlives a single test. Robots and images are local,
// so tests that show a robot in the editor have to take care of what it still displays at their
// end.
class tst_pinmanager : public QObject
{
    Q_OBJECT
private slots:
    void nextFreeId_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<int>("free");
        QTest::newRow("gap") << QList<int>{1, 2, 4} << 3;
        QTest::newRow("first free") << QList<int>{2, 3} << 1;
        QTest::newRow("full") << QList<int>{1, 2, 3} << 4;
        QTest::newRow("empty") << QList<int>{} << 1;
        // Two pins share number 1, so counting the pins and adding one would give 3 instead of 2.
        QTest::newRow("duplicate") << QList<int>{1, 1} << 2;
    }
    void nextFreeId()
    {
        QFETCH(QList<int>, ids);
        QFETCH(int, free);
        ovb_BGA robot;
        setIds(&robot, ids);
        QCOMPARE(ovPinManager::instance()->nextFreeId(&robot), free);
    }

    // IDs as a template file gives them (texts), on pins and on plain objects of a tool's pin
    // list: the smallest positive number no entry carries; texts that are no whole number
    // count as 0. An empty text leaves the entry without an ID.
    void nextFreeIdOfStoredTexts_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("free");
        QTest::newRow("gap") << QStringList{"1", "2", "4"} << 3;
        QTest::newRow("unordered, full") << QStringList{"3", "1", "2"} << 4;
        QTest::newRow("non-numeric") << QStringList{"1", "x", "2"} << 3;
        // "1.5" counts as 0 and is not cut down to 1; here the second entry is the one that takes
        // 1.
        QTest::newRow("fraction is no number") << QStringList{"1.5", "1"} << 2;
        QTest::newRow("zero and negative") << QStringList{"0", "-1", "1"} << 2;
        // Numbers above the count of entries can't close a gap: with n entries the answer lies
        // between 1 and n + 1.
        QTest::newRow("all beyond the count") << QStringList{"5", "6"} << 1;
        QTest::newRow("beyond the count and a gap") << QStringList{"2", "9", "10"} << 1;
        QTest::newRow("duplicates fill no gap") << QStringList{"1", "1", "2", "2"} << 3;
        QTest::newRow("duplicate then full") << QStringList{"2", "2", "1"} << 3;
        QTest::newRow("no ID") << QStringList{"", "1"} << 2;
        // Four entries cover just 1 to 3, because 3 occurs twice, so the answer equals the number
        // of entries.
        QTest::newRow("last number free") << QStringList{"1", "2", "3", "3"} << 4;
        // 2147483647 is the largest 32-bit int. The search must not step past it or size anything
        // by it, or it would overflow.
        QTest::newRow("huge") << QStringList{"2147483647", "1"} << 2;
    }
    void nextFreeIdOfStoredTexts()
    {
        QFETCH(QStringList, ids);
        QFETCH(int, free);
        ovPinManager* manager = ovPinManager::instance();
        ovb_BGA robot;
        for (const QString& id : ids)
        {
            ovPin* pin = manager->createPin(&robot);
            // Writes the property directly instead of through setId(), so the number stays a text
            // as it does after reading a file. An invalid QVariant removes a dynamic property.
            pin->setProperty("ID", id.isEmpty() ? QVariant() : QVariant(id));
        }
        QCOMPARE(manager->nextFreeId(&robot), free);
        // Read again after the pins were read through their getters.
        for (ovPin* pin : ovPinManager::pinsOf(&robot))
            (void)pin->id();
        QCOMPARE(manager->nextFreeId(&robot), free);

        // The second half puts plain QObjects in the pin list. They have no id() getter, so
        // nextFreeId() has to work from the "ID" property alone.
        ovb_BGA plain;
        for (const QString& id : ids)
        {
            auto* object = new QObject;
            if (!id.isEmpty())
                object->setProperty("ID", id);
            plain.pins().append(object);
        }
        QCOMPARE(manager->nextFreeId(&plain), free);
        // The test made these objects itself, so it deletes them and then empties the list;
        // otherwise the robot would be left with dangling pointers.
        qDeleteAll(plain.pins());
        plain.pins().clear();
    }

    // Numbering many pins one after the other gives 1..n, and a freed number is the next one.
    void createManyPins()
    {
        ovPinManager* manager = ovPinManager::instance();
        ovb_BGA robot;
        for (int i = 1; i <= 500; ++i)
            QCOMPARE(manager->createPin(&robot)->id(), i);
        // Index 136 holds number 137. Once it is freed the next pin takes 137, and with 1 to 500
        // full again the one after that gets 501.
        manager->removePin(ovPinManager::pinsOf(&robot).at(136), &robot);
        QCOMPARE(manager->createPin(&robot)->id(), 137);
        QCOMPARE(manager->createPin(&robot)->id(), 501);
    }

    // Covers what a pin takes from its robot: the number and the type of the robot's image, which
    // is -1 without an image and 1 for a template.
    void createAndCopy()
    {
        ovPinManager* manager = ovPinManager::instance();
        ovb_BGA a;
        ovPin* first = manager->createPin(&a);
        QCOMPARE(first->id(), 1);
        QCOMPARE(first->parentImageType(), -1); // no image

        ovImage templ(cv::Mat(20, 20, CV_8UC1, cv::Scalar(100)), QStringLiteral("t"));
        templ.markAsTemplate();
        ovb_BGA b;
        b.setImage(&templ);
        ovPin* other = manager->createPin(&b);
        QCOMPARE(other->parentImageType(), 1);

        // Into another robot the number stays, even when it is taken there.
        ovPin* copied = manager->copyPin(first, &b);
        QCOMPARE(copied->id(), 1);
        // The image type comes from the target robot, not from the copied pin, whose own type is
        // -1.
        QCOMPARE(copied->parentImageType(), 1);
        // Into its own robot it gets the free number.
        ovPin* again = manager->copyPin(first, &a);
        QCOMPARE(again->id(), 2);
        b.setImage(nullptr);
    }

    // The copy constructor makes new pin objects with the same numbers in the same order. The odd
    // order 3, 1, 2 would reveal sorting or renumbering.
    void copyingARobotCopiesItsPins()
    {
        ovb_BGA source;
        setIds(&source, {3, 1, 2});
        ovPinManager::pinsOf(&source).at(0)->setProperty("Checked", 2);
        ovb_BGA copy(source);
        QCOMPARE(idsOf(&copy), QList<int>({3, 1, 2}));
        QVERIFY(copy.pins().at(0) != source.pins().at(0));
        // The tick set on the source pin is working state of the editor and is not carried over to
        // the copy.
        QCOMPARE(copy.pins().at(0)->property("Checked").toInt(), 0);
    }

    // Giving a pin a number that another pin holds swaps the two, so numbers stay unique. The pins
    // keep their places in the list, which is why pins.at(i) remains valid throughout.
    void setPinId()
    {
        ovPinManager* manager = ovPinManager::instance();
        ovb_BGA robot;
        setIds(&robot, {1, 2, 3, 4, 5});
        QList<ovPin*> pins = ovPinManager::pinsOf(&robot);
        manager->setPinId(&robot, pins.at(2), 1); // P has 3, Q has 1
        QCOMPARE(idsOf(&robot), QList<int>({3, 2, 1, 4, 5}));

        manager->setPinId(&robot, pins.at(3), 9); // unused number: only P changes
        QCOMPARE(idsOf(&robot), QList<int>({3, 2, 1, 9, 5}));
        manager->setPinId(&robot, pins.at(1), 2); // its own number
        QCOMPARE(idsOf(&robot), QList<int>({3, 2, 1, 9, 5}));
    }

    // Writes one pin through the DOM and through the stream writer, then reads the DOM version
    // back. Attributes are texts, so the getters must turn them into numbers, booleans and points
    // again.
    void pinElementRoundTrip()
    {
        ovPinManager* manager = ovPinManager::instance();
        ovb_BGA robot;
        ovPin* pin = manager->createPin(&robot);
        pin->setId(7);
        pin->setCheckArea(true);
        pin->setAreaMin(12.5);
        // The last argument is an offset added to each point: (1, 2) becomes 1.5,2.5 and (3, 4)
        // becomes 3.5,4.5. The index 1 ends up in the attribute name Contour1.
        pin->setContour({QPoint(1, 2), QPoint(3, 4)}, 1, QPointF(0.5, 0.5));
        pin->setProperty("DefectTotalRatio", 0);

        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("KardoBGA"));
        document.appendChild(element);
        // Puts a foreign element in front of the pins, so that reading has something to skip.
        QDomElement condition = document.createElement(QStringLiteral("Condition"));
        condition.setAttribute(QStringLiteral("Key"), QStringLiteral("1"));
        element.appendChild(condition);
        manager->writePinsToDom(document, element, &robot);

        const QDomElement written = element.firstChildElement(QStringLiteral("Pin"));
        QCOMPARE(written.attribute(QStringLiteral("ID")), QStringLiteral("7"));
        QCOMPARE(written.attribute(QStringLiteral("CheckArea")), QStringLiteral("true"));
        QCOMPARE(written.attribute(QStringLiteral("AreaMin")), QStringLiteral("12.5"));
        // Each point is followed by a space, the last one too, so the text ends with one.
        QCOMPARE(written.attribute(QStringLiteral("Contour1")), QStringLiteral("1.5,2.5 3.5,4.5 "));

        // The same through the stream writer.
        QString streamed;
        QXmlStreamWriter writer(&streamed);
        writer.writeStartElement(QStringLiteral("KardoBGA"));
        manager->writePinsToStream(writer, &robot);
        writer.writeEndElement();
        QDomDocument fromStream;
        QVERIFY(fromStream.setContent(streamed));
        // Compares just the number of attributes of both ways of writing, not their values.
        QCOMPARE(fromStream.documentElement().firstChildElement(QStringLiteral("Pin")).attributes().count(),
                 written.attributes().count());

        // Reading: the condition gives no pin, the pin comes back with text values.
        ovb_BGA reread;
        manager->readPinsFromElement(element, &reread);
        const QList<ovPin*> pins = ovPinManager::pinsOf(&reread);
        QCOMPARE(pins.size(), 1);
        // The property still holds the text from the file; id() on the next line converts it.
        QCOMPARE(pins.at(0)->property("ID").toString(), QStringLiteral("7"));
        QCOMPARE(pins.at(0)->id(), 7);
        QVERIFY(pins.at(0)->checkArea());
        QCOMPARE(pins.at(0)->areaMin(), 12.5);
        QCOMPARE(pins.at(0)->contour(1), QPolygonF(QVector<QPointF>{QPointF(1.5, 2.5), QPointF(3.5, 4.5)}));
        QCOMPARE(pins.at(0)->property("Selection").toBool(), false);
        QCOMPARE(pins.at(0)->property("Checked").toInt(), 0);
        // Both sides are compared as texts, because the pin that was read holds strings where the
        // original has numbers or booleans.
        for (const QByteArray& name : pin->dynamicPropertyNames())
            QCOMPARE(pins.at(0)->property(name.constData()).toString(), pin->property(name.constData()).toString());
    }

    // Attributes become properties of the pin, so names that would touch Qt's own state have to be
    // refused: objectName is a property of QObject itself, and names starting with _q_ are
    // reserved by Qt. Elements other than "Pin" create nothing, even when they carry an ID.
    void readingRefusesForeignNames()
    {
        QDomDocument document;
        QVERIFY(document.setContent(QStringLiteral("<KardoBGA><Condition a=\"1\"/>"
                                                   "<Pin ID=\"2\" objectName=\"x\" _q_hidden=\"1\" AreaMax=\"9\"/>"
                                                   "<Other ID=\"3\"/></KardoBGA>")));
        ovb_BGA robot;
        ovPinManager::instance()->readPins(document.documentElement().childNodes(), &robot);
        const QList<ovPin*> pins = ovPinManager::pinsOf(&robot);
        QCOMPARE(pins.size(), 1);
        QCOMPARE(pins.at(0)->objectName(), QString());
        QVERIFY(!pins.at(0)->property("_q_hidden").isValid());
        QCOMPARE(pins.at(0)->areaMax(), 9.0);
        // Digits are accepted after the first character, but not as the first one, and a space is
        // refused anywhere.
        QVERIFY(ovPinManager::isAcceptedAttributeName(QStringLiteral("CircleX1")));
        QVERIFY(!ovPinManager::isAcceptedAttributeName(QStringLiteral("1abc")));
        QVERIFY(!ovPinManager::isAcceptedAttributeName(QStringLiteral("a b")));
    }

    void editorNeverKeepsDeletedPins()
    {
        ovPinManager* manager = ovPinManager::instance();
        // Held by pointer so that the test can delete the robot halfway, while the editor still
        // shows it.
        auto robot = std::make_unique<ovb_BGA>();
        setIds(robot.get(), {1, 2, 3});
        manager->showEditor(robot.get());
        QVERIFY(manager->isEditorVisible());
        ovPinEditor* editor = manager->editor();
        QVERIFY(editor);
        QCOMPARE(editor->model()->rowCount(), 3);

        // Removing a pin of the shown robot reloads the editor.
        manager->removePin(ovPinManager::pinsOf(robot.get()).at(1), robot.get());
        QCOMPARE(editor->model()->rowCount(), 2);
        // Pin 2 is gone and the rows close up, so row 1 now shows number 3.
        QCOMPARE(editor->model()->index(1, 0).data().toInt(), 3);

        // An unrelated tool leaves it; the shown robot's removal empties it, the dock stays.
        ovb_BGA other;
        // The signal is sent by hand, so the robot itself stays alive here. This separates the
        // answer to the signal from the answer to a deleted object, which comes further down.
        emit ovCore_ImageManager::instance()->sigRemoveMeasurementTool(&other);
        QCOMPARE(editor->model()->rowCount(), 2);
        emit ovCore_ImageManager::instance()->sigRemoveMeasurementTool(robot.get());
        QCOMPARE(editor->model()->rowCount(), 0);
        QCOMPARE(editor->model()->columnCount(), 0);
        QVERIFY(manager->isEditorVisible());
        QVERIFY(!manager->currentRobot());

        // Deleting a robot the editor still shows leaves no dangling row behind.
        manager->showEditor(robot.get());
        robot.reset();
        // The model must notice by itself that the pins are gone: pinAt() gives null and the cell
        // an invalid QVariant, with no signal sent by this test.
        QCOMPARE(editor->model()->pinAt(0), nullptr);
        QCOMPARE(editor->model()->index(0, 0).data(), QVariant());
        // Leaves the singleton without a robot for the tests that follow.
        manager->showEditor(nullptr);
    }

    // Here the signal names the image, not the robot: the editor has to empty itself because the
    // robot it shows belongs to that image.
    void removingTheImageClearsTheEditor()
    {
        ovPinManager* manager = ovPinManager::instance();
        ovImage image(cv::Mat(20, 20, CV_8UC1, cv::Scalar(100)), QStringLiteral("i"));
        ovb_BGA robot;
        robot.setImage(&image);
        setIds(&robot, {1});
        manager->showEditor(&robot);
        QCOMPARE(manager->editor()->model()->rowCount(), 1);
        emit ovCore_ImageManager::instance()->sigRemoveVImage(&image);
        QCOMPARE(manager->editor()->model()->rowCount(), 0);
        // The image was only announced as removed and the robot still points to it, so it is
        // detached before both go out of scope.
        robot.setImage(nullptr);
    }

    // The robot has no pins, so the result flag and the border colour must be reset even when
    // there is nothing to delete.
    void removeAllPinsResetsVoidResults()
    {
        ovb_BGA robot;
        robot.setProperty("IsDefect", true);
        robot.setBorderColor(Qt::red, false);
        ovPinManager::instance()->removeAllPins(&robot);
        QCOMPARE(robot.property("IsDefect").toBool(), false);
        QCOMPARE(robot.borderColor(), QColor(Qt::green));
    }
};

OV_TEST_MAIN(tst_pinmanager)
#include "tst_pinmanager.moc"
