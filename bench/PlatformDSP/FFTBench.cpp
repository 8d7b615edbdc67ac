/*
 * Times the project's own FFT against FFTW over the same sine and the same sizes, so rows of equal
 * size compare directly, then two vector kernels alone at fixed lengths. Buffers and plans are
 * made before each timed loop, leaving only the transform or kernel call inside it.
 */
#include "Platform/DSP/FFT.h"
#include "Platform/DSP/Vector.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <vector>

using namespace Platform::DSP;

static void BM_OwnFFT(benchmark::State& state)
{
    const std::size_t n = std::size_t(state.range(0));
    FFT fft(n);
    std::vector<double> re(n), im(n);
    for (std::size_t i = 0; i < n; ++i)
        re[i] = std::sin(0.1 * double(i));
    for (auto _ : state) {
        fft.forward(re.data(), im.data());
        benchmark::DoNotOptimize(re.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n));
}
// Steps by four: 256, 1024, 4096, 16384 and 65536.
BENCHMARK(BM_OwnFFT)->RangeMultiplier(4)->Range(256, 65536);

static void BM_FFTW(benchmark::State& state)
{
    const int n = int(state.range(0));
    fftw_complex* buf = fftw_alloc_complex(std::size_t(n));
    // FFTW_MEASURE overwrites the buffer while planning, so the input must be filled after this
    // line.
    fftw_plan plan = fftw_plan_dft_1d(n, buf, buf, FFTW_FORWARD, FFTW_MEASURE);
    for (int i = 0; i < n; ++i) {
        buf[i][0] = std::sin(0.1 * i);
        buf[i][1] = 0;
    }
    for (auto _ : state) {
        fftw_execute(plan);
        benchmark::DoNotOptimize(buf);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n));
    fftw_destroy_plan(plan);
    fftw_free(buf);
}
BENCHMARK(BM_FFTW)->RangeMultiplier(4)->Range(256, 65536);

// The profile kernel's post filter: 256 outputs of a 2048-tap correlation.
static void BM_Conv2048x256(benchmark::State& state)
{
    // Output 255 reads inputs 255 to 2302, hence 256 + 2047 samples.
    std::vector<float> a(256 + 2047, 0.25f), f(2048, 0.001f), c(256);
    for (auto _ : state) {
        conv(a.data(), f.data(), c.data(), 256, 2048);
        benchmark::DoNotOptimize(c.data());
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_Conv2048x256);

static void BM_Dot97(benchmark::State& state)
{
    std::vector<float> a(97, 0.5f), b(97, 0.25f);
    for (auto _ : state)
        benchmark::DoNotOptimize(dot(a.data(), b.data(), 97));
}
BENCHMARK(BM_Dot97);
