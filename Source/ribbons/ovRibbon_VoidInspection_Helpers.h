// Small helpers shared by the files of the VOID INSPECTION tab (ovRibbon_VoidInspection*.cpp).
#pragma once

#include "base/ovSettings.h"
#include "void/ovVoidInspector.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QStyle>

#include <cmath>

namespace ovVoidTabHelpers {
inline const QString kOpen = QStringLiteral("--");

// The light menus of the tab: dark text on the grey, white on the selected entry, and only an
// entry that cannot be chosen greyed (the window's light text on this grey read as disabled).
inline const char* const kMenuStyle = "QMenu {background-color: #ABABAB; border: 1px solid black; color: #101010;}"
                                      "QMenu::item {background-color: transparent; color: #101010;}"
                                      "QMenu::item:selected {background-color: #654321; color: #FFFFFF;}"
                                      "QMenu::item:disabled {color: #6A6A6A;}"
                                      "QMenu::item:disabled:selected {background-color: transparent; color: #6A6A6A;}";

inline ovSettings* settings()
{
    return ovSettings::instance();
}

inline QIcon icon(const QString& name, QStyle::StandardPixmap fallback)
{
    QIcon found(name);
    if (found.availableSizes().isEmpty())
        return QApplication::style()->standardIcon(fallback);
    return found;
}

inline QString generalNumber(double v)
{
    return QStringLiteral("%1").arg(v);
}

inline bool readNumber(const QString& text, double* value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

inline QColor parseColour(const QString& text, const QColor& fallback)
{
    const QStringList parts = text.split(QLatin1Char('_'));
    if (parts.size() != 3)
        return fallback;
    return QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), 255);
}

inline QString colourText(const QColor& c)
{
    return QStringLiteral("%1_%2_%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

inline QStringList filterItems()
{
    return {"10000", "5000", "1000", "500", "100", "50", "10", "5", "1", "--"};
}

inline void setNamed(QObject* o, const char* name)
{
    o->setObjectName(QLatin1String(name));
}

inline ovVoidInspector* inspector()
{
    return ovVoidInspector::instance();
}
} // namespace ovVoidTabHelpers
