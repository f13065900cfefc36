// The void definition dialog: when the selected void-inspection ROIs are NG. Nine measures with
// a use box and two limit boxes each (one line of conditions: every used measure must be met),
// five label options, the table of the first selected ROI's condition lines (the ROI is NG when
// one line is met), "Add Condition" and "Remove", Apply / OK / Cancel / Reset, and an optional
// page that fills the form from an ASTM E155 level.
//
// Limits are typed in the unit the labels show (the processing image's calibrated unit) and are
// stored on the ROIs in pixels, the unit the judgement compares in. The form's values are
// remembered in the settings store ("REM_Defect_..." keys). Nothing of a template is changed
// unless an administrator is logged in.
#pragma once

#include "mtbase/ovDefectCondition.h"
#include "void/ovvASTMStandard.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QPointer>

class ovImage;
class ovMTBase;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QToolButton;

class ovvDialog_VoidDefinition : public QDialog
{
    Q_OBJECT
public:
    // The measures of a line, in record order.
    enum Kind
    {
        KindLength,
        KindArea,
        KindCount,
        KindRatio
    };
    struct Group
    {
        QCheckBox* use = nullptr;
        QComboBox* minimum = nullptr;
        QComboBox* maximum = nullptr;
        Kind kind = KindLength;
        const char* remUse = nullptr;
        const char* remMin = nullptr;
        const char* remMax = nullptr;
    };

    explicit ovvDialog_VoidDefinition(QWidget* parent = nullptr);
    ~ovvDialog_VoidDefinition() override;

    // Shows the dialog, with its ASTM page while "OVSETTINGS_CASTING_ENABLE_ASTM" is on.
    void show();

    // Writes the conditions onto a tool as its "Defect..." properties: index -1 from the form
    // (converted to pixels), index k >= 0 from the tool's record k; the label options always
    // come from the form.
    void writeConditionProperties(ovMTBase* tool, int index);
    // A new record from the form: unused measures and "--" limits are open (-1), lengths and
    // areas in pixels.
    ovDefectCondition conditionFromForm() const;
    void initFromSelection();
    void loadRememberedValues();
    void saveRememberedValues();
    // False only when both limits are numbers and the minimum is above the maximum.
    static bool isRangeValid(const QString& minimum, const QString& maximum);
    // A typed limit cleaned: digits and the first point; empty or 0 is "--".
    static QString cleanLimit(const QString& text);
    // Smallest number above `value` written with six significant digits: a limit from which
    // on a value is NG when `value` itself is still allowed.
    static double justAbove(double value);
    void blockLimitBoxSignals(bool block);
    // True when the processing image is a template and no administrator is logged in.
    bool isLocked() const;

    const QList<Group>& groups() const { return m_groups; }
    QTableWidget* conditionTable() const { return tw_displayConditions; }
    QLabel* statusLabel() const { return label_info; }
    QCheckBox* astmEnabledBox() const { return cb_enableASTM; }
    QComboBox* astmLevelsBox() const { return cb_levels; }
    QComboBox* astmThicknessBox() const { return cb_thickness; }
    QTextEdit* astmDisplay() const { return cb_astmDisplay; }
    QTabWidget* tabs() const { return tabWidget; }
    QWidget* astmPage() const { return tab_astm; }
    QToolButton* applyButton() const { return tb_apply; }
    QToolButton* okButton() const { return tb_accept; }
    QToolButton* cancelButton() const { return tb_reject; }
    QLabel* unitLabel(int i) const { return m_unitLabels.value(i); }
    const QList<ovvASTMStandard>& astmStandards() const { return m_standards; }
    int currentAstmStandard() const { return m_currentStandard; }
    int pendingEditCount() const { return m_added.size() + m_marked.size(); }

signals:
    void sigInspectMTs();

public slots:
    void slotUpdateDialog();
    void slotUpdateTable(ovMTBase* mt);
    void slotEditTextChanged(const QString& text);
    void slotApplyParameterToSelectedROI();
    void slotRejectDialog();
    void slotResetParameters();
    void slotSetProcessingImage(ovImage* image);
    void slotRemoveVImage(ovImage* image);
    void slotUpdateAstm();
    void slotChooseASTMType(const QString& text);
    void slotChooseASTMLevels(const QString& text);
    void slotChooseASTMThickness(const QString& text);
    void slotAddCondition();
    void slotRemoveConditions();
    void slotItemSelectionChanged() {}
    // Re-evaluates the template lock: a locked dialog is disabled and says so in its title.
    void slotUpdateLock();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    QPixmap definitionPicture();
    void showSelectionInfo(const QList<ovMTBase*>& selected);
    void setUnitLabels(const QString& unit);
    void loadAstmStandards();
    void showASTMStandards(const QString& type, const QString& level, const QString& thickness);
    // False (after a message) when the chosen level cannot be applied.
    bool applyAstm();
    void setEditTextSilently(QComboBox* box, const QString& text);
    // A typed limit in pixels (lengths and areas converted), -1 when open.
    double limitPixels(int measure, const QString& text) const;
    QString limitToPixels(int measure, const QString& text) const;
    QString limitFromPixels(int measure, const QString& stored) const;
    QList<ovMTBase*> selectedTools() const;

    // The form.
    QGridLayout* gridLayout_4 = nullptr;
    QLabel* label_7 = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* tab_roi = nullptr;
    QWidget* tab_astm = nullptr;
    QLabel* label_info = nullptr;
    QGroupBox* gb_roiSettings = nullptr;
    QGroupBox* gb_conditions = nullptr;
    QLabel* label_10 = nullptr;
    QPushButton* bt_remove = nullptr;
    QTableWidget* tw_displayConditions = nullptr;
    QToolButton* tb_addCondition = nullptr;
    QFrame* frame = nullptr;
    QToolButton* tb_reset = nullptr;
    QToolButton* tb_accept = nullptr;
    QToolButton* tb_reject = nullptr;
    QToolButton* tb_apply = nullptr;
    QCheckBox* cb_enableASTM = nullptr;
    QComboBox* cb_astmType = nullptr;
    QComboBox* cb_levels = nullptr;
    QComboBox* cb_thickness = nullptr;
    QTextEdit* cb_astmDisplay = nullptr;
    QList<Group> m_groups;
    QList<QLabel*> m_unitLabels; // cal_1 .. cal_8
    QList<QCheckBox*> m_labelChecks;
    QList<QLineEdit*> m_labelTexts;
    // The label texts in the language shown last, to tell a default from the user's text.
    QStringList m_labelDefaults;
    QList<QLabel*> m_rowLabels;

    QPointer<ovImage> m_image;
    QList<ovvASTMStandard> m_standards;
    int m_currentStandard = -1;
    // Conditions added since the last apply or cancel, each with the tools it went to.
    QList<QList<QPair<QPointer<ovMTBase>, ovDefectCondition*>>> m_added;
    // Conditions taken out of the table, by value: the apply removes the equal condition of
    // every selected tool, whatever its position there.
    QList<ovDefectCondition*> m_marked;
    // The lines of the ASTM level last applied (pixels).
    QList<ovDefectCondition> m_astmLines;
};
