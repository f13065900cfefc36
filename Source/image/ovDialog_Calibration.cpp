/*
 * Lets the user state how many pixels equal a length in a chosen unit and stores that as the
 * image's calibration. setImage fills the dialog from the image, and setSourceValues offers
 * measures as buttons or, when there are many, as a list. A picked measure goes through
 * takeSourceValue into the two spin boxes, which can also be edited by hand. Nothing reaches the
 * image before accept, which reads the boxes and the target unit.
 */
#include "image/ovDialog_Calibration.h"

#include "base/ovStyles.h"
#include "base/ovUnitNames.h"
#include "image/ovImage.h"

#include <algorithm>
#include <iterator>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
// The smallest value the spin boxes take: a calibration of 0 turns every length into 0, inf or NaN.
constexpr double kMinimumValue = 0.0001;
} // namespace

ovDialog_Calibration::ovDialog_Calibration(QWidget* parent) : QDialog(parent)
{
    setupUi();
    setStyleSheet(ovStyles::dialogWidgetStyle() + ovStyles::lineEditStyle() + ovStyles::groupBoxStyle() +
                  ovStyles::pushButtonStyle());
}

void ovDialog_Calibration::setupUi()
{
    setObjectName(QStringLiteral("ovDialog_Calibration"));
    resize(415, 356);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(11, 11, 11, 11);

    auto centredLabel = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setMinimumHeight(25);
        l->setMaximumHeight(25);
        l->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    label_imageName = centredLabel("label_imageName");
    verticalLayout->addWidget(label_imageName);
    horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setSpacing(2);
    label_calibration = centredLabel("label_calibration");
    horizontalLayout_3->addWidget(label_calibration);
    verticalLayout->addLayout(horizontalLayout_3);

    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    verticalLayout_2 = new QVBoxLayout(groupBox);
    verticalLayout_2->setSpacing(6);
    verticalLayout_2->setContentsMargins(11, 11, 11, 11);
    formLayout = new QFormLayout();
    formLayout->setObjectName(QStringLiteral("formLayout"));
    formLayout->setSpacing(6);
    verticalLayout_2->addLayout(formLayout);
    verticalLayout->addWidget(groupBox);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(6);
    auto spin = [this](const char* name) {
        auto* s = new QDoubleSpinBox(this);
        s->setObjectName(QLatin1String(name));
        s->setAlignment(Qt::AlignCenter);
        // The minimum of 0.0001 needs all four decimals; with the spin box's default of two it
        // would be rounded to 0.
        s->setDecimals(4);
        s->setRange(kMinimumValue, 1000000000.0);
        s->setValue(1.0);
        return s;
    };
    spin_sourceValue = spin("spin_sourceValue");
    horizontalLayout->addWidget(spin_sourceValue);
    cb_sourceUnit = new QComboBox(this);
    cb_sourceUnit->setObjectName(QStringLiteral("cb_sourceUnit"));
    // Pixels are the only source unit, because the measures offered as a source are in pixels.
    ovUnitNames::addUnits(cb_sourceUnit, {QStringLiteral("pixels")});
    // Unit names are measured in the language shown, whatever it was at the first showing.
    cb_sourceUnit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    horizontalLayout->addWidget(cb_sourceUnit);
    // Holds the equals sign, so the row reads as an equation such as 200 pixels = 5 micrometer.
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setMaximumWidth(15);
    horizontalLayout->addWidget(label);
    spin_targetValue = spin("spin_targetValue");
    horizontalLayout->addWidget(spin_targetValue);
    cb_targetUnit = new QComboBox(this);
    cb_targetUnit->setObjectName(QStringLiteral("cb_targetUnit"));
    // Every unit an image can be calibrated in, so that OK never stores an empty unit name.
    ovUnitNames::addUnits(cb_targetUnit,
                          {QStringLiteral("pixels"), QStringLiteral("centimeter"), QStringLiteral("millimeter"),
                           QStringLiteral("micrometer"), QStringLiteral("nanometer"), QStringLiteral("meter"),
                           QStringLiteral("inch")});
    cb_targetUnit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    horizontalLayout->addWidget(cb_targetUnit);
    verticalLayout->addLayout(horizontalLayout);

    verticalLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setSpacing(6);
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pushButton = new QPushButton(this);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    horizontalLayout_2->addWidget(pushButton);
    pushButton_2 = new QPushButton(this);
    pushButton_2->setObjectName(QStringLiteral("pushButton_2"));
    horizontalLayout_2->addWidget(pushButton_2);
    verticalLayout->addLayout(horizontalLayout_2);

    connect(pushButton, &QPushButton::clicked, this, &ovDialog_Calibration::accept);
    connect(pushButton_2, &QPushButton::clicked, this, &ovDialog_Calibration::reject);
    // Comes last because it sets texts on widgets that must all exist by then.
    retranslateUi();
}

void ovDialog_Calibration::retranslateUi()
{
    setWindowTitle(tr("Calibration Dialog"));
    label_imageName->clear();
    label_calibration->clear();
    groupBox->setTitle(tr("Related Properties"));
    label->setText(QStringLiteral("="));
    ovUnitNames::retranslate(cb_sourceUnit);
    ovUnitNames::retranslate(cb_targetUnit);
    pushButton->setText(tr("OK"));
    pushButton_2->setText(tr("Cancel"));
}

void ovDialog_Calibration::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void ovDialog_Calibration::setImage(ovImage* image)
{
    // The former image must no longer close the dialog when it is deleted.
    if (m_image)
        disconnect(m_image, &QObject::destroyed, this, &ovDialog_Calibration::reject);
    m_image = image;
    if (!image)
        return;
    // Deleting the image while the dialog is open closes it as Cancel does, so there is no OK for
    // an image that is gone.
    connect(image, &QObject::destroyed, this, &ovDialog_Calibration::reject);
    label_imageName->setText(image->name());
    // Without a calibration the spin boxes and the target unit keep what they hold, 1 = 1 in a new
    // dialog.
    if (!image->isCalibrated())
    {
        label_calibration->setText(tr("Image is not calibrated"));
        return;
    }
    label_calibration->setText(tr("Image is calibrated"));
    // A unit missing from the list leaves nothing selected instead of a wrong unit; accept then
    // falls back to the image's own.
    if (!ovUnitNames::selectUnit(cb_targetUnit, image->caliTargetUnit()))
        cb_targetUnit->setCurrentIndex(-1);
    spin_sourceValue->setValue(image->caliSourceValue());
    spin_targetValue->setValue(image->caliTargetValue());
}

void ovDialog_Calibration::setImageGroupTitle(const QString&)
{
    groupBox->setTitle(tr("Image Properties"));
}

// Fewer than six measures become one button each, six or more a single list. Rows are added to
// those already in the form, not put in their place.
void ovDialog_Calibration::setSourceValues(const QMap<QString, double>& values)
{
    if (values.size() < 6)
    {
        // The measures offered as a source, shown translated by their key; a line offers its "Length".
        static const char* const kSizeKeys[] = {QT_TR_NOOP("Width"), QT_TR_NOOP("Height"), QT_TR_NOOP("Area")};
        // The array is not read. QT_TR_NOOP in it only marks "Length" for the translation files,
        // so that the tr(key) below finds it at run time.
        static const char* const kOtherKeys[] = {QT_TR_NOOP("Length")};
        Q_UNUSED(kOtherKeys)
        const auto isSize = [](const QString& key) {
            return std::any_of(std::begin(kSizeKeys), std::end(kSizeKeys),
                               [&key](const char* source) { return key == QLatin1String(source); });
        };
        // A tool without a width, height or area (a line's "Length") offers its own measures;
        // otherwise only those three. A button is made only for a row: one without a row sat
        // unlabelled over the group's title.
        bool anySize = false;
        // A pass of its own, since the rows can only be chosen once it is known whether a size is
        // among the keys. Width, Height and Angle give two rows; Length and Angle alone give both.
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            anySize = anySize || isSize(it.key());
        // Tells whether this call added a row. The box also stays visible for rows from an earlier
        // call, which rowCount() covers.
        bool anyRow = false;
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        {
            const QString key = it.key();
            if (anySize && !isSize(key))
                continue;
            anyRow = true;
            // The text is also the value, as slotSetSourceValue parses it back. With %g it has six
            // significant digits, so 1234.5678 is shown and taken over as 1234.57.
            auto* button = new QPushButton(QString::asprintf("%g", it.value()), groupBox);
            button->setCheckable(true);
            // Buttons with the same parent exclude each other, so the group box as parent leaves
            // at most one of them checked.
            button->setAutoExclusive(true);
            connect(button, &QPushButton::clicked, this, &ovDialog_Calibration::slotSetSourceValue);
            // Each row goes in at the top, which reverses the map's sorted order: Area, Height,
            // Width end up as Width, Height, Area. A key without a translation is shown as it is.
            formLayout->insertRow(0, tr("%1 (pixels)").arg(tr(key.toUtf8().constData())), button);
        }
        // Nothing to take a source value from (a robot has no measures): no empty box.
        groupBox->setVisible(anyRow || formLayout->rowCount() > 0);
        return;
    }
    // The list offers every measure, under its untranslated key, and keeps the number itself as
    // item data, so it is not rounded through a text as on the buttons.
    auto* combo = new QComboBox(groupBox);
    combo->setEditable(false);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        combo->addItem(it.key(), it.value());
    formLayout->insertRow(0, tr("Item :"), combo);
    // activated is sent only for a choice of the user, also when the item is already the current
    // one. The first item shown therefore changes nothing until it is picked.
    connect(combo, QOverload<int>::of(&QComboBox::activated), this,
            &ovDialog_Calibration::slotSetSourceValueFromComboBox);
}

// Puts a measure in pixels on the source side and fills the target side where it can be known.
// With pixels as target unit both sides get the same number, 250 = 250. On a calibrated image the
// target is the measure converted by the present calibration. Otherwise the target stays as it is,
// for the user to enter the known length.
void ovDialog_Calibration::takeSourceValue(double value)
{
    spin_sourceValue->setValue(value);
    const QString unit = ovUnitNames::currentUnit(cb_targetUnit);
    if (unit == QLatin1String("pixels"))
        spin_targetValue->setValue(value);
    else if (m_image && m_image->isCalibrated())
        spin_targetValue->setValue(m_image->calibratedValue(value, unit));
}

void ovDialog_Calibration::slotSetSourceValue()
{
    // The buttons share this slot, so the one clicked is found through sender(); a call that comes
    // from no button is ignored.
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    takeSourceValue(button->text().toDouble());
}

void ovDialog_Calibration::slotSetSourceValueFromComboBox(int index)
{
    auto* combo = qobject_cast<QComboBox*>(sender());
    if (!combo)
        return;
    takeSourceValue(combo->itemData(index).toDouble());
}

void ovDialog_Calibration::accept()
{
    // Without an image there is nothing to store and OK only closes the dialog.
    if (m_image)
    {
        // Keep the image's own unit should nothing be selected.
        QString unit = ovUnitNames::currentUnit(cb_targetUnit);
        if (unit.isEmpty())
            unit = m_image->caliTargetUnit();
        // A refused calibration (values <= 0) leaves the image as it was and is logged there.
        m_image->setCalibration(unit, spin_sourceValue->value(), spin_targetValue->value(), true);
    }
    // The dialog closes as accepted in each case, also when the image refused the values.
    QDialog::accept();
}
