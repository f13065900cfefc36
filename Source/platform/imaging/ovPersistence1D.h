// One-dimensional topological persistence: pairs every local minimum of a sequence with the
// maximum at which its basin merges into an older (deeper) basin.
#pragma once

#include <vector>

struct ovPersistencePair
{
    int minIndex = 0;
    int maxIndex = 0;
    double persistence = 0.0;
};

class ovPersistence1D
{
public:
    // Computes the pairing of `data`; false for an empty sequence or one holding NaN.
    bool run(const std::vector<double>& data);

    // Pairs whose persistence is at least `threshold`, by ascending persistence, ties by
    // ascending minimum index.
    std::vector<ovPersistencePair> pairs(double threshold = 0.0) const;

    // Index of the global minimum (never paired); -1 before a successful run.
    int globalMinimumIndex() const { return m_globalMin; }

private:
    std::vector<ovPersistencePair> m_pairs;
    int m_globalMin = -1;
};
