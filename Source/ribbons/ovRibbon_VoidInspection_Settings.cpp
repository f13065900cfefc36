// The VOID INSPECTION tab's remembered panel: the "REM_Defect_..." keys read at start-up and
// written when the main window closes.
#include "ribbons/ovRibbon_VoidInspection.h"
#include "ribbons/ovRibbon_VoidInspection_Helpers.h"

#include "base/ovSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>

using namespace ovVoidTabHelpers;

// --- remembered settings

void ovRibbon_VoidInspection::loadRememberedSettings()
{
    // The signals are held while the panel fills, so that loading does not count as an edit and
    // write onto ROIs. The second argument of each read is the value for a first start. It differs
    // in places from restoreDefaultParameters: here contour indent starts on and the smallest void
    // is 1, there indent is off and the bound open.
    blockParameterSignals(true);
    ovSettings* s = settings();
    spin_smoothSize->setValue(s->value(QStringLiteral("REM_Defect_SmoothSize"), 3).toInt());
    spin_smoothIteration->setValue(s->value(QStringLiteral("REM_Defect_SmoothIteration"), 3).toInt());
    cb_defectIsWhite->setChecked(s->value(QStringLiteral("REM_Defect_IsWhite"), true).toBool());
    gb_useBGFlatten->setChecked(s->value(QStringLiteral("REM_Defect_UseBGFlatten"), true).toBool());
    spin_bgFlatting->setValue(s->value(QStringLiteral("REM_Defect_BGFlatten"), 25).toInt());
    spin_bgFlattingFrom->setValue(s->value(QStringLiteral("REM_Defect_BGFlattenFrom"), 0).toInt());
    spin_bgFlattingTo->setValue(s->value(QStringLiteral("REM_Defect_BGFlattenTo"), 255).toInt());
    spin_thLower->setValue(s->value(QStringLiteral("REM_Defect_Thresholding"), 15).toInt());
    // One key serves both radio buttons: the fixed one is always the opposite of the automatic
    // one, and the two value boxes are opened to match.
    const bool autoThreshold = s->value(QStringLiteral("REM_Defect_UseAutoThresholding"), true).toBool();
    rb_autoThreshold->setChecked(autoThreshold);
    rb_fixedThreshold->setChecked(!autoThreshold);
    spin_thresholdOffset->setValue(s->value(QStringLiteral("REM_Defect_ThresholdOffset"), 0.5).toDouble());
    spin_thLower->setEnabled(!autoThreshold);
    spin_thresholdOffset->setEnabled(autoThreshold);
    gb_useContourIndent->setChecked(s->value(QStringLiteral("REM_Defect_UseContourIndent"), true).toBool());
    spin_indentThickness->setValue(s->value(QStringLiteral("REM_Defect_ContourThickness"), 3).toInt());
    gb_verifyROI->setChecked(s->value(QStringLiteral("REM_Defect_UseVerifyROI"), false).toBool());
    spin_meanMin->setValue(s->value(QStringLiteral("REM_VerifyROI_MeanMin"), 7.0).toDouble());
    spin_meanMax->setValue(s->value(QStringLiteral("REM_VerifyROI_MeanMax"), 50.0).toDouble());
    gb_useDefectFilter->setChecked(s->value(QStringLiteral("REM_Defect_UseDefectFilter"), false).toBool());
    // The underscore at the end of this key belongs to it; saveRememberedSettings writes the same
    // name. The fallbacks, one pixel to one "Pixels", make pixelAreaToCalibrated return areas
    // unchanged.
    m_calibrationPixels = s->value(QStringLiteral("REM_Defect_CalibrationPixelValue_"), 1.0).toDouble();
    m_calibrationTarget = s->value(QStringLiteral("REM_Defect_CalibrationTargetValue"), 1.0).toDouble();
    m_calibrationUnit = s->value(QStringLiteral("REM_Defect_CalibrationTarget"), QStringLiteral("Pixels")).toString();
    // The bounds are remembered in square pixels, which holds for whichever image is opened next.
    m_filterMin = s->value(QStringLiteral("REM_Defect_FilterMinPixelSize"), QStringLiteral("1")).toString();
    m_filterMax = s->value(QStringLiteral("REM_Defect_FilterMaxPixelSize"), kOpen).toString();
    auto shown = [](const QString& v) { return v == kOpen ? kOpen : generalNumber(v.toDouble()); };
    cb_minSize->setEditText(shown(m_filterMin));
    cb_maxSize->setEditText(shown(m_filterMax));
    // The labels name the unit of the numbers just set; refreshVoidFilterBoxes later puts both
    // into the unit of the image.
    lb_minSize_2->setText(QStringLiteral("Pixels") + QChar(0x00B2));
    lb_maxSize_2->setText(QStringLiteral("Pixels") + QChar(0x00B2));
    int alpha = s->value(QStringLiteral("REM_Defect_Alpha"), 128).toInt();
    // A remembered value under 10 would leave the layer almost invisible and is replaced: 9
    // becomes 128, while 10 stays.
    spin_defectAlpha->setValue(alpha < 10 ? 128 : alpha);
    // Stored as red, green and blue joined by underscores. The opacity has a key of its own, read
    // above.
    setDefectColor(parseColour(s->value(QStringLiteral("REM_Defect_Color"), QStringLiteral("255_0_0")).toString(),
                               QColor(255, 0, 0)));
    alpha = s->value(QStringLiteral("REM_NonDefect_Alpha"), 128).toInt();
    spin_nondefectAlpha->setValue(alpha < 10 ? 128 : alpha);
    setNonDefectColor(parseColour(s->value(QStringLiteral("REM_NonDefect_Color"), QStringLiteral("0_255_0")).toString(),
                                  QColor(0, 255, 0)));
    cb_defectLayerShowEdge->setChecked(s->value(QStringLiteral("REM_Defect_ShowEdge"), false).toBool());
    gb_useBlackBoundary->setChecked(s->value(QStringLiteral("REM_Defect_UseBlackBoundary"), false).toBool());
    cb_blackBoundary->setEditText(s->value(QStringLiteral("REM_Defect_BlackBoundaryPixel"), 4).toString());
    blockParameterSignals(false);
    syncInspector();
}

void ovRibbon_VoidInspection::saveRememberedSettings()
{
    // The counterpart of loadRememberedSettings: a key or the form of its value must change in
    // both, or the setting falls back to its default at the next start.
    ovSettings* s = settings();
    s->setValue(QStringLiteral("REM_Defect_SmoothSize"), spin_smoothSize->value());
    s->setValue(QStringLiteral("REM_Defect_SmoothIteration"), spin_smoothIteration->value());
    s->setValue(QStringLiteral("REM_Defect_IsWhite"), cb_defectIsWhite->isChecked());
    s->setValue(QStringLiteral("REM_Defect_UseBGFlatten"), gb_useBGFlatten->isChecked());
    s->setValue(QStringLiteral("REM_Defect_BGFlatten"), spin_bgFlatting->value());
    s->setValue(QStringLiteral("REM_Defect_BGFlattenFrom"), spin_bgFlattingFrom->value());
    s->setValue(QStringLiteral("REM_Defect_BGFlattenTo"), spin_bgFlattingTo->value());
    s->setValue(QStringLiteral("REM_Defect_Thresholding"), spin_thLower->value());
    // The fixed button is not stored, as loading derives it from this one.
    s->setValue(QStringLiteral("REM_Defect_UseAutoThresholding"), rb_autoThreshold->isChecked());
    s->setValue(QStringLiteral("REM_Defect_ThresholdOffset"), spin_thresholdOffset->value());
    s->setValue(QStringLiteral("REM_Defect_UseContourIndent"), gb_useContourIndent->isChecked());
    s->setValue(QStringLiteral("REM_Defect_ContourThickness"), spin_indentThickness->value());
    s->setValue(QStringLiteral("REM_Defect_UseDefectFilter"), gb_useDefectFilter->isChecked());
    // Taken from the members and not from the boxes: the box texts depend on the calibration of
    // the image shown, and the next start would read them as pixels.
    s->setValue(QStringLiteral("REM_Defect_FilterMinPixelSize"), m_filterMin);
    s->setValue(QStringLiteral("REM_Defect_FilterMaxPixelSize"), m_filterMax);
    s->setValue(QStringLiteral("REM_Defect_CalibrationPixelValue_"), m_calibrationPixels);
    s->setValue(QStringLiteral("REM_Defect_CalibrationTargetValue"), m_calibrationTarget);
    s->setValue(QStringLiteral("REM_Defect_CalibrationTarget"), m_calibrationUnit);
    // The state of the box itself is remembered, although currentSettings does not pass it on to a
    // ROI.
    s->setValue(QStringLiteral("REM_Defect_UseVerifyROI"), gb_verifyROI->isChecked());
    s->setValue(QStringLiteral("REM_VerifyROI_MeanMin"), spin_meanMin->value());
    s->setValue(QStringLiteral("REM_VerifyROI_MeanMax"), spin_meanMax->value());
    s->setValue(QStringLiteral("REM_Defect_Alpha"), spin_defectAlpha->value());
    s->setValue(QStringLiteral("REM_Defect_Color"), colourText(m_defectColour));
    s->setValue(QStringLiteral("REM_NonDefect_Alpha"), spin_nondefectAlpha->value());
    s->setValue(QStringLiteral("REM_NonDefect_Color"), colourText(m_nonDefectColour));
    s->setValue(QStringLiteral("REM_Defect_ShowEdge"), cb_defectLayerShowEdge->isChecked());
    s->setValue(QStringLiteral("REM_Defect_UseBlackBoundary"), gb_useBlackBoundary->isChecked());
    // Goes through the same rounding as the value written onto a ROI, so "4.8" is remembered as
    // "4".
    s->setValue(QStringLiteral("REM_Defect_BlackBoundaryPixel"), blackBoundaryPixelText());
}
