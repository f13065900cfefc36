#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include "mtbase/ovMTUsage.h"

class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The column of measurement-tool buttons at the left of the work area. A click asks the display
// framework to draw a tool of the button's type with the button's usage, a second click cancels
// it; when a drawing ends the button is released, or in continuous mode the next tool of the
// same kind is started at once. Drawing on a template needs an administrator.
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
    QVBoxLayout* verticalLayout_2 = nullptr;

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

private:
    void setupUi();
    QToolButton* addToolButton(int type, const QString& name, bool checkable);

    QList<QToolButton*> m_buttons;
    bool m_drawContinuously = false;
    // The usage of the button that started the drawing of each type, so a continuous restart
    // draws the same kind of tool again (an alignment rectangle stays an alignment rectangle).
    QHash<int, int> m_startedUsage;
};
