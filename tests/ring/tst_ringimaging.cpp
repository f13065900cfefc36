// The ring inspection of the imaging layer on synthetic rings: a closed ring, a gap of one
// fragment, a flat region, solder balls by roundness, the continuity rule, the entry side of a
// conductor, and the parameters that must never reach a division.

#include "ringTestBoard.h"

#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "board/engine/imaging/ovLocalSegmentation.h"
#include "board/engine/imaging/ovRankFilter.h"
#include "board/ringtools/imaging/ovRingInspection.h"

#include <QtTest>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace ringTest;

namespace {
// The robot over the default ring: outer ellipse radius 65, inner 30, region at (0, 0).
ovRingParameters ringParameters(int fragments = 120)
{
    ovRingParameters p;
    p.geometry.outerCentre = p.geometry.innerCentre = cv::Point2d(100, 100);
    p.geometry.outerRx = p.geometry.outerRy = 65.0f;
    p.geometry.innerRx = p.geometry.innerRy = 30.0f;
    p.gapTop = p.gapLeft = 17.5;
    p.gapRight = p.gapBottom = 182.5 - 17.5;
    p.fragments = fragments;
    return p;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    // The size test comes first because the subtraction is unsigned: with a tail longer than the
    // text it would wrap to a huge offset, and compare would throw std::out_of_range.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string number(const char* pattern, double v)
{
    // The pattern must hold exactly one conversion for a double. With %g a value keeps six
    // significant digits, so 10.0 becomes "10", and a text over 63 characters is cut, not overrun.
    char text[64];
    std::snprintf(text, sizeof text, pattern, v);
    return text;
}

// The local-mean threshold done the plain way: every pixel tested against the ellipse, and one
// whole segmentation per value of k. The fast segmentation must give the same region, k and
// log, byte for byte.
int plainPhaSegment(cv::Mat& roi, const ovRingParameters& p, int radius, double k, bool invert, bool adapt,
                    double fineOffset, std::vector<std::string>& log)
{
    // The k passed in counts only in fixed mode and when it is not zero; an adaptive run starts at
    // 0.1 whatever the caller gave.
    if (adapt || k == 0.0)
        k = 0.1;
    // The mean is taken before any pixel changes, so the test in the loop doesn't depend on the
    // scan order. The fill grey drops the fraction: a mean of 104.8 fills with 104.
    const double mean0 = cv::mean(roi)[0];
    const uchar flat = cv::saturate_cast<uchar>(static_cast<int>(mean0));
    for (int row = 0; row < roi.rows; ++row)
        for (int col = 0; col < roi.cols; ++col)
        {
            uchar& v = roi.at<uchar>(row, col);
            // Bright pixels and those beyond the outer ellipse take the fill grey, so they can't
            // pull the local means near the ring. The ellipse is in board coordinates, hence the
            // origin added to row and column. The inner ellipse isn't tested, so dark spots in the
            // hole stay.
            if (v > mean0 + 10 || p.geometry.outsideOuterEllipse(col + p.origin.x, row + p.origin.y, 0))
                v = flat;
        }
    cv::Scalar m, s;
    cv::meanStdDev(roi, m, s);
    // The shift puts the grey that lies two deviations below the mean at 100. With mean 90 and
    // deviation 10 the offset is 100 - 90 + 20 = 30: grey 70 becomes 100 and the mean 120. Results
    // are rounded and clamped to 0..255, which is why the statistics are measured again
    // afterwards.
    roi.convertTo(roi, CV_8U, 1.0, 100.0 - m[0] + 2.0 * s[0]);
    cv::meanStdDev(roi, m, s);
    const double M = m[0], S = s[0];
    // Each pass overwrites roi with black and white, so the greys are kept apart for the passes
    // that follow.
    const cv::Mat shifted = roi.clone();
    float lut[256];
    for (int i = 0; i < 256; ++i)
        lut[i] = static_cast<float>(i) / 255.0f;
    // A takes the mean over a disc of the given radius, B the variance over a disc of radius 5.
    // Both are in units of 0..1 through the table and don't depend on k, so they are computed once
    // and serve each pass.
    cv::Mat A(roi.size(), CV_32F), B(roi.size(), CV_32F);
    if (!ovRankFilter::discMoments(
            shifted, radius, lut, false,
            [&A](int y, const float* mean, const float*) { std::copy(mean, mean + A.cols, A.ptr<float>(y)); }) ||
        !ovRankFilter::discMoments(shifted, 5, lut, true, [&B](int y, const float*, const float* variance) {
            std::copy(variance, variance + B.cols, B.ptr<float>(y));
        }))
        return -2;
    double maxB = 0.0;
    cv::minMaxLoc(B, nullptr, &maxB);
    // A region of one grey has no variance anywhere, so the largest value is 0 and the division is
    // skipped. Otherwise B is scaled to end at 1.
    if (maxB > 0.0)
        B /= maxB;
    else
        B.setTo(0.0f);
    // The logs are compared as strings, so the prefix, the commas and the %g format have to match
    // those of the fast segmentation.
    log.push_back(number("msk: %g", M) + number(",%g", S) + number(",%g", 100 * k));
    double Mf = 0.0, Sf = 0.0, X = 0.0;
    auto pass = [&]() {
        double sum = 0.0, squares = 0.0;
        long count = 0;
        for (int y = 0; y < roi.rows; ++y)
            for (int x = 0; x < roi.cols; ++x)
            {
                const float a = A.at<float>(y, x), b = B.at<float>(y, x);
                // Strong local variance lowers the threshold, by a fifteenth at most. For a local
                // mean of grey 120 and k = 0.1, a pixel is dark up to 108 where b is 0 and up to
                // 100 where b is 1. The arithmetic stays in float, since a wider type could tip a
                // pixel lying on the limit.
                const float q = (1.0f - b * b * b * b * b / 15.0f) * a;
                const uchar c = shifted.at<uchar>(y, x);
                const bool dark = lut[c] <= q - static_cast<float>(k) * a;
                // Inversion swaps only the written mask; the sums below follow the dark pixels in
                // both modes.
                roi.at<uchar>(y, x) = dark != invert ? 255 : 0;
                if (dark)
                {
                    sum += c;
                    squares += double(c) * c;
                    ++count;
                }
            }
        // A pass may find no dark pixel, and then both values are 0 instead of a division by zero.
        // The max keeps a rounding error just below zero away from the square root.
        Mf = count ? sum / count : 0.0;
        Sf = count ? std::sqrt(std::max(0.0, squares / count - Mf * Mf)) : 0.0;
    };
    auto report = [&]() {
        // X is the distance from (Mf - Sf) up to (M - S), that is, how far the dark class lies
        // below the region as a whole. With M 120, S 10, Mf 90 and Sf 8 it is 110 - 82 = 28.
        X = M - S - Mf + Sf;
        log.push_back(number("msk1: %g", Mf) + number(",%g", Sf) + number(",%g", 100 * k));
        log.push_back(number("msk1+: %g", Mf + Sf));
        log.push_back(number("8: %g", X));
    };
    pass();
    report();
    // The result is k in whole percent with the fraction dropped, so a final k of 0.096 returns 9.
    if (!adapt)
        return static_cast<int>(100 * k);
    // Counting starts at 1 because one pass has already run. A smaller k raises the threshold, for
    // instance from 0.90 to 0.91 of the local mean, so lighter pixels join the dark class and X
    // tends to fall towards Sf.
    for (int passes = 1; X > Sf && passes < PhaMaximumPasses; ++passes)
    {
        k -= 0.01;
        log.push_back(number("k_value decreased to %g", 100 * k));
        pass();
        report();
    }
    // The fine step runs only if the search got X down to Sf; after a stop at the pass limit k
    // stays as it is. With X = 4 and an offset of 0.5, k grows by (2 + 0.25 + 0.5) * 3 / 100 =
    // 0.0825, and one more pass writes the mask for that k.
    if (!(X > Sf))
    {
        k += (X / 2 + 0.25 + fineOffset) * 3 / 100;
        log.push_back(number("k_value decreased to %g", 100 * k));
        pass();
        report();
    }
    return static_cast<int>(100 * k);
}
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name then runs once per row, reading its columns with QFETCH.
class tst_ringimaging : public QObject
{
    Q_OBJECT

private slots:
    void closedRingIsGood()
    {
        ovRingResult r;
        QCOMPARE(ovInspectRing(drawRing(Ring()), ringParameters(), r), ovRingStatus::Ok);
        // This text is printed only if the check below fails. It joins the report with the last
        // eight log lines, and the size test keeps the unsigned start index from wrapping on a
        // short log.
        std::string all = r.report;
        for (size_t i = r.log.size() > 8 ? r.log.size() - 8 : 0; i < r.log.size(); ++i)
            all += r.log[i] + "\n";
        all += "zeros " + std::to_string(cv::countNonZero(r.mask == 0)) + " side " + std::to_string(r.entrySide);
        QVERIFY2(r.defects == 0, all.c_str());
        QCOMPARE(r.fragmentResults.size(), size_t(120));
        for (int count : r.fragmentResults)
            QVERIFY(count > 0);
        QCOMPARE(r.entrySide, 0);
        QVERIFY(r.report.rfind("outer ms: ", 0) == 0);
        QVERIFY(endsWith(r.report, "\nNo Solder Ball\n"));
        // The mask holds solder only inside the band, and its border is background.
        QCOMPARE(int(r.mask.at<uchar>(0, 0)), 255);
        // Mask values are 0 for solder and 255 for background. Column 145 is 45 pixels from the
        // centre, inside the band of 30 to 65.
        QCOMPARE(int(r.mask.at<uchar>(100, 100 + 45)), 0);
        QCOMPARE(int(r.mask.at<uchar>(100, 100)), 255);
        QVERIFY(r.fragmentMeanGrey.at(10) > 85 && r.fragmentMeanGrey.at(10) < 115);
    }

    void gapOfOneFragmentIsDisconnected()
    {
        Ring ring;
        // Fragment 5 of 24 spans (75, 90] degrees; the gap covers it and a little more.
        ring.gaps = {{74.0, 91.0}};
        ovRingResult r;
        QCOMPARE(ovInspectRing(drawRing(ring), ringParameters(24), r), ovRingStatus::Ok);
        QCOMPARE(r.fragmentResults.at(5), 0);
        // The gap from 74 to 91 degrees takes just one degree from each neighbour, whose 15
        // degrees still hold solder, so fragment 5 alone may be empty.
        for (int k = 0; k < 24; ++k)
            if (k != 5)
                QVERIFY2(r.fragmentResults.at(k) > 0, qPrintable(QString::number(k)));
        QCOMPARE(r.defects, ovRingDefect::Disconnected);
    }

    void flatRegionIsMissing()
    {
        Ring ring;
        ring.solder = false;
        ring.background = 150;
        ovRingResult r;
        QCOMPARE(ovInspectRing(drawRing(ring), ringParameters(), r), ovRingStatus::Ok);
        // Both flags are tested bit by bit, since an absent ring is missing and disconnected at
        // once.
        QVERIFY(r.defects & ovRingDefect::Missing);
        QVERIFY(r.defects & ovRingDefect::Disconnected);
        for (int count : r.fragmentResults)
            QCOMPARE(count, 0);
    }

    // X-ray boards are mostly light: a sound ring on them is GOOD however light the board, and
    // a light place without solder stays Missing.
    void lightBoard_data()
    {
        QTest::addColumn<int>("background");
        QTest::addColumn<int>("solderGrey");
        QTest::addColumn<bool>("solder");
        QTest::addColumn<int>("defects");
        QTest::newRow("ring on 189") << 189 << 115 << true << 0;
        QTest::newRow("ring on 220") << 220 << 150 << true << 0;
        QTest::newRow("ring on 160, faint solder") << 160 << 130 << true << 0;
        QTest::newRow("no ring on 189") << 189 << 115 << false << (ovRingDefect::Missing | ovRingDefect::Disconnected);
        QTest::newRow("no ring on 220") << 220 << 100 << false << (ovRingDefect::Missing | ovRingDefect::Disconnected);
    }
    void lightBoard()
    {
        QFETCH(int, background);
        QFETCH(int, solderGrey);
        QFETCH(bool, solder);
        QFETCH(int, defects);
        Ring ring;
        ring.background = background;
        ring.solderGrey = solderGrey;
        ring.solder = solder;
        ovRingResult r;
        QCOMPARE(ovInspectRing(drawRing(ring), ringParameters(), r), ovRingStatus::Ok);
        QVERIFY2(r.defects == defects, r.report.c_str());
        int empty = 0;
        // Zero and negative counts both go into the tally, because the continuity rule marks a
        // fragment with a negative result. Without solder it must reach the full 120.
        for (int count : r.fragmentResults)
            empty += count <= 0;
        QCOMPARE(empty, solder ? 0 : 120);
    }

    void tooDarkOrTooBrightIsNotInspected_data()
    {
        QTest::addColumn<int>("grey");
        QTest::newRow("5") << 5;
        QTest::newRow("255") << 255;
    }
    void tooDarkOrTooBrightIsNotInspected()
    {
        QFETCH(int, grey);
        ovRingResult r;
        QCOMPARE(ovInspectRing(cv::Mat(200, 200, CV_8UC1, cv::Scalar(grey)), ringParameters(), r),
                 ovRingStatus::UniformRegion);
        // A region refused as uniform still carries Missing, so a caller that looks only at the
        // defects doesn't take it for a good ring.
        QCOMPARE(r.defects, ovRingDefect::Missing);
        QVERIFY(r.report.empty());
    }

    void damagedParametersAreRefused_data()
    {
        QTest::addColumn<int>("fragments");
        QTest::addColumn<int>("radius");
        // Each row spoils one value and leaves the other at 120, so a refusal can be traced to
        // that value.
        QTest::newRow("no fragment") << 0 << 120;
        QTest::newRow("negative fragments") << -4 << 120;
        QTest::newRow("huge fragments") << 1000000 << 120;
        QTest::newRow("radius 0") << 120 << 0;
        QTest::newRow("huge radius") << 120 << 5000;
    }
    void damagedParametersAreRefused()
    {
        QFETCH(int, fragments);
        QFETCH(int, radius);
        ovRingParameters p = ringParameters(fragments);
        // With the automatic thickness on, the radius would be replaced
        // (sensitivityAdaptsOnlyWhenAsked sees 40 turn into 120), and the bad radii of the last
        // two rows would not be put to the test.
        p.thicknessAuto = false;
        p.localRadius = radius;
        ovRingResult r;
        QCOMPARE(ovInspectRing(drawRing(Ring()), p, r), ovRingStatus::BadParameter);
        QVERIFY(!r.message.empty());
    }

    void solderBalls_data()
    {
        QTest::addColumn<bool>("round");
        QTest::addColumn<bool>("matched");
        QTest::newRow("round ball") << true << true;
        QTest::newRow("splinter") << false << false;
    }
    void solderBalls()
    {
        QFETCH(bool, round);
        QFETCH(bool, matched);
        cv::Mat image = drawRing(Ring(), false);
        // The two shapes have nearly the same area: a disc of radius 4 covers about 50 pixels, the
        // bar 14 x 3 = 42. Both lie between 40 and 80, so roundness alone decides whether the ball
        // matches.
        if (round)
            cv::circle(image, cv::Point(100, 100), 4, cv::Scalar(50), cv::FILLED);
        else
            cv::rectangle(image, cv::Rect(93, 99, 14, 3), cv::Scalar(50), cv::FILLED);
        ovRingParameters p = ringParameters();
        p.inspectSolderBall = true;
        p.solderBallMinSize = 40; // round: >= 40 and roundness > 0.7; any shape: >= 80
        ovRingResult r;
        QCOMPARE(ovInspectRing(image, p, r), ovRingStatus::Ok);
        std::string sizes;
        for (double v : r.possibleBallSizes)
            sizes += std::to_string(v) + " ";
        QVERIFY2(r.possibleBallSizes.size() == 1, sizes.c_str());
        QVERIFY2(r.possibleBallSizes.front() >= 40 && r.possibleBallSizes.front() < 80, sizes.c_str());
        QCOMPARE(r.matchedBallSizes.size(), size_t(matched ? 1 : 0));
        QCOMPARE(bool(r.defects & ovRingDefect::SolderBall), matched);
        QVERIFY(r.report.find("Possible Solder Balls:\n0: size=") != std::string::npos);
        QCOMPARE(r.report.find("Size Matched Solder Balls:") != std::string::npos, matched);
        // The ball counts as solder in the mask.
        QCOMPARE(int(r.mask.at<uchar>(100, 100)), 0);

        // A ball under a rectangle tool is not looked at.
        p.exclusions = {cv::Rect(90, 90, 20, 20)};
        QCOMPARE(ovInspectRing(image, p, r), ovRingStatus::Ok);
        QVERIFY(r.possibleBallSizes.empty());
    }

    void continuity_data()
    {
        QTest::addColumn<QList<int>>("means");
        QTest::addColumn<QList<int>>("marked");
        // Eight fragments with the rule's defaults (window 3, step 6).
        QTest::newRow("even ring") << QList<int>{60, 60, 60, 60, 60, 60, 60, 60} << QList<int>{};
        // A fragment 6 levels above its neighbours is marked and one 5 levels above is not, so the
        // step itself already counts.
        QTest::newRow("one bright fragment") << QList<int>{60, 60, 60, 66, 60, 60, 60, 60} << QList<int>{3};
        QTest::newRow("5 levels brighter") << QList<int>{60, 60, 60, 65, 60, 60, 60, 60} << QList<int>{};
        // Fragment 3 is 6 levels above the fragments to its right, yet only the brighter fragment
        // 2 beside it is marked.
        QTest::newRow("brighter neighbour") << QList<int>{60, 60, 70, 66, 60, 60, 60, 60} << QList<int>{2};
        // An empty fragment marks the three on either side of it, counted round the ring: from 1
        // these are 6, 7, 0 and 2, 3, 4. Fragment 5 is four steps away in both directions and
        // stays unmarked.
        QTest::newRow("next to an empty one")
            << QList<int>{60, 0, 60, 60, 60, 60, 60, 60} << QList<int>{0, 1, 2, 3, 4, 6, 7};
    }
    void continuity()
    {
        QFETCH(QList<int>, means);
        QFETCH(QList<int>, marked);
        std::map<int, int> grey;
        std::vector<int> results;
        for (int k = 0; k < means.size(); ++k)
        {
            // An empty fragment has no entry in the map, as there is no grey to average; its
            // result of 0 tells the rule about it.
            if (means.at(k) > 0)
                grey[k] = means.at(k);
            results.push_back(means.at(k) > 0 ? 10 : 0);
        }
        // The two zeros ask for the default window and step.
        ovRingContinuity(grey, 0, 0, results);
        for (int k = 0; k < means.size(); ++k)
        {
            const bool isMarked = marked.contains(k);
            // A mark shows as a negative result. The empty fragment has a count of 0 and may keep
            // it, so 0 is accepted where a mark is expected.
            QVERIFY2((results[k] < 0 || (isMarked && results[k] == 0)) == isMarked, qPrintable(QString::number(k)));
        }
    }

    void conductorEntersFromTheTop()
    {
        Ring ring;
        cv::Mat image = drawRing(ring, false);
        // The trace runs from the top edge down to row 49, past the outer ellipse, whose top is at
        // row 35. Noise is added after it is drawn, so the trace carries noise as well.
        cv::rectangle(image, cv::Rect(92, 0, 16, 50), cv::Scalar(60), cv::FILLED);
        addNoise(image, 2.0, 4);
        ovRingResult r;
        QCOMPARE(ovInspectRing(image, ringParameters(), r), ovRingStatus::Ok);
        // Side 1 stands for the top; the closed ring without a conductor reports 0.
        QCOMPARE(r.entrySide, 1);
        QVERIFY(r.entryPosition >= 0 && r.entryPosition <= 100);
        // The trace near the top edge is no solder of the ring.
        for (int row = 0; row <= r.entryPosition + 1; ++row)
            QCOMPARE(int(r.mask.at<uchar>(row, 100)), 255);
    }

    void sensitivityAdaptsOnlyWhenAsked()
    {
        ovRingParameters p = ringParameters();
        p.fragmentsAuto = false;
        p.sensitivity = 0;
        p.thicknessAuto = false;
        p.localRadius = 40;
        ovRingResult r;
        QCOMPARE(ovInspectRing(drawRing(Ring()), p, r), ovRingStatus::Ok);
        QCOMPARE(r.sensitivity, 0);
        QCOMPARE(r.localRadius, 40);
        p.fragmentsAuto = true;
        p.thicknessAuto = true;
        // The parameters still ask for a radius of 40; the automatic thickness has to override it.
        QCOMPARE(ovInspectRing(drawRing(Ring()), p, r), ovRingStatus::Ok);
        QCOMPARE(r.localRadius, 120);
    }

    // Regions cut anywhere from the board (the ellipse whole, clipped, or off the region),
    // centres between pixels, flattened ellipses, small and large discs, both modes.
    void segmentationMatchesPlainPasses_data()
    {
        QTest::addColumn<int>("originX");
        QTest::addColumn<int>("originY");
        QTest::addColumn<double>("centreX");
        QTest::addColumn<double>("centreY");
        QTest::addColumn<float>("rx");
        QTest::addColumn<float>("ry");
        QTest::addColumn<int>("radius");
        QTest::addColumn<bool>("adapt");
        QTest::addColumn<bool>("invert");
        QTest::addColumn<double>("k");
        QTest::newRow("whole ring, adaptive")
            << 0 << 0 << 100.0 << 100.0 << 65.0f << 65.0f << 40 << true << false << 0.0;
        QTest::newRow("centre between pixels")
            << 0 << 0 << 99.5 << 100.37 << 64.5f << 70.25f << 30 << true << false << 0.0;
        QTest::newRow("flat ellipse, fixed k")
            << 0 << 0 << 100.0 << 100.0 << 80.0f << 20.0f << 12 << false << false << 0.07;
        // The ellipse begins at column 35 but the region at 60, so the left 25 columns of the
        // ellipse are cut off.
        QTest::newRow("clipped by the region")
            << 60 << 35 << 100.0 << 100.0 << 65.0f << 65.0f << 120 << true << true << 0.0;
        // No pixel lies in the ellipse, so the region becomes one grey and is shifted to 100. The
        // variance is 0, the first pass needs a grey of 90 or less and finds none, and X = 100
        // against Sf = 0 sends the search on.
        QTest::newRow("ellipse off the region")
            << 0 << 0 << 400.0 << 80.0 << 30.0f << 30.0f << 20 << true << false << 0.0;
        QTest::newRow("ellipse larger than the region")
            << 50 << 50 << 100.0 << 100.0 << 300.0f << 90.0f << 60 << false << true << 0.12;
        // A radius of 0 would be a zero divisor in an ellipse formula; both ways must still sort
        // the pixels alike.
        QTest::newRow("degenerate ellipse") << 0 << 0 << 100.0 << 100.0 << 0.0f << 40.0f << 8 << true << false << 0.0;
    }

    void segmentationMatchesPlainPasses()
    {
        QFETCH(int, originX);
        QFETCH(int, originY);
        QFETCH(double, centreX);
        QFETCH(double, centreY);
        QFETCH(float, rx);
        QFETCH(float, ry);
        QFETCH(int, radius);
        QFETCH(bool, adapt);
        QFETCH(bool, invert);
        QFETCH(double, k);
        ovRingParameters p = ringParameters();
        p.origin = cv::Point(originX, originY);
        p.geometry.outerCentre = cv::Point2d(centreX, centreY);
        p.geometry.outerRx = rx;
        p.geometry.outerRy = ry;
        Ring ring;
        ring.gaps = {{30.0, 70.0}};
        const cv::Mat board = drawRing(ring);
        // The intersection keeps the cut on the board, since taking a view beyond the edge of a
        // cv::Mat throws.
        const cv::Rect cut = cv::Rect(originX, originY, 140, 150) & cv::Rect(0, 0, board.cols, board.rows);
        // A cut of a cv::Mat shares its pixels, and both segmentations work in place, so each gets
        // its own copy of the same input.
        cv::Mat fast = board(cut).clone();
        cv::Mat plain = fast.clone();
        std::vector<std::string> fastLog, plainLog;
        const int fastK = ovPhaSegmentRing(fast, p, radius, k, invert, adapt, 0.5, &fastLog);
        const int plainK = plainPhaSegment(plain, p, radius, k, invert, adapt, 0.5, plainLog);
        QCOMPARE(fastK, plainK);
        // Comparing the logs checks the mean, deviation and k of every pass, so a difference shows
        // even where the final masks agree.
        QCOMPARE(fastLog, plainLog);
        QCOMPARE(cv::countNonZero(fast != plain), 0);
    }

    // A segmentation started from a diagnostics line of another one (same thread, while the
    // first still needs its working images) leaves the first one's result untouched.
    void nestedSegmentationKeepsItsOwnImages()
    {
        struct NestingSink : ovImagingDiagnostics::Sink
        {
            std::function<void()> onFirstLine;
            void showImage(const std::string&, const cv::Mat&) override {}
            void logLine(const std::string& text) override
            {
                if (onFirstLine && text.rfind("msk:", 0) == 0)
                {
                    // The callback is taken out before it runs. The nested segmentation sends its
                    // own "msk:" line to this same sink and would otherwise start another one
                    // without end; the local copy also keeps the function alive while it executes.
                    auto run = std::move(onFirstLine);
                    onFirstLine = nullptr;
                    run();
                }
            }
            void trace(const std::string&) override {}
            bool traceEnabled() const override { return false; }
        } sink;
        const ovRingParameters p = ringParameters();
        const cv::Mat board = drawRing(Ring());
        cv::Mat expected = board.clone();
        std::vector<std::string> expectedLog, log;
        const int expectedK = plainPhaSegment(expected, p, 40, 0.0, false, true, 0.0, expectedLog);

        // Size and greys differ from the outer region, so working images shared by the two runs
        // would spoil the outer result visibly.
        Ring other;
        other.side = 120;
        other.centre = cv::Point(60, 60);
        other.background = 200;
        cv::Mat inner = drawRing(other);
        sink.onFirstLine = [&]() { ovPhaSegmentRing(inner, p, 15, 0.0, false, true, 0.0); };
        ovImagingDiagnostics::setSink(&sink);
        cv::Mat region = board.clone();
        const int k = ovPhaSegmentRing(region, p, 40, 0.0, false, true, 0.0, &log);
        // The sink is a local object and a failing check returns from the function at once, so it
        // is taken off before the first check.
        ovImagingDiagnostics::setSink(nullptr);
        QVERIFY(!sink.onFirstLine); // the nested segmentation did run
        QCOMPARE(log, expectedLog);
        QCOMPARE(k, expectedK);
        QCOMPARE(cv::countNonZero(region != expected), 0);
    }

    void ellipseTests()
    {
        const ovRingParameters p = ringParameters();
        const ovRingGeometry& g = p.geometry;
        QVERIFY(g.insideInnerEllipse(100, 100, 0));
        // A point exactly on the inner or outer ellipse belongs to the band: 130 and 165 are in,
        // 166 is out.
        QVERIFY(!g.insideInnerEllipse(130, 100, 0));
        QVERIFY(g.inRingBand(130, 100, 0));
        QVERIFY(g.inRingBand(165, 100, 0));
        QVERIFY(!g.inRingBand(166, 100, 0));
        QVERIFY(g.outsideOuterEllipse(166, 100, 0));
        // A negative margin narrows the band from both sides.
        QVERIFY(!g.inRingBand(131, 100, -8));
        QVERIFY(g.inRingBand(140, 100, -8));
        QVERIFY(!g.inRingBand(160, 100, -8));
    }
};

QTEST_APPLESS_MAIN(tst_ringimaging)
#include "tst_ringimaging.moc"
