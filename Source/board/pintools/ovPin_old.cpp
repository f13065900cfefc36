/*
 * Keeps one lead's record in step with its text form and with the tool that shows it on an image.
 * toText joins the values with underscores in a fixed order, and fromText reads them back by
 * position, so a change to the order must be made in both. Shorter texts are accepted: each
 * further group of fields is read only when it is complete, otherwise the members keep their
 * values. The tool is created and deleted through the image manager.
 */
#include "board/pintools/ovPin_old.h"

#include "core/ovCore_ImageManager.h"

#include <QStringList>

#include <cmath>

namespace {
QString num(double value)
{
    // Six significant digits survive a round trip: 1234.567 is stored as 1234.57.
    return QString::number(value, 'g', 6);
}

// A field as a finite real; damaged text reads as 0 and never as NaN or infinity.
double real(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// A position read from a file stays within the range every tool's coordinates keep.
double coordinate(const QString& text)
{
    return ovMTBase::boundedCoordinate(real(text));
}
} // namespace

ovPin_old::~ovPin_old()
{
    deleteRectTool();
}

void ovPin_old::createRectTool(ovImage* image, int toolTypeId)
{
    if (rectTool || !image)
        return;
    rectTool = ovCore_ImageManager::instance()->createMeasurementTool(image, toolTypeId);
}

void ovPin_old::deleteRectTool()
{
    if (!rectTool)
        return;
    // The member is cleared before the manager deletes the tool, so a call arriving during the
    // deletion finds nothing left to delete.
    ovMTBase* tool = rectTool;
    rectTool = nullptr;
    ovCore_ImageManager::instance()->deleteMeasurementTool(tool);
}

void ovPin_old::copyFrom(const ovPin_old& other)
{
    // highlighted, ng and rectTool keep this record's own values, so two records never share one
    // tool.
    rect = other.rect;
    sigma = other.sigma;
    side = other.side;
    volume = other.volume;
    area = other.area;
    aux1 = other.aux1;
    aux2 = other.aux2;
    aux3 = other.aux3;
    sectionLine = other.sectionLine;
    outerArea = other.outerArea;
    outerVolume = other.outerVolume;
    aux4 = other.aux4;
    contour = other.contour;
}

QString ovPin_old::toText() const
{
    QStringList f;
    f << num(rect.top()) << num(rect.left()) << num(rect.bottom()) << num(rect.right());
    f << num(sigma) << QString::number(side) << num(volume) << num(area) << num(aux1) << num(aux2) << num(aux3);
    f << num(sectionLine.x1()) << num(sectionLine.y1()) << num(sectionLine.x2()) << num(sectionLine.y2());
    f << num(outerArea) << num(outerVolume) << num(aux4);
    QString points;
    for (const QPointF& p : contour)
        points += QStringLiteral("%1;%2;").arg(num(p.x()), num(p.y()));
    f << points;
    return f.join(QLatin1Char('_'));
}

void ovPin_old::fromText(const QString& text)
{
    const QStringList f = text.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    const int n = f.size();
    if (n < 7)
        return;
    rect.setTop(coordinate(f.at(0)));
    rect.setLeft(coordinate(f.at(1)));
    // Height and width are differences from the edges just set, so top and left must come first:
    // "10_20_50_80" gives top 10, left 20, height 40 and width 60.
    rect.setHeight(coordinate(f.at(2)) - rect.top());
    rect.setWidth(coordinate(f.at(3)) - rect.left());
    sigma = real(f.at(4));
    side = f.at(5).toInt();
    volume = real(f.at(6));
    if (n >= 8)
        area = real(f.at(7));
    if (n >= 11)
    {
        aux1 = real(f.at(8));
        aux2 = real(f.at(9));
        aux3 = real(f.at(10));
    }
    if (n >= 17)
    {
        sectionLine = QLineF(coordinate(f.at(11)), coordinate(f.at(12)), coordinate(f.at(13)), coordinate(f.at(14)));
        outerArea = real(f.at(15));
        outerVolume = real(f.at(16));
    }
    if (n >= 18)
        aux4 = real(f.at(17));
    if (n >= 19)
    {
        // The old contour goes even when the new one is unusable: an odd count of numbers leaves
        // it empty. toText ends each point with a semicolon, and the empty piece after the last
        // one is skipped.
        contour.clear();
        const QStringList values = f.at(18).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (!values.isEmpty() && values.size() % 2 == 0)
            for (int i = 0; i + 1 < values.size(); i += 2)
                contour.append(QPointF(coordinate(values.at(i)), coordinate(values.at(i + 1))));
    }
}
