#pragma once
// Reads a capture folder back and lists what is wrong with it: calibration, keeper take, runs,
// every file's format, length and hash against its manifest and run.json, truth set, loop-back.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace RuruvavOzed {

struct CaptureFolder;
struct CaptureState;

struct CaptureProblem {
    enum class Kind {
        noState, calibration, noKeeper, missingRun, flaggedRun, missingFile, missingManifest,
        hashMismatch, wrongLength, wrongFormat, alignment
    };

    Kind kind = Kind::noState;
    std::string path;     // relative to the capture folder; empty for the capture as a whole
    std::string detail;   // lower case, no final full stop

    std::string id() const;
    std::string description() const;

    bool operator==(const CaptureProblem&) const = default;
};

std::string_view id(CaptureProblem::Kind kind);

namespace CaptureChecker {

// The most by which the loop-back impulses may sit away from where they were played.
inline constexpr int64_t alignmentTolerance = 1;

// Never fails and never changes the folder. A folder whose capture.json cannot be read gives the
// single noState problem.
std::vector<CaptureProblem> check(const CaptureFolder& folder);
std::vector<CaptureProblem> check(const CaptureFolder& folder, const CaptureState& state);
// One WAV's own problems, as `check` finds them: its format at `rate`, its manifest, its length
// and its hash.
std::vector<CaptureProblem> checkFile(const CaptureFolder& folder, const std::filesystem::path& wav, int rate);

} // namespace CaptureChecker

} // namespace RuruvavOzed
