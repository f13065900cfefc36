/*
 * Shows the style, place, size and grey statistics of the selected tools and writes what is typed
 * or picked back onto them. The image manager's selection is copied into m_selected, from which
 * the controls are filled with their signals held, so that showing a tool is not taken for an
 * edit. An edit first asks whether a locked template refuses it, then changes the tools, then lets
 * the template follow. The same controls give newly drawn tools their style, and the settings keep
 * them between runs.
 */
#include "ribbons/ovToolBar_MTProperty.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFrame>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include "base/ovFlowLayout.h"
#include "base/ovSettings.h"
#include "board/engine/ovbTemplateLearning.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_MTFactory.h"
#include "core/ovCore_TemplateLock.h"
#include "image/ovImage.h"
#include "image/ovVoid.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovMTUsage.h"
#include "ribbons/ovRibbonHelpers.h"
#include "views/ovCore_DisplayFramework.h"

// When set, it is called in place of the colour dialog: it changes the colour passed in and
// returns true, or returns false for a cancelled choice. Being static, it applies to whichever bar
// asks.
std::function<bool(QColor&)> ovToolBar_MTProperty::colourPrompt;
// When set, it receives the title and text of the pen size warning, and no message box opens to
// wait for an answer.
std::function<void(const QString&, const QString&)> ovToolBar_MTProperty::warningPrompt;

namespace {
// One row of the bar; the bar is as many rows high as its controls take at its width.
const int kRowHeight = 30;
// The frame's raised edge above and below the rows.
const int kFrameEdge = 2;
// The fourth number is the alpha: the default border is opaque, the default fill entirely clear.
const QColor kDefaultBorder(0, 128, 0, 255);
const QColor kDefaultFill(0, 170, 255, 0);
const char* const kTransparentIcon = ":/ORVI/Icons/transparent.png";

QPointer<ovToolBar_MTProperty>& theBar()
{
    // A QPointer becomes null by itself when the bar is destroyed. instance() then makes a new
    // bar, and the style source sees that there is none.
    static QPointer<ovToolBar_MTProperty> bar;
    return bar;
}

QString colourText(const QColor& c)
{
    // Red, green, blue and alpha joined by underscores, the form colourFrom takes apart: the
    // default border becomes "0_128_0_255".
    return QStringLiteral("%1_%2_%3_%4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QColor colourFrom(const QString& text, const QColor& fallback)
{
    // Exactly four parts are needed: "255_0_0", without an alpha, gives the fallback. A part that
    // is no number counts as 0.
    const QStringList parts = text.split(QLatin1Char('_'));
    if (parts.size() != 4)
        return fallback;
    return QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
}

QString iconFor(int typeId)
{
    // Keyed by the tool's type id. An id without an entry, such as 8 or 12, gives an empty name,
    // and getPropertyFromMT then leaves the button without a picture.
    static const QHash<int, const char*> icons = {
        {1, ":/ORVI/Icons/mt_point.png"},          {2, ":/ORVI/Icons/mt_line.png"},
        {3, ":/ORVI/Icons/mt_circle.png"},         {4, ":/ORVI/Icons/mt_rectangle.png"},
        {5, ":/ORVI/Icons/mt_circle3p.png"},       {6, ":/ORVI/Icons/mt_ellipse.png"},
        {7, ":/ORVI/Icons/mt_circletocircle.png"}, {10, ":/ORVI/Icons/mt_text.png"},
        {11, ":/ORVI/Icons/mt_polygons.png"},      {13, ":/ORVI/Icons/mt_chord.png"},
        {14, ":/ORVI/Icons/mt_circlecenter.png"},  {15, ":/ORVI/Icons/mt_perpendicular.png"},
        {16, ":/ORVI/Icons/mt_angle.png"},         {17, ":/ORVI/Icons/mt_angletwoline.png"},
        {18, ":/ORVI/Icons/mt_verline.png"},       {19, ":/ORVI/Icons/mt_horline.png"},
        {20, ":/ORVI/Icons/mt_vruler.png"},        {21, ":/ORVI/Icons/mt_hruler.png"},
        {22, ":/ORVI/Icons/mt_fitpoints.png"},     {23, ":/ORVI/Icons/mt_arrow.png"},
        {24, ":/ORVI/Icons/mt_star.svg"},          {25, ":/ORVI/Icons/mt_rectauto.png"},
        {26, ":/ORVI/Icons/mt_LED.svg"},           {27, ":/ORVI/Icons/mt_fillingratio.svg"},
        {28, ":/ORVI/Icons/mt_lasso.svg"},         {30, ":/ORVI/Icons/mt_varrow.png"},
        {31, ":/ORVI/Icons/mt_harrow.png"},        {32, ":/ORVI/Icons/mt_alignment.png"},
    };
    const char* name = icons.value(typeId, nullptr);
    return name ? QString::fromLatin1(name) : QString();
}

QString shortest(double value)
{
    // Drops trailing zeros and rounding noise: 2.0 becomes "2" and 0.05 stays "0.05".
    // setPenSizeBox depends on this form, since it looks for the text among the entries of the
    // list.
    return QStringLiteral("%1").arg(value, 0, 'g', 15);
}

QFrame* makeLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
} // namespace

ovToolBar_MTProperty* ovToolBar_MTProperty::instance()
{
    QPointer<ovToolBar_MTProperty>& bar = theBar();
    // Made on first use and again after the bar was destroyed. It has no parent, so the widget
    // that takes it in decides how long it lives.
    if (!bar)
        bar = new ovToolBar_MTProperty(nullptr);
    return bar;
}

ovToolBar_MTProperty::ovToolBar_MTProperty(QWidget* parent) : ovRibbonBase(parent)
{
    // The controls must exist before anything below touches them. The default colours are set
    // ahead of the connections, so no slot runs for them.
    setupUi();
    setBorderColorButton(kDefaultBorder);
    setFillColorButton(kDefaultFill);
    m_penSize = 1.0;
    // Hidden but still in use: it holds the alpha that slotChangeFillColor falls back on.
    spin_fillColorAlpha->hide();
    setStyleSheet(QStringLiteral("QWidget{background-color:rgb(26,26,26);color:#FFFFFF;}QToolButton{background-color:"
                                 "#404040; border:1px;}QSpinBox{border-color:#606060;}QDoubleSpinBox{border-color:#"
                                 "606060;}QComboBox{background-color:#404040;}QCheckBox{background-color:#404040;}"));
    setGeometryShown(false);

    connect(tb_colorBorder, &QToolButton::clicked, this, &ovToolBar_MTProperty::slotChangeBorderColor);
    connect(tb_colorFill, &QToolButton::clicked, this, &ovToolBar_MTProperty::slotChangeFillColor);
    // valueChanged also fires when code sets the value. The methods that show a tool therefore
    // hold this signal, and those of the position and size boxes.
    connect(spin_fillColorAlpha, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ovToolBar_MTProperty::slotchangeFillAlpha);
    connect(tb_usage, &QToolButton::clicked, this, &ovToolBar_MTProperty::slotShowMTUsage);
    // The pen box has two signals with separate tasks: a text change only filters what is typed,
    // while activated, sent when an entry is chosen or confirmed, changes the tools.
    connect(cb_penSize, &QComboBox::editTextChanged, this, &ovToolBar_MTProperty::slotChangePenSizeText);
    connect(cb_penSize, QOverload<int>::of(&QComboBox::activated), this, &ovToolBar_MTProperty::slotChangePenSize);
    connect(cb_penStyle, QOverload<int>::of(&QComboBox::activated), this, &ovToolBar_MTProperty::slotChangePenStyle);
    connect(spin_opacity, QOverload<int>::of(&QSpinBox::valueChanged), this, &ovToolBar_MTProperty::slotChangeOpacity);
    // Both coordinates share one slot, which tells them apart by the sender.
    connect(spin_x, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ovToolBar_MTProperty::slotChangeCenterPos);
    connect(spin_y, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ovToolBar_MTProperty::slotChangeCenterPos);
    connect(spin_w, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ovToolBar_MTProperty::slotChangeSize);
    connect(spin_h, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ovToolBar_MTProperty::slotChangeSize);
    connect(tb_link, &QToolButton::clicked, this, &ovToolBar_MTProperty::slotChangeSize);
    connect(cb_fontSize, QOverload<int>::of(&QComboBox::activated), this, &ovToolBar_MTProperty::slotChangeFontSize);
    // The base already follows the selection (sigMTSelected); the pointer moves come here.
    connect(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigMouseMoved, this,
            &ovToolBar_MTProperty::slotMouseMoved);

    // Every new tool takes the bar's style.
    ovCore_MTFactory::instance()->setStyleSource([](ovMTStyle& style) {
        // The bar is looked up on each call and not captured, so the factory never holds a dead
        // one. The lookup is also null until instance() has stored the new bar; returning false
        // then says that no style was given.
        ovToolBar_MTProperty* bar = theBar().data();
        if (!bar)
            return false;
        style.fillColor = bar->fillColor();
        style.borderColor = bar->borderColor();
        style.penSize = bar->penSize();
        style.penStyle = bar->penStyleIndex();
        return true;
    });
    // Last, so that the remembered style replaces the defaults set above.
    restoreSettings();
}

ovToolBar_MTProperty::~ovToolBar_MTProperty()
{
    // Saved while the controls are still alive, since the base class deletes them only after this
    // body has run. The style source is taken back because nothing is left to answer it.
    saveSettings();
    ovCore_MTFactory::instance()->setStyleSource(nullptr);
}

void ovToolBar_MTProperty::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovToolBar_MTProperty"));
    resize(1220, 30);
    // One row to begin with; fitHeight raises this once the real width is known.
    setFixedHeight(kRowHeight);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(1);
    frame->setMidLineWidth(1);
    frame->setMinimumHeight(kRowHeight);
    // The controls run on into a second (third) row where the work area is narrow, as it is with
    // the tool properties dock open beside it on a 1600 px screen: squeezed into one row the
    // position and size boxes were about 10 pixels wide and could not be read.
    layoutTop = new ovFlowLayout(frame, 6, 0);
    layoutTop->setObjectName(QStringLiteral("layoutTop"));
    layoutTop->setContentsMargins(4, 0, 0, 0);
    // Each group stays together on one row: a label never parts from its box.
    auto makeGroup = [this](const char* name) {
        auto* group = new QWidget(frame);
        group->setObjectName(QString::fromLatin1(name));
        // Row height less the frame's edge, 30 - 2 = 28 pixels, so that a group does not cover the
        // raised border.
        group->setFixedHeight(kRowHeight - kFrameEdge);
        auto* row = new QHBoxLayout(group);
        row->setSpacing(6);
        row->setContentsMargins(0, 0, 0, 0);
        layoutTop->addWidget(group);
        return group;
    };

    QWidget* toolGroup = makeGroup("group_tool");
    tb_icon = new QToolButton(toolGroup);
    tb_icon->setObjectName(QStringLiteral("tb_icon"));
    tb_icon->setMinimumSize(kRowHeight - kFrameEdge, kRowHeight - kFrameEdge);
    tb_icon->setIconSize(QSize(24, 24));
    tb_icon->setAutoRaise(true);
    tb_icon->setStyleSheet(QStringLiteral("background-color: rgba(26, 26, 26, 0);"));
    tb_usage = new QToolButton(toolGroup);
    tb_usage->setObjectName(QStringLiteral("tb_usage"));
    tb_usage->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    tb_usage->setMinimumWidth(80);
    tb_usage->setAutoRaise(true);
    tb_usage->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0);"));
    spin_fillColorAlpha = new QSpinBox(toolGroup);
    spin_fillColorAlpha->setObjectName(QStringLiteral("spin_fillColorAlpha"));
    spin_fillColorAlpha->setRange(0, 255);
    line = makeLine(toolGroup, "line");
    for (QWidget* w : std::initializer_list<QWidget*>{tb_icon, tb_usage, spin_fillColorAlpha, line})
        toolGroup->layout()->addWidget(w);

    QWidget* penGroup = makeGroup("group_pen");
    label_3 = new QLabel(penGroup);
    label_3->setObjectName(QStringLiteral("label_3"));
    cb_penSize = new QComboBox(penGroup);
    cb_penSize->setObjectName(QStringLiteral("cb_penSize"));
    cb_penSize->setEditable(true);
    cb_penSize->setMaxVisibleItems(30);
    // A typed width enters the list at index 0, and slotChangePenSize relies on that to find it
    // and take it out.
    cb_penSize->setInsertPolicy(QComboBox::InsertAtTop);
    cb_penSize->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    // Without a completer a typed "1" stays "1" and is not filled up to a listed width such as
    // "100".
    cb_penSize->setCompleter(nullptr);
    // "100" has to stay the first entry: slotChangePenSize takes any other text at index 0 for a
    // typed one.
    cb_penSize->addItems({"100", "80", "60", "40", "20", "18", "16",  "14",  "12",  "10",  "9",    "8",    "7",
                          "6",   "5",  "4",  "3",  "2",  "1",  "0.8", "0.5", "0.3", "0.1", "0.05", "0.03", "0.01"});
    cb_penStyle = new QComboBox(penGroup);
    cb_penStyle->setObjectName(QStringLiteral("cb_penStyle"));
    // The style names change length with the language: the box follows them, not the first
    // language it was shown in.
    cb_penStyle->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // In the order of Qt::PenStyle: the index is the style stored with a tool.
    for (int i = 0; i < 6; ++i)
        cb_penStyle->addItem(QString());
    tb_colorBorder = new QToolButton(penGroup);
    tb_colorBorder->setObjectName(QStringLiteral("tb_colorBorder"));
    tb_colorBorder->setFixedSize(25, 25);
    tb_colorBorder->setCursor(Qt::PointingHandCursor);
    tb_colorFill = new QToolButton(penGroup);
    tb_colorFill->setObjectName(QStringLiteral("tb_colorFill"));
    tb_colorFill->setFixedSize(25, 25);
    tb_colorFill->setCursor(Qt::PointingHandCursor);
    line_2 = makeLine(penGroup, "line_2");
    for (QWidget* w :
         std::initializer_list<QWidget*>{label_3, cb_penSize, cb_penStyle, tb_colorBorder, tb_colorFill, line_2})
        penGroup->layout()->addWidget(w);

    QWidget* opacityGroup = makeGroup("group_opacity");
    label_2 = new QLabel(opacityGroup);
    label_2->setObjectName(QStringLiteral("label_2"));
    spin_opacity = new QSpinBox(opacityGroup);
    spin_opacity->setObjectName(QStringLiteral("spin_opacity"));
    // In percent; slotChangeOpacity turns it into the 0 to 1 a tool expects.
    spin_opacity->setRange(0, 100);
    spin_opacity->setSingleStep(10);
    spin_opacity->setValue(100);
    line_7 = makeLine(opacityGroup, "line_7");
    for (QWidget* w : std::initializer_list<QWidget*>{label_2, spin_opacity, line_7})
        opacityGroup->layout()->addWidget(w);

    QWidget* fontGroup = makeGroup("group_font");
    label_4 = new QLabel(fontGroup);
    label_4->setObjectName(QStringLiteral("label_4"));
    cb_fontSize = new QComboBox(fontGroup);
    cb_fontSize->setObjectName(QStringLiteral("cb_fontSize"));
    cb_fontSize->setEditable(true);
    cb_fontSize->setMaxVisibleItems(50);
    cb_fontSize->setInsertPolicy(QComboBox::InsertAtTop);
    cb_fontSize->addItems({"128", "72", "48", "36", "24", "20", "16", "14", "12", "10", "8", "6", "5", "4", "3", "2"});
    line_3 = makeLine(fontGroup, "line_3");
    for (QWidget* w : std::initializer_list<QWidget*>{label_4, cb_fontSize, line_3})
        fontGroup->layout()->addWidget(w);

    frame_coords = new QFrame(frame);
    frame_coords->setObjectName(QStringLiteral("frame_coords"));
    frame_coords->setFrameShape(QFrame::StyledPanel);
    frame_coords->setFrameShadow(QFrame::Raised);
    frame_coords->setFixedHeight(kRowHeight - kFrameEdge);
    layoutForCoord = new QHBoxLayout(frame_coords);
    layoutForCoord->setObjectName(QStringLiteral("layoutForCoord"));
    layoutForCoord->setSpacing(4);
    layoutForCoord->setContentsMargins(0, 0, 9, 0);
    // The size is a group of its own: on a laptop's screen with the tool properties dock open the
    // place and the size run on into two rows rather than past the bar's end.
    frame_size = new QFrame(frame);
    frame_size->setObjectName(QStringLiteral("frame_size"));
    frame_size->setFrameShape(QFrame::StyledPanel);
    frame_size->setFrameShadow(QFrame::Raised);
    frame_size->setFixedHeight(kRowHeight - kFrameEdge);
    auto* layoutForSize = new QHBoxLayout(frame_size);
    layoutForSize->setObjectName(QStringLiteral("layoutForSize"));
    layoutForSize->setSpacing(4);
    layoutForSize->setContentsMargins(0, 0, 9, 0);
    // Takes the lower limit because positions may be negative and sizes may not. All boxes start
    // out in frame_coords, and those for the size move to frame_size further down.
    auto makeSpin = [this](const char* name, double low) {
        auto* spin = new QDoubleSpinBox(frame_coords);
        spin->setObjectName(QString::fromLatin1(name));
        spin->setRange(low, 99999.0);
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->setAlignment(Qt::AlignCenter);
        return spin;
    };
    auto makeLabel = [this](const char* name) {
        auto* label = new QLabel(frame_coords);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    label_5 = makeLabel("label_5");
    spin_x = makeSpin("spin_x", -99990.0);
    label_6 = makeLabel("label_6");
    spin_y = makeSpin("spin_y", -99999.0);
    label_7 = makeLabel("label_7");
    spin_w = makeSpin("spin_w", 0.0);
    tb_link = new QToolButton(frame_coords);
    tb_link->setObjectName(QStringLiteral("tb_link"));
    tb_link->setCheckable(true);
    tb_link->setStyleSheet(QStringLiteral("QToolButton{background-color:rgba(0,0,0,0);image: "
                                          "url(:/ORVI/Icons/link_break.png)}QToolButton::checked{image:url(:/ORVI/"
                                          "Icons/link.png)}"));
    label_8 = makeLabel("label_8");
    spin_h = makeSpin("spin_h", 0.0);
    for (QWidget* w : std::initializer_list<QWidget*>{label_5, spin_x, label_6, spin_y})
        layoutForCoord->addWidget(w);
    for (QWidget* w : std::initializer_list<QWidget*>{label_7, spin_w, tb_link, label_8, spin_h})
    {
        // The width and height controls were made as children of frame_coords. They change parent
        // here so that the size can wrap into another row apart from the position.
        w->setParent(frame_size);
        layoutForSize->addWidget(w);
    }
    layoutTop->addWidget(frame_coords);
    layoutTop->addWidget(frame_size);
    // The grey statistics may take a row of their own.
    label_statistics = new QLabel(frame);
    label_statistics->setObjectName(QStringLiteral("label_statistics"));
    label_statistics->setFixedHeight(kRowHeight - kFrameEdge);
    layoutTop->addWidget(label_statistics);
    // The position, size and statistics keep their room while no tool is selected: the bar then
    // has as many rows for a selection as without one, and the view under it does not move and
    // rescale each time a selection comes or goes (picking a robot kind and drawing it, say).
    for (QWidget* w : std::initializer_list<QWidget*>{frame_coords, frame_size, label_statistics})
    {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    gridLayout->addWidget(frame, 0, 0);
    // The frame is told when its contents ask for a new layout, while this widget is not. Without
    // the filter the bar would keep its height when a longer text needs another row.
    frame->installEventFilter(this);

    // Index 17 is the width "2", and index 9 below is the font size "10". Pen style and width are
    // replaced by restoreSettings during construction.
    cb_penSize->setCurrentIndex(17);
    cb_penStyle->setCurrentIndex(0);
    cb_fontSize->setCurrentIndex(9);
    // Needs the complete set of controls. It also names the pen styles, which were added above as
    // blank entries.
    retranslateUi();
}

void ovToolBar_MTProperty::retranslateUi()
{
    setWindowTitle(tr("MT Property"));
    tb_icon->setText(QString());
    tb_usage->setText(tr("MT Usage"));
    tb_usage->setToolTip(tr("MT Usage"));
    tb_usage->setStatusTip(tr("MT Usage"));
    spin_fillColorAlpha->setToolTip(tr("Alpha Value of Fill Color"));
    label_3->setText(tr("Pen: "));
    cb_penSize->setToolTip(tr("Change MT Border Size"));
    cb_penStyle->setToolTip(tr("Change MT Pen Type"));
    // One name for each entry added in setupUi, in the same order. The loop below runs over the
    // entries of the box, so a further entry would need a further name here.
    static const char* const penStyles[] = {QT_TR_NOOP("NoPen"),       QT_TR_NOOP("SolidLine"),
                                            QT_TR_NOOP("DashLine"),    QT_TR_NOOP("DotLine"),
                                            QT_TR_NOOP("DashDotLine"), QT_TR_NOOP("DashDotDotLine")};
    for (int i = 0; i < cb_penStyle->count(); ++i)
        cb_penStyle->setItemText(i, tr(penStyles[i]));
    tb_colorBorder->setToolTip(tr("Change MT Border Color"));
    tb_colorFill->setToolTip(tr("Change MT Fill Color", "Fill color"));
    label_2->setText(tr("MT Opacity:"));
    label_2->setToolTip(tr("Change Whole MT Opacity"));
    label_2->setStatusTip(tr("Change Whole MT Opacity"));
    spin_opacity->setToolTip(tr("Change Whole MT Opacity"));
    spin_opacity->setStatusTip(tr("Change Whole MT Opacity"));
    label_4->setText(tr("Font:"));
    label_4->setToolTip(tr("Font Size"));
    label_4->setStatusTip(tr("Font Size"));
    cb_fontSize->setToolTip(tr("Font Size"));
    cb_fontSize->setStatusTip(tr("Font Size"));
    {
        // The font size is put back to 10 without running slotChangeFontSize, which would change
        // the selected tools.
        const QSignalBlocker block(cb_fontSize);
        cb_fontSize->setCurrentText(QStringLiteral("10"));
    }
    label_5->setText(tr("X:"));
    label_6->setText(tr("Y:"));
    label_7->setText(tr("Width:"));
    label_8->setText(tr("Height:"));
    // The usage button and the statistics are as wide for one text as for another, so that a
    // new selection never moves a control to another row.
    int usageWidth = 80;
    // Each text is put on the button in turn to measure it in the present language. "MT Usage"
    // comes last and so remains as the caption.
    for (const QString& text : {tr("Multiple Selection"), tr("MT Usage")})
    {
        tb_usage->setText(text);
        usageWidth = qMax(usageWidth, tb_usage->sizeHint().width());
    }
    tb_usage->setMinimumWidth(usageWidth);
    // Gives the label room for a five-digit number in each of its four places.
    const int widest = 65535;
    label_statistics->setMinimumWidth(label_statistics->fontMetrics().horizontalAdvance(
        tr(" Min: %1   Max: %2  Mean: %3  StdDev: %4").arg(widest).arg(widest).arg(widest).arg(widest)));
    for (QDoubleSpinBox* spin : {spin_x, spin_y, spin_w, spin_h})
    {
        spin->setSuffix(tr(" px"));
        // The boxes keep the room their widest number asks for: where the work area is narrow
        // (the tool properties dock open beside it) the spacer and the statistics give way
        // instead, which left the boxes about 10 pixels wide and unreadable.
        spin->setMinimumWidth(0);
        spin->setMinimumWidth(spin->sizeHint().width());
    }
}

void ovToolBar_MTProperty::setGeometryShown(bool shown)
{
    // All three go together. Hiding them frees no room, as setupUi has them keep their size while
    // hidden.
    frame_coords->setVisible(shown);
    frame_size->setVisible(shown);
    label_statistics->setVisible(shown);
}

void ovToolBar_MTProperty::fitHeight()
{
    // Asks the frame how high its rows get at the present width and never goes below one row.
    const int rows = qMax(kRowHeight, frame->heightForWidth(width()));
    // Setting the height resizes the bar and leads back here; the comparison ends that circle as
    // soon as the height fits.
    if (rows != height())
        setFixedHeight(rows);
}

bool ovToolBar_MTProperty::eventFilter(QObject* watched, QEvent* event)
{
    // A control shown, hidden or given a longer text, or a new width, can change the rows.
    if (watched == frame && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        fitHeight();
    // The event is only watched and still goes its usual way.
    return ovRibbonBase::eventFilter(watched, event);
}

void ovToolBar_MTProperty::resizeEvent(QResizeEvent* event)
{
    ovRibbonBase::resizeEvent(event);
    fitHeight();
}

void ovToolBar_MTProperty::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        // Comes first because it puts the plain usage text and the font size 10 into the controls.
        // The refresh after it overwrites them with the values of a single selected tool.
        retranslateUi();
        // The usage and the statistics of the selected tool are written in the new language.
        slotSetMTSelected(nullptr);
    }
    ovRibbonBase::changeEvent(event);
}

// --- display helpers

void ovToolBar_MTProperty::setBorderColorButton(const QColor& c)
{
    // The member is the value saved and offered in the colour dialog; the button is only its
    // picture.
    m_borderColor = c;
    // A border with alpha 0 would leave nothing to see on the button, so the picture for
    // transparent takes its place.
    if (c.alpha() != 0)
    {
        tb_colorBorder->setStyleSheet(
            QStringLiteral("QToolButton{background-color:rgba(0,0,0,0);border:3px solid rgba(%1,%2,%3,%4)}")
                .arg(c.red())
                .arg(c.green())
                .arg(c.blue())
                .arg(c.alpha()));
        tb_colorBorder->setIcon(QIcon());
    }
    else
    {
        tb_colorBorder->setStyleSheet(QStringLiteral("QToolButton{background-color:rgba(0,0,0,0);border:0px;}"));
        tb_colorBorder->setIcon(QIcon(QString::fromLatin1(kTransparentIcon)));
        tb_colorBorder->setIconSize(QSize(32, 32));
    }
}

void ovToolBar_MTProperty::setFillColorButton(const QColor& c)
{
    // The swatch is always drawn opaque, so the colour can be recognised even when the fill is
    // faint. The real alpha is kept in m_fillColor and in the alpha box.
    tb_colorFill->setStyleSheet(QStringLiteral("QToolButton{background-color:rgba(%1,%2,%3,%4);border:0px;}")
                                    .arg(c.red())
                                    .arg(c.green())
                                    .arg(c.blue())
                                    .arg(255));
    m_fillColor = c;
    // A changed value sends valueChanged, and slotchangeFillAlpha then writes the fill onto the
    // selected tools. Callers that only want to show a colour hold this box's signals first.
    spin_fillColorAlpha->setValue(c.alpha());
    if (c.alpha() != 0)
    {
        tb_colorFill->setIcon(QIcon());
    }
    else
    {
        tb_colorFill->setIcon(QIcon(QString::fromLatin1(kTransparentIcon)));
        // The checkered picture of a clear fill inside the swatch, not cut by its edge.
        tb_colorFill->setIconSize(QSize(22, 22));
    }
}

void ovToolBar_MTProperty::setPenSizeBox(double value)
{
    // Showing a tool's pen never runs the typing filter: a width above 100 is shown as it is,
    // without a warning.
    const QSignalBlocker block(cb_penSize);
    // Held between 0.01 and 500 for display only; the tool keeps its own width.
    const QString text = shortest(qBound(0.01, value, 500.0));
    // Compared as text, so 0.5 finds the entry "0.5". A width the list lacks, 150 for example, is
    // shown as free text without being added to the list.
    const int index = cb_penSize->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        cb_penSize->setCurrentIndex(index);
    else
        cb_penSize->setEditText(text);
}

void ovToolBar_MTProperty::setSizeBoxes(double width, double height)
{
    // Without the blockers slotChangeSize would run and set the tool to the rounded numbers of the
    // boxes.
    const QSignalBlocker b1(spin_w), b2(spin_h);
    spin_w->setValue(width);
    spin_h->setValue(height);
}

void ovToolBar_MTProperty::setPositionBoxes(double x, double y)
{
    // Held for the same reason: showing a place must not move the tool to its rounded coordinates.
    const QSignalBlocker b1(spin_x), b2(spin_y);
    spin_x->setValue(x);
    spin_y->setValue(y);
}

void ovToolBar_MTProperty::blockControlSignals(bool block)
{
    // The opacity and font boxes are not in this list. refusedOnLockedTemplate, which needs them
    // quiet too, holds them separately.
    for (QObject* control : std::initializer_list<QObject*>{tb_colorBorder, tb_colorFill, spin_fillColorAlpha,
                                                            cb_penSize, cb_penStyle, spin_x, spin_y, spin_w, spin_h})
        control->blockSignals(block);
}

double ovToolBar_MTProperty::penSize() const
{
    // Read from the box, so a new tool gets the width on show. An empty or unreadable text, or a
    // zero, gives 2.
    const double value = cb_penSize->currentText().toDouble();
    return value == 0.0 ? 2.0 : value;
}

int ovToolBar_MTProperty::penStyleIndex() const
{
    return cb_penStyle->currentIndex();
}

// --- following the selection

void ovToolBar_MTProperty::slotSetProcessingImage(ovImage* image)
{
    // The base goes first, so that the refresh below already works with the new image.
    ovRibbonBase::slotSetProcessingImage(image);
    // The bar describes the selection of the image now worked on: another image (one without
    // tools, say) must not keep showing the last tool's position, usage and statistics.
    slotSetMTSelected(nullptr);
}

void ovToolBar_MTProperty::slotRemoveVImage(ovImage* image)
{
    ovRibbonBase::slotRemoveVImage(image);
}

void ovToolBar_MTProperty::slotHeldToolDeleted()
{
    // By now the tool is gone, and reading the selection again drops its pointer from m_selected.
    slotSetMTSelected(nullptr);
}

void ovToolBar_MTProperty::slotSetMTSelected(ovMTBase*)
{
    // The argument is ignored and the manager asked instead, which is why other methods can call
    // this with nullptr just to refresh. A tool selected repeatedly is still connected only once,
    // thanks to the unique connection.
    m_selected = ovCore_ImageManager::instance()->selectedMTs();
    // Queued: the tool is still being destroyed when it says so, and the image's tool list is
    // only up to date once its deletion is done.
    for (ovMTBase* tool : m_selected)
        connect(tool, &QObject::destroyed, this, &ovToolBar_MTProperty::slotHeldToolDeleted,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    if (m_selected.isEmpty())
    {
        // Only the usage, the icon and the geometry are cleared. Colours and pen stay, as they are
        // the style for the next tool drawn.
        tb_usage->setText(tr("MT Usage"));
        tb_icon->setIcon(QIcon());
        setGeometryShown(false);
    }
    else if (m_selected.size() == 1)
    {
        // Filled first and shown afterwards, so the boxes never appear with the numbers of an
        // earlier tool.
        getPropertyFromMT(m_selected.first());
        setGeometryShown(true);
    }
    else
    {
        tb_usage->setText(tr("Multiple Selection"));
        // The boxes show where the first of the selected tools lies, never a tool of another
        // image or one let go: a box typed into moves or sizes these tools only.
        showGeometry(m_selected.first());
        label_statistics->clear();
        setGeometryShown(true);
    }
}

void ovToolBar_MTProperty::slotUpdateItemProperty(ovMTBase* tool)
{
    if (tool)
        getPropertyFromMT(tool);
}

void ovToolBar_MTProperty::showGeometry(ovMTBase* tool)
{
    // The place is the top left corner of the rectangle around the tool's points, while width and
    // height are asked of the tool itself. slotChangeCenterPos measures from the same corner.
    const QRectF r = tool->pointsBoundingRect();
    setPositionBoxes(r.left(), r.top());
    setSizeBoxes(tool->width(), tool->height());
}

void ovToolBar_MTProperty::showStatistics(ovMTBase* tool)
{
    // Starts at zero, so a number that roiStatistics does not fill in reads 0.
    int mn = 0, mx = 0, mean = 0, sd = 0;
    tool->roiStatistics(&mn, &mx, &mean, &sd);
    label_statistics->setText(tr(" Min: %1   Max: %2  Mean: %3  StdDev: %4").arg(mn).arg(mx).arg(mean).arg(sd));
}

void ovToolBar_MTProperty::showEditedTool(QWidget* editing)
{
    // A size typed here resizes about the centre and so moves the corner, and any new geometry
    // covers other pixels: the other boxes and the statistics follow at once. The box being
    // typed in keeps its text, so the typing is not disturbed.
    if (m_selected.size() != 1)
        return;
    ovMTBase* tool = m_selected.first();
    const QRectF r = tool->pointsBoundingRect();
    // Each box is paired with its fresh value so that the one being typed in can be skipped by its
    // pointer. When the edit came from none of the four, all of them are refreshed.
    const QList<QPair<QDoubleSpinBox*, double>> boxes = {
        {spin_x, r.left()}, {spin_y, r.top()}, {spin_w, tool->width()}, {spin_h, tool->height()}};
    for (const auto& box : boxes)
    {
        if (box.first == editing)
            continue;
        // Held for each box in turn, since a changed value would otherwise start another edit from
        // within this one.
        const QSignalBlocker block(box.first);
        box.first->setValue(box.second);
    }
    showStatistics(tool);
}

bool ovToolBar_MTProperty::refusedOnLockedTemplate(const QList<ovMTBase*>& tools)
{
    for (ovMTBase* tool : tools)
    {
        // One tool on a locked template turns the whole edit down. The callers ask before their
        // loop, so the other tools have not changed either.
        if (!tool || !ovTemplateLock::refuse(tool->image()))
            continue;
        // The control still shows the value that was refused. For a single tool its own values are
        // put back, with the signals held so that this does not count as a new edit and get
        // refused again.
        blockControlSignals(true);
        const QSignalBlocker opacity(spin_opacity);
        const QSignalBlocker font(cb_fontSize);
        if (m_selected.size() == 1)
            getPropertyFromMT(m_selected.first());
        blockControlSignals(false);
        return true;
    }
    return false;
}

void ovToolBar_MTProperty::getPropertyFromMT(ovMTBase* tool)
{
    if (!tool)
        return;
    const QString icon = iconFor(tool->typeId());
    tb_icon->setIcon(icon.isEmpty() ? QIcon() : QIcon(icon));
    // A usage without a label falls back to the plain caption, so the button is never blank.
    const QString usage = ovMTUsage::shortLabels(tool->usage()).trimmed();
    tb_usage->setText(usage.isEmpty() ? tr("MT Usage") : usage);
    setFontSize(tool);
    // m_borderColor and m_fillColor take over the tool's colours as well, so the colours saved at
    // the end are those last shown or picked.
    setBorderColorButton(tool->borderColor());
    {
        // Showing the fill must not write the alpha back into the selected tools.
        const QSignalBlocker block(spin_fillColorAlpha);
        setFillColorButton(tool->fillColor());
    }
    // Changes the box but not m_penSize: the width that saveSettings stores is the last one
    // entered or restored.
    setPenSizeBox(tool->penWidth());
    showGeometry(tool);
    showStatistics(tool);
}

void ovToolBar_MTProperty::setFontSize(ovMTBase* tool)
{
    if (!tool)
        return;
    const QSignalBlocker block(cb_fontSize);
    // The list holds whole point sizes as text, hence the search by text.
    const int index = cb_fontSize->findText(QStringLiteral("%1").arg(tool->font().pointSize()),
                                            Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A size that is not in the list selects entry 9, the "10"; the tool's font is not touched.
    cb_fontSize->setCurrentIndex(index >= 0 ? index : 9);
}

void ovToolBar_MTProperty::slotMouseMoved(ovMTBase*, QPointF)
{
    // Follows a drag while the pointer moves. Only place and size are renewed, not the statistics,
    // and with several tools selected nothing is.
    if (m_selected.size() == 1)
        showGeometry(m_selected.first());
}

// --- edits

void ovToolBar_MTProperty::slotChangePenSizeText(const QString& text)
{
    // Keeps the digits and the first point: "1a.5.2" becomes "1.52". No tool changes here; that
    // waits until the entry is confirmed.
    QString kept;
    bool point = false;
    for (const QChar c : text)
    {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            kept.append(c);
        else if (c == QLatin1Char('.') && !point)
        {
            kept.append(c);
            point = true;
        }
    }
    // Exactly 100 is allowed. "100.5" brings the warning and becomes "100".
    if (kept.toDouble() > 100.0)
    {
        if (warningPrompt)
            warningPrompt(tr("Pen size error"), tr("Pen size should be lower than 101"));
        else
            QMessageBox::warning(this, tr("Pen size error"), tr("Pen size should be lower than 101"), QMessageBox::Ok);
        kept = QStringLiteral("100");
    }
    // Written back only when it differs, so that ordinary typing does not lose its place. The
    // blocker keeps the new text from running this slot again.
    if (kept != text)
    {
        const QSignalBlocker block(cb_penSize);
        cb_penSize->setEditText(kept);
    }
}

void ovToolBar_MTProperty::slotChangePenSize()
{
    // Read before removeItem, which changes the text on show. The later steps work with this copy.
    QString text = cb_penSize->currentText();
    // A width typed by hand was inserted at index 0 and is taken out again; otherwise each new
    // width would lengthen the list.
    const int index = cb_penSize->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index == 0 && text != QLatin1String("100"))
        cb_penSize->removeItem(0);
    bool ok = false;
    double value = text.toDouble(&ok);
    // An unreadable text, zero or a negative number counts as 1.
    if (!ok || value <= 0.0)
        value = 1.0;
    m_penSize = value;
    {
        const QSignalBlocker block(cb_penSize);
        // Positive widths below the smallest listed one are raised: 0.005 becomes 0.05. Others are
        // only tidied, "2.50" to "2.5".
        if (m_penSize < 0.01)
        {
            m_penSize = 0.05;
            cb_penSize->setEditText(QStringLiteral("0.05"));
        }
        else
        {
            cb_penSize->setEditText(shortest(m_penSize));
        }
    }
    // The width is remembered before this test, so without a selection the edit still counts for
    // tools drawn later.
    if (m_selected.isEmpty() || refusedOnLockedTemplate(m_selected))
        return;
    for (ovMTBase* tool : qAsConst(m_selected))
        tool->setPenWidth(m_penSize, false);
    // Repainted once after the loop instead of once for each tool.
    ovRibbonHelpers::repaintMainScene();
    ovRibbonHelpers::followTemplate(processingImage());
}

namespace {
bool askColour(QColor& colour)
{
    // Returns true only for a confirmed choice, and the caller's colour is overwritten only then.
    if (ovToolBar_MTProperty::colourPrompt)
        return ovToolBar_MTProperty::colourPrompt(colour);
    const QColor chosen = QColorDialog::getColor(colour, nullptr, QString(), QColorDialog::ShowAlphaChannel);
    // The dialog returns an invalid colour when it is cancelled.
    if (!chosen.isValid())
        return false;
    colour = chosen;
    return true;
}
} // namespace

void ovToolBar_MTProperty::slotChangeBorderColor()
{
    // Asked before the dialog opens, so nobody picks a colour only to have it refused.
    if (refusedOnLockedTemplate(m_selected))
        return;
    // A copy goes to the dialog, so a cancelled choice leaves the member and the button as they
    // were.
    QColor colour = m_borderColor;
    if (!askColour(colour))
        return;
    // The button takes the colour even when no tool is selected, as new tools are drawn with it.
    setBorderColorButton(colour);
    if (m_selected.isEmpty())
        return;
    for (ovMTBase* tool : qAsConst(m_selected))
        tool->setBorderColor(colour, false);
    ovRibbonHelpers::followTemplate(processingImage());
}

void ovToolBar_MTProperty::slotChangeFillColor()
{
    if (refusedOnLockedTemplate(m_selected))
        return;
    QColor colour = m_fillColor;
    if (!askColour(colour))
        return;
    // A fully opaque choice is read as a choice of colour only, and the alpha box keeps its say:
    // opaque red with 40 in the box gives red with alpha 40. Any other alpha is taken as
    // deliberate and goes into the box.
    if (colour.alpha() == 255)
    {
        colour.setAlpha(spin_fillColorAlpha->value());
    }
    else
    {
        m_fillColor.setAlpha(colour.alpha());
        // The signal is not held here. If the value changes, slotchangeFillAlpha first gives the
        // selected tools the old colour with the new alpha, and the steps below then put the new
        // colour on.
        spin_fillColorAlpha->setValue(colour.alpha());
    }
    {
        const QSignalBlocker block(spin_fillColorAlpha);
        // Also sets m_fillColor, which the loop below writes onto the tools. The blocker keeps
        // this from starting an alpha edit.
        setFillColorButton(colour);
    }
    if (m_selected.isEmpty())
        return;
    for (ovMTBase* tool : qAsConst(m_selected))
        tool->setFillColor(m_fillColor, false);
    ovRibbonHelpers::followTemplate(processingImage());
}

void ovToolBar_MTProperty::slotchangeFillAlpha()
{
    if (refusedOnLockedTemplate(m_selected))
        return;
    // Only the alpha changes. The red, green and blue of the last shown or picked fill stay.
    m_fillColor.setAlpha(spin_fillColorAlpha->value());
    {
        const QSignalBlocker block(spin_fillColorAlpha);
        setFillColorButton(m_fillColor);
    }
    if (m_selected.isEmpty())
        return;
    for (ovMTBase* tool : qAsConst(m_selected))
        tool->setFillColor(m_fillColor, false);
    ovRibbonHelpers::repaintMainScene();
    ovRibbonHelpers::followTemplate(processingImage());
}

void ovToolBar_MTProperty::slotChangePenStyle()
{
    // With nothing selected the choice still stands in the box, where the style source reads it
    // for new tools.
    if (m_selected.isEmpty() || refusedOnLockedTemplate(m_selected))
        return;
    for (ovMTBase* tool : qAsConst(m_selected))
        tool->setPenStyle(cb_penStyle->currentIndex(), false);
    ovRibbonHelpers::repaintMainScene();
    ovRibbonHelpers::followTemplate(processingImage());
}

void ovToolBar_MTProperty::slotChangeOpacity()
{
    if (m_selected.isEmpty() || refusedOnLockedTemplate(m_selected))
        return;
    // Percent to a fraction: 70 in the box gives the tools 0.7.
    for (ovMTBase* tool : qAsConst(m_selected))
        tool->setOpacity(spin_opacity->value() / 100.0);
    ovRibbonHelpers::followTemplate(processingImage());
}

QList<ovMTBase*> ovToolBar_MTProperty::shownSelection() const
{
    // Only tools of the image worked on take an edit of their place or size.
    const ovImage* shown = ovCore_ImageManager::instance()->processingImage();
    // Leaves m_selected as it is: tools of another image stay selected and are only passed over by
    // this edit.
    QList<ovMTBase*> tools;
    for (ovMTBase* tool : m_selected)
        if (tool->image() == shown)
            tools.append(tool);
    return tools;
}

void ovToolBar_MTProperty::slotChangeCenterPos()
{
    const QList<ovMTBase*> tools = shownSelection();
    if (tools.isEmpty() || refusedOnLockedTemplate(tools))
        return;
    // Only the coordinate typed changes: each tool keeps its own other coordinate to the last
    // digit (the box shows it rounded, and a tool of several selected lies elsewhere).
    const QObject* box = sender();
    // Typing in spin_x makes x true and y false, and the other way round for spin_y. Any other
    // sender sets both.
    const bool x = box != spin_y;
    const bool y = box != spin_x;
    for (ovMTBase* tool : tools)
    {
        // The tool has its corner in two coordinate systems: the one the boxes show and that of
        // its parent, in which it is moved. Only the difference is carried over. With 100 shown,
        // 110 typed and 98.5 in the parent, the tool goes to 98.5 + 10 = 108.5. With several tools
        // selected, each one's corner ends on the typed coordinate.
        const QPointF shownCorner = tool->pointsBoundingRect().topLeft();
        QPointF corner = tool->pointsRectInParent().topLeft();
        if (x)
            corner.rx() += spin_x->value() - shownCorner.x();
        if (y)
            corner.ry() += spin_y->value() - shownCorner.y();
        tool->moveTopLeftTo(corner);
    }
    // A robot moved here learns where it now lies, as a dragged one does.
    ovbTemplateLearning::relearn(tools);
    showEditedTool(qobject_cast<QWidget*>(sender()));
    ovRibbonHelpers::followTemplate(processingImage());
}

void ovToolBar_MTProperty::slotChangeSize()
{
    const QList<ovMTBase*> tools = shownSelection();
    if (tools.isEmpty() || refusedOnLockedTemplate(tools))
        return;
    // Only the dimension whose box was edited is written. The other box shows a rounded number,
    // which would change the tool if it were written too.
    const QString name = sender() ? sender()->objectName() : QString();
    for (ovMTBase* tool : tools)
    {
        if (name == QLatin1String("spin_w"))
            tool->setWidth(spin_w->value());
        else if (name == QLatin1String("spin_h"))
            tool->setHeight(spin_h->value());
        tool->update();
    }
    // After the loop, so that learning sees the final size of all the tools.
    ovbTemplateLearning::relearn(tools);
    showEditedTool(qobject_cast<QWidget*>(sender()));
    ovRibbonHelpers::followTemplate(processingImage());
}

void ovToolBar_MTProperty::slotChangeFontSize()
{
    if (!processingImage())
        return;
    // Takes the selection fresh from the manager and not from m_selected.
    const QList<ovMTBase*> tools = ovCore_ImageManager::instance()->selectedMTs();
    if (refusedOnLockedTemplate(tools))
        return;
    const int n = cb_fontSize->currentText().toInt();
    for (ovMTBase* tool : tools)
    {
        tool->setInfoFontSize(n, false);
        // The voids found in a tool carry font sizes of their own and have to be set along with
        // it, or their labels would keep the old size.
        for (ovVoid* v : tool->voids())
            v->setFontSize(n);
        tool->update();
    }
    ovRibbonHelpers::repaintMainScene();
    ovRibbonHelpers::followTemplate(processingImage());
}

void ovToolBar_MTProperty::slotShowMTUsage()
{
    ovCore_DisplayFramework::instance()->setDockPanelVisible(QStringLiteral("ovDock_MTUsage"), true);
}

// --- settings

void ovToolBar_MTProperty::saveSettings()
{
    // Called by the destructor, so the style is written once, at the end of the bar's life. The
    // keys and the forms of their values must match restoreSettings.
    ovSettings* s = ovSettings::instance();
    s->setValue(QStringLiteral("REM_ToolbarMTProperty"), true);
    // The alpha is part of the text, so a clear border or fill comes back clear.
    s->setValue(QStringLiteral("REM_TBMTP_BorderColor"), colourText(m_borderColor));
    s->setValue(QStringLiteral("REM_TBMTP_FillColor"), colourText(m_fillColor));
    s->setValue(QStringLiteral("REM_TBMTP_PenSize"), m_penSize);
    s->setValue(QStringLiteral("REM_TBMTP_PenStyle"), cb_penStyle->currentIndex());
    s->setValue(QStringLiteral("REM_TBMTP_Opacity"), spin_opacity->value());
}

void ovToolBar_MTProperty::restoreSettings()
{
    ovSettings* s = ovSettings::instance();
    // A text that does not have four parts gives the default border.
    setBorderColorButton(colourFrom(
        s->value(QStringLiteral("REM_TBMTP_BorderColor"), QStringLiteral("0_128_0_255")).toString(), kDefaultBorder));
    {
        // The connections already exist at this point, and a changed alpha would run
        // slotchangeFillAlpha.
        const QSignalBlocker block(spin_fillColorAlpha);
        setFillColorButton(colourFrom(
            s->value(QStringLiteral("REM_TBMTP_FillColor"), colourText(kDefaultFill)).toString(), kDefaultFill));
    }
    double pen = s->value(QStringLiteral("REM_TBMTP_PenSize"), 1.0).toDouble();
    // Zero, negative and vanishingly small widths would draw no usable line and are replaced by 1.
    if (pen <= 0.005)
        pen = 1.0;
    m_penSize = pen;
    setPenSizeBox(pen);
    int style = s->value(QStringLiteral("REM_TBMTP_PenStyle"), 1).toInt();
    // Entry 0 is NoPen, with which new tools would have no outline. A bar left on it starts again
    // with entry 1, SolidLine.
    if (style < 1)
        style = 1;
    // Both blockers last to the end of the method, so the remembered opacity is only shown and not
    // written onto tools.
    const QSignalBlocker b1(cb_penStyle), b2(spin_opacity);
    // An index past the list is held to the last entry, 5 with the six styles of setupUi.
    cb_penStyle->setCurrentIndex(qMin(style, cb_penStyle->count() - 1));
    int opacity = s->value(QStringLiteral("REM_TBMTP_Opacity"), 100).toInt();
    // A remembered 0 would make edited tools invisible, so it comes back as 100, while 1 is kept.
    if (opacity < 1)
        opacity = 100;
    spin_opacity->setValue(opacity);
}
