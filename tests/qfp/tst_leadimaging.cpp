// The lead routines of the imaging layer on synthetic packages: the QFP segmentation finds the
// leads of every side with their common inner ends, the inspection learns on a template and
// tells thin, fat and bridged leads, and the N-section routines find their sections, a missing
// one and a bridge.

#include "qfpTestBoard.h"

#include "board/engine/imaging/ovAutoThreshold.h"
#include "board/pintools/imaging/ovLeadInspection.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <random>

// Runs drawn boards through segmentation and inspection and compares the results with the geometry
// they were drawn from. The usual path is to segment a board, inspect it as the template, copy the
// measured areas and volumes into the leads, and then inspect a second board against them.
// Measurements are matched to leads by index, so the order of the leads must not change between
// these steps. Fixed noise seeds make each run repeatable. Qt Test needs cv::Rect2d declared as a
// metatype before it can be a data column.
Q_DECLARE_METATYPE(cv::Rect2d)

using namespace qfpTest;

namespace {
// The region is in image coordinates. For the default package the reach from the centre is 100 +
// 30 + 10 = 140, so the region starts at (60, 60) and is 280 px wide and high. The tests below
// subtract that corner to get into the region's own images.
ovQfpSegmentParameters segmentParameters(const Package& pkg)
{
    ovQfpSegmentParameters p;
    p.region = pkg.robot();
    p.threshold.smoothing = true;
    p.threshold.smoothingSize = 3;
    return p;
}

// Segments and then inspects the same drawn board as a template, and returns the leads with their
// learnt references filled in. An empty vector means that one of the two steps failed, so check
// the size before indexing where a failure should be reported clearly.
std::vector<ovLead> learn(const Package& pkg, bool twoSection = false)
{
    const cv::Mat board = pkg.draw();
    ovQfpSegmentParameters s = segmentParameters(pkg);
    s.twoSection = twoSection;
    ovQfpSegmentResult segmented;
    if (ovSegmentQfpLeads(board, s, segmented) != ovLeadStatus::Ok)
        return {};
    ovQfpInspectParameters p;
    p.region = s.region;
    // Segmentation and learning share one set of threshold settings; with different ones the
    // learnt areas would not belong to the blobs the rectangles were taken from.
    p.threshold = s.threshold;
    p.twoSection = twoSection;
    p.onTemplate = true;
    p.leads = segmented.leads;
    ovQfpInspectResult r;
    if (ovInspectQfpLeads(board, p, r) != ovLeadStatus::Ok)
        return {};
    std::vector<ovLead> leads = segmented.leads;
    // measured[i] belongs to leads[i] of the parameters. The outer values are copied too, for
    // leads that are split by a section line.
    for (size_t i = 0; i < leads.size(); ++i)
    {
        leads[i].area = r.measured[i].area;
        leads[i].volume = r.measured[i].volume;
        leads[i].outerArea = r.measured[i].outerArea;
        leads[i].outerVolume = r.measured[i].outerVolume;
    }
    return leads;
}

// The smoothing repeats that of learn, so that learnt and measured areas are comparable. With
// areaRatio set the limits are percentages of the learnt area: a default lead of 8 x 30 = 240 px
// passes between about 144 and 336 px.
ovQfpInspectParameters judging(const Package& pkg, const std::vector<ovLead>& leads)
{
    ovQfpInspectParameters p;
    p.region = pkg.robot();
    p.threshold.smoothing = true;
    p.threshold.smoothingSize = 3;
    p.checkSize = true;
    p.checkShort = true;
    p.areaRatio = true;
    p.areaMin[0] = p.areaMin[1] = 60;
    p.areaMax[0] = p.areaMax[1] = 140;
    p.leads = leads;
    return p;
}

// Stands for the offset that brings the threshold level to the board's own grey.
constexpr int AtBoardGrey = 1000;

// The index of the found lead that covers the drawn lead's centre.
int leadOver(const std::vector<ovLead>& leads, const cv::Rect& drawn)
{
    // The first rectangle holding the centre wins, and -1 means none does. On default packages the
    // answer is unique: boxes are 8 + 2 * 4 = 16 px across at a pitch of 20, which leaves 4 px
    // between neighbours.
    const cv::Point2d c(drawn.x + drawn.width / 2.0, drawn.y + drawn.height / 2.0);
    for (size_t i = 0; i < leads.size(); ++i)
        if (leads[i].rect.contains(c))
            return static_cast<int>(i);
    return -1;
}
} // namespace

class tst_leadimaging : public QObject
{
    Q_OBJECT

private slots:
    void fourSidesWithCommonInnerEnds()
    {
        Package pkg;
        // Leads of one side differ in length; their rectangles still end together at the body.
        pkg.length[Package::index(1, 2, pkg.perSide)] = 22;
        // This is index (3 - 1) * 8 + 5 = 21. Drawn leads start at the body edge, so a smaller
        // length moves the outer end inwards and leaves the inner end where it was.
        pkg.length[Package::index(3, 5, pkg.perSide)] = 24;
        ovQfpSegmentResult r;
        QCOMPARE(ovSegmentQfpLeads(pkg.draw(), segmentParameters(pkg), r), ovLeadStatus::Ok);
        QCOMPARE(int(r.leads.size()), 4 * pkg.perSide);

        const cv::Rect2d R = pkg.robot();
        const int half = pkg.body / 2;
        const cv::Point c = pkg.centre();
        for (int s = 1; s <= 4; ++s)
        {
            for (int k = 0; k < pkg.perSide; ++k)
            {
                const int i = leadOver(r.leads, pkg.lead(s, k));
                QVERIFY2(i >= 0, qPrintable(QStringLiteral("side %1 lead %2").arg(s).arg(k)));
                const ovLead& l = r.leads[i];
                QCOMPARE(l.side, s);
                QVERIFY(!l.hasSection);
                const cv::Rect d = pkg.lead(s, k);
                // Outer end at the robot's edge, inner end 4 px past the longest lead's end,
                // across the row 4 px beyond the lead on both sides.
                switch (s)
                {
                case 1:
                    // With the default sizes the box runs from x 60 to 200 - 100 + 4 = 104 and is
                    // 8 + 8 = 16 px high. It starts at the region's edge even for the lead
                    // shortened to 22 px.
                    QCOMPARE(l.rect.x, R.x);
                    QCOMPARE(l.rect.x + l.rect.width, double(c.x - half + 4));
                    QCOMPARE(l.rect.y, double(d.y - 4));
                    QCOMPARE(l.rect.height, double(d.height + 8));
                    break;
                case 2:
                    // The right side mirrors the left: the box runs from 200 + 100 - 4 = 296 to 60
                    // + 280 = 340.
                    QCOMPARE(l.rect.x, double(c.x + half - 4));
                    QCOMPARE(l.rect.x + l.rect.width, R.x + R.width);
                    break;
                case 3:
                    QCOMPARE(l.rect.y, R.y);
                    QCOMPARE(l.rect.y + l.rect.height, double(c.y - half + 4));
                    QCOMPARE(l.rect.x, double(d.x - 4));
                    QCOMPARE(l.rect.width, double(d.width + 8));
                    break;
                default:
                    QCOMPARE(l.rect.y, double(c.y + half - 4));
                    QCOMPARE(l.rect.y + l.rect.height, R.y + R.height);
                    break;
                }
            }
        }
    }

    void leadBrokenByAVoidIsOneLead()
    {
        Package pkg;
        cv::Mat board = pkg.draw();
        const cv::Rect lead = pkg.lead(1, 3);
        // The gap crosses the full width of the lead and leaves pieces of 12 and 14 px. Counted
        // apart they would give 33 leads instead of 32. The submatrix shares its pixels with
        // board, so setTo changes the board itself.
        board(cv::Rect(lead.x + 12, lead.y, 4, lead.height)).setTo(pkg.background);
        ovQfpSegmentResult r;
        QCOMPARE(ovSegmentQfpLeads(board, segmentParameters(pkg), r), ovLeadStatus::Ok);
        QCOMPARE(int(r.leads.size()), 4 * pkg.perSide);
    }

    void sectionLinesAcrossTheMiddle()
    {
        Package pkg;
        ovQfpSegmentParameters p = segmentParameters(pkg);
        p.twoSection = true;
        ovQfpSegmentResult r;
        QCOMPARE(ovSegmentQfpLeads(pkg.draw(), p, r), ovLeadStatus::Ok);
        QCOMPARE(int(r.leads.size()), 4 * pkg.perSide);
        for (const ovLead& l : r.leads)
        {
            QVERIFY(l.hasSection);
            // Leads on the left and right lie along x, so their section line is vertical at half
            // the box's width: a box from 60 to 104 is cut at x 82. For top and bottom leads the
            // line is horizontal at half the height.
            if (l.side <= 2)
            {
                QCOMPARE(l.sectionFrom, cv::Point2d(l.rect.x + l.rect.width / 2, l.rect.y));
                QCOMPARE(l.sectionTo, cv::Point2d(l.rect.x + l.rect.width / 2, l.rect.y + l.rect.height));
            }
            else
            {
                QCOMPARE(l.sectionFrom, cv::Point2d(l.rect.x, l.rect.y + l.rect.height / 2));
            }
        }
    }

    void centralMaskHidesTheBody()
    {
        // A dark die in the middle of the package is one large blob; the mask keeps it out and
        // bounds the inner ends.
        Package pkg;
        cv::Mat board = pkg.draw();
        const cv::Point c = pkg.centre();
        // The die covers 140 to 260 in both directions and is darker than the leads, so no
        // threshold that keeps the leads would drop it.
        cv::rectangle(board, cv::Rect(c.x - 60, c.y - 60, 120, 120), cv::Scalar(40), cv::FILLED);
        ovQfpSegmentParameters p = segmentParameters(pkg);
        p.centralMask = true;
        // Just inside the leads' inner ends, which it then bounds.
        p.mask = cv::Rect2d(c.x - 98, c.y - 98, 196, 196);
        ovQfpSegmentResult r;
        QCOMPARE(ovSegmentQfpLeads(board, p, r), ovLeadStatus::Ok);
        QCOMPARE(int(r.leads.size()), 4 * pkg.perSide);
        // Without the mask the inner end would lie at 200 - 100 + 4 = 104. The mask starts at 200
        // - 98 = 102, and the box has to stop there.
        for (const ovLead& l : r.leads)
            if (l.side == 1)
                QCOMPARE(l.rect.x + l.rect.width, p.mask.x);
    }

    void unusableRegions_data()
    {
        QTest::addColumn<cv::Rect2d>("region");
        QTest::addColumn<int>("status");
        QTest::newRow("left of the image") << cv::Rect2d(-1, 10, 100, 100) << int(ovLeadStatus::BadRegion);
        // Here x + width is 300 + 100 = 400, exactly the image width, and that is already refused.
        // A region starting at 0 is accepted, as the last row shows by getting as far as the
        // uniform check.
        QTest::newRow("touches the right edge") << cv::Rect2d(300, 10, 100, 100) << int(ovLeadStatus::BadRegion);
        QTest::newRow("5 px high") << cv::Rect2d(10, 10, 100, 5) << int(ovLeadStatus::BadRegion);
        QTest::newRow("one lead-free corner") << cv::Rect2d(0, 0, 40, 40) << int(ovLeadStatus::UniformRegion);
    }
    void unusableRegions()
    {
        QFETCH(cv::Rect2d, region);
        QFETCH(int, status);
        Package pkg;
        pkg.noise = 0;
        cv::Mat board = pkg.draw();
        // With the noise off and the corner painted over, the region holds one single grey, so
        // there are no two classes for a threshold to part.
        board(cv::Rect(0, 0, 40, 40)).setTo(255);
        ovQfpInspectParameters p;
        p.region = region;
        ovQfpInspectResult r;
        QCOMPARE(int(ovInspectQfpLeads(board, p, r)), status);
        ovQfpSegmentParameters s;
        s.region = region;
        ovQfpSegmentResult sr;
        const ovLeadStatus segmented = ovSegmentQfpLeads(board, s, sr);
        // Segmentation may answer with another status than inspection, but it must not hand out
        // leads together with a failure.
        QVERIFY(sr.leads.empty() || segmented == ovLeadStatus::Ok);
        // The region is still that of the row, which is itself unusable in some rows: the empty
        // image has to be reported first.
        QCOMPARE(ovInspectQfpLeads(cv::Mat(), p, r), ovLeadStatus::BadImage);
    }

    void regionImageAndThresholdAreThePlainOnes_data()
    {
        QTest::addColumn<bool>("smoothing");
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("shift");
        QTest::newRow("no smoothing") << false << 3 << 0.0;
        QTest::newRow("3") << true << 3 << 0.0;
        QTest::newRow("6 as 7, shifted region") << true << 6 << 3.5;
        QTest::newRow("31, reaching across the bands") << true << 31 << 1.25;
    }

    void regionImageAndThresholdAreThePlainOnes()
    {
        // The region is copied, smoothed and counted in bands of rows side by side: the grey
        // image and the automatic threshold must be those of the whole region done at once.
        QFETCH(bool, smoothing);
        QFETCH(int, size);
        QFETCH(double, shift);
        Package pkg;
        const cv::Mat board = pkg.draw();
        ovQfpInspectParameters p = judging(pkg, learn(pkg));
        // The fractional shift checks how the region is cut to whole pixels. With 3.5 it starts at
        // 63.5 and is 280 - 7 = 273 px high, and the box below truncates the start to 63.
        p.region.x += shift;
        p.region.y += shift;
        p.region.height -= 2 * shift;
        p.threshold.smoothing = smoothing;
        p.threshold.smoothingSize = size;
        ovQfpInspectResult r;
        QCOMPARE(ovInspectQfpLeads(board, p, r), ovLeadStatus::Ok);

        const cv::Rect box(static_cast<int>(p.region.x), static_cast<int>(p.region.y), static_cast<int>(p.region.width),
                           static_cast<int>(p.region.height));
        // The clone matters: on a submatrix GaussianBlur would take pixels from the board around
        // the box, whereas on a separate image it reflects the region's own border pixels.
        cv::Mat plain = board(box).clone();
        if (smoothing)
        {
            // GaussianBlur accepts only odd kernel sizes, so 6 becomes 7. The same number is
            // passed as the sigma.
            const int k = size % 2 == 0 ? size + 1 : size;
            cv::GaussianBlur(plain, plain, cv::Size(k, k), k, 0, cv::BORDER_REFLECT_101);
        }
        QCOMPARE(r.roi.size(), plain.size());
        QCOMPARE(cv::countNonZero(r.roi != plain), 0);
        const int t1 = minimumThreshold(plain, 256), t2 = huangThreshold(plain, 256);
        // The level is the lower of the two automatic thresholds, and 255 if neither is usable.
        // Values up to 10, including the -1 of a failed search, are ignored. The second gets 1
        // added: 120 and 100 give 101, while 120 and 130 stay at 120.
        int level = 255;
        if (t1 > 10 && t1 < 255)
            level = t1;
        if (t2 > 10 && t2 < level)
            level = t2 + 1;
        QCOMPARE(r.globalThreshold, level);
    }

    void segmentedRegionIsThePlainThresholdWithoutTheBody_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("smoothing");
        QTest::newRow("automatic level") << 0 << true;
        QTest::newRow("raised, not smoothed") << 60 << false;
        QTest::newRow("lowered") << -40 << true;
        // Offsets of 255 either way push the level to the ends of the grey range or past them,
        // where hardly any or nearly all pixels become object.
        QTest::newRow("below every grey") << -255 << true;
        QTest::newRow("above every grey") << 255 << false;
        // Many pixels lie exactly at the level.
        QTest::newRow("at the board's grey") << int(AtBoardGrey) << false;
    }

    void segmentedRegionIsThePlainThresholdWithoutTheBody()
    {
        // Off the template the region is thresholded with the body between the leads' inner
        // ends left out: the result must be the plain binary threshold at the level used, with
        // that body all background.
        QFETCH(int, offset);
        QFETCH(bool, smoothing);
        Package pkg;
        const std::vector<ovLead> leads = learn(pkg);
        QCOMPARE(int(leads.size()), 4 * pkg.perSide);
        Package board = pkg;
        // Another seed gives the same leads with other noise, so the inspected board is not the
        // very image the references were learnt on.
        board.seed = 9;
        ovQfpInspectParameters p = judging(pkg, leads);
        p.threshold.smoothing = smoothing;
        p.threshold.offset = offset;
        ovQfpInspectResult r;
        // The level is known only after a run. The first run with offset 0 reads it, and the
        // offset is then set to the difference: an automatic level of 120 would need 190 - 120 =
        // 70 to reach the board's grey.
        if (offset == AtBoardGrey)
        {
            p.threshold.offset = 0;
            QCOMPARE(ovInspectQfpLeads(board.draw(), p, r), ovLeadStatus::Ok);
            p.threshold.offset = board.background - r.globalThreshold;
        }
        QCOMPARE(ovInspectQfpLeads(board.draw(), p, r), ovLeadStatus::Ok);
        if (offset == AtBoardGrey)
            QVERIFY(cv::countNonZero(r.roi == r.globalThreshold) > 1000);

        cv::Mat expected;
        // THRESH_BINARY gives 255 only above the level, so a pixel exactly at it stays 0 and
        // counts as object. The row at the board's grey would expose a comparison that treats
        // equal pixels the other way.
        cv::threshold(r.roi, expected, r.globalThreshold, 255, cv::THRESH_BINARY);
        // Each bound takes the inner end farthest from the package centre. With common inner ends
        // at 104 and 296 and the region starting at 60, the body is 192 px square at (44, 44) in
        // the region's image.
        double e1 = 1e9, e2 = -1e9, e3 = 1e9, e4 = -1e9;
        for (const ovLead& l : leads)
        {
            if (l.side == ovLeadSide::Left)
                e1 = std::min(e1, l.rect.x + l.rect.width);
            else if (l.side == ovLeadSide::Right)
                e2 = std::max(e2, l.rect.x);
            else if (l.side == ovLeadSide::Top)
                e3 = std::min(e3, l.rect.y + l.rect.height);
            else
                e4 = std::max(e4, l.rect.y);
        }
        const cv::Rect2d& R = p.region;
        const cv::Rect body(static_cast<int>(e1 - R.x), static_cast<int>(e3 - R.y), static_cast<int>(e2 - e1),
                            static_cast<int>(e4 - e3));
        QVERIFY(body.width > 0 && body.height > 0);
        expected(body).setTo(255);
        QCOMPARE(r.segmented.size(), expected.size());
        QCOMPARE(cv::countNonZero(r.segmented != expected), 0);
    }

    void templateLearnsAndJudgesNothing()
    {
        Package pkg;
        pkg.bridgedToNext.insert(Package::index(1, 3, pkg.perSide));
        const std::vector<ovLead> leads = learn(pkg);
        // Leads 3 and 4 of the left side are joined by the bridge, which makes 32 - 1 = 31.
        QCOMPARE(int(leads.size()), 4 * pkg.perSide - 1); // the bridged pair is one blob
        for (const ovLead& l : leads)
        {
            // A lead without object pixels is recorded with an area and volume of 1, so only a
            // value above 1 proves that something was learnt.
            QVERIFY(l.area > 1);
            QVERIFY(l.volume > 1);
        }
    }

    void thinFatAndBridgedLeads_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("bridge");
        QTest::addColumn<int>("flags");
        QTest::newRow("as the template") << 8 << false << 0;
        // A width of 3 instead of 8 px leaves about 38 percent of the area, below the limit of 60.
        // The 14 px of the next row make 175 percent, above 140, and still fit into the 16 px box
        // without touching a neighbour.
        QTest::newRow("thin") << 3 << false << ovLeadDefect::LessLead;
        QTest::newRow("fat") << 14 << false << ovLeadDefect::OverLead;
        // The flags must be Short alone: the bridge adds only a few pixels to each box of about
        // 240, which keeps both areas below the upper limit.
        QTest::newRow("bridged") << 8 << true << ovLeadDefect::Short;
    }
    void thinFatAndBridgedLeads()
    {
        QFETCH(int, width);
        QFETCH(bool, bridge);
        QFETCH(int, flags);
        Package pkg;
        const std::vector<ovLead> leads = learn(pkg);
        QCOMPARE(int(leads.size()), 4 * pkg.perSide);

        Package board = pkg;
        board.seed = 7;
        const int side = 4, k = 3;
        board.width[board.index(side, k)] = width;
        if (bridge)
            board.bridgedToNext.insert(board.index(side, k));
        ovQfpInspectResult r;
        QCOMPARE(ovInspectQfpLeads(board.draw(), judging(pkg, leads), r), ovLeadStatus::Ok);
        QCOMPARE(r.defects, flags);
        const int changed = leadOver(leads, pkg.lead(side, k));
        const int next = leadOver(leads, pkg.lead(side, k + 1));
        for (size_t i = 0; i < leads.size(); ++i)
        {
            // A bridge spoils both leads it joins, while a wrong width spoils only its own. The
            // remaining leads must stay good, so a defect that spreads to a neighbour fails here.
            const bool expected = flags != 0 && (int(i) == changed || (bridge && int(i) == next));
            QCOMPARE(r.measured[i].ng, expected);
            QVERIFY(r.measured[i].measured);
        }
        if (bridge)
        {
            QCOMPARE(int(r.shorts.size()), 1);
            // The pair holds indexes into the leads, with the lead the bridge starts from first.
            QCOMPARE(r.shorts.front(), std::make_pair(changed, next));
        }
        // The body between the rows is whitened; the leads are not.
        const cv::Rect2d R = pkg.robot();
        const cv::Point c = pkg.centre();
        QCOMPARE(int(r.segmented.at<uchar>(int(c.y - R.y), int(c.x - R.x))), 255);
    }

    void missingLeadIsLessLeadAndCountsOnePixel()
    {
        Package pkg;
        const std::vector<ovLead> leads = learn(pkg);
        Package board = pkg;
        board.absent.insert(board.index(2, 0));
        ovQfpInspectResult r;
        QCOMPARE(ovInspectQfpLeads(board.draw(), judging(pkg, leads), r), ovLeadStatus::Ok);
        const int i = leadOver(leads, pkg.lead(2, 0));
        // An absent lead is still measured, with 1 in place of 0. That is far below 60 percent of
        // the learnt area, so it is reported as LessLead; the N-section inspection has a flag of
        // its own for this case.
        QCOMPARE(r.measured[i].area, 1.0);
        QCOMPARE(r.measured[i].volume, 1.0);
        QVERIFY(r.measured[i].ng);
        QCOMPARE(r.defects, ovLeadDefect::LessLead);
    }

    void neverLearntReferenceIsOverLead()
    {
        Package pkg;
        std::vector<ovLead> leads = learn(pkg);
        // With a reference of 0 there is no percentage to compute. The lead has to be rejected as
        // too large, not passed for want of a reference.
        leads[0].area = 0; // never measured on the template
        ovQfpInspectResult r;
        QCOMPARE(ovInspectQfpLeads(pkg.draw(), judging(pkg, leads), r), ovLeadStatus::Ok);
        QVERIFY(r.measured[0].ng);
        QCOMPARE(r.defects, ovLeadDefect::OverLead);
    }

    void damagedLeadRectanglesAreNotMeasured()
    {
        Package pkg;
        std::vector<ovLead> leads = learn(pkg);
        leads[0].rect.x = 1e300; // as a damaged template may hold
        leads[1].rect.width = -20;
        // Three kinds of damage: a value no int can hold, a negative width, and NaN, for which
        // every ordering comparison is false, so that a test such as y < 0 does not catch it.
        leads[2].rect.y = std::nan("");
        ovQfpInspectParameters p = judging(pkg, leads);
        ovQfpInspectResult r;
        QCOMPARE(ovInspectQfpLeads(pkg.draw(), p, r), ovLeadStatus::Ok);
        // Leads that cannot be measured are skipped without being judged, so they add nothing to
        // the defects. A caller has to look at measured to tell them from good ones.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!r.measured[i].measured && !r.measured[i].ng);
        QVERIFY(r.measured[3].measured);
        QCOMPARE(r.defects, 0);
    }

    void outerVolumeIsTheOuterPartsMean()
    {
        // One left lead: its outer part (200 px) dark grey, its inner part (100 px) black. The
        // outer mean volume comes from the outer pixels alone.
        cv::Mat board(120, 200, CV_8UC1, cv::Scalar(220));
        board(cv::Rect(40, 50, 20, 10)).setTo(30); // outer part
        board(cv::Rect(60, 50, 10, 10)).setTo(0);  // inner part
        ovQfpInspectParameters p;
        p.region = cv::Rect2d(30, 20, 140, 70);
        p.threshold.offset = 0;
        p.twoSection = true;
        p.onTemplate = true;
        ovLead l;
        l.side = ovLeadSide::Left;
        l.rect = cv::Rect2d(30, 46, 60, 18);
        l.hasSection = true;
        // The line at x 60 runs exactly between the two drawn parts, so on the left side the 20 x
        // 10 px before it are outer and the 10 x 10 px after it are inner.
        l.sectionFrom = cv::Point2d(60, 46);
        l.sectionTo = cv::Point2d(60, 64);
        p.leads = {l};
        ovQfpInspectResult r;
        QCOMPARE(ovInspectQfpLeads(board, p, r), ovLeadStatus::Ok);
        const ovLeadMeasurement& m = r.measured[0];
        // A level of 30 is allowed, since pixels equal to the level still count as object; at 220
        // the board itself would become object too.
        QVERIFY(r.globalThreshold >= 30 && r.globalThreshold < 220);
        // With a section line, area and volume describe the inner part only. A mean over all 300
        // px would mix the greys 0 and 30 and match neither expected volume.
        QCOMPARE(m.area, 100.0);
        QCOMPARE(m.outerArea, 200.0);
        QCOMPARE(m.volume, std::trunc(ovLeadPixelVolume(0)));
        QCOMPARE(m.outerVolume, std::trunc(ovLeadPixelVolume(30)));
    }

    void boundaryCheckFindsSolderBesideALead()
    {
        Package pkg;
        const std::vector<ovLead> leads = learn(pkg);
        cv::Mat board = pkg.draw();
        const cv::Rect lead = pkg.lead(3, 2);
        // A splash reaching from the lead's side past the lead's box (but hardly into the
        // neighbour's).
        cv::rectangle(board, cv::Rect(lead.x + lead.width, lead.y + 10, 8, 6), cv::Scalar(50), cv::FILLED);
        // The lead's box spans columns 162 to 177 and the splash 174 to 181. Grown by 1, the box
        // has its border at column 178, which the splash crosses. The neighbour's window begins at
        // 181 and takes in one column of 6 px, too few to count.
        ovQfpInspectParameters p = judging(pkg, leads);
        p.checkSize = false;
        p.checkShort = false;
        p.checkBoundary = true;
        p.boundaryOffset = 1;
        ovQfpInspectResult r;
        QCOMPARE(ovInspectQfpLeads(board, p, r), ovLeadStatus::Ok);
        QCOMPARE(r.defects, ovLeadDefect::ShapeError);
        QVERIFY(r.measured[leadOver(leads, lead)].ng);
    }

    void minimumThresholdIsTheEnginesOne_data()
    {
        QTest::addColumn<int>("family");
        QTest::newRow("3 to 10 bins") << 0;
        QTest::newRow("up to 32 bins") << 1;
        QTest::newRow("filled at both ends") << 2;
        QTest::newRow("rising to the top") << 3;
        QTest::newRow("peak next to the top") << 4;
        QTest::newRow("sparse, 220 bins") << 5;
        QTest::newRow("more bins than levels") << 6;
    }

    void minimumThresholdIsTheEnginesOne()
    {
        // Several smoothing passes run interleaved: the level must be the one the plain pass
        // after pass finds, on counts that lean on the first and last bins (smoothed apart
        // from the others) and on counts that take many passes or never get two peaks.
        QFETCH(int, family);
        // The generator is seeded per family and its sequence is fixed by the C++ standard, so a
        // reported count leads back to the same numbers on every platform.
        std::mt19937 rng(static_cast<unsigned>(family) + 1);
        for (int n = 0; n < 300; ++n)
        {
            long long levels[256] = {};
            int bins = 256;
            switch (family)
            {
            case 0:
                bins = 3 + static_cast<int>(rng() % 8);
                for (int g = 0; g < bins; ++g)
                    levels[g] = rng() % 1000;
                break;
            case 1:
                bins = 3 + static_cast<int>(rng() % 30);
                for (int g = 0; g < bins; ++g)
                    levels[g] = rng() % 1000;
                break;
            case 2:
                for (int g = 0; g < 6; ++g)
                    levels[g] = rng() % 100000;
                for (int g = 250; g < 256; ++g)
                    levels[g] = rng() % 100000;
                break;
            case 3:
                bins = 4 + static_cast<int>(rng() % 12);
                for (int g = 0; g < bins - 1; ++g)
                    levels[g] = 1000 + g * static_cast<long long>(rng() % 500);
                // Adding to the first bin after the loop can put a second peak right at the lower
                // end, where a bin has no left neighbour to be smoothed with.
                levels[0] += rng() % 3000;
                break;
            case 4:
                bins = 4 + static_cast<int>(rng() % 12);
                levels[0] = rng() % 1000;
                for (int g = 1; g < bins - 1; ++g)
                    levels[g] = rng() % 50;
                levels[bins - 2] += 500 + rng() % 1000;
                break;
            case 5:
                // Counts are filled in up to 255 although only 220 bins are passed, so the
                // function's answer must agree with the engine's while entries beyond the given
                // bins are not zero.
                bins = 220;
                for (int g = 0; g < 256; ++g)
                    levels[g] = rng() % 4 == 0 ? rng() % 1000 : 0;
                break;
            default:
                // bins runs from 257 to 296 while levels has 256 entries, so bins alone must not
                // be used as the bound for reading the array.
                bins = 257 + static_cast<int>(rng() % 40);
                for (int g = 0; g < 256; ++g)
                    levels[g] = rng() % 7 == 0 ? rng() % 5000 : 0;
                break;
            }
            const int expected = minimumThresholdOfLevels(levels, bins);
            const int found = ovLeadMinimumThreshold(levels, bins);
            QVERIFY2(
                found == expected,
                qPrintable(
                    QStringLiteral("count %1 of %2 bins: %3 instead of %4").arg(n).arg(bins).arg(found).arg(expected)));
        }
        long long none[256] = {};
        // Too few bins and a missing array both answer -1, the value that the level selection
        // above discards.
        QCOMPARE(ovLeadMinimumThreshold(none, 2), -1);
        QCOMPARE(ovLeadMinimumThreshold(nullptr, 256), -1);
    }

    void boundaryWindowCountsBlobsOnItsBorder_data()
    {
        QTest::addColumn<QChar>("border");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("violated");
        // Shapes across the window's border: u counts pixels outwards from the border line
        // (0 on it, below 0 inside the window), w along it.
        const struct
        {
            // The name is both the row's label and the key by which the test picks the pixels to
            // draw. A name that matches no branch there falls through to the corner to corner
            // shape, so change both places together.
            const char* name;
            bool violated;
        } shapes[] = {{"16 reaching it", true},
                      {"15 reaching it", false},
                      {"16 inside", false},
                      {"16 across it, 12 in the window", false},
                      {"8 on it and 8 inside, corner to corner", true}};
        for (const QChar border : {QChar('L'), QChar('R'), QChar('T'), QChar('B')})
            for (const auto& s : shapes)
                QTest::addRow("%c: %s", border.toLatin1(), s.name)
                    << border << QString::fromLatin1(s.name) << s.violated;
    }

    void boundaryWindowCountsBlobsOnItsBorder()
    {
        // Only a blob of 16 pixels or more (8-connected, counted inside the window) that has a
        // pixel on the border of the lead's window grown by the offset spoils the lead's shape.
        QFETCH(QChar, border);
        QFETCH(QString, shape);
        QFETCH(bool, violated);
        Package pkg;
        const std::vector<ovLead> leads = learn(pkg);
        // Left and right borders beside a top lead, top and bottom ones beside a left lead.
        const bool across = border == 'L' || border == 'R';
        const cv::Rect drawn = pkg.lead(across ? 3 : 1, 3);
        const int lead = leadOver(leads, drawn);
        QVERIFY(lead >= 0);
        ovQfpInspectParameters p = judging(pkg, leads);
        p.threshold.smoothing = false; // single pixels must stay
        p.checkSize = false;
        p.checkShort = false;
        p.checkBoundary = true;
        p.boundaryOffset = 5;
        const cv::Rect2d& r = leads[lead].rect;
        const cv::Rect2d& R = p.region;
        // Rebuilds the window in image coordinates: the box is grown by 5, its start is held at
        // the region's edge and the result is moved back by the region's corner. For the top lead,
        // the box from 182 with a width of 16 gives columns 177 to 202. The last pixel is start +
        // size - 1, since both ends are inclusive here.
        const int left = std::max(0, static_cast<int>(r.x - R.x - 5)) + static_cast<int>(R.x);
        const int top = std::max(0, static_cast<int>(r.y - R.y - 5)) + static_cast<int>(R.y);
        const int right = left + static_cast<int>(r.width + 10) - 1;
        const int bottom = top + static_cast<int>(r.height + 10) - 1;
        const cv::Point centre(drawn.x + drawn.width / 2, drawn.y + drawn.height / 2);

        std::vector<cv::Point> uw;
        // Both ranges include their ends: u -3 to 0 and w 0 to 3 give 4 x 4 = 16 px, and u -2 to 0
        // with w 0 to 4 gives 15. In the shape across the border the row u = 1 lies outside, which
        // leaves 12 to be counted.
        auto block = [&](int u0, int u1, int w0, int w1) {
            for (int u = u0; u <= u1; ++u)
                for (int w = w0; w <= w1; ++w)
                    uw.emplace_back(u, w);
        };
        if (shape == "16 reaching it")
            block(-3, 0, 0, 3);
        else if (shape == "15 reaching it")
            block(-2, 0, 0, 4);
        else if (shape == "16 inside")
            block(-4, -1, 0, 3);
        else if (shape == "16 across it, 12 in the window")
            block(-2, 1, 0, 3);
        else
        {
            block(-1, 0, 0, 3);
            // The two blocks meet only diagonally, between (-1, 3) and (-2, 4). With
            // 4-connectivity they would be two blobs of 8 px and neither would reach 16.
            block(-3, -2, 4, 7);
        }
        cv::Mat board = pkg.draw();
        for (const cv::Point& q : uw)
        {
            cv::Point at;
            switch (border.toLatin1())
            {
            case 'L':
                // Outwards means smaller x at the left border and smaller y at the top one, hence
                // the minus there and the plus at the right and bottom. The 2 places the shape
                // around the middle of the lead.
                at = cv::Point(left - q.x, centre.y - 2 + q.y);
                break;
            case 'R':
                at = cv::Point(right + q.x, centre.y - 2 + q.y);
                break;
            case 'T':
                at = cv::Point(centre.x - 2 + q.y, top - q.x);
                break;
            default:
                at = cv::Point(centre.x - 2 + q.y, bottom + q.x);
                break;
            }
            board.at<unsigned char>(at) = 50;
        }
        ovQfpInspectResult res;
        QCOMPARE(ovInspectQfpLeads(board, p, res), ovLeadStatus::Ok);
        QCOMPARE(res.measured[lead].defects, violated ? ovLeadDefect::ShapeError : 0);
        // The whole result must agree as well, because windows of neighbouring leads overlap: at
        // the right border the next window starts at column 197. The shape lying inside covers 198
        // to 201 and so touches the border of neither window.
        QCOMPARE(res.defects, violated ? ovLeadDefect::ShapeError : 0);
    }

    void nSectionsFoundAndJudged_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::newRow("side by side") << true;
        QTest::newRow("one above another") << false;
    }
    void nSectionsFoundAndJudged()
    {
        QFETCH(bool, horizontal);
        Sections sec;
        // Swapping the image sides makes room for the row along y; the sections and the region
        // follow from horizontal, cols and rows.
        sec.horizontal = horizontal;
        if (!horizontal)
            std::swap(sec.cols, sec.rows);
        ovNSectionSegmentParameters sp;
        sp.region = sec.robot();
        ovNSectionSegmentResult found;
        QCOMPARE(ovSegmentNSections(sec.draw(), sp, found), ovLeadStatus::Ok);
        QCOMPARE(found.horizontal, horizontal);
        QVERIFY(!found.countError);
        QCOMPARE(int(found.leads.size()), sec.count);
        std::vector<ovLead> leads = found.leads;
        // Sorting along the row makes index i the drawn section i, which the pair (1, 2) and
        // measured[2] further down rely on. Nothing is assumed about the order in which the
        // sections are found.
        std::sort(leads.begin(), leads.end(), [&](const ovLead& a, const ovLead& b) {
            return horizontal ? a.rect.x < b.rect.x : a.rect.y < b.rect.y;
        });
        for (int i = 0; i < sec.count; ++i)
        {
            // The sides serve only to tell the direction here: sections side by side are all
            // marked Top, those one above another all Left.
            QCOMPARE(leads[i].side, horizontal ? ovLeadSide::Top : ovLeadSide::Left);
            const cv::Rect s = sec.section(i);
            QVERIFY(leads[i].rect.contains(cv::Point2d(s.x + s.width / 2.0, s.y + s.height / 2.0)));
        }

        ovNSectionInspectParameters p;
        p.region = sp.region;
        p.horizontal = found.horizontal;
        p.onTemplate = true;
        // The template run must come before the judging run, as it supplies the areas and volumes
        // that the limits are applied to. A section is drawn with 12 x 14 = 168 px, so more than
        // 100 shows that a real blob was measured.
        p.leads = leads;
        ovNSectionInspectResult learnt;
        QCOMPARE(ovInspectNSections(sec.draw(), p, learnt), ovLeadStatus::Ok);
        QCOMPARE(learnt.defects, 0);
        for (size_t i = 0; i < leads.size(); ++i)
        {
            QVERIFY(learnt.measured[i].area > 100);
            leads[i].area = learnt.measured[i].area;
            leads[i].volume = learnt.measured[i].volume;
        }

        p.onTemplate = false;
        p.leads = leads;
        p.checkSize = true;
        p.checkShort = true;
        p.areaMin = 60;
        p.areaMax = 140;
        Sections same = sec;
        same.seed = 11;
        ovNSectionInspectResult good;
        QCOMPARE(ovInspectNSections(same.draw(), p, good), ovLeadStatus::Ok);
        QCOMPARE(good.defects, 0);

        Sections bridged = same;
        bridged.bridgedToNext.insert(1);
        ovNSectionInspectResult shorted;
        QCOMPARE(ovInspectNSections(bridged.draw(), p, shorted), ovLeadStatus::Ok);
        // Only the Short bit is tested, because the bridge also adds pixels to both sections and
        // may change their size verdict.
        QVERIFY(shorted.defects & ovLeadDefect::Short);
        QCOMPARE(int(shorted.shorts.size()), 1);
        QCOMPARE(shorted.shorts.front(), std::make_pair(1, 2));

        // A section with no object pixel at all is missing, not good.
        Sections gap = same;
        gap.absent.insert(2);
        ovNSectionInspectResult missing;
        QCOMPARE(ovInspectNSections(gap.draw(), p, missing), ovLeadStatus::Ok);
        // The exact comparison shows that Missing takes the place of LessLead here and is not
        // added to it, although the area of 1 would also fall below the lower limit.
        QCOMPARE(missing.defects, ovLeadDefect::Missing);
        QVERIFY(missing.measured[2].ng);
        QCOMPARE(missing.measured[2].area, 1.0);
        QCOMPARE(missing.measured[2].volume, 1.0);
    }

    void nSectionsWithoutSectionsIsCountError()
    {
        Sections sec;
        sec.count = 0;
        ovNSectionSegmentParameters sp;
        sp.region = sec.robot();
        ovNSectionSegmentResult found;
        // Finding nothing is a valid outcome with status Ok; the caller learns of it through
        // countError and the empty leads.
        QCOMPARE(ovSegmentNSections(sec.draw(), sp, found), ovLeadStatus::Ok);
        QVERIFY(found.countError);
        QVERIFY(found.leads.empty());
        QVERIFY(!found.horizontal);
        // Sauvola's method divides the local deviation by this range, so 0 has to be refused
        // before any threshold is computed.
        sp.sauvolaRange = 0;
        QCOMPARE(ovSegmentNSections(sec.draw(), sp, found), ovLeadStatus::BadParameter);
    }
};

QTEST_APPLESS_MAIN(tst_leadimaging)
#include "tst_leadimaging.moc"
