#pragma once

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;

// Chooses the verdict texts that the remote commands answer for images whose inspection ended
// with an alignment error or found no object. Same settings keys as the application settings.
class ovSettingsUDP : public QDialog
{
    Q_OBJECT
public:
    explicit ovSettingsUDP(QWidget* parent = nullptr);

    QComboBox* alignmentCombo() const { return comAlignment; }
    QComboBox* noObjectCombo() const { return comNoObject; }

public slots:
    void accept() override;

private:
    void setupUi();
    void retranslateUi();

    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_4 = nullptr;
    QComboBox* comAlignment = nullptr;
    QComboBox* comNoObject = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
