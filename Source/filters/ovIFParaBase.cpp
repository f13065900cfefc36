/*
 * Runs the preview cycle of a filter panel and the dialog that hosts it. A changed parameter marks
 * the stored result as out of date and starts a timer; its timeout computes the filter on a
 * reduced copy while a slider is held, or else on the full source, and puts the picture on the
 * image. OK makes sure that a full result exists before the dialog closes, because the receiver of
 * finished() reads it from the panel.
 */
#include "filters/ovIFParaBase.h"

#include "filters/imaging/ovFilterOps.h"
#include "filters/ovHelperTools.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "base/ovSettings.h"
#include "views/ovCore_DisplayFramework.h"

#include <QAbstractSlider>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

#include <opencv2/imgproc.hpp>

namespace {
const char* const kComparisonKey = "RibbonFilter_ComparisonView";
}

ovIFParaBase::ovIFParaBase(ovImage* image, const QString& title) : QWidget(nullptr), m_image(image), m_title(title)
{
    // Previews replace the image's own pixels, so the panel needs a copy that they cannot reach.
    // Without an image or pixels m_source stays empty, and both slotRunUpdate() and commitResult()
    // then compute nothing.
    if (image && !image->originalMat().empty())
        m_source = image->originalMat().clone();
    m_coalesce.setSingleShot(true);
    m_coalesce.setInterval(0);
    connect(&m_coalesce, &QTimer::timeout, this, &ovIFParaBase::slotRunUpdate);
}

ovIFParaBase::~ovIFParaBase()
{
    if (m_helperItem)
    {
        removeHelperItem();
        // The derived part of the panel is already destroyed here, so signals sent while the item
        // is deleted must no longer reach it.
        m_helperItem->disconnect(this);
        delete m_helperItem.data();
    }
}

void ovIFParaBase::addHelperItem(ovMTBase* item)
{
    m_helperItem = item;
    if (item && m_image)
        ovCore_DisplayFramework::instance()->addItemToActiveScene(item);
}

void ovIFParaBase::removeHelperItem()
{
    ovTakeHelperOffScene(m_helperItem);
}

void ovIFParaBase::detachImage()
{
    removeHelperItem();
    m_image = nullptr;
    m_coalesce.stop();
}

void ovIFParaBase::trackSlider(QAbstractSlider* slider)
{
    // The list holds guarded pointers: a slider deleted before the panel reads as null, and
    // sliderHeld() skips it.
    m_sliders.append(slider);
    // Releasing the slider brings the full-resolution result.
    connect(slider, &QAbstractSlider::sliderReleased, this, &ovIFParaBase::slotParameterChanged);
}

bool ovIFParaBase::sliderHeld() const
{
    for (const QPointer<QAbstractSlider>& s : m_sliders)
        if (s && s->isSliderDown())
            return true;
    return false;
}

void ovIFParaBase::slotParameterChanged()
{
    // Set even when the panel shows no previews, so that commitResult() computes with the new
    // values at OK.
    m_resultCurrent = false;
    if (previewsChanges())
        m_coalesce.start();
}

void ovIFParaBase::updateNow()
{
    m_coalesce.stop();
    slotRunUpdate();
}

void ovIFParaBase::slotRunUpdate()
{
    if (!m_image || m_source.empty())
        return;
    if (sliderHeld())
    {
        // The reduced copy is made once and kept, which works because m_source does not change
        // after construction.
        if (m_preview.empty() &&
            ovFilterOps::previewSource(m_source, m_preview, kPreviewSide) != ovFilterOps::Status::Ok)
            return;
        cv::Mat small;
        if (!compute(m_preview, small) || small.size() != m_preview.size())
            return;
        cv::Mat picture = small;
        // For a source of 4096 x 2048 and a preview of 1024 x 512, the filtered picture is
        // stretched by four each way, so the image keeps its size during the drag.
        if (m_preview.size() != m_source.size())
            cv::resize(small, picture, m_source.size(), 0, 0, cv::INTER_LINEAR);
        if (ovSettings::instance()->value(QString::fromLatin1(kComparisonKey), false).toBool())
        {
            cv::Mat half;
            if (ovFilterOps::halfAndHalf(m_source, picture, half) == ovFilterOps::Status::Ok)
                picture = half;
        }
        // A reduced picture is only displayed: m_result and m_resultCurrent stay as they were, so
        // it can never be taken for the full result.
        display(picture);
        return;
    }
    cv::Mat full;
    if (compute(m_source, full) && !full.empty())
    {
        showResult(full);
        // If compute() fails the flag stays false, and commitResult() tries again at OK.
        m_resultCurrent = true;
    }
}

void ovIFParaBase::commitResult()
{
    // A full result that matches the current values is reused, so OK does not run the filter
    // twice.
    if (m_resultCurrent && !m_result.empty())
        return;
    m_coalesce.stop();
    cv::Mat full;
    if (!m_source.empty() && compute(m_source, full) && !full.empty())
    {
        showResult(full);
        m_resultCurrent = true;
    }
}

void ovIFParaBase::showResult(const cv::Mat& result)
{
    if (!m_image || result.empty())
        return;
    // The clone is complete before m_result is replaced, so the caller may pass resultImage() back
    // in, as slotComparisonView() does.
    m_result = result.clone();
    if (!ovSettings::instance()->value(QString::fromLatin1(kComparisonKey), false).toBool())
    {
        display(m_result);
        return;
    }
    cv::Mat half;
    // Different sizes (crop, rescale): the image keeps what it shows.
    if (ovFilterOps::halfAndHalf(m_source, m_result, half) == ovFilterOps::Status::Ok)
        display(half);
}

void ovIFParaBase::display(const cv::Mat& picture)
{
    if (m_image)
        m_image->setOriginalMat(picture, false);
}

ovIFParaDialog::ovIFParaDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ovIFParaDialog"));
    setWindowTitle(tr("Parameter Dialog"));
    resize(400, 300);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    m_layout = new QVBoxLayout(frame);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(6);
    m_layout->setContentsMargins(11, 11, 11, 11);
    grid->addWidget(frame, 0, 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    grid->addWidget(buttons, 1, 0);
    connect(buttons, &QDialogButtonBox::accepted, this, &ovIFParaDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ovIFParaDialog::reject);
}

void ovIFParaDialog::setParameterPanel(ovIFParaBase* panel)
{
    if (m_panel)
    {
        m_layout->removeWidget(m_panel);
        // Deleted at once, not later, so the old panel's helper item is gone before the new panel
        // is laid out.
        delete m_panel;
        m_panel = nullptr;
    }
    if (!panel)
        return;
    m_panel = panel;
    setWindowTitle(panel->title());
    m_layout->addWidget(panel);
}

void ovIFParaDialog::accept()
{
    // Must come before QDialog::accept(), which emits finished() and so has the result read.
    if (m_panel)
        m_panel->commitResult();
    QDialog::accept();
}

ovImage* ovIFParaBase::image() const
{
    return m_image;
}
