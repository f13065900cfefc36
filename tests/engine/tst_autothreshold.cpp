#include "ovTestSupport.h"

#include "board/engine/imaging/ovAutoThreshold.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {
// An image holding `count[i]` pixels of level `level[i]`, in one row after another.
cv::Mat fromCounts(const std::vector<std::pair<int, int>>& levelCounts, int cols = 50)
{
    int total = 0;
    for (const auto& lc : levelCounts)
        total += lc.second;
    const int rows = (total + cols - 1) / cols;
    std::vector<uchar> pixels;
    for (const auto& lc : levelCounts)
        pixels.insert(pixels.end(), static_cast<size_t>(lc.second), static_cast<uchar>(lc.first));
    // Pad with the last level so that the counts of the others stay as given.
    pixels.resize(static_cast<size_t>(rows * cols), pixels.back());
    return cv::Mat(rows, cols, CV_8UC1, pixels.data()).clone();
}
// Huang's threshold straight from its definition: every candidate level, every bin.
int referenceHuang(const cv::Mat& image, int n)
{
    std::vector<double> h(static_cast<size_t>(n), 0.0);
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
            if (image.at<uchar>(y, x) < n)
                h[image.at<uchar>(y, x)] += 1.0;
    int first = -1;
    for (int i = 0; i < n && first < 0; ++i)
        if (h[i] != 0)
            first = i;
    int last = n - 1;
    if (first < 0)
        first = 0;
    else
        while (h[last] == 0)
            --last;
    if (first == last)
        return -1;
    const double term = 1.0 / (last - first);
    std::vector<double> mu0(static_cast<size_t>(n), 0.0), mu1(static_cast<size_t>(n), 0.0);
    double sum = 0, count = 0;
    for (int t = first; t < n; ++t)
    {
        sum += t * h[t];
        count += h[t];
        mu0[t] = count > 0 ? sum / count : 0.0;
    }
    sum = count = 0;
    for (int t = last; t > 0; --t)
    {
        sum += t * h[t];
        count += h[t];
        mu1[t - 1] = count > 0 ? sum / count : 0.0;
    }
    auto entropy = [](double x) { return -x * std::log(x) - (1.0 - x) * std::log(1.0 - x); };
    int threshold = -1;
    double best = 99999999.0;
    for (int t = 0; t < n; ++t)
    {
        double e = 0.0;
        for (int i = 0; i < n; ++i)
        {
            if (h[i] == 0)
                continue;
            const double x = 1.0 / (1.0 + term * std::fabs(i - (i <= t ? mu0[t] : mu1[t])));
            if (x < 1e-06 || x > 0.999999)
                continue;
            e += h[i] * entropy(x);
        }
        if (e < best)
        {
            best = e;
            threshold = t;
        }
    }
    return threshold;
}
} // namespace

class tst_autothreshold : public QObject
{
    Q_OBJECT
private slots:
    void huangSeparatesTwoModes();
    void huangIgnoresLevelsBeyondItsBins();
    void huangMatchesEveryCandidate_data();
    void huangMatchesEveryCandidate();
    void minimumFindsTheValley();
    void minimumGivesUpWithoutPixels();
    void isBimodal_data();
    void isBimodal();
    void liConvergesOnTwoLevels();
    void triangleMeasuresOnTheLongSide();
    void equalCriteriaKeepTheLowestLevel();
    void sauvola();
    void otherThresholds();
    void unsuitableImagesGiveTheNoThresholdResult();
};

void tst_autothreshold::huangSeparatesTwoModes()
{
    cv::Mat image = fromCounts({{40, 600}, {45, 400}, {160, 500}, {170, 500}});
    const int t = huangThreshold(image, 256);
    QVERIFY2(t >= 45 && t < 160, qPrintable(QString::number(t)));
    cv::Mat flat(20, 20, CV_8UC1, cv::Scalar(90));
    QCOMPARE(huangThreshold(flat, 256), -1);
    const int inRange = huangThresholdInRange(image, 0, 256);
    QVERIFY(inRange >= 45 / 2 && inRange < 160 / 2);
}

void tst_autothreshold::huangIgnoresLevelsBeyondItsBins()
{
    cv::Mat a = fromCounts({{40, 600}, {70, 400}, {120, 500}, {210, 700}});
    cv::Mat b = fromCounts({{40, 600}, {70, 400}, {120, 500}, {250, 700}});
    QCOMPARE(huangThreshold(a, 200), huangThreshold(b, 200));
}

void tst_autothreshold::huangMatchesEveryCandidate_data()
{
    QTest::addColumn<int>("lo"); // grey levels drawn from [lo, hi)
    QTest::addColumn<int>("hi");
    QTest::addColumn<int>("bins");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::newRow("all levels, 256 bins") << 0 << 256 << 256 << 40 << 57;
    QTest::newRow("mid range, 200 bins") << 60 << 180 << 200 << 33 << 31;
    QTest::newRow("from level 0") << 0 << 90 << 256 << 20 << 20;
    QTest::newRow("up to the last bin") << 150 << 200 << 200 << 25 << 19;
    QTest::newRow("beyond the bins") << 120 << 256 << 200 << 30 << 30;
    QTest::newRow("two levels") << 77 << 79 << 256 << 9 << 11;
    QTest::newRow("few bins") << 0 << 30 << 12 << 17 << 23;
    QTest::newRow("single row") << 10 << 250 << 255 << 1 << 301;
    QTest::newRow("odd width") << 30 << 220 << 256 << 13 << 4099;
    // Many pixels on few levels: equal heavy bins and equal sums among the candidates.
    QTest::newRow("four levels, many pixels") << 100 << 104 << 256 << 120 << 150;
    QTest::newRow("wide modes, many pixels") << 0 << 256 << 255 << 200 << 300;
}

void tst_autothreshold::huangMatchesEveryCandidate()
{
    // Skipping empty bins and the candidates that repeat an earlier sum must not move the
    // threshold; two-mode images (clusters of balls on a board) and flat random ones alike.
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(int, bins);
    QFETCH(int, rows);
    QFETCH(int, cols);
    for (unsigned seed = 1; seed <= 4; ++seed)
    {
        cv::Mat image(rows, cols, CV_8UC1);
        cv::RNG rng(seed);
        rng.fill(image, cv::RNG::UNIFORM, lo, hi);
        if (seed % 2 == 0)
        {
            // A dark mode under a bright one, both clipped to [lo, hi).
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < cols; ++x)
                {
                    const double centre = (x * 7 + y * 3) % 5 == 0 ? lo + (hi - lo) * 0.25 : lo + (hi - lo) * 0.7;
                    const int v = cvRound(centre + rng.gaussian((hi - lo) / 12.0 + 0.1));
                    image.at<uchar>(y, x) = uchar(std::min(hi - 1, std::max(lo, v)));
                }
        }
        const int expected = referenceHuang(image, bins);
        QCOMPARE(huangThreshold(image, bins), expected);
        // The candidates weighed in groups on several cores give the same one.
        long long levels[256];
        countGreyLevels(image, levels);
        const int threads = cv::getNumThreads();
        for (int cores : {1, 3, 8})
        {
            cv::setNumThreads(cores);
            QCOMPARE(huangThresholdOfLevels(levels, bins, true), expected);
        }
        cv::setNumThreads(threads);
    }
}

void tst_autothreshold::minimumFindsTheValley()
{
    // Already bimodal (peaks at 20 and 24): no smoothing, the valley is 22.
    cv::Mat image = fromCounts({{20, 100}, {21, 50}, {22, 10}, {23, 30}, {24, 80}});
    QCOMPARE(minimumThreshold(image, 256), 22);
    // With 220 bins the levels 219 and above are not counted, so they add no third peak.
    cv::Mat withBright = fromCounts({{20, 100}, {21, 50}, {22, 10}, {23, 30}, {24, 80}, {219, 60}, {240, 40}});
    QCOMPARE(minimumThreshold(withBright, 220), 22);
    QVERIFY(minimumThreshold(withBright, 256) != 22);
}

void tst_autothreshold::minimumGivesUpWithoutPixels()
{
    cv::Mat bright(10, 10, CV_8UC1, cv::Scalar(250));
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(minimumThreshold(bright, 220), -1);
    // A search that never gives up runs until the test is killed; one that does is done in
    // moments, far below this bound however loaded the machine.
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
}

void tst_autothreshold::isBimodal_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<bool>("bimodal");
    QTest::newRow("two peaks") << QVector<double>{0, 5, 0, 5, 0} << true;
    QTest::newRow("three peaks") << QVector<double>{0, 5, 0, 5, 0, 5, 0} << false;
    QTest::newRow("one peak") << QVector<double>{0, 5, 0} << false;
    QTest::newRow("plateau is no strict peak") << QVector<double>{0, 5, 5, 0, 5, 0} << false;
    QTest::newRow("two values") << QVector<double>{1, 2} << false;
}

void tst_autothreshold::isBimodal()
{
    QFETCH(QVector<double>, values);
    QFETCH(bool, bimodal);
    QCOMPARE(::isBimodal(values.constData(), values.size()), bimodal);
}

void tst_autothreshold::liConvergesOnTwoLevels()
{
    // Levels 50 and 200 fall in bins 49 and 199; the class means give
    // (49 - 199) / (ln 49 - ln 199) = 107.03, which is then stable.
    cv::Mat image(40, 30, CV_8UC1, cv::Scalar(50));
    image.rowRange(20, 40).setTo(200);
    cv::Mat mask(3, 3, CV_16UC1);
    QCOMPARE(liThreshold(image, mask), 107);
    QCOMPARE(mask.type(), CV_8UC1);
    QCOMPARE(mask.size(), image.size());
    QCOMPARE(cv::countNonZero(mask.rowRange(0, 20)), 0);
    QCOMPARE(cv::countNonZero(mask.rowRange(20, 40)), 20 * 30);

    // One grey level: one class stays empty and the iteration still ends.
    cv::Mat flat(10, 10, CV_8UC1, cv::Scalar(120));
    liThreshold(flat, mask);
    QCOMPARE(mask.size(), flat.size());

    QCOMPARE(roundHalfAway(2.5), 3);
    QCOMPARE(roundHalfAway(-2.5), -3);
    QCOMPARE(roundHalfAway(-1e-17), 0);
}

void tst_autothreshold::triangleMeasuresOnTheLongSide()
{
    // Peak at 200, long tail down to 50: the threshold lies in the tail below the peak.
    std::vector<std::pair<int, int>> counts;
    for (int g = 50; g < 200; ++g)
        counts.push_back({g, (g - 50) / 10 + 1});
    counts.push_back({200, 400});
    counts.push_back({201, 100});
    const int t = triangleThreshold(fromCounts(counts));
    QVERIFY2(t > 50 && t < 200, qPrintable(QString::number(t)));
    // The mirror image measures on the other side and mirrors back.
    std::vector<std::pair<int, int>> mirrored;
    for (const auto& c : counts)
        mirrored.push_back({255 - c.first, c.second});
    const int tm = triangleThreshold(fromCounts(mirrored));
    QVERIFY2(tm > 55 && tm < 205, qPrintable(QString::number(tm)));
    QCOMPARE(triangleThreshold(cv::Mat()), 0);
}

void tst_autothreshold::equalCriteriaKeepTheLowestLevel()
{
    // Three equal levels: every t of 50..149 has the same criterion as every t of 150..249.
    cv::Mat image = fromCounts({{50, 500}, {150, 500}, {250, 500}});
    QCOMPARE(yenThreshold(image), 50);
    QCOMPARE(maxEntropyThreshold(image), 50);
}

void tst_autothreshold::sauvola()
{
    cv::Mat narrow(49, 200, CV_8UC1, cv::Scalar(30));
    const cv::Mat before = narrow.clone();
    QVERIFY(sauvolaThreshold(narrow, 10, 0, 0, false));
    QVERIFY(ovTest::sameMat(narrow, before));

    cv::Mat grid = ovTest::makeDiscGrid(120, 120, CV_8UC1, 3, 3, 10, 200, 60, 4.0);
    cv::Mat a = grid.clone(), b = grid.clone();
    QVERIFY(sauvolaThreshold(a, 3, 0, 0, false));
    QVERIFY(sauvolaThreshold(b, 77, 0, 0, false));
    QVERIFY(ovTest::sameMat(a, b)); // the radius argument plays no part
    // Dark discs are at or below their local threshold (other value 255 with dark objects
    // cleared), the bright background above it (0).
    const cv::Point disc(20, 20);
    QCOMPARE(int(a.at<uchar>(disc)), 255);
    QCOMPARE(int(a.at<uchar>(0, 60)), 0);
    cv::Mat white = grid.clone();
    QVERIFY(sauvolaThreshold(white, 0, 0, 0, true));
    QCOMPARE(int(white.at<uchar>(disc)), 0);
}

void tst_autothreshold::otherThresholds()
{
    cv::Mat image = fromCounts({{40, 600}, {45, 400}, {160, 500}, {170, 500}});
    // The background entropy counts a third: splitting off the lowest level alone wins
    // (object entropy of three levels, 1.09, against 0.22 + 0.69 for the split at 45).
    QCOMPARE(maxEntropyThreshold(image), 40);
    const int yen = yenThreshold(image);
    QVERIFY(yen >= 45 && yen < 160);
    // Mean of the bins 1..127 (levels 2..128 shifted down by one): 40 -> 39, 45 -> 44.
    QCOMPARE(histogramMeanThreshold(image), int((39 * 600 + 44 * 400) / 1000));
    QCOMPARE(histogramMeanThreshold(cv::Mat()), 0);
    cv::Mat bright(5, 5, CV_8UC1, cv::Scalar(200));
    QCOMPARE(histogramMeanThreshold(bright), 0); // nothing in bins 1..127
}

void tst_autothreshold::unsuitableImagesGiveTheNoThresholdResult()
{
    cv::Mat colour(20, 20, CV_8UC3, cv::Scalar::all(100));
    cv::Mat mask;
    QCOMPARE(huangThreshold(colour, 256), -1);
    QCOMPARE(huangThreshold(cv::Mat(), 256), -1);
    cv::Mat grey(20, 20, CV_8UC1, cv::Scalar(100));
    QCOMPARE(huangThreshold(grey, 0), -1);
    QCOMPARE(huangThresholdInRange(grey, 100, 100), -1);
    QCOMPARE(minimumThreshold(colour, 256), -1);
    QCOMPARE(maxEntropyThreshold(cv::Mat()), -1);
    QCOMPARE(yenThreshold(cv::Mat()), YenNoThreshold);
    QCOMPARE(liThreshold(colour, mask), 0);
    QVERIFY(!sauvolaThreshold(colour, 0, 0, 0, false));
}

OV_TEST_MAIN_APPLESS(tst_autothreshold)
#include "tst_autothreshold.moc"
