// The image preprocessor: the fresh working matrix, mask tools (own outline and found object,
// grey-value reshaping with its band, skips, visibility), the automatic polygon, and the
// overlapping tools' removal of structures by size.
#include "ovTestSupport.h"

#include "ovRobotTestTools.h"

#include "board/engine/imaging/ovBackgroundSubtracter.h"
#include "board/engine/ovImagaePreprocessor.h"
#include "board/engine/ovbInspection.h"
#include "mtbase/ovTextItem_Annotation.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <memory>

// Paints small synthetic boards, places test tools on them and checks what the preprocessor leaves
// in the 8-bit working matrix, in the tools' overlay polygons and in their visibility. A typical
// test builds an image, sets a tool's usage and default parameters, overrides single properties,
// places the tool and then runs the preprocessor. Building a preprocessor already refreshes the
// working matrix from the loaded pixels, so results are read from mat8() after that point, while
// originalMat() has to stay as loaded. Expected numbers are worked out by hand or by repeating the
// steps with OpenCV.
static QPolygonF polygonOf(std::initializer_list<QPointF> points)
{
    QPolygonF polygon;
    for (const QPointF& p : points)
        polygon << p;
    return polygon;
}

class tst_Preprocessor : public QObject
{
    Q_OBJECT

    static std::unique_ptr<ovImage> uniformImage(int value, int kind = ovImage::KindImage)
    {
        auto image = std::make_unique<ovImage>(cv::Mat(120, 160, CV_8UC1, cv::Scalar(value)), QStringLiteral("board"));
        if (kind == ovImage::KindTemplate)
            image->markAsTemplate();
        return image;
    }

    // A mask tool with the default mask parameters and its own outline as the region.
    static ovTestTool* maskRectangle(ovImage* image, const QRectF& r, int offset)
    {
        auto* tool = ovTestTool::rectangle(r);
        // 64 is 0x40, the mask bit alone. A usage with a further bit, such as 0x41, is passed
        // over, as skippedTools shows.
        tool->setUsage(64);
        // The defaults go in first, so that they cannot replace the single values set after them.
        ovbInspection::instance()->applyDefaultMaskParameters(tool);
        tool->setProperty("MaskAutoShape", false);
        for (const char* name : {"MaskOffsetTop", "MaskOffsetLeft", "MaskOffsetBottom", "MaskOffsetRight"})
            tool->setProperty(name, offset);
        placeOnImage(tool, image);
        return tool;
    }

    // A light board with a dark rectangular part at columns 50..89 and rows 40..69.
    static std::unique_ptr<ovImage> boardWithPart()
    {
        cv::Mat pixels(120, 160, CV_8UC1, cv::Scalar(200));
        pixels(cv::Rect(50, 40, 40, 30)).setTo(40);
        return std::make_unique<ovImage>(pixels, QStringLiteral("board"));
    }

    // Takes x before y, whereas cv::Mat::at wants the row first, hence the swap in the call.
    static int at(ovImage* image, int x, int y) { return image->mat8().at<uchar>(y, x); }

private slots:
    void workingMatrixFromLoadedPixels_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("grey") << CV_8UC1;
        QTest::newRow("bgr") << CV_8UC3;
        QTest::newRow("bgra") << CV_8UC4;
        QTest::newRow("16-bit") << CV_16UC1;
    }
    void workingMatrixFromLoadedPixels()
    {
        QFETCH(int, type);
        cv::Mat pixels(30, 40, type, cv::Scalar::all(type == CV_16UC1 ? 1000 : 90));
        pixels(cv::Rect(0, 0, 1, 1)).setTo(cv::Scalar::all(0)); // keeps a spread for the 16-bit scaling
        // A deep copy is needed: a plain assignment would share the pixels, and a change to the
        // loaded buffer would then show in both matrices and go unnoticed below.
        const cv::Mat loaded = pixels.clone();
        ovImage image(pixels, QStringLiteral("img"));
        image.setMat8(cv::Mat(30, 40, CV_8UC1, cv::Scalar(7))); // a stale earlier result
        // Constructing the preprocessor is the whole action under test. No method is called, yet
        // the stale 7 has to be gone from the working matrix afterwards.
        ovImagaePreprocessor preprocessor(&image);
        const cv::Mat working = image.mat8();
        QCOMPARE(working.type(), CV_8UC1);
        QCOMPARE(working.size(), cv::Size(40, 30));
        QVERIFY(working.at<uchar>(10, 10) != 7);
        QVERIFY(ovTest::sameMat(image.originalMat(), loaded)); // the loaded pixels stay as they were
        if (type == CV_8UC1)
            QVERIFY(working.data != pixels.data); // a copy, never the loaded buffer
    }

    // The target level: v * brightness / (ln v - ln contrast), a zero divisor counting as 1 and
    // values saturated to 0..255 (a negative level must not wrap to a bright grey).
    void reshapeDeepInside_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        // Brightness is 2 and contrast 6 here: 100 * 2 / (ln 100 - ln 6) = 200 / 2.813 = 71.09,
        // cut to 71.
        QTest::newRow("ordinary") << 100 << 71;
        QTest::newRow("value equals contrast") << 6 << 12;
        // 3 * 2 / (ln 3 - ln 6) = 6 / -0.693 = -8.66, which has to end as 0.
        QTest::newRow("negative level saturates") << 3 << 0;
        QTest::newRow("black") << 0 << 0;
        // 14 / (ln 7 - ln 6) = 14 / 0.154 = 90.8. The expected 90 shows that the fraction is
        // dropped, not rounded.
        QTest::newRow("just above contrast") << 7 << 90;
    }
    void reshapeDeepInside()
    {
        QFETCH(int, value);
        QFETCH(int, expected);
        auto image = uniformImage(value);
        maskRectangle(image.get(), QRectF(40, 30, 60, 50), 8);
        ovImagaePreprocessor(image.get()).applyMaskTools();
        QCOMPARE(at(image.get(), 70, 55), expected);
    }

    // Own outline with a band of 4 px: changes reach 4 px outside the outline, every pixel deeper
    // than 4 px inside gets the target, and the rest of the image is untouched.
    void reshapeBandAndOutside()
    {
        auto image = uniformImage(100);
        auto* tool = maskRectangle(image.get(), QRectF(40, 30, 60, 50), 8);
        cv::Mat before = image->mat8().clone();
        ovImagaePreprocessor(image.get()).applyMaskTools();
        const cv::Mat after = image->mat8();
        // The working rectangle is the outline grown by the offsets: columns 32..107, rows 22..87.
        cv::Mat outside = after != before;
        // Clearing the permitted area leaves just the differences that must not exist. With an
        // offset of 8 it measures 60 + 16 by 50 + 16.
        outside(cv::Rect(32, 22, 76, 66)).setTo(0);
        QCOMPARE(cv::countNonZero(outside), 0);
        // The outline spans x = 40..100, so with the band of 4 px the plateau covers about 44..96;
        // 46..94 stays 2 px clear of both ends. 71 is the level for 100 in reshapeDeepInside.
        for (int x = 46; x <= 94; ++x)
            QCOMPARE(at(image.get(), x, 55), 71);
        QVERIFY(at(image.get(), 38, 55) < 100); // 2 px outside, in the outer band
        // Column 33 still lies in the working rectangle, which starts at 32, so the band and not
        // that rectangle limits the change. Row 23 in the next check does the same at the top.
        QCOMPARE(at(image.get(), 33, 55), 100); // 7 px outside
        QCOMPARE(at(image.get(), 70, 23), 100);
        // The overlay shows the applied region; an ordinary image hides the mask tool.
        QCOMPARE(tool->overlayPolygons().size(), 1);
        QCOMPARE(tool->overlayPolygons().first().boundingRect(), QRectF(40, 30, 60, 50));
        QVERIFY(!tool->isVisible());
        QCOMPARE(image->originalMat().at<uchar>(55, 70), uchar(100));
    }

    void maskToolStaysVisibleOnTemplate()
    {
        auto image = uniformImage(100, ovImage::KindTemplate);
        auto* tool = maskRectangle(image.get(), QRectF(40, 30, 60, 50), 8);
        ovImagaePreprocessor(image.get()).applyMaskTools();
        QCOMPARE(at(image.get(), 70, 55), 71);
        QVERIFY(tool->isVisible());
    }

    // Each row breaks one condition, and a tool that breaks it is left out as a whole rather than
    // cut to fit the image.
    void skippedTools_data()
    {
        QTest::addColumn<QRectF>("outline");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("usage");
        QTest::newRow("mask bit with another") << QRectF(40, 30, 60, 50) << 0 << 0x41;
        // 8 - 8 = 0: a working rectangle that starts on column 0 is already refused, without
        // passing the edge.
        QTest::newRow("touches the left edge") << QRectF(8, 30, 60, 50) << 8 << 64;
        QTest::newRow("touches the top edge") << QRectF(40, 5, 60, 50) << 5 << 64;
        // 100 + 59 = 159, the last column of an image 160 px wide. The row below does the same
        // with 60 + 59 = 119, the last of 120 rows.
        QTest::newRow("reaches the last column") << QRectF(100, 30, 59, 50) << 0 << 64;
        QTest::newRow("reaches the last row") << QRectF(40, 60, 60, 59) << 0 << 64;
        QTest::newRow("five pixels wide") << QRectF(40, 30, 5, 50) << 0 << 64;
    }
    void skippedTools()
    {
        QFETCH(QRectF, outline);
        QFETCH(int, offset);
        QFETCH(int, usage);
        auto image = uniformImage(100);
        auto* tool = maskRectangle(image.get(), outline, offset);
        tool->setUsage(usage);
        ovImagaePreprocessor(image.get()).applyMaskTools();
        QCOMPARE(cv::countNonZero(image->mat8() != 100), 0);
        QVERIFY(tool->overlayPolygons().isEmpty());
    }

    void circleToolAppliesSeventyTwoPoints()
    {
        auto image = uniformImage(100);
        auto* tool = ovTestTool::circle(3, QPointF(80, 60), 20);
        tool->setUsage(64);
        ovbInspection::instance()->applyDefaultMaskParameters(tool);
        tool->setProperty("MaskAutoShape", false);
        tool->setProperty("MaskOffsetLeft", 6);
        tool->setProperty("MaskOffsetTop", 6);
        tool->setProperty("MaskOffsetRight", 6);
        tool->setProperty("MaskOffsetBottom", 6);
        placeOnImage(tool, image.get());
        ovImagaePreprocessor(image.get()).applyMaskTools();
        QCOMPARE(tool->overlayPolygons().size(), 1);
        const QPolygonF applied = tool->overlayPolygons().first();
        QCOMPARE(applied.size(), 72);
        // 72 points make steps of 5 degrees, and the first lies at angle 0: 80 + 20 = 100 on the
        // centre's height.
        QCOMPARE(applied.first(), QPointF(100, 60));
        QCOMPARE(at(image.get(), 80, 60), 71);
        // The region runs from 54 to 106 across and from 34 to 86 down, so (58, 38) is inside it,
        // but it lies 31 px from the centre of a circle of radius 20.
        QCOMPARE(at(image.get(), 58, 38), 100); // corner of the region, far outside the circle
    }

    // With the automatic shape a polygon keeps its own outline and is moved onto the found part.
    void polygonAttachesToFoundObject_data()
    {
        QTest::addColumn<QString>("attach");
        QTest::addColumn<QPointF>("topLeft");
        // The found part spans 50..89 by 40..69, so its centre is (69.5, 54.5), and the polygon is
        // 10 x 10. Attached left, its x is 50 and its y is 54.5 - 5 = 49.5.
        QTest::newRow("left, centred vertically") << "MaskAttachLeft" << QPointF(50, 49.5);
        QTest::newRow("right") << "MaskAttachRight" << QPointF(79, 49.5);
        QTest::newRow("top, centred horizontally") << "MaskAttachTop" << QPointF(64.5, 40);
        QTest::newRow("bottom") << "MaskAttachBottom" << QPointF(64.5, 59);
        QTest::newRow("centre") << "MaskAttachCenter" << QPointF(64.5, 49.5);
    }
    void polygonAttachesToFoundObject()
    {
        QFETCH(QString, attach);
        QFETCH(QPointF, topLeft);
        auto image = boardWithPart();
        auto* tool = ovTestTool::polygon(polygonOf({{70, 50}, {80, 50}, {80, 60}, {70, 60}}));
        tool->setUsage(64);
        ovbInspection::instance()->applyDefaultMaskParameters(tool);
        tool->setProperty("MaskBlackObject", true);
        tool->setProperty("MaskAutoThreshold", false);
        tool->setProperty("MaskThreshold", 100);
        // Cleared before the row's flag is set. In the other order the centre row, which sets this
        // same property, would end with it off.
        tool->setProperty("MaskAttachCenter", false);
        tool->setProperty(attach.toLatin1().constData(), true);
        // 30 px on each side widen the polygon of 70..80 by 50..60 to 40..110 by 20..90, enough to
        // hold the whole part with some board around it.
        for (const char* name : {"MaskOffsetTop", "MaskOffsetLeft", "MaskOffsetBottom", "MaskOffsetRight"})
            tool->setProperty(name, 30);
        placeOnImage(tool, image.get());
        ovImagaePreprocessor(image.get()).applyMaskTools();
        QCOMPARE(tool->overlayPolygons().size(), 2);
        const QPolygonF found = tool->overlayPolygons().at(0);
        const QPolygonF applied = tool->overlayPolygons().at(1);
        // The contour runs through pixel centres: columns 50..89 give a width of 39, not 40, and
        // rows 40..69 a height of 29.
        QCOMPARE(found.boundingRect(), QRectF(50, 40, 39, 29));
        QCOMPARE(found.first(), found.last());
        QCOMPARE(applied.boundingRect(), QRectF(topLeft, QSizeF(10, 10)));
    }

    void otherToolsApplyTheFoundObject()
    {
        auto image = boardWithPart();
        auto* tool = ovTestTool::rectangle(QRectF(60, 45, 20, 20));
        tool->setUsage(64);
        ovbInspection::instance()->applyDefaultMaskParameters(tool);
        tool->setProperty("MaskBlackObject", true);
        tool->setProperty("MaskAutoThreshold", false);
        tool->setProperty("MaskThreshold", 100);
        tool->setProperty("MaskBorder", 2);
        for (const char* name : {"MaskOffsetTop", "MaskOffsetLeft", "MaskOffsetBottom", "MaskOffsetRight"})
            tool->setProperty(name, 20);
        placeOnImage(tool, image.get());
        ovImagaePreprocessor(image.get()).applyMaskTools();
        QCOMPARE(tool->overlayPolygons().size(), 2);
        // A rectangle tool takes over the found outline, so both overlays are equal; in
        // polygonAttachesToFoundObject they differ.
        QCOMPARE(tool->overlayPolygons().at(1), tool->overlayPolygons().at(0));
        // The part's inside (value 40) is pushed to its target level.
        const int target = static_cast<int>(40 * 2 / (std::log(40.0) - std::log(6.0)));
        // 80 / (ln 40 - ln 6) = 80 / 1.897 = 42.2, so the target is 42, just 2 above the part's
        // original grey.
        QCOMPARE(at(image.get(), 70, 55), target);
        QCOMPARE(at(image.get(), 45, 100), 200);
    }

    void noObjectFoundLeavesImage()
    {
        auto image = uniformImage(200);
        auto* tool = ovTestTool::rectangle(QRectF(40, 30, 60, 50));
        tool->setUsage(64);
        ovbInspection::instance()->applyDefaultMaskParameters(tool);
        tool->setProperty("MaskBlackObject", true);
        tool->setProperty("MaskAutoThreshold", false);
        // At 200 no pixel falls below 100, so there is no dark object to find. The tool does not
        // fall back to its own outline then.
        tool->setProperty("MaskThreshold", 100);
        placeOnImage(tool, image.get());
        ovImagaePreprocessor(image.get()).applyMaskTools();
        QCOMPARE(cv::countNonZero(image->mat8() != 200), 0);
        QVERIFY(tool->overlayPolygons().isEmpty());
    }

    void runningTwiceEqualsOnce()
    {
        auto image = boardWithPart();
        auto* tool = ovTestTool::rectangle(QRectF(60, 45, 20, 20));
        tool->setUsage(64);
        ovbInspection::instance()->applyDefaultMaskParameters(tool);
        tool->setProperty("MaskBlackObject", true);
        for (const char* name : {"MaskOffsetTop", "MaskOffsetLeft", "MaskOffsetBottom", "MaskOffsetRight"})
            tool->setProperty(name, 20);
        auto* overlap = ovTestTool::rectangle(QRectF(20, 20, 40, 40));
        overlap->setProperty("MT_Usage", QStringLiteral("Overlapping Tool"));
        overlap->setProperty("OL_RemoveSmallRadius", true);
        overlap->setProperty("OL_SmallRadius", 5);
        placeOnImage(tool, image.get());
        placeOnImage(overlap, image.get());
        ovImagaePreprocessor(image.get()).process();
        const cv::Mat once = image->mat8().clone();
        // Guards the test: if process() changed nothing, the comparison of the two runs would hold
        // without proving anything.
        QVERIFY(cv::countNonZero(once != image->originalMat()) > 0);
        // A new preprocessor starts from the loaded pixels again. Run on the earlier result, it
        // would reshape grey levels a second time.
        ovImagaePreprocessor(image.get()).process();
        QVERIFY(ovTest::sameMat(image->mat8(), once));
    }

    void autoPolygonFollowsThePart_data()
    {
        QTest::addColumn<bool>("convex");
        QTest::newRow("convex hull") << true;
        QTest::newRow("contour points") << false;
    }
    void autoPolygonFollowsThePart()
    {
        QFETCH(bool, convex);
        auto image = boardWithPart();
        auto* tool = ovTestTool::polygon(polygonOf({{45, 35}, {95, 35}, {95, 75}, {45, 75}}));
        tool->setUsage(64);
        ovbInspection::instance()->applyDefaultMaskParameters(tool);
        tool->setProperty("MaskBlackObject", true);
        tool->setProperty("MaskAutoThreshold", false);
        tool->setProperty("MaskThreshold", 100);
        tool->setProperty("MaskConvexEstimation", convex);
        placeOnImage(tool, image.get());
        ovImagaePreprocessor(image.get()).autoPolygon(tool);
        const QPolygonF outline = tool->outlineInParent();
        QCOMPARE(outline.boundingRect(), QRectF(50, 40, 39, 29));
        QCOMPARE(outline.first(), outline.last());
        QVERIFY(tool->centerPoint());
        // The centre handle is put on the first outline point, not in the middle of the shape.
        QCOMPARE(tool->centerPosInParent(), outline.first());
    }

    void autoPolygonIgnoresOtherTools()
    {
        auto image = boardWithPart();
        auto* rect = ovTestTool::rectangle(QRectF(45, 35, 50, 40));
        rect->setUsage(64);
        auto* polygon = ovTestTool::polygon(polygonOf({{45, 35}, {95, 35}, {95, 75}, {45, 75}}));
        // The rectangle has the right usage but the wrong kind, the polygon the right kind but a
        // further usage bit; each misses one of the two conditions.
        polygon->setUsage(0x41);
        placeOnImage(rect, image.get());
        placeOnImage(polygon, image.get());
        ovImagaePreprocessor preprocessor(image.get());
        preprocessor.autoPolygon(rect);
        preprocessor.autoPolygon(polygon);
        QCOMPARE(rect->points().size(), 4);
        QCOMPARE(polygon->outlineInParent().boundingRect(), QRectF(45, 35, 50, 40));
    }

    // --- overlapping tools

    // Small dark dots survive the small-radius step, a large dark disc becomes background.
    void smallRadiusKeepsSmallStructures()
    {
        cv::Mat pixels(160, 160, CV_8UC1, cv::Scalar(200));
        cv::circle(pixels, cv::Point(50, 50), 2, cv::Scalar(40), cv::FILLED);
        cv::circle(pixels, cv::Point(100, 100), 25, cv::Scalar(40), cv::FILLED);
        auto image = std::make_unique<ovImage>(pixels, QStringLiteral("board"));
        auto* tool = ovTestTool::rectangle(QRectF(40, 40, 90, 90));
        tool->setProperty("MT_Usage", QStringLiteral("Overlapping Tool"));
        tool->setProperty("OL_RemoveSmallRadius", true);
        tool->setProperty("OL_SmallRadius", 5);
        placeOnImage(tool, image.get());
        ovImagaePreprocessor(image.get()).applyOverlappingTools();
        // Inversion turns the dot's 40 into 215 and the board's 200 into 55. Taking that board
        // level off leaves about 160, and the factor 1.5 seen in overlapSteps makes it about 240.
        QVERIFY(at(image.get(), 50, 50) > 150);
        QVERIFY(at(image.get(), 100, 100) < 30);
        QVERIFY(at(image.get(), 130, 60) < 30);
        // Outside the tool's rectangle with its 20 px margin nothing changes.
        QCOMPARE(at(image.get(), 10, 10), 200);
        QCOMPARE(at(image.get(), 155, 155), 200);
    }

    void overlapSteps_data()
    {
        QTest::addColumn<bool>("small");
        QTest::addColumn<int>("smallRadius");
        QTest::addColumn<bool>("big");
        QTest::newRow("both off") << false << 10 << false;
        QTest::newRow("large only, divisor 1") << false << 10 << true;
        QTest::newRow("large only, radius 0 counts as 10") << false << 0 << true;
        QTest::newRow("large only, divisor 2") << false << 20 << true;
        // 4 / 10 = 0.4 as the divisor, so the large step brightens by 2.5.
        QTest::newRow("small then large") << true << 4 << true;
    }
    void overlapSteps()
    {
        QFETCH(bool, small);
        QFETCH(int, smallRadius);
        QFETCH(bool, big);
        const cv::Mat pixels = ovTest::makeDiscGrid(100, 100, CV_8UC1, 3, 3, 6, 190, 60, 4.0, 3);
        auto image = std::make_unique<ovImage>(pixels, QStringLiteral("board"));
        auto* tool = ovTestTool::rectangle(QRectF(30, 30, 40, 40));
        tool->setProperty("MT_Usage", QStringLiteral("Overlapping Tool"));
        tool->setProperty("OL_RemoveSmallRadius", small);
        tool->setProperty("OL_SmallRadius", smallRadius);
        tool->setProperty("OL_RemoveBigRadius", big);
        tool->setProperty("OL_BigRadius", 15);
        placeOnImage(tool, image.get());
        ovImagaePreprocessor(image.get()).applyOverlappingTools();

        // The same steps by hand on the region (robot region with its 20 px margin).
        cv::Mat expected = pixels.clone();
        // 30 - 20 = 10 and 40 + 2 * 20 = 80. roi is a view into expected, so what is written to it
        // lands in expected.
        cv::Mat roi = expected(cv::Rect(10, 10, 80, 80));
        if (small)
        {
            cv::Mat fg = 255 - roi, bg;
            QVERIFY(ovBackgroundSubtracter().subtractBackground(fg, bg, smallRadius, 0, 255));
            cv::Mat scaled;
            fg.convertTo(scaled, CV_8U, 1.5);
            // copyTo fills the existing buffer because size and type match. Assigning scaled to
            // roi would just redirect the view and leave expected unchanged.
            scaled.copyTo(roi);
        }
        if (big)
        {
            // With both steps on, roi already holds the small step's result, and that result is
            // inverted again here, so the order of the two steps matters.
            cv::Mat fg = 255 - roi, bg;
            QVERIFY(ovBackgroundSubtracter().subtractBackground(fg, bg, 15, 0, 255));
            // An empty kernel means 3 x 3 in OpenCV. Three erosions and then three dilations
            // remove bright structures less than 7 px wide.
            cv::morphologyEx(fg, fg, cv::MORPH_OPEN, cv::Mat(), cv::Point(-1, -1), 3);
            // The divisor comes from the small radius even when the small step is off; 10 gives 1
            // and 20 gives 2. Dividing by 10.0 keeps the fraction.
            const double divisor = smallRadius < 1 ? 1.0 : smallRadius / 10.0;
            cv::Mat scaled;
            fg.convertTo(scaled, CV_8U, 1.0 / divisor);
            scaled.copyTo(roi);
        }
        QVERIFY(ovTest::sameMat(image->mat8(), expected));
        if (!small && !big)
            QVERIFY(ovTest::sameMat(image->mat8(), pixels));
    }

    void onlyOverlappingToolsAreUsed()
    {
        auto image = uniformImage(100);
        auto* mask = ovTestTool::rectangle(QRectF(40, 30, 60, 50));
        mask->setProperty("MT_Usage", QStringLiteral("Mask Tool"));
        // The overlap settings are on for the mask tool too, so its usage alone keeps it out.
        mask->setProperty("OL_RemoveSmallRadius", true);
        mask->setProperty("OL_SmallRadius", 5);
        ovTextItem_Annotation* label = mask->addAnnotation(QStringLiteral("Area"), false);
        label->show();
        placeOnImage(mask, image.get());
        // With the margin the region would start at 2 - 20 = -18, so it has to be cut to the
        // image. It ends at 26, far from the mask tool's probe at (70, 55).
        auto* overlap = ovTestTool::rectangle(QRectF(2, 2, 4, 4));
        overlap->setProperty("MT_Usage", QStringLiteral("Overlapping Tool"));
        overlap->setProperty("OL_RemoveSmallRadius", true);
        overlap->setProperty("OL_SmallRadius", 5);
        ovTextItem_Annotation* hidden = overlap->addAnnotation(QStringLiteral("Area"), false);
        hidden->show();
        placeOnImage(overlap, image.get());
        ovImagaePreprocessor(image.get()).applyOverlappingTools();
        // The mask-role tool is no overlapping tool and keeps its annotation; the overlapping
        // tool's region (with margin) is changed and its annotation hidden.
        QVERIFY(label->isVisible());
        QVERIFY(!hidden->isVisible());
        QCOMPARE(at(image.get(), 70, 55), 100);
        QVERIFY(at(image.get(), 3, 3) != 100);
    }

    // Radii from a template are kept to a size the region can use.
    void hugeRadiusIsClamped()
    {
        cv::Mat roi = ovTest::makeDiscGrid(60, 60, CV_8UC1, 2, 2, 5, 190, 60);
        ovOverlapParameters p;
        p.removeSmall = true;
        // Both radii are unusable for a 60 x 60 region, one far too large and one negative, and
        // the call still has to succeed.
        p.smallRadius = 2000000000;
        p.removeBig = true;
        p.bigRadius = -5;
        QVERIFY(ovImagePreprocessing::removeOverlaps(roi, p));
        cv::Mat wrongType(10, 10, CV_16UC1);
        QVERIFY(!ovImagePreprocessing::removeOverlaps(wrongType, p));
    }

    void catmullRomCurve()
    {
        QVERIFY(ovImagePreprocessing::catmullRomCurve(QPolygonF()).isEmpty());
        const QPolygonF line = polygonOf({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
        const QPolygonF curve = ovImagePreprocessing::catmullRomCurve(line);
        QCOMPARE(curve.size(), 60);
        QCOMPARE(curve.first(), QPointF(0, 0));
        for (const QPointF& p : curve)
            QVERIFY(std::fabs(p.y()) < 1e-9);
        // The weights sum to 1 and pass through the inner control points.
        QCOMPARE(ovImagePreprocessing::catmullRom({0, 0}, {1, 1}, {2, 4}, {3, 9}, 0.0), QPointF(1, 1));
        // Parameter 0 gives the second point and 1 the third, so neighbouring segments meet
        // without a gap.
        QCOMPARE(ovImagePreprocessing::catmullRom({0, 0}, {1, 1}, {2, 4}, {3, 9}, 1.0), QPointF(2, 4));
    }
};

// The .moc file is included below the class because Q_OBJECT in a .cpp file needs its generated
// code compiled in this same unit, after the class definition.
OV_TEST_MAIN(tst_Preprocessor)
#include "tst_preprocessor.moc"
