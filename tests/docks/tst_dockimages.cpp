// The image list dock and its tree: pixel-type and status columns, the removal question and
// what Delete removes, the recent files and folders, the title counts, the interval label and
// the identity the drag carries.
#include "ovTestSupport.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidgetItem>

#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "docks/VTreeRootItem.h"
#include "docks/ovDock_Images.h"
#include "docks/ovTreeWidget_DockImages.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "shell/ovDialog_ImageProperty.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>

#include <opencv2/imgcodecs.hpp>

namespace {
// Writes a uniform image, 30 pixels wide and 20 high, and returns the path in the form
// importImageFiles() takes.
QString writePng(const QString& folder, const QString& name, int grey)
{
    const QString path = folder + QLatin1Char('/') + name;
    cv::imwrite(path.toStdString(), cv::Mat(20, 30, CV_8UC1, cv::Scalar(grey)));
    return path;
}
} // namespace

// The slots have no members in common, but the image manager, the settings and the dialog runners
// are shared by the whole process. A slot that imports images therefore removes them at its end,
// and one that installs a runner takes it out again; a new slot must do the same or it disturbs
// those after it.
class tst_dockimages : public QObject
{
    Q_OBJECT
private slots:
    void pixelTypeText_data();
    void pixelTypeText();
    void rootItemRows();
    void statusIcons_data();
    void statusIcons();
    void removalQuestion_data();
    void removalQuestion();
    void deleteAsksAndRemoves();
    void recentActions();
    void titleCountsOnlyImages();
    void intervalLabel();
    void controlTips();
    void propertiesFromTheContextMenu();
    void listAboveTheControls();
    void toolRowsPropertiesAndUndoableRemoval();
};

// The type is OpenCV's full code, depth and channel count together, so CV_8UC1 and CV_8UC3 are
// different keys. Two channels have no name of their own and give "unknown".
void tst_dockimages::pixelTypeText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::newRow("8u") << CV_8UC1 << "8u";
    QTest::newRow("rgb") << CV_8UC3 << "rgb";
    QTest::newRow("rgba") << CV_8UC4 << "rgba";
    QTest::newRow("16u") << CV_16UC1 << "16u";
    QTest::newRow("16s") << CV_16SC1 << "16s";
    // Held but not drawn: the kind of sample is still told.
    QTest::newRow("32f") << CV_32FC1 << "32f";
    QTest::newRow("64f") << CV_64FC1 << "64f";
    QTest::newRow("16u3") << CV_16UC3 << "rgb16";
    QTest::newRow("16u4") << CV_16UC4 << "rgba16";
    QTest::newRow("32f3") << CV_32FC3 << "rgb32f";
    QTest::newRow("8u2") << CV_8UC2 << "unknown";
}

void tst_dockimages::pixelTypeText()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QCOMPARE(VTreeRootItem::pixelTypeText(type), text);
}

void tst_dockimages::rootItemRows()
{
    ovImage image(cv::Mat(), QStringLiteral("board"));
    VTreeRootItem record(&image);
    // No tree widget owns the row here, so the test holds it; deleting it also deletes the child
    // row added below.
    std::unique_ptr<QTreeWidgetItem> root(record.rootItem());
    QCOMPARE(root->text(0), QStringLiteral("board"));
    QCOMPARE(root->toolTip(0), QStringLiteral("board"));
    // No pixels read yet.
    QCOMPARE(root->text(1), QStringLiteral("?"));

    QObject tool;
    // The row text is taken from the object name, which therefore has to be set before the child
    // is added.
    tool.setObjectName(QStringLiteral("Circle 1"));
    QObject stranger;
    QTreeWidgetItem* child = record.addChildItem(&tool);
    QCOMPARE(child->text(0), QStringLiteral("Circle 1"));
    QCOMPARE(child->parent(), root.get());
    // The two lookups are not mirror images: an object leads to the top row of its image, even for
    // a tool, while a row leads to exactly the object it stands for.
    QCOMPARE(record.itemForObject(&tool), root.get());
    QCOMPARE(record.itemForObject(&image), root.get());
    // Objects and rows the record does not know give null, which lets a caller ask one record
    // after another.
    QCOMPARE(record.itemForObject(&stranger), nullptr);
    QCOMPARE(record.objectForItem(child), &tool);
    QCOMPARE(record.objectForItem(root.get()), &image);
    QTreeWidgetItem other;
    QCOMPARE(record.objectForItem(&other), nullptr);
}

// The flags are bits, and the rows fix which one wins. Error bits come before the manual ones: 10
// is 2 + 8, alignment and manual good, and shows the alignment error. The manual bits in turn
// overrule the inspection, so "manual good" stands although ng is set. Without flags, the
// inspected and ng values decide.
void tst_dockimages::statusIcons_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("inspected");
    QTest::addColumn<bool>("ng");
    QTest::addColumn<QString>("tip");
    QTest::newRow("never inspected keeps the name") << 0 << false << false << "img";
    QTest::newRow("good") << 0 << true << false << "GOOD";
    QTest::newRow("ng") << 0 << true << true << "NG";
    QTest::newRow("alignment") << 2 << true << true << "Alignment Error";
    QTest::newRow("no template") << 4 << false << false << "No Template";
    QTest::newRow("no object") << 1 << false << false << "No Object";
    QTest::newRow("unknown bit") << 32 << false << false << "Unknown Error";
    QTest::newRow("manual good") << 8 << true << true << "Manually set GOOD";
    QTest::newRow("manual ng") << 16 << true << false << "Manually set NG";
    QTest::newRow("alignment beats manual") << 10 << true << false << "Alignment Error";
}

void tst_dockimages::statusIcons()
{
    QFETCH(int, flags);
    QFETCH(bool, inspected);
    QFETCH(bool, ng);
    QFETCH(QString, tip);
    ovTreeWidget_DockImages tree;
    ovImage image(cv::Mat(4, 4, CV_8UC1, cv::Scalar(0)), QStringLiteral("img"));
    // The state is complete before the image is added, so the tip checked is the one the row gets
    // on insertion.
    image.setStatusFlags(flags);
    image.setInspected(inspected);
    image.setNG(ng);
    tree.slotAddVImage(&image);
    QTreeWidgetItem* row = tree.rootItemForImage(&image);
    QVERIFY(row);
    QCOMPARE(row->toolTip(0), tip);
    // A newly added image becomes the selected one.
    QVERIFY(row->isSelected());
    // The image is declared after the tree and so destroyed before it; its row has to go first, or
    // the tree would be left with a row for a dead image.
    tree.slotRemoveVImage(&image);
    QCOMPARE(tree.topLevelItemCount(), 0);
}

// Up to three names are spelled out in the question. From the fourth on it ends in "...", while
// the second string goes on listing them all.
void tst_dockimages::removalQuestion_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("detail");
    QTest::newRow("one") << QStringList{"a"} << "Remove Image [a]? "
                         << "Remove Image";
    QTest::newRow("three") << QStringList{"a", "b", "c"} << "Remove Images [a; b; c]? "
                           << "Remove Images";
    QTest::newRow("four") << QStringList{"a", "b", "c", "d"} << "Remove Images [a; b; c ...]? "
                          << "Remove Images: a; b; c; d";
}

void tst_dockimages::removalQuestion()
{
    QFETCH(QStringList, names);
    QFETCH(QString, text);
    QFETCH(QString, detail);
    const QPair<QString, QString> question = ovTreeWidget_DockImages::removalQuestion(names);
    QCOMPARE(question.first, text);
    QCOMPARE(question.second, detail);
}

void tst_dockimages::deleteAsksAndRemoves()
{
    const QString folder = ovTest::makeTempFolder(QStringLiteral("del"));
    // The dock is created before the import and never handed the images, so its rows can only come
    // from following the manager.
    ovDock_Images dock;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // The manager is shared with the other slots, so the counts below are relative to what it
    // already holds.
    const int before = manager->allImages().size();
    const QList<ovImage*> images = manager->importImageFiles(
        {writePng(folder, QStringLiteral("d1.png"), 10), writePng(folder, QStringLiteral("d2.png"), 20)});
    QCOMPARE(images.size(), 2);
    ovTreeWidget_DockImages* tree = dock.tree();
    QCOMPARE(tree->topLevelItemCount(), 2);
    // T counts the images, G the good and N the bad ones; freshly imported files are not inspected
    // and count only in T.
    QVERIFY(dock.windowTitle().endsWith(QStringLiteral("[T2|G0|N0]")));

    QString asked;
    int answer = QMessageBox::No;
    // The runner answers in place of a modal box, which would block the test. It captures both
    // variables by reference, so changing answer later changes the next reply.
    ovTreeWidget_DockImages::setQuestionRunner([&](QMessageBox& box) {
        asked = box.text();
        return answer;
    });
    // Adding an image selects its row, so the selection is cleared to make Delete concern just the
    // second image.
    tree->clearSelection();
    tree->rootItemForImage(images.at(1))->setSelected(true);
    QTest::keyClick(tree, Qt::Key_Delete);
    QCOMPARE(asked, QStringLiteral("Remove Image [%1]? ").arg(images.at(1)->name()));
    // Answering No leaves both the manager and the tree as they were.
    QCOMPARE(manager->allImages().size(), before + 2);
    QCOMPARE(tree->topLevelItemCount(), 2);

    answer = QMessageBox::Yes;
    const QString kept = images.at(0)->id();
    // The refused removal left the selection alone, so the same key press now takes the second
    // image.
    QTest::keyClick(tree, Qt::Key_Delete);
    QCOMPARE(manager->allImages().size(), before + 1);
    QCOMPARE(tree->topLevelItemCount(), 1);
    ovImage* remaining = qobject_cast<ovImage*>(tree->objectForItem(tree->topLevelItem(0)));
    QVERIFY(remaining);
    QCOMPARE(remaining->id(), kept);
    QVERIFY(dock.windowTitle().endsWith(QStringLiteral("[T1|G0|N0]")));
    // The drag names the image by the identity the views look up.
    QCOMPARE(ovTreeWidget_DockImages::dragText(remaining), QStringLiteral("VImage,") + kept);
    QVERIFY(!kept.isEmpty());

    // The images must leave the manager too, not just the tree. The runner is still in place and
    // answers Yes should a question come up.
    tree->slotRemoveAllItems();
    QCOMPARE(tree->topLevelItemCount(), 0);
    QCOMPARE(manager->allImages().size(), before);
    // The runner refers to local variables of this function, so it must not outlive them.
    ovTreeWidget_DockImages::setQuestionRunner({});
}

void tst_dockimages::recentActions()
{
    ovDock_Images dock;
    QStringList files;
    // Five more than the 15 actions there are, so the tail of the list has to be left out.
    for (int i = 0; i < 20; ++i)
        files.append(QStringLiteral("/data/img%1.png").arg(i));
    ovSettings::instance()->setValue(QStringLiteral("RecentFileList"), files);
    ovSettings::instance()->setValue(QStringLiteral("RecentDirList"), QStringList{"/data/a", "/data/b", "/data/c"});
    dock.slotUpdateRecentFileActions();
    int visibleFiles = 0;
    for (QAction* action : dock.recentFileActions())
        visibleFiles += action->isVisible() ? 1 : 0;
    QCOMPARE(visibleFiles, 15);
    // The ampersand makes the number the menu's shortcut key. The path is also kept in the
    // action's data, free of that prefix.
    QCOMPARE(dock.recentFileActions().first()->text(), QStringLiteral("&1 /data/img0.png"));
    QCOMPARE(dock.recentFileActions().last()->text(), QStringLiteral("&15 /data/img14.png"));
    QCOMPARE(dock.recentFileActions().last()->data().toString(), QStringLiteral("/data/img14.png"));
    int visibleDirs = 0;
    for (QAction* action : dock.recentDirActions())
        visibleDirs += action->isVisible() ? 1 : 0;
    QCOMPARE(visibleDirs, 3);

    // Opening a file that no longer exists drops it from the list.
    const QString gone = ovTest::homeDir() + QStringLiteral("/gone.png");
    ovSettings::instance()->setValue(QStringLiteral("RecentFileList"), QStringList{gone, "/data/x.png"});
    dock.slotUpdateRecentFileActions();
    dock.recentFileActions().first()->trigger();
    // Just the triggered entry is dropped. The other one stays, since it was not opened.
    QCOMPARE(ovSettings::instance()->value(QStringLiteral("RecentFileList")).toStringList(),
             QStringList{"/data/x.png"});

    dock.slotClearHistory();
    for (QAction* action : dock.recentFileActions() + dock.recentDirActions())
        QVERIFY(!action->isVisible());
    QVERIFY(ovSettings::instance()->value(QStringLiteral("RecentDirList")).toStringList().isEmpty());
}

// Three ordinary images and a template go in together. An image that was inspected counts as good
// or bad by its NG mark, one that was not counts only in the total, and the template must change
// neither the rows nor the title, on adding or on removal.
void tst_dockimages::titleCountsOnlyImages()
{
    ovDock_Images dock;
    ovImage good(cv::Mat(4, 4, CV_8UC1), QStringLiteral("g"));
    good.setInspected(true);
    ovImage bad(cv::Mat(4, 4, CV_8UC1), QStringLiteral("n"));
    bad.setInspected(true);
    bad.setNG(true);
    ovImage plain(cv::Mat(4, 4, CV_8UC1), QStringLiteral("p"));
    ovImage templ(cv::Mat(4, 4, CV_8UC1), QStringLiteral("t"));
    templ.markAsTemplate();
    // The template is not last, so the images behind it show that skipping it does not end the
    // loop over the batch.
    QList<ovImage*> batch{&good, &templ, &bad, &plain};
    dock.slotAddVImages(batch);
    QCOMPARE(dock.tree()->topLevelItemCount(), 3);
    QCOMPARE(dock.windowTitle(), QStringLiteral("Images [T3|G1|N1]"));
    dock.slotRemoveVImage(&templ);
    QCOMPARE(dock.windowTitle(), QStringLiteral("Images [T3|G1|N1]"));
    dock.slotRemoveVImage(&bad);
    QCOMPARE(dock.windowTitle(), QStringLiteral("Images [T2|G1|N0]"));
    // These images live on the stack and are destroyed before the dock, so their rows are taken
    // out first.
    dock.slotRemoveVImage(&good);
    dock.slotRemoveVImage(&plain);
}

void tst_dockimages::intervalLabel()
{
    ovDock_Images dock;
    // The name before any image has been counted; the bracketed counts replace it afterwards.
    QCOMPARE(dock.windowTitle(), QStringLiteral("Image List"));
    dock.intervalSlider()->setValue(5);
    QCOMPARE(dock.intervalLabel()->text(), QStringLiteral("Time Interval\n5 Seconds"));
    // One second needs the singular, so the label cannot simply put the number before a fixed
    // word.
    dock.intervalSlider()->setValue(1);
    QCOMPARE(dock.intervalLabel()->text(), QStringLiteral("Time Interval\n1 Second"));
    dock.slotChangePlayPauseBtn(1);
    QVERIFY(dock.playPauseButton()->property("playing").toBool());
    dock.slotChangePlayPauseBtn(0);
    QVERIFY(!dock.playPauseButton()->property("playing").toBool());
}

void tst_dockimages::controlTips()
{
    ovDock_Images dock;
    // findChild() looks the controls up by object name and gives null if one is renamed, which the
    // check below reports before they are used.
    QSlider* slider = dock.findChild<QSlider*>(QStringLiteral("slidebarTimeInterval"));
    QComboBox* filter = dock.findChild<QComboBox*>(QStringLiteral("comboBoxFilter"));
    QVERIFY(slider && filter);
    // One table cell as wide as the English word, in the slider's font.
    const QFontMetrics metrics(slider->font());
    QCOMPARE(slider->toolTip(),
             QStringLiteral("<html><table><tr><td width=\"%1\">Time Interval</td></tr></table></html>")
                 .arg(metrics.horizontalAdvance(QStringLiteral("Time Interval"))));
    // The width is measured in the slider's font for the filter as well, not in the filter's own.
    QCOMPARE(filter->toolTip(), QStringLiteral("<html><table><tr><td width=\"%1\">Filter</td></tr></table></html>")
                                    .arg(metrics.horizontalAdvance(QStringLiteral("Filter"))));
}

// Goes the user's whole way through two nested event loops, the menu's and the dialog's. Nothing
// after an opening call runs until that window closes, so the steps inside each window are queued
// on a zero timer beforehand.
void tst_dockimages::propertiesFromTheContextMenu()
{
    const QString folder = ovTest::makeTempFolder(QStringLiteral("props"));
    QMainWindow window;
    auto* dock = new ovDock_Images(&window);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QList<ovImage*> images = manager->importImageFiles({writePng(folder, QStringLiteral("p1.png"), 50)});
    QCOMPARE(images.size(), 1);
    ovImage* image = images.first();
    // A value other than the usual 1 makes the row recognisable in the dialog.
    image->setScaled(0.5);
    const ovAttributeMap before = image->attributes();
    ovTreeWidget_DockImages* tree = dock->tree();
    QTreeWidgetItem* row = tree->rootItemForImage(image);
    QVERIFY(row);
    tree->setCurrentItem(row);

    // The user right-clicks the row, picks "Properties", reads the rows and presses Save.
    QStringList menuTexts;
    QString scaledRow;
    bool dialogSeen = false;
    // Queued now, run once sendEvent() below has opened the menu and its event loop turns. QVERIFY
    // in here leaves just the lambda, not the test function.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* properties = nullptr;
        for (QAction* action : menu->actions())
        {
            menuTexts << action->text();
            if (action->text() == QLatin1String("Properties"))
                properties = action;
        }
        // Without the entry the menu has to be closed by hand, or sendEvent() would never return.
        if (!properties)
        {
            menu->close();
            return;
        }
        // Has to be queued before the key press that opens the dialog, as that press may not
        // return until the dialog is closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ovDialog_ImageProperty*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialogSeen = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Image Property"));
            // If the dialog has no such row the text stays empty and the comparison with "0.5"
            // fails at the end.
            if (QLineEdit* edit = dialog->editFor(QStringLiteral("Scaled")))
                scaledRow = edit->text();
            QDialogButtonBox* buttons = dialog->findChild<QDialogButtonBox*>();
            QVERIFY(buttons);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        });
        menu->setActiveAction(properties);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Item rectangles are in viewport coordinates, so the viewport is both the receiver of the
    // event and the origin of the global position.
    const QPoint at = tree->visualItemRect(row).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(tree->viewport(), &event);

    QVERIFY2(menuTexts.contains(QStringLiteral("Properties")), qPrintable(menuTexts.join(QLatin1Char('|'))));
    QTRY_VERIFY(dialogSeen);
    QCOMPARE(scaledRow, QStringLiteral("0.5"));
    // Saved untouched: the image is exactly as it was.
    const ovAttributeMap after = image->attributes();
    // Walks the keys from before the dialog, so an attribute lost by saving is found as well as a
    // changed one.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QCOMPARE(after.value(it.key()).value, it.value().value);
    manager->slotRemoveVImage(image);
}

// The list of images comes first, the slide-show controls below it.
void tst_dockimages::listAboveTheControls()
{
    ovDock_Images dock;
    dock.resize(377, 286);
    dock.show();
    // Positions can be compared only after the layout has run, which needs the dock on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    QWidget* controls = dock.findChild<QWidget*>(QStringLiteral("horizontalWidget"));
    QVERIFY(controls);
    ovTreeWidget_DockImages* tree = dock.tree();
    QWidget* content = dock.findChild<QWidget*>(QStringLiteral("widget"));
    QVERIFY(content);
    auto* layout = qobject_cast<QBoxLayout*>(content->layout());
    QVERIFY(layout);
    // The order in the layout and the real positions are checked separately; mapTo() brings both
    // widgets into the dock's coordinates, where the tree's lower edge may touch the controls'
    // upper edge but not pass it.
    QVERIFY(layout->indexOf(tree) < layout->indexOf(controls));
    QVERIFY(tree->mapTo(&dock, QPoint(0, tree->height())).y() <= controls->mapTo(&dock, QPoint(0, 0)).y());
}

// The image's tools are rows under its row: "Properties" on a tool row opens the tool's own
// property dialog, and removing the row takes the tool off through the image's undo history.
void tst_dockimages::toolRowsPropertiesAndUndoableRemoval()
{
    const QString folder = ovTest::makeTempFolder(QStringLiteral("tools"));
    ovDock_Images dock;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QList<ovImage*> images = manager->importImageFiles({writePng(folder, QStringLiteral("t1.png"), 40)});
    QCOMPARE(images.size(), 1);
    ovImage* image = images.first();
    manager->setProcessingImage(image, true);
    ovMTBase* tool = manager->createMeasurementTool(image, 4 /* rectangle */, false);
    QVERIFY(tool);
    // The name is given after the tool was created, so the row has to follow a later change.
    tool->setName(QStringLiteral("Pad"));
    ovTreeWidget_DockImages* tree = dock.tree();
    QTreeWidgetItem* root = tree->rootItemForImage(image);
    QVERIFY(root);
    QCOMPARE(root->childCount(), 1);
    QTreeWidgetItem* row = root->child(0);
    // The cast gives both sides of QCOMPARE the same pointer type.
    QCOMPARE(tree->objectForItem(row), static_cast<QObject*>(tool));
    QCOMPARE(row->text(0), QStringLiteral("Pad"));

    // Static, so the lambda can use it without capturing and remain convertible to a plain
    // function pointer.
    static QList<ovMTBase*> opened;
    opened.clear();
    ovMTBase::setPropertyDialogRunner([](ovMTBase* t) { opened << t; });
    tree->setCurrentItem(row);
    tree->slotShowProperties();
    ovMTBase::setPropertyDialogRunner(nullptr);
    QCOMPARE(opened, QList<ovMTBase*>{tool});

    // A QPointer turns null when its object is deleted, which shows below that the removal keeps
    // the tool alive for the undo.
    QPointer<ovMTBase> kept(tool);
    // Earlier steps may already be on the stack, so what counts is that the removal adds exactly
    // one.
    const int steps = image->undoStack()->count();
    tree->slotPreRemoveItem(row);
    QVERIFY(kept);
    QVERIFY(!image->measurementTools().contains(tool));
    QCOMPARE(root->childCount(), 0);
    QCOMPARE(image->undoStack()->count(), steps + 1);
    // The undo must bring back the tool in the image and its row in the tree.
    image->undoStack()->undo();
    QVERIFY(image->measurementTools().contains(tool));
    QCOMPARE(root->childCount(), 1);
    manager->slotRemoveVImage(image);
}

OV_TEST_MAIN(tst_dockimages)
#include "tst_dockimages.moc"
