#pragma once
// A track's EQ is not a processor of its own: it is the EQ slot (a slot holding the N-band EQ unit)
// on the board the track plays through. These read the EQ from a board and write it into one.

#include "RuruvavOzed/Boards/Board.h"
#include "RuruvavOzed/Boards/EQShape.h"

#include <QUuid>

#include <optional>
#include <string>

namespace RuruvavOzed::BoardEQ {

// The last slot holding the EQ unit, or none. A board with several EQ slots is edited through its
// last one only.
std::optional<BoardSlot> eqSlot(const Board& board);

// A copy of the board with its EQ set: the last EQ slot takes the shape's values and `on` (keeping
// its pedal, name and place), or is removed when there is no shape; a board without an EQ slot gets
// one at its end (with `pedal` and `name`) when there is a shape. Other slots are never touched.
Board settingEQ(const Board& board, const std::optional<EQShape>& shape, bool on, const QUuid& pedal,
                const std::string& name);

} // namespace RuruvavOzed::BoardEQ
