/*
 * Declares one Qt dialog that ties a set of models, held by value, to the tables and option
 * widgets that show and edit it. User actions enter through the slots, while other code reads the
 * state and reaches the run and the UDP client through the accessors. The models, the edit flags
 * and the widget pointers are shared by all these methods, and the widgets have to be built before
 * anything reads them.
 */
#pragma once

#include "watcher/ovWatcherModels.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

// Only pointers to these types appear below, so the names are enough here; a source file that
// calls into them needs their own headers.
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QCommandLinkButton;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMovie;
class QPushButton;
class QSettings;
class QSpinBox;
class QTableWidget;
class QToolButton;
class QTranslator;
class ovWatcherRun;
class ovWatcherTableWidget;
class ovWatcherUDP;

// "ORVI - Auto Inspection Assistant": keeps the object models with their templates, the folder
// to watch and the options, and starts and stops the automatic run.
class ovDirectoryWatcher : public QDialog
{
    Q_OBJECT
public:
    // `modelsFile` empty: the file in the user's documents folder. Ports 0: the defaults.
    explicit ovDirectoryWatcher(QWidget* parent = nullptr, const QString& modelsFile = QString(),
                                quint16 serverPort = 0, quint16 replyPort = 0);
    // Raw pointers are not deleted with the members, and neither are the values of a QHash. Qt
    // deletes child objects in the base class destructors, after m_models is already gone, so a
    // child must not reach back into m_models while it is being destroyed.
    ~ovDirectoryWatcher() override;

    bool loadModels();
    bool saveModels();
    void showModel(const QString& name);
    void addModelRow(const QString& name);
    void addTemplate(const QString& name, const QString& images);
    bool copyModel(const QString& source, const QString& target);
    void setControlsEnabled(bool enable);

    // This is a reference to the live member: it follows later edits and ends with the dialog, so
    // take a copy where a fixed state is needed.
    const ovWatcherModels& models() const { return m_models; }
    ovWatcherRun* run() const { return m_run; }
    ovWatcherUDP* client() const { return m_client; }
    QTableWidget* modelTable() const { return tbw_models; }
    ovWatcherTableWidget* templateTable() const { return tbw_moduleAndFrames; }
    QTableWidget* imageTable() const { return tbw_images; }
    QComboBox* folderCombo() const { return cb_watchingDirectory; }
    QLabel* statusLabel() const { return label_status; }
    // The count of images that wait for room in ORVI, shown while any wait.
    QLabel* waitingForRoomLabel() const { return label_waitingForRoom; }
    // The options as the widgets show them now.
    ovWatcherOptions optionsFromWidgets() const;
    // Setting a changed value from code makes Qt widgets emit their change signals just as user
    // input does, so connected slots run during this call too.
    void setOptionsToWidgets(const ovWatcherOptions& options);

public slots:
    void slotProcessConsoleParameters(const QString& message);
    void slotAddModel();
    void slotcopyModel();
    void slotRemoveModel();
    void slotAddTemplate();
    void slotRemoveTemplate();
    void slotCellChangedModelView(int row, int column);
    void slotCellChangedModuleView(int row, int column);
    void slotCellClickModelView(int row, int column);
    void slotDoubleClickModulelView(int row, int column);
    void slotDoubleClickModelView(int row, int column);
    void slotDirectoryBrowser();
    void slotStartWatching();
    void slotStartOrStopWatching();
    void slotSaveAll();
    void slotOptionalSettingChanged();
    void slotImageListChanged(int row, const QString& strTemplateName);
    void slotChooseCaptureImageSavePath();
    void slotChooseReportPath();
    void slotRemoveORVIImages();
    void slotRemoveDiskImages();
    void slotStartInspectionMode();
    void slotStartViewMode();

private:
    void setupUi();
    // Kept apart from setupUi() so that texts can be set again for another language without
    // rebuilding the widgets.
    void retranslateUi();
    void loadLanguage();
    QString nextFreeName(const QString& word, const QStringList& taken) const;
    // False when the list could not be saved (it keeps its earlier contents on the disk).
    bool rememberWatchFolder(const QString& folder);
    void updateImageRow(const QString& path, const QString& verdict);
    void renameImageRow(const QString& oldPath, const QString& newPath);
    void showStatus(const QString& text);
    void showWaitingForRoom(int images);
    QString chooseFolder() const;

    QString m_modelsFile;
    ovWatcherModels m_models;
    // A cell change signal carries only row and column, and by then the cell holds the new text.
    // The old name has to be kept beforehand to find the entry being renamed.
    QString m_modelBeforeEdit;
    QString m_templateBeforeEdit;
    // QTableWidget emits cellChanged for changes made by code as well as by the user, so filling a
    // table can look like an edit to the handlers.
    bool m_suppressCellChange = false;
    bool m_inspectionMode = true;
    ovWatcherUDP* m_client = nullptr;
    ovWatcherRun* m_run = nullptr;
    QSettings* m_settings = nullptr;
    // What the settings reader set aside at the start, shown once the window is built.
    QStringList m_settingsMessages;
    // QLabel does not take ownership of a movie it shows.
    QMovie* m_movie = nullptr;
    QTranslator* m_translator = nullptr;
    // Installing a translator does not hand over its ownership, and installed translators add up,
    // with the latest searched first.
    QHash<QString, QTranslator*> m_translators;

    QLabel* label_working = nullptr;
    QLabel* label_status = nullptr;
    QLabel* label_waitingForRoom = nullptr;
    // Not a widget and not the owner of its buttons; by default it lets only one checkable button
    // be checked at a time.
    QButtonGroup* buttonGroup = nullptr;
    QCommandLinkButton* lbtn_inspection = nullptr;
    QCommandLinkButton* lbtn_view = nullptr;
    QCommandLinkButton* lbtn_startStop = nullptr;
    QPushButton* pb_clearORVI = nullptr;
    QPushButton* pb_clearDisk = nullptr;
    QLabel* label_path = nullptr;
    QComboBox* cb_watchingDirectory = nullptr;
    QToolButton* pb_directory = nullptr;
    QPushButton* pb_addModel = nullptr;
    QPushButton* pb_deleteModel = nullptr;
    QPushButton* pb_copyModel = nullptr;
    QPushButton* pb_addTemplate = nullptr;
    QPushButton* pb_deleteTemplate = nullptr;
    QPushButton* pb_saveModel = nullptr;
    QTableWidget* tbw_models = nullptr;
    ovWatcherTableWidget* tbw_moduleAndFrames = nullptr;
    QTableWidget* tbw_images = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QLabel* label_postProc = nullptr;
    QLabel* label_images = nullptr;
    // A spin box clamps silently. With Qt's default maximum of 99, an option of 500 would show as
    // 99 and be read back as 99, so the range must cover each value that can be stored.
    QSpinBox* sb_postProcImageCount = nullptr;
    QGroupBox* gb_imageSettings = nullptr;
    QGroupBox* gb_calibration = nullptr;
    QSpinBox* spin_sourceValue = nullptr;
    QLabel* label_pixels = nullptr;
    // QDoubleSpinBox rounds to its decimals, two by default: 0.126 would become 0.13.
    QDoubleSpinBox* spin_targetValue = nullptr;
    QComboBox* cb_targetUnit = nullptr;
    QGroupBox* gb_inspectionSettings = nullptr;
    QGroupBox* gb_captureImage = nullptr;
    // A plain check box despite the prefix, so unlike a checkable QGroupBox it does not enable or
    // disable other widgets by itself.
    QCheckBox* gb_captureNGImage = nullptr;
    QCheckBox* gb_captureGoodImage = nullptr;
    QLabel* label_ngPath = nullptr;
    QLineEdit* lineEdit_pathNGImage = nullptr;
    QToolButton* pb_NGImageSavePath = nullptr;
    QLabel* label_goodPath = nullptr;
    QLineEdit* lineEdit_pathGoodImage = nullptr;
    QToolButton* pb_goodImageSavePath = nullptr;
    QGroupBox* gb_postInspectionSettings = nullptr;
    QGroupBox* gb_autoReport = nullptr;
    QLabel* label_reportPath = nullptr;
    QLineEdit* lineEdit_reportPath = nullptr;
    QToolButton* pb_reportPath = nullptr;
    QLabel* label_reportName = nullptr;
    QLineEdit* lineEdit_reportFileName = nullptr;
    QCheckBox* cb_reportFileNamePlusDateTime = nullptr;
    QComboBox* cmb_suffix = nullptr;
    QGroupBox* gb_clearImages = nullptr;
    QCheckBox* cb_clearDiskPostProc = nullptr;
};
