/*
 * Shows either a histogram or a line profile of the processing image, chosen by the current tool
 * selection. Signals of the image manager and of the image itself lead to slotSetMTSelected() or
 * slotSetProcessingImage(), which pick the pixels; showResult() and showProfile() then hand the
 * curves to the painter and fill the labels. The count of the whole image is cached in m_whole and
 * must be dropped whenever its pixels change. While the dock is hidden these slots count nothing,
 * and showEvent() catches up.
 */
#include "docks/ovDock_Histogram.h"

#include "core/ovCore_ImageManager.h"
#include "docks/imaging/ovDockHistogram.h"
#include "docks/ovWidget_DockHistogram.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Tool types whose profile gets a mean and a deviation: line, vertical and horizontal line.
bool isLineTool(int typeId)
{
    return typeId == 2 || typeId == 18 || typeId == 19;
}

QList<double> toList(const std::vector<double>& counts)
{
    QList<double> list;
    list.reserve(static_cast<int>(counts.size()));
    for (double count : counts)
        list.append(std::round(count));
    return list;
}
} // namespace

ovDock_Histogram::ovDock_Histogram(QWidget* parent) : ovDockBase(parent)
{
    setupUi();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(manager, &ovCore_ImageManager::sigSetProcessingImage, this, &ovDock_Histogram::slotSetProcessingImage);
    connect(manager, &ovCore_ImageManager::sigRemoveVImage, this, &ovDock_Histogram::slotRemoveVImage);
    // The slot is overloaded, so the pointer version is named explicitly. It ignores its argument
    // and reads the selection from the manager.
    connect(manager, &ovCore_ImageManager::sigMTSelected, this,
            QOverload<ovMTBase*>::of(&ovDock_Histogram::slotSetMTSelected));
}

ovDock_Histogram::~ovDock_Histogram() = default;

void ovDock_Histogram::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovDock_Histogram"));
    resize(299, 281);
    setMinimumSize(250, 250);
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(0);
    layout->setContentsMargins(9, 9, 9, 9);
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(0);
    // Caption and value alternate in one row: pair 2, the mean, takes columns 4 and 5.
    for (int i = 0; i < 4; ++i)
    {
        m_captions[i] = new QLabel(content);
        m_values[i] = new QLabel(content);
        grid->addWidget(m_captions[i], 0, 2 * i);
        grid->addWidget(m_values[i], 0, 2 * i + 1);
    }
    layout->addLayout(grid);
    m_painter = new ovWidget_DockHistogram(content);
    // The stretch of 1 gives the spare height to the curve instead of the labels.
    layout->addWidget(m_painter, 1);
    setWidget(content);
    retranslateUi();
}

void ovDock_Histogram::retranslateUi()
{
    setWindowTitle(tr("Histogram"));
    m_captions[0]->setText(tr("Min:"));
    m_captions[1]->setText(tr("Max:"));
    m_captions[2]->setText(tr("Mean:"));
    m_captions[3]->setText(tr("StdDev:"));
}

QString ovDock_Histogram::valueText(int index) const
{
    return index >= 0 && index < 4 ? m_values[index]->text() : QString();
}

void ovDock_Histogram::updateHistogram(const cv::Mat& image, const cv::Mat& mask)
{
    ovDockHistogram::Result result;
    const ovDockHistogram::Status status = ovDockHistogram::compute(image, mask, result);
    showResult(result, status == ovDockHistogram::Status::Ok);
}

// Counts the pixels only when the cached result belongs to something else. The key is the image
// pointer, the data address, the size and the type, so a change made in place does not alter it;
// slotPixelsChanged() resets the cache for that case.
void ovDock_Histogram::showWholeHistogram(const cv::Mat& pixels)
{
    WholeCount& w = m_whole;
    const bool same = w.valid && w.image == m_image.data() && w.data == pixels.data && w.rows == pixels.rows &&
                      w.cols == pixels.cols && w.type == pixels.type();
    if (!same)
    {
        w = WholeCount();
        w.image = m_image.data();
        w.data = pixels.data;
        w.rows = pixels.rows;
        w.cols = pixels.cols;
        w.type = pixels.type();
        // A failed count leaves `valid` false, so the next call tries again instead of reusing the
        // empty result.
        w.valid = ovDockHistogram::compute(pixels, cv::Mat(), w.result) == ovDockHistogram::Status::Ok;
        if (!w.valid)
            w.data = nullptr;
    }
    showResult(w.result, w.valid);
}

void ovDock_Histogram::showResult(const ovDockHistogram::Result& result, bool ok)
{
    if (!ok)
    {
        // Nothing to draw (no pixels, a type without a histogram or a mask of another size):
        // the curves are emptied so no earlier image's curve stays on screen.
        m_painter->setRedValues({});
        m_painter->setGreenValues({});
        m_painter->setBlueValues({});
        m_painter->setGrayValues({});
        m_painter->update();
        return;
    }
    m_painter->setMaxValue(static_cast<int>(result.maxCount));
    // One set of counts means a grey image. Otherwise the sets follow OpenCV's blue, green, red
    // channel order, which is why red comes from index 2 and blue from index 0.
    if (result.counts.size() == 1)
    {
        m_painter->setGrayValues(toList(result.counts[0]));
        m_painter->setGrayMode(true);
        if (result.hasGreyRange)
        {
            m_values[0]->setText(QString::number(result.minValue, 'g', 6));
            m_values[1]->setText(QString::number(result.maxValue, 'g', 6));
        }
        else
        {
            m_values[0]->clear();
            m_values[1]->clear();
        }
    }
    else
    {
        m_painter->setRedValues(toList(result.counts[2]));
        m_painter->setBlueValues(toList(result.counts[0]));
        m_painter->setGreenValues(toList(result.counts[1]));
        m_painter->setGrayMode(false);
        // A colour image has no single grey range: the labels must not keep another image's.
        m_values[0]->clear();
        m_values[1]->clear();
    }
    m_painter->update();
    // The cast cuts the fraction off rather than rounding: a mean of 127.9 is shown as 127.
    m_values[2]->setText(QString::number(static_cast<long long>(result.mean)));
    m_values[3]->setText(QString::number(static_cast<long long>(result.stdDev)));
}

// Draws the profile as a grey curve on a fixed scale of 255. An empty profile returns early and
// leaves the curve and labels as they are. The mean and deviation are cleared here, so a caller
// that has them must set them afterwards.
void ovDock_Histogram::showProfile(const cv::Mat&, const QList<double>& profile)
{
    if (profile.isEmpty())
        return;
    m_painter->setMaxValue(255);
    m_painter->setGrayValues(profile);
    m_painter->setGrayMode(true);
    m_painter->update();
    m_values[2]->clear();
    m_values[3]->clear();
}

void ovDock_Histogram::slotSetProcessingImage(ovImage* image)
{
    if (ovCore_ImageManager::instance()->isRemoteTaskRunning())
        return;
    // The image shown before must no longer trigger a recount once another one takes its place.
    if (m_image && m_image != image)
        disconnect(m_image, &ovImage::sigPropertyChanged, this, nullptr);
    // Stored even while the dock is hidden. The same image may be set again, for instance at each
    // showing, and Qt::UniqueConnection then keeps a single connection, so one change causes one
    // recount.
    m_image = image;
    // A filter replaces the pixels of the image on show: its curve and numbers follow.
    if (image)
        connect(image, &ovImage::sigPropertyChanged, this, &ovDock_Histogram::slotPixelsChanged, Qt::UniqueConnection);
    // Counting is left out while nobody can see it; showEvent() calls this slot again with the
    // image current at that time.
    if (!isVisible() || !image)
        return;
    setWindowTitle(tr("Histogram"));
    showWholeHistogram(image->originalMat());
}

void ovDock_Histogram::slotPixelsChanged()
{
    // The cache goes first, because the new pixels may lie at the same address with the same size
    // and type, and the old counts would then be shown again.
    m_whole = WholeCount();
    slotSetMTSelected();
}

void ovDock_Histogram::slotRemoveVImage(ovImage* image)
{
    // The cached pointer is only compared, never followed. It is dropped because a later image
    // could be allocated at the same address and match it.
    if (m_whole.image == image)
        m_whole = WholeCount();
    if (!image || image != m_image)
        return;
    m_image = nullptr;
    // Empty matrices lead showResult() to its branch without a result, which empties the curves of
    // the removed image.
    updateHistogram(cv::Mat(), cv::Mat());
}

void ovDock_Histogram::slotSetMTSelected(ovMTBase*)
{
    slotSetMTSelected();
}

// Chooses the view from the selection: no tool or several give the whole image, one closed shape
// gives its region, and one other tool gives the profile along it.
void ovDock_Histogram::slotSetMTSelected()
{
    if (!isVisible() || !m_image)
        return;
    const cv::Mat& pixels = m_image->originalMat();
    const QList<ovMTBase*> tools = ovCore_ImageManager::instance()->selectedMTs();
    if (tools.size() != 1)
    {
        setWindowTitle(tr("Histogram"));
        showWholeHistogram(pixels);
        return;
    }
    ovMTBase* tool = tools.first();
    if (tool->isClosedShape())
    {
        setWindowTitle(tr("Histogram"));
        // Counted over the tool's own box: a click on a small region of a detector picture
        // neither makes a mask of the whole picture nor goes over every pixel.
        cv::Rect box;
        // The call also sets `box`, and the image is cut to that same box below so that pixels and
        // mask cover the same area. The cut shares the image's memory.
        const cv::Mat mask = tool->regionMaskInBox(pixels, &box);
        if (mask.empty())
            updateHistogram(cv::Mat(), cv::Mat());
        else
            updateHistogram(pixels(box), mask);
        return;
    }
    setWindowTitle(tr("Profile"));
    const QList<double> profile = tool->lineProfile(pixels);
    showProfile(pixels, profile);
    // This has to follow showProfile(), which clears the two labels written here. Tools of other
    // types keep them blank.
    if (isLineTool(tool->typeId()) && !profile.isEmpty())
    {
        double mean = 0.0;
        double stdDev = 0.0;
        ovDockHistogram::profileStatistics(std::vector<double>(profile.cbegin(), profile.cend()), mean, stdDev);
        m_values[2]->setText(QString::number(static_cast<long long>(mean)));
        m_values[3]->setText(QString::number(static_cast<long long>(stdDev)));
    }
}

void ovDock_Histogram::slotChangeShowRGB()
{
    m_painter->update();
}

void ovDock_Histogram::showEvent(QShowEvent* event)
{
    // The base handler emits sigShow(true). Qt already reports the dock as visible during a show
    // event, so the slot below gets past its isVisible() check.
    ovDockBase::showEvent(event);
    slotSetProcessingImage(ovCore_ImageManager::instance()->processingImage());
}

void ovDock_Histogram::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        // This also puts the title back to "Histogram"; the next selection change sets it to match
        // the view again.
        retranslateUi();
        for (QLabel* label : m_values)
            label->clear();
    }
    ovDockBase::changeEvent(event);
}
