/*
 * Shows void results as a chart beside a text report. User actions and image manager signals lead
 * to slotUpdate(), which empties the plot, draws the one chart whose radio button is checked and
 * then refills the text. The charts of a single image take their tools from countedTools(), which
 * reads the image of the active view; the batch charts go through all images that use one template
 * and compare one ROI. The template and ROI of the batch are kept as dynamic properties on the
 * dock. Throughout, measure 0 means area and 1 means diameter.
 */
#include "database/voidplot/ovDock_VoidPlotting.h"

#include "core/ovCore_ImageManager.h"
#include "database/imaging/ovVoidStatistics.h"
#include "database/voidplot/ovDialog_getTemplateAndROI.h"
#include "image/ovImage.h"
#include "image/ovVoid.h"
#include "mtbase/ovMTBase.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <qcustomplot.h>

namespace {

// Names of the dynamic properties that hold the batch choice. slotSetStatisticsByTemplate() and
// slotMTSelectionChanged() write them and slotUpdate() reads them, so the choice outlives the
// dialog it came from.
const char* const kTemplateName = "TemplateName";
const char* const kTemplateRoiId = "TemplateROIID";

// Automatic tick positions with a fixed number of sub-ticks between them.
class SubTicker : public QCPAxisTicker
{
public:
    explicit SubTicker(int subTicks) : m_subTicks(subTicks) {}

protected:
    // QCPAxisTicker passes the tick step here and would choose a count to suit it; ignoring the
    // step keeps the count the same at any zoom.
    int getSubTickCount(double) override { return m_subTicks; }

private:
    int m_subTicks;
};

QPen styledPen(const QColor& colour, double width, Qt::PenStyle style)
{
    return QPen(QBrush(colour), width, style, Qt::SquareCap, Qt::BevelJoin);
}

// The ratio a tool carries for the measure. Void inspection names the diameter ratio
// "DefectVoidDiaRatio"; results kept under the older spelling are read as well.
double ratioOf(const ovMTBase* tool, int measure)
{
    if (measure == 0)
        return tool->property("DefectTotalRatio").toDouble();
    // isValid() tells a property that was never set from one that holds 0, so a stored 0 is used
    // and does not fall through to the other spelling. With neither property set the result is
    // 0.0.
    const QVariant ratio = tool->property("DefectVoidDiaRatio");
    return ratio.isValid() ? ratio.toDouble() : tool->property("DefecVoidDiaRatio").toDouble();
}

// Gives the sizes as the voids report them. The charts plot these values unchanged, while
// showImageStatistics() converts its figures with the image's calibration, so the numbers of the
// two can differ. A tool without voids gives an empty list.
std::vector<double> voidSizes(const ovMTBase* tool, int measure)
{
    std::vector<double> sizes;
    for (const ovVoid* v : tool->voids())
        if (v)
            sizes.push_back(measure == 0 ? v->area() : v->diameter());
    return sizes;
}

void setFixedTicks(QCPAxis* axis, const QVector<double>& ticks, const QVector<QString>& labels, int subTicks)
{
    // Positions and labels are paired by index, so both lists must have the same length. The
    // ticker stays on the axis until another one is set, also after the plot is cleared.
    QSharedPointer<QCPAxisTickerText> ticker(new QCPAxisTickerText);
    ticker->setTicks(ticks, labels);
    ticker->setSubTickCount(subTicks);
    axis->setTicker(ticker);
}

void setRatioTicks(QCPAxis* axis, int measure, int subTicks)
{
    QVector<double> ticks;
    QVector<QString> labels;
    for (double t : ovVoidStatistics::ratioTicks(measure == 0 ? 1.1 : 2.5))
    {
        ticks << t;
        // Only the first "%1" is a placeholder, the last "%" is printed: a tick at 0.5 reads
        // "50%". The 'g' format keeps six digits, which hides rounding tails such as 0.07 * 100 =
        // 7.000000000000001, shown as "7%".
        labels << QStringLiteral("%1%").arg(QString::number(t * 100, 'g'));
    }
    setFixedTicks(axis, ticks, labels, subTicks);
}

// The VOID INSPECTION tab marks its images void-inspected, the board inspection marks them
// inspected; both leave void results on the ROIs.
bool hasResults(const ovImage* image)
{
    // A null image counts as one without results, so callers can pass on currentImage() unchecked.
    return image && (image->isInspected() || image->isVoidInspected());
}

const QString kRule = QStringLiteral(
    "<font color=\"green\">------------------------------------------------------------------------</font>");

} // namespace

ovDock_VoidPlotting::ovDock_VoidPlotting(QWidget* parent) : ovDockBase(parent)
{
    // Must run first: the plot below goes into frame_2 and plotLayout, which it creates.
    setupUi();
    setObjectName(tr("VoidPlotting"));
    m_plot = new QCustomPlot(frame_2);
    m_plot->setObjectName(QStringLiteral("voidPlot"));
    plotLayout->addWidget(m_plot);
    applyChartLook();

    // clicked is sent for the user's clicks and not for setChecked(), so the initial state set in
    // setupUi() draws nothing. It also comes only from the button clicked, whereas toggled would
    // come from the button switched off as well and redraw twice.
    for (QRadioButton* rb : {rb_plotVoidAreaRatio, rb_plotVoidAreaStat, rb_plotVoidDiaRatio, rb_plotVoidDiaStat,
                             rb_plotVoidArea, rb_plotVoidDia})
        connect(rb, &QRadioButton::clicked, this, &ovDock_VoidPlotting::slotUpdate);
    // Clicking a radio button that is already checked sends clicked again, so the user can reopen
    // the chooser for another template this way.
    for (QRadioButton* rb : {rb_plotVoidAreaRatioByTemplate, rb_plotVoidDiaRatioByTemplate})
        connect(rb, &QRadioButton::clicked, this, &ovDock_VoidPlotting::slotSetStatisticsByTemplate);
    connect(cb_legend, &QCheckBox::clicked, this, &ovDock_VoidPlotting::slotUpdate);
    connect(cb_selectedROI, &QCheckBox::clicked, this, &ovDock_VoidPlotting::slotUpdate);
    connect(cb_autoUpdate, &QCheckBox::clicked, this, &ovDock_VoidPlotting::slotAutoUpdate);
    connect(btn_update, &QPushButton::clicked, this, &ovDock_VoidPlotting::slotUpdate);

    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    connect(manager, &ovCore_ImageManager::sigSetProcessingImage, this, &ovDock_VoidPlotting::slotSetProcessingImage);
    connect(manager, &ovCore_ImageManager::sigMTSelected, this, &ovDock_VoidPlotting::slotMTSelectionChanged);

    textEdit->setStyleSheet(
        QStringLiteral("QTextEdit{background-color:rgb(48,48,48);color:rgb(196,196,196);border:1px solid #404040 ;}"));
    textEdit->setReadOnly(true);
    // The check box starts checked without a click, so the connection that belongs to that state
    // is made here.
    slotAutoUpdate();
}

ovDock_VoidPlotting::~ovDock_VoidPlotting() = default;

namespace {
// Scrolls the plot's choices up and down only: as wide as they are (in the language shown) with
// the vertical bar beside them, and low enough for the dock under the view.
class ChoicesArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    // The width is the least the contents need plus the vertical bar: contents of 220 and a bar of
    // 16 ask for 236. Without the bar's share it would cover the ends of the texts, as the
    // horizontal bar is switched off. The height is the small minimum of a plain scroll area,
    // which lets the dock become low.
    QSize minimumSizeHint() const override
    {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const int width = widget() ? widget()->minimumSizeHint().width() : 0;
        return QSize(width + bar, QScrollArea::minimumSizeHint().height());
    }
    // Asks for the full height of the contents, so that with enough room nothing has to scroll.
    QSize sizeHint() const override
    {
        const QSize wanted = widget() ? widget()->sizeHint() : QSize();
        return QSize(minimumSizeHint().width(), wanted.height());
    }
};
} // namespace

// Builds three parts from left to right: the frame for the plot, the column of choices with the
// Update button, and the report. The frame for the plot stays empty here; the constructor puts the
// plot in.
void ovDock_VoidPlotting::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovDock_VoidPlotting"));
    resize(1006, 408);
    dockWidgetContents = new QWidget();
    dockWidgetContents->setObjectName(QStringLiteral("dockWidgetContents"));
    auto* horizontalLayout = new QHBoxLayout(dockWidgetContents);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 4, 0);

    frame_2 = new QFrame(dockWidgetContents);
    frame_2->setObjectName(QStringLiteral("frame_2"));
    QSizePolicy expanding(QSizePolicy::Expanding, QSizePolicy::Preferred);
    expanding.setHorizontalStretch(0);
    expanding.setVerticalStretch(0);
    frame_2->setSizePolicy(expanding);
    frame_2->setFrameShape(QFrame::StyledPanel);
    frame_2->setFrameShadow(QFrame::Raised);
    plotLayout = new QHBoxLayout(frame_2);
    plotLayout->setObjectName(QStringLiteral("plotLayout"));
    plotLayout->setSpacing(0);
    plotLayout->setContentsMargins(0, 0, 0, 0);
    horizontalLayout->addWidget(frame_2);

    frame = new QFrame(dockWidgetContents);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* verticalLayout_2 = new QVBoxLayout(frame);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));

    groupBox = new QGroupBox(frame);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* gridLayout = new QGridLayout(groupBox);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // All radio buttons get groupBox as their parent. Qt makes radio buttons with the same parent
    // exclusive, and slotUpdate() depends on that: its chain of tests expects one checked button
    // across all three sections.
    auto radio = [this](const char* name) {
        auto* rb = new QRadioButton(groupBox);
        rb->setObjectName(QString::fromLatin1(name));
        return rb;
    };
    auto hline = [this](const char* name) {
        auto* l = new QFrame(groupBox);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameShape(QFrame::HLine);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };
    rb_plotVoidAreaRatio = radio("rb_plotVoidAreaRatio");
    // Decides the first chart drawn, since the dock's first update may come without any click on a
    // radio button.
    rb_plotVoidAreaRatio->setChecked(true);
    gridLayout->addWidget(rb_plotVoidAreaRatio, 0, 0);
    rb_plotVoidAreaStat = radio("rb_plotVoidAreaStat");
    gridLayout->addWidget(rb_plotVoidAreaStat, 1, 0);
    rb_plotVoidDiaRatio = radio("rb_plotVoidDiaRatio");
    gridLayout->addWidget(rb_plotVoidDiaRatio, 2, 0);
    rb_plotVoidDiaStat = radio("rb_plotVoidDiaStat");
    gridLayout->addWidget(rb_plotVoidDiaStat, 3, 0);
    line = hline("line");
    gridLayout->addWidget(line, 5, 0);
    rb_plotVoidArea = radio("rb_plotVoidArea");
    gridLayout->addWidget(rb_plotVoidArea, 6, 0);
    rb_plotVoidDia = radio("rb_plotVoidDia");
    gridLayout->addWidget(rb_plotVoidDia, 7, 0);
    line_2 = hline("line_2");
    // The row numbers have gaps, which do not show: QGridLayout gives no height to rows without
    // contents.
    gridLayout->addWidget(line_2, 14, 0);
    rb_plotVoidAreaRatioByTemplate = radio("rb_plotVoidAreaRatioByTemplate");
    gridLayout->addWidget(rb_plotVoidAreaRatioByTemplate, 15, 0);
    rb_plotVoidDiaRatioByTemplate = radio("rb_plotVoidDiaRatioByTemplate");
    gridLayout->addWidget(rb_plotVoidDiaRatioByTemplate, 16, 0);
    verticalLayout_2->addWidget(groupBox);

    groupBox_2 = new QGroupBox(frame);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    auto* verticalLayout_3 = new QVBoxLayout(groupBox_2);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    auto check = [this, verticalLayout_3](const char* name, bool on) {
        auto* cb = new QCheckBox(groupBox_2);
        cb->setObjectName(QString::fromLatin1(name));
        cb->setChecked(on);
        verticalLayout_3->addWidget(cb);
        return cb;
    };
    cb_legend = check("cb_legend", true);
    cb_selectedROI = check("cb_selectedROI", false);
    cb_autoUpdate = check("cb_autoUpdate", true);
    verticalLayout_2->addWidget(groupBox_2);

    verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The choices scroll where the dock is low (the longer texts of other languages at the
    // bottom of a 1600x900 screen), and Update stays in sight below them: as one column they
    // made the dock taller than the room under the view.
    auto* column = new QWidget(dockWidgetContents);
    column->setObjectName(QStringLiteral("column"));
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 4);
    columnLayout->setSpacing(4);
    auto* choices = new ChoicesArea(column);
    choices->setObjectName(QStringLiteral("scrollArea_choices"));
    choices->setFrameShape(QFrame::NoFrame);
    // Lets the frame follow the width of the visible area. Together with the width asked for by
    // ChoicesArea this is what makes scrolling sideways unnecessary.
    choices->setWidgetResizable(true);
    choices->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Called after the frame has its layout, as QScrollArea requires for the contents to be shown.
    // The scroll area takes ownership, so the parent given to the frame at its creation is
    // replaced.
    choices->setWidget(frame);
    columnLayout->addWidget(choices);
    btn_update = new QPushButton(column);
    btn_update->setObjectName(QStringLiteral("btn_update"));
    columnLayout->addWidget(btn_update);
    horizontalLayout->addWidget(column);

    textEdit = new QTextEdit(dockWidgetContents);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    horizontalLayout->addWidget(textEdit);

    setWidget(dockWidgetContents);
    retranslateUi();
}

void ovDock_VoidPlotting::retranslateUi()
{
    setWindowTitle(tr("Void Plotting"));
    groupBox->setTitle(tr("Plottings"));
    rb_plotVoidAreaRatio->setText(tr("Void Area Ratio (ROI)"));
    rb_plotVoidAreaStat->setText(tr("Void Area Box Plot (ROI)"));
    rb_plotVoidDiaRatio->setText(tr("Void Diameter Ratio (ROI)"));
    rb_plotVoidDiaStat->setText(tr("Void Diameter Box Plot (ROI)"));
    rb_plotVoidArea->setText(tr("Total Void Area (Image)"));
    rb_plotVoidDia->setText(tr("Total Void Diameter (Image)"));
    rb_plotVoidAreaRatioByTemplate->setText(tr("Void Area Ratio (Batch)"));
    rb_plotVoidDiaRatioByTemplate->setText(tr("Void Diameter Ratio (Batch)"));
    groupBox_2->setTitle(tr("View"));
    cb_legend->setText(tr("Show Legend"));
    cb_selectedROI->setText(tr("Show Only Selected ROIs"));
    cb_autoUpdate->setText(tr("Auto Update After Inspection"));
    btn_update->setText(tr("Update"));
}

// The test of groupBox keeps a language change that arrives before setupUi() away from
// retranslateUi(), which uses the widgets unchecked. Only the controls are translated at once;
// chart labels and the report take the new language with the next slotUpdate().
void ovDock_VoidPlotting::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && groupBox)
        retranslateUi();
    ovDockBase::changeEvent(event);
}

// Needed once only, because resetPlot() removes the plotted data and leaves the pens and colours
// of the axes alone. It covers the bottom and left axes, the two that the charts use.
void ovDock_VoidPlotting::applyChartLook()
{
    const QColor light(200, 200, 200);
    m_plot->setBackground(QBrush(QColor(48, 48, 48)));
    for (QCPAxis* axis : {m_plot->xAxis, m_plot->yAxis})
    {
        axis->setBasePen(QPen(light));
        axis->setTickPen(QPen(light));
        axis->setSubTickPen(QPen(light));
        axis->setTickLabelColor(light);
        axis->setLabelColor(light);
    }
}

// The base class goes first because slotUpdate() asks isVisible(). Showing the dock therefore
// draws what was skipped while it was hidden, and hiding it makes slotUpdate() return at once.
void ovDock_VoidPlotting::setVisible(bool visible)
{
    ovDockBase::setVisible(visible);
    slotUpdate();
}

ovImage* ovDock_VoidPlotting::currentImage()
{
    // Asked anew at each call and not kept, so a chart follows the active view. Null when no view
    // is active; it may also be null when the view has no image.
    ovGraphicsView* view = ovCore_DisplayFramework::instance()->activeView();
    return view ? view->image() : nullptr;
}

QList<ovMTBase*> ovDock_VoidPlotting::countedTools(bool onlySelected) const
{
    QList<ovMTBase*> counted;
    ovImage* image = currentImage();
    if (!hasResults(image))
        return counted;
    QList<ovMTBase*> tools = image->measurementTools();
    // Null entries must go before the sort, whose comparison uses both pointers unchecked.
    tools.removeAll(nullptr);
    // Sets the order of the bars and boxes. A stable sort keeps tools with equal ids in the
    // image's own order, so repeated updates show them alike.
    std::stable_sort(tools.begin(), tools.end(), [](ovMTBase* a, ovMTBase* b) { return a->id() < b->id(); });
    for (ovMTBase* tool : tools)
    {
        if (onlySelected && !tool->isSelected())
            continue;
        // An image with results may still hold tools that were not inspected; only those with this
        // flag reach the charts.
        if (!tool->property("IsInspect").toBool())
            continue;
        counted << tool;
    }
    return counted;
}

void ovDock_VoidPlotting::slotUpdate()
{
    if (!isVisible())
        return;
    // Runs before any plot function, since these return early when there is nothing to draw; the
    // chart is then empty instead of showing the previous data.
    resetPlot();
    const bool onlySelected = cb_selectedROI->isChecked();
    bool batch = false;
    if (rb_plotVoidArea->isChecked())
        plotVoidDistribution(onlySelected, 0);
    else if (rb_plotVoidDia->isChecked())
        plotVoidDistribution(onlySelected, 1);
    else if (rb_plotVoidAreaRatio->isChecked())
        plotVoidRatio(0);
    else if (rb_plotVoidDiaRatio->isChecked())
        plotVoidRatio(1);
    else if (rb_plotVoidAreaStat->isChecked())
        plotVoidStatistics(onlySelected, 0);
    else if (rb_plotVoidDiaStat->isChecked())
        plotVoidStatistics(onlySelected, 1);
    else if (rb_plotVoidAreaRatioByTemplate->isChecked() || rb_plotVoidDiaRatioByTemplate->isChecked())
    {
        // The batch writes its own heading into the report, so showImageStatistics(), which clears
        // the text first, must be skipped. The heading appears even when no image matches and the
        // chart stays empty.
        batch = true;
        const int measure = rb_plotVoidAreaRatioByTemplate->isChecked() ? 0 : 1;
        textEdit->clear();
        const int roiId = property(kTemplateRoiId).toInt();
        const QString name = property(kTemplateName).toString();
        // Both values go into one arg() call, which replaces the markers in a single pass. A
        // template name that contains "%2" is therefore printed as it is and not filled with the
        // ROI id.
        textEdit->append(QStringLiteral("<h2>") +
                         tr("Template = %1, ROI = %2").arg(name.toHtmlEscaped(), QString::number(roiId)) +
                         QStringLiteral("</h2>"));
        plotVoidRatioByTemplate(name, roiId, measure);
    }
    if (!batch)
        showImageStatistics();
}

void ovDock_VoidPlotting::slotAutoUpdate()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // The unique connection keeps a second call with the box still checked from connecting twice,
    // which would redraw twice for each inspected image.
    if (cb_autoUpdate->isChecked())
        connect(manager, &ovCore_ImageManager::sigImageInspected, this, &ovDock_VoidPlotting::slotUpdate,
                Qt::UniqueConnection);
    else
        disconnect(manager, &ovCore_ImageManager::sigImageInspected, this, &ovDock_VoidPlotting::slotUpdate);
}

void ovDock_VoidPlotting::slotSetProcessingImage(ovImage* image)
{
    // The image passed in is not used because the charts read the image of the active view.
    Q_UNUSED(image);
    if (cb_autoUpdate->isChecked())
        slotUpdate();
}

// Lets the user change the batch choice by selecting a tool in an image. Anything but exactly one
// selected tool leaves the choice as it is, and the chart is redrawn in either case.
void ovDock_VoidPlotting::slotMTSelectionChanged()
{
    if (!rb_plotVoidAreaRatioByTemplate->isChecked() && !rb_plotVoidDiaRatioByTemplate->isChecked())
        return;
    const QList<ovMTBase*> selected = ovCore_ImageManager::instance()->selectedMTs();
    if (selected.size() == 1 && selected.first())
    {
        ovMTBase* tool = selected.first();
        if (ovImage* image = tool->image())
        {
            // A tool on a template sets both the name and the ROI. A tool on another image sets
            // only the ROI, and only if that image uses the chosen template: with "A" and ROI 3
            // chosen, selecting ROI 5 on an image that uses "A" shows ROI 5 of "A", while one on
            // an image that uses "B" changes nothing.
            if (image->isTemplate())
            {
                setProperty(kTemplateName, image->name());
                setProperty(kTemplateRoiId, tool->id());
            }
            else if (image->templateState().usingTemplate == property(kTemplateName).toString())
                setProperty(kTemplateRoiId, tool->id());
        }
    }
    slotUpdate();
}

void ovDock_VoidPlotting::slotSetStatisticsByTemplate()
{
    // Made anew for each call, so it lists the templates present at that moment. Cancel keeps the
    // stored choice and the drawn chart, though the clicked radio button is already checked.
    ovDialog_getTemplateAndROI chooser;
    if (chooser.exec() != QDialog::Accepted)
        return;
    setProperty(kTemplateName, chooser.templateName());
    setProperty(kTemplateRoiId, chooser.roiId());
    slotUpdate();
}

// Clearing the plottables deletes them and their legend entries; the plot owns what is created on
// its axes. The axes keep their last ticker, label and range, so each plot function sets these for
// both axes itself. That also undoes a drag or zoom by the user whenever a chart is drawn.
void ovDock_VoidPlotting::resetPlot()
{
    m_plot->clearGraphs();
    m_plot->clearPlottables();
    m_plot->legend->setVisible(cb_legend->isChecked());
    m_plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    m_plot->replot();
}

void ovDock_VoidPlotting::plotVoidRatio(int measure)
{
    const QList<ovMTBase*> tools = countedTools(cb_selectedROI->isChecked());
    if (tools.isEmpty())
        return;
    QVector<double> ticks, voidValues, restValues;
    QVector<QString> labels;
    for (int k = 0; k < tools.size(); ++k)
    {
        const double r = ratioOf(tools[k], measure);
        voidValues << r;
        restValues << 1.0 - r;
        // Bars stand at the index and not at the id, with the id as label. ROIs 2, 7 and 40 are
        // therefore drawn side by side at 0, 1 and 2, and two tools with the same id still get a
        // bar each.
        ticks << k;
        labels << QString::number(tools[k]->id());
    }
    const QString word = measure == 0 ? tr("Area") : tr("Diameter");
    QCPBars* rest = nullptr;
    if (measure == 0)
    {
        // Created before the void bars, so its entry comes first in the legend. Only area gets
        // this second part, where void and rest add up to the whole.
        rest = new QCPBars(m_plot->xAxis, m_plot->yAxis);
        rest->setName(tr("Non-Voids %1 Ratio").arg(word));
        rest->setBrush(QColor(0, 255, 0, 128));
        rest->setPen(styledPen(Qt::green, 1, Qt::SolidLine));
    }
    auto* voids = new QCPBars(m_plot->xAxis, m_plot->yAxis);
    voids->setName(tr("Voids %1 Ratio").arg(word));
    voids->setBrush(QColor(255, 0, 0, 128));
    voids->setPen(styledPen(Qt::red, 1, Qt::SolidLine));
    if (rest)
    {
        // Stacks the rest on top of the void bars, so each column ends at 1: a ratio of 0.25 gives
        // red from 0 to 0.25 and green of height 0.75 above it. Without this both would start at 0
        // and overlap.
        rest->moveAbove(voids);
        rest->setData(ticks, restValues);
    }
    voids->setData(ticks, voidValues);

    QCPAxis* x = m_plot->xAxis;
    x->setLabel(QStringLiteral("ROI ID"));
    setFixedTicks(x, ticks, labels, 0);
    x->setTickLength(0, 4);
    // Three ROIs at 0, 1 and 2 give a range from -1 to 5, which leaves one step free on the left
    // and three on the right.
    x->setRange(-1, ticks.size() + 2);
    QCPAxis* y = m_plot->yAxis;
    setRatioTicks(y, measure, 2);
    y->setLabel(measure == 0 ? tr("Void Area Ratio") : tr("Void Diameter Ratio"));
    y->setRange(0, 1.1);
    m_plot->replot();
}

void ovDock_VoidPlotting::plotVoidStatistics(bool onlySelected, int measure)
{
    const QList<ovMTBase*> tools = countedTools(onlySelected);
    if (tools.isEmpty())
        return;
    QVector<double> ticks;
    QVector<QString> labels;
    double overallMaximum = 0.0;
    for (int i = 0; i < tools.size(); ++i)
    {
        const std::vector<double> sizes = voidSizes(tools[i], measure);
        const ovVoidStatistics::Box b = ovVoidStatistics::boxOf(sizes);
        // Takes b.largest and not b.maximum, since b.maximum is only the end of the whisker and
        // outliers are handed over separately. ROIs without voids still get a place on the axis
        // but do not affect the range.
        if (!sizes.empty())
            overallMaximum = std::max(overallMaximum, b.largest);
        auto* box = new QCPStatisticalBox(m_plot->xAxis, m_plot->yAxis);
        box->addData(i, b.minimum, b.lowerQuartile, b.median, b.upperQuartile, b.maximum,
                     QVector<double>(b.outliers.begin(), b.outliers.end()));
        box->setBrush(QColor(0, 255, 0, 128));
        box->setPen(QPen(Qt::green));
        box->setMedianPen(styledPen(Qt::darkRed, 2, Qt::SolidLine));
        box->setOutlierStyle(QCPScatterStyle(QCPScatterStyle::ssPlusCircle, QPen(Qt::red), QBrush(Qt::red), 6));
        box->setWhiskerPen(styledPen(Qt::yellow, 0.5, Qt::DashLine));
        box->setWhiskerBarPen(QPen(Qt::yellow));
        box->setName(tr("ROI %1").arg(tools[i]->id()));
        ticks << i;
        labels << QString::number(tools[i]->id());
    }
    QCPAxis* x = m_plot->xAxis;
    x->setLabel(QStringLiteral("ROI ID"));
    setFixedTicks(x, ticks, labels, 0);
    x->setTickLength(0, 4);
    x->setRange(-1, ticks.size() + 2);
    QCPAxis* y = m_plot->yAxis;
    y->setLabel(measure == 0 ? tr("Void Area Statistics") : tr("Void Diameter Statistics"));
    // Replaces the percent ticks that a ratio chart may have left on this axis.
    y->setTicker(QSharedPointer<QCPAxisTicker>(new SubTicker(2)));
    // Starts below zero so that a box or whisker at 0 stays clear of the axis line.
    y->setRange(-5, overallMaximum);
    // Each ROI is a plottable of its own with its own entry, so 40 ROIs would fill the legend with
    // 40 lines. This overrules the check box for this chart; resetPlot() applies the check box
    // again at the next update.
    m_plot->legend->setVisible(false);
    m_plot->replot();
}

// Draws one histogram over the voids of all counted tools together: how many voids fall into each
// size class, not split by ROI.
void ovDock_VoidPlotting::plotVoidDistribution(bool onlySelected, int measure)
{
    std::vector<double> sizes;
    for (ovMTBase* tool : countedTools(onlySelected))
    {
        const std::vector<double> own = voidSizes(tool, measure);
        sizes.insert(sizes.end(), own.begin(), own.end());
    }
    const ovVoidStatistics::Histogram h = ovVoidStatistics::histogramOf(sizes);
    if (h.empty())
        return;
    // The ratio and box charts leave text tickers with ROI ids or percentages on the axes. Fresh
    // automatic tickers are needed, or the histogram would be labelled with those.
    m_plot->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    m_plot->yAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    auto* bars = new QCPBars(m_plot->xAxis, m_plot->yAxis);
    bars->setName(tr("Void Count"));
    bars->setPen(QPen(Qt::green));
    // The last argument tells QCustomPlot that the centres are already in ascending order, so it
    // does not sort them; the histogram has to deliver them that way.
    bars->setData(QVector<double>(h.centres.begin(), h.centres.end()),
                  QVector<double>(h.counts.begin(), h.counts.end()), true);
    bars->setSelectable(QCP::stWhole);
    // The width is in axis units by default, so the bars grow and shrink with the classes when the
    // user zooms.
    bars->setWidth(h.width);
    bars->selectionDecorator()->setPen(QPen(Qt::yellow));
    bars->setBrush(QColor(0, 255, 0, 128));
    m_plot->xAxis->setLabel(measure == 0 ? tr("Void Area Distribution") : tr("Void Diameter Distribution"));
    m_plot->yAxis->setLabel(tr("Void Count"));
    m_plot->xAxis->setRange(h.xLow, h.xHigh);
    m_plot->yAxis->setRange(h.yLow, h.yHigh);
    m_plot->replot();
}

// Compares one ROI across images: each image with results that uses the template adds one bar for
// each of its tools with this id. An image without such a tool adds none, so the bars stay side by
// side without gaps. Selection and the active view play no part here.
void ovDock_VoidPlotting::plotVoidRatioByTemplate(const QString& templateName, int roiId, int measure)
{
    QVector<double> ticks, values;
    QVector<QString> labels;
    double maximum = 0.0;
    for (ovImage* image : ovCore_ImageManager::instance()->allImages())
    {
        if (!hasResults(image) || image->templateState().usingTemplate != templateName)
            continue;
        for (ovMTBase* tool : image->measurementTools())
        {
            if (!tool || tool->id() != roiId)
                continue;
            const double value = ratioOf(tool, measure);
            // The current size serves as the next index, giving 0, 1, 2 and so on, in step with
            // the values and labels added below.
            ticks << ticks.size();
            values << value;
            labels << image->name();
            maximum = std::max(maximum, value);
        }
    }
    if (ticks.isEmpty())
        return;
    const QString word = measure == 0 ? tr("Area") : tr("Diameter");
    auto* bars = new QCPBars(m_plot->xAxis, m_plot->yAxis);
    bars->setName(tr("Voids %1 Ratio").arg(word));
    bars->setBrush(QColor(255, 0, 0, 128));
    bars->setPen(styledPen(Qt::red, 1, Qt::SolidLine));
    bars->setData(ticks, values);

    QCPAxis* x = m_plot->xAxis;
    x->setLabel(tr("Statistics for ROI ID = %1").arg(roiId));
    setFixedTicks(x, ticks, labels, 0);
    x->setTickLength(0, 4);
    x->setRange(-1, ticks.size() + 2);
    QCPAxis* y = m_plot->yAxis;
    setRatioTicks(y, measure, 5);
    y->setLabel(measure == 0 ? tr("Void Area Ratio") : tr("Void Diameter Ratio"));
    // Leaves the upper third free above the highest bar: a maximum of 0.2 gives a range from 0 to
    // 0.3.
    y->setRange(0, 1.5 * maximum);
    m_plot->replot();
}

// Writes the report for the image of the active view: first the totals, then a block for each
// inspected tool in order of id. It covers all inspected tools and does not look at the check box
// for selected ROIs.
void ovDock_VoidPlotting::showImageStatistics()
{
    textEdit->clear();
    const QString openHead = QStringLiteral("<h3><br><br><br>&nbsp;&nbsp;&nbsp;&nbsp;");
    ovImage* image = currentImage();
    if (!image)
    {
        textEdit->append(openHead + tr("NO Image Displaying.") + QStringLiteral("</h3>"));
        return;
    }
    // Image and file names are the user's text: escaped so that "<" or "&" show as written.
    const QString name = image->name().toHtmlEscaped();
    if (!hasResults(image))
    {
        textEdit->append(openHead + tr("Image [%1] Was NOT Inspected Yet.").arg(name) + QStringLiteral("</h3>"));
        return;
    }
    QList<ovMTBase*> tools = image->measurementTools();
    tools.removeAll(nullptr);
    QString html = QStringLiteral("<h2><b>") + tr("Image Statistics[%1]").arg(name) + QStringLiteral("</b></h2>") +
                   kRule + QStringLiteral("<font color=\"cyan\"> <b><br>") +
                   tr("Total Measurement Tool Count : %1").arg(tools.size()) + QStringLiteral("<br>");

    std::stable_sort(tools.begin(), tools.end(), [](ovMTBase* a, ovMTBase* b) { return a->id() < b->id(); });
    QList<ovMTBase*> inspected;
    std::vector<ovVoidStatistics::RoiRatio> ratios;
    // Tools with the same id share one entry, and the last in sorted order wins. With id 4 present
    // twice, at area ratios 0.10 and 0.20, both blocks print 20.00%, while ratios keeps both for
    // the totals.
    std::map<int, ovVoidStatistics::RoiRatio> lastById;
    for (ovMTBase* tool : tools)
    {
        if (!tool->property("IsInspect").toBool())
            continue;
        const ovVoidStatistics::RoiRatio r{tool->id(), ratioOf(tool, 0), ratioOf(tool, 1)};
        ratios.push_back(r);
        lastById[r.id] = r;
        inspected << tool;
    }
    // Leaves before the totals, so totalsOf() never gets an empty list from here.
    if (inspected.isEmpty())
    {
        html += tr("NO Inspected Measurement Tool") + QStringLiteral("<br>");
        textEdit->setHtml(html);
        return;
    }
    const ovVoidStatistics::Totals totals = ovVoidStatistics::totalsOf(ratios);
    html += tr("Inspected Measurement Tool Count : %1").arg(totals.distinctIds) + QStringLiteral("<br>");
    html +=
        tr("Total Void Ratio: %1%").arg(QString::number(100.0 * totals.meanAreaRatio, 'f', 2)) + QStringLiteral("<br>");
    html += tr("Total Diameter Ratio: %1%").arg(QString::number(100.0 * totals.meanDiameterRatio, 'f', 2));
    html += QStringLiteral("</b></font><br>") + kRule + QStringLiteral("<br><br>");

    // Without a unit for the calibration the lengths are labelled in pixels.
    const QString lengthUnit = ovImage::unitAbbreviation(image->caliTargetUnit()).isEmpty()
                                   ? QStringLiteral("px")
                                   : ovImage::unitAbbreviation(image->caliTargetUnit());
    // Adds the superscript two by its character code: "mm" becomes "mm²" and "px" becomes "px²".
    const QString areaUnit = lengthUnit + QChar(0x00B2);
    auto fixed = [](double v) { return QString::number(v, 'f', 2); };
    for (ovMTBase* tool : inspected)
    {
        // operator[] would add an empty entry for an unknown id, but each tool in inspected had
        // its id stored by the loop above.
        const ovVoidStatistics::RoiRatio& stored = lastById[tool->id()];
        html += QStringLiteral("<b>") + tr("[ROI ID = %1]:").arg(tool->id());
        html += tool->property("IsDefect").toBool() ? QStringLiteral("<font color=\"red\"> NG </font>")
                                                    : QStringLiteral("<font color=\"green\"> GOOD </font>");
        html += QStringLiteral(",&nbsp;") +
                tr("Area =%1%2")
                    .arg(QString::number(image->calibratedArea(tool->property("MTTotalPixelCount").toDouble()), 'g'),
                         areaUnit);
        html += QStringLiteral(",&nbsp;") +
                tr("Void Count = %1").arg(QString::number(tool->property("DefectNumber").toDouble(), 'g')) +
                QStringLiteral("</b><p/>");
        // The numbers of the markers follow the argument order below, not their order in the text,
        // so a translation may rearrange them. "%5%" prints a percentage, such as "12.50%", and %6
        // is the unit used after the other four figures.
        const QString pattern = tr("ratio=%5%, min=%1%6, max=%2%6, mean=%3%6, stddev=%4%6");
        // The spread is worked out on the unconverted sizes and each figure is converted
        // afterwards. For mean and standard deviation this equals converting each void first only
        // while the conversion is a plain multiplication.
        const ovVoidStatistics::Spread area = ovVoidStatistics::spreadOf(voidSizes(tool, 0));
        html += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;<b>") + tr("area") + QStringLiteral("</b>: ") +
                pattern.arg(fixed(image->calibratedArea(area.minimum)), fixed(image->calibratedArea(area.maximum)),
                            fixed(image->calibratedArea(area.mean)), fixed(image->calibratedArea(area.stddev)),
                            fixed(100.0 * stored.areaRatio), areaUnit) +
                QStringLiteral("<p/>");
        const ovVoidStatistics::Spread dia = ovVoidStatistics::spreadOf(voidSizes(tool, 1));
        html += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;<b>") + tr("dia. ") + QStringLiteral("</b>: ") +
                pattern.arg(fixed(image->calibratedLength(dia.minimum)), fixed(image->calibratedLength(dia.maximum)),
                            fixed(image->calibratedLength(dia.mean)), fixed(image->calibratedLength(dia.stddev)),
                            fixed(100.0 * stored.diameterRatio), lengthUnit);
        html += QStringLiteral("<br><br>");
    }
    textEdit->setHtml(html);
}
