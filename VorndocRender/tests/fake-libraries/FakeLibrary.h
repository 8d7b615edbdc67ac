/* What the two fake libraries share: buffers they count, scripted statuses and a log of what they
 * were asked, all steered by environment variables so that one build serves every scenario.
 *   FAKE_CONTRACT, FAKE_COMPANION_CONTRACT   the contract versions reported (default 26)
 *   FAKE_BAD_CHECKSUM                         the 1-based place (in the binding's order) of a checksum
 *                                             reported wrong; FAKE_COMPANION_BAD_CHECKSUM likewise
 *   FAKE_STATUS, FAKE_ERROR_HEX               the status code and error bytes of every operation
 *   FAKE_RESULT_HEX                           the bytes an operation returns (default none)
 *   FAKE_FREE_FAILS                           releasing a buffer reports a panic
 * Each query and buffer event is one line on standard error, prefixed "fake:". */
#ifndef FAKE_LIBRARY_H
#define FAKE_LIBRARY_H

#include "vorn-parse/src/ffi/vorn_parse.h"

#include <stdint.h>

void fake_log(const char *what, const char *detail);
uint32_t fake_env_u32(const char *name, uint32_t fallback);
ForeignBuffer fake_buffer(const uint8_t *bytes, uint64_t len);
void fake_release(ForeignBuffer buf, ForeignCallStatus *status);
ForeignBuffer fake_hex_buffer(const char *hex);
/* Sets the scripted status and returns the scripted result; frees `count` argument buffers. */
ForeignBuffer fake_operation(const char *name, ForeignCallStatus *status, int count, ...);

#endif
