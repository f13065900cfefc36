#pragma once

#include <QDockWidget>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "mtbase/ovMTUsage.h"

class ovGraphicsView;
class ovImage;
class ovMTBase;
class ovSceneBase;
class ovSceneProcessingBase;
class ovWebImageFetcher;
class QDropEvent;
class QSplitter;
class QTextEdit;
class QVBoxLayout;

// The image area of the main window: one process-wide widget that owns the four views
// "View0" .. "View3" and arranges them in one of seven splitter layouts. The main view is the
// big one of every multi-view layout; the active view (last pressed, brighter border) receives
// new processing images, tool drawing and most panel commands. An image is shown in at most one
// view, and selected tools exist in one view at a time.
//
// Besides the views: the log panel, the overlay widgets stacked over the bottom edge, the
// registry of dock panels, and the import of whatever is dropped on a view or the window.
class ovCore_DisplayFramework : public QWidget
{
    Q_OBJECT
public:
    static ovCore_DisplayFramework* instance();
    // True once instance() has built the framework (and until it is deleted).
    static bool exists();
    ~ovCore_DisplayFramework() override;

    ovGraphicsView* activeView() const { return m_activeView; }
    ovGraphicsView* mainView() const { return m_mainView; }
    QList<ovGraphicsView*> views() const { return m_allViews; }
    QList<ovGraphicsView*> otherViews() const { return m_otherViews; }
    ovGraphicsView* viewByName(const QString& name) const;
    int currentLayout() const { return m_currentLayout; }
    QSplitter* verticalSplitter() const { return m_vertical; }
    QSplitter* horizontalSplitterA() const { return m_horizontalA; }
    QSplitter* horizontalSplitterB() const { return m_horizontalB; }

    // Layout numbers outside 1..7 are ignored.
    void setDisplayLayout(int layout);
    void showScene(ovSceneBase* scene);
    ovSceneBase* mainViewScene() const;
    void setShowGrid(bool on);
    void addItemToActiveScene(ovMTBase* item);
    void removeItemFromActiveScene(ovMTBase* item);
    void refreshViewInfo();
    // Keys, left-button drags, drawing and the context menu work while an administrator is
    // logged in or the active view shows an ordinary image (no template).
    bool isEditingAllowed() const;

    // --- panels
    QTextEdit* logPanel() const { return m_logPanel; }
    bool isLogPanelShown() const { return m_logPanelShown; }
    void toggleLogPanel();
    void clearLogPanel();
    void addOverlayWidget(QWidget* widget);
    void layoutOverlayWidgets();
    void registerDockPanel(QDockWidget* dock, Qt::DockWidgetArea area);
    void setDockPanelVisible(const QString& name, bool visible);
    QDockWidget* dockPanel(const QString& name) const { return m_dockPanels.value(name); }

    // --- drops
    void handleDrop(QDropEvent* event);
    // Imports a list of dropped addresses (files, folders, web images) as a drop does.
    void importUrls(const QList<QUrl>& urls);
    ovWebImageFetcher* webFetcher() const { return m_webFetcher; }

signals:
    void sigMTDrawingFinished(int type, bool finishDrawing);
    void sigMouseWheelSwitchImages(int state);
    void sigDockPanelVisibleChanged(QString name, bool visible);

public slots:
    void slotSetProcessingImage(ovImage* img);
    void slotRemoveVImage(ovImage* img);
    void slotShowGeneralInfo(QString text, int type);
    void slotShowPopInfo(QString) {}
    void slotHideGeneralInfo() {}
    ovMTBase* slotDrawMeasurementTool(int type, MT_USAGE usage);
    void slotRemoveDrawingMT();
    void slotSetActiveView(ovGraphicsView* view);
    void slotSwitchMouseWheelBehavior(int b = -1);
    void slotSwitchMTVisible(bool invis);
    void slotDockPanelVisibleChanged(bool visible);

protected slots:
    void slotMouseMoveEvent(QMouseEvent* event);
    void slotMousePressEvent(QMouseEvent* event);
    void slotMouseReleaseEvent(QMouseEvent*) {}
    void slotSwitchView();
    void slotImageDisplayingInView(ovGraphicsView* view, ovImage* img);
    void slotSelectionChanged();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ovCore_DisplayFramework();
    void setupUi();
    void retranslateUi();
    enum class LogPlacement
    {
        Resize,
        Toggle,
        Message
    };
    void placeLogPanel(LogPlacement occasion);
    void connectScene(ovSceneBase* scene);

    QVBoxLayout* m_layout = nullptr;
    int m_currentLayout = 1;
    ovGraphicsView* m_mainView = nullptr;
    ovGraphicsView* m_activeView = nullptr;
    QList<ovGraphicsView*> m_otherViews;
    QList<ovGraphicsView*> m_allViews;
    QList<ovSceneProcessingBase*> m_ownScenes;
    QSplitter* m_vertical = nullptr;
    QSplitter* m_horizontalA = nullptr;
    QSplitter* m_horizontalB = nullptr;
    QTextEdit* m_logPanel = nullptr;
    bool m_logPanelShown = false;
    QList<QPointer<QWidget>> m_overlayWidgets;
    QHash<QString, QPointer<QDockWidget>> m_dockPanels;
    ovWebImageFetcher* m_webFetcher = nullptr;
};
