// The template and scene file format: element layout, round trip of every tool type with
// conditions and pins, the picture type, reader failures, reading without rewriting, failed
// writes and the child-element handlers.
#include "templatesTestTools.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <opencv2/imgcodecs.hpp>

#include "core/ovCore_TemplateFile.h"
#include "image/ovPixmapItem_Image.h"
#include "mtbase/ovDefectCondition.h"
#include "mtbase/ovHelper_GridLines.h"

using namespace tplTest;

namespace {
// Attribute names of the first start tag called `tag`, in the order the file holds them.
QStringList attributeOrder(const QByteArray& xml, const QString& tag)
{
    // Reads the raw bytes with a stream reader because QXmlStreamReader keeps attributes in file
    // order, whereas QDomElement holds them in a map that does not promise that order. The tests
    // below could not check attribute order through the DOM document they use for everything else.
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
    {
        // The start-tag test comes first because `name()` is also set on end tags, and those carry
        // no attributes.
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == tag)
        {
            QStringList names;
            for (const QXmlStreamAttribute& a : reader.attributes())
                names << a.name().toString();
            return names;
        }
    }
    // Reached when the tag is absent and also when the XML is malformed, since `atEnd()` turns
    // true on a parse error. An empty list compares equal to its own sorted copy, so callers have
    // to check separately that the element exists.
    return {};
}

QString firstDifference(const QByteArray& a, const QByteArray& b)
{
    const QList<QByteArray> la = a.split('\n');
    const QList<QByteArray> lb = b.split('\n');
    // Runs to the longer of the two lists. `value(i)` yields an empty array past the end, so a
    // line that one text lacks is compared as an empty line instead of reading out of range.
    for (int i = 0; i < qMax(la.size(), lb.size()); ++i)
    {
        const QByteArray x = la.value(i), y = lb.value(i);
        if (x != y)
            return QStringLiteral("line %1:\n  %2\n  %3").arg(i + 1).arg(QString::fromUtf8(x), QString::fromUtf8(y));
    }
    return QString();
}

// Every type id the factory builds at the moment: the drawn tools, the robots of the robot
// factory and the two tools of these tests.
QList<int> buildableTypeIds()
{
    // Collects candidate ids and keeps those for which the factory returns an object. The result
    // depends on what is registered at the time of the call, so `registerTools()` has to run
    // first. The order of the candidates becomes the order in which the round trip test creates
    // its tools.
    QList<int> candidates;
    for (int id = 0; id <= 31; ++id)
        candidates << id;
    candidates << 10002;
    for (int id = 101; id <= 111; ++id)
        candidates << id;
    candidates << RegionTool::kTypeId << PinRobot::kTypeId;
    QList<int> ids;
    for (int id : candidates)
    {
        // The object is built only to see whether the id is known. It belongs to this function and
        // is deleted before the next id is tried.
        ovMTBase* probe = ovCore_MTFactory::instance()->create(id);
        if (!probe)
            continue;
        delete probe;
        ids << id;
    }
    return ids;
}

// Builds a record that mixes enabled and disabled checks, so a round trip that drops either kind
// shows up. `condition(1.5, 40)` gives Width in use from 1.5 to 99.5, Area switched off but with
// maximum 40, and TotalDefectRatio in use up to 12.25.
ovDefectCondition condition(double minWidth, double maxArea)
{
    ovDefectCondition c;
    c.use[ovDefectCondition::Width] = true;
    c.minimum[ovDefectCondition::Width] = minWidth;
    c.maximum[ovDefectCondition::Width] = 99.5;
    // Area stays disabled while its maximum is still set. The comparison after reading therefore
    // has a limit on an unused check to look at, not only limits that are in force.
    c.use[ovDefectCondition::Area] = false;
    c.maximum[ovDefectCondition::Area] = maxArea;
    c.use[ovDefectCondition::TotalDefectRatio] = true;
    c.maximum[ovDefectCondition::TotalDefectRatio] = 12.25;
    return c;
}
} // namespace

// Each test writes a template through the image manager, inspects or alters the files on disk, and
// reads them back through the same manager. The manager and the child-element handlers are shared
// by all tests, so a test that replaces a handler must put the defaults back. The working folder
// is not shared.
class tst_templatefile : public QObject
{
    Q_OBJECT
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    // Qt Test calls `init()` before each test function and before each data row, so every row
    // starts with its own folder. Checks that count files in the folder rely on this.
    QString dir;

private slots:
    void initTestCase()
    {
        // Must come before any test creates a tool by the ids of the two test types, which
        // `buildableTypeIds()` also expects the factory to know.
        registerTools();
        ovCore_TemplateFile::resetChildElementHandlers();
    }
    void init() { dir = ovTest::makeTempFolder(QStringLiteral("tpl")); }

    void everyToolTypeRoundTripsUnchanged()
    {
        const QList<int> ids = buildableTypeIds();
        // Guards against a test that passes on too little: if the factory built few or no types,
        // the loops below would have nothing to check. The two test types and type 0 must be
        // present.
        QVERIFY(ids.contains(RegionTool::kTypeId) && ids.contains(PinRobot::kTypeId) && ids.contains(0));

        // The name has a dot before its suffix on purpose. The template is written as "board.rev"
        // and must come back under that name, so code that cut at the first dot would return
        // "board" and fail.
        std::unique_ptr<ovImage> image(newImage(QStringLiteral("board.rev.png")));
        image->setProperty("SourceImageName", QStringLiteral("/data/board.rev.png"));
        image->setCalibration(QStringLiteral("micrometer"), 2.0, 5.0, false);
        QList<ovMTBase*> written;
        for (int i = 0; i < ids.size(); ++i)
        {
            ovMTBase* tool = m->createMeasurementTool(image.get(), ids.at(i));
            QVERIFY2(tool, qPrintable(QStringLiteral("type %1").arg(ids.at(i))));
            // Gives each tool a different position, so that tools swapped or placed at a default
            // spot change the file. Tool 0 goes to (5, 8), tool 2 to (11, 10).
            tool->setupAt(QPointF(5 + 3 * i, 8 + i));
            tool->setFinished();
            // The reader pins every tool it reads in place, so a template's tools are fixed; and
            // a drawn tool has its usage set when it is drawn.
            tool->setMovable(false);
            tool->setUsage(tool->usage());
            tool->setName(QStringLiteral("tool %1").arg(i));
            // Splits the tools over the two ways settings are stored. Even indexes get two
            // condition records, the first with its own minimum width (1.5 for tool 0, 3.5 for
            // tool 2); odd indexes get none and carry plain properties instead.
            if (i % 2 == 0)
            {
                tool->addDefectCondition(new ovDefectCondition(condition(1.5 + i, 40)));
                tool->addDefectCondition(new ovDefectCondition(condition(0.25, 7.5)));
            }
            else
            {
                // Settings of a tool without condition records travel on its "Condition" child.
                tool->setProperty("DefectUseWidth", QStringLiteral("true"));
                tool->setProperty("DefectMinWidth", QStringLiteral("2.5"));
                tool->setProperty("DefectUseMaxDefectRatioInROI", QStringLiteral("false"));
            }
            // These three names also begin with "Defect" but are expected on the tool element, not
            // on its "Condition" child. A writer that sorted keys by that prefix alone would fail
            // the layout checks below.
            tool->setProperty("DefectUseLabelCount", QStringLiteral("1"));
            tool->setProperty("DefectMaxAreaRatio", QStringLiteral("0.5"));
            tool->setProperty("DefectMinLevel", QStringLiteral("3"));
            written << tool;
        }
        PinRobot* robot = nullptr;
        // The type id is compared before the cast because `static_cast` does no check of its own.
        // The pointer is kept to attach pins and to find the same tool again after reading.
        for (ovMTBase* tool : written)
            if (tool->typeId() == PinRobot::kTypeId)
                robot = static_cast<PinRobot*>(tool);
        QVERIFY(robot);
        // Adds two pins whose data lives in dynamic properties: ID 1 at "0_3.5" and ID 2 at
        // "10_3.5". The second is the one looked up after reading, since its nonzero x tells it
        // apart from the first.
        for (int p = 0; p < 2; ++p)
        {
            auto* pin = new QObject;
            pin->setProperty("ID", p + 1);
            pin->setProperty("Position", QStringLiteral("%1_%2").arg(10 * p).arg(3.5));
            robot->pins().append(pin);
        }
        // Not part of the file: a tool still being drawn and the scene's grid.
        ovMTBase* drawing = m->createMeasurementTool(image.get(), RegionTool::kTypeId);
        // Confirms the premise of the later check: without a call to `setFinished()` the tool
        // counts as still being drawn, and the writer has to leave it out.
        QVERIFY(!drawing->isFinished());
        auto* grid = new ovHelper_GridLines;
        grid->setParentItem(image->pixmapItem());
        // The grid is put into the tool list by hand so that the writer really meets it there.
        // Neither it nor the unfinished tool is added to `written`, which is the list the file is
        // compared with.
        image->measurementTools().append(grid);

        const QString first = dir + QStringLiteral("/a");
        QVERIFY(QDir().mkpath(first));
        QVERIFY(m->writeTemplateFile(image.get(), first, QStringLiteral("board.rev"), true));
        const QString xmlPath = first + QStringLiteral("/board.rev.xml");
        const QByteArray xml = readAll(xmlPath);
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(QFileInfo::exists(first + QStringLiteral("/board.rev.png")));

        // Layout: root, the three sections in order, one element per written tool.
        const QDomDocument document = parse(xmlPath);
        const QDomElement root = document.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("MK9R7"));
        // Walks the sections with `nextSiblingElement()` instead of looking them up by name, so
        // the test fixes their order as well as their presence. The null check after the third one
        // rules out a further section.
        QDomElement section = root.firstChildElement();
        QCOMPARE(section.tagName(), QStringLiteral("Template_Info"));
        QCOMPARE(section.attribute(QStringLiteral("DPN_ImageType")), QStringLiteral("png"));
        QCOMPARE(section.attribute(QStringLiteral("CaliTarget")), QStringLiteral("micrometer"));
        QCOMPARE(section.attribute(QStringLiteral("ID")), image->id());
        section = section.nextSiblingElement();
        QCOMPARE(section.tagName(), QStringLiteral("ProjectProperties"));
        QVERIFY(!section.hasChildNodes());
        const QDomElement tools = section.nextSiblingElement();
        QCOMPARE(tools.tagName(), QStringLiteral("MeasurementTools"));
        QVERIFY(tools.nextSiblingElement().isNull());
        QDomElement element = tools.firstChildElement();
        // Steps through the elements and `written` in parallel, so the file must hold the tools in
        // creation order. If the file has too few elements, `element` becomes null, its tag name
        // is empty and the first comparison fails. Too many are caught by the null check after the
        // loop.
        for (ovMTBase* tool : written)
        {
            QCOMPARE(element.tagName(), tool->typeName());
            QCOMPARE(element.attribute(QStringLiteral("ID")), QString::number(tool->id()));
            QCOMPARE(element.attribute(QStringLiteral("Type")), QString::number(tool->typeId()));
            QCOMPARE(element.attribute(QStringLiteral("Name")), tool->name());
            QVERIFY(element.hasAttribute(QStringLiteral("PositionToParent")));
            // Condition keys go to the children; the others stay on the element.
            QVERIFY(!element.hasAttribute(QStringLiteral("DPN_DefectUseWidth")));
            QCOMPARE(element.attribute(QStringLiteral("DPN_DefectUseLabelCount")), QStringLiteral("1"));
            QCOMPARE(element.attribute(QStringLiteral("DPN_DefectMaxAreaRatio")), QStringLiteral("0.5"));
            QCOMPARE(element.attribute(QStringLiteral("DPN_DefectMinLevel")), QStringLiteral("3"));
            const int conditions = element.elementsByTagName(QStringLiteral("Condition")).size();
            // A tool with records has one "Condition" child per record, and a tool without any
            // still has one for its property settings: two records give 2, none gives `qMax(1, 0)`
            // = 1.
            QCOMPARE(conditions, qMax(1, tool->defectConditions().size()));
            if (tool->defectConditions().isEmpty())
                QCOMPARE(element.firstChildElement(QStringLiteral("Condition"))
                             .attribute(QStringLiteral("DPN_DefectMinWidth")),
                         QStringLiteral("2.5"));
            QCOMPARE(element.elementsByTagName(QStringLiteral("Pin")).size(), tool == robot ? 2 : 0);
            // With pins present this also fixes the order of the children: conditions come before
            // pins.
            QCOMPARE(element.firstChildElement().tagName(), QStringLiteral("Condition"));
            element = element.nextSiblingElement();
        }
        QVERIFY2(element.isNull(), "unfinished tools and overlay items are not written");

        // Attribute order: the image's in name order; a tool's "ID" and "Type" first, then by name.
        QStringList infoOrder = attributeOrder(xml, QStringLiteral("Template_Info"));
        QStringList sorted = infoOrder;
        sorted.sort();
        QCOMPARE(infoOrder, sorted);
        QStringList toolOrder = attributeOrder(xml, written.first()->typeName());
        // Takes the first two names apart from the rest, since "ID" and "Type" stand outside the
        // alphabetical order that holds from the third name on. This also fails on an empty list,
        // so a missing tag cannot pass unnoticed.
        QCOMPARE(toolOrder.mid(0, 2), QStringList({QStringLiteral("ID"), QStringLiteral("Type")}));
        sorted = toolOrder.mid(2);
        sorted.sort();
        QCOMPARE(toolOrder.mid(2), sorted);

        // Read back: every tool with its conditions, properties and pins; written again, the
        // file is the same byte for byte.
        std::unique_ptr<ovImage> back(m->readTemplateFile(xmlPath));
        QVERIFY(back);
        QCOMPARE(back->name(), QStringLiteral("board.rev"));
        QCOMPARE(back->id(), image->id());
        QCOMPARE(back->caliTargetUnit(), QStringLiteral("micrometer"));
        // The pixels can be compared exactly because PNG compression is lossless.
        QVERIFY(ovTest::sameMat(back->originalMat(), image->originalMat()));
        // Must stand before the loop: QCOMPARE leaves the test on failure, so the `at(i)` calls
        // below cannot run past a shorter list. The same holds for the condition count further
        // down.
        QCOMPARE(back->measurementTools().size(), written.size());
        for (int i = 0; i < written.size(); ++i)
        {
            const ovMTBase* a = written.at(i);
            const ovMTBase* b = back->measurementTools().at(i);
            QCOMPARE(b->typeId(), a->typeId());
            QCOMPARE(b->id(), a->id());
            QCOMPARE(b->name(), a->name());
            QVERIFY(b->isFinished());
            QVERIFY(!b->isMovable());
            QCOMPARE(b->defectConditions().size(), a->defectConditions().size());
            // Compares the records by value through the pointers, since reading creates new
            // objects.
            for (int c = 0; c < a->defectConditions().size(); ++c)
                QVERIFY(*b->defectConditions().at(c) == *a->defectConditions().at(c));
            if (a->defectConditions().isEmpty())
            {
                // The settings come back as properties of the tool under their plain names. The
                // "DPN_" prefix exists only in the file.
                QCOMPARE(b->property("DefectUseWidth").toString(), QStringLiteral("true"));
                QCOMPARE(b->property("DefectMinWidth").toString(), QStringLiteral("2.5"));
            }
            QCOMPARE(b->property("DefectMinLevel").toString(), QStringLiteral("3"));
        }
        // The index in `written` is valid in the list read back because the loop above has matched
        // both lists position by position.
        ovMTBase* robotBack = back->measurementTools().at(written.indexOf(robot));
        QCOMPARE(robotBack->pins().size(), 2);
        QCOMPARE(robotBack->pins().at(1)->property("Position").toString(), QStringLiteral("10_3.5"));

        const QString second = dir + QStringLiteral("/b");
        QVERIFY(QDir().mkpath(second));
        // Writes under the same base name but in another folder, so the first file stays untouched
        // and no difference can come from the name.
        QVERIFY(m->writeTemplateFile(back.get(), second, QStringLiteral("board.rev"), true));
        const QByteArray again = readAll(second + QStringLiteral("/board.rev.xml"));
        // Every line must come back byte for byte: the file's own parts (layout, image, generic
        // tools, robots, conditions, pins) and every tool type's own keys. A type whose keys do
        // not survive its reading is named, so its owner finds it.
        const QList<QByteArray> before = xml.split('\n');
        const QList<QByteArray> after = again.split('\n');
        QCOMPARE(after.size(), before.size());
        QStringList foreign;
        for (int i = 0; i < before.size(); ++i)
        {
            if (before.at(i) == after.at(i))
                continue;
            // Only differing lines get here. Trimming removes the indent so that the tag prefixes
            // below can match at the start of the line.
            const QByteArray line = before.at(i).trimmed();
            // Decides whether a difference fails at once or is collected. The blank after names
            // such as "<MTBase " keeps a longer tag with the same beginning from matching. Text
            // that does not start with a tag also counts as part of the format itself.
            const bool ours = !line.startsWith('<') || line.startsWith("<Template_Info") ||
                              line.startsWith("<MTBase ") || line.startsWith("<RegionTool ") ||
                              line.startsWith("<PinRobot ") || line.startsWith("<Condition") ||
                              line.startsWith("<Pin ");
            QVERIFY2(!ours, qPrintable(firstDifference(before.at(i), after.at(i))));
            foreign << QString::fromUtf8(line.left(line.indexOf(' '))) + QStringLiteral(" (") +
                           firstDifference(before.at(i), after.at(i)) + QLatin1Char(')');
        }
        foreign.removeDuplicates();
        QVERIFY2(foreign.isEmpty(), qPrintable(QStringLiteral("tool types whose own attributes change on reading: ") +
                                               foreign.join(QStringLiteral(", "))));
    }

    // Each row pairs a requested type and a pixel format with the suffix that must result. 16-bit
    // pixels give "tif" whatever was asked for, so "png" with CV_16UC1 becomes "tif". Letter case
    // is ignored, so "PNG" gives "png". A type that is empty or not accepted falls back to "bmp".
    void writerChoosesPictureType_data()
    {
        QTest::addColumn<QString>("imageType");
        QTest::addColumn<int>("cvType");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty type") << QString() << CV_8UC1 << "bmp";
        QTest::newRow("raw") << "raw" << CV_8UC1 << "tif";
        QTest::newRow("RAW") << "RAW" << CV_8UC1 << "tif";
        QTest::newRow("16-bit png") << "png" << CV_16UC1 << "tif";
        QTest::newRow("signed 16-bit") << "bmp" << CV_16SC1 << "tif";
        QTest::newRow("PNG") << "PNG" << CV_8UC1 << "png";
        QTest::newRow("jpg colour") << "jpg" << CV_8UC3 << "jpg";
        QTest::newRow("gif cannot be written") << "gif" << CV_8UC1 << "bmp";
        QTest::newRow("path in the type") << "../../outside" << CV_8UC1 << "bmp";
        QTest::newRow("dicom") << "dcm" << CV_8UC1 << "bmp";
    }
    void writerChoosesPictureType()
    {
        QFETCH(QString, imageType);
        QFETCH(int, cvType);
        QFETCH(QString, expected);
        // 16-bit pictures are filled with 900, a value that does not fit into 8 bits. For the
        // 8-bit formats 900 would saturate at 255, so they get 90.
        cv::Mat pixels(12, 16, cvType, cv::Scalar::all(cvType == CV_8UC1 || cvType == CV_8UC3 ? 90 : 900));
        ovImage image(pixels, QStringLiteral("pic"));
        image.setProperty("ImageType", imageType);
        QVERIFY(m->writeTemplateFile(&image, dir, QStringLiteral("T"), true));
        const QString picture = dir + QStringLiteral("/T.") + expected;
        QVERIFY(QFileInfo::exists(picture));
        // Exactly the XML and one picture: this shows that no second picture was left under the
        // suffix that was first asked for. It depends on the fresh folder of each row.
        QCOMPARE(QDir(dir).entryList(QDir::Files).size(), 2);
        QCOMPARE(parse(dir + QStringLiteral("/T.xml"))
                     .documentElement()
                     .firstChildElement()
                     .attribute(QStringLiteral("DPN_ImageType")),
                 expected);
        // A successful write moves the image over to the new picture, so its path and type now
        // name what is on disk. `failedWritesLeaveTheImageAsItWas` checks the opposite case.
        QCOMPARE(image.fullPath(), picture);
        QCOMPARE(image.imageTypeText(), expected);
        // By default `imread` converts to 8-bit colour, which would hide the depth checked below.
        // IMREAD_UNCHANGED returns the pixels as stored.
        const cv::Mat stored = cv::imread(picture.toStdString(), cv::IMREAD_UNCHANGED);
        QVERIFY(!stored.empty());
        if (cvType == CV_16UC1)
            QCOMPARE(stored.depth(), CV_16U);
    }

    // Each row gives a faulty text, whether a picture "bad.png" lies beside it, and the start of
    // the expected log message. With the picture in place, a structural fault cannot be mistaken
    // for a missing picture.
    void readerRefusesBadFiles_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("withPicture");
        QTest::addColumn<QString>("message");
        const QString info = QStringLiteral("<Template_Info DPN_ImageType=\"png\" ID=\"x\"/>");
        QTest::newRow("wrong root") << "<Other>" + info + "<MeasurementTools/></Other>" << true
                                    << "root tag name != MK9R7";
        QTest::newRow("no Template_Info")
            << "<MK9R7><ProjectProperties/><MeasurementTools/></MK9R7>" << true << "node name != Template_Info";
        QTest::newRow("no MeasurementTools")
            << "<MK9R7>" + info + "<ProjectProperties/></MK9R7>" << true << "node name != MeasurementTools";
        QTest::newRow("other third section")
            << "<MK9R7>" + info + "<ProjectProperties/><Tools/></MK9R7>" << true << "node name != MeasurementTools";
        QTest::newRow("missing picture") << "<MK9R7>" + info + "<MeasurementTools/></MK9R7>" << false << "image file [";
        QTest::newRow("truncated") << "<MK9R7>" + info + "<MeasurementTools><Circle ID=\"1\" Ty" << true << "error: ";
        // The blank after `\x02` ends the hex escape. Without it the "b" of "binary" would be read
        // as another hex digit.
        QTest::newRow("not XML") << "\x01\x02 binary" << true << "error: ";
        QTest::newRow("type naming a path")
            << "<MK9R7><Template_Info DPN_ImageType=\"/../../etc/passwd\"/><MeasurementTools/></MK9R7>" << true
            << "image file [";
    }
    void readerRefusesBadFiles()
    {
        QFETCH(QString, xml);
        QFETCH(bool, withPicture);
        QFETCH(QString, message);
        const QString path = dir + QStringLiteral("/bad.xml");
        QVERIFY(ovTest::writeFile(path, xml.toUtf8()));
        if (withPicture)
            QVERIFY(cv::imwrite((dir + QStringLiteral("/bad.png")).toStdString(), cv::Mat(4, 4, CV_8UC1, 9)));
        // The catcher and the signal spy have to exist before the read, since they only see what
        // happens after they are set up.
        LogCatcher log;
        QSignalSpy tools(m, &ovCore_ImageManager::sigAddMeasurementTool);
        // The cast gives QCOMPARE two arguments of the same pointer type.
        QCOMPARE(m->readTemplateFile(path), static_cast<ovImage*>(nullptr));
        QVERIFY2(log.hasPrefix(message, 2), qPrintable(log.lines.isEmpty() ? QString() : log.lines.last().first));
        // A refused file must not have announced any tool, otherwise listeners would hold tools of
        // an image that was not returned.
        QCOMPARE(tools.count(), 0);
        QCOMPARE(readAll(path), xml.toUtf8());
        // A type from the file never reaches a path outside the folder.
        for (const auto& line : log.lines)
            QVERIFY(!line.first.contains(QStringLiteral("passwd.")));
    }

    void readerRefusesUnreadableFiles()
    {
        LogCatcher log;
        // Only ".xml" (exact case) is a template file.
        QVERIFY(ovTest::writeFile(dir + QStringLiteral("/t.XML"), "<MK9R7/>"));
        QCOMPARE(m->readTemplateFile(dir + QStringLiteral("/t.XML")), static_cast<ovImage*>(nullptr));
        // A wrong suffix is refused silently, unlike the failures below. This check must stay
        // ahead of the next read, because the catcher keeps collecting and that read does log.
        QVERIFY(log.lines.isEmpty());
        const QString missing = dir + QStringLiteral("/none.xml");
        QCOMPARE(m->readTemplateFile(missing), static_cast<ovImage*>(nullptr));
        QVERIFY(log.has(QStringLiteral("Open template file %1 error").arg(missing), 2));
        // A picture that does not decode gives no image either.
        ovImage image(cv::Mat(4, 4, CV_8UC1, cv::Scalar(3)), QStringLiteral("c.png"));
        QVERIFY(m->writeTemplateFile(&image, dir, QStringLiteral("c"), true));
        QVERIFY(ovTest::writeFile(dir + QStringLiteral("/c.png"), "not a picture"));
        QCOMPARE(m->readTemplateFile(dir + QStringLiteral("/c.xml")), static_cast<ovImage*>(nullptr));
        // Said in the reader's own words, naming the picture.
        QVERIFY2(
            log.hasPrefix(
                QStringLiteral("The picture %1 of the template cannot be read: ").arg(dir + QStringLiteral("/c.png")),
                2),
            qPrintable(log.lines.isEmpty() ? QString() : log.lines.last().first));
    }

    void readingNeverRewritesTheFile()
    {
        ovImage image(cv::Mat(6, 6, CV_8UC1, cv::Scalar(40)), QStringLiteral("ro.png"));
        ovMTBase* tool = m->createMeasurementTool(&image, RegionTool::kTypeId);
        tool->setupAt(QPointF(1, 1));
        tool->setFinished();
        QVERIFY(m->writeTemplateFile(&image, dir, QStringLiteral("ro"), true));
        // The file as another program or an older version may have written it.
        const QString path = dir + QStringLiteral("/ro.xml");
        QByteArray bytes = readAll(path);
        // Swaps each run of four blanks for a tab. The XML means the same, but a reader that saved
        // the file again with blank indents would change the bytes.
        bytes.replace("    ", "\t");
        QVERIFY(ovTest::writeFile(path, bytes));
        // Read-only access makes an attempt to write fail for an ordinary user. An administrator
        // account can get past it, so the bytes and the modification time are compared as well.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QDateTime modified = QFileInfo(path).lastModified();
        // The second pass shows that the first one left the file in a state that can be read
        // again.
        for (int i = 0; i < 2; ++i)
        {
            std::unique_ptr<ovImage> back(m->readTemplateFile(path));
            QVERIFY(back);
            QCOMPARE(back->measurementTools().size(), 1);
        }
        QCOMPARE(readAll(path), bytes);
        QCOMPARE(QFileInfo(path).lastModified(), modified);
        // Restores write access because Windows does not delete read-only files, which would get
        // in the way of clearing the folder.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Each row makes the write fail at another point: the XML, the picture, an image without
    // pixels, or a name that is refused. `blocked` is the file name to obstruct and is empty where
    // the failure needs no obstacle.
    void failedWritesLeaveTheImageAsItWas_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<bool>("emptyPixels");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("XML cannot be written") << "T.xml" << false << "T"
                                               << "File open error(";
        QTest::newRow("picture cannot be written") << "T.png" << false << "T"
                                                   << "Picture write error(";
        QTest::newRow("no pixels") << QString() << true << "T"
                                   << "Picture write error(";
        QTest::newRow("name with a path") << QString() << false << "../T"
                                          << "Invalid template name (";
        QTest::newRow("name with a separator") << QString() << false << "a/T"
                                               << "Invalid template name (";
    }
    void failedWritesLeaveTheImageAsItWas()
    {
        QFETCH(QString, blocked);
        QFETCH(bool, emptyPixels);
        QFETCH(QString, name);
        QFETCH(QString, message);
        // A folder where the file should go makes the write fail whoever runs the test.
        if (!blocked.isEmpty())
            QVERIFY(QDir(dir).mkdir(blocked));
        // The image type is "png", as checked below, so its picture would go to "T.png". That is
        // why the second row blocks exactly that name.
        ovImage image(emptyPixels ? cv::Mat() : cv::Mat(5, 5, CV_8UC1, cv::Scalar(1)), QStringLiteral("orig.png"));
        image.setFullPath(QStringLiteral("/data/orig.png"));
        LogCatcher log;
        QVERIFY(!m->writeTemplateFile(&image, dir, name, true));
        QVERIFY(log.hasPrefix(message, 2));
        // The path and type must be the old ones, since an image pointing to a picture that was
        // not saved could not be loaded from there again.
        QCOMPARE(image.fullPath(), QStringLiteral("/data/orig.png"));
        QCOMPARE(image.imageTypeText(), QStringLiteral("png"));
        // Uses `isFile()` and not `exists()`, because in the first row a folder called "T.xml" is
        // there on purpose.
        QVERIFY(!QFileInfo(dir + QStringLiteral("/T.xml")).isFile());
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/../T.xml")));
    }

    // The text must have exactly two parts around "_". "12.5_30" gives (12.5, 30), while "7" and
    // "1_2_3" fall back to (0, 0) as a whole. An empty part counts as 0, so "_5" gives (0, 5).
    void positionToParent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPointF>("position");
        QTest::newRow("two numbers") << "12.5_30" << QPointF(12.5, 30);
        QTest::newRow("negative") << "-4_0.25" << QPointF(-4, 0.25);
        QTest::newRow("one number") << "7" << QPointF(0, 0);
        QTest::newRow("three numbers") << "1_2_3" << QPointF(0, 0);
        QTest::newRow("empty part") << "_5" << QPointF(0, 5);
    }
    void positionToParent()
    {
        QFETCH(QString, text);
        QFETCH(QPointF, position);
        ovImage image(cv::Mat(6, 6, CV_8UC1, cv::Scalar(40)), QStringLiteral("p.png"));
        ovMTBase* tool = m->createMeasurementTool(&image, RegionTool::kTypeId);
        tool->setupAt(QPointF());
        tool->setFinished();
        QVERIFY(m->writeTemplateFile(&image, dir, QStringLiteral("p"), true));
        const QString path = dir + QStringLiteral("/p.xml");
        // Changes one attribute in a file the writer has just produced, so everything else is
        // valid and the resulting position depends on that text alone.
        QDomDocument document = parse(path);
        document.documentElement()
            .firstChildElement(QStringLiteral("MeasurementTools"))
            .firstChildElement()
            .setAttribute(QStringLiteral("PositionToParent"), text);
        QVERIFY(ovTest::writeFile(path, document.toByteArray()));
        std::unique_ptr<ovImage> back(m->readTemplateFile(path));
        QVERIFY(back);
        QCOMPARE(back->measurementTools().first()->pos(), position);
    }

    void unknownTypesAndLensBoundaryAreSkipped()
    {
        // The image is written without tools, so the elements added below are the only ones the
        // reader finds.
        ovImage image(cv::Mat(6, 6, CV_8UC1, cv::Scalar(40)), QStringLiteral("u.png"));
        QVERIFY(m->writeTemplateFile(&image, dir, QStringLiteral("u"), true));
        const QString path = dir + QStringLiteral("/u.xml");
        QDomDocument document = parse(path);
        QDomElement tools = document.documentElement().firstChildElement(QStringLiteral("MeasurementTools"));
        // "LensBoundary" carries a type the factory can build, so it can only be skipped by its
        // tag. "Unknown" is skipped because of its type, 77777. Neither makes the read fail: the
        // "RegionTool" element after them must still arrive.
        for (const char* tag : {"LensBoundary", "Unknown", "RegionTool"})
        {
            QDomElement e = document.createElement(QLatin1String(tag));
            e.setAttribute(QStringLiteral("ID"), 3);
            e.setAttribute(QStringLiteral("Type"),
                           QLatin1String(tag) == QLatin1String("Unknown") ? 77777 : RegionTool::kTypeId);
            tools.appendChild(e);
        }
        QVERIFY(ovTest::writeFile(path, document.toByteArray()));
        std::unique_ptr<ovImage> back(m->readTemplateFile(path));
        QVERIFY(back);
        QCOMPARE(back->measurementTools().size(), 1);
        QCOMPARE(back->measurementTools().first()->typeName(), QStringLiteral("RegionTool"));
        QCOMPARE(back->measurementTools().first()->id(), 3);
    }

    void childElementHandlerOwnsItsTag()
    {
        // The pin model installs its own "Pin" handler; the file only hands the elements over.
        QList<int> seen;
        // Replaces the handler pair for "Pin": the first function produces the elements when
        // writing, the second receives them when reading.
        ovCore_TemplateFile::setChildElementHandler(
            QStringLiteral("Pin"),
            [](ovMTBase* tool, QDomDocument& document) {
                QList<QDomElement> out;
                // A tool without the property counts as having 0 pins, because an invalid QVariant
                // converts to 0.
                for (int i = 0; i < tool->property("pinCount").toInt(); ++i)
                {
                    QDomElement e = document.createElement(QStringLiteral("Pin"));
                    e.setAttribute(QStringLiteral("Index"), i);
                    out << e;
                }
                // An element of another tag is not the handler's to write.
                out << document.createElement(QStringLiteral("Condition"));
                return out;
            },
            [&seen](ovMTBase*, const QList<QDomElement>& elements) { seen << elements.size(); });
        ovImage image(cv::Mat(6, 6, CV_8UC1, cv::Scalar(40)), QStringLiteral("h.png"));
        for (int pins : {3, 0})
        {
            ovMTBase* tool = m->createMeasurementTool(&image, PinRobot::kTypeId);
            // Needed because the writer leaves out tools that are not finished.
            tool->setFinished();
            tool->setProperty("pinCount", pins);
        }
        QVERIFY(m->writeTemplateFile(&image, dir, QStringLiteral("h"), true));
        const QDomDocument document = parse(dir + QStringLiteral("/h.xml"));
        const QDomElement first =
            document.documentElement().firstChildElement(QStringLiteral("MeasurementTools")).firstChildElement();
        QCOMPARE(first.elementsByTagName(QStringLiteral("Pin")).size(), 3);
        // The one "Condition" is the tool's own. If the extra element from the handler had been
        // accepted, there would be 2.
        QCOMPARE(first.elementsByTagName(QStringLiteral("Condition")).size(), 1);
        std::unique_ptr<ovImage> back(m->readTemplateFile(dir + QStringLiteral("/h.xml")));
        QVERIFY(back);
        // The 0 shows that the read handler is also called for a tool without any "Pin" element,
        // so it can clear what the tool held. The order follows the tools in the file.
        QCOMPARE(seen, QList<int>({3, 0}));
        // Restores the shared default handlers and drops the one that refers to `seen` before that
        // list goes out of scope. After the reset "Pin" is the only registered tag.
        ovCore_TemplateFile::resetChildElementHandlers();
        QCOMPARE(ovCore_TemplateFile::childElementTags(), QStringList(QStringLiteral("Pin")));
    }

    // A name becomes part of a file path, so it must stay a single path component. Single dots
    // inside are fine, as in "board.rev.2", but ".." is refused anywhere, even in "x..y". Names
    // that are empty or only blanks, both kinds of slash and control characters are refused too.
    void safeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "Template1" << true;
        QTest::newRow("dots inside") << "board.rev.2" << true;
        QTest::newRow("blank inside") << "my board" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "  " << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("parent inside") << "x..y" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("control") << "a\nb" << false;
    }
    void safeNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(ovCore_TemplateFile::isSafeName(name), safe);
    }
};

// The ".moc" include that follows is required because the class with Q_OBJECT is defined in this
// source file and not in a header. Without it the generated meta-object code would be missing at
// link time.
OV_TEST_MAIN(tst_templatefile)
#include "tst_templatefile.moc"
