#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace RuruvavOzed {

// The description of an effect unit component: three four-character codes. A component whose type
// is 0 stands for a pedal with nothing playable behind it (a captured pedal not yet fitted).
struct EffectComponent {
    uint32_t type = 0;
    uint32_t subType = 0;
    uint32_t manufacturer = 0;

    // The N-band EQ: aufx nbeq appl.
    static const EffectComponent eq;

    // Packs the first four characters, the first in the top byte; each contributes its low byte.
    static uint32_t code(const std::string& text);
    // Four characters, one per byte from the top; nothing is trimmed.
    static std::string text(uint32_t code);
    // "aufx nbeq appl".
    std::string codes() const;

    bool operator==(const EffectComponent&) const = default;
};

void to_json(nlohmann::json& json, const EffectComponent& component);
void from_json(const nlohmann::json& json, EffectComponent& component);

} // namespace RuruvavOzed

template <>
struct std::hash<RuruvavOzed::EffectComponent> {
    size_t operator()(const RuruvavOzed::EffectComponent& c) const noexcept {
        return std::hash<uint64_t>()((uint64_t(c.type) << 32 | c.subType) * 31 + c.manufacturer);
    }
};
