#pragma once
// What the studio learned from its reference set: per leg of production and per step between legs
// how the songs spread on every measure, per track role how its stems spread, the level of each
// group over the drums, the vocal lift and the usual rides. The assistant puts a song beside them.

#include "RuruvavOzed/MixReference/Spread.h"
#include "RuruvavOzed/Song/TrackRole.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct RoleTargets {
    std::string role;     // the track role's key, "lead-vocal"
    int64_t count = 0;    // stems heard
    int64_t songs = 0;    // songs with such a stem
    AxisSpreads spreads;
    OptionalSpread overDrumsLU;

    // "crest dB" and the five share labels: the axes of a role comparison.
    static const std::vector<std::string>& axes();

    nlohmann::json toJSON() const;
    static RoleTargets fromJSON(const nlohmann::json& value);
    bool operator==(const RoleTargets&) const = default;
};

struct AxisComparison {
    std::string axis;     // "loudness LUFS", "crest dB", "low share dB", ...
    double value = 0;
    Spread target;
    double deltaDB = 0;   // value minus the target's median
    bool inRange = false; // within the target's inter-quartile band, ends included

    nlohmann::json toJSON() const;
    static AxisComparison fromJSON(const nlohmann::json& value);
    bool operator==(const AxisComparison&) const = default;
};

struct HouseTargets {
    AxisSpreads original, mix, master, limited;
    AxisSpreads originalToMix, mixToMaster, masterToLimited, originalToLimited;
    OptionalSpread vocalLiftOriginalLU;
    OptionalSpread vocalLiftMasterLU;
    std::map<std::string, Spread> overDrumsLU;   // "vocal", "bass", "guitar"
    std::optional<HouseRides> rides;
    std::optional<std::map<std::string, RoleTargets>> roles;

    static constexpr std::array<const char*, 4> legs = {"original", "mix", "master", "limited"};

    // The leg's spreads by its exact name; none for anything else.
    const AxisSpreads* leg(const std::string& name) const;
    std::vector<AxisComparison> compare(const Hearing& hearing, const std::string& leg) const;
    std::optional<RoleTargets> role(TrackRole role) const;
    std::vector<AxisComparison> compare(const Hearing& hearing, TrackRole role) const;
    std::string summary() const;

    nlohmann::json toJSON() const;
    static HouseTargets fromJSON(const nlohmann::json& value);
    bool operator==(const HouseTargets&) const = default;
};

} // namespace RuruvavOzed
