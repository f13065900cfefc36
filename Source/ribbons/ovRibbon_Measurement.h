#pragma once

#include <QColor>
#include <QFont>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <functional>

#include "ribbons/ovRibbonBase.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

// The MEASURE tab: shows the selected measurement tool (ID, type, name, rotation, info texts,
// info font, colour and decimals) and applies each edit to every selected tool. Its info
// controls are also the look of new tools (applyInfoSettings), and it hosts the renumbering of
// tool IDs by clicking the tools in the wanted order.
class ovRibbon_Measurement : public ovRibbonBase
{
    Q_OBJECT
public:
    explicit ovRibbon_Measurement(QWidget* parent = nullptr);
    ~ovRibbon_Measurement() override;

    // Gives a new tool the tab's current info settings (none of the setters notify).
    void applyInfoSettings(ovMTBase* tool);

    void saveSettings() override;
    void restoreSettings() override;

    QFont infoFont() const { return m_infoFont; }
    QColor infoColor() const { return m_infoColor; }
    // The font size shown in the box, as a whole number (0 when it is not a number).
    int fontSize() const;
    bool isIdEditMode() const;
    int remainingIdCount() const { return m_remaining; }
    int nextId() const { return m_nextId; }

    // Accessors that show without writing back to any tool.
    bool isShowInfoId() const;
    bool isShowInfoName() const;
    bool isShowInfoCenter() const;
    bool isShowInfoBounding() const;
    bool isShowAnnotation() const;
    int infoPrecision() const;
    void setShowInfoId(bool on);
    void setShowInfoName(bool on);
    void setShowInfoCenter(bool on);
    void setShowInfoBounding(bool on);
    void setShowAnnotation(bool on);
    void setInfoPrecision(int precision);
    void setAutoAdjustPosition(bool on);
    void setNameText(const QString& text);
    void setTypeText(const QString& text);
    void setEditorsEnabled(bool enabled);

    // The form.
    QHBoxLayout* horizontalLayout = nullptr;
    QGroupBox* groupBox_3 = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label_4 = nullptr;
    QLineEdit* le_id = nullptr;
    QToolButton* tb_editID = nullptr;
    QLabel* label = nullptr;
    QLineEdit* le_type = nullptr;
    QLabel* label_5 = nullptr;
    QLineEdit* le_name = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QGridLayout* gridLayout_4 = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* cb_rotate = nullptr;
    QCheckBox* cb_aap = nullptr;
    QGroupBox* gb_annotations = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QCheckBox* cb_infoID = nullptr;
    QCheckBox* cb_infoCenter = nullptr;
    QCheckBox* cb_infoName = nullptr;
    QCheckBox* cb_infoBounding = nullptr;
    QCheckBox* cb_infoAnnotations = nullptr;
    QGroupBox* groupBox_4 = nullptr;
    QGridLayout* gridLayout_5 = nullptr;
    QToolButton* tb_infoFont = nullptr;
    QComboBox* cb_infoFontSize = nullptr;
    QToolButton* tb_infoColor = nullptr;
    QGroupBox* groupBox_5 = nullptr;
    QGridLayout* gridLayout_6 = nullptr;
    QLabel* label_3 = nullptr;
    QSpinBox* spin_infoPrecision = nullptr;
    QGroupBox* gb_parameters_3 = nullptr;
    QGridLayout* layout_parameters_3 = nullptr;
    QPushButton* btn_showMTInfo = nullptr;
    QPushButton* btn_showMTUsage = nullptr;
    QGroupBox* gb_parameters = nullptr;
    QGridLayout* layout_parameters = nullptr;
    QGroupBox* gb_parameters_2 = nullptr;
    QGridLayout* layout_parameters_2 = nullptr;
    QToolButton* tb_plot3D = nullptr;

    // Modal choices go through these so tests answer them; empty functions run the real
    // dialogs. Each returns false when the user cancelled.
    static std::function<bool(QColor& colour)> colourPrompt;
    static std::function<bool(QFont& font)> fontPrompt;
    static std::function<void(const QString& title, const QString& text)> warningPrompt;

public slots:
    void slotSetProcessingImage(ovImage* image) override;
    void slotRemoveVImage(ovImage* image) override;
    void slotSetMTSelected(ovMTBase* tool) override;
    void slotRemoveMeasurementTool(ovMTBase* tool) override;
    void slotRemoveMeasurementTools(QList<ovMTBase*> tools) override;
    void slotTemplateApplied() override {}

    void slotShowDockPanel();
    void slotChangeName();
    void slotChangeRotation();
    void slotChangeShear() {}
    void slotSetShowAnnotations();
    void slotChangeShowInfoID();
    void slotChangeShowInfoName();
    void slotChangeShowInfoCenter();
    void slotChangeShowInfoBounding();
    void slotChangeShowInfoAnnotation();
    void slotChangeInfoFont();
    void slotChangeInfoColor();
    void slotChangeInfoFontSize();
    void slotChangeInfoFontSizeText(const QString& text);
    void slotChangeShowInfoPrecision();
    void slotChangeRotationText(const QString& text);
    void slotSetAutoAdjustPosition() {}
    void slotEditMTID();
    void slotPlotSurface();

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void showInfoColor(const QColor& colour);
    void showInfoFont(const QFont& font);
    void showFontSize(int points);
    void showRotation(ovMTBase* tool);
    void enterIdEditMode();
    void leaveIdEditMode();
    void renumber(ovMTBase* tool);
    // Runs the edit on every selected tool.
    template <typename F> void forSelected(F edit);

    QFont m_infoFont;
    QColor m_infoColor = QColor(255, 255, 0, 255);
    int m_remaining = 0;
    int m_nextId = 1;
    // The border colour each tool had before the ID edit; the tool may be deleted meanwhile.
    QMap<ovMTBase*, QPair<QPointer<ovMTBase>, QColor>> m_savedColours;
    bool m_idEditMode = false;
};
