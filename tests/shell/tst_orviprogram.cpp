// The real ORVI program driven from outside, as a line's script drives it: the usage text, the
// picture of the view written with "-p", and a template named with "-t" on a first start and on a
// hand-over to a running ORVI. Every start gets a private home, settings and runtime folder.
#include "ovProgramHome.h"
#include "ovTestSupport.h"

#include "../pcb/pcbTemplateFile.h"

#include "board/chiptools/ovb_Rect.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/ovb_BGA.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtools/ovMT_Rectangle.h"
#include "shell/ovConsoleParameters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {
constexpr int kStartTimeoutMs = 180000;

// What an X-ray of a small board looks like to the alignment: dark balls on a light ground with
// a few traces, so a shifted copy has one clear best match.
cv::Mat board()
{
    cv::Mat pixels = ovTest::makeDiscGrid(160, 200, CV_8UC1, 4, 5, 9.0, 200.0, 60.0, 3.0, 7);
    cv::line(pixels, cv::Point(10, 20), cv::Point(150, 140), cv::Scalar(110), 3);
    cv::rectangle(pixels, cv::Rect(120, 12, 50, 30), cv::Scalar(90), cv::FILLED);
    return pixels;
}

cv::Mat shifted(const cv::Mat& pixels, double dx, double dy)
{
    const cv::Mat move = (cv::Mat_<double>(2, 3) << 1, 0, dx, 0, 1, dy);
    cv::Mat out;
    cv::warpAffine(pixels, out, move, pixels.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    return out;
}

// Pixels that differ between two pictures of the same size (colour channels only).
int differingPixels(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            if ((x.pixel(col, row) & 0xFFFFFF) != (y.pixel(col, row) & 0xFFFFFF))
                ++differing;
    return differing;
}

// The picture ORVI shows for an image file: the document's own rendering.
QImage rendering(const QString& path)
{
    ovImage image(path);
    image.refreshDisplay();
    return image.pixmap().toImage();
}

bool waitForFile(const QString& path, QProcess& process, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs)
    {
        if (QFileInfo::exists(path))
            return true;
        if (process.state() == QProcess::NotRunning)
            return QFileInfo::exists(path);
        QTest::qWait(100);
    }
    return false;
}
} // namespace

class tst_orviprogram : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void usage_data();
    void usage();
    void viewPictureIsTheRenderedImage_data();
    void viewPictureIsTheRenderedImage();
    void templateOnFirstStartAsOnHandOver();
    void commandLineJudgesTheBoard();

private:
    // A fresh home for one ORVI: settings, data folders and the single-instance channel.
    QString newHome(const QString& templateFolder = QString());
    QProcessEnvironment environment(const QString& home) const;
    void stop(QProcess& process);

    QList<QProcess*> m_running;
};

QString tst_orviprogram::newHome(const QString& templateFolder)
{
    const QString home = ovTest::makeProgramHome(QStringLiteral("orvihome"));
    // The settings store the program opens (native format: an INI file under the config folder).
    QSettings store(ovTest::programSettingsFile(home), QSettings::IniFormat);
    store.setValue(QStringLiteral("CaptureImage_DefaultQuality"), 1.0);
    if (!templateFolder.isEmpty())
        store.setValue(QStringLiteral("setTemplateDirName"), templateFolder);
    store.sync();
    return home;
}

QProcessEnvironment tst_orviprogram::environment(const QString& home) const
{
    QProcessEnvironment env = ovTest::programEnvironment(home);
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    return env;
}

void tst_orviprogram::stop(QProcess& process)
{
    if (process.state() != QProcess::NotRunning)
    {
        process.kill();
        process.waitForFinished(10000);
    }
    m_running.removeAll(&process);
}

void tst_orviprogram::cleanup()
{
    // A failed check leaves no ORVI of this test behind.
    for (QProcess* process : qAsConst(m_running))
    {
        if (process->state() != QProcess::NotRunning)
        {
            process->kill();
            process->waitForFinished(10000);
        }
    }
    m_running.clear();
}

void tst_orviprogram::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Alone, as a script asks for help, and followed by more arguments.
    QTest::newRow("-h alone") << QStringList{"-h"};
    QTest::newRow("/? alone") << QStringList{"/?"};
    QTest::newRow("-h with more") << QStringList{"-h", "x"};
}

void tst_orviprogram::usage()
{
    QFETCH(QStringList, arguments);
    QProcess orvi;
    orvi.setProcessEnvironment(environment(newHome()));
    orvi.start(QStringLiteral(ORVI_BINARY), arguments);
    QVERIFY(orvi.waitForFinished(kStartTimeoutMs));
    QCOMPARE(orvi.exitStatus(), QProcess::NormalExit);
    QCOMPARE(orvi.exitCode(), 0);
    const QStringList lines = QString::fromLocal8Bit(orvi.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines, ovConsoleParameters::usageLines());
    // No developer traces on a plain run.
    const QString errors = QString::fromLocal8Bit(orvi.readAllStandardError());
    QVERIFY2(!errors.contains(QStringLiteral("[Init]")), qPrintable(errors));
}

void tst_orviprogram::viewPictureIsTheRenderedImage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("8-bit board") << "board.png" << CV_8UC1;
    QTest::newRow("16-bit X-ray") << "xray.tif" << CV_16UC1;
    QTest::newRow("colour") << "colour.png" << CV_8UC3;
}

void tst_orviprogram::viewPictureIsTheRenderedImage()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    const QString folder = ovTest::makeTempFolder(QStringLiteral("pictures"));
    cv::Mat pixels;
    if (type == CV_16UC1)
        board().convertTo(pixels, CV_16U, 16.0, 300.0);
    else if (type == CV_8UC3)
        cv::cvtColor(board(), pixels, cv::COLOR_GRAY2BGR);
    else
        pixels = board();
    if (type == CV_8UC3)
        cv::circle(pixels, cv::Point(40, 40), 12, cv::Scalar(0, 0, 255), cv::FILLED);
    const QString image = folder + QLatin1Char('/') + name;
    QVERIFY(cv::imwrite(QFile::encodeName(image).toStdString(), pixels));
    const QString out = folder + QStringLiteral("/view.png");

    QProcess orvi;
    m_running << &orvi;
    orvi.setProcessEnvironment(environment(newHome()));
    orvi.start(QStringLiteral(ORVI_BINARY), {QStringLiteral("-f"), image, QStringLiteral("-p"), out});
    QVERIFY(waitForFile(out, orvi, kStartTimeoutMs));
    const QString errors = QString::fromLocal8Bit(orvi.readAllStandardError());
    stop(orvi);

    const QImage saved(out);
    QCOMPARE(saved.size(), QSize(pixels.cols, pixels.rows));
    const QImage expected = rendering(image);
    QCOMPARE(expected.size(), saved.size());
    QCOMPARE(differingPixels(saved, expected), 0);
    for (const char* trace : {"image is loaded", "meminfo", "[Init] Dir not exist", "Mouse Pressed"})
        QVERIFY2(!errors.contains(QLatin1String(trace)), qPrintable(errors));
}

void tst_orviprogram::templateOnFirstStartAsOnHandOver()
{
    // The template: the board with one rectangle tool, aligned onto an image before its tools are
    // placed. Each run gets its own template folder holding NAME.xml and its picture, no index.
    const QString name = QStringLiteral("BOARD_T1");
    const cv::Mat original = board();
    QStringList folders;
    for (const QString& run : {QStringLiteral("first"), QStringLiteral("handover")})
    {
        const QString folder = ovTest::makeTempFolder(QStringLiteral("templates-") + run);
        ovImage templ(original.clone(), name);
        templ.setProperty(ovAlignmentKeys::UseAlignment, true);
        templ.setProperty(ovAlignmentKeys::Algorithm, 0);
        templ.setProperty(ovAlignmentKeys::Speed, QStringLiteral("x1"));
        templ.setProperty(ovAlignmentKeys::Defined, true);
        auto* rect = static_cast<ovMT_Rectangle*>(
            ovCore_ImageManager::instance()->createMeasurementTool(&templ, ovMT_Rectangle::kTypeId));
        QVERIFY(rect);
        rect->setRect(60, 50, 70, 45, false);
        rect->setFinished();
        QVERIFY(ovCore_ImageManager::instance()->writeTemplateFile(&templ, folder, name, true));
        QVERIFY(QFileInfo::exists(folder + QLatin1Char('/') + name + QStringLiteral(".xml")));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/TemplateManagement.ini")));
        folders << folder;
    }
    const QString work = ovTest::makeTempFolder(QStringLiteral("work"));
    const QString image = work + QStringLiteral("/shifted.png");
    QVERIFY(cv::imwrite(QFile::encodeName(image).toStdString(), shifted(original, 4, -3)));

    // First start: the command line is carried out once the library has been built.
    const QString firstOut = work + QStringLiteral("/first.png");
    QProcess first;
    m_running << &first;
    first.setProcessEnvironment(environment(newHome(folders.at(0))));
    first.start(QStringLiteral(ORVI_BINARY),
                {QStringLiteral("-f"), image, QStringLiteral("-t"), name, QStringLiteral("-p"), firstOut});
    QVERIFY(waitForFile(firstOut, first, kStartTimeoutMs));
    stop(first);

    // The same line handed over to a running ORVI.
    const QString handOverOut = work + QStringLiteral("/handover.png");
    const QString home = newHome(folders.at(1));
    QProcess running;
    m_running << &running;
    running.setProcessEnvironment(environment(home));
    running.start(QStringLiteral(ORVI_BINARY), QStringList());
    QVERIFY(running.waitForStarted(kStartTimeoutMs));
    QElapsedTimer clock;
    clock.start();
    while (QDir(home + QStringLiteral("/runtime")).entryList({QStringLiteral("*.sock")}, QDir::System).isEmpty() &&
           clock.elapsed() < kStartTimeoutMs)
        QTest::qWait(100);
    QProcess second;
    second.setProcessEnvironment(environment(home));
    second.start(QStringLiteral(ORVI_BINARY),
                 {QStringLiteral("-f"), image, QStringLiteral("-t"), name, QStringLiteral("-p"), handOverOut});
    QVERIFY(second.waitForFinished(kStartTimeoutMs));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(waitForFile(handOverOut, running, kStartTimeoutMs));
    stop(running);

    const QImage fromFirst(firstOut);
    const QImage fromHandOver(handOverOut);
    QCOMPARE(fromFirst.size(), QSize(original.cols, original.rows));
    QCOMPARE(fromHandOver.size(), fromFirst.size());
    QCOMPARE(differingPixels(fromFirst, fromHandOver), 0);
    // The template was applied: the picture is not the plain shifted image.
    QVERIFY(differingPixels(fromFirst, rendering(image)) > 100);
}

void tst_orviprogram::commandLineJudgesTheBoard()
{
    // A template board with a BGA and four land robots (references learnt on the template), and a
    // turned copy of the board with one land missing: "-t" maps the template, judges every robot
    // and the view shows the missing land's robot red and the others green.
    const QString name = QStringLiteral("PCB_T1");
    pcbTest::Layout l = pcbTest::smallBoard();
    const QString folder = ovTest::makeTempFolder(QStringLiteral("pcbtemplates"));
    QVERIFY(pcbTest::writeTemplateFile(l, folder, name));
    const QString work = ovTest::makeTempFolder(QStringLiteral("pcbwork"));
    const QString image = work + QStringLiteral("/turned.png");
    l.missingLands = {1};
    QVERIFY(cv::imwrite(QFile::encodeName(image).toStdString(), pcbTest::boardView(l, 2.0, cv::Point2d(5.0, -4.0))));
    // For looking at the run by hand: the template folder and the board are copied there.
    const QString keep = qEnvironmentVariable("ORVI_TEST_KEEP_FILES");
    if (!keep.isEmpty())
    {
        QDir().mkpath(keep);
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
            QFile::copy(f.absoluteFilePath(), keep + QLatin1Char('/') + f.fileName());
        QFile::copy(image, keep + QStringLiteral("/turned.png"));
    }

    const QString out = work + QStringLiteral("/judged.png");
    QProcess orvi;
    m_running << &orvi;
    orvi.setProcessEnvironment(environment(newHome(folder)));
    orvi.start(QStringLiteral(ORVI_BINARY),
               {QStringLiteral("-f"), image, QStringLiteral("-t"), name, QStringLiteral("-p"), out});
    QVERIFY(waitForFile(out, orvi, kStartTimeoutMs));
    stop(orvi);
    const QImage view = QImage(out).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!view.isNull());
    int red = 0;
    int green = 0;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
        {
            const QColor c(view.pixel(x, y));
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                ++red;
            if (c.green() > 200 && c.red() < 60 && c.blue() < 60)
                ++green;
        }
    QVERIFY2(red > 100, qPrintable(QString::number(red)));
    QVERIFY2(green > 400, qPrintable(QString::number(green)));
}

OV_TEST_MAIN(tst_orviprogram)
#include "tst_orviprogram.moc"
