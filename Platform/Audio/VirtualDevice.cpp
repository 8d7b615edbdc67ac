/*
 * Plays the part of an audio device in software: it answers property queries from a script and
 * makes its own cycles. Starting lays out buffers for the largest cycle; then either a clock
 * thread or a caller of runCycles drives cycle(), which fills the inputs, hands both buffer lists
 * to the base class's runCycle, and keeps the outputs for loopback. Rate, buffer size, return
 * route and sample jumps reach the cycle through atomics. The sample time, scratch and loop
 * history are plain members, so one thread at a time may run cycles, and stopping waits for it
 * before the memory can be laid out again.
 */
#include "Platform/Audio/VirtualDevice.h"

#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/CycleCode.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <pthread.h>

namespace Platform::Audio {

namespace {

uint32_t totalChannels(const std::vector<uint32_t>& buffers)
{
    uint32_t n = 0;
    for (uint32_t c : buffers)
        n += c;
    return n;
}

// The monotonic clock in nanoseconds, read by the C library alone: the clock's thread runs it every
// cycle, and the C++ library's clocks and sleeps are code no device keeps for its cycles.
OXB_CYCLE_CODE int64_t monotonicNanos() noexcept
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

// The starting values are read from config_, since the argument has been moved from by then; this
// relies on config_ being declared before them. Size, rate and seed are copied once, so changing
// them later through script() has no effect on this device. A seed of 0 gives the same noise as a
// seed of 1.
VirtualDevice::VirtualDevice(VirtualDeviceConfig config)
    : config_(std::move(config)), frames_(config_.bufferFrames), rate_(config_.sampleRate),
      noiseState_(config_.noiseSeed ? config_.noiseSeed : 1)
{
}

VirtualDevice::~VirtualDevice()
{
    // Done here and not left to the base's destructor: by then this class's overrides no longer
    // answer virtual calls and its members are gone, and destroying a std::thread that is still
    // joinable ends the program.
    shutDown();
}

std::shared_ptr<VirtualDevice> VirtualDevice::plug(VirtualDeviceConfig config)
{
    auto device = std::make_shared<VirtualDevice>(std::move(config));
    AudioSystem::shared().add(device);
    return device;
}

void VirtualDevice::unplug()
{
    AudioSystem::shared().remove(id());
}

Status VirtualDevice::uid(std::string& out) const
{
    out = config_.uid;
    return kNoError;
}

Status VirtualDevice::name(std::string& out) const
{
    out = config_.name;
    return kNoError;
}

Status VirtualDevice::manufacturer(std::string& out) const
{
    out = config_.manufacturer;
    return kNoError;
}

Status VirtualDevice::modelUID(std::string& out) const
{
    out = config_.modelUID;
    return kNoError;
}

Status VirtualDevice::transportType(uint32_t& out) const
{
    out = config_.transport;
    return kNoError;
}

Status VirtualDevice::streamConfiguration(Scope scope, std::vector<uint32_t>& out) const
{
    if (scope == Scope::global)
        return kUnknownProperty;
    out = scope == Scope::input ? config_.inputBuffers : config_.outputBuffers;
    return kNoError;
}

Status VirtualDevice::channelName(Scope scope, uint32_t element, std::string& out) const
{
    const auto& names = scope == Scope::input ? config_.inputNames : config_.outputNames;
    auto it = names.find(element);
    if (scope == Scope::global || it == names.end())
        return kUnknownProperty;
    out = it->second;
    return kNoError;
}

Status VirtualDevice::latency(Scope scope, uint32_t& frames) const
{
    // For the global scope the output figure is still written to `frames`; the status alone tells
    // the caller to disregard it.
    frames = scope == Scope::input ? config_.inputLatency : config_.outputLatency;
    return scope == Scope::global ? kUnknownProperty : kNoError;
}

Status VirtualDevice::safetyOffset(Scope scope, uint32_t& frames) const
{
    frames = scope == Scope::input ? config_.inputSafetyOffset : config_.outputSafetyOffset;
    return scope == Scope::global ? kUnknownProperty : kNoError;
}

Status VirtualDevice::streams(Scope scope, std::vector<StreamInfo>& out) const
{
    const auto& scripted = scope == Scope::input ? config_.inputStreams : config_.outputStreams;
    if (scope == Scope::global)
        return kUnknownProperty;
    // Tests whether a list was scripted, not whether it holds anything: a scripted empty list is
    // answered as no streams.
    if (scripted) {
        out = *scripted;
        return kNoError;
    }
    return AudioDevice::streams(scope, out);
}

Status VirtualDevice::bufferFrameSize(uint32_t& frames) const
{
    frames = frames_.load();
    return kNoError;
}

Status VirtualDevice::setBufferFrameSize(uint32_t frames)
{
    // With the default range 10000 becomes 4096 and 16 becomes 32. The caller gets kNoError either
    // way and must read the size back to learn what it got.
    uint32_t answer = config_.bufferAnswer
                          ? config_.bufferAnswer(frames)
                          : std::clamp(frames, config_.minBufferFrames, config_.maxBufferFrames);
    // A scripted answer may go below the minimum but never to 0 or past the maximum: the cycle's
    // buffers hold maxBufferFrames and are not laid out again when the size changes during a run.
    frames_.store(std::clamp<uint32_t>(answer, 1, config_.maxBufferFrames));
    return kNoError;
}

Status VirtualDevice::bufferFrameSizeRange(double& minimum, double& maximum) const
{
    minimum = config_.minBufferFrames;
    maximum = config_.maxBufferFrames;
    return kNoError;
}

OXB_CYCLE_CODE double VirtualDevice::rateNow() const noexcept
{
    // The acquire pairs with the release in setNominalSampleRate: a thread that sees the flag also
    // sees the rate and landing time stored before it. The flag stays up after the switch lands,
    // and pendingRate_ goes on being the answer.
    if (switching_.load(std::memory_order_acquire) && monotonicNanos() >= switchAt_.load(std::memory_order_relaxed))
        return pendingRate_.load(std::memory_order_relaxed);
    return rate_.load(std::memory_order_relaxed);
}

Status VirtualDevice::nominalSampleRate(double& rate) const
{
    rateReads_.fetch_add(1, std::memory_order_relaxed);
    rate = rateNow();
    return kNoError;
}

Status VirtualDevice::setNominalSampleRate(double rate)
{
    // Counts refused rates too. It is a plain int, so calls to this method must not overlap.
    ++rateSets_;
    // Compared exactly, with no tolerance: the rate must be one of the scripted values.
    if (std::find(config_.sampleRates.begin(), config_.sampleRates.end(), rate) == config_.sampleRates.end())
        return kUnsupportedOperation;
    switch (config_.rateSwitch) {
    case VirtualDeviceConfig::RateSwitch::immediate:
        rate_.store(rate, std::memory_order_relaxed);
        break;
    case VirtualDeviceConfig::RateSwitch::delayed: {
        // What the device runs at now (an earlier switch that has landed included) stands while
        // this one is on its way; readers see the old switch or none, never half of the new one.
        rate_.store(rateNow(), std::memory_order_relaxed);
        // Lowered only after rateNow() was read above, which needs the flag to find a switch that
        // has landed. With 44100 landed and 96000 now asked, 44100 is what the device goes on
        // reporting until the new time comes.
        switching_.store(false, std::memory_order_relaxed);
        const int64_t at = monotonicNanos() + int64_t(config_.rateSwitchSeconds * 1e9);
        pendingRate_.store(rate, std::memory_order_relaxed);
        switchAt_.store(at, std::memory_order_relaxed);
        switching_.store(true, std::memory_order_release);
        break;
    }
    // The request is accepted and the rate stays: only reading it back shows that nothing
    // happened.
    case VirtualDeviceConfig::RateSwitch::never:
        break;
    }
    return kNoError;
}

Status VirtualDevice::availableNominalSampleRates(std::vector<RateRange>& out) const
{
    out.clear();
    for (double r : config_.sampleRates)
        out.push_back({r, r});
    return kNoError;
}

Status VirtualDevice::startHardware()
{
    if (config_.startStatus != kNoError)
        return config_.startStatus;
    // Every buffer is sized for the largest cycle up front: the cycle itself never allocates.
    const uint32_t maxFrames = config_.maxBufferFrames;
    // Buffers lie one after another in a single block, each with room for maxFrames interleaved
    // frames. Channels {1, 2} at 4096 frames take 12288 floats, the second buffer starting at
    // 4096. The list points into the vector, which must not be resized while cycles run.
    auto layout = [&](const std::vector<uint32_t>& buffers, std::vector<float>& memory, oxb_audio_buffer_list& list) {
        memory.assign(size_t(totalChannels(buffers)) * maxFrames, 0.0f);
        list.count = uint32_t(std::min<size_t>(buffers.size(), OXB_AUDIO_MAX_BUFFERS));
        size_t at = 0;
        for (uint32_t b = 0; b < list.count; ++b) {
            list.buffers[b] = {buffers[b], 0, memory.data() + at};
            at += size_t(buffers[b]) * maxFrames;
        }
    };
    layout(config_.inputBuffers, inputMemory_, inputList_);
    layout(config_.outputBuffers, outputMemory_, outputList_);
    // A power of two, so that masking a sample time gives its place in the ring: a delay of 1000
    // with 4096 frames needs 5096, rounded up to 8192, mask 8191.
    size_t history = 1;
    while (history < size_t(config_.loopDelay) + maxFrames)
        history <<= 1;
    historyMask_ = history - 1;
    loopHistory_.assign(config_.loops.size(), std::vector<float>(history, 0.0f));
    channelScratch_.assign(maxFrames, 0.0f);
    sampleTime_ = 0;
    jump_.store(0);
    // Set after all the memory is in place, as a runCycles caller on another thread may begin as
    // soon as it sees this.
    started_.store(true);
    if (config_.clock == VirtualDeviceConfig::Clock::realTime) {
        // Cleared before the thread exists; left over from an earlier stop, it would end the new
        // clock at once.
        quit_.store(false);
        clock_ = std::thread([this] {
            pthread_setname_np(pthread_self(), "oxb-virtual-io");
            runClock();
        });
    }
    return kNoError;
}

void VirtualDevice::stopHardware()
{
    // Lowered before cycling_ is looked at, while runCycles raises cycling_ before it looks at
    // started_. Whichever comes first, either the runner sees the stop or the stop sees the
    // runner.
    started_.store(false);
    // A cycle a test's own thread began before the stop finishes before the buffers may be laid
    // out again by the next start.
    while (cycling_.load())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    if (clock_.joinable()) {
        quit_.store(true);
        // Waits for the cycle or beforeCycle call under way, so a beforeCycle that never returns
        // holds the stop. The clock's own thread must not get here: it would be joining itself.
        clock_.join();
    }
}

// The clock's cycles until stopped: the code every device's thread runs between and around its
// cycles is kept with the cycle's (see CycleCode.h), this one's as a card's.
OXB_CYCLE_CODE void VirtualDevice::runClock() noexcept
{
    int64_t next = monotonicNanos();
    while (!quit_.load()) {
        const double now = rateNow();
        const double rate = now > 0 ? now : 48000;
        if (config_.clockSpeed > 0) {
            // Deadlines add up from the start instead of from each wake, so a late wake does not
            // shift later cycles: overdue ones run at once. 256 frames at 48000 are 5333333 ns,
            // half that at a clockSpeed of 2.
            next += int64_t(double(frames_.load()) * 1e9 / rate / config_.clockSpeed);
            const timespec until{time_t(next / 1000000000), long(next % 1000000000)};
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
            }
        }
        if (config_.beforeCycle) {
            config_.beforeCycle(frames_.load());
            // beforeCycle may have waited through a stop; no further cycle is run then.
            if (quit_.load())
                break;
        }
        cycle();
    }
}

void VirtualDevice::runCycles(int cycles)
{
    for (int i = 0; i < cycles; ++i) {
        cycling_.store(true);
        if (!started_.load()) {
            cycling_.store(false);
            return;
        }
        cycle();
        cycling_.store(false);
    }
}

OXB_CYCLE_CODE float VirtualDevice::noise() noexcept
{
    // A linear congruential step that wraps at 32 bits. The top 24 bits, which a float holds
    // exactly, are scaled to [-1, 1): state 1 becomes 1015568748, giving about -0.527.
    noiseState_ = noiseState_ * 1664525u + 1013904223u;
    return (float(noiseState_ >> 8) / float(1u << 24)) * 2.0f - 1.0f;
}

OXB_CYCLE_CODE void VirtualDevice::cycle() noexcept
{
    const uint32_t frames = frames_.load();
    // Taken and cleared in one step, so a jump added meanwhile by another thread counts for the
    // next cycle instead of being lost.
    sampleTime_ += jump_.exchange(0);
    const int64_t now = int64_t(std::floor(sampleTime_));

    // Inputs: the scripted source, then what the loopback brings back from earlier outputs.
    uint32_t channel = 0;
    for (uint32_t b = 0; b < inputList_.count; ++b) {
        oxb_audio_buffer& buf = inputList_.buffers[b];
        buf.bytes = buf.channels * frames * sizeof(float);
        for (uint32_t c = 0; c < buf.channels; ++c, ++channel) {
            float* mono = channelScratch_.data();
            std::memset(mono, 0, frames * sizeof(float));
            bool isReturn = false;
            for (const auto& loop : config_.loops)
                isReturn = isReturn || loop.toInput == channel;
            // The route concerns only channels that a loop feeds; other inputs get their source
            // whatever it is. It is read per channel, so a change in mid-cycle may reach some
            // channels a cycle before others.
            const Return route = isReturn ? returnRoute() : Return::mixed;
            const bool processed = route == Return::loopProcessed || route == Return::sourceProcessed;
            const bool takesSource = route == Return::mixed || route == Return::source ||
                                     route == Return::sourceProcessed;
            const bool takesLoop = route == Return::mixed || route == Return::loop || route == Return::loopProcessed;
            if (source_ && takesSource)
                source_(channel, now, mono, frames);
            for (size_t l = 0; l < config_.loops.size() && takesLoop; ++l) {
                if (config_.loops[l].toInput != channel)
                    continue;
                const std::vector<float>& history = loopHistory_[l];
                for (uint32_t k = 0; k < frames; ++k) {
                    // At now = 1024 with 256 frames, a delay of 300 reads samples 724 to 979. A
                    // delay of 100 reaches 1024 at k = 100, which this cycle has yet to produce,
                    // so the rest is silent, though noise is still added.
                    int64_t from = now + k - int64_t(config_.loopDelay);
                    float v = (from >= 0 && from < now) ? history[size_t(from) & historyMask_] : 0.0f;
                    mono[k] += v * config_.loopGain + (config_.loopNoise > 0 ? noise() * config_.loopNoise : 0.0f);
                }
            }
            if (processed && config_.loopProcessor)
                config_.loopProcessor(mono, frames);
            for (uint32_t k = 0; k < frames; ++k)
                buf.data[k * buf.channels + c] = mono[k];
        }
    }
    for (uint32_t b = 0; b < outputList_.count; ++b)
        outputList_.buffers[b].bytes = outputList_.buffers[b].channels * frames * sizeof(float);

    oxb_audio_time inTime{double(sampleTime_), 0, OXB_AUDIO_TIME_SAMPLE_VALID};
    oxb_audio_time outTime{double(sampleTime_) + config_.ioOffset, 0, OXB_AUDIO_TIME_SAMPLE_VALID};
    runCycle(inputList_.count ? &inputList_ : nullptr, &inTime, outputList_.count ? &outputList_ : nullptr,
             &outTime);

    // Keep what went out, for the loopback of later cycles.
    for (size_t l = 0; l < config_.loops.size(); ++l) {
        // Finds the buffer holding the channel: output 3 of buffers {2, 2} is channel 1 of the
        // second, base being 2. A channel beyond the last buffer matches none, and its history
        // keeps the zeros from the start.
        uint32_t want = config_.loops[l].fromOutput, base = 0;
        for (uint32_t b = 0; b < outputList_.count; ++b) {
            const oxb_audio_buffer& buf = outputList_.buffers[b];
            if (want < base + buf.channels) {
                for (uint32_t k = 0; k < frames; ++k)
                    loopHistory_[l][size_t(now + k) & historyMask_] = buf.data[k * buf.channels + (want - base)];
                break;
            }
            base += buf.channels;
        }
    }
    if (sink_)
        sink_(outputList_, now);
    sampleTime_ += frames;
    cycles_.fetch_add(1);
}

} // namespace Platform::Audio
