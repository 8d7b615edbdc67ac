#pragma once
// Everything learned from one finished song of the reference set.

#include "RuruvavOzed/MixReference/LegDelta.h"
#include "RuruvavOzed/MixReference/ReferenceReadings.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct ReferenceSongAnalysis {
    std::string slug;
    std::string title;
    int64_t sampleRate = 0;
    double seconds = 0;
    std::vector<StemReading> stems;
    std::vector<GroupReading> groups;
    std::optional<Hearing> original;               // all stems summed, without bars
    std::optional<Hearing> originalWithoutVocals;
    std::optional<Hearing> whole;                  // a whole-song file among the stems
    std::vector<PrintReading> mixes;
    std::vector<PrintReading> masters;
    std::vector<MaskingReading> masking;
    std::optional<double> vocalLiftOriginalLU;
    std::optional<double> vocalLiftMasterLU;
    std::vector<LegStep> steps;
    std::optional<std::vector<SectionReading>> sections;
    std::optional<std::string> sectionsNote;

    std::optional<PrintReading> mix() const;      // newest mix that is not old
    std::optional<PrintReading> master() const;   // newest unlimited, non-instrumental master
    std::optional<PrintReading> limited() const;  // newest limited, non-instrumental master
    std::optional<GroupReading> group(StemRole role) const;
    // "Example Song · original −14.2 → mix −13.0 → limited −8.0 LUFS · vocal lift +1.3 → — LU"
    std::string summary() const;

    nlohmann::json toJSON() const;
    static ReferenceSongAnalysis fromJSON(const nlohmann::json& value);
    bool operator==(const ReferenceSongAnalysis&) const = default;
};

} // namespace RuruvavOzed
