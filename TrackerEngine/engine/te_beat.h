/* Beat and pan arithmetic shared by the engine, the tempo grid and every offline path, so that all
 * of them agree to the sample and to the last bit. Pure: no instance, no allocation, no lock;
 * callable from the audio device's I/O thread. */
#ifndef TRACKERENGINE_TE_BEAT_H
#define TRACKERENGINE_TE_BEAT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The sample where the 0-based beat begins. A beat is one note of the meter's denominator; bpm
 * counts quarter notes. Each beat is rounded from its exact position on its own (halves away from
 * zero), so no error accumulates over a song. */
int64_t te_beat_start(int64_t beat, int32_t denominator, double sampleRate, double bpm);

/* The largest beat whose start is at or before the position; 0 for positions at or before 0. */
int64_t te_beat_index_at(int64_t position, int32_t denominator, double sampleRate, double bpm);

/* Constant-power pan law: centre is unity on both sides, a hard pan gives sqrt(2) on one side and
 * silence on the other. Pan runs from -1 (left) to +1 (right) and is clamped. */
void te_pan_gains(float* left, float* right, float pan);

#ifdef __cplusplus
}
#endif

#endif
