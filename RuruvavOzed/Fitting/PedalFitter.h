#pragma once
// Fits a playable profile to a captured pedal: searches the curve so that a linear filter of its
// output explains as much of the hardware's output as it can, fits that filter as the post tone,
// and measures the finished model against the hardware on a part of the passage it never saw.
// Synchronous on the caller's thread; each fit owns its own model, so fits may run in parallel.

#include "RuruvavOzed/Fitting/PedalProfile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct CaptureFolder;
struct PedalAnalysis;

// A file the fit needs is not in the capture: "The capture has no dry take."
struct PedalFitError : std::runtime_error {
    explicit PedalFitError(const std::string& what) : std::runtime_error("The capture has no " + what + "."), missing(what) {}
    std::string missing;
};

// The fit was stopped by its caller before it finished.
struct PedalFitStopped : std::runtime_error {
    PedalFitStopped() : std::runtime_error("The fit was stopped.") {}
};

namespace PedalFitter {

inline constexpr int postTaps = 1024;
inline constexpr int postDelay = 64;

struct Result {
    PedalProfile profile;
    std::vector<float> rendered;   // the model's output for the whole dry signal, aligned with it
    std::vector<float> hardware;   // the pedal's output the model was fitted to
};

// A half-open range of samples.
struct Range {
    int64_t lower = 0;
    int64_t upper = 0;
};

// Short lower-case texts on the way; none are made without a callback.
using Progress = std::function<void(const std::string&)>;
// Asked before every setting tried, from the fitting thread; true throws PedalFitStopped.
using Stop = std::function<bool()>;

// The keeper take against a run's recording. Without a run name (or with one the plan lacks) the
// first recorded point run that played the test signals, else the first recorded point run.
// Throws CaptureAnalysisError or PedalFitError before any search starts.
Result fit(const CaptureFolder& folder, const std::optional<std::string>& run, int evaluations,
           const Progress& progress = {}, const Stop& stop = {});
// Both ranges must lie within both signals.
Result fit(std::span<const float> dry, std::span<const float> wet, int rate, Range fitted, Range held,
           int evaluations, const Progress& progress = {}, const Stop& stop = {});

// RMS dB differences of the model against the analysed sweeps, one per sweep level found.
std::vector<double> sweepCheck(const PedalProfile& profile, const PedalAnalysis& analysis);

struct Minimum {
    std::vector<double> x;
    double value = 0;
};
// Nelder–Mead from `start` with the first simplex `step` away; the budget is checked between steps.
Minimum minimise(std::vector<double> start, const std::vector<double>& step, int evaluations,
                 const std::function<double(const std::vector<double>&)>& objective);

// The least-squares filter from the curve's output to the hardware's, `taps` long, time zero at
// tap 64.
std::vector<float> tone(std::span<const float> from, std::span<const float> to, int rate, int taps);

// A search vector of 6 (one stage) or 10 values (two stages) as a profile, each value bounded.
PedalProfile profile(const std::vector<double>& x, const std::string& id, const std::string& name, int rate);

// Profiles shaped by target values instead of a recording ----------------------------------

// A point of a hand-drawn tone curve: gain in dB at a frequency in Hz.
struct TonePoint {
    double hz = 0;
    double db = 0;
};

// The minimum-phase filter whose magnitude follows the gains (dB, piecewise linear in log
// frequency, falling 12 dB per octave below the first point, floored at -80 dB), by the real
// cepstrum on 8192 points; the last quarter of the taps fades out. Needs at least one positive
// frequency and at most 8192 taps.
std::vector<float> minimumPhase(std::span<const double> frequencies, std::span<const double> gainDB, int rate, int taps);
// The base profile with a new post filter that moves its third-octave band levels on the dry
// signal towards the targets (their median difference left to the level), and a level that makes
// the model's loud level on the dry signal reach loudDBFS.
PedalProfile toneMatch(const PedalProfile& base, std::span<const float> dry, int rate, std::span<const double> bandsHz,
                       std::span<const double> targetDB, double loudDBFS);
// A profile from hand-chosen curve values and a tone curve, levelled to loudDBFS on the dry signal.
struct Voicing {
    std::string id;
    std::string name;
    int rate = 48000;
    double highPass = 0;
    double lowPass = 0;
    double driveDB = 0;
    double bias = 0;
    double asymmetry = 1;
    double hardness = 0;
    std::optional<PedalProfile::SecondStage> second;
    std::optional<double> cleanDB;
    std::optional<double> fold;
    std::optional<double> gateDB;
    std::optional<double> gateReleaseMs;
    std::vector<TonePoint> tone;
};
PedalProfile voiced(const Voicing& voicing, std::span<const float> dry, double loudDBFS);

} // namespace PedalFitter

} // namespace RuruvavOzed
