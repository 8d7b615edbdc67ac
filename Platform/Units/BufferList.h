#pragma once

#include <cstdint>

namespace Platform::Units {

// Deinterleaved float channels handed between units, fixed size so a render never allocates. A
// buffer whose data is null asks the unit to render into memory of its own choosing (its input's).
struct BufferList {
    static constexpr uint32_t maxChannels = 8;
    struct Buffer {
        float* data = nullptr;
        uint32_t bytes = 0;
    };
    uint32_t count = 0;
    Buffer buffers[maxChannels];
};

} // namespace Platform::Units
