#include "TrackerEngine/space_kernel/SpaceRecord.h"

#include "TrackerEngine/engine/te_cycle_memory.h"

#include <algorithm>
#include <new>

using namespace TrackerEngine::Space;

namespace {

constexpr float kDefaults[SK_KIND_COUNT][4] = {
    {4, 4.5f, 3, 4.5f},   // tape
    {3, 5, 6, 5},         // chorus
    {5, 5, 3, 3.5f},      // reverb (room)
    {4.5f, 6, 2, 0},      // tremolo
    {2.5f, 6, 4, 6},      // phaser
    {2, 6, 5, 7},         // flanger
    {5, 4, 3, 7},         // vibrato
    {5, 5, 5, 4},         // spring
    {5, 3, 0, 5},         // compressor
    {6, 6, 5, 8},         // autowah
    {4, 4.5f, 4, 4.5f},   // analog
    {5, 7, 4, 3.5f},      // plate
    {3.5f, 7, 6, 5},      // vibe
    {4, 4, 10, 5},        // gate
    {6, 5, 2, 10},        // suboctave
    {5, 5, 5, 0},         // deesser
    {5, 5, 5, 5},         // transient
};

// Fixed, non-zero 24-bit seed; a reset does not restore it, so the chorus drift keeps wandering.
constexpr uint32_t kNoiseSeed = 0x9E3779u;

constexpr Kernel kKernels[SK_KIND_COUNT] = {
    runTape, runChorus, runRoom, runTremolo, runPhaser, runFlanger, runVibrato, runSpring,
    runCompressor, runAutoWah, runAnalog, runPlate, runVibe, runGate, runSubOctave, runDeEsser,
    runTransient,
};

template <typename F>
void forEachLine(Record& r, F f)
{
    f(r.main);
    f(r.shortLine);
    for (Line& l : r.diffuser)
        f(l);
    for (Line& l : r.tank)
        f(l);
    for (Line& l : r.spring)
        f(l);
}

void freeLines(Record& r)
{
    forEachLine(r, [](Line& l) {
        te_forget_cycle_memory(l.data);
        delete[] l.data;
        l = Line{};
    });
}

bool allocateLines(Record& r)
{
    const double fs = r.rate;
    auto make = [](Line& l, int32_t length) {
        l.data = new (std::nothrow) float[size_t(length)]();
        // A cycle of a return on reads and writes its lines: kept with the engine's state.
        te_note_cycle_memory(l.data, size_t(length) * sizeof(float), TE_MEMORY_STATE, nullptr);
        l.length = l.data ? length : 0;
        l.write = 0;
        return l.data != nullptr;
    };
    // 23/10 rather than 2.3: 2.3 * 48000 lands a hair under 110400 in binary floating point.
    bool ok = make(r.main, std::max(4, int32_t(23.0 * fs / 10.0)));
    ok = make(r.shortLine, std::max(4, int32_t(fs / 20.0))) && ok;
    for (int i = 0; i < 3; ++i)
        ok = make(r.diffuser[i], int32_t(fs * kDiffuserMs[i] / 1000.0) + 4) && ok;
    for (int i = 0; i < 8; ++i)
        ok = make(r.tank[i], int32_t(fs * (kRoomMs[i] / 1000.0 + 0.0025)) + 8) && ok;
    for (int i = 0; i < 2; ++i)
        ok = make(r.spring[i], int32_t(fs * kSpringMs[i] / 1000.0) + 8) && ok;
    if (!ok)
        freeLines(r);
    return ok;
}

bool linesReady(const Record& r) { return r.main.data != nullptr; }

} // namespace

extern "C" {

float sk_default(uint32_t kind, uint32_t knob)
{
    if (kind >= SK_KIND_COUNT || knob > 3)
        return 5.0f;
    return kDefaults[kind][knob];
}

size_t sk_record_bytes(void) { return sizeof(sk_kernel); }

sk_kernel* sk_create(uint32_t kind, double sampleRate)
{
    sk_kernel* k = new (std::nothrow) sk_kernel();
    if (!k)
        return nullptr;
    k->kind = kind < SK_KIND_COUNT ? int32_t(kind) : 0;
    k->rate = sampleRate > 0 ? sampleRate : 48000.0;
    k->noise = kNoiseSeed;
    for (int i = 0; i < 4; ++i) {
        k->knobs[i].store(kDefaults[k->kind][i], std::memory_order_relaxed);
        k->smooth[i] = kDefaults[k->kind][i];
    }
    // Until the first reset these read as silence, as in a record that was only zeroed.
    k->rise = 0;
    k->dynamicsGain = 0;
    k->subSquare = 0;
    if (!allocateLines(*k)) {
        delete k;
        return nullptr;
    }
    return k;
}

void sk_set_rate(sk_kernel* k, double sampleRate)
{
    if (!k || !(sampleRate > 0) || sampleRate == k->rate)
        return;
    k->rate = sampleRate;
    freeLines(*k);
    // Without memory the kernel keeps no lines and passes its input through dry.
    allocateLines(*k);
    sk_reset(k);
}

void sk_reset(sk_kernel* k)
{
    if (!k)
        return;
    Record& r = *k;
    forEachLine(r, [](Line& l) { std::fill_n(l.data, l.length, 0.0f); });
    r.phaseA = r.phaseB = 0;
    r.glided = 0;
    std::fill_n(r.filter, 2, 0.0f);
    std::fill_n(r.wet, 2, 0.0f);
    std::fill_n(r.tankDamp, 8, 0.0f);
    r.crossover = 0;
    std::fill_n(r.allpass, 12, 0.0f);
    std::fill_n(r.feedback, 2, 0.0f);
    std::fill_n(r.envelope, 2, 0.0f);
    for (auto& chain : r.springAllpass)
        std::fill_n(chain, 14, 0.0f);
    std::fill_n(r.springDamp, 2, 0.0f);
    std::fill_n(r.springBand, 2, 0.0f);
    r.wahLow = r.wahBand = 0;
    r.clockPhase = 0;
    r.held = r.lowpass2 = 0;
    r.plateLowCut = 0;
    std::fill_n(r.lamp, 2, 0.0f);
    r.gateOpen = 0;
    r.gateGain = r.gateFade = 0;
    std::fill_n(r.subTrack, 3, 0.0f);
    r.subPeak = r.subLow = 0;
    std::fill_n(r.subTone, 2, 0.0f);
    r.subTrigger = 0;
    std::fill_n(r.deessIn, 2, 0.0f);
    std::fill_n(r.deessOut, 2, 0.0f);
    r.deessBandEnv = r.deessReduction = 0;
    r.rise = 1;
    r.dynamicsGain = 1;
    r.subSquare = 1;
    for (int i = 0; i < 4; ++i)
        r.smooth[i] = r.knobs[i].load(std::memory_order_relaxed);
}

void sk_set(sk_kernel* k, uint32_t knob, float value)
{
    if (!k || knob > 3)
        return;
    if (std::isnan(value))
        return;
    k->knobs[knob].store(std::clamp(value, 0.0f, 10.0f), std::memory_order_relaxed);
}

float sk_get(const sk_kernel* k, uint32_t knob)
{
    if (!k || knob > 3)
        return 0.0f;
    return k->knobs[knob].load(std::memory_order_relaxed);
}

void sk_process(sk_kernel* k, const float* input, float* left, float* right, int32_t frames)
{
    if (!k || frames <= 0)
        return;
    if (!linesReady(*k)) {
        std::copy_n(input, frames, left);
        std::copy_n(input, frames, right);
        return;
    }
    // The targets are read once a block. While a knob still glides every frame has settings of
    // its own, so the kind runs a frame at a time; from the frame where every glide has come to
    // rest the settings hold, and the rest of the block runs as one.
    const Kernel kernel = kKernels[k->kind];
    float target[4], u[4];
    for (int i = 0; i < 4; ++i)
        target[i] = k->knobs[i].load(std::memory_order_relaxed);
    int32_t at = 0;
    for (; at < frames && !k->knobsAtRest(target); ++at) {
        k->glideKnobs(target, u);
        kernel(*k, u, input + at, left + at, right + at, 1);
    }
    if (at < frames) {
        k->glideKnobs(target, u);
        kernel(*k, u, input + at, left + at, right + at, frames - at);
    }
}

void sk_destroy(sk_kernel* k)
{
    if (!k)
        return;
    freeLines(*k);
    delete k;
}

} // extern "C"
