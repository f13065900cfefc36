// The statistics database and the image library run as the program runs them: started on a file,
// given results, stopped; and what a file holds, read as the next start would. The tests of the
// stores' faults build their rigs on these.
#pragma once

#include "database/ovAnalyst.h"
#include "database/ovAnalystDataBase.h"
#include "database/ovDatabase.h"
#include "image/ovImage.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <memory>

namespace storeRigs {
// Runs `use` on a read-only connection of its own to the file, as the next start would read it;
// `use` is not called where the file cannot be opened.
template <typename Use> void readOnly(const QString& path, Use use)
{
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
        {
            QSqlQuery q(db);
            use(q);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The first column of every row a query gives in a file; none where there is no file.
inline QStringList namesIn(const QString& path, const QString& sql)
{
    QStringList out;
    if (!QFileInfo::exists(path))
        return out;
    readOnly(path, [&](QSqlQuery& q) {
        if (q.exec(sql))
            while (q.next())
                out << q.value(0).toString();
    });
    return out;
}

// The statistics database with its collector; every result is an inspected image of one template.
class Statistics
{
public:
    void start(const QString& path)
    {
        m_store = std::make_unique<ovAnalystDataBase>(path, nullptr);
        m_collector = std::make_unique<ovAnalyst>(m_store.get());
        m_collector->setGroupOfTemplate([](const QString&) { return QStringLiteral("A"); });
    }
    void stop()
    {
        m_collector.reset();
        m_store.reset();
    }
    void record(const QString& name)
    {
        ovImage image(cv::Mat(), name);
        image.setName(name);
        image.setId(QUuid::createUuid().toString());
        image.setInspected(true);
        image.templateState().usingTemplate = QStringLiteral("TA1");
        image.setProperty("Time_InspectionFinished", QDateTime::currentDateTime().addSecs(-100 + (m_count++)));
        m_collector->recordImages({&image});
    }
    ovAnalyst* collector() const { return m_collector.get(); }
    static QStringList namesInFile(const QString& file)
    {
        return namesIn(file, QStringLiteral("SELECT imageName FROM _ANALYST_IMAGE_INFO"));
    }

private:
    std::unique_ptr<ovAnalystDataBase> m_store;
    std::unique_ptr<ovAnalyst> m_collector;
    int m_count = 0;
};

// The image library; a result is a picture of `pictures` added under its file's name.
class Library
{
public:
    void start(const QString& path)
    {
        m_store = std::make_unique<ovDatabase>(path, QFileInfo(path).absolutePath() + QStringLiteral("/Thumbs"));
    }
    void stop() { m_store.reset(); }
    void record(const QString& pictures, const QString& name)
    {
        const QString file = pictures + QLatin1Char('/') + name;
        ovImage image(cv::Mat(30, 40, CV_8UC1, cv::Scalar(0)), name);
        image.setFullPath(file);
        image.setId(QUuid::createUuid().toString());
        m_store->addImages({&image});
    }
    ovDatabase* store() const { return m_store.get(); }
    static QStringList namesInFile(const QString& file)
    {
        return namesIn(file, QStringLiteral("SELECT displayname FROM _ORVIMAIN"));
    }

private:
    std::unique_ptr<ovDatabase> m_store;
};
} // namespace storeRigs
