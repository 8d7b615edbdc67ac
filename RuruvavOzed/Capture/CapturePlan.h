#pragma once
// The grid sizes and the plan: the ordered runs a capture records, each with its knob positions,
// whether the test signals play in it, and the time it takes.

#include "RuruvavOzed/Capture/CapturePassage.h"
#include "RuruvavOzed/Capture/CapturePedal.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuruvavOzed {

enum class CaptureGridSize { quick, standard, catalog };

inline constexpr CaptureGridSize allCaptureGridSizes[] = {CaptureGridSize::quick, CaptureGridSize::standard,
                                                          CaptureGridSize::catalog};

std::string_view id(CaptureGridSize size);
std::string_view title(CaptureGridSize size);
std::string_view summary(CaptureGridSize size);
const CapturePassage& passage(CaptureGridSize size);
void to_json(nlohmann::json& j, CaptureGridSize size);
void from_json(const nlohmann::json& j, CaptureGridSize& size);

struct CaptureRun {
    enum class Kind { point, sweep, bypass };

    std::string name;    // unique in its plan; names the run's folder
    Kind kind = Kind::point;
    std::vector<int> settings;
    std::optional<int> sweepKnob;
    bool playsSignals = false; // the reamp set plays after the passage

    bool operator==(const CaptureRun&) const = default;
};

std::string_view id(CaptureRun::Kind kind);
void to_json(nlohmann::json& j, const CaptureRun& run);
// The name must be a bare name: it becomes a folder.
void from_json(const nlohmann::json& j, CaptureRun& run);

struct CapturePlan {
    static constexpr double sweepSeconds = 20;   // the shortest a sweep run lasts
    static constexpr double knobSeconds = 20;    // allowed for setting the knobs before each run

    CaptureGridSize size = CaptureGridSize::quick;
    CapturePassage passage;
    std::vector<CaptureRun> runs;

    std::vector<CaptureRun> points() const;
    std::vector<CaptureRun> sweeps() const;
    std::optional<CaptureRun> run(std::string_view name) const;

    int sweepRepeats() const;
    int64_t sweepFrames(int sampleRate) const;
    // The riff of a dry take, repeated for as long as a sweep run plays.
    std::vector<float> sweepAudio(const std::vector<float>& dryTake, int sampleRate) const;

    double seconds(const CaptureRun& run) const;
    // What is still to record of the named runs, knob-setting included.
    double seconds(const std::vector<std::string>& remaining) const;

    bool operator==(const CapturePlan&) const = default;
};

namespace CaptureGrid {

std::vector<std::vector<int>> catalogPositions(CaptureFamily family);
CapturePlan plan(const CapturePedal& pedal, CaptureGridSize size);
// A run name from knob codes and positions ("d05-t10"); "as-set" when no knob is named.
std::string name(const CapturePedal& pedal, const std::vector<int>& positions, const std::vector<int>& knobs);

} // namespace CaptureGrid

} // namespace RuruvavOzed
