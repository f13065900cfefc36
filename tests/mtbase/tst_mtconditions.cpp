// Void-defect conditions of a tool (values by key, readable sentences in the tool's own
// units), the reset of void results, the pixel helpers, and the void result item.

#include "ovTestSupport.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "image/ovVoid.h"
#include "mtTestTools.h"
#include "mtbase/VAnnotationTextItem2.h"
#include "mtbase/ovDefectCondition.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "base/ovLog.h"

#include <QGraphicsRectItem>
#include <QSignalSpy>

namespace {
// Gives every measure its own limits, so a key mapped to the wrong measure shows up as a wrong
// number. Measure 2, for example, is in use and runs from 2.25 to 3000000.5, while measure 3 is
// not in use. The caller has to hand the new condition on, here to addDefectCondition.
ovDefectCondition* sampleCondition()
{
    auto* c = new ovDefectCondition;
    for (int m = 0; m < ovDefectCondition::MeasureCount; ++m)
    {
        c->use[m] = (m % 2) == 0;
        c->minimum[m] = m + 0.25;
        c->maximum[m] = 1000000.0 * (m + 1) + 0.5;
    }
    return c;
}
} // namespace

// The slots put conditions, pixels and voids into a tool and compare the texts and numbers that
// come out. These depend on the image behind the tool: its calibration turns pixels into units,
// and its pixels give the statistics. A void is joined to a tool in two steps, the constructor for
// the owner and addVoid for the list. The image manager is a singleton, so a slot that adds an
// image to it must remove it again.
class tst_mtconditions : public QObject
{
    Q_OBJECT

private slots:
    void valuesByKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Flags: measures 0, 2, 4, 6, 8 are on. Minimum m + 0.25, maximum (m + 1) e6 + 0.5.
        QTest::newRow("use width") << "DPN_DefectUseWidth"
                                   << "true";
        QTest::newRow("use height") << "DPN_DefectUseHeight"
                                    << "false";
        // The measure behind this key is 6, which is even and so in use; a mix-up with the
        // diameter, measure 3, would give false.
        QTest::newRow("use dia ratio is 6 not 3") << "DPN_DefectUseMaxVoidDiaRatioInROI"
                                                  << "true";
        QTest::newRow("use dia") << "DPN_DefectUseDia"
                                 << "false";
        QTest::newRow("use diameter ratio") << "DPN_DefectUseVoidDiameterRatioInROI"
                                            << "true";
        QTest::newRow("use count") << "DPN_DefectUseTotalVoidsCount"
                                   << "true";
        QTest::newRow("use max defect") << "DPN_DefectUseMaxDefectRatioInROI"
                                        << "false";
        QTest::newRow("min width") << "DPN_DefectMinWidth"
                                   << "0.25";
        // The limit is 3000000.5, but six significant digits leave 3e+06.
        QTest::newRow("max area") << "DPN_DefectMaxArea"
                                  << "3e+06";
        QTest::newRow("min count") << "DPN_DefectMinVoidsCount"
                                   << "4.25";
        QTest::newRow("max count") << "DPN_DefectMaxVoidsCount"
                                   << "5e+06";
        QTest::newRow("ratio 5 min") << "DPN_DefectMaxDefectMinRatioInROI"
                                     << "5.25";
        QTest::newRow("ratio 6 max") << "DPN_DefectMaxVoidDiaMaxRatioInROI"
                                     << "7e+06";
        QTest::newRow("ratio 7 min") << "DPN_DefectTotalDefectMinRatioInROI"
                                     << "7.25";
        QTest::newRow("ratio 8 max") << "DPN_DefectVoidDiameterMaxRatioInROI"
                                     << "9e+06";
        QTest::newRow("unknown") << "DPN_Other"
                                 << "";
    }

    // The index counts from 0: the untouched condition is 0 and the sample is 1, so reading the
    // wrong one would give other limits.
    void valuesByKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        TestRect tool;
        tool.addDefectCondition(new ovDefectCondition);
        tool.addDefectCondition(sampleCondition());
        const QMap<QString, ovAttribute> values = tool.conditionValues({key}, 1);
        QCOMPARE(values.size(), 1);
        QCOMPARE(values.value(key).value, value);
        QCOMPARE(values.value(key).name, key);
        QVERIFY(values.value(key).readOnly);
        QVERIFY(!values.value(key).secondary);
        // An index past the end gives an empty map, whereas an unknown key gives an entry with an
        // empty value.
        QVERIFY(tool.conditionValues({key}, 2).isEmpty());
    }

    // The tool's own image must win over the processing image; otherwise the first sentence would
    // show 5 px to 20 px instead of 10 um to 40 um.
    void sentencesUseTheToolsOwnImageUnits()
    {
        ovImage calibrated(mtTest::greyImage(), QStringLiteral("cal"));
        QVERIFY(calibrated.setCalibration(QStringLiteral("micrometer"), 1.0, 2.0, false));
        // Another, uncalibrated image is the processing image.
        auto* other = new ovImage(mtTest::greyImage(), QStringLiteral("other"));
        ovCore_ImageManager::instance()->addImage(other, false);
        ovCore_ImageManager::instance()->setProcessingImage(other, false);

        TestRect tool;
        tool.setImage(&calibrated);
        auto* c1 = new ovDefectCondition;
        c1->use[ovDefectCondition::Width] = true;
        c1->minimum[ovDefectCondition::Width] = 5;
        c1->maximum[ovDefectCondition::Width] = 20;
        c1->use[ovDefectCondition::MaxDefectRatio] = true;
        c1->maximum[ovDefectCondition::MaxDefectRatio] = 30;
        auto* c2 = new ovDefectCondition;
        // Uses no measure, so its sentence is empty, but it keeps its place: sentence i belongs to
        // condition i.
        auto* c3 = new ovDefectCondition;
        c3->use[ovDefectCondition::TotalDefectRatio] = true;
        c3->maximum[ovDefectCondition::TotalDefectRatio] = 1500000;
        // The limits stay at their initial 0, hence 0 % ~ 0 % in the sentence.
        c3->use[ovDefectCondition::VoidDiameterRatio] = true;
        auto* c4 = new ovDefectCondition;
        c4->use[ovDefectCondition::Area] = true;
        // An area scales with the square of the factor: 0.5 times 2 times 2 gives 2 square um.
        c4->maximum[ovDefectCondition::Area] = 0.5;
        c4->use[ovDefectCondition::VoidsCount] = true;
        c4->maximum[ovDefectCondition::VoidsCount] = 3;
        for (ovDefectCondition* c : {c1, c2, c3, c4})
            tool.addDefectCondition(c);

        const QStringList sentences = tool.conditionText();
        QCOMPARE(sentences.size(), 4);
        // Records hold pixels; lengths and areas are shown in the image's unit (2 um a pixel).
        QCOMPARE(sentences.at(0), QStringLiteral("Void Width (10 um ~ 40 um) & Biggest Void Area Ratio (0 % ~ 30 %) "));
        QCOMPARE(sentences.at(1), QString());
        QCOMPARE(sentences.at(2),
                 QStringLiteral("Total Voids Area Ratio (0 % ~ 1.5e+06 %) & Total Voids Dia. Ratio (0 % ~ 0 %) "));
        QCOMPARE(sentences.at(3),
                 QStringLiteral("Void Area (0 um\u00B2 ~ 2 um\u00B2) & Total Voids Count (0   ~ 3  )"));

        // A tool on no image takes the processing image's units.
        TestRect loose;
        auto* c5 = new ovDefectCondition;
        c5->use[ovDefectCondition::Height] = true;
        loose.addDefectCondition(c5);
        QCOMPARE(loose.conditionText().first(), QStringLiteral("Void Height (0 px ~ 0 px) "));
        // Removed last, because the loose tool above still takes its units from the processing
        // image.
        ovCore_ImageManager::instance()->slotRemoveVImage(other);
    }

    // The voids must be deleted, not just taken off the list, which the QPointer shows. The
    // argument of the reset becomes the border color.
    void resetVoidResults()
    {
        ovImage image(mtTest::greyImage(), QStringLiteral("img"));
        TestRect tool;
        tool.setupAt(QPointF(0, 0));
        tool.setImage(&image);
        ovTextItem_Annotation* ratio = tool.addAnnotation(QStringLiteral("x"), false);
        // This property marks the annotation as the ratio label, whose text the reset rewrites.
        ratio->setProperty("Usage", QStringLiteral("DefectRatio"));
        ratio->setPlainText(QStringLiteral("12.5%"));
        QPointer<ovVoid> v = new ovVoid(&tool);
        tool.addVoid(v);
        tool.addVoidMark(QPointF(3, 3));
        tool.setVoidCount(4);
        tool.setProperty("IsDefect", true);
        QSignalSpy changed(&tool, &ovMTBase::sigUpdateItemProperty);
        tool.resetVoidResults(Qt::red);
        QVERIFY(v.isNull());
        QVERIFY(tool.voids().isEmpty());
        QVERIFY(tool.voidMarks().isEmpty());
        QCOMPARE(tool.voidCount(), 0);
        QCOMPARE(ratio->displayText(), QStringLiteral("Void = 0.0%"));
        // toBool gives false for a missing property too, so this holds whether IsInspect is stored
        // as false or not stored at all.
        QCOMPARE(tool.property("IsInspect").toBool(), false);
        QCOMPARE(tool.property("IsDefect").toBool(), false);
        QCOMPARE(tool.borderColor(), QColor(Qt::red));
        // The reset changes several values without a signal, so a caller that relies on
        // sigUpdateItemProperty has to announce the change itself.
        QCOMPARE(changed.count(), 0);
    }

    // The region covers 41 by 21 pixels, 861 in all: 860 of value 100 and one of 200. The mean is
    // 86200 / 861, about 100.1, and the deviation about 3.4, which come out as 100 and 3.
    void roiStatistics()
    {
        cv::Mat pixels = mtTest::greyImage(50, 60, 10);
        // The surroundings hold 10, so a region reaching one pixel too far would pull the minimum
        // below 100.
        pixels(cv::Rect(9, 9, 41, 21)).setTo(100);
        pixels.at<uchar>(15, 20) = 200;
        ovImage image(pixels, QStringLiteral("img"));
        TestRect tool;
        tool.setupAt(QPointF(10, 10)); // columns 9..49, rows 9..29
        tool.setImage(&image);
        int mn = -1, mx = -1, mean = -1, sd = -1;
        tool.roiStatistics(&mn, &mx, &mean, &sd);
        QCOMPARE(mn, 100);
        QCOMPARE(mx, 200);
        QCOMPARE(mean, 100); // 100 + 100 / 861, truncated
        QCOMPARE(sd, 3);

        // Wholly outside the image: the outputs stay as they were.
        TestRect outside;
        outside.setupAt(QPointF(500, 500));
        outside.setImage(&image);
        // Nothing is written when the region misses the image, so a caller has to give the outputs
        // a start value.
        mn = mx = mean = sd = -7;
        outside.roiStatistics(&mn, &mx, &mean, &sd);
        QCOMPARE(mn, -7);
        QCOMPARE(sd, -7);
    }

    void roiMat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("empty");
        QTest::newRow("8-bit grey") << CV_8UC1 << false;
        QTest::newRow("bgr") << CV_8UC3 << false;
        QTest::newRow("bgra") << CV_8UC4 << false;
        QTest::newRow("16-bit") << CV_16UC1 << false;
    }

    void roiMat()
    {
        QFETCH(int, type);
        QFETCH(bool, empty);
        // Every channel holds 77, so the weighted grey conversion of the color types gives 77 as
        // well.
        ovImage image(cv::Mat(20, 30, type, cv::Scalar::all(77)), QStringLiteral("img"));
        TestRect tool;
        // The tool has an image but no points, and roiMat still has to return pixels.
        tool.setImage(&image);
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        const cv::Mat grey = tool.roiMat();
        QCOMPARE(grey.empty(), empty);
        if (empty)
        {
            QCOMPARE(log.count(), 1);
            QCOMPARE(log.first().at(0).toString(), QStringLiteral("[BGA] Image format is not supported yet"));
            return;
        }
        QCOMPARE(grey.type(), CV_8UC1);
        // A 16-bit image is measured on its 8-bit working copy.
        const int expected = type == CV_16UC1 ? int(image.mat8().at<uchar>(5, 5)) : 77;
        QCOMPARE(int(grey.at<uchar>(5, 5)), expected);
        // The result has its own buffer even for 8-bit grey, where no conversion is needed, so
        // writing into it leaves the image unchanged.
        QVERIFY(grey.data != image.originalMat().data);
        TestRect loose;
        QVERIFY(loose.roiMat().empty());
    }

    // Each row uses area 50, ratio 0.0417 and diameter ratio 0.125. At 2 um a pixel the area
    // becomes 50 times 4, or 200. The precision shows in the percentages: 4.17 with 2 decimals,
    // 4.170 with 3, 4.2 with 1.
    void voidLabel_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("precision");
        QTest::addColumn<bool>("diameterRatio");
        QTest::addColumn<QString>("label");
        QTest::newRow("pixels") << "pixels" << 1.0 << 2 << false << "a:50px\u00B2,v:4.17%";
        QTest::newRow("um") << "micrometer" << 2.0 << 3 << false << "a:200um\u00B2,v:4.170%";
        QTest::newRow("dia ratio") << "pixels" << 1.0 << 1 << true << "a:50px\u00B2,v:4.2%,d:12.5%";
    }

    void voidLabel()
    {
        QFETCH(QString, unit);
        QFETCH(double, factor);
        QFETCH(int, precision);
        QFETCH(bool, diameterRatio);
        QFETCH(QString, label);
        ovImage image(mtTest::greyImage(), QStringLiteral("img"));
        if (unit != QLatin1String("pixels"))
            QVERIFY(image.setCalibration(unit, 1.0, factor, false));
        TestRect tool;
        tool.setImage(&image);
        tool.setPrecision(precision, false);
        if (diameterRatio)
            tool.setProperty("DefectUseVoidDiameterRatioInROI", true);
        auto* v = new ovVoid(&tool);
        // The void knows its owner from the constructor, so it answers with the tool's precision
        // before addVoid is called.
        QCOMPARE(v->precision(), precision);
        v->setArea(50);
        v->setAreaRatio(0.0417);
        v->setDiameterRatio(0.125);
        v->setRect(20, 30, 4, 5);
        tool.addVoid(v);
        QCOMPARE(v->labelItem()->toPlainText(), label);
        // The frame starts one pixel left of and above the void and is three larger each way. The
        // anchor below is the middle of its top edge: 19 + 7 / 2 = 22.5.
        QCOMPARE(v->rectItem()->rect(), QRectF(19, 29, 7, 8));
        QCOMPARE(v->labelItem()->anchor(), QPointF(22.5, 29));
        QVERIFY(!v->rectItem()->isVisible());
        QVERIFY(!v->labelItem()->isVisible());
        // Subtracting the label's height makes it end at y 30, the top of the void.
        QCOMPARE(v->labelItem()->pos().y(), 30 - v->labelItem()->boundingRect().height());
        v->setPrecision(3);
        QVERIFY(v->labelItem()->toPlainText().contains(QStringLiteral("4.170%")));
    }

    void voidSelection()
    {
        ovImage image(mtTest::greyImage(), QStringLiteral("img"));
        TestRect tool;
        tool.setImage(&image);
        tool.setParentItem(image.existingPixmapItem());
        auto* v = new ovVoid(&tool);
        v->setRect(5, 5, 3, 3);
        tool.addVoid(v);
        QSignalSpy own(v, &ovVoid::sigSelectionChanged);
        QSignalSpy forwarded(&tool, &ovMTBase::sigDefectSelectionChanged);
        v->setSelected(true);
        QVERIFY(v->isSelected());
        // While selected, the items hang under the pixmap item, not under the tool.
        QCOMPARE(v->rectItem()->parentItem(), static_cast<QGraphicsItem*>(image.existingPixmapItem()));
        QCOMPARE(v->labelItem()->parentItem(), static_cast<QGraphicsItem*>(image.existingPixmapItem()));
        QVERIFY(v->rectItem()->isVisible() && v->labelItem()->isVisible());
        v->setSelected(false);
        // A QGraphicsItem deletes its children, so items left under the pixmap item would be
        // destroyed with it; after deselecting, the frame and the label's leader have no parent.
        QVERIFY(!v->rectItem()->parentItem());
        QVERIFY(!v->labelItem()->leader()->parentItem());
        QVERIFY(!v->labelItem()->isVisible());
        QCOMPARE(own.count(), 2);
        QCOMPARE(forwarded.count(), 2);
        QCOMPARE(forwarded.first().first().value<ovVoid*>(), v);

        // Released items: selection only stores the flag and tells.
        v->releaseItems();
        // Both getters return null from here on, so code that uses them must check first.
        QVERIFY(!v->rectItem() && !v->labelItem());
        v->setSelected(true);
        QVERIFY(v->isSelected());
        QCOMPARE(own.count(), 3);
    }

    void voidWithoutOwnerOrImage()
    {
        ovVoid orphan(nullptr);
        QCOMPARE(orphan.precision(), 2);
        orphan.setRect(1, 1, 2, 2);
        QVERIFY(orphan.labelItem()->toPlainText().isEmpty());
        QSignalSpy spy(&orphan, &ovVoid::sigSelectionChanged);
        orphan.setSelected(true);
        // There is no pixmap item to put the frame under, so it stays hidden, yet the signal is
        // still sent.
        QVERIFY(!orphan.rectItem()->isVisible());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(orphan.pinId(), -1);
        QCOMPARE(orphan.property("PinID").toInt(), -1);
        orphan.setPinId(4);
        QCOMPARE(orphan.pinId(), 4);

        TestRect noImage;
        // Lives on the stack and is not passed to addVoid, because a tool deletes the voids it
        // holds.
        ovVoid v(&noImage);
        v.setRect(1, 1, 2, 2);
        QVERIFY(v.rectItem() && v.labelItem());
        QVERIFY(v.labelItem()->toPlainText().isEmpty());
        v.setPrecision(4);
        QCOMPARE(v.precision(), 4);
        QVERIFY(v.labelItem()->toPlainText().isEmpty());
    }

    // The pin number is remembered between reads; every way of changing the property (a direct
    // write as a template or the inspection gives it, a removal, the setter) shows at the next read.
    void voidPinIdFollowsEveryChange()
    {
        ovVoid v(nullptr);
        QCOMPARE(v.pinId(), -1);
        v.setProperty("PinID", QStringLiteral("12"));
        QCOMPARE(v.pinId(), 12);
        v.setProperty("PinID", 12); // the same number, another type
        QCOMPARE(v.pinId(), 12);
        // In Qt, setting an invalid QVariant removes a dynamic property.
        v.setProperty("PinID", QVariant());
        QVERIFY(!v.property("PinID").isValid());
        QCOMPARE(v.pinId(), -1);
        // The order matters: the property was missing until pinId was called, and that read put
        // the default -1 back into it.
        QCOMPARE(v.property("PinID"), QVariant(-1));
        v.setPinId(7);
        QCOMPARE(v.pinId(), 7);
        v.setProperty("PinIDs", 9); // a neighbouring name changes nothing
        QCOMPARE(v.pinId(), 7);
    }
};

OV_TEST_MAIN(tst_mtconditions)
#include "tst_mtconditions.moc"
