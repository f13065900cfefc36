// The BGA inspection on synthetic boards: a good board, shifted boards, each kind of defect
// with its flags, texts and remarks, heights and the volume statistic, overhang, and the short
// check giving the same result on one and on several threads.

#include "bgaTestBoard.h"
#include "ovLogCatcher.h"
#include "ovTestSupport.h"

#include <QtTest>

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <limits>

using namespace bgaTest;

namespace {
// The flags of every pin except the listed ones are zero.
bool othersGood(ovb_BGA* robot, const QList<ovPin*>& except)
{
    // Flag bits and pin status are both tested, so a pin marked in just one of them fails too.
    // With an empty except list the whole board has to be clean.
    for (ovPin* pin : robot->pinList())
        if (!except.contains(pin) && (pin->statusFlags != 0 || pin->pinStatus() != 0))
            return false;
    return true;
}

// Every property of every pin (declared and dynamic), its remark, flags and outlines, and the
// robot's own result, as text lines to compare two runs by.
QStringList resultLines(ovb_BGA* robot)
{
    QStringList lines;
    // This entry has to stay first and keep its layout: inspectionSameOnOneAndManyThreads takes
    // the flags from its second space-separated field and the offset from its end.
    lines << QStringLiteral("flags %1 offset %2,%3")
                 .arg(robot->defectFlags())
                 .arg(robot->globalPinOffset.x())
                 .arg(robot->globalPinOffset.y());
    lines << robot->property("TempInfo").toString();
    for (ovPin* pin : robot->pinList())
    {
        QStringList props;
        // The meta object lists the declared properties only. Those added at run time with
        // setProperty() come from dynamicPropertyNames() below, and both go into one list.
        const QMetaObject* meta = pin->metaObject();
        for (int i = 0; i < meta->propertyCount(); ++i)
            props << QString::fromLatin1(meta->property(i).name()) + QLatin1Char('=') +
                         meta->property(i).read(pin).toString();
        for (const QByteArray& name : pin->dynamicPropertyNames())
            props << QString::fromLatin1(name) + QLatin1Char('=') + pin->property(name).toString();
        // Dynamic names come in an order that can depend on how they were set, so sorting keeps
        // two equal pins from giving different lines.
        props.sort();
        lines << props.join(QLatin1Char(';'));
        lines << pin->remark << QString::number(pin->statusFlags);
        // Contour 0 is the outline found on the inspected image, contour 1 the template's
        // reference. An empty outline still adds an empty line, so each pin takes five entries and
        // the lists of two runs stay aligned.
        for (int index = 0; index < 2; ++index)
        {
            QStringList points;
            for (const QPointF& p : pin->contour(index))
                points << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
            lines << points.join(QLatin1Char(' '));
        }
    }
    return lines;
}
} // namespace

// Runs the whole chain from template to result: makeTemplate() builds and measures the pins,
// inspectCopy() clones the robot onto a second picture and inspects it, and the slots compare
// flags, remarks and reports. Each test slot draws its own pictures and builds its own robots, so
// none relies on another having run. Slots ending in _data fill the table for the slot of the same
// name, which QtTest then calls once per row.
class tst_bgainspection : public QObject
{
    Q_OBJECT
private slots:
    void templateBuildsOnePinPerBall()
    {
        Board b;
        Setup s;
        makeTemplate(s, draw(b), b.robotRect());
        const QList<ovPin*> pins = s.robot->pinList();
        QCOMPARE(pins.size(), b.gridRows * b.gridCols);
        for (int i = 0; i < pins.size(); ++i)
        {
            QCOMPARE(pins.at(i)->id(), i + 1);
            // A ball of radius 9 covers about 254 pixels (pi * 81), so 200 leaves room for pixels
            // lost at the edge but not for a badly cut ball.
            QVERIFY(pins.at(i)->areaSize(1) > 200.0);
            QVERIFY(!pins.at(i)->contour(1).isEmpty());
            QVERIFY(pins.at(i)->checkShort());
            QCOMPARE(pins.at(i)->areaCompare(), 0);
        }
        QVERIFY(s.robot->isResultGood());
        // The template is measured against itself, so its offset has to be zero.
        QCOMPARE(s.robot->globalOffset(), QPoint(0, 0));
    }

    void unchangedBoardIsGood()
    {
        Board b;
        Setup s;
        makeTemplate(s, draw(b), b.robotRect());
        Board other = b;
        other.seed = 99; // another exposure of the same board
        Inspected run;
        inspectCopy(run, s.robot, draw(other));
        QVERIFY(run.inspected);
        QCOMPARE(run.robot->defectFlags(), 0);
        QVERIFY(run.robot->isResultGood());
        QCOMPARE(run.robot->globalOffset(), QPoint(0, 0));
        QVERIFY(othersGood(run.robot, {}));
        const QStringList lines = run.robot->property("TempInfo").toString().split(QLatin1Char('\n'));
        // One heading line and 25 pin lines make 26; what follows them, such as the solder ball
        // part, may add more. The pin with id 1 is therefore at index 1.
        QVERIFY(lines.size() >= 26);
        QVERIFY(lines.at(1).startsWith(QStringLiteral("1: area[")));
    }

    void shiftedBoard_data()
    {
        // The shifts reach 6 px at most. The robot's rectangle begins 20 px from the outer centres
        // and a ball takes 9 of them, so 11 px are free and the shifted balls stay inside.
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("right and down") << 5 << 3;
        QTest::newRow("left and down") << -4 << 2;
        QTest::newRow("up") << 0 << -6;
    }
    void shiftedBoard()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        Board b;
        Setup s;
        makeTemplate(s, draw(b), b.robotRect());
        Inspected run;
        inspectCopy(run, s.robot, draw(b, cv::Point(dx, dy)));
        QVERIFY(run.inspected);
        // The offset leads from the image back to the template, so its sign is opposite to the
        // shift: balls drawn at (+5, +3) give (-5, -3).
        QCOMPARE(run.robot->globalOffset(), QPoint(-dx, -dy));
        QCOMPARE(run.robot->resultText(), QStringLiteral("GOOD"));
        QVERIFY(othersGood(run.robot, {}));
        // The found outlines lie on the shifted balls.
        ovPin* pin = run.robot->pinList().first();
        const QRectF found = pin->contour(0).boundingRect();
        const QRectF reference = pin->contour(1).boundingRect();
        // Taking dx off leaves the error of this one outline. Noise and whole pixels at the edge
        // can move its box slightly, hence the tolerance of 1 px.
        QVERIFY(qAbs(found.center().x() - reference.center().x() - dx) <= 1.0);
        QVERIFY(qAbs(found.center().y() - reference.center().y() - dy) <= 1.0);

        // Inspecting again starts the estimate afresh.
        QVERIFY(ovbInspection::instance()->inspectRobot(run.robot, false));
        QCOMPARE(run.robot->globalOffset(), QPoint(-dx, -dy));
    }

    void defects_data()
    {
        // robotFlags must match the robot's flags exactly, so a second kind of defect fails the
        // row. pinFlags of 0 means that no pin may be marked, as for the solder ball, which lies
        // between the pins. An empty remark matches any text.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("robotFlags");
        QTest::addColumn<int>("pinFlags");
        QTest::addColumn<QString>("remark");
        QTest::newRow("missing ball") << "missing" << int(DefectMissing) << int(DefectMissing) << " No Object";
        QTest::newRow("undersized ball") << "small" << int(DefectLessLead) << int(DefectLessLead) << "%] LessLead";
        QTest::newRow("oversized ball") << "large" << int(DefectOverLead) << int(DefectOverLead) << "%] OverLead";
        QTest::newRow("bridge") << "bridge" << int(DefectShort) << int(DefectShort) << "";
        QTest::newRow("solder ball") << "speck" << int(DefectSolderBall) << 0 << "";
    }
    void defects()
    {
        QFETCH(QString, kind);
        QFETCH(int, robotFlags);
        QFETCH(int, pinFlags);
        QFETCH(QString, remark);
        Board b;
        Setup s;
        // The solder ball search is switched on in the template's robot, and the clone brings the
        // setting along; inspectCopy() gets no tune function here.
        makeTemplate(s, draw(b), b.robotRect(), [](ovb_BGA* r) { r->IsInspectSolderBall = true; });

        // One radius per ball, row by row. Ball (2, 2) is at index 2 * 5 + 2 = 12. Radius 5 leaves
        // about 31 % of the normal area (25 / 81), radius 14 gives about 242 % (196 / 81) and
        // still keeps 17 px clear of the next ball.
        std::vector<int> radii(static_cast<size_t>(b.gridRows * b.gridCols), b.radius);
        const size_t target = 2 * b.gridCols + 2; // ball (2, 2)
        if (kind == QLatin1String("missing"))
            radii[target] = 0;
        else if (kind == QLatin1String("small"))
            radii[target] = 5;
        else if (kind == QLatin1String("large"))
            radii[target] = 14;
        // The inspected picture has no noise, so a faint speck of grain can't add a flag to the
        // one the row expects.
        Board exposure = b;
        exposure.noise = 0.0;
        cv::Mat pixels = draw(exposure, cv::Point(), radii);
        QList<ovPin*> marked;
        // The bar runs from centre to centre and is 6 px thick, so it joins both balls into one
        // dark region.
        if (kind == QLatin1String("bridge"))
            cv::line(pixels, b.centre(2, 2), b.centre(2, 3), cv::Scalar(b.ball), 6);
        // The speck sits at (140, 140), midway between the balls at (120, 120) and (160, 160).
        // About 28 px separate the centres, so with radii 4 and 9 some 15 px of background remain
        // and it can't merge with a ball.
        if (kind == QLatin1String("speck"))
            cv::circle(pixels, (b.centre(1, 1) + b.centre(2, 2)) / 2, 4, cv::Scalar(b.ball), cv::FILLED);

        Inspected run;
        inspectCopy(run, s.robot, pixels);
        QVERIFY(run.inspected);
        QCOMPARE(run.robot->defectFlags(), robotFlags);
        QVERIFY(!run.robot->isResultGood());
        // The pins come from the template and pinAt() searches by their rectangles, so a pin is
        // found here even when its ball is not drawn.
        ovPin* pin = pinAt(run.robot, b, 2, 2);
        QVERIFY(pin);
        if (pinFlags != 0)
        {
            marked << pin;
            if (kind == QLatin1String("bridge"))
                marked << pinAt(run.robot, b, 2, 3);
            for (ovPin* p : marked)
            {
                QCOMPARE(p->statusFlags, pinFlags);
                // A defective pin has status 2, a good one 0, which is what othersGood() asks of
                // the rest.
                QCOMPARE(p->pinStatus(), 2);
                QVERIFY2(p->remark.contains(remark), qPrintable(p->remark));
                QCOMPARE(p->statusText(), ovbRobot::resultTextForFlags(pinFlags));
            }
        }
        // For the solder ball row marked is still empty, so here every pin has to be good.
        QVERIFY(othersGood(run.robot, marked));
        const QString report = run.robot->property("TempInfo").toString();
        if (kind == QLatin1String("bridge"))
            QCOMPARE(run.robot->shortOutlines.size(), 2);
        else
            QVERIFY(run.robot->shortOutlines.isEmpty());
        if (kind == QLatin1String("speck"))
        {
            // The speck has to appear in both lists, as a candidate and again after the size
            // match, each counted from 0.
            QVERIFY2(report.contains(QStringLiteral("Possible Solder Balls:\n0: size=")), qPrintable(report));
            QVERIFY(report.contains(QStringLiteral("\nSize Matched Solder Balls:\n0: size=")));
            QVERIFY(run.robot->solderBallFound);
        }
        else
        {
            // With the search switched on, the report states an empty result too, as its last
            // line.
            QVERIFY(report.endsWith(QStringLiteral("\nNo Solder Ball\n")));
        }
    }

    void ballFoundOnlyAfterTheOffsetIsGood()
    {
        // A sparse board shifted by 18 px. Every pin but one searches widely and finds its ball
        // before the offset is known; the one with a tight window finds nothing there, and its
        // ball only once the offset is applied. The estimate must not call that ball missing.
        Board b;
        // At a shift of 18 px and a radius of 6 the ball lies 12 to 24 px right of its template
        // centre, fully clear of its old place. The last ball then ends at 250 + 18 + 6 = 274,
        // still inside the rectangle, which ends at 280.
        b.gridRows = b.gridCols = 4;
        b.pitch = 60;
        b.radius = 6;
        b.origin = cv::Point(70, 70);
        Setup s;
        makeTemplate(s, draw(b), b.robotRect());
        // The windows are set on the template's pins before the copy is made, so the copied pins
        // have them from the start.
        for (ovPin* pin : s.robot->pinList())
        {
            pin->setBoundingWidth(25);
            pin->setBoundingHeight(25);
        }
        ovPin* tight = pinAt(s.robot, b, 1, 1);
        tight->setBoundingWidth(2);
        tight->setBoundingHeight(2);
        Inspected run;
        inspectCopy(run, s.robot, draw(b, cv::Point(18, 0)));
        QVERIFY(run.inspected);
        QCOMPARE(run.robot->globalOffset(), QPoint(-18, 0));
        QCOMPARE(run.robot->resultText(), QStringLiteral("GOOD"));
        QVERIFY(othersGood(run.robot, {}));
        QVERIFY(!pinAt(run.robot, b, 1, 1)->remark.contains(QStringLiteral("No Object")));
    }

    void flagsOfAnEarlierImageAreCleared()
    {
        Board b;
        Setup s;
        makeTemplate(s, draw(b), b.robotRect());
        std::vector<int> radii(static_cast<size_t>(b.gridRows * b.gridCols), b.radius);
        // Index 7 is ball (1, 2), as the grid has 5 columns.
        radii[7] = 0;
        Inspected run;
        inspectCopy(run, s.robot, draw(b, cv::Point(), radii));
        QCOMPARE(run.robot->defectFlags(), int(DefectMissing));
        // The same robot stays on the same image object and just the pixels change. The 8-bit
        // picture is emptied as well, so the next run can't work on the one in which the ball is
        // missing.
        run.image->setOriginalMat(draw(b), false);
        run.image->setMat8(cv::Mat());
        QVERIFY(ovbInspection::instance()->inspectRobot(run.robot, false));
        QCOMPARE(run.robot->defectFlags(), 0);
        QVERIFY(othersGood(run.robot, {}));
    }

    void templateWithoutPinsIsMissing()
    {
        Board b;
        Setup s;
        // An even picture without balls or noise gives createPins() nothing to build a pin from.
        makeTemplate(s, cv::Mat(b.rows, b.cols, CV_8UC1, cv::Scalar(b.background)), b.robotRect());
        QCOMPARE(s.robot->pinList().size(), 0);
        // makeTemplate() has already inspected once and dropped the result, so the call is
        // repeated here to see its return value.
        QVERIFY(!s.robot->inspect());
        QCOMPARE(s.robot->defectFlags(), int(DefectMissing));
    }

    void darkOrEmptyRegionIsNotInspected()
    {
        Board b;
        Setup s;
        makeTemplate(s, draw(b), b.robotRect());
        Inspected run;
        // The whole picture is at grey level 5, far darker than even the balls at 60.
        inspectCopy(run, s.robot, cv::Mat(b.rows, b.cols, CV_8UC1, cv::Scalar(5)));
        QVERIFY(!run.inspected);
        // A refused run leaves the flags at zero, the same as a good board. A caller has to look
        // at the return value or isEvaluated() to tell the two apart.
        QCOMPARE(run.robot->defectFlags(), 0);
        QVERIFY(!run.robot->isEvaluated());
    }

    // A damaged value read from a template stops the robot's inspection with an error that names
    // it, on the robot and in the log; the next robot is not affected.
    void damagedParameterIsReported_data()
    {
        // Rows 0 and 1 damage values of the robot, rows 2 and 3 values of a single pin. The second
        // column is the name that the error has to mention.
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("named");
        QTest::newRow("huge smoothing kernel") << 0 << "SmoothingKernel";
        QTest::newRow("negative local radius") << 1 << "IBRadius";
        QTest::newRow("pin limit not a number") << 2 << "AreaMin";
        QTest::newRow("pin outline not a number") << 3 << "Contour1";
    }
    void damagedParameterIsReported()
    {
        QFETCH(int, damage);
        QFETCH(QString, named);
        Board b;
        Setup s;
        makeTemplate(s, draw(b), b.robotRect());
        ovPin* damaged = pinAt(s.robot, b, 2, 3);
        QVERIFY(damaged);
        const int id = damaged->id();
        // Passed as the tune function, this runs after cloning and before the inspection. Only the
        // copy is damaged, and the template's robot can serve for the sound run at the end.
        auto spoil = [&](ovb_BGA* r) {
            if (damage == 0)
                r->SmoothingKernel = 1000000;
            // Global thresholding is turned off along with it, so that the local radius comes into
            // play.
            if (damage == 1)
            {
                r->setProperty("UseGlobalThresholding", false);
                r->setProperty("IBRadius", -40);
            }
            if (damage == 2)
                pinAt(r, b, 2, 3)->setAreaMin(std::numeric_limits<double>::quiet_NaN());
            // Two of the three points are valid: one infinite coordinate has to be enough to
            // refuse the outline.
            if (damage == 3)
                pinAt(r, b, 2, 3)
                    ->writeContour(QPolygonF({QPointF(1, 2), QPointF(qInf(), 3), QPointF(4, 5)}), 1, QPointF());
        };
        // The catcher has to exist before the inspection starts, or the message would be gone by
        // the time it is looked for.
        ovLogCatcher logs;
        Inspected run;
        inspectCopy(run, s.robot, draw(b), spoil);
        QVERIFY(!run.inspected);
        QVERIFY2(run.robot->inspectionError().contains(named), qPrintable(run.robot->inspectionError()));
        // For a damaged pin value the error also has to name the pin by its id, which the copy
        // shares with the template's pin.
        if (damage >= 2)
            QVERIFY(run.robot->inspectionError().contains(QStringLiteral("pin %1:").arg(id)));
        QVERIFY(!run.robot->isResultGood());
        QVERIFY(logs.hasPrefix(QStringLiteral("Inspection of KardoBGA"), 2));

        Inspected sound;
        inspectCopy(sound, s.robot, draw(b));
        QVERIFY(sound.inspected);
        QVERIFY(sound.robot->isResultGood());
    }

    void heightMethods_data()
    {
        QTest::addColumn<int>("method");
        // 0 to 2 index the expected values in heightMethods(). 7 stands for a number without a
        // method and has to give a height of 0.
        QTest::newRow("median") << 0;
        QTest::newRow("maximum") << 1;
        QTest::newRow("mean") << 2;
        QTest::newRow("other") << 7;
    }
    void heightMethods()
    {
        QFETCH(int, method);
        // One ball with a darker core; heights are its depths below the background.
        cv::Mat pixels(120, 120, CV_8UC1, cv::Scalar(180));
        cv::circle(pixels, cv::Point(60, 60), 14, cv::Scalar(90), cv::FILLED);
        // The rings have greys 90, 60 and 30 on a background of 180, so they are 90, 120 and 150
        // deep. Less the height reference of 100 and cut off at 0, they give 0, 20 and 50.
        cv::circle(pixels, cv::Point(60, 60), 10, cv::Scalar(60), cv::FILLED);
        cv::circle(pixels, cv::Point(60, 60), 5, cv::Scalar(30), cv::FILLED);
        Setup s;
        auto tune = [method](ovb_BGA* r) {
            r->setProperty("HeightInspectionMethod", method);
            r->setProperty("HeightReferenceMethod", 1);
            r->setProperty("IsCheckHeight", true);
            r->setProperty("HeightReference", 100.0);
            // Grey depths can't exceed 255, so a limit of 1000 keeps the height check from marking
            // the ball and the result stays GOOD.
            r->setProperty("MaxHeightOffset", 1000.0);
            r->IsInspectSize = false;
        };
        makeTemplate(s, pixels, QRectF(20, 20, 80, 80), tune);
        QCOMPARE(s.robot->pinList().size(), 1);
        Inspected run;
        inspectCopy(run, s.robot, pixels);
        QVERIFY(run.inspected);
        ovPin* pin = run.robot->pinList().first();

        // The same measure taken by hand from the robot's segmented and grey ROI: the window is
        // the pin's search rectangle, the reference its own background below the range limit.
        const cv::Mat seg = run.robot->inspectionImage();
        const cv::Mat grey = run.robot->roiImage();
        const QRectF R = run.robot->inspectionRect(run.image->mat8());
        const QRectF box = pin->boundingRect();
        // The search rectangle is in image coordinates, so the ROI's corner is taken off first.
        // Clipping to the segmented picture keeps the unchecked at() calls below inside it.
        const cv::Rect win = cv::Rect(int(box.x() - R.x()), int(box.y() - R.y()), int(box.width()), int(box.height())) &
                             cv::Rect(0, 0, seg.cols, seg.rows);
        // In the segmented picture 255 is background and 0 is ball. The grey limit of 200 leaves
        // out brighter pixels; the background here, at 180, passes.
        const cv::Mat backgroundMask = (seg(win) == 255) & (grey(win) < 200);
        const double G = cv::mean(grey(win), backgroundMask)[0];
        std::vector<int> heights;
        for (int y = win.y; y < win.y + win.height; ++y)
            for (int x = win.x; x < win.x + win.width; ++x)
                if (seg.at<uchar>(y, x) == 0)
                    heights.push_back(qMax(0, static_cast<int>(G - grey.at<uchar>(y, x) - 100.0)));
        std::sort(heights.begin(), heights.end());
        // A circle of radius 14 covers about 616 pixels, so more than 400 shows that the window
        // holds most of the ball.
        QVERIFY(heights.size() > 400);
        QCOMPARE(heights.front(), 0); // the outer ring lies above the height offset
        long long sum = 0;
        for (int h : heights)
            sum += h;
        // The integer division drops the fraction, and the volumes checked below are built on this
        // whole number.
        const int mean = static_cast<int>(sum / static_cast<long long>(heights.size()));
        // With an even count the median is the upper of the two middle values, as size / 2 points
        // to the second one.
        const int expected[] = {heights[heights.size() / 2], heights.back(), mean};
        // Were two of the three equal, a robot using the wrong method could pass a row unnoticed.
        QVERIFY(expected[0] != expected[1] && expected[1] != expected[2] && expected[0] != expected[2]);
        // Testing method first also keeps the array from being read beyond its third value for 7.
        QCOMPARE(pin->solderHeight(0), double(method <= 2 ? expected[method] : 0));
        QCOMPARE(pin->areaSize(0), double(heights.size()));
        // With the height check the volume is the mean height times the area, on the template
        // as the reference too.
        QCOMPARE(pin->volumeSize(0), double(mean) * heights.size());
        QCOMPARE(pin->volumeSize(1), double(mean) * heights.size());
        QCOMPARE(run.robot->resultText(), QStringLiteral("GOOD"));
    }

    void volumeStatistic()
    {
        Board b;
        b.noise = 0.0;
        Setup s;
        // The volume range of 0 to 100000 is wide enough for these balls, which leaves the pale
        // one to be caught by the statistic.
        auto tune = [](ovb_BGA* r) {
            r->IsInspectVolume = true;
            r->ParaLandVolumeMin[0] = 0;
            r->ParaLandVolumeMax[0] = 100000;
            r->setProperty("CheckVolumeSigma", true);
            r->setProperty("VolumeSigma", 1.0);
        };
        makeTemplate(s, draw(b), b.robotRect(), tune);
        // One ball is paler (less volume); another is also too small, and NG for that already.
        cv::Mat pixels = draw(b);
        // Grey 100 instead of 60 on a background of 190 makes the ball 90 deep instead of 130,
        // about 69 % of the volume at an unchanged area.
        cv::circle(pixels, b.centre(0, 0), b.radius, cv::Scalar(100), cv::FILLED);
        // The ball is first painted over with background, since a smaller circle drawn on the old
        // one would change nothing.
        cv::circle(pixels, b.centre(4, 4), b.radius, cv::Scalar(b.background), cv::FILLED);
        cv::circle(pixels, b.centre(4, 4), 5, cv::Scalar(b.ball), cv::FILLED);
        Inspected run;
        inspectCopy(run, s.robot, pixels);
        QVERIFY(run.inspected);
        ovPin* paleBall = pinAt(run.robot, b, 0, 0);
        ovPin* smallBall = pinAt(run.robot, b, 4, 4);
        // The remark's text on the statistic comes last, after the measured figures.
        QVERIFY(paleBall->remark.endsWith(QStringLiteral(" Volume statistic LessLead")));
        QCOMPARE(paleBall->statusFlags, int(DefectLessLead));
        // Already NG from its area: no second remark.
        QVERIFY(smallBall->remark.contains(QStringLiteral("] LessLead")));
        QVERIFY(!smallBall->remark.contains(QStringLiteral("Volume statistic")));
        QVERIFY(othersGood(run.robot, {paleBall, smallBall}));
        QVERIFY(paleBall->remark.contains(QStringLiteral(" vol[")));
        QVERIFY(paleBall->remark.contains(QStringLiteral(" volTarget[")));
    }

    void volumeBelowAbsoluteLimit()
    {
        Board b;
        Setup s;
        // The robot's lower limit is 1000000 and each pin's is 500000. The remark has to quote
        // 500000, which shows that the pin's own value is the one applied.
        auto tune = [](ovb_BGA* r) {
            r->IsInspectVolume = true;
            r->IsUseVolumeRatio = false;
            r->ParaLandVolumeMin[0] = 1000000;
            r->ParaLandVolumeMax[0] = 2000000;
        };
        makeTemplate(s, draw(b), b.robotRect(), tune);
        // The pins don't exist before makeTemplate() has built them, so their limit can't be set
        // in tune. It still has to be set before the copy is made.
        for (ovPin* pin : s.robot->pinList())
            pin->setVolumeMin(500000);
        Inspected run;
        inspectCopy(run, s.robot, draw(b));
        ovPin* pin = run.robot->pinList().first();
        QVERIFY2(pin->remark.endsWith(QStringLiteral(" volTargetMin[500000] LessLead")), qPrintable(pin->remark));
        QCOMPARE(run.robot->defectFlags(), int(DefectLessLead));
    }

    void overhang_data()
    {
        QTest::addColumn<QSizeF>("envelope");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("end");
        // The found outlines differ from the reference by 2 in x and 6 in y. The end overhang is
        // measured along the longer side of the envelope and the side overhang across it, so the
        // wide board has side 6 and end 2, and the upright one the reverse.
        QTest::newRow("wide") << QSizeF(400, 100) << 6 << 2;
        QTest::newRow("upright") << QSizeF(100, 400) << 2 << 6;
    }
    void overhang()
    {
        QFETCH(QSizeF, envelope);
        QFETCH(int, side);
        QFETCH(int, end);
        // The overhang is worked out from the pins' outlines alone, so this robot needs neither an
        // image nor a template.
        ovb_BGA robot;
        ovPin* a = ovPinManager::instance()->createPin(&robot);
        ovPin* c = ovPinManager::instance()->createPin(&robot);
        // Two small outlines in opposite corners are enough to span the envelope: for the wide row
        // from (10, 10) to (410, 110).
        const QPolygonF first(QVector<QPointF>{QPointF(10, 10), QPointF(20, 20)});
        const QPolygonF last(QVector<QPointF>{QPointF(10 + envelope.width() - 10, 10 + envelope.height() - 10),
                                              QPointF(10 + envelope.width(), 10 + envelope.height())});
        a->writeContour(first, 1, QPointF());
        c->writeContour(last, 1, QPointF());
        a->writeContour(first, 0, QPointF(2, 6));
        c->writeContour(last, 0, QPointF(2, 6));

        robot.setProperty("IsCheckSideOverhang", false);
        robot.setProperty("IsCheckEndOverhang", false);
        robot.inspectOverhang();
        // With both checks off the value isn't even written, so the property doesn't exist yet.
        QVERIFY(!robot.property("BGA_I_SIDEOVERHANG").isValid());

        robot.setProperty("IsCheckSideOverhang", true);
        robot.setProperty("IsCheckEndOverhang", true);
        // The side limit equals the measured value and the end limit is one below it. In the wide
        // row side 6 against 6 passes and end 2 against 1 is flagged.
        robot.setProperty("SideOverhang", side);
        robot.setProperty("EndOverhang", end - 1);
        robot.inspectOverhang();
        QCOMPARE(robot.property("BGA_I_SIDEOVERHANG").toInt(), side);
        QCOMPARE(robot.property("BGA_I_ENDOVERHANG").toInt(), end);
        // Strictly greater than the limit.
        QCOMPARE(robot.defectFlags(), int(DefectEndOverhang));
        // The flags are cleared so that the next comparison shows what the second call alone has
        // set.
        robot.setDefectFlags(0);
        robot.setProperty("SideOverhang", side - 1);
        robot.inspectOverhang();
        QCOMPARE(robot.defectFlags(), DefectSideOverhang | DefectEndOverhang);
    }

    void shortCheckSameOnOneAndManyThreads()
    {
        Board b;
        b.gridRows = 8;
        b.gridCols = 8;
        b.rows = b.cols = 420;
        b.origin = cv::Point(60, 60);
        Setup s;
        makeTemplate(s, draw(b), b.robotRect());
        cv::Mat pixels = draw(b);
        // Bridges: a chain of three balls and two separate pairs.
        cv::line(pixels, b.centre(1, 1), b.centre(1, 3), cv::Scalar(b.ball), 6);
        cv::line(pixels, b.centre(4, 4), b.centre(5, 4), cv::Scalar(b.ball), 6);
        cv::line(pixels, b.centre(6, 0), b.centre(6, 1), cv::Scalar(b.ball), 6);
        Inspected run;
        inspectCopy(run, s.robot, pixels);
        QVERIFY(run.inspected);

        // Runs just the short check on a robot already inspected. Flags from the earlier run are
        // cleared by hand first, otherwise they would hide a bridge that this call misses.
        auto runWith = [&](int threads, QList<QPolygonF>& outlines, QList<int>& flags, int& robotFlags) {
            for (ovPin* pin : run.robot->pinList())
                pin->statusFlags = 0;
            run.robot->setDefectFlags(0);
            ovb_BGA::setShortCheckThreads(threads);
            run.robot->inspectShorts(run.image->mat8());
            // The thread count is static and so outlives this robot; it is set back to 0 to keep
            // it from reaching later tests.
            ovb_BGA::setShortCheckThreads(0);
            outlines = run.robot->shortOutlines;
            flags.clear();
            for (ovPin* pin : run.robot->pinList())
                flags.append(pin->statusFlags);
            robotFlags = run.robot->defectFlags();
        };
        QList<QPolygonF> one, many;
        QList<int> flagsOne, flagsMany;
        int robotOne = 0, robotMany = 0;
        runWith(1, one, flagsOne, robotOne);
        // Thread timing differs from run to run, so one matching result would say little. The
        // lists are compared in order, so the threads must not change the sequence of the outlines
        // either.
        for (int repeat = 0; repeat < 3; ++repeat)
        {
            runWith(4, many, flagsMany, robotMany);
            QCOMPARE(many, one);
            QCOMPARE(flagsMany, flagsOne);
            QCOMPARE(robotMany, robotOne);
        }
        QCOMPARE(robotOne, int(DefectShort));
        // The chain gives three outlines and each pair two. The bridges share no ball, so the
        // number of marked pins is 7 as well.
        QCOMPARE(one.size(), 3 + 2 + 2);
        int shortPins = 0;
        for (int f : flagsOne)
            shortPins += (f & DefectShort) ? 1 : 0;
        QCOMPARE(shortPins, 7);
    }

    // The per-ball work runs on all cores; the template's references and every result of an
    // inspection with defects of each kind and a shift are the same as on one thread.
    void inspectionSameOnOneAndManyThreads()
    {
        Board b;
        b.gridRows = 8;
        b.gridCols = 8;
        b.rows = b.cols = 420;
        b.origin = cv::Point(60, 60);
        std::vector<int> radii(static_cast<size_t>(b.gridRows * b.gridCols), b.radius);
        // The indexes count over 8 columns: 9 is ball (1, 1), 20 is (2, 4) and 34 is (4, 2). None
        // of them touches the bridge, the speck or the split ball drawn below.
        radii[9] = 0;   // missing
        radii[20] = 5;  // undersized
        radii[34] = 13; // oversized
        const cv::Point shift(3, -2);
        cv::Mat pixels = draw(b, shift, radii);
        cv::line(pixels, b.centre(5, 1, shift), b.centre(5, 2, shift), cv::Scalar(b.ball), 6);
        cv::circle(pixels, (b.centre(6, 6, shift) + b.centre(7, 7, shift)) / 2, 4, cv::Scalar(b.ball), cv::FILLED);
        // A ball cut by the ROI's edge and one split in two take the window-alone search.
        cv::line(pixels, b.centre(3, 5, shift) - cv::Point(12, 0), b.centre(3, 5, shift) + cv::Point(12, 0),
                 cv::Scalar(b.background), 2);

        // OpenCV's thread count holds for the whole process, so it is kept here and put back after
        // the comparisons.
        const int before = cv::getNumThreads();
        auto runWith = [&](int threads, QStringList& templateLines, QStringList& lines) {
            // Set before the template is built, so that measuring the references runs on this
            // number of threads too.
            cv::setNumThreads(threads);
            Setup s;
            makeTemplate(s, draw(b), b.robotRect(), [](ovb_BGA* r) {
                r->IsInspectSolderBall = true;
                r->setProperty("IsCheckHeight", true);
            });
            // The results are kept as text, because both robots are deleted with their images when
            // this function ends.
            templateLines = resultLines(s.robot);
            Inspected run;
            inspectCopy(run, s.robot, pixels);
            lines = resultLines(run.robot);
            lines << (run.inspected ? QStringLiteral("inspected") : QStringLiteral("refused"));
        };
        QStringList templateOne, one;
        runWith(1, templateOne, one);
        for (int repeat = 0; repeat < 3; ++repeat)
        {
            QStringList templateMany, many;
            runWith(8, templateMany, many);
            QCOMPARE(templateMany, templateOne);
            QCOMPARE(many, one);
        }
        cv::setNumThreads(before);
        QVERIFY(one.contains(QStringLiteral("inspected")));
        // The board holds every kind of defect, so each path of the pin work was taken.
        const int flags = one.first().section(QLatin1Char(' '), 1, 1).toInt();
        // The flags are masked with the expected bits, so a further flag doesn't matter here;
        // equality between the runs was checked above.
        const int expected = DefectMissing | DefectLessLead | DefectOverLead | DefectShort | DefectSolderBall;
        QVERIFY2((flags & expected) == expected, qPrintable(one.first()));
        // A zero offset would mean that the shift was not noticed and the runs had not covered
        // that part of the work.
        QVERIFY2(!one.first().endsWith(QStringLiteral("offset 0,0")), qPrintable(one.first()));
    }

    // The pictures of a run that a caller still holds keep their pixels when the robot runs
    // again on other pixels; the new run's pictures show the new pixels.
    // A run takes over the template outlines the last run read while the pins keep them; any
    // change of them in between is seen: the offset follows outlines moved to the right.
    void templateOutlinesFollowEveryChange_data()
    {
        // Changes 1 and 3 write the outline as text into the property, change 2 goes through
        // writeContour(). moved is how far right the outlines go, and so how much the x offset has
        // to grow.
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("moved");
        QTest::newRow("unchanged") << 0 << 0;
        QTest::newRow("texts written directly") << 1 << 4;
        QTest::newRow("outlines written") << 2 << 4;
        QTest::newRow("texts written with the same points") << 3 << 0;
    }
    void templateOutlinesFollowEveryChange()
    {
        QFETCH(int, change);
        QFETCH(int, moved);
        Board b;
        Setup s;
        makeTemplate(s, draw(b), b.robotRect());
        Inspected run;
        inspectCopy(run, s.robot, draw(b, cv::Point(3, -2)));
        QVERIFY(run.inspected);
        // This second run comes before any change, so outlines kept from an earlier run are in use
        // when the pins are altered.
        QVERIFY(ovbInspection::instance()->inspectRobot(run.robot, false));
        QCOMPARE(run.robot->globalOffset(), QPoint(-3, 2));
        for (ovPin* pin : run.robot->pinList())
        {
            const QPolygonF outline = pin->contour(1).translated(moved, 0);
            if (change == 1 || change == 3)
                pin->setProperty("Contour1", ovPin::contourText(outline));
            else if (change == 2)
                pin->writeContour(outline, 1, QPointF());
        }
        // The first pass has to notice the change, the second has to keep it. A shift of (3, -2)
        // gives (-3, 2); with the outlines moved by 4 that becomes (1, 2).
        for (int again = 0; again < 2; ++again)
        {
            QVERIFY(ovbInspection::instance()->inspectRobot(run.robot, false));
            QCOMPARE(run.robot->globalOffset(), QPoint(-3 + moved, 2));
        }
    }

    void heldPicturesOutliveTheNextRun()
    {
        Board b;
        Setup s;
        makeTemplate(s, draw(b), b.robotRect());
        Inspected run;
        inspectCopy(run, s.robot, draw(b));
        QVERIFY(run.inspected);
        const cv::Mat heldSeg = run.robot->inspectionImage();
        const cv::Mat heldRoi = run.robot->roiImage();
        // Copying a cv::Mat shares its pixels, so the held pictures would change along with the
        // robot's if it wrote into the same buffers. The clones record what they showed before.
        const cv::Mat segBefore = heldSeg.clone();
        const cv::Mat roiBefore = heldRoi.clone();

        cv::Mat pixels = run.image->mat8();
        // Painting into the picture taken from mat8() changes the image itself, so the next run
        // finds no ball at (2, 2). The 2 px added to the radius clear its edge too.
        cv::circle(pixels, b.centre(2, 2), b.radius + 2, cv::Scalar(b.background), cv::FILLED);
        QVERIFY(ovbInspection::instance()->inspectRobot(run.robot, false));
        QVERIFY(run.robot->defectFlags() & DefectMissing);

        // NORM_INF is the largest difference of any pixel, so 0.0 means that the pictures are
        // identical.
        QCOMPARE(cv::norm(heldSeg, segBefore, cv::NORM_INF), 0.0);
        QCOMPARE(cv::norm(heldRoi, roiBefore, cv::NORM_INF), 0.0);
        QVERIFY(cv::norm(run.robot->inspectionImage(), segBefore, cv::NORM_INF) > 0.0);
        QVERIFY(cv::norm(run.robot->roiImage(), roiBefore, cv::NORM_INF) > 0.0);
    }

    void shortNeedsTwoCheckedPins()
    {
        Board b;
        Setup s;
        makeTemplate(s, draw(b), b.robotRect());
        // Switched off on the template's pin and carried over by the clone. The bridge below then
        // joins one checked and one unchecked pin.
        pinAt(s.robot, b, 2, 3)->setCheckShort(false);
        cv::Mat pixels = draw(b);
        cv::line(pixels, b.centre(2, 2), b.centre(2, 3), cv::Scalar(b.ball), 6);
        Inspected run;
        inspectCopy(run, s.robot, pixels);
        // Just the short bit is tested, as the bar may affect what is measured on the two balls.
        QCOMPARE(run.robot->defectFlags() & DefectShort, 0);
        QVERIFY(run.robot->shortOutlines.isEmpty());
    }

    // A pin changed while the balls are judged: its remark, and the report, show its figures as
    // the pin holds them when the result is written; the other pins' remarks are unchanged.
    void pinChangedWhileJudged_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("precision") << QByteArray("Precision") << QVariant(3);
        QTest::newRow("area shown as pixels") << QByteArray("AreaCompare") << QVariant(1);
        QTest::newRow("area not shown") << QByteArray("CheckArea") << QVariant(false);
        QTest::newRow("name") << QByteArray("Name") << QVariant(QStringLiteral("Corner"));
    }
    void pinChangedWhileJudged()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);
        Board b;
        Setup s;
        makeTemplate(s, draw(b), b.robotRect());
        // The undisturbed run gives the lines to compare with. Both pictures are drawn with the
        // same seed, so they are equal pixel for pixel.
        Inspected first;
        inspectCopy(first, s.robot, draw(b));
        const QStringList before = first.robot->property("TempInfo").toString().split(QLatin1Char('\n'));
        Inspected run;
        // The steps of inspectCopy() are written out here because the change has to fall between
        // compute() and finish(), which inspectRobot() leaves no room for.
        run.image = std::make_unique<ovImage>(draw(b), QStringLiteral("board"));
        run.robot = static_cast<ovb_BGA*>(ovRobotFactory::instance()->cloneRobot(s.robot));
        place(run.robot, run.image.get());
        ovPin* changed = run.robot->pinList().at(3);
        ovbRobotRun robotRun(run.robot, false);
        robotRun.compute();
        changed->setProperty(name.constData(), value);
        QVERIFY(robotRun.finish());
        // Built after finish() from the pin's current name and area text, so a remark put together
        // from values read during compute() would not match.
        const QString expected = QString::number(changed->id()) + QLatin1Char(':') + changed->name() +
                                 QStringLiteral(" area[") + changed->areaText(0) + QLatin1Char(']');
        QVERIFY2(changed->remark.startsWith(expected), qPrintable(changed->remark + QLatin1String(" / ") + expected));
        const QStringList report = run.robot->property("TempInfo").toString().split(QLatin1Char('\n'));
        const QList<ovPin*> pins = run.robot->pinList();
        QCOMPARE(report.size(), before.size());
        for (int i = 0; i < pins.size(); ++i)
        {
            QCOMPARE(report.at(i + 1), pins.at(i)->remark);
            if (pins.at(i) != changed)
                QCOMPARE(pins.at(i)->remark, before.at(i + 1));
        }
        // Makes sure that the change shows in the remark; otherwise the row would pass without
        // testing anything.
        QVERIFY(pins.at(3)->remark != before.at(4));
    }

    // A robot's pins changed after it was copied are inspected as they are then: the same result
    // as a copy made of pins that had the change already.
    void pinChangedAfterCopying_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("area limit") << QByteArray("AreaMax") << QVariant(1.0);
        QTest::newRow("place") << QByteArray("X") << QVariant(3.0);
        QTest::newRow("template outline") << QByteArray("Contour1") << QVariant(QStringLiteral("1,1 9,1 9,9 1,9 "));
        QTest::newRow("precision") << QByteArray("Precision") << QVariant(2);
        QTest::newRow("name") << QByteArray("Name") << QVariant(QStringLiteral("Corner"));
    }
    void pinChangedAfterCopying()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);
        Board b;
        Setup s;
        makeTemplate(s, draw(b), b.robotRect());
        Board other = b;
        other.seed = 7;
        Inspected changedCopy;
        // The first copy is made while the template's pin is still unchanged, and the change is
        // put on the copy before it is inspected. Changing the template any earlier would make
        // both copies alike from the start.
        inspectCopy(changedCopy, s.robot, draw(other),
                    [&](ovb_BGA* robot) { robot->pinList().at(3)->setProperty(name.constData(), value); });
        s.robot->pinList().at(3)->setProperty(name.constData(), value);
        Inspected copyOfChanged;
        inspectCopy(copyOfChanged, s.robot, draw(other));
        // The two are compared and not required to be true, since a row may change a pin in a way
        // that affects the outcome; what counts is that both copies agree.
        QCOMPARE(changedCopy.inspected, copyOfChanged.inspected);
        QCOMPARE(resultLines(changedCopy.robot), resultLines(copyOfChanged.robot));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included at the
// end of this same file.
OV_TEST_MAIN(tst_bgainspection)
#include "tst_bgaboard.moc"
