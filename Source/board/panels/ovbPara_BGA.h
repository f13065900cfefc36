// Parameters of BGA robots: how the pins are shown, how the balls are segmented into pins, which
// pins are dropped, and which checks every pin runs with their limits. Checks and limits that
// every pin also carries are copied into the pins of the edited robots; a change of the
// segmentation rebuilds the pins before the re-inspection. The pin tools (reset parameters,
// rebuild pins, edit pin IDs, pin editor) sit on the panel too.
#pragma once

#include "board/panels/ovbParaPanel.h"

#include <QSet>

class QGridLayout;
class QLayout;

class ovbPara_BGA : public ovbParaPanel
{
    Q_OBJECT
public:
    explicit ovbPara_BGA(QWidget* parent = nullptr);

    // Keys whose change means the balls are segmented differently: the pins are rebuilt.
    static bool changesSegmentation(const QString& key);

    // The pin inspection stands beside the view and segmentation groups where the width holds
    // both, below them where it does not.
    void fitWidth(int width);
    bool isSideBySide() const { return m_sideBySide; }

signals:
    void sigInspectSelectedRobots();
    void sigResetParameters();
    void sigEditPins();

public slots:
    void slotResetPins();
    void slotEditPinID();

protected:
    void changeEvent(QEvent* event) override;
    void prepare(ovMTBase* robot) override;
    void afterLoad(ovMTBase* robot) override;
    void afterWrite(ovMTBase* robot, const QString& key) override;
    void beforeInspect(ovbRobot* robot) override;
    void afterInspect(ovbRobot* robot) override;
    void refreshDependentWidgets() override;

private:
    QGridLayout* m_top = nullptr;
    QLayout* m_leftColumn = nullptr;
    QLayout* m_rightColumn = nullptr;
    bool m_sideBySide = true;
    int m_fitWidth = 0;
    QSet<QString> m_settlingKeys;
    QSet<ovMTBase*> m_rebuild;
};
