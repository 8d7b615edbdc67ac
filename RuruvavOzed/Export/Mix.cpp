/*
 * Sums a song's tracks into one stereo pair held whole in memory, then adds the drum bus and the
 * returns on top. sumMix chooses where each sounding track goes, addTrack turns those buffers into
 * raw pointers, and addTrackBlock does the arithmetic. The block-wise sum in MixBlocks calls
 * addTrackBlock, returnModel and keepWet too, so a change to their arithmetic reaches both ways of
 * mixing.
 */
#include "RuruvavOzed/Export/Mix.h"

#include "RuruvavOzed/Boards/SpaceModel.h"
#include "RuruvavOzed/Export/TrackMix.h"
#include "RuruvavOzed/Mastering/MasterModel.h"
#include "RuruvavOzed/Song/Song.h"
#include "RuruvavOzed/Song/TrackRole.h"

#include <algorithm>
#include <optional>

namespace RuruvavOzed::Exporter {

TrackSamples::TrackSamples(const std::map<std::int64_t, std::vector<float>>& audio)
{
    for (const auto& [id, samples] : audio)
        emplace(id, samples);
}

// A null pointer makes no entry, so such a track is later skipped by the lookup in sumMix.
TrackSamples::TrackSamples(const std::map<std::int64_t, std::shared_ptr<const std::vector<float>>>& audio)
{
    for (const auto& [id, samples] : audio)
        if (samples)
            emplace(id, *samples);
}

// An entry with neither a file nor memory behind it is left out, so it counts as a track without
// audio.
TrackSamples::TrackSamples(const std::map<std::int64_t, HeldSamples>& audio)
{
    for (const auto& [id, samples] : audio)
        if (samples.file() || samples.memory())
            emplace(id, samples.view());
}

// A negative length gives an empty pair; cast straight to size_t it would ask for an enormous
// buffer.
StereoPair::StereoPair(std::int64_t length)
    : left(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)), 0.0f),
      right(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)), 0.0f)
{
}

void StereoPair::add(const StereoPair& other)
{
    const std::size_t n = std::min({left.size(), right.size(), other.left.size(), other.right.size()});
    float* l = left.data();
    float* r = right.data();
    const float* ol = other.left.data();
    const float* orr = other.right.data();
    for (std::size_t i = 0; i < n; ++i) {
        l[i] += ol[i];
        r[i] += orr[i];
    }
}

bool anySolo(const Song& song)
{
    return std::any_of(song.tracks.begin(), song.tracks.end(), [](const Track& t) { return t.solo; });
}

// Mute wins over solo. The level is narrowed to float before the test because the mix multiplies
// in float: a level of 1e-60 becomes 0 there and the track counts as silent.
bool sounds(const Track& track, bool anySolo)
{
    return !track.muted && (!anySolo || track.solo) && static_cast<float>(track.level) != 0.0f;
}

bool isDrumTrack(const Track& track) { return track.effectiveRole().isDrum(); }

// Adds to whatever the targets already hold, so they must start zeroed and have room for n frames.
// Without any curves the gains are constant and are multiplied once, ahead of the loops.
void addTrackBlock(const Track& track, const float* in, std::size_t n, const Rides::Curves& curves,
                   const TrackBlockTargets& targets)
{
    const auto [gL, gR] = Song::panGains(track.pan);
    const float level = static_cast<float>(track.level);
    // A curve shorter than the block is passed over and the track's fixed value is used, which
    // keeps the loops from reading past its end.
    const auto fits = [n](const std::optional<std::vector<float>>& c) { return c && c->size() >= n; };
    const bool plain = curves.isEmpty();

    // The fader stage: the pair, and the post-fader signal the sends start from.
    for (const auto& [l, r] : targets.pairs) {
        if (plain) {
            const float a = gL * level, b = gR * level;
            for (std::size_t i = 0; i < n; ++i) {
                l[i] += a * in[i];
                r[i] += b * in[i];
            }
            continue;
        }
        const float* g = fits(curves.gain) ? curves.gain->data() : nullptr;
        const float* pl = fits(curves.panLeft) ? curves.panLeft->data() : nullptr;
        const float* pr = fits(curves.panRight) ? curves.panRight->data() : nullptr;
        for (std::size_t i = 0; i < n; ++i) {
            // The gain curve scales the track level, while the pan curves replace the fixed pan
            // gains. With input 0.4, level 0.5, gain 2 and left pan 0.25, v is 0.4 and the left
            // side gains 0.1.
            const float v = in[i] * level * (g ? g[i] : 1.0f);
            l[i] += v * (pl ? pl[i] : gL);
            r[i] += v * (pr ? pr[i] : gR);
        }
    }

    for (const ReturnKind kind : allReturnKinds) {
        const auto& buffers = targets.sends[static_cast<std::size_t>(engineIndex(kind))];
        if (buffers.empty())
            continue;
        const double s = track.send(kind);
        const std::optional<std::vector<float>>& c = kind == ReturnKind::room ? curves.room : curves.plate;
        // A send of zero still has to run when it has a curve, since the curve stands in for the
        // fixed send amount.
        if (s == 0 && !c)
            continue;
        for (float* out : buffers) {
            if (plain) {
                // Sends are mono and taken before the pan, so only the level and the send amount
                // scale them.
                const float a = static_cast<float>(track.level * s);
                for (std::size_t i = 0; i < n; ++i)
                    out[i] += a * in[i];
                continue;
            }
            const float* g = fits(curves.gain) ? curves.gain->data() : nullptr;
            const float* cs = fits(c) ? c->data() : nullptr;
            const float fs = static_cast<float>(s);
            for (std::size_t i = 0; i < n; ++i)
                out[i] += in[i] * level * (g ? g[i] : 1.0f) * (cs ? cs[i] : fs);
        }
    }
}

void addTrack(const Track& track, std::span<const float> x, std::int64_t length, const Rides::Curves& curves,
              const TrackMixTargets& targets)
{
    // The shorter of the audio and the mix decides: 1000 samples in a mix of 800 frames add 800.
    const std::size_t n = static_cast<std::size_t>(std::clamp<std::int64_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(x.size()), length), 0, length));
    TrackBlockTargets blocks;
    for (StereoPair* pair : targets.pairs)
        blocks.pairs.emplace_back(pair->left.data(), pair->right.data());
    for (std::size_t k = 0; k < blocks.sends.size(); ++k)
        for (std::vector<float>* buffer : targets.sends[k]) {
            if (!buffer)
                continue;
            // Growing may move the storage, so this has to come before data() is taken. Only send
            // buffers are grown here; the stereo pairs must already hold n frames.
            if (buffer->size() < n)
                buffer->resize(static_cast<std::size_t>(length), 0.0f);
            blocks.sends[k].push_back(buffer->data());
        }
    addTrackBlock(track, x.data(), n, curves, blocks);
}

// A ride can open a send whose fixed amount is zero, so both are checked; rides count only while
// they are switched on.
bool sendsTo(const Track& track, ReturnKind kind, bool ridesOn)
{
    if (track.send(kind) != 0)
        return true;
    if (!ridesOn || !track.rides)
        return false;
    return !(kind == ReturnKind::room ? track.rides->room : track.rides->plate).empty();
}

StereoPair sumMix(const Song& song, std::int64_t length, const TrackSamples& audio)
{
    StereoPair mix(length);
    const Master drumSettings = song.drumBus();
    std::optional<StereoPair> drumBus;
    if (drumSettings.on)
        drumBus.emplace(length);
    const bool solo = anySolo(song);
    // A send buffer is made when the first track needs it, so a return that nothing feeds is
    // neither allocated nor rendered.
    std::array<std::optional<std::vector<float>>, 2> sends;
    std::vector<float> read; // a track with no mapping, read whole as this sum needs it

    for (const Track& track : song.tracks) {
        const auto it = audio.find(track.id);
        if (it == audio.end() || it->second.empty() || !sounds(track, solo))
            continue;
        const std::int64_t n = std::min<std::int64_t>(static_cast<std::int64_t>(it->second.size()), length);
        const Rides::Curves curves = Rides::curves(track, song.ridesOn, n);
        TrackMixTargets targets;
        // Only the direct signal of a drum track goes through the drum bus. Its sends go to the
        // same room and plate buffers as those of the other tracks.
        targets.pairs.push_back(drumBus && isDrumTrack(track) ? &*drumBus : &mix);
        for (const ReturnKind kind : allReturnKinds) {
            const auto index = static_cast<std::size_t>(engineIndex(kind));
            if (!sendsTo(track, kind, song.ridesOn))
                continue;
            if (!sends[index])
                sends[index].emplace(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)), 0.0f);
            targets.sends[index].push_back(&*sends[index]);
        }
        // The scratch buffer is reused by the next track, so the samples must be summed before the
        // loop moves on.
        addTrack(track, it->second.all(read), length, curves, targets);
    }

    // The bus is rendered once, after the loop, because its processing has to see the drums summed
    // together. Float addition depends on order, so MixBlocks::end adds direct sound, drums and
    // returns in this same order.
    if (drumBus) {
        MasterModel bus(drumSettings, static_cast<int>(song.sampleRate));
        auto [left, right] = bus.render(drumBus->left, drumBus->right);
        StereoPair printed;
        printed.left = std::move(left);
        printed.right = std::move(right);
        mix.add(printed);
    }
    for (const ReturnKind kind : allReturnKinds) {
        const auto& input = sends[static_cast<std::size_t>(engineIndex(kind))];
        if (input)
            mix.add(renderReturn(song.returnBus(kind), *input, static_cast<int>(song.sampleRate)));
    }
    return mix;
}

// Builds a new model with the bus's knobs already set, so no tail from an earlier render can leak
// in. The knobs are passed in the order the bus holds them.
std::unique_ptr<SpaceModel> returnModel(const ReturnBus& bus, int sampleRate)
{
    const auto pedal = SpacePedals::fromRaw(static_cast<int>(spaceKind(bus.kind)));
    auto model = std::make_unique<SpaceModel>(*pedal, sampleRate);
    std::vector<float> knobs;
    for (const double knob : bus.knobs)
        knobs.push_back(static_cast<float>(knob));
    model->set(knobs);
    return model;
}

// Works in place on the effect's output, and input must be the very samples that produced it. With
// input 0.5, output 0.8 and level 0.5, what stays is (0.8 - 0.5) * 0.5 = 0.15.
void keepWet(const ReturnBus& bus, const float* input, float* left, float* right, std::size_t n)
{
    const float level = static_cast<float>(bus.level);
    for (std::size_t i = 0; i < n; ++i) {
        left[i] = (left[i] - input[i]) * level;
        right[i] = (right[i] - input[i]) * level;
    }
}

StereoPair renderReturn(const ReturnBus& bus, const std::vector<float>& input, int sampleRate)
{
    auto [left, right] = returnModel(bus, sampleRate)->render(input);
    keepWet(bus, input.data(), left.data(), right.data(), std::min({input.size(), left.size(), right.size()}));
    StereoPair pair;
    pair.left = std::move(left);
    pair.right = std::move(right);
    // Output shorter than the input is padded with silence and longer output is cut, so a tail
    // ringing past the end of the mix is dropped.
    pair.left.resize(input.size(), 0.0f);
    pair.right.resize(input.size(), 0.0f);
    return pair;
}

std::string returnFileName(ReturnKind kind) { return std::string(title(kind)) + " return.wav"; }

} // namespace RuruvavOzed::Exporter
