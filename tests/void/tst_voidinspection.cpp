// Void inspection of the ROIs and robots of an image: voids and result properties written back,
// NG texts, the image's flags and signals, the grouping tools, the mask tools, the balls of a
// BGA robot, the binary result image and the defect layer.
#include "ovLogCatcher.h"
#include "ovPictureGate.h"
#include "ovPoolGate.h"
#include "ovTestSupport.h"

#include "../bga/bgaTestBoard.h"

#include "base/ovSettings.h"
#include "board/engine/ovVoidAdapter.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovVoid.h"
#include "mtbase/ovDefectCondition.h"
#include "mtbase/ovHelper_ImageLayer.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/ovMT_Circle.h"
#include "mtools/ovMT_Polygon.h"
#include "mtools/ovMT_Rectangle.h"
#include "void/ovVoidInspector.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QSignalSpy>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

// Makes cv::Mat a type QVariant can carry, which QTest::addColumn and QFETCH need for the
// "transform" column. It has to stand at global scope, ahead of the first use as a column type.
Q_DECLARE_METATYPE(cv::Mat)

namespace {
// An image with its tools, deleted together.
struct Picture
{
    std::unique_ptr<ovImage> image;

    // The image belongs to the unique_ptr, while the tools are raw pointers in the image's own
    // list. Tests therefore create tools with new, pass them to add() and do not delete them.
    explicit Picture(const cv::Mat& pixels, const QString& name = QStringLiteral("voids.tif"))
        : image(std::make_unique<ovImage>(pixels, name))
    {}
    // The body runs before the member image is destroyed, so the list is still there to walk. It
    // is emptied after the deletion so that the image is not destroyed while holding dangling
    // pointers.
    ~Picture()
    {
        qDeleteAll(image->measurementTools());
        image->measurementTools().clear();
    }
    // Returns the concrete type it was given, so a test can go on calling circle or rectangle
    // methods without a cast. The tool is tied to the image and finished before it enters the list
    // the inspector reads.
    template <typename Tool> Tool* add(Tool* tool)
    {
        tool->setImage(image.get());
        if (!tool->isFinished())
            tool->setFinished();
        image->measurementTools().append(tool);
        return tool;
    }
};

// Parameters that leave the grey values as they are: no blur, no flattening, fixed threshold.
void plainSettings(ovVoidInspector& inspector, int threshold = 150)
{
    // This is a reference to the inspector's own settings, so the changes take effect in place.
    // The tests call this before applyParametersToROI, which carries the settings on to a tool.
    // The default threshold of 150 lies midway between the background of 100 and the voids of 200
    // that most images here use.
    ovVoidSettings& s = inspector.settings();
    s.smoothSize = 0;
    s.useFlattening = false;
    s.thresholdAuto = false;
    s.threshold = threshold;
    s.defectIsWhite = true;
}

ovMT_Circle* newCircle(double cx, double cy, double r)
{
    auto* c = new ovMT_Circle;
    c->setCircle(cx, cy, r, r, 0);
    return c;
}

ovMT_Rectangle* newRectangle(double x, double y, double w, double h)
{
    auto* r = new ovMT_Rectangle;
    r->setRect(x, y, w, h, false);
    return r;
}

int pixelsOf(const cv::Mat& mask)
{
    return cv::countNonZero(mask);
}

// Builds a condition on a single measure. The criterion is the index into use, minimum and
// maximum, so it must lie below MeasureCount. A bound of -1 is the value the unused measures get
// too, as in the Height condition 10, -1.
ovDefectCondition* condition(int criterion, double lower, double upper)
{
    auto* c = new ovDefectCondition;
    for (int j = 0; j < ovDefectCondition::MeasureCount; ++j)
    {
        c->minimum[j] = -1;
        c->maximum[j] = -1;
    }
    c->use[criterion] = true;
    c->minimum[criterion] = lower;
    c->maximum[criterion] = upper;
    return c;
}
} // namespace

// Qt Test finds the private slots through the meta-object, and a slot named like a test with _data
// added supplies its rows. As the class with Q_OBJECT sits in a .cpp file, the moc include at the
// end is needed.
class tst_voidinspection : public QObject
{
    Q_OBJECT

private slots:
    // QSignalSpy can record only argument types the meta-type system knows, so the pointer type is
    // registered once before the tests run.
    void initTestCase() { qRegisterMetaType<ovImage*>("ovImage*"); }
    // Runs before each test function and each data row. The settings object is shared by the whole
    // program, so a test that turns on the binary picture would otherwise make later tests write
    // files too.
    void init() { ovSettings::instance()->setProperty("Save_VoidBinaryImage", false); }

    void roisAreInspectedAndWrittenBack()
    {
        cv::Mat pixels(200, 240, CV_8UC1, cv::Scalar(100));
        // The clones matter: assigning a cv::Mat shares its pixels, and all three shapes would
        // then land in one buffer. Kept apart, each mask gives the expected area and box of its
        // own void.
        cv::Mat v1 = cv::Mat::zeros(pixels.size(), CV_8UC1), v2 = v1.clone(), v3 = v1.clone();
        cv::circle(v1, cv::Point(55, 50), 4, cv::Scalar(255), cv::FILLED);
        cv::rectangle(v2, cv::Rect(62, 62, 6, 3), cv::Scalar(255), cv::FILLED);
        cv::rectangle(v3, cv::Rect(150, 60, 5, 5), cv::Scalar(255), cv::FILLED);
        // The union of the masks is painted in one step at 200. With no blur and a threshold of
        // 150, the pixels found must be exactly the mask pixels.
        pixels.setTo(200, v1 | v2 | v3);
        Picture pic(pixels);
        ovVoidInspector inspector;
        inspector.setProcessingImage(pic.image.get());
        plainSettings(inspector);

        ovMT_Circle* circle = pic.add(newCircle(60, 55, 25));
        ovMT_Rectangle* rect = pic.add(newRectangle(130, 40, 50, 50));
        ovMT_Polygon* polygon = pic.add(new ovMT_Polygon);
        polygon->setPolygon(QPolygonF(QVector<QPointF>{{20, 120}, {90, 115}, {80, 180}, {30, 170}}));
        ovMT_Rectangle* other = pic.add(newRectangle(120, 120, 40, 40));
        other->setUsage(0x21); // void and board inspection: not a void ROI
        // Comes before the properties set below, so that the values particular to one ROI have the
        // last word over the common parameters.
        for (ovMTBase* tool : pic.image->measurementTools())
            inspector.applyParametersToROI(tool);
        // The circle is NG with two or more voids (single condition); the rectangle has a list of
        // conditions whose width range 4..5 catches its 5-pixel-wide void.
        circle->setProperty("DefectUseTotalVoidsCount", true);
        // The circle holds exactly two voids, so this also checks that the lower bound itself
        // counts as NG.
        circle->setProperty("DefectMinVoidsCount", 2);
        circle->setProperty("DefectMaxVoidsCount", 10);
        circle->setProperty("DefectUseLabelCount", true);
        circle->setProperty("DefectLabelCount", QStringLiteral("Voids: "));
        // The void v3 is 5 x 5. Its width of 5 meets the upper bound of 4..5 and is NG, while its
        // height of 5 stays under the 10 of the second condition and is GOOD.
        rect->addDefectCondition(condition(ovDefectCondition::Width, 4, 5));
        rect->addDefectCondition(condition(ovDefectCondition::Height, 10, -1));
        rect->setProperty("DefectConditionCount", 2);

        // The spies must exist before the inspection, as they count only what is emitted after
        // their construction. They listen to the shared image manager, not to this inspector
        // alone.
        QSignalSpy status(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigImageStatusChanged);
        QSignalSpy inspected(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigImageInspected);
        inspector.inspectRois(pic.image->measurementTools(), true);

        QCOMPARE(circle->voids().size(), 2);
        const ovVoid* first = circle->voids().at(0);
        // An area is a count of pixels, not a polygon area, so it can be compared exactly with the
        // mask that was drawn.
        QCOMPARE(first->area(), double(pixelsOf(v1)));
        const cv::Rect box = cv::boundingRect(v1);
        QCOMPARE(first->rect(), QRectF(box.x, box.y, box.width, box.height));
        QCOMPARE(cv::countNonZero(first->mask()), pixelsOf(v1));
        // The 6 x 3 rectangle gives 18. The indexes rely on the order of the voids: the disc,
        // which starts at row 46, comes before the rectangle, which starts at row 62.
        QCOMPARE(circle->voids().at(1)->area(), 18.0);
        const double area = circle->property("TotalArea").toDouble();
        // The ideal area is pi * 25 * 25, about 1963. The range leaves room for how the edge of
        // the circle falls on whole pixels.
        QVERIFY(area > 1900 && area < 2000);
        // The ratio is a fraction of the ROI's pixels, not a percentage: roughly 70 void pixels
        // over 1963 give about 0.035.
        QCOMPARE(circle->property("DefectTotalRatio").toDouble(), (pixelsOf(v1) + 18.0) / area);
        QCOMPARE(circle->property("DefectNumber").toInt(), 2);
        QCOMPARE(circle->property("MTTotalPixelCount").toDouble(), area);
        QVERIFY(circle->property("IsDefect").toBool());
        QCOMPARE(circle->property("ngStrType").toString(), QStringLiteral("Void"));
        QCOMPARE(circle->borderColor(), QColor(Qt::red));
        QCOMPARE(ovVoidParameters::voidAnnotation(circle)->toPlainText(), QStringLiteral("Voids: 2"));

        QCOMPARE(rect->voids().size(), 1);
        QVERIFY(rect->property("IsDefect").toBool());
        // The trailing blank is part of the text, and the comparison is exact.
        QCOMPARE(rect->voids().at(0)->ngText(), QStringLiteral("Width "));
        QVERIFY(rect->voids().at(0)->isNG());
        QCOMPARE(ovVoidParameters::voidAnnotation(rect)->toPlainText(),
                 QStringLiteral("Condition 1 : Width = NG  \nCondition 2 : Height = GOOD  "));
        QCOMPARE(rect->conditionResults(), QList<bool>{true});

        QCOMPARE(polygon->voids().size(), 0);
        QVERIFY(!polygon->property("IsDefect").toBool());
        QCOMPARE(polygon->borderColor(), QColor(Qt::green));
        // The property is not merely false but absent, which shows that the inspector left this
        // tool alone although it was in the list and had received parameters.
        QVERIFY(!other->property("IsInspect").isValid());

        QVERIFY(pic.image->isVoidInspected());
        QVERIFY(pic.image->isVoidDefective());
        // One signal stands for the whole list. Three inspected ROIs do not give three signals.
        QCOMPARE(status.count(), 1);
        QCOMPARE(inspected.count(), 1);

        // Inspecting again replaces the results instead of adding to them.
        inspector.inspectRois(pic.image->measurementTools(), false);
        // Results that were added to the old ones would give 4 here, and the condition results
        // below would read true, true.
        QCOMPARE(circle->voids().size(), 2);
        QCOMPARE(rect->conditionResults(), QList<bool>{true});
        // An empty list changes nothing.
        inspector.inspectRois({}, true);
        // The two runs over the ROIs gave one signal each, the second one although its flag was
        // false. The run over the empty list gave none although its flag was true.
        QCOMPARE(status.count(), 2);
    }

    void unreadableFilterBoundIsAnError()
    {
        cv::Mat pixels(100, 100, CV_8UC1, cv::Scalar(100));
        pixels(cv::Rect(45, 45, 4, 4)).setTo(200);
        Picture pic(pixels);
        ovVoidInspector inspector;
        inspector.setProcessingImage(pic.image.get());
        plainSettings(inspector);
        ovMT_Circle* circle = pic.add(newCircle(50, 50, 20));
        inspector.applyParametersToROI(circle);
        circle->setProperty("VI_VOIDFILTER_Enabled", true);
        // A lone point cannot be read as a number. The ROI must then be left without a result, as
        // ignoring the bound would give a verdict under a filter nobody asked for.
        circle->setProperty("VI_VOIDFILTER_MAX", QStringLiteral("."));
        // Created before the inspection so that the message is caught while the inspector reports
        // it.
        ovLogCatcher log;
        inspector.inspectRois(pic.image->measurementTools(), true);
        // The image does hold a bright 4 x 4 square inside the circle, so an empty list means the
        // inspection stopped, not that there was nothing to find.
        QVERIFY(circle->voids().isEmpty());
        QVERIFY(!circle->property("IsInspect").toBool());
        bool reported = false;
        // levels and texts run in parallel, so the level of 2 and the wording are required of the
        // same entry.
        for (int i = 0; i < log.texts.size(); ++i)
            reported = reported || (log.levels[i] == 2 && log.texts[i].contains(QStringLiteral("not a number")));
        QVERIFY(reported);
        // "--" opens the side.
        circle->setProperty("VI_VOIDFILTER_MAX", QStringLiteral("--"));
        // The square has 4 x 4 = 16 pixels, exactly the lower bound, which therefore still lets it
        // through.
        circle->setProperty("VI_VOIDFILTER_MIN", QStringLiteral("16"));
        inspector.inspectRois(pic.image->measurementTools(), true);
        QCOMPARE(circle->voids().size(), 1);
    }

    void imageVerdictIsEveryGroupAndUngroupedRoi_data()
    {
        // The column names and types must match the QFETCH lines of the test, since they are
        // looked up by name at run time.
        QTest::addColumn<int>("groupedVoid");
        QTest::addColumn<int>("outsideVoid");
        QTest::addColumn<bool>("groupNg");
        QTest::addColumn<bool>("imageNg");
        // The group is NG for a void of 30 pixels or more; each member alone is GOOD below 20.
        QTest::newRow("all good") << 3 << 0 << false << false;
        // Each half is drawn with 4 x 4 = 16 pixels, under 20, but together they make 32 and reach
        // the group's 30.
        QTest::newRow("members good, merged voids NG") << 4 << 0 << true << true;
        // The halves make 2 * 3 * 4 = 24 pixels, under the group's 30, while the void outside has
        // 5 x 5 = 25 and reaches the ROI's 20.
        QTest::newRow("group good, an ROI outside NG") << 3 << 5 << false << true;
    }

    void imageVerdictIsEveryGroupAndUngroupedRoi()
    {
        QFETCH(int, groupedVoid);
        QFETCH(int, outsideVoid);
        QFETCH(bool, groupNg);
        QFETCH(bool, imageNg);
        cv::Mat pixels(160, 260, CV_8UC1, cv::Scalar(100));
        // Two neighbouring members, each with a void of groupedVoid x 4 pixels at their common
        // border: in the group they are one void.
        pixels(cv::Rect(50 - groupedVoid, 40, groupedVoid, 4)).setTo(200);
        pixels(cv::Rect(50, 40, groupedVoid, 4)).setTo(200);
        if (outsideVoid > 0)
            pixels(cv::Rect(200, 40, outsideVoid, 5)).setTo(200);
        Picture pic(pixels);
        ovVoidInspector inspector;
        inspector.setProcessingImage(pic.image.get());
        plainSettings(inspector);
        QList<ovMTBase*> rois;
        // The first two lie inside the group, which spans x from 10 to 100. The third starts at
        // 190 and stays ungrouped, though the evaluation tool encloses all three.
        for (double x : {20.0, 51.0, 190.0})
        {
            ovMT_Rectangle* r = pic.add(newRectangle(x, 30, 30, 30));
            inspector.applyParametersToROI(r);
            r->setProperty("DefectUseArea", true);
            r->setProperty("DefectMinArea", 20);
            // "--" leaves the upper side open, so the area has only a lower bound.
            r->setProperty("DefectMaxArea", QStringLiteral("--"));
            rois << r;
        }
        ovMT_Rectangle* group = pic.add(newRectangle(10, 20, 90, 60));
        group->setUsage(MT_USAGE_VOID_RESULTS_GROUPING);
        inspector.applyParametersToROI(group);
        // Switched off after the parameters are applied, so that the merged area alone decides the
        // group's verdict.
        group->setProperty("DefectUseTotalVoidsCount", false);
        group->setProperty("DefectUseArea", true);
        group->setProperty("DefectMinArea", 30);
        group->setProperty("DefectMaxArea", QStringLiteral("--"));
        ovMT_Rectangle* evaluation = pic.add(newRectangle(5, 10, 250, 100));
        evaluation->setUsage(MT_USAGE_MT_EVALUATION_GROUPING);

        inspector.inspectRois(pic.image->measurementTools(), true);
        QCOMPARE(group->property("IsDefect").toBool(), groupNg);
        QCOMPARE(group->property("AdditionalShowInfo").toString(),
                 groupNg ? QStringLiteral("NG") : QStringLiteral("GOOD"));
        QCOMPARE(pic.image->isVoidDefective(), imageNg);
        // The members' voids moved to the group: one merged void of both members' pixels.
        QVERIFY(rois[0]->voids().isEmpty());
        QVERIFY(rois[1]->voids().isEmpty());
        QCOMPARE(group->voids().size(), 1);
        // Two halves of 4 rows each give 8 pixels per column of width, so a width of 4 gives 32.
        QCOMPARE(group->voids().at(0)->area(), 8.0 * groupedVoid);
        // An NG of the group is not handed down to its member: in the second row the group is NG
        // and this ROI still is not.
        QVERIFY(!rois[0]->property("IsDefect").toBool());
        QCOMPARE(rois[0]->property("GroupID").toInt(), group->id());
        // The evaluation tool is not NG for a group's NG. In the second row the image is NG
        // through the group and this reads GOOD; in the third the ungrouped ROI makes it NG.
        QCOMPARE(evaluation->property("AdditionalShowInfo").toString(),
                 imageNg && !groupNg ? QStringLiteral("NG") : QStringLiteral("GOOD"));
    }

    void maskToolsForceVoidAndNoVoid()
    {
        cv::Mat pixels(120, 160, CV_8UC1, cv::Scalar(100));
        pixels(cv::Rect(40, 40, 6, 6)).setTo(200); // under a "no void" mask
        pixels(cv::Rect(80, 50, 4, 4)).setTo(200); // left alone
        Picture pic(pixels);
        ovVoidInspector inspector;
        inspector.setProcessingImage(pic.image.get());
        plainSettings(inspector);
        ovMT_Rectangle* roi = pic.add(newRectangle(20, 20, 100, 80));
        inspector.applyParametersToROI(roi);
        ovMT_Rectangle* noVoid = pic.add(newRectangle(35, 35, 15, 15));
        // The mask covers the bright 6 x 6 square with a margin on each side. The mask tools get
        // just a usage and no parameters of their own.
        noVoid->setUsage(MT_USAGE_MASK_NO_VOID);
        ovMT_Circle* isVoid = pic.add(newCircle(60, 80, 5));
        isVoid->setUsage(MT_USAGE_MASK_VOID);
        inspector.inspectRois(pic.image->measurementTools(), true);
        // Without the masks there would also be two voids, the bright squares, so the position and
        // area checked below are what tells the cases apart.
        QCOMPARE(roi->voids().size(), 2);
        QCOMPARE(roi->voids().at(0)->rect().topLeft(), QPointF(80, 50));
        // The forced void is the circle's disc, dark as it is.
        cv::Mat disc = cv::Mat::zeros(pixels.size(), CV_8UC1);
        cv::circle(disc, cv::Point(60, 80), 5, cv::Scalar(255), cv::FILLED);
        // The disc's pixels are at 100, under the threshold of 150, so this void can come only
        // from the mask tool. The expected count is drawn with the same centre and radius.
        QCOMPARE(roi->voids().at(1)->area(), double(pixelsOf(disc)));
        QCOMPARE(noVoid->borderColor(), QColor(Qt::cyan));
        // The point lies in the bright square under the "no void" mask. The defect mask still
        // holds 255 there, so a set pixel in it does not by itself mean that an ROI reports a
        // void.
        QCOMPARE(int(inspector.defectMask().at<uchar>(42, 42)), 255);
        QVERIFY(!noVoid->property("UseContourIndent").toBool());
    }

    void workingImagesFollowTheImageSize()
    {
        Picture small(cv::Mat(60, 60, CV_8UC1, cv::Scalar(100)));
        cv::Mat pixels(150, 200, CV_8UC1, cv::Scalar(100));
        // The void lies beyond 60 x 60, so working images left at the first size could not hold
        // it.
        pixels(cv::Rect(150, 120, 5, 5)).setTo(200);
        Picture big(pixels);
        ovVoidInspector inspector;
        inspector.setProcessingImage(small.image.get());
        // Nothing is held for an image that is only shown.
        QVERIFY(inspector.defectMask().empty());
        QVERIFY(inspector.binaryResultImage().empty());
        QVERIFY(inspector.overlay().isNull());
        plainSettings(inspector);
        // The image gets larger pixels behind the inspector's back: the masks are made again
        // before anything reads them at the new coordinates.
        small.image->setMat8(pixels);
        ovMT_Circle* circle = small.add(newCircle(152, 122, 10));
        inspector.applyParametersToROI(circle);
        // Inspects the single tool directly, without the list run the other tests use.
        inspector.inspectRoi(circle, false);
        QCOMPARE(inspector.defectMask().size(), pixels.size());
        QCOMPARE(circle->voids().size(), 1);
        // The layer is asked for explicitly before its size is read. QSize takes width first, so
        // 150 rows by 200 columns becomes 200 x 150.
        inspector.updateDefectLayer();
        QCOMPARE(inspector.overlay().size(), QSize(200, 150));
    }

    void everyBallOfABgaRobotIsInspected()
    {
        bgaTest::Board b;
        const cv::Mat clean = bgaTest::draw(b);
        bgaTest::Setup s;
        bgaTest::makeTemplate(s, clean, b.robotRect());
        QCOMPARE(s.robot->pinList().size(), b.gridRows * b.gridCols);
        // Bright voids of different sizes in every ball of the inspected board.
        cv::Mat board = clean.clone();
        std::vector<int> expected;
        for (int r = 0; r < b.gridRows; ++r)
            for (int c = 0; c < b.gridCols; ++c)
            {
                // The width cycles through 1, 2, 3 and 4 from ball to ball, and at 3 rows the
                // areas are 3, 6, 9 and 12. Neighbours differ, so a result booked on the wrong
                // ball shows up.
                const int w = 1 + (r * b.gridCols + c) % 4;
                board(cv::Rect(b.centre(r, c) - cv::Point(2, 2), cv::Size(w, 3))).setTo(170);
                expected.push_back(3 * w);
            }
        bgaTest::Inspected in;
        bgaTest::inspectCopy(in, s.robot, board);
        ovVoidInspector inspector;
        inspector.setProcessingImage(in.image.get());
        // The voids are drawn at 170 here, and the threshold is set lower than usual for the greys
        // of this board.
        plainSettings(inspector, 120);
        // The ball outlines come from a smoothed segmentation and, for a robot on whole pixels,
        // lie a pixel up and left of the balls: a band of 3 pixels keeps the board out.
        inspector.settings().useContourIndent = true;
        inspector.settings().indentThickness = 3;
        // Through the hand-off, as the BGA panel asks for it.
        QVERIFY(ovInspectionVoid::instance()->setRibbon(&inspector));
        // Must follow the settings above, including the indent, as this is the step that puts them
        // on the robot. The property set next then asks for the balls to be inspected.
        QVERIFY(ovInspectionVoid::instance()->writeVoidParameters(in.robot));
        in.robot->setProperty("IsInspectVoidsInsidePins", true);
        QVERIFY(ovInspectionVoid::instance()->inspectROI(in.robot, true));
        // The adapter is shared and outlives the local inspector, so the pointer is taken back
        // before the inspector goes away.
        ovInspectionVoid::instance()->setRibbon(nullptr);

        double voids = 0, area = 0;
        for (int r = 0; r < b.gridRows; ++r)
            for (int c = 0; c < b.gridCols; ++c)
            {
                ovPin* pin = bgaTest::pinAt(in.robot, b, r, c);
                // Returns from the test on a missing ball before the pointer is used.
                QVERIFY(pin);
                const double want = expected[static_cast<size_t>(r * b.gridCols + c)];
                QCOMPARE(pin->property("DefectTotalArea").toDouble(), want);
                QCOMPARE(pin->property("DefectNumber").toInt(), 1);
                const double ball = pin->property("MTTotalPixelCount").toDouble();
                QVERIFY2(ball > 240 && ball < 400, qPrintable(QString::number(ball)));
                QCOMPARE(pin->property("DefectTotalRatio").toDouble(), want / ball);
                voids += want;
                area += ball;
            }
        QCOMPARE(in.robot->voids().size(), b.gridRows * b.gridCols);
        // The robot's ratio is the sum of the voids over the sum of the ball areas, not the mean
        // of the balls' ratios, which would differ as soon as the balls differ in size.
        QCOMPARE(in.robot->property("DefectTotalRatio").toDouble(), voids / area);
        for (ovVoid* v : in.robot->voids())
            QVERIFY(v->pinId() > 0);
        QVERIFY(!in.robot->property("IsDefect").toBool());

        // A ball NG by its void area makes the robot NG and carries the void flag.
        in.robot->setProperty("DefectUseArea", true);
        // The bound equals the largest void. Ball (0, 3) has a width of 1 + 3 % 4 = 4, so 12
        // pixels and NG, while ball (0, 0) has 3 pixels and stays GOOD.
        in.robot->setProperty("DefectMinArea", 12);
        in.robot->setProperty("DefectMaxArea", QStringLiteral("--"));
        inspector.inspectRoi(in.robot, true);
        QVERIFY(in.robot->property("IsDefect").toBool());
        ovPin* big = bgaTest::pinAt(in.robot, b, 0, 3);
        QVERIFY(big->property("IsDefect").toBool());
        // Tested as a bit, since the flags may hold other causes beside the void.
        QVERIFY(big->statusFlags & DefectVoid);
        QVERIFY(!bgaTest::pinAt(in.robot, b, 0, 0)->property("IsDefect").toBool());
    }

    void binaryResultImageHoldsExactlyTheVoidPixels()
    {
        const QString folder = ovTest::makeTempFolder(QStringLiteral("r0"));
        cv::Mat pixels(120, 160, CV_8UC1, cv::Scalar(100));
        cv::Mat expected = cv::Mat::zeros(pixels.size(), CV_8UC1);
        cv::circle(expected, cv::Point(50, 50), 6, cv::Scalar(255), cv::FILLED);
        cv::rectangle(expected, cv::Rect(100, 60, 7, 4), cv::Scalar(255), cv::FILLED);
        // Set here so that it is painted into the image with the other shapes, then cleared again
        // once the image is made. That leaves in the expected picture just what the two ROIs can
        // report.
        expected(cv::Rect(20, 95, 3, 3)).setTo(255); // bright, but outside every ROI
        pixels.setTo(200, expected);
        expected(cv::Rect(20, 95, 3, 3)).setTo(0);
        Picture pic(pixels, QStringLiteral("b.tif"));
        // The result goes beside the image under its base name, so b.tif gives b_R0.png in the
        // temporary folder.
        pic.image->setFullPath(QDir(folder).filePath(QStringLiteral("b.tif")));
        ovVoidInspector inspector;
        inspector.setProcessingImage(pic.image.get());
        plainSettings(inspector);
        inspector.applyParametersToROI(pic.add(newCircle(50, 50, 20)));
        inspector.applyParametersToROI(pic.add(newRectangle(90, 40, 40, 40)));

        inspector.inspectRois(pic.image->measurementTools(), true);
        const QString path = QDir(folder).filePath(QStringLiteral("b_R0.png"));
        QVERIFY(!QFileInfo::exists(path)); // written only on request

        ovSettings::instance()->setProperty("Save_VoidBinaryImage", true);
        inspector.inspectRois(pic.image->measurementTools(), true);
        QCOMPARE(inspector.binaryImagePath(), path);
        // Read unchanged, because imread would otherwise convert to three colour channels and the
        // type check would say nothing about the file.
        const cv::Mat written = cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED);
        QCOMPARE(written.type(), CV_8UC1);
        QCOMPARE(written.size(), pixels.size());
        // The comparison marks each differing pixel, so it also requires the void pixels to be
        // written as 255 and not as some other nonzero value.
        QCOMPARE(cv::countNonZero(written != expected), 0);
        QCOMPARE(ovVoidInspector::binaryImagePathFor(pic.image.get()), path);
    }

    void binaryResultIsWrittenBesideTheWindow_data()
    {
        QTest::addColumn<cv::Mat>("transform");
        QTest::addColumn<bool>("imageToTemplate");
        QTest::newRow("as loaded") << cv::Mat(cv::Mat::eye(2, 3, CV_64F)) << false;
        // The shift of 3.5 columns cannot be made by moving whole pixels, so the resampling has
        // real work to do. Using the same matrix for both directions leaves the flag as the sole
        // difference between the two rows.
        const cv::Mat shifted = (cv::Mat_<double>(2, 3) << 1.0, 0.0, 3.5, 0.0, 1.0, -2.0);
        QTest::newRow("aligned, template to image") << shifted << false;
        QTest::newRow("aligned, image to template") << shifted << true;
    }

    // A run ended beside the window writes the binary picture a run ended at once writes, resampled
    // into the frame the image was loaded in; the resampling, encoding and writing wait for the
    // workers, the window turning meanwhile, and what waits for the picture follows once it is in
    // place.
    void binaryResultIsWrittenBesideTheWindow()
    {
        QFETCH(cv::Mat, transform);
        QFETCH(bool, imageToTemplate);
        const QString folder = ovTest::makeTempFolder(QStringLiteral("r0aside"));
        cv::Mat pixels(120, 160, CV_8UC1, cv::Scalar(100));
        cv::circle(pixels, cv::Point(50, 50), 6, cv::Scalar(200), cv::FILLED);
        cv::rectangle(pixels, cv::Rect(100, 60, 7, 4), cv::Scalar(200), cv::FILLED);
        Picture pic(pixels, QStringLiteral("c.tif"));
        pic.image->setFullPath(QDir(folder).filePath(QStringLiteral("c.tif")));
        ovVoidInspector inspector;
        inspector.setProcessingImage(pic.image.get());
        plainSettings(inspector);
        inspector.applyParametersToROI(pic.add(newCircle(50, 50, 20)));
        inspector.applyParametersToROI(pic.add(newRectangle(90, 40, 40, 40)));
        // This goes to the shared image manager, which is why the identity is put back at the end
        // of the test.
        ovCore_ImageManager::instance()->setLastAlignmentTransform(transform, imageToTemplate);
        ovSettings::instance()->setProperty("Save_VoidBinaryImage", true);
        const QString path = QDir(folder).filePath(QStringLiteral("c_R0.png"));
        // Gives an empty array if the file cannot be opened. The check that the first result is
        // not empty keeps two failed reads from passing as equal.
        const auto bytesOf = [](const QString& file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };

        inspector.inspectRois(pic.image->measurementTools(), true);
        const QByteArray atOnce = bytesOf(path);
        QVERIFY(!atOnce.isEmpty());
        // Removed so that a file found later can come only from the second run.
        QVERIFY(QFile::remove(path));

        // The same inspection in its separate steps: begin, measure, complete. beginRun can return
        // null, hence the check before the run is dereferenced.
        const std::shared_ptr<ovVoidInspector::Run> run = inspector.beginRun(pic.image->measurementTools(), true);
        QVERIFY(run);
        ovVoidInspector::measureRun(*run);
        // Declared outside the block below, because the callback writes to it after the block has
        // ended.
        bool told = false;
        {
            // Holds the pool that writes results, so the write cannot finish while the block runs
            // and the checks in it do not depend on timing. The end of the block lets the workers
            // go.
            ovTest::QueueGate gate;
            gate.holdOn(ovVoidInspector::resultWritePool());
            // Returns with the write still pending, which the checks up to the end of the block
            // confirm: no callback, no file.
            QVERIFY(inspector.completeRun(*run, false, ovVoidInspector::ResultWrite::Aside));
            inspector.whenResultWritten([&told] { told = true; });
            QVERIFY(inspector.isWritingResult());
            ovTest::windowKeepsTurning();
            QVERIFY(!told);
            QVERIFY(!QFileInfo::exists(path));
        }
        // Waits with the event loop running, as the callback arrives only after the released
        // worker has finished.
        QTRY_VERIFY(told);
        QVERIFY(!inspector.isWritingResult());
        QCOMPARE(bytesOf(path), atOnce);
        QCOMPARE(inspector.binaryImagePath(), path);
        bool toldAtOnce = false;
        // With nothing pending the callback runs inside this very call, so a plain check without
        // waiting is enough.
        inspector.whenResultWritten([&toldAtOnce] { toldAtOnce = true; });
        QVERIFY(toldAtOnce);
        ovCore_ImageManager::instance()->setLastAlignmentTransform(cv::Mat::eye(2, 3, CV_64F), false);
    }

    void defectLayerScreenshot()
    {
        cv::Mat pixels(180, 260, CV_8UC1);
        // The grey rises from 70 on the left to 70 + 259 / 8 = 102 on the right, which stays under
        // the threshold throughout.
        for (int x = 0; x < pixels.cols; ++x)
            pixels.col(x).setTo(70 + x / 8);
        cv::circle(pixels, cv::Point(70, 90), 55, cv::Scalar(90), cv::FILLED);
        cv::circle(pixels, cv::Point(55, 75), 9, cv::Scalar(200), cv::FILLED);
        cv::circle(pixels, cv::Point(90, 105), 5, cv::Scalar(200), cv::FILLED);
        cv::ellipse(pixels, cv::Point(80, 65), cv::Size(6, 3), 30, 0, 360, cv::Scalar(200), cv::FILLED);
        pixels(cv::Rect(175, 60, 50, 60)).setTo(95);
        pixels(cv::Rect(190, 80, 6, 6)).setTo(200);
        Picture pic(pixels);
        ovVoidInspector inspector;
        inspector.setProcessingImage(pic.image.get());
        plainSettings(inspector);
        ovMT_Circle* ball = pic.add(newCircle(70, 90, 55));
        ovMT_Rectangle* pad = pic.add(newRectangle(170, 55, 60, 70));
        ovMT_Rectangle* mask = pic.add(newRectangle(205, 95, 20, 20));
        mask->setUsage(UsageSegmentedNoVoid());
        // The casts give the braced list one element type, which two different pointer types would
        // not have. The mask is left out, as it needs no label.
        for (ovMTBase* tool : {static_cast<ovMTBase*>(ball), static_cast<ovMTBase*>(pad)})
        {
            inspector.applyParametersToROI(tool);
            tool->setProperty("DefectUseLabelVoidsArea", true);
            tool->setProperty("DefectLabelVoidsArea", QStringLiteral("Voids "));
        }
        inspector.applyParametersToROI(mask);
        ball->setProperty("DefectUseMaxDefectRatioInROI", true);
        // The limit is in percent of the ROI. The disc of radius 9 covers 81 / 3025, about 2.7,
        // and is NG; the disc of radius 5 covers about 0.8 and stays GOOD.
        ball->setProperty("DefectMaxDefectMinRatioInROI", 2);
        ball->setProperty("DefectMaxDefectMaxRatioInROI", QStringLiteral("--"));
        inspector.applyLayerColorsToImage(0);
        inspector.inspectRois(pic.image->measurementTools(), true);
        QVERIFY(ball->property("IsDefect").toBool());
        QVERIFY(!pad->property("IsDefect").toBool());

        const QImage overlay = pic.image->defectImage();
        QCOMPARE(overlay.size(), QSize(260, 180));
        QCOMPARE(overlay.pixelColor(55, 75), QColor(255, 0, 0, 128));  // the NG (largest) void
        QCOMPARE(overlay.pixelColor(90, 105), QColor(0, 255, 0, 128)); // a GOOD void
        QCOMPARE(overlay.pixelColor(192, 82), QColor(0, 255, 0, 128));
        QCOMPARE(overlay.pixelColor(215, 105), QColor(0, 255, 255, 32)); // forced no void
        QCOMPARE(overlay.pixelColor(150, 20).alpha(), 0);

        // What the processing scene shows: the image, the layer and the tools with their texts.
        QImage grey(pixels.data, pixels.cols, pixels.rows, static_cast<int>(pixels.step), QImage::Format_Grayscale8);
        // The scene deletes the items still in it when it goes out of scope, ahead of the picture
        // declared earlier. That is why the tools are taken out at the end.
        QGraphicsScene scene;
        auto* item = new QGraphicsPixmapItem(QPixmap::fromImage(grey.copy()));
        scene.addItem(item);
        auto* layer = new ovHelper_ImageLayer;
        layer->setLayerSize(overlay.width(), overlay.height());
        layer->setPixmap(QPixmap::fromImage(overlay));
        layer->setParentItem(item);
        for (ovMTBase* tool : pic.image->measurementTools())
            tool->setParentItem(item);
        QImage shot(520, 360, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it is filled before painting.
        shot.fill(Qt::black);
        QPainter painter(&shot);
        // Draws the 260 x 180 scene at twice its size, so scene point (55, 75) lands at (110,
        // 150), where the colour is checked below.
        scene.render(&painter, QRectF(0, 0, 520, 360), QRectF(0, 0, 260, 180));
        // Ended here so that the painting is complete before the image is saved and its pixels are
        // read.
        painter.end();
        const QString out = qEnvironmentVariable("ORVI_VOID_SCREENSHOT",
                                                 QDir(ovTest::homeDir()).filePath(QStringLiteral("voidlayer.png")));
        QVERIFY(shot.save(out));
        // Red where the NG void lies under the layer.
        const QColor seen = shot.pixelColor(110, 150);
        // Half-transparent red over a grey of 200 gives a red near 228 and a green near 100. The
        // margin of 60 leaves room for smoothing.
        QVERIFY2(seen.red() > seen.green() + 60, qPrintable(seen.name()));
        for (ovMTBase* tool : pic.image->measurementTools())
        {
            // As children of the pixmap item the tools would be deleted with it, and then again by
            // the picture. Detaching makes them top-level items of the scene, and removeItem then
            // hands them back to the caller.
            tool->setParentItem(nullptr);
            scene.removeItem(tool);
        }
        layer->setParentItem(nullptr);
        delete layer;
    }

private:
    static int UsageSegmentedNoVoid() { return ovVoidInspector::UsageSegmentedNoVoid; }
};

OV_TEST_MAIN(tst_voidinspection)
#include "tst_voidinspection.moc"
