/*
 * Lets the user pick the two texts stored for an alignment error and for no object. The
 * constructor builds the widgets, has missing settings filled with defaults, then selects the
 * stored texts in the combos. Changes stay in the combos until OK, when accept() writes both to
 * the settings; Cancel writes nothing.
 */
#include "remote/ovSettingsUDP.h"

#include "remote/VUDPServer.h"
#include "base/ovSettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

namespace {
// Must match the keys in writeUdpReturnStringDefaults() letter for letter, or the dialog would
// read entries that never got a default.
const char kAlignmentKey[] = "OVSETTING_UDP_AlignementError";
const char kNoObjectKey[] = "OVSETTING_UDP_NO_OBJECT";

// A stored text that the combo does not offer leaves the selection as it was.
void selectText(QComboBox* combo, const QString& text)
{
    // The default match is exact and case-sensitive: a stored "good" does not find "GOOD" and
    // gives -1.
    const int index = combo->findText(text);
    if (index >= 0)
        combo->setCurrentIndex(index);
}
} // namespace

ovSettingsUDP::ovSettingsUDP(QWidget* parent) : QDialog(parent)
{
    // Creates the combos, which are null until then and are used by selectText() below.
    setupUi();
    // Runs before the reads, so fresh settings give "NG" and "GOOD" here instead of empty texts.
    writeUdpReturnStringDefaults();
    ovSettings* settings = ovSettings::instance();
    selectText(comAlignment, settings->value(QLatin1String(kAlignmentKey)).toString());
    selectText(comNoObject, settings->value(QLatin1String(kNoObjectKey)).toString());
}

void ovSettingsUDP::setupUi()
{
    setObjectName(QStringLiteral("ovSettingsUDP"));
    resize(460, 337);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    QFont font = label->font();
    font.setPointSize(8);
    font.setBold(true);
    label->setFont(font);
    gridLayout->addWidget(label, 0, 0, 1, 2);

    label_2 = new QLabel(this);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setFixedWidth(40);
    gridLayout->addWidget(label_2, 3, 0);

    label_3 = new QLabel(this);
    label_3->setObjectName(QStringLiteral("label_3"));
    gridLayout->addWidget(label_3, 3, 1);
    comAlignment = new QComboBox(this);
    comAlignment->setObjectName(QStringLiteral("comAlignment"));
    // Not passed through tr(): the shown text is itself the stored value, so it must not change
    // with the language.
    comAlignment->addItems({QStringLiteral("NG"), QStringLiteral("GOOD"), QStringLiteral("AlignmentError")});
    gridLayout->addWidget(comAlignment, 3, 2);

    label_4 = new QLabel(this);
    label_4->setObjectName(QStringLiteral("label_4"));
    gridLayout->addWidget(label_4, 4, 1);
    comNoObject = new QComboBox(this);
    comNoObject->setObjectName(QStringLiteral("comNoObject"));
    comNoObject->addItems({QStringLiteral("NG"), QStringLiteral("GOOD"), QStringLiteral("NoObject")});
    // Index 1 is "GOOD", the default for this key; it stays selected when the stored text is not
    // offered.
    comNoObject->setCurrentIndex(1);
    gridLayout->addWidget(comNoObject, 4, 2);

    gridLayout->addItem(new QSpacerItem(20, 391, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    gridLayout->addWidget(buttonBox, 7, 0, 1, 3);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &ovSettingsUDP::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &ovSettingsUDP::reject);
    // Comes last because it dereferences the labels created above.
    retranslateUi();
}

void ovSettingsUDP::retranslateUi()
{
    setWindowTitle(tr("Dialog"));
    label->setText(tr("Return Strings"));
    label_3->setText(tr("if alignement error, return :"));
    label_4->setText(tr("if no object exists, return :"));
}

// Stores what the combos show, so a stored text they do not offer is replaced on OK even if the
// user touched nothing.
void ovSettingsUDP::accept()
{
    ovSettings* settings = ovSettings::instance();
    settings->setValue(QLatin1String(kAlignmentKey), comAlignment->currentText());
    settings->setValue(QLatin1String(kNoObjectKey), comNoObject->currentText());
    QDialog::accept();
}
