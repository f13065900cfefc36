#pragma once

#include "mtbase/ovMTBase.h"

class ovTextItem_Text;

// A text placed on an image, edited in place after a double click. Points 0-3 follow the corners
// of the text's box (0 left-top, where the text item sits); point 4 is the text's anchor, which
// the user drags onto a corner or anywhere.
class ovMT_Text : public ovMTBase
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 10;

    ovMT_Text();
    ovMT_Text(const ovMT_Text& other);

    QString text() const;
    void setText(const QString& text);
    ovTextItem_Text* textItem() const { return m_textItem; }
    void setFontPointSize(int size);

    // The file form of a text: "%" as "%25" and blanks as "%20"; reading also turns the "%20"
    // of files written before "%" was encoded back into blanks.
    static QString encodeText(const QString& text);
    static QString decodeText(const QString& value);

    void setupAt(QPointF pos) override;
    bool isEditingText() const override;
    ovMTPoint* anchorPoint() const override;
    QRectF pointsBoundingRect() const override;
    QRectF boundingRect() const override;
    void setParentItem(QGraphicsItem* parent) override;
    void setInfoFont(QFont font, bool notify = true) override;
    void setInfoTextColor(QColor color, bool notify = true) override;
    void setInfoFontSize(int points, bool notify = true) override;
    void setAttributes(QMap<QString, ovAttribute> map) override;
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

public slots:
    void slotUpdateBounding();
    void slotUpdateTemplate();

private:
    ovTextItem_Text* m_textItem = nullptr;
    QString m_storedText = QStringLiteral("Text");
    ovMTPoint* m_anchorCorner = nullptr;
};
