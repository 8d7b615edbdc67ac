#pragma once
// A playable model pedal made of fitted profiles: each profile is a voice, the voice knob sweeps
// between neighbours, and a few knobs offset the model around its fitted values. Stored as
// design.json in the captured pedal's folder, beside profile.json.

#include "RuruvavOzed/Capture/CaptureFolder.h"
#include "RuruvavOzed/Fitting/PedalProfile.h"
#include "RuruvavOzed/Fitting/PedalTurn.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct PedalDesign {
    static constexpr const char* fileName = "design.json";

    int version = 1;
    std::string id;
    std::string name;
    std::vector<PedalProfile> voices;
    std::string note;
    std::optional<std::string> kind;   // "drive" marks a drive pedal
    std::string createdAt = now();     // ISO 8601, UTC, to the second

    // The current time as createdAt holds it: "2024-05-01T18:30:00Z".
    static std::string now();

    PedalDesign() = default;
    // Version 1, no kind, made now.
    PedalDesign(std::string id, std::string name, std::vector<PedalProfile> voices, std::string note);

    // The voices levelled against a reference profile.
    static PedalDesign blend(std::string id, std::string name, std::vector<PedalProfile> voices,
                             const PedalProfile& reference, std::string note);

    // None when design.json is missing or does not decode.
    static std::optional<PedalDesign> load(const CaptureFolder& folder);
    // Atomic; throws PedalProfileError on failure.
    void save(const CaptureFolder& folder) const;
    std::string encode() const;

    // The profile at a voice position (0 = first voice), blending neighbours.
    PedalProfile voice(double at) const;

    bool operator==(const PedalDesign&) const = default;
};

enum class PedalKnob : uint64_t { fuzz = 0, tone = 1, volume = 2, voice = 3, sputter = 4, octave = 5, gate = 6 };

namespace PedalKnobs {
inline constexpr size_t count = 7;
std::string title(PedalKnob knob);
std::string identifier(PedalKnob knob);
std::string name(PedalKnob knob, const PedalDesign& design);
std::vector<PedalKnob> shown(const PedalDesign& design);
struct Setting {
    PedalProfile profile;
    PedalTurn turn;
};
// Knob positions indexed by the knob's raw value, 0 to 10 (5 leaves the fitted value).
Setting setting(const PedalDesign& design, const std::vector<float>& positions);
} // namespace PedalKnobs

void to_json(nlohmann::json& json, const PedalDesign& design);
void from_json(const nlohmann::json& json, PedalDesign& design);

} // namespace RuruvavOzed
