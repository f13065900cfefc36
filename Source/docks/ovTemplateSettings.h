#pragma once

#include <QDialog>
#include <QString>

class ovSettings;
class QComboBox;
class QDialogButtonBox;
class QFileSystemModel;
class QGridLayout;
class QGroupBox;
class QItemSelection;
class QItemSelectionModel;
class QLabel;
class QTableWidget;
class QToolButton;
class QTreeView;

// The dialog in which the user picks the folder of the template library: the computer's
// folders as a tree, the template files of the chosen folder, and a path box with the
// folders chosen before. It never switches the library itself; the dock reads
// templatePath() after an accepted run.
class ovTemplateSettings : public QDialog
{
    Q_OBJECT
public:
    explicit ovTemplateSettings(QWidget* parent = nullptr);
    ~ovTemplateSettings() override;

    QString templatePath() const { return m_acceptedPath; }

    // The form, for the dock's tests and for rendering.
    QTreeView* treeViewDir = nullptr;
    QTableWidget* tableWidgetFile = nullptr;
    QComboBox* comboBoxPath = nullptr;
    QToolButton* toolButtonDefaultPath = nullptr;
    QToolButton* toolButtonChoose = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    // Where the folder chooser of "..." comes from; tests answer it without a dialog.
    using FolderChooser = QString (*)(QWidget* parent, const QString& caption, const QString& start);
    void setFolderChooser(FolderChooser chooser) { m_chooser = chooser; }

public slots:
    void slotAccept();
    void slotReject();
    void slotSetDefaultPath();
    void slotDirSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void slotDirChanged();
    void slotChooseDir();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void setupFileTable();
    void loadRecentPaths();
    void refreshFileList();
    void storeAcceptedPath();
    void expandAlong(const QString& path);
    void selectFolderInTree(const QString& path);

    QGridLayout* gridLayout = nullptr;
    QGroupBox* groupBox = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QLabel* label = nullptr;

    QFileSystemModel* m_folderModel = nullptr;
    QItemSelectionModel* m_selection = nullptr;
    QString m_acceptedPath;
    ovSettings* m_settings = nullptr;
    FolderChooser m_chooser = nullptr;
};
