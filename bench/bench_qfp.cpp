// The QFP lead inspection of a 208-lead package (52 leads a side, pitch 20 px) on a 2048 x 2048
// 16-bit board, on the board's 8-bit working copy, with the template's leads learnt first; next
// to a minimal OpenCV pipeline over the same region (a fixed threshold and connected components
// with statistics).
//
// Goal: BM_QFP_Ours at most 2 times BM_QFP_Reference. Before timing, the inspection must give
// the board's verdicts: the four bridged pairs shorted and out of shape, every other lead good.
#include "board/pintools/imaging/ovLeadInspection.h"

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr int Side = 2048;
constexpr int PerSide = 52;
constexpr int Pitch = 20;
constexpr int LeadWidth = 10;
constexpr int LeadLength = 40;
constexpr int Body = 1100;
constexpr int Margin = 10;

cv::Rect leadRect(int side, int k)
{
    const int c = Side / 2, half = Body / 2;
    const int along = -(PerSide - 1) * Pitch / 2 + k * Pitch - LeadWidth / 2;
    switch (side)
    {
    case 1:
        return cv::Rect(c - half - LeadLength, c + along, LeadLength, LeadWidth);
    case 2:
        return cv::Rect(c + half, c + along, LeadLength, LeadWidth);
    case 3:
        return cv::Rect(c + along, c - half - LeadLength, LeadWidth, LeadLength);
    default:
        return cv::Rect(c + along, c + half, LeadWidth, LeadLength);
    }
}

cv::Rect2d robotRect()
{
    const int reach = Body / 2 + LeadLength + Margin;
    return cv::Rect2d(Side / 2 - reach, Side / 2 - reach, 2 * reach, 2 * reach);
}

// The 16-bit board and its 8-bit working copy (the upper byte, as the image keeps it). The
// inspected board has a bridge between two leads on every side.
cv::Mat workingCopy(unsigned seed, bool bridges)
{
    cv::Mat board(Side, Side, CV_16UC1, cv::Scalar(48000));
    for (int s = 1; s <= 4; ++s)
    {
        for (int k = 0; k < PerSide; ++k)
            cv::rectangle(board, leadRect(s, k), cv::Scalar(12000), cv::FILLED);
        if (bridges)
        {
            const cv::Rect a = leadRect(s, 10 + s), b = leadRect(s, 11 + s);
            cv::line(board, (a.tl() + a.br()) / 2, (b.tl() + b.br()) / 2, cv::Scalar(12000), 4);
        }
    }
    cv::Mat noise(Side, Side, CV_16SC1);
    cv::RNG rng(seed);
    rng.fill(noise, cv::RNG::NORMAL, 0.0, 900.0);
    cv::Mat b32;
    board.convertTo(b32, CV_32S);
    cv::Mat n32;
    noise.convertTo(n32, CV_32S);
    b32 += n32;
    b32.convertTo(board, CV_16UC1);
    cv::Mat eight;
    board.convertTo(eight, CV_8UC1, 1.0 / 256.0);
    return eight;
}

// The lead whose rectangle holds the middle of lead k of a side, -1 when none does.
int leadAt(const std::vector<ovLead>& leads, int side, int k)
{
    const cv::Rect r = leadRect(side, k);
    const cv::Point2d c(r.x + r.width / 2.0, r.y + r.height / 2.0);
    for (size_t i = 0; i < leads.size(); ++i)
        if (leads[i].side == side && leads[i].rect.contains(c))
            return static_cast<int>(i);
    return -1;
}

struct Setup
{
    cv::Mat board = workingCopy(2, true);
    ovQfpInspectParameters p;
    // The verdicts the board calls for: each bridge shorts its two leads, and reaches out of
    // both leads' surroundings (a shape error); every other lead is good.
    std::vector<std::pair<int, int>> bridged;

    Setup()
    {
        const cv::Mat templ = workingCopy(1, false);
        ovQfpSegmentParameters s;
        s.region = robotRect();
        s.threshold.smoothing = true;
        s.threshold.smoothingSize = 3;
        ovQfpSegmentResult found;
        if (ovSegmentQfpLeads(templ, s, found) != ovLeadStatus::Ok)
            return;
        p.region = s.region;
        p.threshold = s.threshold;
        p.onTemplate = true;
        p.leads = found.leads;
        ovQfpInspectResult learnt;
        if (ovInspectQfpLeads(templ, p, learnt) != ovLeadStatus::Ok)
            return;
        for (size_t i = 0; i < p.leads.size(); ++i)
        {
            p.leads[i].area = learnt.measured[i].area;
            p.leads[i].volume = learnt.measured[i].volume;
        }
        p.onTemplate = false;
        p.checkSize = true;
        p.checkVolume = true;
        p.checkShort = true;
        p.checkBoundary = true;
        for (int s = 1; s <= 4; ++s)
            bridged.emplace_back(leadAt(p.leads, s, 10 + s), leadAt(p.leads, s, 11 + s));
    }

    // Empty when the result holds exactly the expected verdicts, else what differs.
    std::string verdictError(const ovQfpInspectResult& r) const
    {
        if (p.leads.size() != 4 * PerSide)
            return "the template gave " + std::to_string(p.leads.size()) + " leads";
        if (r.defects != (ovLeadDefect::Short | ovLeadDefect::ShapeError))
            return "robot defect bits " + std::to_string(r.defects);
        std::vector<int> expected(p.leads.size(), 0);
        for (const auto& pair : bridged)
            for (int i : {pair.first, pair.second})
                if (i >= 0)
                    expected[static_cast<size_t>(i)] = ovLeadDefect::Short | ovLeadDefect::ShapeError;
        for (size_t i = 0; i < r.measured.size(); ++i)
            if (r.measured[i].defects != expected[i] || r.measured[i].ng != (expected[i] != 0))
                return "lead " + std::to_string(i) + " has defect bits " + std::to_string(r.measured[i].defects);
        std::vector<std::pair<int, int>> shorts = r.shorts, want = bridged;
        for (auto& pair : shorts)
            if (pair.first > pair.second)
                std::swap(pair.first, pair.second);
        for (auto& pair : want)
            if (pair.first > pair.second)
                std::swap(pair.first, pair.second);
        std::sort(shorts.begin(), shorts.end());
        std::sort(want.begin(), want.end());
        if (shorts != want)
            return "the shorts found are not the bridged pairs";
        return std::string();
    }
};

void BM_QFP_Ours(benchmark::State& state)
{
    static const Setup setup;
    {
        ovQfpInspectResult r;
        static std::string error;
        error = ovInspectQfpLeads(setup.board, setup.p, r) != ovLeadStatus::Ok ? "inspection failed"
                                                                               : setup.verdictError(r);
        if (!error.empty())
        {
            state.SkipWithError(error.c_str());
            return;
        }
        int ng = 0;
        for (const ovLeadMeasurement& m : r.measured)
            ng += m.ng ? 1 : 0;
        state.counters["ng_leads"] = ng;
        state.counters["shorts"] = static_cast<double>(r.shorts.size());
    }
    for (auto _ : state)
    {
        ovQfpInspectResult r;
        if (ovInspectQfpLeads(setup.board, setup.p, r) != ovLeadStatus::Ok)
        {
            state.SkipWithError("inspection failed");
            break;
        }
        benchmark::DoNotOptimize(r.measured.data());
    }
    state.counters["leads"] = static_cast<double>(setup.p.leads.size());
}
BENCHMARK(BM_QFP_Ours)->Unit(benchmark::kMillisecond);

void BM_QFP_Reference(benchmark::State& state)
{
    static const Setup setup;
    const cv::Rect2d r = robotRect();
    const cv::Rect roi(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                       static_cast<int>(r.height));
    int blobs = 0;
    for (auto _ : state)
    {
        cv::Mat binary, labels, stats, centroids;
        cv::threshold(setup.board(roi), binary, 128, 255, cv::THRESH_BINARY_INV);
        blobs = cv::connectedComponentsWithStats(binary, labels, stats, centroids, 8, CV_32S) - 1;
        benchmark::DoNotOptimize(stats.data);
    }
    state.counters["blobs"] = blobs;
}
BENCHMARK(BM_QFP_Reference)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
