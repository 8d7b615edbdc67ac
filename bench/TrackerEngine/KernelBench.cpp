// Cost of the real-time kernels at 48 kHz in blocks of 256 frames: nanoseconds per frame and the
// share of the real-time budget (one frame lasts 20833 ns at 48 kHz) that one instance uses.
#include "TrackerEngine/master_kernel/mk_kernel.h"
#include "TrackerEngine/pedal_kernel/pk_kernel.h"
#include "TrackerEngine/space_kernel/sk_kernel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Three benchmark cases share one plan: create a kernel, set it up, then run it over the signal
// from music() in blocks of kBlock frames, and turn the iteration count into per-frame figures
// through reportBlocks(). Creation, setup and destruction sit outside the timed loop. One kernel
// instance serves the whole loop, so whatever state it keeps carries from block to block, while
// the input samples repeat.
constexpr int kBlock = 256;
constexpr double kKernelRate = 48000;

// Three sines with fixed steps per sample, so a given n yields the same samples on each run. At 48
// kHz they lie near 99, 2223 and 12987 Hz, and the peak can't pass 0.5 × (1 + 0.4 + 0.2) = 0.8.
std::vector<float> music(size_t n)
{
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = 0.5f * float(std::sin(0.013 * double(i)) + 0.4 * std::sin(0.291 * double(i)) + 0.2 * std::sin(1.7 * double(i)));
    return v;
}

// kIsRate with kInvert makes the library show time divided by the value, so the value is scaled
// for the unit wanted. With 1000 iterations, 256000 frames in 0.0256 s give 0.0256 / 0.000256 =
// 100 ns per frame, and 0.0256 / 0.0533 = 0.48 percent of real time.
void reportBlocks(benchmark::State& state)
{
    const double frames = double(state.iterations()) * kBlock;
    const auto inverseRate = benchmark::Counter::kIsRate | benchmark::Counter::kInvert;
    state.counters["ns_per_frame"] = benchmark::Counter(frames / 1e9, inverseRate);
    state.counters["rt_share_pct"] = benchmark::Counter(frames / (kKernelRate * 100.0), inverseRate);
}

} // namespace

static void BM_mk_process(benchmark::State& state)
{
    mk_kernel* k = mk_create(kKernelRate);
    mk_set(k, MK_GLUE, 5);
    mk_set(k, MK_LOW, 2);
    mk_set(k, MK_MID, -1);
    mk_set(k, MK_HIGH, 3);
    mk_set(k, MK_GAIN, 6);
    const auto src = music(kBlock);
    std::vector<float> l(kBlock), r(kBlock);
    for (auto _ : state) {
        // mk_process gets these buffers as both input and output, so they are refilled on each
        // pass; otherwise a block could start from the previous result. Sizes match, so the
        // assignment reuses the storage, but the two copies do count in the measured time.
        l = src;
        r = src;
        mk_process(k, l.data(), r.data(), kBlock);
        benchmark::DoNotOptimize(l.data());
    }
    reportBlocks(state);
    mk_destroy(k);
}
BENCHMARK(BM_mk_process);

static void BM_sk_process(benchmark::State& state)
{
    const auto kind = uint32_t(state.range(0));
    sk_kernel* k = sk_create(kind, kKernelRate);
    sk_reset(k);
    const auto in = music(kBlock);
    std::vector<float> l(kBlock), r(kBlock);
    for (auto _ : state) {
        sk_process(k, in.data(), l.data(), r.data(), kBlock);
        benchmark::DoNotOptimize(l.data());
    }
    // Indexed by kind, so the order here must follow the kind numbers, and a new kind needs its
    // name at the same index.
    static const char* names[SK_KIND_COUNT] = {"tape", "chorus", "reverb", "tremolo", "phaser", "flanger",
                                               "vibrato", "spring", "compressor", "autowah", "analog", "plate",
                                               "vibe", "gate", "suboctave", "deesser", "transient"};
    state.SetLabel(names[kind]);
    reportBlocks(state);
    sk_destroy(k);
}
BENCHMARK(BM_sk_process)->DenseRange(0, SK_KIND_COUNT - 1);

static void BM_pk_process(benchmark::State& state)
{
    const int taps = int(state.range(0));
    pk_kernel* k = pk_create(kKernelRate);
    // make_unique value-initialises the struct, so a plain field not set below doesn't hold
    // garbage.
    auto p = std::make_unique<pk_params>();
    p->pre_high_pass_hz = 80;
    p->pre_low_pass_hz = 7000;
    p->drive_db = 20;
    p->asymmetry = 0.8;
    p->hardness = 0.3;
    p->stages = 2;
    p->second_low_pass_hz = 5000;
    p->second_drive_db = 6;
    p->second_hardness = 0.2;
    p->clean_gain = 0.3;
    p->clean_delay = 88;
    p->tilt_db = 2;
    p->post_count = taps;
    // Fills exactly the post_count entries announced above, with a decaying exponential: 0.01 at
    // index 0, about 0.0037 at 200.
    for (int i = 0; i < taps; ++i)
        p->post[i] = 0.01f * std::exp(-0.005f * float(i));
    p->fold = 0.2;
    p->gate_db = -70;
    pk_set(k, p.get());
    const auto src = music(kBlock);
    std::vector<float> buf(kBlock);
    for (auto _ : state) {
        buf = src;
        pk_process(k, buf.data(), buf.data(), kBlock);
        benchmark::DoNotOptimize(buf.data());
    }
    reportBlocks(state);
    pk_destroy(k);
}
BENCHMARK(BM_pk_process)->Arg(64)->Arg(1024)->Arg(2048);
