// A template is changed only by its editor, in the main window: whichever road makes, copies,
// writes or changes a template whose alignment script inverts and smooths its picture, the
// picture file holds the original pixels, and the line gets the same verdict and robot list from
// this ORVI as from a second ORVI started on the same template folder (what a restart makes of
// the files); a locked template keeps its pixels and tools in memory; no request writes a file of
// the template folder.
#include "ovRemoteLine.h"
#include "ovSecondOrvi.h"
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "board/engine/ovbInspection.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateFile.h"
#include "core/ovvDialog_AlignmentSetting.h"
#include "docks/ovDock_Templates.h"
#include "docks/ovTreeView_Templates.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "platform/ovRemoteProtocol.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "shell/ovMainWindow.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QMessageBox>
#include <QStatusBar>
#include <QTreeView>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <functional>

namespace {
// Two script steps, one per line. The Revert road compares this text character for character with
// what the file's attribute reads back as, so the line break between the steps has to survive the
// way through XML.
const QString kScript = QStringLiteral("Invert\nSmooth 3 1");

// The tutorial files are looked up next to the test's executable, so the path does not depend on
// the working directory. It needs the application object to exist, which is why no global constant
// is made from it.
QString tutorialFile(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tutorials/pcb/") + name);
}

// IMREAD_UNCHANGED keeps depth and channels as the file has them. The default flag would turn a
// 16-bit picture into 8 bits and hide the very loss the 16-bit road looks for. A file that cannot
// be read gives an empty matrix and no error, so callers may poll with it.
cv::Mat readPicture(const QString& path)
{
    return cv::imread(QFile::encodeName(path).toStdString(), cv::IMREAD_UNCHANGED);
}

// The tutorial's template under another name in `folder`, with the script (or none) and the
// alignment as given.
bool writeTemplate(const QString& folder, const QString& name, const QString& script, bool aligned)
{
    QFile source(tutorialFile(QStringLiteral("PCB_Tutorial.xml")));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // The XML is edited as text, not through a document object, so everything but the one
    // attribute stays as the tutorial has it.
    QString xml = QString::fromUtf8(source.readAll());
    QString settings = QStringLiteral("DPN_REM_Defect_ImageAlignment=\"%1\"").arg(aligned ? "true" : "false");
    // The line break goes into the attribute as a character reference, because an XML reader turns
    // a raw line break in an attribute value into a space. kScript becomes "Invert&#10;Smooth 3 1"
    // and is read back as two lines. The copy is needed because replace() changes the string it is
    // called on.
    if (!script.isEmpty())
        settings += QStringLiteral(" DPN_REM_Alignment_Script=\"%1\"").arg(QString(script).replace('\n', "&#10;"));
    // The script rides along with the alignment setting as a further attribute of the same
    // element. This rests on the tutorial file spelling that setting exactly so: replace() leaves
    // the text alone when it finds nothing, and the result is still true.
    xml.replace(QStringLiteral("DPN_REM_Defect_ImageAlignment=\"true\""), settings);
    // The picture is copied only after the XML was written, and QFile::copy does not overwrite. A
    // second call with the same name in the same folder therefore returns false.
    return ovTest::writeFile(QDir(folder).filePath(name + QStringLiteral(".xml")), xml.toUtf8()) &&
           QFile::copy(tutorialFile(QStringLiteral("PCB_Tutorial.bmp")), QDir(folder).filePath(name + ".bmp"));
}

// The "Template_Info" attribute of a template file.
QString infoAttribute(const QString& xmlPath, const QString& attribute)
{
    QFile file(xmlPath);
    QDomDocument document;
    // A file that cannot be opened or parsed gives a marker text, while a missing attribute gives
    // an empty string, so the two cases stay apart for the callers.
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QStringLiteral("<unreadable>");
    // The element is taken by its place, the first child of the root, and its tag name is not
    // checked.
    return document.documentElement().firstChildElement().attribute(attribute);
}

QString picturePathOf(const QString& folder, const QString& name)
{
    // The picture's extension is read from the XML because a road may change it: after a 16-bit
    // replacement the picture is no longer a .bmp. Without the attribute, .bmp is assumed, the
    // type writeTemplate copies.
    const QString type = infoAttribute(ovCore_TemplateFile::xmlPath(folder, name), QStringLiteral("DPN_ImageType"));
    return ovCore_TemplateFile::picturePath(folder, name, type.isEmpty() ? QStringLiteral("bmp") : type);
}

using road::answerInTurn;
using road::boxButton;
using road::fileTyped;
using road::menuEntry;

// What the line learns about one board. Verdicts from two judgements are compared field by field,
// so they must hold nothing that depends on the board's file name.
struct Verdict
{
    // The start value is no success: when judge() cannot copy its board it returns the struct
    // untouched, and the callers' check for 0 fails.
    quint16 result = 0xFFFF;
    QString verdict;
    QString robots;
};

// Every file of a folder, below it too, with its bytes.
QMap<QString, QByteArray> folderBytes(const QString& folder)
{
    // Keyed by path and therefore sorted, so two snapshots can be compared with == whatever order
    // the folder is walked in.
    QMap<QString, QByteArray> files;
    // Hidden and system files are listed too, so a file with a leading dot left behind in the
    // folder also counts as a change.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        QFile file(it.next());
        // An unreadable file is kept with a marker instead of being left out. A file that becomes
        // unreadable between two snapshots then shows up as changed.
        files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

// Where two snapshots of a folder differ, for the failure message.
QString changedFiles(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key(), QByteArray("<none>")) != it.value())
            changed << it.key() +
                           (it.key().endsWith(QLatin1String(".ini"))
                                ? QStringLiteral(":\n%1\nwas\n%2")
                                      .arg(QString::fromUtf8(it.value()), QString::fromUtf8(before.value(it.key())))
                                : QString());
    // The loop above walks only the later snapshot, so deleted files need a second pass. With a
    // and b before, and a changed b and a new c after, the result is "b, c, a (gone)".
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            changed << it.key() + QStringLiteral(" (gone)");
    return changed.join(QStringLiteral(", "));
}

// The tools of an image as a comparable text: kind, name and where their points lie.
QString toolsText(ovImage* image)
{
    // Tools are joined in the order the image lists them, so a changed order counts as a
    // difference just as a moved or deleted tool does.
    QStringList tools;
    for (ovMTBase* tool : image->measurementTools())
    {
        const QRectF at = tool->pointsRectInParent();
        // The two texts go in with one call, which replaces %1 and %2 in a single pass. The
        // numbers are written with six significant digits, so 1234.567 becomes 1234.57 and a
        // smaller move would not show.
        tools << QStringLiteral("%1 %2 %3,%4 %5x%6")
                     .arg(tool->typeName(), tool->name())
                     .arg(at.x())
                     .arg(at.y())
                     .arg(at.width())
                     .arg(at.height());
    }
    return tools.join(QLatin1Char('\n'));
}

// A board of the tutorial moved by a few pixels, which an aligned template moves back.
QString writeShiftedBoard(const QString& folder, const QString& name)
{
    const cv::Mat board = readPicture(tutorialFile(QStringLiteral("board_good.png")));
    // warpAffine reads the matrix as source to target: x grows by 6 and y by 4, so the pixel at
    // (10, 10) lands on (16, 14).
    const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, 6, 0, 1, 4);
    cv::Mat moved;
    // Whole-pixel steps with the nearest neighbour keep the pixel values exact. The border mode
    // fills the 6 columns on the left and the 4 rows on top, which get no source pixel, with the
    // edge's values instead of black.
    cv::warpAffine(board, moved, shift, board.size(), cv::INTER_NEAREST, cv::BORDER_REPLICATE);
    return road::writePicture(folder, name, moved);
}

// Presses the OK button of a filter's panel left open (a change that should have been refused).
void acceptOpenPanels()
{
    // Called after a filter button was pressed on a locked template. If a panel opened all the
    // same, accepting it lets the filter run, and the pixel comparison that follows reports it;
    // left open, the panel would hide the change.
    for (QWidget* top : QApplication::topLevelWidgets())
    {
        auto* dialog = qobject_cast<QDialog*>(top);
        auto* buttons = dialog && dialog->isVisible() ? dialog->findChild<QDialogButtonBox*>() : nullptr;
        // button() gives null for a box without an OK button, so such dialogs are passed over.
        if (buttons && buttons->button(QDialogButtonBox::Ok))
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    }
}
} // namespace

// The test functions share one window, one template folder and one remote line, all set up once in
// initTestCase. Qt Test runs them in the order they are declared, and nothing is reset in between:
// templates made by one function are still there for the next. The rights also carry over, so a
// function that needs them in a certain state calls setRights, except the first, which relies on
// the click at the end of initTestCase.
class tst_templateoriginal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyRoadStoresTheOriginal();
    void writersStoreTheBoardAsRead();
    void lockedTemplateKeepsItsPixelsAndTools();
    void requestsNeverWriteTemplateFiles();
    void revertWithoutAFileKeepsWhatItCannotUndo();

private:
    // One way of making or changing a scripted template: the template it leaves in the folder,
    // and the pixels its picture file must hold.
    struct Road
    {
        const char* name;
        // Returns the name of the template that was made or changed. An empty name means that a
        // step failed or timed out; a text beginning with "<" says what was wrong. The loop over
        // the roads treats both as failures.
        std::function<QString()> run;
        // Copying a cv::Mat shares its pixels, so the matrices handed to the roads must not be
        // written to once the list is built.
        cv::Mat original;
    };

    bool clickLock();
    QModelIndex templateRow(const QString& name) const;
    bool clickTemplateRow(const QString& name);
    bool showTemplate(const QString& name);
    void openRowMenu(const QString& name);
    QStringList templateNames() const;
    QString newTemplateAfter(const QStringList& before) const;
    Verdict judge(ovTest::RemoteLine& line, const QString& templateName, const QString& tag,
                  const QString& boardFile = QString());
    // Brings the rights to the wanted state and leaves them alone when they are already there.
    bool setRights(bool administrator);

    ovMainWindow* m_window = nullptr;
    ovRibbon_PCBInspection* m_tab = nullptr;
    road::PasswordAnswers m_passwords;
    ovTest::RemoteLine m_line;
    // The template folder this ORVI works on, which the second ORVI is started with as well.
    QString m_folder;
    // A place outside the template folder for files to import, saved scenes, reports and captures.
    // Picture paths in it go through the same helper as those of the template folder.
    QString m_outside;
    // The tutorial picture as its file holds it: the expected pixels for the roads that start from
    // a tutorial template and keep its picture.
    cv::Mat m_tutorial;
};

// Builds the folder first, then points the settings at it, then starts the window, and only then
// clicks. The templates must lie on disk before the library is read, or the rows the tests click
// on would be missing.
void tst_templateoriginal::initTestCase()
{
    qRegisterMetaType<ovImage*>("ovImage*");
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    ovbInspection::instance()->setErrorNotifier([](ovbRobot*, const QString&) {});
    m_tutorial = readPicture(tutorialFile(QStringLiteral("PCB_Tutorial.bmp")));
    // A picture that could not be read shows only as an empty matrix, so it is checked here before
    // it serves as the expected value of so many comparisons.
    QVERIFY(!m_tutorial.empty());

    m_folder = ovTest::makeTempFolder(QStringLiteral("templates"));
    m_outside = ovTest::makeTempFolder(QStringLiteral("elsewhere"));
    // "Reverted", "Settled" and the two "Replace" templates are each changed by one road only, so
    // no road finds another's changes. "Scripted" is the common source: roads open its menu, show
    // it or copy it, but do not edit it.
    for (const char* name : {"Scripted", "Reverted", "Settled", "ReplaceEight", "ReplaceSixteen"})
        QVERIFY(writeTemplate(m_folder, QLatin1String(name), kScript, true));
    // Judged with a board, then made a template of and saved as a scene.
    for (const char* script : {"Invert", "Smooth 5 1"})
    {
        // The first word of the script names the templates: "Smooth 5 1" gives
        // "BoardSmoothUnaligned" and "BoardSmoothAligned", the names writersStoreTheBoardAsRead
        // asks for in its rows.
        const QString tag = QString::fromLatin1(script).section(' ', 0, 0);
        QVERIFY(writeTemplate(m_folder, "Board" + tag + "Unaligned", QLatin1String(script), false));
        QVERIFY(writeTemplate(m_folder, "Board" + tag + "Aligned", QLatin1String(script), true));
    }
    // Locked: no script, so its pixels in memory are its file's.
    QVERIFY(writeTemplate(m_folder, QStringLiteral("Locked"), QString(), true));
    // Without alignment the script is the only thing that changes a board's pixels, which the road
    // that starts from a board relies on.
    QVERIFY(writeTemplate(m_folder, QStringLiteral("ScriptedUnaligned"), kScript, false));
    // Taken over by an import of the same name.
    QVERIFY(writeTemplate(m_folder, QStringLiteral("ImportedOver"), QString(), true));
    // The same name inside and outside the folder makes the import ask before it replaces;
    // "ImportedNew" exists only outside and raises no such question.
    QVERIFY(writeTemplate(m_outside, QStringLiteral("ImportedOver"), kScript, true));
    QVERIFY(writeTemplate(m_outside, QStringLiteral("ImportedNew"), kScript, true));
    ovSettings::instance()->setTemplateDir(m_folder);

    m_tab = road::startWindowAt<ovRibbon_PCBInspection>(QStringLiteral("PCB INSPECTION"));
    QVERIFY(m_tab);
    m_window = ovMainWindow::instance();
    QVERIFY(road::showDock(QStringLiteral("cb_showImages"), QStringLiteral("ovDock_Images")));
    QVERIFY(road::showDock(QStringLiteral("cb_showTemplate"), QStringLiteral("ovDock_Templates")));
    // The library becomes ready some time after the window is up, and the rows of its tree are
    // needed by all that follows, hence the long wait.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->templatesDock()->isLibraryReady(), 60000);
    // From here on the test has administrator rights. everyRoadStoresTheOriginal does not ask for
    // them again.
    QVERIFY(clickLock());
}

bool tst_templateoriginal::clickLock()
{
    return road::clickTemplateLock(m_window, &m_passwords);
}

QModelIndex tst_templateoriginal::templateRow(const QString& name) const
{
    return road::templateRow(m_window, name);
}

bool tst_templateoriginal::clickTemplateRow(const QString& name)
{
    return road::clickTemplateRow(m_window, name);
}

bool tst_templateoriginal::showTemplate(const QString& name)
{
    const QModelIndex row = templateRow(name);
    if (!row.isValid())
        return false;
    // visualRect gives a place in the viewport's coordinates, so the mouse events are sent to the
    // viewport and not to the tree itself.
    QTreeView* tree = m_window->templatesDock()->treeView();
    const QPoint at = tree->visualRect(row).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Waits until the template is the image being worked on. The name alone is not enough, since a
    // board may carry any name, so isTemplate is asked too. The result is false after 10 seconds.
    return QTest::qWaitFor(
        [name] {
            ovImage* shown = ovCore_ImageManager::instance()->processingImage();
            return shown && shown->isTemplate() && shown->name() == name;
        },
        10000);
}

// The right button on the template's row (after a press that selects it); the answers for the
// menu and what follows it must be armed before.
void tst_templateoriginal::openRowMenu(const QString& name)
{
    // QVERIFY leaves only the function it stands in. If the menu does not open, the test is marked
    // as failed, but the caller goes on and runs into its own wait.
    QVERIFY(road::openTemplateRowMenu(m_window, name));
}

QStringList tst_templateoriginal::templateNames() const
{
    QStringList names;
    for (const ovImage* templ : ovCore_ImageManager::instance()->templates())
        names << templ->name();
    return names;
}

QString tst_templateoriginal::newTemplateAfter(const QStringList& before) const
{
    // Gives the first name that was not there before, so it expects one new template per snapshot.
    // A template replaced under its old name stays unseen, which is why the import over an
    // existing name compares pointers instead.
    for (const QString& name : templateNames())
        if (!before.contains(name))
            return name;
    return QString();
}

bool tst_templateoriginal::setRights(bool administrator)
{
    // The click on the lock switches the rights over, so it is made only when they differ from the
    // wanted state; a click too many would turn them the wrong way.
    return ovUserDatabase::instance()->isAdministrator() == administrator || clickLock();
}

// 101 with a board of its own file name (a copy of the tutorial's good board, or of the file
// given), then 204 for that board.
Verdict tst_templateoriginal::judge(ovTest::RemoteLine& line, const QString& templateName, const QString& tag,
                                    const QString& boardFile)
{
    // The tag must differ for each judgement in the whole run: GetRoiList names the board by its
    // file name alone, without the folder, so two boards of one name could not be told apart.
    const QString board = QDir(ovTest::makeTempFolder(QStringLiteral("boards"))).filePath("board_" + tag + ".png");
    Verdict verdict;
    if (!QFile::copy(boardFile.isEmpty() ? tutorialFile(QStringLiteral("board_good.png")) : boardFile, board))
        return verdict;
    line.dropReplies();
    const ovRemote::Reply judged =
        line.request(ovRemote::AddImageWithTemplate, board + QLatin1Char(';') + templateName, 120000);
    verdict.result = judged.result;
    // Drops the first field of the answer and keeps all the rest: "a;b;c" becomes "b;c". Boards of
    // different file names can then be compared by what follows.
    verdict.verdict = judged.text.section(QLatin1Char(';'), 1);
    verdict.robots = line.request(ovRemote::GetRoiList, QFileInfo(board).fileName(), 120000).text;
    return verdict;
}

// Every road that makes, copies, writes or changes a template whose script is "Invert" then
// "Smooth 3 1": its picture file holds the original pixels, and a second ORVI reading the same
// folder judges a board with it exactly as this one does.
void tst_templateoriginal::everyRoadStoresTheOriginal()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    cv::Mat eight;
    // Mirrored left to right, the picture keeps its size and type but has other pixels, so a
    // replacement that did not happen cannot pass for one that did.
    cv::flip(m_tutorial, eight, 1);
    cv::Mat sixteen;
    // 257 spreads 8 bits over the full 16: 255 * 257 = 65535. Such values alone would survive a
    // trip through 8 bits and back, so some others are set below: 1000 / 257 is about 3.9 and
    // would come back as 4 * 257 = 1028.
    m_tutorial.convertTo(sixteen, CV_16U, 257.0);
    // The row the issue names: a .bmp of 8 bits cannot hold these values.
    sixteen.at<quint16>(0, 0) = 100;
    sixteen.at<quint16>(0, 1) = 1000;
    sixteen.at<quint16>(0, 2) = 30000;
    sixteen.at<quint16>(0, 3) = 65535;
    const QString eightPath = road::writePicture(m_outside, QStringLiteral("eight.png"), eight);
    const QString sixteenPath = road::writePicture(m_outside, QStringLiteral("sixteen.png"), sixteen);
    QVERIFY(!eightPath.isEmpty() && !sixteenPath.isEmpty());
    const cv::Mat board = readPicture(tutorialFile(QStringLiteral("board_good.png")));

    // Building the list runs nothing; each road's steps run in the loop below. A road arms its
    // answers, starts the action, waits until the result can be seen, and returns the template's
    // name. The last member is what the picture file must then hold.
    const QList<Road> roads = {
        {"Import Template under a new name",
         [this] {
             answerInTurn({menuEntry(QStringLiteral("Import Template")),
                           fileTyped(QDir(m_outside).filePath(QStringLiteral("ImportedNew.xml")))});
             openRowMenu(QStringLiteral("Scripted"));
             return QTest::qWaitFor([this] { return templateNames().contains(QStringLiteral("ImportedNew")); }, 20000)
                        ? QStringLiteral("ImportedNew")
                        : QString();
         },
         m_tutorial},
        {"Import Template over an existing name",
         [this] {
             // The name is in the library before and after the import, so only a new object shows
             // that it was taken over. The old pointer is compared and not followed, since the
             // object may be gone by then.
             ovImage* before = ovCore_ImageManager::instance()->usableTemplate(QStringLiteral("ImportedOver"));
             answerInTurn({menuEntry(QStringLiteral("Import Template")),
                           fileTyped(QDir(m_outside).filePath(QStringLiteral("ImportedOver.xml"))),
                           boxButton(QMessageBox::Yes)});
             openRowMenu(QStringLiteral("Scripted"));
             const auto taken = [before] {
                 for (ovImage* templ : ovCore_ImageManager::instance()->templates())
                     if (templ->name() == QLatin1String("ImportedOver") && templ != before)
                         return true;
                 return false;
             };
             return QTest::qWaitFor(taken, 20000) ? QStringLiteral("ImportedOver") : QString();
         },
         m_tutorial},
        {"New Template From Current, from a scripted template",
         [this] {
             if (!showTemplate(QStringLiteral("Scripted")))
                 return QString();
             const QStringList before = templateNames();
             answerInTurn({menuEntry(QStringLiteral("New Template From Current"))});
             openRowMenu(QStringLiteral("Scripted"));
             // The result of the wait is not needed: after a timeout newTemplateAfter gives an
             // empty name, which the loop reports.
             QTest::qWaitFor([&] { return !newTemplateAfter(before).isEmpty(); }, 20000);
             return newTemplateAfter(before);
         },
         m_tutorial},
        {"New Template From Current, from a board the script changed",
         [this, manager] {
             const QString path = QDir(ovTest::makeTempFolder(QStringLiteral("current"))).filePath("fromboard.png");
             if (!QFile::copy(tutorialFile(QStringLiteral("board_good.png")), path))
                 return QString();
             road::importImage(path);
             if (!road::pickImage(QStringLiteral("fromboard")))
                 return QString();
             ovImage* shown = manager->processingImage();
             // A deep copy, because a plain cv::Mat copy shares its pixels and would follow a
             // change made in place; the wait below would then never see a difference.
             const cv::Mat loaded = shown->originalMat().clone();
             // Applied without alignment: the board holds the scripted copy of its pixels.
             answerInTurn({menuEntry(QStringLiteral("Apply Template"))});
             openRowMenu(QStringLiteral("ScriptedUnaligned"));
             if (!QTest::qWaitFor([&] { return !ovTest::sameMat(shown->originalMat(), loaded); }, 20000))
                 return QString();
             // The new template is made from the image being worked on, not from the row whose
             // menu is opened, so the board has to be picked again first.
             if (!road::pickImage(QStringLiteral("fromboard")))
                 return QString();
             const QStringList before = templateNames();
             answerInTurn({menuEntry(QStringLiteral("New Template From Current"))});
             openRowMenu(QStringLiteral("ScriptedUnaligned"));
             QTest::qWaitFor([&] { return !newTemplateAfter(before).isEmpty(); }, 20000);
             return newTemplateAfter(before);
         },
         board},
        {"Save Scene, loaded again and made a template",
         [this, manager] {
             if (!showTemplate(QStringLiteral("Scripted")))
                 return QString();
             const QString scene = QDir(m_outside).filePath(QStringLiteral("Scripted_Scene.xml"));
             answerInTurn({fileTyped(scene)});
             manager->slotSaveCurrentScene();
             if (!QTest::qWaitFor([&] { return QFileInfo::exists(scene); }, 20000))
                 return QString();
             // The template keeps its own files: a scene is a copy under another name.
             ovImage* scripted = manager->usableTemplate(QStringLiteral("Scripted"));
             // The paths are compared as absolute ones. The returned text begins with "<", so the
             // loop reports it as the reason of the failure.
             if (!scripted || QFileInfo(scripted->fullPath()).absolutePath() != QFileInfo(m_folder).absoluteFilePath())
                 return QStringLiteral("<the template took the scene's files for its own>");
             // The scene's own picture is the original as well.
             if (!ovTest::sameMat(readPicture(picturePathOf(m_outside, QStringLiteral("Scripted_Scene"))), m_tutorial))
                 return QStringLiteral("<scene picture not the original>");
             road::openTab(QStringLiteral("FILE"));
             answerInTurn({menuEntry(QStringLiteral("Load Scenes")), fileTyped(scene)});
             QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_importImages")), Qt::LeftButton);
             if (!QTest::qWaitFor(
                     [manager] {
                         // Two things tell the loaded scene from the template it came from: it is
                         // no template, and its name begins with the scene's file name, which
                         // "Scripted" does not.
                         ovImage* shown = manager->processingImage();
                         return shown && !shown->isTemplate() && shown->name().startsWith("Scripted_Scene");
                     },
                     20000))
                 return QString();
             road::openTab(QStringLiteral("PCB INSPECTION"));
             const QStringList before = templateNames();
             answerInTurn({menuEntry(QStringLiteral("New Template From Current"))});
             openRowMenu(QStringLiteral("Scripted"));
             QTest::qWaitFor([&] { return !newTemplateAfter(before).isEmpty(); }, 20000);
             return newTemplateAfter(before);
         },
         m_tutorial},
        {"Replace Image with an 8-bit picture into a .bmp template",
         [this, eightPath] {
             answerInTurn({menuEntry(QStringLiteral("Replace Image")), fileTyped(eightPath)});
             openRowMenu(QStringLiteral("ReplaceEight"));
             // The .bmp name is fixed here on purpose: an 8-bit picture fits the template's own
             // format, so the picture must stay under the same file name.
             const QString picture = QDir(m_folder).filePath(QStringLiteral("ReplaceEight.bmp"));
             const cv::Mat wanted = readPicture(eightPath);
             return QTest::qWaitFor([&] { return ovTest::sameMat(readPicture(picture), wanted); }, 20000)
                        ? QStringLiteral("ReplaceEight")
                        : QString();
         },
         eight},
        {"Replace Image with a 16-bit picture into a .bmp template",
         [this, sixteenPath] {
             answerInTurn({menuEntry(QStringLiteral("Replace Image")), fileTyped(sixteenPath)});
             openRowMenu(QStringLiteral("ReplaceSixteen"));
             const QString xml = ovCore_TemplateFile::xmlPath(m_folder, QStringLiteral("ReplaceSixteen"));
             // The changed picture type in the XML is the sign that the replacement was written.
             // The loop then finds the picture through that same attribute.
             return QTest::qWaitFor([&] { return infoAttribute(xml, "DPN_ImageType") != "bmp"; }, 20000)
                        ? QStringLiteral("ReplaceSixteen")
                        : QString();
         },
         sixteen},
        {"Revert after a filter step",
         [this] {
             if (!showTemplate(QStringLiteral("Reverted")) ||
                 !road::showDock(QStringLiteral("cb_showFilters"), QStringLiteral("ovDock_ImageFilters")))
                 return QString();
             const QString xml = ovCore_TemplateFile::xmlPath(m_folder, QStringLiteral("Reverted"));
             QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_invert")), Qt::LeftButton);
             // The filter step must first be seen in the file as a script other than kScript.
             // Without this wait the later comparison with kScript could be true before the revert
             // had done anything.
             if (!QTest::qWaitFor([&] { return infoAttribute(xml, "DPN_REM_Alignment_Script") != kScript; }, 20000))
                 return QString();
             answerInTurn({boxButton(QMessageBox::Ok)});
             QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_revert")), Qt::LeftButton);
             // The alignment script stays, in the template and in its file.
             return QTest::qWaitFor([&] { return infoAttribute(xml, "DPN_REM_Alignment_Script") == kScript; }, 20000)
                        ? QStringLiteral("Reverted")
                        : QString();
         },
         m_tutorial},
        {"OK in Alignment Settings with another script",
         [this] {
             if (!showTemplate(QStringLiteral("Settled")))
                 return QString();
             road::openTab(QStringLiteral("PCB INSPECTION"));
             // Other values and the other order than kScript. The wait below looks for "Smooth 5",
             // which kScript, with its "Smooth 3", cannot satisfy by chance.
             const QString changed = QStringLiteral("Smooth 5 2\nInvert");
             answerInTurn({[changed](QWidget* shown) {
                 auto* dialog = qobject_cast<ovvDialog_AlignmentSetting*>(shown);
                 auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>() : nullptr;
                 if (!buttons || !buttons->button(QDialogButtonBox::Ok))
                     return false;
                 dialog->setScript(changed);
                 QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
                 return true;
             }});
             QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_alignmentSettings")), Qt::LeftButton);
             const QString xml = ovCore_TemplateFile::xmlPath(m_folder, QStringLiteral("Settled"));
             // The dialog writes the script from its rows, in its own layout.
             return QTest::qWaitFor([&] { return infoAttribute(xml, "DPN_REM_Alignment_Script").contains("Smooth 5"); },
                                    20000)
                        ? QStringLiteral("Settled")
                        : QString();
         },
         m_tutorial},
    };

    struct Made
    {
        QString road;
        QString templ;
        // This ORVI's verdict, kept until the second ORVI has judged the same board with the same
        // template.
        Verdict here;
    };
    QList<Made> made;
    int tag = 0;
    for (const Road& road : roads)
    {
        const QString templ = road.run();
        QVERIFY2(!templ.isEmpty() && !templ.startsWith('<'),
                 qPrintable(QStringLiteral("%1: %2").arg(road.name, templ)));
        const cv::Mat stored = readPicture(picturePathOf(m_folder, templ));
        QVERIFY2(ovTest::sameMat(stored, road.original), road.name);
        // The template in use is the scripted copy of what its file holds (a template made from a
        // board takes the last script chosen, none here).
        ovImage* used = manager->usableTemplate(templ);
        QVERIFY2(used, road.name);
        const QString script = used->property("REM_Alignment_Script").toString();
        // The file and the template in memory must name the same script, or a restart would give a
        // template that judges differently.
        QCOMPARE(infoAttribute(ovCore_TemplateFile::xmlPath(m_folder, templ), "DPN_REM_Alignment_Script"), script);
        // Covers two cases at once: with a script the pixels in memory must differ from the
        // original, without one they must equal it. An imported scripted template gives false ==
        // false and passes; if its script had not been applied, it would give true == false.
        QVERIFY2(ovTest::sameMat(used->originalMat(), road.original) == script.isEmpty(), road.name);
        const Verdict here = judge(m_line, templ, QString::number(++tag));
        // A successful, non-empty verdict is required here, so that the comparison with the second
        // ORVI cannot pass because both failed in the same way.
        QVERIFY2(here.result == 0 && !here.verdict.isEmpty(), road.name);
        made.append({QLatin1String(road.name), templ, here});
    }

    // Started only after the last road, so it knows the templates from their files alone. One
    // start serves all of them.
    ovTest::SecondOrvi second(m_folder, QStringLiteral(ORVI_BINARY));
    QVERIFY(second.waitUntilReady());
    for (const Made& entry : qAsConst(made))
    {
        // The copy is named after the template, which differs from the name the first ORVI judged;
        // the first field of the answer is therefore cut off again before comparing.
        const QString board =
            QDir(ovTest::makeTempFolder(QStringLiteral("second"))).filePath("again_" + entry.templ + ".png");
        QVERIFY(QFile::copy(tutorialFile(QStringLiteral("board_good.png")), board));
        const ovRemote::Reply judged = second.request(ovRemote::AddImageWithTemplate, board + ';' + entry.templ);
        const QString robots = second.request(ovRemote::GetRoiList, QFileInfo(board).fileName()).text;
        const QString where = QStringLiteral("%1 (%2)").arg(entry.road, entry.templ);
        QCOMPARE(judged.result, entry.here.result);
        QVERIFY2(judged.text.section(';', 1) == entry.here.verdict,
                 qPrintable(where + ": " + judged.text + " against " + entry.here.verdict));
        QVERIFY2(robots == entry.here.robots, qPrintable(where + ":\n" + robots + "\nagainst\n" + entry.here.robots));
    }
}

// New Template From Current and Save Scene of a board a scripted template judged, unaligned,
// aligned where it lay and aligned after it was moved: both files hold the board's file as it is,
// and the new template judges the same board as its template did, here and after a restart.
void tst_templateoriginal::writersStoreTheBoardAsRead()
{
    QVERIFY(setRights(true));
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString boards = ovTest::makeTempFolder(QStringLiteral("asread"));
    const QString good = tutorialFile(QStringLiteral("board_good.png"));
    const QString shifted = writeShiftedBoard(boards, QStringLiteral("shifted.png"));
    QVERIFY(!shifted.isEmpty());
    struct Row
    {
        const char* name;
        QString templ;
        QString board;
        // Whether the alignment is expected to have moved the board's pixels.
        bool moved;
    };
    // Two scripts in three situations. The aligned templates are used twice: with the board as it
    // lies, where nothing is moved, and with the board shifted by (6, 4), which has to be moved
    // back.
    const QList<Row> rows = {
        {"Invert, unaligned", QStringLiteral("BoardInvertUnaligned"), good, false},
        {"Smooth, unaligned", QStringLiteral("BoardSmoothUnaligned"), good, false},
        {"Invert, aligned where it lay", QStringLiteral("BoardInvertAligned"), good, false},
        {"Smooth, aligned where it lay", QStringLiteral("BoardSmoothAligned"), good, false},
        {"Invert, aligned and moved", QStringLiteral("BoardInvertAligned"), shifted, true},
        {"Smooth, aligned and moved", QStringLiteral("BoardSmoothAligned"), shifted, true},
    };
    struct Made
    {
        QString row;
        QString templ;
        QString board;
        Verdict here;
    };
    QList<Made> made;
    int tag = 0;
    for (const Row& row : rows)
    {
        ++tag;
        const QString name = QStringLiteral("asread%1").arg(tag);
        const QString board = QDir(boards).filePath(name + QStringLiteral(".png"));
        QVERIFY(QFile::copy(row.board, board));
        // The board's pixels before anything worked on them. Both the new template's picture and
        // the scene's picture must equal them later.
        const cv::Mat asRead = readPicture(board);
        m_line.dropReplies();
        // The request is sent here and not through judge(), because the board must keep a name the
        // test can pick in the window afterwards.
        const ovRemote::Reply judged =
            m_line.request(ovRemote::AddImageWithTemplate, board + QLatin1Char(';') + row.templ, 120000);
        QVERIFY2(judged.result == 0, row.name);
        const Verdict byTemplate{judged.result, judged.text.section(';', 1),
                                 m_line.request(ovRemote::GetRoiList, QFileInfo(board).fileName(), 120000).text};
        QVERIFY(road::pickImage(name));
        ovImage* shown = manager->processingImage();
        QVERIFY2(shown && !shown->isTemplate(), row.name);
        // The row holds what it names: the script changed the pixels, and the alignment moved them
        // or found them where they lay.
        QVERIFY2(!ovTest::sameMat(shown->originalMat(), asRead), row.name);
        QVERIFY2(shown->isMovedFromOriginal() == row.moved, row.name);

        const QStringList before = templateNames();
        answerInTurn({menuEntry(QStringLiteral("New Template From Current"))});
        openRowMenu(row.templ);
        QVERIFY2(QTest::qWaitFor([&] { return !newTemplateAfter(before).isEmpty(); }, 20000), row.name);
        const QString templ = newTemplateAfter(before);
        QVERIFY2(ovTest::sameMat(readPicture(picturePathOf(m_folder, templ)), asRead), row.name);
        // The script that made the pixels its tools were drawn on goes with the original.
        QCOMPARE(infoAttribute(ovCore_TemplateFile::xmlPath(m_folder, templ), "DPN_REM_Alignment_Script"),
                 manager->usableTemplate(row.templ)->property("REM_Alignment_Script").toString());

        // Picked again because the scene is saved from the image being worked on, and that must be
        // the board, not the template just made.
        QVERIFY(road::pickImage(name));
        const QString scene = QDir(m_outside).filePath(name + QStringLiteral("_Scene.xml"));
        answerInTurn({fileTyped(scene)});
        manager->slotSaveCurrentScene();
        QVERIFY2(QTest::qWaitFor([&] { return QFileInfo::exists(scene); }, 20000), row.name);
        QVERIFY2(ovTest::sameMat(readPicture(picturePathOf(m_outside, name + QStringLiteral("_Scene"))), asRead),
                 row.name);

        // Judges a fresh copy of the same source board, so any difference from the first verdict
        // comes from the new template and not from the picture.
        const Verdict here = judge(m_line, templ, QStringLiteral("asread_again%1").arg(tag), row.board);
        QVERIFY2(here.result == 0, row.name);
        QVERIFY2(here.verdict == byTemplate.verdict && here.robots == byTemplate.robots,
                 qPrintable(QStringLiteral("%1: %2 %3\nagainst %4 %5")
                                .arg(row.name, here.verdict, here.robots, byTemplate.verdict, byTemplate.robots)));
        made.append({QLatin1String(row.name), templ, row.board, here});
    }

    ovTest::SecondOrvi second(m_folder, QStringLiteral(ORVI_BINARY));
    QVERIFY(second.waitUntilReady());
    for (const Made& entry : qAsConst(made))
    {
        const QString board =
            QDir(ovTest::makeTempFolder(QStringLiteral("second"))).filePath("again_" + entry.templ + ".png");
        // Copies the row's own board, so the moved rows are judged with the shifted one in the
        // second ORVI too.
        QVERIFY(QFile::copy(entry.board, board));
        const ovRemote::Reply judged = second.request(ovRemote::AddImageWithTemplate, board + ';' + entry.templ);
        const QString robots = second.request(ovRemote::GetRoiList, QFileInfo(board).fileName()).text;
        const QString where = QStringLiteral("%1 (%2)").arg(entry.row, entry.templ);
        QCOMPARE(judged.result, entry.here.result);
        QVERIFY2(judged.text.section(';', 1) == entry.here.verdict,
                 qPrintable(where + ": " + judged.text + " against " + entry.here.verdict));
        QVERIFY2(robots == entry.here.robots, qPrintable(where + ":\n" + robots + "\nagainst\n" + entry.here.robots));
    }
}

// Without the rights, filters, a turn, a robot dragged and a robot deleted on a template shown in
// the window are refused and say why: its pixels and tools stay as its file holds them, and the
// line's verdict with it stays the same.
void tst_templateoriginal::lockedTemplateKeepsItsPixelsAndTools()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QVERIFY(setRights(false));
    const QString name = QStringLiteral("Locked");
    const Verdict before = judge(m_line, name, QStringLiteral("locked_before"));
    QCOMPARE(before.result, quint16(0));
    QVERIFY(showTemplate(name));
    ovImage* templ = manager->processingImage();
    QVERIFY(templ && templ->name() == name);
    // A deep copy, so a filter that worked in place could not change the expected pixels along
    // with the template's.
    const cv::Mat pixels = templ->originalMat().clone();
    const QString tools = toolsText(templ);
    // Without tools the comparison of the tool texts would hold trivially, and there would be no
    // robot to drag or delete.
    QVERIFY(!templ->measurementTools().isEmpty());
    QVERIFY(road::showDock(QStringLiteral("cb_showFilters"), QStringLiteral("ovDock_ImageFilters")));

    // A robot of the template, in the middle of the picture's pixels.
    const auto robotCentre = [templ] {
        // Looks the robot up anew at each call and passes over the tool of type "KardoAlignment".
        // The point (-1, -1) means that none was found; the loop checks for it before each change.
        for (ovMTBase* tool : templ->measurementTools())
            if (tool->isInspectionRobot() && tool->typeName() != QLatin1String("KardoAlignment"))
                return tool->pointsRectInParent().center();
        return QPointF(-1, -1);
    };
    const QList<QPair<const char*, std::function<void()>>> changes = {
        {"Invert", [] { QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_invert")), Qt::LeftButton); }},
        {"Gaussian",
         [] {
             QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_gaussian")), Qt::LeftButton);
             acceptOpenPanels();
         }},
        {"Rotate clockwise",
         [] { QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_rotateCW")), Qt::LeftButton); }},
        {"Flip", [] { QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_flipver")), Qt::LeftButton); }},
        {"Drag a robot",
         [robotCentre] {
             const QPointF at = robotCentre();
             road::dragOnImage(road::mainView(), at, at + QPointF(25, 15));
         }},
        {"Delete a robot",
         [robotCentre] {
             ovGraphicsView* view = road::mainView();
             road::clickOnImage(view, robotCentre());
             QTest::keyClick(view->viewport(), Qt::Key_Delete);
             // Lets events still waiting be handled, so a deletion that is carried out late is
             // seen by the comparison that follows.
             QApplication::processEvents();
         }},
    };
    int tag = 0;
    for (const auto& change : changes)
    {
        // Each change must hit the template and nothing else, so this is checked before every
        // round; the end of the round shows the template again after the line has judged a board.
        QVERIFY2(manager->processingImage() == templ, change.first);
        QVERIFY2(robotCentre().x() >= 0, change.first);
        // Clears the message of the round before, which would otherwise satisfy the check for
        // "Template is Locked" even if this change were refused silently.
        ovMainWindow::instance()->statusBar()->clearMessage();
        change.second();
        QVERIFY2(ovTest::sameMat(templ->originalMat(), pixels), change.first);
        QVERIFY2(toolsText(templ) == tools, change.first);
        // For the drag no message is asked for; it is checked by pixels, tools and the line's
        // verdict alone.
        if (QLatin1String(change.first) != QLatin1String("Drag a robot"))
            QVERIFY2(road::statusText().contains(QStringLiteral("Template is Locked")),
                     qPrintable(QStringLiteral("%1: %2").arg(change.first, road::statusText())));
        const Verdict after = judge(m_line, name, QStringLiteral("locked_after%1").arg(++tag));
        QVERIFY2(after.result == before.result && after.verdict == before.verdict && after.robots == before.robots,
                 qPrintable(QStringLiteral("%1: %2 %3 against %4 %5")
                                .arg(change.first, after.verdict, after.robots, before.verdict, before.robots)));
        QVERIFY(showTemplate(name));
    }
    // Reached only when the checks above held, since a failed one leaves the function. The next
    // test sets the rights by itself for that reason.
    QVERIFY(setRights(true));
}

// Requests that write files, and requests that would change a template named by its ID, aimed at
// the template folder, a template's picture, its XML file and the library's index, with and
// without the rights: each is refused, and every file of the folder stays byte for byte.
void tst_templateoriginal::requestsNeverWriteTemplateFiles()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QString board = QDir(ovTest::makeTempFolder(QStringLiteral("writes"))).filePath("writes_board.png");
    QVERIFY(QFile::copy(tutorialFile(QStringLiteral("board_good.png")), board));
    QCOMPARE(m_line.request(ovRemote::AddImage, board, 120000).result, quint16(0));
    const QString boardName = QFileInfo(board).fileName();
    // A template made in this ORVI has an ID by which requests name images (one read from its
    // files has none).
    QVERIFY(setRights(true));
    ovImage* templ = manager->createTemplate(manager->findImageByName(boardName), QRect());
    QVERIFY(templ && !templ->id().isEmpty());
    const QString name = templ->name();
    const QString id = templ->id();
    const QDir folder(m_folder);
    // The template folder reached through a link elsewhere.
    const QString linked = QDir(ovTest::makeTempFolder(QStringLiteral("linked"))).filePath("templates");
    // Seen as text, a path through the link lies outside the template folder; only the resolved
    // path shows where the file would really be written.
    QVERIFY(QFile::link(m_folder, linked));
    // A real report outside the folder, used as the source of the "113" row. With a valid source,
    // the refusal there can only come from the target.
    const QString report = QDir(m_outside).filePath(QStringLiteral("source.csv"));
    QCOMPARE(m_line.request(ovRemote::GenerateReport, boardName + QLatin1Char(';') + report, 120000).result,
             quint16(0));

    struct Row
    {
        const char* name;
        quint16 command;
        QString payload;
        // The answer a refused request must give. Rows that name a path in the folder set
        // ErrParameter; those that name the template by its ID keep this default.
        quint16 refusal = ovRemote::Failure;
    };
    const quint16 badPath = ovRemote::ErrParameter;
    const QList<Row> rows = {
        {"110 over a template's picture", ovRemote::CaptureImage, boardName + ';' + folder.filePath("Locked.bmp"),
         badPath},
        {"110 over a template's XML", ovRemote::CaptureImage, boardName + ';' + folder.filePath("Locked.xml"), badPath},
        {"110 a new picture in the folder", ovRemote::CaptureImage, boardName + ';' + folder.filePath("new.png"),
         badPath},
        {"110 of the template itself", ovRemote::CaptureImage, id + ';' + templ->fullPath(), badPath},
        {"110 through a link to the folder", ovRemote::CaptureImage,
         boardName + ';' + QDir(linked).filePath("Locked.bmp"), badPath},
        {"109 a report in the folder", ovRemote::GenerateReport, boardName + ';' + folder.filePath("report.csv"),
         badPath},
        {"109 over the index", ovRemote::GenerateReport, "all;" + folder.filePath("TemplateManagement.csv"), badPath},
        {"113 a workbook in the folder", ovRemote::IntegrateReport, folder.filePath("merged.xls") + ';' + report,
         badPath},
        {"210 of a template's picture", ovRemote::InspectRois, templ->fullPath() + ";Locked", badPath},
        {"210 of another template's picture", ovRemote::InspectRois, folder.filePath("Scripted.bmp") + ";Locked",
         badPath},
        {"104 of a template by its ID", ovRemote::InspectImage, id + ";Locked"},
        {"104 of a template with its own name", ovRemote::InspectImage, id + ';' + name},
        {"104 of a template alone", ovRemote::InspectImage, id},
        {"105 of a template", ovRemote::Calibration, id + ";0.5;0.5"},
        {"900 NG for a template", ovRemote::Feedback, id + ";NG"},
        {"900 GOOD for a template", ovRemote::Feedback, id + ";GOOD"},
    };
    // Administrator rights must not open the way for requests either, so all rows run twice. The
    // order leaves the rights switched on at the end.
    for (const bool administrator : {false, true})
    {
        QVERIFY(setRights(administrator));
        for (const Row& row : rows)
        {
            const QString where =
                QStringLiteral("%1 (%2)").arg(QLatin1String(row.name), administrator ? "administrator" : "no rights");
            // A new snapshot for each row ties a changed file to the one request that changed it.
            const QMap<QString, QByteArray> before = folderBytes(m_folder);
            const cv::Mat pixels = templ->originalMat().clone();
            const int status = templ->statusFlags();
            const bool ng = templ->isNG();
            // The state as text, with the length that 1.0 is calibrated to, so a changed factor
            // shows even when the unit and the flag stay the same.
            const QString calibration = QStringLiteral("%1 %2 %3")
                                            .arg(templ->isCalibrated())
                                            .arg(templ->caliTargetUnit())
                                            .arg(templ->calibratedLength(1.0));
            const ovRemote::Reply reply = m_line.request(row.command, row.payload, 120000);
            // The exact refusal is compared, not just a result other than 0, so a request that
            // fails for some other reason does not count as refused.
            QVERIFY2(reply.result == row.refusal,
                     qPrintable(QStringLiteral("%1: answered %2").arg(where).arg(reply.result)));
            const QMap<QString, QByteArray> after = folderBytes(m_folder);
            QVERIFY2(after == before, qPrintable(where + ": " + changedFiles(before, after)));
            QVERIFY2(ovTest::sameMat(templ->originalMat(), pixels), qPrintable(where));
            QVERIFY2(templ->statusFlags() == status && templ->isNG() == ng, qPrintable(where));
            QVERIFY2(QStringLiteral("%1 %2 %3")
                             .arg(templ->isCalibrated())
                             .arg(templ->caliTargetUnit())
                             .arg(templ->calibratedLength(1.0)) == calibration,
                     qPrintable(where));
        }
    }
    // The same requests aimed outside the folder are carried out; requests that judge boards with
    // a template, or show one, leave its files as they are.
    const QString outside = QDir(m_outside).filePath(QStringLiteral("capture.png"));
    // A second copy under its own name, so the requests that add a board do not meet the one
    // already loaded.
    const QString judgedBoard = QDir(m_outside).filePath(QStringLiteral("judged_board.png"));
    QVERIFY(QFile::copy(board, judgedBoard));
    // The counterpart to the refusals: here the result must be 0. It shows that the requests above
    // were turned down for their target and not because such requests fail in general. The refusal
    // member is not used for these rows.
    const QList<Row> carriedOut = {
        {"110 outside the folder", ovRemote::CaptureImage, boardName + ';' + outside},
        {"101 with a template", ovRemote::AddImageWithTemplate, judgedBoard + ';' + name},
        {"104 with a template", ovRemote::InspectImage, boardName + ";Locked"},
        {"300 with a template", ovRemote::AddImageWithTemplateAndRois, judgedBoard + ";Locked"},
        {"108 of a template", ovRemote::ShowImage, id},
        {"900 for a board", ovRemote::Feedback, boardName + ";NG"},
    };
    for (const Row& row : carriedOut)
    {
        const QMap<QString, QByteArray> before = folderBytes(m_folder);
        const ovRemote::Reply reply = m_line.request(row.command, row.payload, 120000);
        QVERIFY2(reply.result == 0, qPrintable(QStringLiteral("%1: answered %2").arg(row.name).arg(reply.result)));
        const QMap<QString, QByteArray> after = folderBytes(m_folder);
        QVERIFY2(after == before, qPrintable(QLatin1String(row.name) + ": " + changedFiles(before, after)));
    }
    // The answer alone does not show that the capture was written, so the file itself is looked
    // for.
    QVERIFY(QFileInfo(outside).isFile());
}

// Filters > Revert on an image that has no file behind it: the pixels it was made with come back
// after a filter step; where none are kept, nothing is cleared and the status bar says why.
void tst_templateoriginal::revertWithoutAFileKeepsWhatItCannotUndo()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const cv::Mat made = ovTest::boardPicture(CV_8UC1);
    // The image gets its own copy of the pixels. With a shared buffer, a filter working in place
    // would change the expected picture as well.
    auto* image = new ovImage(made.clone(), QStringLiteral("Clipboard-Image"));
    manager->addImage(image, true);
    // Either the image can be picked in the list or it already is the one being worked on; the
    // filter buttons need just that.
    QVERIFY(road::pickImage(QStringLiteral("Clipboard-Image")) || manager->processingImage() == image);
    QVERIFY(road::showDock(QStringLiteral("cb_showFilters"), QStringLiteral("ovDock_ImageFilters")));
    auto* undo = road::named<QToolButton>(QStringLiteral("tb_undo"));

    QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_invert")), Qt::LeftButton);
    // The change must be seen before the revert is asked for, or the comparison after it would
    // hold without anything having been undone.
    QTRY_VERIFY(!ovTest::sameMat(image->originalMat(), made));
    QVERIFY(undo->isEnabled());
    answerInTurn({boxButton(QMessageBox::Ok)});
    QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_revert")), Qt::LeftButton);
    QTRY_VERIFY(ovTest::sameMat(image->originalMat(), made));
    // A successful revert also clears the filter steps, so nothing is left to undo.
    QVERIFY(!undo->isEnabled());

    // Pixels changed by no filter step leave nothing kept to go back to.
    QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_invert")), Qt::LeftButton);
    QTRY_VERIFY(undo->isEnabled());
    const cv::Mat inverted = image->originalMat().clone();
    // Drops the kept pixels while the filter step remains, which gives the case in which a revert
    // has nothing to go back to.
    image->dropKeptOriginal();
    answerInTurn({boxButton(QMessageBox::Ok)});
    QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_revert")), Qt::LeftButton);
    QTRY_VERIFY(road::statusText().contains(QStringLiteral("cannot be reverted")));
    QVERIFY(ovTest::sameMat(image->originalMat(), inverted));
    // The refused revert must not clear the step either: the user can still take the filter back
    // with undo.
    QVERIFY(undo->isEnabled());
}

// The class with Q_OBJECT is declared in this .cpp, so its generated moc code has to be included
// after the class; without it the test would not link.
OV_TEST_MAIN(tst_templateoriginal)
#include "tst_templateoriginal.moc"
