#include "RuruvavOzed/Shop/Shop.h"

#include "RuruvavOzed/Boards/EQShape.h"

namespace RuruvavOzed::Shop {
namespace {

ShopBoard::Slot builtIn(SpacePedal pedal) { return {ShopRef::builtIn(pedal), SpacePedals::name(pedal), {}}; }

// The pedals that follow a role's EQ: its dynamics, then its colour.
std::vector<SpacePedal> chainAfterEQ(const TrackRole& role) {
    using P = SpacePedal;
    switch (TrackRole::Value(role)) {
    case TrackRole::leadVocal: return {P::compressor, P::deesser, P::plate};
    case TrackRole::backingVocal: return {P::compressor, P::deesser};
    case TrackRole::kick: return {P::transient, P::compressor};
    case TrackRole::snare: return {P::transient, P::compressor};
    case TrackRole::hiHat: return {P::transient};
    case TrackRole::toms: return {P::gate, P::compressor};
    case TrackRole::overheads: return {P::compressor};
    case TrackRole::bass: return {P::compressor, P::tape};
    case TrackRole::acoustic: return {P::compressor};
    default: return {};
    }
}

std::string lineFor(const std::string& name) {
    return "The house's " + name + " board: its EQ first, then the dynamics and the colour.";
}

} // namespace

const std::vector<ShopBoard>& roleBoards() {
    static const std::vector<ShopBoard> boards = [] {
        std::vector<ShopBoard> out;
        for (TrackRole role : TrackRole::allCases()) {
            const auto name = role.boardName();
            const auto shape = EQShape::role(role);
            if (!name || !shape) continue;
            ShopBoard board{*name, "Role", lineFor(*name), {{ShopRef::equaliser(), "EQ", shape->values()}}};
            for (SpacePedal pedal : chainAfterEQ(role)) board.slots_.push_back(builtIn(pedal));
            out.push_back(std::move(board));
        }
        return out;
    }();
    return boards;
}

std::optional<ShopBoard> roleBoard(TrackRole role) {
    const auto name = role.boardName();
    if (!name) return std::nullopt;
    for (const ShopBoard& board : roleBoards())
        if (board.name == *name) return board;
    return std::nullopt;
}

} // namespace RuruvavOzed::Shop
