/*
 * Runs stereo blocks in place through a three-band equaliser, a compressor, a ramped output gain
 * and a look-ahead true-peak limiter, and keeps the largest gain reduction for a meter.
 * mk_set_rate sizes the limiter's buffers and mk_reset puts them in their starting state;
 * mk_process does nothing until they all exist. Settings arrive through the atomic params and the
 * meter value leaves through the atomic reductionHold, so mk_set and mk_reduction may run beside
 * mk_process. The other fields are plain: mk_set_rate, mk_reset and mk_destroy must not overlap a
 * running mk_process.
 */
#include "TrackerEngine/master_kernel/mk_kernel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <numbers>

namespace {

// These three tables share the index order of the MK_ constants, so a new or moved parameter must
// change in all of them. The three equaliser gains must stay consecutive and in band order,
// because mk_process reads them as MK_LOW + b.
constexpr float kRest[MK_PARAM_COUNT] = {0, 5, 5, 0, 0, 0, 0, -1};
constexpr float kLo[MK_PARAM_COUNT] = {0, 0, 0, -12, -12, -12, -24, -12};
constexpr float kHi[MK_PARAM_COUNT] = {10, 10, 10, 12, 12, 12, 24, 0};

// The four 12-tap phases of the 4x true-peak interpolation filter of ITU-R BS.1770-4, Annex 2.
constexpr float kTruePeakPhase[4][12] = {
    {0.0017089843750f, 0.0109863281250f, -0.0196533203125f, 0.0332031250000f, -0.0594482421875f,
     0.1373291015625f, 0.9721679687500f, -0.1022949218750f, 0.0476074218750f, -0.0266113281250f,
     0.0148925781250f, -0.0083007812500f},
    {-0.0291748046875f, 0.0292968750000f, -0.0517578125000f, 0.0891113281250f, -0.1665039062500f,
     0.4650878906250f, 0.7797851562500f, -0.2003173828125f, 0.1015625000000f, -0.0582275390625f,
     0.0330810546875f, -0.0189208984375f},
    {-0.0189208984375f, 0.0330810546875f, -0.0582275390625f, 0.1015625000000f, -0.2003173828125f,
     0.7797851562500f, 0.4650878906250f, -0.1665039062500f, 0.0891113281250f, -0.0517578125000f,
     0.0292968750000f, -0.0291748046875f},
    {-0.0083007812500f, 0.0148925781250f, -0.0266113281250f, 0.0476074218750f, -0.1022949218750f,
     0.9721679687500f, 0.1373291015625f, -0.0594482421875f, 0.0332031250000f, -0.0196533203125f,
     0.0109863281250f, 0.0017089843750f},
};

// The standard's middle phases sum to 0.973, so they read a peak between two samples about
// 0.24 dB low and the limiter let true peaks through above its ceiling. Each phase is scaled to
// unity gain at DC; the outer phases move by 0.01 dB only.
struct PhaseTable {
    float h[4][12];
};
constexpr PhaseTable normalisedPhases()
{
    PhaseTable t{};
    for (int p = 0; p < 4; ++p) {
        // Summed and divided in double at compile time, with one rounding to float at the end, so
        // a constant input gives the same constant from each phase.
        double sum = 0;
        for (int j = 0; j < 12; ++j)
            sum += kTruePeakPhase[p][j];
        for (int j = 0; j < 12; ++j)
            t.h[p][j] = float(kTruePeakPhase[p][j] / sum);
    }
    return t;
}
constexpr PhaseTable kPeakPhase = normalisedPhases();

// One second-order filter section with a0 already divided out. designBand rewrites only the
// coefficients; the state in s carries on across a redesign, so a gliding gain does not restart
// the filter.
struct Band {
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double s[4] = {0, 0, 0, 0}; // left s1, left s2, right s1, right s2
    int32_t enabled = 0;
};

} // namespace

struct mk_kernel {
    double rate = 48000;
    std::atomic<float> params[MK_PARAM_COUNT];
    float glue = 0, attack = 5, release = 5;
    float lowDB = 0, midDB = 0, highDB = 0; // smoothed EQ gains
    float gainDB = 0, ceilingDB = -1;
    float outGain = 1;
    // Set by mk_set_rate and cleared by the next mk_process call, which then takes the equaliser
    // and output gains at once instead of gliding to them. mk_reset alone leaves it as it is.
    int32_t firstBlock = 1;
    Band bands[3];
    float envelope = 0;
    int32_t lookahead = 8, delayLength = 14;
    float* delayL = nullptr;
    float* delayR = nullptr;
    int32_t delayIndex = 0;
    int32_t window = 10;
    // A ring of falling-out candidates for the window minimum: values rise strictly from front to
    // back, and queueStamp holds the frame number each one came from.
    float* queueValue = nullptr;
    int64_t* queueStamp = nullptr;
    int32_t queueCapacity = 11, queueHead = 0, queueCount = 0;
    int64_t counter = 0;
    float* smoothRing = nullptr;
    int32_t smoothIndex = 0;
    double smoothSum = 0;
    float limiterGain = 1;
    int32_t oversampling = 4;
    float historyL[16] = {};
    float historyR[16] = {};
    uint32_t historyCounter = 0;
    // The largest reduction in dB since mk_reduction last took it.
    std::atomic<float> reductionHold{0.0f};
};

namespace {

void freeBuffers(mk_kernel* k)
{
    delete[] k->delayL;
    delete[] k->delayR;
    delete[] k->queueValue;
    delete[] k->queueStamp;
    delete[] k->smoothRing;
    // Nulling the pointers makes a second call harmless and lets buffersReady tell that an
    // allocation after this one failed.
    k->delayL = k->delayR = k->queueValue = k->smoothRing = nullptr;
    k->queueStamp = nullptr;
}

bool buffersReady(const mk_kernel* k)
{
    return k->delayL && k->delayR && k->queueValue && k->queueStamp && k->smoothRing;
}

// Gain reduction of the glue curve (dB, positive) for a level x dB above the threshold:
// a 6 dB soft knee around the threshold, then the slope.
float curveReduction(float x, float slope)
{
    if (x <= -3.0f)
        return 0.0f;
    // The quadratic meets both neighbours: it is 0 at x = -3 and 3 * slope at x = 3, where the
    // straight line takes over. With slope 0.6, a level exactly at the threshold (x = 0) is
    // reduced by 0.6 * 9 / 12 = 0.45 dB.
    if (x < 3.0f)
        return slope * (x + 3.0f) * (x + 3.0f) / 12.0f;
    return slope * x;
}

void designBand(Band& b, int which, double gainDB, double rate)
{
    static constexpr double kFreq[3] = {100.0, 1000.0, 8000.0};
    // A is the square root of the linear gain, hence 40 and not 20: each formula below reaches A *
    // A at its full effect. For 12 dB, A is about 1.995 and the gain about 3.98.
    const double A = std::pow(10.0, gainDB / 40.0);
    const double w = 2.0 * std::numbers::pi * kFreq[which] / rate;
    const double cw = std::cos(w), sw = std::sin(w);
    double b0, b1, b2, a0, a1, a2;
    if (which == 1) {
        // The middle band is a peaking filter with a Q of 0.8, since alpha is sin(w) / (2 * Q).
        // The outer bands are shelves of slope 1, which is where their sqrt(2) comes from.
        const double alpha = sw / 1.6;
        b0 = 1 + alpha * A;
        b1 = -2 * cw;
        b2 = 1 - alpha * A;
        a0 = 1 + alpha / A;
        a1 = -2 * cw;
        a2 = 1 - alpha / A;
    } else {
        const double alpha = sw / 2.0 * std::sqrt(2.0);
        const double t = 2 * std::sqrt(A) * alpha;
        if (which == 0) {
            b0 = A * ((A + 1) - (A - 1) * cw + t);
            b1 = 2 * A * ((A - 1) - (A + 1) * cw);
            b2 = A * ((A + 1) - (A - 1) * cw - t);
            a0 = (A + 1) + (A - 1) * cw + t;
            a1 = -2 * ((A - 1) + (A + 1) * cw);
            a2 = (A + 1) + (A - 1) * cw - t;
        } else {
            b0 = A * ((A + 1) + (A - 1) * cw + t);
            b1 = -2 * A * ((A - 1) + (A + 1) * cw);
            b2 = A * ((A + 1) + (A - 1) * cw - t);
            a0 = (A + 1) - (A - 1) * cw + t;
            a1 = 2 * ((A - 1) - (A + 1) * cw);
            a2 = (A + 1) - (A - 1) * cw - t;
        }
    }
    // runBand has no a0 term, so all five coefficients must be divided by it here.
    b.b0 = b0 / a0;
    b.b1 = b1 / a0;
    b.b2 = b2 / a0;
    b.a1 = a1 / a0;
    b.a2 = a2 / a0;
}

inline float runBand(Band& b, float x, int channel)
{
    double& s1 = b.s[channel * 2];
    double& s2 = b.s[channel * 2 + 1];
    // Transposed direct form II. s1 must be updated before s2, since it needs the s2 of the
    // previous frame, and both use y before it is rounded to float.
    const double y = b.b0 * x + s1;
    s1 = b.b1 * x - b.a1 * y + s2;
    s2 = b.b2 * x - b.a2 * y;
    return float(y);
}

// The larger of the two centre samples and, as the oversampling factor allows, of the
// interpolated phases between them.
inline float truePeakCandidate(const float* history, uint32_t counter, int32_t factor)
{
    float x[12];
    for (int j = 0; j < 12; ++j)
        x[j] = history[(counter - 1 - uint32_t(j)) & 15u];
    float peak = std::max(std::fabs(x[5]), std::fabs(x[6]));
    if (factor == 1)
        return peak;
    // A factor of 4 tries all four phases, a factor of 2 phases 0 and 2. They estimate the signal
    // between x[6] and x[5], so a frame is judged five and six frames after it arrives; the delay
    // line's extra 6 frames pay for that.
    for (int phase = 0; phase < 4; phase += (factor == 4 ? 1 : 2)) {
        float y = 0.0f;
        for (int j = 0; j < 12; ++j)
            y += kPeakPhase.h[phase][j] * x[j];
        peak = std::max(peak, std::fabs(y));
    }
    return peak;
}

} // namespace

extern "C" {

float mk_default(uint32_t index)
{
    return index < MK_PARAM_COUNT ? kRest[index] : 0.0f;
}

// Counts the record alone, not the five buffers it points to.
size_t mk_record_bytes(void) { return sizeof(mk_kernel); }

mk_kernel* mk_create(double sampleRate)
{
    mk_kernel* k = new (std::nothrow) mk_kernel();
    if (!k)
        return nullptr;
    for (int i = 0; i < MK_PARAM_COUNT; ++i)
        k->params[i].store(kRest[i], std::memory_order_relaxed);
    k->glue = kRest[MK_GLUE];
    k->attack = kRest[MK_ATTACK];
    k->release = kRest[MK_RELEASE];
    k->gainDB = kRest[MK_GAIN];
    k->ceilingDB = kRest[MK_CEILING];
    // The buffers are allocated in here, and a failure shows only through buffersReady, so the
    // check must follow it.
    mk_set_rate(k, sampleRate);
    if (!buffersReady(k)) {
        mk_destroy(k);
        return nullptr;
    }
    return k;
}

void mk_set_rate(mk_kernel* k, double sampleRate)
{
    if (!k)
        return;
    // A NaN rate also ends up as 8000, because std::max returns its first argument when the
    // comparison is false.
    k->rate = std::max(8000.0, sampleRate);
    freeBuffers(k);
    // About 1.5 ms of look-ahead. At 44100 Hz, n = ceil(66.15) = 67, giving a delay of 73 frames,
    // a window of 69 and a queue of 70. The queue has one slot more than the window because
    // mk_process pushes the new target before it drops the expired one.
    const int32_t n = std::max(8, int32_t(std::ceil(0.0015 * k->rate)));
    k->lookahead = n;
    k->delayLength = n + 6;
    k->window = n + 2;
    k->queueCapacity = n + 3;
    k->delayL = new (std::nothrow) float[size_t(n + 6)]();
    k->delayR = new (std::nothrow) float[size_t(n + 6)]();
    k->queueValue = new (std::nothrow) float[size_t(n + 3)]();
    k->queueStamp = new (std::nothrow) int64_t[size_t(n + 3)]();
    k->smoothRing = new (std::nothrow) float[size_t(n)]();
    // Higher rates already have closely spaced samples, so fewer points between them are tested.
    k->oversampling = k->rate >= 192000.0 ? 1 : k->rate >= 96000.0 ? 2 : 4;
    k->firstBlock = 1;
    mk_reset(k);
}

void mk_reset(mk_kernel* k)
{
    if (!k || !buffersReady(k))
        return;
    std::fill_n(k->delayL, k->delayLength, 0.0f);
    std::fill_n(k->delayR, k->delayLength, 0.0f);
    k->delayIndex = 0;
    k->queueHead = 0;
    k->queueCount = 0;
    k->counter = 0;
    for (Band& b : k->bands)
        std::fill_n(b.s, 4, 0.0);
    k->envelope = 0;
    std::fill_n(k->historyL, 16, 0.0f);
    std::fill_n(k->historyR, 16, 0.0f);
    k->historyCounter = 0;
    // The smoothing ring starts at unity gain, and smoothSum must equal the sum of its contents. A
    // ring of zeros would fade the output in from silence.
    std::fill_n(k->smoothRing, k->lookahead, 1.0f);
    k->smoothIndex = 0;
    k->smoothSum = double(k->lookahead);
    k->limiterGain = 1.0f;
}

void mk_set(mk_kernel* k, uint32_t index, float value)
{
    if (!k || index >= MK_PARAM_COUNT)
        return;
    if (std::isnan(value))
        return; // no range to clamp it into: keep the last good value
    // mk_process picks the value up at the start of its next block.
    k->params[index].store(std::clamp(value, kLo[index], kHi[index]), std::memory_order_release);
}

int32_t mk_latency(const mk_kernel* k)
{
    // The delay line's slot is read before it is overwritten, so the output lags by exactly
    // delayLength frames.
    return k ? k->delayLength : 0;
}

float mk_reduction(mk_kernel* k)
{
    // Reading empties the hold, so two readers would each see only part of the peaks.
    return k ? k->reductionHold.exchange(0.0f, std::memory_order_acq_rel) : 0.0f;
}

void mk_process(mk_kernel* k, float* left, float* right, int32_t frames)
{
    if (!k || !buffersReady(k) || frames < 0)
        return;
    float p[MK_PARAM_COUNT];
    for (int i = 0; i < MK_PARAM_COUNT; ++i)
        p[i] = k->params[i].load(std::memory_order_acquire);

    // EQ gains glide over a few blocks so a knob turn never clicks.
    bool changed = false;
    float* smoothed[3] = {&k->lowDB, &k->midDB, &k->highDB};
    for (int b = 0; b < 3; ++b) {
        const float target = p[MK_LOW + b];
        float& s = *smoothed[b];
        if (std::fabs(target - s) > 0.0001f) {
            // Each block covers 30% of the remaining distance: from 0 towards 10 dB it goes 3,
            // 5.1, 6.57. The snap at 0.02 dB ends the glide, after which the filters are no longer
            // redesigned.
            s += k->firstBlock ? (target - s) : 0.3f * (target - s);
            if (std::fabs(target - s) <= 0.02f)
                s = target;
            changed = true;
        }
    }
    // The first block after a rate change must redesign even with unchanged gains, because the
    // coefficients depend on the rate.
    if (changed || k->firstBlock) {
        for (int b = 0; b < 3; ++b) {
            Band& band = k->bands[b];
            band.enabled = std::fabs(*smoothed[b]) > 0.0001f ? 1 : 0;
            if (band.enabled)
                designBand(band, b, *smoothed[b], k->rate);
        }
    }

    k->glue = p[MK_GLUE];
    k->attack = p[MK_ATTACK];
    k->release = p[MK_RELEASE];
    k->gainDB = p[MK_GAIN];
    k->ceilingDB = p[MK_CEILING];
    const float G = std::pow(10.0f, k->gainDB / 20.0f);
    if (k->firstBlock)
        k->outGain = G;
    k->firstBlock = 0;
    // An empty block still applies the settings, and must leave here before the division by
    // frames.
    if (frames == 0) {
        k->outGain = G;
        return;
    }
    const float gainStep = (G - k->outGain) / float(frames);

    const double rate = k->rate;
    // The knobs map exponentially to time constants: attack 0, 5, 10 gives 0.5, 5, 50 ms; release
    // 0, 5, 10 gives 40, 200, 1000 ms.
    const float aAtt = float(std::exp(-1.0 / (rate * 0.0005 * std::pow(100.0, k->attack / 10.0))));
    const float aRel = float(std::exp(-1.0 / (rate * 0.04 * std::pow(25.0, k->release / 10.0))));
    // Aims 0.1 dB under the ceiling: at -1 dB the limit is about 0.881.
    const float limit = std::pow(10.0f, (k->ceilingDB - 0.1f) / 20.0f);
    const float aLim = float(std::exp(-1.0 / (rate * 0.1)));
    const float ratio = 1.0f + 0.3f * k->glue;
    const float slope = 1.0f - 1.0f / ratio;
    const float threshold = -6.0f - 2.4f * k->glue;
    // The make-up equals the reduction at -10 dB, so that level passes unchanged. With glue at 5
    // the threshold is -18 dB, the slope 0.6 and the make-up 0.6 * 8 = 4.8 dB.
    const float makeUp = curveReduction(-10.0f - threshold, slope);
    const bool compress = k->glue > 0.001f;
    // Below the knee the curve is flat: no reduction, only the make-up. An envelope clearly under
    // it (the 0.1 dB margin is far wider than log10's rounding) skips the logarithm and powers,
    // which quiet passages would otherwise pay on every frame for the same two numbers.
    const float kneeFloor = std::pow(10.0f, (threshold - 3.1f) / 20.0f) - 1e-9f;
    const float restGain = std::pow(10.0f, makeUp / 20.0f);

    const int32_t n = k->lookahead;
    const int32_t windowLen = k->window;
    const int32_t cap = k->queueCapacity;
    float blockMin = 1.0f;

    for (int32_t i = 0; i < frames; ++i) {
        float l = left[i], r = right[i];
        for (Band& band : k->bands) {
            if (!band.enabled)
                continue;
            l = runBand(band, l, 0);
            r = runBand(band, r, 1);
        }

        float compGain = 1.0f, reductionFactor = 1.0f;
        if (compress) {
            // Both channels share one envelope and one gain, which keeps the stereo balance.
            const float in = std::max(std::fabs(l), std::fabs(r));
            const float a = in > k->envelope ? aAtt : aRel;
            k->envelope += (1.0f - a) * (in - k->envelope);
            if (k->envelope < kneeFloor) {
                compGain = restGain;
            } else {
                const float level = 20.0f * std::log10(k->envelope + 1e-9f);
                const float rc = curveReduction(level - threshold, slope);
                compGain = std::pow(10.0f, (makeUp - rc) / 20.0f);
                reductionFactor = std::pow(10.0f, -rc / 20.0f);
            }
        }

        k->outGain += gainStep;
        const float g = compGain * k->outGain;
        l *= g;
        r *= g;

        k->historyL[k->historyCounter & 15u] = l;
        k->historyR[k->historyCounter & 15u] = r;
        ++k->historyCounter;

        const float peak = std::max(truePeakCandidate(k->historyL, k->historyCounter, k->oversampling),
                                    truePeakCandidate(k->historyR, k->historyCounter, k->oversampling));
        const float target = peak > limit ? limit / peak : 1.0f;

        // Monotonic queue: the front is the smallest target of the last n + 2 frames.
        const int64_t c = k->counter++;
        // An older target that is not below the new one can never be the minimum again, as it also
        // expires sooner; equal values go too.
        while (k->queueCount > 0) {
            const int32_t back = (k->queueHead + k->queueCount - 1) % cap;
            if (k->queueValue[back] < target)
                break;
            --k->queueCount;
        }
        const int32_t slot = (k->queueHead + k->queueCount) % cap;
        k->queueValue[slot] = target;
        k->queueStamp[slot] = c;
        ++k->queueCount;
        // The entry just pushed has stamp c and cannot expire here, so the queue is never empty
        // when its front is read.
        while (k->queueCount > 0 && k->queueStamp[k->queueHead] <= c - windowLen) {
            k->queueHead = (k->queueHead + 1) % cap;
            --k->queueCount;
        }
        const float windowMin = k->queueValue[k->queueHead];

        // Recovers towards 1 with a 100 ms time constant, then drops at once to the window
        // minimum. The cap must come last so that the gain never exceeds windowMin.
        k->limiterGain += (1.0f - aLim) * (1.0f - k->limiterGain);
        if (windowMin < k->limiterGain)
            k->limiterGain = windowMin;

        k->smoothSum += double(k->limiterGain) - double(k->smoothRing[k->smoothIndex]);
        k->smoothRing[k->smoothIndex] = k->limiterGain;
        if (++k->smoothIndex == n)
            k->smoothIndex = 0;
        // The n gains averaged for an outgoing frame all come from windows that include that
        // frame's own targets, so none exceeds them and the mean does not either. This ties
        // together the delay of n + 6, the window of n + 2 and the ring of n. The clamp absorbs
        // rounding in the running sum.
        const float average = std::clamp(float(k->smoothSum / double(n)), 0.0f, 1.0f);

        const int32_t w = k->delayIndex;
        const float dl = k->delayL[w], dr = k->delayR[w];
        k->delayL[w] = l;
        k->delayR[w] = r;
        if (++k->delayIndex == k->delayLength)
            k->delayIndex = 0;
        left[i] = dl * average;
        right[i] = dr * average;

        // Make-up gain is left out, so the meter shows reduction alone.
        blockMin = std::min(blockMin, reductionFactor * average);
    }
    // Drops the rounding error the per-frame steps gathered.
    k->outGain = G;
    if (blockMin < 1.0f) {
        const float reduction = -20.0f * std::log10(std::max(blockMin, 1e-6f));
        float held = k->reductionHold.load(std::memory_order_relaxed);
        // Raises the hold but never lowers it. If mk_reduction empties it in between, the exchange
        // fails, held is reloaded and the reduction is tried again, so the peak is not lost.
        while (reduction > held
               && !k->reductionHold.compare_exchange_weak(held, reduction, std::memory_order_acq_rel)) {
        }
    }
}

void mk_destroy(mk_kernel* k)
{
    if (!k)
        return;
    freeBuffers(k);
    delete k;
}

} // extern "C"
