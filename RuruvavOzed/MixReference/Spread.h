#pragma once
// How one measure spreads over the songs of a reference set, per hearing axis and per leg delta,
// and the usual rides learned from the songs' section readings.

#include "RuruvavOzed/MixAnalysis/Hearing.h"
#include "RuruvavOzed/MixReference/LegDelta.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct Spread {
    double median = 0;
    double low = 0;    // 25th percentile
    double high = 0;   // 75th percentile
    double min = 0;
    double max = 0;
    int64_t n = 0;

    // The summary of the finite values; none when there is none.
    static std::optional<Spread> of(const std::vector<double>& values);
    bool contains(double x) const { return low <= x && x <= high; }

    nlohmann::json toJSON() const;
    static Spread fromJSON(const nlohmann::json& value);
    bool operator==(const Spread&) const = default;
};

using OptionalSpread = std::optional<Spread>;

struct AxisSpreads {
    OptionalSpread loudness;
    OptionalSpread range;
    OptionalSpread truePeak;
    OptionalSpread crest;
    OptionalSpread width;
    OptionalSpread correlation;
    std::vector<OptionalSpread> fiveShare = std::vector<OptionalSpread>(5);
    std::vector<OptionalSpread> curve = std::vector<OptionalSpread>(28);

    // Entries missing from a short list read as absent.
    static AxisSpreads ofHearings(const std::vector<Hearing>& hearings);
    static AxisSpreads ofDeltas(const std::vector<LegDelta>& deltas);

    nlohmann::json toJSON() const;
    static AxisSpreads fromJSON(const nlohmann::json& value);
    bool operator==(const AxisSpreads&) const = default;
};

struct HouseRides {
    OptionalSpread vocalChorusDB;
    OptionalSpread vocalLastChorusDB;
    OptionalSpread guitarVerseDB;
    OptionalSpread soloDB;
    OptionalSpread lastSectionDB;
    int64_t songs = 0;

    // "vocal +2.5 dB in the choruses (+3.0 in the last) · guitars −4.0 under the verse vocal · ..."
    std::string summary() const;

    nlohmann::json toJSON() const;
    static HouseRides fromJSON(const nlohmann::json& value);
    bool operator==(const HouseRides&) const = default;
};

// Optional spreads in JSON: left out when absent, read as absent when missing or null.
void putSpread(nlohmann::json& object, const char* key, const OptionalSpread& spread);
OptionalSpread optionalSpread(const nlohmann::json& object, const char* key);

} // namespace RuruvavOzed
