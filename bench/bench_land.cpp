// The land robots over a whole board: a 2048 x 2048 16-bit board with 100 rectangle robots
// (each over one land, horizontal, upright or turned) and 20 polygon robots, template learnt,
// next to a minimal OpenCV pipeline over the same regions (Otsu threshold, connected
// components with statistics, contours). Also the two heavy routines of the land path on
// their own: the rolling ball (400 x 400, radius 70) and the thinning (300 x 300) against the
// full scan of every pass that the engine used before.
#include "board/chiptools/ovb_Polygon.h"
#include "board/chiptools/ovb_Rect.h"
#include "board/engine/imaging/ovBackgroundSubtracter.h"
#include "board/engine/imaging/ovThinning.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "image/ovImage.h"

#include "benchQtMain.h"

#include <benchmark/benchmark.h>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <memory>

namespace {
// The grid fits the board with room to spare: the margin plus 10 cells of 190 end at 80 + 1900 =
// 1980, below 2048. Cell centres run from 175 to 1885 in both directions.
constexpr int Side = 2048;
constexpr int Grid = 10;
constexpr int Pitch = 190;
constexpr int Margin = 80;
constexpr int Polygons = 20;

struct LandSpot
{
    cv::Point centre;
    cv::Size size;
    double angle;
};

// The centre of grid cell (r, c); the polygons sit between the rows of the first two columns.
cv::Point cellCentre(int r, int c)
{
    return cv::Point(Margin + c * Pitch + Pitch / 2, Margin + r * Pitch + Pitch / 2);
}

// Lists the lands in a fixed order, the 100 grid lands first and the polygon lands after them.
// Scene depends on that order, as it tells the two kinds apart by index alone.
std::vector<LandSpot> lands()
{
    std::vector<LandSpot> spots;
    for (int r = 0; r < Grid; ++r)
        for (int c = 0; c < Grid; ++c)
        {
            // Four shapes take turns along the grid: 0 is a flat 44 x 18 land, 1 an upright one, 2
            // a flat one turned by 12 degrees and 3 a 30 x 30 square. Row 1 begins with (1 * 10 +
            // 0) % 4 = 2.
            const int kind = (r * Grid + c) % 4;
            const cv::Size size = kind == 1 ? cv::Size(18, 44) : (kind == 3 ? cv::Size(30, 30) : cv::Size(44, 18));
            spots.push_back({cellCentre(r, c), size, kind == 2 ? 12.0 : 0.0});
        }
    for (int k = 0; k < Polygons; ++k)
        spots.push_back({cellCentre(k % Grid, 0) + cv::Point(Pitch / 2, Pitch / 2 - 10), cv::Size(24, 12), 0.0});
    return spots;
}

// Draws dark lands of 12000 on a bright ground of 42000 and adds noise. The seed changes only the
// noise, so the template and the board show the same lands at the same places without being
// identical.
cv::Mat boardImage(unsigned seed)
{
    cv::Mat image(Side, Side, CV_16UC1, cv::Scalar(42000));
    for (const LandSpot& s : lands())
    {
        // OpenCV measures this angle clockwise on the screen, so the minus sign turns the land
        // counter-clockwise.
        const cv::RotatedRect r(cv::Point2f(s.centre), cv::Size2f(s.size), static_cast<float>(-s.angle));
        cv::Point2f corners[4];
        r.points(corners);
        std::vector<cv::Point> polygon;
        for (const cv::Point2f& p : corners)
            polygon.emplace_back(cvRound(p.x), cvRound(p.y));
        cv::fillConvexPoly(image, polygon, cv::Scalar(12000));
    }
    // The noise is signed, so it is drawn and added in floating point; in 16 unsigned bits its
    // negative half would be lost. Its deviation of 600 is small next to the step of 30000 between
    // land and ground.
    cv::Mat noise(image.size(), CV_32F);
    cv::RNG rng(seed);
    rng.fill(noise, cv::RNG::NORMAL, 0.0, 600.0);
    cv::Mat sum;
    image.convertTo(sum, CV_32F);
    sum += noise;
    sum.convertTo(image, CV_16U);
    return image;
}

// Pairs a template image with a board image. Each robot is inspected once on the template and then
// cloned onto the board, so both images hold their own 120 robots and the list names only the
// clones.
struct Scene
{
    std::unique_ptr<ovImage> templ;
    std::unique_ptr<ovImage> board;
    QList<ovbRobot*> robots; // on the board, in inspection order
    int rectangles = 0;

    static void place(ovbRobot* robot, ovImage* image)
    {
        robot->setImage(image);
        image->measurementTools().append(robot);
    }

    Scene()
    {
        templ = std::make_unique<ovImage>(boardImage(1), QStringLiteral("template"));
        // Marked before any robot is inspected on it, so that the inspections below already find
        // it to be the template.
        templ->markAsTemplate();
        board = std::make_unique<ovImage>(boardImage(2), QStringLiteral("board"));
        board->mat8();
        const std::vector<LandSpot> spots = lands();
        for (size_t i = 0; i < spots.size(); ++i)
        {
            const cv::Point c = spots[i].centre;
            ovbRobot* robot = nullptr;
            // The first 100 spots are the grid lands and get rectangle robots; the rest get
            // polygons.
            if (i < static_cast<size_t>(Grid * Grid))
            {
                robot = ovRobotFactory::instance()->createRobot(RobotRect);
                ovRobotFactory::applyDefaultsOnce(robot);
                // An 80 x 60 region centred on the land. It leaves 18 pixels left and right of a
                // 44 x 18 land, and 8 pixels above and below an upright one.
                robot->setRect(c.x - 40, c.y - 30, 80, 60, false);
            }
            else
            {
                robot = ovRobotFactory::instance()->makeRobot(RobotPolygon);
                ovRobotFactory::applyDefaultsOnce(robot);
                // The corners form a trapezoid around the 24 x 12 land, 40 wide at the top, 48 at
                // the bottom and 24 high. They are given in order round the outline, and
                // setFinished then ends the input.
                for (const QPointF& p : {QPointF(c.x - 20, c.y - 12), QPointF(c.x + 20, c.y - 12),
                                         QPointF(c.x + 24, c.y + 12), QPointF(c.x - 24, c.y + 12)})
                    robot->setupAt(p);
                robot->setFinished();
            }
            place(robot, templ.get());
            // Must come before the cloning, so that the copy is taken from a robot that has
            // already been run on the template.
            ovbInspection::instance()->inspectRobot(robot, false);
            ovbRobot* copy = ovRobotFactory::instance()->cloneRobot(robot);
            place(copy, board.get());
            robots << copy;
        }
        rectangles = Grid * Grid;
    }
    // The two images list different objects, originals on one and clones on the other, so no robot
    // is deleted twice. The lists are emptied before the images themselves go.
    ~Scene()
    {
        for (ovImage* image : {templ.get(), board.get()})
        {
            qDeleteAll(image->measurementTools());
            image->measurementTools().clear();
        }
    }

    // The inspection regions, as the robots cut them.
    std::vector<cv::Rect> regions() const
    {
        std::vector<cv::Rect> out;
        for (ovbRobot* robot : robots)
        {
            const QRectF r = ovbInspection::instance()->robotRoiRect(robot, false);
            // The conversions to int drop any fraction. The rectangles are later used to cut views
            // out of the board, which OpenCV refuses if one reaches past its edge.
            out.emplace_back(int(r.x()), int(r.y()), int(r.width()), int(r.height()));
        }
        return out;
    }
};

// Built on the first call, before the timed loop of the case that makes it, and kept until the
// process ends; nothing tears down images or robots after main has returned.
Scene& scene()
{
    static Scene* s = new Scene;
    return *s;
}

void BM_LandBoard_Ours(benchmark::State& state)
{
    Scene& s = scene();
    // Limits OpenCV to one thread, as the reference does, so the two are compared on equal terms.
    // The setting is global and also holds for the cases that run later in the process.
    cv::setNumThreads(1);
    int good = 0;
    for (auto _ : state)
    {
        // Reset in every pass, so the number checked after the loop is that of the last pass and
        // not a sum.
        good = 0;
        for (ovbRobot* robot : qAsConst(s.robots))
            if (ovbInspection::instance()->inspectRobot(robot, false) && robot->isResultGood())
                ++good;
        benchmark::DoNotOptimize(good);
    }
    // The count is taken over all 120 robots and must come to exactly 100, the number of rectangle
    // robots; otherwise the timing is rejected.
    if (good != s.rectangles)
        state.SkipWithError("not every rectangle robot judged GOOD");
    state.counters["robots"] = s.robots.size();
    state.counters["good"] = good;
}

void BM_LandBoard_Reference(benchmark::State& state)
{
    Scene& s = scene();
    cv::setNumThreads(1);
    const std::vector<cv::Rect> regions = s.regions();
    const cv::Mat& working = s.board->mat8();
    cv::Mat binary, labels, stats, centroids;
    std::vector<std::vector<cv::Point>> contours;
    size_t found = 0;
    for (auto _ : state)
    {
        found = 0;
        for (const cv::Rect& r : regions)
        {
            // Inverted, so the dark lands become the white foreground that the next two calls look
            // for. Otsu's method picks the threshold itself, so the 0 given here has no effect.
            // The region is a view into the board, not a copy.
            cv::threshold(working(r), binary, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
            cv::connectedComponentsWithStats(binary, labels, stats, centroids, 8, CV_32S);
            cv::findContours(binary, contours, cv::RETR_CCOMP, cv::CHAIN_APPROX_NONE);
            found += contours.size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["robots"] = static_cast<double>(regions.size());
}

// Smooth grey ground with 40 darker discs of radius 4 to 19, as the upper bound of the draw is
// exclusive. The discs are drawn after the blur and so keep sharp edges.
cv::Mat roughImage(int side, unsigned seed)
{
    cv::Mat image(side, side, CV_8UC1);
    cv::RNG rng(seed);
    rng.fill(image, cv::RNG::UNIFORM, 90, 170);
    cv::GaussianBlur(image, image, cv::Size(0, 0), 6.0);
    for (int k = 0; k < 40; ++k)
        cv::circle(image, cv::Point(rng.uniform(0, side), rng.uniform(0, side)), rng.uniform(4, 20),
                   cv::Scalar(rng.uniform(20, 70)), cv::FILLED);
    return image;
}

void BM_RollingBall400_r70(benchmark::State& state)
{
    const cv::Mat source = roughImage(400, 3);
    cv::Mat image, background;
    ovBackgroundSubtracter subtracter;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Each pass starts from a fresh copy, so it never works on the result of the one before.
        // The timer is stopped meanwhile to keep the copying out of the figure.
        source.copyTo(image);
        state.ResumeTiming();
        benchmark::DoNotOptimize(subtracter.subtractBackground(image, background, 70, 0, 255));
    }
}

// Background of a segmented 300 x 300 land image: what the thinning of the land path meets.
cv::Mat thinningInput()
{
    cv::Mat image(300, 300, CV_8UC1, cv::Scalar(255));
    cv::RNG rng(5);
    for (int k = 0; k < 25; ++k)
        cv::rectangle(image,
                      cv::Rect(rng.uniform(0, 280), rng.uniform(0, 280), rng.uniform(10, 50), rng.uniform(6, 30)),
                      cv::Scalar(0), cv::FILLED);
    return image;
}

// Both subiterations over every pixel, pass after pass.
void fullScanThinning(cv::Mat& im)
{
    // The factor is 1 / 255, which turns 255 into 1. The bit formulas below need pixels that are
    // exactly 0 or 1.
    im.convertTo(im, CV_8U, 0.00392156862745098);
    cv::Mat previous = cv::Mat::zeros(im.size(), CV_8UC1), difference;
    do
    {
        for (int iter = 0; iter < 2; ++iter)
        {
            // Pixels to remove are collected here and cleared only after the full scan, so every
            // decision in a subiteration sees the same image.
            cv::Mat marker = cv::Mat::zeros(im.size(), CV_8UC1);
            // The outer three rows and columns are never changed, which also keeps the neighbour
            // reads inside the image.
            for (int r = 3; r <= im.rows - 4; ++r)
            {
                const uchar* up = im.ptr<uchar>(r - 1);
                const uchar* row = im.ptr<uchar>(r);
                const uchar* down = im.ptr<uchar>(r + 1);
                uchar* mk = marker.ptr<uchar>(r);
                for (int c = 3; c <= im.cols - 4; ++c)
                {
                    // The eight neighbours, clockwise from the one above: p2 is above, p4 right,
                    // p6 below, p8 left, and the odd ones are the corners.
                    const int p2 = up[c], p3 = up[c + 1], p4 = row[c + 1], p5 = down[c + 1];
                    const int p6 = down[c], p7 = down[c - 1], p8 = row[c - 1], p9 = up[c - 1];
                    // Counts the separate groups of white neighbours. Exactly 1 means the pixel
                    // can go without splitting a line; a pixel with all eight neighbours white
                    // gives 0 and stays.
                    const int C = ((1 - p2) & (p3 | p4)) + ((1 - p4) & (p5 | p6)) + ((1 - p6) & (p7 | p8)) +
                                  ((1 - p8) & (p9 | p2));
                    // Pairs the neighbours in two ways and takes the smaller count. It must be 2
                    // or 3: the end of a line, say with only p4 set, gives 1 and is kept, so lines
                    // do not shrink from their ends.
                    const int N = std::min((p9 | p2) + (p3 | p4) + (p5 | p6) + (p7 | p8),
                                           (p2 | p3) + (p4 | p5) + (p6 | p7) + (p8 | p9));
                    // Chooses the side to peel. The second test is the first turned by 180
                    // degrees, so the two subiterations wear the shape down from opposite sides.
                    const int m = iter == 0 ? ((p6 | p7 | (1 - p9)) & p8) : ((p2 | p3 | (1 - p5)) & p4);
                    if (C == 1 && N >= 2 && N <= 3 && m == 0)
                        mk[c] = 1;
                }
            }
            // The inverted marker is 0xFE where a pixel is to go and 0xFF elsewhere, so the AND
            // clears a 1 to 0 and leaves the rest alone.
            im &= ~marker;
        }
        // Compares with the state after the previous pass. As that starts out all zero, any image
        // with a white pixel left takes at least two passes, the last of them changing nothing.
        cv::absdiff(im, previous, difference);
        im.copyTo(previous);
    } while (cv::countNonZero(difference) > 0);
    im.convertTo(im, CV_8U, 255);
}

void BM_Thinning300_Ours(benchmark::State& state)
{
    const cv::Mat source = thinningInput();
    cv::Mat image;
    for (auto _ : state)
    {
        state.PauseTiming();
        source.copyTo(image);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ovThinning(image));
    }
}

// Runs on the same input as the engine's routine and with the same untimed copy, since the
// thinning overwrites its image.
void BM_Thinning300_Reference(benchmark::State& state)
{
    const cv::Mat source = thinningInput();
    cv::Mat image;
    for (auto _ : state)
    {
        state.PauseTiming();
        source.copyTo(image);
        state.ResumeTiming();
        fullScanThinning(image);
        benchmark::DoNotOptimize(image.data);
    }
}

BENCHMARK(BM_LandBoard_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LandBoard_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RollingBall400_r70)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thinning300_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thinning300_Reference)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return ovBenchQtMain(argc, argv);
}
