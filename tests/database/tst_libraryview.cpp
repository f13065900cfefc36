// The image library window: tiles, the folder grid, lazy and bounded loading of thumbnails,
// the context menu, the mode choices, and removal while records are shown.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "base/ovSettings.h"
#include "database/ovDatabase.h"
#include "database/ovDatabase_MainUI.h"
#include "database/ovDatabase_ThumbnailItem.h"
#include "database/ovDatabase_View.h"
#include "database/ovLibraryPeers.h"
#include "image/ovImage.h"
#include "ovTestSupport.h"

namespace {
// Bytes the allocator has handed out and not had back; -1 where it cannot tell (the address
// sanitizer's allocator bypasses the one asked here).
qint64 heapInUse()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // mallinfo2 reports in size_t, where the older mallinfo wraps its int fields on a large heap.
    return qint64(mallinfo2().uordblks);
#else
    // Callers test for a figure of 0 or less and skip the comparison, so the rest of the case
    // still runs on such builds.
    return -1;
#endif
}

// A record with its tile, without a store or a window behind it. The tile is a raw pointer that
// the record deletes, so a caller keeps the record alive for as long as a view or scene uses the
// tile.
std::unique_ptr<ovLibraryImageRecord> makeRecord(const QString& path, qint64 size = 0, int type = 0)
{
    auto r = std::make_unique<ovLibraryImageRecord>();
    r->fullPath = path;
    // The view groups by this folder: "/data/a/img7.png" gives the folder "/data/a" and the name
    // "img7.png". The path is only text here, no such picture need exist.
    r->folder = QFileInfo(path).path();
    r->displayname = QFileInfo(path).fileName();
    r->resolution = QStringLiteral("640 x 480");
    r->filesize = size;
    r->type = type;
    r->item = new ovDatabase_ThumbnailItem(QPixmap());
    // The tile keeps working with the record behind this pointer. Returning the unique_ptr moves
    // the ownership but not the record, so the address stays good.
    r->item->setImageRecord(r.get());
    return r;
}

// The texts of the plain entries, separators and sub-menus left out, so that the size of the list
// counts what a user can choose directly.
QStringList actionTexts(QMenu* menu, bool enabledOnly)
{
    QStringList out;
    for (QAction* a : menu->actions())
    {
        if (!a->isSeparator() && !a->menu() && (!enabledOnly || a->isEnabled()))
            out << a->text();
    }
    return out;
}

// Looks at the menu's own entries and not inside its sub-menus, and gives the first match or null.
// Several cases use the result unchecked, so a renamed entry ends them with a crash and not with a
// failed check.
QAction* actionNamed(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
    {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}
} // namespace

// The cases share one temporary folder and the process-wide settings. Each builds its own records
// or its own library file, and init() clears the library's settings before every case, so no case
// depends on the one before it.
class tst_libraryview : public QObject
{
    Q_OBJECT
    QString m_folder;

    // One thumbnail folder serves every library made here. Pictures are written under fresh uuids,
    // so two libraries do not overwrite each other's.
    QString thumbs() { return m_folder + QStringLiteral("/Thumbnails"); }

    // The library window at its usual size on `store`, holding at most `bound` pictures, every
    // tile listed.
    static void showHoldingAtMost(ovDatabase_MainUI& window, ovDatabase* store, int bound)
    {
        // The order matters: showing the window replays the saved mode and starts the listing, so
        // the store must be connected and the bound set before show().
        ovDatabase_MainUI::connectStore(&window, store);
        window.view()->setMaxLoadedThumbnails(bound);
        window.resize(1183, 796);
        window.show();
        // The tiles go into the view a slice per turn: all of them in before the case looks.
        while (window.view()->isListing())
            QCoreApplication::processEvents();
    }

    // Waits until every tile the view shows has its picture: a tile loads a moment after it is
    // first painted, and a fixed wait can end before that moment on a busy machine.
    static bool shownTilesLoad(ovDatabase_View* view, ovDatabase* store, const QStringList& paths)
    {
        // The viewport's rectangle becomes a polygon in the scene; its bounding rectangle is the
        // area on screen, in the coordinates the tiles' rectangles use.
        const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
        QList<ovDatabase_ThumbnailItem*> tiles;
        for (const QString& p : paths)
        {
            // The record is used without a null check: every path handed in must be in the store.
            ovDatabase_ThumbnailItem* tile = store->record(p)->item;
            if (tile && tile->isVisible() && tile->sceneBoundingRect().intersects(shown))
                tiles << tile;
        }
        // The tiles are picked once, before the wait, so the view must not be scrolled meanwhile.
        // With no tile on screen this is true at once; after 30 seconds without all the pictures
        // it is false.
        return QTest::qWaitFor(
            [&tiles] {
                // Asked again on each round of the wait, while events are handled in between; that
                // is when the loading gets its turn.
                for (ovDatabase_ThumbnailItem* tile : tiles)
                    if (!tile->isLoaded())
                        return false;
                return true;
            },
            30000);
    }

    // A library file with `count` images spread over `folders` folders, each with a thumbnail.
    std::unique_ptr<ovDatabase> libraryWith(int count, int folders, QStringList* paths = nullptr)
    {
        // A new name per call, so each case starts from a library that holds nothing but its own
        // rows.
        const QString file = m_folder + QStringLiteral("/%1.db.sqlite").arg(QUuid::createUuid().toString(QUuid::Id128));
        // Made before the rows are written: the inserts below need the table _ORVIMAIN in the
        // file.
        auto store = std::make_unique<ovDatabase>(file, thumbs());
        // A named connection leaves the default one alone. The name is the same on each call, so
        // it has to be removed again before the function ends.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("viewFixture"));
        db.setDatabaseName(file);
        db.open();
        // One transaction around all rows: without it SQLite commits each insert by itself, which
        // makes a library of 1000 images slow to build.
        db.transaction();
        QSqlQuery q(db);
        // No columns are named, so the 17 values must match the table's columns in number and
        // order. The three open ones are the uuid, the file name and the full path; every image is
        // 640 x 480 with 3000 bytes.
        q.prepare(QStringLiteral("INSERT INTO _ORVIMAIN VALUES(?, ?, ?, '', '640 x 480', 3000, 1, 1, 0, 0, 0, '0', "
                                 "0, 0, 0, '', '')"));
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // Images go round the folders in turn: with 3 folders image 4 becomes /data/f1/img4.png.
        // `folders` must be at least 1, as it is the divisor.
        for (int i = 0; i < count; ++i)
        {
            const QString uuid = QUuid::createUuid().toString();
            const QString path = QStringLiteral("/data/f%1/img%2.png").arg(i % folders).arg(i);
            // Values are bound by position, in the order of the question marks; after exec() the
            // count starts again at the first.
            q.addBindValue(uuid);
            q.addBindValue(QFileInfo(path).fileName());
            q.addBindValue(path);
            // A row that fails is only reported here. The case finds out through its own count of
            // images.
            if (!q.exec())
                qWarning() << q.lastError().text();
            // Stored under the uuid of the row just written, which ties the picture to its image.
            store->writeThumbnail(uuid, picture);
            if (paths)
                *paths << path;
        }
        // Closing without the commit would roll every row back.
        db.commit();
        db.close();
        // removeDatabase() wants no QSqlDatabase left that refers to the connection, so the local
        // handle is emptied first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("viewFixture"));
        store->createTables();
        return store;
    }

private slots:
    void initTestCase() { m_folder = ovTest::makeTempFolder(QStringLiteral("libraryview")); }

    // A tile under the pointer or selected shows its details (resolution, size, date, name) at
    // the foot of its picture: every line inside the tile, also a long name that wraps.
    void detailsStayInsideTheTile()
    {
        QGraphicsScene scene; // outlives the tile, which the record deletes
        auto record = makeRecord(QStringLiteral("/data/a_board_image_with_a_long_name_from_the_line_0001.png"), 307200);
        ovDatabase_ThumbnailItem* tile = record->item;
        QPixmap picture(200, 150);
        picture.fill(Qt::darkCyan);
        tile->setPixmap(picture);
        tile->setThumbnail(picture);
        scene.addItem(tile);
        tile->setSelected(true);
        // The canvas is never filled or read: the render only makes the tile paint itself without
        // a window, and the checks look at the items' geometry.
        QImage canvas(260, 220, QImage::Format_RGB32);
        QPainter painter(&canvas);
        scene.render(&painter);
        painter.end();
        // Mapped into the scene so that it can be compared with the caption's sceneBoundingRect().
        const QRectF inside = tile->mapRectToScene(QRectF(0, 0, 200, 150));
        int captions = 0;
        QList<QGraphicsItem*> items = tile->childItems();
        // The list grows while it is walked: each item adds its children at the end, so captions
        // nested at any depth are reached. An index is used because growing the list can
        // invalidate iterators.
        for (int i = 0; i < items.size(); ++i)
        {
            items += items.at(i)->childItems();
            // Other decorations and captions without text are passed over; only text that is shown
            // has to fit.
            auto* caption = dynamic_cast<ovDatabase_CaptionItem*>(items.at(i));
            if (!caption || caption->toPlainText().isEmpty())
                continue;
            ++captions;
            QVERIFY2(caption->toPlainText().contains(QStringLiteral("640 x 480")), qPrintable(caption->toPlainText()));
            const QRectF text = caption->sceneBoundingRect();
            QVERIFY2(inside.contains(text), qPrintable(QStringLiteral("details at %1,%2 %3x%4 in a tile %5x%6")
                                                           .arg(text.x())
                                                           .arg(text.y())
                                                           .arg(text.width())
                                                           .arg(text.height())
                                                           .arg(inside.width())
                                                           .arg(inside.height())));
        }
        // Without this count a tile that shows no details at all would pass, as the checks in the
        // loop would never run.
        QCOMPARE(captions, 1);
    }

    // Qt Test calls this before every case and every data row. Folding, groups and the chosen mode
    // are saved in the settings, and left there they would change how the next window opens.
    void init()
    {
        QSettings* s = ovSettings::instance()->store();
        // allKeys() returns a list of its own, so removing keys inside the loop does not disturb
        // it.
        for (const QString& key : s->allKeys())
        {
            // The prefix covers all the keys these cases touch: DB_GROUPS, DB_CurrentShow,
            // DB_CurrentShowCus and the DBFOLDED_ key of each folder.
            if (key.startsWith(QLatin1String("DB")))
                s->remove(key);
        }
    }

    // --- the tile

    void tileLayout_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("size");
        // Sizes are whole units of 1024 bytes, rounded down: 3000 / 1024 = 2.9 gives "2 kb".
        QTest::newRow("100x80, 3000 bytes") << QSize(100, 80) << qint64(3000) << QStringLiteral("2 kb");
        // A default QSize is invalid, which stands for a tile without a picture. 1023 bytes is the
        // largest size that still reads "0 kb".
        QTest::newRow("no picture, 1023 bytes") << QSize() << qint64(1023) << QStringLiteral("0 kb");
        // 5000000000 does not fit in 32 bits, so a size cut short on its way would show here;
        // 5000000000 / 1024 = 4882812.5 is rounded down.
        QTest::newRow("200x150, 5 GB") << QSize(200, 150) << qint64(5000000000LL) << QStringLiteral("4882812 kb");
    }

    // Checks the places of frame, name bar and caption against the picture's size. For 100 x 80
    // and a font 16 high, the frame is (-5, -5, 110, 90), the bar begins at 80 - 16 - 5 = 59 and
    // the caption at 58.
    void tileLayout()
    {
        QFETCH(QSize, picture);
        QFETCH(qint64, bytes);
        QFETCH(QString, size);
        auto r = makeRecord(QStringLiteral("/data/a/img7.png"), bytes);
        QPixmap pixmap;
        if (picture.isValid())
        {
            pixmap = QPixmap(picture);
            pixmap.fill(Qt::gray);
        }
        r->item->setThumbnail(pixmap);
        // Without a picture the tile keeps the size of a usual 200 x 150 one, so it still has a
        // frame, a bar and a star to click.
        const int w = picture.isValid() ? picture.width() : 200;
        const int h = picture.isValid() ? picture.height() : 150;
        // Measured and not written as a number, as the default font differs between machines. The
        // tile has to lay itself out with that same font.
        const int fh = QFontMetrics(QFont()).height();
        QCOMPARE(r->item->frameRect(), QRectF(-5, -5, w + 10, h + 10));
        QCOMPARE(r->item->nameBarRect(), QRectF(0, h - fh - 5, w, fh + 5));
        QCOMPARE(r->item->captionPos().y(), qreal(h - fh - 6));
        // The caption's first letter stands clear of the favourite star at the bar's left end
        // (the text is set in 4 pixels from the caption's left edge).
        const QRectF star = r->item->starRect();
        // The star is checked for being empty first: an empty rectangle would let the caption pass
        // wherever it stands.
        QVERIFY2(!star.isEmpty() && r->item->captionPos().x() + 4 >= star.right() + 1,
                 qPrintable(QStringLiteral("caption text at %1, star %2..%3")
                                .arg(r->item->captionPos().x() + 4)
                                .arg(star.left())
                                .arg(star.right())));
        QCOMPARE(r->item->sizeText(), size);
        QCOMPARE(r->item->captionPlainText(), QStringLiteral("img7.png"));
        // The frame of an ordinary tile has its geometry from the start but is fully transparent
        // until something brings it out.
        QCOMPARE(r->item->frameOpacity(), 0.0);
        QCOMPARE(r->item->captionColor(), QColor(Qt::white));
    }

    // Type 1 marks a template. Its frame shows at full opacity without hover or selection, where
    // an ordinary tile's stays at 0; Qt::darkRed and (128, 0, 0) are the same colour.
    void templateTileIsDarkRed()
    {
        auto r = makeRecord(QStringLiteral("/data/t/board.tif"), 10, 1);
        r->item->setThumbnail(QPixmap());
        QCOMPARE(r->item->captionColor(), QColor(Qt::darkRed));
        QCOMPARE(r->item->framePenColor(), QColor(128, 0, 0));
        QCOMPARE(r->item->frameOpacity(), 1.0);
    }

    void hoverDetailsShowResolutionSizeDateName()
    {
        QGraphicsScene scene;
        auto r = makeRecord(QStringLiteral("/data/a/img1.png"), 3000);
        scene.addItem(r->item);
        QPixmap pixmap(200, 150);
        pixmap.fill(Qt::gray);
        r->item->setPixmap(pixmap);
        r->item->setThumbnail(pixmap);
        r->item->setSelected(true);
        QImage canvas(220, 170, QImage::Format_ARGB32);
        QPainter painter(&canvas);
        scene.render(&painter);
        painter.end();
        // The bar stands at the foot of the picture, as high as the details' lines.
        const QRectF bar = r->item->nameBarRect();
        // QRectF::bottom() is top plus height, so 150 is the exact lower edge of the 200 x 150
        // picture.
        QCOMPARE(bar.bottom(), 150.0);
        QCOMPARE(bar.width(), 200.0);
        // Room for three lines of text at least, without the bar rising above the top of the
        // picture.
        QVERIFY2(bar.height() >= 3 * QFontMetricsF(QFont()).height() && bar.top() >= 0,
                 qPrintable(QString::number(bar.top())));
        const QStringList lines = r->item->captionPlainText().split(QLatin1Char('\n'));
        // Resolution with size, then the date, then the name. The record is given no date, so the
        // middle line is counted but its text is not compared.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QStringLiteral("640 x 480,2 kb"));
        QCOMPARE(lines.at(2), QStringLiteral("img1.png"));
        // The name on the last line, beside the star, keeps its first letter.
        QVERIFY(r->item->captionPos().x() + 4 >= r->item->starRect().right() + 1);
        // A scene deletes the items still in it, and the record deletes this tile as well; taken
        // out, the tile has one owner left.
        scene.removeItem(r->item);
    }

    // A tile that is not loaded yet changes its star without a signal, so nobody is told to store
    // the change. Once loaded, each click also reports the path and the new state.
    void starFlipsQuietlyUntilLoaded()
    {
        QGraphicsScene scene;
        auto r = makeRecord(QStringLiteral("/data/a/img1.png"));
        scene.addItem(r->item);
        r->item->setThumbnail(QPixmap());
        QSignalSpy spy(r->item, &ovDatabase_ThumbnailItem::sigSetAsFavorite);
        auto clickStar = [&] {
            // The press is handed straight to the tile, so its position is set in the tile's own
            // coordinates. (5, 145) lies at the left end of the name bar of a 200 x 150 tile,
            // where the star is.
            QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
            press.setButton(Qt::LeftButton);
            press.setButtons(Qt::LeftButton);
            press.setPos(QPointF(5, 150 - 5));
            scene.sendEvent(r->item, &press);
        };
        clickStar();
        QVERIFY(r->item->isFavorite());
        QCOMPARE(spy.count(), 0);
        r->item->slotInit(); // no thumbnail file: loaded without a picture
        QVERIFY(r->item->isLoaded());
        clickStar();
        // The first click had set the star, so this one clears it, which is why the signal below
        // carries false.
        QVERIFY(!r->item->isFavorite());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), r->fullPath);
        QCOMPARE(spy.at(0).at(1).toBool(), false);
        scene.removeItem(r->item);
    }

    // --- the grid

    void columnsFollowWidth_data()
    {
        QTest::addColumn<int>("viewWidth");
        QTest::addColumn<int>("thumbnailWidth");
        QTest::addColumn<int>("columns");
        QTest::newRow("300 wide, 200 cells") << 300 << 200 << 1;
        QTest::newRow("300 wide, 50 cells") << 300 << 50 << 3;
        // A view can be too narrow for even one cell with its margins; the count is then 0 and not
        // 1, so code that divides by it has to allow for that.
        QTest::newRow("too narrow") << 250 << 200 << 0;
        QTest::newRow("1000 wide, 200 cells") << 1000 << 200 << 4;
    }

    void columnsFollowWidth()
    {
        QFETCH(int, viewWidth);
        QFETCH(int, thumbnailWidth);
        QFETCH(int, columns);
        ovDatabase_View view;
        // The scene is the view's child and goes with it.
        view.setScene(new ovDatabase_Scene(&view));
        view.resize(viewWidth, 400);
        view.slotSetThumbnailWidth(thumbnailWidth);
        QCOMPARE(view.columnCount(), columns);
        // Cells keep the 4:3 shape in whole pixels: 200 gives 150, 50 gives 37.
        QCOMPARE(view.thumbnailHeight(), thumbnailWidth * 3 / 4);
    }

    void foldersStackAndFoldingPersists()
    {
        // Declared outside the block of the view, so the records are still there when the view is
        // destroyed; the view gets plain pointers and owns none of them.
        std::vector<std::unique_ptr<ovLibraryImageRecord>> owned;
        QList<ovLibraryImageRecord*> records;
        for (int i = 0; i < 5; ++i)
            owned.push_back(makeRecord(QStringLiteral("/data/a/img%1.png").arg(i)));
        for (int i = 0; i < 2; ++i)
            owned.push_back(makeRecord(QStringLiteral("/data/b/img%1.png").arg(i)));
        for (auto& r : owned)
            records << r.get();
        {
            ovDatabase_View view;
            view.setScene(new ovDatabase_Scene(&view));
            view.resize(505, 400); // W = 504: two columns of 200
            // Seven tiles are few enough to be in place when this returns, so the positions are
            // read without waiting as showHoldingAtMost() does.
            view.showRecords(records);
            QCOMPARE(view.columnCount(), 2);
            QCOMPARE(view.folders().size(), 2);
            QCOMPARE(view.folders().at(0).key, QStringLiteral("/data/a"));
            // The header's text is made of fields parted by tabs; the second one is the count.
            QCOMPARE(view.folders().at(0).header->folderInfo().section(QLatin1Char('\t'), 1),
                     QStringLiteral("[5 images]"));
            // Five images in two columns: three rows.
            QCOMPARE(view.folders().at(1).top, 60 + 3 * (150 + 20) + 20);
            // Index 4 is the fifth image: third row, first column, at x 30 and y 60 + 340 = 400.
            // Index 1 is in the second column, one cell and a gap of 20 further: 30 + 220 = 250.
            QCOMPARE(owned[4]->item->pos(), QPointF(30, 60 + 2 * 170));
            QCOMPARE(owned[1]->item->pos(), QPointF(250, 60));

            // Folding the first folder through its header lifts the second to 60.
            ovDatabase_HeaderWidget* header = view.folders().at(0).header;
            header->foldButton()->click();
            QCOMPARE(view.folders().at(1).top, 60);
            QVERIFY(!owned[0]->item->isVisible());
            // Each folder's state is saved under its own path, which is how it outlives a rebuild
            // of the list.
            QVERIFY(ovSettings::instance()->value(QStringLiteral("DBFOLDED_/data/a")).toBool());

            // The list view folds every folder and the thumbnail view unfolds every one, and both
            // write it to the settings, also over what the user had folded by hand.
            view.slotSetListView();
            QVERIFY(ovSettings::instance()->value(QStringLiteral("DBFOLDED_/data/b")).toBool());
            view.slotSetThumbnailView();
            QVERIFY(!ovSettings::instance()->value(QStringLiteral("DBFOLDED_/data/a")).toBool());
            header = view.folders().at(0).header;
            header->foldButton()->click();
            // A rebuild keeps the folder folded.
            view.showRecords(records);
            QVERIFY(view.folders().at(0).header->isFolded());
            QVERIFY(!owned[2]->item->isVisible());
            // Index 5 is the first image of /data/b, whose folder was not folded.
            QVERIFY(owned[5]->item->isVisible());
        }
        // The tiles outlive the view; their records delete them.
        QVERIFY(owned[0]->item->scene() == nullptr);
    }

    // The header that floats over the list names the folder whose top was last reached: exactly at
    // a folder's top it is that folder, one pixel before it is still the previous one.
    void floatingHeaderFollowsScroll()
    {
        std::vector<std::unique_ptr<ovLibraryImageRecord>> owned;
        QList<ovLibraryImageRecord*> records;
        for (int f = 0; f < 3; ++f)
            for (int i = 0; i < 6; ++i)
                owned.push_back(makeRecord(QStringLiteral("/data/f%1/img%2.png").arg(f).arg(i)));
        for (auto& r : owned)
            records << r.get();
        ovDatabase_View view;
        view.setScene(new ovDatabase_Scene(&view));
        view.resize(505, 400);
        view.showRecords(records);
        QCOMPARE(view.floatingHeader()->folderName(), QStringLiteral("/data/f0"));
        const int last = view.folders().at(2).top;
        // setValue() is limited to the bar's maximum. Six images in two columns are three rows of
        // 170, more than the view's 400 pixels, so the top of the last folder can be reached.
        view.verticalScrollBar()->setValue(last);
        QCOMPARE(view.floatingHeader()->folderName(), QStringLiteral("/data/f2"));
        QCOMPARE(view.currentHeader(), view.folders().at(2).header);
        view.verticalScrollBar()->setValue(last - 1);
        QCOMPARE(view.floatingHeader()->folderName(), QStringLiteral("/data/f1"));
    }

    // Two distances on either side of the limit up to which the glide is drawn to the next header.
    void glideEndsAtNearHeader_data()
    {
        QTest::addColumn<int>("above");
        QTest::addColumn<int>("expectedStep");
        QTest::newRow("250 above: to the header") << 250 << 250;
        QTest::newRow("300 above: 200 on") << 300 << 200;
    }

    void glideEndsAtNearHeader()
    {
        QFETCH(int, above);
        QFETCH(int, expectedStep);
        std::vector<std::unique_ptr<ovLibraryImageRecord>> owned;
        QList<ovLibraryImageRecord*> records;
        for (int f = 0; f < 2; ++f)
            for (int i = 0; i < 12; ++i)
                owned.push_back(makeRecord(QStringLiteral("/data/f%1/img%2.png").arg(f).arg(i)));
        for (auto& r : owned)
            records << r.get();
        ovDatabase_View view;
        view.setScene(new ovDatabase_Scene(&view));
        view.resize(505, 400);
        view.showRecords(records);
        // Twelve images in two columns are six rows, so the second folder begins at 60 + 6 * 170 +
        // 20 = 1100. From 850 the glide ends on it; from 800 it goes on by 200, to 1000.
        const int second = view.folders().at(1).top;
        view.verticalScrollBar()->setValue(second - above);
        QPropertyAnimation* animation = view.scrollAnimation();
        animation->setEasingCurve(QEasingCurve::Linear); // a downward wheel phase just ended
        view.slotAnimationFinished();
        // The new curve tells the closing glide from the linear wheel phase, which is how the slot
        // knows that it has not glided yet.
        QCOMPARE(animation->easingCurve().type(), QEasingCurve::OutCubic);
        // The end value is a position of the scroll bar, not a distance.
        QCOMPARE(animation->endValue().toInt(), second - above + expectedStep);
        // The glide has been started by the slot; it is stopped so that it does not move the bar
        // any further.
        animation->stop();
    }

    // --- lazy, bounded loading

    void tilesLoadWhenShownAndMemoryStaysBounded()
    {
        QStringList paths;
        auto store = libraryWith(300, 3, &paths);
        ovDatabase_MainUI window;
        showHoldingAtMost(window, store.get(), 40);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The first show replays the saved mode (all images).
        QCOMPARE(window.displayedCount(), 300);
        ovLibraryImageRecord* first = store->record(paths.first());
        QVERIFY(first && first->item);
        QTRY_VERIFY(first->item->isLoaded());
        QVERIFY(!first->item->pixmap().isNull());
        // Far below the visible area nothing was loaded.
        ovLibraryImageRecord* far = store->record(paths.last());
        // A tile loads because it is painted, so one that was never on screen must still be
        // without its picture.
        QVERIFY(!far->item->isLoaded());

        // Scroll through everything: loaded pictures never exceed the bound.
        QScrollBar* bar = window.view()->verticalScrollBar();
        int most = 0;
        for (int v = 0; v <= bar->maximum(); v += 300)
        {
            bar->setValue(v);
            // repaint() paints at once, where update() would wait for the event loop; the painting
            // is what asks for the pictures.
            window.view()->viewport()->repaint();
            QVERIFY(shownTilesLoad(window.view(), store.get(), paths));
            most = qMax(most, window.view()->loadedThumbnailCount());
        }
        // If nothing ever loaded, the bound below would hold without proving anything.
        QVERIFY(most > 0);
        QVERIFY2(most <= 40, qPrintable(QString::number(most)));
        // Counted from the tiles themselves, so that a picture kept by a tile the view no longer
        // counts is found too.
        int withPicture = 0;
        for (const QString& p : paths)
            withPicture += store->record(p)->item->pixmap().isNull() ? 0 : 1;
        QVERIFY(withPicture <= 40);
        // Scrolled back, a dropped tile loads its picture again.
        bar->setValue(0);
        window.view()->viewport()->repaint();
        QTRY_VERIFY(first->item->isLoaded() && !first->item->pixmap().isNull());
    }

    // What a tile builds when it loads (its picture, its laid-out caption, its decorations'
    // places in the scene's index) goes again when the view drops it, so scrolling through many
    // times the bound leaves the heap about where the first screens left it.
    void scrollingFarKeepsMemoryBounded()
    {
        QStringList paths;
        auto store = libraryWith(1000, 1, &paths);
        ovDatabase_MainUI window;
        showHoldingAtMost(window, store.get(), 40);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A set, so a tile that is dropped and loaded again counts once: the growth of the heap is
        // shared out over different tiles.
        QSet<ovDatabase_ThumbnailItem*> everLoaded;
        for (const QString& p : paths)
        {
            ovDatabase_ThumbnailItem* tile = store->record(p)->item;
            connect(tile, &ovDatabase_ThumbnailItem::sigLoaded, this,
                    [&everLoaded](ovDatabase_ThumbnailItem* t) { everLoaded.insert(t); });
        }
        QScrollBar* bar = window.view()->verticalScrollBar();
        // A whole viewport per step brings a new screen of tiles each time.
        const int step = window.view()->viewport()->height();
        bool allLoaded = true;
        auto showScreen = [&](int value) {
            bar->setValue(value);
            window.view()->viewport()->repaint();
            // The wait stands before the &&, so it runs for every screen even after one has
            // failed. The result is kept for a check outside, since a QVERIFY in here would leave
            // only the lambda.
            allLoaded = shownTilesLoad(window.view(), store.get(), paths) && allLoaded;
        };
        // Two screens first: the heap then holds what any screen needs (fonts, caches).
        showScreen(0);
        showScreen(step);
        const qint64 heapBefore = heapInUse();
        // Taken together with the heap figure, so the growth is divided only by the tiles that
        // loaded after it.
        const int loadedBefore = everLoaded.size();
        for (int v = 2 * step; v <= bar->maximum(); v += step)
            showScreen(v);
        QVERIFY(allLoaded);
        const int scrolledLoads = everLoaded.size() - loadedBefore;
        // With few tiles the noise of the allocator would decide the average, so at least half of
        // the 1000 images must have loaded.
        QVERIFY2(scrolledLoads > 500, qPrintable(QString::number(scrolledLoads)));

        // A dropped tile gives up its caption's text as well, so no more captions than the bound
        // of 40 may be left.
        int withCaption = 0;
        for (const QString& p : paths)
            withCaption += store->record(p)->item->captionPlainText().isEmpty() ? 0 : 1;
        QVERIFY2(withCaption <= 40, qPrintable(QString::number(withCaption)));

        const qint64 heapAfter = heapInUse();
        if (heapBefore <= 0 || heapAfter <= 0)
            QSKIP("the allocator does not report the heap in use");
        // A tile that kept its laid-out caption and its decorations' places in the index held
        // some 25 KB after its picture went; what stays for good is 1 to 4 KB.
        const double perTile = double(heapAfter - heapBefore) / scrolledLoads;
        qInfo("heap grew by %lld KB over %d loaded tiles (%.0f bytes each)", (heapAfter - heapBefore) / 1024,
              scrolledLoads, perTile);
        // The limit lies between the two figures above: well over the 4 KB that may stay, well
        // under the 25 KB of a tile that keeps its decorations.
        QVERIFY2(perTile < 8192, qPrintable(QString::number(perTile)));
    }

    // A library whose folder was missing when the store started (its file could not be opened)
    // and was made since: the window's first listing opens it with its tables, and an image
    // added then is written into the file, not held for the rest of the run.
    void listingOpensALateLibraryWhole()
    {
        const QString folder = m_folder + QStringLiteral("/late-") + QUuid::createUuid().toString(QUuid::Id128);
        const QString file = folder + QStringLiteral("/library.db.sqlite");
        ovDatabase store(file, thumbs());
        // SQLite creates a missing file but not a missing folder, so the open in the constructor
        // has to fail here.
        QVERIFY(!store.isOpen());
        QVERIFY(QDir().mkpath(folder));
        ovDatabase_MainUI window;
        ovDatabase_MainUI::connectStore(&window, &store);
        // The listing is what tries the file again; nothing else in this case asks the store to
        // open it.
        store.slotShowImages(SHOW_ALL);
        QVERIFY(store.isOpen());

        const QString path = folder + QStringLiteral("/late.png");
        QImage picture(16, 12, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(path));
        ovImage image(path);
        image.setId(QUuid::createUuid().toString());
        // The count alone would not do, so the held edits are checked next and the file is then
        // read through a connection of its own.
        QCOMPARE(store.addImages({&image}), 1);
        QCOMPARE(store.heldEdits(), 0);
        QStringList rows;
        {
            // The block ends the query and the handle before the connection is removed by its
            // name.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lateReader"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT fullname FROM _ORVIMAIN")));
            while (q.next())
                rows << q.value(0).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("lateReader"));
        QCOMPARE(rows, QStringList{path});
    }

    // --- context menu and removal

    void menuReflectsSelection()
    {
        auto store = libraryWith(4, 1);
        ovDatabase_MainUI window;
        ovDatabase_MainUI::connectStore(&window, store.get());
        store->slotShowImages(SHOW_ALL);
        ovDatabase_View* view = window.view();
        // With nothing selected the entries are still there but disabled, so a user sees what the
        // menu offers.
        view->buildContextMenu({});
        const QStringList disabled =
            QStringList{QStringLiteral("Open Image"), QStringLiteral("Copy Path"), QStringLiteral("Rename Image"),
                        QStringLiteral("Show in Explorer"), QStringLiteral("Remove from Library")};
        for (const QString& t : disabled)
            QVERIFY2(!actionNamed(view->contextMenu(), t)->isEnabled(), qPrintable(t));
        // For an empty selection the entry reads "Remove from Favorite"; for the two images below,
        // neither a favourite, it reads "Add to Favorite".
        QVERIFY(actionNamed(view->contextMenu(), QStringLiteral("Remove from Favorite")));

        // The quotes in the name would break an SQL statement put together from text, so they show
        // whether the name is passed as a value.
        ovSettings::instance()->setValue(QStringLiteral("DB_GROUPS"), QStringList{QStringLiteral("Line \"A\"")});
        const QList<ovLibraryImageRecord*> shown = store->records(SHOW_ALL);
        shown.at(0)->item->setSelectedState(true);
        shown.at(1)->item->setSelectedState(true);
        view->refreshSelection();
        view->buildContextMenu(view->selection());
        // Eight plain entries can be chosen for two images; actionTexts() leaves the sub-menus out
        // of the count.
        QCOMPARE(actionTexts(view->contextMenu(), true).size(), 8);
        QAction* favorite = actionNamed(view->contextMenu(), QStringLiteral("Add to Favorite"));
        QVERIFY(favorite);
        favorite->trigger();
        QVERIFY(shown.at(0)->item->isFavorite() && shown.at(1)->item->isFavorite());
        QCOMPARE(store->paths(SHOW_FAVORITE).size(), 0); // not loaded yet: the star flips quietly

        // A group entry reaches the store with the selection; the name is stored as it is.
        QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        // The right press makes the view fill its group menu from DB_GROUPS. The menu opens
        // without blocking, so the case goes on and hides it.
        QApplication::sendEvent(view->viewport(), &right);
        view->contextMenu()->hide();
        QCOMPARE(view->groupMenu()->actions().size(), 1);
        // A chosen sub-menu entry reaches the view as an entry of its menu.
        emit view->contextMenu()->triggered(view->groupMenu()->actions().first());
        QCOMPARE(store->pathsOfGroup(QStringLiteral("Line \"A\"")).size(), 2);
        // The record in memory has to change along with the stored group, as the view shows the
        // record.
        QCOMPARE(shown.at(0)->grouping, QStringLiteral("Line \"A\""));
    }

    // A customised group may carry the name of a menu entry: choosing it from the submenu only
    // groups the images, it never runs the entry of that name.
    void groupNamedLikeAnEntryOnlyGroups()
    {
        auto store = libraryWith(3, 1);
        ovDatabase_MainUI window;
        ovDatabase_MainUI::connectStore(&window, store.get());
        store->slotShowImages(SHOW_ALL);
        // If the menu's handler went by the text of the chosen action, this name would remove the
        // selected image from the library.
        ovSettings::instance()->setValue(QStringLiteral("DB_GROUPS"),
                                         QStringList{QStringLiteral("Remove from Library")});
        const QList<ovLibraryImageRecord*> shown = store->records(SHOW_ALL);
        shown.at(0)->item->setSelectedState(true);
        ovDatabase_View* view = window.view();
        QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &right);
        view->contextMenu()->hide();
        QCOMPARE(view->groupMenu()->actions().size(), 1);
        emit view->contextMenu()->triggered(view->groupMenu()->actions().first());
        // Still three images: the entry of the same name did not run. The next line shows that the
        // grouping itself did take place.
        QCOMPARE(store->totalCount(), 3);
        QCOMPARE(store->pathsOfGroup(QStringLiteral("Remove from Library")).size(), 1);
    }

    void removingShownImagesLeavesTheViewConsistent()
    {
        QStringList paths;
        auto store = libraryWith(6, 2, &paths);
        ovDatabase_MainUI window;
        ovDatabase_MainUI::connectStore(&window, store.get());
        window.resize(900, 600);
        store->slotShowImages(SHOW_ALL);
        QCOMPARE(window.displayedCount(), 6);
        const QList<ovLibraryImageRecord*> shown = store->records(SHOW_ALL);
        shown.at(0)->item->setSelectedState(true);
        shown.at(1)->item->setSelectedState(true);
        ovDatabase_View* view = window.view();
        view->refreshSelection();
        view->buildContextMenu(view->selection());
        // The window is hidden: the store does not relist, so the view must let go by itself.
        actionNamed(view->contextMenu(), QStringLiteral("Remove from Library"))->trigger();
        QCOMPARE(store->totalCount(), 4);
        // Counted from the view's own folders, which hold pointers to the records: one left over
        // from a removed image would be used at the next layout.
        int left = 0;
        for (const auto& f : view->folders())
            left += f.records.size();
        QCOMPARE(left, 4);
        // The selection holds such pointers too and has to be emptied along with the folders.
        QVERIFY(view->selectedRecords().isEmpty());
        // Relayout, folding and a new listing touch only live records.
        view->slotSetListView();
        view->slotSetThumbnailView();
        view->slotSetThumbnailWidth(100);
        store->slotShowImages(SHOW_ALL);
        QCOMPARE(window.displayedCount(), 4);
        QVERIFY(window.statusText().startsWith(QStringLiteral("Display 4/4")));
    }

    // The image manager asks whether the library is shown instead of the display.
    void peersTellTheWindowsVisibility()
    {
        ovLibraryPeers peers;
        QVERIFY(!peers.isLibraryVisible());
        {
            ovDatabase_MainUI window;
            // The peers are given no store, so the window is connected to the shared one of the
            // process.
            ovDatabase_MainUI::connectStore(&window, ovDatabase::instance());
            QVERIFY(!peers.isLibraryVisible());
            window.show();
            QVERIFY(peers.isLibraryVisible());
            window.hide();
            QVERIFY(!peers.isLibraryVisible());
            window.show();
        }
        // The window was destroyed while it was shown and without a hide() before it, so the
        // answer must not rest on a pointer to it.
        QVERIFY(!peers.isLibraryVisible());
    }

    // --- the window's choices

    void listChoicesSetModeTitleAndSettings_data()
    {
        QTest::addColumn<bool>("timeList");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        // The title is not always the entry's text: "This Week" becomes "This week" and "Last
        // Import" becomes "Last Imported". A group's title is its name.
        QTest::newRow("this week") << true << QStringLiteral("This Week") << 10 << QStringLiteral("This week");
        QTest::newRow("last import") << true << QStringLiteral("Last Import") << 7 << QStringLiteral("Last Imported");
        QTest::newRow("group") << false << QStringLiteral("Line 1") << 15 << QStringLiteral("Line 1");
        // A group may carry the name of a period and is still shown as a group.
        QTest::newRow("group named Today") << false << QStringLiteral("Today") << 15 << QStringLiteral("Today");
    }

    void listChoicesSetModeTitleAndSettings()
    {
        QFETCH(bool, timeList);
        QFETCH(QString, entry);
        QFETCH(int, mode);
        QFETCH(QString, title);
        // Set before the window is made, since the case does nothing afterwards to fill the group
        // list.
        ovSettings::instance()->setValue(QStringLiteral("DB_GROUPS"),
                                         QStringList{QStringLiteral("Line 1"), QStringLiteral("Today")});
        ovDatabase_MainUI window;
        // Two signals share this name, one for a mode and one for a group's name; qOverload picks
        // which of them is watched.
        QSignalSpy byMode(&window, qOverload<SHOWIMAGES>(&ovDatabase_MainUI::sigShowImages));
        QSignalSpy byGroup(&window, qOverload<const QString&>(&ovDatabase_MainUI::sigShowImages));
        QListWidget* list = timeList ? window.timeList() : window.groupList();
        const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // The window is never shown, so the click is given as the list's own signal and not as a
        // mouse event.
        emit list->itemClicked(found.first());
        QCOMPARE(window.currentShow(), mode);
        QCOMPARE(window.title(), title);
        QCOMPARE(ovSettings::instance()->value(QStringLiteral("DB_CurrentShow")).toInt(), mode);
        // A group needs its name beside the mode, as 15 stands for any group. For a period the
        // name must be empty, or an old group would remain next to the new mode.
        QCOMPARE(ovSettings::instance()->value(QStringLiteral("DB_CurrentShowCus")).toString(),
                 timeList ? QString() : entry);
        // Exactly one of the two signals may go out; both together would list the images twice.
        QCOMPARE(byMode.count(), timeList ? 1 : 0);
        QCOMPARE(byGroup.count(), timeList ? 0 : 1);
    }

    void progressAndStatus()
    {
        auto store = libraryWith(3, 1);
        ovDatabase_MainUI window;
        ovDatabase_MainUI::connectStore(&window, store.get());
        store->slotShowImages(SHOW_ALL);
        QCOMPARE(window.statusText(), QStringLiteral("Display 3/3 | Selected 0 "));
        const QList<ovLibraryImageRecord*> shown = store->records(SHOW_ALL);
        shown.at(0)->comments = QStringLiteral("bridged pins");
        QSignalSpy comments(&window, &ovDatabase_MainUI::sigCommentsChanged);
        shown.at(0)->item->setSelectedState(true);
        // With a single image selected the status gives its path after the count.
        QCOMPARE(window.statusText(), QStringLiteral("Display 3/3 | Selected 1 [%1]").arg(shown.at(0)->fullPath));
        QCOMPARE(window.commentsText(), QStringLiteral("bridged pins"));
        // Filling the comment field from the record must not look like typing, or a mere selection
        // would be reported as a changed comment.
        QCOMPARE(comments.count(), 0);
        window.slotSetProgress(0.05);
        // So near the start the second stop stays at 0: the stops of a gradient have to lie
        // between 0 and 1.
        QVERIFY(window.bottomBar()->styleSheet().contains(
            QStringLiteral("stop: 0 #242424, stop: 0 #242424, stop: 0.05 #FF0000")));
        window.slotProgressDone();
        QVERIFY(window.statusText().isEmpty());
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its moc output is included below.
OV_TEST_MAIN(tst_libraryview)
#include "tst_libraryview.moc"
