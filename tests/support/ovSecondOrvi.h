// A second, real ORVI started beside the test over the same template folder, asked over the
// remote control: what a restart of the program would make of the files the test's ORVI wrote.
// Needs ORVI_BINARY defined by the test's build.
#pragma once

#include "ovProgramHome.h"
#include "ovRemoteLine.h"

#include "platform/ovRemoteProtocol.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>

namespace ovTest {
class SecondOrvi
{
public:
    static constexpr int kStartTimeoutMs = 180000;

    explicit SecondOrvi(const QString& templateFolder, const QString& program)
    {
        m_line.open();
        const QString home = makeProgramHome(QStringLiteral("secondhome"));
        {
            QSettings store(programSettingsFile(home), QSettings::IniFormat);
            store.setValue(QStringLiteral("setTemplateDirName"), templateFolder);
            store.setValue(QStringLiteral("RemoteControl_ServerPort"), m_line.serverPort());
            store.setValue(QStringLiteral("RemoteControl_ReplyPort"), m_line.replyPort());
        }
        startProgram(m_orvi, home, program);
    }
    ~SecondOrvi()
    {
        if (m_orvi.state() != QProcess::NotRunning)
        {
            m_orvi.kill();
            m_orvi.waitForFinished(10000);
        }
    }

    // Up once it answers and its template library is built (the names are refused before).
    bool waitUntilReady()
    {
        if (!m_orvi.waitForStarted(kStartTimeoutMs))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kStartTimeoutMs && m_orvi.state() == QProcess::Running)
        {
            if (request(ovRemote::GetAllTemplateNames, QString(), 2000).result == 0)
                return true;
            QTest::qWait(200);
        }
        return false;
    }

    ovRemote::Reply request(quint16 command, const QString& payload, int timeoutMs = 120000)
    {
        return m_line.request(command, payload, timeoutMs);
    }

private:
    QProcess m_orvi;
    RemoteLine m_line;
};
} // namespace ovTest
