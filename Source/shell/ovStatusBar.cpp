#include "shell/ovStatusBar.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "image/ovImage.h"

#include "base/ovLog.h"
#include "base/ovStoreFaults.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

ovStatusLabel::ovStatusLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QSize ovStatusLabel::minimumSizeHint() const
{
    // A few letters and the ellipsis: beside another line it gives way instead of running over it.
    const QSize whole = QLabel::minimumSizeHint();
    return QSize(std::min(whole.width(), fontMetrics().horizontalAdvance(QStringLiteral("MMMM\u2026"))),
                 whole.height());
}

void ovStatusLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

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
        bar->followImportRefusals();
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
    auto* notice = new ovStatusLabel(this);
    notice->setObjectName(QStringLiteral("storeFault"));
    notice->setStyleSheet(lastingLineStyle());
    notice->setMaximumHeight(itemHeight());
    addPermanentWidget(notice);
    m_storeFault = notice;
    showStoreFaults();
    connect(ovStoreFaults::instance(), &ovStoreFaults::sigStoreFaultsChanged, this, &ovStatusBar::showStoreFaults);
}

void ovStatusBar::showStoreFaults()
{
    if (!m_storeFault)
        return;
    const QList<ovStoreFault> faults = ovStoreFaults::faults();
    m_storeFault->setVisible(!faults.isEmpty());
    m_storeFault->setToolTip(storeFaultDetails(faults));
    if (faults.isEmpty())
    {
        m_storeFault->setText(QString());
        return;
    }
    const QString first = faults.first().notice ? faults.first().notice() : QString();
    m_storeFault->setText(faults.size() > 1 ? tr("%1 (and %2 more)").arg(first).arg(faults.size() - 1) : first);
    fitPermanentLines();
}

QString ovStatusBar::storeFaultDetails(const QList<ovStoreFault>& faults)
{
    // Each fault whole: what is not written, why (in the user's language), and the store's own
    // words on a line of their own.
    QStringList parts;
    for (const ovStoreFault& fault : faults)
    {
        QStringList lines;
        if (fault.notice)
            lines << fault.notice();
        if (fault.cause)
            lines << fault.cause();
        if (!fault.detail.isEmpty())
            lines << fault.detail;
        parts << lines.join(QLatin1Char('\n'));
    }
    return parts.join(QStringLiteral("\n\n"));
}

void ovStatusBar::fitPermanentLines()
{
    // The notice and the refused files' line share the bar beside the message: each may take up
    // to two fifths of it and is cut short with "..." past that, the whole text in its tooltip.
    const int widest = std::max(width() * 2 / 5, 80);
    for (ovStatusLabel* line : {m_storeFault.data(), m_refusals.data()})
        if (line)
            line->setMaximumWidth(widest);
}

void ovStatusBar::resizeEvent(QResizeEvent* event)
{
    fitPermanentLines();
    QStatusBar::resizeEvent(event);
}

void ovStatusBar::followImportRefusals()
{
    // The lines of the files that were loaded follow those of the refused ones at once and
    // replace them: what was refused is summed up beside them, where it stays in sight.
    auto* summary = new ovStatusLabel(this);
    summary->setObjectName(QStringLiteral("importRefusals"));
    summary->setStyleSheet(lastingLineStyle());
    summary->setMaximumHeight(itemHeight());
    m_refusals = summary;
    summary->setCursor(Qt::PointingHandCursor);
    summary->installEventFilter(this);
    summary->hide();
    addPermanentWidget(summary);
    connect(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigImportEnded, summary,
            [summary](int fileCount, const QStringList& paths, const QStringList& causes) {
                const QString line = refusalSummary(fileCount, paths, causes);
                summary->setVisible(!line.isEmpty());
                summary->setText(line);
                QStringList details;
                const int refused = int(std::min(paths.size(), causes.size()));
                for (int i = 0; i < refused && i < kDetailLines; ++i)
                    details << tr("%1: %2").arg(paths.at(i), causes.at(i));
                if (refused > kDetailLines)
                    details << tr("and %1 more").arg(refused - kDetailLines);
                // The line may be cut short beside the store's notice: the tooltip holds it whole.
                summary->setToolTip(line + QStringLiteral("\n\n") + details.join(QLatin1Char('\n')));
                if (!line.isEmpty())
                    ovLog::log(line + QLatin1Char('\n') + details.join(QLatin1Char('\n')), 0);
            });
}

QString ovStatusBar::refusalSummary(int fileCount, const QStringList& paths, const QStringList& causes)
{
    const int refused = int(std::min(paths.size(), causes.size()));
    if (refused <= 0)
        return QString();
    if (refused == 1 && fileCount <= 1)
        return tr("%1 was not loaded: %2").arg(QFileInfo(paths.first()).fileName(), causes.first());
    QStringList named;
    for (int i = 0; i < refused && i < kSummaryNames; ++i)
        named << tr("%1: %2").arg(QFileInfo(paths.at(i)).fileName(), causes.at(i));
    if (refused > kSummaryNames)
        named << tr("and %1 more").arg(refused - kSummaryNames);
    return tr("%1 of the %2 files chosen were not loaded: %3")
        .arg(refused)
        .arg(std::max(fileCount, refused))
        .arg(named.join(QStringLiteral("; ")));
}

QString ovStatusBar::lastingLineStyle()
{
    // Set off from the message before it and from each other, in the refusal's colours.
    return styleForLevel(2) + QStringLiteral(";padding:0px 6px;border-left:1px solid rgb(255,255,255)");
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
    // A click puts the summary of refused files away once it has been read.
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("importRefusals") &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        if (auto* label = qobject_cast<QLabel*>(watched))
            label->hide();
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance())
        ++m_languageTurns;
    return QStatusBar::eventFilter(watched, event);
}

void ovStatusBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        // The notice lasts while its store cannot write: it is said again in the new language.
        // The refused files' line tells of an import made in the language before, whose causes
        // were said in it: it goes, as the log line of that time does.
        showStoreFaults();
        if (m_refusals)
            m_refusals->hide();
        const bool loggedShown = !m_logged.isEmpty() && currentMessage() == m_logged;
        if (!loggedShown || m_loggedTurns != m_languageTurns)
        {
            m_logged.clear();
            clearMessage();
        }
    }
    QStatusBar::changeEvent(event);
}
