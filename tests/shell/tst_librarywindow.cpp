// The image library in the main window, as a user works it: the logo opens it, its Import Images
// lists the chosen picture with its name on the tile, and a picture refused for lack of memory is
// explained there in the same words as on the road FILE > Load Images.
#include "ovFifoWatch.h"
#include "windowRoad.h"

#include "core/ovCore_ImageManager.h"
#include "database/ovDatabase.h"
#include "database/ovDatabase_MainUI.h"
#include "database/ovDatabase_ThumbnailItem.h"
#include "database/ovDatabase_View.h"
#include "image/ovImage.h"

#include <QMap>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>
#include <QUuid>

#include <memory>
#include <vector>

namespace {
ovDatabase_MainUI* library()
{
    return road::named<ovDatabase_MainUI>(QStringLiteral("ovDatabase_MainUI"));
}

// The logo switches between the images and the library.
bool showLibrary(bool on)
{
    ovDatabase_MainUI* window = library();
    auto* logo = road::named<QToolButton>(QStringLiteral("tb_menu"));
    if (!window || !logo)
        return false;
    if (window->isVisible() != on)
        QTest::mouseClick(logo, Qt::LeftButton);
    return QTest::qWaitFor([window, on] { return window->isVisible() == on; }, 5000);
}

// The library's Import Images with the file typed into the dialog; the texts of the message boxes
// shown on the way, each closed with its button. The click returns once the import is done.
QStringList importThroughLibrary(const QString& path)
{
    return road::closingBoxes([path] {
        road::whenShown([path](QWidget* shown) { return road::typeIntoFileDialog(shown, path); }, 10000);
        QTest::mouseClick(library()->findChild<QToolButton*>(QStringLiteral("tb_importImages")), Qt::LeftButton);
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
        QTest::mouseClick(library()->findChild<QToolButton*>(QStringLiteral("tb_importImages")), Qt::LeftButton);
    });
}

ovDatabase_ThumbnailItem* tileOf(const QString& path)
{
    QGraphicsScene* scene = library()->view()->scene();
    for (QGraphicsItem* item : scene->items())
        if (auto* tile = dynamic_cast<ovDatabase_ThumbnailItem*>(item))
            if (tile->imageRecord() && tile->imageRecord()->fullPath == path)
                return tile;
    return nullptr;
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

    // A header that claims more pixels than the memory guard holds: FILE > Load Images says why in
    // the status bar and in the warning box; the library, which hides the status bar, in the same box.
    void memoryRefusalIsExplainedOnBothRoads()
    {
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
};

OV_TEST_MAIN(tst_librarywindow)
#include "tst_librarywindow.moc"
