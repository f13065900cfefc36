#include "core/registration/ovRigidPreAlignment.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <map>
#include <utility>
#include <vector>

namespace {
const int kAngleBins = 720;
// Normalised correlation above which a candidate from the spectra is taken without a sweep.
const double kConvincing = 0.9;

bool isSupported(const cv::Mat& m)
{
    const int type = m.type();
    return !m.empty() && m.dims == 2 && (type == CV_8UC1 || type == CV_16UC1 || type == CV_32FC1);
}

// Radial weighting of the centred spectrum, the same in every direction so that it cannot favour
// an angle: grow with the frequency, drop the few lowest rings (the window's own lobe) and the
// highest ones, where resampling and the pixel grid print their own axis-aligned pattern. One
// weight (CV_64F) per frequency of the S x S square, shared by both spectra.
cv::Mat radialWeights(int side)
{
    cv::Mat weights(side, side, CV_64F);
    const int h = side / 2;
    cv::parallel_for_(cv::Range(0, side), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y)
        {
            double* w = weights.ptr<double>(y);
            for (int x = 0; x < side; ++x)
            {
                const double r = std::hypot(x - h, y - h) / h;
                w[x] = (r < 0.06 || r > 0.6) ? 0.0 : r * (0.5 + 0.5 * std::cos(CV_PI * r / 0.6));
            }
        }
    });
    return weights;
}

// Centred log-magnitude spectrum of the windowed image in an S x S square, weighted by a
// high-pass so that the fine structure (which carries the orientation) dominates the broad
// low-frequency lobe (which carries none).
cv::Mat logPolarSpectrum(const cv::Mat& image, const cv::Mat& window, const cv::Mat& weights, int side)
{
    cv::Mat f = image - cv::mean(image)[0];
    f = f.mul(window);
    cv::Mat padded = cv::Mat::zeros(side, side, CV_32F);
    f.copyTo(padded(cv::Rect((side - f.cols) / 2, (side - f.rows) / 2, f.cols, f.rows)));
    cv::Mat spectrum;
    cv::dft(padded, spectrum, cv::DFT_COMPLEX_OUTPUT);
    cv::Mat planes[2];
    cv::split(spectrum, planes);
    cv::Mat magnitude;
    cv::magnitude(planes[0], planes[1], magnitude);
    magnitude += 1.0f;
    cv::log(magnitude, magnitude);

    // Move the zero frequency to the centre.
    const int h = side / 2;
    cv::Mat centred(side, side, CV_32F);
    magnitude(cv::Rect(0, 0, h, h)).copyTo(centred(cv::Rect(h, h, h, h)));
    magnitude(cv::Rect(h, h, h, h)).copyTo(centred(cv::Rect(0, 0, h, h)));
    magnitude(cv::Rect(h, 0, h, h)).copyTo(centred(cv::Rect(0, h, h, h)));
    magnitude(cv::Rect(0, h, h, h)).copyTo(centred(cv::Rect(h, 0, h, h)));
    for (int y = 0; y < side; ++y)
    {
        float* p = centred.ptr<float>(y);
        const double* w = weights.ptr<double>(y);
        for (int x = 0; x < side; ++x)
            p[x] = static_cast<float>(p[x] * w[x]);
    }
    cv::Mat polar;
    cv::warpPolar(centred, polar, cv::Size(h, kAngleBins), cv::Point2f(static_cast<float>(h), static_cast<float>(h)), h,
                  cv::INTER_LINEAR | cv::WARP_FILL_OUTLIERS | cv::WARP_POLAR_LOG);
    return polar;
}

// OpenCV's phase correlation applies the window in place when a size needs no padding, which
// would change the caller's images; it gets copies.
cv::Point2d phaseShift(const cv::Mat& a, const cv::Mat& b, const cv::Mat& window)
{
    return cv::phaseCorrelate(a.clone(), b.clone(), window);
}

cv::Mat similarity(double angle, double scale, const cv::Point2d& centre, const cv::Point2d& shift)
{
    // p -> s R (p + shift - c) + c
    const double c = scale * std::cos(angle);
    const double s = scale * std::sin(angle);
    const cv::Point2d v = shift - centre;
    cv::Mat m = (cv::Mat_<double>(2, 3) << c, -s, c * v.x - s * v.y + centre.x, s, c, s * v.x + c * v.y + centre.y);
    return m;
}

// Normalised correlation of the template with the image resampled through B, over the part of
// the template that the image covers; -1 when too little of it is covered to judge.
// Image and template CV_32F; `full` is an 8-bit image of the image's size, all 255.
double alignedCorrelation(const cv::Mat& image, const cv::Mat& templ, const cv::Mat& b, const cv::Mat& full)
{
    cv::Mat warped;
    cv::warpAffine(image, warped, b, templ.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, 0);
    cv::Mat cover;
    cv::warpAffine(full, cover, b, templ.size(), cv::INTER_NEAREST | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, 0);
    cv::erode(cover, cover, cv::Mat(), cv::Point(-1, -1), 2);
    const int covered = cv::countNonZero(cover);
    if (static_cast<size_t>(covered) < templ.total() / 4)
        return -1.0;
    cv::Scalar mw, sw, mt, st;
    cv::meanStdDev(warped, mw, sw, cover);
    cv::meanStdDev(templ, mt, st, cover);
    if (sw[0] <= 0.0 || st[0] <= 0.0)
        return -1.0;
    // The mean over the cover of the float products of the float differences from the means,
    // summed in doubles row by row: the values OpenCV's subtract, multiply and masked mean give,
    // without three temporary images.
    const float wm = static_cast<float>(mw[0]);
    const float tm = static_cast<float>(mt[0]);
    double sum = 0.0;
    for (int y = 0; y < warped.rows; ++y)
    {
        const float* w = warped.ptr<float>(y);
        const float* t = templ.ptr<float>(y);
        const uchar* c = cover.ptr<uchar>(y);
        for (int x = 0; x < warped.cols; ++x)
        {
            if (c[x])
            {
                const float product = (w[x] - wm) * (t[x] - tm);
                sum += static_cast<double>(product);
            }
        }
    }
    const double covariance = sum * (1.0 / static_cast<double>(covered));
    return covariance / (sw[0] * st[0]);
}

// The turn as the result reports it, in degrees; the climb starts its next round from it.
double reportedDegrees(double angle)
{
    return std::remainder(angle, 2.0 * CV_PI) * 180.0 / CV_PI;
}

// A candidate turn and scale, and what trying it gave. The outcome depends on the two values
// alone, so candidates are tried ahead of need on all cores and kept by their exact bits; the
// search then takes them in its own order and settles exactly as if it had tried them one by one.
struct Candidate
{
    double angle = 0.0;
    double scale = 1.0;
};

struct Outcome
{
    cv::Mat transform;
    double correlation = -2.0;
    std::exception_ptr error; // raised when the search takes this candidate, as trying it would have
};

using CandidateKey = std::pair<std::uint64_t, std::uint64_t>;

CandidateKey keyOf(const Candidate& c)
{
    CandidateKey k;
    std::memcpy(&k.first, &c.angle, sizeof(double));
    std::memcpy(&k.second, &c.scale, sizeof(double));
    return k;
}
} // namespace

ovRegStatus ovRigidPreAlign(const cv::Mat& image, const cv::Mat& templ, ovPreAlignment& result, bool allowScale)
{
    result = ovPreAlignment();
    if (!isSupported(image) || !isSupported(templ))
        return ovRegStatus::InvalidInput;
    if (image.size() != templ.size())
        return ovRegStatus::SizeMismatch;
    if (image.cols < 16 || image.rows < 16)
        return ovRegStatus::TooSmall;
    try
    {
        cv::Mat fi;
        cv::Mat ft;
        image.convertTo(fi, CV_32F);
        templ.convertTo(ft, CV_32F);
        if (!cv::checkRange(fi) || !cv::checkRange(ft))
            return ovRegStatus::InvalidInput;
        cv::Scalar mean;
        cv::Scalar deviation;
        cv::meanStdDev(fi, mean, deviation);
        const double di = deviation[0];
        cv::meanStdDev(ft, mean, deviation);
        if (!(di > 0.0) || !(deviation[0] > 0.0))
            return ovRegStatus::FlatImage;

        // A round window: a separable one would print its own axis-aligned cross on both
        // spectra and pull every estimate towards 0 degrees.
        cv::Mat window(fi.size(), CV_32F);
        {
            const double cx = (fi.cols - 1) / 2.0;
            const double cy = (fi.rows - 1) / 2.0;
            const double radius = std::min(fi.cols, fi.rows) / 2.0;
            cv::parallel_for_(cv::Range(0, fi.rows), [&](const cv::Range& rows) {
                for (int y = rows.start; y < rows.end; ++y)
                {
                    float* p = window.ptr<float>(y);
                    for (int x = 0; x < fi.cols; ++x)
                    {
                        const double r = std::hypot(x - cx, y - cy) / radius;
                        p[x] = r < 1.0 ? static_cast<float>(0.5 + 0.5 * std::cos(CV_PI * r)) : 0.0f;
                    }
                }
            });
        }
        cv::Mat shiftWindow;
        cv::createHanningWindow(shiftWindow, fi.size(), CV_32F);
        const int side = cv::getOptimalDFTSize((std::max(fi.cols, fi.rows) + 1) / 2 * 2) / 2 * 2;
        const cv::Mat weights = radialWeights(side);
        cv::Mat spectra[2];
        {
            const cv::Mat* sources[2] = {&fi, &ft};
            std::exception_ptr errors[2];
            cv::parallel_for_(cv::Range(0, 2), [&](const cv::Range& r) {
                for (int i = r.start; i < r.end; ++i)
                {
                    try
                    {
                        spectra[i] = logPolarSpectrum(*sources[i], window, weights, side);
                    }
                    catch (...)
                    {
                        errors[i] = std::current_exception();
                    }
                }
            });
            for (const std::exception_ptr& e : errors)
                if (e)
                    std::rethrow_exception(e);
        }
        const cv::Mat& polarImage = spectra[0];
        const cv::Mat& polarTempl = spectra[1];
        // Taper along the radius only: the angle axis is periodic.
        cv::Mat radial(1, polarImage.cols, CV_32F);
        for (int x = 0; x < radial.cols; ++x)
            radial.at<float>(x) = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * CV_PI * (x + 0.5) / radial.cols));
        cv::Mat polarWindow;
        cv::repeat(radial, polarImage.rows, 1, polarWindow);
        const cv::Point2d d = phaseShift(polarTempl, polarImage, polarWindow);

        // A turn of the image by theta turns its spectrum by theta; the spectrum of a real image
        // repeats every 180 degrees, so theta and theta + 180 both fit it.
        const double angle = d.y * 2.0 * CV_PI / kAngleBins;
        const double logBase = std::log(side / 2.0) / polarImage.cols;
        const double scaleEstimate = std::exp(-d.x * logBase);

        const cv::Point2d centre((fi.cols - 1) / 2.0, (fi.rows - 1) / 2.0);
        const cv::Mat full(fi.size(), CV_8U, cv::Scalar(255));
        auto evaluate = [&](const Candidate& c) {
            Outcome o;
            try
            {
                const cv::Mat guess = similarity(c.angle, c.scale, centre, cv::Point2d(0, 0));
                cv::Mat turned;
                cv::warpAffine(fi, turned, guess, fi.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                               cv::BORDER_CONSTANT, mean[0]);
                const cv::Point2d shift = phaseShift(ft, turned, shiftWindow);
                o.transform = similarity(c.angle, c.scale, centre, shift);
                o.correlation = alignedCorrelation(fi, ft, o.transform, full);
            }
            catch (...)
            {
                o.error = std::current_exception();
            }
            return o;
        };
        // Trying ahead only pays with more than one thread; alone it would only add work.
        const bool ahead = cv::getNumThreads() > 1;
        std::map<CandidateKey, Outcome> tried;
        auto prepare = [&](const std::vector<Candidate>& wanted) {
            std::vector<Candidate> todo;
            std::vector<CandidateKey> keys;
            for (const Candidate& c : wanted)
            {
                const CandidateKey k = keyOf(c);
                if (tried.count(k) == 0 && std::find(keys.begin(), keys.end(), k) == keys.end())
                {
                    todo.push_back(c);
                    keys.push_back(k);
                }
            }
            std::vector<Outcome> outcomes(todo.size());
            cv::parallel_for_(cv::Range(0, static_cast<int>(todo.size())), [&](const cv::Range& r) {
                for (int i = r.start; i < r.end; ++i)
                    outcomes[i] = evaluate(todo[i]);
            });
            for (size_t i = 0; i < todo.size(); ++i)
                tried.emplace(keys[i], std::move(outcomes[i]));
        };

        double best = -2.0;
        auto tryCandidate = [&](double a, double scale) {
            const Candidate c{a, scale};
            if (tried.count(keyOf(c)) == 0)
                prepare({c});
            const Outcome& o = tried.at(keyOf(c));
            if (o.error)
                std::rethrow_exception(o.error);
            if (o.correlation > best)
            {
                best = o.correlation;
                result.transform = o.transform.clone();
                result.angleDegrees = reportedDegrees(a);
                result.scale = scale;
                result.correlation = o.correlation;
            }
        };
        std::vector<double> scales = {1.0};
        if (allowScale && scaleEstimate > 0.8 && scaleEstimate < 1.25 && std::fabs(scaleEstimate - 1.0) > 0.005)
            scales.push_back(scaleEstimate);

        // Climb from the best candidate: a few degrees of error still correlate well on a small
        // image, and the scale estimate of the spectra is coarse.
        const double angleSteps[] = {4.0, 2.0, 1.0, 0.5, 0.25};
        const double scaleSteps[] = {0.04, 0.02, 0.01, 0.005, 0.0025};
        const int levels = 5;
        const int rounds = 4;
        // The candidates of one round of the climb around a result's turn (degrees) and scale.
        auto roundOf = [&](double degrees, double scale, int level) {
            std::vector<Candidate> cs;
            const double a = degrees * CV_PI / 180.0;
            const double da = angleSteps[level] * CV_PI / 180.0;
            cs.push_back({a - da, scale});
            cs.push_back({a + da, scale});
            if (allowScale)
            {
                if (scale - scaleSteps[level] > 0.8)
                    cs.push_back({a, scale - scaleSteps[level]});
                if (scale + scaleSteps[level] < 1.25)
                    cs.push_back({a, scale + scaleSteps[level]});
            }
            return cs;
        };
        // Adds the round that follows round `round` of `level` when the climb stands at the given
        // turn and scale: the same level when that round improved, otherwise the next level.
        auto addFollowing = [&](std::vector<Candidate>& wanted, double degrees, double scale, int level, int round,
                                bool improved) {
            int nextLevel = level;
            if (!improved || round + 1 >= rounds)
                nextLevel = level + 1;
            if (nextLevel >= levels)
                return;
            const std::vector<Candidate> next = roundOf(degrees, scale, nextLevel);
            wanted.insert(wanted.end(), next.begin(), next.end());
        };
        // A round's candidates and, ahead, those of the round after it whichever of them wins.
        auto ahead1 = [&](const std::vector<Candidate>& cs, double degrees, double scale, int level, int round) {
            std::vector<Candidate> wanted = cs;
            if (ahead)
            {
                addFollowing(wanted, degrees, scale, level, round, false);
                for (const Candidate& c : cs)
                    addFollowing(wanted, reportedDegrees(c.angle), c.scale, level, round, true);
            }
            return wanted;
        };

        std::vector<Candidate> initial;
        for (double turn : {0.0, CV_PI})
        {
            for (double scale : scales)
                initial.push_back({angle + turn, scale});
        }
        {
            std::vector<Candidate> wanted = initial;
            if (ahead)
            {
                for (const Candidate& c : initial)
                {
                    const std::vector<Candidate> first = roundOf(reportedDegrees(c.angle), c.scale, 0);
                    wanted.insert(wanted.end(), first.begin(), first.end());
                }
            }
            prepare(wanted);
        }
        for (const Candidate& c : initial)
            tryCandidate(c.angle, c.scale);
        // Boards are full of axis-aligned structure, and small images give the spectra little to
        // go on: when neither turn fits convincingly, sweep the circle and refine around the best.
        if (best < kConvincing)
        {
            const double coarse = 6.0 * CV_PI / 180.0;
            std::vector<Candidate> sweep;
            for (int k = 0; k < 60; ++k)
                sweep.push_back({k * coarse, 1.0});
            prepare(sweep);
            for (const Candidate& c : sweep)
                tryCandidate(c.angle, c.scale);
        }
        for (int level = 0; level < levels; ++level)
        {
            for (int round = 0; round < rounds; ++round)
            {
                const double before = best;
                const std::vector<Candidate> cs = roundOf(result.angleDegrees, result.scale, level);
                // A round tried ahead with the one before it goes on to the next without waiting
                // for another batch; only a round not tried yet starts one, with its followers.
                const bool ready =
                    std::all_of(cs.begin(), cs.end(), [&](const Candidate& c) { return tried.count(keyOf(c)) != 0; });
                if (!ready)
                    prepare(ahead1(cs, result.angleDegrees, result.scale, level, round));
                for (const Candidate& c : cs)
                    tryCandidate(c.angle, c.scale);
                if (!(best > before))
                    break;
            }
        }
        if (result.transform.empty() || best <= -1.0)
        {
            result = ovPreAlignment();
            return ovRegStatus::NoOverlap;
        }
        return ovRegStatus::Ok;
    }
    catch (const cv::Exception&)
    {
        result = ovPreAlignment();
        return ovRegStatus::InvalidInput;
    }
}

cv::Mat fftRegistration(const cv::Mat& a, const cv::Mat& b)
{
    // Callers follow it with a rigid registration, which cannot undo a scale: rotation and shift only.
    ovPreAlignment result;
    if (ovRigidPreAlign(a, b, result, false) != ovRegStatus::Ok)
        return cv::Mat();
    return result.transform;
}
