#pragma once

#include <QString>
#include <QWidget>

#include "database/ovDatabase.h"

class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QSlider;
class QSplitter;
class QTextEdit;
class QToolButton;
class ovDatabase_Scene;
class ovDatabase_View;
class ovLibraryImport;

// The image library window, shown in place of the image display. The left column chooses what
// to show (all, recent, favourites, templates, a period, a customised group); the right part
// holds the title, the thumbnail view with the comments editor and the status and progress
// bar. The window never touches the database: it emits the choice, and the store answers
// through showRecords, setTitle, setTotalCount and the progress slots.
class ovDatabase_MainUI : public QWidget
{
    Q_OBJECT
public:
    explicit ovDatabase_MainUI(QWidget* parent = nullptr);

    // Creates the program's window and connects it both ways with the store.
    static ovDatabase_MainUI* create(ovDatabase* store, QWidget* parent = nullptr);
    static void connectStore(ovDatabase_MainUI* window, ovDatabase* store);

    static QString titleOf(int mode);

    void setTotalCount(int n);
    void showRecords(const QList<ovLibraryImageRecord*>& records);
    QList<ovLibraryImageRecord*> selectedRecords();
    void setTemplateMode(bool on);
    void setTitle(const QString& title);
    QString title() const;
    void showCurrent();
    QString commentsText() const;
    ovDatabase_View* view() const { return m_view; }

    int currentShow() const { return m_currentShow; }
    QString currentGroup() const { return m_currentGroup; }
    int displayedCount() const { return m_displayedCount; }
    QString statusText() const;
    QListWidget* timeList() const { return lw_last; }
    QListWidget* groupList() const { return lw_customized; }
    QTextEdit* commentsEditor() const { return m_comments; }
    QFrame* bottomBar() const { return frame_5; }
    // Import Images: the files chosen are imported beside the window, which shows the progress
    // in its bottom bar with a button that cancels it.
    ovLibraryImport* importer() const { return m_import; }
    QToolButton* cancelImportButton() const { return tb_cancelImport; }

signals:
    void sigShowImages(SHOWIMAGES filter);
    void sigShowImages(const QString& group);
    void sigMenuClicked(QAction* action);
    void sigRemoveFromLibrary(QStringList& paths);
    void sigCommentsChanged();
    // A customised group was renamed or removed: its images follow.
    void sigGroupRenamed(const QString& from, const QString& to);
    void sigGroupRemoved(const QString& name);

public slots:
    void slotButtonClicked();
    void slotListClicked(QListWidgetItem* item);
    void slotImportImages();
    void slotAddGroup();
    void slotRemoveGroup();
    void slotRenameGroup();
    void slotShowComments();
    void slotUpdateStatus();
    void slotRemoveFromLibrary(QStringList& paths);
    void slotProgressStart(const QString& text);
    void slotProgressStart();
    void slotSetProgress(double p);
    void slotProgressDone();
    // The end of an import begun with a file dialog: while the library is shown, a box lists the
    // files refused as unreadable with why (the first few, then how many more).
    void slotImportEnded(int fileCount, const QStringList& paths, const QStringList& causes);

public:
    // The text of that box; the lines past kSummaryLines are counted, not listed.
    static QString refusalSummary(int fileCount, const QStringList& paths, const QStringList& causes);
    static constexpr int kSummaryLines = 10;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void retranslateUi();
    QToolButton* modeButton(const QString& name, const QString& text, const QString& icon, QWidget* parent);
    void saveGroups();
    void selectOnly(QListWidget* list, const QString& text);
    void importStarted(int fileCount);
    void importFinished();

    int m_currentShow = 0;
    QString m_currentGroup;
    int m_totalCount = 0;
    int m_displayedCount = 0;
    bool m_firstShow = true;

    QFrame* frame_5 = nullptr;
    QFrame* frame_6 = nullptr;
    QFrame* frame_7 = nullptr;
    QFrame* frame_main = nullptr;
    QGroupBox* groupBox2 = nullptr;
    QGroupBox* groupBox3 = nullptr;
    QGroupBox* groupBox4 = nullptr;
    QLabel* label_library = nullptr;
    QLabel* label_title = nullptr;
    QLabel* label_status = nullptr;
    QListWidget* lw_last = nullptr;
    QListWidget* lw_customized = nullptr;
    QToolButton* tb_importImages = nullptr;
    QToolButton* tb_addGroup = nullptr;
    QToolButton* tb_removeGroup = nullptr;
    QToolButton* tb_renameGroup = nullptr;
    QToolButton* tb_comments = nullptr;
    QToolButton* tb_thumbnail = nullptr;
    QToolButton* tb_list = nullptr;
    QSlider* m_slider = nullptr;
    QSplitter* m_splitter = nullptr;
    ovDatabase_View* m_view = nullptr;
    ovDatabase_Scene* m_scene = nullptr;
    QTextEdit* m_comments = nullptr;
    QStringList m_commentsFor; // the sorted paths of the selection the editor was filled for
    QList<QToolButton*> m_modeButtons;
    QToolButton* tb_cancelImport = nullptr;
    ovLibraryImport* m_import = nullptr;
};
