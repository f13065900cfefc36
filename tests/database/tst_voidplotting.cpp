// The void statistics dock: its owner and the VOID INSPECTION tab's button, when it redraws,
// the charts and the summary on a fixture of known voids, the batch charts and the chooser.
#include "ovTestSupport.h"

#include "core/ovCore_ImageManager.h"
#include "base/ovUserDatabase.h"
#include "database/voidplot/ovDialog_getTemplateAndROI.h"
#include "database/voidplot/ovDock_VoidPlotting.h"
#include "database/voidplot/ovPlotting.h"
#include "image/ovImage.h"
#include "image/ovVoid.h"
#include "mtools/ovMT_Rectangle.h"
#include "ribbons/ovRibbon_VoidInspection.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <qcustomplot.h>

namespace {
ovCore_ImageManager* manager()
{
    return ovCore_ImageManager::instance();
}
ovCore_DisplayFramework* framework()
{
    return ovCore_DisplayFramework::instance();
}

// The two sizes are independent inputs in pixels, so a fixture can pair an area with a diameter
// that no real circle would have, such as area 10 with diameter 3.5.
struct VoidSize
{
    double area;
    double diameter;
};

// Results are written straight onto the tool as properties, so a test picks its ratios freely and
// they need not agree with the voids passed. With inspected false those properties stay unset but
// the voids are still added, which lets a test show that the voids of such a ROI are left out.
ovMT_Rectangle* addRoi(ovImage* image, int id, bool inspected, double areaRatio, double diaRatio,
                       const QList<VoidSize>& voids = {})
{
    auto* roi = static_cast<ovMT_Rectangle*>(manager()->createMeasurementTool(image, ovMT_Rectangle::kTypeId));
    // Each ID shifts the 15 px wide rectangle by 20 px, so neighbours stay 5 px apart: ID 1 spans
    // x 30 to 45 and ID 2 starts at 50. Two ROIs with the same ID get the same place.
    roi->setRect(10 + 20 * id, 10, 15, 15, false);
    roi->setFinished();
    roi->setId(id);
    if (inspected)
    {
        roi->setProperty("IsInspect", true);
        // The limit is strict: a ratio of 0.25 marks the ROI as a defect, exactly 0.2 does not.
        roi->setProperty("IsDefect", areaRatio > 0.2);
        roi->setProperty("DefectTotalRatio", areaRatio);
        roi->setProperty("DefectVoidDiaRatio", diaRatio);
        // 225 is the 15 x 15 rectangle in pixels; the summary test expects it back as the ROI's
        // area.
        roi->setProperty("MTTotalPixelCount", 225);
        roi->setProperty("DefectNumber", voids.size());
    }
    for (const VoidSize& size : voids)
    {
        auto* v = new ovVoid(roi);
        v->setArea(size.area);
        v->setDiameter(size.diameter);
        roi->addVoid(v);
    }
    return roi;
}

// The inspected argument sets only the image's general flag; callers that want the void
// inspection's own flag set it themselves. An empty template name leaves the image's template
// state untouched.
ovImage* newImage(const QString& name, bool inspected, const QString& usingTemplate = QString())
{
    ovImage* image = manager()->newImageFromMat(cv::Mat(120, 200, CV_8UC1, cv::Scalar(90)), name, QString());
    image->setInspected(inspected);
    if (!usingTemplate.isEmpty())
        image->templateState().usingTemplate = usingTemplate;
    return image;
}

// Templates live in the manager's template list only; removing them needs the administrator.
ovImage* newTemplate(const QString& name)
{
    auto* tmpl = new ovImage(cv::Mat(120, 200, CV_8UC1, cv::Scalar(90)), name);
    manager()->registerTemplate(tmpl);
    return tmpl;
}

// Returns before touching the user database when there is nothing to remove, so tests without
// templates never log in. The rights are dropped again at the end, and the last check makes a
// refused removal show up here instead of in a later test.
void removeTemplates()
{
    if (manager()->templates().isEmpty())
        return;
    // The first request for administrator rights chooses the password; later ones log in with it.
    ovUserDatabase* users = ovUserDatabase::instance();
    const QString password = QStringLiteral("plot-pass");
    QVERIFY(users->hasPassword() ? users->logIn(password) : users->setFirstPassword(password));
    manager()->slotRemoveAllTemplates();
    ovUserDatabase::instance()->logOut();
    QVERIFY(manager()->templates().isEmpty());
}

// QCustomPlot keeps bar data sorted by key, so the result can be compared with an ascending list
// whatever the insertion order was.
QVector<double> keysOf(QCPBars* bars)
{
    QVector<double> keys;
    for (auto it = bars->data()->constBegin(); it != bars->data()->constEnd(); ++it)
        keys << it->key;
    return keys;
}
// Walks the data in the same order as keysOf(), so the same index in both lists describes one bar.
QVector<double> valuesOf(QCPBars* bars)
{
    QVector<double> values;
    for (auto it = bars->data()->constBegin(); it != bars->data()->constEnd(); ++it)
        values << it->value;
    return values;
}
// The first plottable with the name decides. The result is null when none has it, and also when
// the one found is not a bar chart.
QCPBars* barsNamed(QCustomPlot* plot, const QString& name)
{
    for (int i = 0; i < plot->plottableCount(); ++i)
        if (plot->plottable(i)->name() == name)
            return qobject_cast<QCPBars*>(plot->plottable(i));
    return nullptr;
}
} // namespace

// The tests work on process-wide singletons: the image manager, the display framework and the
// single dock owned by ovPlotting. Whatever a test changes there is still present in the next one
// unless cleanup() resets it.
class tst_VoidPlotting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void ownerCreatesHiddenDockAndFollowsTheTabButton();
    void redrawsOnlyWhileVisibleAndOncePerInspection();
    void imageCharts();
    void histogramBarsSitOnTheirBins();
    void summary();
    void summaryWithoutResults();
    void chooserListsRoisOfTheChosenTemplate();
    void batchChartFollowsTemplateAndSelection();

private:
    ovDock_VoidPlotting* shownDock();
    // ROI 3 not inspected; ROI 2 with voids of 1, 2, 3 and 10 px²; ROI 1 inspected without voids.
    ovImage* fixture(const QString& name = QStringLiteral("board.png"));
    // Goes through shownDock(), so each lookup also makes the dock visible. A test that needs the
    // dock hidden must fetch its widgets beforehand and keep the pointers.
    template <class T> T* child(const char* name) { return shownDock()->findChild<T*>(QString::fromLatin1(name)); }
};

// Qt Test runs this once before the first test function, so the framework window and its active
// view stay in place for all of them.
void tst_VoidPlotting::initTestCase()
{
    framework()->resize(800, 600);
    framework()->show();
    framework()->slotSetActiveView(framework()->viewByName(QStringLiteral("View1")));
    framework()->setDisplayLayout(1);
}

// Runs after each test function, failed ones included. The dock outlives the tests, so its chart
// choice and the filter on selected ROIs are put back to fixed values here; otherwise a test's
// result would depend on the one before it. The dock is null until something has asked for it.
void tst_VoidPlotting::cleanup()
{
    manager()->slotRemoveAllVImages();
    removeTemplates();
    if (ovDock_VoidPlotting* dock = ovPlotting::instance()->dock())
    {
        dock->findChild<QRadioButton*>(QStringLiteral("rb_plotVoidAreaRatio"))->setChecked(true);
        dock->findChild<QCheckBox*>(QStringLiteral("cb_selectedROI"))->setChecked(false);
    }
}

// The first call creates the dock, later ones return the same instance.
ovDock_VoidPlotting* tst_VoidPlotting::shownDock()
{
    ovPlotting::instance()->slotSetVoidPlottingVisible(true);
    return ovPlotting::instance()->dock();
}

// The ROIs are added in the order 3, 2, 1, so a chart that lists ROI 1 before ROI 2 must have
// sorted them by ID. ROI 3 carries a large void of 50 px² that would be conspicuous in any chart
// that failed to skip it.
ovImage* tst_VoidPlotting::fixture(const QString& name)
{
    // Inspected by the VOID INSPECTION tab, not by the board inspection.
    ovImage* image = newImage(name, false);
    image->setVoidInspected(true);
    addRoi(image, 3, false, 0, 0, {{50, 8}});
    addRoi(image, 2, true, 0.25, 0.5, {{1, 1}, {2, 1.5}, {3, 2}, {10, 3.5}});
    addRoi(image, 1, true, 0.0, 0.0);
    manager()->setProcessingImage(image, true);
    return image;
}

void tst_VoidPlotting::ownerCreatesHiddenDockAndFollowsTheTabButton()
{
    ovRibbon_VoidInspection tab;
    // The spy is attached before the first request so that no visibility report is missed. The
    // signal's second argument, index 1, is the visibility.
    QSignalSpy reported(ovPlotting::instance(), &ovPlotting::sigDockVisibleChanged);

    // Hiding before it was ever shown creates it, hidden.
    ovPlotting::instance()->slotSetVoidPlottingVisible(false);
    ovDock_VoidPlotting* dock = ovPlotting::instance()->dock();
    QVERIFY(dock);
    QVERIFY(!dock->isVisible());
    QCOMPARE(dock->objectName(), QStringLiteral("VoidPlotting"));

    tab.tb_statistics->click();
    QVERIFY(dock->isVisible());
    // The button must show the dock created above, not make a second one.
    QCOMPARE(ovPlotting::instance()->dock(), dock);
    QVERIFY(!reported.isEmpty());
    QCOMPARE(reported.last().at(1).toBool(), true);

    // Closing the dock turns the button off without clicking it.
    dock->close();
    QVERIFY(!dock->isVisible());
    QCOMPARE(reported.last().at(1).toBool(), false);
    QVERIFY(!tab.tb_statistics->isChecked());
    // Shown directly this time, not through the button, so the button has to follow the dock's own
    // state.
    dock->show();
    QVERIFY(tab.tb_statistics->isChecked());
    QVERIFY(tab.tb_statistics->isEnabled());
}

void tst_VoidPlotting::redrawsOnlyWhileVisibleAndOncePerInspection()
{
    ovImage* image = fixture();
    ovDock_VoidPlotting* dock = shownDock();
    auto* update = child<QPushButton>("btn_update");
    auto* autoUpdate = child<QCheckBox>("cb_autoUpdate");
    QSignalSpy replots(dock->plot(), &QCustomPlot::afterReplot);

    // One redraw may replot more than once, so the count is measured here and used as the unit for
    // the checks below.
    update->click();
    const int perRedraw = replots.count();
    QVERIFY(perRedraw > 0);

    // Turning automatic updates on again keeps one connection.
    autoUpdate->click();
    autoUpdate->click();
    QVERIFY(autoUpdate->isChecked());
    replots.clear();
    manager()->emitImageInspected(image);
    QCOMPARE(replots.count(), perRedraw);

    autoUpdate->click();
    replots.clear();
    manager()->emitImageInspected(image);
    QCOMPARE(replots.count(), 0);
    // Switched back on because the dock, and this option with it, lives on into the following
    // tests and cleanup() does not reset it.
    autoUpdate->click();

    // Hidden: neither inspections nor image switches draw; showing draws at once.
    ovPlotting::instance()->slotSetVoidPlottingVisible(false);
    // Cleared after hiding, so that only the inspection and the image switch below are counted.
    replots.clear();
    manager()->emitImageInspected(image);
    manager()->setProcessingImage(image, true);
    QCOMPARE(replots.count(), 0);
    ovPlotting::instance()->slotSetVoidPlottingVisible(true);
    // Exactly one redraw: the two events that arrived while hidden are not replayed one by one.
    QCOMPARE(replots.count(), perRedraw);
}

void tst_VoidPlotting::imageCharts()
{
    ovImage* image = fixture();
    ovDock_VoidPlotting* dock = shownDock();
    QCustomPlot* plot = dock->plot();

    // Area ratio: non-void bars stacked on the void bars, one stack per inspected ROI by ID.
    child<QRadioButton>("rb_plotVoidAreaRatio")->click();
    QCOMPARE(plot->plottableCount(), 2);
    QCPBars* voids = barsNamed(plot, QStringLiteral("Voids Area Ratio"));
    QCPBars* rest = barsNamed(plot, QStringLiteral("Non-Voids Area Ratio"));
    QVERIFY(voids && rest);
    QCOMPARE(rest->barBelow(), voids);
    // The keys are positions 0 and 1, not IDs; the ROI IDs appear only as tick labels, checked
    // below.
    QCOMPARE(keysOf(voids), (QVector<double>{0, 1}));
    QCOMPARE(valuesOf(voids), (QVector<double>{0.0, 0.25}));
    // Each value is 1 minus the void ratio, so every stack reaches 1.0: for ROI 2, 0.25 + 0.75.
    QCOMPARE(valuesOf(rest), (QVector<double>{1.0, 0.75}));
    auto* ticker = dynamic_cast<QCPAxisTickerText*>(plot->xAxis->ticker().data());
    QVERIFY(ticker);
    QCOMPARE(ticker->ticks().values(), (QList<QString>{QStringLiteral("1"), QStringLiteral("2")}));
    // Leaves a little room above the full stacks, which end at 1.0.
    QCOMPARE(plot->yAxis->range().upper, 1.1);
    QVERIFY(plot->legend->visible());

    // Diameter ratio: only the void bars.
    child<QRadioButton>("rb_plotVoidDiaRatio")->click();
    QCOMPARE(plot->plottableCount(), 1);
    QCOMPARE(valuesOf(barsNamed(plot, QStringLiteral("Voids Diameter Ratio"))), (QVector<double>{0.0, 0.5}));

    // Box plots: a flat box at 0 for the ROI without voids, then the measured one.
    child<QRadioButton>("rb_plotVoidAreaStat")->click();
    QCOMPARE(plot->plottableCount(), 2);
    // Plottables come in ROI order, so index 0 is ROI 1, which has no voids, and index 1 is ROI 2.
    auto* empty = qobject_cast<QCPStatisticalBox*>(plot->plottable(0));
    auto* measured = qobject_cast<QCPStatisticalBox*>(plot->plottable(1));
    QVERIFY(empty && measured);
    const QCPStatisticalBoxData flat = *empty->data()->constBegin();
    QCOMPARE((QVector<double>{flat.minimum, flat.median, flat.maximum}), (QVector<double>{0, 0, 0}));
    const QCPStatisticalBoxData box = *measured->data()->constBegin();
    QCOMPARE(box.key, 1.0);
    // 1, 2, 3, 10 sorted: quartiles at indexes 1, 2 and 3; fences -10 and 22 leave no outlier.
    QCOMPARE((QVector<double>{box.minimum, box.lowerQuartile, box.median, box.upperQuartile, box.maximum}),
             (QVector<double>{1, 2, 3, 10, 10}));
    QVERIFY(box.outliers.isEmpty());
    QCOMPARE(plot->yAxis->range().upper, 10.0);
    QVERIFY(!plot->legend->visible());

    // Only selected ROIs: with none selected the box plot stays empty.
    manager()->selectMeasurementTools(image->measurementTools(), false, true);
    child<QCheckBox>("cb_selectedROI")->click();
    QCOMPARE(plot->plottableCount(), 0);

    // Not inspected: nothing drawn.
    child<QCheckBox>("cb_selectedROI")->click();
    // The image's general flag was never set by the fixture, so taking back the void flag leaves
    // it with no inspection at all.
    image->setVoidInspected(false);
    child<QPushButton>("btn_update")->click();
    QCOMPARE(plot->plottableCount(), 0);
}

// Checks the drawn bars, their width and the axis ranges; the statistics tests check the same
// numbers without a plot.
void tst_VoidPlotting::histogramBarsSitOnTheirBins()
{
    fixture();
    QCustomPlot* plot = shownDock()->plot();
    child<QRadioButton>("rb_plotVoidArea")->click();
    QCPBars* bars = barsNamed(plot, QStringLiteral("Void Count"));
    QVERIFY(bars);
    // A bar is centred on its key, so with width 2 the bar at key 11 covers exactly 10 to 12. The
    // empty bin at 5 still has a bar of height 0, while the empty bins at 7 and 9 have none.
    QCOMPARE(bars->width(), 2.0);
    // Width-2 bins: [0,2) holds 1, [2,4) holds 2 and 3, [10,12) holds 10 (the not-inspected
    // ROI's 50 px² void is left out).
    QCOMPARE(keysOf(bars), (QVector<double>{1, 3, 5, 11}));
    QCOMPARE(valuesOf(bars), (QVector<double>{1, 2, 0, 1}));
    QCOMPARE(plot->xAxis->range(), QCPRange(-2, 12));
    QCOMPARE(plot->yAxis->range(), QCPRange(-1, 12));
}

void tst_VoidPlotting::summary()
{
    // The name contains characters that are special in HTML. It must come out as typed; read as
    // markup, the tag would disappear from the plain text.
    ovImage* image = fixture(QStringLiteral("<i>x&y.png"));
    // A second ROI with ID 2: the ID counts once, both ratios enter the totals.
    addRoi(image, 2, true, 0.75, 0.5, {{40, 4}});
    QTextEdit* text = shownDock()->textPanel();
    child<QRadioButton>("rb_plotVoidAreaRatio")->click();
    const QString plain = text->toPlainText();
    QVERIFY2(plain.contains(QStringLiteral("Image Statistics[<i>x&y.png]")), qPrintable(plain));
    // All four tools count here, including ROI 3 and both ROIs with ID 2; the next line counts
    // distinct inspected IDs, 1 and 2.
    QVERIFY(plain.contains(QStringLiteral("Total Measurement Tool Count : 4")));
    QVERIFY(plain.contains(QStringLiteral("Inspected Measurement Tool Count : 2")));
    // (0 + 0.25 + 0.75) / 3 tools, not / 2 IDs (which would give 50 %).
    QVERIFY2(plain.contains(QStringLiteral("Total Void Ratio: 33.33%")), qPrintable(plain));
    QVERIFY(plain.contains(QStringLiteral("Total Diameter Ratio: 33.33%")));
    QVERIFY(plain.contains(QStringLiteral("[ROI ID = 1]: GOOD")));
    QVERIFY(plain.contains(QStringLiteral("ratio=0.00%, min=0.00px², max=0.00px², mean=0.00px², stddev=0.00px²")));
    // ROI 2 (voids 1, 2, 3, 10) shows the ratio stored last for its ID.
    QVERIFY2(plain.contains(QStringLiteral("[ROI ID = 2]: NG , Area =225px², Void Count = 4")), qPrintable(plain));
    // The mean is (1 + 2 + 3 + 10) / 4 = 4. The squared deviations 9, 4, 1 and 36 add up to 50,
    // and the root of 50 / 4 is 3.54, so the deviation divides by the count, not by the count less
    // one.
    QVERIFY(plain.contains(QStringLiteral("ratio=75.00%, min=1.00px², max=10.00px², mean=4.00px², stddev=3.54px²")));
    QVERIFY(plain.contains(QStringLiteral("ratio=50.00%, min=1.00px, max=3.50px, mean=2.00px, stddev=0.94px")));

    // Calibrated in millimetres: values and units converted.
    QVERIFY(image->setCalibration(QStringLiteral("millimeter"), 10, 1, false));
    child<QPushButton>("btn_update")->click();
    const QString mm = text->toPlainText();
    QVERIFY2(mm.contains(QStringLiteral("Area =2.25mm²")), qPrintable(mm));
    QVERIFY(mm.contains(QStringLiteral("min=0.10mm, max=0.35mm")));
}

// Goes through three separate messages: an image without inspection, an inspected image whose ROIs
// have no results, and no image at all.
void tst_VoidPlotting::summaryWithoutResults()
{
    ovDock_VoidPlotting* dock = shownDock();
    ovImage* image = newImage(QStringLiteral("raw&.png"), false);
    addRoi(image, 1, false, 0, 0);
    manager()->setProcessingImage(image, true);
    child<QPushButton>("btn_update")->click();
    QCOMPARE(dock->textPanel()->toPlainText().trimmed(), QStringLiteral("Image [raw&.png] Was NOT Inspected Yet."));

    // Only the image's flag changes; its ROI still has no results, so the text differs and the
    // plot stays empty.
    image->setInspected(true);
    child<QPushButton>("btn_update")->click();
    QVERIFY(dock->textPanel()->toPlainText().contains(QStringLiteral("NO Inspected Measurement Tool")));
    QCOMPARE(dock->plot()->plottableCount(), 0);

    manager()->slotRemoveAllVImages();
    child<QPushButton>("btn_update")->click();
    QCOMPARE(dock->textPanel()->toPlainText().trimmed(), QStringLiteral("NO Image Displaying."));
}

// Only images that used the chosen template and were inspected, by either inspection, give a bar.
// The ratios of 0.9 belong to images that must be left out: one used another template, one was not
// inspected.
void tst_VoidPlotting::batchChartFollowsTemplateAndSelection()
{
    ovImage* tmpl = newTemplate(QStringLiteral("T"));
    ovMT_Rectangle* tmplRoi = addRoi(tmpl, 5, false, 0, 0);
    ovImage* first = newImage(QStringLiteral("first"), true, QStringLiteral("T"));
    ovMT_Rectangle* firstFive = addRoi(first, 5, true, 0.2, 0.4);
    ovMT_Rectangle* firstOther = addRoi(first, 6, true, 0.3, 0.6);
    ovImage* other = newImage(QStringLiteral("other"), true, QStringLiteral("U"));
    addRoi(other, 5, true, 0.9, 0.9);
    ovImage* notYet = newImage(QStringLiteral("notYet"), false, QStringLiteral("T"));
    addRoi(notYet, 5, true, 0.9, 0.9);
    ovImage* second = newImage(QStringLiteral("second"), false, QStringLiteral("T"));
    second->setVoidInspected(true);
    addRoi(second, 5, true, 0.4, 0.8);

    ovDock_VoidPlotting* dock = shownDock();
    QCustomPlot* plot = dock->plot();
    // No template chosen yet: an empty name and ROI 0.
    child<QRadioButton>("rb_plotVoidAreaRatioByTemplate")->setChecked(true);
    dock->slotUpdate();
    // Relies on no earlier test having chosen a template, since cleanup() does not reset the
    // dock's template name and ROI ID.
    QCOMPARE(dock->textPanel()->toPlainText().trimmed(), QStringLiteral("Template = , ROI = 0"));
    QCOMPARE(plot->plottableCount(), 0);

    // Selecting a ROI of the template chooses the template and the ROI.
    manager()->setProcessingImage(tmpl, true);
    manager()->selectMeasurementTool(tmplRoi, true);
    QCOMPARE(dock->property("TemplateName").toString(), QStringLiteral("T"));
    QCOMPARE(dock->property("TemplateROIID").toInt(), 5);
    QCPBars* bars = barsNamed(plot, QStringLiteral("Voids Area Ratio"));
    QVERIFY(bars);
    QCOMPARE(valuesOf(bars), (QVector<double>{0.2, 0.4}));
    auto* ticker = dynamic_cast<QCPAxisTickerText*>(plot->xAxis->ticker().data());
    QCOMPARE(ticker->ticks().values(), (QList<QString>{QStringLiteral("first"), QStringLiteral("second")}));
    // The axis ends at one and a half times the largest ratio drawn, here 0.6.
    QCOMPARE(plot->yAxis->range().upper, 1.5 * 0.4);

    // A ROI of an image inspected with the template switches the ROI only.
    manager()->selectMeasurementTool(tmplRoi, false, true);
    manager()->setProcessingImage(first, true);
    manager()->selectMeasurementTool(firstOther, true);
    QCOMPARE(dock->property("TemplateROIID").toInt(), 6);
    // Only the first image has a ROI 6, so one bar remains.
    QCOMPARE(valuesOf(barsNamed(plot, QStringLiteral("Voids Area Ratio"))), QVector<double>{0.3});

    // Two selected tools keep the selection.
    manager()->selectMeasurementTool(firstFive, true);
    QCOMPARE(manager()->selectedMTs().size(), 2);
    // The newly added tool has ID 5, yet the dock stays on 6.
    QCOMPARE(dock->property("TemplateROIID").toInt(), 6);
    QVERIFY(dock->textPanel()->toPlainText().contains(QStringLiteral("Template = T, ROI = 6")));
}

void tst_VoidPlotting::chooserListsRoisOfTheChosenTemplate()
{
    {
        // Built while no templates exist: the getters must then return an empty name and 0. The
        // scope ends this dialog before templates are registered.
        ovDialog_getTemplateAndROI none;
        QCOMPARE(none.templateName(), QString());
        QCOMPARE(none.roiId(), 0);
    }
    ovImage* a = newTemplate(QStringLiteral("Same"));
    addRoi(a, 4, false, 0, 0);
    addRoi(a, 7, false, 0, 0);
    // A second template with the same name: choosing that name must offer the ROIs of both, 4 and
    // 7 from the first and 9 from this one.
    ovImage* b = newTemplate(QStringLiteral("Same"));
    addRoi(b, 9, false, 0, 0);
    ovImage* bare = newTemplate(QStringLiteral("Bare"));

    ovDialog_getTemplateAndROI chooser;
    auto* templates = chooser.findChild<QComboBox*>(QStringLiteral("cb_template"));
    auto* rois = chooser.findChild<QComboBox*>(QStringLiteral("cb_roi"));
    QVERIFY(templates && rois);
    // The first entry is already chosen on opening, and its ROI list filled, without any user
    // action.
    QCOMPARE(chooser.templateName(), QStringLiteral("Same"));
    QStringList ids;
    for (int i = 0; i < rois->count(); ++i)
        ids << rois->itemText(i);
    QCOMPARE(ids, (QStringList{QStringLiteral("4"), QStringLiteral("7"), QStringLiteral("9")}));
    QCOMPARE(chooser.roiId(), 4);

    const int bareIndex = templates->findText(QStringLiteral("Bare"));
    QVERIFY(bareIndex >= 0);
    templates->setCurrentIndex(bareIndex);
    // setCurrentIndex() does not emit activated, which Qt reserves for a choice made by the user,
    // so the test emits it to stand in for one.
    emit templates->activated(bareIndex);
    QCOMPARE(rois->count(), 0);
    QCOMPARE(chooser.roiId(), 0);
}

OV_TEST_MAIN(tst_VoidPlotting)
#include "tst_voidplotting.moc"
