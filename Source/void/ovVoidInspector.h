// Void inspection of the ROIs of an image: for every ROI (a closed measurement tool whose usage
// is exactly "Void Inspection") the voids are found, measured and judged by the imaging layer
// (void/imaging/ovVoidRoi.h), then written back as ovVoid items and result properties of the
// ROI (or of each ball of a BGA robot), with its NG texts and border colour, the grouping tools'
// results, the defect layer of the image and the image's void flags.
//
// The inspector holds what the void inspection tab holds in its members: the processing image,
// the defect mask of the mask tools, the binary result image, the layer colours and the
// parameters written onto new ROIs. The process-wide instance follows the image manager's
// processing image and serves the void hand-off of board inspection (ovInspectionVoid); the tab
// drives it. Everything runs in the GUI thread; a run over many ROIs measures them on all cores
// and writes the results back in list order.
#pragma once

#include "board/engine/ovVoidAdapter.h"
#include "core/ovCore_OutsideWrites.h"
#include "void/imaging/ovVoidRoi.h"
#include "void/ovVoidParameters.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <opencv2/core.hpp>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class ovImage;
class ovMTBase;

class ovWorkPool;

class ovVoidInspector : public QObject, public ovVoidInspectionTarget
{
    Q_OBJECT
public:
    // Usage bit of a tool whose segmented dark part is never void.
    static constexpr int UsageSegmentedNoVoid = 0x800;

    explicit ovVoidInspector(QObject* parent = nullptr);
    ~ovVoidInspector() override;

    // The process-wide inspector, created on first use: it follows the image manager's
    // processing image and registers itself with the void hand-off of board inspection.
    static ovVoidInspector* instance();

    ovImage* processingImage() const;
    // Makes the image the processing image: the defect mask is rebuilt from its mask tools, the
    // binary result image and the overlay are made at its size. Null forgets the image.
    void setProcessingImage(ovImage* image);

    ovVoidSettings& settings() { return m_settings; }
    ovVoidLayerColours& layerColours() { return m_colours; }
    const ovVoidLayerColours& layerColours() const { return m_colours; }

    // --- the hand-off of board inspection
    void applyParametersToROI(QObject* roi) override;
    // Writes the layer colours onto the processing image (the option is not used).
    void applyLayerColorsToImage(int option) override;
    void inspectROI(QObject* roi, bool insidePins) override;
    // `option` non-zero clears the void results first.
    void inspectAllROIs(const QList<QObject*>& rois, int option) override;
    void clearVoidResults() override;
    void refreshDisplayedImage() override;
    void updateDefectLayer() override;

    // --- inspection
    // Inspects one ROI of the processing image; `insidePins` judges each ball of a BGA robot on
    // its own. Returns whether the ROI was judged NG.
    bool inspectRoi(ovMTBase* roi, bool insidePins);
    // Inspects every ROI of the list (closed, finished, usage exactly 1; robots run their own
    // inspection), then the grouping tools, the defect layer and the image's flags. Nothing
    // happens for an empty list.
    void inspectRois(const QList<ovMTBase*>& rois, bool clearFirst);

    // The same run in three steps, so that the measuring can leave the GUI thread:
    // beginRun (GUI thread) clears the old results and reads every ROI's parameters;
    // measureRun (any thread, once) measures the ROIs, checking between ROIs whether the run was
    // cancelled; completeRun (GUI thread) writes the results back, draws the layer, sets the
    // image's flags and emits sigImageStatusChanged (and sigImageInspected when asked). Null from
    // beginRun when there is nothing to inspect. completeRun returns false, and writes nothing
    // back, when the run was cancelled or its image is no longer the processing image; the ROIs
    // then stay without results and the image is not marked inspected.
    struct Run;
    std::shared_ptr<Run> beginRun(const QList<ovMTBase*>& rois, bool clearFirst);
    static void measureRun(Run& run);
    // How the binary result picture of a run that asked for it is written: before completeRun
    // returns, or beside the window (resampled, encoded and written on a worker), told by
    // whenResultWritten.
    enum class ResultWrite
    {
        AtOnce,
        Aside
    };
    bool completeRun(Run& run, bool emitInspected, ResultWrite write = ResultWrite::AtOnce);
    // `then` follows on this thread once the binary result pictures being written beside the
    // window are written (or failed, said in the log); at once when none is being written.
    void whenResultWritten(std::function<void()> then);
    bool isWritingResult() const;
    // The one thread the binary result pictures are written on, beside the window.
    static ovWorkPool* resultWritePool();
    static void cancelRun(Run& run);
    static bool isCancelled(const Run& run);
    // ROIs measured so far, and the number of ROIs to measure.
    static int runProgress(const Run& run);
    static int runSize(const Run& run);
    // Measures and judges every ROI of the processing image again from a void mask of the
    // image's size edited by hand (1 = void), without segmentation.
    void reinspectWithEditedVoidMask(const cv::Mat& editedVoidMask);

    // --- pictures of an ROI (image pixels, both corners inclusive, limited to the image)
    QRect roiBoundingRect(const ovMTBase* roi, int margin) const;
    cv::Mat greyROI(const ovMTBase* roi, int margin) const;
    // The ROI's grey picture as the inspection prepares it before thresholding: smoothed and,
    // when `flatten`, flattened with the own ("Local") flattening and the ROI's range and radius.
    // For the previews of the tab; empty without an image or outside it.
    cv::Mat previewROI(const ovMTBase* roi, bool flatten) const;
    cv::Mat cropToROI(const ovMTBase* roi, const cv::Mat& source) const;
    // The region in which voids may be found, white, over a picture of `rect` (image pixels).
    QImage renderRoiMask(const ovMTBase* roi, const QRect& rect) const;
    // The ROI's area in pixels, also written as its "TotalArea".
    double computeRoiArea(ovMTBase* roi);

    // --- judgement: measures the void picture (1 = void, pixel (0, 0) at image pixel `origin`)
    // of the ROI, or of a ball when `pin` is given, creates its voids and writes its results.
    // Returns the verdict (true = NG).
    bool measureAndJudgeVoids(ovMTBase* roi, const cv::Mat& voidImage, const QPoint& origin, QObject* pin = nullptr);

    // --- results
    QRect clampRect(int x1, int y1, int x2, int y2) const;
    // The reference picture (8-bit) under an LED's corner rectangle: the template the image was
    // inspected with, or the image itself; empty when the rectangle lies outside that picture.
    cv::Mat templateBackgroundROI(const ovMTBase* led, QRect* rect = nullptr) const;
    // Border colour, annotation colour and text, "ngStrType". `matches` are the criteria that
    // matched, per condition record (empty: none).
    void updateNGTexts(ovMTBase* roi, bool defective,
                       const std::vector<std::array<bool, VoidCriterionCount>>& matches = {});
    void updateVoidGroups();
    void updateEvaluationGroups();

    // --- mask tools and the defect mask
    void markEntireAreaAsVoid(ovMTBase* tool);
    void markSegmentedAreaAsVoid(ovMTBase* tool);
    void markSegmentedAreaAsNoVoid(ovMTBase* tool);
    void markNoVoidAreas(cv::Mat& defectMask);
    const cv::Mat& defectMask() const { return m_defectMask; }

    // --- binary result image ("_R0.png" beside the image file, on request)
    const cv::Mat& binaryResultImage() const { return m_binaryImage; }
    QString binaryImagePath() const { return m_binaryImagePath; }
    // Where a run writes the binary result image of the image: its file's folder and name
    // without the last suffix, then "_R0.png". Empty for an image without a file.
    static QString binaryImagePathFor(const ovImage* image);
    // The overlay last rendered (ARGB32, the processing image's size).
    QImage overlay() const { return m_overlay; }

signals:
    // An automatic threshold was computed and written onto the ROI (the tab shows it when the
    // ROI is selected).
    void sigThresholdComputed(ovMTBase* roi, int threshold);

private:
    struct Job;

    // `measured`, when given, is called with each job's index once the job is done, on the
    // thread that did it.
    static void runJobs(std::vector<Job>& jobs, const cv::Mat& image, const cv::Mat& defects,
                        const std::atomic<bool>* cancel, std::atomic<int>* done,
                        const std::function<void(size_t)>& measured = nullptr);
    bool ensureWorkingImages();
    void rebuildDefectMask(bool deleteVoids);
    // A mask tool is drawn cyan without its annotations.
    static void showAsMaskTool(ovMTBase* tool, int usage);
    bool saveBinaryRequested() const;
    // Reads an ROI's parameters for the imaging layer; false (logged) when they cannot be used.
    bool prepareJob(ovMTBase* roi, bool insidePins, Job& job);
    // Writes a job's result onto its ROI; returns the verdict.
    bool applyJob(Job& job);
    void writeJudgement(ovMTBase* roi, QObject* target, const ovVoidJudgement& judgement, QObject* pin);
    bool judgeAndWrite(ovMTBase* roi, const cv::Mat& voidImage, const QPoint& origin, QObject* pin,
                       std::vector<std::array<bool, VoidCriterionCount>>* matches);
    void markNoObject(ovMTBase* roi, double difference);
    void collectBinary(const ovVoidRoiResult& result, bool defectIsWhite);
    // The binary result picture's file, resampled into the image's frame as loaded: what a worker
    // needs, handed over, so that it touches nothing of the inspector's.
    struct BinaryWrite
    {
        cv::Mat binary;
        cv::Mat transform;
        bool inverse = false;
        QString path;
        // Asked again right before the file is written: the folder may have changed meanwhile.
        ovOutsideWrites::TemplateFolder templates;
    };
    // False (said in the log) when the picture is not to be written at all.
    bool prepareBinaryWrite(BinaryWrite& write);
    // Any thread: resamples `write.binary` in place, encodes it and puts the file in place.
    static bool writeBinaryFile(BinaryWrite& write);
    static void logBinaryWritten(const QString& path, bool written);
    void writeBinaryImage();
    void writeBinaryImageAside();
    void finishRun(bool withEvaluationGroups);
    // completeRun in its parts: whether the run may be written back (false: the image is marked
    // not inspected), one job written back, and what follows the last job.
    bool runStillApplies(Run& run, bool measured);
    void applyRunJob(Run& run, size_t i);
    void endRun(bool save, bool emitInspected, ResultWrite write = ResultWrite::AtOnce);
    QList<ovMTBase*> toolsOfImage() const;

    QPointer<ovImage> m_image;
    cv::Mat m_defectMask;
    cv::Mat m_binaryImage;
    QString m_binaryImagePath;
    // Binary result pictures being written beside the window, and what waits for them.
    int m_writesPending = 0;
    std::vector<std::function<void()>> m_afterWrites;
    QImage m_overlay;
    QImage m_overlayBuffers[2];
    // Per buffer, where its last rendering drew: only that is cleared for the next one.
    std::vector<cv::Rect> m_overlayPainted[2];
    int m_nextOverlay = 0;
    ovVoidSettings m_settings;
    ovVoidLayerColours m_colours;
};
