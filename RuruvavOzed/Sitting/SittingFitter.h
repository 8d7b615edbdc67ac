#pragma once
// A playable model of one sitting pedal, or the decision that the model is too far from the
// hardware to keep: the pedal then stays a captured pedal without a model.

#include "RuruvavOzed/Fitting/PedalFitter.h"

#include <optional>
#include <string>

namespace RuruvavOzed {

struct CaptureFolder;
struct CaptureState;

namespace SittingFitter {

// From this fit error on no model is kept.
inline constexpr double noModelError = 0.6;

struct Outcome {
    std::optional<PedalProfile> profile;   // the accepted model
    std::optional<double> error;           // the fit's error, when the profile carries a fit record
    std::optional<std::string> reason;     // why there is no model; present exactly without a profile
    bool isModel() const { return profile.has_value(); }
};

// Reads the keeper (the night's pass) and the "as-set" return, analyses the run when all seven test
// returns are there, fits, and saves profile.json and analysis/model.wav for a model it keeps.
// Throws PedalFitError for a missing take, and the fitter's and the file system's errors.
Outcome fit(const CaptureFolder& folder, const CaptureState& state, int evaluations,
            const PedalFitter::Progress& progress = {}, const PedalFitter::Stop& stop = {});

} // namespace SittingFitter

} // namespace RuruvavOzed
