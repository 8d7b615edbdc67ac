/* A C-only caller of the parser: compiled as C99 against vorn_parse.h alone. Parses a document,
 * provokes a failure with a bad optional argument and frees every buffer. Exits 0 on success. */
#include "vorn-parse/src/ffi/vorn_parse.h"

#include <stdio.h>
#include <string.h>

/* Counts failed checks over the whole run; main turns any count above zero into exit code 1. */
static int failures = 0;

/* Records the failure and returns, so the later checks still run. */
static void expect(int ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

/* Takes an explicit length because the bytes may include zeros: the absent argument is a single
   zero byte, which strlen would count as empty. */
static ForeignBuffer buffer_of(const char *bytes, int32_t len)
{
    ForeignCallStatus status;
    ForeignByteSlice slice;
    ForeignBuffer buf;
    memset(&status, 0, sizeof status);
    slice.len = len;
    slice.data = (const uint8_t *)bytes;
    buf = vorn_parse_buffer_from_bytes(slice, &status);
    expect(status.code == 0, "buffer from bytes");
    return buf;
}

/* Gives the buffer back to the library that made it instead of calling free. main uses this for
   the buffers it receives, not for those it passes as arguments. */
static void release(ForeignBuffer buf)
{
    ForeignCallStatus status;
    memset(&status, 0, sizeof status);
    vorn_parse_buffer_free(buf, &status);
    expect(status.code == 0, "buffer free");
}

int main(void)
{
    static const char source[] = "# Hello\n\n::callout[id=c]\nText\n::\n";
    static const char absent[] = {0};
    /* The first byte of an optional argument is its tag. Zero means no value, and 2 is one the
       parser refuses. */
    static const char bad_tag[] = {2};
    ForeignCallStatus status;
    ForeignBuffer doc;
    ForeignBuffer failed;

    expect(vorn_parse_contract_version() == 26, "contract version");

    memset(&status, 0, sizeof status);
    doc = vorn_parse_fn_parse_to_native(buffer_of(source, (int32_t)strlen(source)), &status);
    expect(status.code == 0, "parse succeeds");
    /* The version is stored with its high byte first, so 0, 0, 0, 0x10 reads as 16. The length is
       tested first so that a short buffer is not read past its end. */
    expect(doc.len >= 4 && doc.data[0] == 0 && doc.data[1] == 0 && doc.data[2] == 0 && doc.data[3] == 0x10,
           "document starts with schema version 16");
    release(doc);

    /* The same status is used again, so it is cleared to keep the first call's result out of the
       checks below. */
    memset(&status, 0, sizeof status);
    failed = vorn_parse_fn_parse_to_native_styled(buffer_of(source, (int32_t)strlen(source)), buffer_of(absent, 1),
                                                  buffer_of(bad_tag, 1), buffer_of(absent, 1), &status);
    expect(status.code == 2, "a bad optional argument fails with status 2");
    expect(failed.data == NULL && failed.len == 0, "a failed call returns the empty buffer");
    expect(status.errorBuf.len > 0 &&
               memcmp(status.errorBuf.data, "Failed to convert arg 'accent': ", 32) == 0,
           "the message names the argument");
    release(status.errorBuf);

    if (failures == 0) printf("C boundary program passed\n");
    return failures == 0 ? 0 : 1;
}
