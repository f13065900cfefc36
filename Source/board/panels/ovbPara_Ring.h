// Parameters of ring robots (through-hole solder rings): division into fragments, smoothing,
// ring thickness and fragment removal (fixed or found by the inspection), solder balls, and in
// debug mode continuity, contour completeness and void handling. Beside them the robot's report
// of its last inspection, refreshed after every re-inspection, and a reset to the type's defaults.
#pragma once

#include "board/panels/ovbParaPanel.h"

class QTextEdit;

class ovbPara_Ring : public ovbParaPanel
{
    Q_OBJECT
public:
    explicit ovbPara_Ring(QWidget* parent = nullptr);

    // The division degree shown for a fragment count: 360 / count, the form's 4 for a count that
    // divides nothing (0 or negative).
    static int degreeForCount(int count);
    QString reportText() const;

public slots:
    void slotResetParameters();

protected:
    void prepare(ovMTBase* robot) override;
    void afterLoad(ovMTBase* robot) override;
    void afterWrite(ovMTBase* robot, const QString& key) override;
    void afterInspect(ovbRobot* robot) override;
    void refreshDependentWidgets() override;
    void changeEvent(QEvent* event) override;

private:
    QTextEdit* textEdit = nullptr;
};
