/*
 * Wraps layout items into rows. Measuring and placing share one routine, arrange():
 * heightForWidth() and rowsForWidth() run it without touching the items, setGeometry() runs it to
 * place them, so the height reported for a width matches the rows later laid out. sizeHint() and
 * minimumSize() work from the items' own hints instead.
 */
#include "base/ovFlowLayout.h"

#include <QWidget>

ovFlowLayout::ovFlowLayout(QWidget* parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), m_horizontalSpacing(horizontalSpacing), m_verticalSpacing(verticalSpacing)
{}

ovFlowLayout::~ovFlowLayout()
{
    // The layout owns its items; takeAt() returns null once the list is empty, which ends the
    // loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void ovFlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int ovFlowLayout::count() const
{
    return m_items.size();
}

QLayoutItem* ovFlowLayout::itemAt(int index) const
{
    // value() gives null for an index out of range, which is how callers walking a QLayout find
    // the end.
    return m_items.value(index);
}

QLayoutItem* ovFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

Qt::Orientations ovFlowLayout::expandingDirections() const
{
    return {};
}

bool ovFlowLayout::hasHeightForWidth() const
{
    return true;
}

int ovFlowLayout::heightForWidth(int width) const
{
    // The zero height does no harm, as arrange() uses only the position and width of the
    // rectangle.
    return arrange(QRect(0, 0, width, 0), false);
}

int ovFlowLayout::rowsForWidth(int width) const
{
    int rows = 1;
    arrange(QRect(0, 0, width, 0), false, &rows);
    return rows;
}

QSize ovFlowLayout::minimumSize() const
{
    // As narrow as the widest single control: everything else can move to a row of its own.
    QSize size;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->sizeHint());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize ovFlowLayout::sizeHint() const
{
    // Everything on one row.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items)
    {
        if (item->isEmpty())
            continue;
        // Spacing goes between items only, so none is added before the first.
        if (width > 0)
            width += m_horizontalSpacing;
        width += item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void ovFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ovFlowLayout::arrange(const QRect& rect, bool apply, int* rows) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    // First the rows, then their heights, so that each control is centred in its row.
    QList<QList<QLayoutItem*>> lines;
    int x = 0;
    for (QLayoutItem* item : m_items)
    {
        if (item->isEmpty())
            continue;
        // An item wider than the row is cut to it; margins larger than the rectangle count as
        // width 0, not negative.
        const int w = qMin(item->sizeHint().width(), qMax(0, area.width()));
        // With a width of 100, spacing 6 and items of 40, 40 and 30, x reaches 86 after two; 86 +
        // 6 + 30 = 122 starts a new row.
        if (lines.isEmpty() || (x > 0 && x + m_horizontalSpacing + w > area.width()))
        {
            lines.append(QList<QLayoutItem*>());
            x = 0;
        }
        else if (x > 0)
            x += m_horizontalSpacing;
        lines.last().append(item);
        x += w;
    }
    int y = area.y();
    for (const QList<QLayoutItem*>& line : lines)
    {
        int height = 0;
        for (const QLayoutItem* item : line)
            height = qMax(height, item->sizeHint().height());
        int left = area.x();
        for (QLayoutItem* item : line)
        {
            const QSize hint = item->sizeHint();
            const int w = qMin(hint.width(), qMax(0, area.width()));
            if (apply)
                item->setGeometry(QRect(left, y + (height - hint.height()) / 2, w, hint.height()));
            left += w + m_horizontalSpacing;
        }
        y += height + m_verticalSpacing;
    }
    if (rows)
        *rows = qMax(1, static_cast<int>(lines.size()));
    // Takes off the gap added after the last row: two rows of 20 with spacing 2 give 44 - 2 = 42,
    // plus margins.
    if (!lines.isEmpty())
        y -= m_verticalSpacing;
    return y - area.y() + m.top() + m.bottom();
}
