#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRectF>
#include <QString>

#include <opencv2/core.hpp>

class ovMTBase;
class QGraphicsRectItem;
class VAnnotationTextItem2;

// One void found by void inspection inside a ROI tool: its measures, its bounding rectangle
// in the image's coordinates, and a yellow frame and label that show it while it is selected
// or hovered. The owner tool deletes its voids; a void deletes its own items.
class ovVoid : public QObject
{
    Q_OBJECT
public:
    explicit ovVoid(ovMTBase* owner);
    ~ovVoid() override;

    int number() const { return m_number; }
    void setNumber(int number) { m_number = number; }
    double area() const { return m_area; }
    void setArea(double area) { m_area = area; }
    double diameter() const { return m_diameter; }
    void setDiameter(double diameter) { m_diameter = diameter; }
    double areaRatio() const { return m_areaRatio; }
    void setAreaRatio(double ratio) { m_areaRatio = ratio; }
    double diameterRatio() const { return m_diameterRatio; }
    void setDiameterRatio(double ratio) { m_diameterRatio = ratio; }
    // The void's rectangle in image coordinates.
    QRectF rect() const { return QRectF(m_x, m_y, m_w, m_h); }
    double x() const { return m_x; }
    double y() const { return m_y; }
    double w() const { return m_w; }
    double h() const { return m_h; }
    cv::Mat& mask() { return m_mask; }
    const cv::Mat& mask() const { return m_mask; }
    void setMask(const cv::Mat& mask) { m_mask = mask; }
    // Judged NG, and the criteria that made it so ("Width Area MaxVoid "); empty for a GOOD void.
    bool isNG() const { return m_ng; }
    void setNG(bool ng) { m_ng = ng; }
    QString ngText() const { return m_ngText; }
    void setNgText(const QString& text) { m_ngText = text; }

    ovMTBase* owner() const { return m_owner; }
    bool isSelected() const { return m_selected; }
    // The ball the void lies in, -1 when none: the dynamic property "PinID", which other parts
    // may set directly. A void without it gets -1 on first read.
    int pinId();
    void setPinId(int id);

    void setRect(double x, double y, double w, double h);
    void setPrecision(int precision);
    int precision() const { return m_precision; }
    void setSelected(bool selected);
    void setFont(const QFont& font);
    void setColor(const QColor& color);
    void setFontSize(int size);
    QFont font() const { return m_font; }
    QColor color() const { return m_color; }
    int fontSize() const { return m_fontSize; }
    void releaseItems();

    // The yellow frame and label, made on first use.
    QGraphicsRectItem* rectItem() const;
    VAnnotationTextItem2* labelItem() const;
    // The label text for the owner's image ("a:50px²,v:4.17%"); empty without an image.
    QString labelText() const;

signals:
    void sigSelectionChanged(ovVoid* v);

protected:
    // Every change of a dynamic property passes here; a change of "PinID" forgets the
    // remembered value.
    bool event(QEvent* event) override;

private:
    void ensureItems() const;
    // Places the frame and label at the rectangle, creating them when `create`.
    void placeItems(bool create);

    int m_number = 0;
    QGraphicsRectItem* m_rectItem = nullptr;
    VAnnotationTextItem2* m_labelItem = nullptr;
    cv::Mat m_mask;
    double m_area = 0.0;
    double m_diameter = 0.0;
    double m_areaRatio = 0.0;
    double m_diameterRatio = 0.0;
    bool m_selected = false;
    bool m_ng = false;
    bool m_released = false;
    QString m_ngText;
    ovMTBase* m_owner = nullptr;
    double m_x = 0.0;
    double m_y = 0.0;
    double m_w = 0.0;
    double m_h = 0.0;
    QFont m_font;
    QColor m_color;
    int m_fontSize = 0;
    int m_precision = 2;
    // "PinID" as last read, valid while m_pinIdKnown: reports read it for thousands of voids.
    int m_pinId = -1;
    bool m_pinIdKnown = false;
};
