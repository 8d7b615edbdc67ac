// The capture analysis beside outside references, in the same run:
// - the sweep response of a 30 s sweep at 48 kHz against the same deconvolution done with FFTW
//   (goal: at most twice FFTW's time);
// - the capture checker on a finished Quick capture folder against sha256sum of its WAV files
//   (goal: at most 1.2 times sha256sum's time).
#include "bench/RuruvavOzed/BenchRate.h"
#include "RuruvavOzed/Capture/CaptureChecker.h"
#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Capture/CaptureManifest.h"
#include "RuruvavOzed/Capture/CaptureSignal.h"
#include "RuruvavOzed/Capture/CaptureState.h"
#include "RuruvavOzed/Capture/SweepResponse.h"
#include "RuruvavOzed/Fitting/PedalDSP.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <unistd.h>

using namespace RuruvavOzed;

namespace {

using RuruvavOzedBench::rate;

struct Sweep {
    std::vector<float> played = make(CaptureSignal::sweep20, rate);
    std::vector<float> recorded;
    std::vector<double> grid = PedalDSP::logGrid(40, 12000, 6);
    Sweep()
    {
        recorded = played;
        for (float& x : recorded)
            x = std::tanh(3 * x);
    }
};

const Sweep& sweep()
{
    static const Sweep s;
    return s;
}

void BM_SweepResponse(benchmark::State& state)
{
    const Sweep& s = sweep();
    for (auto _ : state)
        benchmark::DoNotOptimize(CaptureAnalyzer::sweepResponse(s.played, s.recorded, rate, 30, 20, 20000, s.grid));
}

// The same steps with FFTW's real transforms: two forward transforms and one inverse of 2^21
// points, then seven windowed spectra of 32768 points read in sixth-octave bands.
void BM_SweepDeconvolutionFFTW(benchmark::State& state)
{
    const Sweep& s = sweep();
    std::size_t n = 2;
    while (n < s.played.size() + 10 * rate)
        n *= 2;
    const std::size_t bins = n / 2 + 1;
    double* x = fftw_alloc_real(n);
    double* y = fftw_alloc_real(n);
    fftw_complex* X = fftw_alloc_complex(bins);
    fftw_complex* Y = fftw_alloc_complex(bins);
    constexpr std::size_t w = 32768;
    double* win = fftw_alloc_real(w);
    fftw_complex* W = fftw_alloc_complex(w / 2 + 1);
    for (auto _ : state) {
        const fftw_plan fx = fftw_plan_dft_r2c_1d(int(n), x, X, FFTW_ESTIMATE);
        const fftw_plan fy = fftw_plan_dft_r2c_1d(int(n), y, Y, FFTW_ESTIMATE);
        const fftw_plan back = fftw_plan_dft_c2r_1d(int(n), Y, y, FFTW_ESTIMATE);
        const fftw_plan fw = fftw_plan_dft_r2c_1d(int(w), win, W, FFTW_ESTIMATE);
        std::fill(x, x + n, 0.0);
        std::fill(y, y + n, 0.0);
        std::copy(s.played.begin(), s.played.end(), x);
        std::copy(s.recorded.begin(), s.recorded.end(), y);
        fftw_execute(fx);
        fftw_execute(fy);
        double top = 0;
        for (std::size_t b = 0; b < bins; ++b)
            top = std::max(top, X[b][0] * X[b][0] + X[b][1] * X[b][1]);
        const double eps = 1e-6 * top;
        for (std::size_t b = 0; b < bins; ++b) {
            const double d = X[b][0] * X[b][0] + X[b][1] * X[b][1] + eps;
            const double re = (X[b][0] * Y[b][0] + X[b][1] * Y[b][1]) / d;
            const double im = (X[b][0] * Y[b][1] - X[b][1] * Y[b][0]) / d;
            Y[b][0] = re / double(n);
            Y[b][1] = im / double(n);
        }
        fftw_execute(back);
        const auto pre = std::size_t(0.02 * rate);
        for (int k = 1; k <= 7; ++k) {
            const std::size_t len = pre + std::size_t((k == 1 ? 0.5 : 0.2) * rate);
            const auto d = k == 1 ? 0 : std::size_t(std::llround(30 * std::log(double(k)) / std::log(20000.0 / 20) * rate));
            std::fill(win, win + w, 0.0);
            for (std::size_t j = 0; j < len; ++j) {
                const double fade = j < pre ? 0.5 - 0.5 * std::cos(std::numbers::pi * double(j) / double(pre)) : 1;
                win[j] = fade * y[(j + 2 * n - pre - d) % n];
            }
            fftw_execute(fw);
            std::vector<double> power(w / 2 + 1);
            for (std::size_t b = 0; b < power.size(); ++b)
                power[b] = W[b][0] * W[b][0] + W[b][1] * W[b][1];
            benchmark::DoNotOptimize(PedalDSP::smooth(power, double(rate) / double(w), s.grid, 1.0 / 6));
        }
        fftw_destroy_plan(fx);
        fftw_destroy_plan(fy);
        fftw_destroy_plan(back);
        fftw_destroy_plan(fw);
    }
    fftw_free(x);
    fftw_free(y);
    fftw_free(X);
    fftw_free(Y);
    fftw_free(win);
    fftw_free(W);
}

// A finished Quick capture: the files and manifests a Quick capture leaves, made once.
struct Folder {
    std::filesystem::path library;
    CaptureFolder folder;
    Folder()
    {
        library = std::filesystem::temp_directory_path() / ("oxbane-capture-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(library);
        folder = CaptureFolder::in(library, "bench-fuzz");
        CaptureState state(CapturePedal::make(std::string("bench-fuzz"), "Bench Fuzz", CaptureFamily::fuzz, {"Drive"},
                                              {0}, {7}, "red", CaptureMode::reampBox),
                           CaptureGridSize::quick, CaptureState::now());
        state.calibration = CaptureCalibrationRecord{{-18, -12, false}, 0, false, std::nullopt, CaptureState::now()};
        const int64_t passage = state.plan().passage.frames(rate);
        const std::vector<float> take(std::size_t(passage), 0.01f);
        const auto di = folder.diURL(state.guitarID, state.pos, "short-c", 1);
        folder.store(take, di, CaptureFileKind::di, state, nullptr, 1, true);
        state.takes.push_back({1, folder.relative(di), true, -40});
        for (const CaptureRun& run : state.plan().runs) {
            for (const auto& [url, frames] : folder.expected(run, state))
                folder.store(std::vector<float>(std::size_t(frames), 0.01f), url, CaptureFileKind::signal, state, &run);
            state.mark(run.name);
        }
        folder.store(make(CaptureSignal::loopback, rate), folder.loopbackURL(), CaptureFileKind::loopback, state);
        state.save(folder);
        folder.writeAllManifests(state);
    }
    ~Folder() { std::filesystem::remove_all(library); }
};

const Folder& captureFolder()
{
    static const Folder f;
    return f;
}

void BM_CaptureChecker(benchmark::State& state)
{
    const Folder& f = captureFolder();
    for (auto _ : state) {
        const auto problems = CaptureChecker::check(f.folder);
        if (!problems.empty())
            state.SkipWithError(problems.front().description().c_str());
    }
}

void BM_Sha256sumOfTheFolder(benchmark::State& state)
{
    const Folder& f = captureFolder();
    std::string command = "sha256sum";
    for (const auto& wav : f.folder.wavFiles())
        command += " '" + wav.string() + "'";
    command += " > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("sha256sum failed");
}

} // namespace

BENCHMARK(BM_SweepResponse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SweepDeconvolutionFFTW)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CaptureChecker)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sha256sumOfTheFolder)->Unit(benchmark::kMillisecond)->UseRealTime();
