/*
 * Shows the automatic rectangle's two threshold settings in spin boxes and writes edits back to
 * the tool. Values travel both ways as properties of the tool: attaching a tool loads them into
 * the boxes, and a change in either box stores both and refits the outline. The loading flag keeps
 * the first direction from setting off the second.
 */
#include "mtools/ovMTPara_RectAuto.h"

#include "mtools/ovMT_RectAuto.h"

#include <QEvent>
#include <QLabel>
#include <QSpinBox>

ovMTPara_RectAuto::ovMTPara_RectAuto(QWidget* parent) : ovMTParaBase(parent)
{
    setupUi();
}

void ovMTPara_RectAuto::setupUi()
{
    setObjectName(QStringLiteral("ovMTPara_RectAuto"));
    resize(216, 66);
    label_2 = new QLabel(this);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setGeometry(10, 10, 125, 16);
    label_2->setMinimumSize(125, 16);
    label_2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    sb_thOffset = new QSpinBox(this);
    sb_thOffset->setObjectName(QStringLiteral("sb_thOffset"));
    sb_thOffset->setGeometry(156, 10, 50, 20);
    sb_thOffset->setRange(-255, 255);
    sb_thOffset->setMinimumWidth(50);
    sb_thOffset->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label_3 = new QLabel(this);
    label_3->setObjectName(QStringLiteral("label_3"));
    label_3->setGeometry(10, 36, 145, 16);
    label_3->setMinimumWidth(145);
    label_3->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    sb_thRangeMax = new QSpinBox(this);
    sb_thRangeMax->setObjectName(QStringLiteral("sb_thRangeMax"));
    sb_thRangeMax->setGeometry(156, 36, 50, 20);
    sb_thRangeMax->setRange(0, 255);
    sb_thRangeMax->setValue(200);
    sb_thRangeMax->setMinimumWidth(50);
    sb_thRangeMax->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Connected after the starting values are set, so building the panel does not call apply.
    connect(sb_thOffset, qOverload<int>(&QSpinBox::valueChanged), this, &ovMTPara_RectAuto::apply);
    connect(sb_thRangeMax, qOverload<int>(&QSpinBox::valueChanged), this, &ovMTPara_RectAuto::apply);
    retranslateUi();
}

void ovMTPara_RectAuto::retranslateUi()
{
    setWindowTitle(tr("ovMTPara_RectAuto"));
    label_2->setText(tr("Thresholding offset ="));
    label_3->setText(tr("Intensity range from 0 ~ "));
}

void ovMTPara_RectAuto::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    ovMTParaBase::changeEvent(event);
}

void ovMTPara_RectAuto::setMeasurementTool(ovMTBase* tool)
{
    ovMTParaBase::setMeasurementTool(tool);
    // The cast gives null for a tool of another type; the boxes then keep their old values and
    // apply does nothing.
    m_rectAuto = qobject_cast<ovMT_RectAuto*>(tool);
    if (!m_rectAuto)
        return;
    // Showing the tool's values must not refit it.
    m_loading = true;
    bool ok = false;
    // A property that is missing or not a number clears ok, and the default is shown instead. The
    // box also limits what it shows: a stored range of 300 appears as 255, and the tool keeps 300
    // until the next edit.
    const int offset = m_rectAuto->property(ovMT_RectAuto::kThresholdOffset).toInt(&ok);
    sb_thOffset->setValue(ok ? offset : 0);
    const int range = m_rectAuto->property(ovMT_RectAuto::kRangeMax).toInt(&ok);
    sb_thRangeMax->setValue(ok ? range : 200);
    m_loading = false;
}

void ovMTPara_RectAuto::apply()
{
    if (m_loading || !m_rectAuto)
        return;
    // Both values are stored before the refit, so the fit does not run with one new and one old
    // setting.
    m_rectAuto->setProperty(ovMT_RectAuto::kThresholdOffset, sb_thOffset->value());
    m_rectAuto->setProperty(ovMT_RectAuto::kRangeMax, sb_thRangeMax->value());
    m_rectAuto->fitToObject();
    m_rectAuto->notifyChanged();
}
