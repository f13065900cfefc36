#include "image/ovDicomFile.h"
#include "platform/ovRegularFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include <mutex>

#include "image/ovDicomStructure.h"
#include "image/ovImageHeader.h"
#include "image/ovLargeBuffers.h"
#include "image/ovPictureCheck.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dccodec.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfcache.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcistrmb.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/dcmimage/diregist.h> // colour images through the same DicomImage
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/dcmjpeg/djdecode.h>
#include <dcmtk/dcmjpls/djdecode.h>
#include <dcmtk/oflog/appender.h>
#include <dcmtk/oflog/logger.h>
#include <dcmtk/oflog/oflog.h>
#include <dcmtk/oflog/spi/logevent.h>
#include <opencv2/imgproc.hpp>

namespace ovDicomFile {
namespace {
// What the renderer keeps of one frame per sample at most: the decompressed frame, its own
// copy of the stored values (up to 32 bits), the output buffer and our copy of it.
constexpr qint64 kDecodeBytesPerSample = 10;

// A deflated data set is never inflated past this to be walked, whatever memory is left.
constexpr qint64 kMaxInflatedBytes = qint64(4) << 30;

// Frames a file may claim: the reader decodes the first one only, but a claim is checked against
// the pixel data, and an encapsulated frame's fragments are looked up by DCMTK from the first one
// each time. Pictures of a line are one frame; cine and tomography runs a few thousand.
constexpr qint64 kMaxFrames = qint64(1) << 16;
// Fragments one frame is split into at most, on average: a frame is one fragment as a rule, a
// large one a few. DCMTK walks a frame's fragments counting from the first for each.
constexpr qint64 kMaxFragmentsPerFrame = 1024;

// What DCMTK's decoders said of the frame decoded last on this thread. The JPEG decoders fill
// rows they have no data for, or cannot decode, with grey and only warn (libjpeg's warnings,
// passed to DCMTK's logger); the RLE decoder fills a short segment and warns alike.
thread_local bool t_missing = false;
thread_local bool t_corrupt = false;

// libjpeg's warnings in its own words, sorted as the JPEG file check sorts their codes: the data
// of a scan or the file end before the picture does; codes that decode to nothing, restart
// markers out of turn, stray bytes.
class DecoderWarnings : public dcmtk::log4cplus::Appender
{
public:
    ~DecoderWarnings() override { destructorImpl(); }
    void close() override {}

protected:
    void append(const dcmtk::log4cplus::spi::InternalLoggingEvent& event) override
    {
        if (event.getLogLevel() < dcmtk::log4cplus::WARN_LOG_LEVEL)
            return;
        const OFString& text = event.getMessage();
        const auto has = [&text](const char* words) { return text.find(words) != OFString_npos; };
        if (has("premature end of data segment") || has("Premature end of JPEG file") ||
            has("RLE decoder is finished but has produced insufficient data"))
            t_missing = true;
        else if (has("Corrupt JPEG data") || has("Invalid SOS parameters for sequential JPEG") ||
                 has("Inconsistent progression sequence"))
            t_corrupt = true;
    }
};

// DCMTK's decoders for the compressed transfer syntaxes (JPEG of every process, JPEG-LS and
// RLE), registered once for the whole process: the registry is DCMTK's own global list.
void registerDecoders()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // What DCMTK finds wrong with a file comes back as a status and is told to the user in
        // our own words; its logger would only repeat it on the standard error.
        OFLog::configure(OFLogger::OFF_LOG_LEVEL);
        // Only the decoders' warnings are heard, and only by us.
        for (const char* name : {"dcmtk.dcmjpeg", "dcmtk.dcmdata"})
        {
            dcmtk::log4cplus::Logger logger = dcmtk::log4cplus::Logger::getInstance(name);
            logger.setLogLevel(dcmtk::log4cplus::WARN_LOG_LEVEL);
            logger.setAdditivity(false);
            logger.addAppender(dcmtk::log4cplus::SharedAppenderPtr(new DecoderWarnings));
        }
        DJDecoderRegistration::registerCodecs();
        DJLSDecoderRegistration::registerCodecs();
        DcmRLEDecoderRegistration::registerCodecs();
    });
}

struct Header
{
    Uint16 rows = 0;
    Uint16 columns = 0;
    Uint16 samples = 1;
    Uint16 bitsAllocated = 0;
    qint64 frames = 1;
    qint64 pixelBytes = 0; // length of the pixel data element (of all fragments when compressed)
    bool encapsulated = false;
};

// The structure walked before DCMTK reads a byte of it: DCMTK's reader recurses once a level.
Status walkStructure(QIODevice& file, qint64 maxInflated, ovDicomStructure::Layout& layout,
                     ovDicomStructure::Extent extent = ovDicomStructure::Extent::Whole)
{
    layout = ovDicomStructure::scan(file, std::min(maxInflated, kMaxInflatedBytes), extent);
    switch (layout.verdict)
    {
    case ovDicomStructure::Verdict::Sound:
        return Ok;
    case ovDicomStructure::Verdict::TooDeep:
        return TooDeep;
    case ovDicomStructure::Verdict::TooLarge:
        return TooLarge;
    case ovDicomStructure::Verdict::TooManyFragments:
        return TooMuchWork;
    case ovDicomStructure::Verdict::Damaged:
        break;
    }
    return CannotRead;
}

// A palette's three tables against what they claim: DCMTK shows every index past a short table
// in its last colour and only warns, so a picture whose table was cut would be judged on colours
// it never had. Entries of 8 bits may come two to a 16-bit word; a table given in segments is
// DCMTK's to check.
Status checkPalette(DcmItem* dataset)
{
    OFString photometric;
    if (dataset->findAndGetOFString(DCM_PhotometricInterpretation, photometric).bad() || photometric != "PALETTE COLOR")
        return Ok;
    const DcmTagKey descriptors[] = {DCM_RedPaletteColorLookupTableDescriptor,
                                     DCM_GreenPaletteColorLookupTableDescriptor,
                                     DCM_BluePaletteColorLookupTableDescriptor};
    const DcmTagKey tables[] = {DCM_RedPaletteColorLookupTableData, DCM_GreenPaletteColorLookupTableData,
                                DCM_BluePaletteColorLookupTableData};
    for (int i = 0; i < 3; ++i)
    {
        DcmElement* table = nullptr;
        if (dataset->findAndGetElement(tables[i], table).bad() || !table)
            continue;
        Uint16 entries = 0, bits = 0;
        Sint16 signedEntries = 0, signedBits = 0;
        if (dataset->findAndGetUint16(descriptors[i], entries, 0).good())
            dataset->findAndGetUint16(descriptors[i], bits, 2);
        else if (dataset->findAndGetSint16(descriptors[i], signedEntries, 0).good())
        {
            dataset->findAndGetSint16(descriptors[i], signedBits, 2);
            entries = Uint16(signedEntries);
            bits = Uint16(signedBits);
        }
        else
            return ShortTable; // data without a descriptor: what they hold cannot be told
        // No entries written means 65,536 of them.
        const qint64 claimed = entries == 0 ? 65536 : entries;
        const qint64 length = table->getLength();
        if (length == DCM_UndefinedLength || length < claimed * (bits > 8 ? 2 : 1))
            return ShortTable;
    }
    return Ok;
}

// Counts the scans of the JPEG stream (of any JPEG process, or JPEG-LS) a frame's fragments hold,
// fed a fragment at a time, up to the end of its first picture. DCMTK's decoders read every scan
// before they give a row, with no way to stop them between two: a frame of tens of thousands of
// scans is refused before it is decoded, by the rule a JPEG file is.
class JpegScanCount
{
public:
    // False once the stream has ended (its end marker, or the start of a second picture).
    bool feed(const Uint8* data, size_t size)
    {
        const Uint8* const end = data + size;
        while (data < end && m_state != State::Ended)
        {
            switch (m_state)
            {
            case State::BeforeMarker:
                // Bytes between segments that are no marker are passed over, as the decoders do.
                if (*data++ == 0xFF)
                    m_state = State::MarkerCode;
                break;
            case State::MarkerCode:
                marker(*data++);
                break;
            case State::LengthHigh:
                m_left = size_t(*data++) << 8;
                m_state = State::LengthLow;
                break;
            case State::LengthLow:
                m_left |= *data++;
                if (m_left < 2)
                {
                    // Damaged: the decoder's to refuse.
                    m_state = State::Ended;
                    break;
                }
                m_left -= 2;
                if (m_code == 0xDA)
                    ++m_scans;
                m_state = State::InSegment;
                break;
            case State::InSegment: {
                const size_t skipped = std::min(m_left, size_t(end - data));
                data += skipped;
                m_left -= skipped;
                if (m_left == 0)
                    m_state = m_code == 0xDA ? State::Coded : State::BeforeMarker;
                break;
            }
            case State::Coded: {
                // Coded data end at the first marker: a byte 0xFF not followed by a stuffed byte
                // (0 in JPEG, below 0x80 in JPEG-LS) or a restart marker.
                const void* found = std::memchr(data, 0xFF, size_t(end - data));
                data = found ? static_cast<const Uint8*>(found) + 1 : end;
                if (found)
                    m_state = State::CodedAfterFF;
                break;
            }
            case State::CodedAfterFF: {
                const Uint8 code = *data++;
                if (code == 0xFF)
                    break;
                if (code < 0x80 || (code >= 0xD0 && code <= 0xD7))
                    m_state = State::Coded;
                else
                    marker(code);
                break;
            }
            case State::Ended:
                break;
            }
        }
        return m_state != State::Ended;
    }
    qint64 scans() const { return m_scans; }

private:
    enum class State
    {
        BeforeMarker,
        MarkerCode,
        LengthHigh,
        LengthLow,
        InSegment,
        Coded,
        CodedAfterFF,
        Ended
    };
    void marker(Uint8 code)
    {
        m_code = code;
        if (code == 0xFF)
            m_state = State::MarkerCode; // fill bytes before a marker
        else if (code == 0xD8)
        {
            m_state = m_started ? State::Ended : State::BeforeMarker;
            m_started = true;
        }
        else if (code == 0xD9)
            m_state = State::Ended;
        else if (code == 0x01 || (code >= 0xD0 && code <= 0xD7))
            m_state = State::BeforeMarker; // markers without a segment
        else
            m_state = State::LengthHigh;
    }
    State m_state = State::BeforeMarker;
    Uint8 m_code = 0;
    size_t m_left = 0;
    bool m_started = false;
    qint64 m_scans = 0;
};

// Whether the first frame's JPEG stream, from the fragment after the offset table on, is coded
// in more scans than any picture is. Fragments that hold no JPEG stream (RLE) are not counted.
bool tooManyJpegScans(DcmPixelSequence* sequence)
{
    DcmObject* object = sequence->nextInContainer(nullptr); // the offset table
    object = object ? sequence->nextInContainer(object) : nullptr;
    JpegScanCount count;
    bool first = true;
    for (; object; object = sequence->nextInContainer(object))
    {
        auto* item = dynamic_cast<DcmPixelItem*>(object);
        Uint8* bytes = nullptr;
        if (!item || item->getUint8Array(bytes).bad())
            return false;
        const size_t length = item->getLength();
        if (length == 0)
            continue;
        if (!bytes)
            return false;
        if (first && (length < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8))
            return false;
        first = false;
        const bool more = count.feed(bytes, length);
        if (count.scans() > ovPictureCheck::kMaxJpegScans)
            return true;
        if (!more)
            break;
    }
    return false;
}

// The header's promise checked against the data that is there, before DCMTK allocates for it.
Status checkHeader(DcmFileFormat& file, qint64 fileSize, qint64 maxBytes, Header& h)
{
    DcmDataset* dataset = file.getDataset();
    if (!dataset)
        return CannotRead;
    dataset->findAndGetUint16(DCM_Rows, h.rows);
    dataset->findAndGetUint16(DCM_Columns, h.columns);
    dataset->findAndGetUint16(DCM_SamplesPerPixel, h.samples);
    dataset->findAndGetUint16(DCM_BitsAllocated, h.bitsAllocated);
    Sint32 frames = 1;
    if (dataset->findAndGetSint32(DCM_NumberOfFrames, frames).good())
        h.frames = frames;
    if (h.rows == 0 || h.columns == 0 || h.frames < 1)
        return CannotRead;
    if (h.frames > kMaxFrames)
        return TooMuchWork;
    if (const Status palette = checkPalette(dataset); palette != Ok)
        return palette;
    if ((h.samples != 1 && h.samples != 3) || h.bitsAllocated == 0 || h.bitsAllocated > 32)
        return Unsupported;
    DcmElement* element = nullptr;
    if (dataset->findAndGetElement(DCM_PixelData, element).bad() || !element)
        return CannotRead;
    const DcmXfer xfer(dataset->getOriginalXfer());
    const qint64 samples = qint64(h.rows) * h.columns * h.samples;
    const qint64 frameBytes = (samples * h.bitsAllocated + 7) / 8;
    if (frameBytes <= 0)
        return CannotRead;
    if (xfer.isEncapsulated())
    {
        // Compressed frames: one fragment a frame at least, after the offset table, all inside
        // the file. What a frame decompresses to is weighed below like an uncompressed one.
        h.encapsulated = true;
        if (!DcmCodecList::canChangeCoding(xfer.getXfer(), EXS_LittleEndianExplicit))
            return Unsupported;
        auto* pixelData = dynamic_cast<DcmPixelData*>(element);
        DcmPixelSequence* sequence = nullptr;
        if (!pixelData || pixelData->getEncapsulatedRepresentation(xfer.getXfer(), nullptr, sequence).bad() ||
            !sequence)
            return CannotRead;
        const unsigned long items = sequence->card();
        if (items < 2 || qint64(items - 1) < h.frames)
            return CannotRead;
        if (qint64(items - 1) > std::min(h.frames * kMaxFragmentsPerFrame, ovDicomStructure::kMaxFragments))
            return TooMuchWork;
        // Each fragment once, from the one before: looked up by its number, every fragment would
        // be counted to from the first.
        unsigned long walked = 0;
        for (DcmObject* object = sequence->nextInContainer(nullptr); object;
             object = sequence->nextInContainer(object), ++walked)
        {
            auto* item = dynamic_cast<DcmPixelItem*>(object);
            if (!item || item->getLength() == DCM_UndefinedLength)
                return CannotRead;
            h.pixelBytes += item->getLength();
        }
        if (walked != items)
            return CannotRead;
        if (h.pixelBytes > fileSize)
            return CannotRead;
        if (tooManyJpegScans(sequence))
            return TooManyScans;
    }
    else
    {
        const Uint32 length = element->getLength();
        if (length == DCM_UndefinedLength)
            return Unsupported;
        h.pixelBytes = length;
        // A deflated data set was inflated as it was read: its pixel data is in memory already,
        // and may well be larger than the file. Elsewhere the data stays in the file until a
        // frame is decoded, and a claim beyond the file is a damaged one.
        if (xfer.getXfer() != EXS_DeflatedLittleEndianExplicit && h.pixelBytes > fileSize)
            return CannotRead;
        // Divided rather than multiplied: a billion frames must not overflow the check.
        if (h.pixelBytes / frameBytes < h.frames)
            return CannotRead;
    }
    // Decoding one frame, and then showing it, each within what is left below the guard.
    const int bytesPerSample = h.bitsAllocated <= 8 ? 1 : 2;
    const qint64 shownPerPixel = ovImageHeader::shownBytesPerPixel(h.samples, bytesPerSample);
    const qint64 decodePerPixel = kDecodeBytesPerSample * h.samples;
    const qint64 perPixel = std::max(shownPerPixel, decodePerPixel);
    const qint64 compressed = h.encapsulated ? h.pixelBytes : 0;
    if (qint64(h.rows) * h.columns > (maxBytes - compressed) / perPixel)
        return TooLarge;
    return Ok;
}

// Uncompressed RGB straight from the data set: the monochrome renderer would otherwise take
// the interleaved samples for one channel.
Status readColour(DcmDataset* dataset, const Header& h, cv::Mat& pixels)
{
    Uint16 planar = 0;
    OFString photometric;
    dataset->findAndGetUint16(DCM_PlanarConfiguration, planar);
    dataset->findAndGetOFString(DCM_PhotometricInterpretation, photometric);
    const int rows = h.rows;
    const int cols = h.columns;
    if (h.bitsAllocated != 8 || photometric != "RGB")
        return Unsupported;
    const Uint8* data = nullptr;
    unsigned long count = 0;
    if (dataset->findAndGetUint8Array(DCM_PixelData, data, &count).bad() || !data)
        return CannotRead;
    const unsigned long needed = static_cast<unsigned long>(rows) * cols * 3;
    if (count < needed)
        return CannotRead;
    cv::Mat rgb;
    if (planar == 0)
    {
        rgb = cv::Mat(rows, cols, CV_8UC3, const_cast<Uint8*>(data)).clone();
    }
    else
    {
        const size_t plane = static_cast<size_t>(rows) * cols;
        std::vector<cv::Mat> planes;
        for (int c = 0; c < 3; ++c)
            planes.emplace_back(rows, cols, CV_8UC1, const_cast<Uint8*>(data + c * plane));
        cv::merge(planes, rgb);
    }
    cv::Mat bgr;
    cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
    pixels = bgr;
    return Ok;
}

// Monochrome pixels, and colour ones whose frames are compressed (a JPEG's colour comes as
// YCbCr and is given back as RGB).
Status readThroughRenderer(DcmFileFormat& file, cv::Mat& pixels)
{
    // The first frame only; DCMTK reads (and decompresses) just that frame's part of the pixel data.
    t_missing = false;
    t_corrupt = false;
    std::unique_ptr<DicomImage> image(
        new DicomImage(&file, file.getDataset()->getOriginalXfer(), CIF_UsePartialAccessToPixelData, 0, 1));
    if (t_missing)
        return MissingData;
    if (t_corrupt)
        return CorruptData;
    if (image->getStatus() != EIS_Normal)
        return CannotRead;
    const unsigned long rows = image->getHeight();
    const unsigned long cols = image->getWidth();
    const int depth = image->getDepth();
    if (rows == 0 || cols == 0 || rows > 65535 || cols > 65535)
        return Unsupported;
    if (!image->isMonochrome())
    {
        // Colour is shown with 8 bits a sample.
        const void* data = image->getOutputData(8, 0, 0);
        if (!data || image->getOutputDataSize(8) < rows * cols * 3)
            return CannotRead;
        cv::Mat rgb(static_cast<int>(rows), static_cast<int>(cols), CV_8UC3, const_cast<void*>(data));
        cv::Mat bgr;
        cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
        pixels = bgr;
        return Ok;
    }
    if (depth <= 0 || depth > 16)
        return Unsupported;
    const int bits = depth;
    const void* data = image->getOutputData(bits, 0, 0);
    if (!data)
        return CannotRead;
    const unsigned long bytesPerSample = bits <= 8 ? 1 : 2;
    if (image->getOutputDataSize(bits) < rows * cols * bytesPerSample)
        return CannotRead;
    const int type = bits <= 8 ? CV_8UC1 : CV_16UC1;
    pixels = cv::Mat(static_cast<int>(rows), static_cast<int>(cols), type, const_cast<void*>(data)).clone();
    return Ok;
}

// Grey samples whose stored values are the ones shown: 16 bits of 16 stored, unsigned, the highest
// the brightest, no rescale or lookup table on the way, kept uncompressed in the order this
// machine reads them. The renderer gives these values back as they are stored, after three copies
// of the frame (its input, its own values, its output) and ours of its output.
bool storedAsShown(DcmDataset* dataset, const Header& h)
{
    if (h.encapsulated || h.samples != 1 || h.bitsAllocated != 16)
        return false;
    const E_TransferSyntax xfer = dataset->getOriginalXfer();
    if (xfer != EXS_LittleEndianExplicit && xfer != EXS_LittleEndianImplicit)
        return false;
    Uint16 stored = 0, high = 0, representation = 1;
    if (dataset->findAndGetUint16(DCM_BitsStored, stored).bad() || stored != 16 ||
        dataset->findAndGetUint16(DCM_HighBit, high).bad() || high != 15 ||
        dataset->findAndGetUint16(DCM_PixelRepresentation, representation).bad() || representation != 0)
        return false;
    OFString photometric;
    if (dataset->findAndGetOFString(DCM_PhotometricInterpretation, photometric).bad() || photometric != "MONOCHROME2")
        return false;
    // A rescale is taken as it is only where it changes nothing.
    Float64 slope = 1.0, intercept = 0.0;
    if ((dataset->tagExists(DCM_RescaleSlope) &&
         (dataset->findAndGetFloat64(DCM_RescaleSlope, slope).bad() || slope != 1.0)) ||
        (dataset->tagExists(DCM_RescaleIntercept) &&
         (dataset->findAndGetFloat64(DCM_RescaleIntercept, intercept).bad() || intercept != 0.0)))
        return false;
    return !dataset->tagExists(DCM_ModalityLUTSequence) && !dataset->tagExists(DCM_PresentationLUTShape) &&
           !dataset->tagExists(DCM_PixelPaddingValue);
}

// The first frame of such samples, read from the file (or the data in memory) straight into the
// picture's buffer.
Status readStored(DcmDataset* dataset, const Header& h, cv::Mat& pixels)
{
    DcmElement* element = nullptr;
    if (dataset->findAndGetElement(DCM_PixelData, element).bad() || !element)
        return CannotRead;
    const qint64 frameBytes = qint64(h.rows) * h.columns * 2;
    ovLargeBuffers::create(pixels, h.rows, h.columns, CV_16UC1);
    DcmFileCache cache;
    if (element->getPartialValue(pixels.data, 0, Uint32(frameBytes), &cache).bad())
    {
        pixels.release();
        return CannotRead;
    }
    return Ok;
}

// The pixels of a file parsed by DCMTK, its header checked first.
Status decode(DcmFileFormat& file, qint64 fileSize, qint64 maxBytes, cv::Mat& pixels)
{
    Header header;
    const Status checked = checkHeader(file, fileSize, maxBytes, header);
    if (checked != Ok)
        return checked;
    if (storedAsShown(file.getDataset(), header))
        return readStored(file.getDataset(), header, pixels);
    if (header.samples == 3 && !header.encapsulated)
        return readColour(file.getDataset(), header, pixels);
    return readThroughRenderer(file, pixels);
}

// A file whose data DCMTK would read more than once from the file: the JPEG decoders read a
// frame's fragments once to learn its colour model and again to decode it, and a deflated data
// set is inflated by the walk and again by DCMTK. Its bytes are read once into memory, and walked
// and parsed from there.
Status readFromMemory(QFile& opened, qint64 maxBytes, cv::Mat& pixels)
{
    const qint64 size = opened.size();
    // The compressed data are weighed against the memory left with the frame they give.
    if (size > maxBytes || size >= qint64(std::numeric_limits<int>::max()))
        return TooLarge;
    QByteArray bytes;
    bytes.resize(int(size));
    if (!opened.seek(0) || opened.read(bytes.data(), size) != size)
        return CannotRead;
    {
        QBuffer held(&bytes);
        if (!held.open(QIODevice::ReadOnly))
            return CannotRead;
        ovDicomStructure::Layout layout;
        const Status walked = walkStructure(held, maxBytes, layout);
        if (walked != Ok)
            return walked;
    }
    DcmFileFormat file;
    {
        DcmInputBufferStream stream;
        stream.setBuffer(bytes.constData(), offile_off_t(bytes.size()));
        stream.setEos();
        file.transferInit();
        const OFCondition parsed = file.read(stream, EXS_Unknown, EGL_noChange, DCM_MaxReadLength);
        file.transferEnd();
        if (parsed.bad())
            return CannotRead;
    }
    // DCMTK holds its own copy of every value now.
    bytes = QByteArray();
    return decode(file, size, maxBytes, pixels);
}
} // namespace

Status read(const QString& path, cv::Mat& pixels, qint64 maxBytes)
{
    // Only a regular file is read, through the descriptor of the one checked: DCMTK opens by name,
    // and a pipe at the name would block it for good. The descriptor stays open while DCMTK may
    // still go back to the file for the pixel data.
    QFile opened;
    if (!ovRegularFile::open(opened, path))
        return CannotRead;
    const QByteArray name = QFile::encodeName(ovRegularFile::descriptorPath(opened));
    registerDecoders();
    try
    {
        // The walk says how the pixel data are kept: a deflated file is walked only up to them
        // here (and whole from memory), a file of compressed frames whole here and again from
        // memory (its tags and lengths, a few KB).
        ovDicomStructure::Layout layout;
        const Status walked = walkStructure(opened, maxBytes, layout, ovDicomStructure::Extent::WholeUnlessDeflated);
        if (walked != Ok)
            return walked;
        if (layout.deflated || layout.encapsulated)
            return readFromMemory(opened, maxBytes, pixels);
        DcmFileFormat file;
        // Large values (the pixel data) stay in the file until a frame is decoded.
        if (file.loadFile(name.constData()).bad())
            return CannotRead;
        return decode(file, opened.size(), maxBytes, pixels);
    }
    catch (const std::bad_alloc&)
    {
        pixels.release();
        return TooLarge;
    }
    catch (const cv::Exception&)
    {
        pixels.release();
        return CannotRead;
    }
}

QString refusal(Status status)
{
    switch (status)
    {
    case Ok:
        break;
    case CannotRead:
        return QCoreApplication::translate("ovDicomFile",
                                           "the file is damaged: its DICOM data are cut short or do not hold the "
                                           "picture its header describes");
    case Unsupported:
        return QCoreApplication::translate("ovDicomFile", "its DICOM pixel data are of a kind that is not supported");
    case TooLarge:
        return QCoreApplication::translate("ovDicomFile", "its picture is too large for the memory left");
    case TooDeep:
        return QCoreApplication::translate("ovDicomFile",
                                           "the file is damaged: its DICOM data nest deeper, or hold more parts, "
                                           "than any picture file does");
    case MissingData:
        return ovPictureCheck::describe(ovPictureCheck::Damage::MissingData);
    case CorruptData:
        return ovPictureCheck::describe(ovPictureCheck::Damage::CorruptData);
    case TooMuchWork:
        return QCoreApplication::translate("ovDicomFile",
                                           "the file is damaged: its DICOM pixel data claim more frames, or are "
                                           "split into more fragments, than any picture has");
    case ShortTable:
        return QCoreApplication::translate("ovDicomFile",
                                           "the file is damaged: its colour palette holds fewer entries than it "
                                           "claims");
    case TooManyScans:
        return ovPictureCheck::describe(ovPictureCheck::Damage::TooMuchWork);
    }
    return QString();
}

namespace {
quint16 littleEndian16(const uchar* p)
{
    return quint16(p[0] | (p[1] << 8));
}

quint32 littleEndian32(const uchar* p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// The value representations of the standard: an explicit-VR element names one of them.
bool isValueRepresentation(const uchar* vr)
{
    static const char* const known[] = {"AE", "AS", "AT", "CS", "DA", "DS", "DT", "FL", "FD", "IS", "LO", "LT",
                                        "OB", "OD", "OF", "OL", "OV", "OW", "PN", "SH", "SL", "SQ", "SS", "ST",
                                        "SV", "TM", "UC", "UI", "UL", "UN", "UR", "US", "UT", "UV"};
    for (const char* v : known)
        if (vr[0] == uchar(v[0]) && vr[1] == uchar(v[1]))
            return true;
    return false;
}

bool hasLongLength(const uchar* vr)
{
    static const char* const longOnes[] = {"OB", "OD", "OF", "OL", "OV", "OW", "SQ",
                                           "SV", "UC", "UN", "UR", "UT", "UV"};
    for (const char* v : longOnes)
        if (vr[0] == uchar(v[0]) && vr[1] == uchar(v[1]))
            return true;
    return false;
}
} // namespace

bool looksLikeDicom(const QByteArray& head)
{
    if (head.size() >= 132 && std::memcmp(head.constData() + 128, "DICM", 4) == 0)
        return true;
    // A data set without preamble starts with its lowest element: the meta header's group 0002
    // or the identifying group 0008, written little-endian (the only byte order DCMTK takes
    // without a meta header to say otherwise). Its value is a short text or number.
    if (head.size() < 12)
        return false;
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    const quint16 group = littleEndian16(p);
    const quint16 element = littleEndian16(p + 2);
    if ((group != 0x0002 && group != 0x0008) || element >= 0x2000)
        return false;
    constexpr quint32 kPlausibleLength = 1u << 16;
    if (isValueRepresentation(p + 4))
    {
        if (hasLongLength(p + 4))
            return p[6] == 0 && p[7] == 0 &&
                   (littleEndian32(p + 8) < kPlausibleLength || littleEndian32(p + 8) == 0xFFFFFFFFu);
        return true; // a two-byte length: any value fits in a file
    }
    const quint32 length = littleEndian32(p + 4);
    return length < kPlausibleLength || (length == 0xFFFFFFFFu && group == 0x0008);
}

Status readSize(QFile& opened, int& width, int& height, int& channels, int& bytesPerSample, qint64* workingBytes)
{
    if (workingBytes)
        *workingBytes = 0;
    const QString path = ovRegularFile::descriptorPath(opened);
    if (path.isEmpty())
        return CannotRead;
    registerDecoders();
    // Up to the pixel data, as far as DCMTK parses below: the file's whole structure is walked by
    // the reader of its pixels, and a deflated file's data are not inflated twice.
    ovDicomStructure::Layout layout;
    const Status walked = walkStructure(opened, kMaxInflatedBytes, layout, ovDicomStructure::Extent::UpToPixelData);
    if (walked == TooLarge && layout.deflated)
    {
        // Inflated past any bound before its pixels: what its reading would hold is weighed as
        // that bound, and refused for memory with the size it names.
        width = layout.columns;
        height = layout.rows;
        channels = layout.samplesPerPixel > 1 ? 3 : 1;
        bytesPerSample = layout.samplesPerPixel <= 1 && layout.bitsAllocated > 8 ? 2 : 1;
        if (workingBytes)
            *workingBytes = kMaxInflatedBytes + 1;
        return width > 0 && height > 0 ? Ok : TooLarge;
    }
    if (walked != Ok)
        return walked;
    if (!layout.hasPixelData)
        return CannotRead;
    if (layout.deflated)
    {
        // DCMTK cannot leave a deflated value in the file: it would inflate every element before
        // the pixels into memory to say what the walk has seen already.
        if (layout.rows <= 0 || layout.columns <= 0)
            return CannotRead;
        width = layout.columns;
        height = layout.rows;
        channels = layout.samplesPerPixel > 1 ? 3 : 1;
        bytesPerSample = layout.samplesPerPixel <= 1 && layout.bitsAllocated > 8 ? 2 : 1;
        if (workingBytes)
            *workingBytes = std::max<qint64>(0, layout.pixelDataAt);
        return Ok;
    }
    try
    {
        DcmFileFormat file;
        // Up to the pixel data only: that is all the header says, and large values before it
        // stay in the file.
        if (file.loadFileUntilTag(QFile::encodeName(path).constData(), EXS_Unknown, EGL_noChange, DCM_MaxReadLength,
                                  ERM_autoDetect, DCM_PixelData)
                .bad())
            return CannotRead;
        DcmDataset* dataset = file.getDataset();
        Uint16 rows = 0, columns = 0, samples = 1, bitsAllocated = 0;
        if (!dataset || dataset->findAndGetUint16(DCM_Rows, rows).bad() ||
            dataset->findAndGetUint16(DCM_Columns, columns).bad())
            return CannotRead;
        dataset->findAndGetUint16(DCM_SamplesPerPixel, samples);
        dataset->findAndGetUint16(DCM_BitsAllocated, bitsAllocated);
        if (rows == 0 || columns == 0)
            return CannotRead;
        Sint32 frames = 1;
        if (dataset->findAndGetSint32(DCM_NumberOfFrames, frames).good() && frames > kMaxFrames)
            return TooMuchWork;
        if (const Status palette = checkPalette(dataset); palette != Ok)
            return palette;
        // Uncompressed pixels are all in the pixel data element, whose length the walk read: a
        // frame longer than it is a claim the file cannot hold, never a size to weigh.
        const qint64 frameBytes = (qint64(rows) * columns * std::max<Uint16>(samples, 1) * bitsAllocated + 7) / 8;
        if (!layout.encapsulated && frameBytes > layout.pixelLength)
            return CannotRead;
        width = columns;
        height = rows;
        channels = samples == 1 ? 1 : 3;
        bytesPerSample = samples == 1 && bitsAllocated > 8 ? 2 : 1;
        return Ok;
    }
    catch (const std::exception&)
    {
        return CannotRead;
    }
}

QString statusText(Status status)
{
    switch (status)
    {
    case Ok:
        return QStringLiteral("read");
    case CannotRead:
        return QStringLiteral("damaged or not DICOM");
    case Unsupported:
        return QStringLiteral("unsupported pixel data");
    case TooLarge:
        return QStringLiteral("too large for the memory left");
    case TooDeep:
        return QStringLiteral("nested too deeply");
    case MissingData:
        return QStringLiteral("compressed data missing");
    case CorruptData:
        return QStringLiteral("compressed data corrupt");
    case TooMuchWork:
        return QStringLiteral("too many frames or fragments");
    case ShortTable:
        return QStringLiteral("palette shorter than it claims");
    case TooManyScans:
        return QStringLiteral("too many JPEG scans");
    }
    return QString();
}
} // namespace ovDicomFile
