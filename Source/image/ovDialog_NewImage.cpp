/*
 * Builds a form describing a blank image and translates the choices into values for the caller: a
 * name, a size, an OpenCV pixel type and a grey level. The constructor only builds the form, with
 * fixed starting values, and reads no settings. The getters read the widgets at the moment of the
 * call, so the caller asks for them after the dialog closes and while it still exists. The two
 * combo boxes are tied to their getters by entry index alone.
 */
#include "image/ovDialog_NewImage.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <opencv2/core.hpp>

ovDialog_NewImage::ovDialog_NewImage(QWidget* parent) : QDialog(parent)
{
    setupUi();
}

void ovDialog_NewImage::setupUi()
{
    setObjectName(QStringLiteral("ovDialog_NewImage"));
    resize(251, 230);
    gridLayout = new QGridLayout(this);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);

    label_5 = new QLabel(this);
    label_5->setObjectName(QStringLiteral("label_5"));
    gridLayout->addWidget(label_5, 0, 0);
    le_name = new QLineEdit(this);
    le_name->setObjectName(QStringLiteral("le_name"));
    gridLayout->addWidget(le_name, 0, 1);

    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    gridLayout->addWidget(label, 1, 0);
    cb_type = new QComboBox(this);
    cb_type->setObjectName(QStringLiteral("cb_type"));
    // Three unnamed entries, which must be there before retranslateUi() sets their texts by index.
    for (int i = 0; i < 3; ++i)
        cb_type->addItem(QString());
    gridLayout->addWidget(cb_type, 1, 1);

    label_2 = new QLabel(this);
    label_2->setObjectName(QStringLiteral("label_2"));
    gridLayout->addWidget(label_2, 2, 0);
    spin_width = new QSpinBox(this);
    spin_width->setObjectName(QStringLiteral("spin_width"));
    // The range comes before the value: with QSpinBox's default maximum of 99, setting 1000 first
    // would leave 99. Zero is accepted, so a caller can receive an empty size.
    spin_width->setRange(0, 9999);
    spin_width->setValue(1000);
    gridLayout->addWidget(spin_width, 2, 1);

    label_3 = new QLabel(this);
    label_3->setObjectName(QStringLiteral("label_3"));
    gridLayout->addWidget(label_3, 3, 0);
    spin_height = new QSpinBox(this);
    spin_height->setObjectName(QStringLiteral("spin_height"));
    spin_height->setRange(0, 9999);
    spin_height->setValue(1000);
    gridLayout->addWidget(spin_height, 3, 1);

    label_4 = new QLabel(this);
    label_4->setObjectName(QStringLiteral("label_4"));
    gridLayout->addWidget(label_4, 4, 0);
    cb_fill = new QComboBox(this);
    cb_fill->setObjectName(QStringLiteral("cb_fill"));
    for (int i = 0; i < 3; ++i)
        cb_fill->addItem(QString());
    gridLayout->addWidget(cb_fill, 4, 1);

    buttonBox = new QDialogButtonBox(this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    gridLayout->addWidget(buttonBox, 5, 0, 1, 2);

    retranslateUi();
    connect(buttonBox, &QDialogButtonBox::accepted, this, &ovDialog_NewImage::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &ovDialog_NewImage::reject);
}

// Runs at the end of setupUi(), once the widgets and combo entries exist. It also fills in the
// name, so calling it again would replace what the user typed.
void ovDialog_NewImage::retranslateUi()
{
    setWindowTitle(tr("Create New Image"));
    label_5->setText(tr("Name :"));
    le_name->setText(tr("Untitled"));
    label->setText(tr("Image Type : "));
    cb_type->setItemText(0, tr("8-bit Unsigned"));
    cb_type->setItemText(1, tr("16-bit Unsigned"));
    cb_type->setItemText(2, tr("RGB"));
    label_2->setText(tr("Width :"));
    label_3->setText(tr("Height : "));
    label_4->setText(tr("Fill Color:"));
    cb_fill->setItemText(0, tr("Black"));
    cb_fill->setItemText(1, tr("Gray"));
    cb_fill->setItemText(2, tr("White"));
}

// The text as typed, neither trimmed nor checked; it may be empty.
QString ovDialog_NewImage::imageName() const
{
    return le_name->text();
}

int ovDialog_NewImage::imageWidth() const
{
    return spin_width->value();
}

int ovDialog_NewImage::imageHeight() const
{
    return spin_height->value();
}

// The cases follow the entry order in retranslateUi(): index 1 gives one 16-bit channel, index 2
// three 8-bit channels. Index 0, and -1 when nothing is selected, give one 8-bit channel. Change
// both methods together.
int ovDialog_NewImage::imageType() const
{
    switch (cb_type->currentIndex())
    {
    case 1:
        return CV_16UC1;
    case 2:
        return CV_8UC3;
    default:
        return CV_8UC1;
    }
}

// The level does not depend on the chosen type: Gray gives 128 for a 16-bit image too, so it has
// to be scaled before it is used there.
int ovDialog_NewImage::fillValue() const
{
    switch (cb_fill->currentIndex())
    {
    case 1:
        return 128;
    case 2:
        return 255;
    default:
        return 0;
    }
}
