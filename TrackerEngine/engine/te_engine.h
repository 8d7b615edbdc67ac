/* The real-time engine: one instance record driven through plain functions. The control thread
   (the engine owner) calls the setters and getters; the device's I/O thread runs te_cycle. Every
   value that crosses between them is one aligned word stored and loaded atomically; buffers the
   cycle may still read are handed over by a generation handshake (track audio) or retired until
   every cycle begun before they were replaced has ended (ride curves). The cycle never allocates, locks or blocks, and
   reads only memory the engine's owner allocated for it: never a file mapping (see te_play_ring). */
#ifndef TRACKERENGINE_ENGINE_TE_ENGINE_H
#define TRACKERENGINE_ENGINE_TE_ENGINE_H

#include "Platform/Audio/AudioBuffers.h"

#include <stddef.h>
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

/* Track audio, mono. A track plays either samples the caller holds whole in its own memory (a
   short take, the tests; kept alive until te_track_swap_busy reads 0), or a ring (te_play_ring).

   Songs of any length in bounded memory. A long song's tracks live in scratch files on the disk
   (the studio's track renders, take caches and board prints), whose pages belong to the page cache
   and which the kernel takes back whenever memory is short: reading them may wait on the disk,
   which the cycle must never do. So the cycle never touches a file or a file mapping. Each playing
   track, and each side of a crossfade, has a ring of its own: anonymous memory the ring's creator
   allocates and locks (mlock) where the memory-lock limit allows, sized by time at the device's
   rate and bounded for sixteen tracks, in blocks of TE_PLAY_RING_BLOCK samples. A block holds one
   stretch of the track, samples [b * TE_PLAY_RING_BLOCK, (b + 1) * TE_PLAY_RING_BLOCK), and one word says
   which b (or none). Who fills what:
   - the studio's reader thread, and only it, decides what a ring's blocks hold and fills them from
     the track's file with ordinary reads: the stretch around the playhead and seconds ahead of it,
     and a landing at every spot the transport may jump to (a play's start, a seek's target, the
     punch-in, a loop's start). It takes a block back by marking it empty before its samples
     change (te_play_ring_take), and hands it over once they are written (te_play_ring_hold, a release store);
   - the cycle reads a ring with acquire loads of those words and copies what they promise, checks
     each word again after its copy (a block taken back meanwhile counts as missing), and never
     waits: from the first sample the ring does not hold to the end of the cycle the track plays
     silence, and the cycle counts one dropout (te_dropouts) — sample-exactly from where the ring
     runs out.
   A seek is served by the landing its target was given (the owner holds the spot before it seeks)
   or, failing that, by the wait below. A swap is served without waiting on anyone: the new audio
   goes into the slot's free half as usual, but while the transport plays the cycle takes it up only
   once its ring holds the fade's stretch from where the track plays now (the old side plays on
   meanwhile, and te_track_swap_busy stays 1), so that a crossfade never falls into silence.
   Where the transport lands (a play's start, a seek while playing) the audio may not be in a ring
   yet: the transport then waits where it landed, cycle by cycle (silence, no click, nothing
   recorded, the position unchanged), until every track's first cycle is there, at most
   TE_LANDING_WAIT_SECONDS, so that a start on a busy disk comes a little late rather than with its
   first notes missing; past that it rolls, and what is missing drops out. */
#define TE_LANDING_WAIT_SECONDS 2
/* A swap onto a ring that has not held the fade's stretch after this many seconds of playing is
   taken up all the same (what the ring lacks drops out), and counted in te_late_swaps. */
#define TE_SWAP_WAIT_SECONDS 2
#define TE_PLAY_RING_BLOCK 4096
typedef struct te_play_ring te_play_ring;
/* A ring of `blocks` empty blocks for a track of `length` samples, its memory locked where the
   limit allows (control side); null when memory runs out. */
te_play_ring* te_play_ring_create(int64_t length, int32_t blocks);
/* Free only once no slot refers to it any more (as for the samples a slot plays). */
void te_play_ring_destroy(te_play_ring* ring);
int64_t te_play_ring_length(const te_play_ring* ring);
int32_t te_play_ring_blocks(const te_play_ring* ring);
/* 1 when the ring's memory is locked now: 0 when the memory-lock limit refused it, or code took its
   lock since (where swap could page it out, te_keep_cycle_memory locks it again as room comes). */
int32_t te_play_ring_locked(const te_play_ring* ring);
/* Reader side, one thread per ring: which track block `slot` holds (-1: none); taking a slot marks
   it empty and gives its TE_PLAY_RING_BLOCK samples to write; holding it hands them over as `block`. */
int64_t te_play_ring_slot_holds(const te_play_ring* ring, int32_t slot);
float* te_play_ring_take(te_play_ring* ring, int32_t slot);
void te_play_ring_hold(te_play_ring* ring, int32_t slot, int64_t block);
/* 1 when the ring holds every sample of [from, to) (samples outside the track count as held:
   they are silence); lock-free, safe on the I/O thread. */
int32_t te_play_ring_covers(const te_play_ring* ring, int64_t from, int64_t to);
/* Copies samples [from, from + count) into `out` (silence outside the track) and returns how many
   came before the first one the ring does not hold; lock-free, safe on the I/O thread. */
int64_t te_play_ring_read(const te_play_ring* ring, int64_t from, int64_t count, float* out);
/* Cycles since the device opened in which a track met a stretch its ring did not hold and played
   silence from there on. */
uint64_t te_dropouts(const te_engine* e);
/* Swaps taken up past TE_SWAP_WAIT_SECONDS without their ring holding the fade's stretch. */
uint64_t te_late_swaps(const te_engine* e);
/* As te_set_track_buffer / te_swap_track_buffer, the track read through `ring` (null plays nothing). */
void te_set_track_ring(te_engine* e, int32_t track, const te_play_ring* ring);
int32_t te_swap_track_ring(te_engine* e, int32_t track, const te_play_ring* ring, int32_t fadeFrames);

void te_set_track_buffer(te_engine* e, int32_t track, const float* samples, int64_t length);
int32_t te_swap_track_buffer(te_engine* e, int32_t track, const float* samples, int64_t length, int32_t fadeFrames);
/* 1 while the slot's last swap is not taken up yet or its crossfade still runs. */
int32_t te_track_swap_busy(const te_engine* e, int32_t track);
/* Copies the points; a null list or a count below 1 removes the curve. */
void te_set_track_rides(te_engine* e, int32_t track, int32_t parameter, const te_ride_point* points, int32_t count);

/* Waits (1 ms polls, at most 500) for the I/O thread to finish `cycles` more cycles. */
void te_wait_cycles(te_engine* e, int32_t cycles);
/* The end of a recording, from its stop on (any thread but the I/O thread): te_cycles_begun read
   after te_stop counts every cycle that may still write the record rings; te_wait_cycles_ended waits
   (1 ms polls, for as long as it takes) until that many cycles have ended, so the rings hold their
   last sample, and returns at once when the device is closed. Each cycle that te_cycles_begun does
   not count sees every store its caller made before it, in any memory order. */
uint64_t te_cycles_begun(const te_engine* e);
void te_wait_cycles_ended(te_engine* e, uint64_t begun);

/* Transport. */
void te_play(te_engine* e, int64_t from, int32_t recording, int64_t punchIn);
void te_stop(te_engine* e);
void te_seek(te_engine* e, int64_t position);

/* Record rings: arm a ring for an input channel (-1 disarms); the disk thread drains them. */
void te_set_rec_slot(te_engine* e, int32_t ring, int32_t input);
uint32_t te_ring_read(te_engine* e, int32_t ring, float* destination, uint32_t maxCount);
uint64_t te_ring_overflows(const te_engine* e, int32_t ring);
/* The samples of a ring's stream its file drops (set before arming), and the places the device
   lost inside the ring's take (te_bank_note_lost; read once its last cycle is over, it closes the
   take's account: te_bank_ring_gaps). */
void te_set_rec_skip(te_engine* e, int32_t ring, uint64_t samples);
uint64_t te_ring_gaps(te_engine* e, int32_t ring);
/* 0 while that count waits for the cycle after the take's last one (te_bank_ring_told). */
int32_t te_ring_told(const te_engine* e, int32_t ring);
/* Samples the I/O thread wrote into the ring that the disk thread has not read yet. */
uint32_t te_ring_pending(const te_engine* e, int32_t ring);
/* How many rings are locked in memory now: all eight unless the memory-lock limit refused some, or
   code locked later took their locks (te_record_banks_yield). */
int32_t te_rings_locked(const te_engine* e);

/* The song's audio lives in files of the studio's own that it maps (its scratch files: the take
   caches', the track renders', the boards' prints), read by the ring reader, never by a cycle. Where
   te_keep_cycle_resident locks all the process maps, their mappings are let go again, and only
   theirs: every other mapping stays as it was locked, a sound server's shared memory above all,
   which its client library (libjack, PipeWire's) locks for its ports' buffers. A file is named so by
   its descriptor, from te_note_audio_file (once it is made; every mapping of it is the song's audio,
   made before or after) to te_forget_audio_file (before it is closed). Off the audio thread. */
void te_note_audio_file(int fd);
void te_forget_audio_file(int fd);

/* The cycle's code and constants kept in memory: under memory pressure the kernel takes back a
   program's clean pages first, and a cycle that meets one of its own pages gone waits on the disk
   for it. Where the memory-lock limit holds the process (unlimited, as an audio group's usual
   `memlock unlimited`, or as large as all it maps), all it maps now is locked (mlockall, each page
   as it is met, the song's audio files let go again: te_note_audio_file), as JACK's clients do;
   never what it maps later, whose code a cycle may enter is kept as it loads (below). Under a
   smaller limit, only what a cycle can run: the engine's code and constants, which the link lays
   out apart from the rest of the program (engine/cycle-code.ld: every function a cycle can call,
   whichever kernel or send is on, the device's callback around the engine's and the live graphs'
   renders beside it, Platform/Audio/CycleCode.h), and whole, every segment of theirs the library
   does not write, the libraries those call: the math library (pow, exp, sin) and the C library
   (memcpy, the clock, the cancel calls) with the loader's; not the C++ library nor its unwinder,
   which no cycle enters, nor a device's client library (JACK's, ALSA's), which its device keeps as
   it starts (te_keep_device_resident); a process that may lock past the limit (root) keeps those
   whole at any limit. Chosen from the
   loader's list and the objects' headers, the same bytes on every machine with the same packages;
   locked where they are mapped, so that tracers and debuggers still see each library's file. The
   cycle's pages are read in and locked at once, once per process; 1 when locked, 0 when the
   memory-lock limit refused, the pages then only read ahead (they may fault again under pressure).
   Where the limit leaves no room, the record rings give up their locks for it first, past the
   first two where swap (zram's too) could page them out, all of them where nothing could, here as
   for a device's and a plug-in's code below (te_record_banks_yield). The program's
   calls into shared libraries are bound as it loads; the C, C++ and math libraries bind their own
   calls out at their first (none on a cycle's way: their error paths, a thread's start and end, a
   throw). Off the audio thread and the window's. */
int32_t te_keep_cycle_resident(void);
/* The bytes te_keep_cycle_resident keeps (before it runs, what it will keep), and those
   te_keep_device_resident and te_keep_library_resident have kept since, each loaded library once
   however often it is kept (every keep locks its libraries again: one unloaded and loaded again at
   its old place lost its locks with its old mapping), a library unloaded since leaving the account
   at the next keep: what a memory-lock limit must leave room for. */
size_t te_cycle_resident_bytes(void);
/* The bytes te_keep_cycle_resident will lock once it runs; 0 once it has run, its locks then among
   the process's own (VmLck). */
size_t te_cycle_resident_bytes_ahead(void);
/* Keeps a loaded library in memory as te_keep_cycle_resident keeps the cycle's libraries, with what
   its run() can enter: every library it needs and those need (the runtimes, a plug-in's FFT
   library, a resampler, codec or synth library, whatever it links), but a library that draws (the
   window systems' own, GL, the drawing and widget toolkits: cairo, pango, GTK, Qt's GUI, by what
   each is) and what only such a library needs (fonts, images), which no run() calls; a plug-in's,
   whose run() the cycle calls once
   the plug-in is instantiated, `entry` a function of it. The caller holds the library loaded
   meanwhile; its segments are locked until it is unloaded. Reads the pages in: off the audio thread
   and the window's. 1 when locked (or locked already), 0 when the memory-lock limit refused or
   `entry` is in no library; `bytes` (may be null) gets the bytes newly kept, which
   te_cycle_resident_bytes counts from then on, or where the limit refused, the bytes of the
   objects it left unlocked (the plug-in's own code is locked first, and is not among them once
   locked). */
int32_t te_keep_library_resident(const void* entry, size_t* bytes);
/* Keeps in memory, as te_keep_library_resident keeps a plug-in, the code a device runs of its own:
   its client library (the object holding `client`, a function of it: JACK's, whose loop its thread
   runs between cycles, ALSA's, whose reads and writes it runs), alone, and of the objects the
   device's open loaded (`loaded`, `count` files, as the loader lists them: those in its list after
   the open that were not before), those loaded at run time (an ALSA pcm's modules, a sound server's
   client's plug-ins and modules, a LADSPA plug-in a pcm runs, whatever their names), each with the
   libraries it links and those link (libpulse, libpipewire, libsamplerate). Nothing a device does
   not run: a module another pcm's open left loaded is not among `loaded`, and what the device
   before kept that this one does not run is let go (but what the cycle or a plug-in keeps too, and
   all under the lock-all way). Locks them again where kept already (a device started again). Off the audio thread and the window's, once the device is
   open, before its first cycle. 1 when locked, 0 when the memory-lock limit refused; `bytes` (may
   be null) gets the bytes newly kept, which te_cycle_resident_bytes counts from then on. */
int32_t te_keep_device_resident(const void* client, const char* const* loaded, size_t count, size_t* bytes);

/* One cycle of `frames` frames (I/O thread). Either list may be null. */
void te_cycle(te_engine* e, const oxb_audio_buffer_list* input, oxb_audio_buffer_list* output, uint32_t frames);
/* The same over one interleaved buffer each way, for callers without a device. */
void te_test_cycle(te_engine* e, const float* input, uint32_t inputChannels, float* output, uint32_t outputChannels,
                   uint32_t frames);

#ifdef __cplusplus
}
#endif

#endif
