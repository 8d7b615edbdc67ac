#pragma once
// The storage behind every buffer the library hands across its C boundary: allocated and released
// here only, so that a buffer made by one call can be freed by another.
#include "vorn-parse/src/ffi/vorn_parse.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorn_parse::render_native {

// The empty buffer: capacity 0, len 0, data absent.
inline ForeignBuffer empty_buffer() { return ForeignBuffer{0, 0, nullptr}; }

// The broken invariant of `buf` in words, or the empty text when it has none.
std::string buffer_fault(const ForeignBuffer& buf);

// A new buffer holding a copy of `bytes`; zero bytes give capacity 0 and len 0, owning no
// storage (its data points at a shared empty byte).
ForeignBuffer buffer_copy(std::string_view bytes);

// Whether the buffer keeps the invariants (data only absent with capacity and len 0, len within
// capacity).
inline bool buffer_valid(const ForeignBuffer& buf)
{
    return buf.len <= buf.capacity && (buf.data || buf.capacity == 0);
}

// Storage of at least `n` bytes for a buffer (`capacity` receives its size), and its release:
// every buffer's storage comes from here and goes back here.
std::uint8_t* storage_take(std::size_t n, std::size_t& capacity);
void storage_give_back(std::uint8_t* data, std::size_t capacity) noexcept;

// Releases the storage of a valid buffer; capacity 0 owns nothing.
void buffer_release(ForeignBuffer buf) noexcept;

// The bytes of a buffer (empty for a buffer without data).
inline std::string_view buffer_view(const ForeignBuffer& buf)
{
    return buf.data ? std::string_view(reinterpret_cast<const char*>(buf.data), buf.len) : std::string_view();
}

// Releases a valid buffer on every path out of a scope; a buffer that breaks the invariants is
// never touched.
class OwnedBuffer {
public:
    explicit OwnedBuffer(ForeignBuffer buf) : buf_(buf) {}
    ~OwnedBuffer()
    {
        if (buffer_valid(buf_)) buffer_release(buf_);
    }
    OwnedBuffer(const OwnedBuffer&) = delete;
    OwnedBuffer& operator=(const OwnedBuffer&) = delete;

    std::string_view view() const { return buffer_view(buf_); }
    const ForeignBuffer& get() const { return buf_; }

private:
    ForeignBuffer buf_;
};

} // namespace vorn_parse::render_native
