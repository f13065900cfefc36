// Template library operations: generated names, templates from images, regions and files,
// loading and unloading, removal and deletion with their files, and renames with the lock,
// clashes and unsafe names.
#include "templatesTestTools.h"

#include <QDir>
#include <QFileInfo>

#include <opencv2/imgcodecs.hpp>

#include "core/ovCore_TemplateFile.h"
#include "image/ovPixmapItem_Image.h"

using namespace tplTest;

// The image manager is one instance shared by every test here, so tests stay apart only through
// init and cleanup: a new template folder, new peers and prompts and no admin rights before a
// test, and an emptied manager after it. Qt Test runs both around every data row as well, so rows
// do not see each other's templates or files.
class tst_templatelibrary : public QObject
{
    Q_OBJECT
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    // Stands in for the user at text boxes. A test queues its answers in texts, and asked keeps
    // what the program wanted to know. With texts empty, the box counts as cancelled.
    Prompts* prompts = nullptr;
    // Stands in for the file dialog: filesToOpen is the selection handed to the program,
    // openCaptions shows whether a dialog was opened.
    Peers* peers = nullptr;
    QString folder;

    // Joins the parts as they are, so the caller gives the extension too: "B.xml" is the
    // template's data, "B.png" its picture.
    QString file(const QString& name) const { return folder + QLatin1Char('/') + name; }

    // A template in the folder, made from a 8-bit png image with one tool.
    ovImage* makeTemplate(const QString& name)
    {
        // The source image is destroyed when this helper returns, while tests go on using the
        // template, so the template must not depend on it.
        std::unique_ptr<ovImage> source(newImage(QStringLiteral("src.png")));
        ovMTBase* tool = m->createMeasurementTool(source.get(), RegionTool::kTypeId);
        tool->setupAt(QPointF(2, 2));
        tool->setFinished();
        // The empty rectangle asks for the whole image, which also brings the tool along. A free
        // name needs no admin rights, so tests can call this before setting them. The result is
        // null when creation fails, and the manager keeps the template otherwise, so callers do
        // not delete it.
        return m->createTemplate(source.get(), QRect(), folder, name);
    }

private slots:
    void initTestCase()
    {
        // QSignalSpy stores signal arguments as QVariant, which needs this pointer type to be
        // registered before a spy watches a signal that carries an image.
        qRegisterMetaType<ovImage*>();
        preparePasswordStore();
        registerTools();
    }

    // Peers and prompts are in place before a test can trigger a dialog, and the folder is made
    // before the settings are pointed at it.
    void init()
    {
        peers = new Peers;
        m->setPeers(peers);
        prompts = new Prompts;
        ovCore_FilePrompts::setInstance(prompts);
        folder = ovTest::makeTempFolder(QStringLiteral("lib"));
        // Calls that name no folder, such as nextTemplateName() and createTemplate(source), work
        // in this directory.
        ovSettings::instance()->setTemplateDir(folder);
        // Tests start locked. Those that delete, rename or overwrite have to ask for the rights
        // themselves.
        setAdmin(false);
    }

    // Runs after a failed test too. A failing QVERIFY returns at once and skips the rest of its
    // test, so whatever the tests change in the manager has to be put back here, the pixel budget
    // included.
    void cleanup()
    {
        ovCore_ImageManager::setTemplatePixelBudget(0);
        m->clearAllTemplates();
        m->slotRemoveAllVImages();
        ovCore_FilePrompts::setInstance(nullptr);
        m->setPeers(nullptr);
        setAdmin(false);
    }

    // Numbers 1, 2 and 4 are taken by xml files. "template3.xml" does not count because of its
    // small t, nor does "Template3.bmp" because only xml files take a number, so 3 is the first
    // gap.
    void generatedNameIsFirstFreeExactCase()
    {
        for (const char* name : {"Template1.xml", "Template2.xml", "template3.xml", "Template4.xml", "Template3.bmp"})
            QVERIFY(ovTest::writeFile(file(QLatin1String(name)), "x"));
        QCOMPARE(m->nextTemplateName(), QStringLiteral("Template3"));
        std::unique_ptr<ovImage> source(newImage(QStringLiteral("board.png")));
        ovImage* templ = m->createTemplate(source.get());
        QVERIFY(templ);
        QCOMPARE(templ->name(), QStringLiteral("Template3"));
        // Creating the template has filled 3, and 4 was already taken on disk, so the search now
        // runs on to 5.
        QCOMPARE(m->nextTemplateName(), QStringLiteral("Template5"));
    }

    void templateFromWholeImageOrRegion()
    {
        // A 16-bit source with a display window of its own shows that neither the pixel depth nor
        // the window is reduced to 8 bits on the way into the template.
        std::unique_ptr<ovImage> source(newImage(QStringLiteral("board.png"), CV_16UC1));
        source->setFullPath(QStringLiteral("/scans/board.png"));
        source->setDisplayWindow(100, 900);
        for (int i = 0; i < 3; ++i)
        {
            ovMTBase* tool = m->createMeasurementTool(source.get(), RegionTool::kTypeId);
            tool->setupAt(QPointF(i, i));
            tool->setFinished();
        }
        // The spies must exist before the call, since they count only what is emitted after their
        // creation.
        QSignalSpy added(m, &ovCore_ImageManager::sigAddVImages);
        QSignalSpy selection(m, &ovCore_ImageManager::sigTemplateSelectionChanged);
        // Without a name the first free one is generated, here Template1 as the folder is empty.
        ovImage* whole = m->createTemplate(source.get(), QRect());
        QVERIFY(whole);
        QVERIFY(whole->isTemplate());
        QCOMPARE(whole->name(), QStringLiteral("Template1"));
        QCOMPARE(whole->measurementTools().size(), 3);
        // The source is recorded by its full path, not by its name "board.png".
        QCOMPARE(whole->property("SourceImageName").toString(), QStringLiteral("/scans/board.png"));
        QCOMPARE(whole->displayMin(), 100.0);
        QCOMPARE(whole->displayMax(), 900.0);
        // 16-bit pixels are kept as they are in a tif beside the file.
        QCOMPARE(whole->fullPath(), file(QStringLiteral("Template1.tif")));
        QCOMPARE(cv::imread(file(QStringLiteral("Template1.tif")).toStdString(), cv::IMREAD_UNCHANGED).depth(), CV_16U);
        // Creation also makes the new template the current image and selects it, so callers need
        // no further step to show it.
        QCOMPARE(m->processingImage(), whole);
        QVERIFY(whole->isSelected());
        QCOMPARE(added.count(), 1);
        QVERIFY(selection.count() >= 1);
        // The template gets an id of its own. Sharing the source's id would make the two
        // indistinguishable to code that looks images up by it.
        QVERIFY(!whole->id().isEmpty() && whole->id() != source->id());

        // The rectangle is x, y, width, height, so the cut has 20 columns and 10 rows. The tools
        // sit at (0,0), (1,1) and (2,2), outside a region that starts at (10,5), and none is taken
        // along.
        ovImage* part = m->createTemplate(source.get(), QRect(10, 5, 20, 10));
        QVERIFY(part);
        QCOMPARE(part->name(), QStringLiteral("Template2"));
        QCOMPARE(part->measurementTools().size(), 0);
        QCOMPARE(part->originalMat().cols, 20);
        QCOMPARE(part->originalMat().rows, 10);
        QCOMPARE(m->templates(), QList<ovImage*>({whole, part}));

        // A template of a template takes its alignment settings along.
        whole->setProperty("REM_AlignmentSettingsDefined", true);
        // Set on the loaded object with no save in between, so the copy has to take the value from
        // memory rather than from the file.
        whole->setProperty("REM_Alignment_Script", QStringLiteral("gauss 5"));
        ovImage* copy = m->createTemplate(whole, QRect());
        QVERIFY(copy);
        QCOMPARE(copy->property("REM_Alignment_Script").toString(), QStringLiteral("gauss 5"));
    }

    // Each refusal must come back as null and leave the list of templates, the signals and the
    // files already there as they were.
    void failedOrUnsafeCreationRegistersNothing()
    {
        std::unique_ptr<ovImage> source(newImage(QStringLiteral("board.png")));
        QSignalSpy added(m, &ovCore_ImageManager::sigAddVImages);
        LogCatcher log;
        // The folder is gone: nothing can be written, so nothing is offered.
        QCOMPARE(m->createTemplate(source.get(), QRect(), folder + QStringLiteral("/missing"), QStringLiteral("T")),
                 static_cast<ovImage*>(nullptr));
        QVERIFY(log.hasPrefix(QStringLiteral("Picture write error("), 2));
        // "../T" would leave the folder, "a/b" would reach into a subfolder and "" names no file.
        // An empty name passed along with a folder is refused, whereas a call that leaves both out
        // gets a generated name.
        for (const char* name : {"../T", "a/b", ""})
            QCOMPARE(m->createTemplate(source.get(), QRect(), folder, QLatin1String(name)),
                     static_cast<ovImage*>(nullptr));
        // Covers all four attempts above: the missing folder and the three names.
        QCOMPARE(added.count(), 0);
        QVERIFY(m->templates().isEmpty());

        // Writing over another template's files needs the rights.
        QVERIFY(makeTemplate(QStringLiteral("Kept")));
        // The bytes are taken before the second attempt, so that even a rewrite with the same name
        // and size would show up as a difference.
        const QByteArray kept = readAll(file(QStringLiteral("Kept.xml")));
        // Drops the lines of the earlier failures, so the check below can be met only by the
        // attempt on the existing name.
        log.lines.clear();
        QCOMPARE(m->createTemplate(source.get(), QRect(), folder, QStringLiteral("Kept")),
                 static_cast<ovImage*>(nullptr));
        QVERIFY(log.has(QStringLiteral("Template is Locked."), 2));
        QCOMPARE(readAll(file(QStringLiteral("Kept.xml"))), kept);
    }

    // Runs the same selection twice, first locked and then with rights, so the rights alone make
    // the difference.
    void newTemplatesFromFiles()
    {
        QStringList files;
        for (const char* name : {"a.png", "b.png", "c.bmp"})
        {
            // The temporary folder is asked for anew for each picture, which lets the last check
            // tell the first file's directory from the others.
            const QString path = ovTest::makeTempFolder() + QLatin1Char('/') + QLatin1String(name);
            // The grey value is the code of the name's first letter, 97, 98 and 99, so the three
            // pictures differ in content.
            QVERIFY(cv::imwrite(path.toStdString(), cv::Mat(8, 8, CV_8UC1, cv::Scalar(name[0]))));
            files << path;
        }
        LogCatcher log;
        peers->filesToOpen = files;
        m->slotNewTemplates();
        QVERIFY(log.has(QStringLiteral("Template is Locked"), 2));
        QVERIFY(m->templates().isEmpty());
        // The lock is checked before the dialog opens: a user without rights is not asked to
        // choose files that would then be refused.
        QVERIFY(peers->openCaptions.isEmpty());

        setAdmin(true);
        peers->filesToOpen = files;
        m->slotNewTemplates();
        QCOMPARE(m->templates().size(), 3);
        for (int i = 0; i < 3; ++i)
        {
            // Names follow the order of the selection, so file i becomes Template i + 1 and
            // remembers its own source path.
            QCOMPARE(m->templates().at(i)->name(), QStringLiteral("Template%1").arg(i + 1));
            QCOMPARE(m->templates().at(i)->property("SourceImageName").toString(), files.at(i));
        }
        // An 8-bit picture keeps the format of its source: c.bmp gives a bmp beside the xml, not a
        // png.
        QCOMPARE(m->templates().at(2)->fullPath(), file(QStringLiteral("Template3.bmp")));
        QCOMPARE(ovSettings::instance()->lastDir(ovSettings::LastDirImage), QFileInfo(files.first()).absolutePath());
    }

    // Follows two templates from disk to memory and back: unloading keeps the files, while
    // removing takes both the xml and the picture and needs the rights.
    void loadUnloadAndRemove()
    {
        // The dot in the name is deliberate. Cutting at the first dot instead of the last would
        // read "A.v2.xml" back as "A".
        QVERIFY(makeTemplate(QStringLiteral("A.v2")));
        QVERIFY(makeTemplate(QStringLiteral("B")));
        m->clearAllTemplates();
        QVERIFY(m->templates().isEmpty());
        QVERIFY(m->processingImage() == nullptr);
        // Unloading leaves the files.
        QVERIFY(QFileInfo::exists(file(QStringLiteral("A.v2.xml"))) &&
                QFileInfo::exists(file(QStringLiteral("A.v2.png"))));

        QSignalSpy added(m, &ovCore_ImageManager::sigAddVImages);
        ovImage* a = m->loadTemplate(file(QStringLiteral("A.v2.xml")));
        QVERIFY(a);
        QCOMPARE(a->name(), QStringLiteral("A.v2"));
        QVERIFY(a->isTemplate());
        QCOMPARE(a->measurementTools().size(), 1);
        QCOMPARE(added.count(), 1);
        // A missing file gives null and must not disturb the template loaded just before.
        QCOMPARE(m->loadTemplate(file(QStringLiteral("none.xml"))), static_cast<ovImage*>(nullptr));
        ovImage* b = m->loadTemplate(file(QStringLiteral("B.xml")));
        QVERIFY(b);

        // Without rights nothing is deleted and the template stays loaded.
        LogCatcher log;
        QSignalSpy removed(m, &ovCore_ImageManager::sigRemoveVImage);
        // Four ways to delete are tried in turn: by object, by the slot, by a list of names and
        // all at once. Each has to check the lock for itself.
        QVERIFY(!m->removeTemplate(a));
        m->slotRemoveVImage(a);
        m->deleteTemplates({QStringLiteral("A.v2"), QStringLiteral("B")});
        m->slotRemoveAllTemplates();
        // One line per call, not per template: the list with two names and the removal of all add
        // one each, which gives 4. Lines are stored as pairs of text and number.
        QCOMPARE(log.lines.count(qMakePair(QStringLiteral("Template is Locked."), 2)), 4);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(m->templates().size(), 2);
        QVERIFY(QFileInfo::exists(file(QStringLiteral("A.v2.xml"))));

        setAdmin(true);
        // Makes the template the current image first, so that its removal has to clear that
        // pointer too. Otherwise the manager would go on pointing at an image that is gone. The
        // other loaded template does not take its place.
        m->setProcessingImage(a, true);
        QVERIFY(m->removeTemplate(a));
        QCOMPARE(removed.count(), 1);
        QVERIFY(m->processingImage() == nullptr);
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("A.v2.xml"))));
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("A.v2.png"))));
        QCOMPARE(m->templates(), QList<ovImage*>({b}));
        QVERIFY(QFileInfo::exists(file(QStringLiteral("B.xml"))));
    }

    void deleteKeepsTemplatesWhoseFilesAreMissing()
    {
        setAdmin(true);
        ovImage* a = makeTemplate(QStringLiteral("A"));
        ovImage* b = makeTemplate(QStringLiteral("B"));
        QVERIFY(a && b);
        // Only the xml goes and B.png stays, which leaves B loaded but without the file that
        // deletion needs.
        QVERIFY(QFile::remove(file(QStringLiteral("B.xml"))));
        QStringList removed;
        // The name is read inside the slot, while the image still exists. A spy would keep only
        // the pointer, which must not be followed once the image has been removed.
        const QMetaObject::Connection c = connect(m, &ovCore_ImageManager::sigRemoveVImage, this,
                                                  [&removed](ovImage* image) { removed << image->name(); });
        m->deleteTemplates({QStringLiteral("A"), QStringLiteral("B")});
        // The lambda writes to a local list, and the later removal of all templates emits the same
        // signal, so the connection is cut before that could add more names.
        disconnect(c);
        // Listeners hear only of the template that went away.
        QCOMPARE(removed, QStringList(QStringLiteral("A")));
        // A failed deletion is not carried out by halves: B stays in the list and keeps its
        // picture.
        QCOMPARE(m->templates(), QList<ovImage*>({b}));
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("A.png"))));
        QVERIFY(QFileInfo::exists(file(QStringLiteral("B.png"))));

        // Removing all deletes every file and unloads every template.
        makeTemplate(QStringLiteral("C"));
        // Unlike deletion by name, this also unloads B, whose xml is missing. Its picture is left
        // on disk, so B.png is the one file that remains after A and C have gone.
        m->slotRemoveAllTemplates();
        QVERIFY(m->templates().isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList(QStringLiteral("B.png")));
    }

    void renameTemplate_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("answer"); // empty: the box is cancelled
        QTest::addColumn<bool>("renamed");
        QTest::addColumn<QString>("message");
        // The dot shows that the text after it is kept as part of the name: the files become
        // "New.name.xml" and "New.name.png".
        QTest::newRow("renamed") << true << "New.name" << true << QString();
        QTest::newRow("without rights") << false << "New" << false << "Template is Locked.";
        QTest::newRow("onto another template") << true << "Other" << false << "Template [Other] already exists";
        // A picture without an xml is enough to block a name, since the rename would otherwise
        // overwrite it.
        QTest::newRow("onto a loose picture") << true << "Loose" << false << "Template [Loose] already exists";
        QTest::newRow("path outside") << true << "../New" << false << "Invalid name [../New]";
        QTest::newRow("separator") << true << "a/New" << false << "Invalid name [a/New]";
        QTest::newRow("same name") << true << "Old" << false << QString();
        // The literal "" becomes an empty string that is not null, an answer given with no text.
        // The null QString() in the next row means that no answer was given.
        QTest::newRow("empty text") << true << "" << false << QString();
        QTest::newRow("cancelled") << true << QString() << false << QString();
    }
    void renameTemplate()
    {
        QFETCH(bool, admin);
        QFETCH(QString, answer);
        QFETCH(bool, renamed);
        QFETCH(QString, message);
        // Both templates are made before the row's rights are set. New names are free to create
        // while locked, so the row without rights can be prepared in the same way.
        ovImage* templ = makeTemplate(QStringLiteral("Old"));
        QVERIFY(makeTemplate(QStringLiteral("Other")));
        QVERIFY(ovTest::writeFile(file(QStringLiteral("Loose.png")), "picture"));
        const QByteArray xml = readAll(file(QStringLiteral("Old.xml")));
        const QByteArray other = readAll(file(QStringLiteral("Other.xml")));
        setAdmin(admin);
        // A null answer is not queued. The prompts then have nothing to return, which is how a
        // cancelled box is played.
        if (!answer.isNull())
            prompts->texts << answer;
        LogCatcher log;
        QSignalSpy renamedSpy(m, &ovCore_ImageManager::sigImageRenamed);
        QCOMPARE(m->renameTemplate(templ), renamed);
        // Holds for the row without rights too, so the box appears before the lock is checked. The
        // current name is offered as the text to edit.
        QVERIFY(prompts->asked.first().startsWith(QStringLiteral("text:Rename Template|New Filename: |Old")));
        // Rows with an empty message check only that nothing was renamed, not that the log stayed
        // silent. Using value(0) gives an empty pair when nothing was logged, where at(0) would
        // stop the program.
        if (!message.isEmpty())
            QVERIFY2(log.hasPrefix(message, 2), qPrintable(log.lines.value(0).first));
        QCOMPARE(readAll(file(QStringLiteral("Other.xml"))), other);
        if (renamed)
        {
            QCOMPARE(templ->name(), answer);
            QCOMPARE(templ->fullPath(), file(answer + QStringLiteral(".png")));
            // Byte for byte the old xml: the rename moves the file and does not write it anew.
            QCOMPARE(readAll(file(answer + QStringLiteral(".xml"))), xml);
            QVERIFY(QFileInfo::exists(file(answer + QStringLiteral(".png"))));
            QVERIFY(!QFileInfo::exists(file(QStringLiteral("Old.xml"))));
            QCOMPARE(renamedSpy.count(), 1);
            // Later updates go to the renamed file.
            setAdmin(true);
            templ->measurementTools().first()->setName(QStringLiteral("after rename"));
            // The slot is given only a tool and must find the file through the template that holds
            // it. A path remembered from before the rename would bring Old.xml back.
            m->slotUpdateTemplateFile(templ->measurementTools().first());
            QVERIFY(readAll(file(answer + QStringLiteral(".xml"))).contains("after rename"));
        }
        else
        {
            // A refused rename must leave no half-done state: the name in memory, the xml, the
            // picture and the listeners are all checked.
            QCOMPARE(templ->name(), QStringLiteral("Old"));
            QCOMPARE(readAll(file(QStringLiteral("Old.xml"))), xml);
            QVERIFY(QFileInfo::exists(file(QStringLiteral("Old.png"))));
            QCOMPARE(renamedSpy.count(), 0);
        }
    }

    void renameTemplateFilesByName()
    {
        setAdmin(true);
        QVERIFY(makeTemplate(QStringLiteral("First")));
        // A loaded template of that name without files: taken as well.
        auto* ghost = new ovImage(cv::Mat(4, 4, CV_8UC1, cv::Scalar(1)), QStringLiteral("Ghost"));
        m->registerTemplate(ghost);
        // No file is called Ghost, so the refusal rests on the loaded template alone.
        QVERIFY(!m->renameTemplateFiles(QStringLiteral("First"), QStringLiteral("Ghost")));
        // Neither a file nor a loaded template has this name, so there is nothing to rename.
        QVERIFY(!m->renameTemplateFiles(QStringLiteral("Nobody"), QStringLiteral("X")));
        // No XML file: nothing changes.
        QVERIFY(!m->renameTemplateFiles(QStringLiteral("Ghost"), QStringLiteral("Y")));
        QCOMPARE(ghost->name(), QStringLiteral("Ghost"));
        QVERIFY(m->renameTemplateFiles(QStringLiteral("First"), QStringLiteral("Second")));
        QVERIFY(QFileInfo::exists(file(QStringLiteral("Second.xml"))));
        QVERIFY(QFileInfo::exists(file(QStringLiteral("Second.png"))));
        // The loaded object follows its files and keeps its place in the list, ahead of Ghost,
        // which was registered after it.
        QCOMPARE(m->templates().first()->name(), QStringLiteral("Second"));
        // The renamed pair reads back under its new name.
        std::unique_ptr<ovImage> back(m->readTemplateFile(file(QStringLiteral("Second.xml"))));
        QVERIFY(back);
        QCOMPARE(back->name(), QStringLiteral("Second"));
    }

    void renameImageTouchesNoFile()
    {
        ovImage* image = m->newBlankImage(QStringLiteral("scan.png"), 4, 4, CV_8UC1, 0);
        QSignalSpy renamed(m, &ovCore_ImageManager::sigImageRenamed);
        // Three answers serve four boxes. "board 7" is accepted, "x/y" is refused for its
        // separator, the second "board 7" equals the name by then, and the last box finds no
        // answer left.
        prompts->texts << QStringLiteral("board 7") << QStringLiteral("x/y") << QStringLiteral("board 7");
        QVERIFY(m->renameImage(image));
        QCOMPARE(image->name(), QStringLiteral("board 7"));
        QVERIFY(!m->renameImage(image));
        QVERIFY(!m->renameImage(image));
        QVERIFY(!m->renameImage(image)); // cancelled
        QVERIFY(!m->renameImage(nullptr));
        // Of the five calls only the first changed the name, so listeners hear once.
        QCOMPARE(renamed.count(), 1);
        // The name is offered with its extension, as an image's name is plain text here and not
        // tied to a file.
        QCOMPARE(prompts->asked.first(), QStringLiteral("text:Rename Image|New Filename: |scan.png"));
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
    }

    // With no image open there is nothing to copy and the slot returns null. The blank image then
    // becomes the current one without a further call.
    void newTemplateFromCurrent()
    {
        QCOMPARE(m->slotNewTemplateFromCurrent(), static_cast<ovImage*>(nullptr));
        ovImage* image = m->newBlankImage(QStringLiteral("scan.png"), 6, 8, CV_8UC1, 20);
        ovImage* templ = m->slotNewTemplateFromCurrent();
        QVERIFY(templ);
        QCOMPARE(templ->name(), QStringLiteral("Template1"));
        QCOMPARE(templ->originalMat().cols, image->originalMat().cols);
    }

    // A template the library lists is read when it is first used, into the very object the
    // program knows: it then holds what a template read whole from the same files holds (the
    // same tools as they would be saved, the same pixels after its own script, the same 8-bit
    // copy and display window), so it judges boards alike.
    void listedTemplateReadsAsTemplateReadWhole_data()
    {
        QTest::addColumn<int>("cvType");
        QTest::addColumn<QString>("script");
        QTest::newRow("8-bit") << int(CV_8UC1) << QString();
        QTest::newRow("16-bit") << int(CV_16UC1) << QString();
        // One command to a line. Inverting and blurring together give pixels that differ from the
        // stored ones, so a script that was skipped or run twice would show.
        QTest::newRow("8-bit with its script") << int(CV_8UC1) << QStringLiteral("Invert\nGaussianBlur 5 2");
        QTest::newRow("16-bit with its script") << int(CV_16UC1) << QStringLiteral("Invert");
    }

    void listedTemplateReadsAsTemplateReadWhole()
    {
        QFETCH(int, cvType);
        QFETCH(QString, script);
        {
            std::unique_ptr<ovImage> source(newImage(QStringLiteral("src.png"), cvType, 48, 64));
            for (int i = 0; i < 3; ++i)
            {
                ovMTBase* tool = m->createMeasurementTool(source.get(), RegionTool::kTypeId);
                // The tools stand at (3,4), (12,9) and (21,14), different places that let the
                // later comparison notice tools that are lost or swapped.
                tool->setupAt(QPointF(3 + 9 * i, 4 + 5 * i));
                tool->setFinished();
            }
            setAdmin(true);
            ovImage* made = m->createTemplate(source.get(), QRect(), folder, QStringLiteral("Line"));
            QVERIFY(made);
            made->setProperty("REM_Alignment_Script", script);
            // The script is set on the object only, so it has to be written to the xml here,
            // before unloading. This changes an existing file and needs the rights.
            QVERIFY(m->updateTemplateInfo(made));
            setAdmin(false);
            m->clearAllTemplates();
        }
        const QString xml = file(QStringLiteral("Line.xml"));
        const QByteArray before = readAll(xml);

        // Read whole, as the library read every template before.
        std::unique_ptr<ovImage> whole(m->readTemplateFile(xml));
        QVERIFY(whole);
        // A template read directly is neither marked nor scripted, so the reference gets both
        // steps by hand. The same object is passed twice because its own script runs on its own
        // pixels.
        whole->markAsTemplate();
        m->applyAlignmentScript(whole.get(), whole.get());

        // Listed: attributes only, neither tools nor pixels.
        ovImage* listed = m->listTemplate(xml);
        QVERIFY(listed);
        QVERIFY(m->templates().contains(listed));
        QVERIFY(m->isTemplateUnread(listed));
        QVERIFY(listed->measurementTools().isEmpty());
        QVERIFY(listed->originalMat().empty());
        // The id is known before the template is read, so it can be looked up while it is still
        // only listed.
        QCOMPARE(listed->id(), whole->id());
        QCOMPARE(listed->property("REM_Alignment_Script").toString(), script);

        // First use: chosen by name.
        m->selectTemplate(QStringLiteral("Line"));
        QVERIFY(!m->isTemplateUnread(listed));
        QCOMPARE(m->selectedTemplates(), QList<ovImage*>{listed});
        QCOMPARE(listed->measurementTools().size(), whole->measurementTools().size());
        // Compared index by index, so the order of the tools has to match as well as their
        // settings.
        for (int i = 0; i < listed->measurementTools().size(); ++i)
            QCOMPARE(ovCore_TemplateFile::toolFingerprint(listed->measurementTools().at(i), {}),
                     ovCore_TemplateFile::toolFingerprint(whole->measurementTools().at(i), {}));
        QVERIFY(ovTest::sameMat(listed->originalMat(), whole->originalMat()));
        QVERIFY(ovTest::sameMat(listed->mat8(), whole->mat8()));
        QCOMPARE(listed->displayMin(), whole->displayMin());
        QCOMPARE(listed->displayMax(), whole->displayMax());
        QCOMPARE(listed->toAttributes(), whole->toAttributes());
        // Not shown: it holds no picture, and draws the same one once shown.
        QVERIFY(listed->existingPixmapItem() && listed->existingPixmapItem()->pixmap().isNull());
        QVERIFY(listed->refreshDisplay());
        QCOMPARE(listed->pixmap().toImage(), whole->pixmap().toImage());
        // Reading wrote nothing back.
        QCOMPARE(readAll(xml), before);
    }

    // A file the library cannot read is not listed; a listed template whose picture cannot be
    // decoded when it is first used is not chosen, and is tried again at its next use.
    void listedTemplateThatCannotBeReadIsNotChosen()
    {
        QVERIFY(makeTemplate(QStringLiteral("Good")));
        m->clearAllTemplates();
        // The root element is not closed, so this is not well-formed XML. The picture copied
        // beside it is sound, which leaves the xml as the reason for the refusal.
        QVERIFY(ovTest::writeFile(file(QStringLiteral("Cut.xml")), "<MK9R7><Template_Info DPN_ImageType=\"png\"/>"));
        QVERIFY(QFile::copy(file(QStringLiteral("Good.png")), file(QStringLiteral("Cut.png"))));
        QCOMPARE(m->listTemplate(file(QStringLiteral("Cut.xml"))), static_cast<ovImage*>(nullptr));

        ovImage* listed = m->listTemplate(file(QStringLiteral("Good.xml")));
        QVERIFY(listed);
        // The picture is replaced by bytes no decoder takes, behind a sound header.
        const QByteArray picture = readAll(file(QStringLiteral("Good.png")));
        QByteArray spoiled = picture;
        // A png starts with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes in all, and
        // ends with a 12-byte IEND chunk. Starting at 60 and stopping 12 before the end keeps
        // these and spoils the data between. The picture must be longer than 72 bytes for the loop
        // to change anything.
        for (int i = 60; i < spoiled.size() - 12; ++i)
            spoiled[i] = char(0x5a);
        QVERIFY(ovTest::writeFile(file(QStringLiteral("Good.png")), spoiled));
        m->selectTemplate(QStringLiteral("Good"));
        QVERIFY(m->selectedTemplates().isEmpty());
        QVERIFY(m->isTemplateUnread(listed));
        // The failure is not remembered: the template stays unread, so each use tries the file
        // again, and the same object works as soon as the picture is back.
        QCOMPARE(m->usableTemplate(QStringLiteral("Good")), static_cast<ovImage*>(nullptr));
        QVERIFY(ovTest::writeFile(file(QStringLiteral("Good.png")), picture));
        QCOMPARE(m->usableTemplate(QStringLiteral("Good")), listed);
        QCOMPARE(listed->measurementTools().size(), 1);
    }

    // Templates read when first used hold their pixels within a budget: past it, the one used
    // longest ago lets go of them, unless it is chosen or was shown, and gets the same pixels back
    // (its own script run once on them) at its next use.
    void templatesUsedLongAgoLetGoOfTheirPixels()
    {
        setAdmin(true);
        for (int i = 1; i <= 4; ++i)
        {
            ovImage* made = makeTemplate(QStringLiteral("T%1").arg(i));
            QVERIFY(made);
            // With a script the untouched pixels are kept beside the scripted ones, so the budget
            // has to count them too.
            made->setProperty("REM_Alignment_Script", QStringLiteral("Invert"));
            QVERIFY(m->updateTemplateInfo(made));
        }
        setAdmin(false);
        m->clearAllTemplates();
        QList<ovImage*> listed;
        for (int i = 1; i <= 4; ++i)
            listed << m->listTemplate(file(QStringLiteral("T%1.xml").arg(i)));
        QVERIFY(!listed.contains(nullptr));
        // Room for what two of them hold: pixels, 8-bit copy and the pixels kept for the script.
        QVERIFY(m->usableTemplate(QStringLiteral("T1")));
        // Measured after the first use, because a template that is only listed holds no pixels to
        // weigh.
        const qint64 one = ovCore_ImageManager::templateHeldBytes(listed.first());
        // A lower bound for 8-bit images: one byte per pixel for the pixels and one for the 8-bit
        // copy.
        QVERIFY(one >= 2 * qint64(listed.first()->pixelSize().width()) * listed.first()->pixelSize().height());
        // Two and a half times one template: two fit, a third does not. With 3000 bytes each the
        // limit is 7500, so 6000 stays and 9000 is too much. The half leaves slack, so the result
        // does not hang on an exact match.
        ovCore_ImageManager::setTemplatePixelBudget(2 * one + one / 2);
        // Copying a cv::Mat shares its buffer, so clone is needed to have pixels of our own to
        // compare with after the template has been read again.
        const cv::Mat firstPixels = listed.at(0)->originalMat().clone();
        const cv::Mat firstGrey = listed.at(0)->mat8().clone();
        QVERIFY(m->usableTemplate(QStringLiteral("T2")));
        // Uses now ran T1, T2, T3. The third goes past the limit and T1, used longest ago, has to
        // give way.
        QVERIFY(m->usableTemplate(QStringLiteral("T3")));
        QVERIFY(listed.at(0)->originalMat().empty());
        QVERIFY(!listed.at(1)->originalMat().empty());
        // Its tools went with its pixels: both come back from its file.
        QVERIFY(m->isTemplateUnread(listed.at(0)));
        QVERIFY(listed.at(0)->measurementTools().isEmpty());

        // Back at its next use: the same tools, pixels and 8-bit copy as at its first.
        QCOMPARE(m->usableTemplate(QStringLiteral("T1")), listed.at(0));
        QCOMPARE(listed.at(0)->measurementTools().size(), 1);
        QVERIFY(ovTest::sameMat(listed.at(0)->originalMat(), firstPixels));
        QVERIFY(ovTest::sameMat(listed.at(0)->mat8(), firstGrey));
        // Bringing T1 back makes T2 the oldest, so T3 and T1 are the two that remain.
        QVERIFY(listed.at(1)->originalMat().empty());

        // Chosen or shown, a template keeps its pixels however long ago it was used.
        m->selectTemplate(QStringLiteral("T3"));
        // T3 is protected by being chosen and T1 by being shown. T4 and T2 are not, so once T2 has
        // been used T4 is the one to go. T1, T2 and T3 then hold three shares against a limit of
        // two and a half: protection outranks the budget.
        m->setProcessingImage(listed.at(0), true);
        QVERIFY(m->usableTemplate(QStringLiteral("T4")));
        QVERIFY(m->usableTemplate(QStringLiteral("T2")));
        QVERIFY(!listed.at(2)->originalMat().empty());
        QVERIFY(!listed.at(0)->originalMat().empty());
        QVERIFY(listed.at(3)->originalMat().empty());
        ovCore_ImageManager::setTemplatePixelBudget(0);
    }

    // What a template keeps after letting go of its pixels is small and the same every time:
    // used again and again past the budget, the library weighs the same bytes after every round,
    // and a template let go holds neither tools nor any buffer of pixels (no copy, no display, no
    // original kept beside a scripted copy, no picture in its item).
    void letGoTemplatesKeepNoPixelsRoundAfterRound_data()
    {
        QTest::addColumn<int>("cvType");
        QTest::addColumn<QString>("script");
        QTest::newRow("8-bit") << int(CV_8UC1) << QString();
        QTest::newRow("8-bit with its script") << int(CV_8UC1) << QStringLiteral("Invert");
        QTest::newRow("16-bit with its script") << int(CV_16UC1) << QStringLiteral("Invert\nGaussianBlur 3 1");
    }

    void letGoTemplatesKeepNoPixelsRoundAfterRound()
    {
        QFETCH(int, cvType);
        QFETCH(QString, script);
        // Five templates with room for two, so three must have let go at the end of every round.
        constexpr int kCount = 5;
        {
            std::unique_ptr<ovImage> source(newImage(QStringLiteral("src.png"), cvType, 120, 90));
            ovMTBase* tool = m->createMeasurementTool(source.get(), RegionTool::kTypeId);
            tool->setupAt(QPointF(5, 5));
            tool->setFinished();
            setAdmin(true);
            for (int i = 1; i <= kCount; ++i)
            {
                ovImage* made = m->createTemplate(source.get(), QRect(), folder, QStringLiteral("R%1").arg(i));
                QVERIFY(made);
                made->setProperty("REM_Alignment_Script", script);
                QVERIFY(m->updateTemplateInfo(made));
            }
            setAdmin(false);
            m->clearAllTemplates();
        }
        QList<ovImage*> listed;
        for (int i = 1; i <= kCount; ++i)
            listed << m->listTemplate(file(QStringLiteral("R%1.xml").arg(i)));
        QVERIFY(!listed.contains(nullptr));
        QVERIFY(m->usableTemplate(QStringLiteral("R1")));
        const qint64 one = ovCore_ImageManager::templateHeldBytes(listed.first());
        QVERIFY(one > 0);
        // Room for two of them.
        ovCore_ImageManager::setTemplatePixelBudget(2 * one + one / 2);
        // Sums over all five, those let go included, so bytes left behind in any of them would
        // count.
        const auto weighed = [&] {
            qint64 sum = 0;
            for (ovImage* templ : qAsConst(listed))
                sum += ovCore_ImageManager::templateHeldBytes(templ);
            return sum;
        };
        QList<qint64> rounds;
        for (int round = 0; round < 4; ++round)
        {
            // Going round in a fixed order is the hardest case: by the time a template's turn
            // comes again, four others have been used and it has been let go, so it is read anew.
            // The object returned must still be the one that was listed.
            for (int i = 1; i <= kCount; ++i)
                QCOMPARE(m->usableTemplate(QStringLiteral("R%1").arg(i)), listed.at(i - 1));
            rounds << weighed();
            QVERIFY2(rounds.last() <= ovCore_ImageManager::templatePixelBudget(),
                     qPrintable(QStringLiteral("%1 bytes held").arg(rounds.last())));
            // Indices 0 to 2 are R1 to R3, used longest ago when the round ends. R4 and R5, at 3
            // and 4, still hold theirs.
            for (int i = 0; i < kCount - 2; ++i)
            {
                ovImage* letGo = listed.at(i);
                QVERIFY2(letGo->originalMat().empty(), qPrintable(letGo->name()));
                QVERIFY(letGo->mat8().empty());
                QVERIFY(letGo->displayBuffer().empty());
                QVERIFY(!letGo->hasKeptOriginal());
                QVERIFY(letGo->existingPixmapItem() == nullptr || letGo->existingPixmapItem()->pixmap().isNull());
                QCOMPARE(ovCore_ImageManager::templateHeldBytes(letGo), qint64(0));
                // Nor its tools: they are read again from its file with the pixels.
                QVERIFY(letGo->measurementTools().isEmpty());
                QVERIFY(m->isTemplateUnread(letGo));
            }
            for (int i = kCount - 2; i < kCount; ++i)
            {
                // Exactly the weight measured at the very first use, so reading a template again
                // adds nothing to what it holds.
                QCOMPARE(ovCore_ImageManager::templateHeldBytes(listed.at(i)), one);
                QCOMPARE(listed.at(i)->measurementTools().size(), 1);
            }
        }
        // Staying within the budget would still allow growth of up to half a template. Equal
        // rounds rule that out.
        for (qint64 bytes : qAsConst(rounds))
            QCOMPARE(bytes, rounds.first());
        ovCore_ImageManager::setTemplatePixelBudget(0);
    }
};

// The class is declared in a source file, so its generated meta-object code has to be included
// after it. Without that include the program would not link.
OV_TEST_MAIN(tst_templatelibrary)
#include "tst_templatelibrary.moc"
