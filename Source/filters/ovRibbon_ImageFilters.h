#pragma once

#include "ribbons/ovRibbonBase.h"

#include <QPointer>
#include <QUndoStack>

#include <opencv2/core.hpp>

class ovDockBase;
class ovIFParaBase;
class ovIFParaDialog;
class ovIFUndoCommand;
class QGroupBox;
class QToolButton;

// The FILTERS tab: filters with parameters shown in one parameter dialog with a live preview on
// the processing image, direct flips, quarter turns and inversion, an undo stack of filter steps
// with a history panel, a comparison view and a revert to the image file. Accepted filters that a
// template can replay are recorded as lines of the image's preprocessing script, which follows
// undo and redo.
class ovRibbon_ImageFilters : public ovRibbonBase
{
    Q_OBJECT
public:
    explicit ovRibbon_ImageFilters(QWidget* parent = nullptr);
    ~ovRibbon_ImageFilters() override;

    QUndoStack* undoStack() { return &m_stack; }
    ovIFParaDialog* parameterDialog() const { return m_dialog; }
    // Reloads the image from its file, empties the script and the history (after the question).
    void revertToFile();
    // The untranslated step names of the direct operations.
    static const char* const kFlipVertical;
    static const char* const kFlipHorizontal;
    static const char* const kRotateACW;
    static const char* const kRotateCW;
    static const char* const kInvert;

public slots:
    void slotRevert();
    void slotUndo();
    void slotRedo();
    void slotCropImage();
    void slotRescaleImage();
    void slotStraightenImage();
    void slotAffineTransformation();
    void slotRotateACW();
    void slotRotateCW();
    void slotFLipVertical();
    void slotFLipHorizontal();
    void slotCurves();
    void slotInvertImage();
    void slotContrast();
    void slotThresholding();
    void slotGaussianBlur();
    void slotSharpen();
    void slotEdgeDetection();
    void slotGammaCorrection();
    void slotHDR();
    void slotShowStack();
    void slotComparisonView();
    void slotImageFilteringFinished(int iret);
    void slotSetProcessingImage(ovImage* image) override;
    void slotRemoveVImage(ovImage* image) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    // True, after telling the user, when the image holds pixels the filters do not work on.
    bool refusesHeldPixels(ovImage* image, const char* filter);
    template <typename Panel> void startPanel(const char* title);
    // Records one step; `scriptLine` (may be empty) is appended to the image's script.
    void pushFilterStep(const cv::Mat& before, const cv::Mat& after, const QString& name,
                        const QString& scriptLine = QString());
    void directStep(const char* name, int operation);
    void updateButtons();
    void clearHistory();
    void updateTemplate(ovImage* image);

    ovIFParaDialog* m_dialog = nullptr;
    QUndoStack m_stack;
    QPointer<ovDockBase> m_history;
    QPointer<ovImage> m_stackImage;
    QToolButton* tb_revert = nullptr;
    QToolButton* tb_undo = nullptr;
    QToolButton* tb_redo = nullptr;
    QToolButton* tb_history = nullptr;
    QToolButton* tb_comparison = nullptr;
    QToolButton* tb_crop = nullptr;
    QToolButton* tb_rescale = nullptr;
    QToolButton* tb_straighten = nullptr;
    QToolButton* tb_affine = nullptr;
    QToolButton* tb_rotateACW = nullptr;
    QToolButton* tb_rotateCW = nullptr;
    QToolButton* tb_flipver = nullptr;
    QToolButton* tb_fliphor = nullptr;
    QToolButton* tb_curves = nullptr;
    QToolButton* tb_invert = nullptr;
    QToolButton* tb_contrast = nullptr;
    QToolButton* tb_threshold = nullptr;
    QToolButton* tb_gaussian = nullptr;
    QToolButton* tb_sharpen = nullptr;
    QToolButton* tb_edge = nullptr;
    QToolButton* tb_gamma = nullptr;
    QToolButton* tb_hdr = nullptr;
    QGroupBox* m_groups[5] = {};
};
