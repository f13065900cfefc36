// The image library tells the verdict a board was given: boards a line sends (good, bad, with a
// template the library does not hold) and a board judged NG by hand after the line's GOOD are
// listed by the library's "Inspected Images", "Good" and "Defect Images" buttons as the line was
// told, and their rows say so to the next start.
#include "ovRemoteLine.h"
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "board/engine/ovbInspection.h"
#include "core/ovCore_ImageManager.h"
#include "database/ovDatabase.h"
#include "database/ovDatabase_MainUI.h"
#include "database/ovDatabase_ThumbnailItem.h"
#include "database/ovDatabase_View.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"
#include "ribbons/ovRibbon_Tutorials.h"

#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QToolButton>

// Drives one board per data row through the remote line and checks that three places agree on its
// verdict: the reply to the line, the row in the database and the tiles the library window lists.
// The first slot opens the line, loads the tutorial project and notes where its board pictures
// lie, so it has to succeed before a row can run. Each row then copies a picture, sends it with a
// template name, optionally overrules the result, and compares. The slots share the line
// connection and the two folders, and the library window stays in the application from row to row.
class tst_libraryverdict : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void libraryFollowsTheVerdict_data();
    void libraryFollowsTheVerdict();

private:
    ovRemote::Reply remote(quint16 command, const QString& payload) { return m_line.ask(command, payload); }
    static ovDatabase_MainUI* library() { return road::named<ovDatabase_MainUI>(QStringLiteral("ovDatabase_MainUI")); }
    // The paths of the tiles the library lists after a click on one of its filter buttons.
    static QStringList listedBy(const char* button)
    {
        ovDatabase_MainUI* window = library();
        auto* logo = road::named<QToolButton>(QStringLiteral("tb_menu"));
        if (!window || !logo)
            return {};
        // The same logo click opens and closes the window, so it is sent only while the window is
        // hidden; otherwise a second call would close it.
        if (!window->isVisible())
            QTest::mouseClick(logo, Qt::LeftButton);
        if (!QTest::qWaitFor([window] { return window->isVisible(); }, 5000))
            return {};
        QTest::mouseClick(window->findChild<QToolButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        QStringList paths;
        // The scene may hold other items, and a tile can be present but hidden, so only visible
        // tiles with a record count as listed.
        for (QGraphicsItem* item : window->view()->scene()->items())
            if (auto* tile = dynamic_cast<ovDatabase_ThumbnailItem*>(item))
                if (tile->imageRecord() && tile->isVisible())
                    paths << tile->imageRecord()->fullPath;
        return paths;
    }
    // Does nothing when the library is hidden or not found, so it can be called at any point.
    static void closeLibrary()
    {
        ovDatabase_MainUI* window = library();
        auto* logo = road::named<QToolButton>(QStringLiteral("tb_menu"));
        if (window && logo && window->isVisible())
            QTest::mouseClick(logo, Qt::LeftButton);
    }

    ovTest::RemoteLine m_line;
    QString m_boards;
    QString m_folder;
};

void tst_libraryverdict::initTestCase()
{
    ovbInspection::instance()->setErrorNotifier([](ovbRobot*, const QString&) {});
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    ovRibbon_Tutorials::setTutorialsFolder(QString());
    QVERIFY(road::startWithTutorials({QStringLiteral("PCB Inspection")}));
    ovImage* tutorial = nullptr;
    for (ovImage* image : ovCore_ImageManager::instance()->allImages())
        if (!image->isTemplate() && image->fileName() == QLatin1String("board_bad.png"))
            tutorial = image;
    QVERIFY(tutorial);
    // Both board_good.png and board_bad.png are copied from here, so they must lie side by side in
    // the tutorial's folder.
    m_boards = QFileInfo(tutorial->fullPath()).absolutePath();
    m_folder = ovTest::makeTempFolder(QStringLiteral("line"));
}

void tst_libraryverdict::libraryFollowsTheVerdict_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QString>("feedback");
    QTest::addColumn<bool>("defect");
    QTest::newRow("good board") << "board_good.png"
                                << "PCB_Tutorial" << QString() << false;
    QTest::newRow("bad board") << "board_bad.png"
                               << "PCB_Tutorial" << QString() << true;
    // The picture is the good one, so the expected defect comes from the template name alone.
    QTest::newRow("board without its template") << "board_good.png"
                                                << "NoSuchTemplate" << QString() << true;
    QTest::newRow("good board judged NG by hand") << "board_good.png"
                                                  << "PCB_Tutorial"
                                                  << "NG" << true;
    QTest::newRow("bad board judged GOOD by hand") << "board_bad.png"
                                                   << "PCB_Tutorial"
                                                   << "GOOD" << false;
}

void tst_libraryverdict::libraryFollowsTheVerdict()
{
    QFETCH(QString, board);
    QFETCH(QString, templateName);
    QFETCH(QString, feedback);
    QFETCH(bool, defect);
    // A failed check leaves a row early and skips the closing at its end, so the window may still
    // be open here.
    closeLibrary();
    // A board of its own per row, as a line names its boards.
    const QString name = QStringLiteral("Module%1_Frame0.png").arg(QTest::currentDataTag()).replace(' ', '_');
    const QString path = QDir(m_folder).filePath(name);
    // QFile::copy does not overwrite, so the name must be new for each row: "good board" gives
    // Modulegood_board_Frame0.png.
    QVERIFY(QFile::copy(QDir(m_boards).filePath(board), path));
    const ovRemote::Reply added = remote(ovRemote::AddImageWithTemplate, path + QLatin1Char(';') + templateName);
    // Success is demanded only for PCB_Tutorial; with the unknown template either result passes,
    // and the verdict below decides.
    QVERIFY2(added.result == ovRemote::Success || templateName != QLatin1String("PCB_Tutorial"),
             qPrintable(added.text));
    if (!feedback.isEmpty())
        QCOMPARE(remote(ovRemote::Feedback, name + QLatin1Char(';') + feedback).result, quint16(ovRemote::Success));
    const QString verdict = defect ? QStringLiteral("NG") : QStringLiteral("GOOD");
    // Asked after any feedback, so the expected text is the final verdict, not the first one.
    QCOMPARE(remote(ovRemote::GetDefectInfo, name).text, verdict);

    ovDatabase* store = ovDatabase::instance();
    // Only this value is waited for; isdefect is read once afterwards, so it must be stored by the
    // time inspected reads 1.
    QTRY_COMPARE(store->value(path, QStringLiteral("inspected")).toInt(), 1);
    QCOMPARE(store->value(path, QStringLiteral("isdefect")).toInt(), defect ? 1 : 0);

    const QStringList inspected = listedBy("tb_inspectedImages");
    const QStringList good = listedBy("tb_goodImages");
    const QStringList defective = listedBy("tb_defectImages");
    // Expected in every row. It also catches an empty list from a library that did not open, which
    // would pass as "not good" or "not defective" below.
    QVERIFY2(inspected.contains(path), qPrintable(inspected.join(QLatin1Char('\n'))));
    QCOMPARE(good.contains(path), !defect);
    QCOMPARE(defective.contains(path), defect);
    closeLibrary();
}

OV_TEST_MAIN(tst_libraryverdict)
#include "tst_libraryverdict.moc"
