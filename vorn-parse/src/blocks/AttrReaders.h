#pragma once
// Typed readings of a block's attribute map, shared by every grammar. None fails: a value that
// cannot be read is absent and the grammar picks its default. An absent map reads as empty.
#include "vorn-parse/src/types/AttrValue.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn_parse::blocks {

// One number per size class: mobile, tablet, desktop.
struct PerClassU32 {
    std::uint32_t mobile = 0;
    std::uint32_t tablet = 0;
    std::uint32_t desktop = 0;

    friend bool operator==(const PerClassU32&, const PerClassU32&) = default;
};

// As written: strings unchanged, numbers in shortest decimal form, booleans as words.
std::optional<std::string> attr_string(const AttrMap* attrs, std::string_view key);
// As written, trimmed; absent when blank.
std::optional<std::string> attr_text(const AttrMap* attrs, std::string_view key);
// true/yes/on/1 and false/no/off/0 (any case, trimmed), booleans and numbers.
std::optional<bool> attr_flag(const AttrMap* attrs, std::string_view key);
// Numbers truncated and clamped; strings of digits with an optional "+", untrimmed.
std::optional<std::uint32_t> attr_u32(const AttrMap* attrs, std::string_view key);
// Whole, finite, non-negative numbers; strings trimmed then read as digits.
std::optional<std::size_t> attr_usize(const AttrMap* attrs, std::string_view key);
// Finite, non-negative numbers among the white-space separated pieces.
std::vector<double> attr_fractions(const AttrMap* attrs, std::string_view key);
// "v" → (v, v, v); "a b" → (a, b, b); "a b c" → (a, b, c).
std::optional<PerClassU32> attr_per_class_u32(const AttrMap* attrs, std::string_view key);
// Boolean-only reading: true only for the boolean true (a bare key or the unquoted word true).
bool attr_is_true(const AttrMap* attrs, std::string_view key);

inline std::optional<std::string> attr_string(const AttrMap& a, std::string_view k) { return attr_string(&a, k); }
inline std::optional<std::string> attr_text(const AttrMap& a, std::string_view k) { return attr_text(&a, k); }
inline std::optional<bool> attr_flag(const AttrMap& a, std::string_view k) { return attr_flag(&a, k); }
inline std::optional<std::uint32_t> attr_u32(const AttrMap& a, std::string_view k) { return attr_u32(&a, k); }
inline std::optional<std::size_t> attr_usize(const AttrMap& a, std::string_view k) { return attr_usize(&a, k); }
inline std::vector<double> attr_fractions(const AttrMap& a, std::string_view k) { return attr_fractions(&a, k); }
inline std::optional<PerClassU32> attr_per_class_u32(const AttrMap& a, std::string_view k) { return attr_per_class_u32(&a, k); }
inline bool attr_is_true(const AttrMap& a, std::string_view k) { return attr_is_true(&a, k); }

// The map of an attribute text ("label=Save icon=disk"), or the empty map when it cannot be read.
AttrMap attrs_or_empty(std::string_view attrs_text);

// Pieces of a text split at Unicode white space.
std::vector<std::string_view> split_white_space(std::string_view s);
// The next such piece at or after `pos`, which moves past it; empty when none is left.
std::string_view next_white_space_piece(std::string_view s, std::size_t& pos);

} // namespace vorn_parse::blocks
