#pragma once
// The record of one capture in progress or done, kept as "capture.json" in its folder: the pedal,
// the grid size, the chain, the calibration, the dry takes, the recorded runs and the truth set.

#include "RuruvavOzed/Capture/CaptureCalibration.h"
#include "RuruvavOzed/Capture/CapturePlan.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuruvavOzed {

struct CaptureFolder;

struct CaptureChain {
    std::string interface;
    std::string deviceUID;
    int sampleRate = 48000;
    int bufferFrames = 0;
    int output = 0;
    std::string outputName;
    int input = 0;
    std::string inputName;
    int monitorOutput = 0;

    bool operator==(const CaptureChain&) const = default;
};

struct CaptureCalibrationRecord {
    CaptureLevel level;
    int64_t latencySamples = 0;
    bool headroomClipped = false;
    std::optional<double> headroomPeakDBFS;
    std::string date;

    // The tone came back unclipped within 0.5 dB of -18 dBFS and the headroom check did not clip.
    bool isGood() const;

    bool operator==(const CaptureCalibrationRecord&) const = default;
};

struct CaptureTake {
    int take = 0;
    std::string file;   // relative to the capture folder; never leaves it
    bool keeper = false;
    double peakDBFS = -200;

    bool operator==(const CaptureTake&) const = default;
};

struct CaptureRunMark {
    std::string date;
    std::optional<std::string> flag;   // why the run should be recorded again

    bool operator==(const CaptureRunMark&) const = default;
};

struct CaptureSittingRecord {
    std::string night;
    int number = 0;
    std::string cardName;
    std::optional<std::string> knobWords;
    std::optional<bool> fitted;
    std::optional<double> fitError;

    bool operator==(const CaptureSittingRecord&) const = default;
};

struct CaptureState {
    static constexpr std::string_view fileName = "capture.json";

    int version = 1;
    CapturePedalKind kind = CapturePedalKind::capturesOnly;
    CapturePedal pedal;
    CaptureGridSize size = CaptureGridSize::quick;
    std::string createdAt;
    std::string who;
    CaptureChain chain;
    std::optional<CaptureCalibrationRecord> calibration;
    std::string guitarID = "my-guitar";
    std::string pos = "b";
    std::vector<CaptureTake> takes;
    std::map<std::string, CaptureRunMark> runs;
    std::optional<std::string> truthFile;
    std::optional<double> loopDriftDB;
    bool registered = false;
    std::optional<CaptureSittingRecord> sitting;

    CaptureState() = default;
    CaptureState(CapturePedal pedal, CaptureGridSize size, std::string createdAt);

    // The state in the folder's capture.json; none when it is missing, unreadable or malformed.
    static std::optional<CaptureState> load(const CaptureFolder& folder);
    // Creates the folder and replaces its capture.json atomically. Throws on failure.
    void save(const CaptureFolder& folder) const;
    // The present time as 2025-03-14T21:07:45Z.
    static std::string now();

    CapturePlan plan() const;
    int64_t latency() const;
    std::optional<CaptureTake> keeper() const;
    int nextTake() const;
    std::vector<CaptureRun> pending() const;
    std::vector<CaptureRun> flagged() const;
    int recorded() const;
    bool isGridComplete() const { return pending().empty(); }
    double secondsLeft() const;

    void mark(const std::string& run, std::optional<std::string> flag = std::nullopt);
    void redo(const std::string& run);
    void setKeeper(int take);

    bool operator==(const CaptureState&) const = default;
};

// Decoding throws for a missing required key, a value of the wrong type, and for ids and paths
// that could lead out of the capture folder.
void to_json(nlohmann::json& j, const CaptureChain& chain);
void from_json(const nlohmann::json& j, CaptureChain& chain);
void to_json(nlohmann::json& j, const CaptureCalibrationRecord& record);
void from_json(const nlohmann::json& j, CaptureCalibrationRecord& record);
void to_json(nlohmann::json& j, const CaptureTake& take);
void from_json(const nlohmann::json& j, CaptureTake& take);
void to_json(nlohmann::json& j, const CaptureRunMark& mark);
void from_json(const nlohmann::json& j, CaptureRunMark& mark);
void to_json(nlohmann::json& j, const CaptureSittingRecord& sitting);
void from_json(const nlohmann::json& j, CaptureSittingRecord& sitting);
void to_json(nlohmann::json& j, const CaptureState& state);
void from_json(const nlohmann::json& j, CaptureState& state);

} // namespace RuruvavOzed
