#pragma once

#include <QDomElement>
#include <QString>

class QObject;

// One void-defect condition of a void-inspection ROI: which void measurements are tested
// and between which limits. A tool owns the records in its condition list; whoever hands a
// record to a tool gives it away (copies of a tool get copies of the records).
class ovDefectCondition
{
public:
    // The nine measurements, in record order.
    enum Measure
    {
        Width = 0,
        Height,
        Area,
        Dia,
        VoidsCount,
        MaxDefectRatio,
        MaxVoidDiaRatio,
        TotalDefectRatio,
        VoidDiameterRatio,
        MeasureCount
    };

    bool use[MeasureCount] = {};
    double minimum[MeasureCount] = {};
    double maximum[MeasureCount] = {};

    // Field names of a measurement ("UseWidth", "MinWidth", "MaxWidth" ...). In a "Condition"
    // element each is written after "DPN_Defect".
    static QString useKey(int measure);
    static QString minKey(int measure);
    static QString maxKey(int measure);

    // A record read from the attributes of a "Condition" element: a use flag is on only for
    // the exact text "true"; a missing or unreadable limit is open (-1), never a closed 0.
    static ovDefectCondition fromElement(const QDomElement& element);

    // A limit as the properties and files hold it: at most six significant digits, -1 open.
    static QString limitText(double value);
    // Writes the record as the tool's 27 measure properties ("DefectUseWidth" = bool,
    // "DefectMinWidth" / "DefectMaxWidth" = limit texts ...), the form tables and reports read.
    void writeProperties(QObject* tool) const;

    bool operator==(const ovDefectCondition& other) const;
};
