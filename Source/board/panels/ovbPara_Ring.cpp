/*
 * Builds the parameter form for ring robots, ties its fields to values of the robot and shows the
 * last report below them. The constructor creates the widgets first and binds them afterwards; the
 * hooks for preparing, loading, writing and inspecting add what a single binding cannot do. The
 * report is rebuilt from the robot's TempInfo property on load, after an inspection and on a
 * language change. The reset depends on its order: defaults go into the robot, the form reloads,
 * and only then is the division read back from the form.
 */
#include "board/panels/ovbPara_Ring.h"

#include "board/engine/ovbInspection.h"
#include "board/engine/ovbReportText.h"
#include "board/panels/ovbPanelHost.h"
#include "board/ringtools/ovb_Ring.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateLock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

namespace {
// Start value of the degree field and also the fallback of degreeForCount, so a robot without a
// division shows the same number as a fresh form.
constexpr int kFormDegree = 4;

// Object names of the widgets that prepare() shows only in debug mode. Each must match a name
// given in the constructor, because prepare() calls setVisible directly on what findChild returns;
// rename both together.
const char* const kDebugRows[] = {"cb_checkContinuity", "label_window", "spin_conWindow",
                                  "label_maxDiff",      "spin_conDiff", "cb_checkContour",
                                  "cb_ignoreVoids",     "label_by",     "comb_ignoreVoids"};
} // namespace

int ovbPara_Ring::degreeForCount(int count)
{
    // Integer division drops the remainder: 90 fragments give 4 degrees, 100 fragments give 3. The
    // test also keeps a zero count out of the division.
    return count > 0 ? 360 / count : kFormDegree;
}

ovbPara_Ring::ovbPara_Ring(QWidget* parent) : ovbParaPanel(QStringLiteral("ovbPara_Ring"), parent)
{
    serve({RobotRing});
    setWindowTitle(tr("VParaUIRing"));
    resize(566, 388);

    auto* outer = new QGridLayout(this);
    outer->setHorizontalSpacing(1);
    outer->setVerticalSpacing(0);
    outer->setContentsMargins(2, 1, 1, 1);
    auto* g2 = new QGridLayout();
    g2->setSpacing(6);
    outer->addLayout(g2, 0, 0, 1, 2);
    // Kept as a member because loading, inspecting and a language change refill it. Being a child
    // of the panel, it is deleted with it.
    textEdit = new QTextEdit(this);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setReadOnly(true);
    textEdit->setAutoFillBackground(true);
    // The report stands under the parameters: beside them the panel was wider than the dock.
    outer->addWidget(textEdit, 1, 0, 1, 2);

    auto* reset = new QPushButton(this);
    reset->setObjectName(QStringLiteral("btn_reset"));
    // QT_TRANSLATE_NOOP only marks the text for the translation tools and passes the English
    // original on; the translation itself is looked up later.
    setText(reset, QT_TRANSLATE_NOOP("ovbPara_Ring", "Reset Parameters"));
    connect(reset, &QPushButton::clicked, this, &ovbPara_Ring::slotResetParameters);
    g2->addWidget(reset, 0, 0);

    // The limits keep the division meaningful: 180 degrees still leaves two fragments, 1 degree
    // gives 360.
    auto* degree = spin("spin_degree", 1, 180, kFormDegree, "", false);
    QLabel* label20 = label("label_20", QT_TRANSLATE_NOOP("ovbPara_Ring", "degree = "));
    setTip(label20, QT_TRANSLATE_NOOP("ovbPara_Ring", "Gaussian Kernel Size "));
    row(g2, 1, {label("label_9", QT_TRANSLATE_NOOP("ovbPara_Ring", "Set Division Degree")), label20, degree});
    auto* smKernel = spin("spin_smKernel", 0, 100, 0, "", false);
    QLabel* classifySize = label("label_pixelClassifySize", QT_TRANSLATE_NOOP("ovbPara_Ring", "size = "));
    setTip(classifySize, QT_TRANSLATE_NOOP("ovbPara_Ring", "Gaussian Kernel Size "));
    row(g2, 3,
        {label("lable_pixelClassify", QT_TRANSLATE_NOOP("ovbPara_Ring", "Pixel Classify")), classifySize, smKernel});
    auto* smIteration = spin("spin_smIteration", 0, 100, 0, "", false);
    row(g2, 4,
        {label("label_11", QT_TRANSLATE_NOOP("ovbPara_Ring", "Median Smoothing:")),
         label("label_19", QT_TRANSLATE_NOOP("ovbPara_Ring", "iteration = ")), smIteration});
    auto* thickness = spin("spin_thickness", 1, 9999, 20, "px", false);
    auto* thicknessAuto = check("cb_thicknessAuto", QT_TRANSLATE_NOOP("ovbPara_Ring", "Auto"));
    row(g2, 6,
        {label("label_6", QT_TRANSLATE_NOOP("ovbPara_Ring", "Ring Thickness:")),
         label("label_16", QT_TRANSLATE_NOOP("ovbPara_Ring", "value = ")), thickness, nullptr, thicknessAuto});
    auto* fragments = spin("spin_fragments", -9999, 9999, 15, "", false);
    auto* fragmentsAuto = check("cb_fragmentsAuto", QT_TRANSLATE_NOOP("ovbPara_Ring", "Auto"));
    row(g2, 7,
        {label("label_8", QT_TRANSLATE_NOOP("ovbPara_Ring", "Remove Fragments:")),
         label("label_18", QT_TRANSLATE_NOOP("ovbPara_Ring", "value = ")), fragments, nullptr, fragmentsAuto});
    auto* offset = dspin("spin_offset", -99.0, 99.99, 0.1, 0.1);
    setTip(offset, QT_TRANSLATE_NOOP("ovbPara_Ring", "Default = 0.5"));
    row(g2, 8,
        {label("label_10", QT_TRANSLATE_NOOP("ovbPara_Ring", "Fine offset:")),
         label("label_21", QT_TRANSLATE_NOOP("ovbPara_Ring", "value = ")), offset});
    auto* checkContour = check("cb_checkContour", QT_TRANSLATE_NOOP("ovbPara_Ring", "Check Contour Completeness"));
    g2->addWidget(checkContour, 9, 0, 1, 2);
    auto* inclusion = check("cb_checkInclusion", QT_TRANSLATE_NOOP("ovbPara_Ring", "Check Solder Ball:"));
    QLabel* minLabel = label("label", QT_TRANSLATE_NOOP("ovbPara_Ring", "min size ="));
    setTip(minLabel, QT_TRANSLATE_NOOP("ovbPara_Ring", "Minimum Solder Size    "));
    auto* minSize = spin("spin_minSize", 0, 10000, 16, "px²");
    minSize->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTip(minSize, QT_TRANSLATE_NOOP("ovbPara_Ring", "Default = 16"));
    row(g2, 10, {inclusion, minLabel, minSize});
    auto* continuity = check("cb_checkContinuity", QT_TRANSLATE_NOOP("ovbPara_Ring", "Check Continuity:"));
    QLabel* window = label("label_window", QT_TRANSLATE_NOOP("ovbPara_Ring", "window ="));
    setTip(window, QT_TRANSLATE_NOOP("ovbPara_Ring", "Minimum Solder Size    "));
    auto* conWindow = spin("spin_conWindow", 1, 999, 3, "", false);
    row(g2, 11, {continuity, window, conWindow});
    QLabel* maxDiff = label("label_maxDiff", QT_TRANSLATE_NOOP("ovbPara_Ring", "maximum difference <="));
    setTip(maxDiff, QT_TRANSLATE_NOOP("ovbPara_Ring", "Minimum Solder Size    "));
    auto* conDiff = spin("spin_conDiff", 1, 999, 6, "", false);
    g2->addWidget(maxDiff, 12, 0, 1, 2);
    g2->addWidget(conDiff, 12, 2);
    auto* ignoreVoids = check("cb_ignoreVoids", QT_TRANSLATE_NOOP("ovbPara_Ring", "Ignore Voids"));
    QLabel* by = label("label_by", QT_TRANSLATE_NOOP("ovbPara_Ring", "by "));
    setTip(by, QT_TRANSLATE_NOOP("ovbPara_Ring", "Minimum Solder Size    "));
    auto* ignoreBy = combo("comb_ignoreVoids", {QT_TRANSLATE_NOOP("ovbPara_Ring", "bg correction"),
                                                QT_TRANSLATE_NOOP("ovbPara_Ring", "sharpen")});
    row(g2, 13, {ignoreVoids, by, ignoreBy});
    // Row 14 lies just below the last used row and takes the spare height, so the fields stay
    // together at the top.
    g2->setRowStretch(14, 1);

    // bindMember takes a pointer to a member, which the compiler checks. bindProperty further down
    // takes the name as text, so a misspelt property name still compiles.
    bindMember(inclusion, "IsInspectSolderBall", &ovbRobot::IsInspectSolderBall);
    bindMember(minSize, "SolderBallMinSize", &ovbRobot::SolderBallMinSize);
    bindMember(smIteration, "SmoothingIteration", &ovbRobot::SmoothingIteration);
    bindMember(smKernel, "SmoothingKernel", &ovbRobot::SmoothingKernel);
    bindList(thickness, "ParaLandAreaMin", &ovbRobot::ParaLandAreaMin);
    // The fragment removal value is the second entry of the same list.
    bindField(
        fragments, QStringLiteral("ParaLandAreaMin[1]"),
        [](ovMTBase* t) -> QVariant {
            // Reads 0 for a robot of another class or a list that has no second entry yet.
            auto* r = qobject_cast<ovbRobot*>(t);
            return r && r->ParaLandAreaMin.size() > 1 ? r->ParaLandAreaMin.at(1) : 0;
        },
        [](ovMTBase* t, const QVariant& v) {
            if (auto* r = qobject_cast<ovbRobot*>(t))
            {
                // The list must have two entries before index 1 is written. Writing 15 into an
                // empty list gives 0 and 15, so the thickness entry in front then exists as 0.
                if (r->ParaLandAreaMin.size() < 2)
                    r->ParaLandAreaMin.resize(2);
                r->ParaLandAreaMin[1] = v.toInt();
            }
        });
    bindProperty(thicknessAuto, "ThicknessAuto");
    bindProperty(fragmentsAuto, "FragmentsAuto");
    bindProperty(offset, "FineOffset");
    bindProperty(continuity, "CheckContinuity");
    bindProperty(conWindow, "ContinuityWindow");
    bindProperty(conDiff, "ContinuityDiff");
    bindProperty(checkContour, "CheckContour");
    bindProperty(ignoreVoids, "IgnoreVoids");
    bindProperty(ignoreBy, "IgnoreVoidsBy");
    bindField(
        degree, QStringLiteral("LandCount"),
        [](ovMTBase* t) -> QVariant {
            auto* r = qobject_cast<ovbRobot*>(t);
            // An empty list counts as 0 fragments and so shows the fallback degree. Since the
            // robot keeps the count and not the degree, an entry that does not divide 360 can come
            // back changed: 100 is written as 360 / 100 = 3 fragments and read as 120.
            return degreeForCount(r && !r->LandCount.isEmpty() ? r->LandCount.first() : 0);
        },
        [](ovMTBase* t, const QVariant& v) {
            // The robot re-divides its ring into the new number of fragments.
            if (auto* r = qobject_cast<ovbRobot*>(t))
                r->setLandCount(360 / qMax(1, v.toInt()), 0);
        });

    // Ties each manual value to its Auto box, because with Auto ticked the number comes from the
    // inspection and afterInspect fills it in.
    enables(thicknessAuto, {thickness}, true);
    enables(fragmentsAuto, {fragments}, true);
}

QString ovbPara_Ring::reportText() const
{
    return textEdit->toPlainText();
}

void ovbPara_Ring::prepare(ovMTBase* robot)
{
    // Leaves before the lookup when the tool is not a ring robot or there is none.
    if (!serves(robot))
        return;
    const bool debug = ovCore_ImageManager::instance()->isDebugMode();
    for (const char* name : kDebugRows)
        findChild<QWidget*>(QString::fromLatin1(name))->setVisible(debug);
}

// Shows the report stored with the newly loaded robot, without inspecting it again. A robot that
// has no TempInfo property yields an empty string here.
void ovbPara_Ring::afterLoad(ovMTBase* robot)
{
    textEdit->setPlainText(ovbShownReportText(robot->property("TempInfo").toString()));
}

// The key is left unnamed because the reaction is the same for every field.
void ovbPara_Ring::afterWrite(ovMTBase* tool, const QString&)
{
    // The ring finds its land automatically whatever was changed.
    if (auto* robot = qobject_cast<ovbRobot*>(tool))
        robot->IsUseAutoThresholding = true;
}

// The parameter hides the accessor of the same name, hence this->robot(). A result for a robot
// other than the loaded one is dropped, so it cannot overwrite the fields on display; with no
// robot loaded the result is shown.
void ovbPara_Ring::afterInspect(ovbRobot* robot)
{
    // Values the inspection found itself are shown as it left them (signals are blocked here).
    if (robot != this->robot() && this->robot())
        return;
    // Only a ticked Auto box lets the inspection's number into the field; otherwise the typed
    // value stays. Each list entry is tested for existence first, since at() requires a valid
    // index.
    if (widgetValue(editor(QStringLiteral("cb_thicknessAuto"))).toBool() && !robot->ParaLandAreaMin.isEmpty())
        setWidgetValue(editor(QStringLiteral("spin_thickness")), robot->ParaLandAreaMin.at(0));
    if (widgetValue(editor(QStringLiteral("cb_fragmentsAuto"))).toBool() && robot->ParaLandAreaMin.size() > 1)
        setWidgetValue(editor(QStringLiteral("spin_fragments")), robot->ParaLandAreaMin.at(1));
    textEdit->setPlainText(ovbShownReportText(robot->property("TempInfo").toString()));
}

// Nothing to do here: the fields that depend on others are tied to their Auto boxes in the
// constructor.
void ovbPara_Ring::refreshDependentWidgets() {}

void ovbPara_Ring::changeEvent(QEvent* event)
{
    // The base class handles the event first. The report is then made anew from the stored
    // TempInfo, not from the text on display, which may already be in the former language.
    ovbParaPanel::changeEvent(event);
    // The shown report follows the language at once, not at the next selection.
    if (event->type() == QEvent::LanguageChange && robot())
        textEdit->setPlainText(ovbShownReportText(robot()->property("TempInfo").toString()));
}

void ovbPara_Ring::slotResetParameters()
{
    auto* robot = qobject_cast<ovbRobot*>(this->robot());
    // A refusal by the template lock ends the reset before any value of the robot has changed.
    if (!robot || ovTemplateLock::refuse(robot->image()))
        return;
    ovbInspection::instance()->applyDefaultParameters(robot);
    // Reloads the form from the robot's new defaults. It must come before the next step, which
    // reads the degree from the form and would otherwise get the old one.
    setRobot(robot);
    // Divides the ring again before the inspection, so that the report fits the new fragments: a
    // degree of 4 gives 90 of them.
    robot->setLandCount(360 / qMax(1, widgetValue(editor(QStringLiteral("spin_degree"))).toInt()), 0);
    if (dock())
        dock()->inspectRobot(robot, false);
    // Brings thickness, fragment value and report on the form up to date with the inspection just
    // run.
    afterInspect(robot);
    robot->update();
    // The defaults judge every board from now on: a template's file takes them.
    if (dock())
        dock()->saveEditedTools({robot});
}
