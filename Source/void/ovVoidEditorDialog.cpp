/*
 * Runs the tool panel for editing voids by hand and passes the result on. Choosing a drawing tool
 * while m_restartPending is set binds the active view's scene, announces the edit and starts the
 * layer on m_image; later choices only switch the layer's tool. Update fetches the layer's mask
 * and emits it to that scene and, through the small owner class at the end, to the outside.
 * Cancelling, hiding during an edit and changing to an inspected image end in slotClearDefect,
 * which returns panel, view and layer to rest. Either way m_restartPending is set again, so the
 * next tool begins a new edit.
 */
#include "void/ovVoidEditorDialog.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneProcessingBase.h"
#include "void/ovVoidEditorLayer.h"
#include "void/ovVoidEditorSetting.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
struct ToolButton
{
    const char* name;
    int column;
    // A nonzero value doubles as the button's id in the group, and slotSwitchPage hands that id to
    // the layer as the tool.
    int tool; // 0: not a drawing tool
    const char* icon;
    const char* tip;
    const char* text;
};
// The names become object names by which button() finds the entries again, so renaming one here
// means renaming it in the constructor's connects too. QT_TRANSLATE_NOOP only marks a string for
// translation; the lookup happens through tr() when the button is built.
const ToolButton kButtons[] = {
    {"tb_pencil", 0, 1, ":/ORVI/Icons/FatCow_Icons32x32/pencil.svg",
     QT_TRANSLATE_NOOP("ovVoidEditorDialog", "Pixel Pencil"), QT_TRANSLATE_NOOP("ovVoidEditorDialog", "Pencil")},
    {"tb_pencilRegion", 1, 2, ":/ORVI/Icons/FatCow_Icons32x32/pencil_region.svg",
     QT_TRANSLATE_NOOP("ovVoidEditorDialog", "Region Pencil"), "..."},
    {"tb_regionGrowing", 2, 3, ":/ORVI/Icons/FatCow_Icons32x32/paint_bucket.svg",
     QT_TRANSLATE_NOOP("ovVoidEditorDialog", "Paint Bucket"),
     QT_TRANSLATE_NOOP("ovVoidEditorDialog", "Region Growing")},
    {"tb_eraser", 3, 4, ":/ORVI/Icons/FatCow_Icons32x32/draw_eraser.svg",
     QT_TRANSLATE_NOOP("ovVoidEditorDialog", "Eraser"), QT_TRANSLATE_NOOP("ovVoidEditorDialog", "Eraser")},
    {"tb_eraserRegion", 6, 5, ":/ORVI/Icons/FatCow_Icons32x32/draw_eraser2.svg",
     QT_TRANSLATE_NOOP("ovVoidEditorDialog", "Region Eraser"), QT_TRANSLATE_NOOP("ovVoidEditorDialog", "Erase Region")},
    {"tb_eraserDefectOnPath", 8, 6, ":/ORVI/Icons/FatCow_Icons32x32/eraser_defectRegion.svg",
     QT_TRANSLATE_NOOP("ovVoidEditorDialog", "Connected Eraser"), "..."},
    {"tb_update", 9, 0, ":/ORVI/Icons/FatCow_Icons32x32/update.svg", QT_TRANSLATE_NOOP("ovVoidEditorDialog", "Update"),
     ""},
    {"tb_backward", 10, 0, ":/ORVI/Icons/backward.svg", QT_TRANSLATE_NOOP("ovVoidEditorDialog", "Backward"), "..."},
    {"tb_cancel", 11, 0, ":/ORVI/Icons/FatCow_Icons32x32/cancel.svg", QT_TRANSLATE_NOOP("ovVoidEditorDialog", "Cancel"),
     "..."},
    {"tb_setting", 13, 0, ":/ORVI/Icons/FatCow_Icons32x32/setting_tools.svg",
     QT_TRANSLATE_NOOP("ovVoidEditorDialog", "Settings"), "..."},
};
} // namespace

ovVoidEditorDialog::ovVoidEditorDialog(QWidget* parent) : QDockWidget(parent)
{
    setObjectName(QStringLiteral("ovVoidEditorDialog"));
    resize(393, 66);
    setWindowTitle(tr("Void Editor"));
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("widget"));
    auto* vertical = new QVBoxLayout(content);
    vertical->setSpacing(1);
    vertical->setContentsMargins(4, 2, 4, 0);
    auto* frame = new QFrame(content);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    vertical->addWidget(frame);
    auto* grid = new QGridLayout(frame);
    grid->setSpacing(3);
    grid->setContentsMargins(3, 3, 3, 3);
    m_buttons = new QButtonGroup(this);
    m_buttons->setExclusive(true);
    for (const ToolButton& b : kButtons)
    {
        auto* button = new QToolButton(frame);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setIcon(QIcon(QString::fromLatin1(b.icon)));
        button->setIconSize(QSize(28, 28));
        button->setAutoRaise(true);
        button->setToolTip(tr(b.tip));
        // Placeholder texts, empty or starting with a dot, are taken literally: "Pencil" goes
        // through tr(), "..." does not.
        button->setText(b.text[0] && b.text[0] != '.' ? tr(b.text) : QString::fromLatin1(b.text));
        grid->addWidget(button, 0, b.column);
        if (b.tool)
        {
            button->setCheckable(true);
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            m_buttons->addButton(button, b.tool);
            // In an exclusive group a change of tool toggles two buttons, one off and one on, so
            // the slot runs twice and acts only on the one switched on.
            connect(button, &QToolButton::toggled, this, &ovVoidEditorDialog::slotSwitchPage);
        }
    }
    setWidget(content);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    setStyleSheet(QStringLiteral("QToolButton:hover {background-color:rgb(9,84,186);color:white;font:bold;border-"
                                 "radius:1px;}\t\t\t\t\t\tQToolButton:checked {background-color:rgb(9,84,186);color:"
                                 "white;font:bold;border-radius:1px;}\t\t"));

    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(manager, &ovCore_ImageManager::sigSetProcessingImage, this, &ovVoidEditorDialog::slotSetProcessingImage);
    connect(manager, &ovCore_ImageManager::sigRemoveVImage, this, &ovVoidEditorDialog::slotRemoveVImage);
    if (ovGraphicsView* v = view())
        connect(v, &ovGraphicsView::sigResized, this, &ovVoidEditorDialog::slotViewResized);
    connect(button("tb_setting"), &QToolButton::clicked, this, &ovVoidEditorDialog::slotShowSettingDlg);
    connect(button("tb_backward"), &QToolButton::clicked, this, &ovVoidEditorDialog::slotBackward);
    connect(button("tb_update"), &QToolButton::clicked, this, &ovVoidEditorDialog::slotFinishVoidEditing);
    connect(button("tb_cancel"), &QToolButton::clicked, this, &ovVoidEditorDialog::slotCancelVoidEditing);

    // The layer has no parent here, so the destructor has to delete it.
    m_layer = new ovVoidEditorLayer();
    m_settings = new ovVoidEditorSetting(this);
    connect(m_settings, &ovVoidEditorSetting::sigPaintParameterChanged, this,
            &ovVoidEditorDialog::slotPaintParameterChanged);
    // The settings signal reports changes only, so the starting values are pushed once by hand.
    // Both the layer and the settings must exist by now.
    slotPaintParameterChanged();
    setCursor(Qt::ArrowCursor);
}

// The layer is taken out of its scene before it is deleted, since a scene owns the items it holds.
// Deleting m_settings by hand is compatible with its being a child, because a QObject leaves its
// parent when it is destroyed.
ovVoidEditorDialog::~ovVoidEditorDialog()
{
    m_layer->resetLayer();
    m_layer->setImage(nullptr);
    if (m_layer->scene())
        m_layer->scene()->removeItem(m_layer);
    delete m_layer;
    m_settings->close();
    delete m_settings;
}

QToolButton* ovVoidEditorDialog::button(const char* name) const
{
    return findChild<QToolButton*>(QString::fromLatin1(name));
}

// The view active at this moment, which can differ from m_view, the one the current edit was
// started in. Null without a framework.
ovGraphicsView* ovVoidEditorDialog::view() const
{
    ovCore_DisplayFramework* framework = ovCore_DisplayFramework::instance();
    return framework ? framework->activeView() : nullptr;
}

void ovVoidEditorDialog::bindScene(ovGraphicsView* v)
{
    // The edit's start, finish and cancel reach the scene it started in, even when another view
    // has become active meanwhile.
    if (m_scene)
        disconnect(this, nullptr, m_scene, nullptr);
    // The old connections are gone by now, so a second edit in the same scene does not reach its
    // slots twice. With no view, or a scene of another type, m_scene is null and the signals reach
    // no scene.
    m_view = v;
    m_scene = v ? qobject_cast<ovSceneProcessingBase*>(v->viewScene()) : nullptr;
    if (!m_scene)
        return;
    connect(this, &ovVoidEditorDialog::sigStartVoidEditing, m_scene, &ovSceneProcessingBase::slotStartVoidEditing);
    connect(this, &ovVoidEditorDialog::sigFinishVoidEditing, m_scene, &ovSceneProcessingBase::slotFinishVoidEditing);
    connect(this, &ovVoidEditorDialog::sigCancelVoidEditing, m_scene, &ovSceneProcessingBase::slotCancelVoidEditing);
}

// show() and hide() also arrive here, as both call this virtual method. The layer is reset on
// showing as well as on hiding.
void ovVoidEditorDialog::setVisible(bool visible)
{
    // Hiding drops the strokes: the edit itself ends as if cancelled, so Update never hands an
    // empty mask over.
    if (!visible && isEditing())
        slotClearDefect();
    m_layer->resetLayer();
    QDockWidget::setVisible(visible);
}

// An exclusive group does not let its checked button be switched off, so exclusivity is lifted for
// that one step. The resulting toggled(false) is ignored by slotSwitchPage.
void ovVoidEditorDialog::uncheckTool()
{
    if (QAbstractButton* checked = m_buttons->checkedButton())
    {
        m_buttons->setExclusive(false);
        checked->setChecked(false);
        m_buttons->setExclusive(true);
    }
}

void ovVoidEditorDialog::normalMode()
{
    // Falls back to the active view when no edit has bound one or the bound one is gone.
    ovGraphicsView* v = m_view ? m_view.data() : view();
    if (!v)
        return;
    v->setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    v->setDragMode(QGraphicsView::RubberBandDrag);
    v->setCursor(Qt::ArrowCursor);
}

// Needs bindScene() to have set m_view. Rubber-band dragging is switched off so that it does not
// compete with drawing strokes.
void ovVoidEditorDialog::editingMode()
{
    if (!m_view)
        return;
    m_view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    m_view->setDragMode(QGraphicsView::NoDrag);
}

// Has to be reached through a button's signal: the tool comes from sender(), which is null in a
// direct call.
void ovVoidEditorDialog::slotSwitchPage(bool checked)
{
    if (!checked)
        return;
    // A new edit goes to the view active now; a running one stays with the view it began in.
    ovGraphicsView* v = m_restartPending ? view() : m_view.data();
    if (!m_image)
    {
        if (!v || !v->image())
        {
            m_layer->resetLayer();
            uncheckTool();
            return;
        }
        m_image = v->image();
    }
    else if (m_image->defectImage().isNull())
    {
        // An image already held but without a defect image is refused: the button springs back and
        // no edit starts.
        m_layer->resetLayer();
        uncheckTool();
        return;
    }
    if (m_restartPending)
    {
        // Binding comes first, because the start signal reaches the scene only through these
        // connections and editingMode() works on the m_view set here.
        bindScene(v);
        emit sigStartVoidEditing();
        m_layer->startEditing(m_image);
        editingMode();
        m_restartPending = false;
    }
    m_layer->setTool(m_buttons->id(qobject_cast<QAbstractButton*>(sender())));
    if (m_view)
        m_view->setCursor(m_layer->toolCursor());
}

void ovVoidEditorDialog::slotFinishVoidEditing()
{
    if (!m_restartPending)
    {
        // The mask is fetched before the layer is reset further down. Pressing Update with no edit
        // begun skips this whole block.
        cv::Mat mask = m_layer->voidMask();
        if (mask.empty())
        {
            // Nothing left to hand over (the image went away): the edit ends as cancelled.
            slotClearDefect();
            return;
        }
        emit sigFinishVoidEditing(mask);
        if (m_view)
        {
            m_view->setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
            m_view->setDragMode(QGraphicsView::RubberBandDrag);
        }
        if (m_buttons->checkedButton())
        {
            uncheckTool();
            m_layer->resetLayer();
        }
        m_layer->resetLayer();
        if (m_view)
            m_view->setCursor(Qt::ArrowCursor);
    }
    m_restartPending = true;
}

// Without an image there is nothing to cancel and no signal is sent.
void ovVoidEditorDialog::slotCancelVoidEditing()
{
    if (!m_image)
        return;
    slotClearDefect();
}

// Does not check whether an edit is running, so the cancel signal may also go out without one. It
// is emitted last, when the panel, view and layer are already back at rest. The scene stays bound,
// so the signal goes to the one last edited.
void ovVoidEditorDialog::slotClearDefect()
{
    uncheckTool();
    m_restartPending = true;
    normalMode();
    m_layer->resetLayer();
    emit sigCancelVoidEditing();
}

void ovVoidEditorDialog::slotSetProcessingImage(ovImage* image)
{
    if (!image || !image->isVoidInspected())
    {
        m_layer->resetLayer();
        uncheckTool();
        // A null image is stored too; slotSwitchPage then takes the view's image at the next
        // choice of a tool.
        m_image = image;
        return;
    }
    m_image = image;
    slotClearDefect();
}

void ovVoidEditorDialog::slotRemoveVImage(ovImage* image)
{
    // The edit of an image that is going away ends here; nothing keeps a pointer to it.
    if (!image || (image != m_image && image != m_layer->editedImage()))
        return;
    if (isEditing())
        slotClearDefect();
    m_layer->resetLayer();
    m_layer->startEditing(nullptr);
    m_image = nullptr;
}

void ovVoidEditorDialog::slotShowSettingDlg()
{
    m_settings->setFocus(Qt::OtherFocusReason);
    m_settings->show();
}

void ovVoidEditorDialog::slotBackward()
{
    m_layer->stepBackward();
}

void ovVoidEditorDialog::slotPaintParameterChanged()
{
    m_layer->setPenSize(m_settings->penSize());
    m_layer->setEraserSize(m_settings->eraserSize());
    m_layer->setEraserColor(m_settings->eraserColor());
    m_layer->setPenColor(m_settings->penColor());
    m_layer->setIteration(m_settings->iteration());
    m_layer->setRadius(m_settings->radius());
    m_layer->setFactor(m_settings->factor());
}

// Keeps the panel inside the view with a one-pixel margin, and keeps it attached to a right or
// bottom edge it was touching. With w = 393 and an old width of 1000, a panel at x = 606 touches
// the right edge: growing to 1200 moves it to 806, shrinking to 800 moves it to 406.
void ovVoidEditorDialog::slotViewResized(QSize newSize, QSize oldSize)
{
    int x = pos().x(), y = pos().y();
    const int w = width(), h = height();
    bool moved = false;
    if (x > newSize.width() - w - 1 || x == oldSize.width() - w - 1)
    {
        x = newSize.width() - w - 1;
        moved = true;
    }
    if (y > newSize.height() - h - 1 || y == oldSize.height() - h - 1)
    {
        y = newSize.height() - h - 1;
        moved = true;
    }
    // Tested last so that the left edge wins in a view narrower than the panel: at width 300 the
    // step above gives -94, which becomes 1.
    if (x < 1)
    {
        x = 1;
        moved = true;
    }
    if (y < 1)
    {
        y = 1;
        moved = true;
    }
    if (moved)
        move(x, y);
}

void ovVoidEditorDialog::closeEvent(QCloseEvent* event)
{
    slotCancelVoidEditing();
    // Repeated here because the cancel returns early when there is no image, and the view's cursor
    // and drag mode must be restored even then.
    normalMode();
    QDockWidget::closeEvent(event);
}

void ovVoidEditorDialog::mousePressEvent(QMouseEvent* event)
{
    QDockWidget::mousePressEvent(event);
    m_pressPos = event->pos();
    m_dragging = true;
}

void ovVoidEditorDialog::mouseMoveEvent(QMouseEvent* event)
{
    QDockWidget::mouseMoveEvent(event);
    if (!m_dragging || !parentWidget())
        return;
    // Keeps the grabbed point under the cursor. A panel at (600, 1) pressed at (10, 5), with the
    // mouse now at (30, 15) inside it, gives (630, 16) - (10, 5) = (620, 11) as the new corner.
    QPoint p = mapToParent(event->pos()) - m_pressPos;
    p.setX(qMin(qMax(1, p.x()), parentWidget()->width() - width() - 1));
    p.setY(qMin(qMax(1, p.y()), parentWidget()->height() - height() - 1));
    move(p);
}

void ovVoidEditorDialog::mouseReleaseEvent(QMouseEvent* event)
{
    QDockWidget::mouseReleaseEvent(event);
    m_dragging = false;
}

// The panel becomes a child of the view active now, so it lies over that view, is positioned in
// its coordinates and is destroyed with it. Having no allowed dock areas, it cannot be docked.
ovVoidEditor::ovVoidEditor()
{
    ovCore_DisplayFramework* framework = ovCore_DisplayFramework::instance();
    QWidget* v = framework ? framework->activeView() : nullptr;
    m_panel = new ovVoidEditorDialog(v);
    m_panel->setAllowedAreas(Qt::NoDockWidgetArea);
    if (v)
        m_panel->move(v->width() - m_panel->width() - 31, v->y() + 1);
    connect(m_panel, &ovVoidEditorDialog::sigFinishVoidEditing, this, &ovVoidEditor::sigFinishVoidEditing);
}

void ovVoidEditor::setProcessingImage(ovImage* image)
{
    if (m_panel)
        m_panel->slotSetProcessingImage(image);
}

void ovVoidEditor::showEditor()
{
    // An open panel is left alone, since setVisible() would reset the layer in the middle of an
    // edit.
    if (m_panel && !m_panel->isVisible())
        m_panel->setVisible(true);
}

void ovVoidEditor::slotClearDefect()
{
    if (m_panel)
        m_panel->slotClearDefect();
}
