#pragma once

#include "core/registration/ovAlignment.h"
#include "core/registration/ovRegistrationFrames.h"

#include <QRect>
#include <QString>

#include <opencv2/core.hpp>

class QObject;
class ovSettings;

// The alignment settings of a template: dynamic properties of the template (and so "DPN_"
// attributes of its file), copied onto an image when the template is applied, and the user's
// last choice in the settings store under the same keys.
namespace ovAlignmentKeys {
constexpr const char* Defined = "REM_AlignmentSettingsDefined";
constexpr const char* UseAlignment = "REM_Defect_ImageAlignment";
constexpr const char* Algorithm = "REM_Alignment_Algorithm";
constexpr const char* LargeAngle = "REM_Alignment_LargeAngle";
constexpr const char* MaxScore = "REM_Alignment_MaxScore";
constexpr const char* UseEdge = "REM_Alignment_UseEdge";
constexpr const char* Speed = "REM_Alignment_Speed";
constexpr const char* Hybrid = "REM_Alignment_Hybrid";
constexpr const char* Subtraction = "REM_Alignment_Subtraction";
constexpr const char* Script = "REM_Alignment_Script";
} // namespace ovAlignmentKeys

// The settings as the alignment reads them from an image. After a template file is read every
// value is text; the usual text-to-bool and text-to-int rules apply, an unset value reads as
// false, 0 or the empty text.
struct ovAlignmentSettings
{
    bool useAlignment = false;
    int algorithm = 0; // 0 affine, 1 rigid
    bool largeAngle = false;
    int maxScore = 0;
    bool useEdge = false;
    QString speed;
    bool hybrid = false;
    bool subtraction = false;
    QString script;

    static ovAlignmentSettings fromObject(const QObject* object);
    // 0 stands for the default of 1000.
    int effectiveMaxScore() const { return maxScore == 0 ? 1000 : maxScore; }
    // "x4" (also the empty text) halves both images, "x16" quarters them, anything else keeps
    // the full resolution.
    int speedFactor() const;
    // The parameters of an alignment run with these settings inside `region` (a template's
    // alignment region, null for the whole image).
    ovAlignmentParams params(const QRect& region) const;
};

// A region as Qt holds it (inclusive right and bottom) in the imaging layer's terms: the same
// corner, width and height.
cv::Rect ovAlignmentRegion(const QRect& region);

// ovClipAlignmentRegion for a region as Qt holds it.
bool ovClipAlignmentRegion(const QRect& region, const cv::Size& imageSize, cv::Rect& crop, int minimum = 10);

// The three copies of the alignment settings:
// - receiver and giver: the giver's values onto the receiver (marked as having its own);
// - receiver only: the settings store's values (with their defaults) onto the receiver;
// - neither: the reset values written into the settings store.
// A giver without a receiver does nothing.
void ovCopyAlignmentSettings(QObject* receiver, const QObject* giver, ovSettings* store);
