#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "ribbons/ovRibbonBase.h"

class VUDPServer;

class ovGlobalHotkey;
class QAction;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QMenu;
class QSpacerItem;
class QToolButton;
class ovDialog_MrgReport;

// The ribbon of the FILE tab: loading images, scenes and new images, saving, the recent
// images, printing, reporting, exporting results, capture, calibration, help and about.
// One process-wide object; the ribbon container makes it its child and registers it as "FILE".
// Controls whose service is not part of the program yet are shown disabled.
class ovRibbon_File : public ovRibbonBase
{
    Q_OBJECT
public:
    // The single ribbon, created without parent on first use (and again after its owner
    // destroyed it).
    static ovRibbon_File* instance();
    ~ovRibbon_File() override;

    static const int kRecentFileCount = 15;
    static const int kRecentDirCount = 10;

    // The desktop-wide capture shortcut Ctrl+1: on installs it unless it is in place, off removes
    // it. True when it is in place after the call; false where the desktop offers no global
    // shortcut (Wayland, offscreen), where the button still captures.
    bool setKeyboardHook(bool on);
    bool isKeyboardHookInstalled() const;
    // The screen capture overlay's start; installed by the capture tool. Its picture comes back
    // through slotSendImgToORVI.
    using CaptureStarter = std::function<void()>;
    static void setScreenCaptureStarter(const CaptureStarter& starter);

    // The entries a recent list shows: stored order, blanks and repeats dropped, at most `limit`.
    static QStringList recentEntries(const QStringList& stored, int limit);

    QMenu* loadMenu() const { return m_loadMenu; }
    QMenu* saveMenu() const { return m_saveMenu; }
    QMenu* exportMenu() const { return m_exportMenu; }
    QMenu* recentMenu() const { return m_recentMenu; }
    // An action of the Load, Save, Export or Recent menus by its untranslated text.
    QAction* action(const QString& text) const { return m_actions.value(text); }
    QList<QAction*> recentFileActions() const { return m_recentFileActions; }
    QList<QAction*> recentDirActions() const { return m_recentDirActions; }
    // The report integrator, for the remote command: merges the .xlsx files into the target.
    bool integrateReports(const QString& targetPath, const QStringList& files);
    ovDialog_MrgReport* reportIntegrator() const { return m_reportIntegrator; }

    // The form.
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QGroupBox* groupBox = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QToolButton* tb_importImages = nullptr;
    QToolButton* tb_saveImage = nullptr;
    QToolButton* tb_recentImages = nullptr;
    QToolButton* tb_printImages = nullptr;
    QToolButton* tb_report = nullptr;
    QToolButton* tb_exportExcel = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QGridLayout* gridLayout = nullptr;
    QToolButton* tb_captureScene = nullptr;
    QToolButton* tb_captureScreen = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QToolButton* tb_calibration = nullptr;
    QGroupBox* groupBox_4 = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QToolButton* tb_help = nullptr;
    QToolButton* tb_about = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;

signals:
    void sigCaptureScreen();

public slots:
    void slotCaptureScreen();
    void slotSendImgToORVI(QImage image);
    void slotOpenRecentFile();
    void slotOpenRecentDir();
    void slotClearHistory();
    void slotUpdateRecentFileActions();
    void slotImportImages();
    // The four result-export entries of the Export menu, told apart by their object names.
    void slotExportToExcel();
    void slotReportIntegrator();

protected:
    void changeEvent(QEvent* event) override;

private:
    explicit ovRibbon_File(QWidget* parent = nullptr);

    void setupUi();
    void retranslateUi();
    QToolButton* makeButton(QWidget* parent, const char* objectName, const char* icon);
    QAction* addMenuAction(QMenu* menu, const char* text);
    void buildRecentMenu();
    void buildLoadSaveExportMenus();

    QMenu* m_recentMenu = nullptr;
    QList<QAction*> m_recentFileActions;
    QList<QAction*> m_recentDirActions;
    QMenu* m_loadMenu = nullptr;
    QMenu* m_saveMenu = nullptr;
    QMenu* m_exportMenu = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    ovGlobalHotkey* m_hotkey = nullptr;
    ovDialog_MrgReport* m_reportIntegrator = nullptr;
    // The remote-control server works for the rest of the process once the tab is built.
    VUDPServer* m_udpServer = nullptr;
};
