#include "ovTestSupport.h"

#include "board/engine/ovEngineDebug.h"
#include "board/engine/ovLocalSegmentation.h"
#include "shell/ovLog.h"

class tst_localsegmentation : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sizeGuardsLeaveImagesUntouched();
    void fixedWeightReturnsItsPercent();
    void segmentsDarkDiscs();
    void adaptiveModeLogsEveryDecision();
    void adaptiveModeRefusesWhiteObjects();
    void uniformImageGivesTheOtherValue();
    void debugImagesOnlyInDebugMode();
    void simpleThresholdSegmentsDiscs();
    void bernsen_data();
    void bernsen();

private:
    QStringList m_log;
    QMetaObject::Connection m_connection;
    QStringList m_shown;
};

void tst_localsegmentation::init()
{
    m_log.clear();
    m_shown.clear();
    m_connection = connect(ovLog::instance(), &ovLog::sigShowLogInfo, this, [this](const QString& text, int level) {
        if (level == 0)
            m_log << text;
    });
    ovEngineDebug::setViewer([this](const QString& title, const cv::Mat&) { m_shown << title; });
}

void tst_localsegmentation::cleanup()
{
    disconnect(m_connection);
    ovEngineDebug::setViewer({});
    ovEngineDebug::setDebugMode(false);
}

void tst_localsegmentation::sizeGuardsLeaveImagesUntouched()
{
    cv::Mat small = ovTest::makeRamp(9, 100, CV_8UC1, 0, 255);
    const cv::Mat before = small.clone();
    QCOMPARE(phaSegment(small, 5, 0, 0, 0, 0, false, false, false, 0), -1);
    QCOMPARE(phaSegmentHuang(small, 5, 0, 0, 0, 0, false, false, false, 0), -1);
    QVERIFY(ovTest::sameMat(small, before));
    cv::Mat narrow = ovTest::makeRamp(24, 200, CV_8UC1, 0, 255);
    const cv::Mat narrowBefore = narrow.clone();
    QVERIFY(phaSegmentSimple(narrow, 5, 0, 0, 0, 0, false));
    QVERIFY(ovTest::sameMat(narrow, narrowBefore));
    cv::Mat colour(40, 40, CV_8UC3, cv::Scalar::all(9));
    QCOMPARE(phaSegment(colour, 5, 0, 0, 0, 0, false, false, false, 0), -1);
    QVERIFY(!phaSegmentSimple(colour, 5, 0, 0, 0, 0, false));
    QVERIFY(!bernsenThreshold(colour, 5, 0, 0, false));
}

void tst_localsegmentation::fixedWeightReturnsItsPercent()
{
    cv::Mat image = ovTest::makeDiscGrid(60, 60, CV_8UC1, 2, 2, 8, 180, 60, 3.0);
    QCOMPARE(phaSegment(image, 6, 0, 0, 0, 0, false, false, false, 0), 10);
    cv::Mat again = ovTest::makeDiscGrid(60, 60, CV_8UC1, 2, 2, 8, 180, 60, 3.0);
    QCOMPARE(phaSegment(again, 6, 0.25, 0, 0, 0, false, false, false, 0), 25);
    QVERIFY(m_log.first().startsWith("msk: "));
    QVERIFY(m_log.filter(QRegularExpression("^k_value")).isEmpty()); // no decisions without adaptive mode
}

void tst_localsegmentation::segmentsDarkDiscs()
{
    cv::Mat image = ovTest::makeDiscGrid(90, 90, CV_8UC1, 3, 3, 9, 190, 50, 2.0);
    phaSegment(image, 12, 0, 0, 0, 0, false, false, false, 0);
    // Dark objects: a disc pixel lies below its threshold and takes the other value (255)...
    const cv::Point centres[] = {{15, 15}, {45, 45}, {75, 15}};
    for (const cv::Point& c : centres)
        QCOMPARE(int(image.at<uchar>(c)), 255);
    // ...and the background, above its threshold, the object value 0.
    QCOMPARE(int(image.at<uchar>(30, 30)), 0);
}

void tst_localsegmentation::adaptiveModeLogsEveryDecision()
{
    cv::Mat image = ovTest::makeDiscGrid(80, 80, CV_8UC1, 2, 2, 12, 170, 70, 5.0);
    const int k = phaSegment(image, 10, 0.3, 0, 0, 0, false, false, true, 0);
    QVERIFY(k > -100 && k < 100);
    // The first pass always uses 0.1, whatever k was passed.
    int first = 0;
    while (first < m_log.size() && !m_log.at(first).startsWith("msk1: "))
        ++first;
    QVERIFY(first < m_log.size());
    QVERIFY2(m_log.at(first).endsWith(",10"), qPrintable(m_log.at(first)));
    // Every pass ends with a decision, the last one included.
    const int passes = m_log.filter(QRegularExpression("^msk1: ")).size();
    const int decisions = m_log.filter(QRegularExpression("^k_value decreased to ")).size();
    QCOMPARE(decisions, passes);
    QVERIFY(m_log.last().startsWith("k_value decreased to "));
    QVERIFY(passes <= PhaMaximumPasses);
    const cv::Mat values = image != 0 & image != 255;
    QCOMPARE(cv::countNonZero(values), 0);
}

void tst_localsegmentation::adaptiveModeRefusesWhiteObjects()
{
    cv::Mat image = ovTest::makeDiscGrid(60, 60, CV_8UC1, 2, 2, 8, 60, 180, 3.0);
    const cv::Mat before = image.clone();
    QCOMPARE(phaSegment(image, 6, 0, 0, 0, 0, true, false, true, 0), -1);
    QCOMPARE(phaSegmentHuang(image, 6, 0, 0, 0, 0, true, false, true, 0), -1);
    QVERIFY(ovTest::sameMat(image, before));
    // Without adaptive mode white objects are fine.
    QCOMPARE(phaSegment(image, 6, 0, 0, 0, 0, true, false, false, 0), 10);
}

void tst_localsegmentation::uniformImageGivesTheOtherValue()
{
    for (bool adaptive : {false, true})
    {
        cv::Mat flat(30, 30, CV_8UC1, cv::Scalar(140));
        phaSegment(flat, 5, 0, 0, 0, 0, false, false, adaptive, 0);
        QCOMPARE(cv::countNonZero(flat != 255), 0);
        cv::Mat flatHuang(30, 30, CV_8UC1, cv::Scalar(140));
        phaSegmentHuang(flatHuang, 5, 0, 0, 0, 0, false, false, adaptive, 0);
        QCOMPARE(cv::countNonZero(flatHuang != 255), 0);
    }
}

void tst_localsegmentation::debugImagesOnlyInDebugMode()
{
    cv::Mat image = ovTest::makeDiscGrid(60, 60, CV_8UC1, 2, 2, 8, 180, 60, 3.0);
    cv::Mat copy = image.clone();
    phaSegmentHuang(copy, 6, 0, 0, 0, 0, false, false, false, 0);
    QVERIFY(m_shown.isEmpty());
    ovEngineDebug::setDebugMode(true);
    copy = image.clone();
    phaSegmentHuang(copy, 6, 0, 0, 0, 0, false, false, false, 0);
    QCOMPARE(m_shown, QStringList({"huang", "compensate", "PHA"}));
    m_shown.clear();
    copy = image.clone();
    phaSegment(copy, 6, 0, 0, 0, 0, false, false, false, 0);
    QCOMPARE(m_shown, QStringList({"mat_\"pha_mean\"", "mat_\"pha_+100\"", "PHA"}));
    m_shown.clear();
    copy = image.clone();
    phaSegmentSimple(copy, 6, 0, 0, 0, 0, false);
    QCOMPARE(m_shown, QStringList({"PHA1"}));
}

void tst_localsegmentation::simpleThresholdSegmentsDiscs()
{
    cv::Mat image = ovTest::makeDiscGrid(90, 90, CV_8UC1, 3, 3, 9, 190, 50, 2.0);
    cv::Mat white = image.clone();
    QVERIFY(phaSegmentSimple(image, 15, 0, 0, 0, 0, false));
    QCOMPARE(int(image.at<uchar>(45, 45)), 255);
    QCOMPARE(int(image.at<uchar>(30, 30)), 0);
    QVERIFY(phaSegmentSimple(white, 15, 0, 0, 0, 0, true));
    QCOMPARE(int(white.at<uchar>(45, 45)), 0);
    QCOMPARE(int(white.at<uchar>(30, 30)), 255);
}

void tst_localsegmentation::bernsen_data()
{
    QTest::addColumn<int>("grey");
    QTest::addColumn<bool>("white");
    QTest::addColumn<int>("expected");
    QTest::newRow("128 white objects") << 128 << true << 255;
    QTest::newRow("127 white objects") << 127 << true << 0;
    QTest::newRow("200 dark objects") << 200 << false << 0;
    QTest::newRow("20 dark objects") << 20 << false << 255;
}

void tst_localsegmentation::bernsen()
{
    QFETCH(int, grey);
    QFETCH(bool, white);
    QFETCH(int, expected);
    cv::Mat flat(7, 9, CV_8UC1, cv::Scalar(grey));
    QVERIFY(bernsenThreshold(flat, 2, 0, 0, white));
    QCOMPARE(cv::countNonZero(flat != expected), 0);

    // With contrast in the window each pixel is compared with the window's middle value.
    cv::Mat step(5, 10, CV_8UC1, cv::Scalar(40));
    step.colRange(5, 10).setTo(100); // mid 70 near the step, contrast 60 >= 15
    QVERIFY(bernsenThreshold(step, 1, 0, 0, true));
    QCOMPARE(int(step.at<uchar>(2, 4)), 0);
    QCOMPARE(int(step.at<uchar>(2, 5)), 255);
    QCOMPARE(int(step.at<uchar>(2, 0)), 0); // flat 40 window: mid 40 < 128
}

OV_TEST_MAIN(tst_localsegmentation)
#include "tst_localsegmentation.moc"
