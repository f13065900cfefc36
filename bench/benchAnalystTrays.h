// Trays and their images written straight into a statistics file with plain sqlite3, the way a
// line's recording leaves them, so that a benchmark starts from a file of production size in a
// moment.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <sqlite3.h>

// Where one image of a tray was recorded: its template, that template's group and its module.
struct AnalystImageRow
{
    int templateId = 1;
    int groupId = 1;
    int module = 0;
};

// `trays` trays, one every `step` seconds from `start` and each lasting ten minutes, with
// `imagesPerTray` images each, inserted within the caller's transaction; `rowOf(tray, image)`
// (both counted from 0) says where each image was recorded.
template <class RowOf>
void insertAnalystTrays(sqlite3* db, int trays, int imagesPerTray, qint64 start, qint64 step, RowOf rowOf)
{
    sqlite3_stmt* tray = nullptr;
    sqlite3_stmt* image = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO _ANALYST_TRAY_INFO VALUES(?,?,?)", -1, &tray, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO _ANALYST_IMAGE_INFO VALUES(?,?,?,?,?,?,?)", -1, &image, nullptr);
    for (int i = 0; i < trays; ++i)
    {
        sqlite3_bind_int(tray, 1, i + 1);
        sqlite3_bind_int64(tray, 2, start + i * step);
        sqlite3_bind_int64(tray, 3, start + i * step + 600);
        sqlite3_step(tray);
        sqlite3_reset(tray);
        for (int k = 0; k < imagesPerTray; ++k)
        {
            const AnalystImageRow row = rowOf(i, k);
            const QByteArray id = QUuid::createUuid().toByteArray();
            const QByteArray name = QStringLiteral("Module%1_top.png").arg(row.module).toUtf8();
            sqlite3_bind_text(image, 1, id.constData(), id.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(image, 2, name.constData(), name.size(), SQLITE_TRANSIENT);
            sqlite3_bind_int(image, 3, row.templateId);
            sqlite3_bind_int(image, 4, row.groupId);
            sqlite3_bind_int(image, 5, i + 1);
            sqlite3_bind_int(image, 6, 1 + (i * 7 + k) % 8);
            sqlite3_bind_int(image, 7, row.module);
            sqlite3_step(image);
            sqlite3_reset(image);
        }
    }
    sqlite3_finalize(tray);
    sqlite3_finalize(image);
}
