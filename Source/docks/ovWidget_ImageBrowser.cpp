/*
 * Shows the pictures of one folder side by side in a graphics scene. When the image manager
 * announces a new processing image, slotSetProcessingImage compares its folder with the one on
 * show, and only a different folder leads to rebuildStrip, which reads the files and lays out an
 * item for each readable picture. m_records holds the records behind the items and defines the
 * strip order, while the scene merely displays the items.
 */
#include "docks/ovWidget_ImageBrowser.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QImage>
#include <QToolButton>

#include "core/ovCore_ImageManager.h"
#include "database/ovDatabase.h"
#include "database/ovDatabase_ThumbnailItem.h"
#include "image/ovImage.h"

ovWidget_ImageBrowser::ovWidget_ImageBrowser(QWidget* parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovWidget_ImageBrowser"));
    resize(891, 125);
    setWindowTitle(tr("ovWidget_ImageBrowser"));
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(2, 0, 2, 0);
    graphicsView = new QGraphicsView(this);
    graphicsView->setObjectName(QStringLiteral("graphicsView"));
    layout->addWidget(graphicsView);
    toolButton = new QToolButton(this);
    toolButton->setObjectName(QStringLiteral("toolButton"));
    toolButton->setText(tr("Preview"));
    toolButton->setMinimumWidth(80);
    toolButton->setAutoRaise(true);
    toolButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(toolButton);
    toolButton_2 = new QToolButton(this);
    toolButton_2->setObjectName(QStringLiteral("toolButton_2"));
    toolButton_2->setText(tr("Next"));
    toolButton_2->setMinimumWidth(80);
    toolButton_2->setAutoRaise(true);
    layout->addWidget(toolButton_2);

    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(manager, &ovCore_ImageManager::sigSetProcessingImage, this, &ovWidget_ImageBrowser::slotSetProcessingImage);
    connect(manager, &ovCore_ImageManager::sigRemoveVImage, this, &ovWidget_ImageBrowser::slotRemoveVImage);
    m_scene = new QGraphicsScene(this);
    // The view does not take ownership of the scene, which belongs to this widget as its parent.
    graphicsView->setScene(m_scene);
}

ovWidget_ImageBrowser::~ovWidget_ImageBrowser()
{
    // The records delete their items, which leave the scene as they go.
    m_records.clear();
}

// The pointers are borrowed: they stay valid until the next rebuildStrip() or the end of the
// widget.
QList<ovLibraryImageRecord*> ovWidget_ImageBrowser::records() const
{
    QList<ovLibraryImageRecord*> out;
    for (const auto& r : m_records)
        out << r.get();
    return out;
}

void ovWidget_ImageBrowser::slotSetProcessingImage(ovImage* image)
{
    if (!image || image->isTemplate() || ovCore_ImageManager::instance()->isRemoteTaskRunning())
        return;
    m_info = QFileInfo(image->fullPath());
    // Stepping through images of one folder stops here, so its files are not decoded again for
    // each of them.
    if (m_info.dir() == m_folder)
        return;
    m_folder = m_info.dir();
    rebuildStrip();
}

void ovWidget_ImageBrowser::slotRemoveVImage(ovImage* image)
{
    Q_UNUSED(image)
}

void ovWidget_ImageBrowser::rebuildStrip()
{
    static const QStringList suffixes = {QStringLiteral("bmp"),  QStringLiteral("png"), QStringLiteral("jpg"),
                                         QStringLiteral("jpeg"), QStringLiteral("xpm"), QStringLiteral("gif"),
                                         QStringLiteral("tiff"), QStringLiteral("tif")};
    // The previous folder's thumbnails go first, so they neither overlap the new ones nor pile up.
    m_records.clear();
    const QFileInfoList files =
        m_folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // A roomy rectangle while the items are added; the end of the method narrows it to the width
    // really used.
    m_scene->setSceneRect(0, 0, 9999, 80);
    int x = 20;
    for (const QFileInfo& file : files)
    {
        if (!suffixes.contains(file.suffix(), Qt::CaseInsensitive))
            continue;
        // Each file is decoded on the calling thread. One that Qt cannot read leaves no gap, since
        // x advances only for thumbnails added.
        const QImage picture(file.absoluteFilePath());
        if (picture.isNull())
            continue;
        // The aspect ratio is given up so that every thumbnail is 100 pixels wide and the fixed
        // step of 110 leaves a gap of 10.
        const QPixmap thumbnail =
            QPixmap::fromImage(picture.scaled(100, 80, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        auto record = std::make_unique<ovLibraryImageRecord>();
        record->fullPath = file.absoluteFilePath();
        record->displayname = file.fileName();
        auto* item = new ovDatabase_ThumbnailItem(thumbnail);
        record->item = item;
        // The record lives on the heap, so the pointer given to the item stays valid when the
        // unique_ptr moves into m_records.
        item->setImageRecord(record.get());
        item->setShowDetails(false);
        item->setThumbnail(thumbnail);
        item->setCaptionColor(Qt::green);
        item->setCaptionFont(QFont(QStringLiteral("Arial Black"), 9));
        m_scene->addItem(item);
        item->setPos(x, 5);
        x += 110;
        m_records.push_back(std::move(record));
    }
    // x is now 20 plus 110 per thumbnail, so three of them give a scene 350 wide.
    m_scene->setSceneRect(0, 0, x, 80);
}
