// Any bytes through the exported parse: a well-formed UTF-8 source must come back as status 0 and
// exactly the bytes of the in-process parse, conversion and encoding (every block kind's native
// rule runs on the way); any other source must fail with status 2 and an empty result.
#include "vorn-parse/fuzz/FuzzRequire.h"
#include "vorn-parse/src/ffi/vorn_parse.h"
#include "vorn-parse/src/render_native/Assemble.h"
#include "vorn-parse/src/render_native/EncodeDoc.h"
#include "vorn-parse/src/render_native/ForeignBytes.h"
#include "vorn-parse/src/text/Utf8Check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

using namespace vorn_parse;

namespace {

using vorn_fuzz::require;

ForeignCallStatus fresh_status() { return ForeignCallStatus{0, ForeignBuffer{0, 0, nullptr}}; }

void release(ForeignBuffer buf)
{
    ForeignCallStatus status = fresh_status();
    vorn_parse_buffer_free(buf, &status);
    require(status.code == 0, "a result buffer frees");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20)) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    ForeignCallStatus status = fresh_status();
    const ForeignBuffer source =
        vorn_parse_buffer_from_bytes(ForeignByteSlice{static_cast<std::int32_t>(size), data}, &status);
    require(status.code == 0, "argument buffer made");

    const ForeignBuffer result = vorn_parse_fn_parse_to_native(source, &status);
    if (text::check_utf8(input)) {
        require(status.code == 2, "ill-formed UTF-8 fails with status 2");
        require(result.len == 0, "a failed call returns an empty buffer");
        release(status.errorBuf);
        return 0;
    }
    require(status.code == 0, "a well-formed source parses");
    ForeignBuffer expected = render_native::encode(render_native::parse_to_native(input));
    const std::string_view got = render_native::buffer_view(result);
    const std::string_view want = render_native::buffer_view(expected);
    require(got == want, "the exported bytes are the in-process bytes");
    require(got.size() >= 4 && std::memcmp(got.data(), "\0\0\0\x10", 4) == 0, "schema version 16 first");
    render_native::buffer_release(expected);
    release(result);
    return 0;
}
