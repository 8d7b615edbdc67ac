#pragma once

#include "RuruvavOzed/Boards/PedalDesign.h"
#include "RuruvavOzed/Boards/PedalOrigin.h"
#include "RuruvavOzed/Shop/ShopBoard.h"
#include "RuruvavOzed/Shop/ShopPedal.h"
#include "RuruvavOzed/Song/TrackRole.h"

#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace RuruvavOzed {

// The shop's ready-made content: its pedals, boards and bundles.
namespace Shop {

// The designs that play as the studio's own, then the seventeen built-in pedals, then the
// separately installed catalogue's pedals not already listed (here only when installed).
std::vector<ShopPedal> pedals(const std::vector<PedalDesign>& designs,
                              const std::unordered_set<EffectComponent>& installed);

struct Group {
    PedalKind kind;
    std::vector<ShopPedal> pedals;
    bool operator==(const Group&) const = default;
};
// The pedals matching every search word (in "name line kind-title own"), by kind in kind order;
// within a kind the pedals that are here first, then by name.
std::vector<Group> groups(const std::vector<ShopPedal>& pedals, const std::string& search);

// What the pedal page says of a design: its note trimmed, a leading "Working name." dropped, up to
// (not including) its first full stop; the whole note when it has none.
std::string firstSentence(const std::string& note);
// Whether a design counts as the studio's own: false without voices or when its one voice was
// fitted to a capture (a reference of the hardware), true otherwise.
bool isOurs(const PedalDesign& design);
// Where a shop pedal comes from: the separately installed catalogue's pedals by name, the studio's
// own built-in pedals, its fitted designs (builtIn when ours, else reference); catalog otherwise.
PedalOrigin origin(const ShopPedal& pedal);

// The genre boards in shop order.
const std::vector<ShopBoard>& boards();

// The role boards in shop order, one per role board name ("Vocal", "Backing Vocals", "Kick"...):
// the role's EQ at the head, then the dynamics, then the colour.
const std::vector<ShopBoard>& roleBoards();

// The role board whose name equals the role's board name; none for a role without one.
std::optional<ShopBoard> roleBoard(TrackRole role);

// The bundles in shop order.
const std::vector<ShopBundle>& bundles();

} // namespace Shop
} // namespace RuruvavOzed
