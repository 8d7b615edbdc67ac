// The registry's operations on boards.
#include "RuruvavOzed/Boards/EffectsRegistry.h"

#include "PedalKit/Look/PedalLooks.h"

#include <QString>

#include <algorithm>

namespace RuruvavOzed {

// Returns a copy, which stays valid when `boards` later grows or shrinks.
std::optional<Board> EffectsRegistry::board(const QUuid& id) const {
    for (const Board& b : boards)
        if (b.id == id) return b;
    return std::nullopt;
}

std::vector<QUuid> EffectsRegistry::board() const {
    std::vector<QUuid> ids;
    if (const auto index = currentIndex())
        for (const BoardSlot& s : boards[*index].slots_) ids.push_back(s.pedal);
    return ids;
}

// Slots whose pedal is not registered are skipped, so this list can be shorter than the chain and
// its positions need not match slot positions.
std::vector<Pedal> EffectsRegistry::boardPedals() const {
    std::vector<Pedal> found;
    for (const QUuid& id : board())
        if (auto p = pedal(id)) found.push_back(std::move(*p));
    return found;
}

// Keeps the registry's order. Without a current board all pedals are on the shelf.
std::vector<Pedal> EffectsRegistry::shelf() const {
    const std::vector<QUuid> on = board();
    std::vector<Pedal> found;
    for (const Pedal& p : pedals)
        if (std::find(on.begin(), on.end(), p.id) == on.end()) found.push_back(p);
    return found;
}

std::optional<BoardSlot> EffectsRegistry::slot(const QUuid& pedal) const {
    if (const auto index = currentIndex())
        for (const BoardSlot& s : boards[*index].slots_)
            if (s.pedal == pedal) return s;
    return std::nullopt;
}

Board EffectsRegistry::newBoard() {
    // Numbering starts one past the number of boards and only goes up. With "Board 1" and "Board
    // 3", it tries 3, finds it taken and makes "Board 4"; the gap at 2 is not filled. Case is
    // ignored in the comparison.
    size_t n = boards.size() + 1;
    const auto taken = [&](size_t number) {
        const QString name = QStringLiteral("board ") + QString::number(qulonglong(number));
        return std::any_of(boards.begin(), boards.end(),
                           [&](const Board& b) { return QString::fromStdString(b.name).toLower() == name; });
    };
    while (taken(n)) ++n;
    boards.emplace_back("Board " + std::to_string(n), std::vector<BoardSlot>{});
    current = boards.back().id;
    return boards.back();
}

std::optional<Board> EffectsRegistry::duplicateBoard(const QUuid& id, const std::optional<std::string>& name) {
    // The source is a copy, so adding to `boards` below cannot leave it pointing at moved memory.
    // Duplicating "Lead" twice without a name gives "Lead copy" and then "Lead copy 2", and the
    // newest becomes current.
    const auto source = board(id);
    if (!source) return std::nullopt;
    Board copy(uniqueBoardName(name ? *name : source->name + " copy"), source->slots_);
    boards.push_back(copy);
    current = copy.id;
    return copy;
}

void EffectsRegistry::renameBoard(const QUuid& id, const std::string& to) {
    for (Board& b : boards)
        if (b.id == id) {
            // The board's own id is excluded, so changing only the case, "lead" to "Lead", does
            // not turn into "Lead 2".
            b.name = uniqueBoardName(to, id);
            return;
        }
}

void EffectsRegistry::deleteBoard(const QUuid& id) {
    std::erase_if(boards, [&](const Board& b) { return b.id == id; });
    // Moves the selection to the first remaining board so that `current` does not keep a deleted
    // id. Deleting another board leaves the selection alone.
    if (current && *current == id) {
        if (boards.empty()) current.reset();
        else current = boards.front().id;
    }
}

// Takes over only the slots; the stored name stays, so an edited copy cannot bring in a clashing
// name.
void EffectsRegistry::replaceBoard(const Board& replacement) {
    for (Board& b : boards)
        if (b.id == replacement.id) {
            b.slots_ = replacement.slots_;
            return;
        }
}

void EffectsRegistry::selectBoard(const QUuid& id) {
    if (board(id)) current = id;
}

// A board whose id is already here is ignored rather than merged. The adopted one gets a unique
// name but does not become current, and slots from the studio's maker get current names, as load
// does for pedals.
void EffectsRegistry::adopt(const Board& incoming) {
    if (board(incoming.id)) return;
    Board copy = incoming;
    copy.name = uniqueBoardName(copy.name);
    const uint32_t ours = EffectComponent::code("Oxbn");
    for (BoardSlot& s : copy.slots_)
        if (s.component.manufacturer == ours)
            s.name = PedalKit::PedalLooks::currentName(QString::fromStdString(s.name)).toStdString();
    boards.push_back(std::move(copy));
}

void EffectsRegistry::addToBoard(const QUuid& pedalID, const ParameterValues& turned) {
    const auto p = pedal(pedalID);
    if (!p) return;
    const std::vector<QUuid> on = board();
    // This keeps a pedal from being added twice to one board; the lookups by pedal id stop at the
    // first match.
    if (std::find(on.begin(), on.end(), pedalID) != on.end()) return;
    auto index = currentIndex();
    // Without an index there are no boards at all, so the fixed name "Board 1" cannot clash.
    if (!index) {
        boards.emplace_back("Board 1", std::vector<BoardSlot>{});
        current = boards.back().id;
        index = boards.size() - 1;
    }
    // Starts from the pedal's last values and lays `turned` over them: last values 0:5 and 1:3
    // with 1:7 turned give 0:5 and 1:7. The pedal's own last values are not changed.
    ParameterValues values = p->lastValues;
    for (const auto& [address, value] : turned) values[address] = value;
    boards[*index].slots_.push_back(BoardSlot{p->id, p->name, p->component, std::move(values), true});
}

void EffectsRegistry::removeFromBoard(const QUuid& pedalID) {
    if (const auto index = currentIndex())
        std::erase_if(boards[*index].slots_, [&](const BoardSlot& s) { return s.pedal == pedalID; });
}

void EffectsRegistry::moveOnBoardBy(const QUuid& pedalID, int64_t offset) {
    const auto index = currentIndex();
    if (!index) return;
    auto& chain = boards[*index].slots_;
    const auto it = std::find_if(chain.begin(), chain.end(), [&](const BoardSlot& s) { return s.pedal == pedalID; });
    if (it == chain.end()) return;
    const int64_t target = int64_t(it - chain.begin()) + offset;
    // A move past either end does nothing, whereas moveOnBoardTo clamps. In A B C, moving A by 2
    // swaps it with C and gives C B A.
    if (target < 0 || target >= int64_t(chain.size())) return;
    std::swap(*it, chain[size_t(target)]);
}

void EffectsRegistry::moveOnBoardTo(const QUuid& pedalID, int64_t to) {
    const auto index = currentIndex();
    if (!index) return;
    auto& chain = boards[*index].slots_;
    const auto it = std::find_if(chain.begin(), chain.end(), [&](const BoardSlot& s) { return s.pedal == pedalID; });
    if (it == chain.end()) return;
    BoardSlot moving = std::move(*it);
    chain.erase(it);
    // The index counts places after the pedal has been taken out. In A B C D, moving A to 2 leaves
    // B C D and gives B C A D; the largest allowed index puts it at the end.
    const int64_t at = std::clamp<int64_t>(to, 0, int64_t(chain.size()));
    chain.insert(chain.begin() + at, std::move(moving));
}

void EffectsRegistry::setOn(const QUuid& pedalID, bool on) {
    if (const auto index = currentIndex())
        for (BoardSlot& s : boards[*index].slots_)
            if (s.pedal == pedalID) {
                s.on = on;
                return;
            }
}

} // namespace RuruvavOzed
