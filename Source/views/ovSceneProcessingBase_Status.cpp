// Inspection status texts, the defect overlay, void editing and the pixel preview of the
// processing scene.

#include "views/ovSceneProcessingBase.h"

#include "base/ovSettings.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "mtbase/ovHelper_ImageLayer.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"
#include "views/ovPixelPreviewBase.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFont>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>

namespace {
// The verdict's wording and its colour. The colour goes straight into an HTML color attribute, so
// hex values and names such as red both work.
struct StatusWord
{
    QString text;
    QString colour;
};

// The stamp is only shown: it is written from the status in the interface language each time.
QString stampText(const char* source)
{
    return QCoreApplication::translate("ovSceneProcessingBase", source);
}

// Several bits can be set at once and the first match wins, so the order of the tests is the
// ranking: flags 0x3 gives Alignment Error although 0x1 is set too, and 0x18 gives Manually set
// GOOD. The image must not be null.
StatusWord statusWordOf(const ovImage* img)
{
    const int flags = img->statusFlags();
    if (flags & 0x2)
        return {stampText(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Alignment Error")), QStringLiteral("#EC008B")};
    if (flags & 0x1)
        return {stampText(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "No Object")), QStringLiteral("#00ACDC")};
    if (flags & 0x4)
        return {stampText(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "No Template")), QStringLiteral("#990099")};
    if (flags & 0x8)
        return {stampText(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Manually set GOOD")), QStringLiteral("#F18103")};
    if (flags & 0x10)
        return {stampText(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Manually set NG")), QStringLiteral("#F18103")};
    // Reached only by bits outside 0x1f, for example 0x20 alone. The NG or GOOD judgement below
    // counts only when no flag is set at all.
    if (flags != 0)
        return {stampText(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "Unknown Error")), QStringLiteral("red")};
    if (img->isNG())
        return {QStringLiteral("NG"), QStringLiteral("red")};
    return {stampText(QT_TRANSLATE_NOOP("ovSceneProcessingBase", "GOOD")), QStringLiteral("green")};
}

// With no active view the answer is false, so the preview methods then take their hiding branch.
bool isActiveScene(const QGraphicsScene* scene)
{
    ovGraphicsView* view = ovCore_DisplayFramework::instance()->activeView();
    return view && view->scene() == scene;
}
} // namespace

// Goes through the reasons to stay silent first (a template, the setting, no verdict) and only
// then styles, fills and places the two texts.
void ovSceneProcessingBase::showInspectionStatus()
{
    ovImage* img = image();
    if (img && img->isTemplate())
    {
        m_statusText->hide();
        // Showing a template also wipes its flags, so this call changes the image and not just the
        // display.
        img->setStatusFlags(0);
        return;
    }
    if (!ovSettings::instance()->value(QStringLiteral("OVSETTING_General_ShowInspectionStatus"), true).toBool())
    {
        m_statusText->hide();
        return;
    }
    // An image no inspection judged and no status marks has no verdict to stamp: a big GOOD on
    // it would read as one.
    if (img && !img->isInspected() && !img->isVoidInspected() && img->statusFlags() == 0)
    {
        m_statusText->hide();
        m_summaryText->hide();
        return;
    }
    m_statusText->show();
    QFont font(QStringLiteral("Arial Black"), 12);
    font.setWeight(75);
    font.setItalic(false);
    m_statusText->setFont(font);
    ovPixmapItem_Image* item = imageItem();
    if (!img || !item)
        return;
    // The texts must be in the image item's scene to be seen with it. Only the verdict's scene is
    // compared, so the two texts have to move together.
    if (item->scene() != m_statusText->scene())
    {
        if (m_statusText->scene())
            m_statusText->scene()->removeItem(m_statusText);
        if (m_summaryText->scene())
            m_summaryText->scene()->removeItem(m_summaryText);
        addItem(m_statusText);
        addItem(m_summaryText);
    }
    // The verdict lies one step above the summary and stays readable where the two overlap.
    m_statusText->setZValue(9999);
    m_summaryText->setZValue(9998);
    const StatusWord word = statusWordOf(img);
    // The two-argument arg() fills both places in one pass, so a percent sign in the translated
    // word is not taken for a placeholder.
    m_statusText->setHtml(
        QStringLiteral("<font face = \"Arial Black\" size=\"7\" color= %2>%1</font>").arg(word.text, word.colour));
    m_statusText->setPos(50, 50);
    m_statusText->update();

    const bool showSummary = img->templateState().showsSumInfo();
    m_summaryText->setVisible(showSummary);
    if (!showSummary)
        return;
    // A property that was not set reads as an invalid variant, which turns into an empty string
    // and hides the summary.
    const QString summary = img->property("SumInfo").toString();
    if (summary.isEmpty())
    {
        m_summaryText->hide();
        return;
    }
    QFont small(QStringLiteral("Arial Black"), 9);
    small.setWeight(50);
    m_summaryText->setFont(small);
    m_summaryText->setHtml(
        QStringLiteral("<font face = \"Arial Black\" size=\"5\" color= gray>%1</font>").arg(summary));
    m_summaryText->setPos(50, 150);
    m_summaryText->update();
}

void ovSceneProcessingBase::slotImageStatusChanged(ovImage* img)
{
    // Changes of an image that this scene does not show are ignored; its own status is written
    // when it is displayed.
    if (img && img == image())
        showInspectionStatus();
}

void ovSceneProcessingBase::slotUpdateDefectLayer()
{
    ovImage* img = image();
    ovPixmapItem_Image* item = imageItem();
    // Board inspection and void inspection each draw the defect layer of the image they inspected.
    if (!img || !item || !(img->isInspected() || img->isVoidInspected()))
    {
        m_statusText->hide();
        m_summaryText->hide();
        return;
    }
    ovHelper_ImageLayer* layer = defectLayer();
    layer->setLayerSize(img->width(), img->height());
    if (layer->parentItem())
    {
        if (layer->scene())
            layer->scene()->removeItem(layer);
        layer->setParentItem(nullptr);
    }
    // As a child of the image item the layer joins that item's scene and follows its position and
    // scale. The z value then ranks it only among the item's children.
    layer->setParentItem(item);
    layer->setZValue(2);
    layer->show();
    layer->setImage(img->defectImage());
    showInspectionStatus();
}

// Detaches and hides the layer without emptying its picture; slotUpdateDefectLayer attaches it
// again and sets a new one.
void ovSceneProcessingBase::slotClearDefectLayer()
{
    ovHelper_ImageLayer* layer = defectLayer();
    if (layer->parentItem())
    {
        if (layer->scene())
            layer->scene()->removeItem(layer);
        layer->setParentItem(nullptr);
    }
    layer->hide();
    m_statusText->hide();
    m_summaryText->hide();
}

void ovSceneProcessingBase::slotStartVoidEditing()
{
    m_voidEditing = true;
    ovHelper_ImageLayer* layer = defectLayer();
    if (layer->scene())
        layer->scene()->removeItem(layer);
    layer->setParentItem(nullptr);
    layer->hide();
}

// Only lowers the flag: the layer that slotStartVoidEditing detached stays away until
// slotUpdateDefectLayer runs, which cancelling does at once.
void ovSceneProcessingBase::slotFinishVoidEditing()
{
    m_voidEditing = false;
}

void ovSceneProcessingBase::slotCancelVoidEditing()
{
    m_voidEditing = false;
    slotUpdateDefectLayer();
}

void ovSceneProcessingBase::slotShowPixelPreview(bool on)
{
    if (isActiveScene(this))
    {
        m_pixelPreview->setVisible(on);
        // Remembers the lasting choice, to which slotTempShowPixelPreview falls back when its
        // temporary showing ends.
        m_previewWanted = on;
    }
    else
    {
        m_previewWanted = false;
        m_pixelPreview->hide();
    }
}

void ovSceneProcessingBase::slotTempShowPixelPreview(bool on)
{
    if (isActiveScene(this))
    {
        // The stored choice is read but not changed: if it is true, switching the temporary
        // preview off leaves the preview visible; if it is false, the preview disappears.
        m_pixelPreview->setVisible(on ? true : m_previewWanted);
    }
    else
    {
        m_previewWanted = false;
        m_pixelPreview->hide();
    }
}

void ovSceneProcessingBase::updatePixelPreview(QGraphicsSceneMouseEvent* event)
{
    if (!event)
        return;
    // A scene that is no longer active also forgets the choice, so the preview does not come back
    // by itself later.
    if (!isActiveScene(this))
    {
        m_pixelPreview->hide();
        m_previewWanted = false;
        return;
    }
    ovImage* img = image();
    ovPixmapItem_Image* item = imageItem();
    if (!img || !item || !m_pixelPreview->isVisible())
        return;
    const QPointF p = item->mapFromScene(event->scenePos());
    const int W = img->width();
    const int H = img->height();
    // The preview is a 15 x 15 cut with the pointer's pixel in the middle, 7 pixels in from its
    // left and top. At x = 7 it copies columns 0 to 14; at x = 6 it would start at -1, so an empty
    // pixmap is shown instead.
    if (p.x() - 7 < 0 || p.y() - 7 < 0 || p.x() + 15 > W || p.y() + 15 > H)
        m_pixelPreview->setPreviewPixmap(QPixmap());
    else
        m_pixelPreview->setPreviewPixmap(
            img->pixmap().copy(static_cast<int>(p.x() - 7), static_cast<int>(p.y() - 7), 15, 15));
    m_pixelPreview->setPos(event->scenePos() + QPointF(30, 30));
}
