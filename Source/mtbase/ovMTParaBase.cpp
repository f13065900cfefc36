/*
 * Builds the bare frame of a parameter panel: a titled widget with an empty grid layout for
 * derived panels to fill.
 */
#include "mtbase/ovMTParaBase.h"

#include <QGridLayout>
#include <QMetaObject>

ovMTParaBase::ovMTParaBase(QWidget* parent) : QWidget(parent)
{
    setupUi();
}

void ovMTParaBase::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovMTParaBase"));
    resize(294, 166);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    retranslateUi();
    // Runs inside the base constructor, so slots and child widgets of a derived panel are not
    // connected by this call.
    QMetaObject::connectSlotsByName(this);
}

void ovMTParaBase::retranslateUi()
{
    setWindowTitle(tr("ovMTParaBase"));
}
