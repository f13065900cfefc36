/*
 * Checks the figures behind the void charts and the summary, such as quartiles, bins, deviations
 * and ratio totals, on plain vectors without a window or an image. Each function ending in _data
 * fills a table, and Qt Test runs the function of the same base name once per row, which fetches
 * the columns by their names. The calculations take values and return results, and the tests share
 * no state, so their order does not matter.
 */
#include "database/imaging/ovVoidStatistics.h"

#include <QtTest>

#include <vector>

using namespace ovVoidStatistics;
using Values = std::vector<double>;
Q_DECLARE_METATYPE(Values)

class tst_VoidStatistics : public QObject
{
    Q_OBJECT
private slots:
    void box_data();
    void box();
    void histogramBarsCoverTheirBins_data();
    void histogramBarsCoverTheirBins();
    void histogramIgnoresBadSizes();
    void spread();
    void ratioTicks_data();
    void ratioTicks();
    void totalsCountDuplicateIdsOnceButAverageEveryRoi();
};

// The quartiles are elements of the sorted values, never interpolated: for two values the median
// is the upper one, 9. The whiskers stop at the fences, 1.5 times the quartile distance beyond the
// box.
void tst_VoidStatistics::box_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<Values>("expected"); // min, q1, median, q3, max, largest
    QTest::addColumn<Values>("outliers");
    QTest::newRow("none") << Values{} << Values{0, 0, 0, 0, 0, 0} << Values{};
    QTest::newRow("one") << Values{5} << Values{5, 5, 5, 5, 5, 5} << Values{};
    QTest::newRow("two") << Values{9, 2} << Values{2, 2, 9, 9, 9, 9} << Values{};
    // Sorted 1, 2, 3, 4, 100: the quartiles 2 and 4 put the upper fence at 4 + 1.5 * 2 = 7. The
    // maximum is that fence, not a measured value, while the largest keeps the 100.
    QTest::newRow("high outlier") << Values{100, 3, 1, 4, 2} << Values{1, 2, 3, 4, 7, 100} << Values{100};
    // The quartiles 10 and 12 give a lower fence of 10 - 3 = 7, which becomes the minimum.
    QTest::newRow("low outlier") << Values{-50, 10, 11, 12, 13} << Values{7, 10, 11, 12, 13, 13} << Values{-50};
}

void tst_VoidStatistics::box()
{
    QFETCH(Values, values);
    QFETCH(Values, expected);
    QFETCH(Values, outliers);
    const Box b = boxOf(values);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE((Values{b.minimum, b.lowerQuartile, b.median, b.upperQuartile, b.maximum, b.largest}), expected);
    QCOMPARE(b.outliers, outliers);
}

void tst_VoidStatistics::histogramBarsCoverTheirBins_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<double>("width");
    QTest::addColumn<Values>("centres");
    QTest::addColumn<Values>("counts");
    QTest::addColumn<Values>("ranges"); // xLow, xHigh, yLow, yHigh
    // Bin 6 of width 2 is [10, 12): the area-10 void is drawn over 10..12, not beside bin 4.
    QTest::newRow("gap") << Values{1, 2, 3, 10} << 2.0 << Values{1, 3, 5, 11} << Values{1, 2, 0, 1}
                         << Values{-2, 12, -1, 12};
    // Round brackets make ten copies of 3.0, not a list of two values. The x range ends at 4, the
    // upper edge of the last filled bin, although empty bars follow. The y range is set by the
    // highest count, 10: half of it below zero and 10 above it.
    QTest::newRow("all equal") << Values(10, 3.0) << 1.0 << Values{0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5}
                               << Values{0, 0, 0, 10, 0, 0, 0, 0, 0} << Values{-1, 4, -5, 20};
    QTest::newRow("below one pixel") << Values{0.25, 0.5} << 1.0 << Values{0.5} << Values{2} << Values{-1, 1, -1, 12};
}

void tst_VoidStatistics::histogramBarsCoverTheirBins()
{
    QFETCH(Values, values);
    QFETCH(double, width);
    QFETCH(Values, centres);
    QFETCH(Values, counts);
    QFETCH(Values, ranges);
    const Histogram h = histogramOf(values);
    QCOMPARE(h.width, width);
    QCOMPARE(h.centres, centres);
    QCOMPARE(h.counts, counts);
    QCOMPARE((Values{h.xLow, h.xHigh, h.yLow, h.yHigh}), ranges);
    // Every value lies under the bar that counts it.
    for (double v : values)
    {
        bool covered = false;
        // Bins include their lower edge and exclude the upper one, so a value on a border belongs
        // to one bar only.
        for (size_t i = 0; i < h.centres.size(); ++i)
            covered |= h.counts[i] > 0 && v >= h.centres[i] - width / 2 && v < h.centres[i] + width / 2;
        QVERIFY2(covered, qPrintable(QString::number(v)));
    }
}

void tst_VoidStatistics::histogramIgnoresBadSizes()
{
    QVERIFY(histogramOf({}).empty());
    // Not-a-number and negative sizes are dropped, which leaves nothing to draw.
    QVERIFY(histogramOf({std::nan(""), -3.0}).empty());

    // 100 voids up to 120: 50 bins of width 2, the largest falls into bin 61 at [120, 122).
    Values many;
    // These 99 values stay between 0 and 39, so 120 is alone in the last bin.
    for (int i = 0; i < 99; ++i)
        many.push_back(i % 40);
    many.push_back(120);
    const Histogram h = histogramOf(many);
    QCOMPARE(h.width, 2.0);
    QCOMPARE(h.centres.back(), 121.0);
    QCOMPARE(h.counts.back(), 1.0);
    QCOMPARE(h.xHigh, 122.0);
}

void tst_VoidStatistics::spread()
{
    const Spread s = spreadOf({4, 12});
    QCOMPARE(s.minimum, 4.0);
    QCOMPARE(s.maximum, 12.0);
    QCOMPARE(s.mean, 8.0);
    QCOMPARE(s.stddev, 4.0); // population, not sample (which would be 5.66)
    // No values give zeros instead of a division by zero.
    const Spread none = spreadOf({});
    QCOMPARE((Values{none.minimum, none.maximum, none.mean, none.stddev}), (Values{0, 0, 0, 0}));
}

void tst_VoidStatistics::ratioTicks_data()
{
    QTest::addColumn<double>("limit");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("last");
    // Both rows match steps of 0.1 from 0. The first ends on its limit, the second one step before
    // it.
    QTest::newRow("area") << 1.1 << 12 << 1.1;
    QTest::newRow("diameter") << 2.5 << 25 << 2.4;
}

void tst_VoidStatistics::ratioTicks()
{
    QFETCH(double, limit);
    QFETCH(int, count);
    QFETCH(double, last);
    // The namespace must be named here, since the test's own member function hides the function of
    // the same name.
    const Values ticks = ovVoidStatistics::ratioTicks(limit);
    QCOMPARE(int(ticks.size()), count);
    QCOMPARE(ticks.front(), 0.0);
    QVERIFY(qAbs(ticks.back() - last) < 1e-9);
}

void tst_VoidStatistics::totalsCountDuplicateIdsOnceButAverageEveryRoi()
{
    const Totals two = totalsOf({{1, 0.04, 0.2}, {2, 0.1, 0.4}});
    QCOMPARE(two.distinctIds, 2);
    QVERIFY(qAbs(two.meanAreaRatio - 0.07) < 1e-12);
    QVERIFY(qAbs(two.meanDiameterRatio - 0.3) < 1e-12);

    // Two ROIs with the same ID: both ratios count, so the mean stays within 0..1.
    const Totals dup = totalsOf({{3, 0.9, 1.0}, {3, 0.7, 0.8}});
    QCOMPARE(dup.distinctIds, 1);
    QVERIFY(qAbs(dup.meanAreaRatio - 0.8) < 1e-12);
    QVERIFY(qAbs(dup.meanDiameterRatio - 0.9) < 1e-12);

    const Totals none = totalsOf({});
    QCOMPARE(none.distinctIds, 0);
    QCOMPARE(none.meanAreaRatio, 0.0);
}

// Runs without an application object, which these pure calculations do not need.
QTEST_APPLESS_MAIN(tst_VoidStatistics)
#include "tst_voidstatistics.moc"
