// The robot library stores robots under free names, renames and removes them together with the
// file, and places a stored robot as a new tool of the image.
#include "base/ovUserDatabase.h"
#include "board/engine/ovbRobot.h"
#include "board/panels/ovbLibrary.h"
#include "board/pcb/ovRobotFactory.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "ovLogCatcher.h"
#include "ovTestSupport.h"

#include <QSettings>
#include <QStandardItemModel>
#include <QTest>

#include <memory>

namespace {
// Builds a robot ready to be stored. The factory defaults go in first, so the name, id and
// rectangle set here are not overwritten by them. The caller owns the result, while the panel is
// handed only the raw pointer, so each test keeps the robot alive until slotAddToLibrary() has
// returned.
std::unique_ptr<ovbRobot> robot(int type, const QString& name, int id)
{
    std::unique_ptr<ovbRobot> r(ovRobotFactory::instance()->makeRobot(type));
    ovRobotFactory::applyDefaultsOnce(r.get());
    r->setName(name);
    r->setId(id);
    r->setRect(40, 30, 60, 50, false);
    return r;
}

// Searches top-level items for an exact text match and lists their children in row order. An
// unknown family gives an empty list, so a check for emptiness holds whether the family item is
// gone or merely childless.
QStringList leaves(const ovbLibrary& library, const QString& familyName)
{
    QStringList out;
    for (QStandardItem* f : library.model()->findItems(familyName))
        for (int r = 0; r < f->rowCount(); ++r)
            out << f->child(r)->text();
    return out;
}
} // namespace

class tst_RobotLibrary : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row, so the group counts checked
    // below start from an empty store.
    void init()
    {
        ovRobotFactory::instance();
        ovbLibrary library;
        library.store()->clear();
        // Writes the clearing out at once, so that the panels the tests create later do not read
        // old entries.
        library.store()->sync();
    }

    // A used, empty or nesting name gives way to "<type>-<n>", n from the number of stored
    // robots upwards; alignment tools are never stored.
    void storingChoosesFreeNames()
    {
        ovbLibrary library;
        auto a = robot(RobotBGA, QStringLiteral("U1"), 3);
        library.setSelectedRobot(a.get());
        QCOMPARE(library.currentText(), QStringLiteral("KardoBGAU1, id=3"));
        library.slotAddToLibrary();
        // U1 is taken by the first call, and one robot is stored by now, so the same robot goes in
        // again as KardoBGA-1.
        library.slotAddToLibrary();
        auto b = robot(RobotRing, QString(), 4);
        library.setSelectedRobot(b.get());
        // The name is empty and two robots are stored, which gives KardoRing-2. The number counts
        // robots of all types, not just rings.
        library.slotAddToLibrary();
        // QSettings treats a slash as a group separator, so this name would create a group b
        // inside a. With three robots stored it becomes KardoRing-3 instead.
        auto c = robot(RobotRing, QStringLiteral("a/b"), 5);
        library.setSelectedRobot(c.get());
        library.slotAddToLibrary();
        QCOMPARE(leaves(library, QStringLiteral("KardoBGA")), (QStringList{"U1", "KardoBGA-1"}));
        QCOMPARE(leaves(library, QStringLiteral("KardoRing")), (QStringList{"KardoRing-2", "KardoRing-3"}));
        // childGroups() lists top-level groups only, so four means one group for each stored
        // robot.
        QCOMPARE(library.store()->childGroups().size(), 4);
        QCOMPARE(library.store()->value(QStringLiteral("U1/Type")).toInt(), int(RobotBGA));
        QCOMPARE(library.store()->value(QStringLiteral("U1/TypeName")).toString(), QStringLiteral("KardoBGA"));
        QVERIFY(!library.store()->value(QStringLiteral("U1/RP_0")).toString().isEmpty());

        // The tree is the file's: a new panel shows the same leaves.
        ovbLibrary again;
        QStringList reread = leaves(again, QStringLiteral("KardoBGA"));
        // The order of leaves read back from the file need not be the order of storing, so both
        // sides are compared sorted.
        reread.sort();
        QCOMPARE(reread, (QStringList{"KardoBGA-1", "U1"}));
    }

    void renaming_data()
    {
        // The typed text goes into the leaf; the kept name is what both the leaf and the store
        // must hold afterwards. A refused name leaves "Mine" in place.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("free") << "Big BGA"
                              << "Big BGA";
        QTest::newRow("taken") << "Other"
                               << "Mine";
        QTest::newRow("empty") << ""
                               << "Mine";
        QTest::newRow("nesting") << "x/y"
                                 << "Mine";
    }
    void renaming()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        ovbLibrary library;
        for (const char* name : {"Mine", "Other"})
        {
            auto r = robot(RobotQFP, QString::fromLatin1(name), 1);
            library.setSelectedRobot(r.get());
            library.slotAddToLibrary();
        }
        QVERIFY(library.selectStored(QStringLiteral("Mine")));
        // "Mine" was stored first, so it is child 0 of its family.
        QStandardItem* leaf = library.model()->findItems(QStringLiteral("KardoQFP")).first()->child(0);
        // Read before the rename, so the check below shows that the robot's data moved along with
        // its name.
        const QString anchor = library.store()->value(QStringLiteral("Mine/RP_0")).toString();
        // Setting the text makes the model report an item change, as an edit in the tree does. The
        // panel has to answer within this call, because the next line already expects a refused
        // name to be reverted.
        leaf->setText(typed);
        QCOMPARE(leaf->text(), kept);
        QCOMPARE(library.store()->value(kept + QStringLiteral("/RP_0")).toString(), anchor);
        // A rename that copied the group but left "Mine" behind would give three groups here.
        QCOMPARE(library.store()->childGroups().size(), 2);
        QVERIFY(library.store()->childGroups().contains(QStringLiteral("Other")));
    }

    // Placing makes a new robot of the stored type with the stored parameters, a fresh id, and
    // its first point 10 px down and right of the stored one; a family item places nothing.
    void placingAndRemoving()
    {
        // Declared before the panel, so it is destroyed after it and the panel's image pointer
        // stays valid throughout.
        ovImage image(cv::Mat(200, 200, CV_8UC1, cv::Scalar(128)), QStringLiteral("board"));
        ovbLibrary library;
        auto stored = robot(RobotRect, QStringLiteral("R"), 42);
        // One value is set as a member and the other through the property system, so both routes
        // must survive storing and placing.
        stored->ParaLandAreaMin = {77};
        stored->setProperty("BoundaryOffset", 9);
        library.setSelectedRobot(stored.get());
        library.slotAddToLibrary();
        library.slotSetProcessingImage(&image);

        // Top-level row 0 is the family item, not a stored robot.
        library.treeView()->selectionModel()->select(library.model()->item(0)->index(),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        library.slotAddRobot();
        QVERIFY(image.measurementTools().isEmpty());

        QVERIFY(library.selectStored(QStringLiteral("R")));
        library.slotAddRobot();
        QCOMPARE(image.measurementTools().size(), 1);
        auto* placed = qobject_cast<ovbRobot*>(image.measurementTools().first());
        QVERIFY(placed);
        QCOMPARE(placed->typeId(), int(RobotRect));
        QVERIFY(placed->id() != 42); // the image's own numbering, not the stored "ID"
        QCOMPARE(placed->ParaLandAreaMin.value(0), 77);
        QCOMPARE(placed->property("BoundaryOffset").toInt(), 9);
        const QStringList anchor = library.store()->value(QStringLiteral("R/RP_0")).toString().split(QLatin1Char('_'));
        // The first two parts of the text, split at underscores, are compared as x and y. A
        // missing part reads as 0 on both sides and still fails, since a difference of 10 is
        // required.
        const QStringList moved = placed->toAttributes().value(QStringLiteral("RP_0")).value.split(QLatin1Char('_'));
        QCOMPARE(moved.value(0).toDouble(), anchor.value(0).toDouble() + 10);
        QCOMPARE(moved.value(1).toDouble(), anchor.value(1).toDouble() + 10);

        // On a template without an administrator nothing is placed.
        ovUserDatabase::instance()->logOut();
        image.markAsTemplate();
        {
            // The catcher lives only in this block, so it sees just the message of this one
            // attempt.
            ovLogCatcher log;
            library.slotAddRobot();
            QVERIFY(log.has(QStringLiteral("Template is Locked."), 2));
        }
        QCOMPARE(image.measurementTools().size(), 1);

        // "R" is still the selected leaf from selectStored() above, so this removes it from both
        // store and tree.
        library.slotRemoveItem();
        QVERIFY(library.store()->childGroups().isEmpty());
        QVERIFY(leaves(library, QStringLiteral("KardoRectangle")).isEmpty());
        // With the leaf gone there is nothing stored to place, and the count stays at one.
        library.slotAddRobot();
        QCOMPARE(image.measurementTools().size(), 1);
        // Deleting the tools leaves dangling pointers in the list, so it is emptied straight
        // afterwards, before the image goes away.
        qDeleteAll(image.measurementTools());
        image.measurementTools().clear();
    }
};

OV_TEST_MAIN(tst_RobotLibrary)
#include "tst_robotlibrary.moc"
