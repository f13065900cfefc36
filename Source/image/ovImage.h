#pragma once

#include <QDomNamedNodeMap>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "image/ovAttribute.h"
#include "image/ovImageHeader.h"
#include "image/ovPictureReader.h"

class ovMTBase;
class ovPixmapItem_Image;
class QUndoStack;

// The document of the system: one grey-level or colour X-ray image with everything that
// belongs to it. The image manager owns every ovImage; scenes, panels and tools hold
// pointers. A template is an ovImage of kind 1.
//
// Three pixel matrices: the pixels as loaded (8U, 16U, 16S, BGR or BGRA; other types are
// held but not shown), an 8-bit single-channel working copy for analysis (built on demand)
// and an 8-bit four-channel display buffer rendered through the display window, which the
// pixmap item shows without a copy of its own. The working copy of 8-bit grey pixels is the
// pixels themselves until code writes into it (mat8ForWriting); colours with alpha are shown
// from the pixels themselves while brightness, contrast and gamma are neutral.
class ovImage : public QObject
{
    Q_OBJECT
public:
    enum Kind
    {
        KindImage = 0,
        KindTemplate = 1
    };

    // Result flags read by inspection, remote replies and statistics.
    enum StatusFlag
    {
        StatusDarkOrWhite = 0x1,
        StatusAlignmentError = 0x2,
        StatusNoTemplate = 0x4
    };

    // Pixels given by the caller: the buffer is shared, not copied. An empty matrix gives an
    // image without pixmap item until pixels are set.
    ovImage(const cv::Mat& pixels, const QString& name);
    // Region copy of another image (the manager cuts templates this way). An inverted region
    // copies the whole source. The caller refreshes the display afterwards.
    ovImage(const ovImage* source, QRect region);
    // Pixels converted from a QImage (32-bit to BGRA, RGB888 to BGR, Indexed8 to indices).
    explicit ovImage(const QImage& image);
    // An image of a file; the pixels are read on its first display. Only the file's header is
    // read here, for the size it claims.
    explicit ovImage(const QString& path);
    // An image of a file whose header was read already (beside the window): `header` as read,
    // `stamp` the file's stamp taken before that read (ovImageFileStamp::of). The file is not
    // opened here.
    ovImage(const QString& path, const ovImageHeader& header, const QVariantList& stamp);
    ~ovImage() override;

    // --- identity and bookkeeping
    int kind() const { return m_kind; }
    bool isTemplate() const { return m_kind == KindTemplate; }
    QString id() const { return m_id; }
    void setId(const QString& id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString fileName() const { return m_fileName; }
    QString fullPath() const { return m_fullPath; }
    void setFullPath(const QString& path) { m_fullPath = path; }
    // The file the pixels were read from (a RAW or DICOM file decoded by the manager): full
    // path, file name and folder follow it; the name stays.
    void setSourceFile(const QString& path);
    QString folder() const { return m_folder; }
    // The file type text, mirrored in the dynamic property "ImageType".
    QString imageTypeText() const;
    void setImageTypeText(const QString& suffix);
    QString capturePath() const { return m_capturePath; }
    void setCapturePath(const QString& path) { m_capturePath = path; }

    double scenePosX() const { return m_scenePosX; }
    double scenePosY() const { return m_scenePosY; }
    double scaled() const { return m_scaled; }
    void setScenePos(double x, double y)
    {
        m_scenePosX = x;
        m_scenePosY = y;
    }
    void setScaled(double scale) { m_scaled = scale; }

    // Width and height of the pixels as loaded (0 while never read).
    int width() const { return m_original.cols; }
    int height() const { return m_original.rows; }
    // The size of the pixels: as loaded, else as the file's header gives it (invalid when
    // neither is known), so a list of images can be described without reading any of them.
    QSize pixelSize() const;
    // What the image's file claims about its pixels (not valid for images made in the program).
    const ovImageHeader& fileHeader() const { return m_fileHeader; }

    // The image's measurement tools and robots in the order they were added. The image owns
    // them; the image manager appends and removes entries.
    QList<ovMTBase*>& measurementTools() { return m_tools; }
    const QList<ovMTBase*>& measurementTools() const { return m_tools; }

    int statusFlags() const { return m_statusFlags; }
    void setStatusFlags(int flags) { m_statusFlags = flags; }
    bool isInspected() const { return m_inspected; }
    void setInspected(bool inspected) { m_inspected = inspected; }
    bool isNG() const { return m_ng; }
    void setNG(bool ng) { m_ng = ng; }
    // Void inspection has run on the image, and found at least one ROI defective. Only void
    // inspection and its clear action change them.
    bool isVoidInspected() const { return m_voidInspected; }
    void setVoidInspected(bool inspected) { m_voidInspected = inspected; }
    bool isVoidDefective() const { return m_voidDefective; }
    void setVoidDefective(bool defective) { m_voidDefective = defective; }
    bool useRegistration() const { return m_useRegistration; }
    void setUseRegistration(bool use) { m_useRegistration = use; }
    bool filterSizePatch() const { return m_filterSizePatch; }
    void setFilterSizePatch(bool on) { m_filterSizePatch = on; }

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }

    QImage defectImage() const { return m_defectImage; }
    void setDefectImage(const QImage& mask);

    const cv::Mat& registration() const { return m_registration; }
    bool isRegistrationValid() const { return m_registrationValid; }
    void setRegistration(const cv::Mat& matrix, bool valid);

    QUndoStack* undoStack() const { return m_undoStack; }
    QUndoStack* secondUndoStack() const { return m_undoStack2; }

    // --- pixels and display
    // Reads the file's pixels. A file whose header claims pixels that, shown, would take the
    // program past its memory guard is not decoded at all: false, with the reason given by
    // displayProblem.
    bool reloadFromFile();
    // The same read in three steps, so that the decoding may run beside the window: the header
    // weighed (false when the file is refused before decoding), the pixels decoded (any thread),
    // and what was read taken in, with the picture drawn beside the window when it is given.
    struct FileRead
    {
        cv::Mat pixels;
        QString damage;
        QString reason;
    };
    struct ShownPicture
    {
        // The data range, which becomes the window, and the adjustments the picture was drawn with.
        double min = 0.0;
        double max = 0.0;
        float brightness = 0.0f;
        float contrast = 0.0f;
        float gamma = 0.0f;
        cv::Mat bgra;
        // The grey of 16-bit pixels from the same pass; empty otherwise.
        cv::Mat grey;
    };
    bool startFileRead(qint64 allowance);
    // The decoding, by the request every read makes (what to read, the most it may take, how to
    // give it up); an image's own RAW file is read by its name.
    static FileRead readFileForImage(ovPictureReader::Request request);
    bool finishFileRead(const FileRead& read, const ShownPicture* shown = nullptr);
    // New pixels of the same image (a board moved onto its template), shown through the window the
    // image shows now: as setOriginalMat(pixels, false), the picture taken from `drawn` when it
    // was drawn beside the window through that same window and adjustments, else drawn here.
    void setMovedPixels(const cv::Mat& pixels, const ShownPicture& drawn);
    // The pixels of a picture file as an image holds them: only a regular file, its header
    // weighed against `maxPixelBytes` before anything is decoded, DICOM known by its content and
    // read by DCMTK, other pictures checked for damage in the pass that decodes them (or then
    // read by OpenCV's decoders, the 16-bit TIFF reader, the decode-from-memory fallback).
    // Empty for a file that cannot be read. Touches no image and no settings, so any thread may
    // call it; allocation failures and the libraries' exceptions end as an empty result.
    // `refusal`, when given, receives why nothing was read (for the user, in the words every road
    // uses: not a regular file, damaged and why, too large for the memory left); empty on success.
    static cv::Mat readPictureFile(const QString& path, qint64 maxPixelBytes, QString* refusal = nullptr);
    // Why a regular file no decoder explained gives no pixels: that it is empty, or that its
    // pixels cannot be read.
    static QString emptyOrUnreadable(const QString& path);
    void initDisplay();
    void renderDisplay();
    bool refreshDisplay();
    bool isDisplayReady() const;
    // Why the image cannot be shown, for the user: empty when it can. Images without pixels
    // (an unreadable or damaged file) are refused by the image manager rather than shown blank.
    QString displayProblem() const;
    // Pixel types the display draws: 8-bit and 16-bit grey, 8-bit colour with or without alpha.
    static bool isDrawnType(int type);
    // Pixels of another kind (floating point, 16-bit colour, 32 bits) are held, listed and
    // selectable, with their values under the cursor, but no picture is drawn of them.
    bool holdsUndrawnPixels() const;
    // The line the view shows for such pixels; empty for pixels that are drawn.
    QString heldNote() const;
    // The last read of the file was refused before decoding because memory was short.
    bool isRefusedForMemory() const { return m_original.empty() && !m_loadRefusal.isEmpty(); }
    QPixmap pixmap();
    ovPixmapItem_Image* pixmapItem();
    // The item as it is, without loading anything.
    ovPixmapItem_Image* existingPixmapItem() const { return m_pixmapItem; }

    cv::Mat& originalMat() { return m_original; }
    const cv::Mat& originalMat() const { return m_original; }
    void setOriginalMat(const cv::Mat& pixels, bool resetWindow);

    // --- the original the pixels were derived from
    // The pixels the image was read or made with, kept while the pixels it holds are derived from
    // them (a template's script, a filter, an alignment): template and scene writers store these,
    // every script run starts from them, Revert gives them back. Empty while the pixels held are
    // the original ones.
    const cv::Mat& keptOriginal() const { return m_keptOriginal; }
    bool hasKeptOriginal() const { return !m_keptOriginal.empty(); }
    // Keeps `pixels` (shared, never written) as the original; an empty matrix keeps nothing.
    void keepOriginal(const cv::Mat& pixels);
    // The pixels held are the original again (or will be read again from the file).
    void dropKeptOriginal();
    // The pixels held lie in another frame than the kept original: an accepted alignment moved
    // them, so tools drawn on them lie elsewhere on the original. False while nothing is kept.
    bool isMovedFromOriginal() const { return m_movedFromOriginal; }
    void setMovedFromOriginal(bool moved) { m_movedFromOriginal = moved && hasKeptOriginal(); }
    cv::Mat& mat8();
    // The 8-bit copy for code that writes into it: one that shares the pixels' buffer is copied
    // first, so the pixels and what is shown stay as they are.
    cv::Mat& mat8ForWriting();
    void setMat8(const cv::Mat& mat8)
    {
        if (mat8.data != m_greyAsBuilt)
            m_greyAsBuilt = nullptr;
        m_mat8 = mat8;
    }
    // The grey of the pixels drawn beside the window with the picture, through the window the
    // image shows: taken as the 8-bit copy as built.
    void adoptBuiltGrey(const cv::Mat& grey)
    {
        m_mat8 = grey;
        m_greyAsBuilt = m_mat8.data;
    }
    // A picture of the pixels drawn beside the window through the image's window and adjustments
    // becomes what its item shows: the image holds the buffer as if it had drawn it itself.
    void adoptDrawnPicture(const cv::Mat& bgra);
    // The 8-bit copy is as it was built from the pixels: no code has taken it for writing since,
    // so a preprocessing run need not build it again.
    bool holdsGreyAsBuilt() const { return !m_mat8.empty() && m_mat8.data == m_greyAsBuilt; }
    const cv::Mat& displayBuffer() const { return m_display; }

    void resetDisplayWindow();
    void setDisplayWindow(double min, double max);
    // The data range measured beside the window (a picture drawn on a worker) becomes the window,
    // as a first showing makes it; nothing is drawn here.
    void adoptDataRangeWindow(double min, double max);
    void displayWindow(double& max, double& min);
    void dataRange(double& max, double& min);
    double displayMin() const { return m_displayMin; }
    double displayMax() const { return m_displayMax; }
    double defaultMin() const { return m_defaultMin; }
    double defaultMax() const { return m_defaultMax; }
    const std::vector<int>& windowLookup() const { return m_lookup; }

    void setBrightnessContrastGamma(float brightness, float contrast, float gamma, bool render);
    float brightness() const { return m_brightness; }
    float contrast() const { return m_contrast; }
    float gamma() const { return m_gamma; }

    int bitDepth() const;
    void releaseDisplayMemory();
    // Frees what only the picture on screen needs (the display buffers and the pixmap) and keeps
    // the pixels, the 8-bit copy and the display window: a template that no view shows keeps
    // everything an inspection reads of it, and the next refreshDisplay draws the same picture.
    void releasePicture();
    // Lets go of the pixels and all that is drawn from them, as if they had never been read: the
    // next refreshDisplay reads them from the file again. For a template that no view shows and
    // whose pixels are what its file gives.
    void releasePixels();

    // --- calibration
    static QStringList unitNames();
    static QString unitAbbreviation(const QString& unit);
    // Values <= 0 (or not finite) are refused for a length unit: the old calibration stays,
    // a level-2 message is logged and false is returned.
    bool setCalibration(const QString& unit, double sourceValue, double targetValue, bool notify);
    void copyCalibration(const ovImage* other, bool notify);
    double calibratedValue(double pixels, const QString& unit) const;
    double calibratedLength(double pixels) const;
    double calibratedArea(double squarePixels) const;
    double toPixelLength(double length) const;
    double toPixelArea(double area) const;
    QString formatCalibratedValue(double pixels, const QString& unit) const;
    QString formatCalibratedLength(double pixels) const;
    QString caliTargetUnit() const { return m_caliTarget; }
    QString caliTargetUnitShort() const { return unitAbbreviation(m_caliTarget); }
    QString caliSourceUnit() const { return m_caliSource; }
    double caliSourceValue() const { return m_caliSourceValue; }
    double caliTargetValue() const { return m_caliTargetValue; }
    bool isCalibrated() const { return m_calibrated; }

    // --- the image against the template that judges it
    // Where a board stands against its template, and the template's void settings it carries (a
    // template carries its own). An image's file stores each field that was ever set as the
    // attribute it has always had ("DPN_" and the name given), and reads it back.
    struct TemplateState
    {
        // The template whose tools were laid on the board ("UsingTemplate"); empty: none.
        QString usingTemplate;
        // The pixels were brought into a template's frame: its script run on them and, where it
        // asks for it, aligned ("TransformedByTemplate"). Stored, never read back: a file holds
        // the pixels as loaded.
        std::optional<bool> transformed;
        // The template whose frame that is ("AlignedToTemplate").
        std::optional<QString> alignedTo;
        // The last registration to it was not accepted ("AlignmentError").
        std::optional<bool> alignmentError;
        // The void inspection's summary shown on the picture ("ShowSumInfo").
        std::optional<bool> showSumInfo;
        // The void inspection's check of its regions: on ("REM_Defect_VerifyROI"), the method
        // ("REM_VerifyROIMethod"), capacity ("REM_VerifyROI_Capacity"), accuracy rate
        // ("REM_VerifyROI_AccuracyRate") and similarity ("REM_VerifyROI_Similarity").
        std::optional<bool> verifyRoi;
        std::optional<int> verifyRoiMethod;
        std::optional<int> verifyRoiCapacity;
        std::optional<int> verifyRoiAccuracyRate;
        std::optional<double> verifyRoiSimilarity;

        bool isTransformed() const { return transformed.value_or(false); }
        QString alignedToTemplate() const { return alignedTo.value_or(QString()); }
        bool hasAlignmentError() const { return alignmentError.value_or(false); }
        bool showsSumInfo() const { return showSumInfo.value_or(false); }
        // A board's own state goes (a template made of it starts as its file will be read); the
        // void settings stay.
        void forgetBoardState();
        // The template's void settings, taken by a board the template is laid on.
        void takeVoidSettings(const TemplateState& templ);
        // The fields set, as the attributes of an image's file.
        void toAttributes(QMap<QString, QString>& attributes) const;
        // One attribute of an image's file (its name without "DPN_"): false when it is none of
        // these fields.
        bool fromAttribute(const QString& name, const QString& value);
    };
    TemplateState& templateState() { return m_templateState; }
    const TemplateState& templateState() const { return m_templateState; }

    // --- attributes
    virtual QString pixelValueText(int x, int y);
    virtual QMap<QString, ovAttribute> attributes();
    virtual void setAttributes(QMap<QString, ovAttribute> map);
    virtual QMap<QString, QString> toXmlAttributes();
    virtual void fromXml(QDomNamedNodeMap attributes);
    virtual void markAsTemplate();

    // The name-to-text form that the template writer stores (same as toXmlAttributes).
    QMap<QString, QString> toAttributes() { return toXmlAttributes(); }
    // Applies a name-to-text map as fromXml does; used by readers that hold plain maps.
    void fromAttributes(const QMap<QString, QString>& attributes);

signals:
    void sigDefectAreaChanged();
    void sigUpdateCalibrationInfo();
    void sigPropertyChanged();

public slots:
    void slotDefectAreaChanged() {}

private:
    // Takes a picture drawn beside the window as the display of the pixels just read; false when
    // it does not fit them (the picture is then drawn here).
    bool adoptShownPicture(const ShownPicture& shown);
    void commonInit(const QString& path);
    // renderDisplay; `withGrey`: 16-bit pixels without a grey get theirs from the same pass.
    void renderPicture(bool withGrey);
    void rebuildLookup();
    void windowFromDataRange();
    void applyXmlValues(const std::function<QString(const QString&)>& valueOf,
                        const QList<QPair<QString, QString>>& ordered);

    int m_kind = KindImage;
    QString m_id;
    double m_scenePosX = 0.0;
    double m_scenePosY = 0.0;
    double m_scaled = 1.0;
    QString m_name;
    QString m_fileName;
    QString m_fullPath;
    QString m_folder;
    QString m_capturePath;
    QList<ovMTBase*> m_tools;
    int m_statusFlags = 0;
    ovPixmapItem_Image* m_pixmapItem = nullptr;
    QUndoStack* m_undoStack = nullptr;
    QUndoStack* m_undoStack2 = nullptr;
    bool m_inspected = false;
    bool m_ng = false;
    bool m_voidInspected = false;
    bool m_voidDefective = false;
    bool m_useRegistration = false;
    QImage m_defectImage;
    bool m_selected = false;
    double m_displayMin = 0.0;
    double m_displayMax = 0.0;
    double m_defaultMin = 0.0;
    double m_defaultMax = 0.0;
    std::vector<int> m_lookup;
    cv::Mat m_original;
    cv::Mat m_mat8;
    // The pixels of a grey rendered ahead with the first picture, until the grey is asked for.
    const uchar* m_greyAhead = nullptr;
    // The pixels of the 8-bit copy as it was built, until it is taken for writing.
    const uchar* m_greyAsBuilt = nullptr;
    cv::Mat m_display;
    cv::Mat m_registration;
    bool m_registrationValid = false;
    cv::Mat m_keptOriginal;
    bool m_movedFromOriginal = false;
    QString m_caliSource = QStringLiteral("pixels");
    QString m_caliTarget = QStringLiteral("pixels");
    double m_caliSourceValue = 0.0;
    double m_caliTargetValue = 0.0;
    bool m_calibrated = false;
    bool m_filterSizePatch = false;
    float m_brightness = 0.0f;
    float m_contrast = 1.0f;
    float m_gamma = 1.0f;
    bool m_readFailureReported = false;
    ovImageHeader m_fileHeader;
    // Why the last read of the file was refused before decoding (memory); empty otherwise.
    QString m_loadRefusal;
    TemplateState m_templateState;
};
