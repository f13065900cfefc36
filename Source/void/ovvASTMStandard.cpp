/*
 * Finds, reads and filters the table of ASTM reference levels. The usual path is locate for the
 * file, load to append its rows to a list, match to pick rows by the user's choice, and
 * displayText to show them. match returns indices into the list it was given, so they hold only as
 * long as that list is not changed.
 */
#include "void/ovvASTMStandard.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

QString ovvASTMStandard::displayText() const
{
    // The level fills %1 first, then the two-text call fills %2 and %3. Level 3 of E155 at 1/4
    // reads "ASTM Level 3: type = E155, thickness = 1/4, " before the limits.
    return QCoreApplication::translate("ovvASTMStandard", "ASTM Level %1: type = %2, thickness = %3, ")
               .arg(level)
               .arg(astmType, thickness) +
           QCoreApplication::translate("ovvASTMStandard", "Area <= %1%2, Count <= %3")
               .arg(QChar(0x03A6))
               .arg(QString::number(area, 'g', 6))
               .arg(count);
}

QString ovvASTMStandard::locate(const QString& configsDir, const QString& programDir)
{
    const QString first = QDir(configsDir).filePath(QStringLiteral("ASTM.xml"));
    if (QFileInfo::exists(first))
        return first;
    const QString second = QDir(programDir).filePath(QStringLiteral("configs/ASTM.xml"));
    return QFileInfo::exists(second) ? second : QString();
}

// Rows are appended without clearing the list, so loading twice into one list doubles them.
bool ovvASTMStandard::load(const QString& path, QList<ovvASTMStandard>& rows, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        if (error)
            *error = file.errorString();
        return false;
    }
    QDomDocument document;
    if (!document.setContent(&file, false))
        return true;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("ASTM"))
        return true;
    // Each nesting depth supplies one part of the row: below the root come the standard, the
    // defect kind, the thickness and the level. A path E155, Void, T0.25 and a name ending in 3
    // gives type E155, kind Void, thickness 1/4, level 3.
    for (QDomNode type = root.firstChild(); !type.isNull(); type = type.nextSibling())
        for (QDomNode kind = type.firstChild(); !kind.isNull(); kind = kind.nextSibling())
            for (QDomNode thick = kind.firstChild(); !thick.isNull(); thick = thick.nextSibling())
                for (QDomNode level = thick.firstChild(); !level.isNull(); level = level.nextSibling())
                {
                    ovvASTMStandard row;
                    row.astmType = type.nodeName();
                    row.defectType = kind.nodeName();
                    const QString name = level.nodeName();
                    const QChar last = name.isEmpty() ? QChar() : name.at(name.size() - 1);
                    // Only the last character counts, so levels are limited to one digit.
                    row.level = last.isDigit() ? last.digitValue() : 0;
                    if (thick.nodeName() == QLatin1String("T0.25"))
                        row.thickness = QStringLiteral("1/4");
                    else if (thick.nodeName() == QLatin1String("T0.75"))
                        row.thickness = QStringLiteral("3/4");
                    // A node that is no element, such as a comment, keeps count and area at 0; a
                    // missing attribute reads 0 as well.
                    const QDomElement element = level.toElement();
                    if (!element.isNull())
                    {
                        row.count = element.attribute(QStringLiteral("count")).toInt();
                        row.area = element.attribute(QStringLiteral("area")).toDouble();
                    }
                    rows.append(row);
                }
    return true;
}

QList<int> ovvASTMStandard::match(const QList<ovvASTMStandard>& rows, const QString& type, const QString& level,
                                  const QString& thickness)
{
    // "Level 3" splits into two parts and gives 3. "Levels" has one part and leaves 0, which lets
    // each level pass.
    int wantedLevel = 0;
    const QStringList parts = level.split(QLatin1Char(' '));
    if (parts.size() == 2)
        wantedLevel = parts.at(1).toInt();
    QList<int> found;
    for (int i = 0; i < rows.size(); ++i)
    {
        const ovvASTMStandard& row = rows.at(i);
        if (row.defectType != QLatin1String("Void") || row.astmType != type)
            continue;
        if (wantedLevel != 0 && row.level != wantedLevel)
            continue;
        // The heading entry "Thickness" works as a wildcard; other choices must equal the row's
        // text exactly.
        if (thickness != QLatin1String("Thickness") && thickness != row.thickness)
            continue;
        found << i;
    }
    return found;
}
