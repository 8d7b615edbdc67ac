#include "TrackerEngine/pedal_kernel/PedalKernelRecord.h"

#include "Platform/DSP/Vector.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>

using namespace TrackerEngine::Pedal;

// The shaper loops get an AVX2 clone picked at load time on machines that have it (four
// sub-samples in one register); the baseline build stays plain x86-64.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define PK_HOT_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define PK_HOT_CLONES
#endif

namespace {

double onePole(double hz, double rate)
{
    if (hz <= 0)
        return 0;
    if (hz >= 0.49 * rate)
        return 1;
    return 1.0 - std::exp(-2.0 * std::numbers::pi * hz / rate);
}

// Four doubles side by side: the four sub-samples of one input sample are shaped together (one
// AVX2 register, or two SSE2 registers on the baseline build).
// The lanes never cross a call between separately built files, so GCC's note that passing them
// differs with and without AVX does not apply (this file is built with -Wno-psabi for it:
// TrackerEngine's CMakeLists.txt).
using Lanes = double __attribute__((vector_size(32)));

// tanh as a rational function of odd and even polynomials, within 3e-7 of std::tanh everywhere
// (the shaper's output is a float anyway), several times cheaper and free of branches.
template <typename T>
inline T fastTanh(T x)
{
    const double edge = 7.90531110763549805; // beyond this tanh rounds to 1 in single precision
    x = x > edge ? edge : x;
    x = x < -edge ? -edge : x;
    const T x2 = x * x;
    T p = -2.76076847742355e-16 * x2 + 2.00018790482477e-13;
    p = p * x2 - 8.60467152213735e-11;
    p = p * x2 + 5.12229709037114e-08;
    p = p * x2 + 1.48572235717979e-05;
    p = p * x2 + 6.37261928875436e-04;
    p = p * x2 + 4.89352455891786e-03;
    T q = 1.19825839466702e-06 * x2 + 1.18534705686654e-04;
    q = q * x2 + 2.26843463243900e-03;
    q = q * x2 + 4.89352518554385e-03;
    return x * p / q;
}

// The first stage's soft clipper: tanh above zero, a softer (asymmetry < 1) tanh below, each
// blended towards a hard clip by the hardness.
template <typename T>
inline T curve(T v, double asymmetry, double hardness)
{
    const T one = v - v + 1.0;
    const auto up = v >= 0.0;
    const T scale = up ? one : one * asymmetry;
    const T t = scale * fastTanh(v / scale);
    const T k = up ? (v < 1.0 ? v : one) : (v > -asymmetry ? v : -asymmetry * one);
    return t + hardness * (k - t);
}

} // namespace

namespace {

void buildInterpolator(pk_kernel* k)
{
    double h[kTaps];
    double sum = 0;
    for (int i = 0; i < kTaps; ++i) {
        const double a = double(i - 48) * std::numbers::pi * 0.25 * 0.9;
        const double sinc = i == 48 ? 1.0 : std::sin(a) / a;
        const double w = 0.42 - 0.5 * std::cos(2 * std::numbers::pi * i / 96.0)
                         + 0.08 * std::cos(4 * std::numbers::pi * i / 96.0);
        h[i] = w * sinc;
        sum += h[i];
    }
    for (int i = 0; i < kTaps; ++i)
        k->interp[i] = float(h[i] / sum);
    for (int j = 0; j < 4; ++j)
        for (int n = 0; n < kUpHistory; ++n)
            k->branch[j][n] = j + 4 * n < kTaps ? k->interp[j + 4 * n] : 0.0f;
}

void takeUp(pk_kernel* k)
{
    const pk_params& p = k->active;
    const double fs = k->rate, r4 = 4 * fs;
    k->preHighPass = onePole(p.pre_high_pass_hz, fs);
    k->preLowPass = onePole(p.pre_low_pass_hz, fs);
    k->tilt = onePole(800, fs);
    k->tiltLow = std::pow(10.0, -p.tilt_db / 40.0);
    k->tiltHigh = std::pow(10.0, p.tilt_db / 40.0);
    k->drive = std::pow(10.0, p.drive_db / 20.0);
    k->level = std::pow(10.0, p.level_db / 20.0);
    k->biasOffset = curve(p.bias, p.asymmetry, p.hardness); // the bias adds no constant
    k->secondHighPass = onePole(p.second_high_pass_hz, r4);
    k->secondLowPass = onePole(p.second_low_pass_hz > 0 ? p.second_low_pass_hz : fs, r4);
    k->secondDrive = std::pow(10.0, p.second_drive_db / 20.0);
    k->foldCoefficient = onePole(30, r4);
    k->gateAttack = onePole(1000, fs);
    k->gateRelease = onePole(33.33, fs);
    k->gateOpenAt = std::pow(10.0, p.gate_db / 20.0);
    k->gateCloseAt = 0.5 * k->gateOpenAt;
    k->gateOpening = onePole(2000, fs);
    k->gateClosing = onePole(p.gate_release_ms > 0 ? 1000.0 / p.gate_release_ms : 125.0, fs);

    // The correlation below runs over the reversed filter, which makes it a convolution.
    std::fill_n(k->postReversed, PK_MAX_POST_TAPS, 0.0f);
    if (p.post_count <= 0) {
        k->postTaps = 1;
        k->postReversed[PK_MAX_POST_TAPS - 1] = 1.0f;
    } else {
        k->postTaps = std::min<int32_t>(p.post_count, PK_MAX_POST_TAPS);
        for (int32_t j = 0; j < k->postTaps; ++j)
            k->postReversed[PK_MAX_POST_TAPS - 1 - j] = p.post[j];
    }
}

void clearSignal(pk_kernel* k)
{
    k->tiltState = 0;
    k->gateGain = 0;
    k->gateOpen = 0;
    k->gateEnvelope = 0;
    k->preState1 = k->preState2 = 0;
    k->secondState1 = k->secondState2 = 0;
    k->foldState = 0;
    std::fill_n(k->clean, kCleanRing, 0.0f);
    k->cleanPosition = 0;
    std::fill_n(k->driven, std::size(k->driven), 0.0f);
    for (auto& phase : k->phases)
        std::fill_n(phase, std::size(phase), 0.0f);
    std::fill_n(k->convHistory, std::size(k->convHistory), 0.0f);
}

void handOver(pk_kernel* k)
{
    if (!k->pending.load(std::memory_order_acquire) || !k->lock.tryLock())
        return;
    std::memcpy(&k->active, &k->pendingParams, sizeof(pk_params));
    k->pending.store(0, std::memory_order_relaxed);
    k->lock.unlock();
    takeUp(k);
}

bool gateWorks(const pk_kernel* k) { return k->active.gate_db < 0; }

void runGateDetector(pk_kernel* k, float x)
{
    const double a = std::fabs(double(x));
    k->gateEnvelope += (a > k->gateEnvelope ? k->gateAttack : k->gateRelease) * (a - k->gateEnvelope);
    if (k->gateEnvelope > k->gateOpenAt)
        k->gateOpen = 1;
    else if (k->gateEnvelope < k->gateCloseAt)
        k->gateOpen = 0;
    if (k->gateOpen)
        k->gateGain += k->gateOpening * (1.0 - k->gateGain);
    else
        k->gateGain += k->gateClosing * (0.0 - k->gateGain);
}

// The one-pole low-pass s += a (x - s) over four samples in a row at once: with c = 1 - a, sample j
// of the four is c^(j+1) s + a (x_j + c x_(j-1) + … + c^j x_0). Only the state carries from one
// four to the next, so the chain of dependent steps is a quarter as long.
struct FourSteps {
    Lanes decay;  // c, c², c³, c⁴
    double a, c, c2;

    explicit FourSteps(double coefficient) : a(coefficient), c(1.0 - coefficient), c2(c * c)
    {
        decay = Lanes{c, c2, c2 * c, c2 * c2};
    }

    // The four outputs; `state` moves on to the last of them.
    Lanes run(Lanes x, double& state) const
    {
        const Lanes zero = {0, 0, 0, 0};
        Lanes y = a * x;
        y += c * __builtin_shufflevector(y, zero, 4, 0, 1, 2);
        y += c2 * __builtin_shufflevector(y, zero, 4, 5, 0, 1);
        y += decay * state;
        state = y[3];
        return y;
    }
};

// Eight floats side by side, for the interpolation and decimation sums.
using Floats = float __attribute__((vector_size(32)));

inline Floats loadFloats(const float* from)
{
    Floats v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

// Lanes of four doubles from and to a row of sub-samples.
inline Lanes loadLanes(const double* from)
{
    Lanes v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

inline void storeLanes(double* to, Lanes v)
{
    std::memcpy(to, &v, sizeof v);
}

// Gate detector (when the gate works) and the oversampled shaper for n <= kChunk input samples
// (k->input), into `out`. The filters with state run sample after sample; the interpolation, the
// curve and the decimation run along the block, which the compiler turns into vector code.
__attribute__((always_inline)) inline void shapeBlock(pk_kernel* k, int32_t n, float* __restrict out)
{
    const pk_params& p = k->active;
    const bool gate = gateWorks(k);
    constexpr int32_t upPast = kUpHistory - 1;
    const float* __restrict in = k->input;
    float* __restrict driven = k->driven + upPast;
    for (int32_t i = 0; i < n; ++i) {
        const float x = in[i];
        if (gate) {
            runGateDetector(k, x);
            k->gateGains[i] = float(k->gateGain);
        }
        k->preState1 += k->preHighPass * (double(x) - k->preState1);
        const double highPassed = double(x) - k->preState1;
        k->preState2 += k->preLowPass * (highPassed - k->preState2);
        driven[i] = float(k->preState2 * k->drive);
    }

    // Sub-sample j of input i: the polyphase branch j over the input's newest kUpHistory samples.
    // Sixteen inputs at a time, the four branches' sums kept in registers across the taps.
    const int32_t rows = (n + 3) & ~3; // whole lanes; the rows hold kChunk values
    for (int32_t i0 = 0; i0 < n; i0 += 16) {
        Floats sums[4][2] = {};
        for (int m = 0; m < kUpHistory; ++m) {
            const Floats lo = loadFloats(driven + i0 - m), hi = loadFloats(driven + i0 + 8 - m);
            for (int j = 0; j < 4; ++j) {
                const float b = k->branch[j][m];
                sums[j][0] += b * lo;
                sums[j][1] += b * hi;
            }
        }
        for (int j = 0; j < 4; ++j)
            for (int h = 0; h < 2; ++h)
                for (int l = 0; l < 8; ++l)
                    k->sub[j][i0 + 8 * h + l] = 4.0 * double(sums[j][h][l]);
    }
    for (int j = 0; j < 4; ++j)
        for (int32_t i = n; i < rows; ++i)
            k->sub[j][i] = 0.0;
    if (p.fold > 0)
        for (int32_t i = 0; i < n; ++i)
            for (int j = 0; j < 4; ++j) {
                double& u = k->sub[j][i];
                const double a = std::fabs(u);
                k->foldState += k->foldCoefficient * (a - k->foldState);
                u += p.fold * (2.0 * (a - k->foldState) - u); // rectified, centred: an octave up
            }
    for (int j = 0; j < 4; ++j)
        for (int32_t i = 0; i < rows; i += 4)
            storeLanes(k->sub[j] + i, curve(loadLanes(k->sub[j] + i) + p.bias, p.asymmetry, p.hardness) - k->biasOffset);
    if (p.stages >= 2) {
        // The filters step over the four sub-samples of an input sample at once; the clipper
        // after them does not feed back.
        const FourSteps highPass(k->secondHighPass), lowPass(k->secondLowPass);
        for (int32_t i = 0; i < n; ++i) {
            const Lanes y = {k->sub[0][i], k->sub[1][i], k->sub[2][i], k->sub[3][i]};
            const Lanes hp = y - highPass.run(y, k->secondState1);
            const Lanes z = lowPass.run(hp, k->secondState2) * k->secondDrive;
            for (int j = 0; j < 4; ++j)
                k->sub[j][i] = z[j];
        }
        for (int j = 0; j < 4; ++j)
            for (int32_t i = 0; i < rows; i += 4) {
                const Lanes z = loadLanes(k->sub[j] + i);
                const Lanes t = fastTanh(z);
                const Lanes hard = z > 1.0 ? z - z + 1.0 : (z < -1.0 ? z - z - 1.0 : z);
                storeLanes(k->sub[j] + i, t + p.second_hardness * (hard - t));
            }
    }
    for (int j = 0; j < 4; ++j) {
        float* __restrict phase = k->phases[j] + kPhaseHistory;
        const double* __restrict y = k->sub[j];
        for (int32_t i = 0; i < n; ++i)
            phase[i] = float(y[i]);
    }

    // Back to the base rate: output i is the interpolation filter over the newest kTaps
    // sub-samples, newest (sub-sample 3 of input i) first. Tap 4q + r meets sub-sample 3 - r of
    // input i - q.
    // Sixty-four outputs at a time, their sums kept in registers across the taps.
    alignas(32) float sums[kChunk];
    for (int32_t i0 = 0; i0 < n; i0 += 64) {
        Floats acc[8] = {};
        for (int r = 0; r < 4; ++r) {
            const float* phase = k->phases[3 - r] + kPhaseHistory + i0;
            for (int q = 0; 4 * q + r < kTaps; ++q) {
                const float h = k->interp[4 * q + r];
                for (int v = 0; v < 8; ++v)
                    acc[v] += h * loadFloats(phase - q + 8 * v);
            }
        }
        std::memcpy(sums + i0, acc, sizeof acc);
    }
    if (gate)
        for (int32_t i = 0; i < n; ++i)
            out[i] = sums[i] * k->gateGains[i];
    else
        std::copy_n(sums, n, out);

    std::memmove(k->driven, k->driven + n, sizeof(float) * upPast);
    for (auto& phase : k->phases)
        std::memmove(phase, phase + n, sizeof(float) * kPhaseHistory);
}

} // namespace

extern "C" {

pk_kernel* pk_create(double sampleRate)
{
    pk_kernel* k = new (std::nothrow) pk_kernel();
    if (!k)
        return nullptr;
    k->rate = sampleRate > 0 ? sampleRate : 48000.0;
    buildInterpolator(k);
    std::memset(&k->active, 0, sizeof(pk_params));
    k->active.pre_low_pass_hz = k->rate;
    k->active.asymmetry = 1;
    std::memcpy(&k->pendingParams, &k->active, sizeof(pk_params));
    takeUp(k);
    return k;
}

void pk_set_rate(pk_kernel* k, double sampleRate)
{
    if (!k || !(sampleRate > 0) || sampleRate == k->rate)
        return;
    k->rate = sampleRate;
    takeUp(k);
    clearSignal(k);
}

void pk_reset(pk_kernel* k)
{
    if (k)
        clearSignal(k);
}

void pk_set(pk_kernel* k, const pk_params* params)
{
    if (!k || !params)
        return;
    k->lock.lock();
    std::memcpy(&k->pendingParams, params, sizeof(pk_params));
    pk_params& p = k->pendingParams;
    // NaN falls to the low end, like an out-of-range value.
    auto clamp = [](double v, double lo, double hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); };
    p.asymmetry = clamp(p.asymmetry, 0.05, 1.0);
    p.hardness = clamp(p.hardness, 0.0, 1.0);
    p.second_hardness = clamp(p.second_hardness, 0.0, 1.0);
    p.fold = clamp(p.fold, 0.0, 1.0);
    k->pending.store(1, std::memory_order_release);
    k->lock.unlock();
}

PK_HOT_CLONES void pk_process_curve(pk_kernel* k, const float* input, float* output, int32_t frames)
{
    if (!k || frames <= 0)
        return;
    handOver(k);
    for (int32_t at = 0; at < frames; at += kChunk) {
        const int32_t n = std::min<int32_t>(kChunk, frames - at);
        std::copy_n(input + at, n, k->input); // output may alias input
        shapeBlock(k, n, output + at);
    }
}

PK_HOT_CLONES void pk_process(pk_kernel* k, const float* input, float* output, int32_t frames)
{
    if (!k || frames <= 0)
        return;
    handOver(k);
    const pk_params& p = k->active;
    const int32_t taps = k->postTaps;
    constexpr int32_t kPast = PK_MAX_POST_TAPS - 1;
    const float* dry = k->input;
    for (int32_t at = 0; at < frames; at += kChunk) {
        const int32_t n = std::min<int32_t>(kChunk, frames - at);
        std::copy_n(input + at, n, k->input); // output may alias input
        shapeBlock(k, n, k->shaped);

        // out[i] = sum over j of post[j] * shaped[i - j], with 2047 samples of history.
        std::copy_n(k->shaped, n, k->convHistory + kPast);
        const int32_t skip = PK_MAX_POST_TAPS - taps; // leading taps of the reversed filter are 0
        Platform::DSP::conv(k->convHistory + skip, k->postReversed + skip, output + at, size_t(n), size_t(taps));
        std::memmove(k->convHistory, k->convHistory + n, sizeof(float) * kPast);

        float* out = output + at;
        if (p.clean_gain > 0) {
            const int32_t delay = std::clamp(p.clean_delay, 0, kCleanRing - 1);
            for (int32_t i = 0; i < n; ++i) {
                k->clean[k->cleanPosition] = dry[i];
                const float delayed = k->clean[(k->cleanPosition - delay + kCleanRing) % kCleanRing];
                k->cleanPosition = (k->cleanPosition + 1) % kCleanRing;
                out[i] = float(out[i] + p.clean_gain * delayed);
            }
        }
        if (p.tilt_db == 0) {
            Platform::DSP::scale(out, float(k->level), out, size_t(n));
        } else {
            for (int32_t i = 0; i < n; ++i) {
                k->tiltState += k->tilt * (out[i] - k->tiltState);
                const double l = k->tiltState;
                out[i] = float((l * k->tiltLow + (out[i] - l) * k->tiltHigh) * k->level);
            }
        }
    }
}

void pk_destroy(pk_kernel* k)
{
    delete k;
}

} // extern "C"
