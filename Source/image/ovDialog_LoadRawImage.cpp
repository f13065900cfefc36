/*
 * Builds a small form for the width, height and sample type of a raw picture and gives the answer
 * back through plain getters. The constructor creates the widgets, then fills them from the
 * settings store. The getters read the widgets directly, so they work after the dialog has closed,
 * for as long as the object exists. OK and Cancel only close the dialog; the settings change when
 * storeAsDefaults() is called.
 */
#include "image/ovDialog_LoadRawImage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "base/ovSettings.h"

ovDialog_LoadRawImage::ovDialog_LoadRawImage(QWidget* parent) : QDialog(parent)
{
    // The widgets must exist before the stored values go into them. The spin boxes clamp what they
    // are given: a stored width of 12000 would show as 9999.
    setupUi();
    ovSettings* settings = ovSettings::instance();
    spin_width->setValue(settings->value(QStringLiteral("DEFAULT_RAW_WIDTH"), 1000).toInt());
    spin_height->setValue(settings->value(QStringLiteral("DEFAULT_RAW_HEIGHT"), 1000).toInt());
    cb_type->setCurrentIndex(settings->value(QStringLiteral("DEFAULT_RAW_TYPE"), 1).toInt());
}

void ovDialog_LoadRawImage::setupUi()
{
    setObjectName(QStringLiteral("ovDialog_LoadRawImage"));
    resize(235, 212);
    gridLayout = new QGridLayout(this);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);

    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    gridLayout->addWidget(label, 0, 0);
    cb_type = new QComboBox(this);
    cb_type->setObjectName(QStringLiteral("cb_type"));
    // Empty entries, since retranslateUi() sets their texts by index. DEFAULT_RAW_TYPE stores that
    // index, so reordering the entries would change what a saved value means.
    cb_type->addItem(QString());
    cb_type->addItem(QString());
    gridLayout->addWidget(cb_type, 0, 1);

    label_2 = new QLabel(this);
    label_2->setObjectName(QStringLiteral("label_2"));
    gridLayout->addWidget(label_2, 1, 0);
    spin_width = new QSpinBox(this);
    spin_width->setObjectName(QStringLiteral("spin_width"));
    // Needed before the constructor sets a value: a QSpinBox stops at 99 by default and would cut
    // 1000 down to that.
    spin_width->setRange(0, 9999);
    gridLayout->addWidget(spin_width, 1, 1);

    label_3 = new QLabel(this);
    label_3->setObjectName(QStringLiteral("label_3"));
    gridLayout->addWidget(label_3, 2, 0);
    spin_height = new QSpinBox(this);
    spin_height->setObjectName(QStringLiteral("spin_height"));
    spin_height->setRange(0, 9999);
    gridLayout->addWidget(spin_height, 2, 1);

    cb_applyToAll = new QCheckBox(this);
    cb_applyToAll->setObjectName(QStringLiteral("cb_applyToAll"));
    gridLayout->addWidget(cb_applyToAll, 3, 0, 1, 2);

    buttonBox = new QDialogButtonBox(this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    gridLayout->addWidget(buttonBox, 4, 0, 1, 2);

    retranslateUi();
    connect(buttonBox, &QDialogButtonBox::accepted, this, &ovDialog_LoadRawImage::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &ovDialog_LoadRawImage::reject);
}

void ovDialog_LoadRawImage::retranslateUi()
{
    setWindowTitle(tr("Load Raw Image"));
    label->setText(tr("Image Type : "));
    cb_type->setItemText(0, tr("8-bit"));
    cb_type->setItemText(1, tr("16-bit Unsigned"));
    label_2->setText(tr("Width :"));
    label_3->setText(tr("Height : "));
    cb_applyToAll->setText(tr("Apply to next images"));
}

// Writes the same three keys the constructor reads. The check box is left out, so it starts
// cleared in a new dialog.
void ovDialog_LoadRawImage::storeAsDefaults() const
{
    ovSettings* settings = ovSettings::instance();
    settings->setValue(QStringLiteral("DEFAULT_RAW_WIDTH"), rawWidth());
    settings->setValue(QStringLiteral("DEFAULT_RAW_HEIGHT"), rawHeight());
    settings->setValue(QStringLiteral("DEFAULT_RAW_TYPE"), rawTypeIndex());
}

int ovDialog_LoadRawImage::rawWidth() const
{
    return spin_width->value();
}

int ovDialog_LoadRawImage::rawHeight() const
{
    return spin_height->value();
}

int ovDialog_LoadRawImage::rawTypeIndex() const
{
    return cb_type->currentIndex();
}

bool ovDialog_LoadRawImage::applyToNextImages() const
{
    return cb_applyToAll->isChecked();
}
