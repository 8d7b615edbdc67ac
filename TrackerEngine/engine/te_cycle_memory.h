/* The anonymous memory a cycle touches, kept in memory where swap could take it: the stack the
   cycle runs on, the engine's state and buffers, the rings the cycle reads. Without swap the kernel
   never takes a page of it back once it is there, and a lock would only take the limit's room from
   code, whose pages the kernel takes back under any pressure: nothing is locked then. With swap (a
   file, a partition, zram) the kernel swaps out what a cycle touched least lately, and the cycle
   that meets one of its pages gone waits on the disk for it: it is locked then, read at each
   decision (te_anonymous_memory_pageable), in this order, each kind while the memory-lock limit
   has room beside the code:
   1. the cycle's stack, from where the cycle begins down as far as a cycle reaches
      (TE_CYCLE_STACK_REACH) and up to its thread's stack's end (the device's callback, the thread's
      start, its thread-local words), and the same of the threads the device's open started (a
      sound server's client's loops, te_note_device_threads), from where each one's stack pointer
      stands: every cycle of every song runs on them, and they are small;
   2. the engine's state and buffers (the engine's record, its buses, the kit, the kernels' lines):
      every cycle reads and writes them, playing or not;
   3. the rings of the song's tracks, in the order they were made: a cycle reads a playing track's
      blocks only, and a sixteen-track song's rings are several times the default limit.
   The record rings keep their own locks (te_record_bank.h); the first two kinds take the locks of
   the farthest of them, past the first two, where they find no room. */
#ifndef TRACKERENGINE_ENGINE_TE_CYCLE_MEMORY_H
#define TRACKERENGINE_ENGINE_TE_CYCLE_MEMORY_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct te_engine te_engine;

enum { TE_MEMORY_STACK = 0, TE_MEMORY_STATE = 1, TE_MEMORY_RING = 2, TE_MEMORY_KINDS = 3 };

/* How far below the engine's cycle function's frame a cycle's calls reach on its stack, with a
   margin: every kernel, send and meter on reach 8 kB (measured: see te_cycle_memory.cpp). */
#define TE_CYCLE_STACK_REACH (64u * 1024u)

/* `bytes` at `at` of anonymous memory the cycle touches, of a kind above. `locked` (may be null): a
   word of its maker's that says whether the span is locked, nonzero where the maker locked it
   already (a track's ring), and kept saying so from then on as the span is locked, let go or
   taken by code (read it with __atomic_load_n). Forgotten before it is freed: its pages are let
   go, but those another noted span shares. Off the audio thread. */
void te_note_cycle_memory(const void* at, size_t bytes, int32_t kind, int32_t* locked);
void te_forget_cycle_memory(const void* at);

/* The threads a device's open started (`count` thread ids: a sound server's client's loops), whose
   stacks the audio runs on every cycle beside the cycle's own: from now on kept with the cycle's
   stack, each from its stack pointer down as far as a cycle reaches and up to its stack's end as
   the cycle's is, for as long as it runs; those of the device before are let go. Off the audio
   thread. */
void te_note_device_threads(const int32_t* threads, size_t count);

/* What te_keep_cycle_memory kept and left of each kind, in bytes (pages). */
typedef struct te_cycle_memory_account {
    size_t kept[TE_MEMORY_KINDS];
    size_t left[TE_MEMORY_KINDS];
    int32_t ringsLeft; /* tracks' rings not locked */
} te_cycle_memory_account;

/* Where swap could page anonymous memory out, locks what is noted and the stack `e`'s cycle last ran
   on, in the order above, as far as the limit has room; where nothing could, lets go of what it
   locked. A stack the cycle no longer runs on (a device started again on a new thread) is let go.
   1 when all is kept (or nothing needs keeping), 0 when the limit left some; `account` (may be null)
   says what. Reads the kernel's lists (/proc): off the audio thread and the window's. */
int32_t te_keep_cycle_memory(const te_engine* e, te_cycle_memory_account* account);

/* Code the limit refused (te_record_banks_yield's caller): the rings of the tracks give their locks
   first, the last made first, then the state's, never a stack's. 1 when `bytes` were freed. */
int32_t te_cycle_memory_yield(size_t bytes);

/* The bytes noted of a kind (stacks: as kept at the last keep): what a limit must hold for it. */
size_t te_cycle_memory_bytes(int32_t kind);

#ifdef __cplusplus
}
#endif

#endif
