// The ribbon container: tab registration and order, switching and collapsing, the open tab
// kept across sessions ("LastToolbarTab", "StartupTab"), look-ups by shown name and by key,
// the 16-bit hint on the IMAGE tab, the dock switches, and the ribbon base that every tab
// derives.
#include "ovTestSupport.h"

#include <QFrame>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "ribbonTestTools.h"
#include "ribbons/ovRibbonButton.h"
#include "ribbons/ovRibbon_File.h"
#include "ribbons/ovTopRibbon.h"
#include "base/ovSettings.h"
#include "base/ovStyles.h"
#include "views/ovCore_DisplayFramework.h"

using ribbonTest::CountingRibbon;

class tst_topribbon : public QObject
{
    Q_OBJECT
private:
    QMainWindow* window = nullptr;
    ovTopRibbon* ribbon = nullptr;

    // A container as the main window builds it, with the PCB tab the window adds.
    CountingRibbon* pcb = nullptr;
    void build()
    {
        window = new QMainWindow;
        ribbon = new ovTopRibbon(window);
        window->addDockWidget(Qt::TopDockWidgetArea, ribbon, Qt::Horizontal);
        pcb = new CountingRibbon(ribbon);
        pcb->hide();
        ribbon->addRibbon(QStringLiteral("PCB INSPECTION"), pcb);
    }
    void startUp()
    {
        ribbon->restoreLastTab();
        ribbon->switchToTab(ovSettings::instance()->value(QStringLiteral("StartupTab")).toString());
        ribbon->resetLogoIcon();
    }
    QFrame* tabBar() const { return ribbon->findChild<QFrame*>(QStringLiteral("frame_2")); }

private slots:
    void init();
    void cleanup();
    void tabsInRegistrationOrder();
    void freshStartOpensFile();
    void clickingSwitchesAndCollapses();
    void lastTabStoredAndRestored_data();
    void lastTabStoredAndRestored();
    void lookupsByShownNameAndKey();
    void unknownTabOpensFile();
    void changeSceneIsLeftToTheWindow();
    void sixteenBitHintBlinksImageTab();
    void dockSwitchesToggleSettings_data();
    void dockSwitchesToggleSettings();
    void logoKeepsItsColours();
    void ribbonBaseFollowsProcessingImage();
    void fileRibbonOutlivesNoContainer();
    void rendersOpenTab();
    void longLabelsWrap_data();
    void longLabelsWrap();
    void labelsStayWholeInNarrowWindow();
};

void tst_topribbon::init()
{
    ovSettings* settings = ovSettings::instance();
    for (const char* key :
         {"LastToolbarTab", "StartupTab", "SoftwareLanguage", "REM_View_Images", "REM_View_MTs", "REM_View_MTUsage"})
        settings->remove(QString::fromLatin1(key));
    build();
}

void tst_topribbon::cleanup()
{
    delete window;
    window = nullptr;
    ribbon = nullptr;
}

void tst_topribbon::tabsInRegistrationOrder()
{
    QCOMPARE(ribbon->tabNames(),
             QStringList({"TUTORIAL", "FILE", "VIEW", "MEASURE", "IMAGE", "FILTERS", "PCB INSPECTION"}));
    QCOMPARE(ribbon->ribbonByName("FILE"), static_cast<QWidget*>(ovRibbon_File::instance()));
    QCOMPARE(ovRibbon_File::instance()->parent(), ribbon);
    // Nothing is open between construction and the first switch.
    QCOMPARE(ribbon->height(), 50);
    QVERIFY(ribbon->openTabKey().isEmpty());
    for (const QString& name : ribbon->tabNames())
    {
        QVERIFY(ribbon->tabButton(name)->isCheckable());
        QVERIFY(!ribbon->tabButton(name)->isChecked());
        QVERIFY(ribbon->ribbonByName(name)->isHidden());
    }
    // The ribbons get the ribbon style; the title bar is replaced and the dock cannot move.
    QVERIFY(pcb->styleSheet().contains(QLatin1String("QWidget::disabled")));
    QCOMPARE(ribbon->features(), QDockWidget::NoDockWidgetFeatures);
    QVERIFY(ribbon->titleBarWidget() != nullptr);
}

void tst_topribbon::freshStartOpensFile()
{
    startUp();
    QCOMPARE(ribbon->openTabKey(), QStringLiteral("FILE"));
    QVERIFY(!ovRibbon_File::instance()->isHidden());
    QCOMPARE(ribbon->height(), 121);
    QCOMPARE(ovSettings::instance()->value("StartupTab").toString(), QStringLiteral("FILE"));
}

void tst_topribbon::clickingSwitchesAndCollapses()
{
    startUp();
    window->resize(900, 400);
    window->show();
    QTest::mouseClick(ribbon->tabButton("PCB INSPECTION"), Qt::LeftButton);
    QCOMPARE(ribbon->openTabKey(), QStringLiteral("PCB INSPECTION"));
    QVERIFY(!ribbon->tabButton("FILE")->isChecked());
    QVERIFY(ovRibbon_File::instance()->isHidden());
    QVERIFY(pcb->isVisible());
    QCOMPARE(ribbon->tabButton("FILE")->height(), 24);
    QCOMPARE(ribbon->tabButton("PCB INSPECTION")->height(), 25);
    QVERIFY(tabBar()->styleSheet().contains(QLatin1String("solid #404040")));

    // Clicking the open tab again closes every tab; "StartupTab" keeps the tab last opened,
    // while the close stores that nothing was open.
    QTest::mouseClick(ribbon->tabButton("PCB INSPECTION"), Qt::LeftButton);
    QVERIFY(ribbon->openTabKey().isEmpty());
    QVERIFY(pcb->isHidden());
    // Closed, the container is its row of tabs alone, every tab button whole.
    QCOMPARE(ribbon->height(), tabBar()->parentWidget()->height());
    for (const QString& name : ribbon->tabNames())
        QCOMPARE(ribbon->tabButton(name)->visibleRegion().boundingRect(), ribbon->tabButton(name)->rect());
    QCOMPARE(tabBar()->styleSheet(), QStringLiteral("QFrame{border-bottom: 1px}"));
    QCOMPARE(ovSettings::instance()->value("StartupTab").toString(), QStringLiteral("PCB INSPECTION"));
    ribbon->saveLastTab();
    QCOMPARE(ovSettings::instance()->value("LastToolbarTab").toString(), QString());
}

void tst_topribbon::lastTabStoredAndRestored_data()
{
    QTest::addColumn<QString>("lastTab");
    QTest::addColumn<QString>("startupTab");
    QTest::addColumn<QString>("opened");
    // The tab of the last close opens first and becomes the start-up tab, which the main
    // window then opens; a close with every tab closed, or a name no tab has, ends on FILE.
    QTest::newRow("both agree") << "PCB INSPECTION"
                                << "PCB INSPECTION"
                                << "PCB INSPECTION";
    QTest::newRow("last tab first") << "PCB INSPECTION"
                                    << "FILE"
                                    << "PCB INSPECTION";
    QTest::newRow("collapsed at close") << ""
                                        << "PCB INSPECTION"
                                        << "FILE";
    QTest::newRow("name no tab has") << "BGA DETECTION"
                                     << "BGA DETECTION"
                                     << "FILE";
}

void tst_topribbon::lastTabStoredAndRestored()
{
    QFETCH(QString, lastTab);
    QFETCH(QString, startupTab);
    QFETCH(QString, opened);
    ovSettings::instance()->setValue("LastToolbarTab", lastTab);
    ovSettings::instance()->setValue("StartupTab", startupTab);
    startUp();
    QCOMPARE(pcb->restored, 1);
    QCOMPARE(ribbon->openTabKey(), opened);
    QCOMPARE(ovSettings::instance()->value("StartupTab").toString(), opened);

    // Closing stores the open tab and saves every ribbon; a later start opens it again.
    ribbon->saveLastTab();
    QCOMPARE(pcb->saved, 1);
    QCOMPARE(ovSettings::instance()->value("LastToolbarTab").toString(), opened);
    cleanup();
    build();
    startUp();
    QCOMPARE(ribbon->openTabKey(), opened);
}

void tst_topribbon::lookupsByShownNameAndKey()
{
    // A tab shown under a translated name is still found, opened and stored by its key.
    ribbon->renameRibbon(pcb, QStringLiteral("PCB 검사"));
    QCOMPARE(ribbon->tabButton("PCB 검사")->text(), QStringLiteral("PCB 검사"));
    QCOMPARE(ribbon->ribbonByName("PCB 검사"), static_cast<QWidget*>(pcb));
    QCOMPARE(ribbon->ribbonByName("PCB INSPECTION"), static_cast<QWidget*>(pcb));
    QVERIFY(ribbon->ribbonByName("pcb inspection") == nullptr);
    QVERIFY(ribbon->ribbonByName(QString()) == nullptr);
    ribbon->switchToTab("PCB 검사");
    QCOMPARE(ovSettings::instance()->value("StartupTab").toString(), QStringLiteral("PCB INSPECTION"));
    ribbon->saveLastTab();
    QCOMPARE(ovSettings::instance()->value("LastToolbarTab").toString(), QStringLiteral("PCB INSPECTION"));

    // A tab registered with an explicit key.
    auto* other = new CountingRibbon(ribbon);
    ribbon->addRibbon(QStringLiteral("추가"), other, QStringLiteral("EXTRA"));
    QCOMPARE(ribbon->ribbonByName("EXTRA"), static_cast<QWidget*>(other));
    ribbon->switchToTab("EXTRA");
    QCOMPARE(ribbon->openTabKey(), QStringLiteral("EXTRA"));
    ribbon->addRibbon(QStringLiteral("none"), nullptr);
    QCOMPARE(ribbon->tabNames().size(), 8);
}

void tst_topribbon::unknownTabOpensFile()
{
    ribbon->switchToTab("PCB INSPECTION");
    ribbon->switchToTab("NO SUCH TAB");
    QCOMPARE(ribbon->openTabKey(), QStringLiteral("FILE"));
    ribbon->switchToTab(QString());
    QCOMPARE(ribbon->openTabKey(), QStringLiteral("FILE"));
}

void tst_topribbon::changeSceneIsLeftToTheWindow()
{
    QSignalSpy spy(ribbon, &ovTopRibbon::sigChangeScene);
    startUp();
    ribbon->switchToTab("PCB INSPECTION");
    QTest::mouseClick(ribbon->tabButton("FILE"), Qt::LeftButton);
    ribbon->saveLastTab();
    QCOMPARE(spy.count(), 0);
}

void tst_topribbon::sixteenBitHintBlinksImageTab()
{
    auto* imageTab = new CountingRibbon(ribbon);
    ribbon->addRibbon(QStringLiteral("IMAGE"), imageTab);
    QPushButton* button = ribbon->tabButton("IMAGE");
    const QString normalStyle = button->styleSheet();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovImage eight(ovTest::makeRamp(4, 4, CV_8UC1, 0, 255), QStringLiteral("eight"));
    ovImage sixteen(ovTest::makeRamp(4, 4, CV_16UC1, 0, 4000), QStringLiteral("sixteen"));

    // Shown while the IMAGE tab is open: no hint.
    ribbon->switchToTab("IMAGE");
    emit manager->sigSetProcessingImage(&sixteen);
    QVERIFY(!ribbon->blinkTimer() || !ribbon->blinkTimer()->isActive());

    // An 8-bit image never starts it.
    ribbon->switchToTab("FILE");
    emit manager->sigSetProcessingImage(&eight);
    QVERIFY(!ribbon->blinkTimer() || !ribbon->blinkTimer()->isActive());

    // A 16-bit image while another tab is open blinks every 500 ms, off first.
    emit manager->sigSetProcessingImage(&sixteen);
    QVERIFY(ribbon->blinkTimer() && ribbon->blinkTimer()->isActive());
    QCOMPARE(ribbon->blinkTimer()->interval(), 500);
    ribbon->slot16BitImageBlink();
    QVERIFY(button->styleSheet().contains(QLatin1String("background-color:rgb(24,24,24)")));
    ribbon->slot16BitImageBlink();
    QVERIFY(button->styleSheet().contains(QLatin1String("rgb(124,24,24)")));
    QVERIFY(!button->styleSheet().contains(QLatin1String(":checked")));
    // An 8-bit image does not stop it.
    emit manager->sigSetProcessingImage(&eight);
    QVERIFY(ribbon->blinkTimer()->isActive());

    // Opening the IMAGE tab ends the hint for the rest of the process.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!ribbon->blinkTimer()->isActive());
    QCOMPARE(button->styleSheet(), normalStyle);
    QVERIFY(ribbon->property("Got16BitHints").toBool());
    ribbon->switchToTab("FILE");
    emit manager->sigSetProcessingImage(&sixteen);
    QVERIFY(!ribbon->blinkTimer()->isActive());
}

void tst_topribbon::dockSwitchesToggleSettings_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("dock");
    QTest::newRow("images") << "slotQuellanFuncImage"
                            << "REM_View_Images"
                            << "ovDock_Images";
    QTest::newRow("tools") << "slotQuellanFuncMTs"
                           << "REM_View_MTs"
                           << "ovDock_MTReport";
    QTest::newRow("usage") << "slotQuellanFuncMTUsage"
                           << "REM_View_MTUsage"
                           << "ovDock_MTUsage";
}

void tst_topribbon::dockSwitchesToggleSettings()
{
    QFETCH(QString, slot);
    QFETCH(QString, key);
    QFETCH(QString, dock);
    QSignalSpy spy(ovCore_DisplayFramework::instance(), &ovCore_DisplayFramework::sigDockPanelVisibleChanged);
    QVERIFY(QMetaObject::invokeMethod(ribbon, slot.toLatin1().constData()));
    QCOMPARE(ovSettings::instance()->value(key).toBool(), true);
    QVERIFY(QMetaObject::invokeMethod(ribbon, slot.toLatin1().constData()));
    QCOMPARE(ovSettings::instance()->value(key).toBool(), false);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toString(), dock);
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    QCOMPARE(spy.at(1).at(1).toBool(), false);
}

void tst_topribbon::logoKeepsItsColours()
{
    QToolButton* logo = ribbon->logoButton();
    const QIcon icon = logo->icon();
    QVERIFY(!icon.isNull());
    // Under a modal dialog the button is disabled, yet the logo shows in its own colours.
    const QImage normal = icon.pixmap(QSize(100, 19), QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(100, 19), QIcon::Disabled).toImage();
    QCOMPARE(disabled, normal);

    // A click on the logo asks for the image library while the images are shown.
    QVERIFY(logo->isEnabled());
    QSignalSpy spy(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigSwitchLibrary);
    logo->click();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
}

void tst_topribbon::ribbonBaseFollowsProcessingImage()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovImage a(ovTest::makeRamp(4, 4, CV_8UC1, 0, 255), QStringLiteral("a"));
    ovImage b(ovTest::makeRamp(4, 4, CV_8UC1, 0, 255), QStringLiteral("b"));
    emit manager->sigSetProcessingImage(&a);
    QCOMPARE(pcb->processingImage(), &a);
    emit manager->sigRemoveVImage(&b);
    QCOMPARE(pcb->processingImage(), &a);
    emit manager->sigRemoveVImage(&a);
    QVERIFY(pcb->processingImage() == nullptr);
}

void tst_topribbon::fileRibbonOutlivesNoContainer()
{
    // The container owns the FILE ribbon; once it is gone the accessor builds a fresh one
    // rather than handing out a destroyed object.
    QPointer<ovRibbon_File> first = ovRibbon_File::instance();
    cleanup();
    QVERIFY(first.isNull());
    ovRibbon_File* second = ovRibbon_File::instance();
    QVERIFY(second != nullptr);
    QCOMPARE(ovRibbon_File::instance(), second);
    build();
    QCOMPARE(ribbon->ribbonByName("FILE"), static_cast<QWidget*>(second));
}

void tst_topribbon::rendersOpenTab()
{
    // Dressed as the main window dresses itself.
    window->setStyleSheet(ovStyles::windowStyle());
    startUp();
    window->resize(1100, 300);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QImage shot = ribbon->grab().toImage();
    const QString keep = qEnvironmentVariable("ORVI_RIBBON_SHOT");
    if (!keep.isEmpty())
        shot.save(keep);
    // The open tab's text is drawn in the tab style's orange, the logo comes from the resources,
    // and every button of the FILE tab has its picture.
    auto countColour = [&shot](const QRect& area, const QColor& colour, int tolerance) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
            {
                const QColor c = shot.pixelColor(x, y);
                n += qAbs(c.red() - colour.red()) <= tolerance && qAbs(c.green() - colour.green()) <= tolerance &&
                     qAbs(c.blue() - colour.blue()) <= tolerance;
            }
        return n;
    };
    const QPushButton* fileButton = ribbon->tabButton("FILE");
    const QRect fileArea(fileButton->mapTo(ribbon, QPoint(0, 0)), fileButton->size());
    QVERIFY(countColour(fileArea, QColor(255, 60, 0), 40) > 10);
    const QRect logoArea(ribbon->logoButton()->mapTo(ribbon, QPoint(0, 0)), ribbon->logoButton()->size());
    QVERIFY(countColour(logoArea, QColor(255, 120, 40), 30) > 10);
    for (QToolButton* button : ovRibbon_File::instance()->findChildren<QToolButton*>())
        QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
}

void tst_topribbon::longLabelsWrap_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two words") << "Capture Image"
                               << "Capture\nImage";
    QTest::newRow("balanced break") << "New Image from Clipboard"
                                    << "New Image\nfrom Clipboard";
    QTest::newRow("short") << "Help"
                           << "Help";
    QTest::newRow("one long word") << "Calibrationcalibration"
                                   << "Calibrationcalibration";
    QTest::newRow("already broken") << "Load\nFile"
                                    << "Load\nFile";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_topribbon::longLabelsWrap()
{
    QFETCH(QString, label);
    QFETCH(QString, shown);
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 8));
    QCOMPARE(ovRibbonButton::wrappedLabel(label, metrics, ovRibbonButton::kOneLineWidth), shown);

    // The button keeps its text; it asks for the two lines' height and no more width than they need.
    ovRibbonButton button;
    button.setIconSize(QSize(24, 24));
    button.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button.setText(label);
    QCOMPARE(button.text(), label);
    const QString drawn = button.shownLabel();
    QToolButton plain;
    plain.setIconSize(QSize(24, 24));
    plain.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    plain.setText(label);
    if (drawn == label)
    {
        QCOMPARE(button.sizeHint(), plain.sizeHint());
    }
    else
    {
        QVERIFY(button.sizeHint().width() < plain.sizeHint().width());
        QVERIFY(button.sizeHint().height() > plain.sizeHint().height());
    }
}

void tst_topribbon::labelsStayWholeInNarrowWindow()
{
    // The main window's first size: the FILE tab must show every label whole.
    window->setStyleSheet(ovStyles::windowStyle());
    startUp();
    window->resize(700, 500);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QString keep = qEnvironmentVariable("ORVI_NARROW_RIBBON_SHOT");
    if (!keep.isEmpty())
        window->grab().save(keep);
    // The tab's least width does not push the window wider.
    QCOMPARE(window->width(), 700);
    ovRibbon_File* file = ovRibbon_File::instance();
    QVERIFY(file->isVisible());
    QCOMPARE(file->tb_captureScene->text(), QStringLiteral("Capture Image"));
    const QList<ovRibbonButton*> buttons = file->findChildren<ovRibbonButton*>();
    QCOMPARE(buttons.size(), 11);
    for (ovRibbonButton* button : buttons)
    {
        const QString name = button->objectName();
        QVERIFY2(button->isVisible(), qPrintable(name));
        const QFontMetrics metrics = button->fontMetrics();
        for (const QString& line : button->shownLabel().split(QLatin1Char('\n')))
            QVERIFY2(metrics.horizontalAdvance(line) <= button->width() - 2,
                     qPrintable(QStringLiteral("%1: \"%2\" in %3 px").arg(name, line).arg(button->width())));
        const QString sizes = QStringLiteral("%1: %2x%3 for %4x%5")
                                  .arg(name)
                                  .arg(button->width())
                                  .arg(button->height())
                                  .arg(button->sizeHint().width())
                                  .arg(button->sizeHint().height());
        // Room for the icon and every line of the label above each other.
        const int lines = button->shownLabel().count(QLatin1Char('\n')) + 1;
        QVERIFY2(button->height() >= button->iconSize().height() + lines * metrics.lineSpacing(), qPrintable(sizes));
        // Inside the window, not cut at its right or bottom edge.
        const QRect area(button->mapTo(window, QPoint(0, 0)), button->size());
        QVERIFY2(area.right() < window->width(), qPrintable(name));
        const QRect ribbonArea(ribbon->mapTo(window, QPoint(0, 0)), ribbon->size());
        QVERIFY2(area.bottom() <= ribbonArea.bottom(), qPrintable(name));
    }
    QCOMPARE(qobject_cast<ovRibbonButton*>(file->tb_captureScene)->shownLabel(), QStringLiteral("Capture\nImage"));
}

OV_TEST_MAIN(tst_topribbon)
#include "tst_topribbon.moc"
