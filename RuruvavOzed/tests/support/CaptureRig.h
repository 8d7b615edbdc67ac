#pragma once
// A capture rig made of software: a virtual interface whose output 0 is looped back to input 0
// behind a known delay, through a simulated pedal or around it, and whose input 0 can carry a
// synthetic guitar instead; the studio's engine owner plays and records through it with the
// device clock running as fast as the engine's disk thread keeps up.

#include "SimulatedPedal.h"

#include "Platform/Audio/VirtualDevice.h"
#include "RuruvavOzed/Engine/AudioEngine.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace OxbaneTestSupport {

class CaptureRig {
public:
    using Return = Platform::Audio::VirtualDevice::Return;

    struct Config {
        std::string uid = "oxbane.capture-rig";
        int sampleRate = 48000;
        uint32_t bufferFrames = 256;
        uint32_t loopDelay = 301;   // frames from output 0 back to input 0
        SimulatedPedal::Settings pedal;
    };

    // Opens the engine owner on a fresh virtual device; `scratch` holds the raw recordings.
    CaptureRig(Config config, std::filesystem::path scratch);
    ~CaptureRig();

    CaptureRig(const CaptureRig&) = delete;
    CaptureRig& operator=(const CaptureRig&) = delete;

    // Plays the samples out of output 0 while input 0 records with the return set to `route`,
    // for the samples' length plus `tail` frames: the raw return, not yet aligned.
    std::vector<float> playAndRecord(const std::vector<float>& samples, Return route, int64_t tail);
    // Records `frames` frames of the guitar on input 0, straight or through the pedal; the take
    // starts where the guitar does.
    std::vector<float> recordGuitar(const std::vector<float>& guitar, bool throughPedal);

    SimulatedPedal& pedal() { return pedal_; }
    RuruvavOzed::AudioEngine& engine() { return engine_; }
    const Config& config() const { return config_; }

private:

    Config config_;
    std::filesystem::path scratch_;
    SimulatedPedal pedal_;
    std::shared_ptr<Platform::Audio::VirtualDevice> device_;
    RuruvavOzed::AudioEngine engine_;
    std::vector<float> guitar_;
    std::atomic<int64_t> guitarStart_{-1};
    std::atomic<bool> quit_{false};
    std::atomic<bool> hold_{false};     // the clock waits before its next cycle
    std::atomic<bool> parked_{false};   // … and is waiting now
    int takes_ = 0;
};

} // namespace OxbaneTestSupport
