// The control side of the engine: creation, preparation for a rate, the setters and getters, and
// the hand-over of track audio and ride curves to the I/O thread.
#include "TrackerEngine/engine/te_engine.h"

#include "TrackerEngine/engine/EngineRecord.h"
#include "TrackerEngine/engine/te_beat.h"
#include "TrackerEngine/engine/te_cycle_memory.h"

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <thread>

namespace {

// The two return buses: index 0 is the room (SK_REVERB) and 1 the plate (SK_PLATE). Each `ret` or
// `r` below uses this order, for the kernels, knobs, levels and send buses alike.
constexpr uint32_t kRooms = 2;

// The cast folds both bounds into one test: -1 becomes 4294967295, which is below no count used
// here, so negative indexes fail like those past the end.
inline bool inRange(int32_t index, uint32_t count)
{
    return uint32_t(index) < count;
}

// The exchange reads and clears in one step: with a load and then a store of 0, a peak the cycle
// wrote between the two would be lost. Each reading therefore covers the time since the one
// before, and two readers of one meter would split its peaks between them.
float takePeak(std::atomic<float>& peak)
{
    return peak.exchange(0.0f);
}

// The engine's buffers, each noted as memory its cycle touches (te_cycle_memory.h) while it lives.
float* zeroed(size_t count)
{
    float* buffer = new (std::nothrow) float[count]();
    te_note_cycle_memory(buffer, count * sizeof(float), TE_MEMORY_STATE, nullptr);
    return buffer;
}

// The note goes before the memory does: once freed, the same address may be handed out again for
// something else.
void freeZeroed(float* buffer)
{
    te_forget_cycle_memory(buffer);
    delete[] buffer;
}

// The kernels' records and the kit's voices, made again at every prepare (their lines are noted
// where each kernel makes them).
void noteKernels(te_engine* e, bool note)
{
    // Forgetting goes by address alone, so a call with `note` false must come while the engine
    // still holds the pointers it noted, before any kernel is destroyed or replaced.
    const auto one = [note](const void* at, size_t bytes) {
        if (note)
            te_note_cycle_memory(at, bytes, TE_MEMORY_STATE, nullptr);
        else
            te_forget_cycle_memory(at);
    };
    for (sk_kernel* room : e->space)
        one(room, sk_record_bytes());
    one(e->master, mk_record_bytes());
    one(e->drums, mk_record_bytes());
    one(e->meter, ek_record_bytes());
    // The voices' pointers and lengths mean something only after kit_make succeeded, which is what
    // kitBuilt records.
    if (e->kitBuilt)
        for (int32_t v = 0; v < TE_VOICE_COUNT; ++v)
            one(e->kit.voices[v], size_t(e->kit.lengths[v]) * sizeof(float));
}

// The session calls this with the engine pointer given in te_create's hooks. te_prepare also
// resets the transport, so an engine prepared for a device starts stopped, at position 0.
void prepareHook(void* engine, double sampleRate, uint32_t bufferFrames)
{
    auto* e = static_cast<te_engine*>(engine);
    te_prepare(e, sampleRate);
    e->bufferFrames.store(bufferFrames);
}

void cycleHook(void* engine, const oxb_audio_buffer_list* input, oxb_audio_buffer_list* output, uint32_t frames)
{
    te_cycle(static_cast<te_engine*>(engine), input, output, frames);
}

// Polls every millisecond, at most 500 times, until the cycle counter reaches `target` or the
// device closes. The bound keeps a stalled device from hanging the control thread for good.
void waitForCycle(te_engine* e, uint64_t target)
{
    for (int poll = 0; poll < 500; ++poll) {
        // The open check is made at each poll, since a closed device ends no more cycles and the
        // target would never be reached.
        if (!te_is_open(e) || e->cycles.load(std::memory_order_acquire) >= target)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The value is kept in the engine as well as given to the kernel: te_prepare destroys the kernel
// and sets the new one from returnKnobs. Before the first prepare there is no kernel, and the
// stored value waits for it.
void setKnob(te_engine* e, uint32_t ret, uint32_t knob, float value)
{
    e->returnKnobs[ret][knob].store(value);
    if (e->space[ret])
        sk_set(e->space[ret], knob, value);
}

// Publishes new audio into the half the I/O thread is not playing.
void writeFreeHalf(te_track_slot& slot, const float* samples, int64_t length, const te_play_ring* ring, int32_t fade)
{
    // The generation's lowest bit names the half in use: at generation 4 the cycle plays half 0,
    // and the new audio goes to (4 + 1) & 1 = half 1. The other half is free only once the last
    // swap is over, which the te_swap_ functions check before they come here.
    const int32_t g = slot.generation.load(std::memory_order_acquire);
    te_track_half& half = slot.halves[uint32_t(g + 1) & 1u];
    // The length goes to 0 first and gets its real value only after the pointers are in place, so
    // the half never shows a length that belongs to other audio.
    half.length.store(0, std::memory_order_release);
    // A half holds samples or a ring, never both: a ring wins, and its own length replaces the
    // caller's.
    half.samples.store(ring ? nullptr : samples, std::memory_order_release);
    half.ring.store(ring, std::memory_order_release);
    if (ring)
        length = te_play_ring_length(ring);
    // With neither samples nor a ring, or with a negative length, the half is empty and plays
    // nothing.
    half.length.store(samples || ring ? (length > 0 ? length : 0) : 0, std::memory_order_release);
    slot.fadeFrames.store(fade, std::memory_order_release);
    // This store publishes the swap and must stay last: a cycle that acquires the new generation
    // also sees the half and the fade length written before it.
    slot.generation.store(g + 1, std::memory_order_release);
}

} // namespace

extern "C" {

// Builds everything that does not depend on the rate. The kernels and the kit come with
// te_prepare, and until then their pointers are null, which the setters and getters below check.
te_engine* te_create(void)
{
    auto* e = new (std::nothrow) te_engine();
    if (!e)
        return nullptr;
    te_note_cycle_memory(e, sizeof(te_engine), TE_MEMORY_STATE, nullptr);
    const te_device_hooks hooks{e, &prepareHook, &cycleHook};
    e->session = te_session_create(&hooks);
    e->rings = te_record_bank_create();
    e->tapRing = zeroed(TE_TAP_SAMPLES);
    e->sendBus[0] = zeroed(TE_BUS_FRAMES);
    e->sendBus[1] = zeroed(TE_BUS_FRAMES);
    e->returnLeft = zeroed(TE_BUS_FRAMES);
    e->returnRight = zeroed(TE_BUS_FRAMES);
    e->scratchLeft = zeroed(TE_BUS_FRAMES);
    e->scratchRight = zeroed(TE_BUS_FRAMES);
    e->drumLeft = zeroed(TE_BUS_FRAMES);
    e->drumRight = zeroed(TE_BUS_FRAMES);
    if (!e->session || !e->rings || !e->tapRing || !e->sendBus[0] || !e->sendBus[1] || !e->returnLeft
        || !e->returnRight || !e->scratchLeft || !e->scratchRight || !e->drumLeft || !e->drumRight) {
        // te_destroy also takes an engine built halfway: a missing session is skipped, and
        // deleting a null buffer does nothing.
        te_destroy(e);
        return nullptr;
    }
    // The returns are wet-only buses, so their Mix knob starts fully wet, not at the pedal's 3.5.
    for (uint32_t k = 0; k < 3; ++k) {
        e->returnKnobs[0][k].store(sk_default(SK_REVERB, k));
        e->returnKnobs[1][k].store(sk_default(SK_PLATE, k));
    }
    // Knob 3 is the Mix, and 10 is the top of the range te_set_return_knob allows.
    e->returnKnobs[0][3].store(10.0f);
    e->returnKnobs[1][3].store(10.0f);
    for (uint32_t p = 0; p < MK_PARAM_COUNT; ++p) {
        // These are only the stored settings: te_prepare copies them into each kernel it makes.
        e->masterParams[p].store(mk_default(p));
        e->drumsParams[p].store(p == MK_CEILING ? 0.0f : mk_default(p));
    }
    // Minus infinity stands for no loudness measured yet; te_prepare puts the meters back to it.
    e->momentary.store(kNegInfF);
    e->shortTerm.store(kNegInfF);
    e->integrated.store(kNegInfF);
    return e;
}

void te_prepare(te_engine* e, double sampleRate)
{
    if (!e)
        return;
    // The old kernels are forgotten first, while their addresses are still at hand, and the new
    // ones are noted after the last is made.
    noteKernels(e, false);
    if (e->kitBuilt) {
        kit_free(&e->kit);
        // The freed voices' lengths go with them, so none is left standing if kit_make fails
        // below.
        for (int32_t& length : e->kit.lengths)
            length = 0;
    }
    e->sampleRate.store(sampleRate);
    e->kitBuilt = kit_make(&e->kit, sampleRate) == 0;

    const uint32_t kinds[kRooms] = {SK_REVERB, SK_PLATE};
    for (uint32_t r = 0; r < kRooms; ++r) {
        sk_destroy(e->space[r]);
        e->space[r] = sk_create(kinds[r], sampleRate);
        // A kernel that could not be made stays null, and the engine goes on without it; the same
        // holds for the master, the drums and the meter.
        if (e->space[r]) {
            for (uint32_t k = 0; k < 4; ++k)
                sk_set(e->space[r], k, e->returnKnobs[r][k].load());
            sk_reset(e->space[r]);
        }
        e->returnActive[r] = false;
        e->returnSilentCycles[r] = 0;
    }

    mk_destroy(e->master);
    e->master = mk_create(sampleRate);
    mk_destroy(e->drums);
    e->drums = mk_create(sampleRate);
    for (uint32_t p = 0; p < MK_PARAM_COUNT; ++p) {
        if (e->master)
            mk_set(e->master, p, e->masterParams[p].load());
        if (e->drums)
            mk_set(e->drums, p, e->drumsParams[p].load());
    }

    ek_destroy(e->meter);
    e->meter = ek_create(0, sampleRate);
    noteKernels(e, true);
    // The meter is new, so the count of its hops starts over with it.
    e->lastHops = 0;
    e->momentary.store(kNegInfF);
    e->shortTerm.store(kNegInfF);
    e->integrated.store(kNegInfF);

    e->position = 0;
    // No cycle runs now, so the fields the cycle otherwise owns can be written here. A swap still
    // waiting is taken up at once without its fade: with generation 6 and seenGeneration 5, both
    // end at 6 and te_track_swap_busy reads 0.
    for (te_track_slot& slot : e->tracks) {
        const int32_t g = slot.generation.load(std::memory_order_acquire);
        slot.activeGeneration = g;
        slot.fadeTotal = slot.fadeRemaining = 0;
        slot.busy.store(0, std::memory_order_release);
        slot.seenGeneration.store(g, std::memory_order_release);
    }
    e->playing.store(0);
    e->recording.store(0);
    // -1 means no seek is waiting; 0 could not say so, as it is a place a seek may ask for.
    e->pendingSeek.store(-1);
    e->askedPosition.store(0);
    e->publishedPosition.store(0);
    // Asks made before the prepare count as answered, so te_position reads the published 0 and not
    // an old place asked for.
    e->asksShown.store(e->asks.load());
}

void te_destroy(te_engine* e)
{
    if (!e)
        return;
    // The session goes first: its device calls cycleHook, which works on the buffers and kernels
    // freed below.
    if (e->session) {
        e->playing.store(0);
        te_session_destroy(e->session);
    }
    te_record_bank_destroy(e->rings);
    // Needs the kernels' addresses and the kit's lengths, so it comes before any of them is
    // destroyed.
    noteKernels(e, false);
    freeZeroed(e->tapRing);
    for (uint32_t r = 0; r < kRooms; ++r) {
        sk_destroy(e->space[r]);
        freeZeroed(e->sendBus[r]);
    }
    freeZeroed(e->returnLeft);
    freeZeroed(e->returnRight);
    mk_destroy(e->master);
    mk_destroy(e->drums);
    ek_destroy(e->meter);
    freeZeroed(e->scratchLeft);
    freeZeroed(e->scratchRight);
    freeZeroed(e->drumLeft);
    freeZeroed(e->drumRight);
    if (e->kitBuilt)
        kit_free(&e->kit);
    // The curves still in their slots and those retired but not yet freed belong to the engine.
    // With the session gone no cycle can be reading them, so none is waited for; a slot without a
    // curve holds null, which free accepts.
    for (te_track_slot& slot : e->tracks)
        for (auto& curve : slot.curves)
            std::free(curve.load());
    for (int32_t i = 0; i < e->retiredCount; ++i)
        std::free(e->retired[i].curve);
    te_forget_cycle_memory(e);
    delete e;
}

// An open device is closed first, so this also serves to change the device, the rate or the buffer
// size. A null engine gives -1.
int32_t te_open(te_engine* e, uint32_t device, uint32_t bufferFrames, double sampleRate)
{
    if (!e)
        return -1;
    if (te_is_open(e))
        te_close(e);
    // Dropouts count from the open, as the device's xruns do: no cycle runs between the two.
    e->dropouts.store(0, std::memory_order_release);
    return te_session_open(e->session, device, bufferFrames, sampleRate);
}

void te_close(te_engine* e)
{
    if (!e || !te_is_open(e))
        return;
    // Cleared before the device closes, so the engine does not still read as playing once it is
    // shut.
    e->playing.store(0);
    te_session_close(e->session);
}

uint64_t te_xruns(const te_engine* e)
{
    return e ? te_session_xruns(e->session) : 0;
}

int64_t te_io_offset(const te_engine* e)
{
    return e ? te_session_io_offset(e->session) : 0;
}

int32_t te_is_open(const te_engine* e)
{
    return e && e->session && te_session_is_open(e->session) ? 1 : 0;
}

double te_sample_rate(const te_engine* e)
{
    return e ? e->sampleRate.load() : 0;
}

uint32_t te_buffer_frames(const te_engine* e)
{
    return e ? e->bufferFrames.load() : 0;
}

int32_t te_is_playing(const te_engine* e)
{
    return e && e->playing.load() != 0 ? 1 : 0;
}

// After a play or a seek the new place shows at once, though no cycle has run yet. With asks at 3
// and asksShown at 2, a seek to 48000 reads as 48000; once a cycle has brought asksShown to 3, the
// position it published is read instead.
int64_t te_position(const te_engine* e)
{
    if (!e)
        return 0;
    // An ask no cycle has told its place for yet reads as the place asked for (see EngineRecord.h).
    const uint64_t asked = e->asks.load(std::memory_order_acquire);
    if (e->asksShown.load(std::memory_order_acquire) != asked)
        return e->askedPosition.load(std::memory_order_acquire);
    return e->publishedPosition.load(std::memory_order_acquire);
}

namespace {

// A play's start or a seek: the place, then the seek that carries it, then the count of asks, so
// that a cycle that reads the count sees the seek it counts.
void ask(te_engine* e, int64_t at)
{
    e->askedPosition.store(at, std::memory_order_release);
    e->pendingSeek.store(at, std::memory_order_release);
    e->asks.fetch_add(1, std::memory_order_acq_rel);
}

} // namespace

float te_meter_momentary(const te_engine* e)
{
    return e ? e->momentary.load() : kNegInfF;
}

float te_meter_short_term(const te_engine* e)
{
    return e ? e->shortTerm.load() : kNegInfF;
}

float te_meter_integrated(const te_engine* e)
{
    return e ? e->integrated.load() : kNegInfF;
}

// 0 also stands for no kernel: before the first prepare, or when it could not be made.
float te_drums_reduction(te_engine* e)
{
    return e && e->drums ? mk_reduction(e->drums) : 0.0f;
}

float te_master_reduction(te_engine* e)
{
    return e && e->master ? mk_reduction(e->master) : 0.0f;
}

float te_input_peak(te_engine* e, int32_t channel)
{
    return e && inRange(channel, TE_INPUT_PEAKS) ? takePeak(e->inputPeaks[channel]) : 0.0f;
}

float te_track_peak(te_engine* e, int32_t track)
{
    return e && inRange(track, TE_TRACKS) ? takePeak(e->tracks[track].peak) : 0.0f;
}

float te_return_peak(te_engine* e, int32_t index)
{
    return e && inRange(index, kRooms) ? takePeak(e->returnPeak[index]) : 0.0f;
}

float te_drums_peak(te_engine* e, int32_t channel)
{
    return e && inRange(channel, 2) ? takePeak(e->drumsPeak[channel]) : 0.0f;
}

float te_master_peak(te_engine* e, int32_t channel)
{
    return e && inRange(channel, 2) ? takePeak(e->masterPeak[channel]) : 0.0f;
}

void te_set_tempo(te_engine* e, int32_t numerator, int32_t denominator, double tempo)
{
    if (!e)
        return;
    e->tempo.store(tempo, std::memory_order_release);
    e->numerator.store(numerator, std::memory_order_release);
    e->denominator.store(denominator, std::memory_order_release);
}

// The switch is stored last: a cycle that acquires clickOn as on also sees the gain and the output
// pair given with it.
void te_set_click(te_engine* e, int32_t on, int32_t outputPair, float gain)
{
    if (!e)
        return;
    e->clickGain.store(gain, std::memory_order_release);
    e->clickPair.store(outputPair, std::memory_order_release);
    e->clickOn.store(on, std::memory_order_release);
}

void te_set_click_sound(te_engine* e, int32_t sound)
{
    // Only 1 picks the drum sounds; any other number falls back to 0.
    if (e)
        e->clickDrums.store(sound == 1 ? 1 : 0, std::memory_order_release);
}

void te_set_music_out(te_engine* e, int32_t outputPair)
{
    if (e)
        e->musicPair.store(outputPair, std::memory_order_release);
}

void te_set_track_gain(te_engine* e, int32_t track, float gain)
{
    if (e && inRange(track, TE_TRACKS))
        e->tracks[track].gain.store(gain, std::memory_order_release);
}

// The pan is turned into a left and a right gain here, on the control side, and only those two are
// stored for the cycle.
void te_set_track_pan(te_engine* e, int32_t track, float pan)
{
    if (!e || !inRange(track, TE_TRACKS))
        return;
    float left = 1, right = 1;
    te_pan_gains(&left, &right, pan);
    e->tracks[track].panLeft.store(left, std::memory_order_release);
    e->tracks[track].panRight.store(right, std::memory_order_release);
}

// `ret` 0 is the track's room send and 1 its plate send. Levels are held to 0..1, so 1.7 becomes 1
// and -0.2 becomes 0.
void te_set_send(te_engine* e, int32_t track, int32_t ret, float level)
{
    if (!e || !inRange(track, TE_TRACKS) || !inRange(ret, kRooms))
        return;
    // NaN falls to 0 like any level below the range.
    const float clamped = level >= 0.0f ? (level > 1.0f ? 1.0f : level) : 0.0f;
    (ret == 0 ? e->tracks[track].roomSend : e->tracks[track].plateSend).store(clamped, std::memory_order_release);
}

void te_set_track_bus(te_engine* e, int32_t track, int32_t on)
{
    if (e && inRange(track, TE_TRACKS))
        e->tracks[track].drumBus.store(on == 1 ? 1 : 0, std::memory_order_release);
}

void te_set_return_level(te_engine* e, int32_t ret, float level)
{
    // Negative levels and NaN become 0. There is no upper bound, unlike for the sends: a return
    // may be raised above 1.
    if (e && inRange(ret, kRooms))
        e->returnLevel[ret].store(level >= 0.0f ? level : 0.0f, std::memory_order_release);
}

void te_set_return_knob(te_engine* e, int32_t ret, int32_t knob, float value)
{
    if (!e || !inRange(ret, kRooms) || !inRange(knob, 4))
        return;
    // Knobs run from 0 to 10: 12 becomes 10, while -1 and NaN become 0, since NaN fails the first
    // comparison.
    setKnob(e, uint32_t(ret), uint32_t(knob), value >= 0.0f ? (value > 10.0f ? 10.0f : value) : 0.0f);
}

void te_set_drums_on(te_engine* e, int32_t on)
{
    if (e)
        e->drumsOn.store(on, std::memory_order_release);
}

void te_set_master_on(te_engine* e, int32_t on)
{
    if (e)
        e->masterOn.store(on, std::memory_order_release);
}

// Stored for the kernels later prepares make, and set on the present one if there is one. The
// value is passed on as given; only the index is checked here.
void te_set_drums(te_engine* e, int32_t parameter, float value)
{
    if (!e || !inRange(parameter, MK_PARAM_COUNT))
        return;
    e->drumsParams[parameter].store(value, std::memory_order_release);
    if (e->drums)
        mk_set(e->drums, uint32_t(parameter), value);
}

void te_set_master(te_engine* e, int32_t parameter, float value)
{
    if (!e || !inRange(parameter, MK_PARAM_COUNT))
        return;
    e->masterParams[parameter].store(value, std::memory_order_release);
    if (e->master)
        mk_set(e->master, uint32_t(parameter), value);
}

// The tap is turned off before its two counters go back to 0 and turned on again only afterwards,
// so the new channel starts on an empty ring. Any negative input leaves it off.
void te_set_tap(te_engine* e, int32_t input)
{
    if (!e)
        return;
    e->tapInput.store(-1);
    e->tapWrite.store(0);
    e->tapRead.store(0);
    e->tapInput.store(input < 0 ? -1 : input);
}

// Drains what the I/O thread has tapped, at most `maxCount` samples, and returns how many were
// copied: 0 when nothing waits.
uint32_t te_tap_read(te_engine* e, float* destination, uint32_t maxCount)
{
    if (!e || !destination)
        return 0;
    // Acquired so that the samples counted by tapWrite are visible before they are copied. tapRead
    // is moved only by this side, so a relaxed load is enough.
    const uint64_t write = e->tapWrite.load(std::memory_order_acquire);
    const uint64_t read = e->tapRead.load(std::memory_order_relaxed);
    const uint64_t waiting = write - read;
    // Compared in 64 bits and narrowed only when smaller than `maxCount`, so a large difference is
    // never cut short by the cast.
    const uint32_t n = waiting < maxCount ? uint32_t(waiting) : maxCount;
    // The counters only grow, and the remainder gives the place in the ring: from read = 65530,
    // ten samples come from places 65530 to 65535 and then 0 to 3.
    for (uint32_t k = 0; k < n; ++k)
        destination[k] = e->tapRing[(read + k) % TE_TAP_SAMPLES];
    // Stored after the copy, as it gives those places back to the writer.
    e->tapRead.store(read + n, std::memory_order_release);
    return n;
}

void te_set_track_buffer(te_engine* e, int32_t track, const float* samples, int64_t length)
{
    if (e && inRange(track, TE_TRACKS))
        writeFreeHalf(e->tracks[track], samples, length, nullptr, 0);
}

// Returns 0 and changes nothing while the last swap still waits or fades, as both halves may then
// be in use; the caller has to ask again. 1 means the swap is handed over, not that it is heard
// yet.
int32_t te_swap_track_buffer(te_engine* e, int32_t track, const float* samples, int64_t length, int32_t fadeFrames)
{
    if (!e || !inRange(track, TE_TRACKS) || te_track_swap_busy(e, track))
        return 0;
    writeFreeHalf(e->tracks[track], samples, length, nullptr, fadeFrames);
    return 1;
}

void te_set_track_ring(te_engine* e, int32_t track, const te_play_ring* ring)
{
    if (e && inRange(track, TE_TRACKS))
        writeFreeHalf(e->tracks[track], nullptr, 0, ring, 0);
}

int32_t te_swap_track_ring(te_engine* e, int32_t track, const te_play_ring* ring, int32_t fadeFrames)
{
    if (!e || !inRange(track, TE_TRACKS) || te_track_swap_busy(e, track))
        return 0;
    writeFreeHalf(e->tracks[track], nullptr, 0, ring, fadeFrames);
    return 1;
}

uint64_t te_dropouts(const te_engine* e)
{
    return e ? e->dropouts.load(std::memory_order_acquire) : 0;
}

uint64_t te_late_swaps(const te_engine* e)
{
    return e ? e->lateSwaps.load(std::memory_order_acquire) : 0;
}

// writeFreeHalf raises the generation and the cycle answers in seenGeneration, so the two differ
// while a swap waits (5 against 4). After that, `busy` covers the crossfade. The old samples or
// ring must live until this reads 0.
int32_t te_track_swap_busy(const te_engine* e, int32_t track)
{
    if (!e || !inRange(track, TE_TRACKS))
        return 0;
    const te_track_slot& slot = e->tracks[track];
    return slot.seenGeneration.load(std::memory_order_acquire) != slot.generation.load(std::memory_order_acquire)
                   || slot.busy.load(std::memory_order_acquire) != 0
               ? 1
               : 0;
}

void te_set_track_rides(te_engine* e, int32_t track, int32_t parameter, const te_ride_point* points, int32_t count)
{
    if (!e || !inRange(track, TE_TRACKS) || !inRange(parameter, TE_RIDE_COUNT))
        return;
    te_ride_curve* fresh = nullptr;
    if (points && count >= 1) {
        // The points follow the header in one block, so a curve is one allocation and one free.
        // With three points of 16 bytes each, it is the header plus 48 bytes.
        const size_t bytes = offsetof(te_ride_curve, points) + sizeof(te_ride_point) * size_t(count);
        fresh = static_cast<te_ride_curve*>(std::malloc(bytes));
        // Out of memory, the track keeps the curve it had: nothing has been exchanged yet.
        if (!fresh)
            return;
        fresh->count = count;
        std::memcpy(fresh->points, points, sizeof(te_ride_point) * size_t(count));
    }
    // One exchange puts the new curve, or null for none, in the slot. The old one now belongs to
    // this function, but the cycle under way may still be reading it.
    te_ride_curve* replaced = e->tracks[track].curves[parameter].exchange(fresh, std::memory_order_seq_cst);

    // A curve may be freed once every cycle begun by the time it was replaced has ended: a cycle
    // counts itself begun before it reads the curves, both in the one order of sequentially
    // consistent operations, so one begun later reads its successor. A device whose server stopped
    // runs no cycle, and its curves go at once: nothing here waits for cycles to come.
    const uint64_t ended = e->cycles.load(std::memory_order_seq_cst);
    const bool open = te_is_open(e) != 0;
    // The list is packed in place: `kept` never passes `i`, so no entry is overwritten before it
    // is looked at.
    int32_t kept = 0;
    for (int32_t i = 0; i < e->retiredCount; ++i) {
        // The stamp is the count of cycles begun when the curve was replaced: with stamp 120, it
        // stays while 119 cycles have ended and goes once 120 have.
        if (open && ended < e->retired[i].stamp)
            e->retired[kept++] = e->retired[i];
        else
            std::free(e->retired[i].curve);
    }
    e->retiredCount = kept;
    if (!replaced)
        return;
    // Read after the exchange, so that every cycle that could have picked up the old curve is
    // counted in it. Read earlier, it could miss one that began in between, and the curve would be
    // freed under it.
    const uint64_t begun = e->cyclesBegun.load(std::memory_order_seq_cst);
    if (e->retiredCount == TE_RETIRED_CURVES) {
        // Every curve kept may be read by the cycle under way, which ends within its own work.
        te_wait_cycles_ended(e, begun);
        for (int32_t i = 0; i < e->retiredCount; ++i)
            std::free(e->retired[i].curve);
        // The wait above covers every older stamp too, since the count of begun cycles only grows.
        // The list is empty again and the entry below fits.
        e->retiredCount = 0;
    }
    e->retired[e->retiredCount++] = {replaced, begun};
}

void te_wait_cycles(te_engine* e, int32_t cycles)
{
    if (!e || !te_is_open(e))
        return;
    // Counted from the cycles ended so far: at 100, asking for 2 waits for 102. Zero or less is
    // met at the first poll, and a stalled device ends the wait after the 500 polls.
    waitForCycle(e, e->cycles.load(std::memory_order_acquire) + uint64_t(cycles > 0 ? cycles : 0));
}

// `playing` is stored last: a cycle that acquires it as 1 also sees the punch-in, the recording
// flag and the seek to the start. A negative start becomes 0.
void te_play(te_engine* e, int64_t from, int32_t recording, int64_t punchIn)
{
    if (!e)
        return;
    const int64_t start = from > 0 ? from : 0;
    e->punchIn.store(punchIn, std::memory_order_release);
    e->recording.store(recording, std::memory_order_release);
    ask(e, start);
    e->playing.store(1, std::memory_order_release);
}

void te_stop(te_engine* e)
{
    // Only `playing` is cleared; `recording` keeps its value until the next play or prepare, which
    // is why te_seek tests both.
    if (e)
        e->playing.store(0, std::memory_order_seq_cst);
}

uint64_t te_cycles_begun(const te_engine* e)
{
    // A read that adds nothing, made as a read-modify-write: it reads the newest count, and a cycle
    // whose own count comes after it in the counter's order reads what this reads from (both are
    // read-modify-writes). So every store this thread made before the call, in whatever order, is
    // seen by each cycle it does not count: no fence is needed before it (and none is seen by
    // ThreadSanitizer, which does not model fences).
    return e ? e->cyclesBegun.fetch_add(0, std::memory_order_seq_cst) : 0;
}

void te_wait_cycles_ended(te_engine* e, uint64_t begun)
{
    // No bound: a cycle under way ends within its period, and nothing else is waited for.
    while (e && te_is_open(e) && e->cycles.load(std::memory_order_acquire) < begun)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void te_seek(te_engine* e, int64_t position)
{
    if (!e)
        return;
    // While a recording plays the seek is dropped, not kept for later: the transport stays where
    // it is.
    if (e->playing.load() != 0 && e->recording.load() != 0)
        return;
    const int64_t at = position > 0 ? position : 0;
    ask(e, at);
}

void te_set_rec_slot(te_engine* e, int32_t ring, int32_t input)
{
    if (e)
        te_bank_set_rec_slot(e->rings, ring, input);
}

uint32_t te_ring_read(te_engine* e, int32_t ring, float* destination, uint32_t maxCount)
{
    return e ? te_bank_ring_read(e->rings, ring, destination, maxCount) : 0;
}

uint64_t te_ring_overflows(const te_engine* e, int32_t ring)
{
    return e ? te_bank_ring_overflows(e->rings, ring) : 0;
}

void te_set_rec_skip(te_engine* e, int32_t ring, uint64_t samples)
{
    if (e)
        te_bank_set_rec_skip(e->rings, ring, samples);
}

uint64_t te_ring_gaps(te_engine* e, int32_t ring)
{
    return e ? te_bank_ring_gaps(e->rings, ring) : 0;
}

int32_t te_ring_told(const te_engine* e, int32_t ring)
{
    // Without an engine no count is waited for, so this answers 1 where the other ring getters
    // answer 0.
    return e ? te_bank_ring_told(e->rings, ring) : 1;
}

uint32_t te_ring_pending(const te_engine* e, int32_t ring)
{
    return e ? te_bank_ring_pending(e->rings, ring) : 0;
}

int32_t te_rings_locked(const te_engine* e)
{
    return e ? te_bank_rings_locked(e->rings) : 0;
}

} // extern "C"
