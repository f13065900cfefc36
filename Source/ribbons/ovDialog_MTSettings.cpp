/*
 * Builds a small settings dialog by hand, in which a single checkbox carries the value that
 * callers set before showing it and read back afterwards. The constructor creates the widgets,
 * hides the second group and shrinks the window around what stays visible. Texts are kept apart
 * from construction, so a language change can reapply them to the existing widgets. A button click
 * ends the dialog as accepted or rejected, according to the role of the button.
 */
#include "ribbons/ovDialog_MTSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

// setupUi() must run first, because the lines after it dereference the widgets it creates.
ovDialog_MTSettings::ovDialog_MTSettings(QWidget* parent) : QDialog(parent)
{
    setupUi();
    connect(buttonBox, &QDialogButtonBox::clicked, this, &ovDialog_MTSettings::slotButtonClicked);
    // The hidden group starts at y = 90, the same height at which the button row is placed below,
    // so showing it again needs a new layout of the window.
    groupBox_2->hide();
    // Replaces the 282 pixel height from setupUi(). The first group ends at 10 + 71 = 81 and the
    // buttons at 90 + 23 = 113, so both fit in 118.
    setFixedHeight(118);
    buttonBox->setGeometry(120, 90, 156, 23);
    setWindowFlags(Qt::MSWindowsFixedSizeDialogHint);
}

// The widgets need no explicit delete: each has a Qt parent within this dialog and is destroyed
// with it.
ovDialog_MTSettings::~ovDialog_MTSettings() = default;

// Creates parents before their children and positions the groups with fixed pixel geometry, so
// longer translated texts don't enlarge them.
void ovDialog_MTSettings::setupUi()
{
    // Keeps an object name that is already set.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovDialog_MTSettings"));
    resize(288, 282);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setMinimumSize(0, 0);

    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setGeometry(10, 10, 271, 71);
    cb_drawContinuously = new QCheckBox(groupBox);
    cb_drawContinuously->setObjectName(QStringLiteral("cb_drawContinuously"));
    cb_drawContinuously->setGeometry(20, 30, 251, 17);

    buttonBox = new QDialogButtonBox(this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    groupBox_2 = new QGroupBox(this);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    groupBox_2->setGeometry(10, 90, 271, 151);
    cb_radiusInspection = new QCheckBox(groupBox_2);
    cb_radiusInspection->setObjectName(QStringLiteral("cb_radiusInspection"));
    cb_radiusInspection->setGeometry(20, 20, 241, 16);
    label_4 = new QLabel(groupBox_2);
    label_4->setObjectName(QStringLiteral("label_4"));
    label_4->setGeometry(10, 40, 241, 16);
    horizontalLayoutWidget = new QWidget(groupBox_2);
    horizontalLayoutWidget->setObjectName(QStringLiteral("horizontalLayoutWidget"));
    horizontalLayoutWidget->setGeometry(9, 70, 255, 31);
    // The order of the addWidget() calls is the order on screen: minimum, unit, separator,
    // maximum, unit.
    horizontalLayout = new QHBoxLayout(horizontalLayoutWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    spin_radiusMin = new QDoubleSpinBox(horizontalLayoutWidget);
    spin_radiusMin->setObjectName(QStringLiteral("spin_radiusMin"));
    spin_radiusMin->setEnabled(false);
    horizontalLayout->addWidget(spin_radiusMin);
    label_2 = new QLabel(horizontalLayoutWidget);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setEnabled(false);
    horizontalLayout->addWidget(label_2);
    label = new QLabel(horizontalLayoutWidget);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignCenter);
    horizontalLayout->addWidget(label);
    spin_radiusMax = new QDoubleSpinBox(horizontalLayoutWidget);
    spin_radiusMax->setObjectName(QStringLiteral("spin_radiusMax"));
    spin_radiusMax->setEnabled(false);
    horizontalLayout->addWidget(spin_radiusMax);
    label_3 = new QLabel(horizontalLayoutWidget);
    label_3->setObjectName(QStringLiteral("label_3"));
    label_3->setEnabled(false);
    horizontalLayout->addWidget(label_3);
    horizontalLayoutWidget_2 = new QWidget(groupBox_2);
    horizontalLayoutWidget_2->setObjectName(QStringLiteral("horizontalLayoutWidget_2"));
    horizontalLayoutWidget_2->setGeometry(10, 110, 251, 31);
    horizontalLayout_2 = new QHBoxLayout(horizontalLayoutWidget_2);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(6);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    label_5 = new QLabel(horizontalLayoutWidget_2);
    label_5->setObjectName(QStringLiteral("label_5"));
    horizontalLayout_2->addWidget(label_5);
    spin_scaleFactor = new QDoubleSpinBox(horizontalLayoutWidget_2);
    spin_scaleFactor->setObjectName(QStringLiteral("spin_scaleFactor"));
    spin_scaleFactor->setEnabled(false);
    spin_scaleFactor->setValue(3.0);
    horizontalLayout_2->addWidget(spin_scaleFactor);
    // Must stay last, since it writes to widgets created throughout this method.
    retranslateUi();
}

void ovDialog_MTSettings::retranslateUi()
{
    setWindowTitle(tr("MT Settings"));
    groupBox->setTitle(tr("Drawing Mode"));
    cb_drawContinuously->setText(tr("Draw Measurement Tool Continuously"));
    groupBox_2->setTitle(tr("Radius Inspection"));
    cb_radiusInspection->setText(tr("Enable"));
    label_4->setText(tr("GOOD if radius is between:"));
    label_2->setText(tr("px"));
    label->setText(tr("~"));
    label_3->setText(tr("px"));
    label_5->setText(tr("GOOD/NG annotation scale:"));
}

// Reapplies the texts when Qt reports a new language; checkbox states and spin box values are
// untouched. The base class still receives every event.
void ovDialog_MTSettings::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void ovDialog_MTSettings::setDrawContinuously(bool on)
{
    cb_drawContinuously->setChecked(on);
}

// Reads the live checkbox, which rejecting the dialog doesn't reset, so the caller must look at
// the dialog result before using the value.
bool ovDialog_MTSettings::drawContinuously() const
{
    return cb_drawContinuously->isChecked();
}

// Ok has the accept role and ends in accept(); Cancel has the reject role and falls to the other
// branch.
void ovDialog_MTSettings::slotButtonClicked(QAbstractButton* button)
{
    const QDialogButtonBox::ButtonRole role = buttonBox->buttonRole(button);
    if (role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::ApplyRole)
        accept();
    else
        reject();
}
