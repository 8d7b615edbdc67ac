#pragma once

#include "RuruvavOzed/Boards/ParameterValues.h"

#include <nlohmann/json_fwd.hpp>

#include <QUuid>

#include <string>

namespace RuruvavOzed {

// A named set of parameter values saved on a pedal.
struct PedalPreset {
    QUuid id = QUuid::createUuid();
    std::string name;
    ParameterValues values;

    PedalPreset() = default;
    PedalPreset(std::string name, ParameterValues values)
        : name(std::move(name)), values(std::move(values)) {}

    bool operator==(const PedalPreset&) const = default;
};

void to_json(nlohmann::json& json, const PedalPreset& preset);
void from_json(const nlohmann::json& json, PedalPreset& preset);

// A values map: an object from address text to number.
nlohmann::json valuesJSON(const ParameterValues& values);
ParameterValues valuesFromJSON(const nlohmann::json& json);

} // namespace RuruvavOzed
