#pragma once
// Reading an optional text that the caller encoded into an argument buffer: one tag byte, then,
// when present, a signed 32-bit byte count and UTF-8 bytes, and nothing after.
#include "vorn-parse/src/ffi/vorn_parse.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vorn_parse::render_native {

struct ArgFailure {
    std::string message;
};

// The bytes of one argument buffer; the caller releases the buffer.
std::variant<std::optional<std::string>, ArgFailure> read_optional_text(std::string_view bytes) noexcept;

} // namespace vorn_parse::render_native
