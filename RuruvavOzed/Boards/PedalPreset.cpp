/*
 * Converts saved presets and their parameter values to and from JSON. The preset functions hand
 * the values map to the two values functions, which refuse anything but an object of numbers with
 * a DecodingError.
 */
#include "RuruvavOzed/Boards/PedalPreset.h"

#include "RuruvavOzed/Song/JSONFields.h"

namespace RuruvavOzed {

nlohmann::json valuesJSON(const ParameterValues& values) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [address, value] : values) object[address] = JSONFields::floatValue(value);
    return object;
}

ParameterValues valuesFromJSON(const nlohmann::json& json) {
    if (!json.is_object()) throw JSONFields::DecodingError("parameter values are an object");
    ParameterValues values;
    for (const auto& [address, value] : json.items()) {
        if (!value.is_number()) throw JSONFields::DecodingError("parameter " + address + " is not a number");
        // Whole numbers are accepted too; the value is narrowed from double to float.
        values[address] = float(value.get<double>());
    }
    return values;
}

void to_json(nlohmann::json& json, const PedalPreset& preset) {
    json = nlohmann::json{
        {"id", JSONFields::uuidText(preset.id)}, {"name", preset.name}, {"values", valuesJSON(preset.values)}};
}

void from_json(const nlohmann::json& json, PedalPreset& preset) {
    preset.id = JSONFields::uuid(json, "id");
    preset.name = JSONFields::text(json, "name");
    // The id and name are already set by now, so a throw over the values leaves the preset half
    // filled.
    preset.values = valuesFromJSON(JSONFields::required(json, "values"));
}

} // namespace RuruvavOzed
