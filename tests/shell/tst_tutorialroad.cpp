// The road a new user takes first: the TUTORIAL tab's Templates and PCB Inspection tutorials,
// followed in the main window with default settings. A template is made from the tutorial's
// clean board by New Template > From Current Image, one robot of each kind the guide names is
// drawn by mouse around its part, and Inspect judges the sample boards with it: GOOD on the
// clean board, NG on the bad one where its fault lies.
#include "ovTestSupport.h"

#include "windowRoad.h"

#include "board/engine/ovbRobot.h"
#include "board/pintools/ovb_QFP.h"
#include "board/ringtools/ovb_Ring.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "ribbons/ovRibbon_Tutorials.h"

#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QTreeWidget>

namespace {
QString resultText(const ovbRobot* robot)
{
    return QStringLiteral("%1 evaluated=%2 good=%3 flags=0x%4 %5")
        .arg(robot->typeName())
        .arg(robot->isEvaluated())
        .arg(robot->isResultGood())
        .arg(robot->defectFlags(), 0, 16)
        .arg(robot->infoText().left(200));
}
} // namespace

class tst_tutorialroad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void drawnRobotJudgesTheSampleBoards_data();
    void drawnRobotJudgesTheSampleBoards();

private:
    ovbRobot* robotOn(ovImage* image, int type, const QRectF& around) const;

    ovMainWindow* m_window = nullptr;
    ovRibbon_PCBInspection* m_tab = nullptr;
    road::PasswordAnswers m_passwords;
};

void tst_tutorialroad::initTestCase()
{
    // The two tutorials of the road: the template's board, then the boards to inspect.
    m_tab = road::startWithTutorials({QStringLiteral("Templates and Robots"), QStringLiteral("PCB Inspection")});
    QVERIFY(m_tab);
    m_window = ovMainWindow::instance();
}

// The robot of `type` on the image whose rectangle lies round the middle of `around`.
ovbRobot* tst_tutorialroad::robotOn(ovImage* image, int type, const QRectF& around) const
{
    for (ovMTBase* tool : image->measurementTools())
        if (auto* robot = qobject_cast<ovbRobot*>(tool))
            if (robot->typeId() == type && robot->pointsRectInParent().contains(around.center()))
                return robot;
    return nullptr;
}

void tst_tutorialroad::drawnRobotJudgesTheSampleBoards_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("type");
    QTest::addColumn<QRectF>("drawn");

    // Each drawn round its part as the sample boards hold it, with a margin a hand leaves.
    QTest::newRow("ring") << QStringLiteral("Ring") << int(RobotRing) << QRectF(QPointF(932, 232), QPointF(1068, 368));
    QTest::newRow("QFP") << QStringLiteral("QFP/QFN") << int(RobotQFP) << QRectF(QPointF(138, 146), QPointF(462, 414));
    QTest::newRow("chip") << QStringLiteral("R/L Chip") << int(RobotMLCC)
                          << QRectF(QPointF(688, 188), QPointF(792, 252));
    QTest::newRow("land") << QStringLiteral("General (Rectangle)") << int(RobotRect)
                          << QRectF(QPointF(688, 188), QPointF(792, 252));
}

void tst_tutorialroad::drawnRobotJudgesTheSampleBoards()
{
    QFETCH(QString, button);
    QFETCH(int, type);
    QFETCH(QRectF, drawn);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();

    // The Templates tutorial: its clean board becomes a template, with the default name.
    QVERIFY(road::pickImage(QStringLiteral("board_template")));
    auto* nameLabel = road::named<QLabel>(QStringLiteral("label_TemplateName"));
    QVERIFY(nameLabel);
    QVERIFY(road::newTemplateFromCurrentImage(m_window, &m_passwords));
    ovImage* templ = m_tab->currentTemplate();
    QVERIFY(templ);
    QVERIFY2(templ->name().startsWith(QStringLiteral("Template")), qPrintable(templ->name()));
    QCOMPARE(manager->processingImage(), templ);

    // The robot picked in Add Tool and drawn by mouse round its part.
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_addTool")), button);
    QVERIFY2(road::statusText().startsWith(QStringLiteral("Draw a ")), qPrintable(road::statusText()));
    ovGraphicsView* view = road::mainView();
    QVERIFY(view);
    road::dragOnImage(view, drawn.topLeft(), drawn.bottomRight());
    ovbRobot* robot = robotOn(templ, type, drawn);
    QVERIFY2(robot, qPrintable(QStringLiteral("no robot of type %1 on the template").arg(type)));
    QVERIFY(robot->isFinished());

    if (type == RobotQFP)
    {
        // Its leads are found with the defaults: four on each of the chip's two sides.
        auto* qfp = qobject_cast<ovb_QFP*>(robot);
        QTRY_COMPARE(qfp->leads.size(), 8);
    }
    if (type == RobotRing)
    {
        // Selected, the property bar shows its size.
        road::clickOnImage(view, QPointF(drawn.center().x(), drawn.top() + 12));
        auto* width = road::named<QDoubleSpinBox>(QStringLiteral("spin_w"));
        auto* height = road::named<QDoubleSpinBox>(QStringLiteral("spin_h"));
        QVERIFY(width && height);
        QTRY_VERIFY2(qAbs(width->value() - drawn.width()) < 3, qPrintable(QString::number(width->value())));
        QVERIFY2(qAbs(height->value() - drawn.height()) < 3, qPrintable(QString::number(height->value())));
    }

    // The PCB Inspection tutorial's boards, each picked in the Images dock and inspected with
    // the new template.
    struct Board
    {
        const char* name;
        bool good;
    };
    for (const Board& board : {Board{"board_good", true}, Board{"board_bad", false}})
    {
        QVERIFY(road::pickImage(QString::fromLatin1(board.name)));
        ovImage* image = manager->processingImage();
        QVERIFY(road::pickTemplate(m_tab, templ->name()));
        QCOMPARE(manager->processingImage(), image);
        QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
        QVERIFY(road::inspect(m_tab));
        QVERIFY2(image->isInspected(), board.name);
        ovbRobot* copy = robotOn(image, type, drawn);
        QVERIFY2(copy, board.name);
        QVERIFY2(copy->isEvaluated(), qPrintable(resultText(copy)));
        QVERIFY2(copy->isResultGood() == board.good,
                 qPrintable(QString::fromLatin1(board.name) + QLatin1Char(' ') + resultText(copy)));
        QCOMPARE(image->isNG(), !board.good);
    }
}

OV_TEST_MAIN(tst_tutorialroad)
#include "tst_tutorialroad.moc"
