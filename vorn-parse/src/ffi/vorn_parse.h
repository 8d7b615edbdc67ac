/* The VornDoc parser's C interface.
 *
 * Every value other than a plain integer crosses in a ForeignBuffer whose storage belongs to this
 * library: make argument buffers with vorn_parse_buffer_from_bytes, hand every result and error
 * buffer back to vorn_parse_buffer_free. An argument buffer belongs to the call from the moment it
 * is passed. Structured values inside a buffer are big-endian, texts and sequences carry a signed
 * 32-bit count, optionals one tag byte (0 absent, 1 present); a whole text argument or result is
 * its bare UTF-8 bytes.
 *
 * Every operation takes a ForeignCallStatus as its last argument. Set code to 0 and errorBuf to an
 * empty buffer before the call; it is written only on failure: code 1 puts the encoded error value
 * in errorBuf, code 2 a UTF-8 message. The result of a failed call is an empty buffer.
 */
#ifndef VORN_PARSE_H
#define VORN_PARSE_H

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

/* The version of the calling and encoding rules: 26. */
uint32_t vorn_parse_contract_version(void);

/* Buffers. */
ForeignBuffer vorn_parse_buffer_from_bytes(ForeignByteSlice bytes, ForeignCallStatus *status);
void vorn_parse_buffer_free(ForeignBuffer buf, ForeignCallStatus *status);

/* Operations. `source`, `op_json` and `query` are UTF-8 texts; `style_pack`, `accent`, `font` and
 * `current_route` hold one encoded optional text. */
ForeignBuffer vorn_parse_fn_parse_vorndoc(ForeignBuffer source, ForeignCallStatus *status);
ForeignBuffer vorn_parse_fn_parse_to_native(ForeignBuffer source, ForeignCallStatus *status);
ForeignBuffer vorn_parse_fn_parse_to_native_styled(ForeignBuffer source, ForeignBuffer style_pack,
                                                   ForeignBuffer accent, ForeignBuffer font,
                                                   ForeignCallStatus *status);
ForeignBuffer vorn_parse_fn_resolve_size_class(uint32_t width, ForeignCallStatus *status);
uint32_t vorn_parse_fn_size_class_tablet_min(ForeignCallStatus *status);
uint32_t vorn_parse_fn_size_class_desktop_min(ForeignCallStatus *status);
ForeignBuffer vorn_parse_fn_vorndoc_apply_edit(ForeignBuffer source, ForeignBuffer op_json,
                                               ForeignCallStatus *status);
ForeignBuffer vorn_parse_fn_vorndoc_diagnostics(ForeignBuffer source, ForeignCallStatus *status);
ForeignBuffer vorn_parse_fn_vorndoc_find_text(ForeignBuffer source, ForeignBuffer query,
                                              ForeignBuffer current_route, ForeignCallStatus *status);
ForeignBuffer vorn_parse_fn_vorndoc_list_blocks(ForeignBuffer source, ForeignCallStatus *status);

/* One checksum per operation; a caller built against other prototypes sees other values. */
/* The checksum of each operation: FNV-1a (32-bit) of its prototype above, white space runs read
 * as one blank, the two halves xor-ed. Both sides of the boundary are built with these values. */
#define VORN_PARSE_CHECKSUM_PARSE_VORNDOC 41022u
#define VORN_PARSE_CHECKSUM_PARSE_TO_NATIVE 25689u
#define VORN_PARSE_CHECKSUM_PARSE_TO_NATIVE_STYLED 28199u
#define VORN_PARSE_CHECKSUM_RESOLVE_SIZE_CLASS 4706u
#define VORN_PARSE_CHECKSUM_SIZE_CLASS_TABLET_MIN 48880u
#define VORN_PARSE_CHECKSUM_SIZE_CLASS_DESKTOP_MIN 16597u
#define VORN_PARSE_CHECKSUM_VORNDOC_APPLY_EDIT 355u
#define VORN_PARSE_CHECKSUM_VORNDOC_DIAGNOSTICS 57928u
#define VORN_PARSE_CHECKSUM_VORNDOC_FIND_TEXT 49126u
#define VORN_PARSE_CHECKSUM_VORNDOC_LIST_BLOCKS 44863u

uint16_t vorn_parse_checksum_parse_vorndoc(void);
uint16_t vorn_parse_checksum_parse_to_native(void);
uint16_t vorn_parse_checksum_parse_to_native_styled(void);
uint16_t vorn_parse_checksum_resolve_size_class(void);
uint16_t vorn_parse_checksum_size_class_tablet_min(void);
uint16_t vorn_parse_checksum_size_class_desktop_min(void);
uint16_t vorn_parse_checksum_vorndoc_apply_edit(void);
uint16_t vorn_parse_checksum_vorndoc_diagnostics(void);
uint16_t vorn_parse_checksum_vorndoc_find_text(void);
uint16_t vorn_parse_checksum_vorndoc_list_blocks(void);

#ifdef __cplusplus
}
#endif

#endif
