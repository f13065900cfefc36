// The chip inspection of the imaging layer on synthetic chips: segmentation, chip box learnt on
// a template, overhang, length, boundary and body re-centring, the Manhattan check, land
// presence, area and volume, the judgement tables and the automatic body placement.

#include "mlccTestChip.h"

#include "board/chiptools/imaging/ovMlccInspection.h"

#include <QtTest>

using namespace mlccTest;

namespace {
// The image is just big enough for the default chip at (30, 32) and the robot's outer rectangle,
// which ends at x = 120 and y = 70. The 20 px left on each side leave room for shifted chips and
// stray blobs.
constexpr int Cols = 140;
constexpr int Rows = 90;

// The robot over the default chip: outer rectangle (20, 20) 100 x 50, body between the ends.
ovMlccParameters chipParameters(bool onTemplate)
{
    ovMlccParameters p;
    p.onTemplate = onTemplate;
    // The two lands are halves of the outer rectangle that meet at x = 70 without overlapping. The
    // body comes from the same chip description the images are drawn from, so a change of the
    // default chip moves both together.
    p.land1 = cv::Rect2d(20, 20, 50, 50);
    p.land3 = cv::Rect2d(70, 20, 50, 50);
    p.body = cv::Rect2d(bodyRect(Chip()));
    // The Manhattan check is off here, so that its flag cannot appear in tests of other checks;
    // the tests that need it switch it on themselves. The area check stays on but has no reference
    // until learntParameters() fills one in.
    p.checkManhattan = false;
    p.area.check = true;
    return p;
}

// The learnt values of the default chip, as a template inspection gives them.
ovMlccParameters learntParameters()
{
    ovMlccParameters p = chipParameters(false);
    ovMlccResult r;
    ovMlccParameters t = chipParameters(true);
    // If the template inspection fails, the parameters go back without any learnt value. A test
    // that depends on them should therefore check hasTemplateBox first, as overhangAndLength()
    // does.
    if (ovInspectMlcc(board(Cols, Rows, Chip()), t, r) != ovMlccStatus::Ok)
        return p;
    // Box and length are valid only when a chip was found, so both flags copy chipFound. The base
    // length and the two area references carry no such flag and are taken as they are.
    p.hasTemplateBox = r.chipFound;
    p.templateBox = r.chipBox;
    p.hasTemplateLength = r.chipFound;
    p.templateLength = r.length;
    p.baseLength = r.length;
    p.area.reference[0] = r.area[0];
    p.area.reference[1] = r.area[1];
    return p;
}

// Arguments come in pairs, land 1 before land 3: outer values, inner values, presence, areas. In
// the arrays land 3 has index 1, not 2. The moro depths are left at their defaults, so moro()
// fills its own measurements.
ovMlccMeasurements measured(double o1, double o3, double i1, double i3, bool p1, bool p3, int a1, int a3)
{
    ovMlccMeasurements m;
    m.outerValue[0] = o1;
    m.outerValue[1] = o3;
    m.innerValue[0] = i1;
    m.innerValue[1] = i3;
    m.present[0] = p1;
    m.present[1] = p3;
    m.area[0] = a1;
    m.area[1] = a3;
    return m;
}
} // namespace

// The first slots run ovInspectMlcc() on drawn boards; from presence() on, the measuring, judging
// and placing functions are mostly called directly with small images or hand-made numbers. No slot
// leaves state for another, because each builds its own parameters, and the slots with a _data
// partner run once per row.
class tst_mlccimaging : public QObject
{
    Q_OBJECT

private slots:
    void templateLearnsTheChipBoxAndAreas()
    {
        ovMlccResult r;
        QCOMPARE(ovInspectMlcc(board(Cols, Rows, Chip()), chipParameters(true), r), ovMlccStatus::Ok);
        QVERIFY(r.chipFound);
        // Covered 80 x 26; the stored size is one more, as the template values always were.
        QCOMPARE(r.chipBox, cv::Rect(30, 32, 81, 27));
        QCOMPARE(r.length, 81);
        QCOMPARE(r.defects, 0);
        QVERIFY(r.report.empty());
        // Box and length must match to the pixel, while the areas only get a lower bound and a
        // tolerance: the two ends are alike, so their areas may differ by a little but not by 40
        // px.
        QVERIFY(r.area[0] > 500 && r.area[1] > 500);
        QVERIFY(std::abs(r.area[0] - r.area[1]) < 40);
    }

    // A row names the flags that must be raised and those that must not; flags in neither group
    // are left open. With the default limits 6 px still passes and 7 px does not. A longer body
    // moves only the far end, so 7 px raises end overhang and length together, whereas a chip
    // shifted by 7 px keeps its length and raises the overhang alone.
    void overhangAndLength_data()
    {
        QTest::addColumn<int>("along");
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("longer");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("absent");
        const int end = ovMlccDefect::EndOverhang, side = ovMlccDefect::SideOverhang, length = ovMlccDefect::Length;
        QTest::newRow("in place") << 0 << 0 << 0 << 0 << (end | side | length);
        QTest::newRow("6 along") << 6 << 0 << 0 << 0 << (end | side | length);
        QTest::newRow("7 along") << 7 << 0 << 0 << end << (side | length);
        QTest::newRow("7 across") << 0 << 7 << 0 << side << (end | length);
        QTest::newRow("6 longer") << 0 << 0 << 6 << 0 << (end | side | length);
        QTest::newRow("7 longer") << 0 << 0 << 7 << (end | length) << side;
        QTest::newRow("7 shorter") << 0 << 0 << -7 << (end | length) << side;
    }
    void overhangAndLength()
    {
        QFETCH(int, along);
        QFETCH(int, across);
        QFETCH(int, longer);
        QFETCH(int, expected);
        QFETCH(int, absent);
        const ovMlccParameters p = learntParameters();
        QVERIFY(p.hasTemplateBox);
        Chip c;
        c.topLeft += cv::Point(along, across);
        c.bodyLength += longer;
        ovMlccResult r;
        QCOMPARE(ovInspectMlcc(board(Cols, Rows, c, 2.0, 5), p, r), ovMlccStatus::Ok);
        // All expected bits have to be set, not just one of them. For rows that expect 0 this line
        // holds whatever happens, and the comparison with absent does the work.
        QCOMPARE(r.defects & expected, expected);
        QCOMPARE(r.defects & absent, 0);
        QVERIFY(r.overhangMeasured);
        QVERIFY(r.report.find("[check end overhang]") != std::string::npos);
        // The reported reference is the learnt 81, not the length of the chip on this board, so it
        // reads the same in every row, including those with a longer or shorter body.
        QVERIFY(r.report.find(" - defined template length = 81\n") != std::string::npos);
    }

    void baseLengthZeroJudgesAgainstOne()
    {
        ovMlccParameters p = learntParameters();
        p.useBaseLength = true;
        p.baseLength = 0;
        // The wide limit lets the length pass with a base of 0 as well as 1 (81 or 80, both within
        // 100). The report line is therefore what proves that the 0 was replaced.
        p.lengthOffsetMax = 100;
        ovMlccResult r;
        QCOMPARE(ovInspectMlcc(board(Cols, Rows, Chip()), p, r), ovMlccStatus::Ok);
        QVERIFY(r.report.find(" - defined base length = 1\n") != std::string::npos);
        QCOMPARE(r.defects & ovMlccDefect::Length, 0); // 81 - 1 = 80 <= 100
    }

    // Board parameters without learnt values are no error: the status stays Ok, the checks that
    // need the template are left out, and the missing references are listed in the result for the
    // caller.
    void missingTemplateBoxIsReportedNotJudged()
    {
        ovMlccResult r;
        QCOMPARE(ovInspectMlcc(board(Cols, Rows, Chip()), chipParameters(false), r), ovMlccStatus::Ok);
        QCOMPARE(r.defects & (ovMlccDefect::EndOverhang | ovMlccDefect::SideOverhang | ovMlccDefect::Length), 0);
        QCOMPARE(r.missingReferences.size(), size_t(2));
    }

    void chipTouchingTheBorderLearnsNoBox()
    {
        // Every blob is an edge object: nothing may be learnt from the start values.
        Chip c;
        c.topLeft = cv::Point(0, 32);
        // Ends of 40 and a body of 60 give 40 + 60 + 40 = 140, the full image width, so the chip
        // touches the border on both sides.
        c.endLength = 40;
        c.bodyLength = 60;
        ovMlccResult r;
        QCOMPARE(ovInspectMlcc(board(Cols, Rows, c), chipParameters(true), r), ovMlccStatus::Ok);
        // The inspection itself succeeds, and chipFound is what keeps a caller from storing a box.
        // learntParameters() copies exactly this flag.
        QVERIFY(!r.chipFound);
        QVERIFY(r.defects & ovMlccDefect::Missing);
    }

    void boundary_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("flagged");
        QTest::newRow("stray blob 5 px off the chip") << 5 << true;
        QTest::newRow("stray blob 12 px off the chip") << 12 << false;
    }
    void boundary()
    {
        QFETCH(int, gap);
        QFETCH(bool, flagged);
        Chip c;
        cv::Mat image(Rows, Cols, CV_8UC1, cv::Scalar(190));
        drawChip(image, c);
        // The default chip ends at x = 30 + 80 = 110, so the 4 x 4 blob starts at 115 or at 122.
        // It is drawn before the noise is added, so that it is as noisy as the chip.
        cv::rectangle(image, cv::Rect(110 + gap, 40, 4, 4), cv::Scalar(30), cv::FILLED);
        addNoise(image, 2.0, 3);
        ovMlccParameters p = learntParameters();
        p.checkBoundary = true;
        ovMlccResult r;
        QCOMPARE(ovInspectMlcc(image, p, r), ovMlccStatus::Ok);
        QVERIFY(r.boundaryChecked);
        QCOMPARE(bool(r.defects & ovMlccDefect::Boundary), flagged);
        // A resistor chip has no boundary check.
        p.resistorChip = true;
        // The same result object is used again on purpose of the checks below: it still holds
        // boundaryChecked from the first call, and in the 5 px row the Boundary flag too. They
        // pass only if each inspection starts its result afresh.
        QCOMPARE(ovInspectMlcc(image, p, r), ovMlccStatus::Ok);
        QVERIFY(!r.boundaryChecked);
        QCOMPARE(r.defects & ovMlccDefect::Boundary, 0);
    }

    void bodyFollowsTheChip_data()
    {
        QTest::addColumn<int>("along");
        QTest::addColumn<double>("bodyX");
        const double saved = bodyRect(Chip()).x;
        // Centred on the chip box, measured from the region's own origin.
        QTest::newRow("in place") << 0 << saved + 0.5;
        QTest::newRow("5 along") << 5 << saved + 5.5;
        QTest::newRow("9 along is dropped") << 9 << saved;
    }
    void bodyFollowsTheChip()
    {
        QFETCH(int, along);
        QFETCH(double, bodyX);
        Chip c;
        c.topLeft.x += along;
        ovMlccParameters p = learntParameters();
        // A shift of 9 px would exceed the default end overhang limit, which already fails at 7.
        // The wide limit keeps that check out of a test that is only about the body position.
        p.endOverhangOffset = 100;
        ovMlccResult r;
        QCOMPARE(ovInspectMlcc(board(Cols, Rows, c), p, r), ovMlccStatus::Ok);
        QCOMPARE(r.body.x, bodyX);
        // Re-centring moves the body but must not resize it, even when the chip box has another
        // size.
        QCOMPARE(r.body.width, double(bodyRect(Chip()).width));
    }

    // Both bounds are inclusive: a flat region of grey 10 or 250 is still inspected, while 9 and
    // 251 end with UniformRegion.
    void regionBrightness_data()
    {
        QTest::addColumn<int>("grey");
        QTest::addColumn<bool>("inspected");
        QTest::newRow("9") << 9 << false;
        QTest::newRow("10") << 10 << true;
        QTest::newRow("250") << 250 << true;
        QTest::newRow("251") << 251 << false;
    }
    void regionBrightness()
    {
        QFETCH(int, grey);
        QFETCH(bool, inspected);
        const cv::Mat flat(Rows, Cols, CV_8UC1, cv::Scalar(grey));
        ovMlccResult r;
        const ovMlccStatus status = ovInspectMlcc(flat, chipParameters(false), r);
        QCOMPARE(status == ovMlccStatus::UniformRegion, !inspected);
        // A refused region still carries a verdict: the chip is flagged as missing and nothing
        // else is. A caller that looks only at the defects therefore does not take it for a good
        // chip.
        if (!inspected)
            QCOMPARE(r.defects, ovMlccDefect::Missing);
    }

    void badGeometryIsRefused()
    {
        ovMlccParameters p = chipParameters(false);
        // The body begins one pixel left of the image, which is refused instead of being clipped.
        // The second case leaves the body valid and makes one land only 3 px wide.
        p.body = cv::Rect2d(-1, 35, 40, 20);
        ovMlccResult r;
        QCOMPARE(ovInspectMlcc(board(Cols, Rows, Chip()), p, r), ovMlccStatus::BadGeometry);
        p = chipParameters(false);
        p.land3.width = 3;
        QCOMPARE(ovInspectMlcc(board(Cols, Rows, Chip()), p, r), ovMlccStatus::BadGeometry);
        // The parameters still hold the narrow land, so the answer BadImage also shows that the
        // image is tested before the geometry.
        QCOMPARE(ovInspectMlcc(cv::Mat(), p, r), ovMlccStatus::BadImage);
    }

    // For a capacitor the flag needs one end missing and a reference length that is long enough:
    // the same picture is flagged with 81 and passes with 30. For a resistor the body grey
    // decides: at 40 the ends and body merge into one dark part, at 150 the two ends stay apart.
    void manhattan_data()
    {
        QTest::addColumn<bool>("resistor");
        QTest::addColumn<bool>("firstEnd");
        QTest::addColumn<int>("bodyGrey");
        QTest::addColumn<int>("baseLength");
        QTest::addColumn<bool>("flagged");
        QTest::newRow("capacitor on both ends") << false << true << 90 << 81 << false;
        QTest::newRow("capacitor standing on one end") << false << false << 190 << 81 << true;
        QTest::newRow("one end, short reference") << false << false << 190 << 30 << false;
        QTest::newRow("resistor, ends merged") << true << true << 40 << 81 << true;
        QTest::newRow("resistor, two ends") << true << true << 150 << 81 << false;
    }
    void manhattan()
    {
        QFETCH(bool, resistor);
        QFETCH(bool, firstEnd);
        QFETCH(int, bodyGrey);
        QFETCH(int, baseLength);
        QFETCH(bool, flagged);
        Chip c;
        c.firstEnd = firstEnd;
        c.bodyGrey = bodyGrey;
        ovMlccParameters p = chipParameters(false);
        p.checkManhattan = true;
        // Marked as set so that the inspection uses the sensitivity held in the parameters instead
        // of falling back on its own, which is the subject of the next test.
        p.manhattanSensitivitySet = true;
        p.resistorChip = resistor;
        p.baseLength = baseLength;
        ovMlccResult r;
        QCOMPARE(ovInspectMlcc(board(Cols, Rows, c, 0.0), p, r), ovMlccStatus::Ok);
        QCOMPARE(bool(r.defects & ovMlccDefect::Manhattan), flagged);
    }

    void unsetSensitivityBecomesFive()
    {
        ovMlccParameters p = chipParameters(false);
        p.checkManhattan = true;
        p.manhattanSensitivitySet = false;
        ovMlccResult r;
        QCOMPARE(ovInspectMlcc(board(Cols, Rows, Chip()), p, r), ovMlccStatus::Ok);
        // The fallback is not silent: the result carries a flag for it, and the inspection still
        // ends with Ok.
        QVERIFY(r.manhattanSensitivityDefaulted);
    }

    void presence()
    {
        const cv::Rect2d body(10, 10, 20, 10);
        // All dark pixels within one pixel of the body: no outer sample.
        cv::Mat grey(30, 40, CV_8UC1, cv::Scalar(60));
        cv::Mat binary(30, 40, CV_8UC1, cv::Scalar(255));
        binary(cv::Rect(9, 9, 3, 12)).setTo(0);
        ovMlccPresence out = ovMeasureLandPresence(grey, binary, cv::Point(0, 0), body, true, false);
        // Without outer samples the outer value is 0 and the inner value 0 + 30 = 30. The land
        // counts as not present although inner lies above outer.
        QVERIFY(!out.present);
        QCOMPARE(out.outer, 0.0);
        QCOMPARE(out.inner, 30.0);

        // 15 inner samples make the inner value the outer one + 30; 16 take their statistics.
        for (const cv::Size block : {cv::Size(5, 3), cv::Size(4, 4)})
        {
            // Both images are made anew for each block. The blocks start at the same corner, so a
            // leftover 5 x 3 block under the 4 x 4 one would add samples and spoil the count of
            // 16.
            cv::Mat b(30, 40, CV_8UC1, cv::Scalar(255));
            cv::Mat g(30, 40, CV_8UC1, cv::Scalar(50));
            b(cv::Rect(0, 25, 40, 3)).setTo(0); // solder outside the body, grey 50
            b(cv::Rect(cv::Point(15, 13), block)).setTo(0);
            g(cv::Rect(cv::Point(15, 13), block)).setTo(100);
            const ovMlccPresence r = ovMeasureLandPresence(g, b, cv::Point(0, 0), body, true, false);
            QCOMPARE(r.innerSamples, block.area());
            QCOMPARE(r.outer, 50.0);
            // With 15 samples the block's own grey of 100 is ignored and the result is 50 + 30 =
            // 80. With 16 samples, all of grey 100, the measured value is 100.
            QCOMPARE(r.inner, block.area() < 16 ? 80.0 : 100.0);
        }
        // A resistor land needs its inner value a full level above the outer one.
        cv::Mat b(30, 40, CV_8UC1, cv::Scalar(255));
        b(cv::Rect(0, 25, 40, 3)).setTo(0);
        b(cv::Rect(15, 13, 4, 4)).setTo(0);
        cv::Mat g(30, 40, CV_8UC1, cv::Scalar(120));
        // Inner and outer are both 120 here, which is not enough. Raising the block by a single
        // level to 121 makes the land present.
        QVERIFY(!ovMeasureLandPresence(g, b, cv::Point(0, 0), body, true, true).present);
        g(cv::Rect(15, 13, 4, 4)).setTo(121);
        b(cv::Rect(15, 13, 4, 4)).setTo(0);
        b(cv::Rect(0, 25, 40, 3)).setTo(0);
        QVERIFY(ovMeasureLandPresence(g, b, cv::Point(0, 0), body, true, true).present);
    }

    void volume()
    {
        cv::Mat grey(2, 2, CV_8UC1, cv::Scalar(160));
        grey.at<uchar>(0, 0) = 0;
        cv::Mat masked(2, 2, CV_8UC1, cv::Scalar(0));
        // Only the black pixel counts. Once the mask covers it with 255, the three pixels of grey
        // 160 that remain give 0, so the whole 6.25 came from that one pixel.
        QCOMPARE(ovMlccLandVolume(grey, masked), 6.25);
        masked.at<uchar>(0, 0) = 255;
        QCOMPARE(ovMlccLandVolume(grey, masked), 0.0);
    }

    // One deep land is not enough: 4.5 beside 0 passes. The limit itself passes too, since 3.0 on
    // both lands raises nothing while 3.5 and 3.1 do.
    void moro_data()
    {
        QTest::addColumn<float>("d1");
        QTest::addColumn<float>("d3");
        QTest::addColumn<bool>("flagged");
        QTest::newRow("3.5 and 3.1") << 3.5f << 3.1f << true;
        QTest::newRow("4.5 and 0") << 4.5f << 0.0f << false;
        QTest::newRow("3.0 and 3.0") << 3.0f << 3.0f << false;
    }
    void moro()
    {
        QFETCH(float, d1);
        QFETCH(float, d3);
        QFETCH(bool, flagged);
        ovMlccParameters p = chipParameters(false);
        p.checkMoro = true;
        // With the area check off, moro is the only check that can contribute, which is why the
        // last comparison can demand exactly 0 once moro is switched off.
        p.area.check = false;
        ovMlccMeasurements m;
        m.moroDepth[0] = d1;
        m.moroDepth[1] = d3;
        QCOMPARE(bool(ovJudgeMlcc(p, m).defects & ovMlccDefect::Moro), flagged);
        p.checkMoro = false;
        QCOMPARE(ovJudgeMlcc(p, m).defects, 0);
    }

    // With neither land present, an outer value of 0 means Manhattan; so do outer values 15 apart
    // together with an area of at most half the minimum, 15 included and 16 not. A difference of 5
    // gives less lead even at 15. With one land present, the other decides: an outer value of 140
    // above its inner 100 is Manhattan, while 40 below 100 is less lead.
    void resistorPresence_data()
    {
        QTest::addColumn<double>("o1");
        QTest::addColumn<double>("o3");
        QTest::addColumn<bool>("p1");
        QTest::addColumn<bool>("p3");
        QTest::addColumn<int>("a1");
        QTest::addColumn<int>("a3");
        QTest::addColumn<int>("expected");
        const int manhattan = ovMlccDefect::Manhattan, less = ovMlccDefect::LessLead;
        // Minimum areas 30 (half 15); inner values 100 on both lands.
        QTest::newRow("both present") << 40.0 << 55.0 << true << true << 40 << 40 << 0;
        QTest::newRow("neither, outer 0") << 0.0 << 55.0 << false << false << 40 << 40 << manhattan;
        QTest::newRow("neither, differ 15, a3 at half") << 40.0 << 55.0 << false << false << 20 << 15 << manhattan;
        QTest::newRow("neither, differ 15, a1 at half") << 40.0 << 55.0 << false << false << 15 << 40 << manhattan;
        QTest::newRow("neither, differ 15, a3 above half") << 40.0 << 55.0 << false << false << 20 << 16 << less;
        QTest::newRow("neither, differ 5") << 40.0 << 45.0 << false << false << 20 << 15 << less;
        QTest::newRow("only land 1, a3 between half and min") << 40.0 << 45.0 << true << false << 40 << 20 << less;
        QTest::newRow("only land 3, contrast") << 40.0 << 45.0 << false << true << 5 << 40 << less;
        QTest::newRow("only land 3, bright outside") << 140.0 << 45.0 << false << true << 5 << 40 << manhattan;
    }
    void resistorPresence()
    {
        QFETCH(double, o1);
        QFETCH(double, o3);
        QFETCH(bool, p1);
        QFETCH(bool, p3);
        QFETCH(int, a1);
        QFETCH(int, a3);
        QFETCH(int, expected);
        ovMlccParameters p = chipParameters(false);
        p.resistorChip = true;
        // LessLead still appears in this table although the area check is off, so here it comes
        // from the presence judgement and not from the area limits.
        p.area.check = false;
        const ovMlccJudgement j = ovJudgeMlcc(p, measured(o1, o3, 100, 100, p1, p3, a1, a3));
        QCOMPARE(j.defects, expected);
        // Both outer values above the inner ones: no land contrast at all.
        QVERIFY(ovJudgeMlcc(p, measured(120, 130, 100, 100, true, true, 40, 40)).defects & ovMlccDefect::Missing);
    }

    void area_data()
    {
        QTest::addColumn<bool>("ratio");
        QTest::addColumn<bool>("useBase");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("a1");
        QTest::addColumn<int>("a3");
        QTest::addColumn<int>("expected");
        const int over = ovMlccDefect::OverLead, less = ovMlccDefect::LessLead;
        // Limits 30 .. 200 (% or px), references 100 per land.
        QTest::newRow("ratio, inside") << true << false << 0 << 30 << 200 << 0;
        QTest::newRow("ratio, above") << true << false << 0 << 201 << 100 << over;
        QTest::newRow("ratio, below") << true << false << 0 << 100 << 29 << less;
        // A base replaces the learnt references: 15 of 50 is 30 % and passes, while 15 of the
        // reference 100 would be 15 % and too little. Likewise 100 of 50 is 200 % and passes, 101
        // is 202 % and 14 is 28 %.
        QTest::newRow("base 50, inside") << true << true << 50 << 15 << 100 << 0;
        QTest::newRow("base 50, above") << true << true << 50 << 101 << 50 << over;
        QTest::newRow("base 50, below") << true << true << 50 << 14 << 50 << less;
        QTest::newRow("size, inside") << false << false << 0 << 30 << 200 << 0;
        // The lands are judged one by one, so a single chip can have too little on one and too
        // much on the other, and both flags are raised.
        QTest::newRow("size, both ways") << false << false << 0 << 29 << 201 << (over | less);
    }
    void area()
    {
        QFETCH(bool, ratio);
        QFETCH(bool, useBase);
        QFETCH(int, base);
        QFETCH(int, a1);
        QFETCH(int, a3);
        QFETCH(int, expected);
        ovMlccParameters p = chipParameters(false);
        p.area.ratio = ratio;
        p.area.useBase = useBase;
        p.area.base = base;
        p.area.reference[0] = p.area.reference[1] = 100;
        const ovMlccJudgement j = ovJudgeMlcc(p, measured(40, 40, 100, 100, true, true, a1, a3));
        QCOMPARE(j.defects, expected);
        QVERIFY(j.missingReferences.empty());
        // On a template nothing is judged.
        p.onTemplate = true;
        QCOMPARE(ovJudgeMlcc(p, measured(40, 40, 100, 100, true, true, a1, a3)).defects, 0);
    }

    void areaWithoutReferenceIsNotJudged()
    {
        ovMlccParameters p = chipParameters(false);
        const ovMlccJudgement j = ovJudgeMlcc(p, measured(40, 40, 100, 100, true, true, 500, 500));
        QCOMPARE(j.defects & ovMlccDefect::OverLead, 0);
        // One entry stands for both lands, not one for each. With useBase set, the entry names the
        // base area, since the learnt references are then not what is missing.
        QCOMPARE(j.missingReferences.size(), size_t(1));
        p.area.useBase = true;
        QCOMPARE(ovJudgeMlcc(p, measured(40, 40, 100, 100, true, true, 500, 500)).missingReferences.front(),
                 std::string("base area"));
    }

    void edge()
    {
        ovMlccParameters p = chipParameters(false);
        p.area.check = false;
        p.checkEdge = true;
        p.edgeWeight = 1;
        // The contrast is inner minus outer: 90 - 40 = 50 on both lands passes. In the next case
        // land 1 has only 41 - 40 = 1 and fails, although land 3 is unchanged.
        QCOMPARE(ovJudgeMlcc(p, measured(40, 40, 90, 90, true, true, 0, 0)).defects, 0);
        QCOMPARE(ovJudgeMlcc(p, measured(40, 40, 41, 90, true, true, 0, 0)).defects, ovMlccDefect::Edge);
        // The contrast is again 50 on both lands (90 - 40 and 120 - 70), yet the defect is raised
        // because land 3 is 30 levels brighter. The report prints the two contrasts, so it looks
        // the same as for a chip that passes.
        const ovMlccJudgement j = ovJudgeMlcc(p, measured(40, 70, 90, 120, true, true, 0, 0));
        QCOMPARE(j.defects, ovMlccDefect::Edge);
        QCOMPARE(j.report, std::string("[check edge]\n   -    image chip edge: (land1)50, (land3)50\n"));
    }

    void placement_data()
    {
        QTest::addColumn<int>("blobs");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("one blob") << 1 << false;
        QTest::newRow("two blobs side by side") << 2 << false;
        QTest::newRow("two blobs one above the other") << 2 << true;
        QTest::newRow("three blobs") << 3 << false;
    }
    void placement()
    {
        QFETCH(int, blobs);
        QFETCH(bool, vertical);
        cv::Mat region(40, 60, CV_8UC1, cv::Scalar(190));
        // The ends cover x 8 to 20 and 40 to 52, both from y 10 to 30. The gap between them, x 20
        // to 40, is where the body has to come out. The third blob lies inside that gap.
        std::vector<cv::Rect> ends{cv::Rect(8, 10, 12, 20), cv::Rect(40, 10, 12, 20)};
        if (blobs == 3)
            ends.emplace_back(26, 17, 6, 6);
        if (blobs == 1)
            ends.resize(1);
        for (const cv::Rect& e : ends)
            cv::rectangle(region, e, cv::Scalar(40), cv::FILLED);
        if (vertical)
            cv::transpose(region, region);
        const ovMlccPlacement out = ovPlaceMlccBody(region);
        QCOMPARE(out.scale, 5);
        QCOMPARE(out.blobCount, blobs);
        if (blobs == 1)
        {
            QVERIFY(!out.found);
            return;
        }
        QVERIFY(out.found);
        QCOMPARE(out.horizontal, !vertical);
        QCOMPARE(out.resistorChip, blobs == 2);
        // Two blobs are taken for a resistor, whose body is widened by 3 px on either side across
        // the chip: y 7 to 33 instead of 10 to 30. With three blobs nothing is added.
        const double m = blobs == 2 ? 3 : 0;
        // The vertical picture is the transposed horizontal one, so swapping x and y of the result
        // lets the same expected numbers serve both. They are in pixels of the region, not of the
        // fivefold enlargement used inside.
        const cv::Point2d tl = vertical ? cv::Point2d(out.topLeft.y, out.topLeft.x) : out.topLeft;
        const cv::Point2d br = vertical ? cv::Point2d(out.bottomRight.y, out.bottomRight.x) : out.bottomRight;
        QVERIFY2(std::abs(tl.x - 20) <= 1 && std::abs(br.x - 40) <= 1, "between the ends");
        QVERIFY2(std::abs(tl.y - (10 - m)) <= 1 && std::abs(br.y - (30 + m)) <= 1, "as tall as the ends, widened");
        // Larger drawn rectangles are enlarged three times.
        QCOMPARE(ovPlaceMlccBody(cv::Mat(40, 80, CV_8UC1, cv::Scalar(190))).scale, 3);
    }
};

// Runs without an application object, which is enough because the imaging functions work on
// matrices and plain structures only.
QTEST_APPLESS_MAIN(tst_mlccimaging)
#include "tst_mlccimaging.moc"
