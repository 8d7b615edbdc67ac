/* The real-time engine: one instance record driven through plain functions. The control thread
   (the engine owner) calls the setters and getters; the device's I/O thread runs te_cycle. Every
   value that crosses between them is one aligned word stored and loaded atomically; buffers the
   cycle may still read are handed over by a generation handshake (track audio) or retired for
   two cycles before they are freed (ride curves). The cycle never allocates, locks or blocks. */
#ifndef TRACKERENGINE_ENGINE_TE_ENGINE_H
#define TRACKERENGINE_ENGINE_TE_ENGINE_H

#include "Platform/Audio/AudioBuffers.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TE_TRACKS 16
#define TE_BUS_FRAMES 8192
#define TE_TAP_SAMPLES 65536u
#define TE_INPUT_PEAKS 64
#define TE_RETIRED_CURVES 64

/* Ridden parameters, in the song's order. */
enum { TE_RIDE_LEVEL = 0, TE_RIDE_PAN = 1, TE_RIDE_ROOM = 2, TE_RIDE_PLATE = 3, TE_RIDE_COUNT = 4 };

typedef struct te_ride_point {
    int64_t sample;
    float value; /* level: dB over the track gain; pan: -1..1; sends: 0..1 */
} te_ride_point;

typedef struct te_engine te_engine;

/* Life cycle (control thread). te_create allocates every buffer the cycle needs; null only when
   memory runs out. te_prepare rebuilds the rate-dependent kernels while no cycle runs. */
te_engine* te_create(void);
void te_prepare(te_engine* e, double sampleRate);
void te_destroy(te_engine* e);

/* Device (control thread). Statuses as te_session_open. */
int32_t te_open(te_engine* e, uint32_t device, uint32_t bufferFrames, double sampleRate);
void te_close(te_engine* e);
uint64_t te_xruns(const te_engine* e);
int64_t te_io_offset(const te_engine* e);

/* Getters (any thread). */
int32_t te_is_open(const te_engine* e);
double te_sample_rate(const te_engine* e);
uint32_t te_buffer_frames(const te_engine* e);
int32_t te_is_playing(const te_engine* e);
int64_t te_position(const te_engine* e);
float te_meter_momentary(const te_engine* e);
float te_meter_short_term(const te_engine* e);
float te_meter_integrated(const te_engine* e);
float te_drums_reduction(te_engine* e);
float te_master_reduction(te_engine* e);

/* Peaks: read-and-reset; out-of-range indexes give 0. */
float te_input_peak(te_engine* e, int32_t channel);
float te_track_peak(te_engine* e, int32_t track);
float te_return_peak(te_engine* e, int32_t index);
float te_drums_peak(te_engine* e, int32_t channel);
float te_master_peak(te_engine* e, int32_t channel);

/* Setters (control thread); out-of-range indexes change nothing. */
void te_set_tempo(te_engine* e, int32_t numerator, int32_t denominator, double tempo);
void te_set_click(te_engine* e, int32_t on, int32_t outputPair, float gain);
void te_set_click_sound(te_engine* e, int32_t sound);
void te_set_music_out(te_engine* e, int32_t outputPair);
void te_set_track_gain(te_engine* e, int32_t track, float gain);
void te_set_track_pan(te_engine* e, int32_t track, float pan);
void te_set_send(te_engine* e, int32_t track, int32_t ret, float level);
void te_set_track_bus(te_engine* e, int32_t track, int32_t on);
void te_set_return_level(te_engine* e, int32_t ret, float level);
void te_set_return_knob(te_engine* e, int32_t ret, int32_t knob, float value);
void te_set_drums_on(te_engine* e, int32_t on);
void te_set_master_on(te_engine* e, int32_t on);
void te_set_drums(te_engine* e, int32_t parameter, float value);
void te_set_master(te_engine* e, int32_t parameter, float value);

/* Tuner tap: one input channel copied into a ring the tuner drains. */
void te_set_tap(te_engine* e, int32_t input);
uint32_t te_tap_read(te_engine* e, float* destination, uint32_t maxCount);

/* Track audio (mono, owned by the caller, kept alive until te_track_swap_busy reads 0).

   Songs of any length in bounded memory. A track's samples are not the process's own memory: the
   studio lays each track's render (and the take caches and board prints it is made from) in a
   file of its own in the per-run scratch folder and hands the engine a read-only MAP_SHARED
   mapping of it, so that its pages belong to the page cache and the kernel can take them back
   whenever memory is short; the interface stays a track's samples and length, swapped under a
   crossfade. Reading such a mapping may fault to the disk, which the cycle must never wait for,
   so a buffer may come with a residency map (te_residency): one bit per chunk of
   TE_RESIDENCY_CHUNK samples, set by the studio's page keeper (its own thread) only once that
   chunk's pages are in memory, and cleared before the keeper lets a chunk go. The keeper keeps
   resident, ahead of the cycle, the stretch around the playhead and around the places the
   transport may jump to (a loop's start, the punch points, a pending seek's target). The cycle
   reads the bits with acquire loads and never touches a page not known resident: a track whose
   samples for a cycle fall in such a chunk plays silence for that cycle (both halves of a
   crossfade are checked) and counts one dropout (te_dropouts). A buffer without a map is memory
   the caller holds whole (heap buffers): every sample of it is resident.
   Where the transport lands (a play's start, a seek while playing) the audio may not be in memory
   yet, as nothing held it there: the transport then waits where it landed, cycle by cycle (silence,
   no click, nothing recorded, the position unchanged), until every track's first cycle is
   resident, at most TE_LANDING_WAIT_SECONDS, so that a start on a busy disk comes a little late
   rather than with its first notes missing; past that it rolls, and what is missing drops out. */
#define TE_LANDING_WAIT_SECONDS 2
#define TE_RESIDENCY_CHUNK 32768
typedef struct te_residency te_residency;
/* A map of `length` samples, every chunk not resident; null when memory runs out (control side). */
te_residency* te_residency_create(int64_t length);
/* Free only once no slot refers to it any more (as for the samples it describes). */
void te_residency_destroy(te_residency* map);
/* Marks the chunks that [from, to) touches resident (1) or not (0); any thread. */
void te_residency_mark(te_residency* map, int64_t from, int64_t to, int32_t resident);
/* 1 when every chunk [from, to) touches is resident; lock-free, safe on the I/O thread. */
int32_t te_residency_covers(const te_residency* map, int64_t from, int64_t to);
/* Cycles in which a track met a chunk not known resident and played silence instead. */
uint64_t te_dropouts(const te_engine* e);
/* As te_set_track_buffer / te_swap_track_buffer, the buffer read only where `map` says resident. */
void te_set_track_pages(te_engine* e, int32_t track, const float* samples, int64_t length, const te_residency* map);
int32_t te_swap_track_pages(te_engine* e, int32_t track, const float* samples, int64_t length,
                            const te_residency* map, int32_t fadeFrames);

void te_set_track_buffer(te_engine* e, int32_t track, const float* samples, int64_t length);
int32_t te_swap_track_buffer(te_engine* e, int32_t track, const float* samples, int64_t length, int32_t fadeFrames);
int32_t te_track_swap_busy(const te_engine* e, int32_t track);
/* Copies the points; a null list or a count below 1 removes the curve. */
void te_set_track_rides(te_engine* e, int32_t track, int32_t parameter, const te_ride_point* points, int32_t count);

/* Waits (1 ms polls, at most 500) for the I/O thread to finish `cycles` more cycles. */
void te_wait_cycles(te_engine* e, int32_t cycles);

/* Transport. */
void te_play(te_engine* e, int64_t from, int32_t recording, int64_t punchIn);
void te_stop(te_engine* e);
void te_seek(te_engine* e, int64_t position);

/* Record rings: arm a ring for an input channel (-1 disarms); the disk thread drains them. */
void te_set_rec_slot(te_engine* e, int32_t ring, int32_t input);
uint32_t te_ring_read(te_engine* e, int32_t ring, float* destination, uint32_t maxCount);
uint64_t te_ring_overflows(const te_engine* e, int32_t ring);
/* Samples the I/O thread wrote into the ring that the disk thread has not read yet. */
uint32_t te_ring_pending(const te_engine* e, int32_t ring);
/* How many rings are locked in memory (all eight unless the memory-lock limit refused some). */
int32_t te_rings_locked(const te_engine* e);

/* One cycle of `frames` frames (I/O thread). Either list may be null. */
void te_cycle(te_engine* e, const oxb_audio_buffer_list* input, oxb_audio_buffer_list* output, uint32_t frames);
/* The same over one interleaved buffer each way, for callers without a device. */
void te_test_cycle(te_engine* e, const float* input, uint32_t inputChannels, float* output, uint32_t outputChannels,
                   uint32_t frames);

#ifdef __cplusplus
}
#endif

#endif
