// The live-wire tool in the processing scene: tracing a ring click by click and closing the
// contour, a double click right after the first seed, the right-click cancel, clicks where
// the segment does not end yet, many quick restarts, and a live wire read from a file.

#include "ovTestSupport.h"

#include "mtoolsTestTools.h"

#include "mtools/ovMT_LiveWire.h"

#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QSignalSpy>

#include <memory>

using mtoolsTest::Pointer;

namespace {
const cv::Point kCentre(250, 200);
constexpr int kRadius = 120;

// The pointer position that falls on pixel (x, y).
QPointF onPixel(int x, int y)
{
    return QPointF(x + 0.5, y + 0.5);
}

QPointF ringPoint(double degrees)
{
    const double a = degrees * 3.14159265358979323846 / 180.0;
    return QPointF(std::lround(kCentre.x + kRadius * std::cos(a)), std::lround(kCentre.y - kRadius * std::sin(a)));
}
} // namespace

class tst_LiveWireTool : public QObject
{
    Q_OBJECT

    ovImage* m_image = nullptr;
    cv::Mat m_ringDistance;

    ovMT_LiveWire* startDrawing()
    {
        return qobject_cast<ovMT_LiveWire*>(mtoolsTest::scene()->slotDrawMeasurementTool(ovMT_LiveWire::kTypeId));
    }
    // Moves to the pixel once the search has reached it, then clicks there.
    void clickTraced(Pointer& pointer, ovMT_LiveWire* tool, const QPointF& pixel)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!tool->isSearching(), 30000);
        pointer.move(onPixel(pixel.x(), pixel.y()));
        pointer.press(onPixel(pixel.x(), pixel.y()));
        pointer.release(onPixel(pixel.x(), pixel.y()));
    }
    bool nearRing(const QPolygonF& polygon) const
    {
        for (const QPointF& p : polygon)
        {
            const cv::Point q(std::lround(p.x()), std::lround(p.y()));
            if (m_ringDistance.at<float>(q) > 1.0f)
                return false;
        }
        return true;
    }

    // With ORVI_TOOLS_SHOTS naming a folder, the window is saved there for a look by eye.
    void shot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("ORVI_TOOLS_SHOTS");
        if (folder.isEmpty())
            return;
        QCoreApplication::processEvents();
        mtoolsTest::framework()->grab().save(QDir(folder).filePath(name));
    }
    // Cancels the drawing, which deletes the tool, also while its worker expands.
    void endDrawing(ovMT_LiveWire* tool)
    {
        QPointer<ovMT_LiveWire> guard(tool);
        mtoolsTest::scene()->cancelDrawing(false);
        QTRY_VERIFY(guard.isNull());
    }

private slots:
    void initTestCase()
    {
        mtoolsTest::setUpFramework();
        QApplication::setDoubleClickInterval(60);
    }
    void cleanupTestCase() { mtoolsTest::tearDownFramework(); }
    void init()
    {
        cv::Mat image(400, 500, CV_8UC1, cv::Scalar(40));
        cv::Mat ring = cv::Mat::zeros(image.size(), CV_8UC1);
        cv::circle(ring, kCentre, kRadius, cv::Scalar(255), 5);
        image.setTo(cv::Scalar(210), ring);
        cv::distanceTransform(ring == 0, m_ringDistance, cv::DIST_L2, cv::DIST_MASK_PRECISE);
        m_image = ovCore_ImageManager::instance()->newImageFromMat(image, QStringLiteral("ring"), QString());
        ovCore_ImageManager::instance()->setProcessingImage(m_image, true);
    }
    void cleanup() { mtoolsTest::removeAllImages(); }

    void tracesRingAndCloses()
    {
        Pointer pointer(m_image);
        ovMT_LiveWire* tool = startDrawing();
        QVERIFY(tool);
        QVERIFY(tool->hasSearch());
        QSignalSpy finished(tool, &ovMTBase::sigDrawingFinished);
        clickTraced(pointer, tool, ringPoint(90));
        QCOMPARE(tool->traceState(), int(ovMT_LiveWire::Tracing));
        clickTraced(pointer, tool, ringPoint(210));
        QVERIFY(tool->committedPath().size() > 100);
        clickTraced(pointer, tool, ringPoint(330));
        QTRY_VERIFY_WITH_TIMEOUT(!tool->isSearching(), 30000);
        pointer.doubleClick(onPixel(ringPoint(90).x(), ringPoint(90).y()));
        QCOMPARE(finished.count(), 1);
        QVERIFY(tool->isFinished());
        QVERIFY(!tool->hasSearch());
        const QPolygonF corners = tool->polygonInParent();
        QVERIFY(corners.size() > 20);
        QVERIFY(nearRing(corners));
        // The closed contour encloses about the ring's disc.
        const double expected = 3.14159265358979323846 * kRadius * kRadius;
        QVERIFY2(std::fabs(tool->area() - expected) < 0.06 * expected, qPrintable(QString::number(tool->area())));
        const cv::Mat mask = tool->regionMask(m_image->originalMat());
        QCOMPARE(int(mask.at<uchar>(kCentre)), 255);
        QCOMPARE(int(mask.at<uchar>(10, 10)), 0);
        shot(QStringLiteral("tools-livewire-closed.png"));
    }

    void liveSegmentFollowsPointer()
    {
        Pointer pointer(m_image);
        ovMT_LiveWire* tool = startDrawing();
        clickTraced(pointer, tool, ringPoint(0));
        QTRY_VERIFY_WITH_TIMEOUT(!tool->isSearching(), 30000);
        const QPointF target = ringPoint(120);
        pointer.move(onPixel(target.x(), target.y()));
        QVERIFY(tool->liveSegment().size() > 100);
        QVERIFY(nearRing(tool->liveSegment()));
        QCOMPARE(tool->liveSegment().first(), ringPoint(0));
        shot(QStringLiteral("tools-livewire-tracing.png"));
        // A click off the live segment's end fixes nothing and does not restart.
        const QPolygonF before = tool->liveSegment();
        pointer.press(onPixel(10, 10));
        pointer.release(onPixel(10, 10));
        QVERIFY(tool->committedPath().isEmpty());
        // Outside the image nothing changes.
        pointer.move(QPointF(-20, 30));
        QCOMPARE(tool->liveSegment(), before);
        endDrawing(tool);
    }

    void doubleClickAfterFirstSeed()
    {
        Pointer pointer(m_image);
        ovMT_LiveWire* tool = startDrawing();
        pointer.doubleClick(onPixel(100, 100));
        QVERIFY(tool->isFinished());
        QCOMPARE(tool->polygonInParent(), QPolygonF(QVector<QPointF>(3, QPointF(100, 100))));
    }

    void rightClickDiscards()
    {
        Pointer pointer(m_image);
        ovMT_LiveWire* tool = startDrawing();
        clickTraced(pointer, tool, ringPoint(45));
        QGraphicsSceneMouseEvent right(QEvent::GraphicsSceneMousePress);
        right.setButton(Qt::RightButton);
        right.setButtons(Qt::RightButton);
        right.setScenePos(pointer.toScene(onPixel(50, 50)));
        tool->mousePressEvent(&right);
        QCOMPARE(tool->traceState(), int(ovMT_LiveWire::Stopped));
        QVERIFY(tool->points().isEmpty());
        QVERIFY(tool->committedPath().isEmpty());
        QVERIFY(!tool->isSearching());
        // Later clicks and moves trace nothing.
        pointer.move(onPixel(60, 60));
        QVERIFY(tool->liveSegment().isEmpty());
        pointer.click(onPixel(60, 60));
        QVERIFY(tool->points().isEmpty());
        endDrawing(tool);
    }

    void rapidRestarts()
    {
        // Clicks as fast as the events come, each where the segment just ended, then the tool is
        // deleted while its worker still expands.
        Pointer pointer(m_image);
        ovMT_LiveWire* tool = startDrawing();
        pointer.click(onPixel(200, 200));
        int fixed = 0;
        for (int i = 1; i <= 200; ++i)
        {
            const QPointF p = onPixel(200 + (i % 7), 200 + (i % 5));
            pointer.move(p);
            const int before = tool->committedPath().size();
            pointer.press(p);
            pointer.release(p);
            if (tool->committedPath().size() != before || tool->liveSegment().isEmpty())
                ++fixed;
        }
        QVERIFY(fixed > 0);
        QVERIFY(tool->traceState() == ovMT_LiveWire::Tracing);
        endDrawing(tool);
    }

    void readFromFileNeverTraces()
    {
        std::unique_ptr<ovMTBase> tool(
            mtoolsTest::readFrom(ovMT_LiveWire::kTypeId, QStringLiteral("MT"),
                                 {{QStringLiteral("PolygonPoints"), QStringLiteral("3_10_10_50_10_30_40_")}}));
        auto* wire = qobject_cast<ovMT_LiveWire*>(tool.get());
        QVERIFY(wire);
        QVERIFY(wire->isFinished());
        QCOMPARE(wire->polygonInParent().size(), 3);
        QVERIFY(!wire->isSearching());
        std::unique_ptr<ovMTBase> copy(ovCore_MTFactory::instance()->copy(*wire));
        QVERIFY(copy);
        QCOMPARE(qobject_cast<ovMT_LiveWire*>(copy.get())->hasSearch(), false);
    }
};

OV_TEST_MAIN(tst_LiveWireTool)
#include "tst_livewiretool.moc"
