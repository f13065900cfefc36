// Parameters of QFP robots: pin detection (central mask, two-section pins, threshold offset), the
// area and volume checks with limits for the inner and the outer part of each lead, the short and
// boundary checks, and a button that has the robot find its pins again.
#pragma once

#include "board/panels/ovbParaPanel.h"

class ovbPara_QFP : public ovbParaPanel
{
    Q_OBJECT
public:
    explicit ovbPara_QFP(QWidget* parent = nullptr);

public slots:
    void slotReset();

protected:
    void afterWrite(ovMTBase* robot, const QString& key) override;
    void refreshDependentWidgets() override;
};

// Parameters of N-section robots: the Sauvola range, the information switch and the area, volume
// and short checks with one minimum and maximum each.
class ovbPara_NSections : public ovbParaPanel
{
    Q_OBJECT
public:
    explicit ovbPara_NSections(QWidget* parent = nullptr);

public slots:
    void slotReset();

protected:
    void refreshDependentWidgets() override;
};
