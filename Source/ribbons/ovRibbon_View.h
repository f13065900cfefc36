#pragma once

#include "ribbons/ovRibbonBase.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QToolButton;

// The VIEW tab: shows and hides the dock panels (and remembers which are shown), chooses the
// display framework's layout of one to four views, switches the grid and chooses what the mouse
// wheel does over an image.
class ovRibbon_View : public ovRibbonBase
{
    Q_OBJECT
public:
    explicit ovRibbon_View(QWidget* parent = nullptr);
    ~ovRibbon_View() override;

    void saveSettings() override;
    void restoreSettings() override;
    void blockAllSignals(bool flag);

    // The form.
    QHBoxLayout* horizontalLayout = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QGridLayout* gridLayout = nullptr;
    QCheckBox* cb_showImages = nullptr;
    QCheckBox* cb_showTemplate = nullptr;
    QCheckBox* cb_showFilters = nullptr;
    QCheckBox* cb_showHistogram = nullptr;
    QCheckBox* cb_showMTs = nullptr;
    QCheckBox* cb_showMTUsage = nullptr;
    QCheckBox* cb_showDefects = nullptr;
    QGroupBox* groupBox_4 = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QCheckBox* cb_showGrid = nullptr;
    QGroupBox* groupBox_5 = nullptr;
    QGridLayout* gridLayout_4 = nullptr;
    QComboBox* cb_mouse = nullptr;
    QGroupBox* groupBox = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QToolButton* tb_setDF1 = nullptr;
    QToolButton* tb_setDFL1R1 = nullptr;
    QToolButton* tb_setDFT1B1 = nullptr;
    QToolButton* tb_setDfL1R2 = nullptr;
    QToolButton* tb_setDFL1R3 = nullptr;
    QToolButton* tb_setDFT1B3 = nullptr;
    QToolButton* tb_setDF2x2 = nullptr;

public slots:
    void slotSetFramework();
    void slotSetShowGrid();
    void slotSetDockPanelVisible(bool visible);
    void slotDockPanelVisibleChanged(const QString& name, bool visible);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    QList<QCheckBox*> dockBoxes() const;
};
