// The statistics file read with a connection of its own, as an outside reader would, beside the
// program's own connection.
#pragma once

#include "database/ovAnalystDataBase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace ovTest {
struct StatisticsFile
{
    QString name = QUuid::createUuid().toString();
    QSqlDatabase db;
    StatisticsFile()
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(ovAnalystDataBase::defaultFilePath());
        db.open();
    }
    ~StatisticsFile()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    StatisticsFile(const StatisticsFile&) = delete;
    StatisticsFile& operator=(const StatisticsFile&) = delete;

    // What SQLite's own check says of the file: "ok" when it is sound.
    QString integrity()
    {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() ? q.value(0).toString() : QString();
    }
    // The first number a query gives; -1 when it fails.
    int count(const QString& sql)
    {
        QSqlQuery q(db);
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }
    // The inspection result recorded for a board by its image's name; -1 when there is none.
    int resultOf(const QString& imageName)
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT inspectionResult FROM _ANALYST_IMAGE_INFO WHERE imageName = ?"));
        q.addBindValue(imageName);
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }
};
} // namespace ovTest
