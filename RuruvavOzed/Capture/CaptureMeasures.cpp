/*
 * Measures recordings made through a pedal and writes the results, as numbers and as sentences,
 * into a PedalAnalysis. Each measuring function fills its own part and appends findings through
 * `format`, so the findings stand in the order of the calls. When there is too little signal, a
 * function leaves its part unset and adds no finding for it. Recordings compared sample by sample
 * or frame by frame must already be lined up, since nothing here shifts them.
 */
#include "RuruvavOzed/Capture/CaptureMeasures.h"

#include "RuruvavOzed/Capture/CaptureCalibration.h"
#include "RuruvavOzed/Capture/CapturePassage.h"
#include "RuruvavOzed/Fitting/CrossSpectra.h"
#include "RuruvavOzed/Fitting/PedalDSP.h"
#include "TrackerEngine/engine/te_beat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <deque>
#include <numbers>

namespace RuruvavOzed::CaptureMeasures {

namespace {

constexpr double thirdOctave = 1.0 / 3;

// Empty input gives 0 instead of dividing 0 by 0.
double mean(std::span<const float> samples)
{
    double sum = 0;
    for (float x : samples)
        sum += x;
    return samples.empty() ? 0 : sum / double(samples.size());
}

// Cuts a range down to what exists: of 100 samples, 90 to 120 gives the last 10, and 120 to 150
// gives an empty span. `to` is never below `from`, so the length cannot go negative.
std::span<const float> stretch(std::span<const float> s, int64_t from, int64_t to)
{
    from = std::clamp<int64_t>(from, 0, int64_t(s.size()));
    to = std::clamp<int64_t>(to, from, int64_t(s.size()));
    return s.subspan(std::size_t(from), std::size_t(to - from));
}

// Third-octave band levels, in dB of power, of a per-bin power list.
std::vector<double> bandLevels(const std::vector<double>& power, double binHz, const std::vector<double>& bands)
{
    std::vector<double> out;
    for (double p : PedalDSP::smooth(power, binHz, bands, thirdOctave))
        out.push_back(PedalDSP::dbPower(p));
    return out;
}

} // namespace

// Fills a pattern from two separate queues: %@ takes the next text, %% prints a percent sign, and
// anything else takes the next number. "%.1f dB%@" with 3.14 and " up" gives "3.1 dB up". A
// missing number prints as 0 and a missing text as nothing. Numbers are doubles, so only
// floating-point conversions may be used.
std::string format(const char* pattern, std::initializer_list<double> numbers, std::initializer_list<std::string> texts)
{
    std::string out;
    auto number = numbers.begin();
    auto text = texts.begin();
    for (const char* p = pattern; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            ++p;
            continue;
        }
        if (p[1] == '@') {
            if (text != texts.end())
                out += *text++;
            ++p;
            continue;
        }
        // A conversion such as %+.1f: copy it up to its letter and format the next number.
        const char* end = p + 1;
        // The conversion ends at its first letter, so length modifiers such as the l in %lf do not
        // work.
        while (*end && !std::isalpha(static_cast<unsigned char>(*end)))
            ++end;
        // A pattern that stops inside a conversion loses that tail.
        if (!*end)
            break;
        const std::string spec(p, end + 1);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, spec.c_str(), number != numbers.end() ? *number++ : 0.0);
        out += buffer;
        p = end;
    }
    return out;
}

// Sorts frames by the dry take's level into 3 dB bins and takes the median returned level of each,
// which gives output against input. The result, the 90th percentile of the returned levels, comes
// back even when there are too few bins for a curve.
double dynamics(PedalAnalysis& a, std::span<const float> dry, std::span<const float> returned, int rate)
{
    const auto d = PedalDSP::levels(dry, rate / 50, rate / 100);
    const auto r = PedalDSP::levels(returned, rate / 50, rate / 100);
    const double top = PedalDSP::percentile(d, 0.995);
    // Bin centres are multiples of 3 at or below the top: a top of -10.4 starts at -12 and ends at
    // -57, the last one above -58.4.
    double L = std::floor(top / 3) * 3;
    const double bottom = top - 48;
    const std::size_t count = std::min(d.size(), r.size());
    std::deque<double> in, out;
    for (; L > bottom; L -= 3) {
        std::vector<double> bin;
        // Closed below and open above, so a frame on a boundary falls into one bin only.
        for (std::size_t k = 0; k < count; ++k)
            if (d[k] >= L - 1.5 && d[k] < L + 1.5)
                bin.push_back(r[k]);
        // Bins with fewer than 8 frames are skipped, so the curve may have gaps. Levels run
        // downward, and pushing to the front leaves both lists ascending.
        if (bin.size() >= 8) {
            in.push_front(L);
            out.push_front(PedalDSP::median(bin));
        }
    }
    if (in.size() >= 3) {
        std::size_t q = 0;
        // Finds the lowest point within 20 dB of the loudest. For points from -42 to -12 the limit
        // is -32, so the range is measured from -30.
        while (q < in.size() && in[q] < in.back() - 20)
            ++q;
        if (q == in.size())
            q = 0;
        PedalAnalysis::LevelCurve curve{{in.begin(), in.end()}, {out.begin(), out.end()}, out.back() - out[q]};
        a.findings.push_back(format(
            "Playing dynamics: over the loudest 20 dB of the dry take the pedal's output moves %.1f dB.",
            {curve.outRangeOverTop20}));
        a.levelCurve = std::move(curve);
    }
    return PedalDSP::percentile(r, 0.9);
}

// Expects ten seconds with nothing played, followed by a 10 Hz square wave. Under 20 seconds in
// total, neither part is measured.
void noiseAndLow(PedalAnalysis& a, std::span<const float> s, int rate, std::optional<double> loud)
{
    if (int64_t(s.size()) < 20 * int64_t(rate))
        return;
    // Leaves out half a second at each end of the quiet part: at 48000 Hz, samples 24000 to
    // 456000.
    const int64_t half0 = rate / 2;
    const auto window = stretch(s, half0, 10 * int64_t(rate) - half0);
    PedalAnalysis::Noise noise;
    noise.rmsDBFS = PedalDSP::db(PedalDSP::rms(window));
    noise.offset = mean(window);
    for (double hz : {60.0, 120.0, 180.0})
        noise.humDBFS.push_back(
            PedalDSP::db(CaptureCalibration::toneAmplitude(window.data(), window.size(), hz, rate)));
    if (loud)
        noise.signalToNoiseDB = *loud - noise.rmsDBFS;
    a.findings.push_back(format(
        "Noise: switched on with nothing played the pedal sits at %.0f dBFS%@; 60 Hz hum is at %.0f dBFS.",
        {noise.rmsDBFS, noise.humDBFS[0]},
        {noise.signalToNoiseDB ? format(", %.0f dB under its loud playing", {*noise.signalToNoiseDB}) : ""}));
    a.noise = std::move(noise);

    // One period of the square, 4800 samples at 48000 Hz. The minimum of 2 keeps `half` at 1 or
    // more, without which the loop below would not advance.
    const int64_t P = rate < 20 ? 2 : rate / 10;
    const int64_t half = P / 2;
    const auto length = int64_t(s.size());
    std::vector<double> early, late;
    // Starts one second into the square and stops a period before the end. Each half cycle is read
    // at 5 to 10% and at 85 to 95% of its length; absolute values let high and low halves count
    // alike.
    for (int64_t Z = 10 * int64_t(rate) + 10 * P; Z + half <= length - P; Z += half) {
        early.push_back(std::fabs(mean(stretch(s, Z + P / 40, Z + P / 20))));
        late.push_back(std::fabs(mean(stretch(s, Z + half * 85 / 100, Z + half * 95 / 100))));
    }
    const double e = PedalDSP::median(early);
    const double l = PedalDSP::median(late);
    // With hardly any square returned the ratio would be noise. The noise part is already stored
    // by now.
    if (early.empty() || e <= 1e-5)
        return;
    PedalAnalysis::LowEnd low{std::min(l / e, 1.0), std::nullopt};
    if (low.held > 0.02 && low.held < 0.95) {
        // Treats the droop as the exponential decay of a first-order high-pass. The windows'
        // centres lie 82.5% of a half cycle apart, 0.04125 s, so keeping 0.5 gives 0.693 / (2 pi *
        // 0.04125), about 2.7 Hz. Near 0 or 1 no corner is given.
        low.cornerHz = -std::log(low.held) / (2 * std::numbers::pi * 0.825 * double(half) / rate);
        a.findings.push_back(format("Low end: a 10 Hz square keeps %.0f%% of its height through a half cycle \u2014 "
                                    "the pedal lets go below about %.0f Hz.",
                                    {low.held * 100, *low.cornerHz}));
    } else if (low.held >= 0.95) {
        a.findings.push_back("Low end: a 10 Hz square comes back square \u2014 the pedal passes very low frequencies.");
    } else {
        a.findings.push_back("Low end: a 10 Hz square comes back as spikes \u2014 the pedal blocks very low frequencies.");
    }
    a.low = low;
}

// Compares the bypassed pass with the dry take over their common length. If the bypass is exactly
// half the dry signal, the gain ratio xy / xx is 0.5 and the correlation is 1, since correlation
// ignores level.
void loop(PedalAnalysis& a, std::span<const float> dry, std::span<const float> bypass, int rate,
          std::optional<double> loopDriftDB)
{
    const std::size_t n = std::min(dry.size(), bypass.size());
    // Summed in double precision: a take of a minute holds millions of samples.
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        xy += double(dry[i]) * bypass[i];
        xx += double(dry[i]) * dry[i];
        yy += double(bypass[i]) * bypass[i];
    }
    // Silence or empty input on either side ends here, before the divisions; the negated test also
    // catches NaN.
    if (!(xx > 0 && yy > 0))
        return;
    PedalAnalysis::Chain chain;
    chain.gainDB = PedalDSP::db(xy / xx);
    chain.correlation = xy / (std::sqrt(xx) * std::sqrt(yy));
    const CrossSpectra s(dry.first(n), bypass.first(n), rate, 4096);
    std::vector<double> power;
    // Squared because bandLevels expects power.
    for (double g : s.gain())
        power.push_back(g * g);
    const auto values = bandLevels(power, s.binHz(), PedalDSP::logGrid(80, 8000, 3));
    // Deviation is taken from the median band, so plain gain does not count as unevenness: bands
    // at -1, 0 and 2 dB give a flatness of 2.
    const double m = PedalDSP::median(values);
    for (double v : values)
        chain.flatnessDB = std::max(chain.flatnessDB, std::fabs(v - m));
    chain.loopDriftDB = loopDriftDB;
    a.findings.push_back(format("The chain: with the pedal off the loop returned the dry take at %+.1f dB (likeness "
                                "%.4f), flat within %.1f dB from 80 Hz to 8 kHz%@.",
                                {chain.gainDB, chain.correlation, chain.flatnessDB},
                                {loopDriftDB ? format("; the loop check read %+.2f dB from the calibration", {*loopDriftDB})
                                             : ""}));
    if (std::fabs(chain.gainDB) > 1.5 && !loopDriftDB)
        a.caveats.push_back(format("The bypassed pass came back %+.1f dB from the dry take and this capture has no "
                                   "loop check: the level the pedal was fed during the run is not known to better "
                                   "than that.",
                                   {chain.gainDB}));
    a.chain = chain;
}

// Sets the tone and level of the reamped run against the guitar played straight through the pedal.
// They are different performances, so whole-stretch band averages are compared, not samples.
void truth(PedalAnalysis& a, std::span<const float> returned, std::span<const float> truthSet,
           const CapturePassage& passage, int rate)
{
    std::vector<float> reamped;
    // Joins the two phrases end to end; one the passage lacks is skipped.
    for (const char* id : {"vsweep", "dynamics"})
        if (const auto bars = passage.barsOf(id)) {
            const auto part = stretch(returned, passage.barStart(bars->start, rate), passage.barStart(bars->end, rate));
            reamped.insert(reamped.end(), part.begin(), part.end());
        }
    const auto truthPart = stretch(truthSet, te_beat_start(4, 4, double(rate), 92), int64_t(truthSet.size()));
    // Both sides need more than one second of sound.
    if (int64_t(reamped.size()) <= rate || int64_t(truthPart.size()) <= rate)
        return;
    PedalAnalysis::Truth t;
    t.bandsHz = PedalDSP::logGrid(63, 8000, 3);
    auto ltas = [&](std::span<const float> x) {
        // Given the same signal on both sides, so xx is its own power spectrum.
        const CrossSpectra s(x, x, rate, 4096);
        return bandLevels(s.xx, s.binHz(), t.bandsHz);
    };
    const auto r = ltas(reamped);
    const auto g = ltas(truthPart);
    std::vector<double> d(r.size());
    double sum = 0;
    // Sums the raw differences for the mean, which is then removed so that only tone shape
    // remains: 3, 5 and 7 dB become -2, 0 and 2, with an RMS of 1.63. Overall level is reported
    // separately.
    for (std::size_t i = 0; i < d.size(); ++i)
        sum += d[i] = r[i] - g[i];
    const double m = d.empty() ? 0 : sum / double(d.size());
    double squares = 0;
    for (double v : d) {
        t.differenceDB.push_back(v - m);
        squares += (v - m) * (v - m);
    }
    t.rmsDifferenceDB = d.empty() ? 0 : std::sqrt(squares / double(d.size()));
    t.levelDifferenceDB = PedalDSP::db(PedalDSP::rms(reamped)) - PedalDSP::db(PedalDSP::rms(truthPart));
    // Finds the band that deviates most in either direction; on a tie the lower band stays.
    std::size_t w = 0;
    if (t.differenceDB.size() >= 2)
        for (std::size_t i = 1; i < t.differenceDB.size(); ++i)
            if (std::fabs(t.differenceDB[i]) > std::fabs(t.differenceDB[w]))
                w = i;
    a.findings.push_back(format("Reamped against the guitar straight in: the two differ by %.1f dB across the bands on "
                                "average, most at %.0f Hz (%+.1f dB); the reamped run is %+.1f dB in level.",
                                {t.rmsDifferenceDB, t.bandsHz[w], t.differenceDB[w], t.levelDifferenceDB}));
    a.caveats.push_back("The truth set is a different performance from the dry take, so only its overall tone and "
                        "level can be set against the reamped run.");
    a.truth = std::move(t);
}

} // namespace RuruvavOzed::CaptureMeasures
