/*
 * Translates between the stored English unit names and what a combo box shows. Each item's data
 * stays the English name, so choosing, reading back and retranslating work by data and do not
 * depend on the language.
 */
#include "base/ovUnitNames.h"

#include <QComboBox>
#include <QCoreApplication>

namespace {
// QT_TRANSLATE_NOOP only marks the words for the translation tools; displayName() translates them,
// and its context must stay the same as here.
const char* const kUnits[] = {
    QT_TRANSLATE_NOOP("ovUnitNames", "pixels"),     QT_TRANSLATE_NOOP("ovUnitNames", "nanometer"),
    QT_TRANSLATE_NOOP("ovUnitNames", "micrometer"), QT_TRANSLATE_NOOP("ovUnitNames", "millimeter"),
    QT_TRANSLATE_NOOP("ovUnitNames", "centimeter"), QT_TRANSLATE_NOOP("ovUnitNames", "meter"),
    QT_TRANSLATE_NOOP("ovUnitNames", "inch"),
};
} // namespace

namespace ovUnitNames {
QString displayName(const QString& unit)
{
    for (const char* known : kUnits)
        if (unit == QLatin1String(known))
            return QCoreApplication::translate("ovUnitNames", known);
    return unit;
}

void addUnits(QComboBox* box, const QStringList& units)
{
    for (const QString& unit : units)
        box->addItem(displayName(unit), unit);
}

void retranslate(QComboBox* box)
{
    // Only the texts change, so the chosen index and the item data survive.
    for (int i = 0; i < box->count(); ++i)
        box->setItemText(i, displayName(box->itemData(i).toString()));
}

QString currentUnit(const QComboBox* box)
{
    return box->currentIndex() < 0 ? QString() : box->currentData().toString();
}

bool selectUnit(QComboBox* box, const QString& unit)
{
    const int index = box->findData(unit);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}
} // namespace ovUnitNames
