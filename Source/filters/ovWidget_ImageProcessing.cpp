/*
 * Runs one filter at a time on the processing image, with two buttons that change meaning with the
 * state. A click on a filter button reaches openFilterOf, which makes a pending command; parameter
 * changes put that command's result on the image as a preview, then applyFilter pushes it on the
 * image's undo stack or cancelFilter undoes and deletes it. While m_pendingCommand is set the
 * buttons mean Apply and Cancel, otherwise redo and undo. bindImage ties the panel to an image's
 * stack and runs again after each step, so the history and the button previews follow the current
 * pixels.
 */
#include "filters/ovWidget_ImageProcessing.h"

#include "core/ovCore_TemplateLock.h"

#include "base/ovLog.h"
#include "base/ovStyles.h"
#include "core/ovCore_ImageManager.h"
#include "filters/ovFilterManager.h"
#include "filters/ovHelperTools.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "platform/ovTrace.h"
#include "views/ovCore_DisplayFramework.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QUndoStack>
#include <QUndoView>
#include <QVBoxLayout>

ovWidget_ImageProcessing::ovWidget_ImageProcessing(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ovWidget_ImageProcessing"));
    resize(290, 514);
    setMinimumWidth(290);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(9);
    layout->setContentsMargins(2, 2, 2, 2);

    m_tabs = new QTabWidget;
    m_tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_tabs->setMinimumHeight(350);
    m_toolPage = new QWidget;
    auto* toolGrid = new QGridLayout(m_toolPage);
    toolGrid->setSpacing(0);
    toolGrid->setContentsMargins(0, 0, 0, 0);
    m_filterPage = new QWidget;
    auto* filterGrid = new QGridLayout(m_filterPage);
    filterGrid->setSpacing(0);
    int l = 0, t = 0, r = 0, b = 0;
    filterGrid->getContentsMargins(&l, &t, &r, &b);
    filterGrid->setContentsMargins(0, 0, 0, b);
    m_tabs->addTab(m_toolPage, QString());
    m_tabs->addTab(m_filterPage, QString());
    m_tabs->setCurrentIndex(0);
    layout->addWidget(m_tabs);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    btn_redo = new QPushButton;
    btn_redo->setObjectName(QStringLiteral("btn_redo"));
    btn_undo = new QPushButton;
    btn_undo->setObjectName(QStringLiteral("btn_undo"));
    for (QPushButton* button : {btn_redo, btn_undo})
    {
        button->setEnabled(false);
        button->setMinimumHeight(40);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    m_historyBox = new QGroupBox;
    m_historyBox->setMinimumHeight(100);
    m_historyBox->setMaximumHeight(200);
    auto* historyLayout = new QVBoxLayout(m_historyBox);
    historyLayout->setSpacing(0);
    historyLayout->setContentsMargins(1, 9, 0, 0);
    m_history = new QUndoView;
    m_history->setStyleSheet(
        QStringLiteral("QListView{border: 0px;}QListView:item:selected{background-color:#808080;}"));
    historyLayout->addWidget(m_history);
    layout->addWidget(m_historyBox);
    m_historyBox->hide();

    setStyleSheet(ovStyles::groupBoxStyle() + ovStyles::sliderStyle() + ovStyles::doubleSpinBoxStyle() +
                  ovStyles::lineEditStyle() + ovStyles::tabWidgetStyle());
    // This runs before the manager and the captions exist, which works because m_labels is still
    // empty; buildPage gives each caption its first text itself.
    retranslate();

    // The manager supplies the buttons, so it has to exist before the two pages are built.
    m_manager = std::make_unique<ovFilterManager>();
    m_filterList = new QWidget;
    m_toolList = new QWidget;
    buildPage(m_filterList, 0);
    buildPage(m_toolList, 1);
    filterGrid->addWidget(m_filterList, 0, 0);
    toolGrid->addWidget(m_toolList, 0, 0);

    connect(btn_redo, &QPushButton::clicked, this, &ovWidget_ImageProcessing::slotRedoClicked);
    connect(btn_undo, &QPushButton::clicked, this, &ovWidget_ImageProcessing::slotUndoClicked);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(manager, &ovCore_ImageManager::sigSetProcessingImage, this,
            &ovWidget_ImageProcessing::slotSetProcessingImage);
    connect(manager, &ovCore_ImageManager::sigRemoveVImage, this, &ovWidget_ImageProcessing::slotRemoveVImage);
}

ovWidget_ImageProcessing::~ovWidget_ImageProcessing()
{
    // The helper is reached through the open panel, so it leaves the scene while m_openFilter is
    // still set.
    if (m_openFilter)
    {
        detachHelper();
        m_openFilter->setParent(nullptr);
    }
    // A command that was not applied is on no stack, so it still belongs to this widget.
    delete m_pendingCommand;
    // The panels are the manager's; a panel still hosted in a page is taken out first.
    for (ovFilter_ParaBase* panel : m_manager->panels())
        panel->setParent(nullptr);
}

// Lays the buttons out three to a line, each line taking two grid rows, one for the buttons and
// one for their captions. The fourth button (index 3) therefore lands in row 2, column 0, with its
// caption in row 3. Group 0 fills the filters page and group 1 the tools page.
void ovWidget_ImageProcessing::buildPage(QWidget* container, int group)
{
    auto* grid = new QGridLayout(container);
    grid->setSpacing(1);
    grid->setContentsMargins(2, 10, 2, 2);
    int row = 0, column = 0;
    for (ovFilterButton* button : m_manager->buttonsOfGroup(group))
    {
        grid->addWidget(button, row, column);
        auto* caption = new QLabel;
        caption->setText(button->translatedName());
        caption->setFont(QFont(QStringLiteral("Arial"), 6));
        caption->setFixedHeight(14);
        caption->setAlignment(Qt::AlignCenter);
        grid->addWidget(caption, row + 1, column);
        // Keeps the caption with its button, so that retranslate can ask the button for its name
        // in the new language.
        m_labels.insert(caption, button);
        connect(button, &QAbstractButton::clicked, this, &ovWidget_ImageProcessing::slotSwitchFilter);
        if (++column == 3)
        {
            column = 0;
            row += 2;
        }
    }
    // The stretching spacer goes below the last caption row and pushes the buttons to the top.
    // With seven buttons the loop ends at row 4, the last caption is in row 5 and the spacer in
    // row 7.
    grid->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding), row + 3, 0);
}

void ovWidget_ImageProcessing::retranslate()
{
    setWindowTitle(tr("Image Processing"));
    m_tabs->setTabText(0, tr("Tools"));
    m_tabs->setTabText(1, tr("Filters"));
    m_historyBox->setTitle(tr("History"));
    // An open filter comes first: its Apply and Cancel must not be overwritten by the undo and
    // redo texts of the stack, which is bound at the same time.
    if (m_pendingCommand)
    {
        btn_redo->setText(tr("Apply"));
        btn_undo->setText(tr("Cancel"));
    }
    else if (m_stack)
        slotUpdateUndoLabel();
    else
    {
        btn_redo->setText(tr("Redo"));
        btn_undo->setText(tr("Undo"));
    }
    for (auto it = m_labels.constBegin(); it != m_labels.constEnd(); ++it)
        it.key()->setText(it.value()->translatedName());
}

void ovWidget_ImageProcessing::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Catches up with the image set while the panel was hidden, since slotSetProcessingImage then only
// remembers it and leaves the binding undone.
void ovWidget_ImageProcessing::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    slotSetProcessingImage(ovCore_ImageManager::instance()->processingImage());
}

void ovWidget_ImageProcessing::slotSetProcessingImage(ovImage* image)
{
    if (ovCore_ImageManager::instance()->isRemoteTaskRunning())
        return;
    // A filter open on another image is cancelled on that image, which gets its pixels back.
    if (m_pendingCommand && m_filterImage != image)
        cancelFilter(false);
    m_image = image;
    if (!isVisible())
        return;
    bindImage(image);
}

// Moves the panel from the stack it showed to the stack of the given image. It may be called again
// for the same image, which refreshes the labels and the source of the button previews. A null
// image leaves the panel without a stack.
void ovWidget_ImageProcessing::bindImage(ovImage* image)
{
    // The old stack is let go first; a connection left on it would let another image's history
    // change the labels, or run the slot twice after rebinding the same stack.
    m_history->setStack(nullptr);
    if (m_stack)
        disconnect(m_stack, &QUndoStack::redoTextChanged, this, &ovWidget_ImageProcessing::slotUpdateUndoLabel);
    m_stack = nullptr;
    if (!image)
    {
        ovLog::log(tr("[FilterPanel] Set processing image is NULL"), 1);
        return;
    }
    ovLog::log(tr("[FilterPanel] Set processing image %1").arg(image->name()), 1);
    m_stack = image->undoStack();
    if (m_stack)
    {
        m_history->setStack(m_stack);
        connect(m_stack, &QUndoStack::redoTextChanged, this, &ovWidget_ImageProcessing::slotUpdateUndoLabel);
    }
    // Reached when the image is bound again with its filter still open, for example when the panel
    // is shown once more. The cancel has to come before the preview source is set, so that
    // originalMat holds the restored pixels and not a preview; false keeps cancelFilter from
    // calling back into this method.
    if (m_pendingCommand)
        cancelFilter(false);
    slotUpdateUndoLabel();
    // Held pixels (floating point, 16-bit colour) are no source for the buttons' previews.
    m_manager->setSourceImage(image->holdsUndrawnPixels() ? cv::Mat() : image->originalMat());
}

void ovWidget_ImageProcessing::slotSwitchFilter(bool)
{
    // The click signal carries only the checked state, so the button is found through sender(); if
    // that is no filter button the cast gives null, which openFilterOf ignores.
    openFilterOf(qobject_cast<ovFilterButton*>(sender()));
}

void ovWidget_ImageProcessing::openFilterOf(ovFilterButton* button)
{
    if (!m_image || !button)
        return;
    // A locked template keeps its pixels in memory as its file holds them.
    if (ovTemplateLock::refuse(m_image))
        return;
    if (m_image->holdsUndrawnPixels())
    {
        // The filters work on the pixels ORVI draws; held ones stay as they are.
        ovLog::log(
            tr("The filter \"%1\" works on 8- and 16-bit grey and 8-bit colour pixels: %2 is left unchanged (%3).")
                .arg(button->name(), m_image->name(), m_image->heldNote()),
            2);
        return;
    }
    // The previous filter closes before m_openIsTool changes, because closePanel uses that flag to
    // find the page the panel sits on. It also puts the pixels back, so the new command does not
    // start from a preview.
    if (m_pendingCommand)
        cancelFilter(false);
    m_openIsTool = button->group() == 1;
    ovFilter_ParaBase* panel = m_manager->filterByName(button->name());
    ovFilter_CmdBase* command = m_manager->createCommand(button->name());
    // Both parts are needed. Nothing has been hidden or stored yet, so dropping the command is all
    // the clean-up; deleting null does nothing.
    if (!panel || !command)
    {
        delete command;
        return;
    }
    (m_openIsTool ? m_toolList : m_filterList)->hide();
    m_openFilter = panel;
    m_pendingCommand = command;
    m_filterImage = m_image;
    // The pixels as they are now become the command's source, before any preview is written to the
    // image.
    command->setSourceImage(m_image->originalMat());
    command->setTargetImage(m_image);
    if (ovMTBase* helper = panel->helperTool())
        ovCore_DisplayFramework::instance()->addItemToActiveScene(helper);
    // A filter without parameters has nothing to preview and is applied at once; closePanel then
    // shows the button list again that was hidden above.
    if (!panel->interactive())
    {
        applyFilter();
        return;
    }
    // Qt::UniqueConnection keeps one parameter change from computing the preview twice should the
    // panel already be connected.
    connect(panel, &ovFilter_ParaBase::sigParametersChanged, this, &ovWidget_ImageProcessing::slotUpdateProcessedImage,
            Qt::UniqueConnection);
    // The panel goes into row 1, below the hidden button list in row 0. Adding it makes it a child
    // of the page, which is why the destructor takes the panels out again. The cast holds because
    // the constructor gives both pages a QGridLayout.
    auto* grid = static_cast<QGridLayout*>((m_openIsTool ? m_toolPage : m_filterPage)->layout());
    grid->addWidget(panel, 1, 0);
    panel->show();
    btn_redo->setText(tr("Apply"));
    btn_undo->setText(tr("Cancel"));
    btn_redo->setEnabled(true);
    btn_undo->setEnabled(true);
}

// Previews, Apply, Cancel, undo and redo all put their pixels on the image through here, so the
// view is refreshed after each of them.
void ovWidget_ImageProcessing::install(ovImage* image, const cv::Mat& pixels)
{
    // An empty result (a filter that could not run on this image) never replaces the pixels.
    if (!image || pixels.empty())
        return;
    image->setOriginalMat(pixels, false);
    ovCore_DisplayFramework::instance()->refreshViewInfo();
}

void ovWidget_ImageProcessing::slotUpdateProcessedImage()
{
    // The preview goes to the image the filter was opened on, which m_filterImage holds, and not
    // to whatever m_image is.
    if (m_pendingCommand)
        install(m_filterImage, m_pendingCommand->resultImage());
}

void ovWidget_ImageProcessing::detachHelper()
{
    if (m_openFilter)
        ovTakeHelperOffScene(m_openFilter->helperTool());
}

// Leaves m_openFilter and m_pendingCommand set; the callers clear them afterwards, since the steps
// here still need the panel.
void ovWidget_ImageProcessing::closePanel()
{
    if (!m_openFilter)
        return;
    disconnect(m_openFilter, &ovFilter_ParaBase::sigParametersChanged, this,
               &ovWidget_ImageProcessing::slotUpdateProcessedImage);
    m_openFilter->hide();
    detachHelper();
    // removeWidget only ends the layout's hold on the panel. The panel is not deleted and stays a
    // child of the page.
    if (QLayout* layout = (m_openIsTool ? m_toolPage : m_filterPage)->layout())
        layout->removeWidget(m_openFilter);
    (m_openIsTool ? m_toolList : m_filterList)->show();
}

void ovWidget_ImageProcessing::applyFilter()
{
    // Command and image are kept in locals, because the members are cleared before the push. With
    // m_pendingCommand still set, the bindImage at the end would cancel the filter just applied.
    ovFilter_CmdBase* command = m_pendingCommand;
    ovImage* image = m_filterImage.data();
    closePanel();
    m_openFilter = nullptr;
    m_pendingCommand = nullptr;
    // Filters that compute only on Apply (crop, rescale, conversion, the 16-bit edges...) are
    // tried once first: a step that gives nothing is not recorded.
    if (image && command->resultImage().empty())
        command->redo();
    // Without an image, a stack or a result there is no step to record. The command was not
    // pushed, so it is deleted here.
    if (!image || !m_stack || command->resultImage().empty())
    {
        ovLog::log(tr("The filter \"%1\" could not be applied to this image.").arg(command->text()), 2);
        delete command;
        slotUpdateUndoLabel();
        return;
    }
    // From here the stack owns the command; push also calls its redo() and deletes the steps that
    // could still have been redone.
    m_stack->push(command);
    install(image, command->resultImage());
    bindImage(m_image);
}

// Ends the open filter without a step in the history. fromButton is true for the Cancel button,
// where the labels and the binding are renewed here; the callers that pass false go on to set up
// the panel themselves.
void ovWidget_ImageProcessing::cancelFilter(bool fromButton)
{
    ovFilter_CmdBase* command = m_pendingCommand;
    ovImage* image = m_filterImage.data();
    closePanel();
    m_openFilter = nullptr;
    m_pendingCommand = nullptr;
    if (command)
    {
        // undo() comes first, so that resultImage() then hands back the pixels to restore; the
        // command can only be deleted after they are installed.
        command->undo();
        install(image, command->resultImage());
        delete command;
    }
    if (fromButton)
    {
        slotUpdateUndoLabel();
        bindImage(m_image);
    }
}

void ovWidget_ImageProcessing::slotRedoClicked()
{
    if (m_pendingCommand)
    {
        applyFilter();
        return;
    }
    if (!m_stack || !m_image)
        return;
    // index() is the position of the next step to redo, so the command is fetched before redo()
    // moves it. With three steps and one undone it is 2, the third step; with nothing left to redo
    // command() gives null.
    const auto* next = dynamic_cast<const ovFilter_CmdBase*>(m_stack->command(m_stack->index()));
    if (next)
    {
        m_stack->redo();
        install(m_image, next->resultImage());
    }
    bindImage(m_image);
}

void ovWidget_ImageProcessing::slotUndoClicked()
{
    if (m_pendingCommand)
    {
        cancelFilter(true);
        return;
    }
    if (!m_stack || !m_image)
        return;
    // After undo() the index points at the step just undone: with three steps applied it goes from
    // 3 to 2, and command(2) is the third. Here the command is therefore looked up afterwards, the
    // other way round from redo.
    m_stack->undo();
    if (const auto* undone = dynamic_cast<const ovFilter_CmdBase*>(m_stack->command(m_stack->index())))
        install(m_image, undone->resultImage());
    bindImage(m_image);
}

// The stack gives an empty text when there is nothing to undo or redo, so the text decides both
// the caption and whether the button is enabled.
void ovWidget_ImageProcessing::slotUpdateUndoLabel()
{
    if (!m_stack)
        return;
    const QString undoText = m_stack->undoText();
    const QString redoText = m_stack->redoText();
    btn_undo->setEnabled(!undoText.isEmpty());
    btn_undo->setText(undoText.isEmpty() ? tr("Undo") : tr("Undo") + QStringLiteral(" '%1'").arg(undoText));
    btn_redo->setEnabled(!redoText.isEmpty());
    btn_redo->setText(redoText.isEmpty() ? tr("Redo") : tr("Redo") + QStringLiteral(" '%1'").arg(redoText));
}

void ovWidget_ImageProcessing::slotRemoveVImage(ovImage* image)
{
    if (ovCore_ImageManager::instance()->isRemoteTaskRunning() || !image || image != m_image)
        return;
    // Unlike cancelFilter this does not put the pixels back, as the image is being removed.
    if (m_pendingCommand)
    {
        closePanel();
        delete m_pendingCommand;
        m_pendingCommand = nullptr;
        m_openFilter = nullptr;
    }
    m_manager->setSourceImage(cv::Mat());
    m_history->setStack(nullptr);
    if (m_stack)
        disconnect(m_stack, &QUndoStack::redoTextChanged, this, &ovWidget_ImageProcessing::slotUpdateUndoLabel);
    m_stack = nullptr;
    m_image = nullptr;
    // Nothing to undo or redo without an image.
    btn_undo->setEnabled(false);
    btn_redo->setEnabled(false);
    // The texts are set by hand because slotUpdateUndoLabel returns early without a stack.
    btn_undo->setText(tr("Undo"));
    btn_redo->setText(tr("Redo"));
}

void ovWidget_ImageProcessing::slotClickedOnUndoView()
{
    qCDebug(ovTrace) << "clicked on undo view";
}
