#include "vorn-parse/src/render_native/ForeignBytes.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace vorn_parse::render_native {

std::string buffer_fault(const ForeignBuffer& buf)
{
    if (!buf.data && buf.capacity != 0)
        return "buffer has no data but a capacity of " + std::to_string(buf.capacity);
    if (!buf.data && buf.len != 0) return "buffer has no data but a length of " + std::to_string(buf.len);
    if (buf.len > buf.capacity)
        return "buffer length " + std::to_string(buf.len) + " is above its capacity " + std::to_string(buf.capacity);
    return {};
}

ForeignBuffer buffer_copy(std::string_view bytes)
{
    static std::uint8_t no_bytes[1];
    if (bytes.empty()) return ForeignBuffer{0, 0, no_bytes};
    auto* data = static_cast<std::uint8_t*>(std::malloc(bytes.size()));
    if (!data) throw std::bad_alloc();
    std::memcpy(data, bytes.data(), bytes.size());
    return ForeignBuffer{bytes.size(), bytes.size(), data};
}

void buffer_release(ForeignBuffer buf) noexcept
{
    if (buf.capacity != 0) std::free(buf.data);
}

} // namespace vorn_parse::render_native
