#pragma once
// One grid cell of a preset: "col,row" or "col,row,col_span,row_span".
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn_parse {

struct PresetSpan {
    std::uint32_t col = 0;
    std::uint32_t row = 0;
    std::uint32_t col_span = 1;
    std::uint32_t row_span = 1;

    static std::optional<PresetSpan> parse(std::string_view text);

    friend bool operator==(const PresetSpan&, const PresetSpan&) = default;
};

// An optional "+" and decimal digits only, at most 4,294,967,295.
std::optional<std::uint32_t> read_u32_digits(std::string_view text);

} // namespace vorn_parse
