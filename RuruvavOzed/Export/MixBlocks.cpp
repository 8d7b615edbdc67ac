/*
 * Makes the stereo mix in blocks, keeping only the current block and the state of the processors
 * between calls. The caller runs begin(), then add() for the tracks that have samples there, then
 * end(), which runs the buses and hands out finished frames. The drum bus, the return models and
 * the lags carry history from one block to the next, so blocks must run in order, with one end()
 * for each begin() that returned frames.
 */
#include "RuruvavOzed/Export/MixBlocks.h"

#include "RuruvavOzed/Boards/SpaceModel.h"
#include "RuruvavOzed/Export/TrackMix.h"
#include "RuruvavOzed/Mastering/MasterModel.h"
#include "RuruvavOzed/Song/Song.h"

#include <algorithm>
#include <array>
#include <optional>

namespace RuruvavOzed::Exporter {

namespace {

constexpr std::size_t sumBlock = MixBlocks::blockFrames;

// One channel held back by a fixed number of frames, a block at a time, over its own samples.
class Lag {
public:
    // Room for the delayed frames plus a full block, so through() can take up to sumBlock frames
    // at once.
    explicit Lag(std::size_t frames) : frames_(frames), held_(frames + sumBlock, 0.0f) {}

    // Puts the new frames behind the held ones, hands out the oldest n and keeps the rest. With a
    // lag of 3, a first block of 1 2 3 4 comes out as 0 0 0 1, and 2 3 4 stay held.
    void through(float* x, std::size_t n)
    {
        if (frames_ == 0)
            return;
        std::copy_n(x, n, held_.data() + frames_);
        std::copy_n(held_.data(), n, x);
        // When n is smaller than the lag the two ranges overlap; copying front to back towards the
        // start keeps this correct.
        std::copy(held_.data() + n, held_.data() + n + frames_, held_.data());
    }

private:
    std::size_t frames_;
    std::vector<float> held_;
};

} // namespace

// The drums leave their bus `drumLag` frames late, so the direct sum and the returns' wet signal
// are held back by the same frames before the three are added in sumMix's order. Past `length`
// the bus is fed silence, which flushes what its look-ahead holds.
struct MixBlocks::State {
    struct Source {
        const Track* track;
        // True only when the drum bus is on; otherwise drums join the direct sum.
        bool drum;
    };
    struct Return {
        ReturnBus bus;
        std::unique_ptr<SpaceModel> model;
        std::vector<float> send, left, right;
        Lag lagLeft, lagRight;
    };

    std::int64_t length = 0;
    std::vector<Source> sources;
    std::optional<MasterModel> drumBus;
    std::vector<Return> returns;
    // Points into `returns` by engine index; null means that return is not part of this mix.
    std::array<Return*, 2> returnOf{};
    std::size_t drumLag = 0;
    std::int64_t ahead = 0; // frames the sum has reached
    std::int64_t total = 0; // frames the sum runs to
    std::int64_t at = 0;    // the sumBlock's first frame
    std::size_t n = 0;      // the sumBlock's frames
    std::size_t first = 0;  // the sumBlock's first frame that comes out
    std::vector<float> left, right, drumLeft, drumRight;
    Lag lagLeft{0}, lagRight{0};
};

MixBlocks::MixBlocks(const Song& song, std::int64_t length, std::vector<const Track*> tracks,
                     const std::vector<ReturnKind>& returns)
    : state_(std::make_unique<State>())
{
    State& s = *state_;
    s.length = std::max<std::int64_t>(length, 0);
    const int rate = static_cast<int>(song.sampleRate);
    const Master drumSettings = song.drumBus();
    if (drumSettings.on) {
        s.drumBus.emplace(drumSettings, rate);
        // With the bus off this stays 0, so the lags do nothing and the sum runs for exactly
        // `length` frames.
        s.drumLag = static_cast<std::size_t>(s.drumBus->latency());
    }
    for (const Track* track : tracks)
        s.sources.push_back(State::Source{track, s.drumBus && isDrumTrack(*track)});
    // returnOf keeps pointers to the elements, so the vector must not reallocate while it is
    // filled.
    s.returns.reserve(returns.size());
    for (const ReturnKind kind : returns) {
        const ReturnBus bus = song.returnBus(kind);
        s.returns.push_back(State::Return{bus, returnModel(bus, rate), std::vector<float>(sumBlock),
                                          std::vector<float>(sumBlock), std::vector<float>(sumBlock), Lag(s.drumLag),
                                          Lag(s.drumLag)});
        s.returnOf[static_cast<std::size_t>(engineIndex(kind))] = &s.returns.back();
    }
    // For 10000 frames and a lag of 100 the sum runs to 10100, in blocks of 4096, 4096 and 1908.
    s.total = s.length + static_cast<std::int64_t>(s.drumLag);
    for (auto* buffer : {&s.left, &s.right, &s.drumLeft, &s.drumRight})
        buffer->assign(sumBlock, 0.0f);
    s.lagLeft = Lag(s.drumLag);
    s.lagRight = Lag(s.drumLag);
}

MixBlocks::~MixBlocks() = default;

std::int64_t MixBlocks::from() const { return state_->at; }

std::size_t MixBlocks::begin()
{
    State& s = *state_;
    s.at = s.ahead;
    s.n = static_cast<std::size_t>(std::clamp<std::int64_t>(s.total - s.ahead, 0, static_cast<std::int64_t>(sumBlock)));
    s.ahead += static_cast<std::int64_t>(s.n);
    // Clearing n frames is enough, since nothing in this block reads beyond them. It also leaves
    // silence where a track ends early or is not added at all.
    for (auto* buffer : {&s.left, &s.right, &s.drumLeft, &s.drumRight})
        std::fill_n(buffer->data(), s.n, 0.0f);
    for (State::Return& r : s.returns)
        std::fill_n(r.send.data(), s.n, 0.0f);
    return s.n;
}

void MixBlocks::add(std::size_t index, const float* x, std::size_t count, const Rides::Curves& curves)
{
    State& s = *state_;
    const State::Source& source = s.sources[index];
    TrackBlockTargets targets;
    targets.pairs.emplace_back(source.drum ? s.drumLeft.data() : s.left.data(),
                               source.drum ? s.drumRight.data() : s.right.data());
    // A send to a return that was not listed has no buffer and is dropped.
    for (std::size_t k = 0; k < targets.sends.size(); ++k)
        if (s.returnOf[k])
            targets.sends[k].push_back(s.returnOf[k]->send.data());
    addTrackBlock(*source.track, x, std::min(count, s.n), curves, targets);
}

MixBlocks::Out MixBlocks::end()
{
    State& s = *state_;
    const std::size_t n = s.n;
    if (s.drumBus)
        s.drumBus->process(s.drumLeft.data(), s.drumRight.data(), n);
    s.lagLeft.through(s.left.data(), n);
    s.lagRight.through(s.right.data(), n);
    // The model is fed the undelayed send, so the dry signal has to be subtracted before the wet
    // one is held back; after the lag the two would no longer line up.
    for (State::Return& r : s.returns) {
        r.model->process(r.send.data(), r.left.data(), r.right.data(), n);
        keepWet(r.bus, r.send.data(), r.left.data(), r.right.data(), n);
        r.lagLeft.through(r.left.data(), n);
        r.lagRight.through(r.right.data(), n);
    }
    // Everything below is aligned with the drums as they leave their bus: `at - drumLag` on.
    const std::int64_t aligned = s.at - static_cast<std::int64_t>(s.drumLag);
    // Skips frames from before the song's start. With a lag of 100 the first block skips 100 and
    // hands out 3996 frames from 0. With a lag of 5000 it skips all 4096 and hands out none, and
    // the second block skips 904.
    s.first = static_cast<std::size_t>(std::clamp<std::int64_t>(-aligned, 0, static_cast<std::int64_t>(n)));
    for (std::size_t i = s.first; i < n; ++i) {
        float l = s.left[i], r = s.right[i];
        if (s.drumBus) {
            l += s.drumLeft[i];
            r += s.drumRight[i];
        }
        for (const State::Return& ret : s.returns) {
            l += ret.left[i];
            r += ret.right[i];
        }
        // The sum overwrites the direct buffers, but the returns keep their own, so wetLeft and
        // wetRight can still be read afterwards.
        s.left[i] = l;
        s.right[i] = r;
    }
    return Out{aligned + static_cast<std::int64_t>(s.first), n - s.first, s.left.data() + s.first,
               s.right.data() + s.first};
}

// The index follows the list of returns given to the constructor. The same offset as in end()
// lines the wet signal up with Out::left.
const float* MixBlocks::wetLeft(std::size_t index) const
{
    return state_->returns[index].left.data() + state_->first;
}

const float* MixBlocks::wetRight(std::size_t index) const
{
    return state_->returns[index].right.data() + state_->first;
}

} // namespace RuruvavOzed::Exporter
