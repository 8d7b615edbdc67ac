// One device buffer of the engine, on the I/O thread: tracks with crossfades, rides, pans and
// sends into the music pair, the drum bus, the two reverb returns, the master, peaks and
// loudness, the click on its own pair, the record rings and the tuner tap. Parameters are loaded
// once per cycle; nothing here allocates, locks or blocks.
#include "TrackerEngine/engine/te_engine.h"

#include "TrackerEngine/engine/EngineRecord.h"
#include "TrackerEngine/engine/te_beat.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr int64_t kRideStep = 128;

struct Channel {
    float* samples = nullptr;
    uint32_t stride = 0;
};

// The channel's first sample and stride, counting channels across the list's buffers; none when
// the list does not reach it, the buffer has no samples, or it is shorter than the cycle.
Channel findChannel(const oxb_audio_buffer_list* list, int64_t channel, uint32_t frames)
{
    if (!list || channel < 0)
        return {};
    int64_t base = 0;
    for (uint32_t b = 0; b < list->count && b < OXB_AUDIO_MAX_BUFFERS; ++b) {
        const oxb_audio_buffer& buf = list->buffers[b];
        if (channel < base + int64_t(buf.channels)) {
            if (!buf.data || uint64_t(buf.bytes) < uint64_t(frames) * buf.channels * 4u)
                return {};
            return {buf.data + (channel - base), buf.channels};
        }
        base += buf.channels;
    }
    return {};
}

inline void raise(std::atomic<float>& peak, float value)
{
    if (value > peak.load(std::memory_order_relaxed))
        peak.store(value, std::memory_order_relaxed);
}

// A curve's value at x: clamped to its ends, linear between points (binary search).
float curveAt(const te_ride_curve* c, int64_t x)
{
    const int32_t n = c->count;
    if (n < 1)
        return 0.0f;
    const te_ride_point* p = c->points;
    if (x <= p[0].sample)
        return p[0].value;
    if (x >= p[n - 1].sample)
        return p[n - 1].value;
    int32_t lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        const int32_t mid = (lo + hi) / 2;
        if (x < p[mid].sample)
            hi = mid;
        else
            lo = mid;
    }
    if (p[hi].sample == p[lo].sample)
        return p[hi].value;
    const double v = double(p[lo].value)
                     + (double(p[hi].value) - double(p[lo].value)) * double(x - p[lo].sample)
                           / double(p[hi].sample - p[lo].sample);
    return float(v);
}

struct RideEnds {
    float gain, left, right, room, plate;
};

inline float clampUnit(float v)
{
    return v >= 0.0f ? (v > 1.0f ? 1.0f : v) : 0.0f;
}

struct TrackParams {
    float gain, left, right, room, plate;
    const te_ride_curve* curves[TE_RIDE_COUNT];
    bool ridden;
};

RideEnds endsAt(const TrackParams& t, int64_t x)
{
    RideEnds r{t.gain, t.left, t.right, t.room, t.plate};
    if (t.curves[TE_RIDE_LEVEL])
        r.gain = t.gain * float(std::pow(10.0, double(curveAt(t.curves[TE_RIDE_LEVEL], x)) / 20.0));
    if (t.curves[TE_RIDE_PAN])
        te_pan_gains(&r.left, &r.right, curveAt(t.curves[TE_RIDE_PAN], x));
    if (t.curves[TE_RIDE_ROOM])
        r.room = curveAt(t.curves[TE_RIDE_ROOM], x);
    if (t.curves[TE_RIDE_PLATE])
        r.plate = curveAt(t.curves[TE_RIDE_PLATE], x);
    r.room = clampUnit(r.room);
    r.plate = clampUnit(r.plate);
    return r;
}

struct Mix {
    Channel left, right;     // the music pair
    float* drumLeft = nullptr;
    float* drumRight = nullptr;
    float* roomBus = nullptr;
    float* plateBus = nullptr;
    uint32_t frames = 0;     // F
    uint32_t busFrames = 0;  // m
    bool drumActive = false;
    int64_t drumLatency = 0; // Ld
    bool roomActivity = false;
    bool plateActivity = false;
    bool dropout = false;    // a track met a stretch its ring did not hold
};

// How many samples of a ring the cycle copies at a time, on its own stack.
constexpr int64_t kRingRead = 512;

// One half of a slot as the cycle reads it, samples in order: straight from memory the caller
// holds whole, or copied from the ring a stretch at a time. From the first sample the ring does
// not hold up to `end` the half is silent, and `missed` says so.
struct Source {
    const float* samples = nullptr;
    const te_play_ring* ring = nullptr;
    int64_t length = 0;
    int64_t end = 0;
    int64_t missingFrom = std::numeric_limits<int64_t>::max();
    int64_t bufferFrom = 0, bufferCount = 0;
    float buffer[kRingRead];

    explicit Source(const te_track_half& half)
    {
        // Length first: a length read before its pointer never outruns it (the writer zeroes it
        // around the pointer stores).
        length = half.length.load(std::memory_order_acquire);
        samples = half.samples.load(std::memory_order_acquire);
        ring = half.ring.load(std::memory_order_acquire);
        if (!samples && !ring)
            length = 0;
    }
    bool present() const { return samples || ring; }
    bool missed() const { return missingFrom < end; }

    float at(int64_t k)
    {
        if (k < 0 || k >= length)
            return 0.0f;
        if (samples)
            return samples[k];
        if (k >= missingFrom)
            return 0.0f;
        if (k < bufferFrom || k >= bufferFrom + bufferCount) {
            // Never past the cycle's end: what a later cycle reads may still be on its way.
            int64_t n = end - k < kRingRead ? end - k : kRingRead;
            if (n < 1)
                n = 1;
            bufferFrom = k;
            bufferCount = te_play_ring_read(ring, k, n, buffer);
            if (bufferCount < n)
                missingFrom = k + bufferCount;
            if (bufferCount == 0)
                return 0.0f;
        }
        return buffer[k - bufferFrom];
    }
};

// Whether the cycle can read [start, start + frames) of the half with nothing missing.
bool halfHeld(const te_track_half& half, int64_t start, int64_t frames)
{
    const int64_t length = half.length.load(std::memory_order_acquire);
    const te_play_ring* ring = half.ring.load(std::memory_order_acquire);
    if (!ring || start >= length || start + frames <= 0)
        return true;
    return te_play_ring_covers(ring, start > 0 ? start : 0, start + frames < length ? start + frames : length) != 0;
}

// Where a slot's samples for the cycle at `base` start: tracks on the drum bus are read ahead by
// its look-ahead.
int64_t startOf(const te_track_slot& slot, const Mix& mix, int64_t base)
{
    const bool routed = mix.drumActive && slot.drumBus.load(std::memory_order_acquire) == 1;
    return base + (routed ? mix.drumLatency : 0);
}

// Whether every sounding track can play this cycle from `base` with nothing missing.
bool tracksHeld(const te_engine* e, const Mix& mix, int64_t base)
{
    for (const te_track_slot& slot : e->tracks) {
        if (slot.gain.load(std::memory_order_acquire) == 0.0f)
            continue;
        const int64_t start = startOf(slot, mix, base);
        if (!halfHeld(slot.halves[uint32_t(slot.activeGeneration) & 1u], start, mix.frames))
            return false;
        if (slot.fadeRemaining > 0
            && !halfHeld(slot.halves[uint32_t(slot.activeGeneration + 1) & 1u], start,
                         slot.fadeRemaining < int64_t(mix.frames) ? slot.fadeRemaining : int64_t(mix.frames)))
            return false;
    }
    return true;
}

void mixTrack(te_track_slot& slot, Mix& mix, int64_t base)
{
    TrackParams t{};
    t.gain = slot.gain.load(std::memory_order_acquire);
    if (t.gain == 0.0f)
        return;
    t.left = slot.panLeft.load(std::memory_order_acquire);
    t.right = slot.panRight.load(std::memory_order_acquire);
    t.room = slot.roomSend.load(std::memory_order_acquire);
    t.plate = slot.plateSend.load(std::memory_order_acquire);
    for (int p = 0; p < TE_RIDE_COUNT; ++p) {
        // After the cycle counted itself begun, in the order te_set_track_rides frees curves by.
        t.curves[p] = slot.curves[p].load(std::memory_order_seq_cst);
        t.ridden = t.ridden || t.curves[p];
    }
    const bool routed = mix.drumActive && slot.drumBus.load(std::memory_order_acquire) == 1;
    const int64_t start = startOf(slot, mix, base);

    Source active(slot.halves[uint32_t(slot.activeGeneration) & 1u]);
    Source other(slot.halves[uint32_t(slot.activeGeneration + 1) & 1u]);
    const int64_t length = active.length;

    const int32_t fading = slot.fadeRemaining;
    int64_t count;
    if (fading > 0) {
        count = mix.frames;
    } else {
        if (!active.present() || length <= start)
            return;
        count = length - start < int64_t(mix.frames) ? length - start : int64_t(mix.frames);
    }
    active.end = start + count;
    other.end = start + (fading < count ? fading : count);

    const float fadeTotal = float(slot.fadeTotal);
    const float fadeDone = float(slot.fadeTotal - slot.fadeRemaining);
    float peak = 0.0f;
    int64_t i = 0;
    while (i < count) {
        const int64_t a = start + i;
        int64_t blockEnd = count;
        RideEnds e0{t.gain, t.left, t.right, clampUnit(t.room), clampUnit(t.plate)};
        RideEnds e1 = e0;
        int64_t a0 = a;
        if (t.ridden) {
            const int64_t phase = ((a % kRideStep) + kRideStep) % kRideStep;
            a0 = a - phase;
            e0 = endsAt(t, a0);
            e1 = endsAt(t, a0 + kRideStep);
            blockEnd = i + (a0 + kRideStep - a);
            if (blockEnd > count)
                blockEnd = count;
        }
        const bool sends = e0.room != 0.0f || e0.plate != 0.0f || e1.room != 0.0f || e1.plate != 0.0f;
        mix.roomActivity = mix.roomActivity || e0.room != 0.0f || e1.room != 0.0f;
        mix.plateActivity = mix.plateActivity || e0.plate != 0.0f || e1.plate != 0.0f;
        for (; i < blockEnd; ++i) {
            const int64_t k = start + i;
            float s = active.at(k);
            if (i < fading) {
                const float o = other.at(k);
                const float f = (fadeDone + 1.0f + float(i)) / fadeTotal;
                s = s * f + (1.0f - f) * o;
            }
            float gain = e0.gain, left = e0.left, right = e0.right, room = e0.room, plate = e0.plate;
            if (t.ridden) {
                const float f = float(k - a0) / float(kRideStep);
                gain = e0.gain + (e1.gain - e0.gain) * f;
                left = e0.left + (e1.left - e0.left) * f;
                right = e0.right + (e1.right - e0.right) * f;
                room = e0.room + (e1.room - e0.room) * f;
                plate = e0.plate + (e1.plate - e0.plate) * f;
            }
            s *= gain;
            const float magnitude = std::fabs(s);
            if (magnitude > peak)
                peak = magnitude;
            const bool onBus = i < int64_t(mix.busFrames);
            if (onBus && sends) {
                mix.roomBus[i] += s * room;
                mix.plateBus[i] += s * plate;
            }
            if (onBus && routed) {
                mix.drumLeft[i] += s * left;
                mix.drumRight[i] += s * right;
            } else {
                mix.left.samples[size_t(i) * mix.left.stride] += s * left;
                if (mix.right.samples)
                    mix.right.samples[size_t(i) * mix.right.stride] += s * right;
            }
        }
    }
    if (active.missed() || (fading > 0 && other.missed()))
        mix.dropout = true;
    raise(slot.peak, peak);
}

void runReturn(te_engine* e, uint32_t r, bool activity, Mix& mix)
{
    sk_kernel* kernel = e->space[r];
    if (!kernel)
        return;
    if (activity) {
        e->returnActive[r] = true;
        e->returnSilentCycles[r] = 0;
    } else if (!e->returnActive[r]) {
        return;
    }
    const uint32_t m = mix.busFrames;
    const float* bus = e->sendBus[r];
    sk_process(kernel, bus, e->returnLeft, e->returnRight, int32_t(m));
    const float level = e->returnLevel[r].load(std::memory_order_acquire);
    float peak = 0.0f;
    for (uint32_t i = 0; i < m; ++i) {
        // The kernel's output holds its input too; the return carries only what it adds.
        const float wl = e->returnLeft[i] - bus[i];
        const float wr = e->returnRight[i] - bus[i];
        const float big = std::fabs(wl) > std::fabs(wr) ? std::fabs(wl) : std::fabs(wr);
        if (big > peak)
            peak = big;
        if (level != 0.0f) {
            mix.left.samples[size_t(i) * mix.left.stride] += wl * level;
            if (mix.right.samples)
                mix.right.samples[size_t(i) * mix.right.stride] += wr * level;
        }
    }
    if (!(activity || peak >= 1e-9f)) {
        if (++e->returnSilentCycles[r] > 16)
            e->returnActive[r] = false;
    } else {
        e->returnSilentCycles[r] = 0;
    }
    raise(e->returnPeak[r], peak * level);
}

void copyOut(const Channel& c, uint32_t from, uint32_t count, float* to)
{
    for (uint32_t j = 0; j < count; ++j)
        to[j] = c.samples[size_t(from + j) * c.stride];
}

void copyIn(const Channel& c, uint32_t from, uint32_t count, const float* source)
{
    for (uint32_t j = 0; j < count; ++j)
        c.samples[size_t(from + j) * c.stride] = source[j];
}

float largest(const Channel& c, uint32_t frames)
{
    float peak = 0.0f;
    for (uint32_t i = 0; i < frames; ++i) {
        const float v = std::fabs(c.samples[size_t(i) * c.stride]);
        if (v > peak)
            peak = v;
    }
    return peak;
}

} // namespace

extern "C" {

// What the device lost so far (it counted this cycle's own jump before running it), told to the
// record rings every cycle, the ones after a take included: a take misses only the places between
// its first and last frames (te_bank_note_lost). `recorded`: the frames this cycle records.
namespace {

void tellRingsLost(te_engine* e, uint32_t recorded)
{
    te_bank_note_lost(e->rings, te_session_xruns(e->session), te_session_jump_owed(e->session) != 0, recorded,
                      te_session_jumps_late(e->session));
}

// The cycle's place, told with the count of asks it read before it took up the transport.
void publishPosition(te_engine* e, uint64_t asks)
{
    e->publishedPosition.store(e->position, std::memory_order_release);
    e->asksShown.store(asks, std::memory_order_release);
}

} // namespace

void te_cycle(te_engine* e, const oxb_audio_buffer_list* input, oxb_audio_buffer_list* output, uint32_t frames)
{
    if (!e)
        return;
    e->cycleStack.store(reinterpret_cast<uintptr_t>(__builtin_frame_address(0)), std::memory_order_relaxed);
    const uint32_t F = frames;

    // 1. Clear every output buffer, whatever follows.
    if (output)
        for (uint32_t b = 0; b < output->count && b < OXB_AUDIO_MAX_BUFFERS; ++b)
            if (output->buffers[b].data)
                std::memset(output->buffers[b].data, 0, output->buffers[b].bytes);

    // 2-4. Transport. The cycle counts itself begun before it reads `playing` (see EngineRecord.h).
    e->cyclesBegun.fetch_add(1, std::memory_order_seq_cst);
    const bool playing = e->playing.load(std::memory_order_seq_cst) != 0;
    // Read before the seek: every ask it counts has its seek taken up by now (see EngineRecord.h).
    const uint64_t asks = e->asks.load(std::memory_order_acquire);
    const int64_t seek = e->pendingSeek.exchange(-1, std::memory_order_acq_rel);
    if (seek >= 0) {
        e->position = seek;
        e->landingFrames = 0;
        if (e->master)
            mk_reset(e->master);
        if (e->drums)
            mk_reset(e->drums);
        if (e->meter) {
            ek_reset(e->meter);
            e->lastHops = 0;
            e->momentary.store(kNegInfF, std::memory_order_release);
            e->shortTerm.store(kNegInfF, std::memory_order_release);
            e->integrated.store(kNegInfF, std::memory_order_release);
        }
    }
    const bool recording = playing && e->recording.load(std::memory_order_acquire) != 0;

    // 9-10. Music pair and bus processors (their look-ahead also says where the tracks play from).
    const int32_t musicPair = e->musicPair.load(std::memory_order_acquire);
    Mix mix;
    mix.frames = F;
    mix.busFrames = F < TE_BUS_FRAMES ? F : TE_BUS_FRAMES;
    if (musicPair >= 0 && output) {
        mix.left = findChannel(output, musicPair, F);
        mix.right = findChannel(output, int64_t(musicPair) + 1, F);
    }
    const bool masterActive = e->masterOn.load(std::memory_order_acquire) != 0 && e->master;
    const int64_t masterLatency = masterActive ? mk_latency(e->master) : 0;
    mix.drumActive = e->drumsOn.load(std::memory_order_acquire) != 0 && e->drums;
    mix.drumLatency = mix.drumActive ? mk_latency(e->drums) : 0;
    const uint32_t m = mix.busFrames;

    // 5. Take up new track audio. While playing, a swap (a fade) onto a ring waits until the ring
    // holds the fade's stretch and this cycle's: the old side plays on meanwhile (see te_engine.h),
    // for at most TE_SWAP_WAIT_SECONDS of playing; past that the swap is taken up all the same (what
    // its ring lacks drops out) and counted, so that a ring the disk never fills holds nothing up.
    const auto mostSwapWait = int64_t(e->sampleRate.load(std::memory_order_acquire) * TE_SWAP_WAIT_SECONDS);
    for (te_track_slot& slot : e->tracks) {
        const int32_t g = slot.generation.load(std::memory_order_acquire);
        if (g != slot.activeGeneration) {
            const int32_t fade = (g - slot.activeGeneration == 1 && playing)
                                     ? slot.fadeFrames.load(std::memory_order_acquire)
                                     : 0;
            if (fade > 0
                && !halfHeld(slot.halves[uint32_t(g) & 1u], startOf(slot, mix, e->position + masterLatency),
                             int64_t(fade) + int64_t(F))) {
                slot.swapWaited += int64_t(F);
                if (slot.swapWaited < mostSwapWait)
                    continue;
                e->lateSwaps.fetch_add(1, std::memory_order_release);
            }
            slot.swapWaited = 0;
            slot.fadeTotal = slot.fadeRemaining = fade > 0 ? fade : 0;
            slot.activeGeneration = g;
            slot.busy.store(slot.fadeRemaining, std::memory_order_release);
            slot.seenGeneration.store(g, std::memory_order_release);
        } else if (!playing && slot.fadeRemaining != 0) {
            slot.fadeRemaining = 0;
            slot.busy.store(0, std::memory_order_release);
        }
    }

    // 6. Input peaks, channels 0 to 63 across the input buffers.
    if (input) {
        uint32_t channel = 0;
        for (uint32_t b = 0; b < input->count && b < OXB_AUDIO_MAX_BUFFERS && channel < TE_INPUT_PEAKS; ++b) {
            const oxb_audio_buffer& buf = input->buffers[b];
            const uint32_t have = buf.channels ? buf.bytes / (buf.channels * 4u) : 0;
            const uint32_t n = have < F ? have : F;
            for (uint32_t c = 0; c < buf.channels && channel < TE_INPUT_PEAKS; ++c, ++channel) {
                if (!buf.data)
                    continue;
                float peak = 0.0f;
                for (uint32_t i = 0; i < n; ++i) {
                    const float v = std::fabs(buf.data[size_t(i) * buf.channels + c]);
                    if (v > peak)
                        peak = v;
                }
                raise(e->inputPeaks[channel], peak);
            }
        }
    }

    // 7. Tuner tap; what does not fit is dropped.
    const int32_t tapInput = e->tapInput.load(std::memory_order_acquire);
    if (tapInput >= 0) {
        const Channel tap = findChannel(input, tapInput, F);
        if (tap.samples) {
            const uint64_t write = e->tapWrite.load(std::memory_order_relaxed);
            const uint32_t free = uint32_t(e->tapRead.load(std::memory_order_acquire)) - uint32_t(write) + TE_TAP_SAMPLES;
            const uint32_t n = F < free ? F : free;
            for (uint32_t k = 0; k < n; ++k)
                e->tapRing[(write + k) % TE_TAP_SAMPLES] = tap.samples[size_t(k) * tap.stride];
            e->tapWrite.store(write + n, std::memory_order_release);
        }
    }

    // 8. A stopped engine outputs silence.
    if (!playing) {
        tellRingsLost(e, 0);
        publishPosition(e, asks);
        e->cycles.fetch_add(1, std::memory_order_acq_rel);
        return;
    }

    // 10a. Where the transport landed, it waits for the audio it reads first (see te_engine.h).
    if (e->landingFrames >= 0) {
        const auto most = int64_t(e->sampleRate.load(std::memory_order_acquire) * TE_LANDING_WAIT_SECONDS);
        if (e->landingFrames < most && !tracksHeld(e, mix, e->position + masterLatency)) {
            e->landingFrames += F;
            publishPosition(e, asks);
            e->cycles.fetch_add(1, std::memory_order_acq_rel);
            return;
        }
        e->landingFrames = -1;
    }

    // 11. No music channel: no mix this cycle, but the click, crossfades and recording go on.
    if (mix.left.samples) {
        // 12-13. Tracks, read ahead by the master's look-ahead so the music leaves it in time
        // with the click.
        mix.roomBus = e->sendBus[0];
        mix.plateBus = e->sendBus[1];
        std::memset(mix.roomBus, 0, sizeof(float) * m);
        std::memset(mix.plateBus, 0, sizeof(float) * m);
        mix.drumLeft = e->drumLeft;
        mix.drumRight = e->drumRight;
        if (mix.drumActive) {
            std::memset(mix.drumLeft, 0, sizeof(float) * m);
            std::memset(mix.drumRight, 0, sizeof(float) * m);
        }
        const int64_t base = e->position + masterLatency;
        for (te_track_slot& slot : e->tracks)
            mixTrack(slot, mix, base);
        if (mix.dropout)
            e->dropouts.fetch_add(1, std::memory_order_relaxed);

        // 14. Drum bus.
        if (mix.drumActive) {
            mk_process(e->drums, mix.drumLeft, mix.drumRight, int32_t(m));
            float peakL = 0.0f, peakR = 0.0f;
            for (uint32_t i = 0; i < m; ++i) {
                mix.left.samples[size_t(i) * mix.left.stride] += mix.drumLeft[i];
                if (mix.right.samples)
                    mix.right.samples[size_t(i) * mix.right.stride] += mix.drumRight[i];
                peakL = std::fabs(mix.drumLeft[i]) > peakL ? std::fabs(mix.drumLeft[i]) : peakL;
                peakR = std::fabs(mix.drumRight[i]) > peakR ? std::fabs(mix.drumRight[i]) : peakR;
            }
            raise(e->drumsPeak[0], peakL);
            raise(e->drumsPeak[1], peakR);
        }

        // 15-16. Returns.
        runReturn(e, 0, mix.roomActivity, mix);
        runReturn(e, 1, mix.plateActivity, mix);

        // 17. Master, in chunks the scratch buffers hold.
        const Channel& right = mix.right.samples ? mix.right : mix.left;
        if (masterActive) {
            for (uint32_t at = 0; at < F; at += TE_BUS_FRAMES) {
                const uint32_t n = F - at < TE_BUS_FRAMES ? F - at : TE_BUS_FRAMES;
                copyOut(mix.left, at, n, e->scratchLeft);
                copyOut(right, at, n, e->scratchRight);
                mk_process(e->master, e->scratchLeft, e->scratchRight, int32_t(n));
                copyIn(mix.left, at, n, e->scratchLeft);
                if (mix.right.samples)
                    copyIn(mix.right, at, n, e->scratchRight);
            }
        }

        // 18. Master peaks.
        const float peakL = largest(mix.left, F);
        raise(e->masterPeak[0], peakL);
        raise(e->masterPeak[1], mix.right.samples ? largest(mix.right, F) : peakL);

        // 19. Loudness after the master; the readings move once per 100 ms hop.
        if (e->meter) {
            for (uint32_t at = 0; at < F; at += TE_BUS_FRAMES) {
                const uint32_t n = F - at < TE_BUS_FRAMES ? F - at : TE_BUS_FRAMES;
                copyOut(mix.left, at, n, e->scratchLeft);
                if (mix.right.samples)
                    copyOut(mix.right, at, n, e->scratchRight);
                ek_feed(e->meter, e->scratchLeft, mix.right.samples ? e->scratchRight : nullptr, int32_t(n));
            }
            const int64_t hops = ek_hops(e->meter);
            if (hops != e->lastHops) {
                e->lastHops = hops;
                e->momentary.store(float(ek_momentary(e->meter)), std::memory_order_release);
                e->shortTerm.store(float(ek_short_term(e->meter)), std::memory_order_release);
                e->integrated.store(float(ek_integrated(e->meter)), std::memory_order_release);
            }
        }
    }

    // 20. Crossfade countdown.
    for (te_track_slot& slot : e->tracks) {
        if (slot.fadeRemaining != 0) {
            slot.fadeRemaining = slot.fadeRemaining < int64_t(F) ? 0 : slot.fadeRemaining - int32_t(F);
            slot.busy.store(slot.fadeRemaining, std::memory_order_release);
        }
    }

    // 21. Click, added on its own pair and not delayed.
    if (e->clickOn.load(std::memory_order_acquire) != 0 && e->kitBuilt && output) {
        const int32_t pair = e->clickPair.load(std::memory_order_acquire);
        const int32_t sound = e->clickDrums.load(std::memory_order_acquire);
        const int32_t numerator = e->numerator.load(std::memory_order_acquire);
        const int32_t denominator = e->denominator.load(std::memory_order_acquire);
        const double tempo = e->tempo.load(std::memory_order_acquire);
        const float gain = e->clickGain.load(std::memory_order_acquire);
        const double rate = e->sampleRate.load(std::memory_order_acquire);
        for (int64_t c = pair; c <= int64_t(pair) + 1; ++c) {
            const Channel ch = findChannel(output, c, F);
            if (ch.samples)
                kit_add(&e->kit, sound, ch.samples, int32_t(ch.stride), e->position, F, numerator, denominator, rate,
                        tempo, gain);
        }
    }

    // 22. Recording, from the first sample at or after the punch-in.
    if (recording) {
        const int64_t punch = e->punchIn.load(std::memory_order_acquire);
        const int64_t skip = punch > e->position ? (punch - e->position < int64_t(F) ? punch - e->position : int64_t(F)) : 0;
        const uint32_t n = F - uint32_t(skip);
        tellRingsLost(e, n);
        if (n > 0)
            te_bank_record(e->rings, input, uint32_t(skip), n);
    } else {
        tellRingsLost(e, 0);
    }

    // 23. Advance the play head; the counter is the cycle's last act.
    e->position += F;
    publishPosition(e, asks);
    e->cycles.fetch_add(1, std::memory_order_acq_rel);
}

void te_test_cycle(te_engine* e, const float* input, uint32_t inputChannels, float* output, uint32_t outputChannels,
                   uint32_t frames)
{
    oxb_audio_buffer_list in{};
    oxb_audio_buffer_list out{};
    in.count = 1;
    in.buffers[0] = {inputChannels, inputChannels * frames * 4u, const_cast<float*>(input)};
    out.count = 1;
    out.buffers[0] = {outputChannels, outputChannels * frames * 4u, output};
    te_cycle(e, input ? &in : nullptr, &out, frames);
}

} // extern "C"
