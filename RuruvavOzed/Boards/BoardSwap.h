#pragma once
// The arithmetic that lets a changed board be heard at once while the song plays: print the next
// few seconds first and splice them into the playing buffer, bridge until the whole print is in.
// Plain values and the patched buffers; no audio processing of its own.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace RuruvavOzed {
class RenderCancel;
class SampleFile;
}

namespace RuruvavOzed::BoardSwap {

inline constexpr double fadeSeconds = 0.04;
inline constexpr double preRollSeconds = 1;
inline constexpr double forwardSeconds = 6;
inline constexpr double wholeAtOnceSeconds = 10;
// A patch reaches past its own stretch for as long as it is, or this share of the track if longer.
inline constexpr std::int64_t reachShare = 1024;
// What the files a patched track reads from hold on the disk at most, as a multiple of the track's
// size (its samples' bytes).
inline constexpr std::int64_t mostScratchTracks = 3;

// A stretch to print, in samples: printed from renderFrom, kept from keepFrom, up to end (exclusive).
struct Window {
    int64_t renderFrom = 0;
    int64_t keepFrom = 0;
    int64_t end = 0;
    int64_t preRoll() const { return keepFrom - renderFrom; }
    int64_t rendered() const { return end - renderFrom; }
    bool operator==(const Window&) const = default;
};

int fadeFrames(double sampleRate);
std::optional<Window> forwardWindow(int64_t playhead, int64_t total, double sampleRate);
// `elapsed`: the wall-clock seconds the print of `after` took.
std::optional<Window> bridgeWindow(const Window& after, double elapsed, int64_t total, double sampleRate);
// `base` fitted to `total`, with `segment` written from `at` and linear fades of `fade` samples.
std::vector<float> patch(const std::vector<float>& base, const std::vector<float>& segment, int64_t at, int64_t total,
                         int fade);
// The same over a scratch file: `base` (null: silence) layered with a file of `folder` that holds
// the patched stretch (to whole pages), so that a patch costs what it patches however long the
// track, and wherever on it earlier patches landed. The patch's file also takes in what lies beside
// it: the files of earlier patches whose runs come next to it (whole, wherever else they show), and
// the silence or print between it and them, each for no more than the patch's reach (its own
// length, or a reachShare-th of the track if longer) and all of them for twice it; what lies between
// patches far apart is never read or written. And it takes in, whole, the rest of each file of an
// earlier patch of which less than half would still show (less than what patches hid of it since it
// was written), but of the one file that holds the most (the track's last print, as a rule). So a
// patch reads and writes its own stretch, at most two reaches more and such rests, however many
// patches came before; the files the track reads from hold at most mostScratchTracks times the
// track's size on the disk (the print, and files that show at least half of what they hold); and
// the track reads from some two stretches for each place patches landed, places a reach apart or
// less joined by the patches landing beside them as far as their reach allows. Each stretch is a
// mapping of the process's that every patch maps again. `cancel` (the track's newer edit) stops
// the patch between blocks of 65,536 samples with BoardRenderError::cancelled, `base` playing on.
// Throws std::system_error when the scratch file cannot be made or written, `base` then playing on
// as it was.
std::shared_ptr<const SampleFile> patch(const std::shared_ptr<const SampleFile>& base, const std::vector<float>& segment,
                                        int64_t at, int64_t total, int fade, const std::filesystem::path& folder,
                                        const RenderCancel* cancel = nullptr);
// The samples [outAt, outAt + out.size()) of the patched track, `out` holding the base's there.
void patchInto(std::span<float> out, int64_t outAt, const std::vector<float>& segment, int64_t at, int64_t total,
               int fade);
float crossfade(float old, float new_, int sample, int fade);

} // namespace RuruvavOzed::BoardSwap
