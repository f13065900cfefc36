// Live-wire (intelligent scissors) path search on an 8-bit grey image: from a seed pixel,
// the cheapest 8-connected path to every pixel of the searched region, where a step is cheap
// on strong edges and along their direction. One thread expands a run while another reads
// finished paths out of the predecessor map.
//
// Memory: the search keeps one best cost per pixel, so a pixel enters the heap again only
// when its cost improves; with the per-pixel step terms this gives about 25 bytes per pixel
// of the searched region plus the heap's frontier.
#pragma once

#include <opencv2/core.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// Weights of a step's cost: gradient * fG + direction * fD + edge * exp(-edgeDecay * h) * fG,
// where h is the normalised gradient magnitude at the step's end, fG = (1 - h) * l / sqrt(2)
// (l the step length) and fD the gradient-direction term of both ends.
struct ovLiveWireWeights
{
    double gradient = 0.43;
    double direction = 0.13;
    double edge = 0.0;
    double edgeDecay = 30.0;
};

enum class ovLiveWireStatus
{
    Ok,          // every pixel of the region was reached
    BadImage,    // not an 8-bit single-channel image, or empty
    BadRegion,   // the region does not lie inside the image or is empty
    NotPrepared, // run() before a successful prepare()
    SeedOutside, // the seed lies outside the region
    Cancelled,   // cancel() ended the run early
    Stopped      // stop() was called (now or before)
};

class ovLiveWireSearch
{
public:
    ovLiveWireSearch();
    ~ovLiveWireSearch();
    ovLiveWireSearch(const ovLiveWireSearch&) = delete;
    ovLiveWireSearch& operator=(const ovLiveWireSearch&) = delete;

    // Builds the step terms of `grey` (8-bit single channel, not changed) within `region`
    // (image coordinates; an empty rectangle means the whole image). The image is smoothed
    // with a 3 x 3 Gaussian, the gradient is the 3 x 3 Sobel pair with y pointing up. Call once,
    // before the first run and not while a run or a trace executes; a second call is refused.
    [[nodiscard]] ovLiveWireStatus prepare(const cv::Mat& grey, const ovLiveWireWeights& weights = {},
                                           cv::Rect region = cv::Rect());
    bool isPrepared() const { return m_ready.load(std::memory_order_acquire); }
    cv::Rect region() const { return m_region; }

    // Chooses the seed (image coordinates) of the next run() and clears a cancel left from the
    // previous run; traces stop following the previous run at once. Call from the controlling
    // thread while no run executes. run() without a beginRun() after prepare() does nothing.
    void beginRun(cv::Point seed);
    // Expands from the seed in increasing order of path cost until the region is exhausted, the
    // run is cancelled or the search stopped. Runs on a worker thread; tracePath() may be called
    // meanwhile from another thread.
    ovLiveWireStatus run();

    // Ends the executing run soon (checked at every expanded pixel); the next beginRun() clears it.
    void cancel() { m_cancel.store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return m_cancel.load(std::memory_order_relaxed); }
    // Ends the executing run and makes every later run return Stopped at once.
    void stop() { m_stop.store(true, std::memory_order_relaxed); }
    bool isStopped() const { return m_stop.load(std::memory_order_relaxed); }

    // The path of the last started run from its seed to `target` (both included, seed first),
    // when the run has already expanded `target`; otherwise `path` is left empty. Safe while
    // run() executes on another thread. Returns the number of pixels written.
    int tracePath(cv::Point target, std::vector<cv::Point>& path) const;

    // Cost of the step from pixel s to its 8-neighbour d (image coordinates inside the region);
    // -1 for pixels that are not neighbours or lie outside.
    double stepCost(cv::Point s, cv::Point d) const;

    // Bytes held per searched pixel and by the heap at its largest during the last run.
    std::size_t memoryBytes() const;
    std::size_t peakHeapEntries() const { return m_peakHeap; }

private:
    struct Node
    {
        float cost;
        std::uint32_t index;
        std::uint32_t pred;
    };

    float stepCostAt(int s, int d, int dir) const;

    cv::Rect m_region;
    int m_width = 0;
    int m_height = 0;
    ovLiveWireWeights m_weights;

    // Step terms per pixel: unit gradient (y up), the gradient term of a step ending there, and
    // whether the gradient is too weak to have a direction.
    std::vector<float> m_unitX;
    std::vector<float> m_unitY;
    std::vector<float> m_gradTerm;
    std::vector<std::uint8_t> m_flat;

    // Per pixel: the run's generation in the high half and the predecessor's index in the low
    // half, written once when the pixel is expanded. A reader accepts only words of the current
    // generation, so a new run never has to clear the map and a trace never sees half of one.
    std::unique_ptr<std::atomic<std::uint64_t>[]> m_words;
    std::vector<float> m_best;
    std::vector<Node> m_heap;
    std::size_t m_peakHeap = 0;

    std::atomic<std::uint32_t> m_generation{0};
    std::atomic<std::int64_t> m_seed{0};
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_ready{false};
};
