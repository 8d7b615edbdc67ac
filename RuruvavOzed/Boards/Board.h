#pragma once

#include "RuruvavOzed/Boards/BoardSlot.h"

#include <nlohmann/json_fwd.hpp>

#include <QUuid>

#include <string>
#include <vector>

namespace RuruvavOzed {

// An FX board: an ordered chain of pedals in signal order.
struct Board {
    QUuid id = QUuid::createUuid();
    std::string name;             // empty for a track's private board
    // Named with a trailing underscore: Qt claims the word `slots` as a macro in every file that
    // includes it. The JSON key is "slots".
    std::vector<BoardSlot> slots_;

    Board() = default;
    Board(std::string name, std::vector<BoardSlot> chain) : name(std::move(name)), slots_(std::move(chain)) {}

    bool isPrivate() const { return name.empty(); }
    // The slots that change the sound, in board order.
    std::vector<BoardSlot> sounding() const;
    // The tag printed takes carry in their file names: the first two sounding pedals' names,
    // lower-cased, punctuation made "-" ("warm-drive-eq-2"); empty when nothing sounds.
    std::string fileTag() const;

    bool operator==(const Board&) const = default;
};

void to_json(nlohmann::json& json, const Board& board);
void from_json(const nlohmann::json& json, Board& board);

} // namespace RuruvavOzed
