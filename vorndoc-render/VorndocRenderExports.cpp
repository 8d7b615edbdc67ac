// The companion library's four C functions.
#include "vorndoc-render/vorndoc_render.h"

#include "vorn-parse/src/log/Log.h"
#include "vorn-parse/src/render_native/ForeignBytes.h"

// Hands text to C callers as buffers they own and later give back for release. Failures go through
// one helper that logs them and fills the caller's status. Success leaves that status untouched,
// so callers must initialise it.
#define VORNDOC_EXPORT extern "C" __attribute__((visibility("default")))

namespace rn = vorn_parse::render_native;
namespace log = vorn_parse::log;

namespace {

void fail(ForeignCallStatus* status, std::string_view message)
{
    log::emit(log::Level::error, "vorndoc_render", message);
    // With a null status the failure is only logged.
    if (!status) return;
    status->code = 2;
    status->errorBuf = rn::buffer_copy(message);
}

} // namespace

VORNDOC_EXPORT ForeignBuffer vorndoc_render_fn_vorndoc_render_version(ForeignCallStatus* status)
{
    try {
        if (log::enabled(log::Level::debug)) log::emit(log::Level::debug, "vorndoc_render", "vorndoc_render_version");
        return rn::buffer_copy("0.1.0");
    } catch (...) {
        fail(status, "Unknown panic!");
    }
    // Reached only after a caught exception, which must not cross the C boundary.
    return rn::empty_buffer();
}

VORNDOC_EXPORT uint32_t vorndoc_render_contract_version(void) { return 26; }

VORNDOC_EXPORT uint16_t vorndoc_render_checksum_vorndoc_render_version(void)
{
    return VORNDOC_RENDER_CHECKSUM_VORNDOC_RENDER_VERSION;
}

VORNDOC_EXPORT void vorndoc_render_buffer_free(ForeignBuffer buf, ForeignCallStatus* status)
{
    const std::string fault = rn::buffer_fault(buf);
    // A buffer that fails the check is reported and not released.
    if (!fault.empty()) return fail(status, fault);
    rn::buffer_release(buf);
}
