// The land inspection of the imaging layer on synthetic lands: segmentation, the limits of each
// check, the judgements where a reference or a direction is missing, roundness on the land,
// refused parameters, the stored-value and longest-section judgements, and the thinning.

#include "landTestBoard.h"

#include "board/chiptools/imaging/ovLandInspection.h"
#include "board/chiptools/imaging/ovLandJudgement.h"
#include "board/engine/imaging/ovThinning.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace landTest;

// Feeds small synthetic grey images through the land inspection, the judgements on stored values,
// the section judgement and the thinning, and compares the results with values worked out by hand.
// Most image tests take one path: parameters are filled in, a land is drawn by landOfArea or
// boardWith, inspect runs ovInspectLand, and the result's status, measurements and defect bits are
// compared. The thinning is held against a slow reference scan kept here. The slots share no
// state, so each can run alone. The metatype declaration must stand before the class, because one
// data table carries whole ovLandParameters as a column.
Q_DECLARE_METATYPE(ovLandParameters)

namespace {
// Exact pixels: no smoothing, land = grey values 1 to 130.
ovLandParameters plain()
{
    // Switching off smoothing and the sigma search leaves the drawn pixel counts unchanged, so the
    // tests can expect exact areas and boxes. Tests that need those two steps start from a default
    // ovLandParameters instead.
    ovLandParameters p;
    p.smoothing = false;
    p.autoThreshold = false;
    p.thresholdFrom = 0;
    p.thresholdTo = 130;
    return p;
}

// A land of exactly `area` pixels: full rows of `width`, the remainder on the row below.
cv::Mat landOfArea(int area, int grey = 60, int width = 40)
{
    // The ground is 190, above the upper limit 130 of plain(), so it never counts as land there.
    // With area 499 and width 40 there are 12 full rows and 19 pixels on the row below. The land
    // starts at (10, 10) in a 120 x 120 image, so width may be at most 110 and all rows together
    // at most 110; beyond that the Rect leaves the image and OpenCV throws.
    cv::Mat image(120, 120, CV_8UC1, cv::Scalar(190));
    const int rows = area / width;
    image(cv::Rect(10, 10, width, rows)).setTo(grey);
    if (area % width)
        image(cv::Rect(10, 10 + rows, area % width, 1)).setTo(grey);
    return image;
}

// The returned status is dropped because callers read it from r.status. Tests that compare the
// returned value itself, or offer a spare buffer, call ovInspectLand directly.
ovLandResult inspect(const cv::Mat& image, const ovLandParameters& p)
{
    ovLandResult r;
    const ovLandStatus status = ovInspectLand(image, p, r);
    Q_UNUSED(status);
    return r;
}

cv::Mat boardWith(const std::vector<Land>& lands, double noise = 0.0)
{
    Board b;
    b.noise = noise;
    b.lands = lands;
    return draw(b);
}

// The full scan of the two subiterations, pass after pass, as the engine always thinned.
void referenceThinning(cv::Mat& im)
{
    // Scales 255 to 1, since the neighbour formulas below do arithmetic and bit logic on 0 and 1;
    // (1 - p2) would make no sense with 255. The last line of the function scales back to 0 and
    // 255.
    im.convertTo(im, CV_8U, 0.00392156862745098);
    bool changed = true;
    while (changed)
    {
        // Both subiterations must find nothing in the same pass before the loop ends; a deletion
        // in either one can expose new pixels to the other.
        changed = false;
        for (int iter = 0; iter < 2; ++iter)
        {
            // Deletions are collected here and applied after the scan, so each pixel is judged on
            // the same state of the image. Deleting at once would let the scan order shape the
            // skeleton.
            cv::Mat marker = cv::Mat::zeros(im.size(), CV_8UC1);
            // A frame of three pixels is read as neighbourhood but never thinned. A fast version
            // has to keep the same frame, or the pixel by pixel comparison fails at the image
            // edge.
            for (int r = 3; r <= im.rows - 4; ++r)
                for (int c = 3; c <= im.cols - 4; ++c)
                {
                    // The neighbours run clockwise from p2 directly above to p9 at the upper left,
                    // so consecutive numbers touch each other. The formulas for C and N depend on
                    // this order.
                    const int p2 = im.at<uchar>(r - 1, c), p3 = im.at<uchar>(r - 1, c + 1);
                    const int p4 = im.at<uchar>(r, c + 1), p5 = im.at<uchar>(r + 1, c + 1);
                    const int p6 = im.at<uchar>(r + 1, c), p7 = im.at<uchar>(r + 1, c - 1);
                    const int p8 = im.at<uchar>(r, c - 1), p9 = im.at<uchar>(r - 1, c - 1);
                    // C counts the separate runs of set pixels around the centre. C == 1 means the
                    // neighbours stay connected without it, so removing the pixel cannot split a
                    // line.
                    const int C = ((1 - p2) & (p3 | p4)) + ((1 - p4) & (p5 | p6)) + ((1 - p6) & (p7 | p8)) +
                                  ((1 - p8) & (p9 | p2));
                    // N pairs the neighbours in both possible ways and takes the smaller count. At
                    // a line end with a single neighbour, for example p2 alone, both sums are 1,
                    // so N >= 2 fails and the end is kept.
                    const int N = std::min((p9 | p2) + (p3 | p4) + (p5 | p6) + (p7 | p8),
                                           (p2 | p3) + (p4 | p5) + (p6 | p7) + (p8 | p9));
                    // The two conditions are the same one turned by 180 degrees, so the
                    // subiterations peel opposite sides in turn. Peeling both at once could erase
                    // a line two pixels wide.
                    const int m = iter == 0 ? ((p6 | p7 | (1 - p9)) & p8) : ((p2 | p3 | (1 - p5)) & p4);
                    if (C == 1 && N >= 2 && N <= 3 && m == 0 && im.at<uchar>(r, c))
                        marker.at<uchar>(r, c) = 1;
                }
            if (cv::countNonZero(marker) > 0)
                changed = true;
            // With values 0 and 1, ~marker is 254 where a pixel is marked and 255 elsewhere, so 1
            // & 254 clears the marked pixels and leaves the others.
            im &= ~marker;
        }
    }
    im.convertTo(im, CV_8U, 255);
}
} // namespace

// Qt Test calls a slot named x_data before x and then runs x once for each row, so the two names
// must stay paired and the column types and names must match the QFETCH lines. A failing QCOMPARE
// or QVERIFY returns from the slot at once, and the lines after it do not run for that row.
class tst_landimaging : public QObject
{
    Q_OBJECT

private slots:
    // --- segmentation

    // A buffer of an earlier judgement handed in for the segmented pixels changes nothing of the
    // judgement; one that another matrix shares, or of another size, is never written.
    void reusedBufferJudgesAlike_data()
    {
        QTest::addColumn<ovLandParameters>("p");
        // The three rows take different routes through the segmentation: smoothing with the
        // threshold search, a fixed range with morphology, and a fixed range after background
        // removal. A leftover of the old buffer could show in any one of them alone.
        ovLandParameters sigma; // smoothing and the sigma search
        sigma.checkAngle = true;
        sigma.onTemplate = true;
        sigma.robotCorners = {{40, 30}, {120, 30}, {120, 90}, {40, 90}};
        sigma.checkCount = true;
        sigma.expectedCount = 2;
        QTest::newRow("sigma search, angle and count") << sigma;
        ovLandParameters fixed = plain();
        fixed.checkArea = true;
        fixed.checkVolume = true;
        fixed.onTemplate = true;
        fixed.checkWrongPart = true;
        fixed.checkRoundness = true;
        fixed.morphology = 2;
        fixed.morphologyIterations = 1;
        QTest::newRow("fixed range, area, volume, wrong part, morphology") << fixed;
        ovLandParameters background = plain();
        background.removeBackground = true;
        background.backgroundRadius = 30;
        background.checkBoundary = true;
        QTest::newRow("background removed, boundary") << background;
    }
    void reusedBufferJudgesAlike()
    {
        QFETCH(ovLandParameters, p);
        Land tilted;
        tilted.centre = cv::Point(80, 60);
        tilted.size = cv::Size(50, 14);
        tilted.angle = 30.0;
        const cv::Mat image = boardWith({tilted, landAt(20, 100, 12, 8)}, 4.0);
        const ovLandResult fresh = inspect(image, p);
        QCOMPARE(fresh.status, ovLandStatus::Ok);

        // The filling of 77 is neither land 0 nor ground 255, so old pixels that survive in the
        // result would show up in the comparison with the fresh judgement.
        cv::Mat spare(image.size(), CV_8UC1, cv::Scalar(77));
        ovLandResult reused;
        QCOMPARE(ovInspectLand(image, p, reused, &spare), ovLandStatus::Ok);
        // An offered matrix that was used is left empty, so the caller must not count on its
        // pixels after the call; the result holds the segmented image instead.
        QVERIFY(spare.empty());
        QCOMPARE(cv::norm(reused.segmented, fresh.segmented, cv::NORM_INF), 0.0);
        QCOMPARE(reused.defects, fresh.defects);
        QCOMPARE(reused.blobCount, fresh.blobCount);
        QCOMPARE(reused.landBox, fresh.landBox);
        QCOMPARE(reused.threshold, fresh.threshold);
        QCOMPARE(reused.area, fresh.area);
        QCOMPARE(reused.volume, fresh.volume);
        QCOMPARE(reused.angle, fresh.angle);
        QCOMPARE(reused.angleFound, fresh.angleFound);
        QCOMPARE(reused.wrongPartHoles, fresh.wrongPartHoles);

        // A second header on the same pixels makes the buffer shared. Writing into it would change
        // an image that someone else still holds, so the inspection has to work on memory of its
        // own and leave all the 77s in place.
        cv::Mat shared(image.size(), CV_8UC1, cv::Scalar(77));
        const cv::Mat other = shared;
        cv::Mat wrongSize(image.rows, image.cols - 1, CV_8UC1, cv::Scalar(77));
        for (cv::Mat* offered : {&shared, &wrongSize})
        {
            ovLandResult r;
            QCOMPARE(ovInspectLand(image, p, r, offered), ovLandStatus::Ok);
            QVERIFY(r.segmented.data != offered->data);
            QCOMPARE(cv::countNonZero(*offered != 77), 0);
            QCOMPARE(cv::norm(r.segmented, fresh.segmented, cv::NORM_INF), 0.0);
        }
        QVERIFY(other.data == shared.data);
    }

    void segmentsTheDarkLand()
    {
        Board b;
        b.lands = {landAt(60, 50, 40, 16)};
        ovLandParameters p; // smoothing, sigma search
        const ovLandResult r = inspect(draw(b), p);
        QCOMPARE(r.status, ovLandStatus::Ok);
        QCOMPARE(r.blobCount, 1);
        QCOMPARE(r.landBox, cv::Rect(60, 50, 40, 16));
        // The threshold is found by search here, so a span is checked and not one exact value. The
        // two pixels below fix the polarity of the segmented image: land is 0, ground is 255.
        QVERIFY(r.threshold >= 10 && r.threshold < 190);
        QCOMPARE(r.segmented.at<uchar>(58, 80), uchar(0));
        QCOMPARE(r.segmented.at<uchar>(20, 20), uchar(255));
    }

    // The land is 60 and the ground 190, so the range from 100 to 100 selects no pixel. An empty
    // selection is a finding about the board and raises Missing, unlike a refused image or
    // parameter, which leaves the defects at 0.
    void fixedRangeWithoutWidthFindsNoLand()
    {
        ovLandParameters p = plain();
        p.thresholdFrom = 100;
        p.thresholdTo = 100;
        const ovLandResult r = inspect(landOfArea(400), p);
        QCOMPARE(r.status, ovLandStatus::NoLand);
        QCOMPARE(r.defects, ovLandDefect::Missing);
    }

    void erosionRepeatsMorphSizeTimes()
    {
        ovLandParameters p = plain();
        p.checkArea = true;
        p.onTemplate = true;
        p.morphology = 1;
        p.morphologyIterations = 0;
        QCOMPARE(inspect(landOfArea(400, 60, 20), p).area, 400); // 20 x 20
        // Each pass takes one pixel from every side, so two passes shrink 20 x 20 to 20 - 2 * 2 =
        // 16 on each axis, 256 pixels. Zero iterations leave all 400, even with morphology chosen.
        p.morphologyIterations = 2;
        QCOMPARE(inspect(landOfArea(400, 60, 20), p).area, 16 * 16);
    }

    void uniformRegionIsRefused_data()
    {
        QTest::addColumn<int>("grey");
        QTest::newRow("black") << 5;
        QTest::newRow("white") << 252;
    }
    void uniformRegionIsRefused()
    {
        QFETCH(int, grey);
        // One grey value everywhere gives the threshold search nothing to separate. The result is
        // a status with a message and no defect bit, so callers must look at the status before
        // they take 0 defects as a pass.
        const cv::Mat image(60, 60, CV_8UC1, cv::Scalar(grey));
        const ovLandResult r = inspect(image, ovLandParameters());
        QCOMPARE(r.status, ovLandStatus::UniformRegion);
        QCOMPARE(r.defects, 0);
        QVERIFY(!r.message.empty());
    }

    void wrongImagesAreRefused()
    {
        ovLandResult r;
        QCOMPARE(ovInspectLand(cv::Mat(), ovLandParameters(), r), ovLandStatus::BadImage);
        QCOMPARE(ovInspectLand(cv::Mat(40, 40, CV_16UC1, cv::Scalar(100)), ovLandParameters(), r),
                 ovLandStatus::BadImage);
    }

    // --- area and volume

    void areaAgainstRatioLimits_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("defects");
        // Both limits belong to the allowed range. With a template of 1000, 499 gives 49.9 % and
        // fails while 500 gives exactly 50 % and passes. 2001 gives 200.1 %, which whole-number
        // division would cut to 200 and let through, so the ratio has to stay a double.
        QTest::newRow("499") << 499 << ovLandDefect::LessLead;
        QTest::newRow("500") << 500 << 0;
        QTest::newRow("2000") << 2000 << 0;
        QTest::newRow("2001") << 2001 << ovLandDefect::OverLead;
    }
    void areaAgainstRatioLimits()
    {
        QFETCH(int, area);
        QFETCH(int, defects);
        ovLandParameters p = plain();
        p.checkArea = true;
        p.templateArea = 1000;
        p.areaMin = 50;
        p.areaMax = 200;
        const ovLandResult r = inspect(landOfArea(area), p);
        QCOMPARE(r.status, ovLandStatus::Ok);
        QCOMPARE(r.area, area);
        QCOMPARE(r.defects, defects);
        QVERIFY(r.areaCheck.judged);
        QCOMPARE(r.areaCheck.ratio, area * 100.0 / 1000.0);
    }

    void missingReferenceIsNoOverLead()
    {
        ovLandParameters p = plain();
        p.checkArea = true;
        p.templateArea = 0; // the template was never inspected
        p.checkVolume = true;
        p.templateVolume = 0;
        // A reference of 0 must not reach the division. The check is left unjudged, the ratio
        // stays finite, and the missing reference is reported by name, area before volume, so that
        // callers can tell "not judged" from "passed".
        const ovLandResult r = inspect(landOfArea(600), p);
        QCOMPARE(r.status, ovLandStatus::Ok);
        QCOMPARE(r.defects, 0);
        QVERIFY(r.areaCheck.referenceMissing);
        QVERIFY(!r.areaCheck.judged);
        QVERIFY(std::isfinite(r.areaCheck.ratio));
        QCOMPARE(r.missingReferences.size(), size_t(2));
        QCOMPARE(r.missingReferences[0], std::string("land area"));

        // A base area of 0 counts as 1, as before.
        p.useBaseArea = true;
        p.baseArea = 0;
        QCOMPARE(inspect(landOfArea(600), p).areaCheck.reference, 1.0);
    }

    void volumeOfTheLand_data()
    {
        QTest::addColumn<int>("grey");
        QTest::addColumn<int>("volume");
        QTest::newRow("128") << 128 << 100;
        // Each pixel adds (256 - grey)^2 / 16384, so grey 128 adds exactly 1 and darker pixels add
        // more. For grey 1 the sum is 100 x 65025 / 16384 = 396.88; volumeValue cuts this to 396
        // while volume keeps the fraction.
        QTest::newRow("1") << 1 << 396; // 100 x 255^2 / 16384
    }
    void volumeOfTheLand()
    {
        QFETCH(int, grey);
        QFETCH(int, volume);
        ovLandParameters p = plain();
        p.checkVolume = true;
        p.onTemplate = true;
        const ovLandResult r = inspect(landOfArea(100, grey, 10), p);
        QCOMPARE(r.volumeValue, volume);
        QCOMPARE(r.volume, 100.0 * (256 - grey) * (256 - grey) / 16384.0);
    }

    // --- count, boundary, overhang, length

    void countFlagsShortOrCountError()
    {
        const cv::Mat image = boardWith({landAt(20, 20, 20, 10), landAt(100, 80, 20, 10)});
        ovLandParameters p = plain();
        p.checkCount = true;
        p.expectedCount = 1;
        p.onTemplate = true; // judged on templates too
        ovLandResult r = inspect(image, p);
        QCOMPARE(r.count, 2);
        QCOMPARE(r.defects, ovLandDefect::CountError);
        // The same mismatch of 2 found against 1 expected now raises Short in place of CountError,
        // not in addition to it. With 2 expected, neither bit is set.
        p.countAsShort = true;
        QCOMPARE(inspect(image, p).defects, ovLandDefect::Short);
        p.expectedCount = 2;
        QCOMPARE(inspect(image, p).defects, 0);
    }

    void boundaryReachesOffsetPixels_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("defects");
        // The boundary box is the land box grown by 6 on each side: x from 40 to 34, width 40 + 12
        // = 52, so its last column is 85. A gap of 6 puts the other blob's first column at 85,
        // just inside; a gap of 7 puts it at 86, just outside.
        QTest::newRow("6") << 6 << ovLandDefect::Boundary;
        QTest::newRow("7") << 7 << 0;
    }
    void boundaryReachesOffsetPixels()
    {
        QFETCH(int, gap);
        QFETCH(int, defects);
        // Land columns 40..79; the other blob's leftmost column is 79 + gap.
        const cv::Mat image = boardWith({landAt(40, 40, 40, 20), landAt(79 + gap, 45, 4, 4)});
        ovLandParameters p = plain();
        p.checkBoundary = true;
        p.boundaryOffset = 6;
        const ovLandResult r = inspect(image, p);
        QCOMPARE(r.landBox, cv::Rect(40, 40, 40, 20));
        QCOMPARE(r.boundaryBox, cv::Rect(34, 34, 52, 32));
        QCOMPARE(r.defects, defects);
    }

    void overhangOfEndsAndSides_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<int>("endLimit");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("defects");
        // The land spans x 13 to 53 and y 11 to 32, the template x 10 to 50 and y 10 to 30, so the
        // land reaches 3 beyond the right edge and 2 beyond the bottom. A horizontal template
        // takes 3 as the end and 2 as the side; a vertical one swaps them. An end limit of 2 is
        // exceeded by 3.
        QTest::newRow("horizontal") << true << 6 << 3 << 2 << 0;
        QTest::newRow("horizontal end 2") << true << 2 << 3 << 2 << ovLandDefect::EndOverhang;
        QTest::newRow("vertical") << false << 6 << 2 << 3 << 0;
    }
    void overhangOfEndsAndSides()
    {
        QFETCH(bool, horizontal);
        QFETCH(int, endLimit);
        QFETCH(int, end);
        QFETCH(int, side);
        QFETCH(int, defects);
        ovLandParameters p = plain();
        p.checkEndOverhang = true;
        p.checkSideOverhang = true;
        p.endOverhangLimit = endLimit;
        p.sideOverhangLimit = 6;
        p.hasTemplateBox = true;
        p.templateBox = cv::Rect(10, 10, 40, 20);
        p.templateHorizontal = horizontal;
        const ovLandResult r = inspect(boardWith({landAt(13, 11, 40, 21)}), p);
        QCOMPARE(r.landBox, cv::Rect(13, 11, 40, 21));
        QVERIFY(r.overhangMeasured);
        QCOMPARE(r.endOverhang, end);
        QCOMPARE(r.sideOverhang, side);
        QCOMPARE(r.defects, defects);
    }

    void overhangWithoutTemplateBoxIsMissingReference()
    {
        ovLandParameters p = plain();
        p.checkEndOverhang = true;
        const ovLandResult r = inspect(boardWith({landAt(13, 11, 40, 21)}), p);
        QVERIFY(!r.overhangMeasured);
        QCOMPARE(r.defects, 0);
        QCOMPARE(r.missingReferences, std::vector<std::string>{"template land box"});
    }

    void lengthWithinOffsets_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("defects");
        // The test sets no offsets, so the defaults decide: 6 pixels more or less than the
        // template's 40 still pass, 7 fail. Changing those defaults breaks these rows.
        QTest::newRow("+6") << 46 << 0;
        QTest::newRow("+7") << 47 << ovLandDefect::Length;
        QTest::newRow("-6") << 34 << 0;
        QTest::newRow("-7") << 33 << ovLandDefect::Length;
    }
    void lengthWithinOffsets()
    {
        QFETCH(int, length);
        QFETCH(int, defects);
        ovLandParameters p = plain();
        p.checkLength = true;
        p.hasTemplateLength = true;
        p.templateLength = 40;
        const ovLandResult r = inspect(boardWith({landAt(20, 40, length, 12)}), p);
        QCOMPARE(r.length, length);
        QCOMPARE(r.defects, defects);
    }

    // --- angle

    void acuteAngleOfDirections_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<int>("acute");
        // A direction and its opposite are the same line, and the result is folded into 0 to 90.
        // So 135 becomes 180 - 135 = 45, and 300 is the line at 120, which becomes 60.
        QTest::newRow("135") << 135.0 << 45;
        QTest::newRow("180") << 180.0 << 0;
        QTest::newRow("95") << 95.0 << 85;
        QTest::newRow("30") << 30.0 << 30;
        QTest::newRow("300") << 300.0 << 60;
    }
    void acuteAngleOfDirections()
    {
        QFETCH(double, degrees);
        QFETCH(int, acute);
        const double a = degrees * CV_PI / 180.0;
        // Image coordinates: y grows downwards; nudge off the whole degree the truncation meets.
        QCOMPARE(ovAcuteAngleOfDirection(std::cos(a + 1e-9), -std::sin(a + 1e-9)), acute);
    }

    void directionFollowsTheLand_data()
    {
        QTest::addColumn<double>("degrees");
        for (double d : {0.0, 10.0, 30.0, 45.0, 60.0, 80.0, 90.0, 150.0})
            QTest::newRow(QByteArray::number(d).constData()) << d;
    }
    void directionFollowsTheLand()
    {
        QFETCH(double, degrees);
        Land l;
        l.centre = cv::Point(80, 60);
        l.size = cv::Size(50, 14);
        l.angle = degrees;
        ovLandParameters p; // smoothing and the sigma search
        p.checkAngle = true;
        p.onTemplate = true;
        p.robotCorners = {{40, 30}, {120, 30}, {120, 90}, {40, 90}};
        Board b;
        b.lands = {l};
        const ovLandResult r = inspect(draw(b), p);
        QVERIFY(r.angleFound);
        // The measured angle does not tell which way the land leans: 150 degrees is expected as
        // 180 - 150 = 30. One degree of tolerance covers the drawing in whole pixels and the cut
        // to a whole number.
        const int expected = degrees > 90.0 ? int(180 - degrees) : int(degrees);
        QVERIFY2(std::abs(r.angle - expected) <= 1, qPrintable(QString::number(r.angle)));
        QCOMPARE(r.angleLines.size(), size_t(1));
        QCOMPARE(r.defects, 0);
    }

    void angleAgainstBaseAngle()
    {
        Land l;
        l.centre = cv::Point(80, 60);
        l.size = cv::Size(50, 14);
        l.angle = 86.0; // measured 85 or 86
        ovLandParameters p;
        p.checkAngle = true;
        p.useBaseAngle = true;
        p.baseAngle = 90;
        p.angleOffset = 4;
        Board b;
        b.lands = {l};
        ovLandResult r = inspect(draw(b), p);
        QVERIFY(r.angleCheck.judged);
        // The measurement may come out as 85 or 86, so the distance to 90 is 5 or 4. At an offset
        // of 4 the expected verdict is worked out from the measured angle; offsets of 3 and 6 lie
        // on one side of both values and need no such care.
        QCOMPARE(r.defects, std::abs(90 - r.angle) > 4 ? ovLandDefect::Tilt : 0);
        p.angleOffset = 3;
        QCOMPARE(inspect(draw(b), p).defects, ovLandDefect::Tilt);
        p.angleOffset = 6;
        QCOMPARE(inspect(draw(b), p).defects, 0);
    }

    void angleNotMeasuredFails()
    {
        // A land under 30 pixels gives no direction: the check fails instead of passing.
        ovLandParameters p = plain();
        p.checkAngle = true;
        p.hasTemplateAngle = true;
        p.templateAngle = 0;
        const ovLandResult r = inspect(landOfArea(20, 60, 10), p);
        // The template angle is given, so the missing measurement is the sole reason for the Tilt
        // verdict.
        QVERIFY(!r.angleFound);
        QCOMPARE(r.defects, ovLandDefect::Tilt);
    }

    void squareLandHasNoDirection()
    {
        ovLandParameters p = plain();
        p.checkAngle = true;
        p.hasTemplateAngle = true;
        p.templateAngle = 45;
        const ovLandResult r = inspect(boardWith({landAt(40, 40, 24, 24)}), p);
        // A square has no longer side to measure along. Even against a template angle of 45 this
        // counts as not judged and raises nothing, in contrast to a land too small to measure,
        // which fails.
        QVERIFY(r.angleDirectionless);
        QVERIFY(!r.angleCheck.judged);
        QCOMPARE(r.defects, 0);
    }

    // --- roundness and wrong part

    void roundnessOfTheSegmentedLand()
    {
        ovLandParameters p;
        p.checkRoundness = true;
        Land disc;
        disc.centre = cv::Point(80, 60);
        disc.radius = 14;
        Board b;
        b.lands = {disc};
        const ovLandResult round = inspect(draw(b), p);
        QVERIFY2(round.roundness > 0.8, qPrintable(QString::number(round.roundness)));
        QCOMPARE(round.defects, 0);
        // The direction check beside it changes nothing of the land the roundness sees.
        p.checkAngle = true;
        QCOMPARE(inspect(draw(b), p).roundness, round.roundness);

        b.lands = {landAt(50, 50, 60, 12)};
        // The direction check goes off again so that the exact defect comparison below rests on
        // the roundness alone. The minimum roundness is the default one, which the disc must meet
        // and the 60 x 12 bar must miss.
        p.checkAngle = false;
        const ovLandResult flat = inspect(draw(b), p);
        QVERIFY(flat.roundness < 0.6);
        QCOMPARE(flat.defects, ovLandDefect::RoundnessError);
    }

    void wrongPartFromTwoDarkRegionsOrAHole()
    {
        ovLandParameters p = plain();
        p.checkWrongPart = true;
        QCOMPARE(inspect(boardWith({landAt(20, 20, 30, 12)}), p).defects, 0);

        // Two regions whose outlines enclose 26 square pixels each (14 x 3 pixel centres).
        ovLandResult two = inspect(boardWith({landAt(20, 20, 14, 3), landAt(60, 60, 14, 3)}), p);
        QCOMPARE(two.wrongPartRegions, 2);
        QCOMPARE(two.defects, ovLandDefect::WrongChip);

        // One region with a hole of more than 32 pixels, painted 128 into the land image.
        Land holed = landAt(20, 20, 40, 30);
        holed.hole = 8;
        const ovLandResult hole = inspect(boardWith({holed}), p);
        QCOMPARE(hole.wrongPartHoles, 1);
        QCOMPARE(hole.defects, ovLandDefect::WrongChip);
        // The segmented image can hold a third value besides 0 and 255, so code that reads it must
        // not assume two levels.
        QCOMPARE(hole.segmented.at<uchar>(holed.centre.y, holed.centre.x), uchar(128));
    }

    // --- refused parameters

    void damagedParametersAreRefused_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("name");
        QTest::newRow("NaN sigma") << 0 << "AutoThresholdingSigma";
        QTest::newRow("negative kernel") << 1 << "SmoothingIteration";
        QTest::newRow("huge kernel") << 2 << "SmoothingIteration";
        QTest::newRow("huge ball") << 3 << "RemoveBackgroundTH";
        QTest::newRow("unknown morphology") << 4 << "Morph";
        QTest::newRow("NaN roundness") << 5 << "LandRoundness";
        QTest::newRow("negative area") << 6 << "ParaLandAreaMin";
        QTest::newRow("infinite corner") << 7 << "robot corner";
    }
    void damagedParametersAreRefused()
    {
        QFETCH(int, which);
        QFETCH(QString, name);
        // Default parameters are needed here in place of plain(), because they have smoothing and
        // the sigma search switched on, so the first three values are really in use. The later
        // cases switch on the step or check that their value belongs to.
        ovLandParameters p;
        switch (which)
        {
        case 0:
            p.autoThresholdSigma = std::numeric_limits<double>::quiet_NaN();
            break;
        case 1:
            p.smoothingSize = -3;
            break;
        case 2:
            p.smoothingSize = 2000000;
            break;
        case 3:
            p.removeBackground = true;
            p.backgroundRadius = 1 << 30;
            break;
        case 4:
            p.morphology = 9;
            break;
        case 5:
            p.checkRoundness = true;
            p.minRoundness = std::numeric_limits<double>::quiet_NaN();
            break;
        case 6:
            p.checkArea = true;
            p.areaMin = -50;
            break;
        default:
            p.checkAngle = true;
            p.robotCorners = {{0, 0}, {std::numeric_limits<double>::infinity(), 0}, {1, 1}, {0, 1}};
            break;
        }
        const cv::Mat image = landOfArea(400);
        const cv::Mat before = image.clone();
        std::string problem;
        // The check on its own and the inspection must agree: the same problem text, which starts
        // with the parameter's name, comes back as the result's message. The image is compared
        // with its copy to show that the refusal leaves it untouched.
        QVERIFY(!ovCheckLandParameters(p, problem));
        QVERIFY2(QString::fromStdString(problem).startsWith(name), problem.c_str());
        ovLandResult r;
        QCOMPARE(ovInspectLand(image, p, r), ovLandStatus::BadParameter);
        QCOMPARE(r.defects, 0);
        QCOMPARE(r.message, problem);
        QCOMPARE(cv::norm(image, before, cv::NORM_INF), 0.0);
    }

    // --- judgements on values

    void storedLandVerdicts_data()
    {
        QTest::addColumn<int>("measured");
        QTest::addColumn<int>("reference");
        QTest::addColumn<int>("defects");
        // The limits are 50 and 200 percent. At 20 % the land counts as missing and as too little
        // lead, so both bits are set; at 40 % just the second one is. A template area of 0 skips
        // the size judgement and sets no bit.
        QTest::newRow("20 of 100") << 20 << 100 << (ovLandDefect::Missing | ovLandDefect::LessLead);
        QTest::newRow("40 of 100") << 40 << 100 << ovLandDefect::LessLead;
        QTest::newRow("201 of 100") << 201 << 100 << ovLandDefect::OverLead;
        QTest::newRow("150 of 100") << 150 << 100 << 0;
        QTest::newRow("no template area") << 150 << 0 << 0;
    }
    void storedLandVerdicts()
    {
        QFETCH(int, measured);
        QFETCH(int, reference);
        QFETCH(int, defects);
        ovStoredLandValues v;
        v.checkSize = true;
        v.measuredArea = measured;
        v.templateArea = reference;
        v.areaMinPercent = 50;
        v.areaMaxPercent = 200;
        const ovStoredLandVerdict verdict = ovJudgeStoredLand(v);
        QCOMPARE(verdict.defects, defects);
        QCOMPARE(verdict.sizeJudged, reference != 0);
    }

    void storedCountSkippedOnTemplates()
    {
        ovStoredLandValues v;
        v.checkCount = true;
        v.measuredCount = 2;
        v.expectedCount = 1;
        QCOMPARE(ovJudgeStoredLand(v).defects, ovLandDefect::CountError);
        // On a template the stored count is not judged, while ovInspectLand judges its count there
        // too. The two paths differ on purpose in these tests, so aligning one with the other
        // breaks one of them.
        v.onTemplate = true;
        QCOMPARE(ovJudgeStoredLand(v).defects, 0);
    }

    void longestSectionInRange()
    {
        // The longest section alone is judged: 15 lies within 10 to 20, though 3 and 7 do not. An
        // empty list gives index -1 and is out of range, so the index must be checked before use.
        // Of equal lengths the first one wins.
        QVERIFY(ovJudgeLongestSection({3.0, 15.0, 7.0}, 10, 20).inRange);
        QVERIFY(!ovJudgeLongestSection({3.0, 25.0}, 10, 20).inRange);
        const ovLongestSection none = ovJudgeLongestSection({}, 10, 20);
        QVERIFY(!none.inRange);
        QCOMPARE(none.index, -1);
        QCOMPARE(ovJudgeLongestSection({12.0, 12.0, 5.0}, 10, 20).index, 0);
    }

    // --- thinning

    void thinningMatchesTheFullScan()
    {
        // The fixed seed repeats the same shapes on each run, so a failure can be reproduced.
        // Shapes may reach over the image edge, where the drawing clips them; this puts foreground
        // into the frame that is never thinned.
        cv::RNG rng(11);
        for (int trial = 0; trial < 12; ++trial)
        {
            cv::Mat image(40 + trial * 7, 50 + trial * 5, CV_8UC1, cv::Scalar(0));
            for (int k = 0; k < 6; ++k)
            {
                const cv::Point c(rng.uniform(0, image.cols), rng.uniform(0, image.rows));
                if (k % 2)
                    cv::circle(image, c, rng.uniform(3, 20), cv::Scalar(255), cv::FILLED);
                else
                    cv::rectangle(image, cv::Rect(c, cv::Size(rng.uniform(4, 40), rng.uniform(4, 30))), cv::Scalar(255),
                                  cv::FILLED);
            }
            // Four of the twelve trials are inverted, which gives large foreground areas with
            // holes that touch the image edges.
            if (trial % 3 == 0)
                image = 255 - image; // thin the background too
            cv::Mat expected = image.clone();
            referenceThinning(expected);
            // Both versions thin in place, so each gets a copy of its own. The comparison allows
            // no differing pixel.
            cv::Mat fast = image.clone();
            QVERIFY(ovThinning(fast));
            QCOMPARE(cv::norm(fast, expected, cv::NORM_INF), 0.0);
        }
    }

    void thinningLeavesAOnePixelLine()
    {
        cv::Mat bar(40, 80, CV_8UC1, cv::Scalar(0));
        bar(cv::Rect(10, 15, 60, 9)).setTo(255);
        QVERIFY(ovThinning(bar));
        // Each column inside the bar keeps exactly one pixel.
        for (int x = 20; x < 60; ++x)
            QCOMPARE(cv::countNonZero(bar.col(x)), 1);
        cv::Mat wrong(10, 10, CV_16UC1);
        QVERIFY(!ovThinning(wrong));
    }
};

// No application object is created, so a test added here must not need an event loop or widgets.
// The moc include below is required because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_APPLESS_MAIN(tst_landimaging)
#include "tst_landimaging.moc"
