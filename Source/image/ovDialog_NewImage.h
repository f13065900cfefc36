#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

// Asks for the name, type, size and fill colour of a blank image; nothing is stored.
class ovDialog_NewImage : public QDialog
{
    Q_OBJECT
public:
    explicit ovDialog_NewImage(QWidget* parent = nullptr);

    QString imageName() const;
    int imageWidth() const;
    int imageHeight() const;
    // CV_8UC1, CV_16UC1 or CV_8UC3.
    int imageType() const;
    // 0, 128 or 255 on the 8-bit scale; the image manager scales it to 16-bit images.
    int fillValue() const;

    QGridLayout* gridLayout = nullptr;
    QLabel* label_5 = nullptr;
    QLineEdit* le_name = nullptr;
    QLabel* label = nullptr;
    QComboBox* cb_type = nullptr;
    QLabel* label_2 = nullptr;
    QSpinBox* spin_width = nullptr;
    QLabel* label_3 = nullptr;
    QSpinBox* spin_height = nullptr;
    QLabel* label_4 = nullptr;
    QComboBox* cb_fill = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

private:
    void setupUi();
    void retranslateUi();
};
