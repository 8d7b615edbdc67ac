#pragma once
// Space effects kernel: seventeen effect algorithms ("kinds") on a mono input, stereo out, each
// with four knobs on a 0..10 scale. The engine's room and plate returns run kinds 2 and 11; every
// space pedal wraps one instance; the export renders the returns offline through the same code.
//
// Life: sk_create -> sk_reset before the first block -> sk_process per block, sk_set/sk_get at any
// time from any thread -> sk_set_rate on a rate change -> sk_destroy. sk_process never allocates
// or locks; input, left and right are three distinct buffers; no limit on the frame count.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct sk_kernel sk_kernel;

// Kinds; the raw values are the space pedals' raw values.
enum {
    SK_TAPE = 0,
    SK_CHORUS = 1,
    SK_REVERB = 2,
    SK_TREMOLO = 3,
    SK_PHASER = 4,
    SK_FLANGER = 5,
    SK_VIBRATO = 6,
    SK_SPRING = 7,
    SK_COMPRESSOR = 8,
    SK_AUTOWAH = 9,
    SK_ANALOG = 10,
    SK_PLATE = 11,
    SK_VIBE = 12,
    SK_GATE = 13,
    SK_SUBOCTAVE = 14,
    SK_DEESSER = 15,
    SK_TRANSIENT = 16,
    SK_KIND_COUNT = 17
};

// Resting knob value of a kind; 5 for an unknown kind or knob.
float sk_default(uint32_t kind, uint32_t knob);
sk_kernel* sk_create(uint32_t kind, double sampleRate);
/* The bytes of a kernel's own record, beside its lines. */
size_t sk_record_bytes(void);
void sk_set_rate(sk_kernel* k, double sampleRate);
void sk_reset(sk_kernel* k);
// Stores the knob's target, clamped to 0..10; the sound glides to it over about 500 frames.
void sk_set(sk_kernel* k, uint32_t knob, float value);
float sk_get(const sk_kernel* k, uint32_t knob);
void sk_process(sk_kernel* k, const float* input, float* left, float* right, int32_t frames);
void sk_destroy(sk_kernel* k);

#ifdef __cplusplus
}
#endif
