#pragma once

#include <QDockWidget>
#include <QMap>
#include <QSize>
#include <functional>

class ovMTBase;
class ovMTParaBase;
class QGridLayout;
class QVBoxLayout;

// The small floating panel inside the main image view in which the parameters of a tool are
// tuned while looking at the image. It hosts one parameter panel at a time, never docks into
// a main window, can be dragged inside the view and keeps to the view's right and bottom edges
// when the view is resized.
class ovMTParaDlg : public QDockWidget
{
    Q_OBJECT
public:
    // Builds the parameter panel of a tool type (the tool classes with a panel register it).
    using PanelMaker = std::function<ovMTParaBase*(ovMTBase* tool, QWidget* parent)>;
    static void registerPanel(int typeId, const PanelMaker& maker);

    explicit ovMTParaDlg(QWidget* parent);
    ~ovMTParaDlg() override;

    void setMeasurementTool(ovMTBase* tool);
    ovMTParaBase* panel() const { return m_panel; }

    void setVisible(bool visible) override;

public slots:
    void slotViewResized(QSize newSize, QSize oldSize);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setupUi();
    void retranslateUi();

    QWidget* m_widget = nullptr;
    QVBoxLayout* m_verticalLayout = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    int m_pressX = 0;
    int m_pressY = 0;
    bool m_dragging = false;
    ovMTParaBase* m_panel = nullptr;
};
