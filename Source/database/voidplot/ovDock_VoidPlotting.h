#pragma once

#include "docks/ovDockBase.h"

#include <QString>

class QCheckBox;
class QCustomPlot;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QTextEdit;
class ovImage;
class ovMTBase;

// Charts and a text summary of the void results that void inspection leaves on the ROIs: six
// charts of the image in the active view and two of one template ROI across all inspected
// images. The batch selection lives in the dynamic properties "TemplateName" and
// "TemplateROIID". Everything is recomputed from the results at each redraw, and only while
// the dock is visible.
class ovDock_VoidPlotting : public ovDockBase
{
    Q_OBJECT
public:
    explicit ovDock_VoidPlotting(QWidget* parent = nullptr);
    ~ovDock_VoidPlotting() override;

    void setVisible(bool visible) override;

    QCustomPlot* plot() const { return m_plot; }
    QTextEdit* textPanel() const { return textEdit; }

    // measure: 0 void area, 1 void diameter.
    void resetPlot();
    void plotVoidRatio(int measure);
    void plotVoidStatistics(bool onlySelected, int measure);
    void plotVoidDistribution(bool onlySelected, int measure);
    void plotVoidRatioByTemplate(const QString& templateName, int roiId, int measure);
    void showImageStatistics();

public slots:
    void slotUpdate();
    void slotAutoUpdate();
    void slotSetProcessingImage(ovImage* image);
    void slotMTSelectionChanged();
    void slotSetStatisticsByTemplate();

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void applyChartLook();
    // The inspected tools of the active view's image, by ascending ID; empty when that image
    // is missing or not inspected.
    QList<ovMTBase*> countedTools(bool onlySelected) const;
    static ovImage* currentImage();

    QCustomPlot* m_plot = nullptr;

    QWidget* dockWidgetContents = nullptr;
    QFrame* frame_2 = nullptr;
    QHBoxLayout* plotLayout = nullptr;
    QFrame* frame = nullptr;
    QGroupBox* groupBox = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QRadioButton* rb_plotVoidAreaRatio = nullptr;
    QRadioButton* rb_plotVoidAreaStat = nullptr;
    QRadioButton* rb_plotVoidDiaRatio = nullptr;
    QRadioButton* rb_plotVoidDiaStat = nullptr;
    QFrame* line = nullptr;
    QRadioButton* rb_plotVoidArea = nullptr;
    QRadioButton* rb_plotVoidDia = nullptr;
    QFrame* line_2 = nullptr;
    QRadioButton* rb_plotVoidAreaRatioByTemplate = nullptr;
    QRadioButton* rb_plotVoidDiaRatioByTemplate = nullptr;
    QCheckBox* cb_legend = nullptr;
    QCheckBox* cb_selectedROI = nullptr;
    QCheckBox* cb_autoUpdate = nullptr;
    QPushButton* btn_update = nullptr;
    QTextEdit* textEdit = nullptr;
};
