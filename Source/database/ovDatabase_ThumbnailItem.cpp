#include "database/ovDatabase_ThumbnailItem.h"

#include <QCursor>
#include <QDateTime>
#include <QFile>
#include <QFontMetrics>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPropertyAnimation>
#include <QTextLayout>
#include <QTimer>

#include "core/Cvq.h"
#include "core/ovCore_ImageManager.h"
#include "database/ovDatabase.h"
#include "image/ovImage.h"
#include "image/ovImageHeader.h"
#include "platform/ovRegularFile.h"

#include <cmath>

namespace {
const char* const kFavoriteOn = ":/ORVI/Icons/favorite_color.png";
const char* const kFavoriteOff = ":/ORVI/Icons/favorite_white.png";
// A painted tile asks for its picture after this delay; a tile scrolled past by then is skipped.
constexpr int kLoadDelayMs = 60;
// The frame lies 5 pixels outside the picture and its 2-pixel pen one more.
constexpr qreal kFrameMargin = 6;

// Margin around the caption text, as a text document keeps it.
constexpr qreal kCaptionMargin = 4;
// Room between the favourite star and the first letter of the caption.
constexpr qreal kStarGap = 3;

// Thumbnails are written 200 x 150; a generous bound for pictures an older version wrote.
constexpr qint64 kMaxThumbnailFileBytes = qint64(4096) * 4096 * 4;

// Read straight from the file: QPixmap::load would also keep every picture in the process-wide
// pixmap cache, holding on to pictures the view has dropped and pushing icons out of it.
QPixmap readPicture(const QString& file)
{
    // The library's thumbnails are small pictures: a file put in their place that claims more is
    // not decoded, and one that is damaged (or no regular file) is read as every picture file is:
    // not at all.
    cv::Mat pixels;
    try
    {
        pixels = ovImage::readPictureFile(file, kMaxThumbnailFileBytes, nullptr);
    }
    catch (const std::exception&)
    {
        return QPixmap();
    }
    if (pixels.empty() || pixels.depth() != CV_8U)
        return QPixmap();
    return QPixmap::fromImage(Cvq::cvMatToQImage(pixels).copy());
}

bool isShownInAView(const QGraphicsItem* item)
{
    const QGraphicsScene* scene = item->scene();
    if (!scene || !item->isVisible())
        return false;
    const QRectF bounds = item->sceneBoundingRect();
    for (QGraphicsView* view : scene->views())
    {
        if (!view->isVisible())
            continue;
        const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
        if (shown.intersects(bounds))
            return true;
    }
    return false;
}
} // namespace

// ---------------------------------------------------------------------------------------------

void ovDatabase_CaptionItem::setPlainText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    relayout();
}

void ovDatabase_CaptionItem::setDefaultTextColor(const QColor& color)
{
    m_color = color;
    update();
}

void ovDatabase_CaptionItem::setFont(const QFont& font)
{
    m_font = font;
    relayout();
}

void ovDatabase_CaptionItem::setTextWidth(qreal width)
{
    if (width == m_textWidth)
        return;
    m_textWidth = width;
    relayout();
}

qreal ovDatabase_CaptionItem::layOut(QTextLayout& layout) const
{
    QTextOption option;
    option.setWrapMode(m_textWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    const qreal inner = m_textWidth > 0 ? qMax<qreal>(1, m_textWidth - 2 * kCaptionMargin) : 0;
    qreal y = kCaptionMargin;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
    {
        if (m_textWidth > 0)
            line.setLineWidth(inner);
        line.setPosition(QPointF(kCaptionMargin, y));
        y += line.height();
        widest = qMax(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return widest;
}

QString ovDatabase_CaptionItem::layoutText() const
{
    QString text = m_text;
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

void ovDatabase_CaptionItem::relayout()
{
    // Measured once per change (the scene asks for the bounds far more often); the layout is
    // dropped again and made anew when painted.
    QRectF bounds;
    if (!m_text.isEmpty())
    {
        QTextLayout layout(layoutText(), m_font);
        const qreal widest = layOut(layout);
        const qreal width = m_textWidth > 0 ? m_textWidth : widest + 2 * kCaptionMargin;
        bounds = QRectF(0, 0, width, layout.boundingRect().bottom() + kCaptionMargin);
    }
    if (bounds != m_bounds)
    {
        prepareGeometryChange();
        m_bounds = bounds;
    }
    update();
}

void ovDatabase_CaptionItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_text.isEmpty())
        return;
    QTextLayout layout(layoutText(), m_font, painter->device());
    layOut(layout);
    painter->setPen(m_color);
    layout.draw(painter, QPointF(0, 0));
}

// ---------------------------------------------------------------------------------------------

ovDatabase_ThumbnailItem::ovDatabase_ThumbnailItem(const QPixmap& picture, QGraphicsItem* parent)
    : QObject(nullptr), QGraphicsPixmapItem(picture, parent)
{
    m_frame = new QGraphicsRectItem(this);
    m_nameBar = new QGraphicsRectItem(this);
    m_caption = new ovDatabase_CaptionItem(this);
    m_star = new QGraphicsPixmapItem(this);
    m_caption->setParentItem(m_nameBar);
    // Owned by the tile: it animates nothing else and must go with it.
    m_fade = new QPropertyAnimation(this, "AOpacity", this);
    m_fade->setEasingCurve(QEasingCurve::InOutQuad);
    m_fade->setDuration(300);
    // The decorations are drawn within the tile's bounds, which keeps them out of the scene's
    // index: it then holds one entry per tile instead of a hundred more per decoration of every
    // tile that was ever shown (a tall library splits into thin cells, each listing them).
    setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemContainsChildrenInShape);
    updateOverflow();
    setAcceptHoverEvents(true);
}

ovDatabase_ThumbnailItem::~ovDatabase_ThumbnailItem() = default;

void ovDatabase_ThumbnailItem::setImageRecord(ovLibraryImageRecord* record)
{
    m_record = record;
}

int ovDatabase_ThumbnailItem::frameOpacityPercent() const
{
    return qRound(m_frame->opacity() * 100.0);
}

void ovDatabase_ThumbnailItem::setFrameOpacityPercent(int v)
{
    m_frame->setOpacity(v / 100.0);
}

QSize ovDatabase_ThumbnailItem::pictureSize(const QPixmap& p) const
{
    return p.isNull() ? QSize(200, 150) : p.size();
}

void ovDatabase_ThumbnailItem::setThumbnail(const QPixmap& picture)
{
    const QSize size = pictureSize(picture);
    const int w = size.width();
    const int h = size.height();
    const QFontMetrics fm(m_caption->font());
    m_frame->setRect(-5, -5, w + 10, h + 10);
    m_frame->setPen(QPen(QColor(128, 128, 128, 255), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    m_caption->setDefaultTextColor(Qt::white);
    m_nameBar->setRect(0, h - fm.height() - 5, w, fm.height() + 5);
    m_nameBar->setBrush(QBrush(QColor(128, 128, 128, 128)));
    m_nameBar->setPen(Qt::NoPen);
    m_frame->setOpacity(0);
    const QPixmap star(QString::fromLatin1(m_favorite ? kFavoriteOn : kFavoriteOff));
    m_star->setPixmap(star);
    m_star->setScale(0.7);
    m_star->setPos(0, h - star.height() / 2 - 5);
    m_caption->setPos(captionLeft(), h - fm.height() - 6);
    m_caption->setTextWidth(w - captionLeft());
    if (!m_record)
        return;
    m_resolutionText = m_record->resolution;
    m_created = QDateTime::fromSecsSinceEpoch(m_record->createdtime);
    m_sizeText = QStringLiteral("%1 kb").arg(m_record->filesize / 1024);
    m_captionText = m_record->displayname;
    m_caption->setPlainText(m_captionText);
    if (m_record->type == 1)
    {
        m_frame->setPen(QPen(QColor(128, 0, 0, 255), 2, Qt::SolidLine));
        m_frame->setOpacity(1);
        m_caption->setDefaultTextColor(Qt::darkRed);
    }
}

void ovDatabase_ThumbnailItem::setCaptionColor(const QColor& color)
{
    m_caption->setDefaultTextColor(color);
}

void ovDatabase_ThumbnailItem::setCaptionFont(const QFont& font)
{
    m_caption->setFont(font);
    updateOverflow();
}

void ovDatabase_ThumbnailItem::releaseCaption()
{
    m_caption->setPlainText(QString());
    m_captionText.clear();
    m_resolutionText.clear();
    m_created = QDateTime();
    m_sizeText.clear();
}

void ovDatabase_ThumbnailItem::reparentDecorations()
{
    m_frame->setParentItem(this);
    m_nameBar->setParentItem(this);
    m_caption->setParentItem(m_nameBar);
}

void ovDatabase_ThumbnailItem::showBrief(int w, int h)
{
    const QFontMetrics fm(m_caption->font());
    m_nameBar->setRect(0, h - fm.height() - 5, w, fm.height() + 5);
    m_caption->setPos(captionLeft(), h - fm.height() - 6);
    if (m_caption->toPlainText() != m_captionText)
        m_caption->setPlainText(m_captionText);
}

qreal ovDatabase_ThumbnailItem::captionLeft() const
{
    // The star sits at the left end of the caption bar, 0.7 of its 32 pixels wide: a caption
    // set in at 15 pixels ran under it and lost its first letter.
    if (!m_showDetails || m_star->pixmap().isNull())
        return 15;
    const qreal starRight = m_star->pos().x() + m_star->pixmap().width() * m_star->scale();
    return qMax<qreal>(15, std::ceil(starRight + kStarGap - kCaptionMargin));
}

QRectF ovDatabase_ThumbnailItem::pictureRect() const
{
    return pixmap().isNull() ? QRectF(0, 0, 200, 150) : QGraphicsPixmapItem::boundingRect();
}

void ovDatabase_ThumbnailItem::updateOverflow()
{
    // The details text runs below a small picture by up to two caption lines.
    prepareGeometryChange();
    m_overflow = qMax(kFrameMargin, 2.0 * QFontMetricsF(m_caption->font()).height());
}

QRectF ovDatabase_ThumbnailItem::boundingRect() const
{
    // The frame around the picture and the details text below it.
    return pictureRect().adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin, m_overflow);
}

QPainterPath ovDatabase_ThumbnailItem::shape() const
{
    // What the tile and its decorations may draw on (the scene repaints children only there).
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

bool ovDatabase_ThumbnailItem::collidesWithPath(const QPainterPath& path, Qt::ItemSelectionMode mode) const
{
    // The rubber band selects by the picture, not by the frame and text around it.
    QPainterPath picture;
    picture.addRect(pictureRect());
    if (mode == Qt::ContainsItemShape || mode == Qt::ContainsItemBoundingRect)
        return path.contains(picture);
    return path.intersects(picture);
}

bool ovDatabase_ThumbnailItem::contains(const QPointF& point) const
{
    return pictureRect().contains(point);
}

void ovDatabase_ThumbnailItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    Q_UNUSED(option)
    Q_UNUSED(widget)
    const QSize size = pictureSize(pixmap());
    const int w = size.width();
    const int h = size.height();
    if (m_showDetails && (isUnderMouse() || isSelected()))
    {
        // The date as the interface language writes it, at the time it is shown.
        const QString details =
            QStringLiteral("%1,%2\n%3\n%4").arg(m_resolutionText, m_sizeText, dateText(), m_captionText);
        if (m_caption->toPlainText() != details)
            m_caption->setPlainText(details);
        // The details stand at the foot of the picture, as high as their lines (a long name
        // wraps): set from the middle down they ran past the tile's lower edge.
        const qreal lines = qMin<qreal>(m_caption->boundingRect().height(), h);
        m_nameBar->setRect(0, h - lines, w, lines);
        m_caption->setPos(captionLeft(), h - lines);
    }
    else
    {
        showBrief(w, h);
    }
    if (!pixmap().isNull())
        painter->drawPixmap(0, 0, pixmap());
    m_star->setParentItem(this);
    if (!m_showDetails)
        m_star->hide();
    const bool fading = m_fade->state() == QAbstractAnimation::Running;
    if (isSelected() && m_frame->opacity() < 1 && !fading)
        fadeIn();
    else if (!isSelected() && m_frame->opacity() > 0 && !fading && !isUnderMouse())
        fadeOut();
    if (!m_loaded && pixmap().isNull())
        scheduleLoad();
}

void ovDatabase_ThumbnailItem::scheduleLoad()
{
    if (m_loadScheduled || !m_record)
        return;
    m_loadScheduled = true;
    QTimer::singleShot(kLoadDelayMs, this, [this] {
        m_loadScheduled = false;
        // Scrolled past meanwhile: it asks again when it is painted again.
        if (!m_loaded && isShownInAView(this))
            slotInit();
    });
}

void ovDatabase_ThumbnailItem::fadeIn()
{
    const bool running = m_fade->state() == QAbstractAnimation::Running;
    if (running)
        m_fade->stop();
    m_fade->setStartValue(running ? frameOpacityPercent() : 0);
    m_fade->setEndValue(100);
    m_fade->start();
}

void ovDatabase_ThumbnailItem::fadeOut()
{
    const bool running = m_fade->state() == QAbstractAnimation::Running;
    if (running)
        m_fade->stop();
    m_fade->setStartValue(running ? frameOpacityPercent() : 100);
    m_fade->setEndValue(0);
    m_fade->start();
}

void ovDatabase_ThumbnailItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsPixmapItem::hoverEnterEvent(event);
    setCursor(Qt::PointingHandCursor);
    if (!isSelected())
    {
        reparentDecorations();
        fadeIn();
    }
}

void ovDatabase_ThumbnailItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsPixmapItem::hoverLeaveEvent(event);
    setCursor(Qt::ArrowCursor);
    if (!isSelected())
    {
        reparentDecorations();
        fadeOut();
    }
}

void ovDatabase_ThumbnailItem::setSelectedState(bool on)
{
    if (isSelected() == on)
    {
        setSelected(on);
        return;
    }
    setSelected(on);
    if (on && !isUnderMouse())
    {
        m_frame->setOpacity(1);
        fadeIn();
    }
    else if (!on)
    {
        fadeOut();
    }
}

void ovDatabase_ThumbnailItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsPixmapItem::mousePressEvent(event);
    // The star is hit-tested even while hidden.
    const QPointF inStar = m_star->mapFromParent(event->pos());
    if (m_record && m_star->boundingRect().contains(inStar))
        setFavorite(!m_favorite, true);
}

void ovDatabase_ThumbnailItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    Q_UNUSED(event)
    if (!m_record)
        return;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString path = m_record->fullPath;
    if (m_record->type == 0)
    {
        // A large picture is read and drawn beside the window, which keeps answering.
        manager->openImageFileAside(path);
    }
    else if (m_record->type == 1)
    {
        ovImage* found = manager->findTemplateByKey(path);
        if (!found)
            found = manager->findTemplateByKey(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
        if (found)
            manager->setProcessingImage(found, true);
    }
}

void ovDatabase_ThumbnailItem::setFavorite(bool favorite, bool notify)
{
    m_favorite = favorite;
    if (!m_loaded)
        return;
    m_star->setPixmap(QPixmap(QString::fromLatin1(favorite ? kFavoriteOn : kFavoriteOff)));
    if (notify && m_record)
        emit sigSetAsFavorite(m_record->fullPath, favorite);
}

void ovDatabase_ThumbnailItem::slotInit()
{
    setPixmap(readPicture(m_thumbnailFile));
    m_loaded = true;
    setThumbnail(pixmap());
    emit sigLoaded(this);
}

void ovDatabase_ThumbnailItem::reloadThumbnail()
{
    // A tile not loaded yet takes the new file with its row when it is painted: given only the
    // picture now, it would never load and its caption would stay empty.
    if (!m_loaded)
    {
        update();
        return;
    }
    const QPixmap picture = readPicture(m_thumbnailFile);
    if (!picture.isNull())
        setPixmap(picture);
}

void ovDatabase_ThumbnailItem::refreshCaption()
{
    // A tile not loaded yet takes the name from its record when it loads.
    if (!m_loaded || !m_record || m_captionText == m_record->displayname)
        return;
    const bool brief = m_caption->toPlainText() == m_captionText;
    m_captionText = m_record->displayname;
    if (brief)
        m_caption->setPlainText(m_captionText);
    update(); // the details shown under the mouse or for a selected tile are made when painted
}

void ovDatabase_ThumbnailItem::unloadPicture()
{
    if (!m_loaded)
        return;
    // Back to the state of a tile never shown: everything its loading built goes, so the memory
    // a long scroll leaves behind is that of the tiles still loaded.
    setPixmap(QPixmap());
    m_star->setPixmap(QPixmap());
    releaseCaption();
    m_loaded = false;
}

QRectF ovDatabase_ThumbnailItem::frameRect() const
{
    return m_frame->rect();
}

QRectF ovDatabase_ThumbnailItem::nameBarRect() const
{
    return m_nameBar->rect();
}

QPointF ovDatabase_ThumbnailItem::captionPos() const
{
    return m_caption->pos();
}

QRectF ovDatabase_ThumbnailItem::starRect() const
{
    return m_star->mapRectToParent(m_star->boundingRect());
}

QString ovDatabase_ThumbnailItem::captionPlainText() const
{
    return m_caption->toPlainText();
}

qreal ovDatabase_ThumbnailItem::frameOpacity() const
{
    return m_frame->opacity();
}

QColor ovDatabase_ThumbnailItem::framePenColor() const
{
    return m_frame->pen().color();
}

QColor ovDatabase_ThumbnailItem::captionColor() const
{
    return m_caption->defaultTextColor();
}
