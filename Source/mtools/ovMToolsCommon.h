#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <opencv2/core.hpp>

class QGraphicsItem;
class ovImage;
class ovMTBase;
class ovTextItem_Annotation;

// Helpers shared by the drawn measurement tools: measurement texts in the image's calibrated
// unit, label placement, the whole-image drawing area of a tool being drawn, the geometry
// every circle tool builds on, region masks of polygons and the "x_y" texts of tool files.
namespace ovMToolsCommon {

// One value of pi for every measured area and angle of the tools.
constexpr double kPi = 3.14159265358979323846;

// --- measurement texts

// A length in the image's calibrated unit; the pixel value itself without an image or
// calibration.
double lengthValue(const ovImage* image, double pixels);
// The abbreviation of the image's calibrated unit ("mm", "um" ...); "px" when the image is not
// calibrated or there is none.
QString unitText(const ovImage* image);
// A radius or distance label: the value with `precision` decimals, followed by a blank and the
// unit's abbreviation only when the image is calibrated ("12.50 mm", else "12.50").
QString lengthLabel(const ovImage* image, double pixels, int precision);
// The same value always followed by a unit, "px" on an uncalibrated image, after `separator`
// ("12.50 px" with a blank, "12.50px" without).
QString lengthWithUnit(const ovImage* image, double pixels, int precision,
                       const QString& separator = QStringLiteral(" "));

// --- labels

// Places a measurement label that belongs to `anchor` (tool item coordinates). While the tool
// is being drawn, and the first time a label is placed at all (a tool read from a file), the
// label goes to `drawingPos`; afterwards it moves by the displacement of its anchor, so an
// offset the user gave it by dragging stays. The anchor is then stored in the label.
void placeLabel(ovTextItem_Annotation* label, const QPointF& anchor, bool toolFinished, const QPointF& drawingPos);

// --- drawing

// The area a tool being drawn claims, in its own item coordinates: its parent's (the image
// item's) rectangle, so that every click of the drawing lands on the tool. Null without parent.
QRectF drawingArea(const QGraphicsItem* tool);

// True when a change of the tool is refused because it lies on a template and the user is no
// administrator. The refusal is logged once per press by the caller's flag.
bool templateLocked(const ovMTBase* tool);

// --- geometry

// The circle through three points (circumcentre by the determinant formula). Collinear or
// coincident points have no such circle: false, with the centre (0, 0) and radius 0.
bool circleThroughPoints(const QPointF& a, const QPointF& b, const QPointF& c, QPointF* centre, double* radius);

// A box dragged by one corner while the opposite corner stays. `corner` is the dragged corner's
// role (1 left-top, 2 right-top, 3 right-bottom, 4 left-bottom), `fixed` the opposite corner and
// `at` the pointer; with `square` both sides take the smaller extent. The roles stay whichever
// way the pointer goes. `corners` gets the four corners in role order (the fixed one unchanged).
void dragBoxCorner(int corner, const QPointF& fixed, const QPointF& at, bool square, QPointF corners[4]);

// Foot of the perpendicular from p on the infinite line through a and b; a itself when a = b.
QPointF perpendicularFoot(const QPointF& p, const QPointF& a, const QPointF& b);

// Sets to 255 every pixel (column j, row i) of `mask` (8-bit, one channel) that lies inside the
// polygon or on its border, the test OpenCV's pointPolygonTest makes (>= 0), row by row with
// the even-odd rule. Pixels outside the polygon are left as they are. Returns the number of
// pixels set; -1 when the mask is not an 8-bit single-channel matrix.
int fillPolygonMask(const QPolygonF& polygon, cv::Mat& mask);

// --- file texts

// "x_y", each number in QString's default double format ('g', 6 significant digits).
QString pointText(const QPointF& point);
// Reads "x_y"; false (and `point` untouched) when the text has no two parts. The coordinates
// are bounded as ovMTBase::boundedCoordinate bounds them.
bool readPoint(const QString& text, QPointF* point);
// The number at `index` of a "_"-split list; 0 and false outside the list.
double numberAt(const QStringList& parts, int index, bool* ok = nullptr);

} // namespace ovMToolsCommon
