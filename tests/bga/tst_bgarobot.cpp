// The BGA robot as a tool: its inspection rectangle, corner handles and pin rebuilding, the
// template attributes, the robot factory, and the pin changes a template allows only to an
// administrator (wheel margins, double-click removal, pin numbering).

#include "bgaTestBoard.h"
#include "core/ovCore_MTFactory.h"
#include "base/ovUserDatabase.h"
#include "ovTestSupport.h"

#include <QDomDocument>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QSettings>
#include <QtTest>

using namespace bgaTest;

namespace {
// The password whose hash initTestCase stores, so that logIn(kPassword) gives a test administrator
// rights.
const QString kPassword = QStringLiteral("bga-pass");

// Calls the robot's handler directly with a hand-made event. The last scene position equals the
// current one, so a move sent this way carries no displacement. A type other than press, move or
// release goes to the double-click handler. The buttons argument is the state after the event, so
// callers ending a click or a drag pass Qt::NoButton for the release.
void mouse(ovb_BGA* robot, QEvent::Type type, const QPointF& pos, Qt::MouseButtons buttons = Qt::LeftButton)
{
    QGraphicsSceneMouseEvent event(type);
    event.setPos(pos);
    event.setScenePos(pos);
    event.setLastScenePos(pos);
    event.setButton(Qt::LeftButton);
    event.setButtons(buttons);
    if (type == QEvent::GraphicsSceneMousePress)
        robot->mousePressEvent(&event);
    else if (type == QEvent::GraphicsSceneMouseMove)
        robot->mouseMoveEvent(&event);
    else if (type == QEvent::GraphicsSceneMouseRelease)
        robot->mouseReleaseEvent(&event);
    else
        robot->mouseDoubleClickEvent(&event);
}

// Sends one vertical wheel turn straight to the robot. It carries no position, so the pin it acts
// on must first be chosen with setHoverPosition.
void wheel(ovb_BGA* robot, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QGraphicsSceneWheelEvent event(QEvent::GraphicsSceneWheel);
    event.setDelta(delta);
    event.setOrientation(Qt::Vertical);
    event.setModifiers(modifiers);
    robot->wheelEvent(&event);
}

// Arguments are row first, then column, as in Board::centre, while the returned point is x, y.
QPointF ballCentre(const Board& b, int r, int c)
{
    const cv::Point p = b.centre(r, c);
    return QPointF(p.x, p.y);
}
} // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data function once for
// each of its rows. The login is held by a singleton shared between tests, so each test that needs
// rights logs in itself.
class tst_bgarobot : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the tests. The database and the stored hash are given the same iteration
    // count, and sync writes the hash out before the first logIn.
    void initTestCase()
    {
        ovUserDatabase::setHashIterations(1000);
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ORVI"),
                        QStringLiteral("ORVI_UserDatabase"));
        store.setValue(QStringLiteral("password_hash"), ovUserDatabase::hashPassword(kPassword, 1000));
        store.sync();
    }
    // Runs after every test and every data row, also after a failed one, so a login cannot leak
    // into a test that expects to have no rights.
    void cleanup() { ovUserDatabase::instance()->logOut(); }

    // The expected rectangles belong to the 100 x 100 image made in inspectionRect().
    void inspectionRect_data()
    {
        QTest::addColumn<QRectF>("corners");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("inside") << QRectF(10, 20, 50, 40) << QRectF(10, 20, 50, 40);
        QTest::newRow("over the top-left corner") << QRectF(-5, 0, 50, 40) << QRectF(2, 2, 43, 38);
        // The sides are clipped to 2 pixels inside the image: x runs from -5 to 45 and becomes 2
        // to 45, width 43, and y runs from 0 to 40 and becomes 2 to 40, height 38.
        QTest::newRow("beyond the bottom-right") << QRectF(60, 70, 100, 100) << QRectF(60, 70, 38, 28);
        // A rectangle 9 pixels wide lies wholly inside the image and still gives an empty result,
        // so size is checked as well as position.
        QTest::newRow("too narrow") << QRectF(10, 10, 9, 40) << QRectF(0, 0, 0, 0);
        QTest::newRow("outside") << QRectF(200, 200, 50, 50) << QRectF(0, 0, 0, 0);
    }
    void inspectionRect()
    {
        QFETCH(QRectF, corners);
        QFETCH(QRectF, expected);
        ovb_BGA robot;
        robot.setRect(corners.x(), corners.y(), corners.width(), corners.height(), false);
        QCOMPARE(robot.inspectionRect(cv::Mat(100, 100, CV_8UC1)), expected);
        // The clipping only affects the returned rectangle: the robot keeps the size it was given,
        // even where the result is empty.
        QCOMPARE(robot.width(), corners.width());
        QCOMPARE(robot.height(), corners.height());
    }

    void factory()
    {
        ovRobotFactory* factory = ovRobotFactory::instance();
        std::unique_ptr<ovbRobot> robot(factory->createRobot(RobotBGA));
        QVERIFY(qobject_cast<ovb_BGA*>(robot.get()));
        QCOMPARE(robot->typeName(), QStringLiteral("KardoBGA"));
        QVERIFY(!robot->isParameterInitialised());
        QVERIFY(ovRobotFactory::applyDefaultsOnce(robot.get()));
        // The default is 1. Setting it to 0 next shows whether a second call would write the
        // defaults again over a user's value.
        QCOMPARE(robot->property("PinShape").toInt(), 1);
        robot->setProperty("PinShape", 0);
        QVERIFY(!ovRobotFactory::applyDefaultsOnce(robot.get())); // exactly once
        QCOMPARE(robot->property("PinShape").toInt(), 0);
        // Codes that the robot factory does not build give a null pointer.
        for (int code : {0, 105, 110, 999})
            QVERIFY(!factory->createRobot(code));

        // The tool catalogue builds and copies robots through the factory.
        std::unique_ptr<ovMTBase> made(ovCore_MTFactory::instance()->create(RobotBGA));
        QVERIFY(qobject_cast<ovb_BGA*>(made.get()));
        robot->setRect(5, 6, 70, 80, false);
        std::unique_ptr<ovbRobot> copy(factory->cloneRobot(robot.get()));
        auto* bga = qobject_cast<ovb_BGA*>(copy.get());
        QVERIFY(bga);
        QCOMPARE(bga->points().size(), 4);
        // Point 2 is the bottom-right corner: 5 + 70 = 75 and 6 + 80 = 86.
        QCOMPARE(bga->points().at(2)->pos(), QPointF(75, 86));
        // The changed value 0, not the default 1, shows that the clone takes the source's
        // parameters. It also counts as initialised, so defaults will not be applied over them
        // later.
        QCOMPARE(bga->property("PinShape").toInt(), 0);
        QVERIFY(bga->isParameterInitialised());
        QVERIFY(!bga->isPinEditing());
        QCOMPARE(bga->globalOffset(), QPoint(0, 0));
        std::unique_ptr<ovMTBase> viaCatalogue(ovCore_MTFactory::instance()->copy(*robot));
        QVERIFY(qobject_cast<ovb_BGA*>(viaCatalogue.get()));
        QVERIFY(!factory->cloneRobot(nullptr));
    }

    // Tools marked "Entire Area as No Void" are whitened over their whole area before the balls
    // are segmented: both circles of a pair and the segment of a chord too (a pair once lost
    // its second circle and a chord masked nothing, so balls under them became pins).
    void maskToolsWhitenTheirWholeArea_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("attributes"); // name=value
        // One pixel that must turn white and one that must stay black. The outside points lie
        // close to the shape or in a gap of it, so that masking a bounding box would be noticed.
        QTest::addColumn<QPoint>("inside");
        QTest::addColumn<QPoint>("outside");
        QTest::newRow("circle") << 3 << "Circle"
                                << QStringList{"CenterPoint=100_100", "LeftTop=80_80", "RightTop=120_80",
                                               "RightBottom=120_120", "LeftBottom=80_120"}
                                << QPoint(100, 100) << QPoint(100, 125);
        QTest::newRow("rectangle") << 4 << "Rectangle"
                                   << QStringList{"LeftTop=60_70", "RightTop=140_70", "RightBottom=140_130",
                                                  "LeftBottom=60_130"}
                                   << QPoint(135, 125) << QPoint(145, 100);
        // The half axes are 30 and 15: 26 to the right of the centre is inside, 20 below it is
        // outside.
        QTest::newRow("ellipse") << 6 << "Ellipse"
                                 << QStringList{"CenterPoint=100_100", "LeftTop=70_85", "RightTop=130_85",
                                                "RightBottom=130_115", "LeftBottom=70_115"}
                                 << QPoint(126, 100) << QPoint(100, 120);
        // The circles are centred on 60,100 with radius 15 and on 130,100 with radius 20. The
        // inside point is in the second circle, and the outside point is in the gap between x = 75
        // and x = 110.
        QTest::newRow("two circles") << 7 << "Circle2Circle"
                                     << QStringList{"P0=60_100",  "P1=45_85",   "P2=75_85",  "P3=75_115",
                                                    "P4=45_115",  "P5=130_100", "P6=110_80", "P7=150_80",
                                                    "P8=150_120", "P9=110_120", "P10=95_100"}
                                     << QPoint(140, 110) << QPoint(95, 100);
        // The value is the number of points, then x and y of each. At y = 120 the triangle only
        // spans x from 90 to 110, so x = 70 is outside.
        QTest::newRow("polygon") << 11 << "Polygon" << QStringList{"PolygonPoints=3_60_60_140_60_100_140_"}
                                 << QPoint(100, 120) << QPoint(70, 120);
        // Angles are in sixteenths of a degree, as Qt counts them: 2880 / 16 = 180 degrees, the
        // upper half. The outside point is within the full circle of radius 30 but in its lower
        // half.
        QTest::newRow("chord, upper half")
            << 13 << "Chord"
            << QStringList{"CenterPoint=100_100", "LeftTop=70_70", "RightTop=130_70", "RightBottom=130_130",
                           "LeftBottom=70_130",   "StartAngle=0",  "SpanAngle=2880"}
            << QPoint(100, 80) << QPoint(100, 115);
    }
    // Builds the tool from attributes as a template would, places it and a robot on the same
    // image, and compares the whitened pixels with the tool's own area.
    void maskToolsWhitenTheirWholeArea()
    {
        QFETCH(int, typeId);
        QFETCH(QString, tag);
        QFETCH(QStringList, attributes);
        QFETCH(QPoint, inside);
        QFETCH(QPoint, outside);
        QDomDocument document;
        QDomElement element = document.createElement(tag);
        for (const QString& pair : attributes)
            element.setAttribute(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        ovImage image(cv::Mat(200, 200, CV_8UC1, cv::Scalar(0)), QStringLiteral("board"));
        ovMTBase* tool = ovCore_MTFactory::instance()->create(typeId);
        QVERIFY(tool);
        tool->fromXml(element.attributes(), element);
        tool->setUsage(0x2);
        place(tool, &image);
        ovb_BGA* robot = newRobot(QRectF(10, 10, 180, 180));
        place(robot, &image);
        const double area = tool->area();
        // Keeps the relative tolerance below meaningful: at 1000 pixels, 8 per cent leaves 80
        // pixels for the border.
        QVERIFY(area > 1000);

        // Starts black, so every non-zero pixel counted afterwards was whitened by the mask.
        cv::Mat working = cv::Mat::zeros(200, 200, CV_8UC1);
        robot->prepareMaskedImage(working, &image);
        const int masked = cv::countNonZero(working);
        // The pixels along the border count whole: a few per cent either side of the area.
        QVERIFY2(std::fabs(masked - area) <= 0.08 * area,
                 qPrintable(QStringLiteral("%1 pixels masked, the tool covers %2").arg(masked).arg(area)));
        // cv::Mat::at takes the row first, hence y before x.
        QCOMPARE(int(working.at<uchar>(inside.y(), inside.x())), 255);
        QCOMPARE(int(working.at<uchar>(outside.y(), outside.x())), 0);
        // The tools are deleted through the image's list, which is then emptied so that it keeps
        // no dangling pointers.
        qDeleteAll(image.measurementTools());
        image.measurementTools().clear();
    }

    void attributesRoundTrip()
    {
        ovb_BGA robot;
        ovbInspection::instance()->applyDefaultParameters(&robot);
        robot.setRect(10, 20, 802.5, 357, false);
        robot.setProperty("ThresholdOffset", 4);
        const QMap<QString, ovAttribute> map = robot.toAttributes();
        // A corner is written as x_y and keeps its fraction: 10 + 802.5 = 812.5 and 20 + 357 =
        // 377.
        QCOMPARE(map.value(QStringLiteral("RP_2")).value, QStringLiteral("812.5_377"));
        QVERIFY(map.value(QStringLiteral("RP_2")).readOnly);
        QVERIFY(!map.value(QStringLiteral("RP_2")).secondary);

        QDomDocument document;
        QDomElement element = robot.toXmlElement(document);
        // Three altered corners: an index beyond the four corners, which must not add a point, a
        // valid pair that replaces the top-right corner, and a value without a second part.
        element.setAttribute(QStringLiteral("RP_7"), QStringLiteral("1_1"));
        element.setAttribute(QStringLiteral("RP_1"), QStringLiteral("10_20"));
        element.setAttribute(QStringLiteral("RP_3"), QStringLiteral("5"));
        ovb_BGA reread;
        reread.fromXml(element.attributes(), element);
        QCOMPARE(reread.points().size(), 4);
        QCOMPARE(reread.points().at(1)->pos(), QPointF(10, 20));
        QCOMPARE(reread.points().at(2)->pos(), QPointF(812.5, 377));
        QCOMPARE(reread.points().at(3)->pos(), QPointF(0, 0)); // a value of one part is ignored
        // Reading a robot from XML marks its pins as belonging to a template, which is what
        // restricts later changes to them.
        QVERIFY(reread.pinsFromTemplate);
        QCOMPARE(reread.property("ThresholdOffset").toInt(), 4);
        QCOMPARE(reread.IsInspectShort, true);
    }

    void everyCornerRebuildsThePins_data()
    {
        QTest::addColumn<int>("corner");
        for (int c = 0; c < 4; ++c)
            QTest::newRow(qPrintable(QStringLiteral("corner %1").arg(c))) << c;
    }
    void everyCornerRebuildsThePins()
    {
        QFETCH(int, corner);
        Board b;
        Setup s;
        // The robot first covers the two top rows only.
        QRectF rect = b.robotRect();
        // Two pitches high covers two rows of five balls, hence the 10 pins; the whole grid gives
        // 25.
        rect.setHeight(2 * b.pitch);
        makeTemplate(s, draw(b), rect);
        QCOMPARE(s.robot->pinList().size(), 10);
        QVERIFY(ovUserDatabase::instance()->logIn(kPassword));
        // Moving the corner so that the rectangle covers the whole grid.
        const QRectF whole = b.robotRect();
        // In the order of the robot's corner indices, clockwise from the top left, so
        // targets[corner] is the handle that pickPointAt must find. The rectangle is therefore set
        // before the pick.
        const QPointF targets[] = {whole.topLeft(), whole.topRight(), whole.bottomRight(), whole.bottomLeft()};
        s.robot->setRect(whole.x(), whole.y(), whole.width(), whole.height(), false);
        // The release that ends a drag of that corner.
        s.robot->pickPointAt(targets[corner]);
        QCOMPARE(s.robot->pickedIndex(), corner);
        mouse(s.robot, QEvent::GraphicsSceneMouseRelease, targets[corner], Qt::NoButton);
        QCOMPARE(s.robot->pinList().size(), 25);
    }

    // Every pin's outline must stand on its own ball's pixels (read back at ceil(v) - 1, as the
    // void measurement does), whether the robot starts on a whole pixel, between pixels, or
    // partly off the image.
    void pinsStandOnTheirBalls_data()
    {
        QTest::addColumn<QPointF>("corner");
        QTest::newRow("whole pixels") << QPointF(20, 20);
        QTest::newRow("between pixels") << QPointF(20.4, 20.7);
        QTest::newRow("partly off the image") << QPointF(-6.5, -3);
    }
    void pinsStandOnTheirBalls()
    {
        QFETCH(QPointF, corner);
        Board b;
        b.noise = 0.0;
        b.origin = cv::Point(40, 40);
        const QRectF grid = b.robotRect();
        Setup s;
        // The far corner lies 10 pixels beyond the grid, so only the starting corner varies
        // between rows.
        makeTemplate(s, draw(b), QRectF(corner, QPointF(grid.right() + 10, grid.bottom() + 10)));
        const QList<ovPin*> pins = s.robot->pinList();
        QCOMPARE(pins.size(), b.gridRows * b.gridCols);
        for (ovPin* pin : pins)
        {
            const QPolygonF outline = pin->contour(0);
            QVERIFY(outline.size() >= 6);
            double x = 0.0, y = 0.0;
            for (const QPointF& p : outline)
            {
                // For example, 50.4 is read at pixel 50, but a whole 50.0 at pixel 49.
                x += std::ceil(p.x()) - 1;
                y += std::ceil(p.y()) - 1;
            }
            x /= outline.size();
            y /= outline.size();
            // The nearest ball's centre: the outline of a drawn disc is symmetric about it.
            const int c = qRound((x - b.origin.x) / b.pitch);
            const int r = qRound((y - b.origin.y) / b.pitch);
            const cv::Point centre = b.centre(r, c);
            // The tolerance is under one pixel, so an outline shifted by a single pixel in either
            // direction fails.
            QVERIFY2(std::abs(x - centre.x) < 0.5 && std::abs(y - centre.y) < 0.5,
                     qPrintable(QStringLiteral("outline centred at %1,%2, ball at %3,%4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(centre.x)
                                    .arg(centre.y)));
        }
    }

    void templatePinChangesNeedAnAdministrator()
    {
        Board b;
        Setup s;
        makeTemplate(s, draw(b), b.robotRect(), [](ovb_BGA* r) { r->setProperty("IsCheckBoundary", true); });
        ovb_BGA* robot = s.robot;
        const int before = robot->pinList().size();
        // QGraphicsItem ignores setSelected on an item that is not selectable, so the flag has to
        // come first.
        robot->setFlag(QGraphicsItem::ItemIsSelectable, true);
        robot->setSelected(true);
        robot->setHoverPosition(true, ballCentre(b, 1, 1));
        ovPin* pin = robot->hoverPin;
        QVERIFY(pin);
        QCOMPARE(pin, pinAt(robot, b, 1, 1));
        const int width = pin->boundingWidth();

        // Without rights nothing changes.
        wheel(robot, 120);
        QCOMPARE(pin->boundingWidth(), width);
        mouse(robot, QEvent::GraphicsSceneMouseDoubleClick, ballCentre(b, 1, 1));
        QCOMPARE(robot->pinList().size(), before);

        QVERIFY(ovUserDatabase::instance()->logIn(kPassword));
        wheel(robot, 120, Qt::ControlModifier);
        QCOMPARE(pin->boundingWidth(), width + 1);
        wheel(robot, 0); // no turn, no change
        QCOMPARE(pin->boundingWidth(), width + 1);
        // The margin stands at width + 1, so these turns outnumber the steps needed to reach 0 and
        // the last ones test the lower limit.
        for (int i = 0; i < width + 5; ++i)
            wheel(robot, -120);
        QCOMPARE(pin->boundingWidth(), 0); // margins stop at 0
        QCOMPARE(pin->boundingHeight(), 0);
        QVERIFY(robot->pinsFromTemplate);

        // A measured area on a pin that stays: removing another pin must clear it, as checked at
        // the end.
        pinAt(robot, b, 0, 0)->setAreaSize(55.0, 2);
        mouse(robot, QEvent::GraphicsSceneMouseDoubleClick, ballCentre(b, 1, 1));
        QCOMPARE(robot->pinList().size(), before - 1);
        // Pins are looked up again by position, since the pointer taken before the removal may no
        // longer be valid.
        QVERIFY(!pinAt(robot, b, 1, 1));
        QCOMPARE(pinAt(robot, b, 0, 0)->areaSize(2), 0.0);
    }

    void pinEditingNumbersClickedPins()
    {
        Board b;
        Setup s;
        makeTemplate(s, draw(b), b.robotRect());
        ovb_BGA* robot = s.robot;
        QVERIFY(ovUserDatabase::instance()->logIn(kPassword));
        robot->setPinEditing(true);
        QVERIFY(robot->isPinEditing());
        // Deliberately not in raster order, so the numbers 1, 2, 3 can only come from the order of
        // the clicks.
        const QPair<int, int> order[] = {{4, 4}, {0, 3}, {2, 2}};
        for (const auto& rc : order)
        {
            robot->setHoverPosition(true, ballCentre(b, rc.first, rc.second));
            mouse(robot, QEvent::GraphicsSceneMousePress, ballCentre(b, rc.first, rc.second));
            mouse(robot, QEvent::GraphicsSceneMouseRelease, ballCentre(b, rc.first, rc.second), Qt::NoButton);
        }
        QCOMPARE(pinAt(robot, b, 4, 4)->id(), 1);
        QCOMPARE(pinAt(robot, b, 0, 3)->id(), 2);
        QCOMPARE(pinAt(robot, b, 2, 2)->id(), 3);
        QCOMPARE(pinAt(robot, b, 2, 2)->property("PINEDIT").toInt(), 1);
        // Pins that held those numbers moved to free ones: the numbers stay unique.
        QSet<int> ids;
        // The set drops duplicates, so equal sizes mean that no two pins share a number.
        for (ovPin* pin : robot->pinList())
            ids.insert(pin->id());
        QCOMPARE(ids.size(), robot->pinList().size());
        robot->setPinEditing(false);
        QVERIFY(!robot->isPinEditing());

        // Without rights a click in pin-editing mode numbers nothing.
        ovUserDatabase::instance()->logOut();
        // The mode is switched on again after the logout, so the unchanged number below is due to
        // the missing rights and not to the mode being off.
        robot->setPinEditing(true);
        robot->setHoverPosition(true, ballCentre(b, 3, 3));
        const int id = pinAt(robot, b, 3, 3)->id();
        mouse(robot, QEvent::GraphicsSceneMouseRelease, ballCentre(b, 3, 3), Qt::NoButton);
        QCOMPARE(pinAt(robot, b, 3, 3)->id(), id);
        robot->setPinEditing(false);
    }

    void resetVoidResultsClearsPinRatios()
    {
        Board b;
        Setup s;
        makeTemplate(s, draw(b), b.robotRect());
        // Gives every pin a non-zero ratio first, so that the zeros read back can only come from
        // the reset.
        for (ovPin* pin : s.robot->pinList())
            pin->setProperty("DefectTotalRatio", 0.4);
        s.robot->resetVoidResults(Qt::green);
        for (ovPin* pin : s.robot->pinList())
            QCOMPARE(pin->property("DefectTotalRatio"), QVariant(0));
    }
};

// The .moc file has to be included here because a class with Q_OBJECT is defined in this source
// file and not in a header.
OV_TEST_MAIN(tst_bgarobot)
#include "tst_bgarobot.moc"
