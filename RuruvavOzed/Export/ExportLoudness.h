#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace RuruvavOzed {

/// The loudness reading of one export package.
struct ExportLoudness {
    std::optional<double> integratedLUFS;  ///< absent when nothing passed the gates
    std::optional<double> truePeakDBTP;    ///< absent when the audio is all zero
    std::string source;                    ///< "Reference mix.wav" or "Sum of 3 tracks at unity"
    std::optional<std::string> preset;     ///< the package's preset from its song.json

    bool isMix() const { return preset && *preset == "mix"; }
    bool operator==(const ExportLoudness&) const = default;

    /// Keys integratedLUFS, truePeakDBTP, source, preset in that order; absent values left out.
    nlohmann::ordered_json toJSON() const;
    /// "source" is required, the rest may be missing; throws nlohmann::json::exception otherwise.
    static ExportLoudness fromJSON(const nlohmann::json& value);
};

} // namespace RuruvavOzed
