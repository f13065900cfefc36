// The road of a board inspection walked in the main window as an inspection engineer walks it,
// only with the mouse and the keyboard: the docks opened, a 16-bit board imported through the
// file dialog, the administrator rights asked for (the password set on first use), a template
// made from the board, a BGA, a general rectangle, an R/L chip and a QFP robot drawn on it by
// dragging and learnt, the template file checked, then a turned and shifted copy of the board
// with a missing ball and two bridged balls imported, aligned and inspected: the BGA is NG with
// exactly those three balls, every other ball is GOOD.
#include "ovTestSupport.h"

#include "windowRoad.h"

#include "../pcb/pcbTestBoard.h"

#include "board/engine/ovPin.h"
#include "board/engine/ovPinManager.h"
#include "board/pintools/ovb_BGA.h"

#include <QDirIterator>
#include <QDockWidget>
#include <QDomDocument>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <opencv2/imgproc.hpp>

namespace {
// The board: a 5 x 5 BGA, a land, a chip and a small QFP on a 16-bit light board with vias.
struct Board
{
    pcbTest::Layout layout;
    cv::Rect land = cv::Rect(330, 70, 44, 16);
    cv::Rect chip = cv::Rect(320, 170, 80, 26);
    cv::Point qfpCentre = cv::Point(360, 370);
    int qfpPerSide = 4;
    int qfpPitch = 20;
    int qfpLeadWidth = 8;
    int qfpLeadLength = 20;
    int qfpBody = 80;

    Board()
    {
        layout.size = 480;
        layout.sixteenBit = true;
        layout.lands = {land};
        layout.chips = {chip};
    }
    cv::Rect qfpRobot() const
    {
        const int reach = qfpBody / 2 + qfpLeadLength + 10;
        return cv::Rect(qfpCentre.x - reach, qfpCentre.y - reach, 2 * reach, 2 * reach);
    }
    cv::Point ball(int index) const
    {
        return layout.bgaOrigin + cv::Point(index % layout.bgaCols, index / layout.bgaCols) * layout.pitch;
    }

    // Template coordinates on a canvas padded by pcbTest::kPad; with defects ball 12 is missing
    // and balls 6 and 7 are bridged.
    cv::Mat canvas(bool defects) const
    {
        pcbTest::Layout drawn = layout;
        if (defects)
            drawn.missingBalls = {12};
        cv::Mat c = pcbTest::drawCanvas(drawn, pcbTest::kPad);
        const cv::Point o(pcbTest::kPad, pcbTest::kPad);
        cv::Rect clear = qfpRobot();
        clear.x += o.x;
        clear.y += o.y;
        cv::rectangle(c, clear, cv::Scalar(layout.background()), cv::FILLED);
        const cv::Scalar dark(layout.dark());
        for (int side = 0; side < 4; ++side)
        {
            for (int k = 0; k < qfpPerSide; ++k)
            {
                const int along = -(qfpPerSide - 1) * qfpPitch / 2 + k * qfpPitch - qfpLeadWidth / 2;
                const int half = qfpBody / 2;
                cv::Rect lead;
                switch (side)
                {
                case 0:
                    lead =
                        cv::Rect(qfpCentre.x - half - qfpLeadLength, qfpCentre.y + along, qfpLeadLength, qfpLeadWidth);
                    break;
                case 1:
                    lead = cv::Rect(qfpCentre.x + half, qfpCentre.y + along, qfpLeadLength, qfpLeadWidth);
                    break;
                case 2:
                    lead =
                        cv::Rect(qfpCentre.x + along, qfpCentre.y - half - qfpLeadLength, qfpLeadWidth, qfpLeadLength);
                    break;
                default:
                    lead = cv::Rect(qfpCentre.x + along, qfpCentre.y + half, qfpLeadWidth, qfpLeadLength);
                    break;
                }
                lead.x += o.x;
                lead.y += o.y;
                cv::rectangle(c, lead, dark, cv::FILLED);
            }
        }
        if (defects)
            cv::line(c, o + ball(6), o + ball(7), dark, 8, cv::LINE_8);
        return c;
    }

    cv::Mat templateView() const
    {
        const cv::Mat c = canvas(false);
        return pcbTest::finish(layout, c(cv::Rect(pcbTest::kPad, pcbTest::kPad, layout.size, layout.size)).clone(),
                               layout.seed + 1);
    }

    // Turned by `degrees` about the centre and shifted, as pcbTest::boardView does.
    cv::Mat boardView(double degrees, const cv::Point2d& shift) const
    {
        const cv::Mat c = canvas(true);
        const double a = -degrees * CV_PI / 180.0;
        const cv::Point2d m((layout.size - 1) / 2.0, (layout.size - 1) / 2.0);
        const double ca = std::cos(a);
        const double sa = std::sin(a);
        const cv::Point2d t = m - cv::Point2d(ca * m.x - sa * m.y, sa * m.x + ca * m.y) + shift +
                              cv::Point2d(pcbTest::kPad, pcbTest::kPad);
        const cv::Mat warp = (cv::Mat_<double>(2, 3) << ca, -sa, t.x, sa, ca, t.y);
        cv::Mat view;
        cv::warpAffine(c, view, warp, cv::Size(layout.size, layout.size), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                       cv::BORDER_REPLICATE);
        return pcbTest::finish(layout, view, layout.seed + 2);
    }
};

QRectF grown(const cv::Rect& r, int by)
{
    return QRectF(r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by);
}

QString tableText(QTableView* table)
{
    QStringList rows;
    for (int r = 0; r < table->model()->rowCount(); ++r)
    {
        QStringList cells;
        for (int c = 0; c < table->model()->columnCount(); ++c)
            cells << road::cell(table, r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QStringLiteral(" / "));
}

// The BGA robot the view shows over an image pixel.
ovb_BGA* bgaAt(ovGraphicsView* view, const QPointF& pixel)
{
    for (QGraphicsItem* item : view->items(road::viewportPoint(view, pixel)))
        if (auto* bga = dynamic_cast<ovb_BGA*>(item))
            return bga;
    return nullptr;
}

// Draws one robot: Add Tool > `button`, then a drag over `box` (image pixels).
void drawRobot(const QString& button, const QRectF& box)
{
    road::openTab(QStringLiteral("PCB INSPECTION"));
    road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_addTool")), button);
    road::dragOnImage(road::mainView(), box.topLeft(), box.bottomRight());
}

void inspectAndWait()
{
    auto* inspect = road::named<QToolButton>(QStringLiteral("tb_inspection"));
    QTest::mouseClick(inspect, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(inspect->isEnabled(), 120000);
    QApplication::processEvents();
}

QString findTemplateFile(const QString& name)
{
    QDirIterator it(ovTest::homeDir(), {name + QStringLiteral(".xml")}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}
} // namespace

class tst_inspectionroad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void road();

private:
    bool askForRights();

    ovMainWindow* m_window = nullptr;
    road::PasswordAnswers m_passwords;
};

void tst_inspectionroad::initTestCase()
{
    m_window = road::startWindow();
}

// New Template > From Current Image; where the rights are refused, they are asked for through
// the Templates dock's lock and the command is given again.
bool tst_inspectionroad::askForRights()
{
    return road::newTemplateFromCurrentImage(m_window, &m_passwords);
}

void tst_inspectionroad::road()
{
    const Board board;
    const QString folder = ovTest::makeTempFolder(QStringLiteral("road"));
    const QString first = road::writePicture(folder, QStringLiteral("golden_board.png"), board.templateView());
    const QString second =
        road::writePicture(folder, QStringLiteral("board_0042.png"), board.boardView(3.0, {6.5, -4.0}));
    QVERIFY(!first.isEmpty() && !second.isEmpty());

    // The docks: images and templates from the VIEW tab, the robot table from PCB INSPECTION.
    QVERIFY(road::showDock(QStringLiteral("cb_showImages"), QStringLiteral("ovDock_Images")));
    QVERIFY(road::showDock(QStringLiteral("cb_showTemplate"), QStringLiteral("ovDock_Templates")));
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_showProperties")), Qt::LeftButton);
    QTRY_VERIFY(road::named<QDockWidget>(QStringLiteral("ovbDock_ToolProperties"))->isVisible());
    QTableView* table = road::robotTable();
    QVERIFY(table);

    // The golden board, 16 bits deep.
    road::importImage(first);
    QTRY_VERIFY(road::shownImageItem(road::mainView()));

    // A template of it, with administrator rights (asked for, the password set on first use).
    QVERIFY(askForRights());
    QVERIFY2(m_passwords.passwordSet, qPrintable(m_passwords.messages.join(QLatin1Char(' '))));
    const QString templateName = road::named<QLabel>(QStringLiteral("label_TemplateName"))->text();
    QVERIFY(!templateName.isEmpty());

    // The robots, each drawn by a drag around its part.
    drawRobot(QStringLiteral("BGA/Pins"), grown(board.layout.bgaRobotRect(), 0));
    drawRobot(QStringLiteral("General (Rectangle)"), grown(pcbTest::Layout::landRobotRect(board.land), 0));
    drawRobot(QStringLiteral("R/L Chip"), grown(board.chip, 14));
    drawRobot(QStringLiteral("QFP/QFN"), grown(board.qfpRobot(), 0));
    QVERIFY2(!road::statusText().startsWith(QStringLiteral("Draw a ")), qPrintable(road::statusText()));
    QTRY_COMPARE(table->verticalHeader()->count(), 4);
    QCOMPARE(road::rowsOfType(table, QStringLiteral("BGA/Pins")).size(), 1);
    QCOMPARE(road::rowsOfType(table, QStringLiteral("General(Rect)")).size(), 1);
    QCOMPARE(road::rowsOfType(table, QStringLiteral("QFP/QFN")).size(), 1);
    QCOMPARE(road::rowsOfType(table, QStringLiteral("L Chip")).size() +
                 road::rowsOfType(table, QStringLiteral("R Chip")).size(),
             1);

    // The BGA found its 25 balls; Inspect on the template learns every robot, all good.
    ovGraphicsView* view = road::mainView();
    ovb_BGA* templateBga = bgaAt(view, QPointF(board.ball(0).x, board.ball(0).y));
    QVERIFY(templateBga);
    QCOMPARE(ovPinManager::pinsOf(templateBga).size(), 25);
    inspectAndWait();
    for (int r = 0; r < table->model()->rowCount(); ++r)
        QVERIFY2(road::cell(table, r, 3) == QLatin1String("Good"), qPrintable(tableText(table)));

    // The template file holds the four robots and the BGA's pins.
    const QString xmlPath = findTemplateFile(templateName);
    QVERIFY2(!xmlPath.isEmpty(), qPrintable(templateName));
    QFile xmlFile(xmlPath);
    QVERIFY(xmlFile.open(QIODevice::ReadOnly));
    QDomDocument xml;
    QVERIFY(xml.setContent(&xmlFile));
    QStringList types;
    int pins = 0;
    const QDomNodeList tools = xml.documentElement().firstChildElement(QStringLiteral("MeasurementTools")).childNodes();
    for (int i = 0; i < tools.size(); ++i)
    {
        const QDomElement tool = tools.at(i).toElement();
        types << tool.attribute(QStringLiteral("Type"));
        if (tool.attribute(QStringLiteral("Type")) == QLatin1String("101"))
            pins = tool.elementsByTagName(QStringLiteral("Pin")).size();
    }
    types.sort();
    QCOMPARE(types, QStringList({"101", "102", "106", "108"}));
    QCOMPARE(pins, 25);

    // The board to judge: turned, shifted, a ball missing, two balls bridged.
    road::importImage(second);
    QTRY_VERIFY(road::named<QLabel>(QStringLiteral("label_TemplateName"))->text() == templateName);
    QTRY_COMPARE(table->verticalHeader()->count(), 0);

    // Alignment: rigid registration for this template, then Inspect.
    road::openTab(QStringLiteral("PCB INSPECTION"));
    auto* alignment = road::named<QToolButton>(QStringLiteral("tb_alignmentSettings"));
    QTRY_VERIFY(alignment->isEnabled());
    bool aligned = false;
    road::whenShown([&aligned](QWidget* shown) {
        if (shown->objectName() != QLatin1String("ovvDialog_AlignmentSetting"))
            return false;
        auto* tabs = shown->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        auto* rigid = shown->findChild<QRadioButton*>(QStringLiteral("rb_rigid"));
        auto* use = shown->findChild<QCheckBox*>(QStringLiteral("cb_setUseAlignment"));
        if (!tabs || !rigid || !use)
            return false;
        if (!use->isChecked())
            QTest::mouseClick(use, Qt::LeftButton);
        const int algorithms = tabs->indexOf(shown->findChild<QWidget*>(QStringLiteral("tab_2")));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier, tabs->tabBar()->tabRect(algorithms).center());
        QTest::mouseClick(rigid, Qt::LeftButton);
        auto* buttons = shown->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        aligned = true;
        return true;
    });
    QTest::mouseClick(alignment, Qt::LeftButton);
    QTRY_VERIFY(aligned);

    inspectAndWait();
    QTRY_COMPARE(table->verticalHeader()->count(), 4);
    const QList<int> bgaRows = road::rowsOfType(table, QStringLiteral("BGA/Pins"));
    QCOMPARE(bgaRows.size(), 1);
    const int bgaRow = bgaRows.first();
    QVERIFY2(road::cell(table, bgaRow, 3) == QLatin1String("NG"), qPrintable(tableText(table)));
    QVERIFY2(road::cell(table, bgaRow, 4).contains(QStringLiteral("Missing")), qPrintable(tableText(table)));
    QVERIFY2(road::cell(table, bgaRow, 4).contains(QStringLiteral("Short")), qPrintable(tableText(table)));

    // Ball by ball, as the BGA shows them on the board: the missing one and the bridged pair NG.
    view = road::mainView();
    ovb_BGA* bga = bgaAt(view, QPointF(board.ball(0).x, board.ball(0).y));
    QVERIFY(bga);
    const QList<ovPin*> balls = ovPinManager::pinsOf(bga);
    QCOMPARE(balls.size(), 25);
    for (ovPin* pin : balls)
    {
        const QPointF c = pin->boundingRect().center();
        int index = -1;
        for (int i = 0; i < 25; ++i)
            if (QLineF(c, QPointF(board.ball(i).x, board.ball(i).y)).length() < board.layout.pitch / 2.0)
                index = i;
        QVERIFY2(index >= 0, qPrintable(QStringLiteral("%1,%2").arg(c.x()).arg(c.y())));
        const QString verdict = pin->statusText();
        if (index == 12)
            QVERIFY2(verdict.contains(QStringLiteral("Missing")), qPrintable(verdict));
        else if (index == 6 || index == 7)
            QVERIFY2(verdict.contains(QStringLiteral("Short")), qPrintable(verdict));
        else
            QVERIFY2(verdict == QLatin1String("GOOD"),
                     qPrintable(QStringLiteral("ball %1: %2").arg(index).arg(verdict)));
    }
}

OV_TEST_MAIN(tst_inspectionroad)
#include "tst_inspectionroad.moc"
