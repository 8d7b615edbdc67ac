#pragma once

#include "RuruvavOzed/Fitting/PedalTurn.h"
#include "TrackerEngine/pedal_kernel/pk_kernel.h"

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace RuruvavOzed {

/// Why a profile could not be saved; the previous "profile.json" is left as it was.
struct PedalProfileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The fitted model of one captured pedal at one knob setting: pre filters, a driven curve (with an
/// optional second stage), a post filter carrying the tone, an output level, and optional clean
/// path, octave fold and noise gate. Stored as "profile.json" in the root of the pedal's capture
/// folder; played by the profile kernel (pk_) through kernelSettings.
struct PedalProfile {
    struct SecondStage {
        double highPassHz = 0;
        double lowPassHz = 0;
        double driveDB = 0;
        double hardness = 0;
        bool operator==(const SecondStage&) const = default;
    };

    struct Fit {
        double explained = 0;    ///< share of the hardware's power a linear filter of the curve explains
        double fittedError = 0;  ///< residual energy on the fitted part, relative
        double error = 0;        ///< the same on the held-out part
        double bandErrorDB = 0;  ///< RMS third-octave band level difference, held-out part
        double levelErrorDB = 0; ///< model minus hardware level, held-out part
        std::string date;        ///< ISO 8601 UTC text, kept as text
        std::optional<std::vector<double>> sweepErrorDB;
        bool operator==(const Fit&) const = default;
    };

    int version = 1;
    std::string id;
    std::string name;
    std::optional<std::string> source;
    std::optional<std::string> run;
    std::map<std::string, int> settings;
    std::optional<std::string> mode;
    int rate = 0;              ///< Hz of the fit; post and postDelay are in samples at this rate
    double preHighPassHz = 0;
    double preLowPassHz = 0;
    double driveDB = 0;
    double bias = 0;
    double asymmetry = 0;
    double hardness = 0;
    std::optional<SecondStage> second;
    std::optional<double> cleanDB;
    double levelDB = 0;
    std::vector<float> post;
    int postDelay = 0;         ///< tap holding the filter's response at time zero
    std::optional<Fit> fit;
    std::optional<double> dryLevelDBFS;
    std::optional<double> wetLevelDBFS;
    std::optional<double> fold;
    std::optional<double> gateDB;
    std::optional<double> gateReleaseMs;

    bool operator==(const PedalProfile&) const = default;

    static constexpr const char* fileName = "profile.json";
    /// root/"profile.json" of a capture folder.
    static std::filesystem::path url(const std::filesystem::path& folderRoot);
    /// Absent when the file is missing, unreadable or does not decode.
    static std::optional<PedalProfile> load(const std::filesystem::path& folderRoot);
    /// Creates the folder and replaces "profile.json" atomically. Throws PedalProfileError.
    void save(const std::filesystem::path& folderRoot) const;

    /// Compact JSON with sorted keys and unescaped slashes. Throws PedalProfileError for a number
    /// JSON cannot hold (infinite or NaN).
    std::string encode() const;
    static std::optional<PedalProfile> decode(const std::string& json);

    /// The whole model's delay at a rate: the post filter's delay converted, plus the kernel's 24.
    int latency(int sampleRate) const;
    /// The post taps for another rate (at most 2048), gain kept about the same.
    std::vector<float> postAt(int sampleRate) const;
    /// The kernel's parameter block for a rate and a turn; the post filter only with the tone.
    pk_params kernelSettings(int sampleRate, const PedalTurn& turn, bool withTone) const;
};

} // namespace RuruvavOzed
