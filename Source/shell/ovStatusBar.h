#pragma once

#include <QStatusBar>
#include <QString>

// The main window's status bar; the log hub's levels 1, 2 and 4 are shown here.
class ovStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    static ovStatusBar* instance();

    // The style sheet a log level gives the bar, or an empty text for levels it ignores.
    static QString styleForLevel(int level);

    // Shows the message with the level's colours, without time-out. Other levels change nothing.
    void showLogMessage(const QString& message, int level);

    // One line of text high, whatever it shows: a widget added later (the inspection's progress)
    // is fitted into the line instead of making it taller, so the view above keeps its size.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height a widget placed on the bar may take.
    int itemHeight() const;

protected:
    // A line written in the language before a change is not shown on in the new one; one written
    // after the change (the start's own lines, in the language the start restored) stays.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ovStatusBar();
    void followPictureShowing();
    void followStoreFaults();
    void followMessage(const QString& shown);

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
