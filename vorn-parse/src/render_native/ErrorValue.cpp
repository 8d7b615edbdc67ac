/*
 * Writes an error into a fresh ByteWriter and releases its bytes as the buffer; Internal, for
 * example, is written as 3.
 */
#include "vorn-parse/src/render_native/ErrorValue.h"

#include "vorn-parse/src/render_native/ByteWriter.h"

namespace vorn_parse::render_native {

ForeignBuffer encode_error(VornDocError kind, std::string_view message)
{
    ByteWriter out;
    out.i32(static_cast<std::int32_t>(kind));
    out.text(message);
    return out.release();
}

} // namespace vorn_parse::render_native
