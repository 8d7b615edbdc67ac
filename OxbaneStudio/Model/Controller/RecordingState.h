#pragma once
// The controller's bookkeeping of recordings on their way in: the start whose take files are being
// made, the stops whose files are being finished, the armed tracks the engine could not take, and
// what waits for the takes to be in. Main thread only; AppModel holds one.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace OxbaneStudio {

struct RecordingState {
    // The start whose take files are on their way, if any; a stop gives it up.
    std::optional<std::uint64_t> takesComing;
    std::uint64_t takeStarts = 0;
    std::uint64_t finishes = 0;
    // What reads the song's takes right after a Stop, to run again once the takes being finished
    // are in (of the open song).
    std::vector<std::function<void()>> afterTakes;
    std::vector<std::int64_t> unrecorded; // armed tracks beyond the engine's eight, of the running take
};

} // namespace OxbaneStudio
