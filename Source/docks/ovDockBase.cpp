/*
 * Turns Qt's show and close events into sigShow and stores a display name as a dynamic property. A
 * subclass that overrides either handler has to call this one, or sigShow is not emitted.
 */
#include "docks/ovDockBase.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QVariant>

namespace {
const char* const kDisplayName = "DisplayName";
}

ovDockBase::ovDockBase(const QString& title, QWidget* parent, Qt::WindowFlags flags) : QDockWidget(title, parent, flags)
{}

ovDockBase::ovDockBase(QWidget* parent, Qt::WindowFlags flags) : QDockWidget(parent, flags) {}

ovDockBase::~ovDockBase() = default;

void ovDockBase::setDisplayName(const QString& name)
{
    setProperty(kDisplayName, name);
}

QString ovDockBase::displayName() const
{
    // Without a stored name the property is an invalid QVariant, which converts to an empty
    // string.
    return property(kDisplayName).toString();
}

void ovDockBase::closeEvent(QCloseEvent* event)
{
    // The close stays accepted; QDockWidget's own handler adds nothing the program needs.
    event->accept();
    emit sigShow(false);
}

void ovDockBase::showEvent(QShowEvent* event)
{
    Q_UNUSED(event);
    emit sigShow(true);
}
