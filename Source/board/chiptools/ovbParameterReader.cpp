/*
 * Turns an object's dynamically typed properties into truth values, integers and reals, and
 * converts points to and from their "x_y" text. An unset property gives false or the caller's
 * fallback without complaint, whereas unreadable text gives the same value but also records a
 * problem. A caller therefore has to look at the recorded problem after its reads, since the
 * returned values alone don't show a failure. The point functions stand apart from this and report
 * through their return value or output strings.
 */
#include "board/chiptools/ovbParameterReader.h"
#include "mtbase/ovStoredNumber.h"

#include "mtbase/ovMTBase.h"
#include "mtbase/ovMTPoint.h"

#include <QStringList>
#include <QVariant>

#include <cmath>
#include <limits>

namespace {
QString valueText(const QVariant& v)
{
    return v.toString().trimmed();
}

// Text of nothing but blanks counts as unset, while a numeric 0 or a false is a set value.
bool isSetValue(const QVariant& v)
{
    return v.isValid() && !(v.type() == QVariant::String && valueText(v).isEmpty());
}

// Each read looks its property up once: a robot's inspection reads dozens of them among the
// many a robot carries.
QVariant propertyOf(const QObject* object, const char* name)
{
    return object ? object->property(name) : QVariant();
}
} // namespace

bool ovbParameterReader::isSet(const char* name) const
{
    return isSetValue(propertyOf(m_object, name));
}

// Keeps the first problem only, so later failures in a run of reads don't hide it.
void ovbParameterReader::reject(const QString& problem)
{
    if (m_problem.isEmpty())
        m_problem = problem;
}

bool ovbParameterReader::flag(const char* name)
{
    const QVariant v = propertyOf(m_object, name);
    if (!isSetValue(v))
        return false;
    if (v.type() == QVariant::Bool)
        return v.toBool();
    const QString text = valueText(v);
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (ok && std::isfinite(number))
        return number != 0.0;
    reject(QStringLiteral("%1 = \"%2\" is no truth value").arg(QLatin1String(name), text));
    return false;
}

int ovbParameterReader::integer(const char* name, int fallback)
{
    const QVariant v = propertyOf(m_object, name);
    if (v.type() == QVariant::Int)
        return v.toInt(); // what its text reads as
    if (!isSetValue(v))
        return fallback;
    const QString text = valueText(v);
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok)
        return value;
    // Text such as "12.7" fails toInt and is cut towards zero here, giving 12; "-3.9" gives -3.
    // The range test must come before the cast, which is undefined for values an int can't hold.
    const double number = text.toDouble(&ok);
    if (ok && std::isfinite(number) && std::fabs(number) <= std::numeric_limits<int>::max())
        return static_cast<int>(number);
    reject(QStringLiteral("%1 = \"%2\" is no whole number in range").arg(QLatin1String(name), text));
    return fallback;
}

double ovbParameterReader::real(const char* name, double fallback)
{
    const QVariant v = propertyOf(m_object, name);
    if (!isSetValue(v))
        return fallback;
    const QString text = valueText(v);
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok && std::isfinite(value))
        return value;
    reject(QStringLiteral("%1 = \"%2\" is no finite number").arg(QLatin1String(name), text));
    return fallback;
}

// Leaves `point` unchanged on failure. "12.5_-3" gives (12.5, -3), and parts after the second are
// ignored.
bool ovbParameterReader::pointFromText(const QString& text, QPointF& point)
{
    // Keeping empty parts makes "_5_7" fail on its empty x instead of being read as (5, 7).
    const QStringList parts = text.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return false;
    bool okX = false, okY = false;
    const double x = parts.at(0).toDouble(&okX);
    const double y = parts.at(1).toDouble(&okY);
    if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y))
        return false;
    // Far positions would overflow whole-pixel rounding and region sums later on.
    if (std::abs(x) > ovMTBase::kMaxCoordinate || std::abs(y) > ovMTBase::kMaxCoordinate)
        return false;
    point = QPointF(x, y);
    return true;
}

// Attribute RP_n moves points[n]; names without a valid index into the list are skipped silently.
// An unreadable value leaves its handle where it was, and the remaining ones are still read. The
// output strings are written only on such a failure, so the caller must pass them in a known
// state.
void ovbParameterReader::readHandles(const QDomNamedNodeMap& attributes, const QList<ovMTPoint*>& points,
                                     QString* badName, QString* badValue)
{
    bool reported = false;
    for (int i = 0; i < attributes.count(); ++i)
    {
        const QDomNode node = attributes.item(i);
        const QString name = node.nodeName();
        if (!name.startsWith(QLatin1String("RP_")))
            continue;
        bool isIndex = false;
        const int n = name.mid(3).toInt(&isIndex);
        if (!isIndex || n < 0 || n >= points.size())
            continue;
        QPointF p;
        if (pointFromText(node.nodeValue(), p))
        {
            points.at(n)->setPos(p);
        }
        else if (!reported)
        {
            reported = true;
            *badName = name;
            *badValue = node.nodeValue();
        }
    }
}

// Uses the same underscore that pointFromText splits at; the two must change together.
QString ovbParameterReader::pointText(const QPointF& point)
{
    return QStringLiteral("%1_%2").arg(ovStoredNumber(point.x()), ovStoredNumber(point.y()));
}
