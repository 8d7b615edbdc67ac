#pragma once
// A virtual interface for the controller's tests: plugged into the system's device list, its cycles
// run by a test thread faster than real time, never ahead of the engine's disk thread.

#include "Platform/Audio/VirtualDevice.h"
#include "RuruvavOzed/Engine/AudioEngine.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace StudioTest {

class VirtualRig {
public:
    VirtualRig(Platform::Audio::VirtualDeviceConfig config, double speed);
    ~VirtualRig();

    // Runs cycles for this engine from now on (the engine that opened the device).
    void drive(const RuruvavOzed::AudioEngine& engine);
    void halt();
    // Stops the thread's cycles and runs them from here, one buffer at a time, until the engine
    // reaches `position` (so the transport can be stopped within a buffer of it); false when the
    // disk thread never made room for the next cycle.
    bool cycleTo(const RuruvavOzed::AudioEngine& engine, std::int64_t position);
    void unplug();
    void plugBack();

    Platform::Audio::VirtualDeviceConfig config;
    std::shared_ptr<Platform::Audio::VirtualDevice> device;

private:
    void run();

    double speed_;
    const RuruvavOzed::AudioEngine* engine_ = nullptr;
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

// Turns the main thread's event loop until `done` holds; false after `seconds` without it. For
// what takes moments; a job's end is waited for with waitFor.
bool waitUntil(const std::function<bool()>& done, double seconds = 60);
// Turns the main thread's event loop until `done` holds, or until `over` does without it (the job
// `done` waits on has ended otherwise); false then. No deadline: how long a capture or a fit takes
// is the machine's business, and every such job ends by itself (a hang is the test runner's to
// catch).
bool waitFor(const std::function<bool()>& done, const std::function<bool()>& over = {});

} // namespace StudioTest
