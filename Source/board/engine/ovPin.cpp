#include "board/engine/ovPin.h"

#include "board/engine/ovbRobot.h"

#include <QCoreApplication>
#include <QDynamicPropertyChangeEvent>
#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include <cmath>

namespace {
QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}

// The 'g' text with 6 significant digits, written directly for the values contours hold:
// whole and half pixels below 99999, which that format prints exactly. Anything else goes
// through the general conversion.
// The digits go straight into a Latin-1 buffer: a contour has hundreds of numbers.
void appendNumber(QByteArray& out, double value)
{
    const double twice = value * 2.0;
    if (std::fabs(value) < 99999.0 && twice == std::floor(twice) && !(value == 0.0 && std::signbit(value)))
    {
        long long t = static_cast<long long>(twice);
        if (t < 0)
        {
            out += '-';
            t = -t;
        }
        long long whole = t / 2;
        char digits[24];
        int n = 0;
        do
        {
            digits[n++] = static_cast<char>('0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        while (n > 0)
            out += digits[--n];
        if (t % 2 != 0)
            out += ".5";
        return;
    }
    out += numberText(value).toLatin1();
}

// The digits of a whole or half number given as twice its value, |twice| < 199998, written at
// `out`: what the 'g' format with 6 significant digits prints for it.
char* writeTwiceNumber(char* out, int twice)
{
    unsigned t = static_cast<unsigned>(twice);
    if (twice < 0)
    {
        *out++ = '-';
        t = static_cast<unsigned>(-twice);
    }
    unsigned whole = t >> 1;
    const int length = whole >= 10000 ? 5 : whole >= 1000 ? 4 : whole >= 100 ? 3 : whole >= 10 ? 2 : 1;
    static const char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                "8081828384858687888990919293949596979899";
    char* end = out + length;
    char* p = end;
    while (whole >= 100)
    {
        const unsigned pair = (whole % 100) * 2;
        whole /= 100;
        *--p = pairs[pair + 1];
        *--p = pairs[pair];
    }
    if (whole >= 10)
    {
        *--p = pairs[whole * 2 + 1];
        *--p = pairs[whole * 2];
    }
    else
    {
        *--p = static_cast<char>('0' + whole);
    }
    out = end;
    if (t & 1u)
    {
        *out++ = '.';
        *out++ = '5';
    }
    return out;
}

// The same text for whole and half numbers below 99999 (what stored contours hold), written
// at `out`; nullptr for any other value, which the caller then writes the general way.
char* writeHalfNumber(char* out, double value)
{
    if (!(std::fabs(value) < 99999.0))
        return nullptr;
    const double twice = value * 2.0;
    const int t0 = static_cast<int>(twice);
    if (static_cast<double>(t0) != twice || (t0 == 0 && std::signbit(value)))
        return nullptr;
    return writeTwiceNumber(out, t0);
}

// Contour text of a polygon whose coordinates are all whole or half numbers below 99999;
// false (and no text) otherwise.
bool halfNumberContourText(const QPolygonF& polygon, QString& text)
{
    // At most "-99998.5,-99998.5 " per point.
    QVarLengthArray<char, 4096> buffer(polygon.size() * 18 + 1);
    char* out = buffer.data();
    for (const QPointF& p : polygon)
    {
        out = writeHalfNumber(out, p.x());
        if (!out)
            return false;
        *out++ = ',';
        out = writeHalfNumber(out, p.y());
        if (!out)
            return false;
        *out++ = ' ';
    }
    text = QString::fromLatin1(buffer.data(), static_cast<int>(out - buffer.data()));
    return true;
}

int pointX(const QPoint& p)
{
    return p.x();
}
int pointY(const QPoint& p)
{
    return p.y();
}
int pointX(const cv::Point& p)
{
    return p.x;
}
int pointY(const cv::Point& p)
{
    return p.y;
}

// Twice a whole or half number below 99999; false for any other value.
bool twiceHalfNumber(double value, int& twice)
{
    const double t = value * 2.0;
    if (!(std::fabs(t) < 199998.0))
        return false;
    twice = static_cast<int>(t);
    return static_cast<double>(twice) == t;
}

// Contour text of whole-pixel points shifted by a whole- or half-pixel offset, written from the
// integers: the text the shifted points would give, without testing each number as a real.
// False (and no text) when the offset or a shifted value falls outside the digit writer.
// The points of an outline step by a pixel at most, so their x and y take few values: the text
// of each value is written once into a slot of eight characters (the longest number) and
// copied for every point that has it.
template <typename Point> bool shiftedContourText(const Point* points, int count, const QPointF& offset, QString& text)
{
    int ox = 0;
    int oy = 0;
    if (!twiceHalfNumber(offset.x(), ox) || !twiceHalfNumber(offset.y(), oy))
        return false;
    if (count <= 0)
    {
        text = QString::fromLatin1("", 0);
        return true;
    }
    int x0 = pointX(points[0]), x1 = x0, y0 = pointY(points[0]), y1 = y0;
    for (int i = 1; i < count; ++i)
    {
        x0 = std::min(x0, pointX(points[i]));
        x1 = std::max(x1, pointX(points[i]));
        y0 = std::min(y0, pointY(points[i]));
        y1 = std::max(y1, pointY(points[i]));
    }
    auto inRange = [](long long twice) { return twice > -199998 && twice < 199998; };
    if (!inRange(2LL * x0 + ox) || !inRange(2LL * x1 + ox) || !inRange(2LL * y0 + oy) || !inRange(2LL * y1 + oy))
        return false;
    constexpr int Slot = 8; // "-99998.5"
    const long long xs = static_cast<long long>(x1) - x0 + 1;
    const long long ys = static_cast<long long>(y1) - y0 + 1;
    // At most "-99998.5,-99998.5 " per point.
    QVarLengthArray<char, 4096> buffer(count * 18 + 1);
    char* out = buffer.data();
    if (xs + ys > 2LL * count)
    {
        // Spread-out points: each number written where it stands.
        for (int i = 0; i < count; ++i)
        {
            out = writeTwiceNumber(out, 2 * pointX(points[i]) + ox);
            *out++ = ',';
            out = writeTwiceNumber(out, 2 * pointY(points[i]) + oy);
            *out++ = ' ';
        }
    }
    else
    {
        QVarLengthArray<char, 1024> texts((xs + ys) * Slot);
        QVarLengthArray<unsigned char, 128> lengths(xs + ys);
        for (long long v = 0; v < xs + ys; ++v)
        {
            const int twice = v < xs ? 2 * (x0 + static_cast<int>(v)) + ox : 2 * (y0 + static_cast<int>(v - xs)) + oy;
            char* slot = texts.data() + v * Slot;
            lengths[static_cast<int>(v)] = static_cast<unsigned char>(writeTwiceNumber(slot, twice) - slot);
        }
        // Each copy writes a whole slot and moves on by the number's length: at most 8 + 1 + 8 + 1
        // characters per point, within the room the buffer holds for it.
        for (int i = 0; i < count; ++i)
        {
            const long long vx = static_cast<long long>(pointX(points[i])) - x0;
            const long long vy = xs + (static_cast<long long>(pointY(points[i])) - y0);
            std::memcpy(out, texts.data() + vx * Slot, Slot);
            out += lengths[static_cast<int>(vx)];
            *out++ = ',';
            std::memcpy(out, texts.data() + vy * Slot, Slot);
            out += lengths[static_cast<int>(vy)];
            *out++ = ' ';
        }
    }
    text = QString::fromLatin1(buffer.data(), static_cast<int>(out - buffer.data()));
    return true;
}

QString pointText(const QPointF& p)
{
    char buffer[40];
    char* out = writeHalfNumber(buffer, p.x());
    if (out)
    {
        *out++ = ',';
        out = writeHalfNumber(out, p.y());
    }
    if (out)
        return QString::fromLatin1(buffer, static_cast<int>(out - buffer));
    return numberText(p.x()) + QLatin1Char(',') + numberText(p.y());
}

// Decimals of the texts; a damaged stored value must not ask for absurd precision.
int decimals(int precision)
{
    return qBound(0, precision, 12);
}

// QString::number(value, 'f', decimals) for the values the remarks mostly show: whole
// percentages and pixel counts. Written directly for finite values in [0, 1e15): without
// decimals the value is rounded half up, as that format does (the fraction is exact in a
// double there); with decimals only whole values, which get zeros. Anything else goes through
// the general conversion.
QString fixedText(double value, int decimals)
{
    if (!(value >= 0.0 && value < 1e15) || std::signbit(value))
        return QString::number(value, 'f', decimals);
    const double whole = std::floor(value);
    if (decimals > 0 && whole != value)
        return QString::number(value, 'f', decimals);
    unsigned long long n = static_cast<unsigned long long>(whole);
    if (value - whole >= 0.5)
        ++n;
    char buffer[40];
    char* end = buffer + sizeof(buffer);
    char* p = end;
    if (decimals > 0)
    {
        p -= decimals;
        std::memset(p, '0', static_cast<size_t>(decimals));
        *--p = '.';
    }
    do
    {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    return QString::fromLatin1(p, static_cast<int>(end - p));
}

const QString kAreaUnit = QString::fromUtf8("px\xc2\xb2");
const QString kVolumeUnit = QString::fromUtf8("px\xc2\xb3");
} // namespace

namespace {
// The names the inspection and the drawing read for every pin, each with its place among the
// remembered values, in a small open-addressed table: looked up on every read and change.
class RememberedNames
{
public:
    RememberedNames()
    {
        constexpr int count = ovPinSlots::Count;
        std::fill(std::begin(m_slots), std::end(m_slots), static_cast<signed char>(-1));
        for (int i = 0; i < count; ++i)
        {
            m_names[i] = ovPinSlots::Names[i];
            unsigned h = hash(m_names[i]);
            while (m_slots[h] >= 0)
                h = (h + 1) & (Slots - 1);
            m_slots[h] = static_cast<signed char>(i);
        }
    }

    int index(std::string_view name) const
    {
        if (name.empty())
            return -1;
        for (unsigned h = hash(name);; h = (h + 1) & (Slots - 1))
        {
            const int i = m_slots[h];
            if (i < 0)
                return -1;
            if (m_names[i] == name)
                return i;
        }
    }

private:
    static constexpr unsigned Slots = 256; // well over the names, so that probes end soon
    static unsigned hash(std::string_view s)
    {
        const auto c = [&s](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(s[i])); };
        return (static_cast<unsigned>(s.size()) * 31u + c(0) * 7u + c(s.size() - 1) * 131u + c(s.size() / 2) * 17u) &
               (Slots - 1);
    }
    signed char m_slots[Slots];
    std::string_view m_names[ovPin::RememberedCount];
};

int rememberedIndex(std::string_view name)
{
    static const RememberedNames names;
    return names.index(name);
}
} // namespace

ovPin::ovPin() : QObject(nullptr) {}

namespace {
// m_lastChanged while a copy fills a new pin: nothing is remembered or cached yet, so its
// change events have nothing to clear.
constexpr int kFilling = -2;
} // namespace

bool ovPin::event(QEvent* e)
{
    if (e->type() == QEvent::DynamicPropertyChange)
    {
        // QObject::event leaves this event alone too.
        if (m_lastChanged == kFilling)
            return false;
        ++m_changeCount;
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
        const int index = rememberedIndex(std::string_view(name.constData(), static_cast<size_t>(name.size())));
        if (index >= 0)
            m_rememberedValid &= ~(quint64(1) << index);
        m_lastChanged = index;
        if (name == "Contour0")
            m_contourCacheExact[0] = m_contourCacheWritten[0] = false;
        else if (name == "Contour1")
            m_contourCacheExact[1] = m_contourCacheWritten[1] = false;
    }
    return QObject::event(e);
}

const QVariant& ovPin::read(int index, const char* name, QVariant& spare) const
{
    // Changes are seen through their events, which need the application object.
    if (index < 0 || !QCoreApplication::instance())
    {
        spare = property(name);
        return spare;
    }
    const quint64 bit = quint64(1) << index;
    if (!(m_rememberedValid & bit))
    {
        m_remembered[index] = property(name);
        m_rememberedValid |= bit;
    }
    return m_remembered[index];
}

const QVariant& ovPin::read(const char* name, QVariant& spare) const
{
    return read(rememberedIndex(std::string_view(name)), name, spare);
}

QVariant ovPin::value(const char* name) const
{
    QVariant spare;
    return read(name, spare);
}

void ovPin::put(const char* name, const QVariant& v)
{
    put(rememberedIndex(std::string_view(name)), name, v);
}

// The inspection writes a ball array's results on the GUI thread, pin by pin: the often read
// values are kept as written, and a value equal to the remembered one is left alone, as
// QObject::setProperty itself would leave it (same type and equal: no change, no event).
void ovPin::put(int index, const char* name, const QVariant& v)
{
    if (index < 0 || !v.isValid() || !QCoreApplication::instance())
    {
        QObject::setProperty(name, v);
        return;
    }
    const quint64 bit = quint64(1) << index;
    if (m_rememberedValid & bit)
    {
        const QVariant& old = m_remembered[index];
        if (old.isValid() && old.userType() == v.userType())
        {
            // Equal numbers are equal variants. Other numbers are mostly new ones: whether they
            // are near enough to count as equal (variants compare doubles with some tolerance)
            // is left to setProperty, which compares them anyway. Anything else is compared here.
            if (v.userType() == QMetaType::Double)
            {
                if (*static_cast<const double*>(old.constData()) == *static_cast<const double*>(v.constData()))
                    return;
            }
            else if (old == v)
            {
                return;
            }
        }
    }
    m_lastChanged = -1;
    QObject::setProperty(name, v);
    // Stored as given only when it changed: an equal value leaves the old one in place, read
    // once so that the next equal value is seen here.
    m_remembered[index] = m_lastChanged == index ? v : property(name);
    m_rememberedValid |= bit;
}

QVariant ovPin::value(const QByteArray& name) const
{
    return value(name.constData());
}

ovPin::ovPin(const QObject* source) : QObject(nullptr)
{
    // Changes are seen through their events, which need the application object.
    const bool remembering = QCoreApplication::instance() != nullptr;
    const auto* pin = qobject_cast<const ovPin*>(source);
    if (source)
    {
        // A board copy makes hundreds of pins of tens of properties each on the GUI thread while
        // the alignment runs: the names are walked without detaching the list, and the change
        // events of a pin no one can yet watch are let through without work.
        // A source pin's remembered values are its properties as they are now: they are taken
        // without searching its list of names again.
        const QList<QByteArray> keys = source->dynamicPropertyNames();
        m_lastChanged = kFilling;
        for (const QByteArray& key : keys)
        {
            const int at =
                remembering ? rememberedIndex(std::string_view(key.constData(), static_cast<size_t>(key.size()))) : -1;
            if (at < 0)
            {
                QObject::setProperty(key.constData(), source->property(key.constData()));
                continue;
            }
            if (pin && (pin->m_rememberedValid & (quint64(1) << at)))
                m_remembered[at] = pin->m_remembered[at];
            else
                m_remembered[at] = source->property(key.constData());
            QObject::setProperty(key.constData(), m_remembered[at]);
        }
        m_lastChanged = -1;
        // Every often read value is known now, those the source lacks as absent: the board's
        // inspection reads them without searching the names (which it would do for each pin
        // just when the board waits for its results).
        if (remembering)
            m_rememberedValid = RememberedCount >= 64 ? ~quint64(0) : (quint64(1) << RememberedCount) - 1;
    }
    clearEditMarks();
    // The source's outlines as it has read them, as they are now (a robot copied onto a board
    // reads all its pins at once). Only where changes are seen.
    if (!pin || !remembering)
        return;
    for (int i = 0; i < 2; ++i)
    {
        if (pin->m_contourCacheExact[i] && !pin->m_contourCache[i].isEmpty())
        {
            m_contourCache[i] = pin->m_contourCache[i];
            m_contourCacheExact[i] = true;
            m_contourCacheInherited[i] = true;
        }
    }
}

namespace {
QByteArray formatIndexed(const char* format, int index)
{
    // Every format holds its place-holder "%1" once.
    const char* place = std::strstr(format, "%1");
    if (!place)
        return QByteArray(format);
    QByteArray name(format, static_cast<int>(place - format));
    name += QByteArray::number(index);
    name += place + 2;
    return name;
}

// The indexed names a pin uses, for the indices in use, made once: the inspection asks for
// them hundreds of times per ball array. The families come in the order of ovPin::IndexedFamily.
struct IndexedNames
{
    static constexpr int Families = 9;
    static constexpr int Indices = 3;
    const char* formats[Families] = {"AreaSize%1", "VolumeSize%1", "SolderHeight%1", "CircleX%1",      "CircleY%1",
                                     "CircleR%1",  "CircleRY%1",   "Contour%1",      "Contour%1Offset"};
    QByteArray names[Families][Indices];
    // Each name's place among the remembered values, -1 when it has none.
    int remembered[Families][Indices];

    IndexedNames()
    {
        for (int f = 0; f < Families; ++f)
            for (int i = 0; i < Indices; ++i)
            {
                names[f][i] = formatIndexed(formats[f], i);
                remembered[f][i] =
                    rememberedIndex(std::string_view(names[f][i].constData(), static_cast<size_t>(names[f][i].size())));
            }
    }
};

const IndexedNames& indexedNames()
{
    static const IndexedNames table;
    return table;
}
} // namespace

double ovPin::realIndexed(IndexedFamily family, int index) const
{
    const IndexedNames& table = indexedNames();
    if (index >= 0 && index < IndexedNames::Indices)
    {
        QVariant spare;
        return read(table.remembered[family][index], table.names[family][index].constData(), spare).toDouble();
    }
    return realValue(formatIndexed(table.formats[family], index));
}

void ovPin::putIndexed(IndexedFamily family, int index, const QVariant& v)
{
    const IndexedNames& table = indexedNames();
    if (index >= 0 && index < IndexedNames::Indices)
        put(table.remembered[family][index], table.names[family][index].constData(), v);
    else
        put(formatIndexed(table.formats[family], index), v);
}

QByteArray ovPin::indexed(const char* format, int index)
{
    const IndexedNames& table = indexedNames();
    if (index >= 0 && index < IndexedNames::Indices)
    {
        for (int f = 0; f < IndexedNames::Families; ++f)
            if (table.formats[f] == format || std::strcmp(table.formats[f], format) == 0)
                return table.names[f][index];
    }
    return formatIndexed(format, index);
}

int ovPin::boundingWidth() const
{
    QVariant spare;
    constexpr int at = ovPinSlots::of("BoundingWidth");
    const QVariant& v = read(at, "BoundingWidth", spare);
    return v.isValid() ? v.toInt() : bounding();
}

int ovPin::boundingHeight() const
{
    QVariant spare;
    constexpr int at = ovPinSlots::of("BoundingHeight");
    const QVariant& v = read(at, "BoundingHeight", spare);
    return v.isValid() ? v.toInt() : bounding();
}

QRectF ovPin::boundingRect() const
{
    const double bw = boundingWidth();
    const double bh = boundingHeight();
    return QRectF(realAt<ovPinSlots::of("X")>() - bw, realAt<ovPinSlots::of("Y")>() - bh,
                  realAt<ovPinSlots::of("W")>() + 2.0 * bw, realAt<ovPinSlots::of("H")>() + 2.0 * bh);
}

void ovPin::setBoundingRect(double x, double y, double w, double h)
{
    putAt<ovPinSlots::of("X")>(x);
    putAt<ovPinSlots::of("Y")>(y);
    putAt<ovPinSlots::of("W")>(w);
    putAt<ovPinSlots::of("H")>(h);
}

void ovPin::circle(int index, double& x, double& y, double& r, double& ry) const
{
    x = realIndexed(CircleXs, index);
    y = realIndexed(CircleYs, index);
    r = realIndexed(CircleRs, index);
    ry = realIndexed(CircleRYs, index);
}

QPointF ovPin::circleCenter(int index) const
{
    return QPointF(realIndexed(CircleXs, index), realIndexed(CircleYs, index));
}

double ovPin::circleRadius(int index) const
{
    return realIndexed(CircleRs, index);
}

void ovPin::setCircle(double x, double y, double r, double ry, int index)
{
    putIndexed(CircleXs, index, x);
    putIndexed(CircleYs, index, y);
    putIndexed(CircleRs, index, r);
    putIndexed(CircleRYs, index, ry);
}

QString ovPin::contourText(const QPolygonF& polygon)
{
    QString text;
    if (halfNumberContourText(polygon, text))
        return text;
    QByteArray general;
    general.reserve(polygon.size() * 12);
    for (const QPointF& p : polygon)
    {
        appendNumber(general, p.x());
        general += ',';
        appendNumber(general, p.y());
        general += ' ';
    }
    return QString::fromLatin1(general);
}

namespace {
// A number of a stored contour read straight from its characters when it is a whole or half
// number of at most 15 digits (what contours hold): such a value is exact in a double, as the
// general conversion gives it. False for any other text, which the general conversion reads.
bool readHalfNumber(const QChar* begin, const QChar* end, double& value)
{
    const bool negative = begin != end && *begin == QLatin1Char('-');
    const QChar* c = negative ? begin + 1 : begin;
    const QChar* digitsEnd = c;
    qint64 whole = 0;
    while (digitsEnd != end && digitsEnd->unicode() >= '0' && digitsEnd->unicode() <= '9')
    {
        if (digitsEnd - c == 15)
            return false;
        whole = whole * 10 + (digitsEnd->unicode() - '0');
        ++digitsEnd;
    }
    if (digitsEnd == c)
        return false;
    double v = static_cast<double>(whole);
    if (digitsEnd != end)
    {
        if (end - digitsEnd != 2 || digitsEnd[0] != QLatin1Char('.') || digitsEnd[1] != QLatin1Char('5'))
            return false;
        v += 0.5;
    }
    value = negative ? -v : v;
    return true;
}

double readNumber(const QString& text, const QChar* begin, const QChar* end)
{
    double value = 0.0;
    if (readHalfNumber(begin, end, value))
        return value;
    return QStringRef(&text, static_cast<int>(begin - text.constData()), static_cast<int>(end - begin)).toDouble();
}
} // namespace

QPolygonF ovPin::parseContour(const QString& text)
{
    // "x,y" pieces between single blanks; a piece without exactly one comma is skipped. Read
    // in place: a ball array's pins hold tens of thousands of numbers.
    QPolygonF polygon;
    const QChar* const data = text.constData();
    const QChar* const end = data + text.size();
    polygon.reserve(static_cast<int>(std::count(data, end, QLatin1Char(' '))) + 1);
    for (const QChar* piece = data;;)
    {
        const QChar* pieceEnd = std::find(piece, end, QLatin1Char(' '));
        const QChar* comma = std::find(piece, pieceEnd, QLatin1Char(','));
        if (comma != pieceEnd && std::find(comma + 1, pieceEnd, QLatin1Char(',')) == pieceEnd)
            polygon.append(QPointF(readNumber(text, piece, comma), readNumber(text, comma + 1, pieceEnd)));
        if (pieceEnd == end)
            break;
        piece = pieceEnd + 1;
    }
    return polygon;
}

QPolygonF ovPin::contour(int index)
{
    if (index == 0 || index == 1)
    {
        if (m_contourCacheInherited[index] && !m_contourCacheExact[index])
        {
            m_contourCache[index].clear();
            m_contourCacheInherited[index] = false;
        }
        if (m_contourCache[index].isEmpty())
        {
            m_contourCache[index] = parseContour(property(indexed("Contour%1", index).constData()).toString());
            m_contourCacheWritten[index] = false;
            // Changes of the text are seen only through their events.
            m_contourCacheExact[index] = QCoreApplication::instance() != nullptr;
        }
        return m_contourCache[index];
    }
    return parseContour(property(indexed("Contour%1", index).constData()).toString());
}

void ovPin::primeContourCaches()
{
    contour(0);
    contour(1);
}

QPointF ovPin::contourOffset(int index) const
{
    const QStringList parts =
        property(indexed("Contour%1Offset", index).constData()).toString().split(QLatin1Char(','));
    if (parts.size() != 2)
        return QPointF(0.0, 0.0);
    return QPointF(parts.at(0).toDouble(), parts.at(1).toDouble());
}

void ovPin::writeContour(const QPolygonF& polygon, int index, const QPointF& offset)
{
    QPolygonF shifted = polygon;
    shifted.translate(offset);
    putIndexed(Contours, index, contourText(shifted));
    putIndexed(ContourOffsets, index, pointText(offset));
}

// The points are already shifted by the offset and the text made of them: written as they are,
// cached for index 0 and 1, with the offset recorded beside them.
void ovPin::storeContour(QPolygonF& polygon, const QString& text, bool exact, int index, const QPointF& offset)
{
    putIndexed(Contours, index, text);
    putIndexed(ContourOffsets, index, pointText(offset));
    if (index == 0 || index == 1)
    {
        m_contourCache[index].swap(polygon);
        m_contourCacheExact[index] = exact && QCoreApplication::instance() != nullptr;
        m_contourCacheInherited[index] = false;
        m_contourCacheWritten[index] = m_contourCacheExact[index];
    }
}

bool ovPin::samePoints(const QPolygonF& a, const QPolygonF& b)
{
    // Compared bit for bit: the text tells -0 from 0, QPointF's comparison would not.
    return a.size() == b.size() &&
           (a.isEmpty() || std::memcmp(static_cast<const void*>(a.constData()), static_cast<const void*>(b.constData()),
                                       static_cast<size_t>(a.size()) * sizeof(QPointF)) == 0);
}

bool ovPin::writtenContour(int index, QPolygonF& polygon) const
{
    if ((index != 0 && index != 1) || !m_contourCacheWritten[index] || !m_contourCacheExact[index])
        return false;
    polygon = m_contourCache[index];
    return true;
}

bool ovPin::keepWrittenContour(int index, const QPolygonF& written, const QPointF& offset)
{
    // The copy shares the cache's points while the cache is unchanged: any change of it (a new
    // outline, a cleared or reparsed cache) gives it points of its own.
    if ((index != 0 && index != 1) || written.isEmpty() || !m_contourCacheWritten[index] ||
        !m_contourCacheExact[index] || m_contourCache[index].constData() != written.constData())
        return false;
    putIndexed(ContourOffsets, index, pointText(offset));
    return true;
}

bool ovPin::isWrittenContour(const QPolygonF& polygon, int index) const
{
    QPolygonF written;
    return writtenContour(index, written) && samePoints(written, polygon);
}

void ovPin::setContour(const QVector<QPoint>& points, int index, const QPointF& offset)
{
    QPolygonF polygon(points.size());
    QPointF* out = polygon.data();
    for (const QPoint& p : points)
        *out++ = QPointF(p) + offset;
    // An inspection run again on the same image finds the same outline: its text is already there.
    if (isWrittenContour(polygon, index))
    {
        putIndexed(ContourOffsets, index, pointText(offset));
        return;
    }
    QString text;
    // Whole and half numbers are written exactly; the general text rounds to 6 digits.
    const bool exact =
        shiftedContourText(points.constData(), points.size(), offset, text) || halfNumberContourText(polygon, text);
    if (!exact)
        text = contourText(polygon);
    storeContour(polygon, text, exact, index, offset);
}

namespace {
QPolygonF shiftedPolygon(const std::vector<cv::Point>& points, const QPointF& offset)
{
    QPolygonF polygon(static_cast<int>(points.size()));
    QPointF* out = polygon.data();
    for (const cv::Point& p : points)
        *out++ = QPointF(p.x + offset.x(), p.y + offset.y());
    return polygon;
}

bool shiftedText(const std::vector<cv::Point>& points, const QPolygonF& polygon, const QPointF& offset, QString& text)
{
    // Whole and half numbers are written exactly; the general text rounds to 6 digits.
    const bool exact = shiftedContourText(points.data(), static_cast<int>(points.size()), offset, text) ||
                       halfNumberContourText(polygon, text);
    if (!exact)
        text = ovPin::contourText(polygon);
    return exact;
}
} // namespace

bool ovPin::outlineText(const std::vector<cv::Point>& points, const QPointF& offset, QString& text)
{
    return shiftedText(points, shiftedPolygon(points, offset), offset, text);
}

void ovPin::setContour(const std::vector<cv::Point>& points, int index, const QPointF& offset)
{
    QPolygonF polygon = shiftedPolygon(points, offset);
    if (isWrittenContour(polygon, index))
    {
        putIndexed(ContourOffsets, index, pointText(offset));
        return;
    }
    QString text;
    const bool exact = shiftedText(points, polygon, offset, text);
    storeContour(polygon, text, exact, index, offset);
}

void ovPin::prepareOutline(const std::vector<cv::Point>& points, const QPointF& offset, PreparedOutline& out)
{
    out.points = shiftedPolygon(points, offset);
    out.exact = shiftedText(points, out.points, offset, out.text);
    out.offset = offset;
    out.offsetText = pointText(offset);
}

void ovPin::setContour(PreparedOutline& outline, int index)
{
    if (isWrittenContour(outline.points, index))
    {
        putIndexed(ContourOffsets, index, outline.offsetText);
        return;
    }
    putIndexed(Contours, index, outline.text);
    putIndexed(ContourOffsets, index, outline.offsetText);
    if (index == 0 || index == 1)
    {
        m_contourCache[index].swap(outline.points);
        m_contourCacheExact[index] = outline.exact && QCoreApplication::instance() != nullptr;
        m_contourCacheInherited[index] = false;
        m_contourCacheWritten[index] = m_contourCacheExact[index];
    }
}

void ovPin::setContour(const std::vector<cv::Point>& points, int index, const QPointF& offset, const QString& text,
                       bool exact)
{
    QPolygonF polygon = shiftedPolygon(points, offset);
    if (isWrittenContour(polygon, index))
    {
        putIndexed(ContourOffsets, index, pointText(offset));
        return;
    }
    storeContour(polygon, text, exact, index, offset);
}

double ovPin::areaRatio(int index) const
{
    double base = useBaseArea() ? areaSize(2) : areaSize(1);
    if (base <= 0.0)
        base = 100.0;
    return areaSize(index) / base;
}

double ovPin::volumeRatio(int index) const
{
    double base = volumeSize(1);
    if (base <= 0.0)
        base = 100.0;
    return volumeSize(index) / base;
}

namespace {
// A figure's text: the value itself (`compare` 1) or its ratio to the base in percent (0).
QString figureText(int compare, int precision, double value, double base, const QString& unit)
{
    switch (compare)
    {
    case 1:
        return fixedText(value, decimals(precision)) + unit;
    case 0:
        if (base <= 0.0)
            base = 100.0;
        return fixedText(100.0 * (value / base), decimals(precision)) + QLatin1Char('%');
    default:
        return QString();
    }
}

// The number a property holds once `value` is written over `old`: an equal one, as variants
// compare, stays (see ovPin::put).
double storedNumber(const QVariant& old, double value)
{
    if (old.userType() == QMetaType::Double)
    {
        const double kept = *static_cast<const double*>(old.constData());
        if (kept == value || old == QVariant(value))
            return kept;
    }
    return value;
}
} // namespace

QString ovPin::areaText(int index) const
{
    if (!checkArea())
        return QString();
    const int compare = areaCompare();
    if (compare != 0 && compare != 1)
        return QString();
    const double base = compare == 0 ? (useBaseArea() ? areaSize(2) : areaSize(1)) : 0.0;
    return figureText(compare, precision(), areaSize(index), base, kAreaUnit);
}

QString ovPin::volumeText(int index) const
{
    if (!checkVolume())
        return QString();
    const int compare = volumeCompare();
    if (compare != 0 && compare != 1)
        return QString();
    return figureText(compare, precision(), volumeSize(index), compare == 0 ? volumeSize(1) : 0.0, kVolumeUnit);
}

ovPin::FigureValues ovPin::figureValues(bool area, bool volume) const
{
    FigureValues v;
    QVariant spare;
    const IndexedNames& table = indexedNames();
    if (area || volume)
        v.precision = precision();
    if (area)
    {
        v.checkArea = checkArea();
        v.areaCompare = areaCompare();
        v.useBaseArea = useBaseArea();
        v.area0 = read(table.remembered[AreaSizes][0], table.names[AreaSizes][0].constData(), spare);
        v.area1 = areaSize(1);
        v.area2 = areaSize(2);
    }
    if (volume)
    {
        v.checkVolume = checkVolume();
        v.volumeCompare = volumeCompare();
        v.volume0 = read(table.remembered[VolumeSizes][0], table.names[VolumeSizes][0].constData(), spare);
        v.volume1 = volumeSize(1);
    }
    return v;
}

QString ovPin::areaTextAfter(const FigureValues& v, double area)
{
    if (!v.checkArea)
        return QString();
    return figureText(v.areaCompare, v.precision, storedNumber(v.area0, area), v.useBaseArea ? v.area2 : v.area1,
                      kAreaUnit);
}

QString ovPin::volumeTextAfter(const FigureValues& v, double volume)
{
    if (!v.checkVolume)
        return QString();
    return figureText(v.volumeCompare, v.precision, storedNumber(v.volume0, volume), v.volume1, kVolumeUnit);
}

QString ovPin::statusText() const
{
    return ovbRobot::resultTextForFlags(statusFlags);
}

void ovPin::clearEditMarks()
{
    put("Selection", false);
    put("Checked", 0);
}
