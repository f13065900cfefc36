// The records of a board tell only the robots drawn on it, as a new user meets them with the
// TUTORIAL's sample boards in the main window: a robot kind picked in Add Tool and never drawn
// is judged, listed and answered nowhere (not by Inspect, not by the line's Inspect Image, not
// copied from a template being drawn on); undo after Inspect never brings back a robot the
// inspection replaced (the table and the CSV export keep one row per robot); and a robot is
// drawn in the colour of its verdict, a ball array on a plain picture too.
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "ovRemoteLine.h"

#include "../admin/adminFixture.h"

#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "board/engine/ovbInspection.h"
#include "board/engine/ovbRobot.h"
#include "board/pcb/ovbBoardInspection.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateFile.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "ribbons/ovRibbon_Tutorials.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneProcessingBase.h"

#include <QDockWidget>
#include <QFile>
#include <QPointer>
#include <QTableView>

namespace {
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pixels of the grabbed view along a rectangle's border (image pixels), counted by the verdict
// colour they show.
struct BorderColours
{
    int green = 0;
    int red = 0;
};

BorderColours borderColours(ovGraphicsView* view, const QImage& shot, const QRectF& rect)
{
    BorderColours found;
    const auto look = [&](const QPointF& pixel) {
        const QPoint at = road::viewportPoint(view, pixel);
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
            {
                const QPoint p = at + QPoint(dx, dy);
                if (!shot.rect().contains(p))
                    continue;
                // The border is thin at the zoom that fits the picture: a pixel counts by the
                // colour it leans to, over the grey of the picture.
                const QColor c = shot.pixelColor(p);
                if (c.green() > c.red() + 40 && c.green() > c.blue() + 40)
                    ++found.green;
                else if (c.red() > c.green() + 40 && c.red() > c.blue() + 40)
                    ++found.red;
            }
    };
    // The bottom and right edges: the robot's label sits at its top left.
    for (double t = 0.3; t < 0.95; t += 0.05)
    {
        look(QPointF(rect.left() + t * rect.width(), rect.bottom()));
        look(QPointF(rect.right(), rect.top() + t * rect.height()));
    }
    return found;
}
} // namespace

class tst_drawnrobots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pickedKindIsNoRobot_data();
    void pickedKindIsNoRobot();
    void pickedKindOnTemplateIsNotCopied_data();
    void pickedKindOnTemplateIsNotCopied();
    void undoAfterInspectBringsNoReplacedRobotBack();
    void ballArrayOnPlainPictureWearsItsVerdict();

private:
    bool inspect();
    // The robot kind picked in the ribbon's Add Tool, not drawn; the tool being drawn, or null.
    ovMTBase* pickKind(const QString& kind);
    void cancelDrawing();
    ovSceneProcessingBase* scene() const;
    // Every row of the robot table, its cells joined.
    QStringList tableRows() const;
    ovRemote::Reply remote(quint16 command, const QString& payload) { return m_line.ask(command, payload); }

    ovMainWindow* m_window = nullptr;
    ovRibbon_PCBInspection* m_tab = nullptr;
    QTableView* m_table = nullptr;
    ovGraphicsView* m_view = nullptr;
    ovTest::RemoteLine m_line;
    road::PasswordAnswers m_passwords;
};

void tst_drawnrobots::initTestCase()
{
    adminTest::resetStore(adminTest::kPassword);
    ovbInspection::instance()->setErrorNotifier([](ovbRobot*, const QString&) {});
    // The window's remote-control server listens on ports of this test alone.
    QVERIFY(m_line.open());
    m_line.serveFromSettings();

    m_tab = road::startWithTutorials({QStringLiteral("PCB Inspection"), QStringLiteral("Voids in Solder Joints")});
    QVERIFY(m_tab);
    m_window = ovMainWindow::instance();
    m_table = road::robotTable();
    QVERIFY(m_table);
    m_view = road::mainView();
    QVERIFY(m_view);
}

void tst_drawnrobots::init()
{
    ovUserDatabase::instance()->logOut();
}

void tst_drawnrobots::cleanup()
{
    cancelDrawing();
    ovUserDatabase::instance()->logOut();
}

bool tst_drawnrobots::inspect()
{
    road::openTab(QStringLiteral("PCB INSPECTION"));
    return road::inspect(m_tab);
}

ovSceneProcessingBase* tst_drawnrobots::scene() const
{
    return qobject_cast<ovSceneProcessingBase*>(m_view->scene());
}

ovMTBase* tst_drawnrobots::pickKind(const QString& kind)
{
    road::openTab(QStringLiteral("PCB INSPECTION"));
    road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_addTool")), kind);
    ovMTBase* tool = scene() ? scene()->drawingTool() : nullptr;
    return tool && !tool->isFinished() ? tool : nullptr;
}

void tst_drawnrobots::cancelDrawing()
{
    if (scene() && scene()->drawingTool() && !scene()->drawingTool()->isFinished())
        QTest::keyClick(m_view->viewport(), Qt::Key_Escape);
}

QStringList tst_drawnrobots::tableRows() const
{
    QStringList rows;
    QAbstractItemModel* model = m_table->model();
    for (int r = 0; r < model->rowCount(); ++r)
    {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

namespace {
const char* const kKinds[] = {"General (Rectangle)", "R/L Chip", "N-Section Chip", "Ring", "BGA/Pins", "QFP/QFN"};
}

void tst_drawnrobots::pickedKindIsNoRobot_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("byLine");
    for (const char* kind : kKinds)
    {
        QTest::addRow("%s, Inspect", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("%s, Inspect Image", kind) << QString::fromLatin1(kind) << true;
    }
}

// board_good judged GOOD with PCB_Tutorial; a robot kind picked and not drawn changes none of its
// records, whether the operator presses Inspect or the line asks Inspect Image.
void tst_drawnrobots::pickedKindIsNoRobot()
{
    QFETCH(QString, kind);
    QFETCH(bool, byLine);
    QVERIFY(road::pickImage(QStringLiteral("board_good")));
    ovImage* board = ovCore_ImageManager::instance()->processingImage();
    QVERIFY(road::pickTemplate(m_tab, QStringLiteral("PCB_Tutorial")));
    QVERIFY(inspect());
    QVERIFY(board->isInspected());
    QVERIFY(!board->isNG());
    const QList<ovMTBase*> robots = board->measurementTools();
    const QStringList rows = tableRows();
    QVERIFY(!rows.isEmpty());
    const QString name = board->fileName();
    const ovRemote::Reply verdict = remote(ovRemote::GetDefectInfo, name);
    QCOMPARE(verdict.text, QStringLiteral("GOOD"));
    const QString listed = remote(ovRemote::GetRoiList, name).text;
    QVERIFY(!listed.isEmpty());

    QPointer<ovMTBase> pending = pickKind(kind);
    QVERIFY2(pending, qPrintable(kind));
    QCOMPARE(pending->image(), board);
    // Picked, not drawn: no row, no entry in the list the line reads.
    QTest::qWait(50);
    QCOMPARE(tableRows(), rows);
    QCOMPARE(remote(ovRemote::GetRoiList, name).text, listed);

    if (byLine)
    {
        QCOMPARE(remote(ovRemote::InspectImage, name + QStringLiteral(";PCB_Tutorial")).result,
                 quint16(ovRemote::Success));
    }
    else
    {
        QVERIFY(inspect());
    }
    QVERIFY(board->isInspected());
    QVERIFY2(!board->isNG(), qPrintable(tableRows().join(QLatin1Char('\n'))));
    QCOMPARE(board->measurementTools().size(), robots.size());
    QVERIFY(!pending || !board->measurementTools().contains(pending.data()));
    QTRY_COMPARE(tableRows(), rows);
    QCOMPARE(remote(ovRemote::GetDefectInfo, name).text, QStringLiteral("GOOD"));
    QCOMPARE(remote(ovRemote::GetRoiList, name).text, listed);
}

void tst_drawnrobots::pickedKindOnTemplateIsNotCopied_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : kKinds)
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// An administrator picks a robot kind on the shown template and does not draw it; the line's
// Inspect Image with that template copies only the template's drawn robots onto the board, and
// the template's file does not change.
void tst_drawnrobots::pickedKindOnTemplateIsNotCopied()
{
    QFETCH(QString, kind);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QVERIFY(ovUserDatabase::instance()->logIn(adminTest::kPassword));
    QVERIFY(road::pickImage(QStringLiteral("board_good")));
    ovImage* board = manager->processingImage();
    QVERIFY(road::pickTemplate(m_tab, QStringLiteral("PCB_Tutorial")));
    ovImage* templ = m_tab->currentTemplate();
    QVERIFY(templ);
    const int drawn = templ->measurementTools().size();
    const QString xml = ovCore_TemplateFile::xmlPath(ovSettings::instance()->templateDir(), templ->name());
    const QByteArray file = fileBytes(xml);
    manager->setProcessingImage(templ, true);
    QTRY_COMPARE(m_view->image(), templ);

    QPointer<ovMTBase> pending = pickKind(kind);
    QVERIFY2(pending, qPrintable(kind));
    QCOMPARE(pending->image(), templ);
    QCOMPARE(templ->measurementTools().size(), drawn);

    QCOMPARE(remote(ovRemote::InspectImage, board->fileName() + QStringLiteral(";PCB_Tutorial")).result,
             quint16(ovRemote::Success));
    int robots = 0;
    for (ovMTBase* tool : board->measurementTools())
        robots += tool->property("MappedFromTemplate").toBool() ? 1 : 0;
    QCOMPARE(robots, drawn);
    QVERIFY(!board->isNG());
    QCOMPARE(remote(ovRemote::GetDefectInfo, board->fileName()).text, QStringLiteral("GOOD"));
    QCOMPARE(templ->measurementTools().size(), drawn);
    if (!file.isEmpty())
        QCOMPARE(fileBytes(xml), file);
}

// board_bad: a chip robot clicked in the view and deleted, Inspect (which maps the template's
// robots afresh), a click in the view and Ctrl+Z: the deleted robot does not come back beside
// its fresh copy, in the table, on the image or in the CSV export.
void tst_drawnrobots::undoAfterInspectBringsNoReplacedRobotBack()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QVERIFY(road::pickImage(QStringLiteral("board_bad")));
    ovImage* board = manager->processingImage();
    QVERIFY(road::pickTemplate(m_tab, QStringLiteral("PCB_Tutorial")));
    QVERIFY(inspect());
    QVERIFY(board->isNG());
    QTRY_COMPARE(m_view->image(), board);

    // The tutorial's chips are land robots: the first of them.
    ovbRobot* chip = nullptr;
    for (ovMTBase* tool : board->measurementTools())
        if (auto* robot = qobject_cast<ovbRobot*>(tool))
            if ((robot->typeId() == RobotRect || robot->typeId() == RobotMLCC) && (!chip || robot->id() < chip->id()))
                chip = robot;
    QVERIFY(chip);
    const int chipId = chip->id();
    const QPointF centre = chip->pointsRectInParent().center();
    road::clickOnImage(m_view, centre);
    QTRY_VERIFY(manager->selectedMTs().contains(chip));
    QPointer<ovbRobot> deleted = chip;
    QTest::keyClick(m_view->viewport(), Qt::Key_Delete);
    QApplication::processEvents();
    QVERIFY(!board->measurementTools().contains(deleted.data()));

    QVERIFY(inspect());
    const int tools = board->measurementTools().size();
    const QStringList rows = tableRows();
    QCOMPARE(rows.size(), tools);
    const QString folder = ovTest::makeTempFolder(QStringLiteral("export"));
    const auto exportLines = [&](const QString& name) {
        const QString csv = folder + QLatin1Char('/') + name;
        if (remote(ovRemote::GenerateReport, board->fileName() + QLatin1Char(';') + csv).result != ovRemote::Success)
            return -1;
        return QString::fromUtf8(fileBytes(csv)).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size();
    };
    const int exported = exportLines(QStringLiteral("before.csv"));
    QVERIFY(exported > 0);
    // The corner of the board, away from every robot.
    road::clickOnImage(m_view, QPointF(12, 12));
    QTest::keyClick(m_view->viewport(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    QCOMPARE(board->measurementTools().size(), tools);
    QVERIFY(!deleted || !board->measurementTools().contains(deleted.data()));
    int withId = 0;
    for (ovMTBase* tool : board->measurementTools())
        withId += tool->id() == chipId ? 1 : 0;
    QCOMPARE(withId, 1);
    QTRY_COMPARE(tableRows(), rows);
    // Redo has nothing of the dropped step to do again either.
    QTest::keyClick(m_view->viewport(), Qt::Key_Y, Qt::ControlModifier);
    QApplication::processEvents();
    QCOMPARE(board->measurementTools().size(), tools);

    QCOMPARE(exportLines(QStringLiteral("after.csv")), exported);
    // One step back once more, and the export still lists each robot once.
    QTest::keyClick(m_view->viewport(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    QCOMPARE(board->measurementTools().size(), tools);
    QCOMPARE(exportLines(QStringLiteral("again.csv")), exported);
}

// A BGA/Pins robot drawn on the void tutorial's picture (no template, no pins to find there): its
// border is drawn in the colour of the verdict its row shows.
void tst_drawnrobots::ballArrayOnPlainPictureWearsItsVerdict()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QVERIFY(road::pickImage(QStringLiteral("bga_voids")));
    ovImage* picture = manager->processingImage();
    QTRY_COMPARE(m_view->image(), picture);
    const int before = picture->measurementTools().size();
    QVERIFY(pickKind(QStringLiteral("BGA/Pins")));
    const QRectF drawn(QPointF(picture->mat8().cols * 0.3, picture->mat8().rows * 0.3),
                       QPointF(picture->mat8().cols * 0.6, picture->mat8().rows * 0.6));
    road::dragOnImage(m_view, drawn.topLeft(), drawn.bottomRight());
    QCOMPARE(picture->measurementTools().size(), before + 1);
    auto* robot = qobject_cast<ovbRobot*>(picture->measurementTools().last());
    QVERIFY(robot);
    QVERIFY(robot->isFinished());
    // Selected by a click on its border, as the operator looks at it: it is judged.
    road::clickOnImage(m_view, drawn.center());
    QTRY_VERIFY(robot->isEvaluated() || robot->defectFlags() != 0);
    manager->clearMTSelection();
    road::clickOnImage(m_view, QPointF(4, 4));
    QApplication::processEvents();
    const bool ng = ovbBoardInspection::isRobotNG(robot);
    QString row;
    for (const QString& r : tableRows())
        if (r.startsWith(QString::number(robot->id()) + QLatin1Char(' ')))
            row = r;
    QVERIFY2(row.contains(ng ? QStringLiteral("NG") : QStringLiteral("GOOD")), qPrintable(row));
    const BorderColours seen = borderColours(m_view, m_view->viewport()->grab().toImage(), drawn);
    if (ng)
    {
        QVERIFY2(seen.red > 10, qPrintable(QStringLiteral("red %1 green %2").arg(seen.red).arg(seen.green)));
        QCOMPARE(seen.green, 0);
    }
    else
    {
        QVERIFY2(seen.green > 10, qPrintable(QStringLiteral("red %1 green %2").arg(seen.red).arg(seen.green)));
        QCOMPARE(seen.red, 0);
    }
}

OV_TEST_MAIN(tst_drawnrobots)
#include "tst_drawnrobots.moc"
