// A robot with a large box on a large picture, moved by hand in the running window (an arrow key
// on the view, a drag from inside its box): it is judged again where it now lies, on the pixels
// of its box, as a judgement of its own there would judge it, and the tool panel's preview of
// that judgement is drawn at the size the panel shows, not at the size of the box.
#include "windowRoad.h"

#include "board/engine/ovbInspection.h"
#include "board/engine/ovbRobot.h"
#include "core/ovCore_ImageManager.h"
#include "docks/ovbDock_ToolProperties.h"
#include "image/ovImage.h"
#include "views/ovGraphicsView.h"

namespace {
constexpr int kSide = 2400;
// Larger than the preview on its longer side.
const QRectF kBox(300, 500, 1500, 1000);

struct Judgement
{
    bool good = false;
    int flags = 0;
    int area = 0;
    int volume = 0;
};

Judgement judgementOf(const ovbRobot* robot)
{
    return {robot->isResultGood(), robot->defectFlags(), robot->measuredLandArea(0), robot->measuredLandVolume(0)};
}

QString differences(const Judgement& a, const Judgement& b)
{
    QStringList out;
    if (a.good != b.good)
        out << QStringLiteral("verdict");
    if (a.flags != b.flags)
        out << QStringLiteral("flags %1 / %2").arg(a.flags).arg(b.flags);
    if (a.area != b.area)
        out << QStringLiteral("area %1 / %2").arg(a.area).arg(b.area);
    if (a.volume != b.volume)
        out << QStringLiteral("volume %1 / %2").arg(a.volume).arg(b.volume);
    return out.join(QStringLiteral(", "));
}
} // namespace

class tst_largerobot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void movedRobotIsJudgedOnItsBox_data();
    void movedRobotIsJudgedOnItsBox();

private:
    ovMainWindow* m_window = nullptr;
};

void tst_largerobot::initTestCase()
{
    m_window = road::startWindowWithDocks();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_largerobot::init()
{
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
}

void tst_largerobot::cleanup()
{
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
}

void tst_largerobot::movedRobotIsJudgedOnItsBox_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QPointF>("by");
    QTest::newRow("arrow key") << true << QPointF(1, 0);
    QTest::newRow("drag") << false << QPointF(40, 24);
}

void tst_largerobot::movedRobotIsJudgedOnItsBox()
{
    QFETCH(bool, byKey);
    QFETCH(QPointF, by);

    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    cv::Mat pixels(kSide, kSide, CV_8UC1);
    cv::randu(pixels, 0, 256);
    // A dark land in the box, so that the robot has something to measure.
    cv::rectangle(pixels, cv::Rect(700, 800, 600, 300), cv::Scalar(40), cv::FILLED);
    ovImage* large = manager->newImageFromMat(pixels, QStringLiteral("largerobot"), QString());
    manager->addImage(large, true);
    manager->setProcessingImage(large, true);
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    auto* tab = road::named<QWidget>(QStringLiteral("ovRibbon_PCBInspection"));
    ovbDock_ToolProperties* dock = road::openToolProperties(tab ? tab : m_window);
    QVERIFY(dock);
    QTRY_VERIFY(dock->isVisible());

    ovbRobot* robot = road::addRobot(large, RobotRect, kBox);
    QVERIFY(robot);
    ovGraphicsView* view = road::mainView();
    QVERIFY(view);
    const QPointF inside = kBox.center() + QPointF(7, 5);
    road::clickOnImage(view, inside);
    QTRY_VERIFY(robot->isSelected());
    QTRY_VERIFY(!dock->inspectionPreview().isNull());

    if (byKey)
    {
        // As the tool panels' test does: the key reaches the view, whose scene moves what is
        // selected.
        view->setFocus();
        QTest::keyClick(view->viewport(), Qt::Key_Right);
    }
    else
        road::dragOnImage(view, inside, inside + by);
    // A key moves it one pixel; a drag as far as the handle followed the pointer on this screen.
    if (byKey)
        QTRY_COMPARE(robot->pointsRectInParent(), kBox.translated(by));
    else
        QTRY_VERIFY(robot->pointsRectInParent().topLeft() != kBox.topLeft());
    const QRectF moved = robot->pointsRectInParent();
    QCOMPARE(moved.size(), kBox.size());

    // Judged again where it now lies, on its box with the margin and nothing more.
    const QRectF roi = ovbInspection::instance()->robotRoiRect(robot, false);
    QCOMPARE(roi, moved.adjusted(-20, -20, 20, 20));
    const cv::Rect cut(int(roi.x()), int(roi.y()), int(roi.width()), int(roi.height()));
    const cv::Mat region = robot->roiImage();
    QCOMPARE(region.cols, cut.width);
    QCOMPARE(region.rows, cut.height);
    QCOMPARE(cv::norm(region, large->mat8()(cut), cv::NORM_INF), 0.0);

    // As the robot's own judgement at that place judges it (without a template it lacks the
    // references of some checks, which it reports alike both times).
    const Judgement shown = judgementOf(robot);
    const cv::Mat segmented = robot->inspectionImage().clone();
    QVERIFY(!segmented.empty());
    ovbInspection::instance()->inspectRobot(robot, true);
    QVERIFY2(differences(shown, judgementOf(robot)).isEmpty(), qPrintable(differences(shown, judgementOf(robot))));
    QCOMPARE(robot->inspectionImage().size(), segmented.size());
    QCOMPARE(cv::norm(robot->inspectionImage(), segmented, cv::NORM_INF), 0.0);

    // The preview is the whole judged box, sampled down to what the panel shows.
    const QPixmap preview = dock->inspectionPreview();
    QVERIFY(!preview.isNull());
    QVERIFY2(std::max(preview.width(), preview.height()) <= ovbDock_ToolProperties::kPreviewSide,
             qPrintable(QStringLiteral("%1 x %2").arg(preview.width()).arg(preview.height())));
    QVERIFY(std::abs(double(preview.width()) / preview.height() - roi.width() / roi.height()) < 0.02);
}

OV_TEST_MAIN(tst_largerobot)
#include "tst_largerobot.moc"
