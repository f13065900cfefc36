// Parameters of BGA robots: how the pins are shown, how the balls are segmented into pins, which
// pins are dropped, and which checks every pin runs with their limits. Checks and limits that
// every pin also carries are copied into the pins of the edited robots; a change of the
// segmentation rebuilds the pins before the re-inspection. The pin tools (reset parameters,
// rebuild pins, edit pin IDs, pin editor) sit on the panel too.
#pragma once

#include "board/panels/ovbParaPanel.h"

#include <QSet>

class ovbPara_BGA : public ovbParaPanel
{
    Q_OBJECT
public:
    explicit ovbPara_BGA(QWidget* parent = nullptr);

    // Keys whose change means the balls are segmented differently: the pins are rebuilt.
    static bool changesSegmentation(const QString& key);

signals:
    void sigInspectSelectedRobots();
    void sigResetParameters();
    void sigEditPins();

public slots:
    void slotResetPins();
    void slotEditPinID();

protected:
    void prepare(ovMTBase* robot) override;
    void afterLoad(ovMTBase* robot) override;
    void afterWrite(ovMTBase* robot, const QString& key) override;
    void beforeInspect(ovbRobot* robot) override;
    void afterInspect(ovbRobot* robot) override;
    void refreshDependentWidgets() override;

private:
    QSet<QString> m_settlingKeys;
    QSet<ovMTBase*> m_rebuild;
};
