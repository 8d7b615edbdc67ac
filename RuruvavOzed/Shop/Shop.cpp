#include "RuruvavOzed/Shop/Shop.h"

#include "RuruvavOzed/Boards/EQShape.h"

#include <QUuid>

namespace RuruvavOzed::Shop {
namespace {

// Ids derived from names under the studio's own namespace: the same on every machine and build.
QUuid shopID(const char* what) {
    static const QUuid space = QUuid::createUuidV5(QUuid(), QStringLiteral("oxbane-studio.shop"));
    return QUuid::createUuidV5(space, QString::fromUtf8(what));
}

} // namespace

const std::vector<Board>& roleBoards() {
    // Until the shop's catalogue of role boards ships, each role board is the EQ pedal dialled to
    // the role's starting shape: the least a role board has to do.
    static const std::vector<Board> boards = [] {
        std::vector<Board> out;
        for (TrackRole role : TrackRole::allCases()) {
            const auto name = role.boardName();
            const auto shape = EQShape::role(role);
            if (!name || !shape) continue;
            BoardSlot eq;
            eq.pedal = shopID("pedal/EQ");
            eq.name = "EQ";
            eq.component = EffectComponent::eq;
            eq.values = shape->values();
            Board board(*name, {eq});
            board.id = shopID(("role-board/" + *name).c_str());
            out.push_back(board);
        }
        return out;
    }();
    return boards;
}

std::optional<Board> roleBoard(TrackRole role) {
    const auto name = role.boardName();
    if (!name) return std::nullopt;
    for (const Board& board : roleBoards())
        if (board.name == *name) return board;
    return std::nullopt;
}

} // namespace RuruvavOzed::Shop
