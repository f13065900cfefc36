// Leads of gull-wing packages (QFP: leads on up to four sides) and the sections of an
// N-section component: finding them on a template region and measuring and judging them on an
// inspected one. Lead pixels are dark in the X-ray image; every routine turns the robot's
// region into a two-valued image (leads 0, background 255) and works on its blobs.
//
// The robots read their parameters once into the structs below, call the routines on the
// image's 8-bit working copy and write the results back (lead records, defect bits, images).
// Nothing here touches Qt or a graphics item. Coordinates are image pixels unless a comment
// says region pixels.
#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

// Defect bits of the lead checks; the values are those of the robots' result flags.
namespace ovLeadDefect {
constexpr int Missing = 0x1;
constexpr int Short = 0x8;
constexpr int LessLead = 0x10;
constexpr int OverLead = 0x20;
constexpr int ShapeError = 0x80;
constexpr int CountError = 0x100;
} // namespace ovLeadDefect

// Sides of a package, as the lead records store them.
namespace ovLeadSide {
constexpr int Left = 1;   // lead runs horizontally, the body lies to its right
constexpr int Right = 2;  // body to its left
constexpr int Top = 3;    // lead runs vertically, the body lies below it
constexpr int Bottom = 4; // body above it
} // namespace ovLeadSide

enum class ovLeadStatus
{
    Ok,            // the routine ran; the result holds its findings
    BadImage,      // the image is empty or not 8-bit single-channel
    BadRegion,     // the region lies (partly) outside the image or is 5 px or less wide or high
    UniformRegion, // mean grey below 10 or above 250: no lead can be told from the board
    BadParameter   // a parameter lies outside its range
};

const char* ovLeadStatusText(ovLeadStatus status);

// Limits of parameters; values outside them only come from a damaged template or a slip.
namespace ovLeadLimits {
constexpr int MaxSmoothingSize = 99;
constexpr int MaxLocalRadius = 1000;
constexpr int MaxOffset = 255;
constexpr int MaxBoundaryOffset = 1000;
constexpr int MaxLeads = 10000; // more leads than any package has; bounds what a file can ask for
} // namespace ovLeadLimits

// One lead (or section) with its reference values, learnt on the template.
struct ovLead
{
    cv::Rect2d rect;
    int side = 0;
    // The two-section boundary across the lead (x1, y1) - (x2, y2); meaningful when hasSection.
    bool hasSection = false;
    cv::Point2d sectionFrom;
    cv::Point2d sectionTo;
    double area = 0.0;
    double volume = 0.0;
    double outerArea = 0.0;
    double outerVolume = 0.0;
};

// How the region becomes two-valued (leads 0, background 255).
struct ovLeadThreshold
{
    bool smoothing = false;
    int smoothingSize = 3; // Gaussian side and sigma; an even side is made odd
    // Local (Phansalkar) threshold instead of the automatic global one.
    bool local = false;
    int localRadius = 25;
    double localFragments = 0.15;
    // Added to the automatic global threshold.
    int offset = 0;
};

// Prewitt's minimum of a count per grey level (`levels`, 256 entries) in `bins` bins: the level
// minimumThresholdOfLevels gives, bit for bit, in a fraction of its time. -1 when none is found.
int ovLeadMinimumThreshold(const long long* levels, int bins);

// --- QFP

struct ovQfpSegmentParameters
{
    cv::Rect2d region; // the robot's rectangle
    ovLeadThreshold threshold;
    // The package body, left out of the search.
    bool centralMask = false;
    cv::Rect2d mask;
    bool twoSection = false;
};

struct ovQfpSegmentResult
{
    std::vector<ovLead> leads; // in blob order, stretched to their side's common inner end
    int globalThreshold = -1;  // the automatic threshold used; -1 with the local threshold
};

// Finds the leads of a template region. A region that fails the image test gives no lead.
[[nodiscard]] ovLeadStatus ovSegmentQfpLeads(const cv::Mat& image8, const ovQfpSegmentParameters& p,
                                             ovQfpSegmentResult& result);

struct ovQfpInspectParameters
{
    cv::Rect2d region;
    ovLeadThreshold threshold;
    bool centralMask = false;
    cv::Rect2d mask;
    bool twoSection = false;
    // A template inspection learns the references and judges nothing but the boundary.
    bool onTemplate = false;
    bool checkSize = false;
    bool checkVolume = false;
    bool checkShort = false;
    bool areaRatio = true;
    bool volumeRatio = true;
    // Index 0: the whole lead or its inner part; index 1: its outer part.
    int areaMin[2] = {30, 30};
    int areaMax[2] = {300, 300};
    int volumeMin[2] = {30, 30};
    int volumeMax[2] = {300, 300};
    bool checkBoundary = false;
    int boundaryOffset = 5;
    std::vector<ovLead> leads;
};

struct ovLeadMeasurement
{
    bool measured = false; // false when the lead's box lies outside the region or is too small
    double area = 0.0;
    double volume = 0.0;
    double outerArea = 0.0;
    double outerVolume = 0.0;
    bool ng = false;
    int defects = 0; // what this lead contributed to the robot's bits
};

struct ovQfpInspectResult
{
    int defects = 0;
    std::vector<ovLeadMeasurement> measured; // one per lead, same order
    std::vector<std::pair<int, int>> shorts; // lead index pairs bridged
    cv::Mat roi;                             // the grey region after smoothing
    cv::Mat segmented;                       // the two-valued region after clean-up and masking
    int globalThreshold = -1;
};

// Measures and judges every lead. On a template the measurements are the new references
// (the caller stores them); elsewhere they are compared with the limits and the references.
// A reference of 0 in a ratio check gives an infinite ratio (OverLead), as a lead never
// measured on the template cannot be told good.
[[nodiscard]] ovLeadStatus ovInspectQfpLeads(const cv::Mat& image8, const ovQfpInspectParameters& p,
                                             ovQfpInspectResult& result);

// Volume measure of one pixel of grey value g: dark pixels count much more than light ones.
inline double ovLeadPixelVolume(int g)
{
    const double d = 255.0 - g;
    return d * d * d / 16384.0;
}

// --- N sections

struct ovNSectionSegmentParameters
{
    cv::Rect2d region;
    bool smoothing = false;
    int smoothingSize = 3;
    double sauvolaRange = 128.0; // dynamic range R of the Sauvola threshold
};

struct ovNSectionSegmentResult
{
    std::vector<ovLead> leads; // in contour order
    bool horizontal = false;   // the sections lie side by side along x
    bool countError = false;   // fewer than two sections could be told apart
};

[[nodiscard]] ovLeadStatus ovSegmentNSections(const cv::Mat& image8, const ovNSectionSegmentParameters& p,
                                              ovNSectionSegmentResult& result);

struct ovNSectionInspectParameters
{
    cv::Rect2d region;
    bool smoothing = false;
    int smoothingSize = 3;
    double sauvolaRange = 128.0;
    bool horizontal = true;
    bool onTemplate = false;
    bool checkSize = false;
    bool checkVolume = false;
    bool checkShort = false;
    bool areaRatio = true;
    bool volumeRatio = true;
    int areaMin = 30;
    int areaMax = 300;
    int volumeMin = 30;
    int volumeMax = 300;
    std::vector<ovLead> leads;
};

struct ovNSectionInspectResult
{
    int defects = 0;
    std::vector<ovLeadMeasurement> measured;
    std::vector<std::pair<int, int>> shorts;
    cv::Mat segmented;
};

[[nodiscard]] ovLeadStatus ovInspectNSections(const cv::Mat& image8, const ovNSectionInspectParameters& p,
                                              ovNSectionInspectResult& result);
