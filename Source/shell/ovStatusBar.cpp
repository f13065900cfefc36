#include "shell/ovStatusBar.h"

#include "core/ovCore_PictureShowing.h"
#include "image/ovImage.h"

#include "base/ovLog.h"
#include "base/ovStoreFaults.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

ovStatusBar::ovStatusBar()
{
    // Translators are put in before the window's widgets hear of it (their change events are
    // posted): the application's own event tells when the language really turned.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    connect(this, &QStatusBar::messageChanged, this, &ovStatusBar::followMessage);
}

ovStatusBar* ovStatusBar::instance()
{
    // The main window takes ownership once it installs the bar.
    static QPointer<ovStatusBar> bar;
    if (!bar)
    {
        bar = new ovStatusBar;
        bar->followPictureShowing();
        bar->followStoreFaults();
    }
    return bar;
}

void ovStatusBar::followPictureShowing()
{
    // A large picture read or drawn beside the window: a busy bar and a line say so until it is
    // shown, while the window keeps answering.
    auto* busy = new QProgressBar(this);
    busy->setObjectName(QStringLiteral("pictureBusy"));
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumWidth(120);
    busy->setMaximumHeight(itemHeight());
    busy->hide();
    addPermanentWidget(busy);
    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    connect(showing, &ovCore_PictureShowing::sigShowingStarted, this, [this, busy] {
        busy->show();
        m_busyLine = tr("Preparing the picture...");
        showMessage(m_busyLine);
    });
    connect(showing, &ovCore_PictureShowing::sigShowingFinished, this, [this, busy] {
        busy->hide();
        // Only our own line goes: a message shown meanwhile stays.
        if (!m_busyLine.isEmpty() && currentMessage() == m_busyLine)
            clearMessage();
        m_busyLine.clear();
    });
}

void ovStatusBar::followStoreFaults()
{
    // A store that cannot write stays in sight beside the lines that come and go: on a running
    // line the next inspection's line would hide it within a second.
    auto* notice = new QLabel(this);
    notice->setObjectName(QStringLiteral("storeFault"));
    notice->setStyleSheet(styleForLevel(2));
    notice->setMaximumHeight(itemHeight());
    notice->setTextFormat(Qt::PlainText);
    addPermanentWidget(notice);
    const auto show = [notice](const QStringList& faults) {
        notice->setVisible(!faults.isEmpty());
        notice->setText(faults.value(0) +
                        (faults.size() > 1 ? QStringLiteral(" (+%1)").arg(faults.size() - 1) : QString()));
        notice->setToolTip(faults.join(QLatin1Char('\n')));
    };
    show(ovStoreFaults::current());
    connect(ovStoreFaults::instance(), &ovStoreFaults::sigStoreFaultsChanged, notice, show);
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
    m_logged = message;
    m_loggedLevel = level;
    m_loggedTurns = m_languageTurns;
    setStyleSheet(style);
    showMessage(message);
}

void ovStatusBar::followMessage(const QString& shown)
{
    if (m_restoring)
        return;
    if (!m_logged.isEmpty() && shown == m_logged)
    {
        setStyleSheet(styleForLevel(m_loggedLevel));
        return;
    }
    if (shown.isEmpty() && !m_logged.isEmpty())
    {
        m_restoring = true;
        setStyleSheet(styleForLevel(m_loggedLevel));
        showMessage(m_logged);
        m_restoring = false;
        return;
    }
    // A status tip or a line of the bar's own is no refusal: it is shown plainly.
    setStyleSheet(styleForLevel(1));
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

bool ovStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance())
        ++m_languageTurns;
    return QStatusBar::eventFilter(watched, event);
}

void ovStatusBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        const bool loggedShown = !m_logged.isEmpty() && currentMessage() == m_logged;
        if (!loggedShown || m_loggedTurns != m_languageTurns)
        {
            m_logged.clear();
            clearMessage();
        }
    }
    QStatusBar::changeEvent(event);
}
