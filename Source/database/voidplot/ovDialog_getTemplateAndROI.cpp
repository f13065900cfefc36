/*
 * Runs a small modal form that yields a template name and a ROI id. The constructor builds the
 * widgets, fills the template combo box from the image manager and then fills the ROI combo box
 * once for the current template. Later picks in the template combo box refill the ROI list through
 * slotChangeTemplate(). No result is stored: templateName() and roiId() read the current text of
 * the two combo boxes, so the caller must ask while the dialog object still exists.
 */
#include "database/voidplot/ovDialog_getTemplateAndROI.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

ovDialog_getTemplateAndROI::ovDialog_getTemplateAndROI(QWidget* parent) : QDialog(parent)
{
    setupUi();
    for (ovImage* tmpl : ovCore_ImageManager::instance()->templates())
        if (tmpl)
            cb_template->addItem(QIcon(), tmpl->name());
    // The first item added becomes the current one, but activated is sent only when the user
    // picks, so the ROI list of that template has to be filled by this call.
    slotChangeTemplate();
    connect(cb_template, QOverload<int>::of(&QComboBox::activated), this,
            &ovDialog_getTemplateAndROI::slotChangeTemplate);
}

void ovDialog_getTemplateAndROI::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovDialog_getTemplateAndROI"));
    resize(400, 241);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(11, 11, 11, 11);
    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* gridLayout = new QGridLayout(groupBox);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    label = new QLabel(groupBox);
    label->setObjectName(QStringLiteral("label"));
    gridLayout->addWidget(label, 0, 0);
    cb_template = new QComboBox(groupBox);
    cb_template->setObjectName(QStringLiteral("cb_template"));
    gridLayout->addWidget(cb_template, 0, 1);
    label_2 = new QLabel(groupBox);
    label_2->setObjectName(QStringLiteral("label_2"));
    gridLayout->addWidget(label_2, 1, 0);
    cb_roi = new QComboBox(groupBox);
    cb_roi->setObjectName(QStringLiteral("cb_roi"));
    gridLayout->addWidget(cb_roi, 1, 1);
    verticalLayout->addWidget(groupBox);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buttonBox = new QDialogButtonBox(this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    verticalLayout->addWidget(buttonBox);
    // Comes after the widgets are made, because it uses their pointers unchecked.
    retranslateUi();
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ovDialog_getTemplateAndROI::retranslateUi()
{
    setWindowTitle(tr("Get Template And ROI"));
    groupBox->setTitle(tr("Choose Template and ROI"));
    label->setText(tr("Template:"));
    label_2->setText(tr("ROI ID:"));
}

void ovDialog_getTemplateAndROI::slotChangeTemplate()
{
    cb_roi->clear();
    const QString name = cb_template->currentText();
    // Templates of the same name list their ROIs one after the other.
    for (ovImage* tmpl : ovCore_ImageManager::instance()->templates())
    {
        // The order of the tests matters: null first, then the name, so that readListedTemplate()
        // is called only for templates of the chosen name, and its tools are listed only when it
        // reports success.
        if (!tmpl || tmpl->name() != name || !ovCore_ImageManager::instance()->readListedTemplate(tmpl))
            continue;
        // Equal ids are not merged. If two templates of this name both have a ROI 3, "3" is listed
        // twice and either entry gives the same roiId().
        for (ovMTBase* tool : tmpl->measurementTools())
            if (tool)
                cb_roi->addItem(QString::number(tool->id()));
    }
}

QString ovDialog_getTemplateAndROI::templateName() const
{
    return cb_template->currentText();
}

int ovDialog_getTemplateAndROI::roiId() const
{
    // The items are ids printed by slotChangeTemplate(), so the text converts back to the number.
    return cb_roi->currentText().toInt();
}
