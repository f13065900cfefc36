/*
 * Wraps an ovWidget_ImageProcessing panel in a dock without margins and keeps the dock's title in
 * the current language.
 */
#include "docks/ovDock_ImageFilters.h"

#include "filters/ovWidget_ImageProcessing.h"

#include <QEvent>
#include <QVBoxLayout>

ovDock_ImageFilters::ovDock_ImageFilters(QWidget* parent) : ovDockBase(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovDock_ImageFilters"));
    resize(270, 482);
    setWindowTitle(tr("Image Filters"));
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(0);
    // Zero margins let the panel fill the dock up to its edges.
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new ovWidget_ImageProcessing(content);
    layout->addWidget(m_panel);
    setWidget(content);
}

void ovDock_ImageFilters::showEvent(QShowEvent* event)
{
    ovDockBase::showEvent(event);
}

void ovDock_ImageFilters::changeEvent(QEvent* event)
{
    // The title was translated once in the constructor, so a language change has to set it again.
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Image Filters"));
    ovDockBase::changeEvent(event);
}
