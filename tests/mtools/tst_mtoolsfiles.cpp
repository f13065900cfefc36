// The measurement tools in template files: every tool read back from the element the writer
// stores keeps its geometry and its texts; broken or short values are read without reading
// past what is there; copies through the factory.

#include "ovTestSupport.h"

#include "mtoolsTestTools.h"

#include "mtools/ovMT_Chord.h"
#include "mtools/ovMT_Circle.h"
#include "mtools/ovMT_Circle3Points.h"
#include "mtools/ovMT_CircleCenter.h"
#include "mtools/ovMT_CircleCircle.h"
#include "mtools/ovMT_Ellipse.h"
#include "mtools/ovMT_Perpendicular.h"
#include "mtools/ovMT_Point.h"
#include "mtools/ovMT_Polygon.h"
#include "mtools/ovMT_Spline.h"
#include "mtools/ovMT_Star.h"

#include <memory>

using mtoolsTest::readBack;
using mtoolsTest::readFrom;
using Values = QMap<QString, QString>;

namespace {
// Builds a finished tool of each kind with a geometry that is not the default one.
ovMTBase* buildTool(int typeId)
{
    // The caller owns the returned tool. If the factory gives null, both casts below give null too
    // and null is returned, so the result can be null.
    ovMTBase* tool = ovCore_MTFactory::instance()->create(typeId);
    // qobject_cast also accepts subclasses, so the type id narrows the choice: a subclass of
    // ovMT_Polygon stays as created. The circle branch in turn relies on that acceptance, since
    // the ellipse and the three-point circle reach it as ovMT_Circle. Only the ellipse gets two
    // different half axes, 30 and 12.5. The fractions, such as 60.125, are exact in binary and
    // short in decimal, so writing them as text need not round them.
    if (auto* polygon = qobject_cast<ovMT_Polygon*>(tool); polygon && typeId == ovMT_Polygon::kTypeId)
        polygon->setPolygon(QPolygonF(QVector<QPointF>{{10.5, 20}, {30.25, 40}, {50, 60.125}, {5, 70}}));
    else if (auto* circle = qobject_cast<ovMT_Circle*>(tool); circle && typeId != ovMT_Circle3Points::kTypeId)
        circle->setCircle(120.5, 80, 30, typeId == ovMT_Ellipse::kTypeId ? 12.5 : 30, 0);
    else if (circle)
        circle->setCircle(60, 70, 25, 25, 0);
    // A type that matches no branch comes back just as the factory made it, possibly unfinished.
    return tool;
}

// Reduces the attributes to key and value text, so that two tools can be compared entry by entry
// as strings.
Values geometryOf(ovMTBase* tool)
{
    Values values;
    // Held in a local so that both iterators of the loop belong to the same map.
    const QMap<QString, ovAttribute> map = tool->toAttributes();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        values.insert(it.key(), it.value().value);
    return values;
}
} // namespace

// Qt Test runs each private slot as a test, and a slot with a _data partner once per row. A
// failing QVERIFY or QCOMPARE returns from the slot at once; the unique_ptr holders are what frees
// the tools in that case.
class tst_MToolsFiles : public QObject
{
    Q_OBJECT

private slots:
    // The ids and names are spelled out instead of taken from the kTypeId constants, so a changed
    // constant or name fails here. Both are what the stored elements are read by, as the calls of
    // readFrom() show.
    void typesInTheFactory_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<bool>("copyable");
        QTest::addColumn<bool>("region");
        QTest::newRow("point") << 1 << "Point" << true << false;
        QTest::newRow("circle") << 3 << "Circle" << true << true;
        QTest::newRow("3-point circle") << 5 << "Circle_3Points" << true << true;
        QTest::newRow("ellipse") << 6 << "Ellipse" << true << true;
        QTest::newRow("circle to circle") << 7 << "Circle2Circle" << true << true;
        QTest::newRow("spline") << 9 << "Spline" << true << true;
        QTest::newRow("polygon") << 11 << "Polygon" << true << true;
        QTest::newRow("chord") << 13 << "Chord" << true << true;
        QTest::newRow("circle centre") << 14 << "Circle_Center" << true << true;
        QTest::newRow("perpendicular") << 15 << "Perpendicular" << true << false;
        // Being a region and being copyable are independent: the star encloses an area but has no
        // copy, while the point can be copied and encloses nothing.
        QTest::newRow("star") << 24 << "Star" << false << true;
        // Like the star, these are never duplicated: copying one yields nothing.
        QTest::newRow("parallel lines") << 8 << "ParaLine" << false << false;
        QTest::newRow("fitted points") << 22 << "FitPoints" << false << false;
        QTest::newRow("wheel polygon") << 10002 << "WPolygon" << false << true;
    }
    void typesInTheFactory()
    {
        QFETCH(int, typeId);
        QFETCH(QString, typeName);
        QFETCH(bool, copyable);
        QFETCH(bool, region);
        std::unique_ptr<ovMTBase> tool(ovCore_MTFactory::instance()->create(typeId));
        QVERIFY(tool);
        QCOMPARE(tool->typeId(), typeId);
        QCOMPARE(tool->typeName(), typeName);
        QCOMPARE(tool->isClosedShape(), region);
        // A new tool has no geometry yet and must say so. Type 1, the point, is exempt: the
        // condition accepts it finished or unfinished.
        QVERIFY(!tool->isFinished() || typeId == 1);
        QCOMPARE(ovCore_MTFactory::instance()->isCopyable(typeId), copyable);
    }

    // Each id listed here must be one that buildTool() can finish, because roundTrip() stops at a
    // tool that is not finished.
    void roundTrip_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::newRow("polygon") << int(ovMT_Polygon::kTypeId);
        QTest::newRow("circle") << int(ovMT_Circle::kTypeId);
        QTest::newRow("ellipse") << int(ovMT_Ellipse::kTypeId);
        QTest::newRow("circle centre") << int(ovMT_CircleCenter::kTypeId);
        QTest::newRow("3-point circle") << int(ovMT_Circle3Points::kTypeId);
        QTest::newRow("chord") << int(ovMT_Chord::kTypeId);
    }
    void roundTrip()
    {
        QFETCH(int, typeId);
        std::unique_ptr<ovMTBase> tool(buildTool(typeId));
        QVERIFY(tool && tool->isFinished());
        // Set before writing, so that the comparison with 3 further down shows the precision
        // travelling through the element.
        tool->setPrecision(3, false);
        std::unique_ptr<ovMTBase> read(readBack(tool.get()));
        QVERIFY(read && read->isFinished());
        // Both lists follow the order of the tool's points, so a point that changes its place in
        // the list fails even if the set of points is the same.
        QCOMPARE(mtoolsTest::kinds(read.get()), mtoolsTest::kinds(tool.get()));
        QCOMPARE(mtoolsTest::positions(read.get()), mtoolsTest::positions(tool.get()));
        Values before = geometryOf(tool.get());
        Values after = geometryOf(read.get());
        // The ID entry is dropped on both sides, so the test makes no demand on whether a tool
        // read back keeps its ID.
        before.remove(QStringLiteral("ID"));
        after.remove(QStringLiteral("ID"));
        // The loop walks the keys of the source only. A key lost on the way gives an empty text
        // and fails against a stored value; a key that exists only after reading goes unnoticed.
        for (auto it = before.constBegin(); it != before.constEnd(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(": ") + it.value() +
                                                                     QStringLiteral(" / ") + after.value(it.key())));
        QCOMPARE(read->precision(), 3);
        // QCOMPARE allows doubles a tiny relative difference, so this is not a comparison bit by
        // bit.
        QCOMPARE(read->area(), tool->area());
    }

    void roundTripOfDrawnGeometries()
    {
        // Spline: anchors and handles with their kinds.
        const Values spline{{QStringLiteral("PolygonPoints"),
                             QStringLiteral("6_60_200_64_100_200_4_140_200_64_210_200_64_250_200_4_290.5_200_64_")}};
        // The text is a count followed by x, y and kind for each point: 6, then (60, 200) of kind
        // 64, (100, 200) of kind 4 and so on. The tool holds seven points, because a centre of
        // kind 32 comes in front of the six stored ones.
        std::unique_ptr<ovMTBase> s(readFrom(ovMT_Spline::kTypeId, QStringLiteral("Spline"), spline));
        QCOMPARE(mtoolsTest::kinds(s.get()), (QList<int>{32, 64, 4, 64, 64, 4, 64}));
        // Index 6 is the sixth stored point, shifted by one through the centre at index 0.
        QCOMPARE(s->points().at(6)->pos(), QPointF(290.5, 200));
        // The centre sits on the first stored point.
        QCOMPARE(s->points().at(0)->pos(), QPointF(60, 200));
        // The second writing must give the very same text, with the count still 6: the centre is
        // not written as a point of its own.
        std::unique_ptr<ovMTBase> s2(readBack(s.get()));
        QCOMPARE(geometryOf(s2.get()).value(QStringLiteral("PolygonPoints")),
                 spline.value(QStringLiteral("PolygonPoints")));

        // Star: whole pixels on the way out.
        const Values star{
            {QStringLiteral("Points"), QStringLiteral("11_50.4_50.6_50_10_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_0_")}};
        // Here the text is a count and plain x, y pairs without kinds. Reading keeps the fractions
        // 50.4 and 50.6; they are rounded only on writing, to 50 and 51.
        std::unique_ptr<ovMTBase> t(readFrom(ovMT_Star::kTypeId, QStringLiteral("Star"), star));
        QCOMPARE(t->points().size(), 11);
        QCOMPARE(t->points().at(0)->pos(), QPointF(50.4, 50.6));
        // Only the beginning is compared: the count, the first point after rounding and the second
        // point.
        QVERIFY(geometryOf(t.get()).value(QStringLiteral("Points")).startsWith(QStringLiteral("11_50_51_50_10_")));

        // Perpendicular: the base line and its measured points.
        const Values perpendicular{{QStringLiteral("Points"), QStringLiteral("3_0_0_100_0_50_-40_")}};
        std::unique_ptr<ovMTBase> p(
            readFrom(ovMT_Perpendicular::kTypeId, QStringLiteral("Perpendicular"), perpendicular));
        // The three pairs are the line's ends (0, 0) and (100, 0) and one measured point (50,
        // -40). Unlike the star's, this text must come back unchanged.
        QCOMPARE(geometryOf(p.get()).value(QStringLiteral("Points")), perpendicular.value(QStringLiteral("Points")));
        // One label for each measured point: three points less the two ends of the line leave one.
        QCOMPARE(static_cast<ovMT_Perpendicular*>(p.get())->distanceLabels().size(), 1);

        // Point: "CenterPoint" 12.5_40 gives the arms around it.
        std::unique_ptr<ovMTBase> pt(readFrom(ovMT_Point::kTypeId, QStringLiteral("Point"),
                                              {{QStringLiteral("CenterPoint"), QStringLiteral("12.5_40")}}));
        // The arms lie 15 pixels from the centre in the order left, right, top, bottom: 12.5 - 15
        // = -2.5 and 12.5 + 15 = 27.5 across, 40 - 15 = 25 and 40 + 15 = 55 down.
        QCOMPARE(mtoolsTest::positions(pt.get()),
                 (QList<QPointF>{{12.5, 40}, {-2.5, 40}, {27.5, 40}, {12.5, 25}, {12.5, 55}}));
        QCOMPARE(geometryOf(pt.get()).value(QStringLiteral("CenterPoint")), QStringLiteral("12.5_40"));

        // Circle to circle: eleven points P0 .. P10.
        Values cc;
        // Each point gets its own coordinates, for instance P3 = "10.5_-3" and P10 = "35_-10", so
        // two exchanged points would show up.
        for (int i = 0; i <= 10; ++i)
            cc.insert(QStringLiteral("P%1").arg(i), QStringLiteral("%1_%2").arg(i * 3.5).arg(-i));
        std::unique_ptr<ovMTBase> c(readFrom(ovMT_CircleCircle::kTypeId, QStringLiteral("Circle2Circle"), cc));
        const Values written = geometryOf(c.get());
        // A key the writer leaves out gives an empty text here and fails.
        for (auto it = cc.constBegin(); it != cc.constEnd(); ++it)
            QCOMPARE(written.value(it.key()), it.value());
    }

    void rotationHandleIsDerivedOnReading()
    {
        // No key gives the rotation handle. With the top corners at (40, 40) and (60, 40) it has
        // to land halfway between them, at (50, 40).
        const Values values{{QStringLiteral("CenterPoint"), QStringLiteral("50_50")},
                            {QStringLiteral("LeftTop"), QStringLiteral("40_40")},
                            {QStringLiteral("RightTop"), QStringLiteral("60_40")},
                            {QStringLiteral("RightBottom"), QStringLiteral("60_60")},
                            {QStringLiteral("LeftBottom"), QStringLiteral("40_60")}};
        std::unique_ptr<ovMTBase> circle(readFrom(ovMT_Circle::kTypeId, QStringLiteral("Circle"), values));
        // Index 5 comes after the centre and the four corners.
        QCOMPARE(circle->points().at(5)->pos(), QPointF(50, 40));
        QCOMPARE(circle->points().at(5)->kind(), int(ovMTPoint::RotationHandle));
        // The radius is half the corner distance, (60 - 40) / 2 = 10, shown with one decimal since
        // the values set no precision.
        QCOMPARE(static_cast<ovMT_Circle*>(circle.get())->radiusLabel()->toPlainText(), QStringLiteral("10.0"));
    }

    // Values no writer produces: counts beyond what is stored, words, missing keys.
    void brokenValues_data()
    {
        // The last column is the number of points the tool holds afterwards, its own centre or
        // derived points included.
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("points");
        // Five corners are announced but only (1, 2) and (3, 4) are stored. Those two and the
        // centre make three points.
        QTest::newRow("polygon count too large") << 11 << "Polygon"
                                                 << "PolygonPoints"
                                                 << "5_1_2_3_4_" << 3;
        // Without corners the centre alone remains, here as in the next two rows.
        QTest::newRow("polygon count zero") << 11 << "Polygon"
                                            << "PolygonPoints"
                                            << "0_" << 1;
        QTest::newRow("polygon missing") << 11 << "Polygon"
                                         << "Other"
                                         << "x" << 1;
        // A negative count reads as no corners, even though a complete pair follows it.
        QTest::newRow("polygon negative count") << 11 << "Polygon"
                                                << "PolygonPoints"
                                                << "-4_1_2_" << 1;
        // Spline points take three numbers each. 1, 2, 4 make one point, the single 5 that follows
        // makes none, so one point and the centre are left.
        QTest::newRow("spline count too large") << 9 << "Spline"
                                                << "PolygonPoints"
                                                << "9_1_2_4_5_" << 2;
        // A star has eleven points whatever the count says: 40 does not enlarge it, and two stored
        // pairs do not shrink it.
        QTest::newRow("star more than eleven") << 24 << "Star"
                                               << "Points"
                                               << "40_1_1_2_2_" << 11;
        // A count that is not a number gives no points at all, although numbers follow it.
        QTest::newRow("perpendicular words") << 15 << "Perpendicular"
                                             << "Points"
                                             << "three_1_2" << 0;
        // The 50 has no y, just the empty piece behind the last underscore, and still counts as a
        // third point. Hence three points and one distance label.
        QTest::newRow("perpendicular count too large") << 15 << "Perpendicular"
                                                       << "Points"
                                                       << "4_0_0_100_0_50_" << 3;
        // The base line alone is a legal state: two points and no label.
        QTest::newRow("perpendicular line only") << 15 << "Perpendicular"
                                                 << "Points"
                                                 << "2_0_0_100_0_" << 2;
        // From here on the tools have a fixed number of points, so a broken or missing value must
        // not change it: five for the point, six for the circle, seven for the chord, eleven for
        // circle to circle.
        QTest::newRow("point without separator") << 1 << "Point"
                                                 << "CenterPoint"
                                                 << "125" << 5;
        QTest::newRow("circle missing corners") << 3 << "Circle"
                                                << "CenterPoint"
                                                << "5_5" << 6;
        QTest::newRow("chord broken ratios") << 13 << "Chord"
                                             << "ChordRatioX"
                                             << "lots" << 7;
        QTest::newRow("circle to circle missing") << 7 << "Circle2Circle"
                                                  << "P3"
                                                  << "7" << 11;
    }
    void brokenValues()
    {
        QFETCH(int, typeId);
        QFETCH(QString, tag);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, points);
        // The element carries this single key, so for tools with several keys the remaining ones
        // are missing as well.
        std::unique_ptr<ovMTBase> tool(readFrom(typeId, tag, {{key, value}}));
        QVERIFY(tool);
        // Reading finishes the tool even when nothing usable was found, the row without points
        // included.
        QVERIFY(tool->isFinished());
        QCOMPARE(tool->points().size(), points);
        // Text that cannot be read as a number must not leave NaN or infinity in a coordinate; NaN
        // would also never equal itself in the comparison below.
        for (const ovMTPoint* p : tool->points())
            QVERIFY(std::isfinite(p->x()) && std::isfinite(p->y()));
        // What was read is written back the way the writer writes it and reads the same again.
        std::unique_ptr<ovMTBase> again(readBack(tool.get()));
        QCOMPARE(mtoolsTest::positions(again.get()), mtoolsTest::positions(tool.get()));
        // The first two points are the line, the others are measured. qMax keeps the row with 0
        // points at 0 labels instead of -2.
        if (auto* perpendicular = qobject_cast<ovMT_Perpendicular*>(tool.get()))
            QCOMPARE(perpendicular->distanceLabels().size(), qMax(0, points - 2));
    }

    void copiesThroughTheFactory_data()
    {
        // The ids are limited to types that the factory table above marks as copyable and that
        // buildTool() gives a geometry.
        QTest::addColumn<int>("typeId");
        QTest::newRow("polygon") << int(ovMT_Polygon::kTypeId);
        QTest::newRow("circle") << int(ovMT_Circle::kTypeId);
        QTest::newRow("ellipse") << int(ovMT_Ellipse::kTypeId);
        QTest::newRow("3-point circle") << int(ovMT_Circle3Points::kTypeId);
        QTest::newRow("chord") << int(ovMT_Chord::kTypeId);
    }
    void copiesThroughTheFactory()
    {
        QFETCH(int, typeId);
        std::unique_ptr<ovMTBase> tool(buildTool(typeId));
        // The source lies moved on its image: the copy takes the image coordinates.
        tool->setPos(7, -3);
        // copy() hands over a new tool that the caller owns, or null for a type it does not copy.
        std::unique_ptr<ovMTBase> copy(ovCore_MTFactory::instance()->copy(*tool));
        QVERIFY(copy);
        QVERIFY(copy->isFinished());
        QCOMPARE(copy->typeId(), typeId);
        // Compared in image coordinates: the polygon's corner (10.5, 20) lies at (17.5, 17) once
        // the source has moved by (7, -3), and the copy must cover the same place.
        QCOMPARE(copy->pointsRectInParent(), tool->pointsRectInParent());
        QCOMPARE(copy->outlinePolygon(), tool->outlinePolygon());
        QCOMPARE(copy->area(), tool->area());
        // cv::Mat takes rows before columns, so this image is 200 wide and 160 high.
        const cv::Mat image(160, 200, CV_8UC1, cv::Scalar(0));
        // Comparing two masks gives 255 where they differ, so a count of zero means the same
        // pixels.
        QCOMPARE(cv::countNonZero(copy->regionMask(image) != tool->regionMask(image)), 0);
    }

    void copiedEllipseKeepsItsTurn()
    {
        ovMT_Ellipse ellipse;
        // Unequal half axes, 40 and 10, make the turn visible; a circle's mask would look the same
        // at any angle.
        ellipse.setCircle(100, 80, 40, 10, 0);
        ellipse.setRotationAngle(30);
        std::unique_ptr<ovMTBase> copy(ovCore_MTFactory::instance()->copy(ellipse));
        QCOMPARE(copy->rotationAngle(), 30.0);
        // Mapped to the parent because the turn belongs to the item: the point's own position does
        // not tell whether the angle arrived. The tolerance covers the rounding of sine and
        // cosine.
        const QPointF tip = ellipse.mapToParent(ellipse.points().at(2)->pos());
        QVERIFY(mtoolsTest::near(copy->mapToParent(copy->points().at(2)->pos()), tip, 1e-9));
        const cv::Mat image(160, 200, CV_8UC1, cv::Scalar(0));
        QCOMPARE(cv::countNonZero(copy->regionMask(image) != ellipse.regionMask(image)), 0);
    }

    void starCannotBeCopied()
    {
        ovMT_Star star;
        // The refusal is a null pointer, in agreement with the star's row in
        // typesInTheFactory_data().
        QVERIFY(!ovCore_MTFactory::instance()->copy(star));
    }
};

// Q_OBJECT is used in a .cpp here, so the moc output has to be included below, after the class it
// describes.
OV_TEST_MAIN(tst_MToolsFiles)
#include "tst_mtoolsfiles.moc"
