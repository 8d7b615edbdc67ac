/*
 * Reads a grid cell from comma-separated text by trimming each piece and passing it to a strict
 * digit reader, and gives nothing if any piece fails.
 */
#include "vorn-parse/src/vocab/PresetSpan.h"

#include "vorn-parse/src/text/Unicode.h"

#include <vector>

namespace vorn_parse {

std::optional<std::uint32_t> read_u32_digits(std::string_view s)
{
    // Only one plus is dropped, so "+" alone and "++1" both fail.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after every digit, so the 64-bit value cannot wrap however long the input is.
        if (value > 0xFFFFFFFFULL) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<PresetSpan> PresetSpan::parse(std::string_view text)
{
    std::vector<std::uint32_t> numbers;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const auto piece = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const auto n = read_u32_digits(text::trim(piece));
        // An empty piece as in "1,,2" fails here, and so does a fifth number.
        if (!n || numbers.size() == 4) return std::nullopt;
        numbers.push_back(*n);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // "2,3" becomes column 2, row 3 with spans of 1; three numbers are refused below.
    if (numbers.size() == 2) return PresetSpan{numbers[0], numbers[1], 1, 1};
    if (numbers.size() == 4 && numbers[2] > 0 && numbers[3] > 0)
        return PresetSpan{numbers[0], numbers[1], numbers[2], numbers[3]};
    return std::nullopt;
}

} // namespace vorn_parse
