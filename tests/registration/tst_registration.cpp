/*
 * Checks an image registration engine from its one-dimensional spline filters up to the complete
 * template alignment chain. The low-level tests run a fast, fused or grouped routine and the plain
 * step-by-step one on the same data and compare the two, often to the bit. The high-level tests
 * build an image pair from a known transform, register it through ovTurboRegistration or
 * alignChain, and measure at the corners how far the found map lies from the true one. Slots
 * ending in _data fill the table whose rows the slot of the same name fetches one by one. The test
 * object has no fields, so each test builds its own input; the OpenCV thread count is
 * process-wide, and the test that changes it puts it back.
 */
#include "core/registration/ovRegEvaluate.h"
#include "core/registration/ovRegLandmarks.h"
#include "core/registration/ovRegOptimizer.h"
#include "core/registration/ovRegPyramid.h"
#include "core/registration/ovRegSpline.h"
#include "core/registration/ovRegistrationFrames.h"
#include "core/registration/ovRigidPreAlignment.h"
#include "core/registration/ovTurboRegistration.h"

#include "ovRegTestBoard.h"

#include <QtTest>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <limits>

// QTest::addColumn and QFETCH pass values through Qt's meta-type system, so each OpenCV type used
// as a table column needs a declaration here. It has to stand at global scope and ahead of the
// first use as a column.
Q_DECLARE_METATYPE(cv::Mat)
Q_DECLARE_METATYPE(cv::Size)
Q_DECLARE_METATYPE(cv::Rect)
Q_DECLARE_METATYPE(std::vector<cv::Point2d>)

namespace {
// Same size, type and values.
bool sameMat(const cv::Mat& a, const cv::Mat& b)
{
    // Sizes and types are compared first because cv::compare raises an exception on arrays that do
    // not match, which would hide the plain "not equal" answer.
    if (a.size() != b.size() || a.type() != b.type())
        return false;
    // Two empty matrices of the same type count as equal, and the comparison below is not run
    // without pixels. The failure tests need this when the source is an empty cv::Mat.
    if (a.empty())
        return true;
    cv::Mat diff;
    // reshape(1) turns channels into extra columns, since countNonZero takes single-channel data.
    // The comparison is exact: one differing element gives a nonzero entry in diff, and there is
    // no tolerance.
    cv::compare(a.reshape(1), b.reshape(1), diff, cv::CMP_NE);
    return cv::countNonZero(diff) == 0;
}

// Filters a line in place and returns it. The parameter is taken by value, so the caller's samples
// survive and can be compared with the result.
std::vector<double> runLine(std::vector<double> line, int degree)
{
    ovRegSpline::samplesToCoefficients(line.data(), static_cast<int>(line.size()), degree);
    return line;
}

// The generator is seeded by the caller, so a given seed and shape produce the same matrix on each
// run and a failing pixel can be reproduced. Values lie from 0 up to, but not including, 255.
cv::Mat randomDoubles(int rows, int cols, unsigned seed)
{
    cv::Mat m(rows, cols, CV_64F);
    cv::RNG rng(seed);
    rng.fill(m, cv::RNG::UNIFORM, 0.0, 255.0);
    return m;
}

// What template alignment does around the engine: optional pre-alignment at a quarter of the
// size, the region's crop, the speed reduction, the registration, and the way back to full-size
// coordinates. Returns the template-to-image map of the full images.
struct ChainResult
{
    ovRegStatus status = ovRegStatus::NotRun;
    // Maps a template pixel to its image pixel. It stays empty on each early return and when the
    // engine does not end valid.
    cv::Mat templToImage;
    // Filled in after the engine has run. The 0.0 left by an early return is not a perfect match,
    // so read the status before the score.
    double score = 0.0;
};

// The work goes in one direction: each stage narrows image, templ and mask together, and the end
// undoes the stages in reverse order. A stage that cannot go on returns at once with its own
// status. The arguments are not written to, because the stages work on clones. Keep the three
// matrices the same size at each step, since the engine rejects a mask that does not fit both
// images.
ChainResult alignChain(const cv::Mat& image8, const cv::Mat& templ8, int model, bool largeAngle, int factor,
                       const cv::Rect& region)
{
    ChainResult result;
    if (image8.size() != templ8.size())
    {
        result.status = ovRegStatus::SizeMismatch;
        return result;
    }
    cv::Mat image = image8.clone();
    cv::Mat templ = templ8.clone();
    cv::Mat mask;
    // Starting from the identity lets the final composition treat runs with and without
    // pre-alignment alike.
    cv::Mat pre = cv::Mat::eye(2, 3, CV_64F);
    if (largeAngle)
    {
        cv::Mat smallImage;
        cv::Mat smallTempl;
        // Both images shrink by the same integer division, so 256 x 256 becomes 64 x 64. The 4
        // here and the 4.0 given to ovScaleTransform below belong together: changing one alone
        // would leave the shift in the wrong unit.
        cv::resize(image8, smallImage, cv::Size(image8.cols / 4, image8.rows / 4), 0, 0, cv::INTER_LINEAR);
        cv::resize(templ8, smallTempl, cv::Size(templ8.cols / 4, templ8.rows / 4), 0, 0, cv::INTER_LINEAR);
        const cv::Mat b = fftRegistration(smallImage, smallTempl);
        // An empty matrix is how the pre-alignment reports failure. Going on with the identity
        // instead would start the engine far outside its reach for a large turn.
        if (b.empty())
        {
            result.status = ovRegStatus::NoOverlap;
            return result;
        }
        pre = ovScaleTransform(b, 4.0);
        // WARP_INVERSE_MAP makes OpenCV read pre as the map from an output pixel to the place in
        // image8 where it is sampled. The result therefore lies roughly in the template's frame,
        // and pre has the same template-to-image direction as the final answer.
        cv::warpAffine(image8, image, pre, image8.size(), cv::INTER_CUBIC | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT,
                       0);
        // A white image sent through the same map shows which pre-aligned pixels hold real data:
        // 255 inside, 0 in the corners that turned in from outside. Nearest-neighbour sampling
        // keeps the mask at these two values, where an interpolating mode would blend them along
        // the edge.
        cv::warpAffine(cv::Mat(image8.size(), CV_8U, cv::Scalar(255)), mask, pre, image8.size(),
                       cv::INTER_NEAREST | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, 0);
    }
    cv::Rect crop;
    // An empty region selects the whole image. The call fails when clipping leaves less than 10
    // pixels on a side, and then crop must not be used.
    if (!ovClipAlignmentRegion(region, image8.size(), crop))
    {
        result.status = ovRegStatus::TooSmall;
        return result;
    }
    image = image(crop).clone();
    templ = templ(crop).clone();
    if (!mask.empty())
        mask = mask(crop).clone();
    if (factor > 1)
    {
        // Integer division drops a remainder, so a 160 x 140 crop at factor 2 becomes 80 x 70 and
        // a side of 141 would also give 70. One size is computed and shared so that image,
        // template and mask stay equal.
        const cv::Size reduced(crop.width / factor, crop.height / factor);
        cv::resize(image, image, reduced, 0, 0, cv::INTER_LINEAR);
        cv::resize(templ, templ, reduced, 0, 0, cv::INTER_LINEAR);
        if (!mask.empty())
            cv::resize(mask, mask, reduced, 0, 0, cv::INTER_NEAREST);
    }
    if (!mask.empty())
    {
        // The coarse masks grow by a pixel per level; keep the black margin of the pre-aligned
        // image out of them by shrinking the mask first.
        const int margin = (1 << (ovTurboRegistration::pyramidDepthFor(image.size(), templ.size()) - 1)) + 1;
        // A reduced crop of 100 x 100 has pyramid depth 4, which gives a margin of (1 << 3) + 1 =
        // 9 and a 19 x 19 kernel. The margin is computed after the speed reduction because the
        // depth depends on the reduced size. With its default border, erode does not eat into the
        // mask from the image's own edges, just from the black areas.
        cv::erode(mask, mask, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * margin + 1, 2 * margin + 1)));
    }
    ovTurboRegistration engine(model);
    engine.setSourceImage(image);
    engine.setTargetImage(templ);
    // Without pre-alignment the mask is still empty here, which the engine takes as "every pixel
    // counts".
    engine.setMask(mask);
    engine.run();
    result.status = engine.status();
    result.score = engine.score();
    if (engine.isValid())
    {
        // The engine's matrix has the shift in its first column and refers to the reduced crop. It
        // is first put into OpenCV's column order, then scaled up by the factor and moved by the
        // crop's origin. The order matters because crop.tl() is in full-size pixels.
        const cv::Mat found = ovCropTransformToFull(ovEngineMatrixToTransform(engine.matrix()), factor, crop.tl());
        // The engine saw the pre-aligned image as its source, so found leads from the template to
        // that image and pre leads on to the original. A template point goes through found first
        // and pre second; swapping the two gives a different map as soon as there is a turn.
        result.templToImage = ovComposeTransforms(pre, found);
    }
    return result;
}

// The corners are centres of the outermost pixels, not the outer edge: a width of 96 gives x = 0
// and x = 95. The transform errors in the tests are measured at these points, where an error in
// angle or scale shows more than it does in the middle.
std::vector<cv::Point2d> corners(const cv::Rect& r)
{
    return {cv::Point2d(r.x, r.y), cv::Point2d(r.x + r.width - 1, r.y), cv::Point2d(r.x, r.y + r.height - 1),
            cv::Point2d(r.x + r.width - 1, r.y + r.height - 1)};
}
} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order of
// declaration. For a slot with a _data partner, the partner runs first and the test then runs once
// per table row. The pairing is by name, so both must be renamed together.
class tst_registration : public QObject
{
    Q_OBJECT
private slots:
    void mirrorAndWeights();
    void prefilterInvertsFir_data();
    void prefilterInvertsFir();
    void outputSwitchedOffKeepsTheResult_data();
    void outputSwitchedOffKeepsTheResult();
    void vectorSweepMatchesPixelLoop_data();
    void vectorSweepMatchesPixelLoop();
    void sameResultForAnyThreadCount();
    void sourceLevelMatchesItsSteps_data();
    void sourceLevelMatchesItsSteps();
    void firTapsAndGradient();
    void reductionAtTheBorders();
    void oneKernelReductionMatchesTheSteps_data();
    void oneKernelReductionMatchesTheSteps();
    void pyramidDepth_data();
    void pyramidDepth();
    void pyramidLevelsAndMasks();
    void landmarkPlacement_data();
    void landmarkPlacement();
    void recoversBoardTransforms_data();
    void recoversBoardTransforms();
    void identicalImagesScoreNearZero();
    void translationAndScaledRotation_data();
    void translationAndScaledRotation();
    void iterationsStayWithinBudget();
    void failuresAreClear_data();
    void failuresAreClear();
    void preAlignmentRecoversAnyTurn_data();
    void preAlignmentRecoversAnyTurn();
    void preAlignmentRefusesBadInput();
    void regionClipping_data();
    void regionClipping();
    void phaseCorrelationLeavesInputAlone();
    void inlineInterpolationIsExact_data();
    void inlineInterpolationIsExact();
    void splineGradientMatchesDifferences();
    void maskWithoutPixelsReducesLikeOnes_data();
    void maskWithoutPixelsReducesLikeOnes();
    void bilinearMapThroughFourPairs();
    void recoversBilinearWarp();
    void resampledRowsMatchInterpolation_data();
    void resampledRowsMatchInterpolation();
    void batchInterpolationMatchesOneByOne_data();
    void batchInterpolationMatchesOneByOne();
    void imagePrefilterMatchesLines_data();
    void imagePrefilterMatchesLines();
};

void tst_registration::mirrorAndWeights()
{
    const int n = 5;
    // Each pair is an index and the place it folds to in a line of 5 samples. The border sample is
    // repeated, so the pattern has a period of 10: -1 gives 0, 5 gives 4, 9 and 10 both give 0,
    // and -11 moves up by 10 to -1 and then to 0.
    const int expected[][2] = {{-1, 0}, {-2, 1}, {-5, 4}, {-6, 4}, {5, 4}, {6, 3}, {9, 0}, {10, 0}, {-11, 0}, {3, 3}};
    for (const auto& e : expected)
        QCOMPARE(ovRegSpline::mirror(e[0], n), e[1]);
    // With a single sample each index has to fold to 0.
    QCOMPARE(ovRegSpline::mirror(7, 1), 0);

    double w[4];
    ovRegSpline::cubicWeights(0.0, w);
    // QCOMPARE on doubles works with a relative tolerance, which shrinks to nothing against 0.0.
    // This line therefore asks for an exact zero.
    QCOMPARE(w[0], 0.0);
    QVERIFY(qFuzzyCompare(w[1], 1.0 / 6.0));
    QVERIFY(qFuzzyCompare(w[2], 2.0 / 3.0));
    QVERIFY(qFuzzyCompare(w[3], 1.0 / 6.0));
    // The weights run from the farthest tap on the right to the one on the left. For the fraction
    // t = 0.3, w[0] is t^3 / 6 = 0.027 / 6, w[3] is (1 - t)^3 / 6 = 0.343 / 6, and w[2], for the
    // grid point at or before the position, is 2/3 - t^2 (2 - t) / 2.
    ovRegSpline::cubicWeights(0.3, w);
    QVERIFY(std::fabs(w[0] - 0.027 / 6.0) < 1e-15);
    QVERIFY(std::fabs(w[2] - (2.0 / 3.0 - 0.5 * 0.09 * 1.7)) < 1e-15);
    QVERIFY(std::fabs(w[3] - 0.343 / 6.0) < 1e-15);
    // The weights must add up to 1 or a constant image would change its brightness when
    // interpolated.
    QVERIFY(std::fabs(w[0] + w[1] + w[2] + w[3] - 1.0) < 1e-15);

    // The spline through the samples reproduces them at the grid points and a straight line between them.
    cv::Mat ramp(40, 40, CV_64F);
    for (int y = 0; y < ramp.rows; ++y)
        for (int x = 0; x < ramp.cols; ++x)
            ramp.at<double>(y, x) = 3.0 * x + 5.0 * y;
    cv::Mat c;
    ovRegSpline::samplesToCoefficients2D(ramp, c, 3);
    // The ramp gives 3 * 20 + 5 * 19 = 155 here and 60.75 + 97.5 = 158.25 below. Both points lie
    // near the middle on purpose: mirroring bends the ramp at the borders, and that effect fades
    // with distance until it is below the tolerance.
    QVERIFY(std::fabs(ovRegSpline::interpolate(c, 20.0, 19.0) - 155.0) < 1e-9);
    QVERIFY(std::fabs(ovRegSpline::interpolate(c, 20.25, 19.5) - 158.25) < 1e-9);
}

void tst_registration::prefilterInvertsFir_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("degree");
    for (int degree : {3, 7})
    {
        // The degree 7 filter reaches three samples to each side, so lines of 2 and 3 samples pass
        // both ends at once and test the folding of indices. Longer lines show that the recursion
        // stays accurate.
        for (int length : {2, 3, 7, 40, 300})
            QTest::newRow(qPrintable(QString("degree %1 length %2").arg(degree).arg(length))) << length << degree;
    }
}

void tst_registration::prefilterInvertsFir()
{
    QFETCH(int, length);
    QFETCH(int, degree);
    // Samples -> coefficients -> samples gives the line back: the causal initial value over the
    // whole symmetric period and the anti-causal start are what make this exact at both ends.
    cv::RNG rng(static_cast<uint64>(length * 31 + degree));
    std::vector<double> samples(static_cast<size_t>(length));
    for (double& v : samples)
        v = rng.uniform(0.0, 255.0);
    // samples is kept unchanged for the comparison below, because runLine filters a copy.
    const std::vector<double> c = runLine(samples, degree);
    std::vector<double> back(samples.size());
    ovRegSpline::coefficientsToSamples(c.data(), back.data(), length, degree);
    for (int k = 0; k < length; ++k)
        QVERIFY2(std::fabs(back[static_cast<size_t>(k)] - samples[static_cast<size_t>(k)]) < 1e-9,
                 qPrintable(QString("sample %1").arg(k)));

    // A constant line has constant coefficients; a line of one sample is left alone.
    const std::vector<double> flat = runLine(std::vector<double>(static_cast<size_t>(length), 7.5), degree);
    // The filter taps add up to 1, so a constant line is its own set of coefficients. A wrong
    // start value at either end would show up as a deviation there.
    for (double v : flat)
        QVERIFY(std::fabs(v - 7.5) < 1e-9);
    QCOMPARE(runLine({42.0}, degree), std::vector<double>{42.0});
}

void tst_registration::outputSwitchedOffKeepsTheResult_data()
{
    // The model code equals the number of free parameters: 2 for a translation, 3 for a rigid
    // motion, 4 for a scaled rotation, 6 for affine and 8 for bilinear. The same codes are used in
    // the other tables, and 5 serves as the unknown model.
    QTest::addColumn<int>("model");
    QTest::newRow("rigid") << 3;
    QTest::newRow("affine") << 6;
    QTest::newRow("bilinear") << 8;
}

// Template alignment switches the output off for the registration whose picture it never looks
// at: status, score and matrix must not depend on it, and switching it back on must give the
// same picture as before.
void tst_registration::outputSwitchedOffKeepsTheResult()
{
    QFETCH(int, model);
    const ovRegTest::ovBoardPair pair = ovRegTest::makeBoardPair(160, 2.0, 1.01, 0.0, cv::Point2d(3.5, -2.25));
    const cv::Mat image8 = ovRegTest::workingCopy(pair.image16);
    const cv::Mat templ8 = ovRegTest::workingCopy(pair.templ16);

    ovTurboRegistration engine(model);
    // Output is on by default, so a caller that wants the registered picture does not have to ask
    // for it.
    QVERIFY(engine.outputWanted());
    engine.setSourceImage(image8);
    engine.setTargetImage(templ8);
    const cv::Mat withOutput = engine.run();
    QCOMPARE(engine.status(), ovRegStatus::Ok);
    QCOMPARE(withOutput.size(), templ8.size());
    const double score = engine.score();
    const cv::Mat matrix = engine.matrix();
    QVERIFY(!matrix.empty());

    engine.setOutputWanted(false);
    // The empty return value means "no picture wanted" here, not failure. With the output off,
    // callers must judge a run by its status.
    QVERIFY(engine.run().empty());
    QCOMPARE(engine.status(), ovRegStatus::Ok);
    QCOMPARE(engine.score(), score);
    QVERIFY(sameMat(engine.matrix(), matrix));

    engine.setOutputWanted(true);
    QVERIFY(sameMat(engine.run(), withOutput));

    // A failure stays a failure without the output.
    engine.setOutputWanted(false);
    // A uniform source gives the registration nothing to follow. The engine still holds the matrix
    // of the earlier good run, and the checks below make sure that it is dropped and not passed
    // off as the new result.
    engine.setSourceImage(cv::Mat(160, 160, CV_8U, cv::Scalar(90)));
    QVERIFY(engine.run().empty());
    QCOMPARE(engine.status(), ovRegStatus::FlatImage);
    QVERIFY(engine.matrix().empty());
}

void tst_registration::vectorSweepMatchesPixelLoop_data()
{
    QTest::addColumn<int>("derivatives");
    QTest::addColumn<bool>("hessian");
    QTest::addColumn<bool>("masks");
    QTest::addColumn<int>("width");

    // Widths that leave 0, 1 and 3 pixels after the groups of four.
    QTest::newRow("value only, no masks") << 0 << false << false << 61;
    // In groups of four, 61 is 15 groups and one pixel, 64 is 16 groups with no rest, and 63 is 15
    // groups and three pixels.
    QTest::newRow("value only, masks") << 0 << false << true << 64;
    QTest::newRow("rigid gradient") << 3 << false << true << 63;
    QTest::newRow("rigid hessian") << 3 << true << false << 61;
    QTest::newRow("affine gradient, no masks") << 6 << false << false << 64;
    QTest::newRow("affine hessian, masks") << 6 << true << true << 61;
}

// The four-at-a-time sweep against the obvious pixel loop: the same pixels counted (inside the
// target, both masks, rounding at the target mask), the same values, the sums equal up to the
// order of the additions. The map turns and shifts the source so that its corners leave the
// target and some positions need the mirrored border taps.
void tst_registration::vectorSweepMatchesPixelLoop()
{
    QFETCH(int, derivatives);
    QFETCH(bool, hessian);
    QFETCH(bool, masks);
    QFETCH(int, width);
    // The vector code depends on the processor. Without support there is nothing to compare, so
    // the row is skipped and does not fail.
    if (!ovRegEvaluateAvailable())
        QSKIP("no vector sweep on this processor");

    const int height = 47;
    const cv::Mat samples = randomDoubles(height, width, 3);
    // Subtracting 127 spreads the gradients around zero, so products of both signs enter the sums
    // and a sign error cannot hide.
    const cv::Mat gx = randomDoubles(height, width, 4) - 127.0;
    const cv::Mat gy = randomDoubles(height, width, 5) - 127.0;
    const cv::Mat coefficients = randomDoubles(52, 58, 6);
    // The masks hold 1.0 and 2.0 to show that they act as a yes-or-no test. The plain loop asks
    // whether their product is zero and does not weight the difference by it, so the sweep must
    // give the same sums.
    cv::Mat sourceMask(height, width, CV_32F, cv::Scalar(1.0));
    cv::Mat targetMask(coefficients.size(), CV_32F, cv::Scalar(2.0));
    if (masks)
    {
        // The holes differ in shape and in frame: a disc in source pixels, and columns 30 to 40 by
        // rows 5 to 34 in target pixels. The target hole is reached through the rounded position,
        // so pixels along its edge test the rounding.
        cv::circle(sourceMask, cv::Point(width / 3, height / 2), 9, cv::Scalar(0.0), cv::FILLED);
        cv::rectangle(targetMask, cv::Rect(30, 5, 11, 30), cv::Scalar(0.0), cv::FILLED);
    }
    ovRegEvalJob job;
    job.samples = &samples;
    job.xGradient = &gx;
    job.yGradient = &gy;
    job.sourceMask = &sourceMask;
    job.targetMask = &targetMask;
    job.coefficients = &coefficients;
    // Tells the sweep that neither mask excludes a pixel. It has to be false as soon as a mask
    // holds a zero.
    job.masksEverywhere = !masks;
    const double a = 0.2;
    // Each row is shift, x factor, y factor. Source pixel (0, 0) goes to (-3.3, -2.6) and is
    // outside, while (10, 10) goes to about (5.0, 8.9) and is inside.
    const double m[2][3] = {{-3.3, std::cos(a) * 1.05, -std::sin(a)}, {-2.6, std::sin(a), std::cos(a) * 0.97}};
    std::copy(&m[0][0], &m[0][0] + 6, &job.m[0][0]);
    job.derivatives = derivatives;
    job.hessian = hessian;
    // Each row is a linear function of x and y, one for each of three landmarks. The columns add
    // up to 1, 0 and 0, so the three weights sum to 1 at each pixel, as barycentric weights do.
    const double bary[3][3] = {{1.1, -0.02, 0.003}, {-0.4, 0.01, 0.02}, {0.3, 0.01, -0.023}};
    std::copy(&bary[0][0], &bary[0][0] + 9, &job.bary[0][0]);

    ovRegEvalSums vector;
    // The rows are handed over in two half-open ranges, 0 to 19 and 20 to the end, into the same
    // sums. This checks that a call adds to what is there and that no row is counted twice or left
    // out at the seam.
    QVERIFY(ovRegEvaluateRows(job, 0, 20, vector));
    QVERIFY(ovRegEvaluateRows(job, 20, height, vector));

    ovRegEvalSums plain;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const double xt = m[0][0] + m[0][1] * x + m[0][2] * y;
            const double yt = m[1][0] + m[1][1] * x + m[1][2] * y;
            // A position counts while it is less than half a pixel beyond the outer pixel centres.
            // That is also what keeps the rounded index in range: for 58 columns, 57.49 rounds to
            // 57 and -0.49 rounds to 0, so the mask lookup below stays inside.
            if (!(xt > -0.5 && xt < coefficients.cols - 0.5 && yt > -0.5 && yt < coefficients.rows - 0.5))
                continue;
            const int rx = static_cast<int>(std::round(xt));
            const int ry = static_cast<int>(std::round(yt));
            if (sourceMask.at<float>(y, x) * targetMask.at<float>(ry, rx) == 0.0f)
                continue;
            // The difference is source minus target. The gradient sums below use the same sign, so
            // turning it round would change them but not the sum of squares.
            const double diff = samples.at<double>(y, x) - ovRegSpline::interpolate(coefficients, xt, yt);
            plain.sum += diff * diff;
            ++plain.count;
            const double gxv = gx.at<double>(y, x);
            const double gyv = gy.at<double>(y, x);
            double d[6] = {};
            if (derivatives == 3)
            {
                // The change under a small rotation about the origin: the pixel (x, y) moves by
                // (-y, x), which the gradient turns into gy * x - gx * y. The other two entries
                // are the shifts in x and y.
                d[0] = gyv * x - gxv * y;
                d[1] = gxv;
                d[2] = gyv;
            }
            for (int i = 0; derivatives == 6 && i < 3; ++i)
            {
                // The weight of landmark i at this pixel. Moving that landmark moves the pixel by
                // this share, so each landmark contributes an x and a y derivative and the order
                // is x0, y0, x1, y1, x2, y2.
                const double l = bary[i][0] + bary[i][1] * x + bary[i][2] * y;
                d[2 * i] = gxv * l;
                d[2 * i + 1] = gyv * l;
            }
            for (int i = 0; i < derivatives; ++i)
            {
                plain.g[i] += d[i] * diff;
                // The matrix is symmetric, so the loop starts at k = i and fills the upper
                // triangle. The comparison below also looks at nothing else.
                for (int k = i; hessian && k < derivatives; ++k)
                    plain.h[i][k] += d[i] * d[k];
            }
        }
    }
    // These two bounds guard the test itself: enough pixels must overlap for the sums to mean
    // something, and some must drop out or the border handling would not be exercised.
    QVERIFY(plain.count > width * height / 3);
    QVERIFY(plain.count < width * height);
    QCOMPARE(vector.count, plain.count);
    auto close = [](double u, double v, double scale) { return std::fabs(u - v) <= 1e-11 * scale; };
    QVERIFY2(close(vector.sum, plain.sum, plain.sum), qPrintable(QString("%1 %2").arg(vector.sum).arg(plain.sum)));
    for (int i = 0; i < 6; ++i)
    {
        // Positive and negative terms may cancel to a gradient sum near zero, so a tolerance
        // relative to the sum itself would be too strict. The scale is built from the size of the
        // differences and the pixel count instead, with 1e3 as room for the derivatives.
        const double gScale = std::sqrt(plain.sum * plain.count) * 1e3;
        // Entries beyond the number of derivatives must stay zero. For a rigid job this covers 3
        // to 5, so a sweep that writes past its model is caught.
        QVERIFY2(close(vector.g[i], i < derivatives ? plain.g[i] : 0.0, gScale), qPrintable(QString::number(i)));
        for (int k = i; k < 6; ++k)
        {
            const double expected = (hessian && k < derivatives) ? plain.h[i][k] : 0.0;
            QVERIFY2(close(vector.h[i][k], expected, 1e6 * plain.count),
                     qPrintable(QString("h %1 %2: %3 %4").arg(i).arg(k).arg(vector.h[i][k]).arg(expected)));
        }
    }
}

// The sums go in fixed blocks of rows combined in a fixed order, so the number of threads never
// changes a bit of the result.
void tst_registration::sameResultForAnyThreadCount()
{
    const ovRegTest::ovBoardPair pair = ovRegTest::makeBoardPair(400, 2.0, 1.02, 0.01, cv::Point2d(4.5, -3.25));
    // The setting belongs to the whole process, so it is remembered here and restored after the
    // loop. Otherwise the later tests would run with the last count tried.
    const int threads = cv::getNumThreads();
    std::vector<double> scores;
    std::vector<cv::Mat> matrices;
    // One thread gives the unshared order and three split the rows unevenly. The last entry is the
    // usual count, raised to at least 2 so that it shares work even on a single core.
    for (int n : {1, 3, std::max(2, threads)})
    {
        cv::setNumThreads(n);
        for (int model : {3, 6})
        {
            ovTurboRegistration engine(model);
            engine.setOutputWanted(false);
            engine.setSourceImage(pair.image16);
            engine.setTargetImage(pair.templ16);
            engine.run();
            QCOMPARE(engine.status(), ovRegStatus::Ok);
            scores.push_back(engine.score());
            matrices.push_back(engine.matrix());
        }
    }
    cv::setNumThreads(threads);
    // Each thread count adds a rigid and then an affine result, so even indices are rigid and odd
    // ones affine. Index 5, the affine run of the last count, is compared with index 1, the affine
    // run on one thread.
    for (size_t i = 2; i < scores.size(); ++i)
    {
        QCOMPARE(scores[i], scores[i % 2]);
        QVERIFY(sameMat(matrices[i], matrices[i % 2]));
    }
}

void tst_registration::sourceLevelMatchesItsSteps_data()
{
    // cv::Size takes width before height, so "two rows" is 40 wide and 2 high. There the first row
    // is next to the last, and each row needs a mirrored neighbour. The single column does the
    // same for the horizontal direction.
    QTest::addColumn<cv::Size>("size");
    QTest::newRow("512 x 512 (threaded)") << cv::Size(512, 512);
    QTest::newRow("odd 97 x 61") << cv::Size(97, 61);
    QTest::newRow("two rows") << cv::Size(40, 2);
    QTest::newRow("one column") << cv::Size(1, 30);
}

// A source level's samples and gradients come from one fused pass; they must be the separate
// filters' values to the bit, the mirrored first and last rows included.
void tst_registration::sourceLevelMatchesItsSteps()
{
    QFETCH(cv::Size, size);
    const cv::Mat c = randomDoubles(size.height, size.width, 8);
    cv::Mat samples;
    cv::Mat gx;
    cv::Mat gy;
    ovRegSpline::sourceLevel2D(c, samples, gx, gy);
    cv::Mat expectedSamples;
    cv::Mat expectedGx;
    cv::Mat expectedGy;
    ovRegSpline::coefficientsToSamples2D(c, expectedSamples, 3);
    // The flag selects the direction: true gives the derivative along x, false the one along y.
    // Both go through separate calls here, while sourceLevel2D fills all three outputs together.
    ovRegSpline::gradientSmoothed2D(c, expectedGx, true);
    ovRegSpline::gradientSmoothed2D(c, expectedGy, false);
    QVERIFY(sameMat(samples, expectedSamples));
    QVERIFY(sameMat(gx, expectedGx));
    QVERIFY(sameMat(gy, expectedGy));
}

void tst_registration::firTapsAndGradient()
{
    std::vector<double> impulse(11, 0.0);
    // A single 1 among zeros makes the filter print its own taps: out[k] is the tap at distance k
    // - 5. The cubic filter covers three samples and the septic one seven, and each set of taps
    // adds up to 1.
    impulse[5] = 1.0;
    std::vector<double> out(11);
    ovRegSpline::coefficientsToSamples(impulse.data(), out.data(), 11, 3);
    const std::vector<double> cubic = {0, 0, 0, 0, 1.0 / 6.0, 2.0 / 3.0, 1.0 / 6.0, 0, 0, 0, 0};
    for (int k = 0; k < 11; ++k)
        QVERIFY(std::fabs(out[static_cast<size_t>(k)] - cubic[static_cast<size_t>(k)]) < 1e-15);
    ovRegSpline::coefficientsToSamples(impulse.data(), out.data(), 11, 7);
    const std::vector<double> septic = {
        0, 0, 1.0 / 5040, 1.0 / 42, 397.0 / 1680, 151.0 / 315, 397.0 / 1680, 1.0 / 42, 1.0 / 5040, 0, 0};
    for (int k = 0; k < 11; ++k)
        QVERIFY(std::fabs(out[static_cast<size_t>(k)] - septic[static_cast<size_t>(k)]) < 1e-15);
    // Other degrees pass the line through.
    ovRegSpline::coefficientsToSamples(impulse.data(), out.data(), 11, 5);
    QCOMPARE(out, impulse);

    // Symmetric extension at the ends: the tap beyond the border reads the border sample.
    const std::vector<double> edge = {1.0, 0.0, 0.0};
    std::vector<double> edgeOut(3);
    ovRegSpline::coefficientsToSamples(edge.data(), edgeOut.data(), 3, 3);
    // At index 0 the centre tap gives 2/3 and the tap to the left reads index -1, which folds back
    // to the same sample and adds 1/6. The result is 5/6; treating the outside as zero would give
    // 2/3.
    QVERIFY(std::fabs(edgeOut[0] - (2.0 / 3.0 + 1.0 / 6.0)) < 1e-15);

    const std::vector<double> c = {1.0, 4.0, 9.0, 16.0};
    std::vector<double> g(4);
    ovRegSpline::gradient(c.data(), g.data(), 4);
    // Half the difference of the two neighbours, with mirrored ends: (4 - 1) / 2 = 1.5, (9 - 1) /
    // 2 = 4, (16 - 4) / 2 = 6 and (16 - 9) / 2 = 3.5. These values are exact in binary, so no
    // tolerance is needed.
    QCOMPARE(g, (std::vector<double>{1.5, 4.0, 6.0, 3.5}));
}

void tst_registration::reductionAtTheBorders()
{
    const std::vector<double> two = {8.0, 16.0};
    std::vector<double> one(1);
    ovRegSpline::reduce(two.data(), one.data(), 2);
    // The kernel is 0.0625, 0.25, 0.375, 0.25, 0.0625. Around index 0 the left neighbour folds to
    // 8 and both outer taps fold to 16, which makes 3 + 6 + 2 = 11.
    QCOMPARE(one[0], 0.25 * (8.0 + 16.0) + 0.375 * 8.0 + 0.125 * 16.0);

    const std::vector<double> five = {1.0, 2.0, 4.0, 8.0, 16.0};
    // Five samples halve to two, and output k is centred on input 2k. The first value is 0.375 +
    // 0.75 + 0.375 = 1.5; the second, centred on the 4, is 1.5 + 2.5 + 1.0625 = 5.0625 and needs
    // no mirroring.
    std::vector<double> half(2);
    ovRegSpline::reduce(five.data(), half.data(), 5);
    QCOMPARE(half[0], 0.375 * 1.0 + 0.25 * (1.0 + 2.0) + 0.0625 * (2.0 + 4.0));
    QCOMPARE(half[1], 0.375 * 4.0 + 0.25 * (2.0 + 8.0) + 0.0625 * (1.0 + 16.0));

    // Two dimensions: rows first, then columns, halving with truncation.
    const cv::Mat m = randomDoubles(9, 7, 3);
    cv::Mat reduced;
    ovRegSpline::reduce2D(m, reduced);
    // A matrix of 9 rows and 7 columns becomes 3 wide and 4 high, as both odd sides lose their
    // half.
    QCOMPARE(reduced.size(), cv::Size(3, 4));
    cv::Mat rows(9, 3, CV_64F);
    for (int y = 0; y < 9; ++y)
        ovRegSpline::reduce(m.ptr<double>(y), rows.ptr<double>(y), 7);
    std::vector<double> column(9);
    std::vector<double> out(4);
    for (int x = 0; x < 3; ++x)
    {
        // The line routine needs its samples next to each other, while a column is spread over the
        // rows of the matrix. The column is therefore copied out first.
        for (int y = 0; y < 9; ++y)
            column[static_cast<size_t>(y)] = rows.at<double>(y, x);
        ovRegSpline::reduce(column.data(), out.data(), 9);
        for (int y = 0; y < 4; ++y)
            QVERIFY(std::fabs(reduced.at<double>(y, x) - out[static_cast<size_t>(y)]) < 1e-12);
    }

    // The fused dual-and-reduce is the dual followed by the reduction.
    const cv::Mat image = randomDoubles(37, 50, 5);
    cv::Mat dual;
    cv::Mat slow;
    cv::Mat fast;
    ovRegSpline::dual2D(image, dual, 3);
    ovRegSpline::reduce2D(dual, slow);
    ovRegSpline::dualReduce2D(image, fast);
    QCOMPARE(fast.size(), cv::Size(25, 18));
    QVERIFY(cv::norm(fast, slow, cv::NORM_INF) < 1e-9);

    // The column pass of the prefilter is the line prefilter applied to each column.
    const cv::Mat tall = randomDoubles(70, 5, 4);
    cv::Mat coefficients;
    ovRegSpline::samplesToCoefficients2D(tall, coefficients, 7);
    std::vector<double> line(70);
    // The expected image is built with the line filter alone: each row of 5 first, then the column
    // under test. Rows this short are narrower than the seven taps of the degree 7 filter, so the
    // row pass depends heavily on its end conditions.
    for (int x = 0; x < 5; ++x)
    {
        std::vector<double> rowCoefficients;
        cv::Mat rowsDone(70, 5, CV_64F);
        for (int y = 0; y < 70; ++y)
        {
            std::vector<double> r(tall.ptr<double>(y), tall.ptr<double>(y) + 5);
            r = runLine(r, 7);
            for (int i = 0; i < 5; ++i)
                rowsDone.at<double>(y, i) = r[static_cast<size_t>(i)];
        }
        for (int y = 0; y < 70; ++y)
            line[static_cast<size_t>(y)] = rowsDone.at<double>(y, x);
        line = runLine(line, 7);
        for (int y = 0; y < 70; ++y)
            QVERIFY(std::fabs(coefficients.at<double>(y, x) - line[static_cast<size_t>(y)]) < 1e-9);
    }
}

void tst_registration::oneKernelReductionMatchesTheSteps_data()
{
    QTest::addColumn<cv::Size>("size");
    QTest::newRow("1024 x 1024") << cv::Size(1024, 1024);
    QTest::newRow("odd 97 x 61") << cv::Size(97, 61);
    QTest::newRow("shorter than the kernel 9 x 30") << cv::Size(9, 30);
    QTest::newRow("two columns") << cv::Size(2, 40);
}

// The first reduction of the pyramid runs as one kernel; it must give the three steps' result
// (prefilter, septic FIR, reduction) on every size, the mirrored borders included.
void tst_registration::oneKernelReductionMatchesTheSteps()
{
    QFETCH(cv::Size, size);
    cv::Mat samples(size, CV_32F);
    // The values span the 16-bit range, which makes the 1e-6 limit below demanding. A float near
    // 65535 has a step of about 0.004, so the fast path can meet the limit only by calculating in
    // double.
    cv::randu(samples, 0.0, 65535.0);
    cv::Mat asDouble;
    // Each float is exactly representable as a double, so both paths start from identical samples
    // and a difference must come from the filtering.
    samples.convertTo(asDouble, CV_64F);
    cv::Mat steps;
    ovRegSpline::dualReduce2D(asDouble, steps);
    cv::Mat fast;
    ovRegSpline::dualReduceFast2D(samples, fast);
    QCOMPARE(fast.size(), steps.size());
    QVERIFY2(cv::norm(fast, steps, cv::NORM_INF) < 1e-6,
             qPrintable(QString::number(cv::norm(fast, steps, cv::NORM_INF))));
    cv::Mat fromDouble;
    // The fast routine accepts both element types. The double input must lead to the same picture,
    // not just the float one.
    ovRegSpline::dualReduceFast2D(asDouble, fromDouble);
    QVERIFY(cv::norm(fromDouble, steps, cv::NORM_INF) < 1e-6);
}

void tst_registration::pyramidDepth_data()
{
    QTest::addColumn<cv::Size>("source");
    QTest::addColumn<cv::Size>("target");
    QTest::addColumn<int>("depth");
    // The depths in this table fit one rule: halve with truncation as long as each side of both
    // images stays at 12 or more, and count the sizes passed. 100, 50, 25, 12 makes 4; 47 goes to
    // 23 and stops, which makes 2; 23 would fall to 11 and stays at 1. The smallest side of either
    // image decides.
    QTest::newRow("100 x 100 both") << cv::Size(100, 100) << cv::Size(100, 100) << 4;
    QTest::newRow("47 wide source, larger target") << cv::Size(47, 200) << cv::Size(300, 300) << 2;
    QTest::newRow("23 wide source") << cv::Size(23, 100) << cv::Size(100, 100) << 1;
    QTest::newRow("24 both") << cv::Size(24, 24) << cv::Size(24, 24) << 2;
    QTest::newRow("23 high target") << cv::Size(100, 100) << cv::Size(100, 23) << 1;
    QTest::newRow("1024 both") << cv::Size(1024, 1024) << cv::Size(1024, 1024) << 7;
}

void tst_registration::pyramidDepth()
{
    QFETCH(cv::Size, source);
    QFETCH(cv::Size, target);
    QFETCH(int, depth);
    QCOMPARE(ovTurboRegistration::pyramidDepthFor(source, target), depth);
}

void tst_registration::pyramidLevelsAndMasks()
{
    cv::Mat image(100, 100, CV_8U);
    cv::randu(image, 0, 256);
    ovRegPyramidImage target(image, true);
    // The depth has to be set before init builds the levels. levelCount does not include level 0,
    // the full-size image, so a depth of 4 gives 3.
    target.setPyramidDepth(4);
    target.init();
    QCOMPARE(target.levelCount(), 3);
    QCOMPARE(target.level(1).width, 50);
    QCOMPARE(target.level(2).width, 25);
    QCOMPARE(target.level(3).width, 12);
    QCOMPARE(target.level(3).coefficients.size(), cv::Size(12, 12));
    // A target serves through its coefficients and has no full-size gradient. The source below is
    // the side that carries samples and gradients.
    QVERIFY(target.xGradient().empty());

    ovRegPyramidImage source(image, false);
    source.setPyramidDepth(4);
    source.init();
    QCOMPARE(source.level(3).samples.size(), cv::Size(12, 12));
    QCOMPARE(source.level(2).xGradient.size(), cv::Size(25, 25));
    QCOMPARE(source.xGradient().size(), cv::Size(100, 100));

    // Each source level's samples are its least-squares coefficients through the cubic FIR, and
    // the target's coefficients at the same level are the same spline: the two sides agree.
    cv::Mat samples;
    ovRegSpline::coefficientsToSamples2D(target.level(2).coefficients, samples, 3);
    QVERIFY(cv::norm(samples, source.level(2).samples, cv::NORM_INF) < 1e-9);

    // A constant image keeps its value on every level; gradients vanish.
    ovRegPyramidImage flat(cv::Mat(64, 48, CV_8U, cv::Scalar(90)), false);
    // Sides of 64 and 48 halve to 16 and 12 at level 2. The constant must survive both reductions,
    // the mirrored borders included.
    flat.setPyramidDepth(3);
    flat.init();
    QVERIFY(cv::norm(flat.level(2).samples - 90.0, cv::NORM_INF) < 1e-9);
    QVERIFY(cv::norm(flat.level(2).xGradient, cv::NORM_INF) < 1e-9);

    // Other pixel types: 16-bit and float are taken, colour is not.
    QVERIFY(ovRegPyramidImage(cv::Mat(30, 30, CV_16U, cv::Scalar(1)), true).isValid());
    QVERIFY(!ovRegPyramidImage(cv::Mat(30, 30, CV_8UC3, cv::Scalar(1)), true).isValid());

    // Without a mask every pixel counts on every level.
    ovRegPyramidMask all(cv::Mat(), cv::Size(100, 100));
    all.setPyramidDepth(4);
    all.init();
    // The comparison yields a nonzero entry for each pixel that is not 1, so a count of zero means
    // that the whole level is ones.
    QCOMPARE(cv::countNonZero(all.level(0) != 1.0f), 0);
    QCOMPARE(all.level(3).size(), cv::Size(12, 12));
    QVERIFY(cv::countNonZero(all.level(3)) == 144);

    // One inside pixel marks the coarse pixels whose 3 x 3 footprint holds it; a trailing odd
    // column is never read.
    cv::Mat one(7, 7, CV_8U, cv::Scalar(0));
    // Coarse pixel k looks at fine pixels 2k - 1 to 2k + 1. Fine index 3 falls in the range of k =
    // 1 (1 to 3) and of k = 2 (3 to 5), so four coarse pixels are marked. Column 6 lies beyond the
    // last range, 3 to 5, so the second inside pixel leaves no trace.
    one.at<uchar>(3, 3) = 255;
    one.at<uchar>(0, 6) = 255;
    ovRegPyramidMask mask(one, one.size());
    mask.setPyramidDepth(2);
    mask.init();
    const cv::Mat coarse = mask.level(1);
    QCOMPARE(coarse.size(), cv::Size(3, 3));
    cv::Mat expected(3, 3, CV_32F, cv::Scalar(0));
    expected.at<float>(1, 1) = 255.0f;
    expected.at<float>(1, 2) = 255.0f;
    expected.at<float>(2, 1) = 255.0f;
    expected.at<float>(2, 2) = 255.0f;
    QVERIFY(sameMat(coarse, expected));

    // A mask must have exactly the size given with it, and an 8-bit type. Either mismatch shows up
    // as not valid at once, without a call to init.
    QVERIFY(!ovRegPyramidMask(cv::Mat(5, 5, CV_8U), cv::Size(6, 5)).isValid());
    QVERIFY(!ovRegPyramidMask(cv::Mat(5, 5, CV_16U), cv::Size(5, 5)).isValid());
}

void tst_registration::landmarkPlacement_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("golden");
    QTest::addColumn<std::vector<cv::Point2d>>("points");
    // 100 x 80: 0.25 g w = 15.45..., 0.25 g h = 12.36...
    QTest::newRow("translation") << 2 << false << std::vector<cv::Point2d>{{50, 40}};
    // The distances round away from the border for the far points: 12.36 goes up to 13, and 80 -
    // 13 is 67. This row also uses 13 at the top, while the rows below truncate to 12 there and to
    // 15 on the left; 100 - 16 gives their 84.
    QTest::newRow("rigid body") << 3 << false << std::vector<cv::Point2d>{{50, 40}, {50, 13}, {50, 67}};
    QTest::newRow("scaled rotation") << 4 << false << std::vector<cv::Point2d>{{15, 40}, {84, 40}};
    // Without the golden placement the affine landmarks sit 5 pixels in from three corners.
    QTest::newRow("affine corners") << 6 << false << std::vector<cv::Point2d>{{5, 5}, {5, 75}, {95, 75}};
    QTest::newRow("affine golden") << 6 << true << std::vector<cv::Point2d>{{50, 12}, {15, 67}, {84, 67}};
    QTest::newRow("bilinear") << 8 << false << std::vector<cv::Point2d>{{15, 12}, {15, 67}, {84, 12}, {84, 67}};
}

void tst_registration::landmarkPlacement()
{
    QFETCH(int, model);
    QFETCH(bool, golden);
    QFETCH(std::vector<cv::Point2d>, points);
    ovRegLandmarks set(100, 80, model, golden);
    QCOMPARE(set.points(), points);
    QVERIFY(set.isInitial());
    // The list is stored as given, without a check against the model: a single point is accepted
    // even for the four-point bilinear model. From here on the set no longer counts as initial.
    set.setPoints({{1, 2}});
    QVERIFY(!set.isInitial());
    QCOMPARE(set.points(), (std::vector<cv::Point2d>{{1, 2}}));
}

void tst_registration::recoversBoardTransforms_data()
{
    QTest::addColumn<int>("model");
    // Switches the pre-alignment on. Rows with a small turn leave it off and rely on the engine
    // alone; rows from 63 degrees up need it.
    QTest::addColumn<bool>("largeAngle");
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("shear");
    // Shifts are in full-size pixels. At factor 2 a shift of 6.3 is 3.15 pixels for the engine,
    // and the chain has to scale it back.
    QTest::addColumn<QPointF>("shift");
    QTest::addColumn<cv::Rect>("region");

    // Speeds: factor 1 = "x1", 2 = "x4" (the default), 4 = "x16". At "x16" the engine sees a
    // sixteenth of the pixels, so those cases use larger views.
    QTest::newRow("affine x4 shift") << 6 << false << 2 << 256 << 0.0 << 1.0 << 0.0 << QPointF(6.3, -4.7) << cv::Rect();
    QTest::newRow("affine x4 turn scale shear")
        << 6 << false << 2 << 256 << 3.0 << 1.03 << 0.02 << QPointF(-5.2, 3.1) << cv::Rect();
    QTest::newRow("affine x1 turn scale shear")
        << 6 << false << 1 << 256 << -2.5 << 0.98 << -0.015 << QPointF(4.4, 2.6) << cv::Rect();
    QTest::newRow("affine x16 turn scale shear")
        << 6 << false << 4 << 512 << 2.0 << 1.02 << 0.01 << QPointF(-7.5, 9.25) << cv::Rect();
    QTest::newRow("affine x4 region") << 6 << false << 2 << 256 << 2.0 << 1.01 << 0.01 << QPointF(3.5, -2.5)
                                      << cv::Rect(40, 56, 160, 140);
    // The part of this region on the image runs from 0 to 190 in both directions, so the crop
    // begins at (0, 0) and not at the negative origin asked for. Using the original origin on the
    // way back would shift the result by 60 and 30 pixels.
    QTest::newRow("affine x4 region partly off the image")
        << 6 << false << 2 << 256 << 1.5 << 1.0 << 0.0 << QPointF(-2.5, 4.0) << cv::Rect(-60, -30, 250, 220);
    QTest::newRow("rigid x4 small turn") << 3 << false << 2 << 256 << 4.0 << 1.0 << 0.0 << QPointF(5.5, 3.25)
                                         << cv::Rect();
    QTest::newRow("rigid x1 large turn") << 3 << true << 1 << 256 << 63.0 << 1.0 << 0.0 << QPointF(-6.0, 8.5)
                                         << cv::Rect();
    QTest::newRow("rigid x4 quarter turn")
        << 3 << true << 2 << 256 << -90.0 << 1.0 << 0.0 << QPointF(4.5, 2.0) << cv::Rect();
    QTest::newRow("rigid x4 turn 137") << 3 << true << 2 << 256 << 137.0 << 1.0 << 0.0 << QPointF(-3.0, -7.5)
                                       << cv::Rect();
    QTest::newRow("rigid x4 half turn") << 3 << true << 2 << 256 << 180.0 << 1.0 << 0.0 << QPointF(2.0, 3.0)
                                        << cv::Rect();
    QTest::newRow("rigid x16 small turn")
        << 3 << false << 4 << 512 << 3.0 << 1.0 << 0.0 << QPointF(8.0, -12.0) << cv::Rect();
    QTest::newRow("rigid x16 turn -155") << 3 << true << 4 << 512 << -155.0 << 1.0 << 0.0 << QPointF(8.0, -12.0)
                                         << cv::Rect();
    QTest::newRow("rigid x4 turn 120 region")
        << 3 << true << 2 << 256 << 120.0 << 1.0 << 0.0 << QPointF(3.0, 1.0) << cv::Rect(48, 40, 180, 176);
}

void tst_registration::recoversBoardTransforms()
{
    QFETCH(int, model);
    QFETCH(bool, largeAngle);
    QFETCH(int, factor);
    QFETCH(int, size);
    QFETCH(double, degrees);
    QFETCH(double, scale);
    QFETCH(double, shear);
    QFETCH(QPointF, shift);
    QFETCH(cv::Rect, region);

    const ovRegTest::ovBoardPair pair =
        ovRegTest::makeBoardPair(size, degrees, scale, shear, cv::Point2d(shift.x(), shift.y()));
    const cv::Mat image8 = ovRegTest::workingCopy(pair.image16);
    const cv::Mat templ8 = ovRegTest::workingCopy(pair.templ16);
    // Deep copies, because a plain cv::Mat copy would share the pixels and change along with them.
    // They prove after the run that the chain did not write to its inputs.
    const cv::Mat imageBefore = image8.clone();
    const cv::Mat templBefore = templ8.clone();

    const ChainResult result = alignChain(image8, templ8, model, largeAngle, factor, region);
    QCOMPARE(result.status, ovRegStatus::Ok);
    QVERIFY(std::isfinite(result.score));
    QVERIFY(sameMat(image8, imageBefore));
    QVERIFY(sameMat(templ8, templBefore));

    // With a region, the error is measured at the clipped region's corners. The engine saw no
    // pixels beyond them, and a small error in angle grows with the distance outside.
    cv::Rect judged(0, 0, size, size);
    if (!region.empty())
        ovClipAlignmentRegion(region, cv::Size(size, size), judged);
    const double error = ovTransformDistance(result.templToImage, pair.truth, corners(judged));
    // The limit is half a full-size pixel at each speed. At factor 4 that is an eighth of a pixel
    // in the reduced images, so the result has to be accurate well below the pixel grid.
    QVERIFY2(error < 0.5, qPrintable(QString("corner error %1 px").arg(error)));
}

void tst_registration::identicalImagesScoreNearZero()
{
    const ovRegTest::ovBoardPair pair = ovRegTest::makeBoardPair(128, 0, 1, 0, cv::Point2d(0, 0), 0.0);
    const cv::Mat t8 = ovRegTest::workingCopy(pair.templ16);
    for (int model : {3, 6})
    {
        ovTurboRegistration engine(model);
        // The same matrix serves as source and target, so the right answer is the identity and the
        // remaining score is the engine's own error.
        engine.setSourceImage(t8);
        engine.setTargetImage(t8);
        const cv::Mat out = engine.run();
        QCOMPARE(engine.status(), ovRegStatus::Ok);
        QVERIFY(engine.score() < 0.05);
        QCOMPARE(out.type(), CV_8UC1);
        QCOMPARE(out.size(), t8.size());
        double lo = 0.0;
        double hi = 0.0;
        cv::minMaxLoc(out, &lo, &hi);
        // The output's brightest pixel must reach the top of the 8-bit range.
        QCOMPARE(hi, 255.0);
        // In the engine's layout the shift comes first, so the identity reads 0, 1, 0 and 0, 0, 1.
        // Comparing with OpenCV's usual 1, 0, 0 and 0, 1, 0 would fail even for a perfect result.
        const cv::Mat identity = (cv::Mat_<double>(2, 3) << 0, 1, 0, 0, 0, 1);
        QVERIFY2(cv::norm(engine.matrix() - identity, cv::NORM_INF) < 0.02, "matrix off the identity");
        QCOMPARE(engine.pyramidDepth(), 4);
    }

    // 16-bit input works the same way (the score is then in 16-bit units).
    ovTurboRegistration engine16(6);
    const ovRegTest::ovBoardPair moved = ovRegTest::makeBoardPair(128, 1.0, 1.0, 0, cv::Point2d(2.5, -1.5));
    engine16.setSourceImage(moved.image16);
    engine16.setTargetImage(moved.templ16);
    QVERIFY(!engine16.run().empty());
    // The matrix has to be converted before it is measured, since pair.truth and
    // ovTransformDistance use OpenCV's column order.
    const double error = ovTransformDistance(ovEngineMatrixToTransform(engine16.matrix()), moved.truth,
                                             corners(cv::Rect(0, 0, 128, 128)));
    QVERIFY2(error < 0.3, qPrintable(QString("corner error %1").arg(error)));
}

void tst_registration::translationAndScaledRotation_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("shift");
    QTest::newRow("translation") << 2 << 0.0 << 1.0 << QPointF(6.5, -4.25);
    QTest::newRow("scaled rotation") << 4 << 3.0 << 1.04 << QPointF(-3.5, 5.0);
    QTest::newRow("scaled rotation, shrink") << 4 << -2.0 << 0.97 << QPointF(4.0, 2.5);
}

void tst_registration::translationAndScaledRotation()
{
    QFETCH(int, model);
    QFETCH(double, degrees);
    QFETCH(double, scale);
    QFETCH(QPointF, shift);
    const ovRegTest::ovBoardPair pair =
        ovRegTest::makeBoardPair(192, degrees, scale, 0.0, cv::Point2d(shift.x(), shift.y()));
    ovTurboRegistration engine(model);
    engine.setSourceImage(ovRegTest::workingCopy(pair.image16));
    engine.setTargetImage(ovRegTest::workingCopy(pair.templ16));
    const cv::Mat out = engine.run();
    QCOMPARE(engine.status(), ovRegStatus::Ok);
    QCOMPARE(out.size(), cv::Size(192, 192));
    QVERIFY(std::isfinite(engine.score()) && engine.score() > 0.0);
    const cv::Mat found = ovEngineMatrixToTransform(engine.matrix());
    // The matrix keeps the model's form: a pure shift, or a rotation with one scale.
    if (model == 2)
    {
        // A translation leaves the linear part fixed at the identity, so these entries are
        // expected to be 1 and 0 and not merely near them.
        QCOMPARE(found.at<double>(0, 0), 1.0);
        QCOMPARE(found.at<double>(0, 1), 0.0);
        QCOMPARE(found.at<double>(1, 1), 1.0);
    }
    else
    {
        // A rotation with one scale has equal diagonal entries and opposite off-diagonal ones.
        // Anything else would mean that shear or a second scale had crept in.
        QVERIFY(std::fabs(found.at<double>(0, 0) - found.at<double>(1, 1)) < 1e-12);
        QVERIFY(std::fabs(found.at<double>(0, 1) + found.at<double>(1, 0)) < 1e-12);
    }
    const double error = ovTransformDistance(found, pair.truth, corners(cv::Rect(0, 0, 192, 192)));
    QVERIFY2(error < 0.5, qPrintable(QString("corner error %1 px").arg(error)));
}

void tst_registration::iterationsStayWithinBudget()
{
    // Unrelated noise images: nothing to converge to, so every level runs into its budget, and the
    // run still ends with a finite score (a poor one) instead of looping.
    cv::Mat a(96, 96, CV_8U);
    cv::Mat b(96, 96, CV_8U);
    cv::randu(a, 0, 256);
    cv::randu(b, 0, 256);
    for (int model : {3, 6})
    {
        ovTurboRegistration engine(model);
        engine.setSourceImage(a);
        engine.setTargetImage(b);
        engine.run();
        // The records are reached through this pointer, so it has to be checked before it is
        // followed.
        QVERIFY(engine.lastRun());
        const std::vector<ovRegOptimizer::LevelRecord>& records = engine.lastRun()->optimizer->levelRecords();
        // One record per coarse level and none for full size. Sides of 96 go to 48, 24 and 12,
        // which gives a depth of 4 and three records.
        QCOMPARE(static_cast<int>(records.size()), engine.pyramidDepth() - 1);
        for (const ovRegOptimizer::LevelRecord& r : records)
        {
            // The budget doubles with each coarser level: 15 at level 1, 31 at level 2 and 63 at
            // level 3. The costly fine levels thus get the fewest steps.
            QCOMPARE(r.limit, 8 * (1 << r.level) - 1);
            QVERIFY(r.iterations <= r.limit - 1);
        }
        // The records follow the order of work from coarse to fine, so the last one belongs to
        // level 1.
        QCOMPARE(records.back().level, 1);
        // Far above the 0.05 allowed for identical images, so a failed match can be told from a
        // good one by its score.
        QVERIFY(engine.score() > 100.0);
    }
}

void tst_registration::failuresAreClear_data()
{
    QTest::addColumn<cv::Mat>("source");
    QTest::addColumn<cv::Mat>("target");
    QTest::addColumn<cv::Mat>("mask");
    QTest::addColumn<int>("model");
    // The status travels as an int so that the enum needs no meta-type declaration; the test
    // converts the engine's status the same way.
    QTest::addColumn<int>("status");

    const ovRegTest::ovBoardPair pair = ovRegTest::makeBoardPair(64, 0, 1, 0, cv::Point2d(1, 1));
    const cv::Mat board = ovRegTest::workingCopy(pair.templ16);
    const cv::Mat other = ovRegTest::workingCopy(pair.image16);
    const cv::Mat none;
    // A width of 20 would halve to 10, below the smallest side the pyramid allows. The depth stays
    // at 1, so there is no coarse level to optimise on.
    QTest::newRow("too small to optimise")
        << board(cv::Rect(0, 0, 20, 40)).clone() << other(cv::Rect(0, 0, 20, 40)).clone() << none << 6
        << int(ovRegStatus::TooSmall);
    QTest::newRow("flat source") << cv::Mat(64, 64, CV_8U, cv::Scalar(128)) << other << none << 6
                                 << int(ovRegStatus::FlatImage);
    QTest::newRow("flat target") << board << cv::Mat(64, 64, CV_8U, cv::Scalar(0)) << none << 3
                                 << int(ovRegStatus::FlatImage);
    QTest::newRow("empty source") << cv::Mat() << other << none << 6 << int(ovRegStatus::InvalidInput);
    QTest::newRow("colour source") << cv::Mat(64, 64, CV_8UC3, cv::Scalar(1, 2, 3)) << other << none << 6
                                   << int(ovRegStatus::InvalidInput);
    // The mask fits the 64-pixel source but not the 96-pixel template. Unequal images are not
    // refused for their sizes here; it is the mask that has to fit both.
    QTest::newRow("template larger than the image with a mask")
        << board << ovRegTest::workingCopy(ovRegTest::makeBoardPair(96, 0, 1, 0, cv::Point2d()).templ16)
        << cv::Mat(64, 64, CV_8U, cv::Scalar(255)) << 6 << int(ovRegStatus::MaskMismatch);
    QTest::newRow("mask of another type")
        << board << other << cv::Mat(64, 64, CV_16U, cv::Scalar(1)) << 6 << int(ovRegStatus::MaskMismatch);
    QTest::newRow("empty mask region") << board << other << cv::Mat(64, 64, CV_8U, cv::Scalar(0)) << 6
                                       << int(ovRegStatus::NoOverlap);
    QTest::newRow("unknown model") << board << other << none << 5 << int(ovRegStatus::UnsupportedModel);
}

void tst_registration::failuresAreClear()
{
    QFETCH(cv::Mat, source);
    QFETCH(cv::Mat, target);
    QFETCH(cv::Mat, mask);
    QFETCH(int, model);
    QFETCH(int, status);

    const cv::Mat sourceBefore = source.clone();
    const cv::Mat targetBefore = target.clone();
    ovTurboRegistration engine;
    engine.setTransformation(model);
    engine.setSourceImage(source);
    engine.setTargetImage(target);
    engine.setMask(mask);
    const cv::Mat out = engine.run();
    QCOMPARE(int(engine.status()), status);
    QVERIFY(!engine.isValid());
    QVERIFY(out.empty());
    QVERIFY(engine.matrix().empty());
    // A failed run scores positive infinity. When lower is better, such a run loses against each
    // finite score even if a caller forgets the status.
    QVERIFY(std::isinf(engine.score()) && engine.score() > 0);
    QVERIFY(std::strlen(ovRegStatusText(engine.status())) > 0);
    QVERIFY(sameMat(source, sourceBefore));
    QVERIFY(sameMat(target, targetBefore));

    // The same engine recovers on good input after a failure.
    const ovRegTest::ovBoardPair pair = ovRegTest::makeBoardPair(64, 0, 1, 0, cv::Point2d(1, 1));
    // The engine keeps its settings between runs, so model, mask and both images are all replaced
    // here. A leftover mask or model code would make the good pair fail again.
    engine.setTransformation(6);
    engine.setMask(cv::Mat());
    engine.setSourceImage(ovRegTest::workingCopy(pair.image16));
    engine.setTargetImage(ovRegTest::workingCopy(pair.templ16));
    QVERIFY(!engine.run().empty());
    QCOMPARE(engine.status(), ovRegStatus::Ok);
}

void tst_registration::preAlignmentRecoversAnyTurn_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("scale");
    // The turns cover both directions and reach almost to the half turn from either side, with 0
    // to show that an aligned pair is left in place.
    for (double degrees : {0.0, 7.0, -33.0, 90.0, 135.0, 179.0, -170.0})
        QTest::newRow(qPrintable(QString("turn %1").arg(degrees))) << degrees << 1.0;
    QTest::newRow("turn 40 scale 1.05") << 40.0 << 1.05;
}

void tst_registration::preAlignmentRecoversAnyTurn()
{
    QFETCH(double, degrees);
    QFETCH(double, scale);
    const bool withScale = scale != 1.0;
    // The pre-alignment works at a quarter of the size: small views, coarse answers. It must land
    // within the engine's reach (a few pixels, a degree or two), whatever the turn.
    const ovRegTest::ovBoardPair pair = ovRegTest::makeBoardPair(96, degrees, scale, 0, cv::Point2d(2.5, -3.0));
    const cv::Mat image8 = ovRegTest::workingCopy(pair.image16);
    const cv::Mat templ8 = ovRegTest::workingCopy(pair.templ16);
    const cv::Mat before = image8.clone();
    ovPreAlignment result;
    QCOMPARE(ovRigidPreAlign(image8, templ8, result, withScale), ovRegStatus::Ok);
    QVERIFY(sameMat(image8, before));
    const double error = ovTransformDistance(result.transform, pair.truth, corners(cv::Rect(0, 0, 96, 96)));
    // Three pixels are generous here because the views stand for quarter-size images. After
    // scaling by 4 the same error is up to 12 pixels, which the engine then has to remove.
    QVERIFY2(error < 3.0, qPrintable(QString("corner error %1, angle %2").arg(error).arg(result.angleDegrees)));
    QVERIFY(result.correlation > 0.9);

    // The form template alignment calls: rotation and shift only, for the rigid registration after it.
    const cv::Mat b = fftRegistration(image8, templ8);
    QCOMPARE(b.type(), CV_64FC1);
    QCOMPARE(b.size(), cv::Size(3, 2));
    // A determinant of 1 means no scaling and no mirroring. It is checked on the scaled row too,
    // as fftRegistration must leave the scale out even when the images differ in it.
    QVERIFY(std::fabs(cv::determinant(b.colRange(0, 2)) - 1.0) < 1e-9);
    // The row with scale 1.05 is left out: a map without scale cannot come near its true transform
    // at the corners.
    if (!withScale)
        QVERIFY(ovTransformDistance(b, pair.truth, corners(cv::Rect(0, 0, 96, 96))) < 3.0);
}

void tst_registration::preAlignmentRefusesBadInput()
{
    const ovRegTest::ovBoardPair pair = ovRegTest::makeBoardPair(64, 0, 1, 0, cv::Point2d(1, 1));
    const cv::Mat image = ovRegTest::workingCopy(pair.image16);
    const cv::Mat larger = ovRegTest::workingCopy(ovRegTest::makeBoardPair(80, 0, 1, 0, cv::Point2d()).templ16);
    ovPreAlignment result;
    QCOMPARE(ovRigidPreAlign(image, larger, result), ovRegStatus::SizeMismatch);
    // A refusal must leave no transform behind. The same result object is reused for the calls
    // that follow, so each of them starts from what the one before left.
    QVERIFY(result.transform.empty());
    QVERIFY(fftRegistration(image, larger).empty());
    QCOMPARE(ovRigidPreAlign(image, cv::Mat(64, 64, CV_8U, cv::Scalar(3)), result), ovRegStatus::FlatImage);
    QCOMPARE(ovRigidPreAlign(image, cv::Mat(), result), ovRegStatus::InvalidInput);
    QCOMPARE(ovRigidPreAlign(image(cv::Rect(0, 0, 12, 12)), image(cv::Rect(1, 1, 12, 12)), result),
             ovRegStatus::TooSmall);
    cv::Mat colour;
    cv::cvtColor(image, colour, cv::COLOR_GRAY2BGR);
    QCOMPARE(ovRigidPreAlign(colour, colour, result), ovRegStatus::InvalidInput);

    // The chain refuses a template larger than the image before touching anything.
    QCOMPARE(alignChain(image, larger, 6, false, 2, cv::Rect()).status, ovRegStatus::SizeMismatch);
    // A region that leaves too little to optimise at the chosen speed fails instead of passing
    // the identity off as a perfect match.
    const cv::Mat templ = ovRegTest::workingCopy(pair.templ16);
    // The 40 x 40 region passes the clipping, but at factor 2 it becomes 20 x 20 and the engine
    // has no coarse level to work on. The next line fails earlier, since a width of 9 is already
    // below the clipping limit of 10. Both end with the same status.
    QCOMPARE(alignChain(image, templ, 6, false, 2, cv::Rect(10, 10, 40, 40)).status, ovRegStatus::TooSmall);
    QCOMPARE(alignChain(image, templ, 6, false, 1, cv::Rect(10, 10, 9, 30)).status, ovRegStatus::TooSmall);
}

void tst_registration::regionClipping_data()
{
    QTest::addColumn<cv::Rect>("region");
    QTest::addColumn<cv::Rect>("crop");
    QTest::addColumn<bool>("usable");
    // Image 200 x 100.
    QTest::newRow("null region: whole image") << cv::Rect() << cv::Rect(0, 0, 200, 100) << true;
    QTest::newRow("inside") << cv::Rect(10, 20, 50, 30) << cv::Rect(10, 20, 50, 30) << true;
    // A region is cut at size - 1, so one that reaches the edge loses the last column and row: 199
    // - 150 = 49. The null region above is taken as the whole image and keeps all 200 x 100.
    QTest::newRow("reaches the last column and row") << cv::Rect(150, 50, 50, 50) << cv::Rect(150, 50, 49, 49) << true;
    // Clipping on the left takes its share off the width: -20 + 60 = 40. Moving the origin alone
    // would keep the width at 60 and select other pixels.
    QTest::newRow("off the top left: clipped origin") << cv::Rect(-20, -10, 60, 40) << cv::Rect(0, 0, 40, 30) << true;
    QTest::newRow("larger than the image") << cv::Rect(-5, -5, 300, 300) << cv::Rect(0, 0, 199, 99) << true;
    // -5 + 15 leaves exactly 10, the smallest usable side. The next row leaves 9 and is refused.
    QTest::newRow("10 x 10 after clipping") << cv::Rect(-5, 0, 15, 10) << cv::Rect(0, 0, 10, 10) << true;
    QTest::newRow("9 wide after clipping") << cv::Rect(-6, 0, 15, 10) << cv::Rect(0, 0, 9, 10) << false;
    QTest::newRow("outside") << cv::Rect(300, 10, 20, 20) << cv::Rect(300, 10, 0, 20) << false;
    QTest::newRow("negative width: whole image") << cv::Rect(30, 20, -15, 40) << cv::Rect(0, 0, 200, 100) << true;
    QTest::newRow("zero height: whole image") << cv::Rect(30, 20, 40, 0) << cv::Rect(0, 0, 200, 100) << true;
    // 20 plus the largest int does not fit into an int, so the right end has to be found without
    // that overflow. The expected width is 199 - 20 = 179 and the height 99 - 30 = 69.
    QTest::newRow("ends past the integer range")
        << cv::Rect(20, 30, std::numeric_limits<int>::max(), std::numeric_limits<int>::max())
        << cv::Rect(20, 30, 179, 69) << true;
    QTest::newRow("starts at the integer limit") << cv::Rect(std::numeric_limits<int>::max(), 0, 5, 50)
                                                 << cv::Rect(std::numeric_limits<int>::max(), 0, 0, 50) << false;
}

void tst_registration::regionClipping()
{
    QFETCH(cv::Rect, region);
    QFETCH(cv::Rect, crop);
    QFETCH(bool, usable);
    cv::Rect out;
    QCOMPARE(ovClipAlignmentRegion(region, cv::Size(200, 100), out), usable);
    // The crop column is compared for usable rows alone. For the others it is enough that one side
    // is below 10, since the caller must not use the rectangle.
    if (usable)
        QVERIFY2(out == crop,
                 qPrintable(QString("%1,%2 %3 x %4").arg(out.x).arg(out.y).arg(out.width).arg(out.height)));
    else
        QVERIFY(out.width < 10 || out.height < 10);
}

void tst_registration::phaseCorrelationLeavesInputAlone()
{
    // A 64 x 64 image needs no padding for the transform, the case in which OpenCV would window
    // the caller's pixels in place.
    const ovRegTest::ovBoardPair pair = ovRegTest::makeBoardPair(64, 10, 1, 0, cv::Point2d(1, 2));
    cv::Mat image;
    cv::Mat templ;
    // The pixels are already float when they are handed over, so no type conversion has to place a
    // copy between the caller's buffer and the transform.
    pair.image16.convertTo(image, CV_32F);
    pair.templ16.convertTo(templ, CV_32F);
    const cv::Mat imageBefore = image.clone();
    const cv::Mat templBefore = templ.clone();
    ovPreAlignment result;
    QCOMPARE(ovRigidPreAlign(image, templ, result), ovRegStatus::Ok);
    QVERIFY(sameMat(image, imageBefore));
    QVERIFY(sameMat(templ, templBefore));
}

void tst_registration::inlineInterpolationIsExact_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("inside") << 7.25 << 9.625;
    QTest::newRow("on a grid point") << 5.0 << 6.0;
    QTest::newRow("first full tap column") << 1.0 << 4.5;
    // The four taps start one before the whole part of the position. At x = 1.0 they are columns 0
    // to 3, while at 0.999 they begin at column -1 and need the mirror.
    QTest::newRow("left of the first full tap") << 0.999 << 4.5;
    QTest::newRow("left of the image") << -0.4 << 4.5;
    QTest::newRow("last full tap row") << 6.5 << 16.999;
    QTest::newRow("past the last full tap row") << 6.5 << 17.0;
    // In a grid 13 wide and 20 high this is just inside the half-pixel limit. The taps are columns
    // 11 to 14, of which 13 and 14 fold back to 12 and 11.
    QTest::newRow("bottom right edge") << 12.49 << 19.49;
}

// The inline path must give the very same bits as the mirrored one wherever it is taken, and
// hand the border positions to it.
void tst_registration::inlineInterpolationIsExact()
{
    QFETCH(double, x);
    QFETCH(double, y);
    const cv::Mat c = randomDoubles(20, 13, 5);
    cv::Mat f;
    c.convertTo(f, CV_32F);
    QCOMPARE(ovRegSpline::interpolateInline<double>(c, x, y), ovRegSpline::interpolate(c, x, y));
    QCOMPARE(ovRegSpline::interpolateInline<float>(f, x, y), ovRegSpline::interpolate(f, x, y));
    for (double v : {x, y})
        QCOMPARE(ovRegSpline::roundPosition(v), static_cast<int>(std::round(v)));
    // Values at which shortcuts for rounding go wrong. Adding 0.5 to 0.49999999999999994 gives 1.0
    // in double arithmetic, so truncating the sum would return 1 where std::round gives 0;
    // rounding halves to even would turn 0.5 into 0 and not 1.
    for (double v : {0.5, 1.5, 2.4999999999999996, 0.49999999999999994, -0.49, 1e6 + 0.5})
        QCOMPARE(ovRegSpline::roundPosition(v), static_cast<int>(std::round(v)));
}

void tst_registration::splineGradientMatchesDifferences()
{
    const cv::Mat c = randomDoubles(16, 18, 9);
    const double step = 1e-6;
    // The points cover the interior, three places whose taps are mirrored at a border, and (9, 4)
    // on the grid. There the two sides of the difference use different sets of taps, so the slope
    // has to be continuous across the seam.
    for (const cv::Point2d p : {cv::Point2d(6.3, 7.8), cv::Point2d(0.2, 3.5), cv::Point2d(16.7, 14.9),
                                cv::Point2d(-0.3, -0.2), cv::Point2d(9.0, 4.0)})
    {
        double gx = 0.0;
        double gy = 0.0;
        const double v = ovRegSpline::interpolateWithGradient(c, p.x, p.y, gx, gy);
        QVERIFY(std::fabs(v - ovRegSpline::interpolate(c, p.x, p.y)) < 1e-9);
        // A central difference has an error that falls with the square of the step. What remains
        // at 1e-6 is mostly rounding, far below the tolerance of 1e-4.
        const double dx =
            (ovRegSpline::interpolate(c, p.x + step, p.y) - ovRegSpline::interpolate(c, p.x - step, p.y)) / (2 * step);
        const double dy =
            (ovRegSpline::interpolate(c, p.x, p.y + step) - ovRegSpline::interpolate(c, p.x, p.y - step)) / (2 * step);
        QVERIFY2(std::fabs(gx - dx) < 1e-4 && std::fabs(gy - dy) < 1e-4,
                 qPrintable(QString("at %1,%2: %3/%4 vs %5/%6").arg(p.x).arg(p.y).arg(gx).arg(gy).arg(dx).arg(dy)));
    }
}

void tst_registration::maskWithoutPixelsReducesLikeOnes_data()
{
    QTest::addColumn<cv::Size>("size");
    QTest::newRow("even") << cv::Size(64, 48);
    QTest::newRow("odd") << cv::Size(101, 77);
    QTest::newRow("thin") << cv::Size(3, 50);
    QTest::newRow("seven levels, odd") << cv::Size(1111, 907);
}

// Without a mask the levels are made without a full-size image of ones; they must be what the
// reduction of such an image gives, odd trailing rows and columns included.
void tst_registration::maskWithoutPixelsReducesLikeOnes()
{
    QFETCH(cv::Size, size);
    // The depth is set by hand here and does not come from pyramidDepthFor. The large size gets
    // seven levels so that odd sides occur at several of them: 1111 goes to 555, 277 and 138.
    const int depth = std::min(size.width, size.height) > 500 ? 7 : 3;
    ovRegPyramidMask uniform(cv::Mat(), size);
    uniform.setPyramidDepth(depth);
    uniform.init();
    QVERIFY(uniform.isValid());
    QCOMPARE(uniform.width(), size.width);
    QCOMPARE(uniform.height(), size.height);
    QCOMPARE(uniform.levelCount(), depth - 1);
    cv::Mat current(size, CV_32F, cv::Scalar(1.0));
    for (int k = 1; k < depth; ++k)
    {
        // Each pass reduces the result of the one before, starting from a full-size image of ones,
        // so border effects would build up from level to level.
        current = ovRegPyramidMask::reduce(current);
        QVERIFY(sameMat(uniform.level(k), current));
    }
    QVERIFY(sameMat(uniform.level(0), cv::Mat(size, CV_32F, cv::Scalar(1.0))));
}

void tst_registration::bilinearMapThroughFourPairs()
{
    // x' = 2 + 1.5 x - 0.5 y + 0.01 x y, y' = -1 + 0.25 x + 2 y - 0.02 x y
    auto map = [](const cv::Point2d& p) {
        return cv::Point2d(2 + 1.5 * p.x - 0.5 * p.y + 0.01 * p.x * p.y, -1 + 0.25 * p.x + 2 * p.y - 0.02 * p.x * p.y);
    };
    // Four pairs give eight equations for the eight unknowns, so the map is fixed exactly. The
    // first point (10, 12) goes to (2 + 15 - 6 + 1.2, -1 + 2.5 + 24 - 2.4) = (12.2, 23.1).
    const std::vector<cv::Point2d> from = {{10, 12}, {10, 67}, {84, 12}, {84, 67}};
    std::vector<cv::Point2d> to;
    for (const cv::Point2d& p : from)
        to.push_back(map(p));
    double m[2][4];
    QVERIFY(ovRegOptimizer::bilinearFromPairs(from, to, m));
    // The coefficients of each row are ordered as constant, x, y and x * y, the affine order with
    // one more column.
    const double expected[2][4] = {{2, 1.5, -0.5, 0.01}, {-1, 0.25, 2, -0.02}};
    for (int r = 0; r < 2; ++r)
    {
        for (int c = 0; c < 4; ++c)
            QVERIFY(std::fabs(m[r][c] - expected[r][c]) < 1e-9);
    }
    // Collinear landmarks or too few of them give no map.
    QVERIFY(!ovRegOptimizer::bilinearFromPairs({{0, 0}, {1, 1}, {2, 2}, {3, 3}}, to, m));
    QVERIFY(!ovRegOptimizer::bilinearFromPairs({{0, 0}, {1, 1}, {2, 5}}, to, m));
    // The 2x3 form has no bilinear map.
    double a[2][3];
    QVERIFY(!ovRegOptimizer::matrixFromPairs(8, from, to, a));
}

// A target that is the source seen through a bilinear map: the bilinear model finds the map, the
// affine model (which cannot bend) does visibly worse.
void tst_registration::recoversBilinearWarp()
{
    const int size = 192;
    // The scene is twice as wide as the images, and the source is its middle window. A warp that
    // reaches a few pixels beyond the source still finds real scene content there.
    const cv::Mat scene = ovRegTest::makeBoardScene(size * 2, 21);
    const double off = size / 2.0;
    // The last column bends the image. At the far corner (191, 191) it adds 6e-5 * 36481, about
    // 2.2 pixels in x, and takes off about 1.8 in y, which an affine map cannot follow everywhere.
    const double truth[2][4] = {{2.5, 1.0, 0.015, 6e-5}, {-1.5, 0.01, 0.985, -5e-5}};
    auto warp = [&](double x, double y, int r) {
        return truth[r][0] + truth[r][1] * x + truth[r][2] * y + truth[r][3] * x * y;
    };
    cv::Mat mapX(size, size, CV_32F);
    cv::Mat mapY(size, size, CV_32F);
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            // warp gives a position in the source window, and adding off moves it into the scene.
            // The offset must equal the window's origin, size / 2, or truth would no longer
            // describe the source and the target. A target pixel reads the source at its warped
            // position, so truth leads from target to source, as the engine's matrix does.
            mapX.at<float>(y, x) = static_cast<float>(warp(x, y, 0) + off);
            mapY.at<float>(y, x) = static_cast<float>(warp(x, y, 1) + off);
        }
    }
    cv::Mat target;
    cv::remap(scene, target, mapX, mapY, cv::INTER_CUBIC, cv::BORDER_REFLECT);
    const cv::Mat source = scene(cv::Rect(size / 2, size / 2, size, size)).clone();

    // Takes both matrix forms: 2 x 4 for bilinear and 2 x 3 for affine, which has no x * y column
    // to read. It returns the largest of the four corner distances.
    auto cornerError = [&](const cv::Mat& m) {
        double worst = 0.0;
        for (const cv::Point2d& p : corners(cv::Rect(0, 0, size, size)))
        {
            double q[2];
            for (int r = 0; r < 2; ++r)
            {
                q[r] = m.at<double>(r, 0) + m.at<double>(r, 1) * p.x + m.at<double>(r, 2) * p.y;
                if (m.cols == 4)
                    q[r] += m.at<double>(r, 3) * p.x * p.y;
            }
            worst = std::max(worst, std::hypot(q[0] - warp(p.x, p.y, 0), q[1] - warp(p.x, p.y, 1)));
        }
        return worst;
    };

    ovTurboRegistration bilinear(8);
    bilinear.setSourceImage(ovRegTest::workingCopy(source));
    bilinear.setTargetImage(ovRegTest::workingCopy(target));
    const cv::Mat out = bilinear.run();
    QCOMPARE(bilinear.status(), ovRegStatus::Ok);
    QCOMPARE(out.size(), cv::Size(size, size));
    QCOMPARE(out.type(), CV_8UC1);
    QVERIFY(std::isfinite(bilinear.score()) && bilinear.score() > 0.0);
    const cv::Mat m = bilinear.matrix();
    QCOMPARE(m.size(), cv::Size(4, 2));
    const double bilinearError = cornerError(m);
    QVERIFY2(bilinearError < 0.3, qPrintable(QString("bilinear corner error %1 px").arg(bilinearError)));

    ovTurboRegistration affine(6);
    affine.setSourceImage(ovRegTest::workingCopy(source));
    affine.setTargetImage(ovRegTest::workingCopy(target));
    affine.run();
    QCOMPARE(affine.status(), ovRegStatus::Ok);
    const double affineError = cornerError(affine.matrix());
    // Beating the affine model in both error and score shows that the extra term is really used.
    // An optimiser that left it at zero would reach the same values as the affine run.
    QVERIFY2(affineError > 2 * bilinearError && bilinear.score() < affine.score(),
             qPrintable(QString("affine %1 px, bilinear %2 px").arg(affineError).arg(bilinearError)));

    // The output is the source brought into the target's frame: it matches the target far better
    // than the source itself does.
    const cv::Mat target8 = ovRegTest::workingCopy(target);
    // A margin of 8 pixels is left out, because along the border the output may have no source
    // content to show.
    const cv::Rect inner(8, 8, size - 16, size - 16);
    QVERIFY(cv::norm(out(inner), target8(inner), cv::NORM_L1) <
            0.5 * cv::norm(ovRegTest::workingCopy(source)(inner), target8(inner), cv::NORM_L1));
}

void tst_registration::resampledRowsMatchInterpolation_data()
{
    QTest::addColumn<double>("angle");
    // The angle column is in radians, as it goes straight into cos and sin. The 3.0 of the
    // "mirrored" row is therefore about 172 degrees, almost a half turn, which is why it needs
    // shifts of 55 and 50 to bring the image back into view.
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("shiftX");
    QTest::addColumn<double>("shiftY");
    QTest::addColumn<int>("width");
    // Maps that leave the samples on every side, so that rows mix pixels with all taps inside,
    // pixels near a border (mirrored taps) and pixels outside (left as they were).
    QTest::newRow("identity") << 0.0 << 1.0 << 0.0 << 0.0 << 61;
    QTest::newRow("turned and shifted out") << 0.3 << 1.1 << -7.25 << 5.5 << 67;
    QTest::newRow("shrunk, far corner") << -1.2 << 0.6 << 30.0 << -12.75 << 45;
    QTest::newRow("mirrored") << 3.0 << 1.0 << 55.0 << 50.0 << 64;
    QTest::newRow("narrow row") << 0.1 << 1.0 << 0.5 << 0.5 << 3;
}

void tst_registration::resampledRowsMatchInterpolation()
{
    QFETCH(double, angle);
    QFETCH(double, scale);
    QFETCH(double, shiftX);
    QFETCH(double, shiftY);
    QFETCH(int, width);
    cv::Mat samples;
    randomDoubles(53, 58, 17).convertTo(samples, CV_32F);
    const double c = scale * std::cos(angle);
    const double s = scale * std::sin(angle);
    const double m[2][3] = {{shiftX, c, -s}, {shiftY, s, c}};
    // The samples are not negative and neither are the cubic weights, so an interpolated value
    // cannot be -1. A pixel still holding it was not written.
    const float untouched = -1.0f;
    // y is the output row and may lie outside the 53 sample rows on either side. Such rows can
    // still meet the samples after a turn, and with the identity they must be left untouched.
    for (int y = -3; y < 64; ++y)
    {
        std::vector<float> row(static_cast<size_t>(width), untouched);
        ovRegSpline::resampleAffineRow(samples, m, y, width, row.data());
        for (int x = 0; x < width; ++x)
        {
            const double xs = m[0][0] + m[0][1] * x + m[0][2] * y;
            const double ys = m[1][0] + m[1][1] * x + m[1][2] * y;
            const bool inside = xs > -0.5 && xs < samples.cols - 0.5 && ys > -0.5 && ys < samples.rows - 0.5;
            // The comparison value is calculated in double and narrowed once at the end. The test
            // is exact, so the row routine has to round to float at the same point.
            const float expected = inside ? static_cast<float>(ovRegSpline::interpolate(samples, xs, ys)) : untouched;
            if (row[static_cast<size_t>(x)] != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): %3 instead of %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(double(row[static_cast<size_t>(x)]), 0, 'g', 12)
                                     .arg(double(expected), 0, 'g', 12)));
        }
    }
}

void tst_registration::batchInterpolationMatchesOneByOne_data()
{
    QTest::addColumn<int>("depth");
    QTest::newRow("double coefficients") << int(CV_64F);
    QTest::newRow("float samples") << int(CV_32F);
}

void tst_registration::batchInterpolationMatchesOneByOne()
{
    QFETCH(int, depth);
    cv::Mat c;
    randomDoubles(37, 41, 5).convertTo(c, depth);
    // Every position of the allowed range once, in a shuffled order, plus runs along a line:
    // groups of four mix inside taps with mirrored ones and odd counts leave a tail.
    std::vector<double> xs;
    std::vector<double> ys;
    cv::RNG rng(23);
    // 1003 random positions and the 90 below make 1093, which is 273 groups of four and one left
    // over for the tail.
    for (int i = 0; i < 1003; ++i)
    {
        xs.push_back(rng.uniform(-0.49, c.cols - 0.51));
        ys.push_back(rng.uniform(-0.49, c.rows - 0.51));
    }
    for (int i = 0; i < 90; ++i)
    {
        // A diagonal line from (-0.45, 36.45) to (40.49, 0.85) in a grid of 41 x 37. It begins and
        // ends among mirrored taps and crosses the interior in between, so neighbouring positions
        // switch from one kind to the other.
        xs.push_back(-0.45 + 0.46 * i);
        ys.push_back(c.rows - 0.55 - 0.4 * i);
    }
    // Filled with -1, which the interpolation cannot produce from these coefficients, so a
    // position that is skipped shows up as a mismatch.
    std::vector<double> values(xs.size(), -1.0);
    ovRegSpline::interpolateMany(c, xs.data(), ys.data(), static_cast<int>(xs.size()), values.data());
    for (size_t i = 0; i < xs.size(); ++i)
    {
        if (!(xs[i] < c.cols - 0.5 && ys[i] > -0.5))
            continue;
        const double expected = ovRegSpline::interpolate(c, xs[i], ys[i]);
        if (values[i] != expected)
            QFAIL(qPrintable(QStringLiteral("position (%1, %2): %3 instead of %4")
                                 .arg(xs[i])
                                 .arg(ys[i])
                                 .arg(values[i], 0, 'g', 17)
                                 .arg(expected, 0, 'g', 17)));
    }
}

void tst_registration::imagePrefilterMatchesLines_data()
{
    QTest::addColumn<cv::Size>("size");
    QTest::addColumn<int>("degree");
    for (int degree : {3, 7})
    {
        // Rows that fill whole groups, groups with a tail, fewer rows than a group, and an image
        // large enough to be shared among the worker threads.
        QTest::newRow(qPrintable(QString("40x8 degree %1").arg(degree))) << cv::Size(40, 8) << degree;
        QTest::newRow(qPrintable(QString("20x19 degree %1").arg(degree))) << cv::Size(20, 19) << degree;
        QTest::newRow(qPrintable(QString("41x7 degree %1").arg(degree))) << cv::Size(41, 7) << degree;
        QTest::newRow(qPrintable(QString("33x3 degree %1").arg(degree))) << cv::Size(33, 3) << degree;
        // With a width of 1 the row pass has single samples, which the line filter leaves as they
        // are. The column pass does all the work.
        QTest::newRow(qPrintable(QString("1x5 degree %1").arg(degree))) << cv::Size(1, 5) << degree;
        QTest::newRow(qPrintable(QString("150x131 degree %1").arg(degree))) << cv::Size(150, 131) << degree;
    }
}

void tst_registration::imagePrefilterMatchesLines()
{
    QFETCH(cv::Size, size);
    QFETCH(int, degree);
    // The image prefilter must give every pixel exactly what the line prefilter gives along the
    // rows and then down the columns, however the rows are grouped or shared among threads.
    const cv::Mat samples = randomDoubles(size.height, size.width, 77);
    cv::Mat expected = samples.clone();
    // The rows come first and the columns second. In exact arithmetic the order would not matter,
    // but the roundings differ, and the comparison below accepts no difference at all.
    for (int y = 0; y < expected.rows; ++y)
        ovRegSpline::samplesToCoefficients(expected.ptr<double>(y), expected.cols, degree);
    std::vector<double> column(static_cast<size_t>(expected.rows));
    for (int x = 0; x < expected.cols; ++x)
    {
        // A column is gathered into contiguous memory, filtered in place and written back, since
        // the line filter cannot step over rows.
        for (int y = 0; y < expected.rows; ++y)
            column[static_cast<size_t>(y)] = expected.at<double>(y, x);
        ovRegSpline::samplesToCoefficients(column.data(), expected.rows, degree);
        for (int y = 0; y < expected.rows; ++y)
            expected.at<double>(y, x) = column[static_cast<size_t>(y)];
    }
    cv::Mat c;
    ovRegSpline::samplesToCoefficients2D(samples, c, degree);
    QCOMPARE(c.size(), samples.size());
    for (int y = 0; y < c.rows; ++y)
    {
        for (int x = 0; x < c.cols; ++x)
        {
            if (c.at<double>(y, x) != expected.at<double>(y, x))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): %3 instead of %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(c.at<double>(y, x), 0, 'g', 17)
                                     .arg(expected.at<double>(y, x), 0, 'g', 17)));
        }
    }
}

// Provides a main function that runs the test object without creating an application object, so
// these tests need neither an event loop nor a display. The .moc include after it is required
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(tst_registration)
#include "tst_registration.moc"
