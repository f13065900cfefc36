#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>
#include <functional>

class QAction;
class QGraphicsProxyWidget;
class QLabel;
class QMenu;
class QPropertyAnimation;
class QToolButton;
class ovDatabase_ThumbnailItem;
struct ovLibraryImageRecord;

// The header of one folder of the library view: fold button, name, creation time and count.
class ovDatabase_HeaderWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ovDatabase_HeaderWidget(QWidget* parent = nullptr);
    void setFolderName(const QString& name);
    QString folderName() const;
    void setFolderInfo(const QString& info);
    QString folderInfo() const;
    // Sets the fold button's state without a sigSetFolded.
    void setFolded(bool folded);
    bool isFolded() const;
    QToolButton* foldButton() const { return m_fold; }

signals:
    void sigSetFolded(bool folded);

private:
    QToolButton* m_fold = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_info = nullptr;
};

class ovDatabase_Scene : public QGraphicsScene
{
    Q_OBJECT
public:
    using QGraphicsScene::QGraphicsScene;
};

// Grabbing the scroll bar stops any scroll animation.
class ovDatabase_ScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    using QScrollBar::QScrollBar;

signals:
    void sigStopAnimation();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The library's thumbnails grouped into folders (by folder on disk, or by customised group in
// template mode), with folding headers, a floating header over the top edge, animated wheel
// scrolling that glides to a near folder header, and the context menu. Tiles load their
// pictures when first painted; at most `maxLoadedThumbnails` pictures are kept, the ones
// loaded longest ago and not on screen being dropped first.
class ovDatabase_View : public QGraphicsView
{
    Q_OBJECT
public:
    struct FolderEntry
    {
        QString key;
        QList<ovLibraryImageRecord*> records;
        QPointer<ovDatabase_HeaderWidget> header;
        QGraphicsProxyWidget* proxy = nullptr;
        int top = 0;
    };

    // How many tiles a listing puts into the scene per turn of the event loop: a whole library
    // put in at once would hold the window.
    static constexpr int kTilesPerTurn = 150;

    explicit ovDatabase_View(QWidget* parent = nullptr);
    ~ovDatabase_View() override;

    // Lists the records in their folders at once; their tiles go into the scene a slice per turn
    // of the event loop, in the listed order (sigListed once the last is in).
    void showRecords(const QList<ovLibraryImageRecord*>& records);
    bool isListing() const { return !m_pendingTiles.isEmpty(); }
    // Makes a listed record's tile in its turn (the store's tiles carry its favourites).
    void setTileMaker(std::function<void(ovLibraryImageRecord*)> maker) { m_tileMaker = std::move(maker); }
    void relayout();
    void refreshSelection();
    QList<ovLibraryImageRecord*> selectedRecords();
    // Lets go of removed records before their tiles are deleted.
    void dropRecords(const QStringList& paths);
    // The shown tiles take up their records' display names (a record renamed by any road).
    void refreshCaptions();

    void setTemplateMode(bool on) { m_templateMode = on; }
    bool templateMode() const { return m_templateMode; }
    int thumbnailWidth() const { return m_thumbnailWidth; }
    int thumbnailHeight() const { return m_thumbnailHeight; }
    int columnCount() const;
    const QList<FolderEntry>& folders() const { return m_folders; }
    ovDatabase_HeaderWidget* floatingHeader() const { return m_floatingHeader; }
    ovDatabase_HeaderWidget* currentHeader() const { return m_currentHeader; }
    QPropertyAnimation* scrollAnimation() const { return m_animation; }

    void setMaxLoadedThumbnails(int n) { m_maxLoaded = qMax(1, n); }
    int maxLoadedThumbnails() const { return m_maxLoaded; }
    int loadedThumbnailCount() const { return m_loadedTiles.size(); }

    // The context menu for a selection (rebuilt before every popup) and its group sub-menu.
    void buildContextMenu(const QList<ovDatabase_ThumbnailItem*>& selection);
    QMenu* contextMenu() const { return m_menu; }
    QMenu* groupMenu() const { return m_groupMenu; }
    QList<ovDatabase_ThumbnailItem*> selection() const { return m_selection; }
    void setPressPoint(const QPointF& scenePoint) { m_pressPoint = scenePoint; }

    void showNextImage();
    void showPreviousImage();

signals:
    void sigShowEvent();
    void sigListed();
    void sigMenuClicked(QAction* action);
    void sigRemoveFromLibrary(QStringList& paths);

public slots:
    void slotSetThumbnailWidth(int w);
    void slotSetThumbnailView();
    void slotSetListView();
    void slotSetFolded(bool folded);
    void slotScrollBarValueChanged(int value);
    void slotAnimationFinished();
    void slotStopAnimation();
    void selectFolder();
    void slotMenuClicked(QAction* action);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Lets go of the folder headers: deleted at once (`now`) or once the event in progress is over.
    void clearFolders(bool now = false);
    void addPendingTiles();
    QString folderInfo(const FolderEntry& folder) const;
    void setAllFolded(bool folded);
    void stepImage(int step);
    void slotTileLoaded(ovDatabase_ThumbnailItem* tile);
    void trimLoaded();
    void fillGroupMenu();

    int m_thumbnailWidth = 200;
    int m_thumbnailHeight = 150;
    bool m_templateMode = false;
    QList<FolderEntry> m_folders;
    ovDatabase_HeaderWidget* m_floatingHeader = nullptr;
    ovDatabase_HeaderWidget* m_currentHeader = nullptr;
    ovDatabase_ScrollBar* m_scrollBar = nullptr;
    QPropertyAnimation* m_animation = nullptr;
    bool m_scrollingUp = false;
    QPointF m_pressPoint;
    QList<ovDatabase_ThumbnailItem*> m_selection;
    QList<ovDatabase_ThumbnailItem*> m_shownTiles;
    QList<ovDatabase_ThumbnailItem*> m_loadedTiles;
    // Listed records whose tiles are not in the scene yet, in the listed order.
    QList<ovLibraryImageRecord*> m_pendingTiles;
    bool m_turnQueued = false;
    std::function<void(ovLibraryImageRecord*)> m_tileMaker;
    int m_maxLoaded = 400;
    QMenu* m_menu = nullptr;
    QMenu* m_groupMenu = nullptr;
};
