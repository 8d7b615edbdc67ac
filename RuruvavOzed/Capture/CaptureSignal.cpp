/*
 * Turns a signal and a sample rate into mono samples. make() takes the length from the table of
 * rows and hands fixed levels and frequencies to a generator, while frames() gives the length
 * without building the samples. Nothing is kept between calls and the noise starts from a fixed
 * seed, so a repeated call gives the same samples. The offset check and the loopback set their own
 * lengths, which have to agree with their rows.
 */
#include "RuruvavOzed/Capture/CaptureSignal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace RuruvavOzed {

namespace {

// Rounds to the nearest sample instead of cutting off, so a product just below a whole number
// loses nothing. Zero or negative seconds give a count the generators answer with an empty vector.
int64_t sampleCount(double seconds, int sampleRate)
{
    return std::llround(seconds * double(sampleRate));
}

double amplitude(double levelDBFS) { return std::pow(10.0, levelDBFS / 20.0); }

struct SignalRow {
    CaptureSignal signal;
    std::string_view id;
    std::string_view title;
    double seconds;
};

// row() takes the enumerator's value as the index, without a search, so the rows must stand in the
// order of CaptureSignal.
constexpr std::array<SignalRow, 9> rows = {{
    {CaptureSignal::tone, "tone-1k-minus18", "1 kHz tone", 30},
    {CaptureSignal::sweep30, "sweep-minus30", "Sweep, \u221230 dBFS", 30},
    {CaptureSignal::sweep20, "sweep-minus20", "Sweep, \u221220 dBFS", 30},
    {CaptureSignal::sweep12, "sweep-minus12", "Sweep, \u221212 dBFS", 30},
    {CaptureSignal::sweep6, "sweep-minus6", "Sweep, \u22126 dBFS", 30},
    {CaptureSignal::pink, "pink-minus20", "Pink noise", 60},
    {CaptureSignal::white, "white-minus20", "White noise", 60},
    {CaptureSignal::dc, "dc-check", "Offset check", 20},
    {CaptureSignal::loopback, "latency-loopback", "Latency impulses", 10},
}};

const SignalRow& row(CaptureSignal signal) { return rows[std::size_t(signal)]; }

} // namespace

namespace CaptureSignals {

// The level is the sine's peak, not its RMS: -18 dBFS gives a height of about 0.126.
std::vector<float> tone(double frequencyHz, double levelDBFS, double seconds, int sampleRate)
{
    const int64_t n = sampleCount(seconds, sampleRate);
    if (n <= 0)
        return {};
    const double a = amplitude(levelDBFS);
    std::vector<float> out(static_cast<std::size_t>(n));
    for (int64_t i = 0; i < n; ++i)
        out[std::size_t(i)] =
            float(a * std::sin(2 * std::numbers::pi * frequencyHz * double(i) / sampleRate));
    return out;
}

std::vector<float> sweep(double fromHz, double toHz, double levelDBFS, double seconds, int sampleRate)
{
    const int64_t n = sampleCount(seconds, sampleRate);
    if (n <= 0)
        return {};
    const double t = seconds;
    const double a = amplitude(levelDBFS);
    // At 44100 a sweep to 20000 Hz ends at 19845, at 48000 it reaches 20000. Staying at least an
    // octave above the start keeps the logarithm, which the phase is divided by, from being zero.
    const double f2 = std::max(std::min(0.45 * sampleRate, toHz), 2 * fromHz);
    const double l = std::log(f2 / fromHz);
    const int64_t fade = std::max<int64_t>(1, int64_t(0.01 * sampleRate));
    std::vector<float> out(static_cast<std::size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double time = double(i) / sampleRate;
        // The slope of this phase is a frequency of fromHz * exp(l * time / t): fromHz at the
        // start, f2 at the end, and equal time for each octave.
        const double phase = 2 * std::numbers::pi * fromHz * t / l * (std::exp(l * time / t) - 1);
        double g = 1;
        if (i < fade)
            g = 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(fade));
        const int64_t d = n - 1 - i;
        // The smaller gain wins where a short sweep makes the two fades overlap.
        if (d < fade)
            g = std::min(g, 0.5 - 0.5 * std::cos(std::numbers::pi * double(d) / double(fade)));
        out[std::size_t(i)] = float(std::sin(phase) * (a * g));
    }
    return out;
}

std::vector<float> noise(bool pink, double rmsDBFS, double seconds, int sampleRate, uint64_t seed)
{
    const int64_t n = sampleCount(seconds, sampleRate);
    if (n <= 0)
        return {};
    std::vector<double> raw(static_cast<std::size_t>(n));
    uint64_t state = seed;
    double b0 = 0, b1 = 0, b2 = 0, sumSquares = 0;
    for (auto& x : raw) {
        // SplitMix64: unsigned arithmetic that wraps the same everywhere, so the seed alone fixes
        // the sequence.
        state += 0x9E3779B97F4A7C15ULL;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z = z ^ (z >> 31);
        const double w = 2 * (double(z >> 11) * 0x1.0p-53) - 1;
        if (pink) {
            // Three one-pole low-passes plus some white approximate a fall of 3 dB per octave.
            b0 = 0.99765 * b0 + 0.099046 * w;
            b1 = 0.963 * b1 + 0.2965164 * w;
            b2 = 0.57 * b2 + 1.0526913 * w;
            x = 0.1848 * w + b2 + b0 + b1;
        } else {
            x = w;
        }
        sumSquares += x * x;
    }
    const double mean = sumSquares / double(n);
    // The level can be set only once the whole signal is measured, hence the second pass. White
    // noise at -20 dBFS RMS peaks near 0.173. Silent input stays silent instead of dividing by
    // zero.
    const double scale = mean > 0 ? amplitude(rmsDBFS) / std::sqrt(mean) : 0;
    std::vector<float> out(static_cast<std::size_t>(n));
    std::transform(raw.begin(), raw.end(), out.begin(), [scale](double x) { return float(scale * x); });
    return out;
}

std::vector<float> offsetCheck(int sampleRate)
{
    const std::size_t half = std::size_t(10) * std::size_t(sampleRate);
    std::vector<float> out(2 * half, 0.0f);
    // At 48000 the period is 4800 samples, 2400 high and 2400 low. Two is the shortest period that
    // still has a high and a low half.
    const std::size_t period = sampleRate >= 20 ? std::size_t(sampleRate / 10) : 2;
    for (std::size_t i = 0; i < half; ++i)
        out[half + i] = (i % period) < period / 2 ? 0.1f : -0.1f;
    return out;
}

// One impulse in the middle of each second: at 48000 they fall at 24000, 72000 and so on to
// 456000. loopback() places its impulses from this same list.
std::array<int64_t, 10> impulsePositions(int sampleRate)
{
    std::array<int64_t, 10> positions{};
    for (int64_t k = 0; k < 10; ++k)
        positions[std::size_t(k)] = sampleRate / 2 + k * sampleRate;
    return positions;
}

std::vector<float> loopback(int sampleRate)
{
    std::vector<float> out(std::size_t(10) * std::size_t(sampleRate), 0.0f);
    for (int64_t p : impulsePositions(sampleRate))
        out[std::size_t(p)] = impulseLevel;
    return out;
}

} // namespace CaptureSignals

std::string_view id(CaptureSignal signal) { return row(signal).id; }
std::string_view title(CaptureSignal signal) { return row(signal).title; }
double seconds(CaptureSignal signal) { return row(signal).seconds; }

std::optional<CaptureSignal> captureSignalNamed(std::string_view name)
{
    for (const auto& r : rows)
        if (r.id == name)
            return r.signal;
    return std::nullopt;
}

int64_t frames(CaptureSignal signal, int sampleRate)
{
    return sampleCount(seconds(signal), sampleRate);
}

std::vector<float> make(CaptureSignal signal, int sampleRate)
{
    const double s = seconds(signal);
    switch (signal) {
    case CaptureSignal::tone: return CaptureSignals::tone(1000, -18, s, sampleRate);
    case CaptureSignal::sweep30: return CaptureSignals::sweep(20, 20000, -30, s, sampleRate);
    case CaptureSignal::sweep20: return CaptureSignals::sweep(20, 20000, -20, s, sampleRate);
    case CaptureSignal::sweep12: return CaptureSignals::sweep(20, 20000, -12, s, sampleRate);
    case CaptureSignal::sweep6: return CaptureSignals::sweep(20, 20000, -6, s, sampleRate);
    case CaptureSignal::pink: return CaptureSignals::noise(true, -20, s, sampleRate, CaptureSignals::seed);
    case CaptureSignal::white: return CaptureSignals::noise(false, -20, s, sampleRate, CaptureSignals::seed);
    case CaptureSignal::dc: return CaptureSignals::offsetCheck(sampleRate);
    case CaptureSignal::loopback: return CaptureSignals::loopback(sampleRate);
    }
    return {};
}

} // namespace RuruvavOzed
