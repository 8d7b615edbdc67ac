/*
 * Converts component codes between text and packed 32-bit numbers, and stores a component in JSON
 * as those numbers rather than as text.
 */
#include "RuruvavOzed/Boards/EffectComponent.h"

#include "RuruvavOzed/Song/JSONFields.h"

#include <QString>

namespace RuruvavOzed {

uint32_t EffectComponent::code(const std::string& text) {
    const std::u32string scalars = QString::fromStdString(text).toStdU32String();
    uint32_t value = 0;
    // A short text ends up in the low bytes with zeros above: "eq" gives 0x00006571.
    for (size_t i = 0; i < scalars.size() && i < 4; ++i) value = (value << 8) | (uint32_t(scalars[i]) % 256);
    return value;
}

std::string EffectComponent::text(uint32_t code) {
    std::u32string scalars;
    // Each byte becomes the character of that number, zero included, so code() gives the same
    // number back.
    for (int shift = 24; shift >= 0; shift -= 8) scalars.push_back(char32_t((code >> shift) & 0xFF));
    return QString::fromStdU32String(scalars).toStdString();
}

std::string EffectComponent::codes() const { return text(type) + " " + text(subType) + " " + text(manufacturer); }

// Written as numbers, so the constant is ready before any start-up code runs and does not depend
// on code().
const EffectComponent EffectComponent::eq{0x61756678, 0x6E626571, 0x6170706C};

void to_json(nlohmann::json& json, const EffectComponent& component) {
    json = nlohmann::json{
        {"type", component.type}, {"subType", component.subType}, {"manufacturer", component.manufacturer}};
}

void from_json(const nlohmann::json& json, EffectComponent& component) {
    component.type = JSONFields::uint32Number(json, "type");
    component.subType = JSONFields::uint32Number(json, "subType");
    component.manufacturer = JSONFields::uint32Number(json, "manufacturer");
}

} // namespace RuruvavOzed
