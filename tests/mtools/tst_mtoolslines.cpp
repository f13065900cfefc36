// The line and its variants (axis-aligned lines, rulers, arrows): drawing with the pointer,
// default extents, length texts in pixels and calibrated units, masks, sizes and file attributes.

#include "ovTestSupport.h"

#include "mtoolsTestTools.h"

#include "mtools/ovMT_Arrow.h"
#include "mtools/ovMT_ArrowHorizontal.h"
#include "mtools/ovMT_ArrowVertical.h"
#include "mtools/ovMT_Line.h"
#include "mtools/ovMT_LineHorizontal.h"
#include "mtools/ovMT_LineVertical.h"
#include "mtools/ovMT_RulerHorizontal.h"
#include "mtools/ovMT_RulerVertical.h"

#include <QSignalSpy>

#include <memory>

using mtoolsTest::near;
using mtoolsTest::Pointer;

// Each test either draws a tool on the scene through a simulated pointer or builds one from file
// attributes, then compares its points, texts, masks and results with literal geometry. Slots
// ending in _data supply the rows for the slot of the same name. The image in m_image belongs to
// one row only: init() shows it and cleanup() removes it, so calibration or drawn tools do not
// reach the next row. Numeric type ids in the rows are those listed in typesAndNames_data().
class tst_MToolsLines : public QObject
{
    Q_OBJECT

    ovImage* m_image = nullptr;

    // Starts drawing mode first and then plays the pointer, because the gesture is what places the
    // points. Returns null when the scene hands back no line. Callers use the pointer without
    // deleting it, unlike tools from the factory or from readFrom(), which they hold in a
    // unique_ptr.
    ovMT_Line* draw(int typeId, const QPointF& from, const QPointF& to)
    {
        auto* line = qobject_cast<ovMT_Line*>(mtoolsTest::scene()->slotDrawMeasurementTool(typeId));
        if (!line)
            return nullptr;
        // Two decimals are what the expected texts rely on, for instance "50.00" for a length of
        // 50.
        line->setPrecision(2, false);
        Pointer pointer(m_image);
        // Equal ends mean a click, which yields the type's default extent and not a line of zero
        // length.
        if (from == to)
            pointer.click(from);
        else
            pointer.drag(from, to);
        return line;
    }

private slots:
    void initTestCase() { mtoolsTest::setUpFramework(); }
    void cleanupTestCase() { mtoolsTest::tearDownFramework(); }
    // Qt Test runs this before every data row, so m_image is replaced before a test uses it again.
    void init() { m_image = mtoolsTest::showImage(); }
    void cleanup() { mtoolsTest::removeAllImages(); }

    void typesAndNames_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("typeName");
        QTest::newRow("line") << 2 << "Line";
        QTest::newRow("vertical line") << 18 << "VerticalLine";
        QTest::newRow("horizontal line") << 19 << "HorizontalLine";
        QTest::newRow("vertical ruler") << 20 << "Ruler_Ver";
        QTest::newRow("horizontal ruler") << 21 << "Ruler_Hor";
        QTest::newRow("arrow") << 23 << "Arrow";
        QTest::newRow("vertical arrow") << 30 << "Arrow_Ver";
        QTest::newRow("horizontal arrow") << 31 << "Arrow_Hor";
    }
    void typesAndNames()
    {
        QFETCH(int, typeId);
        QFETCH(QString, typeName);
        std::unique_ptr<ovMTBase> tool(ovCore_MTFactory::instance()->create(typeId));
        QVERIFY(tool);
        QCOMPARE(tool->typeId(), typeId);
        QCOMPARE(tool->typeName(), typeName);
        QVERIFY(qobject_cast<ovMT_Line*>(tool.get()));
        // A copy keeps the class.
        tool->setupAt(QPointF(3, 4));
        // The copy is taken from a finished tool; only the number of its points is compared below,
        // not their positions.
        tool->setFinished();
        std::unique_ptr<ovMTBase> copy(ovCore_MTFactory::instance()->copy(*tool));
        QVERIFY(copy);
        QCOMPARE(copy->typeName(), typeName);
        QCOMPARE(copy->points().size(), tool->points().size());
    }

    // Drags from (10, 10) to (40, 80): the axis-aligned members keep only one coordinate of the
    // drag; a click without a drag gives the default extent of the type.
    void drawingByDragAndClick_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QPointF>("end");
        const QPointF from(10, 10);
        QTest::newRow("line drag") << 2 << QPointF(40, 80) << QPointF(40, 80);
        QTest::newRow("vertical line drag") << 18 << QPointF(40, 80) << QPointF(10, 80);
        // The horizontal kinds take x from the pointer and y from the start: dragging to (40, 80)
        // ends at (40, 10). The vertical kinds do the reverse and end at (10, 80).
        QTest::newRow("horizontal line drag") << 19 << QPointF(40, 80) << QPointF(40, 10);
        QTest::newRow("vertical ruler drag") << 20 << QPointF(40, 80) << QPointF(10, 80);
        QTest::newRow("horizontal ruler drag") << 21 << QPointF(40, 80) << QPointF(40, 10);
        QTest::newRow("arrow drag") << 23 << QPointF(40, 80) << QPointF(40, 80);
        QTest::newRow("vertical arrow drag") << 30 << QPointF(40, 80) << QPointF(10, 80);
        QTest::newRow("horizontal arrow drag") << 31 << QPointF(40, 80) << QPointF(40, 10);
        QTest::newRow("line click") << 2 << from << QPointF(60, 35);
        QTest::newRow("vertical line click") << 18 << from << QPointF(10, 60);
        QTest::newRow("horizontal line click") << 19 << from << QPointF(60, 10);
        QTest::newRow("vertical ruler click") << 20 << from << QPointF(10, 35);
        QTest::newRow("horizontal ruler click") << 21 << from << QPointF(35, 10);
        QTest::newRow("arrow click") << 23 << from << QPointF(110, 60);
        QTest::newRow("vertical arrow click") << 30 << from << QPointF(10, 35);
        QTest::newRow("horizontal arrow click") << 31 << from << QPointF(35, 10);
    }
    void drawingByDragAndClick()
    {
        QFETCH(int, typeId);
        QFETCH(QPointF, to);
        QFETCH(QPointF, end);
        auto* line = qobject_cast<ovMT_Line*>(mtoolsTest::scene()->slotDrawMeasurementTool(typeId));
        QVERIFY(line);
        // The spy must be connected before the pointer acts, since the signal is emitted during
        // the gesture and would otherwise be missed.
        QSignalSpy finished(line, &ovMTBase::sigDrawingFinished);
        Pointer pointer(m_image);
        // Rows whose target equals the fixed start point are the click rows; every other row is a
        // drag.
        if (to == QPointF(10, 10))
            pointer.click(to);
        else
            pointer.drag(QPointF(10, 10), to);
        QCOMPARE(finished.count(), 1);
        QVERIFY(line->isFinished());
        // One gesture completes the tool and also takes the scene out of drawing mode, so a
        // further pointer action would not extend this line.
        QVERIFY(!mtoolsTest::scene()->isDrawing());
        QCOMPARE(line->startPoint(), QPointF(10, 10));
        QCOMPARE(line->endPoint(), end);
        QCOMPARE(line->results().value(QStringLiteral("Length")), QLineF(QPointF(10, 10), end).length());
    }

    // Known geometries: a 3-4-5 triangle's hypotenuse and rulers in a calibrated unit.
    void lengthTexts_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QString>("pixels");
        QTest::addColumn<QString>("calibrated");
        // The offsets are 30 and 40, so the length is sqrt(900 + 1600) = 50 pixels, which at 10
        // pixels per millimetre reads 5.00 mm.
        QTest::newRow("3-4-5 line") << 2 << QPointF(100, 100) << QPointF(130, 140) << "50.00"
                                    << "5.00 mm";
        QTest::newRow("vertical ruler") << 20 << QPointF(100, 100) << QPointF(100, 223.5) << "123.50"
                                        << "12.35 mm";
        QTest::newRow("horizontal ruler") << 21 << QPointF(100, 100) << QPointF(350, 100) << "250.00"
                                          << "25.00 mm";
        QTest::newRow("vertical arrow down") << 30 << QPointF(100, 100) << QPointF(100, 180) << "80.00"
                                             << "8.00 mm";
        // Axis-aligned arrows show a signed length: y grows down the screen, so going from 180 to
        // 100 gives -80. Rightward and downward are positive, leftward and upward negative.
        QTest::newRow("vertical arrow up") << 30 << QPointF(100, 180) << QPointF(100, 100) << "-80.00"
                                           << "-8.00 mm";
        QTest::newRow("horizontal arrow right") << 31 << QPointF(100, 100) << QPointF(160, 100) << "60.00"
                                                << "6.00 mm";
        QTest::newRow("horizontal arrow left") << 31 << QPointF(160, 100) << QPointF(100, 100) << "-60.00"
                                               << "-6.00 mm";
    }
    void lengthTexts()
    {
        QFETCH(int, typeId);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QString, pixels);
        QFETCH(QString, calibrated);
        ovMT_Line* line = draw(typeId, from, to);
        QVERIFY(line);
        // Holds only because every row already runs along the axis of its type; a slanted target
        // would be constrained and the expected texts would no longer fit.
        QCOMPARE(line->endPoint(), to);
        // The prefix is kept apart from the text, so toPlainText() below returns the number and
        // unit without "Len = ".
        QCOMPARE(line->lengthLabel()->prefix(), QStringLiteral("Len = "));
        QCOMPARE(line->lengthLabel()->toPlainText(), pixels);
        // 10 pixels are 1 mm.
        QVERIFY(m_image->setCalibration(QStringLiteral("millimeter"), 10.0, 1.0, false));
        // The label is refreshed explicitly after the calibration changes, before its text is read
        // again.
        line->updateInfoText();
        QCOMPARE(line->lengthLabel()->toPlainText(), calibrated);
        // The result stays in pixels.
        QCOMPARE(line->results().value(QStringLiteral("Length")), QLineF(from, to).length());
    }

    // The label is positioned relative to an anchor at the middle of the line. Both moving the
    // line and moving one end shift the anchor, and the label has to follow with an unchanged
    // offset.
    void labelKeepsItsOffset()
    {
        ovMT_Line* line = draw(2, QPointF(100, 100), QPointF(200, 100));
        ovTextItem_Annotation* label = line->lengthLabel();
        // Beside the middle of the line while it was drawn.
        QCOMPARE(label->anchor(), QPointF(150, 100));
        const QPointF offset = label->pos() - label->anchor();
        // Both ends move, giving (120, 130) to (220, 130); the anchor goes to (170, 130) and the
        // label must travel the same distance.
        line->moveItemBy(20, 30);
        line->updateInfoText();
        QVERIFY(near(label->pos() - label->anchor(), offset));
        // Dragged away by the user, then an end moves: the new offset stays.
        label->setPos(label->pos() + QPointF(-40, 25));
        const QPointF dragged = label->pos() - label->anchor();
        // Only the end point, index 1, moves: from (220, 130) to (260, 130). The middle is then
        // (190, 130), half the 40 pixels further on, as checked below once geometryChanged() has
        // run.
        line->movePointBy(1, 40, 0);
        line->geometryChanged();
        QCOMPARE(label->anchor(), QPointF(190, 130));
        QVERIFY(near(label->pos() - label->anchor(), dragged));
    }

    void arrowHeadAndLabel_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QPointF>("barb1");
        QTest::addColumn<QPointF>("barb2");
        // A barb is 30 pixels long, and at 45 degrees to a level or upright shaft its x and y
        // parts are equal: 30 / sqrt(2), about 21.21.
        const double b = 30.0 / std::sqrt(2.0);
        // Barbs 45 degrees either side of the backward direction at the tip.
        QTest::newRow("to the right") << QPointF(100, 100) << QPointF(200, 100) << QPointF(200 - b, 100 - b)
                                      << QPointF(200 - b, 100 + b);
        // The order of the barbs turns with the arrow. Pointing right, the first barb is at (-b,
        // -b) from the tip; turned by 180 degrees it is at (+b, +b), so swapping the two columns
        // would fail.
        QTest::newRow("to the left, barbs open to the right")
            << QPointF(200, 100) << QPointF(100, 100) << QPointF(100 + b, 100 + b) << QPointF(100 + b, 100 - b);
        QTest::newRow("down the screen, barbs above the tip")
            << QPointF(100, 100) << QPointF(100, 200) << QPointF(100 + b, 200 - b) << QPointF(100 - b, 200 - b);
        QTest::newRow("up the screen, barbs below the tip")
            << QPointF(100, 200) << QPointF(100, 100) << QPointF(100 - b, 100 + b) << QPointF(100 + b, 100 + b);
        // On a 45 degree shaft the barbs become axis-aligned, so the full 30 pixels appear in one
        // coordinate: (200, 200) gives (200, 170) and (170, 200).
        QTest::newRow("diagonal") << QPointF(100, 100) << QPointF(200, 200) << QPointF(200, 170) << QPointF(170, 200);
    }
    void arrowHeadAndLabel()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QPointF, barb1);
        QFETCH(QPointF, barb2);
        auto* arrow = qobject_cast<ovMT_Arrow*>(draw(ovMT_Arrow::kTypeId, from, to));
        QVERIFY(arrow);
        // The start and end are at indices 0 and 1 and the barbs at 4 and 5; the checks below
        // depend on that order.
        QCOMPARE(arrow->points().size(), 6);
        // The barb angles are written to 8 decimals of a radian.
        QVERIFY(near(arrow->points().at(4)->pos(), barb1, 1e-4));
        QVERIFY(near(arrow->points().at(5)->pos(), barb2, 1e-4));
        QCOMPARE(arrow->points().at(4)->kind(), int(ovMTPoint::Derived));
        QVERIFY(!arrow->lengthLabel()->isVisible());
        QVERIFY(!arrow->showInfoId());
        // Read back, the barbs are where the file put them.
        std::unique_ptr<ovMTBase> back(mtoolsTest::readFrom(ovMT_Arrow::kTypeId, QStringLiteral("Arrow"),
                                                            {{"P1", "0_0"},
                                                             {"P2", "100_0"},
                                                             {"P7", "11_12"},
                                                             {"P8", "13_14"},
                                                             {"PenSize", "2"},
                                                             {"ShowInfoAnnotation", "1"}}));
        // Barbs computed for a shaft from (0, 0) to (100, 0) would lie near (78.8, -21.2) and
        // (78.8, 21.2). Getting (11, 12) and (13, 14) shows that P7 and P8 were taken as stored
        // and not recalculated.
        QCOMPARE(back->points().at(4)->pos(), QPointF(11, 12));
        QCOMPARE(back->points().at(5)->pos(), QPointF(13, 14));
        // The label stays hidden even though the attributes ask for it with ShowInfoAnnotation set
        // to 1.
        QVERIFY(!static_cast<ovMT_Arrow*>(back.get())->lengthLabel()->isVisible());
    }

    // Covers three ways the ends get their positions: dragging an end is constrained to the axis,
    // while dragging the body and reading from attributes are not.
    void constrainedEndDrag()
    {
        // A finished vertical line: its end follows only the pointer's vertical movement, even
        // a slanted one read from a file keeps its slant.
        ovMT_Line* line = draw(ovMT_LineVertical::kTypeId, QPointF(100, 100), QPointF(100, 200));
        line->setSelected(true);
        Pointer pointer(m_image);
        // The press lands exactly on the end point, so only that end moves. Of the pointer's
        // movement (30, 40) the x part is dropped and y goes from 200 to 240.
        pointer.drag(QPointF(100, 200), QPointF(130, 240));
        QCOMPARE(line->endPoint(), QPointF(100, 240));
        QCOMPARE(line->startPoint(), QPointF(100, 100));
        // Dragging the whole line moves both ends freely.
        pointer.drag(QPointF(100, 150), QPointF(120, 160));
        // The press at (100, 150) is away from both ends, so the movement (20, 10) is added to
        // each: (100, 100) becomes (120, 110) and (100, 240) becomes (120, 250).
        QCOMPARE(line->startPoint(), QPointF(120, 110));
        QCOMPARE(line->endPoint(), QPointF(120, 250));

        std::unique_ptr<ovMTBase> slanted(mtoolsTest::readFrom(
            ovMT_RulerHorizontal::kTypeId, QStringLiteral("Ruler_Hor"), {{"P1", "10_20"}, {"P2", "50_60"}}));
        auto* ruler = static_cast<ovMT_Line*>(slanted.get());
        QCOMPARE(ruler->startPoint(), QPointF(10, 20));
        QCOMPARE(ruler->endPoint(), QPointF(50, 60));
    }

    // A vertical kind has no width to set and a horizontal kind no height. The plain line and the
    // plain arrow are not among the rows because neither direction is fixed for them.
    void sizeRefusals_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<bool>("widthRefused");
        QTest::addColumn<bool>("heightRefused");
        QTest::newRow("vertical line") << 18 << true << false;
        QTest::newRow("horizontal line") << 19 << false << true;
        QTest::newRow("vertical ruler") << 20 << true << false;
        QTest::newRow("horizontal ruler") << 21 << false << true;
        QTest::newRow("vertical arrow") << 30 << true << false;
        QTest::newRow("horizontal arrow") << 31 << false << true;
    }
    // Only the refused setter is called; a false flag means that direction is left untested, not
    // that it is expected to succeed.
    void sizeRefusals()
    {
        QFETCH(int, typeId);
        QFETCH(bool, widthRefused);
        QFETCH(bool, heightRefused);
        // The slanted ends span 40 pixels both ways, so a size of 5 that was accepted would have
        // to move a point and show up in the comparison.
        std::unique_ptr<ovMTBase> tool(
            mtoolsTest::readFrom(typeId, QStringLiteral("L"), {{"P1", "10_20"}, {"P2", "50_60"}}));
        const QList<QPointF> before = mtoolsTest::positions(tool.get());
        if (widthRefused)
        {
            tool->setWidth(5);
            QCOMPARE(mtoolsTest::positions(tool.get()), before);
        }
        if (heightRefused)
        {
            tool->setHeight(5);
            QCOMPARE(mtoolsTest::positions(tool.get()), before);
        }
    }

    // Points are given as x, y. A count of -1 skips the pixel count, while 0 demands an entirely
    // black mask, which the last two rows use.
    void regionMask_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QList<QPoint>>("inside");
        QTest::addColumn<QList<QPoint>>("outside");
        QTest::addColumn<int>("count");
        // A level line: a band of 3 rows (distance 0 and 1) along its length.
        QTest::newRow("level") << QPointF(20, 50) << QPointF(80, 50) << QList<QPoint>{{20, 50}, {50, 49}, {79, 51}}
                               << QList<QPoint>{{50, 47}, {50, 53}, {10, 50}, {90, 50}} << -1;
        // The pixel (31, 30) is 1 / sqrt(2), about 0.71, from the line and belongs to the band;
        // (40, 30) is about 7.07 away and does not.
        QTest::newRow("diagonal") << QPointF(10, 10) << QPointF(60, 60) << QList<QPoint>{{30, 30}, {31, 30}}
                                  << QList<QPoint>{{40, 30}, {30, 40}} << -1;
        // The image is 200 pixels wide, so the line leaves it at x = 199. The part inside must
        // still be marked up to that last column.
        QTest::newRow("over the right edge")
            << QPointF(180, 20) << QPointF(260, 20) << QList<QPoint>{{199, 20}, {185, 21}} << QList<QPoint>{} << -1;
        QTest::newRow("wholly right of the image")
            << QPointF(300, 20) << QPointF(360, 20) << QList<QPoint>{} << QList<QPoint>{} << 0;
        QTest::newRow("ends together") << QPointF(30, 30) << QPointF(30, 30) << QList<QPoint>{} << QList<QPoint>{} << 0;
    }
    void regionMask()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QList<QPoint>, inside);
        QFETCH(QList<QPoint>, outside);
        QFETCH(int, count);
        // The line is built from attributes and not drawn, so its ends can lie outside the image
        // without any pointer position there.
        std::unique_ptr<ovMTBase> line(mtoolsTest::readFrom(
            2, QStringLiteral("Line"), {{"P1", ovMToolsCommonText(from)}, {"P2", ovMToolsCommonText(to)}}));
        // cv::Mat takes rows before columns: valid x runs to 199 and valid y to 99. The listed
        // points must stay in that range, since they index the mask directly.
        const cv::Mat image(100, 200, CV_8UC1, cv::Scalar(7));
        const cv::Mat mask = line->regionMask(image);
        QCOMPARE(mask.type(), CV_8UC1);
        QCOMPARE(mask.rows, 100);
        QCOMPARE(mask.cols, 200);
        for (const QPoint& p : inside)
            QVERIFY2(mask.at<uchar>(p.y(), p.x()) == 255, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        for (const QPoint& p : outside)
            QVERIFY2(mask.at<uchar>(p.y(), p.x()) == 0, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        if (count >= 0)
            QCOMPARE(cv::countNonZero(mask), count);
    }

    // Unsuitable input yields an empty matrix, which differs from the full-size black mask of a
    // line that merely covers no pixels. Empty, 16-bit and three-channel images are refused, and
    // so is a tool whose drawing is not finished.
    void regionMaskRefusals()
    {
        std::unique_ptr<ovMTBase> line(
            mtoolsTest::readFrom(2, QStringLiteral("Line"), {{"P1", "10_10"}, {"P2", "50_10"}}));
        QVERIFY(line->regionMask(cv::Mat()).empty());
        QVERIFY(line->regionMask(cv::Mat(50, 50, CV_16UC1, cv::Scalar(3))).empty());
        QVERIFY(line->regionMask(cv::Mat(50, 50, CV_8UC3, cv::Scalar::all(3))).empty());
        std::unique_ptr<ovMTBase> drawing(ovCore_MTFactory::instance()->create(2));
        drawing->setupAt(QPointF(5, 5));
        QVERIFY(drawing->regionMask(cv::Mat(50, 50, CV_8UC1, cv::Scalar(3))).empty());
        // The length can be asked for before the tool is finished and is 0 while nothing has been
        // dragged out.
        QCOMPARE(drawing->results().value(QStringLiteral("Length")), 0.0);
    }

    void fileAttributes_data()
    {
        QTest::addColumn<int>("typeId");
        for (int id : {2, 18, 19, 20, 21, 23, 30, 31})
            QTest::newRow(qPrintable(QString::number(id))) << id;
    }
    void fileAttributes()
    {
        QFETCH(int, typeId);
        // The drag is slanted on purpose of the constraint: vertical kinds end at (12.5, 220),
        // horizontal ones at (112.5, 20). The half pixel in the start shows that fractions survive
        // writing.
        ovMT_Line* line = draw(typeId, QPointF(12.5, 20), QPointF(112.5, 220));
        QVERIFY(line);
        const QMap<QString, ovAttribute> map = line->toAttributes();
        QCOMPARE(map.value(QStringLiteral("P1")).value, QStringLiteral("12.5_20"));
        // Only the presence of P2 is checked, because its value depends on the axis of the type.
        QVERIFY(map.contains(QStringLiteral("P2")));
        std::unique_ptr<ovMTBase> back(mtoolsTest::readBack(line));
        QVERIFY(back && back->isFinished());
        QCOMPARE(back->typeId(), typeId);
        // Just the two ends are compared exactly; an arrow's barbs are rounded when written and
        // get a tolerance below.
        QCOMPARE(mtoolsTest::positions(back.get()).mid(0, 2), mtoolsTest::positions(line).mid(0, 2));
        auto* backLine = static_cast<ovMT_Line*>(back.get());
        QCOMPARE(backLine->length(), line->length());
        if (typeId == ovMT_Arrow::kTypeId)
        {
            // Six significant digits in the file.
            QVERIFY(near(back->points().at(4)->pos(), line->points().at(4)->pos(), 1e-3));
            QVERIFY(near(back->points().at(5)->pos(), line->points().at(5)->pos(), 1e-3));
        }
        // Written again, the same attributes.
        const QMap<QString, ovAttribute> again = back->toAttributes();
        // For a type that writes no P7, value() returns a default attribute on both sides, so the
        // same loop serves all rows.
        for (const QString& key : {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P7")})
            QCOMPARE(again.value(key).value, map.value(key).value);
    }

    void brokenFileValues_data()
    {
        QTest::addColumn<QString>("p1");
        QTest::addColumn<QString>("p2");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("end");
        // A null string means the attribute is left out altogether; both ends then fall back to
        // (0, 0).
        QTest::newRow("missing") << QString() << QString() << QPointF() << QPointF();
        // A value with a single part makes the whole point (0, 0), so the 12 is not kept as x; the
        // valid P2 is still used.
        QTest::newRow("one part") << "12"
                                  << "7_8" << QPointF() << QPointF(7, 8);
        // Parts that are not numbers read as 0, and a third part is ignored: "3_4_5" gives (3, 4).
        QTest::newRow("words") << "a_b"
                               << "3_4_5" << QPointF(0, 0) << QPointF(3, 4);
    }
    // Unreadable coordinates do not make reading fail: the tool still comes back finished, with
    // replacement points.
    void brokenFileValues()
    {
        QFETCH(QString, p1);
        QFETCH(QString, p2);
        QFETCH(QPointF, start);
        QFETCH(QPointF, end);
        Values values;
        // isNull() and not isEmpty() decides, so an empty but present value would still be passed
        // on as an attribute.
        if (!p1.isNull())
            values.insert(QStringLiteral("P1"), p1);
        if (!p2.isNull())
            values.insert(QStringLiteral("P2"), p2);
        std::unique_ptr<ovMTBase> tool(mtoolsTest::readFrom(2, QStringLiteral("Line"), values));
        auto* line = static_cast<ovMT_Line*>(tool.get());
        QVERIFY(line->isFinished());
        QCOMPARE(line->startPoint(), start);
        QCOMPARE(line->endPoint(), end);
        // A line without length has a profile of one pixel and no band.
        if (start == end)
        {
            QCOMPARE(line->lineProfile(cv::Mat(50, 50, CV_8UC1, cv::Scalar(1))).size(), 1);
            QCOMPARE(cv::countNonZero(line->regionMask(cv::Mat(50, 50, CV_8UC1, cv::Scalar(1)))), 0);
        }
    }

private:
    using Values = QMap<QString, QString>;
    // Writes a point in the form the attributes use, so (20, 50) becomes "20_50".
    static QString ovMToolsCommonText(const QPointF& p) { return QStringLiteral("%1_%2").arg(p.x()).arg(p.y()); }
};

OV_TEST_MAIN(tst_MToolsLines)
#include "tst_mtoolslines.moc"
