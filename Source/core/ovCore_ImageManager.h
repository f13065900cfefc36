#pragma once

#include <QHash>
#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <exception>
#include <functional>
#include <memory>

#include <opencv2/core.hpp>

#include "core/ovCore_CalledBy.h"

class ovImage;
class ovImageHeader;
class ovMTBase;
class ovSceneBase;
class ovSettings;
class ovTopRibbon;
class ovRibbon_PCBInspection;
class ovDock_MTReport;
class ovCore_ImageManagerPeers;
class ovCore_BoardInspector;
class ovCore_TemplatePictureCheck;
class QGraphicsSceneMouseEvent;
class QGraphicsSceneWheelEvent;
class QImage;
class QPixmap;
class QKeyEvent;
class QTimer;
class QDomDocument;

// The document model and signal hub of the program: owns the loaded images and templates,
// knows the processing image, imports files, runs the slide show and relays scene and tool
// events to the panels that follow the current image.
class ovCore_ImageManager : public QObject
{
    Q_OBJECT
public:
    static ovCore_ImageManager* instance();
    ~ovCore_ImageManager() override;

    // The parts of the program around the manager (display, library, dock, modal boxes).
    // The manager keeps the object; null restores the built-in defaults.
    void setPeers(ovCore_ImageManagerPeers* peers);
    ovCore_ImageManagerPeers* peers() const { return m_peers.get(); }

    // --- lists and the processing image
    QList<ovImage*> allImages() const { return m_images; }
    QList<ovImage*> templates() const { return m_templates; }
    ovImage* processingImage() const { return m_processingImage; }
    void setProcessingImage(ovImage* image, bool emitSignals = true);
    void addImage(ovImage* image, bool keepProcessingImage);
    // Takes a template read or cut elsewhere into the template list (marks it as template).
    void registerTemplate(ovImage* templ);

    ovImage* findImageByName(const QString& name) const;
    ovImage* findImageByNameOrKey(const QString& text) const;
    ovImage* findTemplateByKey(const QString& path) const;
    QList<ovImage*> selectedImages() const;
    QList<ovImage*> selectedTemplates() const;
    ovImage* firstSelectedImage() const;
    void clearImageSelection();
    void clearTemplateSelection();
    void selectObject(QObject* object);
    bool selectTemplate(const QString& name);
    void notifyTemplateSelectionChanged();

    // --- memory, versions, modes
    double logMemoryUsage(const QString& tag, int previousMB);
    // The process memory in KB above which imports are refused; a setting so that 64-bit
    // machines can raise it.
    static int memoryGuardKB();
    bool checkMemoryForLoading();
    // The warning box's words for a refusal while the program uses `kb` KiB.
    static QString memoryBoxText(int kb);
    // Held while an action of the user at the window loads or shows pictures: when the last one
    // ends, the pictures it refused for memory are told in one warning box. A remote request
    // answers its line instead and shows no box.
    class MemoryRefusalBox
    {
    public:
        explicit MemoryRefusalBox(ovCore_ImageManager* manager);
        ~MemoryRefusalBox();
        MemoryRefusalBox(const MemoryRefusalBox&) = delete;
        MemoryRefusalBox& operator=(const MemoryRefusalBox&) = delete;

    private:
        ovCore_ImageManager* m_manager;
    };
    static int versionMajor() { return 2; }
    static int versionMinor() { return 7; }
    static int buildNumber();
    void setDebugMode(bool on);
    bool isDebugMode() const { return m_debugMode; }
    void setRemoteTaskRunning(bool running) { m_remoteTaskRunning = running; }
    bool isRemoteTaskRunning() const { return m_remoteTaskRunning; }
    void setAutoSelectSuppressed(bool suppressed) { m_autoSelectSuppressed = suppressed; }
    bool isAutoSelectSuppressed() const { return m_autoSelectSuppressed; }
    void setBlockMTSelection(bool block);
    void clearMTSelection();
    bool isBlockSceneTranslation() const;
    void setBlockSceneTranslation(bool block);
    bool isBlockSceneZoom() const;
    void setBlockSceneZoom(bool block);
    bool isDisplayHidden() const;
    void switchLibrary(bool showLibrary);
    void updateActiveScene();
    bool isActiveViewHistogramVisible() const;
    void setActiveViewHistogramData(const cv::Mat& data);
    // Calibrates an image (null: the processing image) with the unit of the setting
    // "DefaultCalibrationFromUDPCMD"; sizes <= 0 are refused by the image.
    bool setImageCalibrationDefaultUnit(ovImage* image, double xPixelSize, double yPixelSize);
    void prepareQuit();
    void onDigitKey(int) {}

    // --- components registered by the main window (not owned)
    void setTopRibbon(ovTopRibbon* ribbon) { m_topRibbon = ribbon; }
    ovTopRibbon* topRibbon() const { return m_topRibbon; }
    void setPcbInspectionRibbon(ovRibbon_PCBInspection* ribbon) { m_pcbInspectionRibbon = ribbon; }
    ovRibbon_PCBInspection* pcbInspectionRibbon() const { return m_pcbInspectionRibbon; }
    // The dock may go before the manager (it is the main window's child): the manager then sees
    // no dock instead of a destroyed one.
    // The dock implements ovCore_TemplateLibraryView.
    void setTemplateDock(QObject* dock);
    QObject* templateDock() const;
    void setMTReportDock(ovDock_MTReport* dock) { m_mtReportDock = dock; }
    ovDock_MTReport* mtReportDock() const { return m_mtReportDock; }

    // --- alignment result of the last template alignment
    cv::Mat lastAlignmentTransform() const { return m_lastAlignmentTransform; }
    void setLastAlignmentTransform(const cv::Mat& transform, bool imageToTemplate);
    bool isImageToTemplate() const { return m_imageToTemplate; }

    // Template alignment
    // The settings travel as dynamic properties (ovCore_AlignmentSettings.h).
    bool hasAlignmentSettings(const ovImage* image) const;
    bool hasImageAlignment(const ovImage* image) const;
    void setImageAlignment(ovImage* image, bool on);
    // Receiver and giver: the giver's settings; receiver only: the store's; neither: resets the store.
    void copyAlignmentSettings(ovImage* receiver, const ovImage* giver);
    // The stored transform (shared, not copied) and whether it maps image to template coordinates.
    void lastAlignmentTransform(cv::Mat& transform, bool& imageToTemplate);
    // Registers the template's region against the image with the settings of `target` (the image
    // being aligned, which also receives the alignment-error flag on failure). Both matrices are
    // 8-bit single-channel of one size and are only read. True when a registration was accepted;
    // the transform and its direction are then stored.
    bool alignImage(ovImage* target, const cv::Mat& image8, const cv::Mat& template8, const QRect& region);
    // The same with the processing image's settings.
    bool alignImage(const cv::Mat& image8, const cv::Mat& template8, const QRect& region);
    // How alignToTemplate ended.
    enum class TemplateAlignment
    {
        Aligned,        // registered, pixels resampled into the template's frame
        AlreadyAligned, // aligned to this template before: nothing done
        NotRequested,   // the template asks for no alignment: pixels as loaded
        DarkOrWhite,    // status bit 1: not aligned
        Failed          // status bit 2: not aligned, pixels as loaded
    };
    // Brings the image into the template's frame, at most once per image and template: the
    // template's script runs on the pixels as loaded, the image is checked for brightness and
    // registered on the template's alignment region (the last tool with usage bit 0x10, else
    // the whole image) with the image's own alignment settings (copy them first), and its
    // pixels are resampled only when the registration was accepted. Status bits 1 and 2 are
    // set anew. An image aligned to another template before goes back to its pixels as loaded
    // first. Both images must have 8-bit copies of one size.
    TemplateAlignment alignToTemplate(ovImage* image, ovImage* templ);
    // alignToTemplate in three steps, for callers that register on a worker thread: begin (GUI
    // thread) does everything before the registration and returns null when none is needed
    // (`outcome` then says how it ended); run (any thread, touches no image) registers; complete
    // (GUI thread) writes the outcome onto the image (Failed when the image was closed meanwhile).
    struct TemplateAlignmentRun;
    std::shared_ptr<TemplateAlignmentRun> beginTemplateAlignment(ovImage* image, ovImage* templ,
                                                                 TemplateAlignment& outcome);
    static void runTemplateAlignment(TemplateAlignmentRun& run);
    static void drawMovedPicture(TemplateAlignmentRun& run);
    TemplateAlignment completeTemplateAlignment(TemplateAlignmentRun& run);
    // Applies the loaded template of that name to the processing image: script, calibration,
    // settings, alignment and resampling, then the template's plain tools.
    void applyTemplate(const QString& templateName);
    // Remote "Inspect Image": the loaded board of that name judged with the loaded template of
    // that name, through the board inspection's road, the window free meanwhile; `done` follows
    // on the window's thread with whether a template's judgement is on the board (false when no
    // loaded image has that name or no board inspection is installed).
    void judgeImageNamed(const QString& imageName, const QString& templateName, std::function<void(bool)> done);
    // The listed board judged so with the template selected now.
    void judgeListedBoard(ovImage* image, std::function<void(bool)> done);
    // How an import reads its pictures.
    enum class Reading
    {
        // Beside the window, whatever the picture's size: read and checked on worker threads
        // while the window answers; what follows comes on the window's thread once it is done.
        // Nothing the window shows meanwhile gives up a line's read; only the window's own
        // showings are given up.
        BesideWindow,
        // Everything read before the call returns (the void inspection works on the picture at
        // once; callers that take the images as they come back).
        AtOnce
    };
    // Loads a file and judges it with the loaded template of that name (remote "Add Image With
    // Template", folder and batch runs): the file read beside the window, then listed and judged
    // by the board inspection's road. A name that matches no loaded template still loads the
    // file: the image comes back marked "No Template" (status bit 4) and inspected. `done`
    // follows on the window's thread with the image once it is judged; null when the file could
    // not be read or no board inspection is installed.
    void importWithTemplate(const QString& imagePath, const QString& templateName, std::function<void(ovImage*)> done);
    // `work` on the line's read thread, in the order given, then `then` on the window's thread.
    // `work` holds plain data only (no image, no closure of the window's objects): `then` keeps
    // everything else here, where it is called or, when the program ends first, destroyed.
    void readBesideWindow(std::function<void()> work, std::function<void()> then);
    // Installed by the PCB inspection tab, which must remove it (null) before it goes.
    void setBoardInspector(ovCore_BoardInspector* inspector) { m_boardInspector = inspector; }
    ovCore_BoardInspector* boardInspector() const { return m_boardInspector; }
    // Runs the filter script on a kept copy of the image's pixels as first loaded, so runs never
    // compound and images without a readable file keep their pixels.
    void applyFilterScript(ovImage* image, const QString& script);
    void runAlignmentScript(ovImage* image, const QString& script) { applyFilterScript(image, script); }
    // The template's script on the image, unless it is empty or the image is already transformed.
    void applyAlignmentScript(ovImage* image, const ovImage* templ);
    // End of template alignment

    // Templates and scenes
    // Template and scene files (format: core/ovCore_TemplateFile.h). A template called N lives
    // in the template folder as N.xml with its picture N.<type> beside it. Every rewrite,
    // deletion or rename of files in the template folder needs administrator rights
    // (ovUserDatabase); without them "Template is Locked." is logged and nothing changes.
    //
    // Writes folder/name.xml (and the picture first when savePicture). The image takes the
    // picture's path and type only when everything was written; false on failure (logged).
    bool writeTemplateFile(ovImage* image, const QString& folder, const QString& name, bool savePicture);
    // A new image with its tools read from an XML file and its picture; the caller owns it
    // (neither registered nor marked as template). Null on failure (logged). Never writes.
    ovImage* readTemplateFile(const QString& xmlPath);
    // readTemplateFile into `into` (a template listed from that file) when it is given; null on
    // failure, `into` kept.
    ovImage* readTemplate(const QString& xmlPath, ovImage* into);
    // Why the last readTemplate or readTemplateFile gave nothing, in the log's words; empty after
    // one that read the template.
    static QString lastTemplateReadFailure();
    // Rewrites the "Template_Info" attributes of the template's file in the template folder.
    // Reachable by name: dialogs that change a template's settings call it through the
    // meta-object system.
    Q_INVOKABLE bool updateTemplateInfo(ovImage* templ);
    // The parsed file of a template (or of a tool's template) in the template folder; null
    // when it is missing or invalid (logged).
    std::unique_ptr<QDomDocument> openTemplateDocument(ovImage* templ);
    std::unique_ptr<QDomDocument> openTemplateDocument(ovMTBase* tool);
    bool saveTemplateDocument(const QDomDocument& document, const QString& name);
    // Take tools' elements out of their template's file.
    void removeToolNode(ovMTBase* tool);
    void removeToolNodes(const QList<ovMTBase*>& tools);

    // Template library. A null region means the whole image (with copies of its tools).
    // The generated name is the first "Template%1" without an XML file in the folder.
    QString nextTemplateName() const;
    ovImage* createTemplate(ovImage* source, const QRect& region = QRect());
    // Null when the name is unsafe, when it would overwrite another template without rights,
    // or when the files could not be written.
    ovImage* createTemplate(ovImage* source, const QRect& region, const QString& folder, const QString& name);
    // Reads a template file and adds the template to the template list; null on failure.
    ovImage* loadTemplate(const QString& xmlPath);
    // A library of any size: its templates are listed when it is built and read when they are
    // first used (chosen, shown, applied, named by a request), so the start does not wait for
    // every picture and memory holds only the templates in use.
    //
    // Lists the template of an XML file without reading its tools or its pixels: the file's
    // head (root, info, tools element) and its picture's header are checked, the template takes
    // the file's attributes (identity, calibration, alignment settings) and is added to the
    // template list and announced. Null when the file is no readable template (logged).
    ovImage* listTemplate(const QString& xmlPath);
    // While held, listed templates are announced together (one sigAddVImages) when the hold ends:
    // the listeners then take a whole library at once.
    void holdTemplateAnnouncements(bool hold);
    // Whether a template's tools and pixels are still to be read.
    bool isTemplateUnread(const ovImage* templ) const { return m_unreadTemplates.contains(templ); }
    // Makes a template ready for use: a listed one is read now, exactly as a template read whole
    // (tools, pixels, its own preprocessing script); one whose pixels were let go gets them
    // back from its file. False when it cannot be read (logged, with the reason): it stays in
    // the list and is tried again at its next use.
    bool readListedTemplate(ovImage* templ);
    // Makes a board ready to be judged: one listed without its pixels (every file of an import
    // but the one shown is only looked through) is read now, by the reader and under the guard a
    // showing uses, so it is judged on the pixels it would be shown with. False when its pixels
    // cannot be read now (its file gone or damaged, memory short; logged with the reason): it is
    // then not judged at all.
    bool readListedImage(ovImage* image);
    // Keeps a template's pixels and tools while work in flight uses it (a board aligned to it
    // on a worker, its robots copied afterwards): the library lets go of no template held so.
    // The hold ends when the last copy of the returned token goes; GUI thread only.
    // The token may be let go on any thread; the hold ends on the window's thread.
    std::shared_ptr<void> holdTemplate(const ovImage* templ);
    bool isTemplateHeld(const ovImage* templ) const { return m_templatesInFlight.contains(templ); }
    // The first template of that name, made ready for use; null when no template has that name
    // or it cannot be read.
    ovImage* usableTemplate(const QString& name);
    // Whether the list holds a template of that name (read or not).
    bool hasTemplate(const QString& name) const;
    // Whether a template of that name was taken out of the library since it was built because
    // its files had gone from the folder, and none of that name has come back since.
    bool isLostTemplate(const QString& name) const;
    // Whether the library's list of templates is whole: false while a template library is being
    // built or is listing templates, and after a build that ended short.
    bool isTemplateListComplete() const;
    // A library listed whole has its templates' pictures checked beside the window (see
    // ovCore_TemplatePictureCheck); a build starting stops the check of the one before.
    void setTemplateListComplete(bool complete);
    ovCore_TemplatePictureCheck* templatePictureCheck();
    // Lets a template that no view shows hold its pixels and 8-bit copy only (its picture is
    // drawn again when it is shown).
    void releaseTemplateDisplay(ovImage* templ);
    // The bytes of pixels and 8-bit copies that templates read when first used may hold
    // together: past it, those used longest ago that are not chosen, not shown and were never
    // shown let go of their pixels and read them from their files again at their next use. A
    // quarter of the memory guard; a positive value set here replaces it (tests), 0 restores it.
    static qint64 templatePixelBudget();
    static void setTemplatePixelBudget(qint64 bytes);
    // The bytes a template holds of pixels: its pixels, 8-bit copy, display buffer and the pixels
    // kept as read for its preprocessing script, each buffer once.
    static qint64 templateHeldBytes(ovImage* templ);
    // Unloads every template; no file is touched.
    void clearAllTemplates();
    // Deletes the template's files and unloads it. A template that has no file in the
    // template folder is only unloaded. False when refused (rights) or not a template.
    bool removeTemplate(ovImage* templ);
    // Deletes the files of the loaded templates of these names and unloads them.
    void deleteTemplates(const QStringList& names);
    // Rename boxes; false when cancelled, unchanged or refused.
    bool renameImage(ovImage* image);
    bool renameTemplate(ovImage* templ);
    // Renames the first loaded template called oldName with its files. Refused (false) when
    // the new name is unsafe or taken by a file or a loaded template; a failed rename of the
    // picture puts the XML file back.
    bool renameTemplateFiles(const QString& oldName, const QString& newName);

    // Saving images and scenes. The export picture of pixels: 16-bit grey stretched to 8 bits
    // from its minimum (when above 0) to its maximum, everything else unchanged.
    static cv::Mat exportPixels(const cv::Mat& pixels);
    // Writes one picture (format by the path's suffix) through QSaveFile.
    static bool writeExportPicture(const cv::Mat& pixels, const QString& path);
    // End of templates and scenes

    // --- relays
    void emitImageInspected(ovImage* image) { emit sigImageInspected(image); }
    void emitImageStatusChanged(ovImage* image) { emit sigImageStatusChanged(image); }
    void emitBoardVerdictChanged(ovImage* image) { emit sigBoardVerdictChanged(image); }
    void emitImageSelectionChanged() { emit sigImageSelectionChanged(); }
    void emitSetWindowState(Qt::WindowState state) { emit sigSetWindowState(state); }
    void emitMouseMoved(ovMTBase* mt, QPointF position) { emit sigMouseMoved(mt, position); }
    void emitSceneMousePressed(ovSceneBase* s, QGraphicsSceneMouseEvent* e) { emit sigSceneMousePressed(s, e); }
    void emitSceneMouseReleased(ovSceneBase* s, QGraphicsSceneMouseEvent* e) { emit sigSceneMouseReleased(s, e); }
    void emitSceneMouseMoved(ovSceneBase* s, QGraphicsSceneMouseEvent* e) { emit sigSceneMouseMoved(s, e); }
    void emitSceneKeyPressEvent(ovSceneBase* s, QKeyEvent* e) { emit sigSceneKeyPressEvent(s, e); }
    void emitSceneWheelEvent(ovSceneBase* s, QGraphicsSceneWheelEvent* e) { emit sigSceneWheelEvent(s, e); }

    // --- import
    // Imports picture files as images. With Reading::BesideWindow large pictures are read beside the
    // window, which keeps answering: the files are read one after another, each listed once read,
    // the last one shown. `done` follows with the images imported, at once when no file had to be
    // read beside the window, and `read` true. Showing another image meanwhile (or removing the
    // images) ends the reading: `read` false, the files not yet read listed unread (read when
    // shown), none shown. Returned are the images imported when the import ended before the call
    // returned (always with Reading::AtOnce); empty while it goes on beside the window.
    using ImportDone = std::function<void(const QList<ovImage*>& images, bool read)>;
    QList<ovImage*> importImageFiles(const QStringList& files, bool announceOnly = false, bool loadAsNew = false,
                                     Reading reading = Reading::AtOnce, ImportDone done = ImportDone());
    // A user's opening of one picture file (a double-click in the image library): the image of
    // the file loaded already is shown, else the file is imported; a large picture is read and
    // drawn beside the window either way.
    void openImageFileAside(const QString& path);
    ovImage* loadVImage(const QString& path, bool loadAsNew);
    // An image of a file read beside the window (the library's import): listed from the header
    // read there, `stamp` taken before that read (ovImageFileStamp::of), the file not opened
    // again; refused as loadVImage refuses.
    ovImage* listReadImage(const QString& path, const ovImageHeader& header, const QVariantList& stamp);
    // A picture file an import refused as unreadable (damaged, no regular file, missing): the log
    // says so in the words every road uses, and the watches below learn the file and why.
    void reportRefusedImage(const QString& path, const QString& cause);
    // Why a file that is no regular file, or is missing, is not read; empty for a regular file.
    static QString fileKindCause(const QString& path);
    // Collects the files refused while it lives (of `files` only, when given), so that the window
    // the user is looking at can say which files were not read and why, not only the status bar.
    class RefusalWatch
    {
    public:
        explicit RefusalWatch(ovCore_ImageManager* manager, const QStringList& files = QStringList());
        ~RefusalWatch();
        RefusalWatch(const RefusalWatch&) = delete;
        RefusalWatch& operator=(const RefusalWatch&) = delete;
        const QStringList& paths() const { return m_paths; }
        const QStringList& causes() const { return m_causes; }
        // Why the file was refused; empty when it was not.
        QString causeOf(const QString& path) const;

    private:
        friend class ovCore_ImageManager;
        void note(const QString& path, const QString& cause);
        QPointer<ovCore_ImageManager> m_manager;
        QSet<QString> m_files;
        QStringList m_paths;
        QStringList m_causes;
    };
    ovImage* newImageFromMat(const cv::Mat& mat, const QString& name, const QString& path);
    ovImage* newImageFromQImage(const QImage& image, const QString& name);
    // The pixels of a picture file that is shown at once (a clipboard path, a download): read by
    // the one reader, weighed at what showing them takes against the memory left below the guard.
    // Empty, with why in `refusal`, when it cannot be read or shown now.
    cv::Mat readPictureToShow(const QString& path, QString* refusal) const;
    ovImage* newBlankImage(const QString& name, int rows, int columns, int cvType, int fillValue);
    void registerImage(ovImage* image);
    QString uuidForPath(const QString& path) const;
    static QStringList supportedImageFilters();

    // RAW and DICOM.
    struct RawSettings
    {
        int width = 0;
        int height = 0;
        int typeIndex = 1;
        bool applyToNext = false;
    };
    ovImage* loadRawImage(const QString& path);
    QList<ovImage*> loadRawImages(const QStringList& files);
    ovImage* loadDicomImage(const QString& path);
    QList<ovImage*> loadDicomImages(const QStringList& files);
    RawSettings rawSettings() const { return m_raw; }
    // Presets the remembered RAW answer (and whether it serves the next files without a dialog).
    void setRawSettings(const RawSettings& settings) { m_raw = settings; }

    // --- slide show state (read by the image dock)
    int slideShowInterval() const { return m_slideShowInterval; }
    int playMode() const { return m_playMode; }
    bool isSlideShowRunning() const;

    // Measurement-tool lifecycle
    // Tools and robots are created, copied, put back and removed only here. A new tool gets
    // the smallest free ID of its image, the image's pixmap item as parent and a z value of
    // (tools of the image) + 101. An image holds at most 2560 tools.
    ovMTBase* createMeasurementTool(ovImage* image, int typeId, bool detached = false);
    QList<ovMTBase*> createMeasurementTools(ovImage* image, int typeId, int count);
    // A copy onto `target` (null: the source's own image). Onto another image the copy keeps
    // the source's ID; onto the same image it gets a free one.
    ovMTBase* duplicateMeasurementTool(ovMTBase* source, ovImage* target = nullptr);
    void restoreMeasurementTool(ovMTBase* mt);
    // Takes a tool off its image without deleting it (the undo command keeps it); null means
    // the sender of the signal that called it.
    void removeMeasurementTool(ovMTBase* mt = nullptr);
    void removeMeasurementTools(QList<ovMTBase*> tools);
    void deleteMeasurementTool(ovMTBase* mt);
    QList<ovMTBase*> selectedMTs();
    void selectMeasurementTool(ovMTBase* mt, bool selected, bool silent = false);
    void selectMeasurementTools(QList<ovMTBase*> tools, bool selected, bool silent = false);
    // The factories with the per-image limit of the processing image.
    ovMTBase* createToolFromType(int typeId);
    ovMTBase* copyToolOfType(ovMTBase* source);
    void assignToolId(ovMTBase* mt, ovImage* image);
    // End of measurement-tool lifecycle

    // Scenes and views
    // Loads a scene file (an image with its tools) as a new processing image; announces the
    // path with sigLoadSceneFile first. False when the file is not a readable scene (logged).
    // Defined with the scene saving (ovCore_ImageManager_Save.cpp).
    bool loadSceneFile(const QString& path);
    // End of scenes and views

    // New images and hand-offs
    // A blank image of height x width pixels (CV_8UC1, CV_16UC1 or CV_8UC3) filled with the grey
    // value as given (255 stays 255 on 16 bits), announced and shown; null when none was made.
    ovImage* createBlankImage(const QString& name, int height, int width, int cvType, int fillValue);
    // A picture of the screen capture tool; a null image takes the clipboard's picture instead.
    ovImage* addCapturedImage(const QImage& image);
    // The active view rendered at the capture quality; null when it shows no scene.
    QPixmap captureActiveView();
    // Makes the image of that name (or identity key) the processing image and returns the active
    // view's picture; null (and nothing changes) when no loaded image has that name.
    QPixmap captureImageByName(const QString& name, const QString& targetPath);
    // Calibrates an image (null: the processing image); false when there is none or the image
    // refuses the values.
    bool setImageCalibration(ovImage* image, double sourcePixels, double targetValue, const QString& unit);
    // After an image's calibration changed: a template's file gets its new information, and
    // every tool of the image shows its texts in the new unit.
    void refreshAfterCalibration(ovImage* image);
    void updateTemplateCalibration(ovImage* templ);

    // Writers and panels of other subsystems that the hand-offs reach; each installs its part.
    // A missing writer makes generateReport fail instead of pretending success.
    struct HandOffs
    {
        // The report panel's list of images (print and report commands, PDF export).
        std::function<void(const QList<ovImage*>&)> setReportImages;
        // Each returns whether the file was written.
        std::function<bool(const QList<ovImage*>&, const QString&)> exportPdf;
        std::function<bool(const QList<ovImage*>&, const QString&)> exportExcel;
        std::function<bool(const QList<ovImage*>&, const QString&)> exportCsv;
        // The PDF report written beside the window: `done` is told on the window's thread
        // whether the file was written.
        std::function<void(const QList<ovImage*>&, const QString&, std::function<void(bool)> done)> exportPdfAside;
        // The FILE ribbon's report integrator; returns whether the integration started.
        std::function<bool(const QString&, const QStringList&)> integrateReports;
        // Whether the 3-D plot can be drawn; unset asks the platform for an OpenGL context.
        std::function<bool()> hasOpenGL;
        // The statistics collector: records an operator's (or the line's) judgement of an image
        // (8 manually GOOD, 16 manually NG) and refreshes the statistics viewer's tables. Unset
        // until the statistics database is part of the program; callers then log what they skip.
        std::function<void(ovImage*, int)> setManualGoodOrNG;
        std::function<void()> updateStatisticsTables;
    };
    static HandOffs& handOffs();
    // The result codes of generateReport, as the remote control answers them.
    enum ReportResult
    {
        ReportWritten = 0,
        ReportFailed = 1,
        ReportWrongFileType = 2,
        ReportNoImage = 4
    };
    // Writes a report of "all" (or empty), the "selected" images or the image of that name to a
    // file ending in ".pdf", ".xls" or ".csv".
    int generateReport(const QString& filePath, const QString& which);
    // As generateReport, a PDF painted and written beside the window (where a writer for that is
    // installed); `done` gets the result, on the window's thread, once the file is in place.
    void generateReportAside(const QString& filePath, const QString& which, std::function<void(int)> done);
    // The images a report of `which` names: "all" (or empty), the "selected" ones, or the newest
    // image of that name; none when nothing matches.
    QList<ovImage*> reportedImages(const QString& which) const;
    bool integrateReports(const QString& targetFile, const QStringList& files);
    // The user manual for the language of the settings: the program folder first, then the
    // shared documentation folder; the English manual when there is none for the language; empty
    // when no manual is installed.
    static QString helpFilePath();
    // End of new images and hand-offs

signals:
    void sigPreSetProcessingImage(ovImage* image);
    void sigSetProcessingImage(ovImage* image);
    void sigAddVImages(QList<ovImage*>& images);
    void sigLastImportImages(QStringList& paths);
    void sigRemoveVImage(ovImage* image);
    void sigSwitchLibrary(bool showLibrary);
    void sigImageRenamed(ovImage* image);
    void sigAddMeasurementTool(ovMTBase* mt);
    void sigAddMeasurementTools(QList<ovMTBase*> mts);
    void sigRemoveMeasurementTool(ovMTBase* mt);
    void sigRemoveMeasurementTools(QList<ovMTBase*> mts);
    void sigUpdateItemProperty(ovMTBase* mt);
    void sigMTSelected(ovMTBase* mt);
    void sigImageSelectionChanged();
    void sigTemplateSelectionChanged();
    void sigPrintImages();
    void sigReportImages();
    void sigMousePressed(ovMTBase* mt, QPointF pos);
    void sigMouseMoved(ovMTBase* mt, QPointF pos);
    void sigMouseReleased(ovMTBase* mt, QPointF pos);
    void sigSceneMousePressed(ovSceneBase* scene, QGraphicsSceneMouseEvent* event);
    void sigSceneMouseReleased(ovSceneBase* scene, QGraphicsSceneMouseEvent* event);
    void sigSceneMouseMoved(ovSceneBase* scene, QGraphicsSceneMouseEvent* event);
    void sigSceneKeyPressEvent(ovSceneBase* scene, QKeyEvent* event);
    void sigSceneWheelEvent(ovSceneBase* scene, QGraphicsSceneWheelEvent* event);
    void sigTemplateUpdated(ovImage* templ);
    // A template was taken out of the library because its files are gone from the folder.
    void sigTemplateLost(const QString& name);
    // A listed template's picture was found not readable, and why; an empty `why`: it was read
    // since.
    void sigTemplateUnreadable(const QString& name, const QString& why);
    void sigSetWindowState(Qt::WindowState state);
    void sigImageStatusChanged(ovImage* image);
    // An inspected board's verdict turned (GOOD to NG or back) by a change to its robots made by
    // hand after the inspection: records kept of the board take the new verdict.
    void sigBoardVerdictChanged(ovImage* image);
    void sigImageInspected(ovImage* image);
    void sigChangePlayPauseBtn(int playing);
    void sigAddRobot(CalledBy calledBy, int xPos, int yPos);
    void sigTemplateApplied();
    void sigShowPixelPreview(bool show);
    void sigTempShowPixelPreview(bool show);
    void sigShow3DPlotting(QList<QRectF> regions);
    // An image was asked to be shown and could not be (memory, unreadable pixels): the views keep
    // the processing image, which lists follow again.
    void sigImageNotShown(ovImage* image);
    // An import the user began with a file dialog has ended: of the `fileCount` files chosen, those
    // refused as unreadable, with why, in the order they were refused (empty lists when none was).
    void sigImportEnded(int fileCount, const QStringList& refusedPaths, const QStringList& causes);
    void sigHide3DPlotting();
    void sigPreCloseORVI();
    // Asks the viewshot cache to delete its folder (emitted by prepareQuit before
    // sigPreCloseORVI); the cache connects to it.
    void sigClearViewshotCache();
    // The calibration of an image changed (relayed from its sigUpdateCalibrationInfo).
    void sigCalibrationChanged(ovImage* image);
    // Scenes and views: asks the scene loader to open a scene file.
    void sigLoadSceneFile(QString path);
    // New images and hand-offs: the template file writer rewrites the template's information.
    void sigUpdateTemplateInfo(ovImage* templ);

public slots:
    void slotImportImages();
    void slotImportImages(QString defaultPath);
    void slotNewImage();
    void slotImportRawImages();
    void slotImportDicomImages();
    void slotRemoveVImage(ovImage* image);
    void slotRemoveAllVImages();
    void slotDuplicateImage();
    void slotNextVImage();
    void slotPreviousVImage();
    void slotPlayPause();
    void slotSetTimeInterval(int seconds);
    void slotChangePlayMode(int index);
    void slotShowPixelPreview(bool show) { emit sigShowPixelPreview(show); }
    void slotTempShowPixelPreview(bool show) { emit sigTempShowPixelPreview(show); }
    void slotUpdateCalibrationInfo();
    void slotCaptureSettings() {}
    // New images and hand-offs
    void slotNewImageFromClipboard();
    void slotCaptureScreen();
    void slotCaptureScene();
    void slotCalibration();
    void slotPrintImages();
    void slotReportImages();
    void slotShow3DPlotting();
    void slotShow3DPlotting(QList<QRectF> regions);
    void slotHide3DPlotting();
    void slotShowHelpFile();
    // End of new images and hand-offs
    // Templates and scenes
    ovImage* slotNewTemplateFromCurrent();
    void slotNewTemplates();
    void slotRemoveAllTemplates();
    void slotUpdateTemplateFile(ovImage* templ);
    void slotUpdateTemplateFileWithImage(ovImage* templ);
    // Rewrites or appends the tool's element in its template's file.
    void slotUpdateTemplateFile(ovMTBase* tool);
    // Picture exports: the format follows the object name of the triggering control ("BMP"
    // or "JPG"); other triggers (the FILE tab's Save menu) write BMP, or in the single-image
    // dialog whatever picture suffix is typed. Every write reports its success or failure.
    void slotSaveCurrentImage();
    void slotSaveImage();
    void slotSaveSelectedImages();
    void slotSaveAllImages();
    void slotSaveCurrentScene();
    void slotSaveSelectedScenes();
    void slotSaveAllScenes();
    void slotLoadScenes();
    // End of templates and scenes
    // Template alignment: edits the settings of the selected templates in the settings dialog.
    void slotAlignmentSettings();

protected:
    ovCore_ImageManager();

private:
    bool qualifies(const ovImage* image) const;
    // A path that holds no regular file is refused as every import refuses it (logged, noted).
    bool refusedAsNoFile(const QString& path);
    // Lists the image of a file from its header (read already), or refuses it (damaged, past
    // the memory guard) and deletes it.
    ovImage* listFromHeader(ovImage* image, bool loadAsNew);
    // A file whose reading threw (no memory, a library's exception): logged as a failed import.
    static void reportFailedImport(const QString& path, const std::exception& e);
    // Reads the image an import is about to show. Images at the end of the list that cannot be
    // shown are reported, taken back out of the manager and deleted, so a failed file leaves
    // the view as it was; the last image of the list is then one that can be shown.
    void dropUnshowableTail(QList<ovImage*>& loaded);
    // Every listed picture of an import that is not about to be shown (all of them, with
    // `lastIsShown` false) has its file looked through; damaged ones are reported, taken back out
    // of the manager and deleted before anything is announced, listed or recorded.
    void dropDamagedFiles(QList<ovImage*>& loaded, bool lastIsShown);
    // The memory check; `countRefusal` false when the import it guards has added images, so a
    // remote request still answers with them.
    bool checkMemoryForLoading(bool countRefusal);
    void discardImage(ovImage* image);
    // The import's part before any picture is decoded: the files become images (headers read,
    // RAW and DICOM files decoded), those already loaded and unchanged are found instead.
    QList<ovImage*> collectImports(const QStringList& files, bool loadAsNew, ovImage** alreadyLoaded);
    // An import reading its files in turn beside the window.
    struct ImportTurn;
    // Tells the watches of a refused file, without a word in the log (the caller logs it).
    void noteRefusedImage(const QString& path, const QString& cause);
    QList<RefusalWatch*> m_refusalWatches;
    // The PCB tab's loading of a file (its pixels `read` already, or read by the tab), the image
    // marked "No Template" when there was none to judge it with.
    // The newest image of that name to inspect, the template of that name selected when one is
    // loaded (another name keeps the selection); null when none has it.
    ovImage* boardToInspect(const QString& imageName, const QString& templateName);
    QList<ovImage*> importCollected(const ImportTurn& turn, QList<ovImage*> loaded);
    void readInTurn(const std::shared_ptr<ImportTurn>& turn);
    void finishTurn(const std::shared_ptr<ImportTurn>& turn, bool lastRead);
    QHash<quint64, std::function<void()>> m_readsBeside;
    quint64 m_nextReadBeside = 0;

    QTimer* m_slideShowTimer = nullptr;
    int m_slideShowInterval = 1000;
    int m_playMode = -1;
    bool m_debugMode = false;
    bool m_remoteTaskRunning = false;
    // The user's actions that load pictures, nested, and the refusals counted when the outermost began.
    int m_memoryBoxDepth = 0;
    int m_memoryBoxRefusalsBefore = 0;
    bool m_memoryBoxShown = false;
    bool m_autoSelectSuppressed = false;
    QList<ovImage*> m_images;
    QList<ovImage*> m_templates;
    // Templates listed from their files whose tools and pixels have not been read yet.
    QSet<const ovImage*> m_unreadTemplates;
    ovCore_TemplatePictureCheck* m_pictureCheck = nullptr;
    // The template being read into: its tools report changes while they are set up, which are
    // no changes to write back to its file.
    const ovImage* m_templateBeingRead = nullptr;
    bool m_holdAnnouncements = false;
    QList<QPointer<ovImage>> m_heldAnnouncements;
    // Templates read when first used, the one used longest ago first.
    QList<QPointer<ovImage>> m_usedTemplates;
    // Of those, the ones ever shown (their pixels may have been changed in the program, so they
    // are never let go).
    QSet<const ovImage*> m_templatesShown;
    // Templates that work in flight holds (a board aligned to one on a worker), with how many
    // holds each: their pixels and tools stay until the work ends.
    // Keyed by the template's address while it lives: its destruction takes its entry, so a
    // template made later at the same address is never held by an older hold.
    struct TemplateHolds
    {
        int count = 0;
        QMetaObject::Connection gone;
    };
    QHash<const ovImage*, TemplateHolds> m_templatesInFlight;
    void releaseTemplateHold(const QPointer<ovImage>& templ);
    // Names of templates whose files went away while the library was open.
    QSet<QString> m_lostTemplates;
    bool m_templateListComplete = true;
    bool templateFilesPresent(const ovImage* templ) const;
    void dropLostTemplate(ovImage* templ);
    void noteTemplateUse(ovImage* templ);
    void limitTemplatePixels(const ovImage* keep);
    ovImage* m_processingImage = nullptr;
    ovSettings* m_settings = nullptr;
    cv::Mat m_lastAlignmentTransform;
    bool m_imageToTemplate = false;
    bool m_blockSceneZoom = false;        // the affine panel takes the wheel over the image
    bool m_blockSceneTranslation = false; // the affine panel takes middle-button drags
    ovTopRibbon* m_topRibbon = nullptr;
    ovRibbon_PCBInspection* m_pcbInspectionRibbon = nullptr;
    QPointer<QObject> m_templateDock;
    ovCore_BoardInspector* m_boardInspector = nullptr;
    ovDock_MTReport* m_mtReportDock = nullptr;
    std::unique_ptr<ovCore_ImageManagerPeers> m_peers;
    RawSettings m_raw;
};
