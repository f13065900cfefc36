#pragma once

#include <QColor>
#include <QList>
#include <functional>

#include "mtbase/ovHeldTools.h"
#include "ribbons/ovRibbonBase.h"

class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class ovFlowLayout;
class QLabel;
class QSpinBox;
class QToolButton;

// The strip above the work area that shows and edits the style of the selected measurement
// tools: border and fill colours, pen size and style, opacity, info-font size, position and
// size, with the tool's kind icon, usage and grey statistics. What it holds is also the style
// of every new tool. One process-wide bar.
class ovToolBar_MTProperty : public ovRibbonBase
{
    Q_OBJECT
public:
    static ovToolBar_MTProperty* instance();
    ~ovToolBar_MTProperty() override;

    QColor fillColor() const { return m_fillColor; }
    QColor borderColor() const { return m_borderColor; }
    // The pen-size box's number; 2 when it reads 0 or no number.
    double penSize() const;
    int penStyleIndex() const;
    double penSizeMember() const { return m_penSize; }
    QList<ovMTBase*> selectedTools() const { return m_selected; }

    void saveSettings() override;
    void restoreSettings() override;

    // Colour choices go through this so tests answer them; empty runs the colour dialog.
    // Returns false when cancelled.
    static std::function<bool(QColor& colour)> colourPrompt;
    static std::function<void(const QString& title, const QString& text)> warningPrompt;

    // The form.
    QGridLayout* gridLayout = nullptr;
    QFrame* frame = nullptr;
    ovFlowLayout* layoutTop = nullptr;
    QToolButton* tb_icon = nullptr;
    QToolButton* tb_usage = nullptr;
    QSpinBox* spin_fillColorAlpha = nullptr;
    QFrame* line = nullptr;
    QLabel* label_3 = nullptr;
    QComboBox* cb_penSize = nullptr;
    QComboBox* cb_penStyle = nullptr;
    QToolButton* tb_colorBorder = nullptr;
    QToolButton* tb_colorFill = nullptr;
    QFrame* line_2 = nullptr;
    QLabel* label_2 = nullptr;
    QSpinBox* spin_opacity = nullptr;
    QFrame* line_7 = nullptr;
    QLabel* label_4 = nullptr;
    QComboBox* cb_fontSize = nullptr;
    QFrame* line_3 = nullptr;
    QFrame* frame_coords = nullptr;
    QFrame* frame_size = nullptr;
    QHBoxLayout* layoutForCoord = nullptr;
    QLabel* label_5 = nullptr;
    QDoubleSpinBox* spin_x = nullptr;
    QLabel* label_6 = nullptr;
    QDoubleSpinBox* spin_y = nullptr;
    QLabel* label_7 = nullptr;
    QDoubleSpinBox* spin_w = nullptr;
    QToolButton* tb_link = nullptr;
    QLabel* label_8 = nullptr;
    QDoubleSpinBox* spin_h = nullptr;
    QLabel* label_statistics = nullptr;

public slots:
    void slotSetProcessingImage(ovImage* image) override;
    void slotRemoveVImage(ovImage* image) override;
    void slotSetMTSelected(ovMTBase* tool) override;
    // A shown tool was deleted (re-mapping, Clear All, another template): show what is left.
    void slotHeldToolDeleted();
    void getPropertyFromMT(ovMTBase* tool);
    void setFontSize(ovMTBase* tool);
    void slotUpdateItemProperty(ovMTBase* tool);
    void slotMouseMoved(ovMTBase* tool, QPointF position);

    void slotChangeBorderColor();
    void slotChangeFillColor();
    void slotchangeFillAlpha();
    void slotShowMTUsage();
    void slotChangePenSizeText(const QString& text);
    void slotChangePenSize();
    void slotChangePenStyle();
    void slotChangeOpacity();
    void slotChangeCenterPos();
    void slotChangeSize();
    void slotChangeFontSize();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ovToolBar_MTProperty(QWidget* parent = nullptr);
    void setupUi();
    void retranslateUi();
    void setBorderColorButton(const QColor& colour);
    void setFillColorButton(const QColor& colour);
    void setPenSizeBox(double value);
    void setSizeBoxes(double width, double height);
    void setPositionBoxes(double x, double y);
    void blockControlSignals(bool block);
    void showGeometry(ovMTBase* tool);
    void showStatistics(ovMTBase* tool);
    void showEditedTool(QWidget* editing);
    // The selected tools that lie on the image worked on.
    QList<ovMTBase*> shownSelection() const;
    // The position, size and statistics of the selection, shown while something is selected.
    void setGeometryShown(bool shown);
    // Gives the bar the rows its controls take at its width.
    void fitHeight();
    // The template lock: true (logged) when one of the tools lies on a template while no
    // administrator is logged in. The bar then shows the tool as it still is again, so no box
    // keeps a value that was not given to the tool.
    bool refusedOnLockedTemplate(const QList<ovMTBase*>& tools);

    // Tools deleted while the bar shows them (re-inspection, Clear All, another template) drop out.
    ovHeldTools m_selected;
    QColor m_fillColor;
    QColor m_borderColor;
    double m_penSize = 1.0;
};
