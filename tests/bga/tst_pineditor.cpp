// The pin editor: columns following the pins' checks, display and edit values, edits applied
// to ticked pins, numeric edits and sorting, the template lock, and the tool buttons.

#include "board/engine/ovPin.h"
#include "board/engine/ovPinEditor.h"
#include "board/engine/ovPinManager.h"
#include "board/pintools/ovb_BGA.h"
#include "base/ovUserDatabase.h"
#include "image/ovImage.h"
#include "ovTestSupport.h"

#include <QSettings>
#include <QTableView>
#include <QtTest>

namespace {
// initTestCase() stores the hash of this text and templatePinsNeedAnAdministrator() logs in with
// the text itself, so both must go on using the same constant.
const QString kPassword = QStringLiteral("bga-pass");

// Returns the robot's whole pin list, not just the new pins. The tests call it once on a fresh
// robot, so it holds count pins and pins.at(i) carries number i + 1.
QList<ovPin*> makePins(ovMTBase* robot, int count)
{
    for (int i = 0; i < count; ++i)
        ovPinManager::instance()->createPin(robot);
    return ovPinManager::pinsOf(robot);
}

// indexOf() gives -1 for a column that is not shown. A test must therefore switch on the check
// behind a column and call setPins() before it looks the column up.
int columnOf(const ovPinItemModel& model, const QString& name)
{
    return model.columnNames().indexOf(name);
}
} // namespace

// Each test builds its own robot and pins on the stack. What they share is the stored password
// hash and the login state of the database singleton, so a test that logs in must log out again.
class tst_pineditor : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots, so the hash is in place before a test calls
    // logIn().
    void initTestCase()
    {
        ovUserDatabase::setHashIterations(1000);
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ORVI"),
                        QStringLiteral("ORVI_UserDatabase"));
        store.setValue(QStringLiteral("password_hash"), ovUserDatabase::hashPassword(kPassword, 1000));
        // sync() writes the hash out at once instead of leaving it to a later flush by QSettings.
        store.sync();
    }

    // Each row names the switches to turn on, whether a robot is passed to setPins(), and the
    // exact columns expected, in their order.
    void columns_data()
    {
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<bool>("withRobot");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("no checks") << QStringList() << true << QStringList({"ID", "Name"});
        // ID and Name depend on the robot: without one and without checks there is no column at
        // all.
        QTest::newRow("no robot, no checks") << QStringList() << false << QStringList();
        QTest::newRow("area with base") << QStringList({"CheckArea", "UseBaseArea"}) << true
                                        << QStringList({"ID", "Name", "Area", "Area[base]", "Area[min]", "Area[max]"});
        QTest::newRow("area and volume") << QStringList({"CheckArea", "UseBaseArea", "CheckVolume"}) << true
                                         << QStringList({"ID", "Name", "Area", "Area[base]", "Area[min]", "Area[max]",
                                                         "Volume", "Volume[base]", "Volume[min]", "Volume[max]"});
        // CheckVolume alone brings four columns, Volume[base] among them, with no separate switch
        // for the base value.
        QTest::newRow("height with base")
            << QStringList({"CheckSolderHeight", "UseSolderBaseHeight", "CheckVolume"}) << true
            << QStringList({"ID", "Name", "Height", "Height[base]", "Height[offset]", "H[min offset]", "H[max offset]",
                            "Volume", "Volume[base]", "Volume[min]", "Volume[max]"});
        // Checks still bring their columns without a robot; just ID and Name are gone. CheckShort
        // adds one column and CheckBounding three.
        QTest::newRow("short and boundary") << QStringList({"CheckShort", "CheckBounding"}) << false
                                            << QStringList({"Short", "Boundary", "Boundary[W]", "Boundary[H]"});
    }
    void columns()
    {
        QFETCH(QStringList, switches);
        QFETCH(bool, withRobot);
        QFETCH(QStringList, columns);
        ovb_BGA robot;
        QList<ovPin*> pins = makePins(&robot, 2);
        // Any pin with the switch shows the column.
        for (const QString& name : switches)
            pins.at(1)->setProperty(name.toLatin1().constData(), true);
        ovPinItemModel model;
        model.setPins(pins, withRobot ? &robot : nullptr);
        QCOMPARE(model.columnNames(), columns);
        // Rows count pins, whatever the columns: two rows are expected even in the case whose
        // column list is empty.
        QCOMPARE(model.rowCount(), 2);
        for (int c = 0; c < columns.size(); ++c)
            QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), columns.at(c));
    }

    // Shows one measured area first as pixels, then as a ratio. The second argument of
    // setAreaSize() picks the value: 0 is the measured area, 1 the reference it is divided by, and
    // 2, used in a later test, the base area.
    void areaDisplay()
    {
        ovb_BGA robot;
        QList<ovPin*> pins = makePins(&robot, 1);
        ovPin* pin = pins.at(0);
        pin->setCheckArea(true);
        pin->setAreaSize(123.4, 0);
        pin->setAreaMin(50);
        pin->setAreaCompare(0);
        robot.IsUseAreaRatio = false;
        ovPinItemModel model;
        model.setPins(pins, &robot);
        const int area = columnOf(model, "Area");
        QCOMPARE(model.index(0, area).data().toString(), QString::fromUtf8("123.4 px\xc2\xb2"));
        QCOMPARE(model.index(0, columnOf(model, "Area[min]")).data().toString(), QStringLiteral("50.0 %"));
        // No second setPins() follows, so the model must read the flag and the pin's values each
        // time a cell is asked for.
        robot.IsUseAreaRatio = true;
        pin->setAreaSize(150, 1);
        // 123.4 / 150 = 0.82267, shown with two decimals as 82.27 %.
        QCOMPARE(model.index(0, area).data().toString(), QStringLiteral("82.27 %"));
        // The edit role gives the bare pixel number, without unit and not as a ratio, even while
        // the display shows a percentage.
        QCOMPARE(model.index(0, area).data(Qt::EditRole).toString(), QStringLiteral("123.4"));
        QCOMPARE(model.index(0, area).flags() & Qt::ItemIsEditable, Qt::ItemFlags());
        // 132 is Qt::AlignCenter (4 horizontal + 128 vertical). The alignment is the same for
        // every cell, so even an invalid index gets it.
        QCOMPARE(model.data(QModelIndex(), Qt::TextAlignmentRole).toInt(), 132);
        QCOMPARE(model.index(0, 0).flags() & Qt::ItemIsUserCheckable, Qt::ItemIsUserCheckable);
    }

    // An edit goes to the edited pin and to all ticked pins. Rows 1 to 3 are ticked here, rows 0
    // and 4 are not, so each edit below must leave one of those two untouched.
    void editsReachTickedPins()
    {
        ovb_BGA robot;
        QList<ovPin*> pins = makePins(&robot, 5);
        for (ovPin* pin : pins)
        {
            pin->setCheckArea(true);
            pin->setUseBaseArea(true);
        }
        ovPinItemModel model;
        model.setPins(pins, &robot);
        QSignalSpy update(&model, &ovPinItemModel::sigUpdate);
        for (int row : {1, 2, 3})
            QVERIFY(model.setData(model.index(row, 0), Qt::Checked, Qt::CheckStateRole));
        // Each tick sends sigUpdate once.
        QCOMPARE(update.count(), 3);

        // The edited row 0 is not ticked itself, yet it gets 42.5 together with rows 1 to 3. Row 4
        // keeps 0.
        QVERIFY(model.setData(model.index(0, columnOf(model, "Area[min]")), QStringLiteral("42.5")));
        QCOMPARE(pins.at(0)->areaMin(), 42.5);
        QCOMPARE(pins.at(1)->areaMin(), 42.5);
        QCOMPARE(pins.at(3)->areaMin(), 42.5);
        QCOMPARE(pins.at(4)->areaMin(), 0.0);

        QVERIFY(model.setData(model.index(4, columnOf(model, "Area[base]")), QStringLiteral("77")));
        QCOMPARE(pins.at(4)->areaSize(2), 77.0);
        QCOMPARE(pins.at(2)->areaSize(2), 77.0);
        QCOMPARE(pins.at(0)->areaSize(2), 0.0);
        // A base value is also stored on the robot, not only on the pins.
        QCOMPARE(robot.property("AreaBaseSize").toDouble(), 77.0);

        // Measured values are not edited.
        QVERIFY(!model.setData(model.index(0, columnOf(model, "Area")), QStringLiteral("5")));
        QVERIFY(!model.setData(model.index(0, 0), 9));
        QCOMPARE(pins.at(0)->id(), 1);
    }

    // Numeric cells take a number as text or as a value. Only pin 0 has the checks, but columns
    // belong to the whole model, so row 1 has Boundary cells to edit too.
    void numbersAreRealAndCheckedText()
    {
        ovb_BGA robot;
        QList<ovPin*> pins = makePins(&robot, 2);
        pins.at(0)->setCheckSolderHeight(true);
        pins.at(0)->setCheckBounding(true);
        ovPinItemModel model;
        model.setPins(pins, &robot);
        QSignalSpy update(&model, &ovPinItemModel::sigUpdate);
        const int offset = columnOf(model, "Height[offset]");
        QVERIFY(model.setData(model.index(0, offset), QStringLiteral("12.5")));
        QCOMPARE(pins.at(0)->solderBKReference(), 12.5);
        QCOMPARE(robot.property("HeightReference").toDouble(), 12.5);
        // A text that is no number is refused instead of becoming 0.
        QVERIFY(!model.setData(model.index(0, offset), QStringLiteral("abc")));
        QCOMPARE(pins.at(0)->solderBKReference(), 12.5);

        QVERIFY(model.setData(model.index(1, columnOf(model, "Boundary[W]")), 4));
        QCOMPARE(pins.at(1)->boundingWidth(), 4);
        // Two edits were accepted and one refused, yet the count is 1: not every accepted edit
        // sends sigUpdate, so listeners can't count edits by it.
        QCOMPARE(update.count(), 1);
        // A negative size is accepted, since setData() returns true, but it is stored as 0.
        QVERIFY(model.setData(model.index(1, columnOf(model, "Boundary[H]")), -3));
        QCOMPARE(pins.at(1)->boundingHeight(), 0);
    }

    void templatePinsNeedAnAdministrator()
    {
        ovImage templ(cv::Mat(20, 20, CV_8UC1, cv::Scalar(100)), QStringLiteral("t"));
        templ.markAsTemplate();
        ovb_BGA robot;
        // The image is set before the pins are made, because createPin() gives a pin the image
        // type of its robot at that moment.
        robot.setImage(&templ);
        QList<ovPin*> pins = makePins(&robot, 1);
        pins.at(0)->setCheckArea(true);
        ovPinItemModel model;
        model.setPins(pins, &robot);
        const QModelIndex cell = model.index(0, columnOf(model, "Area[max]"));
        // The login state lives in a singleton, so the test sets it explicitly instead of relying
        // on what ran before.
        ovUserDatabase::instance()->logOut();
        QVERIFY(!model.setData(cell, QStringLiteral("300")));
        QCOMPARE(pins.at(0)->areaMax(), 0.0);
        QVERIFY(ovUserDatabase::instance()->logIn(kPassword));
        // The same index works after the login without loading the pins again: the lock is checked
        // at each edit, not when the pins are set.
        QVERIFY(model.setData(cell, QStringLiteral("300")));
        QCOMPARE(pins.at(0)->areaMax(), 300.0);
        ovUserDatabase::instance()->logOut();
        // Detaches the robot from the local image before both go out of scope.
        robot.setImage(nullptr);
    }

    // The limits are chosen so that text and number order differ: as texts "100.0" < "20.0" <
    // "3.5" would give pins 1, 2, 3, while by value the order is 3, 2, 1.
    void sortsNumbersByValue()
    {
        ovb_BGA robot;
        QList<ovPin*> pins = makePins(&robot, 3);
        const double limits[] = {100.0, 20.0, 3.5};
        for (int i = 0; i < 3; ++i)
        {
            pins.at(i)->setCheckArea(true);
            pins.at(i)->setAreaMin(limits[i]);
        }
        ovPinEditor editor;
        editor.setPins(pins, &robot);
        editor.proxy()->sort(columnOf(*editor.model(), "Area[min]"), Qt::AscendingOrder);
        QCOMPARE(editor.proxy()->index(0, 0).data().toInt(), 3);
        QCOMPARE(editor.proxy()->index(1, 0).data().toInt(), 2);
        QCOMPARE(editor.proxy()->index(2, 0).data().toInt(), 1);
    }

    // Follows the tool buttons and the view's selection down to the pins' "Checked" and
    // "Selection" properties. "Checked" holds Qt check states: 2 is ticked, 0 is not.
    void dockButtonsAndSelection()
    {
        ovb_BGA robot;
        QList<ovPin*> pins = makePins(&robot, 3);
        ovPinEditor editor;
        QCOMPARE(editor.windowTitle(), QStringLiteral("BGA Pin Editor"));
        editor.setPins(pins, &robot);
        QSignalSpy update(&editor, &ovPinEditor::sigUpdate);

        editor.slotSelectAll();
        for (ovPin* pin : pins)
            QCOMPARE(pin->property("Checked").toInt(), 2);
        // All pins are ticked at this point, so inverting must untick every one.
        editor.slotInvertSelection();
        for (ovPin* pin : pins)
            QCOMPARE(pin->property("Checked").toInt(), 0);
        // A lower bound, as the two slots may send more than one signal each.
        QVERIFY(update.count() >= 2);

        // Selecting the ID cell ticks and marks; another column only marks.
        QItemSelectionModel* selection = editor.view()->selectionModel();
        // The view sorts its rows; find them by the pin numbers they show.
        auto rowOf = [&editor](int id) {
            for (int row = 0; row < editor.proxy()->rowCount(); ++row)
                if (editor.proxy()->index(row, 0).data().toInt() == id)
                    return row;
            return -1;
        };
        // The indexes must come from the proxy, since that is the model behind the view's
        // selection. The Select flag adds to the selection, so pin 2 stays marked when pin 3
        // follows.
        selection->select(editor.proxy()->index(rowOf(2), 0), QItemSelectionModel::Select);
        QCOMPARE(pins.at(1)->property("Selection").toBool(), true);
        QCOMPARE(pins.at(1)->property("Checked").toInt(), 2);
        selection->select(editor.proxy()->index(rowOf(3), 1), QItemSelectionModel::Select);
        QCOMPARE(pins.at(2)->property("Selection").toBool(), true);
        QCOMPARE(pins.at(2)->property("Checked").toInt(), 0);
        editor.slotClearSelection();
        QCOMPARE(pins.at(1)->property("Selection").toBool(), false);
        QCOMPARE(pins.at(1)->property("Checked").toInt(), 0);

        // Loading again clears every mark.
        pins.at(0)->setProperty("Checked", 2);
        // The same pins are loaded a second time, so the tick must be cleared even when nothing in
        // the list has changed.
        editor.setPins(pins, &robot);
        QCOMPARE(pins.at(0)->property("Checked").toInt(), 0);
    }
};

// A class with Q_OBJECT that is defined in a .cpp file needs its generated .moc file included
// after it, as below.
OV_TEST_MAIN(tst_pineditor)
#include "tst_pineditor.moc"
