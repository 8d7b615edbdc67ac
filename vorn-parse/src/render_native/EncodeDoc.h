#pragma once
// Whole results of the parse operations as encoded buffers. The value is taken over and released
// while it is written; the finished bytes become the buffer without a copy.
#include "vorn-parse/src/render_native/generated/NativeRecords.h"

#include "vorn-parse/src/ffi/vorn_parse.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn_parse::render_native {

// `source_size` is the size of the text parsed: the encoding carries its texts whole and is
// about that size, so the buffer is made that big at once.
ForeignBuffer encode(NativeDoc&& doc, std::size_t source_size = 0);
ForeignBuffer encode(std::vector<NativeBlock>&& blocks, std::size_t source_size = 0);

// The bytes of encode(parse_to_native_styled(...)) and encode(parse_vorndoc(...)), made while the
// parsed document converts: each block is written as soon as it is converted and released, and
// Markdown goes from the parsed text into the buffer without a record between.
ForeignBuffer parse_and_encode_native(std::string_view source, const std::optional<std::string>& style_pack,
                                      const std::optional<std::string>& accent,
                                      const std::optional<std::string>& font);
ForeignBuffer parse_and_encode_blocks(std::string_view source);

} // namespace vorn_parse::render_native
