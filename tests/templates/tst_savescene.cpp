// Saving images as pictures and as scenes, and loading scenes: the 16-bit export stretch,
// default names, the trigger's format, the same-name question, and the scene round trip.
#include "templatesTestTools.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <opencv2/imgcodecs.hpp>

#include "core/ovCore_TemplateFile.h"

using namespace tplTest;

namespace {
// Reads with IMREAD_UNCHANGED because imread's default would convert to 8-bit colour, and the
// checks on depth and exact pixels would then test the conversion and not the file.
cv::Mat readPicture(const QString& path)
{
    return cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED);
}
} // namespace

// The tests drive one manager singleton, so images, settings and installed helpers outlive a test
// function unless they are reset. Each test queues its answers in `prompts` or `peers`, runs a
// slot, then compares the questions asked, the files in `dir` and the log.
class tst_savescene : public QObject
{
    Q_OBJECT
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    // Stands in for the dialogs: answers are queued beforehand in saveNames, folders and
    // continueAnswers, and each question is recorded in `asked` as "kind:caption|...". A queue
    // left empty counts as a cancelled dialog.
    Prompts* prompts = nullptr;
    Peers* peers = nullptr;
    // A new folder for each run of init(). Several tests compare its whole listing, so a file left
    // by another row would make them fail.
    QString dir;

    // Runs a slot of the manager as the ribbon's button of that object name does.
    void trigger(const char* objectName, void (ovCore_ImageManager::*slot)())
    {
        // A local action is enough: triggered is delivered directly within the thread, so the slot
        // has finished before trigger() returns and the action goes out of scope.
        QAction action;
        action.setObjectName(QLatin1String(objectName));
        connect(&action, &QAction::triggered, m, slot);
        action.trigger();
    }

    // Also makes the new image the current one, which is what slotSaveCurrentImage saves. After
    // several calls the last image added is current.
    ovImage* addImage(const QString& name, const cv::Mat& pixels)
    {
        ovImage* image = m->newImageFromMat(pixels, name, QString());
        m->setProcessingImage(image, true);
        return image;
    }

private slots:
    void initTestCase() { registerTools(); }

    // Qt Test runs this before every test function and again before every data row, so rows share
    // neither queued answers nor files.
    void init()
    {
        peers = new Peers;
        m->setPeers(peers);
        prompts = new Prompts;
        ovCore_FilePrompts::setInstance(prompts);
        dir = ovTest::makeTempFolder(QStringLiteral("save"));
    }

    // Runs after a failed row too. A failing QCOMPARE returns early from the test, and without
    // this its images would stay in the singleton and be counted by the next test.
    void cleanup()
    {
        m->slotRemoveAllVImages();
        ovCore_FilePrompts::setInstance(nullptr);
        m->setPeers(nullptr);
    }

    void exportStretchesSixteenBit_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("lowOut");
        QTest::addColumn<int>("highOut");
        QTest::addColumn<int>("middleOut");
        // middle: the value halfway along the ramp's columns
        QTest::newRow("offset range") << CV_16UC1 << 1000.0 << 3000.0 << 0 << 255 << 128;
        QTest::newRow("from zero") << CV_16UC1 << 0.0 << 4095.0 << 0 << 255 << 128;
        // Lowest and highest value are equal, so there is no range to stretch over. The result
        // must be plain 0.
        QTest::newRow("flat zero") << CV_16UC1 << 0.0 << 0.0 << 0 << 0 << 0;
        // A flat picture becomes 0 whatever its value: 700 is neither kept, clipped to 255 nor
        // scaled against the type's maximum.
        QTest::newRow("flat value") << CV_16UC1 << 700.0 << 700.0 << 0 << 0 << 0;
        QTest::newRow("signed from zero") << CV_16SC1 << 0.0 << 2000.0 << 0 << 255 << 128;
        // 8-bit input must not be stretched: 10 to 210 stays as it is instead of becoming 0 to
        // 255, and the middle is (10 + 210) / 2 = 110.
        QTest::newRow("8-bit unchanged") << CV_8UC1 << 10.0 << 210.0 << 10 << 210 << 110;
    }
    void exportStretchesSixteenBit()
    {
        QFETCH(int, type);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, lowOut);
        QFETCH(int, highOut);
        QFETCH(int, middleOut);
        // 201 columns put column 100 exactly halfway. For 1000 to 3000 it holds 2000, which
        // stretches to (2000 - 1000) / 2000 * 255 = 127.5.
        const cv::Mat ramp = ovTest::makeRamp(2, 201, type, low, high);
        const cv::Mat out = ovCore_ImageManager::exportPixels(ramp);
        // Must come before the pixel checks: at<uchar> reads raw bytes without converting, so on a
        // 16-bit result it would return halves of values.
        QCOMPARE(out.type(), CV_8UC1);
        QCOMPARE(int(out.at<uchar>(0, 0)), lowOut);
        QCOMPARE(int(out.at<uchar>(1, 200)), highOut);
        // The exact middle is often 127.5, so a difference of one is allowed for the rounding in
        // the ramp and in the stretch.
        QVERIFY(qAbs(int(out.at<uchar>(0, 100)) - middleOut) <= 1);
    }

    // `proposed` is the name the dialog suggests, `answer` the one the user types, and `written`
    // the file that must result. The last two differ where the typed suffix is replaced.
    void pictureOfCurrentImage_data()
    {
        QTest::addColumn<QString>("imageName");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("written");
        QTest::newRow("bmp") << "board.tif"
                             << "BMP"
                             << "board.bmp"
                             << "out.bmp"
                             << "out.bmp";
        QTest::newRow("jpg") << "board.tif"
                             << "JPG"
                             << "board.jpg"
                             << "out.jpg"
                             << "out.jpg";
        // The suffix is cut at the dot and not by a fixed length: dropping four characters from
        // "part.cb" would leave "par".
        QTest::newRow("two-letter suffix") << "part.cb"
                                           << "BMP"
                                           << "part.bmp"
                                           << "p.bmp"
                                           << "p.bmp";
        QTest::newRow("long suffix") << "scan.tiff"
                                     << "BMP"
                                     << "scan.bmp"
                                     << "s.bmp"
                                     << "s.bmp";
        // Just the part after the last dot is replaced, so "rev" stays in the proposed name.
        QTest::newRow("dots kept") << "board.rev.tif"
                                   << "BMP"
                                   << "board.rev.bmp"
                                   << "b.bmp"
                                   << "b.bmp";
        // A typed raw suffix, here in capitals, is written as TIFF under the name out.tif, so the
        // name on disk is not the one typed.
        QTest::newRow("raw typed") << "board.tif"
                                   << "BMP"
                                   << "board.bmp"
                                   << "out.RAW"
                                   << "out.tif";
        // The typed suffix decides the format and not the button: JPG was pressed, yet a PNG is
        // written.
        QTest::newRow("png typed") << "board.tif"
                                   << "JPG"
                                   << "board.jpg"
                                   << "out.png"
                                   << "out.png";
        QTest::newRow("tiff typed") << "board.tif"
                                    << "BMP"
                                    << "board.bmp"
                                    << "out.tiff"
                                    << "out.tiff";
    }
    void pictureOfCurrentImage()
    {
        QFETCH(QString, imageName);
        QFETCH(QString, button);
        QFETCH(QString, proposed);
        QFETCH(QString, answer);
        QFETCH(QString, written);
        // A known start folder makes the proposed path predictable. It differs from `dir`, so the
        // last check of this test proves that saving moved the remembered folder.
        ovSettings::instance()->setLastDir(ovSettings::LastDirImage, QStringLiteral("/start"));
        const cv::Mat pixels = ovTest::makeRamp(10, 30, CV_16UC1, 1000, 3000);
        addImage(imageName, pixels);
        prompts->saveNames << dir + QLatin1Char('/') + answer;
        LogCatcher log;
        // The temporary byte array lives until the end of this full expression, so the pointer
        // stays valid while the slot runs.
        trigger(button.toLatin1().constData(), &ovCore_ImageManager::slotSaveCurrentImage);
        const QString filter =
            button == QLatin1String("BMP") ? QStringLiteral("Images (*.bmp)") : QStringLiteral("Images (*.jpg)");
        // Comparing the whole list also proves that a single question was asked, with no extra one
        // about the format.
        QCOMPARE(prompts->asked, QStringList(QStringLiteral("save:Save File|/start/%1|%2").arg(proposed, filter)));
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList(written));
        const cv::Mat stored = readPicture(dir + QLatin1Char('/') + written);
        // TIFF and PNG keep the 16 bits; the others are stretched to 8 bits, and the user is told.
        const bool keeps16 = !written.endsWith(QLatin1String(".bmp")) && !written.endsWith(QLatin1String(".jpg"));
        QCOMPARE(stored.depth(), keeps16 ? CV_16U : CV_8U);
        // JPEG is lossy, so its rows end with the depth check. BMP is compared pixel by pixel with
        // what exportPixels gives.
        if (keeps16)
            QVERIFY(ovTest::sameMat(stored, pixels));
        else if (!written.endsWith(QLatin1String(".jpg")))
            QVERIFY(ovTest::sameMat(stored, ovCore_ImageManager::exportPixels(pixels)));
        bool told = false;
        for (const auto& line : log.lines)
            told = told || (line.first.contains(QLatin1String("saved as 8-bit")) && line.first.contains(written));
        // Checked both ways: the message must name the written file when bits were lost, and must
        // be absent when all 16 were kept.
        QCOMPARE(told, !keeps16);
        QCOMPARE(ovSettings::instance()->lastDir(ovSettings::LastDirImage), dir);
    }

    void pictureNeedsImageAndFormat()
    {
        LogCatcher log;
        trigger("BMP", &ovCore_ImageManager::slotSaveCurrentImage);
        QVERIFY(log.has(QStringLiteral("[Image Save] No image selected."), 2));
        addImage(QStringLiteral("a.png"), cv::Mat(4, 4, CV_8UC1, cv::Scalar(3)));
        // Neither "BMP" nor "JPG", or no trigger at all: the dialog offers BMP and JPG; cancelled,
        // as is the BMP one, so no file.
        trigger("PNG", &ovCore_ImageManager::slotSaveCurrentImage);
        m->slotSaveCurrentImage();
        trigger("BMP", &ovCore_ImageManager::slotSaveCurrentImage);
        // Four saves were triggered but three dialogs counted: the first, with no image, ended in
        // the log message before asking anything.
        QCOMPARE(prompts->asked.size(), 3);
        QVERIFY(QDir(dir).entryList(QDir::Files).isEmpty());
    }

    void picturesOfAllImagesAskAboutSameNames()
    {
        addImage(QStringLiteral("board.tif"), cv::Mat(4, 4, CV_8UC1, cv::Scalar(10)));
        addImage(QStringLiteral("board.tif"), cv::Mat(4, 4, CV_8UC1, cv::Scalar(200)));
        addImage(QStringLiteral("other.png"), cv::Mat(4, 4, CV_8UC1, cv::Scalar(50)));
        // An image never shown is saved as a copy of its file.
        const QString source = ovTest::makeTempFolder() + QStringLiteral("/never.png");
        QVERIFY(cv::imwrite(source.toStdString(), cv::Mat(3, 3, CV_8UC1, cv::Scalar(77))));
        // Loaded without being shown, so no pixels are in memory. The next check secures this
        // precondition, as the copy case below depends on it.
        ovImage* unread = m->loadVImage(source, false);
        QVERIFY(unread && unread->originalMat().empty());

        // Declining must end the save before the folder question, hence a single prompt and an
        // empty folder.
        prompts->continueAnswers << false;
        trigger("BMP", &ovCore_ImageManager::slotSaveAllImages);
        QCOMPARE(prompts->asked.size(), 1);
        QVERIFY(prompts->asked.first().startsWith(
            QStringLiteral("continue:ORVI|There are images with same name.\nClick 'continue' to overwrite them with an "
                           "image loaded recently or Rename them.")));
        QVERIFY(QDir(dir).entryList(QDir::Files).isEmpty());

        prompts->asked.clear();
        prompts->continueAnswers << true;
        prompts->folders << dir;
        trigger("BMP", &ovCore_ImageManager::slotSaveAllImages);
        QVERIFY(prompts->asked.at(1).startsWith(QStringLiteral("folder:Select folder to save images|")));
        QStringList files = QDir(dir).entryList(QDir::Files);
        files.sort();
        // Four images give three files: both board.tif images share board.bmp, and never.png keeps
        // its own suffix although BMP was pressed.
        QCOMPARE(files,
                 QStringList({QStringLiteral("board.bmp"), QStringLiteral("never.png"), QStringLiteral("other.bmp")}));
        // The later image of the same name wins.
        QCOMPARE(int(readPicture(dir + QStringLiteral("/board.bmp")).at<uchar>(0, 0)), 200);
        // Compares bytes and not pixels, since a picture decoded and encoded again could have
        // equal pixels in a different file.
        QCOMPARE(readAll(dir + QStringLiteral("/never.png")), readAll(source));
        QCOMPARE(ovSettings::instance()->lastDir(ovSettings::LastDirImage), dir);

        // Selected images: one alone is the single-picture save.
        m->clearImageSelection();
        m->allImages().at(2)->setSelected(true);
        prompts->asked.clear();
        // With one image selected the save asks for a file name, so an answer is queued here and
        // not in `folders`.
        prompts->saveNames << dir + QStringLiteral("/single.jpg");
        trigger("JPG", &ovCore_ImageManager::slotSaveSelectedImages);
        QVERIFY(prompts->asked.first().startsWith(QStringLiteral("save:Save File|")));
        QVERIFY(QFileInfo::exists(dir + QStringLiteral("/single.jpg")));
    }

    void sceneRoundTrip()
    {
        ovSettings::instance()->setLastDir(ovSettings::LastDirScene, QStringLiteral("/scenes"));
        ovImage* image = addImage(QStringLiteral("board.tif"), ovTest::makeRamp(20, 30, CV_8UC1, 0, 250));
        image->setCalibration(QStringLiteral("millimeter"), 10.0, 1.0, false);
        // Two tools with different names and places, "roi 0" at (0, 2) and "roi 1" at (3, 2), so
        // that the check of the second name below also proves their order.
        for (int i = 0; i < 2; ++i)
        {
            ovMTBase* tool = m->createMeasurementTool(image, RegionTool::kTypeId);
            tool->setupAt(QPointF(3 * i, 2));
            tool->setFinished();
            tool->setName(QStringLiteral("roi %1").arg(i));
        }
        prompts->saveNames << dir + QStringLiteral("/board_Scene.xml");
        m->slotSaveCurrentScene();
        QCOMPARE(prompts->asked, QStringList(QStringLiteral("save:Save Scene|/scenes/board_Scene.xml|Scene (*.xml)")));
        // Saving a scene writes two files with the same base name, the XML and the picture beside
        // it.
        QCOMPARE(QDir(dir).entryList(QDir::Files),
                 QStringList({QStringLiteral("board_Scene.tif"), QStringLiteral("board_Scene.xml")}));
        QCOMPARE(ovSettings::instance()->lastDir(ovSettings::LastDirScene), dir);
        // Saving also points the open image at the picture just written.
        QCOMPARE(image->fullPath(), dir + QStringLiteral("/board_Scene.tif"));

        // The spies must exist before the load, as they count just the signals sent after their
        // creation.
        QSignalSpy announced(m, &ovCore_ImageManager::sigLoadSceneFile);
        QSignalSpy added(m, &ovCore_ImageManager::sigAddVImages);
        QVERIFY(m->loadSceneFile(dir + QStringLiteral("/board_Scene.xml")));
        QCOMPARE(announced.count(), 1);
        QCOMPARE(added.count(), 1);
        ovImage* scene = m->processingImage();
        // The scene must arrive as a new image beside the saved one. Otherwise the comparisons
        // below would compare an object with itself.
        QVERIFY(scene && scene != image);
        QVERIFY(!scene->isTemplate());
        QVERIFY(m->allImages().contains(scene));
        QCOMPARE(scene->name(), QStringLiteral("board_Scene"));
        QCOMPARE(scene->caliTargetUnit(), QStringLiteral("millimeter"));
        QVERIFY(ovTest::sameMat(scene->originalMat(), image->originalMat()));
        QCOMPARE(scene->measurementTools().size(), 2);
        QCOMPARE(scene->measurementTools().at(1)->name(), QStringLiteral("roi 1"));

        // Files that are no scenes add nothing.
        QVERIFY(ovTest::writeFile(dir + QStringLiteral("/broken.xml"), "<MK9R7><Template_Info"));
        QVERIFY(!m->loadSceneFile(dir + QStringLiteral("/broken.xml")));
        QVERIFY(!m->loadSceneFile(QString()));
        // Still the one signal from the successful load above: neither the cut-off XML nor the
        // empty path added an image.
        QCOMPARE(added.count(), 1);
    }

    void scenesOfAllImagesAndLoading()
    {
        addImage(QStringLiteral("a.b"), cv::Mat(4, 4, CV_8UC1, cv::Scalar(1)));
        addImage(QStringLiteral("board.v2.png"), cv::Mat(4, 4, CV_8UC1, cv::Scalar(2)));
        addImage(QStringLiteral("Clipboard-Image"), cv::Mat(4, 4, CV_8UC1, cv::Scalar(3)));
        prompts->folders << dir;
        m->slotSaveAllScenes();
        QVERIFY(prompts->asked.first().startsWith(QStringLiteral("folder:Select folder to save scenes|")));
        // Every name keeps its own base: nothing is cut to a fixed length, nothing collides.
        QStringList xml = QDir(dir).entryList({QStringLiteral("*.xml")}, QDir::Files);
        // Sorting goes by character code, so the capital C of "Clipboard-Image" comes before "a".
        // The loading order below follows from this list.
        xml.sort();
        QCOMPARE(xml, QStringList({QStringLiteral("Clipboard-Image.xml"), QStringLiteral("a.xml"),
                                   QStringLiteral("board.v2.xml")}));

        LogCatcher log;
        // No files are queued yet, so this first call acts as a cancelled dialog. It also shows
        // that saving the scenes made `dir` the folder offered for loading.
        m->slotLoadScenes();
        QVERIFY(log.has(QStringLiteral("Image loading canceled."), 1));
        QCOMPARE(peers->openCaptions.first(),
                 QStringLiteral("Select one or more files to open|%1/|Scene (*.xml)").arg(dir));
        const int before = m->allImages().size();
        for (const QString& name : xml)
            peers->filesToOpen << dir + QLatin1Char('/') + name;
        m->slotLoadScenes();
        // The three saved images are still open, so the loaded scenes must be added to them and
        // not replace them.
        QCOMPARE(m->allImages().size(), before + 3);
        // The last file loaded becomes the current image, and board.v2.xml is last in the sorted
        // list.
        QCOMPARE(m->processingImage()->name(), QStringLiteral("board.v2"));
        // Loading does not move the remembered scene folder.
        QCOMPARE(ovSettings::instance()->lastDir(ovSettings::LastDirScene), dir);
    }
};

OV_TEST_MAIN(tst_savescene)
#include "tst_savescene.moc"
