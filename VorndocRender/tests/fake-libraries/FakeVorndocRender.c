/* A stand-in for libvorndoc-render.so with the real soname and exports (FakeLibrary.h). */
#include "FakeLibrary.h"
#include "vorndoc-render/vorndoc_render.h"

uint32_t vorndoc_render_contract_version(void)
{
    fake_log("contract", "libvorndoc-render");
    /* Has a variable of its own, so either library can report a wrong version while the other
       stays right. */
    return fake_env_u32("FAKE_COMPANION_CONTRACT", 26);
}

uint16_t vorndoc_render_checksum_vorndoc_render_version(void)
{
    fake_log("checksum", "vorndoc_render_version");
    const uint16_t real = VORNDOC_RENDER_CHECKSUM_VORNDOC_RENDER_VERSION;
    /* This library has a single checksum, so only the value 1 spoils it. */
    return fake_env_u32("FAKE_COMPANION_BAD_CHECKSUM", 0) == 1 ? (uint16_t)(real + 1) : real;
}

ForeignBuffer vorndoc_render_fn_vorndoc_render_version(ForeignCallStatus *status)
{
    (void)status;
    /* Does not go through fake_operation, so FAKE_STATUS and FAKE_RESULT_HEX have no effect on the
       version. */
    fake_log("operation", "vorndoc_render_version");
    return fake_buffer((const uint8_t *)"0.1.0", 5);
}

void vorndoc_render_buffer_free(ForeignBuffer buf, ForeignCallStatus *status) { fake_release(buf, status); }
