/*
 * Declares a dock whose controls are held as plain pointers, null until they are assigned, and
 * handed out through const accessors. Image changes, history commands, the play state and the
 * interval come in through public slots, so a signal or a direct call can drive them.
 */
#pragma once

#include "docks/ovDockBase.h"

#include <QHash>
#include <QIcon>
#include <QList>

class QAction;
class QComboBox;
class QLabel;
class QMainWindow;
class QMenu;
class QSlider;
class QToolButton;
class ovImage;
class ovTreeWidget_DockImages;

// The "Image List" dock: the tree of loaded ordinary images with the GOOD/NG counts in its
// title, the slide-show controls of the image manager and the recent files and folders.
class ovDock_Images : public ovDockBase
{
    Q_OBJECT
public:
    static constexpr int kRecentFiles = 15;
    static constexpr int kRecentDirs = 10;

    explicit ovDock_Images(QMainWindow* parent = nullptr);
    ~ovDock_Images() override;

    // Const protects only the dock's own pointer: the caller gets the live tree and can change it.
    ovTreeWidget_DockImages* tree() const { return m_tree; }
    QMenu* recentMenu() const { return m_recentMenu; }
    // The reference is to the member itself, so it shows later changes to the list and is valid
    // only as long as the dock lives.
    const QList<QAction*>& recentFileActions() const { return m_fileActions; }
    const QList<QAction*>& recentDirActions() const { return m_dirActions; }
    QLabel* intervalLabel() const { return labelInterval; }
    QSlider* intervalSlider() const { return slidebarTimeInterval; }
    QToolButton* playPauseButton() const { return btnPlayPause; }

public slots:
    // The list is a non-const reference, so a direct call needs a named list and the slot may
    // alter it.
    void slotAddVImages(QList<ovImage*>& images);
    void slotRemoveVImage(ovImage* image);
    void slotOpenRecentFile();
    void slotOpenRecentDir();
    void slotClearHistory();
    void slotUpdateRecentFileActions();
    void slotChangePlayPauseBtn(int playing);
    void slotImageStatusChanged(ovImage* image);
    void slotShowAssistant();
    void slotSetTimeInterval(int time);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void buildContextMenu();
    void refreshTitle();

    QWidget* widget = nullptr;
    QWidget* horizontalWidget = nullptr;
    QToolButton* btnPrev = nullptr;
    QToolButton* btnPlayPause = nullptr;
    QToolButton* btnNext = nullptr;
    QLabel* labelInterval = nullptr;
    QSlider* slidebarTimeInterval = nullptr;
    QComboBox* comboBoxFilter = nullptr;
    ovTreeWidget_DockImages* m_tree = nullptr;
    QMenu* m_recentMenu = nullptr;
    QList<QAction*> m_fileActions;
    QList<QAction*> m_dirActions;
    QIcon m_playIcon;
    QIcon m_pauseIcon;
    QHash<QString, QAction*> m_keyedActions;
    QHash<QString, QMenu*> m_keyedMenus;
    bool m_titleCounts = false;
};
