// Reads a robot's settings that live as dynamic properties. After a template is read they are
// texts, before it they are typed values; an unset property reads as false or 0. A value that
// is set but is no number (or no truth value) is damaged: the reader keeps the first such
// problem, so the robot can refuse to inspect with a clear reason instead of judging with 0.
#pragma once

#include <QDomNamedNodeMap>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>

class ovMTPoint;

class ovbParameterReader
{
public:
    explicit ovbParameterReader(const QObject* object) : m_object(object) {}

    bool isSet(const char* name) const;
    // "true"/"false", "1"/"0" or a number (not 0 is true); unset: false.
    bool flag(const char* name);
    // An integer text, or a finite real text truncated; unset: `fallback`.
    int integer(const char* name, int fallback = 0);
    // A finite real; unset: `fallback`.
    double real(const char* name, double fallback = 0.0);

    // A position written as "x_y" (the form of the robots' "RP_%1" attributes): false unless
    // there are at least two parts and both are finite numbers within the coordinates a tool
    // may have (ovMTBase::kMaxCoordinate either way); extra parts are ignored.
    static bool pointFromText(const QString& text, QPointF& point);
    // Moves points[n] onto the position of each attribute "RP_n" that names one of them. A value
    // that is no position leaves its point where it is; the first such attribute's name and
    // value go to badName and badValue (left untouched when there is none).
    static void readHandles(const QDomNamedNodeMap& attributes, const QList<ovMTPoint*>& points, QString* badName,
                            QString* badValue);
    // The "x_y" text of a position, each coordinate in the general number format.
    static QString pointText(const QPointF& point);

    // Records a problem found by the caller (a member out of range); the first one is kept.
    void reject(const QString& problem);
    bool ok() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }

private:
    const QObject* m_object;
    QString m_problem;
};
