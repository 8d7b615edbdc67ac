#pragma once
// The pedal whose page is laid over the main window's section area: everything the page shows of
// it, compared whole (a page whose subject changed in any field is built fresh).

#include "PedalKit/Look/PedalLook.h"
#include "RuruvavOzed/Boards/EffectComponent.h"
#include "RuruvavOzed/Boards/ParameterValues.h"
#include "RuruvavOzed/Boards/PedalKind.h"
#include "RuruvavOzed/Boards/PedalOrigin.h"

#include <QUuid>

#include <optional>
#include <string>

namespace OxbaneStudio {

struct PedalDetailsSubject {
    std::string key;                   // a page with another key is built fresh
    std::string name;
    RuruvavOzed::PedalKind kind;
    std::string maker;
    std::string line;                  // the one-line description under the name
    bool own = false;                  // the user has it among their pedals
    std::optional<PedalKit::PedalLook> look;
    RuruvavOzed::EffectComponent component;
    std::optional<QUuid> pedal;        // the registered pedal, when it is one
    RuruvavOzed::PedalOrigin origin = RuruvavOzed::PedalOrigin::catalog;
    RuruvavOzed::ParameterValues values;
    std::string paint;
    bool operator==(const PedalDetailsSubject&) const = default;
};

} // namespace OxbaneStudio
