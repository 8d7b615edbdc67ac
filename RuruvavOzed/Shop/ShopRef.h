#pragma once

#include "RuruvavOzed/Boards/EffectComponent.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

#include <string>

namespace RuruvavOzed {

// What a shop slot or bundle entry stands for: one of the studio's built-in pedals, a fitted
// design of the pedal library (by id), or the EQ pedal.
struct ShopRef {
    enum class Kind { effect, design, eq };

    Kind kind = Kind::eq;
    SpacePedal effect = SpacePedal::tape;   // for `effect`
    std::string design;                      // for `design`: the design's id

    static ShopRef builtIn(SpacePedal pedal) { return {Kind::effect, pedal, {}}; }
    static ShopRef fitted(std::string id) { return {Kind::design, SpacePedal::tape, std::move(id)}; }
    static ShopRef equaliser() { return {}; }

    bool isEffect() const { return kind == Kind::effect; }
    // The component the reference plays: the built-in's, the design's, or the EQ's.
    EffectComponent component() const;
    // The built-in pedal's paint name; empty for a design or the EQ.
    std::string paint() const;

    bool operator==(const ShopRef& other) const;
};

} // namespace RuruvavOzed
