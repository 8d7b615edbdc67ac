#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"

#include "RuruvavOzed/Export/Mix.h"
#include "RuruvavOzed/Export/MixStream.h"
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

// A grid that places bars of at least one sample; anything else hears no bars.
bool placesBars(const TempoGrid& grid)
{
    if (!std::isfinite(grid.bpm) || grid.bpm <= 0) return false;
    if (grid.numerator < 1 || grid.denominator < 1 || grid.denominator > INT32_MAX) return false;
    if (!std::isfinite(grid.sampleRate) || grid.sampleRate <= 0) return false;
    const double barSamples = grid.sampleRate * 240.0 * double(grid.numerator) / (grid.bpm * double(grid.denominator));
    return std::isfinite(barSamples) && barSamples >= 1;
}

// The bar-by-bar reading, fed as the whole-span reading passes each bar's end so that the source
// is read front to back in one pass, never more than two seconds behind the furthest frame read.
// Each bar is fed from its start a second at a time, as if read on its own.
class BarReader {
public:
    BarReader(Hearing& hearing, const Source& source, int64_t frames, int sampleRate, const TempoGrid& grid)
        : hearing_(hearing), source_(source), frames_(frames), sampleRate_(sampleRate), grid_(grid)
    {
        if (!placesBars(grid)) return;
        // A bar is read for its RMS and bands only: no loudness filters, no true peak.
        meter_ = makeMeter(sampleRate, EK_BANDS | EK_LEVELS_ONLY);
        lastBar_ = te_beat_index_at(frames - 1, int32_t(grid.denominator), grid.sampleRate, grid.bpm) / grid.numerator;
        begin(0);
    }

    // Feeds every piece of every bar that ends at or before `limit`.
    void upTo(int64_t limit)
    {
        while (meter_ && bar_ <= lastBar_) {
            const int64_t end = std::min(at_ + sampleRate_, end_);
            if (end > limit) return;
            const auto [l, r] = source_(at_, int32_t(end - at_));
            ek_feed(meter_.get(), l, r, int32_t(end - at_));
            at_ = end;
            if (at_ < end_) continue;
            BarHearing bar;
            bar.bar = bar_ + 1;
            bar.startSeconds = double(start_) / double(sampleRate_);
            bar.rmsDBFS = finite(ek_rms(meter_.get()));
            bar.active = bar.rmsDBFS && *bar.rmsDBFS > activityFloorDBFS;
            bar.bands = bandLevels(meter_.get());
            hearing_.bars.push_back(std::move(bar));
            begin(bar_ + 1);
        }
    }

private:
    // Moves to the first bar from `bar` on that holds a frame.
    void begin(int64_t bar)
    {
        const auto denominator = int32_t(grid_.denominator);
        for (bar_ = bar; bar_ <= lastBar_; ++bar_) {
            start_ = te_beat_start(bar_ * grid_.numerator, denominator, grid_.sampleRate, grid_.bpm);
            end_ = std::min(frames_, te_beat_start((bar_ + 1) * grid_.numerator, denominator, grid_.sampleRate, grid_.bpm));
            if (start_ < end_) break;
        }
        at_ = start_;
        ek_reset(meter_.get());
    }

    Hearing& hearing_;
    const Source& source_;
    int64_t frames_;
    int64_t sampleRate_;
    TempoGrid grid_;
    Meter meter_;
    int64_t lastBar_ = -1, bar_ = 0, start_ = 0, end_ = 0, at_ = 0;
};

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
    std::optional<BarReader> bars;
    if (grid) bars.emplace(hearing, source, frames, sampleRate, *grid);
    for (int64_t at = 0; at < frames; at += sampleRate) {
        const int32_t n = int32_t(std::min<int64_t>(sampleRate, frames - at));
        const auto [l, r] = source(at, n);
        ek_feed(meter.get(), l, r, n);
        hearing.shortTermLUFS.push_back(finite(ek_short_term(meter.get())));
        if (bars) bars->upTo(at + n);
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

// The same of samples read a block at a time, where they may have no mapping to view.
int64_t countNotNumbers(const SampleView& samples)
{
    constexpr size_t block = 65536;
    std::vector<float> scratch(size_t(std::min<int64_t>(samples.size(), block)));
    int64_t count = 0;
    for (int64_t at = 0; at < samples.size(); at += int64_t(block)) {
        const size_t n = size_t(std::min<int64_t>(samples.size() - at, block));
        count += countNotNumbers({samples.block(at, n, scratch.data()), n});
    }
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
    return hearTrack(track, audio, int64_t(audio.size()), sampleRate, grid, ridesOn, reading);
}

Hearing hearTrack(const Track& track, const HeldSamples& audio, int sampleRate, const std::optional<TempoGrid>& grid,
                  bool ridesOn, Reading reading)
{
    return hearTrack(track, audio.view(), std::max<int64_t>(audio.length(), 0), sampleRate, grid, ridesOn, reading);
}

Hearing hearTrack(const Track& track, const SampleView& audio, int64_t length, int sampleRate,
                  const std::optional<TempoGrid>& grid, bool ridesOn, Reading reading)
{
    float staticLeft = 1, staticRight = 1;
    te_pan_gains(&staticLeft, &staticRight, float(track.pan));
    const auto level = float(track.level);
    // The track at its level, pan and rides is made a second at a time as the meters ask for it,
    // never the whole stereo pair or a whole curve at once.
    std::vector<float> left(size_t(std::max(sampleRate, 1))), right(left.size()), read(left.size());
    const Rides::Curves any = Rides::curves(track, ridesOn, 0, audio.empty() ? 0 : 1);
    const bool plain = !any.gain && !any.panLeft && !any.panRight;
    // Samples that are not numbers are heard as silence (see `hear`); so is a product too large
    // for a float, which would reach the meter as an infinity.
    const int64_t held = audio.size();
    const Source source = [&](int64_t from, int32_t n) {
        // Past what is held the track is silent; its rides still shape nothing there.
        const int32_t inHeld = int32_t(std::clamp<int64_t>(held - from, 0, n));
        if (inHeld < n) {
            std::fill(left.begin() + inHeld, left.begin() + n, 0.0f);
            std::fill(right.begin() + inHeld, right.begin() + n, 0.0f);
        }
        const float* x = inHeld > 0 ? audio.block(from, size_t(inHeld), read.data()) : nullptr;
        if (plain) {
            for (int32_t k = 0; k < inHeld; ++k) {
                const float g = x[k] * level;
                left[size_t(k)] = silenceIfNotNumber(g * staticLeft);
                right[size_t(k)] = silenceIfNotNumber(g * staticRight);
            }
            return std::pair<const float*, const float*>(left.data(), right.data());
        }
        const Rides::Curves curves = Rides::curves(track, ridesOn, from, n);
        for (int32_t k = 0; k < inHeld; ++k) {
            const size_t c = size_t(k);
            const float g = x[c] * level * (curves.gain ? (*curves.gain)[c] : 1.0f);
            left[c] = silenceIfNotNumber(g * (curves.panLeft ? (*curves.panLeft)[c] : staticLeft));
            right[c] = silenceIfNotNumber(g * (curves.panRight ? (*curves.panRight)[c] : staticRight));
        }
        return std::pair<const float*, const float*>(left.data(), right.data());
    };
    Hearing hearing = hearFrom(source, length, true, sampleRate, grid, reading);
    hearing.notNumbers = countNotNumbers(audio.first(length));
    return hearing;
}

namespace {

// The mix as the meters ask for it: made a block at a time as reads pass the frames made, the
// last seconds kept for the bar reading that follows a second behind. Its samples that are not
// numbers are heard as silence and counted, as `hear` hears them.
class MixWindow {
public:
    MixWindow(Exporter::MixStream& stream, int sampleRate)
        : stream_(stream), keep_(2 * size_t(std::max(sampleRate, 1)) + Exporter::MixStream::blockFrames),
          left_(2 * keep_ + Exporter::MixStream::blockFrames), right_(left_.size())
    {
    }

    std::pair<const float*, const float*> read(int64_t from, int32_t n)
    {
        while (end_ < from + n) {
            size_t held = size_t(end_ - base_);
            if (held + Exporter::MixStream::blockFrames > left_.size()) {
                const size_t drop = held - keep_;
                std::copy(left_.begin() + ptrdiff_t(drop), left_.begin() + ptrdiff_t(held), left_.begin());
                std::copy(right_.begin() + ptrdiff_t(drop), right_.begin() + ptrdiff_t(held), right_.begin());
                base_ += int64_t(drop);
                held = keep_;
            }
            const size_t made = stream_.next(left_.data() + held, right_.data() + held);
            if (made == 0) throw std::logic_error("The mix was read past its end");
            for (float* x : {left_.data() + held, right_.data() + held})
                for (size_t i = 0; i < made; ++i) {
                    notNumbers_ += !std::isfinite(x[i]);
                    x[i] = silenceIfNotNumber(x[i]);
                }
            end_ += int64_t(made);
        }
        if (from < base_) throw std::logic_error("The mix was read too far behind");
        const size_t at = size_t(from - base_);
        return {left_.data() + at, right_.data() + at};
    }

    int64_t notNumbers() const { return notNumbers_; }

private:
    Exporter::MixStream& stream_;
    size_t keep_;
    std::vector<float> left_, right_;
    int64_t base_ = 0, end_ = 0, notNumbers_ = 0;
};

} // namespace

namespace {

// The stream heard through its window; what the window silenced is counted.
Hearing hearStream(Exporter::MixStream& stream, int rate, const std::optional<TempoGrid>& grid)
{
    MixWindow window(stream, rate);
    const Source source = [&window](int64_t from, int32_t n) { return window.read(from, n); };
    Hearing hearing = hearFrom(source, stream.length(), true, rate, grid, Reading::full);
    hearing.notNumbers = window.notNumbers();
    return hearing;
}

} // namespace

Hearing hearMix(const Song& song, const Exporter::TrackSamples& audio, std::int64_t length)
{
    // A NaN in one track would run through the sum and the master's filters into everything after
    // it: the tracks' samples that are not numbers are made silent before they are summed.
    int64_t notNumbers = 0;
    for (const auto& [id, samples] : audio) notNumbers += countNotNumbers(samples);
    Exporter::MixStream stream(song, length, audio, song.masterBus().on, notNumbers > 0);
    Hearing hearing = hearStream(stream, int(song.sampleRate), song.grid());
    hearing.notNumbers += notNumbers;
    return hearing;
}

Hearing hearSum(const Song& song, const Exporter::TrackSamples& audio, std::int64_t length)
{
    // As `hear` hears sumMix's pair: the sum's own samples that are not numbers are the silent ones.
    Exporter::MixStream stream(song, length, audio, false);
    return hearStream(stream, int(song.sampleRate), std::nullopt);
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
