// The pedal fitter on the software rig's Quick capture, and one evaluation's pieces beside an
// outside reference, in the same run:
// - the whole fit of a simulated drive pedal at the budget the effects host uses (220 evaluations;
//   goal: about half a minute on 2 cores, the result step's promise);
// - one evaluation: the curve over the fitted sections and its cross-spectra with the hardware;
// - the cross-spectra of one evaluation against the same Welch sums done with FFTW's real
//   transforms (goal: at most twice FFTW's time): both signals transformed (CrossSpectra), and
//   as the search reckons it, the hardware's frames transformed once before the loop and only
//   the curve's output transformed per evaluation (ExplainedShare).
#include "bench/RuruvavOzed/BenchRate.h"
#include "RuruvavOzed/Capture/CapturePassage.h"
#include "RuruvavOzed/Fitting/CrossSpectra.h"
#include "RuruvavOzed/Fitting/ExplainedShare.h"
#include "RuruvavOzed/Fitting/PedalFitter.h"
#include "RuruvavOzed/Fitting/PedalModel.h"
#include "SimulatedPedal.h"
#include "SyntheticGuitar.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <numbers>

using namespace RuruvavOzed;

namespace {

using RuruvavOzedBench::rate;

struct Capture {
    std::vector<float> dry = OxbaneTestSupport::syntheticGuitar(CapturePassage::shortPassage(), rate);
    std::vector<float> wet;
    PedalFitter::Range fitted, held;
    Capture()
    {
        wet = dry;
        OxbaneTestSupport::SimulatedPedal pedal({}, rate);
        pedal.process(wet.data(), uint32_t(wet.size()));
        const CapturePassage& passage = CapturePassage::shortPassage();
        const auto at = [&](const char* name, bool end) {
            const auto bars = passage.barsOf(name);
            return passage.barStart(end ? bars->end : bars->start, rate);
        };
        fitted = {at("riff", false), at("notes", true)};
        held = {at("mutes", false), at("dynamics", true)};
    }
    std::span<const float> fittedDry() const { return std::span(dry).subspan(size_t(fitted.lower), size_t(fitted.upper - fitted.lower)); }
    std::span<const float> fittedWet() const { return std::span(wet).subspan(size_t(fitted.lower), size_t(fitted.upper - fitted.lower)); }
};

const Capture& capture()
{
    static const Capture c;
    return c;
}

void BM_QuickCaptureFit(benchmark::State& state)
{
    const Capture& c = capture();
    for (auto _ : state) {
        int tried = 0;
        const auto result = PedalFitter::fit(c.dry, c.wet, rate, c.fitted, c.held, int(state.range(0)),
                                             [&tried](const std::string& text) {
                                                 if (const auto at = text.find('('); text.starts_with("the tone"))
                                                     tried = std::atoi(text.c_str() + at + 1);
                                             });
        state.counters["error"] = result.profile.fit->error;
        state.counters["evaluations"] = tried;
    }
}
BENCHMARK(BM_QuickCaptureFit)->Arg(220)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_FitEvaluation(benchmark::State& state)
{
    const Capture& c = capture();
    PedalModel model(rate);
    std::vector<float> y;
    const auto profile = PedalFitter::profile({0, 0, 2, 0, 1, 0.3}, "", "", rate);
    for (auto _ : state) {
        model.set(profile, {}, false);
        model.curve(c.fittedDry(), y);
        benchmark::DoNotOptimize(CrossSpectra(y, c.fittedWet(), rate, 2048).explained());
    }
}
BENCHMARK(BM_FitEvaluation)->Unit(benchmark::kMillisecond);

// The curve of one evaluation with one stage (argument 1) or two (argument 2).
void BM_FitCurve(benchmark::State& state)
{
    const Capture& c = capture();
    PedalModel model(rate);
    std::vector<float> y;
    std::vector<double> x = {0, 0, 2, 0, 1, 0.3};
    if (state.range(0) == 2)
        x.insert(x.end(), {1, 2, 1, 0.3});
    model.set(PedalFitter::profile(x, "", "", rate), {}, false);
    for (auto _ : state) {
        model.curve(c.fittedDry(), y);
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_FitCurve)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FitCrossSpectra(benchmark::State& state)
{
    const Capture& c = capture();
    for (auto _ : state)
        benchmark::DoNotOptimize(CrossSpectra(c.fittedDry(), c.fittedWet(), rate, 2048).explained());
}
BENCHMARK(BM_FitCrossSpectra)->Unit(benchmark::kMillisecond);

// FFTW's real transform of one Hann-windowed frame of 2048 samples, in double precision.
struct WindowedFFTW {
    static constexpr size_t n = 2048, bins = n / 2 + 1;
    double* x = fftw_alloc_real(n);
    fftw_complex* X = fftw_alloc_complex(bins);
    fftw_plan plan = fftw_plan_dft_r2c_1d(int(n), x, X, FFTW_ESTIMATE);
    std::vector<double> window = std::vector<double>(n);

    WindowedFFTW()
    {
        for (size_t i = 0; i < n; ++i)
            window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n));
    }
    ~WindowedFFTW()
    {
        fftw_destroy_plan(plan);
        fftw_free(x);
        fftw_free(X);
    }
    WindowedFFTW(const WindowedFFTW&) = delete;
    WindowedFFTW& operator=(const WindowedFFTW&) = delete;

    // The frame of n samples from `from`; its bins are left in X.
    void operator()(const float* from)
    {
        for (size_t i = 0; i < n; ++i)
            x[i] = from[i] * window[i];
        fftw_execute(plan);
    }
};

// The same Welch sums: Hann-windowed frames of 2048 with half overlap, both signals transformed
// with FFTW's real transform, auto and cross spectra summed in double precision.
void BM_FitCrossSpectraFFTW(benchmark::State& state)
{
    const Capture& c = capture();
    constexpr size_t n = WindowedFFTW::n, bins = WindowedFFTW::bins;
    WindowedFFTW fx, fy;
    const fftw_complex* X = fx.X;
    const fftw_complex* Y = fy.X;
    const auto dry = c.fittedDry(), wet = c.fittedWet();
    for (auto _ : state) {
        std::vector<double> xx(bins), yy(bins), re(bins), im(bins);
        for (size_t s = 0; s + n <= dry.size(); s += n / 2) {
            fx(dry.data() + s);
            fy(wet.data() + s);
            for (size_t k = 0; k < bins; ++k) {
                xx[k] += X[k][0] * X[k][0] + X[k][1] * X[k][1];
                yy[k] += Y[k][0] * Y[k][0] + Y[k][1] * Y[k][1];
                re[k] += X[k][0] * Y[k][0] + X[k][1] * Y[k][1];
                im[k] += X[k][0] * Y[k][1] - X[k][1] * Y[k][0];
            }
        }
        benchmark::DoNotOptimize(re.data());
    }
}
BENCHMARK(BM_FitCrossSpectraFFTW)->Unit(benchmark::kMillisecond);

void BM_FitExplainedShare(benchmark::State& state)
{
    const Capture& c = capture();
    ExplainedShare share(c.fittedWet(), 2048);
    for (auto _ : state)
        benchmark::DoNotOptimize(share.share(c.fittedDry()));
}
BENCHMARK(BM_FitExplainedShare)->Unit(benchmark::kMillisecond);

// The same share with FFTW: the hardware's frames transformed before the loop, one real transform
// of the curve's output per frame inside it.
void BM_FitExplainedShareFFTW(benchmark::State& state)
{
    const Capture& c = capture();
    constexpr size_t n = WindowedFFTW::n, bins = WindowedFFTW::bins;
    WindowedFFTW fft;
    const fftw_complex* X = fft.X;
    const auto dry = c.fittedDry(), wet = c.fittedWet();
    const size_t frames = dry.size() < n ? 0 : (dry.size() - n) / (n / 2) + 1;
    std::vector<double> yRe(frames * bins), yIm(frames * bins);
    double power = 0;
    for (size_t f = 0; f < frames; ++f) {
        fft(wet.data() + f * n / 2);
        for (size_t k = 0; k < bins; ++k) {
            yRe[f * bins + k] = X[k][0];
            yIm[f * bins + k] = X[k][1];
            if (k > 0)
                power += X[k][0] * X[k][0] + X[k][1] * X[k][1];
        }
    }
    for (auto _ : state) {
        std::vector<double> xx(bins), re(bins), im(bins);
        for (size_t f = 0; f < frames; ++f) {
            fft(dry.data() + f * n / 2);
            const double* yr = yRe.data() + f * bins;
            const double* yi = yIm.data() + f * bins;
            for (size_t k = 0; k < bins; ++k) {
                xx[k] += X[k][0] * X[k][0] + X[k][1] * X[k][1];
                re[k] += X[k][0] * yr[k] + X[k][1] * yi[k];
                im[k] += X[k][0] * yi[k] - X[k][1] * yr[k];
            }
        }
        double linear = 0;
        for (size_t k = 1; k < bins; ++k)
            if (xx[k] > 0)
                linear += (re[k] * re[k] + im[k] * im[k]) / xx[k];
        benchmark::DoNotOptimize(linear / power);
    }
}
BENCHMARK(BM_FitExplainedShareFFTW)->Unit(benchmark::kMillisecond);

} // namespace
