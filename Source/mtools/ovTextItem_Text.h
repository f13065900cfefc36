#pragma once

#include <QGraphicsTextItem>

// The editable text of a text tool, a child item of the tool. It reports every key so the tool
// can fit its box to the text, and the end of an edit (focus lost other than to a pop-up).
class ovTextItem_Text : public QGraphicsTextItem
{
    Q_OBJECT
public:
    ovTextItem_Text(const QString& text, QGraphicsItem* parent);

    bool isEditing() const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void sigKeyPressed();
    void sigEditFinished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
};
