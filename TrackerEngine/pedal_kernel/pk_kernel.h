#pragma once
// Fitted-profile pedal kernel: plays a captured hardware pedal from its fitted model — pre-filter
// band, drive, 4x oversampled asymmetric waveshaper (optional octave fold and second stage), noise
// gate, a post filter of up to 2048 taps, a clean path, a tilt EQ and an output level.
//
// Settings arrive as one pk_params record through pk_set, which may run on any thread; the render
// side adopts a staged record at the start of a call only when it can take the hand-over lock
// without waiting, so the audio thread never blocks. No allocation after pk_create.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { PK_MAX_POST_TAPS = 2048 };

typedef struct pk_params {
    double pre_high_pass_hz;     // input high-pass corner; 0 or less: off
    double pre_low_pass_hz;      // low-pass after it; at or above 0.49 of the rate: off
    double drive_db;             // gain into the shaper
    double bias;                 // offset added before the shaper
    double asymmetry;            // scale of the curve's negative half, 0.05..1
    double hardness;             // soft (tanh, 0) to hard clip (1)
    int32_t stages;              // 2 or more runs the second stage
    double second_high_pass_hz;  // second stage band, at 4x the rate
    double second_low_pass_hz;   // 0 or less: the base sample rate
    double second_drive_db;      // gain into the second stage
    double second_hardness;      // 0..1
    double clean_gain;           // linear gain of the clean path; 0 or less: off
    int32_t clean_delay;         // samples of clean-path delay, used clamped to 0..511
    double level_db;             // output level
    double tilt_db;              // tilt around 800 Hz; exactly 0: off
    int32_t post_count;          // post-filter taps in use, 0..2048
    float post[PK_MAX_POST_TAPS]; // post-filter impulse response, first tap first
    double fold;                 // share of octave fold, 0..1; 0: off
    double gate_db;              // gate threshold; the gate works only below 0
    double gate_release_ms;      // gate closing time; 0 or less: 8 ms
} pk_params;

typedef struct pk_kernel pk_kernel;

pk_kernel* pk_create(double sampleRate);
void pk_set_rate(pk_kernel* k, double sampleRate);
void pk_reset(pk_kernel* k);
void pk_set(pk_kernel* k, const pk_params* params);
// The whole model; input and output may be the same buffer.
void pk_process(pk_kernel* k, const float* input, float* output, int32_t frames);
// The gate and shaper alone, for fitting.
void pk_process_curve(pk_kernel* k, const float* input, float* output, int32_t frames);
void pk_destroy(pk_kernel* k);

#ifdef __cplusplus
}
#endif
