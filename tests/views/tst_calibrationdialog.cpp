// The calibration dialog: every unit an image can be calibrated in, only values above zero,
// source values taken from a tool's results, and OK / Cancel on the image.

#include "ovTestSupport.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovDialog_Calibration.h"
#include "image/ovImage.h"

#include <QApplication>
#include <QTimer>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

// Exercises ovDialog_Calibration against real ovImage objects, with each slot building its own
// dialog and image so that no state passes between slots. Data runs one way: setImage() loads an
// image's calibration into the form, setSourceValues() fills rows from a tool's results, and
// picking a row fills the spin boxes. accept() then writes unit and values back to the image,
// while reject() leaves it alone. Most slots call accept() or reject() directly on a dialog that
// is not shown; imageRemovedWhileOpen() runs exec(), because there the image must vanish while the
// modal loop is running.
class tst_CalibrationDialog : public QObject
{
    Q_OBJECT

    static ovImage* newImage()
    {
        // cv::Mat takes rows first, so this image is 200 wide and 100 high. The caller owns the
        // result.
        return new ovImage(cv::Mat(100, 200, CV_16UC1, cv::Scalar(10)), QStringLiteral("board"));
    }
    // Rows whose label is missing or is not a QLabel are skipped, so an index into the returned
    // list equals the form row only when every row has a text label.
    static QStringList rowLabels(const ovDialog_Calibration& dlg)
    {
        QStringList labels;
        for (int row = 0; row < dlg.form()->rowCount(); ++row)
            if (auto* item = dlg.form()->itemAt(row, QFormLayout::LabelRole))
                if (auto* label = qobject_cast<QLabel*>(item->widget()))
                    labels << label->text();
        return labels;
    }
    // Returns null for a row that does not exist, has no field, or holds another widget such as
    // the combo box used for long result lists.
    static QPushButton* rowButton(const ovDialog_Calibration& dlg, int row)
    {
        QLayoutItem* item = dlg.form()->itemAt(row, QFormLayout::FieldRole);
        return item ? qobject_cast<QPushButton*>(item->widget()) : nullptr;
    }

private slots:
    void everyUnitOfTheImageIsOffered_data()
    {
        QTest::addColumn<QString>("unit");
        for (const char* unit : {"centimeter", "millimeter", "micrometer", "nanometer", "meter", "inch"})
            QTest::newRow(unit) << QString::fromLatin1(unit);
    }
    void everyUnitOfTheImageIsOffered()
    {
        QFETCH(QString, unit);
        QScopedPointer<ovImage> img(newImage());
        // The calibration must be in place before setImage(), which is when the dialog reads it:
        // here 50 pixels stand for 3 units.
        QVERIFY(img->setCalibration(unit, 50.0, 3.0, false));
        ovDialog_Calibration dlg;
        dlg.setImage(img.data());
        QCOMPARE(dlg.calibrationLabel()->text(), QStringLiteral("Image is calibrated"));
        QCOMPARE(dlg.imageNameLabel()->text(), QStringLiteral("board"));
        QCOMPARE(dlg.targetUnitCombo()->currentText(), unit);
        QCOMPARE(dlg.sourceSpin()->value(), 50.0);
        QCOMPARE(dlg.targetSpin()->value(), 3.0);
        // OK with nothing changed keeps the calibration, unit included.
        QSignalSpy changed(img.data(), &ovImage::sigUpdateCalibrationInfo);
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // One OK gives exactly one signal, even though the values written are the ones the image
        // already had.
        QCOMPARE(changed.count(), 1);
        QVERIFY(img->isCalibrated());
        QCOMPARE(img->caliTargetUnit(), unit);
        QCOMPARE(img->caliSourceValue(), 50.0);
        QCOMPARE(img->caliTargetValue(), 3.0);
    }

    void unitListAndRanges()
    {
        ovDialog_Calibration dlg;
        QStringList units;
        for (int i = 0; i < dlg.targetUnitCombo()->count(); ++i)
            units << dlg.targetUnitCombo()->itemText(i);
        QCOMPARE(units.first(), QStringLiteral("pixels"));
        // Every entry except "pixels" must have an abbreviation in ovImage, so a unit added to the
        // combo alone fails here by name.
        for (const QString& unit : units)
            QVERIFY2(unit == QLatin1String("pixels") || !ovImage::unitAbbreviation(unit).isEmpty(), qPrintable(unit));
        QCOMPARE(units.size(), 7);
        // Zero and negative values cannot be entered: they would turn lengths into 0, inf or NaN.
        for (QDoubleSpinBox* spin : {dlg.sourceSpin(), dlg.targetSpin()})
        {
            QVERIFY(spin->minimum() > 0.0);
            QCOMPARE(spin->maximum(), 1e9);
            QCOMPARE(spin->decimals(), 4);
            QCOMPARE(spin->value(), 1.0);
            // A QDoubleSpinBox moves an out-of-range value to its nearest limit, so 0 and -5 both
            // end at the minimum. With four decimals that minimum can be no smaller than 0.0001.
            spin->setValue(0.0);
            QVERIFY(spin->value() > 0.0);
            spin->setValue(-5.0);
            QVERIFY(spin->value() > 0.0);
        }
    }

    void uncalibratedImageLeavesTheForm()
    {
        QScopedPointer<ovImage> img(newImage());
        ovDialog_Calibration dlg;
        // The unit is chosen before the image is set, so a setImage() that reset the form for an
        // uncalibrated image would be noticed.
        dlg.targetUnitCombo()->setCurrentText(QStringLiteral("inch"));
        dlg.setImage(img.data());
        QCOMPARE(dlg.calibrationLabel()->text(), QStringLiteral("Image is not calibrated"));
        QCOMPARE(dlg.targetUnitCombo()->currentText(), QStringLiteral("inch"));
        QCOMPARE(dlg.sourceSpin()->value(), 1.0);
        // A null image changes nothing.
        dlg.setImage(nullptr);
        QCOMPARE(dlg.imageNameLabel()->text(), QStringLiteral("board"));
    }

    void sourceFromAToolsResults()
    {
        QScopedPointer<ovImage> img(newImage());
        QVERIFY(img->setCalibration(QStringLiteral("millimeter"), 100.0, 2.5, false));
        ovDialog_Calibration dlg;
        dlg.setImage(img.data());
        dlg.setImageGroupTitle(QString());
        QCOMPARE(dlg.group()->title(), QStringLiteral("Image Properties"));
        // The map is sorted by key (Area, Height, Perimeter, Width), so the row order expected
        // below has to come from the dialog and not from the map.
        dlg.setSourceValues({{QStringLiteral("Area"), 800.0},
                             {QStringLiteral("Height"), 20.0},
                             {QStringLiteral("Perimeter"), 120.0},
                             {QStringLiteral("Width"), 40.0}});
        // Width, Height, Area from the top; other results get no row.
        QCOMPARE(rowLabels(dlg), (QStringList{QStringLiteral("Width (pixels)"), QStringLiteral("Height (pixels)"),
                                              QStringLiteral("Area (pixels)")}));
        QPushButton* width = rowButton(dlg, 0);
        QVERIFY(width && width->isCheckable() && !width->isChecked());
        QCOMPARE(width->text(), QStringLiteral("40"));
        // The image has 100 pixels = 2.5 mm, so a width of 40 pixels gives 40 * 2.5 / 100 = 1 mm.
        width->click();
        QCOMPARE(dlg.sourceSpin()->value(), 40.0);
        QCOMPARE(dlg.targetSpin()->value(), 1.0);
        // Another unit: the value is converted through the image's calibration.
        dlg.targetUnitCombo()->setCurrentText(QStringLiteral("micrometer"));
        QCOMPARE(dlg.targetSpin()->value(), 1.0); // changing the unit alone converts nothing
        // The height of 20 pixels is 20 * 2.5 / 100 = 0.5 mm, which the chosen unit turns into 500
        // micrometers. The conversion happens on the click, with the unit selected at that moment.
        rowButton(dlg, 1)->click();
        QCOMPARE(dlg.sourceSpin()->value(), 20.0);
        QCOMPARE(dlg.targetSpin()->value(), 500.0);
        // Pixels as target: the same number on both sides.
        dlg.targetUnitCombo()->setCurrentText(QStringLiteral("pixels"));
        rowButton(dlg, 2)->click();
        QCOMPARE(dlg.sourceSpin()->value(), 800.0);
        QCOMPARE(dlg.targetSpin()->value(), 800.0);
        // OK with "pixels" makes the image uncalibrated.
        dlg.accept();
        QVERIFY(!img->isCalibrated());
    }

    void aLinesLengthHasItsRow()
    {
        // A line offers its length; no button is left outside the form (over the group's title).
        QScopedPointer<ovImage> img(newImage());
        ovDialog_Calibration dlg;
        dlg.setImage(img.data());
        dlg.setImageGroupTitle(QStringLiteral("Line"));
        dlg.setSourceValues({{QStringLiteral("Length"), 300.0}});
        // No event loop runs in this slot, so widgets waiting on deleteLater() would stay alive
        // and be counted by findChildren() below. This call deletes them now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(rowLabels(dlg), QStringList{QStringLiteral("Length (pixels)")});
        QCOMPARE(rowButton(dlg, 0)->text(), QStringLiteral("300"));
        // findChildren() follows parentage, not the layout, so it also finds a button that belongs
        // to the group but sits in no form row.
        QCOMPARE(dlg.group()->findChildren<QPushButton*>().size(), 1);
        dlg.targetUnitCombo()->setCurrentText(QStringLiteral("pixels"));
        rowButton(dlg, 0)->click();
        QCOMPARE(dlg.sourceSpin()->value(), 300.0);
    }

    void manyResultsGoToAList()
    {
        QScopedPointer<ovImage> img(newImage());
        ovDialog_Calibration dlg;
        dlg.setImage(img.data());
        QMap<QString, double> results;
        // R0 to R5 hold 10 to 60. The keys sort in the same order, so combo index i stands for 10
        // * (i + 1).
        for (int i = 0; i < 6; ++i)
            results.insert(QStringLiteral("R%1").arg(i), 10.0 * (i + 1));
        dlg.setSourceValues(results);
        QCOMPARE(rowLabels(dlg), QStringList{QStringLiteral("Item :")});
        auto* combo = qobject_cast<QComboBox*>(dlg.form()->itemAt(0, QFormLayout::FieldRole)->widget());
        QVERIFY(combo && !combo->isEditable());
        QCOMPARE(combo->count(), 6);
        QCOMPARE(dlg.sourceSpin()->value(), 1.0); // nothing taken until the user picks
        dlg.targetUnitCombo()->setCurrentText(QStringLiteral("pixels"));
        combo->setCurrentIndex(3);
        // Changing the index from code does not emit activated(), which Qt sends only for a user's
        // choice, so the test emits it itself.
        emit combo->activated(3);
        QCOMPARE(dlg.sourceSpin()->value(), 40.0);
        QCOMPARE(dlg.targetSpin()->value(), 40.0);
        // Uncalibrated image, length unit: the target keeps its value.
        dlg.targetUnitCombo()->setCurrentText(QStringLiteral("millimeter"));
        dlg.targetSpin()->setValue(3.0);
        // The combo still stands at index 3 here, yet 20 is expected: the value must follow the
        // index carried by the signal.
        emit combo->activated(1);
        QCOMPARE(dlg.sourceSpin()->value(), 20.0);
        QCOMPARE(dlg.targetSpin()->value(), 3.0);
        dlg.accept();
        QVERIFY(img->isCalibrated());
        // OK stored 20 pixels = 3 mm, so a length of 20 pixels reads back as 3.
        QCOMPARE(img->calibratedLength(20.0), 3.0);
    }

    void imageRemovedWhileOpen()
    {
        // A handed-over "-r all" removes the image while its dialog is open; OK afterwards
        // must not reach the removed image.
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        // A bare pointer, unlike in the other slots: once the image is registered, its removal is
        // left to the manager.
        ovImage* img = newImage();
        manager->registerImage(img);
        ovDialog_Calibration dlg;
        dlg.setImage(img);
        dlg.targetUnitCombo()->setCurrentText(QStringLiteral("millimeter"));
        dlg.targetSpin()->setValue(5.0);
        bool stillOpen = true;
        // exec() blocks, so the removal is queued first and runs inside the dialog's own event
        // loop. If the dialog is still open afterwards, the click lets exec() return, and the
        // checks below report the failure instead of the test hanging.
        QTimer::singleShot(0, this, [&] {
            manager->slotRemoveAllVImages();
            QCoreApplication::processEvents();
            stillOpen = QApplication::activeModalWidget() == &dlg;
            if (stillOpen)
                QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("pushButton")), Qt::LeftButton);
        });
        // The removal itself must close the dialog, and as Rejected, so that nothing is applied.
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QVERIFY(manager->allImages().isEmpty());
        QVERIFY(!stillOpen);
    }
    void cancelAndLanguageChange()
    {
        QScopedPointer<ovImage> img(newImage());
        ovDialog_Calibration dlg;
        dlg.setImage(img.data());
        // Unit and value are changed first so that reject() has something to discard.
        dlg.targetUnitCombo()->setCurrentText(QStringLiteral("millimeter"));
        dlg.targetSpin()->setValue(5.0);
        dlg.reject();
        QVERIFY(!img->isCalibrated());
        QEvent change(QEvent::LanguageChange);
        // sendEvent() delivers at once and does not take ownership, so the event may live on the
        // stack. The dialog answers by resetting its texts, which also clears the image name and
        // the calibration state.
        QCoreApplication::sendEvent(&dlg, &change);
        QVERIFY(dlg.imageNameLabel()->text().isEmpty());
        QVERIFY(dlg.calibrationLabel()->text().isEmpty());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Calibration Dialog"));
        QCOMPARE(dlg.group()->title(), QStringLiteral("Related Properties"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
OV_TEST_MAIN(tst_CalibrationDialog)
#include "tst_calibrationdialog.moc"
