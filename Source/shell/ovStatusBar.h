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
    // A line written in the language before a change is not shown on in the new one.
    void changeEvent(QEvent* event) override;

private:
    ovStatusBar() = default;
    void followPictureShowing();
    void followStoreFaults();

    QString m_busyLine;
};
