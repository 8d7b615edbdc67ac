/*
 * Writes a loudness reading to JSON and reads it back, with absent optionals left out as keys.
 */
#include "RuruvavOzed/Export/ExportLoudness.h"

namespace RuruvavOzed {

nlohmann::ordered_json ExportLoudness::toJSON() const {
    // The ordered type keeps keys as inserted; plain nlohmann::json would sort them.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (integratedLUFS)
        out["integratedLUFS"] = *integratedLUFS;
    if (truePeakDBTP)
        out["truePeakDBTP"] = *truePeakDBTP;
    out["source"] = source;
    if (preset)
        out["preset"] = *preset;
    return out;
}

ExportLoudness ExportLoudness::fromJSON(const nlohmann::json& value) {
    ExportLoudness r;
    // Read first because at() throws on a value that is not an object, where find() would just
    // report each key missing.
    r.source = value.at("source").get<std::string>();
    auto optionalNumber = [&](const char* key) -> std::optional<double> {
        auto it = value.find(key);
        // An explicit null counts as absent, but a value of another type, such as text, throws in
        // get.
        if (it == value.end() || it->is_null())
            return std::nullopt;
        return it->get<double>();
    };
    r.integratedLUFS = optionalNumber("integratedLUFS");
    r.truePeakDBTP = optionalNumber("truePeakDBTP");
    if (auto it = value.find("preset"); it != value.end() && !it->is_null())
        r.preset = it->get<std::string>();
    return r;
}

} // namespace RuruvavOzed
