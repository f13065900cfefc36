// The reference levels of the ASTM E155 standard that the void definition dialog offers: one
// row per level of "ASTM.xml" (standard / defect kind / section thickness / level), read once
// from the configuration folder and matched against the user's choice of type, level and
// thickness.
#pragma once

#include <QList>
#include <QString>

struct ovvASTMStandard
{
    QString astmType;   // "E155"
    QString defectType; // only "Void" rows are offered
    int level = 0;      // the last character of the level element's name, 0 when no digit
    QString thickness;  // "1/4" (element "T0.25"), "3/4" ("T0.75"), else empty
    int count = 0;      // allowed number of voids
    double area = 0.0;  // allowed void diameter in millimetres (shown after the diameter sign)

    // The line the dialog lists for a row.
    QString displayText() const;

    // Appends the rows of an "ASTM.xml" to `rows`. False, with `error` set, when the file
    // cannot be opened; a file that is no XML or whose root is not "ASTM" yields no rows and
    // no error.
    static bool load(const QString& path, QList<ovvASTMStandard>& rows, QString* error);
    // Where the table is read from: the configuration folder, else "configs" beside the
    // program; empty when neither holds one.
    static QString locate(const QString& configsDir, const QString& programDir);
    // The indices of the rows that match a choice of the three combo boxes ("Levels" and
    // "Thickness" match every level and thickness).
    static QList<int> match(const QList<ovvASTMStandard>& rows, const QString& type, const QString& level,
                            const QString& thickness);
};
