/*
 * Picks out the sounding slots of a board, builds a file-name tag from their names and converts
 * the board to and from JSON. Both the list and the tag follow board order and ask each slot
 * whether it sounds.
 */
#include "RuruvavOzed/Boards/Board.h"

#include "RuruvavOzed/Song/JSONFields.h"

#include <QString>
#include <QStringList>

namespace RuruvavOzed {
namespace {

std::string tagOf(const std::string& name) {
    std::u32string scalars = QString::fromStdString(name).toLower().toStdU32String();
    // Whole code points are tested, so a letter outside the 16-bit range is not split. "Warm
    // Drive!" becomes "warm--drive-", and skipping the empty pieces leaves "warm-drive".
    for (char32_t& c : scalars)
        if (!QChar::isLetterOrNumber(c)) c = U'-';
    const QStringList pieces = QString::fromStdU32String(scalars).split(u'-', Qt::SkipEmptyParts);
    const std::string tag = pieces.join(u'-').toStdString();
    // A name without letters or digits still gives a tag, so fileTag() is empty only when nothing
    // sounds.
    return tag.empty() ? "track" : tag;
}

} // namespace

std::vector<BoardSlot> Board::sounding() const {
    std::vector<BoardSlot> out;
    for (const BoardSlot& slot : slots_)
        if (slot.sounds()) out.push_back(slot);
    return out;
}

std::string Board::fileTag() const {
    std::string tag;
    int taken = 0;
    for (const BoardSlot& slot : slots_) {
        if (!slot.sounds()) continue;
        if (!tag.empty()) tag += '-';
        tag += tagOf(slot.name);
        if (++taken == 2) break;
    }
    return tag;
}

void to_json(nlohmann::json& json, const Board& board) {
    json = nlohmann::json{{"id", JSONFields::uuidText(board.id)}, {"name", board.name}, {"slots", board.slots_}};
}

void from_json(const nlohmann::json& json, Board& board) {
    board.id = JSONFields::uuid(json, "id");
    board.name = JSONFields::text(json, "name");
    const auto& list = JSONFields::required(json, "slots");
    if (!list.is_array()) throw JSONFields::DecodingError("\"slots\" is not a list");
    board.slots_.clear();
    for (const auto& slot : list) board.slots_.push_back(slot.get<BoardSlot>());
}

} // namespace RuruvavOzed
