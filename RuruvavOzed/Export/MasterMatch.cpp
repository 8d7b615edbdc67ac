/*
 * Fits a master to a loudness target by running MasterModel::match over a mix, with progress and
 * cancelling. matchSong() renders the song once into scratch audio and hands that to matchMix(),
 * so the repeated passes read a finished mix instead of rendering it again. Cancelling during the
 * passes travels as an exception from the watch callback up to matchSong().
 */
#include "RuruvavOzed/Export/MasterMatch.h"

#include "RuruvavOzed/Boards/RenderCancel.h"
#include "RuruvavOzed/Export/MixStream.h"
#include "RuruvavOzed/Export/ScratchAudio.h"
#include "RuruvavOzed/Export/WatchedInput.h"
#include "RuruvavOzed/Song/Song.h"

#include <algorithm>
#include <vector>

namespace RuruvavOzed::Exporter {

namespace {

// Thrown through the match's passes when the user stops it.
struct Stopped {};

} // namespace

MasterModel::Match matchMix(const Master& master, const LoudnessTarget& target, const MasterModel::Input& mix,
                            int sampleRate, const std::function<void(double)>& watch)
{
    // Every pass reads the mix from its first frame.
    int passes = 0;
    // At least 1, so an empty mix does not divide by zero.
    const double frames = double(std::max<std::int64_t>(mix.frames(), 1));
    const std::function<void(std::int64_t)> look = [&](std::int64_t at) {
        // A read at frame 0 marks a new pass. Halfway through the second pass the fraction is (1 +
        // 0.5) / maxPasses.
        if (at == 0)
            ++passes;
        // watch is called unchecked, so it must not be empty; an exception it throws leaves
        // through the match.
        watch(std::min((double(passes - 1) + double(at) / frames) / MasterModel::maxPasses, 1.0));
    };
    return MasterModel::match(master, target, WatchedInput(mix, look), sampleRate);
}

std::optional<MasterModel::Match> matchSong(const Song& song, std::int64_t length, const TrackSamples& audio,
                                            const LoudnessTarget& target, const std::filesystem::path& scratchFolder,
                                            const std::function<void(double)>& progress, const RenderCancel* cancel)
{
    // The sum is one pass over the mix, as each of the master's is.
    const double sumShare = 1.0 / (1 + MasterModel::maxPasses);
    const auto report = [&](double fraction) {
        if (progress)
            progress(fraction);
    };
    const auto stopped = [cancel] { return cancel && cancel->isCancelled(); };

    ScratchAudio mixed(scratchFolder, 2);
    {
        MixStream stream(song, length, audio, false);
        std::vector<float> left(MixStream::blockFrames), right(MixStream::blockFrames);
        const float* pair[2] = {left.data(), right.data()};
        while (const std::size_t n = stream.next(left.data(), right.data())) {
            if (stopped())
                return std::nullopt;
            mixed.append(pair, n);
            report(sumShare * double(mixed.frames()) / double(std::max<std::int64_t>(length, 1)));
        }
    }
    try {
        const MasterModel::Match match =
            matchMix(song.masterBus(), target, mixed, static_cast<int>(song.sampleRate), [&](double fraction) {
                // The match has no return path for cancelling, so the exception unwinds it; the
                // catch below turns it into the same nullopt as a stop during the sum.
                if (stopped())
                    throw Stopped{};
                // The passes fill what the sum left of the range, so progress carries on from
                // sumShare without jumping back.
                report(sumShare + (1 - sumShare) * fraction);
            });
        report(1);
        return match;
    } catch (const Stopped&) {
        return std::nullopt;
    }
}

} // namespace RuruvavOzed::Exporter
