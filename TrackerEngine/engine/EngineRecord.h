#pragma once
// The engine's private record, shared by the control side (te_engine.cpp) and the cycle
// (te_cycle.cpp). Words the two threads share are atomics; the rest belongs to one side only.

#include "TrackerEngine/click/te_click.h"
#include "TrackerEngine/devices/te_device_session.h"
#include "TrackerEngine/ear_kernel/ek_kernel.h"
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/master_kernel/mk_kernel.h"
#include "TrackerEngine/record/te_record_bank.h"
#include "TrackerEngine/space_kernel/sk_kernel.h"

#include <atomic>
#include <cstdint>
#include <limits>

// The loudness of silence, in LUFS.
constexpr float kNegInfF = -std::numeric_limits<float>::infinity();

// One ride curve block: the count, then that many points.
struct te_ride_curve {
    int32_t count;
    te_ride_point points[1];
};

struct te_track_half {
    std::atomic<const float*> samples{nullptr};
    std::atomic<int64_t> length{0};
    std::atomic<const te_play_ring*> ring{nullptr}; // non-null: the samples are read through it alone
};

struct te_track_slot {
    te_track_half halves[2];
    std::atomic<te_ride_curve*> curves[TE_RIDE_COUNT] = {};
    std::atomic<int32_t> generation{0};
    std::atomic<int32_t> fadeFrames{0};
    std::atomic<int32_t> seenGeneration{0};
    std::atomic<int32_t> busy{0};
    // I/O thread only.
    int32_t activeGeneration = 0;
    int32_t fadeTotal = 0;
    int32_t fadeRemaining = 0;
    int64_t swapWaited = 0; // frames played while a swap waited for its ring
    std::atomic<float> gain{1.0f};
    std::atomic<float> panLeft{1.0f};
    std::atomic<float> panRight{1.0f};
    std::atomic<float> roomSend{0.0f};
    std::atomic<float> plateSend{0.0f};
    std::atomic<int32_t> drumBus{0};
    std::atomic<float> peak{0.0f};
};

struct te_retired_curve {
    te_ride_curve* curve;
    uint64_t stamp;
};

struct te_engine {
    // Device
    te_device_session* session = nullptr;
    std::atomic<double> sampleRate{0};
    std::atomic<uint32_t> bufferFrames{0};

    // Drum kit
    te_drum_kit kit{};
    bool kitBuilt = false;

    // Tempo, click and routing
    std::atomic<double> tempo{120};
    std::atomic<int32_t> numerator{4};
    std::atomic<int32_t> denominator{4};
    std::atomic<int32_t> clickOn{1};
    std::atomic<float> clickGain{0.5f};
    std::atomic<int32_t> clickPair{0};
    std::atomic<int32_t> clickDrums{0};
    std::atomic<int32_t> musicPair{0};

    // Tuner tap
    float* tapRing = nullptr;
    std::atomic<int32_t> tapInput{-1};
    std::atomic<uint64_t> tapWrite{0};
    std::atomic<uint64_t> tapRead{0};

    te_track_slot tracks[TE_TRACKS];
    te_record_bank* rings = nullptr;

    // Returns: 0 room, 1 plate
    sk_kernel* space[2] = {nullptr, nullptr};
    std::atomic<float> returnLevel[2] = {1.0f, 1.0f};
    std::atomic<float> returnKnobs[2][4] = {};
    float* sendBus[2] = {nullptr, nullptr};
    float* returnLeft = nullptr;
    float* returnRight = nullptr;
    bool returnActive[2] = {false, false};
    int32_t returnSilentCycles[2] = {0, 0};
    std::atomic<float> returnPeak[2] = {0.0f, 0.0f};

    // Master
    mk_kernel* master = nullptr;
    std::atomic<int32_t> masterOn{0};
    std::atomic<float> masterParams[MK_PARAM_COUNT] = {};
    std::atomic<float> masterPeak[2] = {0.0f, 0.0f};
    float* scratchLeft = nullptr;
    float* scratchRight = nullptr;

    // Drum bus
    mk_kernel* drums = nullptr;
    std::atomic<int32_t> drumsOn{0};
    std::atomic<float> drumsParams[MK_PARAM_COUNT] = {};
    std::atomic<float> drumsPeak[2] = {0.0f, 0.0f};
    float* drumLeft = nullptr;
    float* drumRight = nullptr;

    // Loudness meter
    ek_state* meter = nullptr;
    int64_t lastHops = 0;
    std::atomic<float> momentary{0};
    std::atomic<float> shortTerm{0};
    std::atomic<float> integrated{0};

    // Transport
    std::atomic<int32_t> playing{0};
    std::atomic<int32_t> recording{0};
    std::atomic<int64_t> pendingSeek{-1};
    std::atomic<int64_t> punchIn{0};
    // Where the transport is, as its readers see it. A play or a seek is an ask: the place asked
    // for, and the count of asks made, raised after the seek that carries it. A cycle reads that
    // count before it takes up the transport and publishes it with its place: a cycle that began
    // before an ask and ends after it publishes the place the transport stood, under the count
    // before, and readers see the place asked for until a cycle that took the ask up has told its
    // own (te_position). So a reader never sees a new take at the end of the last one.
    std::atomic<int64_t> askedPosition{0};
    std::atomic<uint64_t> asks{0};
    std::atomic<uint64_t> asksShown{0};
    std::atomic<int64_t> publishedPosition{0};
    int64_t position = 0;
    // I/O thread only: frames the transport has waited where it landed (a play's start, a seek)
    // for the audio it reads first to be in its rings; -1 once it rolls.
    int64_t landingFrames = -1;
    std::atomic<uint64_t> cycles{0};
    // Cycles begun: one more than `cycles` while a cycle runs. Counted before the cycle reads
    // `playing`, both in the one order of every thread's sequentially consistent operations, so a
    // stop that reads it after clearing `playing` knows every cycle that may still record.
    // Mutable: te_cycles_begun reads it by adding nothing to it (see there).
    mutable std::atomic<uint64_t> cyclesBegun{0};
    std::atomic<uint64_t> dropouts{0};
    std::atomic<uint64_t> lateSwaps{0};

    // Retired ride curves (control thread only)
    te_retired_curve retired[TE_RETIRED_CURVES] = {};
    int32_t retiredCount = 0;

    std::atomic<float> inputPeaks[TE_INPUT_PEAKS] = {};

    // Where the latest cycle's frame stood on its thread's stack, for the keeper of the cycle's
    // memory (te_keep_cycle_memory): whichever thread the device runs the cycle on, a server's own
    // included, and a new one as the device starts again.
    std::atomic<uintptr_t> cycleStack{0};
};

static_assert(std::atomic<double>::is_always_lock_free, "the engine's shared words must be lock-free");
static_assert(std::atomic<int64_t>::is_always_lock_free, "the engine's shared words must be lock-free");
static_assert(std::atomic<float>::is_always_lock_free, "the engine's shared words must be lock-free");
