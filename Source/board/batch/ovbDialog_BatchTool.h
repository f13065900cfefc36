// The batch tool: folders of board pictures whose right verdicts are known, each folder's
// "zoo.ini" (template per picture, expected verdict per chip), runs that judge the pictures
// against their templates (on workers, with progress, the picture being judged shown, and Stop)
// and the accuracy records of "BatchRecord.ini".
#pragma once

#include "board/batch/ovbBatchConfig.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QHash>
#include <QItemDelegate>
#include <QItemSelection>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGraphicsView;
class QItemSelectionModel;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QSettings;
class QStandardItem;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTextEdit;
class QTreeView;
class ovImage;
class ovbBatchRun;
class ovbDialog_BatchTool;
struct ovBatchAssignment;

// A combo box editor with a fixed list; a committed value reaches the tool's template or chip
// handling, chosen by the table's first header.
class VDelegateCombox : public QItemDelegate
{
    Q_OBJECT
public:
    explicit VDelegateCombox(const QStringList& items) : items(items) {}
    QStringList items;
    ovbDialog_BatchTool* owner = nullptr;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};

class ovbDialog_BatchTool : public QDialog
{
    Q_OBJECT
public:
    // Item data of an image row's first cell: why its file cannot be read (none when it can, or
    // is not known yet).
    static constexpr int UnreadableRole = Qt::UserRole + 40;

    explicit ovbDialog_BatchTool(QWidget* parent = nullptr);
    ~ovbDialog_BatchTool() override;

    // Configuration (the selected folder's "zoo.ini").
    void createConfiguration(bool autoAssign);
    void loadConfiguration(QSettings* configuration);
    void setImageTemplate(const QModelIndex& index, const QString& templateName);
    void assignTemplateChips(const QString& templateName);
    void setChipValue(const QModelIndex& index, const QString& value);
    void loadImageChips(const QString& imageName);
    // Records.
    void writeFolderRecord(bool complete);
    // The base of the three files of "Save" for a chosen file: the path without its suffix.
    static QString saveBase(const QString& chosenPath);

    // For the ribbon and for tests.
    bool isRunning() const { return runState == 0; }
    bool isAssigning() const { return m_assignWatcher && m_assignWatcher->isRunning(); }
    void waitForAutoAssign();
    QSettings* configuration() const { return config; }
    QStandardItemModel* images() const { return imageModel; }
    QStandardItemModel* chips() const { return chipModel; }
    QStandardItemModel* recordTable() const { return recordModel; }
    QItemSelectionModel* imageSelectionModel() const { return imageSelection; }
    QItemSelectionModel* chipSelectionModel() const { return chipSelection; }
    QItemSelectionModel* recordSelectionModel() const { return recordSelection; }
    QString reportText() const;
    QString configLabel() const;
    const ovbBatch::Counters& counters() const { return m_counters; }
    QSettings* recordFile() const { return records; }
    // Selects one folder in the tree (as a click would).
    void selectFolder(const QString& folder);

signals:
    void sigChangeTmplDirTestBoard(QString folder);
    void sigUpdateStastistics();
    // A run (folder, folders or images) ended; the record has been written.
    void sigRunFinished(bool complete);

public slots:
    void slotLoadTemplateThumbnails();
    void slotOpenFile();
    void slotOpenConfigFile();
    void slotShowDirMenu(const QPoint& point);
    void slotNewConfiguration();
    void slotRemoveConfiguration();
    void slotInspectCurrentDir();
    void slotInspectSelectedDirs();
    void slotAutoConfig();
    void slotInspectAllDirs() {}
    void slotInspectImages();
    void slotSaveImage();
    void slotInspectCurrentImage() {}
    void slotStopInspection();
    void slotResetTemplate();
    void slotRemoveRecord();
    void slotSelectAllRecords();
    void slotApplyTemplate(const QString& templateName);
    void slotDirSelectionChanged(const QItemSelection&, const QItemSelection&);
    void slotImageSelectionChanged(const QItemSelection&, const QItemSelection&);
    void slotRecordSelectionChanged(const QItemSelection&, const QItemSelection&);
    void slotRecordClicked(const QModelIndex& index);
    void slotRecordItemChanged(QStandardItem* item);
    void slotFilterTextChanged(const QString& text);
    void slotSetChipAsNG();
    void slotCommentsChanged();
    void slotSetIsChangeTmplDir();
    void slotUpdateMTsFromTemplate();
    void slotSetOnTop(bool flag);
    void slotShowCommentsEditor(bool flag);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum RunKind
    {
        RunNone,
        RunFolder,
        RunFolders,
        RunImages
    };
    void setupUi();
    void retranslateUi();
    void retranslateHeaders();
    // The configuration line says what it found in the interface language, again after a change.
    void setConfigStatus(const char* text);
    void loadRecords();
    // The Match cell of a picture of the configuration: "NotMatch" when a verdict (found by the
    // last run, or kept in the file) disagrees with what the user expects, "Match" when every
    // chip has one that agrees, empty while a chip has none ("Unknown": not judged yet).
    QString matchText(QSettings& configuration, const QString& group) const;
    // The record table's columns fitted to their texts: the accuracy, the date and the completion
    // whole; the folder in what is left (unless the user set its width), shortened in its middle
    // and whole in its tool tip.
    void fitRecordColumns();
    QString selectedFolder() const;
    int selectedDirRowCount() const;
    QModelIndex imageIndex(int row, int column) const;
    void setRunControls(bool running);
    bool startFolderRun();
    void startNextFolder();
    // The preview of the image's picture as the main window shows it, scaled down beside the
    // window; a picture chosen later takes the place of one still being scaled.
    void showPreview(ovImage* image);
    // The image chosen in the list shown in the main window (its picture drawn beside the window
    // when it must be drawn) and then in the preview; a later choice supersedes it.
    void showChosenImage(ovImage* image);
    // The preview says that the file cannot be read, and why, instead of any picture.
    void showUnreadablePreview(const QString& cause);
    // A row whose file cannot be read carries a warning mark with why in its tool tip, until it
    // is read.
    void markUnreadable(int row, const QString& cause);
    void clearUnreadable(int row);
    void slotRunImageNotRead(int row, const QString& cause);
    void slotRunImageNotJudged(int row, const QString& cause);
    void slotRunImageStarted(int row, ovImage* image);
    void slotRunImageDone(int row, ovImage* image, const ovbBatch::ImageJudgement& judgement, qint64 ms);
    void slotRunFinished(bool complete);
    void slotAutoAssignFinished();

    QMenu* dirMenu = nullptr;
    QSettings* toolSettings = nullptr;
    QFileSystemModel* dirModel = nullptr;
    QStandardItemModel* imageModel = nullptr;
    QStandardItemModel* chipModel = nullptr;
    QStandardItemModel* recordModel = nullptr;
    QItemSelectionModel* dirSelection = nullptr;
    QItemSelectionModel* imageSelection = nullptr;
    QItemSelectionModel* chipSelection = nullptr;
    QItemSelectionModel* recordSelection = nullptr;
    VDelegateCombox* templateDelegate = nullptr;
    VDelegateCombox* statusDelegate = nullptr;
    VDelegateCombox* inspectionDelegate = nullptr;
    QSettings* config = nullptr;
    QSettings* records = nullptr;
    int runState = 2;
    ovbBatch::Counters m_counters;
    // The pictures the run did not judge, each with why, for the run's summary.
    QVector<QPair<QString, QString>> m_notJudged;
    QString notJudgedSummary() const;
    void tellNotJudged();
    bool selectionSync = true;
    bool changeTemplateDir = false;
    bool m_fillingRecords = false;
    bool m_fittingRecords = false;
    // The verdicts the last run found for the chips of each picture (by picture, then chip), in
    // the configuration file `m_foundIn`: a picture chosen again shows them, as the run did.
    QHash<QString, QHash<QString, QString>> m_foundVerdicts;
    QString m_foundIn;
    // The user dragged the folder column's edge: its width is theirs from then on.
    bool m_folderWidthByHand = false;
    const char* m_configStatus = nullptr;
    QString m_shownImage;
    // The image chosen last, waiting to be shown, and the preview being scaled for it.
    QPointer<ovImage> m_chosenImage;
    QMetaObject::Connection m_chosenShown;
    QFutureWatcher<QImage>* m_previewWatcher = nullptr;

    ovbBatchRun* m_run = nullptr;
    RunKind m_runKind = RunNone;
    QStringList m_pendingFolders;
    bool m_foldersStopped = false;
    // Automatic assignment on workers.
    struct Assign;
    std::shared_ptr<Assign> m_assign;
    QFutureWatcher<void>* m_assignWatcher = nullptr;

    // The form.
    QLabel* label_image = nullptr;
    QGraphicsView* gv_image = nullptr;
    QPushButton* btn_showTemplate = nullptr;
    QGraphicsView* graphicsView = nullptr;
    QLabel* label_config = nullptr;
    QCheckBox* cb_changeTmplDir = nullptr;
    QPushButton* btn_clearORVI = nullptr;
    QPushButton* btn_autoConf = nullptr;
    QPushButton* btn_inspect = nullptr;
    QPushButton* btn_stop = nullptr;
    QProgressBar* pb_run = nullptr;
    QComboBox* cb_filter = nullptr;
    QLabel* label = nullptr;
    QComboBox* cb_applyTemplate = nullptr;
    QPushButton* btn_resetTemplate = nullptr;
    QCheckBox* cb_clearAllImages = nullptr;
    QPushButton* btn_updateMTs = nullptr;
    QPushButton* btn_inspectImage = nullptr;
    QPushButton* btn_saveImage = nullptr;
    QPushButton* btn_setChipNG = nullptr;
    QTreeView* tv_dir = nullptr;
    QTableView* tv_image = nullptr;
    QTableView* tv_chip = nullptr;
    QPushButton* btn_removeRecord = nullptr;
    QPushButton* btn_selectAllRecords = nullptr;
    QPushButton* btn_onTop = nullptr;
    QPushButton* btn_commentsEditor = nullptr;
    QTableView* tv_record = nullptr;
    QTabWidget* tabWidget = nullptr;
    QTextEdit* te_statistical = nullptr;
    QTextEdit* text_comments = nullptr;
    // Until the window manager has framed a new showing, the frame it gives is fitted again.
    bool m_fitFramePending = false;
};
