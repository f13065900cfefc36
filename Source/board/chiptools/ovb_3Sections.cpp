/*
 * Holds a chip rectangle as eight control points, four corners and two divider lines of two ends
 * each, and turns them into three section rectangles. setupAt() must create the points before
 * anything moves or reads them: drags, orientation changes and template loading work on m_points
 * by index. toAttributes() and fromXml() mirror each other, so a parameter needs the same key in
 * both, and an entry in the copy constructor as well. Template values that are no position are
 * remembered in m_geometryProblem rather than stopping the load. Painting and the divider drag
 * read the points directly, while the section rectangles are mapped to the parent.
 */
#include "board/chiptools/ovb_3Sections.h"

#include "board/chiptools/ovbParameterReader.h"
#include "board/pcb/ovRobotFactory.h"
#include "core/ovCore_ImageManager.h"
#include "mtools/ovMToolsCommon.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {
// A namespace-scope object: its constructor runs during static initialisation, with no call from
// elsewhere in this file.
const ovRobotRegistrar<ovb_3Sections> g_registrar(Robot3Sections, true);

// A divider keeps this far inside the outer rectangle: it moves only while more than the
// margin inside, and stops one pixel further in.
constexpr double kDividerMargin = 5.0;

// Writes the form that flagFrom() reads back; the two must change together.
QString flagText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Accepts the integer 1 and nothing else: "true", "2" and an empty text give false. This is
// stricter than ovbParameterReader::flag().
bool flagFrom(const QString& text)
{
    bool ok = false;
    return text.toInt(&ok) == 1 && ok;
}

// A text that is no integer gives 0, so "12.5" and a missing attribute both read as 0.
int integerFrom(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : 0;
}

double realFrom(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}
} // namespace

ovb_3Sections::ovb_3Sections() : ovbRobot()
{
    setTypeId(Robot3Sections);
    setTypeName(QStringLiteral("KardoChip"));
    m_defectFlags = 0;
    setSectionCount(3);
}

// Members are taken over one by one, so a member added to the class but not here keeps its header
// default in a copy. setupAt() comes before copyHandlesFrom() so that the eight points exist, and
// as a virtual call in a constructor it runs this class's version, even for a derived robot.
ovb_3Sections::ovb_3Sections(const ovb_3Sections& other) : ovbRobot(other)
{
    setupAt(QPointF(0.0, 0.0));
    copyHandlesFrom(other);
    NSection_Horizontal = other.NSection_Horizontal;
    NSection_IsRChip = other.NSection_IsRChip;
    Side1_Offset = other.Side1_Offset;
    Side2_Offset = other.Side2_Offset;
    SolderDistance = other.SolderDistance;
    SolderEdgePoint0 = other.SolderEdgePoint0;
    SolderEdgePoint2 = other.SolderEdgePoint2;
    SolderThickness0 = other.SolderThickness0;
    SolderThickness2 = other.SolderThickness2;
    IsCheckLength = other.IsCheckLength;
    LengthDifference = other.LengthDifference;
    IsCheckEdge = other.IsCheckEdge;
    EdgeWeight = other.EdgeWeight;
    isUseAreaBase = other.isUseAreaBase;
    AreaBase = other.AreaBase;
    isUseVolumeBase = other.isUseVolumeBase;
    VolumeBase = other.VolumeBase;
    // A copy of a robot with damaged positions stays marked as damaged.
    m_geometryProblem = other.m_geometryProblem;
}

ovb_3Sections::~ovb_3Sections() = default;

void ovb_3Sections::setupAt(QPointF pos)
{
    ovbRobot::setupAt(pos);
    // Makes a repeated call harmless to the point count: existing points stay, and the indices 0
    // to 7 keep their meaning.
    if (!m_points.isEmpty())
        return;
    // The eight points start stacked on one spot; dragging or loading spreads them.
    for (int i = 0; i < PointCount; ++i)
        addPoint(pos, ovMTPoint::Vertex);
}

// Distance between corners 0 and 1, taken absolute so that crossed corners give no negative width;
// 0 before the points exist.
double ovb_3Sections::width() const
{
    if (m_points.size() < 2)
        return 0.0;
    return qAbs(m_points.at(1)->x() - m_points.at(0)->x());
}

double ovb_3Sections::height() const
{
    if (m_points.size() < 3)
        return 0.0;
    return qAbs(m_points.at(2)->y() - m_points.at(1)->y());
}

// Each rectangle spans a diagonal between two points, chosen so that the same pairs fit both
// orientations. For a 90 x 30 chip at the origin with horizontal layout, 0 to 5 spans
// (0,0)-(30,30), 4 to 7 (30,0)-(60,30) and 6 to 2 (60,0)-(90,30). In the vertical layout 0 to 5
// spans the full width and the top third. With fewer than eight points the list is empty.
QList<QRectF> ovb_3Sections::sectionRects() const
{
    QList<QRectF> rects;
    if (m_points.size() < PointCount)
        return rects;
    auto at = [this](int i) { return mapToParent(m_points.at(i)->pos()); };
    auto span = [](const QPointF& a, const QPointF& b) { return QRectF(a, QSizeF(b.x() - a.x(), b.y() - a.y())); };
    rects << span(at(0), at(5)) << span(at(4), at(7)) << span(at(6), at(2));
    return rects;
}

void ovb_3Sections::setHorizontal(bool horizontal)
{
    // Without this return, setting the same orientation again would throw away dividers placed by
    // hand.
    if (horizontal == NSection_Horizontal)
        return;
    NSection_Horizontal = horizontal;
    evaluated = false;
    if (m_points.size() >= PointCount)
    {
        const QPointF p0 = m_points.at(0)->pos();
        const QPointF p1 = m_points.at(1)->pos();
        const QPointF p3 = m_points.at(3)->pos();
        const double W = width();
        const double H = height();
        if (horizontal)
        {
            // Even points lie on the top edge and odd ones on the bottom edge: with p0.x = 0 and W
            // = 90 the dividers stand at 30 and 60.
            m_points.at(4)->setPos(p0.x() + W / 3, p0.y());
            m_points.at(5)->setPos(p3.x() + W / 3, p3.y());
            m_points.at(6)->setPos(p0.x() + 2 * W / 3, p0.y());
            m_points.at(7)->setPos(p3.x() + 2 * W / 3, p3.y());
        }
        else
        {
            // Here even points lie on the left edge and odd ones on the right edge, so each
            // divider runs across.
            m_points.at(4)->setPos(p0.x(), p0.y() + H / 3);
            m_points.at(5)->setPos(p1.x(), p1.y() + H / 3);
            m_points.at(6)->setPos(p0.x(), p0.y() + 2 * H / 3);
            m_points.at(7)->setPos(p1.x(), p1.y() + 2 * H / 3);
        }
    }
    update();
}

// --- template file

QMap<QString, ovAttribute> ovb_3Sections::toAttributes()
{
    // Starts from the base's map; insert() replaces an entry of the same name, so the values added
    // here win.
    QMap<QString, ovAttribute> map = ovbRobot::toAttributes();
    auto add = [&map](const QString& name, const QString& value) {
        map.insert(name, ovAttribute(value, true, false, name));
    };
    for (int i = 0; i < m_points.size(); ++i)
        add(QStringLiteral("RP_%1").arg(i), ovbParameterReader::pointText(m_points.at(i)->pos()));
    add(QStringLiteral("NSection_Horizontal"), flagText(NSection_Horizontal));
    add(QStringLiteral("NSection_IsRChip"), flagText(NSection_IsRChip));
    // "%1" without "L" writes a decimal point whatever the locale, which realFrom() needs when
    // reading.
    add(QStringLiteral("Side1_Offset"), QStringLiteral("%1").arg(Side1_Offset));
    add(QStringLiteral("Side2_Offset"), QStringLiteral("%1").arg(Side2_Offset));
    add(QStringLiteral("SolderThickness0"), QString::number(SolderThickness0));
    add(QStringLiteral("SolderThickness2"), QString::number(SolderThickness2));
    add(QStringLiteral("SolderDistance"), QStringLiteral("%1").arg(SolderDistance));
    add(QStringLiteral("SolderEdgePoint0"), ovbParameterReader::pointText(SolderEdgePoint0));
    add(QStringLiteral("SolderEdgePoint2"), ovbParameterReader::pointText(SolderEdgePoint2));
    add(QStringLiteral("IsCheckLength"), flagText(IsCheckLength));
    add(QStringLiteral("IsCheckEdge"), flagText(IsCheckEdge));
    add(QStringLiteral("LengthDifference"), QString::number(LengthDifference));
    add(QStringLiteral("EdgeWeight"), QString::number(EdgeWeight));
    add(QStringLiteral("isUseAreaBase"), flagText(isUseAreaBase));
    add(QStringLiteral("AreaBase"), QString::number(AreaBase));
    add(QStringLiteral("isUseVolumeBase"), flagText(isUseVolumeBase));
    add(QStringLiteral("VolumeBase"), QString::number(VolumeBase));
    return map;
}

void ovb_3Sections::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    ovbRobot::fromXml(attributes, element);
    // Cleared first, so that a problem from an earlier load does not stick to a good template.
    m_geometryProblem.clear();
    QString badName;
    QString badValue;
    // Attributes are matched to existing points, so setupAt() must have run before a template is
    // read.
    ovbParameterReader::readHandles(attributes, m_points, &badName, &badValue);
    if (!badName.isEmpty())
        m_geometryProblem = QStringLiteral("point %1 = \"%2\" is no position").arg(badName, badValue);
    // A missing attribute yields an empty text, which the helpers turn into false or 0 and not
    // into the header's default.
    auto value = [&attributes](const char* key) { return attributes.namedItem(QLatin1String(key)).nodeValue(); };
    // Assigned directly: setHorizontal() would move the dividers just read back to the thirds.
    NSection_Horizontal = flagFrom(value("NSection_Horizontal"));
    NSection_IsRChip = flagFrom(value("NSection_IsRChip"));
    IsCheckLength = flagFrom(value("IsCheckLength"));
    IsCheckEdge = flagFrom(value("IsCheckEdge"));
    isUseAreaBase = flagFrom(value("isUseAreaBase"));
    isUseVolumeBase = flagFrom(value("isUseVolumeBase"));
    Side1_Offset = realFrom(value("Side1_Offset"));
    Side2_Offset = realFrom(value("Side2_Offset"));
    SolderDistance = realFrom(value("SolderDistance"));
    SolderThickness0 = integerFrom(value("SolderThickness0"));
    SolderThickness2 = integerFrom(value("SolderThickness2"));
    LengthDifference = integerFrom(value("LengthDifference"));
    EdgeWeight = integerFrom(value("EdgeWeight"));
    AreaBase = integerFrom(value("AreaBase"));
    VolumeBase = integerFrom(value("VolumeBase"));
    // A point that is not exactly two parts keeps its value.
    for (auto [key, point] :
         {std::make_pair("SolderEdgePoint0", &SolderEdgePoint0), std::make_pair("SolderEdgePoint2", &SolderEdgePoint2)})
    {
        // pointFromText() ignores extra parts, so the count is checked here: "3_4" is taken,
        // "3_4_5" is not. A refused text is not recorded in m_geometryProblem.
        const QString text = value(key);
        QPointF p;
        if (text.split(QLatin1Char('_'), Qt::KeepEmptyParts).size() == 2 && ovbParameterReader::pointFromText(text, p))
            *point = p;
    }
    // Zero means missing or unreadable here, so a stored 0 comes back as 4, and as 3 for
    // EdgeWeight below.
    if (LengthDifference == 0)
        LengthDifference = 4;
    if (EdgeWeight == 0)
        EdgeWeight = 3;
}

// --- report

QString ovb_3Sections::infoText() const
{
    if (!IsInspectSize)
        return QString();
    const QString squarePixels = QStringLiteral("px\u00B2");
    QString text = QStringLiteral("[check land size]\n");
    text += IsUseAreaRatio ? QStringLiteral("  use ratio \n") : QStringLiteral("  use area \n");
    for (int i = 0; i < 3; ++i)
    {
        const QString s = QStringLiteral("s%1").arg(i + 1);
        text += QStringLiteral("   - %1 auto threshold: sigma = %2\n").arg(s).arg(AutoThresholdingSigma);
        if (IsUseAreaRatio)
        {
            text += QStringLiteral("   - %1 size range: %2% ~ %3%\n")
                        .arg(s)
                        .arg(ParaLandAreaMin.value(i))
                        .arg(ParaLandAreaMax.value(i));
            // 64 bits leave room for the factor 100: 30,000,000 pixels already give 3,000,000,000,
            // beyond a 32-bit int.
            const qint64 measured = measuredLandAreaValue(i);
            text += QStringLiteral("   - %1 land size:     %2%\n").arg(s).arg(measured * 100 / landArea(i));
        }
        else
        {
            // The unit marker %4 appears twice and a single arg() fills both places.
            text += QStringLiteral("   - %1 size range: %2%4 ~ %3%4\n")
                        .arg(s)
                        .arg(ParaLandAreaMin.value(i))
                        .arg(ParaLandAreaMax.value(i))
                        .arg(squarePixels);
            text += QStringLiteral("   - %1 land size:       %2%3\n")
                        .arg(s)
                        .arg(measuredLandAreaValue(i))
                        .arg(squarePixels);
        }
    }
    return text;
}

// --- drawing and dragging

void ovb_3Sections::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (m_points.isEmpty())
        return;
    applyPenAndBrush(painter);
    if (m_points.size() >= 3)
        painter->drawRect(QRectF(m_points.at(0)->pos(), QSizeF(m_points.at(2)->x() - m_points.at(0)->x(),
                                                               m_points.at(2)->y() - m_points.at(0)->y())));
    for (int first : {4, 6})
    {
        if (first + 1 >= m_points.size())
            break;
        applyPenAndBrush(painter);
        painter->drawLine(m_points.at(first)->pos(), m_points.at(first + 1)->pos());
    }
    ovbRobot::paint(painter, option, widget);
}

void ovb_3Sections::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // While the robot is being drawn, the drag pulls the bottom-right corner.
    if (!isFinished())
        setPickedIndex(2);
    // Compares the whole button state, so left together with another button is ignored too.
    if (event->buttons() != Qt::LeftButton)
        return;
    // Both positions are mapped before subtracting, which gives the step in the item's own
    // coordinates.
    const QPointF delta = mapFromScene(event->scenePos()) - mapFromScene(event->lastScenePos());
    const int h = pickedIndex();
    if (h < 0 || m_points.size() < PointCount)
    {
        ovMTBase::mouseMoveEvent(event);
        return;
    }
    // The base moves the corner first; followDraggedCorner() then gets its index to bring the
    // other points into line.
    if (h < 4)
    {
        ovMTBase::mouseMoveEvent(event);
        prepareGeometryChange();
        followDraggedCorner(h);
        geometryChanged();
        update();
        return;
    }
    if (h >= m_points.size())
        return;
    if (!isMovable() || (isFinished() && ovMToolsCommon::templateLocked(this)))
    {
        // The tool base refuses and says why.
        ovMTBase::mouseMoveEvent(event);
        return;
    }
    // A divider moves across the chip axis only, and both of its ends together.
    const int other = h % 2 == 0 ? h + 1 : h - 1;
    // The partner index pairs 4 with 5 and 6 with 7, whichever end was picked.
    if (NSection_Horizontal)
    {
        // With corners at x = 0 and 90 the limits are 5 and 85. A divider at 84 dragged by 3
        // reaches 87 and is put back to 84. It stops one pixel inside because the strict test
        // would never let a divider standing exactly on a limit move again.
        const double lo = m_points.at(0)->x() + kDividerMargin;
        const double hi = m_points.at(1)->x() - kDividerMargin;
        double x = m_points.at(h)->x();
        if (lo < x && x < hi)
            x += delta.x();
        if (x < lo)
            x = lo + 1.0;
        if (x > hi)
            x = hi - 1.0;
        m_points.at(h)->setPos(x, m_points.at(h)->y());
        m_points.at(other)->setPos(x, m_points.at(other)->y());
    }
    else
    {
        // Same rule along y, with corner 3 giving the bottom edge.
        const double lo = m_points.at(0)->y() + kDividerMargin;
        const double hi = m_points.at(3)->y() - kDividerMargin;
        double y = m_points.at(h)->y();
        if (lo < y && y < hi)
            y += delta.y();
        if (y < lo)
            y = lo + 1.0;
        if (y > hi)
            y = hi - 1.0;
        m_points.at(h)->setPos(m_points.at(h)->x(), y);
        m_points.at(other)->setPos(m_points.at(other)->x(), y);
    }
    update();
    // The base handler is not called on this path, so the mouse position is announced here.
    ovCore_ImageManager::instance()->emitMouseMoved(this, event->pos());
}
