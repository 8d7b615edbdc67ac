/*
 * Turns the loosely typed values of an attribute map into the types the grammars need. Each reader
 * looks its key up through `find`, then branches on whether the value is text, a number or a
 * boolean, and reports anything else as absent. Texts with several values are cut by
 * `next_white_space_piece`, which walks the string in place.
 */
#include "vorn-parse/src/blocks/AttrReaders.h"

#include "vorn-parse/src/attrs/ParseAttrs.h"
#include "vorn-parse/src/text/Decimal.h"
#include "vorn-parse/src/text/Unicode.h"
#include "vorn-parse/src/vocab/PresetSpan.h"

#include <cmath>
#include <limits>

namespace vorn_parse::blocks {
namespace {

// The result points into the map, so it is valid only while that entry lives. A null map and a
// missing key look the same to the callers.
const AttrValue* find(const AttrMap* attrs, std::string_view key)
{
    if (!attrs) return nullptr;
    const auto it = attrs->find(key);
    return it == attrs->end() ? nullptr : &it->second;
}

// The range is settled before the cast, which is undefined for NaN and for values that do not fit.
// So -3 gives 0, 2.9 gives 2 and 5000000000 gives 4294967295.
std::uint32_t clamp_to_u32(double d)
{
    if (std::isnan(d) || d <= 0) return 0;
    if (d >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(d); // truncates toward zero
}

// A lone "+" is absent, as is a text with any character other than a digit after the optional
// sign.
std::optional<std::size_t> read_usize_digits(std::string_view s)
{
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::size_t value = 0;
    constexpr std::size_t max = std::numeric_limits<std::size_t>::max();
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::size_t>(c - '0');
        // Tests for overflow before multiplying. With 64 bits and 1844674407370955161 read so far,
        // a next digit 5 still fits, while 6 lowers the limit to ...160 and is refused.
        if (value > (max - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

AttrMap attrs_or_empty(std::string_view attrs_text)
{
    auto parsed = parse_attrs(attrs_text);
    if (auto* map = std::get_if<AttrMap>(&parsed)) return std::move(*map);
    return {};
}

// Stops on the white space after the piece and leaves `pos` there; the next call skips it. On "12
// 8" the calls give "12" with `pos` 2, "8" with `pos` 4, then an empty view. Pieces are views into
// `s`, and an empty one can only mean the end.
std::string_view next_white_space_piece(std::string_view s, std::size_t& pos)
{
    std::size_t start = std::string_view::npos;
    while (pos < s.size()) {
        const auto c = text::decode_at(s, pos);
        if (text::is_white_space(c.code)) {
            if (start != std::string_view::npos) return s.substr(start, pos - start);
        } else if (start == std::string_view::npos) {
            start = pos;
        }
        pos += c.length;
    }
    return start == std::string_view::npos ? std::string_view() : s.substr(start);
}

std::vector<std::string_view> split_white_space(std::string_view s)
{
    std::vector<std::string_view> pieces;
    std::size_t pos = 0;
    for (std::string_view piece = next_white_space_piece(s, pos); !piece.empty(); piece = next_white_space_piece(s, pos))
        pieces.push_back(piece);
    return pieces;
}

std::optional<std::string> attr_string(const AttrMap* attrs, std::string_view key)
{
    const AttrValue* v = find(attrs, key);
    if (!v) return std::nullopt;
    if (const auto* s = std::get_if<std::string>(v)) return *s;
    if (const auto* d = std::get_if<double>(v)) return text::write_decimal(*d);
    if (const auto* b = std::get_if<bool>(v)) return std::string(*b ? "true" : "false");
    return std::nullopt;
}

std::optional<std::string> attr_text(const AttrMap* attrs, std::string_view key)
{
    const auto s = attr_string(attrs, key);
    if (!s) return std::nullopt;
    const auto trimmed = text::trim(*s);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

std::optional<bool> attr_flag(const AttrMap* attrs, std::string_view key)
{
    const AttrValue* v = find(attrs, key);
    if (!v) return std::nullopt;
    if (const auto* b = std::get_if<bool>(v)) return *b;
    // Zero of either sign is false; every other number, NaN included, is true.
    if (const auto* d = std::get_if<double>(v)) return *d != 0.0 || std::isnan(*d);
    if (const auto* s = std::get_if<std::string>(v)) {
        const std::string w = text::ascii_lower(text::trim(*s));
        if (w == "true" || w == "yes" || w == "on" || w == "1") return true;
        if (w == "false" || w == "no" || w == "off" || w == "0") return false;
    }
    // An unknown word is absent rather than false, so the caller can still apply its default.
    return std::nullopt;
}

std::optional<std::uint32_t> attr_u32(const AttrMap* attrs, std::string_view key)
{
    const AttrValue* v = find(attrs, key);
    if (!v) return std::nullopt;
    if (const auto* d = std::get_if<double>(v)) return clamp_to_u32(*d);
    if (const auto* s = std::get_if<std::string>(v)) return read_u32_digits(*s);
    return std::nullopt;
}

// Stricter than `attr_u32`: 2.9 and -1 are absent here instead of becoming 2 and 0.
std::optional<std::size_t> attr_usize(const AttrMap* attrs, std::string_view key)
{
    const AttrValue* v = find(attrs, key);
    if (!v) return std::nullopt;
    if (const auto* d = std::get_if<double>(v)) {
        if (!std::isfinite(*d) || *d < 0 || std::trunc(*d) != *d) return std::nullopt;
        // This is 2 to the power 64, the first value a 64-bit size_t cannot hold. The largest
        // size_t has no exact double, so the bound is written as this power with `>=`.
        if (*d >= 18446744073709551616.0) return std::nullopt;
        return static_cast<std::size_t>(*d);
    }
    if (const auto* s = std::get_if<std::string>(v)) return read_usize_digits(text::trim(*s));
    return std::nullopt;
}

// Unusable pieces are dropped, not replaced, so later ones move up: "0.5 -1 2" gives 0.5 and 2.
std::vector<double> attr_fractions(const AttrMap* attrs, std::string_view key)
{
    std::vector<double> out;
    const auto s = attr_string(attrs, key);
    if (!s) return out;
    for (auto piece : split_white_space(*s)) {
        const auto d = text::read_decimal(piece);
        // Negative zero passes the `>= 0` test and is stored as plain 0.
        if (d && std::isfinite(*d) && *d >= 0) out.push_back(*d == 0 ? 0.0 : *d);
    }
    return out;
}

std::optional<PerClassU32> attr_per_class_u32(const AttrMap* attrs, std::string_view key)
{
    const AttrValue* v = find(attrs, key);
    if (!v) return std::nullopt;
    if (const auto* d = std::get_if<double>(v)) {
        const auto n = clamp_to_u32(*d);
        return PerClassU32{n, n, n};
    }
    const auto* s = std::get_if<std::string>(v);
    if (!s) return std::nullopt;
    // Up to three pieces, read in place: a width is read for every block that has one.
    std::uint32_t values[3] = {};
    std::size_t count = 0;
    std::size_t pos = 0;
    // The count is tested after the next piece is cut, so a fourth piece is never read as a
    // number: "1 2 3 x" gives (1, 2, 3), while "1 x" is absent as a whole.
    for (std::string_view piece = next_white_space_piece(*s, pos); !piece.empty() && count < 3;
         piece = next_white_space_piece(*s, pos)) {
        const auto n = read_u32_digits(piece);
        if (!n) return std::nullopt;
        values[count++] = *n;
    }
    switch (count) {
    case 1: return PerClassU32{values[0], values[0], values[0]};
    case 2: return PerClassU32{values[0], values[1], values[1]};
    case 3: return PerClassU32{values[0], values[1], values[2]};
    // No pieces at all: the text was empty or only white space.
    default: return std::nullopt;
    }
}

bool attr_is_true(const AttrMap* attrs, std::string_view key)
{
    const AttrValue* v = find(attrs, key);
    // The text "true" does not count here, though `attr_flag` accepts it.
    const auto* b = v ? std::get_if<bool>(v) : nullptr;
    return b && *b;
}

} // namespace vorn_parse::blocks
