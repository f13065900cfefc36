/*
 * Shows one image through a scene and turns Qt's mouse, key, wheel, resize and drop events into
 * scene input, tone changes or text on an overlay bar. setViewScene() comes before showImage(),
 * because showImage() hands the image to whatever scene is already set. The pointer position flows
 * through slotMouseOnImagePos(), which joins summaryText() with the pixel under the pointer. A
 * tone drag takes its start values in mousePressEvent() and applies them in adjustDrag(). The
 * display framework decides which view is active and whether editing is allowed, and the image
 * manager's signals reach each view alike.
 */
#include "views/ovGraphicsView.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateLock.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "mtbase/ovMTParaDlg.h"
#include "base/ovSettings.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovSceneProcessingBase.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsTextItem>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolTip>
#include <QtMath>

namespace
{
// One factory serves all views. As a function-local static it is built on first use, so it can be
// set before any view exists.
ovGraphicsView::PlotFactory& plotFactory()
{
    static ovGraphicsView::PlotFactory factory;
    return factory;
}

const char* const kButtonStyle =
    "QPushButton {border:0.5px solid #303030; padding:1px;}QPushButton:hover {border: 0.5px solid "
    "#606060;background-color:green;}QPushButton:pressed {border: 1px solid #909090;background-color:green;}";

// Lengths on the information line: whole pixels as they are; calibrated lengths with the decimals
// the MEASURE tab gives new tools (one unless set), never binary noise such as 7.6000000000000005.
int lengthDecimals()
{
    // A stored value that is not a number gives 1, and a number is held to 0..5, so 9 gives 5.
    bool ok = false;
    const int stored = ovSettings::instance()->value(QStringLiteral("REM_TBMT_InfoPrecision"), 1).toInt(&ok);
    return ok ? qBound(0, stored, 5) : 1;
}

QString lengthText(double v, int decimals)
{
    // Fixed notation rounds first, then the padding goes: 7.6000000000000005 with three decimals
    // becomes 7.600 and then 7.6.
    QString text = QString::number(v, 'f', decimals);
    // Text without a decimal point is left alone, or 100 would be cut to 1.
    if (text.contains(QLatin1Char('.')))
    {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        // 12.00 has become "12." by now, so the point goes too.
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative such as -0.04 with one decimal rounds to -0.0 and is trimmed to -0, which
    // is shown as 0.
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// Pixel formats a tone drag may change: 8-bit with 1, 3 or 4 channels and 16-bit with one channel.
// adjustDrag() leaves others, such as floating point, untouched.
bool adjustable(const cv::Mat& m)
{
    if (m.depth() == CV_8U)
        return m.channels() == 1 || m.channels() == 3 || m.channels() == 4;
    return (m.depth() == CV_16U || m.depth() == CV_16S) && m.channels() == 1;
}
} // namespace

// The factory is read when a view first needs its plot, so a view that already has one keeps it.
void ovGraphicsView::setPlotFactory(const PlotFactory& factory)
{
    plotFactory() = factory;
}

ovGraphicsView::ovGraphicsView(QWidget* parent, const QString& name) : QGraphicsView(parent), m_name(name)
{
    setObjectName(name);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Without tracking, Qt sends moves only while a button is held, and the information line would
    // not follow a free pointer.
    setMouseTracking(true);
    setDragMode(QGraphicsView::RubberBandDrag);
    // The rubber band selects an item only when its whole shape lies inside.
    setRubberBandSelectionMode(Qt::ContainsItemShape);
    // Qt no longer restores the painter between items, so an item that changes pen, transform or
    // clipping must put it back itself or the next one is drawn wrongly.
    setOptimizationFlag(QGraphicsView::DontSavePainterState);
    setMinimumHeight(200);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setSingleStep(200);
    setAcceptDrops(true);

    // The bar is a child of the view but in no layout of it; resizeEvent() gives it its place.
    m_overlayBar = new QFrame(this);
    auto* bar = new QHBoxLayout(m_overlayBar);
    bar->setDirection(QBoxLayout::LeftToRight);
    bar->setContentsMargins(2, 1, 0, 1);
    bar->setSpacing(4);
    QPushButton* full =
        makeButton(QStringLiteral(":/ORVI/Icons/fullscreen_16x16.svg"), tr("Switch to Main view"), 15, false);
    QPushButton* capture = makeButton(QStringLiteral(":/ORVI/Icons/camera_32.png"), tr("Capture Image"), 10, false);
    QPushButton* plot = makeButton(QStringLiteral(":/ORVI/Icons/3D.svg"), tr("Plot 3D surface"), 10, false);
    QPushButton* preview =
        makeButton(QStringLiteral(":/ORVI/Icons/FatCow_Icons16x16/winrar_view.svg"), QString(), 0, true);
    preview->setToolTip(tr("Pixel Preview"));
    // setStyleSheet() replaces the sheet set by makeButton(), so the common rules are repeated
    // before the checked state is added.
    preview->setStyleSheet(QLatin1String(kButtonStyle) +
                           QStringLiteral("QPushButton:checked {border: 1px solid #909090;background-color:green;}"));
    for (QPushButton* b : {full, capture, plot, preview})
        bar->addWidget(b);
    m_infoLabel = new QLabel(m_overlayBar);
    m_infoLabel->setObjectName(QStringLiteral("lb_imageInfo"));
    m_infoLabel->setStyleSheet(
        QStringLiteral("*{ color:rgb(0,192,192); background-color:rgba(36,36,36,128); padding-left: 5px;}"));
    m_infoLabel->setFixedHeight(25);
    m_infoLabel->setTextFormat(Qt::RichText);
    bar->addWidget(m_infoLabel);

    connect(full, &QPushButton::clicked, this, &ovGraphicsView::sigSwitchMe);
    connect(capture, &QPushButton::clicked, this, &ovGraphicsView::slotCaptureScene);
    // The lambda picks the overload without regions, which plots the whole image.
    connect(plot, &QPushButton::clicked, this, [this] { slotShow3DPlotting(); });
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(preview, &QPushButton::clicked, manager, &ovCore_ImageManager::slotShowPixelPreview);

    connect(manager, &ovCore_ImageManager::sigRemoveVImage, this, &ovGraphicsView::slotRemoveVImage);
    connect(this, &ovGraphicsView::sigAddRobot, manager, &ovCore_ImageManager::sigAddRobot);
    connect(manager, &ovCore_ImageManager::sigShow3DPlotting, this,
            QOverload<QList<QRectF>>::of(&ovGraphicsView::slotShow3DPlotting));
    connect(manager, &ovCore_ImageManager::sigHide3DPlotting, this, &ovGraphicsView::slotHide3DPlotting);
    connect(manager, &ovCore_ImageManager::sigPreCloseORVI, this, &ovGraphicsView::slotPreCloseORVI);

    // One ESC shortcut per view, limited to the view's window, so several views never make
    // the key ambiguous.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &ovGraphicsView::slotESC);
}

// The scene and the image are not deleted here, since the view merely points at them. The plot is
// deleted explicitly because it may have been floated out of this view and would then not go with
// the view's children.
ovGraphicsView::~ovGraphicsView()
{
    delete m_plot;
    if (m_parameterDock)
        m_parameterDock->deleteLater();
    m_image = nullptr;
}

// Builds one flat button of the bar. The margin is extra tooltip width in pixels, and an empty tip
// leaves the tooltip to the caller.
QPushButton* ovGraphicsView::makeButton(const QString& icon, const QString& tip, int margin, bool checkable)
{
    auto* button = new QPushButton(m_overlayBar);
    button->setFlat(true);
    button->setIcon(QIcon(icon));
    button->setFixedWidth(24);
    button->setIconSize(QSize(18, 18));
    button->setCheckable(checkable);
    if (!tip.isEmpty())
    {
        // Qt wraps rich-text tooltips, so the text sits in a table cell as wide as its measured
        // length plus the margin, which keeps it on one line.
        const int width = QFontMetrics(QToolTip::font()).horizontalAdvance(tip) + margin;
        button->setToolTip(QStringLiteral("<table><tr><td width='%1'>").arg(width) + tip +
                           QStringLiteral("</td></tr></table>"));
    }
    button->setStyleSheet(QLatin1String(kButtonStyle));
    return button;
}

// Null when nothing is shown or once the image has been deleted, since the pointer is guarded.
// Callers must test it.
ovImage* ovGraphicsView::image() const
{
    return m_image.data();
}

ovSceneBase* ovGraphicsView::viewScene() const
{
    return m_scene.data();
}

QString ovGraphicsView::infoText() const
{
    return m_infoLabel->text();
}

bool ovGraphicsView::editingAllowed() const
{
    return ovCore_DisplayFramework::instance()->isEditingAllowed();
}

// Switches the view to another image, or empties it when given null. The signal goes out before
// m_image changes, so a directly connected listener still finds the former image in image().
void ovGraphicsView::showImage(ovImage* img)
{
    if (img)
    {
        // The unique connection keeps a second showing of the same image from refreshing the line
        // twice per signal.
        connect(img, &ovImage::sigUpdateCalibrationInfo, this, &ovGraphicsView::slotUpdateCalibrationInfo,
                Qt::UniqueConnection);
        emit sigImageDisplayingHere(this, img);
    }
    if (auto* scene = qobject_cast<ovSceneProcessingBase*>(m_scene.data()))
    {
        m_infoLabel->show();
        scene->slotSetProcessingImage(img);
    }
    m_image = img;
    slotMouseOnImagePos(QPointF(-1, -1));
    // The parameter dialog and the plot were opened for the image shown before, so both are put
    // away.
    if (m_parameterDock && m_parameterDock->isVisible())
        m_parameterDock->hide();
    if (m_plot && m_plot->isVisible())
        m_plot->slotHide();
}

// Null is ignored, so a scene once set stays. The scene gets the frame less 5 pixels of height: a
// frame 405 high gives a scene 400 high. The view does not own the scene.
void ovGraphicsView::setViewScene(ovSceneBase* scene)
{
    if (!scene)
        return;
    QGraphicsView::setScene(scene);
    QRect r = frameRect();
    r.setHeight(r.height() - 5);
    scene->setSceneRectFromView(r);
    m_scene = scene;
    m_infoLabel->clear();
}

void ovGraphicsView::refreshInfo()
{
    slotMouseOnImagePos(QPointF(1, 1));
}

bool ovGraphicsView::isPlotVisible() const
{
    return m_plot && m_plot->isVisible();
}

// Feeds new pixels to a plot that already exists and does nothing otherwise. The regions are
// emptied first, so the plot is not limited to those set for earlier data.
void ovGraphicsView::setPlotData(const cv::Mat& gray8)
{
    if (!m_plot)
        return;
    m_plot->setROIs(QList<QRectF>());
    m_plot->setData(gray8);
    m_plot->updateData();
}

// Created on first request. The guarded pointer turns null if the dialog is destroyed, so the next
// call builds a new one.
ovMTParaDlg* ovGraphicsView::parameterDock()
{
    if (!m_parameterDock)
        m_parameterDock = new ovMTParaDlg(this);
    return m_parameterDock.data();
}

void ovGraphicsView::slotMouseOnImagePos(QPointF pos)
{
    ovImage* img = m_image.data();
    if (!img)
    {
        m_infoSummary.clear();
        m_infoLabel->clear();
        return;
    }
    if (!img->isDisplayReady())
        img->refreshDisplay();
    ovPixmapItem_Image* item = img->existingPixmapItem();
    // With no item there is nothing to map the position through, and the line keeps its former
    // text.
    if (!item)
        return;
    QPointF p = pos;
    // The point (1, 1) is a marker and skips the mapping, so a refresh reads pixel (0, 0) whatever
    // the zoom or position of the item.
    const bool refresh = qAbs(pos.x() - 1.0) < 1e-12 && qAbs(pos.y() - 1.0) < 1e-12;
    if (!refresh)
        p = item->mapFromScene(pos);
    const cv::Mat& pixels = img->originalMat();
    m_infoSummary = summaryText(img);
    const int decimals = img->isCalibrated() ? lengthDecimals() : 0;
    // A pixel owns its right and lower edge: 0.5 and 1.0 both give 0, 1.2 gives 1, and 0.0 gives
    // -1, which counts as outside. The marker 1 therefore becomes pixel 0.
    const int x = static_cast<int>(std::ceil(p.x())) - 1;
    const int y = static_cast<int>(std::ceil(p.y())) - 1;
    // This keeps pixelValueText() within the matrix. An empty matrix has no columns and ends here
    // too.
    if (x < 0 || y < 0 || x >= pixels.cols || y >= pixels.rows)
    {
        m_infoLabel->setText(m_infoSummary);
        return;
    }
    const QString text =
        m_infoSummary + QStringLiteral(" ") +
        QStringLiteral("(%1,%2) ")
            .arg(lengthText(img->calibratedLength(x), decimals), lengthText(img->calibratedLength(y), decimals)) +
        tr("value") + QStringLiteral("=%1").arg(img->pixelValueText(x, y));
    m_infoLabel->setToolTip(text);
    m_infoLabel->setText(text);
}

// Builds the part that does not depend on the pointer. The image must not be null; its pixmap item
// may be.
QString ovGraphicsView::summaryText(ovImage* img) const
{
    const cv::Mat& pixels = img->originalMat();
    const int decimals = img->isCalibrated() ? lengthDecimals() : 0;
    const QString unit = img->isCalibrated() ? ovImage::unitAbbreviation(img->caliTargetUnit()) : QStringLiteral("px");
    // The zoom the image item is shown at: the image's own record of it starts again at 1 when a
    // filter replaces its pixels, while the view keeps its zoom.
    const ovPixmapItem_Image* item = img->existingPixmapItem();
    // An item in no scene has no zoom on show, so the image's own record is used then.
    const double zoom = item && item->scene() ? item->scale() : img->scaled();
    // Pixels held but not drawn are said so in the same line, before the values under the pointer.
    const QString held = img->heldNote();
    // All nine texts go into one arg() call, which fills the places in a single pass. With chained
    // calls a %1 inside an image name would be taken for a place. A zoom of 0.5 reads 50.00%.
    return QStringLiteral("[%4%9 %8] %1x%2%5, %6%, %3bit, %7ch,")
               .arg(lengthText(img->calibratedLength(pixels.cols), decimals),
                    lengthText(img->calibratedLength(pixels.rows), decimals), QString::number(img->bitDepth()),
                    img->name(), unit, QString::number(zoom * 100.0, 'f', 2), QString::number(pixels.channels()),
                    QStringLiteral("<font color=\"yellow\">%1</font>")
                        .arg(img->isCalibrated() ? tr("Calibrated") : tr("Not Calibrated")),
                    img->isTemplate() ? tr("(template)") : QString()) +
           (held.isEmpty() ? QString() : QLatin1Char(' ') + held + QLatin1Char(','));
}

void ovGraphicsView::slotUpdateCalibrationInfo()
{
    if (m_image)
        slotMouseOnImagePos(QPointF(1, 1));
}

// The manager tells every view about a removed image, and only the one showing it reacts. With
// m_image null the line update that follows clears the line.
void ovGraphicsView::slotRemoveVImage(ovImage* img)
{
    if (!img || img != m_image)
        return;
    disconnect(img, nullptr, this, nullptr);
    m_image = nullptr;
    slotMouseOnImagePos(QPointF(-1, -1));
}

void ovGraphicsView::slotCaptureScene()
{
    if (auto* scene = qobject_cast<ovSceneProcessingBase*>(m_scene.data()))
        scene->slotCaptureImage();
}

void ovGraphicsView::slotESC()
{
    // The shortcut takes Escape before the key event reaches the scene, so a scene that claims
    // the key (a tool half drawn) is handed it here, as the main window does when it gets the key.
    if (ovSceneBase* scene = m_scene.data())
    {
        // The event may live on the stack because sendEvent() returns only after it has been
        // handled.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        if (scene->handlesKey(&escape))
            QCoreApplication::sendEvent(scene, &escape);
    }
    // Escape also ends the tone mode, whether or not the scene took the key.
    if (m_adjustMode != 0)
    {
        unsetCursor();
        setCursor(Qt::ArrowCursor);
        m_adjustMode = 0;
    }
}

// From here on mouse presses, releases and moves are dropped at the top of their handlers.
void ovGraphicsView::slotPreCloseORVI()
{
    m_closing = true;
}

// --- 3-D plot

void ovGraphicsView::placePlot()
{
    // The plot must exist. It starts at y 26, right below the bar, which covers 1 to 25: a frame
    // of 400 x 300 gives it 398 x 273.
    const QRect f = frameRect();
    m_plot->setGeometry(1, 26, f.width() - 2, f.height() - 27);
}

void ovGraphicsView::slotShow3DPlotting()
{
    slotShow3DPlotting(QList<QRectF>());
}

// The manager's signal reaches every view, and only the active one with an image goes on. The plot
// is built on the first call and kept for later ones.
void ovGraphicsView::slotShow3DPlotting(QList<QRectF> regions)
{
    if (ovCore_DisplayFramework::instance()->activeView() != this || !m_image)
        return;
    if (!m_plot)
    {
        // Calling an empty std::function throws, so it is tested first.
        if (!plotFactory())
            return;
        // A factory may return null; nothing is stored then and the next request tries again.
        m_plot = plotFactory()(this);
        if (!m_plot)
            return;
        connect(m_plot, &ovViewPlot::sigEmbedMe, this, &ovGraphicsView::slotEmbedPlotting);
    }
    // A visible plot stays where it is, even floated outside the view. A hidden one is brought
    // back into the view first.
    if (!m_plot->isVisible())
    {
        m_plot->setParent(this);
        placePlot();
    }
    m_plot->setROIs(regions);
    m_plot->setData(m_image->mat8());
    m_plot->updateData();
    m_plot->show();
}

void ovGraphicsView::slotEmbedPlotting()
{
    if (!m_plot)
        return;
    // setParent() hides a widget, so show() has to follow it.
    m_plot->setParent(this);
    m_plot->show();
    placePlot();
}

// Empties the plot's data and passes on an empty animation name. It makes no hide call of its own.
void ovGraphicsView::slotHide3DPlotting()
{
    if (!m_plot)
        return;
    m_plot->clearData();
    m_plot->slotAnimation(QString());
}

// --- input

void ovGraphicsView::keyPressEvent(QKeyEvent* event)
{
    // While editing is locked no key reaches the scene or the listeners of sigKeyPressEvent.
    if (!editingAllowed())
    {
        // The undo and redo keys would change a template's tools: the user is told once why
        // nothing happens.
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        // The modifiers are compared exactly, so Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y count but
        // Ctrl+Alt+Z does not. The keypad flag is masked out beforehand.
        const bool undoKey = (event->key() == Qt::Key_Z &&
                              (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))) ||
                             (event->key() == Qt::Key_Y && mods == Qt::ControlModifier);
        // A held key repeats, and the repeats must not bring the notice up again.
        if (undoKey && !event->isAutoRepeat())
            ovTemplateLock::refuse(image());
        return;
    }
    // The scene handles the key before listeners hear of it, so they see its result.
    QGraphicsView::keyPressEvent(event);
    emit sigKeyPressEvent(event);
}

void ovGraphicsView::keyReleaseEvent(QKeyEvent* event)
{
    if (!editingAllowed())
        return;
    QGraphicsView::keyReleaseEvent(event);
    emit sigKeyReleaseEvent(event);
}

// In tone mode a press starts a drag and is kept from the scene. The middle button neither starts
// a drag nor reaches the scene.
void ovGraphicsView::mousePressEvent(QMouseEvent* event)
{
    if (m_closing)
        return;
    const bool middle = event->button() == Qt::MiddleButton;
    if (!middle)
        m_pressed = true;
    if (m_adjustMode != 0 && !middle)
    {
        m_pressPos = event->globalPos();
        ovGraphicsView* active = ovCore_DisplayFramework::instance()->activeView();
        ovImage* img = active ? active->image() : nullptr;
        // The start values are those of the active view's image, which need not be this view's.
        // Each move is worked out from them afresh, so the changes do not pile up during a drag.
        m_startBrightness = img ? img->brightness() : 0.0f;
        m_startContrast = img ? img->contrast() : 1.0f;
        m_startGamma = img ? img->gamma() : 1.0f;
        return;
    }
    if (middle)
        return;
    QGraphicsView::mousePressEvent(event);
    emit sigMousePressEvent(event);
}

void ovGraphicsView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_closing)
        return;
    // Cleared before the button is tested, so releasing the middle button ends a tone drag as
    // well.
    m_pressed = false;
    if (event->button() == Qt::MiddleButton)
        return;
    QGraphicsView::mouseReleaseEvent(event);
    emit sigMouseReleaseEvent(event);
}

// In tone mode a double click leaves the mode and is kept from the scene.
void ovGraphicsView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_adjustMode != 0)
    {
        setCursor(Qt::ArrowCursor);
        m_adjustMode = 0;
        return;
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void ovGraphicsView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_closing)
        return;
    // The viewport position is used as a scene position. That relies on the view being neither
    // scaled nor scrolled; zoom belongs on the image item, as ovSceneBase does it.
    slotMouseOnImagePos(event->pos());
    if (m_adjustMode != 0 && m_pressed && !(event->buttons() & Qt::MiddleButton))
    {
        adjustDrag(event->globalPos());
        return;
    }
    // While editing is locked, moves with exactly the left button held are stopped, which blocks
    // dragging tools. Hovering and drags with another button still pass.
    if (editingAllowed() || event->buttons() != Qt::LeftButton)
    {
        QGraphicsView::mouseMoveEvent(event);
        emit sigMouseMovingEvent(event);
    }
}

// Turns the distance from the press point into a tone change on the active view's image. Formats
// that adjustable() refuses are left alone.
void ovGraphicsView::adjustDrag(const QPoint& globalPos)
{
    m_dragDelta = globalPos - m_pressPos;
    // The amount is |dx| + |dy|, while the direction comes from dx alone: a drag of (-30, 10)
    // counts as 40 to the left. A purely vertical drag counts as left.
    const int m = m_dragDelta.manhattanLength();
    ovGraphicsView* active = ovCore_DisplayFramework::instance()->activeView();
    ovImage* img = active ? active->image() : nullptr;
    if (!img || !adjustable(img->originalMat()))
        return;
    const bool wide = img->originalMat().depth() != CV_8U;
    const bool right = m_dragDelta.x() > 0;
    float brightness = m_startBrightness;
    float contrast = m_startContrast;
    float gamma = m_startGamma;
    // 60 pixels of travel change contrast or gamma by 0.1 on 8-bit images and by 0.03 on 16-bit
    // ones.
    const float factorStep = wide ? (m / 100.0f) * 0.05f : (m / 30.0f) * 0.05f;
    switch (m_adjustMode)
    {
    case 1:
        if (wide)
        {
            // On 16-bit images 40 pixels to the right add 120. The sign is the reverse of the
            // 8-bit case below.
            brightness += (right ? 1 : -1) * 3.0f * m;
        }
        else
        {
            // Whole steps of 20 pixels: 45 to the right give 2 and lower the brightness by 2.
            // Below 20 nothing is applied and the image keeps its last setting.
            const int step = m / 20;
            if (step == 0)
                return;
            brightness += (right ? -1 : 1) * step;
        }
        break;
    case 2:
        // Left raises and right lowers, for gamma too. No limit is applied here.
        contrast += (right ? -1 : 1) * factorStep;
        break;
    case 3:
        gamma += (right ? -1 : 1) * factorStep;
        break;
    default:
        return;
    }
    img->setBrightnessContrastGamma(brightness, contrast, gamma, true);
}

// The base class goes first because the scene zooms during that call, and the line must show the
// new zoom.
void ovGraphicsView::wheelEvent(QWheelEvent* event)
{
    QGraphicsView::wheelEvent(event);
    slotMouseOnImagePos(event->position());
}

void ovGraphicsView::focusOutEvent(QFocusEvent* event)
{
    QGraphicsView::focusOutEvent(event);
}

void ovGraphicsView::inputMethodEvent(QInputMethodEvent* event)
{
    QGraphicsView::inputMethodEvent(event);
}

void ovGraphicsView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (m_scene)
    {
        QRect r = frameRect();
        r.setWidth(r.width() - 5);
        r.setHeight(r.height() - 5);
        m_scene->setSceneRectFromView(r);
        // Views other than View0 are fitted on each resize, even after a manual zoom. View0 relies
        // on setSceneRectFromView(), which spares an image marked ImageRescaled.
        if (m_name != QLatin1String("View0"))
            m_scene->fitImageToScene();
    }
    // The fit above changes the zoom: the information line says so at once, not at the next
    // mouse move.
    if (m_image && m_image->existingPixmapItem() && !m_image->originalMat().empty())
    {
        m_infoSummary = summaryText(m_image.data());
        m_infoLabel->setText(m_infoSummary);
    }
    // The height of 25 and the top of 1 are what placePlot() counts on when it starts at 26.
    m_overlayBar->setGeometry(1, 1, frameRect().width() - 2, 25);
    if (m_plot && m_plot->isVisible())
        placePlot();
    emit sigResized(event->size(), event->oldSize());
}

void ovGraphicsView::changeEvent(QEvent* event)
{
    QGraphicsView::changeEvent(event);
    // The information line's words ("Calibrated", "value") follow the interface language.
    if (event->type() == QEvent::LanguageChange && m_image && m_image->existingPixmapItem() &&
        !m_image->originalMat().empty())
    {
        // summaryText() runs its tr() calls again. The pixel value drops off the line until the
        // next pointer move.
        m_infoSummary = summaryText(m_image.data());
        m_infoLabel->setText(m_infoSummary);
    }
    // The inspection stamp on the image is written in the language too.
    if (event->type() == QEvent::LanguageChange)
        if (auto* processing = qobject_cast<ovSceneProcessingBase*>(scene()))
            if (processing->statusTextItem() && processing->statusTextItem()->isVisible())
                processing->showInspectionStatus();
}

// --- drops

void ovGraphicsView::dragEnterEvent(QDragEnterEvent* event)
{
    QGraphicsView::dragEnterEvent(event);
    // Accepted whatever the data is; dropEvent() judges the content.
    event->acceptProposedAction();
}

void ovGraphicsView::dragMoveEvent(QDragMoveEvent* event)
{
    QGraphicsView::dragMoveEvent(event);
    // The base handler may refuse the move where no item takes drops, so it is accepted again
    // afterwards.
    event->acceptProposedAction();
}

void ovGraphicsView::dragLeaveEvent(QDragLeaveEvent* event)
{
    QGraphicsView::dragLeaveEvent(event);
}

// A drop is offered to the scene, then to the framework, and then its text is read here:
// "VImage,<id or name>" shows an image and "VRobot" asks for a robot at the drop point.
void ovGraphicsView::dropEvent(QDropEvent* event)
{
    QGraphicsView::dropEvent(event);
    ovCore_DisplayFramework::instance()->handleDrop(event);
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasText())
        return;
    const QString text = data->text();
    if (text.startsWith(QLatin1String("VImage")))
    {
        const QStringList parts = text.split(QLatin1Char(','));
        if (parts.size() < 2)
            return;
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        // The image list drags an image's identity; older senders give a file name.
        ovImage* img = nullptr;
        for (ovImage* image : manager->allImages())
            if (image->id() == parts.at(1))
                img = image;
        // The name is tried only when no id matched.
        if (!img)
            img = manager->findImageByName(parts.at(1));
        if (!img)
            return;
        // INVIEW holds the view's number less one, so View3 stores 2; View0 stores an empty string
        // instead of a number.
        if (m_name == QLatin1String("View0"))
            img->setProperty("INVIEW", QString());
        else if (m_name == QLatin1String("View1"))
            img->setProperty("INVIEW", 0);
        else if (m_name == QLatin1String("View2"))
            img->setProperty("INVIEW", 1);
        else if (m_name == QLatin1String("View3"))
            img->setProperty("INVIEW", 2);
        // Sent before the image is set, so a directly connected listener can make this view active
        // first.
        emit sigSetActiveView(this);
        manager->setProcessingImage(img, true);
    }
    else if (text == QLatin1String("VRobot"))
    {
        emit sigAddRobot(CalledByDrop, event->pos().x(), event->pos().y());
    }
}
