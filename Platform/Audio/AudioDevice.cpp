/*
 * Keeps a device's I/O procedures and overload listeners in fixed slots, mixes the procedures'
 * output in each cycle, and measures how long the cycles take. Control calls (create, start, stop,
 * destroy, shutDown) take `control_`; the cycle path takes no lock and meets them through atomic
 * flags in each slot. The first client started starts the hardware through startHardware, and the
 * last one stopped ends it through stopHardware. In between, cycles enter at runCycle, which times
 * runClients and stamps `lastCycle_`, the moment the silence checks count from. The property
 * getters here are fallbacks for a backend that doesn't override them.
 */
#include "Platform/Audio/AudioDevice.h"

#include "Platform/Audio/CycleCode.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <sys/resource.h>
#include <time.h>

namespace Platform::Audio {

namespace {

// Whole nanoseconds of the given clock: 2 s and 5 ns give 2000000005. The seconds are widened to
// 64 bits before the multiplication.
OXB_CYCLE_CODE uint64_t clockNanos(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

} // namespace

AudioDevice::AudioDevice() = default;
AudioDevice::~AudioDevice() = default;

// A backend that can't tell one of these properties leaves the default, and the caller gets an
// error with its argument untouched.
Status AudioDevice::manufacturer(std::string&) const { return kUnknownProperty; }
Status AudioDevice::modelUID(std::string&) const { return kUnknownProperty; }
Status AudioDevice::transportType(uint32_t&) const { return kUnknownProperty; }
Status AudioDevice::channelName(Scope, uint32_t, std::string&) const { return kUnknownProperty; }

// Without an override the latency is reported as zero with success, so a caller adding latencies
// up needs no special case.
Status AudioDevice::latency(Scope, uint32_t& frames) const
{
    frames = 0;
    return kNoError;
}

Status AudioDevice::safetyOffset(Scope, uint32_t& frames) const
{
    frames = 0;
    return kNoError;
}

// Derives the list from streamConfiguration, one entry per buffer in the same order. When that
// fails, `out` keeps what it held.
Status AudioDevice::streams(Scope scope, std::vector<StreamInfo>& out) const
{
    // One float stream per buffer unless a backend knows better.
    std::vector<uint32_t> config;
    if (Status s = streamConfiguration(scope, config); s != kNoError)
        return s;
    out.clear();
    for (uint32_t channels : config) {
        StreamInfo info;
        info.format->channels = channels;
        out.push_back(info);
    }
    return kNoError;
}

// A device with no range of its own reports its current size as both ends, which tells the caller
// that the size can't be changed.
Status AudioDevice::bufferFrameSizeRange(double& minimum, double& maximum) const
{
    uint32_t frames = 0;
    if (Status s = bufferFrameSize(frames); s != kNoError)
        return s;
    minimum = maximum = frames;
    return kNoError;
}

Status AudioDevice::availableNominalSampleRates(std::vector<RateRange>& out) const
{
    double rate = 0;
    if (Status s = nominalSampleRate(rate); s != kNoError)
        return s;
    out = {RateRange{rate, rate}};
    return kNoError;
}

// Claims the first free slot and hands out its index plus one, so slot 0 becomes ID 1 and 0 is
// never a valid ID. The procedure isn't called until start.
Status AudioDevice::createIOProcID(oxb_audio_ioproc proc, void* client, IOProcID& out)
{
    if (!proc)
        return kIllegalOperation;
    std::lock_guard lock(control_);
    if (dead_)
        return kBadDevice;
    if (Status s = canCreateIOProc(); s != kNoError)
        return s;
    for (int i = 0; i < kMaxClients; ++i) {
        Client& c = clients_[i];
        if (c.created)
            continue;
        c.created = true;
        c.proc = proc;
        c.client = client;
        out = static_cast<IOProcID>(i + 1);
        return kNoError;
    }
    return kTooManyClients;
}

// Stopping first also checks the ID, so the index below is in range, and it waits until the I/O
// thread has left the procedure. stop takes `control_` itself and therefore runs before the lock
// here.
Status AudioDevice::destroyIOProcID(IOProcID proc)
{
    if (Status s = stop(proc); s != kNoError)
        return s;
    std::lock_guard lock(control_);
    Client& c = clients_[proc - 1];
    c.created = false;
    c.proc = nullptr;
    c.client = nullptr;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<float>().swap(c.scratch);
    return kNoError;
}

// Starting a client that already runs succeeds and changes nothing, so it is counted once and a
// single stop ends it. If the hardware fails to start, the client stays stopped and start can be
// called again.
Status AudioDevice::start(IOProcID proc)
{
    std::lock_guard lock(control_);
    if (proc < 1 || proc > kMaxClients || !clients_[proc - 1].created)
        return kBadIOProc;
    if (dead_)
        return kBadDevice;
    Client& c = clients_[proc - 1];
    if (c.running.load())
        return kNoError;
    // Sized for the widest output a cycle can carry, so the I/O thread never allocates.
    std::vector<uint32_t> outputs;
    streamConfiguration(Scope::output, outputs);
    size_t channels = 0;
    for (uint32_t n : outputs)
        channels += n;
    // Two output channels and cycles of up to 8192 frames take 16384 floats. This must happen
    // while `running` is false, since the I/O thread uses the scratch without a lock.
    c.scratch.assign(channels * std::max<uint32_t>(maxCycleFrames(), 1), 0.0f);
    if (!hardwareRunning_) {
        // A server that never calls a first cycle has stopped answering as much as one that stops.
        lastCycle_.store(clockNanos(CLOCK_MONOTONIC), std::memory_order_relaxed);
        if (Status s = startHardware(); s != kNoError)
            return s;
        // A start the server kept waiting (a JACK server stopped while its client joined) answered
        // just now: its silence ends here, not when the start was asked for.
        lastCycle_.store(clockNanos(CLOCK_MONOTONIC), std::memory_order_relaxed);
        hardwareRunning_ = true;
    }
    // Set last: from here on a cycle may call the procedure, so its scratch must be ready.
    c.running.store(true);
    ++runningClients_;
    return kNoError;
}

// Polls until the call under way returns. The caller must first clear the flag that lets new calls
// in, or the wait might not end. Waiting from inside the very call waited for would never return.
void AudioDevice::waitOut(const std::atomic<bool>& inCall)
{
    while (inCall.load())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

Status AudioDevice::stop(IOProcID proc)
{
    std::lock_guard lock(control_);
    if (proc < 1 || proc > kMaxClients || !clients_[proc - 1].created)
        return kBadIOProc;
    Client& c = clients_[proc - 1];
    if (!c.running.load())
        return kNoError;
    // The order matters: clear `running`, then wait for `inCall`. runClients does the reverse,
    // raising `inCall` and then reading `running` again, so either it sees the stop or the wait
    // sees its call. Both sides need the default sequentially consistent ordering. Once this
    // returns, the client's data can be freed.
    c.running.store(false);
    waitOut(c.inCall);
    if (--runningClients_ == 0 && hardwareRunning_) {
        stopHardware();
        hardwareRunning_ = false;
    }
    return kNoError;
}

Status AudioDevice::addOverloadListener(oxb_audio_listener listener, void* client)
{
    if (!listener)
        return kIllegalOperation;
    std::lock_guard lock(control_);
    for (ListenerSlot& l : listeners_) {
        if (l.active.load())
            continue;
        l.listener = listener;
        l.client = client;
        // Published last, so notifyOverload never finds an active slot whose function or client is
        // not yet filled in.
        l.active.store(true);
        return kNoError;
    }
    return kTooManyClients;
}

// The function and the client must both match. The same pair added twice holds two slots, and each
// call here frees one.
Status AudioDevice::removeOverloadListener(oxb_audio_listener listener, void* client)
{
    std::lock_guard lock(control_);
    for (ListenerSlot& l : listeners_) {
        if (!l.active.load() || l.listener != listener || l.client != client)
            continue;
        l.active.store(false);
        // The slot may be emptied only after a notification under way has returned, as it still
        // reads both fields.
        waitOut(l.inCall);
        l.listener = nullptr;
        l.client = nullptr;
        return kNoError;
    }
    return kIllegalOperation;
}

OXB_CYCLE_CODE void AudioDevice::notifyOverload() noexcept
{
    for (ListenerSlot& l : listeners_) {
        if (!l.active.load())
            continue;
        // Announce the call before checking again, so a remover that cleared `active` either
        // sees us in the call or we see it cleared.
        l.inCall.store(true);
        if (l.active.load())
            l.listener(l.client);
        l.inCall.store(false);
    }
}

namespace {

// A plain load and store instead of an atomic add: cheaper, but it counts right only while one
// thread at a time writes the counter. Readers on other threads still get whole values.
OXB_CYCLE_CODE void bump(std::atomic<uint64_t>& counter, uint64_t by = 1)
{
    counter.store(counter.load(std::memory_order_relaxed) + by, std::memory_order_relaxed);
}

OXB_CYCLE_CODE void keepLongest(std::atomic<uint64_t>& longest, uint64_t nanos)
{
    if (nanos > longest.load(std::memory_order_relaxed))
        longest.store(nanos, std::memory_order_relaxed);
}

} // namespace

// Buckets double in width: 0 holds less than 1 µs, and k holds 2^(k-1) up to 2^k µs. For 5 µs the
// shifts go 5, 2, 1, 0, which gives bucket 3 (4 to 8 µs). The last bucket takes everything longer.
OXB_CYCLE_CODE int CycleTimes::bucket(uint64_t nanos)
{
    uint64_t micros = nanos / 1000;
    int k = 0;
    while (micros > 0 && k < kBuckets - 1) {
        micros >>= 1;
        ++k;
    }
    return k;
}

// What was counted between two readings of the same device, `earlier` being the older; the other
// way round the unsigned differences would wrap. The longest times can't be subtracted and stay
// those of the later reading.
CycleTimes CycleTimes::since(const CycleTimes& earlier) const
{
    CycleTimes d = *this;
    d.cycles -= earlier.cycles;
    d.late -= earlier.late;
    d.waited -= earlier.waited;
    d.preempted -= earlier.preempted;
    d.faults -= earlier.faults;
    for (int k = 0; k < kBuckets; ++k) {
        d.wake[k] -= earlier.wake[k];
        d.work[k] -= earlier.work[k];
        d.cpu[k] -= earlier.cpu[k];
    }
    return d;
}

// Each counter is read on its own, so a reading taken during a cycle can include its work time but
// not yet its count, which runCycle adds near its end.
CycleTimes AudioDevice::cycleTimes() const
{
    CycleTimes t;
    t.cycles = timing_.cycles.load(std::memory_order_relaxed);
    t.late = timing_.late.load(std::memory_order_relaxed);
    t.waited = timing_.waited.load(std::memory_order_relaxed);
    t.preempted = timing_.preempted.load(std::memory_order_relaxed);
    t.faults = timing_.faults.load(std::memory_order_relaxed);
    for (int k = 0; k < CycleTimes::kBuckets; ++k) {
        t.wake[k] = timing_.wake[k].load(std::memory_order_relaxed);
        t.work[k] = timing_.work[k].load(std::memory_order_relaxed);
        t.cpu[k] = timing_.cpu[k].load(std::memory_order_relaxed);
    }
    t.longestWake = timing_.longestWake.load(std::memory_order_relaxed);
    t.longestWork = timing_.longestWork.load(std::memory_order_relaxed);
    t.longestCpu = timing_.longestCpu.load(std::memory_order_relaxed);
    return t;
}

// Counts the late cycle and tells the listeners, while cycleEndedLate only counts.
OXB_CYCLE_CODE void AudioDevice::lostLateCycle() noexcept
{
    bump(timing_.late);
    notifyOverload();
}

OXB_CYCLE_CODE void AudioDevice::cycleEndedLate() noexcept { bump(timing_.late); }

OXB_CYCLE_CODE void AudioDevice::runCycle(const oxb_audio_buffer_list* input, const oxb_audio_time* inputTime,
                           oxb_audio_buffer_list* output, const oxb_audio_time* outputTime, uint64_t began) noexcept
{
    const uint64_t start = clockNanos(CLOCK_MONOTONIC);
    // getrusage's CPU times are sampled by the tick: the thread's clock is exact.
    rusage before{}, after{};
    getrusage(RUSAGE_THREAD, &before);
    // The thread's clock is read closest around the clients, so the getrusage calls fall into the
    // work time but not into the CPU time.
    const uint64_t cpuStart = clockNanos(CLOCK_THREAD_CPUTIME_ID);
    runClients(input, inputTime, output, outputTime);
    const uint64_t cpu = clockNanos(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
    getrusage(RUSAGE_THREAD, &after);
    const uint64_t end = clockNanos(CLOCK_MONOTONIC);
    const uint64_t work = end - start;
    // Counts cycles, not switches: a cycle in which the thread gave up the CPU three times adds
    // one. The faults below are added up in full.
    if (after.ru_nvcsw != before.ru_nvcsw)
        bump(timing_.waited);
    if (after.ru_nivcsw != before.ru_nivcsw)
        bump(timing_.preempted);
    bump(timing_.faults, uint64_t(after.ru_minflt - before.ru_minflt + after.ru_majflt - before.ru_majflt));
    bump(timing_.work[CycleTimes::bucket(work)]);
    bump(timing_.cpu[CycleTimes::bucket(cpu)]);
    keepLongest(timing_.longestWork, work);
    keepLongest(timing_.longestCpu, cpu);
    // `began` is when the cycle was due to begin, in CLOCK_MONOTONIC nanoseconds; with 0 no wake
    // time is recorded.
    if (began != 0) {
        // A cycle's clients can be called before the moment a backend's smoothed clock names.
        const uint64_t wake = start > began ? start - began : 0;
        bump(timing_.wake[CycleTimes::bucket(wake)]);
        keepLongest(timing_.longestWake, wake);
    }
    bump(timing_.cycles);
    lastCycle_.store(end, std::memory_order_relaxed);
}

bool AudioDevice::stoppedAnswering(std::chrono::milliseconds) const { return false; }

// True when a running, live device has finished no cycle for longer than `quiet`. start stamps the
// time too, so a device that never ran a cycle is also found.
bool AudioDevice::quietFor(std::chrono::milliseconds quiet) const
{
    if (!isRunning() || !isAlive())
        return false;
    const uint64_t now = clockNanos(CLOCK_MONOTONIC);
    const uint64_t last = lastCycleNanos();
    // A cycle may end after `now` was read; without `now > last` the unsigned difference would
    // wrap to a huge silence.
    return last != 0 && now > last && now - last > uint64_t(std::chrono::nanoseconds(quiet).count());
}

std::optional<std::chrono::steady_clock::time_point> AudioDevice::lastAnswer() const
{
    // The steady clock is CLOCK_MONOTONIC, the clock the cycles are stamped with.
    const uint64_t nanos = lastCycleNanos();
    if (nanos == 0)
        return std::nullopt;
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(nanos));
}

// The device's buffers are zeroed first because each client's output is added to them. Input is
// handed to every client as it came.
OXB_CYCLE_CODE void AudioDevice::runClients(const oxb_audio_buffer_list* input, const oxb_audio_time* inputTime,
                             oxb_audio_buffer_list* output, const oxb_audio_time* outputTime) noexcept
{
    if (output) {
        for (uint32_t b = 0; b < output->count; ++b)
            if (output->buffers[b].data)
                std::memset(output->buffers[b].data, 0, output->buffers[b].bytes);
    }
    for (Client& c : clients_) {
        if (!c.running.load())
            continue;
        c.inCall.store(true);
        if (!c.running.load()) {
            c.inCall.store(false);
            continue;
        }
        if (!output) {
            c.proc(input, inputTime, nullptr, outputTime, c.client);
            c.inCall.store(false);
            continue;
        }
        // Each client writes into its own zeroed scratch laid out like the device's output,
        // then the device adds it in: clients never see each other's output.
        oxb_audio_buffer_list mine;
        mine.count = output->count;
        size_t used = 0;
        bool fits = true;
        for (uint32_t b = 0; b < output->count; ++b) {
            const oxb_audio_buffer& real = output->buffers[b];
            size_t floats = real.bytes / sizeof(float);
            // A cycle larger than start sized the scratch for skips this client entirely instead
            // of writing past the end; the others still play.
            if (used + floats > c.scratch.size()) {
                fits = false;
                break;
            }
            // Buffers lie one after another: with two stereo buffers of 256 frames, the second
            // starts at float 512.
            mine.buffers[b] = {real.channels, real.bytes, c.scratch.data() + used};
            std::memset(c.scratch.data() + used, 0, floats * sizeof(float));
            used += floats;
        }
        if (fits) {
            c.proc(input, inputTime, &mine, outputTime, c.client);
            for (uint32_t b = 0; b < output->count; ++b) {
                oxb_audio_buffer& real = output->buffers[b];
                if (!real.data)
                    continue;
                const float* from = mine.buffers[b].data;
                size_t floats = real.bytes / sizeof(float);
                for (size_t i = 0; i < floats; ++i)
                    real.data[i] += from[i];
            }
        }
        c.inCall.store(false);
        // Reported after `inCall` is cleared, so a stop waiting for this client doesn't wait for
        // the listeners too.
        if (!fits)
            notifyOverload();
    }
}

// Ends all clients for good: `dead_` makes later create and start calls fail. The slots stay
// created, so their owners can still stop and destroy them; stop finds `running` false and leaves
// the zeroed count alone.
void AudioDevice::shutDown()
{
    std::lock_guard lock(control_);
    dead_ = true;
    for (Client& c : clients_) {
        if (!c.running.load())
            continue;
        c.running.store(false);
        waitOut(c.inCall);
    }
    runningClients_ = 0;
    if (hardwareRunning_) {
        stopHardware();
        hardwareRunning_ = false;
    }
}

} // namespace Platform::Audio
