#pragma once
// The profile kernel's instance record, private to the kernel and its tests.

#include "TrackerEngine/pedal_kernel/pk_kernel.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace TrackerEngine::Pedal {

constexpr int kTaps = 97;         // interpolation filter length at the 4x rate
constexpr int kUpHistory = 25;    // input samples one polyphase branch spans
constexpr int kChunk = 256;       // shaping and post-filter block
constexpr int kPhaseHistory = (kTaps - 1) / 4; // older sub-samples of each phase one decimation reaches
constexpr int kCleanRing = 512;

// Test-and-set lock: the render side only ever tries it once.
struct HandOverLock {
    std::atomic_flag flag = ATOMIC_FLAG_INIT;
    bool tryLock() { return !flag.test_and_set(std::memory_order_acquire); }
    void lock()
    {
        while (!tryLock())
            std::this_thread::yield();
    }
    void unlock() { flag.clear(std::memory_order_release); }
};

} // namespace TrackerEngine::Pedal

struct pk_kernel {
    using HandOverLock = TrackerEngine::Pedal::HandOverLock;
    double rate = 48000;
    HandOverLock lock;
    std::atomic<int32_t> pending{0};
    pk_params pendingParams{};
    pk_params active{};

    // Derived values (take-up) and filter states (cleared only by a reset).
    double preHighPass = 0, preLowPass = 0, preState1 = 0, preState2 = 0;
    double tilt = 0, tiltState = 0, tiltLow = 1, tiltHigh = 1;
    double drive = 1, level = 1, biasOffset = 0;
    double secondHighPass = 0, secondLowPass = 0, secondState1 = 0, secondState2 = 0;
    double secondDrive = 1;
    double foldCoefficient = 0, foldState = 0;
    double gateEnvelope = 0, gateAttack = 0, gateRelease = 0, gateOpenAt = 0, gateCloseAt = 0;
    double gateGain = 0, gateOpening = 0, gateClosing = 0;
    int32_t gateOpen = 0;

    float interp[TrackerEngine::Pedal::kTaps] = {};
    float branch[4][TrackerEngine::Pedal::kUpHistory] = {}; // [j][n] = interp[j + 4n], sub-sample j of input n
    // The shaper works a block at a time, sub-samples kept phase by phase (sub-sample j of every
    // input sample in a row), each array led by the older values the filters still reach.
    float driven[TrackerEngine::Pedal::kUpHistory - 1 + TrackerEngine::Pedal::kChunk] = {};
    double sub[4][TrackerEngine::Pedal::kChunk] = {};
    float phases[4][TrackerEngine::Pedal::kPhaseHistory + TrackerEngine::Pedal::kChunk] = {};
    float gateGains[TrackerEngine::Pedal::kChunk] = {};
    float input[TrackerEngine::Pedal::kChunk] = {};
    float postReversed[PK_MAX_POST_TAPS] = {};
    int32_t postTaps = 1;
    float convHistory[PK_MAX_POST_TAPS - 1 + TrackerEngine::Pedal::kChunk + 16] = {};
    float shaped[TrackerEngine::Pedal::kChunk] = {};
    float clean[TrackerEngine::Pedal::kCleanRing] = {};
    int32_t cleanPosition = 0;
};

