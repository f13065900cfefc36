// A row of controls that runs on into further rows where the width given to it is too small for
// all of them, as words do in a paragraph: every control keeps the width its text asks for
// instead of being squeezed until it cannot be read. Hidden controls take no room. Each row is
// as high as its highest control; the controls of a row are centred in its height.
#pragma once

#include <QLayout>
#include <QList>

class ovFlowLayout : public QLayout
{
public:
    explicit ovFlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 6, int verticalSpacing = 2);
    ~ovFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // The rows the controls take at `width` (1 when nothing is shown).
    int rowsForWidth(int width) const;

private:
    // Places the items in `rect` when `apply`, and returns the height they take; `rows` receives
    // the number of rows.
    int arrange(const QRect& rect, bool apply, int* rows = nullptr) const;

    QList<QLayoutItem*> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
};
