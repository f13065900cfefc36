#pragma once

#include "core/registration/ovRegLandmarks.h"
#include "core/registration/ovRegPyramid.h"

#include <opencv2/core.hpp>

#include <vector>

// Marquardt-Levenberg optimisation of the source landmarks, coarse to fine over the pyramid,
// minimising the mean squared difference between the source samples and the target spline inside
// the masks. Translation (2), rigid body (3), scaled rotation (4), affine (6) and bilinear (8) are
// optimised. The bilinear model walks the target's pixels and interpolates the source (its map is
// only known from target to source); the others walk the source's pixels and interpolate the target.
class ovRegOptimizer
{
public:
    static constexpr double kFirstLambda = 1.0;
    static constexpr double kLambdaStep = 4.0;
    static constexpr double kHighPrecision = 0.001;
    static constexpr double kLowPrecision = 0.1;
    static constexpr int kFastIterations = 8;
    static constexpr int kNormalIterations = 10;
    // Parameters of the largest model (bilinear: four landmarks).
    static constexpr int kMaxParameters = 8;

    // What one pyramid level did: the iteration budget, the iterations spent and the best score.
    struct LevelRecord
    {
        int level = 0;
        int limit = 0;
        int iterations = 0;
        double score = 0.0;
        long long pixels = 0;
    };

    ovRegOptimizer(const ovRegPyramidImage& source, const ovRegPyramidMask& sourceMask, ovRegLandmarks& sourceLandmarks,
                   const ovRegPyramidImage& target, const ovRegPyramidMask& targetMask, ovRegLandmarks& targetLandmarks,
                   int model);

    // Coarse to fine over the levels below full size; returns the score of the last level
    // optimised (0 when none was).
    double registerImages();

    // Number of levels that were optimised; 0 means the run has no result worth trusting.
    int optimisedLevels() const { return static_cast<int>(m_records.size()); }
    const std::vector<LevelRecord>& levelRecords() const { return m_records; }

    // Builds the target-to-source matrix from the final landmarks (matrix()); false, with the
    // matrix empty, when the landmarks give no map.
    bool buildMatrix();
    // Builds the matrix and resamples the source into the target's frame (8-bit, scaled by its
    // maximum); empty when the landmarks give no map.
    cv::Mat outputImage();

    // Target-to-source matrix of the output step: rows {t0, a1, a2} and {t1, b1, b2}; for the
    // bilinear model rows {t0, a1, a2, a3} and {t1, b1, b2, b3} (x' = t0 + a1 x + a2 y + a3 x y).
    const cv::Mat& matrix() const { return m_matrix; }

    // Affine map through three point pairs (rows {t0, a1, a2}, {t1, b1, b2}); false when the
    // points are collinear.
    static bool affineFromPairs(const std::vector<cv::Point2d>& from, const std::vector<cv::Point2d>& to,
                                double m[2][3]);
    // The map of a model through its landmark pairs: 2 translation (one pair), 3 rigid body,
    // 4 scaled rotation (two pairs), 6 affine (three pairs); false for model 8 or degenerate pairs.
    static bool matrixFromPairs(int model, const std::vector<cv::Point2d>& from, const std::vector<cv::Point2d>& to,
                                double m[2][3]);
    // Rotation and translation taking the first three `from` points to the `to` points.
    static void rigidFromPairs(const std::vector<cv::Point2d>& from, const std::vector<cv::Point2d>& to,
                               double m[2][3]);
    // Bilinear map through four point pairs, rows {t, a1, a2, a3} (x' = t + a1 x + a2 y + a3 x y);
    // false when the `from` points do not determine one (three of them on a line, for example).
    static bool bilinearFromPairs(const std::vector<cv::Point2d>& from, const std::vector<cv::Point2d>& to,
                                  double m[2][4]);

private:
    struct Level
    {
        int sourceWidth = 0;
        int sourceHeight = 0;
        int targetWidth = 0;
        int targetHeight = 0;
        const cv::Mat* targetCoefficients = nullptr;
        const cv::Mat* targetMask = nullptr;
        const cv::Mat* sourceSamples = nullptr;
        const cv::Mat* sourceXGradient = nullptr;
        const cv::Mat* sourceYGradient = nullptr;
        const cv::Mat* sourceMask = nullptr;
        const cv::Mat* targetSamples = nullptr;      // bilinear model
        const cv::Mat* sourceCoefficients = nullptr; // bilinear model
    };
    enum Evaluation
    {
        Plain,
        WithGradient,
        WithHessian
    };
    struct Sums
    {
        double sum = 0.0;
        long long count = 0;
        double g[kMaxParameters] = {};
        double h[kMaxParameters][kMaxParameters] = {};
    };

    // Adds the chunks' sums in chunk order (so the result does not depend on the threads) and hands
    // out the count, the gradient and the Hessian mirrored into its lower half, where asked for.
    static Sums gatherSums(const std::vector<Sums>& partial, int n, bool withHessian, double* g,
                           double h[kMaxParameters][kMaxParameters], long long* pixels);

    static void affineRowSums(Sums& s, bool withHessian, const double bary[3][3], int y, const int* columns,
                              const double* src, const double* values, const double* gxRow, const double* gyRow,
                              int counted);

    // Mean square of a source-to-target matrix at the current level; fills g (and H) when asked.
    double meanSquare(const double m[2][3], Evaluation kind, double* g, double h[kMaxParameters][kMaxParameters],
                      long long* pixels);
    // Mean square of the bilinear map of the current landmarks (over the target's pixels).
    double bilinearMeanSquare(Evaluation kind, double* g, double h[kMaxParameters][kMaxParameters], long long* pixels);
    // Mean square of the current source landmarks under the model (NaN when they give no map).
    double evaluateLandmarks(Evaluation kind, double* g, double h[kMaxParameters][kMaxParameters], long long* pixels);
    // The landmark optimiser of the translation, scaled-rotation and affine models.
    double affineOptimize(int limit, int& iterations, long long& pixels);
    double rigidOptimize(int limit, int& iterations, long long& pixels);
    void scaleLandmarks(double factor);
    // The bilinear weights of the level's target landmarks (m_bilinearWeights).
    void prepareBilinearWeights();
    cv::Mat bilinearOutput();
    // The output's float values as 8 bits, scaled so that the maximum becomes 255.
    static cv::Mat scaledToBytes(const cv::Mat& values);

    const ovRegPyramidImage& m_source;
    const ovRegPyramidMask& m_sourceMask;
    ovRegLandmarks& m_sourceSet;
    const ovRegPyramidImage& m_target;
    const ovRegPyramidMask& m_targetMask;
    ovRegLandmarks& m_targetSet;
    int m_model;
    double m_pixelPrecision = kLowPrecision;
    int m_maxIterations = kFastIterations;

    std::vector<cv::Point2d> m_sourcePoints;
    std::vector<cv::Point2d> m_targetPoints;
    Level m_level;
    double m_targetDeterminant = 1.0;
    // Bilinear model: the weights of the source landmarks at a target pixel are
    // sum_k basis_k(x, y) m_bilinearWeights[k][i] with basis {1, x, y, x y}.
    double m_bilinearWeights[4][4] = {};
    bool m_bilinearValid = false;
    std::vector<LevelRecord> m_records;
    cv::Mat m_matrix;
};
