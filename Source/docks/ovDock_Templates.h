#pragma once

#include "core/ovCore_ImageManagerPeers.h"
#include "base/ovUserLevel.h"
#include "docks/ovDockBase.h"
#include "platform/ovSharedFolderFiles.h"

#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <memory>

class ovDock_TemplatesPeers;
class ovImage;
class ovModel_DockTemplate;
class ovSortModel_DockTemplate;
class ovTemplateSettings;
class ovTreeView_Templates;
class QAction;
class QFile;
class QFrame;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QPushButton;
class QSettings;
class QStandardItem;
class QTimer;
class QToolButton;
class QVBoxLayout;
class ThumbnailView;

// The "Templates" dock: the template library of the template folder shown as groups of
// templates. Which template belongs to which group, whether a group is loaded and whether
// it is expanded is kept in the index "TemplateManagement.ini" inside the template folder.
// Everything that deletes, renames, moves or replaces files, and the switch of folder from
// the dock, needs administrator rights; the checks are made in the slots themselves.
class ovDock_Templates : public ovDockBase, public ovCore_TemplateLibraryView
{
    Q_OBJECT
public:
    // The template of that name, read from the library when it was not loaded yet; null when the
    // library has none.
    ovImage* templateNamed(const QString& name) const { return loadedTemplate(name); }
    explicit ovDock_Templates(QWidget* parent = nullptr);
    ~ovDock_Templates() override;

    // The dock keeps the object; null restores the built-in peers (image manager, modal boxes).
    void setPeers(ovDock_TemplatesPeers* peers);
    ovDock_TemplatesPeers* peers() const { return m_peers.get(); }

    static QString defaultGroupName() { return QStringLiteral("Default Group"); }
    static QString indexFileName() { return QStringLiteral("TemplateManagement.ini"); }

    // --- questions of other parts
    bool selectTemplate(const QString& name) override;
    QString currentGroupName() const;
    QString groupNameOfTemplate(const QString& name) const;
    bool isOutOfMemory() const { return m_outOfMemory; }

    // --- folder and index
    void changeTemplateDir(const QString& folder);
    void loadTemplates(const QStringList& names);
    void clearTemplates();
    void updateWindowTitle();
    void migrateOldTemplateFolder();
    void updateRecentGroupActions();
    QString newGroupName() const;
    void moveTemplateToGroup(QStandardItem* item, const QString& fromGroup, const QString& toGroup);

    static bool copyDirectory(const QString& source, const QString& target, bool overwrite);
    static bool removeDirectory(const QString& folder);
    // Copies one file over another through a temporary file, so a failure leaves the
    // target as it was; warnings go to the parent.
    bool copyFile(QWidget* parent, QFile* source, QFile* target);

    // --- access for the main window, the tests and the display framework
    ovTreeView_Templates* treeView() const { return m_view; }
    ovModel_DockTemplate* model() const { return m_model; }
    ovSortModel_DockTemplate* proxy() const { return m_proxy; }
    QSettings* index() const { return m_index; }
    ThumbnailView* thumbnailView() const { return m_thumbnail; }
    QLineEdit* filterEdit() const { return lineEdit; }
    QToolButton* gearButton() const { return m_gearButton; }
    QToolButton* lockButton() const { return m_lockButton; }
    QAction* action(const QString& untranslatedText) const { return m_actions.value(untranslatedText); }
    QMenu* moveToGroupMenu() const { return m_moveMenu; }
    QList<QAction*> groupActions() const { return m_groupActions; }
    ovTemplateSettings* templateSettingsDialog() const { return m_settingsDialog; }
    bool isUnlocked() const { return m_unlocked; }
    bool isBuilding() const { return m_building; }
    // True once a build of the library has ended (loaded or failed) and no build is running:
    // templates can then be looked up by name.
    bool isLibraryReady() const { return m_built && !m_building; }

    // Model rows by name (exact, case-sensitive).
    QStandardItem* groupItem(const QString& name) const;
    QStandardItem* findItem(const QString& text) const;
    // The first template row (not a group) of that name.
    QStandardItem* findTemplateItem(const QString& name) const;
    // The model rows of the view's selection, in selection order.
    QList<QStandardItem*> selectedItems() const;

signals:
    void sigGroupRenamed(QString& strOldName, QString& strNewName);
    void sigAddGroup(QString& strGroupName);
    void sigDeleteGroup(QString& strGroupName);
    // A build of the library ended, whether the templates loaded or memory ran out.
    void sigTemplateLibraryBuilt();

public slots:
    void buildTemplateTree();
    void slotAddVImages(QList<ovImage*>& images);
    void slotRemoveVImage(ovImage* image);
    void slotApplyTemplateToCurrentImage();
    void slotImportTemplate();
    void slotExportTemplate();
    void slotMouseOn(const QModelIndex& index);
    void slotMouseOut();
    void slotDisplayThumbnail();
    void slotMoveToRecentGroup();
    void slotAddNewGroup();
    void slotRenameGroup();
    void slotRemoveGroup();
    void slotRemoveTemplate();
    void slotShowInExplorer();
    void slotReplaceImage();
    void slotCheckStatusChanged(const QModelIndex& index);
    void slotEditChanged(const QModelIndex& index, const QVariant& oldValue);
    void slotItemPressed(const QModelIndex& index);
    void slotMouseDoubleClicked();
    void slotMouseReleased(QMouseEvent* event);
    void slotLineEditTextChanged(const QString& text);
    void slotItemExpanded(const QModelIndex& index);
    void slotItemCollapse(const QModelIndex& index);
    void slotClearLineEdit();
    void slotTemplateSettings();
    void slotTemplateLockSettings();
    void slotGroupRenamed(const QModelIndex& index, const QVariant& oldValue);
    void slotAdminPermissionChanges(USER_LEVEL level);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void buildContextMenu();
    QAction* addMenuAction(QMenu* menu, const char* text);
    void updateMenuStates(const QModelIndex& proxyIndex);
    void updateMenuStatesForSelection();
    void openIndex();
    // Writes the index out; a failure is told through the log hub (the file keeps its previous
    // contents).
    bool syncIndex();
    void restoreExpansion();
    bool requireAdministrator(const QString& what) const;
    void storeRecentGroups(QStringList groups);
    void addGroupToRecent(const QString& name, int limit);
    void removeGroupFromRecent(const QString& name);
    void runTemplateSettingsDialog();
    void handleOutOfMemory();
    QStringList indexTemplates(const QString& group) const;
    void setIndexTemplates(const QString& group, const QStringList& names);
    QStandardItem* itemFromProxy(const QModelIndex& proxyIndex) const;
    QModelIndex proxyIndexOf(const QStandardItem* item) const;
    ovImage* loadedTemplate(const QString& name) const;
    QPixmap thumbnailFor(const QString& name) const;

    bool m_outOfMemory = false;

    // The form.
    QWidget* widget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLineEdit* lineEdit = nullptr;
    QFrame* frame = nullptr;
    QToolButton* toolButton = nullptr;

    ovTreeView_Templates* m_view = nullptr;
    ovSharedFolderSettings* m_index = nullptr;
    ovModel_DockTemplate* m_model = nullptr;
    QHash<QString, QAction*> m_actions;
    QMenu* m_moveMenu = nullptr;
    QList<QAction*> m_groupActions;
    ovSortModel_DockTemplate* m_proxy = nullptr;
    QPushButton* m_clearButton = nullptr;
    QToolButton* m_gearButton = nullptr;
    QToolButton* m_lockButton = nullptr;
    ThumbnailView* m_thumbnail = nullptr;
    QTimer* m_thumbnailTimer = nullptr;
    int m_thumbnailInterval = 300;
    ovTemplateSettings* m_settingsDialog = nullptr; // a child of the dock once made
    bool m_unlocked = false;
    bool m_building = false;
    bool m_built = false;
    int m_rowsCreated = 0;
    int m_filesFound = 0;
    std::unique_ptr<ovDock_TemplatesPeers> m_peers;
};
