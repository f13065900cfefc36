#include "board/engine/imaging/ovThinning.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {
// Pixels nearer to the border than this are never thinned.
constexpr int kBand = 3;

// Whether a pixel whose eight neighbours form `code` is removed in subiteration `iter`. Bits:
// 0 north (p2), 1 north-east (p3), 2 east (p4), 3 south-east (p5), 4 south (p6), 5 south-west
// (p7), 6 west (p8), 7 north-west (p9).
bool removable(unsigned code, int iter)
{
    const int p2 = code & 1, p3 = (code >> 1) & 1, p4 = (code >> 2) & 1, p5 = (code >> 3) & 1;
    const int p6 = (code >> 4) & 1, p7 = (code >> 5) & 1, p8 = (code >> 6) & 1, p9 = (code >> 7) & 1;
    const int C = ((1 - p2) & (p3 | p4)) + ((1 - p4) & (p5 | p6)) + ((1 - p6) & (p7 | p8)) + ((1 - p8) & (p9 | p2));
    const int N1 = (p9 | p2) + (p3 | p4) + (p5 | p6) + (p7 | p8);
    const int N2 = (p2 | p3) + (p4 | p5) + (p6 | p7) + (p8 | p9);
    const int N = N1 < N2 ? N1 : N2;
    const int m = iter == 0 ? ((p6 | p7 | (1 - p9)) & p8) : ((p2 | p3 | (1 - p5)) & p4);
    return C == 1 && N >= 2 && N <= 3 && m == 0;
}

struct RemovalTables
{
    std::array<std::array<uint8_t, 256>, 2> table{};
    RemovalTables()
    {
        for (int iter = 0; iter < 2; ++iter)
            for (unsigned code = 0; code < 256; ++code)
                table[iter][code] = removable(code, iter) ? 1 : 0;
    }
};

const RemovalTables& tables()
{
    static const RemovalTables t;
    return t;
}
} // namespace

bool ovThinning(cv::Mat& image)
{
    if (image.empty() || image.dims != 2 || image.type() != CV_8UC1)
        return false;
    image.convertTo(image, CV_8U, 0.00392156862745098);
    const int rows = image.rows;
    const int cols = image.cols;
    if (rows > 2 * kBand && cols > 2 * kBand)
    {
        cv::Mat work = image.isContinuous() ? image : image.clone();
        uint8_t* px = work.ptr<uint8_t>(0);
        const int step = cols;
        // Offsets of the neighbours in the bit order of the tables.
        const int offsets[8] = {-step, -step + 1, 1, step + 1, step, step - 1, -1, -step - 1};
        auto code = [&](int i) {
            unsigned c = 0;
            for (int k = 0; k < 8; ++k)
                c |= static_cast<unsigned>(px[i + offsets[k]]) << k;
            return c;
        };
        auto inRange = [&](int i) {
            const int r = i / step, c = i % step;
            return r >= kBand && r <= rows - 1 - kBand && c >= kBand && c <= cols - 1 - kBand;
        };

        // The pixels that may be removed: set pixels that touch a cleared one. A pixel all of
        // whose neighbours are set never satisfies the removal test, and the test of a pixel
        // only changes when a neighbour is removed.
        std::vector<int> candidates;
        std::vector<uint32_t> listed(static_cast<size_t>(rows) * cols, 0);
        uint32_t generation = 1;
        for (int r = kBand; r <= rows - 1 - kBand; ++r)
            for (int c = kBand; c <= cols - 1 - kBand; ++c)
            {
                const int i = r * step + c;
                if (px[i] && code(i) != 0xFF)
                {
                    candidates.push_back(i);
                    listed[static_cast<size_t>(i)] = generation;
                }
            }

        std::vector<int> removed;
        std::vector<int> next;
        bool changed = true;
        while (changed)
        {
            changed = false;
            for (int iter = 0; iter < 2; ++iter)
            {
                const std::array<uint8_t, 256>& table = tables().table[iter];
                // Both subiterations decide on the image as it was before either removes.
                removed.clear();
                for (int i : candidates)
                    if (table[code(i)])
                        removed.push_back(i);
                if (removed.empty())
                    continue;
                changed = true;
                for (int i : removed)
                    px[i] = 0;
                ++generation;
                next.clear();
                for (int i : candidates)
                    if (px[i])
                    {
                        next.push_back(i);
                        listed[static_cast<size_t>(i)] = generation;
                    }
                for (int i : removed)
                    for (int k = 0; k < 8; ++k)
                    {
                        const int j = i + offsets[k];
                        if (px[j] && listed[static_cast<size_t>(j)] != generation && inRange(j))
                        {
                            next.push_back(j);
                            listed[static_cast<size_t>(j)] = generation;
                        }
                    }
                candidates.swap(next);
            }
        }
        if (work.data != image.data)
            work.copyTo(image);
    }
    image.convertTo(image, CV_8U, 255);
    return true;
}
