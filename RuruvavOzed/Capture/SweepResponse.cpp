/*
 * Divides the spectrum of the return by that of the played sweep to get one circular impulse
 * response, then measures pieces of it. The linear response starts at sample 0, while each
 * harmonic's response lies before it and so wraps round to the end of the buffer. Each piece is
 * windowed, transformed for its power spectrum, smoothed in sixth-octave bands and turned back
 * into an amplitude. Both stages transform two real signals at once as the real and imaginary
 * parts of one complex signal.
 */
#include "RuruvavOzed/Capture/SweepResponse.h"

#include "RuruvavOzed/Fitting/PedalDSP.h"
#include "RuruvavOzed/Fitting/PedalFFT.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace RuruvavOzed::CaptureAnalyzer {

namespace {

constexpr std::size_t windowFFT = 32768;
constexpr std::size_t windowBins = windowFFT / 2 + 1;
constexpr double sixthOctave = 1.0 / 6;

// The impulse response's stretch starting `pre` samples before `centre`, weighted by a
// raised-cosine fade-in and fade-out, in a buffer of the window transform's size.
std::vector<double> windowed(const std::vector<double>& r, int64_t centre, int64_t pre, int64_t len)
{
    int64_t z = std::max<int64_t>(len, 8) / 8;
    // The cap equals the buffer size, so the loop cannot write past it. At 96 kHz the linear
    // stretch asks for 1920 + 48000 = 49920 samples and is cut to 32768, with the fade-out still
    // an eighth of the length.
    if (len > 32767) {
        len = 32768;
        z = 4096;
    }
    // At least 1, so that the fade-in never divides by zero. The weight reaches 1 at the centre
    // sample itself.
    const int64_t a = std::max<int64_t>(pre, 1);
    const auto n = int64_t(r.size());
    std::vector<double> buffer(windowFFT, 0.0);
    for (int64_t j = 0; j < len; ++j) {
        double w = 1;
        if (j < a)
            w = 0.5 - 0.5 * std::cos(std::numbers::pi * double(j) / double(a));
        if (len - 1 - j < z)
            w = std::min(w, 0.5 - 0.5 * std::cos(std::numbers::pi * double(len - 1 - j) / double(z)));
        // The remainder of a negative number is negative in C++, hence the second step: with n =
        // 1000, position -50 becomes 950.
        const int64_t index = ((centre + j - pre) % n + n) % n;
        buffer[std::size_t(j)] = w * r[std::size_t(index)];
    }
    return buffer;
}

// The powers of bins 0 … 16384 of two windowed stretches, transformed together.
std::pair<std::vector<double>, std::vector<double>> powers(const PedalFFT& fft, std::vector<double> first,
                                                             std::vector<double> second)
{
    const ComplexSpectrum z = fft.forward(ComplexSpectrum{std::move(first), std::move(second)});
    std::vector<double> p(windowBins), q(windowBins);
    for (std::size_t b = 0; b < windowBins; ++b) {
        double xr, xi, yr, yi;
        PedalFFT::unpack(z, b, xr, xi, yr, yi);
        p[b] = xr * xr + xi * xi;
        q[b] = yr * yr + yi * yi;
    }
    return {std::move(p), std::move(q)};
}

} // namespace

const std::vector<int>& harmonicOrders()
{
    static const std::vector<int> orders{2, 3, 4, 5, 6, 7};
    return orders;
}

SweepResponse sweepResponse(std::span<const float> played, std::span<const float> recorded, int sampleRate,
                            double seconds, double from, double to, std::span<const double> at)
{
    SweepResponse out;
    out.frequencies.assign(at.begin(), at.end());
    const double rate = sampleRate;
    // The lower bound of twice the start frequency keeps the logarithm of fTop / from positive
    // where the harmonic delays divide by it.
    const double fTop = std::max(std::min(0.45 * rate, to), 2 * from);
    // Ten seconds of room beyond the sweep keep the linear response's tail at the start of the
    // circular result apart from the harmonics at its end.
    const std::size_t n = PedalFFT::length(played.size() + std::size_t(10 * sampleRate));

    std::vector<double> r;
    {
        // The played sweep and the return share one transform, as real and imaginary parts.
        const PedalFFT fft(n);
        ComplexSpectrum z{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
        std::copy_n(played.begin(), std::min(n, played.size()), z.re.begin());
        std::copy_n(recorded.begin(), std::min(n, recorded.size()), z.im.begin());
        z = fft.forward(std::move(z));
        double top = 0;
        for (std::size_t b = 0; b <= n / 2; ++b) {
            double xr, xi, yr, yi;
            PedalFFT::unpack(z, b, xr, xi, yr, yi);
            top = std::max(top, xr * xr + xi * xi);
        }
        if (!(top > 0)) {
            // Nothing was played, so nothing can be measured.
            out.gain.assign(at.size(), 0.0);
            // Keeps the shape of a measured result: the same lists, with nothing at the same
            // out-of-range harmonics.
            for (int k : harmonicOrders()) {
                auto& list = out.harmonics.emplace_back();
                for (double f : at)
                    list.push_back(k * f <= 0.9 * fTop ? std::optional(0.0) : std::nullopt);
            }
            return out;
        }
        // Scaled to the strongest bin, this keeps bins the sweep barely reached from blowing up. A
        // bin at full power loses about a millionth, one whose power equals epsilon loses half.
        const double epsilon = 1e-6 * top;
        // H = Y conj(X) / (|X|² + ε) bin by bin; r is real, so H of bin n - b is the conjugate of
        // bin b's and each pair is worked out once, in place.
        for (std::size_t b = 0; b <= n / 2; ++b) {
            double xr, xi, yr, yi;
            PedalFFT::unpack(z, b, xr, xi, yr, yi);
            const double w = xr * xr + xi * xi + epsilon;
            const double re = (xr * yr + xi * yi) / w;
            const double im = (xr * yi - xi * yr) / w;
            // Bin 0 is its own mirror, as is bin n / 2 for an even n; there the imaginary part is
            // stored without a sign change.
            const std::size_t m = (n - b) % n;
            z.re[b] = re;
            z.im[b] = im;
            z.re[m] = re;
            z.im[m] = b == m ? im : -im;
        }
        r = fft.inverse(std::move(z.re), std::move(z.im));
    }

    const PedalFFT small(windowFFT);
    const double binHz = rate / double(windowFFT);
    const auto pre = int64_t(std::trunc(0.02 * rate));
    const auto& orders = harmonicOrders();
    // The linear window and the six harmonic windows, two to a transform.
    std::vector<std::vector<double>> stretches{windowed(r, 0, pre, pre + int64_t(std::trunc(0.5 * rate)))};
    for (int k : orders) {
        // The sweep reaches k times a frequency this many samples after the frequency itself, so
        // harmonic k appears that much early. For 10 seconds from 20 to 20480 Hz at 48 kHz, the
        // second harmonic lies 48000 samples before the linear response.
        const auto d = int64_t(std::llround(seconds * std::log(double(k)) / std::log(fTop / from) * rate));
        stretches.push_back(windowed(r, -d, pre, pre + int64_t(std::trunc(0.2 * rate))));
    }
    std::vector<std::vector<double>> power;
    // Seven stretches make four transforms, the last one padded with silence. Entry 0 of power is
    // the linear response and entry o + 1 belongs to orders[o].
    for (std::size_t i = 0; i < stretches.size(); i += 2) {
        auto [p, q] = powers(small, std::move(stretches[i]),
                             i + 1 < stretches.size() ? std::move(stretches[i + 1]) : std::vector<double>(windowFFT, 0.0));
        power.push_back(std::move(p));
        power.push_back(std::move(q));
    }
    for (double p : PedalDSP::smooth(power[0], binHz, at, sixthOctave))
        out.gain.push_back(std::sqrt(p));
    for (std::size_t o = 0; o < orders.size(); ++o) {
        auto& list = out.harmonics.emplace_back();
        for (double f : at) {
            // Read at the harmonic's own frequency but stored under the fundamental's. With fTop
            // at 21600 the limit is 19440, so for 5000 Hz the third harmonic counts and the fourth
            // does not.
            const double F = orders[o] * f;
            if (F <= 0.9 * fTop)
                list.push_back(std::sqrt(PedalDSP::smooth(power[o + 1], binHz, std::span<const double>(&F, 1), sixthOctave)[0]));
            else
                list.push_back(std::nullopt);
        }
    }
    return out;
}

} // namespace RuruvavOzed::CaptureAnalyzer
