// The image library in the real main window, as a user works it: its list rebuilt after a click on
// a folder header (the PCB tab's tool properties open beside it) lets go of the header cleanly;
// and Import Images of many pictures, some refused, checks and records them beside the window,
// which keeps answering, each sound file ending in the image list and the library's file, each
// refused one named with its cause in one box.
#include "../shell/windowRoad.h"
#include "ovLogCatcher.h"

#include "core/ovCore_ImageManager.h"
#include "database/ovDatabase.h"
#include "database/ovDatabase_MainUI.h"
#include "database/ovDatabase_ThumbnailItem.h"
#include "database/ovDatabase_View.h"
#include "database/ovLibraryImport.h"
#include "image/ovImage.h"
#include "ribbons/ovRibbon_PCBInspection.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSemaphore>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <sqlite3.h>

#include "ovPoolGate.h"

namespace {
using road::library;
using road::showLibrary;

// Pictures written into folders of their own and entered into the library, so that it lists
// them under one header per folder.
bool fillLibrary(const QStringList& folders, int perFolder)
{
    QList<ovImage*> images;
    std::vector<std::unique_ptr<ovImage>> kept;
    for (const QString& folder : folders)
        for (int i = 0; i < perFolder; ++i)
        {
            const QString path = road::writePicture(folder, QStringLiteral("p%1.png").arg(i),
                                                    cv::Mat(12, 16, CV_8UC1, cv::Scalar(10 + i)));
            kept.push_back(std::make_unique<ovImage>(path));
            kept.back()->setId(QUuid::createUuid().toString());
            images << kept.back().get();
        }
    return ovDatabase::instance()->addImages(images) == images.size();
}

// A click on the fold button of the view's first folder header, where it lies on the screen.
bool clickFirstHeader()
{
    ovDatabase_View* view = library()->view();
    if (view->folders().isEmpty() || !view->folders().first().header || !view->folders().first().proxy)
        return false;
    const ovDatabase_View::FolderEntry& folder = view->folders().first();
    QToolButton* fold = folder.header->foldButton();
    view->ensureVisible(folder.proxy);
    const QPoint inHeader = fold->mapTo(folder.header.data(), fold->rect().center());
    const QPoint at = view->mapFromScene(folder.proxy->mapToScene(QPointF(inHeader)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// The import's thread held at a gate: what it is given waits in its queue until release().
class ImportGate
{
public:
    explicit ImportGate(ovLibraryImport* import)
    {
        auto gate = m_gate;
        auto started = m_started;
        import->pool()->start([gate, started] {
            started->release();
        gate->acquire();
    });
} ~ImportGate()
{
    release();
}
bool held()
{
    return QTest::qWaitFor([this] { return m_started->available() > 0; }, 60000);
}
void release()
{
    if (!m_released)
        m_gate->release();
    m_released = true;
}

private:
std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
std::shared_ptr<QSemaphore> m_started = std::make_shared<QSemaphore>();
bool m_released = false;
}; // namespace

// The library's Import Images of every picture of a folder, chosen in the dialog as a user picks
// a whole folder: the folder typed, then all its files selected in the list (Ctrl+A) and opened.
void importWholeFolder(const QString& folder, int count)
{
    auto inFolder = std::make_shared<bool>(false);
    road::whenShown([folder, count, inFolder](QWidget*) {
        // The folder's completions may be open over the dialog.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return false;
        if (!*inFolder)
        {
            *inFolder = road::typeIntoFileDialog(dialog, folder);
            return false;
        }
        // The dialog lists a folder as it reads it: every file listed first.
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        if (!list || !list->model() || list->model()->rowCount(list->rootIndex()) < count)
            return false;
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
        if (!open)
            return false;
        list->setFocus();
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::mouseClick(open, Qt::LeftButton);
        return true;
    });
    QTest::mouseClick(library()->findChild<QToolButton*>(QStringLiteral("tb_importImages")), Qt::LeftButton);
}

// The rows of the library's file as a program that opens it anew reads them: full path to uuid.
QHash<QString, QString> storedRows()
{
    const QString name = QStringLiteral("libraryroad.reader");
    QHash<QString, QString> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(ovDatabase::defaultFilePath());
        if (db.open())
        {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT fullname, uuid FROM _ORVIMAIN")))
                while (q.next())
                    rows.insert(q.value(0).toString(), q.value(1).toString());
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}
} // namespace

// One column of a table of the library's file, read with SQLite itself as another program would;
// `ok` false when the file could not be read.
QStringList sqliteColumn(const char* sql, bool* ok)
{
    QStringList values;
    sqlite3* db = nullptr;
    *ok = sqlite3_open_v2(QFile::encodeName(ovDatabase::defaultFilePath()).constData(), &db, SQLITE_OPEN_READONLY,
                          nullptr) == SQLITE_OK;
    sqlite3_stmt* statement = nullptr;
    if (*ok && sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK)
    {
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        *ok = step == SQLITE_DONE;
    }
    else
        *ok = false;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return values;
}

class tst_libraryroad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(road::startWindow()); }

    void cleanup()
    {
        showLibrary(false);
        ovCore_ImageManager::instance()->slotRemoveAllVImages();
    }

    void rebuiltListLetsGoOfItsHeaders_data()
    {
        QTest::addColumn<QString>("then");
        // Every road that rebuilds the list after a header was clicked: a mode button on the left,
        // the same mode again, a time entry, folding all from the bottom bar.
        QTest::newRow("Templates") << QStringLiteral("tb_templates");
        QTest::newRow("All Images again") << QStringLiteral("tb_allImages");
        QTest::newRow("Favorites") << QStringLiteral("tb_favorites");
        QTest::newRow("Recent") << QStringLiteral("tb_recent");
        QTest::newRow("list view") << QStringLiteral("tb_list");
    }

    // With the PCB tab's tool properties open, a click on a folder header and then on a button
    // that rebuilds the list: the header that held the focus is let go of, and the library lists
    // again, its headers whole and clickable (under the address sanitizer a header deleted while
    // in use ends the test).
    void rebuiltListLetsGoOfItsHeaders()
    {
        QFETCH(QString, then);
        auto* pcb = road::startWindowAt<ovRibbon_PCBInspection>(QStringLiteral("PCB INSPECTION"));
        QVERIFY(pcb);
        QVERIFY(road::openToolProperties(pcb));
        const QString root = ovTest::makeTempFolder(QStringLiteral("headers"));
        QVERIFY(QDir(root).mkpath(QStringLiteral("a")) && QDir(root).mkpath(QStringLiteral("b")));
        QVERIFY(fillLibrary({root + QStringLiteral("/a"), root + QStringLiteral("/b")}, 2));

        QVERIFY(showLibrary(true));
        QTest::mouseClick(library()->findChild<QToolButton*>(QStringLiteral("tb_allImages")), Qt::LeftButton);
        QTRY_VERIFY(library()->view()->folders().size() >= 2);
        QVERIFY(clickFirstHeader());
        QTest::mouseClick(library()->findChild<QToolButton*>(then), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();

        // Listed again, its headers answer clicks as before.
        QTest::mouseClick(library()->findChild<QToolButton*>(QStringLiteral("tb_allImages")), Qt::LeftButton);
        QTRY_VERIFY(library()->view()->folders().size() >= 2);
        for (const ovDatabase_View::FolderEntry& folder : library()->view()->folders())
            QVERIFY(folder.header && folder.proxy && folder.proxy->scene() == library()->view()->scene());
        QVERIFY(clickFirstHeader());
        QTest::mouseClick(library()->findChild<QToolButton*>(QStringLiteral("tb_templates")), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(library()->isVisible());
    }

    void importAnswersWhileItChecks_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("to its end") << false;
        QTest::newRow("cancelled") << true;
    }

    // Import Images of many small pictures, some damaged or empty: while the files are looked
    // through (held at a gate) the window answers clicks and shows the progress with a cancel
    // button, and nothing is listed yet. Let go, every sound file ends in the image list and in
    // the library's file, each refused one is named with its cause in one box, and the log has
    // one summary line instead of a line per picture. Cancelled, nothing is imported.
    void importAnswersWhileItChecks()
    {
        QFETCH(bool, cancel);
        const QString folder = ovTest::makeTempFolder(QStringLiteral("import"));
        QStringList names;
        QStringList sound;
        QMap<QString, QString> refused;
        const QByteArray png = ovTest::encoded(".png", ovTest::boardPicture(CV_8UC1));
        const QList<ovTest::DamagedPicture> damaged = ovTest::damagedPictures();
        for (int i = 0; i < 300; ++i)
        {
            QString name = QStringLiteral("board%1.png").arg(i, 3, 10, QLatin1Char('0'));
            const QString path = QDir(folder).filePath(name);
            if (i % 61 == 5)
            {
                QVERIFY(ovTest::writeFile(path, png.left(png.size() / 2)));
                refused.insert(path, QStringLiteral("the file is damaged"));
            }
            else if (i % 97 == 7)
            {
                QVERIFY(ovTest::writeFile(path, QByteArray()));
                refused.insert(path, QStringLiteral("the file is empty"));
            }
            else if (i == 100)
            {
                name = QStringLiteral("garbled") + damaged.at(2).name;
                QVERIFY(ovTest::writeFile(QDir(folder).filePath(name), damaged.at(2).bytes));
                refused.insert(QDir(folder).filePath(name),
                               QStringLiteral("the file is damaged: ") + damaged.at(2).reason);
            }
            else
            {
                QVERIFY(!road::writePicture(folder, name, cv::Mat(6, 8, CV_8UC1, cv::Scalar(i % 250))).isEmpty());
                sound << path;
            }
            names << name;
        }
        QVERIFY(refused.size() <= ovDatabase_MainUI::kSummaryLines);
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        QVERIFY(showLibrary(true));
        ovLibraryImport* import = library()->importer();
        auto* importButton = library()->findChild<QToolButton*>(QStringLiteral("tb_importImages"));
        auto* title = library()->findChild<QLabel*>(QStringLiteral("label_title"));
        ovLogCatcher log;

        ImportGate gate(import);
        QVERIFY(gate.held());
        importWholeFolder(folder, names.size());
        QVERIFY(import->isRunning());
        // The window answers meanwhile: a timer fires, a mode button is handled; the bar shows the
        // import with its cancel button, and a second import cannot begin.
        bool ticked = false;
        QTimer::singleShot(0, [&ticked] { ticked = true; });
        QTRY_VERIFY(ticked);
        QTest::mouseClick(library()->findChild<QToolButton*>(QStringLiteral("tb_favorites")), Qt::LeftButton);
        QCOMPARE(title->text(), ovDatabase_MainUI::titleOf(SHOW_FAVORITE));
        QVERIFY(library()->cancelImportButton()->isVisible());
        QVERIFY(!importButton->isEnabled());
        QVERIFY(manager->allImages().isEmpty());

        QStringList boxes;
        if (cancel)
        {
            QTest::mouseClick(library()->cancelImportButton(), Qt::LeftButton);
            QVERIFY(!import->isRunning());
            gate.release();
            import->pool()->waitForDone();
            boxes = road::closingBoxes([] { QCoreApplication::processEvents(); });
            QVERIFY(manager->allImages().isEmpty());
            const QHash<QString, QString> rows = storedRows();
            for (const QString& path : qAsConst(sound))
                QVERIFY(!rows.contains(path));
            QVERIFY(log.hasPrefix(QStringLiteral("Import cancelled: 0 of the 300 files chosen"), 1));
        }
        else
        {
            boxes = road::closingBoxes([&] {
                gate.release();
                QTRY_VERIFY_WITH_TIMEOUT(!import->isRunning(), 240000);
            });
            QStringList listed;
            for (const ovImage* image : manager->allImages())
                listed << image->fullPath();
            QCOMPARE(listed.size(), sound.size());
            const QHash<QString, QString> rows = storedRows();
            for (const QString& path : qAsConst(sound))
            {
                QVERIFY2(listed.contains(path), qPrintable(path));
                QVERIFY2(rows.contains(path) && !rows.value(path).isEmpty(), qPrintable(path));
            }
            QCOMPARE(boxes.size(), 1);
            for (auto it = refused.cbegin(); it != refused.cend(); ++it)
            {
                QVERIFY(!listed.contains(it.key()) && !rows.contains(it.key()));
                QVERIFY2(boxes.first().contains(QFileInfo(it.key()).fileName() + QStringLiteral(": ") + it.value()),
                         qPrintable(boxes.first()));
            }
            int summaries = 0;
            for (int i = 0; i < log.texts.size(); ++i)
            {
                QVERIFY2(!log.texts.at(i).startsWith(QStringLiteral("Image loaded [")), qPrintable(log.texts.at(i)));
                if (log.levels.at(i) > 0 && log.texts.at(i).contains(QStringLiteral("imported into the library")))
                    ++summaries;
            }
            QCOMPARE(summaries, 1);
            QVERIFY(log.has(
                QStringLiteral("%1 of the 300 files chosen were imported into the library.").arg(sound.size()), 1));
        }
        QVERIFY(boxes.size() <= 1);
        QVERIFY(importButton->isEnabled());
        QVERIFY(!library()->cancelImportButton()->isVisible());
    }

    // Import Images of many pictures with the library's writer held at a gate: every file is
    // looked through and listed, the window turns and answers a mode button while the batches
    // wait to be written, and the import is not told done (the bar and its cancel button stay)
    // until they are in. Let go, every imported picture is in the library's file, as SQLite itself
    // reads it, and in its last import.
    void importWritesBesideTheWindow()
    {
        constexpr int Files = 6 * ovLibraryImport::kBatch + 7;
        const QString folder = ovTest::makeTempFolder(QStringLiteral("importwrites"));
        QStringList names;
        QStringList paths;
        for (int i = 0; i < Files; ++i)
        {
            const QString name = QStringLiteral("shot%1.png").arg(i, 3, 10, QLatin1Char('0'));
            const QString path = road::writePicture(folder, name, cv::Mat(6, 8, CV_8UC1, cv::Scalar(i % 250)));
            QVERIFY(!path.isEmpty());
            names << name;
            paths << path;
        }
        ovDatabase* store = ovDatabase::instance();
        QVERIFY(showLibrary(true));
        ovLibraryImport* import = library()->importer();
        auto* title = library()->findChild<QLabel*>(QStringLiteral("label_title"));
        int done = 0;
        const QMetaObject::Connection progress =
            connect(import, &ovLibraryImport::sigProgress, this, [&done](int d, int) { done = d; });

        ovTest::QueueGate writes;
        writes.holdOn(store->writer());
        importWholeFolder(folder, names.size());
        QTRY_VERIFY_WITH_TIMEOUT(done == Files, 120000);
        QVERIFY(store->writesAsidePending());
        QCOMPARE(ovCore_ImageManager::instance()->allImages().size(), Files);
        // The window turns: a timer fires and a mode button is handled while nothing is written.
        bool ticked = false;
        QTimer::singleShot(0, [&ticked] { ticked = true; });
        QTRY_VERIFY(ticked);
        QTest::mouseClick(library()->findChild<QToolButton*>(QStringLiteral("tb_recent")), Qt::LeftButton);
        QCOMPARE(title->text(), ovDatabase_MainUI::titleOf(SHOW_RECENT));
        QVERIFY(import->isRunning());
        QVERIFY(library()->cancelImportButton()->isVisible());
        bool read = false;
        const QStringList before = sqliteColumn("SELECT fullname FROM _ORVIMAIN", &read);
        QVERIFY(read);
        for (const QString& path : qAsConst(paths))
            QVERIFY2(!before.contains(path), qPrintable(path));

        const QStringList boxes = road::closingBoxes([&] {
            writes.release();
            QTRY_VERIFY_WITH_TIMEOUT(!import->isRunning(), 120000);
        });
        disconnect(progress);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
        QVERIFY(!library()->cancelImportButton()->isVisible());
        QVERIFY(!store->writesAsidePending());
        const QStringList rows = sqliteColumn("SELECT fullname FROM _ORVIMAIN", &read);
        QVERIFY(read);
        for (const QString& path : qAsConst(paths))
            QVERIFY2(rows.contains(path), qPrintable(path));
        // Written behind the batches, as the import is told done.
        QTRY_VERIFY(!store->writesAsidePending());
        const QStringList last = sqliteColumn("SELECT fullname FROM _LASTIMPORT", &read);
        QVERIFY(read);
        QCOMPARE(QSet<QString>(last.cbegin(), last.cend()), QSet<QString>(paths.cbegin(), paths.cend()));
    }

    // Import Images of a few hundred pictures with the library open on All Images: the end of the
    // import lists the mode again a slice of tiles per turn of the event loop, so that an event
    // posted as the listing begins is handled before the last tile is in; in the end every
    // imported picture has its tile, laid out in the order of its folder's list.
    void importListsItsTilesATurnAtATime()
    {
        constexpr int Files = 2 * ovDatabase_View::kTilesPerTurn + 17;
        const QString folder = ovTest::makeTempFolder(QStringLiteral("importlists"));
        QStringList paths;
        for (int i = 0; i < Files; ++i)
        {
            const QString path =
                road::writePicture(folder, QStringLiteral("tile%1.png").arg(i, 3, 10, QLatin1Char('0')),
                                   cv::Mat(6, 8, CV_8UC1, cv::Scalar(i % 250)));
            QVERIFY(!path.isEmpty());
            paths << path;
        }
        QVERIFY(showLibrary(true));
        QTest::mouseClick(library()->findChild<QToolButton*>(QStringLiteral("tb_allImages")), Qt::LeftButton);
        ovDatabase_View* view = library()->view();
        QTRY_VERIFY(!view->isListing());
        ovLibraryImport* import = library()->importer();

        // Connected after the window: runs once the window has begun to list again.
        bool listingAtEnd = false;
        bool handled = false;
        bool handledWhileListing = false;
        const QMetaObject::Connection ended = connect(import, &ovLibraryImport::sigFinished, this, [&] {
            listingAtEnd = view->isListing();
            QMetaObject::invokeMethod(
                this,
                [&] {
                    handled = true;
                    handledWhileListing = view->isListing();
                },
                Qt::QueuedConnection);
        });
        const QStringList boxes = road::closingBoxes([&] {
            importWholeFolder(folder, Files);
            QTRY_VERIFY_WITH_TIMEOUT(!import->isRunning(), 120000);
            QTRY_VERIFY(!view->isListing());
        });
        disconnect(ended);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
        QVERIFY(listingAtEnd);
        QVERIFY(handled);
        QVERIFY(handledWhileListing);

        // Every imported picture has its tile in the scene, in its folder's order: row by row,
        // left to right.
        const ovDatabase_View::FolderEntry* own = nullptr;
        for (const ovDatabase_View::FolderEntry& f : view->folders())
        {
            if (!f.records.isEmpty() &&
                QFileInfo(f.records.first()->fullPath).absolutePath() == QFileInfo(folder).absoluteFilePath())
                own = &f;
        }
        QVERIFY(own);
        QCOMPARE(own->records.size(), Files);
        QSet<QString> listed;
        for (int i = 0; i < own->records.size(); ++i)
        {
            const ovLibraryImageRecord* r = own->records.at(i);
            listed.insert(r->fullPath);
            QVERIFY2(r->item && r->item->scene() == view->scene() && r->item->isVisible(), qPrintable(r->fullPath));
            if (i == 0)
                continue;
            const QPointF before = own->records.at(i - 1)->item->pos();
            const QPointF at = r->item->pos();
            QVERIFY2(at.y() > before.y() || (at.y() == before.y() && at.x() > before.x()), qPrintable(r->fullPath));
        }
        QCOMPARE(listed, QSet<QString>(paths.cbegin(), paths.cend()));
    }
};

OV_TEST_MAIN(tst_libraryroad)
#include "tst_libraryroad.moc"
