// The real ORVI driven over the remote control as a line's handler PC drives it: load, inspect
// with a template and read the verdict and the robots' results, calibrate, capture, report,
// remove; and junk datagrams by the thousand that must not stop it answering. Each ORVI gets a
// private home and its own ports, so runs never meet another ORVI on the machine.
#include "ovDicomBytes.h"
#include "ovProgramHome.h"
#include "ovRemoteLine.h"
#include "ovTestSupport.h"

#include "../pcb/pcbTemplateFile.h"

#include "board/chiptools/ovb_Rect.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/ovb_BGA.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"
#include "udpclient/ovUDPClient.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QNetworkDatagram>
#include <QProcess>
#include <QSettings>
#include <QTextEdit>
#include <QThread>
#include <QUdpSocket>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>

#include <vector>

namespace {
constexpr int kStartTimeoutMs = 180000;
const QString kTemplate = QStringLiteral("PCB_T1");

// Writes the bytes of `source` over the file `target` in place, as a line's camera or a copy
// over the old board does, and dates it `secondsAhead` past its former time, so the change
// shows whether or not the size changed.
bool writeOver(const QString& source, const QString& target, int secondsAhead)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::ReadWrite))
        return false;
    const QDateTime before = out.fileTime(QFileDevice::FileModificationTime);
    const QByteArray bytes = in.readAll();
    return out.resize(0) && out.write(bytes) == bytes.size() && out.flush() &&
           out.setFileTime(before.addSecs(secondsAhead), QFileDevice::FileModificationTime);
}
// A 16-bit grey DICOM file of `rows` x `columns` over `samples` samples of pixel data.
QByteArray dicomFile(const QString& scratch, Uint16 rows, Uint16 columns, int samples)
{
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    ds->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    ds->putAndInsertString(DCM_SOPInstanceUID, "1.2.826.0.1.3680043.2.1143.85");
    ds->putAndInsertUint16(DCM_Rows, rows);
    ds->putAndInsertUint16(DCM_Columns, columns);
    ds->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    ds->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    ds->putAndInsertUint16(DCM_BitsAllocated, 16);
    ds->putAndInsertUint16(DCM_BitsStored, 16);
    ds->putAndInsertUint16(DCM_HighBit, 15);
    ds->putAndInsertUint16(DCM_PixelRepresentation, 0);
    const std::vector<Uint16> pixels(size_t(samples), 3000);
    ds->putAndInsertUint16Array(DCM_PixelData, pixels.data(), unsigned(pixels.size()));
    if (file.saveFile(QFile::encodeName(scratch).constData(), EXS_LittleEndianExplicit).bad())
        return QByteArray();
    QFile f(scratch);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Templates whose pictures no reader may take: sequences nested 10,000 levels deep (with defined
// and with undefined lengths), and a header claiming more pixels than the file holds. ORVI starts
// with them in its folder all the same, and leaves them out of the library.
const char* const kDamagedTemplates[] = {"PCB_Nested", "PCB_NestedUndefined", "PCB_Claims"};

bool writeDamagedTemplates(const QString& folder)
{
    const QString scratch = ovTest::makeTempFolder(QStringLiteral("dicom")) + QStringLiteral("/made.dcm");
    const QByteArray sound = dicomFile(scratch, 32, 32, 32 * 32);
    const QByteArray pictures[] = {
        ovTest::withElement(sound, ovTest::nestedSequences(10000, {false, false}, false), {false, false}),
        ovTest::withElement(sound, ovTest::nestedSequences(10000, {false, false}, true), {false, false}),
        dicomFile(scratch, 65535, 65535, 63)};
    for (int i = 0; i < 3; ++i)
    {
        const QString name = QString::fromLatin1(kDamagedTemplates[i]);
        if (pictures[i].isEmpty() || !pcbTest::writeTemplateFile(pcbTest::smallBoard(), folder, name))
            return false;
        for (const QString& picture : QDir(folder).entryList({name + QStringLiteral(".*")}, QDir::Files))
            if (!picture.endsWith(QLatin1String(".xml")) &&
                !ovTest::writeFile(QDir(folder).filePath(picture), pictures[i]))
                return false;
    }
    return true;
}
} // namespace

class tst_remoteprogram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void lineSession();
    void templatesWithDamagedPicturesAreLeftOut();
    void newestBoardOfANameAnswers();
    void changedFileIsReadAgain();
    void boardOfAnotherSizeIsNG();
    void junkDoesNotStopTheServer();
    void testClientProgram();
    void settingsSaveOverTheFileSizeLimit();

private:
    ovRemote::Reply request(quint16 command, const QString& payload, int timeoutMs = 60000)
    {
        return m_line.request(command, payload, timeoutMs);
    }
    static QString field(const QString& text, int index) { return text.split(QLatin1Char(';')).value(index); }

    QProcess m_orvi;
    ovTest::RemoteLine m_line;
    QString m_work;
    QString m_missingLand;
    QString m_goodBoard;
};

void tst_remoteprogram::initTestCase()
{
    // The template: a BGA and four land robots whose references are learnt on the template view.
    pcbTest::Layout l = pcbTest::smallBoard();
    const QString folder = ovTest::makeTempFolder(QStringLiteral("templates"));
    QVERIFY(pcbTest::writeTemplateFile(l, folder, kTemplate));
    QVERIFY(writeDamagedTemplates(folder));
    m_work = ovTest::makeTempFolder(QStringLiteral("line"));
    m_goodBoard = m_work + QStringLiteral("/good.png");
    QVERIFY(
        cv::imwrite(QFile::encodeName(m_goodBoard).toStdString(), pcbTest::boardView(l, 1.0, cv::Point2d(3.0, -2.0))));
    l.missingLands = {1};
    m_missingLand = m_work + QStringLiteral("/missing.png");
    QVERIFY(cv::imwrite(QFile::encodeName(m_missingLand).toStdString(),
                        pcbTest::boardView(l, 2.0, cv::Point2d(5.0, -4.0))));

    QVERIFY(m_line.open());
    const QString home = ovTest::makeProgramHome(QStringLiteral("orvihome"));
    {
        QSettings store(ovTest::programSettingsFile(home), QSettings::IniFormat);
        store.setValue(QStringLiteral("CaptureImage_DefaultQuality"), 1.0);
        store.setValue(QStringLiteral("setTemplateDirName"), folder);
        store.setValue(QStringLiteral("RemoteControl_ServerPort"), m_line.serverPort());
        store.setValue(QStringLiteral("RemoteControl_ReplyPort"), m_line.replyPort());
    }
    ovTest::startProgram(m_orvi, home, QStringLiteral(ORVI_BINARY));
    QVERIFY(m_orvi.waitForStarted(kStartTimeoutMs));
    // Up once it answers; the template library is then built as well.
    QElapsedTimer clock;
    clock.start();
    bool up = false;
    while (!up && clock.elapsed() < kStartTimeoutMs && m_orvi.state() == QProcess::Running)
        up = request(ovRemote::GetVersion, QString(), 1000).result == 0;
    QVERIFY(up);
    clock.restart();
    // While the library is built the names are refused; the folder holds a template, so "no
    // template" is never the answer.
    for (;;)
    {
        const quint16 result = request(ovRemote::GetAllTemplateNames, QString(), 5000).result;
        QVERIFY2(result != ovRemote::ErrNoImage, "the template names were answered before the library was built");
        if (result == 0 || clock.elapsed() > kStartTimeoutMs)
            break;
        QTest::qWait(200);
    }
}

void tst_remoteprogram::cleanupTestCase()
{
    if (m_orvi.state() != QProcess::NotRunning)
    {
        m_orvi.kill();
        m_orvi.waitForFinished(10000);
    }
}

void tst_remoteprogram::lineSession()
{
    const ovRemote::Reply version = request(ovRemote::GetVersion, QString());
    QCOMPARE(version.result, quint16(0));
    QVERIFY(version.text.startsWith(QStringLiteral("2.7.")));
    QCOMPARE(request(ovRemote::GetAllTemplateNames, QString()).text, kTemplate + QLatin1Char(';'));

    // Add a plain image: its ID comes back and is listed.
    const ovRemote::Reply added = request(ovRemote::AddImage, m_goodBoard);
    QCOMPARE(added.result, quint16(0));
    QVERIFY(added.text.startsWith(QLatin1Char('{')));
    QVERIFY(request(ovRemote::GetAllImageIds, QString()).text.contains(added.text));
    QCOMPARE(request(ovRemote::GetDefectInfo, QStringLiteral("good.png")).result, quint16(ovRemote::ErrNotInspected));

    // Add with the template: the verdict of the board inspection.
    const ovRemote::Reply ng = request(ovRemote::AddImageWithTemplate, m_missingLand + QLatin1Char(';') + kTemplate);
    QCOMPARE(ng.result, quint16(0));
    QVERIFY2(field(ng.text, 0).startsWith(QLatin1Char('{')), qPrintable(ng.text));
    QCOMPARE(field(ng.text, 1), QStringLiteral("NG"));
    const ovRemote::Reply good = request(ovRemote::AddImageWithTemplate, m_goodBoard + QLatin1Char(';') + kTemplate);
    QCOMPARE(good.result, quint16(0));
    QCOMPARE(field(good.text, 1), QStringLiteral("GOOD"));
    QVERIFY(field(good.text, 0) != added.text); // a new image, not the one loaded before

    // The robots' results: five robots (the alignment robot left out), one land not good.
    const ovRemote::Reply rois =
        request(ovRemote::AddImageWithTemplateAndRois, m_missingLand + QLatin1Char(';') + kTemplate);
    QCOMPARE(rois.result, quint16(0));
    const QStringList robots = rois.text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QCOMPARE(robots.size(), 5);
    for (const QString& robot : robots)
        QCOMPARE(robot.split(QLatin1Char(':')).size(), 3);

    // Unknown template: loaded, marked and answered NG; unreadable image: 4 or 7.
    const ovRemote::Reply noTemplate = request(ovRemote::AddImageWithTemplate, m_goodBoard + QStringLiteral(";NOPE"));
    QCOMPARE(noTemplate.result, quint16(0));
    QCOMPARE(field(noTemplate.text, 1), QStringLiteral("NG"));
    QCOMPARE(request(ovRemote::AddImageWithTemplate, m_work + QStringLiteral("/none.png;") + kTemplate).result,
             quint16(ovRemote::ErrNoImage));
    QCOMPARE(request(ovRemote::AddImageWithTemplate, m_work + QStringLiteral("/none.png;NOPE")).result,
             quint16(ovRemote::ErrNoTemplate));

    // Add and inspect: the image just imported is the one judged, not an earlier namesake (a good
    // board of the same file name is loaded first). A file already loaded is not loaded again:
    // the loaded image is judged again, with the same verdict.
    const QString again = ovTest::makeTempFolder(QStringLiteral("again")) + QStringLiteral("/good.png");
    QVERIFY(QFile::copy(m_missingLand, again));
    const ovRemote::Reply inspected = request(ovRemote::AddAndInspectImage, again + QLatin1Char(';') + kTemplate);
    QCOMPARE(inspected.result, quint16(0));
    QCOMPARE(inspected.text, QStringLiteral("NG"));
    const QString idsBefore = request(ovRemote::GetAllImageIds, QString()).text;
    const ovRemote::Reply judgedAgain = request(ovRemote::AddAndInspectImage, again + QLatin1Char(';') + kTemplate);
    QCOMPARE(judgedAgain.result, quint16(0));
    QCOMPARE(judgedAgain.text, QStringLiteral("NG"));
    QCOMPARE(request(ovRemote::GetAllImageIds, QString()).text, idsBefore);
    // A loaded board and a template the library does not hold: no inspection carried out.
    QCOMPARE(request(ovRemote::AddAndInspectImage, m_goodBoard + QStringLiteral(";NOPE")).result,
             quint16(ovRemote::Failure));
    QCOMPARE(request(ovRemote::RemoveImage, QStringLiteral("good.png")).result, quint16(0)); // the newest of that name

    // Void ROIs with the board: five fields, the pixel size of an uncalibrated image.
    const ovRemote::Reply voids = request(ovRemote::InspectRois, m_goodBoard + QLatin1Char(';') + kTemplate);
    QCOMPARE(voids.result, quint16(0));
    const QStringList voidFields = voids.text.split(QLatin1Char(';'));
    QCOMPARE(voidFields.size(), 5);
    QCOMPARE(voidFields.at(1), QStringLiteral("210"));
    QCOMPARE(voidFields.at(2), QStringLiteral("GOOD"));
    QCOMPARE(voidFields.at(3), QStringLiteral("1"));
    QCOMPARE(voidFields.at(4), QStringLiteral("1 Pixel"));

    // Calibrate the plain image; a size that is not above 0 is refused.
    QCOMPARE(request(ovRemote::Calibration, QStringLiteral("missing.png;0;1")).result, quint16(ovRemote::ErrParameter));
    QCOMPARE(request(ovRemote::Calibration, QStringLiteral("missing.png;0.025;1")).result, quint16(0));

    // Capture: a picture of the image's size written where asked.
    const QString capture = m_work + QStringLiteral("/capture.png");
    QCOMPARE(request(ovRemote::CaptureImage, QStringLiteral("missing.png;") + capture).result, quint16(0));
    const QImage picture(capture);
    QVERIFY(!picture.isNull());
    const cv::Mat board = cv::imread(QFile::encodeName(m_missingLand).toStdString());
    QCOMPARE(picture.size(), QSize(board.cols, board.rows));
    QCOMPARE(request(ovRemote::CaptureImage, QStringLiteral("nothing.png;") + capture).result,
             quint16(ovRemote::ErrNoImage));

    // Report: success only with the file written.
    const QString report = m_work + QStringLiteral("/report.csv");
    const ovRemote::Reply reported = request(ovRemote::GenerateReport, QStringLiteral("all;") + report);
    QVERIFY2(reported.result == 0 || reported.result == 1, qPrintable(QString::number(reported.result)));
    QCOMPARE(reported.result == 0, QFileInfo(report).isFile());

    // Feedback turns the NG board GOOD.
    QCOMPARE(request(ovRemote::GetDefectInfo, QStringLiteral("missing.png")).text, QStringLiteral("NG"));
    QCOMPARE(request(ovRemote::Feedback, QStringLiteral("missing.png;GOOD")).result, quint16(0));
    QCOMPARE(request(ovRemote::GetDefectInfo, QStringLiteral("missing.png")).text, QStringLiteral("GOOD"));

    // Remove one, then all.
    QCOMPARE(request(ovRemote::RemoveImage, QStringLiteral("missing.png")).result, quint16(0));
    QCOMPARE(request(ovRemote::RemoveAllImages, QString()).result, quint16(0));
    QCOMPARE(request(ovRemote::GetAllImageIds, QString()).result, quint16(ovRemote::ErrNoImage));
    QCOMPARE(request(ovRemote::GetDefectInfo, QStringLiteral("missing.png")).result, quint16(ovRemote::ErrNoImage));
}

// ORVI started with the damaged templates in its folder (their pictures would have ended DCMTK's
// reader, and with it every start): they are left out of the library, and a board sent with one
// of their names is answered as one sent with an unknown template.
void tst_remoteprogram::templatesWithDamagedPicturesAreLeftOut()
{
    QCOMPARE(m_orvi.state(), QProcess::Running);
    QCOMPARE(request(ovRemote::GetAllTemplateNames, QString()).text, kTemplate + QLatin1Char(';'));
    for (const char* name : kDamagedTemplates)
    {
        const ovRemote::Reply judged =
            request(ovRemote::AddImageWithTemplate, m_goodBoard + QLatin1Char(';') + QString::fromLatin1(name));
        QCOMPARE(judged.result, quint16(0));
        QCOMPARE(field(judged.text, 1), QStringLiteral("NG"));
    }
    QCOMPARE(request(ovRemote::GetVersion, QString()).result, quint16(0));
}

// A line gives each board under the same file name. A request that names the board answers for
// the board given last, not for the first one of that name still loaded.
void tst_remoteprogram::newestBoardOfANameAnswers()
{
    QCOMPARE(request(ovRemote::RemoveAllImages, QString()).result, quint16(0));
    const QString board = ovTest::makeTempFolder(QStringLiteral("newest")) + QStringLiteral("/board.png");
    QVERIFY(QFile::copy(m_goodBoard, board));
    const ovRemote::Reply first = request(ovRemote::AddImageWithTemplate, board + QLatin1Char(';') + kTemplate);
    QCOMPARE(first.result, quint16(0));
    QCOMPARE(field(first.text, 1), QStringLiteral("GOOD"));
    const ovRemote::Reply goodRobots = request(ovRemote::GetRoiList, QStringLiteral("board.png"));
    QCOMPARE(goodRobots.result, quint16(0));

    QVERIFY(writeOver(m_missingLand, board, 10));
    const ovRemote::Reply second = request(ovRemote::AddImageWithTemplate, board + QLatin1Char(';') + kTemplate);
    QCOMPARE(second.result, quint16(0));
    QCOMPARE(field(second.text, 1), QStringLiteral("NG"));
    QVERIFY(field(second.text, 0) != field(first.text, 0));

    QCOMPARE(request(ovRemote::GetDefectInfo, QStringLiteral("board.png")).text, QStringLiteral("NG"));
    const ovRemote::Reply ngRobots = request(ovRemote::GetRoiList, QStringLiteral("board.png"));
    QCOMPARE(ngRobots.result, quint16(0));
    QVERIFY2(ngRobots.text != goodRobots.text, qPrintable(ngRobots.text));
    // Inspected again, the same board keeps its verdict.
    QCOMPARE(request(ovRemote::InspectImage, QStringLiteral("board.png;") + kTemplate).result, quint16(0));
    QCOMPARE(request(ovRemote::GetDefectInfo, QStringLiteral("board.png")).text, QStringLiteral("NG"));
    QCOMPARE(request(ovRemote::GetRoiList, QStringLiteral("board.png")).text, ngRobots.text);

    // Removed by name: the board given last goes, the earlier one answers again.
    QCOMPARE(request(ovRemote::RemoveImage, QStringLiteral("board.png")).result, quint16(0));
    const QString ids = request(ovRemote::GetAllImageIds, QString()).text;
    QVERIFY2(ids.contains(field(first.text, 0)) && !ids.contains(field(second.text, 0)), qPrintable(ids));
    QCOMPARE(request(ovRemote::GetDefectInfo, QStringLiteral("board.png")).text, QStringLiteral("GOOD"));
    QCOMPARE(request(ovRemote::GetRoiList, QStringLiteral("board.png")).text, goodRobots.text);
    QCOMPARE(request(ovRemote::RemoveAllImages, QString()).result, quint16(0));
}

// "Add Image" of a file already loaded shows the loaded image; but a file written over since it
// was read (another size or time) holds another board, which is read as a new image.
void tst_remoteprogram::changedFileIsReadAgain()
{
    QCOMPARE(request(ovRemote::RemoveAllImages, QString()).result, quint16(0));
    const QString board = ovTest::makeTempFolder(QStringLiteral("watched")) + QStringLiteral("/b2.png");
    QVERIFY(QFile::copy(m_goodBoard, board));
    const ovRemote::Reply added = request(ovRemote::AddImage, board);
    QCOMPARE(added.result, quint16(0));
    QVERIFY(added.text.startsWith(QLatin1Char('{')));
    QCOMPARE(request(ovRemote::InspectImage, QStringLiteral("b2.png;") + kTemplate).result, quint16(0));
    QCOMPARE(request(ovRemote::GetDefectInfo, QStringLiteral("b2.png")).text, QStringLiteral("GOOD"));
    // Unchanged: not loaded twice.
    const ovRemote::Reply same = request(ovRemote::AddImage, board);
    QCOMPARE(same.result, quint16(0));
    QCOMPARE(same.text, QString());

    // A bad board written over the file: a new image of its own, judged on its own pixels.
    QVERIFY(writeOver(m_missingLand, board, 10));
    const ovRemote::Reply changed = request(ovRemote::AddImage, board);
    QCOMPARE(changed.result, quint16(0));
    QVERIFY2(changed.text.startsWith(QLatin1Char('{')) && changed.text != added.text, qPrintable(changed.text));
    QCOMPARE(request(ovRemote::InspectImage, QStringLiteral("b2.png;") + kTemplate).result, quint16(0));
    QCOMPARE(request(ovRemote::GetDefectInfo, QStringLiteral("b2.png")).text, QStringLiteral("NG"));
    const QString ids = request(ovRemote::GetAllImageIds, QString()).text;
    QCOMPARE(ids, added.text + QLatin1Char(';') + changed.text + QLatin1Char(';'));
    // The new image read the file as it now is.
    QCOMPARE(request(ovRemote::AddImage, board).text, QString());

    // The same bytes dated anew count as changed too: the time is all a line's writer may change.
    QVERIFY(writeOver(m_missingLand, board, 10));
    const ovRemote::Reply touched = request(ovRemote::AddImage, board);
    QCOMPARE(touched.result, quint16(0));
    QVERIFY(touched.text.startsWith(QLatin1Char('{')));
    QVERIFY(touched.text != changed.text && touched.text != added.text);
    QCOMPARE(request(ovRemote::RemoveAllImages, QString()).result, quint16(0));
}

// A picture of another size than the template cannot carry the template's robots. Every answer
// about it says the same: NG (its status is "Alignment Error"), and no empty list of robots that
// would read as a board without a fault.
void tst_remoteprogram::boardOfAnotherSizeIsNG()
{
    QCOMPARE(request(ovRemote::RemoveAllImages, QString()).result, quint16(0));
    const QString half = ovTest::makeTempFolder(QStringLiteral("half")) + QStringLiteral("/half.png");
    cv::Mat pixels = cv::imread(QFile::encodeName(m_goodBoard).toStdString(), cv::IMREAD_UNCHANGED);
    QVERIFY(!pixels.empty());
    cv::resize(pixels, pixels, cv::Size(pixels.cols / 2, pixels.rows / 2), 0, 0, cv::INTER_AREA);
    QVERIFY(cv::imwrite(QFile::encodeName(half).toStdString(), pixels));

    const ovRemote::Reply added = request(ovRemote::AddImageWithTemplate, half + QLatin1Char(';') + kTemplate);
    QCOMPARE(added.result, quint16(0));
    QCOMPARE(field(added.text, 1), QStringLiteral("NG"));
    const ovRemote::Reply defect = request(ovRemote::GetDefectInfo, QStringLiteral("half.png"));
    QCOMPARE(defect.result, quint16(0));
    QCOMPARE(defect.text, QStringLiteral("NG"));
    const ovRemote::Reply robots = request(ovRemote::GetRoiList, QStringLiteral("half.png"));
    QCOMPARE(robots.result, quint16(ovRemote::Failure));
    QVERIFY(robots.text.isEmpty());

    const ovRemote::Reply withRois =
        request(ovRemote::AddImageWithTemplateAndRois, half + QLatin1Char(';') + kTemplate);
    QCOMPARE(withRois.result, quint16(ovRemote::Failure));
    QVERIFY(withRois.text.isEmpty());
    QCOMPARE(request(ovRemote::GetDefectInfo, QStringLiteral("half.png")).text, QStringLiteral("NG"));
    QCOMPARE(request(ovRemote::RemoveAllImages, QString()).result, quint16(0));
}

void tst_remoteprogram::junkDoesNotStopTheServer()
{
    QByteArray badLength = ovRemote::encodeRequest(1, 200, "abc");
    badLength[12] = 50;
    const QList<QByteArray> junk{QByteArray("ORV"), QByteArray("ORVIabc"), QByteArray(20000, 'x'), badLength,
                                 ovRemote::encodeRequest(1, 200, QByteArray()).left(12)};
    for (int i = 0; i < 10000; ++i)
    {
        m_line.client().writeDatagram(junk.at(i % junk.size()), QHostAddress::LocalHost, m_line.serverPort());
        if (i % 50 == 49)
            QThread::msleep(2); // a sender on the machine, not a kernel queue overflow
    }
    QCOMPARE(m_orvi.state(), QProcess::Running);
    // On a busy machine the kernel may drop a request while the server still reads the junk out
    // of a full queue, as it may drop any datagram: ask again, as a client does, until it answers.
    ovRemote::Reply reply;
    QList<quint16> asked;
    for (int attempt = 0; attempt < 12; ++attempt)
    {
        reply = request(ovRemote::GetVersion, QString(), 5000);
        asked.append(m_line.lastId());
        if (reply.result != 0xFFFF)
            break;
    }
    QCOMPARE(m_orvi.state(), QProcess::Running);
    QCOMPARE(reply.result, quint16(0));
    QVERIFY(reply.text.startsWith(QStringLiteral("2.7.")));
    // No junk got a reply (a late answer to an earlier attempt may still come).
    QTest::qWait(200);
    while (m_line.replies().hasPendingDatagrams())
    {
        ovRemote::Reply late;
        QVERIFY(ovRemote::decodeReply(m_line.replies().receiveDatagram().data(), &late));
        QVERIFY2(asked.contains(late.id), qPrintable(QString::number(late.id)));
    }
}

void tst_remoteprogram::testClientProgram()
{
    // The test client's dialog in place of the test's own socket: each command is sent and its
    // reply shown.
    const quint16 replyPort = m_line.replies().localPort();
    m_line.replies().close();
    {
        ovUDPClient client(nullptr, m_line.serverPort(), replyPort);
        QVERIFY(client.isReceiving());
        auto send = [&](const QString& entry, const QString& text) {
            const QList<QListWidgetItem*> items = client.commandList()->findItems(entry, Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            client.commandList()->setCurrentItem(items.first());
            client.parameterEdit()->setPlainText(text);
            client.slotSendMessage();
            QTRY_COMPARE_WITH_TIMEOUT(client.outstandingRequests(), 0, 60000);
        };
        const QString board = m_missingLand;
        send(QStringLiteral("Get Version"), QString());
        send(QStringLiteral("Get All Template Names"), QString());
        QCOMPARE(client.templateCombo()->itemText(0), kTemplate);
        send(QStringLiteral("Add Image With Template"), board + QLatin1Char(';') + kTemplate);
        QCOMPARE(client.imageCombo()->count(), 2); // the ID and the verdict
        QCOMPARE(client.imageCombo()->itemText(1), QStringLiteral("NG"));
        send(QStringLiteral("Get ROI List"), QStringLiteral("missing.png"));
        send(QStringLiteral("Get All Image IDs"), QString());
        send(QStringLiteral("Get Defect Info"), QStringLiteral("nothing.png"));
        send(QStringLiteral("Remove All Image"), QString());
        const QStringList log = client.logView()->toPlainText().split(QLatin1Char('\n'));
        QStringList received;
        for (const QString& line : log)
            if (line.startsWith(QStringLiteral("[Recv ACK=")))
                received << line.section(QLatin1Char(','), 0, 0).section(QStringLiteral("cmd="), 1);
        QCOMPARE(received, (QStringList{"VUDP_RET_SUCCESS", "VUDP_RET_SUCCESS", "VUDP_RET_SUCCESS", "VUDP_RET_SUCCESS",
                                        "VUDP_RET_SUCCESS", "VUDP_RET_ERR_NO_IMAGE", "VUDP_RET_SUCCESS"}));
        QVERIFY(log.at(1).contains(QStringLiteral("para=2.7.")));
    }
    QVERIFY(m_line.replies().bind(QHostAddress(QHostAddress::LocalHost), replyPort));
}

OV_TEST_MAIN(tst_remoteprogram)
#include "tst_remoteprogram.moc"

// An ORVI of its own, started under a limit on the size of the files it may write that its settings
// file already exceeds (`ulimit -f`): a write past the limit must fail as on a full disk, not end
// the program. It starts, answers, and a switch of template folder, which the settings cannot
// keep, is answered as a failure with the settings file as it was.
void tst_remoteprogram::settingsSaveOverTheFileSizeLimit()
{
    const QString home = ovTest::makeProgramHome(QStringLiteral("limitedhome"));
    QVERIFY(QDir(home + QStringLiteral("/runtime")).exists());
    const QString templates = ovTest::makeTempFolder(QStringLiteral("limitedtemplates"));
    const QString other = ovTest::makeTempFolder(QStringLiteral("othertemplates"));
    QVERIFY(pcbTest::writeTemplateFile(pcbTest::smallBoard(), templates, kTemplate));
    QVERIFY(pcbTest::writeTemplateFile(pcbTest::smallBoard(), other, kTemplate));
    QUdpSocket replies;
    QVERIFY(replies.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const quint16 serverPort = ovTest::freeUdpPort();
    QVERIFY(serverPort);
    const QString conf = ovTest::programSettingsFile(home);
    {
        QSettings store(conf, QSettings::IniFormat);
        store.setValue(QStringLiteral("setTemplateDirName"), templates);
        store.setValue(QStringLiteral("RemoteControl_ServerPort"), serverPort);
        store.setValue(QStringLiteral("RemoteControl_ReplyPort"), replies.localPort());
        store.setValue(QStringLiteral("TestPadding"), QString(96 * 1024, QLatin1Char('p')));
    }
    auto confBytes = [&conf]() {
        QFile file(conf);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = confBytes();
    QVERIFY(before.size() > 96 * 1024);

    QProcess orvi;
    // The test itself keeps the signal's default, which the program inherits.
    ovTest::startProgram(orvi, home, QStringLiteral("prlimit"),
                         {QStringLiteral("--fsize=65536"), QStringLiteral(ORVI_BINARY)});
    QVERIFY(orvi.waitForStarted(kStartTimeoutMs));

    quint16 id = 40000;
    auto ask = [&](quint16 command, const QString& payload, int timeoutMs) {
        id = ovRemote::nextRequestId(id);
        m_line.client().writeDatagram(ovRemote::encodeRequest(id, command, ovRemote::encodePayload(payload)),
                                      QHostAddress::LocalHost, serverPort);
        ovRemote::Reply reply;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs && orvi.state() == QProcess::Running)
        {
            if (!replies.hasPendingDatagrams() && !replies.waitForReadyRead(20))
                continue;
            while (replies.hasPendingDatagrams())
                if (ovRemote::decodeReply(replies.receiveDatagram().data(), &reply) && reply.id == id)
                    return reply;
        }
        reply = ovRemote::Reply();
        reply.result = 0xFFFF;
        return reply;
    };
    QElapsedTimer clock;
    clock.start();
    bool up = false;
    while (!up && clock.elapsed() < kStartTimeoutMs && orvi.state() == QProcess::Running)
        up = ask(ovRemote::GetVersion, QString(), 1000).result == 0;
    QVERIFY2(up, qPrintable(QStringLiteral("exit status %1, code %2").arg(orvi.exitStatus()).arg(orvi.exitCode())));
    clock.restart();
    while (ask(ovRemote::GetAllTemplateNames, QString(), 5000).result != 0 && clock.elapsed() < kStartTimeoutMs &&
           orvi.state() == QProcess::Running)
        QTest::qWait(200);

    const ovRemote::Reply switched = ask(ovRemote::LoadTemplates, other, 60000);
    QCOMPARE(switched.result, quint16(ovRemote::Failure));
    QCOMPARE(orvi.state(), QProcess::Running);
    QCOMPARE(ask(ovRemote::GetVersion, QString(), 10000).result, quint16(0));
    QCOMPARE(confBytes(), before);

    orvi.kill();
    orvi.waitForFinished(10000);
}
