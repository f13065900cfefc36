/*
 * Sets up the process a fuzz target runs in. The first start() points the home and XDG variables
 * at one temporary folder and only then creates the application, the image manager's peers and the
 * settings, so that these look for their files there. Scratch files go below the same folder.
 * Under libFuzzer, LLVMFuzzerInitialize runs before the first input and extends the command line
 * with memory limits.
 */
#include "ovFuzzSupport.h"

#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace ovFuzz {
namespace {
QTemporaryDir* home()
{
    // The object is never deleted, so no destructor removes the folder early; removeHome() does
    // that at exit.
    static QTemporaryDir* dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/orvi-fuzz-XXXXXX"));
    return dir;
}

// No user: boxes are dismissed, dialogs cancelled, no file is chosen.
class Peers : public ovCore_ImageManagerPeers
{
public:
    int execDialog(QDialog*) override { return 0; }
    void warningBox(const QString&, const QString&) override {}
    QStringList openFileNames(const QString&, const QString&, const QString&) override { return {}; }
};

void quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

void removeHome()
{
    home()->remove();
}
} // namespace

void start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    const QByteArray root = QFile::encodeName(home()->path());
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    QDir().mkpath(QString::fromLocal8Bit(root + "/runtime"));
    QFile::setPermissions(QString::fromLocal8Bit(root + "/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    // QApplication keeps references to argc and argv, so both must last as long as it does.
    static int argc = 1;
    static char name[] = "orvi-fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    qInstallMessageHandler(quiet);
    ovCore_ImageManager::instance()->setPeers(new Peers);
    ovSettings::instance()->setValue(QStringLiteral("OVSETTING_MemoryGuardKB"), kGuardMB * 1024);
    std::atexit(removeHome);
}

QString scratchDir()
{
    const QString dir = home()->path() + QStringLiteral("/scratch");
    QDir().mkpath(dir);
    return dir;
}

QString writeScratch(const QString& name, const QByteArray& bytes)
{
    const QString path = scratchDir() + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}
} // namespace ovFuzz

// libFuzzer reads its flags after this: the memory limits are added unless the command line
// gives its own, so that an input allocating past the guard is reported as a fault.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // libFuzzer goes on using these pointers after the return, so the vector and both strings are
    // static.
    static std::vector<char*> arguments;
    // 256 + 512 gives a limit of 768 MB for the whole process, while a single allocation may take
    // 256.
    static QByteArray rss = "-rss_limit_mb=" + QByteArray::number(ovFuzz::kGuardMB + ovFuzz::kBaselineMB);
    static QByteArray malloc = "-malloc_limit_mb=" + QByteArray::number(ovFuzz::kGuardMB);
    bool rssGiven = false, mallocGiven = false;
    for (int i = 0; i < *argc; ++i)
    {
        rssGiven = rssGiven || std::strncmp((*argv)[i], "-rss_limit_mb=", 14) == 0;
        mallocGiven = mallocGiven || std::strncmp((*argv)[i], "-malloc_limit_mb=", 17) == 0;
        arguments.push_back((*argv)[i]);
    }
    if (!rssGiven)
        arguments.push_back(rss.data());
    if (!mallocGiven)
        arguments.push_back(malloc.data());
    // The closing null is in the vector but not in the count: a program name and one flag of its
    // own become four arguments, five entries.
    arguments.push_back(nullptr);
    *argc = int(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}
