/*
 * Turns a pedal kind into its stored word and its shown title, and reads the word back, also for
 * JSON. Both text tables are indexed by the enum value, and reading back compares against the same
 * words that writing uses.
 */
#include "RuruvavOzed/Boards/PedalKind.h"

#include "RuruvavOzed/Song/JSONFields.h"

namespace RuruvavOzed {
namespace {
// In the order of PedalKind::Value: reverb has value 3 and so reads the fourth entry. Moving a
// word changes what stored kinds decode to.
const char* const kRaw[] = {"fuzz", "drive", "delay", "reverb", "modulation", "dynamics", "filter", "pitch", "other"};
const char* const kTitles[] = {"Fuzz",     "Drive",  "Delay", "Reverb",       "Modulation",
                               "Dynamics", "Filter", "Pitch", "Other makers'"};
} // namespace

const std::array<PedalKind, 9>& PedalKind::allCases() {
    static const std::array<PedalKind, 9> all{fuzz, drive, delay, reverb, modulation, dynamics, filter, pitch, other};
    return all;
}

std::string PedalKind::rawValue() const { return kRaw[value_]; }
std::string PedalKind::title() const { return kTitles[value_]; }

// An exact match, case included: "fuzz" is found, "Fuzz" gives none.
std::optional<PedalKind> PedalKind::fromRawValue(const std::string& text) {
    for (PedalKind kind : allCases())
        if (kind.rawValue() == text) return kind;
    return std::nullopt;
}

void to_json(nlohmann::json& json, const PedalKind& kind) { json = kind.rawValue(); }

void from_json(const nlohmann::json& json, PedalKind& kind) {
    if (!json.is_string()) throw JSONFields::DecodingError("a pedal kind is text");
    const auto decoded = PedalKind::fromRawValue(json.get<std::string>());
    if (!decoded) throw JSONFields::DecodingError("unknown pedal kind " + json.get<std::string>());
    kind = *decoded;
}

} // namespace RuruvavOzed
