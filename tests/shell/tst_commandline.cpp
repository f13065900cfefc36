/*
 * Checks what a command line does, first as text turned into an action and options, then as work
 * carried out by the main window. The lines are given as the program hands them over, each part
 * ended by a semicolon, and most go through slotProcessConsoleParameters(), whose effects are read
 * from the image manager, the files written and the log. One main window, one folder and one log
 * list serve all the tests, so a test clears the images, log lines or notices it depends on before
 * it starts. The last test runs the real program in a process of its own.
 */
#include "ovTestSupport.h"

#include "core/ovCore_ImageManager.h"
#include "docks/ovDock_Templates.h"
#include "docks/ovModel_DockTemplate.h"
#include "image/ovImage.h"
#include "mtools/ovMT_Rectangle.h"
#include "ribbons/ovRibbonBase.h"
#include "shell/ovConsoleParameters.h"
#include "base/ovLog.h"
#include "shell/ovMainWindow.h"
#include "base/ovSidePrograms.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"

#include <QImageReader>
#include <QProcess>
#include <QSignalSpy>

using ovConsoleParameters::Action;
using Options = QList<QPair<QString, QString>>;
// Lets QTest keep the action in a data column, which goes through QVariant. It has to stand
// outside any namespace; the option list needs no such line because Qt handles QList and QPair of
// known types itself.
Q_DECLARE_METATYPE(ovConsoleParameters::Action)

namespace {
// The folder must exist already: it is not created here, and a failed save is not reported. The
// format follows from the suffix of the name.
QString writePng(const QString& folder, const QString& name)
{
    QImage image(32, 24, QImage::Format_Grayscale8);
    image.fill(90);
    const QString path = folder + QLatin1Char('/') + name;
    image.save(path);
    return path;
}

// One message as the log signal delivers it. The tests rely on level 0 for the echoed parts of a
// line, 1 for a successful save and 2 for failures and refusals.
struct LogLine
{
    QString text;
    int level;
};

// Stands in for the void inspection tab: counts its Inspect runs.
} // namespace

class tst_commandline : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void raiseOnlyActivates();
    void versionBoxEndsTheProgram();
    void everyPartIsLogged();
    void filesComeFirstInOneImport();
    void calibration_data();
    void calibration();
    void savesTheViewWhereAsked();
    void viewSaveFailures_data();
    void viewSaveFailures();
    void removal();
    void templatesAppliedWithoutFalseAlarm();
    void linesWaitWhileTheLibraryIsBuilt();
    void usageOnStandardOutput();

private:
    QList<ovImage*> openOne(const QString& name);

    // The program's singleton, only borrowed here.
    ovMainWindow* m_window = nullptr;
    QString m_folder;
    // Grows through the whole run, since the connection made in initTestCase() stays; a test that
    // reads it has to clear it just before the line it examines.
    QList<LogLine> m_log;
    QStringList m_notices;
};

void tst_commandline::initTestCase()
{
    // The starter and both hooks are set before the first instance() call, so they already hold
    // while the window is being built. No side program is launched, and no message box can stop
    // the run waiting for an answer.
    ovSidePrograms::setStarter([](const QString&, const QStringList&, QObject*) { return true; });
    ovMainWindow::setQuestionHook([](const QString&) { return QMessageBox::No; });
    ovMainWindow::setNoticeHook([this](const QString& text) { m_notices.append(text); });
    m_window = ovMainWindow::instance();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_folder = ovTest::makeTempFolder("cli");
    // Connected after the window is shown, so messages from its start are not collected.
    connect(ovLog::instance(), &ovLog::sigShowLogInfo, this, [this](QString text, int level) {
        m_log.append({text, level});
    });
}

void tst_commandline::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Action>("action");
    QTest::addColumn<Options>("options");
    // Values are decoded as UTF-8 so that the non-ASCII file name in the last row survives; the
    // option names are plain ASCII.
    auto o = [](const char* k, const char* v) { return qMakePair(QString::fromLatin1(k), QString::fromUtf8(v)); };

    // A single argument has no option before it and is treated as if -f had been given.
    QTest::newRow("lone file") << "a.png;" << Action::Run << Options{o("-f", "a.png")};
    // A script's "ORVI -h" or "ORVI -v" means the option; any other lone argument is a file.
    QTest::newRow("lone -v") << "-v;" << Action::ShowVersion << Options{};
    QTest::newRow("lone -h") << "-h;" << Action::ShowUsage << Options{};
    QTest::newRow("lone /?") << "/?;" << Action::ShowUsage << Options{};
    // Alone, /h is taken as a path, which is what an absolute path looks like on Unix; among
    // several parts, as in "x;/h;" below, it asks for the usage text.
    QTest::newRow("lone /h is a file") << "/h;" << Action::Run << Options{o("-f", "/h")};
    QTest::newRow("lone -t is a file") << "-t;" << Action::Run << Options{o("-f", "-t")};
    QTest::newRow("-v with more") << "-v;x;" << Action::ShowVersion << Options{};
    // -v wins wherever it stands and the options gathered before it are dropped: the -f here
    // leaves no trace in the result.
    QTest::newRow("-v after options") << "-f;a.png;-v;" << Action::ShowVersion << Options{};
    QTest::newRow("-h") << "-h;x;" << Action::ShowUsage << Options{};
    QTest::newRow("/h") << "x;/h;" << Action::ShowUsage << Options{};
    QTest::newRow("/?") << "/?;x;" << Action::ShowUsage << Options{};
    QTest::newRow("raise") << "raise" << Action::Raise << Options{};
    QTest::newRow("empty") << "" << Action::Run << Options{};
    QTest::newRow("two files") << "-f;a.png;-f;b.png;" << Action::Run << Options{o("-f", "a.png"), o("-f", "b.png")};
    // The closing semicolon leaves an empty last part, and -p takes that as its value: "-t;T1;-p;"
    // splits into -t, T1, -p and "".
    QTest::newRow("option without value") << "-t;T1;-p;" << Action::Run << Options{o("-t", "T1"), o("-p", "")};
    // The scan moves on by one part, not past the value. So -f takes "-t" as its value, and then
    // "-t" is read again as an option and takes T1.
    QTest::newRow("values are scanned too") << "-f;-t;T1;" << Action::Run << Options{o("-f", "-t"), o("-t", "T1")};
    QTest::newRow("unknown parts ignored") << "--x;a;-f;b.png;" << Action::Run << Options{o("-f", "b.png")};
    // Two numbers mean the second divided by the first: 5 / 100 = 0.05.
    QTest::newRow("-c quotient") << "-c;100;5;" << Action::Run << Options{o("-c", "0.05")};
    // The part after 0.05 is not a number, so 0.05 stands as it is and -r is still found as the
    // next option.
    QTest::newRow("-c one number") << "-c;0.05;-r;all;" << Action::Run << Options{o("-c", "0.05"), o("-r", "all")};
    // A first number of 0, or one that is not a number, drops the option completely instead of
    // passing on a bad value.
    QTest::newRow("-c zero") << "-c;0;5;" << Action::Run << Options{};
    QTest::newRow("-c not a number") << "-c;abc;5;" << Action::Run << Options{};
    // The quotient would be 0 / 2 = 0; the first number is kept alone instead.
    QTest::newRow("-c zero divisor kept") << "-c;2;0;" << Action::Run << Options{o("-c", "2")};
    QTest::newRow("-xp -yp") << "-xp;0.1;-yp;0.2;" << Action::Run << Options{o("-xp", "0.1"), o("-yp", "0.2")};
    QTest::newRow("non-ascii") << QString::fromUtf8("-f;bild_ä.png;-g;r.xls;") << Action::Run
                               << Options{o("-f", "bild_ä.png"), o("-g", "r.xls")};
}

void tst_commandline::parse()
{
    QFETCH(QString, text);
    QFETCH(Action, action);
    QFETCH(Options, options);
    // Works on the text alone: no window or image is involved, so every row is independent of the
    // others.
    const ovConsoleParameters::Command command = ovConsoleParameters::parse(text);
    QCOMPARE(command.action, action);
    QCOMPARE(command.options, options);
}

void tst_commandline::raiseOnlyActivates()
{
    m_log.clear();
    const int images = ovCore_ImageManager::instance()->allImages().size();
    QCOMPARE(m_window->slotProcessConsoleParameters("raise"), 0);
    QVERIFY(m_window->isVisible());
    QCOMPARE(ovCore_ImageManager::instance()->allImages().size(), images);
    // Not even the part itself is logged, unlike the parts of an ordinary line in
    // everyPartIsLogged().
    QVERIFY(m_log.isEmpty());
}

void tst_commandline::versionBoxEndsTheProgram()
{
    m_notices.clear();
    const int images = ovCore_ImageManager::instance()->allImages().size();
    // The file is real and named before -v, so an unchanged image count shows that the whole line
    // was set aside and not just the parts after -v. The answer -1 differs from the 0 of lines
    // that are carried out.
    QCOMPARE(m_window->slotProcessConsoleParameters("-f;" + writePng(m_folder, "v.png") + ";-v;x;"), -1);
    QCOMPARE(m_notices, QStringList{"ORVI Version : " + ovMainWindow::versionText()});
    QVERIFY(ovMainWindow::versionText().startsWith("2.7."));
    // Nothing else of the line is carried out.
    QCOMPARE(ovCore_ImageManager::instance()->allImages().size(), images);
}

void tst_commandline::everyPartIsLogged()
{
    m_log.clear();
    m_window->slotProcessConsoleParameters("-r;some;");
    QStringList logged;
    for (const LogLine& line : qAsConst(m_log))
        if (line.level == 0)
            logged.append(line.text);
    // The third entry is the empty part after the closing semicolon. An unknown value such as
    // "some" is echoed like any other.
    QCOMPARE(logged, QStringList({"console parameters : -r", "console parameters : some", "console parameters : "}));
}

void tst_commandline::filesComeFirstInOneImport()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->slotRemoveAllVImages();
    const QString a = writePng(m_folder, "first_a.png");
    const QString b = writePng(m_folder, "first_b.png");
    const QString out = m_folder + "/first_view.png";
    QList<QStringList> imports;
    // Each signal adds one list of paths, so a single list holding both files proves one import;
    // two imports would give two lists.
    auto connection = connect(manager, &ovCore_ImageManager::sigAddVImages, this, [&imports](QList<ovImage*>& images) {
        QStringList paths;
        for (ovImage* image : images)
            paths.append(image->fullPath());
        imports.append(paths);
    });
    // The view is saved after the files were opened, whatever the order on the line.
    QCOMPARE(m_window->slotProcessConsoleParameters("-p;" + out + ";-f;" + a + ";-f;" + b + ";"), 0);
    // The slot writes to a local list by reference, so it must be gone before this function
    // returns.
    disconnect(connection);
    QCOMPARE(imports, QList<QStringList>{QStringList({a, b})});
    // The file named last on the line becomes the current image.
    QCOMPARE(manager->processingImage()->fullPath(), b);
    QVERIFY(QFileInfo::exists(out));
    QCOMPARE(QImageReader(out).format(), QByteArray("png"));
    QVERIFY(!QImageReader(out).read().isNull());
}

// Closes whatever earlier tests left open, so the returned image is the only one and the line
// under test can act on no other.
QList<ovImage*> tst_commandline::openOne(const QString& name)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->slotRemoveAllVImages();
    return manager->importImageFiles({writePng(m_folder, name)});
}

void tst_commandline::calibration_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("calibrated");
    QTest::addColumn<double>("pixelSize");
    QTest::addColumn<bool>("refused");
    QTest::newRow("-c a b") << "-c;100;5;" << true << 0.05 << false;
    QTest::newRow("-c one") << "-c;0.05;-r;x;" << true << 0.05 << false;
    // The parser drops this option, so the window sees nothing to refuse and logs nothing. A zero
    // for -yp further down does reach the window and is refused there.
    QTest::newRow("-c zero") << "-c;0;5;" << false << 0.0 << false;
    QTest::newRow("-xp") << "-xp;0.2;" << true << 0.2 << false;
    // Both pitches end up in the same pixel size: 0.2 is set first, then 0.3 replaces it.
    QTest::newRow("later replaces earlier") << "-xp;0.2;-yp;0.3;" << true << 0.3 << false;
    QTest::newRow("-xp not a number") << "-xp;abc;" << false << 0.0 << true;
    QTest::newRow("-yp zero") << "-yp;0;" << false << 0.0 << true;
    QTest::newRow("-xp negative") << "-xp;-1;" << false << 0.0 << true;
    // The quotient is 1 / -2 = -0.5. The parser lets negative values through, and the refusal
    // comes when the calibration is applied.
    QTest::newRow("-c negative quotient") << "-c;-2;1;" << false << 0.0 << true;
}

void tst_commandline::calibration()
{
    QFETCH(QString, line);
    QFETCH(bool, calibrated);
    QFETCH(double, pixelSize);
    QFETCH(bool, refused);
    const QList<ovImage*> images = openOne("cal.png");
    // Stops here if the import failed, since first() on an empty list is not allowed.
    QCOMPARE(images.size(), 1);
    ovImage* image = images.first();
    m_log.clear();
    // A refused calibration still answers 0; only the log and the untouched image tell of it.
    QCOMPARE(m_window->slotProcessConsoleParameters(line), 0);
    QCOMPARE(image->isCalibrated(), calibrated);
    if (calibrated)
    {
        QCOMPARE(image->caliTargetUnit(), QStringLiteral("millimeter"));
        // The length of one pixel is the pixel size itself; ten pixels must scale with it, so 0.05
        // gives 0.5 millimeter. The comparison leaves room for rounding in floating point.
        QVERIFY(qAbs(image->calibratedLength(1.0) - pixelSize) < 1e-9);
        QVERIFY(qAbs(image->calibratedLength(10.0) - 10 * pixelSize) < 1e-9);
    }
    bool refusal = false;
    for (const LogLine& log : qAsConst(m_log))
        refusal = refusal || (log.level == 2 && log.text.contains("Calibration refused"));
    QCOMPARE(refusal, refused);
}

void tst_commandline::savesTheViewWhereAsked()
{
    openOne("save.png");
    const QString jpg = m_folder + "/sub dir/view.jpg";
    // The blank in the folder name checks that the line is cut at semicolons only.
    QDir().mkpath(QFileInfo(jpg).absolutePath());
    // The target exists already with contents that are no image, so the format check below passes
    // only if the file was really replaced.
    ovTest::writeFile(jpg, "old contents");
    QCOMPARE(m_window->slotProcessConsoleParameters("-p;" + jpg + ";"), 0);
    QCOMPARE(QImageReader(jpg).format(), QByteArray("jpeg"));
    const QImage saved(jpg);
    // The capture of the image itself, at the capture quality (1 by default): the image's size,
    // not the view's with its information line and margins.
    QCOMPARE(saved.size(), QSize(32, 24));
    QVERIFY(saved.size() != ovCore_DisplayFramework::instance()->activeView()->size());
    // The source is an even grey of 90, and JPEG is lossy, so the middle pixel may differ by up to
    // 3.
    QVERIFY(qAbs(qGray(saved.pixel(16, 12)) - 90) <= 3);
    // Nothing but the asked file appears in its folder.
    QCOMPARE(QDir(QFileInfo(jpg).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"view.jpg"});
}

void tst_commandline::viewSaveFailures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("withImage");
    // A path with a leading slash is used as it stands and its folder is deliberately not created.
    // The other names are placed in a folder that does exist, so that only the suffix, or the lack
    // of an image, can make them fail.
    QTest::newRow("missing folder") << "/missing folder/x.png" << true;
    QTest::newRow("unknown type") << "view.unknowntype" << true;
    QTest::newRow("no suffix") << "view" << true;
    QTest::newRow("empty path") << "" << true;
    QTest::newRow("nothing shown") << "empty.png" << false;
}

void tst_commandline::viewSaveFailures()
{
    QFETCH(QString, path);
    QFETCH(bool, withImage);
    if (withImage)
        openOne("fail.png");
    else
        ovCore_ImageManager::instance()->slotRemoveAllVImages();
    // An empty path stays empty; putting the folder in front of it would turn it into a different
    // case.
    const QString target = path.startsWith('/') || path.isEmpty() ? path : m_folder + "/fail/" + path;
    if (!path.startsWith('/') && !path.isEmpty())
        QDir().mkpath(m_folder + "/fail");
    m_log.clear();
    // A view that cannot be saved does not change the answer: the failure is told in the log only.
    QCOMPARE(m_window->slotProcessConsoleParameters("-p;" + target + ";"), 0);
    QVERIFY(target.isEmpty() || !QFileInfo::exists(target));
    // Hidden files are listed too, so a temporary file left behind by a failed save would be
    // noticed.
    if (!path.startsWith('/') && !path.isEmpty())
        QVERIFY(QDir(m_folder + "/fail").entryList(QDir::Files | QDir::Hidden).isEmpty());
    bool failure = false;
    bool success = false;
    for (const LogLine& log : qAsConst(m_log))
    {
        failure = failure || log.level == 2;
        success = success || (log.level == 1 && log.text.contains("saved"));
    }
    // Both are needed: a failure must be logged, and no message may claim at the same time that
    // the view was saved.
    QVERIFY(failure);
    QVERIFY(!success);
}

void tst_commandline::removal()
{
    openOne("keep.png");
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // Only the exact lower-case word "all" removes anything; "some" and "ALL" leave the image open
    // and still answer 0.
    QCOMPARE(m_window->slotProcessConsoleParameters("-r;some;"), 0);
    QCOMPARE(manager->allImages().size(), 1);
    QCOMPARE(m_window->slotProcessConsoleParameters("-r;ALL;"), 0);
    QCOMPARE(manager->allImages().size(), 1);
    QCOMPARE(m_window->slotProcessConsoleParameters("-r;all;"), 0);
    QVERIFY(manager->allImages().isEmpty());
}

void tst_commandline::templatesAppliedWithoutFalseAlarm()
{
    // A template library with one template holding one rectangle.
    const QString folder = ovTest::makeTempFolder("cli-templates");
    {
        // OpenCV takes rows before columns: 24 rows by 32 columns is the same 32 x 24 size that
        // writePng() gives the image the template is applied to.
        cv::Mat pixels(24, 32, CV_8UC1, cv::Scalar(90));
        ovImage templ(pixels, "T_CLI");
        // The static cast relies on kTypeId yielding a tool of that class. A null result stays
        // null through the cast and is caught by the next check.
        auto* rect = static_cast<ovMT_Rectangle*>(
            ovCore_ImageManager::instance()->createMeasurementTool(&templ, ovMT_Rectangle::kTypeId));
        QVERIFY(rect);
        rect->setRect(4, 4, 10, 8, false);
        QVERIFY(ovCore_ImageManager::instance()->writeTemplateFile(&templ, folder, "T_CLI", true));
    }
    m_window->templatesDock()->changeTemplateDir(folder);
    QVERIFY(m_window->templatesDock()->isLibraryReady());

    // The template is applied and its void ROIs are inspected by the VOID INSPECTION tab;
    // nothing is reported as failing.
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
    m_log.clear();
    const QString image = writePng(m_folder, "with_template.png");
    // Set up before the line is handed over, so that an inspection ending within the call is
    // counted as well.
    QSignalSpy inspected(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigImageInspected);
    QCOMPARE(m_window->slotProcessConsoleParameters("-f;" + image + ";-t;T_CLI;"), 0);
    ovImage* shown = ovCore_ImageManager::instance()->processingImage();
    QVERIFY(shown && shown->fullPath() == image);
    // The board is judged by the board inspection's road, its voids looked at once it is.
    QTRY_VERIFY(shown->isVoidInspected());
    // Exactly the template's one rectangle: applying it neither missed it nor added it twice.
    QCOMPARE(shown->measurementTools().size(), 1);
    for (const LogLine& line : qAsConst(m_log))
        QVERIFY2(line.level != 2, qPrintable(line.text));
    QCOMPARE(inspected.count(), 1);
    QVERIFY(!shown->property("Time_InspectionFinished").toString().isEmpty());
    QVERIFY(shown->measurementTools().first()->property("IsInspect").toBool());

    // Handed over again: the tab's inspection runs once for each template, found or not.
    inspected.clear();
    QCOMPARE(m_window->slotProcessConsoleParameters("-t;T_CLI;-t;NO_SUCH_TEMPLATE;"), 0);
    QTRY_COMPARE(inspected.count(), 2);
}

void tst_commandline::linesWaitWhileTheLibraryIsBuilt()
{
    // A line that arrives while the library is being built (the build lets events through) is
    // carried out once the build has ended, with the templates then known.
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->slotRemoveAllVImages();
    ovDock_Templates* dock = m_window->templatesDock();
    const QString folder = ovTest::makeTempFolder("cli-rebuild");
    {
        ovImage templ(cv::Mat(24, 32, CV_8UC1, cv::Scalar(90)), "T_LATE");
        auto* rect = static_cast<ovMT_Rectangle*>(manager->createMeasurementTool(&templ, ovMT_Rectangle::kTypeId));
        rect->setRect(2, 2, 6, 6, false);
        QVERIFY(manager->writeTemplateFile(&templ, folder, "T_LATE", true));
    }
    const QString image = writePng(m_folder, "during_build.png");
    QList<int> answers;
    bool sent = false;
    // Sent from inside the build, as a hand-over message would be delivered there.
    auto connection = connect(dock->model(), &QStandardItemModel::rowsInserted, this, [&] {
        // Rows may be inserted more than once; only the first insertion during a build sends the
        // line.
        if (sent || !dock->isBuilding())
            return;
        // Set before the call, so that a row inserted while the line is being handled cannot send
        // it again.
        sent = true;
        // The first answer is the return value, the second below the number of open images at that
        // moment. The expected {0, 0} means accepted but not yet begun.
        answers << m_window->slotProcessConsoleParameters("-f;" + image + ";-t;T_LATE;");
        // Nothing has been carried out yet.
        answers << manager->allImages().size();
    });
    dock->changeTemplateDir(folder);
    // The connected function refers to locals of this test and the dock lives on, so the
    // connection has to end here.
    disconnect(connection);
    QVERIFY(sent);
    QCOMPARE(answers, (QList<int>{0, 0}));
    QVERIFY(dock->isLibraryReady());
    // Checked without waiting: the held line has been carried out by the time changeTemplateDir()
    // returns.
    ovImage* shown = manager->processingImage();
    QVERIFY(shown && shown->fullPath() == image);
    QCOMPARE(shown->measurementTools().size(), 1);
}

void tst_commandline::usageOnStandardOutput()
{
    // The real program: the usage text goes to standard output and the program ends with 0
    // before its event loop starts.
    QProcess orvi;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = ovTest::makeTempFolder("usagehome");
    QDir().mkpath(home + "/runtime");
    // Access for the owner only, as Qt expects of the runtime directory; otherwise it prints a
    // warning.
    QFile::setPermissions(home + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A home of its own keeps the started program away from the settings of the user running the
    // tests.
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_RUNTIME_DIR", home + "/runtime");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // In a sanitizer build, leaks reported at exit would change the exit code that is compared
    // with 0 below.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    orvi.setProcessEnvironment(env);
    // ORVI_BINARY is a macro the build has to define as the path of the program.
    orvi.start(QStringLiteral(ORVI_BINARY), {"-h", "x"});
    QVERIFY(orvi.waitForFinished(60000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(orvi.exitStatus(), QProcess::NormalExit);
    QCOMPARE(orvi.exitCode(), 0);
    const QStringList lines = QString::fromLocal8Bit(orvi.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The whole of standard output must be the usage text, so a stray message printed there fails
    // the test. Empty lines are skipped when splitting, which also removes the piece after the
    // last line break.
    QCOMPARE(lines, ovConsoleParameters::usageLines());
    QCOMPARE(lines.first(),
             QStringLiteral("ORVI.exe [-v] [-f filename] [-t template] [-c calibration] [-xp xpitch] [-yp ypitch]"));
    QCOMPARE(lines.last(), QStringLiteral("  -yp  ypitch        specify y pitch information"));
}

OV_TEST_MAIN(tst_commandline)
#include "tst_commandline.moc"
