/*
 * Packs four-character codes into 32-bit numbers, unpacks them again and compares descriptions
 * against a search.
 */
#include "Platform/Units/ComponentDescription.h"

namespace Platform::Units {

uint32_t ComponentDescription::code(const std::string& text) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value <<= 8;
        // The cast keeps a byte above 127 from sign-extending over the earlier characters; "ab"
        // packs to 0x61620000.
        if (i < text.size()) value |= uint8_t(text[i]);
    }
    return value;
}

std::string ComponentDescription::text(uint32_t code) {
    std::string text(4, '\0');
    for (int i = 0; i < 4; ++i) text[size_t(i)] = char((code >> (24 - 8 * i)) & 0xFF);
    return text;
}

bool ComponentDescription::matches(const ComponentDescription& search) const {
    return (search.type == 0 || search.type == type) && (search.subType == 0 || search.subType == subType) &&
           (search.manufacturer == 0 || search.manufacturer == manufacturer);
}

} // namespace Platform::Units
