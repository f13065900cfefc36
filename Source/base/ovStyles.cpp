/*
 * Supplies Qt style sheet fragments for a dark interface and the brush behind image scenes. The
 * fragments are constant texts; two accessors build on others: one passes the base widget sheet
 * on, the other joins seven fragments into a window's sheet. Several fragments use the same
 * selectors with different values, so where they are joined, or set on nested widgets, order and
 * nesting decide which look wins.
 */
#include "base/ovStyles.h"

ovStyles* ovStyles::instance()
{
    static ovStyles* styles = new ovStyles;
    return styles;
}

QString ovStyles::widgetStyle()
{
    // A type selector in Qt matches subclasses too, so the QWidget colours reach the controls
    // below the widget that carries this sheet, until a later or more specific rule replaces them.
    return QStringLiteral("* {font : 9pt \"Microsoft Yahei\" }QWidget {background-color:rgb(48,48,48); color:rgb(156,156,156);border-color:rgb(255,0,0);}QWidget:disabled {color:#606060}");
}

QString ovStyles::dockWidgetStyle()
{
    // The two icons come from the Qt resource system (":/"), so renaming or moving them in the
    // resources must be matched here.
    return QStringLiteral("QDockWidget {border: 0px;background-color:rgb(48,48,48); \t\ttitlebar-close-icon: url(:/ORVI/Icons/close_window.png); \t\ttitlebar-normal-icon: url(:/ORVI/Icons/restore_window.png);\t\t}QDockWidget::title { background-color:rgb(26,26,26);text-align: left; padding-left: 5px; height:2px;}");
}

QString ovStyles::windowTabStyle()
{
    return QStringLiteral("QTabWidget::pane {background-color:rgb(64,64,64); border-bottom: 1px solid #A0A0A0; margin-bottom:-1px}QTabBar::tab {background-color: rgb(30,30,30); color:rgb(128,128,128); border:1px solid #323232; border-top:1px solid #A0A0A0; padding-left: 8px; padding-right:8px; padding-top:2px;padding-bottom:2px }QTabBar::tab::hover {background: rgb(64,64,64);}QTabBar::tab:selected {background-color: rgb(36,36,36); color:rgb(255,255,255); border: 1px solid #A0A0A0;}");
}

QString ovStyles::groupBoxStyle()
{
    // The title is placed in the margin, so the 5ex top margin is what makes room for it above the
    // frame.
    return QStringLiteral("QGroupBox {border:1px solid; border-color:rgb(60,60,60); margin-top:5ex;}QGroupBox::title {subcontrol-origin: margin; subcontrol-position: top left; padding: 0px 3px;}QGroupBox::indicator:disabled {background:#606060;}");
}

QString ovStyles::sliderStyle()
{
    // The negative margin lets the handle reach beyond the thin groove: 1px plus 4px above and 4px
    // below makes it 9px tall. The selectors name horizontal sliders only; a vertical one gets
    // nothing from here.
    return QStringLiteral("QSlider::groove:horizontal {border: 0px solid #404060;height: 1px; background: #707070}QSlider::handle:horizontal {background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #b4b4b4, stop:1 #8f8f8f); border: 1px solid #5c5c5c;width: 18px; margin: -4px 0; border-radius: 3px;}QSlider::handle:horizontal:disabled{background: #101010; }");
}

QString ovStyles::doubleSpinBoxStyle()
{
    // Covers QSpinBox as well as QDoubleSpinBox. Neither class derives from the other, so each
    // needs rules of its own.
    return QStringLiteral("QDoubleSpinBox {border:1px solid; border-color:rgb(60,60,60);}QDoubleSpinBox::up-button,QDoubleSpinBox::down-button {width:20px}QSpinBox {border:1px solid; border-color:rgb(60,60,60);}QSpinBox::up-button,QSpinBox::down-button {width:20px}QSpinBox::disabled {color:#808080;}");
}

QString ovStyles::lineEditStyle()
{
    return QStringLiteral("QLineEdit {background-color:rgb(64,64,64); border:1px solid; border-color:rgb(60,60,60);}QLineEdit:disabled {background-color:(0,0,0);} ");
}

QString ovStyles::pushButtonStyle()
{
    return QStringLiteral("QPushButton * {background-color:rgb(84,84,84);}QPushButton::checked {background-color:rgb(96,96,96); color:rgb(255,255,255);border:none; font: bold}");
}

QString ovStyles::checkBoxStyle()
{
    return QStringLiteral("QCheckBox {}QCheckBox::indicator::unchecked {background-color:#808080;}QCheckBox::indicator::checked {background-color:#00A000;}QCheckBox::indicator:disabled {background:#303030;color:#454545;}");
}

QString ovStyles::smallGroupBoxStyle()
{
    // Uses the same selectors as groupBoxStyle(). Set on a group box itself, it wins over a sheet
    // inherited from the window, as Qt prefers the widget's own.
    return QStringLiteral("QGroupBox {border:1px solid; border-color:#454545; margin-top:3ex; font-size:8pt; color:#808080}QGroupBox::title {subcontrol-origin: margin; subcontrol-position: top center; padding: 0px 0px; }QGroupBox::indicator::unchecked {background-color:#808080;}QGroupBox::indicator::checked {background-color:#00A000;}QGroupBox::indicator:disabled {background:#303030;color:#454545;}");
}

QString ovStyles::toolButtonStyle()
{
    return QStringLiteral("QToolButton {color: rgb(255, 255, 255); background-color: rgb(48, 48, 48);border-style:insert; font:10px;}QToolButton:checked {background-color:rgb(9,84,186);border-style:insert}QToolButton:hover {background-color:rgb(9,84,186);}");
}

QString ovStyles::treeListStyle()
{
    // The QMenu rules are here because a menu created as a child of the list inherits the list's
    // sheet. QTreeView::item also matches QTreeWidget, which derives from it.
    return QStringLiteral("QTreeWidget,QListWidget {background-color:rgb(24,24,24); border: 1px solid #363636;}QHeaderView:section { background-color: rgb(24,24,24);  color:rgb(255,255,255); padding : 2px;}QTreeView::item,QListWidget::item {color : rgb(255,255,255); padding : 1px;}QTreeView::item:selected{background-color : rgb(120,50,50); color:white; font:bold; padding : 1px;  border-radius: 3px;}QListWidget::item:selected {background-color : rgb(120,50,50); color:white; font:bold; padding : 1px;  border-radius: 3px;}QMenu {background-color: rgb(64,64,64); color : rgb(255,255,255);}QMenu::item {padding:2px 25px 2px 20px; border:1px solid transparent;}QMenu::item:selected{background-color:#646464}");
}

QString ovStyles::tabWidgetStyle()
{
    // Shares its selectors with windowTabStyle(), so joining the two would let the later one
    // override the earlier.
    return QStringLiteral("QTabWidget::pane {background-color:rgb(64,64,64); border: 1px solid #404040; margin-bottom:1px}QTabBar::tab {background-color: rgb(37,37,37); color:rgb(128,128,128); border:1px solid #323232; padding-left: 26px; padding-right:26px; padding-top:2px;padding-bottom:2px }QTabBar::tab::hover {background: rgb(31,31,31);}QTabBar::tab:selected {background-color: rgb(9,84,186); color:rgb(255,255,255); border: 0px solid #804040;}");
}

QString ovStyles::splitterHandleHeightStyle()
{
    // Height is the thickness of the handle in a vertical splitter, whose parts lie one above the
    // other.
    return QStringLiteral("QSplitter::handle {height: 1px;background-color : rgb(48, 48, 48); color: rgb(24,24,24);}");
}

QString ovStyles::splitterHandleWidthStyle()
{
    // Width is the thickness in a horizontal splitter, whose parts lie side by side. The selector
    // names no orientation, so the caller picks the matching sheet.
    return QStringLiteral("QSplitter::handle {width:1px;background-color : rgb(48, 48, 48); color: rgb(24,24,24);}");
}

QString ovStyles::dialogWidgetStyle()
{
    return widgetStyle();
}

QString ovStyles::windowStyle()
{
    // The widget rules must come first: QWidget and, say, QGroupBox selectors weigh the same, so
    // the later one wins. Put last, the general colours would replace the special ones.
    return widgetStyle() + dockWidgetStyle() + windowTabStyle() + groupBoxStyle() + sliderStyle() +
           doubleSpinBoxStyle() + lineEditStyle();
}

QBrush ovStyles::sceneBackgroundBrush()
{
    // A dense pattern is not a solid fill: the small gaps between its dots let whatever was
    // painted beneath show through.
    return QBrush(QColor(29, 29, 29), Qt::Dense1Pattern);
}
