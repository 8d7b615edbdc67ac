/* The eight record rings: single-producer (the device's I/O thread), single-consumer (the disk
   thread) rings of 2^18 floats, one per armed input. The engine keeps one bank; its
   te_set_rec_slot, te_ring_read, te_ring_overflows and te_ring_pending forward to the functions here.

   Nothing in a ring is ever overwritten: a full ring keeps what fits and counts every sample it
   had to drop as an overflow. */
#ifndef TRACKERENGINE_RECORD_TE_RECORD_BANK_H
#define TRACKERENGINE_RECORD_TE_RECORD_BANK_H

#include "Platform/Audio/AudioBuffers.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TE_RECORD_RINGS 8
#define TE_RING_SAMPLES 262144u /* 2^18 */
/* The rings a bank keeps locked whatever code asks their locks of it (te_record_banks_yield), where
   the kernel could page them out: a stereo input's take. */
#define TE_RECORD_RINGS_KEPT 2

typedef struct te_record_bank te_record_bank;

/* Allocates the eight rings, all disarmed; null when memory runs out. Control thread.
   The rings' pages are resident from here on, locked in memory as far as RLIMIT_MEMLOCK allows once
   the cycle's code has its room (te_cycle_resident_bytes_ahead: the default 8 MB is the eight rings' size
   and would leave the code none), until code locked later takes the locks of the farthest
   (te_record_banks_yield); and not inherited by child processes: a fork never makes the I/O thread
   fault on them (and a forked child that does not exec cannot record). */
te_record_bank* te_record_bank_create(void);
void te_record_bank_destroy(te_record_bank* bank);

/* Disarms the ring, clears its counters, then arms it for the input channel (-1 leaves it
   disarmed). Rings above 7 are ignored. Control thread, while the I/O thread may run. */
void te_bank_set_rec_slot(te_record_bank* bank, int32_t ring, int32_t input);
int32_t te_bank_ring_input(const te_record_bank* bank, int32_t ring);

/* Disk thread: copies up to `max` of the oldest samples; returns how many. */
uint32_t te_bank_ring_read(te_record_bank* bank, int32_t ring, float* destination, uint32_t max);
uint64_t te_bank_ring_overflows(const te_record_bank* bank, int32_t ring);
/* Samples written and not yet read. */
uint32_t te_bank_ring_pending(const te_record_bank* bank, int32_t ring);
/* How many of the eight rings are locked now: those the memory-lock limit let the bank lock, less
   those it gave up since (te_record_banks_yield). Any thread. */
int32_t te_bank_rings_locked(const te_record_bank* bank);

/* The memory-lock limit refused to lock `bytes` of code the cycle runs (its own, a device's, a
   plug-in's): the banks give up the locks of their farthest locked rings, the eighth of every bank
   before the seventh of any, as many as make room for the bytes, and never the first
   TE_RECORD_RINGS_KEPT of a bank where the kernel can page anonymous memory out (to swap, zram's too);
   where it cannot, down to none. Code is a file's pages, which the kernel takes back under any
   pressure, to be read again from the disk inside the cycle that meets them gone; a ring's pages
   stay the process's own, resident and not inherited, which only swap can take, and a ring past the
   second is written only by a recording of that many inputs. 1 when the room is made (the lock is
   worth trying again); 0 when the limit is not what refused, or the rings above the floor would not
   make the room: then no ring gives up its lock. Any thread but the audio thread: it waits for a
   bank being made or going. */
int32_t te_record_banks_yield(size_t bytes);
/* From now on te_record_banks_yield decides as if the kernel could (1) or could not (0) page anonymous
   memory out, or (-1) as the machine says: for tests, whose answers may not depend on the machine's
   swap. Any thread. */
void te_record_banks_assume_pageable(int32_t pageable);
/* From now on, where te_record_banks_assume_pageable leaves it to the machine, the kernel's list of
   swaps in use is read from `file` (null: /proc/swaps, as ever) at each decision: for tests of a swap
   that comes or goes during a session. Any thread. */
void te_record_banks_read_swaps_from(const char* file);
/* 1 where the kernel can page anonymous memory out (a swap in use, zram's too), as te_record_banks_yield
   decides it, read now: only there does a ring left unlocked risk a fault the audio thread waits on the disk
   for. Any thread. */
int32_t te_anonymous_memory_pageable(void);

/* I/O thread: appends frames skip .. skip + count - 1 of each armed ring's input channel
   (counted across the list's buffers; silence for a channel the list does not have). */
void te_bank_record(te_record_bank* bank, const oxb_audio_buffer_list* input, uint32_t skip, uint32_t count);

/* A take misses only what the device lost between its first frame and its last: a cycle lost
   before the first frame the file keeps, or after the last, is no place inside it. The control
   thread names, before arming, how many of the ring's first samples the file drops (the latency
   compensation). The I/O thread tells every cycle the device's count of lost places (its sample
   time's jumps and overloads) as that cycle runs, with whether the device lost the place just
   before it and counts that only later (`owed`), the frames it records (`count`, 0 when none), and
   whether the device's jumps show one cycle after the place they mark (`late`). The places a ring's
   take misses are that count's growth from its first cycle that brings the file frames to its last
   one, each taken one cycle later where jumps show late. Arming the ring clears the account, not
   the samples dropped. */
void te_bank_set_rec_skip(te_record_bank* bank, int32_t ring, uint64_t samples);
void te_bank_note_lost(te_record_bank* bank, uint64_t lost, int32_t owed, uint32_t count, int32_t late);
/* The places the ring's take misses, read once the take's last cycle is over. Where the cycle after
   it has not come (te_bank_ring_told is 0: a server that stopped answering, or one slower than the
   caller waits), the place the device said the last cycle owes counts, and the account is closed
   then: that cycle, should it come, changes nothing. */
uint64_t te_bank_ring_gaps(te_record_bank* bank, int32_t ring);
/* 0 while the ring's take still waits for the cycle after its last one to tell of a place before
   it (jumps that show late), else 1. */
int32_t te_bank_ring_told(const te_record_bank* bank, int32_t ring);

#ifdef __cplusplus
}
#endif

#endif
