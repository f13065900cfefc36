#pragma once

#include <QDateTime>

#include <QFont>
#include <QGraphicsPixmapItem>
#include <QLocale>
#include <QObject>
#include <QString>

class QGraphicsRectItem;
class QPropertyAnimation;
class QTextLayout;
struct ovLibraryImageRecord;

// A tile's caption: plain text in a font and colour, wrapped to a width, with a 4-pixel margin.
// It keeps only the text and lays it out when painted; a text document per tile would hold some
// 20 KB for good once shown, for every tile of a long library.
class ovDatabase_CaptionItem : public QGraphicsItem
{
public:
    using QGraphicsItem::QGraphicsItem;
    void setPlainText(const QString& text);
    QString toPlainText() const { return m_text; }
    void setDefaultTextColor(const QColor& color);
    QColor defaultTextColor() const { return m_color; }
    void setFont(const QFont& font);
    QFont font() const { return m_font; }
    void setTextWidth(qreal width);

    QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // Lines of the text at the width, placed inside the margin; returns the widest line's width.
    qreal layOut(QTextLayout& layout) const;
    QString layoutText() const;
    void relayout();

    QString m_text;
    QFont m_font;
    QColor m_color = Qt::black;
    qreal m_textWidth = -1;
    QRectF m_bounds;
};

// One image as a selectable tile: picture, caption bar, favourite star, and a frame that fades
// in while the pointer is over the tile or it is selected. A library tile starts without a
// picture and loads it from its thumbnail file shortly after it is first painted, so a long
// listing shows at once; the view may drop the picture again (`unloadPicture`) to keep memory
// bounded, and the tile loads it anew when it is painted again.
class ovDatabase_ThumbnailItem : public QObject, public QGraphicsPixmapItem
{
    Q_OBJECT
    Q_PROPERTY(int AOpacity READ frameOpacityPercent WRITE setFrameOpacityPercent)
public:
    explicit ovDatabase_ThumbnailItem(const QPixmap& picture, QGraphicsItem* parent = nullptr);
    ~ovDatabase_ThumbnailItem() override;

    void setImageRecord(ovLibraryImageRecord* record);
    ovLibraryImageRecord* imageRecord() const { return m_record; }
    // The file the picture is loaded from (empty: none).
    void setThumbnailFile(const QString& path) { m_thumbnailFile = path; }

    // Lays the tile out for a picture of that size and fills the texts from the record.
    void setThumbnail(const QPixmap& picture);
    void setFavorite(bool favorite, bool notify);
    bool isFavorite() const { return m_favorite; }
    void setSelectedState(bool on);
    void reloadThumbnail();
    // Shows the record's display name as it is now (after a rename).
    void refreshCaption();
    bool isLoaded() const { return m_loaded; }
    // Drops the picture and the laid-out caption; the tile loads them again when painted.
    void unloadPicture();

    void setShowDetails(bool on) { m_showDetails = on; }
    void setCaptionColor(const QColor& color);
    void setCaptionFont(const QFont& font);

    void fadeIn();
    void fadeOut();

    // Read by tests and the view.
    QRectF frameRect() const;
    QRectF nameBarRect() const;
    QPointF captionPos() const;
    // Where the caption text starts: clear of the favourite star.
    qreal captionLeft() const;
    QRectF starRect() const;
    QString captionPlainText() const;
    QString sizeText() const { return m_sizeText; }
    QString dateText() const
    {
        return m_created.isValid() ? QLocale().toString(m_created, QLocale::ShortFormat) : QString();
    }
    qreal frameOpacity() const;
    QColor framePenColor() const;
    QColor captionColor() const;
    bool isLoadScheduled() const { return m_loadScheduled; }

    // A tile without its picture still covers a 200 x 150 cell, so it is painted (which loads it),
    // hit and rubber-band selected like the others. Its bounds take in the frame around the
    // picture and the details text below it; clicks and the rubber band hit the picture.
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    bool contains(const QPointF& point) const override;
    bool collidesWithPath(const QPainterPath& path, Qt::ItemSelectionMode mode) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void sigSetAsFavorite(QString fullname, bool on);
    // The picture was loaded (the view counts loaded tiles to bound memory).
    void sigLoaded(ovDatabase_ThumbnailItem* tile);

public slots:
    void slotInit();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    int frameOpacityPercent() const;
    void setFrameOpacityPercent(int v);
    void scheduleLoad();
    void reparentDecorations();
    void showBrief(int w, int h);
    QSize pictureSize(const QPixmap& p) const;
    QRectF pictureRect() const;
    void releaseCaption();
    void updateOverflow();

    ovDatabase_CaptionItem* m_caption = nullptr;
    QString m_sizeText;
    QDateTime m_created;
    bool m_showDetails = true;
    QGraphicsRectItem* m_frame = nullptr;
    QGraphicsRectItem* m_nameBar = nullptr;
    QPropertyAnimation* m_fade = nullptr;
    QGraphicsPixmapItem* m_star = nullptr;
    bool m_favorite = false;
    ovLibraryImageRecord* m_record = nullptr;
    bool m_loaded = false;
    bool m_loadScheduled = false;
    QString m_resolutionText;
    QString m_captionText;
    QString m_thumbnailFile;
    qreal m_overflow = 0;
};
