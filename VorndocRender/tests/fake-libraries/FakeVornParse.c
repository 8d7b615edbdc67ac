/* A stand-in for libvorn-parse.so with the real soname and exports (FakeLibrary.h). */
#include "FakeLibrary.h"

#include <stdio.h>

/* Places start at 1, so the default of 0 matches none and the real values are reported. Adding 1
   wraps within 16 bits, so 65535 becomes 0 and still differs from the real value. */
static uint16_t checksum(int place, const char *name, uint16_t real)
{
    fake_log("checksum", name);
    return fake_env_u32("FAKE_BAD_CHECKSUM", 0) == (uint32_t)place ? (uint16_t)(real + 1) : real;
}

uint32_t vorn_parse_contract_version(void)
{
    fake_log("contract", "libvorn-parse");
    return fake_env_u32("FAKE_CONTRACT", 26);
}

/* Places in the order the binding is to ask them. */
uint16_t vorn_parse_checksum_parse_vorndoc(void) { return checksum(1, "parse_vorndoc", VORN_PARSE_CHECKSUM_PARSE_VORNDOC); }
uint16_t vorn_parse_checksum_parse_to_native(void) { return checksum(2, "parse_to_native", VORN_PARSE_CHECKSUM_PARSE_TO_NATIVE); }
uint16_t vorn_parse_checksum_parse_to_native_styled(void) { return checksum(3, "parse_to_native_styled", VORN_PARSE_CHECKSUM_PARSE_TO_NATIVE_STYLED); }
uint16_t vorn_parse_checksum_resolve_size_class(void) { return checksum(4, "resolve_size_class", VORN_PARSE_CHECKSUM_RESOLVE_SIZE_CLASS); }
/* Desktop comes before tablet here, so FAKE_BAD_CHECKSUM=5 spoils this one and 6 the next. */
uint16_t vorn_parse_checksum_size_class_desktop_min(void) { return checksum(5, "size_class_desktop_min", VORN_PARSE_CHECKSUM_SIZE_CLASS_DESKTOP_MIN); }
uint16_t vorn_parse_checksum_size_class_tablet_min(void) { return checksum(6, "size_class_tablet_min", VORN_PARSE_CHECKSUM_SIZE_CLASS_TABLET_MIN); }
uint16_t vorn_parse_checksum_vorndoc_apply_edit(void) { return checksum(7, "vorndoc_apply_edit", VORN_PARSE_CHECKSUM_VORNDOC_APPLY_EDIT); }
uint16_t vorn_parse_checksum_vorndoc_diagnostics(void) { return checksum(8, "vorndoc_diagnostics", VORN_PARSE_CHECKSUM_VORNDOC_DIAGNOSTICS); }
uint16_t vorn_parse_checksum_vorndoc_find_text(void) { return checksum(9, "vorndoc_find_text", VORN_PARSE_CHECKSUM_VORNDOC_FIND_TEXT); }
uint16_t vorn_parse_checksum_vorndoc_list_blocks(void) { return checksum(10, "vorndoc_list_blocks", VORN_PARSE_CHECKSUM_VORNDOC_LIST_BLOCKS); }

/* Logs the bytes it is given in hex, then returns a counted copy, so the caller's slice need not
   outlive the call. */
ForeignBuffer vorn_parse_buffer_from_bytes(ForeignByteSlice bytes, ForeignCallStatus *status)
{
    (void)status;
    /* Room for 64 bytes at up to three characters each, plus the terminator. Longer input is cut
       in the log only; the copy below takes it whole. */
    char hex[3 * 64 + 1] = "";
    int at = 0;
    /* Each write overwrites the previous terminator, and the limit of 4 covers a space, two digits
       and a new terminator. The bytes 1 and 255 come out as "01 FF". */
    for (int32_t i = 0; i < bytes.len && i < 64; ++i) at += snprintf(hex + at, 4, i ? " %02X" : "%02X", bytes.data[i]);
    fake_log("lowered", hex);
    /* The length is signed; a negative one becomes 0 here, since the cast alone would turn it into
       an enormous size. */
    return fake_buffer(bytes.data, bytes.len > 0 ? (uint64_t)bytes.len : 0);
}

void vorn_parse_buffer_free(ForeignBuffer buf, ForeignCallStatus *status) { fake_release(buf, status); }

ForeignBuffer vorn_parse_fn_parse_vorndoc(ForeignBuffer source, ForeignCallStatus *status)
{
    /* The source is released inside this call, so the caller must not free it again. Its release
       is logged before the operation's name. */
    return fake_operation("parse_vorndoc", status, 1, source);
}
ForeignBuffer vorn_parse_fn_parse_to_native(ForeignBuffer source, ForeignCallStatus *status)
{
    return fake_operation("parse_to_native", status, 1, source);
}
ForeignBuffer vorn_parse_fn_parse_to_native_styled(ForeignBuffer source, ForeignBuffer style_pack, ForeignBuffer accent,
                                                   ForeignBuffer font, ForeignCallStatus *status)
{
    /* The count must equal the number of buffers that follow, because the variadic callee has no
       other way to know where they end. The three options travel as buffers too and are released
       like the source. */
    return fake_operation("parse_to_native_styled", status, 4, source, style_pack, accent, font);
}
ForeignBuffer vorn_parse_fn_resolve_size_class(uint32_t width, ForeignCallStatus *status)
{
    (void)width;
    /* The width is a plain number, so there is nothing to release; the answer is the scripted one
       whatever the width. */
    return fake_operation("resolve_size_class", status, 0);
}
uint32_t vorn_parse_fn_size_class_tablet_min(ForeignCallStatus *status)
{
    /* Called for its log line and the scripted status. The number returned is fixed, so a scripted
       failure shows only in the status. */
    fake_operation("size_class_tablet_min", status, 0);
    return 768;
}
uint32_t vorn_parse_fn_size_class_desktop_min(ForeignCallStatus *status)
{
    fake_operation("size_class_desktop_min", status, 0);
    /* As with the tablet minimum, this value comes back even when the status reports an error. */
    return 1024;
}
ForeignBuffer vorn_parse_fn_vorndoc_apply_edit(ForeignBuffer source, ForeignBuffer op_json, ForeignCallStatus *status)
{
    return fake_operation("vorndoc_apply_edit", status, 2, source, op_json);
}
ForeignBuffer vorn_parse_fn_vorndoc_diagnostics(ForeignBuffer source, ForeignCallStatus *status)
{
    return fake_operation("vorndoc_diagnostics", status, 1, source);
}
ForeignBuffer vorn_parse_fn_vorndoc_find_text(ForeignBuffer source, ForeignBuffer query, ForeignBuffer current_route,
                                              ForeignCallStatus *status)
{
    /* All three buffers are released in the order passed, the optional route included. */
    return fake_operation("vorndoc_find_text", status, 3, source, query, current_route);
}
ForeignBuffer vorn_parse_fn_vorndoc_list_blocks(ForeignBuffer source, ForeignCallStatus *status)
{
    return fake_operation("vorndoc_list_blocks", status, 1, source);
}
