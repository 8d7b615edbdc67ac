/*
 * Runs a manually clocked virtual device from either a paced worker thread or the caller's own
 * loop, and offers waits that keep Qt's event loop turning. drive() starts the worker and halt()
 * joins it; each path that changes the engine or device halts first, because the worker uses both
 * without a lock.
 */
#include "VirtualRig.h"

#include "InterfacePacing.h"

#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/record/te_record_bank.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>

namespace StudioTest {

using namespace Platform::Audio;

VirtualRig::VirtualRig(VirtualDeviceConfig c, double speed) : config(std::move(c)), speed_(speed)
{
    config.clock = VirtualDeviceConfig::Clock::manual;
    device = VirtualDevice::plug(config);
}

VirtualRig::~VirtualRig()
{
    halt();
    if (device)
        device->unplug();
}

void VirtualRig::drive(const RuruvavOzed::AudioEngine& engine)
{
    // Assigning over a thread that is still joinable would terminate the process.
    halt();
    engine_ = &engine;
    quit_ = false;
    thread_ = std::thread([this] { run(); });
}

void VirtualRig::halt()
{
    quit_ = true;
    if (thread_.joinable())
        thread_.join();
}

bool VirtualRig::cycleTo(const RuruvavOzed::AudioEngine& engine, std::int64_t position)
{
    halt();
    while (engine.position() < position) {
        // Every ring must have space for a whole buffer, since one cycle may write to any of them.
        for (int32_t ring = 0; ring < TE_RECORD_RINGS; ++ring)
            if (!waitUntil([&] { return te_ring_pending(engine.kernel(), ring) + config.bufferFrames < TE_RING_SAMPLES; }))
                return false;
        device->runCycles(1);
    }
    return true;
}

void VirtualRig::unplug()
{
    halt();
    device->unplug();
    device.reset();
}

// Cycles do not resume by themselves: drive() must be called again.
void VirtualRig::plugBack() { device = VirtualDevice::plug(config); }

void VirtualRig::run()
{
    const auto begin = std::chrono::steady_clock::now();
    const double cycleSeconds = double(config.bufferFrames) / config.sampleRate / speed_;
    for (int64_t n = 1; !quit_; ++n) {
        // A busy machine may starve the disk thread: never run a cycle the record rings cannot hold.
        OxbaneTestSupport::waitForRecordRoom(*engine_, config.bufferFrames, quit_);
        if (device)
            device->runCycles(1);
        // Deadlines count from begin, so a late cycle is caught up: 480 frames at 48000 Hz and
        // speed 10 put cycle n at n ms.
        std::this_thread::sleep_until(begin + std::chrono::duration<double>(cycleSeconds * double(n)));
    }
}

bool waitUntil(const std::function<bool()>& done, double seconds)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool waitFor(const std::function<bool()>& done, const std::function<bool()>& over)
{
    while (!done()) {
        // Asks done() once more, as the job may have finished between the two checks.
        if (over && over())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace StudioTest
