#pragma once

#include "docks/ovDockBase.h"

class ovWidget_ImageProcessing;

// The "Image Filters" dock: hosts the filter panel of the older filters.
class ovDock_ImageFilters : public ovDockBase
{
    Q_OBJECT
public:
    explicit ovDock_ImageFilters(QWidget* parent = nullptr);
    ovWidget_ImageProcessing* panel() const { return m_panel; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ovWidget_ImageProcessing* m_panel = nullptr;
};
