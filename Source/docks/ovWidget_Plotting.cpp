/*
 * Shows a grey image as a 3D surface in a window that can float or be embedded. setData hands the
 * pixels to a worker, which builds a grid of samples; slotGridReady takes the grid over on the
 * window's thread, and slotUpdateData loads it into the surface. Callers use setROIs, then
 * setData, then updateData, which waits for a build still running. m_preparing tells whether a
 * build's result is still wanted. The surface exists only between ensureSurface and
 * releaseSurface, so the slots that draw test m_surface first.
 */
#include "docks/ovWidget_Plotting.h"

#include "base/ovExecutor.h"
#include "base/ovStyles.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <qwtplot3d/qwt3d_color.h>
#include <qwtplot3d/qwt3d_surfaceplot.h>

#include <cmath>

namespace {
// Marked for translation here and translated with tr() where used, so the combo box entries and
// the comparison in slotAnimation come from the same text.
const char* const kAnimationX = QT_TRANSLATE_NOOP("ovWidget_Plotting", "AnimationX");
const char* const kAnimationY = QT_TRANSLATE_NOOP("ovWidget_Plotting", "AnimationY");
const char* const kAnimationZ = QT_TRANSLATE_NOOP("ovWidget_Plotting", "AnimationZ");

// One tick turns 2/3 of a degree; angles kept in thirds so they stay exact.
double nextAngle(double angle)
{
    // The remainder by 1080 thirds wraps a full turn: 1078 thirds (359.33 degrees) plus 2 gives 0.
    const long thirds = static_cast<long>(angle * 3 + 2) % 1080;
    return thirds / 3.0;
}
} // namespace

ovWidget_Plotting::ovWidget_Plotting(QWidget* parent) : ovViewPlot(parent), m_owner(parent)
{
    setupUi();
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QWidget{ background-color:rgb(42, 42, 42); color:rgb(255,255,255);}") +
                  ovStyles::smallGroupBoxStyle() + ovStyles::doubleSpinBoxStyle() + ovStyles::lineEditStyle() +
                  ovStyles::checkBoxStyle());
    // Needs setupUi() first, because setupPlot() reads the check box and combo box, and the
    // surface is added to the layout.
    ensureSurface();

    connect(cb_animation, QOverload<const QString&>::of(&QComboBox::activated), this,
            &ovWidget_Plotting::slotAnimation);
    connect(tb_close, &QToolButton::clicked, this, &ovWidget_Plotting::slotHide);
    connect(cb_image, &QCheckBox::clicked, this, &ovWidget_Plotting::slotUpdateData);
    connect(cb_ortho, &QCheckBox::clicked, this, &ovWidget_Plotting::slotUpdateOrtho);
    // Fires on every keystroke in the editable box; a name that has no map file changes nothing.
    connect(cb_colorMap, &QComboBox::editTextChanged, this, &ovWidget_Plotting::slotUpdateColorMap);
    connect(cb_colorMap, QOverload<const QString&>::of(&QComboBox::activated), this,
            &ovWidget_Plotting::slotUpdateColorMap);
    connect(cb_invert, &QCheckBox::clicked, this, &ovWidget_Plotting::slotInvertData);
    connect(tb_float, &QToolButton::clicked, this, &ovWidget_Plotting::slotFloat);
    m_gridWatcher = new QFutureWatcher<std::shared_ptr<Build>>(this);
    // The watcher reports through this thread's event loop, so slotGridReady may touch the widgets
    // and m_grid without a lock.
    connect(m_gridWatcher, &QFutureWatcher<std::shared_ptr<Build>>::finished, this, &ovWidget_Plotting::slotGridReady);
}

ovWidget_Plotting::~ovWidget_Plotting() = default;

void ovWidget_Plotting::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovWidget_Plotting"));
    resize(654, 471);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* bar = new QHBoxLayout(frame);
    bar->setSpacing(6);
    bar->setContentsMargins(9, 0, 9, 0);
    cb_invert = new QCheckBox(frame);
    cb_invert->setObjectName(QStringLiteral("cb_invert"));
    cb_ortho = new QCheckBox(frame);
    cb_ortho->setObjectName(QStringLiteral("cb_ortho"));
    cb_image = new QCheckBox(frame);
    cb_image->setObjectName(QStringLiteral("cb_image"));
    cb_colorMap = new QComboBox(frame);
    cb_colorMap->setObjectName(QStringLiteral("cb_colorMap"));
    cb_colorMap->setEditable(true);
    cb_colorMap->addItems({QStringLiteral("GRAY"), QStringLiteral("GRAY2"), QStringLiteral("BP"),
                           QStringLiteral("FIRESTRM"), QStringLiteral("RAINBOW"), QStringLiteral("RAINBOW2"),
                           QStringLiteral("WALTZ"), QStringLiteral("_STANDARD")});
    cb_animation = new QComboBox(frame);
    cb_animation->setObjectName(QStringLiteral("cb_animation"));
    tb_float = new QToolButton(frame);
    tb_float->setObjectName(QStringLiteral("tb_float"));
    tb_float->setIcon(QIcon(QStringLiteral(":/ORVI/Icons/raster/green/new_window_24x24.png")));
    tb_float->setAutoRaise(true);
    tb_close = new QToolButton(frame);
    tb_close->setObjectName(QStringLiteral("tb_close"));
    tb_close->setIcon(QIcon(QStringLiteral(":/ORVI/Icons/capture_close.png")));
    for (QWidget* w : std::initializer_list<QWidget*>{cb_invert, cb_ortho, cb_image, cb_colorMap, cb_animation})
        bar->addWidget(w);
    bar->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Averaging a detector picture down to the plot's samples takes a moment, done beside the
    // window: the bar says the plot is on its way.
    m_progress = new QProgressBar(frame);
    m_progress->setObjectName(QStringLiteral("pb_preparing"));
    // An empty range makes the bar show a busy indicator instead of a percentage.
    m_progress->setRange(0, 0);
    m_progress->setMaximumWidth(120);
    m_progress->setMaximumHeight(12);
    m_progress->setTextVisible(false);
    m_progress->hide();
    bar->addWidget(m_progress);
    bar->addWidget(tb_float);
    bar->addWidget(tb_close);
    layout->addWidget(frame);
    retranslateUi();
}

void ovWidget_Plotting::retranslateUi()
{
    setWindowTitle(QStringLiteral("ovWidget_Plotting"));
    cb_invert->setText(tr("Invert"));
    cb_ortho->setText(tr("Ortho"));
    cb_image->setText(tr("Full Image"));
    cb_animation->clear();
    cb_animation->addItems({tr("Stopped"), tr(kAnimationX), tr(kAnimationY), tr(kAnimationZ)});
    tb_float->setText(tr("Float"));
    tb_close->setText(QStringLiteral("X"));
}

// Creates the surface on first use and again after releaseSurface(). A new surface knows none of
// the earlier settings, so setupPlot() applies them all, taking projection and colours from the
// controls.
void ovWidget_Plotting::ensureSurface()
{
    if (m_surface)
        return;
    m_surface = new Qwt3D::SurfacePlot(this);
    setupPlot();
    layout()->addWidget(m_surface);
}

void ovWidget_Plotting::releaseSurface()
{
    // The surface keeps its own vertices and normals of the last data; only deleting it gives
    // that memory back, so a closed plot holds nothing until it is shown again.
    clearData();
    delete m_surface;
    m_surface = nullptr;
}

void ovWidget_Plotting::setupPlot()
{
    m_surface->setFocusPolicy(Qt::StrongFocus);
    m_surface->enableMouse(true);
    const Qwt3D::MouseState none;
    // The arguments stand for x, y and z rotation, x, y and z scale, zoom, and x and y shift. The
    // left button thus turns about x and z, with Ctrl about y; the right button scales z and the
    // middle one shifts the plot.
    m_surface->assignMouse(Qwt3D::MouseState(Qt::LeftButton), Qwt3D::MouseState(Qt::LeftButton, Qt::ControlModifier),
                           Qwt3D::MouseState(Qt::LeftButton), none, none, Qwt3D::MouseState(Qt::RightButton), none,
                           Qwt3D::MouseState(Qt::MidButton), Qwt3D::MouseState(Qt::MidButton));
    m_surface->setBackgroundColor(Qwt3D::RGBA(147 / 255.0, 159 / 255.0, 171 / 255.0, 1));
    m_surface->setViewportShift(0, 0);
    for (unsigned i = 0; i != m_surface->coordinates()->axes.size(); ++i)
        m_surface->coordinates()->axes[i].setScale(Qwt3D::LINEARSCALE);
    m_surface->setScale(1, 1, 0.5);
    m_surface->setRotation(90, 0, 0);
    m_surface->setResolution(2);
    m_surface->setPlotStyle(Qwt3D::FILLED);
    m_surface->setZoom(1);
    m_surface->setOrtho(cb_ortho->isChecked());
    applyColorMap(cb_colorMap->currentText());
    m_surface->showColorLegend(true);
    m_surface->legend()->setScale(Qwt3D::LINEARSCALE);
    m_surface->legend()->setLimits(0, 255);
    m_surface->coordinates()->setAutoScale(false);
}

// Looks beside the program first and then in the system folder. A name with a dot, a slash or a
// space gives an empty path, so text typed into the combo box cannot name a file elsewhere. If
// neither folder has the file, the path in the first one comes back all the same, and callers have
// to test that it exists.
QString ovWidget_Plotting::colorMapFile(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!plain.match(name).hasMatch())
        return QString();
    const QString file = QStringLiteral("%1.MAP").arg(name);
    const QStringList folders{QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("colormaps")),
                              QStringLiteral("/usr/share/orvi/colormaps")};
    for (const QString& folder : folders)
    {
        const QString path = QDir(folder).filePath(file);
        if (QFileInfo::exists(path))
            return path;
    }
    return QDir(folders.first()).filePath(file);
}

// Reads one colour per line as three numbers from 0 to 255. The first line that does not parse
// ends the reading, and the colours gathered so far are kept. If the file does not open, the list
// is left as it was.
bool ovWidget_Plotting::readColorMapFile(QVector<QColor>& colours, const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    colours.clear();
    while (!file.atEnd())
    {
        const QString line = QString::fromLatin1(file.readLine(1001));
        QTextStream stream(const_cast<QString*>(&line), QIODevice::ReadOnly);
        double r = 0, g = 0, b = 0;
        stream >> r >> g >> b;
        if (stream.status() != QTextStream::Ok)
            break;
        // 51 becomes 0.2 and 300 is held at 1.0, as fromRgbF takes components from 0 to 1.
        colours.append(QColor::fromRgbF(qBound(0.0, r / 255.0, 1.0), qBound(0.0, g / 255.0, 1.0),
                                        qBound(0.0, b / 255.0, 1.0), 1.0));
    }
    return true;
}

bool ovWidget_Plotting::applyColorMap(const QString& name)
{
    const QString path = colorMapFile(name);
    QVector<QColor> colours;
    if (path.isEmpty() || !QFileInfo::exists(path) || !readColorMapFile(colours, path))
        return false;
    Qwt3D::ColorVector vector;
    for (const QColor& c : colours)
        vector.push_back(Qwt3D::RGBA(c.redF(), c.greenF(), c.blueF(), 1));
    auto* colour = new Qwt3D::StandardColor(m_surface, 100);
    colour->setColorVector(vector);
    m_surface->setDataColor(colour);
    return true;
}

// Only stores the regions; the grid follows them at the next setData, so this call comes first.
// Full Image is ticked when there is no region to show instead, and no signal goes out that would
// redraw the old data.
void ovWidget_Plotting::setROIs(const QList<QRectF>& regions)
{
    m_regions = regions;
    const QSignalBlocker blocker(cb_image);
    cb_image->setChecked(regions.isEmpty());
}

// An empty image leaves the present plot alone. Otherwise the old grid is dropped at once, and the
// worker is given the whole image and the first region; further regions are not used.
void ovWidget_Plotting::setData(const cv::Mat& gray8)
{
    if (gray8.empty())
        return;
    clearData();
    ensureSurface();
    const bool hasRoi = !m_regions.isEmpty();
    const cv::Rect2d roi = hasRoi ? cv::Rect2d(m_regions.first().x(), m_regions.first().y(), m_regions.first().width(),
                                               m_regions.first().height())
                                  : cv::Rect2d();
    // The worker reads its own reference to the pixels: an image given new pixels meanwhile
    // keeps the old buffer alive until the worker is done with it.
    const cv::Mat pixels = gray8;
    m_preparing = true;
    m_progress->show();
    // Pixels and region are captured by value, so the worker does not depend on this call's locals
    // or on m_regions. The grid travels in a shared_ptr, which spares copying it with the result.
    m_gridWatcher->setFuture(ovExecutor::instance()->shared()->run([pixels, roi, hasRoi] {
        auto build = std::make_shared<Build>();
        build->status = build->grid.build(pixels, hasRoi ? &roi : nullptr);
        return build;
    }));
}

void ovWidget_Plotting::slotGridReady()
{
    const QFuture<std::shared_ptr<Build>> future = m_gridWatcher->future();
    ovWorkPool::takenBack(future);
    // Either clearData() has withdrawn the request, or the build ended without a result.
    if (!m_preparing || future.resultCount() == 0)
        return;
    m_preparing = false;
    m_progress->hide();
    const std::shared_ptr<Build> build = future.result();
    // After a failed build m_grid stays as clearData() left it.
    if (!build || build->status != ovPlotGrid::Status::Ok)
        return;
    // Moved, not copied: the vectors keep their buffers and the column pointers stay valid.
    m_grid = std::move(build->grid);
    // The box is read now and not when the build began, so a click made meanwhile counts.
    if (cb_invert->isChecked())
        m_grid.invert();
    if (m_updateWhenReady)
    {
        m_updateWhenReady = false;
        slotUpdateData();
    }
}

void ovWidget_Plotting::updateData()
{
    if (m_preparing)
    {
        m_updateWhenReady = true;
        return;
    }
    slotUpdateData();
}

void ovWidget_Plotting::clearData()
{
    // A build under way is left to end on its own; its grid is no longer wanted.
    m_preparing = false;
    m_updateWhenReady = false;
    if (m_progress)
        m_progress->hide();
    m_grid.clear();
}

void ovWidget_Plotting::slotUpdateData()
{
    if (!m_surface)
        return;
    // Samples may be fewer than pixels; the axes still run over the pixels they stand for.
    if (cb_image->isChecked() || !m_grid.hasRegion())
    {
        if (m_grid.columns > 0)
            m_surface->loadFromData(m_grid.columnPointers.data(), unsigned(m_grid.columns), unsigned(m_grid.rows), 0,
                                    m_grid.imageWidth, 0, m_grid.imageHeight);
    }
    else
    {
        // The axes start at 0 at the region's corner, so they show positions within the region and
        // not within the image.
        m_surface->loadFromData(m_grid.regionPointers.data(), unsigned(m_grid.regionColumns),
                                unsigned(m_grid.regionRows), 0, m_grid.region.width, 0, m_grid.region.height);
    }
    slotUpdatePlotting();
}

void ovWidget_Plotting::slotUpdatePlotting()
{
    if (!m_surface)
        return;
    m_surface->updateData();
    m_surface->updateGL();
}

void ovWidget_Plotting::slotUpdateOrtho()
{
    if (m_surface)
        m_surface->setOrtho(cb_ortho->isChecked());
}

void ovWidget_Plotting::slotUpdateColorMap()
{
    if (!m_surface || !applyColorMap(cb_colorMap->currentText()))
        return;
    m_surface->showColorLegend(true);
    slotUpdatePlotting();
}

void ovWidget_Plotting::slotInvertData()
{
    // Inverts the samples in place on every click, whether the box is set or cleared, so it relies
    // on a second invert() undoing the first.
    m_grid.invert();
    slotUpdateData();
}

// Each choice gets a new timer in place of the last, so only one axis turns at a time. For the
// Stopped entry the new timer is simply not started.
void ovWidget_Plotting::slotAnimation(const QString& text)
{
    if (m_timer)
    {
        m_timer->stop();
        delete m_timer;
    }
    m_timer = new QTimer(this);
    if (text == tr(kAnimationX))
        connect(m_timer, &QTimer::timeout, this, &ovWidget_Plotting::slotAnimationX);
    else if (text == tr(kAnimationY))
        connect(m_timer, &QTimer::timeout, this, &ovWidget_Plotting::slotAnimationY);
    else if (text == tr(kAnimationZ))
        connect(m_timer, &QTimer::timeout, this, &ovWidget_Plotting::slotAnimationZ);
    else
        return;
    // At 30 ms a tick, the 540 ticks of a full turn take about 16 seconds.
    m_timer->start(30);
}

// Advances only its own axis and reads the other two back from the surface, so a rotation made
// with the mouse is kept. The Y and Z slots work the same way.
void ovWidget_Plotting::slotAnimationX()
{
    if (!m_surface)
        return;
    m_surface->setRotation(nextAngle(m_surface->xRotation()), m_surface->yRotation(), m_surface->zRotation());
}

void ovWidget_Plotting::slotAnimationY()
{
    if (!m_surface)
        return;
    m_surface->setRotation(m_surface->xRotation(), nextAngle(m_surface->yRotation()), m_surface->zRotation());
}

void ovWidget_Plotting::slotAnimationZ()
{
    if (!m_surface)
        return;
    m_surface->setRotation(m_surface->xRotation(), m_surface->yRotation(), nextAngle(m_surface->zRotation()));
}

void ovWidget_Plotting::slotFloat()
{
    if (parentWidget())
    {
        m_floating = true;
        // Changing the parent hides the widget, hence the show() after it.
        setParent(nullptr, windowFlags() | Qt::Window);
        show();
        raise();
    }
    else
    {
        m_floating = false;
        emit sigEmbedMe();
    }
}

void ovWidget_Plotting::slotHide()
{
    if (m_timer)
    {
        m_timer->stop();
        delete m_timer;
    }
    hide();
    // Until setData() creates a surface again, the slots that draw return early.
    releaseSurface();
}

void ovWidget_Plotting::closeEvent(QCloseEvent* event)
{
    // A floating plot closed by its window frame lets go of its data like the close button.
    slotHide();
    event->accept();
}

void ovWidget_Plotting::changeEvent(QEvent* event)
{
    // Qt sends LanguageChange when a translator is installed or removed. The base class still gets
    // every event.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
