// The panels around the image follow the user's edits of measurement tools at once: the property
// bar, the undo keys of the view, the status bar, the tools' own labels and the image list's
// rows with their menu (an image's properties give its resolution); a tutorial's guide opens
// fitted to the view.
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "core/ovCore_ImageManager.h"
#include "ribbons/ovRibbon_Tutorials.h"
#include "docks/ovDock_Histogram.h"
#include "docks/ovDock_Images.h"
#include "docks/ovTreeWidget_DockImages.h"
#include "image/ovAttribute.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/ovMT_Angle2Lines.h"
#include "mtools/ovMT_Circle.h"
#include "ribbons/ovToolBar_MTProperty.h"
#include "shell/ovDialog_ImageProperty.h"
#include "shell/ovMainWindow.h"
#include "base/ovSidePrograms.h"
#include "views/ovGraphicsView.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QDir>
#include <QPaintEvent>
#include <QPointer>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGraphicsScene>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <opencv2/imgcodecs.hpp>

namespace {
// The viewport steps a person takes, shared with the other window tests.
using road::clickOnImage;
using road::dragOnImage;
using road::mainView;
using road::moveHeld;
using road::shownImageItem;
using road::viewportPoint;

template <class T> T* named(const QString& name)
{
    return ovMainWindow::instance()->findChild<T*>(name);
}

QList<ovMTBase*> toolsOf(ovGraphicsView* view)
{
    QList<ovMTBase*> tools;
    for (QGraphicsItem* item : view->scene()->items())
        if (auto* tool = dynamic_cast<ovMTBase*>(item))
            tools.append(tool);
    return tools;
}

// The tool's outline in image pixels, as the user sees it on the image.
QRectF outlineOnImage(ovGraphicsView* view, ovMTBase* tool)
{
    ovPixmapItem_Image* image = shownImageItem(view);
    return image->mapFromItem(tool, tool->pointsBoundingRect()).boundingRect();
}
} // namespace

class tst_toolpanels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void propertyBarFollowsTypedSize();
    void redoKeysRepeatUndoneMove_data();
    void redoKeysRepeatUndoneMove();
    void drawingPromptNamesToolAndUsage_data();
    void drawingPromptNamesToolAndUsage();
    void filterKeepsZoomReadoutAndRefreshesHistogram();
    void circleRadiusLabelMovesWithTheCircle();
    void angleLabelClearsTheLengthLabels();
    void fixedBoxShowsTheAutomaticThreshold();
    void undoneDeletionIsDrawnAgain();
    void imageListRenamesAndRemovesATool();
    void imagePropertiesGiveTheResolution();
    void clickOnAnAnglesLegSelectsIt_data();
    void clickOnAnAnglesLegSelectsIt();
    void tutorialGuideOpensFitted();

private:
    // Draws a tool with the button of the measurements panel by a drag on the image.
    ovMTBase* drawTool(const QString& button, const QPointF& from, const QPointF& to);
    // Right-clicks a row of the image list and picks `entry` in the menu that opens; `answer`
    // deals with the dialog the entry opens and says when it is done. Gives the menu's entries.
    QStringList chooseFromRowMenu(QTreeWidget* tree, QTreeWidgetItem* row, const QString& entry,
                                  const std::function<bool(QWidget*)>& answer);

    ovMainWindow* m_window = nullptr;
    ovGraphicsView* m_view = nullptr;
    QString m_folder;
};

void tst_toolpanels::initTestCase()
{
    // A guide wider than any view, for the tutorial tab the window builds.
    const QString tutorials = ovTest::makeTempFolder(QStringLiteral("tutorials"));
    QVERIFY(ovTest::writeFile(QDir(tutorials).filePath(QStringLiteral("tutorials-en.ini")),
                              "[Global]\nGroups=Guide\n[Guide]\nName=Wide Guide\nDir=guide\nFiles=page.png\n"));
    QDir().mkpath(QDir(tutorials).filePath(QStringLiteral("guide")));
    QVERIFY(cv::imwrite(QDir(tutorials).filePath(QStringLiteral("guide/page.png")).toStdString(),
                        ovTest::makeRamp(700, 2600, CV_8UC1, 0, 255)));
    ovRibbon_Tutorials::setTutorialsFolder(tutorials);
    ovSidePrograms::setStarter([](const QString&, const QStringList&, QObject*) { return true; });
    ovMainWindow::setQuestionHook([](const QString&) { return QMessageBox::Ok; });
    m_window = ovMainWindow::instance();
    m_window->resize(1400, 950);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_folder = ovTest::makeTempFolder(QStringLiteral("panels"));
}

void tst_toolpanels::init()
{
    // A horizontal ramp: each pixel's grey value is its column, so the statistics tell where a
    // tool lies.
    cv::Mat ramp(150, 250, CV_8UC1);
    for (int r = 0; r < ramp.rows; ++r)
        for (int c = 0; c < ramp.cols; ++c)
            ramp.at<uchar>(r, c) = uchar(c);
    const QString path = m_folder + QStringLiteral("/ramp.png");
    QVERIFY(cv::imwrite(path.toStdString(), ramp));
    const QList<ovImage*> images = ovCore_ImageManager::instance()->importImageFiles({path}, false, true);
    QCOMPARE(images.size(), 1);
    QVERIFY(QTest::qWaitFor([this] {
        m_view = mainView();
        return m_view && shownImageItem(m_view);
    }));
    QApplication::processEvents();
}

void tst_toolpanels::cleanup()
{
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
    QApplication::processEvents();
}

ovMTBase* tst_toolpanels::drawTool(const QString& button, const QPointF& from, const QPointF& to)
{
    auto* draw = named<QToolButton>(button);
    if (!draw)
        return nullptr;
    const QList<ovMTBase*> before = toolsOf(m_view);
    QTest::mouseClick(draw, Qt::LeftButton);
    dragOnImage(m_view, from, to);
    for (ovMTBase* tool : toolsOf(m_view))
        if (!before.contains(tool))
            return tool;
    return nullptr;
}

void tst_toolpanels::propertyBarFollowsTypedSize()
{
    ovMTBase* rect = drawTool(QStringLiteral("tb_mt_rectangle"), QPointF(40, 40), QPointF(80, 80));
    QVERIFY(rect);
    clickOnImage(m_view, QPointF(60, 60));
    auto* x = named<QDoubleSpinBox>(QStringLiteral("spin_x"));
    auto* width = named<QDoubleSpinBox>(QStringLiteral("spin_w"));
    auto* statistics = named<QLabel>(QStringLiteral("label_statistics"));
    QVERIFY(x && width && statistics);
    QTRY_VERIFY(x->isVisible());
    QVERIFY2(statistics->text().contains(QStringLiteral("Min: 40")), qPrintable(statistics->text()));
    const double centre = outlineOnImage(m_view, rect).center().x();

    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("100"));
    QTest::keyClick(width, Qt::Key_Return);
    QApplication::processEvents();

    // Resized about its centre: the corner moved left by 30 and the ramp below it begins at 10.
    const QRectF outline = outlineOnImage(m_view, rect);
    QCOMPARE(qRound(outline.width()), 100);
    QCOMPARE(qRound(outline.center().x()), qRound(centre));
    QCOMPARE(qRound(x->value()), qRound(rect->pointsBoundingRect().left()));
    QCOMPARE(qRound(width->value()), 100);
    QVERIFY2(statistics->text().contains(QStringLiteral("Min: 10 ")), qPrintable(statistics->text()));
    QVERIFY2(statistics->text().contains(QStringLiteral("Max: 110 ")), qPrintable(statistics->text()));
}

void tst_toolpanels::redoKeysRepeatUndoneMove_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+Y") << int(Qt::ControlModifier) << int(Qt::Key_Y);
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_Z);
}

void tst_toolpanels::redoKeysRepeatUndoneMove()
{
    QFETCH(int, modifiers);
    QFETCH(int, key);
    ovMTBase* rect = drawTool(QStringLiteral("tb_mt_rectangle"), QPointF(40, 40), QPointF(80, 80));
    QVERIFY(rect);
    clickOnImage(m_view, QPointF(60, 60));
    const QPointF start = outlineOnImage(m_view, rect).topLeft();
    QWidget* viewport = m_view->viewport();
    m_view->setFocus();
    // The arrow moves the selected tool by one pixel; its release drops the selection.
    QTest::keyClick(viewport, Qt::Key_Right);
    QTRY_VERIFY(outlineOnImage(m_view, rect).left() > start.x());
    const QPointF moved = outlineOnImage(m_view, rect).topLeft();

    QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(outlineOnImage(m_view, rect).topLeft(), start);
    QTest::keyClick(viewport, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(outlineOnImage(m_view, rect).topLeft(), moved);
    // Undo still takes it back after the redo.
    QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(outlineOnImage(m_view, rect).topLeft(), start);
}

void tst_toolpanels::drawingPromptNamesToolAndUsage_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("measurement line") << QStringLiteral("tb_mt_line")
                                      << QStringLiteral("Draw a Line. [Press 'ESC' to cancel it.]");
    QTest::newRow("void inspection rectangle")
        << QStringLiteral("tb_mt_rectangle")
        << QStringLiteral("Draw a Rectangle for 'Void Inspection'. [Press 'ESC' to cancel it.]");
}

void tst_toolpanels::drawingPromptNamesToolAndUsage()
{
    QFETCH(QString, button);
    QFETCH(QString, prompt);
    auto* draw = named<QToolButton>(button);
    QVERIFY(draw);
    QTest::mouseClick(draw, Qt::LeftButton);
    QApplication::processEvents();
    const QString shown = m_window->statusBar()->currentMessage();
    m_view->setFocus();
    QTest::keyClick(m_view->viewport(), Qt::Key_Escape);
    QCOMPARE(shown, prompt);
}

void tst_toolpanels::filterKeepsZoomReadoutAndRefreshesHistogram()
{
    // The histogram dock, shown with its box on the VIEW tab.
    auto* box = named<QCheckBox>(QStringLiteral("cb_showHistogram"));
    QVERIFY(box);
    ovDock_Histogram* dock = nullptr;
    for (int i = 0; i < 2 && !(dock && dock->isVisible()); ++i)
    {
        QTest::mouseClick(box, Qt::LeftButton);
        QApplication::processEvents();
        dock = m_window->findChild<ovDock_Histogram*>(QStringLiteral("ovDock_Histogram"));
    }
    QVERIFY(dock && dock->isVisible());
    QTRY_COMPARE(dock->valueText(2), QStringLiteral("124"));

    // One step out with the wheel, then the readout tells the zoom the image is shown at.
    QWidget* viewport = m_view->viewport();
    const QPoint centre = viewportPoint(m_view, QPointF(125, 75));
    QWheelEvent wheel(centre, viewport->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    QApplication::processEvents();
    const QRegularExpression percent(QStringLiteral("(\\d+\\.\\d\\d)%"));
    const QString zoom = QString::number(shownImageItem(m_view)->scale() * 100.0, 'f', 2);
    QVERIFY(zoom != QLatin1String("100.00"));
    QCOMPARE(percent.match(m_view->infoText()).captured(1), zoom);

    auto* invert = named<QToolButton>(QStringLiteral("tb_invert"));
    QVERIFY(invert);
    QTest::mouseClick(invert, Qt::LeftButton);
    QApplication::processEvents();
    // The inverted ramp runs from 255 down to 6: its mean is 130.
    QCOMPARE(dock->valueText(2), QStringLiteral("130"));
    QCOMPARE(QString::number(shownImageItem(m_view)->scale() * 100.0, 'f', 2), zoom);
    QCOMPARE(percent.match(m_view->infoText()).captured(1), zoom);
}

void tst_toolpanels::circleRadiusLabelMovesWithTheCircle()
{
    auto* circle =
        dynamic_cast<ovMT_Circle*>(drawTool(QStringLiteral("tb_mt_circle"), QPointF(50, 50), QPointF(80, 80)));
    QVERIFY(circle);
    ovTextItem_Annotation* label = circle->radiusLabel();
    QVERIFY(label && label->isVisible());
    ovPixmapItem_Image* image = shownImageItem(m_view);
    auto labelOffset = [&] { return image->mapFromItem(label, QPointF()) - outlineOnImage(m_view, circle).center(); };
    const QPointF offset = labelOffset();
    const QPointF centre = outlineOnImage(m_view, circle).center();

    // A drag inside the circle, away from its handles, moves the whole circle.
    dragOnImage(m_view, centre + QPointF(7, 7), centre + QPointF(47, 27), 8);
    const QPointF movedCentre = outlineOnImage(m_view, circle).center();
    QVERIFY2(QLineF(movedCentre, centre + QPointF(40, 20)).length() < 1.5,
             qPrintable(QStringLiteral("%1,%2").arg(movedCentre.x()).arg(movedCentre.y())));
    const QPointF after = labelOffset();
    QVERIFY2(QLineF(after, offset).length() < 0.5, qPrintable(QStringLiteral("label offset %1,%2 was %3,%4")
                                                                  .arg(after.x())
                                                                  .arg(after.y())
                                                                  .arg(offset.x())
                                                                  .arg(offset.y())));
}

void tst_toolpanels::angleLabelClearsTheLengthLabels()
{
    // A short first line: the arc's middle comes close to that line's length label.
    auto* draw = named<QToolButton>(QStringLiteral("tb_mt_angletwoline"));
    QVERIFY(draw);
    const QList<ovMTBase*> before = toolsOf(m_view);
    QTest::mouseClick(draw, Qt::LeftButton);
    dragOnImage(m_view, QPointF(104, 100), QPointF(116, 100));
    dragOnImage(m_view, QPointF(100, 96), QPointF(100, 36));
    ovMT_Angle2Lines* angle = nullptr;
    for (ovMTBase* tool : toolsOf(m_view))
        if (!before.contains(tool))
            angle = dynamic_cast<ovMT_Angle2Lines*>(tool);
    QVERIFY(angle);
    QVERIFY(angle->isFinished());
    QCOMPARE(qRound(angle->angle()), 90);
    ovTextItem_Annotation* ang = angle->angleLabel();
    QVERIFY(ang && angle->firstLengthLabel() && angle->secondLengthLabel());
    const QRectF angleBox = ang->sceneBoundingRect();
    for (ovTextItem_Annotation* length : {angle->firstLengthLabel(), angle->secondLengthLabel()})
        QVERIFY2(!angleBox.intersects(length->sceneBoundingRect()),
                 qPrintable(ang->toPlainText() + QStringLiteral(" over ") + length->toPlainText()));
}

void tst_toolpanels::fixedBoxShowsTheAutomaticThreshold()
{
    ovMTBase* roi = drawTool(QStringLiteral("tb_mt_rectangle"), QPointF(40, 40), QPointF(80, 80));
    QVERIFY(roi);
    clickOnImage(m_view, QPointF(60, 60));
    QPushButton* tab = nullptr;
    for (QPushButton* button : m_window->findChildren<QPushButton*>())
        if (button->text() == QLatin1String("VOID INSPECTION"))
            tab = button;
    QVERIFY(tab);
    QTest::mouseClick(tab, Qt::LeftButton);
    QApplication::processEvents();
    auto* automatic = named<QRadioButton>(QStringLiteral("rb_autoThreshold"));
    auto* fixed = named<QRadioButton>(QStringLiteral("rb_fixedThreshold"));
    auto* box = named<QSpinBox>(QStringLiteral("spin_thLower"));
    QVERIFY(automatic && fixed && box);
    // Start from a fixed threshold on this ROI.
    QTest::mouseClick(fixed, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(fixed->isChecked());
    const int typed = box->value();
    QCOMPARE(roi->property("ThresholdLower").toInt(), typed);

    // The automatic threshold of the ramp under the ROI (mean near 60) is not the fixed one.
    QTest::mouseClick(automatic, Qt::LeftButton);
    QTRY_VERIFY(roi->property("ThresholdLower").toInt() != typed);
    const int computed = roi->property("ThresholdLower").toInt();
    QTRY_COMPARE(box->value(), computed);

    // Fixed from here on keeps the value the automatic run found.
    QTest::mouseClick(fixed, Qt::LeftButton);
    QApplication::processEvents();
    QCOMPARE(roi->property("ThresholdLower").toInt(), computed);
    QCOMPARE(box->value(), computed);
}

namespace {
// Counts the paints of a widget that cover a given rectangle.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget* widget, const QRect& area) : m_area(area) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && static_cast<QPaintEvent*>(event)->region().intersects(m_area))
            ++count;
        return false;
    }

private:
    QRect m_area;
};
} // namespace

// Delete, Ctrl+Z, Ctrl+Shift+Z, Ctrl+Z: the rectangle is back on the image and the view paints
// it at once, without anything else making it repaint.
void tst_toolpanels::undoneDeletionIsDrawnAgain()
{
    ovMTBase* rect = drawTool(QStringLiteral("tb_mt_rectangle"), QPointF(40, 40), QPointF(80, 80));
    QVERIFY(rect);
    clickOnImage(m_view, QPointF(60, 60));
    QVERIFY(rect->isSelected());
    QWidget* viewport = m_view->viewport();
    m_view->setFocus();
    const QRect area = m_view->mapFromScene(rect->sceneBoundingRect()).boundingRect();
    QTest::keyClick(viewport, Qt::Key_Delete);
    QVERIFY(!toolsOf(m_view).contains(rect));
    QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(toolsOf(m_view).contains(rect));
    QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!toolsOf(m_view).contains(rect));
    QApplication::processEvents();
    PaintWatch watch(viewport, area);
    QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(toolsOf(m_view).contains(rect));
    QVERIFY(rect->isVisible());
    QCOMPARE(rect->parentItem(), static_cast<QGraphicsItem*>(shownImageItem(m_view)));
    QTRY_VERIFY(watch.count > 0);
    // What was painted shows the rectangle's border where it was drawn.
    const QImage shot = viewport->grab().toImage();
    const QPoint corner = viewportPoint(m_view, QPointF(40, 60));
    bool border = false;
    for (int dx = -2; dx <= 2 && !border; ++dx)
    {
        const QColor c = shot.pixelColor(corner + QPoint(dx, 0));
        border = qAbs(c.red() - c.green()) > 40 || qAbs(c.green() - c.blue()) > 40;
    }
    QVERIFY(border);
}

QStringList tst_toolpanels::chooseFromRowMenu(QTreeWidget* tree, QTreeWidgetItem* row, const QString& entry,
                                              const std::function<bool(QWidget*)>& answer)
{
    QStringList entries;
    bool menuSeen = false;
    bool answered = false;
    // The menu and the dialog run event loops of their own inside the click: these timers, armed
    // before it, act on them. What is still open after a few seconds is closed, so that a fault
    // fails the test instead of leaving it waiting.
    QTimer dialogPoll;
    dialogPoll.setInterval(20);
    QObject::connect(&dialogPoll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!answered && modal && !QApplication::activePopupWidget() && answer(modal))
            answered = true;
    });
    QTimer menuPoll;
    menuPoll.setInterval(20);
    QObject::connect(&menuPoll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menuSeen || !menu)
            return;
        menuSeen = true;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                entries << action->text();
        dialogPoll.start();
        if (!road::clickMenuEntry(menu, entry))
            menu->close();
    });
    QTimer guard;
    guard.setInterval(4000);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    menuPoll.start();
    guard.start();

    // The press reaches the window, which asks the widget under it for its context menu, as a
    // person's right-click does.
    tree->scrollToItem(row);
    QWidget* viewport = tree->viewport();
    QWidget* top = viewport->window();
    const QPoint at = viewport->mapTo(top, tree->visualItemRect(row).center());
    if (top->childAt(at) != viewport)
        return {QStringLiteral("<the row is covered>")};
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    QApplication::processEvents();
    if (!answered && answer)
        entries << QStringLiteral("<no dialog answered>");
    return entries;
}

// The image list of the window shows a drawn tool under its image. Properties in the row's menu
// opens the tool's property dialog, where only the name can be changed; the new name is shown
// by the row, the tool's label on the view and the MT Info table. Remove in the row's menu takes
// the tool off the image, and Ctrl+Z in the view brings it back, drawn and listed. The property
// bar lets go of a tool taken off, from the list or with Ctrl+Y, and shows it again when it comes
// back selected.
void tst_toolpanels::imageListRenamesAndRemovesATool()
{
    QVERIFY(road::showDock(QStringLiteral("cb_showImages"), QStringLiteral("ovDock_Images")));
    QVERIFY(road::showDock(QStringLiteral("cb_showMTs"), QStringLiteral("ovDock_MTReport")));
    auto* dock = named<ovDock_Images>(QStringLiteral("ovDock_Images"));
    auto* report = named<QWidget>(QStringLiteral("ovDock_MTReport"));
    QVERIFY(dock && report);
    ovTreeWidget_DockImages* tree = dock->tree();
    auto* table = report->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    QVERIFY(tree && table);

    ovMTBase* drawn = drawTool(QStringLiteral("tb_mt_rectangle"), QPointF(40, 40), QPointF(80, 80));
    QVERIFY(drawn);
    QPointer<ovMTBase> tool(drawn);
    ovImage* image = tool->image();
    QVERIFY(image);
    QTreeWidgetItem* root = tree->rootItemForImage(image);
    QVERIFY(root);
    auto toolRow = [&]() -> QTreeWidgetItem* {
        for (int i = 0; i < root->childCount(); ++i)
            if (tree->objectForItem(root->child(i)) == tool.data())
                return root->child(i);
        return nullptr;
    };
    // The MT Info table's name cell of the tool; empty while it has no row there.
    auto tableName = [&]() -> QString {
        int nameColumn = -1;
        for (int c = 0; c < table->columnCount(); ++c)
            if (table->horizontalHeaderItem(c) && table->horizontalHeaderItem(c)->text() == QLatin1String("Name"))
                nameColumn = c;
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0) && table->item(r, 0)->text() == QString::number(tool->id()))
                return nameColumn >= 0 && table->item(r, nameColumn) ? table->item(r, nameColumn)->text()
                                                                     : QStringLiteral("<no name column>");
        return QString();
    };
    QVERIFY(toolRow());
    root->setExpanded(true);
    auto* bar = named<ovToolBar_MTProperty>(QStringLiteral("ovToolBar_MTProperty"));
    auto* width = named<QDoubleSpinBox>(QStringLiteral("spin_w"));
    QVERIFY(bar && width);
    // The tool's label shows its name: the MEASURE tab's box, ticked with the tool selected.
    clickOnImage(m_view, QPointF(60, 60));
    QVERIFY(tool->isSelected());
    QCOMPARE(bar->selectedTools(), QList<ovMTBase*>{tool.data()});
    QVERIFY(width->isVisible());
    QVERIFY(road::openTab(QStringLiteral("MEASURE")));
    auto* showName = named<QCheckBox>(QStringLiteral("cb_infoName"));
    QVERIFY(showName && showName->isVisible());
    const bool shownBefore = showName->isChecked();
    const auto restore = qScopeGuard([showName, shownBefore] { showName->setChecked(shownBefore); });
    if (!shownBefore)
        QTest::mouseClick(showName, Qt::LeftButton);
    QVERIFY(tool->showInfoName());
    const ovAttributeMap before = tool->toAttributes();

    // Properties: the tool's own dialog, every field but the name closed to the user.
    const QString renamed = QStringLiteral("Pad A1");
    QString title;
    QStringList editable;
    int others = 0;
    QApplication::processEvents();
    PaintWatch labelPaints(m_view->viewport(), m_view->mapFromScene(tool->sceneBoundingRect()).boundingRect());
    const QStringList entries = chooseFromRowMenu(tree, toolRow(), QStringLiteral("Properties"), [&](QWidget* shown) {
        auto* dialog = qobject_cast<ovDialog_ImageProperty*>(shown);
        if (!dialog)
            return false;
        title = dialog->windowTitle();
        QLineEdit* name = dialog->editFor(QStringLiteral("Name"));
        auto* form = dialog->findChild<QFormLayout*>();
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!name || !form || !buttons)
            return false;
        for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
        {
            if (edit == name)
                continue;
            ++others;
            const QString text = edit->text();
            QTest::mouseClick(edit, Qt::LeftButton);
            QTest::keyClicks(edit, QStringLiteral("9"));
            auto* label = qobject_cast<QLabel*>(form->labelForField(edit));
            if (edit->text() != text || (edit->isEnabled() && !edit->isReadOnly()))
                editable << (label ? label->text() : edit->text());
        }
        QTest::mouseClick(name, Qt::LeftButton);
        name->selectAll();
        QTest::keyClicks(name, renamed);
        // Tab from the name reaches no other field.
        for (int i = 0; i < 4 && dialog->focusWidget(); ++i)
        {
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
            auto* edit = qobject_cast<QLineEdit*>(dialog->focusWidget());
            if (edit && edit != name)
                editable << QStringLiteral("Tab reached ") + edit->text();
        }
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        return true;
    });
    QVERIFY2(!entries.contains(QStringLiteral("<no dialog answered>")), qPrintable(entries.join(QLatin1Char('|'))));
    QVERIFY2(entries.contains(QStringLiteral("Properties")), qPrintable(entries.join(QLatin1Char('|'))));
    QCOMPARE(title, QStringLiteral("Image Property"));
    QVERIFY(others >= 20);
    QVERIFY2(editable.isEmpty(), qPrintable(editable.join(QLatin1Char('|'))));
    QVERIFY(tool);
    QCOMPARE(tool->name(), renamed);
    const ovAttributeMap after = tool->toAttributes();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (it.key() != QLatin1String("Name"))
            QCOMPARE(after.value(it.key()).value, it.value().value);
    QVERIFY(toolRow());
    QCOMPARE(toolRow()->text(0), renamed);
    QVERIFY(tool->infoText().contains(renamed));
    QTRY_VERIFY(labelPaints.count > 0);
    QCOMPARE(tableName(), renamed);

    // Remove: asked, then only the tool goes; it comes back with Ctrl+Z in the view.
    QWidget* viewport = m_view->viewport();
    const QRect area = m_view->mapFromScene(tool->sceneBoundingRect()).boundingRect();
    QString question;
    const QStringList removeEntries = chooseFromRowMenu(tree, toolRow(), QStringLiteral("Remove"), [&](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        if (!box || !box->button(QMessageBox::Yes))
            return false;
        question = box->text();
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        return true;
    });
    QVERIFY2(!removeEntries.contains(QStringLiteral("<no dialog answered>")),
             qPrintable(removeEntries.join(QLatin1Char('|'))));
    QCOMPARE(question, QStringLiteral("Remove Image [%1]? ").arg(renamed));
    QVERIFY(tool);
    QVERIFY(!toolsOf(m_view).contains(tool.data()));
    QVERIFY(!toolRow());
    QVERIFY(tableName().isEmpty());
    QCOMPARE(tree->rootItemForImage(image), root);
    QCOMPARE(shownImageItem(m_view), image->existingPixmapItem());
    // The property bar lets go of the tool: its size fields no longer reach it.
    QVERIFY(!bar->selectedTools().contains(tool.data()));
    QVERIFY(!width->isVisible());

    QApplication::processEvents();
    PaintWatch watch(viewport, area);
    m_view->setFocus();
    QTest::keyClick(viewport, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(toolsOf(m_view).contains(tool.data()));
    QVERIFY(tool->isVisible());
    QTRY_VERIFY(watch.count > 0);
    QVERIFY(toolRow());
    QCOMPARE(toolRow()->text(0), renamed);
    QCOMPARE(tableName(), renamed);
    // Back as selected as it went, and the bar shows it again.
    QVERIFY(tool->isSelected());
    QCOMPARE(bar->selectedTools(), QList<ovMTBase*>{tool.data()});
    QVERIFY(width->isVisible());

    // Taken off again with Ctrl+Y: the bar lets go of it as well.
    QTest::keyClick(viewport, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(!toolsOf(m_view).contains(tool.data()));
    QVERIFY(!toolRow());
    QVERIFY(!bar->selectedTools().contains(tool.data()));
    QVERIFY(!width->isVisible());
}

void tst_toolpanels::clickOnAnAnglesLegSelectsIt_data()
{
    QTest::addColumn<QPointF>("leg");
    QTest::newRow("first leg") << QPointF(52, 100);
    QTest::newRow("first leg, at its length") << QPointF(71, 100);
    QTest::newRow("second leg") << QPointF(100, 52);
    QTest::newRow("second leg, at its length") << QPointF(100, 71);
}

// A three-point angle is picked by a click on either of its legs, also where a label lies over
// the leg; a second click elsewhere and back picks it again.
void tst_toolpanels::clickOnAnAnglesLegSelectsIt()
{
    QFETCH(QPointF, leg);
    auto* draw = named<QToolButton>(QStringLiteral("tb_mt_angle"));
    QVERIFY(draw);
    const QList<ovMTBase*> before = toolsOf(m_view);
    QTest::mouseClick(draw, Qt::LeftButton);
    clickOnImage(m_view, QPointF(40, 100));
    clickOnImage(m_view, QPointF(100, 100));
    clickOnImage(m_view, QPointF(100, 40));
    ovMTBase* angle = nullptr;
    for (ovMTBase* tool : toolsOf(m_view))
        if (!before.contains(tool) && tool->typeName() == QLatin1String("Angle_3Points"))
            angle = tool;
    QVERIFY(angle);
    QVERIFY(angle->isFinished());
    for (int round = 0; round < 2; ++round)
    {
        clickOnImage(m_view, QPointF(200, 120)); // nothing there
        QVERIFY(!angle->isSelected());
        clickOnImage(m_view, leg);
        QVERIFY(angle->isSelected());
    }
}

// The tutorial's guide is wider than the view: it opens fitted to it, no line cut at either edge.
void tst_toolpanels::tutorialGuideOpensFitted()
{
    QVERIFY(road::openTab(QStringLiteral("TUTORIAL")));
    QCommandLinkButton* guide = road::withText<QCommandLinkButton>(QStringLiteral("Wide Guide"));
    QVERIFY(guide);
    QTest::mouseClick(guide, Qt::LeftButton);
    ovImage* page = ovCore_ImageManager::instance()->processingImage();
    QVERIFY(page && page->originalMat().cols == 2600);
    QTRY_VERIFY(shownImageItem(m_view) == page->existingPixmapItem());
    QApplication::processEvents();
    const QRect shown = m_view->mapFromScene(shownImageItem(m_view)->sceneBoundingRect()).boundingRect();
    const QRect visible = m_view->viewport()->rect().adjusted(-2, -2, 2, 2);
    QVERIFY2(visible.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                     .arg(shown.x())
                                                     .arg(shown.y())
                                                     .arg(shown.width())
                                                     .arg(shown.height())
                                                     .arg(visible.width())
                                                     .arg(visible.height())));
    QVERIFY(shown.width() > visible.width() / 2);
}

// Properties in an image row's menu: the "Resolution" row gives the picture's size, for the image
// on the view and for one that is not shown.
void tst_toolpanels::imagePropertiesGiveTheResolution()
{
    QVERIFY(road::showDock(QStringLiteral("cb_showImages"), QStringLiteral("ovDock_Images")));
    auto* dock = named<ovDock_Images>(QStringLiteral("ovDock_Images"));
    QVERIFY(dock);
    ovTreeWidget_DockImages* tree = dock->tree();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovImage* shown = m_view->image();
    QVERIFY(shown);
    const QString path =
        road::writePicture(m_folder, QStringLiteral("wide.png"), ovTest::makeRamp(900, 1200, CV_8UC1, 0, 255));
    QVERIFY(!path.isEmpty());
    const QList<ovImage*> imported = manager->importImageFiles({path}, false, true);
    QCOMPARE(imported.size(), 1);
    ovImage* wide = imported.first();
    QTRY_COMPARE(m_view->image(), wide);
    // The first image is shown again; the wide one stays in the list.
    manager->setProcessingImage(shown, true);
    QTRY_COMPARE(m_view->image(), shown);

    const auto resolutionOf = [&](ovImage* image) {
        QString resolution = QStringLiteral("<no dialog>");
        QTreeWidgetItem* row = tree->rootItemForImage(image);
        if (!row)
            return QStringLiteral("<no row>");
        chooseFromRowMenu(tree, row, QStringLiteral("Properties"), [&](QWidget* opened) {
            auto* dialog = qobject_cast<ovDialog_ImageProperty*>(opened);
            if (!dialog)
                return false;
            QLineEdit* edit = dialog->editFor(QStringLiteral("Resolution"));
            resolution = edit ? edit->text() : QStringLiteral("<no row>");
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            return true;
        });
        return resolution;
    };
    QCOMPARE(resolutionOf(wide), QStringLiteral("1200 x 900"));
    QCOMPARE(resolutionOf(shown), QStringLiteral("250 x 150"));
}

OV_TEST_MAIN(tst_toolpanels)
#include "tst_toolpanels.moc"
