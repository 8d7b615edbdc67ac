/*
 * Measures loudness, peaks and stereo image of a fed signal in one running record. ek_feed cuts
 * the input into short chunks and passes each to up to four independent stages: K-weighted hop
 * energies, true peak, plain level sums and the band analysis. Finished hops of 100 ms go into a
 * ring and from there into loudness histograms, so memory stays constant however long the
 * programme is. The query functions only read these sums and may be called between feeds; ek_reset
 * starts a new measurement without allocating.
 */
#include "TrackerEngine/ear_kernel/ek_kernel.h"

#include "TrackerEngine/ear_kernel/EarState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

// The interpolation filter of BS.1770-4 Annex 2: four phases of twelve taps.
const float tp_phase[4][12] = {
    {0.0017089843750f, 0.0109863281250f, -0.0196533203125f, 0.0332031250000f, -0.0594482421875f, 0.1373291015625f,
     0.9721679687500f, -0.1022949218750f, 0.0476074218750f, -0.0266113281250f, 0.0148925781250f, -0.0083007812500f},
    {-0.0291748046875f, 0.0292968750000f, -0.0517578125000f, 0.0891113281250f, -0.1665039062500f, 0.4650878906250f,
     0.7797851562500f, -0.2003173828125f, 0.1015625000000f, -0.0582275390625f, 0.0330810546875f, -0.0189208984375f},
    {-0.0189208984375f, 0.0330810546875f, -0.0582275390625f, 0.1015625000000f, -0.2003173828125f, 0.7797851562500f,
     0.4650878906250f, -0.1665039062500f, 0.0891113281250f, -0.0517578125000f, 0.0292968750000f, -0.0291748046875f},
    {-0.0083007812500f, 0.0148925781250f, -0.0266113281250f, 0.0476074218750f, -0.1022949218750f, 0.9721679687500f,
     0.1373291015625f, -0.0594482421875f, 0.0332031250000f, -0.0196533203125f, 0.0109863281250f, 0.0017089843750f},
};

// The BS.1770 formula: an energy of 1 gives -0.691 LUFS. Zero energy gives minus infinity instead
// of reaching the logarithm.
inline double loudnessOf(double energy)
{
    return energy > 0 ? -0.691 + 10.0 * std::log10(energy) : kNegInf;
}

inline double filter(ek_biquad& f, double x)
{
    // Transposed direct form II. z1 must be updated first, because it needs the z2 left by the
    // previous sample.
    double y = f.b0 * x + f.z1;
    f.z1 = f.b1 * x - f.a1 * y + f.z2;
    f.z2 = f.b2 * x - f.a2 * y;
    return y;
}

// Callers pass loudness above −70; everything from +10 LUFS up (infinite input included) shares
// the top bin, so the conversion to an integer never overflows.
inline int binOf(double loudness)
{
    // Bins are 0.02 LU wide from -70 up: -22.99 lies 2350.5 widths above and goes into bin 2350,
    // whose centre is again -22.99.
    const double place = (loudness + 70.0) / 0.02;
    return place < double(ek_state::kBins - 1) ? int(place) : ek_state::kBins - 1;
}

inline double binCentre(int bin)
{
    return -70.0 + 0.02 * (double(bin) + 0.5);
}

// Mean of the `count` most recent hop values.
double recentEnergy(const ek_state* m, int count)
{
    double sum = 0;
    // ringPos is the slot written next, so k = 1 is the newest hop. Adding kRing keeps the index
    // from going negative. Callers make sure that at least `count` hops are complete.
    for (int k = 1; k <= count; ++k)
        sum += m->hopRing[(m->ringPos - k + ek_state::kRing) % ek_state::kRing];
    return sum / double(count);
}

// Also the size of the stack buffers below, so no chunk may hold more samples than this.
constexpr int kPeakChunk = 256;
constexpr int kPeakTaps = 12;

// The largest magnitude among a channel's samples and, with oversampling, the interpolated points
// between them: `x` holds the 11 samples before the chunk, then its `n` samples. Each phase runs
// over the whole chunk so the multiply-adds go into vector lanes; the per-lane maxima are folded
// once at the end.
float truePeakOfChunk(const float* x, int n, int oversampling)
{
    float lane[kPeakChunk];
    for (int i = 0; i < n; ++i)
        lane[i] = std::fabs(x[kPeakTaps - 1 + i]);
    if (oversampling > 1) {
        // Fourfold uses all the phases, twofold only phases 0 and 2.
        const int step = oversampling == 4 ? 1 : 2;
        float acc[kPeakChunk];
        for (int p = 0; p < 4; p += step) {
            for (int i = 0; i < n; ++i)
                acc[i] = 0;
            for (int j = 0; j < kPeakTaps; ++j) {
                const float c = tp_phase[p][j];
                // Tap j reads the sample j places back. For the first sample and the last tap that
                // is x[0], the oldest of the 11 carried over.
                const float* from = x + kPeakTaps - 1 - j;
                for (int i = 0; i < n; ++i)
                    acc[i] += c * from[i];
            }
            for (int i = 0; i < n; ++i) {
                const float a = std::fabs(acc[i]);
                lane[i] = a > lane[i] ? a : lane[i];
            }
        }
    }
    float peak = 0;
    for (int i = 0; i < n; ++i)
        peak = lane[i] > peak ? lane[i] : peak;
    return peak;
}

// The chunk with the 11 samples before it from the meter's history ring, and the ring moved on.
void withHistory(float* x, float* history, uint32_t position, const float* in, int n)
{
    // The position is a running sample count and the mask finds its slot in the 16-entry ring. At
    // position 0 this reads slots 5 to 15, zero after a reset. Unsigned wrap-around does no harm,
    // as 16 divides the range.
    for (int j = 0; j < kPeakTaps - 1; ++j)
        x[j] = history[(position - uint32_t(kPeakTaps - 1) + uint32_t(j)) & 15u];
    std::memcpy(x + kPeakTaps - 1, in, sizeof(float) * size_t(n));
    // Comes after the read above, which needs the old contents. Of a long chunk only the last 16
    // samples can still matter, so the earlier ones are not stored.
    for (int i = n > 16 ? n - 16 : 0; i < n; ++i)
        history[(position + uint32_t(i)) & 15u] = in[i];
}

void completeHop(ek_state* m)
{
    // Channel energies are added, not averaged, as BS.1770 asks: the same signal on both sides
    // reads about 3 LU louder than on one.
    double energy = m->hopEnergyLeft + (m->stereoSeen ? m->hopEnergyRight : 0.0);
    double value = m->hopHeard ? energy / double(m->hopLength) : 0.0;
    m->hopEnergyLeft = m->hopEnergyRight = 0;
    m->hopFill = 0;
    m->hopHeard = false;
    m->hopRing[m->ringPos] = value;
    m->ringPos = (m->ringPos + 1) % ek_state::kRing;
    m->hops += 1;
    // Four hops make the 400 ms momentary window. It is evaluated at every hop, so neighbouring
    // windows share three quarters of their signal.
    if (m->hops >= 4) {
        double e = recentEnergy(m, 4);
        double l = loudnessOf(e);
        if (l > m->maxMomentary)
            m->maxMomentary = l;
        if (l > -70.0) {
            int bin = binOf(l);
            // The energy is kept beside the count so that ek_integrated can average true energies;
            // the bin only decides whether a block passes the gate.
            m->momentaryEnergy[bin] += e;
            m->momentaryCount[bin] += 1;
        }
    }
    // Thirty hops make the 3 s short-term window. Only counts are kept here, since ek_range needs
    // the distribution and not an exact mean.
    if (m->hops >= ek_state::kRing) {
        double l = loudnessOf(recentEnergy(m, ek_state::kRing));
        if (l > m->maxShortTerm)
            m->maxShortTerm = l;
        if (l > -70.0)
            m->shortTermCount[binOf(l)] += 1;
    }
}

double meanSquare(const ek_state* m)
{
    if (m->samples <= 0)
        return 0;
    // Stereo averages over both channels, so equal channels give the same value as one of them
    // alone in mono.
    if (m->stereoSeen)
        return (m->sumLL + m->sumRR) / (2.0 * double(m->samples));
    return m->sumLL / double(m->samples);
}

// Runs the chunk through the K-weighting filters into the hop energies, hop by hop; both
// channels in one loop so their filters overlap, the filters in locals so their state stays in
// registers. Running on from the meter's own sums keeps every chunking bit-identical to one feed.
void weighChunk(ek_state* m, const float* l, const float* r, int n)
{
    ek_biquad f0 = m->filters[0], f1 = m->filters[1], f2 = m->filters[2], f3 = m->filters[3];
    for (int i = 0; i < n;) {
        // A span never crosses a hop boundary: with 4800 samples to a hop and 4700 filled, a chunk
        // of 256 is taken as 100 and then 156.
        const int span = std::min(n - i, int(m->hopLength - m->hopFill));
        double el = m->hopEnergyLeft, er = m->hopEnergyRight;
        bool heard = m->hopHeard;
        if (r) {
            for (int k = i; k < i + span; ++k) {
                const double yl = filter(f2, filter(f0, double(l[k])));
                const double yr = filter(f3, filter(f1, double(r[k])));
                el += yl * yl;
                er += yr * yr;
                heard |= (l[k] != 0.0f) | (r[k] != 0.0f);
            }
        } else {
            for (int k = i; k < i + span; ++k) {
                const double y = filter(f2, filter(f0, double(l[k])));
                el += y * y;
                heard |= l[k] != 0.0f;
            }
        }
        // Written back before completeHop, which reads these fields and clears them; the next span
        // then loads the cleared values.
        m->hopEnergyLeft = el;
        m->hopEnergyRight = er;
        m->hopHeard = heard;
        m->hopFill += span;
        if (m->hopFill >= m->hopLength)
            completeHop(m);
        i += span;
    }
    m->filters[0] = f0;
    m->filters[1] = f1;
    m->filters[2] = f2;
    m->filters[3] = f3;
}

void peakChunk(ek_state* m, const float* l, const float* r, int n)
{
    float x[kPeakTaps - 1 + kPeakChunk];
    // Both channels reuse the same buffer in turn, each with its own history.
    withHistory(x, m->historyLeft, m->historyPos, l, n);
    double tp = truePeakOfChunk(x, n, m->oversampling);
    if (r) {
        withHistory(x, m->historyRight, m->historyPos, r, n);
        tp = std::max(tp, double(truePeakOfChunk(x, n, m->oversampling)));
    }
    // Moved on only after both channels are done, because they share one position; moving it
    // between them would shift the right channel's history.
    m->historyPos += uint32_t(n);
    if (tp > m->truePeak)
        m->truePeak = tp;
}

void levelChunk(ek_state* m, const float* l, const float* r, int n)
{
    double peak = m->samplePeak, ll = m->sumLL, rr = m->sumRR, lr = m->sumLR;
    for (int i = 0; i < n; ++i) {
        const double a = double(l[i]);
        peak = std::fabs(a) > peak ? std::fabs(a) : peak;
        ll += a * a;
    }
    if (r)
        for (int i = 0; i < n; ++i) {
            // The product sum is built only here, so mono input adds nothing to it. Correlation
            // and width are both derived from it.
            const double a = double(l[i]), b = double(r[i]);
            peak = std::fabs(b) > peak ? std::fabs(b) : peak;
            rr += b * b;
            lr += a * b;
        }
    m->samplePeak = peak;
    m->sumLL = ll;
    m->sumRR = rr;
    m->sumLR = lr;
    // Counts sample positions, not values per channel, which is why meanSquare doubles it for
    // stereo.
    m->samples += n;
}

} // namespace

extern "C" {

ek_state* ek_create(int32_t flags, double sampleRate)
{
    auto* m = new (std::nothrow) ek_state();
    if (!m)
        return nullptr;
    // A NaN rate compares false everywhere; treat it like any other unusable rate.
    double rate = sampleRate >= 8000.0 ? sampleRate : 8000.0;
    m->rate = rate;
    m->flags = flags;

    {
        // First K-weighting stage, a high shelf computed for the actual rate by the bilinear
        // transform. Its gain is 1 at 0 Hz and rises to vh, about +4 dB, at the top. Left and
        // right share the coefficients but keep separate states.
        const double f0 = 1681.974450955533, q = 0.7071752369554196;
        const double vh = 1.5848647011308556, vb = 1.2587209302325617;
        const double k = std::tan(M_PI * f0 / rate);
        const double a0 = 1.0 + k / q + k * k;
        ek_biquad s{};
        s.b0 = (vh + vb * k / q + k * k) / a0;
        s.b1 = 2.0 * (k * k - vh) / a0;
        s.b2 = (vh - vb * k / q + k * k) / a0;
        s.a1 = 2.0 * (k * k - 1.0) / a0;
        s.a2 = (1.0 - k / q + k * k) / a0;
        m->filters[0] = m->filters[1] = s;
    }
    {
        // Second stage, a high-pass. The numerator 1, -2, 1 sums to zero, so a constant offset in
        // the input adds no loudness once the filter has settled.
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(M_PI * f0 / rate);
        const double a0 = 1.0 + k / q + k * k;
        ek_biquad s{};
        s.b0 = 1.0;
        s.b1 = -2.0;
        s.b2 = 1.0;
        s.a1 = 2.0 * (k * k - 1.0) / a0;
        s.a2 = (1.0 - k / q + k * k) / a0;
        m->filters[2] = m->filters[3] = s;
    }
    // 100 ms in whole samples: 44100 Hz gives 4410, and 11025 Hz rounds 1102.5 up to 1103. The
    // upper limit keeps the conversion to an integer in range even for an infinite rate.
    double hop = std::floor(rate * 0.1 + 0.5);
    m->hopLength = hop < 1 ? 1 : (hop > 2.0e9 ? 2000000000 : int32_t(hop));
    // Higher rates already have closely spaced samples and need less interpolation; from 192000 Hz
    // the samples alone are used.
    m->oversampling = rate < 96000.0 ? 4 : (rate < 192000.0 ? 2 : 1);
    m->momentaryEnergy = new (std::nothrow) double[ek_state::kBins]();
    m->momentaryCount = new (std::nothrow) int32_t[ek_state::kBins]();
    m->shortTermCount = new (std::nothrow) int32_t[ek_state::kBins]();
    // The band half is built only when asked for and when the histograms exist. Unset pointers are
    // null, so ek_destroy can take the record at any stage of construction.
    if (!m->momentaryEnergy || !m->momentaryCount || !m->shortTermCount
        || ((flags & EK_BANDS) && !ek_bands_build(m))) {
        ek_destroy(m);
        return nullptr;
    }
    // The fields start at 0, which would hide any programme quieter than 0 LUFS; minus infinity
    // lets the first window set the maximum.
    m->maxMomentary = m->maxShortTerm = kNegInf;
    return m;
}

void ek_reset(ek_state* m)
{
    if (!m)
        return;
    // Only the filter memories are cleared. Coefficients, hop length, flags and band tables depend
    // on the rate and flags given at creation and stay valid.
    for (ek_biquad& f : m->filters)
        f.z1 = f.z2 = 0;
    m->stereoSeen = 0;
    m->hopFill = 0;
    m->hopEnergyLeft = m->hopEnergyRight = 0;
    m->hopHeard = false;
    std::memset(m->hopRing, 0, sizeof m->hopRing);
    m->ringPos = 0;
    m->hops = 0;
    m->maxMomentary = m->maxShortTerm = kNegInf;
    std::memset(m->momentaryEnergy, 0, sizeof(double) * ek_state::kBins);
    std::memset(m->momentaryCount, 0, sizeof(int32_t) * ek_state::kBins);
    std::memset(m->shortTermCount, 0, sizeof(int32_t) * ek_state::kBins);
    m->truePeak = m->samplePeak = 0;
    m->sumLL = m->sumRR = m->sumLR = 0;
    m->samples = 0;
    std::memset(m->historyLeft, 0, sizeof m->historyLeft);
    std::memset(m->historyRight, 0, sizeof m->historyRight);
    m->historyPos = 0;
    ek_bands_reset(m);
}

// Covers the record alone, without the histograms and band tables it points to.
size_t ek_record_bytes(void) { return sizeof(ek_state); }

void ek_destroy(ek_state* m)
{
    if (!m)
        return;
    delete[] m->momentaryEnergy;
    delete[] m->momentaryCount;
    delete[] m->shortTermCount;
    ek_bands_free(m);
    delete m;
}

void ek_feed(ek_state* m, const float* left, const float* right, int32_t count)
{
    if (!m || !left || count <= 0)
        return;
    // Stays set until a reset, so a later mono chunk does not turn the measurement back to mono.
    if (right)
        m->stereoSeen = 1;
    // With EK_LEVELS_ONLY no hop is ever completed, so the loudness queries stay at minus infinity
    // and ek_range at 0.
    const bool loudness = !(m->flags & EK_LEVELS_ONLY);
    const bool truePeak = loudness && !(m->flags & EK_NO_TRUE_PEAK);
    // A feed of 600 samples runs as 256, 256 and 88. Filters, hops and history carry on across
    // chunks and across calls.
    for (int32_t at = 0; at < count; at += kPeakChunk) {
        const int n = count - at < kPeakChunk ? int(count - at) : kPeakChunk;
        const float* l = left + at;
        const float* r = right ? right + at : nullptr;
        if (loudness)
            weighChunk(m, l, r, n);
        if (truePeak)
            peakChunk(m, l, r, n);
        levelChunk(m, l, r, n);
        if (m->fftSize)
            ek_bands_push(m, l, r, n);
    }
}

int64_t ek_hops(const ek_state* m)
{
    return m ? m->hops : 0;
}

double ek_momentary(const ek_state* m)
{
    // Before four hops are complete the ring still holds unused zeros, which would pull the mean
    // down.
    if (!m || m->hops < 4)
        return kNegInf;
    return loudnessOf(recentEnergy(m, 4));
}

double ek_short_term(const ek_state* m)
{
    if (!m || m->hops < ek_state::kRing)
        return kNegInf;
    return loudnessOf(recentEnergy(m, ek_state::kRing));
}

double ek_max_momentary(const ek_state* m)
{
    return m ? m->maxMomentary : kNegInf;
}

double ek_max_short_term(const ek_state* m)
{
    return m ? m->maxShortTerm : kNegInf;
}

double ek_integrated(const ek_state* m)
{
    if (!m)
        return kNegInf;
    // First pass of the gated mean. Blocks at or below -70 LUFS were never put into the histogram,
    // so the absolute gate has already been applied.
    double n = 0, e = 0;
    for (int i = 0; i < ek_state::kBins; ++i) {
        n += double(m->momentaryCount[i]);
        e += m->momentaryEnergy[i];
    }
    if (n <= 0)
        return kNegInf;
    // The relative gate lies 10 LU below the mean of these blocks. With equal numbers at -20 and
    // -40 the mean is about -23 and the gate -33, so the quiet half drops out and the result is
    // -20.
    const double gate = e / n > 0 ? -0.691 + 10.0 * std::log10(e / n) - 10.0 : kNegInf;
    double gn = 0, ge = 0;
    for (int i = 0; i < ek_state::kBins; ++i) {
        if (m->momentaryCount[i] == 0)
            continue;
        // The top bin is open-ended: its centre says nothing of blocks far above +10 LUFS, which
        // would otherwise all fall below their own relative gate. Its blocks' mean loudness does.
        const double level = i == ek_state::kBins - 1
                                 ? loudnessOf(m->momentaryEnergy[i] / double(m->momentaryCount[i]))
                                 : binCentre(i);
        if (level > gate) {
            gn += double(m->momentaryCount[i]);
            ge += m->momentaryEnergy[i];
        }
    }
    if (gn > 0 && ge / gn > 0)
        return -0.691 + 10.0 * std::log10(ge / gn);
    return kNegInf;
}

double ek_range(const ek_state* m)
{
    if (!m)
        return 0;
    double n = 0, e = 0;
    for (int i = 0; i < ek_state::kBins; ++i) {
        if (m->shortTermCount[i]) {
            n += double(m->shortTermCount[i]);
            // No energies were kept for short-term windows, so each is rebuilt from its bin's
            // centre by inverting the loudness formula.
            e += double(m->shortTermCount[i]) * std::pow(10.0, (binCentre(i) + 0.691) / 10.0);
        }
    }
    if (n < 2)
        return 0;
    // The gate for the range lies 20 LU below the mean, lower than the one for integrated
    // loudness, so that quieter passages still count.
    const double gate = e / n > 0 ? -0.691 + 10.0 * std::log10(e / n) - 20.0 : kNegInf;
    int64_t gated = 0;
    for (int i = 0; i < ek_state::kBins; ++i)
        if (binCentre(i) > gate)
            gated += m->shortTermCount[i];
    if (gated < 2)
        return 0;
    // Zero-based ranks of the 10th and 95th percentiles: 101 gated windows give ranks 10 and 95.
    const int64_t lo = int64_t(std::floor(double(gated - 1) * 0.1 + 0.5));
    const int64_t hi = int64_t(std::floor(double(gated - 1) * 0.95 + 0.5));
    int64_t running = 0;
    double low = 0;
    bool haveLow = false;
    for (int i = 0; i < ek_state::kBins; ++i) {
        if (!(binCentre(i) > gate) || m->shortTermCount[i] == 0)
            continue;
        running += m->shortTermCount[i];
        // Bins run from quiet to loud, so the first one whose running count exceeds a rank
        // contains that rank. If both ranks fall into the same bin, the range is 0.
        if (!haveLow && running > lo) {
            low = binCentre(i);
            haveLow = true;
        }
        if (running > hi)
            return binCentre(i) - low;
    }
    return 0;
}

double ek_true_peak(const ek_state* m)
{
    // The peak is stored as a linear magnitude: 1.0 gives 0 dB, and interpolated points between
    // samples may exceed that.
    return m && m->truePeak > 0 ? 20.0 * std::log10(m->truePeak) : kNegInf;
}

double ek_sample_peak(const ek_state* m)
{
    return m && m->samplePeak > 0 ? 20.0 * std::log10(m->samplePeak) : kNegInf;
}

double ek_rms(const ek_state* m)
{
    if (!m || m->samples <= 0)
        return kNegInf;
    double ms = meanSquare(m);
    return ms > 0 ? 10.0 * std::log10(ms) : kNegInf;
}

double ek_crest(const ek_state* m)
{
    if (!m || m->samples <= 0)
        return 0;
    double ms = meanSquare(m);
    if (!(ms > 0) || !(m->samplePeak > 0))
        return 0;
    // Peak over RMS in dB, both unweighted: about 3 dB for a sine and 0 for a square wave.
    return 20.0 * std::log10(m->samplePeak) - 10.0 * std::log10(ms);
}

double ek_correlation(const ek_state* m)
{
    if (!m || !m->stereoSeen)
        return 1;
    // With one channel silent the quotient would be 0 / 0, so it reports 0, uncorrelated.
    if (!(m->sumLL > 0) || !(m->sumRR > 0))
        return 0;
    double c = m->sumLR / std::sqrt(m->sumLL * m->sumRR);
    // Rounding can carry the quotient slightly past 1 for identical channels.
    return c < -1 ? -1 : (c > 1 ? 1 : c);
}

double ek_width(const ek_state* m)
{
    if (!m || !m->stereoSeen)
        return -60;
    // Mid and side energies follow from the three sums, as (l + r)² = l² + r² + 2lr. The common
    // scale cancels in the ratio, so a signal on one side only gives 0 dB.
    const double mid = m->sumLL + m->sumRR + 2.0 * m->sumLR;
    const double side = m->sumLL + m->sumRR - 2.0 * m->sumLR;
    // Without mid energy the ratio has no finite value: pure side signal reads 60, and silence
    // reads -60 like mono.
    if (mid <= 0)
        return side > 0 ? 60 : -60;
    if (side <= 0)
        return -60;
    double w = 10.0 * std::log10(side / mid);
    return w < -60 ? -60 : (w > 60 ? 60 : w);
}

double ek_balance(const ek_state* m)
{
    if (!m || !m->stereoSeen)
        return 0;
    // Positive means the right channel is louder: twice the left's amplitude gives about +6 dB. A
    // single silent channel goes straight to the limit on the other side, and two silent ones are
    // balanced.
    if (m->sumLL <= 0)
        return m->sumRR <= 0 ? 0 : 60;
    if (m->sumRR <= 0)
        return -60;
    double b = 10.0 * std::log10(m->sumRR / m->sumLL);
    return b < -60 ? -60 : (b > 60 ? 60 : b);
}

} // extern "C"
