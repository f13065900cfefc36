#pragma once

#include "image/ovImage.h"

#include <QHash>
#include <QPointer>
#include <QUndoStack>
#include <QWidget>

#include <memory>

#include <opencv2/core.hpp>

class QLabel;
class QGroupBox;
class QPushButton;
class QTabWidget;
class QUndoView;
class ovFilterButton;
class ovFilterManager;
class ovFilter_CmdBase;
class ovFilter_ParaBase;

// The filter panel of the image filters dock: the filters as buttons on a "Tools" and a
// "Filters" page. Choosing one opens its parameter panel with a live preview on the processing
// image; "Apply" keeps the result as a step of that image's own undo history, "Cancel" gives
// the image back its pixels. With no filter open the two buttons walk the image's history.
class ovWidget_ImageProcessing : public QWidget
{
    Q_OBJECT
public:
    explicit ovWidget_ImageProcessing(QWidget* parent = nullptr);
    ~ovWidget_ImageProcessing() override;

    ovFilterManager* filterManager() const { return m_manager.get(); }
    ovImage* image() const { return m_image.data(); }
    ovFilter_ParaBase* openFilter() const { return m_openFilter; }
    ovFilter_CmdBase* pendingCommand() const { return m_pendingCommand; }
    QUndoStack* boundStack() const { return m_stack.data(); }
    QPushButton* undoButton() const { return btn_undo; }
    QPushButton* redoButton() const { return btn_redo; }
    // Opens the filter of that button, as a click on it does.
    void openFilterOf(ovFilterButton* button);

public slots:
    void slotSwitchFilter(bool checked);
    void slotRedoClicked();
    void slotUndoClicked();
    void slotSetProcessingImage(ovImage* image);
    void slotRemoveVImage(ovImage* image);
    void slotUpdateUndoLabel();
    void slotUpdateProcessedImage();
    void slotClickedOnUndoView();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildPage(QWidget* container, int group);
    void retranslate();
    void bindImage(ovImage* image);
    void cancelFilter(bool fromButton);
    void applyFilter();
    // Takes the open filter's panel and scene item away and shows its page's buttons again.
    void closePanel();
    void detachHelper();
    void install(ovImage* image, const cv::Mat& pixels);

    QPointer<ovImage> m_image;
    QPointer<ovImage> m_filterImage; // the image the open filter was chosen on
    std::unique_ptr<ovFilterManager> m_manager;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_filterList = nullptr;
    QWidget* m_toolList = nullptr;
    QWidget* m_toolPage = nullptr;
    QWidget* m_filterPage = nullptr;
    ovFilter_ParaBase* m_openFilter = nullptr;
    ovFilter_CmdBase* m_pendingCommand = nullptr;
    QPointer<QUndoStack> m_stack;
    QUndoView* m_history = nullptr;
    QGroupBox* m_historyBox = nullptr;
    QPushButton* btn_redo = nullptr;
    QPushButton* btn_undo = nullptr;
    QHash<QLabel*, ovFilterButton*> m_labels;
    bool m_openIsTool = false;
};
