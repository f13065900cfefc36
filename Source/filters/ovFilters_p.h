#pragma once

// Shared by the filter families of ovFilters*.cpp only: the widget builders that lay the panels
// out as their Designer forms did, and the checks and result handling of the commands.

#include "filters/imaging/ovFilterOps.h"

#include <opencv2/core.hpp>

class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QSlider;
class QSpacerItem;
class QSpinBox;
class QString;
class QWidget;
class ovFilter_ParaBase;

namespace ovFiltersPrivate {
bool is16BitGrey(const cv::Mat& m);
void keepIfOk(ovFilterOps::Status status, const cv::Mat& computed, cv::Mat& result);
QGridLayout* newGrid(QWidget* owner);
QSpacerItem* newSpacer();
QSlider* newSlider(const char* name, int lo, int hi, int value);
QSpinBox* newSpin(const char* name, int lo, int hi, int value);
QDoubleSpinBox* newDoubleSpin(const char* name, double lo, double hi, double value, int decimals = 2);
QLabel* newLabel(const char* name);
void tieBothWays(QSlider* slider, QSpinBox* spin);
void describe(ovFilter_ParaBase* panel, const char* className, const QString& name, const QString& tip, int group);
} // namespace ovFiltersPrivate
