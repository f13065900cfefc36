// A rectangle robot moved by hand on a large picture (dragged, or stepped by the arrow keys) is
// judged again on its own box: the region it reads is that box, copied out of the picture and
// no larger, and its verdict and values are those of the same robot on a small board that holds
// only the pixels around it; pixels outside the box, changed after the move, change nothing.

#include "landRobotFixture.h"
#include "ovTestSupport.h"

#include <QtTest>

using namespace landTest;

using Lands = std::vector<Land>;
Q_DECLARE_METATYPE(Lands)

namespace {
// Where the small board lies in the large picture.
const cv::Point kInset(1500, 1100);

// A large picture whose every pixel outside the inset board would mislead a robot that read
// it: noise over the whole range, with dark lands of every size scattered over it.
cv::Mat largePictureAround(const cv::Mat& board)
{
    cv::Mat picture(1800, 2400, CV_8UC1);
    cv::RNG rng(7);
    rng.fill(picture, cv::RNG::UNIFORM, 0, 256);
    for (int i = 0; i < 400; ++i)
    {
        const cv::Point at(rng.uniform(0, picture.cols), rng.uniform(0, picture.rows));
        cv::rectangle(picture, cv::Rect(at, cv::Size(rng.uniform(4, 90), rng.uniform(4, 60))),
                      cv::Scalar(rng.uniform(20, 90)), cv::FILLED);
    }
    board.copyTo(picture(cv::Rect(kInset, board.size())));
    return picture;
}

// Moves the whole robot by (dx, dy) as a hand does: a drag from inside its box, or one arrow
// key step (a pixel) at a time.
void moveByHand(ovb_Rect* robot, const QString& how, const QPointF& by)
{
    if (how == QLatin1String("drag"))
    {
        robot->setFlag(QGraphicsItem::ItemIsMovable, true);
        const QPointF from = robot->pointsRectInParent().center() + QPointF(3, 2);
        robot->pickPointAt(from);
        QCOMPARE(robot->pickedIndex(), -1);
        mouse(robot, QEvent::GraphicsSceneMousePress, from);
        const QPointF halfway = from + by / 2;
        mouse(robot, QEvent::GraphicsSceneMouseMove, halfway, Qt::LeftButton, from);
        mouse(robot, QEvent::GraphicsSceneMouseMove, from + by, Qt::LeftButton, halfway);
        mouse(robot, QEvent::GraphicsSceneMouseRelease, from + by, Qt::NoButton);
        return;
    }
    const int sx = by.x() < 0 ? -1 : 1;
    const int sy = by.y() < 0 ? -1 : 1;
    for (int i = 0; i < qAbs(qRound(by.x())); ++i)
        robot->moveItemBy(sx, 0);
    for (int i = 0; i < qAbs(qRound(by.y())); ++i)
        robot->moveItemBy(0, sy);
}

// The same judgement: verdict, flags, measured values and the pictures the robot kept.
QStringList differences(const ovb_Rect* a, const ovb_Rect* b)
{
    QStringList out;
    if (a->isResultGood() != b->isResultGood())
        out << QStringLiteral("verdict");
    if (a->defectFlags() != b->defectFlags())
        out << QStringLiteral("flags %1 / %2").arg(a->defectFlags()).arg(b->defectFlags());
    if (a->measuredLandArea(0) != b->measuredLandArea(0))
        out << QStringLiteral("area %1 / %2").arg(a->measuredLandArea(0)).arg(b->measuredLandArea(0));
    if (a->measuredLandVolume(0) != b->measuredLandVolume(0))
        out << QStringLiteral("volume %1 / %2").arg(a->measuredLandVolume(0)).arg(b->measuredLandVolume(0));
    auto samePixels = [](const cv::Mat& x, const cv::Mat& y) {
        return x.size() == y.size() && x.type() == y.type() && (x.empty() || cv::norm(x, y, cv::NORM_INF) == 0);
    };
    if (!samePixels(a->roiImage(), b->roiImage()))
        out << QStringLiteral("region");
    if (!samePixels(a->inspectionImage(), b->inspectionImage()))
        out << QStringLiteral("segmented picture");
    return out;
}
} // namespace

class tst_robotbox : public QObject
{
    Q_OBJECT

private slots:
    void movedRobotIsJudgedOnItsBox_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QPointF>("by");
        QTest::addColumn<Lands>("lands");
        QTest::addColumn<bool>("good");

        const Land land = standardLand();
        QTest::newRow("dragged, good") << QStringLiteral("drag") << QPointF(37, -23) << Lands{land} << true;
        QTest::newRow("arrow keys, good") << QStringLiteral("keys") << QPointF(-6, 4) << Lands{land} << true;
        QTest::newRow("dragged, short land")
            << QStringLiteral("drag") << QPointF(-41, 18) << Lands{landAt(70, 56, 20, 8)} << false;
        QTest::newRow("arrow keys, missing") << QStringLiteral("keys") << QPointF(5, 7) << Lands{} << false;
    }
    void movedRobotIsJudgedOnItsBox()
    {
        QFETCH(QString, how);
        QFETCH(QPointF, by);
        QFETCH(Lands, lands);
        QFETCH(bool, good);

        Placed templ(boardOf({standardLand()}), true);
        ovb_Rect* taught = templ.add(newRect());
        QVERIFY(ovbInspection::instance()->inspectRobot(taught, false));

        // The judgement the robot must give: on the board alone.
        const cv::Mat board = boardOf(lands, 5);
        Placed alone(board, false);
        ovb_Rect* reference = inspectCopy(alone, taught);
        QCOMPARE(reference->isResultGood(), good);

        // The same robot on the large picture, put down beside the board's land and moved onto
        // it by hand.
        Placed large(largePictureAround(board), false);
        auto* moved = static_cast<ovb_Rect*>(ovRobotFactory::instance()->cloneRobot(taught));
        large.add(moved);
        const QRectF target = standardRect().translated(kInset.x, kInset.y);
        moved->setRect(target.x() - by.x(), target.y() - by.y(), target.width(), target.height(), false);
        moveByHand(moved, how, by);
        QCOMPARE(moved->pointsRectInParent(), target);

        ovbInspection::instance()->inspectRobot(moved, false);
        QVERIFY2(differences(moved, reference).isEmpty(), qPrintable(differences(moved, reference).join(", ")));

        // The region read is the box with its margin, cut from the picture where the robot lies.
        const QRectF roi = ovbInspection::instance()->robotRoiRect(moved, false);
        QCOMPARE(roi, QRectF(target.adjusted(-20, -20, 20, 20)));
        QCOMPARE(moved->roiImage().cols, int(roi.width()));
        QCOMPARE(moved->roiImage().rows, int(roi.height()));

        // Every pixel outside the box changed: the robot judges exactly as before.
        const cv::Rect box(int(roi.x()), int(roi.y()), int(roi.width()), int(roi.height()));
        cv::Mat other(large.image->mat8().size(), CV_8UC1, cv::Scalar(0));
        large.image->mat8()(box).copyTo(other(box));
        large.image->setMat8(other);
        moved->moveItemBy(1, 0);
        moved->moveItemBy(-1, 0);
        ovbInspection::instance()->inspectRobot(moved, false);
        QVERIFY2(differences(moved, reference).isEmpty(), qPrintable(differences(moved, reference).join(", ")));
    }
};

OV_TEST_MAIN(tst_robotbox)
#include "tst_robotbox.moc"
