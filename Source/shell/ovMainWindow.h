#pragma once

#include <QHash>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <functional>

#include "ribbons/ovTopRibbon.h"

class ovDock_Templates;
class ovDock_ImageFilters;
class ovSceneBase;
class ovSettings;
class ovStyles;
class QDockWidget;
class QSplitter;
class QVBoxLayout;

// The one top-level window of ORVI. Its constructor is the program's start-up sequence: the
// core services come up in a fixed order, then the frame is built (ribbon container on top,
// the measurement-tool property bar and, below it, the work area with the measurements panel
// beside the display framework; dock panels right and bottom), the start scene is chosen,
// geometry restored, crash reporting installed and the title set. Closing asks first and then
// saves the frame's state.
class ovMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    static ovMainWindow* instance();
    ~ovMainWindow() override;

    // "2.7.<build number>".
    static QString versionText();
    // "ORVI - Kardo (v2.7 built <build number>) ", with the trailing space.
    static QString titleText();

    // Modal questions and notices go through these so that tests answer them; empty functions
    // restore the real message boxes.
    using QuestionHook = std::function<QMessageBox::StandardButton(const QString& text)>;
    using NoticeHook = std::function<void(const QString& text)>;
    static void setQuestionHook(const QuestionHook& hook);
    static void setNoticeHook(const NoticeHook& hook);

    ovSceneBase* currentScene() const;
    ovSceneBase* previousScene() const;
    QSplitter* mainSplitter() const { return m_mainSplitter; }
    QSplitter* workSplitter() const { return m_workSplitter; }
    // The ribbon container docked at the top; null once the window has closed.
    ovTopRibbon* topRibbon() const { return m_topRibbon; }
    // The ribbon tabs this window added itself, by their untranslated names.
    QHash<QString, QWidget*> ribbonTabs() const { return m_ribbonTabs; }
    // The template library dock (right dock area).
    ovDock_Templates* templatesDock() const;
    // Adds a ribbon to the top ribbon under the translation of `name` and records it, so that a
    // language change retitles its tab. `name` is the untranslated text, looked up in this
    // window's translation context.
    void addRibbonTab(const char* name, QWidget* ribbon);

    // The panels that may take the work area's place. Their owners hand them over here (the
    // print-images and image-report panels with a sigCancelPrint() signal, the image library's
    // panel); until then the matching slots have nothing to show.
    void setPrintPanels(QWidget* printImages, QWidget* imageReport);
    void setLibraryWidget(QWidget* library);
    bool isLibraryShown() const { return m_libraryShown; }

public slots:
    void slotSetWindowState(Qt::WindowState state);
    // Carries out a command line (Part of the program entry's hand-over). -1 after the version
    // box or the usage text: the program then ends.
    int slotProcessConsoleParameters(QString parameters);
    void slotSwitchScene(ovSceneBase* scene);
    void slotSwitchScene(QString name);
    void slotShowMeasurementPanel(bool) {}
    void slotPrintImages();
    void slotExportImages() {}
    void slotReportImages();
    void slotSwitchToLibrary(bool on);
    void showDockWidgets();
    void slotSetLanguage(QString) {}
    // Shows a log-hub message in the status bar with its level's colours (levels 1, 2, 4).
    void slotShowLogInfo(QString message, int level);
    void slotChangeTmplDir(QString folder);
    // The program is asked from outside to end (a line's script, the session ending): it ends as
    // when the window is closed, without the quit question nobody is there to answer. An open
    // modal dialog is dismissed first.
    void slotQuitAsked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ovMainWindow();
    void setupUi();
    void buildCentralArea();
    void addOwnRibbonTabs();
    void deleteTopRibbon();
    void createDocks();
    void switchToStartScene();
    void connectImageManager();
    void togglePanel(QWidget* panel, QWidget* other);
    void setMTDockShown(QDockWidget* dock, bool shown);
    void saveFrameState();
    void tellUnwritten();
    void runCommandOptions(const QList<QPair<QString, QString>>& options);
    // What a command line does once its files are imported; `unread` names the image whose
    // reading was given up for another one chosen meanwhile (no template is laid on that one).
    void runCommandRest(const QStringList& templates, const QList<QPair<QString, QString>>& rest,
                        const QString& unread);
    // Command lines wait while the template library has not been built yet (the first build
    // runs after start-up) or is being rebuilt, so "-t" finds the same templates on a first
    // start as on a hand-over to a running ORVI.
    bool isTemplateLibraryReady() const;
    void slotRunPendingCommands();
    bool saveActiveView(const QString& path);
    static void showNotice(const QString& text);

    // The form.
    QWidget* centralwidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;

    int m_buildNumber = 0;
    ovSettings* m_settings = nullptr;
    ovStyles* m_styles = nullptr;
    QPointer<ovTopRibbon> m_topRibbon;
    QPointer<QWidget> m_measurementsPanel;
    QPointer<QWidget> m_propertyBar;
    QSplitter* m_workSplitter = nullptr;
    QSplitter* m_mainSplitter = nullptr;
    QPointer<ovSceneBase> m_previousScene;
    QPointer<ovSceneBase> m_currentScene;
    // The six docks in the order their visibility is restored, with their settings keys;
    // null until the dock is part of the program.
    struct DockEntry
    {
        QString key;
        QPointer<QDockWidget> dock;
    };
    QList<DockEntry> m_docks;
    // The measurement tools dock was shown when a report or print panel took the work area.
    bool m_mtDockBeforePanel = false;
    QPointer<ovDock_Templates> m_templatesDock;
    QPointer<ovDock_ImageFilters> m_filtersDock;
    QList<QList<QPair<QString, QString>>> m_pendingCommands;
    // A command line's files are being read: later command lines wait for it.
    bool m_commandImporting = false;
    QHash<QString, QWidget*> m_ribbonTabs;
    QPointer<QWidget> m_printPanel;
    QPointer<QWidget> m_reportPanel;
    QPointer<QWidget> m_libraryWidget;
    bool m_libraryShown = false;
    // Set while the Q key closes the window: the program end is prepared only once the quit
    // question has been answered with Ok.
    bool m_quitFromKey = false;
    // Set while a quit asked from outside closes the window: no question is asked.
    bool m_quitAsked = false;
    // Set once the window has accepted its close: a later request to end finds nothing to do.
    bool m_closed = false;
    // Dialogs dismissed for a quit asked from outside; a dialog that stays is then closed over.
    int m_dismissedForQuit = 0;
};
