/*
 * Sweeps the samples from the lowest value up and grows intervals of samples already visited. A
 * sample without a visited neighbour opens an interval, one beside a single interval extends it,
 * and one between two merges them and records a pair. run() leaves the pairs sorted, and pairs()
 * only filters them. For 3, 1, 4, 0, 2 the minima at 1 and 3 meet at index 2, giving the pair (1,
 * 2) with persistence 3.
 */
#include "platform/imaging/ovPersistence1D.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
struct Component
{
    int left;
    int right;
    int minIndex;
    double minValue;
};
} // namespace

bool ovPersistence1D::run(const std::vector<double>& data)
{
    m_pairs.clear();
    m_globalMin = -1;
    const int n = static_cast<int>(data.size());
    if (n == 0)
        return false;
    // NaN compares false with everything, which would break the ordering the sort relies on.
    for (double v : data)
        if (std::isnan(v))
            return false;

    // Vertices rise in order of value; equal values in order of index, so plateaus are
    // swept from the left and the result never depends on the sort implementation.
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return data[a] < data[b]; });

    std::vector<Component> components;
    // Two neighbours can't both open an interval, so n samples open at most (n + 1) / 2.
    components.reserve(n / 2 + 1);
    std::vector<int> componentOf(n, -1); // valid at the two ends of every live interval

    for (int idx : order)
    {
        const int leftComp = idx > 0 ? componentOf[idx - 1] : -1;
        const int rightComp = idx + 1 < n ? componentOf[idx + 1] : -1;
        if (leftComp < 0 && rightComp < 0)
        {
            components.push_back({idx, idx, idx, data[idx]});
            componentOf[idx] = static_cast<int>(components.size()) - 1;
        }
        else if (leftComp >= 0 && rightComp < 0)
        {
            components[leftComp].right = idx;
            componentOf[idx] = leftComp;
        }
        else if (leftComp < 0)
        {
            components[rightComp].left = idx;
            componentOf[idx] = rightComp;
        }
        else
        {
            // idx is a maximum joining two basins: the younger (higher) minimum dies here.
            const Component& l = components[leftComp];
            const Component& r = components[rightComp];
            // Of equal minima the left one survives: 1, 2, 1 pairs index 2 with the maximum at 1.
            const bool leftSurvives = l.minValue < r.minValue || (l.minValue == r.minValue && l.minIndex < r.minIndex);
            const int survivor = leftSurvives ? leftComp : rightComp;
            const int dying = leftSurvives ? rightComp : leftComp;
            m_pairs.push_back({components[dying].minIndex, idx, data[idx] - components[dying].minValue});
            // Both ends are read before either is written, as l and r refer to the components
            // changed below.
            const int newLeft = l.left;
            const int newRight = r.right;
            components[survivor].left = newLeft;
            components[survivor].right = newRight;
            // Only the outer ends need the new owner; samples inside have no unvisited neighbour
            // left to ask for them.
            componentOf[newLeft] = survivor;
            componentOf[newRight] = survivor;
            componentOf[idx] = survivor;
        }
    }
    m_globalMin = order.front();
    std::stable_sort(m_pairs.begin(), m_pairs.end(), [](const ovPersistencePair& a, const ovPersistencePair& b) {
        if (a.persistence != b.persistence)
            return a.persistence < b.persistence;
        return a.minIndex < b.minIndex;
    });
    return true;
}

std::vector<ovPersistencePair> ovPersistence1D::pairs(double threshold) const
{
    std::vector<ovPersistencePair> out;
    for (const ovPersistencePair& p : m_pairs)
        if (p.persistence >= threshold)
            out.push_back(p);
    return out;
}
