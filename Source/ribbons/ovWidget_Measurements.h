#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include "mtbase/ovMTUsage.h"

class QGridLayout;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The column of measurement-tool buttons at the left of the work area. A click asks the display
// framework to draw a tool of the button's type with the button's usage, a second click cancels
// it; when a drawing ends the button is released, or in continuous mode the next tool of the
// same kind is started at once. Drawing on a template needs an administrator. Where the work area
// is too low for one column of buttons (a small screen, the bottom dock open) the buttons run on
// into a second and further columns, so that every one of them stays in reach.
class ovWidget_Measurements : public QWidget
{
    Q_OBJECT
public:
    explicit ovWidget_Measurements(QWidget* parent = nullptr);
    ~ovWidget_Measurements() override;

    void loadDrawingMode();
    void saveDrawingMode();
    bool drawingMode() const { return m_drawContinuously; }
    void setDrawingMode(bool continuous) { m_drawContinuously = continuous; }
    // Every button in creation order, Settings last.
    QList<QToolButton*> buttons() const { return m_buttons; }

    // The form.
    QVBoxLayout* verticalLayout = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    // The buttons, top to bottom and then column by column.
    QGridLayout* buttonGrid = nullptr;
    // How many columns the buttons take now.
    int columnCount() const { return m_columns; }

signals:
    void sigDrawMeasurementTool(int type, MT_USAGE usage);
    void sigRemoveDrawingMT();

public slots:
    void slotMTDrawingFinished(int type, bool finishDrawing = false);
    void slotDrawButtonClicked();
    void slotSettingsButtonClicked();

protected:
    virtual void buildButtons();
    virtual void unusedHook() {}
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    QToolButton* addToolButton(int type, const QString& name, bool checkable);
    // Places the buttons in as few columns as the panel's height allows and fixes the panel's
    // width to them.
    void arrangeButtons();

    QList<QToolButton*> m_buttons;
    bool m_drawContinuously = false;
    int m_columns = 0;
    int m_rows = 0;
    // The usage of the button that started the drawing of each type, so a continuous restart
    // draws the same kind of tool again (an alignment rectangle stays an alignment rectangle).
    QHash<int, int> m_startedUsage;
};
