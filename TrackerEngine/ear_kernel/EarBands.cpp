// The band half of the ear meter: a Hann-windowed FFT of the mid signal, frames overlapping by
// half, whose bin powers are summed into 28 third-octave bands and five wide groups.
#include "TrackerEngine/ear_kernel/EarState.h"

#include "Platform/DSP/FFT.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <new>

namespace {

// The frame is real: its even samples go in as the real part and its odd ones as the imaginary
// part of a transform of half the size, and the spectrum is untangled from that.
void analyseFrame(ek_state* m)
{
    const int32_t n = m->fftSize;
    const int32_t half = n / 2;
    double* re = m->re;
    double* im = m->im;
    // The window is applied on the way into the work arrays; the frame itself stays unwindowed
    // because its second half is used again at the start of the next frame.
    for (int32_t i = 0; i < half; ++i) {
        re[i] = m->frame[2 * i] * m->window[2 * i];
        im[i] = m->frame[2 * i + 1] * m->window[2 * i + 1];
    }
    m->fft->forward(re, im);
    // Bins 0 and half are left out: they have no separate mirror bin, and for k = 0 the index half
    // - k would lie beyond the transform's output.
    for (int32_t k = 1; k < half; ++k) {
        const int32_t band = m->bandOfBin[k];
        if (band < 0)
            continue;
        // Bin k and its mirror hold the even and odd samples' spectra mixed. Half their conjugate
        // sum gives the even part, half their difference turned by -90 degrees the odd part, and
        // the twiddle factor joins both into bin k of the full frame.
        const double a = re[k], b = im[k], c = re[half - k], d = im[half - k];
        const double evenRe = 0.5 * (a + c), evenIm = 0.5 * (b - d);
        const double oddRe = 0.5 * (b + d), oddIm = -0.5 * (a - c);
        const double wr = m->cosTable[k], wi = m->sinTable[k];
        const double xRe = evenRe + wr * oddRe - wi * oddIm;
        const double xIm = evenIm + wr * oddIm + wi * oddRe;
        // The 2 adds the equal power of the negative frequency. Divided by windowPower, the bins
        // sum to a mean square whatever the frame length: a sine of amplitude 1 gives about 0.5,
        // or -3 dB.
        const double p = 2.0 * (xRe * xRe + xIm * xIm) / m->windowPower;
        m->bandSums[band] += p;
        m->groupSums[m->groupOfBin[k]] += p;
    }
    m->frames += 1;
    // The newer half moves to the front and counts as already filled, so the next analysis comes
    // after another half frame of input.
    std::memmove(m->frame, m->frame + half, sizeof(double) * size_t(half));
    m->frameFill = half;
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
    // The smallest power of two from 256 up that covers 80 ms: at 48000 Hz that is 3840 samples,
    // so 4096. The upper limit ends the doubling for enormous rates.
    int32_t n = 256;
    while (0.08 * m->rate > double(n) && n < (1 << 24))
        n *= 2;
    // On failure the pieces already built stay in the record, and ek_create passes it to
    // ek_destroy, which frees them.
    m->window = new (std::nothrow) double[size_t(n)]();
    m->frame = new (std::nothrow) double[size_t(n)]();
    m->re = new (std::nothrow) double[size_t(n)]();
    m->im = new (std::nothrow) double[size_t(n)]();
    m->cosTable = new (std::nothrow) double[size_t(n / 2)]();
    m->sinTable = new (std::nothrow) double[size_t(n / 2)]();
    m->bandOfBin = new (std::nothrow) int32_t[size_t(n / 2 + 1)]();
    m->groupOfBin = new (std::nothrow) int32_t[size_t(n / 2 + 1)]();
    try {
        m->fft = new Platform::DSP::FFT(size_t(n / 2));
    } catch (const std::exception&) {
        return false;
    }
    if (!m->window || !m->frame || !m->re || !m->im || !m->cosTable || !m->sinTable || !m->bandOfBin
        || !m->groupOfBin)
        return false;
    // Set only once everything exists, since a nonzero size is what tells the other functions that
    // there is a band half.
    m->fftSize = n;

    double power = 0;
    for (int32_t i = 0; i < n; ++i) {
        // Dividing by n rather than n - 1 makes the window periodic, so windows half a frame apart
        // add up to exactly one.
        m->window[i] = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(n));
        power += m->window[i] * m->window[i];
    }
    m->windowPower = double(n) * power;
    for (int32_t k = 0; k < n / 2; ++k) {
        m->cosTable[k] = std::cos(-2.0 * M_PI * double(k) / double(n));
        m->sinTable[k] = std::sin(-2.0 * M_PI * double(k) / double(n));
    }
    for (int32_t k = 0; k <= n / 2; ++k) {
        const double f = m->rate * double(k) / double(n);
        // Bins outside 20 Hz to 20 kHz get -1 and are skipped. analyseFrame tests the band alone
        // before it uses the group, so both must be marked together.
        if (f < 20.0 || f > 20000.0) {
            m->bandOfBin[k] = m->groupOfBin[k] = -1;
            continue;
        }
        int32_t band;
        // The two limits are where the formula below would leave 0 to 27; testing them first
        // stretches the end bands out to 20 Hz and 20 kHz.
        if (f < 27.840584941885602)
            band = 0;
        else if (f >= 17959.39277294997)
            band = 27;
        else {
            // Bands are a third of an octave wide around 1000 Hz: 1000 gives 15.5, band 15, and
            // 440 gives about 11.9, band 11.
            band = int32_t(std::floor(3.0 * std::log2(f / 1000.0) + 15.5));
            band = band < 0 ? 0 : (band > 27 ? 27 : band);
        }
        m->bandOfBin[k] = band;
        m->groupOfBin[k] = f < 120 ? 0 : (f < 500 ? 1 : (f < 2000 ? 2 : (f < 6000 ? 3 : 4)));
    }
    ek_bands_reset(m);
    return true;
}

// Also runs for a meter without bands, where there is no frame to clear. Tables and window are
// kept.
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
    delete m->fft;
    m->fft = nullptr;
    delete[] m->bandOfBin;
    delete[] m->groupOfBin;
    m->fftSize = 0;
}

// Needs a built band half: with fftSize 0 no sample would be taken and the loop would not end.
void ek_bands_push(ek_state* m, const float* left, const float* right, int32_t count)
{
    for (int32_t at = 0; at < count;) {
        const int32_t n = std::min(count - at, m->fftSize - m->frameFill);
        double* to = m->frame + m->frameFill;
        if (right)
            for (int32_t i = 0; i < n; ++i)
                to[i] = (double(left[at + i]) + double(right[at + i])) * 0.5;
        else
            for (int32_t i = 0; i < n; ++i)
                to[i] = double(left[at + i]);
        m->frameFill += n;
        at += n;
        // The analysis leaves the buffer half full, so the next pass has room again.
        if (m->frameFill >= m->fftSize)
            analyseFrame(m);
    }
}

extern "C" {

double ek_band_centre(int32_t band)
{
    if (band < 0 || band >= EK_BAND_COUNT)
        return 0;
    // Inverse of the band formula: band 15 gives 1000 Hz and band 18, three thirds higher, 2000
    // Hz.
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
