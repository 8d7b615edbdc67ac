/*
 * Stateless numeric helpers: levels in dB with a fixed floor, order statistics, a logarithmic
 * frequency grid, band smoothing and interpolation. The statistics take their vectors by value
 * because they sort them. Empty input mostly yields 0 or an empty vector, so callers need few
 * checks of their own.
 */
#include "RuruvavOzed/Fitting/PedalDSP.h"

#include "Platform/DSP/Vector.h"

#include <algorithm>
#include <cmath>

namespace RuruvavOzed::PedalDSP {

double db(double amplitude) { return amplitude > 1e-12 ? 20 * std::log10(amplitude) : silenceDB; }

double dbPower(double power) { return power > 1e-24 ? 10 * std::log10(power) : silenceDB; }

double rms(std::span<const float> samples)
{
    if (samples.empty())
        return 0;
    return std::sqrt(Platform::DSP::sumOfSquares(samples.data(), samples.size()) / double(samples.size()));
}

std::vector<double> levels(std::span<const float> samples, std::ptrdiff_t window, std::ptrdiff_t hop)
{
    std::vector<double> out;
    const auto count = std::ptrdiff_t(samples.size());
    if (window <= 0 || hop <= 0 || count < window)
        return out;
    // 1000 samples with a window of 200 and a hop of 100 give 800 / 100 + 1 = 9 levels; a partial
    // window at the end is not measured.
    out.reserve(std::size_t((count - window) / hop + 1));
    for (std::ptrdiff_t start = 0; start + window <= count; start += hop)
        out.push_back(dbPower(double(Platform::DSP::meanSquare(samples.data() + start, std::size_t(window)))));
    return out;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // For 20 values and p = 0.95 the position is 18.05, hence index 18, the second largest. The
    // clamp comes before the conversion because a negative double has no defined unsigned value.
    const double position = std::round(p * double(values.size() - 1));
    const auto index = std::size_t(std::clamp(position, 0.0, double(values.size() - 1)));
    return values[index];
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t c = values.size();
    return c % 2 ? values[c / 2] : (values[c / 2 - 1] + values[c / 2]) / 2;
}

std::vector<double> logGrid(double from, double to, int perOctave)
{
    // From 63 to 8000 at 3 per octave: log2(126.98) × 3 is about 20.97, so m = 20 and the 21
    // points end near 6400.
    const auto m = int(std::floor(std::log2(to / from) * perOctave));
    std::vector<double> out;
    out.reserve(std::size_t(std::max(m, 0) + 1));
    for (int i = 0; i <= m; ++i)
        out.push_back(from * std::pow(2.0, double(i) / perOctave));
    return out;
}

std::vector<double> smooth(std::span<const double> power, double binHz, std::span<const double> at, double octaves)
{
    std::vector<double> out;
    out.reserve(at.size());
    // Half the width lies on either side of f, in ratio. A third of an octave around 1000 Hz runs
    // from 891 to 1122 Hz, which at 11.72 Hz per bin means bins 77 to 95.
    const double k = std::pow(2.0, octaves / 2);
    const auto last = std::ptrdiff_t(power.size()) - 1;
    for (double f : at) {
        const auto lo = std::max<std::ptrdiff_t>(0, std::ptrdiff_t(std::ceil(f / k / binHz)));
        const auto hi = std::min<std::ptrdiff_t>(last, std::ptrdiff_t(std::floor(k * f / binHz)));
        if (hi >= lo) {
            double sum = 0;
            for (auto i = lo; i <= hi; ++i)
                sum += power[std::size_t(i)];
            out.push_back(sum / double(hi - lo + 1));
        } else {
            // Low frequencies can have a band narrower than the bin spacing, with no bin inside
            // it.
            const auto nearest = std::clamp<std::ptrdiff_t>(std::ptrdiff_t(std::round(f / binHz)), 0, last);
            out.push_back(power[std::size_t(nearest)]);
        }
    }
    return out;
}

double interpolate(std::span<const double> xs, std::span<const double> ys, double x)
{
    if (xs.empty() || xs.size() != ys.size())
        return 0;
    if (x <= xs.front())
        return ys.front();
    if (x >= xs.back())
        return ys.back();
    // xs must ascend. The checks above leave x strictly below the last point, so the loop stops in
    // range with xs[i - 1] < x <= xs[i], and the divisor is positive.
    std::size_t i = 1;
    while (x > xs[i])
        ++i;
    return ys[i - 1] + (x - xs[i - 1]) / (xs[i] - xs[i - 1]) * (ys[i] - ys[i - 1]);
}

} // namespace RuruvavOzed::PedalDSP
