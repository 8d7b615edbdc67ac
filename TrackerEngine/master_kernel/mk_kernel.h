#pragma once
// Bus and master processor: three-band EQ, "glue" compressor with automatic make-up, output gain
// and a true-peak look-ahead limiter under a ceiling. One instance finishes the drum bus, one the
// master, and the offline master model runs one over whole songs; all produce the same samples.
//
// Life: mk_create (allocates) -> mk_set any time, from any thread -> mk_process per block;
// mk_set_rate when the rate changes; mk_reset when the play position jumps; mk_destroy.
// mk_process never allocates, locks or blocks, and has no upper bound on the frame count.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct mk_kernel mk_kernel;

// Parameter indexes, named after the song's master settings that feed them.
enum {
    MK_GLUE = 0,     // knob 0..10: compressor amount (ratio 1:1..4:1, threshold -6..-30 dBFS)
    MK_ATTACK = 1,   // knob 0..10: detector attack 0.5 ms .. 50 ms
    MK_RELEASE = 2,  // knob 0..10: detector release 40 ms .. 1 s
    MK_LOW = 3,      // dB -12..+12: low shelf at 100 Hz
    MK_MID = 4,      // dB -12..+12: peak at 1 kHz, Q 0.8
    MK_HIGH = 5,     // dB -12..+12: high shelf at 8 kHz
    MK_GAIN = 6,     // dB -24..+24: output gain ahead of the limiter
    MK_CEILING = 7,  // dBFS -12..0: limiter ceiling (true peak)
    MK_PARAM_COUNT = 8
};

float mk_default(uint32_t index);
mk_kernel* mk_create(double sampleRate);
void mk_set_rate(mk_kernel* k, double sampleRate);
void mk_reset(mk_kernel* k);
void mk_set(mk_kernel* k, uint32_t index, float value);
int32_t mk_latency(const mk_kernel* k);
// The largest block gain reduction in dB (positive) since the previous call; read-and-reset.
float mk_reduction(mk_kernel* k);
void mk_process(mk_kernel* k, float* left, float* right, int32_t frames);
void mk_destroy(mk_kernel* k);
/* The bytes of a kernel's own record, its small buffers beside it. */
size_t mk_record_bytes(void);

#ifdef __cplusplus
}
#endif
