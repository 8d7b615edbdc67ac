#pragma once

#include "RuruvavOzed/Shop/ShopBoard.h"
#include "RuruvavOzed/Song/TrackRole.h"

#include <optional>
#include <vector>

namespace RuruvavOzed {

// The shop's ready-made content that the core asks for.
namespace Shop {

// The role boards in shop order, one per role board name ("Vocal", "Backing Vocals", "Kick"...):
// the role's EQ at the head, then the dynamics, then the colour.
const std::vector<ShopBoard>& roleBoards();

// The role board whose name equals the role's board name; none for a role without one.
std::optional<ShopBoard> roleBoard(TrackRole role);

} // namespace Shop
} // namespace RuruvavOzed
