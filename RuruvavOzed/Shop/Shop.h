#pragma once

#include "RuruvavOzed/Boards/Board.h"
#include "RuruvavOzed/Song/TrackRole.h"

#include <optional>
#include <vector>

namespace RuruvavOzed {

// The shop's ready-made content that the core asks for.
namespace Shop {

// The role boards, one per role board name ("Vocal", "Backing Vocals", "Kick"...). Their ids are
// fixed so that a board taken from the shop is recognised again.
const std::vector<Board>& roleBoards();

// The role board whose name equals the role's board name; none for a role without one.
std::optional<Board> roleBoard(TrackRole role);

} // namespace Shop
} // namespace RuruvavOzed
