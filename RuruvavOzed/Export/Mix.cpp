#include "RuruvavOzed/Export/Mix.h"

#include "RuruvavOzed/Boards/SpaceModel.h"
#include "RuruvavOzed/Export/TrackMix.h"
#include "RuruvavOzed/Mastering/MasterModel.h"
#include "RuruvavOzed/Song/Song.h"
#include "RuruvavOzed/Song/TrackRole.h"

#include <algorithm>
#include <optional>

namespace RuruvavOzed::Exporter {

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

bool sounds(const Track& track, bool anySolo)
{
    return !track.muted && (!anySolo || track.solo) && static_cast<float>(track.level) != 0.0f;
}

bool isDrumTrack(const Track& track) { return track.effectiveRole().isDrum(); }

void addTrack(const Track& track, const std::vector<float>& x, std::int64_t length, const Rides::Curves& curves,
              const TrackMixTargets& targets)
{
    const std::size_t n = static_cast<std::size_t>(std::clamp<std::int64_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(x.size()), length), 0, length));
    const auto [gL, gR] = Song::panGains(track.pan);
    const float level = static_cast<float>(track.level);
    const float* in = x.data();
    const auto fits = [n](const std::optional<std::vector<float>>& c) { return c && c->size() >= n; };
    const bool plain = curves.isEmpty();

    // The fader stage: the pair, and the post-fader signal the sends start from.
    for (StereoPair* pair : targets.pairs) {
        float* l = pair->left.data();
        float* r = pair->right.data();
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
        if (s == 0 && !c)
            continue;
        for (std::vector<float>* buffer : buffers) {
            if (!buffer)
                continue;
            if (buffer->size() < n)
                buffer->resize(static_cast<std::size_t>(length), 0.0f);
            float* out = buffer->data();
            if (plain) {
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

StereoPair sumMix(const Song& song, std::int64_t length, const std::map<std::int64_t, std::vector<float>>& audio)
{
    StereoPair mix(length);
    const Master drumSettings = song.drumBus();
    std::optional<StereoPair> drumBus;
    if (drumSettings.on)
        drumBus.emplace(length);
    const bool solo = anySolo(song);
    std::array<std::optional<std::vector<float>>, 2> sends;

    for (const Track& track : song.tracks) {
        const auto it = audio.find(track.id);
        if (it == audio.end() || it->second.empty() || !sounds(track, solo))
            continue;
        const std::int64_t n = std::min<std::int64_t>(static_cast<std::int64_t>(it->second.size()), length);
        const Rides::Curves curves = Rides::curves(track, song.ridesOn, n);
        TrackMixTargets targets;
        targets.pairs.push_back(drumBus && isDrumTrack(track) ? &*drumBus : &mix);
        const Rides::Curves* c = &curves;
        for (const ReturnKind kind : allReturnKinds) {
            const auto index = static_cast<std::size_t>(engineIndex(kind));
            const bool sent = track.send(kind) != 0 ||
                              (kind == ReturnKind::room ? c->room.has_value() : c->plate.has_value());
            if (!sent)
                continue;
            if (!sends[index])
                sends[index].emplace(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)), 0.0f);
            targets.sends[index].push_back(&*sends[index]);
        }
        addTrack(track, it->second, length, curves, targets);
    }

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

StereoPair renderReturn(const ReturnBus& bus, const std::vector<float>& input, int sampleRate)
{
    const auto pedal = SpacePedals::fromRaw(static_cast<int>(spaceKind(bus.kind)));
    SpaceModel model(*pedal, sampleRate);
    std::vector<float> knobs;
    for (const double knob : bus.knobs)
        knobs.push_back(static_cast<float>(knob));
    model.set(knobs);
    auto [left, right] = model.render(input);
    const float level = static_cast<float>(bus.level);
    const std::size_t n = std::min({input.size(), left.size(), right.size()});
    for (std::size_t i = 0; i < n; ++i) {
        left[i] = (left[i] - input[i]) * level;
        right[i] = (right[i] - input[i]) * level;
    }
    StereoPair pair;
    pair.left = std::move(left);
    pair.right = std::move(right);
    pair.left.resize(input.size(), 0.0f);
    pair.right.resize(input.size(), 0.0f);
    return pair;
}

std::string returnFileName(ReturnKind kind) { return std::string(title(kind)) + " return.wav"; }

} // namespace RuruvavOzed::Exporter
