#pragma once
// The error value of the boundary's operations: its case number, then its message as a text.
#include "vorn-parse/src/ffi/vorn_parse.h"

#include <cstdint>
#include <string_view>

namespace vorn_parse::render_native {

enum class VornDocError : std::int32_t { Parse = 1, FrontmatterInvalid, Internal };

ForeignBuffer encode_error(VornDocError kind, std::string_view message);

} // namespace vorn_parse::render_native
