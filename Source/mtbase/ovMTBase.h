#pragma once

#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QFont>
#include <QGraphicsItem>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <opencv2/core.hpp>

#include "image/ovAttribute.h"
#include "mtbase/ovMTPoint.h"
#include "mtbase/ovMTUsage.h"

class ovImage;
class ovVoid;
class ovDefectCondition;
class ovHelper_GridLines;
class ovTextItem_Annotation;
class QPainter;
class QWidget;

// The base of everything that lies on an image as an editable graphic: measurement tools,
// inspection robots and the overlay items. A tool is a QObject (signals, dynamic properties
// that hold its parameters) and a QGraphicsItem whose parent item is its image's pixmap
// item, so its item coordinates are image pixels up to its own transform.
//
// The tool owns its control points, annotation items, voids, void marks, pins and its
// void-defect condition records. It does not own its image or the scene's grid.
class ovMTBase : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)
public:
    enum
    {
        Type = UserType + 0x4D54
    };
    enum DrawState
    {
        StateDrawing = 1,
        StateFinished = 3
    };

    // Copies a pin for a new tool and appends it to the tool's pin list. The pin manager of
    // the inspection engine installs it; until then a tool has no pins to copy.
    using PinCopier = QObject* (*)(QObject* pin, ovMTBase* tool);
    static void setPinCopier(PinCopier copier);

    // Opens the property dialog on a tool and, when accepted, hands the edited map back
    // through setAttributes. Installed by the image document's property dialog.
    using PropertyDialogRunner = void (*)(ovMTBase* tool);
    static void setPropertyDialogRunner(PropertyDialogRunner runner);

    ovMTBase();
    // Takes the source's identity, style, usage, info settings, dynamic properties, pins and
    // annotation offset. ID, drawing state, image and inspection parameters stay at their
    // defaults; points, annotations, voids, conditions and overlays are the tool's own to add.
    ovMTBase(const ovMTBase& other);
    ovMTBase& operator=(const ovMTBase&) = delete;
    ~ovMTBase() override;

    int type() const override { return Type; }

    // --- identity
    int id() const { return m_id; }
    void setId(int id);
    int typeId() const { return m_typeId; }
    QString typeName() const { return m_typeName; }
    // A kind of tool as the window names it in the interface language (files and peers keep
    // the English type name).
    static QString shownTypeName(const QString& typeName);
    void setTypeName(const QString& name);
    QString name() const { return m_name; }
    void setName(const QString& name);
    ovImage* image() const;
    int imageKind() const;

    bool isFinished() const { return m_drawState == StateFinished; }
    void setFinished();
    int drawState() const { return m_drawState; }

    int usage() const;
    void setUsage(int usage);
    bool isMovable() const;
    void setMovable(bool movable);
    void setGroup(int groupId, int groupUsage);
    bool isRegion() const { return m_isRegion; }
    bool isClosedShape() const { return m_isRegion; }

    // Overlay items (grid, image layer, void editor layer) follow every scene mouse move and
    // are no tools in the user's sense.
    bool followsSceneMouse() const { return m_followsSceneMouse; }
    bool isOverlayItem() const { return m_followsSceneMouse; }

    // --- control points
    QList<ovMTPoint*> points() const { return m_points; }
    ovMTPoint* addPoint(const QPointF& pos, int kind);
    ovMTPoint* insertPoint(int index, const QPointF& pos, int kind);
    // Deletes every control point (the centre and rotation references are cleared).
    void clearPoints();
    ovMTPoint* centerPoint() const { return m_centerPoint; }
    void setCenterPoint(ovMTPoint* point) { m_centerPoint = point; }
    ovMTPoint* rotationHandle() const { return m_rotationHandle; }
    void setRotationHandle(ovMTPoint* point) { m_rotationHandle = point; }
    int pickedIndex() const { return m_pickedIndex; }
    int selectedPoint() const { return m_pickedIndex; }
    QList<QPointF*>& linkedPositions() { return m_linkedPositions; }

    // --- annotations
    ovTextItem_Annotation* addAnnotation(const QString& prefix, bool managed);
    QList<ovTextItem_Annotation*> annotations() const { return m_annotations; }
    bool isAnnotationShown() const;
    QPointF annotationOffset() const { return m_annotationOffset; }
    void annotationMoved(ovTextItem_Annotation* annotation);

    // --- voids and conditions
    void addVoid(ovVoid* v);
    QList<ovVoid*> voids() const { return m_voids; }
    // Deletes the tool's voids and empties its void list; the erase marks stay.
    void deleteVoids();
    int voidCount() const { return m_voidCount; }
    void setVoidCount(int count) { m_voidCount = count; }
    void addVoidMark(const QPointF& imagePos);
    QList<QPointF> voidMarks() const;
    // The tool takes ownership of the record.
    void addDefectCondition(ovDefectCondition* condition);
    // Removes and deletes the record at that index; an index outside the list changes nothing.
    void removeDefectCondition(int index);
    QList<ovDefectCondition*> defectConditions() const { return m_defectConditions; }
    void addConditionResult(bool passed) { m_conditionResults.append(passed); }
    QList<bool> conditionResults() const { return m_conditionResults; }
    void clearConditionResults() { m_conditionResults.clear(); }
    QMap<QString, ovAttribute> conditionValues(const QStringList& keys, int index) const;
    QStringList conditionText() const;
    void roiStatistics(int* min, int* max, int* mean, int* stdDev) const;
    cv::Mat roiMat() const;

    // --- pins (QObjects holding their parameters as dynamic properties)
    QList<QObject*>& pins() { return m_pins; }
    // Objects deleted together with the tool.
    void addOwnedObject(QObject* object) { m_ownedObjects.append(object); }

    // --- selection, hover, editing state
    void setItemSelected(bool selected);
    QRectF originalRect();
    bool isHoverTracking() const { return m_hoverTracking && m_pointerOver; }
    bool isHovered() const { return m_pointerOver; }
    void setHoverTrackingEnabled(bool enabled) { m_hoverTracking = enabled; }
    QPointF& pressPos() { return m_pressPos; }
    QPointF releasePos() const { return m_releasePos; }
    bool isDragStarted() const { return m_dragStarted; }
    QPointF dragOffset() const { return QPointF(m_dragOffsetX, m_dragOffsetY); }
    ovHelper_GridLines* gridHelper() const { return m_gridHelper; }
    void setGridHelper(ovHelper_GridLines* grid) { m_gridHelper = grid; }

    // --- style
    double penWidth() const { return m_penWidth; }
    QColor fillColor() const { return m_fillColor; }
    QColor borderColor() const { return m_borderColor; }
    int penStyle() const { return m_penStyle; }
    QColor handlePenColor() const { return m_handlePenColor; }
    QColor handleFillColor() const { return m_handleFillColor; }
    bool showInfoId() const { return m_showInfoId; }
    bool showInfoName() const { return m_showInfoName; }
    bool showInfoCenter() const { return m_showInfoCenter; }
    bool showInfoBounding() const { return m_showInfoBounding; }
    bool showBoundingInfo() const { return m_showInfoBounding; }
    QFont font() const { return m_infoFont; }
    QFont infoFont() const { return m_infoFont; }
    QColor infoColor() const { return m_infoColor; }
    int precision() const { return m_precision; }
    int handleRadius() const { return m_handleRadius; }
    int pickedHandleRadius() const { return m_pickedHandleRadius; }

    // --- inspection parameters
    double transRangeX() const { return m_transRangeX; }
    double transRangeY() const { return m_transRangeY; }
    double rotRange() const { return m_rotRange; }
    double inspectionScore() const { return m_inspectionScore; }
    int algorithmType() const { return m_algorithmType; }
    void setAlgorithmType(int type) { m_algorithmType = type; }

    // --- overlays
    QList<QPolygonF> overlayPolygons() const { return m_overlayPolygons; }
    QList<QPolygonF> overlayPolygons2() const { return m_overlayPolygons2; }

    // Distance from p to the line through a and b (the foot of the perpendicular rounded
    // toward zero to whole pixels). Always true.
    static bool distanceToLine(QPointF p, QPointF a, QPointF b, double* out);

    // --- numbers read from files, bounded to what they can mean
    // Digits after the point of the info texts: 0 to 15 (a double holds no more).
    static constexpr int kMaxPrecision = 15;
    static int boundedPrecision(int precision);
    // A coordinate of a point or position: within about fifteen times the largest picture
    // side either way, so every later sum, rounding to whole pixels or path stays finite and
    // inside an int; not a number becomes 0.
    static constexpr double kMaxCoordinate = 1.0e6;
    static double boundedCoordinate(double value);
    static QPointF boundedPoint(double x, double y) { return QPointF(boundedCoordinate(x), boundedCoordinate(y)); }

    // --- virtual operations
    virtual void setMaskNoVoid(bool on);
    virtual void setMaskVoid(bool on);
    virtual void setMaskSegmentedVoid(bool on);
    // The rectangle spanned by the points whose kind is exactly 0x004, in item coordinates;
    // a null rectangle when there is none.
    virtual QRectF pointsBoundingRect() const;
    virtual void mouseMoveWhileDrawing(QGraphicsSceneMouseEvent* event);
    virtual bool isEditingText() const { return false; }
    // Inspection robots are judged, not copied as measurements, when a template is applied.
    virtual bool isInspectionRobot() const { return false; }
    // Tools drawn as a vertex list replace their corners by a whole polygon at once (item
    // coordinates) and finish; false for the others, whose points the caller sets one by one.
    virtual bool setPolygon(const QPolygonF& /*polygon*/) { return false; }
    virtual ovMTPoint* anchorPoint() const { return nullptr; }
    virtual void fromXml(QDomNamedNodeMap attributes, QDomElement element);
    virtual QMap<QString, ovAttribute> toAttributes();
    virtual void setAttributes(QMap<QString, ovAttribute> map);
    virtual void setHoverPosition(bool inside, QPointF scenePos);
    virtual void setParentItem(QGraphicsItem* parent);
    virtual void setImage(ovImage* image);
    virtual QMap<QString, double> results() { return QMap<QString, double>(); }
    virtual double rotationAngle() const { return m_rotationAngle; }
    virtual void setRotationAngle(double angle);
    virtual QPointF centerPosInParent() const;
    virtual void moveCenterTo(QPointF parentPos);
    virtual void moveTopLeftTo(QPointF parentPos);
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);
    virtual void geometryChanged() {}
    virtual void translatePoints(double dx, double dy);

    // What moving, resizing or turning a tool by hand changes: its control points, linked
    // positions, annotation places, item position and turn. Undoing such an edit puts it back.
    struct Geometry
    {
        QList<QPointF> points;
        QList<QPointF> linked;
        QList<QPointF> annotations;
        QList<QPointF> anchors;
        QPointF position;
        QTransform transform;
        double rotation = 0.0;
        bool operator==(const Geometry& other) const;
        bool operator!=(const Geometry& other) const { return !(*this == other); }
    };
    Geometry geometry() const;
    // Puts a geometry taken from this tool back; a snapshot of another shape (other number of
    // points) is ignored. The tool repaints and announces the change like after an edit.
    void restoreGeometry(const Geometry& geometry);
    virtual double viewScale() const;
    virtual void setPenWidth(double width, bool notify = true);
    virtual void setFillColor(QColor color, bool notify = true);
    virtual void setBorderColor(QColor color, bool notify = true);
    virtual void setPenStyle(int style, bool notify = true);
    virtual void setShowInfoId(bool show, bool notify = true);
    virtual void setShowInfoName(bool show, bool notify = true);
    virtual void setShowInfoCenter(bool show, bool notify = true);
    virtual void setShowInfoBounding(bool show, bool notify = true);
    virtual void setInfoFont(QFont font, bool notify = true);
    virtual void setInfoTextColor(QColor color, bool notify = true);
    virtual void setInfoFontSize(int points, bool notify = true);
    virtual void setPrecision(int precision, bool notify = true);
    virtual void setShowAnnotation(bool show, bool notify = true);
    virtual void updateInfoText() {}
    virtual cv::Mat regionMask(cv::Mat image) { return cv::Mat(); }
    // The region of regionMask within the smallest box of `image` that holds it: a mask of the
    // box's size (255 inside), and the box in image pixels through `box`. Work and memory follow
    // the tool's size, not the picture's. Empty (and an empty box) when the tool covers no pixel.
    virtual cv::Mat regionMaskInBox(const cv::Mat& image, cv::Rect* box);
    virtual QList<double> lineProfile(cv::Mat image) { return QList<double>(); }
    virtual double area() const { return 0.0; }
    virtual void moveItemBy(double dx, double dy);
    virtual void movePointBy(int index, double dx, double dy);
    virtual QRectF pointsRectInParent() const;
    virtual QPolygonF outlineInParent() const { return QPolygonF(); }
    QPolygonF outlinePolygon() const { return outlineInParent(); }
    virtual QWidget* settingsWidget() { return nullptr; }
    QWidget* propertyWidget() { return settingsWidget(); }
    virtual void resetVoidResults(const QColor& border);
    virtual void notifyChanged();
    virtual void addOverlayPolygon(QPolygonF polygon, QColor color);
    virtual void clearOverlayPolygons();
    virtual void addOverlayPolygon2(QPolygonF polygon, QColor color);
    virtual void clearOverlayPolygons2();
    virtual void setupAt(QPointF pos) {}
    virtual void pickPointAt(QPointF itemPos);
    virtual void drawHandle(QPainter* painter, ovMTPoint* point, bool picked);

    // --- QGraphicsItem
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // --- painter presets
    void applyPenAndBrush(QPainter* painter) const;
    void applyGuidePen(QPainter* painter) const;
    void applyTextPen(QPainter* painter) const;
    void applyHandlePen(QPainter* painter) const;
    void applyVertexHandlePen(QPainter* painter) const;
    void applyCenterHandlePen(QPainter* painter) const;
    void applyRotationHandlePen(QPainter* painter) const;
    void applyMarkerHandlePen(QPainter* painter) const;

    // The tool's element of a template or scene file: tag = type text, "ID", "Type", every
    // entry of toAttributes() except the condition keys, and the "Condition" children.
    QDomElement toXmlElement(QDomDocument& document);
    // 1 when an attribute name is a void-defect condition key (written on the "Condition"
    // children), 0 when it is written on the tool's element.
    static int conditionKeyClass(const QString& name);

    // The information text drawn above the tool: "[id] name [mask]" and "AdditionalShowInfo".
    QString infoText() const;
    // Where paint() draws beside the tool's own rectangle, in item coordinates: the information
    // text above it, the centre and corner read-outs and the leader lines to its annotations.
    QRectF decorationRect() const;

signals:
    void sigDrawingFinished();
    void sigUpdateItemProperty(ovMTBase* mt);
    void sigDoubleClicked(ovMTBase* mt);
    void sigDefectSelectionChanged(ovVoid* v);
    void sigTempShowPixelPreview(bool show);

public slots:
    virtual void slotShowPropertyWindow();
    virtual void slotSetTransRangeX(double translation) { m_transRangeX = translation; }
    virtual void slotSetTransRangeY(double translation) { m_transRangeY = translation; }
    virtual void slotSetRotRrange(double degree) { m_rotRange = degree; }
    virtual void slotSetInspectionScore(double score) { m_inspectionScore = score; }
    virtual void slotAutoFit() {}

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

    void setTypeId(int typeId) { m_typeId = typeId; }
    void setRegion(bool region) { m_isRegion = region; }
    void setFollowsSceneMouse(bool follows) { m_followsSceneMouse = follows; }
    void setDrawState(int state) { m_drawState = state; }
    void setPickedIndex(int index) { m_pickedIndex = index; }
    // Repaints the whole scene the tool lies in, when it lies in one.
    void updateScene();
    // Repaints the active scene on the image manager's behalf (the tool's own scene is the
    // one being edited).
    void updateActiveScene();
    // Tells the scene that the tool's bounding rectangle may change.
    void announceGeometryChange() { prepareGeometryChange(); }
    // The style setters' common ending.
    void afterStyleChange(bool notify);
    // Whether the point list position holds a point of this kind bit.
    bool pointHasKind(int index, int bits) const;

    QList<QPointF*> m_linkedPositions;
    ovHelper_GridLines* m_gridHelper = nullptr;
    QList<ovTextItem_Annotation*> m_annotations;
    QList<ovVoid*> m_voids;
    QList<QPointF*> m_voidMarks;
    QList<QPolygonF> m_overlayPolygons;
    QList<QColor> m_overlayColors;
    QList<QPolygonF> m_overlayPolygons2;
    QList<QColor> m_overlayColors2;
    QPointF m_pressPos;
    QPointF m_releasePos;
    QPointF m_pressScenePos;
    bool m_isRegion = false;
    double m_penWidth = 2.0;
    QColor m_fillColor = QColor(0, 0, 0, 0);
    QColor m_borderColor = QColor(Qt::green);
    QColor m_handlePenColor = QColor(Qt::darkGreen);
    QColor m_handleFillColor = QColor(Qt::green);
    int m_penStyle = Qt::SolidLine;
    bool m_showInfoId = true;
    bool m_showInfoName = true;
    bool m_showInfoCenter = false;
    bool m_showInfoBounding = false;
    mutable bool m_showInfoAnnotation = true;
    QFont m_infoFont;
    QColor m_infoColor = QColor(Qt::cyan);
    int m_precision = 1;
    ovMTPoint* m_centerPoint = nullptr;
    ovMTPoint* m_rotationHandle = nullptr;
    double m_rotationAngle = 0.0;
    QList<QObject*> m_ownedObjects;
    double m_transRangeX = 0.0;
    double m_transRangeY = 0.0;
    double m_rotRange = 0.0;
    double m_inspectionScore = 90.0;
    int m_algorithmType = 0;
    bool m_followsSceneMouse = false;
    bool m_dragStarted = false;
    // A refused drag on a locked template is reported once per press.
    bool m_lockReported = false;
    int m_id = 1;
    int m_typeId = 0;
    QString m_typeName;
    QString m_name;
    int m_drawState = StateDrawing;
    QPointer<ovImage> m_image;
    bool m_pointerOver = false;
    bool m_hoverTracking = true;
    int m_pickedIndex = -1;
    int m_handleRadius = 5;
    int m_pickedHandleRadius = 8;
    QList<ovMTPoint*> m_points;
    double m_dragOffsetX = 0.0;
    double m_dragOffsetY = 0.0;
    QRectF m_originalRect;
    QList<QObject*> m_pins;
    int m_voidCount = 0;
    QPointF m_annotationOffset = QPointF(-9999.0, -9999.0);
    QList<ovDefectCondition*> m_defectConditions;
    QList<bool> m_conditionResults;

private:
    // The pen, colours and info settings stored with a tool (`value` gives a stored text by
    // name; the caller has checked that a pen size is stored). `showAnnotations`: the
    // annotations take the stored visibility too.
    template <typename Value> void readStyle(const Value& value, double penSize, bool showAnnotations);
    void commonInit();
    // The coordinates written beside the tool (its centre, its corners), each with the point its
    // baseline starts at: what paint() writes and decorationRect() makes room for.
    QList<QPair<QPointF, QString>> coordinateTexts() const;
    // Where an annotation's leader starts: over the middle of the tool for one the tool places
    // itself, else the annotation's own anchor.
    static QPointF annotationAnchor(const ovTextItem_Annotation* annotation, const QRectF& vertexRect);
};
