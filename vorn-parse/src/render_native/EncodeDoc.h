#pragma once
// Whole results of the parse operations as encoded buffers. The value is taken over and released
// while it is written; the finished bytes become the buffer without a copy.
#include "vorn-parse/src/render_native/generated/NativeRecords.h"

#include "vorn-parse/src/ffi/vorn_parse.h"

#include <vector>

namespace vorn_parse::render_native {

ForeignBuffer encode(NativeDoc&& doc);
ForeignBuffer encode(std::vector<NativeBlock>&& blocks);

} // namespace vorn_parse::render_native
