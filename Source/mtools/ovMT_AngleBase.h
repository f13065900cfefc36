#pragma once

#include "mtbase/ovMTBase.h"
#include "mtools/ovMToolsAngleArc.h"

class ovTextItem_Annotation;

// What the angle tools share: an angle label at the arc and a length label on each of the two
// measured lines, the arc between the arms, and the points written as P1, P2, ...
class ovMT_AngleBase : public ovMTBase
{
    Q_OBJECT
public:
    ovMToolsAngleArc::Arc arc() const { return m_arc; }
    ovTextItem_Annotation* angleLabel() const { return m_angleLabel; }
    ovTextItem_Annotation* firstLengthLabel() const { return m_firstLengthLabel; }
    ovTextItem_Annotation* secondLengthLabel() const { return m_secondLengthLabel; }

    // While drawn the tool takes every press on the image; finished, it covers the arc too.
    QRectF boundingRect() const override;

protected:
    ovMT_AngleBase() = default;
    // A finished copy of `other`'s points and label visibility. The copy's texts are still to
    // be set: the derived copy calls updateInfoText().
    ovMT_AngleBase(const ovMT_AngleBase& other);

    // The length of points a-b written into `label`, placed at the line's middle.
    void placeLengthLabel(ovTextItem_Annotation* label, int a, int b);
    // The angle label anchored at the arc's middle; it starts out beyond the arc, clear of the
    // length labels. Called after the length labels are placed.
    void placeAngleLabel(const QPointF& vertex);
    // The first `count` points as attributes "P1", "P2", ... (the origin for a missing one).
    void addPointAttributes(QMap<QString, ovAttribute>& map, int count) const;

    ovTextItem_Annotation* m_angleLabel = nullptr;
    ovTextItem_Annotation* m_firstLengthLabel = nullptr;
    ovTextItem_Annotation* m_secondLengthLabel = nullptr;
    ovMToolsAngleArc::Arc m_arc;
};
