#pragma once
// The bounds of the spans the link lays out for the cycle (engine/cycle-code.ld), each in one run:
// the engine's code (the device's own functions within it) and its constants. Whatever a cycle can
// call is between them, and nothing else is.

extern "C" {
extern const char __oxb_cycle_code_start[] __attribute__((visibility("hidden")));
extern const char __oxb_cycle_code_end[] __attribute__((visibility("hidden")));
extern const char __oxb_device_cycle_start[] __attribute__((visibility("hidden")));
extern const char __oxb_device_cycle_end[] __attribute__((visibility("hidden")));
extern const char __oxb_cycle_constants_start[] __attribute__((visibility("hidden")));
extern const char __oxb_cycle_constants_end[] __attribute__((visibility("hidden")));
}
