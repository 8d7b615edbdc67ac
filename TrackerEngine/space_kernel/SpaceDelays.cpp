// Tape echo (kind 0) and bucket-brigade echo (kind 10) on the 2.3 s main line.
#include "TrackerEngine/space_kernel/SpaceRecord.h"

namespace TrackerEngine::Space {

// The taps reach the output unfiltered; only what goes back into the line is band-limited and
// saturated, so the repeats lose treble and bass as they go round. The left tap alone feeds the
// line.
void runTape(Record& r, const float u[4], const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const float windG = glideG(0.12, fs); // the time winds to a new setting over 120 ms
    const float g3200 = cornerG(3200, fs);
    const float g110 = cornerG(110, fs);
    // The delay is in samples and follows an exponential law: u[0] of 0 gives 45 ms, 0.5 about 201
    // ms and 1 gives 900 ms.
    if (r.memo[0].stale(fs, u[0]))
        r.memo[0].wide[0] = fs * 0.045 * std::pow(20.0, double(u[0]));
    const double target = r.memo[0].wide[0];
    const float feedback = u[1], wow = u[2], mix = u[3];
    Line main = r.main;
    double glided = r.glided, phaseA = r.phaseA, phaseB = r.phaseB;
    float treble = r.filter[0], bass = r.filter[1]; // the echo's 3200 Hz low-pass, and its 110 Hz one
    for (int32_t start = 0; start < frames; start += kSineBlock) {
        const int32_t n = std::min(kSineBlock, frames - start);
        float wave[2][kSineBlock];
        twoSines(phaseA, 0.55, phaseB, 6.3, fs, wave[0], wave[1], n);
        for (int32_t i = 0; i < n; ++i) {
            const float x = in[start + i];
            // Zero stands for a delay not yet set: it starts at the target instead of winding up
            // from nothing.
            if (glided <= 0)
                glided = target;
            glided += (target - glided) * windG;
            const double w = 0.0022 * wave[0][i] + 0.00025 * wave[1][i];
            const float L = main.tap(glided * (1.0 + wow * w));
            // The right tap is 1.5 percent shorter and wobbles against the left, which sets the
            // two channels apart.
            const float R = main.tap(0.985 * glided * (1.0 - wow * w));
            treble += g3200 * (L - treble);
            bass += g110 * (treble - bass);
            const float band = treble - bass;
            // Small signals pass tanh(1.4 b) / 1.4 at unity gain, and large ones stop at 0.714.
            // Repeats can therefore build up once 1.08 * feedback exceeds 1, yet at a feedback of
            // 1 no more than 0.77 returns.
            main.push(x + 1.08f * feedback * std::tanh(1.4f * band) / 1.4f);
            left[start + i] = x + mix * L;
            right[start + i] = x + mix * R;
        }
    }
    r.main = main;
    r.glided = glided;
    r.phaseA = phaseA;
    r.phaseB = phaseB;
    r.filter[0] = treble;
    r.filter[1] = bass;
}

// Two poles darken the tap before the clock samples it, and a third at the same corner smooths the
// held steps afterwards.
void runAnalog(Record& r, const float u[4], const float* in, float* left, float* right, int32_t frames)
{
    const double fs = r.rate;
    const float windG = glideG(0.08, fs);
    const float g150 = cornerG(150, fs);
    KnobMemo& m = r.memo[0];
    if (m.stale(fs, u[0], u[2])) {
        m.wide[0] = 0.03 * std::pow(15.0, double(u[0]));
        const double buckets = 4096.0 / (1.0 + 3.0 * u[2]);
        // The cap at fs keeps the phase step at 1 or less, so one subtraction per sample is enough
        // below. With u[0] = 1 and u[2] = 0 the clock is 4096 / 0.9 = 4551 Hz, and the corner 2048
        // Hz.
        m.wide[1] = std::fmin(buckets / (2.0 * m.wide[0]), fs);
        m.value[0] = cornerG(std::fmin(0.45 * m.wide[1], 3000.0), fs);
    }
    const double T = m.wide[0];
    const double clock = m.wide[1];
    const float g = m.value[0];
    for (int32_t i = 0; i < frames; ++i) {
        const float x = in[i];
        if (r.glided <= 0)
            r.glided = fs * T;
        r.glided += (fs * T - r.glided) * windG;
        const float tap = r.main.tap(r.glided);
        r.filter[0] += g * (tap - r.filter[0]);
        r.filter[1] += g * (r.filter[0] - r.filter[1]);
        r.wet[0] += g150 * (r.filter[1] - r.wet[0]);
        r.clockPhase += clock / fs;
        if (r.clockPhase >= 1.0) {
            r.clockPhase -= 1.0;
            r.held = r.filter[1] - r.wet[0]; // 150 Hz low-cut of the sampled signal
        }
        r.lowpass2 += g * (r.held - r.lowpass2);
        r.main.push(x + 1.1f * u[1] * std::tanh(1.2f * r.held) / 1.2f);
        left[i] = right[i] = x + u[3] * r.lowpass2;
    }
}

} // namespace TrackerEngine::Space
