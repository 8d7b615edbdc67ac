#include "vorn-parse/src/render_native/EncodeDoc.h"

#include "vorn-parse/src/render_native/generated/NativeWrite.h"

namespace vorn_parse::render_native {

namespace {

constexpr std::size_t expected_size(std::size_t source_size) { return source_size + source_size / 8 + 1024; }

} // namespace

ForeignBuffer encode(NativeDoc&& doc, std::size_t source_size)
{
    ByteWriter out;
    out.reserve(expected_size(source_size));
    put(out, std::move(doc));
    return out.release();
}

ForeignBuffer encode(std::vector<NativeBlock>&& blocks, std::size_t source_size)
{
    ByteWriter out;
    out.reserve(expected_size(source_size));
    put(out, std::move(blocks));
    return out.release();
}

} // namespace vorn_parse::render_native
