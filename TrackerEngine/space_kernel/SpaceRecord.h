#pragma once
// The one instance record every kind of the space kernel shares, and the small building blocks
// the algorithms are written in (lines with interpolated taps, one-pole steps, allpasses, noise).
// Private to the space kernel's sources.

#include "TrackerEngine/space_kernel/sk_kernel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace TrackerEngine::Space {

constexpr float kGuard = 1e-18f; // keeps recursive states out of denormals
constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Line {
    float* data = nullptr;
    int32_t length = 0;
    int32_t write = 0;

    // A delay of d frames as the line reads it: kept within the line, split into whole frames
    // and the weight d - floor(d) of the older sample. A delay that holds for a block is split
    // once for it.
    struct Delay {
        int32_t whole;
        float frac;
    };
    Delay delay(double d) const
    {
        if (d < 1.0)
            d = 1.0;
        if (d > double(length - 2))
            d = double(length - 2);
        const int32_t n = int32_t(d);
        return {n, float(d - double(n))};
    }
    // The input d frames ago when read before the current input is written; linear
    // interpolation between the two samples around it. `ahead` frames into a block read before
    // any of its frames is written (ahead < d.whole), the tap of that frame.
    float tap(Delay d, int32_t ahead = 0) const
    {
        int32_t i0 = write + ahead - d.whole;
        if (i0 < 0)
            i0 += length;
        int32_t i1 = i0 - 1;
        if (i1 < 0)
            i1 += length;
        return data[i0] + (data[i1] - data[i0]) * d.frac;
    }
    float tap(double d) const { return tap(delay(d)); }
    void push(float v)
    {
        data[write] = v + kGuard;
        if (++write == length)
            write = 0;
    }
    // The taps of the next n frames, all read before any of them is written (n <= d.whole), in
    // straight runs between the line's ends so that the loop vectorises.
    void taps(Delay d, float* out, int32_t n) const
    {
        int32_t i0 = write - d.whole;
        if (i0 < 0)
            i0 += length;
        for (int32_t k = 0; k < n;) {
            if (i0 == 0) { // the older sample is the line's last
                out[k++] = data[0] + (data[length - 1] - data[0]) * d.frac;
                i0 = 1;
                continue;
            }
            const int32_t run = std::min(n - k, length - i0);
            const float* now = data + i0;
            const float* before = now - 1;
            for (int32_t j = 0; j < run; ++j)
                out[k + j] = now[j] + (before[j] - now[j]) * d.frac;
            k += run;
            i0 += run;
            if (i0 == length)
                i0 = 0;
        }
    }
    // push of each of n values in turn.
    void pushes(const float* v, int32_t n)
    {
        for (int32_t k = 0; k < n;) {
            const int32_t run = std::min(n - k, length - write);
            float* to = data + write;
            for (int32_t j = 0; j < run; ++j)
                to[j] = v[k + j] + kGuard;
            k += run;
            write += run;
            if (write == length)
                write = 0;
        }
    }
};

// Coefficients a kind derives from one or two smoothed knobs (and the rate), kept until one of
// those inputs moves. A smoothed knob settles on a fixed float soon after its target stops
// changing, so the transcendental functions behind these run only while a knob glides; the
// numbers used are exactly those a per-frame computation would give. A fresh memo is stale.
struct KnobMemo {
    float key[2] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    double rate = 0;
    float value[8] = {};
    double wide[2] = {};

    bool stale(double fs, float u, float v = 0.0f)
    {
        if (u == key[0] && v == key[1] && fs == rate)
            return false;
        key[0] = u;
        key[1] = v;
        rate = fs;
        return true;
    }
};

struct Record {
    int32_t kind = 0;
    double rate = 48000;
    std::atomic<float> knobs[4];
    float smooth[4] = {};
    double phaseA = 0, phaseB = 0;
    uint32_t noise = 0;
    Line main;
    double glided = 0;
    float filter[2] = {};
    double drift[3] = {}, driftTarget[3] = {};
    int32_t driftCountdown = 0;
    float wet[2] = {};
    Line shortLine;
    Line diffuser[3];
    Line tank[8];
    float tankDamp[8] = {};
    float crossover = 0;
    float allpass[12] = {};
    float feedback[2] = {};
    float envelope[2] = {};
    float rise = 1;
    float dynamicsGain = 1;
    Line spring[2];
    float springAllpass[2][14] = {};
    float springDamp[2] = {};
    float springBand[2] = {};
    float wahLow = 0, wahBand = 0;
    double clockPhase = 0;
    float held = 0, lowpass2 = 0;
    float plateLowCut = 0;
    float lamp[2] = {};
    int32_t gateOpen = 0;
    float gateGain = 0, gateFade = 0;
    float subTrack[3] = {};
    float subPeak = 0, subSquare = 1, subLow = 0;
    float subTone[2] = {};
    int32_t subTrigger = 0;
    float deessIn[2] = {}, deessOut[2] = {};
    float deessBandEnv = 0, deessReduction = 0;
    KnobMemo memo[4]; // one per knob; the kind is fixed, so each kind gives them its own meaning

    // Every frame starts with the knobs gliding toward their targets, 0.002 of the way; a glide
    // comes to rest on the float where a step no longer moves it.
    bool knobsAtRest(const float target[4]) const
    {
        for (int i = 0; i < 4; ++i)
            if (smooth[i] + 0.002f * (target[i] - smooth[i]) != smooth[i])
                return false;
        return true;
    }
    // One frame's glide; u = s / 10 (also at rest, where the glide leaves s as it is).
    void glideKnobs(const float target[4], float u[4])
    {
        for (int i = 0; i < 4; ++i) {
            smooth[i] += 0.002f * (target[i] - smooth[i]);
            u[i] = smooth[i] / 10.0f;
        }
    }
    float uniformNoise()
    {
        noise = 1664525u * noise + 1013904223u;
        return float(noise >> 8) * (1.0f / 8388608.0f) - 1.0f;
    }
};

// One-pole step coefficient for a corner in Hz.
inline float cornerG(double hz, double fs) { return float(1.0 - std::exp(-kTwoPi * hz / fs)); }
// The same for a corner given as a time (f = 1/T).
inline float timeG(double seconds, double fs) { return float(1.0 - std::exp(-kTwoPi / (seconds * fs))); }
// Glide with time constant T.
inline float glideG(double seconds, double fs) { return float(1.0 - std::exp(-1.0 / (seconds * fs))); }

// One-pole coefficients whose corner (in Hz) or time (in seconds) a knob sweeps from low to
// low * span on a log scale, worked out again only when the knob or the rate moves.
inline float knobCorner(KnobMemo& m, float u, double lowHz, double span, double fs)
{
    if (m.stale(fs, u))
        m.value[0] = cornerG(lowHz * std::pow(span, double(u)), fs);
    return m.value[0];
}
inline float knobTime(KnobMemo& m, float u, double lowSeconds, double span, double fs)
{
    if (m.stale(fs, u))
        m.value[0] = timeG(lowSeconds * std::pow(span, double(u)), fs);
    return m.value[0];
}

inline void advance(double& phase, double hz, double fs)
{
    phase += hz / fs;
    if (phase >= 1.0)
        phase -= 1.0;
}
inline double oscAngle(double phase, double offset = 0.0) { return kTwoPi * (phase + offset); }
inline float osc(double phase, double offset = 0.0) { return float(std::sin(oscAngle(phase, offset))); }
// out[i] = float(std::sin(angle[i])): the floats osc gives for those angles, four at a time
// rather than one call a frame. The kinds that spend most of their time in sines fill a block of
// up to kSineBlock angles ahead of the frames that use them.
void sines(const double* angle, float* out, int32_t n);
constexpr int32_t kSineBlock = 64;
// The sines of two oscillators at hzA and hzB over the next n frames (n <= kSineBlock), each
// phase moved on a frame before its sine, as advance then osc give them.
void twoSines(double& phaseA, double hzA, double& phaseB, double hzB, double fs, float* waveA, float* waveB,
              int32_t n);
// The modulation kinds' sweep: the first knob sets its rate from lowHz to lowHz * span on a log
// scale (kept in that knob's memo); phase A moves on by one frame at that rate.
inline double sweepRate(Record& r, float u, double lowHz, double span, double fs)
{
    if (r.memo[0].stale(fs, u))
        r.memo[0].wide[0] = lowHz * std::pow(span, double(u));
    return r.memo[0].wide[0];
}

// First-order allpass coefficient for a corner; corners at or past Nyquist are held just under it
// so low sample rates cannot flip the section's sign.
inline float allpassCoefficient(double hz, double fs)
{
    const double f = std::fmin(hz, 0.499 * fs);
    const double t = std::tan(std::numbers::pi * f / fs);
    return float((t - 1.0) / (t + 1.0));
}
inline float allpass(float& s, float a, float x)
{
    const float y = s + a * x;
    s = x - a * y + kGuard;
    return y;
}
inline float follow(float& e, float x, float attackG, float releaseG)
{
    const float a = std::fabs(x);
    e += (a > e ? attackG : releaseG) * (a - e);
    return e;
}

// A kind's block: `frames` frames that all have the knob settings u (each knob / 10), the smoothed
// knobs already in the record. Whatever depends on the settings alone is worked out once before
// the frames; the loop over them keeps the signal's state in locals and stores it back after.
using Kernel = void (*)(Record&, const float u[4], const float*, float*, float*, int32_t);

void runTape(Record&, const float u[4], const float*, float*, float*, int32_t);
void runAnalog(Record&, const float u[4], const float*, float*, float*, int32_t);
void runChorus(Record&, const float u[4], const float*, float*, float*, int32_t);
void runFlanger(Record&, const float u[4], const float*, float*, float*, int32_t);
void runVibrato(Record&, const float u[4], const float*, float*, float*, int32_t);
void runPhaser(Record&, const float u[4], const float*, float*, float*, int32_t);
void runVibe(Record&, const float u[4], const float*, float*, float*, int32_t);
void runTremolo(Record&, const float u[4], const float*, float*, float*, int32_t);
void runRoom(Record&, const float u[4], const float*, float*, float*, int32_t);
void runPlate(Record&, const float u[4], const float*, float*, float*, int32_t);
void runSpring(Record&, const float u[4], const float*, float*, float*, int32_t);
void runCompressor(Record&, const float u[4], const float*, float*, float*, int32_t);
void runAutoWah(Record&, const float u[4], const float*, float*, float*, int32_t);
void runGate(Record&, const float u[4], const float*, float*, float*, int32_t);
void runSubOctave(Record&, const float u[4], const float*, float*, float*, int32_t);
void runDeEsser(Record&, const float u[4], const float*, float*, float*, int32_t);
void runTransient(Record&, const float u[4], const float*, float*, float*, int32_t);

constexpr double kRoomMs[8] = {29.7, 37.1, 41.1, 43.7, 53.3, 61.7, 71.9, 83.3};
constexpr double kPlateMs[8] = {11.3, 13.9, 17.1, 19.3, 23.9, 27.7, 31.1, 37.9};
constexpr double kSpringMs[2] = {33.1, 41.3};
constexpr double kDiffuserMs[3] = {5.1, 7.7, 10.3};

} // namespace TrackerEngine::Space

struct sk_kernel : TrackerEngine::Space::Record {};
