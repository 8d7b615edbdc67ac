/*
 * Finds the last EQ slot in a board's chain and returns either a copy of it or a changed copy of
 * the board. Both public functions use the same search, so they agree on the slot, and the board
 * passed in stays as it was.
 */
#include "RuruvavOzed/Song/BoardEQ.h"

#include <algorithm>

namespace RuruvavOzed::BoardEQ {

namespace {

std::vector<BoardSlot>::const_iterator lastEQ(const std::vector<BoardSlot>& chain)
{
    // base() points one past the element found: for an EQ at index 1 it stands at 2, and prev
    // steps back to 1.
    const auto found = std::find_if(chain.rbegin(), chain.rend(),
                                    [](const BoardSlot& slot) { return slot.component == EffectComponent::eq; });
    return found == chain.rend() ? chain.end() : std::prev(found.base());
}

} // namespace

std::optional<BoardSlot> eqSlot(const Board& board)
{
    const auto found = lastEQ(board.slots_);
    if (found == board.slots_.end())
        return std::nullopt;
    return *found;
}

Board settingEQ(const Board& board, const std::optional<EQShape>& shape, bool on, const QUuid& pedal,
                const std::string& name)
{
    Board changed = board;
    const auto found = lastEQ(board.slots_);
    if (found != board.slots_.end()) {
        // The iterator belongs to board, so only its index can be used on the copy.
        const auto index = static_cast<std::size_t>(found - board.slots_.begin());
        if (shape) {
            changed.slots_[index].values = shape->values();
            changed.slots_[index].on = on;
        } else {
            changed.slots_.erase(changed.slots_.begin() + static_cast<std::ptrdiff_t>(index));
        }
    } else if (shape) {
        BoardSlot slot;
        slot.pedal = pedal;
        slot.name = name;
        slot.component = EffectComponent::eq;
        slot.values = shape->values();
        slot.on = on;
        changed.slots_.push_back(std::move(slot));
    }
    return changed;
}

} // namespace RuruvavOzed::BoardEQ
