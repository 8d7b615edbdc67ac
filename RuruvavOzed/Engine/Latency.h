#pragma once
// The round trip of the audio interface, in samples: what the device reports, what was measured
// earlier (latency.json in the support folder) and what a recorded click says now.
//
// A measurement records on the main thread through the engine owner (the click plays out of an
// output, a cable brings it back in); only the reading and the analysis of the recording run in a
// background task, so the owner is never driven from two threads.

#include "RuruvavOzed/Engine/AudioDeviceInfo.h"
#include "RuruvavOzed/Engine/AudioEngine.h"
#include "RuruvavOzed/Song/TempoGrid.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct Latency {
    Latency() = delete;

    struct Measurement {
        std::optional<int64_t> samples;
        std::vector<int64_t> perBeat;
        float peak = 0;
        bool operator==(const Measurement&) const = default;
    };

    // "latency.json" in the support folder: OXBANE_STUDIO_SUPPORT when set and not empty, else
    // "Oxbane Studio" in the user's data folder. Creates nothing.
    static std::filesystem::path storeURL();

    static int64_t reported(const AudioDeviceInfo& device, int64_t ioOffset);
    static std::string key(const std::string& uid, double sampleRate, int64_t bufferFrames);

    // `movedAside` receives where an undecodable file went (empty when nothing moved).
    static std::optional<int64_t> loadMeasured(const std::string& uid, double sampleRate, int64_t bufferFrames,
                                               std::filesystem::path* movedAside = nullptr);
    static void saveMeasured(int64_t samples, const std::string& uid, double sampleRate, int64_t bufferFrames,
                             std::filesystem::path* movedAside = nullptr);
    // Every round trip the store holds, keyed by key(): one read, for a caller that looks them up later
    // without the disk.
    static std::map<std::string, int64_t> loadAllMeasured(std::filesystem::path* movedAside = nullptr);
    // Several at once, keyed by key(): one read of the store and one write.
    static bool saveMeasured(const std::map<std::string, int64_t>& measured);

    // How long a measurement records: long enough for beats 1 to 3 at 120 BPM and the search.
    static constexpr std::chrono::milliseconds measureLength{2800};

    // The main-thread half of a measurement, on the engine owner's own thread: sets 120 BPM in 4/4
    // and the plain tick on `output` at gain 0.9 (left in place for the caller to restore), and
    // records `input` from sample 0 into a fresh recordingURL(). Throws what the owner's record
    // throws, with the file removed. After measureLength the caller stops the engine (stop()) and
    // hands the returned file and the rate to analyzeRecording, in the background if it likes.
    struct Recording {
        std::filesystem::path url;
        double sampleRate = 0;
    };
    static Recording startMeasuring(AudioEngine& engine, int32_t output, int32_t input);

    // The same in two halves, so that the owner's thread never waits for the file's creation: the
    // recording's file, made on any thread at the device's rate (throws what creating a take
    // throws), then the start with it on the owner's thread. A start that throws leaves the file
    // with the caller, who discards it (AudioEngine::Takes::discard), on another thread if it likes.
    struct Prepared {
        Recording recording;
        AudioEngine::Takes takes;
    };
    static Prepared prepareMeasuring(double sampleRate, int32_t input);
    static Recording startMeasuring(AudioEngine& engine, int32_t output, Prepared&& prepared);

    // The whole measurement on the calling thread, which must be the engine owner's: start, let
    // measureLength pass through `wait` (by default a sleep; a caller with an event loop passes one
    // that keeps it turning), stop, analyse. Throws what the owner's recording and the WAV reader
    // throw; the recording is removed on every path.
    using Wait = std::function<void(std::chrono::milliseconds)>;
    static Measurement measure(AudioEngine& engine, int32_t output, int32_t input, const Wait& wait = {});

    // Where a measurement records: the temporary folder, "oxbane-studio-loopback-<UUID>.wav".
    static std::filesystem::path recordingURL();
    // The background half of a measurement: reads the recording (throws what the WAV reader
    // throws), analyses its first channel against 120 BPM 4/4 with a 16,384-sample search and
    // deletes the file on every path.
    static Measurement analyzeRecording(const std::filesystem::path& url, double sampleRate);

    static Measurement analyze(const std::vector<float>& recorded, const TempoGrid& grid, int64_t maxLag);

    // What the analysis correlates against: the engine's click voice, sample for sample.
    static int32_t clickLength(double sampleRate);
    static void clickTable(float* destination, int32_t count, bool accent, double sampleRate);
};

} // namespace RuruvavOzed
