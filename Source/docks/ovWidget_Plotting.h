#pragma once

#include "docks/imaging/ovPlotGrid.h"
#include "views/ovGraphicsView.h"

#include <QColor>
#include <QFutureWatcher>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QVector>

#include <memory>

class QCheckBox;
class QProgressBar;
class QComboBox;
class QFrame;
class QTimer;
class QToolButton;

namespace Qwt3D {
class SurfacePlot;
}

// The grey values of an image, or of one region of it, as a coloured 3-D surface with a slim
// tool bar: invert, orthographic projection, whole image or region, colour map, rotation,
// float into a window of its own, close.
class ovWidget_Plotting : public ovViewPlot
{
    Q_OBJECT
public:
    explicit ovWidget_Plotting(QWidget* parent = nullptr);
    ~ovWidget_Plotting() override;

    void setROIs(const QList<QRectF>& regions) override;
    void setData(const cv::Mat& gray8) override;
    void updateData() override;
    void clearData() override;

    const ovPlotGrid& grid() const { return m_grid; }
    // True while the grid of the data last given is being built off the window's thread; the
    // surface shows it once it is ready.
    bool isPreparing() const { return m_preparing; }
    bool isFloating() const { return m_floating; }
    Qwt3D::SurfacePlot* surface() const { return m_surface; }

    // Colours of a colour map file: three numbers (0..255) per line, the rest of the line
    // ignored; a last line without a line feed counts too. False when the file cannot be read.
    static bool readColorMapFile(QVector<QColor>& colours, const QString& fileName);
    // The file of a colour map name; empty for names that are not plain words (a typed name
    // never reaches outside the colour map folders).
    static QString colorMapFile(const QString& name);

    QCheckBox* cb_invert = nullptr;
    QCheckBox* cb_ortho = nullptr;
    QCheckBox* cb_image = nullptr;
    QComboBox* cb_colorMap = nullptr;
    QComboBox* cb_animation = nullptr;
    QToolButton* tb_float = nullptr;
    QToolButton* tb_close = nullptr;

public slots:
    void slotAnimation(const QString& text) override;
    void slotHide() override;
    void slotUpdateData();
    void slotUpdatePlotting();
    void slotUpdateOrtho();
    void slotUpdateColorMap();
    void slotInvertData();
    void slotFloat();
    void slotAnimationX();
    void slotAnimationY();
    void slotAnimationZ();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void setupPlot();
    void ensureSurface();
    void releaseSurface();
    bool applyColorMap(const QString& name);

    void slotGridReady();

    ovPlotGrid m_grid;
    // The grid being built from the data last given; a later setData or clearData leaves an
    // older build's result unused. Held by pointer: the grid's column pointers point into its own
    // values, which a copy would leave behind.
    struct Build
    {
        ovPlotGrid grid;
        ovPlotGrid::Status status = ovPlotGrid::Status::EmptyInput;
    };
    QFutureWatcher<std::shared_ptr<Build>>* m_gridWatcher = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_preparing = false;
    bool m_updateWhenReady = false;
    QList<QRectF> m_regions;
    QPointer<QTimer> m_timer;
    QWidget* m_owner = nullptr;
    bool m_floating = false;
    Qwt3D::SurfacePlot* m_surface = nullptr;
};
