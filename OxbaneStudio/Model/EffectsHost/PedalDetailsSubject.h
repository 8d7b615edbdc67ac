#pragma once
// The pedal whose page is laid over the main window's section area: everything the page shows of
// it, compared whole (the host treats an equal subject as no change). A registered pedal and a
// catalogue pedal that is not registered yet are described alike; the page is keyed by `key`.

#include "PedalKit/Look/PedalLook.h"
#include "RuruvavOzed/Boards/EffectComponent.h"
#include "RuruvavOzed/Boards/ParameterValues.h"
#include "RuruvavOzed/Boards/Pedal.h"
#include "RuruvavOzed/Boards/PedalKind.h"
#include "RuruvavOzed/Boards/PedalOrigin.h"

#include <optional>
#include <string>

namespace OxbaneStudio {

struct PedalDetailsSubject {
    std::string key;     // the look id of the pedal's name; a page with another key is built fresh
    std::string name;
    RuruvavOzed::PedalKind kind;
    std::string maker;
    std::string line;    // the one line under the name
    std::string own;     // what the pedal has of its own; may be empty
    PedalKit::PedalLook look;
    // Absent when the pedal has no playable component (a capture without a model of its own, a
    // catalogue pedal without a unit).
    std::optional<RuruvavOzed::EffectComponent> component;
    std::optional<RuruvavOzed::Pedal> pedal;  // absent for a catalogue pedal that is not registered
    RuruvavOzed::PedalOrigin origin = RuruvavOzed::PedalOrigin::catalog;
    RuruvavOzed::ParameterValues values;      // knob values by parameter address as decimal text
    std::string paint;
    bool operator==(const PedalDetailsSubject&) const = default;
};

} // namespace OxbaneStudio
