#include "vorn-parse/src/render_native/ByteWriter.h"

#include "vorn-parse/src/render_native/ForeignBytes.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace vorn_parse::render_native {

void ByteWriter::count_too_large(std::size_t n)
{
    throw std::length_error("converting a length of " + std::to_string(n) + " to a 32-bit count failed");
}

ByteWriter::~ByteWriter() { storage_give_back(data_, cap_); }

void ByteWriter::reserve(std::size_t n)
{
    if (n <= cap_) return;
    if (!data_) {
        data_ = storage_take(n, cap_);
        return;
    }
    auto* bigger = static_cast<std::uint8_t*>(std::realloc(data_, n));
    if (!bigger) throw std::bad_alloc();
    data_ = bigger;
    cap_ = n;
}

void ByteWriter::grow(std::size_t n) { reserve(std::max({cap_ * 2, len_ + n, std::size_t{8}})); }

void ByteWriter::u16(std::uint16_t v)
{
    std::uint8_t* p = room(2);
    p[0] = std::uint8_t(v >> 8);
    p[1] = std::uint8_t(v);
}

void ByteWriter::f64(double v)
{
    const auto bits = std::bit_cast<std::uint64_t>(v);
    std::uint8_t* p = room(8);
    for (int i = 0; i < 8; ++i) p[i] = std::uint8_t(bits >> (56 - 8 * i));
}

std::size_t ByteWriter::count_to_come()
{
    const std::size_t at = len_;
    put_u32(room(4), 0);
    return at;
}

void ByteWriter::set_count(std::size_t at, std::size_t n)
{
    if (at + 4 > len_) throw std::logic_error("a count is set where none was left room for");
    if (n > kMaxCount) count_too_large(n);
    put_u32(data_ + at, static_cast<std::uint32_t>(n));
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
