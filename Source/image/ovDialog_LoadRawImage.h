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
    // The answer becomes the next dialog's default; the image manager calls it once a file was
    // read with it, so a size that did not fit is not offered again.
    void storeAsDefaults() const;

    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    QComboBox* cb_type = nullptr;
    QLabel* label_2 = nullptr;
    QSpinBox* spin_width = nullptr;
    QLabel* label_3 = nullptr;
    QSpinBox* spin_height = nullptr;
    QCheckBox* cb_applyToAll = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

private:
    void setupUi();
    void retranslateUi();
};
