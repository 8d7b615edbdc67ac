#pragma once
// The analyser's measurements besides the sweeps: playing dynamics, noise and low end, the loop
// with the pedal off, and the reamped run against the truth set. Each fills its optional part of
// the analysis and appends its sentences; a missing or short recording leaves its part out.

#include "RuruvavOzed/Capture/PedalAnalysis.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct CapturePassage;

namespace CaptureMeasures {

// printf-style numbers, with "%@" standing for a text.
std::string format(const char* pattern, std::initializer_list<double> numbers,
                   std::initializer_list<std::string> texts = {});

// Returns the loud playing level of the run return (its 90th percentile window level).
double dynamics(PedalAnalysis& a, std::span<const float> dry, std::span<const float> returned, int rate);
void noiseAndLow(PedalAnalysis& a, std::span<const float> offsetCheck, int rate, std::optional<double> loud);
void loop(PedalAnalysis& a, std::span<const float> dry, std::span<const float> bypass, int rate,
          std::optional<double> loopDriftDB);
void truth(PedalAnalysis& a, std::span<const float> returned, std::span<const float> truthSet,
           const CapturePassage& passage, int rate);

} // namespace CaptureMeasures

} // namespace RuruvavOzed
