/*
 * Fits a pedal model to a recording by search, then solves for a tone filter and measures the
 * result. The folder version of fit() chooses and checks the files and passes their samples to the
 * span version. There minimise() moves a plain parameter vector, profile() decodes it into bounded
 * settings, and Objective scores the curve those settings make. Once the curve is settled, tone()
 * derives the filter after it, and the finished model is rendered and compared on sections the
 * search did not score. sweepCheck() compares it with measured sweeps when a matching analysis
 * exists.
 */
#include "RuruvavOzed/Fitting/PedalFitter.h"

#include "RuruvavOzed/Capture/CaptureAnalyzer.h"
#include "RuruvavOzed/Capture/CaptureChecker.h"
#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Capture/CaptureState.h"
#include "RuruvavOzed/Fitting/CrossSpectra.h"
#include "RuruvavOzed/Fitting/ExplainedShare.h"
#include "RuruvavOzed/Fitting/PedalDSP.h"
#include "RuruvavOzed/Fitting/PedalFFT.h"
#include "RuruvavOzed/Fitting/PedalModel.h"
#include "TrackerEngine/engine/te_beat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <limits>
#include <numbers>
#include <numeric>

namespace RuruvavOzed::PedalFitter {

namespace {

// Shared by the search's frames and by tone(), so the filter is solved at the frequency resolution
// the curve was scored with.
constexpr int spectrumSize = 2048;

// Patterns with a single number work too, since printf-style functions ignore surplus arguments.
// Longer text is cut at 159 characters.
std::string format(const char* pattern, double a, double b = 0)
{
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// Unlike std::clamp, this stays defined when lower exceeds upper, giving upper; profile() can ask
// for that at very low sample rates, where its top frequency falls below 300.
double bounded(double value, double lower, double upper)
{
    return std::min(std::max(value, lower), upper);
}

// The range must lie inside the samples with lower <= upper; sectionRange() limits its ranges to
// the sample count for this.
std::span<const float> slice(std::span<const float> samples, Range range)
{
    return samples.subspan(size_t(range.lower), size_t(range.upper - range.lower));
}

// The relative energy of what the model misses on a range, summed in single precision.
double missedEnergy(std::span<const float> wet, std::span<const float> rendered, Range range)
{
    float missed = 0, total = 0;
    for (int64_t i = range.lower; i < range.upper; ++i) {
        const float d = wet[size_t(i)] - rendered[size_t(i)];
        missed += d * d;
        total += wet[size_t(i)] * wet[size_t(i)];
    }
    // 0 is a perfect match and 1 is what a silent rendering would score; a silent recording also
    // reports 1 instead of dividing by zero.
    return total > 0 ? double(missed / total) : 1.0;
}

// Third-octave long-term spectrum in dB on the band grid.
std::vector<double> ltas(std::span<const float> samples, int rate, std::span<const double> grid)
{
    // The signal is paired with itself, so xx is its own power. It is a sum over frames, not a
    // mean, so these levels are comparable only between signals of equal length.
    const CrossSpectra power(samples, samples, rate, 4096);
    auto bands = PedalDSP::smooth(power.xx, power.binHz(), grid, 1.0 / 3.0);
    for (auto& b : bands)
        b = PedalDSP::dbPower(b);
    return bands;
}

double bandError(std::span<const float> wet, std::span<const float> rendered, int rate)
{
    const auto grid = PedalDSP::logGrid(63, 8000, 3);
    const auto h = ltas(wet, rate, grid);
    const auto m = ltas(rendered, rate, grid);
    if (h.empty())
        return 0;
    // Bands 30 dB or more below the loudest hardware band are ignored: with a maximum of -20 dB, a
    // band at -50 dB no longer counts. This keeps near-silent bands from dominating the error.
    const double floor = *std::max_element(h.begin(), h.end()) - 30;
    double sum = 0;
    int count = 0;
    for (size_t i = 0; i < h.size(); ++i)
        if (h[i] > floor) {
            sum += (m[i] - h[i]) * (m[i] - h[i]);
            ++count;
        }
    return count ? std::sqrt(sum / count) : 0;
}

double percentileLevel(std::span<const float> samples, int rate)
{
    // 20 ms windows every 10 ms, 960 and 480 samples at 48 kHz. The 95th percentile follows the
    // loud playing without hanging on a single peak.
    return PedalDSP::percentile(PedalDSP::levels(samples, rate / 50, rate / 100), 0.95);
}

// The section ranges of the passage the fit learns on and is judged on.
Range sectionRange(const CapturePassage& passage, std::initializer_list<const char*> names, int rate, int64_t n)
{
    // The result runs from the earliest start to the latest end of the named sections, including
    // whatever lies between them. Missing sections are skipped, and if none is present the whole
    // passage is used.
    std::optional<int> first, last;
    for (const char* name : names)
        if (const auto bars = passage.barsOf(name)) {
            first = std::min(first.value_or(bars->start), bars->start);
            last = std::max(last.value_or(bars->end), bars->end);
        }
    const auto at = [&](int bar) {
        return te_beat_start(int64_t(bar) * passage.numerator, passage.denominator, double(rate), passage.bpm);
    };
    const int64_t start = at(first.value_or(0));
    const int64_t end = at(last.value_or(passage.bars()));
    // A recording that ends before the sections do gives a shortened or empty range instead of one
    // past its end.
    return {std::min(start, n), std::min(end, n)};
}

// 1 - the share of the hardware's power over the fitted range that a linear filter of the curve's
// output explains. Every evaluation renders the whole fitted range, so the frames are summed in
// two halves on two threads, each half with its own model. The second half's curve starts half a
// second before its first frame, from a cleared kernel: by that frame the filters have settled to
// well below single precision, so the value does not depend on the split beyond rounding. The
// split is the same on every machine, so a fit gives the same result wherever it runs.
class Objective {
public:
    // The two halves run at the same time, so each has a model, an output buffer and a Part of its
    // own; share_ is only read by then. share_ must stay declared before parts_, which is built
    // from it.
    Objective(std::span<const float> dry, std::span<const float> wet, int rate)
        : dry_(dry), share_(wet, spectrumSize), rate_(rate), first_(rate), second_(rate),
          parts_{share_.part(), share_.part()}
    {
    }

    double operator()(const PedalProfile& p)
    {
        const std::size_t frames = share_.frames();
        if (frames == 0)
            return 1; // shorter than one frame: nothing to explain
        // Below 8 frames everything stays on the calling thread; 100 frames split into 0-49 and
        // 50-99.
        const std::size_t split = frames >= 8 ? frames / 2 : frames;
        std::future<void> later;
        if (split < frames)
            later = std::async(std::launch::async, [this, &p, split, frames] {
                // With split = 50 and a hop of 1024 the half starts at sample 51200. At 48 kHz the
                // curve begins 24000 samples earlier, at 27200, and dropping those from y2_ lines
                // sample 0 up with frame 50, as sum() requires. The minimum keeps the run-in from
                // reaching before the recording.
                const std::size_t start = split * share_.hop();
                const std::size_t preroll = std::min(start, std::size_t(rate_ / 2));
                second_.set(p, PedalTurn{}, false);
                second_.curve(dry_.subspan(start - preroll, preroll + share_.span(split, frames)), y2_);
                share_.sum(parts_[1], std::span<const float>(y2_).subspan(preroll), split, frames);
            });
        first_.set(p, PedalTurn{}, false);
        first_.curve(dry_.first(share_.span(0, split)), y1_);
        share_.sum(parts_[0], y1_, 0, split);
        // No task was started, so the first Part already holds the whole range.
        if (!later.valid()) {
            const ExplainedShare::Part* one[] = {&parts_[0]};
            return 1 - share_.share(one);
        }
        // Waits for the second half before its Part is read, and rethrows what it threw. If the
        // first half throws instead, the future's destructor waits, so the captured p stays valid.
        later.get();
        const ExplainedShare::Part* both[] = {&parts_[0], &parts_[1]};
        return 1 - share_.share(both);
    }

private:
    std::span<const float> dry_;
    ExplainedShare share_;
    int rate_;
    PedalModel first_, second_;
    std::vector<float> y1_, y2_;
    ExplainedShare::Part parts_[2];
};

// First offsets of the search in the units of x, in the order profile() reads them: 1.0 on a
// frequency is an octave, 0.6 on the drive is 6 dB. The asymmetry step is negative because its
// start, 1, is the upper bound; a step upwards would be clamped away and leave that direction
// unexplored.
const std::vector<double> stageOneSteps = {1.0, 1.0, 0.6, 0.25, -0.3, 0.3};
const std::vector<double> stageOneFineSteps = {0.5, 0.5, 0.3, 0.15, -0.15, 0.2};
const std::vector<double> stageTwoSteps = {0.5, 0.5, 0.4, 0.15, -0.15, 0.2, 1.0, -1.0, 0.5, 0.3};
const std::vector<double> stageTwoFineSteps = {0.3, 0.3, 0.2, 0.1, -0.1, 0.15, 0.5, -0.5, 0.3, 0.2};

} // namespace

// Decodes the search's unbounded vector. Bounding happens here, so minimise() can step anywhere
// and still get a usable profile; beyond a bound the score simply stops changing with that value.
// Frequencies are in octaves and drives in tens of dB, which gives the parameters steps of similar
// weight.
PedalProfile profile(const std::vector<double>& x, const std::string& id, const std::string& name, int rate)
{
    PedalProfile p;
    p.version = 1;
    p.id = id;
    p.name = name;
    p.rate = rate;
    // Keeps the low-pass corners under half the sample rate: 21600 Hz at 48 kHz.
    const double top = 0.45 * double(rate);
    const auto at = [&x](size_t i) { return i < x.size() ? x[i] : 0.0; };
    // x[0] = 0 means 100 Hz, 1 means 200 Hz and -1 means 50 Hz. Entries absent from x read as 0.
    p.preHighPassHz = bounded(100 * std::exp2(at(0)), 5, 3000);
    p.preLowPassHz = bounded(5000 * std::exp2(at(1)), 300, top);
    p.driveDB = bounded(10 * at(2), -20, 90);
    p.bias = bounded(at(3), -1.5, 1.5);
    p.asymmetry = bounded(at(4), 0.08, 1);
    p.hardness = bounded(at(5), 0, 1);
    // The vector's length selects the model: 6 values describe one stage, 10 add a second.
    if (x.size() >= 10) {
        PedalProfile::SecondStage s;
        s.highPassHz = bounded(100 * std::exp2(x[6]), 5, 3000);
        s.lowPassHz = bounded(5000 * std::exp2(x[7]), 300, top);
        s.driveDB = bounded(10 * x[8], -20, 60);
        s.hardness = bounded(x[9], 0, 1);
        p.second = s;
    }
    return p;
}

// Nelder-Mead downhill simplex: n + 1 points in n dimensions, the worst being replaced by a better
// one on the line through the others' centre. It needs no derivatives, which suits an objective
// that renders audio. `step` must have at least as many entries as `start`.
Minimum minimise(std::vector<double> start, const std::vector<double>& step, int evaluations,
                 const std::function<double(const std::vector<double>&)>& objective)
{
    struct Vertex {
        std::vector<double> x;
        double value;
    };
    const size_t n = start.size();
    std::vector<Vertex> simplex;
    simplex.reserve(n + 1);
    simplex.push_back({start, objective(start)});
    for (size_t i = 0; i < n; ++i) {
        auto x = start;
        x[i] += step[i];
        simplex.push_back({x, objective(x)});
    }
    // Counts objective calls, n + 1 of them already spent. The budget is checked between moves, so
    // a final shrink can overrun it by up to n + 1 calls.
    int k = int(n) + 1;
    while (k < evaluations) {
        // The moves below rely on this order: best first, worst last. A stable sort keeps ties in
        // place, so equal inputs repeat the same search.
        std::stable_sort(simplex.begin(), simplex.end(), [](const Vertex& a, const Vertex& b) { return a.value < b.value; });
        const Vertex& best = simplex.front();
        Vertex& worst = simplex.back();
        // The points agree to within 1e-5; for the share objective that is a thousandth of a
        // percent.
        if (worst.value - best.value < 1e-5)
            break;
        std::vector<double> c(n, 0.0);
        // The centre of the points without the worst, which sits at index n.
        for (size_t v = 0; v < n; ++v)
            for (size_t i = 0; i < n; ++i)
                c[i] += simplex[v].x[i] / double(n);
        // t = 1 is the worst point and t = 0 the centre; negative t lies on the far side. With
        // centre 2 and worst 5, t = -1 gives -1, -2 gives -4, 0.5 gives 3.5 and -0.5 gives 0.5.
        const auto point = [&](double t) {
            std::vector<double> p(n);
            for (size_t i = 0; i < n; ++i)
                p[i] = c[i] + t * (worst.x[i] - c[i]);
            return p;
        };
        Vertex r{point(-1), 0};
        r.value = objective(r.x);
        // A new best suggests going twice as far the same way; the farther point is kept only if
        // it improves on the reflection.
        if (r.value < best.value) {
            Vertex e{point(-2), 0};
            e.value = objective(e.x);
            worst = e.value < r.value ? std::move(e) : std::move(r);
            k += 2;
        } else if (r.value < simplex[simplex.size() - 2].value) {
            worst = std::move(r);
            k += 1;
        } else {
            // Reflection did not help enough, so try half the distance: beyond the centre if the
            // reflection at least beat the worst point, otherwise on the worst point's own side.
            Vertex q{point(r.value < worst.value ? -0.5 : 0.5), 0};
            q.value = objective(q.x);
            if (q.value < worst.value && q.value < r.value) {
                worst = std::move(q);
                k += 2;
            } else {
                // Nothing on the line helped, so the points move halfway towards the best, which
                // stays put and needs no new evaluation. Together with r and q this costs n + 2
                // calls.
                for (size_t v = 1; v < simplex.size(); ++v) {
                    for (size_t i = 0; i < n; ++i)
                        simplex[v].x[i] = simplex[0].x[i] + 0.5 * (simplex[v].x[i] - simplex[0].x[i]);
                    simplex[v].value = objective(simplex[v].x);
                }
                k += int(n) + 2;
            }
        }
    }
    // The last move may have placed a new best anywhere, and the points are not sorted again after
    // the loop.
    size_t lowest = 0;
    for (size_t v = 1; v < simplex.size(); ++v)
        if (simplex[v].value < simplex[lowest].value)
            lowest = v;
    return {simplex[lowest].x, simplex[lowest].value};
}

// Least-squares linear filter from `from` to `to`: cross-spectrum over input power per bin,
// brought back to time, shifted by postDelay and windowed down to `taps` values. A silent `from`
// gives a single unit tap, which passes the signal through.
std::vector<float> tone(std::span<const float> from, std::span<const float> to, int rate, int taps)
{
    const CrossSpectra cs(from, to, rate, spectrumSize);
    const double m = cs.xx.empty() ? 0 : *std::max_element(cs.xx.begin(), cs.xx.end());
    if (!(m > 0))
        return {1.0f};
    const size_t half = spectrumSize / 2;
    std::vector<double> re(spectrumSize, 0.0), im(spectrumSize, 0.0);
    for (size_t k = 0; k <= half; ++k) {
        // The small addition, 70 dB below the strongest bin, limits the gain where the input has
        // next to no power and the quotient would be noise.
        const double d = cs.xx[k] + 1e-7 * m;
        re[k] = cs.xyRe[k] / d;
        im[k] = cs.xyIm[k] / d;
    }
    // Mirrored conjugates make the inverse transform real. Bins 0 and half have no partner and are
    // left alone.
    for (size_t k = 1; k < half; ++k) {
        re[spectrumSize - k] = re[k];
        im[spectrumSize - k] = -im[k];
    }
    const auto h = PedalFFT(spectrumSize).inverse(std::move(re), std::move(im));
    // The last quarter fades out and the first 16 taps fade in (tap 0 is 0, tap 8 is one half), so
    // cutting the response short leaves no hard edges.
    const int fadeOut = taps / 4;
    std::vector<float> out(size_t(std::max(taps, 0)));
    for (int j = 0; j < taps; ++j) {
        double window = 1;
        if (j >= taps - fadeOut)
            window = 0.5 + 0.5 * std::cos(std::numbers::pi * double(j - (taps - fadeOut)) / double(fadeOut));
        else if (j <= 15)
            window = 0.5 - 0.5 * std::cos(std::numbers::pi * double(j) / 16.0);
        // The response is circular, so times before zero sit at its end: index -7 wraps to 2041.
        // The second addition and modulo are needed because % keeps the sign in C++.
        const int index = ((j - postDelay) % spectrumSize + spectrumSize) % spectrumSize;
        out[size_t(j)] = float(h[size_t(index)] * window);
    }
    return out;
}

// Runs in a fixed order: a coarse grid, a one-stage search, a two-stage search, the choice between
// them, the tone filter, then the measurements. `fitted` alone drives the search and the filter;
// `held` is used for the error figures.
Result fit(std::span<const float> dry, std::span<const float> wet, int rate, Range fitted, Range held, int evaluations,
           const Progress& progress, const Stop& stop)
{
    // Takes a function making the text, so no text is built when nobody listens.
    const auto say = [&progress](const auto& make) {
        if (progress)
            progress(make());
    };
    PedalModel model(rate);
    const auto dryFitted = slice(dry, fitted);
    const auto wetFitted = slice(wet, fitted);
    int count = 0;
    const PedalTurn neutral;
    Objective objective(dryFitted, wetFitted, rate);
    // The searches and grids all score through here, so a stop request is noticed before the next
    // evaluation and the exception unwinds through minimise().
    const auto miss = [&](const std::vector<double>& x) {
        if (stop && stop())
            throw PedalFitStopped();
        ++count;
        return objective(profile(x, "", "", rate));
    };

    say([] { return std::string("looking for the drive"); });
    std::vector<double> kept;
    double keptValue = std::numeric_limits<double>::infinity();
    // The simplex search is local and would settle near a poor start, so 16 settings are tried
    // first: drives of 0 to 70 dB, each with and without bias.
    for (int g = 0; g < 8; ++g)
        for (double bias : {0.0, 0.4}) {
            std::vector<double> x = {0, 0, double(g), bias, 1, 0.3};
            const double v = miss(x);
            // The empty check guarantees a starting point even if the first score is not a number.
            if (kept.empty() || v < keptValue) {
                kept = x;
                keptValue = v;
            }
        }
    say([&] { return format("searching from %.0f dB of drive (%.1f%% explained)", 10 * kept[2], 100 * (1 - keptValue)); });

    auto a = minimise(kept, stageOneSteps, evaluations, miss);
    // Restarting with a smaller, fresh simplex lets the search move on if the first one collapsed
    // early.
    a = minimise(a.x, stageOneFineSteps, evaluations / 2, miss);
    say([&] { return format("one stage explains %.1f%%; trying a second", 100 * (1 - a.value)); });

    std::vector<double> two = a.x;
    two.insert(two.end(), {0, 2, 1, 0.3});
    double twoValue = std::numeric_limits<double>::infinity();
    // Another 16 starts: second-stage drives of 0 to 30 dB, its high-pass at 25 or 200 Hz, and the
    // first drive as found or 15 dB lower, since two stages can share the distortion. The vector
    // above remains the start if no score is finite.
    for (int x8 = 0; x8 < 4; ++x8)
        for (double x6 : {-2.0, 1.0})
            for (double drive : {a.x[2], a.x[2] - 1.5}) {
                auto x = a.x;
                x[2] = drive;
                x.insert(x.end(), {x6, 2, double(x8), 0.3});
                const double v = miss(x);
                if (v < twoValue) {
                    two = x;
                    twoValue = v;
                }
            }
    auto b = minimise(two, stageTwoSteps, 2 * evaluations, miss);
    b = minimise(b.x, stageTwoFineSteps, evaluations, miss);
    // The second stage must explain over half a percentage point more to be worth having: against
    // 0.080 for one stage, 0.076 keeps one stage and 0.070 takes two.
    const Minimum& chosen = b.value < a.value - 0.005 ? b : a;

    PedalProfile p = profile(chosen.x, "pedal", "Pedal", rate);
    say([&] { return "the tone after the curve (" + std::to_string(count) + " settings tried)"; });
    // The filter is solved from the curve's output to the hardware, so the curve has to be
    // rendered first. The model is set again once post and postDelay are in the profile, before
    // the full rendering.
    model.set(p, neutral, false);
    p.post = tone(model.curve(dryFitted), wetFitted, rate, postTaps);
    p.postDelay = postDelay;
    model.set(p, neutral, true);

    Result result;
    // The whole take is rendered, not just the fitted range, because the held range is measured
    // from the same output.
    result.rendered = model.render(dry);
    result.hardware.assign(wet.begin(), wet.end());

    PedalProfile::Fit record;
    // The explained share belongs to the curve with its ideal linear filter, as searched; the
    // errors below belong to the finished model with its finite taps.
    record.explained = 1 - chosen.value;
    record.fittedError = missedEnergy(wet, result.rendered, fitted);
    record.error = missedEnergy(wet, result.rendered, held);
    const auto wetHeld = slice(wet, held);
    const auto renderedHeld = slice(result.rendered, held);
    record.bandErrorDB = bandError(wetHeld, renderedHeld, rate);
    // Positive when the model is louder than the hardware.
    record.levelErrorDB = PedalDSP::db(PedalDSP::rms(renderedHeld)) - PedalDSP::db(PedalDSP::rms(wetHeld));
    record.date = CaptureState::now();
    p.fit = record;
    p.dryLevelDBFS = percentileLevel(dry, rate);
    p.wetLevelDBFS = percentileLevel(wet, rate);
    result.profile = std::move(p);
    return result;
}

namespace {

void refuseDamaged(const CaptureFolder& folder, const CaptureState& state, const CaptureRun& run,
                   const std::optional<std::string>& keeperFile)
{
    // Problems from both files are gathered before throwing, so one report names them together.
    std::vector<CaptureProblem> damaged;
    std::vector<std::filesystem::path> fitted{folder.reampURL(run.name, state)};
    if (keeperFile)
        fitted.push_back(folder.url(*keeperFile));
    for (const std::filesystem::path& wav : fitted) {
        std::error_code error;
        if (!std::filesystem::exists(wav, error))
            continue; // named as missing below
        for (CaptureProblem& problem : CaptureChecker::checkFile(folder, wav, state.chain.sampleRate))
            damaged.push_back(std::move(problem));
    }
    if (!damaged.empty())
        throw CaptureAnalysisError::problems(damaged);
}

} // namespace

Result fit(const CaptureFolder& folder, const std::optional<std::string>& runName, int evaluations,
           const Progress& progress, const Stop& stop)
{
    const auto state = CaptureState::load(folder);
    if (!state)
        throw CaptureAnalysisError::noReadableState(folder);
    const CapturePlan plan = state->plan();
    std::optional<CaptureRun> run = runName ? plan.run(*runName) : std::nullopt;
    // A run counts as recorded when it is a point run and its mark in the state carries a date.
    const auto recorded = [&state](const CaptureRun& r) {
        const auto mark = state->runs.find(r.name);
        return r.kind == CaptureRun::Kind::point && mark != state->runs.end() && !mark->second.date.empty();
    };
    // The analyser's choice first, so the report and the model describe the same knobs.
    for (bool withSignals : {true, false})
        for (const CaptureRun& r : plan.runs)
            if (!run && recorded(r) && (r.playsSignals || !withSignals))
                run = r;
    if (!run)
        throw CaptureAnalysisError::noRun();

    const auto keeper = state->keeper();
    // A run or dry take that is not what was recorded (cut short, changed, without its manifest)
    // would be fitted as if it were: the checker's word on those files comes first.
    refuseDamaged(folder, *state, *run, keeper ? std::optional(keeper->file) : std::nullopt);
    // Having no keeper and failing to read its file both end in the same error below.
    const auto dry = keeper ? CaptureAnalyzer::read(folder.url(keeper->file)) : std::nullopt;
    if (!dry)
        throw PedalFitError("dry take");
    const auto wet = CaptureAnalyzer::read(folder.reampURL(run->name, *state));
    if (!wet)
        throw PedalFitError("recording of " + run->name);

    // The two recordings may differ in length; cutting both to the shorter keeps sample i of one
    // beside sample i of the other.
    const size_t n = std::min(dry->size(), wet->size());
    const std::span<const float> dryCut(dry->data(), n), wetCut(wet->data(), n);
    const int rate = state->chain.sampleRate;
    const CapturePassage& passage = plan.passage;
    // Steady playing teaches the model; mutes, the volume sweep and the dynamics are kept back to
    // judge it on material with different levels.
    const Range fitted = sectionRange(passage, {"riff", "chords", "notes"}, rate, int64_t(n));
    const Range held = sectionRange(passage, {"mutes", "vsweep", "dynamics"}, rate, int64_t(n));

    Result result = fit(dryCut, wetCut, rate, fitted, held, evaluations, progress, stop);
    PedalProfile& p = result.profile;
    const CapturePedal& pedal = state->pedal;
    p.id = pedal.id;
    p.name = pedal.name;
    p.source = pedal.id;
    p.run = run->name;
    p.settings = pedal.settings(run->settings);
    p.mode = pedal.mode == CaptureMode::direct ? "direct" : "reamp-box";

    // An analysis of another run would describe other knob settings, so its sweeps are not
    // compared and the sweep errors stay unset. p.fit was filled in by the call above.
    if (const auto analysis = CaptureAnalyzer::load(folder); analysis && analysis->run == run->name) {
        if (progress)
            progress("the model against the hardware on the sweeps");
        p.fit->sweepErrorDB = sweepCheck(p, *analysis);
    }
    return result;
}

// Plays the capture's sweep signals through the finished model and returns, per level, the RMS
// difference in dB from the measured fundamental between 80 and 5000 Hz. Levels the analysis lacks
// have no entry, so the result can be shorter than the list of sweep levels.
std::vector<double> sweepCheck(const PedalProfile& profile, const PedalAnalysis& analysis)
{
    std::vector<size_t> band;
    for (size_t i = 0; i < analysis.frequencies.size(); ++i)
        if (analysis.frequencies[i] >= 80 && analysis.frequencies[i] <= 5000)
            band.push_back(i);
    // `sweep` points into the caller's analysis, which outlives the tasks because this function
    // waits for them.
    struct Level {
        CaptureSignal signal;
        double level;
        const PedalAnalysis::Sweep* sweep;
    };
    std::vector<Level> found;
    for (const auto& [signal, level] : CaptureAnalyzer::sweepLevels) {
        const auto sweep = std::find_if(analysis.sweeps.begin(), analysis.sweeps.end(),
                                        [level = level](const PedalAnalysis::Sweep& s) { return s.levelDBFS == level; });
        if (sweep != analysis.sweeps.end())
            found.push_back({signal, level, &*sweep});
    }
    // Each level with a model of its own; two levels at a time, as the fit's search runs on two
    // threads (each level holds a long transform in memory).
    std::vector<double> errors(found.size());
    // Each call writes its own element of the presized errors, so two can run together without a
    // lock.
    const auto check = [&](size_t at) {
        const Level& l = found[at];
        PedalModel model(analysis.rate);
        model.set(profile, PedalTurn{}, true);
        const auto played = make(l.signal, analysis.rate);
        const auto out = model.render(played);
        const auto response = CaptureAnalyzer::sweepResponse(played, out, analysis.rate, seconds(l.signal), 20, 20000,
                                                             analysis.frequencies);
        double sum = 0;
        for (size_t i : band) {
            const double fundamental = i < l.sweep->fundamentalDBFS.size() ? l.sweep->fundamentalDBFS[i] : 0;
            // Sweep level plus the model's gain is its output level: -20 dBFS with a gain of 2 is
            // about -14 dBFS, and against a measured -15 dBFS the difference is about 1 dB.
            const double d = l.level + PedalDSP::db(response.gain[i]) - fundamental;
            sum += d * d;
        }
        errors[at] = band.empty() ? 0 : std::sqrt(sum / double(band.size()));
    };
    // The second of each pair runs on another thread and is waited for before the next pair
    // starts; with an odd count the last level runs alone. get() also passes on an exception from
    // that thread.
    for (size_t at = 0; at < found.size(); at += 2) {
        std::future<void> other;
        if (at + 1 < found.size())
            other = std::async(std::launch::async, check, at + 1);
        check(at);
        if (other.valid())
            other.get();
    }
    return errors;
}

} // namespace RuruvavOzed::PedalFitter
