/*
 * Gives assistant panels their shared window flag and dark colours; what they contain is left to
 * the derived classes.
 */
#include "shell/ovAssistantBase.h"

ovAssistantBase::ovAssistantBase(QWidget* parent) : QWidget(parent)
{
    // The stay-on-top hint alone keeps the assistant an ordinary child of its view.
    setWindowFlags(Qt::WindowStaysOnTopHint);
    // The sheet also applies to child widgets, so derived panels need no colours of their own. The
    // general QWidget rule stands first because, between equally specific rules, the later one
    // wins.
    setStyleSheet(QStringLiteral(
        "QWidget {background-color:rgb(50,48,48)}QPushButton {color: rgb(225, 225, 225); background-color: rgb(36, 36, "
        "36);  border-color:#606060;}QTreeWidget,QListWidget {background-color:rgb(24,24,24); border: 0px solid "
        "#363636;}QTreeView:item,QListWidget:item {color : rgb(128,128,128); padding : "
        "1px;}QTreeView:item:selected,QListWidget:item:selected {background-color : rgb(120,50,50); color:white; "
        "font:bold; padding : 1px;  border-radius: 3px;}QGroupBox {border:1px solid; border-color:#454545; "
        "margin-top:1ex; font-size:9pt bold; color:#808080}QGroupBox::title {subcontrol-origin: margin; "
        "subcontrol-position: top center; padding: 0px 0px; }"));
}
