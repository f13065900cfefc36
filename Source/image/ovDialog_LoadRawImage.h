#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QSpinBox;

// Asks for the width, height and sample type of headerless RAW files. Remembers the answer
// in the settings store on OK; "Apply to next images" lets the image manager reuse it for
// the following files of the same import.
class ovDialog_LoadRawImage : public QDialog
{
    Q_OBJECT
public:
    explicit ovDialog_LoadRawImage(QWidget* parent = nullptr);

    int rawWidth() const;
    int rawHeight() const;
    int rawTypeIndex() const;
    bool applyToNextImages() const;

    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    QComboBox* cb_type = nullptr;
    QLabel* label_2 = nullptr;
    QSpinBox* spin_width = nullptr;
    QLabel* label_3 = nullptr;
    QSpinBox* spin_height = nullptr;
    QCheckBox* cb_applyToAll = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

public slots:
    void accept() override;

private:
    void setupUi();
    void retranslateUi();
};
