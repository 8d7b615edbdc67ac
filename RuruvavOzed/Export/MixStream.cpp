#include "RuruvavOzed/Export/MixStream.h"

#include "RuruvavOzed/Export/MixBlocks.h"
#include "RuruvavOzed/Export/TrackMix.h"
#include "RuruvavOzed/Mastering/MasterModel.h"
#include "RuruvavOzed/Song/Rides.h"
#include "RuruvavOzed/Song/Song.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace RuruvavOzed::Exporter {

namespace {

constexpr std::size_t streamBlock = MixStream::blockFrames;
static_assert(streamBlock == MixBlocks::blockFrames);

float silenceIfNotNumber(float x) { return std::isfinite(x) ? x : 0.0f; }

} // namespace

// The sum hands out the mix before the master; the master's output is aligned the way
// MasterModel::render aligns it, flushed with silence after the mix's last frame.
struct MixStream::State {
    explicit State(const Song& song) : song(song) {}

    Song song;
    std::int64_t length = 0;
    bool silence = false;
    std::vector<SampleView> samples; // each source's, cut at the mix's length
    std::vector<const Track*> tracks;
    std::optional<MixBlocks> sum;
    std::optional<MasterModel> master;
    std::size_t masterLag = 0;
    std::size_t flushed = 0; // frames of silence the master was given after the mix
    std::vector<float> read, clean, outLeft, outRight; // read: a block of a track with no mapping
    std::size_t outCount = 0;

    // The next frames out, into outLeft and outRight; false once every frame came out.
    bool step();
};

MixStream::MixStream(const Song& song, std::int64_t length, TrackSamples audio, bool throughMaster,
                     bool silenceNotNumbers)
    : state_(std::make_unique<State>(song))
{
    State& s = *state_;
    s.length = std::max<std::int64_t>(length, 0);
    s.silence = silenceNotNumbers;
    const int rate = static_cast<int>(song.sampleRate);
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
        s.samples.push_back(it->second.first(s.length));
        s.tracks.push_back(&track);
        for (const ReturnKind kind : allReturnKinds)
            used[static_cast<std::size_t>(engineIndex(kind))] |= sendsTo(track, kind, s.song.ridesOn);
    }
    std::vector<ReturnKind> returns; // room before plate, as sumMix adds them
    for (const ReturnKind kind : allReturnKinds)
        if (used[static_cast<std::size_t>(engineIndex(kind))])
            returns.push_back(kind);
    s.sum.emplace(s.song, s.length, s.tracks, returns);
    for (auto* buffer : {&s.read, &s.outLeft, &s.outRight})
        buffer->assign(streamBlock, 0.0f);
    if (s.silence)
        s.clean.assign(streamBlock, 0.0f);
}

MixStream::~MixStream() = default;

std::int64_t MixStream::length() const { return state_->length; }

std::size_t MixStream::next(float* left, float* right)
{
    State& s = *state_;
    s.outCount = 0;
    while (s.outCount == 0 && s.step()) {
    }
    std::copy_n(s.outLeft.data(), s.outCount, left);
    std::copy_n(s.outRight.data(), s.outCount, right);
    return s.outCount;
}

bool MixStream::State::step()
{
    std::int64_t at = 0;
    std::size_t n = 0;
    const std::size_t frames = sum->begin();
    if (frames > 0) {
        const std::int64_t from = sum->from();
        for (std::size_t k = 0; k < samples.size(); ++k) {
            const std::int64_t size = samples[k].size();
            if (from >= size)
                continue;
            const auto count = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(frames), size - from));
            const float* x = samples[k].block(from, count, read.data());
            if (silence) {
                std::transform(x, x + count, clean.begin(), silenceIfNotNumber);
                x = clean.data();
            }
            sum->add(k, x, count, Rides::curves(*tracks[k], song.ridesOn, from, static_cast<std::int64_t>(count)));
        }
        const MixBlocks::Out out = sum->end();
        at = out.from;
        n = out.frames;
        std::copy_n(out.left, n, outLeft.data());
        std::copy_n(out.right, n, outRight.data());
        if (!master) {
            outCount = n;
            return true;
        }
    } else {
        if (!master || flushed >= masterLag)
            return false;
        // The mix is through: silence flushes what the master's look-ahead holds.
        at = length + static_cast<std::int64_t>(flushed);
        n = std::min(masterLag - flushed, streamBlock);
        flushed += n;
        std::fill_n(outLeft.data(), n, 0.0f);
        std::fill_n(outRight.data(), n, 0.0f);
    }
    master->process(outLeft.data(), outRight.data(), n);
    // What came out lags by the master's delay: frames [at - lag, at + n - lag) of the song.
    const std::int64_t begin = std::max<std::int64_t>(at - static_cast<std::int64_t>(masterLag), 0);
    const std::int64_t end = std::min<std::int64_t>(at + static_cast<std::int64_t>(n) - static_cast<std::int64_t>(masterLag), length);
    outCount = end > begin ? static_cast<std::size_t>(end - begin) : 0;
    const std::size_t offset = static_cast<std::size_t>(begin - (at - static_cast<std::int64_t>(masterLag)));
    std::copy(outLeft.data() + offset, outLeft.data() + offset + outCount, outLeft.data());
    std::copy(outRight.data() + offset, outRight.data() + offset + outCount, outRight.data());
    return true;
}

} // namespace RuruvavOzed::Exporter
