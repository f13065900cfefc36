// The void definition dialog: its remembered form, the typed-limit clean-up and range check,
// adding, cancelling, removing and applying condition lines on the selected ROIs, limits typed
// in calibrated units and stored in pixels, the ASTM levels, the template lock, and what a line
// means to the judgement (its measures together, the lines each on their own).
#include "ovLogCatcher.h"
#include "ovTestSupport.h"

#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovVoid.h"
#include "mtbase/ovDefectCondition.h"
#include "mtools/ovMT_Rectangle.h"
#include "void/ovVoidInspector.h"
#include "void/ovvASTMStandard.h"
#include "void/ovvDialog_VoidDefinition.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

#include <opencv2/imgproc.hpp>

namespace {
ovCore_ImageManager* manager()
{
    return ovCore_ImageManager::instance();
}

// An image in the image manager with two rectangles, both selected.
struct Board
{
    ovImage* image = nullptr;
    ovMT_Rectangle* a = nullptr;
    ovMT_Rectangle* b = nullptr;

    // Builds the fixture through the image manager, in an order the later calls depend on: the
    // image is added and made the processing image before the tools are created on it, and the
    // tools have their rectangles and are finished before they are selected. The two ROIs lie side
    // by side, x from 5 to 35 and from 50 to 80, so they do not overlap in the 100 x 80 image.
    explicit Board(const QString& name, bool templ = false)
    {
        image = new ovImage(cv::Mat(80, 100, CV_8UC1, cv::Scalar(100)), name);
        // The mark is set before the manager sees the image, so a template is already one when the
        // dialog first gets it.
        if (templ)
            image->markAsTemplate();
        manager()->addImage(image, false);
        manager()->setProcessingImage(image);
        // The cast is unchecked; it holds because the type id asked for is the rectangle's own.
        a = static_cast<ovMT_Rectangle*>(manager()->createMeasurementTool(image, ovMT_Rectangle::kTypeId));
        b = static_cast<ovMT_Rectangle*>(manager()->createMeasurementTool(image, ovMT_Rectangle::kTypeId));
        a->setRect(5, 5, 30, 30, false);
        b->setRect(50, 5, 30, 30, false);
        a->setFinished();
        b->setFinished();
        manager()->selectMeasurementTools({a, b}, true, true);
    }
    // Tests declare the board before the dialog, so the dialog is destroyed first and never
    // outlives the image it works on.
    ~Board() { manager()->slotRemoveVImage(image); }
};

// Fills one measure's row as a user would: switches the measure on, then types both limits. The
// texts go through the edit boxes and so get the same clean-up as typing, and "--" leaves a side
// open. The measure constants of ovDefectCondition serve directly as indexes into groups().
void setLimits(ovvDialog_VoidDefinition& d, int measure, const QString& lo, const QString& hi)
{
    const ovvDialog_VoidDefinition::Group& g = d.groups().at(measure);
    g.use->setChecked(true);
    g.minimum->setEditText(lo);
    g.maximum->setEditText(hi);
}

// Three Void rows and one Gas row. Level 3 occurs under both Void thicknesses with different
// values, so the level alone does not pick out a row, and the Gas row's 7 and 7 would stand out if
// it were listed among the voids.
QString astmTable()
{
    return QStringLiteral("<ASTM><E155><Void>"
                          "<T0.25><Level1 area=\"0.3\" count=\"1\"/><Level3 area=\"0.5\" count=\"2\"/></T0.25>"
                          "<T0.75><Level3 area=\"0.9\" count=\"4\"/></T0.75>"
                          "</Void><Gas><T0.25><Level3 area=\"7\" count=\"7\"/></T0.25></Gas></E155></ASTM>");
}
} // namespace

// Drives the dialog by calling its slots directly and reads the outcome from the ROIs' condition
// lists and properties, the table and the signals. Qt Test runs the private slots in the order
// written, with initTestCase first and cleanup after every test. The image manager, the settings
// and the user database are singletons shared by all tests, so whatever a test changes there has
// to be put back or set up afresh. The last test leaves the dialog out and checks the judgement
// itself with an inspector.
class tst_voiddefinition : public QObject
{
    Q_OBJECT

private slots:
    // Lets image pointers travel in queued signals and variants under this name; it has to happen
    // before a test creates an image.
    void initTestCase() { qRegisterMetaType<ovImage*>("ovImage*"); }
    // Runs even when a check has ended a test early, so an administrator login cannot carry over
    // and unlock templates for the next test.
    void cleanup() { ovUserDatabase::instance()->logOut(); }

    // The "0" in the boxes is only the starting text: the same "0" typed by a user turns into
    // "--", as typedLimitsAreCleaned shows.
    void firstStartForm()
    {
        ovvDialog_VoidDefinition d;
        // Nothing remembered: every limit box "0", no use box on, the label texts of a first
        // start, and no ASTM page while the setting is off.
        for (const auto& g : d.groups())
        {
            QCOMPARE(g.minimum->currentText(), QStringLiteral("0"));
            QCOMPARE(g.maximum->currentText(), QStringLiteral("0"));
            QVERIFY(!g.use->isChecked());
        }
        QCOMPARE(d.findChild<QLineEdit*>("le_labelBiggestDia")->text(), QStringLiteral("biggest dia. ="));
        QCOMPARE(d.tabs()->count(), 1);
        QCOMPARE(d.tabs()->tabText(0), QStringLiteral("ORVI Evaluation"));
        QCOMPARE(d.statusLabel()->text(), QString());
        // The picture beside the form comes from the program's resources, shown at 360 x 400.
        auto* picture = d.findChild<QLabel*>(QStringLiteral("label_7"));
        QVERIFY(picture && picture->pixmap() && !picture->pixmap()->isNull());
        QCOMPARE(picture->size(), QSize(360, 400));
        QVERIFY(picture->hasScaledContents());
    }

    // In "12a.3.4" the letter and the second point are dropped, which leaves "12.34". A lone point
    // has to survive, because replacing it with "--" at once would make it impossible to type
    // ".5".
    void typedLimitsAreCleaned_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("letters among digits") << "12a.3.4"
                                              << "12.34";
        QTest::newRow("letters only") << "abc"
                                      << "--";
        QTest::newRow("zero is no limit") << "0"
                                          << "--";
        QTest::newRow("empty is no limit") << ""
                                           << "--";
        QTest::newRow("a point is kept while typing") << "."
                                                      << ".";
        QTest::newRow("fraction") << "0.5"
                                  << "0.5";
        QTest::newRow("dash") << "-"
                              << "--";
        QTest::newRow("open") << "--"
                              << "--";
    }
    void typedLimitsAreCleaned()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(ovvDialog_VoidDefinition::cleanLimit(typed), kept);
        // Every box, the two diameter-ratio maxima included, turns "no limit" into "--".
        ovvDialog_VoidDefinition d;
        for (int m : {0, 6, 8})
        {
            QComboBox* box = d.groups().at(m).maximum;
            // A different text goes in first so that the next call is a real change. A box starts
            // at "0", and setting "0" again would emit no change signal, so the clean-up would not
            // run and the row "zero is no limit" would fail.
            box->setEditText(QStringLiteral("77"));
            box->setEditText(typed);
            QCOMPARE(box->currentText(), kept);
        }
    }

    // Both ends belong to the range, so 5 to 5 is valid, and an open side cannot conflict with the
    // other one. The pair 5 and 10 also demands a comparison as numbers: compared as text, "10"
    // sorts before "5".
    void rangeCheck_data()
    {
        QTest::addColumn<QString>("lo");
        QTest::addColumn<QString>("hi");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ordered") << "5"
                                 << "10" << true;
        QTest::newRow("equal") << "5"
                               << "5" << true;
        QTest::newRow("reversed") << "10"
                                  << "5" << false;
        QTest::newRow("open minimum") << "--"
                                      << "5" << true;
        QTest::newRow("open maximum") << "10"
                                      << "--" << true;
        QTest::newRow("empty maximum is open") << "10"
                                               << "" << true;
    }
    void rangeCheck()
    {
        QFETCH(QString, lo);
        QFETCH(QString, hi);
        QFETCH(bool, valid);
        QCOMPARE(ovvDialog_VoidDefinition::isRangeValid(lo, hi), valid);
    }

    // Follows condition lines through their life. Add writes to the ROIs at once, and cancel
    // therefore has to take the line back; removal only changes the table until apply carries it
    // out.
    void addCancelRemoveApply()
    {
        Board board(QStringLiteral("conditions.png"));
        ovvDialog_VoidDefinition d;
        d.slotSetProcessingImage(board.image);
        d.slotUpdateDialog();
        QCOMPARE(d.statusLabel()->text(), QStringLiteral(" 2 ROIs Selected. Image Calibration is [1px]"));
        d.show();

        // Add reaches both ROIs at once, fills one table row and empties the form.
        setLimits(d, ovDefectCondition::Width, "10", "50");
        d.slotAddCondition();
        QCOMPARE(board.a->defectConditions().size(), 1);
        QCOMPARE(board.b->defectConditions().size(), 1);
        QCOMPARE(d.conditionTable()->rowCount(), 1);
        QVERIFY(!d.groups().at(0).use->isChecked());
        // An emptied form shows "--", not the "0" of a first start.
        QCOMPARE(d.groups().at(0).minimum->currentText(), QStringLiteral("--"));
        // Cancel takes it away from both and closes the dialog.
        d.slotRejectDialog();
        QVERIFY(board.a->defectConditions().isEmpty());
        QVERIFY(board.b->defectConditions().isEmpty());
        QVERIFY(!d.isVisible());

        // Two lines applied: the records and their properties, then a new inspection is asked for.
        d.show();
        setLimits(d, ovDefectCondition::Width, "10", "50");
        d.slotAddCondition();
        // The second line uses another measure, so the checks below can tell which line the
        // properties hold and which one a removal leaves.
        setLimits(d, ovDefectCondition::VoidsCount, "3", "--");
        d.slotAddCondition();
        // The spy starts after both adds, so the single signal counted belongs to apply, and it is
        // one for the whole selection, not one per ROI.
        QSignalSpy inspect(&d, &ovvDialog_VoidDefinition::sigInspectMTs);
        d.slotApplyParameterToSelectedROI();
        QCOMPARE(inspect.count(), 1);
        for (ovMTBase* tool : {static_cast<ovMTBase*>(board.a), static_cast<ovMTBase*>(board.b)})
        {
            QCOMPARE(tool->defectConditions().size(), 2);
            QCOMPARE(tool->property("DefectConditionCount").toInt(), 2);
            QVERIFY(tool->property("DefectDefined").toBool());
            // The properties hold the last line.
            QVERIFY(tool->property("DefectUseTotalVoidsCount").toBool());
            QCOMPARE(tool->property("DefectMinVoidsCount").toString(), QStringLiteral("3"));
            // An open limit, "--" in the form, is stored as -1.
            QCOMPARE(tool->property("DefectMaxVoidsCount").toString(), QStringLiteral("-1"));
        }
        QCOMPARE(d.conditionTable()->rowCount(), 2);
        QCOMPARE(d.pendingEditCount(), 0);

        // The first line is removed from every selected ROI on the next apply, not before.
        d.conditionTable()->selectRow(0);
        d.slotRemoveConditions();
        QCOMPARE(d.conditionTable()->rowCount(), 1);
        // The table already shows one row while the ROI still has two lines: the removal is
        // pending until apply.
        QCOMPARE(board.a->defectConditions().size(), 2);
        d.slotApplyParameterToSelectedROI();
        for (ovMTBase* tool : {static_cast<ovMTBase*>(board.a), static_cast<ovMTBase*>(board.b)})
        {
            // Row 0 held the width line, so the void count line has to be the one that stays.
            QCOMPARE(tool->defectConditions().size(), 1);
            QVERIFY(tool->defectConditions().first()->use[ovDefectCondition::VoidsCount]);
            QVERIFY(!tool->defectConditions().first()->use[ovDefectCondition::Width]);
        }
        d.hide();
    }

    // A minimum of 10 over a maximum of 5 has to stop apply before anything reaches the ROIs: no
    // inspection is asked for and no ROI is marked as defined.
    void reversedLimitsAreRefused()
    {
        Board board(QStringLiteral("reversed.png"));
        ovvDialog_VoidDefinition d;
        d.slotSetProcessingImage(board.image);
        setLimits(d, ovDefectCondition::Width, "10", "5");
        QSignalSpy inspect(&d, &ovvDialog_VoidDefinition::sigInspectMTs);
        // Apply blocks in a modal message box, so closing the box has to be queued before the
        // call. The zero timer fires inside the box's own event loop; without it the test would
        // hang there.
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        d.slotApplyParameterToSelectedROI();
        QCOMPARE(inspect.count(), 0);
        QVERIFY(!board.a->property("DefectDefined").toBool());
    }

    // Index 0 stands for a length and index 4 for an area, so both forms of the unit are covered.
    void firstStartNamesPixels()
    {
        // No unit remembered and no image: the limits are in pixels, "px" and "px²" beside them.
        ovSettings::instance()->remove(QStringLiteral("REM_Defect_CalibrationUnit"));
        ovvDialog_VoidDefinition d;
        QCOMPARE(d.unitLabel(0)->text(), QStringLiteral("px"));
        QCOMPARE(d.unitLabel(4)->text(), QStringLiteral("px\u00B2"));
    }

    // The form speaks the image's unit while ROIs and condition lines hold pixels. Lengths are
    // divided by the pixel size and areas by its square: 0.5 / 0.05 = 10 px, and 1 / (0.05 x 0.05)
    // = 400 px².
    void calibratedLimitsAreStoredInPixels()
    {
        Board board(QStringLiteral("calibrated.png"));
        QVERIFY(board.image->setCalibration(QStringLiteral("millimeter"), 1.0, 0.05, false));
        ovvDialog_VoidDefinition d;
        d.slotSetProcessingImage(board.image);
        d.slotResetParameters();
        QCOMPARE(d.unitLabel(0)->text(), QStringLiteral("mm"));
        QCOMPARE(d.unitLabel(4)->text(), QStringLiteral("mm\u00B2"));
        setLimits(d, ovDefectCondition::Area, "--", "1");
        setLimits(d, ovDefectCondition::Width, "0.5", "--");
        d.slotApplyParameterToSelectedROI();
        // 1 mm² at 0.05 mm a pixel is 400 px², 0.5 mm is 10 px.
        QCOMPARE(board.a->property("DefectMaxArea").toString(), QStringLiteral("400"));
        QCOMPARE(board.a->property("DefectMinWidth").toString(), QStringLiteral("10"));
        QCOMPARE(board.b->property("DefectMaxArea").toString(), QStringLiteral("400"));
        // Shown again in millimetres, however often the ROI is reloaded.
        for (int i = 0; i < 2; ++i)
        {
            // Two reloads catch a conversion that is applied to its own result. The stored 400 px²
            // has to come back as 1 mm² each time; converting that 1 once more would show 0.0025.
            d.slotUpdateDialog();
            QCOMPARE(d.groups().at(ovDefectCondition::Area).maximum->currentText(), QStringLiteral("1"));
            QCOMPARE(d.groups().at(ovDefectCondition::Width).minimum->currentText(), QStringLiteral("0.5"));
        }
        // A line added from the form holds pixels too.
        setLimits(d, ovDefectCondition::Dia, "1", "2");
        const ovDefectCondition line = d.conditionFromForm();
        // Diameters convert as lengths: 1 / 0.05 = 20 px and 2 / 0.05 = 40 px.
        QCOMPARE(line.minimum[ovDefectCondition::Dia], 20.0);
        QCOMPARE(line.maximum[ovDefectCondition::Dia], 40.0);
    }

    // The table file and the setting are both in place before the dialog is built, and the second
    // tab is expected straight away.
    void astmLevelsAreListedAndApplied()
    {
        QVERIFY(QDir().mkpath(ovSettings::configsDir()));
        QVERIFY(ovTest::writeFile(QDir(ovSettings::configsDir()).filePath("ASTM.xml"), astmTable().toUtf8()));
        ovSettings::instance()->setValue("OVSETTINGS_CASTING_ENABLE_ASTM", true);
        Board board(QStringLiteral("astm.png"));
        QVERIFY(board.image->setCalibration(QStringLiteral("millimeter"), 1.0, 0.05, false));
        ovvDialog_VoidDefinition d;
        d.slotSetProcessingImage(board.image);
        d.show();
        QCOMPARE(d.tabs()->count(), 2);
        // All four rows of the file are loaded, the Gas one included; the list checked below shows
        // just the three Void rows.
        QCOMPARE(d.astmStandards().size(), 4);
        // "Levels" and "Thickness" match every void row of the type: no single level is chosen.
        d.slotChooseASTMLevels(QStringLiteral("Levels"));
        QCOMPARE(d.astmDisplay()->toPlainText().split('\n').size(), 3);
        QCOMPARE(d.currentAstmStandard(), -1);
        // The thickness is narrowed before the level is chosen. "1/4" together with Level 3 then
        // leaves one row, area 0.5 and count 2, and not the 0.9 and 4 of the thicker plate.
        d.astmThicknessBox()->setCurrentText(QStringLiteral("1/4"));
        d.slotChooseASTMLevels(QStringLiteral("Level 3"));
        QCOMPARE(d.astmDisplay()->toPlainText(),
                 QStringLiteral("ASTM Level 3: type = E155, thickness = 1/4, Area <= \u03A60.5, Count <= 2"));
        QVERIFY(d.currentAstmStandard() >= 0);

        d.astmEnabledBox()->setChecked(true);
        d.slotApplyParameterToSelectedROI();
        // Each allowed value becomes a line of its own, in pixels, NG only above the value:
        // 0.5 mm is 10 px, so a 10 px void passes and an 11 px one does not.
        const QList<ovDefectCondition*> lines = board.a->defectConditions();
        // The order of the lines matters to the checks below: width is at 0, area at 2 and the
        // void count at 3.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines.at(0)->use[ovDefectCondition::Width]);
        QVERIFY2(lines.at(0)->minimum[ovDefectCondition::Width] > 10.0,
                 qPrintable(QString::number(lines.at(0)->minimum[ovDefectCondition::Width], 'g', 12)));
        QVERIFY(lines.at(0)->minimum[ovDefectCondition::Width] < 10.001);
        // The level's 0.5 is a diameter, so the allowed area is that of a circle 10 px across: pi
        // x 5 x 5, about 78.54 px². The minimum has to lie just above it, by less than one part in
        // ten thousand.
        QVERIFY(lines.at(2)->minimum[ovDefectCondition::Area] > M_PI * 25.0);
        QVERIFY(lines.at(2)->minimum[ovDefectCondition::Area] < M_PI * 25.0 * 1.0001);
        // A count needs no small step: two voids are allowed, so the line starts at 3 and is open
        // above.
        QCOMPARE(lines.at(3)->minimum[ovDefectCondition::VoidsCount], 3.0);
        QCOMPARE(lines.at(3)->maximum[ovDefectCondition::VoidsCount], -1.0);
        // Applying the same level again adds nothing.
        d.slotApplyParameterToSelectedROI();
        QCOMPARE(board.a->defectConditions().size(), 4);
        d.hide();
        // The setting is shared by the whole program, and later dialogs should again start without
        // the ASTM page.
        ovSettings::instance()->setValue("OVSETTINGS_CASTING_ENABLE_ASTM", false);
    }

    // Separates a file that cannot be read from one with nothing usable in it. A missing file
    // fails with an error text, and a foreign root element loads as an empty table. A row with
    // unknown codes is still kept, with level 0, area 0 and no thickness.
    void astmTableFile()
    {
        const QString folder = ovTest::makeTempFolder("astm");
        const QString path = QDir(folder).filePath("ASTM.xml");
        QList<ovvASTMStandard> rows;
        QString error;
        QVERIFY(!ovvASTMStandard::load(path, rows, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(ovTest::writeFile(path, "<NotASTM/>"));
        QVERIFY(ovvASTMStandard::load(path, rows, &error));
        QVERIFY(rows.isEmpty());
        QVERIFY(ovTest::writeFile(path, "<ASTM><E155><Void><T9><LevelX area=\"a\"/></T9></Void></E155></ASTM>"));
        QVERIFY(ovvASTMStandard::load(path, rows, &error));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().level, 0);
        QCOMPARE(rows.first().area, 0.0);
        QCOMPARE(rows.first().thickness, QString());
        // The file is found in the first folder although the second does not exist.
        QCOMPARE(ovvASTMStandard::locate(folder, QStringLiteral("/nonexistent")), path);
    }

    // The step follows the size of the value so that it shows in the sixth significant digit: 0.5
    // grows by 0.000001 but 2.0 by 0.00001. A finer step, such as 2.000001, would vanish when
    // written with six digits.
    void justAboveKeepsSixDigits()
    {
        QCOMPARE(ovvDialog_VoidDefinition::justAbove(0.5), 0.500001);
        QCOMPARE(ovvDialog_VoidDefinition::justAbove(1.25), 1.25001);
        QCOMPARE(ovvDialog_VoidDefinition::justAbove(2.0), 2.00001);
    }

    // The slots are called directly, which a disabled dialog does not prevent, so the slots
    // themselves have to refuse the change.
    void lockedTemplateIsNotChanged()
    {
        Board board(QStringLiteral("TLOCK"), true);
        ovLogCatcher log;
        ovvDialog_VoidDefinition d;
        d.slotSetProcessingImage(board.image);
        QVERIFY(d.isLocked());
        QVERIFY(!d.isEnabled());
        QCOMPARE(d.windowTitle(), QStringLiteral("Void Settings For ROI (Template Locked)"));
        setLimits(d, ovDefectCondition::Width, "10", "50");
        d.slotAddCondition();
        d.slotApplyParameterToSelectedROI();
        QVERIFY(board.a->defectConditions().isEmpty());
        QVERIFY(!board.a->property("DefectDefined").toBool());
        // Two messages are expected, one from the refused add and one from the refused apply.
        QVERIFY(log.has(QStringLiteral("Template is Locked."), 2));
        // An administrator may change it.
        QVERIFY(ovUserDatabase::instance()->hasPassword()
                    ? ovUserDatabase::instance()->logIn(QStringLiteral("void-pass"))
                    : ovUserDatabase::instance()->setFirstPassword(QStringLiteral("void-pass")));
        // Whichever way the password was handled, the user is now logged in, and the open dialog
        // has to unlock without the image being set again.
        QVERIFY(d.isEnabled());
        // The limits are not typed again: the line comes from the 10 and 50 entered while locked,
        // which the refused calls left in the form.
        d.slotAddCondition();
        QCOMPARE(board.a->defectConditions().size(), 1);
    }

    // Checks how lines combine: within a line every measure in use has to be met, while one met
    // line is enough to make the void NG. The inspector, image and ROI are set up by hand, without
    // the manager or the dialog.
    void aLineNeedsAllItsMeasures()
    {
        // One void of 9 x 9 pixels in the ROI.
        cv::Mat pixels(60, 60, CV_8UC1, cv::Scalar(100));
        cv::rectangle(pixels, cv::Rect(20, 20, 9, 9), cv::Scalar(220), cv::FILLED);
        ovImage image(pixels, QStringLiteral("and.png"));
        ovVoidInspector inspector;
        inspector.setProcessingImage(&image);
        ovVoidSettings& s = inspector.settings();
        s.smoothSize = 0;
        s.useFlattening = false;
        s.thresholdAuto = false;
        // With smoothing, flattening and the automatic threshold off, 150 cleanly separates the
        // background of 100 from the spot of 220, so exactly the drawn square is found.
        s.threshold = 150;
        auto* roi = new ovMT_Rectangle;
        roi->setRect(5, 5, 50, 50, false);
        roi->setImage(&image);
        roi->setFinished();
        image.measurementTools().append(roi);
        inspector.applyParametersToROI(roi);
        // Builds a line with a width from 5 to 20 and at least countMin voids. All limits are
        // first set to -1, meaning open, so that only the ones named here count.
        auto line = [](double countMin) {
            auto* c = new ovDefectCondition;
            for (int m = 0; m < ovDefectCondition::MeasureCount; ++m)
                c->minimum[m] = c->maximum[m] = -1;
            c->use[ovDefectCondition::Width] = true;
            c->minimum[ovDefectCondition::Width] = 5;
            c->maximum[ovDefectCondition::Width] = 20;
            c->use[ovDefectCondition::VoidsCount] = true;
            c->minimum[ovDefectCondition::VoidsCount] = countMin;
            return c;
        };
        // Width in range but only one void: the line "width and at least 3 voids" is not met.
        roi->addDefectCondition(line(3));
        // The line was added to the ROI directly, so the count property that apply would otherwise
        // set is kept in step with the list by hand.
        roi->setProperty("DefectConditionCount", 1);
        // The void's width of 9 lies within 5 to 20, but one void is fewer than 3, so the line as
        // a whole fails and the ROI passes.
        QVERIFY(!inspector.inspectRoi(roi, false));
        // The void is still recorded when it passes; only its NG mark depends on the lines.
        QVERIFY(!roi->voids().first()->isNG());
        // A second line "width and at least 1 void" is met on its own.
        roi->addDefectCondition(line(1));
        roi->setProperty("DefectConditionCount", 2);
        // The first line is still there and still fails, yet the second one, with one void against
        // a minimum of 1, decides the result.
        QVERIFY(inspector.inspectRoi(roi, false));
        QVERIFY(roi->voids().first()->isNG());
        // The ROI is taken off the image's list before it is deleted, because the image lives
        // until the end of the test and would otherwise keep a dangling pointer.
        image.measurementTools().clear();
        delete roi;
    }
};

// The generated moc source is included below because a class with Q_OBJECT is defined in this
// source file and not in a header.
OV_TEST_MAIN(tst_voiddefinition)
#include "tst_voiddefinition.moc"
