// The inspection engine: the inspect-one-robot dispatch with its skips, timing, template
// signal and error handling, and the default parameters per robot type and for mask tools.
#include "ovTestSupport.h"

#include "ovRobotTestTools.h"

#include "board/engine/ovbInspection.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_MTFactory.h"
#include "base/ovLog.h"

#include <QMessageBox>
#include <QWidget>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <memory>

// A chip robot class with members of its own, as the chip and ring robots declare them.
class ovTestChipRobot : public ovTestRobot
{
    Q_OBJECT
    Q_PROPERTY(bool IsCheckEdge MEMBER IsCheckEdge)
    Q_PROPERTY(int EdgeWeight MEMBER EdgeWeight)
    Q_PROPERTY(bool isUseAreaBase MEMBER isUseAreaBase)
    Q_PROPERTY(bool isUseVolumeBase MEMBER isUseVolumeBase)
    Q_PROPERTY(int AreaBase MEMBER AreaBase)
    Q_PROPERTY(int VolumeBase MEMBER VolumeBase)
    Q_PROPERTY(double sauvolaRange MEMBER sauvolaRange)
public:
    // The fixed type text names the robot KardoChip whatever code is passed in, so a ring or QFP
    // code can be given to this class without changing how it is built.
    explicit ovTestChipRobot(int code, int sections) : ovTestRobot(code, sections, QStringLiteral("KardoChip")) {}

    // The new size comes from the first LandCount entry, or is zero when the list is empty, and
    // each element starts at 0. For the ring default of 120_0 that gives 120 zeros in place of the
    // initial two threes. LandCount therefore has to hold its new value before this is called, or
    // the list is sized by the old count.
    bool resetFragments() override
    {
        fragments = QVector<int>(LandCount.value(0), 0);
        return true;
    }
    // Records the requested state, so a test can tell afterwards whether the engine switched the
    // mask off through this virtual call.
    bool setUseCentralMask(bool on) override
    {
        centralMask = on;
        return true;
    }
    // Works like setUseCentralMask(): the argument is stored, and a flag that still has its
    // initial true shows that nobody switched it off.
    bool setUse2Section(bool on) override
    {
        twoSections = on;
        return true;
    }

    // The initial values here and below differ from what the engine writes for the types
    // concerned. A default that was not applied then shows up as a leftover true, 9 or 1.0 instead
    // of passing by coincidence.
    bool IsCheckEdge = true;
    int EdgeWeight = 9;
    bool isUseAreaBase = true;
    bool isUseVolumeBase = true;
    int AreaBase = 9;
    int VolumeBase = 9;
    double sauvolaRange = 1.0;
    // Two nonzero entries make both effects of resetFragments() visible: the size changes from 2,
    // and the threes disappear.
    QVector<int> fragments{3, 3};
    bool centralMask = true;
    bool twoSections = true;
};

using TextMap = QMap<QString, QString>;

// Each test drives the engine singleton through inspectRobot() or one of the default-parameter
// calls, then reads the outcome from the robot, from signal spies and from the captured log. The
// engine, the log, the image manager and the tool factory are shared by all tests in the process,
// so run modes and the notifier have to be put back before each test, which init() does.
class tst_Inspection : public QObject
{
    Q_OBJECT

    struct LogLine
    {
        QString text;
        int level;
    };
    // Holds the lines logged since the last init(), in order of arrival. Since init() also runs
    // before each data row, a line from one row cannot satisfy a check in the next.
    QList<LogLine> m_log;
    QMetaObject::Connection m_logConnection;

    // Matches on the start of the text because the lines may go on with details that vary, such as
    // a measured time. A negative level accepts a line of any level; otherwise text and level have
    // to match on the same line.
    bool logged(const QString& prefix, int level = -1) const
    {
        for (const LogLine& l : m_log)
            if (l.text.startsWith(prefix) && (level < 0 || l.level == level))
                return true;
        return false;
    }

    // Builds a uniform grey 8-bit image, 300 wide and 200 high. Only KindTemplate changes the
    // result; with any other kind the image stays as constructed. The caller owns the image and
    // has to keep it alive while robots placed on it are in use.
    static std::unique_ptr<ovImage> makeImage(int kind)
    {
        auto image = std::make_unique<ovImage>(cv::Mat(200, 300, CV_8UC1, cv::Scalar(128)), QStringLiteral("board"));
        if (kind == ovImage::KindTemplate)
            image->markAsTemplate();
        return image;
    }

    // Has the signature of the robot's step hook, so a test can assign it to make an inspection
    // fail. cvtColor() rejects the two-channel 64-bit matrix with a cv::Exception, which exercises
    // the engine's handling of a genuine library error rather than of an exception made up for the
    // test.
    static void throwOpenCvError(ovTestRobot*)
    {
        // A real OpenCV failure: an operation on an unsupported type.
        cv::Mat wrong(4, 4, CV_64FC2);
        cv::Mat out;
        cv::cvtColor(wrong, out, cv::COLOR_BGR2GRAY);
    }

private slots:
    // Runs once before all tests, so the log is connected a single time; connecting in init()
    // would store each line several times.
    void initTestCase()
    {
        // Tests look at m_log right after inspectRobot() returns, without running the event loop.
        // That works because sender and receiver live in the same thread, where the lambda is
        // called directly. Passing this as context ends the connection together with the test
        // object.
        m_logConnection =
            connect(ovLog::instance(), &ovLog::sigShowLogInfo, this, [this](const QString& text, int level) {
                m_log.append({text, level});
            });
    }
    // Runs before each test function and each data row, and gives it an empty log and an attended
    // run with no notifier. A test that fails halfway leaves its settings behind, so the reset
    // belongs here and not only at the end of the tests.
    void init()
    {
        m_log.clear();
        ovbInspection::instance()->setBatchRunning(false);
        // An empty notifier also drops a callback from an earlier test, which may refer to local
        // variables that no longer exist. With none set, the engine falls back to its own way of
        // showing an error.
        ovbInspection::instance()->setErrorNotifier(ovbInspection::ErrorNotifier());
        ovCore_ImageManager::instance()->setRemoteTaskRunning(false);
    }

    // Each row gives the robot and the force flag, then the return value, the number of
    // inspections and whether the start line is logged. The log column separates two kinds of
    // refusal: a usage skip leaves no line, while a type that is not dispatched is logged first
    // and then returns false.
    void dispatch_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("onImage");
        QTest::addColumn<int>("usage");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("logLine");
        QTest::newRow("bga") << 101 << true << 0 << false << true << 1 << true;
        QTest::newRow("rectangle on image") << 102 << true << 0 << false << true << 1 << true;
        // Rectangle and polygon need an image to be inspected, whereas the ring in the row after
        // next runs without one. The missing image is noticed only after the start line was
        // logged.
        QTest::newRow("rectangle without image") << 102 << false << 0 << false << false << 0 << true;
        QTest::newRow("polygon without image") << 103 << false << 0 << false << false << 0 << true;
        QTest::newRow("ring without image") << 104 << false << 0 << false << true << 1 << true;
        QTest::newRow("qfp") << 106 << true << 0 << false << true << 1 << true;
        // The three-section chip is not dispatched although the MLCC, which shares its default
        // table, is. Code 110 ends the same way: logged, not inspected, false.
        QTest::newRow("three-section chip") << 107 << true << 0 << false << false << 0 << true;
        QTest::newRow("mlcc") << 108 << true << 0 << false << true << 1 << true;
        QTest::newRow("n-section") << 109 << true << 0 << false << true << 1 << true;
        QTest::newRow("unused code 110") << 110 << true << 0 << false << false << 0 << true;
        QTest::newRow("auto line") << 111 << true << 0 << false << true << 1 << true;
        // Bit 0x8 alone is enough to skip the robot before anything is logged, so the call count
        // is 0 and no line is expected.
        QTest::newRow("segmented void usage skipped") << 102 << true << 0x8 << false << false << 0 << false;
        // 0x29 is 0x20 + 0x08 + 0x01. The skip has to test the bit and not compare the whole
        // value, or this robot would be inspected.
        QTest::newRow("usage with 0x8 among others") << 104 << true << 0x29 << false << false << 0 << false;
        // Same robot and usage as the skipped rectangle row; force alone turns the result into one
        // logged inspection that returns true.
        QTest::newRow("segmented void usage forced") << 102 << true << 0x8 << true << true << 1 << true;
        // 0x37 is 0x20 + 0x10 + 0x04 + 0x02 + 0x01, so several bits are set but 0x8 is not, and
        // the inspection goes ahead unforced.
        QTest::newRow("other usage bits do not matter") << 111 << true << 0x37 << false << true << 1 << true;
    }
    void dispatch()
    {
        QFETCH(int, code);
        QFETCH(bool, onImage);
        QFETCH(int, usage);
        QFETCH(bool, force);
        QFETCH(bool, expected);
        QFETCH(int, calls);
        QFETCH(bool, logLine);
        auto image = makeImage(ovImage::KindImage);
        auto* robot = new ovTestRobot(code);
        // Owns the robot only in the rows without an image. A robot that was placed belongs to the
        // image, and a second owner would delete it twice.
        std::unique_ptr<ovTestRobot> owned;
        if (onImage)
            placeOnImage(robot, image.get());
        else
            owned.reset(robot);
        robot->setUsage(usage);
        // A nonempty picture from a supposed earlier run; without it, the last check could not
        // tell a cleared image from one that was never set.
        robot->setInspectionImage(cv::Mat(3, 3, CV_8UC1));
        QCOMPARE(ovbInspection::instance()->inspectRobot(robot, force), expected);
        QCOMPARE(robot->inspectCalls, calls);
        // The comparison works both ways: rows that expect no line fail if the engine logs one
        // before skipping.
        QCOMPARE(logged(QStringLiteral("Inspect robot TestRobot"), 0), logLine);
        // A robot that was not dispatched shows no image of an earlier inspection.
        if (logLine && calls == 0)
            QVERIFY(robot->inspectionImage().empty());
    }

    // Even with force set, a null robot gives false and is not dereferenced.
    void nullRobot() { QVERIFY(!ovbInspection::instance()->inspectRobot(nullptr, true)); }

    // Robot types come from the tool factory by type code; the engine works with any of them.
    void dispatchOfFactoryRobot()
    {
        // The MLCC code is used because the engine dispatches it; with 107 the robot would be
        // created but never inspected.
        const int code = 108;
        ovCore_MTFactory::instance()->registerType(
            code, [code] { return static_cast<ovMTBase*>(new ovTestRobot(code, 3, QStringLiteral("KardoMLCC"))); },
            ovCore_MTFactory::Copier());
        // The factory hands out a new tool that the caller has to delete, which the smart pointer
        // does when the test ends.
        std::unique_ptr<ovMTBase> tool(ovCore_MTFactory::instance()->create(code));
        // The factory returns the base type, while the engine takes a robot. The cast gives null
        // for a tool that is not one, and the check after it stops the test before the pointer is
        // used.
        auto* robot = qobject_cast<ovbRobot*>(tool.get());
        QVERIFY(robot);
        static_cast<ovTestRobot*>(robot)->flagsToSet = 0x9;
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));
        // 0x9 has two bits set, 0x8 and 0x1, and the result text names both defects with a bar
        // between them. Any defect makes the result not good, even though inspectRobot() returned
        // true: the return value tells that the inspection ran, not that the part passed.
        QCOMPARE(robot->resultText(), QString("Missing|Short"));
        QVERIFY(!robot->isResultGood());
        QVERIFY(logged(QStringLiteral("Inspect robot KardoMLCC")));
    }

    // The same BGA inspection runs once on a template and once on an ordinary image; only the
    // template may announce an update.
    void bgaTimingAndTemplateSignal_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("emitted");
        QTest::newRow("template") << int(ovImage::KindTemplate) << 1;
        QTest::newRow("image") << int(ovImage::KindImage) << 0;
    }
    void bgaTimingAndTemplateSignal()
    {
        QFETCH(int, kind);
        QFETCH(int, emitted);
        auto image = makeImage(kind);
        auto* robot = new ovTestRobot(101, 1, QStringLiteral("KardoBGA"));
        placeOnImage(robot, image.get());
        // The spy is created after the robot is placed, so it counts only what the inspections
        // emit.
        QSignalSpy spy(ovbInspection::instance(), &ovbInspection::sigUpdateTemplate);
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, true));
        QCOMPARE(spy.count(), emitted);
        QVERIFY(logged(QStringLiteral("BGA Inspection processing time: "), 0));
        // Other types never emit it themselves.
        auto* rect = new ovTestRobot(102);
        placeOnImage(rect, image.get());
        ovbInspection::instance()->inspectRobot(rect, true);
        // The count has to stay where the BGA left it: 1 on the template and 0 on the image. The
        // rectangle is inspected on the same image, so its type is the only difference.
        QCOMPARE(spy.count(), emitted);
    }

    // An OpenCV error in one robot is logged, marks that robot NG and returns false; the engine
    // goes on with the next robot and nothing waits for the user in a batch run.
    void openCvErrorMarksRobotAndNextRunsOn_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("remote");
        QTest::newRow("batch") << true << false;
        QTest::newRow("remote") << false << true;
        QTest::newRow("interactive without window") << false << false;
    }
    // The failing robot is a BGA on a template, the one combination here that would emit the
    // template signal on success. That makes the missing signal after the error meaningful.
    void openCvErrorMarksRobotAndNextRunsOn()
    {
        QFETCH(bool, batch);
        QFETCH(bool, remote);
        ovbInspection::instance()->setBatchRunning(batch);
        ovCore_ImageManager::instance()->setRemoteTaskRunning(remote);
        // Either flag alone makes the run unattended; with both off it counts as interactive.
        QCOMPARE(ovbInspection::instance()->isUnattendedRun(), batch || remote);
        auto image = makeImage(ovImage::KindTemplate);
        auto* broken = new ovTestRobot(101, 1, QStringLiteral("KardoBGA"));
        broken->step = throwOpenCvError;
        auto* next = new ovTestRobot(104);
        placeOnImage(broken, image.get());
        placeOnImage(next, image.get());
        QSignalSpy spy(ovbInspection::instance(), &ovbInspection::sigUpdateTemplate);
        int notices = 0;
        // The interactive row installs a notifier that counts calls, so no window is needed. It
        // captures a local by reference and must not be called once this function has returned;
        // init() replaces it before the next row.
        if (!batch && !remote)
            ovbInspection::instance()->setErrorNotifier([&notices](ovbRobot*, const QString&) { ++notices; });

        QVERIFY(!ovbInspection::instance()->inspectRobot(broken, false));
        // The count is 1 although the call failed, which shows that the error came from within the
        // inspection and not from a skip beforehand.
        QCOMPARE(broken->inspectCalls, 1);
        QVERIFY(!broken->isResultGood());
        // The flags equal DefectMissing exactly, so the failed robot carries that one defect and
        // nothing left from a partial run.
        QCOMPARE(broken->defectFlags(), int(DefectMissing));
        QCOMPARE(broken->borderColor(), QColor(255, 0, 0));
        QVERIFY(!broken->inspectionError().isEmpty());
        // A picture from an inspection that broke off must not stay on the robot, where it would
        // look like a valid result.
        QVERIFY(broken->inspectionImage().empty());
        // Errors are logged with level 2, while the ordinary start line has level 0.
        QVERIFY(logged(QStringLiteral("Inspection of KardoBGA"), 2));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(notices, (batch || remote) ? 0 : 1);

        // A different robot on the same image is inspected right after the failure, so the
        // exception left neither the engine nor the image in a state that blocks further work.
        QVERIFY(ovbInspection::instance()->inspectRobot(next, false));
        QCOMPARE(next->inspectCalls, 1);
        // Inspecting again clears the error.
        broken->step = nullptr;
        // With the hook removed, the same robot object succeeds. Error text and NG state both have
        // to go, as otherwise a robot that failed once would stay marked.
        QVERIFY(ovbInspection::instance()->inspectRobot(broken, false));
        QVERIFY(broken->inspectionError().isEmpty());
        QVERIFY(broken->isResultGood());
        ovCore_ImageManager::instance()->setRemoteTaskRunning(false);
    }

    // In interactive use the error appears in a box on the active window that does not block.
    void interactiveErrorShowsNonModalBox()
    {
        QWidget window;
        window.resize(200, 100);
        window.show();
        QApplication::setActiveWindow(&window);
        // Some platforms never activate a window. The box would then have no parent to be found
        // under, so the test is skipped instead of failing.
        if (QApplication::activeWindow() != &window)
            QSKIP("the platform gives no active window");
        ovTestRobot robot(104);
        robot.step = throwOpenCvError;
        QVERIFY(!ovbInspection::instance()->inspectRobot(&robot, true));
        // The search among the window's children also proves the parent: a box without one, or
        // under another window, would not be found.
        const QList<QMessageBox*> boxes = window.findChildren<QMessageBox*>();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(!boxes.first()->isModal());
        QVERIFY(boxes.first()->isVisible());
        QCOMPARE(boxes.first()->text(), robot.inspectionError());
        boxes.first()->close();
        // Deletion after close() is deferred to the event loop, which does not run here. Sending
        // the pending DeferredDelete events carries it out at once, so the next check can see that
        // closed boxes do not pile up under the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.findChildren<QMessageBox*>().isEmpty());
    }

    // A hand-set result holds until the robot is inspected again.
    void inspectionEndsManualResult()
    {
        auto image = makeImage(ovImage::KindImage);
        auto* robot = new ovTestRobot(102);
        placeOnImage(robot, image.get());
        // The flag stays set for both inspections: the first gives NG, the user overrides it with
        // good, and the second has to bring NG back.
        robot->flagsToSet = 0x10;
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));
        robot->setResult(true);
        QVERIFY(robot->isResultGood());
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));
        // The manual mark has to be removed as well as the result, or the hand-set value would go
        // on hiding the inspected one.
        QVERIFY(!robot->isResultSetByUser());
        QVERIFY(!robot->isResultGood());
        QCOMPARE(robot->borderColor(), QColor(255, 0, 0));
    }

    // --- default parameters

    void defaults_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("sections");
        // Attribute or dynamic property name -> text, as the template would store it.
        QTest::addColumn<TextMap>("expected");
        QTest::newRow("rectangle") << 102 << 1
                                   << TextMap{{"IsUseSmoothing", "1"},
                                              {"SmoothingIteration", "3"},
                                              {"SmoothingKernel", "3"},
                                              {"IsUseAutoThresholding", "1"},
                                              {"AutoThresholdingSigma", "6"},
                                              {"ParaThresholdValue", "50"},
                                              {"IsInspectSize", "1"},
                                              {"IsUseAreaRatio", "1"},
                                              {"ParaLandAreaMin", "50"},
                                              {"ParaLandAreaMax", "200"},
                                              {"IsInspectVolume", "0"},
                                              {"IsUseVolumeRatio", "1"},
                                              {"ParaLandVolumeMin", "50"},
                                              {"ParaLandVolumeMax", "200"},
                                              {"IsInspectCount", "0"},
                                              {"LandCount", "1"},
                                              {"LandCountMinSize", "10"},
                                              {"IsInspectRoundness", "0"},
                                              {"LandRoundness", "0.8"},
                                              {"DPN_RemoveBackground", "false"},
                                              {"DPN_RemoveBackgroundTH", "70"},
                                              {"DPN_CheckLength", "true"},
                                              {"DPN_UseBaseLength", "false"},
                                              {"DPN_LengthOffsetMax", "6"},
                                              {"DPN_LengthOffsetMin", "-6"},
                                              {"DPN_CheckAngle", "true"},
                                              {"DPN_BaseAngle", "90"},
                                              {"DPN_AngleOffset", "4"},
                                              {"DPN_CheckBoundary", "true"},
                                              {"DPN_BoundaryOffset", "6"},
                                              {"DPN_CheckSideOverhang", "true"},
                                              {"DPN_SideOverhangOffset", "6"},
                                              {"DPN_CheckEndOverhang", "true"},
                                              {"DPN_EndOverhangOffset", "6"}};
        QTest::newRow("polygon shares the rectangle table")
            << 103 << 1 << TextMap{{"ParaThresholdValue", "50"}, {"LandCount", "1"}, {"DPN_BaseAngle", "90"}};
        // In 120_0 only the first of the two sections has lands. The 120 also decides how many
        // fragment results a ring gets, so changing it affects classMembersAndOperations() too.
        QTest::newRow("ring") << 104 << 2 << TextMap{{"LandCount", "120_0"},          {"IsUseAutoThresholding", "1"},
                                                     {"AutoThresholdingSigma", "10"}, {"IsUseSmoothing", "1"},
                                                     {"SmoothingIteration", "0"},     {"SmoothingKernel", "0"},
                                                     {"ParaThresholdValue", "0_0"},   {"IsInspectSolderBall", "0"},
                                                     {"SolderBallMinSize", "16"},     {"ParaLandAreaMin", "120_10"},
                                                     {"DPN_ThicknessAuto", "true"},   {"DPN_FragmentsAuto", "true"},
                                                     {"DPN_FineOffset", "0"},         {"DPN_CheckContinuity", "false"},
                                                     {"DPN_ContinuityWindow", "3"},   {"DPN_ContinuityDiff", "6"},
                                                     {"DPN_IgnoreVoids", "false"},    {"DPN_PreviewVoidFill", "false"}};
        // Kept in a variable because codes 107 and 108 must give the same table; a change made for
        // one of them applies to both rows.
        const TextMap chip{{"IsUseSmoothing", "1"},
                           {"SmoothingIteration", "3"},
                           {"SmoothingKernel", "3"},
                           {"IsUseAutoThresholding", "1"},
                           {"AutoThresholdingSigma", "6"},
                           {"IsInspectSize", "1"},
                           {"IsUseAreaRatio", "1"},
                           {"ParaLandAreaMin", "30_30_30"},
                           {"ParaLandAreaMax", "200_200_200"},
                           {"IsInspectVolume", "0"},
                           {"IsUseVolumeRatio", "1"},
                           {"ParaLandVolumeMin", "30_30_30"},
                           {"ParaLandVolumeMax", "200_200_200"},
                           {"IsInspectTilt", "1"},
                           {"TiltMaxmimumAngle", "6"},
                           {"ParaThresholdValue", "50_50_50"},
                           {"DPN_CheckBoundary", "true"},
                           {"DPN_BoundaryOffset", "6"},
                           {"DPN_CheckSideOverhang", "true"},
                           {"DPN_SideOverhangOffset", "6"},
                           {"DPN_CheckEndOverhang", "true"},
                           {"DPN_EndOverhangOffset", "6"},
                           {"DPN_CheckLength", "true"},
                           {"DPN_UseBaseLength", "false"},
                           {"DPN_LengthOffsetMax", "6"},
                           {"DPN_LengthOffsetMin", "-6"},
                           {"DPN_CheckMoro", "false"},
                           {"DPN_CheckManhattan", "true"},
                           {"DPN_ManhattanSensitivity", "5"}};
        QTest::newRow("three-section chip") << 107 << 3 << chip;
        QTest::newRow("mlcc takes the chip table") << 108 << 3 << chip;
        // The sigma is 10 here, against 6 for rectangle and chip, 8 for QFP and 5 for the auto
        // line, so a mix-up of tables between these types is caught.
        QTest::newRow("bga") << 101 << 1
                             << TextMap{{"IsUseSmoothing", "1"},
                                        {"SmoothingIteration", "3"},
                                        {"SmoothingKernel", "3"},
                                        {"IsUseAutoThresholding", "1"},
                                        {"AutoThresholdingSigma", "10"},
                                        {"ParaLandAreaMin", "50"},
                                        {"ParaLandAreaMax", "200"},
                                        {"IsInspectSize", "1"},
                                        {"IsInspectVolume", "0"},
                                        {"IsUseAreaRatio", "1"},
                                        {"ParaLandVolumeMin", "50"},
                                        {"ParaLandVolumeMax", "200"},
                                        {"IsUseVolumeRatio", "1"},
                                        {"IsInspectShort", "1"},
                                        {"IsInspectSolderBall", "0"},
                                        {"SolderBallMinSize", "16"},
                                        {"DPN_IsCheckBoundary", "false"},
                                        {"DPN_CheckBoundarySizeWidth", "7"},
                                        {"DPN_CheckBoundarySizeHeight", "7"},
                                        {"DPN_IsCheckSideOverhang", "false"},
                                        {"DPN_SideOverhang", "8"},
                                        {"DPN_IsCheckEndOverhang", "false"},
                                        {"DPN_EndOverhang", "8"},
                                        {"DPN_UseGlobalThresholding", "true"},
                                        {"DPN_ThresholdRangeMax", "200"},
                                        {"DPN_IBRadius", "50"},
                                        {"DPN_IBP1", "0"},
                                        {"DPN_UseMaxima", "false"},
                                        {"DPN_MaximaTol", "15"},
                                        {"DPN_ShowPinID", "true"},
                                        {"IsShowInfo", "0"},
                                        {"DPN_PinShape", "1"},
                                        {"DPN_ShowPin", "true"},
                                        {"DPN_ShowPinT", "true"},
                                        {"DPN_IsCheckVoid", "false"},
                                        {"DPN_RemoveBackground", "false"},
                                        {"DPN_RemoveBackgroundRadius", "8"}};
        // Unlike the other tables with smoothing on, this one leaves automatic thresholding off.
        // Its limits apply to the first section only, with 0 for the second, where the QFP repeats
        // 30 and 300 for both.
        QTest::newRow("n-section") << 109 << 2
                                   << TextMap{{"IsUseSmoothing", "1"},        {"SmoothingIteration", "3"},
                                              {"SmoothingKernel", "3"},       {"IsShowInfo", "0"},
                                              {"IsInspectSize", "0"},         {"ParaLandAreaMin", "30_0"},
                                              {"ParaLandAreaMax", "300_0"},   {"IsUseAreaRatio", "1"},
                                              {"IsInspectVolume", "0"},       {"ParaLandVolumeMin", "30_0"},
                                              {"ParaLandVolumeMax", "300_0"}, {"IsUseVolumeRatio", "1"},
                                              {"IsInspectShort", "1"},        {"IsUseAutoThresholding", "0"}};
        QTest::newRow("qfp") << 106 << 2
                             << TextMap{{"IsUseSmoothing", "1"},          {"SmoothingIteration", "3"},
                                        {"SmoothingKernel", "3"},         {"IsUseAutoThresholding", "1"},
                                        {"AutoThresholdingSigma", "8"},   {"IsShowInfo", "1"},
                                        {"IsInspectSize", "1"},           {"ParaLandAreaMin", "30_30"},
                                        {"ParaLandAreaMax", "300_300"},   {"IsUseAreaRatio", "1"},
                                        {"IsInspectVolume", "0"},         {"ParaLandVolumeMin", "30_30"},
                                        {"ParaLandVolumeMax", "300_300"}, {"IsUseVolumeRatio", "1"},
                                        {"IsInspectShort", "1"},          {"IsUseSigma", "0"},
                                        {"DPN_IsFlattenBG", "false"},     {"DPN_FlattenBG", "70"},
                                        {"DPN_IsSmooth", "false"},        {"DPN_SmoothIteration", "3"},
                                        {"DPN_CheckBoundaryOffset", "5"}, {"DPN_UseLocalThresholding", "false"},
                                        {"DPN_LocalRadius", "25"},        {"DPN_LocalFragments", "15"}};
        QTest::newRow("auto line") << 111 << 1
                                   << TextMap{{"IsUseSmoothing", "1"},        {"SmoothingIteration", "3"},
                                              {"SmoothingKernel", "3"},       {"IsUseAutoThresholding", "1"},
                                              {"AutoThresholdingSigma", "5"}, {"IsShowInfo", "1"},
                                              {"DPN_PI_minLength", "10"},     {"DPN_PI_maxLength", "20"}};
    }
    // Starts from values that contradict the table, applies the defaults and compares the exported
    // attributes as text. Only the listed keys are compared, so a row may cover a part of the
    // table, as the polygon row does with three entries.
    void defaults()
    {
        QFETCH(int, code);
        QFETCH(int, sections);
        QFETCH(TextMap, expected);
        ovTestRobot robot(code, sections, QStringLiteral("Kardo%1").arg(code));
        robot.IsUseSmoothing = false;
        robot.IsShowInfo = code == 101 || code == 109; // the opposite of the defaults
        // The QFP table expects IsUseSigma to be 0, so it starts as true.
        robot.IsUseSigma = true;
        ovbInspection::instance()->applyDefaultParameters(&robot);
        QVERIFY(robot.isParameterInitialised());
        QVERIFY(logged(QStringLiteral("apply default parameter for Kardo%1").arg(code), 0));
        const QMap<QString, ovAttribute> map = robot.toAttributes();
        // A key that is absent from the export yields a default-constructed attribute and fails
        // the comparison like a wrong value. The message names the key, since the line number is
        // the same for every entry.
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
            QVERIFY2(map.value(it.key()).value == it.value(),
                     qPrintable(
                         QStringLiteral("%1: %2 instead of %3").arg(it.key(), map.value(it.key()).value, it.value())));
        // Members of another class that this robot type lacks never become dynamic properties.
        QVERIFY(!robot.dynamicPropertyNames().contains("IsCheckEdge"));
        // In Qt, setProperty() with an undeclared name silently creates a dynamic property. The
        // engine therefore has to check that the robot declares such a member before it writes it.
        // The row for code 109 is the one that tests this name, and the chip rows test
        // IsCheckEdge.
        QVERIFY(!robot.dynamicPropertyNames().contains("sauvolaRange"));
    }

    // The text comparison in defaults() cannot tell the number 50 from the string 50, so the
    // stored types are checked here. Code that reads these properties, or writes them to a
    // template, depends on the type as well as the value.
    void defaultValueTypes()
    {
        ovTestRobot bga(101);
        ovbInspection::instance()->applyDefaultParameters(&bga);
        QCOMPARE(bga.property("IsCheckBoundary").userType(), int(QMetaType::Bool));
        QCOMPARE(bga.property("IBRadius").userType(), int(QMetaType::Int));
        ovTestRobot rect(102);
        ovbInspection::instance()->applyDefaultParameters(&rect);
        QCOMPARE(rect.property("LengthOffsetMin").userType(), int(QMetaType::Int));
        QCOMPARE(rect.LandRoundness, 0.8);
    }

    void unlistedCodeGetsOnlyTheFlag()
    {
        ovTestRobot robot(105, 1, QStringLiteral("Unused"));
        // Taken before the call, since the comparison at the end needs the untouched values.
        const QMap<QString, ovAttribute> before = robot.toAttributes();
        ovbInspection::instance()->applyDefaultParameters(&robot);
        QVERIFY(robot.isParameterInitialised());
        QVERIFY(logged(QStringLiteral("apply default parameter for Unused"), 0));
        // A fresh robot with the same code gives the reference list, so dynamic properties that
        // the test class itself creates do not count as a change.
        QCOMPARE(robot.dynamicPropertyNames(), ovTestRobot(105).dynamicPropertyNames());
        // Keys are compared first, because the loop below goes through the old keys only and would
        // miss an added one.
        QCOMPARE(robot.toAttributes().keys(), before.keys());
        for (const QString& key : before.keys())
            QCOMPARE(robot.toAttributes().value(key).value, before.value(key).value);
    }

    // Applying the defaults a second time resets what the BGA table lists and leaves everything
    // else as the user set it. AreaSigma, HeightTarget and IsInspectCount are not in the table, so
    // 2.5, 40 and true survive, while the two overhang and boundary switches go back to false.
    void resetRestoresOnlyTheTable()
    {
        ovTestRobot robot(101, 1, QStringLiteral("KardoBGA"));
        ovbInspection::instance()->applyDefaultParameters(&robot);
        robot.setProperty("IsCheckBoundary", true);
        robot.setProperty("IsCheckSideOverhang", true);
        robot.setProperty("AreaSigma", 2.5);
        robot.setProperty("HeightTarget", 40);
        robot.IsInspectCount = true;
        ovbInspection::instance()->applyDefaultParameters(&robot);
        QCOMPARE(robot.property("IsCheckBoundary").toBool(), false);
        QCOMPARE(robot.property("IsCheckSideOverhang").toBool(), false);
        QCOMPARE(robot.property("IsCheckEndOverhang").toBool(), false);
        QCOMPARE(robot.property("AreaSigma").toDouble(), 2.5);
        QCOMPARE(robot.property("HeightTarget").toInt(), 40);
        QVERIFY(robot.IsInspectCount);
    }

    void classMembersAndOperations_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("sections");
        QTest::newRow("chip") << 107 << 3;
        QTest::newRow("mlcc") << 108 << 3;
        QTest::newRow("ring") << 104 << 2;
        QTest::newRow("qfp") << 106 << 2;
        QTest::newRow("n-section") << 109 << 2;
    }
    // Runs the same class under several type codes to show that the code, not the class, selects
    // the defaults. Each expectation is either the value the engine writes for that code or the
    // initial value of the member.
    void classMembersAndOperations()
    {
        QFETCH(int, code);
        QFETCH(int, sections);
        ovTestChipRobot robot(code, sections);
        ovbInspection::instance()->applyDefaultParameters(&robot);
        // Chip and MLCC share the member defaults, just as they share the attribute table.
        const bool chip = code == 107 || code == 108;
        QCOMPARE(robot.IsCheckEdge, !chip);
        QCOMPARE(robot.EdgeWeight, chip ? 1 : 9);
        QCOMPARE(robot.isUseAreaBase, !chip);
        QCOMPARE(robot.isUseVolumeBase, !chip);
        QCOMPARE(robot.AreaBase, chip ? 0 : 9);
        QCOMPARE(robot.VolumeBase, chip ? 0 : 9);
        QCOMPARE(robot.sauvolaRange, code == 109 ? 250.0 : 1.0);
        // The ring's fragment results follow its new land count, all cleared.
        QCOMPARE(robot.fragments.size(), code == 104 ? 120 : 2);
        // The size check alone would pass if old entries were kept and the list merely extended,
        // so the ring's 120 values are also checked to be 0.
        if (code == 104)
            QVERIFY(std::all_of(robot.fragments.cbegin(), robot.fragments.cend(), [](int v) { return v == 0; }));
        // Only the QFP defaults switch the central mask and the two-section mode off; for the
        // other types both flags keep their initial true.
        QCOMPARE(robot.centralMask, code != 106);
        QCOMPARE(robot.twoSections, code != 106);
        // Here the class declares IsCheckEdge, so the engine has to write the member itself. A
        // dynamic property of the same name would mean that the value had missed it.
        QVERIFY(robot.dynamicPropertyNames().indexOf("IsCheckEdge") < 0);
    }

    void maskDefaults_data()
    {
        QTest::addColumn<int>("usage");
        QTest::addColumn<bool>("applied");
        QTest::newRow("mask tool") << 64 << true;
        // 0x41 is 0x40 + 0x01. The usage has to equal 64 exactly, so a tool with a further bit
        // gets no mask defaults, unlike the 0x8 skip in dispatch(), which looks at the single bit.
        QTest::newRow("mask bit with another") << 0x41 << false;
        QTest::newRow("no usage") << 0 << false;
    }
    void maskDefaults()
    {
        QFETCH(int, usage);
        QFETCH(bool, applied);
        std::unique_ptr<ovTestTool> tool(ovTestTool::rectangle(QRectF(10, 10, 20, 20)));
        tool->setUsage(usage);
        // Annotations are switched on first, so that hiding them is a visible change, and a
        // refused call can be seen to leave them on.
        tool->setShowAnnotation(true, false);
        // Connected after the setup calls, so the signals they may emit are not counted.
        QSignalSpy changed(tool.get(), &ovMTBase::sigUpdateItemProperty);
        ovbInspection::instance()->applyDefaultMaskParameters(tool.get());
        const QMap<QString, QVariant> expected{{"MaskAutoThreshold", true},
                                               {"MaskThreshold", 100},
                                               {"MaskThresholdSigma", 15},
                                               {"MaskAutoShape", true},
                                               {"MaskConvexEstimation", true},
                                               {"MaskBlackObject", false},
                                               {"MaskBrightness", 2},
                                               {"MaskBorder", 4},
                                               {"MaskContrast", 6},
                                               {"MaskOutsideBorder", 1.0},
                                               {"MaskInsideBorder", 2},
                                               {"MaskOutsideBorderRatio", 0.25},
                                               {"MaskInsideBorderRatio", 0.25},
                                               {"MaskAttachLeft", false},
                                               {"MaskAttachRight", false},
                                               {"MaskAttachTop", false},
                                               {"MaskAttachBottom", false},
                                               {"MaskAttachCenter", true},
                                               {"MaskOffsetTop", 0},
                                               {"MaskOffsetLeft", 0},
                                               {"MaskOffsetBottom", 0},
                                               {"MaskOffsetRight", 0}};
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        {
            // Reading a property that was never set gives an invalid QVariant. This is how the
            // rows without mask defaults prove that nothing was written, as opposed to a false or
            // 0 being written.
            const QVariant v = tool->property(it.key().toLatin1().constData());
            if (!applied)
            {
                QVERIFY2(!v.isValid(), qPrintable(it.key()));
                continue;
            }
            QCOMPARE(v, it.value());
            // Comparing two QVariants can convert between number types, so 2 and 2.0 may count as
            // equal. The type is therefore compared separately.
            QCOMPARE(v.userType(), it.value().userType()); // "MaskOutsideBorder" double, "MaskInsideBorder" int
        }
        // A refused call must not report a change, as listeners would then update for nothing. The
        // exact number of signals is left open.
        QCOMPARE(changed.count() > 0, applied);
        // The mask defaults hide the tool's annotation texts.
        QCOMPARE(tool->toAttributes().value("ShowInfoAnnotation").value, QString(applied ? "0" : "1"));
    }
};

OV_TEST_MAIN(tst_Inspection)
#include "tst_robotdispatch.moc"
