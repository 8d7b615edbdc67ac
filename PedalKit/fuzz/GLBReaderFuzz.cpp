// Any bytes given to the .glb reader end in a file or in one of its errors, never in a crash.
#include "PedalKit/GLB/GLBDocument.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const PedalKit::GLB::File file = PedalKit::GLB::read(std::span(data, size));
        // What was read writes out again.
        (void)file.json.dump();
    } catch (const PedalKit::GLB::ReadError&) {
    } catch (const nlohmann::json::exception&) {
    }
    return 0;
}
