#pragma once

#include <cstdint>
#include <string>

namespace Platform::Units {

// One entry of a unit's parameter tree.
struct UnitParameter {
    static constexpr uint32_t readable = 1u << 30;
    static constexpr uint32_t writable = 1u << 31;

    std::string identifier;
    std::string name;
    uint64_t address = 0;
    float minimum = 0;
    float maximum = 1;
    uint32_t flags = readable | writable;
    float initial = 0;   // the unit's own default

    bool isWritable() const { return (flags & writable) != 0; }
    // The value clamped into the range; NaN becomes the minimum.
    float clamped(float value) const {
        if (value != value) return minimum;
        return value < minimum ? minimum : value > maximum ? maximum : value;
    }
};

} // namespace Platform::Units
