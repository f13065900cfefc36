#include "image/ovPictureReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <deque>
#include <functional>
#include <mutex>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "base/ovLog.h"
#include "image/ovDicomFile.h"
#include "image/ovMemoryManager.h"
#include "image/ovPictureCheck.h"
#include "image/ovRawFile.h"
#include "image/ovTiffFile.h"
#include "platform/ovRegularFile.h"

namespace {
// Files up to this size are decoded from their bytes in memory; larger ones by OpenCV's reader.
constexpr qint64 kMaxBufferedFile = qint64(256) << 20;
// 16-bit TIFF pictures read whole by the TIFF reader are never larger than this.
constexpr qint64 kMaxTiffBytes = qint64(1) << 30;
// Files kept open after their header was read: an import lists many files before it reads the
// last one, and only the latest few are read soon after.
constexpr size_t kMaxKeptOpen = 4;

QString words(const char* text)
{
    return QCoreApplication::translate("ovImage", text);
}

bool hasSuffix(const QString& path, const char* suffix)
{
    return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

bool isTiff(const QString& path)
{
    return hasSuffix(path, "tif") || hasSuffix(path, "tiff");
}

// Which file a descriptor or a name holds, and as what it was written: a file written over in
// place has another size or time, one put in its place another inode.
struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified = {};

    bool operator==(const Identity& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

Identity identityOf(const struct stat& s)
{
    return {s.st_dev, s.st_ino, s.st_size, s.st_mtim};
}

struct KeptOpen
{
    QString path;
    int fd = -1;
    Identity identity;
    ovImageHeader header;
};

std::mutex& keptLock()
{
    static std::mutex lock;
    return lock;
}

std::deque<KeptOpen>& kept()
{
    static std::deque<KeptOpen> files;
    return files;
}

// Keeps `fd` (now owned here) for the file at `path` as it was when `identity` was taken of it,
// before its header (and maybe its pixels) were read through it.
void keepOpen(const QString& path, int fd, const ovImageHeader& header, const Identity& identity)
{
    std::lock_guard<std::mutex> hold(keptLock());
    std::deque<KeptOpen>& files = kept();
    for (auto it = files.begin(); it != files.end();)
    {
        if (it->path == path)
        {
            ::close(it->fd);
            it = files.erase(it);
        }
        else
            ++it;
    }
    files.push_back({path, fd, identity, header});
    while (files.size() > kMaxKeptOpen)
    {
        ::close(files.front().fd);
        files.pop_front();
    }
}

// What the descriptor holds now; false when it cannot be told.
bool identityNow(int fd, Identity& identity)
{
    struct stat s = {};
    if (::fstat(fd, &s) != 0)
        return false;
    identity = identityOf(s);
    return true;
}

// A descriptor owned until it is given away.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// Whether the name still holds the file a kept descriptor was opened on, as it was then.
bool stillAtName(const KeptOpen& file)
{
    struct stat now = {};
    struct stat atName = {};
    return ::fstat(file.fd, &now) == 0 && ::stat(QFile::encodeName(file.path).constData(), &atName) == 0 &&
           S_ISREG(atName.st_mode) && identityOf(now) == file.identity && identityOf(atName) == file.identity;
}

// The descriptor kept for `path` when the name still holds the file it was opened on, as it was
// then, with its header and what the file was; -1 otherwise. With `take`, the caller owns what it
// gets; without, the file stays kept and only its header is given.
int findKept(const QString& path, ovImageHeader& header, Identity& identity, bool take)
{
    std::lock_guard<std::mutex> hold(keptLock());
    std::deque<KeptOpen>& files = kept();
    for (auto it = files.begin(); it != files.end(); ++it)
    {
        if (it->path != path)
            continue;
        const KeptOpen found = *it;
        if (!stillAtName(found))
        {
            ::close(found.fd);
            files.erase(it);
            return -1;
        }
        header = found.header;
        identity = found.identity;
        if (take)
            files.erase(it);
        return found.fd;
    }
    return -1;
}

// What a decoding holds at its height: the pixels and the file's bytes, read whole for the
// decoders (never mapped: a file cut while it is read would end the program with a bus error).
qint64 decodingBytes(const ovImageHeader& header, qint64 fileSize)
{
    const qint64 pixels = header.pixelBytes();
    const qint64 buffered = std::max<qint64>(fileSize, 0);
    return pixels > std::numeric_limits<qint64>::max() - buffered ? std::numeric_limits<qint64>::max()
                                                                  : pixels + buffered;
}

qint64 saturatingSum(qint64 a, qint64 b)
{
    return a > std::numeric_limits<qint64>::max() - b ? std::numeric_limits<qint64>::max() : a + b;
}

// One channel of `pixels`, as a board is judged on it: grey pixels as they are (no copy), colour
// made grey; none of pixels of another number of channels.
cv::Mat greyOf(const cv::Mat& pixels)
{
    cv::Mat grey;
    switch (pixels.channels())
    {
    case 1:
        return pixels;
    case 3:
        cv::cvtColor(pixels, grey, cv::COLOR_BGR2GRAY);
        break;
    case 4:
        cv::cvtColor(pixels, grey, cv::COLOR_BGRA2GRAY);
        break;
    default:
        break;
    }
    return grey;
}

// The pixels of the file open on `file` (unbuffered, read from its start); `damage` receives why
// a file whose data are not all there, or not sound, gives none.
cv::Mat decode(QFile& file, const QString& path, bool dicomByName, qint64 maxPixelBytes, QString* damage)
{
    if (!file.seek(0))
        return cv::Mat();
    // DICOM is known by what the file holds, whatever its name, and read by DCMTK with its checks
    // alone: no other decoder is ever given it, by name or from memory.
    if (ovDicomFile::looksLikeDicom(file.read(132)) || dicomByName)
    {
        cv::Mat pixels;
        const ovDicomFile::Status status =
            ovDicomFile::read(ovRegularFile::descriptorPath(file), pixels, maxPixelBytes);
        // Short of memory is no damage: told as every picture past the allowance is told.
        if (status == ovDicomFile::TooLarge)
            throw std::bad_alloc();
        if (status != ovDicomFile::Ok)
        {
            *damage = ovDicomFile::refusal(status);
            return cv::Mat();
        }
        return pixels;
    }
    // The decoders fill what is missing or garbled and only warn: their own libraries are asked
    // whether the whole picture is there, in the pass that gives the pixels where it can.
    cv::Mat decoded;
    const ovPictureCheck::Result found = ovPictureCheck::read(file, decoded, maxPixelBytes);
    for (const QString& note : found.notes)
        ovLog::log(words("Image file [%1]: %2").arg(path, note), 0);
    if (found.damage != ovPictureCheck::Damage::None)
    {
        *damage = ovPictureCheck::describe(found);
        return cv::Mat();
    }
    if (found.tooLarge)
        throw std::bad_alloc();
    if (found.decoded)
        return decoded;
    // The other formats are decoded by OpenCV from the file's bytes, read once: its reader by name
    // opens the file for the format, again for the header and reads it again for the pixels.
    // Only a file too large to hold beside its pixels is left to it.
    cv::Mat pixels;
    const qint64 size = file.size();
    QByteArray bytes;
    if (size > kMaxBufferedFile)
    {
        try
        {
            const QString name = ovRegularFile::descriptorPath(file);
            pixels = cv::imread(QFile::encodeName(name).toStdString(), cv::IMREAD_UNCHANGED);
        }
        catch (const cv::Exception&)
        {
            pixels.release();
        }
    }
    else if (file.seek(0))
    {
        // Only what the file holds: QIODevice::read allocates the whole request up front.
        bytes = file.read(size);
        if (bytes.size() <= 4)
            return cv::Mat();
        try
        {
            const cv::Mat buffer(1, bytes.size(), CV_8UC1, const_cast<char*>(bytes.constData()));
            pixels = cv::imdecode(buffer, cv::IMREAD_UNCHANGED);
        }
        catch (const cv::Exception&)
        {
            pixels.release();
        }
    }
    if (!pixels.empty() && pixels.depth() == CV_8U && isTiff(path))
    {
        // OpenCV gives 16-bit grey with an alpha channel back as 8 bits; such files are read
        // here so the pixels keep their 16 bits.
        if (bytes.isEmpty() && size <= kMaxTiffBytes && file.seek(0))
            bytes = file.readAll();
        cv::Mat grey;
        if (ovTiffFile::readGrey16(bytes, grey, maxPixelBytes))
            return grey;
    }
    if (!pixels.empty())
        return pixels;
    // A picture of a format the decoders take, with a sound header, that they still cannot
    // decode: its data are damaged (cut short, garbled), and the user is told so.
    if (file.seek(0) && ovImageHeader::read(file).isValid())
        *damage = words("the file is damaged: its picture data cannot be decoded");
    return pixels;
}

// A picture not decoded for want of memory is still looked through: damage is told as damage.
void lookThrough(QFile& file, ovPictureReader::Result& result)
{
    if (!file.seek(0))
        return;
    const ovPictureCheck::Damage damage = ovPictureCheck::check(file);
    if (damage == ovPictureCheck::Damage::None)
        return;
    result.refusal = ovPictureCheck::describe(damage);
    result.damaged = true;
}

std::function<void(const QString&)>& beforeDataHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

void readOpen(QFile& file, const ovPictureReader::Request& request, bool haveHeader, ovPictureReader::Result& result)
{
    const QString& path = request.path;
    if (!haveHeader)
    {
        // RAW files have no header of their own: their name gives the size.
        result.header = hasSuffix(path, "raw") ? ovImageHeader::readFile(path) : ovImageHeader::read(file);
    }
    const ovImageHeader& header = result.header;
    if (header.isDamaged())
    {
        // Never handed to a decoder: what it would allocate for it is not known.
        result.refusal = header.refusal();
        result.damaged = true;
        return;
    }
    // While the pixels are decoded, the file's bytes are held beside them: that is the peak of the
    // read, weighed whole. The bytes are let go before the picture is drawn, so what showing
    // takes is weighed without them.
    qint64 decoding = decodingBytes(header, file.size());
    // The grey copy of colour pixels is made beside them.
    if (request.what == ovPictureReader::What::Grey && header.channels > 1 && header.isValid())
        decoding = saturatingSum(decoding, qint64(header.width) * header.height * header.bytesPerSample);
    const qint64 weighed =
        request.weigh == ovPictureReader::Weigh::Shown ? std::max(header.displayBytes(), decoding) : decoding;
    // Drawn from the one allowance of the whole process before anything is allocated, and given
    // back when the decoding ends: two pictures read at once on two threads never pass the guard
    // together. A picture whose size no header tells reserves nothing; its decoder is bounded by
    // what is left.
    ovMemoryManager::Reservation reservation;
    qint64 left = 0;
    const ovMemoryManager::Reserved reserved = ovMemoryManager::reserve(
        header.isValid() ? weighed : 0, request.allowance, reservation, &left, request.givenUp);
    if (reserved == ovMemoryManager::Reserved::GivenUp)
    {
        result.givenUp = true;
        return;
    }
    if (reserved == ovMemoryManager::Reserved::TooLarge)
    {
        result.tooLarge = true;
        result.refusal = ovMemoryManager::pictureRefusal(header.width, header.height, weighed, left);
        if (request.lookThroughWhenTooLarge)
            lookThrough(file, result);
        return;
    }
    if (beforeDataHook())
        beforeDataHook()(path);
    QString damage;
    try
    {
        result.pixels = decode(file, path, request.dicomByName, left, &damage);
    }
    catch (const std::bad_alloc&)
    {
        result.pixels.release();
        result.tooLarge = true;
        result.refusal = words("not enough memory");
        if (request.lookThroughWhenTooLarge)
            lookThrough(file, result);
        return;
    }
    if (!damage.isEmpty())
    {
        result.pixels.release();
        result.refusal = damage;
        result.damaged = true;
        return;
    }
    if (request.what == ovPictureReader::What::Grey)
        result.pixels = greyOf(result.pixels);
}
} // namespace

namespace ovPictureReader {

Result read(const Request& request)
{
    Result result;
    const QString& path = request.path;
    try
    {
        if (request.rawByName && hasSuffix(path, "raw"))
        {
            // Its samples are what its name says: weighed and drawn from the allowance as
            // every other picture.
            result.header = ovImageHeader::readFile(path);
            const ovImageHeader& header = result.header;
            const qint64 weighed = request.weigh == Weigh::Shown ? std::max(header.displayBytes(), header.pixelBytes())
                                                                 : header.pixelBytes();
            ovMemoryManager::Reservation reservation;
            qint64 left = 0;
            const ovMemoryManager::Reserved reserved = ovMemoryManager::reserve(
                header.isValid() ? weighed : 0, request.allowance, reservation, &left, request.givenUp);
            if (reserved == ovMemoryManager::Reserved::GivenUp)
                result.givenUp = true;
            else if (reserved == ovMemoryManager::Reserved::TooLarge)
            {
                result.tooLarge = true;
                result.refusal = ovMemoryManager::pictureRefusal(header.width, header.height, weighed, left);
            }
            else
            {
                QString error;
                ovRawFile::readNamed(path, result.pixels, &error);
            }
        }
        else
        {
            ovImageHeader header;
            Identity identity;
            Descriptor fd(findKept(path, header, identity, true));
            const bool wasKept = fd.get() >= 0;
            if (!wasKept)
            {
                // Only a regular file is read, and the decoders get the very file that was
                // checked: a pipe at the name would block them for good.
                QFile opened;
                ovRegularFile::Error error = ovRegularFile::Error::None;
                if (!ovRegularFile::open(opened, path, &error))
                {
                    result.refusal = ovRegularFile::message(path, error);
                    return result;
                }
                Descriptor own(::fcntl(opened.handle(), F_DUPFD_CLOEXEC, 0));
                if (own.get() < 0 || !identityNow(own.get(), identity))
                {
                    result.refusal = ovRegularFile::message(path, ovRegularFile::Error::Unreadable);
                    return result;
                }
                fd.reset(own.release());
            }
            // Read through the descriptor without read-ahead: the decoders take the whole file
            // in one read, and nothing of it is read twice.
            QFile file;
            if (!file.open(fd.get(), QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
                result.refusal = ovRegularFile::message(path, ovRegularFile::Error::Unreadable);
            else
            {
                result.header = header;
                readOpen(file, request, wasKept, result);
                file.close();
                // Cut, or written over in place, while it was read: whatever came of it is not the
                // picture that was weighed, nor any whole picture. Told as what happened, the same
                // whichever decoder noticed it first, or none did.
                Identity after;
                if (!identityNow(fd.get(), after) || !(after == identity))
                {
                    result.pixels.release();
                    result.tooLarge = false;
                    result.damaged = true;
                    result.refusal = ovPictureCheck::describe(ovPictureCheck::Damage::Changed);
                }
                // Read whole and sound: kept open with its header, as the image that takes the
                // pixels reads the header again (and a board's probe did before), without a
                // second open of the file. What the file was before the read is what is kept, so
                // a file written over meanwhile is opened and weighed afresh.
                if (!result.pixels.empty())
                    keepOpen(path, fd.release(), result.header, identity);
            }
        }
    }
    catch (const std::bad_alloc&)
    {
        result.pixels.release();
        result.tooLarge = true;
        result.refusal = words("not enough memory");
    }
    catch (const std::exception& e)
    {
        // Whatever a damaged file makes a library throw ends here as a refusal: a road on any
        // thread gets words, never an exception.
        result.pixels.release();
        result.refusal = QString::fromLocal8Bit(e.what()).trimmed();
    }
    if (!result.pixels.empty())
        result.refusal.clear();
    return result;
}

void setBeforeDataRead(std::function<void(const QString&)> hook)
{
    beforeDataHook() = std::move(hook);
}

ovImageHeader readHeader(const QString& path)
{
    if (hasSuffix(path, "raw"))
        return ovImageHeader::readFile(path);
    // Read already, and the file not written over since: another look at the same file (a probe
    // before the image that keeps its pixels) opens nothing.
    ovImageHeader header;
    Identity identity;
    if (findKept(path, header, identity, false) >= 0)
        return header;
    QFile opened;
    if (!ovRegularFile::open(opened, path))
        return {};
    QFile file;
    if (!file.open(opened.handle(), QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return ovImageHeader::readFile(path);
    const bool known = identityNow(opened.handle(), identity);
    header = ovImageHeader::read(file);
    // A damaged header is never decoded: nothing to keep the file open for.
    if (known && !header.isDamaged())
    {
        const int fd = ::fcntl(opened.handle(), F_DUPFD_CLOEXEC, 0);
        if (fd >= 0)
            keepOpen(path, fd, header, identity);
    }
    return header;
}
} // namespace ovPictureReader
