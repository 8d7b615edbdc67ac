#pragma once
// A night of a sitting on disk: "sitting.json" in the night folder, with the chain and
// calibration the night used, the guitar pass, and one card per pedal captured.

#include "RuruvavOzed/Capture/CaptureState.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuruvavOzed {

struct SittingRecord {
    static constexpr std::string_view fileName = "sitting.json";

    struct Card {
        int number = 0;
        std::string name;
        std::string pedalID;   // the pedal's capture folder in the library: always a bare name
        bool fitted = false;
        std::optional<double> fitError;
        std::optional<std::string> flag;

        bool operator==(const Card&) const = default;
    };

    int version = 1;
    std::string id;
    std::string startedAt;
    CaptureChain chain;
    std::optional<CaptureCalibrationRecord> calibration;
    std::string passage;
    std::optional<std::string> passFile;
    std::optional<double> passPeakDBFS;
    std::optional<std::string> passFlag;
    std::vector<Card> cards;   // one per number, by number

    SittingRecord() = default;
    SittingRecord(std::string id, std::string startedAt, CaptureChain chain, std::string passage);

    // The record in the folder's sitting.json; none when it is missing, unreadable or not a record.
    static std::optional<SittingRecord> load(const std::filesystem::path& folder);
    // Creates the folder with its parents and replaces its sitting.json atomically. Throws.
    void save(const std::filesystem::path& folder) const;

    bool operator==(const SittingRecord&) const = default;
};

// A card whose pedal id is not a bare name would lead out of the library: decoding leaves it out.
void to_json(nlohmann::json& j, const SittingRecord::Card& card);
void from_json(const nlohmann::json& j, SittingRecord::Card& card);
void to_json(nlohmann::json& j, const SittingRecord& record);
void from_json(const nlohmann::json& j, SittingRecord& record);

} // namespace RuruvavOzed
