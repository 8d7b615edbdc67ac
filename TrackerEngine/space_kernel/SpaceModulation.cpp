// Chorus (1), flanger (5), vibrato (6), phaser (4), vibe (12) and tremolo (3).
#include "TrackerEngine/space_kernel/SpaceRecord.h"

namespace TrackerEngine::Space {

// Turns a mono input into a left and right output by moving delay taps, allpass corners or band
// gains with sines of the record's phase A. Each function takes its sweep rate from the first memo
// through sweepRate, so other cached values must use a different memo. The phase steps once a
// frame, before any sine is read from it, and both sides read that same phase, at most with an
// offset. State stays in the record between calls so that consecutive blocks join; the chorus
// works on local copies and must store them back, while the others update the record in place.
void runChorus(Record& r, const float u[4], const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    // The drift closes on its target with a time constant of 0.6 s, but targets change every 0.35
    // s, so it covers only about 44% of the way before turning: a wander with no steps.
    const double driftStep = 1.0 / (0.6 * fs);
    const int32_t redraw = int32_t(0.35 * fs);
    static constexpr double kBase[3] = {0.007, 0.011, 0.0155};
    const double rate = sweepRate(r, u[0], 0.08, 60.0, fs);
    const double depth = fs * 0.0032 * u[1];
    const double base[3] = {kBase[0] * fs, kBase[1] * fs, kBase[2] * fs};
    const float g = knobCorner(r.memo[2], u[2], 900.0, 14.0, fs);
    const float mix = u[3], dryGain = 1.0f - 0.4f * u[3];
    // Copies the pointer and write index, not the samples: pushes land in the record's own buffer,
    // and only the index has to be stored back.
    Line main = r.main;
    double phase = r.phaseA;
    double drift[3] = {r.drift[0], r.drift[1], r.drift[2]};
    double driftTarget[3] = {r.driftTarget[0], r.driftTarget[1], r.driftTarget[2]};
    int32_t countdown = r.driftCountdown;
    float wetL = r.wet[0], wetR = r.wet[1];
    for (int32_t start = 0; start < frames; start += kSineBlock) {
        const int32_t n = std::min(kSineBlock, frames - start);
        double angle[3][kSineBlock];
        float wave[3][kSineBlock];
        for (int32_t i = 0; i < n; ++i) {
            advance(phase, rate, fs);
            angle[0][i] = oscAngle(phase);
            angle[1][i] = oscAngle(phase, 1 / 3.0);
            angle[2][i] = oscAngle(phase, 2 / 3.0);
        }
        for (int v = 0; v < 3; ++v)
            sines(angle[v], wave[v], n);
        for (int32_t i = 0; i < n; ++i) {
            const float x = in[start + i];
            // Testing below 2 makes the period exactly redraw frames (16800 at 48 kHz), and a
            // fresh record's 0 draws targets on its first frame.
            if (countdown < 2) {
                for (double& t : driftTarget)
                    t = r.uniformNoise();
                countdown = redraw;
            } else {
                --countdown;
            }
            for (int v = 0; v < 3; ++v)
                drift[v] += (driftTarget[v] - drift[v]) * driftStep;
            main.push(x);
            float voice[3];
            // At 48 kHz and full depth the swing is 153.6 * 1.35 = 207 frames, so the shortest
            // voice (336 + 2) still reads about 131 back.
            for (int v = 0; v < 3; ++v)
                voice[v] = main.tap(depth * (wave[v][i] + 0.35 * drift[v]) + base[v] + 2.0);
            // The middle voice feeds both sides; the outer two give the width.
            wetL += g * (0.6f * (voice[0] + voice[1]) - wetL);
            wetR += g * (0.6f * (voice[2] + voice[1]) - wetR);
            const float dry = dryGain * x;
            left[start + i] = dry + mix * wetL;
            right[start + i] = dry + mix * wetR;
        }
    }
    r.main = main;
    r.phaseA = phase;
    for (int v = 0; v < 3; ++v) {
        r.drift[v] = drift[v];
        r.driftTarget[v] = driftTarget[v];
    }
    r.driftCountdown = countdown;
    r.wet[0] = wetL;
    r.wet[1] = wetR;
}

void runFlanger(Record& r, const float u[4], const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const double rate = sweepRate(r, u[0], 0.04, 100.0, fs);
    for (int32_t i = 0; i < frames; ++i) {
        const float x = in[i];
        advance(r.phaseA, rate, fs);
        float tap[2];
        for (int side = 0; side < 2; ++side) {
            const double sweep = u[1] * (0.5 * osc(r.phaseA, side * 0.25) + 0.5);
            // Geometric sweep from 0.3 ms to 6.9 ms at full depth: 15.4 to 332.2 frames at 48 kHz.
            tap[side] = r.main.tap(1.0 + fs * 0.0003 * std::pow(23.0, sweep));
        }
        // Pushed after both taps are read, as tap expects. Only the left tap feeds back, and tanh
        // holds its share within 1 however high the regeneration.
        r.main.push(x + std::tanh(0.9f * u[2] * tap[0]));
        const float norm = 1.0f + 0.5f * u[3];
        left[i] = (x + u[3] * tap[0]) / norm;
        right[i] = (x + u[3] * tap[1]) / norm;
    }
}

void runVibrato(Record& r, const float u[4], const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const float g60 = cornerG(60, fs);
    const float g4 = cornerG(4, fs);
    const double rate = sweepRate(r, u[0], 1.5, 6.0, fs);
    const float toneG = knobCorner(r.memo[3], u[3], 1200.0, 12.0, fs);
    for (int32_t i = 0; i < frames; ++i) {
        const float x = in[i];
        advance(r.phaseA, rate, fs);
        float& fast = r.envelope[0];
        float& slow = r.envelope[1];
        fast += g60 * (std::fabs(x) - fast);
        slow += g4 * (fast - slow);
        // The fast follower must clear a floor and outrun the slow one. Requiring rise above 0.3
        // keeps one attack from restarting the ramp repeatedly.
        if (fast > 0.002f && fast > 2.5f * slow && r.rise > 0.3f)
            r.rise = 0; // a new note: hold the depth back again
        const double riseTime = 1.2 * u[2];
        // Near zero the ramp is skipped, which also avoids dividing by zero and cancels a reset
        // made just above.
        if (riseTime < 0.01)
            r.rise = 1;
        else if (r.rise < 1)
            r.rise += float(1.0 / (fs * riseTime));
        // The last ramp step can overshoot 1.
        const float rise = std::fmin(r.rise, 1.0f);
        r.main.push(x);
        // The 1.8 ms swing stays inside the 4 ms centre, so at 48 kHz the delay runs from 107.6 to
        // 280.4 frames.
        const double d = fs * 0.0018 * u[1] * rise * osc(r.phaseA) + 0.004 * fs + 2.0;
        const float tap = r.main.tap(d);
        r.wet[0] += toneG * (tap - r.wet[0]);
        left[i] = right[i] = r.wet[0];
    }
}

void runPhaser(Record& r, const float u[4], const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const double rate = sweepRate(r, u[0], 0.05, 120.0, fs);
    for (int32_t i = 0; i < frames; ++i) {
        const float x = in[i];
        advance(r.phaseA, rate, fs);
        float* out[2] = {left + i, right + i};
        for (int side = 0; side < 2; ++side) {
            // Centred on 660 Hz, reaching 220 and 1980 Hz at full depth; the right side runs a
            // quarter cycle ahead.
            const double f = 220.0 * std::pow(9.0, 0.5 + 0.5 * u[1] * osc(r.phaseA, side * 0.25));
            const float a = allpassCoefficient(f, fs);
            // Feedback is the chain's output from the previous frame. Allpasses have unit gain, so
            // the loop gain peaks at 0.85.
            float v = x + 0.85f * u[2] * r.feedback[side];
            for (int s = 0; s < 6; ++s)
                v = allpass(r.allpass[side * 6 + s], a, v);
            r.feedback[side] = v;
            *out[side] = (x + u[3] * v) / (1.0f + 0.5f * u[3]);
        }
    }
}

void runVibe(Record& r, const float u[4], const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const float g125 = cornerG(125, fs);
    static constexpr double kCorners[4] = {75, 260, 1100, 3900};
    const double rate = sweepRate(r, u[0], 0.6, 14.0, fs);
    if (r.memo[2].stale(fs, u[2]))
        r.memo[2].value[0] = timeG(0.008 + 0.1 * u[2], fs); // Lean slows the lamp's cooling
    const float cool = r.memo[2].value[0];
    for (int32_t i = 0; i < frames; ++i) {
        const float x = in[i];
        advance(r.phaseA, rate, fs);
        float* out[2] = {left + i, right + i};
        for (int side = 0; side < 2; ++side) {
            // The sine maps to 0..1 first, as a negative base with a fractional power gives NaN.
            // Higher powers narrow the peaks: 0.5 becomes 0.088 at 3.5.
            const float target = float(std::pow(0.5 * osc(r.phaseA, side * 0.12) + 0.5, 1.0 + 2.5 * u[2]));
            float& lamp = r.lamp[side];
            lamp += (lamp < target ? g125 : cool) * (target - lamp);
            // At full depth the corners scale from 0.53 (lamp 0) to 3.2 (lamp 1), passing 1 at
            // 0.35.
            const double M = std::pow(6.0, u[1] * (lamp - 0.35));
            float v = x;
            for (int s = 0; s < 4; ++s)
                v = allpass(r.allpass[side * 6 + s], allpassCoefficient(M * kCorners[s], fs), v);
            *out[side] = (1.0f + 0.6f * u[3] * (1.0f - u[3])) * (u[3] * v + (1.0f - u[3]) * x);
        }
    }
}

void runTremolo(Record& r, const float u[4], const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const float g800 = cornerG(800, fs);
    const double rate = sweepRate(r, u[0], 0.8, 18.0, fs);
    const double p = 1.0 + 9.0 * u[2];
    // Dividing by tanh(p) lets the wave reach 1 at any shape; p = 1 alone would peak at 0.76.
    if (r.memo[2].stale(fs, u[2]))
        r.memo[2].wide[0] = std::tanh(p);
    const double norm = r.memo[2].wide[0];
    for (int32_t i = 0; i < frames; ++i) {
        const float x = in[i];
        advance(r.phaseA, rate, fs);
        r.crossover += g800 * (x - r.crossover);
        const float low = r.crossover;
        // Taken by subtraction, so the bands sum back to the input when their gains match.
        const float high = x - low;
        auto wave = [&](double offset) { return float(std::tanh(p * osc(r.phaseA, offset)) / norm); };
        const float lowGain = 1.0f - u[1] * (0.5f * wave(0.0) + 0.5f);
        // At a full last knob the high band runs half a cycle from the low, one swelling as the
        // other dips.
        const float highGain = 1.0f - u[1] * (0.5f * wave(0.5 * u[3]) + 0.5f);
        left[i] = right[i] = (1.0f + 0.2f * u[1]) * (low * lowGain + high * highGain);
    }
}

} // namespace TrackerEngine::Space
