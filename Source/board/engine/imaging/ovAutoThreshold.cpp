#include "board/engine/imaging/ovAutoThreshold.h"

#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "board/engine/imaging/ovRankFilter.h"
#include "board/engine/imaging/ovSpreadWork.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {
bool isGrey8(const cv::Mat& image)
{
    return !image.empty() && image.dims == 2 && image.type() == CV_8UC1;
}

// Pixels counted per grey level. Eight tables side by side keep runs of equal levels (smooth
// images are full of them) from waiting on one another's increments; each is emptied into the
// totals before it can overflow.
void countLevels(const cv::Mat& image, long long* levels)
{
    constexpr int Tables = 8;
    uint32_t part[Tables][256] = {};
    long long pending = 0; // pixels counted in `part` since it was last emptied
    auto flush = [&]() {
        for (int g = 0; g < 256; ++g)
        {
            long long sum = 0;
            for (int j = 0; j < Tables; ++j)
            {
                sum += part[j][g];
                part[j][g] = 0;
            }
            levels[g] += sum;
        }
        pending = 0;
    };
    const int cols = image.cols;
    for (int y = 0; y < image.rows; ++y)
    {
        if (pending + cols > (1LL << 31))
            flush();
        const uchar* p = image.ptr<uchar>(y);
        int x = 0;
        for (; x + Tables <= cols; x += Tables)
            for (int j = 0; j < Tables; ++j)
                ++part[j][p[x + j]];
        for (; x < cols; ++x)
            ++part[0][p[x]];
        pending += cols;
    }
    flush();
}

// Levels 0..255 counted into bins: each level maps to one bin or is left out (-1).
std::vector<double> histogram(const cv::Mat& image, int bins, const int* binOfLevel)
{
    std::vector<double> counts(static_cast<size_t>(bins), 0.0);
    long long levels[256] = {};
    countLevels(image, levels);
    for (int g = 0; g < 256; ++g)
        if (binOfLevel[g] >= 0 && binOfLevel[g] < bins)
            counts[static_cast<size_t>(binOfLevel[g])] += static_cast<double>(levels[g]);
    return counts;
}

std::vector<double> identityHistogram(const cv::Mat& image, int bins)
{
    int map[256];
    for (int g = 0; g < 256; ++g)
        map[g] = g;
    return histogram(image, bins, map);
}

// 255 bins over [0, 256): levels 0 and 1 share bin 0.
std::vector<double> histogram255(const cv::Mat& image)
{
    int map[256];
    for (int g = 0; g < 256; ++g)
        map[g] = g * 255 / 256;
    return histogram(image, 255, map);
}

int huangOnHistogram(const std::vector<double>& h, bool spread = false)
{
    const int n = static_cast<int>(h.size());
    int first = -1;
    for (int i = 0; i < n && first < 0; ++i)
        if (h[i] != 0)
            first = i;
    const bool empty = first < 0;
    if (empty)
        first = 0;
    int last = n - 1;
    if (!empty)
        while (h[last] == 0)
            --last;
    if (first == last)
        return -1; // a single grey level leaves every entropy undefined
    const double term = 1.0 / static_cast<double>(last - first);

    std::vector<double> mu0(static_cast<size_t>(n), 0.0), mu1(static_cast<size_t>(n), 0.0);
    double sumPix = 0.0, numPix = 0.0;
    for (int t = first; t < n; ++t)
    {
        sumPix += t * h[t];
        numPix += h[t];
        mu0[t] = numPix > 0 ? sumPix / numPix : 0.0;
    }
    sumPix = numPix = 0.0;
    for (int t = last; t > 0; --t)
    {
        sumPix += t * h[t];
        numPix += h[t];
        mu1[t - 1] = numPix > 0 ? sumPix / numPix : 0.0;
    }

    auto entropyOf = [](double x) { return -x * std::log(x) - (1.0 - x) * std::log(1.0 - x); };
    // Empty bins add nothing to an entropy: the sums run over the filled ones, in bin order.
    std::vector<int> filled;
    filled.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (h[i] != 0)
            filled.push_back(i);
    const int filledCount = static_cast<int>(filled.size());
    auto termOf = [&](int i, double mu) {
        const double x = 1.0 / (1.0 + term * std::fabs(i - mu));
        return x < 1e-06 || x > 0.999999 ? 0.0 : h[i] * entropyOf(x);
    };

    // The candidates. Below the first filled bin every candidate sums the same terms with the
    // same mean (mu1 of all pixels), and from the last filled bin on every candidate does so
    // with mu0 of all pixels; past an empty bin a candidate has the same means and the same
    // split as the one before it. Only the first of each such run can be the smallest.
    std::vector<int> candidates;
    candidates.reserve(static_cast<size_t>(filledCount) + 1);
    if (first > 0)
        candidates.push_back(0);
    for (int t = first; t < n && t <= last; ++t)
        if (t == first || h[t] != 0)
            candidates.push_back(t);
    const int candidateCount = static_cast<int>(candidates.size());

    // The sum of a candidate's terms in bin order never falls as terms are added (each is at
    // least 0) and never falls when a term is left out (rounding keeps the order of sums), so
    // the sum over the heaviest bins alone, in bin order, bounds the whole one from below.
    // The candidates are then taken in the order of these bounds: the first one sets a low
    // bar that most others cannot pass even by their heavy bins. The winner is still the
    // first candidate (in bin order) with the smallest sum, each sum made in bin order.
    constexpr int Heavy = 12;
    const int heavyCount = std::min(Heavy, filledCount);
    int heavy[Heavy]; // positions in `filled`, in bin order
    {
        std::vector<int> order(static_cast<size_t>(filledCount));
        for (int j = 0; j < filledCount; ++j)
            order[static_cast<size_t>(j)] = j;
        std::partial_sort(order.begin(), order.begin() + heavyCount, order.end(), [&](int a, int b) {
            const double ha = h[filled[static_cast<size_t>(a)]], hb = h[filled[static_cast<size_t>(b)]];
            return ha > hb || (ha == hb && a < b);
        });
        std::copy(order.begin(), order.begin() + heavyCount, heavy);
        std::sort(heavy, heavy + heavyCount);
    }
    std::vector<int> splits(static_cast<size_t>(candidateCount)); // filled bins at or below the candidate
    {
        int split = 0;
        for (int c = 0; c < candidateCount; ++c)
        {
            while (split < filledCount && filled[static_cast<size_t>(split)] <= candidates[static_cast<size_t>(c)])
                ++split;
            splits[static_cast<size_t>(c)] = split;
        }
    }
    std::vector<double> heavyTerms(static_cast<size_t>(candidateCount) * Heavy),
        bounds(static_cast<size_t>(candidateCount));
    // The smallest sum of the candidates [c0, c1) and the first of them that has it (-1 for
    // none below the starting bar). Run over consecutive groups of the candidates, the first
    // group holding the smallest of their sums holds the winner of all.
    struct Best
    {
        double e = 99999999.0;
        int winner = -1;
    };
    // The smallest sum any group has made so far. A candidate whose bound lies above it cannot
    // win, in any group; one whose bound equals it may still win a tie by coming first, so the
    // groups leave out only those above it.
    std::atomic<double> bar{99999999.0};
    auto lower = [&bar](double e) {
        double seen = bar.load(std::memory_order_relaxed);
        while (e < seen && !bar.compare_exchange_weak(seen, e, std::memory_order_relaxed))
        {}
    };
    auto search = [&](int c0, int c1) -> Best {
        for (int c = c0; c < c1; ++c)
        {
            const int t = candidates[static_cast<size_t>(c)];
            const int split = splits[static_cast<size_t>(c)];
            double bound = 0.0;
            for (int k = 0; k < heavyCount; ++k)
            {
                const int j = heavy[k];
                const double v = termOf(filled[static_cast<size_t>(j)], j < split ? mu0[t] : mu1[t]);
                heavyTerms[static_cast<size_t>(c) * Heavy + k] = v;
                bound += v;
            }
            bounds[static_cast<size_t>(c)] = bound;
        }
        std::vector<int> byBound(static_cast<size_t>(c1 - c0));
        for (int c = c0; c < c1; ++c)
            byBound[static_cast<size_t>(c - c0)] = c;
        std::stable_sort(byBound.begin(), byBound.end(),
                         [&](int a, int b) { return bounds[static_cast<size_t>(a)] < bounds[static_cast<size_t>(b)]; });

        int winner = -1; // index of the threshold among the candidates
        double best = 99999999.0;
        // A candidate before the winner takes its place on an equal sum, one after it only on a
        // smaller one; nothing takes the place of "none" on an equal sum.
        auto beats = [&](double e, int c) { return e < best || (e == best && winner >= 0 && c < winner); };
        for (int c : byBound)
        {
            if (!beats(bounds[static_cast<size_t>(c)], c) || bounds[static_cast<size_t>(c)] > bar.load())
                continue;
            const int t = candidates[static_cast<size_t>(c)];
            const int split = splits[static_cast<size_t>(c)];
            const double* cached = heavyTerms.data() + static_cast<size_t>(c) * Heavy;
            double e = 0.0;
            bool beaten = false;
            int k = 0;
            for (int j = 0; j < filledCount && !beaten; ++j)
            {
                double v;
                if (k < heavyCount && heavy[k] == j)
                    v = cached[k++];
                else
                    v = termOf(filled[static_cast<size_t>(j)], j < split ? mu0[t] : mu1[t]);
                e += v;
                if ((j & 3) == 3)
                {
                    // The heavy terms still to come, the others left out, bound the sum from below.
                    double rest = e;
                    for (int r = k; r < heavyCount; ++r)
                        rest += cached[r];
                    beaten = !beats(rest, c) || rest > bar.load();
                }
            }
            if (!beaten && beats(e, c))
            {
                best = e;
                winner = c;
                lower(e);
            }
        }
        return Best{best, winner};
    };

    Best all;
    const int groups = spread ? std::min(cv::getNumThreads(), candidateCount / 16) : 1;
    if (groups < 2)
        all = search(0, candidateCount);
    else
    {
        std::vector<Best> found(static_cast<size_t>(groups));
        ovSpreadWork(groups, [&](const auto& take) {
            for (int g; (g = take()) >= 0;)
                found[static_cast<size_t>(g)] =
                    search(static_cast<int>(static_cast<long long>(candidateCount) * g / groups),
                           static_cast<int>(static_cast<long long>(candidateCount) * (g + 1) / groups));
        });
        for (const Best& b : found)
            if (b.winner >= 0 && (all.winner < 0 || b.e < all.e))
                all = b;
    }
    return all.winner >= 0 ? candidates[static_cast<size_t>(all.winner)] : -1;
}
} // namespace

int huangThreshold(const cv::Mat& image, int bins)
{
    if (!isGrey8(image) || bins <= 0 || bins > 65536)
        return -1;
    return huangOnHistogram(identityHistogram(image, bins));
}

int huangThresholdOfLevels(const long long* levels, int bins, bool onAllCores)
{
    if (levels == nullptr || bins <= 0 || bins > 65536)
        return -1;
    std::vector<double> counts(static_cast<size_t>(bins), 0.0);
    for (int g = 0; g < 256 && g < bins; ++g)
        counts[static_cast<size_t>(g)] = static_cast<double>(levels[g]);
    return huangOnHistogram(counts, onAllCores);
}

void countGreyLevels(const cv::Mat& image, long long* levels)
{
    std::fill(levels, levels + 256, 0LL);
    if (isGrey8(image))
        countLevels(image, levels);
}

int huangThresholdInRange(const cv::Mat& image, int lo, int hi)
{
    if (!isGrey8(image) || hi <= lo)
        return -1;
    int map[256];
    for (int g = 0; g < 256; ++g)
    {
        if (g < lo || g >= hi)
            map[g] = -1;
        else
            map[g] = static_cast<int>((static_cast<long long>(g - lo) * 128) / (hi - lo));
    }
    return huangOnHistogram(histogram(image, 128, map));
}

int maxEntropyThreshold(const cv::Mat& image)
{
    if (!isGrey8(image))
        return -1;
    const std::vector<double> h = identityHistogram(image, 256);
    double total = 0.0;
    for (double c : h)
        total += c;
    if (total <= 0.0)
        return -1;
    double p[256], P1[256], P2[256];
    for (int i = 0; i < 256; ++i)
        p[i] = h[i] / total;
    P1[0] = p[0];
    for (int i = 1; i < 256; ++i)
        P1[i] = P1[i - 1] + p[i];
    for (int i = 0; i < 256; ++i)
        P2[i] = 1.0 - P1[i];
    const double eps = 2.220446049250313e-16;
    int first = 0;
    for (int i = 0; i < 256; ++i)
        if (std::fabs(P1[i]) >= eps)
        {
            first = i;
            break;
        }
    int last = 255;
    for (int i = 255; i >= first; --i)
        if (std::fabs(P2[i]) >= eps)
        {
            last = i;
            break;
        }

    int threshold = -1;
    double best = 0.0;
    for (int t = first; t <= last; ++t)
    {
        double hb = 0.0;
        for (int i = 0; i <= t; ++i)
            if (h[i] != 0)
            {
                const double q = p[i] / P1[t];
                hb -= q * std::log(q);
            }
        double ho = 0.0;
        for (int i = t + 1; i < 256; ++i)
            if (h[i] != 0)
            {
                const double q = p[i] / P2[t];
                ho -= q * std::log(q);
            }
        const double tot = hb / 3.0 + ho;
        if (tot > best)
        {
            best = tot;
            threshold = t;
        }
    }
    return threshold;
}

int histogramMeanThreshold(const cv::Mat& image)
{
    if (!isGrey8(image))
        return 0;
    const std::vector<double> h = histogram255(image);
    double count = 0.0, moment = 0.0;
    const bool tracing = ovImagingDiagnostics::traceEnabled();
    std::string counts;
    for (int i = 1; i <= 127; ++i)
    {
        count += h[i];
        moment += i * h[i];
        if (tracing)
            counts += std::to_string(h[i]) + ' ';
    }
    if (tracing)
        ovImagingDiagnostics::trace(counts);
    if (count <= 0.0)
        return 0;
    return static_cast<int>(std::floor(moment / count));
}

bool isBimodal(const double* values, int count)
{
    if (!values || count < 3)
        return false;
    int modes = 0;
    for (int i = 1; i < count - 1; ++i)
    {
        if (values[i] > values[i - 1] && values[i] > values[i + 1])
        {
            ++modes;
            if (modes > 2)
                return false;
        }
    }
    return modes == 2;
}

namespace {
int minimumOfHistogram(std::vector<double> a);
}

int minimumThreshold(const cv::Mat& image, int bins)
{
    if (!isGrey8(image) || bins < 3 || bins > 65536)
        return -1;
    // n bins over [0, n - 1): level g < n - 1 lands in bin g, the last bin stays empty.
    int map[256];
    for (int g = 0; g < 256; ++g)
        map[g] = g <= bins - 2 ? g : -1;
    return minimumOfHistogram(histogram(image, bins, map));
}

int minimumThresholdOfLevels(const long long* levels, int bins)
{
    if (levels == nullptr || bins < 3 || bins > 65536)
        return -1;
    std::vector<double> a(static_cast<size_t>(bins), 0.0);
    for (int g = 0; g < 256 && g <= bins - 2; ++g)
        a[static_cast<size_t>(g)] = static_cast<double>(levels[g]);
    return minimumOfHistogram(std::move(a));
}

namespace {
int minimumOfHistogram(std::vector<double> a)
{
    const int n = static_cast<int>(a.size());
    int passes = 0;
    while (!isBimodal(a.data(), n))
    {
        if (passes >= 10000)
            return -1;
        for (int i = 1; i <= n - 2; ++i)
            a[i] = (a[i - 1] + a[i] + a[i + 1]) / 3;
        a[0] = (a[0] + a[1]) / 3;
        a[n - 1] = (a[n - 2] + a[n - 1]) / 3;
        ++passes;
    }
    for (int i = 1; i <= n - 2; ++i)
        if (a[i - 1] > a[i] && a[i + 1] >= a[i])
            return i;
    return -1;
}
} // namespace

int roundHalfAway(double x)
{
    if (x < -2.220446049250313e-16)
        return static_cast<int>(x - 0.5);
    return static_cast<int>(x + 0.5);
}

int liThreshold(const cv::Mat& image, cv::Mat& mask)
{
    if (!isGrey8(image))
        return 0;
    const std::vector<double> h = histogram255(image);
    const double pixels = static_cast<double>(image.total());
    double moment = 0.0;
    for (int i = 1; i <= 254; ++i)
        moment += i * h[i];
    double newThr = moment / pixels;
    double oldThr = 0.0;
    int thr = 0;
    for (int pass = 0; pass < LiMaximumPasses; ++pass)
    {
        oldThr = newThr;
        thr = static_cast<int>(oldThr + 0.5);
        long long sumBack = 0, numBack = 0, sumObj = 0, numObj = 0;
        for (int i = 0; i <= thr && i < 255; ++i)
        {
            sumBack += static_cast<long long>(i) * static_cast<long long>(h[i]);
            numBack += static_cast<long long>(h[i]);
        }
        for (int i = std::max(thr + 1, 0); i <= 254; ++i)
        {
            sumObj += static_cast<long long>(i) * static_cast<long long>(h[i]);
            numObj += static_cast<long long>(h[i]);
        }
        const double mb = numBack == 0 ? 0.0 : static_cast<double>(sumBack) / numBack;
        const double mo = numObj == 0 ? 0.0 : static_cast<double>(sumObj) / numObj;
        const double q = (mb - mo) / (std::log(mb) - std::log(mo));
        // Equal class means (or an empty class) leave the quotient undefined: keep thr.
        if (!std::isfinite(q) || std::fabs(q) > 1e9)
            break;
        newThr = roundHalfAway(q);
        if (std::fabs(newThr - oldThr) <= 0.5)
            break;
    }
    if (mask.size() != image.size() || mask.type() != image.type())
        mask.create(image.size(), image.type());
    cv::compare(image, cv::Scalar(thr), mask, cv::CMP_GE);
    return thr;
}

int triangleThreshold(const cv::Mat& image)
{
    if (!isGrey8(image))
        return 0;
    std::vector<double> h = identityHistogram(image, 256);
    int min = 0;
    bool any = false;
    for (int i = 0; i < 256; ++i)
        if (h[i] > 0)
        {
            min = i;
            any = true;
            break;
        }
    if (!any)
        return 0;
    if (min > 0)
        --min;
    int min2 = 0;
    for (int i = 255; i > 0; --i)
        if (h[i] > 0)
        {
            min2 = i;
            break;
        }
    if (min2 < 255)
        ++min2;
    int max = 0;
    double dmax = 0.0;
    for (int i = 0; i < 256; ++i)
        if (h[i] > dmax)
        {
            max = i;
            dmax = h[i];
        }

    bool inverted = false;
    if ((max - min) < (min2 - max))
    {
        inverted = true;
        std::reverse(h.begin(), h.end());
        min = 255 - min2;
        max = 255 - max;
    }
    if (min == max)
        return min;

    double nx = h[max];
    double ny = min - max;
    const double d = std::sqrt(nx * nx + ny * ny);
    nx /= d;
    ny /= d;
    const double c = nx * min + ny * h[min];
    int split = min;
    double splitDistance = 0.0;
    for (int i = min + 1; i <= max; ++i)
    {
        const double dist = nx * i + ny * h[i] - c;
        if (dist > splitDistance)
        {
            split = i;
            splitDistance = dist;
        }
    }
    --split;
    return inverted ? 255 - split : split;
}

int yenThreshold(const cv::Mat& image)
{
    if (!isGrey8(image))
        return YenNoThreshold;
    const std::vector<double> h = identityHistogram(image, 256);
    double total = 0.0;
    for (double c : h)
        total += c;
    if (total <= 0.0)
        return YenNoThreshold;
    double p[256], P1[256], Q1[256], Q2[256];
    for (int i = 0; i < 256; ++i)
        p[i] = h[i] / total;
    P1[0] = p[0];
    for (int i = 1; i < 256; ++i)
        P1[i] = P1[i - 1] + p[i];
    Q1[0] = p[0] * p[0];
    for (int i = 1; i < 256; ++i)
        Q1[i] = Q1[i - 1] + p[i] * p[i];
    Q2[255] = 0.0;
    for (int i = 254; i >= 0; --i)
        Q2[i] = Q2[i + 1] + p[i + 1] * p[i + 1];
    auto L = [](double y) { return y > 0.0 ? std::log(y) : 0.0; };
    int threshold = YenNoThreshold;
    double best = 2.2250738585072014e-308;
    for (int t = 0; t < 256; ++t)
    {
        const double crit = 2.0 * L(P1[t] * (1.0 - P1[t])) - L(Q1[t] * Q2[t]);
        if (crit > best)
        {
            best = crit;
            threshold = t;
        }
    }
    return threshold;
}

bool sauvolaThreshold(cv::Mat& image, int radius, double k, double R, bool whiteObjects)
{
    if (!isGrey8(image))
        return false;
    if (image.cols < 50 || image.rows < 50)
        return true;
    if (k == 0.0)
        k = 0.5;
    if (R == 0.0)
        R = 128.0;
    const uchar object = whiteObjects ? 255 : 0;
    const uchar other = whiteObjects ? 0 : 255;

    // Mean and variance over the disc straight from the grey levels (the levels themselves
    // are the values); every band of rows reads the untouched pixels, so the result is
    // gathered apart and copied in at the end.
    float levels[256];
    for (int g = 0; g < 256; ++g)
        levels[g] = static_cast<float>(g);
    cv::Mat result(image.size(), CV_8UC1);
    const int cols = image.cols;
    ovRankFilter::discMoments(image, 50, levels, true, [&](int y, const float* m, const float* v) {
        const uchar* p = image.ptr<uchar>(y);
        uchar* out = result.ptr<uchar>(y);
        for (int x = 0; x < cols; ++x)
        {
            const float s = v[x] > 0.0f ? static_cast<float>(std::sqrt(static_cast<double>(v[x]))) : 0.0f;
            const int t = static_cast<int>(((s / R - 1.0) * k + 1.0) * m[x]);
            out[x] = p[x] > t ? object : other;
        }
    });
    result.copyTo(image);
    return true;
}
