/*
 * Sleeps the device's thread before a cycle, either for the cycle's own length or until the record
 * rings have drained.
 */
#include "InterfacePacing.h"

#include "RuruvavOzed/Engine/AudioEngine.h"
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/record/te_record_bank.h"

#include <chrono>
#include <thread>

namespace OxbaneTestSupport {

void keepRealTimeWhileIdle(const RuruvavOzed::AudioEngine& engine, uint32_t frames, double sampleRate)
{
    // 256 frames at 48000 Hz sleep about 5.3 ms.
    if (!engine.isPlaying() && sampleRate > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(frames / sampleRate));
}

void waitForRecordRoom(const RuruvavOzed::AudioEngine& engine, uint32_t frames, const std::atomic<bool>& quit)
{
    // Rings are checked in turn, and one passes only when its pending samples plus this cycle stay
    // below its capacity.
    for (int32_t ring = 0; ring < TE_RECORD_RINGS; ++ring)
        while (!quit.load() && te_ring_pending(engine.kernel(), ring) + frames >= TE_RING_SAMPLES)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace OxbaneTestSupport
