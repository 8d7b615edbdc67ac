#pragma once
// The one growable output of an encoding: values are appended big-endian, with no alignment and
// no separators, and the finished bytes become a ForeignBuffer without a copy.
#include "vorn-parse/src/ffi/vorn_parse.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace vorn_parse::render_native {

class ByteWriter {
public:
    ByteWriter() = default;
    ~ByteWriter();
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    void u8(std::uint8_t v) { *room(1) = v; }
    void u16(std::uint16_t v);
    // Inlined everywhere: the encoding of a document writes little else.
    [[gnu::always_inline]] void u32(std::uint32_t v) { put_u32(room(4), v); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f64(double v);
    void boolean(bool v) { u8(v ? 1 : 0); }
    // A signed 32-bit count, checked: throws std::length_error above 2,147,483,647.
    void count(std::size_t n)
    {
        if (n > kMaxCount) count_too_large(n);
        u32(static_cast<std::uint32_t>(n));
    }
    // Byte count, then the bytes as they are.
    void text(std::string_view s)
    {
        count(s.size());
        if (!s.empty()) std::memcpy(room(s.size()), s.data(), s.size());
    }
    // Takes the text over and releases its storage once written.
    void text(std::string&& s);
    void optional_text(std::optional<std::string>&& s);
    // A count not known yet: room for it now, its value later through set_count(at, n).
    std::size_t count_to_come();
    void set_count(std::size_t at, std::size_t n);
    // Tag byte 0 (absent) or 1 (present); the caller writes a present value next.
    void tag(bool present) { u8(present ? 1 : 0); }
    // Room for at least `n` bytes in all, so that a writer of a known size grows at most once.
    void reserve(std::size_t n);

    std::size_t size() const { return len_; }
    std::size_t capacity() const { return cap_; }
    std::string_view bytes() const { return {reinterpret_cast<const char*>(data_), len_}; }

    // Hands the storage over as it is (capacity, length, data); the writer is empty afterwards.
    ForeignBuffer release();

private:
    static constexpr std::size_t kMaxCount = std::numeric_limits<std::int32_t>::max();

    // The next `n` bytes of the output, grown into when the storage is full.
    std::uint8_t* room(std::size_t n)
    {
        if (cap_ - len_ < n) grow(n);
        std::uint8_t* at = data_ + len_;
        len_ += n;
        return at;
    }
    void grow(std::size_t n);
    [[noreturn]] static void count_too_large(std::size_t n);
    static void put_u32(std::uint8_t* p, std::uint32_t v)
    {
        const std::uint32_t big = std::endian::native == std::endian::little ? __builtin_bswap32(v) : v;
        std::memcpy(p, &big, 4);
    }

    std::uint8_t* data_ = nullptr;
    std::size_t len_ = 0;
    std::size_t cap_ = 0;
};

} // namespace vorn_parse::render_native
