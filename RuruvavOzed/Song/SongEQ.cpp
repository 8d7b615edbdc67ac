// A track's EQ, kept in the EQ slot of the song's copy of the track's board.

#include "RuruvavOzed/Song/Song.h"

#include "RuruvavOzed/Song/BoardEQ.h"

namespace RuruvavOzed {

std::optional<std::pair<EQShape, bool>> Song::eq(std::int64_t forTrack) const
{
    const auto trackBoard = board(forTrack);
    if (!trackBoard)
        return std::nullopt;
    const auto slot = BoardEQ::eqSlot(*trackBoard);
    if (!slot)
        return std::nullopt;
    const auto shape = slot->eq();
    if (!shape)
        return std::nullopt;
    return std::make_pair(*shape, slot->on);
}

std::optional<Board> Song::setEQ(const std::optional<EQShape>& shape, bool on, std::int64_t forTrack,
                                 const QUuid& pedal)
{
    if (!track(forTrack))
        return std::nullopt;
    if (const auto current = board(forTrack)) {
        Board changed = BoardEQ::settingEQ(*current, shape, on, pedal, "EQ");
        if (!changed.isPrivate()) {
            // A named board lives in the registry too: every track of the song on it follows, and
            // the caller stores the change back into the registry's board.
            attach(changed, forTrack);
            return changed;
        }
        if (changed.slots_.empty())
            attach(std::nullopt, forTrack);
        else
            attach(changed, forTrack);
        return std::nullopt;
    }
    if (shape) {
        const Board fresh; // a new id, no name, no slots: private to this song
        attach(BoardEQ::settingEQ(fresh, shape, on, pedal, "EQ"), forTrack);
    }
    return std::nullopt;
}

} // namespace RuruvavOzed
