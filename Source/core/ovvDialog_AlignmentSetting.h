#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;

// How a template is aligned to new images: whether at all, affine or rigid, large-angle search,
// edges or intensities, hybrid retries, speed, the largest accepted score, and the
// preprocessing script run on the image first. The dialog stores nothing; the image manager
// fills it from the first selected template and writes the accepted values back.
class ovvDialog_AlignmentSetting : public QDialog
{
    Q_OBJECT
public:
    explicit ovvDialog_AlignmentSetting(QWidget* parent = nullptr);
    ~ovvDialog_AlignmentSetting() override;

    void setInfoText(const QString& text);

    bool isUseImageAlignment() const;
    void setUseImageAlignment(bool on);
    // 0 affine, 1 rigid; any value but 0 selects rigid.
    int algorithm() const;
    void setAlgorithm(int algorithm);
    bool isLargeAngle() const;
    void setLargeAngle(bool on);
    int maxScore() const;
    void setMaxScore(int score);
    bool isUseEdge() const;
    void setUseEdge(bool on);
    bool isHybrid() const;
    void setHybrid(bool on);
    // "x1", "x4" or "x16"; a text that matches no item exactly selects none (and reads back empty).
    QString speed() const;
    void setSpeed(const QString& speed);
    bool isSubtraction() const;
    void setSubtraction(bool on);
    // One table row per script line: the filter name up to the first blank, the rest as parameter.
    QString script() const;
    void setScript(const QString& script);

    // Without the right to change templates the dialog shows the settings but cannot be accepted.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

public slots:
    void slotButtonClicked(QAbstractButton* button);
    void slotChangeSequence();
    void slotRemoveFilter();

private:
    void setupUi();
    void retranslateUi();
    // The rows of the selected cells, one per row, ascending for up and descending otherwise.
    QList<int> selectedRows(bool up) const;
    void moveRows(bool up);

    bool m_readOnly = false;

    QLabel* label_9 = nullptr;
    QLabel* label_template = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* tab = nullptr;
    QCheckBox* cb_setUseAlignment = nullptr;
    QLabel* label_useAlignment = nullptr;
    QCheckBox* cb_useHybrid = nullptr;
    QLabel* label_hybrid = nullptr;
    QLabel* label_score = nullptr;
    QSpinBox* spin_score = nullptr;
    QLabel* label_scoreHelp = nullptr;
    QLabel* label_speed = nullptr;
    QComboBox* cb_speed = nullptr;
    QLabel* label_speedHelp = nullptr;
    QWidget* tab_2 = nullptr;
    QGroupBox* gb_algorithms = nullptr;
    QRadioButton* rb_affine = nullptr;
    QLabel* label_affine = nullptr;
    QRadioButton* rb_rigid = nullptr;
    QCheckBox* cb_largeAngle = nullptr;
    QLabel* label_rigid = nullptr;
    QCheckBox* cb_edge = nullptr;
    QLabel* label_edge = nullptr;
    QWidget* tab_4 = nullptr;
    QLabel* label_preprocessing = nullptr;
    QToolButton* tb_shiftUp = nullptr;
    QToolButton* tb_shiftDown = nullptr;
    QToolButton* tb_removeRow = nullptr;
    QTableWidget* tw_filterList = nullptr;
    QWidget* tab_3 = nullptr;
    QCheckBox* cb_subtraction = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
