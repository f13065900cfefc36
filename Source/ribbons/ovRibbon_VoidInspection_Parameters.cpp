// The void parameters of the VOID INSPECTION tab: the panel shown from an ROI, checked and
// written onto the selected ROIs after an edit, and the defaults restored.
#include "ribbons/ovRibbon_VoidInspection.h"
#include "ribbons/ovRibbon_VoidInspection_Helpers.h"

#include "base/ovLog.h"
#include "base/ovUserDatabase.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>

using namespace ovVoidTabHelpers;

// --- parameters of ROIs

ovVoidSettings ovRibbon_VoidInspection::currentSettings() const
{
    // Collects the whole panel into one settings value. It changes neither the panel nor a ROI, so
    // applyParametersToROI can call it again for each tool and get the same result as long as the
    // panel stands still.
    ovVoidSettings s;
    s.smoothSize = spin_smoothSize->value();
    s.smoothIteration = spin_smoothIteration->value();
    s.defectIsWhite = cb_defectIsWhite->isChecked();
    s.useFlattening = gb_useBGFlatten->isChecked();
    s.flattenAlgorithm = cb_algorithm->currentIndex();
    s.flattenRadius = spin_bgFlatting->value();
    s.flattenFrom = spin_bgFlattingFrom->value();
    s.flattenTo = spin_bgFlattingTo->value();
    s.threshold = spin_thLower->value();
    s.thresholdAuto = rb_autoThreshold->isChecked();
    s.thresholdOffset = spin_thresholdOffset->value();
    s.useContourIndent = gb_useContourIndent->isChecked();
    s.indentThickness = spin_indentThickness->value();
    s.useAutoContourIndent = cb_autoContourIndent->isChecked();
    s.useVoidFilter = gb_useDefectFilter->isChecked();
    // The bounds come from the members, which hold square pixels as text, and not from cb_minSize
    // and cb_maxSize, whose text is in the image's calibrated unit. applyParametersToSelectedROIs
    // must therefore have converted the box texts before this runs.
    s.voidFilterMin = m_filterMin;
    s.voidFilterMax = m_filterMax;
    s.useVerifyROI = false;
    s.verifyMeanMin = spin_meanMin->value();
    s.verifyMeanMax = spin_meanMax->value();
    s.useBlackBoundary = gb_useBlackBoundary->isChecked();
    s.blackBoundaryPixel = blackBoundaryPixelText();
    return s;
}

QString ovRibbon_VoidInspection::blackBoundaryPixelText() const
{
    // Pixels in the box and on the ROI alike: ROIs and template files have always held pixels
    // here, so a width is never converted on its way (a conversion on each edit would scale it
    // anew every time the ROI is shown and edited again).
    const QString text = cb_blackBoundary->currentText();
    double pixels = 0.0;
    // The open mark and a text that is no number go back unchanged, so the caller stores exactly
    // what the box shows.
    if (text.trimmed() == kOpen || !readNumber(text, &pixels))
        return text;
    // Rounded down to whole pixels: "12.7" becomes "12".
    return QString::number(static_cast<qint64>(std::floor(pixels)));
}

void ovRibbon_VoidInspection::convertTemplateVoidFilters(ovImage* templ)
{
    // Works through a template once. Only a calibrated template whose patch flag is still down
    // passes, because a second pass would convert areas that are already in pixels.
    if (!templ || !templ->isTemplate() || !templ->isCalibrated() || templ->filterSizePatch())
        return;
    for (ovMTBase* tool : templ->measurementTools())
    {
        // The usage is compared as a whole, not tested as a bit: a tool that carries another usage
        // beside void inspection is left out, as are open or unfinished shapes.
        if (!tool || !tool->isClosedShape() || !tool->isFinished() || tool->usage() != MT_USAGE_VOID_INSPECTION)
            continue;
        for (const char* name : {"VI_VOIDFILTER_MIN", "VI_VOIDFILTER_MAX"})
        {
            const QVariant stored = tool->property(name);
            double area = 0.0;
            // A bound that is unset, open or unreadable has no area to convert and stays as
            // stored.
            if (!stored.isValid() || stored.toString() == kOpen || !readNumber(stored.toString(), &area))
                continue;
            tool->setProperty(name, templ->toPixelArea(area));
        }
    }
    // The flag goes up before the template is handed on for its file update, and from then on the
    // guard at the top turns further calls away.
    templ->setFilterSizePatch(true);
    ovCore_ImageManager::instance()->slotUpdateTemplateFile(templ);
}

void ovRibbon_VoidInspection::applyParametersToROI(QObject* roi)
{
    if (!roi)
        return;
    syncInspector();
    // The ROI takes over the complete panel and not just the control last changed, so several
    // selected ROIs end up with the same parameters.
    currentSettings().writeTo(roi);
}

void ovRibbon_VoidInspection::showROIParameters(ovMTBase* tool)
{
    if (!tool)
        return;
    // Filling the boxes would otherwise count as editing them: the parameter slots would run on a
    // half-filled panel and write it onto the selected ROIs.
    blockParameterSignals(true);
    const int usage = tool->usage();
    // The usage is a set of bits, so more than one of these three boxes can be checked for the
    // same tool.
    cb_setEntireAsVoidMask->setChecked(usage & MT_USAGE_MASK_NO_VOID);
    cb_setEntireAsVoid->setChecked(usage & MT_USAGE_MASK_VOID);
    cb_setSegmentAsVoid->setChecked(usage & MT_USAGE_MASK_SEGMENTED_VOID);
    // A ROI without parameters of its own changes only the three usage boxes above; the rest of
    // the panel keeps its values. The signals have to be released on this way out too, or the
    // panel would stay deaf to edits.
    if (!tool->property("HasInspectionParameters").toBool())
    {
        blockParameterSignals(false);
        return;
    }
    spin_smoothSize->setValue(tool->property("SmoothSize").toInt());
    spin_smoothIteration->setValue(tool->property("SmoothIteration").toInt());
    cb_defectIsWhite->setChecked(tool->property("DefectIsWhite").toBool());
    gb_useBGFlatten->setChecked(tool->property("UseBGFlattening").toBool());
    // Showing a ROI also completes it: here and further down, a property it lacks is written onto
    // the tool with a default before it is read.
    if (!tool->property("BGFlatteningAlgorithm").isValid())
        tool->setProperty("BGFlatteningAlgorithm", 0);
    // Held to the entries 0 and 1 for display: a stored 5 shows entry 1, while the property itself
    // stays 5.
    cb_algorithm->setCurrentIndex(qBound(0, tool->property("BGFlatteningAlgorithm").toInt(), 1));
    spin_bgFlatting->setValue(tool->property("BGFlatteningRadius").toInt());
    if (!tool->property("BGFlatteningFrom").isValid())
        tool->setProperty("BGFlatteningFrom", 0);
    // An upper limit of 0 counts as unset and becomes 255, so a 0 stored here does not outlast the
    // first showing. The lower limit above may well be 0.
    if (!tool->property("BGFlatteningTo").isValid() || tool->property("BGFlatteningTo").toInt() == 0)
        tool->setProperty("BGFlatteningTo", 255);
    spin_bgFlattingFrom->setValue(tool->property("BGFlatteningFrom").toInt());
    spin_bgFlattingTo->setValue(tool->property("BGFlatteningTo").toInt());
    const bool autoThreshold = tool->property("ThresholdAuto").toBool();
    rb_autoThreshold->setChecked(autoThreshold);
    rb_fixedThreshold->setChecked(!autoThreshold);
    spin_thLower->setValue(tool->property("ThresholdLower").toInt());
    // Void_ThresholdOffset wins where the ROI has it; ThresholdOffset is read only in its absence.
    const QVariant offset = tool->property("Void_ThresholdOffset").isValid() ? tool->property("Void_ThresholdOffset")
                                                                             : tool->property("ThresholdOffset");
    spin_thresholdOffset->setValue(offset.toDouble());
    // Just one of the two boxes is open to typing: the fixed threshold or, in automatic mode, the
    // offset.
    spin_thLower->setEnabled(!autoThreshold);
    spin_thresholdOffset->setEnabled(autoThreshold);
    gb_verifyROI->setChecked(tool->property("UseVerifyROI").toBool());
    // The fallbacks 7 and 50 are the values restoreDefaultParameters sets. Unlike the defaults
    // above, they are shown without being written onto the ROI.
    spin_meanMin->setValue(tool->property("VerifyROIMeanmin").isValid() ? tool->property("VerifyROIMeanmin").toDouble()
                                                                        : 7.0);
    spin_meanMax->setValue(tool->property("VerifyROIMeanmax").isValid() ? tool->property("VerifyROIMeanmax").toDouble()
                                                                        : 50.0);
    gb_useContourIndent->setChecked(tool->property("UseContourIndent").toBool());
    cb_autoContourIndent->setChecked(tool->property("UseAutoContourIndent").toBool());
    spin_indentThickness->setValue(tool->property("IndentThickness").toInt());
    // The missing switch stands for the whole filter: all three properties are then written
    // together, as filter off, no upper bound and a minimum of 1, replacing a bound that may
    // already be there.
    if (!tool->property("VI_VOIDFILTER_Enabled").isValid())
    {
        tool->setProperty("VI_VOIDFILTER_Enabled", false);
        tool->setProperty("VI_VOIDFILTER_MAX", kOpen);
        tool->setProperty("VI_VOIDFILTER_MIN", QStringLiteral("1"));
    }
    gb_useDefectFilter->setChecked(tool->property("VI_VOIDFILTER_Enabled").toBool());
    // The members take the stored pixel values as they are, and only the box texts below are
    // converted. A later edit that cannot use a box text falls back on these members.
    m_filterMin = tool->property("VI_VOIDFILTER_MIN").toString();
    m_filterMax = tool->property("VI_VOIDFILTER_MAX").toString();
    const ovImage* image = tool->image();
    // An open or unreadable bound shows as open. Without an image there is no calibration to go
    // by, and the stored pixel number is shown itself.
    auto shown = [image](const QString& stored) {
        double v = 0.0;
        if (stored == kOpen || !readNumber(stored, &v))
            return kOpen;
        return image ? generalNumber(image->calibratedArea(v)) : stored;
    };
    cb_maxSize->setEditText(shown(m_filterMax));
    cb_minSize->setEditText(shown(m_filterMin));
    gb_useBlackBoundary->setChecked(tool->property("UseBlackBoundary").toBool());
    if (!tool->property("BlackBoundaryPixel").isValid())
        tool->setProperty("BlackBoundaryPixel", 4);
    cb_blackBoundary->setEditText(tool->property("BlackBoundaryPixel").toString());
    blockParameterSignals(false);
}

void ovRibbon_VoidInspection::restoreDefaultParameters()
{
    // Resets the panel only. No ROI changes while the signals are held; slotRestoreParameters
    // applies the result afterwards.
    blockParameterSignals(true);
    spin_smoothSize->setValue(3);
    spin_smoothIteration->setValue(3);
    cb_defectIsWhite->setChecked(true);
    gb_useBGFlatten->setChecked(true);
    spin_bgFlatting->setValue(25);
    spin_bgFlattingFrom->setValue(0);
    spin_bgFlattingTo->setValue(255);
    spin_thLower->setValue(15);
    // Matches the automatic mode set just below: the fixed threshold keeps its 15 but is closed to
    // typing, and the offset is opened.
    spin_thLower->setEnabled(false);
    rb_autoThreshold->setChecked(true);
    rb_fixedThreshold->setChecked(false);
    spin_thresholdOffset->setValue(0.5);
    spin_thresholdOffset->setEnabled(true);
    gb_useContourIndent->setChecked(false);
    spin_indentThickness->setValue(3);
    // Transparency, edge and the two layer colours concern the display of the result. They are not
    // part of currentSettings and so never reach a ROI from there.
    spin_defectAlpha->setValue(128);
    spin_nondefectAlpha->setValue(128);
    cb_defectLayerShowEdge->setChecked(false);
    gb_useDefectFilter->setChecked(false);
    cb_minSize->setEditText(kOpen);
    cb_maxSize->setEditText(kOpen);
    // Reset together with the box texts, since currentSettings reads the members and would
    // otherwise still hand out the old bounds.
    m_filterMin = kOpen;
    m_filterMax = kOpen;
    gb_verifyROI->setChecked(false);
    spin_meanMin->setValue(7);
    spin_meanMax->setValue(50);
    setDefectColor(QColor(Qt::red));
    setNonDefectColor(QColor(Qt::green));
    gb_useBlackBoundary->setChecked(false);
    cb_blackBoundary->setEditText(QStringLiteral("4"));
    blockParameterSignals(false);
    syncInspector();
}

bool ovRibbon_VoidInspection::isVoidFilterRangeValid() const
{
    // With the filter off or one side open there is no range that could be the wrong way round.
    if (!gb_useDefectFilter->isChecked() || cb_minSize->currentText() == kOpen || cb_maxSize->currentText() == kOpen)
        return true;
    double lo = 0.0, hi = 0.0;
    // A text that is no number passes as well: applyParametersToSelectedROIs does not take it over
    // but keeps the earlier bound.
    if (!readNumber(cb_minSize->currentText(), &lo) || !readNumber(cb_maxSize->currentText(), &hi))
        return true;
    // Both texts are in the same unit, so they compare without conversion. Equal bounds are valid.
    return lo <= hi;
}

bool ovRibbon_VoidInspection::isAdministrator() const
{
    return ovUserDatabase::instance()->isAdministrator();
}

bool ovRibbon_VoidInspection::templateLocked() const
{
    const ovImage* image = processingImage();
    // No image, or an image that is not a template, is never locked. For a template the answer
    // depends on the current user alone.
    return image && image->isTemplate() && !isAdministrator();
}

void ovRibbon_VoidInspection::rewriteTemplate()
{
    ovImage* image = processingImage();
    // Called after a change in memory to bring the template's file up to date; an ordinary image
    // has no such file and is passed over.
    if (image && image->isTemplate())
        ovCore_ImageManager::instance()->slotUpdateTemplateFile(image);
}

bool ovRibbon_VoidInspection::applyParametersToSelectedROIs(bool inspectAfter)
{
    // Read again: a tool may have been deleted since the selection last changed.
    m_selected = ovCore_ImageManager::instance()->selectedMTs();
    // The order below matters: refusals come first, then the bounds are converted, then the ROIs
    // are written, then the template is updated once, and an inspection comes last so that it
    // works with the new parameters.
    if (!processingImage() || m_selected.isEmpty())
    {
        ovLog::log(tr("Parameters will only apply to selected ROIs"), 2);
        return false;
    }
    // Nothing of a template changes, not even in memory, without an administrator.
    if (templateLocked())
    {
        ovLog::log(tr("Template is Locked."), 2);
        return false;
    }
    // These four checks only log a message. The edit goes on, and the values are still written
    // onto the ROIs.
    if (spin_smoothIteration->value() > 99 || spin_smoothSize->value() > 99)
        ovLog::log(tr("Smoothing value is too High"), 2);
    if (spin_bgFlatting->value() < 0 || spin_bgFlatting->value() > 99)
        ovLog::log(tr("Flatten BG should be in range 0 ~ 99"), 2);
    if (spin_indentThickness->value() > 10)
        ovLog::log(tr("Contour Indent Thickness is too High"), 2);
    if (spin_bgFlattingFrom->value() > spin_bgFlattingTo->value())
        ovLog::log(tr("Intensity Value Error"), 2);
    // Brings the two threshold boxes in line with the radio buttons, as the edit may have been a
    // change of mode.
    spin_thLower->setEnabled(!rb_autoThreshold->isChecked());
    spin_thresholdOffset->setEnabled(rb_autoThreshold->isChecked());

    // The void filter bounds are typed in the image's calibrated area unit and kept in square
    // pixels; they are converted once and the same values go onto every selected ROI. A text
    // that is no number keeps the bound it replaces, and a minimum above the maximum is not
    // taken over: either would silently drop voids.
    ovMTBase* last = m_selected.last();
    // The last selected tool decides the calibration, as it does in refreshVoidFilterBoxes, so a
    // text is read back in the unit it was shown in.
    const ovImage* image = last->image() ? last->image() : processingImage();
    // Open stays open, a number is converted to pixels, and anything else returns the previous
    // bound, which is already in pixels and must not be converted again.
    auto toPixels = [image](const QString& text, const QString& previous) {
        if (text.trimmed() == kOpen)
            return kOpen;
        double v = 0.0;
        if (!readNumber(text, &v))
            return previous;
        return generalNumber(image ? image->toPixelArea(v) : v);
    };
    const QString minimum = toPixels(cb_minSize->currentText(), m_filterMin);
    const QString maximum = toPixels(cb_maxSize->currentText(), m_filterMax);
    double lo = 0.0, hi = 0.0;
    // Both bounds stand or fall together: with 20 typed as minimum and 5 as maximum neither is
    // taken over, and the loop below writes the earlier pair. An open side skips the comparison,
    // and equal bounds pass.
    if (minimum != kOpen && maximum != kOpen && readNumber(minimum, &lo) && readNumber(maximum, &hi) && lo > hi)
        ovLog::log(tr("Check Input value. Minimum value can't be higher than Maximum value."), 2);
    else
    {
        m_filterMin = minimum;
        m_filterMax = maximum;
    }
    for (ovMTBase* tool : qAsConst(m_selected))
    {
        // Overlay items and alignment tools can be part of a selection but take no void
        // parameters.
        if (tool->isOverlayItem() || (tool->usage() & MT_USAGE_IMAGE_ALIGNMENT))
            continue;
        // Reads the members set above through currentSettings, so the loop must come after the
        // conversion.
        applyParametersToROI(tool);
    }
    ovLog::log(tr("Parameters changed."), 1);
    rewriteTemplate();
    if (inspectAfter)
        slotInspect();
    // True means the edit was accepted, not that a ROI changed: a selection made up of overlay
    // items alone gets here too.
    return true;
}

double ovRibbon_VoidInspection::pixelAreaToCalibrated(double pixels) const
{
    // An area in pixels needs no scaling, however the unit's name is capitalised.
    if (m_calibrationUnit.compare(QLatin1String("Pixels"), Qt::CaseInsensitive) == 0)
        return pixels;
    static const QStringList units = {"nanometer", "micrometer", "millimeter", "centimeter", "meter", "inch"};
    // The unit must match one of these names exactly, capitals included; otherwise the pixels come
    // back unscaled. The test for 0.0 keeps the division below from dividing by zero.
    if (!units.contains(m_calibrationUnit) || m_calibrationPixels == 0.0)
        return pixels;
    // The scale is a length per pixel, so an area takes it twice. With 100 pixels for 5 millimeter
    // the scale is 0.05, and 400 square pixels become 400 * 0.05 * 0.05 = 1 square millimeter.
    const double scale = m_calibrationTarget / m_calibrationPixels;
    return pixels * scale * scale;
}

void ovRibbon_VoidInspection::refreshVoidFilterBoxes()
{
    ovImage* image = processingImage();
    if (!image)
        return;
    // The earlier blocking state is kept and put back at the end, so a caller that already holds
    // the signals of these boxes still holds them afterwards.
    const bool oldMax = cb_maxSize->blockSignals(true);
    const bool oldMin = cb_minSize->blockSignals(true);
    lb_minSize_2->setText(image->caliTargetUnitShort() + QChar(0x00B2));
    lb_maxSize_2->setText(image->caliTargetUnitShort() + QChar(0x00B2));
    const QList<ovMTBase*> selected = ovCore_ImageManager::instance()->selectedMTs();
    // Without a selection the boxes show the panel's own bounds. With one they show those of the
    // last selected tool, and the members are left alone.
    QString minimum = m_filterMin, maximum = m_filterMax;
    const ovImage* unitImage = image;
    if (!selected.isEmpty())
    {
        ovMTBase* last = selected.last();
        minimum = last->property("VI_VOIDFILTER_MIN").toString();
        maximum = last->property("VI_VOIDFILTER_MAX").toString();
        if (last->image())
            unitImage = last->image();
    }
    auto shown = [unitImage](const QString& stored) {
        double v = 0.0;
        if (stored == kOpen || !readNumber(stored, &v))
            return kOpen;
        return generalNumber(unitImage->calibratedArea(v));
    };
    cb_maxSize->setEditText(shown(maximum));
    cb_minSize->setEditText(shown(minimum));
    cb_maxSize->blockSignals(oldMax);
    cb_minSize->blockSignals(oldMin);
}

void ovRibbon_VoidInspection::endEraseMode()
{
    // Can be called at any time: with erasing off it does nothing, so no cursor set by another
    // mode is disturbed.
    if (!tb_eraseRegion->isChecked())
        return;
    tb_eraseRegion->setChecked(false);
    // The view's cursor is reset only where a framework and a main view exist; the tab's own
    // cursor is reset in either case.
    if (ovCore_DisplayFramework::exists() && ovCore_DisplayFramework::instance()->mainView())
        ovCore_DisplayFramework::instance()->mainView()->setCursor(Qt::ArrowCursor);
    setCursor(Qt::ArrowCursor);
}

// --- slots: parameters

void ovRibbon_VoidInspection::slotParameterChangedAndInspect()
{
    // The control's name tells histogramPreview which parameter changed. It is empty when no
    // signal led here.
    const QString changed = sender() ? sender()->objectName() : QString();
    applyParametersToSelectedROIs(true);
    const cv::Mat picture = histogramPreview(changed);
    // An empty picture means there is nothing to preview, and the histogram shown stays.
    if (!picture.empty())
        ovCore_ImageManager::instance()->setActiveViewHistogramData(picture);
}

void ovRibbon_VoidInspection::slotParameterChangedNotInspect()
{
    applyParametersToSelectedROIs(false);
}

QString ovRibbon_VoidInspection::filterTypedNumber(const QString& text, bool fractions)
{
    // The lone minus sign and the open mark are let through whole, since the filter below would
    // strip them.
    if (text == QLatin1String("-") || text == kOpen)
        return text;
    // Keeps digits and, with fractions, the first point: "1a2.5.3" becomes "12.53". Without
    // fractions "12.5" becomes "125", and a comma is dropped in both cases.
    QString out;
    bool point = false;
    for (const QChar c : text)
    {
        // isDigit also accepts the digits of other scripts; digitValue turns each into its plain 0
        // to 9.
        if (c.isDigit())
            out += QChar(QLatin1Char(char('0' + c.digitValue())));
        else if (fractions && c == QLatin1Char('.') && !point)
        {
            out += c;
            point = true;
        }
    }
    return out;
}

void ovRibbon_VoidInspection::slotVoidFilterEditTextChanged(const QString& text)
{
    auto* box = qobject_cast<QComboBox*>(sender());
    // Held because setEditText below would report another text change and bring this slot back in.
    blockParameterSignals(true);
    // The black boundary is a whole number of pixels; the void filter bounds are areas.
    const QString filtered = filterTypedNumber(text, box != cb_blackBoundary);
    // Rewritten only when something was filtered out, since setting the text moves the typing
    // cursor to the end.
    if (box && filtered != text)
        box->setEditText(filtered);
    // Runs on each keystroke, so no inspection is started. Without the test for a selection each
    // character typed would log that parameters need a selected ROI.
    if (!m_selected.isEmpty())
        applyParametersToSelectedROIs(false);
    blockParameterSignals(false);
}

void ovRibbon_VoidInspection::slotChangedComboBoxValue()
{
    auto* box = qobject_cast<QComboBox*>(sender());
    if (!box)
        return;
    const QString text = box->currentText();
    // Index 0 with a text other than "10000" is taken for an entry just typed and inserted at the
    // top of the list, because "10000" is the list's own first entry.
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    double v = 0.0;
    const bool isNumber = readNumber(text, &v);
    auto refuse = [&] {
        QMessageBox::information(this, tr("Warning"), tr("Invalid value"));
        box->setCurrentIndex(box->findText(kOpen));
    };
    if (box == cb_minSize || box == cb_maxSize)
    {
        if (index == 0 && text != QLatin1String("10000"))
        {
            // The typed entry is taken out again so that the list does not grow. Removal changes
            // what the box shows, which is why the text was read beforehand and is put back once
            // it has been accepted.
            box->blockSignals(true);
            box->removeItem(0);
            box->blockSignals(false);
            // Zero passes only when written as "0"; another spelling that reads as zero is
            // refused.
            if (text == kOpen || (isNumber && v != 0.0) || text == QLatin1String("0"))
            {
                box->blockSignals(true);
                box->setEditText(text);
                box->blockSignals(false);
            }
            else
            {
                refuse();
            }
        }
    }
    else if (box == cb_blackBoundary)
    {
        // A width chosen or typed here is in pixels, as the box's unit label says.
        if (index == 0 && text != QLatin1String("10000"))
        {
            // A typed width is checked like a listed one and stays as the box's text.
            box->blockSignals(true);
            box->removeItem(0);
            box->setEditText(text);
            box->blockSignals(false);
        }
        // A boundary wider than either side of the image is refused: on an image of 1000 x 800 a
        // width of 900 fails against the height. Without an image this limit is not tested.
        const ovImage* image = processingImage();
        if (text != kOpen && !isNumber)
            refuse();
        else if (image && isNumber && (v > image->width() || v > image->height()))
            refuse();
        else
        {
            box->blockSignals(true);
            box->setEditText(text);
            box->blockSignals(false);
        }
    }
    // Reached after a refusal too, with the text the box has by then.
    applyParametersToSelectedROIs(false);
}

void ovRibbon_VoidInspection::slotRestoreParameters()
{
    QMessageBox box(QMessageBox::Question, QString(), tr("Restore all parameters ? "),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDetailedText(tr("1. Restore All Parameters in User Interface") + QLatin1Char('\n') +
                        tr("2. Restore All Defect Settings"));
    box.setDefaultButton(QMessageBox::No);
    // Anything but Yes, closing the box included, leaves the panel and the ROIs as they are.
    if (box.exec() != QMessageBox::Yes)
        return;
    // The defaults are set with the signals held, so nothing has reached the ROIs yet. The last
    // call writes them onto the selection and inspects, after the layers have taken their restored
    // colours.
    restoreDefaultParameters();
    applyLayerColorsToImage();
    slotParameterChangedAndInspect();
}
