// A picture refused for lack of memory, as the user meets it at the window and as a line meets it:
// the user opened it and is told in a warning box what it needed and what to do, in one unit, and
// the image list keeps pointing at the picture the view still shows; a line's request is answered
// that memory is short and leaves no box behind on a machine nobody watches.
#include "windowRoad.h"

#include "ovMemoryGuard.h"
#include "ovRemoteLine.h"

#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "database/ovLibraryPeers.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"
#include "platform/ovRemoteProtocol.h"

#include <QMessageBox>
#include <QTreeWidget>

namespace {
const char* const kGuardKey = "OVSETTING_MemoryGuardKB";

// The window's own peers, with the program's memory as the image manager weighs it held by the
// test: the guard's decisions then follow the case, not what the allocator happens to give back
// to the system on a busy machine.
class HeldMemoryPeers : public ovLibraryPeers
{
public:
    int heldKB = -1;
    int processMemoryKB() const override { return heldKB >= 0 ? heldKB : ovLibraryPeers::processMemoryKB(); }
};

// Every message box that shows while the catcher lives, closed as soon as it is seen; modal boxes
// are found as the active modal widget, so no window needs the focus.
class BoxCatcher
{
public:
    BoxCatcher()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { closeShown(); });
        m_timer.start();
    }
    ~BoxCatcher() { closeShown(); }

    struct Box
    {
        QString title;
        QString text;
        bool modal = false;
    };
    QList<Box> boxes;

    void closeShown()
    {
        QList<QMessageBox*> shown;
        if (auto* modal = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            shown << modal;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible() && !shown.contains(box))
                shown << box;
        for (QMessageBox* box : shown)
        {
            boxes.append({box->windowTitle(), box->text(), box->isModal() || QApplication::activeModalWidget() == box});
            box->done(QMessageBox::Ok);
            box->close();
        }
    }

private:
    QTimer m_timer;
};

QTreeWidget* imageTree()
{
    auto* dock = road::named<QDockWidget>(QStringLiteral("ovDock_Images"));
    return dock ? dock->findChild<QTreeWidget*>() : nullptr;
}

// The names of the rows the image list highlights.
QStringList highlightedRows()
{
    QStringList names;
    if (QTreeWidget* tree = imageTree())
        for (QTreeWidgetItem* item : tree->selectedItems())
            names << item->text(0);
    return names;
}
} // namespace

class tst_memorybox : public QObject
{
    Q_OBJECT
    QString m_folder;
    ovTest::RemoteLine m_line;

    HeldMemoryPeers* m_peers = nullptr;

    // 3000 x 3000 at 16 bits needs some 70 MB to be shown: more than the whole of this guard, so
    // it is refused from its header, before anything is decoded, whatever else the program holds.
    static constexpr int kSmallGuardKB = 64 * 1024;
    void guardBelowTheLargePicture()
    {
        ovSettings::instance()->setValue(QLatin1String(kGuardKey), kSmallGuardKB);
        m_peers->heldKB = kSmallGuardKB / 2;
    }
    void looseGuard()
    {
        ovSettings::instance()->remove(QLatin1String(kGuardKey));
        if (m_peers)
            m_peers->heldKB = -1;
    }

private slots:
    void initTestCase()
    {
        // About memory: the guard as shipped where a test sets none.
        ovTest::guardAsShipped();
        QVERIFY(m_line.open());
        m_line.serveFromSettings();
        QVERIFY(QTest::qWaitForWindowExposed(road::startWindowWithDocks()));
        m_peers = new HeldMemoryPeers;
        ovCore_ImageManager::instance()->setPeers(m_peers);
        m_folder = ovTest::makeTempFolder(QStringLiteral("memorybox"));
    }

    void cleanup() { looseGuard(); }

    // File > Load Images of a picture that no longer fits: one box with the warning's words, the
    // view and the list stay on the picture shown before.
    void windowImportIsRefusedInABox()
    {
        const QString small =
            road::writePicture(m_folder, QStringLiteral("shown first.png"), ovTest::makeRamp(64, 64, CV_8UC1, 0, 255));
        const QString large = road::writePicture(m_folder, QStringLiteral("too large.png"),
                                                 ovTest::makeRamp(3000, 3000, CV_16UC1, 0, 60000));
        QVERIFY(!small.isEmpty() && !large.isEmpty());
        road::importImage(small);
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        QTRY_VERIFY(manager->processingImage() && manager->processingImage()->fullPath() == small);
        const QString shownName = manager->processingImage()->name();
        QCOMPARE(highlightedRows(), QStringList(shownName));

        guardBelowTheLargePicture();
        BoxCatcher catcher;
        road::importImage(large);
        QTRY_COMPARE(catcher.boxes.size(), 1);
        const BoxCatcher::Box box = catcher.boxes.first();
        QCOMPARE(box.title, QStringLiteral("Image load failed"));
        QVERIFY2(box.text.startsWith(QStringLiteral("Remove images (Memory usage : ")), qPrintable(box.text));
        QVERIFY2(box.text.contains(QStringLiteral("3000 x 3000")) || !box.text.contains(QLatin1Char('\n')),
                 qPrintable(box.text));
        // One unit throughout, the box and the status line alike.
        QVERIFY2(!box.text.contains(QStringLiteral(" MB")), qPrintable(box.text));
        QVERIFY2(!road::statusText().contains(QStringLiteral(" MB")), qPrintable(road::statusText()));
        QTest::qWait(100);
        QCOMPARE(catcher.boxes.size(), 1);

        // The view still shows the picture before, and the list says so.
        QCOMPARE(manager->processingImage()->fullPath(), small);
        QCOMPARE(highlightedRows(), QStringList(shownName));
        QTreeWidgetItem* current = imageTree()->currentItem();
        QVERIFY(current);
        QCOMPARE(current->text(0), shownName);
        for (ovImage* image : manager->allImages())
            QCOMPARE(image->isSelected(), image->fullPath() == small);
    }

    // The same pictures asked for by a line: whatever memory refuses, no box is left behind on a
    // machine nobody watches. Memory above the guard only keeps the picture from being shown: it
    // is listed for the line, and the reply names it. A picture that never fits below the guard
    // is refused, and the line is told memory is short.
    void requestIsAnsweredWithoutABox_data()
    {
        QTest::addColumn<bool>("aboveGuard");
        QTest::addColumn<int>("result");
        QTest::newRow("memory above the guard: listed, not shown") << true << int(ovRemote::Success);
        QTest::newRow("more than the whole guard: refused") << false << int(ovRemote::ErrMemory);
    }
    void requestIsAnsweredWithoutABox()
    {
        QFETCH(bool, aboveGuard);
        QFETCH(int, result);
        const QString large = road::writePicture(m_folder, QStringLiteral("line board %1.png").arg(aboveGuard),
                                                 ovTest::makeRamp(3000, 3000, CV_16UC1, 0, 60000));
        QVERIFY(!large.isEmpty());
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        if (aboveGuard)
            m_peers->heldKB = ovCore_ImageManager::memoryGuardKB() + 1024;
        else
            guardBelowTheLargePicture();
        BoxCatcher catcher;
        bool answered = false;
        const ovRemote::Reply reply = m_line.request(ovRemote::AddImage, large, 60000, &answered);
        QVERIFY(answered);
        QCOMPARE(int(reply.result), result);
        bool listed = false;
        for (const ovImage* image : manager->allImages())
            listed = listed || image->fullPath() == large;
        QCOMPARE(listed, aboveGuard);
        if (aboveGuard)
            QVERIFY2(!reply.text.isEmpty(), "the reply names the image it added");
        QVERIFY(manager->processingImage() == nullptr || manager->processingImage()->fullPath() != large);
        QTest::qWait(100);
        catcher.closeShown();
        QStringList texts;
        for (const BoxCatcher::Box& box : catcher.boxes)
            texts << box.title + QLatin1Char('|') + box.text;
        QVERIFY2(catcher.boxes.isEmpty(), qPrintable(texts.join(QLatin1Char('\n'))));
    }
};

OV_TEST_MAIN(tst_memorybox)
#include "tst_memorybox.moc"
