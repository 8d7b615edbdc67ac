#pragma once

#include "RuruvavOzed/Boards/EffectComponent.h"
#include "RuruvavOzed/Boards/PedalKind.h"

#include <optional>
#include <string>

namespace RuruvavOzed {

// A pedal the shop offers, known by its name.
struct ShopPedal {
    enum class Status { here, coming };

    std::string name;
    PedalKind kind;
    std::string line;   // one line on what it is
    // A built-in pedal's sentence on what it does of its own, a design's knob names joined by
    // " · ", empty for a pedal of the separately installed catalogue.
    std::string own;
    std::optional<EffectComponent> component;
    std::string paint;
    Status status = Status::here;

    bool operator==(const ShopPedal&) const = default;
};

} // namespace RuruvavOzed
