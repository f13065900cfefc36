// The pin record: absent values, status and measurement texts, ratio bases, search margins,
// the contour text with its cache, and copying.

#include "board/engine/ovPin.h"
#include "board/engine/ovbRobot.h"
#include "ovTestSupport.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// Checks ovPin by building a new pin in each test, writing values through setters or straight into
// its dynamic properties, and comparing what getters, texts and copies then give. Where a test has
// a twin ending in _data, Qt Test runs that one first and then calls the test once per row. Values
// live in properties named by family and index, such as AreaSize0, while getters and setters also
// remember them, so many tests read once, change the property behind the pin's back and read
// again. Number texts are compared with those of QString::number, and doubles bit by bit where a
// tolerance or the sign of a zero would hide a difference.
class tst_pin : public QObject
{
    Q_OBJECT
private slots:
    // Nothing is set here, so each getter must come up with its own value for an absent property:
    // zero, false, or an empty text, rectangle or polygon, without failing.
    void newPinReadsAsEmpty()
    {
        ovPin pin;
        QCOMPARE(pin.statusText(), QStringLiteral("GOOD"));
        QCOMPARE(pin.areaText(0), QString());
        QCOMPARE(pin.boundingRect(), QRectF(0, 0, 0, 0));
        QCOMPARE(pin.id(), 0);
        QVERIFY(!pin.checkShort());
        QCOMPARE(pin.contour(0), QPolygonF());
    }

    // GOOD stands for flags of exactly 0. A set bit that has no name gives an empty text instead,
    // so an empty status text does not mean a good pin.
    void statusText_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "GOOD";
        QTest::newRow("missing and short") << (DefectMissing | DefectShort) << "Missing|Short";
        // The cast gives the cell the int type of its column. Qt Test checks the type of each cell
        // against the column, whereas a plain string literal is accepted for a QString column.
        QTest::newRow("unnamed bit only") << int(DefectUnnamed) << "";
        // The flags are combined in the opposite order to the expected names, which shows that the
        // order in the text is set by the pin.
        QTest::newRow("roundness before disconnected")
            << (DefectDisconnected | DefectRoundnessError) << "RoundnessError|Disconnected";
        // Two different bits share one name. The name is repeated for each bit set and not merged,
        // so the number of parts still equals the number of named bits.
        QTest::newRow("both solder-ball bits") << (DefectSolderBallRing | DefectSolderBall) << "SolderBall|SolderBall";
    }
    void statusText()
    {
        QFETCH(int, flags);
        QFETCH(QString, text);
        ovPin pin;
        pin.statusFlags = flags;
        QCOMPARE(pin.statusText(), text);
    }

    void areaAndVolumeTexts_data()
    {
        QTest::addColumn<int>("compare");
        QTest::addColumn<QVariant>("precision");
        QTest::addColumn<double>("size0");
        QTest::addColumn<double>("size1");
        QTest::addColumn<QString>("text");
        // An invalid variant leaves the precision unset, which must act as no decimals: 123.6
        // becomes 124.
        QTest::newRow("pixels, no precision") << 1 << QVariant() << 123.6 << 0.0 << QStringLiteral("124px");
        QTest::newRow("pixels, two decimals") << 1 << QVariant(2) << 123.456 << 0.0 << QStringLiteral("123.46px");
        QTest::newRow("percent of template") << 0 << QVariant() << 150.0 << 200.0 << QStringLiteral("75%");
        // With a template size of 0 the measured size is divided by 100 instead, so 50 gives 0.5
        // and is shown as 50.0% with one decimal.
        QTest::newRow("percent without template") << 0 << QVariant(1) << 50.0 << 0.0 << QStringLiteral("50.0%");
        // Units other than 0 and 1 give no text at all, even though the check is on and both sizes
        // are present.
        QTest::newRow("unknown unit") << 2 << QVariant() << 150.0 << 200.0 << QString();
    }
    // Each row runs the same figures through area and volume, which have separate properties but
    // must format alike.
    void areaAndVolumeTexts()
    {
        QFETCH(int, compare);
        QFETCH(QVariant, precision);
        QFETCH(double, size0);
        QFETCH(double, size1);
        QFETCH(QString, text);
        ovPin pin;
        pin.setCheckArea(true);
        pin.setCheckVolume(true);
        pin.setAreaCompare(compare);
        pin.setVolumeCompare(compare);
        // The setter is skipped for an invalid variant, so that those rows test an absent
        // precision and not a stored 0.
        if (precision.isValid())
            pin.setPrecision(precision.toInt());
        // Index 0 is the measured figure and index 1 the template's. The pixel rows leave the
        // second at 0 because only the percentage uses it.
        pin.setAreaSize(size0, 0);
        pin.setAreaSize(size1, 1);
        pin.setVolumeSize(size0, 0);
        pin.setVolumeSize(size1, 1);
        // The pixel units end the texts: area "px²", volume "px³".
        QString areaExpected = text, volumeExpected = text;
        if (compare == 1)
        {
            areaExpected += QString::fromUtf8("\xc2\xb2");
            volumeExpected += QString::fromUtf8("\xc2\xb3");
        }
        QCOMPARE(pin.areaText(0), areaExpected);
        QCOMPARE(pin.volumeText(0), volumeExpected);
        // Switching the check off empties the text although the sizes are still stored, so the
        // text depends on the check and not only on the figures.
        pin.setCheckArea(false);
        QCOMPARE(pin.areaText(0), QString());
    }

    // The figures of the remarks are QString::number's fixed texts, for every value and
    // precision: whole ones, ties and near ties, large and negative ones and those that are no
    // numbers.
    void remarkFiguresAsFixedText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("precision");
        // 0.49999999999999994 is the largest double below one half. Adding 0.5 to it rounds up to
        // 1.0, so a shortcut that adds a half and cuts off the rest would print 1 where 0 is
        // right. 1e21 is beyond a 64-bit integer and catches shortcuts that convert to one, and
        // the values around 1e15 still have a fraction a double can hold.
        const double values[] = {0.0,
                                 -0.0,
                                 0.5,
                                 1.5,
                                 2.5,
                                 99.5,
                                 0.49999999999999994,
                                 0.5000000000000001,
                                 7.75,
                                 123456.25,
                                 1e15 - 1.0,
                                 1e15 - 0.5,
                                 1e15,
                                 1e21,
                                 -2.5,
                                 -7.0,
                                 1e-300,
                                 std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity()};
        // Six precisions times nineteen values give 114 rows. The precisions -3 and 40 lie outside
        // the range of 0 to 12 and must be brought to its ends. The 17 digits in the row name keep
        // 0.5 and its neighbours apart, which would all read 0.5 with fewer.
        for (const int precision : {0, 1, 2, 12, -3, 40})
            for (const double value : values)
                QTest::addRow("%.17g, %d decimals", value, precision) << value << precision;
        QTest::addRow("whole with decimals") << 12.0 << 3;
        // One third has no exact binary form, so this value comes out of two roundings, as a
        // percentage worked out from a ratio does.
        QTest::addRow("ratio of whole counts") << 1.0 / 3.0 * 300.0 << 0;
    }
    void remarkFiguresAsFixedText()
    {
        QFETCH(double, value);
        QFETCH(int, precision);
        // The same limits as the pin is expected to apply: -3 becomes 0 and 40 becomes 12. Without
        // them the expected text would be made with a precision the pin does not use.
        const int decimals = qBound(0, precision, 12);
        ovPin pin;
        pin.setCheckArea(true);
        pin.setCheckVolume(true);
        pin.setPrecision(precision);
        pin.setAreaCompare(1);
        pin.setVolumeCompare(1);
        // NaN and infinity go through the setters like other values, and the text must then be
        // what QString::number gives for them.
        pin.setAreaSize(value, 0);
        pin.setVolumeSize(value, 0);
        QCOMPARE(pin.areaText(0), QString::number(value, 'f', decimals) + QString::fromUtf8("px\xc2\xb2"));
        QCOMPARE(pin.volumeText(0), QString::number(value, 'f', decimals) + QString::fromUtf8("px\xc2\xb3"));
        // As a percentage of the template's figure.
        pin.setAreaCompare(0);
        pin.setVolumeCompare(0);
        // Dividing by 3 and by 7 gives long fractions for most values, so the last digit shown
        // depends on rounding. The two differ, so an area text made with the volume's template
        // would show.
        pin.setAreaSize(3.0, 1);
        pin.setVolumeSize(7.0, 1);
        // The expected text starts from the pin's own ratio. This checks only how the ratio is
        // turned into text; the choice of the divisor is checked in ratioBases.
        QCOMPARE(pin.areaText(0), QString::number(100.0 * pin.areaRatio(0), 'f', decimals) + QLatin1Char('%'));
        QCOMPARE(pin.volumeText(0), QString::number(100.0 * pin.volumeRatio(0), 'f', decimals) + QLatin1Char('%'));
    }

    // An outline found again with the very points last written keeps its text and only records
    // the offset, as long as the pin still holds that outline as written; after any change of it
    // nothing is kept.
    void keptOutlineOnlyWhileUnchanged_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("kept");
        QTest::newRow("unchanged") << 0 << true;
        QTest::newRow("other points written") << 1 << false;
        // Writing the same points with the same offset again still leaves an outline the pin
        // regards as written, so the polygon fetched before the second write is accepted.
        QTest::newRow("same points written again") << 2 << true;
        QTest::newRow("text changed directly") << 3 << false;
        QTest::newRow("text removed") << 4 << false;
        // Equality of the coordinates is not enough: a polygon with its own storage is refused,
        // even if each point matches. A caller must pass on the polygon it got from
        // writtenContour.
        QTest::newRow("equal points, not the pin's") << 5 << false;
        QTest::newRow("other index") << 6 << false;
    }
    void keptOutlineOnlyWhileUnchanged()
    {
        QFETCH(int, change);
        QFETCH(bool, kept);
        ovPin pin;
        const std::vector<cv::Point> points{cv::Point(1, 1), cv::Point(2, 1), cv::Point(2, 2)};
        // The offset is added to each point before writing, so this stores the text 11.5,21
        // 12.5,21 12.5,22 with a space after each point.
        pin.setContour(points, 0, QPointF(10.5, 20));
        QPolygonF written;
        // Hands out the polygon the pin holds for its written text. It must be fetched before the
        // change below, since the test asks whether this earlier polygon is still accepted.
        QVERIFY(pin.writtenContour(0, written));
        int index = 0;
        // Change 0 has no branch and leaves the pin as written.
        switch (change)
        {
        case 1:
            pin.setContour(std::vector<cv::Point>{cv::Point(5, 5), cv::Point(6, 6)}, 0, QPointF(10.5, 20));
            break;
        case 2:
            pin.setContour(points, 0, QPointF(10.5, 20));
            break;
        case 3:
            pin.setProperty("Contour0", QStringLiteral("1,1 "));
            break;
        case 4:
            // In Qt an invalid variant removes a dynamic property, so there is no text left that
            // could be kept.
            pin.setProperty("Contour0", QVariant());
            break;
        case 5:
            // Building a vector from the range copies the points into new storage. A plain
            // assignment would go on sharing the old data, and the row would test nothing new.
            written = QPolygonF(QVector<QPointF>(written.begin(), written.end()));
            break;
        case 6:
            index = 1;
            break;
        }
        // Both texts are taken after the change and before the call, so that a refusal can be
        // shown to leave them exactly as they were.
        const QString text = pin.property("Contour0").toString();
        const QString offset = pin.property("Contour0Offset").toString();
        QCOMPARE(pin.keepWrittenContour(index, written, QPointF(3.5, 4)), kept);
        QCOMPARE(pin.property("Contour0").toString(), text);
        // On success only the offset text moves to the new 3.5,4, while the contour text stays.
        // The points are taken as already shifted and are not moved again.
        QCOMPARE(pin.property("Contour0Offset").toString(), kept ? QStringLiteral("3.5,4") : offset);
        // The row with index 1 asks about a contour that was never written. The refusal must not
        // create a property for it.
        QVERIFY(!pin.property("Contour1").isValid());
        // An empty outline is refused in each row, also where the written one has just been kept.
        QVERIFY(!pin.keepWrittenContour(0, QPolygonF(), QPointF(3.5, 4)));
    }

    // One pin is carried through all the steps, so each expected ratio depends on the sizes set
    // before it.
    void ratioBases()
    {
        ovPin pin;
        pin.setAreaSize(80.0, 0);
        QCOMPARE(pin.areaRatio(0), 0.8); // no template area: divides by 100
        pin.setAreaSize(160.0, 1);
        QCOMPARE(pin.areaRatio(0), 0.5);
        // The base is index 2 and counts only while this switch is on: 80 / 50 gives 1.6, where
        // the template would give 80 / 160.
        pin.setUseBaseArea(true);
        pin.setAreaSize(50.0, 2);
        QCOMPARE(pin.areaRatio(0), 1.6); // the base wins over the template
        // A base that is not positive is passed over, and the divisor is then 100 and not the
        // template's 160: 80 / 100 gives 0.8. So with the base switched on, the template is not a
        // second choice.
        pin.setAreaSize(-3.0, 2);
        QCOMPARE(pin.areaRatio(0), 0.8);

        pin.setVolumeSize(30.0, 0);
        pin.setVolumeSize(60.0, 1);
        // If the volume used its base, the ratio would be 30 / 10, that is 3. The expected 0.5 is
        // 30 / 60, from the template.
        pin.setVolumeSize(10.0, 2);
        pin.setUseBaseVolume(true); // has no effect on the volume ratio
        QCOMPARE(pin.volumeRatio(0), 0.5);
    }

    void searchMargins()
    {
        ovPin pin;
        pin.setBoundingRect(10.0, 20.0, 30.0, 40.0);
        // The margin goes on all four sides: left 10 - 7 = 3, top 20 - 7 = 13, width 30 + 14 = 44
        // and height 40 + 14 = 54.
        pin.setBounding(7);
        QCOMPARE(pin.boundingRect(), QRectF(3, 13, 44, 54));
        // The width margin now stops falling back to the general one, while the height margin,
        // still absent, keeps 7. So x and width return to 10 and 30 and the vertical figures stay.
        pin.setBoundingWidth(0); // a stored 0 is a value, not an absent one
        QCOMPARE(pin.boundingWidth(), 0);
        QCOMPARE(pin.boundingHeight(), 7);
        QCOMPARE(pin.boundingRect(), QRectF(10, 13, 30, 54));
    }

    void contourText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPolygonF>("points");
        // Each point ends with a space, so splitting leaves an empty last piece, which must not
        // become a point.
        QTest::newRow("two points") << "1,2 3,4 " << QPolygonF(QVector<QPointF>{QPointF(1, 2), QPointF(3, 4)});
        // A piece counts only if it has exactly two parts around one comma. The word without a
        // comma and the piece with three numbers are dropped, and the points after them are still
        // read.
        QTest::newRow("bad pieces skipped")
            << "1,2 bad 3,4,5 6,7" << QPolygonF(QVector<QPointF>{QPointF(1, 2), QPointF(6, 7)});
        QTest::newRow("empty") << "" << QPolygonF();
    }
    void contourText()
    {
        QFETCH(QString, text);
        QFETCH(QPolygonF, points);
        ovPin pin;
        pin.setProperty("Contour0", text);
        QCOMPARE(pin.contour(0), points);
        // A high index must read its own property in the same way, not only the first contours.
        pin.setProperty("Contour5", text);
        QCOMPARE(pin.contour(5), points);
    }

    // Contour texts read to the bit as the general number conversion reads each "x,y" piece:
    // whole and half numbers, signs and zeros, long digit runs and texts no writer makes.
    void contourTextReadAsGeneralConversion()
    {
        // Besides plain numbers the list has texts that break the format itself: those with a
        // space split a piece in two, and the one with a comma gives it a third part. The long
        // digit runs go past what a double holds exactly, where a simple digit loop would round
        // differently.
        const QStringList numbers = {"0",
                                     "-0",
                                     "7",
                                     "-7",
                                     "0.5",
                                     "-0.5",
                                     "12.5",
                                     "007",
                                     "-007.5",
                                     "99998.5",
                                     "-99999",
                                     "1.25",
                                     "1.50",
                                     "1.0",
                                     "1.",
                                     ".5",
                                     "-",
                                     "",
                                     "+3",
                                     " 4",
                                     "5 ",
                                     "1e3",
                                     "1.5e1",
                                     "nan",
                                     "inf",
                                     "0x10",
                                     "1,5",
                                     "\u0661",
                                     "123456789012345",
                                     "123456789012345.5",
                                     "1234567890123456",
                                     "-999999999999999.5",
                                     "12345678901234567890",
                                     "3.5.5",
                                     "2.55",
                                     "4.5x"};
        QString text;
        // Each of the 36 texts serves as x and every third one as y, which makes 432 pairs. After
        // most pairs come two spaces and so an empty piece. For every fifth x the first of them is
        // a tab, which does not split and stays on the end of the y text.
        for (int i = 0; i < numbers.size(); ++i)
            for (int j = 0; j < numbers.size(); j += 3)
                text += numbers[i] + QLatin1Char(',') + numbers[j] + QLatin1Char(i % 5 ? ' ' : '\t') + QLatin1Char(' ');
        // The tail has two pieces that are just a comma, an empty piece, one with three parts, and
        // a last point with no space after it. A lone comma has two empty parts and so is a point
        // at 0,0.
        text += QStringLiteral(",  , 1,2,3 4,5");
        QPolygonF expected;
        // The reference is the plain way to read the text: split at spaces, split at commas,
        // convert. Empty pieces are kept by the split and fall out at the size test, since they
        // have one part. A part that cannot be converted gives 0 and its point is still added.
        for (const QStringRef& piece : text.splitRef(QLatin1Char(' '), Qt::KeepEmptyParts))
        {
            const QVector<QStringRef> parts = piece.split(QLatin1Char(','), Qt::KeepEmptyParts);
            if (parts.size() == 2)
                expected.append(QPointF(parts.at(0).toDouble(), parts.at(1).toDouble()));
        }
        const QPolygonF read = ovPin::parseContour(text);
        // The sizes must match before the loop, which uses one index for both polygons.
        QCOMPARE(read.size(), expected.size());
        for (int i = 0; i < read.size(); ++i)
        {
            // Bytes are compared because the values include NaN, which is not equal to itself, and
            // -0, which is equal to 0. An ordinary comparison would fail on the first and miss the
            // second.
            QVERIFY2(std::memcmp(&read[i], &expected[i], sizeof(QPointF)) == 0,
                     qPrintable(QStringLiteral("point %1: %2,%3 against %4,%5")
                                    .arg(i)
                                    .arg(read[i].x())
                                    .arg(read[i].y())
                                    .arg(expected[i].x())
                                    .arg(expected[i].y())));
        }
    }

    // Stored contours: each coordinate in 'g' notation with 6 significant digits, whatever its
    // size or sign.
    void writtenContourText_data()
    {
        QTest::addColumn<QPolygonF>("points");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole and quarter") << QPolygonF(QVector<QPointF>{QPointF(12, 12.25)}) << "12,12.25 ";
        QTest::newRow("half pixels and signs")
            << QPolygonF(QVector<QPointF>{QPointF(-0.5, 507.5), QPointF(99998.5, -3)}) << "-0.5,507.5 99998.5,-3 ";
        // The sign of a zero is dropped in the text, so a contour read back from it has a plain 0
        // where the point had -0.
        QTest::newRow("zero of either sign") << QPolygonF(QVector<QPointF>{QPointF(-0.0, 0.0)}) << "0,0 ";
        // 1234567 has seven digits and is cut to 1.23457e+06, so the text can lose accuracy,
        // whereas 99999.5 just fits into six digits.
        QTest::newRow("large and small") << QPolygonF(QVector<QPointF>{QPointF(1234567.0, 0.1), QPointF(99999.5, 1e-7)})
                                         << "1.23457e+06,0.1 99999.5,1e-07 ";
    }
    void writtenContourText()
    {
        QFETCH(QPolygonF, points);
        QFETCH(QString, text);
        ovPin pin;
        // With a zero offset the stored text is that of the points themselves.
        pin.writeContour(points, 0, QPointF());
        QCOMPARE(pin.property("Contour0").toString(), text);
    }

    // The digit writer of whole and half pixels against the general number text, over the
    // whole range it takes and just beyond it.
    void contourNumbersAsGeneralText()
    {
        QPolygonF points;
        QString expected;
        // The counter is twice the value, and the step of 7 is odd, so whole and half numbers
        // alternate. It starts at -100001.5, past five digits before the point, and as y is the
        // negated x both signs are covered.
        for (int twice = -200003; twice <= 200003; twice += 7)
        {
            const double v = twice / 2.0;
            points.append(QPointF(v, -v));
            expected += QString::number(v, 'g', 6) + QLatin1Char(',') + QString::number(-v, 'g', 6) + QLatin1Char(' ');
        }
        // These values sit where the number of digits grows, such as 9.5 and 10.0 or 99.5 and
        // 100.0. The last one, 0.25, is neither whole nor half and must come out right among
        // numbers that are.
        for (double v : {0.0, 1.0, 9.5, 10.0, 99.5, 100.0, 999.0, 1000.5, 9999.5, 10000.0, 99998.5, 99999.0, 0.25})
        {
            points.append(QPointF(v, v));
            expected += QString::number(v, 'g', 6) + QLatin1Char(',') + QString::number(v, 'g', 6) + QLatin1Char(' ');
        }
        QCOMPARE(ovPin::contourText(points), expected);
        points.removeLast(); // without the quarter every number takes the digit writer
        // The expected text must lose the same point as the list: the ten characters of the last
        // pair with its closing space.
        expected.chop(QStringLiteral("0.25,0.25 ").size());
        QCOMPARE(ovPin::contourText(points), expected);
    }

    void contourCacheAndOffset()
    {
        ovPin pin;
        pin.setProperty("Contour0", QStringLiteral("1,2 3,4 "));
        QCOMPARE(pin.contour(0).size(), 2);
        pin.setProperty("Contour0", QStringLiteral("9,9 "));
        QCOMPARE(pin.contour(0).size(), 2); // cached: a direct change is not seen

        // The setter replaces the cached points along with the text, so the stale two-point
        // outline from before is gone. Adding the offset gives 1 + 10.5 = 11.5 and 1 + 20 = 21.
        pin.setContour({QPoint(1, 1), QPoint(2, 2)}, 0, QPointF(10.5, 20));
        QCOMPARE(pin.property("Contour0").toString(), QStringLiteral("11.5,21 12.5,22 "));
        QCOMPARE(pin.property("Contour0Offset").toString(), QStringLiteral("10.5,20"));
        QCOMPARE(pin.contour(0), QPolygonF(QVector<QPointF>{QPointF(11.5, 21), QPointF(12.5, 22)}));
        QCOMPARE(pin.contourOffset(0), QPointF(10.5, 20));
        // An offset text without exactly two parts reads as 0,0. The offset is read from the
        // changed text here, unlike the contour, whose cached points hide a direct change.
        pin.setProperty("Contour0Offset", QStringLiteral("1,2,3"));
        QCOMPARE(pin.contourOffset(0), QPointF(0, 0));

        // Points given as a polygon are shifted too, 12.25 + 1 = 13.25 and 3 + 1 = 4, and the
        // offset is stored beside the text.
        pin.writeContour(QPolygonF(QVector<QPointF>{QPointF(12.25, 3)}), 1, QPointF(1, 1));
        QCOMPARE(pin.property("Contour1").toString(), QStringLiteral("13.25,4 "));
        QCOMPARE(pin.property("Contour1Offset").toString(), QStringLiteral("1,1"));
    }

    // An outline written again with the very same points keeps the text written for it; after a
    // direct change of the text the outline's own text must be written anew, and the offset is
    // always the new one.
    void sameContourWrittenAgain()
    {
        ovPin pin;
        const std::vector<cv::Point> points{cv::Point(1, 1), cv::Point(2, 2)};
        pin.setContour(points, 0, QPointF(10.5, 20));
        pin.setProperty("Contour0", QStringLiteral("9,9 "));
        // The points equal those last written, but the text was changed in between. Leaving out
        // the write because of equal points alone would keep the wrong 9,9.
        pin.setContour(points, 0, QPointF(10.5, 20));
        QCOMPARE(pin.property("Contour0").toString(), QStringLiteral("11.5,21 12.5,22 "));
        // Other points with another offset reach the same places: 2 + 9.5 = 11.5 and 2 + 19 = 21.
        // The text may stay, but the offset text must still change, since it cannot be told from
        // the points.
        pin.setContour(std::vector<cv::Point>{cv::Point(2, 2), cv::Point(3, 3)}, 0, QPointF(9.5, 19));
        QCOMPARE(pin.property("Contour0").toString(), QStringLiteral("11.5,21 12.5,22 "));
        QCOMPARE(pin.property("Contour0Offset").toString(), QStringLiteral("9.5,19"));
        QCOMPARE(pin.contour(0), QPolygonF(QVector<QPointF>{QPointF(11.5, 21), QPointF(12.5, 22)}));

        // The same rule for contours given as Qt points, which go through another overload.
        pin.setContour(QVector<QPoint>{QPoint(0, 1)}, 1, QPointF(0, 0));
        QCOMPARE(pin.property("Contour1").toString(), QStringLiteral("0,1 "));
        pin.setProperty("Contour1", QStringLiteral("5,5 "));
        pin.setContour(QVector<QPoint>{QPoint(0, 1)}, 1, QPointF(0, 0));
        QCOMPARE(pin.property("Contour1").toString(), QStringLiteral("0,1 "));
        // Made beforehand, as the inspection does off the GUI thread.
        const std::vector<cv::Point> more{cv::Point(4, 5)};
        QString text;
        // A static function, so the text can be made without touching a pin. Its result says
        // whether a text was made, and it must be checked before the text is handed on.
        QVERIFY(ovPin::outlineText(more, QPointF(0.5, 0), text));
        // The text must belong to the same points and offset as this call. The pin then stores it,
        // 4 + 0.5 giving 4.5.
        pin.setContour(more, 1, QPointF(0.5, 0), text, true);
        QCOMPARE(pin.property("Contour1").toString(), QStringLiteral("4.5,5 "));
        pin.setProperty("Contour1", QStringLiteral("5,5 "));
        // A contour stored from a ready text follows the same rule afterwards: a direct change is
        // overwritten by the next ordinary write of equal points.
        pin.setContour(more, 1, QPointF(0.5, 0));
        QCOMPARE(pin.property("Contour1").toString(), QStringLiteral("4.5,5 "));
    }

    // The getters remember what they read; every way of changing a property must show at the
    // next read: a direct write of another type, a write of an equal value, a removal, the
    // first write of a margin that was absent, and the values a copy brings.
    void gettersFollowEveryChange()
    {
        ovPin pin;
        pin.setBoundingRect(10.0, 20.0, 30.0, 40.0);
        pin.setBounding(2);
        pin.setAreaSize(150.0, 0);
        pin.setAreaSize(200.0, 1);
        pin.setCheckArea(true);
        // These reads matter for more than their values: they make the pin remember figures,
        // absent margins and the id, which the direct writes below must then displace.
        QCOMPARE(pin.boundingRect(), QRectF(8, 18, 34, 44));
        QCOMPARE(pin.areaRatio(0), 0.75);
        QCOMPARE(pin.id(), 0);

        pin.setProperty("X", QStringLiteral("12.5")); // as a template file gives it
        // The width margin was absent and remembered as such, so this first write must end the
        // fallback. With x at 12.5 and no side margin the rectangle starts at 12.5 and is 30 wide.
        pin.setProperty("BoundingWidth", 0);
        QCOMPARE(pin.boundingRect(), QRectF(12.5, 18, 30, 44));
        // Removal must bring the fallback of 2 back and not leave the 0 remembered: 12.5 - 2 =
        // 10.5 and 30 + 4 = 34.
        pin.setProperty("BoundingWidth", QVariant()); // removed: Bounding again
        QCOMPARE(pin.boundingRect(), QRectF(10.5, 18, 34, 44));
        // An int is written where the setter had stored a double. The ratio must use it as a
        // number, 150 / 300 = 0.5.
        pin.setProperty("AreaSize1", 300);
        QCOMPARE(pin.areaRatio(0), 0.5);
        pin.setProperty("AreaSize1", 300); // unchanged value
        QCOMPARE(pin.areaRatio(0), 0.5);
        // Qt converts the text false to the bool false, so the check is off although the property
        // is present and not empty.
        pin.setProperty("CheckArea", QStringLiteral("false"));
        QCOMPARE(pin.areaText(0), QString());
        pin.setProperty("ID", QStringLiteral("7"));
        QCOMPARE(pin.id(), 7);
        pin.setName(QStringLiteral("A1"));
        QCOMPARE(pin.name(), QStringLiteral("A1"));
        double x, y, r, ry;
        // Reads a circle that was never set, so that its absence is remembered before the radius
        // is written directly.
        pin.circle(0, x, y, r, ry);
        pin.setProperty("CircleR0", 4.5);
        QCOMPARE(pin.circleRadius(0), 4.5);

        ovPin copy(&pin);
        QCOMPARE(copy.boundingRect(), pin.boundingRect());
        QCOMPARE(copy.id(), 7);
        // After copying, the two pins are independent: the copy's top becomes 100 - 2 = 98, while
        // the source keeps 20 - 2 = 18.
        copy.setProperty("Y", 100);
        QCOMPARE(copy.boundingRect().y(), 98.0);
        QCOMPARE(pin.boundingRect().y(), 18.0);
    }

    // Typed getters read the remembered values in place and indexed getters find their names
    // by family: after a direct write of another type or a removal, each getter must give what
    // the property converts to, for remembered names and for indices past the remembered ones.
    void typedGettersFollowDirectWrites_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("then");
        QTest::newRow("void check from text")
            << QByteArray("CheckVoid") << QVariant(true) << QVariant(QStringLiteral("false"));
        QTest::newRow("side overhang check removed")
            << QByteArray("IsCheckSideOverhang") << QVariant(true) << QVariant();
        QTest::newRow("end overhang check as number")
            << QByteArray("IsCheckEndOverhang") << QVariant(false) << QVariant(1);
        QTest::newRow("height as text") << QByteArray("SolderHeight0") << QVariant(2.5)
                                        << QVariant(QStringLiteral("3.25"));
        QTest::newRow("base volume removed") << QByteArray("VolumeSize2") << QVariant(40.0) << QVariant();
        // The indices 4 and 3 in these two rows take the path for figures that are not remembered,
        // which must convert text and integers in the same way.
        QTest::newRow("area past the remembered")
            << QByteArray("AreaSize4") << QVariant(8.0) << QVariant(QStringLiteral("9.5"));
        QTest::newRow("height past the remembered") << QByteArray("SolderHeight3") << QVariant(1.0) << QVariant(2);
        QTest::newRow("reference radius as int") << QByteArray("CircleRY1") << QVariant(4.5) << QVariant(6);
        QTest::newRow("centre y removed") << QByteArray("CircleY0") << QVariant(7.5) << QVariant();
    }
    void typedGettersFollowDirectWrites()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, first);
        QFETCH(QVariant, then);
        // Picks the getter that belongs to the property name and wraps its result, so that one
        // test body can serve bool and double getters. The index is the last character of the
        // name; names without a digit give 0, which is not used for them.
        const auto read = [&name](const ovPin& pin) -> QVariant {
            const int index = name.right(1).toInt();
            double x, y, r, ry;
            if (name == "CheckVoid")
                return pin.checkVoid();
            if (name == "IsCheckSideOverhang")
                return pin.isCheckSideOverhang();
            if (name == "IsCheckEndOverhang")
                return pin.isCheckEndOverhang();
            if (name.startsWith("SolderHeight"))
                return pin.solderHeight(index);
            if (name.startsWith("VolumeSize"))
                return pin.volumeSize(index);
            if (name.startsWith("AreaSize"))
                return pin.areaSize(index);
            if (name == "CircleY0")
                return pin.circleCenter(0).y();
            // What is left is the CircleRY row. It reads all four circle values at once and
            // returns the last.
            pin.circle(index, x, y, r, ry);
            return ry;
        };
        // The getter's type follows from the first value: bool for the checks, double for the
        // rest. The later value is converted to that type, so a removed property is expected as
        // false or 0.0 and the integer 6 as 6.0.
        const auto expected = [&first](const QVariant& stored) -> QVariant {
            return first.userType() == QMetaType::Bool ? QVariant(stored.toBool()) : QVariant(stored.toDouble());
        };
        ovPin pin;
        pin.setProperty(name.constData(), first);
        QCOMPARE(read(pin), expected(first));
        QCOMPARE(read(pin), expected(first)); // read again from what was remembered
        // From here on a remembered value exists, and an invalid variant in the row removes the
        // property instead of changing it.
        pin.setProperty(name.constData(), then);
        QCOMPARE(read(pin), expected(then));
    }

    void circle()
    {
        ovPin pin;
        pin.setCircle(10.5, 20.0, 4.0, 5.0, 1);
        double x, y, r, ry;
        pin.circle(1, x, y, r, ry);
        QCOMPARE(QVector<double>({x, y, r, ry}), QVector<double>({10.5, 20.0, 4.0, 5.0}));
        QCOMPARE(pin.circleCenter(1), QPointF(10.5, 20.0));
        // Only index 1 was set, so index 0 must still read as absent.
        QCOMPARE(pin.circleRadius(0), 0.0);
    }

    void copyKeepsPropertiesAndClearsMarks()
    {
        ovPin source;
        source.setId(4);
        source.setProperty("Checked", 2);
        source.setProperty("Selection", true);
        // A name the pin has no getter for is copied too, so the copy takes over the source's
        // dynamic properties and not just a list of known ones.
        source.setProperty("SomethingElse", QStringLiteral("kept"));
        source.remark = QStringLiteral("4: Missing");
        source.statusFlags = DefectMissing;
        ovPin copy(&source);
        QCOMPARE(copy.id(), 4);
        // The two marks are reset in the copy rather than taken over, and the remark and the
        // status flags, which are plain members and not properties, start empty.
        QCOMPARE(copy.property("Checked").toInt(), 0);
        QCOMPARE(copy.property("Selection").toBool(), false);
        QCOMPARE(copy.property("SomethingElse").toString(), QStringLiteral("kept"));
        QCOMPARE(copy.remark, QString());
        QCOMPARE(copy.statusFlags, 0);
    }
    // A copy reads what its copied texts and values say, whatever the source remembered: a
    // contour cache that went stale by a direct change of the text, a contour whose text was
    // rounded, values read and then changed.
    void copyReadsItsOwnTexts_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<bool>("changeTextAfterReading");
        QTest::addColumn<bool>("changeCopyBeforeReading");
        QTest::newRow("half-pixel offset") << QPointF(10.5, -3.0) << false << false;
        // With this offset 1 becomes 1.123456789, which six digits store as 1.12346. The copy must
        // read 1.12346 from its text and not take the source's finer remembered point.
        QTest::newRow("rounded text") << QPointF(0.123456789, 2.0) << false << false;
        QTest::newRow("text changed after reading") << QPointF(1.0, 1.0) << true << false;
        QTest::newRow("copy's text changed before reading") << QPointF(1.0, 1.0) << false << true;
    }
    void copyReadsItsOwnTexts()
    {
        QFETCH(QPointF, offset);
        QFETCH(bool, changeTextAfterReading);
        QFETCH(bool, changeCopyBeforeReading);
        ovPin source;
        source.setAreaMin(5.0);
        source.setBounding(3);
        // The large coordinate makes rounding cut deeper: with the offset 0.123456789, 30000.123
        // is stored as 30000.1.
        const std::vector<cv::Point> points = {cv::Point(1, 2), cv::Point(30000, -4), cv::Point(7, 7)};
        for (int index : {0, 1})
            source.setContour(points, index, offset);
        // Read, so that the source remembers them.
        QCOMPARE(source.areaMin(), 5.0);
        QCOMPARE(source.bounding(), 3);
        QVERIFY(!source.contour(0).isEmpty());
        QVERIFY(!source.contour(1).isEmpty());
        if (changeTextAfterReading)
        {
            // The source has already read this contour and goes on seeing the old points. The copy
            // takes the text as it is now, so the source's cached points must not be carried over
            // unchecked.
            source.setProperty("Contour1", QStringLiteral("9,9 8,8 "));
            source.setProperty("AreaMin", 6.5);
        }
        ovPin copy(&source);
        // Contour 0 of the copy is replaced before its first read. Anything brought along from the
        // source for later use must give way to the new text.
        if (changeCopyBeforeReading)
            copy.writeContour(QPolygonF(QVector<QPointF>{QPointF(5, 6), QPointF(7.25, 8)}), 0, QPointF());
        for (int index : {0, 1})
        {
            // The expected points come from the copy's own text through the parser, so the test
            // holds for each row without a list of points.
            const QPolygonF expected =
                ovPin::parseContour(copy.property(index == 0 ? "Contour0" : "Contour1").toString());
            const QPolygonF read = copy.contour(index);
            QCOMPARE(read.size(), expected.size());
            // Compared as bytes, so that a difference between a point and its rounded text is not
            // lost in the tolerance of QPointF's comparison. The size check before it keeps both
            // reads inside their arrays.
            QVERIFY(std::memcmp(read.constData(), expected.constData(), sizeof(QPointF) * size_t(read.size())) == 0);
        }
        QCOMPARE(copy.areaMin(), changeTextAfterReading ? 6.5 : 5.0);
        QCOMPARE(copy.bounding(), 3);
        // The copy's own changes are seen as before.
        copy.setProperty("Bounding", 8);
        QCOMPARE(copy.bounding(), 8);
    }
    // Contours set from whole-pixel points are written from the integers; the text must be the
    // one the shifted points give through the general writer, for whole, half and other offsets
    // and for values beyond the digit writer's range.
    void contourFromPointsMatchesPointText_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<int>("spread");
        QTest::newRow("half offset") << QPointF(10.5, -20.5) << 500;
        QTest::newRow("whole offset") << QPointF(-3, 7) << 500;
        QTest::newRow("zero offset, negative points") << QPointF(0, 0) << 5000;
        QTest::newRow("quarter offset") << QPointF(0.25, 0.5) << 500;
        // With a spread of 20, x runs from 99970.5 to 100010.5, across the step from five to six
        // digits before the point, and y does the same on the negative side.
        QTest::newRow("offset near the limit") << QPointF(99990.5, -99990.5) << 20;
        QTest::newRow("points beyond the limit") << QPointF(0.5, 0) << 120000;
        // A spread of 6 with the offset -5 brings coordinates to zero and to both sides of it,
        // where a stray minus sign could appear.
        QTest::newRow("cancelling to zero") << QPointF(-5, -5) << 6;
    }
    void contourFromPointsMatchesPointText()
    {
        QFETCH(QPointF, offset);
        QFETCH(int, spread);
        QVector<QPoint> points;
        std::vector<cv::Point> cvPoints;
        QPolygonF shifted;
        // A fixed seed gives the same points on each run, so a failure can be repeated. The
        // arithmetic is unsigned and wraps without undefined behaviour.
        quint32 state = 12345u;
        for (int i = 0; i < 300; ++i)
        {
            state = state * 1664525u + 1013904223u;
            // The shift drops the low bits, which vary least in such a generator, and leaves at
            // most 24 bits, so the cast to int cannot turn negative. The remainder then maps onto
            // -spread to spread: a spread of 6 gives 0 to 12 and so -6 to 6.
            const int x = static_cast<int>(state >> 8) % (2 * spread + 1) - spread;
            state = state * 1664525u + 1013904223u;
            const int y = static_cast<int>(state >> 8) % (2 * spread + 1) - spread;
            points.append(QPoint(x, y));
            cvPoints.emplace_back(x, y);
            shifted.append(QPointF(x + offset.x(), y + offset.y()));
        }
        points.append(QPoint(5, 5)); // lands on zero with the cancelling offset
        cvPoints.emplace_back(5, 5);
        shifted.append(QPointF(5 + offset.x(), 5 + offset.y()));
        // Built from the shifted doubles with the general conversion, independently of the
        // shortcut that works on the integers.
        QString expected;
        for (const QPointF& p : shifted)
            expected +=
                QString::number(p.x(), 'g', 6) + QLatin1Char(',') + QString::number(p.y(), 'g', 6) + QLatin1Char(' ');

        ovPin pin;
        pin.setContour(points, 0, offset);
        QCOMPARE(pin.property("Contour0").toString(), expected);
        // Compared with the shifted points themselves, not with a reading of the text. A
        // coordinate such as 110000.5 loses its half in six digits, and the pin must still give
        // the full value after a set.
        QCOMPARE(pin.contour(0), shifted);
        pin.setContour(cvPoints, 1, offset);
        QCOMPARE(pin.property("Contour1").toString(), expected);
        QCOMPARE(pin.contour(1), shifted);
        pin.setContour(points, 2, offset);
        QCOMPARE(pin.property("Contour2").toString(), expected);
    }

    // A setter leaves out a write only when the stored value is exactly the new one: after a
    // direct write of another value or type, a removal, or a zero of the other sign, the
    // setter's value must be what is stored, with the setter's type.
    void settersStoreOverDirectChanges_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("direct");
        QTest::addColumn<QVariant>("set");
        QTest::newRow("int over other int") << QByteArray("PinStatus") << QVariant(2) << QVariant(0);
        QTest::newRow("int over text of it") << QByteArray("PinStatus") << QVariant(QStringLiteral("0")) << QVariant(0);
        QTest::newRow("int over removal") << QByteArray("PinStatus") << QVariant() << QVariant(0);
        QTest::newRow("real over other real") << QByteArray("AreaSize0") << QVariant(7.0) << QVariant(5.0);
        // The integer 5 equals 5.0 as a number, but the property must end up as a double, so
        // comparing values alone is not enough to leave out the write.
        QTest::newRow("real over int of it") << QByteArray("AreaSize0") << QVariant(5) << QVariant(5.0);
        // The two zeros are equal under ==, so the setter has to look at the sign as well. The
        // next row does the same the other way round.
        QTest::newRow("negative zero over zero") << QByteArray("AreaSize0") << QVariant(0.0) << QVariant(-0.0);
        QTest::newRow("zero over negative zero") << QByteArray("VolumeSize1") << QVariant(-0.0) << QVariant(0.0);
        QTest::newRow("circle over text") << QByteArray("CircleX0") << QVariant(QStringLiteral("3")) << QVariant(3.0);
        QTest::newRow("height over removal") << QByteArray("SolderHeight1") << QVariant() << QVariant(1.5);
        QTest::newRow("bool over text") << QByteArray("CheckArea") << QVariant(QStringLiteral("true"))
                                        << QVariant(true);
        QTest::newRow("name over other") << QByteArray("Name") << QVariant(QStringLiteral("B"))
                                         << QVariant(QStringLiteral("A"));
    }
    void settersStoreOverDirectChanges()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, direct);
        QFETCH(QVariant, set);
        // Maps the property name to its setter. The circle setter writes four values at once; the
        // row looks only at x, so the others are given as 0.
        const auto apply = [&](ovPin& pin) {
            if (name == "PinStatus")
                pin.setPinStatus(set.toInt());
            else if (name == "AreaSize0")
                pin.setAreaSize(set.toDouble(), 0);
            else if (name == "VolumeSize1")
                pin.setVolumeSize(set.toDouble(), 1);
            else if (name == "CircleX0")
                pin.setCircle(set.toDouble(), 0, 0, 0, 0);
            else if (name == "SolderHeight1")
                pin.setSolderHeight(set.toDouble(), 1);
            else if (name == "CheckArea")
                pin.setCheckArea(set.toBool());
            else if (name == "Name")
                pin.setName(set.toString());
        };
        // Type first, then value, then the sign bit for doubles. The variants' own comparison
        // would accept nearly equal doubles and zeros of either sign.
        const auto sameAsSet = [&](const QVariant& stored) {
            if (stored.userType() != set.userType())
                return false;
            if (set.userType() == QMetaType::Double)
                return stored.toDouble() == set.toDouble() &&
                       std::signbit(stored.toDouble()) == std::signbit(set.toDouble());
            return stored == set;
        };
        ovPin pin;
        // The setter runs once before the direct write, so that its value has been stored and then
        // remembered by the reads below. A setter that checked only this memory would skip the
        // second call and leave the direct value standing.
        apply(pin);
        (void)pin.areaSize(0), (void)pin.pinStatus(), (void)pin.circleCenter(0), (void)pin.solderHeight(1);
        (void)pin.checkArea(), (void)pin.name(), (void)pin.volumeSize(1); // remembered
        pin.setProperty(name.constData(), direct);
        apply(pin);
        QVERIFY2(sameAsSet(pin.property(name.constData())), qPrintable(pin.property(name.constData()).toString()));
        apply(pin); // unchanged: still the same
        QVERIFY(sameAsSet(pin.property(name.constData())));
        // Another pin made from this one sees the same value.
        ovPin copy(&pin);
        QVERIFY(sameAsSet(copy.property(name.constData())));
    }

    // A number written over one that equals it as variants compare (doubles with some
    // tolerance) leaves the old one, with no change event; a number that differs more is
    // stored. The same whether the old value was read before or not.
    void nearlyEqualNumberLeavesTheOld_data()
    {
        QTest::addColumn<double>("old");
        QTest::addColumn<double>("written");
        QTest::addColumn<bool>("readBefore");
        QTest::addColumn<bool>("kept");
        // Qt takes two doubles as equal when their difference times 1e12 is no more than the
        // smaller of them. Here that is about 1 against 100, so the old value stays; for 100.5 it
        // is 5e11 and the new one is stored.
        QTest::newRow("nearly equal, read") << 100.0 << 100.0 + 1e-12 << true << true;
        QTest::newRow("nearly equal, not read") << 100.0 << 100.0 + 1e-12 << false << true;
        QTest::newRow("other, read") << 100.0 << 100.5 << true << false;
        QTest::newRow("other, not read") << 100.0 << 100.5 << false << false;
        QTest::newRow("exactly equal, read") << 2.5 << 2.5 << true << true;
    }
    void nearlyEqualNumberLeavesTheOld()
    {
        QFETCH(double, old);
        QFETCH(double, written);
        QFETCH(bool, readBefore);
        QFETCH(bool, kept);
        ovPin pin;
        pin.setAreaSize(old, 0);
        if (readBefore)
            QCOMPARE(pin.areaSize(0), old);
        // Taken after the first write and the optional read, so the difference counts only what
        // the writes below cause.
        const quint32 changes = pin.changeCount();
        pin.setAreaSize(written, 0);
        // A kept value must cause no change event at all, and a stored one exactly one. Storing
        // and then restoring the old value would show here.
        QCOMPARE(pin.changeCount(), changes + (kept ? 0u : 1u));
        // Compared exactly: QCOMPARE of doubles has a tolerance of its own.
        const double expected = kept ? old : written;
        QVERIFY(pin.areaSize(0) == expected);
        QVERIFY(pin.property("AreaSize0").toDouble() == expected);
        // Written again: still no change.
        pin.setAreaSize(written, 0);
        // The count is still measured from the start. In the rows that stored a new value the
        // total stays at one, since the repeated write adds none.
        QCOMPARE(pin.changeCount(), changes + (kept ? 0u : 1u));
        QVERIFY(pin.areaSize(0) == expected);
    }

    // A copy knows every often read value at once, those its source lacks as absent: an absent
    // margin still falls back to Bounding, and values set on the copy afterwards, by setter or
    // directly, are what it reads. Sources are pins (read or not) and plain objects.
    void copyReadsAbsentAndLaterValues_data()
    {
        QTest::addColumn<int>("sourceKind"); // 0 pin read before copying, 1 pin not read, 2 plain object
        QTest::newRow("pin read before") << 0;
        QTest::newRow("pin not read") << 1;
        QTest::newRow("plain object") << 2;
    }
    void copyReadsAbsentAndLaterValues()
    {
        QFETCH(int, sourceKind);
        ovPin pinSource;
        QObject plainSource;
        QObject* source = sourceKind == 2 ? &plainSource : static_cast<QObject*>(&pinSource);
        // The values are written as plain properties because a plain QObject has no setters, so
        // all three kinds of source start out the same.
        source->setProperty("Bounding", 4);
        source->setProperty("Precision", QStringLiteral("2"));
        source->setProperty("AreaSize1", 50.0);
        if (sourceKind == 0)
        {
            // Makes the source remember a margin that came from the fallback and a size that is
            // absent. The copy must not take either of them for a stored value.
            QCOMPARE(pinSource.boundingWidth(), 4);
            QCOMPARE(pinSource.precision(), 2);
            QCOMPARE(pinSource.areaSize(2), 0.0);
        }
        ovPin copy(source);
        QCOMPARE(copy.boundingWidth(), 4);
        QCOMPARE(copy.boundingHeight(), 4);
        QCOMPARE(copy.precision(), 2);
        QCOMPARE(copy.areaSize(1), 50.0);
        QCOMPARE(copy.areaSize(2), 0.0);
        // Reading an absent size gives 0 but must not create the property, or the next copy would
        // find a stored 0.
        QVERIFY(!copy.property("AreaSize2").isValid());
        QCOMPARE(copy.name(), QString());
        copy.setProperty("BoundingWidth", 0);
        copy.setAreaSize(7.5, 2);
        copy.setProperty("Name", QStringLiteral("A1"));
        // The width was given its own 0 before, so only the height, still absent on the copy,
        // follows the general margin from 4 to 9.
        copy.setProperty("Bounding", 9);
        QCOMPARE(copy.boundingWidth(), 0);
        QCOMPARE(copy.boundingHeight(), 9);
        QCOMPARE(copy.areaSize(2), 7.5);
        QCOMPARE(copy.name(), QStringLiteral("A1"));
        // Writing a value equal to the copied one leaves it; another one is stored.
        copy.setAreaSize(50.0, 1);
        // Compared as a variant, so the property itself must still hold the double and not just
        // convert to it.
        QCOMPARE(copy.property("AreaSize1"), QVariant(50.0));
        copy.setAreaSize(51.0, 1);
        QCOMPARE(copy.areaSize(1), 51.0);
        // The source is left as it was.
        QVERIFY(!source->property("BoundingWidth").isValid());
    }

    // The figure texts made from values read beforehand (on another thread) are those the pin
    // shows once the figure is written: absent, equal, nearly equal (kept as variants compare),
    // negative zero and text values before, both compare modes and an unknown one, ratio bases.
    void figureTextsAfterWriting_data()
    {
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<double>("written");
        QTest::addColumn<int>("compare");
        QTest::addColumn<QVariant>("precision");
        QTest::addColumn<bool>("useBase");
        QTest::addColumn<QVariant>("reference");
        QTest::addColumn<QVariant>("base");
        const QVariant none;
        QTest::newRow("absent, ratio") << none << 123.0 << 0 << QVariant(0) << false << QVariant(150.0) << none;
        QTest::newRow("absent, value") << none << 123.25 << 1 << QVariant(2) << false << none << none;
        // The area uses the base, 80 / 75, and the volume its template, 80 / 90. The two texts
        // must differ here, which shows that only the area follows the base.
        QTest::newRow("equal") << QVariant(80.0) << 80.0 << 0 << QVariant(1) << true << QVariant(90.0)
                               << QVariant(75.0);
        // The pin keeps the old 100, as the new value is nearly equal. Twelve decimals make the
        // difference visible, so a text made from the written value would end in 1 instead of 0.
        QTest::newRow("nearly equal") << QVariant(100.0) << 100.0 + 1e-12 << 1 << QVariant(12) << false << none << none;
        QTest::newRow("nearly equal, ratio")
            << QVariant(100.0 + 1e-12) << 100.0 << 0 << QVariant(12) << false << QVariant(3.0) << none;
        QTest::newRow("negative zero before") << QVariant(-0.0) << 0.0 << 1 << QVariant(0) << false << none << none;
        QTest::newRow("negative zero written") << QVariant(0.0) << -0.0 << 1 << QVariant(3) << false << none << none;
        QTest::newRow("text before") << QVariant(QStringLiteral("40")) << 40.0 << 1 << QVariant(0) << false << none
                                     << none;
        // The base is not positive, so the divisor is 100 and 9 becomes 9.0%. The precision is a
        // text here and must be read as the number 1.
        QTest::newRow("no base") << QVariant(7.0) << 9.0 << 0 << QVariant(QStringLiteral("1")) << true << none
                                 << QVariant(-5.0);
        QTest::newRow("unknown compare") << none << 5.0 << 2 << QVariant(0) << false << none << none;
        // A precision of 99 is far outside the range, and both ways of making the text must limit
        // it alike.
        QTest::newRow("absurd precision") << none << 5.5 << 1 << QVariant(99) << false << none << none;
        QTest::newRow("infinite") << none << std::numeric_limits<double>::infinity() << 0 << QVariant(0) << false
                                  << QVariant(2.0) << none;
    }
    void figureTextsAfterWriting()
    {
        QFETCH(QVariant, before);
        QFETCH(double, written);
        QFETCH(int, compare);
        QFETCH(QVariant, precision);
        QFETCH(bool, useBase);
        QFETCH(QVariant, reference);
        QFETCH(QVariant, base);
        // With the checks off both texts must be empty, so the values read beforehand have to
        // include the checks too.
        for (const bool checked : {true, false})
        {
            ovPin pin;
            pin.setProperty("CheckArea", checked);
            pin.setProperty("CheckVolume", checked);
            pin.setProperty("AreaCompare", compare);
            pin.setProperty("VolumeCompare", compare);
            pin.setProperty("Precision", precision);
            pin.setProperty("UseBaseArea", useBase);
            // An invalid variant leaves the property absent, so the rows without an earlier value
            // need no branch of their own.
            pin.setProperty("AreaSize0", before);
            pin.setProperty("VolumeSize0", before);
            pin.setProperty("AreaSize1", reference);
            pin.setProperty("VolumeSize1", reference);
            pin.setProperty("AreaSize2", base);
            (void)pin.areaSize(0); // remembered or not, the same
            // Must be read before the writes below. Whether the old figure stays depends on what
            // was stored then, and after the write that value may be gone.
            const ovPin::FigureValues values = pin.figureValues(true, true);
            // Static and fed only by the values and the new figure, so the pin itself is not read
            // while the text is made.
            const QString area = ovPin::areaTextAfter(values, written);
            const QString volume = ovPin::volumeTextAfter(values, written);
            pin.setAreaSize(written, 0);
            pin.setVolumeSize(written, 0);
            // The reference is what the pin shows after the real write, so any rule added to the
            // setter or to the text must be followed in both places.
            QCOMPARE(area, pin.areaText(0));
            QCOMPARE(volume, pin.volumeText(0));
        }
    }
};

// The include below is needed because the class with Q_OBJECT is declared in a source file and not
// in a header. Without moc's code for it the meta-object would be missing when linking, and Qt
// Test finds the test slots through that object.
OV_TEST_MAIN(tst_pin)
#include "tst_pin.moc"
