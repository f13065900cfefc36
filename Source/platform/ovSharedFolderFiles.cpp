#include "platform/ovSharedFolderFiles.h"

#include "platform/ovIniFile.h"
#include "platform/ovSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>

namespace ovIniFile {
bool parse(const QByteArray& text, QSettings::SettingsMap& keys)
{
    // QSettings parses INI text only from a file: a private copy, read by nobody else.
    QTemporaryDir dir;
    if (!dir.isValid())
        return false;
    const QString copy = dir.filePath(QStringLiteral("store.ini"));
    {
        // The inner block closes the copy before QSettings opens it.
        QFile file(copy);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush())
            return false;
    }
    QSettings parsed(copy, QSettings::IniFormat);
    const QStringList all = parsed.allKeys();
    for (const QString& key : all)
        keys.insert(key, parsed.value(key));
    return parsed.status() == QSettings::NoError;
}
} // namespace ovIniFile

namespace ovSharedFolderDetail {
struct State
{
    QString path;
    std::mutex mutex;
    QSettings::SettingsMap lastGood;
    ovRegularFile::Error readError = ovRegularFile::Error::None;
    bool writeFailed = false;
};

namespace {
std::mutex registryMutex;

QHash<QString, std::shared_ptr<State>>& registry()
{
    static QHash<QString, std::shared_ptr<State>> states;
    return states;
}

// Accepts QFileDevice, so a QSaveFile works as well as a QFile; its fileName() is the final name,
// the registry's key. The shared pointer keeps the State alive after the registry lock is
// released.
std::shared_ptr<State> stateOf(QIODevice& device)
{
    auto* file = qobject_cast<QFileDevice*>(&device);
    if (!file)
        return nullptr;
    std::lock_guard<std::mutex> lock(registryMutex);
    return registry().value(QFileInfo(file->fileName()).absoluteFilePath());
}

QString standInFolder()
{
    // Owner-only, removed when the process ends.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/orvi-shared-XXXXXX"));
    return folder.isValid() ? folder.path() : QString();
}

bool readShared(QIODevice& device, QSettings::SettingsMap& keys)
{
    const std::shared_ptr<State> state = stateOf(device);
    if (!state)
        return false;
    std::lock_guard<std::mutex> lock(state->mutex);
    QByteArray bytes;
    ovRegularFile::Error error = ovRegularFile::Error::None;
    // Filled apart from lastGood, so a text that fails half way through parsing cannot replace
    // good keys.
    QSettings::SettingsMap read;
    if (ovRegularFile::read(state->path, &bytes, ovIniFile::kMaxBytes, &error))
    {
        if (!ovIniFile::isSafeText(bytes) || !ovIniFile::parse(bytes, read))
            error = ovRegularFile::Error::ReadFailed;
    }
    else if (error == ovRegularFile::Error::Missing)
        error = ovRegularFile::Error::None; // read as empty, as QSettings reads a missing file
    state->readError = error;
    if (error == ovRegularFile::Error::None)
        state->lastGood = read;
    keys = state->lastGood;
    return true;
}

bool writeShared(QIODevice& device, const QSettings::SettingsMap& keys)
{
    const std::shared_ptr<State> state = stateOf(device);
    if (!state)
        return false;
    std::lock_guard<std::mutex> lock(state->mutex);
    // A QSaveFile never opens the file it replaces: whatever lies at the name (a pipe among
    // others) is replaced by a rename once every byte is on the disk.
    QSaveFile file(state->path);
    bool saved = false;
    if (file.open(QIODevice::WriteOnly))
    {
        // Refused for a link at the name or a temporary file in another folder; `saved` then stays
        // false and nothing is committed.
        if (!ovSaveFileWritesInPlace(file))
            file.cancelWriting();
        else
        {
            const QByteArray text = ovIniFile::iniText(keys);
            saved = file.write(text) == text.size() && ovCommitSaveFile(file);
        }
    }
    state->writeFailed = !saved;
    // A later read that fails then falls back to what was just written, not to older keys.
    if (saved)
        state->lastGood = keys;
    // The stand-in only has to be non-empty, or QSettings would not read it again.
    return saved && device.write("\n", 1) == 1;
}

QSettings::Format sharedFormat()
{
    // Static because every registerFormat() call takes another of Qt's few custom formats.
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("ini"), readShared, writeShared);
    return format;
}

std::atomic<quint64> standInCounter{0};
} // namespace

StandIn::StandIn(const QString& path) : state(std::make_shared<State>())
{
    state->path = QFileInfo(path).absoluteFilePath();
    const QString folder = standInFolder();
    if (!folder.isEmpty())
    {
        standInPath = folder + QStringLiteral("/index-%1.ini").arg(++standInCounter);
        QFile file(standInPath);
        if (file.open(QIODevice::WriteOnly))
            file.write("\n", 1);
    }
    std::lock_guard<std::mutex> lock(registryMutex);
    registry().insert(QFileInfo(standInPath).absoluteFilePath(), state);
}

StandIn::~StandIn()
{
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        registry().remove(QFileInfo(standInPath).absoluteFilePath());
    }
    if (!standInPath.isEmpty())
        QFile::remove(standInPath);
}
} // namespace ovSharedFolderDetail

// QSettings needs standInPath, so StandIn has to be constructed first. It is then destroyed last,
// and changes that QSettings writes from its destructor still find their State in the registry.
ovSharedFolderSettings::ovSharedFolderSettings(const QString& path, QObject* parent)
    : ovSharedFolderDetail::StandIn(path), QSettings(standInPath, ovSharedFolderDetail::sharedFormat(), parent)
{}

ovSharedFolderSettings::~ovSharedFolderSettings() = default;

QString ovSharedFolderSettings::path() const
{
    return state->path;
}

bool ovSharedFolderSettings::save()
{
    {
        // Released before sync(), which runs readShared and writeShared on this thread: they lock
        // the same non-recursive mutex and would deadlock.
        std::lock_guard<std::mutex> lock(state->mutex);
        // Cleared so that an earlier failure does not count against this save when writeShared has
        // nothing to write and is not called.
        state->writeFailed = false;
    }
    // A stand-in of another size makes QSettings read the shared file again before it writes.
    {
        QFile file(standInPath);
        if (file.open(QIODevice::Append))
            file.write("\n", 1);
    }
    sync();
    std::lock_guard<std::mutex> lock(state->mutex);
    return !state->writeFailed && !standInPath.isEmpty();
}

ovRegularFile::Error ovSharedFolderSettings::lastReadError() const
{
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->readError;
}
