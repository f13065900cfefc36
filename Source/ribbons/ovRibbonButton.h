#pragma once

#include <QToolButton>

// A tool button of a ribbon: icon above its label, the label broken onto two lines when it is
// too wide for the button on one, so that a narrow window keeps every label whole instead of
// squeezing the buttons until their texts are cut ("Cap...age"). text() stays the label as
// given; only what is drawn and the size asked for take the two lines.
class ovRibbonButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ovRibbonButton(QWidget* parent = nullptr);

    // The label as drawn: `text` itself when it fits on one line within `oneLineWidth` pixels
    // or has no space to break at; otherwise broken at the space that makes the longer of the
    // two lines shortest.
    static QString wrappedLabel(const QString& text, const QFontMetrics& metrics, int oneLineWidth);
    QString shownLabel() const;

    QSize sizeHint() const override;

    // Labels wider than this on one line go onto two lines (the buttons' minimum width less
    // the frame).
    static const int kOneLineWidth = 56;

protected:
    void paintEvent(QPaintEvent* event) override;
};
