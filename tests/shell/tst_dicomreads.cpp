// Each DICOM file is read from its file once on every road a user or a line takes it by: a line's
// 100 and 101, FILE > Load Images, a command line's "-f" and the image library's import. The
// header, the structure walk, the damage check, the decoding and the record of the file share the
// one read; what the process read meanwhile is counted by the kernel (/proc/self/io), which sees
// every thread's reads, those of the picture thread and the library's among them.
#include "windowRoad.h"

#include "ovBytesRead.h"
#include "ovDicomWriting.h"
#include "ovRemoteLine.h"
#include "ovTestSupport.h"

#include "core/ovCore_ImageManager.h"
#include "database/ovDatabase_MainUI.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"

#include <QDir>
#include <QFile>
#include <QToolButton>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcrleerg.h>
#include <dcmtk/dcmdata/dcrlerp.h>
#include <dcmtk/dcmdata/dctk.h>
#include <dcmtk/dcmjpeg/djencode.h>
#include <dcmtk/dcmjpeg/djrplol.h>
#include <dcmtk/dcmjpeg/djrploss.h>
#include <dcmtk/dcmjpls/djencode.h>
#include <dcmtk/dcmjpls/djrparam.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <functional>

namespace {
enum Road
{
    Line100,
    Line101,
    LoadImages,
    CommandLine,
    LibraryImport
};

const char* const kRoadNames[] = {"100", "101", "load-images", "command-line", "library-import"};

// What reading the headers of a file again (a few KB each, in blocks) and the other reads of the
// window meanwhile (its settings, the library's database pages, the line's datagrams) may add to
// one read of the file. A second read of its data adds the file again: a MB or more.
constexpr qint64 kBesideTheFile = 384 * 1024;

using ovTest::bytesReadSoFar;

struct Kind
{
    const char* name;
    int depth;
    E_TransferSyntax xfer;
};

const Kind kKinds[] = {{"native-16", CV_16U, EXS_LittleEndianExplicit},
                       {"native-8-implicit", CV_8U, EXS_LittleEndianImplicit},
                       {"deflated-16", CV_16U, EXS_DeflatedLittleEndianExplicit},
                       {"jpeg-baseline", CV_8U, EXS_JPEGProcess1},
                       {"jpeg-extended", CV_8U, EXS_JPEGProcess2_4},
                       {"jpeg-lossless-16", CV_16U, EXS_JPEGProcess14SV1},
                       {"rle-16", CV_16U, EXS_RLELossless},
                       {"jpeg-ls-16", CV_16U, EXS_JPEGLSLossless}};

// A grainy board as a DICOM file of the kind, written by DCMTK's own coders: the grain keeps the
// compressed kinds over a MB. Empty when DCMTK cannot write it.
QByteArray dicomFile(const Kind& kind, const QString& scratch)
{
    cv::Mat board;
    cv::resize(ovTest::boardPicture(CV_8UC1), board, cv::Size(1600, 1200));
    if (kind.depth == CV_16U)
        board.convertTo(board, CV_16U, 200.0);
    cv::Mat grain(board.size(), board.type());
    cv::RNG rng(85);
    rng.fill(grain, cv::RNG::UNIFORM, 0, kind.depth == CV_16U ? 3000 : 24);
    board += grain;
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    ovTest::describeGrey(ds, Uint16(board.rows), Uint16(board.cols), kind.depth == CV_16U ? 16 : 8, "MONOCHROME2",
                         "1.2.826.0.1.3680043.2.1143.85");
    ovTest::putGreyPixels(ds, board);
    if (!ovTest::codeAs(ds, kind.xfer))
        return QByteArray();
    return ovTest::savedDicom(file, kind.xfer, scratch);
}

using road::library;
using road::showLibrary;

ovImage* imageOfFile(const QString& path)
{
    for (ovImage* image : ovCore_ImageManager::instance()->allImages())
        if (image->fullPath() == path)
            return image;
    return nullptr;
}
} // namespace

class tst_dicomreads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void eachRoadReadsTheFileOnce_data();
    void eachRoadReadsTheFileOnce();

private:
    // Takes the file by the road; true once the road has listed it (and, for 101, judged it).
    bool walk(Road road, const QString& path);

    ovRibbon_PCBInspection* m_tab = nullptr;
    ovTest::RemoteLine m_line;
    const QString m_template = QStringLiteral("PCB_Tutorial");
};

void tst_dicomreads::initTestCase()
{
    QVERIFY(bytesReadSoFar() >= 0);
    // The coders that write the compressed kinds (the program registers only the decoders).
    DJEncoderRegistration::registerCodecs();
    DJLSEncoderRegistration::registerCodecs();
    DcmRLEEncoderRegistration::registerCodecs();
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    m_tab = road::startWithTutorials({QStringLiteral("PCB Inspection")});
    QVERIFY(m_tab);
    // The template is read whole once, before any file is counted: a board judged later reads
    // only the board.
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QTRY_VERIFY_WITH_TIMEOUT(manager->usableTemplate(m_template), 60000);
    // And every road once, with a file of each decoder, so that what they load on first use (their
    // libraries, the library's database, the line's first datagrams) is not counted below.
    const QString folder = ovTest::makeTempFolder(QStringLiteral("first"));
    for (int road = Line100; road <= LibraryImport; ++road)
        for (const Kind& kind : kKinds)
        {
            const QString path = QDir(folder).filePath(QStringLiteral("%1-%2.dcm").arg(road).arg(kind.name));
            const QByteArray bytes = dicomFile(kind, path + QStringLiteral(".made"));
            QVERIFY2(!bytes.isEmpty(), kind.name);
            QVERIFY(ovTest::writeFile(path, bytes));
            QVERIFY2(walk(Road(road), path), qPrintable(path));
            cleanup();
        }
}

void tst_dicomreads::init()
{
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
    QCoreApplication::processEvents();
}

void tst_dicomreads::cleanup()
{
    showLibrary(false);
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
    QCoreApplication::processEvents();
}

bool tst_dicomreads::walk(Road road, const QString& path)
{
    switch (road)
    {
    case Line100: {
        const ovRemote::Reply reply = m_line.ask(ovRemote::AddImage, path, 120000);
        return reply.result == ovRemote::Success && !reply.text.isEmpty() && imageOfFile(path);
    }
    case Line101: {
        // Judged against a template of another size: what counts is that the board was read.
        bool answered = false;
        m_line.request(ovRemote::AddImageWithTemplate, path + QLatin1Char(';') + m_template, 120000, &answered);
        return answered && imageOfFile(path);
    }
    case LoadImages:
        road::closingBoxes([path] { road::importImage(path); });
        return QTest::qWaitFor([path] { return imageOfFile(path) != nullptr; }, 120000);
    case CommandLine:
        if (ovMainWindow::instance()->slotProcessConsoleParameters(QStringLiteral("-f;") + path + QLatin1Char(';')) !=
            0)
            return false;
        return QTest::qWaitFor([path] { return imageOfFile(path) != nullptr; }, 120000);
    case LibraryImport: {
        if (!showLibrary(true))
            return false;
        road::whenShown([path](QWidget* shown) { return road::typeIntoFileDialog(shown, path); }, 10000);
        road::closingBoxes([] {
            road::importThroughLibraryButton();
        });
        return QTest::qWaitFor([path] { return imageOfFile(path) != nullptr; }, 120000);
    }
    }
    return false;
}

void tst_dicomreads::eachRoadReadsTheFileOnce_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<int>("kind");
    for (int road = Line100; road <= LibraryImport; ++road)
        for (int kind = 0; kind < int(sizeof(kKinds) / sizeof(kKinds[0])); ++kind)
            QTest::addRow("%s/%s", kRoadNames[road], kKinds[kind].name) << road << kind;
}

void tst_dicomreads::eachRoadReadsTheFileOnce()
{
    QFETCH(int, road);
    QFETCH(int, kind);
    const QString folder = ovTest::makeTempFolder(QStringLiteral("once"));
    // A name of its own: nothing of an earlier file of the name is kept anywhere.
    const QString path = QDir(folder).filePath(QStringLiteral("board-%1-%2.dcm").arg(road).arg(kind));
    const QByteArray bytes = dicomFile(kKinds[kind], QDir(folder).filePath(QStringLiteral("made.bin")));
    QVERIFY(bytes.size() > 900000);
    QVERIFY(ovTest::writeFile(path, bytes));

    const qint64 before = bytesReadSoFar();
    QVERIFY(walk(Road(road), path));
    const qint64 read = bytesReadSoFar() - before;
    QVERIFY2(read < bytes.size() + kBesideTheFile,
             qPrintable(QStringLiteral("%1 bytes read for a file of %2").arg(read).arg(bytes.size())));
    // Read it was, whole: at least its bytes.
    QVERIFY2(read >= bytes.size(), qPrintable(QString::number(read)));
}

OV_TEST_MAIN(tst_dicomreads)
#include "tst_dicomreads.moc"
