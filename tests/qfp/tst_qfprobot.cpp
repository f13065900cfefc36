// The QFP and N-section robots on images: the lead text form, leads found on a template and
// judged on a copy by the inspection engine, both robots through template files, a damaged
// lead count, and the administrator right that editing a template's leads needs.

#include "qfpTestBoard.h"

#include "ovTestSupport.h"

#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/ovPin_old.h"
#include "board/pintools/ovb_NSections.h"
#include "board/pintools/ovb_QFP.h"
#include "core/ovCore_ImageManager.h"
#include "base/ovUserDatabase.h"
#include "image/ovImage.h"

#include <QDomDocument>
#include <QFile>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QPointer>
#include <QSettings>
#include <QtTest>

#include <memory>

using namespace qfpTest;

namespace {
// Its hash is stored by initTestCase, and the tests that edit leads log in with it.
const QString kPassword = QStringLiteral("qfp-pass");

// An image (or template) that deletes its tools with it.
struct Placed
{
    // The image holds its tools as raw pointers, so the unique_ptr alone does not free them. The
    // destructor does that before the image itself goes.
    std::unique_ptr<ovImage> image;
    Placed(const cv::Mat& pixels, bool isTemplate)
        : image(std::make_unique<ovImage>(pixels, isTemplate ? QStringLiteral("template") : QStringLiteral("board")))
    {
        if (isTemplate)
            image->markAsTemplate();
    }
    // As the image deletes its tools: a robot's lead tools go with the robot.
    ~Placed()
    {
        // Deleting a robot can delete further tools in the same list. Guarded pointers turn null
        // when that happens, and deleting null does nothing, so no tool is freed twice.
        QList<QPointer<ovMTBase>> tools;
        for (ovMTBase* tool : image->measurementTools())
            tools << tool;
        // The list is emptied before the deletions because deleting a lead takes its tool off the
        // image. The loop below runs over the guarded copy and never over a list that changes
        // under it.
        image->measurementTools().clear();
        for (const QPointer<ovMTBase>& tool : qAsConst(tools))
            delete tool.data();
    }
    // Hands the robot over to this image: from here on the destructor deletes it, and the returned
    // pointer is valid only as long as the Placed lives.
    template <class Robot> Robot* add(Robot* robot)
    {
        robot->setImage(image.get());
        image->measurementTools().append(robot);
        return robot;
    }
};

// The cast is unchecked, so the type number must belong to the class given as Robot. The result
// has no image and no owner until it is passed to add().
template <class Robot> Robot* newRobot(int type, const cv::Rect2d& r)
{
    auto* robot = static_cast<Robot*>(ovRobotFactory::instance()->createRobot(type));
    ovRobotFactory::applyDefaultsOnce(robot);
    robot->setRect(r.x, r.y, r.width, r.height, false);
    return robot;
}

// Does what happens when a board is checked against a template: the source robot is cloned, the
// clone is put on the other image and inspected there. The source stays on its template, so a test
// can compare the two afterwards. The clone belongs to the Placed it was added to.
template <class Robot> Robot* inspectCopy(Placed& on, const Robot* source, bool* inspected = nullptr)
{
    auto* copy = static_cast<Robot*>(ovRobotFactory::instance()->cloneRobot(source));
    on.add(copy);
    const bool ok = ovbInspection::instance()->inspectRobot(copy, false);
    if (inspected)
        *inspected = ok;
    return copy;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lists hold pointers, so comparing them directly would compare addresses. The text form
// compares the leads by value and in order.
QStringList leadTexts(const QList<ovPin_old*>& leads)
{
    QStringList texts;
    for (const ovPin_old* lead : leads)
        texts << lead->toText();
    return texts;
}

// Matches by the centre of the drawn rectangle, so the segmented borders need not agree with the
// drawing to the pixel. A drawn x of 10 with width 5 looks at 12.5; dividing by 2.0 keeps the
// half. Gives null when no lead covers the centre, and the first one in list order when several
// do.
ovPin_old* leadOver(const QList<ovPin_old*>& leads, const cv::Rect& drawn)
{
    const QPointF c(drawn.x + drawn.width / 2.0, drawn.y + drawn.height / 2.0);
    for (ovPin_old* lead : leads)
        if (lead->rect.contains(c))
            return lead;
    return nullptr;
}

// The element is appended to the caller's document, which has to outlive the test's use of it. The
// tag name is the same whichever robot reads the attributes, since the test calls fromXml
// directly.
QDomElement elementWith(QDomDocument& document, const QMap<QString, QString>& attributes)
{
    QDomElement e = document.createElement(QStringLiteral("KardoQFP"));
    for (auto it = attributes.begin(); it != attributes.end(); ++it)
        e.setAttribute(it.key(), it.value());
    document.appendChild(e);
    return e;
}

// Calls the robot's handlers directly, without a scene or view to deliver the event. Any type
// other than double click and move is sent as a press. The huge negative default for the last
// position stands for "not given".
void mouse(ovb_QFP* robot, QEvent::Type type, const QPointF& pos, const QPointF& last = QPointF(-1e9, -1e9))
{
    QGraphicsSceneMouseEvent event(type);
    event.setPos(pos);
    event.setScenePos(pos);
    // Without a last position the event reports no movement. For a drag the caller passes both:
    // from the centre to the centre plus (3, 5) is a movement of 3 across and 5 down.
    event.setLastScenePos(last.x() < -1e8 ? pos : last);
    event.setButton(Qt::LeftButton);
    event.setButtons(Qt::LeftButton);
    if (type == QEvent::GraphicsSceneMouseDoubleClick)
        robot->mouseDoubleClickEvent(&event);
    else if (type == QEvent::GraphicsSceneMouseMove)
        robot->mouseMoveEvent(&event);
    else
        robot->mousePressEvent(&event);
}
// Switching the mask on should also turn point 4 into a visible vertex handle, so both the return
// value and the kind of that point are checked.
bool setUseCentralMaskIsShown(ovb_QFP* robot)
{
    return robot->setUseCentralMask(true) && robot->points().at(4)->kind() == int(ovMTPoint::Vertex);
}

// Qt counts the wheel in eighths of a degree, so 120 is one notch of an ordinary mouse, and the
// sign gives the direction.
void wheel(ovb_QFP* robot, int delta)
{
    QGraphicsSceneWheelEvent event(QEvent::GraphicsSceneWheel);
    event.setDelta(delta);
    event.setOrientation(Qt::Vertical);
    robot->wheelEvent(&event);
}
} // namespace

// Qt Test runs each private slot as a test, apart from the special names: initTestCase runs once
// at the start, cleanup after each test function and each data row, and a slot ending in _data
// supplies the rows for its namesake.
class tst_qfprobot : public QObject
{
    Q_OBJECT

    QString folder;

private slots:
    void initTestCase()
    {
        folder = ovTest::makeTempFolder(QStringLiteral("qfprobot"));
        // The same count is used for the hash stored below.
        ovUserDatabase::setHashIterations(1000);
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ORVI"),
                        QStringLiteral("ORVI_UserDatabase"));
        store.setValue(QStringLiteral("password_hash"), ovUserDatabase::hashPassword(kPassword, 1000));
        // Writes the hash out at once, so that a settings object opened later for the same store
        // can read it.
        store.sync();
    }
    // A login in one test must not leak into the next: templateLeadEditsNeedAnAdministrator starts
    // by relying on nobody being logged in.
    void cleanup() { ovUserDatabase::instance()->logOut(); }

    // Pins down the exact order and number format of a lead's text, since template files store
    // leads in this form.
    void leadText()
    {
        ovPin_old lead;
        lead.rect = QRectF(10.5, 20, 30, 8.25);
        lead.sigma = 6;
        lead.side = 3;
        lead.volume = 812;
        lead.area = 240;
        lead.aux1 = 1;
        lead.aux2 = 2;
        lead.aux3 = 3.5;
        lead.sectionLine = QLineF(10.5, 24, 40.5, 24);
        lead.outerArea = 120;
        lead.outerVolume = 700.125;
        lead.aux4 = 4;
        lead.contour << QPointF(1, 2) << QPointF(3.5, 4);
        const QString text = lead.toText();
        // The rectangle is written as top, left, bottom, right, not as x, y, width, height: (10.5,
        // 20) with size 30 by 8.25 becomes 20, 10.5, 28.25, 40.5. Sigma, side, volume and area
        // follow, in an order that differs from the assignments above.
        QCOMPARE(text,
                 QStringLiteral("20_10.5_28.25_40.5_6_3_812_240_1_2_3.5_10.5_24_40.5_24_120_700.125_4_1;2;3.5;4;"));
        // The contour's numbers are joined by semicolons, so however many points it has it stays a
        // single field, the nineteenth.
        QCOMPARE(text.split(QLatin1Char('_')).size(), 19);

        ovPin_old back;
        back.fromText(text);
        QCOMPARE(back.toText(), text);
        QCOMPARE(back.rect, lead.rect);
        QCOMPARE(back.contour, lead.contour);

        // An empty contour ends the text with "_" and reads back as an empty contour.
        lead.contour.clear();
        QVERIFY(lead.toText().endsWith(QLatin1String("_4_")));
        back.fromText(lead.toText());
        QVERIFY(back.contour.isEmpty());
    }

    void shortLeadTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The text of a lead nobody has filled in: sigma, the fifth field, starts at 8 and all
        // else at 0, with an empty contour after the last underscore.
        const QString start = QStringLiteral("0_0_0_0_8_0_0_0_0_0_0_0_0_0_0_0_0_0_");
        QTest::newRow("6 fields change nothing") << QStringLiteral("1_2_3_4_5_6") << start;
        // Seven is the shortest text accepted: the rectangle, sigma, side and volume. Fields that
        // are not there keep their defaults.
        QTest::newRow("7 fields") << QStringLiteral("1_2_11_22_5_4_9")
                                  << QStringLiteral("1_2_11_22_5_4_9_0_0_0_0_0_0_0_0_0_0_0_");
        QTest::newRow("8 fields") << QStringLiteral("1_2_11_22_5_4_9_7")
                                  << QStringLiteral("1_2_11_22_5_4_9_7_0_0_0_0_0_0_0_0_0_0_");
        // Stops after the outer area 70 and outer volume 80, so aux4 stays 0 and the contour stays
        // empty.
        QTest::newRow("17 fields") << QStringLiteral("1_2_11_22_5_4_9_7_1_1_1_3_4_5_6_70_80")
                                   << QStringLiteral("1_2_11_22_5_4_9_7_1_1_1_3_4_5_6_70_80_0_");
        // Three numbers are one point and a half. The whole contour is dropped, including the
        // complete point 1;2, while the fields before it are kept.
        QTest::newRow("odd contour") << QStringLiteral("1_2_11_22_5_4_9_7_1_1_1_3_4_5_6_70_80_2_1;2;3;")
                                     << QStringLiteral("1_2_11_22_5_4_9_7_1_1_1_3_4_5_6_70_80_2_");
        // Text that is no number, and also nan and inf, reads as 0. For sigma this means 0 and not
        // the default 8, because the field is present.
        QTest::newRow("damaged numbers read 0")
            << QStringLiteral("x_2_11_22_nan_4_inf") << QStringLiteral("0_2_11_22_0_4_0_0_0_0_0_0_0_0_0_0_0_0_");
    }
    void shortLeadTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        ovPin_old lead;
        lead.fromText(text);
        QCOMPARE(lead.toText(), expected);
    }

    // The width applies to a single lead on the board. Against the good width of 8, a width of 3
    // is 37.5 percent and 14 is 175 percent, on either side of the 60 and 140 set as limits in the
    // test.
    void templateLeadsJudgeTheBoard_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("bridge");
        QTest::addColumn<QString>("result");
        QTest::newRow("good") << 8 << false << QStringLiteral("GOOD");
        QTest::newRow("thin") << 3 << false << QStringLiteral("LessLead");
        QTest::newRow("fat") << 14 << false << QStringLiteral("OverLead");
        // The width stays at the good value here, so the verdict can only come from the bridge.
        QTest::newRow("bridged") << 8 << true << QStringLiteral("Short");
    }
    void templateLeadsJudgeTheBoard()
    {
        QFETCH(int, width);
        QFETCH(bool, bridge);
        QFETCH(QString, result);
        Package pkg;
        Placed templ(pkg.draw(), true);
        auto* robot = templ.add(newRobot<ovb_QFP>(RobotQFP, pkg.robot()));
        // The limits are set on the template's robot before it is cloned, because the board is
        // judged with the clone.
        robot->ParaLandAreaMin = {60, 60};
        robot->ParaLandAreaMax = {140, 140};
        robot->segment();
        QCOMPARE(robot->leads.size(), 4 * pkg.perSide);
        // Inspecting the template itself must come out good. The areas checked below then serve as
        // the references for the board.
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));
        QCOMPARE(robot->resultText(), QStringLiteral("GOOD"));
        for (const ovPin_old* lead : robot->leads)
            QVERIFY(lead->area > 100);
        QCOMPARE(robot->measuredLeads.size(), robot->leads.size());

        Package board = pkg;
        // Starts from the template's package, so apart from the seed the two drawings differ only
        // in the one lead changed below.
        board.seed = 5;
        board.width[board.index(1, 4)] = width;
        if (bridge)
            board.bridgedToNext.insert(board.index(1, 4));
        Placed image(board.draw(), false);
        bool inspected = false;
        ovb_QFP* copy = inspectCopy(image, robot, &inspected);
        QVERIFY(inspected);
        QCOMPARE(copy->resultText(), result);
        QCOMPARE(copy->isResultGood(), result == QLatin1String("GOOD"));
        QCOMPARE(leadTexts(copy->leads).size(), robot->leads.size());
        // The changed lead is looked up by its place in the drawing, not by its index in the list.
        ovPin_old* changed = leadOver(copy->leads, pkg.lead(1, 4));
        QVERIFY(changed);
        QCOMPARE(changed->ng, result != QLatin1String("GOOD"));
        // A bridge spoils both leads it joins, so the neighbour is bad as well. A thin or fat lead
        // must leave its neighbour alone.
        QCOMPARE(leadOver(copy->leads, pkg.lead(1, 5))->ng, bridge);
        // The template's references are the copy's, untouched by the board's inspection.
        QCOMPARE(changed->area, leadOver(robot->leads, pkg.lead(1, 4))->area);
    }

    // The robot first earns a good result, then gets a region that cannot be inspected. The old
    // result has to be withdrawn, or a board would pass without having been looked at.
    void unusableRegionFailsInsteadOfKeepingAResult()
    {
        Package pkg;
        Placed templ(pkg.draw(), true);
        auto* robot = templ.add(newRobot<ovb_QFP>(RobotQFP, pkg.robot()));
        robot->segment();
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));
        QVERIFY(robot->isResultGood());
        // The region starts 50 pixels before the edge and is 100 wide, so half of it lies outside
        // the image.
        robot->setRect(pkg.cols - 50, 10, 100, 100, false); // past the right edge
        QVERIFY(!ovbInspection::instance()->inspectRobot(robot, false));
        QVERIFY(!robot->isResultGood());
        QVERIFY(!robot->inspectionError().isEmpty());
    }

    void bothRobotsThroughATemplateFile()
    {
        Package pkg;
        Placed templ(pkg.draw(), true);
        auto* qfp = templ.add(newRobot<ovb_QFP>(RobotQFP, pkg.robot()));
        qfp->setId(1);
        QVERIFY(qfp->setUseCentralMask(true));
        qfp->setUse2Section(true);
        qfp->points().at(4)->setPos(pkg.robot().x + 50, pkg.robot().y + 50);
        // This test never calls segment() on this robot before the count below, yet by the end of
        // the inspection it must have its full set of leads.
        QVERIFY(ovbInspection::instance()->inspectRobot(qfp, false));
        QCOMPARE(qfp->leads.size(), 4 * pkg.perSide);
        // Gives one lead a contour, so that the last field of the lead text also goes through the
        // file.
        qfp->leads.first()->contour << QPointF(1, 2) << QPointF(3, 4);

        Sections sec;
        sec.cols = pkg.cols;
        auto* ns = templ.add(newRobot<ovb_NSections>(RobotNSections, cv::Rect2d(10, 300, 220, 60)));
        ns->setId(2);
        // Together with the vertical direction and the lead made by hand below, this gives the
        // second robot values to be recognised by after reading. It is never inspected here.
        ns->sauvolaRange = 222.5;
        ns->IsHorizontal = false;
        ns->leads.append(new ovPin_old);
        ns->leads.last()->rect = QRectF(30, 300, 18, 60);
        ns->leads.last()->side = 3;
        ns->leads.last()->area = 168;

        for (ovMTBase* tool : templ.image->measurementTools())
            tool->setMovable(false);
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        QVERIFY(manager->writeTemplateFile(templ.image.get(), folder, QStringLiteral("leads"), true));
        const QString xml = folder + QStringLiteral("/leads.xml");
        // Has to be read before the second write, which goes to the same file.
        const QByteArray first = readBytes(xml);
        std::unique_ptr<ovImage> back(manager->readTemplateFile(xml));
        QVERIFY(back);
        back->markAsTemplate();
        // Written again, the file is the same byte for byte.
        QVERIFY(manager->writeTemplateFile(back.get(), folder, QStringLiteral("leads"), false));
        const QByteArray second = readBytes(xml);
        // Comparing line by line makes a failure show the line that differs. The sizes are
        // compared first, so the index stays in range for both lists.
        const QList<QByteArray> a = first.split('\n'), b = second.split('\n');
        QCOMPARE(b.size(), a.size());
        for (int i = 0; i < a.size(); ++i)
            QCOMPARE(QString::fromUtf8(b.at(i)), QString::fromUtf8(a.at(i)));
        ovb_QFP* qfpBack = nullptr;
        ovb_NSections* nsBack = nullptr;
        for (ovMTBase* tool : back->measurementTools())
        {
            // The N-section robot is itself an ovb_QFP, so it must be asked for first; the other
            // way round, both tools would be taken for the QFP robot.
            if (auto* n = qobject_cast<ovb_NSections*>(tool))
                nsBack = n;
            else if (auto* q = qobject_cast<ovb_QFP*>(tool))
                qfpBack = q;
        }
        QVERIFY(qfpBack && nsBack);
        QCOMPARE(leadTexts(qfpBack->leads), leadTexts(qfp->leads));
        QVERIFY(qfpBack->leadsFixed);
        QVERIFY(qfpBack->useCentralMask);
        QVERIFY(qfpBack->use2Section());
        QCOMPARE(qfpBack->points().at(4)->kind(), int(ovMTPoint::Vertex));
        // All eight points have to return to their places, including point 4, which was moved by
        // hand above.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(qfpBack->points().at(i)->pos(), qfp->points().at(i)->pos());
        QCOMPARE(nsBack->typeName(), QStringLiteral("KardoNSection"));
        QCOMPARE(leadTexts(nsBack->leads), leadTexts(ns->leads));
        QCOMPARE(nsBack->sauvolaRange, 222.5);
        QVERIFY(!nsBack->IsHorizontal);

        // Read back, the leads are fixed: re-segmenting the template leaves them.
        qfpBack->segment();
        QCOMPARE(leadTexts(qfpBack->leads), leadTexts(qfp->leads));
        // This image is not wrapped in a Placed, so its tools are deleted by hand before the image
        // goes.
        qDeleteAll(back->measurementTools());
        back->measurementTools().clear();
    }

    // A count read from a file must not decide how many leads are made. Two billion are announced
    // and three are present, so three are read.
    void leadCountFromAFileIsBounded()
    {
        ovPin_old a, b;
        a.rect = QRectF(1, 2, 30, 8);
        a.side = 1;
        b.rect = QRectF(1, 22, 30, 8);
        b.side = 1;
        QDomDocument document;
        // Pin_7 comes after a gap, with numbers 2 to 6 absent, and still counts as the third lead.
        const QDomElement e = elementWith(document, {{QStringLiteral("PinCount"), QStringLiteral("2000000000")},
                                                     {QStringLiteral("Pin_0"), a.toText()},
                                                     {QStringLiteral("Pin_1"), b.toText()},
                                                     {QStringLiteral("Pin_7"), b.toText()},
                                                     {QStringLiteral("ThresholdOffset"), QStringLiteral("0")},
                                                     {QStringLiteral("IsHorizontal"), QStringLiteral("2")}});
        ovb_NSections robot;
        robot.setupAt(QPointF(0, 0));
        robot.fromXml(e.attributes(), e);
        QCOMPARE(robot.leads.size(), 3);
        QCOMPARE(robot.leads.at(0)->toText(), a.toText());
        QCOMPARE(robot.leads.at(1)->toText(), b.toText());
        // With a ThresholdOffset of 0 the range is expected to be 128.
        QCOMPARE(robot.sauvolaRange, 128.0);
        // The attribute was "2", so a number other than 1 also has to read as true.
        QVERIFY(robot.IsHorizontal);
    }

    void templateLeadEditsNeedAnAdministrator()
    {
        Package pkg;
        Placed templ(pkg.draw(), true);
        auto* robot = templ.add(newRobot<ovb_QFP>(RobotQFP, pkg.robot()));
        robot->segment();
        const int before = robot->leads.size();
        const cv::Rect drawn = pkg.lead(3, 2);
        const QPointF centre(drawn.x + drawn.width / 2.0, drawn.y + drawn.height / 2.0);

        // Qt ignores setSelected on an item that is not selectable, so the flag must come first.
        robot->setFlag(QGraphicsItem::ItemIsSelectable, true);
        robot->setSelected(true);
        // With nobody logged in, picking finds no lead and a double click deletes none.
        robot->pickPointAt(centre);
        QVERIFY(!robot->hoveredLead);
        mouse(robot, QEvent::GraphicsSceneMouseDoubleClick, centre);
        QCOMPARE(robot->leads.size(), before);
        ovPin_old* target = leadOver(robot->leads, drawn);
        const QRectF original = target->rect;
        robot->hoveredLead = target; // as if picked: the wheel itself still checks the right
        wheel(robot, 120);
        QCOMPARE(target->rect, original);

        // From here on the same actions are repeated with the right to edit, and now they must
        // work.
        QVERIFY(ovUserDatabase::instance()->logIn(kPassword));
        robot->pickPointAt(centre);
        QCOMPARE(robot->hoveredLead, leadOver(robot->leads, drawn));
        // Picked in its middle, the lead is held as a whole and no side is set. Compare
        // lengthEdgeMovesTheWholeSide, where a pick near the end sets the side.
        QCOMPARE(robot->hoveredSide, 0);
        // The wheel widens the lead across its row; a turn of 0 changes nothing.
        wheel(robot, 120);
        // One notch adds 1 on the left and 1 on the right, so the lead grows by 2 in all; its
        // length is unchanged. One notch back restores it exactly.
        QCOMPARE(target->rect, original.adjusted(-1, 0, 1, 0));
        wheel(robot, 0);
        wheel(robot, -120);
        QCOMPARE(target->rect, original);
        // Dragging the lead moves it along its row only.
        const QRectF was = robot->hoveredLead->rect;
        // The pointer moves by (3, 5), but only the 3 along the row is applied.
        mouse(robot, QEvent::GraphicsSceneMouseMove, centre + QPointF(3, 5), centre);
        QCOMPARE(robot->hoveredLead->rect, was.translated(3, 0));
        // Editing by hand fixes the leads, so a later segment() does not replace them.
        QVERIFY(robot->leadsFixed);
        mouse(robot, QEvent::GraphicsSceneMouseDoubleClick, centre);
        QCOMPARE(robot->leads.size(), before - 1);
        // The deleted lead was the hovered one, so the pointer to it has to be cleared with it.
        QVERIFY(!robot->hoveredLead);
    }

    void leadToolsComeAndGo()
    {
        Package pkg;
        Placed templ(pkg.draw(), true);
        auto* robot = templ.add(newRobot<ovb_QFP>(RobotQFP, pkg.robot()));
        robot->segment();
        // The starting count already includes the robot itself, so the checks below look at the
        // difference: one tool for each lead.
        const int tools = templ.image->measurementTools().size();
        robot->setPinItemsVisible(true);
        QCOMPARE(templ.image->measurementTools().size(), tools + robot->leads.size());
        QList<ovMTBase*> first;
        for (const ovPin_old* lead : robot->leads)
        {
            QVERIFY(lead->rectTool);
            QCOMPARE(lead->rectTool->pointsRectInParent(), lead->rect);
            first << lead->rectTool.data();
        }
        robot->setPinItemsVisible(false);
        QCOMPARE(templ.image->measurementTools().size(), tools);
        robot->setPinItemsVisible(true);
        for (const ovPin_old* lead : robot->leads)
            QVERIFY(lead->rectTool);
        // Deleting a lead takes its tool off the image.
        delete robot->leads.takeLast();
        QCOMPARE(templ.image->measurementTools().size(), tools + robot->leads.size());
    }

    void drawsItsLeadsAndTexts_data()
    {
        QTest::addColumn<bool>("twoSection");
        QTest::addColumn<bool>("ratio");
        QTest::newRow("one section, percent") << false << true;
        QTest::newRow("two sections, values") << true << false;
        QTest::newRow("two sections, percent") << true << true;
    }
    void drawsItsLeadsAndTexts()
    {
        QFETCH(bool, twoSection);
        QFETCH(bool, ratio);
        Package pkg;
        Placed templ(pkg.draw(), true);
        auto* robot = templ.add(newRobot<ovb_QFP>(RobotQFP, pkg.robot()));
        robot->setUse2Section(twoSection);
        robot->IsInspectVolume = true;
        robot->IsUseAreaRatio = robot->IsUseVolumeRatio = ratio;
        robot->leads.first()->area = 0; // a reference never learnt must not break the texts
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));
        QVERIFY(setUseCentralMaskIsShown(robot));
        Placed image(pkg.draw(), false);
        ovb_QFP* copy = inspectCopy(image, robot);
        // Zeroed only after the copy's inspection, so that the painting below really meets a
        // reference of 0.
        copy->leads.first()->area = 0;
        // Both are painted, since one robot sits on a template and the other on a board.
        for (ovb_QFP* r : {robot, copy})
        {
            // The canvas has the size of the image and the painter no transform, so lead
            // coordinates can be used directly as pixel positions.
            QImage canvas(pkg.cols, pkg.rows, QImage::Format_ARGB32);
            canvas.fill(Qt::black);
            QPainter painter(&canvas);
            r->paint(&painter, nullptr, nullptr);
            painter.end();
            // The lead outlines are drawn where the leads are.
            const QRectF lead = r->leads.at(1)->rect;
            // Looks at the middle of the lead's top edge. The canvas was filled with black, so
            // another colour there means something was drawn.
            QVERIFY(canvas.pixelColor(int(lead.center().x()), int(lead.top())) != QColor(Qt::black));
        }
    }

    void lengthEdgeMovesTheWholeSide()
    {
        QVERIFY(ovUserDatabase::instance()->logIn(kPassword));
        Package pkg;
        Placed templ(pkg.draw(), true);
        auto* robot = templ.add(newRobot<ovb_QFP>(RobotQFP, pkg.robot()));
        robot->segment();
        const cv::Rect drawn = pkg.lead(1, 0);
        ovPin_old* lead = leadOver(robot->leads, drawn);
        QVERIFY(lead);
        const double end = lead->rect.right();
        // One pixel inside the right end, at half height: close enough to take hold of the length
        // edge and not the whole lead.
        const QPointF grab(end - 1, lead->rect.center().y());
        robot->pickPointAt(grab);
        QCOMPARE(robot->grabbedEdge, 2);
        QCOMPARE(robot->hoveredSide, 1);
        // Dragging 6 to the left must bring the right end of every lead on side 1 to the same x.
        // If the end was at 100, they all stop at 94. The leads of the other sides are only
        // checked to remain inside the robot.
        mouse(robot, QEvent::GraphicsSceneMouseMove, grab + QPointF(-6, 0), grab);
        for (const ovPin_old* l : robot->leads)
        {
            if (l->side == 1)
                QCOMPARE(l->rect.right(), end - 6);
            QVERIFY(robot->pointsRectInParent().contains(l->rect));
        }
    }

    void nSectionRobotFindsSectionsAndShorts()
    {
        Sections sec;
        Placed templ(sec.draw(), true);
        auto* robot = templ.add(newRobot<ovb_NSections>(RobotNSections, sec.robot()));
        robot->sauvolaRange = 128.0;
        // Set before the clones are made, so that both boards are inspected with it.
        robot->IsInspectSize = true;
        robot->segment();
        QCOMPARE(robot->leads.size(), sec.count);
        QVERIFY(robot->IsHorizontal);
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));
        QCOMPARE(robot->resultText(), QStringLiteral("GOOD"));

        Sections bridged = sec;
        bridged.seed = 9;
        bridged.bridgedToNext.insert(0);
        Placed image(bridged.draw(), false);
        ovb_NSections* copy = inspectCopy(image, robot);
        // Tests the one flag and not the result text, so other defects reported alongside the
        // short do not matter.
        QVERIFY(copy->defectFlags() & DefectShort);
        QCOMPARE(copy->sauvolaRange, 128.0);

        // Made from the undamaged sections, not from the bridged ones, so the absent section is
        // the only defect.
        Sections gap = sec;
        gap.absent.insert(3);
        Placed other(gap.draw(), false);
        ovb_NSections* missing = inspectCopy(other, robot);
        QCOMPARE(missing->resultText(), QStringLiteral("Missing"));
    }
    // A worker measures the leads while the operator deletes one: the measurements are not
    // written onto the leads that remain.
    void leadsEditedDuringAWorkerRun_data()
    {
        QTest::addColumn<bool>("sections");
        QTest::newRow("leaded package") << false;
        QTest::newRow("n sections") << true;
    }
    void leadsEditedDuringAWorkerRun()
    {
        QFETCH(bool, sections);
        Package pkg;
        Sections sec;
        Placed templ(sections ? sec.draw() : pkg.draw(), true);
        // Both kinds are held through the base class, so the same steps run whichever robot the
        // row asks for.
        ovb_QFP* robot = sections ? templ.add(newRobot<ovb_NSections>(RobotNSections, sec.robot()))
                                  : templ.add(newRobot<ovb_QFP>(RobotQFP, pkg.robot()));
        robot->segment();
        // Leaves leads over after one is deleted, so there are still some that stale measurements
        // could be written to.
        QVERIFY(robot->leads.size() > 2);
        ovbInspectionJob job;
        QVERIFY(robot->makeInspectionJob(job));
        QVERIFY(job.compute);
        // Called on the test's own thread; the order is what matters. The job is made and computed
        // with all the leads, one lead goes, and only then is finish() asked to hand over the
        // measurements.
        job.compute();
        delete robot->leads.takeLast();
        // Finishing must refuse, leave no good result behind and name the reason. The check on the
        // message ties the test to the words "leads changed".
        QVERIFY(!job.finish());
        QVERIFY(!robot->isResultGood());
        QVERIFY(robot->inspectionError().contains(QStringLiteral("leads changed")));
    }
};

// The test class with Q_OBJECT is defined in a source file, so the generated moc code is included
// after it; without that the program would not link.
OV_TEST_MAIN(tst_qfprobot)
#include "tst_qfprobot.moc"
