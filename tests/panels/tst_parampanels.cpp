// The robot parameter panels: loading never writes back, an edit writes only its own parameter
// onto the selected robots the panel serves, and a burst of edits re-inspects and saves once.
#include "../bga/bgaTestBoard.h"
#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "board/chiptools/ovb_3Sections.h"
#include "board/engine/ovPin.h"
#include "board/engine/ovbInspection.h"
#include "board/panels/ovbPanelHost.h"
#include "board/panels/ovbPara_3Section.h"
#include "board/panels/ovbPara_BGA.h"
#include "board/panels/ovbPara_General.h"
#include "board/panels/ovbPara_QFP.h"
#include "board/panels/ovbPara_Ring.h"
#include "board/panels/ovbPara_Tools.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/ovb_BGA.h"
#include "board/pintools/ovb_NSections.h"
#include "board/ringtools/ovb_Ring.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_MTFactory.h"
#include "image/ovImage.h"
#include "ovTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {
// The dock as the panels see it: a selection, and a record of what they asked for.
class Host : public ovbPanelHost
{
public:
    QList<ovbRobot*> robots;
    // Gets one entry for each call, repeats included, so its size shows how often the panel
    // inspected and not just which robots.
    QList<ovbRobot*> inspected;
    // One inner list for each save request. The outer size counts the saves, the inner size the
    // tools that went into one of them.
    QList<QList<ovMTBase*>> saves;
    int redraws = 0;
    // While false, an inspection is only recorded and reported as successful, so panel tests run
    // without an image. A test that needs the effects of an inspection on the robot sets it to
    // true.
    bool realInspection = false;

    QList<ovbRobot*> selectedRobots() const override { return robots; }
    QList<ovMTBase*> tools;
    QList<ovMTBase*> selectedTools() const override { return tools; }
    bool inspectRobot(ovbRobot* robot, bool force) override
    {
        inspected.append(robot);
        return realInspection ? ovbInspection::instance()->inspectRobot(robot, force) : true;
    }
    void saveEditedTools(const QList<ovMTBase*>& tools) override { saves.append(tools); }
    void refreshInspectionImage() override { ++redraws; }
};

// Answers each dialog with 0, the value of QDialog::Rejected, and drops warnings, so no modal
// window can block an unattended run.
class SilentPeers : public ovCore_ImageManagerPeers
{
public:
    int execDialog(QDialog*) override { return 0; }
    void warningBox(const QString&, const QString&) override {}
};

// The caller owns the robot, while panel and host hold plain pointers to it. Declare it before the
// panel, so that the panel is destroyed first. A type the factory cannot make ends the whole run
// through qFatal.
std::unique_ptr<ovbRobot> makeRobot(int type)
{
    std::unique_ptr<ovbRobot> robot(ovRobotFactory::instance()->makeRobot(type));
    if (!robot)
        qFatal("no robot of type %d", type);
    ovRobotFactory::applyDefaultsOnce(robot.get());
    return robot;
}

// Chooses the panel class for a robot type; rectangle and polygon share one, as do the
// three-section chip and the MLCC. An unlisted type gives null, which the tests dereference
// unchecked, so a new type in a data table needs a case here too.
std::unique_ptr<ovbParaPanel> makePanel(int type)
{
    switch (type)
    {
    case RobotRect:
    case RobotPolygon:
        return std::make_unique<ovbPara_General>();
    case Robot3Sections:
    case RobotMLCC:
        return std::make_unique<ovbPara_3Section>();
    case RobotRing:
        return std::make_unique<ovbPara_Ring>();
    case RobotBGA:
        return std::make_unique<ovbPara_BGA>();
    case RobotQFP:
        return std::make_unique<ovbPara_QFP>();
    case RobotNSections:
        return std::make_unique<ovbPara_NSections>();
    case RobotAutoLine:
        return std::make_unique<ovbPara_AutoLine>();
    }
    return nullptr;
}

// Finds an editor by name and casts it to the expected class. A wrong name and a wrong class both
// end the run, so callers use the result without a check. The widget still belongs to the panel.
template <class W> W* widget(ovbParaPanel& panel, const char* name)
{
    auto* w = qobject_cast<W*>(panel.editor(QString::fromLatin1(name)));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

// Changes a widget the way a user does (its user signal fires).
void edit(ovbParaPanel& panel, const char* name, const QVariant& value)
{
    QWidget* w = panel.editor(QString::fromLatin1(name));
    // A failing QVERIFY2 returns from this helper only. The calling test is marked as failed but
    // goes on with its next line.
    QVERIFY2(w, name);
    // setValue clamps to the range of the box and signals only a real change, so a test has to
    // pass a value that differs from the one shown, or no edit takes place.
    if (auto* s = qobject_cast<QSpinBox*>(w))
        s->setValue(value.toInt());
    else if (auto* d = qobject_cast<QDoubleSpinBox*>(w))
        d->setValue(value.toDouble());
    else if (auto* c = qobject_cast<QComboBox*>(w))
    {
        // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so
        // the signal is emitted by hand after the index is in place.
        c->setCurrentIndex(value.toInt());
        emit c->activated(value.toInt());
    }
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setChecked(value.toBool());
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setChecked(value.toBool());
}
} // namespace

// The tests share one pattern: put robots into the host's selection, attach the host with setDock,
// show a robot with setRobot, change widgets through edit and then let the panel settle. An edit
// reaches the robots at once, while inspection, save and redraw wait for the settling. The host's
// records then show what the panel asked for and how often.
class tst_ParamPanels : public QObject
{
    Q_OBJECT

private slots:
    // Parameters are changed by an administrator; the refusal for others is tested through the
    // main window.
    void initTestCase()
    {
        // A low iteration count keeps the login fast. The stored hash below is made with the same
        // 1000.
        ovUserDatabase::setHashIterations(1000);
        {
            // The inner scope destroys the QSettings object, which writes its pending changes out
            // before logIn needs the hash.
            QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ORVI"),
                            QStringLiteral("ORVI_UserDatabase"));
            store.setValue(QStringLiteral("password_hash"), ovUserDatabase::hashPassword(QStringLiteral("pw"), 1000));
        }
        QVERIFY(ovUserDatabase::instance()->logIn(QStringLiteral("pw")));
    }
    // Runs before each test function and each data row. The fresh host drops old counts and also
    // the pointers to robots that the previous test has already destroyed.
    void init() { m_host = Host(); }

    void loadingNeverWritesBack_data()
    {
        QTest::addColumn<int>("type");
        // An empty key means that the row checks only that nothing is inspected or saved.
        // Otherwise the key names a property that is removed first and must come back with the
        // value in the next column.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("created");
        QTest::newRow("rectangle threshold to") << int(RobotRect) << "ThresholdTo" << QVariant(50);
        QTest::newRow("polygon morph size") << int(RobotPolygon) << "MorphSize" << QVariant(1);
        QTest::newRow("rectangle wrong part") << int(RobotRect) << "WrongPartValue" << QVariant(16);
        QTest::newRow("chip manhattan") << int(Robot3Sections) << "CheckManhattan" << QVariant(true);
        QTest::newRow("mlcc sensitivity") << int(RobotMLCC) << "ManhattanSensitivity" << QVariant(5);
        QTest::newRow("ring nothing") << int(RobotRing) << "" << QVariant();
        QTest::newRow("auto line sigma") << int(RobotAutoLine) << "PI_Sigma" << QVariant(5.0);
        QTest::newRow("auto line max length") << int(RobotAutoLine) << "PI_maxLength" << QVariant(20.0);
        QTest::newRow("qfp nothing") << int(RobotQFP) << "" << QVariant();
        QTest::newRow("n-section nothing") << int(RobotNSections) << "" << QVariant();
        QTest::newRow("bga nothing") << int(RobotBGA) << "" << QVariant();
    }
    // Showing a robot adds the missing defaults but neither re-inspects nor saves, even after
    // the panel had time to settle.
    void loadingNeverWritesBack()
    {
        QFETCH(int, type);
        QFETCH(QString, key);
        QFETCH(QVariant, created);
        auto robot = makeRobot(type);
        // makeRobot has already applied the defaults, so the property has to be taken away again.
        // Setting a dynamic property to an invalid QVariant removes it.
        if (!key.isEmpty())
            robot->setProperty(key.toLatin1().constData(), QVariant());
        auto panel = makePanel(type);
        panel->setDock(&m_host);
        m_host.robots = {robot.get()};
        // With a delay of 1 ms, a settling started by mistake would fire within the 20 ms wait
        // below and show up in the host's records.
        panel->setSettleDelay(1);
        panel->setRobot(robot.get());
        QTest::qWait(20);
        QVERIFY(!panel->hasPendingEdits());
        QVERIFY(m_host.inspected.isEmpty());
        QVERIFY(m_host.saves.isEmpty());
        if (!key.isEmpty())
            QCOMPARE(robot->property(key.toLatin1().constData()), created);
    }

    void editWritesOnlyItsParameter_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("editedKey");
        // A stored value the panel's widgets cannot show; it must survive the unrelated edit.
        QTest::addColumn<QString>("keptKey");
        QTest::addColumn<QVariant>("kept");
        QTest::newRow("rectangle: area min beyond range")
            << int(RobotRect) << "spin_boundary" << QVariant(9) << "BoundaryOffset"
            << "BaseLength" << QVariant(5000);
        QTest::newRow("rectangle: wrong part above 999")
            << int(RobotRect) << "spin_angleOffset" << QVariant(77) << "AngleOffset"
            << "WrongPartValue" << QVariant(4000);
        QTest::newRow("chip: manhattan above 9")
            << int(Robot3Sections) << "spin_boundary" << QVariant(3) << "BoundaryOffset"
            << "ManhattanSensitivity" << QVariant(42);
        QTest::newRow("ring: continuity window 0") << int(RobotRing) << "spin_offset" << QVariant(0.5) << "FineOffset"
                                                   << "ContinuityWindow" << QVariant(0);
        // The kept value is an invalid QVariant, so LocalRadius has to be absent after the edit as
        // well: the panel may not fill it in on loading or write it with another parameter.
        QTest::newRow("qfp: local radius absent")
            << int(RobotQFP) << "spin_boundary" << QVariant(9) << "CheckBoundaryOffset"
            << "LocalRadius" << QVariant();
        QTest::newRow("auto line: sigma beyond 10")
            << int(RobotAutoLine) << "sb_maxLength" << QVariant(44.0) << "PI_maxLength"
            << "PI_Sigma" << QVariant(25.0);
        // The empty editedKey skips the check of the edited value. The row then proves only that
        // MaximaTol stays at 900 and that one inspection and one save follow.
        QTest::newRow("bga: maxima tolerance 900") << int(RobotBGA) << "spin_filterMin" << QVariant(7) << ""
                                                   << "MaximaTol" << QVariant(900);
    }
    void editWritesOnlyItsParameter()
    {
        QFETCH(int, type);
        QFETCH(QString, edited);
        QFETCH(QVariant, value);
        QFETCH(QString, editedKey);
        QFETCH(QString, keptKey);
        QFETCH(QVariant, kept);
        auto robot = makeRobot(type);
        // Set after the defaults and before setRobot, so the panel loads the unusual value and has
        // its chance to clamp it.
        robot->setProperty(keptKey.toLatin1().constData(), kept);
        auto panel = makePanel(type);
        panel->setDock(&m_host);
        m_host.robots = {robot.get()};
        panel->setRobot(robot.get());
        edit(*panel, edited.toLatin1().constData(), value);
        // Runs the waiting inspection and save right away, so the test does not depend on the
        // delay.
        panel->settle();
        QCOMPARE(robot->property(keptKey.toLatin1().constData()), kept);
        // Compared as doubles, because the property may hold an int or a double depending on the
        // parameter.
        if (!editedKey.isEmpty())
            QCOMPARE(robot->property(editedKey.toLatin1().constData()).toDouble(), value.toDouble());
        QCOMPARE(m_host.inspected.size(), 1);
        QCOMPARE(m_host.saves.size(), 1);
    }

    // Out-of-range stored members of the robot base survive too: an area limit above the spin
    // box's maximum and a roundness above 1.
    void outOfRangeMembersSurviveUnrelatedEdits()
    {
        auto robot = makeRobot(RobotRect);
        robot->ParaLandAreaMin = {2000000};
        robot->LandRoundness = 3.5;
        robot->AutoThresholdingSigma = 12345.0;
        ovbPara_General panel;
        panel.setDock(&m_host);
        m_host.robots = {robot.get()};
        panel.setRobot(robot.get());
        // Edits of two kinds of widget, a check box and a spin box. Writing all the widgets back
        // on either one would replace the three members set above with values the widgets can
        // show.
        edit(panel, "cb_checkBoundary", false);
        edit(panel, "spin_lengthOffsetMax", 11);
        panel.settle();
        QCOMPARE(robot->ParaLandAreaMin.value(0), 2000000);
        QCOMPARE(robot->LandRoundness, 3.5);
        QCOMPARE(robot->AutoThresholdingSigma, 12345.0);
        QCOMPARE(robot->property("CheckBoundary").toBool(), false);
        QCOMPARE(robot->property("LengthOffsetMax").toInt(), 11);
    }

    // A spin box held down: every step reaches the robots at once, but the inspection and the
    // template write-back run once when the steps stop.
    void burstSettlesOnce()
    {
        auto a = makeRobot(RobotRect);
        auto b = makeRobot(RobotPolygon);
        auto ring = makeRobot(RobotRing);
        const QVector<int> ringAreas = ring->ParaLandAreaMin;
        ovbPara_General panel;
        panel.setDock(&m_host);
        // No pause between the steps, however slow the machine, is as long as this.
        panel.setSettleDelay(600000);
        // The ring robot is selected too, although this panel does not serve it. It must be passed
        // over without stopping the edits for the other two.
        m_host.robots = {a.get(), b.get(), ring.get()};
        panel.setRobot(a.get());
        QSignalSpy settled(&panel, &ovbParaPanel::sigSettled);
        auto* spin = widget<QSpinBox>(panel, "spin_areaMin");
        // The counting starts from the value shown, so the test does not depend on the default
        // area limit.
        const int start = spin->value();
        for (int step = 1; step <= 20; ++step)
        {
            spin->stepUp();
            // Runs the event loop between the steps, so a settle timer that is too short or not
            // restarted would get its chance to fire in the middle of the burst.
            QTest::qWait(5);
            QCOMPARE(a->ParaLandAreaMin.value(0), start + step);
        }
        QCOMPARE(a->ParaLandAreaMin.value(0), start + 20);
        QCOMPARE(b->ParaLandAreaMin.value(0), start + 20);
        QCOMPARE(settled.size(), 0);
        QVERIFY(m_host.inspected.isEmpty());
        QVERIFY(m_host.saves.isEmpty());
        // The steps stop: the waiting edits settle once the delay, shortened now, has passed.
        panel.setSettleDelay(60);
        QVERIFY(settled.wait(30000));
        // Leaves time for a second settling, which would make the count below 2.
        QTest::qWait(100);
        QCOMPARE(settled.size(), 1);
        QCOMPARE(m_host.inspected.size(), 2); // each served robot once; the ring robot is skipped
        QCOMPARE(m_host.saves.size(), 1);
        // One save carries both served robots, in place of one save for each.
        QCOMPARE(m_host.saves.first().size(), 2);
        QCOMPARE(m_host.redraws, 1);
        QCOMPARE(ring->ParaLandAreaMin, ringAreas);
    }

    // Edits waiting to settle belong to the robots they were made on, not to the next one shown.
    void loadingAnotherRobotSettlesFirst()
    {
        auto a = makeRobot(RobotRect);
        auto b = makeRobot(RobotRect);
        ovbPara_General panel;
        panel.setDock(&m_host);
        // Long enough that the timer plays no part: only the loading of the next robot can settle
        // the edit.
        panel.setSettleDelay(10000);
        m_host.robots = {a.get()};
        panel.setRobot(a.get());
        edit(panel, "spin_boundary", 12);
        QVERIFY(panel.hasPendingEdits());
        // The selection has already moved to b when the edit on a is settled. The panel therefore
        // has to remember the edited robots itself; asking the host at that point would inspect
        // and save b.
        m_host.robots = {b.get()};
        panel.setRobot(b.get());
        QVERIFY(!panel.hasPendingEdits());
        QCOMPARE(m_host.inspected, QList<ovbRobot*>{a.get()});
        QCOMPARE(m_host.saves.size(), 1);
        // Still the default of 6, not the 12 that was typed while a was shown.
        QCOMPARE(b->property("BoundaryOffset").toInt(), 6);
    }

    // "Ratio"/"Pixel" is a bool of the robot and the unit of both limits.
    void ratioPixelSwitchesUnits()
    {
        auto robot = makeRobot(RobotRect);
        robot->IsUseAreaRatio = true;
        robot->ParaLandAreaMin = {40};
        ovbPara_General panel;
        panel.setDock(&m_host);
        m_host.robots = {robot.get()};
        panel.setRobot(robot.get());
        QCOMPARE(widget<QSpinBox>(panel, "spin_areaMin")->suffix(), QStringLiteral("%"));
        // Entry 1 is the pixel unit. Choosing it clears IsUseAreaRatio and changes the suffix of
        // the limit.
        edit(panel, "cb_evaluateArea", 1);
        QCOMPARE(robot->IsUseAreaRatio, false);
        QCOMPARE(widget<QSpinBox>(panel, "spin_areaMin")->suffix(), QStringLiteral("px²"));
        QCOMPARE(robot->ParaLandAreaMin.value(0), 40); // the number is not converted
    }

    // A language change refills combo texts in place: the stored index stays and nothing is
    // written or re-inspected.
    void languageChangeWritesNothing()
    {
        auto robot = makeRobot(RobotRing);
        robot->setProperty("IgnoreVoidsBy", 1);
        ovbPara_Ring panel;
        panel.setDock(&m_host);
        m_host.robots = {robot.get()};
        panel.setRobot(robot.get());
        QEvent change(QEvent::LanguageChange);
        // sendEvent delivers the event before it returns, so the checks below see the combo box
        // already refilled.
        QCoreApplication::sendEvent(&panel, &change);
        QCOMPARE(widget<QComboBox>(panel, "comb_ignoreVoids")->currentIndex(), 1);
        QVERIFY(!panel.hasPendingEdits());
        QCOMPARE(robot->property("IgnoreVoidsBy").toInt(), 1);
    }

    void ringDegree_data()
    {
        QTest::addColumn<int>("storedCount");
        QTest::addColumn<int>("shownDegree");
        QTest::addColumn<int>("editedDegree");
        QTest::addColumn<int>("newCount");
        // The degree is 360 divided by the count: 120 fragments show 3, and an edit to 4 stores
        // 360 / 4 = 90.
        QTest::newRow("120 fragments") << 120 << 3 << 4 << 90;
        // 360 / 7 is 51.4 and is stored as 51. Reading it back gives 360 / 51 = 7.06, shown as 7
        // again, so the rounding does not shift the degree.
        QTest::newRow("rounded down") << 90 << 4 << 7 << 51;
        QTest::newRow("no fragments") << 0 << 4 << 10 << 36;
        QTest::newRow("negative count") << -5 << 4 << 1 << 360;
    }
    // The ring shows its fragment count as a division degree; a count that divides nothing
    // shows the form's degree instead of dividing by zero.
    void ringDegree()
    {
        QFETCH(int, storedCount);
        QFETCH(int, shownDegree);
        QFETCH(int, editedDegree);
        QFETCH(int, newCount);
        auto robot = makeRobot(RobotRing);
        robot->LandCount = {storedCount};
        ovbPara_Ring panel;
        panel.setDock(&m_host);
        m_host.robots = {robot.get()};
        panel.setRobot(robot.get());
        QCOMPARE(widget<QSpinBox>(panel, "spin_degree")->value(), shownDegree);
        edit(panel, "spin_degree", editedDegree);
        QCOMPARE(robot->LandCount.value(0), newCount);
        QVERIFY(robot->IsUseAutoThresholding);
        panel.settle();
        // Loads the robot again, so the degree is worked out from the new count and is not just
        // what was left in the box.
        panel.setRobot(robot.get());
        QCOMPARE(widget<QSpinBox>(panel, "spin_degree")->value(), editedDegree);
    }

    // With "Auto" the thickness is what the inspection found, shown without writing it again.
    void ringAutoValuesReadBack()
    {
        auto robot = makeRobot(RobotRing);
        robot->setProperty("ThicknessAuto", true);
        robot->ParaLandAreaMin = {20, 15};
        ovbPara_Ring panel;
        panel.setDock(&m_host);
        m_host.robots = {robot.get()};
        panel.setRobot(robot.get());
        QVERIFY(!widget<QSpinBox>(panel, "spin_thickness")->isEnabled());
        edit(panel, "spin_minSize", 20);
        // The host only records inspections, so the test writes the result itself. It has to come
        // after the edit and before the settling, which is when the panel reads the value back.
        robot->ParaLandAreaMin[0] = 120; // as the inspection leaves it
        panel.settle();
        QCOMPARE(widget<QSpinBox>(panel, "spin_thickness")->value(), 120);
        QVERIFY(!panel.hasPendingEdits());
        // Showing the found thickness changes a spin box. If that counted as an edit, the panel
        // would inspect again.
        QCOMPARE(m_host.inspected.size(), 1);
    }

    // Both lands of a chip share one limit; the body's entry is left alone. "Vertical" turns the
    // sections, and the wrong-chip preview flag follows the radius edit only.
    void chipLandsOrientationAndWrongChip()
    {
        auto robot = makeRobot(RobotMLCC);
        // The cast shows that an MLCC robot is a three-section chip and gives access to the
        // section members.
        auto* chip = qobject_cast<ovb_3Sections*>(robot.get());
        QVERIFY(chip);
        chip->setRect(10, 10, 90, 30, false);
        // The middle entry is the body. It differs from the lands, so an edit that wrote all three
        // entries would be noticed.
        chip->ParaLandAreaMin = {10, 77, 10};
        ovbPara_3Section panel;
        panel.setDock(&m_host);
        m_host.robots = {robot.get()};
        panel.setRobot(robot.get());
        QCOMPARE(robot->property("Processing_CheckWrongPart").toBool(), false);
        edit(panel, "spin_areaMin", 40);
        QCOMPARE(chip->ParaLandAreaMin, (QVector<int>{40, 77, 40}));
        const QList<QRectF> before = chip->sectionRects();
        // Flips whatever state was loaded, so the edit is a real change for either default. The
        // flag on the chip is the opposite of the check box.
        edit(panel, "cb_isVertical", !widget<QCheckBox>(panel, "cb_isVertical")->isChecked());
        QCOMPARE(chip->NSection_Horizontal, !widget<QCheckBox>(panel, "cb_isVertical")->isChecked());
        QVERIFY(chip->sectionRects() != before);
        // The radius edit turns the preview flag on and the width edit after it turns the flag off
        // again, while the radius of 9 stays stored.
        edit(panel, "spin_cwRadius", 9);
        QCOMPARE(robot->property("Processing_CheckWrongPart").toBool(), true);
        edit(panel, "spin_cwWidth", 8);
        QCOMPARE(robot->property("Processing_CheckWrongPart").toBool(), false);
        QCOMPARE(robot->property("CheckWrongPartSegRadius").toInt(), 9);
    }

    // A per-pin limit reaches every pin of every selected BGA robot; other pin settings stay;
    // a segmentation change rebuilds the pins once for the whole burst.
    void bgaPinsFollowTheirOwnSetting()
    {
        bgaTest::Board board;
        bgaTest::Setup s;
        bgaTest::makeTemplate(s, bgaTest::draw(board), board.robotRect());
        ovb_BGA* robot = s.robot;
        QCOMPARE(robot->pinList().size(), 25);
        for (ovPin* pin : robot->pinList())
        {
            pin->setSideOverhang(3);
            // Marks the existing pins. New pins do not carry the property, which is how a rebuild
            // is recognised below.
            pin->setProperty("built", 1);
        }
        // Fetches the pin list on each call, because pins from before a rebuild must not be used
        // afterwards.
        const auto rebuilt = [robot] { return !robot->pinList().first()->property("built").isValid(); };
        ovbPara_BGA panel;
        panel.setDock(&m_host);
        // The rebuild of the pins depends on a real inspection; the recording answer alone would
        // leave them as they are.
        m_host.realInspection = true;
        m_host.robots = {robot};
        panel.setRobot(robot);
        edit(panel, "spin_areaMin", 55);
        edit(panel, "cb_evaluateArea", 1);
        panel.settle();
        for (ovPin* pin : robot->pinList())
        {
            QCOMPARE(pin->areaMin(), 55.0);
            QCOMPARE(pin->areaCompare(), 1);
            QCOMPARE(pin->sideOverhang(), 3);
        }
        QCOMPARE(widget<QSpinBox>(panel, "spin_areaMin")->suffix(), QStringLiteral("px²"));

        edit(panel, "spin_areaMax", 250);
        panel.settle();
        QVERIFY(!rebuilt()); // a limit does not rebuild the pins

        // Keeps the timer out of the burst, so the four kernel edits wait together for the
        // explicit settle.
        panel.setSettleDelay(10000);
        for (int k = 5; k <= 8; ++k)
            edit(panel, "spin_smKernel", k);
        // The last value of the burst is already in the robot, although the pins still belong to
        // the old segmentation.
        QCOMPARE(robot->SmoothingKernel, 8);
        QVERIFY(!rebuilt()); // not yet: the burst has not settled
        panel.settle();
        QVERIFY(rebuilt());
        // One save for each of the three settlings: the two area edits together, the upper limit,
        // and the kernel burst.
        QCOMPARE(m_host.saves.size(), 3);
        QCOMPARE(robot->pinList().size(), 25);
    }

    // The outer part of a QFP lead has limits of its own; an N-section robot's Sauvola range with
    // a fraction and an area minimum beyond the box survive an edit of something else.
    void leadLimitsAndSauvolaRange()
    {
        auto qfp = makeRobot(RobotQFP);
        qfp->ParaLandAreaMin = {30, 30};
        ovbPara_QFP qfpPanel;
        qfpPanel.setDock(&m_host);
        m_host.robots = {qfp.get()};
        qfpPanel.setRobot(qfp.get());
        edit(qfpPanel, "spin_areaMin_2", 45);
        // Entry 0 is the limit of the inner part and entry 1 that of the outer part, so only the
        // second one changes.
        QCOMPARE(qfp->ParaLandAreaMin, (QVector<int>{30, 45}));
        edit(qfpPanel, "cb_evaluateVolume", 1);
        QCOMPARE(widget<QSpinBox>(qfpPanel, "spin_volumeMax_2")->suffix(), QStringLiteral("px³"));
        // Area and volume have separate units: switching the volume to pixels leaves the area
        // limits in percent.
        QCOMPARE(widget<QSpinBox>(qfpPanel, "spin_areaMax_2")->suffix(), QStringLiteral("%"));
        qfpPanel.settle();

        auto robot = makeRobot(RobotNSections);
        auto* nsection = qobject_cast<ovb_NSections*>(robot.get());
        nsection->sauvolaRange = 128.4;
        nsection->ParaLandAreaMin = {5000};
        ovbPara_NSections panel;
        panel.setDock(&m_host);
        // Both robots have IsInspectShort, so a panel that wrote to the whole selection without
        // checking the type would change the QFP robot as well.
        m_host.robots = {robot.get(), qfp.get()};
        panel.setRobot(robot.get());
        edit(panel, "cb_short", !nsection->IsInspectShort);
        panel.settle();
        QCOMPARE(nsection->sauvolaRange, 128.4);
        QCOMPARE(nsection->ParaLandAreaMin.value(0), 5000);
        QCOMPARE(qfp->IsInspectShort, true); // the QFP robot in the selection is not written
        // Once its own box is edited, the fractional range is replaced by the value in the box.
        edit(panel, "spin_offset", 200);
        QCOMPARE(nsection->sauvolaRange, 200.0);
    }

    // The strategy is stored in a form every language matches; an unknown text shows no item
    // and is kept until the strategy itself is chosen.
    void autoLineStrategy_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("shown");
        QTest::newRow("largest") << QVariant(QStringLiteral("Largest")) << 1;
        // The stored form is "Thick" and the match is case-sensitive, so this text shows no item
        // instead of the nearest one.
        QTest::newRow("other case") << QVariant(QStringLiteral("thick")) << -1;
        QTest::newRow("absent") << QVariant() << -1;
    }
    void autoLineStrategy()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, shown);
        auto robot = makeRobot(RobotAutoLine);
        robot->setProperty("PI_Strategy", stored);
        ovbPara_AutoLine panel;
        panel.setDock(&m_host);
        m_host.robots = {robot.get()};
        panel.setRobot(robot.get());
        auto* strategy = widget<QComboBox>(panel, "cb_strategy");
        QCOMPARE(strategy->currentIndex(), shown);
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&panel, &change);
        // Refilling a combo box can select its first item. An unknown strategy has to stay at -1,
        // or the display would claim a choice nobody made.
        QCOMPARE(strategy->currentIndex(), shown);
        edit(panel, "sb_sigma", 2.5);
        // Holds for the absent row too: an edit of sigma must not create the property.
        QCOMPARE(robot->property("PI_Strategy"), stored);
        // Item 0 is shown in none of the rows, so this is a real change each time. It stores the
        // fixed text "Thick" whatever the language of the display.
        edit(panel, "cb_strategy", 0);
        QCOMPARE(robot->property("PI_Strategy").toString(), QStringLiteral("Thick"));
        panel.settle();
        // The sigma and strategy edits are settled together and cost one inspection.
        QCOMPARE(m_host.inspected.size(), 1);
    }

    // Preprocessing tools are found by usage, not by type; they are saved but never inspected.
    void maskAndOverlappingTools()
    {
        // All three tools have the same type id, so only their usage can tell a panel which of
        // them it serves. The ruler gets no usage and stands for any other tool.
        std::unique_ptr<ovMTBase> mask(ovCore_MTFactory::instance()->create(ovCore_MTFactory::kGenericTypeId));
        std::unique_ptr<ovMTBase> overlap(ovCore_MTFactory::instance()->create(ovCore_MTFactory::kGenericTypeId));
        std::unique_ptr<ovMTBase> ruler(ovCore_MTFactory::instance()->create(ovCore_MTFactory::kGenericTypeId));
        QVERIFY(mask && overlap && ruler);
        mask->setUsage(64);
        mask->setProperty("MaskThresholdSigma", 150.0);
        // The usage is given as a text property here and through setUsage for the mask; the panels
        // have to recognise both ways.
        overlap->setProperty("MT_Usage", QStringLiteral("Overlapping Tool"));
        overlap->setProperty("OL_SmallRadius", 150);
        m_host.tools = {mask.get(), overlap.get(), ruler.get()};

        ovbPara_Mask maskPanel;
        ovbPara_Overlapping overlapPanel;
        QVERIFY(maskPanel.serves(mask.get()) && !maskPanel.serves(overlap.get()) && !maskPanel.serves(ruler.get()));
        QVERIFY(overlapPanel.serves(overlap.get()) && !overlapPanel.serves(mask.get()));
        maskPanel.setDock(&m_host);
        overlapPanel.setDock(&m_host);
        maskPanel.setRobot(mask.get());
        // The threshold can be edited only while the automatic threshold is off, so the two states
        // are opposites.
        QVERIFY(!widget<QSpinBox>(maskPanel, "spin_threshold")->isEnabled() ==
                mask->property("MaskAutoThreshold").toBool());
        edit(maskPanel, "spin_roiTop", 5);
        maskPanel.settle();
        QCOMPARE(mask->property("MaskOffsetTop").toInt(), 5);
        QCOMPARE(mask->property("MaskThresholdSigma").toDouble(), 150.0);
        QVERIFY(!ruler->property("MaskOffsetTop").isValid());

        overlapPanel.setRobot(overlap.get());
        // Neither property was set on the tool. Loading it adds them, while the small radius of
        // 150 set above is kept.
        QCOMPARE(overlap->property("OL_RemoveSmallRadius"), QVariant(true));
        QCOMPARE(overlap->property("OL_BigRadius"), QVariant(35));
        edit(overlapPanel, "spin_bigRadius", 50);
        overlapPanel.settle();
        QCOMPARE(overlap->property("OL_SmallRadius").toInt(), 150);
        QCOMPARE(overlap->property("OL_BigRadius").toInt(), 50);
        QVERIFY(m_host.inspected.isEmpty());
        QCOMPARE(m_host.saves.size(), 2);
        // Each save holds only the tool its panel serves, although all three are selected.
        QCOMPARE(m_host.saves.at(0), QList<ovMTBase*>{mask.get()});
        QCOMPARE(m_host.saves.at(1), QList<ovMTBase*>{overlap.get()});
    }

    // The edits of a settled burst reach the template file on disk in one write, and reading
    // the template back gives the robots the new value.
    void burstReachesTheTemplateFile()
    {
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        // Has to be in place before the first template is written or read, so that a question or
        // warning from the manager cannot stop the test.
        manager->setPeers(new SilentPeers);
        ovUserDatabase::setHashIterations(1000);
        {
            QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ORVI"),
                            QStringLiteral("ORVI_UserDatabase"));
            store.setValue(QStringLiteral("password_hash"), ovUserDatabase::hashPassword(QStringLiteral("pw"), 1000));
        }
        QVERIFY(ovUserDatabase::instance()->logIn(QStringLiteral("pw")));
        const QString folder = ovSettings::instance()->templateDir();
        QDir().mkpath(folder);
        ovImage templ(cv::Mat(200, 300, CV_8UC1, cv::Scalar(128)), QStringLiteral("burst"));
        templ.markAsTemplate();
        QList<ovbRobot*> robots;
        for (int k = 0; k < 2; ++k)
        {
            ovbRobot* robot = ovRobotFactory::instance()->makeRobot(RobotRect);
            ovRobotFactory::applyDefaultsOnce(robot);
            robot->setRect(20 + 120 * k, 20, 80, 60, false);
            robot->setImage(&templ);
            // The image's tool list holds plain pointers. The robots were made without an owner,
            // so the test deletes them itself at the end.
            templ.measurementTools().append(robot);
            robots.append(robot);
        }
        // Creates the file up front, so there is a modification time to compare with and the later
        // save is an update.
        QVERIFY(manager->writeTemplateFile(&templ, folder, QStringLiteral("burst"), true));
        const QString path = QDir(folder).filePath(QStringLiteral("burst.xml"));

        // Keeps the records of the base host and also passes each save on to the image manager: a
        // single tool updates through that tool, several tools through their image, so that a
        // burst on two robots writes the file once.
        class FileHost : public Host
        {
        public:
            ovImage* image = nullptr;
            void saveEditedTools(const QList<ovMTBase*>& tools) override
            {
                Host::saveEditedTools(tools);
                if (tools.size() == 1)
                    ovCore_ImageManager::instance()->slotUpdateTemplateFile(tools.first());
                else
                    ovCore_ImageManager::instance()->slotUpdateTemplateFile(image);
            }
        } host;
        host.image = &templ;
        host.robots = robots;
        ovbPara_General panel;
        panel.setDock(&host);
        panel.setSettleDelay(10000);
        panel.setRobot(robots.first());
        const QDateTime written = QFileInfo(path).lastModified();
        // Ten edits with 70 as the last one, which is the only value the file may hold afterwards.
        for (int v = 61; v <= 70; ++v)
            edit(panel, "spin_areaMax", v);
        QCOMPARE(QFileInfo(path).lastModified(), written); // nothing written while the burst goes on
        panel.settle();
        QCOMPARE(host.saves.size(), 1);
        std::unique_ptr<ovImage> reread(manager->readTemplateFile(path));
        QVERIFY(reread);
        // Without this count the loop would also pass on a template that came back with no robots.
        int found = 0;
        for (ovMTBase* tool : reread->measurementTools())
            if (auto* robot = qobject_cast<ovbRobot*>(tool))
            {
                QCOMPARE(robot->ParaLandAreaMax.value(0), 70);
                ++found;
            }
        QCOMPARE(found, 2);
        // Deletes the tools first and then empties the list, so the image is not destroyed with
        // dangling pointers in it.
        qDeleteAll(reread->measurementTools());
        reread->measurementTools().clear();
        qDeleteAll(templ.measurementTools());
        templ.measurementTools().clear();
    }

    // A robot of another type neither loads into the panel nor is written by it.
    void otherTypesAreLeftAlone()
    {
        auto ring = makeRobot(RobotRing);
        auto rect = makeRobot(RobotRect);
        rect->setProperty("BoundaryOffset", 9);
        ovbPara_General panel;
        panel.setDock(&m_host);
        m_host.robots = {ring.get()};
        // The rectangle robot is shown although it is not selected: setRobot decides what the
        // widgets show, and the host's selection decides who is written.
        panel.setRobot(rect.get());
        panel.setRobot(ring.get());
        // Still the 9 of the rectangle robot, so the call with the ring robot did not load
        // anything.
        QCOMPARE(widget<QSpinBox>(panel, "spin_boundary")->value(), 9);
        edit(panel, "spin_boundary", 2);
        panel.settle();
        QVERIFY(!ring->property("BoundaryOffset").isValid());
        QVERIFY(m_host.inspected.isEmpty());
        // The settling still refreshes the image once, even though no robot was written or
        // inspected.
        QCOMPARE(m_host.redraws, 1);
    }

private:
    // Shared by the tests and replaced in init; a panel gets its address through setDock, so it
    // has to outlive each panel.
    Host m_host;
};

OV_TEST_MAIN(tst_ParamPanels)
#include "tst_parampanels.moc"
