// A tool described as a map of named texts: what the template writer stores as the attributes
// of the tool's element and the property dialog shows, and how a tool is read back.

#include "mtbase/ovMTBase.h"

#include "image/ovImage.h"
#include "mtbase/ovDefectCondition.h"
#include "mtbase/ovStoredNumber.h"
#include "mtbase/ovTextItem_Annotation.h"

#include <QDomDocument>

namespace {
QString numberText(double value)
{
    return ovStoredNumber(value);
}

// Writes the channels in the order red, green, blue, alpha, which is the order colorFromText reads
// them in. Opaque green (0, 255, 0) becomes "0_255_0_255".
QString colorText(const QColor& color)
{
    return QStringLiteral("%1_%2_%3_%4").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// A colour text with fewer than four parts keeps the current colour.
QColor colorFromText(const QString& text, const QColor& current)
{
    const QStringList parts = text.split(QLatin1Char('_'));
    // A missing attribute arrives here as an empty text, which splits into a single part, so it
    // also keeps the current colour.
    if (parts.size() < 4)
        return current;
    // Each part is clamped to 0..255, and a part that is no number counts as 0: "300_-5_x_255"
    // gives (255, 0, 0, 255). Parts after the fourth are ignored.
    return QColor(qBound(0, parts.at(0).toInt(), 255), qBound(0, parts.at(1).toInt(), 255),
                  qBound(0, parts.at(2).toInt(), 255), qBound(0, parts.at(3).toInt(), 255));
}

QString pointText(const QPointF& point)
{
    return QStringLiteral("%1_%2").arg(numberText(point.x()), numberText(point.y()));
}

QString fontText(const QFont& font)
{
    return font.toString().replace(QLatin1Char(' '), QLatin1Char('_'));
}

QFont fontFromText(const QString& text, const QFont& current)
{
    // The text is parsed into a temporary font, so a failed parse returns the current font
    // untouched.
    QFont font;
    if (text.isEmpty() || !font.fromString(QString(text).replace(QLatin1Char('_'), QLatin1Char(' '))))
        return current;
    return font;
}

// An empty or non-numeric text reads as false. A flag missing from the source is therefore
// switched off, not left at its current value.
bool flagFromText(const QString& text)
{
    return text.toInt() != 0;
}

// Entries are read-only unless the caller asks otherwise; in toAttributes only "Name" is passed as
// editable.
ovAttribute entry(const QString& key, const QString& value, bool readOnly = true)
{
    return ovAttribute(value, readOnly, false, key);
}

// Properties a file must not set on a tool: the kind marker decides how the property dialog
// treats the object.
bool restorableProperty(const QString& name)
{
    return name != QLatin1String("VTYPE");
}
} // namespace

QMap<QString, ovAttribute> ovMTBase::toAttributes()
{
    QMap<QString, ovAttribute> map;
    auto add = [&map](const QString& key, const QString& value, bool readOnly = true) {
        map.insert(key, entry(key, value, readOnly));
    };
    add(QStringLiteral("ID"), QString::number(m_id));
    add(QStringLiteral("Name"), m_name, false);
    add(QStringLiteral("PositionToParent"), pointText(pos()));
    add(QStringLiteral("RotationAngle"), numberText(m_rotationAngle));
    add(QStringLiteral("MTUsage"), QString::number(usage()));
    add(QStringLiteral("PenSize"), numberText(m_penWidth));
    add(QStringLiteral("FillColorRGBA"), colorText(m_fillColor));
    add(QStringLiteral("BorderColorRGBA"), colorText(m_borderColor));
    add(QStringLiteral("PenStyle"), QString::number(m_penStyle));
    add(QStringLiteral("ShowInfoID"), QString::number(int(m_showInfoId)));
    add(QStringLiteral("ShowInfoCenter"), QString::number(int(m_showInfoCenter)));
    add(QStringLiteral("ShowInfoName"), QString::number(int(m_showInfoName)));
    add(QStringLiteral("ShowInfoBounding"), QString::number(int(m_showInfoBounding)));
    add(QStringLiteral("ShowInfoAnnotation"), QString::number(int(m_showInfoAnnotation)));
    add(QStringLiteral("ShowInfoFont"), fontText(m_infoFont));
    add(QStringLiteral("ShowInfoColorRGBA"), colorText(m_infoColor));
    // The font text carries a size as well. This separate entry is the one readStyle applies last,
    // through setInfoFontSize. For a font sized in pixels, pointSize() is -1.
    add(QStringLiteral("ShowInfoFontSize"), QString::number(m_infoFont.pointSize()));
    add(QStringLiteral("ShowInfoPrecision"), QString::number(m_precision));
    // The reader takes these back, so the writer keeps them: a round trip must not reset the
    // inspection score and ranges of a tool that does not write them itself.
    add(QStringLiteral("TranslationRangeX"), numberText(m_transRangeX));
    add(QStringLiteral("TranslationRangeY"), numberText(m_transRangeY));
    add(QStringLiteral("RotationRange"), numberText(m_rotRange));
    add(QStringLiteral("InspectionScore"), numberText(m_inspectionScore));
    add(QStringLiteral("AlgorithmType"), QString::number(m_algorithmType));
    // Values pass through toString(), so a number or bool property comes back as a text after a
    // reload. The "DPN_" prefix keeps a property from replacing a built-in entry of the same name,
    // and the readers strip it again.
    for (const QByteArray& name : dynamicPropertyNames())
        add(QStringLiteral("DPN_") + QString::fromLatin1(name), property(name.constData()).toString());
    add(QStringLiteral("Anno_Pos"), pointText(m_annotationOffset));
    return map;
}

// Shared by fromXml and setAttributes, which pass lambdas that look a name up in XML attributes or
// in the attribute map. Colours and font fall back to the current ones when their text is
// unusable. The pen style, flags, font size and precision have no such fallback: a missing text is
// read as 0, so a source that stores a pen size should store the whole style.
template <typename Value> void ovMTBase::readStyle(const Value& value, double penSize, bool showAnnotations)
{
    m_penWidth = penSize;
    m_fillColor = colorFromText(value("FillColorRGBA"), m_fillColor);
    m_borderColor = colorFromText(value("BorderColorRGBA"), m_borderColor);
    m_penStyle = value("PenStyle").toInt();
    m_showInfoId = flagFromText(value("ShowInfoID"));
    m_showInfoCenter = flagFromText(value("ShowInfoCenter"));
    m_showInfoName = flagFromText(value("ShowInfoName"));
    m_showInfoBounding = flagFromText(value("ShowInfoBounding"));
    m_showInfoAnnotation = flagFromText(value("ShowInfoAnnotation"));
    m_infoFont = fontFromText(value("ShowInfoFont"), m_infoFont);
    m_infoColor = colorFromText(value("ShowInfoColorRGBA"), m_infoColor);
    // Has to follow the font assignment above, which replaces the size along with the rest of the
    // font.
    setInfoFontSize(value("ShowInfoFontSize").toInt(), true);
    m_precision = boundedPrecision(value("ShowInfoPrecision").toInt());
    // Annotations hold their own text colour and font, so a change to the tool's fields reaches
    // them only when it is handed on here.
    for (ovTextItem_Annotation* annotation : qAsConst(m_annotations))
    {
        annotation->setDefaultTextColor(m_infoColor);
        annotation->setFont(m_infoFont);
        if (showAnnotations)
            annotation->setVisible(m_showInfoAnnotation);
    }
}

// Order matters: usage is set before the style because setUsage hides the annotations and
// readStyle then applies their stored visibility. Properties from attributes come next, then the
// condition records, then properties from child nodes, so for a name stored more than once the
// later step wins.
void ovMTBase::fromXml(QDomNamedNodeMap attributes, QDomElement element)
{
    // A missing attribute gives an empty text and so the number 0. The ranges, score and algorithm
    // type below are then overwritten with 0; an absent "InspectionScore" does not leave the
    // initial 90.
    auto value = [&attributes](const char* key) { return attributes.namedItem(QLatin1String(key)).nodeValue(); };

    // Does nothing in the base class. Annotations that an override adds here already exist when
    // readStyle runs, so they get the stored style too.
    setupAt(QPointF(0.0, 0.0));

    m_transRangeX = value("TranslationRangeX").toDouble();
    m_transRangeY = value("TranslationRangeY").toDouble();
    m_rotRange = value("RotationRange").toDouble();
    m_inspectionScore = value("InspectionScore").toDouble();
    m_algorithmType = value("AlgorithmType").toInt();

    m_name = value("Name");

    // A non-zero "IsMaskTool" takes precedence over "MTUsage", which is then not looked at.
    if (value("IsMaskTool").toInt() != 0)
        setUsage(MT_USAGE_MASK_NO_VOID);
    else
        setUsage(value("MTUsage").toInt());

    // Zero, which is also what a missing or unreadable pen size gives, means that no style is
    // stored; the tool then keeps its whole current style.
    const double penSize = value("PenSize").toDouble();
    if (penSize != 0.0)
        readStyle(value, penSize, true);

    for (int i = 0; i < attributes.count(); ++i)
    {
        const QDomNode node = attributes.item(i);
        const QString name = node.nodeName();
        if (name.startsWith(QLatin1String("DPN_")) && restorableProperty(name.mid(4)))
            setProperty(name.mid(4).toLatin1().constData(), node.nodeValue());
    }

    // toXmlElement writes one "Condition" child even for a tool without records. The count, not
    // the presence of children, decides whether records are made.
    const int conditionCount = value("DPN_DefectConditionCount").toInt();
    if (conditionCount > 0)
    {
        int read = 0;
        for (QDomNode child = element.firstChild(); !child.isNull() && read < conditionCount;
             child = child.nextSibling())
        {
            // Skipped nodes do not count towards the limit. With a count of 2 and the children
            // Condition, comment, Condition, Condition, the first two Condition elements are read
            // and the last is left.
            if (!child.isElement() || child.nodeName() != QLatin1String("Condition"))
                continue;
            addDefectCondition(new ovDefectCondition(ovDefectCondition::fromElement(child.toElement())));
            ++read;
        }
        // The file holds the records only; the measure properties that tables and reports read
        // are those of the last record, as when the conditions were written.
        if (!m_defectConditions.isEmpty())
            m_defectConditions.last()->writeProperties(this);
    }

    // Properties may also be stored as child nodes, with the value as the element's text. This
    // pass runs after the attributes and the condition properties, so a child overrides both.
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
    {
        const QString name = child.nodeName();
        if (!name.startsWith(QLatin1String("DPN_")) || !restorableProperty(name.mid(4)))
            continue;
        const QString text = child.isElement() ? child.toElement().text() : child.nodeValue();
        setProperty(name.mid(4).toLatin1().constData(), text);
    }

    const QString annoPos = value("Anno_Pos");
    if (!annoPos.isEmpty())
    {
        // "12.5_-3" gives the offset (12.5, -3). With fewer than two parts the present offset
        // stays.
        const QStringList parts = annoPos.split(QLatin1Char('_'));
        if (parts.size() >= 2)
            m_annotationOffset = boundedPoint(parts.at(0).toDouble(), parts.at(1).toDouble());
    }

    m_drawState = StateFinished;
    m_pickedIndex = -1;
    prepareGeometryChange();
    update();
}

// Expects a full map, such as an edited result of toAttributes: name and usage are overwritten
// without a check that their keys are present. Unlike fromXml, it leaves the inspection ranges,
// score, algorithm type, condition records and annotation offset alone.
void ovMTBase::setAttributes(QMap<QString, ovAttribute> map)
{
    auto value = [&map](const char* key) { return map.value(QLatin1String(key)).value; };

    m_name = value("Name");
    if (value("IsMaskTool").toInt() != 0)
        setUsage(MT_USAGE_MASK_NO_VOID);
    else
        setUsage(value("MTUsage").toInt());

    const double penSize = value("PenSize").toDouble();
    // Here a zero pen size puts the width back to its initial 2.0 and ignores the other style
    // entries, whereas fromXml keeps the width it has.
    if (penSize == 0.0)
    {
        m_penWidth = 2.0;
    }
    else
    {
        // Visibility is left out because the loop below sets it, and only for annotations without
        // a "Usage" property.
        readStyle(value, penSize, false);
    }
    // setUsage has just hidden every annotation; the stored flag brings back the tool's own
    // ones, as the property dialog shows them (void inspection's marked ones stay as they are).
    for (ovTextItem_Annotation* annotation : qAsConst(m_annotations))
    {
        if (!annotation->property("Usage").isValid())
            annotation->setVisible(m_showInfoAnnotation);
    }

    // Properties that the map does not mention keep their values; nothing is removed.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
    {
        if (it.key().startsWith(QLatin1String("DPN_")) && restorableProperty(it.key().mid(4)))
            setProperty(it.key().mid(4).toLatin1().constData(), it.value().value);
    }

    update();
    notifyChanged();
}

void ovMTBase::annotationMoved(ovTextItem_Annotation* annotation)
{
    // The offset is recorded only on a template image; moving an annotation on another kind of
    // image changes nothing here.
    if (!annotation || !m_image || m_image->kind() != ovImage::KindTemplate)
        return;
    const QPointF corner = pointsBoundingRect().topLeft();
    // The offset runs from the annotation to the top left corner of the points. With the corner at
    // (100, 50) and the annotation at (80, 20) it is (20, 30), so a position is recovered as
    // corner minus offset.
    m_annotationOffset = corner - annotation->pos();
    // The copy as a dynamic property makes toAttributes list the value under "DPN_Anno_Pos" as
    // well as under "Anno_Pos".
    setProperty("Anno_Pos", pointText(m_annotationOffset));
    emit sigUpdateItemProperty(this);
}

// --- the tool's XML element

int ovMTBase::conditionKeyClass(const QString& name)
{
    // Must be tested first: "DefectMaxAreaRatio" also contains "DefectMax" and "Area", and
    // "DefectUseLabel" contains "DefectUse", so the tests below would class them as condition
    // keys.
    if (name.contains(QLatin1String("UseLabel")) || name.contains(QLatin1String("DefectMaxAreaRatio")) ||
        name.contains(QLatin1String("DefectMaxDiaRatio")))
        return 0;
    // Names are matched by substring because the keys arrive with their "DPN_" prefix.
    if (name.contains(QLatin1String("DefectUse")) || name.contains(QLatin1String("InROI")))
        return 1;
    if (name.contains(QLatin1String("DefectMin")) || name.contains(QLatin1String("DefectMax")))
    {
        static const char* const measures[] = {"Width", "Height", "Area", "Dia", "Count"};
        for (const char* measure : measures)
        {
            // "DPN_DefectMinWidth" is a condition key, while a "DefectMin" name with none of these
            // measures falls through to 0.
            if (name.contains(QLatin1String(measure)))
                return 1;
        }
    }
    // Other "DefectMin"/"DefectMax" settings are kept on the element, so they survive a reload.
    return 0;
}

// Works from the virtual toAttributes(), so entries added by a subclass are written too. The
// element is returned unattached; the caller has to insert it into the document.
QDomElement ovMTBase::toXmlElement(QDomDocument& document)
{
    QDomElement element = document.createElement(m_typeName.isEmpty() ? QStringLiteral("MTBase") : m_typeName);
    element.setAttribute(QStringLiteral("ID"), m_id);
    element.setAttribute(QStringLiteral("Type"), m_typeId);
    const QMap<QString, ovAttribute> map = toAttributes();
    QStringList conditionKeys;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
    {
        // Already written above from m_id.
        if (it.key() == QLatin1String("ID"))
            continue;
        if (conditionKeyClass(it.key()) == 1)
            conditionKeys.append(it.key());
        else
            element.setAttribute(it.key(), it.value().value);
    }
    // The reader takes as many "Condition" children as this count says.
    if (!m_defectConditions.isEmpty())
        element.setAttribute(QStringLiteral("DPN_DefectConditionCount"), m_defectConditions.size());
    // Without records, a single "Condition" child carries the condition keys found among the
    // tool's own attributes; it has no attributes when there are none.
    if (m_defectConditions.isEmpty())
    {
        QDomElement condition = document.createElement(QStringLiteral("Condition"));
        for (const QString& key : qAsConst(conditionKeys))
            condition.setAttribute(key, map.value(key).value);
        element.appendChild(condition);
    }
    else
    {
        // Every condition carries every field, whatever the tool's own properties hold.
        QStringList keys = conditionKeys;
        for (int m = 0; m < ovDefectCondition::MeasureCount; ++m)
        {
            for (const QString& field :
                 {ovDefectCondition::useKey(m), ovDefectCondition::minKey(m), ovDefectCondition::maxKey(m)})
            {
                const QString key = QStringLiteral("DPN_Defect") + field;
                // A field the tool also holds as a property is already in the list and must not be
                // entered twice.
                if (!keys.contains(key))
                    keys.append(key);
            }
        }
        keys.sort();
        for (int i = 0; i < m_defectConditions.size(); ++i)
        {
            QDomElement condition = document.createElement(QStringLiteral("Condition"));
            const QMap<QString, ovAttribute> values = conditionValues(keys, i);
            for (auto it = values.constBegin(); it != values.constEnd(); ++it)
                condition.setAttribute(it.key(), it.value().value);
            element.appendChild(condition);
        }
    }
    return element;
}
