/*
 * Shows library images as tiles grouped under foldable headers, one group per folder or, in
 * template mode, per grouping. A listing fills `m_folders`, adds tiles to the scene in batches
 * through the event loop, and `relayout` then gives each folder its `top`; scrolling, snapping,
 * folding and folder selection all read those tops, so they depend on a layout having run. One
 * animation drives the scroll bar for both wheel glides and the snap to a header, told apart by
 * easing curve. The scene holds the real selection, and `m_selection` is a copy rebuilt before
 * use. Loaded pictures are tracked in load order so that old ones off screen can be dropped.
 */
#include "database/ovDatabase_View.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QSet>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>
#include <QtMath>

#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "database/ovDatabase.h"
#include "database/ovDatabase_ThumbnailItem.h"
#include "image/ovImage.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"

namespace {
// Settings key prefix; the folder or grouping name follows it directly, so a folder shown as "A"
// is stored under "DBFOLDED_A".
const char* const kFoldedKey = "DBFOLDED_";

// Climbs to the topmost ancestor, so a hit on a tile's caption or star yields the tile itself.
// Gives null for a null item and for top-level items of another type, such as a header's proxy.
ovDatabase_ThumbnailItem* tileOf(QGraphicsItem* item)
{
    while (item && item->parentItem())
        item = item->parentItem();
    return dynamic_cast<ovDatabase_ThumbnailItem*>(item);
}

// A folder with no stored choice counts as unfolded.
bool foldedSetting(const QString& name)
{
    return ovSettings::instance()->value(QString::fromLatin1(kFoldedKey) + name, false).toBool();
}

void setFoldedSetting(const QString& name, bool folded)
{
    ovSettings::instance()->setValue(QString::fromLatin1(kFoldedKey) + name, folded);
}
} // namespace

// ---------------------------------------------------------------------------------------------

ovDatabase_HeaderWidget::ovDatabase_HeaderWidget(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovDatabase_HeaderWidget"));
    resize(731, 40);
    setMinimumHeight(40);
    setMaximumHeight(40);
    setStyleSheet(QStringLiteral("QWidget {background-color:rgb(24,24,24); color:rgb(196,196,196); font: \"Arial\" }"));
    auto* horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* grid = new QGridLayout(frame);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(5, 0, 0, 0);
    m_fold = new QToolButton(frame);
    m_fold->setObjectName(QStringLiteral("toolButton"));
    m_fold->setCheckable(true);
    m_fold->setAutoRaise(true);
    m_fold->setIcon(QIcon(QStringLiteral(":/ORVI/Icons/orvi_icon_original.png")));
    m_fold->setIconSize(QSize(32, 32));
    m_fold->setMinimumWidth(40);
    m_fold->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_fold->setText(QStringLiteral("..."));
    grid->addWidget(m_fold, 0, 0, 3, 1);
    m_name = new QLabel(frame);
    m_name->setObjectName(QStringLiteral("label"));
    QFont nameFont = m_name->font();
    nameFont.setPointSize(13);
    m_name->setFont(nameFont);
    m_name->setText(QStringLiteral("Directory Name"));
    grid->addWidget(m_name, 0, 1);
    auto* frame2 = new QFrame(frame);
    frame2->setObjectName(QStringLiteral("frame_2"));
    frame2->setFrameShape(QFrame::StyledPanel);
    frame2->setFrameShadow(QFrame::Raised);
    auto* infoLayout = new QHBoxLayout(frame2);
    infoLayout->setSpacing(6);
    infoLayout->setContentsMargins(0, 0, 15, 0);
    m_info = new QLabel(frame2);
    m_info->setObjectName(QStringLiteral("label_2"));
    m_info->setText(QStringLiteral("creation time"));
    infoLayout->addWidget(m_info);
    grid->addWidget(frame2, 1, 1, 2, 1);
    horizontalLayout->addWidget(frame);
    // `clicked` fires for the user's clicks but not for `setChecked`, so `setFolded` can show a
    // state without asking for a fold.
    connect(m_fold, &QToolButton::clicked, this, &ovDatabase_HeaderWidget::sigSetFolded);
}

void ovDatabase_HeaderWidget::setFolderName(const QString& name)
{
    m_name->setStyleSheet(QStringLiteral("QLabel {font: 12pt \"Arial Black\";}"));
    m_name->setText(name);
}

QString ovDatabase_HeaderWidget::folderName() const
{
    return m_name->text();
}

void ovDatabase_HeaderWidget::setFolderInfo(const QString& info)
{
    m_info->setText(info);
}

QString ovDatabase_HeaderWidget::folderInfo() const
{
    return m_info->text();
}

void ovDatabase_HeaderWidget::setFolded(bool folded)
{
    m_fold->setChecked(folded);
}

bool ovDatabase_HeaderWidget::isFolded() const
{
    return m_fold->isChecked();
}

// The press also ends a running glide; otherwise the animation would keep writing its own value
// while the user drags the handle.
void ovDatabase_ScrollBar::mousePressEvent(QMouseEvent* event)
{
    QScrollBar::mousePressEvent(event);
    emit sigStopAnimation();
}

// ---------------------------------------------------------------------------------------------

ovDatabase_View::ovDatabase_View(QWidget* parent) : QGraphicsView(parent)
{
    setDragMode(QGraphicsView::RubberBandDrag);
    setStyleSheet(QStringLiteral("QGraphicsView {border:1px solid #404040;}"));
    m_scrollBar = new ovDatabase_ScrollBar(Qt::Vertical, this);
    m_scrollBar->setStyleSheet(
        QStringLiteral("QScrollBar:vertical {background:#303030; width:15px; margin:0px;}"
                       "QScrollBar::handle:vertical {background:rgb(50,160,50); min-height:40px; border-radius:2px;}"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical {height:0px; border:none;}"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {background:transparent;}"));
    setVerticalScrollBar(m_scrollBar);
    // Animates the bar's `value` property, so each step passes through `valueChanged` and the
    // floating header follows the glide as it does a drag.
    m_animation = new QPropertyAnimation(m_scrollBar, "value", this);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    // A child of the view and not of the scene, so it stays put while the folders scroll beneath
    // it. It mirrors the header of the folder at the top edge.
    m_floatingHeader = new ovDatabase_HeaderWidget(this);
    m_floatingHeader->setStyleSheet(
        QStringLiteral("QWidget {background-color:rgba(24,24,24,128); color:rgb(196,196,196); font: \"Arial\" }"));
    m_floatingHeader->setFolderName(QString());
    m_floatingHeader->setFolderInfo(QString());
    m_menu = new QMenu(this);
    m_groupMenu = new QMenu(tr("Add to Group"), this);
    connect(m_scrollBar, &ovDatabase_ScrollBar::sigStopAnimation, this, &ovDatabase_View::slotStopAnimation);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &ovDatabase_View::slotScrollBarValueChanged);
    connect(m_animation, &QPropertyAnimation::finished, this, &ovDatabase_View::slotAnimationFinished);
    connect(m_floatingHeader, &ovDatabase_HeaderWidget::sigSetFolded, this, &ovDatabase_View::slotSetFolded);
    // The store sees each action first (it handles the group entries).
    connect(m_menu, &QMenu::triggered, this, &ovDatabase_View::sigMenuClicked);
    connect(m_menu, &QMenu::triggered, this, &ovDatabase_View::slotMenuClicked);
    buildContextMenu({});
}

ovDatabase_View::~ovDatabase_View()
{
    // The tiles belong to their records and outlive the scene.
    if (scene())
    {
        // Nobody listens any more: the window that shows the selection is being torn down.
        const QSignalBlocker block(scene());
        // Removing an item from a scene hands its ownership back, so the scene's destruction no
        // longer takes the tile along. Tiles that have since moved to another scene, or are in
        // none, are left alone.
        for (ovDatabase_ThumbnailItem* tile : qAsConst(m_shownTiles))
        {
            if (tile->scene() == scene())
                scene()->removeItem(tile);
        }
    }
    // No event of this view is under way any more.
    clearFolders(true);
}

// With `now` set the headers are deleted on the spot, which the destructor asks for; a new listing
// uses the deferred way because it can be started from a header's own signal.
void ovDatabase_View::clearFolders(bool now)
{
    // A header may hold the scene's focus (its fold button was clicked last) or be the widget
    // whose signal led here: deleted on the spot, its proxy would hand the focus on while half
    // destroyed. So each is let go of first: the focus taken off it, its proxy taken out of the
    // scene, and both deleted once the event in progress is over (the proxy takes its header
    // along). One whose scene went first is gone already.
    for (FolderEntry& f : m_folders)
    {
        ovDatabase_HeaderWidget* header = f.header.data();
        if (!header)
            continue;
        // A header can live on until the event loop deletes it; cut off here, it can no longer
        // reach `slotSetFolded` with a folder entry that is gone.
        disconnect(header, nullptr, this, nullptr);
        QGraphicsProxyWidget* proxy = header->graphicsProxyWidget();
        if (QWidget* focused = header->focusWidget())
            focused->clearFocus();
        if (proxy && proxy->scene())
        {
            QGraphicsScene* sc = proxy->scene();
            QGraphicsItem* focusItem = sc->focusItem();
            if (focusItem && (focusItem == proxy || proxy->isAncestorOf(focusItem)))
                sc->setFocusItem(nullptr);
            sc->removeItem(proxy);
        }
        // The proxy owns its embedded header, so just one of the two is deleted. A header made
        // while there was no scene has no proxy and is deleted itself.
        QObject* owner = proxy ? static_cast<QObject*>(proxy) : header;
        if (now)
            delete owner;
        else
            owner->deleteLater();
    }
    m_folders.clear();
    m_currentHeader = nullptr;
}

// Rebuilds the listing from scratch while reusing tiles that exist. Null records are skipped.
// Tiles already in the scene are laid out at once; the others wait in `m_pendingTiles`.
// `m_loadedTiles` is kept as it is, so pictures loaded for an earlier listing still count towards
// the limit.
void ovDatabase_View::showRecords(const QList<ovLibraryImageRecord*>& records)
{
    QGraphicsScene* sc = scene();
    QSet<ovDatabase_ThumbnailItem*> listed;
    for (ovLibraryImageRecord* r : records)
    {
        if (r && r->item)
            listed.insert(r->item);
    }
    // Tiles that stay listed stay in the scene, so their selection survives a refresh.
    for (ovDatabase_ThumbnailItem* tile : qAsConst(m_shownTiles))
    {
        if (!listed.contains(tile) && sc && tile->scene() == sc)
            sc->removeItem(tile);
    }
    m_shownTiles.clear();
    m_selection.clear();
    m_pendingTiles.clear();
    clearFolders();

    // Maps a group key to its position in `m_folders`, so the images of a group need not be
    // adjacent. Records from folders A, B, A give two entries: A with two records and B with one.
    QHash<QString, int> index;
    for (ovLibraryImageRecord* r : records)
    {
        if (!r)
            continue;
        const QString key = m_templateMode ? r->grouping : r->folder;
        auto found = index.constFind(key);
        if (found == index.constEnd())
        {
            found = index.insert(key, m_folders.size());
            FolderEntry entry;
            entry.key = key;
            m_folders << entry;
        }
        m_folders[found.value()].records << r;
        if (r->item)
        {
            m_shownTiles << r->item;
            // A tile may have been connected by an earlier listing; the unique connection keeps
            // `slotTileLoaded` from running twice for one load.
            connect(r->item, &ovDatabase_ThumbnailItem::sigLoaded, this, &ovDatabase_View::slotTileLoaded,
                    Qt::UniqueConnection);
        }
        // Two kinds wait for a turn: records without a tile, if there is a maker to build one, and
        // records whose tile is not in this scene.
        if ((!r->item && m_tileMaker) || (r->item && sc && r->item->scene() != sc))
            m_pendingTiles << r;
    }

    // Folders keep the order in which the store listed their first image.
    for (FolderEntry& f : m_folders)
    {
        auto* header = new ovDatabase_HeaderWidget;
        header->setFolderName(m_templateMode ? f.records.first()->grouping : f.records.first()->folder);
        header->setFolderInfo(folderInfo(f));
        f.header = header;
        if (sc)
            f.proxy = sc->addWidget(header);
        connect(header, &ovDatabase_HeaderWidget::sigSetFolded, this, &ovDatabase_View::slotSetFolded);
        // The stored fold state is applied to the records before the layout below, so a folded
        // folder takes up just its header from the start.
        const bool folded = foldedSetting(header->folderName());
        for (ovLibraryImageRecord* r : qAsConst(f.records))
            r->shown = !folded;
        if (folded)
            header->setFolded(true);
    }

    if (m_folders.isEmpty())
    {
        m_currentHeader = nullptr;
        m_floatingHeader->setFolderName(QString());
        m_floatingHeader->setFolderInfo(QString());
    }
    else
    {
        // Set by hand because `setValue(0)` below emits nothing when the bar already stands at 0,
        // and `slotScrollBarValueChanged` would then not fill the floating header.
        m_currentHeader = m_folders.first().header;
        m_floatingHeader->setFolderName(m_currentHeader->folderName());
        m_floatingHeader->setFolderInfo(m_currentHeader->folderInfo());
    }
    relayout();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    addPendingTiles();
}

// Handles at most `kTilesPerTurn` records, then queues itself for the rest. `sigListed` is emitted
// when nothing is left, which can happen within `showRecords` itself if no tile had to wait.
void ovDatabase_View::addPendingTiles()
{
    QGraphicsScene* sc = scene();
    const int n = qMin(kTilesPerTurn, int(m_pendingTiles.size()));
    for (int i = 0; i < n; ++i)
    {
        ovLibraryImageRecord* r = m_pendingTiles.at(i);
        if (!r->item && m_tileMaker)
        {
            m_tileMaker(r);
            // A record for which no tile could be made still leaves the pending list with its
            // batch, so it cannot keep the turns going for ever; the next listing tries it again.
            if (!r->item)
                continue;
            m_shownTiles << r->item;
            connect(r->item, &ovDatabase_ThumbnailItem::sigLoaded, this, &ovDatabase_View::slotTileLoaded,
                    Qt::UniqueConnection);
        }
        if (sc && r->item && r->item->scene() != sc)
            sc->addItem(r->item);
    }
    m_pendingTiles.erase(m_pendingTiles.begin(), m_pendingTiles.begin() + n);
    if (n > 0)
    {
        relayout();
        viewport()->update();
    }
    if (m_pendingTiles.isEmpty())
    {
        emit sigListed();
        return;
    }
    // The rest in later turns: the window paints and answers in between. A listing made
    // meanwhile takes the place of this one's pending tiles.
    if (m_turnQueued)
        return;
    // The flag allows one queued turn at a time. Without it, each new listing made before the turn
    // ran would start a further chain of turns over the same list. The call is bound to the view
    // and is dropped if the view is destroyed first.
    m_turnQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_turnQueued = false;
            addPendingTiles();
        },
        Qt::QueuedConnection);
}

// Needs at least one record in the folder, since the date comes from the first record's directory.
// Where the file system reports no creation time, the text before the tab stays empty. Template
// groupings get no date, as they are not directories.
QString ovDatabase_View::folderInfo(const FolderEntry& f) const
{
    QString info;
    if (!m_templateMode)
    {
        const QDateTime created = QFileInfo(f.records.first()->folder).birthTime();
        if (created.isValid())
            info = created.date().toString(Qt::ISODate); // the same in every interface language
    }
    return info + QLatin1Char('\t') + tr("[%1 images]").arg(f.records.size());
}

void ovDatabase_View::changeEvent(QEvent* event)
{
    // The group headers count their images in the interface language.
    if (event->type() == QEvent::LanguageChange)
    {
        for (const FolderEntry& f : qAsConst(m_folders))
            if (f.header && !f.records.isEmpty())
                f.header->setFolderInfo(folderInfo(f));
        // Runs after the loop because it copies the text of a folder header that has just been
        // renewed.
        if (m_currentHeader)
            m_floatingHeader->setFolderInfo(m_currentHeader->folderInfo());
        viewport()->update();
    }
    QGraphicsView::changeEvent(event);
}

// Follows the same formula as `relayout`, and the two must stay in step. A frame 925 wide gives W
// = 924, and with tiles of 200 that is 880 / 220 = 4 columns, at x = 30, 250, 470 and 690. A view
// too narrow for one tile gives 0.
int ovDatabase_View::columnCount() const
{
    const int W = frameRect().width() - 1;
    return qMax(0, (W - 44) / (m_thumbnailWidth + 20));
}

// Places headers and tiles from top to bottom and records each folder's `top`. It must run after
// any change to the tiles, the fold state, the thumbnail size or the view's width.
void ovDatabase_View::relayout()
{
    const int W = frameRect().width() - 1;
    const int inner = W - 14;
    const int columns = (W - 44) / (m_thumbnailWidth + 20);
    // Leaves the previous layout standing when no column fits; going on would divide by zero
    // below.
    if (columns <= 0)
        return;
    int y = 0;
    for (FolderEntry& f : m_folders)
    {
        if (f.proxy)
        {
            f.proxy->setPos(0, y);
            f.proxy->setMinimumWidth(inner);
            f.proxy->setMaximumWidth(inner);
        }
        f.top = y;
        // The header takes a band of 60, and `y` is now where the folder's first row of tiles
        // begins.
        y += 60;
        int g = 0;
        for (ovLibraryImageRecord* r : qAsConst(f.records))
        {
            // A tile still waiting for its turn takes no place yet.
            if (!r->item || (scene() && r->item->scene() != scene()))
                continue;
            if (r->shown)
            {
                r->item->setVisible(true);
                // `g` counts just the tiles shown, so hidden or waiting ones leave no gaps. With 4
                // columns and 200 x 150 tiles, the fifth tile (g = 4) of a folder at top 0 goes to
                // column 0, row 1: x = 30, y = 170 + 60 = 230.
                r->item->setPos((g % columns) * (m_thumbnailWidth + 20) + 30,
                                (g / columns) * (m_thumbnailHeight + 20) + y);
                // Tiles are laid out for a 200-wide cell and scaled from there: a width of 100
                // gives 0.5.
                r->item->setScale(m_thumbnailWidth / 200.0);
                ++g;
            }
            else
            {
                r->item->setVisible(false);
            }
        }
        // Rounds up to whole rows. Five tiles in 4 columns give (5 + 3) / 4 = 2 rows, so with a
        // height of 150 the folder adds 2 * 170 + 20 = 360 below its header and the next one
        // starts 420 further down. A folded folder gives 3 / 4 = 0 rows and adds nothing.
        const int rows = (g + columns - 1) / columns;
        if (rows > 0)
            y += rows * (m_thumbnailHeight + 20) + 20;
    }
    // The end value of a running glide was worked out from the old tops.
    m_animation->stop();
    if (scene())
        scene()->setSceneRect(0, 0, inner - 5, y + frameRect().height());
}

// Rebuilds `m_selection` from the scene, so a reference to that list or a loop over it does not
// survive a call. Without a scene the selection is empty.
void ovDatabase_View::refreshSelection()
{
    m_selection.clear();
    if (!scene())
        return;
    for (QGraphicsItem* item : scene()->selectedItems())
    {
        if (auto* tile = dynamic_cast<ovDatabase_ThumbnailItem*>(item))
            m_selection << tile;
    }
}

QList<ovLibraryImageRecord*> ovDatabase_View::selectedRecords()
{
    refreshSelection();
    QList<ovLibraryImageRecord*> out;
    for (ovDatabase_ThumbnailItem* tile : qAsConst(m_selection))
    {
        if (tile->imageRecord())
            out << tile->imageRecord();
    }
    return out;
}

// Forgets the records with these full paths and takes their tiles off the scene. The records and
// tiles must still exist during the call, since both are read to find the matches. Afterwards none
// of the lists here points to them. A folder that loses its last record keeps its entry and
// header, so code that reads a folder's first record has to check for an empty list.
void ovDatabase_View::dropRecords(const QStringList& paths)
{
    const QSet<QString> gone(paths.begin(), paths.end());
    auto goneTile = [&](ovDatabase_ThumbnailItem* tile) {
        return tile->imageRecord() && gone.contains(tile->imageRecord()->fullPath);
    };
    for (FolderEntry& f : m_folders)
    {
        f.records.erase(std::remove_if(f.records.begin(), f.records.end(),
                                       [&](ovLibraryImageRecord* r) { return gone.contains(r->fullPath); }),
                        f.records.end());
    }
    m_pendingTiles.erase(std::remove_if(m_pendingTiles.begin(), m_pendingTiles.end(),
                                        [&](ovLibraryImageRecord* r) { return gone.contains(r->fullPath); }),
                         m_pendingTiles.end());
    for (ovDatabase_ThumbnailItem* tile : qAsConst(m_shownTiles))
    {
        if (goneTile(tile) && scene() && tile->scene() == scene())
            scene()->removeItem(tile);
    }
    m_shownTiles.erase(std::remove_if(m_shownTiles.begin(), m_shownTiles.end(), goneTile), m_shownTiles.end());
    m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(), goneTile), m_selection.end());
    m_loadedTiles.erase(std::remove_if(m_loadedTiles.begin(), m_loadedTiles.end(), goneTile), m_loadedTiles.end());
    relayout();
}

void ovDatabase_View::refreshCaptions()
{
    for (ovDatabase_ThumbnailItem* tile : qAsConst(m_shownTiles))
        tile->refreshCaption();
}

// Moves the tile to the end of the list, which keeps it ordered by latest load and free of
// duplicates.
void ovDatabase_View::slotTileLoaded(ovDatabase_ThumbnailItem* tile)
{
    m_loadedTiles.removeOne(tile);
    m_loadedTiles << tile;
    trimLoaded();
}

// Unloads pictures until `m_maxLoaded` are left. With a limit of 2 and the list A, B, C, D, where
// just A is on screen, A is passed over, B and C are unloaded, and A and D remain. If more tiles
// than the limit are on screen, the count stays above it.
void ovDatabase_View::trimLoaded()
{
    if (m_loadedTiles.size() <= m_maxLoaded)
        return;
    const QRectF shown = mapToScene(viewport()->rect()).boundingRect();
    // Oldest first; what is on screen stays.
    for (int i = 0; i < m_loadedTiles.size() && m_loadedTiles.size() > m_maxLoaded;)
    {
        ovDatabase_ThumbnailItem* tile = m_loadedTiles.at(i);
        // A tile that has left this scene or sits in a folded folder counts as off screen,
        // wherever its old position was.
        const bool onScreen =
            tile->scene() == scene() && tile->isVisible() && shown.intersects(tile->sceneBoundingRect());
        if (onScreen)
        {
            ++i;
            continue;
        }
        tile->unloadPicture();
        // The index stays put: the next tile has moved into this place.
        m_loadedTiles.removeAt(i);
    }
}

void ovDatabase_View::slotSetThumbnailWidth(int w)
{
    m_thumbnailWidth = w;
    // Keeps the 4:3 cell in whole pixels, rounding down: 200 gives 150, 250 gives 187.
    m_thumbnailHeight = w * 3 / 4;
    relayout();
}

// Folds or unfolds every folder and stores the choice for each one, so the next listing comes up
// the same way.
void ovDatabase_View::setAllFolded(bool folded)
{
    for (FolderEntry& f : m_folders)
    {
        for (ovLibraryImageRecord* r : qAsConst(f.records))
            r->shown = !folded;
        const QSignalBlocker block(f.header);
        f.header->setFolded(folded);
        setFoldedSetting(f.header->folderName(), folded);
    }
    relayout();
    verticalScrollBar()->setValue(0);
}

void ovDatabase_View::slotSetThumbnailView()
{
    setAllFolded(false);
}

void ovDatabase_View::slotSetListView()
{
    setAllFolded(true);
}

// Works through `sender()`, so it has to be reached by a signal. A click on the floating header,
// or a call without a sender, is taken to mean the folder at the top edge.
void ovDatabase_View::slotSetFolded(bool folded)
{
    auto* target = qobject_cast<ovDatabase_HeaderWidget*>(sender());
    if (!target || target == m_floatingHeader)
        target = m_currentHeader ? m_currentHeader : m_floatingHeader;
    int top = 0;
    for (FolderEntry& f : m_folders)
    {
        if (f.header != target)
            continue;
        for (ovLibraryImageRecord* r : qAsConst(f.records))
            r->shown = !folded;
        // Still right after the layout below, because folding moves only what lies under this
        // folder's header.
        top = f.top;
    }
    relayout();
    // If the header has scrolled out above, the view goes back to it: with the bar at 700 and the
    // folder's top at 420, it moves to 420. Otherwise the position would stay at an offset
    // measured in tiles that may just have been hidden.
    if (top < verticalScrollBar()->value())
        verticalScrollBar()->setValue(top);
    setFoldedSetting(target->folderName(), folded);
}

// Finds the last folder starting at or above the scroll position, relying on tops that grow along
// the list. With tops 0, 420 and 900, a value of 500 picks the folder at 420. Its texts and fold
// state go to the floating header.
void ovDatabase_View::slotScrollBarValueChanged(int value)
{
    if (m_folders.isEmpty())
        return;
    const FolderEntry* holder = &m_folders.first();
    for (const FolderEntry& f : qAsConst(m_folders))
    {
        if (f.top <= value)
            holder = &f;
    }
    m_floatingHeader->setFolderName(holder->header->folderName());
    m_floatingHeader->setFolderInfo(holder->header->folderInfo());
    {
        // Showing the folder's state must not pass for a request to fold it.
        const QSignalBlocker block(m_floatingHeader);
        m_floatingHeader->setFolded(holder->header->isFolded());
    }
    // Remembered so that `slotSetFolded` knows which folder a click on the floating header is
    // meant for.
    m_currentHeader = holder->header;
}

// Each wheel event moves the target by 200, whatever the size of its delta; a vertical delta of 0
// counts as down. The base class is not called, as it would scroll a second time.
void ovDatabase_View::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    const int value = verticalScrollBar()->value();
    const int step = delta <= 0 ? 200 : -200;
    if (m_animation->state() == QAbstractAnimation::Running)
    {
        const int end = m_animation->endValue().toInt();
        m_animation->stop();
        m_animation->setEasingCurve(QEasingCurve::Linear);
        m_animation->setStartValue(value);
        // Adds to the old target, so quick turns of the wheel add up. At 80 on the way to 200, one
        // more step down aims at 400 and takes (400 - 80) * 1.5 = 480 ms.
        m_animation->setEndValue(end + step);
    }
    else
    {
        // The linear curve also marks this as a wheel glide, which `slotAnimationFinished` checks
        // before it snaps.
        m_animation->setEasingCurve(QEasingCurve::Linear);
        m_animation->setStartValue(value);
        m_animation->setEndValue(value + step);
    }
    m_scrollingUp = delta > 0;
    m_animation->setDuration(int(qAbs(value - m_animation->endValue().toInt()) * 1.5));
    // At the very top there is nothing to scroll up to, and a glide that ran anyway would be
    // followed by the snap.
    if (!(m_scrollingUp && value == 0))
        m_animation->start();
    event->accept();
}

// Runs when a glide reaches its end; one that is stopped midway does not finish and so gets no
// snap. Going down it eases to the next folder's header, going up to the header of the current
// folder, if that is less than 300 away, and otherwise 200 further in the same direction.
void ovDatabase_View::slotAnimationFinished()
{
    // The snap started below uses OutCubic, so its own end returns here; otherwise each snap would
    // start another.
    if (m_animation->easingCurve().type() != QEasingCurve::Linear || m_folders.size() < 2)
        return;
    const int value = verticalScrollBar()->value();
    int target = 0;
    for (int i = 1; i < m_folders.size(); ++i)
    {
        // The first folder below the position settles both cases. With tops 0, 420 and 900 and the
        // bar at 500, going up aims at 420 and going down at 900.
        if (m_folders.at(i).top > value)
        {
            target = m_scrollingUp ? m_folders.at(i - 1).top : m_folders.at(i).top;
            break;
        }
    }
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    m_animation->setStartValue(value);
    const int d = target - value;
    int end;
    if (!m_scrollingUp)
        end = (d >= 1 && d <= 299) ? target : value + 200;
    else
        end = (d >= -299 && d <= -1) ? target : value - 200;
    m_animation->setEndValue(end);
    m_animation->setDuration(1000);
    m_animation->start();
}

void ovDatabase_View::slotStopAnimation()
{
    m_animation->stop();
}

// Selects the tiles of the folder in which the mouse was last pressed; `m_pressPoint` is in scene
// coordinates, like the tops. The folder reaches from its top to the next one's, the last without
// a lower limit. Tiles selected before stay selected.
void ovDatabase_View::selectFolder()
{
    if (!m_folders.isEmpty())
    {
        const qreal y = m_pressPoint.y();
        for (int i = 0; i < m_folders.size(); ++i)
        {
            const bool last = i + 1 == m_folders.size();
            if (m_folders.at(i).top < y && (last || y < m_folders.at(i + 1).top))
            {
                for (ovLibraryImageRecord* r : m_folders.at(i).records)
                {
                    if (r->item)
                        r->item->setSelectedState(true);
                }
                break;
            }
        }
    }
    if (scene())
        scene()->update();
}

void ovDatabase_View::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    const int right = frameGeometry().right();
    // The 15 left free on the right are the width the style sheet gives the scroll bar.
    m_floatingHeader->setGeometry(QRect(QPoint(1, 1), QPoint(right - 15, 40)));
    relayout();
}

void ovDatabase_View::keyPressEvent(QKeyEvent* event)
{
    QGraphicsView::keyPressEvent(event);
    // Holding Ctrl and no other modifier turns dragging into panning; the release of any key
    // brings the rubber band back.
    if (event->modifiers() == Qt::ControlModifier)
        setDragMode(QGraphicsView::ScrollHandDrag);
}

void ovDatabase_View::keyReleaseEvent(QKeyEvent* event)
{
    QGraphicsView::keyReleaseEvent(event);
    setDragMode(QGraphicsView::RubberBandDrag);
}

void ovDatabase_View::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    emit sigShowEvent();
}

// Rebuilt from the settings each time the menu opens, so changes to the groups show up. These
// entries share the role "AddToGroup", which `slotMenuClicked` does not act on; they are meant for
// the receiver of `sigMenuClicked`.
void ovDatabase_View::fillGroupMenu()
{
    m_groupMenu->clear();
    const QStringList groups = ovSettings::instance()->value(QStringLiteral("DB_GROUPS")).toStringList();
    for (const QString& g : groups)
    {
        QAction* a = m_groupMenu->addAction(g);
        a->setProperty("ActionRole", QStringLiteral("AddToGroup"));
    }
}

void ovDatabase_View::mousePressEvent(QMouseEvent* event)
{
    m_pressPoint = mapToScene(event->pos());
    m_animation->stop();
    // Only a press with the left button alone goes to the base class. Any other press opens the
    // menu and is kept from the scene, whose own handling could change the selection that the menu
    // is about to act on.
    if (event->buttons() == Qt::LeftButton)
    {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    fillGroupMenu();
    // The tiles under the pointer join the selection, so the menu covers them along with those
    // selected before.
    for (QGraphicsItem* item : items(event->pos()))
    {
        ovDatabase_ThumbnailItem* tile = tileOf(item);
        if (tile && !tile->isSelected())
            tile->setSelectedState(true);
    }
    refreshSelection();
    buildContextMenu(m_selection);
    m_menu->popup(event->globalPos());
}

void ovDatabase_View::buildContextMenu(const QList<ovDatabase_ThumbnailItem*>& selection)
{
    // `mousePressEvent` passes `m_selection` itself by reference, and `refreshSelection` below
    // clears it.
    const QList<ovDatabase_ThumbnailItem*> given = selection; // refreshSelection may replace the list
    m_menu->clear();
    refreshSelection();
    // One tile that is not a favourite is enough to offer adding; removing is offered when all are
    // favourites, and also when nothing is selected.
    bool allFavorite = true;
    for (ovDatabase_ThumbnailItem* tile : given)
        allFavorite = allFavorite && tile->isFavorite();
    const bool none = given.isEmpty();
    // An entry is recognised by its English name (ActionRole), whatever language it is shown in
    // and whatever a customised group in the submenu is called.
    auto add = [&](const char* role, bool enabled) {
        QAction* a = m_menu->addAction(tr(role));
        a->setProperty("ActionRole", QLatin1String(role));
        a->setEnabled(enabled);
    };
    add(QT_TR_NOOP("Open Image"), !none);
    add(QT_TR_NOOP("Select Folder"), true);
    m_menu->addSeparator();
    add(QT_TR_NOOP("Copy Path"), !none);
    add(QT_TR_NOOP("Rename Image"), !none);
    add(QT_TR_NOOP("Show in Explorer"), !none);
    m_menu->addSeparator();
    add(allFavorite ? QT_TR_NOOP("Remove from Favorite") : QT_TR_NOOP("Add to Favorite"), true);
    // Set again here because the interface language may have changed since the submenu was made.
    m_groupMenu->setTitle(tr("Add to Group"));
    m_menu->addMenu(m_groupMenu);
    m_menu->addSeparator();
    add(QT_TR_NOOP("Remove from Library"), !none);
    add(QT_TR_NOOP("Remove Folder"), true);
    m_menu->addSeparator();
}

// Picks the action by its ActionRole, which must match the English names in `buildContextMenu`
// exactly. The selection is read afresh, as it may have changed while the menu was open.
void ovDatabase_View::slotMenuClicked(QAction* action)
{
    if (!action)
        return;
    refreshSelection();
    const QString text = action->property("ActionRole").toString();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // Renaming, copying the path and showing the folder need exactly one selected tile; with more
    // they do nothing.
    ovLibraryImageRecord* single =
        m_selection.size() == 1 && m_selection.first()->imageRecord() ? m_selection.first()->imageRecord() : nullptr;
    // Reads `m_selection` at the time of the call, so the list has to be current by then.
    auto selectedPaths = [this] {
        QStringList paths;
        for (ovDatabase_ThumbnailItem* tile : qAsConst(m_selection))
        {
            if (tile->imageRecord())
                paths << tile->imageRecord()->fullPath;
        }
        return paths;
    };

    if (text == QLatin1String("Select Folder"))
    {
        selectFolder();
    }
    else if (text == QLatin1String("Add to Favorite") || text == QLatin1String("Remove from Favorite"))
    {
        const bool on = text == QLatin1String("Add to Favorite");
        // A copy, so the loop holds even if a favourite's notification leads to `m_selection`
        // being rebuilt.
        const QList<ovDatabase_ThumbnailItem*> tiles = m_selection;
        for (ovDatabase_ThumbnailItem* tile : tiles)
            tile->setFavorite(on, true);
    }
    else if (text == QLatin1String("Open Image"))
    {
        manager->switchLibrary(false);
        const QStringList paths = selectedPaths();
        if (!paths.isEmpty())
            manager->importImageFiles(paths, false, false);
    }
    else if (text == QLatin1String("Rename Image") && single)
    {
        // An open image is renamed with its file name; otherwise only the stored display name.
        ovImage* open = nullptr;
        for (ovImage* image : manager->allImages() + manager->templates())
        {
            // An empty uuid is ruled out first, since it would match any image whose id is empty
            // too.
            if (image && !single->uuid.isEmpty() && image->id() == single->uuid)
                open = image;
        }
        if (open)
        {
            manager->renameImage(open);
            return;
        }
        bool ok = false;
        const QString name = QInputDialog::getText(nullptr, tr("Rename Image"), tr("New Filename: "), QLineEdit::Normal,
                                                   single->displayname, &ok);
        // The database goes first, and the record and caption change only if it accepted the name.
        // Cancelling, an empty name or an unchanged one leaves everything as it was.
        if (ok && !name.isEmpty() && name != single->displayname &&
            ovDatabase::instance()->renameImage(single->uuid, name))
        {
            single->displayname = name;
            if (single->item)
                single->item->refreshCaption();
        }
    }
    else if (text == QLatin1String("Show in Explorer") && single)
    {
        // The file manager is handed a URL of the folder, never a command line.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(single->fullPath).absolutePath()));
    }
    else if (text == QLatin1String("Copy Path") && single)
    {
        QApplication::clipboard()->setText(single->fullPath, QClipboard::Clipboard);
    }
    else if (text == QLatin1String("Remove from Library"))
    {
        // Gathered before the tiles leave the scene, because their removal empties the selection
        // the paths come from.
        QStringList paths = selectedPaths();
        // Taking a tile off the scene changes the selection, which rebuilds m_selection: walk a
        // copy.
        const QList<ovDatabase_ThumbnailItem*> tiles = m_selection;
        for (ovDatabase_ThumbnailItem* tile : tiles)
        {
            if (scene() && tile->scene() == scene())
                scene()->removeItem(tile);
        }
        m_selection.clear();
        emit sigRemoveFromLibrary(paths);
    }
    else if (text == QLatin1String("Remove Folder"))
    {
        selectFolder();
        // `selectFolder` changes the scene's selection, and `selectedPaths` reads the copy in
        // `m_selection`.
        refreshSelection();
        QStringList paths = selectedPaths();
        m_selection.clear();
        emit sigRemoveFromLibrary(paths);
    }
}

void ovDatabase_View::showNextImage()
{
    stepImage(1);
}

void ovDatabase_View::showPreviousImage()
{
    stepImage(-1);
}

// Finds the active view's image in the listing by full path and opens its neighbour `step` places
// on. It follows the order of the records, so images in folded folders count as well. Without an
// active image, or when the image is not listed, nothing happens.
void ovDatabase_View::stepImage(int step)
{
    if (!ovCore_DisplayFramework::exists())
        return;
    ovGraphicsView* active = ovCore_DisplayFramework::instance()->activeView();
    ovImage* image = active ? active->image() : nullptr;
    if (!image)
        return;
    QString target;
    for (const FolderEntry& f : qAsConst(m_folders))
    {
        for (int i = 0; i < f.records.size(); ++i)
        {
            if (f.records.at(i)->fullPath != image->fullPath())
                continue;
            const int j = i + step;
            // Stays within the folder and does not wrap: at the first image, a step of -1 gives j
            // = -1 and no target. The search goes on after a match, so for a path listed in
            // several groups the last one with a neighbour decides.
            if (j >= 0 && j < f.records.size())
                target = f.records.at(j)->fullPath;
        }
    }
    if (target.isEmpty())
        return;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (image->kind() == 0)
    {
        manager->importImageFiles(QStringList{target}, false, false);
    }
    else if (image->kind() == 1)
    {
        ovImage* found = manager->findTemplateByKey(target);
        // Template keys may be written with forward slashes, so a path with backslashes gets a
        // second try in that form.
        if (!found)
            found = manager->findTemplateByKey(QString(target).replace(QLatin1Char('\\'), QLatin1Char('/')));
        if (found)
            manager->setProcessingImage(found, true);
    }
}
