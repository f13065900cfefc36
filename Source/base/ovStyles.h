#pragma once

#include <QBrush>
#include <QObject>
#include <QString>

// The style sheets that give the program its dark look, and the background brush of the
// image scenes. Each accessor returns a fresh text and keeps no state.
class ovStyles : public QObject
{
    Q_OBJECT
public:
    static ovStyles* instance();
    int styleMode() const { return m_styleMode; }

    static QString widgetStyle();
    static QString dockWidgetStyle();
    static QString windowTabStyle();
    static QString groupBoxStyle();
    static QString sliderStyle();
    static QString doubleSpinBoxStyle();
    static QString lineEditStyle();
    static QString pushButtonStyle();
    static QString checkBoxStyle();
    static QString smallGroupBoxStyle();
    static QString toolButtonStyle();
    static QString treeListStyle();
    static QString tabWidgetStyle();
    static QString splitterHandleHeightStyle();
    static QString splitterHandleWidthStyle();
    static QString dialogWidgetStyle();
    // The main window's sheet: the widget, dock, tab, group box, slider, spin box and line edit rules.
    static QString windowStyle();
    static QBrush sceneBackgroundBrush();

private:
    ovStyles() = default;
    int m_styleMode = 1;
};

