#pragma once
// Whole results of the parse operations as encoded buffers. The value is taken over and released
// while it is written; the finished bytes become the buffer without a copy.
#include "vorn-parse/src/render_native/generated/NativeRecords.h"

#include "vorn-parse/src/ffi/vorn_parse.h"

#include <cstddef>
#include <vector>

namespace vorn_parse::render_native {

// `source_size` is the size of the text parsed: the encoding carries its texts whole and is
// about that size, so the buffer is made that big at once.
ForeignBuffer encode(NativeDoc&& doc, std::size_t source_size = 0);
ForeignBuffer encode(std::vector<NativeBlock>&& blocks, std::size_t source_size = 0);

} // namespace vorn_parse::render_native
