/* The document renderer's companion library: its version, contract and buffer release. Buffers
 * it returns go back to vorndoc_render_buffer_free; the rules are those of vorn_parse.h. */
#ifndef VORNDOC_RENDER_H
#define VORNDOC_RENDER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef VORN_FOREIGN_TYPES
#define VORN_FOREIGN_TYPES
typedef struct ForeignBuffer {
    uint64_t capacity;
    uint64_t len;
    uint8_t *data;
} ForeignBuffer;

typedef struct ForeignByteSlice {
    int32_t len;
    const uint8_t *data;
} ForeignByteSlice;

typedef struct ForeignCallStatus {
    int8_t code;
    ForeignBuffer errorBuf;
} ForeignCallStatus;
#endif

/* "0.1.0" as bare UTF-8. */
ForeignBuffer vorndoc_render_fn_vorndoc_render_version(ForeignCallStatus *status);
uint32_t vorndoc_render_contract_version(void);
/* FNV-1a (32-bit) of the version function's prototype above, halves xor-ed. */
#define VORNDOC_RENDER_CHECKSUM_VORNDOC_RENDER_VERSION 28084u
uint16_t vorndoc_render_checksum_vorndoc_render_version(void);
void vorndoc_render_buffer_free(ForeignBuffer buf, ForeignCallStatus *status);

#ifdef __cplusplus
}
#endif

#endif
