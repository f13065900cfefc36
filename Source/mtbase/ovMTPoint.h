#pragma once

#include <QPointF>
#include <QString>

// One control point of a measurement tool, owned by the tool's point list. Its index always
// equals its place in that list; the owning tool keeps it so.
class ovMTPoint
{
public:
    // Kind bits: the base treats 0x004 (shape vertex), 0x008 (derived, never picked or dragged
    // alone), 0x010 (rotation handle), 0x020 (centre), 0x080 (hidden); 0x040 and 0x100 are
    // free for the tools.
    enum Kind
    {
        Plain = 0x000,
        Vertex = 0x004,
        Derived = 0x008,
        RotationHandle = 0x010,
        Center = 0x020,
        Marker = 0x040,
        Hidden = 0x080,
        ToolSpecific = 0x100
    };

    ovMTPoint(const QPointF& pos, int kind);
    ovMTPoint(double x, double y, int kind);
    // Copies position, kind and label ratios; the label starts empty and the index is given by
    // the tool that adds the copy.
    ovMTPoint(const ovMTPoint& other);
    ovMTPoint& operator=(const ovMTPoint&) = delete;

    // Copies position, kind, index and label ratios.
    void copyFrom(const ovMTPoint& other);

    QPointF pos() const { return m_pos; }
    double x() const { return m_pos.x(); }
    double y() const { return m_pos.y(); }
    void setPos(const QPointF& pos) { m_pos = pos; }
    void setPos(double x, double y) { m_pos = QPointF(x, y); }
    void moveBy(double dx, double dy) { m_pos += QPointF(dx, dy); }

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    int kind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }

    double labelRatioX() const { return m_labelRatioX; }
    double labelRatioY() const { return m_labelRatioY; }
    void setLabelRatioX(double ratio) { m_labelRatioX = ratio; }
    void setLabelRatioY(double ratio) { m_labelRatioY = ratio; }
    void setLabelRatios(double x, double y)
    {
        m_labelRatioX = x;
        m_labelRatioY = y;
    }

    QString label() const { return m_label; }
    void setLabel(const QString& label) { m_label = label; }

private:
    QPointF m_pos;
    int m_index = 0;
    int m_kind = Plain;
    double m_labelRatioX = 0.5;
    double m_labelRatioY = 0.5;
    QString m_label;
};
