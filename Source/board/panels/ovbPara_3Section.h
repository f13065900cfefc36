// Parameters of two-terminal chip robots (three sections: land, body, land) and MLCC robots:
// orientation and kind of the chip, threshold offset, and the checks of both lands (area, volume),
// boundary, overhangs, length, solder edge, Moro, Manhattan and wrong chip with their limits.
#pragma once

#include "board/panels/ovbParaPanel.h"

class ovbPara_3Section : public ovbParaPanel
{
    Q_OBJECT
public:
    explicit ovbPara_3Section(QWidget* parent = nullptr);

protected:
    void prepare(ovMTBase* robot) override;
    void afterLoad(ovMTBase* robot) override;
    void afterWrite(ovMTBase* robot, const QString& key) override;
    void refreshDependentWidgets() override;
};
