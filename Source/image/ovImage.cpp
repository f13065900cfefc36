#include "image/ovImage.h"
#include "image/ovImageFileStamp.h"

#include "image/ovVoid.h"
#include "mtbase/ovMTBase.h"

#include <QPointer>

#include <QCoreApplication>
#include <QDateTime>
#include <QDomAttr>
#include <QFile>
#include <QFileInfo>
#include <QUndoStack>
#include <algorithm>
#include <cmath>
#include <functional>
#include <new>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "base/ovLog.h"
#include "base/ovThreadAffinity.h"
#include "base/ovUnitNames.h"
#include "image/ovImageHeader.h"
#include "image/ovImageRendering.h"
#include "image/ovMemoryManager.h"
#include "image/ovPictureCheck.h"
#include "image/ovPictureReader.h"
#include "image/ovPixmapItem_Image.h"
#include "platform/ovRegularFile.h"
#include "platform/ovTrace.h"

namespace {
// Pixels of a QImage as the document keeps them; empty for formats it does not take.
cv::Mat matFromQImage(const QImage& image)
{
    switch (image.format())
    {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32: {
        cv::Mat view(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                     static_cast<size_t>(image.bytesPerLine()));
        return view.clone();
    }
    case QImage::Format_RGB888: {
        const QImage swapped = image.rgbSwapped();
        cv::Mat view(swapped.height(), swapped.width(), CV_8UC3, const_cast<uchar*>(swapped.constBits()),
                     static_cast<size_t>(swapped.bytesPerLine()));
        return view.clone();
    }
    case QImage::Format_Indexed8: {
        cv::Mat view(image.height(), image.width(), CV_8UC1, const_cast<uchar*>(image.constBits()),
                     static_cast<size_t>(image.bytesPerLine()));
        return view.clone();
    }
    default:
        qCDebug(ovTrace) << "Unknow Image Format: " << static_cast<int>(image.format());
        return cv::Mat();
    }
}

QString shortNumber(double v)
{
    return QString::number(v);
}

bool isLengthUnit(const QString& unit)
{
    static const QStringList units = {QStringLiteral("nanometer"),  QStringLiteral("micrometer"),
                                      QStringLiteral("millimeter"), QStringLiteral("centimeter"),
                                      QStringLiteral("meter"),      QStringLiteral("inch")};
    return units.contains(unit);
}

// Length of one unit in nanometres; the conversion goes through it in the order of
// operations the tables of the system use (divide by the larger step, then by 2.54).
double convertLength(double b, const QString& from, const QString& to)
{
    // Metric exponents in powers of ten of a nanometre.
    auto metricPower = [](const QString& u) -> int {
        if (u == QLatin1String("nanometer"))
            return 0;
        if (u == QLatin1String("micrometer"))
            return 3;
        if (u == QLatin1String("millimeter"))
            return 6;
        if (u == QLatin1String("centimeter"))
            return 7;
        if (u == QLatin1String("meter"))
            return 9;
        return -1;
    };
    if (from == to)
        return b;
    if (to == QLatin1String("inch"))
    {
        // to centimetres first, then / 2.54
        const int p = metricPower(from);
        const int diff = p - 7;
        double cm = b;
        if (diff > 0)
            cm = b * std::pow(10.0, diff);
        else if (diff < 0)
            cm = b / std::pow(10.0, -diff);
        return cm / 2.54;
    }
    if (from == QLatin1String("inch"))
    {
        const double cm = b * 2.54;
        const int diff = 7 - metricPower(to);
        if (diff > 0)
            return cm * std::pow(10.0, diff);
        if (diff < 0)
            return cm / std::pow(10.0, -diff);
        return cm;
    }
    const int diff = metricPower(from) - metricPower(to);
    if (diff > 0)
        return b * std::pow(10.0, diff);
    return b / std::pow(10.0, -diff);
}
// Reads the header of an image's file unless it was read for the file as it is now.
void readHeaderOnce(QObject* image, const QString& path, ovImageHeader& header);
// Kept as a property of the image that no file of it carries (a leading "_").
constexpr char kFileReadStamp[] = "_FileReadStamp";
// The file's size and time when its header was read.
constexpr char kHeaderStamp[] = "_HeaderStamp";
} // namespace

// --- construction

void ovImage::commonInit(const QString& path)
{
    m_fullPath = path;
    m_undoStack = new QUndoStack();
    m_undoStack2 = new QUndoStack();
    m_registration = cv::Mat::eye(2, 3, CV_64F);
    m_fileName = QFileInfo(path).fileName();
    m_name = m_fileName;
    m_folder = path.left(path.size() - m_fileName.size());
    setProperty("VTYPE", QStringLiteral("VIMAGE"));
    setProperty("_bUpdateSceneSize", true);
    setProperty("ImageType", QFileInfo(path).suffix());
}

ovImage::ovImage(const cv::Mat& pixels, const QString& name) : QObject(nullptr)
{
    ovAssertWindowThread("a picture made off the window's thread");
    commonInit(name);
    m_original = pixels;
    if (!m_original.empty())
        initDisplay();
}

ovImage::ovImage(const QImage& image) : QObject(nullptr)
{
    ovAssertWindowThread("a picture made off the window's thread");
    commonInit(QString());
    m_original = matFromQImage(image);
    initDisplay();
}

ovImage::ovImage(const QString& path) : QObject(nullptr)
{
    ovAssertWindowThread("a picture made off the window's thread");
    commonInit(path);
    if (!path.isEmpty())
    {
        ovImageFileStamp::note(this);
        readHeaderOnce(this, path, m_fileHeader);
    }
}

ovImage::ovImage(const QString& path, const ovImageHeader& header, const QVariantList& stamp) : QObject(nullptr)
{
    commonInit(path);
    m_fileHeader = header;
    setProperty(kFileReadStamp, stamp);
    setProperty(kHeaderStamp, stamp);
}

ovImage::ovImage(const ovImage* source, QRect region) : QObject(nullptr)
{
    ovAssertWindowThread("a picture made off the window's thread");
    m_undoStack = new QUndoStack();
    m_undoStack2 = new QUndoStack();
    m_registration = cv::Mat::eye(2, 3, CV_64F);
    if (!source)
        return;
    const bool valid = region.left() <= region.right() && region.top() <= region.bottom();

    QImage display;
    if (source->m_pixmapItem)
        display = source->m_pixmapItem->pixmap().toImage();
    if (valid && !display.isNull())
        display = display.copy(region);
    m_pixmapItem = new ovPixmapItem_Image(QPixmap::fromImage(display, Qt::ColorOnly));

    m_scenePosX = source->m_scenePosX;
    m_scenePosY = source->m_scenePosY;
    m_scaled = source->m_scaled;
    m_fullPath = source->m_fullPath;
    m_name = source->m_name;
    m_calibrated = source->m_calibrated;
    m_caliSource = source->m_caliSource;
    m_caliTarget = source->m_caliTarget;
    m_caliSourceValue = source->m_caliSourceValue;
    m_caliTargetValue = source->m_caliTargetValue;
    m_inspected = source->m_inspected;
    m_ng = source->m_ng;
    m_useRegistration = source->m_useRegistration;

    if (!source->m_original.empty())
    {
        if (valid)
        {
            const cv::Rect wanted(region.left(), region.top(), region.right() - region.left() + 1,
                                  region.bottom() - region.top() + 1);
            // A region reaching past the pixels is cut to them rather than read out of bounds.
            const cv::Rect inside = wanted & cv::Rect(0, 0, source->m_original.cols, source->m_original.rows);
            if (inside.area() > 0)
                m_original = source->m_original(inside).clone();
        }
        else
        {
            m_original = source->m_original.clone();
        }
    }
    for (const QByteArray& key : source->dynamicPropertyNames())
        setProperty(key.constData(), source->property(key.constData()));
    m_templateState = source->m_templateState;
    setProperty("VTYPE", QStringLiteral("VIMAGE"));
}

ovImage::~ovImage()
{
    // Its undo stacks, tools and scene items belong to the window's thread: a worker that let the
    // last hold on a picture go would destroy them beside the window that still reads them.
    ovAssertOwnerThread(this, "a picture destroyed off its own thread");
    // Measurement-tool ownership: the tools (and their voids) are deleted here, in list order,
    // before the pixmap item that is their parent item. A tool drawn as part of another one is
    // deleted with its parent item, so the list is walked through guarded pointers.
    {
        QList<QPointer<ovMTBase>> tools;
        for (ovMTBase* tool : qAsConst(m_tools))
            tools.append(tool);
        m_tools.clear();
        for (const QPointer<ovMTBase>& tool : qAsConst(tools))
            delete tool.data();
    }

    delete m_pixmapItem;
    m_pixmapItem = nullptr;
    m_undoStack->clear();
    m_undoStack2->clear();
    m_original.release();
    m_mat8.release();
    m_display.release();
    m_registration.release();
    m_defectImage = QImage();
    delete m_undoStack;
    delete m_undoStack2;
}

void ovImage::setSourceFile(const QString& path)
{
    const QFileInfo info(path);
    m_fullPath = info.absoluteFilePath();
    m_fileName = info.fileName();
    // The folder keeps its closing "/" as for images built from a path.
    m_folder = m_fullPath.left(m_fullPath.size() - m_fileName.size());
    ovImageFileStamp::note(this);
}

namespace {
QVariantList stampOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {qint64(-1), qint64(0)};
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

// The header of an image's file is read once for the file as it is: the stamp is taken before
// the read, so a file replaced meanwhile differs from it and is read again the next time.
void readHeaderOnce(QObject* image, const QString& path, ovImageHeader& header)
{
    const QVariantList stamp = stampOf(path);
    if (header.isValid() && image->property(kHeaderStamp).toList() == stamp && stamp.at(0).toLongLong() >= 0)
        return;
    // Read through the one reader, which keeps the file open for the decoding that follows.
    header = ovPictureReader::readHeader(path);
    image->setProperty(kHeaderStamp, stamp);
}
} // namespace

void ovImageFileStamp::note(ovImage* image)
{
    // Taken before the read: a file replaced while it is read counts as changed afterwards.
    if (image && !image->fullPath().isEmpty())
        image->setProperty(kFileReadStamp, stampOf(image->fullPath()));
}

QVariantList ovImageFileStamp::of(const QString& path)
{
    return stampOf(path);
}

bool ovImageFileStamp::changedSinceRead(const ovImage* image)
{
    if (!image || image->fullPath().isEmpty())
        return false;
    const QVariant noted = image->property(kFileReadStamp);
    if (!noted.isValid())
        return false;
    const QVariantList now = stampOf(image->fullPath());
    // A file that is gone holds nothing newer to read.
    if (now.at(0).toLongLong() < 0)
        return false;
    return now != noted.toList();
}

QString ovImage::imageTypeText() const
{
    return property("ImageType").toString();
}

void ovImage::setImageTypeText(const QString& suffix)
{
    setProperty("ImageType", suffix);
}

void ovImage::setDefectImage(const QImage& mask)
{
    m_defectImage = mask;
    emit sigDefectAreaChanged();
}

void ovImage::setRegistration(const cv::Mat& matrix, bool valid)
{
    m_registration = matrix.clone();
    m_registrationValid = valid;
}

void ovImage::keepOriginal(const cv::Mat& pixels)
{
    if (pixels.empty())
        return;
    m_keptOriginal = pixels;
    m_movedFromOriginal = false;
}

void ovImage::dropKeptOriginal()
{
    m_keptOriginal.release();
    m_movedFromOriginal = false;
}

void ovImage::markAsTemplate()
{
    m_kind = KindTemplate;
    setProperty("INVIEW", 0);
}

// --- pixels and display

QString ovImage::emptyOrUnreadable(const QString& path)
{
    // A loop of links has no size to tell: it is told as what it is, as every road tells it.
    if (ovRegularFile::check(path) == ovRegularFile::Error::LinkLoop)
        return tr("it is a link that leads back to itself");
    return QFileInfo(path).size() == 0 ? tr("the file is empty") : tr("its pixels cannot be read");
}

cv::Mat ovImage::readPictureFile(const QString& path, qint64 maxPixelBytes, QString* refusal)
{
    ovPictureReader::Request request;
    request.path = path;
    request.allowance = maxPixelBytes;
    ovPictureReader::Result read = ovPictureReader::read(request);
    if (refusal)
        *refusal = read.pixels.empty() && read.refusal.isEmpty() ? emptyOrUnreadable(path) : read.refusal;
    return read.pixels;
}

QSize ovImage::pixelSize() const
{
    if (!m_original.empty())
        return QSize(m_original.cols, m_original.rows);
    return m_fileHeader.size();
}

bool ovImage::reloadFromFile()
{
    const qint64 allowance = ovMemoryManager::allowanceBytes();
    if (!startFileRead(allowance))
        return false;
    return finishFileRead(readFileForImage({m_fullPath, allowance}));
}

bool ovImage::startFileRead(qint64 allowance)
{
    m_loadRefusal.clear();
    if (m_fullPath.isEmpty())
        return true;
    ovImageFileStamp::note(this);
    // The claim of the header is weighed before anything is allocated: a small file may claim
    // a picture whose pixels and display copies would not fit below the guard.
    readHeaderOnce(this, m_fullPath, m_fileHeader);
    if (m_fileHeader.isDamaged())
    {
        // What the decoder would allocate for it is not known: it is not decoded at all.
        if (!m_readFailureReported)
        {
            m_readFailureReported = true;
            ovLog::log(tr("Cannot read image file [%1]: %2").arg(m_fullPath, m_fileHeader.damage), 2);
        }
        return false;
    }
    m_loadRefusal = ovMemoryManager::pictureRefusal(m_fileHeader.width, m_fileHeader.height,
                                                    m_fileHeader.displayBytes(), allowance);
    if (!m_loadRefusal.isEmpty())
    {
        const QString refusal = tr("Cannot read image file [%1]: %2").arg(m_fullPath, m_loadRefusal);
        ovMemoryManager::noteRefusal(refusal);
        if (!m_readFailureReported)
        {
            m_readFailureReported = true;
            ovLog::log(refusal, 2);
        }
        return false;
    }
    return true;
}

ovImage::FileRead ovImage::readFileForImage(ovPictureReader::Request request)
{
    FileRead read;
    const QString path = request.path;
    if (path.isEmpty())
        return read;
    // Pictures are read here, lazily, for every import: a damaged file that makes a library
    // throw or asks for more memory than there is fails this one image, never the program.
    request.rawByName = true;
    ovPictureReader::Result found = ovPictureReader::read(request);
    read.pixels = found.pixels;
    (found.damaged ? read.damage : read.reason) = found.refusal;
    // A refusal always says why, on every road: an empty file is the one no decoder explains.
    if (read.pixels.empty() && read.damage.isEmpty() && read.reason.isEmpty() &&
        ovRegularFile::check(path) == ovRegularFile::Error::None && QFileInfo(path).size() == 0)
        read.reason = emptyOrUnreadable(path);
    return read;
}

bool ovImage::finishFileRead(const FileRead& read, const ShownPicture* shown)
{
    QString reason = read.reason;
    if (!read.damage.isEmpty())
    {
        // Told as a damaged header is: the image is never shown, listed or judged.
        m_fileHeader.damage = read.damage;
        reason = read.damage;
    }
    const cv::Mat& pixels = read.pixels;
    if (pixels.empty())
    {
        // Reported once: every later refresh tries the file again, silently.
        if (!m_readFailureReported && !m_fullPath.isEmpty())
        {
            m_readFailureReported = true;
            ovLog::log(reason.isEmpty() ? tr("Cannot read image file [%1]").arg(m_fullPath)
                                        : tr("Cannot read image file [%1]: %2").arg(m_fullPath, reason),
                       2);
        }
        return false;
    }

    m_lookup.clear();
    m_original = pixels;
    m_mat8.release();
    try
    {
        if (!shown || !adoptShownPicture(*shown))
            initDisplay();
        mat8();
    }
    catch (const std::exception&)
    {
        // Pixels too large to show: the image stays unread rather than half shown.
        m_greyAhead = nullptr;
        m_original.release();
        m_mat8.release();
        m_lookup.clear();
        if (!m_readFailureReported)
        {
            m_readFailureReported = true;
            ovLog::log(tr("Cannot read image file [%1]: %2").arg(m_fullPath, tr("not enough memory")), 2);
        }
        return false;
    }
    return true;
}

bool ovImage::adoptShownPicture(const ShownPicture& shown)
{
    if (shown.bgra.empty() || m_original.empty() || !isDrawnType(m_original.type()) ||
        shown.bgra.rows != m_original.rows || shown.bgra.cols != m_original.cols || shown.bgra.type() != CV_8UC4 ||
        shown.brightness != m_brightness || shown.contrast != m_contrast || shown.gamma != m_gamma ||
        shown.min > shown.max)
        return false;
    m_scenePosX = 0.0;
    m_scenePosY = 0.0;
    m_scaled = 1.0;
    if (!m_pixmapItem)
        m_pixmapItem = new ovPixmapItem_Image(QPixmap());
    // The window of a first showing: the data range, measured with the picture.
    adoptDataRangeWindow(shown.min, shown.max);
    if (!shown.grey.empty() && m_mat8.empty())
    {
        m_mat8 = shown.grey;
        m_greyAhead = m_mat8.data;
        m_greyAsBuilt = m_mat8.data;
    }
    adoptDrawnPicture(shown.bgra);
    return true;
}

void ovImage::adoptDrawnPicture(const cv::Mat& bgra)
{
    if (!m_pixmapItem)
        m_pixmapItem = new ovPixmapItem_Image(QPixmap());
    m_pixmapItem->setPixmap(QPixmap());
    m_display = bgra;
    // As renderPicture: the pixmap shares the buffer, which it keeps for as long as it lives.
    auto* keep = new cv::Mat(m_display);
    const QImage view(
        static_cast<const uchar*>(keep->data), keep->cols, keep->rows, static_cast<int>(keep->step),
        QImage::Format_RGB32, [](void* mat) { delete static_cast<cv::Mat*>(mat); }, keep);
    m_pixmapItem->setPixmap(QPixmap::fromImage(view));
}

void ovImage::initDisplay()
{
    m_scenePosX = 0.0;
    m_scenePosY = 0.0;
    m_scaled = 1.0;
    if (!m_pixmapItem)
        m_pixmapItem = new ovPixmapItem_Image(QPixmap());
    // New pixels are shown at once; the grey an inspection works on comes from the same pass, so
    // a board is ready to be judged once it is shown.
    const bool greyHeld = !m_mat8.empty();
    renderPicture(true);
    if (!greyHeld && !m_mat8.empty())
        m_greyAhead = m_mat8.data;
}

void ovImage::rebuildLookup()
{
    // A grey rendered ahead, not yet asked for, is made again through the new window when it is.
    if (m_greyAhead && m_greyAhead == m_mat8.data)
        m_mat8.release();
    m_greyAhead = nullptr;
    m_lookup = ovImageRender::windowLookup(m_displayMin, m_displayMax);
}

void ovImage::renderDisplay()
{
    renderPicture(false);
}

void ovImage::renderPicture(bool withGrey)
{
    if (m_original.empty())
    {
        refreshDisplay();
        if (m_original.empty())
            return;
    }
    const int type = m_original.type();
    if (!isDrawnType(type))
    {
        // Held, not drawn: the item spans the pixels, so the view frames them and the pointer
        // finds their values, but it draws no picture of them.
        if (!m_pixmapItem)
            m_pixmapItem = new ovPixmapItem_Image(QPixmap());
        m_pixmapItem->setHeldSize(QSize(m_original.cols, m_original.rows));
        return;
    }

    if ((m_displayMin == 0.0 && m_displayMax == 0.0) || m_lookup.empty())
    {
        // Without a window the data range becomes the window; a uniform image (window of zero
        // width) is still drawn, as a step at its value, so it never leaves an empty pixmap.
        windowFromDataRange();
    }

    if (type == CV_8UC4)
    {
        m_displayMin = 0.0;
        m_displayMax = 255.0;
    }
    const ovImageRender::Adjustment adjustment{m_brightness, m_contrast, m_gamma};
    // The grey of 16-bit pixels is the picture's own grey (see mat8): taken from the same pass
    // when none is held yet and the window is the one mat8 would render through.
    const bool withSixteenBitGrey = withGrey && type == CV_16UC1 && m_mat8.empty() &&
                                    !(m_displayMin == 0.0 && m_displayMax == 0.0) && !m_lookup.empty();
    if (!m_pixmapItem)
        m_pixmapItem = new ovPixmapItem_Image(QPixmap());
    // One display buffer: the item lets go of the picture it shows, and when nothing else holds
    // that picture (a copy handed out keeps its own), the new one is drawn into the same memory.
    // So a window drag over a large image touches no fresh memory, and showing an image never
    // holds two pictures of it. The brightness, contrast and gamma are part of the window's
    // table: no adjusted copy of the pixels is made either.
    m_pixmapItem->setPixmap(QPixmap());
    cv::Mat buffer;
    if (m_display.u && m_display.u->refcount == 1 && m_display.u != m_original.u)
        buffer = m_display;
    m_display.release();
    cv::Mat grey;
    if (ovImageRender::renderShown(m_original, adjustment, m_displayMin, m_displayMax, m_lookup, buffer,
                                   withSixteenBitGrey ? &grey : nullptr) != ovImageRender::Ok)
        return;
    if (withSixteenBitGrey)
    {
        m_mat8 = grey;
        m_greyAsBuilt = m_mat8.data;
    }
    m_display = buffer;
    // The pixmap shares the buffer rather than copying it (the raster backend keeps the image it
    // is made from), and copies of the pixmap outlive the next rendering: the picture holds its
    // own reference to the buffer. It is read-only to painters, who get a copy to draw on: the
    // buffer may be the pixels themselves (colours with alpha shown as they are).
    auto* keep = new cv::Mat(m_display);
    const QImage view(
        static_cast<const uchar*>(keep->data), keep->cols, keep->rows, static_cast<int>(keep->step),
        QImage::Format_RGB32, [](void* mat) { delete static_cast<cv::Mat*>(mat); }, keep);
    m_pixmapItem->setPixmap(QPixmap::fromImage(view));
}

bool ovImage::refreshDisplay()
{
    if (isDisplayReady())
        return true;
    if (!m_original.empty())
    {
        initDisplay();
        mat8();
    }
    else
    {
        reloadFromFile();
    }
    if (m_kind == KindImage)
        emit sigPropertyChanged();
    return true;
}

bool ovImage::isDisplayReady() const
{
    // Held pixels are as shown as they will ever be once their item spans them.
    if (m_pixmapItem && holdsUndrawnPixels())
        return m_pixmapItem->heldSize() == QSize(m_original.cols, m_original.rows);
    return m_pixmapItem && !m_pixmapItem->pixmap().isNull() && !m_original.empty() && !m_mat8.empty();
}

QString ovImage::displayProblem() const
{
    if (m_original.empty() && !m_loadRefusal.isEmpty())
        return m_loadRefusal;
    if (m_original.empty() && !m_fileHeader.refusal().isEmpty())
        return m_fileHeader.refusal();
    if (m_original.empty())
        return m_fullPath.isEmpty() ? tr("its pixels cannot be read") : emptyOrUnreadable(m_fullPath);
    // Pixels of other kinds are held and can be shown as a held picture (heldNote).
    return QString();
}

bool ovImage::isDrawnType(int type)
{
    return type == CV_8UC1 || type == CV_16UC1 || type == CV_16SC1 || type == CV_8UC3 || type == CV_8UC4;
}

bool ovImage::holdsUndrawnPixels() const
{
    return !m_original.empty() && !isDrawnType(m_original.type());
}

QString ovImage::heldNote() const
{
    if (!holdsUndrawnPixels())
        return QString();
    const int depth = m_original.depth();
    const int channels = m_original.channels();
    QString kind;
    if (depth == CV_32F || depth == CV_64F)
        kind = channels == 1 ? tr("%1-bit floating-point grey").arg(bitDepth())
                             : tr("%1-bit floating-point colour").arg(bitDepth());
    else if (channels > 1 && (depth == CV_16U || depth == CV_16S))
        kind = tr("16-bit colour");
    else
        kind = tr("%1-bit, %2-channel").arg(bitDepth()).arg(channels);
    return tr("%1 pixels are held but not drawn").arg(kind);
}

QPixmap ovImage::pixmap()
{
    if (!m_pixmapItem || m_pixmapItem->pixmap().isNull())
        refreshDisplay();
    return m_pixmapItem ? m_pixmapItem->pixmap() : QPixmap();
}

ovPixmapItem_Image* ovImage::pixmapItem()
{
    if (!m_pixmapItem)
        refreshDisplay();
    return m_pixmapItem;
}

void ovImage::setOriginalMat(const cv::Mat& pixels, bool resetWindow)
{
    m_original.release();
    m_mat8.release();
    m_original = pixels;
    m_scaled = 1.0;
    m_scenePosX = 0.0;
    m_scenePosY = 0.0;
    if (!m_pixmapItem)
        m_pixmapItem = new ovPixmapItem_Image(QPixmap());
    // The picture and the grey in one pass over the pixels.
    if (resetWindow)
    {
        windowFromDataRange();
        if (!m_original.empty() && m_displayMax >= m_displayMin)
            renderPicture(true);
    }
    else
        renderPicture(true);
    mat8();
    emit sigPropertyChanged();
}

void ovImage::setMovedPixels(const cv::Mat& pixels, const ShownPicture& drawn)
{
    const bool fits = !drawn.bgra.empty() && !pixels.empty() && isDrawnType(pixels.type()) && pixels.channels() == 1 &&
                      drawn.bgra.type() == CV_8UC4 && drawn.bgra.rows == pixels.rows &&
                      drawn.bgra.cols == pixels.cols && drawn.min == m_displayMin && drawn.max == m_displayMax &&
                      !(m_displayMin == 0.0 && m_displayMax == 0.0) && !m_lookup.empty() &&
                      drawn.brightness == m_brightness && drawn.contrast == m_contrast && drawn.gamma == m_gamma &&
                      (pixels.type() != CV_16UC1 || drawn.grey.size() == pixels.size());
    if (!fits)
        return setOriginalMat(pixels, false);
    m_original.release();
    m_mat8.release();
    m_greyAhead = nullptr;
    m_original = pixels;
    m_scaled = 1.0;
    m_scenePosX = 0.0;
    m_scenePosY = 0.0;
    if (pixels.type() == CV_16UC1)
        adoptBuiltGrey(drawn.grey);
    adoptDrawnPicture(drawn.bgra);
    mat8();
    emit sigPropertyChanged();
}

cv::Mat& ovImage::mat8()
{
    m_greyAhead = nullptr;
    if (!m_mat8.empty() || m_original.empty())
        return m_mat8;
    try
    {
        switch (m_original.type())
        {
        case CV_8UC1:
            // The pixels themselves, not a copy: code that writes into the 8-bit copy takes
            // mat8ForWriting, which gives it a buffer of its own first.
            m_mat8 = m_original;
            break;
        case CV_16UC1: {
            // The grey the user sees, built from the pixels through the window (never from a
            // pixmap that may be empty).
            if ((m_displayMin == 0.0 && m_displayMax == 0.0) || m_lookup.empty())
                renderDisplay();
            // Brightness, contrast and gamma are part of the table: no adjusted copy is made.
            cv::Mat grey;
            if (ovImageRender::renderShownGrey(m_original, ovImageRender::Adjustment{m_brightness, m_contrast, m_gamma},
                                               m_displayMin, m_displayMax, m_lookup, grey) == ovImageRender::Ok)
                m_mat8 = grey;
            break;
        }
        case CV_16SC1: {
            double mn = 0.0, mx = 0.0;
            cv::minMaxLoc(m_original, &mn, &mx);
            const std::vector<int> ramp = ovImageRender::windowLookup(mn, mx);
            cv::Mat grey;
            if (ovImageRender::renderGrey(m_original, mn, mx, ramp, grey) == ovImageRender::Ok)
                m_mat8 = grey;
            break;
        }
        case CV_8UC3:
            cv::cvtColor(m_original, m_mat8, cv::COLOR_BGR2GRAY);
            break;
        case CV_8UC4:
            cv::cvtColor(m_original, m_mat8, cv::COLOR_BGRA2GRAY);
            break;
        default:
            break;
        }
    }
    catch (const cv::Exception&)
    {
        m_mat8.release();
    }
    m_greyAsBuilt = m_mat8.data;
    return m_mat8;
}

cv::Mat& ovImage::mat8ForWriting()
{
    mat8();
    if (!m_mat8.empty() && !m_original.empty() &&
        ((m_mat8.u && m_mat8.u == m_original.u) || m_mat8.datastart == m_original.datastart))
        m_mat8 = m_mat8.clone();
    m_greyAsBuilt = nullptr;
    return m_mat8;
}

void ovImage::windowFromDataRange()
{
    double mn = 0.0, mx = 0.0;
    if (!m_original.empty())
        cv::minMaxLoc(m_original.reshape(1), &mn, &mx);
    m_defaultMin = mn;
    m_defaultMax = mx;
    const int type = m_original.type();
    if (!m_original.empty() && (type == CV_8UC1 || type == CV_8UC3 || type == CV_8UC4))
    {
        m_defaultMin = 0.0;
        m_defaultMax = 255.0;
    }
    m_displayMin = m_defaultMin;
    m_displayMax = m_defaultMax;
    rebuildLookup();
}

void ovImage::resetDisplayWindow()
{
    windowFromDataRange();
    // A uniform image is rendered too (see renderDisplay), so a new blank image shows.
    if (!m_original.empty() && m_displayMax >= m_displayMin)
        renderDisplay();
}

void ovImage::adoptDataRangeWindow(double min, double max)
{
    if (min > max)
        return;
    m_defaultMin = m_displayMin = min;
    m_defaultMax = m_displayMax = max;
    rebuildLookup();
}

void ovImage::setDisplayWindow(double min, double max)
{
    if (min > max)
        return;
    m_displayMin = min;
    m_displayMax = max;
    rebuildLookup();
    renderDisplay();
}

void ovImage::displayWindow(double& max, double& min)
{
    if (m_displayMin == 0.0 && m_displayMax == 0.0)
        resetDisplayWindow();
    max = m_displayMax;
    min = m_displayMin;
}

void ovImage::dataRange(double& max, double& min)
{
    if (m_defaultMin == 0.0 && m_defaultMax == 0.0)
        resetDisplayWindow();
    max = m_defaultMax;
    min = m_defaultMin;
}

void ovImage::setBrightnessContrastGamma(float brightness, float contrast, float gamma, bool render)
{
    // As for a new window: a grey made ahead follows the adjustments it is first asked for with.
    if (m_greyAhead && m_greyAhead == m_mat8.data)
        m_mat8.release();
    m_greyAhead = nullptr;
    m_brightness = brightness;
    m_contrast = contrast;
    m_gamma = gamma;
    if (render)
    {
        m_mat8.release(); // the analysis copy of 16-bit data follows what is shown
        renderPicture(true);
        mat8();
    }
}

int ovImage::bitDepth() const
{
    switch (m_original.depth())
    {
    case CV_8U:
    case CV_8S:
        return 8;
    case CV_16U:
    case CV_16S:
        return 16;
    case CV_32S:
    case CV_32F:
        return 32;
    case CV_64F:
        return 64;
    default:
        return 0;
    }
}

void ovImage::releaseDisplayMemory()
{
    if (m_kind == KindTemplate)
        return;
    m_greyAhead = nullptr;
    m_lookup.clear();
    m_defectImage = QImage();
    // The picture's buffer is held here until the pixmap has let go of it, so that it is freed
    // beside the window, as is the grey (which for 8-bit pixels is the pixels themselves and
    // stays with them).
    cv::Mat display = m_display;
    m_display.release();
    ovMemoryManager::releaseAside(m_mat8);
    // Measurement-tool display memory: the voids of each tool release their items and masks.
    for (ovMTBase* tool : qAsConst(m_tools))
    {
        for (ovVoid* v : tool->voids())
            v->releaseItems();
    }
    if (m_pixmapItem)
        m_pixmapItem->setPixmap(QPixmap());
    ovMemoryManager::releaseAside(display);
}

void ovImage::releasePicture()
{
    m_display.release();
    if (m_pixmapItem)
        m_pixmapItem->setPixmap(QPixmap());
}

void ovImage::releasePixels()
{
    m_greyAhead = nullptr;
    m_original.release();
    m_mat8.release();
    m_lookup.clear();
    releasePicture();
}

QString ovImage::pixelValueText(int x, int y)
{
    if (m_original.empty() || x < 0 || y < 0 || x >= m_original.cols || y >= m_original.rows)
        return QString();
    const int cn = m_original.channels();
    const int depth = m_original.depth();
    // A sample as text: whole numbers in decimal, floating point with 6 significant digits in
    // the shorter of fixed and exponent notation.
    const uchar* pixel = m_original.ptr(y, x);
    const auto sample = [&](int c) -> QString {
        switch (depth)
        {
        case CV_8U:
            return QString::number(pixel[c]);
        case CV_8S:
            return QString::number(reinterpret_cast<const schar*>(pixel)[c]);
        case CV_16U:
            return QString::number(reinterpret_cast<const ushort*>(pixel)[c]);
        case CV_16S:
            return QString::number(reinterpret_cast<const short*>(pixel)[c]);
        case CV_32F:
            return QString::number(static_cast<double>(reinterpret_cast<const float*>(pixel)[c]));
        case CV_64F:
            return QString::number(reinterpret_cast<const double*>(pixel)[c]);
        default:
            return QString();
        }
    };
    // Colour: every channel in memory order (blue, green, red, alpha), apart by commas.
    if (cn == 3 || cn == 4)
    {
        if (sample(0).isEmpty()) // 32-bit integers and other depths: no text
            return QString();
        QStringList values;
        for (int c = 0; c < cn; ++c)
            values << sample(c);
        return values.join(QLatin1Char(','));
    }
    if (cn != 1)
        return QString();
    return sample(0);
}

// --- calibration

QStringList ovImage::unitNames()
{
    return {QStringLiteral("pixels"),     QStringLiteral("nanometer"),  QStringLiteral("micrometer"),
            QStringLiteral("millimeter"), QStringLiteral("centimeter"), QStringLiteral("meter"),
            QStringLiteral("inch")};
}

QString ovImage::unitAbbreviation(const QString& unit)
{
    static const QMap<QString, QString> abbreviations = {
        {QStringLiteral("pixels"), QStringLiteral("px")},     {QStringLiteral("nanometer"), QStringLiteral("nm")},
        {QStringLiteral("micrometer"), QStringLiteral("um")}, {QStringLiteral("millimeter"), QStringLiteral("mm")},
        {QStringLiteral("centimeter"), QStringLiteral("cm")}, {QStringLiteral("meter"), QStringLiteral("m")},
        {QStringLiteral("inch"), QStringLiteral("inch")}};
    return abbreviations.value(unit);
}

bool ovImage::setCalibration(const QString& unit, double sourceValue, double targetValue, bool notify)
{
    const bool pixels = unit == QLatin1String("pixels");
    if (!pixels &&
        !(sourceValue > 0.0 && targetValue > 0.0 && std::isfinite(sourceValue) && std::isfinite(targetValue)))
    {
        // A zero or negative calibration would turn every length into 0, inf or NaN.
        ovLog::log(tr("Calibration refused: values must be greater than 0 (%1 pixel = %2 %3)")
                       .arg(shortNumber(sourceValue), shortNumber(targetValue), unit),
                   2);
        return false;
    }
    m_caliSource = QStringLiteral("pixels");
    m_caliTarget = unit;
    m_caliSourceValue = sourceValue;
    m_caliTargetValue = targetValue;
    m_calibrated = true;
    if (pixels)
    {
        m_calibrated = false;
        m_caliSourceValue = 1.0;
        m_caliTargetValue = 1.0;
    }
    // The image keeps the English unit names; the line shown names them in the interface language.
    ovLog::log(tr("New calibration : %1%2 = %3%4")
                   .arg(shortNumber(m_caliSourceValue), tr("pixel"), shortNumber(m_caliTargetValue),
                        ovUnitNames::displayName(m_caliTarget)),
               1);
    if (notify)
        emit sigUpdateCalibrationInfo();
    return true;
}

void ovImage::copyCalibration(const ovImage* other, bool notify)
{
    if (!other)
        return;
    setCalibration(other->m_caliTarget, other->m_caliSourceValue, other->m_caliTargetValue, notify);
}

double ovImage::calibratedValue(double pixels, const QString& unit) const
{
    if (!m_calibrated)
        return pixels;
    const double b = m_caliTargetValue * pixels / m_caliSourceValue;
    if (!isLengthUnit(m_caliTarget) || !isLengthUnit(unit))
        return pixels;
    return convertLength(b, m_caliTarget, unit);
}

double ovImage::calibratedLength(double pixels) const
{
    return calibratedValue(pixels, m_caliTarget);
}

double ovImage::calibratedArea(double squarePixels) const
{
    return calibratedValue(calibratedValue(squarePixels, m_caliTarget), m_caliTarget);
}

double ovImage::toPixelLength(double length) const
{
    if (!m_calibrated)
        return length;
    return m_caliSourceValue * length / m_caliTargetValue;
}

double ovImage::toPixelArea(double area) const
{
    if (!m_calibrated)
        return area;
    return m_caliSourceValue * (m_caliSourceValue * area / m_caliTargetValue) / m_caliTargetValue;
}

QString ovImage::formatCalibratedValue(double pixels, const QString& unit) const
{
    return QStringLiteral("%1 %2").arg(shortNumber(calibratedValue(pixels, unit)), unitAbbreviation(unit));
}

QString ovImage::formatCalibratedLength(double pixels) const
{
    return formatCalibratedValue(pixels, m_caliTarget);
}

// --- attributes

QMap<QString, ovAttribute> ovImage::attributes()
{
    QMap<QString, ovAttribute> map;
    auto put = [&map](const QString& name, const QString& value) {
        map.insert(name, ovAttribute(value, true, false, name));
    };
    auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    int w = 0, h = 0;
    if (m_pixmapItem && !m_pixmapItem->pixmap().isNull())
    {
        w = m_pixmapItem->pixmap().width();
        h = m_pixmapItem->pixmap().height();
    }
    else
    {
        // An image not shown gives its display memory back; its size is still its pixels'.
        const QSize size = pixelSize();
        w = qMax(0, size.width());
        h = qMax(0, size.height());
    }
    put(QStringLiteral("ID"), m_id);
    put(QStringLiteral("ScenePosX"), shortNumber(m_scenePosX));
    put(QStringLiteral("ScenePosY"), shortNumber(m_scenePosY));
    put(QStringLiteral("Scaled"), shortNumber(m_scaled));
    put(QStringLiteral("Resolution"), QStringLiteral("%1 x %2").arg(w).arg(h));
    put(QStringLiteral("UseRegistration"), flag(m_useRegistration));
    put(QStringLiteral("Calibrated"), flag(m_calibrated));
    put(QStringLiteral("CaliSource"), m_caliSource);
    put(QStringLiteral("CaliTarget"), m_caliTarget);
    put(QStringLiteral("CaliSourceValue"), shortNumber(m_caliSourceValue));
    put(QStringLiteral("CaliTargetValue"), shortNumber(m_caliTargetValue));
    put(QStringLiteral("DisplayMin"), shortNumber(m_displayMin));
    put(QStringLiteral("DisplayMax"), shortNumber(m_displayMax));
    put(QStringLiteral("DefaultMin"), shortNumber(m_defaultMin));
    put(QStringLiteral("DefaultMax"), shortNumber(m_defaultMax));
    put(QStringLiteral("FilterSizePatch"), flag(m_filterSizePatch));
    return map;
}

void ovImage::setAttributes(QMap<QString, ovAttribute> map)
{
    auto text = [&map](const char* name) { return map.value(QLatin1String(name)).value; };
    m_id = text("ID");
    m_scenePosX = text("ScenePosX").toDouble();
    m_scenePosY = text("ScenePosY").toDouble();
    m_scaled = text("Scaled").toDouble();
    m_useRegistration = text("UseRegistration").toInt() == 1;
    m_calibrated = text("Calibrated").toInt() == 1;
    m_caliSource = text("CaliSource");
    m_caliTarget = text("CaliTarget");
    m_caliSourceValue = text("CaliSourceValue").toDouble();
    m_caliTargetValue = text("CaliTargetValue").toDouble();
    m_filterSizePatch = text("FilterSizePatch").toInt() == 1;
}

// --- the image against the template that judges it

namespace {
// The attribute names the fields have always been stored under.
const QString kUsingTemplate = QStringLiteral("UsingTemplate");
const QString kTransformed = QStringLiteral("TransformedByTemplate");
const QString kAlignedTo = QStringLiteral("AlignedToTemplate");
const QString kAlignmentError = QStringLiteral("AlignmentError");
const QString kShowSumInfo = QStringLiteral("ShowSumInfo");
const QString kVerifyRoi = QStringLiteral("REM_Defect_VerifyROI");
const QString kVerifyRoiMethod = QStringLiteral("REM_VerifyROIMethod");
const QString kVerifyRoiCapacity = QStringLiteral("REM_VerifyROI_Capacity");
const QString kVerifyRoiAccuracyRate = QStringLiteral("REM_VerifyROI_AccuracyRate");
const QString kVerifyRoiSimilarity = QStringLiteral("REM_VerifyROI_Similarity");

// Written as the dynamic properties they were stored from were written: QVariant's text.
template <class T> void putAttribute(QMap<QString, QString>& attributes, const QString& name, const std::optional<T>& v)
{
    if (v)
        attributes.insert(QStringLiteral("DPN_") + name, QVariant::fromValue(*v).toString());
}
} // namespace

void ovImage::TemplateState::forgetBoardState()
{
    usingTemplate.clear();
    transformed.reset();
    alignedTo.reset();
    alignmentError.reset();
}

void ovImage::TemplateState::takeVoidSettings(const TemplateState& templ)
{
    showSumInfo = templ.showSumInfo.value_or(false);
    verifyRoi = templ.verifyRoi.value_or(false);
    verifyRoiMethod = templ.verifyRoiMethod.value_or(0);
    verifyRoiCapacity = templ.verifyRoiCapacity.value_or(0);
    verifyRoiAccuracyRate = templ.verifyRoiAccuracyRate.value_or(0);
    verifyRoiSimilarity = templ.verifyRoiSimilarity.value_or(0.0);
}

void ovImage::TemplateState::toAttributes(QMap<QString, QString>& attributes) const
{
    if (!usingTemplate.isEmpty())
        attributes.insert(QStringLiteral("DPN_") + kUsingTemplate, usingTemplate);
    putAttribute(attributes, kTransformed, transformed);
    putAttribute(attributes, kAlignedTo, alignedTo);
    putAttribute(attributes, kAlignmentError, alignmentError);
    putAttribute(attributes, kShowSumInfo, showSumInfo);
    putAttribute(attributes, kVerifyRoi, verifyRoi);
    putAttribute(attributes, kVerifyRoiMethod, verifyRoiMethod);
    putAttribute(attributes, kVerifyRoiCapacity, verifyRoiCapacity);
    putAttribute(attributes, kVerifyRoiAccuracyRate, verifyRoiAccuracyRate);
    putAttribute(attributes, kVerifyRoiSimilarity, verifyRoiSimilarity);
}

bool ovImage::TemplateState::fromAttribute(const QString& name, const QString& value)
{
    // Read as the dynamic properties they were read into were read: QVariant's conversions.
    const QVariant text(value);
    if (name == kUsingTemplate)
        usingTemplate = value;
    else if (name == kTransformed)
        return true; // a file holds the pixels as loaded, never a template's frame
    else if (name == kAlignedTo)
        alignedTo = value;
    else if (name == kAlignmentError)
        alignmentError = text.toBool();
    else if (name == kShowSumInfo)
        showSumInfo = text.toBool();
    else if (name == kVerifyRoi)
        verifyRoi = text.toBool();
    else if (name == kVerifyRoiMethod)
        verifyRoiMethod = text.toInt();
    else if (name == kVerifyRoiCapacity)
        verifyRoiCapacity = text.toInt();
    else if (name == kVerifyRoiAccuracyRate)
        verifyRoiAccuracyRate = text.toInt();
    else if (name == kVerifyRoiSimilarity)
        verifyRoiSimilarity = text.toDouble();
    else
        return false;
    return true;
}

QMap<QString, QString> ovImage::toXmlAttributes()
{
    QMap<QString, QString> map;
    const QMap<QString, ovAttribute> fixed = attributes();
    for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
        map.insert(it.key(), it.value().value);
    for (const QByteArray& key : dynamicPropertyNames())
    {
        if (key.startsWith('_'))
            continue;
        map.insert(QStringLiteral("DPN_") + QString::fromLatin1(key), property(key.constData()).toString());
    }
    m_templateState.toAttributes(map);
    return map;
}

void ovImage::applyXmlValues(const std::function<QString(const QString&)>& valueOf,
                             const QList<QPair<QString, QString>>& ordered)
{
    auto text = [&valueOf](const char* name) { return valueOf(QLatin1String(name)); };
    m_id = text("ID");
    m_scenePosX = text("ScenePosX").toDouble();
    m_scenePosY = text("ScenePosY").toDouble();
    m_scaled = 1.0;
    m_useRegistration = text("UseRegistration").toInt() == 1;
    m_calibrated = text("Calibrated").toInt() == 1;
    m_caliSource = text("CaliSource");
    m_caliTarget = text("CaliTarget");
    m_caliSourceValue = text("CaliSourceValue").toDouble();
    m_caliTargetValue = text("CaliTargetValue").toDouble();
    m_displayMin = text("DisplayMin").toDouble();
    m_displayMax = text("DisplayMax").toDouble();
    m_defaultMin = text("DefaultMin").toDouble();
    m_defaultMax = text("DefaultMax").toDouble();
    m_filterSizePatch = text("FilterSizePatch").toInt() == 1;
    if (isDisplayReady())
    {
        if (m_displayMin >= m_displayMax || m_defaultMin >= m_defaultMax)
            resetDisplayWindow();
        setDisplayWindow(m_displayMin, m_displayMax);
    }
    else
    {
        // Stored for the first rendering; the ramp follows the stored window.
        rebuildLookup();
    }
    // Properties that identify the object or drive the display's own state are never taken
    // from a file: a file must not make an image pose as a tool.
    static const QStringList protectedNames = {QStringLiteral("VTYPE"), QStringLiteral("isLoaded"),
                                               QStringLiteral("ImageRescaled"),
                                               QStringLiteral("TransformedByTemplate")};
    for (const auto& entry : ordered)
    {
        if (!entry.first.startsWith(QLatin1String("DPN_")))
            continue;
        const QString name = entry.first.mid(4);
        if (name.isEmpty() || protectedNames.contains(name) || m_templateState.fromAttribute(name, entry.second))
            continue;
        setProperty(name.toLatin1().constData(), entry.second);
    }
}

void ovImage::fromXml(QDomNamedNodeMap attributes)
{
    QList<QPair<QString, QString>> ordered;
    for (int i = 0; i < attributes.count(); ++i)
    {
        const QDomAttr a = attributes.item(i).toAttr();
        ordered.append(qMakePair(a.name(), a.value()));
    }
    applyXmlValues(
        [&attributes](const QString& name) {
            const QDomNode n = attributes.namedItem(name);
            return n.isNull() ? QString() : n.toAttr().value();
        },
        ordered);
}

void ovImage::fromAttributes(const QMap<QString, QString>& attributes)
{
    QList<QPair<QString, QString>> ordered;
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        ordered.append(qMakePair(it.key(), it.value()));
    applyXmlValues([&attributes](const QString& name) { return attributes.value(name); }, ordered);
}
