// A home of its own for an ORVI program a test starts beside itself, so the program reads and
// writes nothing of the test's settings, data or single-instance channel.
#pragma once

#include "ovTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace ovTest {
// A new folder below the test's home, with the private runtime folder the program's
// single-instance channel is made in.
inline QString makeProgramHome(const QString& prefix)
{
    const QString home = makeTempFolder(prefix);
    QDir().mkpath(home + QStringLiteral("/runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return home;
}

// The test's environment with HOME and the XDG folders in `home`, the display offscreen and the
// leak check off (the program is checked for what it does here, its leaks by its own tests).
inline QProcessEnvironment programEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
}

// The settings file the program reads in that home (its INI file under the config folder).
inline QString programSettingsFile(const QString& home)
{
    return home + QStringLiteral("/.config/KELM/ORVI.conf");
}

// Starts `program` in that home, what it writes to its error channel passed on to the test's.
inline void startProgram(QProcess& process, const QString& home, const QString& program,
                         const QStringList& arguments = QStringList())
{
    process.setProcessEnvironment(programEnvironment(home));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
}
} // namespace ovTest
