// The measurement-tool property bar: its defaults and stored choices, the pen-size typing
// filter, showing a tool without writing back or warning, edits reaching the selected tools,
// and the style a new tool takes from the bar.
#include "ovTestSupport.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_MTFactory.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovMTPoint.h"
#include "ribbonTestTools.h"
#include "ribbons/ovToolBar_MTProperty.h"
#include "base/ovSettings.h"

using ribbonTest::RecordingPeers;

// Drives one shared property bar through its public widgets and slots, and checks what it shows,
// stores and writes into measurement tools. Each test gets a new image registered as the
// processing image, while the manager and the bar live for the whole run, so bar state set by one
// test is still there in the next. Tools are made through the manager, and select() imitates a
// user's selection by setting flags and emitting the manager's signal. Warnings and colour dialogs
// are replaced by static hooks, so no test waits for a user.
class tst_propertybar : public QObject
{
    Q_OBJECT
private:
    ovCore_ImageManager* manager = nullptr;
    RecordingPeers* peers = nullptr;
    ovToolBar_MTProperty* bar = nullptr;
    ovImage* image = nullptr;
    // Filled by the warningPrompt hook as "title|text" and emptied before each test, so a
    // non-empty list means that the current test warned.
    QStringList warnings;

    ovMTBase* addTool()
    {
        ovMTBase* tool = manager->createMeasurementTool(image, ovCore_MTFactory::kGenericTypeId);
        // The first vertex supplies the 10 and 12 that selectionShown() expects in the x and y
        // boxes.
        tool->addPoint(QPointF(10, 12), ovMTPoint::Vertex);
        tool->addPoint(QPointF(40, 30), ovMTPoint::Vertex);
        return tool;
    }
    void select(const QList<ovMTBase*>& tools)
    {
        // Walks every tool of the image, so tools absent from the list are deselected. The flags
        // are set before the signal, which carries only the first tool and cannot tell a listener
        // about the others.
        for (ovMTBase* t : image->measurementTools())
            t->setSelected(tools.contains(t));
        // A null tool announces an empty selection; first() must not be called on an empty list.
        emit manager->sigMTSelected(tools.isEmpty() ? nullptr : tools.first());
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Qt Test runs the slots in declaration order. This one has to stay ahead of the tests that
    // edit the shared bar, or the defaults would already be overwritten.
    void freshDefaults();
    void storedChoices_data();
    void storedChoices();
    void penSizeTyping_data();
    void penSizeTyping();
    void showingWideToolDoesNotWarn();
    void selectionShown();
    void editsReachSelectedTools();
    void opaqueFillKeepsAlpha();
    void newToolTakesBarStyle();
    void coordinateBounds();
};

void tst_propertybar::initTestCase()
{
    manager = ovCore_ImageManager::instance();
    // Cleared before the bar is first requested, so that a pen style left in the settings cannot
    // decide what freshDefaults() sees.
    ovSettings::instance()->setValue("REM_TBMTP_PenStyle", QVariant());
    bar = ovToolBar_MTProperty::instance();
    ovToolBar_MTProperty::warningPrompt = [this](const QString& title, const QString& text) {
        warnings << title + QLatin1Char('|') + text;
    };
}

void tst_propertybar::init()
{
    peers = new RecordingPeers;
    manager->setPeers(peers);
    warnings.clear();
    image = new ovImage(ovTest::makeRamp(64, 64, CV_8UC1, 0, 255), QStringLiteral("img"));
    manager->registerImage(image);
    manager->setProcessingImage(image);
    image->pixmapItem();
}

void tst_propertybar::cleanup()
{
    // Deselects while the image is still registered, because select() reads the tool list from it.
    select({});
    manager->slotRemoveAllVImages();
    manager->setPeers(nullptr);
}

void tst_propertybar::freshDefaults()
{
    QCOMPARE(bar->borderColor(), QColor(0, 128, 0, 255));
    QCOMPARE(bar->fillColor(), QColor(0, 170, 255, 0));
    QVERIFY(!bar->tb_colorFill->icon().isNull()); // transparent fill
    QCOMPARE(bar->cb_penSize->currentText(), QStringLiteral("1"));
    QCOMPARE(bar->cb_penStyle->currentText(), QStringLiteral("SolidLine"));
    QCOMPARE(bar->spin_opacity->value(), 100);
    QCOMPARE(bar->cb_fontSize->currentText(), QStringLiteral("10"));
    QVERIFY(bar->frame_coords->isHidden());
    QCOMPARE(bar->height(), 30);
}

void tst_propertybar::storedChoices_data()
{
    QTest::addColumn<QString>("border");
    QTest::addColumn<double>("pen");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("opacity");
    QTest::addColumn<QColor>("borderShown");
    QTest::addColumn<QString>("penShown");
    QTest::addColumn<int>("styleShown");
    QTest::addColumn<int>("opacityShown");
    QTest::newRow("kept") << "1_2_3_4" << 3.0 << 2 << 50 << QColor(1, 2, 3, 4) << "3" << 2 << 50;
    // Every stored value here is rejected: the colour has three parts instead of four, and 0.001,
    // 0 and 0 give way to pen size 1, style index 1 and opacity 100.
    QTest::newRow("damaged") << "1_2_3" << 0.001 << 0 << 0 << QColor(0, 128, 0, 255) << "1" << 1 << 100;
}

void tst_propertybar::storedChoices()
{
    QFETCH(QString, border);
    QFETCH(double, pen);
    QFETCH(int, style);
    QFETCH(int, opacity);
    QFETCH(QColor, borderShown);
    QFETCH(QString, penShown);
    QFETCH(int, styleShown);
    QFETCH(int, opacityShown);
    ovSettings* s = ovSettings::instance();
    s->setValue("REM_TBMTP_BorderColor", border);
    s->setValue("REM_TBMTP_PenSize", pen);
    s->setValue("REM_TBMTP_PenStyle", style);
    s->setValue("REM_TBMTP_Opacity", opacity);
    bar->restoreSettings();
    QCOMPARE(bar->borderColor(), borderShown);
    QCOMPARE(bar->cb_penSize->currentText(), penShown);
    QCOMPARE(bar->cb_penStyle->currentIndex(), styleShown);
    QCOMPARE(bar->spin_opacity->value(), opacityShown);
    bar->saveSettings();
    // Saving writes back what the bar shows, so in the damaged row the stored 0 becomes 1.
    QCOMPARE(s->value("REM_TBMTP_PenStyle").toInt(), styleShown);
}

void tst_propertybar::penSizeTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("warned");
    // The letter and the second point are dropped and the digits kept, without a warning:
    // "12a.3.4" becomes "12.34".
    QTest::newRow("letters and points") << "12a.3.4"
                                        << "12.34" << false;
    QTest::newRow("too large") << "150"
                               << "100" << true;
}

void tst_propertybar::penSizeTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, warned);
    bar->cb_penSize->setEditText(typed);
    QCOMPARE(bar->cb_penSize->currentText(), kept);
    QCOMPARE(!warnings.isEmpty(), warned);
}

void tst_propertybar::showingWideToolDoesNotWarn()
{
    ovMTBase* tool = addTool();
    // 150 is above the limit of 100 that applies to typed text. Showing a tool must skip that
    // limit, or merely selecting it would warn and change its width.
    tool->setPenWidth(150, false);
    select({tool});
    QVERIFY(warnings.isEmpty());
    QCOMPARE(bar->cb_penSize->currentText(), QStringLiteral("150"));
    QCOMPARE(tool->penWidth(), 150.0);
}

void tst_propertybar::selectionShown()
{
    ovMTBase* a = addTool();
    ovMTBase* b = addTool();
    a->setBorderColor(QColor(9, 8, 7), false);
    a->setFillColor(QColor(1, 2, 3, 77), false);
    select({a});
    // isVisibleTo() asks whether the frame would show if the bar did, so the test need not put the
    // bar on screen.
    QVERIFY(bar->frame_coords->isVisibleTo(bar));
    QCOMPARE(bar->borderColor(), QColor(9, 8, 7));
    QCOMPARE(bar->fillColor(), QColor(1, 2, 3, 77));
    QCOMPARE(bar->spin_x->value(), 10.0);
    QCOMPARE(bar->spin_y->value(), 12.0);
    QVERIFY(bar->label_statistics->text().contains(QStringLiteral("Min:")));
    // Showing wrote nothing into the other tool.
    QVERIFY(b->fillColor() != QColor(1, 2, 3, 77));
    select({a, b});
    QCOMPARE(bar->tb_usage->text(), QStringLiteral("Multiple Selection"));
    select({});
    QCOMPARE(bar->tb_usage->text(), QStringLiteral("MT Usage"));
    QVERIFY(bar->frame_coords->isHidden());
}

void tst_propertybar::editsReachSelectedTools()
{
    ovMTBase* a = addTool();
    ovMTBase* b = addTool();
    // Created before the edits, since a new tool takes its style from the bar and would otherwise
    // start with width 7.
    ovMTBase* other = addTool();
    select({a, b});
    bar->cb_penSize->setEditText(QStringLiteral("7"));
    bar->slotChangePenSize();
    bar->cb_penStyle->setCurrentIndex(3);
    bar->slotChangePenStyle();
    // No slot is called for the opacity; changing the value alone must reach the tools, with 40
    // percent arriving as 0.4.
    bar->spin_opacity->setValue(40);
    ovToolBar_MTProperty::colourPrompt = [](QColor& c) {
        c = QColor(200, 100, 50, 255);
        return true;
    };
    bar->slotChangeBorderColor();
    // Reset before the comparisons, because a failing one returns at once and would leave the
    // static hook in place for later tests.
    ovToolBar_MTProperty::colourPrompt = nullptr;
    for (ovMTBase* t : {a, b})
    {
        QCOMPARE(t->penWidth(), 7.0);
        QCOMPARE(t->penStyle(), 3);
        QCOMPARE(t->opacity(), 0.4);
        QCOMPARE(t->borderColor(), QColor(200, 100, 50, 255));
    }
    QVERIFY(other->penWidth() != 7.0);
    QVERIFY(other->opacity() == 1.0);
}

void tst_propertybar::opaqueFillKeepsAlpha()
{
    bar->spin_fillColorAlpha->setValue(60);
    ovToolBar_MTProperty::colourPrompt = [](QColor& c) {
        // The prompt answers with alpha 255, yet the bar must keep the 60 from its own alpha box
        // and take only red, green and blue.
        c = QColor(10, 20, 30, 255);
        return true;
    };
    bar->slotChangeFillColor();
    ovToolBar_MTProperty::colourPrompt = nullptr;
    QCOMPARE(bar->fillColor(), QColor(10, 20, 30, 60));
}

void tst_propertybar::newToolTakesBarStyle()
{
    ovToolBar_MTProperty::colourPrompt = [](QColor& c) {
        c = QColor(1, 200, 3, 255);
        return true;
    };
    bar->slotChangeBorderColor();
    ovToolBar_MTProperty::colourPrompt = nullptr;
    bar->cb_penSize->setEditText(QStringLiteral("5"));
    bar->slotChangePenSize();
    // Only the index changes here, without slotChangePenStyle(), and the new tool must still get
    // style 2.
    bar->cb_penStyle->setCurrentIndex(2);
    ovMTBase* tool = manager->createMeasurementTool(image, ovCore_MTFactory::kGenericTypeId);
    QCOMPARE(tool->borderColor(), QColor(1, 200, 3, 255));
    QCOMPARE(tool->penWidth(), 5.0);
    QCOMPARE(tool->penStyle(), 2);
}

void tst_propertybar::coordinateBounds()
{
    // The x and y limits are different numbers, so each is checked on its own.
    QCOMPARE(bar->spin_x->minimum(), -99990.0);
    QCOMPARE(bar->spin_y->minimum(), -99999.0);
    QCOMPARE(bar->spin_w->minimum(), 0.0);
}

OV_TEST_MAIN(tst_propertybar)
#include "tst_propertybar.moc"
