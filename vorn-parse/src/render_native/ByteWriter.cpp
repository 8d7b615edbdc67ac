#include "vorn-parse/src/render_native/ByteWriter.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace vorn_parse::render_native {

namespace {

std::uint32_t checked_count(std::size_t n)
{
    if (n > std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("converting a length of " + std::to_string(n) + " to a 32-bit count failed");
    return static_cast<std::uint32_t>(n);
}

void put_u32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

} // namespace

ByteWriter::~ByteWriter() { std::free(data_); }

void ByteWriter::reserve(std::size_t n)
{
    if (n <= cap_) return;
    auto* bigger = static_cast<std::uint8_t*>(std::realloc(data_, n));
    if (!bigger) throw std::bad_alloc();
    data_ = bigger;
    cap_ = n;
}

std::uint8_t* ByteWriter::room(std::size_t n)
{
    const std::size_t needed = len_ + n;
    if (needed > cap_) reserve(std::max({cap_ * 2, needed, std::size_t{8}}));
    std::uint8_t* at = data_ + len_;
    len_ = needed;
    return at;
}

void ByteWriter::u8(std::uint8_t v) { *room(1) = v; }

void ByteWriter::u16(std::uint16_t v)
{
    std::uint8_t* p = room(2);
    p[0] = std::uint8_t(v >> 8);
    p[1] = std::uint8_t(v);
}

void ByteWriter::u32(std::uint32_t v) { put_u32(room(4), v); }

void ByteWriter::i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }

void ByteWriter::f64(double v)
{
    const auto bits = std::bit_cast<std::uint64_t>(v);
    std::uint8_t* p = room(8);
    for (int i = 0; i < 8; ++i) p[i] = std::uint8_t(bits >> (56 - 8 * i));
}

void ByteWriter::count(std::size_t n) { u32(checked_count(n)); }

std::size_t ByteWriter::count_to_come()
{
    const std::size_t at = len_;
    put_u32(room(4), 0);
    return at;
}

void ByteWriter::set_count(std::size_t at, std::size_t n)
{
    if (at + 4 > len_) throw std::logic_error("a count is set where none was left room for");
    put_u32(data_ + at, checked_count(n));
}

void ByteWriter::text(std::string_view s)
{
    count(s.size());
    if (!s.empty()) std::memcpy(room(s.size()), s.data(), s.size());
}

void ByteWriter::text(std::string&& s)
{
    text(std::string_view(s));
    std::string().swap(s);
}

void ByteWriter::optional_text(std::optional<std::string>&& s)
{
    tag(s.has_value());
    if (s) text(std::move(*s));
    s.reset();
}

ForeignBuffer ByteWriter::release()
{
    ForeignBuffer out{cap_, len_, data_};
    data_ = nullptr;
    len_ = cap_ = 0;
    return out;
}

} // namespace vorn_parse::render_native
