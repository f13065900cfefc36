// The tutorials and the Templates dock as a new user meets them in the main window: the PCB
// tutorial's template is a template of the library like any other (its file in the template
// folder, an edit drawn by mouse kept and still there when ORVI starts again), one guide page
// in the image list whichever tutorials were opened, the dock's gear telling why it does not
// open without the rights, and the status bar following the editing lock.
#include "ovProgramHome.h"
#include "ovRemoteLine.h"
#include "ovSecondOrvi.h"
#include "ovTestSupport.h"

#include "windowRoad.h"

#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "core/ovCore_TemplateFile.h"
#include "database/ovDatabase.h"
#include "docks/ovDock_Templates.h"
#include "docks/ovTemplateSettings.h"
#include "image/ovImage.h"
#include "ovLogCatcher.h"
#include "platform/ovRemoteProtocol.h"
#include "ribbons/ovRibbon_Tutorials.h"

#include <QCommandLinkButton>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTreeView>

namespace {
const QString kTutorialTemplate = QStringLiteral("PCB_Tutorial");

int robotsOfType(const QString& xmlPath, int type)
{
    QFile file(xmlPath);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return QString::fromUtf8(file.readAll()).count(QStringLiteral("Type=\"%1\"").arg(type));
}
} // namespace

class tst_tutorialwindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void tutorialTemplateEditSurvivesARestart();
    void oneGuidePageWhicheverTutorialsWereOpened_data();
    void oneGuidePageWhicheverTutorialsWereOpened();
    void gearTellsWhyWithoutRights();
    void statusBarFollowsTheLock();

private:
    bool openTutorial(const QString& name);
    QTreeView* templateTree() const;
    // The tutorial template shown in the view by a double-click on its row in the Templates dock.
    bool showTutorialTemplate();
    // The dock's padlock clicked, the password given where it is asked for.
    bool clickLock();
    QStringList imageRowsHolding(const QString& text) const;

    ovMainWindow* m_window = nullptr;
    road::PasswordAnswers m_passwords;
};

void tst_tutorialwindow::initTestCase()
{
    ovRibbon_Tutorials::setTutorialsFolder(QString());
    m_window = road::startWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(road::showDock(QStringLiteral("cb_showImages"), QStringLiteral("ovDock_Images")));
    QVERIFY(road::showDock(QStringLiteral("cb_showTemplate"), QStringLiteral("ovDock_Templates")));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->templatesDock()->isLibraryReady(), 30000);
}

void tst_tutorialwindow::init()
{
    // Every test starts as a new user does: the editing lock closed.
    if (ovUserDatabase::instance()->isAdministrator())
        QVERIFY(clickLock());
    QVERIFY(!ovUserDatabase::instance()->isAdministrator());
}

bool tst_tutorialwindow::openTutorial(const QString& name)
{
    if (!road::openTab(QStringLiteral("TUTORIAL")))
        return false;
    auto* button = road::withText<QCommandLinkButton>(name);
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    // The tutorial's guide is shown first.
    return QTest::qWaitFor(
        [] {
            ovImage* shown = ovCore_ImageManager::instance()->processingImage();
            return shown && QFileInfo(shown->fullPath()).fileName() == QLatin1String("guide.png");
        },
        20000);
}

QTreeView* tst_tutorialwindow::templateTree() const
{
    return m_window->templatesDock()->findChild<QTreeView*>();
}

bool tst_tutorialwindow::showTutorialTemplate()
{
    if (!openTutorial(QStringLiteral("PCB Inspection")))
        return false;
    if (!road::showDock(QStringLiteral("cb_showTemplate"), QStringLiteral("ovDock_Templates")))
        return false;
    QTreeView* tree = templateTree();
    QAbstractItemModel* model = tree->model();
    const QModelIndexList found =
        model->match(model->index(0, 0), Qt::DisplayRole, kTutorialTemplate, 1, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    tree->expand(found.first().parent());
    tree->scrollTo(found.first());
    const QPoint at = tree->visualRect(found.first()).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return QTest::qWaitFor(
        [] {
            ovImage* shown = ovCore_ImageManager::instance()->processingImage();
            return shown && shown->isTemplate() && shown->name() == kTutorialTemplate;
        },
        5000);
}

bool tst_tutorialwindow::clickLock()
{
    return road::clickTemplateLock(m_window, &m_passwords);
}

QStringList tst_tutorialwindow::imageRowsHolding(const QString& text) const
{
    auto* dock = road::named<QDockWidget>(QStringLiteral("ovDock_Images"));
    auto* tree = dock ? dock->findChild<QTreeWidget*>() : nullptr;
    QStringList rows;
    if (!tree)
        return rows;
    for (QTreeWidgetItem* item : tree->findItems(text, Qt::MatchContains | Qt::MatchRecursive))
        rows << item->text(0);
    return rows;
}

// Opened from the TUTORIAL tab, the PCB tutorial's template lives in the template folder; a
// robot drawn on it by mouse after opening the lock goes into that file at once, with no
// complaint of a missing file, and ORVI started again over the folder lists the template with
// the robot (the line's requests see what the user drew).
void tst_tutorialwindow::tutorialTemplateEditSurvivesARestart()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString folder = ovSettings::instance()->templateDir();
    const QString xml = ovCore_TemplateFile::xmlPath(folder, kTutorialTemplate);
    ovLogCatcher log;

    QVERIFY(showTutorialTemplate());
    ovImage* templ = manager->processingImage();
    QVERIFY(QFileInfo(xml).isFile());
    QVERIFY(QFileInfo(ovCore_TemplateFile::picturePath(folder, kTutorialTemplate,
                                                       ovCore_TemplateFile::templatePictureType(templ)))
                .isFile());
    QCOMPARE(QFileInfo(templ->fullPath()).absolutePath(), QFileInfo(xml).absolutePath());
    // The library's tile of the template has its picture.
    QVERIFY(!templ->id().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ovDatabase::instance()->thumbnailPath(templ->id())), 30000);
    const int chipsBefore = robotsOfType(xml, RobotMLCC);
    QVERIFY(chipsBefore >= 0);
    const int robotsBefore = templ->measurementTools().size();

    // Unlocked, a chip robot picked in Add Tool and drawn by mouse on an empty part of the board.
    QVERIFY(clickLock());
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_addTool")), QStringLiteral("R/L Chip"));
    QVERIFY2(road::statusText().startsWith(QStringLiteral("Draw a ")), qPrintable(road::statusText()));
    ovGraphicsView* view = road::mainView();
    QVERIFY(view);
    road::dragOnImage(view, QPointF(690, 450), QPointF(790, 500));
    QTRY_COMPARE(templ->measurementTools().size(), robotsBefore + 1);
    QTRY_COMPARE(robotsOfType(xml, RobotMLCC), chipsBefore + 1);
    QVERIFY2(!log.hasPrefix(QStringLiteral("IM: Can not find template file"), 2), qPrintable(log.texts.join('\n')));
    QVERIFY2(!log.hasPrefix(QStringLiteral("Template is Locked"), 2), qPrintable(log.texts.join('\n')));
    int drawnId = 0;
    for (ovMTBase* tool : templ->measurementTools())
        if (tool->typeId() == RobotMLCC)
            drawnId = qMax(drawnId, tool->id());
    QVERIFY(drawnId > 0);
    // The index of the library lists it, so a new start shows it in its group.
    QVERIFY(m_window->templatesDock()->findTemplateItem(kTutorialTemplate));
    QSettings index(QDir(folder).filePath(ovDock_Templates::indexFileName()), QSettings::IniFormat);
    bool indexed = false;
    for (const QString& group : index.childGroups())
        indexed =
            indexed || index.value(group + QStringLiteral("/Templates")).toStringList().contains(kTutorialTemplate);
    QVERIFY(indexed);

    // ORVI started again over the same template folder.
    ovTest::SecondOrvi second(folder, QStringLiteral(ORVI_BINARY));
    QVERIFY(second.waitUntilReady());
    const ovRemote::Reply names = second.request(ovRemote::GetAllTemplateNames, QString());
    QCOMPARE(names.result, quint16(0));
    QVERIFY2(names.text.split(QLatin1Char(';')).contains(kTutorialTemplate), qPrintable(names.text));
    const QString board = QDir(ovRibbon_Tutorials::tutorialsFolder()).filePath(QStringLiteral("pcb/board_good.png"));
    const ovRemote::Reply robots =
        second.request(ovRemote::AddImageWithTemplateAndRois, board + QLatin1Char(';') + kTutorialTemplate);
    QCOMPARE(robots.result, quint16(0));
    const QStringList entries = robots.text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QCOMPARE(entries.size(), robotsBefore + 1);
    QVERIFY2(robots.text.contains(QStringLiteral("%1:KardoMLCC:").arg(drawnId)), qPrintable(robots.text));
}

void tst_tutorialwindow::oneGuidePageWhicheverTutorialsWereOpened_data()
{
    QTest::addColumn<QStringList>("tutorials");
    QTest::addColumn<QString>("lastFolder");
    QTest::newRow("templates, then PCB") << QStringList{"Templates and Robots", "PCB Inspection"}
                                         << QStringLiteral("pcb");
    QTest::newRow("PCB, templates, PCB again")
        << QStringList{"PCB Inspection", "Templates and Robots", "PCB Inspection"} << QStringLiteral("pcb");
    QTest::newRow("three different") << QStringList{"Measuring and Calibrating", "Voids in Solder Joints",
                                                    "Templates and Robots"}
                                     << QStringLiteral("template");
}

// However many tutorials were opened, the image list holds one guide page: the one of the
// tutorial opened last, which is shown; their sample images stay.
void tst_tutorialwindow::oneGuidePageWhicheverTutorialsWereOpened()
{
    QFETCH(QStringList, tutorials);
    QFETCH(QString, lastFolder);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    for (const QString& tutorial : tutorials)
        QVERIFY2(openTutorial(tutorial), qPrintable(tutorial));
    QTRY_COMPARE(imageRowsHolding(QStringLiteral("guide")).size(), 1);
    QStringList guides;
    for (ovImage* image : manager->allImages())
        if (QFileInfo(image->fullPath()).fileName() == QLatin1String("guide.png"))
            guides << QFileInfo(image->fullPath()).dir().dirName();
    QCOMPARE(guides, QStringList{lastFolder});
    QCOMPARE(QFileInfo(manager->processingImage()->fullPath()).dir().dirName(), lastFolder);
    // The boards of the PCB tutorial are listed once, whatever came between.
    if (tutorials.contains(QStringLiteral("PCB Inspection")))
        QCOMPARE(imageRowsHolding(QStringLiteral("board_good")).size(), 1);
}

// Without the rights the gear opens no folder dialog but says why and what to do; with the lock
// open it opens the dialog.
void tst_tutorialwindow::gearTellsWhyWithoutRights()
{
    ovDock_Templates* dock = m_window->templatesDock();
    QToolButton* gear = dock->gearButton();
    QVERIFY(gear->isVisible());
    QVERIFY(gear->isEnabled());

    QStringList shown;
    auto answer = [&shown](QWidget* widget) {
        if (auto* box = qobject_cast<QMessageBox*>(widget))
        {
            shown << box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            return true;
        }
        if (auto* dialog = qobject_cast<QDialog*>(widget))
        {
            shown << QStringLiteral("dialog:") + dialog->metaObject()->className();
            dialog->reject();
            return true;
        }
        return false;
    };
    road::whenShown(answer, 5000);
    QTest::mouseClick(gear, Qt::LeftButton);
    QTRY_COMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(QStringLiteral("Only an administrator can change the template folder.")),
             qPrintable(shown.first()));
    QVERIFY(shown.first().contains(QStringLiteral("padlock")));
    QVERIFY(!ovUserDatabase::instance()->isAdministrator());

    QVERIFY(clickLock());
    shown.clear();
    road::whenShown(answer, 5000);
    QTest::mouseClick(gear, Qt::LeftButton);
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(shown.first(), QStringLiteral("dialog:ovTemplateSettings"));
}

// "Template is Locked." in red is the answer to a refused edit while the lock is closed; once the
// lock opens the bar says so, and closing it again is told as well.
void tst_tutorialwindow::statusBarFollowsTheLock()
{
    // A robot of the locked template clicked in the view: the edit is refused in red.
    QVERIFY(showTutorialTemplate());
    ovGraphicsView* view = road::mainView();
    QVERIFY(view);
    ovLogCatcher log;
    road::clickOnImage(view, QPointF(600, 200));
    QVERIFY2(log.has(QStringLiteral("Template is Locked."), 2), qPrintable(log.texts.join('\n')));
    QCOMPARE(road::statusText(), QStringLiteral("Template is Locked."));
    QStatusBar* bar = m_window->statusBar();
    QVERIFY(bar->styleSheet().contains(QStringLiteral("rgb(128,0,0)")));

    QVERIFY(clickLock());
    QCOMPARE(road::statusText(), QStringLiteral("Template editing is unlocked."));
    QVERIFY(!bar->styleSheet().contains(QStringLiteral("rgb(128,0,0)")));

    QVERIFY(clickLock());
    QCOMPARE(road::statusText(), QStringLiteral("Template editing is locked."));
    ovCore_ImageManager::instance()->clearMTSelection();
}

OV_TEST_MAIN(tst_tutorialwindow)
#include "tst_tutorialwindow.moc"
