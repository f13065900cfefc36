// The MEASURE tab: what it shows of the selected tools, how its edits reach every selected tool,
// the look it gives new tools, its stored settings, and renumbering tool IDs by clicking.
#include "ovTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_MTFactory.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovMTPoint.h"
#include "mtools/ovMT_Line.h"
#include "mtools/ovMT_Rectangle.h"
#include "ribbonTestTools.h"
#include "ribbons/ovRibbon_Measurement.h"
#include "base/ovSettings.h"

using ribbonTest::LogCatcher;
using ribbonTest::RecordingPeers;

// Drives one shared MEASURE tab against the image manager and checks what reaches the tools, the
// form and the settings. For each test init() registers a new image and makes it current,
// addTool() puts tools on it, and select() plays the part of a click by setting the selection
// flags and emitting the manager's signal. The tab lives through the whole run, so form values set
// by one test are still there in the next; tests of defaults or stored settings therefore build
// their own tab. cleanup() clears the selection before the image goes, because select() walks the
// image's tools.
class tst_measuretab : public QObject
{
    Q_OBJECT
private:
    ovCore_ImageManager* manager = nullptr;
    RecordingPeers* peers = nullptr;
    ovRibbon_Measurement* tab = nullptr;
    ovImage* image = nullptr;
    // Filled by the warning hook as "title|text", so a test can compare title, text and number of
    // warnings in one step.
    QStringList warnings;

    // Two vertices are added straight away, so the tool has points without any mouse drawing; they
    // span (10,10) to (40,30), inside the 64 x 64 image.
    ovMTBase* addTool(int type = ovCore_MTFactory::kGenericTypeId)
    {
        ovMTBase* tool = manager->createMeasurementTool(image, type);
        tool->addPoint(QPointF(10, 10), ovMTPoint::Vertex);
        tool->addPoint(QPointF(40, 30), ovMTPoint::Vertex);
        return tool;
    }
    // Sets the flag on each tool of the image first and emits the signal last, so that a receiver
    // reading the flags sees the finished selection. With {a, b} the signal carries a, with an
    // empty list null; the other selected tools are known by their flags alone.
    void select(const QList<ovMTBase*>& tools)
    {
        for (ovMTBase* t : image->measurementTools())
            t->setSelected(tools.contains(t));
        emit manager->sigMTSelected(tools.isEmpty() ? nullptr : tools.first());
    }

    // The Edit button sits in the "Current MT" group, which is usable once a tool is selected.
    void enterMode(ovMTBase* any)
    {
        select({any});
        tab->tb_editID->click();
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void formDefaults();
    void nothingSelected();
    void oneToolShown();
    void rotationShown_data();
    void rotationShown();
    void rotationTextFilter_data();
    void rotationTextFilter();
    void rotationOnlyForToolsWithHandle();
    void editsReachEverySelectedTool();
    void fontSizeText_data();
    void fontSizeText();
    void typedFontSizeApplied();
    void newToolTakesInfoSettings();
    void settingsRoundTrip();
    void settingsNotReadWithoutMarker();
    void badStoredColourKeepsColour();
    void templateLocked();
    void renumberByClicking();
    void renumberIgnoresNumberedTools();
    void renumberEndsOnImageSwitch();
    void removalEndsRenumbering();
    void removalOfNextIdCounts();
};

void tst_measuretab::initTestCase()
{
    manager = ovCore_ImageManager::instance();
    tab = new ovRibbon_Measurement;
    // The hook is static and applies to other tabs built later too. It records the text in place
    // of showing a message that would wait for a user.
    ovRibbon_Measurement::warningPrompt = [this](const QString& title, const QString& text) {
        warnings << title + QLatin1Char('|') + text;
    };
}

void tst_measuretab::init()
{
    peers = new RecordingPeers;
    manager->setPeers(peers);
    warnings.clear();
    image = new ovImage(ovTest::makeRamp(64, 64, CV_8UC1, 0, 255), QStringLiteral("img"));
    manager->registerImage(image);
    manager->setProcessingImage(image);
    image->pixmapItem();
}

void tst_measuretab::cleanup()
{
    // Must run while image still points to a registered image: select() reads its tool list, and
    // slotRemoveAllVImages() takes the images away.
    select({});
    manager->slotRemoveAllVImages();
    manager->setPeers(nullptr);
    image = nullptr;
}

void tst_measuretab::formDefaults()
{
    // A tab of its own, since the shared one may carry precision, font or colour from an earlier
    // test.
    ovRibbon_Measurement fresh;
    QVERIFY(fresh.cb_infoAnnotations->isChecked());
    QVERIFY(!fresh.cb_infoID->isChecked());
    QCOMPARE(fresh.spin_infoPrecision->value(), 1);
    QCOMPARE(fresh.tb_infoFont->text(), QStringLiteral("Helvetica [Cronyx]"));
    QCOMPARE(fresh.cb_infoFontSize->currentText(), QStringLiteral("12 pt"));
    QCOMPARE(fresh.infoColor(), QColor(255, 255, 0, 255));
    QCOMPARE(fresh.cb_rotate->count(), 13);
    QCOMPARE(fresh.cb_infoFontSize->count(), 16);
    QVERIFY(fresh.gb_parameters->isHidden());
    QVERIFY(fresh.cb_aap->isHidden());
}

void tst_measuretab::nothingSelected()
{
    // The tool is there but not selected, so the empty form below comes from the selection and not
    // from an image without tools.
    addTool();
    select({});
    QCOMPARE(tab->le_name->text(), QStringLiteral("No Selection"));
    QVERIFY(tab->le_id->text().isEmpty());
    QVERIFY(tab->le_type->text().isEmpty());
    for (QGroupBox* box : {tab->groupBox_3, tab->groupBox_2, tab->gb_annotations, tab->groupBox_4, tab->groupBox_5})
        QVERIFY(!box->isEnabled());
    QVERIFY(tab->gb_parameters_3->isEnabled());
}

void tst_measuretab::oneToolShown()
{
    ovMTBase* a = addTool();
    ovMTBase* b = addTool();
    a->setName(QStringLiteral("pad"));
    a->setShowInfoCenter(true, false);
    a->setPrecision(3, false);
    // Alpha 0 with a colour that is not black: the comparison below fails if the tab drops red,
    // green and blue of a transparent colour.
    a->setInfoTextColor(QColor(1, 2, 3, 0), false);
    select({a});
    QCOMPARE(tab->le_name->text(), QStringLiteral("pad"));
    QCOMPARE(tab->le_id->text(), QString::number(a->id()));
    QVERIFY(tab->cb_infoCenter->isChecked());
    QCOMPARE(tab->spin_infoPrecision->value(), 3);
    QCOMPARE(tab->infoColor(), QColor(1, 2, 3, 0));
    QVERIFY(!tab->tb_infoColor->icon().isNull()); // transparent colour shows its icon
    // Showing wrote nothing back.
    QCOMPARE(b->precision() == 3, false);
    // Two tools with different names and IDs: the form shows placeholders instead of the values of
    // the first one.
    select({a, b});
    QCOMPARE(tab->le_name->text(), QStringLiteral("Multiple Selection"));
    QCOMPARE(tab->le_id->text(), QStringLiteral("..."));
}

void tst_measuretab::rotationShown_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    // Angles are shown within half a turn either way: 370 - 360 = 10, and in the next row -200 +
    // 360 = 160.
    QTest::newRow("rectangle 370") << int(ovMT_Rectangle::kTypeId) << 370.0 << QStringLiteral("10.00°") << true;
    QTest::newRow("rectangle -200") << int(ovMT_Rectangle::kTypeId) << -200.0 << QStringLiteral("160.00°") << true;
    // The line is given 45 degrees, yet the box shows zero and is disabled, so the tool's type
    // decides here and not its stored angle.
    QTest::newRow("line") << int(ovMT_Line::kTypeId) << 45.0 << QStringLiteral("0.00°") << false;
}

void tst_measuretab::rotationShown()
{
    QFETCH(int, type);
    QFETCH(double, angle);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    ovMTBase* tool = manager->createMeasurementTool(image, type);
    tool->setRotationAngle(angle);
    select({tool});
    QCOMPARE(tab->cb_rotate->currentText(), text);
    QCOMPARE(tab->cb_rotate->isEnabled(), enabled);
}

void tst_measuretab::rotationTextFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("item") << QStringLiteral("-90°") << QStringLiteral("-90");
    // The letter goes and only the first point stays: "4a5.5.1" becomes "45.51".
    QTest::newRow("letters") << QStringLiteral("4a5.5.1") << QStringLiteral("45.51");
    // Typed angles are clamped, not wrapped as shown ones are: 270 becomes 180 and not -90.
    QTest::newRow("above") << QStringLiteral("270") << QStringLiteral("180");
    QTest::newRow("below") << QStringLiteral("-999") << QStringLiteral("-180");
}

void tst_measuretab::rotationTextFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    tab->cb_rotate->setEnabled(true);
    tab->cb_rotate->setEditText(typed);
    QCOMPARE(tab->cb_rotate->currentText(), kept);
}

void tst_measuretab::rotationOnlyForToolsWithHandle()
{
    ovMTBase* handled = addTool();
    // The rotation handle point is the one thing that sets this tool apart from the plain one.
    handled->addPoint(QPointF(25, 5), ovMTPoint::RotationHandle);
    ovMTBase* plain = addTool();
    select({handled, plain});
    tab->cb_rotate->setEnabled(true);
    tab->cb_rotate->setEditText(QStringLiteral("-90°"));
    // Setting the text from code is no confirmed entry, so the slot is called directly. It has to
    // read "-90°" as -90 and pass over the selected tool that has no handle.
    tab->slotChangeRotation();
    QCOMPARE(handled->rotationAngle(), -90.0);
    QCOMPARE(plain->rotationAngle(), 0.0);
}

void tst_measuretab::editsReachEverySelectedTool()
{
    ovMTBase* a = addTool();
    ovMTBase* b = addTool();
    ovMTBase* other = addTool();
    select({a, b});
    // Toggled rather than set to a fixed value: setChecked() with the state already held emits
    // nothing, and the shared tab may hold either state.
    tab->cb_infoID->setChecked(!tab->cb_infoID->isChecked());
    const bool id = tab->cb_infoID->isChecked();
    tab->spin_infoPrecision->setValue(4);
    tab->le_name->setText(QStringLiteral("joint"));
    // setText() emits neither returnPressed nor editingFinished; the Return key confirms the name
    // as a user would.
    QTest::keyClick(tab->le_name, Qt::Key_Return);
    // The hook stands in for the colour dialog: it writes the choice through the reference, and
    // its return value tells accepted from cancelled.
    ovRibbon_Measurement::colourPrompt = [](QColor& c) {
        c = QColor(10, 20, 30, 40);
        return true;
    };
    tab->slotChangeInfoColor();
    ovRibbon_Measurement::colourPrompt = [](QColor&) { return false; };
    tab->slotChangeInfoColor(); // cancelled: nothing changes
    ovRibbon_Measurement::colourPrompt = nullptr;
    for (ovMTBase* t : {a, b})
    {
        QCOMPARE(t->showInfoId(), id);
        QCOMPARE(t->precision(), 4);
        QCOMPARE(t->name(), QStringLiteral("joint"));
        QCOMPARE(t->infoColor(), QColor(10, 20, 30, 40));
    }
    // The third tool was never selected, so it must have kept its own values.
    QVERIFY(other->precision() != 4);
    QVERIFY(other->name() != QStringLiteral("joint"));
}

void tst_measuretab::fontSizeText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("warned");
    QTest::newRow("letters dropped") << QStringLiteral("1a2b") << QStringLiteral("12") << false;
    // 300 is cut to the limit of 128 and is the one row that warns.
    QTest::newRow("too large") << QStringLiteral("300") << QStringLiteral("128") << true;
    QTest::newRow("plain") << QStringLiteral("15") << QStringLiteral("15") << false;
}

void tst_measuretab::fontSizeText()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, warned);
    tab->cb_infoFontSize->setEditText(typed);
    QCOMPARE(tab->cb_infoFontSize->currentText(), kept);
    // The whole list is compared, so a second warning for the same text, for instance one raised
    // while the corrected text is put back, would fail too.
    QCOMPARE(warnings, warned ? QStringList{"Font size error|Font size can't be larger than 128 pt"} : QStringList());
}

void tst_measuretab::typedFontSizeApplied()
{
    ovMTBase* a = addTool();
    select({a});
    const int items = tab->cb_infoFontSize->count();
    tab->cb_infoFontSize->setFocus();
    // Without the selection the typed digits would be added to the text already in the box instead
    // of replacing it.
    tab->cb_infoFontSize->lineEdit()->selectAll();
    QTest::keyClicks(tab->cb_infoFontSize, QStringLiteral("15"));
    QTest::keyClick(tab->cb_infoFontSize, Qt::Key_Return);
    // An editable combo box by default adds the text as a new item on Return; the count shows that
    // typed sizes do not pile up in the list.
    QCOMPARE(tab->cb_infoFontSize->count(), items);
    QCOMPARE(tab->cb_infoFontSize->currentText(), QStringLiteral("15 pt"));
    QCOMPARE(a->font().pointSize(), 15);
}

void tst_measuretab::newToolTakesInfoSettings()
{
    tab->setInfoPrecision(3);
    tab->setShowInfoBounding(true);
    ovMTBase* fresh = manager->createMeasurementTool(image, ovCore_MTFactory::kGenericTypeId);
    // The tool is not selected, so the values reach it through this call and not through the edits
    // of the form.
    tab->applyInfoSettings(fresh);
    QCOMPARE(fresh->precision(), 3);
    QVERIFY(fresh->showInfoBounding());
    QCOMPARE(fresh->infoColor(), tab->infoColor());
    QCOMPARE(fresh->font().pointSize(), tab->fontSize());
    // Undone by hand because the next tests use the same tab.
    tab->setShowInfoBounding(false);
}

void tst_measuretab::settingsRoundTrip()
{
    tab->setShowInfoId(true);
    tab->setShowInfoName(false);
    tab->setInfoPrecision(2);
    tab->cb_infoFontSize->setCurrentIndex(4); // 24 pt
    tab->saveSettings();
    const QColor c = tab->infoColor();
    // The colour is stored as red, green, blue and alpha joined by underscores; opaque yellow
    // would be "255_255_0_255".
    QCOMPARE(ovSettings::instance()->value("REM_TBMT_InfoColor").toString(),
             QStringLiteral("%1_%2_%3_%4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha()));
    // A second tab starts from the form's defaults, so matching values can only have come from the
    // store.
    ovRibbon_Measurement other;
    other.restoreSettings();
    QVERIFY(other.cb_infoID->isChecked());
    QVERIFY(!other.cb_infoName->isChecked());
    QCOMPARE(other.spin_infoPrecision->value(), 2);
    QCOMPARE(other.cb_infoFontSize->currentText(), QStringLiteral("24 pt"));
    QCOMPARE(other.infoColor(), c);
    QCOMPARE(other.infoFont().pointSize(), 24);
}

void tst_measuretab::settingsNotReadWithoutMarker()
{
    ovSettings* s = ovSettings::instance();
    // With the marker false the stored 5 is ignored and the precision stays at the form's default
    // of 1.
    s->setValue("REM_ToolbarMeasurement", false);
    s->setValue("REM_TBMT_InfoPrecision", 5);
    ovRibbon_Measurement other;
    other.restoreSettings();
    QCOMPARE(other.spin_infoPrecision->value(), 1);
}

void tst_measuretab::badStoredColourKeepsColour()
{
    ovSettings* s = ovSettings::instance();
    // The marker must be true here, or the colour would not be read at all and the test would pass
    // for the wrong reason.
    s->setValue("REM_ToolbarMeasurement", true);
    // Three parts instead of four: the value is rejected as a whole, and the default yellow stays
    // rather than a colour without alpha.
    s->setValue("REM_TBMT_InfoColor", "10_20_30");
    ovRibbon_Measurement other;
    other.restoreSettings();
    QCOMPARE(other.infoColor(), QColor(255, 255, 0, 255));
}

void tst_measuretab::templateLocked()
{
    auto* templ = new ovImage(ovTest::makeRamp(32, 32, CV_8UC1, 0, 255), QStringLiteral("T"));
    // The member image keeps pointing to the image from init(), which cleanup() still needs for
    // clearing the selection.
    manager->registerTemplate(templ);
    manager->setProcessingImage(templ);
    LogCatcher log;
    // Sent by hand with no tool: the tab reports the lock and disables its group because the
    // current image is a template.
    emit manager->sigMTSelected(nullptr);
    QVERIFY(log.has(QStringLiteral("Template is Locked."), 2));
    QVERIFY(!tab->groupBox_5->isEnabled());
    QVERIFY(tab->gb_parameters_3->isEnabled());
}

void tst_measuretab::renumberByClicking()
{
    ovMTBase* a = addTool();
    ovMTBase* b = addTool();
    ovMTBase* c = addTool();
    a->setId(1);
    b->setId(2);
    c->setId(3);
    const QColor own(1, 2, 3);
    for (ovMTBase* t : {a, b, c})
        t->setBorderColor(own, false);
    // enterMode() selects a before it clicks Edit, so that selection gives out no number;
    // numbering starts with the next one.
    enterMode(a);
    QVERIFY(tab->isIdEditMode());
    QCOMPARE(tab->tb_editID->text(), QStringLiteral("Finish"));
    QCOMPARE(a->borderColor(), QColor(Qt::red));

    // The first pick gets number 1. Tool a held it and takes c's old 3 in exchange, so IDs stay
    // unique: c 1, b 2, a 3.
    select({c});
    QCOMPARE(c->id(), 1);
    QCOMPARE(a->id(), 3);
    QCOMPARE(c->borderColor(), QColor(Qt::blue));
    QCOMPARE(tab->remainingIdCount(), 2);
    // Next is 2, held by b: a gets 2 and b takes a's 3.
    select({a});
    QCOMPARE(a->id(), 2);
    QCOMPARE(b->id(), 3);
    // The last tool already holds 3. Once it is picked nothing is left to number, so the mode ends
    // by itself and the borders go back to their own colour.
    select({b});
    QCOMPARE(b->id(), 3);
    QVERIFY(!tab->isIdEditMode());
    QCOMPARE(tab->tb_editID->text(), QStringLiteral("Edit"));
    for (ovMTBase* t : {a, b, c})
        QCOMPARE(t->borderColor(), own);
}

void tst_measuretab::renumberIgnoresNumberedTools()
{
    ovMTBase* a = addTool();
    ovMTBase* b = addTool();
    a->setId(1);
    b->setId(2);
    enterMode(a);
    select({b});
    QCOMPARE(b->id(), 1);
    // A second pick of the same tool must not use up number 2; the count stays at 1.
    select({b}); // already numbered
    QCOMPARE(b->id(), 1);
    QCOMPARE(a->id(), 2);
    QCOMPARE(tab->remainingIdCount(), 1);
    // In the mode the same button means Finish and ends it although a is still waiting.
    tab->tb_editID->click();
    QVERIFY(!tab->isIdEditMode());
}

void tst_measuretab::renumberEndsOnImageSwitch()
{
    ovMTBase* a = addTool();
    const QColor own = a->borderColor();
    enterMode(a);
    QVERIFY(tab->isIdEditMode());
    auto* second = new ovImage(ovTest::makeRamp(8, 8, CV_8UC1, 0, 255), QStringLiteral("second"));
    manager->registerImage(second);
    // Making the other image current ends the mode. Tool a is on the image left behind and must
    // still get its border colour back.
    manager->setProcessingImage(second);
    QVERIFY(!tab->isIdEditMode());
    QCOMPARE(a->borderColor(), own);
    // No tools: the Edit button does nothing.
    tab->slotEditMTID();
    QVERIFY(!tab->isIdEditMode());
}

void tst_measuretab::removalEndsRenumbering()
{
    ovMTBase* a = addTool();
    ovMTBase* b = addTool();
    a->setId(1);
    b->setId(2);
    enterMode(a);
    // Tool a takes number 1, which it already had, and leaves b as the last one waiting.
    select({a});
    QCOMPARE(tab->remainingIdCount(), 1);
    // Removing the last waiting tool leaves nothing to click, so the mode has to end here or it
    // would never finish by itself.
    manager->removeMeasurementTool(b);
    QVERIFY(!tab->isIdEditMode());
}

void tst_measuretab::removalOfNextIdCounts()
{
    // The tool still holding the next number waits for its number too: removing it counts.
    ovMTBase* a = addTool();
    ovMTBase* b = addTool();
    ovMTBase* c = addTool();
    a->setId(1);
    b->setId(2);
    c->setId(3);
    enterMode(a);
    // Nothing has been numbered yet, so three tools wait and dropping two leaves one. The tab's
    // slots are called directly, without the manager.
    tab->slotRemoveMeasurementTools({b, c});
    QCOMPARE(tab->remainingIdCount(), 1);
    tab->slotRemoveMeasurementTool(a);
    QCOMPARE(tab->remainingIdCount(), 0);
    QVERIFY(!tab->isIdEditMode());
}

OV_TEST_MAIN(tst_measuretab)
#include "tst_measuretab.moc"
