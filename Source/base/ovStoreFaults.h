#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// The stores that cannot write what they were given, each with what it says about it, for the
// status bar's lasting notice: a line of the log hub is replaced by the next one, a fault stays
// in sight until its store writes again. GUI thread only.
class ovStoreFaults : public QObject
{
    Q_OBJECT
public:
    static ovStoreFaults* instance();

    // `key` names the store; an empty text ends its fault.
    static void set(const QString& key, const QString& text);
    // The faults in sight, in the order of their keys.
    static QStringList current();

signals:
    void sigStoreFaultsChanged(QStringList faults);

private:
    ovStoreFaults() = default;
    QMap<QString, QString> m_faults;
};
