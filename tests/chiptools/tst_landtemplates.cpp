// The land and chip robots in template files: every robot type written, read back and written
// again gives the same bytes and the same robot; a damaged value in one robot's element fails
// that robot with a clear reason while the others on the board are still judged.

#include "landRobotFixture.h"
#include "ovLogCatcher.h"
#include "ovTestSupport.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateFile.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QtTest>

#include <memory>

using namespace landTest;

namespace {
// A file that cannot be opened gives an empty array. Two failed reads would compare equal, so the
// round-trip test first looks for the robots' tags in the bytes.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// If the file cannot be opened the document stays empty; the caller checks the element it looks up
// for null before changing it.
QDomDocument parse(const QString& path)
{
    QDomDocument document;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        document.setContent(&file);
    return document;
}

// Picks the tools of one type by qobject_cast and keeps their order on the image, which the damage
// test relies on when it addresses robots by index. The pointers are borrowed and must not outlive
// the image.
template <class Robot> QList<Robot*> robotsOf(ovImage* image)
{
    QList<Robot*> robots;
    for (ovMTBase* tool : image->measurementTools())
        if (auto* robot = qobject_cast<Robot*>(tool))
            robots << robot;
    return robots;
}

// Three lands side by side, one rectangle robot over each.
std::vector<Land> threeLands()
{
    // The lands repeat every 100 px, as do the robots placed over them. Robot 1 spans x 110..190
    // around the land at 130..170; with a 20 px margin its region is 90..210, clear of the lands
    // ending at 70 and starting at 230.
    return {landAt(30, 52, 40, 16), landAt(130, 52, 40, 16), landAt(230, 52, 40, 16)};
}

// The seed is the sole difference between two of these boards, so references learnt on one apply
// to the lands of another.
cv::Mat wideBoard(unsigned seed)
{
    Board b;
    b.cols = 300;
    b.seed = seed;
    b.lands = threeLands();
    return draw(b);
}
} // namespace

// The test slots write their template files into one temporary folder, which initTestCase sets; Qt
// Test runs that slot before the others.
class tst_landtemplates : public QObject
{
    Q_OBJECT

    QString folder;

private slots:
    void initTestCase() { folder = ovTest::makeTempFolder(QStringLiteral("landtemplates")); }

    // Writes four robot types, reads the file and writes it again. Equal bytes show that the
    // second pass changes nothing, but a value lost in the first write would be missing from both
    // files, so the robots read back are compared with the originals as well.
    void everyRobotComesBackByteForByte()
    {
        Placed templ(boardOf({standardLand()}), true);
        ovb_Rect* rect = templ.add(newRect());
        rect->setId(1);
        // Inspected before writing, so the file also carries learnt references and not just
        // settings.
        QVERIFY(ovbInspection::instance()->inspectRobot(rect, false));

        auto* polygon = templ.add(static_cast<ovb_Polygon*>(ovRobotFactory::instance()->makeRobot(RobotPolygon)));
        polygon->setId(2);
        ovbInspection::instance()->applyDefaultParameters(polygon);
        for (const QPointF& p : {QPointF(5, 5), QPointF(30.25, 5), QPointF(40, 22.5), QPointF(20, 35), QPointF(4, 20)})
            polygon->setupAt(p);
        // The polygon is closed after its five corners are set. Some corners have fractions
        // (30.25, 22.5), which would show any rounding on the way through the file.
        polygon->setFinished();
        polygon->setLandArea(321, 0);

        auto* chip = templ.add(static_cast<ovb_3Sections*>(ovRobotFactory::instance()->createRobot(Robot3Sections)));
        chip->setId(3);
        ovbInspection::instance()->applyDefaultParameters(chip);
        // The values set from here on are arbitrary but distinct, so that a member left out or
        // swapped in the file is noticed.
        chip->setRect(20, 20, 90, 60, false);
        chip->setHorizontal(false);
        chip->NSection_IsRChip = true;
        chip->SolderDistance = 2.5;
        chip->SolderEdgePoint0 = QPointF(12.5, 7);
        chip->AreaBase = 77;

        auto* line = templ.add(static_cast<ovb_AutoLine*>(ovRobotFactory::instance()->makeRobot(RobotAutoLine)));
        line->setId(4);
        ovbInspection::instance()->applyDefaultParameters(line);
        line->setupAt(QPointF(10.5, 100));
        // One setupAt call already leaves the line with a second point, which is moved into place
        // here.
        line->points().at(1)->setPos(150, 100);
        line->setFinished();

        // As the template reader leaves them.
        for (ovMTBase* tool : templ.image->measurementTools())
            tool->setMovable(false);
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        QVERIFY(manager->writeTemplateFile(templ.image.get(), folder, QStringLiteral("lands"), true));
        const QString xml = folder + QStringLiteral("/lands.xml");
        const QByteArray first = readBytes(xml);
        // The blank after each tag name keeps a longer element name from matching. On failure the
        // message is the tag that is missing.
        for (const char* tag : {"<KardoRectangle ", "<KardoPolygon ", "<KardoChip ", "<iAutoLine "})
            QVERIFY2(first.contains(tag), tag);

        std::unique_ptr<ovImage> back(manager->readTemplateFile(xml));
        QVERIFY(back);
        back->markAsTemplate();
        // Writes over the same lands.xml, so the first version had to be read into memory before
        // this call.
        QVERIFY(manager->writeTemplateFile(back.get(), folder, QStringLiteral("lands"), false));
        const QByteArray second = readBytes(xml);
        QCOMPARE(second, first);

        // The robots themselves.
        const QList<ovb_Rect*> rects = robotsOf<ovb_Rect>(back.get());
        QCOMPARE(rects.size(), 1);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(rects.first()->points().at(i)->pos(), rect->points().at(i)->pos());
        QCOMPARE(rects.first()->ParaLandArea.value(0), rect->ParaLandArea.value(0));
        QCOMPARE(rects.first()->property("ChipBoundingRect_TempW").toInt(),
                 rect->property("ChipBoundingRect_TempW").toInt());
        QCOMPARE(rects.first()->property("CheckAngle").toBool(), true);

        const QList<ovb_Polygon*> polygons = robotsOf<ovb_Polygon>(back.get());
        QCOMPARE(polygons.size(), 1);
        QCOMPARE(polygons.first()->points().size(), 5);
        QCOMPARE(polygons.first()->points().at(1)->pos(), QPointF(30.25, 5));
        QCOMPARE(polygons.first()->ParaLandArea.value(0), 321);

        const QList<ovb_3Sections*> chips = robotsOf<ovb_3Sections>(back.get());
        QCOMPARE(chips.size(), 1);
        // Not horizontal was set explicitly above, so this shows that the orientation comes back
        // from the file.
        QVERIFY(!chips.first()->isHorizontal());
        for (int i = 0; i < ovb_3Sections::PointCount; ++i)
            QCOMPARE(chips.first()->points().at(i)->pos(), chip->points().at(i)->pos());
        // A fixed position in addition to the comparison above: if the layout were wrong in the
        // same way before and after, comparing the two robots would not show it.
        QCOMPARE(chips.first()->points().at(4)->pos(), QPointF(20, 40));
        QVERIFY(chips.first()->NSection_IsRChip);
        QCOMPARE(chips.first()->SolderDistance, 2.5);
        QCOMPARE(chips.first()->SolderEdgePoint0, QPointF(12.5, 7));
        QCOMPARE(chips.first()->AreaBase, 77);
        // Not set by this test, so it checks a value left at its default, as PI_maxLength does for
        // the line below.
        QCOMPARE(chips.first()->EdgeWeight, 1);

        const QList<ovb_AutoLine*> lines = robotsOf<ovb_AutoLine>(back.get());
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first()->points().at(0)->pos(), QPointF(10.5, 100));
        QCOMPARE(lines.first()->points().at(1)->pos(), QPointF(150, 100));
        QVERIFY(lines.first()->isFinished());
        QCOMPARE(lines.first()->property("PI_maxLength").toInt(), 20);
    }

    // The attribute is the name in the file, the last column the text expected in the error. They
    // differ for the overhang row, where the file's name has the prefix DPN_ and the message is
    // searched without it.
    void damagedValueFailsOnlyThatRobot_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("named");
        QTest::newRow("negative kernel") << "SmoothingIteration"
                                         << "-5"
                                         << "SmoothingIteration";
        QTest::newRow("huge kernel") << "SmoothingIteration"
                                     << "99999999"
                                     << "SmoothingIteration";
        QTest::newRow("NaN sigma") << "AutoThresholdingSigma"
                                   << "nan"
                                   << "AutoThresholdingSigma";
        QTest::newRow("negative size") << "ParaLandAreaMin"
                                       << "-50"
                                       << "ParaLandAreaMin";
        QTest::newRow("NaN roundness") << "LandRoundness"
                                       << "nan"
                                       << "LandRoundness";
        QTest::newRow("text offset") << "DPN_EndOverhangOffset"
                                     << "lots"
                                     << "EndOverhangOffset";
        // A corner is stored as x and y joined by an underscore, so "nan_3" damages x and leaves y
        // at 3.
        QTest::newRow("broken corner") << "RP_2"
                                       << "nan_3"
                                       << "RP_2";
        // Whole-pixel rounding of a corner this far away overflowed.
        QTest::newRow("far corner") << "RP_2"
                                    << "-3e9_3"
                                    << "RP_2";
    }
    // The damage must not stop the file from loading: all three robots are read back, and the
    // error shows up when the damaged one is inspected.
    void damagedValueFailsOnlyThatRobot()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, value);
        QFETCH(QString, named);

        // A template of three robots, each inspected on its land.
        Placed templ(wideBoard(1), true);
        QList<ovb_Rect*> robots;
        for (int i = 0; i < 3; ++i)
        {
            ovb_Rect* robot = templ.add(newRect(QRectF(10 + 100 * i, 30, 80, 60), [](ovb_Rect* r) {
                r->IsInspectRoundness = true; // reads LandRoundness
                r->LandRoundness = 0.1;
            }));
            // Distinct ids 1 to 3, set before the file is written, keep the robots apart in the
            // file and in the log.
            robot->setId(i + 1);
            QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));
            robots << robot;
        }
        // The row's tag goes into the file name, so rows do not overwrite each other's template:
        // "NaN sigma" becomes damaged_NaN_sigma.
        const QString name = QStringLiteral("damaged_%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), '_');
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        QVERIFY(manager->writeTemplateFile(templ.image.get(), folder, name, true));

        // The second robot's element is damaged in the file.
        const QString xml = folder + QLatin1Char('/') + name + QStringLiteral(".xml");
        QDomDocument document = parse(xml);
        QDomElement element =
            ovCore_TemplateFile::findToolElement(ovCore_TemplateFile::toolsElement(document), robots.at(1));
        QVERIFY(!element.isNull());
        // setAttribute would quietly add an attribute that does not exist, and the robot would
        // then be read with its proper value. This check makes a renamed attribute visible.
        QVERIFY(element.hasAttribute(attribute));
        element.setAttribute(attribute, value);
        QVERIFY(ovTest::writeFile(xml, ovCore_TemplateFile::documentBytes(document)));

        std::unique_ptr<ovImage> back(manager->readTemplateFile(xml));
        QVERIFY(back);
        back->markAsTemplate();
        const QList<ovb_Rect*> reread = robotsOf<ovb_Rect>(back.get());
        QCOMPARE(reread.size(), 3);

        // A board with the same lands: the damaged robot fails clearly, the others judge.
        Placed board(wideBoard(9), false);
        ovLogCatcher log;
        for (int i = 0; i < 3; ++i)
        {
            bool inspected = false;
            ovb_Rect* copy = inspectCopy(board, reread.at(i), &inspected);
            // Index 1 is the robot whose element was changed. One robot is inspected before it and
            // one after, so a failure that spreads to the next robot would be seen.
            if (i == 1)
            {
                QVERIFY(!inspected);
                QVERIFY(!copy->isResultGood());
                QVERIFY(!copy->isEvaluated());
                QVERIFY2(copy->inspectionError().contains(named), qPrintable(copy->inspectionError()));
                QVERIFY(log.hasPrefix(QStringLiteral("KardoRectangle [%1]").arg(copy->id()), 2));
            }
            else
            {
                // The neighbours must have a real GOOD from a completed inspection, not merely the
                // absence of an error.
                QVERIFY(inspected);
                QVERIFY(copy->isResultGood());
                QCOMPARE(copy->resultText(), QStringLiteral("GOOD"));
            }
        }
    }
};

OV_TEST_MAIN(tst_landtemplates)
#include "tst_landtemplates.moc"
