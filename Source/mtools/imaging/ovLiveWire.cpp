#include "mtools/imaging/ovLiveWire.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Neighbour offsets in the order the expansion visits them.
constexpr int kDirX[8] = {1, -1, 1, -1, -1, 1, 0, 0};
constexpr int kDirY[8] = {-1, -1, 1, 1, 0, 0, -1, 1};

constexpr double kPi = 3.14159265358979323846;
// 2 / (3 pi): the direction term of two right angles is 1.
constexpr double kDirectionScale = 0.2122065907891938;

// acos over [-1, 1] by table: the expansion evaluates two per step, which would otherwise
// dominate a whole-image run.
class AcosTable
{
public:
    static constexpr int kSteps = 8192;
    AcosTable()
    {
        for (int i = 0; i <= kSteps; ++i)
            m_values[i] = static_cast<float>(std::acos(-1.0 + 2.0 * i / kSteps));
    }
    float operator()(float v) const
    {
        const float t = (std::clamp(v, -1.0f, 1.0f) + 1.0f) * (0.5f * kSteps);
        const int i = std::min(static_cast<int>(t), kSteps - 1);
        const float f = t - static_cast<float>(i);
        return m_values[i] + f * (m_values[i + 1] - m_values[i]);
    }

private:
    float m_values[kSteps + 1];
};

const AcosTable& acosTable()
{
    static const AcosTable table;
    return table;
}

inline std::uint64_t makeWord(std::uint32_t generation, std::uint32_t pred)
{
    return (static_cast<std::uint64_t>(generation) << 32) | pred;
}

inline std::int64_t packPoint(cv::Point p)
{
    return (static_cast<std::int64_t>(p.x) << 32) | static_cast<std::uint32_t>(p.y);
}

inline cv::Point unpackPoint(std::int64_t v)
{
    return cv::Point(static_cast<int>(v >> 32), static_cast<int>(static_cast<std::int32_t>(v & 0xffffffff)));
}

struct NodeGreater
{
    template <class N> bool operator()(const N& a, const N& b) const
    {
        return a.cost > b.cost || (a.cost == b.cost && a.index > b.index);
    }
};

} // namespace

ovLiveWireSearch::ovLiveWireSearch() = default;
ovLiveWireSearch::~ovLiveWireSearch() = default;

ovLiveWireStatus ovLiveWireSearch::prepare(const cv::Mat& grey, const ovLiveWireWeights& weights, cv::Rect region)
{
    if (m_ready.load(std::memory_order_acquire))
        return ovLiveWireStatus::BadRegion;
    if (grey.empty() || grey.type() != CV_8UC1)
        return ovLiveWireStatus::BadImage;
    if (region.area() == 0)
        region = cv::Rect(0, 0, grey.cols, grey.rows);
    if (region.width <= 0 || region.height <= 0 || (region & cv::Rect(0, 0, grey.cols, grey.rows)) != region)
        return ovLiveWireStatus::BadRegion;
    // The pixel index has to fit the low half of a map word.
    if (static_cast<std::uint64_t>(region.area()) >= 0xffffffffull)
        return ovLiveWireStatus::BadRegion;

    m_region = region;
    m_width = region.width;
    m_height = region.height;
    m_weights = weights;

    cv::Mat smooth;
    cv::GaussianBlur(grey(region), smooth, cv::Size(3, 3), 0.0);
    cv::Mat gx, gyDown;
    cv::Sobel(smooth, gx, CV_32F, 1, 0, 3);
    cv::Sobel(smooth, gyDown, CV_32F, 0, 1, 3);
    // The vertical derivative is taken upward and is zero on the border rows and columns, so the
    // gradient pair has y pointing up as the step directions do.
    cv::Mat gy = cv::Mat::zeros(smooth.size(), CV_32F);
    if (m_width > 2 && m_height > 2)
    {
        const cv::Rect inner(1, 1, m_width - 2, m_height - 2);
        cv::Mat dst = gy(inner);
        cv::multiply(gyDown(inner), cv::Scalar(-1.0), dst);
    }
    cv::Mat magnitude;
    cv::magnitude(gx, gy, magnitude);
    double minMag = 0.0, maxMag = 0.0;
    cv::minMaxLoc(magnitude, &minMag, &maxMag);

    const std::size_t n = static_cast<std::size_t>(m_width) * m_height;
    m_unitX.assign(n, 1.0f);
    m_unitY.assign(n, 0.0f);
    m_gradTerm.assign(n, 0.0f);
    m_flat.assign(n, 0);
    const double range = maxMag - minMag;
    for (int y = 0; y < m_height; ++y)
    {
        const float* px = gx.ptr<float>(y);
        const float* py = gy.ptr<float>(y);
        const float* pm = magnitude.ptr<float>(y);
        const std::size_t row = static_cast<std::size_t>(y) * m_width;
        for (int x = 0; x < m_width; ++x)
        {
            const std::size_t i = row + x;
            const float ax = std::fabs(px[x]), ay = std::fabs(py[x]);
            if (!(ax < 0.01f && ay < 0.01f) && pm[x] > 0.0f)
            {
                m_unitX[i] = px[x] / pm[x];
                m_unitY[i] = py[x] / pm[x];
            }
            m_flat[i] = (ax < 1e-7f && ay < 1e-7f) ? 1 : 0;
            const double h = range > 0.0 ? (pm[x] - minMag) / range : 0.0;
            const double fg = range > 0.0 ? (1.0 - h) : 1.0;
            // The edge term is off with the default weights; its exponential is then skipped.
            const double edgeTerm = weights.edge != 0.0 ? weights.edge * std::exp(-weights.edgeDecay * h) * fg : 0.0;
            m_gradTerm[i] = static_cast<float>(weights.gradient * fg + edgeTerm);
        }
    }

    m_words.reset(new std::atomic<std::uint64_t>[n]);
    for (std::size_t i = 0; i < n; ++i)
        m_words[i].store(0, std::memory_order_relaxed);
    m_best.assign(n, std::numeric_limits<float>::infinity());
    m_heap.clear();
    m_heap.shrink_to_fit();
    m_generation.store(0, std::memory_order_relaxed);
    (void)acosTable();
    m_ready.store(true, std::memory_order_release);
    return ovLiveWireStatus::Ok;
}

void ovLiveWireSearch::beginRun(cv::Point seed)
{
    m_seed.store(packPoint(seed), std::memory_order_relaxed);
    m_cancel.store(false, std::memory_order_relaxed);
    if (!isPrepared())
        return;
    // A new generation at once: from here on a trace no longer follows the previous run's
    // links, even before the worker has expanded the new seed.
    std::uint32_t generation = m_generation.load(std::memory_order_relaxed) + 1;
    if (generation == 0)
    {
        // After four thousand million runs the generations start again; old words must not
        // pass for new ones.
        for (std::size_t i = 0, n = m_best.size(); i < n; ++i)
            m_words[i].store(0, std::memory_order_relaxed);
        generation = 1;
    }
    m_generation.store(generation, std::memory_order_release);
}

float ovLiveWireSearch::stepCostAt(int s, int d, int dir) const
{
    static constexpr float kInvSqrt2 = 0.70710678118654752f;
    static constexpr float kInvLen[8] = {kInvSqrt2, kInvSqrt2, kInvSqrt2, kInvSqrt2, 1.0f, 1.0f, 1.0f, 1.0f};
    // The link vector with y pointing up, normalised.
    const float lx = kDirX[dir] * kInvLen[dir];
    const float ly = -kDirY[dir] * kInvLen[dir];
    const float cs = -m_unitX[s] * ly + m_unitY[s] * lx;
    // The link is turned round when it runs against the start's edge direction.
    const float sign = cs < 0.0f ? -1.0f : 1.0f;
    const float dp = m_flat[s] ? 0.0f : sign * cs;
    const float dq = m_flat[d] ? 0.0f : sign * (-m_unitX[d] * ly + m_unitY[d] * lx);
    const AcosTable& table = acosTable();
    const float fd = static_cast<float>(kDirectionScale) * (table(dp) + table(dq));
    const float lengthFactor = dir < 4 ? 1.0f : kInvSqrt2; // l / sqrt(2)
    return static_cast<float>(m_weights.direction) * fd + m_gradTerm[d] * lengthFactor;
}

double ovLiveWireSearch::stepCost(cv::Point s, cv::Point d) const
{
    if (!isPrepared())
        return -1.0;
    const cv::Point ls = s - m_region.tl(), ld = d - m_region.tl();
    const cv::Rect inside(0, 0, m_width, m_height);
    if (!inside.contains(ls) || !inside.contains(ld))
        return -1.0;
    for (int dir = 0; dir < 8; ++dir)
    {
        if (ls.x + kDirX[dir] == ld.x && ls.y + kDirY[dir] == ld.y)
            return stepCostAt(ls.y * m_width + ls.x, ld.y * m_width + ld.x, dir);
    }
    return -1.0;
}

ovLiveWireStatus ovLiveWireSearch::run()
{
    if (m_stop.load(std::memory_order_relaxed))
        return ovLiveWireStatus::Stopped;
    if (!isPrepared())
        return ovLiveWireStatus::NotPrepared;
    const cv::Point seed = unpackPoint(m_seed.load(std::memory_order_relaxed)) - m_region.tl();
    if (seed.x < 0 || seed.y < 0 || seed.x >= m_width || seed.y >= m_height)
        return ovLiveWireStatus::SeedOutside;

    const std::uint32_t generation = m_generation.load(std::memory_order_acquire);
    if (generation == 0)
        return ovLiveWireStatus::NotPrepared;

    std::fill(m_best.begin(), m_best.end(), std::numeric_limits<float>::infinity());
    m_heap.clear();
    m_peakHeap = 0;
    const NodeGreater greater;
    const std::uint32_t seedIndex = static_cast<std::uint32_t>(seed.y * m_width + seed.x);
    m_best[seedIndex] = 0.0f;
    m_heap.push_back(Node{0.0f, seedIndex, seedIndex});

    const int w = m_width, h = m_height;
    ovLiveWireStatus status = ovLiveWireStatus::Ok;
    while (!m_heap.empty())
    {
        if (m_stop.load(std::memory_order_relaxed))
        {
            status = ovLiveWireStatus::Stopped;
            break;
        }
        if (m_cancel.load(std::memory_order_relaxed))
        {
            status = ovLiveWireStatus::Cancelled;
            break;
        }
        std::pop_heap(m_heap.begin(), m_heap.end(), greater);
        const Node node = m_heap.back();
        m_heap.pop_back();
        std::atomic<std::uint64_t>& word = m_words[node.index];
        // A node whose pixel was reached more cheaply before is left over from an earlier push.
        if (static_cast<std::uint32_t>(word.load(std::memory_order_relaxed) >> 32) == generation ||
            node.cost > m_best[node.index])
            continue;
        // The predecessor becomes visible together with the mark, so a reader that sees the
        // pixel as expanded follows a link of this run.
        word.store(makeWord(generation, node.pred), std::memory_order_release);

        const int x = static_cast<int>(node.index % static_cast<std::uint32_t>(w));
        const int y = static_cast<int>(node.index / static_cast<std::uint32_t>(w));
        for (int dir = 0; dir < 8; ++dir)
        {
            const int nx = x + kDirX[dir], ny = y + kDirY[dir];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                continue;
            const std::uint32_t ni = static_cast<std::uint32_t>(ny * w + nx);
            if (static_cast<std::uint32_t>(m_words[ni].load(std::memory_order_relaxed) >> 32) == generation)
                continue;
            const float cost = node.cost + stepCostAt(static_cast<int>(node.index), static_cast<int>(ni), dir);
            if (cost < m_best[ni])
            {
                m_best[ni] = cost;
                m_heap.push_back(Node{cost, ni, node.index});
                std::push_heap(m_heap.begin(), m_heap.end(), greater);
            }
        }
        m_peakHeap = std::max(m_peakHeap, m_heap.size());
    }
    m_heap.clear();
    return status;
}

int ovLiveWireSearch::tracePath(cv::Point target, std::vector<cv::Point>& path) const
{
    path.clear();
    if (!isPrepared())
        return 0;
    const cv::Point t = target - m_region.tl();
    if (t.x < 0 || t.y < 0 || t.x >= m_width || t.y >= m_height)
        return 0;
    const std::uint32_t generation = m_generation.load(std::memory_order_acquire);
    if (generation == 0)
        return 0;
    std::uint32_t index = static_cast<std::uint32_t>(t.y * m_width + t.x);
    const std::size_t limit = static_cast<std::size_t>(m_width) * m_height;
    // Every pixel lies at most once on a path, so a walk longer than the region has met links
    // of another run and is given up.
    for (std::size_t steps = 0; steps <= limit; ++steps)
    {
        const std::uint64_t word = m_words[index].load(std::memory_order_acquire);
        if (static_cast<std::uint32_t>(word >> 32) != generation)
        {
            path.clear();
            return 0;
        }
        path.emplace_back(static_cast<int>(index % m_width) + m_region.x,
                          static_cast<int>(index / m_width) + m_region.y);
        const std::uint32_t pred = static_cast<std::uint32_t>(word & 0xffffffffu);
        if (pred == index)
        {
            std::reverse(path.begin(), path.end());
            return static_cast<int>(path.size());
        }
        index = pred;
    }
    path.clear();
    return 0;
}

std::size_t ovLiveWireSearch::memoryBytes() const
{
    const std::size_t n = static_cast<std::size_t>(m_width) * m_height;
    return n * (3 * sizeof(float) + 1 + sizeof(std::uint64_t) + sizeof(float)) + m_peakHeap * sizeof(Node);
}
