/*
 * Drives the assistant that offers the images of a folder for opening, and the manager that
 * creates, reuses and removes it. The fixture puts the display framework in a window and fills two
 * folders once; each test then asks for an assistant through show() and works its widgets, signals
 * and count step directly. The assistant manager and the image manager are singletons that outlive
 * each test, so cleanup() has to empty both before the next one starts.
 */
#include "ovTestSupport.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "shell/ovAssistantManager.h"
#include "shell/ovAssistant_ImageLoading.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"

#include <QVBoxLayout>

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

namespace {
// The folder is created on demand. Returns the path even if saving failed, so a failure shows up
// only in the tests that use the file.
QString writePng(const QString& path)
{
    QImage image(20, 10, QImage::Format_Grayscale8);
    image.fill(100);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The format is passed explicitly because QImage would otherwise choose it by suffix: c.Tif
    // and z.jpg therefore hold PNG data under another extension.
    image.save(path, "PNG");
    return path;
}

QStringList listed(ovAssistant_ImageLoading* assistant)
{
    QStringList names;
    for (int i = 0; i < assistant->listWidget->count(); ++i)
        names.append(assistant->listWidget->item(i)->text());
    // Sorting makes the comparisons independent of the widget's own order. The sort is
    // case-sensitive, so "B.PNG" comes before "a.png" in the expected lists.
    names.sort();
    return names;
}

// Left unsorted and with duplicates kept: the tests read the order of opening from it, and whether
// one path is open twice.
QStringList openPaths()
{
    QStringList paths;
    for (ovImage* image : ovCore_ImageManager::instance()->allImages())
        paths.append(image->fullPath());
    return paths;
}
} // namespace

class tst_assistants : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void listsOnlyImageFiles();
    void oneAssistantFollowsTheLastFolder();
    void countdownRemovesIt();
    void clickKeepsItAndOpensAgain();
    void loadAllSkipsOpenNames();
    void cancelRemovesIt();

private:
    ovAssistant_ImageLoading* show(const QString& folder);

    QWidget m_window;
    QString m_first;
    QString m_second;
};

void tst_assistants::initTestCase()
{
    // The image area the assistant sits on.
    auto* layout = new QVBoxLayout(&m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ovCore_DisplayFramework::instance());
    m_window.resize(800, 600);
    m_window.show();
    // The position check in listsOnlyImageFiles() compares real geometry, so the window has to be
    // on screen and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));

    m_first = ovTest::makeTempFolder("first");
    writePng(m_first + "/a.png");
    writePng(m_first + "/B.PNG");
    writePng(m_first + "/c.Tif");
    ovTest::writeFile(m_first + "/d.raw", QByteArray(200, '\0'));
    ovTest::writeFile(m_first + "/notes.txt", "text");
    ovTest::writeFile(m_first + "/noext", "x");
    // A folder and a link with image suffixes, to show that the suffix alone does not get an entry
    // listed.
    QDir().mkpath(m_first + "/folder.png");
    QFile::link(m_first + "/a.png", m_first + "/link.png");
    m_second = ovTest::makeTempFolder("second");
    // The same file name as in the first folder on purpose: loadAllSkipsOpenNames() depends on the
    // clash.
    writePng(m_second + "/a.png");
    writePng(m_second + "/z.jpg");
}

void tst_assistants::cleanup()
{
    for (ovAssistantBase* assistant : ovAssistantManager::instance()->assistants())
        emit assistant->sigQuit();
    // Removal may need the event loop, so this polls. The images are closed only once no assistant
    // is left.
    QTRY_VERIFY(ovAssistantManager::instance()->assistants().isEmpty());
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
}

// Gives null unless exactly one assistant exists and it is of the image-loading kind, so the
// caller's QVERIFY also catches a second assistant left beside the first.
ovAssistant_ImageLoading* tst_assistants::show(const QString& folder)
{
    ovAssistantManager::instance()->showImageLoadingAssistant(folder);
    const QList<ovAssistantBase*> assistants = ovAssistantManager::instance()->assistants();
    if (assistants.size() != 1)
        return nullptr;
    return qobject_cast<ovAssistant_ImageLoading*>(assistants.first());
}

void tst_assistants::listsOnlyImageFiles()
{
    ovAssistant_ImageLoading* assistant = show(m_first);
    QVERIFY(assistant);
    QCOMPARE(assistant->assistantName(), QStringLiteral("ImageLoadingAssistant"));
    // Capital extensions count; folders, links and other files never do.
    QCOMPARE(listed(assistant), QStringList({"B.PNG", "a.png", "c.Tif", "d.raw"}));
    QCOMPARE(assistant->btn_cancel->text(), QStringLiteral("Cancel (in 10 secs)"));
    QCOMPARE(assistant->btn_loadAll->text(), QStringLiteral("Load All Other Images"));
    QVERIFY(assistant->isVisible());

    // Over the active view's top-right corner.
    ovGraphicsView* view = ovCore_DisplayFramework::instance()->activeView();
    QCOMPARE(assistant->parentWidget(), view);
    // QRect::right() is left + width - 1. For a view frame spanning x 0 to 799 and an assistant
    // 200 wide, the expected x is 799 - 200 - 5 = 594.
    QCOMPARE(assistant->frameGeometry().x(), view->frameGeometry().right() - assistant->frameGeometry().width() - 5);
    QCOMPARE(assistant->frameGeometry().y(), 3);
}

void tst_assistants::oneAssistantFollowsTheLastFolder()
{
    ovAssistant_ImageLoading* first = show(m_first);
    QVERIFY(first);
    // The count step is called by hand to avoid waiting for real seconds: two steps take 10 down
    // to 8.
    first->slotCount();
    first->slotCount();
    QCOMPARE(first->secondsLeft(), 8);
    ovAssistant_ImageLoading* second = show(m_second);
    // The second request reuses the same object: its list and folder are replaced and the
    // countdown starts again from 10.
    QCOMPARE(second, first);
    QCOMPARE(listed(second), QStringList({"a.png", "z.jpg"}));
    QCOMPARE(second->folder(), m_second);
    QCOMPARE(second->secondsLeft(), 10);
    QVERIFY(second->isCountingDown());
}

void tst_assistants::countdownRemovesIt()
{
    ovAssistant_ImageLoading* assistant = show(m_first);
    QVERIFY(assistant);
    // Becomes null when the assistant is deleted, which the raw pointer could not tell.
    QPointer<ovAssistant_ImageLoading> guard(assistant);
    QSignalSpy quit(assistant, &ovAssistantBase::sigQuit);
    assistant->slotCount();
    QCOMPARE(assistant->btn_cancel->text(), QStringLiteral("Cancel (in 9 secs)"));
    // With the step above this makes nine, leaving one second: the assistant must still be there.
    // The tenth step below emits sigQuit.
    for (int i = 0; i < 8; ++i)
        assistant->slotCount();
    QCOMPARE(quit.count(), 0);
    QVERIFY(guard);
    assistant->slotCount();
    QCOMPARE(quit.count(), 1);
    // Taken off the list at once, deleted once its signal has been delivered.
    QVERIFY(ovAssistantManager::instance()->assistants().isEmpty());
    QTRY_VERIFY(!guard);
}

void tst_assistants::clickKeepsItAndOpensAgain()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->importImageFiles({m_first + "/a.png"});
    QCOMPARE(openPaths(), QStringList{m_first + "/a.png"});

    ovAssistant_ImageLoading* assistant = show(m_first);
    QVERIFY(assistant);
    const QList<QListWidgetItem*> items = assistant->listWidget->findItems("a.png", Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    // Emitting the list's own signal stands for a click without needing the item's position on
    // screen.
    emit assistant->listWidget->itemClicked(items.first());
    QCOMPARE(assistant->btn_cancel->text(), QStringLiteral("Cancel"));
    QVERIFY(!assistant->isCountingDown());
    // Opened again as a new image although that path is open.
    QCOMPARE(openPaths(), QStringList({m_first + "/a.png", m_first + "/a.png"}));

    // A later request refills the list without starting a countdown.
    QCOMPARE(show(m_second), assistant);
    QCOMPARE(listed(assistant), QStringList({"a.png", "z.jpg"}));
    QVERIFY(!assistant->isCountingDown());
    QCOMPARE(assistant->btn_cancel->text(), QStringLiteral("Cancel"));
}

void tst_assistants::loadAllSkipsOpenNames()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // a.png is open from the first folder: the second folder's a.png counts as open too.
    manager->importImageFiles({m_first + "/a.png"});
    ovAssistant_ImageLoading* assistant = show(m_second);
    QVERIFY(assistant);
    assistant->btn_loadAll->click();
    QCOMPARE(openPaths(), QStringList({m_first + "/a.png", m_second + "/z.jpg"}));
    // Loading all leaves the countdown running, whereas clicking a single item stops it.
    QVERIFY(assistant->isCountingDown());
    QCOMPARE(ovAssistantManager::instance()->assistants().size(), 1);

    // Everything open already: nothing more is loaded.
    assistant->btn_loadAll->click();
    QCOMPARE(openPaths().size(), 2);

    // A click still opens the file of the same name.
    emit assistant->listWidget->itemClicked(assistant->listWidget->findItems("a.png", Qt::MatchExactly).first());
    // The newest image comes last in the manager's list, so last() is the one the click opened.
    QCOMPARE(openPaths().last(), m_second + "/a.png");
}

void tst_assistants::cancelRemovesIt()
{
    ovAssistant_ImageLoading* assistant = show(m_first);
    QVERIFY(assistant);
    QPointer<ovAssistant_ImageLoading> guard(assistant);
    assistant->btn_cancel->click();
    QVERIFY(ovAssistantManager::instance()->assistants().isEmpty());
    // The assistant leaves the manager's list during the click, but the object itself goes later,
    // once events are processed.
    QTRY_VERIFY(!guard);
    // The next request makes a fresh one.
    ovAssistant_ImageLoading* again = show(m_first);
    QVERIFY(again);
    QVERIFY(again->isCountingDown());
}

OV_TEST_MAIN(tst_assistants)
#include "tst_assistants.moc"
