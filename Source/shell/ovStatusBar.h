#pragma once

#include "base/ovStoreFaults.h"

#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QString>
#include <QStringList>

// A line that lasts on the status bar: cut short with "..." when the bar is too narrow for it,
// so that two of them side by side never run over each other.
class ovStatusLabel : public QLabel
{
public:
    explicit ovStatusLabel(QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The main window's status bar; the log hub's levels 1, 2 and 4 are shown here.
class ovStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    static ovStatusBar* instance();

    // The style sheet a log level gives the bar, or an empty text for levels it ignores.
    static QString styleForLevel(int level);
    // The style of the lines that last beside the message (a store's notice, the refused files).
    static QString lastingLineStyle();

    // Shows the message with the level's colours, without time-out. Other levels change nothing.
    void showLogMessage(const QString& message, int level);

    // One line of text high, whatever it shows: a widget added later (the inspection's progress)
    // is fitted into the line instead of making it taller, so the view above keeps its size.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height a widget placed on the bar may take.
    int itemHeight() const;

    // The line that sums up the files an import by the window refused; it stays until the next
    // such import ends, or until it is clicked.
    static QString refusalSummary(int fileCount, const QStringList& paths, const QStringList& causes);
    static constexpr int kSummaryNames = 3;
    static constexpr int kDetailLines = 20;
    // The tooltip of the store-fault notice: every fault with its cause and the store's own words.
    static QString storeFaultDetails(const QList<ovStoreFault>& faults);

protected:
    // A line written in the language before a change is not shown on in the new one; one written
    // after the change (the start's own lines, in the language the start restored) stays.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ovStatusBar();
    void followPictureShowing();
    void followStoreFaults();
    void followImportRefusals();
    void followMessage(const QString& shown);
    void showStoreFaults();
    void fitPermanentLines();

    QPointer<ovStatusLabel> m_storeFault;
    QPointer<ovStatusLabel> m_refusals;

    QString m_busyLine;
    // The log hub's last line and its level. A status tip, a menu or the busy line cover it for
    // a moment and take its colours with them; it comes back when they go, so the cause of a
    // refusal stays where the user looks.
    QString m_logged;
    int m_loggedLevel = 0;
    bool m_restoring = false;
    // Counts the translators put in or taken out; the logged line keeps the count of its time.
    int m_languageTurns = 0;
    int m_loggedTurns = 0;
};
