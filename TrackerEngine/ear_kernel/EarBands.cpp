// The band half of the ear meter: a Hann-windowed FFT of the mid signal, frames overlapping by
// half, whose bin powers are summed into 28 third-octave bands and five wide groups.
#include "TrackerEngine/ear_kernel/EarState.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr double kNegInf = -std::numeric_limits<double>::infinity();

void analyseFrame(ek_state* m)
{
    const int32_t n = m->fftSize;
    double* re = m->re;
    double* im = m->im;
    for (int32_t i = 0; i < n; ++i) {
        re[i] = m->frame[i] * m->window[i];
        im[i] = 0;
    }
    for (int32_t k = 0; k < n; ++k) {
        int32_t r = m->bitReverse[k];
        if (k < r) {
            double t = re[k];
            re[k] = re[r];
            re[r] = t;
        }
    }
    for (int32_t block = 2; block <= n; block <<= 1) {
        const int32_t half = block / 2;
        const int32_t stride = n / block;
        for (int32_t s = 0; s < n; s += block) {
            for (int32_t j = 0; j < half; ++j) {
                const double c = m->cosTable[j * stride];
                const double d = m->sinTable[j * stride];
                const int32_t u = s + j + half;
                const double tRe = re[u] * c - im[u] * d;
                const double tIm = re[u] * d + im[u] * c;
                re[u] = re[s + j] - tRe;
                im[u] = im[s + j] - tIm;
                re[s + j] += tRe;
                im[s + j] += tIm;
            }
        }
    }
    for (int32_t k = 1; k < n / 2; ++k) {
        const int32_t band = m->bandOfBin[k];
        if (band < 0)
            continue;
        const double p = 2.0 * (re[k] * re[k] + im[k] * im[k]) / m->windowPower;
        m->bandSums[band] += p;
        m->groupSums[m->groupOfBin[k]] += p;
    }
    m->frames += 1;
    std::memmove(m->frame, m->frame + n / 2, sizeof(double) * size_t(n / 2));
    m->frameFill = n / 2;
}

double levelOf(const ek_state* m, double sum)
{
    if (!m || m->frames <= 0)
        return kNegInf;
    const double x = sum / double(m->frames);
    return x > 0 ? 10.0 * std::log10(x) : kNegInf;
}

} // namespace

bool ek_bands_build(ek_state* m)
{
    int32_t n = 256;
    while (0.08 * m->rate > double(n) && n < (1 << 24))
        n *= 2;
    m->window = new (std::nothrow) double[size_t(n)]();
    m->frame = new (std::nothrow) double[size_t(n)]();
    m->re = new (std::nothrow) double[size_t(n)]();
    m->im = new (std::nothrow) double[size_t(n)]();
    m->cosTable = new (std::nothrow) double[size_t(n / 2)]();
    m->sinTable = new (std::nothrow) double[size_t(n / 2)]();
    m->bitReverse = new (std::nothrow) int32_t[size_t(n)]();
    m->bandOfBin = new (std::nothrow) int32_t[size_t(n / 2 + 1)]();
    m->groupOfBin = new (std::nothrow) int32_t[size_t(n / 2 + 1)]();
    if (!m->window || !m->frame || !m->re || !m->im || !m->cosTable || !m->sinTable || !m->bitReverse
        || !m->bandOfBin || !m->groupOfBin)
        return false;
    m->fftSize = n;

    double power = 0;
    for (int32_t i = 0; i < n; ++i) {
        m->window[i] = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(n));
        power += m->window[i] * m->window[i];
    }
    m->windowPower = double(n) * power;
    for (int32_t k = 0; k < n / 2; ++k) {
        m->cosTable[k] = std::cos(-2.0 * M_PI * double(k) / double(n));
        m->sinTable[k] = std::sin(-2.0 * M_PI * double(k) / double(n));
    }
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    for (int32_t k = 0; k < n; ++k) {
        int32_t r = 0;
        for (int b = 0; b < bits; ++b)
            if (k & (1 << b))
                r |= 1 << (bits - 1 - b);
        m->bitReverse[k] = r;
    }
    for (int32_t k = 0; k <= n / 2; ++k) {
        const double f = m->rate * double(k) / double(n);
        if (f < 20.0 || f > 20000.0) {
            m->bandOfBin[k] = m->groupOfBin[k] = -1;
            continue;
        }
        int32_t band;
        if (f < 27.840584941885602)
            band = 0;
        else if (f >= 17959.39277294997)
            band = 27;
        else {
            band = int32_t(std::floor(3.0 * std::log2(f / 1000.0) + 15.5));
            band = band < 0 ? 0 : (band > 27 ? 27 : band);
        }
        m->bandOfBin[k] = band;
        m->groupOfBin[k] = f < 120 ? 0 : (f < 500 ? 1 : (f < 2000 ? 2 : (f < 6000 ? 3 : 4)));
    }
    ek_bands_reset(m);
    return true;
}

void ek_bands_reset(ek_state* m)
{
    if (m->frame && m->fftSize)
        std::memset(m->frame, 0, sizeof(double) * size_t(m->fftSize));
    m->frameFill = 0;
    std::memset(m->bandSums, 0, sizeof m->bandSums);
    std::memset(m->groupSums, 0, sizeof m->groupSums);
    m->frames = 0;
}

void ek_bands_free(ek_state* m)
{
    delete[] m->window;
    delete[] m->frame;
    delete[] m->re;
    delete[] m->im;
    delete[] m->cosTable;
    delete[] m->sinTable;
    delete[] m->bitReverse;
    delete[] m->bandOfBin;
    delete[] m->groupOfBin;
    m->fftSize = 0;
}

void ek_bands_push(ek_state* m, double mid)
{
    m->frame[m->frameFill++] = mid;
    if (m->frameFill >= m->fftSize)
        analyseFrame(m);
}

extern "C" {

double ek_band_centre(int32_t band)
{
    if (band < 0 || band >= EK_BAND_COUNT)
        return 0;
    return 1000.0 * std::pow(2.0, double(band - 15) / 3.0);
}

double ek_band(const ek_state* m, int32_t band)
{
    if (!m || band < 0 || band >= EK_BAND_COUNT || m->fftSize == 0)
        return kNegInf;
    return levelOf(m, m->bandSums[band]);
}

double ek_five(const ek_state* m, int32_t group)
{
    if (!m || group < 0 || group >= EK_FIVE_COUNT || m->fftSize == 0)
        return kNegInf;
    return levelOf(m, m->groupSums[group]);
}

} // extern "C"
