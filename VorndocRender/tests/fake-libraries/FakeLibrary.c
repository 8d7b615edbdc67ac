/*
 * Keeps the buffer accounting and scripted answers behind the fake exports. Buffers come from
 * fake_buffer, which records their addresses in a table, and go back through fake_release, which
 * aborts on an address the table does not hold. fake_operation joins the two: it releases the
 * arguments, then answers from the environment, which is read afresh on each call. A destructor
 * reports the totals when the process ends normally.
 */
#include "FakeLibrary.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Every buffer handed out, so that a second release or a foreign pointer is caught. */
#define FAKE_MAX_BUFFERS 4096
static uint8_t *live[FAKE_MAX_BUFFERS];
static int created;

void fake_log(const char *what, const char *detail)
{
    fprintf(stderr, "fake: %s %s\n", what, detail ? detail : "");
    fflush(stderr);
}

uint32_t fake_env_u32(const char *name, uint32_t fallback)
{
    /* Unset and empty both give the fallback; text without leading digits reads as 0. */
    const char *text = getenv(name);
    return text && *text ? (uint32_t)strtoul(text, NULL, 10) : fallback;
}

ForeignBuffer fake_buffer(const uint8_t *bytes, uint64_t len)
{
    ForeignBuffer buf = {len, len, NULL};
    /* One byte more, so that an empty buffer still has storage to count. */
    buf.data = malloc(len + 1);
    /* An empty buffer may come with a null source, which memcpy must not be given even for zero
       bytes. */
    if (len) memcpy(buf.data, bytes, len);
    for (int i = 0; i < FAKE_MAX_BUFFERS; ++i)
        if (!live[i]) {
            live[i] = buf.data;
            break;
        }
    ++created;
    return buf;
}

void fake_release(ForeignBuffer buf, ForeignCallStatus *status)
{
    /* Checked before the table is touched, so the buffer stays counted as out, and the error
       message adds another one. */
    if (getenv("FAKE_FREE_FAILS")) {
        status->code = 2;
        status->errorBuf = fake_buffer((const uint8_t *)"no release today", 16);
        return;
    }
    if (!buf.data) {
        fake_log("released", "an empty buffer");
        return;
    }
    for (int i = 0; i < FAKE_MAX_BUFFERS; ++i)
        if (live[i] == buf.data) {
            live[i] = NULL;
            free(buf.data);
            fake_log("released", "a buffer");
            return;
        }
    fake_log("RELEASED-TWICE-OR-FOREIGN", "");
    abort();
}

ForeignBuffer fake_hex_buffer(const char *hex)
{
    uint8_t bytes[4096];
    uint64_t n = 0;
    /* Takes two digits at a time and skips spaces: "00 1F" gives the bytes 0 and 31. A lone last
       digit is dropped. */
    for (const char *p = hex; p[0] && p[1] && n < sizeof bytes;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        unsigned value = 0;
        sscanf(p, "%2x", &value);
        bytes[n++] = (uint8_t)value;
        p += 2;
    }
    return fake_buffer(bytes, n);
}

ForeignBuffer fake_operation(const char *name, ForeignCallStatus *status, int count, ...)
{
    va_list args;
    va_start(args, count);
    for (int i = 0; i < count; ++i) {
        /* A throwaway status keeps a failed release of an argument from showing up as the
           operation's own status. */
        ForeignCallStatus ignored = {0, {0, 0, NULL}};
        fake_release(va_arg(args, ForeignBuffer), &ignored);
    }
    va_end(args);
    fake_log("operation", name);
    const uint32_t code = fake_env_u32("FAKE_STATUS", 0);
    if (code != 0) {
        status->code = (int8_t)code;
        const char *error = getenv("FAKE_ERROR_HEX");
        if (error) status->errorBuf = fake_hex_buffer(error);
        return (ForeignBuffer){0, 0, NULL};
    }
    const char *result = getenv("FAKE_RESULT_HEX");
    /* An unset variable gives a null buffer that is not counted, while one set to nothing gives a
       real, counted buffer of length 0. */
    return result ? fake_hex_buffer(result) : (ForeignBuffer){0, 0, NULL};
}

/* Runs when a process ends normally: what is still out must be nothing. */
__attribute__((destructor)) static void fake_report(void)
{
    int out = 0;
    for (int i = 0; i < FAKE_MAX_BUFFERS; ++i) out += live[i] != NULL;
    fprintf(stderr, "fake: buffers created %d, still out %d\n", created, out);
}
