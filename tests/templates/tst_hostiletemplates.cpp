// Template and scene files crafted against the reader: numbers past what they can mean,
// nesting deep enough to exhaust the stack, and many tools, each read to a clear result (a
// bounded value or a logged refusal) without an abort, and written back intact.
#include "templatesTestTools.h"

#include <QDir>
#include <QElapsedTimer>

#include <opencv2/imgcodecs.hpp>

#include "core/ovCore_TemplateFile.h"
#include "mtbase/ovMTPoint.h"

using namespace tplTest;

namespace {
// Type IDs handed to createMeasurementTool(). The circle's is repeated as Type="3" in the XML
// written by hand further down, so the two must change together.
constexpr int kLine = 2;
constexpr int kCircle = 3;
constexpr int kPolygon = 11;
constexpr int kStar = 24;

// A template of one tool of the type written by our writer, with one attribute of the tool's
// element then replaced by `value`; returns the file's path.
QString templateWithAttribute(const QString& dir, int typeId, const QString& attribute, const QString& value)
{
    ovImage image(cv::Mat(30, 40, CV_8UC1, cv::Scalar(50)), QStringLiteral("t.png"));
    ovMTBase* tool = ovCore_ImageManager::instance()->createMeasurementTool(&image, typeId);
    if (!tool)
        return QString();
    tool->setupAt(QPointF(5, 6));
    tool->setFinished();
    if (!ovCore_ImageManager::instance()->writeTemplateFile(&image, dir, QStringLiteral("t"), true))
        return QString();
    const QString path = dir + QStringLiteral("/t.xml");
    QDomDocument document = parse(path);
    // The file holds a single tool, so the first child of MeasurementTools is that tool's element.
    // Setting an attribute on a null QDomElement does nothing: if the path to the tool no longer
    // matched what the writer produces, the file would stay unaltered and the callers' checks on
    // the bounded value would fail.
    document.documentElement()
        .firstChildElement(QStringLiteral("MeasurementTools"))
        .firstChildElement()
        .setAttribute(attribute, value);
    return ovTest::writeFile(path, document.toByteArray()) ? path : QString();
}

// Reads an attribute of the first tool back from a written file. A missing file, element or
// attribute gives an empty string, which fails the callers' comparisons instead of crashing.
QString toolAttribute(const QString& path, const QString& attribute)
{
    return parse(path)
        .documentElement()
        .firstChildElement(QStringLiteral("MeasurementTools"))
        .firstChildElement()
        .attribute(attribute);
}

// Builds exactly `depth` levels of elements: 2 gives <a><a></a></a>. The reserved 3 and 4 bytes
// per level are the lengths of the two tags, so a depth of 100,000 makes 700,000 bytes without
// growing the buffers.
QByteArray nested(int depth)
{
    QByteArray open, close;
    open.reserve(depth * 3);
    close.reserve(depth * 4);
    for (int i = 0; i < depth; ++i)
    {
        open += "<a>";
        close += "</a>";
    }
    return open + close;
}

// Puts `tools` unescaped into the smallest frame these tests use. The root is level 1 and
// MeasurementTools level 2, so whatever is passed in starts at level 3; the depth limits tested
// below count on this.
QByteArray templateText(const QByteArray& tools)
{
    return "<?xml version=\"1.0\"?>\n<MK9R7>\n<Template_Info DPN_ImageType=\"png\"/>\n<ProjectProperties/>\n"
           "<MeasurementTools>\n" +
           tools + "\n</MeasurementTools>\n</MK9R7>\n";
}
} // namespace

// Each test writes a file, lets the manager read it and checks the tools, the log or the file
// written back. The manager is a singleton that outlives the single test, so rights, loaded images
// and the counters in `peers` carry over unless a test resets them.
class tst_hostiletemplates : public QObject
{
    Q_OBJECT
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    // Kept beside the manager's own reference so that a test can queue the files to open and count
    // the warning boxes.
    Peers* peers = nullptr;
    QString dir;

private slots:
    void initTestCase()
    {
        registerTools();
        peers = new Peers;
        m->setPeers(peers);
    }
    // Qt Test runs this before every data row as well, so a t.xml or back.xml of one row cannot be
    // mistaken for the result of the next.
    void init()
    {
        dir = ovTest::makeTempFolder(QStringLiteral("hostile"));
        // Shares its base name with the t.xml the tests write, and is of the type that
        // templateText() declares.
        QVERIFY(cv::imwrite((dir + QStringLiteral("/t.png")).toStdString(), cv::Mat(30, 40, CV_8UC1, cv::Scalar(7))));
    }

    // The expected values follow a clamp to 0..15: 16 becomes 15, -7 becomes 0, and text that is
    // no number counts as 0. 15 is the number of decimal digits a double is sure to keep.
    void precisionIsBoundedToWhatADoubleHolds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("precision");
        QTest::newRow("largest int") << "2147483647" << 15;
        QTest::newRow("2^30 - 1") << "1073741823" << 15;
        QTest::newRow("sixteen") << "16" << 15;
        QTest::newRow("fifteen") << "15" << 15;
        QTest::newRow("three") << "3" << 3;
        QTest::newRow("negative") << "-7" << 0;
        QTest::newRow("no number") << "many" << 0;
    }
    void precisionIsBoundedToWhatADoubleHolds()
    {
        QFETCH(QString, text);
        QFETCH(int, precision);
        const QString path = templateWithAttribute(dir, kLine, QStringLiteral("ShowInfoPrecision"), text);
        QVERIFY(!path.isEmpty());
        // The line's length label is made while it is read: the largest values aborted there.
        std::unique_ptr<ovImage> back(m->readTemplateFile(path));
        QVERIFY(back);
        QCOMPARE(back->measurementTools().size(), 1);
        ovMTBase* tool = back->measurementTools().first();
        QCOMPARE(tool->precision(), precision);
        // The bound must hold in the setter too, not just for values that come from a file.
        tool->setPrecision(int(1e9), false);
        QCOMPARE(tool->precision(), ovMTBase::kMaxPrecision);
        // Puts the value read back in place; otherwise the file written next would hold the
        // maximum in every row, and the row "three" would fail.
        tool->setPrecision(precision, false);
        QVERIFY(m->writeTemplateFile(back.get(), dir, QStringLiteral("back"), false));
        QCOMPARE(toolAttribute(dir + QStringLiteral("/back.xml"), QStringLiteral("ShowInfoPrecision")),
                 QString::number(precision));
    }

    void coordinatesAreBoundedAroundThePicture_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QString>("writtenPart");
        const double far = ovMTBase::kMaxCoordinate;
        // A point list starts with its count, then x_y pairs: 11, then (-3e9, 7), then (1, 1) to
        // (10, 10). Only the coordinate out of range changes, so the first point becomes (-far,
        // 7).
        QTest::newRow("star point -3e9")
            << kStar << "Points" << "11_-3e9_7_1_1_2_2_3_3_4_4_5_5_6_6_7_7_8_8_9_9_10_10" << QPointF(-far, 7)
            << "11_-1e+06_7_";
        QTest::newRow("star point 1e300") << kStar << "Points" << "11_2_1e300_1_1_2_2_3_3_4_4_5_5_6_6_7_7_8_8_9_9_10_10"
                                          << QPointF(2, far) << "11_2_1e+06_";
        QTest::newRow("line end") << kLine << "P1" << "-4e9_4" << QPointF(-far, 4) << "-1e+06_4";
        // The two coordinates are treated separately: the NaN becomes 0 while -4e9 beside it is
        // cut to the negative limit.
        QTest::newRow("line end not a number") << kLine << "P1" << "nan_-4e9" << QPointF(0, -far) << "0_-1e+06";
        QTest::newRow("polygon corner") << kPolygon << "PolygonPoints" << "3_5e10_1_2_2_3_3_" << QPointF(far, 1)
                                        << "3_1e+06_1_";
    }
    void coordinatesAreBoundedAroundThePicture()
    {
        QFETCH(int, typeId);
        QFETCH(QString, attribute);
        QFETCH(QString, value);
        QFETCH(QPointF, first);
        QFETCH(QString, writtenPart);
        const QString path = templateWithAttribute(dir, typeId, attribute, value);
        QVERIFY(!path.isEmpty());
        std::unique_ptr<ovImage> back(m->readTemplateFile(path));
        QVERIFY(back);
        QCOMPARE(back->measurementTools().size(), 1);
        ovMTBase* tool = back->measurementTools().first();
        // The first stored point (the polygon's centre comes before its corners).
        const int index = typeId == kPolygon ? 1 : 0;
        QVERIFY(tool->points().size() > index);
        QCOMPARE(tool->points().at(index)->pos(), first);
        // Written back as the bounded numbers: whole pixels rounded from -3e9 overflowed.
        QVERIFY(m->writeTemplateFile(back.get(), dir, QStringLiteral("back"), false));
        const QString written = toolAttribute(dir + QStringLiteral("/back.xml"), attribute);
        // Only the start is compared, as far as the first point reaches; the whole attribute is
        // shown on failure.
        QVERIFY2(written.startsWith(writtenPart), qPrintable(written));
    }

    // A tool's position is stored apart from its points and needs its own bound. -1e39 is also
    // beyond the range of a float.
    void positionsAreBounded()
    {
        const QString path = templateWithAttribute(dir, kLine, QStringLiteral("PositionToParent"),
                                                   QStringLiteral("3e9_-1e39"));
        QVERIFY(!path.isEmpty());
        std::unique_ptr<ovImage> back(m->readTemplateFile(path));
        QVERIFY(back);
        const QPointF at = back->measurementTools().first()->pos();
        // Checks the bound with 100 to spare, not an exact place. A NaN would fail as well, since
        // comparing it with <= gives false.
        QVERIFY(std::abs(at.x()) <= ovMTBase::kMaxCoordinate + 100);
        QVERIFY(std::abs(at.y()) <= ovMTBase::kMaxCoordinate + 100);
        QVERIFY(m->writeTemplateFile(back.get(), dir, QStringLiteral("back"), false));
    }

    void deepNestingIsRefusedBeforeTheDomIsBuilt_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("reads");
        // Template_Info and MeasurementTools lie at depth 2, a tool at 3: its children may nest
        // down to the limit.
        QTest::newRow("at the limit") << ovCore_TemplateFile::kMaxDepth - 3 << true;
        // With the limit of 64 that the log line names, 61 levels inside a tool at level 3 end at
        // 64 and are read; 62 end at 65 and are refused.
        QTest::newRow("one past the limit") << ovCore_TemplateFile::kMaxDepth - 2 << false;
        // The crafted file: this deep, the DOM parser overflowed the stack.
        QTest::newRow("100000 deep") << 100000 << false;
    }
    void deepNestingIsRefusedBeforeTheDomIsBuilt()
    {
        QFETCH(int, depth);
        QFETCH(bool, reads);
        const QByteArray xml = templateText("<Circle ID=\"1\" Type=\"3\">" + nested(depth) + "</Circle>");
        const QString path = dir + QStringLiteral("/t.xml");
        QVERIFY(ovTest::writeFile(path, xml));
        LogCatcher log;
        std::unique_ptr<ovImage> back(m->readTemplateFile(path));
        QCOMPARE(bool(back), reads);
        if (!reads)
        {
            // The prefix stops before the line number, which is left unchecked.
            QVERIFY(log.hasPrefix(QStringLiteral("error: elements nested deeper than 64 at line "), 2));
            QCOMPARE(readAll(path), xml);
        }
        // The parser is also called directly, without the manager: it must agree on the outcome
        // and give an error text exactly when it refuses.
        QDomDocument document;
        QString error;
        QCOMPARE(ovCore_TemplateFile::parseDocument(xml, document, &error), reads);
        QCOMPARE(error.isEmpty(), reads);
    }

    // Both updates work on a template already in memory whose file has changed on disk since. They
    // must refuse it, log that and leave the file byte for byte as it was.
    void deepNestingIsRefusedByTheInPlaceUpdates()
    {
        // A template in the library folder whose file was replaced by a deeply nested one.
        preparePasswordStore();
        // The password must be in the store before this, as logging in is checked against it.
        setAdmin(true);
        const QString folder = ovSettings::instance()->templateDir();
        QVERIFY(QDir().mkpath(folder));
        ovImage image(cv::Mat(10, 10, CV_8UC1, cv::Scalar(3)), QStringLiteral("deep.png"));
        ovMTBase* tool = m->createMeasurementTool(&image, kCircle);
        tool->setupAt(QPointF(2, 2));
        tool->setFinished();
        QVERIFY(m->writeTemplateFile(&image, folder, QStringLiteral("deep"), true));
        // The name now matches deep.xml, and it is the one expected in the log lines.
        image.setName(QStringLiteral("deep"));
        image.markAsTemplate();
        const QByteArray xml = templateText(nested(100000));
        const QString path = folder + QStringLiteral("/deep.xml");
        QVERIFY(ovTest::writeFile(path, xml));
        LogCatcher log;
        QVERIFY(!m->updateTemplateInfo(&image));
        QVERIFY(log.has(QStringLiteral("Template file is invalid (deep)"), 2));
        // The slot's outcome is checked through the log; its "IM: " prefix tells its line from
        // that of updateTemplateInfo().
        m->slotUpdateTemplateFile(tool);
        QVERIFY(log.has(QStringLiteral("IM: Template file is invalid (deep)"), 2));
        QCOMPARE(readAll(path), xml);
        // The rights belong to a singleton, so they are given back for the tests that follow.
        setAdmin(false);
    }

    void thousandsOfToolsReadInFileOrder()
    {
        // The finding's file: 1,000 circles. Each keeps its ID from the file and its place in
        // the stacking order, as when tools were counted again for each one.
        QByteArray tools;
        const int count = 1000;
        // The IDs run against the file order, 1000 down to 1, so a reader that sorted or
        // renumbered the tools would be noticed.
        for (int i = 0; i < count; ++i)
            tools += QStringLiteral("<Circle ID=\"%1\" Type=\"3\" PenSize=\"2\" Anno_Pos=\"0_0\"><Condition/></Circle>\n")
                         .arg(count - i)
                         .toUtf8();
        const QString path = dir + QStringLiteral("/t.xml");
        QVERIFY(ovTest::writeFile(path, templateText(tools)));
        std::unique_ptr<ovImage> back(m->readTemplateFile(path));
        QVERIFY(back);
        const QList<ovMTBase*> read = back->measurementTools();
        QCOMPARE(read.size(), count);
        for (int i = 0; i < count; ++i)
        {
            QCOMPARE(read.at(i)->id(), count - i);
            // Stacking follows the file order: the first circle lies at 101, the last at 1100.
            QCOMPARE(read.at(i)->zValue(), 101.0 + i);
        }
        // A new tool still gets the smallest free ID.
        read.at(10)->setId(5000);
        // Tool 10 had ID 990 and now has 5000, which leaves 990 as the only gap in 1 to 1000.
        // Counting on from the largest ID would give 5001 instead.
        ovMTBase* added = m->createMeasurementTool(back.get(), kCircle);
        QVERIFY(added);
        QCOMPARE(added->id(), count - 10);
    }

    // A scene of more tools than an image holds is refused whole, with one line and no box,
    // and read no further than the limit; one of exactly the limit is read.
    void sceneOfTooManyToolsIsRefusedOnce_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("the limit") << 2560;
        QTest::newRow("one more") << 2561;
        QTest::newRow("3,000") << 3000;
    }
    void sceneOfTooManyToolsIsRefusedOnce()
    {
        QFETCH(int, count);
        QByteArray tools;
        for (int i = 1; i <= count; ++i)
            tools += QStringLiteral("<Circle ID=\"%1\" Type=\"3\"><Condition/></Circle>\n").arg(i).toUtf8();
        QVERIFY(cv::imwrite((dir + QStringLiteral("/board_Scene.png")).toStdString(),
                            cv::Mat(30, 40, CV_8UC1, cv::Scalar(7))));
        const QString path = dir + QStringLiteral("/board_Scene.xml");
        QVERIFY(ovTest::writeFile(path, templateText(tools)));
        // The counter lives as long as `peers`, so it would otherwise include boxes from earlier
        // rows and tests.
        peers->boxes = 0;
        // The answer to the open dialog, good for one call: openFileNames() empties the list as it
        // returns it.
        peers->filesToOpen = QStringList{path};
        LogCatcher log;
        m->slotLoadScenes();
        QCOMPARE(peers->boxes, 0);
        // Counts the level 2 lines that name the file, whatever they say. One line per surplus
        // tool would show here as 440 for the row of 3,000.
        int refusals = 0;
        for (const auto& line : log.lines)
            if (line.first.contains(QStringLiteral("board_Scene.xml")) && line.second == 2)
                ++refusals;
        if (count <= 2560)
        {
            QCOMPARE(refusals, 0);
            QCOMPARE(m->allImages().size(), 1);
            QCOMPARE(m->allImages().first()->measurementTools().size(), count);
        }
        else
        {
            QCOMPARE(refusals, 1);
            QVERIFY(log.hasPrefix(path + QStringLiteral(" holds more than 2560 measurement tools"), 2));
            // Nothing of a refused scene may stay, not even an image with the first 2560 tools.
            QVERIFY(m->allImages().isEmpty());
        }
        // The manager keeps its images between rows; without this the image read at the limit
        // would still be there when the next row expects none.
        m->slotRemoveAllVImages();
    }
};

// The isolated home is set up before the test object is built, and so before its member
// initialiser asks for the manager.
OV_TEST_MAIN(tst_hostiletemplates)
#include "tst_hostiletemplates.moc"
