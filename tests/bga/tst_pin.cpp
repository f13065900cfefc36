// The pin record: absent values, status and measurement texts, ratio bases, search margins,
// the contour text with its cache, and copying.

#include "board/engine/ovPin.h"
#include "board/engine/ovbRobot.h"
#include "ovTestSupport.h"

#include <QtTest>

class tst_pin : public QObject
{
    Q_OBJECT
private slots:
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

    void statusText_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "GOOD";
        QTest::newRow("missing and short") << (DefectMissing | DefectShort) << "Missing|Short";
        QTest::newRow("unnamed bit only") << int(DefectUnnamed) << "";
        QTest::newRow("roundness before disconnected")
            << (DefectDisconnected | DefectRoundnessError) << "RoundnessError|Disconnected";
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
        QTest::newRow("pixels, no precision") << 1 << QVariant() << 123.6 << 0.0 << QStringLiteral("124px");
        QTest::newRow("pixels, two decimals") << 1 << QVariant(2) << 123.456 << 0.0 << QStringLiteral("123.46px");
        QTest::newRow("percent of template") << 0 << QVariant() << 150.0 << 200.0 << QStringLiteral("75%");
        QTest::newRow("percent without template") << 0 << QVariant(1) << 50.0 << 0.0 << QStringLiteral("50.0%");
        QTest::newRow("unknown unit") << 2 << QVariant() << 150.0 << 200.0 << QString();
    }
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
        if (precision.isValid())
            pin.setPrecision(precision.toInt());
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
        pin.setCheckArea(false);
        QCOMPARE(pin.areaText(0), QString());
    }

    void ratioBases()
    {
        ovPin pin;
        pin.setAreaSize(80.0, 0);
        QCOMPARE(pin.areaRatio(0), 0.8); // no template area: divides by 100
        pin.setAreaSize(160.0, 1);
        QCOMPARE(pin.areaRatio(0), 0.5);
        pin.setUseBaseArea(true);
        pin.setAreaSize(50.0, 2);
        QCOMPARE(pin.areaRatio(0), 1.6); // the base wins over the template
        pin.setAreaSize(-3.0, 2);
        QCOMPARE(pin.areaRatio(0), 0.8);

        pin.setVolumeSize(30.0, 0);
        pin.setVolumeSize(60.0, 1);
        pin.setVolumeSize(10.0, 2);
        pin.setUseBaseVolume(true); // has no effect on the volume ratio
        QCOMPARE(pin.volumeRatio(0), 0.5);
    }

    void searchMargins()
    {
        ovPin pin;
        pin.setBoundingRect(10.0, 20.0, 30.0, 40.0);
        pin.setBounding(7);
        QCOMPARE(pin.boundingRect(), QRectF(3, 13, 44, 54));
        pin.setBoundingWidth(0); // a stored 0 is a value, not an absent one
        QCOMPARE(pin.boundingWidth(), 0);
        QCOMPARE(pin.boundingHeight(), 7);
        QCOMPARE(pin.boundingRect(), QRectF(10, 13, 30, 54));
    }

    void contourText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPolygonF>("points");
        QTest::newRow("two points") << "1,2 3,4 " << QPolygonF(QVector<QPointF>{QPointF(1, 2), QPointF(3, 4)});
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
        pin.setProperty("Contour5", text);
        QCOMPARE(pin.contour(5), points);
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
        QTest::newRow("zero of either sign") << QPolygonF(QVector<QPointF>{QPointF(-0.0, 0.0)}) << "0,0 ";
        QTest::newRow("large and small")
            << QPolygonF(QVector<QPointF>{QPointF(1234567.0, 0.1), QPointF(99999.5, 1e-7)})
            << "1.23457e+06,0.1 99999.5,1e-07 ";
    }
    void writtenContourText()
    {
        QFETCH(QPolygonF, points);
        QFETCH(QString, text);
        ovPin pin;
        pin.writeContour(points, 0, QPointF());
        QCOMPARE(pin.property("Contour0").toString(), text);
    }

    // The digit writer of whole and half pixels against the general number text, over the
    // whole range it takes and just beyond it.
    void contourNumbersAsGeneralText()
    {
        QPolygonF points;
        QString expected;
        for (int twice = -200003; twice <= 200003; twice += 7)
        {
            const double v = twice / 2.0;
            points.append(QPointF(v, -v));
            expected += QString::number(v, 'g', 6) + QLatin1Char(',') + QString::number(-v, 'g', 6) + QLatin1Char(' ');
        }
        for (double v : {0.0, 1.0, 9.5, 10.0, 99.5, 100.0, 999.0, 1000.5, 9999.5, 10000.0, 99998.5, 99999.0, 0.25})
        {
            points.append(QPointF(v, v));
            expected += QString::number(v, 'g', 6) + QLatin1Char(',') + QString::number(v, 'g', 6) + QLatin1Char(' ');
        }
        QCOMPARE(ovPin::contourText(points), expected);
        points.removeLast(); // without the quarter every number takes the digit writer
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

        pin.setContour({QPoint(1, 1), QPoint(2, 2)}, 0, QPointF(10.5, 20));
        QCOMPARE(pin.property("Contour0").toString(), QStringLiteral("11.5,21 12.5,22 "));
        QCOMPARE(pin.property("Contour0Offset").toString(), QStringLiteral("10.5,20"));
        QCOMPARE(pin.contour(0), QPolygonF(QVector<QPointF>{QPointF(11.5, 21), QPointF(12.5, 22)}));
        QCOMPARE(pin.contourOffset(0), QPointF(10.5, 20));
        pin.setProperty("Contour0Offset", QStringLiteral("1,2,3"));
        QCOMPARE(pin.contourOffset(0), QPointF(0, 0));

        pin.writeContour(QPolygonF(QVector<QPointF>{QPointF(12.25, 3)}), 1, QPointF(1, 1));
        QCOMPARE(pin.property("Contour1").toString(), QStringLiteral("13.25,4 "));
        QCOMPARE(pin.property("Contour1Offset").toString(), QStringLiteral("1,1"));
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
        QCOMPARE(pin.boundingRect(), QRectF(8, 18, 34, 44));
        QCOMPARE(pin.areaRatio(0), 0.75);
        QCOMPARE(pin.id(), 0);

        pin.setProperty("X", QStringLiteral("12.5")); // as a template file gives it
        pin.setProperty("BoundingWidth", 0);
        QCOMPARE(pin.boundingRect(), QRectF(12.5, 18, 30, 44));
        pin.setProperty("BoundingWidth", QVariant()); // removed: Bounding again
        QCOMPARE(pin.boundingRect(), QRectF(10.5, 18, 34, 44));
        pin.setProperty("AreaSize1", 300);
        QCOMPARE(pin.areaRatio(0), 0.5);
        pin.setProperty("AreaSize1", 300); // unchanged value
        QCOMPARE(pin.areaRatio(0), 0.5);
        pin.setProperty("CheckArea", QStringLiteral("false"));
        QCOMPARE(pin.areaText(0), QString());
        pin.setProperty("ID", QStringLiteral("7"));
        QCOMPARE(pin.id(), 7);
        pin.setName(QStringLiteral("A1"));
        QCOMPARE(pin.name(), QStringLiteral("A1"));
        double x, y, r, ry;
        pin.circle(0, x, y, r, ry);
        pin.setProperty("CircleR0", 4.5);
        QCOMPARE(pin.circleRadius(0), 4.5);

        ovPin copy(&pin);
        QCOMPARE(copy.boundingRect(), pin.boundingRect());
        QCOMPARE(copy.id(), 7);
        copy.setProperty("Y", 100);
        QCOMPARE(copy.boundingRect().y(), 98.0);
        QCOMPARE(pin.boundingRect().y(), 18.0);
    }

    void circle()
    {
        ovPin pin;
        pin.setCircle(10.5, 20.0, 4.0, 5.0, 1);
        double x, y, r, ry;
        pin.circle(1, x, y, r, ry);
        QCOMPARE(QVector<double>({x, y, r, ry}), QVector<double>({10.5, 20.0, 4.0, 5.0}));
        QCOMPARE(pin.circleCenter(1), QPointF(10.5, 20.0));
        QCOMPARE(pin.circleRadius(0), 0.0);
    }

    void copyKeepsPropertiesAndClearsMarks()
    {
        ovPin source;
        source.setId(4);
        source.setProperty("Checked", 2);
        source.setProperty("Selection", true);
        source.setProperty("SomethingElse", QStringLiteral("kept"));
        source.remark = QStringLiteral("4: Missing");
        source.statusFlags = DefectMissing;
        ovPin copy(&source);
        QCOMPARE(copy.id(), 4);
        QCOMPARE(copy.property("Checked").toInt(), 0);
        QCOMPARE(copy.property("Selection").toBool(), false);
        QCOMPARE(copy.property("SomethingElse").toString(), QStringLiteral("kept"));
        QCOMPARE(copy.remark, QString());
        QCOMPARE(copy.statusFlags, 0);
    }
};

OV_TEST_MAIN(tst_pin)
#include "tst_pin.moc"
