#pragma once
// Marks a function a device's I/O cycle runs (its callback before and after the clients', the
// cycle's times, the clients' calls, a live graph's render and the effect units' under it). A virtual
// one is marked in each override: the machine-code test follows direct calls only, and starts from
// every marked function. A program that links the engine lays these out with the
// engine's own cycle code (TrackerEngine/engine/cycle-code.ld), which it keeps in memory: under
// memory pressure the kernel takes back a program's clean pages first, and a cycle that meets one
// of them waits on the disk for it, playing or stopped. Only what a cycle runs, so that the locked
// set stays the size of that code and the memory-lock limit keeps its room for the rings. A helper
// such a function calls is marked too, or inlined: one outside the set is a page the cycle can miss.
// A function with a section of its own is never split into a hot and a cold part elsewhere.
#define OXB_CYCLE_CODE __attribute__((section(".text.oxb_cycle")))
