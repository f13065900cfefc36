/*
 * Finds peaks of a float image by flooding outward from each candidate, highest first. One pass
 * collects interior pixels with no higher neighbour and packs value and position into sortable
 * keys; a walk from each key then gathers the connected pixels at most the tolerance below its
 * start. A byte of marks per pixel carries the outcome between walks, so the descending order
 * matters: of two peaks joined within the tolerance, the one walked first claims the ground.
 */
#include "board/engine/imaging/ovMaximaFinder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
enum Mark : uint8_t
{
    Candidate = 1,
    Listed = 2,
    Processed = 4,
    MaxArea = 8,
    Equal = 16,
    MaxPoint = 32
};

// Up, up-right, right, down-right, down, down-left, left, up-left.
const int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
} // namespace

std::vector<cv::Point2f> ovMaximaFinder::findMaxima(const cv::Mat& image, int tolerance)
{
    std::vector<cv::Point2f> result;
    if (image.empty() || image.dims != 2 || image.type() != CV_32FC1)
        return result;
    // The search keeps its own size, offsets and tolerance per call, so calls from several
    // threads never disturb each other.
    const cv::Mat img = image.clone();
    const int W = img.cols;
    const int H = img.rows;
    const float* px = img.ptr<float>();
    const float tol = static_cast<float>(static_cast<double>(tolerance));
    // Same order as kDx and kDy, so d means one neighbour in both forms. An offset alone cannot
    // see row ends: -1 from column 0 lands in the row above, which is why inside() is asked first.
    const int dirOffset[8] = {-W, -W + 1, 1, W + 1, W, W - 1, -1, -W - 1};
    std::vector<uint8_t> marks(static_cast<size_t>(W) * H, 0);

    auto inside = [&](int x, int y, int d) {
        const int x2 = x + kDx[d];
        const int y2 = y + kDy[d];
        return x2 >= 0 && x2 < W && y2 >= 0 && y2 < H;
    };
    auto onBorder = [&](int x, int y) { return x == 0 || x == W - 1 || y == 0 || y == H - 1; };

    double gminD = 0, gmaxD = 0;
    cv::minMaxLoc(img, &gminD, &gmaxD);
    const float gmin = static_cast<float>(gminD);
    const float gmax = static_cast<float>(gmaxD);
    if (!(gmax > gmin))
        return result;

    // Spreads the values over 0 to 2e9, which still fits a signed 32-bit integer. For values from
    // 0 to 200 the factor is 1e7, so 150 becomes 1.5e9 in the key's upper half, above the pixel
    // index.
    const float factor = static_cast<float>(2e9 / (gmax - gmin));
    std::vector<int64_t> keys;
    for (int y = 1; y < H - 1; ++y)
    {
        for (int x = 1; x < W - 1; ++x)
        {
            const int i = y * W + x;
            const float v = px[i];
            if (v == gmin)
                continue;
            bool isMax = true;
            for (int d = 0; d < 8 && isMax; ++d)
                if (inside(x, y, d) && px[i + dirOffset[d]] > v)
                    isMax = false;
            if (!isMax)
                continue;
            marks[static_cast<size_t>(i)] |= Candidate;
            const int64_t scaled = static_cast<int64_t>(static_cast<int32_t>((v - gmin) * factor));
            keys.push_back((scaled << 32) | static_cast<uint32_t>(i));
        }
    }
    std::sort(keys.begin(), keys.end());

    std::vector<int> list;
    list.reserve(static_cast<size_t>(W) * H);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
    {
        int offset0 = static_cast<int>(*it & 0xffffffffLL);
        if (marks[static_cast<size_t>(offset0)] & Processed)
            continue;
        bool higherFound = false;
        do
        {
            list.clear();
            list.push_back(offset0);
            marks[static_cast<size_t>(offset0)] |= Equal | Listed;
            float v0 = px[offset0];
            int x0 = offset0 % W;
            int y0 = offset0 / W;
            bool edge = onBorder(x0, y0);
            bool possible = true;
            higherFound = false;
            double sx = x0, sy = y0;
            int count = 1;
            // The list is the flood's queue and grows while it is read, hence the index loop. A
            // break below leaves just the neighbour loop; the flood carries on from the remaining
            // pixels.
            for (size_t li = 0; li < list.size(); ++li)
            {
                const int offset = list[li];
                const int x = offset % W;
                const int y = offset / W;
                for (int d = 0; d < 8; ++d)
                {
                    if (!inside(x, y, d))
                        continue;
                    const int offset2 = offset + dirOffset[d];
                    uint8_t& m2 = marks[static_cast<size_t>(offset2)];
                    if (m2 & Listed)
                        continue;
                    if (m2 & Processed)
                    {
                        possible = false;
                        break;
                    }
                    const float v2 = px[offset2];
                    if (v2 > v0 + 10.0f)
                    {
                        possible = false;
                        break;
                    }
                    // With a start of 50 and a tolerance of 5, pixels down to 45 join. A second
                    // peak of 48 behind a dip to 46 is absorbed; behind a dip to 42 it gets its
                    // own walk, which stops at 43.
                    if (v2 >= v0 - tol)
                    {
                        const int x2 = x + kDx[d];
                        const int y2 = y + kDy[d];
                        // Keys cover interior pixels alone, so a walk can still meet higher ground
                        // rising toward the border. Each new start is strictly higher than the
                        // last, so the restarts come to an end.
                        if (v2 > v0)
                        {
                            higherFound = true;
                            offset0 = offset2;
                            v0 = v2;
                            x0 = x2;
                            y0 = y2;
                        }
                        list.push_back(offset2);
                        m2 |= Listed;
                        if (onBorder(x2, y2))
                        {
                            edge = true;
                            possible = false;
                            break;
                        }
                        if (v2 == v0)
                        {
                            m2 |= Equal;
                            sx += x2;
                            sy += y2;
                            ++count;
                        }
                    }
                }
            }
            if (higherFound)
            {
                // The start was not the top of its hill: forget this walk and climb from the
                // higher point.
                for (int offset : list)
                    marks[static_cast<size_t>(offset)] = 0;
                continue;
            }
            const double xc = sx / count;
            const double yc = sy / count;
            double best = 1e20;
            int nearest = list.front();
            // Listed must go: the flood tests it before Processed, so a leftover flag would make a
            // later walk step past this region instead of losing its claim.
            const uint8_t keep = possible ? uint8_t(~Listed) : uint8_t(~(Listed | Equal));
            for (int offset : list)
            {
                uint8_t& m = marks[static_cast<size_t>(offset)];
                m &= keep;
                m |= Processed;
                if (possible)
                {
                    m |= MaxArea;
                    // Among pixels as high as the start, the one nearest their mean position
                    // stands for them all. A top at columns 4, 5 and 6 of one row reports column
                    // 5; on a tie the pixel listed first stays.
                    if (m & Equal)
                    {
                        const int x = offset % W;
                        const int y = offset / W;
                        const double dist = (xc - x) * (xc - x) + (yc - y) * (yc - y);
                        if (dist < best)
                        {
                            best = dist;
                            nearest = offset;
                        }
                    }
                }
            }
            if (possible)
            {
                marks[static_cast<size_t>(nearest)] |= MaxPoint;
                // A climb can move the start onto the border itself, where edge is set while
                // possible may stay true, so edge needs its own test.
                if (!edge)
                    result.emplace_back(static_cast<float>(nearest % W), static_cast<float>(nearest / W));
            }
        } while (higherFound);
    }
    return result;
}
