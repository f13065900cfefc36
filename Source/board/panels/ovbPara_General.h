// Parameters of rectangle and polygon robots: how the land is segmented (automatic or fixed
// threshold, morphology) and which checks run (area, volume, count, boundary, overhangs, length,
// direction, roundness, wrong part) with their limits.
#pragma once

#include "board/panels/ovbParaPanel.h"

class ovbPara_General : public ovbParaPanel
{
    Q_OBJECT
public:
    explicit ovbPara_General(QWidget* parent = nullptr);

protected:
    void prepare(ovMTBase* robot) override;
    void afterLoad(ovMTBase* robot) override;
    void refreshDependentWidgets() override;
};
