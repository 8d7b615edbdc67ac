/*
 * Answers each query about an audio device by asking the shared AudioSystem afresh, so nothing is
 * cached here and no call depends on an earlier one. The queries that take a device id look the
 * device up, ask it for one property and turn a missing device or an error status into 0. Text
 * results share one copying step that delivers the whole text or an empty one.
 */
#include "TrackerEngine/devices/te_devices.h"

#include "Platform/Audio/AudioSystem.h"

#include <cstring>
#include <string>

using namespace Platform::Audio;

namespace {

// Id 0 stands for no device and gives null without a lookup. Callers test the result before using
// it, and holding the shared pointer keeps the device alive until the query returns.
std::shared_ptr<AudioDevice> find(uint32_t device)
{
    return device ? AudioSystem::shared().device(device) : nullptr;
}

Scope scopeOf(int32_t input)
{
    return input ? Scope::input : Scope::output;
}

// Copies the text with its terminating zero; like the platform's string conversion, a text that
// does not fit converts nothing.
int32_t copyText(const std::string& text, char* destination, uint32_t capacity)
{
    if (!destination || capacity < 1)
        return 0;
    destination[0] = 0;
    // The terminator counts: capacity 8 takes a text of 7 bytes, while 8 bytes leave the empty
    // text set above and return 0, so a cut-off identifier is never handed out.
    if (text.size() + 1 > capacity)
        return 0;
    std::memcpy(destination, text.c_str(), text.size() + 1);
    return 1;
}

} // namespace

extern "C" {

// The result is the number of ids written, not the number present, so a result equal to max_count
// may mean that the list was cut short.
uint32_t te_device_list(uint32_t* destination, uint32_t max_count)
{
    auto ids = AudioSystem::shared().devices();
    uint32_t n = 0;
    for (; n < ids.size() && n < max_count; ++n)
        destination[n] = ids[n];
    return n;
}

uint32_t te_device_by_uid(const char* uid)
{
    if (!uid)
        return 0;
    auto ids = AudioSystem::shared().devices();
    // Only the first 128 ids are searched. A device that has gone or will not give its uid is
    // passed over, and the search goes on.
    for (size_t i = 0; i < ids.size() && i < 128; ++i) {
        auto d = find(ids[i]);
        std::string text;
        if (d && d->uid(text) == kNoError && text == uid)
            return ids[i];
    }
    return 0;
}

int32_t te_device_uid(uint32_t device, char* destination, uint32_t capacity)
{
    // Emptied before the query, so a failure leaves an empty text rather than whatever the
    // caller's buffer held.
    if (destination && capacity >= 1)
        destination[0] = 0;
    auto d = find(device);
    std::string text;
    if (!d || d->uid(text) != kNoError)
        return 0;
    return copyText(text, destination, capacity);
}

int32_t te_device_name(uint32_t device, char* destination, uint32_t capacity)
{
    if (destination && capacity >= 1)
        destination[0] = 0;
    auto d = find(device);
    std::string text;
    if (!d || d->name(text) != kNoError)
        return 0;
    return copyText(text, destination, capacity);
}

uint32_t te_default_output_device(void)
{
    return AudioSystem::shared().defaultOutputDevice();
}

uint32_t te_device_channels(uint32_t device, int32_t input)
{
    auto d = find(device);
    std::vector<uint32_t> buffers;
    if (!d || d->streamConfiguration(scopeOf(input), buffers) != kNoError)
        return 0;
    // A device may spread its channels over several buffers: one of 2 channels and one of 1 give
    // 3.
    uint32_t sum = 0;
    for (uint32_t c : buffers)
        sum += c;
    return sum;
}

int32_t te_device_channel_name(uint32_t device, int32_t input, uint32_t channel, char* destination,
                               uint32_t capacity)
{
    if (destination && capacity >= 1)
        destination[0] = 0;
    auto d = find(device);
    std::string text;
    if (!d || d->channelName(scopeOf(input), channel, text) != kNoError || text.empty())
        return 0;
    return copyText(text, destination, capacity);
}

uint32_t te_device_latency(uint32_t device, int32_t input)
{
    auto d = find(device);
    uint32_t frames = 0;
    if (!d || d->latency(scopeOf(input), frames) != kNoError)
        return 0;
    return frames;
}

uint32_t te_device_safety_offset(uint32_t device, int32_t input)
{
    auto d = find(device);
    uint32_t frames = 0;
    if (!d || d->safetyOffset(scopeOf(input), frames) != kNoError)
        return 0;
    return frames;
}

uint32_t te_device_stream_latency(uint32_t device, int32_t input)
{
    auto d = find(device);
    std::vector<StreamInfo> streams;
    if (!d || d->streams(scopeOf(input), streams) != kNoError || streams.empty())
        return 0;
    // Only the first stream counts. One that reports no latency gives 0, the same as a failed
    // query.
    return streams.front().latency.value_or(0);
}

uint32_t te_device_buffer_frames(uint32_t device)
{
    auto d = find(device);
    uint32_t frames = 0;
    if (!d || d->bufferFrameSize(frames) != kNoError)
        return 0;
    return frames;
}

int32_t te_device_buffer_shared(uint32_t device)
{
    auto d = find(device);
    return d && d->bufferFrameSizeIsShared() ? 1 : 0;
}

int32_t te_device_buffer_range(uint32_t device, uint32_t* minimum, uint32_t* maximum)
{
    auto d = find(device);
    double lo = 0, hi = 0;
    if (!d || d->bufferFrameSizeRange(lo, hi) != kNoError)
        return 0;
    // Fractions are dropped, and either pointer may be null when the caller wants one limit only.
    // On failure neither target is written.
    if (minimum)
        *minimum = uint32_t(lo);
    if (maximum)
        *maximum = uint32_t(hi);
    return 1;
}

double te_device_sample_rate(uint32_t device)
{
    auto d = find(device);
    double rate = 0;
    if (!d || d->nominalSampleRate(rate) != kNoError)
        return 0;
    return rate;
}

uint32_t te_device_sample_rates(uint32_t device, double* destination, uint32_t max_count)
{
    if (max_count < 1 || !destination)
        return 0;
    auto d = find(device);
    std::vector<RateRange> ranges;
    if (!d || d->availableNominalSampleRates(ranges) != kNoError)
        return 0;
    // Each range is represented by its lower end: a range from 44100 to 44100 lists as 44100, and
    // one from 8000 to 96000 as 8000.
    uint32_t n = 0;
    for (; n < ranges.size() && n < max_count; ++n)
        destination[n] = ranges[n].minimum;
    return n;
}

} // extern "C"
