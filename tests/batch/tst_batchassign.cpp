// Automatic template assignment: boards find the template they were made from, ties keep the
// earlier template, and pictures that cannot be registered stay undecided.
#include "ovTestSupport.h"

#include "../pcb/pcbTestBoard.h"

#include "board/batch/imaging/ovBatchAutoAssign.h"

#include <QTest>

namespace {
pcbTest::Layout boardA()
{
    pcbTest::Layout l = pcbTest::smallBoard();
    l.seed = 5;
    return l;
}

pcbTest::Layout boardB()
{
    pcbTest::Layout l;
    l.seed = 9;
    l.bgaRows = 3;
    l.bgaCols = 7;
    l.bgaOrigin = cv::Point(60, 220);
    l.lands = {cv::Rect(60, 60, 60, 20), cv::Rect(200, 60, 60, 20)};
    return l;
}

// A picture of the given bits of data: 8-bit pixels, or 16-bit pixels holding 16, 14 or 12 bits
// (the 16-bit picture shifted right, as a detector of fewer bits stores it).
cv::Mat withBits(const cv::Mat& sixteenBit, int bits)
{
    cv::Mat out;
    sixteenBit.convertTo(out, CV_16U, 1.0 / double(1 << (16 - bits)));
    return out;
}

cv::Mat templateOf(pcbTest::Layout l, int bits)
{
    l.sixteenBit = bits > 8;
    return bits > 8 ? withBits(pcbTest::templateView(l), bits) : pcbTest::templateView(l);
}

cv::Mat boardOf(pcbTest::Layout l, int bits, double degrees, const cv::Point2d& shift)
{
    l.sixteenBit = bits > 8;
    const cv::Mat view = pcbTest::boardView(l, degrees, shift);
    return bits > 8 ? withBits(view, bits) : view;
}
} // namespace

class tst_batchassign : public QObject
{
    Q_OBJECT
private slots:
    void boardsFindTheirTemplate_data();
    void boardsFindTheirTemplate();
    void undecided_data();
    void undecided();
    void sixteenBitPicturesAreReduced_data();
    void sixteenBitPicturesAreReduced();
};

void tst_batchassign::boardsFindTheirTemplate_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("boardBits");
    QTest::newRow("8-bit") << 8 << 8;
    QTest::newRow("16-bit") << 16 << 16;
    QTest::newRow("12-bit data in 16-bit pixels") << 12 << 12;
    // A shorter exposure: the boards hold half of their templates' brightness.
    QTest::newRow("16-bit boards darker than their templates") << 16 << 15;
}

void tst_batchassign::boardsFindTheirTemplate()
{
    QFETCH(int, bits);
    QFETCH(int, boardBits);
    const ovBatchAssignParams params;
    const std::vector<cv::Mat> templates{ovBatchAssignThumbnail(templateOf(boardA(), bits), params.side),
                                         ovBatchAssignThumbnail(templateOf(boardB(), bits), params.side)};
    const std::vector<cv::Mat> pictures{boardOf(boardB(), boardBits, 1.5, cv::Point2d(3, 2)),
                                        boardOf(boardA(), boardBits, -1.0, cv::Point2d(-2, 4)),
                                        boardOf(boardB(), boardBits, 0.0, cv::Point2d(0, 0))};
    std::atomic<int> calls{0};
    const std::vector<ovBatchAssignment> out = ovBatchAssignAll(3,
                                                                [&](int i) {
                                                                    ++calls;
                                                                    return pictures[size_t(i)];
                                                                },
                                                                templates, params, nullptr, {});
    QCOMPARE(calls.load(), 3);
    QCOMPARE(int(out.size()), 3);
    const int expected[] = {1, 0, 1};
    for (int i = 0; i < 3; ++i)
    {
        QVERIFY(out[size_t(i)].valid);
        QVERIFY2(out[size_t(i)].templateIndex == expected[i], qPrintable(QStringLiteral("picture %1 -> %2 (score %3)")
                                                                             .arg(i)
                                                                             .arg(out[size_t(i)].templateIndex)
                                                                             .arg(out[size_t(i)].bestScore)));
        QVERIFY(out[size_t(i)].bestScore < params.acceptBelow);
    }
    // Two equal templates: the earlier one wins the tie.
    const std::vector<cv::Mat> twins{templates[1], templates[1]};
    QCOMPARE(ovBatchAssignOne(ovBatchAssignThumbnail(pictures[0], params.side), twins, params).templateIndex, 0);
}

void tst_batchassign::undecided_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("valid");
    QTest::newRow("unreadable picture") << 0 << false;
    QTest::newRow("no template open") << 1 << true;
    QTest::newRow("flat picture") << 2 << true;
    QTest::newRow("limit not reached") << 3 << true;
}

void tst_batchassign::undecided()
{
    QFETCH(int, kind);
    QFETCH(bool, valid);
    ovBatchAssignParams params;
    std::vector<cv::Mat> templates{ovBatchAssignThumbnail(pcbTest::templateView(boardA()), params.side)};
    cv::Mat picture = pcbTest::boardView(boardA(), 0.5, cv::Point2d(1, 1));
    if (kind == 0)
        picture = cv::Mat();
    if (kind == 1)
        templates.clear();
    if (kind == 2)
        picture = cv::Mat(400, 400, CV_8U, cv::Scalar(128));
    if (kind == 3)
        params.acceptBelow = 0.0; // nothing is good enough
    const ovBatchAssignment a = ovBatchAssignOne(ovBatchAssignThumbnail(picture, params.side), templates, params);
    QCOMPARE(a.templateIndex, -1);
    QCOMPARE(a.valid, valid);
}

void tst_batchassign::sixteenBitPicturesAreReduced_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("darker"); // further right shift of the data: a darker picture
    QTest::addColumn<double>("mean");
    // The fixture's grey 42000 against its brightest ~46500 is about 230 of 255, whatever depth
    // holds the data; 12-bit data divided by 256 would be about 10.
    QTest::newRow("16-bit data") << 16 << 0 << 230.0;
    QTest::newRow("14-bit data") << 14 << 0 << 230.0;
    QTest::newRow("12-bit data") << 12 << 0 << 230.0;
    // Darker shots land on the grey scale of their brighter template.
    QTest::newRow("dark 12-bit data") << 12 << 1 << 230.0;
    QTest::newRow("dark 16-bit data") << 16 << 1 << 230.0;
    QTest::newRow("16-bit data a quarter as bright") << 16 << 2 << 230.0;
}

void tst_batchassign::sixteenBitPicturesAreReduced()
{
    QFETCH(int, bits);
    QFETCH(int, darker);
    QFETCH(double, mean);
    const cv::Mat picture = withBits(templateOf(boardA(), 16), bits - darker);
    QCOMPARE(picture.depth(), CV_16U);
    const cv::Mat t = ovBatchAssignThumbnail(picture, 250);
    QCOMPARE(t.type(), CV_8UC1);
    QCOMPARE(t.size(), cv::Size(250, 250));
    QVERIFY2(std::abs(cv::mean(t)[0] - mean) < 15.0, qPrintable(QString::number(cv::mean(t)[0])));
    // The same grey as the full 16-bit picture gives.
    cv::Mat full = ovBatchAssignThumbnail(withBits(templateOf(boardA(), 16), 16), 250);
    // One grey level from each of the two roundings (the reduction and the resize).
    QVERIFY(cv::norm(t, full, cv::NORM_INF) <= 2.0);
    QVERIFY(ovBatchAssignThumbnail(cv::Mat(10, 10, CV_32FC2), 250).empty());
}

OV_TEST_MAIN_APPLESS(tst_batchassign)
#include "tst_batchassign.moc"
