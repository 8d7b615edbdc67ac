#pragma once

#include <cstdint>
#include <string>

namespace Platform::Units {

// What identifies an effect component: type, subtype and manufacturer as four-character codes
// packed into 32-bit numbers, the first character in the top byte. The numbers are kept exactly as
// stored files hold them; an LV2 plug-in gets codes of its own when it joins.
struct ComponentDescription {
    uint32_t type = 0;
    uint32_t subType = 0;
    uint32_t manufacturer = 0;
    uint32_t flags = 0;
    uint32_t flagsMask = 0;

    // The effect type "aufx".
    static constexpr uint32_t effectType = 0x61756678;

    // Packs up to four characters, each contributing its low byte; shorter texts are padded with 0.
    static uint32_t code(const std::string& text);
    static std::string text(uint32_t code);

    // Whether a registered description answers a search: a 0 field in the search matches anything.
    bool matches(const ComponentDescription& search) const;

    bool operator==(const ComponentDescription& other) const {
        return type == other.type && subType == other.subType && manufacturer == other.manufacturer;
    }
};

} // namespace Platform::Units
