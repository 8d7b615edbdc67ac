#pragma once

#include "RuruvavOzed/Boards/EQShape.h"
#include "RuruvavOzed/Boards/EffectComponent.h"
#include "RuruvavOzed/Boards/ParameterValues.h"

#include <nlohmann/json_fwd.hpp>

#include <QUuid>

#include <optional>
#include <string>

namespace RuruvavOzed {

// One pedal on a board, with the unit's parameter values on this board.
struct BoardSlot {
    QUuid pedal;              // the registered pedal
    std::string name;         // the pedal's name, kept in step by the registry
    EffectComponent component;
    ParameterValues values;
    bool on = true;           // false: bypassed by its footswitch

    // The slot read back as an EQ shape; none unless the slot holds the EQ unit and its values
    // describe the standard layout. An EQ with no values yet is flat.
    std::optional<EQShape> eq() const;
    // Whether the slot changes the sound at all.
    bool sounds() const;

    bool operator==(const BoardSlot&) const = default;
};

void to_json(nlohmann::json& json, const BoardSlot& slot);
void from_json(const nlohmann::json& json, BoardSlot& slot);

} // namespace RuruvavOzed
