#pragma once

#include <QMap>
#include <QString>

// One entry of an attribute map (QMap<QString, ovAttribute>, keyed by the name). Images and
// measurement tools describe themselves with such maps for the property dialog and the
// template writer; the value always travels as text.
struct ovAttribute
{
    QString value;
    // The property dialog shows entries with this flag set as read-only (every image entry
    // and every tool entry except "Name").
    bool readOnly = true;
    // Kept clear by every writer; carried for the property dialog's second section.
    bool secondary = false;
    QString name;

    ovAttribute() = default;
    ovAttribute(const QString& valueText, bool readOnlyFlag, bool secondaryFlag, const QString& attributeName)
        : value(valueText), readOnly(readOnlyFlag), secondary(secondaryFlag), name(attributeName)
    {}
};

using ovAttributeMap = QMap<QString, ovAttribute>;
