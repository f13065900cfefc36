/*
 * Holds three parameter panels for tools: masks that correct the X-ray picture, tools that remove
 * overlapping objects by radius, and the auto line robot. Each constructor builds its widgets and
 * binds them to named properties of the tool, so the values live in the tool and not in the panel.
 * The mask and overlapping panels choose their tools in serves(), and after an edit has settled
 * they run the image preprocessor again. The auto line panel registers its robot type instead and
 * flags the robot as changed after a write.
 */
#include "board/panels/ovbPara_Tools.h"

#include "board/chiptools/ovb_AutoLine.h"
#include "board/engine/ovImagaePreprocessor.h"
#include "board/engine/ovbInspection.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The usage() value by which a tool counts as a mask. Both the mask panel and the overlapping
// panel decide through it, the second by ruling it out.
constexpr int kMaskUsage = 64;
// The typeId() of the tool for which the Auto Polygon button is enabled.
constexpr int kPolygonTool = 11;

// Accepts null and answers false for it, so callers need no test of their own.
bool isMaskTool(const ovMTBase* tool)
{
    return tool && tool->usage() == kMaskUsage;
}
} // namespace

// --- mask

ovbPara_Mask::ovbPara_Mask(QWidget* parent) : ovbParaPanel(QStringLiteral("ovbPara_Mask"), parent)
{
    setWindowTitle(tr("Mask"));
    resize(593, 461);
    auto* top = new QGridLayout(this);
    QGroupBox* atten = group("gb_useAtten", QT_TRANSLATE_NOOP("ovbPara_Mask", "XRay Compensation"));
    auto* g = new QGridLayout(atten);
    g->setSpacing(2);
    g->setContentsMargins(2, 6, 2, 2);
    // Shorthand for the decimal fields of this panel. The upper limit of 99.99 and the two
    // decimals are fixed, and the arguments are minimum, start value and step: the brightness
    // field runs from -99 to 99.99, starts at 0.5 and moves by 0.1. QWIDGETSIZE_MAX lifts any
    // width limit, so the fields can fill their column.
    const auto dbl = [this](const char* name, double min, double value, double step) {
        QDoubleSpinBox* box = dspin(name, min, 99.99, value, step, 2);
        box->setMaximumWidth(QWIDGETSIZE_MAX);
        box->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        box->setFrame(true);
        return box;
    };
    auto* autoThreshold = check("cb_autoThreshold", QT_TRANSLATE_NOOP("ovbPara_Mask", "Auto Thresholding:"), true);
    auto* threshold = spin("spin_threshold", 0, 256, 100, "", false);
    // Lifts the width limit as the decimal fields do, so this whole-number field lines up with
    // them.
    threshold->setMaximumWidth(QWIDGETSIZE_MAX);
    auto* sigma = dbl("spin_sigma", 0, 4, 1);
    auto* border = dbl("spin_border", 0, 4, 1);
    auto* brightness = dbl("spin_brightness", -99, 0.5, 0.1);
    auto* contrast = dbl("spin_contrast", -99, 3, 0.3);
    auto* outside = dbl("spin_outside", -99, 1, 0.1);
    auto* outsideRatio = dbl("spin_outsideRatio", 0, 0.25, 0.01);
    auto* inside = dbl("spin_inside", -99, 0.5, 0.1);
    auto* insideRatio = dbl("spin_insideRatio", 0, 0.25, 0.01);
    QLabel* outRatioLabel = label("label_outratio", QT_TRANSLATE_NOOP("ovbPara_Mask", "Outside Border Ratio:"));
    QLabel* inRatioLabel = label("label_inratio", QT_TRANSLATE_NOOP("ovbPara_Mask", "Inside Border Ratio:"));
    row(g, 0, {autoThreshold, nullptr, threshold});
    row(g, 1, {nullptr, nullptr, sigma});
    row(g, 2, {label("label_3", QT_TRANSLATE_NOOP("ovbPara_Mask", "Border Length: ")), nullptr, border});
    row(g, 3, {label("label", QT_TRANSLATE_NOOP("ovbPara_Mask", "Brightness:")), nullptr, brightness});
    row(g, 4, {label("label_contrast", QT_TRANSLATE_NOOP("ovbPara_Mask", "Contrast:")), nullptr, contrast});
    row(g, 5, {label("label_6", QT_TRANSLATE_NOOP("ovbPara_Mask", "Outside Border:")), nullptr, outside});
    row(g, 6, {outRatioLabel, nullptr, outsideRatio});
    row(g, 7, {label("label_7", QT_TRANSLATE_NOOP("ovbPara_Mask", "Inside Border:")), nullptr, inside});
    row(g, 8, {inRatioLabel, nullptr, insideRatio});
    auto* autoShape = check("cb_autoShape", QT_TRANSLATE_NOOP("ovbPara_Mask", "Auto Detect Shape"), true);
    setTip(autoShape,
           QT_TRANSLATE_NOOP("ovbPara_Mask", "Automatically detect shape according to \"Auto Thresholding\" values"));
    auto* convex = check("cb_convex", QT_TRANSLATE_NOOP("ovbPara_Mask", "Convex Estimation"), true);
    setTip(convex, QT_TRANSLATE_NOOP("ovbPara_Mask", "Make the detected polygon (red color) convex."));
    auto* blackObject = check("cb_blackObject", QT_TRANSLATE_NOOP("ovbPara_Mask", "Compensate Black Object"));
    auto* autoBorder = check("cb_autoBorder", QT_TRANSLATE_NOOP("ovbPara_Mask", "Auto Border"));
    row(g, 9, {autoShape});
    row(g, 10, {convex});
    row(g, 11, {blackObject});
    row(g, 12, {autoBorder});
    top->addWidget(atten, 0, 0);

    auto* middle = new QHBoxLayout();
    QGroupBox* offsets = group("groupBox_2", QT_TRANSLATE_NOOP("ovbPara_Mask", "ROI Max Offset"));
    auto* form = new QFormLayout(offsets);
    form->setSpacing(2);
    form->setContentsMargins(2, 6, 2, 2);
    auto* roiTop = spin("spin_roiTop", -9999, 9999, 0, "", false);
    auto* roiLeft = spin("spin_roiLeft", -9999, 9999, 0, "", false);
    auto* roiBottom = spin("spin_roiBottom", -9999, 9999, 0, "", false);
    auto* roiRight = spin("spin_roiRight", -9999, 9999, 0, "", false);
    form->addRow(label("label_2", QT_TRANSLATE_NOOP("ovbPara_Mask", "Top")), roiTop);
    form->addRow(label("label_4", QT_TRANSLATE_NOOP("ovbPara_Mask", "Left")), roiLeft);
    form->addRow(label("label_5", QT_TRANSLATE_NOOP("ovbPara_Mask", "Bottom")), roiBottom);
    form->addRow(label("label_8", QT_TRANSLATE_NOOP("ovbPara_Mask", "Right")), roiRight);
    QGroupBox* attach = group("groupBox", QT_TRANSLATE_NOOP("ovbPara_Mask", "Attach to Border"));
    auto* ga = new QGridLayout(attach);
    ga->setSpacing(2);
    auto* attachTop = check("cb_attachTop", QT_TRANSLATE_NOOP("ovbPara_Mask", "Top"));
    auto* attachLeft = check("cb_attachLeft", QT_TRANSLATE_NOOP("ovbPara_Mask", "Left"));
    auto* attachCenter = check("cb_attachCenter", QT_TRANSLATE_NOOP("ovbPara_Mask", "Center"), true);
    auto* attachRight = check("cb_attachRight", QT_TRANSLATE_NOOP("ovbPara_Mask", "Right"));
    auto* attachBottom = check("cb_attachBottom", QT_TRANSLATE_NOOP("ovbPara_Mask", "Bottom"));
    // The boxes form a cross that mirrors the sides they stand for: Top above, Left and Right
    // beside, Bottom below, with Center in the middle at row 1, column 2.
    ga->addWidget(attachTop, 0, 2);
    ga->addWidget(attachLeft, 1, 1);
    ga->addWidget(attachCenter, 1, 2);
    ga->addWidget(attachRight, 1, 3);
    ga->addWidget(attachBottom, 2, 2);
    middle->addWidget(offsets);
    middle->addWidget(attach);
    top->addLayout(middle, 1, 0);

    auto* buttons = new QHBoxLayout();
    auto* reset = new QPushButton(this);
    reset->setObjectName(QStringLiteral("btn_reset"));
    setText(reset, QT_TRANSLATE_NOOP("ovbPara_Mask", "Reset Parameters"));
    setTip(reset, QT_TRANSLATE_NOOP("ovbPara_Mask", "Reset All Parameters"));
    // A member, unlike the reset button, because prepare() enables or disables it for each loaded
    // tool.
    m_autoPolygon = new QPushButton(this);
    m_autoPolygon->setObjectName(QStringLiteral("btn_autoPolygon"));
    setText(m_autoPolygon, QT_TRANSLATE_NOOP("ovbPara_Mask", "Auto  Polygon"));
    setTip(m_autoPolygon, QT_TRANSLATE_NOOP("ovbPara_Mask", "Automatically refit Polygon shape for Polygon Tool"));
    buttons->addWidget(reset);
    buttons->addWidget(m_autoPolygon);
    top->addLayout(buttons, 3, 0);
    // The row below the buttons takes the spare height, which keeps the groups at their natural
    // size.
    top->setRowStretch(4, 1);
    connect(reset, &QPushButton::clicked, this, &ovbPara_Mask::slotReset);
    connect(m_autoPolygon, &QPushButton::clicked, this, &ovbPara_Mask::slotAutoPolygon);
    // The list type is written out because the pointers are of different widget classes and no
    // common type could be deduced. The ratio fields and their labels start hidden and prepare()
    // shows them in debug mode; the Auto Border box is not among the names there, so it stays
    // hidden although it is bound below.
    for (QWidget* w :
         std::initializer_list<QWidget*>{autoBorder, outsideRatio, insideRatio, inRatioLabel, outRatioLabel})
        w->hide();

    // The binding goes by property name, so these strings must stay the same as the names under
    // which the tools keep their values. The order here is free, as each line names its own
    // widget.
    bindProperty(autoThreshold, "MaskAutoThreshold");
    bindProperty(threshold, "MaskThreshold");
    bindProperty(sigma, "MaskThresholdSigma");
    bindProperty(brightness, "MaskBrightness");
    bindProperty(border, "MaskBorder");
    bindProperty(contrast, "MaskContrast");
    bindProperty(outside, "MaskOutsideBorder");
    bindProperty(inside, "MaskInsideBorder");
    bindProperty(outsideRatio, "MaskOutsideBorderRatio");
    bindProperty(insideRatio, "MaskInsideBorderRatio");
    bindProperty(autoShape, "MaskAutoShape");
    bindProperty(convex, "MaskConvexEstimation");
    bindProperty(blackObject, "MaskBlackObject");
    bindProperty(attachLeft, "MaskAttachLeft");
    bindProperty(attachRight, "MaskAttachRight");
    bindProperty(attachTop, "MaskAttachTop");
    bindProperty(attachBottom, "MaskAttachBottom");
    bindProperty(attachCenter, "MaskAttachCenter");
    bindProperty(roiTop, "MaskOffsetTop");
    bindProperty(roiLeft, "MaskOffsetLeft");
    bindProperty(roiBottom, "MaskOffsetBottom");
    bindProperty(roiRight, "MaskOffsetRight");
    bindProperty(autoBorder, "MaskAutoBorder");
    // The typed threshold depends on this box: it is the manual alternative to automatic
    // thresholding.
    enables(autoThreshold, {threshold}, true);
}

// Chooses by the tool's usage and not by a robot type, which is why the constructor makes no
// serve() call as the auto line panel does.
bool ovbPara_Mask::serves(const ovMTBase* tool) const
{
    return isMaskTool(tool);
}

void ovbPara_Mask::prepare(ovMTBase* tool)
{
    if (!tool)
        return;
    // Follows the tool being loaded, so the button changes state with each new selection.
    m_autoPolygon->setEnabled(tool->typeId() == kPolygonTool);
    const bool debug = ovCore_ImageManager::instance()->isDebugMode();
    // The names must match the object names given in the constructor, since setVisible is called
    // directly on the widget found. Running this on each load lets a change of debug mode take
    // effect at the next selection.
    for (const char* name : {"spin_outsideRatio", "spin_insideRatio", "label_inratio", "label_outratio"})
        findChild<QWidget*>(QString::fromLatin1(name))->setVisible(debug);
}

// Needs at least one edited tool, because first() requires a list that is not empty. The image of
// that first tool is the one corrected; without an image there is nothing to do.
void ovbPara_Mask::afterSettle(const QList<ovMTBase*>& edited)
{
    // The picture robots are inspected on is corrected by the mask tools again.
    if (ovImage* image = edited.first()->image())
    {
        ovImagaePreprocessor preprocessor(image);
        preprocessor.applyMaskTools();
    }
}

void ovbPara_Mask::slotReset()
{
    ovMTBase* tool = robot();
    if (!tool)
        return;
    // The defaults are written into the tool first and the form is loaded from it afterwards. In
    // the reverse order the form would go on showing the old values.
    ovbInspection::instance()->applyDefaultMaskParameters(tool);
    setRobot(tool);
}

// Works on the whole selection, not just on the tool loaded in the panel.
void ovbPara_Mask::slotAutoPolygon()
{
    for (ovMTBase* tool : ovCore_ImageManager::instance()->selectedMTs())
    {
        // The preprocessor is built on the tool's image, so a tool without one is passed over and
        // the rest of the selection is still handled.
        if (!tool->image())
            continue;
        // Made anew for each tool, because selected tools may belong to different images.
        ovImagaePreprocessor preprocessor(tool->image());
        preprocessor.autoPolygon(tool);
    }
}

// --- overlapping

ovbPara_Overlapping::ovbPara_Overlapping(QWidget* parent) : ovbParaPanel(QStringLiteral("ovbPara_Overlapping"), parent)
{
    setWindowTitle(tr("ovbPara_Overlapping"));
    resize(400, 135);
    auto* top = new QGridLayout(this);
    QGroupBox* box = group("groupBox", QT_TRANSLATE_NOOP("ovbPara_Overlapping", "Remove Objects"));
    auto* g = new QGridLayout(box);
    auto* removeSmall =
        check("cb_removeSmall", QT_TRANSLATE_NOOP("ovbPara_Overlapping", "Remove objects that Radius <"));
    auto* smallRadius = spin("spin_smallRadius", 0, 99, 10, "", false);
    auto* removeBig = check("cb_removeBig", QT_TRANSLATE_NOOP("ovbPara_Overlapping", "Remove objects that Radius >"));
    auto* bigRadius = spin("spin_bigRadius", 0, 999, 35, "", false);
    row(g, 0, {removeSmall, smallRadius});
    row(g, 1, {removeBig, bigRadius});
    top->addWidget(box, 0, 0);
    top->setRowStretch(1, 1);

    // The radii 10 and 35 are given here and again as start values of the two spin boxes above;
    // change them in both places.
    bindProperty(removeSmall, "OL_RemoveSmallRadius", true);
    bindProperty(removeBig, "OL_RemoveBigRadius", true);
    bindProperty(smallRadius, "OL_SmallRadius", 10);
    bindProperty(bigRadius, "OL_BigRadius", 35);
}

bool ovbPara_Overlapping::serves(const ovMTBase* tool) const
{
    // Null and mask tools are ruled out first, so no tool is served by both this panel and the
    // mask panel. The text must match exactly, including case; a tool without the property yields
    // an empty string and is not served.
    return tool && !isMaskTool(tool) && tool->property("MT_Usage").toString() == QLatin1String("Overlapping Tool");
}

void ovbPara_Overlapping::afterSettle(const QList<ovMTBase*>& edited)
{
    // As with the masks, the image of the first edited tool is processed again, and the list must
    // not be empty.
    if (ovImage* image = edited.first()->image())
    {
        ovImagaePreprocessor preprocessor(image);
        preprocessor.applyOverlappingTools();
    }
}

// --- auto line

const QStringList& ovbPara_AutoLine::strategies()
{
    // The position of a key is its meaning: index 0 is Thick and 1 is Largest, in the same order
    // as the items of the strategy box. A new strategy must be added at the same place in both.
    // The list is built once, on the first call, so returning a reference to it is valid.
    static const QStringList keys{QStringLiteral("Thick"), QStringLiteral("Largest")};
    return keys;
}

ovbPara_AutoLine::ovbPara_AutoLine(QWidget* parent) : ovbParaPanel(QStringLiteral("ovbPara_AutoLine"), parent)
{
    serve({RobotAutoLine});
    setWindowTitle(tr("AutoLine"));
    resize(437, 490);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    // The items appear translated, while the stored value comes from strategies(); only the index
    // connects the two.
    auto* strategy = combo("cb_strategy", {QT_TRANSLATE_NOOP("ovbPara_AutoLine", "Thick"),
                                           QT_TRANSLATE_NOOP("ovbPara_AutoLine", "Largest")});
    auto* sigma = dspin("sb_sigma", -10, 10, 0, 0.1, 2);
    auto* minLength = dspin("sb_minLength", 0, 100000000, 0, 1, 2);
    auto* maxLength = dspin("sb_maxLength", 0, 100000000, 0, 1, 2);
    // Gives the three boxes the full width, a frame and arrow buttons, the same look as the
    // decimal fields of the mask panel.
    for (QDoubleSpinBox* box : {sigma, minLength, maxLength})
    {
        box->setMaximumWidth(QWIDGETSIZE_MAX);
        box->setFrame(true);
        box->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    }
    auto* row1 = new QHBoxLayout();
    row1->addWidget(label("label", QT_TRANSLATE_NOOP("ovbPara_AutoLine", "Strategy")));
    row1->addWidget(strategy);
    auto* row2 = new QHBoxLayout();
    row2->addWidget(label("label_4", QT_TRANSLATE_NOOP("ovbPara_AutoLine", "Auto Threshold Sigma")));
    row2->addWidget(sigma);
    auto* row3 = new QHBoxLayout();
    QLabel* tilde = label("label_3", QT_TRANSLATE_NOOP("ovbPara_AutoLine", "~"));
    tilde->setAlignment(Qt::AlignCenter);
    row3->addWidget(label("label_2", QT_TRANSLATE_NOOP("ovbPara_AutoLine", "Length")));
    row3->addWidget(minLength);
    row3->addWidget(tilde);
    row3->addWidget(maxLength);
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addLayout(row3);

    // Stored as the untranslated item text; older files that saved a translated text still
    // match that text in the language they were made in.
    bindField(
        strategy, QStringLiteral("PI_Strategy"),
        [strategy](ovMTBase* t) -> QVariant {
            // The box is captured as a pointer copy, which stays valid after the constructor has
            // returned because the widget lives on in the panel.
            const QString stored = t->property("PI_Strategy").toString();
            int index = strategies().indexOf(stored);
            // The second search runs only when the text is not a known key. MatchFixedString alone
            // ignores case, so the second flag is needed for an exact match. A stored Largest
            // gives 1 at once; a text found in neither list gives -1. On writing, value() turns an
            // index outside the list, such as -1, into an empty string where at() would require a
            // valid one.
            if (index < 0)
                index = strategy->findText(stored, Qt::MatchFixedString | Qt::MatchCaseSensitive);
            return index;
        },
        [](ovMTBase* t, const QVariant& v) { t->setProperty("PI_Strategy", strategies().value(v.toInt())); });
    // The numbers are passed along with the names and differ from the start value 0 given to the
    // boxes above.
    bindProperty(sigma, "PI_Sigma", 5.0);
    bindProperty(minLength, "PI_minLength", 10.0);
    bindProperty(maxLength, "PI_maxLength", 20.0);
}

// Flags the robot after a write to any of the four fields; the key is not needed because they are
// treated alike. A tool of another class makes the cast return null and is left as it is.
void ovbPara_AutoLine::afterWrite(ovMTBase* robot, const QString&)
{
    if (auto* line = qobject_cast<ovb_AutoLine*>(robot))
        line->setParametersChanged(true);
}
