#pragma once

#include <QDockWidget>
#include <QPointer>

#include <opencv2/core.hpp>

class QButtonGroup;
class QToolButton;
class ovGraphicsView;
class ovImage;
class ovSceneProcessingBase;
class ovVoidEditorLayer;
class ovVoidEditorSetting;

// The manual void editor's tool panel: a small dock floating inside the image view with the
// drawing tools, Update (hands the edited void mask over), Backward, Cancel and Settings. Every
// edit works on the view that is active when it starts, and only on an image that is still open.
class ovVoidEditorDialog : public QDockWidget
{
    Q_OBJECT
public:
    explicit ovVoidEditorDialog(QWidget* parent = nullptr);
    ~ovVoidEditorDialog() override;

    void setVisible(bool visible) override;
    ovVoidEditorLayer* layer() const { return m_layer; }
    ovVoidEditorSetting* settings() const { return m_settings; }
    ovImage* currentImage() const { return m_image; }
    bool isEditing() const { return !m_restartPending; }
    QToolButton* button(const char* name) const;

signals:
    void sigStartVoidEditing();
    void sigFinishVoidEditing(cv::Mat& mask);
    void sigCancelVoidEditing();

public slots:
    void slotSetProcessingImage(ovImage* image);
    void slotRemoveVImage(ovImage* image);
    void slotCancelVoidEditing();
    void slotClearDefect();
    void slotSwitchPage(bool checked);
    void slotFinishVoidEditing();
    void slotShowSettingDlg();
    void slotViewResized(QSize newSize, QSize oldSize);
    void slotBackward();
    void slotPaintParameterChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ovGraphicsView* view() const;
    // Binds the start, finish and cancel signals to the scene of the view the edit starts in.
    void bindScene(ovGraphicsView* view);
    void uncheckTool();
    void normalMode();
    void editingMode();
    void endEditInScene(bool finished);

    QButtonGroup* m_buttons = nullptr;
    QPointer<ovImage> m_image;
    ovVoidEditorLayer* m_layer = nullptr;
    bool m_restartPending = true;
    ovVoidEditorSetting* m_settings = nullptr;
    QPoint m_pressPos;
    bool m_dragging = false;
    QPointer<ovSceneProcessingBase> m_scene;
    QPointer<ovGraphicsView> m_view;
};

// Owns the tool panel and relays its finished mask to the void inspection tab.
class ovVoidEditor : public QObject
{
    Q_OBJECT
public:
    ovVoidEditor();
    void setProcessingImage(ovImage* image);
    void showEditor();
    ovVoidEditorDialog* panel() const { return m_panel; }

signals:
    void sigFinishVoidEditing(cv::Mat& mask);

public slots:
    void slotClearDefect();

private:
    QPointer<ovVoidEditorDialog> m_panel;
};
