#pragma once
// A device made of software, scriptable for tests and present on machines without a sound card:
// its rate switches may take time or never happen, it may answer another buffer size than the one
// asked, carry non-float streams, refuse to start, jump its sample clock (an xrun), be plugged and
// unplugged, and loop outputs back to inputs with a known delay, gain and noise.

#include "Platform/Audio/AudioDevice.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

namespace Platform::Audio {

struct VirtualDeviceConfig {
    std::string name = "Virtual Device";
    std::string uid = "oxbane.virtual";
    std::string manufacturer = "Oxbane";
    std::string modelUID = "Oxbane Virtual";
    uint32_t transport = kTransportVirtual;

    // Channels of each buffer the I/O procedure gets, per scope.
    std::vector<uint32_t> inputBuffers{2};
    std::vector<uint32_t> outputBuffers{2};
    // Channel names by element (from 1); missing elements are unnamed.
    std::map<uint32_t, std::string> inputNames;
    std::map<uint32_t, std::string> outputNames;
    // Streams per scope; when absent, one 32-bit float stream per buffer.
    std::optional<std::vector<StreamInfo>> inputStreams;
    std::optional<std::vector<StreamInfo>> outputStreams;

    uint32_t inputLatency = 0, outputLatency = 0;
    uint32_t inputSafetyOffset = 0, outputSafetyOffset = 0;

    double sampleRate = 48000;
    std::vector<double> sampleRates{44100, 48000, 88200, 96000};
    enum class RateSwitch { immediate, delayed, never };
    RateSwitch rateSwitch = RateSwitch::immediate;
    double rateSwitchSeconds = 0;

    uint32_t bufferFrames = 256;
    uint32_t minBufferFrames = 32;
    uint32_t maxBufferFrames = 4096;
    // The size the device settles on when asked for one; by default the asked size within range.
    std::function<uint32_t(uint32_t asked)> bufferAnswer;

    Status createStatus = kNoError; // answer of installing an I/O procedure
    Status startStatus = kNoError;  // answer of starting the device

    // manual: cycles run only when a test calls runCycles; realTime: a thread keeps time.
    enum class Clock { manual, realTime };
    Clock clock = Clock::manual;
    // How many times faster than real time the realTime clock runs; 0 runs cycles back to back.
    double clockSpeed = 1;
    // Called on the clock's thread before each cycle it runs, with the cycle's frames; it may wait
    // (for a reader of the device's recordings to catch up). Not called for runCycles.
    std::function<void(uint32_t frames)> beforeCycle;
    // Output sample time minus input sample time of every cycle.
    double ioOffset = 0;

    // Loopback: input channel `toInput` receives output channel `fromOutput` (0-based, counted
    // across buffers) delayed by `delay` frames, times `gain`, plus uniform noise of `noise`
    // amplitude. A delay shorter than the buffer size cannot be delivered and reads silence.
    struct Loop {
        uint32_t fromOutput = 0;
        uint32_t toInput = 0;
    };
    std::vector<Loop> loops;
    uint32_t loopDelay = 0;
    float loopGain = 1.0f;
    float loopNoise = 0.0f;
    uint32_t noiseSeed = 1;

    // Run on what reaches a loop's input when the return asks for it (see VirtualDevice::Return),
    // on the I/O thread, one call per cycle in time order: it must not allocate, lock or throw.
    std::function<void(float* samples, uint32_t frames)> loopProcessor;
};

class VirtualDevice : public AudioDevice {
public:
    explicit VirtualDevice(VirtualDeviceConfig config);
    ~VirtualDevice() override;

    // Adds a device to the system's list (the device-list listeners hear of it) / takes it away.
    static std::shared_ptr<VirtualDevice> plug(VirtualDeviceConfig config);
    void unplug();

    // What a cycle feeds into input channel `channel` (0-based across buffers) before the loopback
    // is added; `frame` is the device sample time. Set before starting.
    using InputSource = std::function<void(uint32_t channel, int64_t frame, float* out, uint32_t frames)>;
    void setInputSource(InputSource source) { source_ = std::move(source); }
    // Called after every cycle with the summed output (interleaved per buffer); set before starting.
    using OutputSink = std::function<void(const oxb_audio_buffer_list& output, int64_t frame)>;
    void setOutputSink(OutputSink sink) { sink_ = std::move(sink); }

    // What reaches each loop's input channel. `mixed` (the start) is the source plus the loop;
    // the others give that input only silence, the loop, the source, or either through the loop
    // processor. Safe to flip from any thread while the device runs: the next cycle takes it up.
    enum class Return { mixed, silent, loop, loopProcessed, source, sourceProcessed };
    void setReturn(Return route) { return_.store(int(route), std::memory_order_release); }
    Return returnRoute() const { return Return(return_.load(std::memory_order_acquire)); }

    // Manual clock: runs `cycles` device buffers now, on the calling thread; nothing when stopped.
    void runCycles(int cycles);
    // The next cycle's sample time lies `frames` beyond where it should (an xrun).
    void jumpSampleTime(double frames) { jump_.fetch_add(frames); }
    void signalOverload() { notifyOverload(); }

    // Script changes between tests; not for use while the device runs.
    VirtualDeviceConfig& script() { return config_; }
    int rateSets() const { return rateSets_; }
    int rateReads() const { return rateReads_.load(std::memory_order_relaxed); }
    uint64_t cyclesRun() const { return cycles_.load(); }

    Status uid(std::string& out) const override;
    Status name(std::string& out) const override;
    Status manufacturer(std::string& out) const override;
    Status modelUID(std::string& out) const override;
    Status transportType(uint32_t& out) const override;
    Status streamConfiguration(Scope scope, std::vector<uint32_t>& channelsPerBuffer) const override;
    Status channelName(Scope scope, uint32_t element, std::string& out) const override;
    Status latency(Scope scope, uint32_t& frames) const override;
    Status safetyOffset(Scope scope, uint32_t& frames) const override;
    Status streams(Scope scope, std::vector<StreamInfo>& out) const override;
    Status bufferFrameSize(uint32_t& frames) const override;
    Status setBufferFrameSize(uint32_t frames) override;
    Status bufferFrameSizeRange(double& minimum, double& maximum) const override;
    Status nominalSampleRate(double& rate) const override;
    Status setNominalSampleRate(double rate) override;
    Status availableNominalSampleRates(std::vector<RateRange>& out) const override;

protected:
    Status startHardware() override;
    void stopHardware() override;
    uint32_t maxCycleFrames() const override { return config_.maxBufferFrames; }
    Status canCreateIOProc() const override { return config_.createStatus; }

private:
    void runClock() noexcept;
    void cycle() noexcept;
    float noise() noexcept;
    // The rate as of now: a delayed switch whose time has come reads as done. It changes nothing,
    // so the list's readers and the clock thread read the same atomics without a lock.
    double rateNow() const noexcept;

    VirtualDeviceConfig config_;
    InputSource source_;
    OutputSink sink_;
    std::atomic<uint32_t> frames_;
    mutable std::atomic<int> rateReads_{0};
    int rateSets_ = 0;
    // Read by any thread that asks for the rate and by the clock thread each cycle; written only
    // by setNominalSampleRate. A delayed switch is published by `switching_` (release), after the
    // rate and the time it lands at.
    std::atomic<double> rate_;
    std::atomic<double> pendingRate_{0};
    std::atomic<int64_t> switchAt_{0}; // on the monotonic clock, in nanoseconds
    std::atomic<bool> switching_{false};
    static_assert(std::atomic<double>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free,
                  "the clock thread reads the rate without a lock");

    std::vector<float> inputMemory_, outputMemory_;
    oxb_audio_buffer_list inputList_{}, outputList_{};
    std::vector<std::vector<float>> loopHistory_;
    size_t historyMask_ = 0;
    std::vector<float> channelScratch_;
    double sampleTime_ = 0;
    std::atomic<double> jump_{0};
    std::atomic<uint64_t> cycles_{0};
    uint32_t noiseState_ = 1;
    std::atomic<int> return_{int(Return::mixed)};
    std::atomic<bool> started_{false};
    std::atomic<bool> cycling_{false}; // a runCycles caller is inside a cycle
    std::atomic<bool> quit_{false};
    std::thread clock_;
};

} // namespace Platform::Audio
