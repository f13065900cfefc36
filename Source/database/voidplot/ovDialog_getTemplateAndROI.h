#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;

// Picks one loaded template and the ID of one of its ROIs for the batch void charts. The
// template list is read once; the ROI list follows the template the user picks.
class ovDialog_getTemplateAndROI : public QDialog
{
    Q_OBJECT
public:
    explicit ovDialog_getTemplateAndROI(QWidget* parent = nullptr);

    QString templateName() const;
    // 0 when no ROI is listed.
    int roiId() const;

public slots:
    void slotChangeTemplate();

private:
    void setupUi();
    void retranslateUi();

    QGroupBox* groupBox = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* cb_template = nullptr;
    QComboBox* cb_roi = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
