#pragma once
// One audio device as the studio sees it: read-only properties per scope, the few settable ones
// (rate, buffer size), and I/O procedures that several clients of the process may install at once.
// The device is opened once; every started client gets the same inputs and the outputs of all
// clients are summed.

#include "Platform/Audio/AudioBuffers.h"
#include "Platform/Audio/AudioStatus.h"

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Audio {

enum class Scope { global, input, output };

struct StreamFormat {
    uint32_t formatID = kFormatLinearPCM;
    bool isFloat = true;
    uint32_t bitsPerChannel = 32;
    uint32_t channels = 1;
};

// One stream of a scope; an absent field is a property whose read fails.
struct StreamInfo {
    std::optional<StreamFormat> format = StreamFormat{};
    std::optional<uint32_t> latency = 0u;
};

struct RateRange {
    double minimum = 0;
    double maximum = 0;
};

// How the device's I/O cycles went, for finding what makes one late: how long after its cycle
// began the clients were called (wake, where the backend knows when it began), how long their
// calls took by the clock (work) and in the I/O thread's own CPU time (cpu: work well above cpu
// with neither a wait nor a preemption means the core itself was taken away), and how many cycles
// ended too late (after the next one began). What took the thread off its core during the calls is
// counted too: cycles in which it waited (a lock, a page brought in) or was preempted, and the page
// faults it took. Bucket 0 counts times under 1 µs, bucket k times of [2^(k-1), 2^k) µs, the last
// one everything longer.
struct CycleTimes {
    static constexpr int kBuckets = 18;
    using Histogram = std::array<uint64_t, kBuckets>;
    uint64_t cycles = 0;
    uint64_t late = 0;
    uint64_t waited = 0, preempted = 0, faults = 0;
    Histogram wake{}, work{}, cpu{};
    // Nanoseconds, the longest since the device was made.
    uint64_t longestWake = 0, longestWork = 0, longestCpu = 0;

    static int bucket(uint64_t nanos);
    // The cycles after `earlier`, a snapshot of the same device (the longest times stay the device's).
    CycleTimes since(const CycleTimes& earlier) const;
};

class AudioDevice {
public:
    AudioDevice();
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    DeviceID id() const { return id_; }

    virtual Status uid(std::string& out) const = 0;
    virtual Status name(std::string& out) const = 0;
    virtual Status manufacturer(std::string& out) const;
    virtual Status modelUID(std::string& out) const;
    virtual Status transportType(uint32_t& out) const;
    // Channel count of each buffer the I/O procedure receives for the scope.
    virtual Status streamConfiguration(Scope scope, std::vector<uint32_t>& channelsPerBuffer) const = 0;
    // Element counts from 1; an unnamed channel answers an error.
    virtual Status channelName(Scope scope, uint32_t element, std::string& out) const;
    virtual Status latency(Scope scope, uint32_t& frames) const;
    virtual Status safetyOffset(Scope scope, uint32_t& frames) const;
    virtual Status streams(Scope scope, std::vector<StreamInfo>& out) const;
    virtual Status bufferFrameSize(uint32_t& frames) const = 0;
    virtual Status setBufferFrameSize(uint32_t frames) = 0;
    virtual Status bufferFrameSizeRange(double& minimum, double& maximum) const;
    // True when the buffer size is a setting of a server that every program on it shares (JACK):
    // changing it changes every other program's latency too.
    virtual bool bufferFrameSizeIsShared() const { return false; }
    // True when a jump of the sample time shows one cycle after the place it marks: the cycle after
    // a lost one comes at the sample time it would have had, and the next one jumps (a JACK
    // server's, whose call tells only then whether the late one lost anything; see JackCycles).
    virtual bool jumpsShowOneCycleLate() const { return false; }
    virtual Status nominalSampleRate(double& rate) const = 0;
    virtual Status setNominalSampleRate(double rate) = 0;
    virtual Status availableNominalSampleRates(std::vector<RateRange>& out) const;

    // I/O procedures (control thread). `start` returns once the procedure may be called; `stop`
    // returns once it is no longer being called and will not be called again.
    Status createIOProcID(oxb_audio_ioproc proc, void* client, IOProcID& out);
    Status destroyIOProcID(IOProcID proc);
    Status start(IOProcID proc);
    Status stop(IOProcID proc);
    // Any thread (a scan and the studio's look at a server's silence read it while a job starts it).
    bool isRunning() const { return hardwareRunning_.load(); }
    // False once the backend lost the device (a JACK server that quit).
    virtual bool isAlive() const { return true; }
    // Whether the program whose cycles the device runs (a JACK server) stopped calling them while the
    // device runs: none came for `quiet`. A backend that keeps its own time never stops. Any thread;
    // never blocks.
    virtual bool stoppedAnswering(std::chrono::milliseconds quiet) const;
    // When the device's last cycle ended, or when it started if none ran since, on the steady clock;
    // none while it never started. Any thread; never blocks.
    std::optional<std::chrono::steady_clock::time_point> lastAnswer() const;

    // Overload listeners may be called on any thread, the I/O thread included: they must not
    // allocate or lock.
    Status addOverloadListener(oxb_audio_listener listener, void* client);
    Status removeOverloadListener(oxb_audio_listener listener, void* client);

    // Any thread; counted on the I/O thread without allocating or locking.
    CycleTimes cycleTimes() const;

    static constexpr int kMaxClients = 8;
    static constexpr int kMaxListeners = 8;

protected:
    // Begin calling runCycle from the device's I/O thread; the base holds the control lock.
    virtual Status startHardware() = 0;
    virtual void stopHardware() = 0;
    // The most frames a cycle may carry, so every client's output scratch can be sized up front.
    virtual uint32_t maxCycleFrames() const = 0;
    // Lets a backend refuse installing an I/O procedure (a scripted failure, a lost server).
    virtual Status canCreateIOProc() const { return kNoError; }

    // Real-time: hands the inputs to every started client and sums their outputs into `output`,
    // timing the clients' calls; `began` is when the cycle began (CLOCK_MONOTONIC nanoseconds),
    // 0 where the backend cannot tell.
    void runCycle(const oxb_audio_buffer_list* input, const oxb_audio_time* inputTime,
                  oxb_audio_buffer_list* output, const oxb_audio_time* outputTime, uint64_t began = 0) noexcept;
    // Any thread, real-time safe.
    void notifyOverload() noexcept;
    // I/O thread: the cycle just run ended too late and was lost; the overload listeners hear of it.
    void lostLateCycle() noexcept;
    // I/O thread: the cycle just run ended after the next one began, which lost nothing the backend
    // can tell of (its clock says what was lost): counted among the cycle times only.
    void cycleEndedLate() noexcept;
    // Stops the hardware for good (the device went away); clients stay installed but are not
    // called again.
    void shutDown();
    // When the last cycle ran, or the hardware started if none ran since (CLOCK_MONOTONIC
    // nanoseconds); 0 while it never started.
    uint64_t lastCycleNanos() const { return lastCycle_.load(std::memory_order_relaxed); }
    // Whether no cycle came for `quiet` while the device runs and is alive (stoppedAnswering of a
    // backend whose cycles a server or a card paces). Any thread; never blocks.
    bool quietFor(std::chrono::milliseconds quiet) const;

private:
    friend class AudioSystem;
    DeviceID id_ = 0;

    struct Client {
        std::atomic<bool> running{false};
        std::atomic<bool> inCall{false};
        bool created = false;
        oxb_audio_ioproc proc = nullptr;
        void* client = nullptr;
        std::vector<float> scratch;
    };
    struct ListenerSlot {
        std::atomic<bool> active{false};
        std::atomic<bool> inCall{false};
        oxb_audio_listener listener = nullptr;
        void* client = nullptr;
    };

    static void waitOut(const std::atomic<bool>& inCall);
    void runClients(const oxb_audio_buffer_list* input, const oxb_audio_time* inputTime,
                    oxb_audio_buffer_list* output, const oxb_audio_time* outputTime) noexcept;

    // Written by the I/O thread only, so plain loads and stores suffice.
    struct CycleCounters {
        std::atomic<uint64_t> cycles{0}, late{0}, waited{0}, preempted{0}, faults{0};
        std::array<std::atomic<uint64_t>, CycleTimes::kBuckets> wake{}, work{}, cpu{};
        std::atomic<uint64_t> longestWake{0}, longestWork{0}, longestCpu{0};
    };
    CycleCounters timing_;
    std::atomic<uint64_t> lastCycle_{0};

    mutable std::mutex control_;
    std::array<Client, kMaxClients> clients_;
    std::array<ListenerSlot, kMaxListeners> listeners_;
    int runningClients_ = 0;
    std::atomic<bool> hardwareRunning_{false}; // written under control_
    bool dead_ = false;
};

} // namespace Platform::Audio
