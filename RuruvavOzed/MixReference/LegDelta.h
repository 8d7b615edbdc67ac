#pragma once
// What one step of production (original → mix → master → limited) did to the sound: the later
// hearing minus the earlier one, measure by measure.

#include "RuruvavOzed/MixAnalysis/Hearing.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct LegDelta {
    std::optional<double> loudnessLU;
    double rangeLU = 0;
    std::optional<double> truePeakDB;
    double crestDB = 0;
    double widthDB = 0;
    double correlation = 0;
    OptionalDBList fiveShareDB;
    OptionalDBList curveDB;

    static LegDelta between(const Hearing& earlier, const Hearing& later);

    nlohmann::json toJSON() const;
    static LegDelta fromJSON(const nlohmann::json& value);
    bool operator==(const LegDelta&) const = default;
};

struct LegStep {
    std::string from;   // "original", "mix" or "master"
    std::string to;     // "mix", "master" or "limited"
    LegDelta delta;

    // Steps between the legs present, in the order original, mix, master, limited; a missing leg
    // is bridged, and with more than two legs an extra step from original to limited comes last.
    static std::vector<LegStep> chain(const std::vector<std::pair<std::string, const Hearing*>>& legs);

    nlohmann::json toJSON() const;
    static LegStep fromJSON(const nlohmann::json& value);
    bool operator==(const LegStep&) const = default;
};

} // namespace RuruvavOzed
