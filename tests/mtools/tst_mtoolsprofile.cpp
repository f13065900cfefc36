// The grey-value profile under a line: sampling along the digital line, Otsu's and the manual
// threshold, the sections and their statistics, and the display state of a line drawn over a
// synthetic image (handle height, section segments, polarity switch by double click).

#include "ovTestSupport.h"

#include "mtoolsTestTools.h"

#include "mtools/ovMT_Line.h"
#include "mtools/ovMT_LineVertical.h"
#include "mtools/ovMToolsLineProfile.h"

#include <memory>

using mtoolsTest::Pointer;
using Mode = ovMToolsLineProfile::ThresholdMode;
using Sections = QVector<QPair<int, int>>;

Q_DECLARE_METATYPE(Sections)

namespace {
QList<double> values(std::initializer_list<double> list)
{
    return QList<double>(list);
}

QList<double> repeated(double v, int n)
{
    QList<double> list;
    for (int i = 0; i < n; ++i)
        list << v;
    return list;
}
} // namespace

class tst_MToolsProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { mtoolsTest::setUpFramework(); }
    void cleanupTestCase() { mtoolsTest::tearDownFramework(); }

    // Runs of exact 255 next to 0, found on samples already thresholded.
    void sectionSearch_data()
    {
        QTest::addColumn<QList<double>>("samples");
        QTest::addColumn<Sections>("sections");
        QTest::newRow("inner run") << values({0, 0, 255, 255, 0}) << Sections{{2, 3}};
        QTest::newRow("from the first sample") << values({255, 255, 0, 0, 0}) << Sections{{0, 1}};
        QTest::newRow("to the last sample") << values({0, 0, 0, 255, 255}) << Sections{{3, 4}};
        QTest::newRow("whole line") << values({255, 255, 255, 255, 255, 0}) << Sections{{0, 4}};
        QTest::newRow("two single samples") << values({0, 255, 0, 255, 0, 0}) << Sections{{1, 1}, {3, 3}};
        QTest::newRow("lone first sample is not reported") << values({255, 0, 0, 0, 0}) << Sections{};
        QTest::newRow("other values are no edge") << values({0, 0, 254, 254, 0}) << Sections{};
    }
    void sectionSearch()
    {
        QFETCH(QList<double>, samples);
        QFETCH(Sections, sections);
        const ovMToolsLineProfile::Result r = ovMToolsLineProfile::analyse(samples, Mode::None, 0, true);
        QVERIFY(r.analysed);
        QCOMPARE(r.sections, sections);
        QCOMPARE(r.sectionStats.size(), sections.size());
    }

    void nothingToAnalyse_data()
    {
        QTest::addColumn<QList<double>>("samples");
        QTest::newRow("empty") << QList<double>();
        QTest::newRow("four samples") << values({0, 255, 0, 255});
        QTest::newRow("uniform") << repeated(90, 30);
    }
    void nothingToAnalyse()
    {
        QFETCH(QList<double>, samples);
        const ovMToolsLineProfile::Result r = ovMToolsLineProfile::analyse(samples, Mode::Otsu, 0, true);
        QVERIFY(!r.analysed);
        QVERIFY(r.sections.isEmpty());
    }

    // Ten dark samples, ten bright ones, ten dark ones, a sample on the manual level.
    void thresholds_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("level");
        QTest::addColumn<bool>("above");
        QTest::addColumn<Sections>("sections");
        QTest::newRow("Otsu, bright runs") << int(Mode::Otsu) << 0.0 << true << Sections{{10, 19}};
        // Otsu's level is 20 here, so the lone 120 at the end is bright.
        QTest::newRow("Otsu, dark runs") << int(Mode::Otsu) << 0.0 << false << Sections{{0, 9}, {20, 29}};
        QTest::newRow("manual 100") << int(Mode::Manual) << 100.0 << true << Sections{{10, 19}};
        // The last sample is 120: on the level it is no part of a bright run, but of a dark one.
        QTest::newRow("manual on a sample, above") << int(Mode::Manual) << 120.0 << true << Sections{{10, 19}};
        QTest::newRow("manual on a sample, below") << int(Mode::Manual) << 120.0 << false << Sections{{0, 9}, {20, 30}};
        // A lone bright last sample opens no section, like a lone first one.
        QTest::newRow("manual 119, above") << int(Mode::Manual) << 119.0 << true << Sections{{10, 19}};
        QTest::newRow("above the maximum") << int(Mode::Manual) << 250.0 << true << Sections{};
        QTest::newRow("above the maximum, dark") << int(Mode::Manual) << 250.0 << false << Sections{{0, 30}};
    }
    void thresholds()
    {
        QFETCH(int, mode);
        QFETCH(double, level);
        QFETCH(bool, above);
        QFETCH(Sections, sections);
        const QList<double> samples = repeated(20, 10) + repeated(200, 10) + repeated(20, 10) + values({120});
        const ovMToolsLineProfile::Result r =
            ovMToolsLineProfile::analyse(samples, static_cast<Mode>(mode), level, above);
        QVERIFY(r.analysed);
        QCOMPARE(r.minimum, 20.0);
        QCOMPARE(r.maximum, 200.0);
        if (static_cast<Mode>(mode) == Mode::Otsu)
            QVERIFY2(r.threshold >= 20.0 && r.threshold < 200.0, qPrintable(QString::number(r.threshold)));
        QCOMPARE(r.sections, sections);
        // Statistics of the whole profile and of each section, over the raw samples.
        QCOMPARE(r.profile.minimum, 20.0f);
        QCOMPARE(r.profile.maximum, 200.0f);
        QCOMPARE(r.profile.mean, float((20 * 20 + 200 * 10 + 120) / 31.0));
        for (int k = 0; k < sections.size(); ++k)
        {
            const QList<double> part =
                samples.mid(sections.at(k).first, sections.at(k).second - sections.at(k).first + 1);
            double sum = 0.0;
            for (double v : part)
                sum += v;
            const double mean = sum / part.size();
            double var = 0.0;
            for (double v : part)
                var += (v - mean) * (v - mean);
            QVERIFY(qAbs(r.sectionStats.at(k).mean - mean) < 1e-4);
            QVERIFY(qAbs(r.sectionStats.at(k).stdDev - std::sqrt(var / part.size())) < 1e-4);
            QCOMPARE(double(r.sectionStats.at(k).minimum), *std::min_element(part.begin(), part.end()));
            QCOMPARE(double(r.sectionStats.at(k).maximum), *std::max_element(part.begin(), part.end()));
        }
    }

    void sampling()
    {
        cv::Mat image(20, 30, CV_8UC1);
        for (int y = 0; y < image.rows; ++y)
            for (int x = 0; x < image.cols; ++x)
                image.at<uchar>(y, x) = static_cast<uchar>(x + 100 * (y % 2));
        // Left to right and right to left keep the order of the ends; fractions are floored.
        QCOMPARE(ovMToolsLineProfile::sample(image, 2.9, 4, 6, 4), values({2, 3, 4, 5, 6}));
        QCOMPARE(ovMToolsLineProfile::sample(image, 6, 4, 2, 4.7), values({6, 5, 4, 3, 2}));
        // Diagonal: one sample per step of the longer side.
        QCOMPARE(ovMToolsLineProfile::sample(image, 0, 0, 3, 3).size(), 4);
        // No clipping: an end outside gives nothing; other matrices give nothing.
        QVERIFY(ovMToolsLineProfile::sample(image, -1, 4, 6, 4).isEmpty());
        QVERIFY(ovMToolsLineProfile::sample(image, 2, 4, 30, 4).isEmpty());
        QVERIFY(ovMToolsLineProfile::sample(image, 2, 4, 6, qInf()).isEmpty());
        QVERIFY(ovMToolsLineProfile::sample(cv::Mat(20, 30, CV_16UC1, cv::Scalar(5)), 2, 4, 6, 4).isEmpty());
        QVERIFY(ovMToolsLineProfile::sample(cv::Mat(), 0, 0, 0, 0).isEmpty());
    }

    // A line drawn across a bright bar (columns 40-59 at 200 on 20) of an image.
    void lineOverABar()
    {
        cv::Mat pixels(200, 300, CV_8UC1, cv::Scalar(20));
        pixels.colRange(40, 60).setTo(200);
        ovImage* image = ovCore_ImageManager::instance()->newImageFromMat(pixels, QStringLiteral("bar"), QString());
        ovCore_ImageManager::instance()->setProcessingImage(image, true);
        auto* line = qobject_cast<ovMT_Line*>(mtoolsTest::scene()->slotDrawMeasurementTool(ovMT_Line::kTypeId));
        QVERIFY(line);
        Pointer pointer(image);
        pointer.drag(QPointF(20, 100), QPointF(79, 100));
        QCOMPARE(line->endPoint(), QPointF(79, 100));
        // Pressing the line (away from its handles) analyses the profile with Otsu's level.
        line->setSelected(true);
        pointer.press(QPointF(30, 100));
        pointer.release(QPointF(30, 100));
        QVERIFY(!line->isManualThreshold());
        const QPolygonF graph = line->profileGraph();
        QCOMPARE(graph.size(), 60 + 2);
        QCOMPARE(graph.first(), QPointF(20, 155));
        QCOMPARE(graph.at(1), QPointF(20, 155));
        QCOMPARE(graph.at(20), QPointF(39, 155));
        QCOMPARE(graph.at(21), QPointF(40, 105));
        QCOMPARE(graph.last(), QPointF(79, 155));
        // Threshold handles at Otsu's level on the graph's scale (20 -> 0 pixels, 200 -> 50).
        const double handleY = line->points().at(3)->y();
        QVERIFY(handleY <= 155.0 && handleY > 105.0);
        QCOMPARE(line->points().at(2)->y(), handleY);
        QCOMPARE(line->points().at(2)->x(), 20.0);
        QCOMPARE(line->points().at(3)->x(), 79.0);
        // One section over samples 20-39: from 20/60 to 40/60 of the line's 59 pixels.
        QCOMPARE(line->sectionLines().size(), 1);
        QVERIFY(mtoolsTest::near(line->sectionLines().first().p1(), QPointF(20 + 20 * 59.0 / 60, 100), 1e-9));
        QVERIFY(mtoolsTest::near(line->sectionLines().first().p2(), QPointF(20 + 40 * 59.0 / 60, 100), 1e-9));
        // The tick stands 20 pixels across the line at the section's end.
        const QLineF tick = line->sectionTicks().first();
        QVERIFY(qAbs(tick.length() - 20.0) < 1e-9);
        QVERIFY(mtoolsTest::near(tick.center(), line->sectionLines().first().p2(), 1e-9));
        QCOMPARE(line->sectionStats().first().mean, 200.0f);
        QCOMPARE(line->profileStats().minimum, 20.0f);
        QCOMPARE(line->profileStats().maximum, 200.0f);

        // A double click swaps bright and dark sections around the same level.
        pointer.doubleClick(QPointF(30, 100));
        QVERIFY(!line->sectionsAbove());
        QCOMPARE(line->points().at(3)->y(), handleY);
        QCOMPARE(line->sectionLines().size(), 2);
        QCOMPARE(line->sectionStats().at(0).mean, 20.0f);

        // Dragging the threshold handle far below the baseline stops one pixel under it and
        // switches to the manual level.
        pointer.move(QPointF(79, handleY));
        pointer.drag(QPointF(79, handleY), QPointF(79, 190));
        QVERIFY(line->isManualThreshold());
        QCOMPARE(line->points().at(3)->y(), 156.0);
        QCOMPARE(line->points().at(2)->y(), 156.0);
        // Every sample lies above that level, so no dark run is left.
        QVERIFY(line->sectionLines().isEmpty());
        mtoolsTest::removeAllImages();
    }

    void lineWithoutProfile()
    {
        ovImage* image = mtoolsTest::showImage(100, 100, 50);
        Pointer pointer(image);
        // Uniform area: no graph, the statistics keep their zeros.
        auto* line = qobject_cast<ovMT_Line*>(mtoolsTest::scene()->slotDrawMeasurementTool(ovMT_Line::kTypeId));
        pointer.drag(QPointF(10, 10), QPointF(60, 10));
        line->analyzeProfile();
        QVERIFY(line->profileGraph().isEmpty());
        QCOMPARE(line->profileStats().maximum, 0.0f);
        // An end outside the image, or four pixels or fewer: no graph either.
        auto* outside = qobject_cast<ovMT_Line*>(mtoolsTest::scene()->slotDrawMeasurementTool(ovMT_Line::kTypeId));
        pointer.drag(QPointF(50, 50), QPointF(99, 50));
        outside->movePointBy(1, 30, 0);
        QVERIFY(outside->lineProfile(image->mat8()).isEmpty());
        auto* shortLine = qobject_cast<ovMT_Line*>(mtoolsTest::scene()->slotDrawMeasurementTool(ovMT_Line::kTypeId));
        pointer.drag(QPointF(20, 80), QPointF(23, 80));
        QCOMPARE(shortLine->lineProfile(image->mat8()).size(), 4);
        shortLine->analyzeProfile();
        QVERIFY(shortLine->profileGraph().isEmpty());
        mtoolsTest::removeAllImages();
    }
};

OV_TEST_MAIN(tst_MToolsProfile)
#include "tst_mtoolsprofile.moc"
