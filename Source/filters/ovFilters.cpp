// The filter table's panels, and the widget builders and pixel checks that the filter families
// (ovFilters_Neighbourhood.cpp, ovFilters_Levels.cpp, ovFilters_Geometry.cpp) share.

#include "filters/ovFilters.h"
#include "filters/ovFilters_p.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>

using ovFilterOps::Status;

namespace ovFiltersPrivate {
bool is16BitGrey(const cv::Mat& m)
{
    // Signed and unsigned both count; a 16-bit image with several channels does not, since the
    // 16-bit grey operations take one channel.
    return m.channels() == 1 && (m.depth() == CV_16U || m.depth() == CV_16S);
}

// The result of an operation, or the previous result when the operation refused its input
// (the host then installs nothing new).
void keepIfOk(Status status, const cv::Mat& computed, cv::Mat& result)
{
    // The assignment shares the pixels of `computed` instead of copying them.
    if (status == Status::Ok)
        result = computed;
}

QGridLayout* newGrid(QWidget* owner)
{
    // Passing the owner installs the grid as its layout, so the owner must not have one yet.
    auto* grid = new QGridLayout(owner);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    return grid;
}

QSpacerItem* newSpacer()
{
    // Takes up the spare height, so that the controls stay together instead of spreading over the
    // panel.
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

QSlider* newSlider(const char* name, int lo, int hi, int value)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QLatin1String(name));
    // The range goes before the value, because Qt cuts a value to the range in force: with the
    // default 0..99, a value of 150 would become 99.
    slider->setRange(lo, hi);
    slider->setValue(value);
    return slider;
}

QSpinBox* newSpin(const char* name, int lo, int hi, int value)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(QLatin1String(name));
    spin->setRange(lo, hi);
    spin->setValue(value);
    return spin;
}

QDoubleSpinBox* newDoubleSpin(const char* name, double lo, double hi, double value, int decimals)
{
    auto* spin = new QDoubleSpinBox;
    spin->setObjectName(QLatin1String(name));
    // Decimals come first, since the box rounds range and value to them: at the default two, 0.126
    // would be stored as 0.13.
    spin->setDecimals(decimals);
    spin->setRange(lo, hi);
    spin->setValue(value);
    return spin;
}

QLabel* newLabel(const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    return label;
}

void tieBothWays(QSlider* slider, QSpinBox* spin)
{
    // The two connections do not loop, because setValue signals only a real change. Both ranges
    // should match: a slider moved to 150 against a spin box ending at 99 is pulled back to 99.
    QObject::connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    QObject::connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), slider, &QSlider::setValue);
}

// Identity, group and interactivity of a panel, as the filter table gives them.
void describe(ovFilter_ParaBase* panel, const char* className, const QString& name, const QString& tip, int group)
{
    // className is also the translation context below, so it has to match the context used in the
    // translation files.
    panel->setObjectName(QLatin1String(className));
    panel->setName(name);
    panel->setButtonToolTip(tip);
    panel->setTranslationContext(QByteArray(className));
    panel->setGroup(group);
}
} // namespace ovFiltersPrivate

QList<ovFilter_ParaBase*> ovFilters::createPanels()
{
    // The panels have no parent yet; the manager deletes those that never get one. This order is
    // also the button order within a group.
    return {new ovFilter_ParaEdgeDetection,    new ovFilter_ParaGaussian,
            new ovFilter_ParaInvert,           new ovFilter_ParaCrop,
            new ovFilter_ParaRescale,          new ovFilter_ParaStraighten,
            new ovFilter_ParaRotation,         new ovFilter_ParaContrast,
            new ovFilter_ParaSharpen,          new ovFilter_ParaThreshold,
            new ovFilter_ParaAutoContrast,     new ovFilter_ParaConvert,
            new ovFilter_ParaLocalThresholding};
}
