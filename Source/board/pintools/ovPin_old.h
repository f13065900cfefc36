// One lead of a QFP robot or one section of an N-section robot: its rectangle on the image,
// the side of the package it belongs to, the reference values learnt on the template (or the
// values measured by the last inspection), and an optional two-section line. The robot owns
// its records; the text form is what the template file stores in "Pin_%1".
#pragma once

#include <QLineF>
#include <QObject>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QString>

class ovImage;

#include "mtbase/ovMTBase.h"

class ovPin_old : public QObject
{
    Q_OBJECT
public:
    ovPin_old() = default;
    // Removes the lead's rectangle tool from its image.
    ~ovPin_old() override;

    // Creates the rectangle tool that shows the lead, unless it has one.
    void createRectTool(ovImage* image, int toolTypeId);
    void deleteRectTool();
    // Copies the rectangle, sigma, side, measured, auxiliary values, section line and contour.
    void copyFrom(const ovPin_old& other);

    // "top_left_bottom_right_sigma_side_volume_area_aux1_aux2_aux3_x1_y1_x2_y2_outerArea_
    // outerVolume_aux4_x;y;...": 19 fields, reals in the general format with 6 digits.
    QString toText() const;
    // Reads as many fields as the text holds (see toText); fewer than 7 change nothing.
    void fromText(const QString& text);

    QPolygonF contour;
    QRectF rect;
    double sigma = 8.0;
    int side = 0;
    bool highlighted = false;
    double volume = 0.0;
    double area = 0.0;
    bool ng = false;
    double aux1 = 0.0;
    double aux2 = 0.0;
    double aux3 = 0.0;
    QLineF sectionLine;
    double outerArea = 0.0;
    double outerVolume = 0.0;
    double aux4 = 0.0;
    // The image may delete the tool first (closing it deletes its tools); the guard then reads null.
    QPointer<ovMTBase> rectTool;
};
