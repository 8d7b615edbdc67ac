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
class SampleFile;
}

namespace RuruvavOzed::BoardSwap {

inline constexpr double fadeSeconds = 0.04;
inline constexpr double preRollSeconds = 1;
inline constexpr double forwardSeconds = 6;
inline constexpr double wholeAtOnceSeconds = 10;
inline constexpr std::size_t mostPatchLayers = 64;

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
// only the patched stretch (to whole pages), so that a patch costs what it patches however long the
// track: `base` is read only where the patch fades into it. Each patch lays one or two stretches
// more over the file, each a mapping of the process's; a base of mostPatchLayers or more has at
// least half of its earlier patches, the smallest, taken into the new one (merged as a binary
// counter carries), so that the file reads from few stretches again and a patch costs the same
// after thousands of patches as after a hundred.
// Throws std::system_error when the scratch file cannot be made or written, `base` then playing on
// as it was.
std::shared_ptr<const SampleFile> patch(const std::shared_ptr<const SampleFile>& base, const std::vector<float>& segment,
                                        int64_t at, int64_t total, int fade, const std::filesystem::path& folder);
// The samples [outAt, outAt + out.size()) of the patched track, `out` holding the base's there.
void patchInto(std::span<float> out, int64_t outAt, const std::vector<float>& segment, int64_t at, int64_t total,
               int fade);
float crossfade(float old, float new_, int sample, int fade);

} // namespace RuruvavOzed::BoardSwap
