// The length units an image is calibrated in, as the user reads them. Settings, files and peers
// keep the English names ("pixels", "millimeter" ...); a combo box shows each unit in the
// interface language and carries the English name as its item data.
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

namespace ovUnitNames {
// The unit's name in the interface language; a name that is no known unit comes back as it is.
QString displayName(const QString& unit);
// Appends the units, each shown by its display name with its English name as data.
void addUnits(QComboBox* box, const QStringList& units);
// Shows every item again by the display name of its English name (after a language change).
void retranslate(QComboBox* box);
// The English name of the chosen unit; empty when nothing is chosen.
QString currentUnit(const QComboBox* box);
// Chooses the item of a unit given by its English name; false (the choice unchanged) when the
// box does not offer it.
bool selectUnit(QComboBox* box, const QString& unit);
} // namespace ovUnitNames
