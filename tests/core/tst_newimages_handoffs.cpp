// The print, report, export, 3-D plot and manual commands of the image manager: what is handed
// over, to whom, and what is refused.

#include "ovTestSupport.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "image/ovImage.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "views/ovViewsHooks.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {
// Keeps warnings as "title|text" instead of showing a box that would stop the run.
class RecordingPeers : public ovCore_ImageManagerPeers
{
public:
    QStringList warnings;
    void warningBox(const QString& title, const QString& text) override { warnings << title + QLatin1Char('|') + text; }
};

// Records what the report and export writers were given.
struct Writers
{
    QStringList calls; // "<kind> <path> <image names>"
    // Filled through the setReportImages hand-off, not by the writers, so a test can tell what was
    // announced for the report from what a writer received.
    QList<ovImage*> reportImages;
    // Read when a writer is called, not when it is made, so a test may change it after
    // installWriters().
    bool succeed = true;
    // Makes one writer for the given kind. The returned function keeps a pointer to this object,
    // which must therefore stay alive and in place as long as the hand-off is installed. The kind
    // is copied into it.
    std::function<bool(const QList<ovImage*>&, const QString&)> writer(const QString& kind)
    {
        return [this, kind](const QList<ovImage*>& images, const QString& path) {
            QStringList names;
            for (ovImage* image : images)
                names << image->fileName();
            // Two images give, for example, "csv /r/out.csv a.png,b.png". The order of the names
            // is the order in which the images were handed over.
            calls << kind + QLatin1Char(' ') + path + QLatin1Char(' ') + names.join(QLatin1Char(','));
            return succeed;
        };
    }
};
} // namespace

// The manager passes reports, exports and plot checks to replaceable functions, its hand-offs.
// These tests install recorders there and compare what arrives. cleanup() puts back empty
// hand-offs, so each test installs what it needs.
class tst_NewImagesHandOffs : public QObject
{
    Q_OBJECT

    RecordingPeers* m_peers = nullptr;
    // A member and not a local variable, because the installed functions point to it for the whole
    // test.
    Writers m_writers;
    ovCore_ImageManager* manager() { return ovCore_ImageManager::instance(); }
    // An image loaded from a file "<name>.png" (reports find images by their file name).
    ovImage* image(const QString& name)
    {
        // The picture has to exist on disk under this name: "a" becomes a.png, and that is how the
        // report tests ask for it.
        const QString path = m_folder + QLatin1Char('/') + name + QStringLiteral(".png");
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        if (!picture.save(path))
            return nullptr;
        const QList<ovImage*> loaded = manager()->importImageFiles({path}, false, true);
        // Null when saving or loading failed, so a caller that goes on with the image relies on
        // the import having worked.
        return loaded.isEmpty() ? nullptr : loaded.first();
    }
    // Set in initTestCase() before any test calls image().
    QString m_folder;
    // Turns each recorded log signal into "level text", with the number from the second argument
    // put first. A refused print of a template reads "2 Template is not printable."
    static QStringList logLines(const QSignalSpy& spy)
    {
        QStringList lines;
        for (const QList<QVariant>& call : spy)
            lines << QStringLiteral("%1 %2").arg(call.at(1).toInt()).arg(call.at(0).toString());
        return lines;
    }
    void installWriters()
    {
        // A reference to the manager's own set, so the assignments below take effect at once and
        // last until cleanup() replaces it.
        ovCore_ImageManager::HandOffs& h = ovCore_ImageManager::handOffs();
        h.setReportImages = [this](const QList<ovImage*>& images) { m_writers.reportImages = images; };
        h.exportPdf = m_writers.writer(QStringLiteral("pdf"));
        h.exportExcel = m_writers.writer(QStringLiteral("xls"));
        h.exportCsv = m_writers.writer(QStringLiteral("csv"));
    }

private slots:
    void initTestCase()
    {
        m_peers = new RecordingPeers;
        manager()->setPeers(m_peers);
        m_folder = ovTest::makeTempFolder(QStringLiteral("reports"));
        // QSignalSpy stores signal arguments as QVariant and needs the list type registered to
        // keep the regions of sigShow3DPlotting.
        qRegisterMetaType<QList<QRectF>>();
    }
    void cleanup()
    {
        manager()->slotRemoveAllVImages();
        // Also cleared on its own, so that the next test starts without a processing image, be it
        // a loaded image or a template.
        manager()->setProcessingImage(nullptr, false);
        m_peers->warnings.clear();
        // Assigning new contents keeps the object at its address, so the pointer held by the
        // writers stays valid until the next line drops them.
        m_writers = Writers();
        ovCore_ImageManager::handOffs() = ovCore_ImageManager::HandOffs();
        ovViewsHooks::openFileHook = nullptr;
        // A flag left on would make the plot command ignore later requests without a word.
        manager()->setRemoteTaskRunning(false);
    }

    void printAndReport()
    {
        installWriters();
        QSignalSpy print(manager(), &ovCore_ImageManager::sigPrintImages);
        QSignalSpy report(manager(), &ovCore_ImageManager::sigReportImages);
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        const QString nothing = QStringLiteral("2 No image(s) loaded, please load image(s) first.");
        manager()->slotPrintImages();
        manager()->slotReportImages();
        // Neither signal may be sent. The sum is 0 only if both counts are 0.
        QCOMPARE(print.count() + report.count(), 0);
        QCOMPARE(logLines(log), (QStringList{nothing, nothing}));

        // Only a template: it can be reported, not printed.
        log.clear();
        auto* templ = new ovImage(cv::Mat(10, 10, CV_8UC1, cv::Scalar(5)), QStringLiteral("T"));
        manager()->registerTemplate(templ);
        // The template becomes the processing image, which leads the print command to its own
        // refusal instead of the general one about missing images.
        manager()->setProcessingImage(templ, false);
        manager()->slotPrintImages();
        QCOMPARE(print.count(), 0);
        QVERIFY(logLines(log).contains(QStringLiteral("2 Template is not printable.")));
        // The two refusals exclude each other: with a template present, the message about loading
        // images would mislead.
        QVERIFY(!logLines(log).contains(nothing));
        manager()->slotReportImages();
        QCOMPARE(report.count(), 1);
        QCOMPARE(m_writers.reportImages, QList<ovImage*>{templ});

        // Loaded images: all of them, templates aside.
        ovImage* a = image(QStringLiteral("a"));
        ovImage* b = image(QStringLiteral("b"));
        manager()->slotPrintImages();
        QCOMPARE(print.count(), 1);
        manager()->slotReportImages();
        QCOMPARE(report.count(), 2);
        // The template is still registered, yet once images are loaded it is left out of the
        // report.
        QCOMPARE(m_writers.reportImages, (QList<ovImage*>{a, b}));
        manager()->setProcessingImage(nullptr, false);
    }

    // Result 0 means written, 2 a file type that is not accepted and 4 that no image matches the
    // choice. An empty call means that no writer may be reached.
    void generateReport_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("selectB");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("call");
        QTest::newRow("pdf of all") << QStringLiteral("/r/out.pdf") << QString() << false << 0
                                    << QStringLiteral("pdf /r/out.pdf a.png,b.png");
        QTest::newRow("xls of all") << QStringLiteral("/r/out.xls") << QStringLiteral("all") << false << 0
                                    << QStringLiteral("xls /r/out.xls a.png,b.png");
        // Only b is selected in this row, so a must be missing from the call.
        QTest::newRow("csv of selected") << QStringLiteral("/r/out.csv") << QStringLiteral("selected") << true << 0
                                         << QStringLiteral("csv /r/out.csv b.png");
        QTest::newRow("csv, nothing selected")
            << QStringLiteral("/r/out.csv") << QStringLiteral("selected") << false << 4 << QString();
        QTest::newRow("by name") << QStringLiteral("/r/out.pdf") << QStringLiteral("a.png") << false << 0
                                 << QStringLiteral("pdf /r/out.pdf a.png");
        QTest::newRow("unknown name") << QStringLiteral("/r/out.pdf") << QStringLiteral("zz") << false << 4
                                      << QString();
        // The ending is compared with its case: .PDF is refused although .pdf is accepted.
        QTest::newRow("upper-case PDF") << QStringLiteral("/r/out.PDF") << QString() << false << 2 << QString();
        QTest::newRow("other type") << QStringLiteral("/r/out.txt") << QString() << false << 2 << QString();
        // The letters alone do not make a type, the dot before them is required.
        QTest::newRow("no dot before the type") << QStringLiteral("/r/outpdf") << QString() << false << 2 << QString();
    }
    void generateReport()
    {
        QFETCH(QString, path);
        QFETCH(QString, which);
        QFETCH(bool, selectB);
        QFETCH(int, result);
        QFETCH(QString, call);
        installWriters();
        image(QStringLiteral("a"));
        ovImage* b = image(QStringLiteral("b"));
        if (selectB)
            b->setSelected(true);
        QCOMPARE(manager()->generateReport(path, which), result);
        // Compared for refused rows too, where the list must be empty: the checks come before any
        // writer is called.
        QCOMPARE(m_writers.calls, call.isEmpty() ? QStringList() : QStringList{call});
        // The images are announced separately for a PDF, so their number is checked against the
        // call. "a.png,b.png" has one comma and stands for two images; the test paths contain
        // none.
        if (path.endsWith(QLatin1String(".pdf")) && result == 0)
            QCOMPARE(m_writers.reportImages.size(), call.count(QLatin1Char(',')) + 1);
    }

    void generateReportTellsFailures()
    {
        image(QStringLiteral("a"));
        // No writer installed: a failure, never a success.
        QCOMPARE(manager()->generateReport(QStringLiteral("/r/out.csv"), QString()),
                 int(ovCore_ImageManager::ReportFailed));
        installWriters();
        // The writer is now reached but reports failure, and that must come through as
        // ReportFailed as well.
        m_writers.succeed = false;
        QCOMPARE(manager()->generateReport(QStringLiteral("/r/out.xls"), QString()),
                 int(ovCore_ImageManager::ReportFailed));
        // One call in all: the first attempt had no writer to reach, the second one did.
        QCOMPARE(m_writers.calls.size(), 1);
    }

    void integrateReports()
    {
        // cleanup() leaves this hand-off empty, and without it the command returns false.
        QVERIFY(!manager()->integrateReports(QStringLiteral("/r/all.xls"), {QStringLiteral("/r/1.xls")}));
        QStringList got;
        // Target and files go into one list, target first, so a single comparison covers both
        // arguments and their order.
        ovCore_ImageManager::handOffs().integrateReports = [&](const QString& target, const QStringList& files) {
            got << target << files;
            return true;
        };
        QVERIFY(manager()->integrateReports(QStringLiteral("/r/all.xls"), {QStringLiteral("/r/1.xls")}));
        QCOMPARE(got, (QStringList{QStringLiteral("/r/all.xls"), QStringLiteral("/r/1.xls")}));
    }

    void plot3D()
    {
        QSignalSpy show(manager(), &ovCore_ImageManager::sigShow3DPlotting);
        QSignalSpy hide(manager(), &ovCore_ImageManager::sigHide3DPlotting);
        bool openGL = true;
        // Holds a reference to the local flag, so changing the flag below changes the answer
        // without installing a new function.
        ovCore_ImageManager::handOffs().hasOpenGL = [&] { return openGL; };
        const QList<QRectF> regions{QRectF(1, 2, 3, 4)};
        manager()->slotShow3DPlotting(regions);
        QCOMPARE(show.count(), 1);
        QCOMPARE(show.first().at(0).value<QList<QRectF>>(), regions);
        manager()->slotShow3DPlotting();
        QCOMPARE(show.count(), 2);
        // Called without regions, the command still sends the signal, with an empty list.
        QVERIFY(show.last().at(0).value<QList<QRectF>>().isEmpty());
        // During a remote task the request is ignored silently.
        manager()->setRemoteTaskRunning(true);
        manager()->slotShow3DPlotting(regions);
        QCOMPARE(show.count(), 2);
        QVERIFY(m_peers->warnings.isEmpty());
        manager()->setRemoteTaskRunning(false);
        openGL = false;
        // Unlike the silent refusal during a remote task, missing OpenGL is told to the user in a
        // box. No signal is sent in either case.
        manager()->slotShow3DPlotting(regions);
        QCOMPARE(show.count(), 2);
        QCOMPARE(m_peers->warnings, QStringList{QStringLiteral("OpenGL Issue|This system has no OpenGL support")});
        manager()->slotHide3DPlotting();
        QCOMPARE(hide.count(), 1);
    }

    // For each row, shipped lists the codes for which a manual is created and opened the code
    // expected to be chosen. An empty opened means that nothing may be opened.
    void helpManual_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("shipped");
        QTest::addColumn<QString>("opened");
        QTest::newRow("English") << QStringLiteral("English") << QStringList{QStringLiteral("en")}
                                 << QStringLiteral("en");
        // The Japanese file is present on purpose: English must be chosen even so, and not merely
        // because the other is missing.
        QTest::newRow("Japanese reads English")
            << QStringLiteral("Japanese") << QStringList{QStringLiteral("en"), QStringLiteral("Japanese")}
            << QStringLiteral("en");
        QTest::newRow("Chinese") << QStringLiteral("Chinese") << QStringList{QStringLiteral("en"), QStringLiteral("zh")}
                                 << QStringLiteral("zh");
        QTest::newRow("Korean missing") << QStringLiteral("Korean") << QStringList{QStringLiteral("en")}
                                        << QStringLiteral("en");
        QTest::newRow("other language as code")
            << QStringLiteral("German") << QStringList{QStringLiteral("en"), QStringLiteral("German")}
            << QStringLiteral("German");
        // A language text that contains a path must not lead out of the manual folder, the English
        // manual is used instead.
        QTest::newRow("path in the language")
            << QStringLiteral("../x") << QStringList{QStringLiteral("en")} << QStringLiteral("en");
        QTest::newRow("nothing shipped") << QStringLiteral("English") << QStringList() << QString();
    }
    void helpManual()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, shipped);
        QFETCH(QString, opened);
        // The manuals are looked for beside the running program, so the test creates its own there
        // and deletes them at the end.
        const QDir folder(QCoreApplication::applicationDirPath());
        auto manual = [&](const QString& code) {
            return folder.filePath(QStringLiteral("ORVI-KardoDocument-%1.pdf").arg(code));
        };
        // A header line is enough content, since the hook below takes the path and no reader opens
        // the file.
        for (const QString& code : shipped)
            QVERIFY(ovTest::writeFile(manual(code), "%PDF-1.4\n"));
        ovSettings::instance()->setValue(QStringLiteral("SoftwareLanguage"), language);
        QStringList openedPaths;
        bool readerInstalled = true;
        ovViewsHooks::openFileHook = [&](const QString& path) {
            openedPaths << path;
            // The answer follows the flag, so the same hook serves for the run with a reader and
            // the one without.
            return readerInstalled;
        };
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        manager()->slotShowHelpFile();
        if (opened.isEmpty())
        {
            QVERIFY(openedPaths.isEmpty());
            // With no manual at all, not even the English one, the command logs level 2 and opens
            // nothing.
            QCOMPARE(log.last().at(1).toInt(), 2);
        }
        else
        {
            QCOMPARE(openedPaths, QStringList{manual(opened)});
            // A successful opening is logged too, at level 0 and with the full path.
            QVERIFY(logLines(log).contains(QStringLiteral("0 [Help] ") + manual(opened)));
            QVERIFY(m_peers->warnings.isEmpty());
            // No application for PDF files: the box with the download hint.
            readerInstalled = false;
            manager()->slotShowHelpFile();
            QCOMPARE(m_peers->warnings.size(), 1);
            // Only the beginning is compared, which leaves the wording of the download hint free.
            QVERIFY(m_peers->warnings.first().startsWith(QStringLiteral("Help|There is no PDF Reader installed.")));
        }
        for (const QString& code : shipped)
            QFile::remove(manual(code));
        // The setting is shared by the whole program, so the last row's language must not remain
        // in it.
        ovSettings::instance()->setValue(QStringLiteral("SoftwareLanguage"), QStringLiteral("English"));
    }
};

OV_TEST_MAIN(tst_NewImagesHandOffs)
#include "tst_newimages_handoffs.moc"
