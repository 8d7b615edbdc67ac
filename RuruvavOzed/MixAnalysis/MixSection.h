#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace RuruvavOzed {

// One section of a song found from its bars by MixAnalysis::sections.
struct MixSection {
    std::string kind;   // "intro", "verse", "chorus", "bridge", "solo", "outro" or "whole"
    std::string name;   // the kind, numbered ("verse 2") when the kind occurs more than once
    int64_t first = 1;  // 1-based, inclusive
    int64_t last = 1;   // inclusive
    std::optional<double> loudnessDBFS;
    int64_t energyRank = 1; // 1 for the loudest section
    bool vocal = false;     // the lead vocal sounds in at least 40 % of its active bars
    bool solo = false;      // the solo instrument sounds in at least 50 % of its active bars

    int64_t bars() const { return last - first + 1; }
    bool contains(int64_t bar) const { return first <= bar && bar <= last; }
    std::string barsText() const; // "bar 3", "bars 9–16"

    nlohmann::json toJSON() const;
    static MixSection fromJSON(const nlohmann::json& value);
    bool operator==(const MixSection&) const = default;
};

} // namespace RuruvavOzed
