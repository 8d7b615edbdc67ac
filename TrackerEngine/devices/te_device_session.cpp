/*
 * Opens one audio device at a time and passes its I/O cycles to the engine's hooks.
 * te_session_open settles rate, buffer size and format, calls the prepare hook and then starts the
 * device; from there te_ioproc runs on the device's thread and calls the cycle hook. The two sides
 * share the counters and offsets in the session, which the query functions read. te_session_close
 * stops the device before anything the callbacks use is released.
 */
#include "TrackerEngine/devices/te_device_session.h"

#include "Platform/Audio/AudioSystem.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <new>
#include <thread>

using namespace Platform::Audio;

struct te_device_session {
    te_device_hooks hooks{};
    std::shared_ptr<AudioDevice> device;
    uint32_t deviceID = 0;
    IOProcID proc = 0;
    uint32_t bufferFrames = 0;
    // Read from the owner's thread while an open or close runs on another (a JACK server can take
    // minutes to answer one).
    std::atomic<bool> open{false};
    // Totals both timestamp gaps found by te_ioproc and overloads reported through te_overload.
    std::atomic<uint64_t> xruns{0};
    std::atomic<int64_t> ioOffset{0};
    // The open device's jumps show one cycle after the place they mark (set while it is stopped).
    std::atomic<bool> jumpsLate{false};
    // I/O thread only.
    bool haveExpected = false;
    // Sample time at which the next cycle should begin if nothing is lost.
    double expected = 0;
    bool owes = false; // the cycle running lost the place before it, not counted yet (late jumps)
};

namespace {

double readRate(AudioDevice& device)
{
    double rate = 0;
    // A failed read counts as no rate at all.
    return device.nominalSampleRate(rate) == kNoError ? rate : 0;
}

// te_ioproc and the hooks take samples as 4-byte floats, so any other stated format rules the
// device out. A scope without streams passes, which admits devices that only play or only record.
bool scopeCarriesFloat(AudioDevice& device, Scope scope)
{
    std::vector<StreamInfo> streams;
    if (device.streams(scope, streams) != kNoError || streams.empty())
        return true;
    for (size_t i = 0; i < streams.size() && i < 32; ++i) {
        const auto& format = streams[i].format;
        if (!format)
            continue;
        if (format->formatID != kFormatLinearPCM || !format->isFloat || format->bitsPerChannel != 32)
            return false;
    }
    return true;
}

// Zero channel counts are skipped here, so te_ioproc can divide by `channels`.
const oxb_audio_buffer* firstUsable(const oxb_audio_buffer_list* list)
{
    if (!list)
        return nullptr;
    for (uint32_t i = 0; i < list->count; ++i)
        if (list->buffers[i].channels != 0 && list->buffers[i].data && list->buffers[i].bytes != 0)
            return &list->buffers[i];
    return nullptr;
}

} // namespace

extern "C" {

// The hooks are copied, so the caller's struct need not outlive this call. Returns null when
// memory runs out.
te_device_session* te_session_create(const te_device_hooks* hooks)
{
    auto* s = new (std::nothrow) te_device_session();
    if (s && hooks)
        s->hooks = *hooks;
    return s;
}

void te_session_destroy(te_device_session* session)
{
    if (!session)
        return;
    te_session_close(session);
    delete session;
}

// Does nothing on a closed session. The device ID, buffer size and counters are kept, so they can
// still be read afterwards.
void te_session_close(te_device_session* s)
{
    if (!s || !s->open)
        return;
    // Stop before the procedure goes, so no cycle runs once this returns.
    s->device->stop(s->proc);
    s->device->removeOverloadListener(&te_overload, s);
    s->device->destroyIOProcID(s->proc);
    s->proc = 0;
    s->device.reset();
    s->open = false;
}

int32_t te_session_open(te_device_session* s, uint32_t deviceID, uint32_t bufferFrames, double sampleRate)
{
    if (!s)
        return kIllegalOperation;
    // The old device goes first, so a failed open leaves the session closed, not on its former
    // device.
    te_session_close(s);
    auto device = AudioSystem::shared().device(deviceID);
    if (!device)
        return kBadDevice;

    // The rate counts as switched once the device reports it within 0.5 Hz. Up to 40 reads 50 ms
    // apart allow about 2 seconds, and a failed read counts as 0, hence as not there yet.
    if (std::fabs(readRate(*device) - sampleRate) > 0.5) {
        device->setNominalSampleRate(sampleRate);
        bool switched = false;
        for (int read = 0; read < 40; ++read) {
            if (std::fabs(readRate(*device) - sampleRate) <= 0.5) {
                switched = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!switched)
            return TE_OPEN_RATE_REFUSED;
    }

    // 0 keeps the size the device has.
    if (bufferFrames > 0)
        device->setBufferFrameSize(bufferFrames);
    // The size is read back because the device may settle on another than the one requested; the
    // engine is prepared with this answer.
    uint32_t answered = 0;
    device->bufferFrameSize(answered);

    if (!scopeCarriesFloat(*device, Scope::input) || !scopeCarriesFloat(*device, Scope::output))
        return TE_OPEN_NOT_FLOAT;

    // Runs before the procedure exists, so no cycle reaches the engine before it knows the rate
    // and size.
    if (s->hooks.prepare)
        s->hooks.prepare(s->hooks.engine, sampleRate, answered);
    s->deviceID = deviceID;
    s->bufferFrames = answered;
    s->xruns.store(0);
    s->ioOffset.store(0);
    s->jumpsLate.store(device->jumpsShowOneCycleLate());
    // Reset before the start, as te_ioproc owns this field from then on. Without it the new
    // device's first timestamp would be compared with the old one's.
    s->haveExpected = false;

    IOProcID proc = 0;
    if (Status st = device->createIOProcID(&te_ioproc, s, proc); st != kNoError)
        return st;
    device->addOverloadListener(&te_overload, s);
    if (Status st = device->start(proc); st != kNoError) {
        device->removeOverloadListener(&te_overload, s);
        device->destroyIOProcID(proc);
        return st;
    }
    // Cycles may already be running here; te_ioproc reads none of the three fields set below.
    s->device = std::move(device);
    s->proc = proc;
    s->open = true;
    return 0;
}

int32_t te_session_is_open(const te_device_session* s)
{
    return s && s->open ? 1 : 0;
}

uint32_t te_session_device(const te_device_session* s)
{
    return s ? s->deviceID : 0;
}

uint32_t te_session_buffer_frames(const te_device_session* s)
{
    return s ? s->bufferFrames : 0;
}

uint64_t te_session_xruns(const te_device_session* s)
{
    return s ? s->xruns.load() : 0;
}

int32_t te_session_jumps_late(const te_device_session* s)
{
    return s && s->jumpsLate.load(std::memory_order_relaxed) ? 1 : 0;
}

// `owes` is a plain bool that te_ioproc sets just before the cycle hook, so ask from within that
// hook.
int32_t te_session_jump_owed(const te_device_session* s)
{
    return s && s->owes ? 1 : 0;
}

int64_t te_session_io_offset(const te_device_session* s)
{
    return s ? s->ioOffset.load(std::memory_order_relaxed) : 0;
}

int32_t te_ioproc(const oxb_audio_buffer_list* input, const oxb_audio_time* inputTime,
                  oxb_audio_buffer_list* output, const oxb_audio_time* outputTime, void* client)
{
    auto* s = static_cast<te_device_session*>(client);
    uint32_t frames = 0;
    // Bytes over channels times 4 bytes a sample: 4096 bytes in stereo make 512 frames. The output
    // sets the cycle's length, and the input does so only when the output has no usable buffer.
    if (const oxb_audio_buffer* out = firstUsable(output))
        frames = out->bytes / (out->channels * 4);

    const oxb_audio_buffer* in = firstUsable(input);
    bool inputUsable = in && in->bytes / (in->channels * 4) >= 1;
    if (frames == 0) {
        if (!inputUsable)
            return 0;
        frames = in->bytes / (in->channels * 4);
    }

    bool inValid = inputUsable && inputTime && (inputTime->flags & OXB_AUDIO_TIME_SAMPLE_VALID);
    bool outValid = output && outputTime && (outputTime->flags & OXB_AUDIO_TIME_SAMPLE_VALID);
    // The input's clock is preferred, and the output's serves when the input has no valid time.
    const oxb_audio_time* stamp = inValid ? inputTime : outValid ? outputTime : nullptr;
    if (inValid && outValid)
        s->ioOffset.store(int64_t(outputTime->sample_time - inputTime->sample_time), std::memory_order_relaxed);

    if (stamp) {
        // A stamp of 1000 with 512 frames expects 1512 next; 2024 instead adds one, however long
        // the gap. The half-frame tolerance absorbs rounding.
        if (s->haveExpected && std::fabs(stamp->sample_time - s->expected) > 0.5)
            s->xruns.fetch_add(1);
        s->expected = stamp->sample_time + frames;
        s->haveExpected = true;
    }
    // Set before the hook runs, so te_session_jump_owed answers for the current cycle.
    s->owes = stamp && (stamp->flags & OXB_AUDIO_TIME_JUMP_OWED) != 0;
    if (s->hooks.cycle)
        s->hooks.cycle(s->hooks.engine, inputUsable ? input : nullptr, output, frames);
    return 0;
}

int32_t te_overload(void* client)
{
    static_cast<te_device_session*>(client)->xruns.fetch_add(1);
    return 0;
}

} // extern "C"
