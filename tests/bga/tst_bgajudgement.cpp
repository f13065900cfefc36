// The BGA judgement on its own: synthetic boards as OpenCV matrices, pins as plain structs,
// no robot, scene or application. A template run gives the references; boards with each kind
// of defect are judged against them; damaged parameters are refused; one thread and many give
// the same result; and the geometry behind the short check holds at the edges.

#include "board/pintools/imaging/ovb_BGA_Judgement.h"

#include <QtTest>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <limits>
#include <sstream>

namespace {
// A grid of dark balls on a lighter, slightly noisy background.
struct Board
{
    int rows = 320;
    int cols = 320;
    int gridRows = 5;
    int gridCols = 5;
    int pitch = 40;
    cv::Point origin = cv::Point(80, 80); // centre of ball (0, 0)
    int radius = 9;
    int background = 190;
    int ball = 60;

    // Columns run along x and rows along y, so with the default grid ball (1, 2) is centred at (80
    // + 2 * 40, 80 + 1 * 40) = (160, 120).
    cv::Point centre(int r, int c, cv::Point shift = cv::Point()) const
    {
        return origin + cv::Point(c * pitch, r * pitch) + shift;
    }
    // Row by row: ball (1, 2) is 1 * 5 + 2 = 7. The radii given to draw() and the pins built by
    // templateInput() follow this order, so one index finds a ball in both.
    int index(int r, int c) const { return r * gridCols + c; }
    ovbRectF region() const
    {
        // Half a pitch is kept around the outer ball centres. The default board gives x and y from
        // 60 to 260, well inside the 320 by 320 image.
        return ovbRectF(origin.x - pitch / 2, origin.y - pitch / 2, gridCols * pitch, gridRows * pitch);
    }
    // Per-ball radius (0: no ball); empty means the board's radius everywhere.
    cv::Mat draw(cv::Point shift = cv::Point(), const std::vector<int>& radii = {}) const
    {
        cv::Mat image(rows, cols, CV_8UC1, cv::Scalar(background));
        for (int r = 0; r < gridRows; ++r)
            for (int c = 0; c < gridCols; ++c)
            {
                const int radius_ = radii.empty() ? radius : radii[static_cast<size_t>(index(r, c))];
                if (radius_ > 0)
                    cv::circle(image, centre(r, c, shift), radius_, cv::Scalar(ball), cv::FILLED, cv::LINE_8);
            }
        // Signed 16-bit, because the noise goes below zero; the last conversion back to 8 bits
        // clips the sum to 0..255.
        cv::Mat noise(image.size(), CV_16S);
        // The seed is fixed, so boards of the same size carry the same noise and a difference
        // between two results never comes from chance.
        cv::RNG rng(7);
        rng.fill(noise, cv::RNG::NORMAL, 0.0, 3.0);
        cv::Mat sum;
        image.convertTo(sum, CV_16S);
        sum += noise;
        sum.convertTo(image, CV_8U);
        return image;
    }
};

// The robot's defaults for a ball array.
ovbBGAParameters defaults()
{
    // Fields not set here keep the values the structure gives them. Tests change what they need on
    // the returned copy before they build the template input.
    ovbBGAParameters p;
    p.segmentation.globalThreshold = true;
    p.segmentation.levels = 200;
    p.segmentation.smoothing = true;
    p.segmentation.smoothingKernel = 3;
    p.segmentation.smoothingIterations = 3;
    p.backgroundLimit = 200;
    p.inspectSize = true;
    p.useAreaRatio = true;
    p.useVolumeRatio = true;
    p.inspectShorts = true;
    p.inspectSolderBalls = true;
    p.solderBallMinSize = 16;
    return p;
}

// A run of the judgement on a board: the 8-bit image is cut to the region as the robot cuts it.
ovbBGAStatus judge(const cv::Mat& image, const ovbBGAInput& input, ovbBGAResult& result,
                   cv::Mat* segmentedOut = nullptr)
{
    const ovbRectF& R = input.region;
    const cv::Rect cut =
        cv::Rect(int(R.x), int(R.y), int(R.width), int(R.height)) & cv::Rect(0, 0, image.cols, image.rows);
    // Both matrices are copies of their own: the judgement writes its segmentation over the second
    // one, and neither the board nor the raw pixels may change with it.
    const cv::Mat raw = image(cut).clone();
    cv::Mat segmented = raw.clone();
    const ovbBGAStatus status = ovbJudgeBGA(raw, segmented, input, result);
    if (segmentedOut)
        *segmentedOut = segmented;
    return status;
}

// Pins over every ball of the board, their windows 7 px beyond the ball as the robot builds
// them, made references by a template run.
ovbBGAInput templateInput(const Board& b, const ovbBGAParameters& parameters, ovbBGAResult* templateResult = nullptr)
{
    // The input starts out as a template run and is turned into an inspection input at the end.
    // The pins are stored in the order of Board::index(), with an id one higher than their index.
    ovbBGAInput in;
    in.onTemplate = true;
    in.region = b.region();
    in.parameters = parameters;
    for (int r = 0; r < b.gridRows; ++r)
        for (int c = 0; c < b.gridCols; ++c)
        {
            const cv::Point centre = b.centre(r, c);
            ovbBGAPin pin;
            pin.id = b.index(r, c) + 1;
            // A ball covers 2 * 9 + 1 = 19 pixels, and 7 on either side make 33. For a centre at
            // 80 the window runs from 63.5 to 96.5; the next one starts at 103.5, so windows of
            // neighbours do not touch.
            const double side = 2 * b.radius + 1 + 14;
            pin.box = ovbRectF(centre.x - b.radius - 7.5, centre.y - b.radius - 7.5, side, side);
            pin.checkShort = true;
            // With the ratio checks on, these limits are percentages of the reference, not pixels:
            // a good ball has more than 253 pixels and still passes. By squared radius, a ball of
            // radius 5 has about 31 % of the area of one of radius 9, and radius 13 about 209 %,
            // so both lie well outside 60 to 150.
            pin.areaMin = 60.0;
            pin.areaMax = 150.0;
            pin.volumeMin = 50.0;
            pin.volumeMax = 200.0;
            in.pins.push_back(pin);
        }
    ovbBGAResult result;
    const ovbBGAStatus status = judge(b.draw(), in, result);
    // On failure the input goes back still marked as a template and without references, and
    // templateResult stays untouched. The checks of the calling test then fail.
    if (status != ovbBGAStatus::Ok)
        return in;
    for (size_t i = 0; i < in.pins.size(); ++i)
    {
        // Relies on the judgement giving one ball per pin, in the order of the pins.
        const ovbBGABall& ball = result.balls[i];
        ovbBGAPin& pin = in.pins[i];
        // Outline points are relative to the ball's outlineOffset. Adding it brings them into
        // image coordinates, the same as those of the pin boxes.
        for (const cv::Point& p : ball.outline)
            pin.reference.emplace_back(p.x + ball.outlineOffset.x, p.y + ball.outlineOffset.y);
        pin.current = pin.reference;
        pin.referenceArea = ball.area;
        pin.referenceVolume = ball.referenceVolume;
    }
    if (templateResult)
        *templateResult = result;
    // From here on the pins carry references, so the next judgement measures the board's offset
    // and compares with them.
    in.onTemplate = false;
    return in;
}

// Every figure of a result as text, to compare two runs by.
std::string describe(const ovbBGAResult& r)
{
    // Text is compared instead of the structures, so that a failed comparison shows both runs. A
    // figure that is not written here is not compared, so a new result field has to be added for
    // the thread and buffer tests to notice it.
    std::ostringstream out;
    // Seventeen significant digits are enough to tell any two different doubles apart; the default
    // of six would hide small differences between runs.
    out.precision(17);
    out << int(r.status) << ' ' << r.flags << ' ' << r.offset << ' ' << r.sideOverhang << ' ' << r.endOverhang << ' '
        << r.volumeMean << ' ' << r.volumeDeviation << ' ' << r.areaBase << ' ' << r.heightTarget << '\n';
    // Balls, specks and shorts are written in the order they are stored, so two runs that find the
    // same things in a different order count as different.
    for (const ovbBGABall& b : r.balls)
    {
        out << int(b.search) << ' ' << b.area << ' ' << b.volume << ' ' << b.height << ' ' << b.flags << ' ' << b.failed
            << ' ' << b.outlineOffset << ' ' << b.circleCentre << ' ' << b.circleRadius << ' ' << b.referenceVolume
            << ' ' << b.inShort << " :";
        for (const cv::Point& p : b.outline)
            out << ' ' << p;
        for (const ovbBGARemark& m : b.remarks)
            out << " [" << m.kind << ' ' << m.count << ' ' << m.value << ' ' << m.height << ' ' << m.target << ']';
        out << '\n';
    }
    for (const ovbSolderSpeck& s : r.possibleSpecks)
        out << "possible " << s.size << ' ' << s.roundness << '\n';
    for (const ovbSolderSpeck& s : r.matchedSpecks)
        out << "matched " << s.size << ' ' << s.roundness << '\n';
    for (const ovbBGAShort& s : r.shorts)
    {
        out << "short";
        for (int p : s.pins)
            out << ' ' << p;
        for (const cv::Point2d& p : s.outline)
            out << ' ' << p;
        out << '\n';
    }
    return out.str();
}

// A ball may carry several remarks, measurements as well as defects, so the test asks whether a
// kind is present and not where it stands.
bool hasRemark(const ovbBGABall& ball, ovbBGARemark::Kind kind)
{
    for (const ovbBGARemark& r : ball.remarks)
        if (r.kind == kind)
            return true;
    return false;
}

// The corners go once round without repeating the first. The closing edge, here the left one, is
// implied.
ovbOutline square(double x, double y, double side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}
} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// fills the table of rows for the slot of the same name. Each test builds its own board and input,
// so none depends on another having run.
class tst_bgajudgement : public QObject
{
    Q_OBJECT
private slots:
    void templateGivesReferences();
    void goodBoard_data();
    void goodBoard();
    void defects_data();
    void defects();
    void damagedParametersAreRefused_data();
    void damagedParametersAreRefused();
    void regionAndWindows();
    void sameOnOneAndManyThreads();
    void outlineOverlap_data();
    void outlineOverlap();
    void rectangleEdges();
    void preparedRegionApart_data();
    void preparedRegionApart();
    void regionCheckCopies_data();
    void regionCheckCopies();
};

// Checks what templateInput() relies on when it turns balls into references: every ball found, an
// outline with points, and coordinates that lead back to the image.
void tst_bgajudgement::templateGivesReferences()
{
    const Board b;
    ovbBGAParameters p = defaults();
    // These two options make the template run work out common values for the whole board, the
    // height target and the area base, which are checked below.
    p.averageHeightAsTarget = true;
    p.useAreaBase = true;
    ovbBGAResult result;
    const ovbBGAInput in = templateInput(b, p, &result);
    QCOMPARE(result.status, ovbBGAStatus::Ok);
    // A template run has no references yet to measure an offset against.
    QVERIFY(!result.offsetMeasured);
    QCOMPARE(result.flags, 0);
    QCOMPARE(result.balls.size(), size_t(25));
    double areas = 0.0;
    for (const ovbBGABall& ball : result.balls)
    {
        QCOMPARE(ball.search, ovbBallSearch::Found);
        QVERIFY(ball.hasReferenceVolume);
        QVERIFY(ball.receivesAreaBase);
        // A disc of radius 9 has 253 pixels; the smoothing widens it by a pixel or two.
        QVERIFY2(ball.area > 253 && ball.area < 400, qPrintable(QString::number(ball.area)));
        QVERIFY(ball.outline.size() >= 6);
        areas += ball.area;
    }
    QVERIFY(result.areaBaseSet);
    // The base is the mean area of all 25 balls. QCOMPARE allows doubles a tiny relative
    // difference, so the order of summing does not matter.
    QCOMPARE(result.areaBase, areas / 25.0);
    QVERIFY(result.heightTargetSet);
    // The references lie on the balls: the outline's box centre is the ball's centre.
    const cv::Rect box = cv::boundingRect(result.balls[7].outline);
    // Ball 7 is row 1, column 2. An outline from 151 to 169 has a box 19 wide, which puts its
    // centre at 160.5 for a ball at 160. Half a pixel on both axes is a distance of about 0.71,
    // hence the tolerance of 1.
    const cv::Point2d centre(box.x + box.width / 2.0 + result.balls[7].outlineOffset.x,
                             box.y + box.height / 2.0 + result.balls[7].outlineOffset.y);
    QVERIFY(cv::norm(centre - cv::Point2d(b.centre(1, 2))) <= 1.0);
    QCOMPARE(in.pins[7].reference.size(), result.balls[7].outline.size());
}

void tst_bgajudgement::goodBoard_data()
{
    QTest::addColumn<QPoint>("shift");
    QTest::newRow("in place") << QPoint(0, 0);
    QTest::newRow("shifted right and up") << QPoint(3, -2);
    QTest::newRow("shifted left and down") << QPoint(-4, 5);
}

// The references come from the unshifted board and only the judged one is moved. The largest
// shift, 5, is less than the 7 pixels a window leaves around the ball, so a drawn ball never
// leaves its original window.
void tst_bgajudgement::goodBoard()
{
    QFETCH(QPoint, shift);
    const Board b;
    const ovbBGAInput in = templateInput(b, defaults());
    ovbBGAResult result;
    QCOMPARE(judge(b.draw(cv::Point(shift.x(), shift.y())), in, result), ovbBGAStatus::Ok);
    QVERIFY(result.offsetMeasured);
    // The offset leads from the balls back to the template.
    QCOMPARE(result.offset, cv::Point(-shift.x(), -shift.y()));
    QCOMPARE(result.flags, 0);
    QVERIFY(result.shorts.empty());
    for (const ovbBGABall& ball : result.balls)
    {
        QCOMPARE(ball.search, ovbBallSearch::Found);
        QVERIFY(!ball.failed);
        QCOMPARE(ball.flags, 0);
        // A remark is not a defect by itself: a good ball also gets one that reports its area.
        QVERIFY(hasRemark(ball, ovbBGARemark::Area));
    }
}

void tst_bgajudgement::defects_data()
{
    // A ball of -1 means that no ball is at fault, and a remark of -1 that none is looked for.
    // ballFlags is what the ball itself must carry, robotFlags what the whole run must carry.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("ball");
    QTest::addColumn<int>("ballFlags");
    QTest::addColumn<int>("remark");
    QTest::addColumn<int>("robotFlags");
    // 0 missing, 1 undersized, 2 oversized, 3 split ball, 4 bridge to the right, 5 solder speck
    QTest::newRow("missing ball") << 0 << 12 << int(ovbBGADefect::Missing) << int(ovbBGARemark::NoObject)
                                  << int(ovbBGADefect::Missing);
    QTest::newRow("undersized ball") << 1 << 6 << int(ovbBGADefect::LessLead) << int(ovbBGARemark::LessLead)
                                     << int(ovbBGADefect::LessLead);
    QTest::newRow("oversized ball") << 2 << 18 << int(ovbBGADefect::OverLead) << int(ovbBGARemark::OverLead)
                                    << int(ovbBGADefect::OverLead);
    QTest::newRow("split ball") << 3 << 8 << int(ovbBGADefect::LessLead) << int(ovbBGARemark::LessLead)
                                << int(ovbBGADefect::LessLead);
    // The bridge runs to the next ball, so this one must not be in the last column: 11 is row 2,
    // column 1, and its partner is 12.
    QTest::newRow("bridge") << 4 << 11 << int(ovbBGADefect::Short) << -1 << int(ovbBGADefect::Short);
    // The speck belongs to no pin: the run is flagged while all 25 balls must stay without flags.
    QTest::newRow("solder speck") << 5 << -1 << 0 << -1 << int(ovbBGADefect::SolderBall);
}

// Puts one defect on an otherwise good board and checks both sides of it: the ball concerned gets
// exactly the expected flags, and all others get none.
void tst_bgajudgement::defects()
{
    QFETCH(int, kind);
    QFETCH(int, ball);
    QFETCH(int, ballFlags);
    QFETCH(int, remark);
    QFETCH(int, robotFlags);
    const Board b;
    const ovbBGAInput in = templateInput(b, defaults());
    std::vector<int> radii(25, b.radius);
    if (kind == 0)
        radii[static_cast<size_t>(ball)] = 0;
    if (kind == 1)
        radii[static_cast<size_t>(ball)] = 5;
    if (kind == 2)
        radii[static_cast<size_t>(ball)] = 13;
    cv::Mat pixels = b.draw(cv::Point(), radii);
    // The speck row has no ball; 0 only keeps the division and the remainder from working on -1.
    const int row = ball >= 0 ? ball / b.gridCols : 0;
    const int col = ball >= 0 ? ball % b.gridCols : 0;
    // The line reaches 12 pixels to each side, beyond the radius of 9, so it cuts right through.
    // About 10 of the ball's 19 rows vanish and two thin caps are left, which is why too little
    // lead is expected and not a missing ball.
    if (kind == 3)
        cv::line(pixels, b.centre(row, col) + cv::Point(-12, 0), b.centre(row, col) + cv::Point(12, 0),
                 cv::Scalar(b.background), 10);
    if (kind == 4)
        cv::line(pixels, b.centre(row, col), b.centre(row, col + 1), cv::Scalar(b.ball), 6);
    // The midpoint is (140, 140), about 28 pixels from the nearest ball centres. With radii of 9
    // and 4 some 15 pixels of background remain, so the speck does not merge with a ball.
    if (kind == 5)
        cv::circle(pixels, (b.centre(1, 1) + b.centre(2, 2)) / 2, 4, cv::Scalar(b.ball), cv::FILLED);

    ovbBGAResult result;
    // The status tells whether the judgement could be carried out, not whether the board is good.
    // It is Ok for every defect here; the defects are in the flags.
    QCOMPARE(judge(pixels, in, result), ovbBGAStatus::Ok);
    QCOMPARE(result.flags, robotFlags);
    for (int i = 0; i < 25; ++i)
    {
        const ovbBGABall& got = result.balls[static_cast<size_t>(i)];
        // A bridge is a fault of both balls it joins, so the right-hand neighbour is expected to
        // carry the flag too.
        const bool bridged = kind == 4 && (i == ball || i == ball + 1);
        if (i == ball || bridged)
        {
            QCOMPARE(got.flags, ballFlags);
            if (remark >= 0)
                QVERIFY(hasRemark(got, ovbBGARemark::Kind(remark)));
            QCOMPARE(got.failed, kind != 4); // a short marks the pin, not its own checks
        }
        else
        {
            QVERIFY2(got.flags == 0, qPrintable(QStringLiteral("ball %1 flags %2").arg(i).arg(got.flags)));
        }
    }
    if (kind == 4)
    {
        QCOMPARE(result.shorts.size(), size_t(1));
        // Shorts name pins by their index from 0, not by their id: the bridge gives 11 and 12,
        // although these pins have the ids 12 and 13.
        QCOMPARE(result.shorts[0].pins, (std::vector<int>{ball, ball + 1}));
        QVERIFY(result.balls[static_cast<size_t>(ball)].inShort);
        QVERIFY(result.shorts[0].outline.size() > 20);
    }
    if (kind == 5)
    {
        QCOMPARE(result.matchedSpecks.size(), size_t(1));
        QVERIFY(result.solderBallFound);
        QVERIFY(result.matchedSpecks[0].roundness > 0.7);
    }
    if (kind == 0)
        QCOMPARE(result.balls[static_cast<size_t>(ball)].search, ovbBallSearch::NoObject);
}

// The second column is how the message must begin. Messages use parameter names that differ from
// the members, such as IBRadius for localRadius, and name a pin by its id, so pins[3] is reported
// as pin 4.
void tst_bgajudgement::damagedParametersAreRefused_data()
{
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("named");
    QTest::newRow("huge smoothing kernel") << 0 << "SmoothingKernel";
    QTest::newRow("negative smoothing") << 1 << "SmoothingIteration";
    QTest::newRow("negative local radius") << 2 << "IBRadius";
    QTest::newRow("limit not a number") << 3 << "pin 4: AreaMin";
    QTest::newRow("window beyond any image") << 4 << "pin 2: W";
    QTest::newRow("reference outline not a number") << 5 << "pin 1: Contour1";
    QTest::newRow("volume sigma not a number") << 6 << "VolumeSigma";
    QTest::newRow("infinite height reference") << 7 << "pin 25: SolderBKReference";
}

// Each row damages a single value of an input that is otherwise usable, so the name in the message
// can only come from that value.
void tst_bgajudgement::damagedParametersAreRefused()
{
    QFETCH(int, damage);
    QFETCH(QString, named);
    const Board b;
    ovbBGAInput in = templateInput(b, defaults());
    // Every ordered comparison with a NaN is false, so a check that only asks whether a value is
    // below or above a limit would let it pass.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    switch (damage)
    {
    case 0:
        in.parameters.segmentation.smoothingKernel = 100001;
        break;
    case 1:
        in.parameters.segmentation.smoothingIterations = -3;
        break;
    case 2:
        // The local radius belongs to the local threshold, so the global one is switched off along
        // with it.
        in.parameters.segmentation.globalThreshold = false;
        in.parameters.segmentation.localRadius = -20;
        break;
    case 3:
        in.pins[3].areaMin = nan;
        break;
    case 4:
        // A finite number, but far beyond what an int can hold, so it has to be caught before the
        // window is converted to pixels.
        in.pins[1].box.width = 1e30;
        break;
    case 5:
        // Point 3 exists because the outlines have at least six points, as
        // templateGivesReferences() checks.
        in.pins[0].reference[3].y = nan;
        break;
    case 6:
        // The sigma check is off in defaults(); it is switched on so that its limit counts.
        in.parameters.checkVolumeSigma = true;
        in.parameters.volumeSigma = nan;
        break;
    case 7:
        in.pins[24].heightReference = std::numeric_limits<double>::infinity();
        break;
    }
    std::string message;
    QCOMPARE(ovbCheckBGAInput(in, message), ovbBGAStatus::DamagedParameter);
    QVERIFY2(QString::fromStdString(message).startsWith(named), message.c_str());

    // The judgement refuses the same input without touching the pixels.
    const cv::Mat pixels = b.draw();
    const ovbRectF& R = in.region;
    const cv::Mat raw = pixels(cv::Rect(int(R.x), int(R.y), int(R.width), int(R.height))).clone();
    cv::Mat segmented = raw.clone();
    ovbBGAResult result;
    QCOMPARE(ovbJudgeBGA(raw, segmented, in, result), ovbBGAStatus::DamagedParameter);
    QCOMPARE(result.status, ovbBGAStatus::DamagedParameter);
    // The judgement must report the very text the separate check gave, and it must stop before it
    // creates any ball.
    QCOMPARE(result.message, message);
    QVERIFY(result.balls.empty());
    // The infinity norm is the largest difference of any pixel, so 0 means that the images are
    // identical.
    QCOMPARE(cv::norm(segmented, raw, cv::NORM_INF), 0.0);
}

void tst_bgajudgement::regionAndWindows()
{
    const Board b;
    const cv::Mat pixels = b.draw();
    const ovbRectF R = b.region();
    const cv::Rect cut(int(R.x), int(R.y), int(R.width), int(R.height));
    QCOMPARE(ovbCheckBGARegion(pixels(cut)), ovbBGAStatus::Ok);
    // A uniform region is refused when it is too dark or too bright. An empty matrix is a case of
    // its own with its own status.
    QCOMPARE(ovbCheckBGARegion(cv::Mat(50, 50, CV_8UC1, cv::Scalar(5))), ovbBGAStatus::RegionOutOfRange);
    QCOMPARE(ovbCheckBGARegion(cv::Mat(50, 50, CV_8UC1, cv::Scalar(252))), ovbBGAStatus::RegionOutOfRange);
    QCOMPARE(ovbCheckBGARegion(cv::Mat()), ovbBGAStatus::NoRegion);

    // Windows are cut to the region; a pin outside it has none.
    QCOMPARE(ovbBGAWindow(ovbRectF(R.x + 10, R.y + 20, 30, 25), R, cv::Point(), cut.width, cut.height),
             cv::Rect(10, 20, 30, 25));
    // The offset leads from the balls back to the template, so the window moves the opposite way:
    // 10 - 4 = 6 and 20 - (-3) = 23.
    QCOMPARE(ovbBGAWindow(ovbRectF(R.x + 10, R.y + 20, 30, 25), R, cv::Point(4, -3), cut.width, cut.height),
             cv::Rect(6, 23, 30, 25));
    // The window begins at 205 in a region 200 wide, so nothing is left after cutting.
    QVERIFY(ovbBGAWindow(ovbRectF(R.x + R.width + 5, R.y, 30, 25), R, cv::Point(), cut.width, cut.height).empty());

    // Every pin outside the region: every ball is missing and the run says so.
    ovbBGAInput in = templateInput(b, defaults());
    for (ovbBGAPin& pin : in.pins)
        pin.box = pin.box.translated(1000.0, 0.0);
    ovbBGAResult result;
    // This differs from an Ok run with missing balls: the status reports that there was no window
    // to look into, and the flag still marks the board as bad.
    QCOMPARE(judge(pixels, in, result), ovbBGAStatus::NoWindow);
    QCOMPARE(result.flags, int(ovbBGADefect::Missing));

    // Images that do not fit are refused.
    cv::Mat wrongType(10, 10, CV_16UC1, cv::Scalar(100));
    cv::Mat seg = wrongType.clone();
    // Only 8-bit images are accepted here, and below the two images must also have the same size.
    QCOMPARE(ovbJudgeBGA(wrongType, seg, in, result), ovbBGAStatus::InvalidImage);
    cv::Mat raw(100, 100, CV_8UC1, cv::Scalar(100));
    cv::Mat smaller(90, 100, CV_8UC1, cv::Scalar(100));
    QCOMPARE(ovbJudgeBGA(raw, smaller, in, result), ovbBGAStatus::InvalidImage);
}

// Takes a run on one thread as the standard and demands the same figures and pixels from runs on 2
// and 8. The board is larger and holds several defects at once, so that many parts of the
// judgement have work to share out.
void tst_bgajudgement::sameOnOneAndManyThreads()
{
    Board b;
    b.gridRows = b.gridCols = 8;
    b.rows = b.cols = 420;
    // The last ball lies at 60 + 7 * 40 = 340 and the region ends at 360, inside the 420 pixels of
    // the image.
    b.origin = cv::Point(60, 60);
    ovbBGAParameters p = defaults();
    p.inspectVolume = true;
    p.checkHeight = true;
    p.checkVolumeSigma = true;
    p.volumeSigma = 0.5;
    p.pinShape = 0;
    p.checkSideOverhang = p.checkEndOverhang = true;
    // The thread count is global to OpenCV, so the old value is kept and set again after the last
    // comparison.
    const int before = cv::getNumThreads();
    cv::setNumThreads(1);
    ovbBGAInput in = templateInput(b, p);
    for (ovbBGAPin& pin : in.pins)
        pin.heightMax = 1000.0;
    std::vector<int> radii(64, b.radius);
    // With eight balls to a row, 9 is row 1, column 1 (missing), 20 is row 2, column 4 (too small)
    // and 34 is row 4, column 2 (too large). The bridges, the speck and the cut below are placed
    // on other balls.
    radii[9] = 0;
    radii[20] = 5;
    radii[34] = 13;
    const cv::Point shift(3, -2);
    cv::Mat pixels = b.draw(shift, radii);
    cv::line(pixels, b.centre(5, 1, shift), b.centre(5, 2, shift), cv::Scalar(b.ball), 6);
    // This bridge runs through the ball in column 5 and joins three pins. They must form one
    // short, which together with the bridge in row 5 makes the two expected below.
    cv::line(pixels, b.centre(1, 4, shift), b.centre(1, 6, shift), cv::Scalar(b.ball), 5);
    cv::circle(pixels, (b.centre(6, 6, shift) + b.centre(7, 7, shift)) / 2, 4, cv::Scalar(b.ball), cv::FILLED);
    cv::line(pixels, b.centre(3, 5, shift) - cv::Point(12, 0), b.centre(3, 5, shift) + cv::Point(12, 0),
             cv::Scalar(b.background), 2);

    ovbBGAResult one;
    cv::Mat segmentedOne;
    QCOMPARE(judge(pixels, in, one, &segmentedOne), ovbBGAStatus::Ok);
    const int expected = ovbBGADefect::Missing | ovbBGADefect::LessLead | ovbBGADefect::OverLead | ovbBGADefect::Short |
                         ovbBGADefect::SolderBall;
    // Masked, because the volume, height and overhang checks switched on above may add flags of
    // their own.
    QCOMPARE(one.flags & expected, expected);
    QCOMPARE(one.shorts.size(), size_t(2));
    for (int threads : {2, 8})
    {
        cv::setNumThreads(threads);
        // Repeated because a result that depends on the timing of threads may come out right once
        // by luck.
        for (int repeat = 0; repeat < 2; ++repeat)
        {
            ovbBGAInput shortThreads = in;
            // The short check has a thread count of its own, apart from OpenCV's, so both are set.
            shortThreads.parameters.shortThreads = threads;
            ovbBGAResult many;
            cv::Mat segmentedMany;
            QCOMPARE(judge(pixels, shortThreads, many, &segmentedMany), ovbBGAStatus::Ok);
            QCOMPARE(describe(many), describe(one));
            QCOMPARE(cv::norm(segmentedMany, segmentedOne, cv::NORM_INF), 0.0);
        }
    }
    cv::setNumThreads(before);
}

// Two outlines overlap when they share area, not when they merely touch. An outline compared with
// itself also counts, even a line without any area.
void tst_bgajudgement::outlineOverlap_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("overlap");
    QTest::newRow("apart") << 0 << false;
    QTest::newRow("sharing an edge") << 1 << false;
    QTest::newRow("touching at a corner") << 2 << false;
    QTest::newRow("overlapping by half a pixel") << 3 << true;
    QTest::newRow("one inside the other") << 4 << true;
    QTest::newRow("the same square") << 5 << true;
    QTest::newRow("the same line") << 6 << true;
    QTest::newRow("a single point inside") << 7 << false;
    QTest::newRow("a spike into the other") << 8 << false;
    QTest::newRow("crossing bars") << 9 << true;
}

// The square a covers 0 to 4 on both axes, and each case places b against it. The answer must not
// depend on the order of the two, hence both calls at the end.
void tst_bgajudgement::outlineOverlap()
{
    QFETCH(int, shape);
    QFETCH(bool, overlap);
    const ovbOutline a = square(0, 0, 4);
    ovbOutline b;
    switch (shape)
    {
    case 0:
        b = square(6, 0, 4);
        break;
    case 1:
        b = square(4, 1, 4);
        break;
    case 2:
        b = square(4, 4, 4);
        break;
    case 3:
        // Only the corner from 3.5 to 4 is shared, half a pixel each way, so coordinates must not
        // be rounded to whole pixels.
        b = square(3.5, 3.5, 4);
        break;
    case 4:
        // No edges cross here, so looking for crossings alone would miss the overlap.
        b = square(1, 1, 1.5);
        break;
    case 5:
        b = a;
        break;
    case 6:
        // A one-pixel line as the tracer gives it: out and back along the same points.
        b = {{1, 1}, {2, 1}, {3, 1}, {2, 1}};
        QCOMPARE(ovbOutlinesOverlap(b, b), true);
        // The counterpart: a flat line well away from the square must not count. Then b becomes
        // the square itself, so that the common comparisons at the end expect true.
        b = {{10, 1}, {12, 1}, {11, 1}};
        QCOMPARE(ovbOutlinesOverlap(a, b), false);
        b = a;
        break;
    case 7:
        b = {{2, 2}};
        break;
    case 8:
        // Goes into the square and back the same way: no area of its own in there.
        b = {{4, 2}, {6, 0}, {6, 4}, {4, 2}, {2, 2}};
        break;
    case 9:
        // No corner of either shape lies inside the other, so the overlap shows only in the
        // crossing edges.
        b = {{-1, 1}, {5, 1}, {5, 2}, {-1, 2}};
        break;
    }
    QCOMPARE(ovbOutlinesOverlap(a, b), overlap);
    QCOMPARE(ovbOutlinesOverlap(b, a), overlap);
}

// Points on an edge count as inside, but two rectangles that share only an edge do not intersect.
// The values lie just on and just beyond these limits.
void tst_bgajudgement::rectangleEdges()
{
    const ovbRectF r(0, 0, 10, 5);
    QVERIFY(r.contains(cv::Point2d(10, 5))); // edges belong to it
    QVERIFY(!r.contains(cv::Point2d(10.001, 5)));
    QVERIFY(!ovbRectF(0, 0, 0, 5).contains(cv::Point2d(0, 1))); // no width: nothing inside
    QVERIFY(r.contains(ovbRectF(0, 0, 10, 5)));
    QVERIFY(!r.contains(ovbRectF(1, 1, 0, 1)));
    QVERIFY(!r.intersects(ovbRectF(10, 0, 3, 3))); // sharing an edge only
    QVERIFY(r.intersects(ovbRectF(9.5, 4.5, 3, 3)));
    QVERIFY(ovbRectF(10, 5, -10, -5).contains(cv::Point2d(1, 1)));   // negative sizes extend left and up
    QVERIFY(ovbOutlineContains(square(0, 0, 4), cv::Point2d(0, 2))); // left edge inside
    QVERIFY(!ovbOutlineContains(square(0, 0, 4), cv::Point2d(4.5, 2)));
    // The box spans x from -1 to 3 and y from -2 to 4, so it measures 4 by 6. Unlike
    // cv::boundingRect on whole pixels, no extra pixel is added.
    QCOMPARE(ovbOutlineBox({{3, 1}, {-1, 4}, {2, -2}}), ovbRectF(-1, -2, 4, 6));
}

// The region to segment given apart gives what segmenting it in place gives, for every way of
// segmenting, whatever the buffer held before; the region itself stays as it was.
void tst_bgajudgement::preparedRegionApart_data()
{
    QTest::addColumn<int>("variant");
    QTest::newRow("smoothed") << 0;
    QTest::newRow("unsmoothed") << 1;
    QTest::newRow("background removed") << 2;
    QTest::newRow("background removed, partial board") << 3;
    QTest::newRow("local threshold") << 4;
    QTest::newRow("edge balls removed") << 5;
}

void tst_bgajudgement::preparedRegionApart()
{
    QFETCH(int, variant);
    Board b;
    ovbBGAParameters p = defaults();
    // A reference into p: the settings have to be made before templateInput() copies p, so that
    // the references are taken with the same segmentation as the runs compared.
    ovbBallSegmentation& s = p.segmentation;
    s.smoothing = variant != 1;
    s.removeBackground = variant == 2 || variant == 3;
    s.partialBoard = variant == 3;
    s.backgroundRadius = ovbBallSegmentation::DefaultBackgroundRadius;
    s.globalThreshold = variant != 4;
    s.localRadius = 15;
    s.removeEdgeBalls = variant == 5;
    const ovbBGAInput in = templateInput(b, p);
    const cv::Mat image = b.draw(cv::Point(2, -1));
    const ovbRectF& R = in.region;
    const cv::Rect cut(int(R.x), int(R.y), int(R.width), int(R.height));

    cv::Mat inPlace = image(cut).clone();
    ovbBGAResult expected;
    // This call segments in place and gives the standard for the other one. Its status is not
    // required to be Ok, only to be the same both ways.
    const ovbBGAStatus expectedStatus = ovbJudgeBGA(image(cut).clone(), inPlace, in, expected);

    const cv::Mat prepared = image(cut); // a view into the image, as the robot may pass it
    const cv::Mat before = prepared.clone();
    // Once with an empty matrix that the judgement must allocate, once with one of the right size
    // full of 77, whose old content must not show through.
    for (const bool filled : {false, true})
    {
        cv::Mat segmented;
        if (filled)
            segmented = cv::Mat(cut.size(), CV_8UC1, cv::Scalar(77));
        ovbBGAResult result;
        QCOMPARE(ovbJudgeBGA(image(cut).clone(), prepared, segmented, in, result), expectedStatus);
        QCOMPARE(describe(result), describe(expected));
        // The sizes are compared first because cv::norm throws on matrices of different size.
        QCOMPARE(segmented.size(), inPlace.size());
        QCOMPARE(cv::norm(segmented, inPlace, cv::NORM_INF), 0.0);
        QCOMPARE(cv::norm(prepared, before, cv::NORM_INF), 0.0);
    }
}

// The check of the region's grey level that copies the region gives the check's outcome and a
// copy of the region, for views whose rows end anywhere in a block of sixteen pixels.
void tst_bgajudgement::regionCheckCopies_data()
{
    // The widths lie around multiples of 16: 5 is less than one block, 17 is one and a single
    // pixel, 77 is four blocks and 13 pixels.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("grey");
    QTest::newRow("narrow") << 5 << 128;
    QTest::newRow("one block") << 16 << 128;
    QTest::newRow("block and one") << 17 << 128;
    QTest::newRow("blocks and rest") << 77 << 128;
    QTest::newRow("too dark") << 40 << 3;
    QTest::newRow("too bright") << 40 << 252;
}

void tst_bgajudgement::regionCheckCopies()
{
    QFETCH(int, width);
    QFETCH(int, grey);
    cv::Mat image(60, 120, CV_8UC1);
    cv::RNG rng(3);
    // The upper bound is exclusive. Grey 128 gives 125 to 131, 3 gives 0 to 6 and 252 gives 249 to
    // 255, so the limits never leave the 8-bit range.
    rng.fill(image, cv::RNG::UNIFORM, std::max(0, grey - 3), std::min(256, grey + 4));
    // The view starts at column 3 and its rows are 120 bytes apart whatever its width, so the copy
    // must go row by row and cannot count on alignment.
    const cv::Mat region = image(cv::Rect(3, 5, width, 50));
    for (const bool reused : {false, true})
    {
        cv::Mat copy;
        if (reused)
            copy = cv::Mat(region.size(), CV_8UC1, cv::Scalar(9));
        const uchar* buffer = copy.data;
        QCOMPARE(ovbCheckBGARegion(region, copy), ovbCheckBGARegion(region));
        QCOMPARE(copy.size(), region.size());
        // This holds for the too dark and too bright rows as well: the copy must be complete even
        // when the region is refused.
        QCOMPARE(cv::norm(copy, region, cv::NORM_INF), 0.0);
        // A matrix that already fits must be filled where it is; a changed address would mean it
        // had been allocated anew.
        if (reused)
            QCOMPARE(copy.data, buffer);
    }
}

// No application object is created, as nothing here needs an event loop or a window. The moc file
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(tst_bgajudgement)
#include "tst_bgajudgement.moc"
