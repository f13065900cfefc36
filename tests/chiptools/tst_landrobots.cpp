// The rectangle robot on synthetic boards: a template inspection that learns the references,
// then inspections of boards where each check flips exactly its flag; the report, the result
// properties, failed inspections (damaged parameters, missing references, unusable regions)
// and the editing of its corners.

#include "landRobotFixture.h"
#include "ovLogCatcher.h"
#include "ovTestSupport.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace landTest;

namespace {
// Every check of the robot off; the table rows switch on the one they test.
void allChecksOff(ovb_Rect* r)
{
    // These four checks are plain members, while the six below are reached by name through
    // setProperty. Qt accepts an undeclared name by creating a dynamic property, so a misspelt
    // name would compile, raise nothing and leave that check running.
    r->IsInspectSize = false;
    r->IsInspectVolume = false;
    r->IsInspectCount = false;
    r->IsInspectRoundness = false;
    for (const char* name :
         {"CheckBoundary", "CheckEndOverhang", "CheckSideOverhang", "CheckLength", "CheckAngle", "CheckWrongPart"})
        r->setProperty(name, false);
}

using Tune = std::function<void(ovb_Rect*)>;
using Lands = std::vector<Land>;

// Takes the land by value, so the caller's land stays as it was. A shift of (10, 0) moves the
// standard land from x 60..100 to 70..110, still inside the robot, which spans x 40..120.
Land shifted(Land l, int dx, int dy)
{
    l.centre += cv::Point(dx, dy);
    return l;
}

// Shares the standard land's centre (80, 60), which is also the middle of the robot, so a disc of
// radius 12 lies well inside its 80 x 60 area.
Land disc(int radius)
{
    Land l;
    l.centre = standardLand().centre;
    l.radius = radius;
    return l;
}
} // namespace

// The data tables store these types through Qt's meta-type system, which needs them declared. The
// macro specialises a Qt template and so has to stand at global scope, after the unnamed namespace
// is closed.
Q_DECLARE_METATYPE(Tune)
Q_DECLARE_METATYPE(Lands)

class tst_landrobots : public QObject
{
    Q_OBJECT

private slots:
    // Learns on a template board, then judges a copy of the robot on a second board. The values
    // learnt in the first half (area and box) are the expected values of the second, so a failure
    // in the first half ends the test before the copy is made.
    void templateThenImage()
    {
        Placed templ(boardOf({standardLand()}), true);
        ovb_Rect* robot = templ.add(newRect());
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));
        QVERIFY(robot->isResultGood());
        QVERIFY(robot->isEvaluated());

        // References learnt on the template; the region starts 20 px before the robot, so the
        // land (drawn at 60, 52, 40 x 16) lies near (40, 42) in it. The smoothed edge may fall
        // on either side of the level the sigma search picks.
        const int area = robot->ParaLandArea.value(0);
        // The drawn land covers 40 x 16 = 640 px. The limits leave room for the smoothed edge to
        // shrink or grow it, yet still reject a region taken as a whole (12000 px).
        QVERIFY2(area > 480 && area <= 760, qPrintable(QString::number(area)));
        QCOMPARE(robot->property("BaseArea").toInt(), area);
        const QRect box(
            robot->property("ChipBoundingRect_TempX").toInt(), robot->property("ChipBoundingRect_TempY").toInt(),
            robot->property("ChipBoundingRect_TempW").toInt(), robot->property("ChipBoundingRect_TempH").toInt());
        // Position may be off by 1 px and size by 2 px, because an edge that moves by one pixel on
        // both sides changes the size by two. The message prints the box found.
        QVERIFY2(
            qAbs(box.x() - 40) <= 1 && qAbs(box.y() - 42) <= 1 && qAbs(box.width() - 40) <= 2 &&
                qAbs(box.height() - 16) <= 2,
            qPrintable(QStringLiteral("%1 %2 %3 %4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        // The land is wider (40) than high (16), so it counts as horizontal, and its length is the
        // width of the box in the two lines that follow.
        QCOMPARE(robot->property("IsHorizontal").toBool(), true);
        QCOMPARE(robot->property("ChipsetLength_Temp").toInt(), box.width());
        QCOMPARE(robot->property("BaseLength").toInt(), box.width());
        QCOMPARE(robot->property("AngleInTemplate").toInt(), 0);
        QCOMPARE(robot->property("BaseAngle").toInt(), 0);
        // The three headings follow each other with no values between them: on the template there
        // is no reference yet to compare with. The blank after "[check length]" is part of the
        // expected text.
        QVERIFY(robot->infoText().startsWith(QStringLiteral("[check land area]\n[check length] \n[check angle]\n")));
        // The robot is 80 x 60 and the region adds 20 px on each side: 80 + 40 = 120 and 60 + 40 =
        // 100. cv::Size is width first, unlike the rows-first constructor of cv::Mat.
        QCOMPARE(robot->roiImage().size(), cv::Size(120, 100));
        QCOMPARE(robot->inspectionImage().size(), cv::Size(120, 100));

        // The same land on another board: GOOD with every default check compared.
        Placed board(boardOf({standardLand()}, 2), false);
        bool inspected = false;
        ovb_Rect* copy = inspectCopy(board, robot, &inspected);
        QVERIFY(inspected);
        QVERIFY(copy->isResultGood());
        QCOMPARE(copy->resultText(), QStringLiteral("GOOD"));
        // The measured area may differ from the learnt one by less than a tenth; with an area of
        // 640 that is less than 64 px. Exact equality is not asked for, since this is another
        // board.
        QVERIFY(qAbs(copy->measuredLandAreaValue(0) - area) < area / 10);
        QVERIFY(copy->property("EndOverhang").toInt() <= 1);
        QVERIFY(copy->property("SideOverhang").toInt() <= 1);
        QVERIFY(qAbs(copy->property("ChipsetLength").toInt() - box.width()) <= 1);
        QVERIFY(copy->property("AngleInImage").toInt() <= 1);
        const QString report = copy->infoText();
        // The report must quote the references learnt on the template, so the expected lines are
        // built from area and box instead of being written out. Blanks and line breaks in these
        // texts have to match exactly.
        QVERIFY(report.contains(QStringLiteral(" - compare to template area = %1\n").arg(area)));
        QVERIFY(report.contains(QStringLiteral(" - defined area ratio (50%, 200%)\n - current area value = ")));
        QVERIFY(report.contains(QStringLiteral("[check end overhang] \n  - defined end overhang = 6\n")));
        QVERIFY(report.contains(QStringLiteral(" - defined bounding rect = (%1,%2,%3,%4)\n")
                                    .arg(box.x())
                                    .arg(box.y())
                                    .arg(box.width())
                                    .arg(box.height())));
        QVERIFY(
            report.contains(QStringLiteral(" - defined template length = %1\n - current length = ").arg(box.width())));
        QVERIFY(report.contains(QStringLiteral(" - defined template angle  = 0\n")));
        // One land was measured, so there is one angle line.
        QCOMPARE(copy->angleLines.size(), 1);
    }

    // Each row holds a setup for the robot, lands that must pass, lands that must fail, and the
    // one flag the failure must raise. The good lands also serve as the template the references
    // are learnt from.
    void checksFlipTheirFlag_data()
    {
        QTest::addColumn<Tune>("tune");
        QTest::addColumn<Lands>("good");
        QTest::addColumn<Lands>("bad");
        QTest::addColumn<int>("flag");

        const Land land = standardLand();
        // Switches all checks off before it applies the row's own setting; the other way round,
        // the setting would be wiped again. The result is wrapped in Tune because the column type
        // has to match exactly, and a bare lambda has a type of its own.
        auto only = [](const Tune& on) {
            return Tune([on](ovb_Rect* r) {
                allChecksOff(r);
                on(r);
            });
        };
        // 20 x 8 = 160 px is a quarter of the template's 640, below the 50% limit. The centre
        // stays at (80, 60), so size is what changes.
        QTest::newRow("area less") << only([](ovb_Rect* r) { r->IsInspectSize = true; }) << Lands{land}
                                   << Lands{landAt(70, 56, 20, 8)} << int(DefectLessLead);
        // 60 x 24 = 1440 px is 225% of 640, above the 200% limit, again around the same centre.
        QTest::newRow("area over") << only([](ovb_Rect* r) { r->IsInspectSize = true; }) << Lands{land}
                                   << Lands{landAt(50, 48, 60, 24)} << int(DefectOverLead);
        // Same outline as the good land and a different grey, so the volume check has to react to
        // brightness, not to area.
        Land pale = land;
        pale.grey = 150;
        QTest::newRow("volume") << only([](ovb_Rect* r) { r->IsInspectVolume = true; }) << Lands{land} << Lands{pale}
                                << int(DefectLessLead);
        // The extra land spans x 60..70 and y 78..84. It lies inside the robot and 10 px below the
        // main land, which ends at y 68, so the two stay separate and are counted as two.
        QTest::newRow("count") << only([](ovb_Rect* r) { r->IsInspectCount = true; }) << Lands{land}
                               << Lands{land, landAt(60, 78, 10, 6)} << int(DefectCountError);
        // Same boards as the row before; CountErrorLabeling = 1 changes which flag the count error
        // raises.
        QTest::newRow("count as short") << only([](ovb_Rect* r) {
            r->IsInspectCount = true;
            r->setProperty("CountErrorLabeling", 1);
        }) << Lands{land} << Lands{land, landAt(60, 78, 10, 6)}
                                        << int(DefectShort);
        // Here the disc is the good land, and the elongated 40 x 16 land is the one that fails.
        QTest::newRow("roundness") << only([](ovb_Rect* r) { r->IsInspectRoundness = true; }) << Lands{disc(12)}
                                   << Lands{land} << int(DefectRoundnessError);
        // The small piece starts at x 103, 3 px to the right of the main land's edge at x 100, and
        // is still inside the robot, which ends at x 120.
        QTest::newRow("boundary") << only([](ovb_Rect* r) { r->setProperty("CheckBoundary", true); }) << Lands{land}
                                  << Lands{land, landAt(103, 55, 5, 5)} << int(DefectBoundary);
        // The land lies along x, so a shift in x moves its ends. The 10 px exceed the defined end
        // overhang of 6 that the report test expects.
        QTest::newRow("end overhang") << only([](ovb_Rect* r) { r->setProperty("CheckEndOverhang", true); })
                                      << Lands{land} << Lands{shifted(land, 10, 0)} << int(DefectEndOverhang);
        // The same 10 px, now across the land's long axis, must raise the side flag and not the
        // end flag.
        QTest::newRow("side overhang") << only([](ovb_Rect* r) { r->setProperty("CheckSideOverhang", true); })
                                       << Lands{land} << Lands{shifted(land, 0, 10)} << int(DefectSideOverhang);
        // 52 px long instead of 40, with height and centre unchanged, so the land has grown by 6
        // px at both ends.
        QTest::newRow("length") << only([](ovb_Rect* r) { r->setProperty("CheckLength", true); }) << Lands{land}
                                << Lands{landAt(54, 52, 52, 16)} << int(DefectLength);
        Land turned = land;
        turned.angle = 20.0;
        QTest::newRow("angle") << only([](ovb_Rect* r) { r->setProperty("CheckAngle", true); }) << Lands{land}
                               << Lands{turned} << int(DefectTilt);
        // The outline is that of the good land; the hole inside is what gives the wrong part away.
        Land holed = land;
        holed.hole = 8;
        QTest::newRow("wrong part") << only([](ovb_Rect* r) { r->setProperty("CheckWrongPart", true); }) << Lands{land}
                                    << Lands{holed} << int(DefectWrongChip);
    }
    // Three inspections per row: the template must learn without a defect, a copy on a good board
    // must pass, and a copy on the bad board must fail. The good board shows that the check does
    // not fire by itself.
    void checksFlipTheirFlag()
    {
        QFETCH(Tune, tune);
        QFETCH(Lands, good);
        QFETCH(Lands, bad);
        QFETCH(int, flag);

        Placed templ(boardOf(good), true);
        ovb_Rect* robot = templ.add(newRect(standardRect(), tune));
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));
        QCOMPARE(robot->defectFlags(), 0);

        Placed goodBoard(boardOf(good, 5), false);
        ovb_Rect* passed = inspectCopy(goodBoard, robot);
        QCOMPARE(passed->defectFlags(), 0);
        QVERIFY(passed->isResultGood());

        Placed badBoard(boardOf(bad, 6), false);
        bool inspected = false;
        ovb_Rect* failed = inspectCopy(badBoard, robot, &inspected);
        QVERIFY(inspected);
        // Compares the whole flag value, not one bit, so a second defect raised alongside the
        // expected one fails the row too.
        QCOMPARE(failed->defectFlags(), flag);
        // A defect is still a completed inspection: the copy is not good, yet it is evaluated. The
        // tests of failed inspections below expect both to be false.
        QVERIFY(!failed->isResultGood());
        QVERIFY(failed->isEvaluated());
    }

    // A clone takes over the geometry but none of the results. The robot is inspected first and
    // checked to have an angle line, otherwise an empty list on the copy would prove nothing.
    void copyStartsWithoutResults()
    {
        Placed templ(boardOf({standardLand()}), true);
        ovb_Rect* robot = templ.add(newRect());
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));
        QCOMPARE(robot->angleLines.size(), 1);
        // This clone is not added to a board, so the test owns it and the unique_ptr deletes it.
        std::unique_ptr<ovb_Rect> copy(static_cast<ovb_Rect*>(ovRobotFactory::instance()->cloneRobot(robot)));
        QCOMPARE(copy->points().size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(copy->points().at(i)->pos(), robot->points().at(i)->pos());
        QVERIFY(copy->angleLines.isEmpty());
        QVERIFY(copy->infoText().isEmpty());
        QCOMPARE(copy->defectFlags(), 0);
        QCOMPARE(copy->width(), 80.0);
        QCOMPARE(copy->height(), 60.0);
    }

    void missingTemplateReferencesFailClearly()
    {
        // A template robot that was never inspected, copied onto a board.
        Placed templ(boardOf({standardLand()}), true);
        ovb_Rect* robot = templ.add(newRect());
        Placed board(boardOf({standardLand()}, 3), false);
        ovLogCatcher log;
        // Starts as true, so the check below passes when inspectCopy has reported the failure, not
        // because of the initial value.
        bool inspected = true;
        ovb_Rect* copy = inspectCopy(board, robot, &inspected);
        QVERIFY(!inspected);
        QVERIFY(!copy->isResultGood());
        QVERIFY(!copy->isEvaluated());
        // Not OverLead: nothing was compared with a reference of 0.
        QCOMPARE(copy->defectFlags() & DefectOverLead, 0);
        QVERIFY(copy->inspectionError().contains(QStringLiteral("land area")));
        QVERIFY(copy->inspectionError().contains(QStringLiteral("inspect the template first")));
        QVERIFY(copy->infoText().contains(QStringLiteral(" - no template area to compare with")));
        // Dividing a measured area by a reference of 0 gives infinity, which would be printed as
        // "inf".
        QVERIFY(!copy->infoText().contains(QStringLiteral("inf")));
        QVERIFY(log.hasPrefix(QStringLiteral("KardoRectangle [%1]").arg(copy->id()), 2));
    }

    // Each row damages one parameter and names the text the error message must contain, so the
    // message has to point at the cause.
    void damagedParametersFailTheRobot_data()
    {
        QTest::addColumn<Tune>("damage");
        QTest::addColumn<QString>("named");
        // Every ordered comparison with NaN is false, so a test of the form "below minimum or
        // above maximum" lets it through.
        QTest::newRow("NaN sigma") << Tune([](ovb_Rect* r) {
            r->AutoThresholdingSigma = std::numeric_limits<double>::quiet_NaN();
        }) << "AutoThresholdingSigma";
        QTest::newRow("negative kernel") << Tune([](ovb_Rect* r) { r->SmoothingIteration = -7; })
                                         << "SmoothingIteration";
        QTest::newRow("huge kernel") << Tune([](ovb_Rect* r) { r->SmoothingIteration = 1 << 24; })
                                     << "SmoothingIteration";
        // Background removal is turned on in the same row as its oversized value. The property
        // takes text, as do the two rows below.
        QTest::newRow("huge ball") << Tune([](ovb_Rect* r) {
            r->setProperty("RemoveBackground", true);
            r->setProperty("RemoveBackgroundTH", QStringLiteral("99999999"));
        }) << "RemoveBackgroundTH";
        // "six" cannot be converted to a number, whereas "nan" in the next row is accepted by Qt's
        // text conversion and yields a NaN.
        QTest::newRow("text offset") << Tune([](ovb_Rect* r) {
            r->setProperty("BoundaryOffset", QStringLiteral("six"));
        }) << "BoundaryOffset";
        QTest::newRow("NaN length offset")
            << Tune([](ovb_Rect* r) { r->setProperty("LengthOffsetMax", QStringLiteral("nan")); }) << "LengthOffsetMax";
    }
    // The robot first gets a GOOD result and is damaged afterwards, so the failing run also has to
    // withdraw the old result and the evaluated state.
    void damagedParametersFailTheRobot()
    {
        QFETCH(Tune, damage);
        QFETCH(QString, named);
        Placed templ(boardOf({standardLand()}), true);
        ovb_Rect* robot = templ.add(newRect());
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));
        QVERIFY(robot->isResultGood());
        const int area = robot->ParaLandArea.value(0);

        damage(robot);
        ovLogCatcher log;
        QVERIFY(!ovbInspection::instance()->inspectRobot(robot, false));
        QVERIFY(!robot->isResultGood());
        QVERIFY(!robot->isEvaluated());
        QVERIFY2(robot->inspectionError().contains(named), qPrintable(robot->inspectionError()));
        QVERIFY(robot->infoText().startsWith(QStringLiteral("[inspection failed]\n - parameter error")));
        QVERIFY(log.hasPrefix(QStringLiteral("KardoRectangle [%1]").arg(robot->id()), 2));
        // The template's references are untouched.
        QCOMPARE(robot->ParaLandArea.value(0), area);
    }

    void unusableRegionsFailTheRobot_data()
    {
        QTest::addColumn<int>("grey");
        QTest::newRow("black") << 3;
        QTest::newRow("white") << 254;
    }
    void unusableRegionsFailTheRobot()
    {
        QFETCH(int, grey);
        Placed templ(boardOf({standardLand()}), true);
        ovb_Rect* robot = templ.add(newRect());
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));
        // A uniform image with 120 rows and 160 columns: there is nothing in it to tell a land
        // from its surroundings.
        Placed board(cv::Mat(120, 160, CV_8UC1, cv::Scalar(grey)), false);
        bool inspected = true;
        ovb_Rect* copy = inspectCopy(board, robot, &inspected);
        QVERIFY(!inspected);
        // No GOOD left over: NG and not evaluated.
        QVERIFY(!copy->isResultGood());
        QVERIFY(!copy->isEvaluated());
        QVERIFY(copy->inspectionError().contains(QStringLiteral("almost black or white")));

        // Outside the image there is no region at all.
        auto* outside = board.add(newRect(QRectF(500, 500, 40, 40)));
        // The board ends at (160, 120). Even with the 20 px margin the region would start at (480,
        // 480), so it has no pixel in common with the image.
        QVERIFY(!ovbInspection::instance()->inspectRobot(outside, false));
        QVERIFY(!outside->isResultGood());
    }

    // With automatic thresholding off the fixed range applies. Its lower end 100 lies above its
    // upper end 90, so no grey value fits and no land is found. Unlike an unusable region this has
    // its own result text, and the processed image is still available.
    void noLandIsMissing()
    {
        Placed templ(boardOf({standardLand()}), true);
        ovb_Rect* robot = templ.add(newRect(standardRect(), [](ovb_Rect* r) {
            r->IsUseAutoThresholding = false;
            r->setProperty("ThresholdFrom", 100);
            r->setProperty("ThresholdTo", 90);
        }));
        QVERIFY(!ovbInspection::instance()->inspectRobot(robot, false));
        QCOMPARE(robot->resultText(), QStringLiteral("Missing"));
        QVERIFY(!robot->isResultGood());
        QVERIFY(!robot->inspectionImage().empty());
    }

    // The template has a direction but the board's land is a 4 x 4 square, so the check cannot
    // measure and must report a tilt instead of passing.
    void angleWithoutDirectionClearsTheOldValue()
    {
        Placed templ(boardOf({standardLand()}), true);
        ovb_Rect* robot = templ.add(newRect(standardRect(), [](ovb_Rect* r) {
            allChecksOff(r);
            r->setProperty("CheckAngle", true);
        }));
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));
        // The land on the board is a speck: no direction to measure.
        Placed board(boardOf({landAt(78, 58, 4, 4)}), false);
        ovb_Rect* copy = inspectCopy(board, robot);
        // Tests for a missing value, not for 0: an invalid QVariant also converts to 0, which
        // would read as a perfectly straight land.
        QVERIFY(!copy->property("AngleInImage").isValid());
        QCOMPARE(copy->defectFlags(), int(DefectTilt));
        QVERIFY(copy->infoText().contains(QStringLiteral("angle in image    = not measured")));
    }

    // Corner 0 shares its y with corner 1 and its x with corner 3. Dragging it by (5, 7) must
    // therefore take corner 1 along in y and corner 3 in x, or the rectangle would be skewed.
    void cornersStayAxisParallel()
    {
        Placed board(boardOf({standardLand()}), false);
        ovb_Rect* robot = board.add(newRect());
        robot->setFlag(QGraphicsItem::ItemIsMovable, true);
        const QPointF corner = robot->points().at(0)->pos();
        // The corner is picked before the press, so the move that follows has a point to act on.
        robot->pickPointAt(corner);
        QCOMPARE(robot->pickedIndex(), 0);
        mouse(robot, QEvent::GraphicsSceneMousePress, corner);
        const QPointF target = corner + QPointF(5, 7);
        mouse(robot, QEvent::GraphicsSceneMouseMove, target, Qt::LeftButton, corner);
        QCOMPARE(robot->points().at(0)->pos(), target);
        QCOMPARE(robot->points().at(1)->y(), target.y());
        QCOMPARE(robot->points().at(3)->x(), target.x());

        // Another button moves nothing.
        const QPointF before = robot->points().at(0)->pos();
        // The picked corner is still set from the drag above, so the button alone decides that
        // nothing moves.
        mouse(robot, QEvent::GraphicsSceneMouseMove, target + QPointF(9, 9), Qt::RightButton, target);
        QCOMPARE(robot->points().at(0)->pos(), before);
    }
};

// The class has Q_OBJECT and is defined in a .cpp, so its moc output is included below, after the
// definition it refers to.
OV_TEST_MAIN(tst_landrobots)
#include "tst_landrobots.moc"
