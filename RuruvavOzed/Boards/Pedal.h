#pragma once

#include "PedalKit/Look/PedalLook.h"
#include "RuruvavOzed/Boards/EffectComponent.h"
#include "RuruvavOzed/Boards/ParameterValues.h"
#include "RuruvavOzed/Boards/PedalCapture.h"
#include "RuruvavOzed/Boards/PedalKind.h"
#include "RuruvavOzed/Boards/PedalPreset.h"

#include <nlohmann/json_fwd.hpp>

#include <QUuid>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

// A registered effect: an installed unit, one of the studio's own pedals or a captured hardware
// pedal, with how it is painted, the knobs on its face, its presets and its last values.
struct Pedal {
    static constexpr size_t maxKnobs = 6;

    QUuid id = QUuid::createUuid();
    std::string name;            // unique among the registry's pedals
    EffectComponent component;
    std::string componentName;   // the unit's own display name
    std::string paint;
    std::vector<uint64_t> knobs;             // parameter addresses shown on the face
    std::vector<PedalPreset> presets;
    ParameterValues lastValues;              // what was last dialled on this pedal
    std::optional<PedalCapture> capture;     // captured hardware pedals only
    std::optional<PedalKind> kind;
    std::optional<PedalKit::PedalLook> look;

    Pedal() = default;
    Pedal(std::string name, EffectComponent component, std::string componentName, std::string paint)
        : name(std::move(name)), component(component), componentName(std::move(componentName)),
          paint(std::move(paint)) {}

    bool operator==(const Pedal&) const = default;
};

void to_json(nlohmann::json& json, const Pedal& pedal);
void from_json(const nlohmann::json& json, Pedal& pedal);

} // namespace RuruvavOzed
