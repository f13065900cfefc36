// Template alignment as one run on OpenCV images: moved copies come back onto the template, the
// hybrid retries take over when the first registration is rejected, and every refusal says why
// without handing back a transform or resampled pixels.
#include "core/registration/ovAlignment.h"
#include "core/registration/ovRegistrationFrames.h"

#include "ovRegTestBoard.h"

#include <QtTest>

#include <opencv2/imgproc.hpp>

#include <cmath>

// Runs ovAlignToTemplate on synthetic pairs of views whose template-to-image map is known, and
// checks its status, its list of attempts, its map and its resampled pixels. The rows of each data
// slot are fetched by the test slot of the same name, which builds its own images, so the tests
// share no state. Accepted maps are turned to template-to-image direction and compared with the
// truth at the corners of the judged area; refused runs must leave nothing that looks like a
// result. The types declared here to Qt's meta-type system can then serve as test table columns.
Q_DECLARE_METATYPE(cv::Mat)
Q_DECLARE_METATYPE(cv::Rect)
Q_DECLARE_METATYPE(ovAlignmentParams)
Q_DECLARE_METATYPE(ovAlignmentStatus)

namespace {
std::vector<cv::Point2d> corners(const cv::Rect& r)
{
    // The far corners are the last pixels inside the rectangle, hence the - 1: a region at (40,
    // 56) of 160 x 140 gives x = 40 and 199, y = 56 and 195.
    return {cv::Point2d(r.x, r.y), cv::Point2d(r.x + r.width - 1, r.y), cv::Point2d(r.x, r.y + r.height - 1),
            cv::Point2d(r.x + r.width - 1, r.y + r.height - 1)};
}

// The run's map as a template-to-image map.
cv::Mat templateToImage(const ovAlignmentResult& r)
{
    // The known map goes from template to image, so a result kept the other way round must be
    // inverted before the two can be compared.
    return r.imageToTemplate ? ovInvertTransform(r.transform) : r.transform;
}

// Mean absolute difference of two images of one type inside `inner`.
double meanDifference(const cv::Mat& a, const cv::Mat& b, const cv::Rect& inner)
{
    cv::Mat fa;
    cv::Mat fb;
    // The region must lie inside both images, or OpenCV throws. The conversions write to fa and
    // fb, so the callers' pixels stay untouched.
    a(inner).convertTo(fa, CV_64F);
    b(inner).convertTo(fb, CV_64F);
    return cv::mean(cv::abs(fa - fb))[0];
}

// A dark scene of a few bright round pads (8-bit), seen through `sceneFromView`.
cv::Mat padView(int size, unsigned seed, const cv::Mat& sceneFromView)
{
    // The seed alone decides the pads, so two calls with one seed and different maps show the same
    // scene from two positions.
    cv::RNG rng(seed);
    // The scene is twice as wide as the view: with size 256 and an offset of 128, a straight view
    // has 128 pixels of scene around it, and a slightly turned one still sees real pads at its
    // edges.
    cv::Mat scene(size * 2, size * 2, CV_32F, cv::Scalar(0));
    for (int i = 0; i < 40; ++i)
        cv::circle(scene, cv::Point(rng.uniform(0, size * 2), rng.uniform(0, size * 2)), rng.uniform(3, 7),
                   cv::Scalar(255), cv::FILLED, cv::LINE_AA);
    cv::GaussianBlur(scene, scene, cv::Size(0, 0), 2.0);
    cv::Mat view;
    // The inverse-map flag makes OpenCV use the matrix as given, from view to scene. With an
    // offset of (128, 128), view pixel (0, 0) reads scene pixel (128, 128).
    cv::warpAffine(scene, view, sceneFromView, cv::Size(size, size), cv::INTER_CUBIC | cv::WARP_INVERSE_MAP,
                   cv::BORDER_REFLECT);
    cv::Mat out;
    // The conversion rounds and clips to 0 ... 255, which takes care of the overshoot of cubic
    // interpolation. The grey range is not stretched, so the view stays dark.
    view.convertTo(out, CV_8U);
    return out;
}

// Fields not set here keep the defaults of ovAlignmentParams. A maximum score of 1000 leaves room
// for good registrations, while 0 or 1 is used to force a rejection. An empty region stands for
// the whole image.
ovAlignmentParams paramsOf(int algorithm, double maxScore, bool hybrid, const cv::Rect& region = cv::Rect())
{
    ovAlignmentParams p;
    p.algorithm = algorithm;
    p.maxScore = maxScore;
    p.hybrid = hybrid;
    p.region = region;
    return p;
}

// Nothing of a refused run may pass for a result.
bool nothingAccepted(const ovAlignmentResult& r)
{
    // The attempts and the failed attempt are left out on purpose: a refused run may still report
    // what it tried.
    return r.transform.empty() && r.warped.empty() && !r.moved && r.registered.empty() && r.acceptedAttempt == 0;
}
} // namespace

class tst_aligntotemplate : public QObject
{
    Q_OBJECT
private slots:
    void alignsMovedCopies_data();
    void alignsMovedCopies();
    void movedTellsWhetherThePixelsChanged_data();
    void movedTellsWhetherThePixelsChanged();
    void hybridRetryTakesOver_data();
    void hybridRetryTakesOver();
    void refusals_data();
    void refusals();
    void darkOrWhite_data();
    void darkOrWhite();
};

void tst_aligntotemplate::alignsMovedCopies_data()
{
    // Each row must stream its values in the order and with the types of these columns, and QFETCH
    // must name the same types.
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<bool>("largeAngle");
    QTest::addColumn<int>("speedFactor");
    QTest::addColumn<bool>("edges");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<cv::Rect>("region");

    // Algorithm 0 is the affine one and 1 the rigid one; the test expects a different model from
    // each.
    QTest::newRow("affine, shifted") << 0 << false << 2 << false << 0.0 << 6.3 << -4.7 << cv::Rect();
    QTest::newRow("affine, turned, region")
        << 0 << false << 2 << false << 2.0 << 3.5 << -2.5 << cv::Rect(40, 56, 160, 140);
    QTest::newRow("affine on edges") << 0 << false << 2 << true << 1.5 << 3.0 << 2.0 << cv::Rect();
    QTest::newRow("rigid, small turn") << 1 << false << 2 << false << 4.0 << 5.5 << 3.25 << cv::Rect();
    // The rows with large turns switch largeAngle on, and only for them does the test expect a
    // pre-alignment in the result.
    QTest::newRow("rigid, large turn, full size") << 1 << true << 1 << false << 63.0 << -6.0 << 8.5 << cv::Rect();
    QTest::newRow("rigid, turned 120, region")
        << 1 << true << 2 << false << 120.0 << 3.0 << 1.0 << cv::Rect(48, 40, 180, 176);
}

void tst_aligntotemplate::alignsMovedCopies()
{
    QFETCH(int, algorithm);
    QFETCH(bool, largeAngle);
    QFETCH(int, speedFactor);
    QFETCH(bool, edges);
    QFETCH(double, degrees);
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(cv::Rect, region);

    const int size = 256;
    // Scale 1 and shear 0 keep the true map rigid, so both algorithms can reach it. The noise is
    // left at its default of 250, on which the pixel limits below depend.
    const ovRegTest::ovBoardPair pair = ovRegTest::makeBoardPair(size, degrees, 1.0, 0.0, cv::Point2d(dx, dy));
    const cv::Mat image8 = ovRegTest::workingCopy(pair.image16);
    const cv::Mat templ8 = ovRegTest::workingCopy(pair.templ16);
    // Copying a cv::Mat only shares its pixels, so a clone is needed for the later comparison to
    // notice a write to the input.
    const cv::Mat imageBefore = image8.clone();
    const cv::Mat pixelsBefore = pair.image16.clone();

    // Hybrid is off, so exactly one attempt must be listed and it must be the accepted one.
    ovAlignmentParams params = paramsOf(algorithm, 1000.0, false, region);
    params.largeAngle = largeAngle;
    params.speedFactor = speedFactor;
    params.useEdge = edges;
    params.rejectDarkOrWhite = true;
    ovAlignmentResult result;
    QCOMPARE(ovAlignToTemplate(image8, templ8, params, result, pair.image16), ovAlignmentStatus::Ok);

    QCOMPARE(int(result.attempts.size()), 1);
    QCOMPARE(result.attempts[0].status, ovRegStatus::Ok);
    QCOMPARE(result.attempts[0].model, algorithm == 1 ? 3 : 6);
    QCOMPARE(result.acceptedAttempt, 1);
    QCOMPARE(result.preAlignment.empty(), !largeAngle);
    QCOMPARE(result.factor, speedFactor);
    // With a region the map is kept from image to template (the region is the template's).
    QCOMPARE(result.imageToTemplate, !region.empty());
    QVERIFY(std::isfinite(result.imageMean) && result.imageMean >= 5.0 && result.imageMean <= 250.0);

    // Without a region the whole image is judged. With one, the run must report the same clipped
    // rectangle as ovClipAlignmentRegion.
    cv::Rect judged(0, 0, size, size);
    if (!region.empty())
        QVERIFY(ovClipAlignmentRegion(region, cv::Size(size, size), judged));
    QCOMPARE(result.crop, judged);
    // The difference of two affine maps is itself affine, so within a rectangle it is largest at a
    // corner. Checking the corners therefore covers the whole judged area.
    const double error = ovTransformDistance(templateToImage(result), pair.truth, corners(judged));
    QVERIFY2(error < 0.5, qPrintable(QString("corner error %1 px").arg(error)));

    // The image's own 16-bit pixels come back in the template's frame: in the middle, where the
    // turned image covers the template, they differ from the template by the two views' noise
    // only (Gaussian, sigma 250 each: a mean absolute difference of 2 * 250 / sqrt(pi)).
    QCOMPARE(result.warped.type(), CV_16UC1);
    QCOMPARE(result.warped.size(), image8.size());
    // For size 256 this is the 128 x 128 square from (64, 64). Its corners lie about 90.5 pixels
    // from the centre and the longest shift is about 10.4, so together they stay within the 128
    // pixels that the image reaches at whatever angle it is turned.
    const cv::Rect middle(size / 4, size / 4, size / 2, size / 2);
    const double noiseOnly = 2.0 * 250.0 / std::sqrt(CV_PI);
    const double before = meanDifference(pair.image16, pair.templ16, middle);
    const double after = meanDifference(result.warped, pair.templ16, middle);
    // The noise alone gives about 282, so the difference must exceed about 1128 before and fall
    // below about 353 after. The first limit keeps a run that hands back its input unchanged from
    // passing.
    QVERIFY2(before > 4.0 * noiseOnly && after < 1.25 * noiseOnly,
             qPrintable(QString("difference %1 before, %2 after").arg(before).arg(after)));

    // The inputs are only read.
    QCOMPARE(cv::norm(image8, imageBefore, cv::NORM_INF), 0.0);
    QCOMPARE(cv::norm(pair.image16, pixelsBefore, cv::NORM_INF), 0.0);

    // Without pixels to resample the run finds the same map and resamples nothing.
    ovAlignmentResult mapOnly;
    QCOMPARE(ovAlignToTemplate(image8, templ8, params, mapOnly), ovAlignmentStatus::Ok);
    QVERIFY(mapOnly.warped.empty());
    // The maps must agree exactly, without a tolerance, since the pixels to resample must have no
    // influence on the registration.
    QCOMPARE(cv::norm(mapOnly.transform, result.transform, cv::NORM_INF), 0.0);
}

void tst_aligntotemplate::movedTellsWhetherThePixelsChanged_data()
{
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<bool>("sameView");
    QTest::addColumn<bool>("moved");
    // Here the template is registered onto itself, the one row where the resampled pixels must
    // equal the input exactly.
    QTest::newRow("the template's own view") << 0.0 << 0.0 << true << false;
    QTest::newRow("shifted") << 6.3 << -4.7 << false << true;
    QTest::newRow("shifted by a few pixels") << 2.0 << 1.0 << false << true;
}

// The run tells whether the pixels it gave back differ from those it was given, as a comparison
// of the two whole pictures tells it.
void tst_aligntotemplate::movedTellsWhetherThePixelsChanged()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(bool, sameView);
    QFETCH(bool, moved);
    const ovRegTest::ovBoardPair pair = ovRegTest::makeBoardPair(256, 0.0, 1.0, 0.0, cv::Point2d(dx, dy));
    const cv::Mat pixels = sameView ? pair.templ16 : pair.image16;
    const cv::Mat image8 = ovRegTest::workingCopy(pixels);
    const cv::Mat templ8 = ovRegTest::workingCopy(pair.templ16);
    ovAlignmentParams params = paramsOf(1, 1000.0, false);
    params.rejectDarkOrWhite = true;
    ovAlignmentResult result;
    QCOMPARE(ovAlignToTemplate(image8, templ8, params, result, pixels), ovAlignmentStatus::Ok);
    QVERIFY(!result.warped.empty());
    // The largest absolute difference is nonzero as soon as a single pixel changes. The row's own
    // expectation is checked as well, because a run that wrongly returned a shifted image
    // unchanged would still agree with this comparison.
    QCOMPARE(result.moved, cv::norm(result.warped, pixels, cv::NORM_INF) != 0.0);
    QCOMPARE(result.moved, moved);

    // Nothing resampled, nothing moved.
    ovAlignmentResult mapOnly;
    // Set beforehand, so that a run which leaves the flag untouched fails the check.
    mapOnly.moved = true;
    QCOMPARE(ovAlignToTemplate(image8, templ8, params, mapOnly), ovAlignmentStatus::Ok);
    QVERIFY(!mapOnly.moved);
}

// A first registration scored above the maximum hands over to the swapped one (the template
// registered onto the image). Over a board the retry is accepted and keeps the region's offset;
// over a nearly black view of a few pads its resampled image is nearly black, and it is refused.
void tst_aligntotemplate::hybridRetryTakesOver_data()
{
    QTest::addColumn<bool>("pads");
    QTest::addColumn<ovAlignmentStatus>("expected");
    QTest::newRow("board: retry accepted") << false << ovAlignmentStatus::Ok;
    QTest::newRow("dark pads: retry nearly black") << true << ovAlignmentStatus::RetryNearlyBlack;
}

// Works in two passes: a probe with a maximum of 0 learns the scores of both registrations, then a
// second run sets the maximum between them so that only the swapped one can pass.
void tst_aligntotemplate::hybridRetryTakesOver()
{
    QFETCH(bool, pads);
    QFETCH(ovAlignmentStatus, expected);

    const cv::Rect region = pads ? cv::Rect() : cv::Rect(70, 60, 150, 140);
    // Scenes of several seeds: the first on which the swapped registration scores clearly lower.
    cv::Mat image8;
    cv::Mat templ8;
    cv::Mat truth;
    double first = 0.0;
    double second = 0.0;
    bool found = false;
    for (unsigned seed = 1; seed <= 20 && !found; ++seed)
    {
        if (pads)
        {
            const double a = 3.0 * CV_PI / 180.0;
            // Both views use the same seed and thus the same pads. The image is turned by 3
            // degrees and its origin falls on scene point (132, 125) instead of (128, 128).
            templ8 = padView(256, seed, (cv::Mat_<double>(2, 3) << 1, 0, 128, 0, 1, 128));
            image8 = padView(256, seed,
                             (cv::Mat_<double>(2, 3) << std::cos(a), -std::sin(a), 132, std::sin(a), std::cos(a), 125));
        }
        else
        {
            const ovRegTest::ovBoardPair pair =
                ovRegTest::makeBoardPair(256, 2.0, 1.0, 0.0, cv::Point2d(4.0, -3.0), 250.0, seed);
            image8 = ovRegTest::workingCopy(pair.image16);
            templ8 = ovRegTest::workingCopy(pair.templ16);
            truth = pair.truth;
        }
        ovAlignmentResult probe;
        // With a maximum of 0 both registrations are rejected for their scores, yet the attempts
        // stay listed and their scores can be read.
        QCOMPARE(ovAlignToTemplate(image8, templ8, paramsOf(1, 0.0, true, region), probe, image8),
                 ovAlignmentStatus::RetriesRejected);
        QCOMPARE(int(probe.attempts.size()), 2);
        QVERIFY(nothingAccepted(probe));
        first = probe.attempts[0].score;
        second = probe.attempts[1].score;
        // The 10 % margin keeps the midpoint used below clearly apart from both scores. The
        // images, truth and scores of the seed that ends the loop are the ones used afterwards.
        found = second < first * 0.9;
    }
    QVERIFY(found);

    ovAlignmentResult result;
    // With scores of 10 and 8 the maximum becomes 9: the first registration is rejected and the
    // swapped one passes on score.
    const ovAlignmentStatus status =
        ovAlignToTemplate(image8, templ8, paramsOf(1, (first + second) / 2, true, region), result, image8);
    QCOMPARE(status, expected);
    QCOMPARE(int(result.attempts.size()), 2);
    QVERIFY(result.attempts[1].templateOntoImage);
    QCOMPARE(result.attempts[1].model, 3);
    if (expected == ovAlignmentStatus::Ok)
    {
        QCOMPARE(result.acceptedAttempt, 2);
        QVERIFY(result.imageToTemplate);
        QVERIFY(!result.warped.empty());
        cv::Rect judged;
        QVERIFY(ovClipAlignmentRegion(region, image8.size(), judged));
        // The truth is filled for the board only, so this comparison belongs in the accepted
        // branch.
        const double error = ovTransformDistance(templateToImage(result), truth, corners(judged));
        QVERIFY2(error < 0.5, qPrintable(QString("corner error %1 px").arg(error)));
    }
    else
    {
        // The retry passed on its score but was refused for its picture, so its map must not be
        // handed back either.
        QCOMPARE(result.failedAttempt, 2);
        QVERIFY(nothingAccepted(result));
    }
}

void tst_aligntotemplate::refusals_data()
{
    QTest::addColumn<cv::Mat>("image");
    QTest::addColumn<cv::Mat>("templ");
    QTest::addColumn<ovAlignmentParams>("params");
    QTest::addColumn<ovAlignmentStatus>("expected");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("failedAttempt");

    const ovRegTest::ovBoardPair pair = ovRegTest::makeBoardPair(128, 3.0, 1.0, 0.0, cv::Point2d(2, 1));
    const cv::Mat image = ovRegTest::workingCopy(pair.image16);
    const cv::Mat templ = ovRegTest::workingCopy(pair.templ16);
    const cv::Mat larger = ovRegTest::workingCopy(ovRegTest::makeBoardPair(160, 0, 1, 0, cv::Point2d()).templ16);
    // Made from the valid template, so the number of channels is all that is wrong with it.
    cv::Mat colour;
    cv::cvtColor(templ, colour, cv::COLOR_GRAY2BGR);
    ovAlignmentParams stopped = paramsOf(0, 1000.0, false);
    stopped.speedFactor = 0;

    QTest::newRow("empty image") << cv::Mat() << templ << paramsOf(0, 1000.0, false) << ovAlignmentStatus::InvalidInput
                                 << 0 << 0;
    QTest::newRow("16-bit image") << cv::Mat(pair.image16) << templ << paramsOf(0, 1000.0, false)
                                  << ovAlignmentStatus::InvalidInput << 0 << 0;
    QTest::newRow("colour template") << image << colour << paramsOf(0, 1000.0, false) << ovAlignmentStatus::InvalidInput
                                     << 0 << 0;
    QTest::newRow("speed factor 0") << image << templ << stopped << ovAlignmentStatus::InvalidInput << 0 << 0;
    QTest::newRow("template larger") << image << larger << paramsOf(0, 1000.0, false) << ovAlignmentStatus::SizeMismatch
                                     << 0 << 0;
    QTest::newRow("region 9 wide") << image << templ << paramsOf(0, 1000.0, false, cv::Rect(20, 20, 9, 40))
                                   << ovAlignmentStatus::RegionTooSmall << 0 << 0;
    // The region starts at x = 200 in an image 128 wide, so clipping leaves nothing of it.
    QTest::newRow("region outside") << image << templ << paramsOf(0, 1000.0, false, cv::Rect(200, 10, 30, 30))
                                    << ovAlignmentStatus::RegionTooSmall << 0 << 0;
    // Without a retry the failed attempt stays 0, even though one attempt is listed.
    QTest::newRow("flat image") << cv::Mat(128, 128, CV_8U, cv::Scalar(128)) << templ << paramsOf(0, 1000.0, false)
                                << ovAlignmentStatus::Rejected << 1 << 0;
    QTest::newRow("score above the maximum")
        << image << templ << paramsOf(0, 1.0, false) << ovAlignmentStatus::Rejected << 1 << 0;
    // An unknown algorithm gets no retries even with hybrid on: one attempt, then a plain
    // rejection.
    QTest::newRow("unknown algorithm, hybrid")
        << image << templ << paramsOf(7, 1.0, true) << ovAlignmentStatus::Rejected << 1 << 0;
    // Affine gets three retries and rigid, in the next row, one. The failed attempt is then the
    // number of the last one.
    QTest::newRow("affine hybrid, every retry rejected")
        << image << templ << paramsOf(0, 1.0, true) << ovAlignmentStatus::RetriesRejected << 4 << 4;
    QTest::newRow("rigid hybrid, retry rejected")
        << image << templ << paramsOf(1, 1.0, true) << ovAlignmentStatus::RetriesRejected << 2 << 2;
}

void tst_aligntotemplate::refusals()
{
    QFETCH(cv::Mat, image);
    QFETCH(cv::Mat, templ);
    QFETCH(ovAlignmentParams, params);
    QFETCH(ovAlignmentStatus, expected);
    QFETCH(int, attempts);
    QFETCH(int, failedAttempt);

    // A result left from an earlier run must not survive a refusal.
    ovAlignmentResult result;
    result.transform = cv::Mat::eye(2, 3, CV_64F);
    result.warped = templ.clone();
    result.acceptedAttempt = 1;
    // The pixels to resample are never empty, so the refusal cannot come from them.
    const cv::Mat pixels = image.empty() ? templ : image;
    QCOMPARE(ovAlignToTemplate(image, templ, params, result, pixels), expected);
    QCOMPARE(int(result.attempts.size()), attempts);
    QCOMPARE(result.failedAttempt, failedAttempt);
    QVERIFY(nothingAccepted(result));
    // Each listed attempt must have a reason for its rejection: either the registration failed, or
    // it scored above the maximum.
    for (const ovAlignmentAttempt& a : result.attempts)
        QVERIFY(a.status != ovRegStatus::Ok || a.score > params.maxScore);
    if (attempts == 4)
    {
        // The affine hybrid's order: swapped affine, then rigid both ways, all on the same crops.
        const int models[] = {6, 6, 3, 3};
        for (int i = 0; i < 4; ++i)
        {
            // Attempts are numbered from 1 while the index starts at 0, so the swapped ones at odd
            // indices are attempts 2 and 4.
            QCOMPARE(result.attempts[size_t(i)].number, i + 1);
            QCOMPARE(result.attempts[size_t(i)].model, models[i]);
            QCOMPARE(result.attempts[size_t(i)].templateOntoImage, i % 2 == 1);
        }
    }
    // The status Rejected alone does not tell a flat image from a high score. The tag must match
    // the row's name, or this check is silently skipped.
    if (QByteArray(QTest::currentDataTag()) == "flat image")
        QCOMPARE(result.attempts[0].status, ovRegStatus::FlatImage);
}

void tst_aligntotemplate::darkOrWhite_data()
{
    QTest::addColumn<int>("grey");
    QTest::addColumn<bool>("reject");
    QTest::addColumn<ovAlignmentStatus>("expected");
    QTest::newRow("dark") << 3 << true << ovAlignmentStatus::DarkOrWhite;
    QTest::newRow("white") << 252 << true << ovAlignmentStatus::DarkOrWhite;
    QTest::newRow("dark, not checked") << 3 << false << ovAlignmentStatus::Rejected;
    // The limits themselves are allowed: 5 and 250 pass the check, in line with the range of means
    // accepted in alignsMovedCopies. These rows still end as rejected, because a uniform image
    // cannot be registered.
    QTest::newRow("grey 5 is not dark") << 5 << true << ovAlignmentStatus::Rejected;
    QTest::newRow("grey 250 is not white") << 250 << true << ovAlignmentStatus::Rejected;
}

void tst_aligntotemplate::darkOrWhite()
{
    QFETCH(int, grey);
    QFETCH(bool, reject);
    QFETCH(ovAlignmentStatus, expected);

    // A uniform image on a board template: refused as dark or white before anything runs, or else
    // registered and rejected for its lack of contrast.
    const cv::Mat templ = ovRegTest::workingCopy(ovRegTest::makeBoardPair(128, 0, 1, 0, cv::Point2d()).templ16);
    // Takes the template's size, so that a size mismatch cannot refuse the run first.
    const cv::Mat image(templ.size(), CV_8U, cv::Scalar(grey));
    ovAlignmentParams params = paramsOf(0, 1000.0, false);
    params.rejectDarkOrWhite = reject;
    ovAlignmentResult result;
    QCOMPARE(ovAlignToTemplate(image, templ, params, result, image), expected);
    QVERIFY(nothingAccepted(result));
    if (expected == ovAlignmentStatus::DarkOrWhite)
    {
        QCOMPARE(result.imageMean, double(grey));
        QVERIFY(result.attempts.empty());
        QVERIFY(!result.pastPreAlignment);
    }
    else
    {
        // A failed QVERIFY returns from the test, so the first attempt is not read from an empty
        // list.
        QVERIFY(!result.attempts.empty());
        QCOMPARE(result.attempts[0].status, ovRegStatus::FlatImage);
    }
}

// Provides a main without an application object, as these tests need neither an event loop nor a
// window.
QTEST_APPLESS_MAIN(tst_aligntotemplate)
#include "tst_aligntotemplate.moc"
