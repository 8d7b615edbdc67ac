#pragma once
// What sits between a virtual interface's send and its return during a sitting: a cable, one of two
// simulated pedals of different drive, or nothing at all. The test's player switches it from the
// main thread; the interface's I/O thread runs it.

#include "SimulatedPedal.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace OxbaneStudioTests {

struct SittingLoop {
    enum Plug { cable = 0, first = 1, second = 2, nothing = 3 };
    std::atomic<int> plugged{cable};
    OxbaneTestSupport::SimulatedPedal one{{60, 12, 5000, -6}, 48000};
    OxbaneTestSupport::SimulatedPedal two{{120, 30, 3000, -4}, 48000};

    // The pedal a player plugs in once `captured` pedals are done: the first, the second, then none.
    static Plug next(size_t captured) { return captured == 0 ? first : captured == 1 ? second : nothing; }

    void process(float* samples, uint32_t frames)
    {
        switch (plugged.load()) {
        case first:
            one.process(samples, frames);
            break;
        case second:
            two.process(samples, frames);
            break;
        case nothing:
            std::fill(samples, samples + frames, 0.0f);
            break;
        default:
            break;
        }
    }
};

} // namespace OxbaneStudioTests
