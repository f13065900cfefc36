// The FILE tab: its controls reach the image manager, the ones whose service is not part of
// the program are disabled, and the Recent Images menu shows, opens, prunes and clears the
// recent files and folders that the settings keep.
#include "ovTestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QToolButton>

#include <opencv2/imgcodecs.hpp>

#include "core/ovCore_FilePrompts.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "mtools/ovMT_Point.h"
#include "ribbonTestTools.h"
#include "ribbons/ovRibbon_File.h"
#include "base/ovSettings.h"

using ribbonTest::LogCatcher;
using ribbonTest::RecordingPeers;

class tst_filetab : public QObject
{
    Q_OBJECT
private:
    ovCore_ImageManager* manager = nullptr;
    // Made anew in init() and installed in the manager; cleanup() uninstalls it and clears this
    // pointer, so it is valid only while a test runs.
    RecordingPeers* peers = nullptr;
    ovRibbon_File* file = nullptr;
    QString dir;

    // Puts a real picture on disk, since an import has to read and decode it. It writes into the
    // folder that init() has just made, so files of different tests do not meet.
    QString writeImage(const QString& name)
    {
        const QString path = dir + QLatin1Char('/') + name;
        cv::imwrite(path.toStdString(), ovTest::makeRamp(8, 8, CV_8UC1, 0, 255));
        return path;
    }
    // The menu has a fixed number of places and hides those it does not need, so the visible ones
    // are what a user would see.
    QStringList visibleTexts(const QList<QAction*>& actions) const
    {
        QStringList texts;
        for (QAction* action : actions)
            if (action->isVisible())
                texts << action->text();
        return texts;
    }
    // Writes the settings behind the ribbon's back. The menu does not show the new lists until
    // aboutToShow is emitted, so callers that look at the places must emit it afterwards.
    void setLists(const QStringList& files, const QStringList& dirs)
    {
        ovSettings::instance()->setValue("RecentFileList", files);
        ovSettings::instance()->setValue("RecentDirList", dirs);
    }
    // Reads the settings and not the menu, so a test can tell a changed list from a changed
    // display.
    QStringList storedFiles() const { return ovSettings::instance()->value("RecentFileList").toStringList(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void formAndMenus();
    void loadEntriesReachImageManager_data();
    void loadEntriesReachImageManager();
    void unavailableServicesDisabled();
    void recentMenuShowsLists_data();
    void recentMenuShowsLists();
    void recentListsFollowImports();
    void openRecentFile();
    void vanishedRecentFileIsDropped();
    void openRecentFileAlreadyOpenStays();
    void openRecentFolder();
    void clearHistory();
    void saveMenuLists();
    void imagesSavedThroughMenus_data();
    void imagesSavedThroughMenus();
    void imageSavingFailuresAreReported();
    void sceneSavedAndLoadedThroughMenus_data();
    void sceneSavedAndLoadedThroughMenus();
    void loadScenesCancelledAddsNothing();
    void brokenSceneFileIsRefused();
};

void tst_filetab::initTestCase()
{
    manager = ovCore_ImageManager::instance();
    file = ovRibbon_File::instance();
}

void tst_filetab::init()
{
    peers = new RecordingPeers;
    manager->setPeers(peers);
    dir = ovTest::makeTempFolder(QStringLiteral("files"));
    // The settings outlive a test, so the lists that the previous one left are emptied here.
    setLists({}, {});
}

void tst_filetab::cleanup()
{
    // The manager lives on after the test; images left open would spoil the counts that the next
    // test compares.
    manager->slotRemoveAllVImages();
    manager->setPeers(nullptr);
    peers = nullptr;
}

void tst_filetab::formAndMenus()
{
    QCOMPARE(file->objectName(), QStringLiteral("ovRibbon_File"));
    QCOMPARE(file->windowTitle(), QStringLiteral("FILE"));
    QCOMPARE(file->tb_importImages->menu(), file->loadMenu());
    QCOMPARE(file->tb_saveImage->menu(), file->saveMenu());
    QCOMPARE(file->tb_exportExcel->menu(), file->exportMenu());
    QCOMPARE(file->tb_recentImages->menu(), file->recentMenu());
    // With InstantPopup a plain click opens the menu, without a separate arrow or a long press.
    for (QToolButton* button : {file->tb_importImages, file->tb_saveImage, file->tb_recentImages, file->tb_exportExcel})
        QCOMPARE(button->popupMode(), QToolButton::InstantPopup);

    QStringList load;
    for (QAction* action : file->loadMenu()->actions())
        load << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(load, QStringList({"Load Images", "-", "Load Raw Image", "-", "Load Dicom Images", "-", "Load Scenes", "-",
                                "New Image", "-", "New Image from Clipboard"}));
    QStringList exports;
    for (QAction* action : file->exportMenu()->actions())
        exports << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    // Just the first five entries are compared here; what follows them in the export menu may
    // change without failing this check.
    QCOMPARE(exports.mid(0, 5), QStringList({"CSV,Selected", "CSV,All", "-", "Excel,Selected", "Excel,All"}));

    // Recent Images: 15 file places, a separator, 10 folder places, a separator, Clear History.
    const QList<QAction*> recent = file->recentMenu()->actions();
    // The 28 actions are fixed whatever the lists hold: files at 0 to 14, a separator at 15,
    // folders at 16 to 25, a separator at 26 and Clear History at 27.
    QCOMPARE(recent.size(), 15 + 1 + 10 + 1 + 1);
    QVERIFY(recent.at(15)->isSeparator());
    QVERIFY(recent.at(26)->isSeparator());
    QCOMPARE(recent.last()->text(), QStringLiteral("Clear History"));
    QCOMPARE(file->recentMenu()->title(), QStringLiteral("Recent Images"));
}

void tst_filetab::loadEntriesReachImageManager_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("filter");
    QTest::newRow("images") << "Load Images"
                            << "Images (*.png *.xpm *.jpg *.bmp *.gif *.tiff *.tif)";
    QTest::newRow("raw") << "Load Raw Image"
                         << "Images (*.*)";
    QTest::newRow("dicom") << "Load Dicom Images"
                           << "Images (*.dcm)";
}

void tst_filetab::loadEntriesReachImageManager()
{
    QFETCH(QString, entry);
    QFETCH(QString, filter);
    // The remembered image folder is set before the trigger, because the question must start in
    // it.
    ovSettings::instance()->setLastDir(ovSettings::LastDirImage, dir);
    QAction* action = file->action(entry);
    QVERIFY(action && action->isEnabled());
    action->trigger();
    // The peers take the question in place of a real dialog, which would block the test, and keep
    // its filter and folder.
    QCOMPARE(peers->fileQuestions.size(), 1);
    QCOMPARE(peers->fileQuestions.first().filter, filter);
    QCOMPARE(peers->fileQuestions.first().folder, dir);

    // Each entry asks once; the menu refreshes the recent places afterwards.
    action->trigger();
    QCOMPARE(peers->fileQuestions.size(), 2);
}

void tst_filetab::unavailableServicesDisabled()
{
    // "New Image" runs the manager's new-image dialog.
    QAction* newImage = file->action("New Image");
    QVERIFY(newImage->isEnabled());
    newImage->trigger();
    // The dialog is recorded by its class name and adds no image, so the image counted below comes
    // from the clipboard.
    QCOMPARE(peers->dialogs, QStringList({"ovDialog_NewImage"}));

    // A picture on the clipboard becomes a new image.
    QApplication::clipboard()->setImage(QImage(6, 4, QImage::Format_RGB32));
    file->action("New Image from Clipboard")->trigger();
    QCOMPARE(manager->allImages().size(), 1);
    // Help reaches the manager, which reports that no manual is installed here.
    LogCatcher log;
    // A real mouse click is used, so the button has to be enabled and connected. The log catcher
    // must exist before it to receive the message.
    QTest::mouseClick(file->tb_help, Qt::LeftButton);
    QVERIFY(!log.texts.filter(QStringLiteral("[Help]")).isEmpty());
    QVERIFY(file->tb_captureScene->isEnabled() && file->tb_calibration->isEnabled());

    // Without a screen-capture starter (the main window installs it) Capture Screen waits.
    QVERIFY(!file->tb_captureScreen->isEnabled());
    // The about box, printing, the report panel, the exports and the column choice are part of
    // the program.
    QVERIFY(file->tb_about->isEnabled());
    QVERIFY(file->tb_printImages->isEnabled() && file->tb_report->isEnabled());
    QVERIFY(file->action("Export to CSV(All Images)")->isEnabled());
    QVERIFY(file->action("Export Settings")->isEnabled());
    // The report integrator is reached from the menu and, for the remote command, through the
    // image manager, which refuses a target that is no workbook without starting anything.
    QVERIFY(file->tb_exportExcel->isEnabled());
    QVERIFY(file->action("Integrate Report")->isEnabled());
    // The hand-off is a function that has to be installed; an empty one would make this check fail
    // before the call below relies on it.
    QVERIFY(ovCore_ImageManager::handOffs().integrateReports);
    QVERIFY(!manager->integrateReports(ovTest::homeDir() + QStringLiteral("/out.pdf"), {}));
    // The refusal has to come before any output: returning false is not enough if a file was
    // created on the way.
    QVERIFY(!QFile::exists(ovTest::homeDir() + QStringLiteral("/out.pdf")));
    // Saving and loading scenes are part of the program.
    QVERIFY(file->tb_saveImage->isEnabled());
    // The loop passes the entry's text to QVERIFY2, so a failure names the entry that is disabled.
    for (const char* text :
         {"Load Scenes", "Save Selected Images", "Save Selected Scenes", "Save All Images", "Save All Scenes"})
        QVERIFY2(file->action(text)->isEnabled(), text);
    QVERIFY(file->tb_importImages->isEnabled());
    QVERIFY(file->tb_recentImages->isEnabled());
}

void tst_filetab::recentMenuShowsLists_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("dirs");
    QTest::addColumn<QStringList>("shownFiles");
    QTest::addColumn<QStringList>("shownDirs");
    QStringList twenty, fifteen, twelve, ten;
    // Builds twenty stored files but expects fifteen places. Labels count from 1 while the names
    // count from 0, so i = 9 gives "&10 /data/img9.png" and the last one shown is "&15
    // /data/img14.png".
    for (int i = 0; i < 20; ++i)
    {
        const QString path = QStringLiteral("/data/img%1.png").arg(i);
        twenty << path;
        if (i < 15)
            fifteen << QStringLiteral("&%1 %2").arg(i + 1).arg(path);
    }
    // The same for folders with a bound of ten: d0 to d9 are shown as 1 to 10, and d10 and d11 are
    // left out.
    for (int i = 0; i < 12; ++i)
    {
        twelve << QStringLiteral("/data/d%1").arg(i);
        if (i < 10)
            ten << QStringLiteral("&%1 /data/d%2").arg(i + 1).arg(i);
    }
    QTest::newRow("hand-edited, over the bound") << twenty << twelve << fifteen << ten;
    // Numbers follow what is shown, not the stored position: the blank is skipped, so y.png, third
    // in the list, becomes "&2", and the second x.png gets no place.
    QTest::newRow("repeats and blanks not shown")
        << QStringList({"/a/x.png", "", "/a/y.png", "/a/x.png"}) << QStringList({"/a", "/a", "/b"})
        << QStringList({"&1 /a/x.png", "&2 /a/y.png"}) << QStringList({"&1 /a", "&2 /b"});
    QTest::newRow("empty") << QStringList() << QStringList() << QStringList() << QStringList();
    // The "." is dropped and "b/.." cancels out, leaving /a/c.png; in the same way the folder
    // /a/b/.. is shown as /a.
    QTest::newRow("paths shown absolute") << QStringList({"/a/./b/../c.png"}) << QStringList({"/a/b/.."})
                                          << QStringList({"&1 /a/c.png"}) << QStringList({"&1 /a"});
}

void tst_filetab::recentMenuShowsLists()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, dirs);
    QFETCH(QStringList, shownFiles);
    QFETCH(QStringList, shownDirs);
    // Places shown before are hidden when the list got shorter.
    QStringList many;
    for (int i = 0; i < 15; ++i)
        many << QStringLiteral("/old/%1").arg(i);
    // All 15 file places and all 10 folder places are filled first, so any place that is not
    // hidden again would turn up in the comparison.
    setLists(many, many.mid(0, 10));
    // Emitting the signal refreshes the places just as opening the menu would, but without a popup
    // that waits for input.
    emit file->recentMenu()->aboutToShow();
    setLists(files, dirs);
    emit file->recentMenu()->aboutToShow();
    QCOMPARE(visibleTexts(file->recentFileActions()), shownFiles);
    QCOMPARE(visibleTexts(file->recentDirActions()), shownDirs);
    // The action carries the path as it is stored, while its text shows the tidied form: in the
    // last row the data is "/a/./b/../c.png" and the text "&1 /a/c.png". Opening a place therefore
    // must not parse its text.
    if (!files.isEmpty())
        QCOMPARE(file->recentFileActions().first()->data().toString(), files.first());
}

void tst_filetab::recentListsFollowImports()
{
    // Each import puts the file first; the lists are settings, read again by a later start.
    const QString a = writeImage(QStringLiteral("a.png"));
    const QString b = writeImage(QStringLiteral("b.png"));
    manager->importImageFiles({a});
    manager->importImageFiles({b});
    // Closing the images makes the next import of a.png a fresh load and not a switch to an image
    // that is already open.
    manager->slotRemoveAllVImages();
    manager->importImageFiles({a});
    // After a, b, a the list is a, b: the repeated file moves to the front and its older entry
    // goes away.
    QCOMPARE(storedFiles(), QStringList({a, b}));
    // A separate settings object reads the lists, so the values must have reached the store that
    // both share.
    ovSettings later;
    QCOMPARE(later.value("RecentFileList").toStringList(), QStringList({a, b}));
    const QStringList dirs = later.value("RecentDirList").toStringList();
    // Both pictures lie in one folder, so three imports leave a single folder entry.
    QCOMPARE(dirs.size(), 1);
    // Both sides are brought to absolute form, so the stored spelling of the folder, such as a
    // trailing slash, does not matter.
    QCOMPARE(QDir(dirs.first()).absolutePath(), QFileInfo(a).absolutePath());
    emit file->recentMenu()->aboutToShow();
    QCOMPARE(visibleTexts(file->recentFileActions()), QStringList({"&1 " + a, "&2 " + b}));
}

void tst_filetab::openRecentFile()
{
    const QString a = writeImage(QStringLiteral("a.png"));
    setLists({a}, {dir});
    emit file->recentMenu()->aboutToShow();
    file->recentFileActions().first()->trigger();
    QCOMPARE(manager->allImages().size(), 1);
    QCOMPARE(manager->allImages().first()->fullPath(), a);
    // The manager also tells the peers the folder of the opened file; the test for a missing file
    // checks that this does not happen on failure.
    QCOMPARE(peers->assistantFolders, QStringList({QFileInfo(a).absolutePath()}));
    // Opening a file from the list must not add it a second time.
    QCOMPARE(storedFiles(), QStringList({a}));
    // Opened without being asked for: no file dialog.
    QVERIFY(peers->fileQuestions.isEmpty());
}

void tst_filetab::vanishedRecentFileIsDropped()
{
    LogCatcher log;
    const QString kept = writeImage(QStringLiteral("kept.png"));
    const QString gone = dir + QStringLiteral("/gone.png");
    // The missing file comes first so that the action triggered below is the one that points to
    // it.
    setLists({gone, kept}, {dir});
    emit file->recentMenu()->aboutToShow();
    file->recentFileActions().first()->trigger();
    QVERIFY(manager->allImages().isEmpty());
    QCOMPARE(storedFiles(), QStringList({kept}));
    // There is no second aboutToShow: the ribbon refreshes its places itself after dropping the
    // file, and the kept one moves up from number 2 to 1.
    QCOMPARE(visibleTexts(file->recentFileActions()), QStringList({"&1 " + kept}));
    // The folder list is not pruned.
    QCOMPARE(ovSettings::instance()->value("RecentDirList").toStringList(), QStringList({dir}));
    // The message has to contain the path, so the user learns which file is missing.
    QVERIFY(log.texts.filter(gone).size() >= 1);
    QVERIFY(log.levels.contains(2));
    QVERIFY(peers->assistantFolders.isEmpty());
}

void tst_filetab::openRecentFileAlreadyOpenStays()
{
    const QString a = writeImage(QStringLiteral("a.png"));
    const QString b = writeImage(QStringLiteral("b.png"));
    manager->importImageFiles({a, b});
    // The last file of an import becomes the current image. The recent list is newest first, so b
    // is at place 0 and a, which is open but not current, at place 1.
    QCOMPARE(manager->processingImage()->fullPath(), b);
    emit file->recentMenu()->aboutToShow();
    QCOMPARE(file->recentFileActions().at(1)->data().toString(), a);
    file->recentFileActions().at(1)->trigger();
    // Shown, not loaded twice, and still a recent file.
    QCOMPARE(manager->allImages().size(), 2);
    QCOMPARE(manager->processingImage()->fullPath(), a);
    QVERIFY(storedFiles().contains(a));
}

void tst_filetab::openRecentFolder()
{
    setLists({}, {dir});
    emit file->recentMenu()->aboutToShow();
    file->recentDirActions().first()->trigger();
    // A folder entry loads nothing by itself; it asks for files, starting in that folder.
    QCOMPARE(peers->fileQuestions.size(), 1);
    QCOMPARE(peers->fileQuestions.first().folder, dir);
}

void tst_filetab::clearHistory()
{
    // Made-up paths will do, because the menu lists stored entries without checking that they
    // exist; a missing file is dropped when it is opened.
    setLists({"/a/x.png", "/a/y.png"}, {"/a"});
    emit file->recentMenu()->aboutToShow();
    file->action("Clear History")->trigger();
    QVERIFY(storedFiles().isEmpty());
    QVERIFY(ovSettings::instance()->value("RecentDirList").toStringList().isEmpty());
    // The places must be hidden by the action itself, as aboutToShow is not emitted again.
    QVERIFY(visibleTexts(file->recentFileActions()).isEmpty());
    QVERIFY(visibleTexts(file->recentDirActions()).isEmpty());
    QStringList shown;
    for (QAction* action : file->recentMenu()->actions())
        if (action->isVisible())
            shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
    // The 25 places are hidden, not removed, so both separators and the last entry remain.
    QCOMPARE(shown, QStringList({"-", "-", "Clear History"}));
}

void tst_filetab::saveMenuLists()
{
    QStringList save;
    for (QAction* action : file->saveMenu()->actions())
        save << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(save, QStringList({"Save Selected Images", "-", "Save Selected Scenes", "-", "Save All Images", "-",
                                "Save All Scenes"}));
}

void tst_filetab::imagesSavedThroughMenus_data()
{
    QTest::addColumn<QString>("entry");
    // Counts from the first image: 1 selects a, 2 selects a and b. The "all" row selects neither,
    // which shows that Save All Images does not depend on the selection.
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("answer"); // the single-image dialog's answer, or empty for a folder
    QTest::addColumn<QStringList>("written");
    QTest::newRow("all images") << "Save All Images" << 0 << QString() << QStringList{"a.bmp", "b.bmp"};
    QTest::newRow("two selected") << "Save Selected Images" << 2 << QString() << QStringList{"a.bmp", "b.bmp"};
    QTest::newRow("one selected, jpeg typed") << "Save Selected Images" << 1 << "one.jpg" << QStringList{"one.jpg"};
    QTest::newRow("one selected, no suffix") << "Save Selected Images" << 1 << "plain" << QStringList{"plain.bmp"};
}

void tst_filetab::imagesSavedThroughMenus()
{
    QFETCH(QString, entry);
    QFETCH(int, selected);
    QFETCH(QString, answer);
    QFETCH(QStringList, written);
    // Handed over to setInstance(), which deletes it when the instance is replaced by null further
    // down.
    auto* prompts = new ribbonTest::ScriptedPrompts;
    ovCore_FilePrompts::setInstance(prompts);
    const QString target = ovTest::makeTempFolder(QStringLiteral("saved"));
    // An entry asks either for a folder or for a file name, so only the matching queue is filled.
    if (answer.isEmpty())
        prompts->folders << target;
    else
        prompts->saveNames << target + QLatin1Char('/') + answer;

    ovImage* a =
        manager->newImageFromMat(ovTest::makeRamp(24, 32, CV_8UC1, 0, 255), QStringLiteral("a.tif"), QString());
    // This image has 16-bit pixels from 1000 to 3000, which a BMP file cannot hold as they are, so
    // saving it has to go through a conversion.
    ovImage* b =
        manager->newImageFromMat(ovTest::makeRamp(24, 32, CV_16UC1, 1000, 3000), QStringLiteral("b.tif"), QString());
    manager->setProcessingImage(b, true);
    // Set after the images were made and one became current, so that the selection is exactly what
    // the row asks for.
    a->setSelected(selected >= 1);
    b->setSelected(selected >= 2);

    LogCatcher log;
    file->action(entry)->trigger();
    // Copied before the prompts are taken away, since the object is gone after the next line.
    const QStringList asked = prompts->asked;
    ovCore_FilePrompts::setInstance(nullptr);
    // The whole folder is compared, sorted by name, so a missing file, a wrong suffix and a
    // surplus file all show up.
    QCOMPARE(QDir(target).entryList(QDir::Files), written);
    for (const QString& name : written)
    {
        // OpenCV takes a byte path, hence encodeName(). A file that cannot be decoded gives an
        // empty matrix, and the size checks then fail.
        const cv::Mat picture =
            cv::imread(QFile::encodeName(target + QLatin1Char('/') + name).toStdString(), cv::IMREAD_UNCHANGED);
        QCOMPARE(picture.cols, 32);
        QCOMPARE(picture.rows, 24);
    }
    if (!answer.isEmpty())
    {
        // The menu names no format: the dialog offers both and the typed suffix decides.
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().endsWith(QStringLiteral("|Images (*.bmp);;Images (*.jpg)")), qPrintable(asked.first()));
        QVERIFY(log.hasPrefix(QStringLiteral("[Image Save] Saved "), 1));
    }
    else
    {
        // The folder case reports a total, here 2 of 2, where the single image gets a message of
        // its own.
        QVERIFY2(log.has(QStringLiteral("[Image Save] 2 of 2 images saved in %1").arg(target), 1),
                 qPrintable(log.texts.join(QLatin1Char('|'))));
    }
}

void tst_filetab::imageSavingFailuresAreReported()
{
    auto* prompts = new ribbonTest::ScriptedPrompts;
    ovCore_FilePrompts::setInstance(prompts);
    LogCatcher log;
    // Nothing selected: said so, nothing asked.
    manager->newImageFromMat(ovTest::makeRamp(24, 32, CV_8UC1, 0, 255), QStringLiteral("a.tif"), QString());
    manager->newImageFromMat(ovTest::makeRamp(24, 32, CV_8UC1, 0, 255), QStringLiteral("b.tif"), QString());
    // The two new images were never selected, so this entry has nothing to save and must stop
    // before it asks for a folder.
    file->action("Save Selected Images")->trigger();
    QVERIFY(log.has(QStringLiteral("[Image Save] No image selected."), 2));
    QVERIFY(prompts->asked.isEmpty());

    // Pictures that cannot be written (folders stand where the files would go): every failure and
    // the total are reported.
    const QString locked = ovTest::makeTempFolder(QStringLiteral("locked"));
    // A folder of the same name blocks the write whatever rights the user has, which a read-only
    // folder might not.
    QDir(locked).mkdir(QStringLiteral("a.bmp"));
    QDir(locked).mkdir(QStringLiteral("b.bmp"));
    prompts->folders << locked;
    file->action("Save All Images")->trigger();
    ovCore_FilePrompts::setInstance(nullptr);
    // The filter leaves out the two blocking folders, so an empty list means that no picture was
    // written under another name either.
    QVERIFY(QDir(locked).entryList(QDir::Files).isEmpty());
    QVERIFY(log.hasPrefix(QStringLiteral("[Image Save] Cannot write %1/a.bmp").arg(locked), 2));
    // The run goes on after the first failure: the total covers both images and not just the one
    // that failed first.
    QVERIFY(log.has(QStringLiteral("[Image Save] 0 of 2 images saved in %1").arg(locked), 2));
}

void tst_filetab::sceneSavedAndLoadedThroughMenus_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("folderPrompt");
    QTest::addColumn<QString>("expectedFile");
    // One selected image: the single-scene save dialog proposing "<name>_Scene.xml".
    QTest::newRow("selected, one image") << "Save Selected Scenes" << false << "board_Scene.xml";
    // All images: a folder, the name without its four-character suffix.
    QTest::newRow("all images") << "Save All Scenes" << true << "board.xml";
}

void tst_filetab::sceneSavedAndLoadedThroughMenus()
{
    QFETCH(QString, entry);
    QFETCH(bool, folderPrompt);
    QFETCH(QString, expectedFile);

    auto* prompts = new ribbonTest::ScriptedPrompts;
    ovCore_FilePrompts::setInstance(prompts);
    // For the save dialog this is the scripted answer. For the folder prompt only the folder is
    // given, so the program has to form board.xml from board.tif by itself.
    const QString target = dir + QLatin1Char('/') + expectedFile;
    if (folderPrompt)
        prompts->folders << dir;
    else
        prompts->saveNames << target;

    ovImage* image =
        manager->newImageFromMat(ovTest::makeRamp(64, 48, CV_16UC1, 100, 4000), QStringLiteral("board.tif"), QString());
    manager->setProcessingImage(image, true);
    // Save Selected Scenes works on the selection, so the image has to be selected as well as
    // current.
    image->setSelected(true);
    // A finished tool with a name of its own goes into the scene, so the reloaded one can be told
    // from a default tool. The point (20, 12) lies inside the image of 48 columns and 64 rows.
    ovMTBase* tool = manager->createMeasurementTool(image, ovMT_Point::kTypeId);
    QVERIFY(tool);
    tool->setupAt(QPointF(20, 12));
    tool->setFinished();
    tool->setName(QStringLiteral("P1"));

    file->action(entry)->trigger();
    // Taken now because the prompts do not survive the reset below.
    const QStringList asked = prompts->asked;
    ovCore_FilePrompts::setInstance(nullptr); // deletes the prompts
    if (!folderPrompt)
    {
        // The dialog started in the scene folder with the proposed name.
        QCOMPARE(asked.size(), 1);
        // The proposal can be checked only in the recorded question, as the file name on disk
        // comes from the scripted answer.
        QVERIFY2(asked.first().contains(QStringLiteral("/board_Scene.xml|")), qPrintable(asked.first()));
    }
    QVERIFY2(QFileInfo::exists(target), qPrintable(target));

    // Load Scenes reads it back as a new image carrying the tool.
    peers->filesToOpen = QStringList{target};
    file->action("Load Scenes")->trigger();
    QCOMPARE(manager->allImages().size(), 2);
    ovImage* loaded = manager->processingImage();
    // The loaded scene becomes the current image, and it must be a new object beside the one that
    // was saved.
    QVERIFY(loaded && loaded != image);
    QCOMPARE(loaded->measurementTools().size(), 1);
    QCOMPARE(loaded->measurementTools().first()->name(), QStringLiteral("P1"));
    QCOMPARE(loaded->measurementTools().first()->typeId(), ovMT_Point::kTypeId);
    // The 16-bit pixels must come back unchanged, not as an 8-bit picture of them.
    QVERIFY(ovTest::sameMat(loaded->originalMat(), image->originalMat()));
    QCOMPARE(peers->fileQuestions.size(), 1);
    QCOMPARE(peers->fileQuestions.first().filter, QStringLiteral("Scene (*.xml)"));

    // A scene named in a list of files ("-f" on the command line) is read by the scene loader.
    if (expectedFile.endsWith(QLatin1String("_Scene.xml")))
    {
        // The returned list is empty here, where an image is added, and also for the refused file
        // in the last test. For scenes the image count, not the return value, tells whether
        // loading worked.
        QVERIFY(manager->importImageFiles({target}).isEmpty());
        QCOMPARE(manager->allImages().size(), 3);
        QCOMPARE(manager->processingImage()->measurementTools().size(), 1);
    }
}

void tst_filetab::loadScenesCancelledAddsNothing()
{
    LogCatcher log;
    // An empty answer is how the peers play a cancelled dialog.
    peers->filesToOpen.clear();
    file->action("Load Scenes")->trigger();
    QVERIFY(manager->allImages().isEmpty());
    QVERIFY(log.texts.contains(QStringLiteral("Image loading canceled.")));
}

void tst_filetab::brokenSceneFileIsRefused()
{
    const QString broken = dir + QStringLiteral("/cut_Scene.xml");
    // The text stops inside a tag, so the XML cannot be parsed to its end. The "_Scene.xml" name
    // matters too, as it sends the file to the scene loader when it arrives in a list of files.
    ovTest::writeFile(broken, QByteArray("<?xml version=\"1.0\"?>\n<MK9R7>\n <Template_Info DPN_ImageType=\"png\""));
    LogCatcher log;
    peers->filesToOpen = QStringList{broken};
    file->action("Load Scenes")->trigger();
    QVERIFY(manager->allImages().isEmpty());
    // The second way in must refuse the file as well, and neither may leave a half-read image
    // behind.
    QVERIFY(manager->importImageFiles({broken}).isEmpty());
    QVERIFY(manager->allImages().isEmpty());
    QVERIFY(log.has(QStringLiteral("Scene file not loaded [%1]").arg(broken), 2));
}

OV_TEST_MAIN(tst_filetab)
#include "tst_filetab.moc"
