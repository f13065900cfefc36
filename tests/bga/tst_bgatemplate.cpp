// A BGA template through its file: the robot's pins written by the image manager's template
// writer and read back by its reader as pin records with every value, inspecting boards
// exactly as the template did before; robots without pins and foreign children in the file.

#include "bgaTestBoard.h"
#include "ovTestSupport.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateFile.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QtTest>

#include <memory>

using namespace bgaTest;

namespace {
// A file that cannot be opened gives a null document instead of an error. Callers notice this
// through the elements they then fail to find.
QDomDocument parse(const QString& path)
{
    QDomDocument document;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        document.setContent(&file);
    return document;
}

// A changed copy of a template file under another name, with its picture beside it.
bool saveAs(const QDomDocument& document, const QString& folder, const QString& from, const QString& to)
{
    const QDir dir(folder);
    // The pattern picks up whatever shares the base name, so the picture's format need not be
    // known here.
    for (const QString& picture : dir.entryList({from + QStringLiteral(".*")}, QDir::Files))
    {
        // The suffix keeps its dot: with from "bga", a file "bga.png" gives ".png", and with to
        // "bare" the copy becomes "bare.png".
        const QString suffix = picture.mid(from.size());
        // The old XML is skipped because the changed document takes its place below. QFile::copy
        // does not overwrite, so a target that already exists makes the whole call return false.
        if (suffix != QLatin1String(".xml") && !QFile::copy(dir.filePath(picture), dir.filePath(to + suffix)))
            return false;
    }
    return ovTest::writeFile(dir.filePath(to + QStringLiteral(".xml")), document.toByteArray(4));
}

ovb_BGA* bgaOf(ovImage* image)
{
    // A null image gives a null robot. Otherwise the first BGA robot in tool order is taken, which
    // is enough for templates with one robot.
    if (!image)
        return nullptr;
    for (ovMTBase* tool : image->measurementTools())
        if (auto* robot = qobject_cast<ovb_BGA*>(tool))
            return robot;
    return nullptr;
}

// Every dynamic property of a pin as text, by name.
QMap<QString, QString> valuesOf(const QObject* pin)
{
    // Text puts typed and read-back values on one footing: a bool false and the text "false"
    // become equal, as do an int 0 and "0". The map sorts by name, so the order in which
    // properties were set does not matter. Declared properties such as objectName are not in
    // dynamicPropertyNames and stay out.
    QMap<QString, QString> values;
    for (const QByteArray& name : pin->dynamicPropertyNames())
        values.insert(QString::fromLatin1(name), pin->property(name.constData()).toString());
    return values;
}

// What an inspection leaves on a robot and its pins, in one comparable text.
QString outcomeOf(ovb_BGA* robot)
{
    QStringList lines;
    // The robot's own result comes first, then one line per pin in list order, so two robots with
    // the same pins in another order give different texts.
    lines << QString::number(robot->defectFlags()) + QLatin1Char(' ') + robot->resultText() + QLatin1Char(' ') +
                 QString::number(robot->globalOffset().x()) + QLatin1Char(',') +
                 QString::number(robot->globalOffset().y());
    for (ovPin* pin : robot->pinList())
    {
        QStringList fields{QString::number(pin->id()),         QString::number(pin->statusFlags),
                           QString::number(pin->pinStatus()),  pin->statusText(),
                           pin->remark,                        QString::number(pin->areaSize(0)),
                           QString::number(pin->solderHeight(0)), QString::number(pin->volumeSize(0))};
        lines << fields.join(QLatin1Char(' '));
    }
    lines << QString::number(robot->shortOutlines.size());
    // A property that was not set reads as an empty text, so two robots without it still compare
    // equal.
    lines << robot->property("TempInfo").toString();
    return lines.join(QLatin1Char('\n'));
}

// The attributes of every "Pin" element of a file, in file order.
QList<QMap<QString, QString>> pinElementsOf(const QString& path)
{
    QList<QMap<QString, QString>> pins;
    // The search covers the whole document at any depth, so the result matches one robot's pins as
    // long as no other tool in the file has Pin elements.
    const QDomNodeList nodes = parse(path).elementsByTagName(QStringLiteral("Pin"));
    for (int i = 0; i < nodes.count(); ++i)
    {
        // QDom does not promise an order for attributes. Keyed by name, two elements compare equal
        // whatever order their attributes were written in.
        QMap<QString, QString> attributes;
        const QDomNamedNodeMap map = nodes.at(i).attributes();
        for (int a = 0; a < map.count(); ++a)
            attributes.insert(map.item(a).nodeName(), map.item(a).nodeValue());
        pins << attributes;
    }
    return pins;
}

// Handed to makeTemplate to switch on the solder ball check, which the "solder ball" row needs to
// get its DefectSolderBall flag.
void solderBallsOn(ovb_BGA* robot)
{
    robot->IsInspectSolderBall = true;
}
} // namespace

// One template is built and written once in initTestCase, which QtTest runs before the other slots
// and whose failure skips them. The tests then share the robot in memory and the file at xmlPath
// and treat both as fixed: a test that needs another file saves it under another name or in
// another folder, so the tests do not depend on each other's order.
class tst_bgatemplate : public QObject
{
    Q_OBJECT

    Board board;
    // The template in memory is the reference: what comes back from the file is compared with the
    // robot held here.
    Setup setup;
    QString folder;
    QString xmlPath;

private slots:
    void initTestCase()
    {
        // Set before draw(board) is called, since the template picture is made from the board as
        // it stands at that call.
        board.noise = 0.0;
        makeTemplate(setup, draw(board), board.robotRect(), &solderBallsOn);
        QCOMPARE(setup.robot->pinList().size(), board.gridRows * board.gridCols);
        // Values a user gives some pins in the editor or by pin editing, and a pin that failed
        // on the template run.
        ovPin* first = setup.robot->pinList().at(0);
        first->setName(QStringLiteral("A1"));
        first->setProperty("PINEDIT", 1);
        // Zero is a real value here: a reader that took 0 for "not set" would lose it, which the
        // check on the first pin read back would show.
        first->setBoundingWidth(0);
        first->setAreaMin(12.5);
        ovPin* second = setup.robot->pinList().at(1);
        // The status has to survive the file, while the flags and the remark set next must not.
        // Giving all three a value that differs from an untouched pin makes both checks
        // meaningful.
        second->setPinStatus(2);
        second->statusFlags = DefectMissing;
        second->remark = QStringLiteral(" Missing");

        folder = ovTest::makeTempFolder(QStringLiteral("bgatemplate"));
        // Written after the pin values above are set, so that they are in the file. The template
        // stays owned by setup, as the tests go on using its robot.
        QVERIFY(ovCore_ImageManager::instance()->writeTemplateFile(setup.templ.get(), folder, QStringLiteral("bga"),
                                                                    true));
        xmlPath = folder + QStringLiteral("/bga.xml");
    }

    void fileHoldsOnePinElementPerPin()
    {
        const QDomDocument document = parse(xmlPath);
        const QDomElement tools = ovCore_TemplateFile::toolsElement(document);
        const QDomElement robot = ovCore_TemplateFile::findToolElement(tools, setup.robot);
        QVERIFY(!robot.isNull());
        const QList<ovPin*> pins = setup.robot->pinList();
        QDomElement element = robot.firstChildElement(QStringLiteral("Pin"));
        // Pins and elements advance together, so a pin written out of order fails on its ID, and a
        // missing element fails on isNull.
        for (ovPin* pin : pins)
        {
            QVERIFY(!element.isNull());
            // Exactly the pin's properties, no more, no children.
            QCOMPARE(element.attributes().count(), pin->dynamicPropertyNames().size());
            QCOMPARE(element.attribute(QStringLiteral("ID")), QString::number(pin->id()));
            QVERIFY(!element.hasChildNodes());
            element = element.nextSiblingElement(QStringLiteral("Pin"));
        }
        // After the last pin no Pin element may be left, so an element too many fails here.
        QVERIFY(element.isNull());
        // The pins follow the robot's conditions.
        QCOMPARE(robot.firstChildElement().tagName(), QStringLiteral("Condition"));
        QCOMPARE(robot.lastChildElement().tagName(), QStringLiteral("Pin"));
        const QDomElement firstPin = robot.firstChildElement(QStringLiteral("Pin"));
        QCOMPARE(firstPin.attribute(QStringLiteral("Name")), QStringLiteral("A1"));
        // The texts are checked literally because they are the file format: a double is written as
        // "12.5" and a bool as "true", not as "1".
        QCOMPARE(firstPin.attribute(QStringLiteral("AreaMin")), QStringLiteral("12.5"));
        QCOMPARE(firstPin.attribute(QStringLiteral("CheckArea")), QStringLiteral("true"));
    }

    void pinsComeBackWithEveryValue()
    {
        // The caller owns the image that is read. A failing QCOMPARE returns from the method at
        // once, and the unique_ptr still frees it.
        std::unique_ptr<ovImage> back(ovCore_ImageManager::instance()->readTemplateFile(xmlPath));
        QVERIFY(back);
        ovb_BGA* robot = bgaOf(back.get());
        QVERIFY(robot);
        QVERIFY(robot->pinsFromTemplate);
        const QList<ovPin*> before = setup.robot->pinList();
        const QList<ovPin*> after = robot->pinList();
        QCOMPARE(after.size(), before.size());
        QCOMPARE(robot->pins().size(), before.size()); // only pin records in the list
        for (int i = 0; i < before.size(); ++i)
        {
            ovPin* a = before.at(i);
            ovPin* b = after.at(i);
            // The reader also clears the edit marks, which the template's pins may never have had.
            QMap<QString, QString> expected = valuesOf(a);
            // insert replaces a present value and adds an absent one, so a template pin that was
            // selected and one without the property both expect "false" after reading.
            expected.insert(QStringLiteral("Selection"), QStringLiteral("false"));
            expected.insert(QStringLiteral("Checked"), QStringLiteral("0"));
            QCOMPARE(valuesOf(b), expected);
            // Read back as texts, the typed getters give the same values.
            QCOMPARE(b->id(), a->id());
            QCOMPARE(b->boundingRect(), a->boundingRect());
            QCOMPARE(b->boundingWidth(), a->boundingWidth());
            QCOMPARE(b->contour(1), a->contour(1));
            QCOMPARE(b->contour(0), a->contour(0));
            QCOMPARE(b->contourOffset(1), a->contourOffset(1));
            QCOMPARE(b->circleCenter(1), a->circleCenter(1));
            QCOMPARE(b->circleRadius(1), a->circleRadius(1));
            QCOMPARE(b->areaSize(1), a->areaSize(1));
            QCOMPARE(b->areaRatio(0), a->areaRatio(0));
            QCOMPARE(b->areaText(1), a->areaText(1));
            QCOMPARE(b->areaMin(), a->areaMin());
            QCOMPARE(b->areaMax(), a->areaMax());
            QCOMPARE(b->areaCompare(), a->areaCompare());
            QCOMPARE(b->checkArea(), a->checkArea());
            QCOMPARE(b->checkShort(), a->checkShort());
            QCOMPARE(b->checkBounding(), a->checkBounding());
            QCOMPARE(b->useBaseArea(), a->useBaseArea());
            QCOMPARE(b->parentImageType(), a->parentImageType());
            QCOMPARE(b->pinStatus(), a->pinStatus());
            // Edit marks are cleared; the flag bits, the remark and the caches are no part of
            // the file.
            QCOMPARE(b->property("Selection").toBool(), false);
            QCOMPARE(b->property("Checked").toInt(), 0);
            QCOMPARE(b->statusFlags, 0);
            QVERIFY(b->remark.isEmpty());
        }
        // Compared with literals as well as with the template, so a value lost on both sides could
        // not pass as equal.
        QCOMPARE(after.at(0)->name(), QStringLiteral("A1"));
        QCOMPARE(after.at(0)->property("PINEDIT").toInt(), 1);
        QCOMPARE(after.at(0)->boundingWidth(), 0);
        QCOMPARE(after.at(1)->pinStatus(), 2);

        // Written again, the pins' elements are the same.
        const QString again = ovTest::makeTempFolder(QStringLiteral("bgatemplate-again"));
        QVERIFY(ovCore_ImageManager::instance()->writeTemplateFile(back.get(), again, QStringLiteral("bga"), true));
        const QList<QMap<QString, QString>> first = pinElementsOf(xmlPath);
        // Without this count, two files with no Pin elements at all would compare as equal below.
        QCOMPARE(first.size(), before.size());
        QList<QMap<QString, QString>> expected = first;
        for (QMap<QString, QString>& pin : expected)
        {
            // Reading has set both marks on the pins, so the second file carries them even where
            // the first did not. Every other attribute must be the same text as before, which also
            // catches numbers that change form on a round trip.
            pin.insert(QStringLiteral("Selection"), QStringLiteral("false"));
            pin.insert(QStringLiteral("Checked"), QStringLiteral("0"));
        }
        QCOMPARE(pinElementsOf(again + QStringLiteral("/bga.xml")), expected);
    }

    void readTemplateInspectsAsBefore_data()
    {
        // "kind" selects how the board picture is changed, and "flags" is the full value of
        // defectFlags, not a mask, so an additional defect fails the row too.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("flags");
        QTest::newRow("unchanged") << "same" << 0;
        QTest::newRow("shifted") << "shift" << 0;
        QTest::newRow("missing ball") << "missing" << int(DefectMissing);
        QTest::newRow("bridge") << "bridge" << int(DefectShort);
        QTest::newRow("undersized ball") << "small" << int(DefectLessLead);
        QTest::newRow("solder ball") << "speck" << int(DefectSolderBall);
    }
    void readTemplateInspectsAsBefore()
    {
        QFETCH(QString, kind);
        QFETCH(int, flags);
        // One radius per ball, all normal to begin with. The rows that change index 12 need a grid
        // of at least 13 balls, since operator[] checks no range.
        std::vector<int> radii(static_cast<size_t>(board.gridRows * board.gridCols), board.radius);
        if (kind == QLatin1String("missing"))
            radii[12] = 0;
        if (kind == QLatin1String("small"))
            radii[12] = 5;
        cv::Mat pixels = draw(board, kind == QLatin1String("shift") ? cv::Point(4, -3) : cv::Point(), radii);
        // A line in the ball's grey value from one ball centre to its neighbour's joins the two
        // into one connected area.
        if (kind == QLatin1String("bridge"))
            cv::line(pixels, board.centre(2, 2), board.centre(2, 3), cv::Scalar(board.ball), 6);
        // The midpoint between two diagonal neighbours lies in the gap between balls, so the speck
        // stands apart instead of enlarging one.
        if (kind == QLatin1String("speck"))
            cv::circle(pixels, (board.centre(1, 1) + board.centre(2, 2)) / 2, 4, cv::Scalar(board.ball), cv::FILLED);

        std::unique_ptr<ovImage> back(ovCore_ImageManager::instance()->readTemplateFile(xmlPath));
        QVERIFY(back);
        // The tests that inspect with the read image mark it as a template first; those that just
        // look at its contents do not.
        back->markAsTemplate();
        ovb_BGA* reread = bgaOf(back.get());
        QVERIFY(reread);

        Inspected before, after;
        inspectCopy(before, setup.robot, pixels);
        inspectCopy(after, reread, pixels);
        QVERIFY(before.inspected);
        QVERIFY(after.inspected);
        // Both runs are checked against the expected flags before they are compared with each
        // other. Otherwise two runs that miss the defect in the same way would pass.
        QCOMPARE(after.robot->defectFlags(), flags);
        QCOMPARE(before.robot->defectFlags(), flags);
        QCOMPARE(outcomeOf(after.robot), outcomeOf(before.robot));
    }

    void robotWithoutPinElements()
    {
        QDomDocument document = parse(xmlPath);
        QDomElement robot =
            ovCore_TemplateFile::findToolElement(ovCore_TemplateFile::toolsElement(document), setup.robot);
        QVERIFY(!robot.isNull());
        // The search starts again from the robot after each removal, because a removed element no
        // longer has siblings to step on from. QDomElement is a shared handle, so this changes the
        // document that is saved below.
        while (!robot.firstChildElement(QStringLiteral("Pin")).isNull())
            robot.removeChild(robot.firstChildElement(QStringLiteral("Pin")));
        QVERIFY(saveAs(document, folder, QStringLiteral("bga"), QStringLiteral("bare")));
        const QString bare = folder + QStringLiteral("/bare.xml");

        std::unique_ptr<ovImage> back(ovCore_ImageManager::instance()->readTemplateFile(bare));
        QVERIFY(back);
        back->markAsTemplate();
        ovb_BGA* reread = bgaOf(back.get());
        QVERIFY(reread);
        QVERIFY(reread->pins().isEmpty());
        // The robot keeps its (missing) pins: its own drawing does not rebuild them.
        QVERIFY(reread->pinsFromTemplate);
        // Called directly to show that pinsFromTemplate holds back the rebuild even when the list
        // is empty.
        reread->createPins();
        QVERIFY(reread->pins().isEmpty());

        // A board inspected with it is missing its balls, not good.
        Inspected run;
        inspectCopy(run, reread, draw(board));
        // This differs from the "missing ball" row, where the inspection runs and finds the
        // defect. Here it does not run to a result, yet the robot must still carry DefectMissing.
        QVERIFY(!run.inspected);
        QCOMPARE(run.robot->defectFlags(), int(DefectMissing));
        QVERIFY(!run.robot->isEvaluated());
    }

    void foreignChildrenAreNoPins()
    {
        QDomDocument document = parse(xmlPath);
        QDomElement robot =
            ovCore_TemplateFile::findToolElement(ovCore_TemplateFile::toolsElement(document), setup.robot);
        QVERIFY(!robot.isNull());
        // An element of a later version between the pins, and a pin with names that must not
        // reach the object's own properties.
        QDomElement foreign = document.createElement(QStringLiteral("Ball"));
        // The ID marks the element if it were taken for a pin. It must differ from the ids of the
        // real pins, or the loop below would fail on one of those.
        foreign.setAttribute(QStringLiteral("ID"), QStringLiteral("99"));
        foreign.setAttribute(QStringLiteral("X"), QStringLiteral("10"));
        // Placed after the first pin, so a reader that stopped at an unknown child would lose the
        // pins behind it and fail the count.
        robot.insertAfter(foreign, robot.firstChildElement(QStringLiteral("Pin")));
        QDomElement odd = robot.lastChildElement(QStringLiteral("Pin"));
        // objectName is a declared property of QObject, so passing the attribute to setProperty
        // would rename the pin. Names starting with "_q_" are reserved by Qt for its own dynamic
        // properties.
        odd.setAttribute(QStringLiteral("objectName"), QStringLiteral("hijack"));
        odd.setAttribute(QStringLiteral("_q_hidden"), QStringLiteral("1"));
        QVERIFY(saveAs(document, folder, QStringLiteral("bga"), QStringLiteral("foreign")));

        std::unique_ptr<ovImage> back(ovCore_ImageManager::instance()->readTemplateFile(folder + QStringLiteral("/foreign.xml")));
        QVERIFY(back);
        ovb_BGA* reread = bgaOf(back.get());
        QVERIFY(reread);
        QCOMPARE(reread->pins().size(), setup.robot->pinList().size());
        for (ovPin* pin : reread->pinList())
            QVERIFY(pin->id() != 99);
        ovPin* last = reread->pinList().last();
        QVERIFY(last->objectName().isEmpty());
        // property() returns an invalid QVariant for a name the object does not have, so this
        // tests absence and not just an empty value.
        QVERIFY(!last->property("_q_hidden").isValid());
        // The odd attributes are dropped, but the pin that carried them is still read with its
        // other values.
        QCOMPARE(last->id(), setup.robot->pinList().last()->id());
    }

    void otherToolsKeepTheirPinObjects()
    {
        // Pins of a tool that is no BGA robot stay plain objects with their values: nothing of
        // the pin record (numbers, image kind) is added to them.
        auto image = std::make_unique<ovImage>(draw(board), QStringLiteral("plain"));
        const int circleType = 3;
        ovMTBase* rect = ovCore_ImageManager::instance()->createMeasurementTool(image.get(), circleType, false);
        QVERIFY(rect);
        rect->setupAt(QPointF(20, 20));
        rect->setFinished();
        // A plain QObject stands in the list where a BGA robot would have an ovPin. "Position" is
        // not declared on it, so setProperty adds it as a dynamic property, which valuesOf can
        // list.
        auto* pin = new QObject;
        pin->setProperty("Position", QStringLiteral("3_4"));
        rect->pins().append(pin);
        const QString dir = ovTest::makeTempFolder(QStringLiteral("plainpins"));
        QVERIFY(ovCore_ImageManager::instance()->writeTemplateFile(image.get(), dir, QStringLiteral("p"), true));
        std::unique_ptr<ovImage> back(ovCore_ImageManager::instance()->readTemplateFile(dir + QStringLiteral("/p.xml")));
        QVERIFY(back);
        ovMTBase* reread = nullptr;
        for (ovMTBase* tool : back->measurementTools())
            if (tool->typeId() == circleType)
                reread = tool;
        QVERIFY(reread);
        QCOMPARE(reread->pins().size(), 1);
        QVERIFY(!qobject_cast<ovPin*>(reread->pins().first()));
        // The map must match completely, so even the Selection and Checked marks that the reader
        // sets on a robot's pins may not appear here. The extra parentheses keep the macro from
        // splitting its argument at the commas inside the braces.
        QCOMPARE(valuesOf(reread->pins().first()), (QMap<QString, QString>{{QStringLiteral("Position"), QStringLiteral("3_4")}}));
    }
};

// The Q_OBJECT class is defined in this source file and not in a header, so its moc output is
// included at the end, after the class it refers to.
OV_TEST_MAIN(tst_bgatemplate)
#include "tst_bgatemplate.moc"
