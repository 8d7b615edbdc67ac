#pragma once
// How a mix engineer rode the role groups of one reference song: the print is lined up with the
// stems in time and polarity, then the gains with which the groups best add up to the print are
// solved by least squares over the whole song and per section. Pure functions; never throw.

#include "RuruvavOzed/MixAnalysis/MixSection.h"
#include "RuruvavOzed/MixReference/ReferenceReadings.h"
#include "RuruvavOzed/MixReference/StemRole.h"
#include "RuruvavOzed/MixReference/StemSum.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed::SectionFit {

struct Result {
    std::optional<std::vector<SectionReading>> sections;
    std::optional<std::string> note;   // why there are no readings

    bool operator==(const Result&) const = default;
};

struct Lag {
    double seconds = 0;   // positive: the second signal is late
    double score = 0;     // its correlation
};

struct FineLag {
    int64_t samples = 0;  // b[j + samples] matches a[j]
    bool flip = false;    // ... with inverted polarity
};

Result measure(const std::vector<MixSection>& sections, double windowSeconds, int stemsRate,
               const std::map<StemRole, MixReferenceAnalysis::Sum>& groups, const std::vector<float>& mix, int mixRate);

// RMS per 10 ms block.
std::vector<double> envelope(const std::vector<float>& samples, int rate);
// The coarse lag of `b` against `a` within ±20 s; none for fewer than 4101 values.
std::optional<Lag> bestLag(const std::vector<double>& a, const std::vector<double>& b);
// The sample lag within ±(10 ms + 8 samples) and the polarity, from the loudest 4 s of `a`.
FineLag fineLag(const std::vector<float>& a, const std::vector<float>& b, int rate);

} // namespace RuruvavOzed::SectionFit
