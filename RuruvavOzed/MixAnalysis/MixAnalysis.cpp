#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"

#include "RuruvavOzed/Export/Mix.h"
#include "RuruvavOzed/Mastering/MasterModel.h"
#include "RuruvavOzed/Song/Rides.h"
#include "RuruvavOzed/Song/Song.h"
#include "RuruvavOzed/Song/TempoGrid.h"
#include "RuruvavOzed/Song/Track.h"
#include "TrackerEngine/ear_kernel/ek_kernel.h"
#include "TrackerEngine/engine/te_beat.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

namespace RuruvavOzed::MixAnalysis {

namespace {

struct MeterDeleter {
    void operator()(ek_state* m) const { ek_destroy(m); }
};
using Meter = std::unique_ptr<ek_state, MeterDeleter>;

Meter makeMeter(int sampleRate, int32_t flags = EK_BANDS)
{
    Meter meter(ek_create(flags, double(sampleRate)));
    // The meter's buffers are a few hundred kilobytes; without them nothing can be measured.
    if (!meter) throw std::bad_alloc();
    return meter;
}

OptionalDB finite(double value)
{
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

OptionalDBList bandLevels(const ek_state* meter)
{
    OptionalDBList levels(bandCount);
    for (int k = 0; k < bandCount; ++k) levels[k] = finite(ek_band(meter, k));
    return levels;
}

// Audio handed to a meter chunk by chunk: pointers to `n` samples from `from` on, right null for
// mono. A chunk is never longer than one second.
using Source = std::function<std::pair<const float*, const float*>(int64_t from, int32_t n)>;

void feed(ek_state* meter, const Source& source, int64_t from, int64_t to, int64_t chunk)
{
    for (int64_t at = from; at < to; at += chunk) {
        const int32_t n = int32_t(std::min(chunk, to - at));
        const auto [l, r] = source(at, n);
        ek_feed(meter, l, r, n);
    }
}

// A grid that places bars of at least one sample; anything else hears no bars.
bool placesBars(const TempoGrid& grid)
{
    if (!std::isfinite(grid.bpm) || grid.bpm <= 0) return false;
    if (grid.numerator < 1 || grid.denominator < 1 || grid.denominator > INT32_MAX) return false;
    if (!std::isfinite(grid.sampleRate) || grid.sampleRate <= 0) return false;
    const double barSamples = grid.sampleRate * 240.0 * double(grid.numerator) / (grid.bpm * double(grid.denominator));
    return std::isfinite(barSamples) && barSamples >= 1;
}

void hearBars(Hearing& hearing, const Source& source, int64_t frames, int sampleRate, const TempoGrid& grid)
{
    if (!placesBars(grid)) return;
    // A bar is read for its RMS and bands only: no loudness filters, no true peak.
    Meter meter = makeMeter(sampleRate, EK_BANDS | EK_LEVELS_ONLY);
    const auto denominator = int32_t(grid.denominator);
    const int64_t lastBar = te_beat_index_at(frames - 1, denominator, grid.sampleRate, grid.bpm) / grid.numerator;
    for (int64_t i = 0; i <= lastBar; ++i) {
        const int64_t start = te_beat_start(i * grid.numerator, denominator, grid.sampleRate, grid.bpm);
        const int64_t end = std::min(frames, te_beat_start((i + 1) * grid.numerator, denominator, grid.sampleRate, grid.bpm));
        if (start >= end) continue;
        ek_reset(meter.get());
        feed(meter.get(), source, start, end, sampleRate);
        BarHearing bar;
        bar.bar = i + 1;
        bar.startSeconds = double(start) / double(sampleRate);
        bar.rmsDBFS = finite(ek_rms(meter.get()));
        bar.active = bar.rmsDBFS && *bar.rmsDBFS > activityFloorDBFS;
        bar.bands = bandLevels(meter.get());
        hearing.bars.push_back(std::move(bar));
    }
}

} // namespace

namespace {

Hearing hearFrom(const Source& source, int64_t frames, bool stereo, int sampleRate, const std::optional<TempoGrid>& grid,
                 Reading reading)
{
    Hearing hearing = Hearing::empty(stereo);
    if (sampleRate >= 1) hearing.seconds = double(frames) / double(sampleRate);
    if (frames == 0 || sampleRate < 1) return hearing;

    const bool full = reading == Reading::full;
    Meter meter = makeMeter(sampleRate, full ? EK_BANDS : EK_NO_TRUE_PEAK);
    for (int64_t at = 0; at < frames; at += sampleRate) {
        const int32_t n = int32_t(std::min<int64_t>(sampleRate, frames - at));
        const auto [l, r] = source(at, n);
        ek_feed(meter.get(), l, r, n);
        hearing.shortTermLUFS.push_back(finite(ek_short_term(meter.get())));
    }
    const ek_state* m = meter.get();
    hearing.integratedLUFS = finite(ek_integrated(m));
    hearing.maxMomentaryLUFS = finite(ek_max_momentary(m));
    hearing.maxShortTermLUFS = finite(ek_max_short_term(m));
    hearing.loudnessRangeLU = ek_range(m);
    hearing.samplePeakDBFS = finite(ek_sample_peak(m));
    hearing.rmsDBFS = finite(ek_rms(m));
    hearing.crestDB = ek_crest(m);
    hearing.correlation = ek_correlation(m);
    hearing.widthDB = ek_width(m);
    hearing.balanceDB = ek_balance(m);
    if (full) {
        hearing.truePeakDBTP = finite(ek_true_peak(m));
        hearing.bands = bandLevels(m);
        for (int g = 0; g < EK_FIVE_COUNT; ++g) hearing.fiveBands[g] = finite(ek_five(m, g));

        double power[EK_FIVE_COUNT] = {};
        double total = 0;
        for (int g = 0; g < EK_FIVE_COUNT; ++g) {
            power[g] = hearing.fiveBands[g] ? std::pow(10.0, *hearing.fiveBands[g] / 10.0) : 0;
            total += power[g];
        }
        for (int g = 0; g < EK_FIVE_COUNT; ++g)
            hearing.fiveShareDB[g] =
                total > 0 && power[g] > 0 ? OptionalDB(10 * std::log10(power[g] / total)) : std::nullopt;
    }
    meter.reset();

    if (grid) hearBars(hearing, source, frames, sampleRate, *grid);
    return hearing;
}

} // namespace

namespace {

int64_t countNotNumbers(std::span<const float> samples)
{
    int64_t count = 0;
    for (const float x : samples) count += !std::isfinite(x);
    return count;
}

float silenceIfNotNumber(float x) { return std::isfinite(x) ? x : 0.0f; }

} // namespace

Hearing hear(const std::vector<float>& left, const std::vector<float>* right, int sampleRate,
             const std::optional<TempoGrid>& grid)
{
    const auto frames = int64_t(right ? std::min(left.size(), right->size()) : left.size());
    const float* l = left.data();
    const float* r = right ? right->data() : nullptr;
    const int64_t notNumbers = countNotNumbers({l, size_t(frames)}) + (r ? countNotNumbers({r, size_t(frames)}) : 0);
    if (notNumbers == 0) {
        const Source source = [l, r](int64_t from, int32_t) { return std::pair(l + from, r ? r + from : nullptr); };
        return hearFrom(source, frames, right != nullptr, sampleRate, grid, Reading::full);
    }
    // One NaN would stay in the meter's filters and spoil every reading after it: the samples that
    // are not numbers are heard as silence, a second at a time, and the hearing counts them.
    std::vector<float> cleanLeft(size_t(std::clamp<int64_t>(sampleRate, 1, std::max<int64_t>(frames, 1))));
    std::vector<float> cleanRight(r ? cleanLeft.size() : 0);
    const Source source = [&](int64_t from, int32_t n) {
        std::transform(l + from, l + from + n, cleanLeft.begin(), silenceIfNotNumber);
        if (r) std::transform(r + from, r + from + n, cleanRight.begin(), silenceIfNotNumber);
        return std::pair<const float*, const float*>(cleanLeft.data(), r ? cleanRight.data() : nullptr);
    };
    Hearing hearing = hearFrom(source, frames, right != nullptr, sampleRate, grid, Reading::full);
    hearing.notNumbers = notNumbers;
    return hearing;
}

Hearing hearTrack(const Track& track, std::span<const float> audio, int sampleRate, const std::optional<TempoGrid>& grid,
                  bool ridesOn, Reading reading)
{
    float staticLeft = 1, staticRight = 1;
    te_pan_gains(&staticLeft, &staticRight, float(track.pan));
    const Rides::Curves curves = Rides::curves(track, ridesOn, int64_t(audio.size()));
    const auto level = float(track.level);
    // The track at its level and pan is made a second at a time as the meters ask for it, never
    // the whole stereo pair at once.
    std::vector<float> left(size_t(std::max(sampleRate, 1))), right(left.size());
    const bool plain = !curves.gain && !curves.panLeft && !curves.panRight;
    // Samples that are not numbers are heard as silence (see `hear`); so is a product too large
    // for a float, which would reach the meter as an infinity.
    const Source source = [&](int64_t from, int32_t n) {
        if (plain) {
            const float* x = audio.data() + from;
            for (int32_t k = 0; k < n; ++k) {
                const float g = x[k] * level;
                left[size_t(k)] = silenceIfNotNumber(g * staticLeft);
                right[size_t(k)] = silenceIfNotNumber(g * staticRight);
            }
            return std::pair<const float*, const float*>(left.data(), right.data());
        }
        for (int32_t k = 0; k < n; ++k) {
            const size_t i = size_t(from + k);
            const float g = audio[i] * level * (curves.gain ? (*curves.gain)[i] : 1.0f);
            left[size_t(k)] = silenceIfNotNumber(g * (curves.panLeft ? (*curves.panLeft)[i] : staticLeft));
            right[size_t(k)] = silenceIfNotNumber(g * (curves.panRight ? (*curves.panRight)[i] : staticRight));
        }
        return std::pair<const float*, const float*>(left.data(), right.data());
    };
    Hearing hearing = hearFrom(source, int64_t(audio.size()), true, sampleRate, grid, reading);
    hearing.notNumbers = countNotNumbers(audio);
    return hearing;
}

Hearing hearMix(const Song& song, const std::map<std::int64_t, std::vector<float>>& audio, std::int64_t length)
{
    // A NaN in one track would run through the sum and the master's filters into everything after
    // it: the tracks' samples that are not numbers are made silent before they are summed.
    int64_t notNumbers = 0;
    for (const auto& [id, samples] : audio) notNumbers += countNotNumbers(samples);
    std::map<std::int64_t, std::vector<float>> cleaned;
    if (notNumbers > 0)
        for (const auto& [id, samples] : audio) {
            std::vector<float>& clean = cleaned[id];
            clean.resize(samples.size());
            std::transform(samples.begin(), samples.end(), clean.begin(), silenceIfNotNumber);
        }
    Exporter::StereoPair mix = Exporter::sumMix(song, std::max<std::int64_t>(length, 0), notNumbers > 0 ? cleaned : audio);
    const int rate = int(song.sampleRate);
    const Master master = song.masterBus();
    if (master.on) {
        MasterModel model(master, rate);
        model.renderInPlace(mix.left, mix.right);
    }
    Hearing hearing = hear(mix.left, &mix.right, rate, song.grid());
    hearing.notNumbers += notNumbers;
    return hearing;
}

std::vector<Masking> masking(const Hearing& covered, const Hearing& covering)
{
    const size_t b = std::min(covered.bars.size(), covering.bars.size());
    std::vector<Masking> result;
    if (b == 0) return result;
    constexpr double floorDB = -60;
    std::optional<double> peak;
    for (size_t i = 0; i < b; ++i) {
        const BarHearing& bar = covered.bars[i];
        if (!bar.active) continue;
        for (const auto& level : bar.bands)
            if (level && (!peak || *level > *peak)) peak = *level;
    }
    if (!peak || !std::isfinite(*peak) || *peak <= floorDB) return result;

    for (int k = 0; k < bandCount; ++k) {
        int64_t n = 0, c = 0;
        double gap = 0;
        for (size_t i = 0; i < b; ++i) {
            const BarHearing& bar = covered.bars[i];
            if (!bar.active || size_t(k) >= bar.bands.size()) continue;
            const auto& h = bar.bands[k];
            if (!h || *h <= floorDB || *h <= *peak - bandActivityBelowPeakDB) continue;
            ++n;
            const BarHearing& over = covering.bars[i];
            if (size_t(k) >= over.bands.size()) continue;
            const auto& o = over.bands[k];
            if (o && *o >= *h - maskingWithinDB) {
                ++c;
                gap += *o - *h;
            }
        }
        if (n == 0) continue;
        result.push_back({k, ek_band_centre(k), double(c) / double(n), c > 0 ? gap / double(c) : 0.0});
    }
    std::stable_sort(result.begin(), result.end(), [](const Masking& a, const Masking& b) {
        if (a.covered != b.covered) return a.covered > b.covered;
        if (a.gapDB != b.gapDB) return a.gapDB > b.gapDB;
        return a.band < b.band;
    });
    return result;
}

std::optional<double> loudness(const Hearing& of, int64_t seconds, int64_t to)
{
    const int64_t from = std::max<int64_t>(0, seconds);
    const int64_t end = std::min<int64_t>(to, int64_t(of.shortTermLUFS.size()));
    std::vector<double> present;
    for (int64_t i = from; i < end; ++i)
        if (of.shortTermLUFS[i]) present.push_back(*of.shortTermLUFS[i]);
    if (present.empty()) return std::nullopt;
    return meanDB(present);
}

double meanDB(const std::vector<double>& values)
{
    constexpr double emptyDB = -70;
    if (values.empty()) return emptyDB;
    double sum = 0;
    for (double v : values) sum += std::pow(10.0, v / 10.0);
    const double mean = sum / double(values.size());
    if (!(mean > 0)) return emptyDB;
    return 10 * std::log10(mean);
}

} // namespace RuruvavOzed::MixAnalysis
