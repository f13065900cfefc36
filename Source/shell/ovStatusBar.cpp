#include "shell/ovStatusBar.h"

#include <QEvent>
#include <QPointer>

ovStatusBar* ovStatusBar::instance()
{
    // The main window takes ownership once it installs the bar.
    static QPointer<ovStatusBar> bar;
    if (!bar)
        bar = new ovStatusBar;
    return bar;
}

QString ovStatusBar::styleForLevel(int level)
{
    switch (level)
    {
    case 1:
        return QStringLiteral("background-color:rgb(36,36,36);color:rgb(255,255,255)");
    case 2:
        return QStringLiteral("background-color:rgb(128,0,0);color:rgb(255,255,255)");
    case 4:
        return QStringLiteral("background-color:rgb(0,122,204); color:rgb(255,255,255)");
    default:
        return QString();
    }
}

void ovStatusBar::showLogMessage(const QString& message, int level)
{
    const QString style = styleForLevel(level);
    if (style.isEmpty())
        return;
    setStyleSheet(style);
    showMessage(message);
}

int ovStatusBar::itemHeight() const
{
    return fontMetrics().height();
}

QSize ovStatusBar::sizeHint() const
{
    // The bar's own layout puts 3 px above the line and 2 px below it.
    return QSize(QStatusBar::sizeHint().width(), itemHeight() + 5);
}

QSize ovStatusBar::minimumSizeHint() const
{
    return QSize(QStatusBar::minimumSizeHint().width(), itemHeight() + 5);
}

void ovStatusBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        clearMessage();
    QStatusBar::changeEvent(event);
}
