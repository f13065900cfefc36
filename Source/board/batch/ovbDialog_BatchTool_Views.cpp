// The batch tool's views: the folder and picture tables following the selection, the picture
// and template previews, the name filter, and saving the shown picture with its verdict marks.

#include "board/batch/ovbDialog_BatchTool.h"
#include "board/batch/ovbDialog_BatchTool_p.h"

#include "base/ovExecutor.h"
#include "base/ovSettings.h"
#include "board/batch/ovbBatchRun.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_OutsideWrites.h"
#include "core/ovCore_PicturePreview.h"
#include "core/ovCore_PictureShowing.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "mtbase/ovMTBase.h"
#include "platform/ovSaveFile.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QPixmap>
#include <QSaveFile>
#include <QSettings>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>

#include <algorithm>

using namespace ovbBatchToolPrivate;

// --- views

void ovbDialog_BatchTool::slotDirSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    const QModelIndexList rows = dirSelection->selectedRows(0);
    if (rows.size() != 1)
        return;
    const QFileInfo info = dirModel->fileInfo(rows.first());
    if (!info.isDir())
        return;
    const QString path = info.absoluteFilePath();
    toolSettings->setValue(QStringLiteral("LastDir"), path);
    ovbBatch::saveIniFile(*toolSettings);
    logInfo(QStringLiteral("Last dir: ") + path, 0);
    delete config;
    config = nullptr;
    // Exactly "zoo.ini": another spelling is not this folder's configuration.
    const QString file = QDir(path).filePath(QLatin1String(ovbBatch::ConfigFileName));
    if (QFileInfo(file).isFile())
    {
        setConfigStatus(QT_TR_NOOP("Found configure file"));
        config = ovbBatch::openIniFile(file, this);
    }
    else
    {
        setConfigStatus(QT_TR_NOOP("No configure file"));
    }
    loadConfiguration(config);
    const QList<QStandardItem*> found = recordModel->findItems(path, Qt::MatchExactly, 0);
    for (QStandardItem* item : found)
        recordSelection->select(recordModel->index(item->row(), 0),
                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

namespace {
constexpr int kPreviewWidth = 200;
constexpr int kPreviewHeight = 150;
// From this many pixels on, the preview is scaled beside the window (as a picture is drawn beside
// it): smaller ones are scaled in less time than the window takes to notice.
constexpr qint64 kAsideFromPixels = 2000LL * 2000LL;
} // namespace

void ovbDialog_BatchTool::showPreview(ovImage* image)
{
    QGraphicsScene* scene = gv_image->scene();
    scene->clear();
    if (!m_previewWatcher)
    {
        m_previewWatcher = new QFutureWatcher<QImage>(this);
        connect(m_previewWatcher, &QFutureWatcher<QImage>::finished, this, [this] {
            const QFuture<QImage> made = m_previewWatcher->future();
            ovWorkPool::takenBack(made);
            if (made.resultCount() > 0 && !made.result().isNull())
                gv_image->scene()->addPixmap(QPixmap::fromImage(made.result()));
        });
    }
    // A preview still being scaled is of a picture chosen before: it is never shown.
    m_previewWatcher->setFuture(QFuture<QImage>());
    if (!image)
        return;
    // The picture the main window shows is scaled from its buffer (shared, never written while it
    // is shown) on a worker: QImage, unlike QPixmap, may be scaled off the window's thread. It is
    // the same scaling the pixmap's own gives.
    const cv::Mat shown = image->displayBuffer();
    if (!image->isDisplayReady() || shown.empty() || shown.type() != CV_8UC4 ||
        qint64(shown.total()) < kAsideFromPixels)
    {
        scene->addPixmap(
            image->pixmap().scaled(kPreviewWidth, kPreviewHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        return;
    }
    m_previewWatcher->setFuture(ovExecutor::instance()->shared()->run([shown] {
        const QImage view(shown.data, shown.cols, shown.rows, static_cast<int>(shown.step), QImage::Format_RGB32);
        try
        {
            return view.scaled(kPreviewWidth, kPreviewHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        catch (const std::bad_alloc&)
        {
            return QImage();
        }
    }));
}

void ovbDialog_BatchTool::showChosenImage(ovImage* image)
{
    showPreview(nullptr);
    m_chosenImage = image;
    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    disconnect(m_chosenShown);
    // The showing ends once the picture is drawn; one given up for a later choice, or that could
    // not be drawn, leaves the preview empty rather than drawing here.
    m_chosenShown = connect(showing, &ovCore_PictureShowing::sigShowingFinished, this, [this](ovImage* shown) {
        if (!shown || shown != m_chosenImage || !shown->isDisplayReady())
            return;
        disconnect(m_chosenShown);
        showPreview(shown);
    });
    showing->show(image);
}

void ovbDialog_BatchTool::showUnreadablePreview(const QString& cause)
{
    QGraphicsScene* scene = gv_image->scene();
    scene->clear();
    // Where the picture would be: no earlier picture stays under the new file's name.
    QGraphicsTextItem* text = scene->addText(tr("This file cannot be read: %1").arg(cause));
    text->setDefaultTextColor(Qt::red);
    text->setTextWidth(200);
}

void ovbDialog_BatchTool::markUnreadable(int row, const QString& cause)
{
    QStandardItem* item = imageModel->item(row, 0);
    if (!item)
        return;
    const QString tip = tr("This file cannot be read: %1").arg(cause);
    item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    item->setForeground(QBrush(Qt::red));
    item->setToolTip(tip);
    item->setData(cause, UnreadableRole);
    if (QStandardItem* match = imageModel->item(row, 2))
        match->setToolTip(tip);
}

void ovbDialog_BatchTool::clearUnreadable(int row)
{
    QStandardItem* item = imageModel->item(row, 0);
    if (!item || item->data(UnreadableRole).isNull())
        return;
    item->setIcon(QIcon());
    item->setData(QVariant(), Qt::ForegroundRole);
    item->setToolTip(QString());
    item->setData(QVariant(), UnreadableRole);
    if (QStandardItem* match = imageModel->item(row, 2))
        match->setToolTip(QString());
}

void ovbDialog_BatchTool::slotImageSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    if (!selectionSync || !config)
        return;
    const QModelIndexList rows = imageSelection->selectedRows(0);
    if (rows.size() != 1)
        return;
    const int row = rows.first().row();
    const QString imageName = imageIndex(row, 0).data().toString();
    const QString templateName = imageIndex(row, 1).data().toString();
    m_shownImage = imageName;
    label_image->setText(imageName);
    if (runState == 2)
    {
        // Looked up by the file the picture was loaded from, never by a name alone.
        const QString path = QDir(selectedFolder()).filePath(imageName);
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        ovImage* found = nullptr;
        for (ovImage* image : manager->allImages())
        {
            if (image->fullPath() != path)
                continue;
            if (image->templateState().usingTemplate == templateName)
            {
                found = image;
                break;
            }
            if (!found)
                found = image;
        }
        if (found)
            showChosenImage(found);
        else if (selectedDirRowCount() == 1)
        {
            // Nothing is opened at a name that holds no regular file; what is read and refused
            // says why in the preview and in the table, not only in the main window's status bar.
            QString cause = ovCore_ImageManager::fileKindCause(path);
            if (cause.isEmpty())
            {
                const ovCore_ImageManager::RefusalWatch refused(manager, {path});
                const QList<ovImage*> imported = manager->importImageFiles({path}, false, true);
                if (imported.size() == 1)
                {
                    clearUnreadable(row);
                    showPreview(imported.first());
                }
                cause = refused.causeOf(path);
                if (imported.isEmpty() && cause.isEmpty())
                {
                    // Refused for memory: the box said so, and the file itself may be sound.
                    showPreview(nullptr);
                }
            }
            if (!cause.isEmpty())
            {
                markUnreadable(row, cause);
                showUnreadablePreview(cause);
            }
        }
    }
    loadImageChips(imageName);
}

void ovbDialog_BatchTool::slotFilterTextChanged(const QString& shown)
{
    // A chosen item is looked for by its own word ("Frame0"), whatever language shows it.
    QString text = shown;
    const int item = cb_filter->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item >= 0 && cb_filter->itemData(item).isValid())
        text = cb_filter->itemData(item).toString();
    selectionSync = false;
    tv_image->clearSelection();
    tv_image->setSelectionMode(QAbstractItemView::MultiSelection);
    for (int r = 0; r < imageModel->rowCount(); ++r)
    {
        if (imageIndex(r, 0).data().toString().contains(text, Qt::CaseInsensitive))
            imageSelection->select(imageIndex(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    tv_image->setSelectionMode(QAbstractItemView::ExtendedSelection);
    selectionSync = true;
}

void ovbDialog_BatchTool::slotLoadTemplateThumbnails()
{
    const int columns = std::max(1, (graphicsView->frameRect().width() - 30) / 210);
    QGraphicsScene* scene = graphicsView->scene();
    scene->clear();
    cb_applyTemplate->clear();
    const QStringList names = openTemplateNames();
    templateDelegate->items = names;
    int n = 0;
    QFont font(QStringLiteral("Sans Serif"), 9, QFont::Black);
    for (ovImage* t : ovCore_ImageManager::instance()->templates())
    {
        cb_applyTemplate->addItem(t->name());
        const QPointF at((n % columns) * 210 + 15, (n / columns) * 160 + 20);
        // A template that is drawn gives its picture; the others are not read for a tile: their
        // tiles come from their picture files (a library may hold far more templates than
        // memory holds pictures).
        const QSize tile(200, 150);
        using Fit = ovCore_PicturePreview::Fit;
        QImage picture =
            t->existingPixmapItem()
                ? ovCore_PicturePreview::thumbnail(t->existingPixmapItem()->pixmap().toImage(), tile, Fit::Stretch)
                : QImage();
        if (picture.isNull())
            picture = ovCore_PicturePreview::read(t->fullPath(), tile, nullptr, Fit::Stretch);
        auto* item = scene->addPixmap(QPixmap::fromImage(picture));
        item->setPos(at);
        item->setToolTip(t->fullPath());
        QGraphicsTextItem* text = scene->addText(t->name(), font);
        text->setDefaultTextColor(Qt::green);
        text->setPos(at);
        ++n;
    }
    scene->setSceneRect(0, 0, std::max(0, graphicsView->frameRect().width() - 20), 8888);
}

// --- save

QString ovbDialog_BatchTool::saveBase(const QString& chosenPath)
{
    const QFileInfo info(chosenPath);
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? chosenPath : chosenPath.left(chosenPath.size() - suffix.size() - 1);
}

void ovbDialog_BatchTool::slotSaveImage()
{
    static QString lastSaveName;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString folder = selectedFolder();
    for (const QModelIndex& row : imageSelection->selectedRows(0))
    {
        if (!lastSaveName.isEmpty())
            lastSaveName = QString::number(lastSaveName.toInt() + 1);
        else
            lastSaveName = row.data().toString();
        const QString chosen = QFileDialog::getSaveFileName(nullptr, tr("Save Files"),
                                                            ovSettings::instance()->lastDir(ovSettings::LastDirImage) +
                                                                QLatin1Char('/') + lastSaveName,
                                                            tr("Images (*.png *.xpm *.jpg *bmp *tif)"));
        if (chosen.isEmpty())
            continue;
        const QString base = saveBase(chosen);
        lastSaveName = QFileInfo(base).fileName();
        QStringList failed;
        const QString path = QDir(folder).filePath(row.data().toString());
        for (ovImage* image : manager->allImages())
        {
            if (image->fullPath() != path)
                continue;
            for (ovMTBase* tool : image->measurementTools())
            {
                tool->setShowInfoId(false, false);
                tool->setShowInfoCenter(false, false);
                tool->update();
            }
            if (!ovCore_ImageManager::writeExportPicture(ovCore_ImageManager::exportPixels(image->originalMat()),
                                                         base + QStringLiteral("-reg.bmp")))
                failed << base + QStringLiteral("-reg.bmp");
            const cv::Mat original = ovbBatchRun::readGreyPicture(image->fullPath());
            if (original.empty() ||
                !ovCore_ImageManager::writeExportPicture(ovCore_ImageManager::exportPixels(original),
                                                         base + QStringLiteral("-zorig.bmp")))
                failed << base + QStringLiteral("-zorig.bmp");
        }
        const QPixmap shot = manager->captureActiveView();
        QSaveFile file(base + QStringLiteral("-capture.png"));
        if (shot.isNull() ||
            !ovOutsideWrites::refuseWrite(tr("Save Files"), base + QStringLiteral("-capture.png")).isEmpty() ||
            !file.open(QIODevice::WriteOnly) || !shot.save(&file, "PNG") || !ovCommitSaveFile(file))
            failed << base + QStringLiteral("-capture.png");
        if (!failed.isEmpty())
            logInfo(tr("Batch: not written: %1").arg(failed.join(QStringLiteral(", "))), 2);
    }
}
