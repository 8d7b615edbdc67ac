#pragma once
// mix-reference.json in the support folder: the analyses of the reference songs and the house
// targets learned from them. The reference set's command writes it; the studio only reads it.

#include "RuruvavOzed/MixReference/HouseTargets.h"
#include "RuruvavOzed/MixReference/ReferenceSongAnalysis.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct MixReferenceDocument {
    int64_t version = 1;
    std::string generated;   // "2025-03-01T09:30:00Z"
    std::string ear;
    double windowSeconds = 0;
    std::vector<ReferenceSongAnalysis> songs;
    HouseTargets house;

    static constexpr const char* fileName = "mix-reference.json";
    static constexpr int64_t currentVersion = 1;
    static constexpr const char* earText = "ear_kernel — BS.1770-4 loudness, Annex 2 true peak, third-octave bands by FFT";

    // Beside the studio's other support files.
    static std::filesystem::path url();

    // None when the file is missing, unreadable or does not decode as a whole.
    static std::optional<MixReferenceDocument> load(const std::filesystem::path& from);
    // Creates the folder, encodes (a number that is not finite fails here, before anything is
    // written) and replaces the file atomically. Throws JSONWriter::Error or a filesystem_error;
    // a failure leaves any earlier file as it was.
    void write(const std::filesystem::path& to) const;

    // The document with the house's role targets learned from its songs when it has none.
    MixReferenceDocument withRoles() const;
    std::optional<ReferenceSongAnalysis> song(const std::string& slug) const;

    nlohmann::json toJSON() const;
    static MixReferenceDocument fromJSON(const nlohmann::json& value);
    bool operator==(const MixReferenceDocument&) const = default;
};

} // namespace RuruvavOzed
