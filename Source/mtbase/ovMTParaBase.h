#pragma once

#include "mtbase/ovMTBase.h"

#include <QPointer>
#include <QWidget>

class QGridLayout;

// The base of the parameter panels that the tool parameter dock hosts: a form with one grid
// layout and the tool being edited (not owned).
class ovMTParaBase : public QWidget
{
    Q_OBJECT
public:
    explicit ovMTParaBase(QWidget* parent = nullptr);

    virtual void setMeasurementTool(ovMTBase* tool) { m_tool = tool; }
    // Null once the tool is deleted while the panel is still open.
    ovMTBase* measurementTool() const { return m_tool.data(); }

protected:
    QGridLayout* gridLayout = nullptr;

private:
    void setupUi();
    void retranslateUi();

    QPointer<ovMTBase> m_tool;
};
