#include "vorn-parse/src/render_native/EncodeDoc.h"

#include "vorn-parse/src/render_native/generated/NativeWrite.h"

namespace vorn_parse::render_native {

ForeignBuffer encode(NativeDoc&& doc)
{
    ByteWriter out;
    put(out, std::move(doc));
    return out.release();
}

ForeignBuffer encode(std::vector<NativeBlock>&& blocks)
{
    ByteWriter out;
    put(out, std::move(blocks));
    return out.release();
}

} // namespace vorn_parse::render_native
