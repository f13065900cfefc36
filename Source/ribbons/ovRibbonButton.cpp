/*
 * Draws a tool button whose label may take two lines while the stored text stays as it is. Both
 * the size asked for and the painting go through shownLabel(), so the room and the drawn text
 * agree.
 */
#include "ribbons/ovRibbonButton.h"

#include <QFontMetrics>
#include <QStyleOptionToolButton>
#include <QStylePainter>

ovRibbonButton::ovRibbonButton(QWidget* parent) : QToolButton(parent) {}

QString ovRibbonButton::wrappedLabel(const QString& text, const QFontMetrics& metrics, int oneLineWidth)
{
    if (text.contains(QLatin1Char('\n')) || metrics.horizontalAdvance(text) <= oneLineWidth)
        return text;
    int best = -1;
    int bestWidth = 0;
    for (int i = text.indexOf(QLatin1Char(' ')); i >= 0; i = text.indexOf(QLatin1Char(' '), i + 1))
    {
        const int width =
            qMax(metrics.horizontalAdvance(text.left(i)), metrics.horizontalAdvance(text.mid(i + 1)));
        // At 5 pixels a character "Load Raw Image" is 70 wide: breaking after "Load" leaves a
        // longer line of 45, after "Raw" one of 40, so the second wins. A tie keeps the earlier
        // space.
        if (best < 0 || width < bestWidth)
        {
            best = i;
            bestWidth = width;
        }
    }
    if (best < 0)
        return text;
    return text.left(best) + QLatin1Char('\n') + text.mid(best + 1);
}

QString ovRibbonButton::shownLabel() const
{
    if (toolButtonStyle() != Qt::ToolButtonTextUnderIcon)
        return text();
    return wrappedLabel(text(), fontMetrics(), kOneLineWidth);
}

QSize ovRibbonButton::sizeHint() const
{
    QSize size = QToolButton::sizeHint();
    const QString shown = shownLabel();
    if (shown == text())
        return size;
    // The base measured the label on one line: swap in the two lines' box.
    const QFontMetrics metrics = fontMetrics();
    const QSize one = metrics.size(Qt::TextShowMnemonic, text());
    const QSize two = metrics.size(Qt::TextShowMnemonic, shown);
    const int icon = iconSize().width();
    // With a 24 pixel icon and a label 72 wide on one line but 40 on two, the width shrinks by 32.
    // The icon's width is the floor on both sides.
    size.rwidth() += qMax(icon, two.width()) - qMax(icon, one.width());
    size.rheight() += two.height() - one.height();
    return size;
}

void ovRibbonButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text = shownLabel();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
