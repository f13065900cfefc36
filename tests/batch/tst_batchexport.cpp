// The export dialog: what each choice copies, the configuration written for the batch tool,
// file names that cannot leave the export folder, failures reported, and the remembered base.
#include "ovTestSupport.h"

#include "board/batch/ovbDialog_Export.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "image/ovImage.h"
#include "base/ovSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QSettings>

namespace {
// Stands in for the image manager's peers so that a warning's text is collected in a list the
// tests can compare; the title is dropped.
struct Boxes : ovCore_ImageManagerPeers
{
    // Borrowed, not owned: the list must outlive this object. While it is null, warnings are
    // swallowed.
    QStringList* texts = nullptr;
    void warningBox(const QString&, const QString& text) override
    {
        if (texts)
            texts->append(text);
    }
};

// A file that cannot be opened reads as "<missing>", so an absent file and an empty one compare
// differently; the check on TemplateManagement.ini depends on that.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

// An image whose source file exists (contents = its own path, so copies can be told apart).
ovImage* fileImage(const QString& path, const QString& usingTemplate = QString())
{
    ovTest::writeFile(path, path.toUtf8());
    auto* image = new ovImage(cv::Mat(4, 4, CV_8U, cv::Scalar(1)), QFileInfo(path).fileName());
    image->setSourceFile(path);
    // The template is referred to by name only, so an image can name one that is not among the
    // open templates, as "Closed" does below.
    if (!usingTemplate.isEmpty())
        image->templateState().usingTemplate = usingTemplate;
    return image;
}

// Picture and template name are set apart on purpose, so a test can give t1.bmp a template name
// that would make a bad file name.
ovImage* fileTemplate(const QString& picture, const QString& name)
{
    ovImage* t = fileImage(picture);
    t->setName(name);
    const QFileInfo info(picture);
    // completeBaseName() drops only the last suffix, so Board.bmp gets Board.xml in the same
    // folder. Its text carries the template's name, which shows whose XML was copied.
    ovTest::writeFile(info.dir().filePath(info.completeBaseName() + QStringLiteral(".xml")),
                      (QStringLiteral("xml of ") + name).toUtf8());
    return t;
}

// Lists subfolders as well as files, so anything unexpected shows up. The order is case-sensitive,
// which puts TemplateManagement.ini before a.png in the expected lists.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

class tst_batchexport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void imagesWithTemplates();
    void choices_data();
    void choices();
    void templateNamesStayInTheFolder();
    void sameFileNameIsReported();
    void xmlBesideThePicture_data();
    void xmlBesideThePicture();
    void proposals();
    void acceptRefusesExistingFolderAndRemembersTheBase();

private:
    // Shared by the whole test class: a test that compares the complete list must clear it first.
    QStringList m_boxes;
};

// Qt Test runs this before the other slots, so the warnings of the dialog made later land in
// m_boxes.
void tst_batchexport::initTestCase()
{
    auto* peers = new Boxes;
    peers->texts = &m_boxes;
    ovCore_ImageManager::instance()->setPeers(peers);
}

void tst_batchexport::imagesWithTemplates()
{
    const QString src = ovTest::makeTempFolder(QStringLiteral("src"));
    const QString d = ovTest::makeTempFolder(QStringLiteral("out"));
    std::unique_ptr<ovImage> t(fileTemplate(src + "/tpl/Board.bmp", "Board"));
    std::unique_ptr<ovImage> other(fileTemplate(src + "/tpl/Other.bmp", "Other"));
    std::unique_ptr<ovImage> a(fileImage(src + "/a.png", "Board"));
    std::unique_ptr<ovImage> b(fileImage(src + "/b.png", "Board"));
    std::unique_ptr<ovImage> c(fileImage(src + "/c.png"));           // never inspected
    std::unique_ptr<ovImage> e(fileImage(src + "/e.png", "Closed")); // its template is not open
    const QStringList failed = ovbDialog_Export::exportFiles(
        ovbDialog_Export::ImagesWithTemplates, d, {a.get(), b.get(), c.get(), e.get()}, {t.get(), other.get()});
    QCOMPARE(failed, QStringList());
    // Board is used by two images yet is exported once; Other is open but used by none of them, so
    // it stays out. The template pictures come from a tpl subfolder and land flat beside the
    // images.
    QCOMPARE(entries(d), (QStringList{"Board.bmp", "Board.xml", "TemplateManagement.ini", "a.png", "b.png", "c.png",
                                      "e.png", "zoo.ini"}));
    QCOMPARE(readText(d + "/a.png"), src + "/a.png");
    QCOMPARE(readText(d + "/Board.xml"), QStringLiteral("xml of Board"));
    // Only a.png and b.png get a section: c.png has no template, and the one e.png names is not
    // open. Both are still copied, and neither counts as a failure.
    QCOMPARE(readText(d + "/zoo.ini"), QStringLiteral("[a.png]\nChips=\nPath=\nTemplate=Board\n\n"
                                                      "[b.png]\nChips=\nPath=\nTemplate=Board\n"));
    QCOMPARE(readText(d + "/TemplateManagement.ini"), QString());
}

void tst_batchexport::choices_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("expected");
    // a.png uses Board, yet this choice brings along neither the template nor the two INI files.
    QTest::newRow("images") << int(ovbDialog_Export::Images) << QStringList{"a.png"};
    // Other is expected although no image uses it, and a.png is not copied.
    QTest::newRow("all templates") << int(ovbDialog_Export::AllTemplates)
                                   << QStringList{"Board.bmp", "Board.xml", "Other.bmp", "Other.xml"};
}

void tst_batchexport::choices()
{
    QFETCH(int, choice);
    QFETCH(QStringList, expected);
    const QString src = ovTest::makeTempFolder(QStringLiteral("src"));
    const QString d = ovTest::makeTempFolder(QStringLiteral("out"));
    std::unique_ptr<ovImage> t(fileTemplate(src + "/Board.bmp", "Board"));
    std::unique_ptr<ovImage> other(fileTemplate(src + "/Other.bmp", "Other"));
    std::unique_ptr<ovImage> a(fileImage(src + "/a.png", "Board"));
    QCOMPARE(ovbDialog_Export::exportFiles(ovbDialog_Export::Choice(choice), d, {a.get()}, {t.get(), other.get()}),
             QStringList());
    QCOMPARE(entries(d), expected);
}

void tst_batchexport::templateNamesStayInTheFolder()
{
    const QString src = ovTest::makeTempFolder(QStringLiteral("src"));
    const QString base = ovTest::makeTempFolder(QStringLiteral("out"));
    // The export folder sits one level below the temporary one, so a file written through ".."
    // would appear in base, where it can be seen.
    const QString d = base + "/export";
    QVERIFY(QDir().mkpath(d));
    std::unique_ptr<ovImage> t(fileTemplate(src + "/t1.bmp", "../escaped"));
    std::unique_ptr<ovImage> dots(fileTemplate(src + "/t2.bmp", ".."));
    QCOMPARE(ovbDialog_Export::exportFiles(ovbDialog_Export::AllTemplates, d, {}, {t.get(), dots.get()}),
             QStringList());
    QCOMPARE(entries(base), QStringList{"export"});
    // The files are named after the source pictures, not the templates: "../escaped" is exported
    // as t1.bmp and t1.xml.
    QCOMPARE(entries(d), (QStringList{"t1.bmp", "t1.xml", "t2.bmp", "t2.xml"}));
}

void tst_batchexport::sameFileNameIsReported()
{
    const QString src = ovTest::makeTempFolder(QStringLiteral("src"));
    const QString d = ovTest::makeTempFolder(QStringLiteral("out"));
    std::unique_ptr<ovImage> a(fileImage(src + "/lot1/img.png"));
    std::unique_ptr<ovImage> b(fileImage(src + "/lot2/img.png"));
    std::unique_ptr<ovImage> gone(fileImage(src + "/gone.png"));
    // The image keeps its source path while the file behind it is gone, which makes the copy fail.
    QFile::remove(src + "/gone.png");
    const QStringList failed =
        ovbDialog_Export::exportFiles(ovbDialog_Export::Images, d, {a.get(), b.get(), gone.get()}, {});
    QCOMPARE(failed.size(), 2);
    // Failures come in the order of the images passed in, and each entry begins with the full
    // source path, which tells the two img.png files apart.
    QVERIFY(failed[0].startsWith(src + "/lot2/img.png"));
    QVERIFY(failed[1].startsWith(src + "/gone.png"));
    // The first image keeps the name: the file still holds lot1's path, so the second did not
    // overwrite it.
    QCOMPARE(readText(d + "/img.png"), src + "/lot1/img.png");
}

void tst_batchexport::xmlBesideThePicture_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("xml");
    QTest::newRow("dot in folder") << "/lot.a/t.bmp"
                                   << "/lot.a/t.xml";
    QTest::newRow("dots in name") << "/lots/board.rev.tif"
                                  << "/lots/board.rev.xml";
    QTest::newRow("no suffix") << "/lots/board"
                               << "/lots/board.xml";
}

// Nothing is written to disk here; the XML path is worked out from the source path alone.
void tst_batchexport::xmlBesideThePicture()
{
    QFETCH(QString, picture);
    QFETCH(QString, xml);
    ovImage t(cv::Mat(2, 2, CV_8U), QStringLiteral("t"));
    t.setSourceFile(picture);
    QCOMPARE(ovbDialog_Export::templateXmlPath(&t), xml);
}

void tst_batchexport::proposals()
{
    const QDateTime when(QDate(2015, 3, 2), QTime(10, 11, 12));
    QCOMPARE(ovbDialog_Export::proposal("/data", when), QStringLiteral("/data/2015-03-02_10-11-12"));
    // A base that already ends in "/" must not give a double slash.
    QCOMPARE(ovbDialog_Export::proposal("/", when), QStringLiteral("/2015-03-02_10-11-12"));
}

void tst_batchexport::acceptRefusesExistingFolderAndRemembersTheBase()
{
    const QString base = ovTest::makeTempFolder(QStringLiteral("exports"));
    m_boxes.clear();
    {
        // The scope destroys this dialog before the second one is built, which then has to start
        // from the stored settings.
        ovbDialog_Export dlg;
        // Nothing stored yet: images with templates, and no proposal.
        QVERIFY(dlg.findChild<QRadioButton*>("radioButtonOrgImgsWithTmpls")->isChecked());
        QCOMPARE(dlg.destination(), QString());
        dlg.setDestination(base);
        dlg.slotAccept();
        QCOMPARE(m_boxes, QStringList{"Directory already exists, Please choose another directory."});
        QVERIFY(entries(base).isEmpty());

        dlg.setChoice(ovbDialog_Export::Images);
        dlg.setDestination(base + "/2015-03-02_10-11-12");
        dlg.slotAccept();
        // Only base existed before, so accepting created the dated folder itself.
        QVERIFY(QFileInfo(base + "/2015-03-02_10-11-12").isDir());
        QCOMPARE(m_boxes.last(), "Files have been exported to " + base + "/2015-03-02_10-11-12");
        // The parent is remembered, not the dated folder, so the next proposal becomes a sibling
        // of this export rather than a folder inside it.
        QCOMPARE(ovSettings::instance()->value("Last_Export_Path").toString(), base);
        QCOMPARE(ovSettings::instance()->value("Is_Export_Images").toBool(), true);

        // Cancel after changing the choice: the stored one comes back.
        dlg.setChoice(ovbDialog_Export::AllTemplates);
        dlg.slotReject();
        QCOMPARE(dlg.choice(), ovbDialog_Export::Images);
        dlg.showDialog();
        QVERIFY(dlg.destination().startsWith(base + "/"));
        dlg.hide();
    }
    // A base that no longer exists: the proposal falls back below the home folder.
    ovSettings::instance()->setValue("Last_Export_Path", base + "/gone");
    ovbDialog_Export again;
    again.showDialog();
    QVERIFY(again.destination().startsWith(QDir::homePath() + "/ORVI_Exported_Data/"));
    again.hide();
}

OV_TEST_MAIN(tst_batchexport)
#include "tst_batchexport.moc"
