// A line's template library of a thousand templates, driven as the line drives it (requests to the
// remote-control server of the main window) and as an operator does (the Templates dock): the
// library opens whole, "Get All Template Names" never answers a part of it, any of its templates
// judges the tutorial's boards, and a template that cannot be read is answered as missing, never
// with a verdict. The templates are copies of the PCB tutorial's template, made at test time.
#include "ovMemoryGuard.h"
#include "ovRemoteLine.h"
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "base/ovSettings.h"
#include "board/engine/ovbInspection.h"
#include "core/ovCore_ImageManager.h"
#include "docks/ovDock_Templates.h"
#include "docks/ovTreeView_Templates.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"
#include "platform/ovRemoteProtocol.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "shell/ovMainWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardItem>
#include <QTimer>
#include <QTreeView>

#include <atomic>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {
constexpr int kTemplates = 1000;

QString templateName(int i)
{
    return QStringLiteral("Line_%1").arg(i, 4, 10, QLatin1Char('0'));
}

QString tutorialFile(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tutorials/pcb/") + name);
}
} // namespace

class tst_templatelibrarysize : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void libraryOpensWholeAndAnswersWhole();
    void anyTemplateJudgesTheBoards_data();
    void anyTemplateJudgesTheBoards();
    void templateChosenInTheDockIsReadWithItsRobots();
    void templateThatLetGoOfItsPixelsJudgesAlike();
    void unreadableTemplateIsAnsweredAsMissing_data();
    void unreadableTemplateIsAnsweredAsMissing();

private:
    ovRemote::Reply request(quint16 command, const QString& payload, int timeoutMs = 120000);
    QString allNames() const;

    ovTest::RemoteLine m_line;
    QString m_folder;
    ovRibbon_PCBInspection* m_tab = nullptr;
    // What "Get All Template Names" answered while the window started, in order.
    QList<ovRemote::Reply> m_startReplies;
    qint64 m_startMs = -1;
    qint64 m_versionMs = -1;
};

void tst_templatelibrarysize::initTestCase()
{
    // About memory: the guard as shipped where a test sets none.
    ovTest::guardAsShipped();
    qRegisterMetaType<ovImage*>("ovImage*");
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    ovbInspection::instance()->setErrorNotifier([](ovbRobot*, const QString&) {});

    // A thousand copies of the tutorial's template (its XML file and its 1400 x 1000 picture),
    // each a file of its own name; they share their bytes on the disk (hard links), so making
    // them leaves no writing behind that the start would wait for.
    m_folder = ovTest::makeTempFolder(QStringLiteral("line-templates"));
    const QString xml = QDir(m_folder).filePath(QStringLiteral("shared.xml.bytes"));
    const QString bmp = QDir(m_folder).filePath(QStringLiteral("shared.bmp.bytes"));
    QVERIFY(QFile::copy(tutorialFile(QStringLiteral("PCB_Tutorial.xml")), xml));
    QVERIFY(QFile::copy(tutorialFile(QStringLiteral("PCB_Tutorial.bmp")), bmp));
    for (int i = 1; i <= kTemplates; ++i)
    {
        const QString base = QDir(m_folder).filePath(templateName(i));
        QCOMPARE(
            ::link(QFile::encodeName(xml).constData(), QFile::encodeName(base + QStringLiteral(".xml")).constData()),
            0);
        QCOMPARE(
            ::link(QFile::encodeName(bmp).constData(), QFile::encodeName(base + QStringLiteral(".bmp")).constData()),
            0);
    }
    ovSettings::instance()->setTemplateDir(m_folder);

    // The line asks for the version and the names from the moment ORVI is started: each ask is
    // answered whenever ORVI reads its requests, the build of the library included.
    QTimer poll;
    QElapsedTimer clock;
    bool versionAsked = false;
    connect(&poll, &QTimer::timeout, this, [&] {
        while (m_line.replies().hasPendingDatagrams())
        {
            ovRemote::Reply reply;
            if (!ovRemote::decodeReply(m_line.replies().receiveDatagram().data(), &reply))
                continue;
            if (reply.text.startsWith(QLatin1String("2.7.")) && m_versionMs < 0)
                m_versionMs = clock.elapsed();
            else if (!reply.text.startsWith(QLatin1String("2.7.")))
                m_startReplies << reply;
            if (reply.result == 0 && reply.text.count(QLatin1Char(';')) == kTemplates && m_startMs < 0)
                m_startMs = clock.elapsed();
        }
        m_line.send(versionAsked ? ovRemote::GetAllTemplateNames : ovRemote::GetVersion, QString());
        versionAsked = !versionAsked;
    });
    // Every core kept busy meanwhile, as other programs of a line's PC do: the start is slow and
    // uneven, and the line's requests fall anywhere in it.
    std::atomic<bool> busy{true};
    std::vector<std::thread> loaders;
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
        loaders.emplace_back([&busy] {
            volatile unsigned long spin = 0;
            while (busy.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
    clock.start();
    poll.start(5);
    m_tab = road::startWindowAt<ovRibbon_PCBInspection>(QStringLiteral("PCB INSPECTION"));
    const bool whole = m_tab && QTest::qWaitFor([this] { return m_startMs >= 0; }, 600000);
    busy = false;
    for (std::thread& loader : loaders)
        loader.join();
    QVERIFY(m_tab);
    QVERIFY(whole);
    poll.stop();
    qInfo("Library of %d templates: version answered after %lld ms, the whole list after %lld ms", kTemplates,
          m_versionMs, m_startMs);
}

ovRemote::Reply tst_templatelibrarysize::request(quint16 command, const QString& payload, int timeoutMs)
{
    // Answers of the start's polling still on their way are dropped.
    QTest::qWait(20);
    m_line.dropReplies();
    return m_line.request(command, payload, timeoutMs);
}

QString tst_templatelibrarysize::allNames() const
{
    QString names;
    for (int i = 1; i <= kTemplates; ++i)
        names += templateName(i) + QLatin1Char(';');
    return names;
}

// Every answer the line got while ORVI started was a failure without text or the whole list;
// the library lists every template of the folder, and ORVI stays below its memory guard.
void tst_templatelibrarysize::libraryOpensWholeAndAnswersWhole()
{
    QVERIFY(!m_startReplies.isEmpty());
    const QString whole = allNames();
    for (const ovRemote::Reply& reply : qAsConst(m_startReplies))
    {
        if (reply.result == 0)
            QCOMPARE(reply.text, whole);
        else
            QVERIFY2(reply.text.isEmpty(), qPrintable(reply.text.left(200)));
    }
    const ovRemote::Reply names = request(ovRemote::GetAllTemplateNames, QString());
    QCOMPARE(names.result, quint16(0));
    QCOMPARE(names.text, whole);
    // The status bar no longer says the library is being built.
    QVERIFY2(!road::statusText().contains(QLatin1String("is being built")), qPrintable(road::statusText()));

    // The Templates dock shows all of them.
    auto* dock = road::named<ovDock_Templates>(QStringLiteral("ovDock_Templates"));
    QVERIFY(dock);
    QStandardItem* group = dock->groupItem(ovDock_Templates::defaultGroupName());
    QVERIFY(group);
    QCOMPARE(group->rowCount(), kTemplates);
    qInfo("Resident with the library listed: %d KiB (guard %d KiB)", ovMemoryManager::processMemoryKB(),
          ovMemoryManager::guardKB());
    QVERIFY(ovMemoryManager::processMemoryKB() < ovMemoryManager::guardKB());
}

void tst_templatelibrarysize::anyTemplateJudgesTheBoards_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("verdict");
    for (int which : {1, kTemplates / 2, kTemplates})
    {
        QTest::addRow("%d good", which) << which << QStringLiteral("board_good.png") << QStringLiteral("GOOD");
        QTest::addRow("%d bad", which) << which << QStringLiteral("board_bad.png") << QStringLiteral("NG");
    }
}

void tst_templatelibrarysize::anyTemplateJudgesTheBoards()
{
    QFETCH(int, which);
    QFETCH(QString, board);
    QFETCH(QString, verdict);
    // Each board under a name of its own, so every request imports and judges a new image.
    const QString path = QDir(ovTest::makeTempFolder(QStringLiteral("boards"))).filePath(board);
    QVERIFY(QFile::copy(tutorialFile(board), path));
    const ovRemote::Reply reply =
        request(ovRemote::AddImageWithTemplate, path + QLatin1Char(';') + templateName(which));
    QCOMPARE(reply.result, quint16(0));
    const QStringList parts = reply.text.split(QLatin1Char(';'));
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts.at(1), verdict);
    qInfo("Resident after the board: %d KiB", ovMemoryManager::processMemoryKB());
    QVERIFY(ovMemoryManager::processMemoryKB() < ovMemoryManager::guardKB());
}

// A press on a template's row in the Templates dock makes it the PCB tab's template, with the
// robots its file holds, though the library had only listed it.
void tst_templatelibrarysize::templateChosenInTheDockIsReadWithItsRobots()
{
    const QString name = templateName(kTemplates / 3);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovImage* listed = nullptr;
    for (ovImage* templ : manager->templates())
        if (templ->name() == name)
            listed = templ;
    QVERIFY(listed);
    QVERIFY(manager->isTemplateUnread(listed));
    QVERIFY(listed->measurementTools().isEmpty());

    QVERIFY(road::showDock(QStringLiteral("cb_showTemplate"), QStringLiteral("ovDock_Templates")));
    auto* dock = road::named<ovDock_Templates>(QStringLiteral("ovDock_Templates"));
    QTreeView* tree = dock->treeView();
    QAbstractItemModel* model = tree->model();
    const QModelIndexList found =
        model->match(model->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    tree->expand(found.first().parent());
    tree->scrollTo(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(found.first()).center());
    QTRY_VERIFY(m_tab->currentTemplate() == listed);
    QVERIFY(!manager->isTemplateUnread(listed));
    // The tutorial's template: three chips, a QFP, a ring and a ball grid.
    QCOMPARE(listed->measurementTools().size(), 6);
    QVERIFY(!listed->mat8().empty());
    QCOMPARE(listed->originalMat().size(), cv::Size(1400, 1000));
}

// A template used long ago lets go of its pixels once newer ones fill the budget, and judges the
// boards as before when a request names it again.
void tst_templatelibrarysize::templateThatLetGoOfItsPixelsJudgesAlike()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovImage* first = manager->usableTemplate(templateName(1));
    QVERIFY(first);
    QVERIFY(!first->originalMat().empty());
    // Room for no template but the one in use.
    ovCore_ImageManager::setTemplatePixelBudget(1);
    const QString board = QDir(ovTest::makeTempFolder(QStringLiteral("again"))).filePath(QStringLiteral("good.png"));
    QVERIFY(QFile::copy(tutorialFile(QStringLiteral("board_good.png")), board));
    QCOMPARE(request(ovRemote::AddImageWithTemplate, board + QLatin1Char(';') + templateName(7)).result, quint16(0));
    QVERIFY(first->originalMat().empty());
    // Its robots went with its pixels: both are read again from its file.
    QVERIFY(first->measurementTools().isEmpty());
    QVERIFY(manager->isTemplateUnread(first));
    for (const QString& name : {QStringLiteral("board_good.png"), QStringLiteral("board_bad.png")})
    {
        const QString path = QDir(ovTest::makeTempFolder(QStringLiteral("again"))).filePath(name);
        QVERIFY(QFile::copy(tutorialFile(name), path));
        const ovRemote::Reply reply =
            request(ovRemote::AddImageWithTemplate, path + QLatin1Char(';') + templateName(1));
        QCOMPARE(reply.result, quint16(0));
        QCOMPARE(reply.text.section(QLatin1Char(';'), 1),
                 name == QLatin1String("board_good.png") ? QStringLiteral("GOOD") : QStringLiteral("NG"));
    }
    QCOMPARE(first->measurementTools().size(), 6);
    ovCore_ImageManager::setTemplatePixelBudget(0);
}

void tst_templatelibrarysize::unreadableTemplateIsAnsweredAsMissing_data()
{
    QTest::addColumn<quint16>("command");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("name");
    // A template of its own for each request: the last one reads it once memory allows.
    const QString board = tutorialFile(QStringLiteral("board_good.png")) + QLatin1Char(';');
    QTest::newRow("add image with template") << quint16(ovRemote::AddImageWithTemplate)
                                             << board + templateName(kTemplates - 1) << templateName(kTemplates - 1);
    QTest::newRow("add image with template and rois")
        << quint16(ovRemote::AddImageWithTemplateAndRois) << board + templateName(kTemplates - 2)
        << templateName(kTemplates - 2);
    QTest::newRow("add and inspect image") << quint16(ovRemote::AddAndInspectImage)
                                           << board + templateName(kTemplates - 3) << templateName(kTemplates - 3);
    QTest::newRow("inspect image") << quint16(ovRemote::InspectImage)
                                   << QStringLiteral("board_good.png;") + templateName(kTemplates - 4)
                                   << templateName(kTemplates - 4);
}

// A template the library lists but that cannot be read now (here: memory is short for its
// picture) answers "no template", never a verdict, and no board is added for it.
void tst_templatelibrarysize::unreadableTemplateIsAnsweredAsMissing()
{
    QFETCH(quint16, command);
    QFETCH(QString, payload);
    QFETCH(QString, name);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const int images = manager->allImages().size();
    ovSettings* settings = ovSettings::instance();
    const QVariant guard = settings->value(QStringLiteral("OVSETTING_MemoryGuardKB"));
    // A guard far below what ORVI holds now: no picture may be read, however much the resident
    // size falls meanwhile (freed memory goes back to the system at moments of the allocator's
    // choosing, so a guard just above the resident size left room for a picture at times).
    settings->setValue(QStringLiteral("OVSETTING_MemoryGuardKB"), ovMemoryManager::processMemoryKB() / 2);
    const ovRemote::Reply reply = request(command, payload);
    if (guard.isValid())
        settings->setValue(QStringLiteral("OVSETTING_MemoryGuardKB"), guard);
    else
        settings->remove(QStringLiteral("OVSETTING_MemoryGuardKB"));
    QCOMPARE(reply.result, quint16(ovRemote::ErrNoTemplate));
    QVERIFY(reply.text.isEmpty());
    QCOMPARE(manager->allImages().size(), images);
    // Still listed, and read once memory allows.
    QCOMPARE(request(ovRemote::GetAllTemplateNames, QString()).text, allNames());
    QVERIFY(manager->usableTemplate(name));
}

OV_TEST_MAIN(tst_templatelibrarysize)
#include "tst_templatelibrarysize.moc"
