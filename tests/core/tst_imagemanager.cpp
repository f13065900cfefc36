// The image manager: imports of ordinary, RAW and DICOM files, the memory guard, the
// processing image with its signals, the slide show, selection, removal and duplication.
#include "ovLogCatcher.h"
#include "ovMemoryGuard.h"
#include "ovTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QSignalSpy>
#include <QSpinBox>

#include <thread>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcrleerg.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmjpeg/djencode.h>
#include <dcmtk/dcmjpeg/djrplol.h>
#include <dcmtk/dcmjpls/djencode.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "core/ovCore_ImageLookup.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "image/ovDialog_LoadRawImage.h"
#include "image/ovDialog_NewImage.h"
#include "image/ovDicomFile.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "mtbase/ovMTBase.h"

namespace {
// Answers the manager's modal questions without a nested event loop and records them.
class TestPeers : public ovCore_ImageManagerPeers
{
public:
    // One scripted reply to the RAW dialog, written in braces in member order. {true, 16, 8, 1,
    // true} accepts with width 16, height 8, type index 1 (16-bit) and the size kept for the files
    // that follow; {false} cancels, and the other members keep defaults that are then not read.
    struct RawAnswer
    {
        bool accept = true;
        int width = 0;
        int height = 0;
        int type = 1;
        bool applyToNext = false;
    };
    // Replies are taken from the front, one for each RAW dialog. An empty list falls back to a
    // default RawAnswer, which accepts with width and height 0, so a test that expects a dialog to
    // succeed must queue its answer beforehand.
    QList<RawAnswer> rawAnswers;
    int rawDialogs = 0;
    QList<int> rawDialogWidths; // what the dialog showed before the answer
    // The type and fill are combo box indexes, not OpenCV values: types 0, 1, 2 stand for CV_8UC1,
    // CV_16UC1, CV_8UC3 and fills 0, 1, 2 for 0, 128, 255, as rawDialogRemembersSettings checks.
    int newImageType = 0;
    int newImageFill = 0;
    int newImageWidth = 5;
    int newImageHeight = 4;
    bool acceptNewImage = true;
    QStringList warnings;
    // A fixed figure in place of the real process size, so the guard does not depend on the
    // machine the tests run on. 1000 KB lies far below the 1300000 KB default limit; memoryGuard
    // raises it on purpose.
    int memoryKB = 1000;
    bool displayHidden = false;
    // Compared by address, and never dereferenced here. A test has to take an image out again to
    // let the manager free that image's display.
    QSet<const ovImage*> shownInViews;
    QStringList filesToOpen;

    // Finds out which dialog was opened with qobject_cast, fills in its widgets as a user would
    // and returns the result code at once. Because the values go through the real widgets, their
    // ranges and the dialog's own getters are still exercised.
    int execDialog(QDialog* dialog) override
    {
        if (auto* raw = qobject_cast<ovDialog_LoadRawImage*>(dialog))
        {
            // Counted before the answer is looked at, so a cancelled dialog counts as well.
            // rawApplyToNextAndCancel relies on this when it expects 4 dialogs after one shared
            // answer and three separate ones.
            ++rawDialogs;
            rawDialogWidths << raw->spin_width->value();
            const RawAnswer a = rawAnswers.isEmpty() ? RawAnswer() : rawAnswers.takeFirst();
            if (!a.accept)
            {
                // Leaves before the spin boxes are written, so a cancelled dialog still holds the
                // values it opened with.
                raw->reject();
                return QDialog::Rejected;
            }
            raw->spin_width->setValue(a.width);
            raw->spin_height->setValue(a.height);
            raw->cb_type->setCurrentIndex(a.type);
            raw->cb_applyToAll->setChecked(a.applyToNext);
            raw->accept();
            return QDialog::Accepted;
        }
        if (auto* blank = qobject_cast<ovDialog_NewImage*>(dialog))
        {
            blank->cb_type->setCurrentIndex(newImageType);
            blank->cb_fill->setCurrentIndex(newImageFill);
            blank->spin_width->setValue(newImageWidth);
            blank->spin_height->setValue(newImageHeight);
            return acceptNewImage ? QDialog::Accepted : QDialog::Rejected;
        }
        // An unknown dialog is declined rather than executed, since an event loop waiting for a
        // click would hang the test run.
        return QDialog::Rejected;
    }
    // Title and text are joined with a bar, so one string comparison checks both, as in "Image
    // Loading Error|Image resolution and File size doesn't Match".
    void warningBox(const QString& title, const QString& text) override { warnings << title + QLatin1Char('|') + text; }
    // The title, folder and filter arguments are ignored. An empty list plays the part of a
    // cancelled file dialog, which slotImportImages then logs as "Image loading canceled."
    QStringList openFileNames(const QString&, const QString&, const QString&) override { return filesToOpen; }
    int processMemoryKB() const override { return memoryKB; }
    bool isDisplayHidden() const override { return displayHidden; }
    bool libraryVisible = false;
    bool isLibraryVisible() const override { return libraryVisible; }
    bool isShownInAnyView(const ovImage* image) const override { return shownInViews.contains(image); }
};

// A panel that follows the hub and writes down what reached it, in order.
class Panel : public QObject
{
public:
    QStringList events;
    QList<QList<ovImage*>> added;
    // Each connection names this panel as its context object, so Qt drops it when the panel is
    // destroyed. That matters because the manager outlives the test functions while panels are
    // locals, in one test made anew in each turn of a loop.
    explicit Panel(ovCore_ImageManager* m)
    {
        connect(m, &ovCore_ImageManager::sigPreSetProcessingImage, this,
                [this](ovImage* i) { events << QStringLiteral("pre:") + i->name(); });
        connect(m, &ovCore_ImageManager::sigSetProcessingImage, this,
                [this](ovImage* i) { events << QStringLiteral("set:") + i->name(); });
        connect(m, &ovCore_ImageManager::sigAddVImages, this, [this](QList<ovImage*>& l) {
            // The signal passes the list by reference. The copy keeps its contents available to
            // the test after the emission has returned.
            added << l;
            events << QStringLiteral("add:%1").arg(l.size());
        });
        connect(m, &ovCore_ImageManager::sigLastImportImages, this,
                [this](QStringList& p) { events << QStringLiteral("last:%1").arg(p.size()); });
        connect(m, &ovCore_ImageManager::sigRemoveVImage, this,
                [this](ovImage* i) { events << QStringLiteral("remove:") + i->name(); });
        connect(m, &ovCore_ImageManager::sigChangePlayPauseBtn, this,
                [this](int b) { events << QStringLiteral("play:%1").arg(b); });
        connect(m, &ovCore_ImageManager::sigImageSelectionChanged, this,
                [this] { events << QStringLiteral("imageSelection"); });
        connect(m, &ovCore_ImageManager::sigTemplateSelectionChanged, this,
                [this] { events << QStringLiteral("templateSelection"); });
        // The signal carries a null pointer when the selection is cleared, so the two cases are
        // written down as different events instead of reading a name from the pointer.
        connect(m, &ovCore_ImageManager::sigMTSelected, this,
                [this](ovMTBase* t) { events << (t ? QStringLiteral("mt") : QStringLiteral("mt:none")); });
    }
};

using LogCatcher = ovLogCatcher;

// OpenCV picks the encoder from the suffix in the name, so "g16.tif" or "c.tiff" gives a TIFF
// despite the function's name. The returned path is built with a forward slash and is later
// compared as text with fullPath().
QString writePng(const QString& dir, const QString& name, const cv::Mat& pixels)
{
    const QString path = dir + QLatin1Char('/') + name;
    cv::imwrite(path.toStdString(), pixels);
    return path;
}

// Writes the bare samples without a header, so the file size alone tells whether a chosen size
// fits. A positive extraBytes appends zeros and a negative one cuts the end: a 40 x 24 picture of
// 16 bits has 1920 bytes, and -1 leaves 1919.
QString writeRaw(const QString& dir, const QString& name, const cv::Mat& pixels, int extraBytes = 0)
{
    // The samples are copied as one block from the data pointer, so the matrix must be continuous.
    // A region cut out of a wider matrix would bring in bytes from beside it.
    QByteArray bytes(reinterpret_cast<const char*>(pixels.data), int(pixels.total() * pixels.elemSize()));
    if (extraBytes > 0)
        bytes.append(QByteArray(extraBytes, '\0'));
    else if (extraBytes < 0)
        bytes.chop(-extraBytes);
    const QString path = dir + QLatin1Char('/') + name;
    ovTest::writeFile(path, bytes);
    return path;
}

// A single-frame DICOM file of grey samples (or RGB when three channels are given).
bool writeDicom(const QString& path, const cv::Mat& pixels, int bitsStored)
{
    // Builds the smallest dataset the tests need in memory and saves it uncompressed as explicit
    // little endian. The attributes must agree with the array inserted as pixel data, because a
    // DICOM reader works out the sample layout from them alone.
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    ds->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    ds->putAndInsertString(DCM_SOPInstanceUID, "1.2.826.0.1.3680043.2.1143.1");
    ds->putAndInsertUint16(DCM_Rows, Uint16(pixels.rows));
    ds->putAndInsertUint16(DCM_Columns, Uint16(pixels.cols));
    if (pixels.channels() == 3)
    {
        // OpenCV keeps colour as blue, green, red, while the photometric interpretation written
        // below promises red first. Without the swap the picture read back would have red and blue
        // exchanged and the comparisons with the source would fail.
        cv::Mat rgb;
        cv::cvtColor(pixels, rgb, cv::COLOR_BGR2RGB);
        ds->putAndInsertUint16(DCM_SamplesPerPixel, 3);
        ds->putAndInsertString(DCM_PhotometricInterpretation, "RGB");
        // Zero means the samples are interleaved pixel by pixel, which is how the converted matrix
        // lies in memory, so its buffer can be handed over as it is.
        ds->putAndInsertUint16(DCM_PlanarConfiguration, 0);
        ds->putAndInsertUint16(DCM_BitsAllocated, 8);
        ds->putAndInsertUint16(DCM_BitsStored, 8);
        ds->putAndInsertUint16(DCM_HighBit, 7);
        ds->putAndInsertUint16(DCM_PixelRepresentation, 0);
        // The count is in bytes: total() gives pixels, and each has three one-byte samples.
        ds->putAndInsertUint8Array(DCM_PixelData, rgb.data, rgb.total() * 3);
    }
    else
    {
        const bool sixteen = pixels.depth() == CV_16U;
        ds->putAndInsertUint16(DCM_SamplesPerPixel, 1);
        ds->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
        ds->putAndInsertUint16(DCM_BitsAllocated, sixteen ? 16 : 8);
        ds->putAndInsertUint16(DCM_BitsStored, Uint16(bitsStored));
        // The high bit is counted from zero, so samples stored in the low bits end at bitsStored -
        // 1. For 12 stored bits in a 16-bit word the value is 11, leaving the upper four bits
        // unused.
        ds->putAndInsertUint16(DCM_HighBit, Uint16(bitsStored - 1));
        ds->putAndInsertUint16(DCM_PixelRepresentation, 0);
        // Both calls take a number of samples, not bytes, so total() is right for either depth.
        // The array type must follow the allocated bits: 16-bit samples go in as words, 8-bit ones
        // as bytes.
        if (sixteen)
            ds->putAndInsertUint16Array(DCM_PixelData, reinterpret_cast<const Uint16*>(pixels.data), pixels.total());
        else
            ds->putAndInsertUint8Array(DCM_PixelData, pixels.data, pixels.total());
    }
    return file.saveFile(QFile::encodeName(path).constData(), EXS_LittleEndianExplicit).good();
}

// A ramp of any type: the same ramp in every channel, a little apart, so the channels differ.
cv::Mat rampOf(int rows, int cols, int type, double from, double to)
{
    // The planes are built as single-channel matrices of the same depth and joined afterwards,
    // since the channel count of the wanted type must not reach makeRamp.
    const int depthType = CV_MAKETYPE(CV_MAT_DEPTH(type), 1);
    std::vector<cv::Mat> planes;
    // Each further channel starts an eighth of the range higher and ends at the same top. From 0
    // to 255 the three channels start at 0, 31.875 and 63.75, so a swap of channels shows up; with
    // one channel the ramp is simply from..to.
    for (int c = 0; c < CV_MAT_CN(type); ++c)
        planes.push_back(ovTest::makeRamp(rows, cols, depthType, from + (to - from) * c / 8.0, to));
    cv::Mat out;
    cv::merge(planes, out);
    return out;
}

// The same file written again by DCMTK's own encoders in another transfer syntax.
bool recodeDicom(const QString& from, const QString& to, E_TransferSyntax syntax)
{
    // Codec registration is global to the process, so a static initialised by a lambda performs it
    // on the first call and later calls skip it. chooseRepresentation below can only compress once
    // an encoder for the syntax is registered.
    static const bool registered = [] {
        DJEncoderRegistration::registerCodecs();
        DJLSEncoderRegistration::registerCodecs();
        DcmRLEEncoderRegistration::registerCodecs();
        return true;
    }();
    Q_UNUSED(registered);
    DcmFileFormat file;
    if (file.loadFile(QFile::encodeName(from).constData()).bad())
        return false;
    DcmDataset* ds = file.getDataset();
    // Lossless JPEG with the first-order predictor, the process the line's detectors write.
    const DJ_RPLossless lossless(6, 0);
    // Only the lossless JPEG syntax gets explicit parameters. A null pointer for the others leaves
    // the codec to its defaults.
    const DcmRepresentationParameter* parameters = syntax == EXS_JPEGProcess14SV1 ? &lossless : nullptr;
    // Deflate packs the dataset as a whole while it is written and has no pixel representation of
    // its own, so choosing one is skipped. For the other syntaxes the pixels are compressed here,
    // and canWriteXfer confirms that the result can be saved in that syntax.
    if (syntax != EXS_DeflatedLittleEndianExplicit &&
        (ds->chooseRepresentation(syntax, parameters).bad() || !ds->canWriteXfer(syntax)))
        return false;
    return file.saveFile(QFile::encodeName(to).constData(), syntax).good();
}
} // namespace

// Every test works on the one process-wide image manager, so nothing is isolated by construction.
// init() supplies a new set of scripted answers and a folder, and cleanup() removes images,
// templates and a running slide show, so that one test does not see what another left.
class tst_imagemanager : public QObject
{
    Q_OBJECT
private:
    ovCore_ImageManager* m = nullptr;
    // Replaced before each test and valid between init() and cleanup(). The tests write their
    // scripted answers into it and read the recorded dialogs and warnings back from it.
    TestPeers* peers = nullptr;
    QString dir;

private slots:
    void initTestCase()
    {
        // About memory: the guard as shipped where a test sets none.
        ovTest::guardAsShipped();
    }
    void init();
    void cleanup();
    void importListsLoadedAndReportsMissing();
    void importLoadsPixelsOnFirstDisplay_data();
    void importLoadsPixelsOnFirstDisplay();
    void importAlreadyLoadedAndRecentLists();
    void importReadsAChangedFileAgain_data();
    void importReadsAChangedFileAgain();
    void loaderChosenBySuffix();
    void corruptFileShowsNothingAndKeepsRunning();
    void failedImportLeavesEverythingAsItWas_data();
    void failedImportLeavesEverythingAsItWas();
    void soundPicturesStillLoad_data();
    void soundPicturesStillLoad();
    void heldPicturesAreListedAndShownAsHeld_data();
    void heldPicturesAreListedAndShownAsHeld();
    void unreadableListedImageIsNotShown();
    void recentEntriesKeepTheirFolder();
    void failedRawSizeIsNotTheNextDefault();
    void rawSizedInDialog_data();
    void rawSizedInDialog();
    void rawApplyToNextAndCancel();
    void rawDialogRemembersSettings();
    void dicomFiles_data();
    void dicomFiles();
    void dicomRefusesBadFiles();
    void compressedDicomGivesTheSamePixels_data();
    void compressedDicomGivesTheSamePixels();
    void memoryGuard();
    void processingImageReleasesDisplay();
    void slideShowOrder();
    void slideShowFilters();
    void selectionSignals();
    void newImages();
    void removeAndDuplicate();
    void smallOperations();
    void templateHoldEndsOnTheWindowsThread();
};

// Runs before each test function and, for data-driven tests, before each row. Counters such as
// rawDialogs therefore start at zero for every row, and file names can be reused because each row
// asks for a folder.
void tst_imagemanager::init()
{
    m = ovCore_ImageManager::instance();
    peers = new TestPeers;
    m->setPeers(peers);
    dir = ovTest::makeTempFolder(QStringLiteral("im"));
    // The play mode lives in the shared manager and would carry over from a test that set a
    // filter. Argument 0 selects no filter, which playMode() reports as -1.
    m->slotChangePlayMode(0);
}

// Removing the images leaves the templates registered, so these are removed one by one afterwards.
// The peers are taken away last, because removal logs a memory figure and that figure comes from
// them.
void tst_imagemanager::cleanup()
{
    m->slotRemoveAllVImages();
    for (ovImage* t : m->templates())
        m->slotRemoveVImage(t);
    // slotPlayPause toggles, so it may only be called while the show runs; otherwise it would
    // start one that lives on into the next test.
    if (m->isSlideShowRunning())
        m->slotPlayPause();
    m->setPeers(nullptr);
    peers = nullptr;
}

// Imports two readable files and a missing one in a single call and checks the whole outcome:
// which images are returned, what is announced and in which order, what is shown, remembered and
// logged.
void tst_imagemanager::importListsLoadedAndReportsMissing()
{
    LogCatcher log;
    Panel panel(m);
    const QString a = writePng(dir, QStringLiteral("a.png"), ovTest::makeRamp(8, 8, CV_8UC1, 0, 255));
    const QString b = writePng(dir, QStringLiteral("b.png"), ovTest::makeRamp(8, 8, CV_16UC1, 0, 4000));
    const QString missing = dir + QStringLiteral("/missing.png");

    const QList<ovImage*> loaded = m->importImageFiles({a, b, missing});
    QCOMPARE(loaded.size(), 2);
    QCOMPARE(panel.added.size(), 1);
    QCOMPARE(panel.added.first().size(), 2);
    QCOMPARE(panel.added.first().at(0)->fullPath(), a);
    QCOMPARE(panel.added.first().at(1)->fullPath(), b);
    // Of several files in one import the last one that loaded becomes the processing image, here
    // b.png, because the missing file behind it does not count.
    QCOMPARE(m->processingImage(), loaded.at(1));
    QVERIFY(log.has(QStringLiteral("File [%1] is not exist").arg(missing), 2));
    // The images are announced as one group before the change of processing image, so a panel
    // already knows the image when "pre" and "set" name it. This direct import sends no "last"
    // event, unlike the file dialog below.
    QCOMPARE(panel.events,
             QStringList({QStringLiteral("add:2"), QStringLiteral("pre:b.png"), QStringLiteral("set:b.png")}));
    QCOMPARE(ovSettings::instance()->lastDir(ovSettings::LastDirImage), dir);
    QCOMPARE(loaded.at(1)->property("ImageRescaled").toBool(), false);
    QVERIFY(!QUuid(loaded.at(0)->id()).isNull());
    QVERIFY(loaded.at(0)->id() != loaded.at(1)->id());
    // The expected text repeats the manager's arithmetic in float, step by step, because the
    // number is compared as printed. For 1000 KB it is 1000 * 1024 / 1048576 = 0.9765625.
    QVERIFY(log.has(QStringLiteral("[IM:setProcessingImage] current memory usage : %1 MB")
                        .arg(QString::number(double(float(peers->memoryKB) * 1024.0f * (1.0f / 1048576.0f)))),
                    1));

    // Nothing loadable: nothing is announced.
    panel.events.clear();
    QVERIFY(m->importImageFiles({missing}).isEmpty());
    QVERIFY(panel.events.isEmpty());

    // The file dialog path logs each file and announces paths too.
    peers->filesToOpen = QStringList({a + QStringLiteral("x"), a});
    // The chosen list starts with a path that does not exist and goes on with a.png, which is
    // listed already. The file is still announced as "add:1", so this road loads it again instead
    // of merely showing the earlier image.
    m->slotImportImages(dir);
    QVERIFY(log.has(QStringLiteral("Image loaded [%1]").arg(a), 1));
    QCOMPARE(panel.events.mid(0, 2), QStringList({QStringLiteral("add:1"), QStringLiteral("last:1")}));
    peers->filesToOpen.clear();
    m->slotImportImages(dir);
    QCOMPARE(log.texts.last(), QStringLiteral("Image loading canceled."));
}

void tst_imagemanager::importLoadsPixelsOnFirstDisplay_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("8-bit png") << "g8.png" << CV_8UC1;
    QTest::newRow("16-bit png") << "g16.png" << CV_16UC1;
    QTest::newRow("16-bit tiff") << "g16.tif" << CV_16UC1;
    QTest::newRow("colour png") << "c.png" << CV_8UC3;
    QTest::newRow("colour tiff") << "c.tiff" << CV_8UC3;
}

// A single imported file becomes the processing image at once, and that first display is what
// reads its pixels. The type and each value must come out as written, so a 16-bit file may not be
// reduced to 8 bits on the way.
void tst_imagemanager::importLoadsPixelsOnFirstDisplay()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    cv::Mat pixels(13, 17, type);
    // The upper bound of randu is exclusive, so the samples run up to 254 or 65534. The formats
    // used here are lossless, which is why exact equality can be asked for.
    cv::randu(pixels, 0, type == CV_16UC1 ? 65535 : 255);
    const QString path = writePng(dir, name, pixels);
    const QList<ovImage*> loaded = m->importImageFiles({path});
    QCOMPARE(loaded.size(), 1);
    ovImage* image = loaded.first();
    QCOMPARE(m->processingImage(), image);
    QVERIFY(image->isDisplayReady());
    QCOMPARE(image->originalMat().type(), type);
    QVERIFY(ovTest::sameMat(image->originalMat(), pixels));
    QCOMPARE(image->property("ImageType").toString(), QFileInfo(path).suffix());
}

void tst_imagemanager::importAlreadyLoadedAndRecentLists()
{
    Panel panel(m);
    QStringList paths;
    for (int i = 0; i < 17; ++i)
        paths << writePng(dir, QStringLiteral("r%1.png").arg(i), cv::Mat(2, 2, CV_8UC1, cv::Scalar(i)));
    // Sixteen of the seventeen files go in, one more than the recent list holds. With the newest
    // first the list starts at r15.png and r0.png has dropped off its end; r16.png is kept back
    // for the mixed import below.
    m->importImageFiles(paths.mid(0, 16));
    QStringList recent = ovSettings::instance()->value(QStringLiteral("RecentFileList")).toStringList();
    QCOMPARE(recent.size(), 15);
    QCOMPARE(recent.first(), paths.at(15));
    QVERIFY(!recent.contains(paths.at(0)));
    // The sixteen files share one folder, which must be entered once, not once per file. Folder
    // entries end in a slash, file entries do not.
    QCOMPARE(
        ovSettings::instance()->value(QStringLiteral("RecentDirList")).toStringList().count(dir + QLatin1Char('/')), 1);

    // An already loaded file is shown, not loaded twice; new files of the same list load.
    panel.events.clear();
    const int before = m->allImages().size();
    // The return value lists newly loaded images only, so an import that merely shows an already
    // loaded file returns an empty list. Callers cannot take an empty list as proof of failure.
    QVERIFY(m->importImageFiles({paths.at(3)}).isEmpty());
    QCOMPARE(m->allImages().size(), before);
    QCOMPARE(m->processingImage()->fullPath(), paths.at(3));
    QCOMPARE(panel.events, QStringList({QStringLiteral("pre:r3.png"), QStringLiteral("set:r3.png")}));
    // One known and one new path: only the new one is returned and the list grows by one.
    QCOMPARE(m->importImageFiles({paths.at(3), paths.at(16)}).size(), 1);
    QCOMPARE(m->allImages().size(), before + 1);

    // Loading as new loads again with a fresh identity key.
    const QList<ovImage*> again = m->importImageFiles({paths.at(3)}, false, true);
    QCOMPARE(again.size(), 1);
    // Images stay in the order of import, so index 3 is still the first image read from r3.png.
    // The reloaded one shares its path but must not share its key.
    QVERIFY(again.first()->id() != m->allImages().at(3)->id());

    // Announce only: the caller chooses the processing image.
    panel.events.clear();
    ovImage* current = m->processingImage();
    // The second argument asks for the announcement alone and the third for loading as new. r5.png
    // is therefore listed again, while no "pre" or "set" event follows and the processing image
    // stays.
    m->importImageFiles({paths.at(5)}, true, true);
    QCOMPARE(panel.events, QStringList({QStringLiteral("add:1"), QStringLiteral("last:1")}));
    QCOMPARE(m->processingImage(), current);
}

void tst_imagemanager::importReadsAChangedFileAgain_data()
{
    QTest::addColumn<bool>("otherSize");
    // Seconds added to the original modification time. With 0 the time stamp is put back to its
    // old value, so that only the file size can reveal the change.
    QTest::addColumn<int>("secondsAhead");
    QTest::newRow("another picture, another time") << true << 30;
    QTest::newRow("same size, another time") << false << 30;
    QTest::newRow("another size, the same time") << true << 0;
}

// A file already loaded that was written over since it was read holds another picture: it is
// read as a new image with a key of its own, and the loaded one keeps its pixels. Once read, the
// file is "already loaded" again.
void tst_imagemanager::importReadsAChangedFileAgain()
{
    QFETCH(bool, otherSize);
    QFETCH(int, secondsAhead);
    const cv::Mat first(6, 6, CV_8UC1, cv::Scalar(40));
    const QString path = writePng(dir, QStringLiteral("line.png"), first);
    const QList<ovImage*> loaded = m->importImageFiles({path});
    QCOMPARE(loaded.size(), 1);
    ovImage* old = loaded.first();
    // The unchanged file counts as already loaded. Without this check the second read below could
    // also come from a manager that reloads a file every time.
    QVERIFY(m->importImageFiles({path}).isEmpty());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The time is taken before the file is overwritten, since writing it again replaces the stamp.
    const QDateTime stamp = file.fileTime(QFileDevice::FileModificationTime);
    const qint64 size = file.size();
    file.close();
    const cv::Mat second = otherSize ? cv::Mat(9, 7, CV_8UC1, cv::Scalar(200)) : cv::Mat(6, 6, CV_8UC1, cv::Scalar(41));
    writePng(dir, QStringLiteral("line.png"), second);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The stamp is set by hand because two writes in quick succession may get the same time on a
    // coarse file system. The file is opened for reading and writing, as setFileTime needs an open
    // file and this mode does not empty it.
    QVERIFY(file.setFileTime(stamp.addSecs(secondsAhead), QFileDevice::FileModificationTime));
    file.close();
    // Confirms that the row is what it claims. The 6 x 6 pictures filled with 40 and 41 must
    // compress to files of equal length, or the "same size" row would not test the time stamp
    // alone.
    QCOMPARE(QFileInfo(path).size() != size, otherSize);

    LogCatcher log;
    const QList<ovImage*> again = m->importImageFiles({path});
    QCOMPARE(again.size(), 1);
    ovImage* fresh = again.first();
    QVERIFY(fresh != old);
    QVERIFY(fresh->id() != old->id());
    QCOMPARE(m->processingImage(), fresh);
    QVERIFY(ovTest::sameMat(fresh->originalMat(), second));
    QVERIFY(ovTest::sameMat(old->originalMat(), first));
    QVERIFY(log.has(
        QStringLiteral("Image file [%1] changed since it was read: it is loaded again as a new image").arg(path), 1));
    // Names answer for the newest board of the name.
    QCOMPARE(ovNewestImageByName(*m, QStringLiteral("line.png")), fresh);
    // The manager's own lookup still answers with the first image of that name in the list, the
    // older one. Code that wants the current picture of a rewritten file has to use
    // ovNewestImageByName instead.
    QCOMPARE(m->findImageByName(QStringLiteral("line.png")), old);

    // The new image read the file as it is now; the old one still differs from it, which does not
    // make the file change again.
    QVERIFY(m->importImageFiles({path}).isEmpty());
    QCOMPARE(m->processingImage(), fresh);
}

void tst_imagemanager::loaderChosenBySuffix()
{
    // "draw" ends in "raw" but has no suffix: it is an ordinary file, never a RAW dialog (and,
    // holding no picture, it is refused as such).
    const QString draw = dir + QStringLiteral("/draw");
    QVERIFY(ovTest::writeFile(draw, QByteArray(8, 'x')));
    {
        LogCatcher refused;
        QVERIFY(m->importImageFiles({draw}).isEmpty());
        QVERIFY(refused.hasPrefix(QStringLiteral("Image not loaded [%1]").arg(draw), 2));
    }
    QCOMPARE(peers->rawDialogs, 0);

    // The suffix is matched without regard to case. The file holds 6 bytes, which fits the queued
    // answer of width 3, height 2 and type index 0, one byte a sample.
    const QString upper = writeRaw(dir, QStringLiteral("photo.RAW"), cv::Mat(2, 3, CV_8UC1, cv::Scalar(9)));
    peers->rawAnswers = {{true, 3, 2, 0, false}};
    QCOMPARE(m->importImageFiles({upper}).size(), 1);
    QCOMPARE(peers->rawDialogs, 1);

    const QString notDicom = dir + QStringLiteral("/scan.Dcm");
    QVERIFY(ovTest::writeFile(notDicom, QByteArray(200, 'x')));
    LogCatcher log;
    QVERIFY(m->importImageFiles({notDicom}).isEmpty());
    // The reason is the DICOM reader's own refusal text, which shows that the mixed-case suffix
    // led to that loader and not to the ordinary one.
    QVERIFY(log.has(
        QStringLiteral("Image not loaded [%1]: %2").arg(notDicom, ovDicomFile::refusal(ovDicomFile::CannotRead)), 2));
}

// Feeds the importer a 16-bit PNG cut to a third of its length and a TIFF of repeated bytes. Both
// must be refused before they are listed, and stepping through the empty list afterwards must not
// fail.
void tst_imagemanager::corruptFileShowsNothingAndKeepsRunning()
{
    cv::Mat pixels = ovTest::makeRamp(32, 32, CV_16UC1, 0, 60000);
    std::vector<uchar> png;
    cv::imencode(".png", pixels, png);
    const QString truncated = dir + QStringLiteral("/truncated.png");
    ovTest::writeFile(truncated, QByteArray(reinterpret_cast<const char*>(png.data()), int(png.size() / 3)));
    const QString junk = dir + QStringLiteral("/junk.tif");
    ovTest::writeFile(junk, QByteArray(1000, '\x11'));
    LogCatcher log;
    const QList<ovImage*> loaded = m->importImageFiles({truncated, junk});
    // Neither file can be shown: none is listed, shown or kept.
    QVERIFY(loaded.isEmpty());
    QVERIFY(m->allImages().isEmpty());
    QVERIFY(!m->processingImage());
    QVERIFY(log.hasPrefix(QStringLiteral("Image not loaded [%1]").arg(junk), 2));
    for (ovImage* image : loaded)
    {
        image->refreshDisplay();
        QVERIFY(image->originalMat().empty() || image->originalMat().rows == 32);
        image->mat8();
        image->pixmap();
    }
    // The reader reports the file separately from the importer's "Image not loaded" line, so an
    // unreadable file leaves two messages at the same level.
    QVERIFY(log.has(QStringLiteral("Cannot read image file [%1]").arg(junk), 2));
    // With no image listed and none shown there is nothing to step to, and both slots have to cope
    // with that.
    m->slotNextVImage();
    m->slotPreviousVImage();
}

// Each row gives the bytes of a damaged file, the suffix it is saved under and the exact reason
// the log must state. The reasons tell apart an empty file, an unknown content, an unreadable size
// and a picture that is cut short.
void tst_imagemanager::failedImportLeavesEverythingAsItWas_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("reason");

    // The TIFF is encoded in memory, so the cut can be made on the bytes before anything is
    // written to disk.
    std::vector<uchar> tiff;
    cv::imencode(".tif", ovTest::makeRamp(64, 64, CV_16UC1, 0, 60000), tiff);
    const QByteArray whole(reinterpret_cast<const char*>(tiff.data()), int(tiff.size()));

    QTest::newRow("not a picture") << QByteArray(1000, '\x11') << "tif"
                                   << "its pixels cannot be read";
    // Its directory, written after the pixels, is cut off: the size cannot be known beforehand.
    QTest::newRow("truncated tiff") << whole.left(whole.size() / 3) << "tif"
                                    << "the file is damaged: the size of its picture cannot be read";
    QTest::newRow("empty file") << QByteArray() << "png"
                                << "the file is empty";
    const auto encoded = [](const char* extension, const cv::Mat& pixels) {
        return ovTest::encoded(extension, pixels);
    };
    // A picture cut short is damaged, whatever its decoder would make of it: a JPEG decoder
    // fills the missing rows with grey and only warns.
    const QString cutShort = QStringLiteral("the file is damaged: it is cut short");
    const QByteArray png = encoded(".png", ovTest::makeRamp(64, 64, CV_8UC1, 0, 255));
    cv::Mat board = ovTest::makeRamp(96, 128, CV_8UC1, 20, 230);
    cv::randu(board(cv::Rect(10, 10, 100, 70)), 0, 256); // entropy coded data to cut into
    const QByteArray jpeg = encoded(".jpg", board);
    const QByteArray colourJpeg = encoded(".jpg", rampOf(96, 128, CV_8UC3, 0, 255));
    QTest::newRow("png cut at 97 %") << png.left(png.size() * 97 / 100) << "png" << cutShort;
    // The closing IEND chunk of a PNG is 12 bytes: 4 of length, 4 of type and 4 of checksum, with
    // no data. Cutting just these leaves the pixel data complete, so a reader that looks only at
    // the pixels would accept the file.
    QTest::newRow("png cut before its end chunk") << png.left(png.size() - 12) << "png" << cutShort;
    QTest::newRow("jpeg cut at 97 %") << jpeg.left(jpeg.size() * 97 / 100) << "jpg" << cutShort;
    QTest::newRow("jpeg cut at half") << jpeg.left(jpeg.size() / 2) << "jpg" << cutShort;
    // A JPEG ends with a two-byte end marker. Without it the coded rows are still complete, yet
    // the file counts as cut short.
    QTest::newRow("jpeg without its end marker") << jpeg.left(jpeg.size() - 2) << "jpg" << cutShort;
    QTest::newRow("colour jpeg cut at 97 %") << colourJpeg.left(colourJpeg.size() * 97 / 100) << "jpg" << cutShort;
    // Damage that only the formats' own libraries see: the end marker put back after a cut, a
    // garbled scan, a chunk that fails its checksum, a strip the file holds only in part.
    for (const ovTest::DamagedPicture& picture : ovTest::damagedPictures())
        QTest::newRow(qPrintable(picture.name)) << picture.bytes << QFileInfo(picture.name).suffix()
                                                << QStringLiteral("the file is damaged: ") + picture.reason;
}

// Pictures of every kind the line brings, written in the variants their encoders offer: each is
// read whole, with the pixels OpenCV's reader gives, and is shown.
void tst_imagemanager::soundPicturesStillLoad_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const cv::Mat grey = ovTest::boardPicture(CV_8UC1);
    const cv::Mat colour = ovTest::boardPicture(CV_8UC3);
    cv::Mat alpha;
    cv::cvtColor(colour, alpha, cv::COLOR_BGR2BGRA);
    const cv::Mat grey16 = ovTest::makeRamp(240, 320, CV_16UC1, 0, 65535);
    // The row name doubles as the file name, so its suffix chooses the loader and it must be
    // unique within the table.
    const auto row = [](const QString& name, const QByteArray& bytes) {
        QTest::newRow(qPrintable(name)) << name << bytes;
    };
    // Grey and colour go through the same set of encoder variants, because the number of channels
    // changes the layout each decoder has to handle. The kind is put in front of the name to keep
    // the rows apart.
    for (const cv::Mat& pixels : {grey, colour})
    {
        const QString kind = pixels.channels() == 1 ? QStringLiteral("grey") : QStringLiteral("colour");
        row(kind + QStringLiteral(".jpg"), ovTest::encoded(".jpg", pixels));
        row(kind + QStringLiteral("-q100.jpg"), ovTest::encoded(".jpg", pixels, {cv::IMWRITE_JPEG_QUALITY, 100}));
        row(kind + QStringLiteral("-q5.jpg"), ovTest::encoded(".jpg", pixels, {cv::IMWRITE_JPEG_QUALITY, 5}));
        row(kind + QStringLiteral("-progressive.jpg"),
            ovTest::encoded(".jpg", pixels, {cv::IMWRITE_JPEG_PROGRESSIVE, 1}));
        row(kind + QStringLiteral("-optimized.jpg"), ovTest::encoded(".jpg", pixels, {cv::IMWRITE_JPEG_OPTIMIZE, 1}));
        // A restart interval puts extra markers inside the coded data. A check that looks for the
        // end of the picture must not take one of these for the end marker.
        row(kind + QStringLiteral("-restarts.jpg"),
            ovTest::encoded(".jpg", pixels, {cv::IMWRITE_JPEG_RST_INTERVAL, 3}));
        row(kind + QStringLiteral(".png"), ovTest::encoded(".png", pixels));
        row(kind + QStringLiteral("-stored.png"), ovTest::encoded(".png", pixels, {cv::IMWRITE_PNG_COMPRESSION, 0}));
        row(kind + QStringLiteral("-text.png"), ovTest::pngWithText(ovTest::encoded(".png", pixels), true));
        row(kind + QStringLiteral(".tif"), ovTest::encoded(".tif", pixels));
        row(kind + QStringLiteral("-plain.tif"), ovTest::encoded(".tif", pixels, {cv::IMWRITE_TIFF_COMPRESSION, 1}));
        row(kind + QStringLiteral("-deflate.tif"), ovTest::encoded(".tif", pixels, {cv::IMWRITE_TIFF_COMPRESSION, 8}));
        row(kind + QStringLiteral("-packbits.tif"),
            ovTest::encoded(".tif", pixels, {cv::IMWRITE_TIFF_COMPRESSION, 32773}));
        row(kind + QStringLiteral(".bmp"), ovTest::encoded(".bmp", pixels));
        // OpenCV treats a WebP quality above 100 as a request for lossless coding, hence 101.
        row(kind + QStringLiteral(".webp"), ovTest::encoded(".webp", pixels, {cv::IMWRITE_WEBP_QUALITY, 101}));
    }
    row(QStringLiteral("alpha.png"), ovTest::encoded(".png", alpha));
    row(QStringLiteral("alpha.tif"), ovTest::encoded(".tif", alpha));
    row(QStringLiteral("grey16.png"), ovTest::encoded(".png", grey16));
    row(QStringLiteral("grey16.tif"), ovTest::encoded(".tif", grey16));
    row(QStringLiteral("grey16-plain.tif"), ovTest::encoded(".tif", grey16, {cv::IMWRITE_TIFF_COMPRESSION, 1}));
    row(QStringLiteral("grey16.pgm"), ovTest::encoded(".pgm", grey16));
    row(QStringLiteral("grey16.jp2"), ovTest::encoded(".jp2", grey16));
    row(QStringLiteral("grey.jp2"), ovTest::encoded(".jp2", grey));
    // A large picture of many strips and several scans' worth of restart intervals.
    const cv::Mat large = ovTest::makeDiscGrid(1200, 1600, CV_8UC1, 12, 16, 30, 200, 60, 8.0);
    row(QStringLiteral("large.jpg"), ovTest::encoded(".jpg", large, {cv::IMWRITE_JPEG_RST_INTERVAL, 1}));
    row(QStringLiteral("large.tif"), ovTest::encoded(".tif", large, {cv::IMWRITE_TIFF_COMPRESSION, 1}));
    row(QStringLiteral("large.png"), ovTest::encoded(".png", large));
}

void tst_imagemanager::soundPicturesStillLoad()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(!bytes.isEmpty());
    const QString path = dir + QLatin1Char('/') + name;
    QVERIFY(ovTest::writeFile(path, bytes));
    // The reference is what OpenCV reads back from the file, not the source picture: lossy files
    // such as the quality 5 JPEG differ from their source, and the import is only required to
    // agree with the decoder.
    const cv::Mat expected = cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED);
    QVERIFY(!expected.empty());
    LogCatcher log;
    const QList<ovImage*> loaded = m->importImageFiles({path});
    // On failure the collected log is printed, since it holds the reason for the refusal, which
    // the size of the list alone would not tell.
    QVERIFY2(loaded.size() == 1, qPrintable(log.texts.join(QLatin1Char('|'))));
    QCOMPARE(m->processingImage(), loaded.first());
    QVERIFY(loaded.first()->isDisplayReady());
    QVERIFY(ovTest::sameMat(loaded.first()->originalMat(), expected));
    QVERIFY(loaded.first()->displayProblem().isEmpty());
}

// Floating-point, 16-bit colour and deep JPEG 2000 pictures are read as they are and held: the
// image is listed and becomes the processing image, its item spans the pixels without a picture,
// the view's line says they are held but not drawn, the pixel text gives their values.
void tst_imagemanager::heldPicturesAreListedAndShownAsHeld_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("value");
    for (const ovTest::HeldPicture& picture : ovTest::heldPictures())
        QTest::newRow(qPrintable(picture.name)) << picture.name << picture.bytes << picture.type << picture.value;
    cv::Mat alpha16(24, 32, CV_16UC4, cv::Scalar(100, 2000, 30000, 65535));
    // One pixel at row 2, column 3 gets values of its own, so that the text read at x = 3, y = 2
    // proves both the position and the order of the channels. An exchange of x and y would give
    // the fill colour instead.
    alpha16.at<cv::Vec4w>(2, 3) = cv::Vec4w(7, 70, 700, 7000);
    QTest::newRow("alpha16.tif") << QStringLiteral("alpha16.tif") << ovTest::encoded(".tif", alpha16) << int(CV_16UC4)
                                 << QStringLiteral("7,70,700,7000");
    cv::Mat ppm(24, 32, CV_16UC3, cv::Scalar(1, 2, 3));
    // The three samples differ and go well beyond 8 bits, so a value scaled down or a changed
    // channel order would alter the text. The expected text lists them in the order the matrix
    // holds them.
    ppm.at<cv::Vec3w>(2, 3) = cv::Vec3w(512, 1024, 60000);
    QTest::newRow("colour16.ppm") << QStringLiteral("colour16.ppm") << ovTest::encoded(".ppm", ppm) << int(CV_16UC3)
                                  << QStringLiteral("512,1024,60000");
    // Radiance pixels are stored in a shared-exponent code: only the kind is checked.
    cv::Mat radiance(24, 32, CV_32FC3, cv::Scalar(0.25, 0.5, 0.75));
    QTest::newRow("colour.hdr") << QStringLiteral("colour.hdr") << ovTest::encoded(".hdr", radiance) << int(CV_32FC3)
                                << QString();
}

void tst_imagemanager::heldPicturesAreListedAndShownAsHeld()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    QFETCH(QString, value);
    QVERIFY(!bytes.isEmpty());
    const QString path = dir + QLatin1Char('/') + name;
    QVERIFY(ovTest::writeFile(path, bytes));
    Panel panel(m);
    LogCatcher log;
    const QList<ovImage*> loaded = m->importImageFiles({path});
    QVERIFY2(loaded.size() == 1, qPrintable(log.texts.join(QLatin1Char('|'))));
    ovImage* image = loaded.first();
    QCOMPARE(m->processingImage(), image);
    // A held picture is announced exactly like a drawn one, so panels need no special case for it.
    QCOMPARE(panel.events,
             QStringList({QStringLiteral("add:1"), QStringLiteral("pre:") + name, QStringLiteral("set:") + name}));
    QCOMPARE(image->originalMat().type(), type);
    QVERIFY(ovTest::sameMat(image->originalMat(), cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED)));
    QVERIFY(image->holdsUndrawnPixels());
    QVERIFY(image->displayProblem().isEmpty());
    // heldNote() is not a problem report: displayProblem() stays empty above, while the note tells
    // the user why no picture appears.
    QVERIFY2(image->heldNote().endsWith(QStringLiteral("pixels are held but not drawn")),
             qPrintable(image->heldNote()));
    QVERIFY(image->isDisplayReady());
    // The display item exists although its pixmap is null. Its bounding rectangle has to come from
    // the pixel matrix, or the scene would have no extent for this image.
    ovPixmapItem_Image* item = image->existingPixmapItem();
    QVERIFY(item);
    QVERIFY(item->pixmap().isNull());
    QCOMPARE(item->boundingRect(), QRectF(0, 0, image->originalMat().cols, image->originalMat().rows));
    // No 8-bit copy is made for such pixels, so code that works on mat8() must be ready for an
    // empty matrix.
    QVERIFY(image->mat8().empty());
    if (!value.isEmpty())
        QCOMPARE(image->pixelValueText(3, 2), value);
    // The column equal to the width is the first one outside the picture, and the text there is
    // empty instead of an error.
    QVERIFY(image->pixelValueText(image->originalMat().cols, 2).isEmpty());
    // Shown again after another image, without reading the file again.
    const QString other = writePng(dir, QStringLiteral("other.png"), ovTest::makeRamp(8, 8, CV_8UC1, 0, 255));
    QCOMPARE(m->importImageFiles({other}).size(), 1);
    // The file is overwritten with bytes that are no picture. If showing the image again read the
    // file, it could not succeed, so the unchanged type below proves that the held pixels were
    // kept.
    QVERIFY(ovTest::writeFile(path, QByteArray("gone")));
    m->setProcessingImage(image, true);
    QCOMPARE(m->processingImage(), image);
    QCOMPARE(image->originalMat().type(), type);
}

// A sound image is loaded first to give a state worth protecting. The bad file then comes in by
// both import routes, and the processing image, the image list and the recent files must be the
// same afterwards.
void tst_imagemanager::failedImportLeavesEverythingAsItWas()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, suffix);
    QFETCH(QString, reason);
    const QString good = writePng(dir, QStringLiteral("good.png"), ovTest::makeRamp(8, 8, CV_8UC1, 0, 255));
    QCOMPARE(m->importImageFiles({good}).size(), 1);
    ovImage* shown = m->processingImage();
    // Taken after the good import, so the comparison below covers that entry too and would notice
    // a refused file pushed in front of it.
    const QStringList recent = ovSettings::instance()->value(QStringLiteral("RecentFileList")).toStringList();
    const QString bad = dir + QStringLiteral("/bad.") + suffix;
    QVERIFY(ovTest::writeFile(bad, contents));

    for (int road = 0; road < 2; ++road)
    {
        // Panel and log are created anew for each route, so messages from the first cannot satisfy
        // the checks of the second.
        Panel panel(m);
        LogCatcher log;
        if (road == 0)
        {
            QVERIFY(m->importImageFiles({bad}).isEmpty());
        }
        else
        {
            // The file dialog's road.
            peers->filesToOpen = QStringList{bad};
            m->slotImportImages(dir);
        }
        // Reported, and nothing else changed: no announcement, the same image shown.
        QVERIFY2(log.has(QStringLiteral("Image not loaded [%1]: %2").arg(bad, reason), 2),
                 qPrintable(log.texts.join(QLatin1Char('|'))));
        QVERIFY(panel.events.isEmpty());
        QCOMPARE(m->processingImage(), shown);
        QCOMPARE(m->allImages(), QList<ovImage*>{shown});
        QCOMPARE(ovSettings::instance()->value(QStringLiteral("RecentFileList")).toStringList(), recent);
        QVERIFY(!log.has(QStringLiteral("Image loaded [%1]").arg(bad), 1));
    }

    // A good file before the bad one in one import: that one is announced and shown.
    const QString second = writePng(dir, QStringLiteral("second.png"), ovTest::makeRamp(8, 8, CV_8UC1, 9, 99));
    Panel panel(m);
    // The bad file comes last here. The image to show has to be chosen among the files that
    // loaded, not by the last path of the list.
    const QList<ovImage*> loaded = m->importImageFiles({second, bad});
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first()->fullPath(), second);
    QCOMPARE(m->processingImage(), loaded.first());
    QCOMPARE(panel.events.first(), QStringLiteral("add:1"));
}

void tst_imagemanager::unreadableListedImageIsNotShown()
{
    // Every file is looked through as it is listed, and read again when first shown: one that
    // turns unreadable after it was listed is refused then, and the image shown before stays.
    const QString bad = writePng(dir, QStringLiteral("later.png"), ovTest::makeRamp(8, 8, CV_8UC1, 9, 99));
    const QString good = writePng(dir, QStringLiteral("shown.png"), ovTest::makeRamp(8, 8, CV_8UC1, 0, 255));
    const QList<ovImage*> loaded = m->importImageFiles({bad, good});
    QCOMPARE(loaded.size(), 2);
    // The first image is listed but its pixels are not read yet, as only the last of the import
    // was shown. This is the state in which the file can still go bad unnoticed.
    QVERIFY(loaded.first()->originalMat().empty());
    QVERIFY(ovTest::writeFile(bad, QByteArray(500, '\x22')));
    QCOMPARE(m->processingImage(), loaded.last());
    Panel panel(m);
    LogCatcher log;
    // The read fails inside this call, after the image was asked for. The manager has to try the
    // read before it announces anything or lets go of the current image, since no event may appear
    // and the earlier display must stay ready.
    m->setProcessingImage(loaded.first(), true);
    QCOMPARE(m->processingImage(), loaded.last());
    QVERIFY(panel.events.isEmpty());
    QVERIFY(log.has(QStringLiteral("Image not shown [%1]: its pixels cannot be read").arg(bad), 2));
    QVERIFY(loaded.last()->isDisplayReady());
}

void tst_imagemanager::recentEntriesKeepTheirFolder()
{
    ovSettings* s = ovSettings::instance();
    // Both lists are settings that other tests also fill, so they are emptied to allow an exact
    // comparison at the end.
    s->setValue(QStringLiteral("RecentFileList"), QStringList());
    s->setValue(QStringLiteral("RecentDirList"), QStringList());
    const QString sub = ovTest::makeTempFolder(QStringLiteral("recent"));

    const QString dicom = sub + QStringLiteral("/scan.dcm");
    QVERIFY(writeDicom(dicom, ovTest::makeRamp(12, 10, CV_16UC1, 0, 4000), 12));
    QCOMPARE(m->importImageFiles({dicom}).size(), 1);
    const QString raw = writeRaw(sub, QStringLiteral("detector.raw"), ovTest::makeRamp(8, 16, CV_16UC1, 0, 900));
    peers->rawAnswers = {{true, 16, 8, 1, false}};
    QCOMPARE(m->importImageFiles({raw}).size(), 1);
    // Images made in the program have no file to open again.
    peers->newImageWidth = 6;
    peers->newImageHeight = 5;
    m->slotNewImage();
    m->addCapturedImage(QImage(4, 4, QImage::Format_RGB32));

    // The newest entry comes first, so the RAW file stands before the DICOM file. The blank and
    // the captured image were made later than both and still leave no entry.
    QCOMPARE(s->value(QStringLiteral("RecentFileList")).toStringList(), QStringList({raw, dicom}));
    QCOMPARE(s->value(QStringLiteral("RecentDirList")).toStringList(), QStringList{sub + QLatin1Char('/')});

    // Chosen again later, each entry opens its file.
    m->slotRemoveAllVImages();
    // One answer is enough for the two entries, since only the RAW file opens a dialog.
    peers->rawAnswers = {{true, 16, 8, 1, false}};
    // The loop runs over its own copy of the list. The imports inside it rewrite the setting,
    // which must not disturb the iteration.
    for (const QString& entry : s->value(QStringLiteral("RecentFileList")).toStringList())
    {
        const QList<ovImage*> again = m->importImageFiles({entry});
        QCOMPARE(again.size(), 1);
        QCOMPARE(again.first()->fullPath(), entry);
    }
}

// The file holds 16 x 8 samples of 16 bits, 256 bytes. The refused answer of 100 x 100 would need
// 20000 bytes, so the manager warns and must keep it out of the stored defaults.
void tst_imagemanager::failedRawSizeIsNotTheNextDefault()
{
    ovSettings* s = ovSettings::instance();
    s->setValue(QStringLiteral("DEFAULT_RAW_WIDTH"), 64);
    s->setValue(QStringLiteral("DEFAULT_RAW_HEIGHT"), 32);
    const QString raw = writeRaw(dir, QStringLiteral("plain.raw"), ovTest::makeRamp(8, 16, CV_16UC1, 0, 900));
    peers->rawDialogWidths.clear();
    // A size that does not fit the file: refused, and not offered again.
    peers->rawAnswers = {{true, 100, 100, 1, false}};
    QVERIFY(m->importImageFiles({raw}).isEmpty());
    QCOMPARE(peers->warnings.size(), 1);
    peers->rawAnswers = {{true, 16, 8, 1, false}};
    QCOMPARE(m->importImageFiles({raw}).size(), 1);
    // The size that read the file is the next default.
    peers->rawAnswers = {{false}};
    // Loading as new is needed to get a third dialog, because the file is listed by now and would
    // otherwise just be shown. The answer cancels, as only the offered width matters.
    m->importImageFiles({raw}, false, true);
    // The widths offered in turn: 64 from the setting, 64 again because the refused 100 was not
    // stored, then 16 from the size that read the file.
    QCOMPARE(peers->rawDialogWidths, QList<int>({64, 64, 16}));
    QCOMPARE(s->value(QStringLiteral("DEFAULT_RAW_HEIGHT")).toInt(), 8);
}

// The type column is the index in the dialog's type box, 0 for 8 bits and 1 for 16 bits. The extra
// column is the number of bytes by which the file misses the exact size; a single byte either way
// is enough to refuse it.
void tst_imagemanager::rawSizedInDialog_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("loads");
    QTest::newRow("8-bit exact") << 0 << 0 << true;
    QTest::newRow("16-bit exact") << 1 << 0 << true;
    QTest::newRow("16-bit one byte short") << 1 << -1 << false;
    QTest::newRow("16-bit one byte long") << 1 << 1 << false;
    QTest::newRow("8-bit one byte short") << 0 << -1 << false;
}

void tst_imagemanager::rawSizedInDialog()
{
    QFETCH(int, type);
    QFETCH(int, extra);
    QFETCH(bool, loads);
    // Width 40 and height 24 differ, so rows and columns exchanged on the way from the dialog to
    // the matrix would show in the comparison.
    cv::Mat pixels = ovTest::makeRamp(24, 40, type == 0 ? CV_8UC1 : CV_16UC1, 3, type == 0 ? 250 : 65000);
    const QString path = writeRaw(dir, QStringLiteral("detector.raw"), pixels, extra);
    peers->rawAnswers = {{true, 40, 24, type, false}};
    Panel panel(m);
    const QList<ovImage*> loaded = m->importImageFiles({path});
    QCOMPARE(peers->rawDialogs, 1);
    QCOMPARE(loaded.size(), loads ? 1 : 0);
    if (loads)
    {
        QVERIFY(ovTest::sameMat(loaded.first()->originalMat(), pixels));
        QCOMPARE(loaded.first()->name(), QStringLiteral("detector.raw"));
        QCOMPARE(m->processingImage(), loaded.first());
        QVERIFY(loaded.first()->isDisplayReady());
        QVERIFY(peers->warnings.isEmpty());
    }
    else
    {
        QCOMPARE(peers->warnings,
                 QStringList(QStringLiteral("Image Loading Error|Image resolution and File size doesn't Match")));
        QVERIFY(panel.events.isEmpty());
    }
}

void tst_imagemanager::rawApplyToNextAndCancel()
{
    cv::Mat pixels = ovTest::makeRamp(8, 16, CV_16UC1, 0, 1000);
    QStringList files;
    for (int i = 0; i < 5; ++i)
        files << writeRaw(dir, QStringLiteral("s%1.raw").arg(i), pixels);
    peers->rawAnswers = {{true, 16, 8, 1, true}};
    // One answer with applyToNext set serves the five files. Were the dialog opened again, the
    // empty queue would give a size of 0 and the count of dialogs would exceed 1.
    QCOMPARE(m->loadRawImages(files).size(), 5);
    QCOMPARE(peers->rawDialogs, 1);

    // A new import asks again; cancelling the second file skips only that file.
    peers->rawAnswers = {{true, 16, 8, 1, false}, {false}, {true, 16, 8, 1, false}};
    Panel panel(m);
    const QList<ovImage*> loaded = m->importImageFiles(files.mid(0, 3), false, true);
    // Counted from the start of the test: 1 for the shared answer and 3 for this import. The
    // earlier "apply to next" must not reach beyond its own import.
    QCOMPARE(peers->rawDialogs, 4);
    QCOMPARE(loaded.size(), 2);
    QCOMPARE(m->processingImage(), loaded.last());
    QCOMPARE(panel.events.first(), QStringLiteral("add:2"));

    // The RAW file's own name size is offered in the dialog.
    const QString named = writeRaw(dir, QStringLiteral("2020_raw_16x8.raw"), pixels);
    peers->rawAnswers = {{true, 16, 8, 1, false}};
    peers->rawDialogWidths.clear();
    QCOMPARE(m->importImageFiles({named}).size(), 1);
    QCOMPARE(peers->rawDialogWidths, QList<int>({16}));

    // Preset answers serve an import without any dialog.
    ovCore_ImageManager::RawSettings preset;
    preset.width = 16;
    preset.height = 8;
    preset.typeIndex = 1;
    preset.applyToNext = true;
    m->setRawSettings(preset);
    QCOMPARE(m->loadRawImage(files.at(4)) != nullptr, true);
    QCOMPARE(peers->rawDialogs, 5);
}

void tst_imagemanager::rawDialogRemembersSettings()
{
    ovSettings* s = ovSettings::instance();
    // Removing the keys brings out the built-in defaults of 1000 x 1000 and type index 1; values
    // stored by earlier tests would hide them.
    s->remove(QStringLiteral("DEFAULT_RAW_WIDTH"));
    s->remove(QStringLiteral("DEFAULT_RAW_HEIGHT"));
    s->remove(QStringLiteral("DEFAULT_RAW_TYPE"));
    {
        ovDialog_LoadRawImage d;
        QCOMPARE(d.rawWidth(), 1000);
        QCOMPARE(d.rawHeight(), 1000);
        QCOMPARE(d.rawTypeIndex(), 1);
        QVERIFY(!d.applyToNextImages());
        QCOMPARE(d.windowTitle(), QStringLiteral("Load Raw Image"));
        d.spin_width->setValue(640);
        d.spin_height->setValue(480);
        d.cb_type->setCurrentIndex(0);
        // Stores the current values for later dialogs. The next block opens a new dialog to prove
        // that they come from the settings and not from the object.
        d.storeAsDefaults();
    }
    {
        ovDialog_LoadRawImage d;
        QCOMPARE(d.rawWidth(), 640);
        QCOMPARE(d.rawHeight(), 480);
        QCOMPARE(d.rawTypeIndex(), 0);
        d.spin_width->setValue(5);
        d.reject();
    }
    // A stored width beyond the range of the box is cut to its maximum, 9999, because QSpinBox
    // limits a value it is given. The height next to it is within range and comes back unchanged.
    s->setValue(QStringLiteral("DEFAULT_RAW_WIDTH"), 20000);
    ovDialog_LoadRawImage d;
    QCOMPARE(d.rawHeight(), 480);
    QCOMPARE(d.rawWidth(), 9999);

    ovDialog_NewImage n;
    QCOMPARE(n.imageName(), QStringLiteral("Untitled"));
    QCOMPARE(n.imageWidth(), 1000);
    // The two tables follow the order of the entries in the combo boxes, so an entry inserted or
    // moved there changes what an index means and fails here.
    const int types[] = {CV_8UC1, CV_16UC1, CV_8UC3};
    const int fills[] = {0, 128, 255};
    for (int i = 0; i < 3; ++i)
    {
        n.cb_type->setCurrentIndex(i);
        n.cb_fill->setCurrentIndex(i);
        QCOMPARE(n.imageType(), types[i]);
        QCOMPARE(n.fillValue(), fills[i]);
    }
}

// The top column is the largest value the stored bits can hold, for example 4095 for 12 bits. The
// 12-bit row shows that such samples are kept as they are and not stretched to the full 16 bits.
void tst_imagemanager::dicomFiles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("bitsStored");
    QTest::addColumn<double>("top");
    QTest::newRow("16-bit") << CV_16UC1 << 16 << 65535.0;
    QTest::newRow("12-bit") << CV_16UC1 << 12 << 4095.0;
    QTest::newRow("8-bit") << CV_8UC1 << 8 << 255.0;
    QTest::newRow("colour") << CV_8UC3 << 8 << 255.0;
}

void tst_imagemanager::dicomFiles()
{
    QFETCH(int, type);
    QFETCH(int, bitsStored);
    QFETCH(double, top);
    cv::Mat pixels(21, 34, type);
    // The upper bound is exclusive, so top + 1 is passed to let top itself occur.
    cv::randu(pixels, 0, top + 1);
    // Both ends of the range present, so no renderer scaling could hide a change of values.
    pixels.at<ushort>(0, 0) = 0;
    if (type == CV_16UC1)
        pixels.at<ushort>(0, 1) = ushort(top);
    const QString path = dir + QStringLiteral("/image.dcm");
    QVERIFY(writeDicom(path, pixels, bitsStored));
    LogCatcher log;
    // Calls the DICOM loader directly, without the choice by suffix that importImageFiles makes.
    const QList<ovImage*> loaded = m->loadDicomImages({path});
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first()->originalMat().type(), type);
    QVERIFY(ovTest::sameMat(loaded.first()->originalMat(), pixels));
    QCOMPARE(m->processingImage(), loaded.first());
    QVERIFY(log.has(QStringLiteral("Image loaded [%1]").arg(path), 1));
}

void tst_imagemanager::dicomRefusesBadFiles()
{
    cv::Mat pixels = ovTest::makeRamp(40, 40, CV_16UC1, 0, 65535);
    const QString good = dir + QStringLiteral("/good.dcm");
    QVERIFY(writeDicom(good, pixels, 16));
    QFile f(good);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    const QString truncated = dir + QStringLiteral("/truncated.dcm");
    // The picture takes 40 * 40 * 2 = 3200 bytes at the end of the file. Cutting 1000 leaves the
    // attributes whole and about 2200 bytes of samples, so the loader cannot rely on a readable
    // header alone.
    ovTest::writeFile(truncated, bytes.left(bytes.size() - 1000));
    const QString junk = dir + QStringLiteral("/junk.dcm");
    ovTest::writeFile(junk, QByteArray(4096, '\x7f'));
    LogCatcher log;
    Panel panel(m);
    const QList<ovImage*> loaded = m->loadDicomImages({truncated, junk, dir + QStringLiteral("/none.dcm")});
    QVERIFY(loaded.isEmpty());
    QVERIFY(panel.events.isEmpty());
    const QString damaged = ovDicomFile::refusal(ovDicomFile::CannotRead);
    QVERIFY(log.has(QStringLiteral("Image not loaded [%1]: %2").arg(truncated, damaged), 2));
    QVERIFY(log.has(QStringLiteral("Image not loaded [%1]: %2").arg(junk, damaged), 2));
    // An empty list is treated like a cancelled file dialog and logged as such, not as an error.
    QVERIFY(m->loadDicomImages({}).isEmpty());
    QCOMPARE(log.texts.last(), QStringLiteral("Image loading canceled."));
}

void tst_imagemanager::compressedDicomGivesTheSamePixels_data()
{
    // The syntax travels through the table as an int and is cast back where it is used, which
    // spares registering DCMTK's enumeration with Qt's meta types.
    QTest::addColumn<int>("syntax");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("bitsStored");
    // The largest difference a lossy syntax may make to a sample; 0 for the lossless ones.
    QTest::addColumn<double>("tolerance");
    QTest::newRow("deflated 16-bit") << int(EXS_DeflatedLittleEndianExplicit) << CV_16UC1 << 16 << 0.0;
    QTest::newRow("deflated colour") << int(EXS_DeflatedLittleEndianExplicit) << CV_8UC3 << 8 << 0.0;
    QTest::newRow("RLE 16-bit") << int(EXS_RLELossless) << CV_16UC1 << 16 << 0.0;
    QTest::newRow("RLE 8-bit") << int(EXS_RLELossless) << CV_8UC1 << 8 << 0.0;
    QTest::newRow("RLE colour") << int(EXS_RLELossless) << CV_8UC3 << 8 << 0.0;
    QTest::newRow("JPEG lossless 16-bit") << int(EXS_JPEGProcess14SV1) << CV_16UC1 << 16 << 0.0;
    QTest::newRow("JPEG lossless 12-bit") << int(EXS_JPEGProcess14SV1) << CV_16UC1 << 12 << 0.0;
    QTest::newRow("JPEG lossless 8-bit") << int(EXS_JPEGProcess14SV1) << CV_8UC1 << 8 << 0.0;
    QTest::newRow("JPEG-LS lossless 16-bit") << int(EXS_JPEGLSLossless) << CV_16UC1 << 16 << 0.0;
    QTest::newRow("JPEG baseline grey") << int(EXS_JPEGProcess1) << CV_8UC1 << 8 << 12.0;
    QTest::newRow("JPEG baseline colour") << int(EXS_JPEGProcess1) << CV_8UC3 << 8 << 24.0;
}

// Writes one picture twice, plain and recoded, loads both through the manager and compares them.
// Pixels of the plain file are first checked against the source, so that a difference found later
// can only come from the compressed one.
void tst_imagemanager::compressedDicomGivesTheSamePixels()
{
    QFETCH(int, syntax);
    QFETCH(int, type);
    QFETCH(int, bitsStored);
    QFETCH(double, tolerance);
    // For 12 stored bits this is 4096 - 1 = 4095. Noise above it would not fit the bits that the
    // file declares.
    const double top = (1 << bitsStored) - 1;
    // Noise over a ramp for the lossless syntaxes, so that every sample counts; a smooth picture
    // for the lossy ones, which is what they keep well.
    cv::Mat pixels = rampOf(37, 53, type, 0, top);
    if (tolerance == 0.0)
    {
        cv::Mat noise(pixels.size(), type);
        cv::randu(noise, 0, top + 1);
        pixels = noise;
        // Puts the largest value into the noise for certain, as random samples need not contain
        // it.
        if (type == CV_16UC1)
            pixels.at<ushort>(0, 0) = ushort(top);
    }
    const QString plain = dir + QStringLiteral("/plain.dcm");
    const QString packed = dir + QStringLiteral("/packed.dcm");
    QVERIFY(writeDicom(plain, pixels, bitsStored));
    QVERIFY(recodeDicom(plain, packed, E_TransferSyntax(syntax)));
    {
        // Loads the recoded file with DCMTK alone to make sure it really is in the wanted syntax.
        // A file left uncompressed would pass the pixel comparison without testing a decoder.
        DcmFileFormat check;
        QVERIFY(check.loadFile(QFile::encodeName(packed).constData()).good());
        QCOMPARE(int(check.getDataset()->getOriginalXfer()), syntax);
    }
    LogCatcher log;
    const QList<ovImage*> loaded = m->loadDicomImages({plain, packed});
    QVERIFY2(loaded.size() == 2, qPrintable(log.texts.join(QLatin1Char('|'))));
    const cv::Mat& expected = loaded.first()->originalMat();
    const cv::Mat& decoded = loaded.last()->originalMat();
    QVERIFY(ovTest::sameMat(expected, pixels));
    QCOMPARE(decoded.type(), type);
    QCOMPARE(decoded.size(), pixels.size());
    if (tolerance == 0.0)
        QVERIFY(ovTest::sameMat(decoded, expected));
    else
        QVERIFY2(cv::norm(decoded, expected, cv::NORM_INF) <= tolerance,
                 qPrintable(QString::number(cv::norm(decoded, expected, cv::NORM_INF))));
    // Shown as the import shows it.
    QCOMPARE(m->processingImage(), loaded.last());
    QVERIFY(loaded.last()->isDisplayReady());
    QVERIFY(log.has(QStringLiteral("Image loaded [%1]").arg(packed), 1));
}

void tst_imagemanager::memoryGuard()
{
    // With the setting removed the built-in limit of 1300000 KB applies, which the limit and
    // warning checks that follow count on.
    ovSettings::instance()->remove(QStringLiteral("OVSETTING_MemoryGuardKB"));
    QCOMPARE(ovCore_ImageManager::memoryGuardKB(), 1300000);
    const QString a = writePng(dir, QStringLiteral("a.png"), cv::Mat(4, 4, CV_8UC1, cv::Scalar(1)));
    const QString b = writePng(dir, QStringLiteral("b.png"), cv::Mat(4, 4, CV_8UC1, cv::Scalar(2)));
    peers->memoryKB = 1300000; // exactly the limit passes
    // The limit itself is still allowed and one KB more is not, so the comparison in the guard
    // must be "greater than".
    QVERIFY(m->checkMemoryForLoading());
    peers->memoryKB = 1300001;
    Panel panel(m);
    const QList<ovImage*> loaded = m->importImageFiles({a});
    QCOMPARE(loaded.size(), 1);
    // Above the limit the file is still listed and announced but not shown, so its pixels are not
    // read. The user gets the warning checked below and can free memory first.
    QCOMPARE(panel.events, QStringList(QStringLiteral("add:1")));
    QVERIFY(m->processingImage() == nullptr);
    QCOMPARE(peers->warnings,
             QStringList(QStringLiteral("Image load failed|Remove images (Memory usage : 1300001kb)")));

    // The guard is a setting.
    ovSettings::instance()->setValue(QStringLiteral("OVSETTING_MemoryGuardKB"), 4000000);
    // The figure of 1300001 KB that was refused before now passes, which shows that the setting is
    // read at each check and not once at the start.
    QVERIFY(m->checkMemoryForLoading());
    ovSettings::instance()->remove(QStringLiteral("OVSETTING_MemoryGuardKB"));

    // Above 1300 MB a never-shown image is recorded but neither rendered nor announced;
    // an image shown before is announced.
    peers->memoryKB = 1300 * 1024;
    // The memory figure is now 1300 * 1024 = 1331200 KB, above the guard as well, so b.png is
    // listed without being shown and a.png has still never been shown.
    ovImage* second = m->importImageFiles({b}).first();
    panel.events.clear();
    m->setProcessingImage(loaded.first(), true);
    // processingImage() changes although no signal was sent, so code that follows the signals
    // alone does not learn of this state.
    QCOMPARE(m->processingImage(), loaded.first());
    QVERIFY(panel.events.isEmpty());
    QVERIFY(!loaded.first()->isDisplayReady());
    // The property marks an image that was shown before. It is set by hand here, because the
    // import could not show the image at this memory figure.
    second->setProperty("isLoaded", true);
    m->setProcessingImage(second, false);
    QCOMPARE(panel.events, QStringList({QStringLiteral("pre:b.png"), QStringLiteral("set:b.png")}));

    // While the display is hidden nothing changes.
    peers->memoryKB = 1000;
    peers->displayHidden = true;
    panel.events.clear();
    m->setProcessingImage(loaded.first(), true);
    QCOMPARE(m->processingImage(), second);
    QVERIFY(panel.events.isEmpty());
}

// Only the processing image and images still visible in a view keep their rendered display. The
// test walks through three images and changes the set of visible ones to check when the display of
// the previous image is freed.
void tst_imagemanager::processingImageReleasesDisplay()
{
    const QString a = writePng(dir, QStringLiteral("a.png"), cv::Mat(4, 4, CV_8UC1, cv::Scalar(1)));
    const QString b = writePng(dir, QStringLiteral("b.png"), cv::Mat(4, 4, CV_8UC1, cv::Scalar(2)));
    const QString c = writePng(dir, QStringLiteral("c.png"), cv::Mat(4, 4, CV_8UC1, cv::Scalar(3)));
    const QList<ovImage*> images = m->importImageFiles({a, b, c});
    m->setProcessingImage(images[0], true);
    QVERIFY(images[0]->isDisplayReady());
    m->setProcessingImage(images[1], true);
    QVERIFY(!images[0]->isDisplayReady());
    QVERIFY(images[1]->isDisplayReady());
    // An image that a view still shows (views side by side) keeps its picture when another
    // image becomes the processing image; whether a view shows the new image does not matter.
    peers->shownInViews.insert(images[1]);
    m->setProcessingImage(images[2], true);
    QVERIFY(images[1]->isDisplayReady());
    QVERIFY(images[2]->isDisplayReady());
    // The assignment replaces the whole set, so the second image is no longer counted as visible.
    // The next switch decides about images[2], the one that stops being processed.
    peers->shownInViews = {images[2]};
    m->setProcessingImage(images[0], true);
    QVERIFY(images[2]->isDisplayReady());
    // Once no view shows it, it frees its display when it stops being processed.
    peers->shownInViews.clear();
    m->setProcessingImage(images[1], true);
    // The release is decided when the processing image changes, for the image being left. Emptying
    // the set alone is not what frees a display.
    QVERIFY(!images[0]->isDisplayReady());
    QVERIFY(images[1]->isDisplayReady());
}

void tst_imagemanager::slideShowOrder()
{
    QStringList paths;
    for (const char* n : {"A.png", "B.png", "C.png"})
        paths << writePng(dir, QLatin1String(n), cv::Mat(3, 3, CV_8UC1, cv::Scalar(5)));
    const QList<ovImage*> images = m->importImageFiles(paths);
    m->setProcessingImage(images[0], true);
    Panel panel(m);
    m->slotSetTimeInterval(3);
    // The slot takes seconds and the getter answers in milliseconds, so 3 becomes 3000.
    QCOMPARE(m->slideShowInterval(), 3000);
    m->slotChangePlayMode(0);
    // The stored mode is one less than the argument: 0 gives -1, no filter, and 2 gives 1, as
    // slideShowFilters checks.
    QCOMPARE(m->playMode(), -1);
    m->slotPlayPause();
    QVERIFY(m->isSlideShowRunning());
    m->slotNextVImage(); // what each timeout does
    m->slotNextVImage();
    // Reaching the last image ends the show by itself; it does not start over from the first.
    // "play:0" comes after the events of C.png, so the last image is already shown when the button
    // changes.
    QVERIFY(!m->isSlideShowRunning());
    QCOMPARE(panel.events,
             QStringList({QStringLiteral("play:1"), QStringLiteral("pre:B.png"), QStringLiteral("set:B.png"),
                          QStringLiteral("pre:C.png"), QStringLiteral("set:C.png"), QStringLiteral("play:0")}));
    QVERIFY(images[2]->isSelected());
    QVERIFY(!images[1]->isSelected());

    // Next on the last shows the last again; previous on the first shows the first.
    m->slotNextVImage();
    QCOMPARE(m->processingImage(), images[2]);
    m->setProcessingImage(images[0], true);
    m->slotPreviousVImage();
    QCOMPARE(m->processingImage(), images[0]);
    // A template as processing image: next goes to the last image, previous to the first.
    ovImage* templ = new ovImage(cv::Mat(2, 2, CV_8UC1, cv::Scalar(0)), QStringLiteral("T"));
    // A registered template is kept apart from the ordinary images, so it has no position in the
    // list from which next and previous could count.
    m->registerTemplate(templ);
    m->setProcessingImage(templ, true);
    m->slotNextVImage();
    QCOMPARE(m->processingImage(), images[2]);
    m->setProcessingImage(templ, true);
    m->slotPreviousVImage();
    QCOMPARE(m->processingImage(), images[0]);
}

void tst_imagemanager::slideShowFilters()
{
    QStringList paths;
    for (const char* n : {"A.png", "B.png", "C.png", "D.png"})
        paths << writePng(dir, QLatin1String(n), cv::Mat(3, 3, CV_8UC1, cv::Scalar(5)));
    const QList<ovImage*> images = m->importImageFiles(paths);
    // Sets up one image of each kind: B is inspected and good, D inspected and NG, while A and C
    // are not inspected and must be passed over by both filters.
    images[1]->setInspected(true); // GOOD
    images[3]->setInspected(true);
    images[3]->setNG(true); // NG
    m->setProcessingImage(images[0], true);
    // Mode 2 stops at NG images only, so the step from A passes B and C and lands on D.
    m->slotChangePlayMode(2);
    QCOMPARE(m->playMode(), 1);
    m->slotNextVImage();
    QCOMPARE(m->processingImage(), images[3]);
    m->slotChangePlayMode(1);
    m->slotPreviousVImage();
    // Mode 1 stops at good images. Going back from D it passes C, which is not inspected, and
    // finds B.
    QCOMPARE(m->processingImage(), images[1]);
    // No further GOOD image after C: nothing moves, the slide show stops, C keeps its selection.
    m->slotChangePlayMode(1);
    m->setProcessingImage(images[2], true);
    m->slotPlayPause();
    Panel panel(m);
    m->slotNextVImage();
    QCOMPARE(m->processingImage(), images[2]);
    // The search runs before anything is changed, so a search without a result produces neither
    // "pre" nor "set", and D is not picked as a substitute.
    QCOMPARE(panel.events, QStringList(QStringLiteral("play:0")));
    QVERIFY(images[2]->isSelected());
    QVERIFY(!images[3]->isSelected());
    m->slotChangePlayMode(0);
}

void tst_imagemanager::selectionSignals()
{
    const QString a = writePng(dir, QStringLiteral("a.png"), cv::Mat(3, 3, CV_8UC1, cv::Scalar(5)));
    ovImage* image = m->importImageFiles({a}).first();
    ovImage* templ = new ovImage(cv::Mat(2, 2, CV_8UC1, cv::Scalar(0)), QStringLiteral("T1"));
    templ->setProperty("SourceImageName", QStringLiteral("board.tif"));
    m->registerTemplate(templ);
    Panel panel(m);
    LogCatcher log;
    m->selectObject(image);
    m->selectObject(templ);
    QObject stranger;
    // The property gives another kind of object, so the manager has to ignore it, and the null
    // pointer further down as well.
    stranger.setProperty("VTYPE", QStringLiteral("OTHER"));
    m->selectObject(&stranger);
    QObject poser; // claims to be an image but is none
    poser.setProperty("VTYPE", QStringLiteral("VIMAGE"));
    m->selectObject(&poser);
    m->selectObject(nullptr);
    // Five calls give two events: the property alone does not make the poser an image, and its
    // address must not end up in the selected images checked below.
    QCOMPARE(panel.events, QStringList({QStringLiteral("imageSelection"), QStringLiteral("templateSelection")}));
    QCOMPARE(m->selectedImages(), QList<ovImage*>({image}));
    QCOMPARE(m->selectedTemplates(), QList<ovImage*>({templ}));

    panel.events.clear();
    // The result tells only whether the dock had a row to select. The template is nevertheless
    // found by name, its source image logged and the change of selection announced.
    QVERIFY(!m->selectTemplate(QStringLiteral("T1"))); // the dock has no such row
    QVERIFY(log.has(QStringLiteral("Template Source Image: board.tif"), 1));
    QCOMPARE(panel.events, QStringList(QStringLiteral("templateSelection")));

    panel.events.clear();
    m->setBlockMTSelection(true);
    m->clearMTSelection();
    m->setBlockMTSelection(false);
    m->clearMTSelection();
    // Two calls and one event: the call made while the block was on is dropped, not kept for
    // later.
    QCOMPARE(panel.events, QStringList(QStringLiteral("mt:none")));
    m->clearImageSelection();
    QVERIFY(m->selectedImages().isEmpty());
    QVERIFY(m->firstSelectedImage() == nullptr);
}

void tst_imagemanager::newImages()
{
    Panel panel(m);
    peers->newImageType = 1; // 16-bit
    peers->newImageFill = 1; // Gray
    m->slotNewImage();
    ovImage* grey = m->processingImage();
    QVERIFY(grey);
    QCOMPARE(grey->name(), QStringLiteral("Untitled"));
    QCOMPARE(grey->originalMat().type(), CV_16UC1);
    QCOMPARE(grey->originalMat().cols, 5);
    QCOMPARE(grey->originalMat().rows, 4);
    // The comparison gives a mask that is non-zero where a sample differs from 128, so a count of
    // 0 means that the fill reached each one. The fill is written as 128 and not scaled to the
    // 16-bit range.
    QCOMPARE(cv::countNonZero(grey->originalMat() != 128), 0);
    // A uniform 16-bit image renders and gives its 8-bit copy.
    QVERIFY(!grey->pixmap().isNull());
    // With equal samples the range from lowest to highest is zero, a case in which stretching the
    // contrast would divide by zero. The image must still yield a picture and an 8-bit copy.
    QCOMPARE(grey->mat8().type(), CV_8UC1);
    QVERIFY(grey->isDisplayReady());
    QCOMPARE(panel.events,
             QStringList({QStringLiteral("add:1"), QStringLiteral("pre:Untitled"), QStringLiteral("set:Untitled")}));

    ovImage* white = m->newBlankImage(QStringLiteral("w"), 3, 2, CV_8UC3, 255);
    QCOMPARE(white->originalMat().at<cv::Vec3b>(2, 1), cv::Vec3b(255, 255, 255));
    // A size of zero gives no image at all, so callers have to test the result before using it.
    QVERIFY(m->newBlankImage(QStringLiteral("none"), 0, 5, CV_8UC1, 0) == nullptr);

    peers->acceptNewImage = false;
    const int count = m->allImages().size();
    m->slotNewImage();
    QCOMPARE(m->allImages().size(), count);

    QImage q(4, 3, QImage::Format_RGB32);
    q.fill(qRgb(1, 2, 3));
    ovImage* fromQ = m->newImageFromQImage(q, QStringLiteral("Clipboard-Image"));
    QVERIFY(fromQ);
    QCOMPARE(fromQ->name(), QStringLiteral("Clipboard-Image"));
    QVERIFY(m->allImages().contains(fromQ));
    // A bitmap of one bit per pixel is not converted, and the result is null. An RGB32 image, as
    // above, is taken.
    QVERIFY(m->newImageFromQImage(QImage(2, 2, QImage::Format_Mono), QStringLiteral("x")) == nullptr);

    // Pixels without a display stay with the caller.
    ovImage* loose = m->newImageFromMat(cv::Mat(), QStringLiteral("empty"), QString());
    // An image that cannot be displayed is returned but not listed, so the manager will not remove
    // it later and whoever called has to delete it.
    QVERIFY(!m->allImages().contains(loose));
    delete loose;
}

void tst_imagemanager::removeAndDuplicate()
{
    peers->memoryKB = 500000;
    const QString a = writePng(dir, QStringLiteral("scan.01.png"), ovTest::makeRamp(5, 6, CV_8UC1, 0, 255));
    const QString b = writePng(dir, QStringLiteral("b.png"), cv::Mat(3, 3, CV_8UC1, cv::Scalar(5)));
    const QList<ovImage*> images = m->importImageFiles({a, b});
    m->setProcessingImage(images[0], true);
    images[0]->setCalibration(QStringLiteral("millimeter"), 10, 1, false);
    m->slotDuplicateImage();
    ovImage* copy = m->processingImage();
    // The name is cut at the first dot, not at the last: "scan.01.png" gives "scan", and "-Copy"
    // is added.
    QCOMPARE(copy->name(), QStringLiteral("scan-Copy"));
    QVERIFY(ovTest::sameMat(copy->originalMat(), images[0]->originalMat()));
    // Equal values at different addresses: the copy has a pixel buffer of its own, so editing one
    // image cannot change the other. The calibration given to the original is not carried over.
    QVERIFY(copy->originalMat().data != images[0]->originalMat().data);
    QVERIFY(!copy->isCalibrated());

    QCOMPARE(m->findImageByName(QStringLiteral("b.png")), images[1]);
    // This lookup also takes a full path, which finds the right image where two files share a
    // name.
    QCOMPARE(m->findImageByNameOrKey(a), images[0]);

    LogCatcher log;
    Panel panel(m);
    m->slotRemoveVImage(copy);
    // When the shown image is removed no other takes its place. The processing image becomes null,
    // with the "remove" event as the only notice to the panels.
    QVERIFY(m->processingImage() == nullptr);
    QCOMPARE(panel.events, QStringList(QStringLiteral("remove:scan-Copy")));
    QVERIFY(log.has(QStringLiteral("Image removed [scan-Copy]"), 1));
    QVERIFY(log.texts.last().startsWith(QStringLiteral("[IM:RemoveImage] memory ")));
    m->slotRemoveVImage(nullptr);

    ovImage* templ = new ovImage(cv::Mat(2, 2, CV_8UC1, cv::Scalar(0)), QStringLiteral("T"));
    m->registerTemplate(templ);
    panel.events.clear();
    m->slotRemoveAllVImages();
    QVERIFY(m->allImages().isEmpty());
    QCOMPARE(m->templates().size(), 1);
    QCOMPARE(panel.events, QStringList({QStringLiteral("remove:scan.01.png"), QStringLiteral("remove:b.png")}));
    QVERIFY(log.texts.last().startsWith(QStringLiteral("[IM:RemoveAllImages] memory ")));
    // The figure is converted in float like the manager's own: 500000 * 1024 = 512000000 bytes,
    // which is 488.28125 MB. The multiplication still fits into an int.
    QCOMPARE(m->logMemoryUsage(QStringLiteral("x"), -1), double(float(500000 * 1024) * (1.0f / 1048576.0f)));
}

void tst_imagemanager::smallOperations()
{
    QSignalSpy library(m, &ovCore_ImageManager::sigSwitchLibrary);
    peers->libraryVisible = true;
    m->switchLibrary(true);
    // The library is visible already, so asking for it again sends nothing. The signal goes out
    // only when the wanted state differs from the one the peers report.
    QCOMPARE(library.count(), 0);
    m->switchLibrary(false);
    QCOMPARE(library.count(), 1);

    // Calibration hand-off of the command line and remote commands: the unit of the setting,
    // values <= 0 refused.
    ovImage* image = m->newBlankImage(QStringLiteral("c"), 4, 4, CV_8UC1, 0);
    ovSettings::instance()->setValue(QStringLiteral("DefaultCalibrationFromUDPCMD"), QStringLiteral("micrometer"));
    // No image is passed, and the calibration lands on the one just made, which is the only image
    // loaded here. Four pixels of 2.5 each then measure 10.0 in the unit taken from the setting.
    QVERIFY(m->setImageCalibrationDefaultUnit(nullptr, 2.5, 2.5));
    QCOMPARE(image->caliTargetUnit(), QStringLiteral("micrometer"));
    QCOMPARE(image->calibratedLength(4), 10.0);
    QVERIFY(!m->setImageCalibrationDefaultUnit(image, 0.0, 0.0));
    // The refused values leave the earlier calibration in force instead of clearing it.
    QCOMPARE(image->calibratedLength(4), 10.0);

    QSignalSpy quit(m, &ovCore_ImageManager::sigPreCloseORVI);
    QSignalSpy cache(m, &ovCore_ImageManager::sigClearViewshotCache);
    // Set to true first, so that the check after prepareQuit() proves the flag was cleared by that
    // call.
    ovSettings::instance()->setValue(QStringLiteral("IsRunning"), true);
    m->prepareQuit();
    QCOMPARE(quit.count(), 1);
    QCOMPARE(cache.count(), 1);
    QCOMPARE(ovSettings::instance()->value(QStringLiteral("IsRunning")).toBool(), false);

    m->setBlockSceneZoom(true);
    QVERIFY(m->isBlockSceneZoom());
    m->setBlockSceneZoom(false);
    QVERIFY(!m->isBlockSceneZoom());
    QCOMPARE(ovCore_ImageManager::supportedImageFilters().last(), QStringLiteral("*.*"));
    QCOMPARE(ovCore_ImageManager::supportedImageFilters().size(), 10);
    QVERIFY(ovCore_ImageManager::buildNumber() > 0);
}

// Work in flight holds a template and may let go of its token on a worker: the hold ends on the
// window's thread, which alone keeps the holds, and a template destroyed meanwhile takes its
// holds with it, so a later template is never held by an older token.
void tst_imagemanager::templateHoldEndsOnTheWindowsThread()
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    auto* templ = new ovImage(cv::Mat(8, 8, CV_8UC1, cv::Scalar(1)), QStringLiteral("held"));
    // Each call gives a token of its own, so the template stays held until both are released. A
    // single flag per template would not be enough.
    std::shared_ptr<void> hold = m->holdTemplate(templ);
    std::shared_ptr<void> second = m->holdTemplate(templ);
    QVERIFY(m->isTemplateHeld(templ));
    // The token is moved into the thread's function, so no copy is left behind and the reset on
    // the worker is what lets the hold go.
    std::thread worker([token = std::move(hold)]() mutable { token.reset(); });
    worker.join();
    // The release made on the worker reaches the window's thread as an event, so events have to
    // run before the result can be checked.
    QCoreApplication::processEvents();
    // One token is left.
    QVERIFY(m->isTemplateHeld(templ));
    std::thread last([token = std::move(second)]() mutable { token.reset(); });
    last.join();
    // Waits with the event loop running until the last hold has ended, since the release is not
    // carried out by the time join() returns.
    QTRY_VERIFY(!m->isTemplateHeld(templ));

    std::shared_ptr<void> outlived = m->holdTemplate(templ);
    QVERIFY(m->isTemplateHeld(templ));
    // Kept as a bare address for the lookup after the delete. It must not be dereferenced from
    // there on.
    const ovImage* gone = templ;
    delete templ;
    QVERIFY(!m->isTemplateHeld(gone));
    // The token outlives its template. Letting it go now must neither touch the destroyed object
    // nor bring back a hold for its address, which a later template could be given.
    std::thread late([token = std::move(outlived)]() mutable { token.reset(); });
    late.join();
    QCoreApplication::processEvents();
    QVERIFY(!m->isTemplateHeld(gone));
}

OV_TEST_MAIN(tst_imagemanager)
#include "tst_imagemanager.moc"
