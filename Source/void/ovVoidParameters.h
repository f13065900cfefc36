// The void parameters of an ROI. Every ROI carries its own copy as dynamic properties (which
// travel with the tool into templates); inspection reads them from the ROI alone, once, into the
// plain parameter structs of the imaging layer, checking them as it reads.
#pragma once

#include "void/imaging/ovVoidRoi.h"

#include <QColor>
#include <QString>

class ovMTBase;
class ovTextItem_Annotation;
class QObject;

// The values the void inspection tab writes onto ROIs (its controls' state), with the tab's
// default values. applyParametersToROI writes them in this order.
struct ovVoidSettings
{
    int smoothSize = 3;
    int smoothIteration = 3;
    bool defectIsWhite = true;
    bool useFlattening = true;
    int flattenAlgorithm = 0;
    int flattenRadius = 25;
    int flattenFrom = 0;
    int flattenTo = 255;
    int threshold = 15;
    bool thresholdAuto = true;
    double thresholdOffset = 0.5;
    bool useContourIndent = false;
    int indentThickness = 3;
    bool useAutoContourIndent = false;
    bool useVoidFilter = false;
    QString voidFilterMin = QStringLiteral("--");
    QString voidFilterMax = QStringLiteral("--");
    bool useVerifyROI = false;
    double verifyMeanMin = 7.0;
    double verifyMeanMax = 50.0;
    bool useBlackBoundary = false;
    QString blackBoundaryPixel = QStringLiteral("4");

    // Writes the parameter properties onto the ROI, "HasInspectionParameters" first.
    void writeTo(QObject* roi) const;
};

// The defect layer's colours as the tab holds them.
struct ovVoidLayerColours
{
    QColor defect = QColor(255, 0, 0);
    int defectAlpha = 128;
    QColor nonDefect = QColor(0, 255, 0);
    int nonDefectAlpha = 128;
    bool showEdge = false;

    // The nine layer properties of an image.
    void writeTo(QObject* image) const;
};

namespace ovVoidParameters {
// The tool's geometry in image coordinates, as the board inspection's tool masks read it.
ovVoidShape shapeOf(const ovMTBase* tool);

// "BlackBoundaryPixel" as a whole number; "--" and any other text that is no number read 0.
int blackBoundaryPixels(const QObject* roi);
// The indent in pixels: "IndentThickness" when "UseContourIndent" is on, else 0.
int indentOf(const QObject* roi);

ovVoidPreparation preparationOf(const QObject* roi);

// The void filter, erase marks and NG conditions of an ROI. False, with `error` telling why,
// when the void filter is on and a bound is neither "--" nor a number: such a filter would
// silently drop every void.
[[nodiscard]] bool readJudge(const ovMTBase* roi, ovVoidJudgeParameters& out, QString* error);

// Everything the inspection of the ROI reads, without its balls and LED verification.
[[nodiscard]] bool read(const ovMTBase* roi, ovVoidRoiParameters& out, QString* error);

// The ROI's annotation whose "Usage" is "VoidAnnotations" (the last of several), created on
// first use above the ROI's vertex rectangle; made visible.
ovTextItem_Annotation* voidAnnotation(ovMTBase* roi);
} // namespace ovVoidParameters
