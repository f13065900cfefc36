// Boards a line lists several at a time: every file of a multi-file "Add Image" but the last is
// only looked through, listed without its pixels. A request that judges such a board (101, 104,
// 210, 300, 301) judges it as it would after "Show Image" read it: the same reply, the same 203
// and 204. One whose pixels cannot be read any more (its file removed or damaged since it was
// listed) is not judged: the request says it failed, 203 says not inspected, and nothing counts
// the board NG.
#include "ovRemoteLine.h"
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "board/engine/ovbInspection.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"

#include <QDir>
#include <QFile>

namespace {
// The part of a reply that tells the verdict, whatever IDs the program gave the images and tools.
QString verdictPart(quint16 command, const QString& text)
{
    const QStringList fields = text.split(QLatin1Char(';'));
    switch (command)
    {
    case ovRemote::AddImageWithTemplate:
        return fields.value(1);
    case ovRemote::InspectRois:
        return fields.mid(1).join(QLatin1Char(';'));
    case ovRemote::AddImageWithTemplateAndRois: {
        // "ID:kind:result;" for each robot: the IDs are the new image's own.
        QStringList robots;
        for (const QString& entry : fields)
            if (!entry.isEmpty())
                robots << entry.section(QLatin1Char(':'), 1);
        return robots.join(QLatin1Char(';'));
    }
    default:
        return text;
    }
}
} // namespace

class tst_listedboards : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void listedBoardIsJudgedAsShown_data();
    void listedBoardIsJudgedAsShown();
    void unreadableListedBoardIsNotJudged_data();
    void unreadableListedBoardIsNotJudged();

private:
    struct Said
    {
        quint16 result = 0xFFFF;
        QString verdict;
        quint16 defectResult = 0xFFFF;
        QString defect;
        QString robots;
    };
    ovRemote::Reply remote(quint16 command, const QString& payload) { return m_line.ask(command, payload); }
    // A folder of its own holding copies of the tutorial's boards under the names given.
    QString folderWith(const QStringList& boards, const QStringList& names);
    // The newest image of the file.
    static ovImage* imageOf(const QString& path)
    {
        ovImage* found = nullptr;
        for (ovImage* image : ovCore_ImageManager::instance()->allImages())
            if (!image->isTemplate() && image->fullPath() == path)
                found = image;
        return found;
    }
    static QString payloadFor(quint16 command, const QString& path)
    {
        const QString named = command == ovRemote::InspectImage ? QFileInfo(path).fileName() : path;
        return named + QStringLiteral(";PCB_Tutorial");
    }
    Said judge(quint16 command, const QString& path);

    ovTest::RemoteLine m_line;
    QString m_boards;
    int m_serial = 0;
};

void tst_listedboards::initTestCase()
{
    ovbInspection::instance()->setErrorNotifier([](ovbRobot*, const QString&) {});
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    ovRibbon_Tutorials::setTutorialsFolder(QString());
    ovMainWindow* window = road::startWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The tutorial writes its template into the template folder; its boards are the line's.
    QVERIFY(road::openTutorial(QStringLiteral("PCB Inspection")));
    ovImage* tutorial = nullptr;
    for (ovImage* image : ovCore_ImageManager::instance()->allImages())
        if (image->fileName() == QLatin1String("board_bad.png"))
            tutorial = image;
    QVERIFY(tutorial);
    m_boards = QFileInfo(tutorial->fullPath()).absolutePath();
}

QString tst_listedboards::folderWith(const QStringList& boards, const QStringList& names)
{
    const QString folder = ovTest::makeTempFolder(QStringLiteral("line%1").arg(++m_serial));
    for (int i = 0; i < boards.size(); ++i)
        if (!QFile::copy(QDir(m_boards).filePath(boards.at(i)), QDir(folder).filePath(names.at(i))))
            return QString();
    return folder;
}

tst_listedboards::Said tst_listedboards::judge(quint16 command, const QString& path)
{
    Said said;
    const ovRemote::Reply reply = remote(command, payloadFor(command, path));
    said.result = reply.result;
    said.verdict = verdictPart(command, reply.text);
    const QString name = QFileInfo(path).fileName();
    const ovRemote::Reply defect = remote(ovRemote::GetDefectInfo, name);
    said.defectResult = defect.result;
    said.defect = defect.text;
    said.robots = remote(ovRemote::GetRoiList, name).text;
    return said;
}

void tst_listedboards::listedBoardIsJudgedAsShown_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("listedAfter");
    const QList<QPair<const char*, int>> commands = {{"101", ovRemote::AddImageWithTemplate},
                                                     {"104", ovRemote::InspectImage},
                                                     {"210", ovRemote::InspectRois},
                                                     {"300", ovRemote::AddImageWithTemplateAndRois},
                                                     {"301", ovRemote::AddAndInspectImage}};
    for (const auto& command : commands)
        for (const char* board : {"board_good.png", "board_bad.png"})
            QTest::addRow("%s %s, first of two", command.first, board) << command.second << QString(board) << 1;
    // The board in the middle of a longer list, and first of a list of four.
    QTest::newRow("104 board_good.png, second of three") << int(ovRemote::InspectImage) << "board_good.png" << 2;
    QTest::newRow("301 board_bad.png, first of four") << int(ovRemote::AddAndInspectImage) << "board_bad.png" << 3;
}

void tst_listedboards::listedBoardIsJudgedAsShown()
{
    QFETCH(int, command);
    QFETCH(QString, board);
    QFETCH(int, listedAfter);
    const QString other =
        board == QLatin1String("board_good.png") ? QStringLiteral("board_bad.png") : QStringLiteral("board_good.png");
    // First the board shown, as 108 shows it: what the same request says of it then.
    const QString shownFolder = folderWith({board}, {board});
    QVERIFY(!shownFolder.isEmpty());
    const QString shownPath = QDir(shownFolder).filePath(board);
    QCOMPARE(remote(ovRemote::AddImage, shownPath).result, quint16(ovRemote::Success));
    QCOMPARE(remote(ovRemote::ShowImage, board).result, quint16(ovRemote::Success));
    QVERIFY(imageOf(shownPath) && !imageOf(shownPath)->originalMat().empty());
    const Said shown = judge(quint16(command), shownPath);
    QCOMPARE(shown.result, quint16(ovRemote::Success));
    QCOMPARE(shown.defectResult, quint16(ovRemote::Success));
    QCOMPARE(shown.defect, board == QLatin1String("board_good.png") ? QStringLiteral("GOOD") : QStringLiteral("NG"));

    // Then the same board listed with others after it, never shown.
    QStringList boards{board};
    QStringList names{board};
    for (int i = 0; i < listedAfter; ++i)
    {
        boards << (i % 2 ? board : other);
        names << QStringLiteral("after%1.png").arg(i);
    }
    const QString listedFolder = folderWith(boards, names);
    QVERIFY(!listedFolder.isEmpty());
    QStringList paths;
    for (const QString& name : names)
        paths << QDir(listedFolder).filePath(name);
    const ovRemote::Reply added = remote(ovRemote::AddImage, paths.join(QLatin1Char(';')));
    QCOMPARE(added.result, quint16(ovRemote::Success));
    QCOMPARE(added.text.split(QLatin1Char(';'), Qt::SkipEmptyParts).size(), paths.size());
    QPointer<ovImage> listed = imageOf(paths.first());
    QVERIFY(listed);
    QVERIFY2(listed->originalMat().empty(), "the board is listed with its pixels already read");

    const Said judged = judge(quint16(command), paths.first());
    QCOMPARE(judged.result, shown.result);
    QCOMPARE(judged.verdict, shown.verdict);
    QCOMPARE(judged.defectResult, shown.defectResult);
    QCOMPARE(judged.defect, shown.defect);
    QCOMPARE(judged.robots, shown.robots);
    // The listed image itself is judged where the request judges the image it names; the others
    // read the file into a board of their own and leave the listed one as it was.
    const bool judgesListed = command == ovRemote::InspectImage || command == ovRemote::AddAndInspectImage;
    QVERIFY(listed);
    if (judgesListed)
    {
        QVERIFY(listed->isInspected());
        QCOMPARE(listed->isNG(), shown.defect == QLatin1String("NG"));
        QCOMPARE(listed->statusFlags() & ovImage::StatusAlignmentError, 0);
    }
    else
        QVERIFY(!listed->isInspected());
}

void tst_listedboards::unreadableListedBoardIsNotJudged_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<int>("answered");
    QTest::newRow("104, file removed") << int(ovRemote::InspectImage) << true << int(ovRemote::Failure);
    QTest::newRow("104, file damaged") << int(ovRemote::InspectImage) << false << int(ovRemote::Failure);
    QTest::newRow("301, file removed") << int(ovRemote::AddAndInspectImage) << true << int(ovRemote::Failure);
    // A file changed since it was listed is read as a new image, which is refused as damaged.
    QTest::newRow("301, file damaged") << int(ovRemote::AddAndInspectImage) << false << int(ovRemote::ErrNoImage);
}

void tst_listedboards::unreadableListedBoardIsNotJudged()
{
    QFETCH(int, command);
    QFETCH(bool, removed);
    QFETCH(int, answered);
    const QString folder = folderWith({QStringLiteral("board_bad.png"), QStringLiteral("board_good.png")},
                                      {QStringLiteral("gone.png"), QStringLiteral("kept.png")});
    QVERIFY(!folder.isEmpty());
    const QString path = QDir(folder).filePath(QStringLiteral("gone.png"));
    const ovRemote::Reply added =
        remote(ovRemote::AddImage, path + QLatin1Char(';') + QDir(folder).filePath(QStringLiteral("kept.png")));
    QCOMPARE(added.result, quint16(ovRemote::Success));
    QPointer<ovImage> listed = imageOf(path);
    QVERIFY(listed && listed->originalMat().empty());
    if (removed)
        QVERIFY(QFile::remove(path));
    else
    {
        // A PNG whose pixel data was lost after its header: the header still reads.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(120));
    }
    const ovRemote::Reply reply = remote(quint16(command), payloadFor(quint16(command), path));
    QCOMPARE(reply.result, quint16(answered));
    QVERIFY(reply.text.isEmpty());
    QCOMPARE(remote(ovRemote::GetDefectInfo, QStringLiteral("gone.png")).result, quint16(ovRemote::ErrNotInspected));
    QCOMPARE(remote(ovRemote::GetRoiList, QStringLiteral("gone.png")).result, quint16(ovRemote::ErrNotInspected));
    QVERIFY(listed);
    QVERIFY(!listed->isInspected());
    QVERIFY(!listed->isNG());
}

OV_TEST_MAIN(tst_listedboards)
#include "tst_listedboards.moc"
