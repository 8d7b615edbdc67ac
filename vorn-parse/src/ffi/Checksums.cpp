// The contract checksums, returned as the header states them.
#include "vorn-parse/src/ffi/vorn_parse.h"

// The attribute keeps these names exported even when the library is built with hidden visibility,
// and C linkage keeps them unmangled so that a caller can look them up by plain name.
#define VORN_EXPORT extern "C" __attribute__((visibility("default")))

// The value is a constant, not computed here: a changed prototype, even a renamed parameter,
// hashes differently, so its constant in the header has to be updated by hand with it.
VORN_EXPORT uint16_t vorn_parse_checksum_parse_vorndoc(void) { return VORN_PARSE_CHECKSUM_PARSE_VORNDOC; }
VORN_EXPORT uint16_t vorn_parse_checksum_parse_to_native(void) { return VORN_PARSE_CHECKSUM_PARSE_TO_NATIVE; }
VORN_EXPORT uint16_t vorn_parse_checksum_parse_to_native_styled(void) { return VORN_PARSE_CHECKSUM_PARSE_TO_NATIVE_STYLED; }
VORN_EXPORT uint16_t vorn_parse_checksum_resolve_size_class(void) { return VORN_PARSE_CHECKSUM_RESOLVE_SIZE_CLASS; }
VORN_EXPORT uint16_t vorn_parse_checksum_size_class_tablet_min(void) { return VORN_PARSE_CHECKSUM_SIZE_CLASS_TABLET_MIN; }
VORN_EXPORT uint16_t vorn_parse_checksum_size_class_desktop_min(void) { return VORN_PARSE_CHECKSUM_SIZE_CLASS_DESKTOP_MIN; }
VORN_EXPORT uint16_t vorn_parse_checksum_vorndoc_apply_edit(void) { return VORN_PARSE_CHECKSUM_VORNDOC_APPLY_EDIT; }
VORN_EXPORT uint16_t vorn_parse_checksum_vorndoc_diagnostics(void) { return VORN_PARSE_CHECKSUM_VORNDOC_DIAGNOSTICS; }
VORN_EXPORT uint16_t vorn_parse_checksum_vorndoc_find_text(void) { return VORN_PARSE_CHECKSUM_VORNDOC_FIND_TEXT; }
VORN_EXPORT uint16_t vorn_parse_checksum_vorndoc_list_blocks(void) { return VORN_PARSE_CHECKSUM_VORNDOC_LIST_BLOCKS; }
