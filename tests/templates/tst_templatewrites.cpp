// No writer outside the template library reaches the template folder, whatever path names it:
// the remote line's reports, captures, merged workbooks and void pictures, the command line's
// view and report (at a start and handed over by a second start), and the window's capture,
// save and export dialogs, each aimed at the folder named directly, through a symbolic link and
// through a second mount of it. Every file of the folder stays byte for byte, and each refusal
// is said.
#include "ovLogCatcher.h"
#include "ovRemoteLine.h"
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "core/ovCore_ImageManager.h"
#include "docks/ovDock_Templates.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"
#include "platform/ovSingleInstance.h"
#include "shell/ovMainWindow.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>

#include <opencv2/imgcodecs.hpp>

#include <xlsxwriter.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <future>
#include <memory>

namespace {
// Whether the test runs in a mount namespace of its own, where it may mount the template folder
// a second time without anyone else seeing it (made before the first thread starts).
bool& privateMounts()
{
    static bool made = false;
    return made;
}

QString tutorialFile(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tutorials/pcb/") + name);
}

// Every file of a folder, below it too, with its bytes.
QMap<QString, QByteArray> folderBytes(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        QFile file(it.next());
        files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

QString changedFiles(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key(), QByteArray("<none>")) != it.value())
            changed << it.key();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            changed << it.key() + QStringLiteral(" (gone)");
    return changed.join(QStringLiteral(", "));
}

// A refusal at level 2 that names the file (or its folder).
bool refusedSaid(const ovLogCatcher& log, const QString& path)
{
    for (int i = 0; i < log.texts.size(); ++i)
        if (log.levels.at(i) == 2 && log.texts.at(i).contains(QStringLiteral("refused"), Qt::CaseInsensitive) &&
            log.texts.at(i).contains(QDir::toNativeSeparators(path)))
            return true;
    return false;
}

// The answer that notes the open message box's text and clicks its `which` button.
std::function<bool(QWidget*)> noteBox(QMessageBox::StandardButton which, QStringList* texts)
{
    return [which, texts](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        if (!box || !box->button(which))
            return false;
        texts->append(box->text());
        QTest::mouseClick(box->button(which), Qt::LeftButton);
        return true;
    };
}
} // namespace

class tst_templatewrites : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void noWriterReachesTheTemplateFolder_data();
    void noWriterReachesTheTemplateFolder();
    void aHardLinkToATemplateFileIsRefused();

private:
    QString spelling(const QString& via) const;
    bool runCommandLine(const QString& option, const QString& target, bool handedOver);

    ovMainWindow* m_window = nullptr;
    ovTest::RemoteLine m_line;
    QString m_folder;
    QString m_linked;
    QString m_mounted;
    QString m_outside;
    QString m_source;
    QString m_board;
    std::unique_ptr<ovSingleInstance> m_running;
    road::PasswordAnswers m_passwords;
};

void tst_templatewrites::initTestCase()
{
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    m_folder = ovTest::makeTempFolder(QStringLiteral("templates"));
    m_outside = ovTest::makeTempFolder(QStringLiteral("elsewhere"));
    for (const char* name : {"Locked", "Other"})
    {
        QVERIFY(QFile::copy(tutorialFile(QStringLiteral("PCB_Tutorial.xml")),
                            QDir(m_folder).filePath(QLatin1String(name) + QStringLiteral(".xml"))));
        QVERIFY(QFile::copy(tutorialFile(QStringLiteral("PCB_Tutorial.bmp")),
                            QDir(m_folder).filePath(QLatin1String(name) + QStringLiteral(".bmp"))));
    }
    m_linked = QDir(m_outside).filePath(QStringLiteral("linked"));
    QVERIFY(QFile::link(m_folder, m_linked));
    if (privateMounts())
    {
        const QString second = QDir(m_outside).filePath(QStringLiteral("mounted"));
        QVERIFY(QDir().mkpath(second));
        if (::mount(QFile::encodeName(m_folder).constData(), QFile::encodeName(second).constData(), nullptr, MS_BIND,
                    nullptr) == 0)
            m_mounted = second;
    }
    // A workbook to merge and a board to report on, capture and judge, both outside the folder.
    m_source = QDir(m_outside).filePath(QStringLiteral("source.xlsx"));
    lxw_workbook* book = workbook_new(QFile::encodeName(m_source).constData());
    QVERIFY(book);
    worksheet_write_string(workbook_add_worksheet(book, "Report"), 0, 0, "board", nullptr);
    QCOMPARE(workbook_close(book), LXW_NO_ERROR);
    m_board = QDir(m_outside).filePath(QStringLiteral("board.png"));
    QVERIFY(QFile::copy(tutorialFile(QStringLiteral("board_good.png")), m_board));
    ovSettings::instance()->setTemplateDir(m_folder);

    QVERIFY(road::startWindowAt<ovRibbon_PCBInspection>(QStringLiteral("PCB INSPECTION")));
    m_window = ovMainWindow::instance();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->templatesDock()->isLibraryReady(), 60000);
    QCOMPARE(m_line.request(ovRemote::AddImage, m_board, 120000).result, quint16(0));
}

void tst_templatewrites::cleanupTestCase()
{
    m_running.reset();
    if (!m_mounted.isEmpty())
        ::umount2(QFile::encodeName(m_mounted).constData(), MNT_DETACH);
}

QString tst_templatewrites::spelling(const QString& via) const
{
    if (via == QLatin1String("named"))
        return m_folder;
    if (via == QLatin1String("link"))
        return m_linked;
    return m_mounted;
}

// The command line a start of ORVI would carry out: at the first start the program entry hands
// it to the window itself; a second start hands it over the single-instance channel.
bool tst_templatewrites::runCommandLine(const QString& option, const QString& target, bool handedOver)
{
    const QString joined = ovSingleInstance::joinParameters({QStringLiteral("ORVI"), option, target});
    if (!handedOver)
        return m_window->slotProcessConsoleParameters(joined) == 0;
    const QString key = QStringLiteral("tplguard-%1").arg(::getpid());
    if (!m_running)
    {
        m_running = std::make_unique<ovSingleInstance>(key);
        connect(m_running.get(), &ovSingleInstance::sigMessageReceived, m_window,
                &ovMainWindow::slotProcessConsoleParameters);
    }
    if (!m_running->isPrimary())
        return false;
    // The second start waits for the running ORVI's confirmation, which its event loop gives.
    std::future<int> second = std::async(std::launch::async, [key, joined] {
        ovSingleInstance start(key);
        return start.isRunning() ? start.handOver(joined, 5000) : -2;
    });
    if (!QTest::qWaitFor([&] { return second.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 30000))
        return false;
    QCoreApplication::processEvents();
    return second.get() == 0;
}

void tst_templatewrites::noWriterReachesTheTemplateFolder_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("file");
    const QList<QPair<QString, QString>> writers = {
        {"udp 109", "report.csv"},        {"udp 110", "Locked.bmp"},        {"udp 113", "merged.xlsx"},
        {"udp 210", "Locked_R0.png"},     {"-p at a start", "Other.bmp"},   {"-g at a start", "report.pdf"},
        {"-p handed over", "Locked.bmp"}, {"-g handed over", "report.pdf"}, {"window capture", "Locked.bmp"},
        {"window export", "Board0.csv"},  {"window save", "board.bmp"},     {"template export", "Locked.xml"},
    };
    for (const auto& writer : writers)
        for (const char* via : {"named", "link", "mount"})
            QTest::addRow("%s, %s", qPrintable(writer.first), via)
                << writer.first << QString::fromLatin1(via) << writer.second;
}

void tst_templatewrites::noWriterReachesTheTemplateFolder()
{
    QFETCH(QString, writer);
    QFETCH(QString, via);
    QFETCH(QString, file);
    if (via == QLatin1String("mount") && m_mounted.isEmpty())
        QSKIP("the template folder cannot be mounted a second time here (no private mount namespace)");
    const QString folder = spelling(via);
    const QString target = QDir(folder).filePath(file);
    if (writer == QLatin1String("template export"))
    {
        // The library itself keeps its rows' state in its index: the lock opened and the row
        // picked before the folder is looked at. Only an administrator has the entry.
        if (!ovUserDatabase::instance()->isAdministrator())
            QVERIFY(road::clickTemplateLock(m_window, &m_passwords));
        QVERIFY(road::clickTemplateRow(m_window, QStringLiteral("Locked")));
        QCoreApplication::processEvents();
    }
    const QMap<QString, QByteArray> before = folderBytes(m_folder);
    ovLogCatcher log;
    QStringList boxes;
    const QString boardName = QFileInfo(m_board).fileName();

    if (writer.startsWith(QLatin1String("udp")))
    {
        ovRemote::Reply reply;
        if (writer == QLatin1String("udp 109"))
            reply = m_line.request(ovRemote::GenerateReport, "all;" + target, 120000);
        else if (writer == QLatin1String("udp 110"))
            reply = m_line.request(ovRemote::CaptureImage, boardName + ';' + target, 120000);
        else if (writer == QLatin1String("udp 113"))
            reply = m_line.request(ovRemote::IntegrateReport, target + ';' + m_source, 120000);
        else
            // The template's picture judged as a board: its void picture would go beside it.
            reply = m_line.request(ovRemote::InspectRois, QDir(folder).filePath("Locked.bmp") + ";Other", 120000);
        QVERIFY2(reply.result != 0, qPrintable(QStringLiteral("answered %1").arg(reply.result)));
    }
    else if (writer.startsWith(QLatin1String("-")))
    {
        QVERIFY(runCommandLine(writer.left(2), target, writer.endsWith(QLatin1String("handed over"))));
        // A command line waits for the library and for the files it reads; its refusal ends it.
        QTRY_VERIFY_WITH_TIMEOUT(refusedSaid(log, target), 30000);
    }
    else if (writer == QLatin1String("window capture"))
    {
        // The file exists: the dialog asks whether to replace it, and Yes is no right to it.
        QVERIFY(road::openTab(QStringLiteral("FILE")));
        QStringList replace;
        road::answerInTurn(
            {road::fileTyped(target), noteBox(QMessageBox::Yes, &replace), noteBox(QMessageBox::Ok, &boxes)});
        QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_captureScene")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!boxes.isEmpty(), 30000);
        QVERIFY2(replace.join('\n').contains(QStringLiteral("already exists")), qPrintable(replace.join('\n')));
    }
    else if (writer == QLatin1String("window export"))
    {
        QVERIFY(road::openTab(QStringLiteral("FILE")));
        road::answerInTurn({road::fileTyped(target), noteBox(QMessageBox::Ok, &boxes)});
        road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_exportExcel")),
                           QCoreApplication::translate("ovRibbon_File", "Export to CSV(All Images)"));
        QTRY_VERIFY_WITH_TIMEOUT(!boxes.isEmpty(), 30000);
    }
    else if (writer == QLatin1String("template export"))
    {
        // Exported into the folder it comes from, each template's files would be removed to be
        // copied onto themselves.
        road::answerInTurn({road::menuEntry(QStringLiteral("Export Template")), road::fileTyped(folder),
                            noteBox(QMessageBox::Ok, &boxes)});
        QVERIFY(road::openTemplateRowMenu(m_window, QStringLiteral("Locked")));
        QTRY_VERIFY_WITH_TIMEOUT(!boxes.isEmpty(), 30000);
    }
    else
    {
        // FILE > Save > Save All Images into the folder the dialog is given.
        QVERIFY(road::openTab(QStringLiteral("FILE")));
        road::answerInTurn({road::fileTyped(folder)});
        road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_saveImage")),
                           QCoreApplication::translate("ovRibbon_File", "Save All Images"));
        QTRY_VERIFY_WITH_TIMEOUT(log.texts.join('\n').contains(QStringLiteral("saved in")), 30000);
    }

    const QMap<QString, QByteArray> after = folderBytes(m_folder);
    QVERIFY2(after == before, qPrintable(changedFiles(before, after)));
    // Said where the user or the line sees it: the log (status bar) names the file and why.
    // A file dialog gives the name back as it takes it (a link's folder may come back resolved).
    QString named = target;
    if (writer == QLatin1String("udp 210"))
        named = folder;
    else if (writer.startsWith(QLatin1String("window")) || writer == QLatin1String("template export"))
        named = writer == QLatin1String("window save") ? QString() : file;
    QVERIFY2(refusedSaid(log, named), qPrintable(log.texts.join('\n')));
    if (writer == QLatin1String("window capture") || writer == QLatin1String("window export") ||
        writer == QLatin1String("template export"))
        QVERIFY2(boxes.join('\n').contains(QStringLiteral("template folder")), qPrintable(boxes.join('\n')));
    if (!writer.startsWith(QLatin1String("udp")) || via != QLatin1String("link"))
        QVERIFY2(log.texts.join('\n').contains(QStringLiteral("template folder")), qPrintable(log.texts.join('\n')));
}

// A file of the template folder with a second name elsewhere: writing through that name would
// change the template's picture in place, so it is refused as the folder is.
void tst_templatewrites::aHardLinkToATemplateFileIsRefused()
{
    const QString linked = QDir(ovTest::makeTempFolder(QStringLiteral("hard"))).filePath(QStringLiteral("copy.bmp"));
    QVERIFY(::link(QFile::encodeName(QDir(m_folder).filePath("Other.bmp")).constData(),
                   QFile::encodeName(linked).constData()) == 0);
    const QMap<QString, QByteArray> before = folderBytes(m_folder);
    ovLogCatcher log;
    QVERIFY(runCommandLine(QStringLiteral("-p"), linked, false));
    QTRY_VERIFY_WITH_TIMEOUT(log.texts.join('\n').contains(QStringLiteral("is the same file as")), 30000);
    QCOMPARE(folderBytes(m_folder), before);
    // The same name once it is a file of its own is written.
    QVERIFY(QFile::remove(linked));
    QVERIFY(runCommandLine(QStringLiteral("-p"), linked, false));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(linked).isFile(), 30000);
    QCOMPARE(folderBytes(m_folder), before);
}

int main(int argc, char** argv)
{
    // Before any thread: the whole process then shares the namespace, and its mounts go with it.
    privateMounts() = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    ovTest::prepareEnvironment();
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_templatewrites tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_templatewrites.moc"
