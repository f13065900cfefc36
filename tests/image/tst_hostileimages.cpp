// Picture files crafted against the readers: sizes that the file does not hold, repeated
// tags, DICOM headers promising more pixels or frames than there are, and allocation failures
// during an import. Each ends as a refused or failed import with a clear message; nothing is
// allocated for what the file does not hold, and nothing throws out of the import.
#include "ovLogCatcher.h"
#include "ovMemoryGuard.h"
#include "ovTestSupport.h"

#include <QDataStream>

#include <memory>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dctk.h>
#include <dcmtk/oflog/oflog.h>
#include <opencv2/imgcodecs.hpp>

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "image/ovDicomFile.h"
#include "image/ovImage.h"
#include "image/ovImageHeader.h"
#include "image/ovMemoryManager.h"
#include "image/ovTiffFile.h"

namespace {
// OpenCV's allocator with a ceiling: records the largest matrix asked for and fails, as a
// machine without the memory does, for anything above the ceiling.
class CappedAllocator : public cv::MatAllocator
{
public:
    explicit CappedAllocator(size_t ceiling) : m_ceiling(ceiling), m_std(cv::Mat::getStdAllocator())
    {
        m_previous = cv::Mat::getDefaultAllocator();
        cv::Mat::setDefaultAllocator(this);
    }
    ~CappedAllocator() override { cv::Mat::setDefaultAllocator(m_previous); }

    cv::UMatData* allocate(int dims, const int* sizes, int type, void* data, size_t* step, cv::AccessFlag flags,
                           cv::UMatUsageFlags usage) const override
    {
        double total = CV_ELEM_SIZE(type);
        for (int i = 0; i < dims; ++i)
            total *= sizes[i];
        largest = std::max(largest, total);
        if (!data && total > double(m_ceiling))
            CV_Error(cv::Error::StsNoMem, "allocation above the test's ceiling");
        return m_std->allocate(dims, sizes, type, data, step, flags, usage);
    }
    bool allocate(cv::UMatData* data, cv::AccessFlag flags, cv::UMatUsageFlags usage) const override
    {
        return m_std->allocate(data, flags, usage);
    }
    void deallocate(cv::UMatData* data) const override { m_std->deallocate(data); }

    mutable double largest = 0.0;

private:
    size_t m_ceiling;
    cv::MatAllocator* m_std;
    cv::MatAllocator* m_previous;
};

struct TiffEntry
{
    quint16 tag;
    quint16 type; // 3 SHORT, 4 LONG
    quint32 count;
    quint32 value;
};

// A little-endian TIFF: the IFD right after the header, then `data` (offsets in the entries
// are absolute; dataAt() says where the data starts).
QByteArray tiff(QList<TiffEntry> entries, const QByteArray& data)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TiffEntry& a, const TiffEntry& b) { return a.tag < b.tag; });
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("II", 2);
    out << quint16(42) << quint32(8) << quint16(entries.size());
    for (const TiffEntry& e : entries)
    {
        out << e.tag << e.type << e.count;
        if (e.type == 3 && e.count == 1)
            out << quint16(e.value) << quint16(0);
        else if (e.type == 3 && e.count == 2) // two SHORTs inside the entry, low half first
            out << quint16(e.value & 0xffff) << quint16(e.value >> 16);
        else
            out << e.value;
    }
    out << quint32(0);
    out.writeRawData(data.constData(), data.size());
    return bytes;
}

quint32 dataAt(int entries)
{
    return 8 + 2 + quint32(entries) * 12 + 4;
}

// Grey with alpha, 16 bits each, `w` x `h` in one strip, plus extra entries (a repeated tag
// lands after the original, as the crafted files have it).
QByteArray greyAlpha(int w, int h, const QList<TiffEntry>& extra = {})
{
    QByteArray pixels;
    QDataStream px(&pixels, QIODevice::WriteOnly);
    px.setByteOrder(QDataStream::LittleEndian);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px << quint16(1000 * x + 10 * y) << quint16(65535);
    const int count = 11 + extra.size();
    const quint32 start = dataAt(count);
    const QByteArray data = pixels;
    QList<TiffEntry> entries = {{256, 4, 1, quint32(w)}, {257, 4, 1, quint32(h)}, {258, 3, 2, 16u | (16u << 16)},
                                {259, 3, 1, 1},          {262, 3, 1, 1},          {273, 4, 1, start},
                                {277, 3, 1, 2},          {278, 4, 1, quint32(h)}, {279, 4, 1, quint32(pixels.size())},
                                {284, 3, 1, 1},          {338, 3, 1, 2}};
    entries << extra;
    return tiff(entries, data);
}

// A DICOM file of 16-bit grey samples whose header says `rows` x `columns` (and `frames`,
// when given) over `pixelBytes` bytes of pixel data.
bool writeDicom(const QString& path, Uint16 rows, Uint16 columns, const QByteArray& pixelBytes,
                const char* frames = nullptr)
{
    DcmFileFormat file;
    DcmDataset* ds = file.getDataset();
    ds->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    ds->putAndInsertString(DCM_SOPInstanceUID, "1.2.826.0.1.3680043.2.1143.19");
    ds->putAndInsertUint16(DCM_Rows, rows);
    ds->putAndInsertUint16(DCM_Columns, columns);
    if (frames)
        ds->putAndInsertString(DCM_NumberOfFrames, frames);
    ds->putAndInsertUint16(DCM_SamplesPerPixel, 1);
    ds->putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
    ds->putAndInsertUint16(DCM_BitsAllocated, 16);
    ds->putAndInsertUint16(DCM_BitsStored, 16);
    ds->putAndInsertUint16(DCM_HighBit, 15);
    ds->putAndInsertUint16(DCM_PixelRepresentation, 0);
    ds->putAndInsertUint16Array(DCM_PixelData, reinterpret_cast<const Uint16*>(pixelBytes.constData()),
                                unsigned(pixelBytes.size() / 2));
    return file.saveFile(QFile::encodeName(path).constData(), EXS_LittleEndianExplicit).good();
}

QByteArray ramp16(int samples)
{
    QByteArray bytes(samples * 2, Qt::Uninitialized);
    auto* p = reinterpret_cast<quint16*>(bytes.data());
    for (int i = 0; i < samples; ++i)
        p[i] = quint16(i * 37);
    // Both ends of the range, so the renderer's output is the stored values themselves.
    if (samples > 1)
        p[1] = 65535;
    return bytes;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Peers : public ovCore_ImageManagerPeers
{
public:
    int memoryKB = 1000;
    int processMemoryKB() const override { return memoryKB; }
    int execDialog(QDialog*) override { return 0; }
    void warningBox(const QString&, const QString&) override {}
};
} // namespace

class tst_hostileimages : public QObject
{
    Q_OBJECT
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    Peers* peers = nullptr;
    QString dir;

private slots:
    void initTestCase()
    {
        // About memory: the guard as shipped where a test sets none.
        ovTest::guardAsShipped();
        OFLog::configure(OFLogger::FATAL_LOG_LEVEL);
        peers = new Peers;
        m->setPeers(peers);
    }
    void init()
    {
        dir = ovTest::makeTempFolder(QStringLiteral("hostile"));
        peers->memoryKB = 1000;
    }

    void tiffSizesAreCheckedBeforeAllocation_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("reads");
        QTest::newRow("sound grey with alpha") << greyAlpha(5, 3) << true;
        // The crafted files: other readers keep the first of a repeated tag, ours took the last
        // and asked for 60000 x 70000 x 2 bytes.
        QTest::newRow("repeated size tags")
            << greyAlpha(3, 2, {{256, 4, 1, 60000}, {257, 4, 1, 70000}, {278, 4, 1, 70000}}) << false;
        QTest::newRow("repeated tag with the same value") << greyAlpha(3, 2, {{259, 3, 1, 1}}) << false;
        QTest::newRow("huge picture, strip past the end") << tiff({{256, 4, 1, 100000},
                                                                   {257, 4, 1, 100000},
                                                                   {258, 3, 1, 16},
                                                                   {259, 3, 1, 1},
                                                                   {262, 3, 1, 1},
                                                                   {273, 4, 1, dataAt(8)},
                                                                   {277, 3, 1, 1},
                                                                   {278, 4, 1, 100000}},
                                                                  QByteArray(1400, '\x11'))
                                                          << false;
    }
    void tiffSizesAreCheckedBeforeAllocation()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, reads);
        // Far below what the crafted headers ask for: the old reader failed here with an
        // exception that ended the program.
        CappedAllocator allocator(size_t(64) << 20);
        cv::Mat out;
        QCOMPARE(ovTiffFile::readGrey16(bytes, out), reads);
        QCOMPARE(out.empty(), !reads);
        QVERIFY(allocator.largest <= double(bytes.size()) * 4);
        // The import of the same file: OpenCV's reading, then ours; no exception leaves it.
        const QString path = dir + QStringLiteral("/crafted.tif");
        QVERIFY(ovTest::writeFile(path, bytes));
        ovLogCatcher log;
        ovImage image(path);
        const bool loaded = image.reloadFromFile();
        QCOMPARE(loaded, !image.originalMat().empty());
        if (reads)
            QCOMPARE(image.originalMat().depth(), CV_16U);
        if (!loaded)
            QVERIFY(log.hasPrefix(QStringLiteral("Cannot read image file [%1]").arg(path), 2));
        QVERIFY(allocator.largest <= double(bytes.size()) * 8 + 4096);
    }

    // What a file's header says is what the decoder then gives (never less), for every format
    // the import reads lazily.
    void headersTellWhatTheDecoderGives_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("exact");
        QTest::newRow("16-bit grey TIFF") << "grey16.tif" << CV_16UC1 << true;
        QTest::newRow("8-bit grey TIFF") << "grey8.tif" << CV_8UC1 << true;
        QTest::newRow("colour TIFF") << "colour.tif" << CV_8UC3 << true;
        QTest::newRow("16-bit grey PNG") << "grey16.png" << CV_16UC1 << true;
        QTest::newRow("8-bit grey PNG") << "grey8.png" << CV_8UC1 << true;
        QTest::newRow("colour PNG") << "colour.png" << CV_8UC3 << true;
        QTest::newRow("colour PNG with alpha") << "alpha.png" << CV_8UC4 << true;
        QTest::newRow("grey JPEG") << "grey.jpg" << CV_8UC1 << true;
        QTest::newRow("colour JPEG") << "colour.jpg" << CV_8UC3 << true;
        QTest::newRow("colour BMP") << "colour.bmp" << CV_8UC3 << true;
        QTest::newRow("grey BMP (palette)") << "grey.bmp" << CV_8UC1 << false;
        QTest::newRow("16-bit PGM") << "grey16.pgm" << CV_16UC1 << true;
        QTest::newRow("colour PPM") << "colour.ppm" << CV_8UC3 << true;
        QTest::newRow("Radiance") << "colour.hdr" << CV_32FC3 << true;
        QTest::newRow("colour PFM") << "colour.pfm" << CV_32FC3 << true;
        QTest::newRow("grey PFM") << "grey.pfm" << CV_32FC1 << true;
        QTest::newRow("colour PAM") << "colour.pam" << CV_8UC3 << true;
        QTest::newRow("colour WebP") << "colour.webp" << CV_8UC3 << false;
    }
    void headersTellWhatTheDecoderGives()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(bool, exact);
        const QString path = dir + QLatin1Char('/') + name;
        cv::Mat pixels(37, 53, type);
        const double top = CV_MAT_DEPTH(type) == CV_16U ? 65535 : CV_MAT_DEPTH(type) == CV_32F ? 1 : 255;
        cv::randu(pixels, cv::Scalar::all(0), cv::Scalar::all(top));
        QVERIFY(cv::imwrite(path.toStdString(), pixels));
        const cv::Mat decoded = cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED);
        QVERIFY(!decoded.empty());
        const ovImageHeader header = ovImageHeader::readFile(path);
        QVERIFY(header.isValid());
        QCOMPARE(header.size(), QSize(decoded.cols, decoded.rows));
        const qint64 decodedBytes = qint64(decoded.total()) * qint64(decoded.elemSize());
        if (exact)
        {
            QCOMPARE(header.channels, decoded.channels());
            QCOMPARE(header.bytesPerSample, int(decoded.elemSize1()));
            QCOMPARE(header.pixelBytes(), decodedBytes);
        }
        else
        {
            QVERIFY(header.pixelBytes() >= decodedBytes);
        }
        // An image of the file knows the size before reading a pixel, and keeps it once read.
        ovImage image(path);
        QCOMPARE(image.pixelSize(), QSize(53, 37));
        QVERIFY(image.originalMat().empty());
        // Every kind is read and held, floating-point pixels too (they are held but not drawn).
        QVERIFY(image.reloadFromFile());
        QCOMPARE(image.originalMat().type(), decoded.type());
        QCOMPARE(image.holdsUndrawnPixels(), CV_MAT_DEPTH(type) == CV_32F);
        QCOMPARE(image.pixelSize(), QSize(53, 37));
    }

    void rawAndUnknownHeaders()
    {
        const QString raw = dir + QStringLiteral("/scan_det_32x16.raw");
        QVERIFY(ovTest::writeFile(raw, QByteArray(32 * 16 * 2, '\x01')));
        const ovImageHeader rawHeader = ovImageHeader::readFile(raw);
        QCOMPARE(rawHeader.size(), QSize(32, 16));
        QCOMPARE(rawHeader.pixelBytes(), qint64(32 * 16 * 2));
        const QString junk = dir + QStringLiteral("/junk.png");
        QVERIFY(ovTest::writeFile(junk, QByteArray("not a picture at all")));
        QVERIFY(!ovImageHeader::readFile(junk).isValid());
        QVERIFY(!ovImageHeader::readFile(dir + QStringLiteral("/missing.png")).isValid());
        QVERIFY(!ovImage(junk).pixelSize().isValid());
    }

    // Small files whose headers claim pictures that could never be shown: nothing is decoded,
    // and the reason names the size and the limit.
    void claimsBeyondTheGuardAreNeverDecoded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("size");
        QTest::newRow("PNG 20000 x 20000") << "claim.png" << ovTest::pngClaiming(20000, 20000) << "20000 x 20000";
        QTest::newRow("16-bit PNG 30000 x 30000")
            << "claim16.png" << ovTest::pngClaiming(30000, 30000, 16) << "30000 x 30000";
        QByteArray jpeg("\xFF\xD8\xFF\xC0\x00\x11\x08\xEA\x60\xEA\x60\x03", 12);
        jpeg.append(QByteArray(9, '\x01')).append("\xFF\xD9");
        QTest::newRow("JPEG 60000 x 60000") << "claim.jpg" << jpeg << "60000 x 60000";
        QByteArray bmp("BM", 2);
        bmp.append(QByteArray(12, '\0'));
        QDataStream out(&bmp, QIODevice::Append);
        out.setByteOrder(QDataStream::LittleEndian);
        out << quint32(40) << qint32(40000) << qint32(-40000) << quint16(1) << quint16(24);
        bmp.append(QByteArray(64, '\x02'));
        QTest::newRow("BMP 40000 x 40000, top-down") << "claim.bmp" << bmp << "40000 x 40000";
        // Compressed: what the strips inflate to is not known before they are decoded.
        QTest::newRow("TIFF 100000 x 100000") << "claim.tif"
                                              << tiff({{256, 4, 1, 100000},
                                                       {257, 4, 1, 100000},
                                                       {258, 3, 1, 16},
                                                       {259, 3, 1, 5},
                                                       {262, 3, 1, 1},
                                                       {273, 4, 1, dataAt(8)},
                                                       {277, 3, 1, 1},
                                                       {278, 4, 1, 100000}},
                                                      QByteArray(1400, '\x11'))
                                              << "100000 x 100000";
        // Pixels held but not drawn are weighed as well.
        QTest::newRow("float TIFF 20000 x 20000") << "claimfloat.tif"
                                                  << tiff({{256, 4, 1, 20000},
                                                           {257, 4, 1, 20000},
                                                           {258, 3, 1, 32},
                                                           {259, 3, 1, 8},
                                                           {262, 3, 1, 1},
                                                           {273, 4, 1, dataAt(9)},
                                                           {277, 3, 1, 1},
                                                           {278, 4, 1, 20000},
                                                           {339, 3, 1, 3}},
                                                          QByteArray(1400, '\x11'))
                                                  << "20000 x 20000";
        QTest::newRow("16-bit colour PNG 20000 x 20000")
            << "claim16colour.png" << ovTest::pngClaiming(20000, 20000, 16, 2) << "20000 x 20000";
    }
    void claimsBeyondTheGuardAreNeverDecoded()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, size);
        const QString path = dir + QLatin1Char('/') + name;
        QVERIFY(ovTest::writeFile(path, bytes));
        QVERIFY(bytes.size() < 1024 * 1024);
        ovLogCatcher log;
        ovImage image(path);
        QCOMPARE(image.pixelSize().width(), size.section(QLatin1Char(' '), 0, 0).toInt());
        {
            // Nothing may be allocated for the claim: the decoders would ask for gigabytes.
            CappedAllocator allocator(size_t(64) << 20);
            QVERIFY(!image.reloadFromFile());
            QCOMPARE(allocator.largest, 0.0);
        }
        QVERIFY(image.originalMat().empty());
        QVERIFY(image.isRefusedForMemory());
        const QString why = image.displayProblem();
        QVERIFY2(why.contains(size) &&
                     why.contains(QStringLiteral("memory limit of %1 KB").arg(ovMemoryManager::guardKB())),
                 qPrintable(why));
        QVERIFY(log.has(QStringLiteral("Cannot read image file [%1]: %2").arg(path, why), 2));
        // The import refuses it at once: it could never be shown, so it is not even listed.
        ovLogCatcher importLog;
        const int refusals = ovMemoryManager::refusals();
        const int listed = m->allImages().size();
        QVERIFY(m->importImageFiles({path}, false, true).isEmpty());
        QCOMPARE(m->allImages().size(), listed);
        QVERIFY(ovMemoryManager::refusals() > refusals);
        QVERIFY2(importLog.hasPrefix(QStringLiteral("Image not loaded [%1]: its %2 pixels need").arg(path, size), 2),
                 qPrintable(importLog.texts.join(QLatin1Char('\n'))));
    }

    // Uncompressed pixels stand in the file byte for byte: a header claiming more of them than the
    // whole file holds is damage, said as damage on every road, never weighed as a picture too
    // large for memory. A compressed claim is weighed (above).
    void claimsBeyondTheFileAreDamage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("damaged");
        const auto bmp = [](qint32 width, qint32 height, quint16 bits, quint32 compression, int data) {
            QByteArray b("BM", 2);
            b.append(QByteArray(8, '\0'));
            QDataStream out(&b, QIODevice::Append);
            out.setByteOrder(QDataStream::LittleEndian);
            out << quint32(54) << quint32(40) << width << height << quint16(1) << bits << compression;
            b.append(QByteArray(20, '\0'));
            b.append(QByteArray(data, '\x40'));
            return b;
        };
        QTest::newRow("BMP 40000 x 40000, top-down") << "a.bmp" << bmp(40000, -40000, 24, 0, 4096) << true;
        QTest::newRow("BMP of 2,000,000,000 rows") << "a.bmp" << bmp(4, 2000000000, 8, 0, 4096) << true;
        QTest::newRow("BMP with bit fields, 30000 x 30000") << "a.bmp" << bmp(30000, 30000, 32, 3, 4096) << true;
        QTest::newRow("BMP 16 x 16, one row short") << "a.bmp" << bmp(16, 16, 24, 0, 48 * 15) << true;
        QTest::newRow("BMP 16 x 16, every row there") << "a.bmp" << bmp(16, 16, 24, 0, 48 * 16) << false;
        QTest::newRow("TIFF 100000 x 100000, uncompressed") << "a.tif"
                                                            << tiff({{256, 4, 1, 100000},
                                                                     {257, 4, 1, 100000},
                                                                     {258, 3, 1, 16},
                                                                     {259, 3, 1, 1},
                                                                     {262, 3, 1, 1},
                                                                     {273, 4, 1, dataAt(8)},
                                                                     {277, 3, 1, 1},
                                                                     {278, 4, 1, 100000}},
                                                                    QByteArray(1400, '\x11'))
                                                            << true;
        QTest::newRow("float TIFF 20000 x 20000, uncompressed") << "a.tif"
                                                                << tiff({{256, 4, 1, 20000},
                                                                         {257, 4, 1, 20000},
                                                                         {258, 3, 1, 32},
                                                                         {259, 3, 1, 1},
                                                                         {262, 3, 1, 1},
                                                                         {273, 4, 1, dataAt(9)},
                                                                         {277, 3, 1, 1},
                                                                         {278, 4, 1, 20000},
                                                                         {339, 3, 1, 3}},
                                                                        QByteArray(1400, '\x11'))
                                                                << true;
        QTest::newRow("PFM 20000 x 20000")
            << "a.pfm" << QByteArray("PF\n20000 20000\n-1.0\n").append(4096, '\0') << true;
        QTest::newRow("16-bit PGM 30000 x 30000")
            << "a.pgm" << QByteArray("P5\n30000 30000\n65535\n").append(4096, '\x01') << true;
        QTest::newRow("PBM as text, 20000 x 20000")
            << "a.pbm" << QByteArray("P1\n20000 20000\n").append(4096, '0') << true;
        QTest::newRow("PGM 2 x 2, every sample there")
            << "a.pgm" << QByteArray("P5\n2 2\n255\n\x01\x02\x03\x04") << false;
        QTest::newRow("RAW named 20000 x 20000") << "scan_16bit_20000x20000.raw" << QByteArray(4096, '\x01') << true;
        QTest::newRow("RAW named 32 x 16, every sample there")
            << "scan_16bit_32x16.raw" << QByteArray(32 * 16 * 2, '\x01') << false;
        const QString dicom = dir + QStringLiteral("/claim.dcm");
        QVERIFY(writeDicom(dicom, 65535, 65535, ramp16(63)));
        QTest::newRow("DICOM 65535 x 65535, 16 bits over 126 bytes") << "a.dcm" << fileBytes(dicom) << true;
        QTest::newRow("DICOM 65535 x 65535 named as a PNG") << "a.png" << fileBytes(dicom) << true;
    }
    void claimsBeyondTheFileAreDamage()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, damaged);
        const QString path = dir + QLatin1Char('/') + name;
        QVERIFY(ovTest::writeFile(path, bytes));
        const ovImageHeader header = ovImageHeader::readFile(path);
        QCOMPARE(header.isDamaged(), damaged);
        if (!damaged)
        {
            QVERIFY(header.isValid());
            ovImage image(path);
            QVERIFY(image.reloadFromFile());
            QCOMPARE(image.originalMat().size(), cv::Size(header.width, header.height));
            return;
        }
        QVERIFY2(header.damage.startsWith(QStringLiteral("the file is damaged: ")), qPrintable(header.damage));
        const int refusals = ovMemoryManager::refusals();
        ovLogCatcher log;
        ovImage image(path);
        {
            CappedAllocator allocator(size_t(64) << 20);
            QVERIFY(!image.reloadFromFile());
            QString refusal;
            QVERIFY(ovImage::readPictureFile(path, qint64(64) << 20, &refusal).empty());
            QCOMPARE(refusal, header.damage);
            QCOMPARE(allocator.largest, 0.0);
        }
        QVERIFY(!image.isRefusedForMemory());
        QCOMPARE(image.displayProblem(), header.damage);
        // A RAW file's import asks for its size first; every other file is refused at once, in
        // the same words, and never counted as a refusal for memory.
        if (!name.endsWith(QLatin1String(".raw")))
        {
            const int listed = m->allImages().size();
            QVERIFY(m->importImageFiles({path}, false, true).isEmpty());
            QCOMPARE(m->allImages().size(), listed);
            QVERIFY2(log.has(QStringLiteral("Image not loaded [%1]: %2").arg(path, header.damage), 2),
                     qPrintable(log.texts.join(QLatin1Char('\n'))));
        }
        QCOMPARE(ovMemoryManager::refusals(), refusals);
    }

    // Files crafted against the reading of headers: each hides a huge picture (or chunk) from a
    // reader that does not read the header the way the decoder does. Weighed, or found damaged,
    // before anything is allocated for them; refused, and not listed.
    void craftedHeadersAreReadAsTheDecoderReadsThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("claim");
        for (const ovTest::HostilePicture& picture : ovTest::hostilePictures())
            QTest::newRow(qPrintable(picture.name)) << picture.name << picture.bytes << picture.claim;
    }
    void craftedHeadersAreReadAsTheDecoderReadsThem()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, claim);
        const QString path = dir + QLatin1Char('/') + name;
        QVERIFY(ovTest::writeFile(path, bytes));
        const ovImageHeader header = ovImageHeader::readFile(path);
        if (claim.isEmpty())
        {
            QVERIFY(header.isDamaged());
            QVERIFY(!header.isValid());
        }
        else
        {
            QVERIFY2(!header.isDamaged(), qPrintable(header.damage));
            QCOMPARE(QStringLiteral("%1 x %2").arg(header.width).arg(header.height), claim);
        }
        ovLogCatcher log;
        ovImage image(path);
        {
            CappedAllocator allocator(size_t(64) << 20);
            QVERIFY(!image.reloadFromFile());
            // The thumbnails of the library read through the same weighing.
            QVERIFY(ovImage::readPictureFile(path, qint64(64) << 20).empty());
            QCOMPARE(allocator.largest, 0.0);
        }
        const QString why = image.displayProblem();
        QVERIFY(!why.isEmpty());
        QVERIFY2(log.has(QStringLiteral("Cannot read image file [%1]: %2").arg(path, why), 2),
                 qPrintable(log.texts.join(QLatin1Char('\n'))));
        ovLogCatcher importLog;
        const int listed = m->allImages().size();
        QVERIFY(m->importImageFiles({path}, false, true).isEmpty());
        QCOMPARE(m->allImages().size(), listed);
        QVERIFY2(
            importLog.hasPrefix(QStringLiteral("Image not loaded [%1]: %2")
                                    .arg(path, claim.isEmpty() ? why : QStringLiteral("its %1 pixels need").arg(claim)),
                                2),
            qPrintable(importLog.texts.join(QLatin1Char('\n'))));
    }

    // A chunk of a sound PNG may be as long as the file holds; one byte more is damage.
    void pngChunksAreWalkedToTheEnd()
    {
        const QString path = dir + QStringLiteral("/chunks.png");
        QByteArray png = ovTest::pngClaiming(10, 10);
        QVERIFY(ovTest::writeFile(path, png));
        QVERIFY(ovImageHeader::readFile(path).isValid());
        // The length of IEND raised to what is left after its header (nothing) plus one.
        png[png.size() - 12 + 3] = 1;
        QVERIFY(ovTest::writeFile(path, png));
        QVERIFY(ovImageHeader::readFile(path).isDamaged());
        // Bytes after IEND are no chunk.
        png = ovTest::pngClaiming(10, 10) + QByteArray("\xFF\xFF\xFF\xFF trailing", 13);
        QVERIFY(ovTest::writeFile(path, png));
        QVERIFY(ovImageHeader::readFile(path).isValid());
    }

    void tiffPictureBeyondTheGuardIsRefused()
    {
        const QByteArray bytes = greyAlpha(8, 6);
        cv::Mat out;
        QVERIFY(!ovTiffFile::readGrey16(bytes, out, 8 * 6 * 2 - 1));
        QVERIFY(out.empty());
        QVERIFY(ovTiffFile::readGrey16(bytes, out, 8 * 6 * 2));
        QCOMPARE(out.size(), cv::Size(8, 6));
    }

    void allocationFailuresEndAsAFailedImport()
    {
        // The picture decodes (30,000 bytes), its display buffer (120,000 bytes) cannot be had.
        const QString path = dir + QStringLiteral("/wide.png");
        QVERIFY(cv::imwrite(path.toStdString(), ovTest::makeRamp(150, 200, CV_8UC1, 0, 255)));
        ovLogCatcher log;
        ovImage image(path);
        {
            CappedAllocator allocator(100000);
            QVERIFY(!image.reloadFromFile());
        }
        QVERIFY(image.originalMat().empty());
        QVERIFY(log.has(QStringLiteral("Cannot read image file [%1]: not enough memory").arg(path), 2));
        // Later, with the memory there, the same image reads.
        QVERIFY(image.reloadFromFile());
        QCOMPARE(image.originalMat().size(), cv::Size(200, 150));
    }

    // Pictures of several megabytes, whose buffers are not OpenCV's ordinary ones: an allocator
    // the program put in OpenCV's place is asked for them too, and its failure is the import's.
    void largePictureAllocationFailuresEndAsAFailedImport_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("pixelsFit");
        const std::pair<QString, int> kinds[] = {{QStringLiteral(".png"), CV_16UC1},
                                                 {QStringLiteral(".png"), CV_8UC1},
                                                 {QStringLiteral(".jpg"), CV_8UC3},
                                                 {QStringLiteral(".tif"), CV_16UC1}};
        for (const auto& [suffix, type] : kinds)
            for (bool pixelsFit : {false, true})
                QTest::addRow("%s %d-bit x%d, %s", qPrintable(suffix), CV_ELEM_SIZE1(type) * 8, CV_MAT_CN(type),
                              pixelsFit ? "no room for the display buffer" : "no room for the pixels")
                    << suffix << type << pixelsFit;
    }
    void largePictureAllocationFailuresEndAsAFailedImport()
    {
        QFETCH(QString, suffix);
        QFETCH(int, type);
        QFETCH(bool, pixelsFit);
        const int rows = 2100, cols = 2600;
        const cv::Mat picture = ovTest::makeRamp(rows, cols, type, 0, CV_MAT_DEPTH(type) == CV_16U ? 65535 : 255);
        const size_t pixelBytes = picture.total() * picture.elemSize();
        QVERIFY(pixelBytes >= size_t(5) << 20);
        const QString path = dir + QStringLiteral("/large") + suffix;
        QVERIFY(cv::imwrite(path.toStdString(), picture));
        ovLogCatcher log;
        ovImage image(path);
        {
            // The display buffer takes four bytes a pixel, more than the pixels of every kind here.
            CappedAllocator allocator(pixelsFit ? pixelBytes + 4096 : pixelBytes / 2);
            QVERIFY(!image.reloadFromFile());
            QVERIFY(allocator.largest >= double(pixelsFit ? picture.total() * 4 : pixelBytes));
        }
        QVERIFY(image.originalMat().empty());
        QVERIFY2(log.has(QStringLiteral("Cannot read image file [%1]: not enough memory").arg(path), 2),
                 qPrintable(log.texts.join(QLatin1Char('\n'))));
        QVERIFY(image.reloadFromFile());
        QCOMPARE(image.originalMat().size(), cv::Size(cols, rows));
        QCOMPARE(image.originalMat().type(), cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED).type());
    }

    void dicomHeaderIsCheckedBeforeDecoding_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("samples");
        QTest::addColumn<QByteArray>("frames");
        QTest::addColumn<int>("status");
        // The crafted files: DCMTK allocated the whole declared picture (4 GB and more) before
        // any check, or all of a billion frames.
        QTest::newRow("32775 x 65407 over 126 bytes")
            << 32775 << 65407 << 63 << QByteArray() << int(ovDicomFile::CannotRead);
        QTest::newRow("65535 x 65535 over 126 bytes")
            << 65535 << 65535 << 63 << QByteArray() << int(ovDicomFile::CannotRead);
        QTest::newRow("8199 x 8224 over 126 bytes")
            << 8199 << 8224 << 63 << QByteArray() << int(ovDicomFile::CannotRead);
        QTest::newRow("a billion frames") << 2 << 2 << 4 << QByteArray("1000000000") << int(ovDicomFile::TooMuchWork);
        QTest::newRow("three frames, two there") << 3 << 2 << 12 << QByteArray("3") << int(ovDicomFile::CannotRead);
        QTest::newRow("negative frames") << 3 << 2 << 6 << QByteArray("-2") << int(ovDicomFile::CannotRead);
        QTest::newRow("two frames, both there") << 3 << 2 << 12 << QByteArray("2") << int(ovDicomFile::Ok);
        QTest::newRow("one frame") << 4 << 5 << 20 << QByteArray() << int(ovDicomFile::Ok);
    }
    void dicomHeaderIsCheckedBeforeDecoding()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, samples);
        QFETCH(QByteArray, frames);
        QFETCH(int, status);
        const QString path = dir + QStringLiteral("/crafted.dcm");
        const QByteArray pixels = ramp16(samples);
        QVERIFY(
            writeDicom(path, Uint16(rows), Uint16(columns), pixels, frames.isEmpty() ? nullptr : frames.constData()));
        cv::Mat out;
        QCOMPARE(int(ovDicomFile::read(path, out)), status);
        if (status == ovDicomFile::Ok)
        {
            // The first frame only, as stored.
            QCOMPARE(out.size(), cv::Size(columns, rows));
            const cv::Mat first(rows, columns, CV_16UC1, const_cast<char*>(pixels.constData()));
            QVERIFY(ovTest::sameMat(out, first));
            return;
        }
        QVERIFY(out.empty());
        ovLogCatcher log;
        QVERIFY(m->loadDicomImages({path}).isEmpty());
        QVERIFY(log.has(
            QStringLiteral("Image not loaded [%1]: %2").arg(path, ovDicomFile::refusal(ovDicomFile::Status(status))),
            2));
    }

    void dicomBeyondTheMemoryGuardIsRefused()
    {
        const QString path = dir + QStringLiteral("/big.dcm");
        QVERIFY(writeDicom(path, 64, 64, ramp16(64 * 64)));
        cv::Mat out;
        QCOMPARE(ovDicomFile::read(path, out, 64 * 64 * 2), ovDicomFile::TooLarge);
        QVERIFY(out.empty());
        // Through the image manager: the guard less what the program already takes. Told with
        // the figures, as every picture too large for the memory left is, and counted as a
        // shortage of memory (a remote request answers it as one).
        peers->memoryKB = ovMemoryManager::guardKB() - 8;
        ovLogCatcher log;
        const int refusals = ovMemoryManager::refusals();
        QVERIFY(m->loadDicomImages({path}).isEmpty());
        QCOMPARE(ovMemoryManager::refusals(), refusals + 1);
        QVERIFY2(log.hasPrefix(QStringLiteral("Image not loaded [%1]: its 64 x 64 pixels need ").arg(path), 2),
                 qPrintable(log.texts.join(QLatin1Char('\n'))));
        QVERIFY(log.texts.join(QLatin1Char('\n'))
                    .contains(QStringLiteral("more than the 8 KB left below the memory limit")));
        peers->memoryKB = 1000;
        const QList<ovImage*> loaded = m->loadDicomImages({path});
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first()->originalMat().size(), cv::Size(64, 64));
        m->slotRemoveAllVImages();
    }

    void rawBeyondTheMemoryGuardIsRefused()
    {
        const QString path = dir + QStringLiteral("/scan.raw");
        QVERIFY(ovTest::writeFile(path, QByteArray(64 * 64 * 2, '\x01')));
        ovCore_ImageManager::RawSettings raw;
        raw.width = 64;
        raw.height = 64;
        raw.typeIndex = 1;
        raw.applyToNext = true;
        m->setRawSettings(raw);
        peers->memoryKB = ovMemoryManager::guardKB() - 4;
        ovLogCatcher log;
        QCOMPARE(m->loadRawImage(path), static_cast<ovImage*>(nullptr));
        QVERIFY(log.has(QStringLiteral("Cannot load image [%1]: not enough memory").arg(path), 2));
        peers->memoryKB = 1000;
        ovImage* image = m->loadRawImage(path);
        QVERIFY(image);
        QCOMPARE(image->originalMat().size(), cv::Size(64, 64));
        QVERIFY(m->allImages().contains(image));
        m->slotRemoveAllVImages();
    }
};

OV_TEST_MAIN(tst_hostileimages)
#include "tst_hostileimages.moc"
