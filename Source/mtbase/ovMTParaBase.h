#pragma once

#include <QWidget>

class ovMTBase;
class QGridLayout;

// The base of the parameter panels that the tool parameter dock hosts: a form with one grid
// layout and the tool being edited (not owned).
class ovMTParaBase : public QWidget
{
    Q_OBJECT
public:
    explicit ovMTParaBase(QWidget* parent = nullptr);

    virtual void setMeasurementTool(ovMTBase* tool) { m_tool = tool; }
    ovMTBase* measurementTool() const { return m_tool; }

protected:
    QGridLayout* gridLayout = nullptr;

private:
    void setupUi();
    void retranslateUi();

    ovMTBase* m_tool = nullptr;
};
