/*
 * Fills a panel with tool buttons from a fixed table and arranges them in a grid that depends on
 * the panel's height. Each drawing button carries its tool type and usage as dynamic properties;
 * the click slot reads them back and emits them in sigDrawMeasurementTool. The end of a drawing
 * comes back through slotMTDrawingFinished, which knows only the type, so the usage last started
 * for each type is remembered in between. The continuous-drawing flag lives in memory and reaches
 * the settings only through loadDrawingMode and saveDrawingMode.
 */
#include "ribbons/ovWidget_Measurements.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "ribbons/ovDialog_MTSettings.h"
#include "ribbons/ovRibbonHelpers.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovStyles.h"
#include "views/ovViewsHooks.h"

namespace {
// Keys of the buttons' dynamic properties. Writing and reading must use the same key, since an
// unknown property reads back as 0 without any error.
const char* const kType = "Type";
const char* const kName = "Name";
const char* const kDefaultUsage = "DefaultUsage";
// Every button is this size, with this gap between buttons, and the panel keeps this margin.
const QSize kButtonSize(36, 28);
const int kButtonGap = 2;
const int kPanelMargin = 2;

// The type and usage are the numbers sent with the draw signal. The icon gives both the image file
// and the button's object name, so it has to be unique; extra is added to the tooltip's width in
// pixels.
struct ToolButtonEntry
{
    int type;
    const char* name;
    int usage;
    const char* icon;
    const char* label;
    int extra;
};

// The order here is the order on the panel. Type 4 occurs twice, with usages 1 and 16, so a type
// alone does not identify a button. The labels are only marked for translation here and are
// translated when the buttons are built.
const ToolButtonEntry kButtons[] = {
    {13, "Chord", 1, "mt_chord", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Chord"), 5},
    {1, "Point", 0, "mt_point", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Point"), 5},
    {2, "Line", 0, "mt_line", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Free Line"), 5},
    {18, "VerticalLine", 0, "mt_verline", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Vertical Line"), 10},
    {19, "HorizontalLine", 0, "mt_horline", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Horizontal Line"), 10},
    {3, "Circle", 1, "mt_circle", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Circle"), 5},
    {6, "Ellipse", 1, "mt_ellipse", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Ellipse"), 5},
    {14, "Circle_Center", 1, "mt_circlecenter", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Circle from center"), 15},
    {7, "Circle2Circle", 1, "mt_circletocircle", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Circle to Circle"), 10},
    {5, "Circle_3Points", 1, "mt_circle3p", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Circle from three Points"), 15},
    {4, "Rectangle", 1, "mt_rectangle", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Rectangle"), 5},
    {4, "Rectangle", 16, "mt_alignment", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Alignment Tool"), 5},
    {25, "AutoRectangle", 1, "mt_rectauto", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Rectangle Auto"), 10},
    {11, "Polygon", 1, "mt_polygons", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Polygon"), 5},
    {10, "Text", 0, "mt_text", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Text"), 5},
    {15, "Perpendicular", 0, "mt_perpendicular", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Perpendicular tool"), 15},
    {16, "Angle_3Points", 0, "mt_angle", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Angle from three points"), 20},
    {17, "Angle_2Lines", 0, "mt_angletwoline", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Angle from two lines"), 20},
    {20, "Ruler_Ver", 0, "mt_vruler", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Vertical Ruler"), 10},
    {21, "Ruler_Hor", 0, "mt_hruler", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Horizontal Ruler"), 10},
    {22, "FitPoints", 0, "mt_fitpoints", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Fit Points"), 5},
    {23, "Arrow", 0, "mt_arrow", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Arrow"), 5},
    {30, "Arrow_Ver", 0, "mt_varrow", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Vertical Arrow"), 10},
    {31, "Arrow_Hor", 0, "mt_harrow", QT_TRANSLATE_NOOP("ovWidget_Measurements", "Horizontal Arrow"), 10},
};

// Sets the label in a table cell of fixed width, its text width plus extra, so a 60 pixel label
// with extra 5 gets 65. The label is joined on after arg(), so a percent sign in a translation is
// not taken for a placeholder.
QString toolTipFor(const QString& label, int extra)
{
    const int width = QFontMetrics(QToolTip::font()).horizontalAdvance(label) + extra;
    return QStringLiteral("<table><tr><td width='%1'>").arg(width) + label + QStringLiteral("</td></tr></table>");
}
} // namespace

ovWidget_Measurements::ovWidget_Measurements(QWidget* parent) : QWidget(parent)
{
    setupUi();
    buttonGrid->setSpacing(kButtonGap);
    buttonGrid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Called from the constructor, this runs this class's buildButtons even when the object is of
    // a derived class. It needs the contents widget made by setupUi, and arrangeButtons needs the
    // list it fills.
    buildButtons();
    arrangeButtons();
}

ovWidget_Measurements::~ovWidget_Measurements() = default;

void ovWidget_Measurements::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovWidget_Measurements"));
    resize(94, 439);
    setWindowTitle(tr("Measurements"));
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(1);
    verticalLayout->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    // Both scroll bars stay off because the buttons are meant to be reached by adding columns, not
    // by scrolling.
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    // The starting size of the panel, 94 by 439, less the 2 pixel margin on each side.
    scrollAreaWidgetContents->setGeometry(0, 0, 90, 435);
    buttonGrid = new QGridLayout(scrollAreaWidgetContents);
    buttonGrid->setObjectName(QStringLiteral("buttonGrid"));
    buttonGrid->setContentsMargins(0, 0, 0, 0);
    // The contents widget was made without a parent; the scroll area takes ownership of it here.
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout->addWidget(scrollArea);
}

// Appends the button to m_buttons, whose order decides its place in the grid. Only checkable
// buttons get a type and name; the Settings button has neither, which is why slotMTDrawingFinished
// tests isCheckable() before it compares types.
QToolButton* ovWidget_Measurements::addToolButton(int type, const QString& name, bool checkable)
{
    auto* button = new QToolButton(scrollAreaWidgetContents);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFixedSize(kButtonSize);
    button->setIconSize(QSize(22, 22));
    button->setStyleSheet(ovStyles::toolButtonStyle());
    if (checkable)
    {
        button->setProperty(kType, type);
        button->setProperty(kName, name);
        button->setCheckable(true);
    }
    m_buttons.append(button);
    return button;
}

void ovWidget_Measurements::buildButtons()
{
    for (const ToolButtonEntry& entry : kButtons)
    {
        QToolButton* button = addToolButton(entry.type, QString::fromLatin1(entry.name), true);
        button->setObjectName(QStringLiteral("tb_%1").arg(QString::fromLatin1(entry.icon)));
        button->setProperty(kDefaultUsage, entry.usage);
        if (entry.usage == MT_USAGE_IMAGE_ALIGNMENT)
            button->setProperty("ButtonUsage", QStringLiteral("Alignment"));
        button->setIcon(QIcon(QStringLiteral(":/ORVI/Icons/%1.png").arg(QString::fromLatin1(entry.icon))));
        button->setToolTip(toolTipFor(tr(entry.label), entry.extra));
        connect(button, &QToolButton::clicked, this, &ovWidget_Measurements::slotDrawButtonClicked);
    }
    QToolButton* settings = addToolButton(0, QString(), false);
    settings->setObjectName(QStringLiteral("tb_settings"));
    settings->setIcon(QIcon(QStringLiteral(":/ORVI/Icons/board/gear_48.png")));
    settings->setToolTip(toolTipFor(tr("Settings"), 5));
    connect(settings, &QToolButton::clicked, this, &ovWidget_Measurements::slotSettingsButtonClicked);
}

void ovWidget_Measurements::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the height decides the arrangement. Changes of width are passed over, among them those
    // that arrangeButtons causes itself by fixing the width.
    if (event->size().height() != event->oldSize().height())
        arrangeButtons();
}

void ovWidget_Measurements::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The widget already counts as visible here, so the real height now replaces the single column
    // assumed while it was hidden.
    arrangeButtons();
}

void ovWidget_Measurements::arrangeButtons()
{
    const int count = m_buttons.size();
    if (count == 0)
        return;
    // A panel not shown yet has no height of its own: one column, as on a tall screen, until it
    // is shown where it lives.
    const int room =
        isVisible() ? height() - 2 * kPanelMargin : count * (kButtonSize.height() + kButtonGap) - kButtonGap;
    // The last button of a column needs no gap below it, hence the gap added to the room. At a
    // height of 439 the room is 435 and 437 / 30 gives 14 buttons. At least 1 keeps the division
    // below valid on a panel lower than one button.
    const int fit = qMax(1, (room + kButtonGap) / (kButtonSize.height() + kButtonGap));
    // Rounded up: 25 buttons at 14 to a column take 2 columns, which the next step shares out as
    // 13 and 12 instead of 14 and 11.
    const int columns = (count + fit - 1) / fit;
    // The rows shared out evenly, so that the last column is not a single button.
    const int rows = (count + columns - 1) / columns;
    // Both members start at 0, so the first call always places the buttons. The number of buttons
    // is not compared, so this relies on the list staying as it was built.
    if (columns == m_columns && rows == m_rows)
        return;
    m_columns = columns;
    m_rows = rows;
    for (QToolButton* button : qAsConst(m_buttons))
        buttonGrid->removeWidget(button);
    // Fills downwards first: with 13 rows, button 12 ends the first column and button 13 starts
    // the second at row 0.
    for (int i = 0; i < count; ++i)
        buttonGrid->addWidget(m_buttons.at(i), i % rows, i / rows);
    // Two columns give 2 * 36 + 2 + 4 = 78 pixels, one column gives 40.
    setFixedWidth(columns * kButtonSize.width() + (columns - 1) * kButtonGap + 2 * kPanelMargin);
}

void ovWidget_Measurements::slotDrawButtonClicked()
{
    auto* button = qobject_cast<QToolButton*>(sender());
    if (!button)
        return;
    ovImage* image = ovCore_ImageManager::instance()->processingImage();
    if (!image)
    {
        // The click has already checked the button by the time this slot runs, so a refused start
        // has to release it again.
        button->setChecked(false);
        return;
    }
    if (ovRibbonHelpers::isLockedTemplate(image))
    {
        ovLog::log(tr("Please login as Admin to unlock Template"), 2);
        button->setChecked(false);
        return;
    }
    // The state seen here is the one after the click: unchecked means the button was down before,
    // so the click cancels the drawing.
    if (!button->isChecked())
    {
        emit sigRemoveDrawingMT();
        return;
    }
    const int type = button->property(kType).toInt();
    const int usage = button->property(kDefaultUsage).toInt();
    // Stored before the signal, so that it is in place even if a receiver reports the end of the
    // drawing while the signal is still being delivered. The alignment button stores 16 under type
    // 4, the plain rectangle 1.
    m_startedUsage.insert(type, usage);
    emit sigDrawMeasurementTool(type, MT_USAGE(usage));
}

// With finishDrawing set, the buttons are released even in continuous mode. Otherwise continuous
// mode starts the same type again and leaves the button down.
void ovWidget_Measurements::slotMTDrawingFinished(int type, bool finishDrawing)
{
    if (m_drawContinuously && !finishDrawing)
    {
        for (QToolButton* button : qAsConst(m_buttons))
            if (button->isCheckable() && button->property(kType).toInt() == type)
            {
                // For type 4 the first match is the plain rectangle, whose own usage of 1 would be
                // wrong after an alignment drawing; the stored 16 takes precedence. The return
                // below keeps the second type 4 button from starting another drawing.
                const int usage = m_startedUsage.value(type, button->property(kDefaultUsage).toInt());
                emit sigDrawMeasurementTool(type, MT_USAGE(usage));
                return;
            }
        return;
    }
    // Goes through the whole list without stopping at the first match, since either of the two
    // type 4 buttons may be the one held down.
    for (QToolButton* button : qAsConst(m_buttons))
        if (button->isCheckable() && button->property(kType).toInt() == type)
            button->setChecked(false);
}

void ovWidget_Measurements::slotSettingsButtonClicked()
{
    ovDialog_MTSettings dialog;
    dialog.setDrawContinuously(m_drawContinuously);
    // A cancelled dialog leaves the mode as it was. An accepted one changes only the member;
    // saveDrawingMode has to be called for the choice to be stored.
    if (ovViewsHooks::execDialog(&dialog) == QDialog::Accepted)
        m_drawContinuously = dialog.drawContinuously();
}

void ovWidget_Measurements::loadDrawingMode()
{
    // Without a stored value the mode is single drawing.
    m_drawContinuously = ovSettings::instance()->value(QStringLiteral("REM_DrawingMode"), false).toBool();
}

void ovWidget_Measurements::saveDrawingMode()
{
    ovSettings::instance()->setValue(QStringLiteral("REM_DrawingMode"), m_drawContinuously);
}
