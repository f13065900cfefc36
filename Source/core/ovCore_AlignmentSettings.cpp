/*
 * Carries alignment settings between Qt properties, the settings store and the parameter struct
 * that an alignment run takes. fromObject reads the properties into a typed struct, and params
 * combines that struct with a Qt region. ovCopyAlignmentSettings moves the values between objects
 * and store instead, and which pointers are set decides the direction. The names in
 * ovAlignmentKeys tie it together, since they serve both as property names and as store keys.
 */
#include "core/ovCore_AlignmentSettings.h"

#include "base/ovSettings.h"

#include <QObject>
#include <QVariant>

using namespace ovAlignmentKeys;

ovAlignmentSettings ovAlignmentSettings::fromObject(const QObject* object)
{
    ovAlignmentSettings s;
    if (!object)
        return s;
    s.useAlignment = object->property(UseAlignment).toBool();
    s.algorithm = object->property(Algorithm).toInt();
    s.largeAngle = object->property(LargeAngle).toBool();
    s.maxScore = object->property(MaxScore).toInt();
    s.useEdge = object->property(UseEdge).toBool();
    s.speed = object->property(Speed).toString();
    s.hybrid = object->property(Hybrid).toBool();
    s.subtraction = object->property(Subtraction).toBool();
    s.script = object->property(Script).toString();
    return s;
}

int ovAlignmentSettings::speedFactor() const
{
    // The names count pixels while the factor is per side: "x4" divides width and height by 2, so
    // 4000 x 3000 becomes 2000 x 1500, a quarter of the pixels.
    if (speed.isEmpty() || speed == QLatin1String("x4"))
        return 2;
    if (speed == QLatin1String("x16"))
        return 4;
    return 1;
}

// useAlignment, subtraction and script are not part of the run parameters; a caller that needs
// them reads them from the struct.
ovAlignmentParams ovAlignmentSettings::params(const QRect& region) const
{
    ovAlignmentParams p;
    p.algorithm = algorithm;
    p.largeAngle = largeAngle;
    p.maxScore = effectiveMaxScore();
    p.useEdge = useEdge;
    p.hybrid = hybrid;
    p.speedFactor = speedFactor();
    p.region = ovAlignmentRegion(region);
    return p;
}

cv::Rect ovAlignmentRegion(const QRect& region)
{
    // QRect's right() is x + width - 1, so the size comes from width() and height(): x 10 with
    // width 100 has right() 109 and stays 100 wide. A null QRect becomes an empty rectangle.
    return cv::Rect(region.x(), region.y(), region.width(), region.height());
}

bool ovClipAlignmentRegion(const QRect& region, const cv::Size& imageSize, cv::Rect& crop, int minimum)
{
    return ovClipAlignmentRegion(ovAlignmentRegion(region), imageSize, crop, minimum);
}

void ovCopyAlignmentSettings(QObject* receiver, const QObject* giver, ovSettings* store)
{
    if (receiver && giver)
    {
        receiver->setProperty(Defined, true);
        receiver->setProperty(UseAlignment, giver->property(UseAlignment).toBool());
        receiver->setProperty(Algorithm, giver->property(Algorithm).toInt());
        receiver->setProperty(LargeAngle, giver->property(LargeAngle).toBool());
        receiver->setProperty(MaxScore, giver->property(MaxScore).toInt());
        receiver->setProperty(UseEdge, giver->property(UseEdge).toBool());
        receiver->setProperty(Speed, giver->property(Speed).toString());
        receiver->setProperty(Hybrid, giver->property(Hybrid).toString());
        receiver->setProperty(Subtraction, giver->property(Subtraction).toBool());
        receiver->setProperty(Script, giver->property(Script).toString());
        return;
    }
    if (!store)
        return;
    if (receiver)
    {
        receiver->setProperty(Defined, true);
        receiver->setProperty(UseAlignment, store->value(QLatin1String(UseAlignment), false).toBool());
        receiver->setProperty(Algorithm, store->value(QLatin1String(Algorithm), 0).toInt());
        receiver->setProperty(LargeAngle, store->value(QLatin1String(LargeAngle), 0).toInt());
        receiver->setProperty(MaxScore, store->value(QLatin1String(MaxScore), 1000).toInt());
        receiver->setProperty(UseEdge, store->value(QLatin1String(UseEdge), false).toBool());
        // With no stored speed, "0" matches neither name in speedFactor and gives 1; after a reset
        // the store holds "x4", which gives 2.
        receiver->setProperty(Speed, store->value(QLatin1String(Speed), QStringLiteral("0")).toString());
        receiver->setProperty(Hybrid, store->value(QLatin1String(Hybrid), false).toBool());
        receiver->setProperty(Subtraction, store->value(QLatin1String(Subtraction), false).toBool());
        receiver->setProperty(Script, store->value(QLatin1String(Script), QString()).toString());
        return;
    }
    // Without this return a giver on its own would fall through and overwrite the user's stored
    // choice with the reset values.
    if (giver)
        return;
    store->setValue(QLatin1String(UseAlignment), true);
    store->setValue(QLatin1String(Algorithm), 0);
    store->setValue(QLatin1String(LargeAngle), false);
    store->setValue(QLatin1String(MaxScore), 1000);
    store->setValue(QLatin1String(UseEdge), false);
    store->setValue(QLatin1String(Hybrid), false);
    store->setValue(QLatin1String(Speed), QStringLiteral("x4"));
    store->setValue(QLatin1String(Subtraction), false);
    store->setValue(QLatin1String(Script), QString());
}
