/*
 * Builds the void editor's settings dialog, keeps its values and moves them to and from the
 * settings store. The constructor creates the widgets, connects them and then loads the stored
 * values. A change in a number box makes slotParameterChanged read the boxes into the members,
 * while the colour buttons go through slotColorDialog. Both end in sigPaintParameterChanged, after
 * which a listener fetches the values through the getters. The destructor writes the members back.
 */
#include "void/ovVoidEditorSetting.h"

#include "base/ovSettings.h"

#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

namespace {
// The constructor loads and the destructor saves under these exact names. After a rename the
// stored value is no longer found and the default comes back.
const QLatin1String kPenColor("VOID_EDITOR_PEN_COLOR");
const QLatin1String kPenSize("VOID_EDITOR_PEN_SIZE");
const QLatin1String kEraserColor("VOID_EDITOR_ERASER_COLOR");
const QLatin1String kEraserSize("VOID_EDITOR_ERASER_SIZE");
const QLatin1String kIteration("VOID_EDITOR_REGION_GROWING_ITERATION");
const QLatin1String kRadius("VOID_EDITOR_REGION_GROWING_RADIUS");
const QLatin1String kFactor("VOID_EDITOR_REGION_GROWING_FACTOR");

QString colorText(const QColor& c)
{
    // Has to stay the inverse of colorFromText, which expects exactly three parts. Alpha is not
    // stored.
    return QStringLiteral("%1_%2_%3").arg(c.red()).arg(c.green()).arg(c.blue());
}
} // namespace

QColor ovVoidEditorSetting::colorFromText(const QString& text, const QColor& fallback)
{
    const QStringList parts = text.split(QLatin1Char('_'));
    if (parts.size() != 3)
        return QColor(fallback.red(), fallback.green(), fallback.blue(), 255);
    // Parts are clamped, and text that is no number counts as 0: 300_-5_x becomes red 255, green
    // 0, blue 0.
    return QColor(qBound(0, parts.at(0).toInt(), 255), qBound(0, parts.at(1).toInt(), 255),
                  qBound(0, parts.at(2).toInt(), 255), 255);
}

ovVoidEditorSetting::ovVoidEditorSetting(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ovVoidEditorSetting"));
    setWindowTitle(tr("Settings"));
    resize(288, 130);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(3);
    grid->setContentsMargins(3, 3, 3, 3);
    auto* gbPen = new QGroupBox(this);
    gbPen->setObjectName(QStringLiteral("gb_pen"));
    auto* penGrid = new QGridLayout(gbPen);
    penGrid->addWidget(new QLabel(tr("Pen Size:"), gbPen), 0, 0);
    sb_penSize = new QSpinBox(gbPen);
    sb_penSize->setObjectName(QStringLiteral("sb_penSize"));
    sb_penSize->setRange(1, 99);
    penGrid->addWidget(sb_penSize, 0, 1);
    penGrid->addWidget(new QLabel(tr("Pen Color:"), gbPen), 1, 0);
    tb_penColor = new QToolButton(gbPen);
    tb_penColor->setObjectName(QStringLiteral("tb_penColor"));
    penGrid->addWidget(tb_penColor, 1, 1);
    grid->addWidget(gbPen, 0, 0);
    auto* gbEraser = new QGroupBox(this);
    gbEraser->setObjectName(QStringLiteral("groupBox"));
    auto* eraserGrid = new QGridLayout(gbEraser);
    eraserGrid->addWidget(new QLabel(tr("Eraser Size:"), gbEraser), 0, 0);
    sb_eraserSize = new QSpinBox(gbEraser);
    sb_eraserSize->setObjectName(QStringLiteral("sb_eraserSize"));
    sb_eraserSize->setRange(1, 99);
    eraserGrid->addWidget(sb_eraserSize, 0, 1);
    eraserGrid->addWidget(new QLabel(tr("Eraser Color:"), gbEraser), 1, 0);
    tb_eraserColor = new QToolButton(gbEraser);
    tb_eraserColor->setObjectName(QStringLiteral("tb_eraserColor"));
    eraserGrid->addWidget(tb_eraserColor, 1, 1);
    grid->addWidget(gbEraser, 0, 1);
    auto* gbTolerance = new QGroupBox(tr("Paint Bucket Para."), this);
    gbTolerance->setObjectName(QStringLiteral("gb_tolerance"));
    auto* tolGrid = new QGridLayout(gbTolerance);
    tolGrid->addWidget(new QLabel(tr("Radius"), gbTolerance), 0, 2);
    sb_radius = new QSpinBox(gbTolerance);
    sb_radius->setObjectName(QStringLiteral("sb_radius"));
    sb_radius->setRange(1, 99);
    tolGrid->addWidget(sb_radius, 0, 3);
    tolGrid->addWidget(new QLabel(tr("Factor"), gbTolerance), 0, 4);
    sb_factor = new QDoubleSpinBox(gbTolerance);
    sb_factor->setObjectName(QStringLiteral("sb_factor"));
    sb_factor->setDecimals(1);
    sb_factor->setRange(0.1, 99.99);
    sb_factor->setSingleStep(0.1);
    tolGrid->addWidget(sb_factor, 0, 5);
    tolGrid->addWidget(new QLabel(tr("Iteration"), gbTolerance), 0, 6);
    sb_iteration = new QSpinBox(gbTolerance);
    sb_iteration->setObjectName(QStringLiteral("sb_iteration"));
    sb_iteration->setRange(1, 10000);
    tolGrid->addWidget(sb_iteration, 0, 7);
    grid->addWidget(gbTolerance, 2, 0, 1, 2);

    // Takes away the minimise, maximise and help buttons and keeps the dialog above other windows,
    // so that the image does not cover it.
    setWindowFlags((windowFlags() &
                    ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint)) |
                   Qt::WindowStaysOnTopHint);
    // valueChanged is overloaded in Qt 5, so the int or double version has to be named. The slot
    // drops the argument and reads the boxes itself.
    for (QSpinBox* box : {sb_penSize, sb_eraserSize, sb_iteration, sb_radius})
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &ovVoidEditorSetting::slotParameterChanged);
    connect(sb_factor, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ovVoidEditorSetting::slotParameterChanged);
    connect(tb_penColor, &QToolButton::clicked, this, &ovVoidEditorSetting::slotColorDialog);
    connect(tb_eraserColor, &QToolButton::clicked, this, &ovVoidEditorSetting::slotColorDialog);

    ovSettings* store = ovSettings::instance();
    m_penColor =
        colorFromText(store->value(kPenColor, QStringLiteral("203_241_204")).toString(), QColor(203, 241, 204));
    showColor(tb_penColor, m_penColor);
    // setValue clamps to the box's range: a stored 250 becomes 99, and text that is no number,
    // read as 0, becomes 1. The boxes are connected already, so a change here runs
    // slotParameterChanged while later boxes are not loaded yet; the call at the end settles that.
    sb_penSize->setValue(store->value(kPenSize, 3).toInt());
    m_eraserColor = colorFromText(store->value(kEraserColor, QStringLiteral("0_0_0")).toString(), QColor(0, 0, 0));
    showColor(tb_eraserColor, m_eraserColor);
    sb_eraserSize->setValue(store->value(kEraserSize, 3).toInt());
    sb_iteration->setValue(store->value(kIteration, 1000).toInt());
    sb_radius->setValue(store->value(kRadius, 5).toInt());
    sb_factor->setValue(store->value(kFactor, 1.0).toDouble());
    // A box that already shows the stored value sends no signal. If every stored number is its
    // box's lowest, none of them does, and without this call the pen size would stay at the
    // member's 3 instead of 1. Nobody outside can be connected yet, so the dialog's creator has to
    // read the getters once.
    slotParameterChanged();
}

ovVoidEditorSetting::~ovVoidEditorSetting()
{
    ovSettings* store = ovSettings::instance();
    store->setValue(kPenColor, colorText(m_penColor));
    store->setValue(kEraserColor, colorText(m_eraserColor));
    store->setValue(kPenSize, m_penSize);
    store->setValue(kEraserSize, m_eraserSize);
    store->setValue(kIteration, m_iteration);
    store->setValue(kRadius, m_radius);
    store->setValue(kFactor, m_factor);
}

void ovVoidEditorSetting::showColor(QToolButton* button, const QColor& color)
{
    button->setStyleSheet(QStringLiteral("QToolButton{background-color:rgb(%1,%2,%3);border:0px;}")
                              .arg(color.red())
                              .arg(color.green())
                              .arg(color.blue()));
}

// The five numbers are all read again whichever box changed, and the signal goes out after the
// last one, so a listener sees a matching set.
void ovVoidEditorSetting::slotParameterChanged()
{
    m_penSize = sb_penSize->value();
    m_eraserSize = sb_eraserSize->value();
    m_iteration = sb_iteration->value();
    m_factor = sb_factor->value();
    m_radius = sb_radius->value();
    emit sigPaintParameterChanged();
}

void ovVoidEditorSetting::slotColorDialog()
{
    // One slot serves both buttons and tells them apart by object name. Whatever is not the pen
    // button, a direct call included, counts as the eraser's. The reference lets the assignment
    // below reach the right member.
    const bool pen = sender() && sender()->objectName() == QLatin1String("tb_penColor");
    QColor& color = pen ? m_penColor : m_eraserColor;
    const QColor chosen = QColorDialog::getColor(color, this);
    // A cancelled colour dialog returns an invalid colour: the old one stays and no signal goes
    // out.
    if (!chosen.isValid())
        return;
    color = QColor(chosen.red(), chosen.green(), chosen.blue(), 255);
    showColor(pen ? tb_penColor : tb_eraserColor, color);
    emit sigPaintParameterChanged();
}
