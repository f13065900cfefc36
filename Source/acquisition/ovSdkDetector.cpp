/*
 * Drives a detector through two libraries loaded at run time. Preparation uses the enumeration
 * library to find and prepare one device, then loads the acquisition library, binds its functions
 * into a table and reads the image sizes. Acquisition and calibration each hold a nonzero handle
 * from start to close, and their progress arrives through free callback functions that decode a
 * raw record and pass an event to the stored sink. A successful prepare has to come before a stage
 * is started or an image is cut.
 */
#include "acquisition/ovSdkDetector.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {
using IntFn = int (*)();
using EnumFn = int (*)(int, void*);
using ErrTextFn = int (*)(int, char16_t*);
using PrepareFn = int (*)(void*);
using LogOpenFn = int (*)(const char16_t*, int, const char16_t*);
using TextFn = int (*)(const char16_t*);
using ProfStrFn = const char16_t* (*)(const char16_t*, const char16_t*);
using DimFn = int (*)(int32_t*, int32_t*);
using Callback = void (*)(void*);
using ConnectFn = uint32_t (*)(int, Callback, void*, uint16_t*, int);
using HandleFn = int (*)(uint32_t);
using ProcessFn = uint32_t (*)(uint32_t, Callback, void*, uint16_t*);
using CutFn = int (*)(uint16_t*, uint16_t*);

// The device record the enumeration library fills.
constexpr int kRecordSize = 1224;
constexpr int kStatusOffset = 4;
// The directory is read as up to 192 UTF-16 units, 384 bytes, which from 840 ends exactly at the
// record size of 1224.
constexpr int kCalDirOffset = 840;

// The result owns its characters, so a pointer from c_str() on a temporary is valid only until the
// end of the calling expression.
std::u16string wide(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

// Stops at the terminator or after maxUnits, so a completely filled field without a terminator is
// not read past its end.
QString fromWide(const char16_t* text, int maxUnits)
{
    int n = 0;
    while (n < maxUnits && text[n])
        ++n;
    return QString::fromUtf16(text, n);
}

// Offsets are in bytes. memcpy reads the value whatever its alignment and without breaking the
// aliasing rules.
int32_t readInt(const void* record, int offset)
{
    int32_t value = 0;
    std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof(value));
    return value;
}

void clearWord(void* record, int offset)
{
    const int32_t zero = 0;
    std::memcpy(static_cast<char*>(record) + offset, &zero, sizeof(zero));
}

// Copies as many bytes as a pointer has on the platform. Offset 556, used for calibration, is not
// a multiple of 8, so a direct 64-bit load there could be misaligned.
void* readPointer(const void* record, int offset)
{
    void* pointer = nullptr;
    std::memcpy(&pointer, static_cast<const char*>(record) + offset, sizeof(pointer));
    return pointer;
}
} // namespace

// Pointers into the loaded acquisition library, null until bound. They are valid only while that
// library stays loaded. The type is defined ahead of the constructor and destructor because the
// unique_ptr needs it complete there.
struct ovSdkDetector::Api
{
    IntFn isUnicode = nullptr;
    LogOpenFn logOpen = nullptr;
    TextFn logMsg = nullptr;
    IntFn logClose = nullptr;
    TextFn setCalibrationDirectory = nullptr;
    TextFn profSetSection = nullptr;
    ProfStrFn profGetStr = nullptr;
    DimFn frameDim = nullptr;
    DimFn imageDim = nullptr;
    ConnectFn connect = nullptr;
    HandleFn startFrame = nullptr;
    HandleFn acqAbort = nullptr;
    HandleFn acqClose = nullptr;
    ProcessFn process = nullptr;
    CutFn cutImage = nullptr;
    HandleFn calAbort = nullptr;
    HandleFn calClose = nullptr;
};

// Recovers the detector from the pointer in the record, since a plain function has no object of
// its own. The sink runs inside the library's call, on whichever thread makes it, and the library
// waits until it returns.
void sdkAcquisitionCallback(void* record)
{
    auto* detector = static_cast<ovSdkDetector*>(readPointer(record, 552));
    if (!detector || !detector->m_acquisitionSink)
        return;
    ovDetectorEvent event;
    event.kind = readInt(record, 4);
    event.status = readInt(record, 8);
    event.progress = readInt(record, 544);
    event.text = fromWide(reinterpret_cast<const char16_t*>(static_cast<const char*>(record) + 16), 260);
    // Zeroes a word in the library's own record before the sink runs. With the progress status,
    // 100 leaves the word alone and 101 clears it; a kind of 2 or more clears it whatever the
    // progress.
    if (event.kind >= 2 || (event.status == ovDetector::kStatusProgress && event.progress > 100))
        clearWord(record, 548);
    detector->m_acquisitionSink(event);
}

// The calibration record is laid out differently from the acquisition one: the text starts at 12
// instead of 16, progress is at 540, the word to clear at 552 and the detector pointer at 556. The
// offsets of the two callbacks must not be shared.
void sdkCalibrationCallback(void* record)
{
    auto* detector = static_cast<ovSdkDetector*>(readPointer(record, 556));
    if (!detector || !detector->m_calibrationSink)
        return;
    ovDetectorEvent event;
    event.kind = readInt(record, 4);
    event.status = readInt(record, 8);
    event.progress = readInt(record, 540);
    event.text = fromWide(reinterpret_cast<const char16_t*>(static_cast<const char*>(record) + 12), 260);
    if (event.kind >= 2 || (event.status == ovDetector::kStatusProgress && event.progress > 100))
        clearWord(record, 552);
    detector->m_calibrationSink(event);
}

ovSdkDetector::ovSdkDetector() : m_api(new Api) {}

ovSdkDetector::~ovSdkDetector()
{
    if (m_library.isLoaded())
    {
        // The log has to be closed before unloading, because the function pointer leads into the
        // library's code.
        if (m_api->logClose)
            m_api->logClose();
        m_library.unload();
    }
}

// For "VADAV" it looks for libVADAV.so first and then VADAV.so. The result is an absolute path, so
// loading does not fall back on the system's library search.
QString ovSdkDetector::libraryInProgramFolder(const QString& baseName)
{
    if (baseName.isEmpty() || baseName.contains(QLatin1Char('/')) || baseName.contains(QLatin1Char('\\')) ||
        baseName.contains(QLatin1String("..")))
        return QString();
    const QDir folder(QCoreApplication::applicationDirPath());
    for (const QString& name : {QStringLiteral("lib%1.so").arg(baseName), QStringLiteral("%1.so").arg(baseName)})
    {
        const QFileInfo file(folder.filePath(name));
        // A link could lead out of the program's folder: only the file itself counts.
        if (file.isFile() && !file.isSymLink())
            return file.absoluteFilePath();
    }
    return QString();
}

// Checks only that both files exist and loads nothing, so prepare can still fail afterwards.
bool ovSdkDetector::isInstalled()
{
    return !libraryInProgramFolder(QLatin1String(kEnumLibrary)).isEmpty() &&
           !libraryInProgramFolder(QLatin1String(kAcquisitionLibrary)).isEmpty();
}

// Holds more names than the function table uses: VD_DialogH, for instance, is required but not
// bound. The list is built on the first call and shared after that.
const QStringList& ovSdkDetector::acquisitionFunctions()
{
    static const QStringList names = {"VD_IsUnicode",
                                      "VD_DialogH",
                                      "VD_LogOpen",
                                      "VD_LogMsg",
                                      "VD_LogClose",
                                      "VD_LogFlush",
                                      "VD_GetHomeDirectory",
                                      "VD_IniProfSetSection",
                                      "VD_IniProfGetStr",
                                      "VD_IntParam",
                                      "VD_StrParam",
                                      "VDACQ_SetFrameDim",
                                      "VDACQ_GetFrameDim",
                                      "VDACQ_Connect",
                                      "VDACQ_SendCommand",
                                      "VDACQ_SendCommandParam",
                                      "VDACQ_StartFrame",
                                      "VDACQ_VendorCommand",
                                      "VDACQ_Abort",
                                      "VDACQ_Close",
                                      "VDACQ_GetDetectorAddr",
                                      "VDACQ_SetDetectorAddr",
                                      "VDACQ_SetFGRec",
                                      "VDACQ_GetFGRec",
                                      "VDACQ_GetFGFrameNum",
                                      "VDACQ_FGFreeze",
                                      "VDACQ_GetDetectorInfo",
                                      "VDACQ_SetDetectorInfo",
                                      "VDC_GetImageDim",
                                      "VDC_CutImage",
                                      "VDC_Process",
                                      "VDC_Abort",
                                      "VDC_Close",
                                      "VDC_GetCalibrationDirectory",
                                      "VDC_SetCalibrationDirectory",
                                      "VDC_GetImgCutParams",
                                      "VDC_SetImgCutParams",
                                      "VDIP_Process",
                                      "VDIP_Abort",
                                      "VDIP_Close",
                                      "VD_Set_Acquisition",
                                      "VD_Set_Calibration",
                                      "VD_Set_ImgProcess",
                                      "VD_GetImage",
                                      "VD_GetImageA",
                                      "VD_GetImageSP",
                                      "VD_GetImageCancel"};
    return names;
}

bool ovSdkDetector::loadAcquisitionLibrary()
{
    // Starts afresh on every call. The table is cleared along with the unload, so that no pointer
    // into the old library remains.
    if (m_library.isLoaded())
        m_library.unload();
    *m_api = Api();
    const QString path = libraryInProgramFolder(QLatin1String(kAcquisitionLibrary));
    if (path.isEmpty())
    {
        m_loadError = QStringLiteral("%1\nnot installed in %2")
                          .arg(QLatin1String(kAcquisitionLibrary), QCoreApplication::applicationDirPath());
        return false;
    }
    m_library.setFileName(path);
    if (!m_library.load())
    {
        m_loadError = path + QLatin1Char('\n') + m_library.errorString();
        return false;
    }
    // Checking the whole list before binding means that the bound names, which are all in it,
    // resolve to non-null pointers. The first missing name ends the load and is reported.
    for (const QString& name : acquisitionFunctions())
        if (!m_library.resolve(name.toLatin1().constData()))
        {
            m_loadError = QStringLiteral("Can't find exported procedure \"%1\"").arg(name);
            m_library.unload();
            return false;
        }
    // Takes the function type from the table field. The compiler cannot compare it with the
    // library's real signature, so a wrong field type would show only when the function is called.
    auto bind = [this](auto& slot, const char* name) {
        slot = reinterpret_cast<std::decay_t<decltype(slot)>>(m_library.resolve(name));
    };
    bind(m_api->isUnicode, "VD_IsUnicode");
    bind(m_api->logOpen, "VD_LogOpen");
    bind(m_api->logMsg, "VD_LogMsg");
    bind(m_api->logClose, "VD_LogClose");
    bind(m_api->setCalibrationDirectory, "VDC_SetCalibrationDirectory");
    bind(m_api->profSetSection, "VD_IniProfSetSection");
    bind(m_api->profGetStr, "VD_IniProfGetStr");
    bind(m_api->frameDim, "VDACQ_GetFrameDim");
    bind(m_api->imageDim, "VDC_GetImageDim");
    bind(m_api->connect, "VDACQ_Connect");
    bind(m_api->startFrame, "VDACQ_StartFrame");
    bind(m_api->acqAbort, "VDACQ_Abort");
    bind(m_api->acqClose, "VDACQ_Close");
    bind(m_api->process, "VDC_Process");
    bind(m_api->cutImage, "VDC_CutImage");
    bind(m_api->calAbort, "VDC_Abort");
    bind(m_api->calClose, "VDC_Close");
    // Asked before any text is passed, because the strings in this class go to the library as
    // UTF-16.
    if (m_api->isUnicode() != 1)
    {
        m_loadError = QStringLiteral("UNICODE/MBCS does not match");
        m_library.unload();
        return false;
    }
    return true;
}

// Returns a positive code on success and zero or a negative code on failure. Load failures and
// enumeration codes fill error; when the library's prepare function refuses the device, 0 is
// returned and error is left as it was.
int ovSdkDetector::prepare(QString& error)
{
    m_loadError.clear();
    const QString enumPath = libraryInProgramFolder(QLatin1String(kEnumLibrary));
    if (enumPath.isEmpty())
    {
        m_loadError = QStringLiteral("%1\nnot installed in %2")
                          .arg(QLatin1String(kEnumLibrary), QCoreApplication::applicationDirPath());
        error = m_loadError;
        return 0;
    }
    // Destroying a QLibrary does not unload it, so the enumeration library stays in memory after
    // this local object is gone.
    QLibrary enumLibrary(enumPath);
    if (!enumLibrary.load())
    {
        m_loadError = enumPath + QLatin1Char('\n') + enumLibrary.errorString();
        error = m_loadError;
        return 0;
    }
    auto isUnicode = reinterpret_cast<IntFn>(enumLibrary.resolve("VDEIOra_IsUnicode"));
    auto enumerate = reinterpret_cast<EnumFn>(enumLibrary.resolve("VDEIOra_EnumConnected"));
    auto prepareFn = reinterpret_cast<PrepareFn>(enumLibrary.resolve("VDEIOra_Prepare"));
    auto errText = reinterpret_cast<ErrTextFn>(enumLibrary.resolve("VDEIOra_GetErrMsgText"));
    // Picks the first function that did not resolve. The test below relies on it to skip the
    // isUnicode call when a pointer is missing.
    const char* missing = !isUnicode   ? "VDEIOra_IsUnicode"
                          : !enumerate ? "VDEIOra_EnumConnected"
                          : !prepareFn ? "VDEIOra_Prepare"
                          : !errText   ? "VDEIOra_GetErrMsgText"
                                       : nullptr;
    if (missing || isUnicode() != 1)
    {
        m_loadError = missing ? QStringLiteral("Can't find exported function \"%1\"").arg(QLatin1String(missing))
                              : QStringLiteral("UNICODE/MBCS does not match");
        error = m_loadError;
        return 0;
    }
    // Zeroed so that fields the library leaves unfilled read as 0 or as empty text.
    alignas(8) char record[kRecordSize] = {};
    const int n = enumerate(2, record);
    // More than one device counts as an error: n = 2 gives -2. For n = 1 the record's status
    // decides: -5 makes the code -5, 0 makes it 0, and 3 leaves it at 1.
    int code = n > 1 ? -2 : n;
    if (code >= 0 && readInt(record, kStatusOffset) <= 0)
        code = readInt(record, kStatusOffset);
    if (code <= 0)
    {
        char16_t text[260] = {};
        errText(code, text);
        error = fromWide(text, 260);
        return code;
    }
    // The record's library path is data: the acquisition library always comes from the
    // program's folder, whatever the record names.
    if (prepareFn(record) <= 0)
        return 0;
    if (!loadAcquisitionLibrary())
    {
        error = m_loadError;
        return 0;
    }
    const std::u16string home = wide(QCoreApplication::applicationDirPath());
    m_api->logOpen(home.c_str(), 10, u"/EU");
    const QString calDir = fromWide(reinterpret_cast<const char16_t*>(record + kCalDirOffset), 192);
    // With no directory in the record the call is skipped and the library keeps its own setting.
    if (!calDir.isEmpty())
        m_api->setCalibrationDirectory(wide(calDir).c_str());
    // Starting from zero gives 0 x 0 sizes if the library writes nothing.
    int32_t fw = 0, fh = 0, iw = 0, ih = 0;
    m_api->frameDim(&fw, &fh);
    m_api->imageDim(&iw, &ih);
    m_frame = QSize(fw, fh);
    m_image = QSize(iw, ih);
    return code;
}

// The section is selected on each call because the lookup itself takes only a key and a default.
// The result is empty before the library is loaded and is cut at 260 units.
QString ovSdkDetector::profileText(const QString& key)
{
    if (!m_library.isLoaded())
        return QString();
    m_api->profSetSection(u"Capture application");
    const char16_t* text = m_api->profGetStr(wide(key).c_str(), u"");
    return text ? fromWide(text, 260) : QString();
}

// Cached by the last successful prepare; before that it is an invalid QSize of -1 x -1. A later
// failed prepare leaves the old value.
QSize ovSdkDetector::frameSize() const
{
    return m_frame;
}

QSize ovSdkDetector::imageSize() const
{
    return m_image;
}

bool ovSdkDetector::startAcquisition(uint16_t* frame, const EventSink& sink)
{
    // Stored before connecting, since an event may arrive while connect is still running and would
    // be dropped without a sink.
    m_acquisitionSink = sink;
    // The library gets the caller's buffer itself, not a copy, so the caller has to keep it alive
    // during the acquisition. A handle of 0 means that the connection failed.
    m_acquisition = m_api->connect ? m_api->connect(1, &sdkAcquisitionCallback, this, frame, 0) : 0;
    if (!m_acquisition)
        return false;
    m_api->startFrame(m_acquisition);
    return true;
}

// Keeps the handle, so closeAcquisition is still needed afterwards.
void ovSdkDetector::abortAcquisition()
{
    if (m_acquisition)
        m_api->acqAbort(m_acquisition);
}

void ovSdkDetector::closeAcquisition()
{
    if (m_acquisition)
        m_api->acqClose(m_acquisition);
    // A zero handle turns a repeated close or a late abort into a no-op.
    m_acquisition = 0;
}

// One library call both opens and starts the calibration, so there is no separate start step as in
// startAcquisition. The sink is again set first and the buffer remains the caller's.
bool ovSdkDetector::startCalibration(unsigned mode, uint16_t* frame, const EventSink& sink)
{
    m_calibrationSink = sink;
    m_calibration = m_api->process ? m_api->process(mode, &sdkCalibrationCallback, this, frame) : 0;
    return m_calibration != 0;
}

// As with acquisition, the handle survives an abort and is given up only in closeCalibration.
void ovSdkDetector::abortCalibration()
{
    if (m_calibration)
        m_api->calAbort(m_calibration);
}

void ovSdkDetector::closeCalibration()
{
    if (m_calibration)
        m_api->calClose(m_calibration);
    m_calibration = 0;
}

// The cast is needed because the library's function type takes a non-const pointer. No sizes are
// passed, so the caller must provide buffers large enough for the library's frame and image
// dimensions. The function pointer is used without a test, which makes a successful prepare a
// precondition.
void ovSdkDetector::cutImage(const uint16_t* frame, uint16_t* image)
{
    m_api->cutImage(const_cast<uint16_t*>(frame), image);
}

// Does nothing while the library is not loaded, so callers can log before or after a failed
// prepare without checking.
void ovSdkDetector::log(const QString& text)
{
    if (m_library.isLoaded() && m_api->logMsg)
        m_api->logMsg(wide(text).c_str());
}
