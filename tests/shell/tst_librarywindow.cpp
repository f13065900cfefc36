// The image library in the main window, as a user works it: the logo opens it, its Import Images
// lists the chosen picture with its name on the tile, and a picture refused for lack of memory is
// explained there in the same words as on the road FILE > Load Images; a comment typed key by key
// is stored as typed, and a renamed image's tile shows the new name at once.
#include "ovFifoWatch.h"
#include "ovMemoryGuard.h"
#include "ovPictureGate.h"
#include "windowRoad.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "database/ovDatabase.h"
#include "database/ovDatabase_MainUI.h"
#include "database/ovDatabase_ThumbnailItem.h"
#include "database/ovDatabase_View.h"
#include "database/ovLibraryImport.h"
#include "image/ovImage.h"
#include "shell/ovStatusBar.h"

#include <QInputDialog>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
using road::addToLibrary;
using road::doubleClickTile;
using road::library;
using road::showAllImages;
using road::showLibrary;
using road::tileOf;

// The library's Import Images with the file typed into the dialog; the texts of the message boxes
// shown on the way, each closed with its button. The click returns once the import is done.
QStringList importThroughLibrary(const QString& path)
{
    return road::closingBoxes([path] {
        road::whenShown([path](QWidget* shown) { return road::typeIntoFileDialog(shown, path); }, 10000);
        road::importThroughLibraryButton();
    });
}

// The library's Import Images with several files of one folder chosen at once in the dialog: the
// folder typed first, then the names, each in quotes.
QStringList importManyThroughLibrary(const QStringList& paths)
{
    const QString folder = QFileInfo(paths.first()).absolutePath();
    QStringList quoted;
    for (const QString& path : paths)
        quoted << QLatin1Char('"') + QFileInfo(path).fileName() + QLatin1Char('"');
    const QString names = paths.size() == 1 ? QFileInfo(paths.first()).fileName() : quoted.join(QLatin1Char(' '));
    return road::closingBoxes([folder, names] {
        road::whenShown(
            [folder, names](QWidget* shown) {
                if (!road::typeIntoFileDialog(shown, folder))
                    return false;
                return road::typeIntoFileDialog(shown, names);
            },
            10000);
        road::importThroughLibraryButton();
    });
}

// A click on a tile's picture, as the user selects it (Ctrl adds it to the selection).
void clickTile(ovDatabase_ThumbnailItem* tile, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
{
    ovDatabase_View* view = library()->view();
    view->ensureVisible(tile);
    QTest::mouseClick(view->viewport(), button, modifiers, view->mapFromScene(tile->mapToScene(QPointF(30, 30))));
}

// The listed image of the file, null when none is listed.
ovImage* listedImage(const QString& path)
{
    for (ovImage* image : ovCore_ImageManager::instance()->allImages())
        if (image->fullPath() == path)
            return image;
    return nullptr;
}

// Keys as typed: "\x01" is Home, "\x02" the left arrow, "\b" backspace, "\n" return.
void typeKeys(QWidget* editor, const QString& keys)
{
    for (const QChar c : keys)
    {
        if (c == QLatin1Char('\x01'))
            QTest::keyClick(editor, Qt::Key_Home);
        else if (c == QLatin1Char('\x02'))
            QTest::keyClick(editor, Qt::Key_Left);
        else if (c == QLatin1Char('\b'))
            QTest::keyClick(editor, Qt::Key_Backspace);
        else if (c == QLatin1Char('\n'))
            QTest::keyClick(editor, Qt::Key_Return);
        else
            QTest::keyClick(editor, c.toLatin1());
    }
}

// A column of the image's row as a program that opens the library file anew reads it (the next
// start does the same).
QString storedColumn(const QString& path, const QString& column)
{
    const QString name = QStringLiteral("reader");
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(ovDatabase::defaultFilePath());
        if (db.open())
        {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT %1 FROM _ORVIMAIN WHERE fullname = ?").arg(column));
            q.addBindValue(path);
            if (q.exec() && q.next())
                value = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}
} // namespace

class tst_librarywindow : public QObject
{
    Q_OBJECT
    QString m_folder;

private slots:
    void initTestCase()
    {
        QVERIFY(road::startWindow());
        m_folder = ovTest::makeTempFolder(QStringLiteral("librarywindow"));
    }

    void cleanup()
    {
        showLibrary(false);
        ovCore_ImageManager::instance()->slotRemoveAllVImages();
    }

    // A double-click on a large picture's tile, while the library covers the images, reads the
    // picture beside the window: the window turns while the picture thread is held, the image is
    // listed unread meanwhile; another image shown before the read begins gives it up, and it
    // stays listed, neither read nor drawn.
    void openingLargePictureLeavesTheWindowTurning()
    {
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        ovImage* small = ovTest::showSmallImage(QStringLiteral("shown meanwhile"));
        QVERIFY(small);
        const QString folder = ovTest::makeTempFolder(QStringLiteral("large"));
        const QString path = ovTest::writeLargePicture(folder, QStringLiteral("large board.png"), 3000, CV_16UC1, 7);
        QVERIFY(!path.isEmpty());
        {
            ovImage image(path);
            image.setId(QUuid::createUuid().toString());
            QCOMPARE(ovDatabase::instance()->addImages({&image}), 1);
        }
        QVERIFY(showAllImages());
        QTRY_VERIFY(tileOf(path));

        ovTest::PictureGate gate;
        QVERIFY(gate.hold());
        QVERIFY(doubleClickTile(tileOf(path)));
        ovTest::windowKeepsTurning();
        const QPointer<ovImage> opened = listedImage(path);
        QVERIFY(opened);
        QVERIFY(opened->originalMat().empty());
        QVERIFY(ovCore_PictureShowing::instance()->isShowing());

        // Back to the images, the small one picked in the image list: the read is given up.
        QVERIFY(showLibrary(false));
        QVERIFY(road::pickImage(QStringLiteral("shown meanwhile")));
        QCOMPARE(manager->processingImage(), small);
        gate.release();
        ovCore_PictureShowing::instance()->pool()->waitForDone();
        QTRY_VERIFY(!ovCore_PictureShowing::instance()->isShowing());
        QVERIFY(opened);
        QCOMPARE(listedImage(path), opened.data());
        QVERIFY(opened->originalMat().empty());
        QVERIFY(!opened->isDisplayReady());
        QCOMPARE(manager->processingImage(), small);
    }

    // The tile of an imported picture shows the name its library row holds, also when its
    // thumbnail is written while the tile is still out of sight (below a full library).
    void importedTileShowsItsName()
    {
        const QString filler = ovTest::makeTempFolder(QStringLiteral("filler"));
        std::vector<std::unique_ptr<ovImage>> earlier;
        QList<ovImage*> list;
        for (int i = 0; i < 40; ++i)
        {
            const QString file =
                road::writePicture(filler, QStringLiteral("f%1.png").arg(i), cv::Mat(6, 8, CV_8UC1, cv::Scalar(i)));
            earlier.push_back(std::make_unique<ovImage>(file));
            earlier.back()->setId(QUuid::createUuid().toString());
            list << earlier.back().get();
        }
        QCOMPARE(ovDatabase::instance()->addImages(list), 40);

        cv::Mat pixels(60, 80, CV_8UC1, cv::Scalar(90));
        const QString path = road::writePicture(m_folder, QStringLiteral("board one.png"), pixels);
        QVERIFY(!path.isEmpty());
        QVERIFY(showLibrary(true));
        QCOMPARE(importThroughLibrary(path), QStringList());
        QCOMPARE(ovDatabase::instance()->value(path, QStringLiteral("displayname")).toString(),
                 QStringLiteral("board one.png"));
        ovDatabase_ThumbnailItem* tile = tileOf(path);
        QVERIFY(tile);
        const QString thumbnail = ovDatabase::instance()->thumbnailPath(
            ovDatabase::instance()->value(path, QStringLiteral("uuid")).toString());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(thumbnail), 30000);
        // Scrolled to: the tile loads its row with the picture and shows the name.
        library()->view()->ensureVisible(tile);
        QTRY_VERIFY_WITH_TIMEOUT(tile->isLoaded() && !tile->pixmap().isNull(), 30000);
        QTRY_COMPARE(tile->captionPlainText(), QStringLiteral("board one.png"));
    }

    void refusedFilesAreSummedUp_data()
    {
        QTest::addColumn<int>("sound");
        QTest::addColumn<int>("repeats");
        // One damaged file alone; each damaged kind among sound files; many refused, counted.
        QTest::newRow("one garbled JPEG") << 0 << 0;
        QTest::newRow("every kind among sound files") << 3 << 1;
        QTest::newRow("more refused than listed") << 2 << 3;
    }

    // An import of the library with files that cannot be read: at its end the library, which hides
    // the status bar, shows a box naming each refused file with the reader's cause (the first few,
    // then how many more); the sound files are imported and no refused one is listed.
    void refusedFilesAreSummedUp()
    {
        QFETCH(int, sound);
        QFETCH(int, repeats);
        const QString folder = ovTest::makeTempFolder(QStringLiteral("refused"));
        QStringList files;
        QStringList soundFiles;
        QMap<QString, QString> causes;
        for (int i = 0; i < sound; ++i)
        {
            soundFiles << road::writePicture(folder, QStringLiteral("sound%1.png").arg(i),
                                             cv::Mat(30, 40, CV_8UC1, cv::Scalar(10 * i)));
            files << soundFiles.last();
        }
        std::vector<std::unique_ptr<FifoWatch>> pipes;
        const QList<ovTest::DamagedPicture> damaged = ovTest::damagedPictures();
        if (repeats == 0)
        {
            const QString path = QDir(folder).filePath(QStringLiteral("garbled.jpg"));
            QVERIFY(ovTest::writeFile(path, damaged.at(2).bytes));
            causes.insert(path, QStringLiteral("the file is damaged: ") + damaged.at(2).reason);
            files << path;
        }
        for (int r = 0; r < repeats; ++r)
        {
            for (const ovTest::DamagedPicture& picture : damaged)
            {
                const QString path = QDir(folder).filePath(QStringLiteral("r%1-").arg(r) + picture.name);
                QVERIFY(ovTest::writeFile(path, picture.bytes));
                causes.insert(path, QStringLiteral("the file is damaged: ") + picture.reason);
                files << path;
            }
            const QByteArray png = ovTest::encoded(".png", ovTest::boardPicture(CV_8UC1));
            const QString cut = QDir(folder).filePath(QStringLiteral("r%1-cut.png").arg(r));
            QVERIFY(ovTest::writeFile(cut, png.left(png.size() / 2)));
            causes.insert(cut, QStringLiteral("the file is damaged"));
            files << cut;
            const QString pipe = QDir(folder).filePath(QStringLiteral("r%1-pipe.png").arg(r));
            pipes.push_back(std::make_unique<FifoWatch>(pipe));
            QVERIFY(pipes.back()->isMade());
            causes.insert(pipe, QStringLiteral("not a regular file"));
            files << pipe;
        }
        QVERIFY(showLibrary(true));
        const QStringList boxes = importManyThroughLibrary(files);
        QCOMPARE(boxes.size(), 1);
        const QString box = boxes.first();
        const int refused = causes.size();
        QVERIFY2(
            box.startsWith(
                refused == 1
                    ? QStringLiteral("This file could not be read and was not imported:")
                    : QStringLiteral("%1 of the %2 files chosen could not be read").arg(refused).arg(files.size())),
            qPrintable(box));
        const QStringList lines = box.split(QLatin1Char('\n'));
        // Bounded: a few named, the rest counted.
        const int limit = ovDatabase_MainUI::kSummaryLines;
        const int named = refused > limit ? limit - 1 : refused;
        QCOMPARE(lines.size(), 1 + named + (refused > limit ? 1 : 0));
        if (refused > limit)
            QCOMPARE(lines.last(), QStringLiteral("and %1 more").arg(refused - named));
        for (int i = 1; i <= named; ++i)
        {
            const QString line = lines.at(i);
            QString path;
            for (auto it = causes.cbegin(); it != causes.cend(); ++it)
                if (line.startsWith(QFileInfo(it.key()).fileName() + QStringLiteral(": ")))
                    path = it.key();
            QVERIFY2(!path.isEmpty(), qPrintable(line));
            QVERIFY2(line.contains(causes.value(path)), qPrintable(line));
        }
        for (const QString& path : qAsConst(soundFiles))
            QVERIFY2(!box.contains(QFileInfo(path).fileName()), qPrintable(box));
        // The sound files are in the library; no refused one is listed or recorded.
        QList<QString> listed;
        for (const ovImage* image : ovCore_ImageManager::instance()->allImages())
            listed << image->fullPath();
        for (const QString& path : qAsConst(soundFiles))
            QVERIFY(listed.contains(path));
        for (auto it = causes.cbegin(); it != causes.cend(); ++it)
        {
            QVERIFY(!listed.contains(it.key()));
            QVERIFY(ovDatabase::instance()->value(it.key(), QStringLiteral("uuid")).isNull());
        }
        for (const auto& pipe : pipes)
            QCOMPARE(pipe->readersSeen(), 0);
        // A second import of sound files only: no box.
        if (!soundFiles.isEmpty())
            QCOMPARE(importManyThroughLibrary(soundFiles), QStringList());
    }

    void refusedFilesOfLoadImagesStayInSight_data()
    {
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<int>("sound");
        // Two refused beside a sound file; one refused alone; more refused than the line names.
        QTest::newRow("a cut PNG and a pipe beside a sound file")
            << QStringList{QStringLiteral("cut.png"), QStringLiteral("pipe.png")} << 1;
        QTest::newRow("an empty file alone") << QStringList{QStringLiteral("empty.png")} << 0;
        QTest::newRow("five refused among two sound files")
            << QStringList{QStringLiteral("cut.png"), QStringLiteral("empty.png"), QStringLiteral("pipe.png"),
                           QStringLiteral("garbled.jpg"), QStringLiteral("cut.tif")}
            << 2;
    }

    // FILE > Load Images with files that cannot be read among sound ones: the lines of the
    // loaded files follow those of the refused ones in the status bar, so a summary of what was
    // refused, and why, stays beside them until it is clicked away or the next import ends with
    // nothing refused; the sound files are listed, no refused one.
    void refusedFilesOfLoadImagesStayInSight()
    {
        QFETCH(QStringList, refused);
        QFETCH(int, sound);
        const QString folder = ovTest::makeTempFolder(QStringLiteral("loadrefused"));
        QStringList files;
        QStringList soundFiles;
        for (int i = 0; i < sound; ++i)
        {
            soundFiles << road::writePicture(folder, QStringLiteral("sound%1.png").arg(i),
                                             cv::Mat(30, 40, CV_8UC1, cv::Scalar(20 * i)));
            files << soundFiles.last();
        }
        std::vector<std::unique_ptr<FifoWatch>> pipes;
        QMap<QString, QString> causes;
        const QByteArray png = ovTest::encoded(".png", ovTest::boardPicture(CV_8UC1));
        for (const QString& name : qAsConst(refused))
        {
            const QString path = QDir(folder).filePath(name);
            if (name == QLatin1String("pipe.png"))
            {
                pipes.push_back(std::make_unique<FifoWatch>(path));
                QVERIFY(pipes.back()->isMade());
                causes.insert(path, QStringLiteral("it is not a regular file"));
            }
            else if (name == QLatin1String("empty.png"))
            {
                QVERIFY(ovTest::writeFile(path, QByteArray()));
                causes.insert(path, QStringLiteral("the file is empty"));
            }
            else if (name == QLatin1String("cut.png"))
            {
                QVERIFY(ovTest::writeFile(path, png.left(png.size() / 2)));
                causes.insert(path, QStringLiteral("the file is damaged"));
            }
            else
            {
                const QString kind = QFileInfo(name).suffix();
                for (const ovTest::DamagedPicture& picture : ovTest::damagedPictures())
                    if (QFileInfo(picture.name).suffix() == kind && !causes.contains(path))
                    {
                        QVERIFY(ovTest::writeFile(path, picture.bytes));
                        causes.insert(path, QStringLiteral("the file is damaged: ") + picture.reason);
                    }
            }
            QVERIFY2(causes.contains(path), qPrintable(name));
            files << path;
        }
        // Chosen in the order the user would pick them: refused ones first, sound ones last, so
        // that the lines of the sound ones come after.
        std::rotate(files.begin(), files.begin() + sound, files.end());

        QStringList quoted;
        for (const QString& path : qAsConst(files))
            quoted << QLatin1Char('"') + QFileInfo(path).fileName() + QLatin1Char('"');
        const QString names = files.size() == 1 ? QFileInfo(files.first()).fileName() : quoted.join(QLatin1Char(' '));
        road::closingBoxes([&] {
            road::openTab(QStringLiteral("FILE"));
            road::whenShown([folder, names](QWidget* shown) {
                return road::typeIntoFileDialog(shown, folder) && road::typeIntoFileDialog(shown, names);
            });
            road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_importImages")),
                               QStringLiteral("Load Images"));
        });
        QStatusBar* bar = ovMainWindow::instance()->statusBar();
        auto* summary = bar->findChild<QLabel*>(QStringLiteral("importRefusals"));
        QVERIFY(summary);
        QTRY_VERIFY(summary->isVisible());
        // Every file's lines are in by now; the summary is still there, naming what was refused.
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        QStringList listed;
        for (const ovImage* image : manager->allImages())
            listed << image->fullPath();
        QTRY_COMPARE(listed.size(), sound);
        for (const QString& path : qAsConst(soundFiles))
            QVERIFY(listed.contains(path));
        QVERIFY(summary->isVisible());
        const QString line = summary->text();
        const int count = causes.size();
        QVERIFY2(line.startsWith(
                     count == 1 && files.size() == 1
                         ? QFileInfo(causes.firstKey()).fileName() + QStringLiteral(" was not loaded: ")
                         : QStringLiteral("%1 of the %2 files chosen were not loaded: ").arg(count).arg(files.size())),
                 qPrintable(line));
        const int named = std::min(count, int(ovStatusBar::kSummaryNames));
        int namedFound = 0;
        for (auto it = causes.cbegin(); it != causes.cend(); ++it)
            if (line.contains(QFileInfo(it.key()).fileName() + QStringLiteral(": ") + it.value()) ||
                line.contains(QFileInfo(it.key()).fileName() + QStringLiteral(" was not loaded: ") + it.value()))
                ++namedFound;
        QVERIFY2(namedFound == named, qPrintable(line));
        if (count > named)
            QVERIFY2(line.endsWith(QStringLiteral("and %1 more").arg(count - named)), qPrintable(line));
        // Each refused file, with its full path and cause, where the pointer rests on the line.
        const QString details = summary->toolTip();
        for (auto it = causes.cbegin(); it != causes.cend(); ++it)
            QVERIFY2(details.contains(it.key() + QStringLiteral(": ") + it.value()), qPrintable(details));
        for (const QString& path : qAsConst(soundFiles))
            QVERIFY2(!details.contains(path) && !line.contains(QFileInfo(path).fileName()), qPrintable(line));
        for (const auto& pipe : pipes)
            QCOMPARE(pipe->readersSeen(), 0);

        // Clicked, it goes; it comes back with the next import that refuses, and an import with
        // nothing refused leaves none.
        QTest::mouseClick(summary, Qt::LeftButton);
        QVERIFY(!summary->isVisible());
        const QString again = causes.firstKey();
        road::closingBoxes([again] { road::importImage(again); });
        QTRY_VERIFY(summary->isVisible());
        QVERIFY2(summary->text().contains(causes.first()), qPrintable(summary->text()));
        const QString fine =
            road::writePicture(folder, QStringLiteral("fine.png"), cv::Mat(20, 30, CV_8UC1, cv::Scalar(9)));
        road::closingBoxes([fine] { road::importImage(fine); });
        QTRY_VERIFY(manager->findImageByName(QStringLiteral("fine.png")));
        QTRY_VERIFY(!summary->isVisible());
    }

    // A header that claims more pixels than the memory guard holds: FILE > Load Images says why in
    // the status bar and in the warning box; the library, which hides the status bar, in the same box.
    void memoryRefusalIsExplainedOnBothRoads()
    {
        // About memory: the guard ORVI ships with.
        const ovTest::MemoryGuard guard(ovTest::kShippedGuardKB);
        const QString path = m_folder + QStringLiteral("/claims too much.png");
        QVERIFY(ovTest::writeFile(path, ovTest::pngClaiming(60000, 60000)));

        QSignalSpy status(ovMainWindow::instance()->statusBar(), &QStatusBar::messageChanged);
        QStringList windowBoxes;
        {
            QTimer watch;
            watch.setInterval(30);
            QObject::connect(&watch, &QTimer::timeout, [&windowBoxes] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
                {
                    windowBoxes << box->text();
                    box->done(QMessageBox::Ok);
                }
            });
            watch.start();
            road::importImage(path);
            QTRY_COMPARE(windowBoxes.size(), 1);
        }
        const QString prefix = QStringLiteral("Image not loaded [%1]: ").arg(path);
        QString explained;
        QTRY_VERIFY([&] {
            for (const QList<QVariant>& message : qAsConst(status))
                if (message.value(0).toString().startsWith(prefix))
                    explained = message.value(0).toString();
            return !explained.isEmpty();
        }());
        QVERIFY2(explained.contains(QStringLiteral("60000 x 60000")), qPrintable(explained));
        const QString advice = QStringLiteral("Remove images (Memory usage : ");
        QVERIFY2(windowBoxes.first().startsWith(advice), qPrintable(windowBoxes.first()));
        QVERIFY2(windowBoxes.first().contains(explained), qPrintable(windowBoxes.first()));

        QVERIFY(showLibrary(true));
        const QStringList boxes = importThroughLibrary(path);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(advice), qPrintable(boxes.first()));
        QVERIFY2(boxes.first().contains(explained), qPrintable(boxes.first()));
        for (const ovImage* image : ovCore_ImageManager::instance()->allImages())
            QVERIFY(image->fullPath() != path);
    }

    // A comment typed key by key into COMMENTS, with the cursor moved and a key taken back on the
    // way, is what the editor, the library and a fresh reading of its file hold, for one image or
    // for every selected image; closing and opening the library and choosing the image again
    // shows it unchanged.
    void typedCommentIsStoredAsTyped_data()
    {
        QTest::addColumn<int>("images");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("comment");
        QTest::newRow("one image") << 1 << QStringLiteral("abc 12") << QStringLiteral("abc 12");
        QTest::newRow("mended and begun again at the start")
            << 1 << QStringLiteral("abd\bc 12\x01> ") << QStringLiteral("> abc 12");
        QTest::newRow("inserted before the last letter")
            << 1 << QStringLiteral("void 4\x02%") << QStringLiteral("void %4");
        QTest::newRow("two lines") << 1 << QStringLiteral("first\nsecond") << QStringLiteral("first\nsecond");
        QTest::newRow("two images selected") << 2 << QStringLiteral("cold joint 3") << QStringLiteral("cold joint 3");
    }
    void typedCommentIsStoredAsTyped()
    {
        QFETCH(int, images);
        QFETCH(QString, keys);
        QFETCH(QString, comment);
        const QString folder = ovTest::makeTempFolder(QStringLiteral("comments"));
        QStringList paths;
        for (int i = 0; i < images; ++i)
            paths << addToLibrary(folder, QStringLiteral("commented %1.png").arg(i));
        const QString other = addToLibrary(folder, QStringLiteral("other.png"));
        QVERIFY(!paths.contains(QString()) && !other.isEmpty());
        QVERIFY(showAllImages());
        ovDatabase_MainUI* window = library();
        QTRY_VERIFY(tileOf(other) && tileOf(paths.last()));

        clickTile(tileOf(other));
        for (int i = 0; i < images; ++i)
            clickTile(tileOf(paths.at(i)), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        QCOMPARE(window->selectedRecords().size(), images);
        QTextEdit* editor = window->commentsEditor();
        if (editor->isHidden())
            QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("tb_comments")), Qt::LeftButton);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->toPlainText(), QString());
        const QString untouched = storedColumn(other, QStringLiteral("comments"));
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        typeKeys(editor, keys);

        QCOMPARE(editor->toPlainText(), comment);
        for (const QString& path : qAsConst(paths))
        {
            QCOMPARE(ovDatabase::instance()->value(path, QStringLiteral("comments")).toString(), comment);
            QCOMPARE(storedColumn(path, QStringLiteral("comments")), comment);
        }
        QCOMPARE(storedColumn(other, QStringLiteral("comments")), untouched);

        // Away and back: another image empties the editor, each commented one fills it again.
        QVERIFY(showLibrary(false));
        QVERIFY(showAllImages());
        QTRY_VERIFY(tileOf(other));
        clickTile(tileOf(other));
        QCOMPARE(editor->toPlainText(), QString());
        for (const QString& path : qAsConst(paths))
        {
            clickTile(tileOf(path));
            QCOMPARE(window->selectedRecords().size(), 1);
            QCOMPARE(editor->toPlainText(), comment);
        }
    }

    // "Rename Image" from the tile's menu, the new name typed into the question: the tile shows
    // it at once and the library holds it, whether the image is open in the window (its own
    // name changes) or only in the library.
    void renamedImageShowsItsNewNameOnItsTile_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("only in the library") << false;
        QTest::newRow("open in the window") << true;
    }
    void renamedImageShowsItsNewNameOnItsTile()
    {
        QFETCH(bool, open);
        const QString folder = ovTest::makeTempFolder(QStringLiteral("rename"));
        QString path;
        if (open)
        {
            path = road::writePicture(folder, QStringLiteral("before.png"), cv::Mat(30, 40, CV_8UC1, cv::Scalar(50)));
            road::importImage(path);
            QTRY_COMPARE(ovCore_ImageManager::instance()->allImages().size(), 1);
        }
        else
        {
            path = addToLibrary(folder, QStringLiteral("before.png"));
        }
        QVERIFY(!path.isEmpty());
        QTRY_COMPARE(ovDatabase::instance()->value(path, QStringLiteral("displayname")).toString(),
                     QStringLiteral("before.png"));
        QVERIFY(showAllImages());
        QTRY_VERIFY(tileOf(path));
        ovDatabase_ThumbnailItem* tile = tileOf(path);
        library()->view()->ensureVisible(tile);
        QTRY_COMPARE(tile->captionPlainText(), QStringLiteral("before.png"));

        const QString renamed = QStringLiteral("after rename");
        bool asked = false;
        road::whenShown([](QWidget* shown) { return road::clickMenuEntry(shown, QStringLiteral("Rename Image")); });
        road::whenShown([&](QWidget* shown) {
            auto* dialog = qobject_cast<QInputDialog*>(shown);
            auto* edit = dialog ? dialog->findChild<QLineEdit*>() : nullptr;
            if (!edit)
                return false;
            asked = edit->text() == QLatin1String("before.png");
            edit->selectAll();
            QTest::keyClicks(edit, renamed);
            QTest::keyClick(edit, Qt::Key_Return);
            return true;
        });
        clickTile(tile); // chosen alone: the menu renames one image only
        QCOMPARE(library()->selectedRecords().size(), 1);
        clickTile(tile, Qt::NoModifier, Qt::RightButton);
        QTRY_VERIFY(asked);
        QTRY_COMPARE(ovDatabase::instance()->value(path, QStringLiteral("displayname")).toString(), renamed);
        QCOMPARE(storedColumn(path, QStringLiteral("displayname")), renamed);
        if (open)
            QCOMPARE(ovCore_ImageManager::instance()->allImages().first()->name(), renamed);
        // The tile, still selected, names it with its details; chosen away from, by the name alone.
        QVERIFY(tile->isSelected());
        QTRY_VERIFY(tile->captionPlainText().endsWith(renamed));
        clickTile(tileOf(path), Qt::ControlModifier);
        QVERIFY(!tile->isSelected());
        QTRY_COMPARE(tile->captionPlainText(), renamed);
    }
};

OV_TEST_MAIN(tst_librarywindow)
#include "tst_librarywindow.moc"
