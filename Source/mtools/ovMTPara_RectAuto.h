#pragma once

#include "mtbase/ovMTParaBase.h"

#include <QPointer>

class QLabel;
class QSpinBox;
class ovMT_RectAuto;

// The automatic rectangle's parameters: the offset added to the automatic threshold and the
// grey range that chooses it. A change refits the tool at once.
class ovMTPara_RectAuto : public ovMTParaBase
{
    Q_OBJECT
public:
    explicit ovMTPara_RectAuto(QWidget* parent = nullptr);

    void setMeasurementTool(ovMTBase* tool) override;
    QSpinBox* thresholdOffsetBox() const { return sb_thOffset; }
    QSpinBox* rangeMaxBox() const { return sb_thRangeMax; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void apply();

    QLabel* label_2 = nullptr;
    QSpinBox* sb_thOffset = nullptr;
    QLabel* label_3 = nullptr;
    QSpinBox* sb_thRangeMax = nullptr;
    QPointer<ovMT_RectAuto> m_rectAuto;
    bool m_loading = false;
};
