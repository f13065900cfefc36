#include "watcher/ovWatcherRun.h"

#include "platform/ovRegularFile.h"
#include "platform/ovRemoteProtocol.h"
#include "platform/ovTrace.h"
#include "watcher/ovWatcherUDP.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QtEndian>

#include <sys/stat.h>

#include <cstring>

namespace {
QString verdictText(bool known, bool good)
{
    return !known ? QStringLiteral("?") : good ? QStringLiteral("GOOD") : QStringLiteral("NG");
}

// The bytes of the file from `offset` on, at most `length`.
QByteArray readAt(QFile& file, qint64 offset, qint64 length)
{
    if (offset < 0 || !file.seek(offset))
        return QByteArray();
    return file.read(length);
}

// A TIFF file holds its whole image when its first directory and every strip or tile it names
// lie inside the file. Writers put the directory at the end (after the pixels) or at the front
// (before them): either way a file cut short leaves something outside. Anything this reading
// does not know (BigTIFF, unusual entry types) is taken as complete.
bool tiffComplete(QFile& file, qint64 size, bool little)
{
    auto u16 = [little](const char* p) { return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p); };
    auto u32 = [little](const char* p) { return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p); };
    const QByteArray header = readAt(file, 0, 8);
    if (header.size() < 8)
        return false;
    if (u16(header.constData() + 2) != 42)
        return true;
    const qint64 directory = u32(header.constData() + 4);
    const QByteArray countBytes = readAt(file, directory, 2);
    if (countBytes.size() < 2)
        return false;
    const int entries = u16(countBytes.constData());
    const QByteArray table = readAt(file, directory + 2, qint64(entries) * 12 + 4);
    if (table.size() < entries * 12 + 4)
        return false;
    // Tag -> the values of a SHORT or LONG array.
    auto values = [&](quint16 wanted, QVector<quint32>* out, bool* known) {
        for (int i = 0; i < entries; ++i)
        {
            const char* e = table.constData() + i * 12;
            if (u16(e) != wanted)
                continue;
            const quint16 type = u16(e + 2);
            const quint32 count = u32(e + 4);
            const int width = type == 3 ? 2 : type == 4 ? 4 : 0;
            if (width == 0 || count > (1u << 20))
            {
                *known = false;
                return true;
            }
            QByteArray data = QByteArray(e + 8, 4);
            if (qint64(count) * width > 4)
            {
                data = readAt(file, u32(e + 8), qint64(count) * width);
                if (data.size() < qint64(count) * width)
                    return false; // the array itself lies beyond the end
            }
            out->resize(int(count));
            for (quint32 k = 0; k < count; ++k)
                (*out)[int(k)] = width == 2 ? u16(data.constData() + k * 2) : u32(data.constData() + k * 4);
            return true;
        }
        return true;
    };
    for (const auto& tags : {qMakePair(quint16(273), quint16(279)), qMakePair(quint16(324), quint16(325))})
    {
        QVector<quint32> offsets, counts;
        bool known = true;
        if (!values(tags.first, &offsets, &known) || !values(tags.second, &counts, &known))
            return false;
        if (!known || offsets.size() != counts.size())
            continue;
        for (int i = 0; i < offsets.size(); ++i)
            if (qint64(offsets.at(i)) + counts.at(i) > size)
                return false;
    }
    return true;
}
} // namespace

namespace {
// Bytes of a JPEG read at one look at a settled file: a huge image still being written is walked
// through over several looks, each taking a few milliseconds.
constexpr qint64 kJpegBytesPerLook = qint64(8) << 20;
constexpr qint64 kJpegChunk = 64 * 1024;
} // namespace

ovWatcherRun::Completeness ovWatcherRun::jpegCompleteness(const QString& path, JpegWalk* walk, qint64 budget)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Completeness::Incomplete;
    struct stat st;
    if (::fstat(file.handle(), &st) != 0)
        return Completeness::Incomplete;
    const qint64 size = qint64(st.st_size);
    const qint64 modified = qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    // Another file, one cut shorter, one written anew at the same size, or one whose bytes just
    // before the place reached are no longer those seen there: walked from the start.
    if (walk->device != quint64(st.st_dev) || walk->inode != quint64(st.st_ino) || size < walk->size ||
        (size == walk->size && modified != walk->modifiedNs) ||
        readAt(file, walk->offset - walk->mark.size(), walk->mark.size()) != walk->mark)
    {
        *walk = JpegWalk();
        walk->device = quint64(st.st_dev);
        walk->inode = quint64(st.st_ino);
    }
    walk->size = size;
    walk->modifiedNs = modified;
    const Completeness result = walkJpeg(file, walk, budget);
    walk->mark = readAt(file, qMax<qint64>(0, walk->offset - 16), qMin<qint64>(16, walk->offset));
    return result;
}

ovWatcherRun::Completeness ovWatcherRun::walkJpeg(QFile& file, JpegWalk* walk, qint64 budget)
{
    qint64 read = 0;
    while (read < budget)
    {
        if (walk->inScan)
        {
            // Entropy-coded data: a 0xFF in it is followed by 0x00 (a stuffed byte) or a restart
            // marker (0xD0-0xD7); fill bytes 0xFF may precede a marker. Any other byte after 0xFF
            // ends the scan there.
            const qint64 wanted = qMin(kJpegChunk, budget - read);
            const QByteArray chunk = readAt(file, walk->offset, wanted);
            read += chunk.size() + 1;
            if (chunk.isEmpty())
                return Completeness::Incomplete;
            const bool atEnd = chunk.size() < wanted;
            const char* data = chunk.constData();
            const int n = chunk.size();
            int i = 0;
            bool ended = false;
            while (i < n)
            {
                const void* ff = std::memchr(data + i, 0xFF, size_t(n - i));
                if (!ff)
                {
                    i = n;
                    break;
                }
                i = int(static_cast<const char*>(ff) - data);
                if (i + 1 >= n)
                    break; // the byte after it is in the next chunk
                const uchar next = uchar(data[i + 1]);
                if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF)
                {
                    i += next == 0xFF ? 1 : 2;
                    continue;
                }
                ended = true;
                break;
            }
            walk->offset += i;
            if (ended)
                walk->inScan = false;
            else if (atEnd)
                return Completeness::Incomplete; // the rest of the scan is still to come
            continue;
        }
        // Between segments: a marker, after any fill bytes.
        const QByteArray head = readAt(file, walk->offset, 4);
        read += 64;
        int fill = 0;
        while (fill < head.size() && uchar(head.at(fill)) == 0xFF && fill + 1 < head.size() &&
               uchar(head.at(fill + 1)) == 0xFF)
            ++fill;
        if (fill > 0)
        {
            walk->offset += fill;
            continue;
        }
        if (head.size() < 2)
            return Completeness::Incomplete;
        if (uchar(head.at(0)) != 0xFF)
            return Completeness::Complete; // no JPEG structure this check knows: left to ORVI
        const uchar marker = uchar(head.at(1));
        if (marker == 0xD9)
            return Completeness::Complete; // the end after the last scan (or a file without any)
        if ((marker >= 0xD0 && marker <= 0xD8) || marker == 0x01)
        {
            walk->offset += 2; // markers without a length
            continue;
        }
        if (head.size() < 4)
            return Completeness::Incomplete;
        const qint64 length = qFromBigEndian<quint16>(head.constData() + 2);
        if (length < 2)
            return Completeness::Complete; // damaged: ORVI tells
        // A segment (an Exif block with its thumbnail and the thumbnail's own end marker among
        // them) is stepped over whole, not read.
        walk->offset += 2 + length;
        if (marker == 0xDA)
            walk->inScan = true;
    }
    return Completeness::Undecided;
}

ovWatcherRun::Completeness ovWatcherRun::completeness(const QString& path, FileState& state)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Completeness::Incomplete;
    const QByteArray head = file.read(3);
    file.close();
    if (head == QByteArray("\xff\xd8\xff", 3))
        return jpegCompleteness(path, &state.jpeg, kJpegBytesPerLook);
    return looksComplete(path) ? Completeness::Complete : Completeness::Incomplete;
}

bool ovWatcherRun::looksComplete(const QString& path)
{
    // Only a regular file is a picture to hand over: a pipe in the watched folder would block
    // the reader for good.
    QFile file;
    if (!ovRegularFile::open(file, path))
        return false;
    const qint64 size = file.size();
    const QByteArray head = file.read(16);
    static const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    static const QByteArray jpeg("\xff\xd8\xff", 3);
    const QList<QByteArray> signatures = {png, jpeg, "GIF8", "BM", QByteArray("II*\0", 4), QByteArray("MM\0*", 4)};
    // The first bytes of a signature only: the rest of the file is still to come.
    for (const QByteArray& signature : signatures)
        if (head.size() < signature.size() && signature.startsWith(head))
            return false;
    // The end of the file, where the end markers are.
    const qint64 tailSize = qMin<qint64>(size, 4096);
    const QByteArray tail = readAt(file, size - tailSize, tailSize);
    if (head.startsWith(png))
    {
        const int end = tail.lastIndexOf("IEND");
        return end >= 0 && end + 8 <= tail.size(); // the chunk's check sum follows its name
    }
    if (head.startsWith(jpeg))
    {
        // Every look goes on where the last one stopped; a file rewritten under the walk all the
        // time is taken as not complete in the end.
        JpegWalk walk;
        Completeness result = Completeness::Undecided;
        for (int look = 0; look < 4096 && result == Completeness::Undecided; ++look)
            result = jpegCompleteness(path, &walk, kJpegBytesPerLook);
        return result == Completeness::Complete;
    }
    if (head.startsWith("GIF8"))
        return tail.endsWith(';');
    if (head.startsWith("BM"))
    {
        if (head.size() < 14)
            return false;
        const quint32 declared = qFromLittleEndian<quint32>(head.constData() + 2);
        const quint32 pixels = qFromLittleEndian<quint32>(head.constData() + 10);
        // Some writers leave the size field 0: then only the start of the pixels tells.
        return (declared < 26 || size >= declared) && pixels < size;
    }
    if (head.startsWith(QByteArray("II*\0", 4)))
        return tiffComplete(file, size, true);
    if (head.startsWith(QByteArray("MM\0*", 4)))
        return tiffComplete(file, size, false);
    return true;
}

ovWatcherRun::Identity ovWatcherRun::identityOf(const QString& path)
{
    Identity id;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return id;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.size = qint64(st.st_size);
    id.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return id;
}

ovWatcherRun::ovWatcherRun(ovWatcherUDP* client, QObject* parent) : QObject(parent), m_client(client)
{
    m_clock.start();
    m_poll = new QTimer(this);
    m_poll->setInterval(200);
    connect(m_poll, &QTimer::timeout, this, &ovWatcherRun::scan);
    m_rescan = new QTimer(this);
    m_rescan->setInterval(2000);
    connect(m_rescan, &QTimer::timeout, this, &ovWatcherRun::scan);
    m_timeout = new QTimer(this);
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, &ovWatcherRun::slotTimeout);
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &ovWatcherRun::slotProbe);
    m_roomRetry = new QTimer(this);
    m_roomRetry->setSingleShot(true);
    connect(m_roomRetry, &QTimer::timeout, this, [this] {
        if (m_mode != Stopped && m_step == Step::Add && m_waitId == 0)
            runStep(Step::Add);
    });
    connect(m_client, &ovWatcherUDP::sigReply, this, &ovWatcherRun::slotReply);
}

ovWatcherRun::~ovWatcherRun() = default;

void ovWatcherRun::setPollInterval(int ms)
{
    m_poll->setInterval(ms);
}

void ovWatcherRun::setRescanInterval(int ms)
{
    m_rescan->setInterval(ms);
}

QStringList ovWatcherRun::imagePatterns()
{
    return {QStringLiteral("*.gif"), QStringLiteral("*.png"), QStringLiteral("*.tiff"),
            QStringLiteral("*.tif"), QStringLiteral("*.jpg"), QStringLiteral("*.bmp")};
}

QStringList ovWatcherRun::listImages(const QString& folder)
{
    return QDir(folder).entryList(imagePatterns(), QDir::Files, QDir::Name);
}

QHash<QString, QString> ovWatcherRun::imageTemplateMap(const ovWatcherObjectModel& model, QStringList* ambiguous)
{
    QHash<QString, QString> map;
    for (auto it = model.templates.cbegin(); it != model.templates.cend(); ++it)
        for (const QString& image : it.value())
        {
            if (ambiguous && map.contains(image) && map.value(image) != it.key() && !ambiguous->contains(image))
                ambiguous->append(image);
            map.insert(image, it.key());
        }
    return map;
}

QString ovWatcherRun::calibrationText(const ovWatcherOptions& o)
{
    if (o.isImageSettings && o.isImageCalibration)
        return QStringLiteral("%1;%2;%3")
            .arg(o.calibrationSource, 0, 'g', 6)
            .arg(o.calibrationTarget, 0, 'g', 6)
            .arg(o.calibrationTargetUnit);
    return QStringLiteral("1;1;Pixel");
}

QString ovWatcherRun::reportPath(const ovWatcherOptions& o, const QDateTime& when)
{
    return o.reportDirectory + QLatin1Char('/') + o.reportFileName + when.toString(QStringLiteral("yyyyMMdd_hhmmss")) +
           QLatin1Char('.') + o.reportFileSuffix;
}

QString ovWatcherRun::capturePath(const QString& folder, const QString& imageName, bool good)
{
    return QFileInfo(folder + QLatin1Char('/') + (good ? QStringLiteral("GOOD_") : QStringLiteral("NG_")) + imageName +
                     QStringLiteral(".png"))
        .absoluteFilePath();
}

bool ovWatcherRun::start(const QString& folder, Mode mode, const ovWatcherOptions& options,
                         const QHash<QString, QString>& imageTemplates)
{
    stop();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    m_folder = QFileInfo(folder).absoluteFilePath();
    m_mode = mode;
    m_options = options;
    m_imageTemplates = imageTemplates;
    m_counter = 0;
    m_imagesRemoved = false;
    m_boardsInOrvi = 0;

    m_client->commandCode(QStringLiteral("Remove All Image"), QString());
    if (mode == Inspection && options.isClearImages && options.isClearDiskPostProc)
        for (const QString& name : listImages(m_folder))
            QFile::remove(QDir(m_folder).filePath(name));
    // What is there already was there before the run: only newcomers, and those of these that
    // change, are handed over.
    const QStringList present = listImages(m_folder);
    for (const QString& name : present)
    {
        FileState state;
        state.seen = state.handled = identityOf(QDir(m_folder).filePath(name));
        state.phase = Phase::Handled;
        state.wasHandled = true;
        m_files.insert(name, state);
    }
    // The folder tells of files added, removed and renamed; each image tells of its own
    // changes (a copy over it writes into the same file).
    m_watcher = new QFileSystemWatcher(this);
    m_watcher->addPath(m_folder);
    watchFiles(present);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &ovWatcherRun::scan);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &ovWatcherRun::scan);
    m_rescan->start();
    return true;
}

void ovWatcherRun::stop()
{
    delete m_watcher;
    m_watcher = nullptr;
    m_poll->stop();
    m_rescan->stop();
    m_timeout->stop();
    m_retry->stop();
    m_roomRetry->stop();
    m_mode = Stopped;
    m_files.clear();
    m_queue.clear();
    m_current.clear();
    m_step = Step::None;
    m_waitId = 0;
    m_probeIds.clear();
    m_roomRefusals = 0;
    m_boardsInOrvi = 0;
    tellWaitingForRoom();
}

int ovWatcherRun::waitingImages() const
{
    int growing = 0;
    for (const FileState& state : m_files)
        if (state.phase == Phase::Pending)
            ++growing;
    return m_queue.size() + growing;
}

void ovWatcherRun::watchFiles(const QStringList& names)
{
    if (!m_watcher)
        return;
    const QStringList files = m_watcher->files();
    const QSet<QString> watched(files.cbegin(), files.cend());
    QStringList add;
    for (const QString& name : names)
    {
        const QString path = QDir(m_folder).filePath(name);
        if (!watched.contains(path))
            add << path;
    }
    // Past the system's limit of watches the files are still looked at by the rescan.
    if (!add.isEmpty())
        m_watcher->addPaths(add);
}

void ovWatcherRun::scan()
{
    if (m_mode == Stopped)
        return;
    const QDir dir(m_folder);
    const QStringList names = listImages(m_folder);
    const qint64 now = m_clock.elapsed();
    const QSet<QString> present(names.cbegin(), names.cend());

    // Names that went: renamed, or removed.
    QStringList gone;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        if (!present.contains(it.key()))
            gone << it.key();
    // The gone file that had this identity: the same file under a new name.
    auto renamedFrom = [&](const Identity& id) {
        for (const QString& old : qAsConst(gone))
        {
            const FileState& state = m_files[old];
            if (id.inode != 0 && id == (state.phase == Phase::Pending ? state.seen : state.handled))
                return old;
        }
        return QString();
    };

    bool growing = false;
    for (const QString& name : names)
    {
        const QString path = dir.filePath(name);
        const Identity id = identityOf(path);
        auto it = m_files.find(name);
        if (it == m_files.end() || (it->seen != id && it->handled != id))
        {
            const QString old = renamedFrom(id);
            if (!old.isEmpty())
            {
                // Renamed (maybe over another image): its state, row and place in the queue go
                // with it; nothing is sent for it again.
                FileState state = m_files.take(old);
                gone.removeAll(old);
                state.seen = id;
                if (state.phase != Phase::Pending)
                    state.handled = id;
                m_queue.removeAll(name);
                const int queued = m_queue.indexOf(old);
                if (queued >= 0)
                    m_queue[queued] = name;
                if (m_current == old)
                    m_current = name;
                m_files.insert(name, state);
                qCInfo(ovTrace) << "watcher: renamed" << old << "to" << name;
                emit sigImageRenamed(dir.filePath(old), path);
                if (state.phase == Phase::Pending)
                    growing = true;
                continue;
            }
        }
        if (it == m_files.end())
        {
            FileState state;
            state.seen = id;
            state.unchangedSince = now;
            m_files.insert(name, state);
            emit sigImageArrived(path);
            growing = true;
            continue;
        }
        FileState& state = it.value();
        if (state.seen != id)
        {
            // Written again since it was last looked at: it waits until it has settled, also
            // when it is queued (sent later) or in work (sent again once that is done).
            const bool wasPending = state.phase == Phase::Pending;
            state.seen = id;
            state.unchangedSince = now;
            state.toldIncomplete = false;
            if (state.phase == Phase::Queued)
                m_queue.removeAll(name);
            if (state.phase != Phase::InWork)
                state.phase = Phase::Pending;
            if (!wasPending && state.phase == Phase::Pending)
                emit sigImageArrived(path);
            growing = true;
            continue;
        }
        if (state.phase == Phase::InWork && id != state.handled)
        {
            growing = true; // changed while ORVI had it: taken again when it is done
            continue;
        }
        if (state.phase != Phase::Pending)
            continue;
        if (id.size <= 0 || now - state.unchangedSince < m_stableMs)
        {
            growing = true;
            continue;
        }
        const Completeness whole = completeness(path, state);
        if (whole == Completeness::Undecided)
        {
            growing = true; // a large file walked through over several looks
            continue;
        }
        if (whole == Completeness::Incomplete)
        {
            // Settled, but its end is not written yet: a writer that pauses. The rest is seen
            // through the change notifications or the rescan.
            if (!state.toldIncomplete)
            {
                state.toldIncomplete = true;
                state.incompleteShown = true;
                qCInfo(ovTrace) << "watcher: not complete yet" << path;
                emit sigMessage(tr("%1 is not complete yet; it is handed over once it is.").arg(name));
            }
            continue;
        }
        // The protocol has no escape for ";": such a name would pick another field.
        if (!ovWatcherModels::isValidName(name))
        {
            state.phase = Phase::Handled;
            state.handled = id;
            const QString why = tr("The file name contains \";\" or a control character.");
            qCWarning(ovTrace) << "watcher skipped" << name << why;
            emit sigImageSkipped(path, why);
            continue;
        }
        state.phase = Phase::Queued;
        m_queue.append(name);
    }
    // Gone files are forgotten, so a new file of the same name counts as new.
    for (const QString& name : qAsConst(gone))
    {
        if (name == m_current)
            continue;
        m_queue.removeAll(name);
        if (m_files.value(name).incompleteShown)
            emit sigMessage(tr("%1 went from the folder before it was complete.").arg(name));
        m_files.remove(name);
    }
    watchFiles(names);
    if (growing && !m_poll->isActive())
        m_poll->start();
    else if (!growing)
        m_poll->stop();
    processNext();
    // Newcomers join the images that wait for room.
    tellWaitingForRoom();
}

void ovWatcherRun::processNext()
{
    while (m_mode != Stopped && m_current.isEmpty() && !m_queue.isEmpty())
    {
        // The image in work stays first in the queue until it is done.
        const QString name = m_queue.first();
        const QString path = QDir(m_folder).filePath(name);
        FileState& state = m_files[name];
        const Identity id = identityOf(path);
        if (id != state.seen)
        {
            m_queue.removeFirst();
            // Changed since it settled: it waits again.
            state.seen = id;
            state.unchangedSince = m_clock.elapsed();
            state.phase = Phase::Pending;
            if (!m_poll->isActive())
                m_poll->start();
            continue;
        }
        state.handled = id;
        if (m_mode == Inspection && m_imageTemplates.value(name).isEmpty())
        {
            m_queue.removeFirst();
            state.phase = Phase::Handled;
            const QString why = tr("No template of the model lists this image.");
            qCInfo(ovTrace) << "watcher skipped" << path << why;
            emit sigImageSkipped(path, why);
            continue;
        }
        // A change of an image handed over before follows the file-change steps, the first one
        // since the program started its own.
        m_trigger = !state.wasHandled ? Trigger::NewFile
                    : m_changeHandled ? Trigger::LaterChange
                                      : Trigger::FirstChange;
        if (m_trigger != Trigger::NewFile)
            m_changeHandled = true;
        state.phase = Phase::InWork;
        state.wasHandled = true;
        m_current = name;
        m_verdictKnown = false;
        m_good = false;
        ++m_counter;
        qCDebug(ovTrace) << "watcher counter:" << m_counter;
        // The list in ORVI is emptied before a new image when post-processing is on, before a
        // changed one when reports are.
        const bool reset = m_trigger == Trigger::NewFile ? m_options.isPostProcessing : m_options.isAutoReport;
        if (m_mode == Inspection && reset && m_counter > m_options.postProcImageCount)
            runStep(Step::Reset);
        else
            runStep(Step::Add);
        return;
    }
}

void ovWatcherRun::send(Step step, quint16 command, const QString& payload)
{
    m_step = step;
    m_probeIds.clear();
    m_waitId = m_client->sendDatagram(command, payload);
    m_sentAt = m_clock.elapsed();
    m_timeout->start(m_waitId ? m_replyTimeoutMs : 0);
}

void ovWatcherRun::runStep(Step step)
{
    const QString path = QDir(m_folder).filePath(m_current);
    switch (step)
    {
    case Step::Reset:
        send(step, ovRemote::RemoveAllImages, QString());
        return;
    case Step::Add:
        if (m_mode == View)
            send(step, ovRemote::AddImageWithCalibration, path + QLatin1Char(';') + calibrationText(m_options));
        else
            send(step, ovRemote::AddImageWithTemplate, path + QLatin1Char(';') + m_imageTemplates.value(m_current));
        return;
    case Step::Capture: {
        // A changed image is captured also without post-processing.
        const bool captures = (m_trigger != Trigger::NewFile || m_options.isPostProcessing) &&
                              m_options.inspectionSettings && m_options.captureInspectedImage;
        // Without a verdict of its own the image is not filed as good or NG.
        if (captures && m_verdictKnown &&
            ((m_good && m_options.captureGoodImage) || (!m_good && m_options.captureNGImage)))
        {
            send(step, ovRemote::CaptureImage,
                 m_current + QLatin1Char(';') + capturePath(m_options.pathSaveNGImages, m_current, m_good));
            return;
        }
        afterStep(step);
        return;
    }
    case Step::Report:
        if (m_options.isAutoReport && m_counter >= m_options.postProcImageCount)
        {
            send(step, ovRemote::GenerateReport, reportPath(m_options, QDateTime::currentDateTime()));
            return;
        }
        afterStep(step);
        return;
    case Step::RoomReport:
        if (m_options.isAutoReport)
        {
            send(step, ovRemote::GenerateReport, reportPath(m_options, QDateTime::currentDateTime()));
            return;
        }
        afterStep(step);
        return;
    case Step::None:
        return;
    }
}

void ovWatcherRun::afterStep(Step step)
{
    switch (step)
    {
    case Step::Reset:
        m_counter = 1;
        m_boardsInOrvi = 0;
        if (m_trigger != Trigger::LaterChange)
            m_imagesRemoved = true;
        runStep(Step::Add);
        return;
    case Step::RoomReport:
        // The boards reported, ORVI's list is emptied as at the end of a report period.
        runStep(Step::Reset);
        return;
    case Step::Add:
        if (m_mode == View)
            finishImage(QString());
        else
            runStep(Step::Capture);
        return;
    case Step::Capture:
        // The first file event cleans up before its report, the others after it.
        if (m_trigger == Trigger::FirstChange)
            cleanUp();
        runStep(Step::Report);
        return;
    case Step::Report:
        if (m_trigger != Trigger::FirstChange)
            cleanUp();
        finishImage(verdictText(m_verdictKnown, m_good));
        return;
    case Step::None:
        return;
    }
}

void ovWatcherRun::cleanUp()
{
    // Files are deleted only when the user asked for it ("Delete All Images In Folder"), for
    // changed images as for new ones.
    if (!m_options.isPostProcessing || !m_options.isClearImages || !m_options.isClearDiskPostProc)
        return;
    const bool due = m_trigger == Trigger::LaterChange ? m_counter > m_options.postProcImageCount : m_imagesRemoved;
    if (!due)
        return;
    deleteHandledImages(m_current);
    if (m_trigger != Trigger::LaterChange)
        m_imagesRemoved = false;
}

void ovWatcherRun::slotReply(quint16 id, quint16 command, quint16 result, const QString& text)
{
    if (m_mode == Stopped || id == 0)
        return;
    if (id != m_waitId)
    {
        if (m_waitId == 0 || !m_probeIds.contains(id))
            return; // an answer to a request nobody waits for any more
        // ORVI answers requests in the order they came: answering a later one, it has not got
        // the request still waited for (ORVI was not running then). Only now is it sent again.
        m_probeIds.clear();
        m_retry->stop();
        m_waitId = 0;
        qCInfo(ovTrace) << "ORVI answers again; request for" << m_current << "sent again";
        emit sigMessage(tr("ORVI answers again; %1 is sent again.").arg(m_current));
        if (m_unreachable)
        {
            m_unreachable = false;
            emit sigOrviAnswering();
        }
        runStep(m_step);
        return;
    }
    m_timeout->stop();
    m_retry->stop();
    m_waitId = 0;
    m_probeIds.clear();
    if (m_unreachable)
    {
        m_unreachable = false;
        emit sigOrviAnswering();
    }
    if (m_step == Step::Add && result == ovRemote::ErrMemory)
        return waitForRoom();
    if (m_step == Step::Add && m_roomRefusals > 0)
    {
        m_roomRefusals = 0;
        qCInfo(ovTrace) << "ORVI has room again for" << m_current;
        emit sigMessage(tr("ORVI has room again; %1 was handed over.").arg(m_current));
        tellWaitingForRoom();
    }
    if (m_step == Step::Add && m_mode == Inspection && result == ovRemote::Success)
        ++m_boardsInOrvi;
    if (m_step == Step::Add && m_mode == Inspection)
    {
        m_verdictKnown = result == ovRemote::Success;
        m_good = ovWatcherUDP::isGoodReply(command, result, text);
    }
    if (result != ovRemote::Success)
    {
        const QString message = tr("ORVI answered %1 to request %2 for %3: %4")
                                    .arg(ovRemote::resultName(result))
                                    .arg(command)
                                    .arg(m_current, text);
        qCWarning(ovTrace) << message;
        emit sigMessage(message);
    }
    afterStep(m_step);
}

void ovWatcherRun::slotTimeout()
{
    if (m_mode == Stopped || m_step == Step::None)
        return;
    if (m_step == Step::Capture || m_step == Step::Report || m_step == Step::RoomReport)
    {
        m_waitId = 0; // a late reply to it is not taken for the next one
        const QString message = tr("ORVI did not answer the %1 of %2.")
                                    .arg(m_step == Step::Capture ? tr("capture") : tr("report request"), m_current);
        qCWarning(ovTrace) << message;
        emit sigMessage(message);
        afterStep(m_step);
        return;
    }
    if (m_waitId == 0)
    {
        // The request could not even be sent: nothing runs in ORVI, so it is sent again.
        if (!m_unreachable)
        {
            m_unreachable = true;
            emit sigOrviUnreachable(waitingImages());
        }
        m_retry->start(m_retryMs);
        return;
    }
    // The image is not done, and the request may still be running in ORVI (a long inspection):
    // sending it again would have ORVI import and inspect the image once more for every copy.
    // Its reply is still taken whenever it comes; meanwhile a request that runs nothing asks
    // whether ORVI is there at all.
    if (!m_unreachable)
    {
        m_unreachable = true;
        qCWarning(ovTrace) << "ORVI has not answered yet;" << waitingImages() << "images wait";
        emit sigOrviUnreachable(waitingImages());
    }
    slotProbe();
}

void ovWatcherRun::slotProbe()
{
    if (m_mode == Stopped || m_step == Step::None)
        return;
    if (m_waitId == 0)
    {
        runStep(m_step);
        return;
    }
    if (m_clock.elapsed() - m_sentAt >= m_finalTimeoutMs)
    {
        // Given up: the image is left uninspected, and the queue behind it moves on.
        m_waitId = 0;
        m_probeIds.clear();
        skipCurrent(tr("ORVI did not answer within %1 s; the image was not inspected.")
                        .arg(m_finalTimeoutMs / 1000.0, 0, 'f', m_finalTimeoutMs % 1000 ? 1 : 0));
        processNext();
        return;
    }
    if (const quint16 probe = m_client->sendDatagram(ovRemote::GetVersion, QString()))
        m_probeIds.insert(probe);
    m_retry->start(m_retryMs);
}

void ovWatcherRun::waitForRoom()
{
    // Not judged: ORVI could not take the image. It stays first in the queue, and nothing
    // behind it is handed over before it.
    if (m_roomRefusals++ == 0)
    {
        m_roomRefusedSince = m_clock.elapsed();
        const QString message =
            tr("ORVI has no room for %1 now; it is handed over again once ORVI has room.").arg(m_current);
        qCWarning(ovTrace) << message;
        emit sigMessage(message);
    }
    tellWaitingForRoom();
    // The run's own boards fill ORVI: they are reported when reports are on, and ORVI's list is
    // emptied, as at the end of a report period, before the image is handed over again.
    if (m_mode == Inspection && m_boardsInOrvi > 0)
        return runStep(Step::RoomReport);
    // Nothing of the run is left to take away, and ORVI still has no room for this image after
    // the final wait: an image larger than ORVI can ever hold would stop the line for good.
    if (m_clock.elapsed() - m_roomRefusedSince >= m_finalTimeoutMs)
    {
        m_roomRefusals = 0;
        skipCurrent(tr("ORVI had no room for it within %1 s; the image was not inspected.")
                        .arg(m_finalTimeoutMs / 1000.0, 0, 'f', m_finalTimeoutMs % 1000 ? 1 : 0));
        tellWaitingForRoom();
        processNext();
        return;
    }
    // Asked again after a pause that grows with each refusal, up to sixteen times the first.
    m_roomRetry->start(m_retryMs << qMin(m_roomRefusals - 1, 4));
}

// The image in work given up for `why`: told as skipped, never handed over again, and the queue
// behind it free to move on.
void ovWatcherRun::skipCurrent(const QString& why)
{
    const QString path = QDir(m_folder).filePath(m_current);
    qCWarning(ovTrace) << "watcher gave up" << path << why;
    emit sigImageSkipped(path, why);
    if (m_files.contains(m_current) && m_files[m_current].phase == Phase::InWork)
        m_files[m_current].phase = Phase::Handled;
    m_queue.removeAll(m_current);
    m_current.clear();
    m_step = Step::None;
}

void ovWatcherRun::tellWaitingForRoom()
{
    const int waiting = waitingForRoom();
    if (waiting == m_toldWaiting)
        return;
    m_toldWaiting = waiting;
    emit sigWaitingForRoom(waiting);
}

void ovWatcherRun::finishImage(const QString& verdict)
{
    const QString path = QDir(m_folder).filePath(m_current);
    auto it = m_files.find(m_current);
    bool saidIncomplete = false;
    if (it != m_files.end())
    {
        saidIncomplete = it->incompleteShown;
        it->incompleteShown = false;
        if (!QFileInfo::exists(path))
            m_files.erase(it); // removed while ORVI had it
        else if (it->phase == Phase::InWork)
            it->phase = it->seen == it->handled ? Phase::Handled : Phase::Pending;
    }
    m_queue.removeAll(m_current);
    m_current.clear();
    m_step = Step::None;
    // The status line said it was not complete: it now says that it was handed over.
    if (saidIncomplete)
        emit sigMessage(tr("%1 was handed over to ORVI: %2").arg(QFileInfo(path).fileName(), verdict));
    emit sigImageDone(path, verdict);
    processNext();
}

void ovWatcherRun::deleteHandledImages(const QString& keep)
{
    // Only images already handed over go: the ones still queued or being written would be lost.
    const QDir dir(m_folder);
    for (auto it = m_files.begin(); it != m_files.end();)
    {
        const bool handled = it->phase == Phase::Handled && it->seen == it->handled;
        if (handled && it.key().compare(keep, Qt::CaseInsensitive) != 0 && QFile::remove(dir.filePath(it.key())))
            it = m_files.erase(it);
        else
            ++it;
    }
}
