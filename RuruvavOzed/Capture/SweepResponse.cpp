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

// The power of bins 0 … 16384 of the impulse response's stretch starting `pre` samples before
// `centre`, weighted by a raised-cosine fade-in and fade-out.
std::vector<double> windowedPower(const PedalFFT& fft, const std::vector<double>& r, int64_t centre, int64_t pre,
                                  int64_t len)
{
    int64_t z = std::max<int64_t>(len, 8) / 8;
    if (len > 32767) {
        len = 32768;
        z = 4096;
    }
    const int64_t a = std::max<int64_t>(pre, 1);
    const auto n = int64_t(r.size());
    std::vector<double> buffer(windowFFT, 0.0);
    for (int64_t j = 0; j < len; ++j) {
        double w = 1;
        if (j < a)
            w = 0.5 - 0.5 * std::cos(std::numbers::pi * double(j) / double(a));
        if (len - 1 - j < z)
            w = std::min(w, 0.5 - 0.5 * std::cos(std::numbers::pi * double(len - 1 - j) / double(z)));
        const int64_t index = ((centre + j - pre) % n + n) % n;
        buffer[std::size_t(j)] = w * r[std::size_t(index)];
    }
    const ComplexSpectrum s = fft.forward(std::span<const double>(buffer));
    std::vector<double> power(windowBins);
    for (std::size_t b = 0; b < windowBins; ++b)
        power[b] = s.re[b] * s.re[b] + s.im[b] * s.im[b];
    return power;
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
    const double fTop = std::max(std::min(0.45 * rate, to), 2 * from);
    const std::size_t n = PedalFFT::length(played.size() + std::size_t(10 * sampleRate));

    std::vector<double> r;
    {
        const PedalFFT fft(n);
        const ComplexSpectrum x = fft.forward(played);
        ComplexSpectrum y = fft.forward(recorded);
        double top = 0;
        for (std::size_t b = 0; b < n; ++b)
            top = std::max(top, x.re[b] * x.re[b] + x.im[b] * x.im[b]);
        if (!(top > 0)) {
            // Nothing was played, so nothing can be measured.
            out.gain.assign(at.size(), 0.0);
            for (int k : harmonicOrders()) {
                auto& list = out.harmonics.emplace_back();
                for (double f : at)
                    list.push_back(k * f <= 0.9 * fTop ? std::optional(0.0) : std::nullopt);
            }
            return out;
        }
        const double epsilon = 1e-6 * top;
        for (std::size_t b = 0; b < n; ++b) {
            const double w = x.re[b] * x.re[b] + x.im[b] * x.im[b] + epsilon;
            const double re = (x.re[b] * y.re[b] + x.im[b] * y.im[b]) / w;
            const double im = (x.re[b] * y.im[b] - x.im[b] * y.re[b]) / w;
            y.re[b] = re;
            y.im[b] = im;
        }
        r = fft.inverse(std::move(y.re), std::move(y.im));
    }

    const PedalFFT small(windowFFT);
    const double binHz = rate / double(windowFFT);
    const auto pre = int64_t(std::trunc(0.02 * rate));
    const auto linear = windowedPower(small, r, 0, pre, pre + int64_t(std::trunc(0.5 * rate)));
    for (double p : PedalDSP::smooth(linear, binHz, at, sixthOctave))
        out.gain.push_back(std::sqrt(p));

    for (int k : harmonicOrders()) {
        const auto d = int64_t(std::llround(seconds * std::log(double(k)) / std::log(fTop / from) * rate));
        const auto power = windowedPower(small, r, -d, pre, pre + int64_t(std::trunc(0.2 * rate)));
        auto& list = out.harmonics.emplace_back();
        for (double f : at) {
            const double F = k * f;
            if (F <= 0.9 * fTop)
                list.push_back(std::sqrt(PedalDSP::smooth(power, binHz, std::span<const double>(&F, 1), sixthOctave)[0]));
            else
                list.push_back(std::nullopt);
        }
    }
    return out;
}

} // namespace RuruvavOzed::CaptureAnalyzer
