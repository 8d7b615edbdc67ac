#pragma once
// Turns a recorded capture into a pedal analysis: the four sweeps of one run, its dynamics, noise,
// low end, the loop with the pedal off and the truth set, worded as findings and caveats; writes
// analysis/analysis.json and analysis/report.html.

#include "RuruvavOzed/Capture/CaptureSignal.h"
#include "RuruvavOzed/Capture/PedalAnalysis.h"
#include "RuruvavOzed/Capture/SweepResponse.h"

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace RuruvavOzed {

struct CaptureFolder;
struct CaptureProblem;

struct CaptureAnalysisError : std::runtime_error {
    enum class Kind { noState, unreadableState, noRun, problems };
    Kind kind;

    CaptureAnalysisError(Kind kind, const std::string& description) : std::runtime_error(description), kind(kind) {}
    static CaptureAnalysisError noState(const std::filesystem::path& root);
    // capture.json is there but does not read or decode.
    static CaptureAnalysisError unreadableState(const std::filesystem::path& root);
    // The first of the checker's problems and how many more there are.
    static CaptureAnalysisError problems(const std::vector<CaptureProblem>& found);
    // noState or unreadableState, as the folder's capture.json stands.
    static CaptureAnalysisError noReadableState(const CaptureFolder& folder);
    static CaptureAnalysisError noRun();
};

namespace CaptureAnalyzer {

inline constexpr std::array<std::pair<CaptureSignal, double>, 4> sweepLevels = {
    std::pair{CaptureSignal::sweep30, -30.0}, std::pair{CaptureSignal::sweep20, -20.0},
    std::pair{CaptureSignal::sweep12, -12.0}, std::pair{CaptureSignal::sweep6, -6.0}};

// Reads only. Throws CaptureAnalysisError. Without a run name, or with one the plan lacks, the
// first recorded point run that plays the test signals.
PedalAnalysis analyse(const CaptureFolder& folder, const std::optional<std::string>& run = std::nullopt);
// analyse, then analysis.json and report.html, each replaced atomically.
PedalAnalysis write(const CaptureFolder& folder, const std::optional<std::string>& run = std::nullopt);
std::optional<PedalAnalysis> load(const CaptureFolder& folder);
// The first channel of a WAV as floats; none when it is missing, unreadable or has no channel.
std::optional<std::vector<float>> read(const std::filesystem::path& url);
std::filesystem::path analysisDirectory(const CaptureFolder& folder);

} // namespace CaptureAnalyzer

} // namespace RuruvavOzed
