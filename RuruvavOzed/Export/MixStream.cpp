#include "RuruvavOzed/Export/MixStream.h"

#include "RuruvavOzed/Boards/SpaceModel.h"
#include "RuruvavOzed/Export/TrackMix.h"
#include "RuruvavOzed/Mastering/MasterModel.h"
#include "RuruvavOzed/Song/Rides.h"
#include "RuruvavOzed/Song/Song.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace RuruvavOzed::Exporter {

namespace {

constexpr std::size_t block = MixStream::blockFrames;

// One channel held back by a fixed number of frames, a block at a time, over its own samples.
class Lag {
public:
    explicit Lag(std::size_t frames) : frames_(frames), held_(frames + block, 0.0f) {}

    void through(float* x, std::size_t n)
    {
        if (frames_ == 0)
            return;
        std::copy_n(x, n, held_.data() + frames_);
        std::copy_n(held_.data(), n, x);
        std::copy(held_.data() + n, held_.data() + n + frames_, held_.data());
    }

private:
    std::size_t frames_;
    std::vector<float> held_;
};

float silenceIfNotNumber(float x) { return std::isfinite(x) ? x : 0.0f; }

} // namespace

// The mix runs ahead of what it hands out by the drum bus's delay and the master's: the drums
// leave their bus that much late, so the direct sum and the returns' wet signal are held back by
// the same frames before the three are added in sumMix's order, and the master's output is
// aligned the way MasterModel::render aligns it. Past `length` the buses are fed silence, which
// flushes what their look-ahead holds.
struct MixStream::State {
    struct Source {
        const Track* track;
        std::span<const float> samples; // cut at the mix's length
        bool drum;
        std::array<bool, 2> sends;
    };
    struct Return {
        ReturnBus bus;
        std::unique_ptr<SpaceModel> model;
        std::vector<float> send, left, right;
        Lag lagLeft, lagRight;
    };

    explicit State(const Song& song) : song(song) {}

    Song song;
    std::int64_t length = 0;
    bool silence = false;
    std::vector<Source> sources;
    std::optional<MasterModel> drumBus, master;
    std::vector<Return> returns; // room before plate, as sumMix adds them
    std::array<Return*, 2> returnOf{};
    std::size_t drumLag = 0, masterLag = 0;
    std::int64_t ahead = 0; // frames the sum has reached
    std::int64_t total = 0; // frames the sum runs to
    std::vector<float> left, right, drumLeft, drumRight, clean;
    Lag lagLeft{0}, lagRight{0};
    std::vector<float> outLeft, outRight;
    std::size_t outAt = 0, outCount = 0;

    void sum();
};

MixStream::MixStream(const Song& song, std::int64_t length, TrackSamples audio, bool throughMaster,
                     bool silenceNotNumbers)
    : state_(std::make_unique<State>(song))
{
    State& s = *state_;
    s.length = std::max<std::int64_t>(length, 0);
    s.silence = silenceNotNumbers;
    const int rate = static_cast<int>(song.sampleRate);
    const Master drumSettings = s.song.drumBus();
    if (drumSettings.on) {
        s.drumBus.emplace(drumSettings, rate);
        s.drumLag = static_cast<std::size_t>(s.drumBus->latency());
    }
    if (throughMaster) {
        s.master.emplace(s.song.masterBus(), rate);
        s.masterLag = static_cast<std::size_t>(s.master->latency());
    }

    const bool solo = anySolo(s.song);
    std::array<bool, 2> used{};
    for (const Track& track : s.song.tracks) {
        const auto it = audio.find(track.id);
        if (it == audio.end() || it->second.empty() || !sounds(track, solo))
            continue;
        State::Source source{&track, it->second.first(static_cast<std::size_t>(std::min<std::int64_t>(
                                          static_cast<std::int64_t>(it->second.size()), s.length))),
                             s.drumBus && isDrumTrack(track), {}};
        for (const ReturnKind kind : allReturnKinds) {
            const auto index = static_cast<std::size_t>(engineIndex(kind));
            source.sends[index] = sendsTo(track, kind, s.song.ridesOn);
            used[index] = used[index] || source.sends[index];
        }
        s.sources.push_back(source);
    }
    s.returns.reserve(allReturnKinds.size());
    for (const ReturnKind kind : allReturnKinds) {
        if (!used[static_cast<std::size_t>(engineIndex(kind))])
            continue;
        const ReturnBus bus = s.song.returnBus(kind);
        s.returns.push_back(State::Return{bus, returnModel(bus, rate), std::vector<float>(block),
                                          std::vector<float>(block), std::vector<float>(block), Lag(s.drumLag),
                                          Lag(s.drumLag)});
        s.returnOf[static_cast<std::size_t>(engineIndex(kind))] = &s.returns.back();
    }

    s.total = s.length + static_cast<std::int64_t>(s.drumLag + s.masterLag);
    for (auto* buffer : {&s.left, &s.right, &s.drumLeft, &s.drumRight, &s.outLeft, &s.outRight})
        buffer->assign(block, 0.0f);
    if (s.silence)
        s.clean.assign(block, 0.0f);
    s.lagLeft = Lag(s.drumLag);
    s.lagRight = Lag(s.drumLag);
}

MixStream::~MixStream() = default;

std::int64_t MixStream::length() const { return state_->length; }

std::size_t MixStream::next(float* left, float* right)
{
    State& s = *state_;
    while (s.outCount == 0 && s.ahead < s.total)
        s.sum();
    const std::size_t n = s.outCount;
    std::copy_n(s.outLeft.data() + s.outAt, n, left);
    std::copy_n(s.outRight.data() + s.outAt, n, right);
    s.outAt += n;
    s.outCount = 0;
    return n;
}

void MixStream::State::sum()
{
    const std::int64_t from = ahead;
    const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(block), total - from));
    ahead += static_cast<std::int64_t>(n);
    for (auto* buffer : {&left, &right, &drumLeft, &drumRight})
        std::fill_n(buffer->data(), n, 0.0f);
    for (Return& r : returns)
        std::fill_n(r.send.data(), n, 0.0f);

    for (const Source& source : sources) {
        const auto size = static_cast<std::int64_t>(source.samples.size());
        if (from >= size)
            continue;
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), size - from));
        const float* x = source.samples.data() + from;
        if (silence) {
            std::transform(x, x + count, clean.begin(), silenceIfNotNumber);
            x = clean.data();
        }
        TrackBlockTargets targets;
        targets.pairs.emplace_back(source.drum ? drumLeft.data() : left.data(),
                                   source.drum ? drumRight.data() : right.data());
        for (std::size_t k = 0; k < targets.sends.size(); ++k)
            if (source.sends[k] && returnOf[k])
                targets.sends[k].push_back(returnOf[k]->send.data());
        addTrackBlock(*source.track, x, count,
                      Rides::curves(*source.track, song.ridesOn, from, static_cast<std::int64_t>(count)), targets);
    }

    // Everything below is aligned with the drums as they leave their bus: `from - drumLag` on.
    if (drumBus)
        drumBus->process(drumLeft.data(), drumRight.data(), n);
    lagLeft.through(left.data(), n);
    lagRight.through(right.data(), n);
    for (Return& r : returns) {
        r.model->process(r.send.data(), r.left.data(), r.right.data(), n);
        keepWet(r.bus, r.send.data(), r.left.data(), r.right.data(), n);
        r.lagLeft.through(r.left.data(), n);
        r.lagRight.through(r.right.data(), n);
    }
    const std::int64_t aligned = from - static_cast<std::int64_t>(drumLag);
    const std::size_t first = static_cast<std::size_t>(std::clamp<std::int64_t>(-aligned, 0, static_cast<std::int64_t>(n)));
    for (std::size_t i = first; i < n; ++i) {
        if (aligned + static_cast<std::int64_t>(i) >= length) {
            // The master is flushed with silence, as render flushes it.
            left[i] = right[i] = 0.0f;
            continue;
        }
        float l = left[i], r = right[i];
        if (drumBus) {
            l += drumLeft[i];
            r += drumRight[i];
        }
        for (const Return& ret : returns) {
            l += ret.left[i];
            r += ret.right[i];
        }
        left[i] = l;
        right[i] = r;
    }
    if (first == n)
        return;
    if (master)
        master->process(left.data() + first, right.data() + first, n - first);
    const std::int64_t at = aligned + static_cast<std::int64_t>(first) - static_cast<std::int64_t>(masterLag);
    const std::int64_t begin = std::max<std::int64_t>(at, 0);
    const std::int64_t end = std::min<std::int64_t>(at + static_cast<std::int64_t>(n - first), length);
    if (end <= begin)
        return;
    const std::size_t offset = first + static_cast<std::size_t>(begin - at);
    outCount = static_cast<std::size_t>(end - begin);
    outAt = 0;
    std::copy_n(left.data() + offset, outCount, outLeft.data());
    std::copy_n(right.data() + offset, outCount, outRight.data());
}

} // namespace RuruvavOzed::Exporter
