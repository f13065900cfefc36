#pragma once

#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QString>

class ovImage;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// Calibrates an image from a known length: the user picks a measured value in pixels (a
// tool's width, height or area, or the image's own size), types the real value it stands for
// and chooses the unit; OK stores the calibration in the image.
class ovDialog_Calibration : public QDialog
{
    Q_OBJECT
public:
    explicit ovDialog_Calibration(QWidget* parent = nullptr);

    void setImage(ovImage* image);
    void setImageGroupTitle(const QString& title);
    void setSourceValues(const QMap<QString, double>& values);

    // For the tests and the scene: the form's parts.
    QDoubleSpinBox* sourceSpin() const { return spin_sourceValue; }
    QDoubleSpinBox* targetSpin() const { return spin_targetValue; }
    QComboBox* targetUnitCombo() const { return cb_targetUnit; }
    QGroupBox* group() const { return groupBox; }
    QFormLayout* form() const { return formLayout; }
    QLabel* imageNameLabel() const { return label_imageName; }
    QLabel* calibrationLabel() const { return label_calibration; }

public slots:
    void accept() override;

private slots:
    void slotSetSourceValue();
    void slotSetSourceValueFromComboBox(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void takeSourceValue(double value);

    // The image may be removed while the dialog is open (a remote request, a handed-over command
    // line); the dialog then closes without calibrating anything.
    QPointer<ovImage> m_image;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* label_imageName = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QLabel* label_calibration = nullptr;
    QGroupBox* groupBox = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFormLayout* formLayout = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QDoubleSpinBox* spin_sourceValue = nullptr;
    QComboBox* cb_sourceUnit = nullptr;
    QLabel* label = nullptr;
    QDoubleSpinBox* spin_targetValue = nullptr;
    QComboBox* cb_targetUnit = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QPushButton* pushButton = nullptr;
    QPushButton* pushButton_2 = nullptr;
};
