/*
 * Builds the filter panels, gives them the current image and draws each filter's button icon from
 * a small thumbnail; it also holds the undo step and the panel behaviour that the filters share.
 * The manager makes one thumbnail, hands it to each panel and then sets the panel's source, which
 * redraws the icon through a preview command the panel keeps. A command made for an image keeps
 * its own pixels, so that undo can write them back. A panel only points at the command being
 * edited: hiding the panel forgets that command without deleting it.
 */
#include "filters/ovFilterManager.h"

#include "filters/imaging/ovFilterOps.h"
#include "filters/ovFilters.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"
#include "mtbase/ovMTBase.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QImage>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

// --- button

ovFilterButton::ovFilterButton(QWidget* parent) : QToolButton(parent)
{
    setStyleSheet(
        QStringLiteral("QPushButton {color: rgb(255, 255, 255); background-color: rgb(56, 56, 56);border-style:insert}"
                       "QPushButton:hover {background-color:rgb(255,0,0);}"
                       "QPushButton:checked {background-color:rgb(9,84,186);border-style:insert}"));
}

void ovFilterButton::setName(const QString& name)
{
    m_name = name;
    // The visible text stays untranslated, and name() returns the same string, so
    // ovFilterManager::filterByName works alike in any interface language; only the accessible
    // name is translated.
    setText(name);
    retranslate();
}

void ovFilterButton::setTranslationContext(const QByteArray& context)
{
    m_context = context;
    retranslate();
}

QString ovFilterButton::translatedName() const
{
    if (m_context.isEmpty())
        return m_name;
    // translate returns the source text when it finds no entry, so a name without a translation is
    // still announced.
    return QCoreApplication::translate(m_context.constData(), m_name.toLatin1().constData());
}

void ovFilterButton::retranslate()
{
    setAccessibleName(translatedName());
}

void ovFilterButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QToolButton::changeEvent(event);
}

// --- command base

ovFilter_CmdBase::ovFilter_CmdBase(const QString& text)
{
    setText(text);
}

void ovFilter_CmdBase::setSourceImage(const cv::Mat& image)
{
    if (image.empty())
        return;
    m_sourceImage = image.clone();
    cv::Mat thumb;
    // If the thumbnail cannot be made, the previous one stays.
    if (ovFilterOps::thumbnail(m_sourceImage, thumb, kThumbnailWidth) == ovFilterOps::Status::Ok)
        m_thumbnail = thumb;
}

void ovFilter_CmdBase::setThumbnail(const cv::Mat& thumbnail)
{
    // The manager passes one thumbnail matrix to all panels; the clone keeps a preview that works
    // in place from changing the other buttons' icons.
    m_thumbnail = thumbnail.clone();
}

void ovFilter_CmdBase::setTargetImage(ovImage* image)
{
    m_targetImage = image;
}

ovImage* ovFilter_CmdBase::targetImage() const
{
    return m_targetImage.data();
}

QPixmap ovFilter_CmdBase::toPixmap(const cv::Mat& thumb)
{
    if (thumb.empty() || thumb.depth() != CV_8U)
        return QPixmap();
    QImage image;
    switch (thumb.channels())
    {
    case 4:
        // The matrix step is passed as the row length because rows may be padded or belong to a
        // wider image.
        image = QImage(thumb.data, thumb.cols, thumb.rows, int(thumb.step), QImage::Format_ARGB32);
        break;
    case 3:
        // OpenCV keeps BGR in memory while Format_RGB888 reads RGB, so red and blue have to be
        // exchanged.
        image = QImage(thumb.data, thumb.cols, thumb.rows, int(thumb.step), QImage::Format_RGB888).rgbSwapped();
        break;
    case 1:
        image = QImage(thumb.data, thumb.cols, thumb.rows, int(thumb.step), QImage::Format_Grayscale8);
        break;
    default:
        return QPixmap();
    }
    // BGRA in memory is what Format_ARGB32 reads on little-endian machines; the copy detaches
    // the pixmap from the matrix.
    return QPixmap::fromImage(image.copy());
}

QPixmap ovFilter_CmdBase::previewPixmap()
{
    // The base shows the thumbnail unfiltered; a command without an override, such as the
    // conversion, gets this plain icon.
    return toPixmap(m_thumbnail);
}

void ovFilter_CmdBase::undo()
{
    // A fresh clone, so that later in-place work on the image's pixels cannot reach the saved
    // source, which the next undo needs again.
    m_resultImage = m_sourceImage.clone();
    // Only the image the step was made on gets its pixels back; a step of an image that is gone
    // has nothing to restore.
    if (ovImage* image = m_targetImage.data())
        if (!m_resultImage.empty())
            image->setOriginalMat(m_resultImage, true);
}

// --- panel base

ovFilter_ParaBase::ovFilter_ParaBase()
{
    m_button = new ovFilterButton();
    // The qualified call bypasses this class's setVisible and its reset. A widget hidden
    // explicitly also stays hidden when its parent is shown.
    QWidget::setVisible(false);
}

ovFilter_ParaBase::~ovFilter_ParaBase()
{
    // The panel owns these three, but not m_currentCommand, which belongs to the caller of
    // createCommand. The helper tool may already be gone with its image; its QPointer is then null
    // and the delete does nothing.
    delete m_previewCommand;
    delete m_button;
    delete m_helperTool.data();
}

void ovFilter_ParaBase::setName(const QString& name)
{
    m_button->setName(name);
}

QString ovFilter_ParaBase::name() const
{
    return m_button->name();
}

void ovFilter_ParaBase::setButtonToolTip(const QString& tip)
{
    m_button->setToolTip(tip);
}

void ovFilter_ParaBase::setTranslationContext(const QByteArray& context)
{
    m_button->setTranslationContext(context);
    // Reads the name from the button, so setName has to come first: it does not refresh the
    // panel's own accessible name.
    setAccessibleName(m_button->translatedName());
}

void ovFilter_ParaBase::setGroup(int group)
{
    m_group = group;
    m_button->setGroup(group);
}

void ovFilter_ParaBase::setSourceImage(const cv::Mat& image)
{
    m_sourceImage = image;
    refreshButtonIcon();
}

ovFilter_CmdBase* ovFilter_ParaBase::adopt(ovFilter_CmdBase* command)
{
    // The command must not be null. From here on slotParametersChanged emits, and the command
    // works on its own deep copy of the source, not on the panel's shared matrix.
    m_currentCommand = command;
    command->setSourceImage(m_sourceImage);
    return command;
}

void ovFilter_ParaBase::refreshButtonIcon()
{
    // Made on first use because makePreviewCommand is virtual: called from the base constructor it
    // would not reach the filter's override.
    if (!m_previewCommand)
        m_previewCommand = makePreviewCommand();
    if (!m_previewCommand)
        return;
    // The shared thumbnail serves one redraw only. Once it is released, a source set without a new
    // one gets a thumbnail made here instead of the old image's picture.
    cv::Mat thumb = m_sharedThumbnail;
    m_sharedThumbnail.release();
    if (thumb.empty() && !m_sourceImage.empty())
        if (ovFilterOps::thumbnail(m_sourceImage, thumb, ovFilter_CmdBase::kThumbnailWidth) != ovFilterOps::Status::Ok)
            thumb.release();
    m_previewCommand->setThumbnail(thumb);
    QPixmap pixmap = m_previewCommand->previewPixmap();
    // With no picture to draw, the button keeps its previous icon and size.
    if (pixmap.isNull())
        return;
    if (pixmap.width() > 88)
        pixmap = pixmap.scaledToWidth(88, Qt::FastTransformation);
    // A tall image is still too high at 88 pixels wide: 1000 x 2000 gives an 88 x 176 thumbnail,
    // which becomes 44 x 88 here.
    if (pixmap.height() > 88)
        pixmap = pixmap.scaledToHeight(88, Qt::FastTransformation);
    m_button->setMinimumSize(pixmap.size());
    m_button->setMaximumSize(pixmap.size());
    m_button->setIcon(QIcon(pixmap));
    // Three pixels less each way than the button, so a 44 x 88 button carries a 41 x 85 icon.
    m_button->setIconSize(pixmap.size() - QSize(3, 3));
}

void ovFilter_ParaBase::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (!visible)
    {
        // Cleared before the reset: the controls' change signals then find no command in the base
        // slot, and hiding a panel is not announced as an edit.
        m_currentCommand = nullptr;
        resetParameters();
    }
}

void ovFilter_ParaBase::slotParametersChanged()
{
    if (m_currentCommand)
        emit sigParametersChanged();
}

void ovFilter_ParaBase::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setAccessibleName(m_button->translatedName());
    QWidget::changeEvent(event);
}

// --- manager

cv::Mat ovFilterManager::defaultSourceImage()
{
    // Beside the program first (an installation may replace the picture), then the copy built
    // into the program. Never a path relative to the working folder.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/orvi_icon_forFilters.png");
    cv::Mat picture;
    if (QFile::exists(beside))
    {
        // A file anyone may put there: read as every picture file is, or not at all.
        try
        {
            picture = ovImage::readPictureFile(beside, ovMemoryManager::allowanceBytes(), nullptr);
        }
        catch (const std::exception&)
        {
            // An unreadable file counts as a missing one, and the built-in picture below takes
            // over.
            picture.release();
        }
    }
    if (picture.empty())
    {
        QFile resource(QStringLiteral(":/filters/orvi_icon_forFilters.png"));
        if (resource.open(QIODevice::ReadOnly))
        {
            const QByteArray bytes = resource.readAll();
            // The matrix wraps the byte array without copying, so `bytes` has to live until
            // imdecode is done; the cast is acceptable because decoding only reads.
            const cv::Mat raw(1, bytes.size(), CV_8UC1, const_cast<char*>(bytes.constData()));
            picture = cv::imdecode(raw, cv::IMREAD_UNCHANGED);
        }
    }
    return picture;
}

ovFilterManager::ovFilterManager() : m_defaultSourceImage(defaultSourceImage())
{
    // Without a picture no panels are made, and filterByName and createCommand then return null
    // for any name.
    if (m_defaultSourceImage.empty())
        return;
    m_panels = ovFilters::createPanels();
    setSourceImage(cv::Mat());
}

ovFilterManager::~ovFilterManager()
{
    // Panels hosted in a page belong to it; the others are the manager's.
    for (ovFilter_ParaBase* panel : qAsConst(m_panels))
        if (!panel->parent())
            delete panel;
}

QList<ovFilterButton*> ovFilterManager::buttonsOfGroup(int group) const
{
    QList<ovFilterButton*> buttons;
    for (ovFilter_ParaBase* panel : m_panels)
        if (panel->group() == group)
            buttons.append(panel->button());
    return buttons;
}

ovFilter_ParaBase* ovFilterManager::filterByName(const QString& name) const
{
    for (ovFilter_ParaBase* panel : m_panels)
        if (panel->name() == name)
            return panel;
    return nullptr;
}

ovFilter_CmdBase* ovFilterManager::createCommand(const QString& name) const
{
    ovFilter_ParaBase* panel = filterByName(name);
    return panel ? panel->createCommand() : nullptr;
}

void ovFilterManager::setSourceImage(const cv::Mat& image)
{
    const cv::Mat source = (image.empty() || image.total() == 0) ? m_defaultSourceImage : image;
    // One thumbnail for all thirteen buttons: a board image is large.
    cv::Mat thumb;
    // On a refusal the empty thumbnail makes each panel try for itself in refreshButtonIcon.
    if (ovFilterOps::thumbnail(source, thumb, ovFilter_CmdBase::kThumbnailWidth) != ovFilterOps::Status::Ok)
        thumb.release();
    for (ovFilter_ParaBase* panel : qAsConst(m_panels))
    {
        // Has to precede setSourceImage, which redraws the icon and uses up the shared thumbnail.
        panel->setSharedThumbnail(thumb);
        panel->setSourceImage(source);
    }
}
