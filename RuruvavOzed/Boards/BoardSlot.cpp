/*
 * Decides whether a slot alters the sound, reads its values back as an EQ shape, and stores the
 * slot as JSON. Board keeps only the slots that sound, so a slot judged silent here gets no unit
 * in a BoardChain.
 */
#include "RuruvavOzed/Boards/BoardSlot.h"

#include "RuruvavOzed/Boards/PedalPreset.h"
#include "RuruvavOzed/Song/JSONFields.h"

namespace RuruvavOzed {

std::optional<EQShape> BoardSlot::eq() const {
    if (component != EffectComponent::eq) return std::nullopt;
    if (values.empty()) return EQShape::flat();
    return EQShape::fromValues(values);
}

bool BoardSlot::sounds() const {
    if (!on || component.type == 0) return false;
    // Only the EQ's values can be recognised as neutral; another pedal that is switched on counts
    // as sounding whatever its values.
    if (component != EffectComponent::eq) return true;
    // Agrees with eq(), which reads an EQ without values as flat.
    if (values.empty()) return false;
    // Values that do not read back as a shape may do anything, so they sound.
    const auto shape = EQShape::fromValues(values);
    return !shape || !shape->isFlat();
}

void to_json(nlohmann::json& json, const BoardSlot& slot) {
    json = nlohmann::json{{"pedal", JSONFields::uuidText(slot.pedal)},
                          {"name", slot.name},
                          {"component", slot.component},
                          {"values", valuesJSON(slot.values)},
                          {"on", slot.on}};
}

void from_json(const nlohmann::json& json, BoardSlot& slot) {
    slot.pedal = JSONFields::uuid(json, "pedal");
    slot.name = JSONFields::text(json, "name");
    slot.component = JSONFields::required(json, "component").get<EffectComponent>();
    slot.values = valuesFromJSON(JSONFields::required(json, "values"));
    slot.on = JSONFields::boolean(json, "on");
}

} // namespace RuruvavOzed
