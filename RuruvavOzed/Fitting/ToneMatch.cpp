// Profiles shaped by target values instead of a recording: a post filter designed from a curve of
// gains, towards target band levels or from a hand-drawn tone curve.
#include "RuruvavOzed/Fitting/PedalFitter.h"

#include "RuruvavOzed/Fitting/CrossSpectra.h"
#include "RuruvavOzed/Fitting/PedalDSP.h"
#include "RuruvavOzed/Fitting/PedalFFT.h"
#include "RuruvavOzed/Fitting/PedalModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace RuruvavOzed::PedalFitter {

namespace {

constexpr size_t cepstrumSize = 8192;

// The 95th percentile of 20 ms levels every 10 ms: how loud the loud parts are.
double loudLevel(std::span<const float> x, int rate)
{
    return PedalDSP::percentile(PedalDSP::levels(x, rate / 50, rate / 100), 0.95);
}

} // namespace

// Builds the filter from gain alone through the real cepstrum: log magnitude, inverse transform,
// folding onto positive time, forward transform, exponential, inverse transform. Frequencies must
// be above 0 for the logarithm, the lowest first.
std::vector<float> minimumPhase(std::span<const double> frequencies, std::span<const double> gainDB, int rate, int taps)
{
    const size_t n = cepstrumSize, half = n / 2;
    std::vector<double> logF(frequencies.size());
    for (size_t i = 0; i < frequencies.size(); ++i)
        logF[i] = std::log2(frequencies[i]);
    std::vector<double> a(n, 0.0);
    for (size_t j = 0; j <= half; ++j) {
        // Bin 0 is taken as 1 Hz, since log2(0) is minus infinity.
        const double f = std::max(double(rate) * double(j) / double(n), 1.0);
        double g = PedalDSP::interpolate(logF, gainDB, std::log2(f));
        // Below the first point the gain falls 12 dB an octave: with 0 dB at 100 Hz, 50 Hz gets
        // -12 dB.
        if (!frequencies.empty() && frequencies.front() > f)
            g -= 12 * std::log2(frequencies.front() / f);
        // The floor comes after the roll-off, which can run deep: from 0 dB at 200 Hz, bin 0 would
        // reach about -92 dB and is held at -80.
        a[j] = std::log(std::pow(10.0, std::max(g, -80.0) / 20));
    }
    // Mirrored about the middle bin, as a real signal's magnitude is, so that the cepstrum comes
    // out real.
    for (size_t j = 1; j < half; ++j)
        a[n - j] = a[j];
    const PedalFFT fft(n);
    auto c = fft.inverse(std::move(a), std::vector<double>(n, 0.0));
    // Negative time is folded onto positive, which makes the phase minimal; entries 0 and `half`
    // are their own mirrors and stay single.
    for (size_t k = 1; k < half; ++k)
        c[k] *= 2;
    std::fill(c.begin() + std::ptrdiff_t(half + 1), c.end(), 0.0);
    const auto spectrum = fft.forward(std::span<const double>(c));
    std::vector<double> re(n), im(n);
    for (size_t k = 0; k < n; ++k) {
        // The real part is the log magnitude, the imaginary part the phase in radians.
        const double m = std::exp(spectrum.re[k]);
        re[k] = m * std::cos(spectrum.im[k]);
        im[k] = m * std::sin(spectrum.im[k]);
    }
    const auto h = fft.inverse(std::move(re), std::move(im));
    // With 1024 taps the last 256 fade out along a half cosine, so the cut leaves no step. Below 4
    // taps the fade is 0 and its division is never reached.
    const int fade = taps / 4;
    std::vector<float> out(size_t(std::clamp(taps, 0, int(n))));
    for (int k = 0; k < int(out.size()); ++k) {
        double w = 1;
        if (k >= taps - fade)
            w = 0.5 + 0.5 * std::cos(std::numbers::pi * double(k - (taps - fade)) / double(fade));
        out[size_t(k)] = float(h[size_t(k)] * w);
    }
    return out;
}

// Measures the base's sound without its post filter, designs a new filter from the difference to
// the targets, then sets the level with that filter in place.
PedalProfile toneMatch(const PedalProfile& base, std::span<const float> dry, int rate, std::span<const double> bandsHz,
                       std::span<const double> targetDB, double loudDBFS)
{
    PedalProfile p = base;
    p.source.reset();
    p.run.reset();
    p.mode.reset();
    p.settings.clear();
    // Stays 0 until the final render is measured, as the level is worked out from that.
    p.levelDB = 0;
    p.post.clear();
    p.postDelay = 0;
    p.fit.reset();

    PedalModel model(rate);
    model.set(p, PedalTurn{}, false);
    const auto y = model.curve(dry);
    constexpr size_t block = 4096;
    std::vector<double> rms;
    for (size_t s = 0; s + block < y.size(); s += block) {
        double sum = 0;
        for (size_t i = s; i < s + block; ++i)
            sum += double(y[i]) * double(y[i]);
        rms.push_back(std::sqrt(sum / double(block)));
    }
    const double top = rms.empty() ? 0 : *std::max_element(rms.begin(), rms.end());
    std::vector<float> loud;
    // Blocks 20 dB or more under the loudest are left out, so pauses don't weigh on the spectrum;
    // with silence nothing passes.
    for (size_t b = 0; b < rms.size(); ++b)
        if (rms[b] > 0.1 * top)
            loud.insert(loud.end(), y.begin() + std::ptrdiff_t(b * block), y.begin() + std::ptrdiff_t((b + 1) * block));

    const CrossSpectra power(loud, loud, rate, 4096);
    auto current = PedalDSP::smooth(power.xx, power.binHz(), bandsHz, 1.0 / 3.0);
    for (auto& c : current)
        c = PedalDSP::dbPower(c);
    const size_t count = std::min(targetDB.size(), current.size());
    std::vector<double> d(count);
    for (size_t i = 0; i < count; ++i)
        d[i] = targetDB[i] - current[i];
    // Taking the median off leaves only the shape to the filter: differences of 3, 5 and 13 dB
    // become -2, 0 and 8. Overall loudness is left to `levelDB`.
    const double m = PedalDSP::median(d);
    std::vector<double> gain(count);
    for (size_t i = 0; i < count; ++i)
        gain[i] = std::clamp(d[i] - m, -40.0, 30.0);
    p.post = minimumPhase(bandsHz, gain, rate, 1024);

    model.set(p, PedalTurn{}, true);
    // A render at -20 dB with -14 wanted gives +6.
    p.levelDB = loudDBFS - loudLevel(model.render(dry), rate);
    p.dryLevelDBFS = loudLevel(dry, rate);
    p.wetLevelDBFS = loudDBFS;
    return p;
}

// Here the tone curve gives the filter's gains directly, so `dry` serves only to set and record
// levels.
PedalProfile voiced(const Voicing& v, std::span<const float> dry, double loudDBFS)
{
    std::vector<double> hz, db;
    for (const auto& point : v.tone) {
        hz.push_back(point.hz);
        db.push_back(point.db);
    }
    PedalProfile p;
    p.version = 1;
    p.id = v.id;
    p.name = v.name;
    p.rate = v.rate;
    p.preHighPassHz = v.highPass;
    p.preLowPassHz = v.lowPass;
    p.driveDB = v.driveDB;
    p.bias = v.bias;
    p.asymmetry = v.asymmetry;
    p.hardness = v.hardness;
    p.second = v.second;
    p.cleanDB = v.cleanDB;
    p.fold = v.fold;
    p.gateDB = v.gateDB;
    p.gateReleaseMs = v.gateReleaseMs;
    p.post = minimumPhase(hz, db, v.rate, 1024);
    PedalModel model(v.rate);
    model.set(p, PedalTurn{}, true);
    // Rendered after the post filter is set, so its effect on loudness is counted.
    p.levelDB = loudDBFS - loudLevel(model.render(dry), v.rate);
    p.dryLevelDBFS = loudLevel(dry, v.rate);
    p.wetLevelDBFS = loudDBFS;
    return p;
}

} // namespace RuruvavOzed::PedalFitter
