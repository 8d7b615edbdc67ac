#include "TrackerEngine/ear_kernel/ek_kernel.h"

#include "TrackerEngine/ear_kernel/EarState.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr double kNegInf = -std::numeric_limits<double>::infinity();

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

inline double loudnessOf(double energy)
{
    return energy > 0 ? -0.691 + 10.0 * std::log10(energy) : kNegInf;
}

inline double filter(ek_biquad& f, double x)
{
    double y = f.b0 * x + f.z1;
    f.z1 = f.b1 * x - f.a1 * y + f.z2;
    f.z2 = f.b2 * x - f.a2 * y;
    return y;
}

// Callers pass loudness above −70; everything from +10 LUFS up (infinite input included) shares
// the top bin, so the conversion to an integer never overflows.
inline int binOf(double loudness)
{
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
    for (int k = 1; k <= count; ++k)
        sum += m->hopRing[(m->ringPos - k + ek_state::kRing) % ek_state::kRing];
    return sum / double(count);
}

double truePeakHere(const ek_state* m, const float* history)
{
    // history[(pos - 1 - j) % 16] is x_j, the j-th previous sample (x_0 the newest).
    const uint32_t newest = m->historyPos - 1;
    double x[12];
    for (uint32_t j = 0; j < 12; ++j)
        x[j] = double(history[(newest - j) & 15u]);
    double peak = std::fabs(x[0]);
    const int step = m->oversampling == 4 ? 1 : 2;
    if (m->oversampling == 1)
        return peak;
    for (int p = 0; p < 4; p += step) {
        double acc = 0;
        for (int j = 0; j < 12; ++j)
            acc += double(tp_phase[p][j]) * x[j];
        acc = std::fabs(acc);
        if (acc > peak)
            peak = acc;
    }
    return peak;
}

void completeHop(ek_state* m)
{
    double energy = m->hopEnergyLeft + (m->stereoSeen ? m->hopEnergyRight : 0.0);
    double value = energy / double(m->hopLength);
    m->hopEnergyLeft = m->hopEnergyRight = 0;
    m->hopFill = 0;
    m->hopRing[m->ringPos] = value;
    m->ringPos = (m->ringPos + 1) % ek_state::kRing;
    m->hops += 1;
    if (m->hops >= 4) {
        double e = recentEnergy(m, 4);
        double l = loudnessOf(e);
        if (l > m->maxMomentary)
            m->maxMomentary = l;
        if (l > -70.0) {
            int bin = binOf(l);
            m->momentaryEnergy[bin] += e;
            m->momentaryCount[bin] += 1;
        }
    }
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
    if (m->stereoSeen)
        return (m->sumLL + m->sumRR) / (2.0 * double(m->samples));
    return m->sumLL / double(m->samples);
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
    double hop = std::floor(rate * 0.1 + 0.5);
    m->hopLength = hop < 1 ? 1 : (hop > 2.0e9 ? 2000000000 : int32_t(hop));
    m->oversampling = rate < 96000.0 ? 4 : (rate < 192000.0 ? 2 : 1);
    m->momentaryEnergy = new (std::nothrow) double[ek_state::kBins]();
    m->momentaryCount = new (std::nothrow) int32_t[ek_state::kBins]();
    m->shortTermCount = new (std::nothrow) int32_t[ek_state::kBins]();
    if (!m->momentaryEnergy || !m->momentaryCount || !m->shortTermCount
        || ((flags & EK_BANDS) && !ek_bands_build(m))) {
        ek_destroy(m);
        return nullptr;
    }
    m->maxMomentary = m->maxShortTerm = kNegInf;
    return m;
}

void ek_reset(ek_state* m)
{
    if (!m)
        return;
    for (ek_biquad& f : m->filters)
        f.z1 = f.z2 = 0;
    m->stereoSeen = 0;
    m->hopFill = 0;
    m->hopEnergyLeft = m->hopEnergyRight = 0;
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
    if (right)
        m->stereoSeen = 1;
    for (int32_t i = 0; i < count; ++i) {
        const double l = double(left[i]);
        m->hopEnergyLeft += [&] {
            double y = filter(m->filters[2], filter(m->filters[0], l));
            return y * y;
        }();
        double r = 0;
        if (right) {
            r = double(right[i]);
            double y = filter(m->filters[3], filter(m->filters[1], r));
            m->hopEnergyRight += y * y;
        }
        if (++m->hopFill >= m->hopLength)
            completeHop(m);

        if (std::fabs(l) > m->samplePeak)
            m->samplePeak = std::fabs(l);
        if (right && std::fabs(r) > m->samplePeak)
            m->samplePeak = std::fabs(r);

        const uint32_t slot = m->historyPos & 15u;
        m->historyLeft[slot] = left[i];
        if (right)
            m->historyRight[slot] = right[i];
        m->historyPos += 1;
        double tp = truePeakHere(m, m->historyLeft);
        if (tp > m->truePeak)
            m->truePeak = tp;
        if (right) {
            tp = truePeakHere(m, m->historyRight);
            if (tp > m->truePeak)
                m->truePeak = tp;
            m->sumLL += l * l;
            m->sumRR += r * r;
            m->sumLR += l * r;
        } else {
            m->sumLL += l * l;
        }
        m->samples += 1;

        if (m->fftSize)
            ek_bands_push(m, right ? (l + r) * 0.5 : l);
    }
}

int64_t ek_hops(const ek_state* m)
{
    return m ? m->hops : 0;
}

double ek_momentary(const ek_state* m)
{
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
    double n = 0, e = 0;
    for (int i = 0; i < ek_state::kBins; ++i) {
        n += double(m->momentaryCount[i]);
        e += m->momentaryEnergy[i];
    }
    if (n <= 0)
        return kNegInf;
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
            e += double(m->shortTermCount[i]) * std::pow(10.0, (binCentre(i) + 0.691) / 10.0);
        }
    }
    if (n < 2)
        return 0;
    const double gate = e / n > 0 ? -0.691 + 10.0 * std::log10(e / n) - 20.0 : kNegInf;
    int64_t gated = 0;
    for (int i = 0; i < ek_state::kBins; ++i)
        if (binCentre(i) > gate)
            gated += m->shortTermCount[i];
    if (gated < 2)
        return 0;
    const int64_t lo = int64_t(std::floor(double(gated - 1) * 0.1 + 0.5));
    const int64_t hi = int64_t(std::floor(double(gated - 1) * 0.95 + 0.5));
    int64_t running = 0;
    double low = 0;
    bool haveLow = false;
    for (int i = 0; i < ek_state::kBins; ++i) {
        if (!(binCentre(i) > gate) || m->shortTermCount[i] == 0)
            continue;
        running += m->shortTermCount[i];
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
    return 20.0 * std::log10(m->samplePeak) - 10.0 * std::log10(ms);
}

double ek_correlation(const ek_state* m)
{
    if (!m || !m->stereoSeen)
        return 1;
    if (!(m->sumLL > 0) || !(m->sumRR > 0))
        return 0;
    double c = m->sumLR / std::sqrt(m->sumLL * m->sumRR);
    return c < -1 ? -1 : (c > 1 ? 1 : c);
}

double ek_width(const ek_state* m)
{
    if (!m || !m->stereoSeen)
        return -60;
    const double mid = m->sumLL + m->sumRR + 2.0 * m->sumLR;
    const double side = m->sumLL + m->sumRR - 2.0 * m->sumLR;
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
    if (m->sumLL <= 0)
        return m->sumRR <= 0 ? 0 : 60;
    if (m->sumRR <= 0)
        return -60;
    double b = 10.0 * std::log10(m->sumRR / m->sumLL);
    return b < -60 ? -60 : (b > 60 ? 60 : b);
}

} // extern "C"
