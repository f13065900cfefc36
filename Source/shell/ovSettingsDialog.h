#pragma once

#include <QDateTime>
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QMessageBox;
class QPushButton;
class QSlider;
class QTabWidget;

// The "ORVI Settings" dialog: capture, display and memory options, the remote-control result
// texts, the default calibration unit, the statistics keep period and the optional board
// functions. Values are read when it is built and written on OK; the two database actions act
// at once.
class ovSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ovSettingsDialog(QWidget* parent = nullptr);
    ~ovSettingsDialog() override;

    // Runs the two "Warning" questions; replaced by tests so that no box waits for a user.
    using QuestionRunner = std::function<int(QMessageBox&)>;
    static void setQuestionRunner(const QuestionRunner& runner);
    // The first moment still kept for a keep option (0 a day, 1 a week, 2 a month).
    static QDateTime keptFrom(int option, const QDate& today);

    QTabWidget* tabWidget = nullptr;
    QSlider* slider_imageQuality = nullptr;
    QLabel* label_qualityValue = nullptr;
    QCheckBox* cb_openImageAfterCaptureImage = nullptr;
    QCheckBox* cb_keyboardHook = nullptr;
    QCheckBox* cb_showInspectionStatus = nullptr;
    QCheckBox* cb_captureResultingImage = nullptr;
    QCheckBox* cb_clearAllFunction = nullptr;
    QComboBox* comAlignment = nullptr;
    QComboBox* comNoObject = nullptr;
    QComboBox* cb_targetUnit = nullptr;
    QCheckBox* cb_useLastCalibration = nullptr;
    QComboBox* cbDataKeepOption = nullptr;
    QPushButton* pbUpdateDatabase = nullptr;
    QPushButton* pbDeleteWholeDatabase = nullptr;
    QCheckBox* cb_enableKardoHVI = nullptr;
    QCheckBox* cb_enableKardoCSB = nullptr;
    QCheckBox* cb_enableASTM = nullptr;

public slots:
    void accept() override;
    void slotStatisticsParasChanged();
    void slotClearAllTables();
    void slotUpdateDatabase();
    void slotKardoFunctionParasChanged();

signals:
    void sigClearAllTables();
    void sigRemoveRecords(QDateTime from, QDateTime to);

private:
    void setupUi();
    void load();
    int ask(const QString& text);

    int m_pendingKeepOption = 0;
    QLabel* m_astmLabel = nullptr;
};
