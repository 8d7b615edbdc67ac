#pragma once
// How a test's virtual interface paces its cycles so that it stands in for hardware on a busy
// machine. Both waits run on the device's thread, before a cycle.

#include <atomic>
#include <cstdint>

namespace RuruvavOzed {
class AudioEngine;
}

namespace OxbaneTestSupport {

// While the engine neither plays nor records, a cycle of `frames` takes its real time, as
// hardware's does, leaving the cores to the fits and writers the test runs meanwhile.
void keepRealTimeWhileIdle(const RuruvavOzed::AudioEngine& engine, uint32_t frames, double sampleRate);

// Holds the cycle until every record ring of the engine has room for `frames`, so the engine's
// disk thread never falls behind however busy the machine; `quit` ends the wait.
void waitForRecordRoom(const RuruvavOzed::AudioEngine& engine, uint32_t frames, const std::atomic<bool>& quit);

} // namespace OxbaneTestSupport
