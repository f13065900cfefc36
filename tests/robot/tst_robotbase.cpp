// The robot base: result texts and colours, the hand-set result, sections, drawing and
// placing, copies, and the robot's attributes in a template.
#include "ovTestSupport.h"

#include "ovRobotTestTools.h"

#include "core/ovCore_MTFactory.h"

#include <QDomDocument>
#include <QGraphicsScene>

#include <cmath>

// Checks a robot from three sides: how its defect flags become a verdict, a text and a border
// colour, how its settings travel through copies and template attributes, and how a tool placed on
// an image becomes a pixel mask. Flags are set first, then evaluate() derives the verdict from
// them, unless a result was set by hand. The template tests write with toAttributes(), turn the
// strings into a DOM element and read that with fromXml(), so that writer and reader are checked
// against each other. Robots stand alone, except in the drawing tests, which put them into a
// scene.
class tst_RobotBase : public QObject
{
    Q_OBJECT

private:
    // Turns the writer's map into the element the reader takes. Just the value text of each
    // attribute is carried over, not its read-only or secondary mark.
    static QDomElement elementOf(QDomDocument& doc, const QMap<QString, ovAttribute>& map)
    {
        QDomElement e = doc.createElement(QStringLiteral("TestRobot"));
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            e.setAttribute(it.key(), it.value().value);
        return e;
    }
    // Takes raw text, so that a test can offer values the writer would not produce. A name that is
    // not in the map is an absent attribute for the reader.
    static QDomElement elementWith(QDomDocument& doc, const QMap<QString, QString>& attributes)
    {
        QDomElement e = doc.createElement(QStringLiteral("TestRobot"));
        for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it)
            e.setAttribute(it.key(), it.value());
        return e;
    }

private slots:
    void resultText_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "GOOD";
        QTest::newRow("missing") << 0x1 << "Missing";
        QTest::newRow("missing short") << 0x9 << "Missing|Short";
        QTest::newRow("roundness before disconnected") << 0x600 << "RoundnessError|Disconnected";
        // 0x41000 is 0x40000 with 0x1000. The two bits share one name, and it is printed once for
        // each; equal names are not merged.
        QTest::newRow("both solder balls") << 0x41000 << "SolderBall|SolderBall";
        // A set bit without a name gives an empty text, not GOOD: GOOD stands for no flags at all.
        QTest::newRow("unnamed bit alone") << 0x800 << "";
        QTest::newRow("bits above the table") << 0x1000000 << "";
        // 0x802 is 0x800 with 0x2; the unnamed bit adds neither a name nor a stray separator.
        QTest::newRow("unnamed bit is skipped") << 0x802 << "Tilt";
        // 0x3FFFFF sets the lowest 22 bits and 21 names come out; the gap is 0x800. If that bit
        // ever gets a name, this text and the rows for unnamed bits have to change.
        QTest::newRow("every named bit")
            << 0x3FFFFF
            << "Missing|Tilt|Manhattan|Short|LessLead|OverLead|NoBridge|ShapeError|CountError|RoundnessError|"
               "Disconnected|SolderBall|SideOvHa|EndOvHa|Moro|Length|Edge|SolderBall|Void|Boundary|WrongChip";
    }
    void resultText()
    {
        QFETCH(int, flags);
        QFETCH(QString, text);
        ovTestRobot robot(101);
        robot.setDefectFlags(flags);
        QCOMPARE(robot.resultText(), text);
        QCOMPARE(ovbRobot::resultTextForFlags(flags), text);
    }

    void evaluationColours_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("good");
        QTest::addColumn<QColor>("border");
        QTest::newRow("no flags") << 0 << true << QColor(0, 255, 0);
        QTest::newRow("less lead") << 0x10 << false << QColor(255, 0, 0);
        // evaluate() goes by whether the flags are zero, not by names: this bit has no text but
        // still makes the robot NG.
        QTest::newRow("unnamed bit still NG") << 0x800 << false << QColor(255, 0, 0);
    }
    void evaluationColours()
    {
        QFETCH(int, flags);
        QFETCH(bool, good);
        QFETCH(QColor, border);
        ovTestRobot robot(102);
        robot.evaluationNote = QStringLiteral("Land Size = 3;");
        // Starts with the opposite verdict, so that evaluate() has to set it and cannot pass by
        // leaving it alone.
        robot.resultGood = !good;
        robot.setDefectFlags(flags);
        QSignalSpy changed(&robot, &ovMTBase::sigUpdateItemProperty);
        robot.evaluate();
        QVERIFY(robot.isEvaluated());
        QCOMPARE(robot.isResultGood(), good);
        QCOMPARE(robot.borderColor(), border);
        QCOMPARE(robot.fillColor(), QColor(255, 0, 0, 0));
        QCOMPARE(robot.evaluationNote.isEmpty(), good);
        QCOMPARE(changed.count(), 0); // colours are set without notification
    }

    // A manual GOOD/NG survives evaluation (yellow border) until the robot is inspected again.
    void manualResultSurvivesEvaluation_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("good");
        // In both rows the manual result contradicts the flags; if evaluate() took over, the
        // verdict would flip and the test would notice.
        QTest::newRow("NG over clean flags") << 0 << false;
        QTest::newRow("GOOD over a short") << 0x8 << true;
    }
    void manualResultSurvivesEvaluation()
    {
        QFETCH(int, flags);
        QFETCH(bool, good);
        ovTestRobot robot(102);
        robot.setDefectFlags(flags);
        robot.setResult(good);
        QVERIFY(robot.isResultSetByUser());
        QCOMPARE(robot.isResultGood(), good);
        QCOMPARE(robot.borderColor(), QColor(255, 255, 0));
        robot.evaluate();
        // Both calls that could recolour the robot have run by now; neither may replace yellow
        // with the green or red of the flags.
        robot.updateResultColour();
        QCOMPARE(robot.isResultGood(), good);
        QCOMPARE(robot.borderColor(), QColor(255, 255, 0));
        // The manual result overrides the verdict and leaves the flags alone, which makes it
        // possible to judge from them again below.
        QCOMPARE(robot.defectFlags(), flags);

        // After this call evaluate() counts again: flags 0 give GOOD and 0x8 gives NG, each the
        // reverse of the manual result.
        robot.clearUserResult();
        robot.evaluate();
        QCOMPARE(robot.isResultGood(), flags == 0);
        QVERIFY(robot.borderColor() != QColor(255, 255, 0));
    }

    void sectionGetters()
    {
        ovTestRobot robot(107, 3);
        QCOMPARE(robot.sectionCount(), 3);
        // The setters take the value first and the section second: the next line puts 250 into
        // section 1.
        robot.setLandArea(0, 0);
        robot.setLandArea(250, 1);
        robot.setMeasuredLandArea(0, 0);
        robot.setMeasuredLandArea(12, 2);
        robot.ParaLandVolume[1] = 40;
        robot.setThreshold(0, 0);
        robot.setThreshold(77, 2);
        robot.setLandCount(0, 0);
        robot.setLandCount(5, 1);
        robot.setMeasuredLandCount(0, 0);
        // The divisor getters give 1 for a stored 0, the others the stored value.
        QCOMPARE(robot.landArea(0), 1);
        QCOMPARE(robot.landArea(1), 250);
        QCOMPARE(robot.measuredLandArea(0), 1);
        QCOMPARE(robot.measuredLandArea(2), 12);
        // Section 0 of the volume was never set, so it holds the initial 0, and the getter gives
        // 1, which keeps it usable as a divisor.
        QCOMPARE(robot.landVolume(0), 1);
        QCOMPARE(robot.landVolume(1), 40);
        QCOMPARE(robot.measuredLandVolume(1), 1);
        QCOMPARE(robot.threshold(0), 0);
        QCOMPARE(robot.threshold(2), 77);
        QCOMPARE(robot.landCount(0), 0);
        QCOMPARE(robot.landCount(1), 5);
        QCOMPARE(robot.measuredLandCount(0), 0);
        // Out-of-range sections never touch memory outside the vectors.
        robot.setLandArea(9, 3);
        // The robot has sections 0..2, so 3 above and -1 here are the nearest indexes outside.
        // Reading section 5 afterwards gives 0 rather than failing.
        robot.setThreshold(9, -1);
        QCOMPARE(robot.threshold(5), 0);
    }

    void setSectionCountKeepsEntries()
    {
        ovTestRobot robot(101);
        robot.ParaThresholdValue[0] = 11;
        robot.ParaLandAreaMin[0] = 12;
        robot.LandCount[0] = 13;
        robot.setMeasuredLandArea(14, 0);
        robot.setSectionCount(3);
        // The loop takes pointers so that the vectors are not copied. These nine vectors share the
        // section count and must grow together, or an index valid for one would be out of range in
        // another.
        for (const QVector<int>* v : {&robot.ParaThresholdValue, &robot.measuredThreshold, &robot.ParaLandAreaMin,
                                      &robot.ParaLandAreaMax, &robot.ParaLandVolumeMin, &robot.ParaLandVolumeMax,
                                      &robot.ParaLandArea, &robot.ParaLandVolume, &robot.LandCount})
        {
            QCOMPARE(v->size(), 3);
            QCOMPARE(v->at(1), 0);
            QCOMPARE(v->at(2), 0);
        }
        QCOMPARE(robot.ParaThresholdValue[0], 11);
        QCOMPARE(robot.measuredLandAreaValue(0), 14);
        robot.setSectionCount(1);
        QCOMPARE(robot.sectionCount(), 1);
        QCOMPARE(robot.ParaLandAreaMin[0], 12);
        QCOMPARE(robot.LandCount[0], 13);
        robot.setSectionCount(0); // a robot keeps at least one section
        QCOMPARE(robot.sectionCount(), 1);
    }

    void constructionDefaults()
    {
        ovTestRobot robot(101);
        QCOMPARE(robot.usage(), 0);
        QVERIFY(robot.isRegion());
        QVERIFY(!robot.isParameterInitialised());
        QVERIFY(robot.isResultGood());
        QCOMPARE(robot.defectFlags(), 0);
        QCOMPARE(robot.FilterMax, 999999);
        QVERIFY(robot.IsShowInfo);
        QVERIFY(robot.IsUseSigma);
        QVERIFY(!robot.isFinished());
        QCOMPARE(robot.width(), 0.0);
        QCOMPARE(robot.height(), 0.0);
        // Without points there is no region, and the mask comes back empty rather than covering
        // the whole matrix.
        QVERIFY(robot.regionMask(cv::Mat(5, 5, CV_8UC1)).empty());
    }

    void clickWithoutDragGivesDefaultRectangle()
    {
        QGraphicsScene scene;
        auto* robot = new ovTestRobot(102);
        // The scene takes ownership of the item here and deletes it at the end, so the test has no
        // delete of its own.
        scene.addItem(robot);
        QSignalSpy finished(robot, &ovMTBase::sigDrawingFinished);
        robot->press(QPointF(30, 40));
        robot->release(QPointF(30, 40));
        QVERIFY(robot->isFinished());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(robot->points().size(), 4);
        QCOMPARE(robot->points().at(0)->pos(), QPointF(30, 40));
        // A press and release on one spot give no size, so a default of 200 x 100 is used from the
        // clicked point: 30 + 200 = 230 and 40 + 100 = 140. The points run clockwise from the top
        // left.
        QCOMPARE(robot->points().at(1)->pos(), QPointF(230, 40));
        QCOMPARE(robot->points().at(2)->pos(), QPointF(230, 140));
        QCOMPARE(robot->points().at(3)->pos(), QPointF(30, 140));
    }

    void dragKeepsDraggedCorners()
    {
        QGraphicsScene scene;
        auto* robot = new ovTestRobot(102);
        scene.addItem(robot);
        robot->press(QPointF(10, 10));
        robot->dragCornerTo(QPointF(60, 35));
        robot->release(QPointF(60, 35));
        QVERIFY(robot->isFinished());
        QCOMPARE(robot->points().at(2)->pos(), QPointF(60, 35));
        QCOMPARE(robot->pointsRectInParent(), QRectF(10, 10, 50, 25));
        // A finished robot is not drawn again by a later click.
        robot->press(QPointF(100, 100));
        robot->release(QPointF(100, 100));
        QCOMPARE(robot->points().at(2)->pos(), QPointF(60, 35));
    }

    void placingAndResizing()
    {
        ovTestRobot robot(102);
        QSignalSpy changed(&robot, &ovMTBase::sigUpdateItemProperty);
        robot.setRect(5, 6, 40, 20, true);
        QVERIFY(robot.isFinished());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(robot.pointsRectInParent(), QRectF(5, 6, 40, 20));
        QCOMPARE(robot.sectionRects(), QList<QRectF>{QRectF(5, 6, 40, 20)});
        robot.setWidth(10);
        robot.setHeight(8);
        // Both setters leave the top left corner at (5, 6) and move the right and bottom edges.
        QCOMPARE(robot.pointsRectInParent(), QRectF(5, 6, 10, 8));
        robot.setRect(0, 0, 3, 3, false);
        // Still 1 after three more changes, so neither setWidth() nor setHeight() nor setRect()
        // with false has notified.
        QCOMPARE(changed.count(), 1);
    }

    void copyOfInspectedRobotStartsAfresh()
    {
        ovTestRobot source(107, 3);
        source.setRect(1, 2, 30, 40, false);
        source.ParaThresholdValue = {10, 20, 30};
        source.ParaLandArea = {100, 200, 300};
        source.ParaLandVolumeMax = {7, 8, 9};
        source.LandCount = {1, 2, 3};
        source.setMeasuredLandArea(55, 1);
        source.IsInspectShort = true;
        source.AutoThresholdingSigma = 2.5;
        source.ContourBounding[2] = 4.5;
        source.FilterMax = 1234;
        source.setDefectFlags(0x10);
        source.evaluate();
        source.reportText = QStringLiteral("[check land area]\n");
        // A hand-set result outlasts evaluate(), so a copy that took it over would stay NG
        // whatever its own flags say. The copy must start without it.
        source.setResult(false);
        source.setProperty("RemoveBackgroundTH", 70);

        ovTestRobot copy(source);
        QVERIFY(copy.isResultGood());
        QVERIFY(!copy.isEvaluated());
        QVERIFY(!copy.isResultSetByUser());
        QCOMPARE(copy.defectFlags(), 0);
        // A new robot starts as not initialised, as constructionDefaults shows; a copy counts as
        // initialised, since it has the source's parameters.
        QVERIFY(copy.isParameterInitialised());
        QVERIFY(copy.isFinished());
        QVERIFY(copy.reportText.isEmpty());
        QCOMPARE(copy.sectionCount(), 3);
        QCOMPARE(copy.ParaThresholdValue, QVector<int>({10, 20, 30}));
        QCOMPARE(copy.ParaLandArea, QVector<int>({100, 200, 300}));
        QCOMPARE(copy.ParaLandVolumeMax, QVector<int>({7, 8, 9}));
        QCOMPARE(copy.LandCount, QVector<int>({1, 2, 3}));
        QCOMPARE(copy.measuredLandAreaValue(1), 0);
        QVERIFY(copy.IsInspectShort);
        QCOMPARE(copy.AutoThresholdingSigma, 2.5);
        QCOMPARE(copy.ContourBounding[2], 4.5);
        QCOMPARE(copy.FilterMax, 1234);
        QCOMPARE(copy.property("RemoveBackgroundTH").toInt(), 70);
        QCOMPARE(copy.pointsRectInParent(), QRectF(1, 2, 30, 40));
    }

    // --- attributes in the template

    void writerFormats()
    {
        ovTestRobot one(102);
        one.ParaLandArea[0] = 250;
        one.AutoThresholdingSigma = 2.5;
        // A whole real of this size comes out as 1e+06, while the integer 999999 of FilterMax is
        // written digit by digit.
        one.LandRoundness = 1000000;
        one.IsInspectSize = true;
        one.ThresholdOffset = -4;
        one.ContourBounding[0] = 1.5;
        one.ContourBounding[1] = 2;
        // The separator is an underscore, so a minus sign or a decimal point inside a part stays
        // readable: 1.5_2_-3_0.125.
        one.ContourBounding[2] = -3;
        one.ContourBounding[3] = 0.125;
        const QMap<QString, ovAttribute> map = one.toAttributes();
        QCOMPARE(map.value("ParaLandArea").value, QString("250"));
        QCOMPARE(map.value("AutoThresholdingSigma").value, QString("2.5"));
        QCOMPARE(map.value("LandRoundness").value, QString("1e+06"));
        QCOMPARE(map.value("IsInspectSize").value, QString("1"));
        QCOMPARE(map.value("IsInspectVolume").value, QString("0"));
        QCOMPARE(map.value("ThresholdOffset").value, QString("-4"));
        QCOMPARE(map.value("FilterMax").value, QString("999999"));
        QCOMPARE(map.value("ContourBounding").value, QString("1.5_2_-3_0.125"));
        QCOMPARE(map.value("ParaLandArea").name, QString("ParaLandArea"));
        QVERIFY(map.value("ParaLandArea").readOnly);
        QVERIFY(!map.value("ParaLandArea").secondary);
        // The measurement-tool attributes are still there.
        QVERIFY(map.contains("ID"));
        QVERIFY(map.contains("MTUsage"));

        ovTestRobot three(107, 3);
        three.ParaThresholdValue = {50, 60, 70};
        QCOMPARE(three.toAttributes().value("ParaThresholdValue").value, QString("50_60_70"));
        QCOMPARE(three.toAttributes().value("LandCount").value, QString("0_0_0"));
    }

    void writerAddsEveryRobotAttribute()
    {
        const QStringList names{"ParaLandAreaMin",
                                "ParaLandAreaMax",
                                "ParaLandArea",
                                "ParaLandVolumeMin",
                                "ParaLandVolumeMax",
                                "ParaLandVolume",
                                "ParaThresholdValue",
                                "LandCount",
                                "LandCountMinSize",
                                "Evaluated",
                                "IsInspectSize",
                                "IsInspectVolume",
                                "IsInspectCount",
                                "IsUseSmoothing",
                                "SmoothingIteration",
                                "SmoothingKernel",
                                "IsUseAutoThresholding",
                                "AutoThresholdingSigma",
                                "IsUseSigma",
                                "IsInspectRoundness",
                                "LandRoundness",
                                "IsInspectTilt",
                                "TiltMaxmimumAngle",
                                "IsUseAreaRatio",
                                "IsUseVolumeRatio",
                                "IsShowInfo",
                                "IsInspectShort",
                                "IsInspectSolderBall",
                                "SolderBallMinSize",
                                "ThresholdOffset",
                                "ContourBounding",
                                "CheckFilter",
                                "FilterMin",
                                "FilterMax",
                                "NoUseExtraBoundary"};
        ovTestRobot robot(101);
        ovMTBase& asTool = robot;
        // The qualified call runs the base class version and skips the robot's override, which
        // gives the number of attributes before the robot adds its own.
        const QMap<QString, ovAttribute> base = asTool.ovMTBase::toAttributes();
        const QMap<QString, ovAttribute> map = robot.toAttributes();
        // The sum holds if the robot's names are new to the base and none is missing from the
        // list. An attribute added to the writer therefore has to be added to the list above as
        // well.
        QCOMPARE(map.size(), base.size() + names.size());
        for (const QString& name : names)
            QVERIFY2(map.contains(name), qPrintable(name));
    }

    void roundTrip()
    {
        ovTestRobot source(107, 3);
        // The numbers differ from field to field, so that two attributes swapped by writer or
        // reader show up; -2 also checks the sign.
        source.ParaLandAreaMin = {1, -2, 3};
        source.ParaLandAreaMax = {400, 500, 600};
        source.ParaLandArea = {7, 8, 9};
        source.ParaLandVolumeMin = {10, 11, 12};
        source.ParaLandVolumeMax = {13, 14, 15};
        source.ParaLandVolume = {16, 17, 18};
        source.ParaThresholdValue = {19, 20, 21};
        source.LandCount = {22, 23, 24};
        source.LandCountMinSize = 25;
        source.IsInspectSize = true;
        source.IsInspectVolume = true;
        source.IsInspectCount = true;
        source.IsUseSmoothing = true;
        source.SmoothingIteration = 26;
        source.SmoothingKernel = 27;
        source.IsUseAutoThresholding = true;
        // More than six significant digits on purpose: a text cut to 3.14159 would read back as
        // another value.
        source.AutoThresholdingSigma = 3.14159265;
        // This flag and IsShowInfo are true in a new robot, so both are set to false; with true
        // the test would also pass if the reader ignored them.
        source.IsUseSigma = false;
        source.IsInspectRoundness = true;
        source.LandRoundness = 0.8;
        source.IsInspectTilt = true;
        source.TiltMaxmimumAngle = 28;
        source.IsUseAreaRatio = true;
        source.IsUseVolumeRatio = true;
        source.IsShowInfo = false;
        source.IsInspectShort = true;
        source.IsInspectSolderBall = true;
        source.SolderBallMinSize = 29;
        source.ThresholdOffset = -30;
        source.ContourBounding[0] = 1.25;
        source.ContourBounding[1] = 2.5;
        source.ContourBounding[2] = 100.75;
        source.ContourBounding[3] = 200;
        source.CheckFilter = true;
        source.FilterMin = 31;
        source.FilterMax = 32;
        source.NoUseExtraBoundary = true;
        // A defect is set so that clean flags after reading mean the result was not stored, and
        // not that there was none.
        source.setDefectFlags(0x8);
        source.evaluate();

        QDomDocument doc;
        const QDomElement e = elementOf(doc, source.toAttributes());
        // Built with the same three sections as the source: the reader fills the sections the
        // robot has and does not change their number.
        ovTestRobot read(107, 3);
        read.fromXml(e.attributes(), e);

        QCOMPARE(read.ParaLandAreaMin, source.ParaLandAreaMin);
        QCOMPARE(read.ParaLandAreaMax, source.ParaLandAreaMax);
        QCOMPARE(read.ParaLandArea, source.ParaLandArea);
        QCOMPARE(read.ParaLandVolumeMin, source.ParaLandVolumeMin);
        QCOMPARE(read.ParaLandVolumeMax, source.ParaLandVolumeMax);
        QCOMPARE(read.ParaLandVolume, source.ParaLandVolume);
        QCOMPARE(read.ParaThresholdValue, source.ParaThresholdValue);
        QCOMPARE(read.LandCount, source.LandCount);
        QCOMPARE(read.LandCountMinSize, 25);
        QVERIFY(read.IsInspectSize && read.IsInspectVolume && read.IsInspectCount && read.IsUseSmoothing);
        QCOMPARE(read.SmoothingIteration, 26);
        QCOMPARE(read.SmoothingKernel, 27);
        QVERIFY(read.IsUseAutoThresholding);
        // Kept to the last digit: the file judges as the robot it was written from did.
        QCOMPARE(read.AutoThresholdingSigma, source.AutoThresholdingSigma);
        QVERIFY(!read.IsUseSigma);
        QVERIFY(read.IsInspectRoundness);
        QCOMPARE(read.LandRoundness, 0.8);
        QVERIFY(read.IsInspectTilt);
        QCOMPARE(read.TiltMaxmimumAngle, 28);
        QVERIFY(read.IsUseAreaRatio && read.IsUseVolumeRatio);
        QVERIFY(!read.IsShowInfo);
        QVERIFY(read.IsInspectShort && read.IsInspectSolderBall);
        QCOMPARE(read.SolderBallMinSize, 29);
        QCOMPARE(read.ThresholdOffset, -30);
        QCOMPARE(read.ContourBounding[0], 1.25);
        QCOMPARE(read.ContourBounding[1], 2.5);
        QCOMPARE(read.ContourBounding[2], 100.75);
        QCOMPARE(read.ContourBounding[3], 200.0);
        QVERIFY(read.CheckFilter);
        QCOMPARE(read.FilterMin, 31);
        QCOMPARE(read.FilterMax, 32);
        QVERIFY(read.NoUseExtraBoundary);
        // The result is not stored: a read robot is GOOD without flags, even when evaluated.
        QVERIFY(read.isEvaluated());
        QVERIFY(read.isParameterInitialised());
        QCOMPARE(read.defectFlags(), 0);
        QVERIFY(read.isResultGood());
        QVERIFY(read.isFinished());
    }

    void readerEdgeCases_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // the value as the writer gives it back
        // Just the text 1 means true; 2 and the word true both read as false.
        QTest::newRow("bool 2 is false") << "IsShowInfo"
                                         << "2"
                                         << "0";
        QTest::newRow("bool 1 is true") << "IsShowInfo"
                                        << "1"
                                        << "1";
        QTest::newRow("bool text is false") << "IsShowInfo"
                                            << "true"
                                            << "0";
        QTest::newRow("integer text is 0") << "FilterMax"
                                           << "many"
                                           << "0";
        // A null string leaves the attribute out. The reader then stores 0 and does not keep the
        // 999999 a new robot starts with.
        QTest::newRow("integer absent is 0") << "FilterMax" << QString() << "0";
        QTest::newRow("real in C locale") << "AutoThresholdingSigma"
                                          << "2.75"
                                          << "2.75";
        // A decimal point is expected; a comma makes the whole number unreadable, so it becomes 0
        // and not 2.
        QTest::newRow("real with comma is 0") << "AutoThresholdingSigma"
                                              << "2,75"
                                              << "0";
        // The bounds are taken all four or not at all, so the 9s set before reading stay. The
        // section lists in the rows below are filled part by part instead.
        QTest::newRow("three bounds are ignored") << "ContourBounding"
                                                  << "1_2_3"
                                                  << "9_9_9_9";
        QTest::newRow("four bounds are read") << "ContourBounding"
                                              << "1_2_3_4.5"
                                              << "1_2_3_4.5";
        // An absent list acts like one empty part: entry 0 becomes 0, and the 5s behind it stay.
        QTest::newRow("absent list sets entry 0") << "LandCount" << QString() << "0_5_5";
        QTest::newRow("short list keeps the rest") << "LandCount"
                                                   << "8"
                                                   << "8_5_5";
        QTest::newRow("surplus parts are ignored") << "LandCount"
                                                   << "1_2_3_4_5_6"
                                                   << "1_2_3";
        // Splitting _7_ at the underscores gives an empty part, 7 and an empty part; empty parts
        // hold their place and read as 0.
        QTest::newRow("empty parts read as 0") << "LandCount"
                                               << "_7_"
                                               << "0_7_0";
    }
    void readerEdgeCases()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        ovTestRobot robot(107, 3);
        robot.LandCount = {5, 5, 5};
        for (double& b : robot.ContourBounding)
            b = 9;
        QDomDocument doc;
        QMap<QString, QString> attributes;
        if (!text.isNull())
            attributes.insert(name, text);
        const QDomElement e = elementWith(doc, attributes);
        robot.fromXml(e.attributes(), e);
        QCOMPARE(robot.sectionCount(), 3);
        QCOMPARE(robot.toAttributes().value(name).value, expected);
        QVERIFY(robot.isParameterInitialised());
    }
    // --- tool masks from a tool on an image

    void pixelRectOfTool_data()
    {
        QTest::addColumn<QRectF>("handles");
        QTest::addColumn<QRect>("expected"); // left, top, right, bottom
        // Each coordinate is rounded up and lowered by one: 10 gives 9, and 10.2 gives 11 - 1 = 10
        // in the row below. Right and bottom are inclusive, so 10 + 5 = 15 ends at 14.
        QTest::newRow("whole coordinates") << QRectF(10.0, 20.0, 5, 5) << QRect(QPoint(9, 19), QPoint(14, 24));
        QTest::newRow("fraction rounds up") << QRectF(10.2, 20.0, 5, 5) << QRect(QPoint(10, 19), QPoint(15, 24));
        // 90 + 30 = 120 would end at 119 and 70 + 30 = 100 at 99; the image of 100 x 80 cuts them
        // to 99 and 79.
        QTest::newRow("past right and bottom") << QRectF(90, 70, 30, 30) << QRect(QPoint(89, 69), QPoint(99, 79));
        // The near edges are cut to 0, while the far edges come from the uncut tool: -5 + 20 = 15
        // gives 14 and -7 + 20 = 13 gives 12.
        QTest::newRow("left of and above") << QRectF(-5, -7, 20, 20) << QRect(QPoint(0, 0), QPoint(14, 12));
    }
    void pixelRectOfTool()
    {
        QFETCH(QRectF, handles);
        QFETCH(QRect, expected);
        ovImage image(cv::Mat(80, 100, CV_8UC1, cv::Scalar(0)), QStringLiteral("img"));
        auto* tool = ovTestTool::rectangle(handles);
        placeOnImage(tool, &image);
        const ovPixelRect r = ovbRobot::pixelRectInImage(tool, &image);
        QCOMPARE(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)), expected);
    }

    void maskOfCircleTool_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<bool>("useIndent");
        QTest::addColumn<int>("indent");
        QTest::newRow("circle") << 3 << false << 3;
        QTest::newRow("circle with indent") << 3 << true << 3;
        QTest::newRow("three-point circle with indent") << 5 << true << 2;
        QTest::newRow("circle centre") << 14 << false << 0;
    }
    void maskOfCircleTool()
    {
        QFETCH(int, typeId);
        QFETCH(bool, useIndent);
        QFETCH(int, indent);
        ovImage image(cv::Mat(80, 100, CV_8UC1, cv::Scalar(0)), QStringLiteral("img"));
        const double r = 10.0;
        auto* tool = ovTestTool::circle(typeId, QPointF(50, 40), r);
        tool->setProperty("UseContourIndent", useIndent);
        tool->setProperty("IndentThickness", indent);
        placeOnImage(tool, &image);
        const ovPixelRect rect = ovbRobot::pixelRectInImage(tool, &image);
        QCOMPARE(rect.left, 39);
        QCOMPARE(rect.top, 29);
        // Right and bottom are inclusive, hence the + 1: 59 - 39 + 1 = 21 columns. The pixels are
        // left unset, because the expected mask follows from the tool and the region's size alone.
        const cv::Mat region(rect.bottom - rect.top + 1, rect.right - rect.left + 1, CV_8UC1);
        const QImage picture = ovbRobot::maskImageForTool(region, tool, &image);
        QCOMPARE(picture.size(), QSize(region.cols, region.rows));
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        const double limit = r - (useIndent ? indent : 0);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
            {
                // The centre (50, 40) is pixel (49, 39), which less the rectangle's corner (39,
                // 29) gives (10, 10). A pixel exactly at the limit counts as inside; with an
                // indent of 3 the limit is 7.
                const bool inside = std::hypot(x - 10, y - 10) <= limit;
                QCOMPARE(picture.pixel(x, y), inside ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            }
    }

    // Two circles and chords give the mask what only their classes know: the second circle and
    // where the chord cuts the circle.
    void maskOfTwoCirclesTool()
    {
        ovImage image(cv::Mat(80, 100, CV_8UC1, cv::Scalar(0)), QStringLiteral("img"));
        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("Circle2Circle"));
        // P0 and P5 are the centres, each followed by four points 8 px away in x and y, and P10
        // lies halfway between the centres.
        const char* const points[] = {"25_25", "17_17", "33_17", "33_33", "17_33", "55_25",
                                      "47_17", "63_17", "63_33", "47_33", "40_25"};
        for (int i = 0; i < 11; ++i)
            element.setAttribute(QStringLiteral("P%1").arg(i), QLatin1String(points[i]));
        auto* tool = ovCore_MTFactory::instance()->create(7);
        QVERIFY(tool);
        tool->fromXml(element.attributes(), element);
        placeOnImage(tool, &image);
        const ovPixelRect rect = ovbRobot::pixelRectInImage(tool, &image);
        const cv::Mat region(rect.bottom - rect.top + 1, rect.right - rect.left + 1, CV_8UC1);
        const QImage picture = ovbRobot::maskImageForTool(region, tool, &image);
        QVERIFY(!picture.isNull());
        // Centres at pixel positions (24, 24) and (54, 24) of the image.
        QCOMPARE(picture.pixel(24 - rect.left, 24 - rect.top), qRgb(255, 255, 255));
        QCOMPARE(picture.pixel(54 - rect.left, 24 - rect.top), qRgb(255, 255, 255));
        // Pixel 39 lies halfway between the centres at 24 and 54, so black there shows that the
        // two circles are not joined into one shape.
        QCOMPARE(picture.pixel(39 - rect.left, 24 - rect.top), qRgb(0, 0, 0));
    }

    void maskOfOtherTools()
    {
        ovImage image(cv::Mat(80, 100, CV_8UC1, cv::Scalar(0)), QStringLiteral("img"));
        auto* line = ovTestTool::rectangle(QRectF(10, 10, 20, 20), 1);
        placeOnImage(line, &image);
        const QImage picture = ovbRobot::maskImageForTool(cv::Mat(21, 21, CV_8UC1), line, &image);
        QCOMPARE(picture.size(), QSize(21, 21));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                QCOMPARE(picture.pixel(x, y), qRgb(0, 0, 0));
        // A tool wholly outside the image has an empty pixel rectangle: no picture.
        auto* outside = ovTestTool::rectangle(QRectF(200, 200, 10, 10));
        placeOnImage(outside, &image);
        QVERIFY(ovbRobot::maskImageForTool(cv::Mat(5, 5, CV_8UC1), outside, &image).isNull());
        // A rectangle tool with an indent of more than half its height is black.
        auto* rect = ovTestTool::rectangle(QRectF(10, 10, 40, 10));
        rect->setProperty("UseContourIndent", true);
        rect->setProperty("IndentThickness", 6);
        placeOnImage(rect, &image);
        // Taking 6 px off the top and the bottom asks for 12 of 10 px, so nothing remains. The
        // matrix of 11 rows and 41 columns matches the inclusive rectangle of 9..49 by 9..19, with
        // (20, 5) in its middle.
        const QImage swallowed = ovbRobot::maskImageForTool(cv::Mat(11, 41, CV_8UC1), rect, &image);
        QCOMPARE(swallowed.pixel(20, 5), qRgb(0, 0, 0));
        // The same tool with the indent off is white at the same pixel, so the black before came
        // from the indent.
        rect->setProperty("UseContourIndent", false);
        QCOMPARE(ovbRobot::maskImageForTool(cv::Mat(11, 41, CV_8UC1), rect, &image).pixel(20, 5), qRgb(255, 255, 255));
    }
};

// The .moc include comes last because the generated code needs the complete class above it.
OV_TEST_MAIN(tst_RobotBase)
#include "tst_robotbase.moc"
