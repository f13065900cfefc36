#pragma once

#include <QDialog>

class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QWidget;

// The small "MT Settings" dialog of the measurements panel: continuous drawing on or off.
// The radius-inspection group of its form has no effect and stays hidden.
class ovDialog_MTSettings : public QDialog
{
    Q_OBJECT
public:
    explicit ovDialog_MTSettings(QWidget* parent = nullptr);
    ~ovDialog_MTSettings() override;

    void setDrawContinuously(bool on);
    bool drawContinuously() const;

    // The form.
    QGroupBox* groupBox = nullptr;
    QCheckBox* cb_drawContinuously = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    QCheckBox* cb_radiusInspection = nullptr;
    QLabel* label_4 = nullptr;
    QWidget* horizontalLayoutWidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QDoubleSpinBox* spin_radiusMin = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label = nullptr;
    QDoubleSpinBox* spin_radiusMax = nullptr;
    QLabel* label_3 = nullptr;
    QWidget* horizontalLayoutWidget_2 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* label_5 = nullptr;
    QDoubleSpinBox* spin_scaleFactor = nullptr;

public slots:
    void slotButtonClicked(QAbstractButton* button);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
};
