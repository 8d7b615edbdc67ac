#pragma once
// Reading an optional text that the caller encoded into an argument buffer: one tag byte, then,
// when present, a signed 32-bit byte count and UTF-8 bytes, and nothing after.
#include "vorn-parse/src/ffi/vorn_parse.h"

#include <optional>
#include <string>
#include <variant>

namespace vorn_parse::render_native {

struct ArgFailure {
    std::string message;
};

// Takes the buffer over and releases it on every path.
std::variant<std::optional<std::string>, ArgFailure> read_optional_text(ForeignBuffer buf) noexcept;

} // namespace vorn_parse::render_native
