#pragma once
// The readings kept for one reference song: its stems, role groups, prints, the masking between
// its groups and the section fit of its mix print. Plain values with equality and JSON.

#include "RuruvavOzed/MixAnalysis/Hearing.h"
#include "RuruvavOzed/MixAnalysis/MixSection.h"
#include "RuruvavOzed/MixReference/StemRole.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct StemReading {
    std::string name;   // ReferenceStem::name
    std::string file;
    StemRole role;      // never `whole` in readings the analysis makes
    Hearing hearing;    // alone, at its own rate, without a grid

    nlohmann::json toJSON() const;
    static StemReading fromJSON(const nlohmann::json& value);
    bool operator==(const StemReading&) const = default;
};

struct GroupReading {
    StemRole role;
    int64_t count = 0;  // stems summed
    Hearing hearing;    // on the song's window grid, stored without bars

    nlohmann::json toJSON() const;
    static GroupReading fromJSON(const nlohmann::json& value);
    bool operator==(const GroupReading&) const = default;
};

struct PrintReading {
    std::string file;
    int64_t revision = 0;
    bool old = false;
    bool limited = false;
    bool instrumental = false;
    Hearing hearing;

    nlohmann::json toJSON() const;
    static PrintReading fromJSON(const nlohmann::json& value);
    bool operator==(const PrintReading&) const = default;
};

struct MaskingReading {
    StemRole a;                  // masked
    StemRole b;                  // masking
    std::vector<Masking> bands;  // at most 8, as MixAnalysis::masking orders them

    nlohmann::json toJSON() const;
    static MaskingReading fromJSON(const nlohmann::json& value);
    bool operator==(const MaskingReading&) const = default;
};

// How the mix print rides the groups in one section, relative to the whole song, in dB.
struct SectionReading {
    MixSection section;
    double startSeconds = 0;
    double endSeconds = 0;
    std::optional<double> vocalOverDrumsDB;
    std::optional<double> guitarOverDrumsDB;
    std::optional<double> drumsDB;
    double fit = 0;

    nlohmann::json toJSON() const;
    static SectionReading fromJSON(const nlohmann::json& value);
    bool operator==(const SectionReading&) const = default;
};

} // namespace RuruvavOzed
