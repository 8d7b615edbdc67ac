#pragma once
// Short demos of a guitar through a pedal, cut from the newest dry take a capture recorded: the
// riff, the chords, single notes, palm mutes and dynamics, 8 to 15 seconds each, with the means
// to play a cut through a one-pedal board and to cache the result under a fingerprint of the
// take, the pedal and its knobs. No state; any thread.

#include "RuruvavOzed/Boards/ParameterValues.h"
#include "RuruvavOzed/Capture/CapturePassage.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace RuruvavOzed {

class BoardChain;
struct BoardSlot;
struct EffectComponent;

struct PedalDemo {
    std::string id;      // the sections' ids joined by "+"
    std::string title;
    std::string line;
    CapturePassage::BarRange bars;
    double bpm = 92;

    double seconds() const { return double(bars.end - bars.start) * 4 * 60 / bpm; }
    bool operator==(const PedalDemo&) const = default;
};

struct DryTake {
    std::filesystem::path url;
    CapturePassage passage;
    std::chrono::system_clock::time_point modified;   // the distant past when unknown
    int64_t bytes = 0;

    bool operator==(const DryTake&) const = default;
};

namespace PedalDemos {

inline constexpr const char* folderName = "pedal-demos";
inline constexpr double shortest = 8;
inline constexpr double longest = 15;

// The user's caches folder, the bundle identifier, "pedal-demos". Not created here.
std::filesystem::path cacheFolder(const std::string& bundle);
// The passage a dry take's file name belongs to ("standard-c-2.wav", "short-c.wav").
std::optional<CapturePassage> passage(std::string_view fileName);
// The newest dry take in the library's "di" folders; none when there is none or no library.
std::optional<DryTake> dryTake(const std::filesystem::path& library);
std::vector<PedalDemo> plan(const CapturePassage& passage);
// The demo's bars with 10 ms fades; shortened or empty where the take ends first.
std::vector<float> cut(std::span<const float> samples, int rate, const CapturePassage& passage, const PedalDemo& demo);
// Changes with the take, the pedal and any knob: a stale cached demo is never played.
std::string fingerprint(const DryTake& take, const EffectComponent& component, const ParameterValues& values);
std::filesystem::path url(const std::string& pedal, const PedalDemo& demo, const std::string& fingerprint,
                          const std::filesystem::path& folder);
// A board of that one slot; throws what the chain's construction throws.
std::unique_ptr<BoardChain> chain(const BoardSlot& slot, int rate);
// The samples and a second of silence for the tail, through the chain, peaking at peakDBFS.
std::vector<float> render(std::span<const float> samples, int rate, BoardChain& through, double peakDBFS);
// Moves the cached demos of renamed pedals to their current look ids; the ids moved to.
std::vector<std::string> adoptRenamed(const std::filesystem::path& folder);

} // namespace PedalDemos

} // namespace RuruvavOzed
