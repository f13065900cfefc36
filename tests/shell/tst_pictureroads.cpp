// Every road by which a picture file's pixels enter ORVI, walked in the main window as a line, the
// folder watcher or a user walks it, with the same files: DICOM under any name and in its kinds, DICOM and JPEG cut
// short, DICOM nested thousands of levels deep, DICOM whose JPEG data are garbled or end early, a
// header that claims far more than memory holds, headers that claim more than their files hold, a
// PNG whose text chunk fails its checksum, a sound 16-bit PNG. Each road refuses a damaged file in the same words and
// never lists, records or judges it; each reads a sound one with the same pixels (those 100 gives for a
// ".dcm" name, or OpenCV's for a picture); ORVI lives through all of them.
#include "ovBoundedPictures.h"
#include "ovBytesRead.h"
#include "ovDicomBytes.h"
#include "ovDicomWriting.h"
#include "ovFifoWatch.h"
#include "ovLogCatcher.h"
#include "ovMemoryGuard.h"
#include "ovRemoteLine.h"
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "../admin/adminFixture.h"

#include "base/ovUserDatabase.h"
#include "board/batch/ovbBatchRun.h"
#include "core/ovCore_ImageManager.h"
#include "database/ovDatabase.h"
#include "database/ovDatabase_MainUI.h"
#include "docks/ovDock_Templates.h"
#include "image/ovDicomFile.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"
#include "image/ovPictureReader.h"
#include "platform/ovRemoteProtocol.h"
#include "views/ovCore_DisplayFramework.h"
#include "watcher/ovWatcherRun.h"
#include "watcher/ovWatcherUDP.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QDir>
#include <QDropEvent>
#include <QHash>
#include <QMimeData>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>

#include <opencv2/imgcodecs.hpp>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dctk.h>

#include <functional>
#include <memory>

#include <sys/inotify.h>
#include <unistd.h>

namespace {
enum Road
{
    Line100,
    Line101,
    Line112,
    Line210,
    Line300,
    Line301,
    LoadImages,
    DropFile,
    ClipboardPath,
    WebAddress,
    ReplaceImage,
    ImportTemplate,
    LibraryImport,
    Batch,
    WatcherView,       // the folder watcher's request for a new file to look at (112)
    WatcherInspection, // and for one to inspect with its template (101)
    TemplateFolder,    // a template folder read as the library is built (at start, or as 114 asks)
    CommandLine        // a file named on the command line (ORVI -f, or a second start handing it over)
};

const char* const kRoadNames[] = {"100",
                                  "101",
                                  "112",
                                  "210",
                                  "300",
                                  "301",
                                  "load-images",
                                  "drop-file",
                                  "clipboard",
                                  "web-address",
                                  "replace-image",
                                  "import-template",
                                  "library-import",
                                  "batch",
                                  "watcher-112",
                                  "watcher-101",
                                  "template-folder",
                                  "command-line"};

// The roads that judge a board read its grey: the picture as the board inspection gets it.
bool readsGrey(Road road)
{
    return road == Line101 || road == Line210 || road == Line300 || road == Batch || road == WatcherInspection;
}

using ovTest::describeGrey;

QByteArray savedBytes(DcmFileFormat& file, E_TransferSyntax syntax)
{
    return ovTest::savedDicom(file, syntax,
                              ovTest::makeTempFolder(QStringLiteral("dicom")) + QStringLiteral("/made.dcm"));
}

// Uncompressed grey pixels (8 or 16 bits) with `rows` in the header, whatever the pixels hold.
QByteArray dicomOf(const cv::Mat& pixels, const char* photometric, int headerRows = 0)
{
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    const int bits = pixels.depth() == CV_16U ? 16 : 8;
    describeGrey(ds, Uint16(headerRows > 0 ? headerRows : pixels.rows), Uint16(pixels.cols), bits, photometric);
    ovTest::putGreyPixels(ds, pixels);
    return savedBytes(file, EXS_LittleEndianExplicit);
}

// A 64 x 64 grey JPEG (with two stray bytes after its APP0 segment, when `stray`), wrapped as the
// one frame of a DICOM file of the JPEG baseline transfer syntax (what img2dcm makes of it).
QByteArray wrappedJpeg(bool stray = true)
{
    cv::Mat grey = ovTest::makeRamp(64, 64, CV_8UC1, 20, 230);
    cv::RNG rng(75);
    rng.fill(grey(cv::Rect(16, 16, 32, 32)), cv::RNG::UNIFORM, 0, 256);
    QByteArray jpeg = ovTest::encoded(".jpg", grey);
    if (jpeg.size() < 24 || quint8(jpeg.at(2)) != 0xFF || quint8(jpeg.at(3)) != 0xE0)
        return QByteArray();
    const int afterApp0 = 4 + (quint8(jpeg.at(4)) << 8 | quint8(jpeg.at(5)));
    if (stray)
        jpeg.insert(afterApp0, QByteArray("\x12\x34", 2));
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    describeGrey(ds, 64, 64, 8, "MONOCHROME2");
    if (!ovTest::putJpegFrame(ds, jpeg))
        return QByteArray();
    return savedBytes(file, EXS_JPEGProcess1);
}

// 16-bit grey of 65535 x 65535 over 126 bytes of pixel data.
QByteArray dicomClaimingMore()
{
    DcmFileFormat file;
    describeGrey(file.getDataset(), 65535, 65535, 16, "MONOCHROME2");
    const std::vector<Uint16> pixels(63, 4000);
    file.getDataset()->putAndInsertUint16Array(DCM_PixelData, pixels.data(), unsigned(pixels.size()));
    return savedBytes(file, EXS_LittleEndianExplicit);
}

// An uncompressed 8-bit BMP of 4 x 2,000,000,000 pixels in a few KB.
QByteArray bmpClaimingMore()
{
    QByteArray b("BM", 2);
    b.append(QByteArray(8, '\0'));
    QDataStream out(&b, QIODevice::Append);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(54 + 1024) << quint32(40) << qint32(4) << qint32(2000000000) << quint16(1) << quint16(8)
        << quint32(0);
    return b.append(QByteArray(20 + 1024 + 4096, '\x10'));
}

struct Sample
{
    QString name;
    QByteArray bytes;
    bool dicom = false;
    // Whether its data are damaged (for a DICOM file: what 100 of a ".dcm" name makes of it).
    bool damaged = false;
    // A header claiming a picture memory cannot hold: refused for its size, the size named.
    QString claim = QString();
    // Walked on the roads a line, a user and a template take (not on every road): files that ask
    // for more work or memory than a picture does.
    bool mainRoadsOnly = false;
    // The memory guard the walk runs under, in KB above what the process holds when it starts
    // (0: the guard as it is).
    int guardAboveKB = 0;
};

// The roads a line, a user and a template take: the requests 100 and 101, File > Load, the
// library's import, ORVI -f, a template folder read (as at start) and a template imported.
bool isMainRoad(Road road)
{
    return road == Line100 || road == Line101 || road == LoadImages || road == LibraryImport || road == CommandLine ||
           road == TemplateFolder || road == ImportTemplate;
}

QList<Sample> samples()
{
    cv::Mat board16 = ovTest::makeRamp(120, 160, CV_16UC1, 300, 60000);
    cv::RNG rng(7);
    rng.fill(board16(cv::Rect(40, 30, 80, 60)), cv::RNG::UNIFORM, 0, 65536);
    cv::Mat board8;
    board16.convertTo(board8, CV_8U, 1.0 / 257);
    const QByteArray sound = dicomOf(board16, "MONOCHROME2");
    QList<Sample> list;
    list.append({QStringLiteral("sound.dcm"), sound, true});
    list.append({QStringLiteral("sound.dicom"), sound, true});
    list.append({QStringLiteral("sound"), sound, true});
    list.append({QStringLiteral("monochrome1.dcm"), dicomOf(board8, "MONOCHROME1"), true});
    list.append({QStringLiteral("cut-97.dcm"), sound.left(sound.size() * 97 / 100), true});
    list.append({QStringLiteral("rows-past-the-data.dcm"), dicomOf(board16, "MONOCHROME2", board16.rows + 20), true});
    list.append({QStringLiteral("wrapped-jpeg.dcm"), wrappedJpeg(), true});
    const QByteArray nested =
        ovTest::withElement(sound, ovTest::nestedSequences(10000, {false, false}, false), {false, false});
    list.append({QStringLiteral("nested-10000.dcm"), nested, true});
    const QByteArray nestedUndefined =
        ovTest::withElement(sound, ovTest::nestedSequences(10000, {false, false}, true), {false, false});
    list.append({QStringLiteral("nested-undefined-10000.png"), nestedUndefined, true});
    list.append({QStringLiteral("jpeg-scan-garbled.dcm"), ovTest::withJpegScanGarbled(wrappedJpeg(false)), true});
    list.append({QStringLiteral("jpeg-ended-early.dcm"), ovTest::withJpegEndedEarly(wrappedJpeg(false)), true});
    list.append({QStringLiteral("claims-65535-16-bit.dcm"), dicomClaimingMore(), true});
    list.append({QStringLiteral("claims-2000000000-rows.bmp"), bmpClaimingMore(), false, true});
    for (const ovTest::DamagedPicture& damaged : ovTest::damagedPictures())
        if (damaged.name == QLatin1String("grey-cut-with-end-marker.jpg"))
            list.append({damaged.name, damaged.bytes, false, true});
    for (const ovTest::HostilePicture& hostile : ovTest::hostilePictures())
        if (hostile.name.endsWith(QLatin1String(".jpg")) && hostile.claim == QLatin1String("20000 x 20000"))
        {
            list.append({QStringLiteral("claims-20000.jpg"), hostile.bytes, false, true, hostile.claim});
            break;
        }
    list.append(
        {QStringLiteral("text-checksum-wrong.png"), ovTest::pngWithText(ovTest::encoded(".png", board8), false)});
    list.append({QStringLiteral("sound-16.png"), ovTest::encoded(".png", board16)});

    // Work and memory no picture asks for, and rare sound layouts.
    const QString scratch = ovTest::makeTempFolder(QStringLiteral("bounded")) + QStringLiteral("/made");
    const QByteArray jpegFrame = wrappedJpeg(false);
    list.append({QStringLiteral("fragments-900000.dcm"), ovTest::dicomWithEmptyFragments(jpegFrame, 900000), true, true,
                 QString(), true});
    list.append({QStringLiteral("fragments-3000-one-frame.dcm"), ovTest::dicomWithEmptyFragments(jpegFrame, 3000), true,
                 true, QString(), true});
    list.append({QStringLiteral("inflates-1200-mb.dicom"), ovTest::deflatedDicomInflatingTo(64, 96, 1200, true), false,
                 true, QStringLiteral("its 96 x 64 pixels need"), true, 150 * 1024});
    list.append({QStringLiteral("inflates-1200-mb-after.dicom"), ovTest::deflatedDicomInflatingTo(64, 96, 1200, false),
                 false, true, QStringLiteral("its 96 x 64 pixels need"), true, 150 * 1024});
    list.append({QStringLiteral("scans-316.jpg"), ovTest::progressiveJpeg(board8, 4), false, true, QString(), true});
    cv::Mat colour8;
    cv::cvtColor(board8, colour8, cv::COLOR_GRAY2BGR);
    list.append(
        {QStringLiteral("scans-379-colour.jpg"), ovTest::progressiveJpeg(colour8, 1), false, true, QString(), true});
    list.append({QStringLiteral("tiles-16x16.tif"), ovTest::tiledTiff(scratch, 160, 120, 16, 16), false, false,
                 QString(), true});
    list.append({QStringLiteral("tiles-48x32-colour.tif"), ovTest::tiledTiff(scratch, 160, 120, 48, 32, 3), false,
                 false, QString(), true});
    list.append({QStringLiteral("short-palette.dcm"), ovTest::paletteDicom(scratch, 40, 60, 256, 16), true, true,
                 QString(), true});
    list.append({QStringLiteral("short-palette-8-bit.dcm"), ovTest::paletteDicom(scratch, 40, 60, 256, 16, 8), true,
                 true, QString(), true});
    return list;
}

// Serves every request with the same bytes, as a web server serves a picture.
class PictureServer : public QTcpServer
{
public:
    QByteArray body;

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            socket->readAll();
            QByteArray reply = "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
            socket->write(reply + body);
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
};

using road::library;
using road::showLibrary;

ovImage* newestImageOf(const QString& path)
{
    const QList<ovImage*> images = ovCore_ImageManager::instance()->allImages();
    for (int i = images.size() - 1; i >= 0; --i)
        if (images.at(i)->fullPath() == path)
            return images.at(i);
    return nullptr;
}

ovImage* templateNamed(const QString& name)
{
    for (ovImage* templ : ovCore_ImageManager::instance()->templates())
        if (templ->name() == name)
            return templ;
    return nullptr;
}

cv::Mat pixelsOf(ovImage* image)
{
    if (!image)
        return cv::Mat();
    if (image->originalMat().empty())
        image->refreshDisplay();
    return image->originalMat();
}

// What the kernel saw this process do with the files of one folder while a road ran: how often
// each was opened, and how many bytes the process read from files and sockets in all. The opens
// are inotify's own: every open of a file in the folder, by whatever library and under whatever
// name (a descriptor's /proc name too), is told as an open of that file. The bytes are the
// process's own count (/proc/self/io), so what else the road reads beside the picture counts too.
class KernelReads
{
public:
    explicit KernelReads(const QString& folder)
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS | IN_CLOSE);
        m_before = ovTest::bytesReadSoFar();
    }
    ~KernelReads()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    KernelReads(const KernelReads&) = delete;
    KernelReads& operator=(const KernelReads&) = delete;

    bool isWatching() const { return m_fd >= 0 && m_before >= 0; }
    qint64 bytes() const { return m_settled >= 0 ? m_settled : ovTest::bytesReadSoFar() - m_before; }
    // Opens of the file `name` in the folder so far. The watch takes accesses and closes too: the
    // kernel folds an event into the one before it only when both are the same, and an open is
    // followed by its reads and its close.
    int opens(const QString& name)
    {
        drain();
        return m_opens.value(name);
    }
    // The road's own reads end here: what the test reads afterwards to look at what the road made
    // (the pixels of an image it only listed) is not counted.
    void settle()
    {
        if (m_settled >= 0)
            return;
        drain();
        m_settled = bytes();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    void drain()
    {
        if (m_fd < 0)
            return;
        alignas(inotify_event) char buffer[16384];
        for (;;)
        {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                return;
            for (ssize_t at = 0; at < got;)
            {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_OPEN) && event->len > 0)
                    ++m_opens[QFile::decodeName(event->name)];
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
    }
    int m_fd = -1;
    qint64 m_before = -1;
    qint64 m_settled = -1;
    QHash<QString, int> m_opens;
};

// A grey board, noisy over most of it so that every coder keeps it large: what one file costs to
// read stands out from what a road reads beside it.
cv::Mat largeBoard(int type)
{
    cv::Mat board = ovTest::makeRamp(1200, 1600, type, type == CV_16UC1 ? 300 : 10, type == CV_16UC1 ? 60000 : 240);
    cv::RNG rng(85);
    rng.fill(board(cv::Rect(100, 100, 1400, 1000)), cv::RNG::UNIFORM, 0, type == CV_16UC1 ? 65536 : 256);
    return board;
}
} // namespace

class tst_pictureroads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void everyRoadReadsAlike_data();
    void everyRoadReadsAlike();
    void everyFileOfAnImportIsChecked_data();
    void everyFileOfAnImportIsChecked();
    void refusedFilesAreAnsweredAlike_data();
    void refusedFilesAreAnsweredAlike();
    void libraryImportSumsUpRefusedDicomAndPipe();
    void eachRoadReadsEachFileOnce_data();
    void eachRoadReadsEachFileOnce();

private:
    struct Outcome
    {
        bool read = false;     // the road took the file (an image, a template's picture, a batch board)
        bool heldBack = false; // the watcher never handed the file over: it does not hold its whole picture
        cv::Mat pixels;
        QString cause; // why the road refused the file, where it tells that itself (the batch run's row)
    };
    Outcome walk(Road road, const QString& path, const QByteArray& bytes);
    Outcome remoteRoad(Road road, const QString& path);
    Outcome dropRoad(const QList<QUrl>& urls, const std::function<bool()>& done,
                     const std::function<ovImage*()>& which);
    Outcome templateDockRoad(const QString& entry, const QString& file, const std::function<cv::Mat()>& result);
    Outcome watcherRoad(Road road, const QString& path);
    Outcome templateFolderRoad(const QString& path, const QByteArray& bytes);
    QString templateHolding(const QString& folder, const QByteArray& bytes);
    Outcome importTemplate(const QString& folder, const QString& name);
    ovRemote::Reply remote(quint16 command, const QString& payload) { return m_line.ask(command, payload); }

    ovRibbon_PCBInspection* m_tab = nullptr;
    ovTest::RemoteLine m_line;
    PictureServer m_server;
    // The reads being counted while a road runs, if any.
    KernelReads* m_counting = nullptr;
    QList<Sample> m_samples;
    int m_serial = 0;
    const QString m_template = QStringLiteral("PCB_Tutorial");
};

void tst_pictureroads::initTestCase()
{
    // About memory: the guard as shipped where a test sets none.
    ovTest::guardAsShipped();
    adminTest::resetStore(adminTest::kPassword);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    QVERIFY(m_server.listen(QHostAddress::LocalHost));
    m_tab = road::startWithTutorials({QStringLiteral("PCB Inspection")});
    QVERIFY(m_tab);
    QVERIFY(road::showDock(QStringLiteral("cb_showTemplate"), QStringLiteral("ovDock_Templates")));
    m_samples = samples();
    QCOMPARE(m_samples.size(), 27);
    for (const Sample& sample : qAsConst(m_samples))
        QVERIFY2(!sample.bytes.isEmpty(), qPrintable(sample.name));
}

void tst_pictureroads::cleanup()
{
    showLibrary(false);
    ovUserDatabase::instance()->logOut();
    QApplication::clipboard()->clear();
}

tst_pictureroads::Outcome tst_pictureroads::remoteRoad(Road road, const QString& path)
{
    Outcome outcome;
    const QString withTemplate = path + QLatin1Char(';') + m_template;
    switch (road)
    {
    case Line100:
    case Line112: {
        const ovRemote::Reply reply =
            road == Line100 ? remote(ovRemote::AddImage, path)
                            : remote(ovRemote::AddImageWithCalibration, path + QStringLiteral(";0.05;0.05"));
        if (reply.result == ovRemote::Success && !reply.text.isEmpty())
        {
            outcome.read = true;
            for (ovImage* image : ovCore_ImageManager::instance()->allImages())
                if (image->id() == reply.text)
                    outcome.pixels = pixelsOf(image);
        }
        else
        {
            // A refused file is never reported as a shortage of memory.
            if (reply.result == ovRemote::ErrMemory)
                qWarning("answered as a memory shortage");
        }
        break;
    }
    case Line101:
    case Line210:
    case Line300:
    case Line301: {
        const quint16 command = road == Line101   ? ovRemote::AddImageWithTemplate
                                : road == Line210 ? ovRemote::InspectRois
                                : road == Line300 ? ovRemote::AddImageWithTemplateAndRois
                                                  : ovRemote::AddAndInspectImage;
        // The board is judged against a template of another size (an alignment error, which 300
        // answers as a failure): what counts is whether the board was taken at all.
        remote(command, withTemplate);
        if (ovImage* image = newestImageOf(path))
        {
            outcome.read = true;
            outcome.pixels = pixelsOf(image);
        }
        break;
    }
    default:
        break;
    }
    return outcome;
}

tst_pictureroads::Outcome tst_pictureroads::dropRoad(const QList<QUrl>& urls, const std::function<bool()>& done,
                                                     const std::function<ovImage*()>& which)
{
    ovGraphicsView* view = ovCore_DisplayFramework::instance()->activeView();
    QWidget* viewport = view->viewport();
    auto* data = new QMimeData;
    data->setUrls(urls);
    const QPoint at = viewport->rect().center();
    // A picture refused for memory at the window is told in a box, closed as the user closes it.
    road::closingBoxes([&] {
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        QTest::qWaitFor(done, 20000);
    });
    delete data;
    Outcome outcome;
    if (ovImage* image = which())
    {
        outcome.read = true;
        outcome.pixels = pixelsOf(image);
    }
    return outcome;
}

// The real folder watcher, run in this process against this ORVI: the file is moved into the
// folder it watches as a new file, and the watcher hands it over with its own request once it
// stands still and holds its whole picture.
tst_pictureroads::Outcome tst_pictureroads::watcherRoad(Road road, const QString& path)
{
    Outcome outcome;
    const QString watched = QFileInfo(path).absolutePath() + QStringLiteral("/watched");
    const QString target = QDir(watched).filePath(QFileInfo(path).fileName());
    if (!QDir().mkpath(watched))
        return outcome;
    // The watcher takes the reply port, as it does beside a real ORVI; the line gets it back after.
    const quint16 replyPort = m_line.replyPort();
    m_line.replies().close();
    {
        ovWatcherUDP client(nullptr, m_line.serverPort(), replyPort);
        ovWatcherRun run(&client);
        run.setStableTime(20);
        bool finished = false;
        connect(&run, &ovWatcherRun::sigImageDone, this, [&] { finished = true; });
        connect(&run, &ovWatcherRun::sigImageSkipped, this, [&] { finished = true; });
        ovWatcherOptions options;
        options.isImageCalibration = false;
        const ovWatcherRun::Mode mode = road == WatcherView ? ovWatcherRun::View : ovWatcherRun::Inspection;
        if (!client.isReceiving() || !run.start(watched, mode, options, {{QFileInfo(path).fileName(), m_template}}) ||
            !QFile::rename(path, target))
            qWarning("the watcher did not start on its folder");
        else if (!ovWatcherRun::looksComplete(target))
            outcome.heldBack = true;
        else
            QTest::qWaitFor([&] { return finished; }, 120000);
        if (!finished && !outcome.heldBack)
            qWarning("the watcher did not finish with the file");
        run.stop();
    }
    if (!m_line.replies().bind(QHostAddress(QHostAddress::LocalHost), replyPort))
        qWarning("the line did not get its reply port back");
    if (ovImage* image = newestImageOf(target))
    {
        outcome.read = true;
        outcome.pixels = pixelsOf(image);
    }
    return outcome;
}

// A template dock's context-menu entry on PCB_Tutorial's row, the file typed into its dialog.
tst_pictureroads::Outcome tst_pictureroads::templateDockRoad(const QString& entry, const QString& file,
                                                             const std::function<cv::Mat()>& result)
{
    Outcome outcome;
    if (!ovUserDatabase::instance()->logIn(adminTest::kPassword) || !road::pickTemplate(m_tab, m_template))
    {
        qWarning("no template row to work on");
        return outcome;
    }
    auto* dock = road::named<ovDock_Templates>(QStringLiteral("ovDock_Templates"));
    QTreeView* tree = dock ? dock->findChild<QTreeView*>() : nullptr;
    if (!tree || !tree->currentIndex().isValid())
        return outcome;
    const cv::Mat before = result();
    bool picked = false;
    bool typed = false;
    road::whenShown([&](QWidget* shown) { return picked = road::clickMenuEntry(shown, entry); });
    road::whenShown([&](QWidget* shown) {
        return typed = qobject_cast<QFileDialog*>(shown) && road::typeIntoFileDialog(shown, file);
    });
    const QPoint at = tree->visualRect(tree->currentIndex()).center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    road::closingBoxes([&] {
        QApplication::sendEvent(tree->viewport(), &menu);
        QTest::qWaitFor([&] { return typed; }, 20000);
        QTest::qWait(50);
    });
    if (!picked || !typed)
        qWarning("the menu entry or its dialog was not answered");
    const cv::Mat after = result();
    outcome.read = !after.empty() && (before.empty() || !ovTest::sameMat(before, after));
    outcome.pixels = after;
    return outcome;
}

tst_pictureroads::Outcome tst_pictureroads::walk(Road road, const QString& path, const QByteArray& bytes)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const int before = manager->allImages().size();
    auto added = [manager, before]() -> ovImage* {
        const QList<ovImage*> images = manager->allImages();
        return images.size() > before ? images.last() : nullptr;
    };
    switch (road)
    {
    case Line100:
    case Line101:
    case Line112:
    case Line210:
    case Line300:
    case Line301:
        return remoteRoad(road, path);
    case LoadImages:
    case LibraryImport: {
        if (road == LibraryImport)
        {
            if (!showLibrary(true))
                return Outcome();
            road::whenShown([path](QWidget* shown) { return road::typeIntoFileDialog(shown, path); }, 10000);
            road::closingBoxes([] {
                road::importThroughLibraryButton();
            });
        }
        else
        {
            road::closingBoxes([path] { road::importImage(path); });
        }
        QTest::qWaitFor([&] { return added() != nullptr; }, 2000);
        Outcome outcome;
        outcome.read = added() != nullptr;
        if (road == LibraryImport && m_counting && added())
        {
            // The library lists the picture without showing it: its road ends with the thumbnail
            // it records, and reading its pixels here is the test's own look at it.
            const QString thumbnail = ovDatabase::instance()->thumbnailPath(added()->id());
            QTest::qWaitFor([&] { return QFile::exists(thumbnail); }, 5000);
            m_counting->settle();
        }
        outcome.pixels = pixelsOf(added());
        return outcome;
    }
    case DropFile:
        return dropRoad(
            {QUrl::fromLocalFile(path)}, [&] { return added() != nullptr; }, added);
    case WebAddress: {
        m_server.body = bytes;
        const QUrl url(
            QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(QFileInfo(path).fileName()));
        ovLogCatcher web;
        return dropRoad(
            {url},
            [&] {
                return added() != nullptr ||
                       web.hasPrefix(QStringLiteral("Web image not loaded [%1]").arg(url.toDisplayString()), 2);
            },
            added);
    }
    case ClipboardPath: {
        QApplication::clipboard()->setText(path);
        road::openTab(QStringLiteral("FILE"));
        road::closingBoxes([] {
            road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_importImages")),
                               QStringLiteral("New Image from Clipboard"));
        });
        Outcome outcome;
        outcome.read = added() != nullptr;
        outcome.pixels = pixelsOf(added());
        return outcome;
    }
    case ReplaceImage: {
        // The template holds pixels of its own first, so that a picture it takes shows.
        ovImage* templ = templateNamed(m_template);
        if (!templ || !manager->readListedTemplate(templ))
            return Outcome();
        templ->setOriginalMat(cv::Mat(24, 32, CV_8UC1, cv::Scalar(++m_serial % 256)), false);
        return templateDockRoad(QStringLiteral("Replace Image"), path, [manager, this] {
            ovImage* templ = templateNamed(m_template);
            return templ && manager->readListedTemplate(templ) ? templ->originalMat().clone() : cv::Mat();
        });
    }
    case ImportTemplate: {
        const QString name = templateHolding(QFileInfo(path).absolutePath(), bytes);
        return name.isEmpty() ? Outcome() : importTemplate(QFileInfo(path).absolutePath(), name);
    }
    case Batch: {
        Outcome outcome;
        outcome.pixels = ovbBatchRun::readGreyPicture(path, &outcome.cause);
        outcome.read = !outcome.pixels.empty();
        return outcome;
    }
    case WatcherView:
    case WatcherInspection:
        return watcherRoad(road, path);
    case TemplateFolder:
        return templateFolderRoad(path, bytes);
    case CommandLine: {
        auto* window = qobject_cast<ovMainWindow*>(m_tab->window());
        if (!window)
            return Outcome();
        road::closingBoxes([&] {
            window->slotProcessConsoleParameters(QStringLiteral("-f;%1;").arg(path));
            QTest::qWaitFor([&] { return added() != nullptr; }, 5000);
        });
        Outcome outcome;
        outcome.read = added() != nullptr;
        outcome.pixels = pixelsOf(added());
        return outcome;
    }
    }
    return Outcome();
}

// A template of its own in `folder` whose picture file holds `bytes`; its name, or empty.
QString tst_pictureroads::templateHolding(const QString& folder, const QByteArray& bytes)
{
    const QString name = QStringLiteral("Imported%1").arg(++m_serial);
    {
        ovImage made(cv::Mat(40, 60, CV_8UC1, cv::Scalar(77)), name);
        if (!ovCore_ImageManager::instance()->writeTemplateFile(&made, folder, name, true))
            return QString();
    }
    const QStringList pictures = QDir(folder).entryList({name + QStringLiteral(".*")}, QDir::Files);
    for (const QString& picture : pictures)
        if (!picture.endsWith(QLatin1String(".xml")) && !ovTest::writeFile(QDir(folder).filePath(picture), bytes))
            return QString();
    return name;
}

// The templates dock's Import Template of the template `name` written in `folder`.
tst_pictureroads::Outcome tst_pictureroads::importTemplate(const QString& folder, const QString& name)
{
    Outcome outcome;
    templateDockRoad(QStringLiteral("Import Template"), QDir(folder).filePath(name + QStringLiteral(".xml")),
                     [] { return cv::Mat(); });
    ovImage* templ = templateNamed(name);
    if (templ && ovCore_ImageManager::instance()->readListedTemplate(templ))
    {
        outcome.read = true;
        outcome.pixels = templ->originalMat().clone();
    }
    return outcome;
}

// A folder of one template whose picture file holds the bytes, read as ORVI reads its folder at
// start: the line asks for the folder, and then for the folder of before.
tst_pictureroads::Outcome tst_pictureroads::templateFolderRoad(const QString& path, const QByteArray& bytes)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString folder = QFileInfo(path).absolutePath() + QStringLiteral("/templates");
    const QString name = QStringLiteral("Folder%1").arg(++m_serial);
    if (!QDir().mkpath(folder))
        return Outcome();
    {
        ovImage made(cv::Mat(40, 60, CV_8UC1, cv::Scalar(77)), name);
        if (!manager->writeTemplateFile(&made, folder, name, true))
            return Outcome();
    }
    for (const QString& picture : QDir(folder).entryList({name + QStringLiteral(".*")}, QDir::Files))
        if (!picture.endsWith(QLatin1String(".xml")))
            ovTest::writeFile(QDir(folder).filePath(picture), bytes);
    const QString before = ovSettings::instance()->templateDir();
    const auto built = [this](const QString& wanted) {
        return QTest::qWaitFor(
            [&] {
                const ovRemote::Reply names = remote(ovRemote::GetAllTemplateNames, QString());
                return names.result == ovRemote::Success || names.result == ovRemote::ErrNoImage
                           ? wanted.isEmpty() || names.text.contains(wanted)
                           : false;
            },
            60000);
    };
    Outcome outcome;
    if (remote(ovRemote::LoadTemplates, folder).result != ovRemote::Success || !built(QString()))
        qWarning("the template folder was not read");
    else if (ovImage* templ = templateNamed(name); templ && manager->readListedTemplate(templ))
    {
        outcome.read = true;
        outcome.pixels = templ->originalMat().clone();
    }
    if (remote(ovRemote::LoadTemplates, before).result != ovRemote::Success || !built(m_template))
        qWarning("the template folder of before was not read again");
    return outcome;
}

void tst_pictureroads::everyRoadReadsAlike_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("sample");
    for (int road = Line100; road <= TemplateFolder; ++road)
        for (int sample = 0; sample < m_samples.size(); ++sample)
        {
            // The folder watcher hands over only files of its picture kinds, by name.
            const bool watcher = road == WatcherView || road == WatcherInspection;
            if (m_samples.at(sample).mainRoadsOnly && !isMainRoad(Road(road)))
                continue;
            if (!watcher || QDir::match(ovWatcherRun::imagePatterns(), m_samples.at(sample).name))
                QTest::addRow("%s/%d", kRoadNames[road], sample) << road << sample;
        }
}

void tst_pictureroads::everyRoadReadsAlike()
{
    QFETCH(int, road);
    QFETCH(int, sample);
    const Sample file = m_samples.at(sample);
    qInfo("%s", qPrintable(file.name));
    const QString folder = ovTest::makeTempFolder(QStringLiteral("road%1-%2").arg(road).arg(sample));
    const QString path = QDir(folder).filePath(file.name);
    QVERIFY(ovTest::writeFile(path, file.bytes));
    const bool watcher = Road(road) == WatcherView || Road(road) == WatcherInspection;

    // What 100 gives for the file under a ".dcm" name; OpenCV's read for a picture.
    cv::Mat expected;
    if (file.dicom)
    {
        const QString dcm = QDir(folder).filePath(QStringLiteral("reference.dcm"));
        QVERIFY(ovTest::writeFile(dcm, file.bytes));
        ovDicomFile::read(dcm, expected, qint64(256) << 20);
        QFile::remove(dcm);
    }
    else if (!file.damaged)
    {
        // A checksum failing in an ancillary chunk only: OpenCV reads the pixels whole.
        expected = cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED);
    }
    // Why a damaged file is refused, in the words of the reader every road goes through.
    QString why;
    if (expected.empty() && file.claim.isEmpty())
    {
        QVERIFY(ovImage::readPictureFile(path, qint64(256) << 20, &why).empty());
        QVERIFY(!why.isEmpty());
    }

    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QList<ovImage*> before = manager->allImages();
    // A file about memory is walked under the guard it means, set just above what the process
    // holds, whatever that is.
    ovSettings* settings = ovSettings::instance();
    const int guard = ovMemoryManager::guardKB();
    const int holding = ovTest::resetPeakKB();
    if (file.guardAboveKB > 0)
        settings->setValue(QStringLiteral("OVSETTING_MemoryGuardKB"), holding + file.guardAboveKB);
    ovLogCatcher log;
    const Outcome outcome = walk(Road(road), path, file.bytes);
    const QString told = log.texts.join(QLatin1Char('\n'));
    if (file.guardAboveKB > 0)
    {
        settings->setValue(QStringLiteral("OVSETTING_MemoryGuardKB"), guard);
        const int peak = ovTest::statusKB("VmHWM");
        QVERIFY2(peak < holding + file.guardAboveKB,
                 qPrintable(QStringLiteral("peak %1 KB, guard %2 KB").arg(peak).arg(holding + file.guardAboveKB)));
    }

    if (!expected.empty())
    {
        QVERIFY2(outcome.read, qPrintable(told));
        if (readsGrey(Road(road)) && expected.channels() == 3)
            cv::cvtColor(expected, expected, cv::COLOR_BGR2GRAY);
        QVERIFY2(ovTest::sameMat(outcome.pixels, expected),
                 qPrintable(QStringLiteral("type %1 %2x%3, expected type %4 %5x%6")
                                .arg(outcome.pixels.type())
                                .arg(outcome.pixels.cols)
                                .arg(outcome.pixels.rows)
                                .arg(expected.type())
                                .arg(expected.cols)
                                .arg(expected.rows)));
        return;
    }
    // Refused: nothing listed, shown, judged or recorded, and the words say why.
    QVERIFY2(!outcome.read, qPrintable(told));
    if (Road(road) != ReplaceImage && Road(road) != ImportTemplate && Road(road) != Batch &&
        Road(road) != TemplateFolder)
        // The watcher empties ORVI's list when its run starts, as it does at every start.
        QCOMPARE(manager->allImages(), watcher ? QList<ovImage*>() : before);
    const QString taken = watcher ? QDir(folder).filePath(QStringLiteral("watched/") + file.name) : path;
    QVERIFY(ovDatabase::instance()->value(taken, QStringLiteral("uuid")).toString().isEmpty());
    // A file the watcher holds back never reaches ORVI: nothing to be said there.
    if (outcome.heldBack)
        return;
    const QString words = file.claim.isEmpty() ? why : file.claim;
    bool said = outcome.cause.contains(words);
    for (const QString& text : qAsConst(log.texts))
        said = said || text.contains(words);
    QVERIFY2(said, qPrintable(words + QStringLiteral(" not in:\n") + told));
}

// Several files in one import (a line's 100 and the drop of several files): each is checked
// before anything is listed or recorded, the damaged one refused and the sound ones added; above
// the memory guard as well, where the reply still names the images it added.
void tst_pictureroads::everyFileOfAnImportIsChecked_data()
{
    QTest::addColumn<bool>("aboveGuard");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("100") << false << false;
    QTest::newRow("100-above-the-guard") << true << false;
    QTest::newRow("drop") << false << true;
}

void tst_pictureroads::everyFileOfAnImportIsChecked()
{
    QFETCH(bool, aboveGuard);
    QFETCH(bool, dropped);
    const QString folder = ovTest::makeTempFolder(QStringLiteral("several"));
    cv::Mat board = ovTest::boardPicture(CV_8UC1);
    const QString first = road::writePicture(folder, QStringLiteral("first.png"), board);
    const QString last = road::writePicture(folder, QStringLiteral("last.png"), board);
    QString cut;
    for (const ovTest::DamagedPicture& damaged : ovTest::damagedPictures())
        if (damaged.name == QLatin1String("grey-cut-with-end-marker.jpg"))
        {
            cut = QDir(folder).filePath(damaged.name);
            QVERIFY(ovTest::writeFile(cut, damaged.bytes));
        }
    QVERIFY(!first.isEmpty() && !last.isEmpty() && !cut.isEmpty());

    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovSettings* settings = ovSettings::instance();
    const int guard = ovMemoryManager::guardKB();
    // Far below what the window holds, far above what one of these pictures takes.
    if (aboveGuard)
        settings->setValue(QStringLiteral("OVSETTING_MemoryGuardKB"), 10000);
    const QList<ovImage*> before = manager->allImages();
    ovLogCatcher log;
    QStringList ids;
    road::closingBoxes([&] {
        if (dropped)
        {
            const int count = manager->allImages().size();
            dropRoad(
                {QUrl::fromLocalFile(first), QUrl::fromLocalFile(cut), QUrl::fromLocalFile(last)},
                [&] { return manager->allImages().size() >= count + 2; }, [] { return nullptr; });
        }
        else
        {
            const ovRemote::Reply reply = remote(ovRemote::AddImage, QStringList{first, cut, last}.join(';'));
            QCOMPARE(reply.result, quint16(ovRemote::Success));
            ids = reply.text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        }
    });
    settings->setValue(QStringLiteral("OVSETTING_MemoryGuardKB"), guard);
    QStringList listed;
    for (ovImage* image : manager->allImages())
        if (!before.contains(image))
            listed << image->fullPath();
    QCOMPARE(listed, (QStringList{first, last}));
    if (!dropped)
        QCOMPARE(ids.size(), 2);
    QVERIFY(ovDatabase::instance()->value(cut, QStringLiteral("uuid")).toString().isEmpty());
    QVERIFY(!ovDatabase::instance()->value(last, QStringLiteral("uuid")).toString().isEmpty());
    QString why;
    QVERIFY(ovImage::readPictureFile(cut, qint64(64) << 20, &why).empty());
    QVERIFY2(log.has(QStringLiteral("Image not loaded [%1]: %2").arg(cut, why), 2),
             qPrintable(log.texts.join(QLatin1Char('\n'))));
}

// A file a request names that cannot become an image, of every kind of refusal: each request
// answers its own code for nothing added (never a memory shortage for a file that only claims
// what its bytes cannot hold), with an empty text; nothing is listed or
// recorded, and the log names the file with the cause the window gives for it.
void tst_pictureroads::refusedFilesAreAnsweredAlike_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cause");
    const QList<QPair<const char*, const char*>> files = {{"empty.png", "the file is empty"},
                                                          {"empty.dcm", "the file is empty"},
                                                          {"empty", "the file is empty"},
                                                          {"pipe.png", "it is not a regular file"},
                                                          {"link-to-pipe.jpg", "it is not a regular file"},
                                                          {"folder.png", "it is not a regular file"},
                                                          {"cut.png", "the file is damaged"},
                                                          {"cut.dcm", "the file is damaged"},
                                                          {"claims-2000000000-rows.bmp", "the file is damaged"},
                                                          {"missing.png", "the file does not exist"},
                                                          {"missing.dcm", "the file does not exist"},
                                                          {"loop.png", "a link that leads back to itself"},
                                                          {"loop-of-two.dcm", "a link that leads back to itself"},
                                                          {"cut-while-read.png", "it changed while it was read"},
                                                          {"cut-while-read.dicom", "it changed while it was read"}};
    const QList<QPair<const char*, int>> commands = {{"100", ovRemote::AddImage},
                                                     {"101", ovRemote::AddImageWithTemplate},
                                                     {"112", ovRemote::AddImageWithCalibration},
                                                     {"300", ovRemote::AddImageWithTemplateAndRois},
                                                     {"301", ovRemote::AddAndInspectImage}};
    for (const auto& command : commands)
        for (const auto& file : files)
        {
            // A board judged with a template (101, 300) is read again after a first read fails,
            // and only what that second read finds (the file cut short) is told.
            const bool judged = command.second == ovRemote::AddImageWithTemplate ||
                                command.second == ovRemote::AddImageWithTemplateAndRois;
            if (judged && QByteArray(file.first).startsWith("cut-while-read"))
                continue;
            QTest::addRow("%s/%s", command.first, file.first)
                << command.second << QString::fromLatin1(file.first) << QString::fromLatin1(file.second);
        }
}

void tst_pictureroads::refusedFilesAreAnsweredAlike()
{
    QFETCH(int, command);
    QFETCH(QString, name);
    QFETCH(QString, cause);
    const QString folder = ovTest::makeTempFolder(QStringLiteral("refused-%1").arg(command));
    const QString path = QDir(folder).filePath(name);
    std::unique_ptr<FifoWatch> pipe;
    if (name.startsWith(QLatin1String("empty")))
        QVERIFY(ovTest::writeFile(path, QByteArray()));
    else if (name == QLatin1String("pipe.png"))
        pipe = std::make_unique<FifoWatch>(path);
    else if (name == QLatin1String("link-to-pipe.jpg"))
    {
        pipe = std::make_unique<FifoWatch>(QDir(folder).filePath(QStringLiteral("pipe")));
        QVERIFY(QFile::link(QDir(folder).filePath(QStringLiteral("pipe")), path));
    }
    else if (name == QLatin1String("folder.png"))
        QVERIFY(QDir().mkpath(path));
    else if (name == QLatin1String("cut.png"))
    {
        const QByteArray png = ovTest::encoded(".png", ovTest::boardPicture(CV_8UC1));
        QVERIFY(ovTest::writeFile(path, png.left(png.size() / 2)));
    }
    else if (name == QLatin1String("cut.dcm"))
    {
        const QByteArray dicom = dicomOf(ovTest::makeRamp(120, 160, CV_16UC1, 300, 60000), "MONOCHROME2");
        QVERIFY(ovTest::writeFile(path, dicom.left(dicom.size() * 3 / 4)));
    }
    else if (name.startsWith(QLatin1String("claims")))
        QVERIFY(ovTest::writeFile(path, bmpClaimingMore()));
    else if (name == QLatin1String("loop.png"))
        QVERIFY(QFile::link(path, path));
    else if (name == QLatin1String("loop-of-two.dcm"))
    {
        const QString other = QDir(folder).filePath(QStringLiteral("other.dcm"));
        QVERIFY(QFile::link(other, path) && QFile::link(path, other));
    }
    else if (name.startsWith(QLatin1String("cut-while-read")))
    {
        // Sound when the request comes; cut once its header has been weighed, as a line writing
        // the next board over it cuts it.
        const cv::Mat board = ovTest::makeRamp(120, 160, CV_16UC1, 300, 60000);
        QVERIFY(ovTest::writeFile(path, name.endsWith(QLatin1String(".dicom")) ? dicomOf(board, "MONOCHROME2")
                                                                               : ovTest::encoded(".png", board)));
        ovPictureReader::setBeforeDataRead([path](const QString& read) {
            if (read == path)
                QFile(path).resize(1000);
        });
    }
    if (pipe)
        QVERIFY(pipe->isMade());

    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QList<ovImage*> before = manager->allImages();
    const bool withTemplate = command == ovRemote::AddImageWithTemplate ||
                              command == ovRemote::AddImageWithTemplateAndRois ||
                              command == ovRemote::AddAndInspectImage;
    const QString payload = command == ovRemote::AddImageWithCalibration ? path + QStringLiteral(";0.05;0.05")
                            : withTemplate                               ? path + QLatin1Char(';') + m_template
                                                                         : path;
    ovLogCatcher log;
    ovRemote::Reply reply;
    road::closingBoxes([&] { reply = remote(quint16(command), payload); });
    ovPictureReader::setBeforeDataRead({});
    const QString told = log.texts.join(QLatin1Char('\n'));

    // 112 did not add the file; 101, 300 and 301 found no image to judge with the template they
    // name (which is loaded). Nothing at the name is "no image" for 112 too. 100 answers what
    // lines read as "nothing added" (success, no IDs), and a failure for a name that holds no
    // regular file, which it refuses before reading anything.
    const bool missing = cause == QLatin1String("the file does not exist");
    const bool notRegular = cause == QLatin1String("it is not a regular file") ||
                            cause == QLatin1String("a link that leads back to itself");
    const quint16 expected = command == ovRemote::AddImage ? quint16(notRegular ? ovRemote::Failure : ovRemote::Success)
                             : withTemplate || (command == ovRemote::AddImageWithCalibration && missing)
                                 ? quint16(ovRemote::ErrNoImage)
                                 : quint16(ovRemote::Failure);
    QVERIFY2(reply.result == expected, qPrintable(QStringLiteral("answered %1\n").arg(reply.result) + told));
    QVERIFY(reply.text.isEmpty());
    QCOMPARE(manager->allImages(), before);
    QVERIFY(ovDatabase::instance()->value(path, QStringLiteral("uuid")).toString().isEmpty());
    bool said = false;
    for (const QString& text : qAsConst(log.texts))
        said = said || (text.contains(path) && text.contains(cause));
    QVERIFY2(said, qPrintable(cause + QStringLiteral(" not in:\n") + told));
    if (pipe)
        QCOMPARE(pipe->readersSeen(), 0);
}

// The image library's import of several files, with the library covering the status bar: a
// DICOM cut short and a pipe among sound pictures (one of them DICOM) end in one box that names
// both with their causes; the sound ones are listed and recorded, the refused ones not, and the
// pipe is never opened for reading.
void tst_pictureroads::libraryImportSumsUpRefusedDicomAndPipe()
{
    const QString folder = ovTest::makeTempFolder(QStringLiteral("library-several"));
    const cv::Mat board16 = ovTest::makeRamp(120, 160, CV_16UC1, 300, 60000);
    const QByteArray dicom = dicomOf(board16, "MONOCHROME2");
    const QString soundPng = road::writePicture(folder, QStringLiteral("sound.png"), ovTest::boardPicture(CV_8UC1));
    const QString soundDcm = QDir(folder).filePath(QStringLiteral("sound.dcm"));
    const QString cutDcm = QDir(folder).filePath(QStringLiteral("cut.dcm"));
    const QString pipePath = QDir(folder).filePath(QStringLiteral("incoming.png"));
    QVERIFY(!soundPng.isEmpty());
    QVERIFY(ovTest::writeFile(soundDcm, dicom));
    QVERIFY(ovTest::writeFile(cutDcm, dicom.left(dicom.size() * 2 / 3)));
    FifoWatch pipe(pipePath);
    QVERIFY(pipe.isMade());
    const QStringList files{soundPng, cutDcm, pipePath, soundDcm};
    QStringList quoted;
    for (const QString& path : files)
        quoted << QLatin1Char('"') + QFileInfo(path).fileName() + QLatin1Char('"');
    const QString names = quoted.join(QLatin1Char(' '));

    QVERIFY(showLibrary(true));
    const QStringList boxes = road::closingBoxes([folder, names] {
        road::whenShown(
            [folder, names](QWidget* shown) {
                return road::typeIntoFileDialog(shown, folder) && road::typeIntoFileDialog(shown, names);
            },
            10000);
        road::importThroughLibraryButton();
    });
    QCOMPARE(boxes.size(), 1);
    const QStringList lines = boxes.first().split(QLatin1Char('\n'));
    QVERIFY2(lines.first().startsWith(QStringLiteral("2 of the 4 files chosen could not be read")),
             qPrintable(boxes.first()));
    QCOMPARE(lines.size(), 3);
    QVERIFY2(boxes.first().contains(QStringLiteral("cut.dcm: the file is damaged")), qPrintable(boxes.first()));
    QVERIFY2(boxes.first().contains(QStringLiteral("incoming.png: it is not a regular file")),
             qPrintable(boxes.first()));
    QVERIFY(newestImageOf(soundPng));
    QVERIFY(newestImageOf(soundDcm));
    QVERIFY(!newestImageOf(cutDcm));
    QVERIFY(!newestImageOf(pipePath));
    QVERIFY(!ovDatabase::instance()->value(soundDcm, QStringLiteral("uuid")).toString().isEmpty());
    QVERIFY(ovDatabase::instance()->value(cutDcm, QStringLiteral("uuid")).toString().isEmpty());
    QVERIFY(ovDatabase::instance()->value(pipePath, QStringLiteral("uuid")).toString().isEmpty());
    QCOMPARE(pipe.readersSeen(), 0);
}

// Each road reads each picture file once: one open of it, and no more bytes than the file holds
// (what the road reads beside it, its template, its requests, is a small part of that). A
// second read anywhere on the way (the header and the pixels opened apart, a check before the
// decoding, the library's record or thumbnail made from the file again) doubles what is read.
void tst_pictureroads::eachRoadReadsEachFileOnce_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const cv::Mat grey = largeBoard(CV_8UC1);
    const cv::Mat grey16 = largeBoard(CV_16UC1);
    const QList<QPair<QString, QByteArray>> files = {
        {QStringLiteral("board.jpg"), ovTest::encoded(".jpg", grey, {cv::IMWRITE_JPEG_QUALITY, 97})},
        {QStringLiteral("board.png"), ovTest::encoded(".png", grey)},
        {QStringLiteral("board16.png"), ovTest::encoded(".png", grey16)},
        {QStringLiteral("board16.tif"), ovTest::encoded(".tif", grey16, {cv::IMWRITE_TIFF_COMPRESSION, 5})},
        {QStringLiteral("board.bmp"), ovTest::encoded(".bmp", grey)},
        {QStringLiteral("board16.dcm"), dicomOf(grey16, "MONOCHROME2")},
    };
    for (Road road : {Line100, Line101, LoadImages, CommandLine, LibraryImport, ImportTemplate, Batch})
        for (const auto& file : files)
            QTest::addRow("%s/%s", kRoadNames[road], qPrintable(file.first)) << int(road) << file.first << file.second;
}

void tst_pictureroads::eachRoadReadsEachFileOnce()
{
    QFETCH(int, road);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(bytes.size() > 1000000);
    // The road walked first with a copy: what it loads on first use (the decoders' libraries, the
    // DICOM dictionary, the template) is not counted against the file.
    for (const QString& pass : {QStringLiteral("first"), QStringLiteral("counted")})
    {
        // Nothing of the rows before is held: every road weighs its picture against the same
        // memory left.
        road::closingBoxes([] { ovCore_ImageManager::instance()->slotRemoveAllVImages(); });
        const QString folder = ovTest::makeTempFolder(QStringLiteral("once-%1-%2").arg(road).arg(pass));
        QString path = QDir(folder).filePath(name);
        QString templateName;
        if (Road(road) == ImportTemplate)
        {
            templateName = templateHolding(folder, bytes);
            QVERIFY(!templateName.isEmpty());
            QStringList pictures;
            for (const QString& written : QDir(folder).entryList({templateName + QStringLiteral(".*")}, QDir::Files))
                if (!written.endsWith(QLatin1String(".xml")))
                    pictures << written;
            QCOMPARE(pictures.size(), 1);
            path = QDir(folder).filePath(pictures.first());
        }
        else
            QVERIFY(ovTest::writeFile(path, bytes));
        KernelReads reads(folder);
        QVERIFY(reads.isWatching());
        m_counting = &reads;
        const Outcome outcome =
            Road(road) == ImportTemplate ? importTemplate(folder, templateName) : walk(Road(road), path, bytes);
        m_counting = nullptr;
        QVERIFY2(outcome.read, qPrintable(path));
        // The library's thumbnail of an image it records is made once the import is through.
        if (ovImage* image = newestImageOf(path))
        {
            const QString thumbnail = ovDatabase::instance()->thumbnailPath(image->id());
            if (!ovCore_ImageManager::instance()->isRemoteTaskRunning())
                QTest::qWaitFor([&] { return QFile::exists(thumbnail); }, 5000);
        }
        if (pass == QLatin1String("first"))
            continue;
        const QString file = QFileInfo(path).fileName();
        const qint64 read = reads.bytes();
        qInfo("%s: %lld bytes read for a file of %d, %d opens", qPrintable(file), read, bytes.size(),
              reads.opens(file));
        if (name.endsWith(QLatin1String(".dcm")))
            QEXPECT_FAIL("", "DCMTK opens a DICOM file by name for its header, and again for its pixel data", Continue);
        QCOMPARE(reads.opens(file), 1);
        QVERIFY2(read <= bytes.size() + bytes.size() / 20 + 262144,
                 qPrintable(QStringLiteral("%1 bytes read for a file of %2").arg(read).arg(bytes.size())));
    }
}

OV_TEST_MAIN(tst_pictureroads)
#include "tst_pictureroads.moc"
