// What a template's robots judge boards with is what the template file holds, through the main
// window: a robot moved with the property bar or dragged learns where it now lies and its file
// gets it all; an inspection of a locked template keeps nothing its file lacks; a robot at a
// fractional place lies, after a restart, exactly where it was; selecting and letting go of
// robots leaves the file as it is. For a chip, a land, a leaded package and a BGA robot, the same
// board gets the same verdicts and areas from the template in memory, from its file read again
// (a restart) and with the template locked.
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "../admin/adminFixture.h"
#include "../chiptools/mlccTestChip.h"
#include "../qfp/qfpTestBoard.h"

#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "board/chiptools/ovb_MLCC.h"
#include "board/engine/ovbInspection.h"
#include "board/engine/ovbRobot.h"
#include "board/engine/ovbTemplateLearning.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pcb/ovbBoardInspection.h"
#include "board/pintools/ovb_QFP.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageManager.h"
#include "docks/ovbDock_ToolProperties.h"
#include "image/ovImage.h"
#include "mtbase/ovMTPoint.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "ribbons/ovToolBar_MTProperty.h"
#include "shell/ovMainWindow.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>

#include <memory>

using namespace ovAlignmentKeys;

namespace {
int serial = 0;

// The board: a leaded package (0,0 400x400), a land (470,50 40x16), a two-terminal chip (tile at
// 410,250) and a 3 x 3 BGA (balls from 660,60, pitch 40).
const cv::Point kChipAt(410, 250);
const cv::Rect kLand(470, 50, 40, 16);
const cv::Point kBall0(660, 60);
constexpr int kPitch = 40;

cv::Mat boardPicture()
{
    cv::Mat board(400, 800, CV_8UC1, cv::Scalar(190));
    qfpTest::Package pkg;
    pkg.draw().copyTo(board(cv::Rect(0, 0, 400, 400)));
    mlccTest::Chip chip;
    chip.topLeft = cv::Point(50, 52);
    mlccTest::board(180, 130, chip, 2.0, 5).copyTo(board(cv::Rect(kChipAt, cv::Size(180, 130))));
    cv::rectangle(board, kLand, cv::Scalar(60), cv::FILLED);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            cv::circle(board, kBall0 + cv::Point(c * kPitch, r * kPitch), 9, cv::Scalar(60), cv::FILLED, cv::LINE_8);
    cv::Mat noise(board.size(), CV_16SC1);
    cv::RNG rng(11);
    rng.fill(noise, cv::RNG::NORMAL, 0.0, 2.0);
    cv::Mat grey;
    board.convertTo(grey, CV_16SC1);
    grey += noise;
    grey.convertTo(board, CV_8UC1);
    return board;
}

// What one board robot said: its verdict and its measured areas.
struct Judged
{
    int type = 0;
    QString verdict;
    QVector<int> areas;
    bool operator==(const Judged& o) const { return type == o.type && verdict == o.verdict && areas == o.areas; }
};

QString describe(const QList<Judged>& list)
{
    QStringList parts;
    for (const Judged& j : list)
    {
        QStringList areas;
        for (int a : j.areas)
            areas << QString::number(a);
        parts << QStringLiteral("%1 %2 [%3]").arg(j.type).arg(j.verdict, areas.join(QLatin1Char(',')));
    }
    return parts.join(QStringLiteral("; "));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The element of the robot of `type` in the template file's text, with each of its handles
// moved by `dx` along x (as a file left behind by a move that nothing learnt would hold).
QByteArray withHandlesMoved(QByteArray bytes, int type, int dx)
{
    QString text = QString::fromUtf8(bytes);
    const QRegularExpression element(QStringLiteral("<Kardo\\w+ ID=\"\\d+\" Type=\"%1\"[^>]*>").arg(type));
    const QRegularExpressionMatch found = element.match(text);
    if (!found.hasMatch())
        return QByteArray();
    QString tag = found.captured(0);
    const QRegularExpression handle(QStringLiteral("RP_(\\d+)=\"([-0-9.e]+)_([-0-9.e]+)\""));
    QRegularExpressionMatchIterator it = handle.globalMatch(tag);
    QString moved = tag;
    while (it.hasNext())
    {
        const QRegularExpressionMatch m = it.next();
        moved.replace(
            m.captured(0),
            QStringLiteral("RP_%1=\"%2_%3\"").arg(m.captured(1)).arg(m.captured(2).toDouble() + dx).arg(m.captured(3)));
    }
    text.replace(found.capturedStart(), found.capturedLength(), moved);
    return text.toUtf8();
}
} // namespace

class tst_templatelearning : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void propertyBarMoveIsLearnt_data();
    void propertyBarMoveIsLearnt();
    void lockedInspectionKeepsWhatTheFileHolds_data();
    void lockedInspectionKeepsWhatTheFileHolds();
    void fractionalPlaceSurvivesARestart_data();
    void fractionalPlaceSurvivesARestart();
    void selectingLeavesTheFileAsItIs();

private:
    void kinds();
    // A template of the board with its four robots learnt, written into the template folder and
    // loaded from there again, as after a restart; its file's path in `xml`.
    ovImage* templateFromFile(QString* xml);
    // The template read from its file once more, in place of the loaded one.
    ovImage* restart(const QString& xml);
    ovbRobot* robotOfType(ovImage* image, int type) const;
    void showTemplate(ovImage* templ);
    void clickTool(ovMTBase* tool);
    void clickOnEmpty(ovImage* image);
    // The board inspected with the tab's template; what each robot said.
    QList<Judged> judgeBoard(ovImage* templ);
    void typeInto(const char* box, double value);

    ovRibbon_PCBInspection* m_tab = nullptr;
    ovbDock_ToolProperties* m_dock = nullptr;
    ovGraphicsView* m_view = nullptr;
};

void tst_templatelearning::initTestCase()
{
    qRegisterMetaType<ovImage*>("ovImage*");
    adminTest::resetStore(adminTest::kPassword);
    ovbInspection::instance()->setErrorNotifier([](ovbRobot*, const QString&) {});
    m_tab = road::startWindowAt<ovRibbon_PCBInspection>(QStringLiteral("PCB INSPECTION"));
    QVERIFY(m_tab);
    m_dock = road::openToolProperties(m_tab);
    QVERIFY(m_dock);
    m_view = ovCore_DisplayFramework::instance()->mainView();
    QVERIFY(m_view);
}

void tst_templatelearning::init()
{
    ovUserDatabase::instance()->logOut();
}

void tst_templatelearning::cleanup()
{
    ovCore_ImageManager::instance()->clearMTSelection();
    ovUserDatabase::instance()->logOut();
}

void tst_templatelearning::kinds()
{
    QTest::addColumn<int>("type");
    QTest::newRow("chip") << int(RobotMLCC);
    QTest::newRow("land") << int(RobotRect);
    QTest::newRow("leaded package") << int(RobotQFP);
    QTest::newRow("bga") << int(RobotBGA);
}

ovImage* tst_templatelearning::templateFromFile(QString* xml)
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    if (!ovUserDatabase::instance()->logIn(adminTest::kPassword))
        return nullptr;
    auto* t = new ovImage(boardPicture(), QStringLiteral("Learnt%1").arg(++serial));
    m->registerTemplate(t);
    t->setProperty(Defined, true);
    t->setProperty(UseAlignment, false);

    const cv::Rect2d q = qfpTest::Package().robot();
    auto* qfp = static_cast<ovb_QFP*>(road::addRobot(t, RobotQFP, QRectF(q.x, q.y, q.width, q.height)));
    qfp->ParaLandAreaMin = {60, 60};
    qfp->ParaLandAreaMax = {140, 140};
    qfp->segment();
    auto* chip = static_cast<ovb_MLCC*>(road::addRobot(t, RobotMLCC, QRectF(kChipAt.x + 40, kChipAt.y + 40, 100, 50)));
    chip->setBodyRect(QRectF(kChipAt.x + 70, kChipAt.y + 55, 40, 20));
    road::addRobot(t, RobotRect, QRectF(kLand.x - 20, kLand.y - 22, kLand.width + 40, kLand.height + 44));
    road::addRobot(t, RobotBGA, QRectF(kBall0.x - kPitch / 2, kBall0.y - kPitch / 2, 3 * kPitch, 3 * kPitch));
    for (ovMTBase* tool : t->measurementTools())
        ovbInspection::instance()->inspectRobot(qobject_cast<ovbRobot*>(tool), false);
    // Each robot clicked once, as whoever draws them looks at them before the template is kept.
    showTemplate(t);
    for (ovMTBase* tool : t->measurementTools())
        clickTool(tool);
    m->clearMTSelection();

    const QString folder = ovSettings::instance()->templateDir();
    QDir().mkpath(folder);
    if (!m->writeTemplateFile(t, folder, t->name(), true))
        return nullptr;
    *xml = QDir(folder).filePath(t->name() + QStringLiteral(".xml"));
    return restart(*xml);
}

ovImage* tst_templatelearning::restart(const QString& xml)
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    m->clearMTSelection();
    // The view leaves the template before it goes.
    if (m->processingImage() && m->processingImage()->isTemplate())
    {
        const QString name = QStringLiteral("aside%1").arg(++serial);
        m->setProcessingImage(
            m->newImageFromMat(boardPicture(), name, ovTest::homeDir() + QLatin1Char('/') + name + ".png"), true);
    }
    m->clearAllTemplates();
    ovImage* t = m->loadTemplate(xml);
    if (t)
        m->selectTemplate(t->name());
    return t;
}

ovbRobot* tst_templatelearning::robotOfType(ovImage* image, int type) const
{
    for (ovMTBase* tool : image->measurementTools())
        if (auto* robot = qobject_cast<ovbRobot*>(tool))
            if (robot->typeId() == type)
                return robot;
    return nullptr;
}

void tst_templatelearning::showTemplate(ovImage* templ)
{
    ovCore_ImageManager::instance()->setProcessingImage(templ, true);
    QTRY_COMPARE(m_view->image(), templ);
}

void tst_templatelearning::clickTool(ovMTBase* tool)
{
    const QPointF centre = tool->mapToScene(tool->pointsBoundingRect().center());
    const QPoint at = m_view->mapFromScene(centre);
    road::moveHeld(m_view->viewport(), at, Qt::NoButton);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
}

void tst_templatelearning::clickOnEmpty(ovImage* image)
{
    // Below the package's robot, where no robot lies.
    Q_UNUSED(image);
    road::clickOnImage(m_view, QPointF(200, 396));
}

QList<Judged> tst_templatelearning::judgeBoard(ovImage* templ)
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    m->clearMTSelection();
    m->selectTemplate(templ->name());
    const QString name = QStringLiteral("board%1").arg(++serial);
    ovImage* board = m->newImageFromMat(boardPicture(), name, ovTest::homeDir() + QLatin1Char('/') + name + ".png");
    m->setProcessingImage(board, true);
    auto* inspect = m_tab->findChild<QToolButton*>(QStringLiteral("tb_inspection"));
    QList<Judged> out;
    if (!inspect || !inspect->isEnabled())
        return out;
    QSignalSpy finished(m_tab->boardInspection(), &ovbBoardInspection::sigFinished);
    QTest::mouseClick(inspect, Qt::LeftButton);
    if (!(finished.count() == 1 || finished.wait(60000)) || !board->isInspected())
        return out;
    for (ovMTBase* tool : board->measurementTools())
    {
        auto* robot = qobject_cast<ovbRobot*>(tool);
        if (!robot)
            continue;
        Judged j;
        j.type = robot->typeId();
        j.verdict = robot->resultText();
        for (int s = 0; s < robot->sectionCount(); ++s)
            j.areas << robot->measuredLandAreaValue(s);
        out << j;
    }
    return out;
}

void tst_templatelearning::typeInto(const char* name, double value)
{
    auto* box = ovToolBar_MTProperty::instance()->findChild<QDoubleSpinBox*>(QLatin1String(name));
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
    QTest::keyClick(box, Qt::Key_Return);
}

// Administrator: the robot is moved 8 px (beyond the overhang limits) with the property bar's X box. It learns its new
// place at once (the board, the template's own picture, gets the verdicts it got before), and the file, read again, and
// the template locked judge the board alike.
void tst_templatelearning::propertyBarMoveIsLearnt_data()
{
    kinds();
}

void tst_templatelearning::propertyBarMoveIsLearnt()
{
    QFETCH(int, type);
    QString xml;
    ovImage* t = templateFromFile(&xml);
    QVERIFY(t);
    QVERIFY(ovUserDatabase::instance()->isAdministrator());
    const QList<Judged> unmoved = judgeBoard(t);
    QVERIFY(!unmoved.isEmpty());
    showTemplate(t);
    ovbRobot* robot = robotOfType(t, type);
    QVERIFY(robot);
    clickTool(robot);
    QTRY_COMPARE(ovCore_ImageManager::instance()->selectedMTs(), QList<ovMTBase*>{robot});
    // The chip's learnt body box, as its file holds it: where the body lies within the robot.
    const auto learntBox = [&xml] {
        QFile file(xml);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const QRegularExpression attribute(QStringLiteral("DPN_ChipBoundingRectX=\"([^\"]*)\""));
        return attribute.match(QString::fromUtf8(file.readAll())).captured(1);
    };
    const QString boxBefore = learntBox();
    QVERIFY(!boxBefore.isEmpty());
    const double left = robot->pointsBoundingRect().left();
    typeInto("spin_x", left + 8);
    QCOMPARE(robot->pointsBoundingRect().left(), left + 8);
    // Moved over a body that stayed where it was, the chip robot finds it elsewhere within
    // itself, and its file says so, as after a drag (the box kept was learnt at the old place).
    if (type == RobotMLCC)
        QTRY_VERIFY2(!learntBox().isEmpty() && learntBox() != boxBefore, qPrintable(boxBefore + " / " + learntBox()));

    // The board is the template's own picture: a robot moved a little still finds its part as
    // the template saw it there.
    const QList<Judged> inMemory = judgeBoard(t);
    QVERIFY(!inMemory.isEmpty());
    QCOMPARE(inMemory.size(), unmoved.size());
    for (int i = 0; i < inMemory.size(); ++i)
        QVERIFY2(inMemory.at(i).verdict == unmoved.at(i).verdict,
                 qPrintable(describe(inMemory) + " / " + describe(unmoved)));

    ovImage* reread = restart(xml);
    QVERIFY(reread);
    const QList<Judged> fromFile = judgeBoard(reread);
    QVERIFY2(fromFile == inMemory, qPrintable(describe(fromFile) + " / " + describe(inMemory)));

    ovUserDatabase::instance()->logOut();
    showTemplate(reread);
    clickTool(robotOfType(reread, type));
    const QList<Judged> locked = judgeBoard(reread);
    QVERIFY2(locked == inMemory, qPrintable(describe(locked) + " / " + describe(inMemory)));
}

// The file holds a robot moved 3 px without having learnt there. Locked, the board is judged by
// that file; clicking the robot (which inspects it on the template) changes nothing of it, not
// in memory and not in the file.
void tst_templatelearning::lockedInspectionKeepsWhatTheFileHolds_data()
{
    kinds();
}

void tst_templatelearning::lockedInspectionKeepsWhatTheFileHolds()
{
    QFETCH(int, type);
    QString xml;
    QVERIFY(templateFromFile(&xml));
    const QByteArray stale = withHandlesMoved(fileBytes(xml), type, 3);
    QVERIFY(!stale.isEmpty());
    QVERIFY(writeBytes(xml, stale));
    ovImage* t = restart(xml);
    QVERIFY(t);
    ovUserDatabase::instance()->logOut();

    const QList<Judged> before = judgeBoard(t);
    QVERIFY(!before.isEmpty());
    showTemplate(t);
    ovbRobot* robot = robotOfType(t, type);
    QVERIFY(robot);
    const QByteArray form = ovbTemplateLearning::judgedForm(robot);
    clickTool(robot);
    QTRY_COMPARE(m_dock->currentRobot(), robot);
    QCOMPARE(ovbTemplateLearning::judgedForm(robot), form);
    const QList<Judged> after = judgeBoard(t);
    QVERIFY2(after == before, qPrintable(describe(after) + " / " + describe(before)));
    QCOMPARE(fileBytes(xml), stale);
}

// Administrator: the view zoomed so that a drag moves the robot by a fraction of a pixel. The
// template read again from its file holds the robot exactly where it lies and judges the board
// as the template in memory does, also locked.
void tst_templatelearning::fractionalPlaceSurvivesARestart_data()
{
    kinds();
}

void tst_templatelearning::fractionalPlaceSurvivesARestart()
{
    QFETCH(int, type);
    QString xml;
    ovImage* t = templateFromFile(&xml);
    QVERIFY(t);
    showTemplate(t);
    ovbRobot* robot = robotOfType(t, type);
    QVERIFY(robot);
    robot->setMovable(true);
    m_view->setTransform(QTransform::fromScale(1.37, 1.37));
    m_view->centerOn(robot->mapToScene(robot->pointsBoundingRect().center()));
    const QRectF box = robot->pointsBoundingRect();
    // Inside the robot but off its handles and its centre.
    const QPointF from(box.left() + box.width() * 0.3, box.top() + box.height() * 0.6);
    const QPoint a = road::viewportPoint(m_view, robot->mapToParent(from));
    const QPoint b = a + QPoint(5, 3);
    road::moveHeld(m_view->viewport(), a, Qt::NoButton);
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, a);
    for (int i = 1; i <= 5; ++i)
        road::moveHeld(m_view->viewport(), a + (b - a) * i / 5, Qt::LeftButton);
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, b);
    QApplication::processEvents();
    const QRectF moved = robot->pointsRectInParent();
    QVERIFY2(moved.left() != std::floor(moved.left()), qPrintable(QString::number(moved.left(), 'g', 17)));
    QList<QPointF> handles;
    for (const ovMTPoint* p : robot->points())
        handles << robot->mapToParent(p->pos());
    m_view->resetTransform();
    ovCore_ImageManager::instance()->clearMTSelection();

    const QList<Judged> inMemory = judgeBoard(t);
    QVERIFY(!inMemory.isEmpty());
    ovImage* reread = restart(xml);
    QVERIFY(reread);
    ovbRobot* back = robotOfType(reread, type);
    QVERIFY(back);
    QCOMPARE(back->points().size(), handles.size());
    for (int i = 0; i < handles.size(); ++i)
    {
        const QPointF p = back->mapToParent(back->points().at(i)->pos());
        QVERIFY2(p.x() == handles.at(i).x() && p.y() == handles.at(i).y(),
                 qPrintable(QStringLiteral("handle %1: %2,%3 against %4,%5")
                                .arg(i)
                                .arg(p.x(), 0, 'g', 17)
                                .arg(p.y(), 0, 'g', 17)
                                .arg(handles.at(i).x(), 0, 'g', 17)
                                .arg(handles.at(i).y(), 0, 'g', 17)));
    }
    const QList<Judged> fromFile = judgeBoard(reread);
    QVERIFY2(fromFile == inMemory, qPrintable(describe(fromFile) + " / " + describe(inMemory)));
    ovUserDatabase::instance()->logOut();
    const QList<Judged> locked = judgeBoard(reread);
    QVERIFY2(locked == inMemory, qPrintable(describe(locked) + " / " + describe(inMemory)));
}

// Administrator, a template as read at start: clicking each robot and then beside them writes
// nothing, since nothing any robot judges with changed.
void tst_templatelearning::selectingLeavesTheFileAsItIs()
{
    QString xml;
    ovImage* t = templateFromFile(&xml);
    QVERIFY(t);
    const QByteArray bytes = fileBytes(xml);
    showTemplate(t);
    for (int round = 0; round < 2; ++round)
    {
        for (ovMTBase* tool : t->measurementTools())
        {
            clickTool(tool);
            QTRY_COMPARE(m_dock->currentRobot(), qobject_cast<ovbRobot*>(tool));
            clickOnEmpty(t);
            QTRY_VERIFY(!m_dock->currentRobot());
            QVERIFY2(fileBytes(xml) == bytes, qPrintable(tool->typeName()));
        }
    }
}

OV_TEST_MAIN(tst_templatelearning)
#include "tst_templatelearning.moc"
