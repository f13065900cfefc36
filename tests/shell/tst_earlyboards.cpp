// The first boards of a session, as a line and an operator meet them at once: the line adds the
// tutorial's bad and good boards with the tutorial's template while the template library is
// listed again, and the operator opens the PCB tab, the tool properties, clicks the boards in the
// Images dock, opens the tutorial again, and the line inspects the boards again. After every step
// each board tells one verdict: its icon in the Images dock, the word on it when shown, 203 and
// 204; and a board inspected with a template the library holds never reads "No Template".
#include "ovRemoteLine.h"
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "board/engine/ovbInspection.h"
#include "board/pcb/ovbBoardInspection.h"
#include "core/ovCore_ImageManager.h"
#include "docks/ovTreeWidget_DockImages.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneProcessingBase.h"

#include <QDir>
#include <QFile>
#include <QGraphicsTextItem>
#include <QToolButton>

#include <functional>

class tst_earlyboards : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void firstBoardsTellOneVerdict();

private:
    ovRemote::Reply remote(quint16 command, const QString& payload) { return m_line.ask(command, payload); }
    // The newest image of the name: the one the line's requests answer for.
    static ovImage* newest(const QString& name)
    {
        ovImage* found = nullptr;
        for (ovImage* image : ovCore_ImageManager::instance()->allImages())
            if (!image->isTemplate() && image->fileName() == name)
                found = image;
        return found;
    }
    QString agreement(const QString& name);

    ovTest::RemoteLine m_line;
    ovRibbon_PCBInspection* m_tab = nullptr;
    QString m_folder;
    QString m_templateFolder;
};

void tst_earlyboards::initTestCase()
{
    ovbInspection::instance()->setErrorNotifier([](ovbRobot*, const QString&) {});
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    ovRibbon_Tutorials::setTutorialsFolder(QString());
    ovMainWindow* window = road::startWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    m_tab = qobject_cast<ovRibbon_PCBInspection*>(window->ribbonTabs().value(QStringLiteral("PCB INSPECTION")));
    QVERIFY(m_tab);
    QVERIFY(road::showDock(QStringLiteral("cb_showImages"), QStringLiteral("ovDock_Images")));
    // The tutorial writes its template into the template folder; the line's boards are copies of
    // its boards under their names, as a line sends them.
    QVERIFY(road::openTutorial(QStringLiteral("PCB Inspection")));
    m_templateFolder = ovSettings::instance()->templateDir();
    ovImage* tutorial = newest(QStringLiteral("board_bad.png"));
    QVERIFY(tutorial);
    m_folder = ovTest::makeTempFolder(QStringLiteral("line"));
    for (const QString& name : {QStringLiteral("board_bad.png"), QStringLiteral("board_good.png")})
        QVERIFY(QFile::copy(QFileInfo(tutorial->fullPath()).dir().filePath(name), QDir(m_folder).filePath(name)));
}

// What the records of the board say, or why they disagree: empty when they agree.
QString tst_earlyboards::agreement(const QString& name)
{
    ovImage* image = newest(name);
    if (!image || !image->isInspected() || QFileInfo(image->fullPath()).dir() != QDir(m_folder))
        return QString();
    const QString said = remote(ovRemote::GetDefectInfo, name).text;
    const QString listed = remote(ovRemote::GetRoiList, name).text;
    const QString verdict = image->isNG() ? QStringLiteral("NG") : QStringLiteral("GOOD");
    // A board inspected in the window while no template was chosen reads "No Template", NG,
    // without the robots of its earlier mapping.
    const bool noTemplate = image->statusFlags() & ovImage::StatusNoTemplate;
    QStringList wrong;
    if (said != verdict)
        wrong << QStringLiteral("203 %1, the image %2").arg(said, verdict);
    if (noTemplate && (verdict != QLatin1String("NG") || !listed.isEmpty()))
        wrong << QStringLiteral("No Template, 203 %1, 204 lists %2").arg(said, listed);
    if (said == QLatin1String("GOOD"))
    {
        for (const QString& entry : listed.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!entry.endsWith(QLatin1String(":GOOD"), Qt::CaseInsensitive))
                wrong << QStringLiteral("203 GOOD, 204 lists %1").arg(entry);
    }
    auto* images = ovMainWindow::instance()->findChild<ovTreeWidget_DockImages*>();
    QTreeWidgetItem* row = images ? images->rootItemForImage(image) : nullptr;
    const QString icon = row ? row->toolTip(0) : QString();
    const QString iconWanted = noTemplate ? QStringLiteral("No Template") : verdict;
    if (icon != iconWanted && !(verdict == QLatin1String("NG") && !noTemplate && image->statusFlags() != 0))
        wrong << QStringLiteral("its icon says %1, the image %2").arg(icon, iconWanted);
    ovGraphicsView* view = road::mainView();
    auto* scene = view ? qobject_cast<ovSceneProcessingBase*>(view->scene()) : nullptr;
    if (scene && view->image() == image && scene->statusTextItem()->isVisible())
    {
        const QString banner = scene->statusTextItem()->toPlainText();
        const QString wanted = noTemplate ? QStringLiteral("No Template") : verdict;
        if (!banner.contains(wanted) || (verdict == QLatin1String("NG") && banner.contains(QLatin1String("GOOD"))))
            wrong << QStringLiteral("the word on it is %1, the image %2").arg(banner, wanted);
    }
    return wrong.isEmpty() ? QString() : name + QStringLiteral(": ") + wrong.join(QStringLiteral("; "));
}

void tst_earlyboards::firstBoardsTellOneVerdict()
{
    const auto add = [this](const QString& name) {
        const ovRemote::Reply reply =
            remote(ovRemote::AddImageWithTemplate, QDir(m_folder).filePath(name) + QStringLiteral(";PCB_Tutorial"));
        return reply.result == ovRemote::Success;
    };
    const auto inspect = [this](const QString& name) {
        return remote(ovRemote::InspectImage, name).result == ovRemote::Success;
    };
    const auto click = [this](const QString& base) {
        // The row of the line's board (the tutorial's board of the same name stands above it).
        auto* images = ovMainWindow::instance()->findChild<ovTreeWidget_DockImages*>();
        ovImage* image = newest(base + QStringLiteral(".png"));
        QTreeWidgetItem* row = images && image ? images->rootItemForImage(image) : nullptr;
        if (!row)
            return false;
        images->scrollToItem(row);
        QTest::mouseClick(images->viewport(), Qt::LeftButton, Qt::NoModifier, images->visualItemRect(row).center());
        return QTest::qWaitFor([image] { return ovCore_ImageManager::instance()->processingImage() == image; }, 10000);
    };
    const auto button = [this](const char* name) {
        auto* tool = m_tab->findChild<QToolButton*>(QString::fromLatin1(name));
        if (!tool || !tool->isEnabled())
            return false;
        QTest::mouseClick(tool, Qt::LeftButton);
        return true;
    };
    // The steps in the order the walk met them.
    const QList<QPair<QString, std::function<bool()>>> steps = {
        {QStringLiteral("101 board_bad"), [&] { return add(QStringLiteral("board_bad.png")); }},
        {QStringLiteral("library listed again"),
         // Refused while the library is still being built from the start: either way answered.
         [&] { return remote(ovRemote::LoadTemplates, m_templateFolder).result != 0xFFFF; }},
        {QStringLiteral("101 board_good"), [&] { return add(QStringLiteral("board_good.png")); }},
        {QStringLiteral("PCB tab"), [] { return road::openTab(QStringLiteral("PCB INSPECTION")); }},
        {QStringLiteral("Properties"), [&] { return button("tb_showProperties"); }},
        {QStringLiteral("click board_bad"), [&] { return click(QStringLiteral("board_bad")); }},
        {QStringLiteral("click board_good"), [&] { return click(QStringLiteral("board_good")); }},
        {QStringLiteral("104 board_bad"), [&] { return inspect(QStringLiteral("board_bad.png")); }},
        {QStringLiteral("tutorial opened again"),
         [] {
             // Its images are open already: shown again, none added.
             auto* tutorial = road::withText<QCommandLinkButton>(QStringLiteral("PCB Inspection"));
             if (!road::openTab(QStringLiteral("TUTORIAL")) || !tutorial)
                 return false;
             QTest::mouseClick(tutorial, Qt::LeftButton);
             return true;
         }},
        {QStringLiteral("PCB tab again"), [] { return road::openTab(QStringLiteral("PCB INSPECTION")); }},
        {QStringLiteral("click board_bad again"), [&] { return click(QStringLiteral("board_bad")); }},
        {QStringLiteral("104 board_good"), [&] { return inspect(QStringLiteral("board_good.png")); }},
        {QStringLiteral("104 board_bad again"), [&] { return inspect(QStringLiteral("board_bad.png")); }},
        // The walk's fixed click on the library missed the template while it was listed: none
        // is chosen when Inspect is pressed on the line's bad board.
        {QStringLiteral("no template chosen"),
         [&] {
             // (A click on a board's row chooses the template it was judged with.)
             if (!click(QStringLiteral("board_bad")))
                 return false;
             ovCore_ImageManager::instance()->selectTemplate(QString());
             return QTest::qWaitFor([this] { return !m_tab->currentTemplate(); }, 5000);
         }},
        {QStringLiteral("Inspect in the window without a template"),
         [&] {
             QSignalSpy finished(m_tab->boardInspection(), &ovbBoardInspection::sigFinished);
             return button("tb_inspection") && (finished.count() == 1 || finished.wait(60000)) &&
                    (newest(QStringLiteral("board_bad.png"))->statusFlags() & ovImage::StatusNoTemplate);
         }},
        {QStringLiteral("101 board_bad with its template again"), [&] { return add(QStringLiteral("board_bad.png")); }},
        {QStringLiteral("Inspect in the window"),
         [&] {
             QSignalSpy finished(m_tab->boardInspection(), &ovbBoardInspection::sigFinished);
             return button("tb_inspection") && (finished.count() == 1 || finished.wait(60000));
         }},
    };
    QStringList findings;
    for (const auto& step : steps)
    {
        QVERIFY2(step.second(), qPrintable(step.first));
        for (const QString& name : {QStringLiteral("board_bad.png"), QStringLiteral("board_good.png")})
        {
            const QString wrong = agreement(name);
            if (!wrong.isEmpty())
                findings << step.first + QStringLiteral(" -> ") + wrong;
        }
    }
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
    ovImage* bad = newest(QStringLiteral("board_bad.png"));
    ovImage* good = newest(QStringLiteral("board_good.png"));
    QVERIFY(bad && good);
    QVERIFY(bad->isNG());
    QVERIFY(!good->isNG());
}

OV_TEST_MAIN(tst_earlyboards)
#include "tst_earlyboards.moc"
