#pragma once
// The ear meter: loudness by BS.1770-4 (momentary, short-term, gated integrated, loudness range),
// true peak, sample peak, RMS, crest, stereo correlation, width and balance, and, when asked for at
// creation, third-octave and five-group band levels. The engine runs one without bands on the
// master output from its I/O thread; the mix ear runs meters with bands offline.
//
// Life: ek_create (allocates) -> ek_feed any chunk length, read at any moment -> ek_reset to start
// a new passage -> ek_destroy. Feeding, reading and resetting allocate nothing, lock nothing and
// make no system call. One meter belongs to one thread at a time.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ek_state ek_state;

// Flags of ek_create: bit 0 turns the band analysis on; bit 1 leaves loudness and true peak out
// (a meter of levels: sample peak, RMS, crest, correlation, width, balance and the bands); bit 2
// leaves the true peak out. For readers that need no more and want it at a fraction of the cost.
enum { EK_BANDS = 1, EK_LEVELS_ONLY = 2, EK_NO_TRUE_PEAK = 4 };
enum { EK_BAND_COUNT = 28, EK_FIVE_COUNT = 5 };

// A rate below 8000 Hz is measured as 8000 Hz. Null when memory runs out.
ek_state* ek_create(int32_t flags, double sampleRate);
void ek_reset(ek_state* m);
void ek_destroy(ek_state* m);
/* The bytes of a meter's own record, beside its bins. */
size_t ek_record_bytes(void);
// right may be null (mono); nothing happens for a null left or a count of 0 or less.
void ek_feed(ek_state* m, const float* left, const float* right, int32_t count);

int64_t ek_hops(const ek_state* m);
// −∞ too once every hop of the window held only zeros: silence measures nothing, whatever the
// filters still ring with from the sound before it.
double ek_momentary(const ek_state* m);     // LUFS, -inf before 4 hops
double ek_short_term(const ek_state* m);    // LUFS, -inf before 30 hops
double ek_max_momentary(const ek_state* m); // LUFS
double ek_max_short_term(const ek_state* m);
double ek_integrated(const ek_state* m);    // LUFS, gated
double ek_range(const ek_state* m);         // LU
double ek_true_peak(const ek_state* m);     // dBTP
double ek_sample_peak(const ek_state* m);   // dBFS
double ek_rms(const ek_state* m);           // dBFS
double ek_crest(const ek_state* m);         // dB
double ek_correlation(const ek_state* m);   // -1..1
double ek_width(const ek_state* m);         // dB, -60..60
double ek_balance(const ek_state* m);       // dB, -60..60, positive = right louder

// Third-octave centres 1000 * 2^((i - 15) / 3) Hz for bands 0..27; 0 otherwise.
double ek_band_centre(int32_t band);
// Mean power per analysed frame in dB; -inf without bands, before the first frame or out of range.
double ek_band(const ek_state* m, int32_t band);
double ek_five(const ek_state* m, int32_t group);

#ifdef __cplusplus
}
#endif
